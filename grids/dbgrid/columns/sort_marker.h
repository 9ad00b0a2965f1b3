#pragma once
// The marker a sorted column shows in its title.

#include "platform/rtl/published.h"
#include "platform/rtl/types.h"

namespace vd {

enum TSortMarkerVd { smNoneVd, smDownVd, smUpVd };
RTL_ENUM_INFO(TSortMarkerVd, smNoneVd, smDownVd, smUpVd)

// What a sort marker takes from a title's text area, and what it gives back when only the
// sort index fits.
inline constexpr rtl::Integer kSortMarkerAreaWidth = 16;
inline constexpr rtl::Integer kSortMarkerGlyphWidth = 14;

}  // namespace vd
