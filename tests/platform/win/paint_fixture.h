#pragma once
// Windows for the painting tests: recording windows that paint nothing on their own
// (WM_PAINT validates through BeginPaint / EndPaint, WM_ERASEBKGND answers "erased"), so
// the backing images hold exactly what a test drew.

#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/win/recording_window.h"

namespace paint_test {

using namespace win;
using win_test::TSeen;

class TPaintWindows : public win_test::TRecordingWindows {
 public:
  TPaintWindows() : TRecordingWindows(u"PaintTestWindow", 0, PaintNothing) {}

  // A frameless window: a popup at R on screen, or a child at R in Parent's client area.
  HWND Make(TRect R, HWND Parent = 0, DWORD ExtraStyle = 0, DWORD ExStyle = 0) {
    const DWORD style = (Parent != 0 ? WS_CHILD : WS_POPUP) | WS_VISIBLE | ExtraStyle;
    HWND w = Create(u"PaintTestWindow", ExStyle, style, R, Parent);
    EXPECT_NE(w, 0u);
    return w;
  }

 private:
  static bool PaintNothing(HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    if (Msg == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(Wnd, ps);
      EndPaint(Wnd, ps);
      Result = 0;
      return true;
    }
    if (Msg == WM_ERASEBKGND) {
      Result = 1;
      return true;
    }
    return false;
  }
};

inline gfx::TBrushData Solid(COLORREF Color) { return gfx::TBrushData{gfx::BS_SOLID, Color}; }

// Fills R (client coordinates, or window coordinates with WindowDC) through a DC of the
// window, as a program drawing outside WM_PAINT does.
inline void Fill(HWND Wnd, TRect R, COLORREF Color, bool WindowDC = false) {
  HDC dc = WindowDC ? GetWindowDC(Wnd) : GetDC(Wnd);
  ASSERT_NE(dc, nullptr);
  dc->FillRect(R, Solid(Color));
  ReleaseDC(Wnd, dc);
}

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

}  // namespace paint_test
