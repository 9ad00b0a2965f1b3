/*
 * Works out which part of a grid's client area each of the four margin strips covers and asks
 * Windows to repaint a strip. The indents and corner priorities held by the data object decide the
 * rectangle, and the repaint request reuses that same calculation, so the painted and invalidated
 * areas agree. Changed settings are passed on to the owning grid.
 */
#include "components/grid/layout/grid_out_boundary.h"

#include "components/grid/grid.h"
#include "platform/win/paint.h"

namespace vd {

void TGridOutBoundaryDataVd::NotifyGrid() { FGrid->OutBoundaryDataChanged(); }

// Two strips meet at each corner and its priority gives the corner to one of them, so they never
// overlap there. With a 200 by 100 client, top indent 20 and left indent 30, horizontal priority
// gives top (0,0,200,20) and a left strip starting at y 20; vertical priority gives top
// (30,0,200,20) and a left strip starting at y 0.
bool TGridOutBoundaryDataVd::GetOutBoundaryRect(gfx::TRect& ARect, TGridCellBorderTypeVd OutBoundaryType) {
  const gfx::TRect client = FGrid->GetClientRect();
  const rtl::Integer w = client.Width();
  const rtl::Integer h = client.Height();
  const auto vertical = [](TCornerDrawPriorityVd p) { return p == crpVerticalDataPriorityVd; };
  switch (OutBoundaryType) {
    case cbtTopVd:
      if (FTopIndent <= 0) return false;
      ARect = {vertical(FLeftTopDrawPriority) ? FLeftIndent : 0, 0, vertical(FRightTopDrawPriority) ? w - FRightIndent : w,
               FTopIndent};
      return true;
    case cbtBottomVd:
      if (FBottomIndent <= 0) return false;
      ARect = {vertical(FLeftBottomDrawPriority) ? FLeftIndent : 0, h - FBottomIndent,
               vertical(FRightBottomDrawPriority) ? w - FRightIndent : w, h};
      return true;
    case cbtLeftVd:
      if (FLeftIndent <= 0) return false;
      ARect = {0, vertical(FLeftTopDrawPriority) ? 0 : FTopIndent, FLeftIndent,
               vertical(FLeftBottomDrawPriority) ? h : h - FBottomIndent};
      return true;
    case cbtRightVd:
      if (FRightIndent <= 0) return false;
      ARect = {w - FRightIndent, vertical(FRightTopDrawPriority) ? 0 : FTopIndent, w,
               vertical(FRightBottomDrawPriority) ? h : h - FBottomIndent};
      return true;
  }
  return false;
}

void TGridOutBoundaryDataVd::InvalidateOutBoundary(TGridCellBorderTypeVd OutBoundaryType) {
  gfx::TRect r;
  // The handle is tested first, so a grid without a window does no work here.
  if (FGrid->HandleAllocated() && GetOutBoundaryRect(r, OutBoundaryType)) win::InvalidateRect(FGrid->Handle(), &r, false);
}

// A source of another type, or null, goes to the inherited Assign.
void TGridHotTrackSpotVd::Assign(rtl::TPersistent* Source) {
  if (auto* other = dynamic_cast<TGridHotTrackSpotVd*>(Source)) {
    FCol = other->FCol;
    FRow = other->FRow;
    FInCellX = other->FInCellX;
    FInCellY = other->FInCellY;
    return;
  }
  rtl::TPersistent::Assign(Source);
}

}  // namespace vd
