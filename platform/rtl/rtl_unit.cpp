#include "platform/rtl/units.h"

namespace rtl {

void InitializeRtl() {}

void FinalizeRtl() {}

}  // namespace rtl
