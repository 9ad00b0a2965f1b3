#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"

#include "grids/dbgrid/dbgrid.h"
#include "platform/gfx/color.h"

namespace vd {

// The grid streams the panel's settings as a property of its own, never as a component.
TDBGridSearchPanelVd::TDBGridSearchPanelVd(TCustomDBGridVd* AGrid) : rtl::TComponent(AGrid), FGrid(AGrid) {
  SetSubComponent(true);
  SetName(u"SearchPanel");
}

void TDBGridSearchPanelVd::Repaint() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TDBGridSearchPanelVd::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  SetVisible((FPersistentShowing || !FSearchingText.empty()) && Value);
}

void TDBGridSearchPanelVd::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  Repaint();
}

void TDBGridSearchPanelVd::SetFilterEnabled(bool Value) {
  if (FFilterEnabled == Value) return;
  FFilterEnabled = Value;
  if (FGrid != nullptr) FGrid->UpdateSearchPanelPlacement();
}

void TDBGridSearchPanelVd::SetLocation(TSearchPanelLocationVd Value) {
  if (FLocation == Value) return;
  FLocation = Value;
  if (FGrid != nullptr) FGrid->UpdateSearchPanelPlacement();
}

void TDBGridSearchPanelVd::SetOptionsPopupMenuItems(TDBGridSearchPanelOptionsMenuItemsVd Value) {
  if (FOptionsPopupMenuItems == Value) return;
  FOptionsPopupMenuItems = Value;
  if (TSearchPanelControlVd* control = Control()) control->ResetVisibleControls();
}

void TDBGridSearchPanelVd::SetPersistentShowing(bool Value) {
  if (FPersistentShowing == Value) return;
  FPersistentShowing = Value;
  if ((FPersistentShowing || !FSearchingText.empty()) && FEnabled)
    SetVisible(true);
  else if (!FPersistentShowing && !Active())
    SetVisible(false);
}

void TDBGridSearchPanelVd::SetSearchScope(TDBGridSearchPanelScopeVd Value) {
  if (FSearchScope == Value) return;
  FSearchScope = Value;
  Repaint();
}

void TDBGridSearchPanelVd::SetCellBeginsWithMode(bool Value) {
  if (FCellBeginsWithMode == Value) return;
  FCellBeginsWithMode = Value;
  Repaint();
}

void TDBGridSearchPanelVd::SetWholeWords(bool Value) {
  if (FWholeWords == Value) return;
  FWholeWords = Value;
  Repaint();
}

void TDBGridSearchPanelVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (FGrid != nullptr) FGrid->UpdateSearchPanelPlacement();
}

void TDBGridSearchPanelVd::SetSearchingText(const rtl::String& Value) {
  if (FSearchingText == Value) return;
  FSearchingText = Value;
  if (FLocation != splExternal) {
    if (TSearchPanelControlVd* control = Control(); control != nullptr && control->FindEditor() != nullptr) {
      control->FindEditor()->SetTextInternally(Value);
      control->FindEditor()->SetIsEmptyState(Value.empty());
    }
  }
  if (FPersistentShowing || !Value.empty()) SetVisible(true);
  Repaint();
}

void TDBGridSearchPanelVd::SetFoundColumnIndex(rtl::Integer Value) {
  if (FFoundColumnIndex == Value) return;
  if (FGrid != nullptr) {
    // Whole rows are selected: the found column only has to come into view.
    if (FGrid->Options().Contains(dgRowSelect))
      FGrid->ScrollCellInView(TGridCoord{FGrid->DataColToGridCol(Value), FGrid->Row()}, true, false);
    else
      FGrid->SetSelectedIndex(Value);
  }
  FFoundColumnIndex = Value;
  if (FGrid != nullptr) FGrid->InvalidateRow(FGrid->Row());
}

bool TDBGridSearchPanelVd::Active() const {
  if (FLocation == splExternal || FGrid == nullptr) return FActive;
  return FGrid->SearchEditorMode();
}

void TDBGridSearchPanelVd::SetActive(bool Value) {
  if (FLocation == splExternal || FGrid == nullptr) {
    if (Value)
      Activate();
    else
      Deactivate();
  } else {
    FGrid->SetSearchEditorMode(Value);
  }
}

bool TDBGridSearchPanelVd::FindEditorFocused() const {
  TSearchPanelControlVd* control = Control();
  if (control == nullptr || control->FindEditor() == nullptr) return false;
  TSearchPanelTextEditVd* editor = control->FindEditor();
  return editor->Visible() && editor->Focused();
}

// The window inside the grid stays hidden until it is built out; the panel's own flag then
// stands for the editor that would have the keyboard.
bool TDBGridSearchPanelVd::IsEditing() const {
  if (FLocation == splExternal) return FActive;
  return FActive || FindEditorFocused();
}

void TDBGridSearchPanelVd::Activate() {
  if (IsEditing()) return;
  if (FLocation != splExternal) {
    if (!FVisible) SetVisible(true);
    TSearchPanelControlVd* control = Control();
    if (control != nullptr && control->Showing() && control->FindEditor() != nullptr &&
        control->FindEditor()->CanFocus())
      control->FindEditor()->SetFocus();
  }
  FActive = true;
  Repaint();
}

void TDBGridSearchPanelVd::Deactivate() {
  if (!IsEditing()) return;
  if (FLocation != splExternal) {
    if (FGrid != nullptr && FGrid->HandleAllocated() && FGrid->CanFocus()) FGrid->SetFocus();
    if (!FPersistentShowing && FSearchingText.empty()) SetVisible(false);
  }
  FActive = false;
  Repaint();
}

rtl::Integer TDBGridSearchPanelVd::InGridVertCaptureSize() const {
  TSearchPanelControlVd* control = Control();
  if (!FVisible || FLocation != splGridTopVd || control == nullptr) return 0;
  return control->Height();
}

bool TDBGridSearchPanelVd::IsShortCutStored() const { return FShortCut != kSearchPanelDefaultShortCut; }

gfx::TColor TDBGridSearchPanelVd::GetHighlightColor() { return gfx::RGB(255, 255, 150); }

gfx::TColor TDBGridSearchPanelVd::GetCurrentCellHighlightColor() { return gfx::RGB(253, 150, 87); }

bool TDBGridSearchPanelVd::LocateText(TLocateTextDirectionVd Direction, rtl::Cardinal TimeOut) {
  if (FGrid == nullptr) return false;
  TLocateTextOptionsVd options{ltoCaseInsensitiveVd, ltoIgnoteCurrentPosVd, ltoStopOnEscapeVd, ltoRestartAfterLastHitVd,
                               ltoStopKeyMessageVd};
  if (FSearchScope == gssEntireGridVd) options.Include(ltoAllFieldsVd);
  // The cell test decides every cell, so the panel's own matching switches govern the
  // search, not these options.
  return FGrid->LocateText(rtl::String(), FSearchingText, options, Direction,
                           FSearchingText.empty() ? ltmWholeVd : ltmAnyPartVd, lttInAllNodesVd, TimeOut,
                           TCheckColumnValueAcceptEventVd(FGrid, &TCustomDBGridVd::CheckCellHitSearchPanelData));
}

bool TDBGridSearchPanelVd::FindNext() { return LocateText(ltdDownVd, 0); }

bool TDBGridSearchPanelVd::FindPrev() { return LocateText(ltdUpVd, 0); }

bool TDBGridSearchPanelVd::RestartFind(rtl::Cardinal TimeOut) { return LocateText(ltdAllVd, TimeOut); }

void TDBGridSearchPanelVd::ApplySearchFilter() {
  if (FGrid != nullptr) FGrid->ApplySearchFilter(FSearchingText);
}

void TDBGridSearchPanelVd::CancelSearchFilter() {
  if (FGrid != nullptr) FGrid->CancelSearchFilter();
}

}  // namespace vd
