// The current cell and the anchor: the keys, the range checks, what a move invalidates,
// cells a descendant refuses, column moves, the dialog codes, the Col and Row setters and
// what an Options write does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;

// A grid whose cell and tab stop rules can be swapped by a test and whose editor requests are
// logged. With no function set, each rule falls back to the grid's own answer, so one fixture
// serves tests with and without refusals.
class TKeyGrid : public TCustomGridVd {
 public:
  explicit TKeyGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  std::function<bool(rtl::Integer, rtl::Integer)> Selectable;
  std::function<bool(rtl::Integer)> TabStop;
  bool SelectCell(rtl::Integer ACol, rtl::Integer ARow) override {
    return Selectable ? Selectable(ACol, ARow) : TCustomGridVd::SelectCell(ACol, ARow);
  }
  bool IsTabStopCol(rtl::Integer ACol) override { return TabStop ? TabStop(ACol) : TCustomGridVd::IsTabStopCol(ACol); }
  // Key is a copy, so a caller cannot see whether the grid used it up. A test that needs to know
  // passes its own variable to EditorKeyDown instead.
  void Key(rtl::Word Key, ui::TShiftState Shift = {}) { KeyDown(Key, Shift); }
  using TCustomGridVd::KeyToMove;
  // The editor's operations and the layout, as asked of the grid.
  std::vector<std::string> Calls;
  // The three editor overrides record and do not call the base, so a request leaves its name and
  // order in Calls but opens or closes nothing.
  void ShowEditor() override { Calls.push_back("show editor"); }
  void HideEditor() override { Calls.push_back("hide editor"); }
  void UpdateEdit() override { Calls.push_back("update edit"); }
  // Editor mode as the grid's own showing enters it (the override above only records).
  void EnterEditorMode() { TCustomGridVd::ShowEditor(); }
  // Unlike the editor overrides this one still runs the base, because the tests read scroll
  // positions and cell rectangles that need a real layout.
  void UpdateBoundaries() override {
    Calls.push_back("boundaries");
    TCustomGridVd::UpdateBoundaries();
  }
};

class GridKeysTest : public TStdTest {
 protected:
  // Without a border the client area is the full 360 x 200, which the positions computed in the
  // tests count on. The window must exist before a test starts, since InvalidatedBy compares
  // against its handle.
  GridKeysTest() {
    Grid = Make<TKeyGrid>(0, 0, 360, 200);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->HandleNeeded();
    H.Pump();
  }
  // Clears the log first, so only what Action itself causes is returned. Rectangles of other
  // windows are left out, and the order of the log is kept.
  std::vector<gfx::TRect> InvalidatedBy(const std::function<void()>& Action) {
    H.ClearInvalidations();
    Action();
    std::vector<gfx::TRect> rects;
    for (const auto& i : H.Invalidations())
      if (i.Wnd == Grid->Handle()) rects.push_back(i.Rect);
    return rects;
  }
  TKeyGrid* Grid = nullptr;
};

// Each case places the current cell, sends one key through KeyDown and compares the current cell
// and the anchor. One grid serves all cases, so the loop writes every property that a case can
// change.
TEST_F(GridKeysTest, KeysMoveTheCurrentCell) {
  using ui::ssAlt;
  using ui::ssCtrl;
  using ui::ssShift;
  struct Case {
    const char* Name;
    TGridOptionsVd Extra;
    bool Frozen;  // two fixed columns, the second frozen
    bool RightToLeft;
    TGridCoord From;
    rtl::Word Key;
    ui::TShiftState Shift;
    // These differ in one case only: Shift+Right under goRangeSelectVd takes the anchor from
    // column 2 to 3 and leaves the current cell at 2. In the others the anchor ends on the current
    // cell.
    TGridCoord Cur, Anchor;
  };
  // With frozen columns, Left can step from column 2 into frozen column 1 but not on into column
  // 0, while Home goes to column 2, the first that scrolls. Shift+Tab goes back a cell by default
  // but moves nothing under goRangeSelectVd.
  const Case cases[] = {
      {"tab wraps to the next row", {}, false, false, {5, 1}, win::VK_TAB, {}, {1, 2}, {1, 2}},
      {"tab wraps to the first row", {}, false, false, {5, 5}, win::VK_TAB, {}, {1, 1}, {1, 1}},
      {"shift tab wraps back", {}, false, false, {1, 2}, win::VK_TAB, {ssShift}, {5, 1}, {5, 1}},
      {"shift tab wraps to the last row", {}, false, false, {1, 1}, win::VK_TAB, {ssShift}, {5, 5}, {5, 5}},
      {"alt tab", {}, false, false, {2, 2}, win::VK_TAB, {ssAlt}, {2, 2}, {2, 2}},
      {"ctrl home", {}, false, false, {3, 3}, win::VK_HOME, {ssCtrl}, {1, 1}, {1, 1}},
      {"ctrl end", {}, false, false, {3, 3}, win::VK_END, {ssCtrl}, {5, 5}, {5, 5}},
      {"ctrl page down", {}, false, false, {3, 3}, win::VK_NEXT, {ssCtrl}, {3, 3}, {3, 3}},
      {"ctrl left", {}, false, false, {3, 3}, win::VK_LEFT, {ssCtrl}, {3, 3}, {3, 3}},
      {"ctrl page up", {}, false, false, {3, 3}, win::VK_PRIOR, {ssCtrl}, {3, 1}, {3, 1}},
      {"home", {}, false, false, {3, 3}, win::VK_HOME, {}, {1, 3}, {1, 3}},
      {"end", {}, false, false, {3, 3}, win::VK_END, {}, {5, 3}, {5, 3}},
      {"left under row select", {goRowSelectVd}, false, false, {3, 3}, win::VK_LEFT, {}, {3, 3}, {3, 3}},
      {"down on the last row", {}, false, false, {3, 5}, win::VK_DOWN, {}, {3, 5}, {3, 5}},
      {"left into a frozen column", {}, true, false, {2, 1}, win::VK_LEFT, {}, {1, 1}, {1, 1}},
      {"left past a frozen column", {}, true, false, {1, 1}, win::VK_LEFT, {}, {1, 1}, {1, 1}},
      {"home with frozen columns", {}, true, false, {4, 1}, win::VK_HOME, {}, {2, 1}, {2, 1}},
      {"shift right moves", {}, false, false, {2, 1}, win::VK_RIGHT, {ssShift}, {3, 1}, {3, 1}},
      {"shift right selects", {goRangeSelectVd}, false, false, {2, 1}, win::VK_RIGHT, {ssShift}, {2, 1}, {3, 1}},
      {"shift tab under range select", {goRangeSelectVd}, false, false, {2, 1}, win::VK_TAB, {ssShift}, {2, 1}, {2, 1}},
      {"right to left", {}, false, true, {3, 1}, win::VK_RIGHT, {}, {2, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    // The options are built from the defaults each time, so an option added by one case does not
    // leak into the next.
    Grid->SetOptions(kGridDefaultOptions + c.Extra);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Grid->SetFixedColCount(c.Frozen ? 2 : 1);
    Grid->SetFrozenColCount(c.Frozen ? 1 : 0);
    // Written after the fixed and frozen counts so that column 5 is the last one in every case;
    // End and the wrapping Tab cases rely on it.
    Grid->SetColCount(6);
    // Sets the anchor along with the current cell, which clears any range that an earlier case
    // left behind.
    Grid->MoveCurrent(c.From.X, c.From.Y, true, true);
    Grid->Key(c.Key, c.Shift);
    EXPECT_EQ(Grid->CurCell(), c.Cur) << c.Name;
    EXPECT_EQ(Grid->AnchorCell(), c.Anchor) << c.Name;
  }
}

// KeyToMove only translates. Ctrl+Down still gives gmDownVd here, although Ctrl+Left does not move
// the cell in the test above: the grid turns down Ctrl steps after the translation. Tab is
// stricter, and with Ctrl or Alt it already gives gmNoneVd.
TEST(GridKeyToMove, AKeyMeansOneMoveWithCtrlLeftToTheGridForTheSteps) {
  using ui::ssAlt;
  using ui::ssCtrl;
  using ui::ssShift;
  struct Case {
    rtl::Word Key;
    ui::TShiftState Shift;
    TGridMoveVd Move;
  };
  const Case cases[] = {
      {win::VK_UP, {}, gmUpVd},
      {win::VK_DOWN, {ssCtrl}, gmDownVd},
      {win::VK_LEFT, {ssShift}, gmLeftVd},
      {win::VK_RIGHT, {ssAlt}, gmRightVd},
      {win::VK_PRIOR, {}, gmPageUpVd},
      {win::VK_NEXT, {ssShift}, gmPageDownVd},
      {win::VK_PRIOR, {ssCtrl}, gmPageTopVd},
      {win::VK_NEXT, {ssCtrl, ssShift}, gmPageBottomVd},
      {win::VK_HOME, {}, gmHomeVd},
      {win::VK_END, {ssShift}, gmEndVd},
      {win::VK_HOME, {ssCtrl}, gmTopVd},
      {win::VK_END, {ssCtrl}, gmBottomVd},
      {win::VK_TAB, {}, gmNextTabVd},
      {win::VK_TAB, {ssShift}, gmPriorTabVd},
      {win::VK_TAB, {ssAlt}, gmNoneVd},
      {win::VK_TAB, {ssCtrl}, gmNoneVd},
      {win::VK_F2, {}, gmNoneVd},
      {win::VK_RETURN, {}, gmNoneVd},
      {'A', {ssCtrl}, gmNoneVd},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TKeyGrid::KeyToMove(cases[i].Key, cases[i].Shift), cases[i].Move) << "case " << i;
}

// A descendant's own key is no move; a move it uses up takes the key from the editor.
class TMoveGrid : public TKeyGrid {
 public:
  explicit TMoveGrid(rtl::TComponent* AOwner) : TKeyGrid(AOwner) {}
  std::vector<TGridMoveVd> Moves;
  // Returning true claims the key as the descendant's own, so 'Q' must not show up in Moves.
  bool OwnKeyDown(rtl::Word& Key, ui::TShiftState Shift) override {
    return Key == 'Q' || TKeyGrid::OwnKeyDown(Key, Shift);
  }
  // Records the move without making it, and reports only gmDownVd as used up, so the test gets one
  // key of each outcome.
  bool MoveCursor(TGridMoveVd Move, ui::TShiftState) override {
    Moves.push_back(Move);
    return Move == gmDownVd;
  }
};

// A used move comes back as key 0, which keeps the editor from acting on it too. Up is offered but
// not used and 'Q' is never offered as a move, so both keep their values.
TEST_F(GridKeysTest, ADescendantsMoveSeesEachKeyOnceAndMayUseItUp) {
  auto* grid = Make<TMoveGrid>(0, 0, 200, 100);
  rtl::Word down = win::VK_DOWN;
  grid->EditorKeyDown(down, {});
  rtl::Word up = win::VK_UP;
  grid->EditorKeyDown(up, {});
  rtl::Word own = 'Q';
  grid->EditorKeyDown(own, {});
  EXPECT_EQ(grid->Moves, (std::vector<TGridMoveVd>{gmDownVd, gmUpVd}));
  EXPECT_EQ(down, 0);
  EXPECT_EQ(up, win::VK_UP);
  EXPECT_EQ(own, 'Q');
}

TEST_F(GridKeysTest, TabWithoutAnyStopLeavesTheCell) {
  // Two fixed columns with one frozen make column 1 a legal current cell, so Tab starts from a
  // column outside the scrolling ones.
  Grid->SetFixedColCount(2);
  Grid->SetFrozenColCount(1);
  // With every column refused the search has to give up after looking at them all, in both
  // directions, and leave the cell alone.
  Grid->TabStop = [](rtl::Integer) { return false; };
  Grid->MoveCurrent(1, 2, false, false);
  Grid->Key(win::VK_TAB);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{1, 2}));
  Grid->Key(win::VK_TAB, {ui::ssShift});
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{1, 2}));
  // Stops that exist are found past the refused columns.
  Grid->TabStop = [](rtl::Integer ACol) { return ACol == 4; };
  // From column 1 the search passes 2 and 3 and stops at 4, still in row 2.
  Grid->Key(win::VK_TAB);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{4, 2}));
}

TEST_F(GridKeysTest, PagesOfRowsWithPartlyVisibleRows) {
  // A height of 190 is chosen so that the scrolling area is no multiple of the 20 pixel rows; the
  // assertion below stops the test if that no longer holds.
  Grid->SetBounds(0, 0, 360, 190);
  Grid->SetRowCount(101);
  const rtl::Int64 client = Grid->VertAxis()->RolClientLen();
  ASSERT_NE(client % 20, 0);  // the last row in view shows partly
  const rtl::Integer whole = static_cast<rtl::Integer>(client / 20);
  Grid->MoveCurrent(1, 1, true, true);
  Grid->Key(win::VK_NEXT);
  // The last row that fits entirely on the next page.
  const rtl::Int64 nextPage = client;
  // The next page ends at twice the client length, and only whole rows before that point count.
  // With a client of 170, 340 / 20 gives 17 rows, and as row 0 is fixed the last of them is row
  // 17.
  const rtl::Integer expected = 1 + static_cast<rtl::Integer>((nextPage + client) / 20) - 1;
  EXPECT_EQ(Grid->Row(), expected);
  EXPECT_GE(Grid->Row(), 1 + whole);
  // Back a page: the first row that starts on the previous page.
  const rtl::Int64 top = Grid->VertRolStartVisPos();
  Grid->Key(win::VK_PRIOR);
  const rtl::Int64 prev = top - client;
  // Adding 19 rounds up to the first row that starts at or after prev: a prev of 10 gives 29 / 20
  // = 1, hence row 2. A page that would begin above the top is cut to row 1.
  EXPECT_EQ(Grid->Row(), 1 + static_cast<rtl::Integer>(prev <= 0 ? 0 : (prev + 19) / 20));
  // Each moves at least one row.
  Grid->MoveCurrent(1, 100, true, true);
  // Row 100 is the last of 101, so a page down has nowhere to go and the row stays.
  Grid->Key(win::VK_NEXT);
  EXPECT_EQ(Grid->Row(), 100);
}

TEST_F(GridKeysTest, MovesOutsideTheRangesRaiseAndChangeNothing) {
  // The columns are 0 to 5, and the trailing one gets index 6. The current cell may not enter it,
  // so 6 raises for MoveCurrent, while SetAnchorCell accepts 6 and raises from 7 on.
  Grid->SetContraColCount(1);
  Grid->MoveCurrent(2, 2, false, false);
  EXPECT_EQ(vd_test::ErrorText([&] { Grid->MoveCurrent(6, 1, false, false); }), "Grid index out of range");
  EXPECT_EQ(vd_test::ErrorText([&] { Grid->MoveCurrent(1, -1, false, false); }), "Grid index out of range");
  EXPECT_EQ(vd_test::ErrorText([&] { Grid->SetAnchorCell(7, 1, true); }),
            "TCustomGridVd.SetAnchorCell: Grid index out of range");
  // The range check comes before any change, so neither the cell nor the anchor has moved after
  // three failed calls.
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{2, 2}));
  EXPECT_EQ(Grid->AnchorCell(), (TGridCoord{2, 2}));
  // The anchor may lie in a trailing column.
  Grid->SetAnchorCell(6, 1, true);
  EXPECT_EQ(Grid->AnchorCell(), (TGridCoord{6, 1}));
}

TEST_F(GridKeysTest, AMoveInvalidatesTheTwoCellsOrAllWhenASelectionDisappears) {
  Grid->MoveCurrent(1, 1, false, false);
  gfx::TRect a, b;
  Grid->CalcCellRect(1, 1, a, true);
  Grid->CalcCellRect(2, 1, b, true);
  const auto rects = InvalidatedBy([&] { Grid->MoveCurrent(2, 1, false, false); });
  ASSERT_GE(rects.size(), 2u);
  // Nothing but the cell left and the cell entered may be repainted; a wider rectangle would fail
  // here.
  for (const gfx::TRect& r : rects) EXPECT_TRUE(r == a || r == b) << r.Left;
  // Stretches the selection from 2:1 to 4:3. The next move collapses it, and repainting two cells
  // would leave the others looking selected, so the whole client area is expected.
  Grid->SetAnchorCell(4, 3, false);
  const auto all = InvalidatedBy([&] { Grid->MoveCurrent(1, 1, false, false); });
  EXPECT_NE(std::find(all.begin(), all.end(), Grid->ClientRect()), all.end());
}

TEST_F(GridKeysTest, RefusedCellsAreSkipped) {
  // Refuses all of column 3 and all of row 3, so the searches below must step over a line in each
  // direction.
  Grid->Selectable = [](rtl::Integer ACol, rtl::Integer ARow) { return ACol != 3 && ARow != 3; };
  TGridCoord r;
  // The first pair is the start and the second the wanted cell; the search goes on in the
  // direction from one to the other. From 2 to 3 it ends at 4, and from 4 to 3 it ends at 2.
  Grid->FindNextSelectableCell(2, 2, 3, 2, r);
  EXPECT_EQ(r, (TGridCoord{4, 2}));
  Grid->FindNextSelectableCell(4, 2, 3, 2, r);
  EXPECT_EQ(r, (TGridCoord{2, 2}));
  Grid->FindNextSelectableCell(2, 2, 2, 3, r);
  EXPECT_EQ(r, (TGridCoord{2, 4}));
  // Each search asks along the requested row or column; a line that refuses everything
  // leaves the requested coordinate.
  Grid->FindNextSelectableCell(2, 2, 3, 3, r);
  EXPECT_EQ(r, (TGridCoord{3, 3}));
  Grid->MoveCurrent(2, 2, false, false);
  Grid->Key(win::VK_RIGHT);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{4, 2}));
  // A refused target is not moved to.
  Grid->MoveCurrent(3, 1, false, false);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{4, 2}));
}

TEST_F(GridKeysTest, ColumnMovesCarryTheCurrentColumnAndDialogCodes) {
  struct Case {
    rtl::Integer Cur, From, To, After;
  };
  // In order: the current column itself moves from 2 to 4; column 2 jumps over current column 3,
  // which slides to 2; column 4 jumps back over it, which pushes it to 4; and a move between 2 and
  // 4 leaves column 5 untouched.
  for (const Case& c : {Case{2, 2, 4, 4}, Case{3, 2, 4, 2}, Case{3, 4, 2, 4}, Case{5, 2, 4, 5}}) {
    Grid->MoveCurrent(c.Cur, 1, false, false);
    Grid->ColumnMoved(c.From, c.To);
    EXPECT_EQ(Grid->Col(), c.After) << c.Cur << c.From << c.To;
    EXPECT_EQ(Grid->AnchorCell(), Grid->CurCell());
  }
  struct Code {
    TGridOptionsVd Options;
    win::LRESULT Answer;
  };
  // Arrows are wanted in each case. goTabsVd with goEditingVd adds Tab and characters, and
  // goRowSelectVd takes both away again.
  for (const Code& c : {Code{{}, win::DLGC_WANTARROWS},
                        Code{{goTabsVd, goEditingVd}, win::DLGC_WANTARROWS | win::DLGC_WANTTAB | win::DLGC_WANTCHARS},
                        Code{{goTabsVd, goEditingVd, goRowSelectVd}, win::DLGC_WANTARROWS}}) {
    Grid->SetOptions(c.Options);
    EXPECT_EQ(Grid->Perform(win::WM_GETDLGCODE, 0, 0), c.Answer);
  }
}

TEST_F(GridKeysTest, ColAndRowWritesMoveTheCellIntoViewAndUpdateTheEditor) {
  Grid->SetColCount(21);
  Grid->SetRowCount(51);
  Grid->MoveCurrent(2, 3, false, false);
  Grid->SetAnchorCell(4, 5, false);
  // The current value again: nothing at all, the range selection stays.
  Grid->Calls.clear();
  EXPECT_TRUE(InvalidatedBy([&] {
                Grid->SetCol(2);
                Grid->SetRow(3);
              }).empty());
  EXPECT_TRUE(Grid->Calls.empty());
  EXPECT_EQ(Grid->AnchorCell(), (TGridCoord{4, 5}));

  Grid->SetCol(15);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{15, 3}));
  EXPECT_EQ(Grid->AnchorCell(), Grid->CurCell());
  EXPECT_EQ(Grid->Calls, (std::vector<std::string>{"hide editor", "update edit"}));
  // In view, though it may show only partly: the columns align back to a column start.
  EXPECT_LE(Grid->LeftCol(), 15);
  // RolLastVisCel counts from the first scrolling column, so the fixed columns are added to get a
  // grid column index.
  EXPECT_GE(Grid->HorzAxis()->RolLastVisCel() + Grid->FixedColCount(), 15);
  Grid->SetRow(40);
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{15, 40}));
  EXPECT_LE(Grid->TopRow(), 40);
  // Rows are held to more than columns: row 40 must be visible in full.
  EXPECT_GE(Grid->LastFullVisibleRow(), 40);
  EXPECT_EQ(vd_test::ErrorText([&] { Grid->SetCol(21); }), "Grid index out of range");
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{15, 40}));
}

TEST_F(GridKeysTest, AnOptionsWriteDropsTheAlwaysShownEditorUnderRowSelectAndBringsTheColumnIntoView) {
  Grid->SetColCount(21);
  Grid->SetRowCount(51);
  // This move does not scroll, so row 40 stays out of view. The later check that the vertical
  // start is still 0 depends on that.
  Grid->MoveCurrent(15, 40, false, false);
  const TGridOptionsVd before = Grid->Options();
  // Calls is emptied before the write, so front and back below refer to that one write.
  const auto write = [&](TGridOptionsVd Value) {
    Grid->Calls.clear();
    return InvalidatedBy([&] { Grid->SetOptions(Value); });
  };
  // The same options: nothing.
  EXPECT_TRUE(write(before).empty());
  EXPECT_TRUE(Grid->Calls.empty());

  const auto all = write(before + TGridOptionsVd{goRowSelectVd, goAlwaysShowEditorVd});
  // goAlwaysShowEditorVd is dropped from the stored options when it arrives together with
  // goRowSelectVd.
  EXPECT_EQ(Grid->Options(), before + TGridOptionsVd{goRowSelectVd});
  EXPECT_EQ(Grid->Calls.front(), "hide editor");
  EXPECT_EQ(Grid->Calls.back(), "boundaries");
  EXPECT_NE(std::find(all.begin(), all.end(), Grid->ClientRect()), all.end());
  // The current column comes into view, the rows stay where they were.
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{15, 40}));
  EXPECT_LE(Grid->LeftCol(), 15);
  EXPECT_GE(Grid->HorzAxis()->RolLastVisCel() + Grid->FixedColCount(), 15);
  EXPECT_EQ(Grid->VertRolStartVisPos(), 0);

  // Row select is off in this value, so goAlwaysShowEditorVd is kept and the editor is asked for
  // before anything else.
  write(before + TGridOptionsVd{goAlwaysShowEditorVd});
  EXPECT_EQ(Grid->Calls.front(), "show editor");
  // In editor mode the editor is left as it is.
  Grid->EnterEditorMode();
  ASSERT_TRUE(Grid->EditorMode());
  // Takes goAlwaysShowEditorVd away while the editor is open. Only the layout runs, with no
  // request to hide or show.
  write(before);
  EXPECT_EQ(Grid->Calls, (std::vector<std::string>{"boundaries"}));
}

}  // namespace
