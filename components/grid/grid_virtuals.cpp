// The factories, and the operations whose behaviour belongs to painting, the mouse,
// scrolling actions and keys: here they answer what a plain grid answers and do nothing
// more until those concerns fill them in.

#include "components/grid/grid.h"
#include "components/grid/grid_scroll_bar_panel.h"
#include "platform/win/messages.h"

namespace vd {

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
bool TCustomGridVd::CanHotTrackCell(rtl::Integer, rtl::Integer) { return false; }
bool TCustomGridVd::BeginColumnDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
bool TCustomGridVd::BeginRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
bool TCustomGridVd::CanCellDblClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TPoint&,
                                    const gfx::TPoint&) {
  return true;
}
bool TCustomGridVd::IsCellMouseEventAllowed(win::TMessage& Message) {
  const auto x = static_cast<rtl::SmallInt>(Message.LParamLo());
  const auto y = static_cast<rtl::SmallInt>(Message.LParamHi());
  return (FGridState == gsNormalVd || FGridState == gsSelectingVd) && x >= 0 && y >= 0;
}
bool TCustomGridVd::CheckColumnDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
bool TCustomGridVd::CheckRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
TGridStateVd TCustomGridVd::GetSizingStateAt(int X, int Y) {
  if (FGridState != gsNormalVd) return FGridState;
  TGridStateVd state = gsNormalVd;
  rtl::Integer index = 0;
  rtl::Integer pos = 0;
  rtl::Integer ofs = 0;
  CalcSizingState(X, Y, state, index, pos, ofs);
  return state;
}
bool TCustomGridVd::EndColumnDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
bool TCustomGridVd::EndRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }
bool TCustomGridVd::CanSizeFixedCols() { return false; }
bool TCustomGridVd::CanSizeFixedRows() { return false; }
ui::TCursor TCustomGridVd::GetMouseCursorAt(const gfx::TPoint&) { return ui::crDefault; }
bool TCustomGridVd::IsTabStopCol(rtl::Integer) { return true; }
bool TCustomGridVd::SelectCell(rtl::Integer, rtl::Integer) { return true; }
bool TCustomGridVd::IsSizingSpotAt(int X, int Y) { return GetSizingStateAt(X, Y) != gsNormalVd; }
bool TCustomGridVd::CheckDblClickMessage(win::TMessage&) { return true; }
void TCustomGridVd::CalcSizingState(int, int, TGridStateVd&, rtl::Integer&, rtl::Integer&, rtl::Integer&) {}
void TCustomGridVd::CancelMode() {}
void TCustomGridVd::CellMouseClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                   const gfx::TPoint&, const gfx::TPoint&) {}
void TCustomGridVd::CellMouseDown(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                  const gfx::TPoint&, const gfx::TPoint&) {}
void TCustomGridVd::CurrentCellMoved(const TGridCoord&) {}
void TCustomGridVd::DrawMove() {}
void TCustomGridVd::DrawSizingLine() {}
void TCustomGridVd::DrawSizingLineByPen() {}
void TCustomGridVd::InvalidateSizingLine() {}
void TCustomGridVd::CalcDrawenSizingPos() {}
void TCustomGridVd::FlatChanged() {}
void TCustomGridVd::GetSizingLineBounds(rtl::Integer&, rtl::Integer&) {}
void TCustomGridVd::HideMove() {}
void TCustomGridVd::InvalidateHotTrackSpot(TGridHotTrackSpotVd*) {}
void TCustomGridVd::RowMoved(rtl::Integer, rtl::Integer) {}
void TCustomGridVd::FillHotTrackSpot(TGridHotTrackSpotVd*, int, int) {}
void TCustomGridVd::StartColMoving(rtl::Integer, int, int) {}
void TCustomGridVd::StartRowMoving(rtl::Integer) {}
void TCustomGridVd::MoveAnchorByDirections(TGridScrollDirectionsVd) {}
void TCustomGridVd::AfterScrollPositionChanged() {}
void TCustomGridVd::UpdateHotTrackInfo(int, int) {}
void TCustomGridVd::GridTimerEvent(rtl::TObject*) {}
void TCustomGridVd::SetGridTimer(bool, rtl::Integer) {}
void TCustomGridVd::DefaultCellMouseClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                          const gfx::TPoint&, const gfx::TPoint&) {}
void TCustomGridVd::DefaultCellMouseDown(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                         const gfx::TPoint&, const gfx::TPoint&) {}

}  // namespace vd
