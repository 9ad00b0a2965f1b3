#pragma once
// Windows for the painting tests: a class whose procedure records what it receives,
// paints nothing on its own (WM_PAINT validates through BeginPaint / EndPaint,
// WM_ERASEBKGND answers "erased"), so the backing images hold exactly what a test drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace paint_test {

using namespace win;

struct TSeen {
  HWND Wnd = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
};

class TPaintWindows {
 public:
  // Answers a message instead of the class's handling when it returns true.
  using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

  TPaintWindows() {
    FProc = MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      Seen.push_back({Wnd, Msg, WParam});
      LRESULT result = 0;
      if (Handler && Handler(Wnd, Msg, WParam, LParam, result)) return result;
      if (Msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(Wnd, ps);
        EndPaint(Wnd, ps);
        return 0;
      }
      if (Msg == WM_ERASEBKGND) return 1;
      return DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    WNDCLASS c;
    c.lpfnWndProc = FProc;
    c.lpszClassName = u"PaintTestWindow";
    RegisterClass(c);
  }
  ~TPaintWindows() {
    for (auto it = FMade.rbegin(); it != FMade.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    FreeWndProc(FProc);
  }
  TPaintWindows(const TPaintWindows&) = delete;
  TPaintWindows& operator=(const TPaintWindows&) = delete;

  // A frameless window: a popup at R on screen, or a child at R in Parent's client area.
  HWND Make(TRect R, HWND Parent = 0, DWORD ExtraStyle = 0, DWORD ExStyle = 0) {
    const DWORD style = (Parent != 0 ? WS_CHILD : WS_POPUP) | WS_VISIBLE | ExtraStyle;
    HWND w = CreateWindowEx(ExStyle, u"PaintTestWindow", u"", style, R.Left, R.Top, R.Width(), R.Height(), Parent);
    EXPECT_NE(w, 0u);
    FMade.push_back(w);
    return w;
  }

  std::vector<HWND> Receivers(UINT Msg) const {
    std::vector<HWND> out;
    for (const TSeen& s : Seen)
      if (s.Msg == Msg) out.push_back(s.Wnd);
    return out;
  }
  std::size_t Count(HWND Wnd, UINT Msg) const {
    return static_cast<std::size_t>(
        std::count_if(Seen.begin(), Seen.end(), [&](const TSeen& s) { return s.Wnd == Wnd && s.Msg == Msg; }));
  }

  std::vector<TSeen> Seen;
  THandler Handler;

 private:
  WNDPROC FProc = nullptr;
  std::vector<HWND> FMade;
};

// Fills R (client coordinates, or window coordinates with WindowDC) through a DC of the
// window, as a program drawing outside WM_PAINT does.
inline void Fill(HWND Wnd, TRect R, COLORREF Color, bool WindowDC = false) {
  HDC dc = WindowDC ? GetWindowDC(Wnd) : GetDC(Wnd);
  ASSERT_NE(dc, nullptr);
  dc->FillRect(R, gfx::TBrushData{gfx::BS_SOLID, Color});
  ReleaseDC(Wnd, dc);
}

inline gfx::TBrushData Solid(COLORREF Color) { return gfx::TBrushData{gfx::BS_SOLID, Color}; }

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

}  // namespace paint_test
