#include "tests/support/test_units.h"

#include <gtest/gtest.h>

#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/start/grid_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/win_unit.h"
#include "tests/support/headless_gtest.h"

namespace {

// The floating title of a column drag flies in and out in a loop that waits for the clock,
// and the tests' clock stands still: every test starts with both flights instant, and a test
// that watches a flight gives it its time itself.
class TInstantTitleFlights : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (vd::TDBGridVdStyle* style = vd::DefaultDBGridVdStyle()) {
      style->SetTitleStartColumnMovingAnimationTime(0);
      style->SetTitleFinishColumnMovingAnimationTime(0);
    }
  }
};

}  // namespace

void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeGridUnits();
  InstallHeadlessFailureReporting();
  ::testing::UnitTest::GetInstance()->listeners().Append(new TInstantTitleFlights);
}
