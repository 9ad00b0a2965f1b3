/*
 * Links a grid to a centre object and offers indicator title presses to a handler before the
 * default. Attaching and detaching both go through SetCenter, which moves the grid's change
 * notification from the old centre to the new one. CenterOrDefault covers the time when the grid
 * holds none, and may itself return nil.
 */
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"

namespace vd {

void TCustomDBGridVd::AttachCenter() { SetCenter(DefaultDBGridVdCenter()); }

void TCustomDBGridVd::DetachCenter() { SetCenter(nullptr); }

void TCustomDBGridVd::SetCenter(TDBGridVdCenter* Value) {
  if (FCenter == Value) return;
  // Unregistering comes before the pointer is overwritten, because afterwards the old centre could
  // no longer be reached from here.
  if (FCenter != nullptr) FCenter->RemoveChangeNotification(this);
  FCenter = Value;
  if (FCenter != nullptr) FCenter->AddChangeNotification(this);
}

TDBGridVdCenter* TCustomDBGridVd::CenterOrDefault() const {
  // A freed centre leaves its grids with none; they go on with the default one rather than
  // call through nil, and do nothing once that is gone too.
  return FCenter != nullptr ? FCenter : DefaultDBGridVdCenter();
}

void TCustomDBGridVd::InternalBuildCellPopupMenu(ui::TPopupMenu*, const gfx::TPoint&, const TGridCoord&,
                                                 const gfx::TPoint&, const TCellAreaTypeVd&, const TGridCoord&, bool,
                                                 TColumnVd*, TGroupDataTreeNodeVd*) {}

void TCustomDBGridVd::IndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                              rtl::Integer X, rtl::Integer Y) {
  // Starts false, so the default runs without a handler and also after one that leaves the flag
  // alone.
  bool processed = false;
  if (FCentreLink.OnIndicatorTitleMouseDown)
    FCentreLink.OnIndicatorTitleMouseDown(this, Cell, Button, Shift, X, Y, processed);
  if (!processed) DefaultIndicatorTitleMouseDown(Cell, Button, Shift, X, Y);
}

void TCustomDBGridVd::DefaultIndicatorTitleMouseDown(const TGridCoord&, ui::TMouseButton, ui::TShiftState, rtl::Integer,
                                                     rtl::Integer) {}

void TCustomDBGridVd::DefaultFillSTFilterListValues(TColumnVd*, rtl::TStrings*) {}

}  // namespace vd
