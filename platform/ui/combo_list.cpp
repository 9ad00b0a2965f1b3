// TComboListBox: the drop-down list of a combo box. A top-level tool window on top of
// everything that is never activated; while it shows it holds the mouse, so a press
// anywhere comes here: inside, it highlights the item under the pointer and the release
// chooses it; outside, it closes the list without a choice. The release of the press
// that opened the list (over the combo box, outside the list) does nothing.

#include <algorithm>

#include "platform/ui/lists.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace ui {

void TComboListBox::Construct() {
  TCustomListBox::Construct();
  // The capture is taken when the list shows and kept across presses; the combo box
  // never hears double clicks from here.
  FControlStyle.Exclude(csCaptureMouse);
  FControlStyle.Exclude(csDoubleClicks);
  SetTabStop(false);
}

void TComboListBox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.Style = (Params.Style & ~(win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP)) | win::WS_POPUP |
                 win::WS_BORDER | win::WS_CLIPSIBLINGS;
  Params.ExStyle = (Params.ExStyle & ~win::WS_EX_CLIENTEDGE) | win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST;
  Params.WndParent = 0;
}

void TComboListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_MOUSEACTIVATE:
      Message.Result = win::MA_NOACTIVATE;
      return;
    case win::WM_CAPTURECHANGED:
      TCustomListBox::Dispatch(Message);
      // Someone else took the mouse: the list cannot go on.
      if (FShown && FCombo != nullptr && static_cast<HWND>(Message.LParam) != Handle()) FCombo->ListClosed(-1);
      return;
    case win::WM_CANCELMODE:
      TCustomListBox::Dispatch(Message);
      if (FShown && FCombo != nullptr) FCombo->ListClosed(-1);
      return;
    default:
      break;
  }
  TCustomListBox::Dispatch(Message);
}

void TComboListBox::Popup(const TRect& Bounds) {
  HandleNeeded();
  win::SetWindowPos(Handle(), win::HWND_TOPMOST, Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height(),
                    win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
  FShown = true;
  MakeVisible(FItemIndex);
  win::SetCapture(Handle());
}

void TComboListBox::Close() {
  if (!FShown) return;
  // Cleared first: giving the capture back comes here again as WM_CAPTURECHANGED.
  FShown = false;
  if (HandleAllocated()) {
    if (win::GetCapture() == Handle()) win::ReleaseCapture();
    win::SetWindowPos(
        Handle(), 0, 0, 0, 0, 0,
        win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  }
}

bool TComboListBox::NavigateKey(Word Key) {
  const int N = Count();
  if (N == 0) return false;
  const int Current = ItemIndex();
  const int Page = std::max(1, VisibleCount() - 1);
  int Target = -1;
  switch (Key) {
    case win::VK_UP:
      Target = Current <= 0 ? 0 : Current - 1;
      break;
    case win::VK_DOWN:
      Target = std::min(Current + 1, N - 1);
      break;
    case win::VK_PRIOR:
      Target = std::max(0, Current - Page);
      break;
    case win::VK_NEXT:
      Target = std::min(N - 1, std::max(Current, 0) + Page);
      break;
    case win::VK_HOME:
      Target = 0;
      break;
    case win::VK_END:
      Target = N - 1;
      break;
    default:
      return false;
  }
  SetItemIndex(Target);
  return true;
}

bool TComboListBox::Inside(int X, int Y) { return gfx::PtInRect(ClientRect(), {X, Y}); }

void TComboListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FCombo != nullptr && FCombo->FOnDrawItem &&
      (FCombo->Style() == csOwnerDrawFixed || FCombo->Style() == csOwnerDrawVariable)) {
    FCombo->FOnDrawItem(FCombo, Index, Rect, State);
    return;
  }
  TCustomListBox::DrawItem(Index, Rect, State);
}

void TComboListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Shift;
  if (!FShown || FCombo == nullptr) return;
  if (!Inside(X, Y)) {
    FCombo->ListClosed(-1);
    return;
  }
  if (Button != mbLeft) return;
  const int Index = ItemAtPos({X, Y}, true);
  if (Index >= 0) SetItemIndex(Index);
}

void TComboListBox::MouseMove(TShiftState Shift, int X, int Y) {
  (void)Shift;
  if (!FShown || !Inside(X, Y)) return;
  // The highlight follows the pointer.
  const int Index = ItemAtPos({X, Y}, true);
  if (Index >= 0 && Index != ItemIndex()) SetItemIndex(Index);
}

void TComboListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Shift;
  if (!FShown || FCombo == nullptr || Button != mbLeft || !Inside(X, Y)) return;
  const int Index = ItemAtPos({X, Y}, true);
  if (Index >= 0) FCombo->ListClosed(Index);
}

}  // namespace ui
