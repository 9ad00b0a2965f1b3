// The wheel over a data grid in a real window, turned on the X pointer by xdotool: each
// notch goes as many rows as the window system's wheel-lines metric answers (GTK on X11 has
// no such setting: three, the classic default).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/numbers.h"
#include "platform/win/input.h"
#include "platform/win/monitor.h"
#include "platform/win/styles.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class TWheeledGridVd : public TCustomDBGridVd {
  RTL_CLASS(TWheeledGridVd, TCustomDBGridVd)
 public:
  explicit TWheeledGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

class GridWheelTest : public TSurnameGridTest<TWheeledGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    Data->DisableControls();
    for (int i = Data->RecordCount(); i < 100; ++i) Data->AppendRecord({rtl::Variant(u"Surname " + rtl::IntToStr(i))});
    Data->First();
    Data->EnableControls();
    ASSERT_TRUE(GridShown());
    Grid->SetFocus();
    ASSERT_TRUE(Until([&] { return Grid->Focused() && WindowHasKeyboard(Form->Handle()); }))
        << "the grid did not get the focus";
  }

  // Turns the real wheel Notches times (button 5 down, 4 up) with the pointer over the
  // grid's data; the wheel goes to the control with the focus, the grid.
  ::testing::AssertionResult Turn(int Notches) {
    const gfx::TPoint client{Grid->ClientWidth() / 3, Grid->ClientHeight() / 2};
    const gfx::TPoint at = Grid->ClientToScreen(client);
    if (auto over = PointUntil(client,
                               [&] {
                                 gfx::TPoint p;
                                 return win::GetCursorPos(p) && p.X == at.X && p.Y == at.Y;
                               });
        !over)
      return over;
    std::vector<std::string> argv{"xdotool"};
    for (int i = 0; i < std::abs(Notches); ++i) argv.insert(argv.end(), {"click", Notches > 0 ? "5" : "4"});
    if (X().Run(argv) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
  }
};

TEST_F(GridWheelTest, EachNotchScrollsTheRowsOfTheWheelLinesMetric) {
  win::UINT lines = 0;
  ASSERT_TRUE(win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  const int n = static_cast<int>(lines);
  // Over a dataset whose view the grid does not scroll by itself, the wheel moves the
  // current record: down two notches, then up one.
  ASSERT_EQ(Data->RecNo(), 1);
  ASSERT_TRUE(Turn(2));
  EXPECT_TRUE(Until([&] { return Data->RecNo() == 1 + 2 * n; }))
      << "two notches down went from the first record to record " << Data->RecNo();
  ASSERT_TRUE(Turn(-1));
  EXPECT_TRUE(Until([&] { return Data->RecNo() == 1 + n; })) << "a notch up went to record " << Data->RecNo();
}

}  // namespace
