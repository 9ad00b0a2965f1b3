#pragma once
// How a grid draws the marker of a sorted column in its titles; the grid and the lookup
// list box it drops down share it.

#include "platform/rtl/published.h"

namespace vd {

enum TSortMarkerStyleVd {
  smstDefaultVd,
  smstClassicVd,
  smst3DFrameVd,
  smstFrameVd,
  smstSolidVd,
  smstThemeDefinedVd
};
RTL_ENUM_INFO(TSortMarkerStyleVd, smstDefaultVd, smstClassicVd, smst3DFrameVd, smstFrameVd, smstSolidVd,
              smstThemeDefinedVd)

}  // namespace vd
