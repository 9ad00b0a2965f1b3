#pragma once
// The marker a column title shows for the dataset's order by that column.

#include "platform/rtl/published.h"

namespace vd {

enum TSortMarkerVd { smNoneVd, smDownVd, smUpVd };
RTL_ENUM_INFO(TSortMarkerVd, smNoneVd, smDownVd, smUpVd)

}  // namespace vd
