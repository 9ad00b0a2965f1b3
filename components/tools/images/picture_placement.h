#pragma once
// A picture that knows where it is drawn inside a rectangle for each of fourteen
// placements, and draws itself there.

#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"

namespace vd {

enum TImagePlacementVd {
  ipTopLeftVd,
  ipTopCenterVd,
  ipTopRightVd,
  ipCenterLeftVd,
  ipCenterCenterVd,
  ipCenterRightVd,
  ipBottomLeftVd,
  ipBottomCenterVd,
  ipBottomRightVd,
  ipFillVd,
  ipReduceFitVd,
  ipFitVd,
  ipStretchVd,
  ipTileVd
};

class TPictureVd : public gfx::TPicture {
  RTL_CLASS(TPictureVd, gfx::TPicture)
 public:
  // Where the picture lands in SrcRect: proportional fills and fits, stretching, or its
  // own size aligned by the placement.
  virtual gfx::TRect GetDestRect(const gfx::TRect& SrcRect, TImagePlacementVd Placement);
  // Stretched into its destination, or tiled from DestRect's top-left in whole tiles
  // (the caller clips).
  virtual void PaintTo(gfx::TCanvas* Canvas, const gfx::TRect& DestRect, TImagePlacementVd Placement);
};

}  // namespace vd
