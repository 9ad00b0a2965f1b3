// The grid's grouping model: the text of a group row, level columns bound by name once the
// grid has loaded, a removed column taken from its level, the level events that wait for a
// column, and the group panel's colour that follows the style until it is set.

#include <gtest/gtest.h>

#include <string>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/utf.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

class TGroupingModelGridVd : public TCustomDBGridVd {
  RTL_CLASS(TGroupingModelGridVd, TCustomDBGridVd)
 public:
  explicit TGroupingModelGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::Loaded;
};

class DBGridGroupingModel : public TBoundGridTest<TGroupingModelGridVd> {
 protected:
  TDBGridVdDataGroupsVd* Groups() const { return Grid->DataGrouping(); }
  TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  TDBGridVdDataGroupLevelVd* AddLevel() {
    return static_cast<TDBGridVdDataGroupLevelVd*>(Groups()->GroupLevels()->Add());
  }
  // A group node of Level showing Value over Records record nodes.
  TGroupDataTreeNodeVd* GroupNode(TDBGridVdDataGroupLevelVd* Level, const rtl::String& Value, int Records) {
    TGridGroupDataTreeVd* tree = Groups()->GroupDataTree();
    TGroupDataTreeNodeVd* node = tree->AddChildDataNode(u"", tree->Root(), nullptr);
    node->SetNodeType(dntDataGroupVd);
    node->SetDataGroupLevel(Level);
    node->SetKeyValue(rtl::Variant(Value));
    node->SetDisplayValue(Value);
    for (int i = 0; i < Records; ++i) tree->AddChildDataNode(u"", node, nullptr)->SetDataSetRecordViewNo(i);
    return node;
  }
};

TEST_F(DBGridGroupingModel, AGroupRowReadsCaptionValueAndCount) {
  Column(1)->Title()->SetCaption(u"City");
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  level->SetColumn(Column(1));
  TGroupDataTreeNodeVd* paris = GroupNode(level, u"Paris", 3);
  EXPECT_EQ(rtl::StringToUtf8(level->GetGroupRowText(paris)), "City: Paris (3)");

  // The grid's event first, then the level's, each over what came before.
  std::string seen;
  Grid->SetOnDataGroupGetRowText([&](TCustomDBGridVd*, TGroupDataTreeNodeVd*, rtl::String& Text) {
    seen += "grid:" + rtl::StringToUtf8(Text) + ";";
    Text = u"grid";
  });
  level->SetOnGetGroupRowText([&](TCustomDBGridVd* Sender, TGroupDataTreeNodeVd* Node, rtl::String& Text) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(Node, paris);
    seen += "level:" + rtl::StringToUtf8(Text);
    Text += u"+level";
  });
  EXPECT_EQ(rtl::StringToUtf8(level->GetGroupRowText(paris)), "grid+level");
  EXPECT_EQ(seen, "grid:City: Paris (3);level:grid");
}

TEST_F(DBGridGroupingModel, ALevelWithoutAColumnFiresNoneOfItsEvents) {
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  int fired = 0;
  level->SetOnGetKeyValue([&](TCustomDBGridVd*, TDBGridVdDataGroupLevelVd*, rtl::Variant&) { ++fired; });
  level->SetOnGetKeyValueAsText(
      [&](TCustomDBGridVd*, TGroupDataTreeNodeVd*, const rtl::Variant&, rtl::String&) { ++fired; });
  level->SetOnGetGroupRowText([&](TCustomDBGridVd*, TGroupDataTreeNodeVd*, rtl::String&) { ++fired; });
  TGroupDataTreeNodeVd* node = GroupNode(level, u"7", 2);
  EXPECT_TRUE(rtl::VarIsNull(level->GetKeyValue()));
  EXPECT_EQ(rtl::StringToUtf8(level->GetKeyValueAsText(node)), "7");
  EXPECT_EQ(rtl::StringToUtf8(level->GetGroupRowText(node)), "7 (2)");
  EXPECT_EQ(fired, 0);

  // With a column each fires once: the key of the current record, its text, the row. The
  // new column rebuilds the tree: the node is made again.
  level->SetColumn(Column(0));
  node = GroupNode(level, u"7", 2);
  Table.DataSet->First();
  Table.DataSet->MoveBy(2);
  EXPECT_EQ(level->GetKeyValue().AsInteger(), 2);
  EXPECT_EQ(rtl::StringToUtf8(level->GetKeyValueAsText(node)), "2");
  level->GetGroupRowText(node);
  EXPECT_EQ(fired, 3);
}

// The column's events speak for every level grouping by the column, the level's after them;
// a level without a column asks the column nothing.
TEST_F(DBGridGroupingModel, TheColumnsKeyEventsComeBeforeTheLevels) {
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  std::string seen;
  Column(0)->SetOnGroupGetKeyValue([&](TCustomDBGridVd* Sender, TColumnVd* Col, rtl::Variant& Key) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(Col, Column(0));
    seen += "column:" + std::to_string(Key.AsInteger()) + ";";
    Key = rtl::Variant(Key.AsInteger() / 2);
  });
  Column(0)->SetOnGroupGetKeyValueAsText([&](TCustomDBGridVd* Sender, TColumnVd* Col, TGroupDataTreeNodeVd*,
                                             const rtl::Variant& Key, rtl::String& Text) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(Col, Column(0));
    seen += "column text;";
    Text = u"col(" + Text + u"," + rtl::VarToStr(Key) + u")";
  });
  level->SetOnGetKeyValue([&](TCustomDBGridVd*, TDBGridVdDataGroupLevelVd*, rtl::Variant& Key) {
    seen += "level:" + std::to_string(Key.AsInteger()) + ";";
    Key = rtl::Variant(Key.AsInteger() * 10);
  });
  level->SetOnGetKeyValueAsText([&](TCustomDBGridVd*, TGroupDataTreeNodeVd*, const rtl::Variant&, rtl::String& Text) {
    Text += u"+level";
  });

  TGroupDataTreeNodeVd* node = GroupNode(level, u"x", 1);
  Table.DataSet->First();
  Table.DataSet->MoveBy(2);
  EXPECT_TRUE(rtl::VarIsNull(level->GetKeyValue()));
  EXPECT_EQ(rtl::StringToUtf8(level->GetKeyValueAsText(node)), "x");
  EXPECT_EQ(seen, "") << "a level without a column";

  level->SetColumn(Column(0));
  node = GroupNode(level, u"x", 1);
  Table.DataSet->First();
  Table.DataSet->MoveBy(2);
  EXPECT_EQ(level->GetKeyValue().AsInteger(), 10);
  EXPECT_EQ(seen, "column:2;level:1;");
  // The text starts from the column's display text of the record; both events get the node's key.
  EXPECT_EQ(rtl::StringToUtf8(level->GetKeyValueAsText(node)), "col(2,x)+level");
}

TEST_F(DBGridGroupingModel, ColumnNamesAreBoundOnceTheGridHasLoaded) {
  const rtl::String name = Column(2)->Name();
  Grid->IncludeState(rtl::csLoading);
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  level->SetColumnName(name);
  EXPECT_EQ(level->Column(), nullptr) << "only kept while loading";
  EXPECT_EQ(level->ColumnName(), name);
  TDBGridVdDataGroupLevelVd* unknown = AddLevel();
  unknown->SetColumnName(u"NoSuchColumn");
  Grid->ExcludeState(rtl::csLoading);
  Grid->Loaded();
  EXPECT_EQ(level->Column(), Column(2));
  EXPECT_EQ(unknown->Column(), nullptr);
  EXPECT_EQ(Groups()->ActiveGroupLevelsCount(), 1);

  // Outside loading the name binds at once.
  unknown->SetColumnName(name);
  EXPECT_EQ(unknown->Column(), Column(2));
  unknown->SetColumnName(u"");
  EXPECT_EQ(unknown->Column(), nullptr);
}

// Levels copied from another grid's grouping group by this grid's columns of the same name,
// never by the other grid's.
TEST_F(DBGridGroupingModel, AssignedLevelsFindTheirColumnsHereByName) {
  rtl::Owned<TCustomDBGridVd> other(rtl::Create<TCustomDBGridVd>(nullptr));
  for (int i = 0; i < 3; ++i) other->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
  auto* source = static_cast<TDBGridVdDataGroupLevelVd*>(other->DataGrouping()->GroupLevels()->Add());
  source->SetColumn(other->Columns()->Columns(1));
  source->SetSortOrder(soDescVd);
  source->SetRowLines(2);
  int fired = 0;
  source->SetOnGetGroupRowText([&](TCustomDBGridVd*, TGroupDataTreeNodeVd*, rtl::String&) { ++fired; });
  other->DataGrouping()->SetGroupPanelVisible(true);

  Grid->SetDataGrouping(other->DataGrouping());
  ASSERT_EQ(Groups()->GroupLevels()->Count(), 1);
  TDBGridVdDataGroupLevelVd* level = Groups()->GroupLevel(0);
  EXPECT_EQ(level->Column(), Column(1));
  EXPECT_EQ(level->SortOrder(), soDescVd);
  EXPECT_TRUE(level->RowLinesStored());
  EXPECT_EQ(level->RowLines(), 2);
  EXPECT_TRUE(Groups()->GroupPanelVisible());
  level->GetGroupRowText(GroupNode(level, u"x", 1));
  EXPECT_EQ(fired, 1);
}

TEST_F(DBGridGroupingModel, RemovingAColumnClearsItsLevel) {
  TDBGridVdDataGroupLevelVd* kept = AddLevel();
  kept->SetColumn(Column(0));
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  level->SetColumn(Column(1));
  ASSERT_EQ(Groups()->ActiveGroupLevelsCount(), 2);
  rtl::Free(Column(1));
  EXPECT_EQ(level->Column(), nullptr);
  EXPECT_EQ(kept->Column(), Column(0));
  EXPECT_EQ(Groups()->ActiveGroupLevelsCount(), 1);

  // All at once, with the panel shown: every level is left without a column.
  Groups()->SetGroupPanelVisible(true);
  Grid->Columns()->Clear();
  EXPECT_EQ(kept->Column(), nullptr);
  EXPECT_EQ(Groups()->ActiveGroupLevelsCount(), 0);
  EXPECT_EQ(Groups()->GroupLevels()->Count(), 2);
}

TEST_F(DBGridGroupingModel, GroupPanelColorFollowsTheStyleUntilSet) {
  TDBGridVdGroupingPanelVd* panel = Groups()->GroupPanel();
  EXPECT_EQ(panel->Color(), Grid->Style()->GetGroupPanelColor(Grid));
  Grid->SetFixedColor(gfx::clNavy);
  EXPECT_EQ(panel->Color(), Grid->Style()->GetGroupPanelColor(Grid));
  panel->SetColor(gfx::clYellow);
  EXPECT_EQ(panel->Color(), gfx::clYellow);
  panel->SetColor(gfx::clDefault);
  EXPECT_EQ(panel->Color(), Grid->Style()->GetGroupPanelColor(Grid));
}

TEST_F(DBGridGroupingModel, WithoutAnInMemoryTableGroupingNeverWorksButTheStructureIsAnnounced) {
  int announced = 0;
  Grid->SetOnActiveGroupingStructChanged([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, static_cast<rtl::TObject*>(Grid));
    ++announced;
  });
  Groups()->SetActive(true);
  EXPECT_EQ(announced, 1);
  TDBGridVdDataGroupLevelVd* level = AddLevel();
  level->SetColumn(Column(0));
  EXPECT_EQ(announced, 2);
  EXPECT_FALSE(Groups()->IsGroupingWorks());
  EXPECT_FALSE(Groups()->IsGroupingWorksWithLevel());
  EXPECT_EQ(Groups()->CurDataNode(), nullptr);
}

}  // namespace
}  // namespace vd_test
