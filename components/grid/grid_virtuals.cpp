// The factories, and the operations whose behaviour descendants give: here they answer
// what a plain grid answers and do nothing more.

#include "components/grid/grid.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "platform/win/messages.h"

namespace vd {

// Supplies the parts and the answers a grid has unless a descendant overrides them. Each factory
// method builds a new object through rtl::Create, and all but the hot-track spot get the grid
// itself as constructor argument. The two scroll bar panels share one class and differ only in the
// bar kind passed. The queries say yes to every key, column and cell, and the remaining methods
// have empty bodies, so an override has no base work to call.
TGridBackgroundDataVd* TCustomGridVd::CreateBackgroundData() { return rtl::Create<TGridBackgroundDataVd>(this); }
TGridLineColorsVd* TCustomGridVd::CreateGridLineColors() { return rtl::Create<TGridLineColorsVd>(this); }
TGridScrollBarPanelControlVd* TCustomGridVd::CreateHorzScrollBarPanel() {
  return rtl::Create<TGridScrollBarPanelControlVd>(this, ui::sbHorizontal);
}
TGridHotTrackSpotVd* TCustomGridVd::CreateHotTrackSpot() { return rtl::Create<TGridHotTrackSpotVd>(); }
TGridScrollBarVd* TCustomGridVd::CreateScrollBar(ui::TScrollBarKind AKind) {
  return rtl::Create<TGridScrollBarVd>(this, AKind);
}
TSizeGripPanelVd* TCustomGridVd::CreateSizeGripPanel() { return rtl::Create<TSizeGripPanelVd>(this); }
TGridScrollBarPanelControlVd* TCustomGridVd::CreateVertScrollBarPanel() {
  return rtl::Create<TGridScrollBarPanelControlVd>(this, ui::sbVertical);
}

bool TCustomGridVd::IsGridKeyAccepted(rtl::Word, ui::TShiftState) { return true; }
bool TCustomGridVd::IsTabStopCol(rtl::Integer) { return true; }
bool TCustomGridVd::SelectCell(rtl::Integer, rtl::Integer) { return true; }
void TCustomGridVd::CurrentCellMoved(const TGridCoord&) {}
void TCustomGridVd::FlatChanged() {}
void TCustomGridVd::RowMoved(rtl::Integer, rtl::Integer) {}
void TCustomGridVd::AfterScrollPositionChanged() {}

}  // namespace vd
