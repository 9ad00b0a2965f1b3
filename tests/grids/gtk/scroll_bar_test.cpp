// The data grid's vertical scroll bar in a real window: what the X server shows along the
// bar's strip is the bar from the grid's top to its bottom, its thumb is as long as the
// visible share of the rows and travels the whole track with the current record, and a
// grid that shows all its rows shows no thumb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/color.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class TScrolledGridVd : public TCustomDBGridVd {
  RTL_CLASS(TScrolledGridVd, TCustomDBGridVd)
 public:
  explicit TScrolledGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

// Along the bar's middle line, as the X server shows it: where the track's colour starts and
// ends, and where the thumb (anything else between them) starts and ends, in client
// coordinates of the strip's panel.
struct TBarShown {
  int TrackTop = -1;
  int TrackBottom = -1;  // exclusive
  int ThumbTop = -1;
  int ThumbBottom = -1;  // exclusive
  [[nodiscard]] std::string Text() const {
    return "track " + std::to_string(TrackTop) + ".." + std::to_string(TrackBottom) + ", thumb " +
           std::to_string(ThumbTop) + ".." + std::to_string(ThumbBottom);
  }
};

// A form made whole before it shows, as a program makes it: the grid's panels get their
// handles only when the form shows, after they were laid out.
class GridScrollBarTest : public TDesktopTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Data = rtl::Create<db::TMemoryDataSet>(Owner);
    Data->FieldDefs()->Add(u"surname", db::ftString, 40);
    for (int i = 0; i < GetParam(); ++i) Data->AddRecordData({rtl::Variant(u"Surname " + rtl::IntToStr(i))});
    auto* source = rtl::Create<db::TDataSource>(Owner);
    source->SetDataSet(Data);
    Data->Open();
    Shown = rtl::Create<ui::TForm>(Owner);
    Shown->SetBounds(100, 60, 420, 560);
    Grid = rtl::Create<TScrolledGridVd>(Owner);
    Grid->SetParent(Shown);
    Grid->SetBounds(10, 10, 380, 470);
    Grid->Columns()->Add()->SetFieldName(u"surname");
    Grid->SetDataSource(source);
    Shown->Show();
    ASSERT_TRUE(Until([this] { return Grid->HandleAllocated() && win::IsWindowVisible(Grid->Handle()); }));
  }

  // What the X server shows along the vertical bar's strip.
  TBarShown Bar() const {
    TBarShown shown;
    TGridScrollBarPanelControlVd* panel = Grid->VertScrollBarPanelControl();
    if (panel == nullptr || !panel->HandleAllocated()) return shown;
    const int x = panel->Width() / 2;
    const gfx::TPoint top = panel->ClientToScreen({x, 0});
    const TScreenImage image({top.X, top.Y, top.X + 1, top.Y + panel->Height()});
    const auto track = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clScrollBar));
    for (int y = 0; y < panel->Height(); ++y) {
      if (image.At({top.X, top.Y + y}) != track) continue;
      if (shown.TrackTop < 0) shown.TrackTop = y;
      shown.TrackBottom = y + 1;
    }
    // The track lies between the arrows, each about as long as the bar is thick.
    const int arrow = panel->Width();
    for (int y = arrow + 1; y < panel->Height() - arrow - 1; ++y) {
      if (image.At({top.X, top.Y + y}) == track) continue;
      if (shown.ThumbTop < 0) shown.ThumbTop = y;
      shown.ThumbBottom = y + 1;
    }
    return shown;
  }

  ui::TForm* Shown = nullptr;
  db::TMemoryDataSet* Data = nullptr;
  TScrolledGridVd* Grid = nullptr;
};

TEST_P(GridScrollBarTest, TheBarFillsItsStripAndItsThumbFollowsTheVisibleShare) {
  const int rows = GetParam();
  TGridScrollBarPanelControlVd* panel = Grid->VertScrollBarPanelControl();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Until([&] { return panel->Visible() && panel->HandleAllocated() && Bar().TrackTop >= 0; }))
      << "the vertical bar does not show";
  // The strip runs along the grid's height.
  EXPECT_EQ(panel->Height(), Grid->ClientHeight());
  const int arrow = panel->Width();
  const int track = panel->Height() - 2 * arrow;

  // The thumb is as long as the share of the rows the grid shows, as a reader measures the
  // view against the whole (never shorter than the bar's least thumb of 8 pixels).
  const int visible = Grid->VisibleDataRowCount();
  ASSERT_LT(visible, rows);
  const int thumb = std::max(track * visible / rows, 8);
  // Where the thumb's top stands for a record: its travel is the track less the thumb, from
  // the first record to the last. The bar has a place for each scroll position (the rows
  // less a page, and one), so a record between the ends stands within a place's length.
  const int room = track - thumb;
  const int place = room / (rows - visible) + 2;
  const auto thumbFor = [&](int RecNo) { return arrow + room * (RecNo - 1) / (rows - 1); };
  const auto shows = [&](int RecNo, int Slack) {
    const TBarShown b = Bar();
    return std::abs(b.ThumbBottom - b.ThumbTop - thumb) <= 2 && std::abs(b.ThumbTop - thumbFor(RecNo)) <= Slack &&
           std::abs(std::max(b.TrackBottom, b.ThumbBottom) - (panel->Height() - arrow)) <= 1;
  };
  const auto said = [&](int RecNo) {
    return "along a strip of " + std::to_string(panel->Height()) + " with arrows of " + std::to_string(arrow) +
           ", record " + std::to_string(RecNo) + " of " + std::to_string(rows) + " with " + std::to_string(visible) +
           " shown wants a thumb of " + std::to_string(thumb) + " at " + std::to_string(thumbFor(RecNo)) +
           "; the bar shows " + Bar().Text();
  };

  // At the start, the middle and the end of the data; the thumb reaches the ends exactly.
  EXPECT_TRUE(Until([&] { return shows(1, 1); })) << said(1);
  const int middle = rows / 2;
  Data->SetRecNo(middle);
  EXPECT_TRUE(Until([&] { return shows(middle, place); })) << said(middle);
  Data->Last();
  EXPECT_TRUE(Until([&] { return shows(rows, 1); })) << said(rows);
}

// Dragged with the real pointer to the track's end and back to its start, the thumb brings
// the last record and then the first: the travel maps back onto the whole data.
TEST_P(GridScrollBarTest, DraggingTheThumbReachesTheFirstAndTheLastRecord) {
  const int rows = GetParam();
  TGridScrollBarPanelControlVd* panel = Grid->VertScrollBarPanelControl();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Until([&] { return panel->HandleAllocated() && Bar().ThumbTop >= 0; })) << "no thumb shows";
  const int x = panel->Width() / 2;
  ui::TScrollBar* bar = panel->ScrollBar();
  // Each step waits for the program to have taken it: the pointer over the thumb, the press
  // holding the mouse, the drop letting it go.
  const auto drag = [&](int FromY, int ToY) -> ::testing::AssertionResult {
    const gfx::TPoint from = panel->ClientToScreen({x, FromY});
    const gfx::TPoint to = panel->ClientToScreen({x, ToY});
    const auto xdo = [&](std::initializer_list<std::string> Args) {
      std::vector<std::string> command{"xdotool"};
      command.insert(command.end(), Args);
      return X().Run(command) == 0;
    };
    if (!xdo({"mousemove", std::to_string(from.X), std::to_string(from.Y)}) || !Until([&] {
          gfx::TPoint cursor;
          return win::GetCursorPos(cursor) && cursor == from;
        }))
      return ::testing::AssertionFailure() << "the pointer did not reach the thumb";
    if (!xdo({"mousedown", "1"}) || !Until([&] { return win::GetCapture() == bar->Handle(); }))
      return ::testing::AssertionFailure() << "the press did not hold the bar";
    if (!xdo({"mousemove", std::to_string(to.X), std::to_string((from.Y + to.Y) / 2), "mousemove",
              std::to_string(to.X), std::to_string(to.Y), "mouseup", "1"}) ||
        !Until([&] { return win::GetCapture() != bar->Handle(); }))
      return ::testing::AssertionFailure() << "the drop did not let the bar go";
    return ::testing::AssertionSuccess();
  };
  Grid->SetFocus();
  ASSERT_TRUE(Until([&] { return Grid->Focused(); })) << "the grid never took the focus";

  // The thumb as the bar shows it once it has painted it whole.
  TBarShown b;
  const auto thumbShown = [&] {
    b = Bar();
    return b.ThumbTop >= 0 && b.ThumbBottom - b.ThumbTop < panel->Height() / 2;
  };
  ASSERT_TRUE(Until(thumbShown)) << Bar().Text();
  ASSERT_TRUE(drag((b.ThumbTop + b.ThumbBottom) / 2, panel->Height() + 40));
  EXPECT_TRUE(Until([&] { return Data->RecNo() == rows; })) << "the record is " << Data->RecNo() << " of " << rows;
  ASSERT_TRUE(Until([&] { return std::abs(Bar().ThumbBottom - (panel->Height() - panel->Width())) <= 1; }))
      << Bar().Text();
  ASSERT_TRUE(Until(thumbShown)) << Bar().Text();
  ASSERT_TRUE(drag((b.ThumbTop + b.ThumbBottom) / 2, -40));
  EXPECT_TRUE(Until([&] { return Data->RecNo() == 1; })) << "the record is " << Data->RecNo();
  // The pointer back to the middle of the screen, where the tests after this one expect it.
  X().Run({"xdotool", "mousemove", "800", "500"});
}

// A few pages of rows, and many.
INSTANTIATE_TEST_SUITE_P(Rows, GridScrollBarTest, ::testing::Values(60, 1000));

// Rows that all fit leave nothing to scroll: the bar stays in its strip, disabled, its whole
// track bare, as the window system shows a bar whose page holds everything.
class GridScrollBarAllRowsShownTest : public GridScrollBarTest {};

TEST_P(GridScrollBarAllRowsShownTest, TheBarShowsNoThumb) {
  TGridScrollBarPanelControlVd* panel = Grid->VertScrollBarPanelControl();
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(Grid->VisibleDataRowCount(), GetParam());
  const int arrow = panel->Width();
  const auto bare = [&] {
    const TBarShown b = Bar();
    return panel->Visible() && b.ThumbTop < 0 && std::abs(b.TrackTop - arrow) <= 1 &&
           std::abs(b.TrackBottom - (panel->Height() - arrow)) <= 1;
  };
  EXPECT_TRUE(Until(bare)) << "along a strip of " << panel->Height() << " the bar shows " << Bar().Text();
  EXPECT_FALSE(panel->ScrollBar()->Enabled());
  Data->Last();
  EXPECT_TRUE(Until(bare)) << "at the last record the bar shows " << Bar().Text();
}

// Two rows, and as many as the example program shows.
INSTANTIATE_TEST_SUITE_P(Rows, GridScrollBarAllRowsShownTest, ::testing::Values(2, 10));

}  // namespace
