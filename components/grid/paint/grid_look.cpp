// The look the layout and the later painting both ask about: line widths, the draw style's
// answers, and the fixed line colour.

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/gfx/style.h"

namespace vd {

// A grid whose draw style was freed answers from the built-in rules rather than reading
// through a missing style.
TGridSelectionDrawStyleVd TCustomGridVd::GetSelectionDrawStyle() {
  return FLook.DrawStyle != nullptr ? FLook.DrawStyle->GetActualSelectionStyle() : GridBuiltInSelectionStyle();
}

bool TCustomGridVd::IsDrawFocusFrame() {
  return FLook.DrawStyle != nullptr ? FLook.DrawStyle->DrawFocusFrame() : GridBuiltInDrawFocusFrame(GridBuiltInSelectionStyle());
}

void TCustomGridVd::DrawStyleChanged() { Invalidate(); }

bool TCustomGridVd::IsGridLinesDrawn(bool Horizontal) {
  return Horizontal ? FOptions.Contains(goFixedHorzLineVd) || FOptions.Contains(goHorzLineVd)
                    : FOptions.Contains(goFixedVertLineVd) || FOptions.Contains(goVertLineVd);
}

rtl::Integer TCustomGridVd::GetHorzLineWidth() { return IsGridLinesDrawn(true) ? FLook.GridLineWidth : 0; }

rtl::Integer TCustomGridVd::GetVertLineWidth() { return IsGridLinesDrawn(false) ? FLook.GridLineWidth : 0; }

bool TCustomGridVd::NeedBufferedPaint() { return gfx::StyleServicesEnabled(); }

void TCustomGridVd::UpdateFixedLineColor() {
  FLook.FixedLineColor = gfx::StyleServices()->GetSystemColor(FLook.Flat ? gfx::clGray : gfx::clBlack);
}

bool TCustomGridVd::IsBackgroundShowing() { return FLook.BackgroundData->Showing(); }

bool TCustomGridVd::HasBackground() { return FLook.BackgroundData->Showing(); }

bool TCustomGridVd::IsSmoothHorzScroll() { return FScrollBars.Horz->SmoothStep(); }

bool TCustomGridVd::IsSmoothVertScroll() { return FScrollBars.Vert->SmoothStep(); }

rtl::Integer TCustomGridVd::GetWheelScrollStep() {
  return std::max((FVertAxis->ContraStart() - FVertAxis->FixedBoundary()) / 20, 1);
}

rtl::Integer TCustomGridVd::GetDefaultScrollStep() { return GetWheelScrollStep(); }

bool TCustomGridVd::HotTrackSpotsEqual(TGridHotTrackSpotVd* Spot1, TGridHotTrackSpotVd* Spot2) {
  return Spot1->Col() == Spot2->Col() && Spot1->Row() == Spot2->Row();
}

}  // namespace vd
