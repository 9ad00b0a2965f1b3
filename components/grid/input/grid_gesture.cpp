// Touch pans: a finger moving over the grid scrolls it a line for each row height (or
// column width) it travels, the rows before the columns.

#include <cstdlib>

#include "components/grid/grid.h"

namespace vd {

namespace {

// The length of the first visible cell, the pan's unit; nothing when the axis has no
// such cell.
rtl::Integer GesturePanUnit(TGridAxisDataVd* Axis) {
  const rtl::Integer cell = Axis->StartVisCel();
  return cell >= 0 && cell < Axis->FullCelCount() ? Axis->GetCelLens(cell) : 0;
}

}  // namespace

void TCustomGridVd::DoGesture(const ui::TGestureEventInfo& EventInfo, bool& Handled) {
  if (EventInfo.GestureID != ui::igiPan) return TCustomControlVd::DoGesture(EventInfo, Handled);
  Handled = true;
  if (EventInfo.Flags.Contains(ui::gfBegin)) {
    FMouse.PanPoint = EventInfo.Location;
    return;
  }
  if (EventInfo.Flags.Contains(ui::gfEnd)) return;

  // Moves the reference a whole number of units along the movement, so what is left
  // over counts toward the next line in the same direction.
  const auto pan = [this, &EventInfo](bool Vertical, int Delta, int& Reference, int Location) {
    const rtl::Integer unit = GesturePanUnit(Vertical ? FVertAxis.get() : FHorzAxis.get());
    if (unit <= 0) return;
    const rtl::Integer lines = std::abs(Delta) / unit;
    if (lines == 0) return;
    for (rtl::Integer i = 0; i < lines; ++i)
      ScrollBarMessage(Vertical, Delta > 0 ? ui::scLineUp : ui::scLineDown, true, 0);
    const int remainder = Delta - static_cast<int>(lines * unit) * (Delta > 0 ? 1 : -1);
    FMouse.PanPoint = EventInfo.Location;
    Reference = Location - remainder;
  };
  const int dY = EventInfo.Location.Y - FMouse.PanPoint.Y;
  if (std::abs(dY) > 1) return pan(true, dY, FMouse.PanPoint.Y, EventInfo.Location.Y);
  const int dX = EventInfo.Location.X - FMouse.PanPoint.X;
  if (std::abs(dX) >= 2) pan(false, dX, FMouse.PanPoint.X, EventInfo.Location.X);
}

}  // namespace vd
