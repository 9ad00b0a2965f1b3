/*
 * Narrows or replaces a device context's clip and hands back the former one as a region the caller
 * owns until a single restore call selects and deletes it.
 */
#include "components/tools/painting/clip_region.h"

#include "components/base/platform_helpers.h"
#include "platform/gfx/gdi_object.h"

namespace vd {

gfx::HRGN SaveClipRgnVd(gfx::HDC DC) {
  gfx::HRGN saved = gfx::CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn answers 1 only when a clip exists; 0 for none and -1 for an error both end as
  // nullptr.
  if (gfx::GetClipRgn(DC, saved) == 1) return saved;
  gfx::DeleteObject(saved);
  return nullptr;
}

void RestoreClipRgnVd(gfx::HDC DC, gfx::HRGN Region) {
  gfx::SelectClipRgn(DC, Region);
  if (Region != nullptr) gfx::DeleteObject(Region);
}

gfx::HRGN ClipToDeviceRectInsetVd(gfx::HDC DC, const gfx::TRect& Rect) {
  gfx::HRGN saved = SaveClipRgnVd(DC);
  gfx::TRect device = Rect;
  RectLPtoDPVd(DC, device);
  gfx::HRGN clip = gfx::CreateRectRgn(device.Left + 1, device.Top + 1, device.Right - 1, device.Bottom - 1);
  gfx::SelectClipRgn(DC, clip);
  // SelectClipRgn works with a copy, so the region can go at once.
  gfx::DeleteObject(clip);
  return saved;
}

gfx::HRGN IntersectCanvasClipRectVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect) {
  gfx::HRGN saved = SaveClipRgnVd(Canvas->Handle());
  gfx::IntersectClipRect(Canvas->Handle(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  return saved;
}

void RestoreCanvasClipRgnVd(gfx::TCanvas* Canvas, gfx::HRGN Region) { RestoreClipRgnVd(Canvas->Handle(), Region); }

}  // namespace vd
