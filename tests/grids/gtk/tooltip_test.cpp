// The data grid's title tooltip in real windows: the real pointer (moved by xdotool) over a
// title its sort marker cuts brings up a hint window at the title text's place, showing
// the whole title, and it goes once the pointer leaves the cell.

#include <gtest/gtest.h>

#include <string>

#include "components/tools/hint_window.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/hint_window.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;

class TTooltipGridVd : public TCustomDBGridVd {
  RTL_CLASS(TTooltipGridVd, TCustomDBGridVd)
 public:
  explicit TTooltipGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

constexpr char16_t kTitle[] = u"Patient surname";

class GridTooltipTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Data = rtl::Create<db::TMemoryDataSet>(Owner);
    Data->FieldDefs()->Add(u"surname", db::ftString, 40);
    for (const char16_t* name : {u"Ivanova", u"Petrov", u"Sidorova"}) Data->AddRecordData({rtl::Variant(name)});
    Source = rtl::Create<db::TDataSource>(Owner);
    Source->SetDataSet(Data);
    Data->Open();
    Grid = rtl::Create<TTooltipGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 380, 240);
    Grid->SetShowHint(true);
    Surname = Grid->Columns()->Add();
    Surname->SetFieldName(u"surname");
    Surname->Title()->SetCaption(kTitle);
    Surname->Title()->SetToolTips(true);
    Grid->SetDataSource(Source);
    // Only the pointer's leaving may hide the hint here, never the hide timer.
    ui::Application()->SetHintHidePause(0);
    ASSERT_TRUE(Until([this] { return Grid->HandleAllocated() && win::IsWindowVisible(Grid->Handle()); }));
    // The title just fits its column: the measuring's 4 pixels and the title's right margin
    // of 2, with a little room. The sort marker's 16 pixels then cut it.
    const rtl::Integer text = TextWidthInFontVd(Grid, Surname->Title()->Font(), kTitle);
    Surname->SetWidth(text + 4 + 2 + 3);
    Surname->Title()->SetSortIndex(1);
    Surname->Title()->SetSortMarker(smUpVd);
  }

  // Moves the real pointer to a client point of the grid and waits until the grid has seen
  // it there. The grid's window may reach the server after the program shows it: until it
  // does, a motion goes to no window of ours, so the pointer is nudged and brought back.
  ::testing::AssertionResult PointAt(const gfx::TPoint& Client) {
    const gfx::TPoint at = Grid->ClientToScreen(Client);
    const std::string x = std::to_string(at.X);
    bool ran = true;
    const bool seen = Until([&] {
      if (Grid->HitTest() == Client) return true;
      ran = X().Run({"xdotool", "mousemove", x, std::to_string(at.Y + 1), "mousemove", x, std::to_string(at.Y)}) == 0;
      return !ran;
    });
    if (!ran) return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
    if (!seen) return ::testing::AssertionFailure() << "the grid never saw the pointer at " << x << "," << at.Y;
    return ::testing::AssertionSuccess();
  }

  db::TMemoryDataSet* Data = nullptr;
  db::TDataSource* Source = nullptr;
  TTooltipGridVd* Grid = nullptr;
  TColumnVd* Surname = nullptr;
};

TEST_F(GridTooltipTest, ACutTitleShowsItsTextInARealHintWindowUntilThePointerLeavesTheCell) {
  const rtl::Integer col = Grid->IndicatorOffset();
  const gfx::TRect title = Grid->CellRect(col, 0);
  ASSERT_GT(title.Width(), 0);
  ASSERT_TRUE(PointAt({title.Left + 5, title.Top + title.Height() / 2}));

  ASSERT_TRUE(Until([] { return ui::ActiveHintWindow() != nullptr; })) << "no hint window came up";
  ui::THintWindow* window = ui::ActiveHintWindow();
  EXPECT_EQ(window->ClassType(), THintWindowVd::StaticClass());
  EXPECT_EQ(window->Caption(), kTitle);
  // Where the title's left-aligned text starts, one pixel left and up, on the screen.
  const gfx::TPoint expected = Grid->ClientToScreen(gfx::TPoint{title.Left - 1, title.Top - 1});
  EXPECT_TRUE(Until([&] {
    gfx::TRect r;
    win::GetWindowRect(window->Handle(), r);
    return r.TopLeft() == expected;
  })) << "the hint window is not at the title text";

  // Into the data cell below: the title's hint goes.
  ASSERT_TRUE(PointAt({title.Left + 5, title.Bottom + 8}));
  EXPECT_TRUE(Until([] { return ui::ActiveHintWindow() == nullptr; })) << "the hint stayed after the pointer left";
}

}  // namespace
