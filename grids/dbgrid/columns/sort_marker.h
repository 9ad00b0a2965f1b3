#pragma once
// The marker a sorted column shows in its title.

#include "platform/rtl/published.h"

namespace vd {

enum TSortMarkerVd { smNoneVd, smDownVd, smUpVd };
RTL_ENUM_INFO(TSortMarkerVd, smNoneVd, smDownVd, smUpVd)

}  // namespace vd
