#include "grids/dbgrid/data/selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using vd::gstAll;
using vd::gstColumns;
using vd::gstNon;
using vd::gstRecordBookmarks;
using vd::gstRectangle;
using vd_test::TColumnsGridFixture;
using vd_test::TColumnsTable;

std::string Message(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const vd::EInvalidGridOperationVd& E) {
    return rtl::StringToUtf8(E.Message());
  }
  return "no error";
}

// Indexes of the selected columns, in list order.
std::vector<int> Listed(const vd::TColumnsVdList* List) {
  std::vector<int> indexes;
  for (rtl::Integer i = 0; i < List->Count(); ++i) indexes.push_back(List->Column(i)->Index());
  return indexes;
}

// A bound grid over Records records whose selection changes are counted.
class DBGridSelection : public ::testing::Test {
 protected:
  explicit DBGridSelection(int Columns = 3, int Records = 6) : f(Columns, true, Records) {
    f.Grid->SelectedRows()->SetLinkActive(true);
    f.Grid->DataLink()->SetBufferCount(Records);
    f.Grid->SetRowCount(Records + 1);
    f.Grid->SetOnSelectionChanged(rtl::TNotifyEvent([this](rtl::TObject*) { ++Changes; }));
  }
  vd::TDBGridVdSelection* Selection() const { return f.Grid->SelectionVd(); }
  vd::TColumnVd* Col(int Index) const { return f.Grid->Columns()->Columns(Index); }
  db::TDataSet* Data() const { return f.Table.DataSet.get(); }
  // The bookmark of the record at 0-based position Index; the dataset is left on the first.
  db::TBookmark Bm(int Index) {
    Data()->First();
    Data()->MoveBy(Index);
    db::TBookmark bookmark = Data()->Bookmark();
    Data()->First();
    return bookmark;
  }
  TColumnsGridFixture f;
  int Changes = 0;
};

TEST(DBGridSelectionFresh, AFreshGridSelectsRecordsAndNoCell) {
  // Binding a data source clears the selection; a grid just made holds no cell yet.
  TColumnsGridFixture f(3, false, 4);
  vd::TDBGridVdSelection* selection = f.Grid->SelectionVd();
  EXPECT_EQ(selection->SelectionType(), gstRecordBookmarks);
  db::TDataSet* data = f.Table.DataSet.get();
  data->Open();
  for (data->First(); !data->Eof(); data->Next()) {
    for (int col = -1; col < 3; ++col) {
      EXPECT_FALSE(selection->DataCellSelected(col, data->Bookmark())) << col;
    }
  }
  EXPECT_EQ(selection->Rect()->Anchor().Col, -1);
  EXPECT_TRUE(selection->Rect()->ShiftCell().Row.empty());
}

TEST_F(DBGridSelection, ARectangleOfOneCellIsNoSelection) {
  vd::TDBGridVdSelectionRect* rect = Selection()->Rect();
  struct Step {
    int Col;
    int Row;
    bool AddSel;
    vd::TDBGridVdSelectionType Kind;
  };
  const Step steps[] = {
      {0, 1, false, gstNon},       // the anchor alone
      {1, 1, true, gstRectangle},  // a second cell in its row
      {0, 1, true, gstNon},        // back on the anchor
      {2, 3, true, gstRectangle},  // the shift cell moves, the anchor stays
      {1, 4, false, gstNon},       // a new anchor alone
      {1, 5, true, gstRectangle},  // a second cell in its column
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Col * 10 + s.Row);
    rect->Select(s.Col, Bm(s.Row), s.AddSel);
    EXPECT_EQ(Selection()->SelectionType(), s.Kind);
  }
  // With no anchor, AddSel starts a new rectangle at the cell.
  rect->Clear();
  rect->Select(2, Bm(2), true);
  EXPECT_EQ(rect->Anchor().Col, 2);
  EXPECT_EQ(rect->Anchor().Row, Bm(2));
  EXPECT_EQ(rect->ShiftCell().Col, 2);

  rect->Select(0, Bm(1), false);
  rect->Select(1, Bm(3), true);
  EXPECT_TRUE(Selection()->DataCellSelected(0, Bm(2)));
  EXPECT_TRUE(Selection()->DataCellSelected(1, Bm(1)));
  EXPECT_FALSE(Selection()->DataCellSelected(2, Bm(2)));
  EXPECT_FALSE(Selection()->DataCellSelected(0, Bm(4)));
  EXPECT_FALSE(Selection()->DataCellSelected(-1, Bm(2)));
}

// --- Column selection: Select (S), Ctrl-click (C) and Shift-extension (H) over six columns.

class DBGridColumnSelection : public ::testing::Test {
 protected:
  DBGridColumnSelection() { Reset(); }
  // A new grid of six columns; the one before goes first.
  void Reset() {
    f.reset();
    f = std::make_unique<TColumnsGridFixture>(6);
  }
  vd::TCustomDBGridVd* Grid() const { return f->Grid; }
  vd::TDBGridVdSelectionCols* Cols() const { return Grid()->SelectionVd()->Columns(); }
  vd::TColumnVd* Col(int Index) const { return Grid()->Columns()->Columns(Index); }
  void Run(const std::string& Ops) {
    for (std::size_t i = 0; i + 1 < Ops.size(); i += 3) {
      vd::TColumnVd* column = Col(Ops[i + 1] - '0');
      switch (Ops[i]) {
        case 'S':
          Cols()->Select(column, false);
          break;
        case 'C':
          Cols()->InvertSelect(column);
          break;
        case 'H':
          Cols()->SelectShift(column);
          break;
      }
    }
  }
  std::unique_ptr<TColumnsGridFixture> f;
};

TEST_F(DBGridColumnSelection, ShiftExtensionTable) {
  struct Case {
    const char* Ops;
    int Hidden;  // -1: every column shows
    std::vector<int> Selected;
  };
  const Case cases[] = {
      {"S1 H3", -1, {1, 2, 3}},
      {"S1 H3 H2", -1, {1, 2}},              // back toward the anchor undoes the extension
      {"S2 H4 H0", -1, {0, 1, 2}},           // across the anchor to the left
      {"S3 H1 H5", -1, {3, 4, 5}},           // across the anchor to the right
      {"S2 H2", -1, {2}},                    // onto the anchor
      {"H3", -1, {3}},                       // no anchor: the column alone
      {"S0 C5 C2 H4", -1, {0, 2, 3, 4, 5}},  // Ctrl-selected columns stay
      {"S0 C5 C2 H4 H3", -1, {0, 2, 3, 5}},  // and stay when the extension shrinks
      {"S0 H3 C3 H1", -1, {0}},              // a Ctrl-deselected anchor deselects what it passes
      {"S0 H3 C3 H1 H2", -1, {0, 1}},        // and going back gives the columns back
      {"S0 H4", 2, {0, 1, 3, 4}},            // never a hidden column
      {"S4 H0", 2, {0, 1, 3, 4}},
      {"S0 H3 C3 H1 H2", 1, {0}},  // nor by undoing a deselection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ops);
    Reset();
    if (c.Hidden >= 0) Col(c.Hidden)->SetVisible(false);
    Run(c.Ops);
    EXPECT_EQ(Listed(Cols()), c.Selected);
    EXPECT_EQ(Grid()->SelectionVd()->SelectionType(), gstColumns);
  }
}

TEST_F(DBGridColumnSelection, CtrlClickingTheLastColumnAwayLeavesNoSelection) {
  Run("S2 C2");
  EXPECT_EQ(Cols()->Count(), 0);
  EXPECT_EQ(Grid()->SelectionVd()->SelectionType(), gstNon);
  // Another kind is cleared before columns are selected.
  Grid()->SelectionVd()->SelectAll();
  Run("C4");
  EXPECT_EQ(Grid()->SelectionVd()->SelectionType(), gstColumns);
  EXPECT_EQ(Listed(Cols()), std::vector<int>{4});
}

TEST_F(DBGridColumnSelection, RefreshDropsGoneColumnsAndSortsByIndex) {
  Run("S1 C3 C4");
  Col(4)->SetIndex(0);  // the order becomes 4 0 1 2 3 5
  ASSERT_EQ(Listed(Cols()), (std::vector<int>{2, 4, 0}));
  Cols()->Refresh();
  EXPECT_EQ(Listed(Cols()), (std::vector<int>{0, 2, 4}));
}

TEST_F(DBGridColumnSelection, SelectionToGridRectSpansTheColumnsOverEveryRow) {
  Run("S3 C1");
  const vd::TGridRect rect = Grid()->SelectionVd()->SelectionToGridRect();
  EXPECT_EQ(rect, (vd::TGridRect{2, 0, 4, Grid()->FullRowCount() - 1}));
  Cols()->Clear();
  // An empty list answers the grid column of data column -1.
  const vd::TGridRect empty = Cols()->SelectionToGridRect();
  EXPECT_EQ(empty.Left, Grid()->DataColToGridCol(-1));
  EXPECT_EQ(empty.Right, Grid()->DataColToGridCol(-1));
}

// A column that leaves the grid leaves the column selection at once, in the grid's selection
// and in the copy the search filter keeps: the list, the anchor, the shift column and the
// extension's own list. A later extension or Clear would otherwise read a freed column.
TEST_F(DBGridColumnSelection, ARemovedColumnLeavesBothSelectionsAtOnce) {
  Run("S1 H3");
  vd::TDBGridVdSelection* copy = Grid()->SearchFilterSelection();
  copy->AssignAsBaseRef(Grid()->SelectionVd());
  ASSERT_EQ(copy->SelectionType(), gstColumns);
  ASSERT_EQ(Listed(copy->Columns()), (std::vector<int>{1, 2, 3}));

  vd::TColumnVd* shift = Col(3);
  ASSERT_EQ(Cols()->ShiftCol(), shift);
  rtl::Free(shift);
  EXPECT_EQ(Listed(Cols()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Listed(copy->Columns()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Cols()->ShiftCol(), nullptr);
  EXPECT_EQ(Listed(Cols()->ShiftSelectedCols()), (std::vector<int>{1, 2}));

  Grid()->Columns()->Delete(1);
  EXPECT_EQ(Cols()->Anchor(), nullptr);
  EXPECT_EQ(Listed(Cols()), (std::vector<int>{1}));  // the former column 2
  EXPECT_EQ(Listed(Cols()->ShiftSelectedCols()), (std::vector<int>{1}));
  EXPECT_EQ(Listed(copy->Columns()), (std::vector<int>{1}));

  // With neither anchor nor shift column, an extension starts afresh.
  Cols()->SelectShift(Col(3));
  EXPECT_EQ(Listed(Cols()), (std::vector<int>{1, 3}));
  EXPECT_EQ(Cols()->Anchor(), Col(3));

  // The last selected columns going leave no selection behind.
  Grid()->Columns()->Delete(3);
  Grid()->Columns()->Delete(1);
  EXPECT_EQ(Cols()->Count(), 0);
  EXPECT_EQ(Grid()->SelectionVd()->SelectionType(), gstNon);
  EXPECT_EQ(copy->Columns()->Count(), 0);
  EXPECT_EQ(copy->SelectionType(), gstNon);
  Grid()->SelectionVd()->Clear();
}

TEST_F(DBGridColumnSelection, AShiftExtensionAfterTheShiftColumnWentWalksFromTheAnchor) {
  Run("S1 H4");
  rtl::Free(Col(4));
  Cols()->SelectShift(Col(2));
  EXPECT_EQ(Listed(Cols()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Cols()->ShiftCol(), Col(2));
}

// --- Notifications.

TEST_F(DBGridSelection, AnUpdateBracketNotifiesOnceOrNotAtAll) {
  vd::TDBGridVdSelectionCols* cols = Selection()->Columns();
  cols->Select(Col(0), false);
  Changes = 0;
  Selection()->BeginUpdate();
  Selection()->BeginUpdate();
  cols->InvertSelect(Col(1));
  cols->InvertSelect(Col(2));
  cols->InvertSelect(Col(1));
  Selection()->EndUpdate();
  EXPECT_EQ(Changes, 0);
  Selection()->EndUpdate();
  EXPECT_EQ(Changes, 1);

  Changes = 0;
  Selection()->BeginUpdate();
  Selection()->EndUpdate();
  EXPECT_EQ(Changes, 0);

  // A new kind is announced at once.
  Selection()->Clear();
  Changes = 0;
  Selection()->BeginUpdate();
  Selection()->SelectAll();
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Selection()->SelectionType(), gstAll);
  Selection()->EndUpdate();
  EXPECT_EQ(Changes, 1);
}

TEST_F(DBGridSelection, ClearShowsAnAlwaysShownEditorAlsoWhenClearingRaises) {
  vd::TDBGridOptions options = f.Grid->Options();
  options.Include(vd::dgAlwaysShowEditor);
  f.Grid->SetOptions(options);
  Selection()->SelectAll();
  f.Grid->HideEditor();
  ASSERT_FALSE(f.Grid->EditorMode());
  f.Grid->SetOnSelectionChanged(rtl::TNotifyEvent([](rtl::TObject*) { throw rtl::Exception(u"handler"); }));
  EXPECT_THROW(Selection()->Clear(), rtl::Exception);
  EXPECT_EQ(Selection()->SelectionType(), gstNon);
  EXPECT_TRUE(f.Grid->EditorMode());
}

TEST_F(DBGridSelection, AssignCopiesTheKindAndItsCells) {
  rtl::Owned<vd::TDBGridVdSelection> copy{rtl::Create<vd::TDBGridVdSelection>(nullptr)};
  Selection()->Columns()->Select(Col(2), false);
  Selection()->Columns()->InvertSelect(Col(0));
  copy->Assign(Selection());
  EXPECT_EQ(copy->SelectionType(), gstColumns);
  EXPECT_EQ(Listed(copy->Columns()), (std::vector<int>{0, 2}));

  // A rectangle's corners are copied, but not as references.
  Selection()->Rect()->Select(0, Bm(1), false);
  Selection()->Rect()->Select(1, Bm(2), true);
  rtl::Owned<vd::TDBGridVdSelection> rect{rtl::Create<vd::TDBGridVdSelection>(f.Grid)};
  rect->Assign(Selection());
  EXPECT_EQ(rect->SelectionType(), gstRectangle);
  EXPECT_EQ(rect->Rect()->Anchor().Col, 0);
  EXPECT_EQ(rect->Rect()->ShiftCell().Row, Bm(2));
  rtl::Owned<vd::TDBGridVdSelection> ref{rtl::Create<vd::TDBGridVdSelection>(f.Grid)};
  ref->AssignAsBaseRef(Selection());
  EXPECT_EQ(ref->SelectionType(), gstRectangle);
  EXPECT_EQ(ref->Rect()->Anchor().Col, -1);
}

// --- An inactive link.

TEST_F(DBGridSelection, TheRectangleGettersNeedAnActiveLink) {
  Selection()->Rect()->Select(0, Bm(1), false);
  Selection()->Rect()->Select(1, Bm(2), true);
  ASSERT_EQ(Selection()->SelectionType(), gstRectangle);
  Data()->Close();
  vd::TDBGridVdSelectionRect* rect = Selection()->Rect();
  EXPECT_EQ(Message([&] { (void)rect->DataCellSelected(0, {}); }),
            "Error in function TDBGridVdSelectionRect.CellSelected");
  EXPECT_EQ(Message([&] { (void)rect->BottomRow(); }), "Error in TDBGridVdSelectionRect.GetBottomRow");
  EXPECT_NE(Message([&] { (void)rect->TopRow(); }), "no error");
  EXPECT_NE(Message([&] { (void)rect->LeftCol(); }), "no error");
  EXPECT_NE(Message([&] { (void)rect->RightCol(); }), "no error");
  // The grid cleared its selection as the link went, so the selection itself answers
  // without the dataset.
  EXPECT_EQ(Selection()->SelectionType(), vd::gstNon);
  EXPECT_FALSE(Selection()->DataCellSelected(0, {}));
  // Without a data source too.
  f.Grid->SetDataSource(nullptr);
  EXPECT_EQ(Message([&] { (void)rect->BottomRow(); }), "Error in TDBGridVdSelectionRect.GetBottomRow");
}

TEST(DBGridSelectionUnbound, ColumnsAndAllAnswerWithoutADataset) {
  TColumnsGridFixture f(3);
  vd::TDBGridVdSelection* selection = f.Grid->SelectionVd();
  selection->Columns()->Select(f.Grid->Columns()->Columns(1), false);
  EXPECT_FALSE(selection->DataCellSelected(0, {}));
  EXPECT_TRUE(selection->DataCellSelected(1, {}));
  EXPECT_FALSE(selection->DataCellSelected(-1, {}));
  EXPECT_FALSE(selection->DataCellSelected(3, {}));
  selection->SelectAll();
  EXPECT_TRUE(selection->DataCellSelected(0, {1, 2}));
  EXPECT_TRUE(selection->DataCellSelected(-1, {}));
}

// --- Grid rectangles: one title row above the data, the indicator before it.

TEST_F(DBGridSelection, SelectionToGridRectPerKind) {
  struct Case {
    const char* Name;
    std::function<void()> Make;
    vd::TGridRect Expected;
  };
  const rtl::Integer lastCol = f.Grid->ColCount() - 1;
  const rtl::Integer lastRow = f.Grid->RowCount() - 1;
  const Case cases[] = {
      {"rows",
       [&] {
         for (int i : {2, 4}) {
           Data()->First();
           Data()->MoveBy(i);
           f.Grid->SelectedRows()->SetCurrentRowSelected(true);
         }
         Data()->First();
       },
       {0, 3, lastCol, 5}},
      {"rectangle, bottom-up",
       [&] {
         Selection()->Rect()->Select(2, Bm(3), false);
         Selection()->Rect()->Select(0, Bm(1), true);
       },
       {1, 2, 3, 4}},
      {"columns",
       [&] {
         Selection()->Columns()->Select(Col(2), false);
         Selection()->Columns()->InvertSelect(Col(0));
       },
       {1, 0, 3, f.Grid->FullRowCount() - 1}},
      {"all", [&] { Selection()->SelectAll(); }, {0, 0, lastCol, lastRow}},
      {"none", [&] { Selection()->Clear(); }, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Selection()->Clear();
    c.Make();
    EXPECT_EQ(Selection()->SelectionToGridRect(), c.Expected);
    EXPECT_EQ(f.Grid->DataLink()->ActiveRecord(), 0);
  }
}

TEST_F(DBGridSelection, ARectangleOffScreenHasItsColumnsOnly) {
  f.Grid->DataLink()->SetBufferCount(2);
  Selection()->Rect()->Select(0, Bm(3), false);
  Selection()->Rect()->Select(1, Bm(5), true);
  EXPECT_EQ(Selection()->SelectionToGridRect(), (vd::TGridRect{1, -1, 2, -1}));
}

TEST_F(DBGridSelection, TheDataLinkComingOrGoingEmptiesTheSelection) {
  Selection()->Rect()->Select(0, Bm(3), false);
  Selection()->Rect()->Select(1, Bm(5), true);
  Selection()->SetLinkActive(false);
  EXPECT_EQ(Selection()->SelectionType(), gstNon);
  EXPECT_EQ(Selection()->Rect()->Anchor().Col, -1);
}

// --- The strips a changed rectangle repaints.

TEST(DBGridSelectionStrips, ChangedStripsTable) {
  struct Case {
    const char* Name;
    gfx::TRect R1, R2;
    std::vector<gfx::TRect> Strips;  // the non-empty ones, left, top, right, bottom
  };
  const Case cases[] = {
      {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
      {"nested",
       {0, 0, 100, 100},
       {20, 20, 50, 50},
       {{0, 0, 20, 50}, {20, 0, 100, 20}, {50, 20, 100, 100}, {0, 50, 50, 100}}},
      {"overlapping",
       {0, 0, 50, 50},
       {30, 30, 80, 80},
       {{0, 0, 30, 50}, {30, 0, 50, 30}, {50, 30, 80, 80}, {30, 50, 50, 80}}},
      {"grown to the right", {0, 0, 50, 20}, {0, 0, 80, 20}, {{50, 0, 80, 20}}},
      {"shrunk from below", {0, 0, 50, 60}, {0, 0, 50, 20}, {{0, 20, 50, 60}}},
      {"unchanged", {0, 0, 50, 20}, {0, 0, 50, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<gfx::TRect> strips;
    for (const gfx::TRect& r : vd::TDBGridVdSelectionRect::ChangedStrips(c.R1, c.R2)) {
      if (!gfx::IsRectEmpty(r)) strips.push_back(r);
    }
    EXPECT_EQ(strips, c.Strips);
  }
}

class DBGridSelectionOnScreen : public TStdTest {
 protected:
  DBGridSelectionOnScreen() {
    table.DataSet->Open();
    grid = Make<vd::TCustomDBGridVd>(0, 0, 300, 150);
    for (int i = 0; i < 3; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    grid->SetDataSource(table.Source.get());
    grid->SetColCount(grid->IndicatorOffset() + 3);
    grid->SetRowCount(6);
    grid->SetFixedColCount(1);
    grid->SetFixedRowCount(1);
    grid->DataLink()->SetBufferCount(5);
    grid->HandleNeeded();
  }
  db::TBookmark Bm(int Index) {
    table.DataSet->First();
    table.DataSet->MoveBy(Index);
    db::TBookmark bookmark = table.DataSet->Bookmark();
    table.DataSet->First();
    return bookmark;
  }
  std::vector<win::TInvalidateRecord> GridInvalidations() {
    std::vector<win::TInvalidateRecord> own;
    for (const auto& i : H.Invalidations()) {
      if (i.Wnd == grid->Handle()) own.push_back(i);
    }
    return own;
  }
  TColumnsTable table{3, 5};
  vd::TCustomDBGridVd* grid = nullptr;
};

TEST_F(DBGridSelectionOnScreen, ASelectRepaintsOnlyTheChangedStripsWithoutErasing) {
  int changes = 0;
  grid->SetOnSelectionChanged(rtl::TNotifyEvent([&changes](rtl::TObject*) { ++changes; }));
  // The table closes after the test, and the grid clears its selection then.
  auto unhook = rtl::ScopeExit([this] { grid->SetOnSelectionChanged({}); });
  vd::TDBGridVdSelectionRect* rect = grid->SelectionVd()->Rect();
  rect->Select(0, Bm(0), false);
  rect->Select(1, Bm(1), true);
  // Moving the dataset to reach a record repaints rows of its own: the bookmark is taken first.
  const db::TBookmark third = Bm(3);
  H.ClearInvalidations();
  changes = 0;
  // From data cells (0..1, 0..1) to (0..2, 0..3): grid columns 1..3, rows 1..4.
  rect->Select(2, third, true);
  const gfx::TRect before = grid->GetCellsRect(1, 1, 2, 2);
  const gfx::TRect after = grid->GetCellsRect(1, 1, 3, 4);
  std::vector<gfx::TRect> expected;
  for (const gfx::TRect& r : vd::TDBGridVdSelectionRect::ChangedStrips(before, after)) {
    if (!gfx::IsRectEmpty(r)) expected.push_back(r);
  }
  ASSERT_EQ(expected.size(), 2u);
  std::vector<gfx::TRect> logged;
  for (const win::TInvalidateRecord& i : GridInvalidations()) {
    EXPECT_FALSE(i.Erase);
    logged.push_back(i.Rect);
  }
  EXPECT_EQ(logged, expected);
  EXPECT_EQ(changes, 1);

  // The same cell again changes nothing and announces nothing.
  H.ClearInvalidations();
  rect->Select(2, third, true);
  EXPECT_TRUE(GridInvalidations().empty());
  EXPECT_EQ(changes, 1);
}

TEST_F(DBGridSelectionOnScreen, ARowOfCellsFromOneCellRepaintsTheWholeRow) {
  vd::TDBGridVdSelectionRect* rect = grid->SelectionVd()->Rect();
  const db::TBookmark second = Bm(2);
  rect->Select(1, second, false);
  H.ClearInvalidations();
  rect->Select(2, second, true);
  // The old rectangle is widened to every column of its row, so the new one lies inside it.
  const gfx::TRect row = grid->GetCellsRect(1, 3, 3, 3);
  const gfx::TRect cells = grid->GetCellsRect(2, 3, 3, 3);
  std::vector<gfx::TRect> expected;
  for (const gfx::TRect& r : vd::TDBGridVdSelectionRect::ChangedStrips(row, cells)) {
    if (!gfx::IsRectEmpty(r)) expected.push_back(r);
  }
  std::vector<gfx::TRect> logged;
  for (const win::TInvalidateRecord& i : GridInvalidations()) logged.push_back(i.Rect);
  EXPECT_EQ(logged, expected);
  EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
