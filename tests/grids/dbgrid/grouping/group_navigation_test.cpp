// A grouped grid's current row is a node of the group tree: moving over the visible list and
// its ends, appending past the last record, selecting a record inside a closed group, the
// keys of group rows, group footer rows and a tree's nodes, presses on group rows and their
// indicator, and the incremental search that finds a record in a closed group.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "platform/db/dataset.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"

namespace vd_test {
namespace {

using namespace vd;
using win::headless::ksAlt;
using win::headless::ksCtrl;
using win::headless::ksShift;

// A grid that notes whether it consumed a key, and opens the presses to the tests.
class TGroupNavGridVd : public TCustomDBGridVd {
  RTL_CLASS(TGroupNavGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::GroupRowRect;
  using TCustomDBGridVd::MouseDown;
  using TCustomDBGridVd::MouseUp;
  using TCustomDBGridVd::TCustomDBGridVd;
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override {
    const rtl::Word pressed = Key;
    TCustomDBGridVd::KeyDown(Key, Shift);
    if (pressed != win::VK_SHIFT && pressed != win::VK_CONTROL && pressed != win::VK_MENU) Consumed = Key == 0;
  }
  bool Consumed = false;
};

// Forty records: groups A0 to A7 of five records, within them B0 to B19 of two.
class GroupNavigation : public TMemTableGridTest<TGroupNavGridVd> {
 protected:
  GroupNavigation() : TMemTableGridTest<TGroupNavGridVd>(40, 5, 2) {
    Grid->SetFocus();
    H.Pump();
  }
  // Groups and opens every level.
  void GroupOpen(int Levels) {
    Group(Levels);
    for (int level = 1; level <= Levels; ++level) Tree()->ExpandLevel(level);
  }
  [[nodiscard]] TGroupDataTreeNodeVd* Rec(int ViewNo) const { return Tree()->GetNodeByRecordViewNo(ViewNo); }
  // The group of Level above the record.
  [[nodiscard]] TGroupDataTreeNodeVd* GroupOf(int ViewNo, int Level) const {
    TGroupDataTreeNodeVd* node = Rec(ViewNo);
    while (node != nullptr && node->Level() > Level) node = node->Parent();
    return node;
  }
  [[nodiscard]] rtl::Integer Index(TGroupDataTreeNodeVd* Node) const { return Tree()->IndexOfVisibleNode(Node); }
  [[nodiscard]] rtl::Integer CurIndex() const { return Index(Grid->CurGroupDataNode()); }
  // The current row is a group row or a group footer row.
  [[nodiscard]] bool GroupOrFooterRowCurrent() const {
    TGroupDataTreeNodeVd* node = Grid->CurGroupDataNode();
    return node != nullptr && node->NodeType() != dntDataSetRecordVd;
  }
  [[nodiscard]] TGroupDataTreeNodeVd* At(rtl::Integer Index) const { return Tree()->FlatVisibleItem(Index); }
  // The row the grid shows the node on.
  [[nodiscard]] rtl::Integer RowOf(TGroupDataTreeNodeVd* Node) const { return Index(Node) + Grid->TopDataOffset(); }
  void Press(rtl::Word Key, int Shift = 0) {
    H.Press(Key, Shift);
    H.Pump();
  }
  [[nodiscard]] int Current() const { return Data->FieldByName(u"n")->AsInteger(); }
};

// --- Moving over the visible list.

TEST_F(GroupNavigation, MovesStopAtTheListsEndsAndSetTheirFlags) {
  GroupOpen(1);
  // Row 3 of the list (A0, then records 0 and 1).
  Grid->SetCurrentDataNode(Rec(1), true);
  ASSERT_EQ(CurIndex(), 2);
  EXPECT_EQ(Grid->MoveBy(-5), -2);
  EXPECT_EQ(Grid->CurGroupDataNode(), At(0));
  EXPECT_EQ(Grid->Row(), Grid->TopDataOffset());
  EXPECT_TRUE(Grid->Bof());
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Grid->MoveBy(3), 3);
  EXPECT_FALSE(Grid->Bof());
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(2));
  EXPECT_EQ(Grid->Row(), RowOf(Rec(2)));
  EXPECT_EQ(Current(), 2);
  // From the last record but one, past the end: one row, and the end flag.
  Grid->SetCurrentDataNode(Rec(38), true);
  EXPECT_EQ(Grid->MoveBy(5), 1);
  EXPECT_TRUE(Grid->Eof());
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(39));
  EXPECT_EQ(Current(), 39);
  // A group row's record is its first one.
  Grid->SetCurrentDataNode(GroupOf(12, 1), true);
  EXPECT_EQ(Current(), 10);
}

TEST_F(GroupNavigation, PastTheLastRecordTheKeyNamesTheNextRecordAndOnlyDownAppends) {
  GroupOpen(1);
  Grid->SetCurrentDataNode(Rec(39), true);
  // Without the append flag the key is stored, and nothing is added.
  EXPECT_EQ(Grid->MoveBy(1), 0);
  EXPECT_TRUE(Grid->Eof());
  rtl::Variant key = Grid->DataGrouping()->InsertingKeyValue();
  ASSERT_TRUE(rtl::VarIsArray(key));
  EXPECT_EQ(rtl::VarToStr(key.GetElement(0)), u"A7");
  EXPECT_EQ(key.GetElement(1).AsInteger(), 40);
  EXPECT_EQ(Data->State(), db::dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 40);

  // Down on the last record appends, with the same key.
  Grid->DataGrouping()->SetInsertingKeyValue(rtl::Variant());
  Press(win::VK_DOWN);
  EXPECT_EQ(Data->State(), db::dsInsert);
  key = Grid->DataGrouping()->InsertingKeyValue();
  ASSERT_TRUE(rtl::VarIsArray(key));
  EXPECT_EQ(key.GetElement(1).AsInteger(), 40);
}

// --- Choosing the current node.

TEST_F(GroupNavigation, SelectingARecordOfAClosedGroupOpensIt) {
  Group(1);
  TGroupDataTreeNodeVd* a1 = GroupOf(7, 1);
  ASSERT_FALSE(a1->Expanded());
  Grid->SelectDataNodeByViewRecNo(7, true);
  EXPECT_TRUE(a1->Expanded());
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(7));
  EXPECT_EQ(Grid->Row(), RowOf(Rec(7)));
  EXPECT_EQ(Current(), 7);
  EXPECT_FALSE(GroupOrFooterRowCurrent());

  // The dataset moving by itself to a record of a closed group: the group row is current,
  // and the dataset stays where it went.
  TGroupDataTreeNodeVd* a2 = GroupOf(12, 1);
  Data->SetRecNo(13);
  EXPECT_FALSE(a2->Expanded());
  EXPECT_EQ(Grid->CurGroupDataNode(), a2);
  EXPECT_EQ(Grid->Row(), RowOf(a2));
  EXPECT_TRUE(GroupOrFooterRowCurrent());
  EXPECT_EQ(Current(), 12);

  // Nil keeps the current node, and the view stays where it is.
  Grid->SetTopRow(Grid->TopDataOffset() + 2);
  const rtl::Integer top = Grid->TopRow();
  Grid->SetCurrentDataNode(nullptr, true);
  EXPECT_EQ(Grid->CurGroupDataNode(), a2);
  EXPECT_EQ(Grid->TopRow(), top);
  EXPECT_EQ(Current(), 12);

  // While the grid moves the dataset itself the dataset's moves leave the node alone.
  Grid->SetInternalUpdatingDatasetPos(true);
  Data->SetRecNo(1);
  EXPECT_EQ(Grid->CurGroupDataNode(), a2);
  Grid->SetInternalUpdatingDatasetPos(false);
  Data->SetRecNo(2);
  EXPECT_EQ(Grid->CurGroupDataNode(), GroupOf(1, 1));

  // The whole table changing follows the dataset the same way: its closed group stays closed.
  Table()->Notify(-1, 4, -1);
  EXPECT_FALSE(GroupOf(1, 1)->Expanded());
  EXPECT_EQ(Grid->CurGroupDataNode(), GroupOf(1, 1));
  EXPECT_EQ(Grid->Row(), RowOf(GroupOf(1, 1)));
  EXPECT_EQ(Current(), 1);
}

TEST_F(GroupNavigation, ANodeTheTreeDroppedIsNoLongerCurrent) {
  GroupOpen(1);
  Grid->SetCurrentDataNode(Rec(3), true);
  // The old nodes are freed: the grid must not follow its pointer to them.
  Tree()->RebuildDataTreeEx(Table());
  Grid->MoveBy(1);
  EXPECT_GE(CurIndex(), 0);
  EXPECT_EQ(Grid->Row(), CurIndex() + Grid->TopDataOffset());
}

// --- Keys.

TEST_F(GroupNavigation, CtrlNumMinusClosesTheLevelAcrossTheVisibleListOnly) {
  GroupOpen(2);
  // A7's groups hide inside it and keep their state.
  TGroupDataTreeNodeVd* a7 = GroupOf(35, 1);
  a7->SetExpanded(false);
  Grid->SetCurrentDataNode(GroupOf(2, 2), true);
  ASSERT_TRUE(GroupOrFooterRowCurrent());
  // The last open level-2 group lies far below the rows shown.
  ASSERT_GT(RowOf(GroupOf(34, 2)), Grid->TopRow() + Grid->VisibleRowCount());
  Press(win::VK_SUBTRACT, ksCtrl);
  EXPECT_TRUE(Grid->Consumed);
  for (int v = 0; v < 40; ++v) {
    SCOPED_TRACE(v);
    const bool insideA7 = GroupOf(v, 1) == a7;
    EXPECT_EQ(GroupOf(v, 2)->Expanded(), insideA7);
    EXPECT_EQ(GroupOf(v, 1)->Expanded(), !insideA7);
  }
  EXPECT_EQ(Grid->CurGroupDataNode(), GroupOf(2, 2));
  EXPECT_EQ(Grid->Row(), RowOf(GroupOf(2, 2)));
  Press(win::VK_ADD, ksCtrl);
  EXPECT_TRUE(GroupOf(30, 2)->Expanded());
  Press(win::VK_MULTIPLY, ksCtrl);
  EXPECT_FALSE(GroupOf(30, 2)->Expanded());
  EXPECT_EQ(Grid->Row(), RowOf(GroupOf(2, 2)));
}

TEST_F(GroupNavigation, TheKeysOfAGroupRow) {
  constexpr int kPage = 1000;
  struct Case {
    const char* Name;
    rtl::Word Key;
    int Shift;
    int Moved;            // rows the current node moved; kPage for the rows shown
    bool Expanded;        // B1 open afterwards
    rtl::Integer Column;  // the selected column afterwards
    bool Consumed;
  };
  const Case cases[] = {
      {"Down", win::VK_DOWN, 0, 1, true, 1, true},
      {"Up", win::VK_UP, 0, -1, true, 1, true},
      {"Num-", win::VK_SUBTRACT, 0, 0, false, 1, true},
      {"Num+ on an open group", win::VK_ADD, 0, 0, true, 1, true},
      {"Num*", win::VK_MULTIPLY, 0, 0, false, 1, true},
      {"Left closes", win::VK_LEFT, 0, 0, false, 1, true},
      {"Tab", win::VK_TAB, 0, 1, true, 0, true},
      {"Shift+Tab", win::VK_TAB, ksShift, -1, true, 3, true},
      {"Ctrl+Shift+Tab", win::VK_TAB, ksCtrl | ksShift, -1, true, 3, true},
      {"Ctrl+Tab", win::VK_TAB, ksCtrl, 0, true, 1, false},
      {"Alt+Tab", win::VK_TAB, ksAlt, 0, true, 1, false},
      {"PageDown", win::VK_NEXT, 0, kPage, true, 1, true},
      {"Esc", win::VK_ESCAPE, 0, 0, true, 1, true},
      {"F2", win::VK_F2, 0, 0, true, 1, false},
  };
  GroupOpen(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGroupDataTreeNodeVd* b1 = GroupOf(2, 2);
    b1->SetExpanded(true);
    Grid->SetCurrentDataNode(b1, true);
    Grid->SelectDataColumn(1, 0, false);
    Grid->Consumed = false;
    Press(c.Key, c.Shift);
    EXPECT_EQ(Grid->Consumed, c.Consumed);
    EXPECT_EQ(b1->Expanded(), c.Expanded);
    const int moved = c.Moved == kPage ? static_cast<int>(Grid->VisibleDataRowCount()) : c.Moved;
    EXPECT_EQ(CurIndex(), Index(b1) + moved);
    EXPECT_EQ(Grid->Row(), CurIndex() + Grid->TopDataOffset());
    EXPECT_EQ(Grid->SelectedIndex(), c.Column);
    EXPECT_FALSE(Grid->IsInplaceEditorVisible());
  }
  // Right opens a closed group.
  GroupOf(2, 2)->SetExpanded(false);
  Grid->SetCurrentDataNode(GroupOf(2, 2), true);
  Press(win::VK_RIGHT);
  EXPECT_TRUE(GroupOf(2, 2)->Expanded());
}

TEST_F(GroupNavigation, InsertAddsIntoTheCurrentGroupAndNothingOnAnOuterGroupRow) {
  GroupOpen(2);
  Grid->SetCurrentDataNode(GroupOf(2, 1), true);
  Press(win::VK_INSERT);
  EXPECT_EQ(Data->State(), db::dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 40);

  Grid->SetCurrentDataNode(GroupOf(2, 2), true);
  Press(win::VK_INSERT);
  EXPECT_EQ(Data->State(), db::dsInsert);
  const rtl::Variant key = Grid->DataGrouping()->InsertingKeyValue();
  ASSERT_TRUE(rtl::VarIsArray(key));
  EXPECT_EQ(rtl::VarToStr(key.GetElement(1)), u"B1");
  EXPECT_EQ(key.GetElement(2).AsInteger(), 2147483647);
  Data->Cancel();

  // On a record row the new record takes the record's group.
  Grid->SetCurrentDataNode(Rec(7), true);
  Press(win::VK_INSERT);
  EXPECT_EQ(Data->State(), db::dsInsert);
  EXPECT_EQ(rtl::VarToStr(Grid->DataGrouping()->InsertingKeyValue().GetElement(1)), u"B3");
  EXPECT_EQ(Grid->DataGrouping()->InsertingKeyValue().GetElement(2).AsInteger(), 7);
  Data->Cancel();

  // Not where the grid may not edit.
  SetOption(Grid, dgEditing, false);
  Grid->SetCurrentDataNode(GroupOf(2, 2), true);
  Press(win::VK_INSERT);
  EXPECT_EQ(Data->State(), db::dsBrowse);
}

TEST_F(GroupNavigation, TheKeysOfAGroupFooterRow) {
  Group(1);
  // The levels take the grid's footers.
  Grid->DataGrouping()->Footers()->Add()->SetVisible(true);
  Tree()->RebuildFooters();
  Tree()->ExpandLevel(1);
  TGroupDataTreeNodeVd* footer = GroupOf(0, 1)->GetFooterItem(0);
  ASSERT_GE(Index(footer), 0);
  const auto onFooter = [&](rtl::Integer Column) {
    Grid->SetCurrentDataNode(footer, true);
    Grid->SelectDataColumn(Column, 0, false);
    ASSERT_TRUE(GroupOrFooterRowCurrent());
  };
  onFooter(1);
  Press(win::VK_TAB);
  EXPECT_EQ(Grid->CurGroupDataNode(), footer);
  EXPECT_EQ(Grid->SelectedIndex(), 2);
  // Past the last column the next row starts at the first.
  onFooter(3);
  Press(win::VK_TAB);
  EXPECT_EQ(CurIndex(), Index(footer) + 1);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  onFooter(0);
  Press(win::VK_TAB, ksShift);
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(4));
  EXPECT_EQ(Grid->SelectedIndex(), 3);
  onFooter(1);
  Press(win::VK_END);
  EXPECT_EQ(Grid->SelectedIndex(), 3);
  Press(win::VK_HOME);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  Press(win::VK_RIGHT);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  Press(win::VK_UP);
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(4));
  // Insert appends into the footer's group.
  onFooter(1);
  Press(win::VK_INSERT);
  EXPECT_EQ(Data->State(), db::dsInsert);
  EXPECT_EQ(rtl::VarToStr(Grid->DataGrouping()->InsertingKeyValue().GetElement(0)), u"A0");
}

TEST_F(GroupNavigation, NumPadKeysOpenAndCloseTheCurrentNodeOfATree) {
  std::vector<int> levels(40, 1);
  levels[1] = levels[2] = 2;
  Table()->SetTree(levels);
  Data->SetRecNo(1);
  struct Case {
    rtl::Word Key;
    int Shift;
    bool Expanded;
    size_t Toggles;
  };
  // Open at the start: - closes, - again does nothing, + opens, + again nothing, * toggles;
  // with Ctrl the keys are not the tree's.
  const Case cases[] = {{win::VK_SUBTRACT, 0, false, 1}, {win::VK_SUBTRACT, 0, false, 1},
                        {win::VK_ADD, 0, true, 2},       {win::VK_ADD, 0, true, 2},
                        {win::VK_MULTIPLY, 0, false, 3}, {win::VK_MULTIPLY, ksCtrl, false, 3}};
  for (const Case& c : cases) {
    Grid->Consumed = false;
    Press(c.Key, c.Shift);
    EXPECT_EQ(Table()->Expanded[0], c.Expanded);
    EXPECT_EQ(std::count(Table()->Log.begin(), Table()->Log.end(), "toggle 0"), static_cast<long>(c.Toggles));
    EXPECT_EQ(Grid->Consumed, c.Shift == 0);
  }
  // A node without children opens nothing.
  Data->SetRecNo(5);
  Press(win::VK_ADD);
  EXPECT_EQ(std::count(Table()->Log.begin(), Table()->Log.end(), "toggle 4"), 0);
}

// --- The mouse.

TEST_F(GroupNavigation, AGroupRowsExpandZoneAtLevelThreeAndThePressPastIt) {
  GroupOpen(3);
  TGroupDataTreeNodeVd* node = GroupOf(2, 3);
  ASSERT_EQ(node->Level(), 3);
  const rtl::Integer row = RowOf(node);
  ASSERT_LT(row, Grid->TopRow() + Grid->VisibleRowCount());
  const int left = Grid->GroupRowRect(Grid->IndicatorOffset(), row).Left;
  const int y = Grid->CellRect(Grid->IndicatorOffset(), row).Top + 3;
  int presses = 0;
  Grid->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++presses; });
  struct Case {
    int Dx;
    bool Toggles;
    bool Moves;
  };
  for (const Case c : {Case{10, false, false}, Case{35, false, false}, Case{36, true, false}, Case{54, true, false},
                       Case{55, false, true}}) {
    SCOPED_TRACE(c.Dx);
    Grid->SetCurrentDataNode(Rec(0), true);
    const bool before = node->Expanded();
    Grid->MouseDown(ui::mbLeft, {}, left + c.Dx, y);
    Grid->MouseUp(ui::mbLeft, {}, left + c.Dx, y);
    EXPECT_EQ(node->Expanded() != before, c.Toggles);
    EXPECT_EQ(Grid->CurGroupDataNode() == node, c.Moves);
    EXPECT_EQ(Current(), c.Moves ? 2 : 0);
    EXPECT_EQ(Grid->Row(), RowOf(Grid->CurGroupDataNode()));
  }
  // Every press on the group row is the control's OnMouseDown too.
  EXPECT_EQ(presses, 5);
  // A press on a record's cell moves over the visible list to it.
  Grid->SetCurrentDataNode(Rec(0), true);
  const gfx::TRect cell = Grid->CellRect(Grid->IndicatorOffset() + 2, RowOf(Rec(1)));
  Grid->MouseDown(ui::mbLeft, {}, cell.Left + 5, cell.Top + 3);
  Grid->MouseUp(ui::mbLeft, {}, cell.Left + 5, cell.Top + 3);
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(1));
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Grid->Row(), RowOf(Rec(1)));

  // With Ctrl the zone closes the whole level in the visible list, and the current record's
  // group row takes its place.
  node->SetExpanded(true);
  Grid->SetCurrentDataNode(Rec(0), true);
  Grid->MouseDown(ui::mbLeft, {ui::ssCtrl}, left + 40, y);
  EXPECT_FALSE(GroupOf(0, 3)->Expanded());
  EXPECT_FALSE(GroupOf(39, 3)->Expanded());
  EXPECT_EQ(Grid->CurGroupDataNode(), GroupOf(0, 3));
  EXPECT_EQ(Grid->Row(), RowOf(GroupOf(0, 3)));
  EXPECT_EQ(Current(), 0);
}

TEST_F(GroupNavigation, AnIndicatorPressOnAGroupRowSelectsItsRecordsOrNone) {
  SetOption(Grid, dgMultiSelect, true);
  GroupOpen(2);
  Grid->SetCurrentDataNode(Rec(0), true);
  // The indicator cell of A1's row, wherever the view stands.
  const auto press = [&] {
    const gfx::TRect cell = Grid->CellRect(0, RowOf(GroupOf(5, 1)));
    ASSERT_FALSE(cell.IsEmpty());
    const int x = (cell.Left + cell.Right) / 2;
    const int y = (cell.Top + cell.Bottom) / 2;
    Grid->MouseDown(ui::mbLeft, {}, x, y);
    Grid->MouseUp(ui::mbLeft, {}, x, y);
  };
  int presses = 0;
  Grid->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++presses; });
  press();
  EXPECT_EQ(Grid->SelectedRows()->Count(), 5);
  EXPECT_EQ(presses, 0);
  // The current record stays where it was.
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(0));
  press();
  EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
  // One record selected is enough to clear the group; the view follows the dataset to it.
  Data->SetRecNo(8);
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  press();
  EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
}

// --- The group panel.

TEST_F(GroupNavigation, FlippingALevelsOrderKeepsTheCurrentNodeOnItsRow) {
  GroupOpen(1);
  Grid->DataGrouping()->SetGroupPanelVisible(true);
  Column(1)->Title()->SetTitleButton(true);
  Grid->SetCurrentDataNode(Rec(2), true);
  const rtl::Integer before = Grid->Row();
  const gfx::TRect box = Grid->GroupPanelPart()->BoxClientRect(Grid->DataGrouping()->ActiveGroupLevel(0));
  H.Click(Grid->ClientToScreen({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}));
  H.Pump();
  ASSERT_EQ(Grid->DataGrouping()->ActiveGroupLevel(0)->SortOrder(), soDescVd);
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(2));
  EXPECT_NE(Grid->Row(), before);
  EXPECT_EQ(Grid->Row(), RowOf(Rec(2)));
  EXPECT_EQ(Grid->DataGrouping()->CurDataNode(), Rec(2));
}

// --- The incremental search.

TEST_F(GroupNavigation, IncrementalSearchSelectsAndCentresTheFoundNode) {
  GroupOpen(2);
  TGroupDataTreeNodeVd* a5 = GroupOf(27, 1);
  a5->SetExpanded(false);
  Grid->SetCurrentDataNode(Rec(0), true);
  Grid->SelectDataColumn(0, 0, false);
  Grid->StartInplaceSearch(u"27", 0, ltdAllVd);
  EXPECT_TRUE(a5->Expanded());
  EXPECT_EQ(Grid->CurGroupDataNode(), Rec(27));
  EXPECT_EQ(Current(), 27);
  EXPECT_EQ(Grid->Row(), RowOf(Rec(27)));
  EXPECT_EQ(Grid->TopRow(), Grid->Row() - Grid->VisibleRowCount() / 2);
  Grid->StopInplaceSearch();
}

}  // namespace
}  // namespace vd_test
