// The caret: one for the thread, owned by a window, shown while its hide count is zero.
// Blinking is not emulated; tests read its state.

#include "platform/gfx/metrics.h"
#include "platform/win/cursor.h"
#include "platform/win/internal.h"

namespace win {
namespace {

// Calls naming a window act only on the caret that window owns; 0 names the caret
// whoever owns it.
bool OwnsCaret(const TInputState& In, HWND Wnd) { return In.CaretOwner != 0 && (Wnd == 0 || Wnd == In.CaretOwner); }

}  // namespace

bool CreateCaret(HWND Wnd, UINT_PTR Bitmap, int Width, int Height) {
  if (!CheckWindow(Wnd)) return false;
  TInputState& In = Input();
  // Zero sizes take the border's, as a thin line caret.
  if (Width <= 0) Width = gfx::GetSystemMetrics(gfx::SM_CXBORDER);
  if (Height <= 0) Height = gfx::GetSystemMetrics(gfx::SM_CYBORDER);
  In.CaretOwner = Wnd;
  In.CaretRect = {0, 0, Width, Height};
  In.CaretHideCount = 1;
  In.CaretBitmap = Bitmap;
  return true;
}

bool DestroyCaret() {
  TWindowSystem* S = SystemOrNull();
  if (!S || S->Input.CaretOwner == 0) return false;
  TInputState& In = S->Input;
  In.CaretOwner = 0;
  In.CaretRect = {};
  In.CaretHideCount = 1;
  In.CaretBitmap = 0;
  return true;
}

bool ShowCaret(HWND Wnd) {
  TInputState& In = Input();
  if (!OwnsCaret(In, Wnd)) return false;
  if (In.CaretHideCount > 0) --In.CaretHideCount;
  return true;
}

bool HideCaret(HWND Wnd) {
  TInputState& In = Input();
  if (!OwnsCaret(In, Wnd)) return false;
  ++In.CaretHideCount;
  return true;
}

bool SetCaretPos(int X, int Y) {
  TInputState& In = Input();
  if (In.CaretOwner == 0) return false;
  In.CaretRect = {X, Y, X + In.CaretRect.Width(), Y + In.CaretRect.Height()};
  return true;
}

bool GetCaretPos(TPoint& P) {
  TInputState& In = Input();
  P = In.CaretRect.TopLeft();
  return In.CaretOwner != 0;
}

TCaretState CaretState() {
  TCaretState State;
  TWindowSystem* S = SystemOrNull();
  if (!S || S->Input.CaretOwner == 0) return State;
  State.Owner = S->Input.CaretOwner;
  State.Rect = S->Input.CaretRect;
  State.Visible = S->Input.CaretHideCount == 0;
  return State;
}

}  // namespace win
