// The data grid's vertical scroll bar in a real window: what the X server shows along the
// bar's strip is the bar from the grid's top to its bottom, and its thumb is as long as the
// visible share of the rows and travels the whole track.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "components/grid/grid_scroll_bar_panel.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/color.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"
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

  // The thumb stands at the track's start, the track runs down to the lower arrow at the
  // strip's end, and the thumb is as long as the share of the rows the grid shows (its
  // range counts the last page once more, so that every record has a place of its own).
  const int visible = Grid->VisibleDataRowCount();
  const int shortest = track * visible / (rows + visible) - 2;
  const int longest = track * visible / rows + 2;
  const auto atStart = [&] {
    const TBarShown b = Bar();
    const int thumb = b.ThumbBottom - b.ThumbTop;
    return std::abs(b.ThumbTop - arrow) <= 1 && std::abs(b.TrackBottom - (panel->Height() - arrow)) <= 1 &&
           thumb >= shortest && thumb <= longest;
  };
  EXPECT_TRUE(Until(atStart)) << "along a strip of " << panel->Height() << " with arrows of " << arrow
                              << " and a thumb of " << shortest << ".." << longest << " for " << visible << " of "
                              << rows << " rows, the bar shows " << Bar().Text();

  // It travels the whole track: half-way at the middle record, at the track's end at the
  // last.
  Data->SetRecNo(rows / 2);
  EXPECT_TRUE(Until([&] {
    const TBarShown b = Bar();
    return std::abs((b.ThumbTop + b.ThumbBottom) / 2 - panel->Height() / 2) <= track / 10;
  })) << "at the middle record the bar shows "
      << Bar().Text();
  Data->Last();
  EXPECT_TRUE(Until([&] {
    const TBarShown b = Bar();
    return std::abs(b.ThumbBottom - (panel->Height() - arrow)) <= 1 && b.ThumbBottom - b.ThumbTop >= shortest;
  })) << "at the last record the bar shows "
      << Bar().Text();
}

// A few pages of rows, and many.
INSTANTIATE_TEST_SUITE_P(Rows, GridScrollBarTest, ::testing::Values(60, 1000));

}  // namespace
