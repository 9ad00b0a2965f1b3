// The data grid's press, move and release, driven by injected mouse input: title clicks and
// drags, sort marking, check-box steps, record selection by Shift-clicks and indicator drags,
// auto-scrolling past the data area on the virtual clock, automatic dragging from a selected
// cell, column selection under the column-selection cursor, width fitting by a double click,
// where OnMouseDown fires, a title click on a column that cannot be sorted, and the grid
// freed with the drop-down its edit button opened.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "components/grid/inplace/inplace_edit.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/grid_centre.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Keeps the grid timer's last setting: the interval is the one thing of auto-scrolling the
// clock cannot show once a step moves no row.
class TTimedDBGridVd : public TCustomDBGridVd {
  RTL_CLASS(TTimedDBGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  // Remembers the interval before passing the call on. A stop is kept as -1 and not as 0, because
  // 0 is a real setting here: steps with no pause between them.
  void SetGridTimer(bool Enabled, rtl::Integer Interval) override {
    TimerInterval = Enabled ? Interval : -1;
    TCustomDBGridVd::SetGridTimer(Enabled, Interval);
  }
  rtl::Integer TimerInterval = -1;  // -1: stopped
};

// Three integer columns over eight records (record r holds r), on a shown form.
class MouseTest : public TStdTest {
 public:
  // The scenarios act on the fixture they are handed.
  using TStdTest::Form;
  using TStdTest::H;
  // Member initialisers run before this body, so the fixed text engine is already in place, and
  // Grid is already null, when NewGrid lays out the first grid.
  MouseTest() { NewGrid(); }

  void NewGrid(int Records = 8) {
    // The old grid goes first, while the table and source it is bound to still exist. The
    // assignment below destroys them.
    if (Grid != nullptr) rtl::Free(Grid);
    table = std::make_unique<TColumnsTable>(3, Records);
    Grid = Make<TTimedDBGridVd>(10, 10, 360, 250);
    // Column i of the collection stands at grid column i + 1, because grid column 0 is the
    // indicator. Column(0) is therefore pressed through Mid(1, row), and its field is f0.
    for (int i = 0; i < 3; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    table->DataSet->Open();
    Grid->SetDataSource(table->Source.get());
    Grid->HandleNeeded();
    Grid->LayoutChanged();
    Grid->SetOnMouseDown([this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++MouseDowns; });
    Grid->SetOnTitleBtnClick([this](rtl::TObject*, rtl::Integer, TColumnVd*) { ++TitleClicks; });
    // Cleared here as well as at construction, since a test may build several grids and each must
    // count its own events from zero.
    MouseDowns = 0;
    TitleClicks = 0;
  }
  TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  // The middle of a cell, moved by DX and DY.
  gfx::TPoint Mid(int Col, int Row, int DX = 0, int DY = 0) const {
    // CellRect answers in client coordinates. Row 0 is the title row and data rows start at
    // TopDataOffset(), so on an unscrolled grid Mid(2, top + 1) is the f1 cell of record 1.
    const gfx::TRect r = Grid->CellRect(Col, Row);
    return {(r.Left + r.Right) / 2 + DX, (r.Top + r.Bottom) / 2 + DY};
  }
  // Needed for H.MouseDown, H.MoveTo, H.MouseUp and H.Click, which take screen points. H.Drag and
  // H.DoubleClick take the grid's handle and client points instead, so their arguments must not go
  // through here.
  gfx::TPoint Screen(gfx::TPoint P) const { return Grid->ClientToScreen(P); }
  void Click(gfx::TPoint P, int Shift = 0) { H.Click(Screen(P), win::mkLeft, Shift); }
  void Drag(gfx::TPoint From, gfx::TPoint To) { H.Drag(Grid->Handle(), From, To); }
  // Press, move and release, with the state looked at before the release.
  void DragAndLook(gfx::TPoint From, gfx::TPoint To, const std::function<void()>& Look) {
    H.MouseDown(Screen(From));
    H.MoveTo(Screen(To));
    // Runs with the button still down, the only moment when states such as column moving or
    // dragging can be seen. The release then comes at the same point, so it adds no distance of
    // its own.
    Look();
    H.MouseUp(Screen(To));
  }
  // Read from the dataset's cursor, not from the grid's row. As record r holds r, the answer is
  // also the record's zero-based position.
  [[nodiscard]] int Current() const { return static_cast<int>(table->DataSet->FieldByName(u"f0")->AsInteger()); }
  // The records whose rows are selected, in record order.
  [[nodiscard]] std::vector<int> SelectedRecords() const {
    std::vector<int> result;
    db::TDataSet* data = table->DataSet.get();
    // CurrentRowSelected answers for the record the dataset stands on, so the loop has to move the
    // cursor. The bookmark puts it back, and a check of Current() after this call still sees the
    // record the mouse left.
    const db::TBookmark keep = data->Bookmark();
    for (data->First(); !data->Eof(); data->Next())
      if (Grid->SelectedRows()->CurrentRowSelected()) result.push_back(Current());
    data->GotoBookmark(keep);
    return result;
  }
  // Record Index current.
  void GoTo(int Index) {
    // Starting from the first record turns the relative MoveBy into an absolute, zero-based
    // position: GoTo(2) ends on the record that holds 2.
    table->DataSet->First();
    table->DataSet->MoveBy(Index);
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
  // Held by the base type because some tests put a TBoxedDBGridVd here. It must point to the live
  // grid or be null, since NewGrid frees whatever it finds in it.
  TCustomDBGridVd* Grid = nullptr;
  [[nodiscard]] rtl::Integer TimerInterval() const {
    const auto* timed = dynamic_cast<const TTimedDBGridVd*>(Grid);
    // -2 says that the current grid records no timer at all, which keeps that case apart from -1,
    // a stopped timer.
    return timed != nullptr ? timed->TimerInterval : -2;
  }
  // The ids of the columns in the column selection, in its order.
  [[nodiscard]] std::vector<int> SelectedColumns() const {
    std::vector<int> result;
    TDBGridVdSelectionCols* columns = Grid->SelectionVd()->Columns();
    // These are zero-based collection indexes, one less than the grid column pressed: selecting by
    // the title at grid column 1 gives 0.
    for (rtl::Integer i = 0; i < columns->Count(); ++i) result.push_back(static_cast<int>(columns->Column(i)->Index()));
    return result;
  }
  int MouseDowns = 0;
  int TitleClicks = 0;
};

// One row of the scenario table. Act receives the fixture, so the lambdas need no captured this,
// and Name goes into the trace of a failed check.
struct TScenario {
  const char* Name;
  std::function<void(MouseTest&)> Act;
};

// Each scenario gets a fresh grid, but the form, the injected input and the virtual clock are
// shared by them all. A scenario must therefore let go of the keys and buttons it pressed, or the
// next one starts with them held.
TEST_F(MouseTest, PressMoveAndRelease) {
  const auto titleButtons = [](MouseTest& T) {
    // OnTitleBtnClick, which TitleClicks counts, belongs to titles that are buttons. A press on
    // such a title also raises no OnMouseDown, unlike a press on a plain title.
    for (int i = 0; i < 3; ++i) T.Column(i)->Title()->SetTitleButton(true);
  };
  const auto keyImages = [](MouseTest& T, gfx::TCustomImageList* Images) {
    T.Column(1)->SetImageList(Images);
    ASSERT_EQ(T.Column(1)->GetBarType(), ctKeyImageList);
    // The steps start from a known value: record 2 holds 2 in f1, so one step up gives 3. Six
    // images leave room for that.
    T.GoTo(2);
  };
  // Whole rows 1 to 3 selected by a click and a Shift-click, in a grid that drags
  // automatically; answers the first data row.
  const auto selectThreeRowsToDrag = [](MouseTest& T) {
    SetOption(T.Grid, dgMultiSelect, true);
    SetOption(T.Grid, dgRowSelect, true);
    SetOptionVd(T.Grid, dghClearSelection, true);
    // Automatic dragging can be on before the rows are selected, because it only changes presses
    // on cells already selected. Both clicks below land on unselected rows and act as ordinary
    // presses.
    T.Grid->SetDragMode(ui::dmAutomatic);
    const int top = T.Grid->TopDataOffset();
    T.Click(T.Mid(2, top + 1));
    T.Click(T.Mid(2, top + 3), win::headless::ksShift);
    // EXPECT and not ASSERT, because this lambda returns a value and a fatal assertion can stand
    // only in a function that returns void.
    EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{1, 2, 3}));
    return top;
  };
  rtl::Owned<gfx::TCustomImageList> images{rtl::Create<gfx::TCustomImageList>(nullptr)};
  rtl::Owned<gfx::TBitmap> image{rtl::Create<gfx::TBitmap>()};
  image->SetSize(16, 16);
  for (int i = 0; i < 6; ++i) images->Add(image.get(), nullptr);
  // Reads f1, the field of Column(1), which the mouse reaches at grid column 2.
  const auto value = [](MouseTest& T) { return static_cast<int>(T.table->DataSet->FieldByName(u"f1")->AsInteger()); };

  const TScenario scenarios[] = {
      {"a title drag of 3 pixels clicks the title",
       [&](MouseTest& T) {
         titleButtons(T);
         // Three pixels are still within the tolerance for a click. The next scenario moves one
         // pixel more and crosses it.
         T.Drag(T.Mid(1, 0), T.Mid(1, 0, 3, 0));
         EXPECT_EQ(T.TitleClicks, 1);
         EXPECT_EQ(T.Grid->GridState(), gsNormalVd);
       }},
      {"a title drag of 4 pixels with dghColumnMove starts the base grid's column moving",
       [&](MouseTest& T) {
         titleButtons(T);
         SetOptionVd(T.Grid, dghColumnMove, true);
         T.DragAndLook(T.Mid(1, 0), T.Mid(1, 0, 4, 0), [&] {
           EXPECT_EQ(T.Grid->GridState(), gsColMovingVd);
           // The title's own tracking has ended by the time the base grid moves the column. That
           // is why the release below counts no title click.
           EXPECT_FALSE(T.Grid->Tracking());
         });
         EXPECT_EQ(T.TitleClicks, 0);
       }},
      {"a title drag of 4 pixels without dghColumnMove is a click",
       [&](MouseTest& T) {
         titleButtons(T);
         SetOptionVd(T.Grid, dghColumnMove, false);
         // With column moving off the same distance starts nothing, and the release is still over
         // column 1, so the title click goes through.
         T.DragAndLook(T.Mid(1, 0), T.Mid(1, 0, 4, 0), [&] { EXPECT_EQ(T.Grid->GridState(), gsNormalVd); });
         EXPECT_EQ(T.TitleClicks, 1);
       }},
      {"a title released off its column is no click",
       [&](MouseTest& T) {
         titleButtons(T);
         SetOptionVd(T.Grid, dghColumnMove, false);
         // The press is on title 1 and the release on title 2. Tracking must end all the same, or
         // later moves would still belong to the first title.
         T.Drag(T.Mid(1, 0), T.Mid(2, 0));
         EXPECT_EQ(T.TitleClicks, 0);
         EXPECT_FALSE(T.Grid->Tracking());
       }},
      {"Ctrl+click on two titles marks both and sorts once, when Ctrl is let go",
       [&](MouseTest& T) {
         titleButtons(T);
         SetOptionVd(T.Grid, dghAutoSortMarking, true);
         SetOptionVd(T.Grid, dghMultiSortMarking, true);
         int sorts = 0;
         T.Grid->SetOnSortMarkingChanged([&](rtl::TObject*) { ++sorts; });
         // Ctrl goes down as a key and is not just passed to Click as a flag, because it is the
         // key's release that sets off the postponed sorting.
         T.H.KeyDown(win::VK_CONTROL);
         T.Click(T.Mid(1, 0));
         T.Click(T.Mid(2, 0));
         EXPECT_TRUE(T.Grid->PressState().SortMarking);
         EXPECT_EQ(sorts, 0);
         EXPECT_NE(T.Column(0)->Title()->SortMarker(), smNoneVd);
         EXPECT_NE(T.Column(1)->Title()->SortMarker(), smNoneVd);
         // Sort indexes count from 1 in the order of the clicks. An unmarked column has 0.
         EXPECT_EQ(T.Column(0)->Title()->SortIndex(), 1);
         EXPECT_EQ(T.Column(1)->Title()->SortIndex(), 2);
         T.H.KeyUp(win::VK_CONTROL);
         EXPECT_FALSE(T.Grid->PressState().SortMarking);
         EXPECT_EQ(sorts, 1);
         // A click without Ctrl marks its column alone and sorts at once.
         T.Click(T.Mid(3, 0));
         EXPECT_FALSE(T.Grid->PressState().SortMarking);
         EXPECT_EQ(sorts, 2);
         EXPECT_EQ(T.Column(0)->Title()->SortMarker(), smNoneVd);
         EXPECT_NE(T.Column(2)->Title()->SortMarker(), smNoneVd);
       }},
      {"a Ctrl+click's sorting waits for the focus to go, when that comes before Ctrl's release",
       [&](MouseTest& T) {
         titleButtons(T);
         SetOptionVd(T.Grid, dghAutoSortMarking, true);
         int sorts = 0;
         T.Grid->SetOnSortMarkingChanged([&](rtl::TObject*) { ++sorts; });
         auto* other = rtl::Create<ui::TEdit>(T.Form);
         other->SetParent(T.Form);
         other->SetBounds(0, 0, 40, 20);
         T.H.KeyDown(win::VK_CONTROL);
         T.Click(T.Mid(1, 0));
         EXPECT_EQ(sorts, 0);
         // Losing the focus must finish the pending sorting, since the grid would not see Ctrl's
         // release once another control has the keyboard.
         other->SetFocus();
         EXPECT_EQ(sorts, 1);
         EXPECT_FALSE(T.Grid->PressState().SortMarking);
         T.H.KeyUp(win::VK_CONTROL);
         // The key's release comes after the sorting is done and must not run it a second time, so
         // the count stays at 1.
         EXPECT_EQ(sorts, 1);
       }},
      {"a key-image cell steps +1 on the release, -1 with Shift",
       [&](MouseTest& T) {
         keyImages(T, images.get());
         // Row() is the current record's row, so the click does not change the record and value()
         // keeps reading the cell that was pressed.
         T.Click(T.Mid(2, T.Grid->Row()));
         EXPECT_EQ(value(T), 3);
         T.H.Advance(1000);  // no double click
         T.Click(T.Mid(2, T.Grid->Row()), win::headless::ksShift);
         EXPECT_EQ(value(T), 2);
         // Released elsewhere, the press steps nothing.
         T.Drag(T.Mid(2, T.Grid->Row()), T.Mid(3, T.Grid->Row()));
         EXPECT_EQ(value(T), 2);
       }},
      {"with DblClickNextVal a click does nothing and a double click steps once",
       [&](MouseTest& T) {
         keyImages(T, images.get());
         T.Column(1)->SetDblClickNextVal(true);
         T.Click(T.Mid(2, T.Grid->Row()));
         EXPECT_EQ(value(T), 2);
         T.H.Advance(1000);
         // A double click holds two presses and two releases, yet the value goes from 2 to 3 and
         // not to 4.
         T.H.DoubleClick(T.Grid->Handle(), T.Mid(2, T.Grid->Row()));
         EXPECT_EQ(value(T), 3);
       }},
      {"Shift+click with dgMultiSelect and dgRowSelect extends the row selection to the row",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         SetOption(T.Grid, dgRowSelect, true);
         const int top = T.Grid->TopDataOffset();
         // The plain click sets the anchor at record 1. The Shift-click on row top + 3 then
         // selects everything from the anchor to record 3 and makes record 3 current.
         T.Click(T.Mid(2, top + 1));
         EXPECT_EQ(T.Current(), 1);
         T.Click(T.Mid(2, top + 3), win::headless::ksShift);
         EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{1, 2, 3}));
         EXPECT_EQ(T.Current(), 3);
       }},
      {"a press over an empty dataset selects no record",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         SetOption(T.Grid, dgRowSelect, true);
         // Taken while the rows are there, so both clicks land where a record used to be.
         const gfx::TPoint row = T.Mid(2, T.Grid->TopDataOffset());
         while (!T.table->DataSet->IsEmpty()) T.table->DataSet->Delete();
         T.Click(row);
         T.H.Advance(1000);
         T.Click(row, win::headless::ksCtrl);
         EXPECT_EQ(T.Grid->SelectedRows()->Count(), 0);
       }},
      {"an indicator drag selects rows and de-selects them with Ctrl",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         const int top = T.Grid->TopDataOffset();
         // Grid column 0 is the indicator. Pressing at record 0 and moving three rows down takes
         // in both ends, which makes four records.
         T.Drag(T.Mid(0, top), T.Mid(0, top + 3));
         EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{0, 1, 2, 3}));
         EXPECT_EQ(T.Grid->PressState().State, dgsNormal);
         T.H.KeyDown(win::VK_CONTROL);
         // With Ctrl the drag takes selected rows out: records 1 and 2 leave the set {0, 1, 2, 3},
         // and 0 and 3 remain.
         T.Drag(T.Mid(0, top + 1), T.Mid(0, top + 2));
         T.H.KeyUp(win::VK_CONTROL);
         EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{0, 3}));
       }},
      {"an indicator drag past the bottom selects the records it scrolls over",
       [&](MouseTest& T) {
         // Replaces the loop's grid of 8 records, which gives the drag too few rows to scroll
         // over. The options have to be set again because this is a new grid.
         T.NewGrid(40);
         SetOption(T.Grid, dgMultiSelect, true);
         const int top = T.Grid->TopDataOffset();
         const gfx::TRect data = T.Grid->DataRect();
         T.H.MouseDown(T.Screen(T.Mid(0, top + 1)));
         // 12 pixels out: two records a step.
         T.H.MoveTo(T.Screen({T.Mid(0, top).X, data.Bottom - 1 + 12}));
         // The move out of the data area already takes a step, so the position is read after it.
         // Only the timer's steps are counted from here.
         const int reached = T.Current();
         ASSERT_GT(reached, 2);
         // Two timer periods at two records each give the 4 records expected below.
         T.H.Advance(static_cast<std::uint64_t>(T.TimerInterval()) * 2);
         EXPECT_EQ(T.Current(), reached + 4);
         // The release comes with a last move there, which takes its own step.
         T.H.MouseUp(T.Screen({T.Mid(0, top).X, data.Bottom - 1 + 12}));
         std::vector<int> expected;
         // The expected run goes from the pressed record 1 to wherever the scrolling ended, so the
         // check does not depend on how many rows fit in the grid. A record skipped by a
         // two-record step would show as a gap.
         for (int r = 1; r <= T.Current(); ++r) expected.push_back(r);
         EXPECT_EQ(T.SelectedRecords(), expected);
       }},
      {"a rectangle drag below the data area auto-scrolls at the intervals its distance sets",
       [&](MouseTest& T) {
         T.NewGrid(100);
         SetOption(T.Grid, dgMultiSelect, true);
         const int top = T.Grid->TopDataOffset();
         const gfx::TRect data = T.Grid->DataRect();
         // Bottom is the first pixel row outside the area, so Bottom - 1 is its last row and
         // Distance counts from there.
         const auto below = [&](int Distance) { return T.Screen({T.Mid(2, top).X, data.Bottom - 1 + Distance}); };
         T.H.MouseDown(T.Screen(T.Mid(2, top + 1)));
         // With dgMultiSelect but without dgRowSelect, a press on a data cell starts a rectangle
         // instead of selecting whole rows.
         ASSERT_EQ(T.Grid->PressState().State, dgsRectSelecting);
         // 25 pixels out: 4 rows a step, with no pause between the steps.
         T.H.MoveTo(below(25));
         EXPECT_EQ(T.TimerInterval(), 0);
         // Read after the move, which may have stepped by itself. In the 30 ms that follow the
         // timer fires three times, at 4 rows each, which makes 12.
         int from = T.Current();
         // No pause is the window system's shortest timer, 10 ms.
         T.H.Advance(30);
         EXPECT_EQ(T.Current(), from + 3 * 4);
         // 10 pixels out: a row every 50 ms.
         T.H.MoveTo(below(10));
         EXPECT_EQ(T.TimerInterval(), 50);
         from = T.Current();
         // One millisecond short of the 50 ms period nothing may move. The next millisecond brings
         // the first row, and 100 more bring two further rows, 3 in all.
         T.H.Advance(49);
         EXPECT_EQ(T.Current(), from);
         T.H.Advance(1);
         EXPECT_EQ(T.Current(), from + 1);
         T.H.Advance(100);
         EXPECT_EQ(T.Current(), from + 3);
         // Under 6 pixels no row moves, and the timer keeps ticking at 200 - 15 x distance.
         T.H.MoveTo(below(3));
         EXPECT_EQ(T.TimerInterval(), 200 - 15 * 3);
         from = T.Current();
         // Two full periods of 200 - 45 = 155 ms pass without moving a row. The recorded interval
         // is what shows that the timer is still set.
         T.H.Advance(2 * 155);
         EXPECT_EQ(T.Current(), from);
         EXPECT_EQ(T.TimerInterval(), 155);
         // The rectangle followed the record down.
         EXPECT_EQ(T.Grid->SelectionVd()->SelectionType(), gstRectangle);
         // Data column 1 is the pressed grid column 2. The bookmark is that of the record the
         // scrolling reached, far below the pressed one.
         EXPECT_TRUE(T.Grid->SelectionVd()->DataCellSelected(1, T.table->DataSet->Bookmark()));
         T.H.MouseUp(below(3));
         EXPECT_EQ(T.TimerInterval(), -1);
         EXPECT_EQ(T.Grid->PressState().State, dgsNormal);
       }},
      {"under automatic drag mode a selected cell drags on the first move",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         SetOption(T.Grid, dgRowSelect, true);
         T.Grid->SetDragMode(ui::dmAutomatic);
         const int top = T.Grid->TopDataOffset();
         // A cell not selected yet is pressed as any other: no drag, however far it moves.
         T.DragAndLook(T.Mid(2, top + 1), T.Mid(2, top + 1, 6, 0), [&] { EXPECT_FALSE(T.Grid->Dragging()); });
         ASSERT_EQ(T.SelectedRecords(), (std::vector<int>{1}));
         T.H.Advance(1000);
         // The first press, on a cell not selected yet, went through the ordinary path and was
         // counted. Only the press on the selected cell matters from here on.
         T.MouseDowns = 0;
         T.H.MouseDown(T.Screen(T.Mid(2, top + 1)));
         EXPECT_FALSE(T.Grid->Dragging());
         EXPECT_EQ(T.MouseDowns, 0) << "the press waits for the move";
         // A single pixel is enough to start the drag. The six pixels before did not, because that
         // press began on an unselected cell.
         T.H.MoveTo(T.Screen(T.Mid(2, top + 1, 1, 0)));
         EXPECT_TRUE(T.Grid->Dragging());
         T.H.MouseUp(T.Screen(T.Mid(2, top + 1, 1, 0)));
         EXPECT_FALSE(T.Grid->Dragging());
         EXPECT_EQ(T.Grid->DragMode(), ui::dmAutomatic);
         EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{1})) << "a drag leaves the selection";
       }},
      {"under automatic drag mode a release without a move clears the selection",
       [&](MouseTest& T) {
         const int top = selectThreeRowsToDrag(T);
         T.H.Advance(1000);
         T.MouseDowns = 0;
         // The press on a selected row is held back until a move or a release. As no move comes,
         // the release clears all three rows, the pressed one included.
         T.Click(T.Mid(2, top + 2));
         EXPECT_EQ(T.SelectedRecords(), std::vector<int>{}) << "a plain press would have kept its row";
         EXPECT_EQ(T.MouseDowns, 0);
         EXPECT_FALSE(T.Grid->Dragging());
       }},
      {"under automatic drag mode a Ctrl release without a move toggles the row in dgRowSelect",
       [&](MouseTest& T) {
         const int top = selectThreeRowsToDrag(T);
         T.H.Advance(1000);
         T.MouseDowns = 0;
         // Only the pressed record 2 changes: it leaves {1, 2, 3}, and the other two rows stay
         // selected.
         T.Click(T.Mid(2, top + 2), win::headless::ksCtrl);
         EXPECT_EQ(T.SelectedRecords(), (std::vector<int>{1, 3}));
         EXPECT_EQ(T.MouseDowns, 0) << "the release toggled it, not the press";
       }},
      {"under automatic drag mode a cancelled mode forgets the press on a selected cell",
       [&](MouseTest& T) {
         const int top = selectThreeRowsToDrag(T);
         T.H.Advance(1000);
         T.H.MouseDown(T.Screen(T.Mid(2, top + 2)));
         T.Grid->Perform(win::WM_CANCELMODE, 0, 0);
         // The button came up elsewhere; the mouse then passes over the grid with none held.
         T.Grid->Perform(win::WM_MOUSEMOVE, 0, win::PointToLParam(T.Mid(2, top + 2, 1, 0)));
         EXPECT_FALSE(T.Grid->Dragging());
         // Lifts the button that the injected input still holds, which also keeps it from leaking
         // into the next scenario.
         T.H.MouseUp(T.Screen(T.Mid(2, top + 2, 1, 0)));
         EXPECT_FALSE(T.Grid->Dragging());
       }},
      {"a right press let go over the open editor lets the mouse go",
       [&](MouseTest& T) {
         const gfx::TPoint cell = T.Mid(2, T.Grid->TopDataOffset() + 2);
         T.Click(cell);
         T.H.Advance(1000);
         // The first click makes the cell current and the second opens its editor. The second
         // between them keeps the pair from counting as a double click.
         T.Click(cell);
         ASSERT_TRUE(T.Grid->IsInplaceEditorVisible());
         // Below the last row, where a press leaves the editor alone.
         T.H.MouseDown(T.Screen({T.Mid(1, 0).X, T.Grid->ClientHeight() - 3}), win::mkRight);
         ASSERT_TRUE(T.Grid->MouseCapture()) << "a right press takes the mouse itself";
         ASSERT_TRUE(T.Grid->IsInplaceEditorVisible());
         // The point lies over the editor, but the grid has the capture, so the release comes to
         // the grid, which must then give the mouse up.
         T.H.MouseUp(T.Screen(cell), win::mkRight);
         EXPECT_FALSE(T.Grid->MouseCapture());
         EXPECT_EQ(win::GetCapture(), win::HWND{0});
       }},
      {"a press in the lowest 7 pixels of a title selects the column; Shift extends, Ctrl inverts",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         const auto low = [&](int Col) {
           const gfx::TRect r = T.Grid->CellRect(Col, 0);
           // Three pixels above the exclusive bottom edge, well inside the 7-pixel strip.
           return gfx::TPoint{(r.Left + r.Right) / 2, r.Bottom - 3};
         };
         T.H.MouseDown(T.Screen(low(1)));
         EXPECT_EQ(T.Grid->PressState().State, dgsColSelecting);
         // Column selecting starts the timer at the press, before the mouse has left the data
         // area.
         EXPECT_EQ(T.TimerInterval(), 60);
         T.H.MouseUp(T.Screen(low(1)));
         EXPECT_EQ(T.Grid->PressState().State, dgsNormal);
         EXPECT_EQ(T.Grid->SelectionVd()->SelectionType(), gstColumns);
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0}));
         EXPECT_EQ(T.MouseDowns, 0) << "column selection takes the press";
         T.H.Advance(1000);
         // The range runs from the column pressed first, data column 0, to data column 2, so the
         // column between them is taken in too.
         T.Click(low(3), win::headless::ksShift);
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0, 1, 2}));
         T.Click(low(2), win::headless::ksCtrl);
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0, 2}));
         // Higher up the title is pressed as a title.
         T.H.Advance(1000);
         T.Click(T.Mid(3, 0, 0, -4));
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0, 2}));
         EXPECT_EQ(T.MouseDowns, 1);
       }},
      {"column selecting 5 pixels past the data area's right edge steps every 150 ms",
       [&](MouseTest& T) {
         SetOption(T.Grid, dgMultiSelect, true);
         const gfx::TRect title = T.Grid->CellRect(1, 0);
         const gfx::TRect data = T.Grid->DataRect();
         // The move below must stay inside the grid's client area, so there has to be free room to
         // the right of the last column.
         ASSERT_LT(data.Right + 5, T.Grid->ClientWidth());
         T.H.MouseDown(T.Screen({(title.Left + title.Right) / 2, title.Bottom - 2}));
         ASSERT_EQ(T.Grid->PressState().State, dgsColSelecting);
         T.H.MoveTo(T.Screen({data.Right - 1 + 5, title.Bottom - 2}));
         EXPECT_EQ(T.TimerInterval(), 150);
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0, 1, 2}));
         // Two more periods of 150 ms change nothing, as the last column is already selected, but
         // the timer keeps its setting until the release.
         T.H.Advance(300);
         EXPECT_EQ(T.TimerInterval(), 150);
         T.H.MouseUp(T.Screen({data.Right - 1 + 5, title.Bottom - 2}));
         EXPECT_EQ(T.TimerInterval(), -1);
         EXPECT_EQ(T.SelectedColumns(), (std::vector<int>{0, 1, 2}));
       }},
      {"a press that cannot take the focus does nothing",
       [&](MouseTest& T) {
         TBox* box = AddBox(T.Form, 380);
         box->SetFocus();
         // The grid hands the focus back as soon as it receives it, so its press finds itself
         // without the focus and must stop there.
         T.Grid->SetOnEnter([box](rtl::TObject*) { box->SetFocus(); });
         T.Click(T.Mid(2, T.Grid->TopDataOffset() + 4));
         // The press was on record 4, so a current record of 0 shows that the press stopped before
         // moving the dataset.
         EXPECT_EQ(T.Current(), 0);
         EXPECT_EQ(T.MouseDowns, 0);
         T.Grid->SetOnEnter(nullptr);
       }},
      {"a double click on a column edge with dghDblClickOptimizeColWidth fits that column",
       [&](MouseTest& T) {
         // Both columns are made wider than their short numbers need, so that a fit shows as a
         // smaller width and a fit of the wrong column would show too.
         T.Column(0)->SetWidth(120);
         T.Column(1)->SetWidth(120);
         const gfx::TRect title = T.Grid->CellRect(1, 0);
         // The last pixel column of the first title. The edge found there sizes the column on its
         // left, Column(0).
         const gfx::TPoint edge{title.Right - 1, (title.Top + title.Bottom) / 2};
         T.H.DoubleClick(T.Grid->Handle(), edge);
         EXPECT_EQ(T.Column(0)->Width(), 120) << "without the option";
         SetOptionVd(T.Grid, dghDblClickOptimizeColWidth, true);
         T.H.DoubleClick(T.Grid->Handle(), edge);
         EXPECT_LT(T.Column(0)->Width(), 120);
         EXPECT_EQ(T.Column(1)->Width(), 120);
       }},
  };
  for (const TScenario& s : scenarios) {
    SCOPED_TRACE(s.Name);
    NewGrid();
    s.Act(*this);
  }
}

// Where a press ends decides whether OnMouseDown fires: at the end of the data cells' steps
// and in the axis grid's press, not where the grid's own gestures take the press.
TEST_F(MouseTest, OnMouseDownFiresWhereThePressReachesItsEnd) {
  struct Case {
    const char* Name;
    // Null when the case needs no preparation. The loop tests it first, because calling an empty
    // std::function throws.
    std::function<void(MouseTest&)> Setup;
    std::function<gfx::TPoint(MouseTest&)> At;
    int Fired;
  };
  const auto data = [](MouseTest& T) { return T.Mid(2, T.Grid->TopDataOffset() + 2); };
  const auto edge = [](MouseTest& T) {
    const gfx::TRect r = T.Grid->CellRect(1, 0);
    return gfx::TPoint{r.Right - 1, (r.Top + r.Bottom) / 2};
  };
  const Case cases[] = {
      {"a data cell", nullptr, data, 1},
      {"a data cell over an inactive link", [](MouseTest& T) { T.table->DataSet->Close(); }, data, 1},
      {"below the rows", nullptr,
       [](MouseTest& T) {
         return gfx::TPoint{T.Mid(2, 0).X, T.Grid->ClientHeight() - 2};
       },
       1},
      {"a plain title", nullptr, [](MouseTest& T) { return T.Mid(1, 0); }, 1},
      {"a title button", [](MouseTest& T) { T.Column(0)->Title()->SetTitleButton(true); },
       [](MouseTest& T) { return T.Mid(1, 0); }, 0},
      {"the indicator title", nullptr, [](MouseTest& T) { return T.Mid(0, 0); }, 1},
      // The base grid's sizing starts without the control's press event.
      {"a column edge", nullptr, edge, 0},
      {"a column edge under traced sizing", [](MouseTest& T) { SetOptionVd(T.Grid, dghTraceColSizing, true); }, edge,
       0},
      {"the panel above the titles", [](MouseTest& T) { T.Grid->DataGrouping()->SetGroupPanelVisible(true); },
       [](MouseTest& T) {
         // The point is worked out before the panel is shown, so only its fixed height of 5
         // matters: once the panel stands above the titles, that point lies on the panel.
         return gfx::TPoint{T.Mid(1, 0).X, 5};
       },
       0},
      {"a row panel's title",
       [](MouseTest& T) {
         T.Grid->RowPanel()->SetActive(true);
         T.Grid->LayoutChanged();
       },
       [](MouseTest& T) { return T.Mid(1, 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NewGrid();
    // Taken before the setup, which may take the rows away.
    const gfx::TPoint at = c.At(*this);
    if (c.Setup) c.Setup(*this);
    MouseDowns = 0;
    Click(at);
    EXPECT_EQ(MouseDowns, c.Fired);
  }
  // Both presses of a double click fire it.
  NewGrid();
  H.DoubleClick(Grid->Handle(), Mid(2, Grid->TopDataOffset() + 1));
  EXPECT_EQ(MouseDowns, 2);
}

// Lays out the data cells' place boxes as the grid's painting will, so that their edit
// buttons take presses.
class TBoxedDBGridVd : public TCustomDBGridVd {
  RTL_CLASS(TBoxedDBGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  // Only data cells of an existing column get a laid-out box. Titles, the indicator and columns
  // out of range have theirs cleared, so a press there finds no button.
  void UpdatePlaceBoxListForCell(rtl::Integer ACol, rtl::Integer ARow, TInCellPlaceBoxVd* Box) override {
    const rtl::Integer dataCol = GridColToDataCol(ACol);
    if (ARow >= TopDataOffset() && dataCol >= 0 && dataCol < Columns()->Count())
      UpdateCellPlaceBox(ACol, ARow, Columns()->Columns(dataCol), Box);
    else
      Box->Clear();
  }
};

TEST_F(MouseTest, AnInCellEditButtonShowsTheEditorAndHandsItThePress) {
  rtl::Free(Grid);
  auto* grid = Make<TBoxedDBGridVd>(10, 10, 360, 250);
  // Kept in step with the local pointer: the helpers work through Grid, and the NewGrid call
  // further down frees this grid through it.
  Grid = grid;
  grid->Columns()->Add()->SetFieldName(u"f0");
  TColumnVd* column = grid->Columns()->Add();
  column->SetFieldName(u"f1");
  // Puts the button in the cell itself while no editor is showing. Without it there would be
  // nothing to press at the cell's right end.
  column->SetAlwaysShowEditButton(true);
  // A glyph button: its click drops no form.
  TEditButtonVd* extra = column->EditButtons()->Add();
  extra->SetStyle(ebsGlyphVd);
  extra->SetVisible(true);
  extra->SetOnClick([](rtl::TObject*, bool& Handled) { Handled = true; });
  grid->SetDataSource(table->Source.get());
  grid->HandleNeeded();
  grid->LayoutChanged();
  const int row = grid->TopDataOffset() + 2;
  const gfx::TRect cell = grid->CellRect(2, row);
  const gfx::TPoint button{cell.Right - 4, (cell.Top + cell.Bottom) / 2};
  H.StartLog();
  Click(button);
  H.StopLog();
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_TRUE(grid->IsInplaceEditorVisible());
  EXPECT_EQ(Current(), 2);
  EXPECT_FALSE(grid->Tracking());
  // The editor's buttons, under the mouse now, took the press as their own.
  std::vector<win::HWND> pressed;
  // The log covers the one click only. A button-down sent to a window other than the grid is the
  // press handed on, and it must arrive exactly once.
  for (const win::TMessageRecord& r : H.Log())
    if (r.Msg == win::WM_LBUTTONDOWN && r.Wnd != grid->Handle()) pressed.push_back(r.Wnd);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(win::GetParent(pressed[0]), grid->InplaceEditor()->Handle());
  // Away from the button the editor waits for a press on the current cell.
  NewGrid();
  Click(Mid(2, Grid->TopDataOffset() + 2));
  EXPECT_FALSE(Grid->IsInplaceEditorVisible());
  H.Advance(1000);  // no double click
  Click(Mid(2, Grid->TopDataOffset() + 2));
  EXPECT_TRUE(Grid->IsInplaceEditorVisible());
}

// A column whose values cannot be compared refuses the title click before any marking is
// noted: the marker stays, and Ctrl's release finds no sorting pending.
TEST_F(MouseTest, ATitleClickOnAColumnThatCannotBeSortedLeavesNothingPending) {
  vd_test::TUncomparableTable table;
  // The grid moves from the fixture's table to this local one, which hides the member of the same
  // name.
  table.Bind(Grid);
  Grid->LayoutChanged();
  SetOptionVd(Grid, dghAutoSortMarking, true);
  Column(1)->Title()->SetTitleButton(true);
  std::string error;
  // The click runs inside message handling, so the refusal is picked up through the application's
  // exception handler and not by a try block around Click.
  ui::Application()->SetOnException(
      [&](rtl::TObject*, const rtl::Exception& E) { error = rtl::StringToUtf8(E.Message()); });
  Click(Mid(2, 0), win::headless::ksCtrl);
  EXPECT_EQ(error, "Sorting by this column is not possible");
  // Checked twice on purpose: once as plain English text, and here against the language constants,
  // so the message must also be the one the grid takes from there.
  EXPECT_EQ(rtl::Utf8ToString(error), VoDidLanguageConsts()->SortingByThisColumnIsNotPossibleVd());
  EXPECT_EQ(TitleClicks, 1) << "the button's event fires before the check";
  EXPECT_EQ(Column(1)->Title()->SortMarker(), smNoneVd);
  EXPECT_EQ(Column(1)->Title()->SortIndex(), 0);
  EXPECT_FALSE(Grid->PressState().SortMarking) << "no sorting waits for Ctrl's release";
  EXPECT_FALSE(Grid->Tracking());
  // The local table is destroyed at the end of this test while the grid lives on, so the grid has
  // to let go of its source first.
  Grid->SetDataSource(nullptr);
}

// Freeing the grid while its editor's drop-down is open: the drop-down goes with the editor,
// and the focus that comes back to the grid then must find it showing no editor, not reading
// the bars it has already let go of.
TEST_F(MouseTest, TheGridFreedWithItsEditorsDropDownOpenShowsNoEditorAgain) {
  // The field type, with the small change Set makes to the column, decides which drop-down the
  // editor opens. Value fills the field in all three records.
  struct Case {
    const char* Name;
    db::TFieldType Type;
    rtl::Variant Value;
    std::function<void(TColumnVd*)> Set;
  };
  const std::vector<Case> cases = {
      {"calculator", db::ftInteger, rtl::Variant(7), [](TColumnVd* C) { C->SetButtonStyle(cbsDropDown); }},
      {"date picker", db::ftDate, rtl::Variant(rtl::EncodeDate(2026, 3, 4)), [](TColumnVd*) {}},
      {"pick list", db::ftString, rtl::Variant(rtl::String(u"b")),
       [](TColumnVd* C) {
         C->PickList()->Add(u"a");
         C->PickList()->Add(u"b");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared inside the loop so that each pass has its own data. The grid is freed further down,
    // before these two go out of scope.
    rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
    rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
    data->FieldDefs()->Add(u"k", db::ftInteger);
    data->FieldDefs()->Add(u"v", c.Type);
    for (int r = 0; r < 3; ++r) data->AddRecordData({rtl::Variant(r), c.Value});
    source->SetDataSet(data.get());
    data->Open();
    rtl::Free(Grid);
    auto* grid = Make<TBoxedDBGridVd>(10, 10, 360, 250);
    Grid = grid;
    grid->Columns()->Add()->SetFieldName(u"k");
    TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(u"v");
    column->SetAlwaysShowEditButton(true);
    c.Set(column);
    grid->SetDataSource(source.get());
    grid->HandleNeeded();
    grid->LayoutChanged();
    const gfx::TRect cell = grid->CellRect(2, grid->TopDataOffset() + 1);
    // One click on the in-cell button does both steps: it shows the editor and passes it the press
    // that opens the drop-down.
    Click({cell.Right - 4, (cell.Top + cell.Bottom) / 2});
    auto* editor = dynamic_cast<TDBAxisGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->ActiveList(), nullptr);
    EXPECT_TRUE(editor->DroppedDown());
    EXPECT_TRUE(win::IsWindowVisible(editor->ActiveList()->Handle()));
    rtl::Free(grid);
    // The grid is gone, and a pointer left here would be freed again by the next pass.
    Grid = nullptr;
    EXPECT_EQ(win::GetFocus(), Form->Handle()) << "the form keeps the focus the grid took with it";
  }
}

}  // namespace
}  // namespace vd_test
