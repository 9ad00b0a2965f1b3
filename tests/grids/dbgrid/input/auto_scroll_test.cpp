// The scrolling that follows a selecting drag past the data area: the rows moved and the
// timer's next interval by the distance, the columns a tracked drag and a rectangle take, and
// column selecting past the right and the left edge.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/win/input.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// A grid that records what the grid timer is told.
class TAutoScrollGridVd : public TCustomDBGridVd {
  RTL_CLASS(TAutoScrollGridVd, TCustomDBGridVd)
 public:
  explicit TAutoScrollGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void SetGridTimer(bool Enabled, rtl::Integer Interval) override {
    Timer.emplace_back(Enabled, Interval);
    TCustomDBGridVd::SetGridTimer(Enabled, Interval);
  }
  using TCustomDBGridVd::SetRecordedMouse;
  std::vector<std::pair<bool, rtl::Integer>> Timer;
};

constexpr int kColumns = 8;
constexpr int kRecords = 50;

// Eight columns over fifty records on a shown form, more of both than the grid shows, with
// the twentieth record current.
class AutoScrollTest : public TStdTest {
 protected:
  AutoScrollTest() {
    Grid = Make<TAutoScrollGridVd>(0, 0, 300, 200);
    for (int i = 0; i < kColumns; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    Grid->SetColCount(Grid->IndicatorOffset() + kColumns);
    Grid->SetFixedColCount(1);
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->HandleNeeded();
    Grid->RecalcRowLayout();
    Table.DataSet->MoveBy(19);
    H.Pump();
  }
  ~AutoScrollTest() override { Grid->StopTimer(); }
  [[nodiscard]] int Current() const { return static_cast<int>(Table.DataSet->FieldByName(u"f0")->AsInteger()); }
  // One step with the timer stopped before, and the interval it left running (-1: stopped,
  // -2: untouched).
  rtl::Integer Step() {
    Grid->StopTimer();
    Grid->Timer.clear();
    Grid->SelectionAutoScroll();
    if (Grid->Timer.empty()) return -2;
    return Grid->Timer.back().first ? Grid->Timer.back().second : -1;
  }
  void Track(TDBGridVdState State, int X, int Y, bool Data = false) {
    Grid->PressState().State = State;
    Grid->PressState().DataTracking = Data;
    Grid->SetRecordedMouse(gfx::TPoint{X, Y}, ui::TShiftState{ui::ssLeft});
  }
  // The data area on screen: the columns overflow the client, so it ends where the client
  // does, not where the last column would.
  [[nodiscard]] gfx::TRect Shown() const {
    const gfx::TRect rows = Grid->DataRect();
    return gfx::TRect{Grid->HorzAxis()->FixedBoundary(), rows.Top, Grid->HorzAxis()->ContraStart(), rows.Bottom};
  }
  void CursorAt(int X, int Y) {
    const gfx::TPoint screen = Grid->ClientToScreen(gfx::TPoint{X, Y});
    win::SetCursorPos(screen.X, screen.Y);
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TColumnsTable Table{kColumns, kRecords};
  TAutoScrollGridVd* Grid = nullptr;
};

TEST_F(AutoScrollTest, TheFartherPastTheDataTheMoreRowsAStepMovesAndTheSoonerTheNext) {
  struct TCase {
    const char* Name;
    int Below;  // pixels past the bottom edge; negative: past the top edge
    int Rows;
    rtl::Integer Interval;
  };
  const TCase cases[] = {
      {"25 below", 25, 4, 0}, {"10 below", 10, 1, 50}, {"6 below", 6, 1, 110},    {"5 below", 5, 0, 125},
      {"1 below", 1, 0, 185}, {"60 below", 60, 8, 0},  {"12 above", -12, -2, 20}, {"3 above", -3, 0, 155},
  };
  const gfx::TRect data = Shown();
  const int x = (data.Left + data.Right) / 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Table.DataSet->First();
    Table.DataSet->MoveBy(19);
    Track(dgsRowSelecting, x, c.Below > 0 ? data.Bottom - 1 + c.Below : data.Top + c.Below);
    EXPECT_EQ(Step(), c.Interval);
    EXPECT_EQ(Current(), 19 + c.Rows);
  }
}

TEST_F(AutoScrollTest, BackInsideTheDataTheTimerStopsAndNothingMoves) {
  const gfx::TRect data = Shown();
  Track(dgsRowSelecting, data.Left + 1, data.Bottom - 1);
  Grid->ResetTimer(60);
  Grid->Timer.clear();
  Grid->SelectionAutoScroll();
  ASSERT_EQ(Grid->Timer.size(), 1u);
  EXPECT_FALSE(Grid->Timer.back().first);
  EXPECT_EQ(Current(), 19);
}

TEST_F(AutoScrollTest, ATrackedDragPastTheRightEdgeScrollsAndMovesTheColumnOn) {
  const gfx::TRect data = Shown();
  const int y = (data.Top + data.Bottom) / 2;
  Grid->SetSelectedIndex(0);
  const rtl::Integer leftCol = Grid->LeftCol();

  // Row selecting keeps the column and the view.
  Track(dgsRowSelecting, data.Right + 11, y);
  EXPECT_EQ(Step(), 20);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  EXPECT_EQ(Grid->LeftCol(), leftCol);
  EXPECT_EQ(Current(), 19);

  // A tracked data cell takes the next column and scrolls one column on.
  Track(dgsPosTracing, data.Right + 11, y, true);
  EXPECT_EQ(Step(), 20);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_EQ(Grid->LeftCol(), leftCol + 1);
  Track(dgsPosTracing, data.Left - 3, y, true);
  EXPECT_EQ(Step(), 155);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  EXPECT_EQ(Grid->LeftCol(), leftCol);
}

TEST_F(AutoScrollTest, MirroredTheColumnsOnwardsLieToTheLeft) {
  Grid->SetBiDiMode(ui::bdRightToLeft);
  ASSERT_TRUE(Grid->UseRightToLeftAlignment());
  gfx::TRect data = Shown();
  Grid->HorzAxis()->SwapRightToLeftPoses(data.Left, data.Right);
  const int y = (data.Top + data.Bottom) / 2;
  Grid->SetSelectedIndex(0);
  const rtl::Integer leftCol = Grid->LeftCol();

  // Eleven pixels left of the data area, as it shows: 200 - 15 x 11 ms.
  Track(dgsPosTracing, data.Left - 11, y, true);
  EXPECT_EQ(Step(), 35);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_EQ(Grid->LeftCol(), leftCol + 1);
  Track(dgsPosTracing, data.Right + 2, y, true);
  EXPECT_EQ(Step(), 155);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  EXPECT_EQ(Grid->LeftCol(), leftCol);
}

TEST_F(AutoScrollTest, ARectangleGrowsToTheCurrentRecordAndColumn) {
  const gfx::TRect data = Shown();
  Grid->SetSelectedIndex(1);
  Grid->SelectionVd()->Rect()->Select(1, Table.DataSet->GetBookmark(), false);

  // Down and right: four records on, one column on.
  Track(dgsRectSelecting, data.Right + 24, data.Bottom + 24, true);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Current(), 23);
  EXPECT_EQ(Grid->SelectedIndex(), 2);
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstRectangle);
  EXPECT_EQ(Grid->SelectionVd()->Rect()->LeftCol(), 1);
  EXPECT_EQ(Grid->SelectionVd()->Rect()->RightCol(), 2);
  Table.DataSet->Last();
  EXPECT_FALSE(Grid->SelectionVd()->DataCellSelected(2, Table.DataSet->GetBookmark()));
  Table.DataSet->First();
  Table.DataSet->MoveBy(23);
  EXPECT_TRUE(Grid->SelectionVd()->DataCellSelected(2, Table.DataSet->GetBookmark()));

  // Leftwards with nothing hidden on the left, the rectangle takes the first column.
  Track(dgsRectSelecting, data.Left - 1, data.Bottom - 1, true);
  EXPECT_EQ(Step(), 185);
  EXPECT_EQ(Grid->SelectionVd()->Rect()->LeftCol(), 0);
  EXPECT_EQ(Grid->SelectionVd()->Rect()->RightCol(), 1);
}

TEST_F(AutoScrollTest, ColumnSelectingPastAnEdgeScrollsAColumnAndExtendsTheSelection) {
  const gfx::TRect data = Shown();
  const int y = (data.Top + data.Bottom) / 2;
  const rtl::Integer fixed = Grid->FixedColCount();
  ASSERT_EQ(Grid->LeftCol(), fixed);
  ASSERT_LT(Grid->LastFullVisibleCol(), Grid->ColCount() - 2) << "two columns hidden on the right";
  ASSERT_GT(Grid->DataRect().Right, data.Right) << "the last column lies past the client";
  Grid->PressState().State = dgsColSelecting;
  // The press selected the last column shown in full.
  const rtl::Integer anchor = Grid->GridColToDataCol(Grid->LastFullVisibleCol());
  Grid->SelectionVd()->Columns()->SelectShift(Grid->Columns()->Columns(anchor));
  const auto selected = [this] {
    std::vector<rtl::Integer> columns;
    TDBGridVdSelectionCols* list = Grid->SelectionVd()->Columns();
    for (rtl::Integer i = 0; i < list->Count(); ++i) columns.push_back(list->Column(i)->Index());
    return columns;
  };
  const auto range = [](rtl::Integer From, rtl::Integer To) {
    std::vector<rtl::Integer> columns;
    for (rtl::Integer i = From; i <= To; ++i) columns.push_back(i);
    return columns;
  };

  // Five pixels past the right edge, twice: a column on each time, up to the last one shown.
  for (rtl::Integer scrolled = 1; scrolled <= 2; ++scrolled) {
    CursorAt(data.Right + 4, y);
    EXPECT_EQ(Step(), 150);
    EXPECT_EQ(Grid->LeftCol(), fixed + scrolled);
    EXPECT_EQ(selected(), range(anchor, Grid->GridColToDataCol(Grid->LastFullVisibleCol())));
  }

  // Inside, the timer runs on as it is.
  CursorAt(data.Right - 1, y);
  EXPECT_EQ(Step(), -2);
  EXPECT_EQ(Grid->LeftCol(), fixed + 2);

  // Twelve pixels past the left edge: a column back, and the selection reaches the column
  // before the new first one.
  CursorAt(data.Left - 12, y);
  EXPECT_EQ(Step(), 80);
  EXPECT_EQ(Grid->LeftCol(), fixed + 1);
  EXPECT_EQ(selected(), range(Grid->GridColToDataCol(fixed), anchor));

  // Back at the first column there is none before it, and past that nothing scrolls: the
  // selection reaches the first scrolling column.
  CursorAt(data.Left - 1, y);
  EXPECT_EQ(Step(), 190);
  EXPECT_EQ(Grid->LeftCol(), fixed);
  EXPECT_EQ(selected(), range(Grid->GridColToDataCol(fixed), anchor));
  CursorAt(data.Left - 30, y);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Grid->LeftCol(), fixed);
  EXPECT_EQ(selected(), range(Grid->GridColToDataCol(fixed), anchor));
}

}  // namespace
}  // namespace vd_test
