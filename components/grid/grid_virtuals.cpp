// The factories, and the operations whose behaviour belongs to painting, the editor,
// scrolling actions and keys: here they answer what a plain grid answers and do
// nothing more until those concerns fill them in.

#include "components/grid/grid.h"
#include "components/grid/grid_scroll_bar_panel.h"
#include "platform/win/messages.h"

namespace vd {

TGridBackgroundDataVd* TCustomGridVd::CreateBackgroundData() { return rtl::Create<TGridBackgroundDataVd>(this); }
TInplaceEdit* TCustomGridVd::CreateInplaceEdit() { return nullptr; }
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

bool TCustomGridVd::CanEditAcceptKey(char16_t) { return true; }
bool TCustomGridVd::CanEditModify() { return FCanEditModify; }
bool TCustomGridVd::CanEditShow() { return false; }
bool TCustomGridVd::IsGridKeyAccepted(rtl::Word, ui::TShiftState) { return true; }
gfx::TRect TCustomGridVd::GetEditRect(rtl::Integer, rtl::Integer) { return {}; }
rtl::Integer TCustomGridVd::GetEditLimit() { return 0; }
rtl::String TCustomGridVd::GetEditMask(rtl::Integer, rtl::Integer) { return {}; }
rtl::Integer TCustomGridVd::GetEditorKind() { return 0; }
rtl::String TCustomGridVd::GetEditText(rtl::Integer, rtl::Integer) { return {}; }
bool TCustomGridVd::IsTabStopCol(rtl::Integer) { return true; }
bool TCustomGridVd::SelectCell(rtl::Integer, rtl::Integer) { return true; }
bool TCustomGridVd::IsEditorKeyForGrid(rtl::Word, ui::TShiftState) { return false; }
void TCustomGridVd::CurrentCellMoved(const TGridCoord&) {}
void TCustomGridVd::FlatChanged() {}
void TCustomGridVd::HideEditor() {}
void TCustomGridVd::InvalidateEditor() {}
void TCustomGridVd::RowMoved(rtl::Integer, rtl::Integer) {}
void TCustomGridVd::SetEditText(rtl::Integer, rtl::Integer, const rtl::String&) {}
void TCustomGridVd::ShowEditor() {}
void TCustomGridVd::AfterScrollPositionChanged() {}
void TCustomGridVd::UpdateEdit() {}
void TCustomGridVd::UpdateText() {}
void TCustomGridVd::HideInplaceEdit() {}
void TCustomGridVd::SetEditorClickTime(win::DWORD) {}
void TCustomGridVd::EditorCancelMode(ui::TMessage&) {}

}  // namespace vd
