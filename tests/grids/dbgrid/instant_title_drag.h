#pragma once
// The floating title of a column drag flies in and out in a loop that reads the clock, which
// stands still in the tests: a test that drags a title makes both flights instant while it
// runs.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd_test {

class TInstantTitleDrag {
 public:
  explicit TInstantTitleDrag(vd::TCustomDBGridVd* Grid) : FStyle(Grid->Style()) {
    FStart = FStyle->TitleStartColumnMovingAnimationTime();
    FFinish = FStyle->TitleFinishColumnMovingAnimationTime();
    FStyle->SetTitleStartColumnMovingAnimationTime(0);
    FStyle->SetTitleFinishColumnMovingAnimationTime(0);
  }
  ~TInstantTitleDrag() {
    FStyle->SetTitleStartColumnMovingAnimationTime(FStart);
    FStyle->SetTitleFinishColumnMovingAnimationTime(FFinish);
  }
  TInstantTitleDrag(const TInstantTitleDrag&) = delete;
  TInstantTitleDrag& operator=(const TInstantTitleDrag&) = delete;

 private:
  vd::TDBGridVdStyle* FStyle;
  rtl::Cardinal FStart = 0;
  rtl::Cardinal FFinish = 0;
};

}  // namespace vd_test
