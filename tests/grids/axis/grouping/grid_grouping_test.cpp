// Row grouping: the levels and their active list, keys, look and defaults; the group data
// tree built from a table and kept in step with it; the group footers and their values.

#include "grids/axis/grouping/grid_grouping.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grids/axis/grouping/group_data_tree.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/axis/grouping/group_footers.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

using namespace vd;
using vd_test::TGroupingHostDouble;
using vd_test::TMemTableDouble;
using vd_test::TTestAxisGridVd;

namespace {

// A component that publishes a grouping object, as the data grid will.
class TGroupingHolderVd : public rtl::TComponent {
  RTL_CLASS(TGroupingHolderVd, rtl::TComponent)
  RTL_PUBLISHED(TGroupingHolderVd, rtl::TComponent, RTL_PROP(DataGrouping))
 public:
  explicit TGroupingHolderVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  TGridDataGroupsVd* DataGrouping() const { return Groups; }
  void SetDataGrouping(TGridDataGroupsVd* Value) { Groups->Assign(Value); }
  TGridDataGroupsVd* Groups = nullptr;
};

struct GroupingRow {
  rtl::Variant G;
  rtl::Variant H;
  rtl::Variant V;
};

class GroupingTest : public ::testing::Test {
 protected:
  GroupingTest() {
    DataSet->FieldDefs()->Add(u"g", db::ftInteger);
    DataSet->FieldDefs()->Add(u"h", db::ftString, 10);
    DataSet->FieldDefs()->Add(u"v", db::ftFloat);
    Source->SetDataSet(DataSet.get());
    Host = std::make_unique<TGroupingHostDouble>(Grid);
    Host->GridFont = GridFont.get();
    Table = std::make_unique<TMemTableDouble>(DataSet.get());
    Host->Table = Table.get();
  }
  ~GroupingTest() override {
    rtl::Free(Groups);
    rtl::Free(Grid);
  }

  // g 1 holds v 1, Null, 2; g Null holds 4; g 2 holds 5.
  void Open(const std::vector<GroupingRow>& Rows = {{1, u"x", 1.0},
                                                    {2, u"y", 5.0},
                                                    {1, u"y", rtl::Variant::Null()},
                                                    {rtl::Variant::Null(), u"x", 4.0},
                                                    {1, u"x", 2.0}}) {
    for (const GroupingRow& r : Rows) DataSet->AddRecordData({r.G, r.H, r.V});
    DataSet->Open();
    Grid->SetDataSource(Source.get());
    Grid->AddBar(u"g");
    Grid->AddBar(u"h");
    Grid->AddBar(u"v");
    Groups = rtl::Create<TGridDataGroupsVd>(Host.get());
    Groups->SetDefaultStateExpanded(true);
  }
  TAxisBarVd* Bar(rtl::Integer Index) { return Grid->Bar(Index); }
  TGridDataGroupLevelVd* AddLevel(rtl::Integer BarIndex) {
    TGridDataGroupLevelVd* level = Groups->GroupLevels()->Add();
    if (BarIndex >= 0) level->SetColumn(Bar(BarIndex));
    return level;
  }
  TGridGroupDataTreeVd* Tree() { return Groups->GroupDataTree(); }
  void Rebuild() {
    Groups->SetActive(true);
    Tree()->RebuildDataTreeEx(Table.get());
  }
  // The flat list: "G(key)" for a group, "r<n>" for a record, "F" for a footer row.
  std::string Flat() {
    std::string out;
    for (rtl::Integer i = 0; i < Tree()->FlatVisibleCount(); ++i) {
      TGroupDataTreeNodeVd* n = Tree()->FlatVisibleItem(i);
      if (!out.empty()) out += " ";
      if (n->NodeType() == dntDataGroupVd)
        out += "G(" + rtl::StringToUtf8(n->DisplayValue()) + ")";
      else if (n->NodeType() == dntDataSetRecordVd)
        out += "r" + std::to_string(n->DataSetRecordViewNo());
      else
        out += "F";
    }
    return out;
  }
  TGroupDataTreeNodeVd* Group(const rtl::Variant& Key, TGroupDataTreeNodeVd* Parent = nullptr) {
    if (Parent == nullptr) Parent = Tree()->Root();
    for (rtl::Integer i = 0; i < Parent->Count(); ++i)
      if (VarEqualsVd(Parent->GetDataItem(i)->KeyValue(), Key) &&
          rtl::VarIsNull(Parent->GetDataItem(i)->KeyValue()) == rtl::VarIsNull(Key))
        return Parent->GetDataItem(i);
    return nullptr;
  }
  TGridDataGroupFooterVd* AddFooter(std::initializer_list<TGroupFooterValueTypeVd> Types) {
    TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
    rtl::Integer j = 0;
    for (TGroupFooterValueTypeVd t : Types) footer->ColumnItems()->Items(j++)->SetValueType(t);
    footer->SetVisible(true);
    return footer;
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<gfx::TFont> GridFont{rtl::Create<gfx::TFont>()};
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  std::unique_ptr<TGroupingHostDouble> Host;
  std::unique_ptr<TMemTableDouble> Table;
  TGridDataGroupsVd* Groups = nullptr;
};

// ---- model ----

TEST_F(GroupingTest, LevelsWithoutColumnAreNotActive) {
  Open();
  AddLevel(-1);
  TGridDataGroupLevelVd* second = AddLevel(0);
  AddLevel(-1);
  ASSERT_EQ(Groups->ActiveGroupLevelsCount(), 1);
  EXPECT_EQ(Groups->GetActiveGroupLevels(0), second);
  EXPECT_EQ(Groups->ActiveGroupColumns(0), Bar(0));
}

TEST_F(GroupingTest, StructureCheckDeletesOnlyTheChangedDepthInsideTheTableBracket) {
  Open();
  AddLevel(0);
  TGridDataGroupLevelVd* second = AddLevel(1);
  Rebuild();
  Table->Log.clear();
  TGroupDataTreeNodeVd* one = Group(1);
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->Count(), 2);  // h "x" and "y"

  second->SetColumn(Bar(1));  // the same column: nothing happens
  EXPECT_TRUE(Table->Log.empty());
  EXPECT_EQ(one->Count(), 2);

  second->SetColumn(Bar(2));
  EXPECT_EQ(Table->Log, (std::vector<std::string>{"struct begin", "struct end 1"}));
  EXPECT_EQ(Group(1), one);  // first-depth groups stay
  EXPECT_EQ(one->Count(), 0);
  EXPECT_EQ(Groups->ActiveGroupColumns(1), Bar(2));
}

TEST_F(GroupingTest, FullKeyOfAViewRecord) {
  Open();
  AddLevel(0);
  AddLevel(1);
  rtl::Variant key = Groups->GetKeyValueForViewRecNo(4);
  ASSERT_EQ(rtl::VarArrayHighBound(key, 1), 2);
  EXPECT_EQ(key[0], rtl::Variant(1));
  EXPECT_EQ(key[1], rtl::Variant(u"x"));
  EXPECT_EQ(key[2], rtl::Variant(4));
  EXPECT_EQ(DataSet->RecNo(), 1);  // the read ended
}

TEST_F(GroupingTest, AKeyEventOnABaseLevelPutsAllRecordsInOneGroup) {
  Open();
  TGridDataGroupLevelVd* level = AddLevel(0);
  int calls = 0;
  level->OnGetKeyValue = [&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, level);
    ++calls;
  };
  Rebuild();
  EXPECT_EQ(Tree()->Root()->Count(), 1);
  EXPECT_TRUE(rtl::VarIsNull(Tree()->Root()->GetDataItem(0)->KeyValue()));
  EXPECT_EQ(calls, 5);
}

TEST_F(GroupingTest, LevelValuesFollowTheRowDefaultsUntilWritten) {
  Open();
  TGridDataGroupLevelVd* level = AddLevel(0);
  Groups->GroupRowDefValues()->SetRowHeight(30);
  EXPECT_EQ(level->RowHeight(), 30);
  EXPECT_FALSE(level->RowHeightStored());
  level->SetRowHeight(40);
  Groups->GroupRowDefValues()->SetRowHeight(31);
  EXPECT_EQ(level->RowHeight(), 40);
  EXPECT_TRUE(level->RowHeightStored());
  level->SetRowHeightStored(false);
  EXPECT_EQ(level->RowHeight(), 31);

  Groups->GroupRowDefValues()->SetFooterInGroupRow(true);
  EXPECT_TRUE(level->FooterInGroupRow());
  level->SetRowLines(2);
  EXPECT_EQ(level->RowLines(), 2);
  EXPECT_TRUE(level->FooterInGroupRow());
}

TEST_F(GroupingTest, CopyingGroupsAndRowDefaults) {
  Open();
  AddLevel(0)->SetSortOrder(soDescVd);
  Groups->SetActive(true);
  Groups->SetGroupPanelVisible(true);
  Groups->GroupRowDefValues()->SetRowHeight(25);
  Groups->GroupRowDefValues()->SetRowLines(2);
  Groups->GroupRowDefValues()->SetFooterInGroupRow(true);
  Groups->GroupRowDefValues()->BottomLine()->SetColor(gfx::clRed);
  Groups->GroupRowDefValues()->BottomLine()->SetWidth(3);

  auto copy = rtl::MakeOwned<TGridDataGroupsVd>(Host.get());
  copy->Assign(Groups);
  EXPECT_TRUE(copy->Active());
  EXPECT_TRUE(copy->GroupPanelVisible());
  ASSERT_EQ(copy->GroupLevels()->Count(), 1);
  EXPECT_EQ(copy->GroupLevels()->Items(0)->SortOrder(), soDescVd);
  EXPECT_FALSE(copy->DefaultStateExpanded());  // not copied
  EXPECT_EQ(copy->GroupRowDefValues()->RowHeight(), 0);

  copy->SetGroupRowDefValues(Groups->GroupRowDefValues());
  EXPECT_EQ(copy->GroupRowDefValues()->RowHeight(), 25);
  EXPECT_EQ(copy->GroupRowDefValues()->RowLines(), 2);
  EXPECT_TRUE(copy->GroupRowDefValues()->FooterInGroupRow());
  EXPECT_EQ(copy->GroupRowDefValues()->BottomLine()->Color(), gfx::clRed);
  EXPECT_EQ(copy->GroupRowDefValues()->BottomLine()->Width(), 3);
  EXPECT_THROW(copy->GroupRowDefValues()->Assign(Groups), rtl::Exception);
}

TEST_F(GroupingTest, ColoursAndFontsFollowTheirParents) {
  Open();
  TGridDataGroupLevelVd* level = AddLevel(0);
  Host->GridColor = gfx::clYellow;
  EXPECT_EQ(Groups->Color(), gfx::clYellow);
  EXPECT_EQ(level->Color(), gfx::clYellow);
  level->SetColor(gfx::clRed);
  EXPECT_FALSE(level->ParentColor());
  EXPECT_EQ(level->Color(), gfx::clRed);
  Groups->SetColor(gfx::clBlue);
  EXPECT_EQ(Groups->Color(), gfx::clBlue);
  EXPECT_FALSE(Groups->ParentColor());

  GridFont->SetName(u"Courier New");
  EXPECT_EQ(Groups->Font()->Name(), u"Courier New");
  EXPECT_EQ(level->Font()->Name(), u"Courier New");
  EXPECT_TRUE(Groups->ParentFont());

  Host->Log.clear();
  level->Font()->SetSize(20);  // an outside change
  EXPECT_FALSE(level->ParentFont());
  EXPECT_EQ(Host->Log, std::vector<std::string>{"Invalidate"});
  GridFont->SetName(u"Arial");
  EXPECT_EQ(level->Font()->Name(), u"Courier New");
  Groups->Font()->SetSize(15);
  EXPECT_FALSE(Groups->ParentFont());
}

TEST_F(GroupingTest, DisplayNames) {
  Open();
  EXPECT_EQ(AddLevel(0)->DisplayName(), u"Grid1.DataGrouping['g']");
  EXPECT_EQ(AddLevel(-1)->DisplayName(), u"Grid1.DataGrouping");
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  EXPECT_EQ(footer->DisplayName(), u"Grid1.DataGrouping.Footers[0]");
  EXPECT_EQ(footer->ColumnItems()->Items(2)->DisplayName(), u"Grid1.DataGrouping.Footers[0][v]");
}

TEST_F(GroupingTest, LevelExpandCollapseAndExtractByDepth) {
  Open();
  TGridDataGroupLevelVd* first = AddLevel(0);
  TGridDataGroupLevelVd* second = AddLevel(1);
  Rebuild();
  second->CollapseNodes();
  EXPECT_EQ(Flat(), "G() G(x) G(1) G(x) G(y) G(2) G(y)");
  first->CollapseNodes();
  EXPECT_EQ(Flat(), "G() G(1) G(2)");
  second->ExpandNodes();
  first->ExtractNodes();
  EXPECT_EQ(Flat(), "G() G(x) r3 G(1) G(x) r0 r4 G(y) r2 G(2) G(y) r1");
  AddLevel(-1)->CollapseNodes();  // inactive: nothing
  EXPECT_EQ(Flat(), "G() G(x) r3 G(1) G(x) r0 r4 G(y) r2 G(2) G(y) r1");
}

TEST_F(GroupingTest, SettingsAndFootersStreamAndReadBack) {
  Open();
  Groups->SetActive(true);
  Groups->SetGroupPanelVisible(true);
  Groups->GroupRowDefValues()->SetRowHeight(25);
  Groups->GroupRowDefValues()->BottomLine()->SetWidth(2);
  Groups->FootersDefValues()->SetShowFunctionName(true);
  TGridDataGroupFooterVd* footer = AddFooter({gfvNonVd, gfvCountVd, gfvSumVd});
  footer->ColumnItems()->Items(2)->SetDisplayFormat(u"0.00");
  auto holder = rtl::MakeOwned<TGroupingHolderVd>(nullptr);
  holder->Groups = Groups;
  auto binary = rtl::MakeOwned<rtl::TMemoryStream>();
  rtl::WriteComponent(binary.get(), holder.get());

  binary->SetPosition(0);
  auto text = rtl::MakeOwned<rtl::TMemoryStream>();
  rtl::ObjectBinaryToText(binary.get(), text.get());
  const std::string form(static_cast<const char*>(text->Memory()), static_cast<size_t>(text->Size()));
  EXPECT_NE(form.find("ValueType = gfvSumVd"), std::string::npos) << form;
  // Values that follow a parent or a default stay out.
  for (const char* name : {"ParentColor", "Color =", "Font.", "RunTimeCustomizable", "      ShowFunctionName"})
    EXPECT_EQ(form.find(name), std::string::npos) << name << "\n" << form;
  EXPECT_EQ(form.find("ShowFunctionNameStored"), std::string::npos) << form;

  auto copy = rtl::MakeOwned<TGridDataGroupsVd>(Host.get());
  auto reader = rtl::MakeOwned<TGroupingHolderVd>(nullptr);
  reader->Groups = copy.get();
  binary->SetPosition(0);
  rtl::ReadComponent(binary.get(), reader.get());
  EXPECT_TRUE(copy->Active());
  EXPECT_TRUE(copy->GroupPanelVisible());
  EXPECT_EQ(copy->GroupRowDefValues()->RowHeight(), 25);
  EXPECT_EQ(copy->GroupRowDefValues()->BottomLine()->Width(), 2);
  EXPECT_TRUE(copy->FootersDefValues()->ShowFunctionName());
  ASSERT_EQ(copy->Footers()->Count(), 1);
  TGridDataGroupFooterVd* read = copy->Footers()->Items(0);
  EXPECT_TRUE(read->Visible());
  EXPECT_FALSE(read->ShowFunctionNameStored());  // still follows the defaults
  EXPECT_TRUE(read->ShowFunctionName());
  ASSERT_EQ(read->ColumnItems()->Count(), 3);
  EXPECT_EQ(read->ColumnItems()->Items(1)->ValueType(), gfvCountVd);
  EXPECT_EQ(read->ColumnItems()->Items(2)->ValueType(), gfvSumVd);
  EXPECT_EQ(read->ColumnItems()->Items(2)->DisplayFormat(), u"0.00");
}

// ---- tree ----

TEST_F(GroupingTest, GroupOrderFollowsTheLevelSortOrder) {
  Open();
  TGridDataGroupLevelVd* level = AddLevel(0);
  Rebuild();
  EXPECT_EQ(Flat(), "G() r3 G(1) r0 r2 r4 G(2) r1");
  level->SetSortOrder(soDescVd);
  EXPECT_EQ(Flat(), "G(2) r1 G(1) r0 r2 r4 G() r3");
  Tree()->RebuildDataTreeEx(Table.get());
  EXPECT_EQ(Flat(), "G(2) r1 G(1) r0 r2 r4 G() r3");
}

// A table that cannot read single fields: its readers read every record whole.
class TWholeRecordTable : public TMemTableDouble {
 public:
  using TMemTableDouble::TMemTableDouble;
  bool ReadViewRecordValues(rtl::Integer, const std::vector<db::TField*>&, std::vector<rtl::Variant>&) override {
    return false;
  }
};

// Every node of the tree in order: kind, depth, key and its type, view number, display text
// and full key.
std::string DescribeTree(TGridGroupDataTreeVd* Tree) {
  std::string out;
  const auto text = [](const rtl::Variant& V) {
    return std::to_string(rtl::VarType(V)) + ":" + (rtl::VarIsNull(V) ? "null" : rtl::StringToUtf8(rtl::VarToStr(V)));
  };
  for (TGroupDataTreeNodeVd* n = Tree->GetFirst(); n != nullptr; n = Tree->GetNext(n)) {
    out += std::to_string(n->NodeType()) + "/" + std::to_string(n->Level()) + " " + text(n->KeyValue()) + " v" +
           std::to_string(n->DataSetRecordViewNo()) + " '" + rtl::StringToUtf8(n->DisplayValue()) + "'";
    if (rtl::VarIsArray(n->FullKey()))
      for (rtl::Integer i = 0; i <= rtl::VarArrayHighBound(n->FullKey(), 1); ++i)
        out += " " + text(n->FullKey().GetElement(i));
    out += "\n";
  }
  return out;
}

// The keys taken from the stored key fields alone build the tree that reading every record
// builds, Null keys, text keys and a descending level included; only the new groups read
// their record, for the text they show.
TEST_F(GroupingTest, StoredKeysBuildTheTreeThatReadRecordsBuild) {
  Open();
  AddLevel(0)->SetSortOrder(soDescVd);
  AddLevel(1);
  Rebuild();
  const std::string stored = DescribeTree(Tree());
  EXPECT_EQ(Flat(), "G(2) G(y) r1 G(1) G(x) r0 r4 G(y) r2 G() G(x) r3");
  // The keys of each record from its key fields; whole records only for the text of each new
  // group (3 groups, 4 below them) and for each record row's height.
  EXPECT_EQ(Table->FieldReads, 5);
  EXPECT_EQ(Table->Reads - Table->FieldReads, 7 + 5);

  Groups->SetActive(false);
  Tree()->Clear();
  TWholeRecordTable whole(DataSet.get());
  Host->Table = &whole;
  Groups->SetActive(true);
  Tree()->RebuildDataTreeEx(&whole);
  EXPECT_EQ(DescribeTree(Tree()), stored);
  // Each record read whole for its keys, its groups' texts made in the same read; then the
  // heights.
  EXPECT_EQ(whole.FieldReads, 0);
  EXPECT_EQ(whole.Reads, 5 + 5);
  Host->Table = Table.get();
}

// A table whose key field answers one record's key as a 64-bit integer: equal to the other
// records' keys of its group, but not the same value.
class TWideKeyTable : public TMemTableDouble {
 public:
  using TMemTableDouble::TMemTableDouble;
  bool ReadViewRecordValues(rtl::Integer ViewRecNo, const std::vector<db::TField*>& Fields,
                            std::vector<rtl::Variant>& Values) override {
    if (!TMemTableDouble::ReadViewRecordValues(ViewRecNo, Fields, Values)) return false;
    if (ViewRecNo == Wide) Values[0] = rtl::Variant(static_cast<rtl::Int64>(Values[0].AsInteger()));
    return true;
  }
  rtl::Integer Wide = -1;
};

// A record's full key is its groups' keys and its view number, told by the path where its
// own key values are the groups' own; a key value of another kind stays the record's.
TEST_F(GroupingTest, ARecordsFullKeyIsItsGroupsKeysUnlessItsOwnDiffer) {
  Open();
  AddLevel(0);
  AddLevel(1);
  TWideKeyTable wide(DataSet.get());
  wide.Wide = 4;
  Host->Table = &wide;
  Groups->SetActive(true);
  Tree()->RebuildDataTreeEx(&wide);
  EXPECT_EQ(Flat(), "G() G(x) r3 G(1) G(x) r0 r4 G(y) r2 G(2) G(y) r1");
  const auto keyOf = [&](rtl::Integer ViewNo) {
    const rtl::Variant key = Tree()->GetNodeByRecordViewNo(ViewNo)->FullKey();
    std::string out;
    for (rtl::Integer i = 0; i <= rtl::VarArrayHighBound(key, 1); ++i)
      out += (i > 0 ? " " : "") + std::to_string(rtl::VarType(key[i])) + ":" +
             (rtl::VarIsNull(key[i]) ? "null" : rtl::StringToUtf8(rtl::VarToStr(key[i])));
    return out;
  };
  struct Case {
    rtl::Integer ViewNo;
    bool FromPath;
    const char* Key;
  };
  const Case built[] = {{0, true, "3:1 258:x 3:0"},
                        {3, true, "1:null 258:x 3:3"},
                        {4, false, "20:1 258:x 3:4"}};
  for (const Case& c : built) {
    SCOPED_TRACE(c.ViewNo);
    EXPECT_EQ(Tree()->GetNodeByRecordViewNo(c.ViewNo)->FullKeyFromPath(), c.FromPath);
    EXPECT_EQ(keyOf(c.ViewNo), c.Key);
  }

  // A record inserted at 1 moves the later view numbers, in the keys the path tells and in
  // those kept alike.
  DataSet->SetRecNo(2);
  DataSet->Insert();
  DataSet->FieldByName(u"g")->SetValue(2);
  DataSet->FieldByName(u"h")->SetValue(u"x");
  DataSet->Post();
  Tree()->RecordInserted(1);
  const Case shifted[] = {{0, true, "3:1 258:x 3:0"},
                          {2, true, "3:2 258:y 3:2"},
                          {4, true, "1:null 258:x 3:4"},
                          {5, false, "20:1 258:x 3:5"}};
  for (const Case& c : shifted) {
    SCOPED_TRACE(c.ViewNo);
    EXPECT_EQ(Tree()->GetNodeByRecordViewNo(c.ViewNo)->FullKeyFromPath(), c.FromPath);
    EXPECT_EQ(keyOf(c.ViewNo), c.Key);
  }
  Host->Table = Table.get();
}

// A table whose first key field answers a key of its own per view number: integers of
// every kind, Null and text, in no order.
class TMixedKeyTable : public TMemTableDouble {
 public:
  using TMemTableDouble::TMemTableDouble;
  bool ReadViewRecordValues(rtl::Integer ViewRecNo, const std::vector<db::TField*>& Fields,
                            std::vector<rtl::Variant>& Values) override {
    if (!TMemTableDouble::ReadViewRecordValues(ViewRecNo, Fields, Values)) return false;
    Values[0] = Keys.at(static_cast<size_t>(ViewRecNo));
    return true;
  }
  std::vector<rtl::Variant> Keys;
};

// The groups as "kind:key(...)", records as "r<view number>".
std::string DescribeGroups(TGroupDataTreeNodeVd* Parent) {
  std::string out;
  for (rtl::Integer i = 0; i < Parent->Count(); ++i) {
    TGroupDataTreeNodeVd* n = Parent->GetDataItem(i);
    if (!out.empty()) out += " ";
    if (n->NodeType() != dntDataGroupVd) {
      out += "r" + std::to_string(n->DataSetRecordViewNo());
      continue;
    }
    const rtl::Variant& key = n->KeyValue();
    out += std::to_string(rtl::VarType(key)) + ":" + (rtl::VarIsNull(key) ? "null" : rtl::StringToUtf8(rtl::VarToStr(key))) +
           "(" + DescribeGroups(n) + ")";
  }
  return out;
}

// Filling an empty tree, a record goes first to the groups the record before it went into;
// the tree is the one the search for each key builds (the rebuild over the groups left
// standing searches): integers of different kinds equal as keys share a group under the
// first one's key, 64-bit keys that a double cannot tell apart stay apart, Null comes first,
// and a text key turns the shortcut off for its level from there on.
TEST_F(GroupingTest, FillingAnEmptyTreeInRunsBuildsTheTreeTheSearchBuilds) {
  const rtl::Int64 big = rtl::Int64{1} << 53;
  std::vector<GroupingRow> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({0, i % 2 == 0 ? u"x" : u"y", 1.0});
  Open(rows);
  TMixedKeyTable mixed(DataSet.get());
  mixed.Keys = {rtl::Variant(big + 1), rtl::Variant(5),  rtl::Variant(static_cast<unsigned char>(5)),
                rtl::Variant::Null(),  rtl::Variant(big), rtl::Variant(-1),
                rtl::Variant(4000000000u), rtl::Variant(5), rtl::Variant(u"7"),
                rtl::Variant(7)};
  Host->Table = &mixed;
  struct Case {
    TSortOrderVd Order;
    bool Second;
    const char* Tree;
  };
  const Case cases[] = {
      {soAscVd, false,
       "1:null(r3) 3:-1(r5) 3:5(r1 r2 r7) 258:7(r8 r9) 19:4000000000(r6) 20:9007199254740992(r4) "
       "20:9007199254740993(r0)"},
      {soDescVd, false,
       "20:9007199254740993(r0) 20:9007199254740992(r4) 19:4000000000(r6) 258:7(r8 r9) 3:5(r1 r2 r7) "
       "3:-1(r5) 1:null(r3)"},
      {soAscVd, true,
       "1:null(258:y(r3)) 3:-1(258:y(r5)) 3:5(258:x(r2) 258:y(r1 r7)) 258:7(258:x(r8) 258:y(r9)) "
       "19:4000000000(258:x(r6)) 20:9007199254740992(258:x(r4)) 20:9007199254740993(258:x(r0))"},
  };
  // The records whose own key is not their groups' keys: a byte under an integer group (found
  // as the group before it), an integer under a text group.
  const auto keptKeys = [&] {
    std::string out;
    for (rtl::Integer v = 0; v < 10; ++v)
      if (!Tree()->GetNodeByRecordViewNo(v)->FullKeyFromPath()) out += "r" + std::to_string(v) + " ";
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tree);
    Groups->SetActive(false);
    Tree()->Clear();
    Groups->GroupLevels()->Clear();
    AddLevel(0)->SetSortOrder(c.Order);
    if (c.Second) AddLevel(1);
    Groups->SetActive(true);
    Tree()->Clear();
    Tree()->RebuildDataTreeEx(&mixed);
    EXPECT_EQ(DescribeGroups(Tree()->Root()), c.Tree);
    EXPECT_EQ(keptKeys(), "r2 r9 ");
    const std::string filled = DescribeTree(Tree());
    Tree()->RebuildDataTreeEx(&mixed);
    EXPECT_EQ(DescribeTree(Tree()), filled);
  }
  Host->Table = Table.get();
}

// A table that runs a step of the caller's at every record a build reads, as a program's
// handler may: the flat list made anew, or a failure.
class TSteppingTable : public TMemTableDouble {
 public:
  using TMemTableDouble::TMemTableDouble;
  bool ReadViewRecordValues(rtl::Integer ViewRecNo, const std::vector<db::TField*>& Fields,
                            std::vector<rtl::Variant>& Values) override {
    if (Step) Step(ViewRecNo);
    return TMemTableDouble::ReadViewRecordValues(ViewRecNo, Fields, Values);
  }
  std::function<void(rtl::Integer)> Step;
};

// Keys scattered over the records: each group holds its records in view order and shows
// the first as its own, whatever runs between the reads; a build that stops keeps the
// records read before it, in their groups, and no group of a record it did not read.
TEST_F(GroupingTest, ScatteredKeysFillTheirGroupsInViewOrder) {
  std::vector<GroupingRow> rows;
  for (const int g : {3, 1, 2, 3, 1, 2, 2, 3, 1, 4}) rows.push_back({g, u"x", 1.0});
  Open(rows);
  TSteppingTable table(DataSet.get());
  Host->Table = &table;
  AddLevel(0);
  Groups->SetActive(true);
  const std::string whole = "3:1(r1 r4 r8) 3:2(r2 r5 r6) 3:3(r0 r3 r7) 3:4(r9)";
  const auto build = [&](std::function<void(rtl::Integer)> Step) {
    Tree()->Clear();
    table.Step = std::move(Step);
    Tree()->RebuildDataTreeEx(&table);
  };
  build(nullptr);
  ASSERT_EQ(DescribeGroups(Tree()->Root()), whole);
  const std::string described = DescribeTree(Tree());
  for (rtl::Integer i = 0; i < Tree()->Root()->Count(); ++i) {
    TGroupDataTreeNodeVd* group = Tree()->Root()->GetDataItem(i);
    EXPECT_EQ(group->DataSetRecordViewNo(), group->GetDataItem(0)->DataSetRecordViewNo());
  }

  // The open groups take rows in the flat list at every record.
  build([&](rtl::Integer) { Tree()->RebuildFlatVisibleList(); });
  EXPECT_EQ(DescribeTree(Tree()), described);
  // The groups rebuilt over the groups left standing, the flat list made at every record.
  table.Step = [&](rtl::Integer) { Tree()->RebuildFlatVisibleList(); };
  Tree()->RebuildDataTreeEx(&table);
  EXPECT_EQ(DescribeTree(Tree()), described);

  table.Step = [](rtl::Integer View) {
    if (View == 7) throw std::runtime_error("read failed");
  };
  Tree()->Clear();
  EXPECT_THROW(Tree()->RebuildDataTreeEx(&table), std::runtime_error);
  EXPECT_EQ(DescribeGroups(Tree()->Root()), "3:1(r1 r4) 3:2(r2 r5 r6) 3:3(r0 r3)");
  Host->Table = Table.get();
}

// The flat list is the walk over the visible nodes below open ones, hidden groups and
// records left out with what they hold.
TEST_F(GroupingTest, TheFlatListIsTheWalkOverTheVisibleNodes) {
  Open();
  AddLevel(0);
  AddLevel(1);
  Rebuild();
  Group(u"x", Group(1))->SetVisible(false);
  Group(2)->SetExpanded(false);
  Tree()->GetNodeByRecordViewNo(3)->SetVisible(false);
  Tree()->RebuildFlatVisibleList();
  EXPECT_EQ(Flat(), "G() G(x) G(1) G(y) r2 G(2)");
  std::vector<TGroupDataTreeNodeVd*> walk;
  for (TBaseTreeNodeVd* n = Tree()->GetFirstVisible(); n != nullptr; n = Tree()->GetNextVisible(n, true))
    walk.push_back(static_cast<TGroupDataTreeNodeVd*>(n));
  ASSERT_EQ(static_cast<rtl::Integer>(walk.size()), Tree()->FlatVisibleCount());
  for (size_t i = 0; i < walk.size(); ++i) EXPECT_EQ(Tree()->FlatVisibleItem(static_cast<rtl::Integer>(i)), walk[i]);
  EXPECT_EQ(Tree()->VisibleRecordNode(2), Tree()->FlatVisibleItem(4));
  EXPECT_EQ(Tree()->IndexOfVisibleRecordViewNo(0), 2);
}

// The record node of a view number is found through the flat list's rows while they hold,
// and by a walk of the tree where they do not: a closed group, a node added since.
TEST_F(GroupingTest, AVisibleRecordNodeIsFoundWhetherTheFlatListHoldsItOrNot) {
  Open();
  AddLevel(0);
  Rebuild();
  EXPECT_EQ(Flat(), "G() r3 G(1) r0 r2 r4 G(2) r1");
  const auto walked = [&](rtl::Integer ViewNo) -> TGroupDataTreeNodeVd* {
    for (TGroupDataTreeNodeVd* n = Tree()->GetFirst(); n != nullptr; n = Tree()->GetNext(n))
      if (n->NodeType() == dntDataSetRecordVd && n->DataSetRecordViewNo() == ViewNo) return n;
    return nullptr;
  };
  for (rtl::Integer v = 0; v < 5; ++v) EXPECT_EQ(Tree()->VisibleRecordNode(v), walked(v)) << v;
  EXPECT_EQ(Tree()->VisibleRecordNode(5), nullptr);
  EXPECT_EQ(Tree()->VisibleRecordNode(-1), nullptr);

  // A closed group keeps its records out of the flat list, not out of reach.
  Group(1)->SetExpanded(false);
  EXPECT_EQ(Flat(), "G() r3 G(1) G(2) r1");
  EXPECT_EQ(Tree()->VisibleRecordNode(2), walked(2));

  // A node added and the list not yet rebuilt: the rows no longer hold, the walk answers.
  {
    auto update = rtl::ScopedUpdate(*Tree());
    TGroupDataTreeNodeVd* moved = walked(1);
    Tree()->DeleteRecordNode(moved);
    rtl::Variant key = rtl::VarArrayCreate({0, 1}, rtl::varVariant);
    key.SetElement(0, rtl::Variant::Null());
    key.SetElement(1, rtl::Variant(1));
    TGroupDataTreeNodeVd* node = Tree()->AddRecordNodeForKey(key, 1);
    node->SetNodeType(dntDataSetRecordVd);
    node->SetDataSetRecordViewNo(1);
    EXPECT_EQ(Tree()->VisibleRecordNode(1), node);
    EXPECT_EQ(Tree()->VisibleRecordNode(3), walked(3));
  }
  Tree()->RebuildFlatVisibleList();
  EXPECT_EQ(Flat(), "G() r1 r3 G(1)");
  EXPECT_EQ(Tree()->VisibleRecordNode(1), walked(1));
}

TEST_F(GroupingTest, ExpandedStatesSurviveARebuildAndEmptyGroupsGo) {
  Open();
  AddLevel(0);
  AddLevel(1);
  Rebuild();
  TGroupDataTreeNodeVd* one = Group(1);
  one->SetExpanded(false);
  EXPECT_EQ(Flat(), "G() G(x) r3 G(1) G(2) G(y) r1");
  Tree()->RebuildDataTreeEx(Table.get());
  EXPECT_EQ(Group(1), one);
  EXPECT_FALSE(one->Expanded());

  // Record 1 is the only one of g 2: once its key moves, the whole branch goes.
  DataSet->SetRecNo(2);
  DataSet->Edit();
  DataSet->FieldByName(u"g")->SetValue(1);
  DataSet->Post();
  Tree()->RebuildDataTreeEx(Table.get());
  EXPECT_EQ(Group(2), nullptr);
  one->SetExpanded(true);
  EXPECT_EQ(Flat(), "G() G(x) r3 G(1) G(x) r0 r4 G(y) r1 r2");
}

TEST_F(GroupingTest, FlatListLeavesOutRootHiddenAndInRowFooters) {
  Open();
  TGridDataGroupLevelVd* level = AddLevel(0);
  AddFooter({gfvCountVd});
  TGridDataGroupFooterVd* hidden = Groups->Footers()->Add();
  Rebuild();
  EXPECT_EQ(Tree()->Root()->FooterItemCount(), 2);
  EXPECT_EQ(Group(2)->FooterItemCount(), 2);
  EXPECT_EQ(Flat(), "G() r3 F G(1) r0 r2 r4 F G(2) r1 F");
  level->SetFooterInGroupRow(true);
  EXPECT_EQ(Flat(), "G() r3 G(1) r0 r2 r4 G(2) r1");
  hidden->SetVisible(true);
  EXPECT_EQ(Flat(), "G() r3 F G(1) r0 r2 r4 F G(2) r1 F");
  Group(1)->SetExpanded(false);
  EXPECT_EQ(Flat(), "G() r3 F G(1) G(2) r1 F");
  // A group row answers for the record that made it.
  EXPECT_EQ(Tree()->IndexOfVisibleRecordViewNo(0), 3);
  EXPECT_EQ(Tree()->IndexOfVisibleRecordViewNo(2), -1);
}

TEST_F(GroupingTest, ExpandingAGroupRebuildsTheFlatListOnce) {
  Open();
  AddLevel(0);
  Groups->SetDefaultStateExpanded(false);
  Rebuild();
  EXPECT_EQ(Flat(), "G() G(1) G(2)");
  const int before = Host->FlatListChanges;
  Group(1)->SetExpanded(true);
  EXPECT_EQ(Host->FlatListChanges, before + 1);
  EXPECT_EQ(Flat(), "G() G(1) r0 r2 r4 G(2)");
}

TEST_F(GroupingTest, OpeningAnOpenLevelLeavesTheFlatListBe) {
  Open();
  AddLevel(0);
  Rebuild();
  const int before = Host->FlatListChanges;
  Tree()->ExpandLevel(1);
  EXPECT_EQ(Host->FlatListChanges, before);
  Tree()->CollapseLevel(1);
  EXPECT_EQ(Host->FlatListChanges, before + 1);
  EXPECT_EQ(Flat(), "G() G(1) G(2)");
  Tree()->CollapseLevel(1);
  EXPECT_EQ(Host->FlatListChanges, before + 1);
}

// The tree's nodes come from memory the tree keeps: a node it let go of stays whole after
// the tree went, its records with it, and is freed on its own; a node made outside any tree
// is freed alike. Nodes freed and made again in the tree take back the freed memory.
TEST_F(GroupingTest, NodesOutliveTheTreeThatMadeThem) {
  Open();
  AddLevel(0);
  Rebuild();
  for (int i = 0; i < 3; ++i) Tree()->RebuildDataTreeEx(Table.get());
  EXPECT_EQ(Flat(), "G() r3 G(1) r0 r2 r4 G(2) r1");
  TGroupDataTreeNodeVd* group = Group(1);
  Tree()->ExtractNode(group, true);
  rtl::Free(Groups);
  Groups = nullptr;
  ASSERT_EQ(group->Count(), 3);
  EXPECT_EQ(group->GetDataItem(2)->DataSetRecordViewNo(), 4);
  EXPECT_EQ(group->GetDataItem(0)->FullKey().GetElement(0).AsInteger(), 1);
  rtl::Free(group);

  rtl::Owned<TGroupDataTreeNodeVd> loose{rtl::Create<TGroupDataTreeNodeVd>()};
  loose->SetDisplayValue(u"x");
  EXPECT_EQ(loose->DisplayValue(), u"x");
  EXPECT_EQ(loose->FooterValueCount(), 0);
}

// A record's node holds its key as its view number alone: the key must still be the one
// last given, of the kind given, whatever moves after.
TEST_F(GroupingTest, ARecordNodesKeyIsTheOneLastGiven) {
  rtl::Owned<TGroupDataTreeNodeVd> node{rtl::Create<TGroupDataTreeNodeVd>()};
  EXPECT_TRUE(rtl::VarIsEmpty(node->KeyValue()));
  node->SetRecordViewNo(5);
  EXPECT_EQ(node->KeyValue(), rtl::Variant(5));
  EXPECT_EQ(node->HeldKey(), nullptr) << "no copy of the view number";
  node->SetDataSetRecordViewNo(6);
  EXPECT_EQ(node->KeyValue(), rtl::Variant(5)) << "the number moved alone";
  node->SetKeyValue(rtl::Variant(6));
  EXPECT_EQ(node->KeyValue(), rtl::Variant(6));
  node->SetKeyValue(rtl::Variant(6LL));
  EXPECT_EQ(node->KeyValue().VarType(), rtl::varInt64) << "an equal number of another kind is kept as given";
  node->SetKeyValue(rtl::Variant(6));
  node->SetNodeType(dntDataGroupVd);
  node->SetDataSetRecordViewNo(9);
  EXPECT_EQ(node->KeyValue(), rtl::Variant(6)) << "a group's key is no view number";

  // A leaf holds no children, text or data until given them.
  EXPECT_EQ(node->FullItemCount(), 0);
  EXPECT_THROW(node->TBaseTreeNodeVd::Items(0), std::out_of_range);
  EXPECT_EQ(node->Text(), u"");
  EXPECT_EQ(node->Data(), nullptr);
  node->SetText(u"t");
  node->SetData(node.get());
  EXPECT_EQ(node->Text(), u"t");
  EXPECT_EQ(node->Data(), node.get());
  node->SetText(u"");
  EXPECT_EQ(node->Text(), u"");
}

TEST_F(GroupingTest, ResortKeepsFootersLast) {
  Open();
  AddLevel(0);
  AddLevel(1);
  AddFooter({gfvCountVd});
  Rebuild();
  Groups->GroupLevels()->Items(1)->SetSortOrder(soDescVd);
  TGroupDataTreeNodeVd* one = Group(1);
  ASSERT_EQ(one->FullItemCount(), 3);
  EXPECT_EQ(one->GetDataItem(0)->KeyValue(), rtl::Variant(u"y"));
  EXPECT_EQ(one->GetDataItem(1)->KeyValue(), rtl::Variant(u"x"));
  EXPECT_EQ(one->GetFooterItem(0)->NodeType(), dntDataGroupFooterVd);
  EXPECT_EQ(Flat(), "G() G(x) r3 F F G(1) G(y) r2 F G(x) r0 r4 F F G(2) G(y) r1 F F");
}

TEST_F(GroupingTest, RecordsInsertedDeletedAndChanged) {
  Open();
  AddLevel(0);
  AddFooter({gfvNonVd, gfvNonVd, gfvSumVd});
  Rebuild();
  // A record inserted at view number 1 renumbers the former 1.. to 2..
  DataSet->SetRecNo(2);
  DataSet->Insert();
  DataSet->FieldByName(u"g")->SetValue(2);
  DataSet->FieldByName(u"v")->SetValue(7.0);
  DataSet->Post();
  Tree()->RecordInserted(1);
  EXPECT_EQ(Flat(), "G() r4 F G(1) r0 r3 r5 F G(2) r1 r2 F");
  EXPECT_EQ(Group(2)->GetFooterItem(0)->GetFooterValues(2), rtl::Variant(12.0));
  EXPECT_EQ(Tree()->GetNodeByRecordViewNo(5)->FullKey()[1], rtl::Variant(5));

  // A changed key moves the record; an unchanged one asks for its row to be measured.
  DataSet->SetRecNo(1);
  DataSet->Edit();
  DataSet->FieldByName(u"g")->SetValue(2);
  DataSet->Post();
  Tree()->RecordChanged(0);
  EXPECT_EQ(Flat(), "G() r4 F G(1) r3 r5 F G(2) r0 r1 r2 F");
  Host->Log.clear();
  Tree()->RecordChanged(1);
  EXPECT_EQ(Host->Log, std::vector<std::string>{"RefreshFlatRowHeight 9"});

  // A view number without a node: footers follow, nothing else.
  DataSet->SetRecNo(3);
  DataSet->Edit();
  DataSet->FieldByName(u"v")->SetValue(1.0);
  DataSet->Post();
  TGroupDataTreeNodeVd* node = Tree()->GetNodeByRecordViewNo(2);
  Tree()->DeleteRecordNode(node);
  Tree()->RecordChanged(2);
  EXPECT_EQ(Group(2)->GetFooterItem(0)->GetFooterValues(2), rtl::Variant(8.0));  // 1 + 7

  // Deleting the only record of a group removes the group.
  DataSet->SetRecNo(5);
  DataSet->Delete();
  Tree()->RecordDeleted(4);
  EXPECT_EQ(Flat(), "G(1) r3 r4 F G(2) r0 r1 F");
}

TEST_F(GroupingTest, ARecordBeingInsertedTakesThePendingKey) {
  Open();
  AddLevel(0);
  Groups->SetDefaultStateExpanded(false);
  Rebuild();
  DataSet->SetRecNo(2);
  DataSet->Insert();
  const rtl::Integer viewNo = 1;
  Table->InsertingViewRecNo = viewNo;
  Groups->SetInsertingKeyValue(rtl::VarArrayOf({rtl::Variant(2), rtl::Variant(2147483647)}));
  Tree()->RecordInserted(viewNo);
  EXPECT_EQ(DataSet->FieldByName(u"g")->Value(), rtl::Variant(2));  // written into the level's field
  EXPECT_TRUE(rtl::VarIsEmpty(Groups->InsertingKeyValue()));
  TGroupDataTreeNodeVd* node = Tree()->GetNodeByRecordViewNo(viewNo);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Parent(), Group(2));
  EXPECT_TRUE(node->RecordNodeLastInGroup());
  EXPECT_TRUE(Group(2)->Expanded());  // the path to the new record is opened
  EXPECT_FALSE(Group(1)->Expanded());
  DataSet->Cancel();
}

TEST_F(GroupingTest, DeletingTheOnlyRecordOfANestedGroupRemovesTheBranch) {
  Open();
  AddLevel(0);
  AddLevel(1);
  Rebuild();
  Tree()->DeleteRecordNode(Tree()->GetNodeByRecordViewNo(1));
  EXPECT_EQ(Group(2), nullptr);
  Tree()->DeleteRecordNode(Tree()->GetNodeByRecordViewNo(2));
  EXPECT_EQ(Group(u"y", Group(1)), nullptr);
  EXPECT_NE(Group(u"x", Group(1)), nullptr);
}

TEST_F(GroupingTest, AnInsertingKeyPlacesTheRecordLastInItsGroup) {
  Open();
  AddLevel(0);
  Rebuild();
  rtl::Variant key = Tree()->GetNodeByRecordViewNo(0)->FullKey();
  key.SetElement(1, rtl::Variant(2147483647));
  TGroupDataTreeNodeVd* node = Tree()->AddRecordNodeForKey(key, 1);
  EXPECT_EQ(node->Parent(), Group(1));
  EXPECT_TRUE(node->RecordNodeLastInGroup());
}

TEST_F(GroupingTest, ChildSelectionState) {
  Open();
  AddLevel(0);
  AddLevel(1);
  Rebuild();
  struct Case {
    std::function<bool(rtl::Integer)> Selected;
    ui::TCheckBoxState Expected;
  };
  const Case cases[] = {
      {[](rtl::Integer) { return false; }, ui::cbUnchecked},
      {[](rtl::Integer r) { return r == 0 || r == 2 || r == 4; }, ui::cbChecked},
      {[](rtl::Integer r) { return r == 2; }, ui::cbGrayed},
  };
  for (const Case& c : cases) {
    Host->Selected = c.Selected;
    EXPECT_EQ(Group(1)->ChildSelectionState(), c.Expected);
  }
}

TEST_F(GroupingTest, WhereARecordCanBeAppended) {
  Open();
  AddLevel(0);
  AddLevel(1);
  AddFooter({gfvCountVd});
  AddFooter({gfvCountVd});
  Rebuild();
  TGroupDataTreeNodeVd* outer = Group(1);
  TGroupDataTreeNodeVd* inner = Group(u"x", outer);
  struct Case {
    TGroupDataTreeNodeVd* Node;
    bool Expected;
  };
  const Case cases[] = {
      {inner, true},  {inner->GetFooterItem(0), true}, {inner->GetFooterItem(1), false},
      {outer, false}, {outer->GetFooterItem(0), false}, {inner->GetDataItem(0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Node->CanAppendDataRec(), c.Expected);
}

TEST_F(GroupingTest, AppendIntoAGroup) {
  Open();
  AddLevel(0);
  Rebuild();
  // g 2's last record is view 1, not the view's last: insert after it.
  DataSet->First();
  Group(2)->AppendDataRec(Table.get(), DataSet.get());
  EXPECT_EQ(DataSet->State(), db::dsInsert);
  EXPECT_FALSE(Host->Updating);
  ASSERT_FALSE(Host->Log.empty());
  EXPECT_EQ(Host->Log.back().rfind("Select", 0), 0u);
  EXPECT_NE(Host->Log.back().find("updating"), std::string::npos);
  rtl::Variant key = Groups->InsertingKeyValue();
  EXPECT_EQ(key[0], rtl::Variant(2));
  EXPECT_EQ(key[1], rtl::Variant(2147483647));
  DataSet->Cancel();

  // g 1's last record is the view's last: append. A flag set already stays set.
  Host->Updating = true;
  Host->Log.clear();
  Group(1)->AppendDataRec(Table.get(), DataSet.get());
  EXPECT_EQ(DataSet->State(), db::dsInsert);
  EXPECT_TRUE(Host->Updating);
  EXPECT_TRUE(Host->Log.empty());
  DataSet->Cancel();

  // A failed move still clears the flag.
  Host->Updating = false;
  DataSet->SetReadOnly(true);
  EXPECT_THROW(Group(2)->AppendDataRec(Table.get(), DataSet.get()), rtl::Exception);
  EXPECT_FALSE(Host->Updating);
}

// ---- footers ----

TEST_F(GroupingTest, AggregatesOverAGroup) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  footer->SetVisible(true);
  const TGroupFooterValueTypeVd types[] = {gfvSumVd, gfvAvgVd, gfvCountVd, gfvMaxVd, gfvMinVd, gfvStaticTextVd,
                                           gfvCustomVd, gfvNonVd};
  for (rtl::Integer i = 3; i < 8; ++i) footer->ColumnItems()->Add()->BindColumn(Bar(2));
  for (rtl::Integer i = 0; i < 8; ++i) footer->ColumnItems()->Items(i)->BindColumn(Bar(2));
  for (rtl::Integer i = 0; i < 8; ++i) footer->ColumnItems()->Items(i)->SetValueType(types[i]);
  footer->ColumnItems()->Items(5)->SetText(u"total");
  Groups->FooterStructureChanged();
  Rebuild();

  struct Case {
    rtl::Variant Key;
    std::vector<rtl::Variant> Values;
  };
  const rtl::Variant null = rtl::Variant::Null();
  const Case cases[] = {
      {1, {3.0, 1.5, 2, 2.0, 1.0, u"total", u"Custom", u""}},
      {null, {4.0, 4.0, 1, 4.0, 4.0, u"total", u"Custom", null}},
  };
  for (const Case& c : cases) {
    TGroupDataTreeNodeVd* node = Group(c.Key)->GetFooterItem(0);
    for (rtl::Integer i = 0; i < 8; ++i) EXPECT_EQ(node->GetFooterValues(i), c.Values[static_cast<size_t>(i)]) << i;
  }

  // All Null: sum, maximum, minimum and average Null, count 0.
  DataSet->SetRecNo(2);
  DataSet->Edit();
  DataSet->FieldByName(u"v")->Clear();
  DataSet->Post();
  Tree()->RecordChanged(1);
  TGroupDataTreeNodeVd* node = Group(2)->GetFooterItem(0);
  for (rtl::Integer i : {0, 1, 3, 4}) EXPECT_TRUE(rtl::VarIsNull(node->GetFooterValues(i))) << i;
  EXPECT_EQ(node->GetFooterValues(2), rtl::Variant(0));
}

TEST_F(GroupingTest, GridWideFootersOverNoRecords) {
  Open({});
  AddLevel(0);
  AddFooter({gfvCountVd, gfvNonVd, gfvSumVd});
  Rebuild();
  TGroupDataTreeNodeVd* node = Tree()->Root()->GetFooterItem(0);
  EXPECT_EQ(node->GetFooterValues(0), rtl::Variant(0));
  EXPECT_TRUE(rtl::VarIsEmpty(node->GetFooterValues(2)));
  EXPECT_EQ(Groups->Footers()->Items(0)->ColumnItems()->Items(2)->ConvertToDisplayText(node->GetFooterValues(2)), u"");
}

TEST_F(GroupingTest, EventsThatProcessTheValue) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* footer = AddFooter({gfvSumVd, gfvNonVd, gfvSumVd});
  Host->CustomAggregate = true;
  Host->CustomFinalize = true;
  Host->CustomText = true;
  Rebuild();
  TGroupDataTreeNodeVd* node = Group(1)->GetFooterItem(0);
  EXPECT_EQ(node->GetFooterValues(0), rtl::Variant(30));  // three records counted, then times ten
  EXPECT_EQ(node->GetFooterValues(1), rtl::Variant(u""));  // no events for an item without type
  EXPECT_EQ(footer->ColumnItems()->Items(0)->ConvertToDisplayText(rtl::Variant(3)), u"<3>");
}

TEST_F(GroupingTest, DisplayTexts) {
  Open();
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  TGridDataGroupFooterColumnItemVd* item = footer->ColumnItems()->Items(2);
  Grid->Bar(2)->SetDisplayFormat(u"0.00");
  struct Case {
    TGroupFooterValueTypeVd Type;
    bool ShowName;
    const char16_t* ItemFormat;
    rtl::Variant Value;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {gfvAvgVd, false, u"", 1.5, u"1.5"},
      {gfvAvgVd, true, u"", 1.5, u"Avg = 1.5"},
      {gfvAvgVd, false, u"0.000", 1.5, u"1.500"},
      {gfvSumVd, true, u"", 3.0, u"Sum = 3.00"},
      {gfvCountVd, true, u"", 2, u"Cnt = 2"},
      {gfvMaxVd, true, u"", 2.0, u"Max = 2.00"},
      {gfvMinVd, true, u"0", 1.0, u"Min = 1"},
      {gfvStaticTextVd, true, u"", u"abc", u"abc"},
      {gfvCustomVd, true, u"", u"Custom", u"Custom"},
  };
  for (const Case& c : cases) {
    item->SetValueType(c.Type);
    item->SetShowFunctionName(c.ShowName);
    item->SetDisplayFormat(c.ItemFormat);
    EXPECT_EQ(item->ConvertToDisplayText(c.Value), c.Expected);
  }
}

TEST_F(GroupingTest, ShowFunctionNameFollowsDefaultsDownTheChain) {
  Open();
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  TGridDataGroupFooterColumnItemVd* item = footer->ColumnItems()->Items(0);
  EXPECT_FALSE(item->ShowFunctionName());
  Groups->FootersDefValues()->SetShowFunctionName(true);
  EXPECT_TRUE(footer->ShowFunctionName());
  EXPECT_TRUE(item->ShowFunctionName());
  footer->SetShowFunctionName(false);
  EXPECT_TRUE(footer->ShowFunctionNameStored());
  EXPECT_FALSE(item->ShowFunctionName());
  item->SetShowFunctionName(true);
  EXPECT_TRUE(item->ShowFunctionName());
  item->SetShowFunctionNameStored(false);
  EXPECT_FALSE(item->ShowFunctionName());
  footer->SetShowFunctionNameStored(false);
  EXPECT_TRUE(item->ShowFunctionName());
}

TEST_F(GroupingTest, ColumnItemsFollowTheGridColumns) {
  Open();
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  auto* items = footer->ColumnItems();
  ASSERT_EQ(items->Count(), 3);
  EXPECT_FALSE(footer->UpdateColumnItems(Grid->AxisBars()));

  Grid->Bar(2)->SetIndex(0);  // v g h
  vd_test::TTestAxisBarVd* added = Grid->AddBar(u"h");
  rtl::Free(Grid->Bar(2));  // v g h(new)
  EXPECT_TRUE(footer->UpdateColumnItems(Grid->AxisBars()));
  ASSERT_EQ(items->Count(), 3);
  for (rtl::Integer i = 0; i < 3; ++i) EXPECT_EQ(items->Items(i)->Column(), Grid->Bar(i)) << i;
  EXPECT_EQ(items->Items(2)->Column(), added);

  added->SetFieldName(u"v");
  EXPECT_TRUE(footer->UpdateColumnItems(Grid->AxisBars()));
  EXPECT_EQ(items->Items(2)->FieldName(), u"v");
}

TEST_F(GroupingTest, GridWideFootersFollowColumnChangesOnlyOnceLoadedAndActive) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* footer = AddFooter({gfvCountVd});
  Grid->AddBar(u"v");
  Groups->ColumnsChanged();  // columns not loaded yet
  EXPECT_EQ(footer->ColumnItems()->Count(), 3);
  Groups->ColumnsLoaded();
  Groups->ColumnsChanged();  // not active
  EXPECT_EQ(footer->ColumnItems()->Count(), 3);
  Rebuild();
  Groups->ColumnsChanged();
  ASSERT_EQ(footer->ColumnItems()->Count(), 4);
  EXPECT_EQ(footer->ColumnItems()->Items(3)->Column(), Bar(3));
  EXPECT_EQ(Group(1)->GetFooterItem(0)->FooterValueCount(), 4);
}

TEST_F(GroupingTest, APlainRebuildKeepsTheRootFootersLast) {
  Open();
  AddLevel(0);
  AddFooter({gfvCountVd});
  Rebuild();
  Tree()->RebuildDataTree(Table.get());
  TGroupDataTreeNodeVd* root = Tree()->Root();
  ASSERT_EQ(root->FooterItemCount(), 1);
  EXPECT_EQ(root->GetFooterItem(0)->NodeType(), dntDataGroupFooterVd);
  EXPECT_EQ(root->FullItemCount(), 4);
  EXPECT_EQ(root->Count(), 3);
  EXPECT_EQ(Flat(), "G() r3 F G(1) r0 r2 r4 F G(2) r1 F");
}

TEST_F(GroupingTest, AggrValueReadsTheItemsOwnValueAfterAColumnMove) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* footer = AddFooter({gfvCountVd, gfvMaxVd, gfvSumVd});
  Rebuild();
  TGroupDataTreeNodeVd* node = Group(1)->GetFooterItem(0);
  Grid->Bar(2)->SetIndex(0);
  Grid->AddBar(u"g");
  const rtl::Variant expected[] = {3, u"y", 3.0};
  for (rtl::Integer i = 0; i < 3; ++i) EXPECT_EQ(footer->ColumnItems()->Items(i)->AggrValue(node), expected[i]) << i;
}

TEST_F(GroupingTest, FootersReducedLeaveTheFirstFooterNodeAndTheData) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* first = AddFooter({gfvCountVd});
  AddFooter({gfvCountVd});
  AddFooter({gfvCountVd});
  Rebuild();
  ASSERT_EQ(Group(1)->FooterItemCount(), 3);
  rtl::Free(Groups->Footers()->Items(2));
  rtl::Free(Groups->Footers()->Items(1));
  for (TGroupDataTreeNodeVd* g : {Group(1), Group(2), Tree()->Root()}) {
    EXPECT_EQ(g->FooterItemCount(), 1);
    EXPECT_EQ(g->GetFooterItem(0)->DataGroupFooter(), first);
  }
  EXPECT_EQ(Group(1)->Count(), 3);
  EXPECT_EQ(Flat(), "G() r3 F G(1) r0 r2 r4 F G(2) r1 F");
}

TEST_F(GroupingTest, ANewFooterStaysHiddenUntilVisible) {
  Open();
  AddLevel(0);
  Rebuild();
  TGridDataGroupFooterVd* footer = Groups->Footers()->Add();
  EXPECT_FALSE(footer->Visible());
  EXPECT_EQ(Groups->Footers()->VisibleItemsCount(), 0);
  EXPECT_EQ(Flat(), "G() r3 G(1) r0 r2 r4 G(2) r1");
  footer->SetVisible(true);
  EXPECT_EQ(Groups->Footers()->VisibleItemsCount(), 1);
  EXPECT_EQ(Flat(), "G() r3 F G(1) r0 r2 r4 F G(2) r1 F");
}

TEST_F(GroupingTest, ChangeNoticesOfFooterWriters) {
  Open();
  AddLevel(0);
  TGridDataGroupFooterVd* footer = AddFooter({gfvCountVd});
  TGridDataGroupFooterColumnItemVd* item = footer->ColumnItems()->Items(0);
  Rebuild();
  enum Notice { kNone, kRepaint, kRecalc };
  struct Case {
    const char* Name;
    std::function<void()> Write;
    Notice Expected;
  };
  const Case cases[] = {
      {"item ValueType", [&] { item->SetValueType(gfvSumVd); }, kRecalc},
      {"item Text", [&] { item->SetText(u"t"); }, kRecalc},
      {"item ShowFunctionNameStored", [&] { item->SetShowFunctionNameStored(true); }, kRecalc},
      {"item Alignment", [&] { item->SetAlignment(rtl::taCenter); }, kRepaint},
      {"item Color", [&] { item->SetColor(gfx::clRed); }, kRepaint},
      {"item DisplayFormat", [&] { item->SetDisplayFormat(u"0"); }, kRepaint},
      {"item ShowFunctionName", [&] { item->SetShowFunctionName(true); }, kRepaint},
      {"item font", [&] { item->Font()->SetSize(30); }, kRepaint},
      {"footer Color", [&] { footer->SetColor(gfx::clRed); }, kRepaint},
      {"footer ParentFont", [&] { footer->SetParentFont(false); }, kRepaint},
      {"footer ShowFunctionNameStored", [&] { footer->SetShowFunctionNameStored(true); }, kRecalc},
      {"footer RunTimeCustomizable", [&] { footer->SetRunTimeCustomizable(true); }, kNone},
      {"item RunTimeCustomizable", [&] { item->SetRunTimeCustomizable(true); }, kNone},
      {"defaults ShowFunctionName", [&] { Groups->FootersDefValues()->SetShowFunctionName(true); }, kRecalc},
      {"defaults RunTimeCustomizable", [&] { Groups->FootersDefValues()->SetRunTimeCustomizable(true); }, kNone},
  };
  for (const Case& c : cases) {
    Host->Log.clear();
    const int reads = Table->Reads;
    c.Write();
    const Notice got = Table->Reads > reads ? kRecalc : !Host->Log.empty() ? kRepaint : kNone;
    EXPECT_EQ(got, c.Expected) << c.Name;
  }
}

}  // namespace
