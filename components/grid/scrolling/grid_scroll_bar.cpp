/*
 * Works out whether one grid axis needs its bar and how thick that bar is, and passes position,
 * range and page to and from the bar in the grid's panel. The axis kind picks the horizontal or
 * vertical side of the grid. The size, smooth-step and visibility setters ignore an unchanged
 * value; otherwise they store it before notifying, so code run by the notification reads the new
 * setting.
 */
#include "components/grid/scrolling/grid_scroll_bar.h"

#include "components/grid/grid.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "platform/gfx/metrics.h"

namespace vd {

void TGridScrollBarVd::Assign(rtl::TPersistent* Source) {
  // Only tracking is copied; size, smooth step and visibility keep the target's own values.
  if (auto* other = dynamic_cast<TGridScrollBarVd*>(Source)) {
    FTracking = other->FTracking;
    return;
  }
  rtl::TPersistent::Assign(Source);
}

bool TGridScrollBarVd::IsScrollBarNeeded() {
  if (FVisibleMode == sbAlwaysShowVd) return true;
  if (FVisibleMode == sbNeverShowVd) return false;
  int position = 0;
  int min = 0;
  int max = 0;
  int page = 0;
  if (FKind == ui::sbHorizontal)
    FGrid->GetHorzScrollBarParams(position, min, max, page);
  else
    FGrid->GetVertScrollBarParams(position, min, max, page);
  // Both ends of the range count: 0 to 99 with a page of 100 needs no bar, while a page of 99
  // does.
  return max > min && max - min >= page;
}

void TGridScrollBarVd::UpdateScrollBar() {
  if (FGrid != nullptr) FGrid->UpdateScrollBars();
}

// A size of zero or less defers to the grid's own bar size.
rtl::Integer TGridScrollBarVd::ActualSize() { return FSize > 0 ? FSize : FGrid->ScrollBarSize(); }

rtl::Integer TGridScrollBarVd::ActualScrollBarBoxSize() {
  const rtl::Integer size = ActualSize();
  const rtl::Integer metric = gfx::GetSystemMetrics(gfx::SM_CYHSCROLL);
  // The system metric caps the size only where a descendant overrides IsKeepMaxSizeInDefault to
  // return true.
  return IsKeepMaxSizeInDefault() && metric < size ? metric : size;
}

void TGridScrollBarVd::GetScrollBarParams(int& APosition, int& AMin, int& AMax, int& APageSize) {
  TGridScrollBarPanelControlVd* panel =
      FKind == ui::sbHorizontal ? FGrid->HorzScrollBarPanelControl() : FGrid->VertScrollBarPanelControl();
  ui::TScrollBar* bar = panel->ScrollBar();
  APosition = bar->Position();
  AMin = bar->Min();
  AMax = bar->Max();
  APageSize = bar->PageSize();
}

void TGridScrollBarVd::SetScrollBarParams(int APosition, int AMin, int AMax, int APageSize) {
  TGridScrollBarPanelControlVd* panel =
      FKind == ui::sbHorizontal ? FGrid->HorzScrollBarPanelControl() : FGrid->VertScrollBarPanelControl();
  panel->SetParams(APosition, AMin, AMax, APageSize);
}

void TGridScrollBarVd::SetSize(rtl::Integer Value) {
  if (FSize == Value) return;
  FSize = Value;
  FGrid->ScrollBarSizeChanged();
}

void TGridScrollBarVd::SetSmoothStep(bool Value) {
  if (FSmoothStep == Value) return;
  FSmoothStep = Value;
  SmoothStepChanged();
}

void TGridScrollBarVd::SetVisibleMode(TScrollBarVisibleModeVd Value) {
  if (FVisibleMode == Value) return;
  FVisibleMode = Value;
  FGrid->UpdateBoundaries();
}

}  // namespace vd
