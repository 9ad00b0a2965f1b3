// Input as a user makes it: the pointer, buttons, the wheel, keys and typing. Each step is
// delivered to the window system and pumped before the next, so handlers see the key
// state and the pointer as they stood when their message was made.

#include <iterator>
#include <utility>

#include "platform/rtl/chars.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"

namespace win::headless {

TPoint THeadless::ScreenPoint(HWND Wnd, std::optional<TPoint> Client) const {
  TPoint p;
  if (Client) {
    p = *Client;
  } else {
    TRect r;
    GetClientRect(Wnd, r);
    p = TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  ClientToScreen(Wnd, p);
  return p;
}

void THeadless::HoldShift(int Shift, bool Down) {
  // Pressed Shift, Ctrl, Alt; released the other way round.
  static constexpr std::pair<int, WORD> keys[] = {{ksShift, VK_SHIFT}, {ksCtrl, VK_CONTROL}, {ksAlt, VK_MENU}};
  if (Down) {
    for (const auto& [flag, key] : keys)
      if (Shift & flag) DeliverKey(key, true);
  } else {
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
      if (Shift & it->first) DeliverKey(it->second, false);
  }
}

// --- Mouse.

void THeadless::MoveTo(TPoint Screen) {
  DeliverMouseMove(Screen);
  Pump();
}

void THeadless::MoveTo(HWND Wnd, TPoint Client) { MoveTo(ScreenPoint(Wnd, Client)); }

void THeadless::MouseDown(TPoint Screen, TMouseKey Key, int Shift) {
  HoldShift(Shift, true);
  DeliverMouseMove(Screen);
  Pump();
  DeliverMouseButton(Key, true, Screen);
  Pump();
  HoldShift(Shift, false);
  Pump();
}

void THeadless::MouseUp(TPoint Screen, TMouseKey Key, int Shift) {
  HoldShift(Shift, true);
  DeliverMouseMove(Screen);
  Pump();
  DeliverMouseButton(Key, false, Screen);
  Pump();
  HoldShift(Shift, false);
  Pump();
}

void THeadless::Click(TPoint Screen, TMouseKey Key, int Shift) {
  HoldShift(Shift, true);
  DeliverMouseMove(Screen);
  Pump();
  DeliverMouseButton(Key, true, Screen);
  Pump();
  DeliverMouseButton(Key, false, Screen);
  Pump();
  HoldShift(Shift, false);
  Pump();
}

void THeadless::Click(HWND Wnd, std::optional<TPoint> Client, TMouseKey Key, int Shift) {
  Click(ScreenPoint(Wnd, Client), Key, Shift);
}

void THeadless::DoubleClick(HWND Wnd, std::optional<TPoint> Client) {
  // The clock stands still between the two: well within the double-click time.
  TPoint p = ScreenPoint(Wnd, Client);
  Click(p);
  Click(p);
}

void THeadless::Wheel(HWND Wnd, int Delta, std::optional<TPoint> Client) {
  DeliverMouseWheel(Delta, ScreenPoint(Wnd, Client));
  Pump();
}

void THeadless::Drag(HWND Wnd, TPoint From, TPoint To, int Steps, TMouseKey Key) {
  if (Steps < 1) Steps = 1;
  TPoint start = ScreenPoint(Wnd, From);
  DeliverMouseMove(start);
  Pump();
  DeliverMouseButton(Key, true, start);
  Pump();
  for (int i = 1; i <= Steps; ++i) {
    TPoint p{From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps};
    DeliverMouseMove(ScreenPoint(Wnd, p));
    Pump();
  }
  DeliverMouseButton(Key, false, ScreenPoint(Wnd, To));
  Pump();
}

// --- Keyboard.

void THeadless::KeyDown(WORD VirtualKey) {
  DeliverKey(VirtualKey, true);
  Pump();
}

void THeadless::KeyUp(WORD VirtualKey) {
  DeliverKey(VirtualKey, false);
  Pump();
}

void THeadless::Press(WORD VirtualKey, int Shift) {
  HoldShift(Shift, true);
  DeliverKey(VirtualKey, true);
  Pump();
  DeliverKey(VirtualKey, false);
  HoldShift(Shift, false);
  Pump();
}

void THeadless::Type(const rtl::String& Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t ch = Text[i];
    // Both halves of a character outside the basic plane wait in the queue before the
    // first is handled, as a real keyboard delivers them.
    if (rtl::IsHighSurrogate(ch) && i + 1 < Text.size() && rtl::IsLowSurrogate(Text[i + 1])) {
      DeliverChar(ch);
      DeliverChar(Text[++i]);
      Pump();
      continue;
    }
    WORD key = 0;
    int shift = 0;
    if (KeyFromChar(ch, key, shift)) {
      Press(key, shift);
    } else {
      DeliverChar(ch);
      Pump();
    }
  }
}

}  // namespace win::headless
