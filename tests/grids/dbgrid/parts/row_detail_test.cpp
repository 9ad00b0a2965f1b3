// The row detail panel over 30 records on the headless window system: its height clamps, the
// window's place under the current row, the scroll that shows an opened panel, rows an owner
// refuses a panel, the sign and its hit zone, the editor kept off the panel, the keys, the
// grid's menu, a vetoed close, the sizing bar through the window system's non-client
// messages, the panel after a data change, the grid unit's registrations, and the window
// streamed as the grid's child.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/published.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TPoint;
using gfx::TRect;
using win::headless::ksCtrl;

// A number of its own, not taken from the part: a new sign width there needs this one changed as
// well.
constexpr int kSign = 18;

// Counts the context-menu requests that reach the grid.
class TDetailGridVd : public TCustomDBGridVd {
  RTL_CLASS(TDetailGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  // Counts the message and then passes it on, so the grid handles it as it would without the
  // count.
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_CONTEXTMENU) ++ContextMenus;
    TCustomDBGridVd::Dispatch(Message);
  }
  int ContextMenus = 0;
};

class RowDetailTest : public TStdTest {
 protected:
  // The grid is built in the body, when the table and the text engine below already exist.
  RowDetailTest() { Grid = MakeGrid(); }
  // The grid goes before its table, so that no handler of a test hears the table close.
  ~RowDetailTest() override { rtl::Free(Grid); }

  TDetailGridVd* MakeGrid() {
    auto* grid = Make<TDetailGridVd>(0, 0, 300, 200);
    // The columns are bound to the fields by name before the data source is set.
    for (int i = 0; i < 3; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    Table.DataSet->Open();
    grid->SetDataSource(Table.Source.get());
    grid->HandleNeeded();
    grid->LayoutChanged();
    // Active only permits a panel. It stays closed until SetVisible, a key or a click opens it.
    grid->RowDetailPanel()->SetActive(true);
    return grid;
  }
  TRowDetailPanelVd* Panel() const { return Grid->RowDetailPanel(); }
  TRowDetailPanelControlVd* Window() const { return Grid->RowDetailControl(); }
  // Field f0 holds the record's index counted from 0, so its value tells which record is current.
  [[nodiscard]] int Current() const { return static_cast<int>(Table.DataSet->FieldByName(u"f0")->AsInteger()); }
  [[nodiscard]] rtl::Integer FirstCol() const { return Grid->IndicatorOffset(); }
  [[nodiscard]] rtl::Integer DataRow(int Index) const { return Grid->TopDataOffset() + Index; }
  // A point X pixels into the first column's cell of the grid row, half way down the row's own
  // height.
  TPoint InFirstCell(rtl::Integer ARow, int X) const {
    // Half of the cell's height would not do: an open panel adds 120 to it, and the point would
    // fall on the panel instead of the row.
    const TRect r = Grid->CellRect(FirstCol(), ARow);
    return {r.Left + X, r.Top + Grid->StdDefaultRowHeight() / 2};
  }
  void Click(TPoint Client, win::TMouseKey Key = win::mkLeft) { H.Click(Grid->ClientToScreen(Client), Key); }
  // The record Index current.
  void GoTo(int Index) {
    // Going to the first record makes Index absolute. MoveBy alone would count from wherever the
    // last step of the test ended.
    Table.DataSet->First();
    Table.DataSet->MoveBy(Index);
  }
  // The window's rectangle in the grid's client coordinates.
  TRect WindowRect() const {
    return {Window()->Left(), Window()->Top(), Window()->Left() + Window()->Width(),
            Window()->Top() + Window()->Height()};
  }

  // In place before the grid is made and laid out, so its row heights and widths come from this
  // engine in every test.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TColumnsTable Table{3, 30};
  TDetailGridVd* Grid = nullptr;
};

// --- The settings.

TEST_F(RowDetailTest, TheHeightStaysWithinItsBoundsAsItsWritersSay) {
  struct TCase {
    const char* Name;
    std::function<void(TRowDetailPanelVd*)> Act;
    rtl::Integer Height;
  };
  const TCase cases[] = {
      {"a height below the minimum takes the minimum",
       [](TRowDetailPanelVd* P) {
         P->SetMinHeight(20);
         P->SetHeight(5);
       },
       20},
      {"a new minimum above the height raises it", [](TRowDetailPanelVd* P) { P->SetMinHeight(150); }, 150},
      {"a maximum leaves the height as it is", [](TRowDetailPanelVd* P) { P->SetMaxHeight(50); }, 120},
      {"until the height is written",
       [](TRowDetailPanelVd* P) {
         P->SetMaxHeight(50);
         P->SetHeight(90);
       },
       50},
      {"or VertSizing",
       [](TRowDetailPanelVd* P) {
         P->SetMaxHeight(50);
         P->SetVertSizing(true);
       },
       50},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new panel for each case, apart from the grid's own, starts from the default height of 120
    // and the default bounds.
    rtl::Owned<TRowDetailPanelVd> panel(rtl::Create<TRowDetailPanelVd>(Grid));
    c.Act(panel.get());
    EXPECT_EQ(panel->Height(), c.Height);
  }
}

TEST_F(RowDetailTest, AssignCopiesActiveAloneAndTheColourFollowsTheGridWhileParentColorIsOn) {
  rtl::Owned<TRowDetailPanelVd> other(rtl::Create<TRowDetailPanelVd>(Grid));
  other->SetHeight(60);
  // Switched off first, so that Active being true afterwards can only come from the assignment.
  Panel()->SetActive(false);
  other->SetActive(true);
  // Assigns the settings to the grid's own panel. The other's height of 60 must not come along, so
  // 120 is still expected.
  Grid->SetRowDetailPanel(other.get());
  EXPECT_TRUE(Panel()->Active());
  EXPECT_EQ(Panel()->Height(), 120);

  EXPECT_EQ(Panel()->Color(), Grid->FixedColor()) << "the grid's fixed colour at creation";
  EXPECT_FALSE(Panel()->IsColorStored());
  // From here the colour is read from the grid. Writing a colour ends that, and only then is there
  // one worth storing.
  Panel()->SetParentColor(true);
  EXPECT_EQ(Panel()->Color(), Grid->Color());
  Panel()->SetColor(gfx::clAqua);
  EXPECT_FALSE(Panel()->ParentColor()) << "a colour of its own";
  EXPECT_TRUE(Panel()->IsColorStored());
}

// --- Opening, placing, closing.

TEST_F(RowDetailTest, TheWindowLiesUnderTheRowsOwnHeightFromTheSignToTheScrollingAreasEdge) {
  GoTo(2);
  Panel()->SetVisible(true);
  ASSERT_TRUE(Window()->Visible());
  const rtl::Integer row = Grid->Row();
  ASSERT_EQ(row, DataRow(2));
  const TRect cell = Grid->CellRect(FirstCol(), row);
  const TRect w = WindowRect();
  EXPECT_EQ(w.Top, cell.Top + Grid->DataRowHeight(2));
  EXPECT_EQ(w.Left, cell.Left + kSign);
  EXPECT_EQ(w.Right, Grid->HorzAxis()->ContraStart() - Grid->GridLineWidth()) << "Width 0 fills";
  // The room ends where the columns held at the far side begin, less the grid line before them.
  EXPECT_EQ(w.Height(), std::min<int>(120, Grid->VertAxis()->ContraStart() - w.Top));
  // The next row serves as the measure of a row without a panel, so the difference is the panel's
  // full height, even when the window itself is cut at the bottom.
  EXPECT_EQ(Grid->RowHeights(row), Grid->RowHeights(row + 1) + 120) << "the row carries the panel";

  // Written while the panel is open: the window must follow without being closed and opened again.
  Panel()->SetWidth(100);
  EXPECT_EQ(Window()->Width(), 100);

  Panel()->SetVisible(false);
  EXPECT_FALSE(Window()->Visible());
  EXPECT_EQ(Grid->RowHeights(row), Grid->RowHeights(row + 1)) << "the row gives the height back";
}

TEST_F(RowDetailTest, RightToLeftTheWindowStartsLeftOfTheSignAndTheSignsZoneIsMirrored) {
  Grid->SetBiDiMode(ui::bdRightToLeft);
  ASSERT_TRUE(Grid->UseRightToLeftAlignment());
  GoTo(1);
  Panel()->SetWidth(100);
  Panel()->SetVisible(true);
  const TRect cell = Grid->CellRect(FirstCol(), Grid->Row());
  // The sign lies at the cell's right edge, and the window runs leftward from beyond it.
  EXPECT_EQ(WindowRect().Right, cell.Right - kSign);
  EXPECT_EQ(WindowRect().Width(), 100);
  // One pixel inside the right edge hits, while the cell's left end, where the sign stands without
  // mirroring, does not.
  EXPECT_TRUE(Grid->IsRowDetailSignAtPos(ui::mbLeft, {}, cell.Right - 1, cell.Top + 5));
  EXPECT_FALSE(Grid->IsRowDetailSignAtPos(ui::mbLeft, {}, cell.Left + 1, cell.Top + 5));
}

TEST_F(RowDetailTest, AHeightPastTheFooterRowsIsCutToTheRoomAboveThem) {
  // A footer row moves the end of the scrolling area above the client's bottom. Without one the
  // last check could not tell the two limits apart.
  Grid->SetFooterRowCount(1);
  Grid->LayoutChanged();
  Panel()->SetHeight(1000);
  Panel()->SetVisible(true);
  ASSERT_TRUE(Window()->Visible());
  EXPECT_EQ(WindowRect().Bottom, Grid->VertAxis()->ContraStart());
  EXPECT_LT(WindowRect().Bottom, Grid->ClientHeight());
}

TEST_F(RowDetailTest, OpeningOnTheLastVisibleRowScrollsThePanelInButNeverPastTheRowsTop) {
  struct TCase {
    const char* Name;
    rtl::Integer Height;
  };
  for (const TCase& c : {TCase{"a panel that fits shows whole", 60}, TCase{"a taller one stops at the row", 1000}}) {
    SCOPED_TRACE(c.Name);
    // The second pass begins with the tall panel open and the grid scrolled. Closing and scrolling
    // back make both passes start alike.
    Panel()->SetVisible(false);
    GoTo(0);
    Grid->SetTopRow(Grid->FixedRowCount());
    const rtl::Integer last = Grid->LastFullVisibleRow();
    // LastFullVisibleRow gives a grid row. Taking off the rows above the data turns it into a
    // record index, which holds because the grid stands at its top.
    GoTo(static_cast<int>(last - Grid->TopDataOffset()));
    ASSERT_EQ(Grid->Row(), last);
    Panel()->SetHeight(c.Height);
    Panel()->SetVisible(true);
    ASSERT_TRUE(Panel()->Visible());
    EXPECT_TRUE(Window()->Visible()) << "the row is on screen again";
    const TRect row = Grid->CellRect(FirstCol(), Grid->Row());
    const int dataTop = Grid->VertAxis()->FixedBoundary();
    EXPECT_GE(row.Top, dataTop) << "the row's top stays in view";
    if (c.Height == 60) {
      EXPECT_LE(WindowRect().Bottom, Grid->VertAxis()->ContraStart());
    } else {
      // A panel of 1000 can never fit, so the scroll goes as far as it may: the current row
      // becomes the first one under the fixed rows.
      EXPECT_EQ(Grid->TopRow(), Grid->Row());
    }
  }
}

TEST_F(RowDetailTest, OpeningNeedsARecordAndAVetoedCloseKeepsThePanelAndTheRecord) {
  // The panel is still active, but there is no record for it to belong to.
  Table.DataSet->Close();
  Panel()->SetVisible(true);
  EXPECT_FALSE(Panel()->Visible()) << "no active link";
  Table.DataSet->Open();

  bool canHide = false;
  int asked = 0;
  // Asked before a panel closes. Leaving CanHide false must stop whatever wanted to close it, here
  // a move to another record.
  Grid->SetOnRowDetailPanelHide([&](TCustomDBGridVd*, bool& CanHide) {
    ++asked;
    CanHide = canHide;
  });
  GoTo(3);
  Panel()->SetVisible(true);
  ASSERT_TRUE(Panel()->Visible());
  // The move needs the panel closed. Refused, it reports 0 records moved, stays on record 3 and
  // has asked exactly once, not again for each of the two records.
  EXPECT_EQ(Grid->MoveBy(2), 0);
  EXPECT_EQ(Current(), 3);
  EXPECT_TRUE(Panel()->Visible());
  EXPECT_EQ(asked, 1);

  canHide = true;
  // Allowed, the same call moves from 3 to 5 and takes the panel down on the way.
  EXPECT_EQ(Grid->MoveBy(2), 2);
  EXPECT_EQ(Current(), 5);
  EXPECT_FALSE(Panel()->Visible());

  // Opening has its own veto. It leaves the panel closed without an error.
  Grid->SetOnRowDetailPanelShow([](TCustomDBGridVd*, bool& CanShow) { CanShow = false; });
  Panel()->SetVisible(true);
  EXPECT_FALSE(Panel()->Visible()) << "a refused opening";
}

TEST_F(RowDetailTest, ADataChangeKeepsThePanelOnItsOwnRecordOnly) {
  GoTo(1);
  Panel()->SetVisible(true);
  // Editing and posting send data changes to the grid although the record stays the same, so a
  // change alone must not close the panel.
  Table.DataSet->Edit();
  Table.DataSet->FieldByName(u"f1")->SetAsInteger(77);
  Table.DataSet->Post();
  EXPECT_TRUE(Panel()->Visible()) << "the same record, still read";
  EXPECT_TRUE(Window()->Visible());

  // Another record takes the deleted one's place as current. The panel must not pass over to it.
  Table.DataSet->Delete();
  EXPECT_FALSE(Panel()->Visible()) << "the record went";
  EXPECT_FALSE(Window()->Visible());

  // From here on every step opens the panel again, because the one before has closed it.
  Panel()->SetVisible(true);
  Table.DataSet->Next();
  EXPECT_FALSE(Panel()->Visible()) << "the dataset moved on";

  Panel()->SetVisible(true);
  Table.DataSet->Close();
  EXPECT_FALSE(Panel()->Visible()) << "the link went inactive";
  EXPECT_FALSE(Window()->Visible());
  // The last step needs an open dataset, or the panel would not open to be switched off.
  Table.DataSet->Open();

  Panel()->SetVisible(true);
  Panel()->SetActive(false);
  EXPECT_FALSE(Panel()->Visible()) << "switched off";
  EXPECT_FALSE(Window()->Visible());
}

// --- The sign.

// The vertical strokes drawn in R: a plus box has one, a minus box none.
int VerticalStrokesIn(const std::vector<gfx::TDrawRecord>& Records, const TRect& R) {
  int count = 0;
  for (const gfx::TDrawRecord& r : Records) {
    // A stroke is a line of two points. Polylines and other shapes are passed over.
    if (r.Kind != gfx::dkLine || r.Points.size() != 2) continue;
    const TPoint a = r.Points[0];
    const TPoint b = r.Points[1];
    // Vertical, inside the strip and shorter than 8 pixels. The length limit keeps longer vertical
    // lines out of the count, so one that crosses the strip does not look like a plus.
    if (a.X == b.X && a.Y != b.Y && a.X >= R.Left && a.X < R.Right && std::min(a.Y, b.Y) >= R.Top &&
        std::max(a.Y, b.Y) <= R.Bottom && std::abs(a.Y - b.Y) < 8)
      ++count;
  }
  return count;
}

TEST_F(RowDetailTest, TheSignIsMinusOnTheOpenCurrentRowPlusElsewhereAndNothingOnARefusedRow) {
  // Refuses the row whose f0 is 2. The handler reads the table's field, so it relies on the grid
  // having that row's record read while it asks, also during a paint of rows that are not current.
  Grid->SetOnCheckRowHaveDetailPanel(
      [this](TCustomDBGridVd*, bool& Has) { Has = Table.DataSet->FieldByName(u"f0")->AsInteger() != 2; });
  GoTo(1);
  Panel()->SetVisible(true);
  const std::vector<gfx::TDrawRecord> records = vd_test::RecordPaint(Grid);
  // Covers the row's own height only, so on the open row the panel's room below is left out of the
  // count.
  const auto strip = [this](int Record) {
    const TRect cell = Grid->CellRect(FirstCol(), DataRow(Record));
    return TRect{cell.Left, cell.Top, cell.Left + kSign, cell.Top + Grid->StdDefaultRowHeight()};
  };
  EXPECT_EQ(VerticalStrokesIn(records, strip(0)), 1) << "plus";
  EXPECT_EQ(VerticalStrokesIn(records, strip(1)), 0) << "minus";
  EXPECT_EQ(VerticalStrokesIn(records, strip(3)), 1) << "plus";
  int fills = 0;
  int rectangles = 0;
  for (const gfx::TDrawRecord& r : records) {
    // Keeps what lies wholly within the refused row's strip, with two pixels allowed past its
    // bottom.
    if (r.Rect.Left < strip(2).Left || r.Rect.Right > strip(2).Right || r.Rect.Top < strip(2).Top ||
        r.Rect.Bottom > strip(2).Bottom + 2)
      continue;
    // A fill of exactly the sign's width is the strip's background. It is still painted on a
    // refused row, so no gap shows, but the box is not.
    if (r.Kind == gfx::dkFill && r.Rect.Width() == kSign) ++fills;
    if (r.Kind == gfx::dkRectangle) ++rectangles;
  }
  EXPECT_EQ(fills, 1) << "the refused row's strip";
  EXPECT_EQ(rectangles, 0) << "no box on the refused row";
  EXPECT_EQ(VerticalStrokesIn(records, strip(2)), 0);
}

TEST_F(RowDetailTest, TheSignsHitZoneIsItsEighteenPixelsAndAClickTogglesThePanelOnItsRow) {
  Grid->SetOnCheckRowHaveDetailPanel(
      [this](TCustomDBGridVd*, bool& Has) { Has = Table.DataSet->FieldByName(u"f0")->AsInteger() != 2; });
  // Takes a distance from the cell's left edge, so 0 and 17 are the zone's first and last pixel
  // and 18 is the cell's own.
  const auto hit = [this](rtl::Integer ARow, int X) {
    const TPoint p = InFirstCell(ARow, X);
    return Grid->IsRowDetailSignAtPos(ui::mbLeft, {}, p.X, p.Y);
  };
  EXPECT_TRUE(hit(DataRow(1), 0));
  EXPECT_TRUE(hit(DataRow(1), kSign - 1));
  EXPECT_FALSE(hit(DataRow(1), kSign));
  EXPECT_FALSE(hit(DataRow(2), 5)) << "a refused row";
  // The row above the first data row has the same column and the same distance, but no record.
  EXPECT_FALSE(hit(Grid->TopDataOffset() - 1, 5)) << "the title";
  {
    const TRect second = Grid->CellRect(FirstCol() + 1, DataRow(1));
    EXPECT_FALSE(Grid->IsRowDetailSignAtPos(ui::mbLeft, {}, second.Left + 5, second.Top + 5)) << "another column";
  }

  Click(InFirstCell(DataRow(3), 9));
  EXPECT_EQ(Current(), 3);
  EXPECT_TRUE(Panel()->Visible()) << "the press moved to the row and opened its panel";
  // A second passes on the harness's clock, so the next press counts as a new click and not as the
  // second half of a double click.
  H.Advance(1000);
  Click(InFirstCell(DataRow(3), 9));
  EXPECT_FALSE(Panel()->Visible());

  H.Advance(1000);
  // Without a sign the press is an ordinary one: it still moves to the row.
  Click(InFirstCell(DataRow(2), 9));
  EXPECT_EQ(Current(), 2);
  EXPECT_FALSE(Panel()->Visible()) << "the refused row's strip opens nothing";
}

class RowDetailRowPanelTest : public TRowPanelTest<TRowPanelGridVd> {};

// In a row panel the sign's zone starts at the master cell's reading start.
TEST_F(RowDetailRowPanelTest, APressOnTheSignOfARowPanelsRowMovesThereAndOpensItsPanel) {
  TRowPanelGridVd* grid = MakePanel({{0, 1, 80}, {0, 1, 80}, {1, 1, 80}});
  grid->RowDetailPanel()->SetActive(true);
  // The grid row of record 2. The click has to bring that record current as well as open its
  // panel.
  const rtl::Integer row = grid->TopDataOffset() + 2;
  const TRect cell = grid->CellRect(grid->IndicatorOffset(), row);
  H.Click(grid->ClientToScreen(TPoint{cell.Left + 5, cell.Top + 5}));
  EXPECT_EQ(table->DataSet->FieldByName(u"f0")->AsInteger(), 2);
  EXPECT_TRUE(grid->RowDetailPanel()->Visible());
  H.Advance(1000);
  // 23 pixels into the cell. Had the press counted as one on the sign, it would have toggled the
  // open panel shut.
  H.Click(grid->ClientToScreen(TPoint{cell.Left + kSign + 5, cell.Top + 5}));
  EXPECT_TRUE(grid->RowDetailPanel()->Visible()) << "past the sign the press is the cell's";
  // The grid goes before the fixture takes down the table it reads.
  rtl::Free(grid);
}

// --- The editor.

TEST_F(RowDetailTest, TheEditorNeverReachesIntoThePanel) {
  GoTo(1);
  // Taken while the panel is closed, as the bound the editor must not exceed once it is open.
  const TRect plain = Grid->GetEditRect(FirstCol(), Grid->Row());
  Panel()->SetVisible(true);
  const TRect r = Grid->GetEditRect(FirstCol(), Grid->Row());
  EXPECT_LE(r.Bottom, WindowRect().Top);
  // The cell now includes the panel's height, so the editor's bottom is taken from the row's own
  // height instead.
  EXPECT_EQ(r.Bottom, Grid->CellRect(FirstCol(), Grid->Row()).Top + Grid->DataRowHeight(1)) << "the row's own height";
  EXPECT_LE(r.Bottom, plain.Bottom);
  EXPECT_EQ(r.Left, Grid->CellRect(FirstCol(), Grid->Row()).Left + kSign) << "clear of the sign";
  // The sign stands in the first column alone, but the panel lies under the whole row: the left
  // edge is the cell's, the bottom is still limited.
  const TRect other = Grid->GetEditRect(FirstCol() + 1, Grid->Row());
  EXPECT_EQ(other.Left, Grid->CellRect(FirstCol() + 1, Grid->Row()).Left) << "only the first column";
  EXPECT_LE(other.Bottom, WindowRect().Top);
}

// Cell buttons of the column take their room from the editor, each on its own side, and
// swap sides when the grid reads right to left.
TEST_F(RowDetailTest, TheColumnsCellButtonsStayClearOfTheEditor) {
  GoTo(1);
  const rtl::Integer col = FirstCol() + 1;
  TColumnVd* column = Grid->Columns()->Columns(1);
  // Unequal widths, so that left and right margins differ and a swap, or a missing one, shows in
  // the rectangle.
  for (auto [placement, width] : {std::pair{ebhpLeftVd, 10}, std::pair{ebhpRightVd, 14}}) {
    TCellButtonVd* button = column->CellButtons()->Add();
    button->SetHorzPlacement(placement);
    button->SetWidth(width);
  }
  // Read once, before mirroring. The same two values are then expected on opposite sides.
  const rtl::Integer left = column->GetCellEditorLeftMargin();
  const rtl::Integer right = column->GetCellEditorRightMargin();
  ASSERT_GT(left, 0);
  ASSERT_GT(right, left);
  const TRect cell = Grid->CellRect(col, Grid->Row());
  TRect r = Grid->GetEditRect(col, Grid->Row());
  EXPECT_EQ(r.Left, cell.Left + left);
  EXPECT_EQ(r.Right, cell.Right - right);
  Grid->SetBiDiMode(ui::bdRightToLeft);
  // Mirroring moves the column as well, so its cell has to be fetched again before comparing.
  const TRect mirrored = Grid->CellRect(col, Grid->Row());
  r = Grid->GetEditRect(col, Grid->Row());
  EXPECT_EQ(r.Left, mirrored.Left + right);
  EXPECT_EQ(r.Right, mirrored.Right - left);
}

TEST_F(RowDetailTest, TheCurrentRowsHintEndsAtTheRowsOwnHeightOverAnOpenPanel) {
  Grid->SetHint(u"hint");
  GoTo(3);
  Panel()->SetVisible(true);
  // Sends the hint request the way the application does: the grid gets the address of the hint's
  // data and writes its answer into it.
  const auto ask = [this](rtl::Integer ARow) {
    const TRect cell = Grid->CellRect(FirstCol() + 1, ARow);
    H.MoveTo(Grid->Handle(), TPoint{cell.Left + 5, cell.Top + 5});
    ui::THintInfo info;
    info.HintControl = Grid;
    info.CursorPos = TPoint{cell.Left + 5, cell.Top + 5};
    info.HintPos = Grid->ClientToScreen(TPoint{cell.Left + 5, cell.Top + 25});
    info.HintMaxWidth = 1000;
    // Starts as the whole client area, so the narrower rectangle that comes back is the grid's
    // doing.
    info.CursorRect = Grid->ClientRect();
    info.HintStr = Grid->Hint();
    Grid->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info));
    return info.CursorRect;
  };
  const TRect current = Grid->CellRect(FirstCol() + 1, Grid->Row());
  // The rectangle stops at the row's own height although the cell reaches further down, so the
  // cell's hint does not cover the panel.
  EXPECT_EQ(ask(Grid->Row()), (TRect{current.Left, current.Top, current.Right, current.Top + Grid->DataRowHeight(3)}));
  EXPECT_EQ(ask(DataRow(1)), Grid->CellRect(FirstCol() + 1, DataRow(1))) << "other rows keep their cell";
  win::ReleaseCapture();
}

// --- The keys.

TEST_F(RowDetailTest, CtrlDownOpensAndFocusesThePanelAndCtrlUpReturnsTheFocus) {
  // A child of the detail window, to give the panel a control that can take the focus.
  auto* edit = Make<ui::TEdit>(10, 10, 80, 20, Window());
  GoTo(1);
  Grid->SetFocus();
  H.Press(win::VK_DOWN, ksCtrl);
  EXPECT_TRUE(Panel()->Visible());
  EXPECT_EQ(Current(), 1) << "no move";
  EXPECT_TRUE(edit->Focused()) << "the first tab stop";

  H.Press(win::VK_UP, ksCtrl);
  EXPECT_TRUE(Grid->Focused());
  EXPECT_TRUE(Panel()->Visible());

  // Ctrl is not needed once the panel is open. The key that would move to record 2 goes into the
  // panel instead.
  H.Press(win::VK_DOWN);
  EXPECT_TRUE(edit->Focused()) << "Down enters the open panel";
  EXPECT_EQ(Current(), 1);
  // Puts the focus back on the grid, which must have it to get the next keys.
  H.Press(win::VK_UP, ksCtrl);

  // A row without a panel takes Ctrl+Down as nothing at all.
  Panel()->SetVisible(false);
  Grid->SetOnCheckRowHaveDetailPanel([](TCustomDBGridVd*, bool& Has) { Has = false; });
  H.Press(win::VK_DOWN, ksCtrl);
  EXPECT_FALSE(Panel()->Visible());
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(RowDetailTest, TheKeypadKeysToggleOpenAndCloseWithoutReachingTheEditor) {
  GoTo(1);
  Grid->SetFocus();
  struct TStep {
    rtl::Word Key;
    bool Open;
  };
  // The steps build on one another: multiply opens and closes, add opens and leaves an open panel
  // open, subtract closes and leaves a closed one closed.
  for (const TStep& s : {TStep{win::VK_MULTIPLY, true}, TStep{win::VK_MULTIPLY, false}, TStep{win::VK_ADD, true},
                         TStep{win::VK_ADD, true}, TStep{win::VK_SUBTRACT, false}, TStep{win::VK_SUBTRACT, false}}) {
    SCOPED_TRACE(s.Key);
    H.Press(s.Key);
    EXPECT_EQ(Panel()->Visible(), s.Open);
    // These keys are characters too, and a character would normally start the editor, so the grid
    // must use them up.
    EXPECT_FALSE(Grid->EditorMode());
  }
  EXPECT_EQ(Current(), 1);
}

// --- The window.

TEST_F(RowDetailTest, WithParentPopupMenuOffARightClickOnThePanelAsksTheGridForNoMenu) {
  Panel()->SetVisible(true);
  ASSERT_TRUE(Window()->HandleAllocated());
  // A point in the window itself, as no control lies on the panel in this test.
  const TPoint at = Window()->ClientToScreen(TPoint{20, 20});
  // The panel has no menu to show, so the request goes on to its parent and the grid's counter
  // goes to 1.
  H.Click(at, win::mkRight);
  EXPECT_EQ(Grid->ContextMenus, 1) << "passed on by default";
  // Set on the settings object while the window is open, and handed on to the window at once.
  Panel()->SetParentPopupMenu(false);
  EXPECT_FALSE(Window()->ParentPopupMenu());
  H.Click(at, win::mkRight);
  EXPECT_EQ(Grid->ContextMenus, 1);
}

TEST_F(RowDetailTest, TheSizingBarIsABorderBelowTheClientAreaThatDragsTheHeight) {
  Panel()->SetVertSizing(true);
  // Above the default of 120, so the drag has 20 pixels to go before the clamp.
  Panel()->SetMaxHeight(140);
  GoTo(0);
  Panel()->SetVisible(true);
  ASSERT_TRUE(Window()->HandleAllocated());
  TRect window{};
  win::GetWindowRect(Window()->Handle(), window);
  // What is left of the window's height without the client area and the bar, that is the borders.
  // A negative value would mean that the bar lies inside the client area.
  const int frame = window.Height() - Window()->ClientHeight() - 8;
  EXPECT_GE(frame, 0) << "the bar's 8 pixels are outside the client area";
  // The hit test takes screen coordinates. Y counts from the window's top edge, not from the
  // client area's.
  const auto hitAt = [&](int Y) {
    return win::SendMessage(Window()->Handle(), win::WM_NCHITTEST, 0,
                            win::PointToLParam(TPoint{window.Left + 30, window.Top + Y}));
  };
  const TPoint origin = Window()->ClientToScreen(TPoint{0, 0});
  // The client area's bottom measured from the window's top, which takes in any border above it.
  const int clientBottom = origin.Y - window.Top + Window()->ClientHeight();
  EXPECT_EQ(hitAt(clientBottom + 2), win::HTBORDER);
  // SizeArea remembers the outcome of the last hit test, so it has to be read straight after the
  // one it belongs to.
  EXPECT_TRUE(Window()->SizeArea());
  EXPECT_NE(hitAt(clientBottom - 2), win::HTBORDER);
  EXPECT_FALSE(Window()->SizeArea());

  const TPoint bar{window.Left + 30, window.Top + clientBottom + 3};
  // The move brings about the hit test that marks the sizing area, and the cursor is then chosen
  // by that mark.
  H.MoveTo(bar);
  EXPECT_EQ(win::GetCursor(), ui::Screen()->Cursors(ui::crVSplit));

  // Dragged down by 10, then past the maximum.
  H.MouseDown(bar);
  EXPECT_TRUE(Window()->MouseCapture());
  H.MoveTo(TPoint{bar.X, bar.Y + 10});
  // 120 + 10. The next move stands 60 below the press, which would make 180 and is cut to 140.
  EXPECT_EQ(Panel()->Height(), 130);
  H.MoveTo(TPoint{bar.X, bar.Y + 60});
  EXPECT_EQ(Panel()->Height(), 140) << "the writer's clamp";
  H.MouseUp(TPoint{bar.X, bar.Y + 60});
  EXPECT_FALSE(Window()->MouseCapture());
  // The panel may be 140 high while the window is cut shorter above the footers, so the smaller of
  // the two is expected.
  EXPECT_EQ(Window()->Height(), std::min<int>(140, Grid->VertAxis()->ContraStart() - Window()->Top()));

  // The two bevel lines on top of the bar, and the bar's face under them.
  win::GetWindowRect(Window()->Handle(), window);
  // The bar is outside the client area and is painted with the frame, which needs RDW_FRAME. An
  // ordinary invalidation would leave it as it was.
  win::RedrawWindow(Window()->Handle(), nullptr, 0, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_UPDATENOW);
  win::HDC dc = win::GetWindowDC(Window()->Handle());
  // The bar's top line in window coordinates, with one pixel of border below the bar's 8. In a
  // window 140 high that is 131: the shadow at 131, the highlight at 132, and the face from there
  // to 138.
  const int y = window.Height() - 8 - 1;
  EXPECT_EQ(gfx::GetPixel(dc, 10, y), gfx::ColorToRGB(gfx::clBtnShadow));
  EXPECT_EQ(gfx::GetPixel(dc, 10, y + 1), gfx::ColorToRGB(gfx::clBtnHighlight));
  EXPECT_EQ(gfx::GetPixel(dc, 10, y + 3), gfx::ColorToRGB(gfx::clBtnFace));
  win::ReleaseDC(Window()->Handle(), dc);

  // Without the bevel the face starts at the bar's top line.
  Panel()->SetSizingBarBeveled(false);
  win::RedrawWindow(Window()->Handle(), nullptr, 0, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_UPDATENOW);
  dc = win::GetWindowDC(Window()->Handle());
  EXPECT_EQ(gfx::GetPixel(dc, 10, y), gfx::ColorToRGB(gfx::clBtnFace));
  win::ReleaseDC(Window()->Handle(), dc);

  // A designer gets the bar, the client area stays the window's.
  const auto design = [this](int Y) {
    return Window()->Perform(win::CM_DESIGNHITTEST, 0, win::PointToLParam(TPoint{20, Y}));
  };
  EXPECT_EQ(design(Window()->ClientHeight() + 2), -1);
  EXPECT_EQ(design(Window()->ClientHeight() - 2), 0);
}

// --- The unit and streaming.

TEST_F(RowDetailTest, TheGridUnitRegistersTheWindowForStreamingAndForTheScrollBoxStyleHook) {
  // Nothing here registers the class. Finding it by name shows that linking the grid is enough for
  // a reader to create the window.
  EXPECT_EQ(rtl::GetClass(u"TRowDetailPanelControlVd"), TRowDetailPanelControlVd::StaticClass());
  // The pair ties the window's class to the hook. Without it the window would not be found under
  // its own class in this list.
  const auto hooks = gfx::TStyleManager::StyleHooks();
  EXPECT_NE(std::find(hooks.begin(), hooks.end(),
                      std::pair<const rtl::TClass*, const rtl::TClass*>{TRowDetailPanelControlVd::StaticClass(),
                                                                        gfx::TScrollBoxStyleHook::StaticClass()}),
            hooks.end());
}

class RowDetailStreamTest : public RowDetailTest {
 protected:
  // The grid written as it stands, against Ancestor when given.
  rtl::TMemoryStream& Written(TCustomDBGridVd* Ancestor = nullptr) {
    // Against an ancestor only the differences are written, as in an inherited form.
    if (Ancestor != nullptr)
      rtl::WriteDescendent(&Stream, Grid, Ancestor);
    else
      rtl::WriteComponent(&Stream, Grid);
    // Writing leaves the position at the end, where a reader would find nothing.
    Stream.SetPosition(0);
    return Stream;
  }
  // Reads into Target the way a form's reader reaches one of its grids: the form owns the
  // components the stream names.
  void ReadInto(TCustomDBGridVd* Target, rtl::TReader& Reader) {
    // Root and owner have to be set before the component is read, because the reader looks up and
    // places the named components through them.
    Reader.SetRoot(Owner);
    Reader.SetOwner(Owner);
    Reader.ReadSignature();
    Reader.ReadComponent(Target);
  }
  rtl::TMemoryStream Stream;
};

TEST_F(RowDetailStreamTest, TheDetailWindowIsTheGridsOneChildAndIsReadIntoTheGridsOwn) {
  std::vector<rtl::TComponent*> children;
  Grid->GetChildren([&](rtl::TComponent* Child) { children.push_back(Child); }, Owner);
  ASSERT_EQ(children.size(), 1U);
  EXPECT_EQ(children[0], Window());

  GoTo(1);
  // Opened before writing, so the stream carries bounds that a newly made grid's window does not
  // have.
  Panel()->SetVisible(true);
  const TRect placed = WindowRect();
  Written();
  auto* target = Make<TDetailGridVd>(0, 0, 300, 200);
  // The window and the component count are noted before the read. A reader left to itself would
  // create the streamed window as a new component, which would change the count.
  TRowDetailPanelControlVd* own = target->RowDetailControl();
  const rtl::Integer owned = target->ComponentCount();
  {
    rtl::TReader reader(&Stream);
    ReadInto(target, reader);
  }
  EXPECT_EQ(target->RowDetailControl(), own);
  EXPECT_EQ(target->ComponentCount(), owned) << "no second window";
  EXPECT_EQ(own->Width(), placed.Width()) << "the stream's values went into it";
}

// The panel's bevels and border are published by name, stored only where they differ from
// their defaults, and written through the panel's own setters.
TEST_F(RowDetailTest, ThePanelsBevelsAndBorderArePublished) {
  struct TCase {
    const char16_t* Name;
    rtl::Int64 Value;
  };
  // Every value differs from its property's default. BevelEdges is a set and travels as a bit
  // mask, so the top edge alone is one bit at the position of beTop.
  const TCase cases[] = {{u"BevelInner", ui::bvNone},
                         {u"BevelOuter", ui::bvRaised},
                         {u"BevelKind", ui::bkFlat},
                         {u"BorderStyle", ui::bsNone},
                         {u"BevelEdges", 1 << ui::beTop}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Name));
    const rtl::TPropInfo* prop = rtl::GetPropInfo(Panel(), c.Name);
    ASSERT_NE(prop, nullptr);
    // Checked before and after the write, since the default decides whether the property goes into
    // a stream.
    EXPECT_TRUE(prop->IsDefaultValue(Panel()));
    prop->SetOrd(Panel(), c.Value);
    EXPECT_EQ(prop->GetOrd(Panel()), c.Value);
    EXPECT_FALSE(prop->IsDefaultValue(Panel()));
  }
  // Read through the panel's own getters, to show that the writes by name reached the same fields.
  EXPECT_EQ(Panel()->BevelKind(), ui::bkFlat);
  EXPECT_EQ(Panel()->BorderStyle(), ui::bsNone);
  EXPECT_EQ(Panel()->BevelEdges(), ui::TBevelEdges{ui::beTop});
}

TEST_F(RowDetailStreamTest, AnInheritedWindowMissingFromTheFormIsTheGridsOwn) {
  auto* ancestor = Make<TDetailGridVd>(0, 0, 300, 200);
  // Both grids have a detail window, so the stream names it as an inherited one.
  Written(ancestor);
  auto* target = Make<TDetailGridVd>(0, 0, 300, 200);
  const rtl::Integer owned = target->ComponentCount();
  rtl::TReader reader(&Stream);
  // The form owns no component by the name the reader looks for. The grid has to supply its own
  // window then, or the read would fail.
  EXPECT_NO_THROW(ReadInto(target, reader));
  EXPECT_EQ(target->ComponentCount(), owned);
}

TEST_F(RowDetailStreamTest, TheReadersHooksComeBackWhenTheReadFails) {
  Written();
  // Cut short inside the grid's properties.
  rtl::TMemoryStream cut;
  // Written has put the stream back at its start, so this copies the first half.
  cut.CopyFrom(&Stream, Stream.Size() / 2);
  cut.SetPosition(0);
  auto* target = Make<TDetailGridVd>(0, 0, 300, 200);
  rtl::TReader reader(&cut);
  int created = 0;
  int missing = 0;
  // Set before the read. The grid puts its own hooks in their place while it reads, and must put
  // these back even when the read ends in an exception.
  reader.OnCreateComponent = [&](rtl::TReader*, const rtl::TClass*, rtl::TComponent*&) { ++created; };
  reader.OnAncestorNotFound = [&](rtl::TReader*, const rtl::String&, const rtl::TClass*, rtl::TComponent*&) {
    ++missing;
  };
  EXPECT_ANY_THROW(ReadInto(target, reader));
  // The test's hooks leave this null. The grid's would have put its detail window there.
  rtl::TComponent* component = nullptr;
  reader.OnCreateComponent(&reader, TRowDetailPanelControlVd::StaticClass(), component);
  reader.OnAncestorNotFound(&reader, u"RowDetailData", TRowDetailPanelControlVd::StaticClass(), component);
  EXPECT_EQ(component, nullptr) << "the grid's hooks are gone";
  // Counts the direct call above and nothing else, so the failed read did not go through the
  // test's hooks either.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(missing, 1);
}

}  // namespace
}  // namespace vd_test
