// TCustomDBEditVd: the in-place protocol with a grid that hosts the edit.

#include <cstdlib>

#include "components/edit/db_edit/db_edit.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

// Lets a holder control host the edit as its in-place editor. Setting a holder turns FInplaceMode
// on; moving, hiding, focus and the visibility check then work on the window handle, and without a
// holder they use the inherited behaviour. Messages are offered to the holder through its
// interface before the edit handles them. A null holder ends the mode, and the free notification
// moves from the old holder to the new one.
void TCustomDBEditVd::SetInplaceEditHolder(ui::TWinControl* Holder) {
  if (Holder == FInplaceEditHolder) return;
  IInplaceEditHolderVd* intf = nullptr;
  // Refused before anything changes: the previous holder keeps working.
  if (Holder != nullptr && !rtl::Supports(Holder, intf))
    throw rtl::Exception(u"InplaceEditHolder have to support IInplaceEditHolderVd interface");
  if (FInplaceEditHolder != nullptr) FInplaceEditHolder->RemoveFreeNotification(this);
  FInplaceEditHolder = Holder;
  FIntfInplaceEditHolder = intf;
  FInplaceMode = Holder != nullptr;
  if (Holder != nullptr) Holder->FreeNotification(this);
}

void TCustomDBEditVd::Move(const ui::TRect& Loc) {
  if (FInplaceMode)
    InplaceShowAt(Loc, true);
  else
    SetBoundsRect(Loc);
}

// Differs from Move in place only in that a window already showing gets no forced repaint after it
// is placed.
void TCustomDBEditVd::UpdateLoc(const ui::TRect& Loc) {
  if (FInplaceMode)
    InplaceShowAt(Loc, false);
  else
    SetBoundsRect(Loc);
}

void TCustomDBEditVd::Hide() {
  if (!FInplaceMode) {
    ui::TControl::SetVisible(false);
    return;
  }
  if (!HandleAllocated() || !win::IsWindowVisible(Handle())) return;
  // Read before the window is hidden, so that the focus can be handed back to the holder
  // afterwards.
  const bool hadFocus = Focused();
  Invalidate();
  win::SetWindowPos(Handle(), 0, 0, 0, 0, 0, win::SWP_HIDEWINDOW | win::SWP_NOZORDER);
  if (hadFocus && FInplaceEditHolder->HandleAllocated()) win::SetFocus(FInplaceEditHolder->Handle());
}

bool TCustomDBEditVd::Visible() {
  // In place the window is shown and hidden through SetWindowPos, so the window's own style bit is
  // the answer, not the control's property.
  if (FInplaceMode)
    return HandleAllocated() && (win::GetWindowLong(Handle(), win::GWL_STYLE) & win::WS_VISIBLE) != 0;
  return ui::TControl::Visible();
}

void TCustomDBEditVd::SetVisible(bool Value) {
  if (FInplaceMode && !Value)
    Hide();
  else
    ui::TControl::SetVisible(Value);
}

void TCustomDBEditVd::SetFocus() {
  if (!FInplaceMode) {
    ui::TCustomMaskEdit::SetFocus();
    return;
  }
  if (Visible()) win::SetFocus(Handle());
}

void TCustomDBEditVd::InplaceShowAt(const ui::TRect& Loc, bool Redraw) {
  if (gfx::IsRectEmpty(Loc)) {
    Hide();
    return;
  }
  const win::HWND wnd = Handle();
  // Must be read before SetWindowPos shows the window, or a newly shown edit would not count as
  // needing a repaint.
  const bool needRepaint = Redraw || !win::IsWindowVisible(wnd);
  Invalidate();
  // Whatever the edit had dropped down closes.
  Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(FInplaceEditHolder));
  win::SetWindowPos(wnd, win::HWND_TOP, Loc.Left, Loc.Top, Loc.Width(), Loc.Height(), win::SWP_SHOWWINDOW);
  if (needRepaint) Invalidate();
  // Focus moves on to the edit only if the holder had it, so placing the edit does not take focus
  // from another control.
  if (FInplaceEditHolder->Focused()) win::SetFocus(wnd);
}

bool TCustomDBEditVd::InplaceWndProc(ui::TMessage& Message) {
  if (FIntfInplaceEditHolder == nullptr) return false;
  Message.Result = 0;
  FIntfInplaceEditHolder->EditorWndProc(this, Message);
  // Result was zeroed before the call, so a nonzero value is the holder's answer that the message
  // is used up. Returning true stops further handling, false lets it go on.
  if (Message.Result != 0) return true;
  if (Message.Msg == win::WM_SETFOCUS) {
    ui::TCustomForm* form = ui::GetParentForm(this);
    // The form is told that the holder has the focus, not the edit. If it refuses, the message
    // ends here.
    if (form != nullptr && !form->SetFocusedControl(FInplaceEditHolder)) return true;
    ui::TCustomMaskEdit::WndProc(Message);
    return true;
  }
  if (Message.Msg == win::WM_LBUTTONDOWN) {
    // The second click of a double click that began on the holder.
    ui::TPoint downPos{};
    int downTime = 0;
    FIntfInplaceEditHolder->GetEditorMouseDownInfo(downPos, downTime);
    const ui::TPoint p =
        ClientToScreen({static_cast<int16_t>(Message.LParamLo()), static_cast<int16_t>(Message.LParamHi())});
    // With a double-click time of 500 ms, a holder press at 1000 and this one at 1300 give 300,
    // which passes if the positions are also close. The message is then changed to a double click
    // and false is returned, so normal handling sees the new message.
    const long long elapsed = static_cast<long long>(win::GetMessageTime()) - downTime;
    if (elapsed >= 0 && elapsed <= static_cast<long long>(win::GetDoubleClickTime()) &&
        std::abs(p.X - downPos.X) <= gfx::GetSystemMetrics(gfx::SM_CXDOUBLECLK) &&
        std::abs(p.Y - downPos.Y) <= gfx::GetSystemMetrics(gfx::SM_CYDOUBLECLK))
      Message.Msg = win::WM_LBUTTONDBLCLK;
  }
  return false;
}

}  // namespace vd
