#include "json/json_unit.h"

#include "json/pool.h"
#include "json/timezone.h"
#include "json/value.h"
#include "platform/rtl/numbers.h"
#include "platform/sys/debug_output.h"

namespace json {

rtl::Integer ReportLiveJsonValues() {
  const rtl::Integer live = JsonLiveCount();
  if (live != 0)
    sys::OutputDebugString(u"JSON: " + rtl::IntToStr(live) + u" value(s) still alive at shutdown (memory leak)");
  return live;
}

void InitializeJson() { InitializeTimeZones(); }

// A leak is reported, never raised: nothing may throw at exit.
void FinalizeJson() {
  FinalizeTimeZones();
  ReportLiveJsonValues();
  detail::TJsonPool::FreeSpareBlocks();
}

}  // namespace json
