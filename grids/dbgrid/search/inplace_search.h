#pragma once
// The data grid's incremental search: the text typed so far, whether a search runs, its
// time-out and the timer that ends it. The grid's search steps write it; its keys, painters
// and users read it.

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/ui/timer.h"

namespace vd {

struct TDBGridInplaceSearchVd {
  // Lives as long as the grid, and runs only while a search waits for its time-out
  // (TimerActive).
  rtl::Owned<ui::TTimer> Timer;
  bool TimerActive = false;
  bool Searching = false;
  rtl::String Text;
  // Milliseconds; negative: none.
  rtl::Integer TimeOut = 0;
};

}  // namespace vd
