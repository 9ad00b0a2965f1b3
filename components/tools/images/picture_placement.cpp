/*
 * Works out where a picture lies in a rectangle and draws it there. GetDestRect first settles the
 * size from the placement, then the offset of that size within the area. PaintTo draws into the
 * result, or for tiling uses only its top-left corner as the starting point.
 */
#include "components/tools/images/picture_placement.h"

#include <cmath>

namespace vd {

gfx::TRect TPictureVd::GetDestRect(const gfx::TRect& SrcRect, TImagePlacementVd Placement) {
  const int pw = Width();
  const int ph = Height();
  const int aw = SrcRect.Right - SrcRect.Left;
  const int ah = SrcRect.Bottom - SrcRect.Top;
  // Replaced before either switch, so both see a plain fit for a picture too large on either side,
  // or centring at its own size.
  if (Placement == ipReduceFitVd) Placement = pw > aw || ph > ah ? ipFitVd : ipCenterCenterVd;
  int w = pw;
  int h = ph;
  switch (Placement) {
    case ipFillVd:
      w = aw;
      h = ah;
      if (pw > 0 && ph > 0) {
        // Covers the area and lets one side overflow: 200 × 100 in 100 × 100 stays 200 wide, and
        // the offset becomes -50.
        const double r = static_cast<double>(ph) / pw;
        w = static_cast<int>(std::trunc(ah / r));
        h = ah;
        if (w < aw) {
          w = aw;
          h = static_cast<int>(std::trunc(aw * r));
        }
      }
      break;
    case ipFitVd:
      w = aw;
      h = ah;
      if (pw > 0 && ph > 0) {
        // Keeps all of the picture inside: 200 × 100 in 100 × 100 becomes 100 × 50, moved down by
        // 25.
        const double r = static_cast<double>(pw) / ph;
        h = static_cast<int>(std::trunc(aw / r));
        if (h > ah) {
          h = ah;
          w = static_cast<int>(std::trunc(ah * r));
        }
      }
      break;
    case ipStretchVd:
      w = aw;
      h = ah;
      break;
    default:
      break;
  }
  const int dx = (aw - w) / 2;
  const int dy = (ah - h) / 2;
  int ox = 0;
  int oy = 0;
  switch (Placement) {
    case ipTopCenterVd: ox = dx; break;
    case ipTopRightVd: ox = aw - w; break;
    case ipCenterLeftVd: oy = dy; break;
    case ipCenterCenterVd: ox = dx; oy = dy; break;
    case ipCenterRightVd: ox = aw - w; oy = dy; break;
    case ipBottomLeftVd: oy = ah - h; break;
    case ipBottomCenterVd: ox = dx; oy = ah - h; break;
    case ipBottomRightVd: ox = aw - w; oy = ah - h; break;
    case ipFillVd:
      if (h == ah) ox = dx;
      else oy = dy;
      break;
    case ipFitVd:
      if (w == aw) oy = dy;
      else ox = dx;
      break;
    default:
      break;
  }
  const int left = SrcRect.Left + ox;
  const int top = SrcRect.Top + oy;
  return {left, top, left + w, top + h};
}

void TPictureVd::PaintTo(gfx::TCanvas* Canvas, const gfx::TRect& DestRect, TImagePlacementVd Placement) {
  const gfx::TRect r = GetDestRect(DestRect, Placement);
  const int pw = Width();
  const int ph = Height();
  // An empty picture must not reach the loops below, where a step of 0 would never end.
  if (Placement != ipTileVd || pw <= 0 || ph <= 0) {
    Canvas->StretchDraw(r, Graphic());
    return;
  }
  for (int top = r.Top; top < DestRect.Bottom; top += ph)
    for (int left = r.Left; left < DestRect.Right; left += pw) Canvas->Draw(left, top, Graphic());
}

}  // namespace vd
