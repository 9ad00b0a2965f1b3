#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/units.h"

namespace rtl {

void InitializeRtl() {
  SetClock(nullptr);
  LoadFormatSettingsFromEnvironment();
}

void FinalizeRtl() { SetClock(nullptr); }

}  // namespace rtl
