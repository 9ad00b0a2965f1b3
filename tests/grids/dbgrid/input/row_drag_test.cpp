// Records dragged by their indicator, driven by injected mouse input over the in-memory
// table double and over the same records without it: where the move line stands, the drop
// levels of a tree view, scrolling at the edges, who moves the records, the tree element's
// presses and the current row centred in the view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/data/bookmark_list.h"
#include "components/tools/windows/grid_drag_form.h"
#include "grids/axis/dataset_features.h"
#include "grids/axis/grid_centre.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/db/memory_dataset.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using win::headless::ksCtrl;

template <class TGrid>
class TRowDragTest : public TMemTableGridTest<TGrid> {
 protected:
  using Base = TMemTableGridTest<TGrid>;
  using Base::Grid;
  TRowDragTest() : Base(40) {
    Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghRecordMoving});
    Grid->SetOnMouseDown([this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++MouseDowns; });
    Grid->SetOnCellClick([this](TColumnVd*) { ++CellClicks; });
    Grid->SetOnDblClick([this](rtl::TObject*) { ++DblClicks; });
  }
  gfx::TPoint Screen(gfx::TPoint P) const { return Grid->ClientToScreen(P); }
  [[nodiscard]] int Top() const { return static_cast<int>(Grid->TopDataOffset()); }
  // A point of a grid cell: its middle, moved by DX and DY.
  gfx::TPoint Mid(int Col, int Row, int DX = 0, int DY = 0) const {
    const gfx::TRect r = Grid->CellRect(Col, Row);
    return {(r.Left + r.Right) / 2 + DX, (r.Top + r.Bottom) / 2 + DY};
  }
  // X pixels into the first data column's cell of Row.
  gfx::TPoint InFirst(int Row, int X) const {
    const gfx::TRect r = Grid->CellRect(1, Row);
    return {r.Left + X, (r.Top + r.Bottom) / 2};
  }
  [[nodiscard]] int N() const { return static_cast<int>(this->Data->FieldByName(u"n")->AsInteger()); }
  // The move line's window, and the client point its arrows meet at.
  static TGridMoveLineVd* Line() { return GetGridMoveLine(); }
  gfx::TPoint LineAt() const {
    const gfx::TPoint screen{Line()->Left() + 3, Line()->Top() + 4};
    return Grid->ScreenToClient(screen);
  }
  // Without the table the grid reads the same records as a plain dataset.
  void DropTable() {
    Grid->SetTryUseMemTableInt(false);
    ASSERT_FALSE(Grid->HasIntMemTable());
    ASSERT_EQ(Grid->RowCount(), Top() + Grid->DataLink()->RecordCount());
  }
  // The moves the table was asked for, check or not.
  std::vector<std::string> Moves(bool Checks) const {
    std::vector<std::string> moves;
    for (const std::string& line : this->Table()->Log)
      if (line.rfind("move", 0) == 0 && (Checks || line.find("check") == std::string::npos)) moves.push_back(line);
    return moves;
  }

  int MouseDowns = 0;
  int CellClicks = 0;
  int DblClicks = 0;
};

using RowDrag = TRowDragTest<TCustomDBGridVd>;

// --- Who moves the records.

TEST_F(RowDrag, WithNobodyToMoveTheLineStaysAtTheStartRowAndTheDropMovesNothing) {
  DropTable();
  H.MouseDown(Screen(Mid(0, 3)));
  ASSERT_EQ(Grid->PressState().State, dgsRowMoving);
  EXPECT_EQ(MouseDowns, 0);
  EXPECT_EQ(N(), 0) << "the press does not move the record";
  ASSERT_TRUE(Line()->Visible());
  EXPECT_FALSE(Line()->IsVert());
  EXPECT_EQ(LineAt(), (gfx::TPoint{0, Grid->CellRect(0, 3).Top}));
  for (int row : {6, 9, 1}) {
    H.MoveTo(Screen(Mid(1, row)));
    EXPECT_EQ(Grid->RowDrag().Dest, 3) << row;
    EXPECT_EQ(LineAt().Y, Grid->CellRect(0, 3).Top) << row;
  }
  H.MouseUp(Screen(Mid(1, 1)));
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  EXPECT_FALSE(Line()->Visible());
  EXPECT_EQ(N(), 0);
}

TEST_F(RowDrag, TheHandlerGetsTheDropRowsRecordNumberAndADropOnTheOwnPlaceDoesNothing) {
  DropTable();
  // The buffer shows the last records, so that rows and record numbers differ.
  Data->Last();
  struct TCall {
    rtl::Integer ToRecNo;
    rtl::Integer Level;
    bool CheckOnly;
    db::TBookmark First;
    rtl::Integer Count;
  };
  std::vector<TCall> calls;
  Grid->SetOnMoveRecords([&](rtl::TObject* Sender, TBMListVd* List, rtl::Integer ToRecNo, rtl::Integer Level,
                             bool CheckOnly) {
    EXPECT_EQ(Sender, Grid);
    calls.push_back({ToRecNo, Level, CheckOnly, List->Count() > 0 ? List->GetItem(0) : db::TBookmark{}, List->Count()});
    return true;
  });
  const rtl::Integer dropRecNo = Grid->DataRowToRecNo(7 - Top());
  ASSERT_NE(dropRecNo, 7 - Top() + 1);
  db::TBookmark dragged;
  {
    auto reading = Grid->InstantRead(3 - Top());
    dragged = Data->Bookmark();
  }
  const int current = N();

  H.MouseDown(Screen(Mid(0, 3)));
  H.MoveTo(Screen(Mid(1, 7)));
  EXPECT_EQ(Grid->RowDrag().Dest, 7);
  EXPECT_EQ(LineAt().Y, Grid->CellRect(0, 7).Bottom) << "below a row after the source";
  H.MoveTo(Screen(Mid(1, 2)));
  EXPECT_EQ(LineAt().Y, Grid->CellRect(0, 2).Top) << "above a row before it";
  H.MoveTo(Screen(Mid(1, 7)));
  H.MouseUp(Screen(Mid(1, 7)));
  ASSERT_FALSE(calls.empty());
  const TCall& drop = calls.back();
  EXPECT_FALSE(drop.CheckOnly);
  EXPECT_EQ(drop.ToRecNo, dropRecNo);
  EXPECT_EQ(drop.Level, -1);
  EXPECT_EQ(drop.Count, 1);
  EXPECT_EQ(drop.First, dragged);
  for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_TRUE(calls[i].CheckOnly);
  EXPECT_EQ(N(), current);

  // Back to its own row before the release: no drop.
  calls.clear();
  H.Advance(1000);
  H.MouseDown(Screen(Mid(0, 3)));
  H.MoveTo(Screen(Mid(1, 7)));
  H.MoveTo(Screen(Mid(1, 3)));
  H.MouseUp(Screen(Mid(1, 3)));
  for (const TCall& call : calls) EXPECT_TRUE(call.CheckOnly);
  EXPECT_FALSE(Line()->Visible());
}

TEST_F(RowDrag, OverAPlainDatasetTheRowsScrollOneRecordPerStepPastTheDataRows) {
  DropTable();
  Grid->SetOnMoveRecords([](rtl::TObject*, TBMListVd*, rtl::Integer, rtl::Integer, bool) { return true; });
  const int last = Top() + static_cast<int>(Grid->DataLink()->RecordCount()) - 1;
  const auto firstShown = [&] {
    auto reading = Grid->InstantRead(0);
    return N();
  };
  ASSERT_EQ(firstShown(), 0);
  H.MouseDown(Screen(Mid(0, 3)));
  // Below the rows' area: one record further per move and per tick.
  const gfx::TPoint below{Mid(1, 3).X, static_cast<int>(Grid->VertAxis()->RolInClientBoundary()) + 2};
  ASSERT_LT(below.Y, Grid->ClientHeight());
  H.MoveTo(Screen(below));
  EXPECT_EQ(firstShown(), 1);
  EXPECT_EQ(Grid->RowDrag().Dest, last);
  H.Advance(60);
  EXPECT_EQ(firstShown(), 2);
  EXPECT_EQ(Grid->RowDrag().Dest, last);
  // Over the titles, back one record per step.
  H.MoveTo(Screen(Mid(1, 0)));
  EXPECT_EQ(firstShown(), 1);
  EXPECT_EQ(Grid->RowDrag().Dest, Top());
  H.MouseUp(Screen(Mid(1, 0)));
}

// A features object that loses the dataset's place as it moves, as a re-sorted dataset does.
class TMovingFeatures : public TDatasetFeaturesVd {
 public:
  TMovingFeatures(std::vector<std::string>* Log, db::TDataSet* Data)
      : TDatasetFeaturesVd(db::TMemoryDataSet::StaticClass()), FLog(Log), FData(Data) {}
  bool MoveRecords(TCustomDBGridVd*, TBMListVd* List, rtl::Integer ToRecNo, rtl::Integer, bool CheckOnly,
                   bool& Moved) override {
    FLog->push_back("move " + std::to_string(List->Count()) + " to " + std::to_string(ToRecNo) +
                    (CheckOnly ? " check" : ""));
    if (!CheckOnly) FData->First();
    Moved = true;
    return true;
  }

 private:
  std::vector<std::string>* FLog;
  db::TDataSet* FData;
};

TEST_F(RowDrag, AFeaturesObjectMovesTheRecordsAndTheViewKeepsItsPlace) {
  DropTable();
  std::vector<std::string> log;
  auto* features = new TMovingFeatures(&log, Data.get());
  RegisterDataSetFeatures(features);
  rtl::ScopeExit unregister([features] { UnregisterDataSetFeatures(features); });
  Data->SetRecNo(25);
  const int current = N();
  const rtl::Integer active = Grid->DataLink()->ActiveRecord();
  const rtl::Integer dropRecNo = Grid->DataRowToRecNo(8 - Top());

  H.MouseDown(Screen(Mid(0, 4)));
  H.MoveTo(Screen(Mid(1, 8)));
  H.MouseUp(Screen(Mid(1, 8)));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "move 1 to " + std::to_string(dropRecNo));
  EXPECT_EQ(N(), current);
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), active);
}

TEST_F(RowDrag, UnderMultiSelectAnUnselectedRowsIndicatorSelectsAndASelectedOneDragsTheSelection) {
  DropTable();
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  ASSERT_TRUE(Grid->IsSelectionAllowed(gstRecordBookmarks));
  std::vector<rtl::Integer> counts;
  Grid->SetOnMoveRecords([&](rtl::TObject*, TBMListVd* List, rtl::Integer, rtl::Integer, bool CheckOnly) {
    if (!CheckOnly) counts.push_back(List->Count());
    return true;
  });

  H.MouseDown(Screen(Mid(0, 4)));
  EXPECT_EQ(Grid->PressState().State, dgsRowSelecting);
  EXPECT_FALSE(Line()->Visible());
  H.MouseUp(Screen(Mid(0, 4)));
  H.Click(Screen(Mid(0, 6)), win::mkLeft, ksCtrl);
  ASSERT_EQ(Grid->SelectedRows()->Count(), 2);
  H.Advance(1000);
  // The row-selection cursor shows only where a press would select.
  const auto selecting = static_cast<ui::TCursor>(AxisGridRightCursorVd());
  EXPECT_EQ(Grid->GetMouseCursorAt(Mid(0, 5)), selecting);
  EXPECT_NE(Grid->GetMouseCursorAt(Mid(0, 6)), selecting);

  // Ctrl on a selected row toggles it rather than dragging.
  H.MouseDown(Screen(Mid(0, 6)), win::mkLeft, ksCtrl);
  EXPECT_NE(Grid->PressState().State, dgsRowMoving);
  H.MouseUp(Screen(Mid(0, 6)), win::mkLeft, ksCtrl);
  H.Advance(1000);
  H.Click(Screen(Mid(0, 6)), win::mkLeft, ksCtrl);
  ASSERT_EQ(Grid->SelectedRows()->Count(), 2);
  H.Advance(1000);

  H.MouseDown(Screen(Mid(0, 6)));
  EXPECT_EQ(Grid->PressState().State, dgsRowMoving);
  H.MoveTo(Screen(Mid(1, 9)));
  H.MouseUp(Screen(Mid(1, 9)));
  EXPECT_EQ(counts, std::vector<rtl::Integer>{2});
  EXPECT_EQ(Grid->SelectedRows()->Count(), 2);
}

TEST_F(RowDrag, EscapeHidesTheLineAndDropsNothing) {
  H.MouseDown(Screen(Mid(0, 3)));
  H.MoveTo(Screen(Mid(1, 6)));
  ASSERT_TRUE(Line()->Visible());
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Line()->Visible());
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  H.MouseUp(Screen(Mid(1, 6)));
  EXPECT_EQ(Moves(false), std::vector<std::string>{});
  EXPECT_EQ(Moves(true), std::vector<std::string>{"move to 6 level -1 check"});
}

// --- The table's tree view.

// Records 0 to 7 at the levels below, the rest roots.
std::vector<int> TreeLevels() {
  std::vector<int> levels{1, 2, 3, 2, 1, 2, 2, 1};
  levels.resize(40, 1);
  return levels;
}

TEST_F(RowDrag, TheDropLevelFollowsTheRowsAroundTheTargetAndTheMouse) {
  Table()->SetTree(TreeLevels());
  // Record 4 (level 1) is dragged.
  const int sour = 4 + Top();
  H.MouseDown(Screen(Mid(0, sour)));
  ASSERT_EQ(Grid->PressState().State, dgsRowMoving);
  EXPECT_EQ(Grid->RowDrag().SourLevel, 1);
  const int l = Grid->CellRect(1, 0).Left;
  EXPECT_EQ(Grid->RowDrag().LeftBounds, l + 18);
  struct Case {
    const char* Name;
    int Record;
    int X;  // from L
    int Level;
  };
  const Case cases[] = {
      // Before a row: its own level; right of it up to one below the row above.
      {"before a level-2 row under a level-3 one", 3, 10, 2},
      {"the mouse right of the row's indent", 3, 60, 3},
      {"as a child of the row above", 3, 80, 4},
      {"no deeper than a child of the row above", 3, 200, 4},
      {"before the first row", 0, 100, 1},
      // The source row: its own level until the mouse passes the next row's indent.
      {"the own row", 4, 20, 1},
      {"the own row, right of the next row's indent", 4, 40, 2},
      {"the own row, as a child of the row above", 4, 100, 3},
      // After a row: the level of the row that follows, or a child of the row itself.
      {"after a level-2 row followed by a root", 6, 10, 1},
      {"after it, the mouse at its level", 6, 40, 2},
      {"after it, as its child", 6, 200, 3},
      {"after the last row, which no row follows", 39, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    rtl::Integer level = -2;
    const rtl::Integer left = Grid->DropTreeLevelPos(c.Record + Top(), gfx::TPoint{l + c.X, 0}, level);
    EXPECT_EQ(level, c.Level);
    EXPECT_EQ(left, l + 18 * c.Level);
  }
  H.MouseUp(Screen(Mid(0, sour)));
}

TEST_F(RowDrag, InATreeTheLineStartsAtTheDropLevelAndTheTableMovesTheRecord) {
  Table()->SetTree(TreeLevels());
  const int l = Grid->CellRect(1, 0).Left;
  // Record 3 (level 2) is dragged.
  const int sour = 3 + Top();
  H.MouseDown(Screen(Mid(0, sour)));
  // On its own row a smaller level puts the line under the row, the same level over it.
  H.MoveTo(Screen(gfx::TPoint{l + 20, Mid(1, sour).Y}));
  EXPECT_EQ(Grid->RowDrag().DestLevel, 1);
  EXPECT_EQ(LineAt(), (gfx::TPoint{l + 18, Grid->CellRect(0, sour).Bottom}));
  H.MoveTo(Screen(gfx::TPoint{l + 40, Mid(1, sour).Y}));
  EXPECT_EQ(Grid->RowDrag().DestLevel, 2);
  EXPECT_EQ(LineAt(), (gfx::TPoint{l + 36, Grid->CellRect(0, sour).Top}));
  // After record 6 as its child.
  H.MoveTo(Screen(gfx::TPoint{l + 60, Mid(1, 6 + Top()).Y}));
  EXPECT_EQ(LineAt(), (gfx::TPoint{l + 54, Grid->CellRect(0, 6 + Top()).Bottom}));
  H.MouseUp(Screen(gfx::TPoint{l + 60, Mid(1, 6 + Top()).Y}));
  EXPECT_EQ(Moves(false), std::vector<std::string>{"move to 7 level 3"});

  // A table that refuses a place keeps the line where it was.
  Table()->Log.clear();
  H.Advance(1000);
  H.MouseDown(Screen(Mid(0, sour)));
  Table()->MoveAnswer = false;
  H.MoveTo(Screen(Mid(1, 9 + Top())));
  EXPECT_EQ(Grid->RowDrag().Dest, sour);
  H.MouseUp(Screen(Mid(1, 9 + Top())));
  EXPECT_EQ(Moves(false), std::vector<std::string>{});
}

TEST_F(RowDrag, ATreeElementPressOpensAndClosesItsNodeAndIsNoCellClick) {
  Table()->SetTree(TreeLevels());
  const int row = 1 + Top();  // record 1, level 2, with a child
  // The expand button is the tree area's last 18 pixels: 18 to 35 at level 2.
  H.Click(Screen(InFirst(row, 20)));
  EXPECT_FALSE(Table()->Expanded[1]);
  EXPECT_EQ(Table()->GetViewRecordCount(), 39);
  EXPECT_EQ(N(), 1) << "the record pressed becomes current";
  H.Click(Screen(InFirst(row, 35)));
  EXPECT_TRUE(Table()->Expanded[1]);
  EXPECT_EQ(Table()->GetViewRecordCount(), 40);
  // Left of the button the press is taken but changes nothing.
  H.Click(Screen(InFirst(row + 1, 10)));
  EXPECT_EQ(Table()->Log.back(), "toggle 1");
  EXPECT_EQ(MouseDowns, 0);
  EXPECT_EQ(CellClicks, 0);
  // Right of the tree area the cell takes the press.
  H.Click(Screen(InFirst(row + 1, 60)));
  EXPECT_EQ(N(), 2);
  EXPECT_EQ(MouseDowns, 1);
  EXPECT_EQ(CellClicks, 1);

  // A double click on the button opens and closes it again, and is no cell double click.
  H.DoubleClick(Grid->Handle(), InFirst(row, 20));
  EXPECT_EQ(DblClicks, 0);
  EXPECT_TRUE(Table()->Expanded[1]);
  H.Advance(1000);
  H.DoubleClick(Grid->Handle(), InFirst(row + 3, 60));
  EXPECT_EQ(DblClicks, 1);
}

TEST_F(RowDrag, NoTreeElementWithoutTheTreeViewOrWhileGroupingWorks) {
  H.Click(Screen(InFirst(2 + Top(), 5)));
  EXPECT_EQ(MouseDowns, 1);
  Table()->SetTree(TreeLevels());
  Group();
  ASSERT_TRUE(Grid->DataGrouping()->IsGroupingWorks());
  EXPECT_FALSE(Grid->CellTreeElementMouseDown(InFirst(2 + Top(), 5).X, InFirst(2 + Top(), 5).Y, true));
}

// --- Scrolling at the edges and centring.

TEST_F(RowDrag, TheViewScrollsOneRowPerMoveOrTickAtTheEdges) {
  ASSERT_GT(Grid->RowCount() - Top(), Grid->VisibleRowCount());
  H.MouseDown(Screen(Mid(0, 5)));
  ASSERT_EQ(Grid->PressState().State, dgsRowMoving);
  // On the last fully visible row.
  const gfx::TPoint last = Mid(1, static_cast<int>(Grid->LastFullVisibleRow()));
  H.MoveTo(Screen(last));
  EXPECT_EQ(Grid->TopRow(), 2);
  EXPECT_EQ(Grid->RowDrag().Dest, Grid->LastFullVisibleRow());
  H.MoveTo(Screen(gfx::TPoint{last.X + 1, last.Y}));
  EXPECT_EQ(Grid->TopRow(), 3);
  H.Advance(60);
  EXPECT_EQ(Grid->TopRow(), 4);
  EXPECT_EQ(LineAt().Y, Grid->CellRect(0, Grid->RowDrag().Dest).Bottom);
  for (int tick = 0; tick < 60 && Grid->RowDrag().Dest < Grid->RowCount() - 1; ++tick) {
    const rtl::Integer top = Grid->TopRow();
    H.Advance(60);
    // The last step may only bring the last row's bottom into view.
    ASSERT_TRUE(Grid->TopRow() == top + 1 || Grid->RowDrag().Dest == Grid->RowCount() - 1) << top;
  }
  EXPECT_EQ(Grid->RowDrag().Dest, Grid->RowCount() - 1);
  EXPECT_EQ(Grid->LastFullVisibleRow(), Grid->RowCount() - 1);
  const rtl::Integer maxTop = Grid->TopRow();
  H.Advance(60);
  EXPECT_EQ(Grid->TopRow(), maxTop);

  // Above the data rows, one row up per tick until the first row is the drop place.
  H.MoveTo(Screen(Mid(1, 0)));
  EXPECT_EQ(Grid->TopRow(), maxTop - 1);
  EXPECT_EQ(Grid->RowDrag().Dest, maxTop - 1);
  H.Advance(60);
  EXPECT_EQ(Grid->TopRow(), maxTop - 2);
  for (int tick = 0; tick < 60 && Grid->RowDrag().Dest != Top(); ++tick) H.Advance(60);
  EXPECT_EQ(Grid->TopRow(), Grid->FixedRowCount());
  EXPECT_EQ(Grid->RowDrag().Dest, Top());
  H.MouseUp(Screen(Mid(1, 0)));
  EXPECT_EQ(Moves(false), std::vector<std::string>{"move to 1 level -1"});
  EXPECT_FALSE(Line()->Visible());
}

TEST_F(RowDrag, TheCurrentRowIsCentredOnlyWhenTheViewScrolls) {
  Data->SetRecNo(31);
  ASSERT_EQ(Grid->Row(), 30 + Top());
  Grid->CenterCurRowInView();
  EXPECT_EQ(Grid->TopRow(), Grid->Row() - Grid->VisibleRowCount() / 2);
  Grid->SetTopRow(Grid->FixedRowCount());
  TDBGridVdCenter* centre = Grid->CenterOrDefault();
  centre->SetTryUseViewScroll(false);
  rtl::ScopeExit back([centre] { centre->SetTryUseViewScroll(true); });
  Grid->CenterCurRowInView();
  EXPECT_EQ(Grid->TopRow(), Grid->FixedRowCount());
}

}  // namespace
}  // namespace vd_test
