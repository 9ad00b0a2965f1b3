// THintWindow and the hint text helpers.

#include "platform/ui/hint_window.h"

#include <algorithm>

#include "platform/gfx/text.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace ui {

namespace {

// Room around the text: the classic window draws its text 2 pixels in from the top-left
// corner of the client area and adds 6 to the width and 2 to the height it measured.
constexpr int kTextInset = 2;
constexpr int kExtraWidth = 6;
constexpr int kExtraHeight = 2;

}  // namespace

// "Open|Opens a file" gives "Open"; a hint that starts with the bar gives an empty text.
String GetShortHint(const String& Hint) {
  const std::size_t bar = Hint.find(u'|');
  return bar == String::npos ? Hint : Hint.substr(0, bar);
}

// Only the first bar splits: "a|b|c" gives "b|c", and a hint that ends at its first bar gives an
// empty text.
String GetLongHint(const String& Hint) {
  const std::size_t bar = Hint.find(u'|');
  return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

THintWindow::THintWindow(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void THintWindow::Construct() {
  TCustomControl::Construct();
  SetVisible(false);
  SetColor(gfx::clInfoBk);
  if (Screen() != nullptr) Font()->Assign(Screen()->HintFont());
  // Comes after Assign, so the info text colour holds whatever colour the screen's hint font has.
  Font()->SetColor(gfx::clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigned rather than or-ed in: whatever style the base class chose, a child style included, is
  // dropped, since the hint is a popup of its own.
  Params.Style = win::WS_POPUP | win::WS_BORDER;
  Params.ExStyle = win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE;
  if (NewStyleControls) Params.ExStyle |= win::WS_EX_TOOLWINDOW;
  if (UseRightToLeftReading()) Params.ExStyle |= win::WS_EX_RTLREADING;
  Params.WindowClass.style |= win::CS_SAVEBITS | win::CS_DROPSHADOW;
  Params.WndParent = 0;
}

void THintWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCHITTEST:
      // The pointer goes through to what lies under the hint.
      Message.Result = win::HTTRANSPARENT;
      return;
    case win::WM_MOUSEACTIVATE:
      Message.Result = win::MA_NOACTIVATE;
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& Hint, void* Data) {
  (void)Data;
  // The width is the limit at which lines break, and a negative MaxWidth counts as 0. The height
  // starts at 0 because the measuring sets it.
  TRect r{0, 0, std::max(0, MaxWidth), 0};
  Canvas()->SetFont(Font());
  // Apart from DT_CALCRECT, which measures without drawing, these are the flags Paint uses. The
  // two must stay alike, or the text would wrap differently from what was measured.
  unsigned format = gfx::DT_CALCRECT | gfx::DT_LEFT | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX;
  if (UseRightToLeftReading()) format |= gfx::DT_RTLREADING;
  gfx::DrawText(Canvas()->Handle(), Hint, r, format);
  // A text measured as 100 by 13 gives a window of 106 by 15.
  r.Right += kExtraWidth;
  r.Bottom += kExtraHeight;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& Hint) {
  // Paint draws the caption, so the hint's text is stored there.
  SetCaption(Hint);
  // Keep the whole window on the monitor it falls on.
  if (Screen() != nullptr) {
    const TRect area = Screen()->MonitorFromPoint(Rect.TopLeft())->BoundsRect();
    const int w = Rect.Width();
    const int h = Rect.Height();
    // The far edge is corrected before the near one, so a hint too large for the monitor keeps its
    // start in view. On a monitor from 0 to 1920, a hint 100 wide at 1900 moves to 1820; one 2000
    // wide moves to -80 and then to 0.
    if (Rect.Right > area.Right) Rect.Left = area.Right - w;
    if (Rect.Left < area.Left) Rect.Left = area.Left;
    if (Rect.Bottom > area.Bottom) Rect.Top = area.Bottom - h;
    if (Rect.Top < area.Top) Rect.Top = area.Top;
    // Only Left and Top were moved above; the far edges follow from the saved size.
    Rect.Right = Rect.Left + w;
    Rect.Bottom = Rect.Top + h;
  }
  // Asking for the handle makes the window when there is none, as after ReleaseHandle.
  const HWND wnd = Handle();
  win::SetWindowPos(wnd, win::HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                    win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
  // A hint already showing at the same place and size would otherwise keep its old text on the
  // screen.
  Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String& Hint, void* Data) {
  (void)Data;
  ActivateHint(Rect, Hint);
}

// The mouse range starts just after WM_MOUSEMOVE and the non-client range at the first button
// message, so merely moving the pointer does not end a hint here.
bool THintWindow::EndsHint(const win::MSG& Msg) {
  const UINT m = Msg.message;
  return (m >= win::WM_KEYFIRST && m <= win::WM_KEYLAST) || m == win::CM_ACTIVATE || m == win::CM_DEACTIVATE ||
         m == win::CM_APPKEYDOWN || m == win::CM_APPSYSCOMMAND || m == win::WM_COMMAND ||
         (m > win::WM_MOUSEMOVE && m <= win::WM_MOUSELAST) ||
         (m >= win::WM_NCLBUTTONDOWN && m <= win::WM_NCMBUTTONDBLCLK);
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Brush()->SetStyle(gfx::bsSolid);
  Canvas()->FillRect(r);
  r.Left += kTextInset;
  r.Top += kTextInset;
  Canvas()->SetFont(Font());
  // A clear brush lets the text go over the fill without painting a background of its own.
  Canvas()->Brush()->SetStyle(gfx::bsClear);
  unsigned format = gfx::DT_LEFT | gfx::DT_NOPREFIX | gfx::DT_WORDBREAK;
  if (UseRightToLeftReading()) format |= gfx::DT_RTLREADING;
  gfx::DrawText(Canvas()->Handle(), Caption(), r, format);
}

}  // namespace ui
