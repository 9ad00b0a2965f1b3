// TCustomDBEditVd: the operations its messages are handed to (db_edit_messages.cpp decodes
// them), window creation, height, focus and the framework's notifications.

#include <algorithm>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/locale.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vd {

void TCustomDBEditVd::WndProc(ui::TMessage& Message) {
  if (FInplaceMode && !FDestroying && InplaceWndProc(Message)) return;
  if (!FDestroying && MRUWndProc(Message)) return;
  ui::TCustomMaskEdit::WndProc(Message);
  // The text the user changed is looked at once the change's message is through.
  if (FUserTextChanged && !FDestroying) {
    FUserTextChanged = false;
    UserTextChanged();
  }
}

// --- The messages Dispatch hands on.

// Cut, clear and undo change the text: refused where the data may not change.
void TCustomDBEditVd::WMCutClearUndo(ui::TMessage& Message) {
  if (EditCanModify()) ui::TCustomMaskEdit::Dispatch(Message);
}

void TCustomDBEditVd::ClearRequested(ui::TMessage& Message) { WMCutClearUndo(Message); }

void TCustomDBEditVd::CNCommand(ui::TMessage& Message) {
  if (win::HIWORD(static_cast<win::DWORD>(Message.WParam)) == win::EN_CHANGE) FUserTextChanged = true;
  ui::TCustomMaskEdit::Dispatch(Message);
}

// LParam: the control that takes the mouse. The open list stays when that is the edit, a
// control inside it, or the list itself.
void TCustomDBEditVd::CMCancelMode(ui::TMessage& Message) {
  auto* sender = reinterpret_cast<ui::TControl*>(Message.LParam);
  DropDownCancelMode(sender);
  const bool fromUs = sender == this || (sender != nullptr && ContainsControl(sender));
  const bool fromList = FMRUListControl != nullptr &&
                        (sender == FMRUListControl || (sender != nullptr && FMRUListControl->ContainsControl(sender)));
  if (FMRUList->DroppedDown() && !fromUs && !fromList) FMRUList->CloseUp(false);
  ui::TCustomMaskEdit::Dispatch(Message);
}

void TCustomDBEditVd::DropDownCancelMode(ui::TControl*) {}

// The open list scrolls with the wheel while it shows.
void TCustomDBEditVd::CMMouseWheel(ui::TMessage& Message) {
  if (const win::LRESULT taken = DropDownWheel(Message.WParam, Message.LParam); taken != 0) {
    Message.Result = taken;
    return;
  }
  if (FMRUList->DroppedDown() && FMRUListControl != nullptr &&
      FMRUListControl->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0) {
    Message.Result = 1;
    return;
  }
  ui::TCustomMaskEdit::Dispatch(Message);
  if (Message.Result == 0 && WheelLeftOver(win::GET_WHEEL_DELTA_WPARAM(Message.WParam))) Message.Result = 1;
}

win::LRESULT TCustomDBEditVd::DropDownWheel(win::WPARAM, win::LPARAM) { return 0; }

bool TCustomDBEditVd::WheelLeftOver(int) { return false; }

void TCustomDBEditVd::CMRecreateWnd(ui::TMessage& Message) {
  const bool focused = Focused();
  ui::TCustomMaskEdit::Dispatch(Message);
  if (focused) UpdateBorderActive();
}

void TCustomDBEditVd::FontChanged() {
  ui::TCustomMaskEdit::FontChanged();
  if (FDestroying) return;
  const rtl::TComponentState state = ComponentState();
  if (AutoSize() && !(state.Contains(rtl::csDesigning) && state.Contains(rtl::csLoading))) AdjustHeight();
  UpdateEditRect();
  if (FEmptyDataInfo != nullptr) FEmptyDataInfo->RefreshDefaultFont();
  AdjustLabelBounds();
}

void TCustomDBEditVd::CMColorChanged(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  UpdateEditButtonsState();
}

void TCustomDBEditVd::CMEnabledChanged(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  UpdateEditButtonsState();
}

void TCustomDBEditVd::CMSysColorChange(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  if (TButtonsBitmapCache* cache = ButtonsBitmapCacheVd()) cache->Clear();
}

void TCustomDBEditVd::CMParentShowHintChanged(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  if (ParentShowHint() && Parent() != nullptr) FShowHint = Parent()->ShowHint();
  UpdateShowHint();
}

void TCustomDBEditVd::CMEditImageChanged(ui::TMessage&) {
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVd::CMVisibleChanged(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  if (FControlLabel != nullptr) FControlLabel->UpdateVisibility();
}

void TCustomDBEditVd::CMBiDiModeChanged(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  if (FControlLabel != nullptr) FControlLabel->SetBiDiMode(BiDiMode());
}

// The holder shows and hides an editor in place.
void TCustomDBEditVd::CMShowingChanged(ui::TMessage& Message) {
  if (!FInplaceMode) ui::TCustomMaskEdit::Dispatch(Message);
}

void TCustomDBEditVd::CMMouseEnter(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  FMouseAboveControl = true;
  UpdateBorderActive();
  MouseAboveChanged(true);
}

void TCustomDBEditVd::CMMouseLeave(ui::TMessage& Message) {
  ui::TCustomMaskEdit::Dispatch(Message);
  FMouseAboveControl = false;
  UpdateBorderActive();
  MouseAboveChanged(false);
}

void TCustomDBEditVd::MouseAboveChanged(bool) {}

void TCustomDBEditVd::CMGetDataLink(ui::TMessage& Message) {
  Message.Result = reinterpret_cast<win::LRESULT>(static_cast<db::TDataLink*>(FDataLink));
}

// --- Focus.

void TCustomDBEditVd::DoEnter() {
  SetFocused(true);
  ui::TCustomMaskEdit::DoEnter();
  if (AutoSelect() && win::GetKeyState(win::VK_LBUTTON) >= 0) SelectAll();
  if (rtl::SysLocaleFarEast() && FDataLink->CanModify()) Perform(win::EM_SETREADONLY, FReadOnly ? 1 : 0, 0);
}

// Not DoExit: leaving validates the mask here, before OnExit and the record's update, in
// place of the masked edit's own CM_EXIT step.
void TCustomDBEditVd::CMExit(ui::TMessage&) {
  if (IsMasked() && !ComponentState().Contains(rtl::csDesigning)) {
    ValidateEdit();
    CheckMaskCursor();
  }
  DoExit();
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    // The user stays in the control with the refused text.
    SelectAll();
    SetFocus();
    throw;
  }
  SetFocused(false);
  CheckMaskCursor();
}

// Losing the focus to anything but the open list closes it; a press captured by a part of
// the edit (a button) ends with it.
void TCustomDBEditVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  ui::TCustomMaskEdit::WindowFocusChanged(Focused, OtherWindow);
  if (Focused) {
    UpdateBorderActive();
    Invalidate();
    return;
  }
  if (FDestroying) return;
  if (FMRUList->DroppedDown() && !IsMRUListWindow(OtherWindow)) FMRUList->CloseUp(false);
  UpdateBorderActive();
  Invalidate();
  if (HandleAllocated()) {
    const win::HWND capture = win::GetCapture();
    if (capture != 0 && capture != Handle() && win::IsChild(Handle(), capture))
      win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  }
}

// A press whose focus was refused leaves the mouse free: the window took it with the press.
void TCustomDBEditVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
  if (Button == ui::mbLeft && !Shift.Contains(ui::ssDouble) && !Focused() && HandleAllocated() &&
      win::GetCapture() == Handle())
    win::ReleaseCapture();
}

void TCustomDBEditVd::WindowResized() {
  ui::TCustomMaskEdit::WindowResized();
  UpdateEditButtonsBox();
  UpdateEditRect();
}

void TCustomDBEditVd::CheckMaskCursor() {
  if (IsMasked() && HandleAllocated() && SelLength() == 0) SetCursor(std::max(SelStart() - 2, 0));
}

// --- Window creation.

void TCustomDBEditVd::CreateParams(ui::TCreateParams& Params) {
  ui::TCustomMaskEdit::CreateParams(Params);
  // [WordWrap][right to left][alignment]: a single line shows from its reading side; only
  // wrapped lines take the alignment.
  static constexpr win::DWORD kAlignments[2][2][3] = {
      {{win::ES_LEFT, win::ES_LEFT, win::ES_LEFT}, {win::ES_RIGHT, win::ES_RIGHT, win::ES_RIGHT}},
      {{win::ES_LEFT, win::ES_RIGHT, win::ES_CENTER}, {win::ES_RIGHT, win::ES_LEFT, win::ES_CENTER}}};
  Params.Style &= ~(win::ES_RIGHT | win::ES_CENTER);
  Params.Style |= kAlignments[FWordWrap ? 1 : 0][UseRightToLeftAlignment() ? 1 : 0][Alignment()];
  if (PasswordChar() == 0) Params.Style |= win::ES_MULTILINE;
  if (FWordWrap) Params.Style &= ~win::ES_AUTOHSCROLL;
  Params.Style |= win::WS_CLIPCHILDREN;
}

void TCustomDBEditVd::CreateWnd() {
  ui::TCustomMaskEdit::CreateWnd();
  UpdateFixedHeight();
  UpdateBorderActive();
  UpdateEditButtonsBox();
  UpdateEditButtonsState();
  FImageWidth = FEditImage->DrawWidth();
  UpdateImageIndex();
  UpdateEditRect();
  UpdateEditReadOnly();
}

void TCustomDBEditVd::UpdateEditRect() {
  if (!HandleAllocated()) return;
  ui::TRect r = ClientRect();
  GetEditRectForText(r);
  // The model lays the text out again at once.
  Perform(win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
}

void TCustomDBEditVd::AdjustHeight() { SetHeight(AutoHeight()); }

bool TCustomDBEditVd::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth;
  // The framework's own rule for edits would undo the border and image rule here.
  if (BorderStyle() == ui::bsSingle) NewHeight = AutoHeight();
  return true;
}

int TCustomDBEditVd::AutoHeight() {
  const int textHeight = gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight;
  const int border = gfx::GetSystemMetrics(gfx::SM_CYBORDER);
  int borderPart;
  if (ui::NewStyleControls) {
    const int factor = Ctl3D() && !FFlat ? 8 : (Ctl3D() || !FFlat) ? 6 : 4;
    borderPart = border * factor;
  } else {
    gfx::TFont systemFont;
    const int systemHeight = gfx::CurrentTextEngine().Metrics(systemFont.Description()).tmHeight;
    borderPart = border * 4 + std::min(systemHeight, textHeight) / 4;
  }
  int height = textHeight;
  if (FEditImage->UseImageHeight() && FEditImage->Images() != nullptr)
    height = std::max(height, static_cast<int>(FEditImage->Images()->Height()));
  return borderPart + height;
}

void TCustomDBEditVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ui::TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  AdjustLabelBounds();
}

void TCustomDBEditVd::SetName(const rtl::String& Value) {
  ui::TCustomMaskEdit::SetName(Value);
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
  AdjustLabelBounds();
}

void TCustomDBEditVd::SetParent(ui::TWinControl* AParent) {
  ui::TCustomMaskEdit::SetParent(AParent);
  if (FControlLabel == nullptr) return;
  FControlLabel->UpdateParent();
  FControlLabel->UpdateVisibility();
  FControlLabel->UpdateCaption();
}

}  // namespace vd
