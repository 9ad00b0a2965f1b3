// The data grid's binding to its dataset: reading another buffered row and getting the
// current one back, the in-memory table it asks its dataset for, pending edits when the
// focus leaves, columns by field name, moving the record and its ends, and making a column
// current.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using vd_test::TColumnsGridFixture;

db::TField* Field0(TColumnsGridFixture& F) { return F.Table.DataSet->FieldByName(u"f0"); }

// --- Instant reading.

TEST(DBGridInstantRead, TheGuardReadsTheRowAndGivesTheActiveRecordBackOnEveryWayOut) {
  TColumnsGridFixture f(2, true, 5);
  f.Grid->DataLink()->SetBufferCount(4);
  f.Table.DataSet->MoveBy(1);
  const rtl::Integer active = f.Grid->DataLink()->ActiveRecord();
  ASSERT_EQ(Field0(f)->AsInteger(), 1);
  EXPECT_EQ(f.Grid->InstantReadRecordCount(), 4);

  {
    auto reading = f.Grid->InstantRead(3);
    EXPECT_EQ(f.Grid->DataLink()->ActiveRecord(), 3);
    EXPECT_EQ(Field0(f)->AsInteger(), 3);
  }
  EXPECT_EQ(f.Grid->DataLink()->ActiveRecord(), active);
  EXPECT_EQ(Field0(f)->AsInteger(), 1);

  EXPECT_THROW(
      {
        auto reading = f.Grid->InstantRead(2);
        EXPECT_EQ(Field0(f)->AsInteger(), 2);
        throw std::runtime_error("painting failed");
      },
      std::runtime_error);
  EXPECT_EQ(f.Grid->DataLink()->ActiveRecord(), active);
  EXPECT_EQ(Field0(f)->AsInteger(), 1);
  EXPECT_EQ(f.Table.DataSet->RecNo(), 2);
}

TEST(DBGridInstantRead, OnlyTheLinksActiveRecordIsTheCurrentDataRow) {
  TColumnsGridFixture f(1, true, 3);
  f.Grid->DataLink()->SetBufferCount(5);
  f.Table.DataSet->MoveBy(2);
  const rtl::Integer active = f.Grid->DataLink()->ActiveRecord();
  // Three records fill three of the five buffered rows.
  EXPECT_EQ(f.Grid->InstantReadRecordCount(), 3);
  for (rtl::Integer row = 0; row < 5; ++row) {
    EXPECT_EQ(f.Grid->IsCurrentDataRow(row), row == active) << row;
  }
}

// --- The in-memory table.

using TTableDataSet = vd_test::TMemTableDataSet;

TEST(DBGridMemTable, TheMemoryDatasetHasNoTable) {
  TColumnsGridFixture f(1, true);
  f.Grid->UpdateIntMemTable();
  EXPECT_FALSE(f.Grid->HasIntMemTable());
  EXPECT_EQ(f.Grid->IntMemTable(), nullptr);
  EXPECT_FALSE(f.Grid->IsExtendedScrolling());
}

TEST(DBGridMemTable, ADatasetThatAnswersWithATableIsReadThroughIt) {
  win::headless::THeadless headless;
  rtl::Owned<TTableDataSet> data{rtl::Create<TTableDataSet>(nullptr)};
  data->FieldDefs()->Add(u"f0", db::ftInteger);
  data->AddRecordData({rtl::Variant(1)});
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  source->SetDataSet(data.get());
  data->Open();
  rtl::Owned<TCustomDBGridVd> grid{rtl::Create<TCustomDBGridVd>(nullptr)};
  grid->SetDataSource(source.get());
  IMemTableVd* table = static_cast<IMemTableVd*>(data.get());

  // Taken up as the link became active.
  EXPECT_EQ(grid->IntMemTable(), table);
  EXPECT_TRUE(grid->HasIntMemTable());
  EXPECT_TRUE(grid->IsExtendedScrolling());
  TDBGridVdCenter* centre = rtl::Create<TDBGridVdCenter>();
  grid->SetCenter(centre);
  centre->SetUseExtendedScrollingForMemTable(false);
  EXPECT_FALSE(grid->IsExtendedScrolling());
  grid->SetCenter(nullptr);
  rtl::Free(centre);

  // Not allowed to use it, the grid lets it go at once, and takes it again when allowed.
  grid->SetTryUseMemTableInt(false);
  EXPECT_EQ(grid->IntMemTable(), nullptr);
  grid->SetTryUseMemTableInt(true);
  EXPECT_EQ(grid->IntMemTable(), table);

  // An inactive link holds none, and an active one takes it again.
  data->Close();
  EXPECT_EQ(grid->IntMemTable(), nullptr);
  data->Open();
  EXPECT_EQ(grid->IntMemTable(), table);
  grid->SetDataSource(nullptr);
  EXPECT_EQ(grid->IntMemTable(), nullptr);
}

// The grid does not count its hold on the table; it hears the table's events from taking it
// up to letting it go, also when the grid goes first.
TEST(DBGridMemTable, TheGridHearsTheTableWhileItHoldsIt) {
  win::headless::THeadless headless;
  rtl::Owned<TTableDataSet> data{rtl::Create<TTableDataSet>(nullptr)};
  data->FieldDefs()->Add(u"f0", db::ftInteger);
  data->AddRecordData({rtl::Variant(1)});
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  source->SetDataSet(data.get());
  data->Open();
  rtl::Owned<TCustomDBGridVd> grid{rtl::Create<TCustomDBGridVd>(nullptr)};
  grid->SetDataSource(source.get());
  ASSERT_TRUE(grid->HasIntMemTable());
  EXPECT_EQ(data->Receiver, static_cast<IMTEventReceiverVd*>(grid.get()));
  grid->SetTryUseMemTableInt(false);
  EXPECT_EQ(data->Receiver, nullptr);
  grid->SetTryUseMemTableInt(true);
  EXPECT_EQ(data->Receiver, static_cast<IMTEventReceiverVd*>(grid.get()));
  grid.reset();
  EXPECT_EQ(data->Receiver, nullptr);
  EXPECT_EQ(std::count(data->Log.begin(), data->Log.end(), "register"), 2);
  EXPECT_EQ(std::count(data->Log.begin(), data->Log.end(), "unregister"), 2);
}

// A table made after the grid on the same owner goes first when the owner goes, while the
// grid is already marked as going: its removal still makes the grid let it go, before the
// table is freed and not at the grid's own end.
TEST(DBGridMemTable, ATableGoingBeforeTheGridWithTheirOwnerIsLetGoFirst) {
  struct TWatchedTable : TTableDataSet {
    using TTableDataSet::TTableDataSet;
    void Destroy() override {
      if (HeldAtEnd != nullptr) *HeldAtEnd = Receiver != nullptr;
      TTableDataSet::Destroy();
    }
    bool* HeldAtEnd = nullptr;
  };
  win::headless::THeadless headless;
  bool heldAtEnd = true;
  {
    rtl::Owned<rtl::TComponent> owner{rtl::Create<rtl::TComponent>(nullptr)};
    auto* source = rtl::Create<db::TDataSource>(owner.get());
    auto* grid = rtl::Create<TCustomDBGridVd>(owner.get());
    grid->SetDataSource(source);
    auto* data = rtl::Create<TWatchedTable>(owner.get());
    data->HeldAtEnd = &heldAtEnd;
    data->FieldDefs()->Add(u"f0", db::ftInteger);
    data->AddRecordData({rtl::Variant(1)});
    source->SetDataSet(data);
    data->Open();
    ASSERT_TRUE(grid->HasIntMemTable());
  }
  EXPECT_FALSE(heldAtEnd) << "the grid still held the table as it was freed";
}

// --- Instant reading through the table's view.

class DBGridViewReading : public vd_test::TMemTableGridTest<> {
 protected:
  db::TField* N() const { return Data->FieldByName(u"n"); }
};

TEST_F(DBGridViewReading, ARowIsAViewRecordAndTheCurrentOneComesBackAlsoOnThrow) {
  ASSERT_TRUE(Grid->ViewScrolling());
  Data->SetRecNo(3);
  EXPECT_EQ(Grid->InstantReadRecordCount(), 20);
  {
    auto reading = Grid->InstantRead(15);
    EXPECT_EQ(N()->AsInteger(), 15);
    {
      auto inner = Grid->InstantRead(7);
      EXPECT_EQ(N()->AsInteger(), 7);
    }
    EXPECT_EQ(N()->AsInteger(), 15);
  }
  EXPECT_EQ(N()->AsInteger(), 2);
  EXPECT_THROW(
      {
        auto reading = Grid->InstantRead(11);
        throw std::runtime_error("paint failed");
      },
      std::runtime_error);
  EXPECT_EQ(N()->AsInteger(), 2);

  // A row of the view is current only where the dataset stands; a collapsed tree leaves the
  // view, and view numbers skip the hidden records.
  EXPECT_TRUE(Grid->IsCurrentDataRow(2));
  EXPECT_FALSE(Grid->IsCurrentDataRow(3));
  std::vector<int> levels(20, 1);
  levels[1] = levels[2] = 2;
  Table()->SetTree(levels);
  Table()->Expanded[0] = false;
  Table()->RebuildView();
  EXPECT_EQ(Grid->InstantReadRecordCount(), 18);
  auto reading = Grid->InstantRead(1);
  EXPECT_EQ(N()->AsInteger(), 3);
}

TEST_F(DBGridViewReading, GroupedRowsReadTheirNodesRecordAndFootersReadNothing) {
  Group(1);
  vd::TGridGroupDataTreeVd* tree = Tree();
  tree->ExpandLevel(1);
  ASSERT_GT(tree->FlatVisibleCount(), 0);
  EXPECT_EQ(Grid->InstantReadRecordCount(), tree->FlatVisibleCount());
  // Row 0 is the first group, row 1 its first record.
  ASSERT_EQ(tree->FlatVisibleItem(0)->NodeType(), vd::dntDataGroupVd);
  ASSERT_EQ(tree->FlatVisibleItem(2)->NodeType(), vd::dntDataSetRecordVd);
  Data->SetRecNo(5);
  const int readsBefore = Table()->Reads;
  {
    auto group = Grid->InstantRead(0);
    EXPECT_EQ(Grid->InstantReadCurDataNode(), tree->FlatVisibleItem(0));
    {
      auto record = Grid->InstantRead(2);
      EXPECT_EQ(Grid->InstantReadCurDataNode(), tree->FlatVisibleItem(2));
      EXPECT_EQ(N()->AsInteger(), tree->FlatVisibleItem(2)->DataSetRecordViewNo());
    }
    EXPECT_EQ(Grid->InstantReadCurDataNode(), tree->FlatVisibleItem(0));
  }
  EXPECT_EQ(Grid->InstantReadCurDataNode(), nullptr);
  EXPECT_EQ(Table()->Reads - readsBefore, 2);
  EXPECT_EQ(N()->AsInteger(), 4);
  // A row past the flat list reads no node and leaves the table alone.
  {
    auto nothing = Grid->InstantRead(tree->FlatVisibleCount() + 3);
    EXPECT_EQ(Grid->InstantReadCurDataNode(), nullptr);
  }
  EXPECT_EQ(Table()->Reads - readsBefore, 2);
  EXPECT_EQ(N()->AsInteger(), 4);
  // Only the record row of the current record, on the grid's current row, is current.
  Data->SetRecNo(tree->FlatVisibleItem(2)->DataSetRecordViewNo() + 1);
  EXPECT_EQ(Grid->IsCurrentDataRow(2), Grid->Row() - Grid->TopDataOffset() == 2);
  EXPECT_FALSE(Grid->IsCurrentDataRow(0));
  EXPECT_FALSE(Grid->IsCurrentDataRow(3));
}

// --- Leaving the grid.

class TExitGridVd : public TCustomDBGridVd {
 public:
  explicit TExitGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::DoExit;
  // The editor's text written back; a value the field refuses raises.
  void UpdateData() override {
    ++Writes;
    if (Refuse) throw db::EDatabaseError(u"'x' is not a valid integer value");
    DataLink()->DataSet()->FieldByName(u"f0")->SetAsInteger(42);
  }
  int Writes = 0;
  bool Refuse = false;
};

class DBGridExit : public TStdTest {
 protected:
  DBGridExit() {
    Table.DataSet->Open();
    Grid = Make<TExitGridVd>(10, 10, 300, 150);
    Grid->SetDataSource(Table.Source.get());
    Other = AddBox(Form, 320);
    Grid->HandleNeeded();
    H.Pump();
  }
  ~DBGridExit() override { Grid->SetDataSource(nullptr); }
  db::TDataSet* Data() const { return Table.DataSet.get(); }

  vd_test::TColumnsTable Table{1, 3};
  TExitGridVd* Grid = nullptr;
  TBox* Other = nullptr;
};

TEST_F(DBGridExit, AnUntouchedInsertIsCancelledOnlyWithCancelOnExit) {
  Data()->Insert();
  Grid->DoExit();
  EXPECT_EQ(Data()->State(), db::dsBrowse);
  EXPECT_EQ(Data()->RecordCount(), 3);
  EXPECT_EQ(Grid->Writes, 0);

  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgCancelOnExit});
  Data()->Insert();
  Grid->DoExit();
  EXPECT_EQ(Data()->State(), db::dsInsert);
}

TEST_F(DBGridExit, ATypedValueIsWrittenToTheNewRecord) {
  Data()->Insert();
  Grid->DataLink()->Modified();
  Grid->DoExit();
  EXPECT_EQ(Grid->Writes, 1);
  EXPECT_EQ(Data()->State(), db::dsInsert);
  EXPECT_EQ(Data()->FieldByName(u"f0")->AsInteger(), 42);
  Data()->Post();
  EXPECT_EQ(Data()->RecordCount(), 4);
}

TEST_F(DBGridExit, AValueThatCannotBeWrittenKeepsTheFocusAndTheErrorIsShown) {
  std::vector<rtl::String> shown;
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { shown.push_back(E.Message()); });
  Grid->SetFocus();
  Data()->Edit();
  Grid->DataLink()->Modified();
  Grid->Refuse = true;
  Other->SetFocus();
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(shown, (std::vector<rtl::String>{u"'x' is not a valid integer value"}));
  EXPECT_EQ(Data()->State(), db::dsEdit);
  // Called on its own, the error goes on to the caller.
  EXPECT_THROW(Grid->DoExit(), db::EDatabaseError);
  EXPECT_TRUE(Grid->Focused());
}

// --- Columns by field name.

TEST(DBGridFieldColumns, NamesMatchWhateverTheirCaseAndAMissingOneRaises) {
  TColumnsGridFixture f(3);
  EXPECT_EQ(f.Grid->FindFieldColumn(u"F1"), f.Column(1));
  EXPECT_EQ(f.Grid->GetFieldColumns(u"F2"), f.Column(2));
  EXPECT_EQ(f.Grid->FindFieldColumn(u"f9"), nullptr);
  try {
    (void)f.Grid->GetFieldColumns(u"f9");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGridOperationVd& e) {
    EXPECT_EQ(e.Message(), u"Field name 'f9' not found");
  }
}

// --- Sorting.

TEST(DBGridSorting, SortingIsTheGridsCentresToApply) {
  TColumnsGridFixture f(1, true);
  TDBGridVdCenter* centre = rtl::Create<TDBGridVdCenter>();
  f.Grid->SetCenter(centre);
  std::vector<rtl::TObject*> sorted;
  centre->SetOnApplySorting([&](rtl::TObject* Sender) { sorted.push_back(Sender); });
  f.Grid->DefaultApplySorting();
  EXPECT_EQ(sorted, (std::vector<rtl::TObject*>{f.Grid}));
  f.Grid->SetCenter(nullptr);
  rtl::Free(centre);
}

// --- Moving the record.

TEST(DBGridNavigation, MoveByAnswersTheDistanceMovedAndTheEndsComeFromTheLink) {
  TColumnsGridFixture f(1, true, 5);
  EXPECT_EQ(f.Grid->MoveBy(2), 2);
  EXPECT_EQ(f.Table.DataSet->RecNo(), 3);
  EXPECT_FALSE(f.Grid->Eof());
  EXPECT_FALSE(f.Grid->Bof());
  // Past the last record it moves as far as there are records.
  EXPECT_EQ(f.Grid->MoveBy(10), 2);
  EXPECT_TRUE(f.Grid->Eof());
  EXPECT_EQ(f.Grid->MoveBy(-10), -4);
  EXPECT_TRUE(f.Grid->Bof());
  EXPECT_FALSE(f.Grid->Eof());

  // A closed dataset has no records: the link stands at both ends.
  f.Table.DataSet->Close();
  EXPECT_TRUE(f.Grid->Eof());
  EXPECT_TRUE(f.Grid->Bof());
}

TEST(DBGridNavigation, CancelEditingCancelsTheDatasetsEdit) {
  TColumnsGridFixture f(1, true, 2);
  f.Table.DataSet->Insert();
  f.Grid->CancelEditing();
  EXPECT_EQ(f.Table.DataSet->State(), db::dsBrowse);
  EXPECT_EQ(f.Table.DataSet->RecordCount(), 2);
}

// --- Making a column current.

class DBGridSelectDataColumn : public ::testing::Test {
 protected:
  DBGridSelectDataColumn() {
    F.Grid->SetOnColExit([this](rtl::TObject*) {
      Events.push_back("exit " + std::to_string(F.Grid->SelectedIndex()));
      if (ExitTo >= 0) F.Grid->SelectDataColumn(ExitTo, 0, false);
    });
    F.Grid->SetOnColEnter(
        [this](rtl::TObject*) { Events.push_back("enter " + std::to_string(F.Grid->SelectedIndex())); });
  }
  TColumnsGridFixture F{5};
  std::vector<std::string> Events;
  rtl::Integer ExitTo = -1;
};

TEST_F(DBGridSelectDataColumn, TheColumnIsClampedBeforeTheContraColumns) {
  F.Grid->SetContraColCount(2);
  F.Grid->SelectDataColumn(9, 0, false);
  EXPECT_EQ(F.Grid->SelectedIndex(), 2);
  F.Grid->SelectDataColumn(-3, 0, false);
  EXPECT_EQ(F.Grid->SelectedIndex(), 0);
  EXPECT_EQ(Events, (std::vector<std::string>{"exit 0", "enter 2", "exit 2", "enter 0"}));
}

TEST_F(DBGridSelectDataColumn, HiddenColumnsAreSkippedInTheDirectionOrTheStepEnds) {
  struct Case {
    const char* Name;
    std::vector<int> Hidden;
    int From, DataCol, Direction, Expected;
  };
  const std::vector<Case> cases = {
      {"forward past two", {1, 2}, 0, 1, 1, 3},
      {"backward past two", {2, 3}, 4, 3, -1, 1},
      {"none forward", {3, 4}, 1, 3, 1, 1},
      {"none backward", {0, 1}, 3, 1, -1, 3},
      {"no direction takes a hidden one", {2}, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) F.Column(i)->SetVisible(true);
    F.Grid->SelectDataColumn(c.From, 0, false);
    for (int i : c.Hidden) F.Column(i)->SetVisible(false);
    Events.clear();
    F.Grid->SelectDataColumn(c.DataCol, c.Direction, false);
    EXPECT_EQ(F.Grid->SelectedIndex(), c.Expected) << c.Name;
    // A step that ends finds no column to leave.
    EXPECT_EQ(Events.empty(), c.Expected == c.From) << c.Name;
  }
}

TEST_F(DBGridSelectDataColumn, AnExitHandlerThatMovesElsewhereEndsTheStep) {
  ExitTo = 3;
  F.Grid->SelectDataColumn(1, 0, false);
  EXPECT_EQ(F.Grid->SelectedIndex(), 3);
  // The handler's own move leaves no column a second time and enters only its column.
  EXPECT_EQ(Events, (std::vector<std::string>{"exit 0", "enter 3"}));
  EXPECT_EQ(F.Grid->Columns()->UpDownBaseColumn(), F.Column(3));

  // A handler that stays lets the step go on.
  ExitTo = -1;
  Events.clear();
  F.Grid->SelectDataColumn(1, 0, false);
  EXPECT_EQ(Events, (std::vector<std::string>{"exit 3", "enter 1"}));
}

TEST_F(DBGridSelectDataColumn, TheEditorHidesUnlessItIsAlwaysShown) {
  F.Grid->ShowEditor();
  ASSERT_TRUE(F.Grid->EditorMode());
  F.Grid->SelectDataColumn(1, 0, false);
  EXPECT_FALSE(F.Grid->EditorMode());

  F.Grid->SetOptions(F.Grid->Options() + TDBGridOptions{dgAlwaysShowEditor});
  F.Grid->HideEditor();
  F.Grid->SelectDataColumn(2, 0, false);
  EXPECT_TRUE(F.Grid->EditorMode());
  // A check-box column has no editor to show.
  F.Grid->HideEditor();
  F.Column(3)->SetCheckboxes(true);
  F.Grid->SelectDataColumn(3, 0, false);
  EXPECT_FALSE(F.Grid->EditorMode());
}

TEST_F(DBGridSelectDataColumn, TheUpDownBaseColumnFollowsTheSelectedColumn) {
  F.Grid->SelectDataColumn(2, 0, false);
  EXPECT_EQ(F.Grid->Columns()->UpDownBaseColumn(), F.Column(2));
  // Also when the column stays: the base column of a row panel's up-down keys comes back.
  F.Grid->Columns()->SetUpDownBaseColumn(F.Column(4));
  Events.clear();
  F.Grid->SelectDataColumn(2, 0, false);
  EXPECT_EQ(F.Grid->Columns()->UpDownBaseColumn(), F.Column(2));
  EXPECT_TRUE(Events.empty());
}

}  // namespace
