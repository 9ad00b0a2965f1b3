// The lookup grid's keys and mouse: the key moves through the list and onto the special row,
// a press and a drag pick the record under the pointer, a drag past the rows scrolls on a
// timer, and a double click answers only on the key record's row.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "grids/addons/dblookup_grid.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/win/keys.h"
#include "tests/grids/addons/lookup_grid_fixture.h"

namespace vd_test {
namespace {

// Records the grid timer's intervals and reaches the drag's last pointer position.
class TTimedLookupGrid : public vd::TDBLookupGridVd {
  RTL_CLASS(TTimedLookupGrid, vd::TDBLookupGridVd)
 public:
  explicit TTimedLookupGrid(rtl::TComponent* AOwner) : vd::TDBLookupGridVd(AOwner) {}
  void SetGridTimer(bool Enabled, rtl::Integer Interval) override {
    Timer = Enabled ? Interval : -1;
    vd::TDBLookupGridVd::SetGridTimer(Enabled, Interval);
  }
  // One step of the drag's scrolling with the pointer at Y.
  void ScrollStepAt(int Y) {
    FMousePos = Y;
    SelectionAutoScroll();
  }
  rtl::Integer Timer = -1;
};

class LookupGridKeysTest : public TLookupGridTest {
 protected:
  // A grid over the list with its special row "(nobody)" for the key Null shown.
  template <class TGrid = vd::TDBLookupGridVd>
  TGrid* MakeSpecialRowGrid(const rtl::String& ListField = u"Name") {
    auto* grid = MakeListGrid<TGrid>(ListField);
    grid->SpecRow()->SetCellsText(u"(nobody)");
    grid->SpecRow()->SetVisible(true);
    return grid;
  }
  static void Press(vd::TDBLookupGridVd* Grid, rtl::Word Key) { Grid->KeyDown(Key, {}); }
  // The vertical middle of data row Row (from 0), or of the special row for -1.
  static int RowY(vd::TDBLookupGridVd* Grid, int Row) {
    const gfx::TRect r = Grid->CellRect(Grid->IndicatorOffset(), Grid->TopDataOffset() + Row);
    return (r.Top + r.Bottom) / 2;
  }
  // Null for the special row.
  static rtl::Variant Key(int Id) { return Id == 0 ? rtl::Variant::Null() : rtl::Variant(Id); }
};

TEST_F(LookupGridKeysTest, KeysMoveTheKeyThroughTheListAndOntoTheSpecialRow) {
  struct TCase {
    const char* Name;
    int From;  // 0: the special row
    rtl::Word Key;
    int To;
    int ListId;
  };
  const TCase cases[] = {
      {"up from the first record", 1, win::VK_UP, 0, 1},
      {"up on the special row", 0, win::VK_UP, 0, 1},
      {"down from the special row", 0, win::VK_DOWN, 1, 1},
      {"down", 3, win::VK_DOWN, 4, 4},
      {"up", 3, win::VK_UP, 2, 2},
      {"home", 30, win::VK_HOME, 1, 1},
      {"end", 3, win::VK_END, 40, 40},
      {"down from the last record", 40, win::VK_DOWN, 40, 40},
      {"page up stops at the first record", 2, win::VK_PRIOR, 1, 1},
      {"page up on the first record", 1, win::VK_PRIOR, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* grid = MakeSpecialRowGrid();
    grid->SetKeyValue(Key(c.From));
    ASSERT_EQ(grid->SpecRow()->Selected(), c.From == 0);
    Press(grid, c.Key);
    EXPECT_EQ(grid->KeyValue(), Key(c.To));
    EXPECT_EQ(grid->SpecRow()->Selected(), c.To == 0);
    EXPECT_EQ(ListId(), rtl::Variant(c.ListId));
  }
}

TEST_F(LookupGridKeysTest, PagesMoveByTheFullyVisibleRows) {
  auto* grid = MakeListGrid();
  const int page = grid->VisibleDataRowCount();
  ASSERT_GT(page, 2);
  grid->SetKeyValue(3);
  Press(grid, win::VK_NEXT);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(3 + page));
  Press(grid, win::VK_PRIOR);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(3));
  // Without the special row the first record is as far up as the key goes.
  Press(grid, win::VK_PRIOR);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(1));
  Press(grid, win::VK_UP);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(1));
}

TEST_F(LookupGridKeysTest, LeftAndRightMoveTheKeyOnlyWhileNoHorizontalBarShows) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "columns wider than the grid" : "columns inside the grid");
    // The names' column is wider than the grid; the fees' is not.
    auto* grid = MakeListGrid(wide ? u"Name;Fee" : u"Fee", 200, 150);
    ASSERT_EQ(grid->TCustomGridVd::HorzScrollBar()->IsScrollBarShowing(), wide);
    grid->SetKeyValue(5);
    Press(grid, win::VK_RIGHT);
    EXPECT_EQ(grid->KeyValue(), rtl::Variant(wide ? 5 : 6));
    Press(grid, win::VK_LEFT);
    EXPECT_EQ(grid->KeyValue(), rtl::Variant(5));
  }
}

TEST_F(LookupGridKeysTest, AReadOnlyGridLeavesTheKeysToTheDataGrid) {
  auto* grid = MakeListGrid();
  grid->SetKeyValue(5);
  grid->SetReadOnly(true);
  Press(grid, win::VK_DOWN);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(5));
}

TEST_F(LookupGridKeysTest, KeysReachTheGridThroughItsWindowAndClearTheSearch) {
  auto* grid = MakeListGrid();
  grid->SetFocus();
  grid->ProcessSearchKey(U'c');
  ASSERT_EQ(grid->KeyValue(), rtl::Variant(4));
  H.Press(win::VK_DOWN);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(5));
  EXPECT_EQ(grid->SearchText(), u"");
}

TEST_F(LookupGridKeysTest, APointPicksTheRecordOrTheSpecialRowUnderIt) {
  struct TCase {
    const char* Name;
    int Row;  // -1: the special row, -2: the titles, 100: below the client area
    int X;
    int Expected;  // -1: no change
  };
  const TCase cases[] = {
      {"the special row", -1, 20, 0}, {"the titles", -2, 20, -1},      {"the first data row", 0, 20, 1},
      {"the fourth data row", 3, 20, 4}, {"left of the columns", 3, -5, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* grid = MakeSpecialRowGrid();
    grid->SetShowTitles(true);
    grid->SetKeyValue(2);
    const int y = c.Row == -2 ? 3 : RowY(grid, c.Row);
    grid->SelectItemAt(c.X, y);
    EXPECT_EQ(grid->KeyValue(), c.Expected == -1 ? rtl::Variant(2) : Key(c.Expected));
  }
  // Below the client area counts as its last line, here the bottom of the last data row.
  auto* grid = MakeSpecialRowGrid(u"Fee");
  const int lastRow = grid->TCustomGridVd::RowCount() - 1;
  grid->SetHeight(grid->CellRect(0, lastRow).Bottom + grid->Height() - grid->ClientHeight());
  ASSERT_EQ(grid->MouseCoord(20, grid->ClientHeight() - 1).Y, lastRow);
  grid->SelectItemAt(20, grid->ClientHeight() + 40);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(lastRow - grid->TopDataOffset() + 1));
}

TEST_F(LookupGridKeysTest, APressAndADragPickTheRecordUnderThePointer) {
  auto* grid = MakeSpecialRowGrid();
  grid->SetKeyValue(2);
  grid->SetOnClick(Record("click"));
  H.Drag(grid->Handle(), {20, RowY(grid, 0)}, {20, RowY(grid, 4)});
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(5));
  EXPECT_FALSE(grid->PressState().DataTracking);
  ASSERT_FALSE(Events.empty());
  EXPECT_EQ(Events.back(), "click");
  H.Click(grid->Handle(), gfx::TPoint{20, RowY(grid, -1)});
  EXPECT_TRUE(grid->SpecRow()->Selected());
  EXPECT_TRUE(rtl::VarIsNull(grid->KeyValue()));
}

TEST_F(LookupGridKeysTest, ADragPastTheRowsStepsOnATimerThatQuickensWithTheDistance) {
  struct TCase {
    const char* Name;
    int Below;  // pixels below the client area; negative: above it
    int Interval;
    int Key;
  };
  const TCase cases[] = {
      {"just below", 1, 185, 6},
      {"six below", 6, 110, 6},
      {"far below", 40, 0, 6},
      {"just above", -1, 185, 4},
      {"far above", -14, 0, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* grid = MakeListGrid<TTimedLookupGrid>();
    grid->SetKeyValue(5);
    const int y = c.Below > 0 ? grid->ClientHeight() + c.Below - 1 : c.Below;
    grid->ScrollStepAt(y);
    EXPECT_EQ(grid->Timer, c.Interval);
    EXPECT_EQ(grid->KeyValue(), rtl::Variant(c.Key));
    // Back inside, the timer stops.
    grid->ScrollStepAt(RowY(grid, 0));
    EXPECT_EQ(grid->Timer, -1);
  }
}

TEST_F(LookupGridKeysTest, ADragAboveTheFirstRecordReachesTheSpecialRow) {
  auto* grid = MakeSpecialRowGrid<TTimedLookupGrid>();
  grid->SetKeyValue(1);
  List->First();
  grid->ScrollStepAt(-3);
  EXPECT_TRUE(grid->SpecRow()->Selected());
  EXPECT_EQ(grid->Timer, 200 - 15 * 3);
}

TEST_F(LookupGridKeysTest, ADoubleClickAnswersOnlyOnTheKeyRecordsRow) {
  auto* grid = MakeSpecialRowGrid();
  grid->SetOnDblClick(Record("double"));
  // The special row stands above the first record: a double click there is none of it.
  grid->SetKeyValue(1);
  H.DoubleClick(grid->Handle(), gfx::TPoint{20, RowY(grid, -1)});
  EXPECT_TRUE(Events.empty());
  // A data row's double click picks the record on the first press and answers on the second.
  Events.clear();
  H.DoubleClick(grid->Handle(), gfx::TPoint{20, RowY(grid, 2)});
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(3));
  EXPECT_EQ(Events, std::vector<std::string>{"double"});
}

}  // namespace
}  // namespace vd_test
