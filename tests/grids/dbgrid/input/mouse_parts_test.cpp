// The mouse around the press, move and release pipelines: the cursor over each part of the
// grid, the grid timer's routes, the cell click the centre hears, a row panel's presses and
// releases, the group rows' expand button and the presses the title filter row passes on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/grid_centre.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Records what the grid timer's routes reach, and the sorting a title click asks for.
class TMouseGridVd : public TRowPanelGridVd {
  RTL_CLASS(TMouseGridVd, TRowPanelGridVd)
 public:
  explicit TMouseGridVd(rtl::TComponent* AOwner) : TRowPanelGridVd(AOwner) {}
  // The overrides below note the call and don't run the inherited code, so a test sees which route
  // was taken without the rows or the selection moving. Each word ends in a space: two calls in a
  // row read "scroll scroll ", and an expected text must include the last space.
  void SelectionAutoScroll() override { Log += "scroll "; }
  void SortMarkingChanged() override { Log += "sort "; }
  void MoveAnchorByDirections(TGridScrollDirectionsVd) override { Log += "anchor "; }
  void DrawMove() override { Log += "move "; }
  // The answer comes from a flag, so a cursor case can put a link under the mouse without setting
  // up a column that has one.
  bool IsMouseOverDataLink() override { return OverLink; }
  using TCustomDBGridVd::GroupRowMouseDown;
  using TCustomDBGridVd::GroupRowRect;
  using TCustomDBGridVd::RowPanelDataMouseDown;
  using TCustomDBGridVd::RowPanelDataMouseUp;
  std::string Log;
  bool OverLink = false;
};

// The tests reach the grid in two ways. Some call its handlers directly and pass client points;
// others send input through H, which takes screen points, so those points go through
// ClientToScreen first.
class MouseParts : public TRowPanelTest<TMouseGridVd> {
 protected:
  // A client point inside a panel column's title (Row 0) or data sub-cell.
  static gfx::TPoint InSubCell(TMouseGridVd* Grid, rtl::Integer Index, rtl::Integer Row) {
    // A column's placement is relative to the master cell that holds all the sub-cells of a row,
    // so the cell's origin has to be added. The 10 and 5 pixels keep the point off the sub-cell's
    // edges, where a title press could start sizing instead.
    const gfx::TPoint origin = Grid->RowPanelCellOrigin(Row);
    const TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(Index)->RowPlacement();
    return {origin.X + p.DataCellLeft + 10, origin.Y + p.Top + 5};
  }
  // Field 0 holds the record's number counting from 0, so a press on the second data row should
  // make this 1. The result follows the dataset's current record, not the grid's own row.
  [[nodiscard]] int CurrentRecord() const { return static_cast<int>(table->DataSet->Fields()->Fields(0)->AsInteger()); }
};

TEST_F(MouseParts, CursorTable) {
  TMouseGridVd* grid = MakeGrid(3);
  SetOption(grid, dgMultiSelect, true);
  grid->SetFrozenCols(1);
  const ui::TCursor down = static_cast<ui::TCursor>(AxisGridDownCursorVd());
  const ui::TCursor right = static_cast<ui::TCursor>(AxisGridRightCursorVd());
  const ui::TCursor left = static_cast<ui::TCursor>(AxisGridLeftCursorVd());
  // If these cursors were the same, the table could not tell a right answer from a wrong one: a
  // zone that never showed its cursor would still match the default, and the mirrored indicator
  // would match the plain one.
  ASSERT_NE(down, ui::crDefault);
  ASSERT_NE(right, left);
  // The one frozen column is the first data column, so the title and data cells tested here belong
  // to the second, which scrolls. The frozen edge is taken from the first column's right side.
  const rtl::Integer col = grid->IndicatorOffset() + 1;
  const gfx::TRect title = grid->CellRect(col, 0);
  const gfx::TRect data = grid->CellRect(col, 2);
  const int frozenEdge = grid->CellRect(grid->IndicatorOffset(), 0).Right;
  struct Case {
    const char* Name;
    int X, Y;
    ui::TCursor Cursor;
    std::function<void()> Setup = [] {};
  };
  // Bottom is one past the last pixel of the title, so Bottom - 1 is its lowest pixel. The
  // selecting zone is seven pixels high, from Bottom - 1 up to Bottom - 7, and Bottom - 8 is the
  // first point outside. The three cases after that aim at the lowest pixel again, each with one
  // condition for column selection taken away.
  const Case cases[] = {
      {"the lowest pixel of a title", title.Left + 20, title.Bottom - 1, down},
      {"7 pixels up a title", title.Left + 20, title.Bottom - 7, down},
      {"8 pixels up a title", title.Left + 20, title.Bottom - 8, ui::crDefault},
      {"the zone with dgRowSelect", title.Left + 20, title.Bottom - 1, ui::crDefault,
       [&] { SetOption(grid, dgRowSelect, true); }},
      {"the zone without column selection", title.Left + 20, title.Bottom - 1, ui::crDefault,
       [&] {
         grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle});
       }},
      {"the zone without dgMultiSelect", title.Left + 20, title.Bottom - 1, ui::crDefault,
       [&] { SetOption(grid, dgMultiSelect, false); }},
      {"the indicator of a data row", 3, data.Top + 3, right},
      {"the indicator right to left", 3, data.Top + 3, left, [&] { grid->SetBiDiMode(ui::bdRightToLeft); }},
      {"the indicator with row check boxes", 3, data.Top + 3, ui::crDefault,
       [&] {
         grid->SetIndicatorOptions({gioShowRowIndicatorVd, gioShowRowselCheckboxesVd});
       }},
      {"the indicator's title", 3, title.Top + 3, ui::crDefault},
      {"a frozen title edge", frozenEdge + 2, title.Top + 3, ui::crHSplit},
      {"a frozen edge below the titles", frozenEdge + 2, data.Top + 3, ui::crDefault},
      {"a data link under the mouse", data.Left + 5, data.Top + 3, ui::crHandPoint, [&] { grid->OverLink = true; }},
      {"a data cell off its link", data.Left + 5, data.Top + 3, ui::crDefault},
      {"the grid's own cursor while the mouse selects", data.Left + 5, data.Top + 3, ui::crCross,
       [&] {
         grid->SetCursor(ui::crCross);
         grid->PressState().State = dgsRowSelecting;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Setup();
    // The cases give X from the left edge, and a right to left grid has its indicator on the other
    // side. In a client area 400 pixels wide, X = 3 becomes 400 - 1 - 3 = 396.
    const int x = grid->UseRightToLeftAlignment() ? grid->ClientWidth() - 1 - c.X : c.X;
    // Hot tracking gets the same mirrored point as the cursor query, so that the two never
    // describe different places.
    grid->UpdateHotTrackInfo(x, c.Y);
    EXPECT_EQ(grid->GetMouseCursorAt({x, c.Y}), c.Cursor);
    // All cases share one grid, so everything a Setup may change is put back here. The case off
    // the link, for one, counts on OverLink being false again after the case before it. A new case
    // that changes something else needs its own line in this list.
    SetOption(grid, dgRowSelect, false);
    SetOption(grid, dgMultiSelect, true);
    grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns, gstAll});
    grid->SetBiDiMode(ui::bdLeftToRight);
    grid->SetIndicatorOptions({gioShowRowIndicatorVd});
    grid->OverLink = false;
    grid->SetCursor(ui::crDefault);
    grid->PressState().State = dgsNormal;
  }
}

TEST_F(MouseParts, GridTimerRoutes) {
  TMouseGridVd* grid = MakeGrid(3);
  // The mouse left of the data: the base grid's selecting scrolls towards it.
  H.MoveTo(grid->ClientToScreen(gfx::TPoint{2, 60}));
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    std::string Log;
  };
  // The cases come in contrasting pairs. The same gsColMovingVd state reaches DrawMove in plain
  // rows but nothing while the row panel is active, and the grid's own row move stays silent
  // although the base grid's state says that a row is moving. The data grid's own drags and column
  // selection scroll while the base state is normal.
  const Case cases[] = {
      {"an indicator drag", [&] { grid->PressState().IndicatorPressed = true; }, "scroll "},
      {"a data drag", [&] { grid->PressState().DataTracking = true; }, "scroll "},
      {"a column selection", [&] { grid->PressState().State = dgsColSelecting; }, "scroll "},
      {"a row move of the data grid's",
       [&] {
         grid->PressState().State = dgsRowMoving;
         grid->SetGridState(gsRowMovingVd);
       },
       ""},
      {"a row panel's column move",
       [&] {
         grid->RowPanel()->SetActive(true);
         grid->SetGridState(gsColMovingVd);
       },
       ""},
      {"the base grid's column move", [&] { grid->SetGridState(gsColMovingVd); }, "move "},
      {"the base grid's selecting", [&] { grid->SetGridState(gsSelectingVd); }, "anchor "},
      {"nothing under way", [] {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Setup();
    // Cleared after Setup, because changing the state may itself reach one of the logged methods;
    // only what the timer event does is to count.
    grid->Log.clear();
    grid->GridTimerEvent(nullptr);
    EXPECT_EQ(grid->Log, c.Log);
    grid->PressState().IndicatorPressed = false;
    grid->PressState().DataTracking = false;
    grid->PressState().State = dgsNormal;
    grid->SetGridState(gsNormalVd);
    grid->RowPanel()->SetActive(false);
  }
  // The timer the grid sets ticks the same routes.
  grid->PressState().DataTracking = true;
  grid->Log.clear();
  grid->SetGridTimer(true, 60);
  H.Advance(60);
  // Only the first seven characters, the length of "scroll ", are compared, so further ticks
  // within the 60 milliseconds do no harm. With no tick at all the log is empty and the check
  // fails.
  EXPECT_EQ(grid->Log.substr(0, 7), "scroll ");
  // The timer is stopped before the drag flag is cleared, so no later tick can run on a state the
  // test has half undone.
  grid->SetGridTimer(false, 0);
  grid->PressState().DataTracking = false;
}

TEST_F(MouseParts, TheCentreHearsACellClickWithThePointInTheCell) {
  TMouseGridVd* grid = MakeGrid(2);
  rtl::Owned<TDBGridVdCenter> center{rtl::Create<TDBGridVdCenter>()};
  grid->SetCenter(center.get());
  std::vector<std::string> heard;
  center->SetOnCellMouseClick(
      [&](TCustomGridVd* Sender, TGridCoord Cell, ui::TMouseButton, ui::TShiftState Shift, int X, int Y, bool&) {
        EXPECT_EQ(Sender, grid);
        // The text joins cell, point and Shift, so a single comparison covers every argument the
        // handler checks here and the number of calls too: a second click would add a second
        // entry.
        heard.push_back(std::to_string(Cell.X) + ":" + std::to_string(Cell.Y) + " at " + std::to_string(X) + "," +
                        std::to_string(Y) + (Shift.Contains(ui::ssShift) ? " shift" : ""));
      });
  const gfx::TRect r = grid->CellRect(2, 3);
  // The click gets the point twice, in the grid's coordinates and relative to the cell. The
  // handler must hear the second one, 7,4; the first would read as r.Left + 7 and r.Top + 4.
  grid->CellMouseClick({2, 3}, ui::mbLeft, {ui::ssShift}, r, {r.Left + 7, r.Top + 4}, {7, 4});
  EXPECT_EQ(heard, std::vector<std::string>{"2:3 at 7,4 shift"});
  // The grid outlives this test's body while the centre is freed at its end, so the grid has to
  // let go of it first.
  grid->SetCenter(nullptr);
}

TEST_F(MouseParts, RowPanelTitleClick) {
  struct Case {
    const char* Name;
    rtl::Integer Released;  // the column released over; -1 off every column
    ui::TShiftState Shift;
    std::string Log;
    bool Clicked;
  };
  const Case cases[] = {
      {"on the pressed column", 1, {}, "sort ", true},
      {"with Ctrl the sorting waits", 1, {ui::ssCtrl}, "", true},
      {"on another column", 0, {}, "", false},
      {"off every column", -1, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Column 2 sits under column 1, so that the title has room right of column 1.
    TMouseGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 60}, {1, 1, 40}});
    SetOptionVd(grid, dghAutoSortMarking, true);
    // All three titles are buttons, so a release over column 0 stays without a click because it is
    // not the pressed column, and not because its title can't be clicked.
    for (rtl::Integer i = 0; i < 3; ++i) grid->Columns()->Columns(i)->Title()->SetTitleButton(true);
    std::vector<rtl::Integer> clicks;
    grid->SetOnTitleBtnClick([&](rtl::TObject*, rtl::Integer ACol, TColumnVd* Column) {
      EXPECT_EQ(Column->Index(), ACol);
      clicks.push_back(ACol);
    });
    const gfx::TPoint press = InSubCell(grid, 1, 0);
    // The press handler is called directly and not through a mouse message, so the test takes the
    // capture itself.
    grid->SetMouseCapture(true);
    grid->RowPanelTitleMouseDown(ui::mbLeft, {}, press.X, press.Y);
    EXPECT_TRUE(grid->Tracking());
    // Two numbers describe a press in a row panel. The sub-cells share one grid column, so
    // PressedCol is the master column for each of them, and PressedDataCol tells which data column
    // was hit.
    EXPECT_EQ(grid->PressState().PressedDataCol, 1);
    EXPECT_EQ(grid->PressState().PressedCol, grid->IndicatorOffset());
    // Off every column: in the title, right of column 2 on the second line.
    const gfx::TPoint origin = grid->RowPanelCellOrigin(0);
    // Column 2 is 40 pixels wide on the second line, while the first line runs to 50 + 1 + 60 =
    // 111. A point at 80, 25 is therefore inside the master cell, five pixels into the second
    // line, yet over no column.
    const gfx::TPoint release =
        c.Released >= 0 ? InSubCell(grid, c.Released, 0) : gfx::TPoint{origin.X + 80, origin.Y + 25};
    // Makes sure that the release is still in the title row; one below it would fail to click for
    // another reason than the one this case is about.
    ASSERT_EQ(grid->MouseCoord(release.X, release.Y).Y, 0);
    grid->RowPanelMouseUp(ui::mbLeft, c.Shift, release.X, release.Y);
    EXPECT_FALSE(grid->Tracking()) << "the press is no longer tracked";
    EXPECT_EQ(grid->PressState().PressedCol, -1);
    EXPECT_EQ(grid->Log, c.Log);
    EXPECT_EQ(clicks, c.Clicked ? std::vector<rtl::Integer>{1} : std::vector<rtl::Integer>{});
    // The marker changes with Ctrl as well. Only the call to SortMarkingChanged is held back,
    // which is why that case expects an empty log together with a set marker.
    EXPECT_EQ(grid->Columns()->Columns(1)->Title()->SortMarker() != smNoneVd, c.Clicked);
    // Each case builds its own grid, since a sort marker left by one click would spoil the check
    // in the next case.
    rtl::Free(grid);
  }
}

TEST_F(MouseParts, RowPanelDataSubCellPress) {
  TMouseGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 60}, {1, 1, 40}});
  SetOption(grid, dgMultiSelect, true);
  SetOption(grid, dgRowSelect, true);
  ASSERT_EQ(CurrentRecord(), 0);
  // Column 2's sub-cell on the second data row.
  const rtl::Integer row = grid->TopDataOffset() + 1;
  const gfx::TPoint at = InSubCell(grid, 2, row);
  // One press does three things: it moves the record to the row, makes the sub-cell's column
  // current and selects the row. The checks below take them one at a time.
  grid->RowPanelDataMouseDown(ui::mbLeft, {}, at.X, at.Y, false);
  EXPECT_EQ(CurrentRecord(), 1);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(grid->PressState().PressedDataCol, 2);
  EXPECT_EQ(grid->SelectedRows()->Count(), 1);
  EXPECT_TRUE(grid->SelectedRows()->CurrentRowSelected());
  // Ctrl toggles the row; a plain press keeps only the pressed one.
  grid->RowPanelDataMouseDown(ui::mbLeft, {ui::ssCtrl}, at.X, at.Y, false);
  EXPECT_EQ(grid->SelectedRows()->Count(), 0);
  const gfx::TPoint first = InSubCell(grid, 0, grid->TopDataOffset());
  // Puts the first record into the selection, so that the plain press that follows has another row
  // to drop. Without it the count would be 1 whether or not the old selection was cleared.
  grid->RowPanelDataMouseDown(ui::mbLeft, {ui::ssCtrl}, first.X, first.Y, false);
  grid->RowPanelDataMouseDown(ui::mbLeft, {}, at.X, at.Y, false);
  EXPECT_EQ(grid->SelectedRows()->Count(), 1);
  EXPECT_EQ(CurrentRecord(), 1);
  // A point of the master cell off every data sub-cell moves the record and keeps the column.
  const gfx::TPoint off{grid->RowPanelCellOrigin(row + 1).X + 120, grid->RowPanelCellOrigin(row + 1).Y + 25};
  // The first line of sub-cells ends at 50 + 1 + 60 = 111, so 120 is right of them all.
  // PressedDataCol becomes -1 for such a press, while SelectedIndex stays at 2 from the press
  // before.
  grid->RowPanelDataMouseDown(ui::mbRight, {}, off.X, off.Y, false);
  EXPECT_EQ(CurrentRecord(), 2);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(grid->PressState().PressedDataCol, -1);
}

// A press on the current cell opens the editor, but not the press that ends the search
// panel's editor mode: that one was meant for the search text, in a row panel as elsewhere.
TEST_F(MouseParts, APressThatEndsTheSearchEditorModeOpensNoEditor) {
  for (const bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "in a row panel" : "in plain rows");
    TMouseGridVd* grid = panel ? MakePanel({{0, 1, 50}, {0, 1, 60}}) : MakeGrid(2);
    const rtl::Integer row = grid->TopDataOffset() + 1;
    // The search panel's window shows at the top in the editor mode and moves the rows down.
    const auto at = [&] {
      if (panel) return InSubCell(grid, 1, row);
      const gfx::TRect r = grid->CellRect(grid->IndicatorOffset() + 1, row);
      return gfx::TPoint{r.Left + 10, r.Top + 5};
    };
    // The first click only makes the cell current. That matters for the next one: it lands on a
    // current cell, which would open the editor if the search mode were not on.
    H.Click(grid->ClientToScreen(at()));
    ASSERT_EQ(CurrentRecord(), 1);
    ASSERT_EQ(grid->SelectedIndex(), 1);
    EXPECT_FALSE(grid->IsInplaceEditorVisible());
    H.Advance(1000);  // no double click
    grid->SetSearchEditorMode(true);
    // The point is worked out again, because the mode has moved the rows; the old one could hit
    // another row. This click ends the mode and does nothing more, and the same click a second
    // later opens the editor.
    H.Click(grid->ClientToScreen(at()));
    EXPECT_FALSE(grid->SearchEditorMode());
    EXPECT_FALSE(grid->IsInplaceEditorVisible());
    H.Advance(1000);
    H.Click(grid->ClientToScreen(at()));
    EXPECT_TRUE(grid->IsInplaceEditorVisible());
    rtl::Free(grid);
  }
}

TEST_F(MouseParts, RowPanelCheckBoxStepsOnTheReleaseOverThePressedSubCell) {
  struct Case {
    const char* Name;
    rtl::Integer ReleasedCol;
    ui::TShiftState Shift;
    bool DblClickNextVal;
    int Value;
  };
  // Record 1 holds 1, the checked key.
  const Case cases[] = {
      {"released where pressed", 1, {}, false, 0},
      {"released over another column", 0, {}, false, 1},
      {"a double click's release", 1, {ui::ssDouble}, false, 1},
      {"a column stepped by double clicks", 1, {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMouseGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 60}});
    TColumnVd* check = grid->Columns()->Columns(1);
    check->SetCheckboxes(true);
    // The order of the keys carries the meaning: the first is the checked value and the second the
    // unchecked one, so one step takes the record's 1 to 0.
    check->KeyList()->Add(u"1");
    check->KeyList()->Add(u"0");
    check->SetDblClickNextVal(c.DblClickNextVal);
    ASSERT_EQ(check->GetBarType(), ctCheckboxes);
    const rtl::Integer row = grid->TopDataOffset() + 1;
    const gfx::TPoint press = InSubCell(grid, 1, row);
    grid->RowPanelDataMouseDown(ui::mbLeft, {}, press.X, press.Y, false);
    ASSERT_EQ(CurrentRecord(), 1);
    // The pressed cell is the master cell, the same for both sub-cells. It can't tell a release
    // over column 0 from one over column 1, so the data column has to be compared too.
    EXPECT_EQ(grid->PressedCell(), (TGridCoord{grid->IndicatorOffset(), row}));
    const gfx::TPoint release = InSubCell(grid, c.ReleasedCol, row);
    grid->RowPanelDataMouseUp(ui::mbLeft, c.Shift, release.X, release.Y);
    EXPECT_EQ(table->DataSet->Fields()->Fields(1)->AsInteger(), c.Value);
    // Drops the edit that a step has started, so that the next case finds 1 in the record again.
    table->DataSet->Cancel();
    rtl::Free(grid);
  }
}

// A sub-cell's controls take a left press as a plain cell's do: a cell button presses, and
// clicks on the release over itself alone; an edit button opens the editor and hands it the
// press. The rest of the sub-cell still opens the editor once the sub-cell is current.
TEST_F(MouseParts, ARowPanelSubCellsControlsTakeThePress) {
  struct Case {
    const char* Name;
    rtl::Integer ReleasedCol;
    int ReleasedX;  // from the sub-cell's left
    bool Clicked;
  };
  // The button is the left 12 pixels of column 1's sub-cell.
  const Case cases[] = {
      {"released over the button", 1, 6, true},
      {"released over the sub-cell's text", 1, 30, false},
      {"released over the next sub-cell", 0, 6, false},
  };
  std::vector<std::string> log;
  const auto makeGrid = [&] {
    TMouseGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 60}});
    TCellButtonVd* button = grid->Columns()->Columns(1)->CellButtons()->Add();
    button->SetHorzPlacement(ebhpLeftVd);
    button->SetWidth(12);
    button->SetOnDown([&](rtl::TObject*, bool, bool&, bool& Handled) {
      log.push_back("down");
      Handled = true;
    });
    button->SetOnClick([&](rtl::TObject*, bool& Handled) {
      log.push_back("click");
      Handled = true;
    });
    // The button was added after the panel was built, so the layout is renewed before a press aims
    // at it.
    grid->LayoutChanged();
    return grid;
  };
  const auto at = [](TMouseGridVd* Grid, rtl::Integer Index, rtl::Integer Row, int DX) {
    const gfx::TPoint origin = Grid->RowPanelCellOrigin(Row);
    const TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(Index)->RowPlacement();
    return Grid->ClientToScreen(gfx::TPoint{origin.X + p.DataCellLeft + DX, origin.Y + p.Top + 5});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    log.clear();
    TMouseGridVd* grid = makeGrid();
    const rtl::Integer row = grid->TopDataOffset() + 1;
    H.MouseDown(at(grid, 1, row, 6));
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    // The pressed box is remembered from the press to the release. The release clears it wherever
    // it happens, so a button let go elsewhere doesn't stay pressed.
    EXPECT_NE(grid->MouseDownInCellPlaceBox(), nullptr);
    EXPECT_EQ(CurrentRecord(), 1);
    EXPECT_EQ(grid->PressState().PressedDataCol, 1);
    H.MouseUp(at(grid, c.ReleasedCol, row, c.ReleasedX));
    EXPECT_EQ(log, c.Clicked ? (std::vector<std::string>{"down", "click"}) : std::vector<std::string>{"down"});
    EXPECT_EQ(grid->MouseDownInCellPlaceBox(), nullptr);
    EXPECT_FALSE(grid->IsInplaceEditorVisible());
    rtl::Free(grid);
    H.Advance(1000);  // no double click
  }

  // The button of the current sub-cell opens no editor; its text does.
  log.clear();
  TMouseGridVd* grid = makeGrid();
  const rtl::Integer row = grid->TopDataOffset() + 1;
  // Makes the sub-cell current through its text, which opens no editor yet. From here on a click
  // on the text would open one, so the button's click below shows that the button keeps the press
  // to itself.
  H.Click(at(grid, 1, row, 30));
  ASSERT_EQ(grid->SelectedIndex(), 1);
  H.Advance(1000);
  H.Click(at(grid, 1, row, 6));
  EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));
  EXPECT_FALSE(grid->IsInplaceEditorVisible());
  H.Advance(1000);
  H.Click(at(grid, 1, row, 30));
  EXPECT_TRUE(grid->IsInplaceEditorVisible());
  // Still the two entries of the button's own click: neither click on the text reached the button.
  EXPECT_EQ(log.size(), 2u);
  rtl::Free(grid);

  // An edit button: the editor opens over the sub-cell and its own button takes the press.
  grid = MakePanel({{0, 1, 50}, {0, 1, 60}});
  TColumnVd* picked = grid->Columns()->Columns(1);
  picked->PickList()->Add(u"a");
  // Shows the button while no editor is open, so there is something to press on a sub-cell that
  // isn't current.
  picked->SetAlwaysShowEditButton(true);
  grid->LayoutChanged();
  const TColumnVdInRowPanelPlacement& p = picked->RowPlacement();
  H.StartLog();
  // Four pixels from the right end of the sub-cell is on the edit button. This is the first click
  // on the new grid, and unlike a click on text it opens the editor at once.
  H.Click(at(grid, 1, row, p.DataCellWidth - 4));
  H.StopLog();
  EXPECT_EQ(CurrentRecord(), 1);
  ASSERT_TRUE(grid->IsInplaceEditorVisible());
  std::vector<win::HWND> pressed;
  // The grid gets the press first and passes it on, so its own message is left out. What remains
  // must be one press, in a child window of the editor.
  for (const win::TMessageRecord& r : H.Log())
    if (r.Msg == win::WM_LBUTTONDOWN && r.Wnd != grid->Handle()) pressed.push_back(r.Wnd);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(win::GetParent(pressed[0]), grid->InplaceEditor()->Handle());
  rtl::Free(grid);
}

TEST_F(MouseParts, RowPanelSizingSpotPressAndDoubleClick) {
  // Column 1 (line 1) ends at 30; column 2, over both lines, starts at 101.
  TMouseGridVd* grid = MakePanel({{0, 1, 100}, {1, 1, 30}, {0, 2, 40}});
  const gfx::TPoint origin = grid->RowPanelCellOrigin(0);
  const int edge = origin.X + 30;
  const int y = origin.Y + 20 + 5;
  // A double click on a bottom edge fits nothing; on a right edge it fits the column.
  grid->RowPanelTitleMouseDown(ui::mbLeft, {ui::ssDouble}, origin.X + 10, origin.Y + kRowPanelLine);
  EXPECT_EQ(grid->Columns()->Columns(0)->Width(), 100);
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  // Two pixels past the edge still counts as the sizing spot. The double click fits the column
  // from 30 to 100 and leaves neither a sizing state nor a tracked press behind.
  grid->RowPanelTitleMouseDown(ui::mbLeft, {ui::ssDouble}, edge + 2, y);
  EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 100);
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  EXPECT_FALSE(grid->Tracking());
  // A single press starts the sizing, and the release ends it with the new width.
  grid->Columns()->Columns(1)->SetWidth(30);
  // The double click moved the column's right edge. Setting the width back is not enough, as the
  // press below aims at the placement, and that has to be at 30 again.
  grid->Columns()->RelayoutCellsInRowPanel();
  grid->RowPanelTitleMouseDown(ui::mbLeft, {}, edge, y);
  EXPECT_EQ(grid->GridState(), gsColSizingVd);
  // The release is 15 pixels right of the press, so the width ends at 30 + 15 = 45.
  grid->RowPanelMouseUp(ui::mbLeft, {}, edge + 15, y);
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 45);
}

TEST_F(MouseParts, AGroupRowsExpandZoneFollowsItsLevel) {
  TMouseGridVd* grid = MakeGrid(2);
  TGridGroupDataTreeVd* tree = grid->DataGrouping()->GroupDataTree();
  TGroupDataTreeNodeVd* node = tree->Root();
  for (int level = 1; level <= 3; ++level) {
    // Each node becomes the parent of the next, so the loop ends with the node on level 3.
    node = tree->AddChildDataNode(u"g", node, nullptr);
    node->SetNodeType(dntDataGroupVd);
  }
  ASSERT_EQ(node->Level(), 3);
  const rtl::Integer row = grid->TopDataOffset() + 1;
  const gfx::TRect r = grid->GroupRowRect(grid->IndicatorOffset(), row);
  EXPECT_EQ(r.Left, grid->CellRect(grid->IndicatorOffset(), row).Left);
  EXPECT_EQ(r.Right, grid->CellRect(grid->LastFullVisibleCol(), row).Right);
  // Level 3: from 36 to 54 pixels right of the row's left edge, both included.
  struct Case {
    int Dx;
    bool Toggles;
  };
  // The points lie on both sides of each bound: 35 and 36 at the left, 54 and 55 at the right, so
  // a zone shifted by one pixel fails.
  for (const Case c : {Case{35, false}, Case{36, true}, Case{54, true}, Case{55, false}}) {
    SCOPED_TRACE(c.Dx);
    // The node keeps its state from case to case, so what counts is whether the press changed it.
    // The press at 54 undoes the one at 36.
    const bool before = node->Expanded();
    // The node is passed in directly, so the data need not be grouped; the row only supplies the
    // coordinates.
    grid->GroupRowMouseDown(ui::mbLeft, {}, node, r.Left + c.Dx, r.Top + 3);
    EXPECT_EQ(node->Expanded() != before, c.Toggles);
  }
}

TEST_F(MouseParts, TheTitleFilterRowPassesPressesOnToTheGrid) {
  TMouseGridVd* grid = MakeGrid(2);
  std::vector<ui::TMouseButton> presses;
  grid->SetOnMouseDown(
      [&](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) { presses.push_back(Button); });
  const gfx::TRect r = grid->CellRect(2, 0);
  // A mouse message packs its client point into one value, X in the low word and Y in the high
  // word.
  const win::LPARAM at = win::MAKELPARAM(r.Left + 5, r.Top + 3);
  ui::TMessage left{win::WM_LBUTTONDOWN, win::MK_LBUTTON, at};
  grid->Dispatch(left);
  ui::TMessage right{win::WM_RBUTTONDOWN, win::MK_RBUTTON, at};
  grid->Dispatch(right);
  // Comparing the whole list shows that each press arrives once, with its own button and in order.
  EXPECT_EQ(presses, (std::vector<ui::TMouseButton>{ui::mbLeft, ui::mbRight}));
}

}  // namespace
}  // namespace vd_test
