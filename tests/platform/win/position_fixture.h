#pragma once
// Windows for the placement, frame and default-procedure tests: one class whose
// procedure records every message (with a copy of the WINDOWPOS it carries) and lets a
// test answer chosen messages; the rest goes to DefWindowProc.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

class TPositionFixture : public ::testing::Test {
 protected:
  using HWND = win::HWND;
  using UINT = win::UINT;
  using WPARAM = win::WPARAM;
  using LPARAM = win::LPARAM;
  using LRESULT = win::LRESULT;
  using TRect = win::TRect;
  using TPoint = win::TPoint;
  // Answers a message instead of DefWindowProc when it returns a value.
  using THandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  struct TSeen {
    HWND Wnd = 0;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    win::WINDOWPOS Pos{};
  };

  TPositionFixture() {
    FProc = win::MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      TSeen Seen{Wnd, Msg, WParam, LParam};
      if ((Msg == win::WM_WINDOWPOSCHANGING || Msg == win::WM_WINDOWPOSCHANGED) && LParam != 0)
        Seen.Pos = *reinterpret_cast<const win::WINDOWPOS*>(LParam);
      Log.push_back(Seen);
      if (Handler)
        if (std::optional<LRESULT> Answer = Handler(Wnd, Msg, WParam, LParam)) return *Answer;
      return win::DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    win::WNDCLASS Class;
    Class.lpfnWndProc = FProc;
    Class.lpszClassName = u"PositionTestWindow";
    win::RegisterClass(Class);
  }

  ~TPositionFixture() override {
    // The windows go before the procedure they call.
    win::UninstallWindowSystem();
    win::FreeWndProc(FProc);
  }

  HWND TopLevel(TRect R, win::DWORD Style = win::WS_POPUP | win::WS_VISIBLE, win::DWORD ExStyle = 0) {
    HWND Wnd = win::CreateWindowEx(ExStyle, u"PositionTestWindow", u"", Style, R.Left, R.Top, R.Width(), R.Height(), 0);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  HWND Child(HWND Parent, TRect R, win::DWORD Style = win::WS_CHILD | win::WS_VISIBLE, win::DWORD ExStyle = 0) {
    HWND Wnd =
        win::CreateWindowEx(ExStyle, u"PositionTestWindow", u"", Style, R.Left, R.Top, R.Width(), R.Height(), Parent);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  // What one window got since the last ClearLog, only the messages in Filter (all when
  // empty).
  std::vector<TSeen> Got(HWND Wnd, const std::vector<UINT>& Filter = {}) const {
    std::vector<TSeen> Result;
    for (const TSeen& Seen : Log) {
      if (Seen.Wnd != Wnd) continue;
      if (!Filter.empty() && std::find(Filter.begin(), Filter.end(), Seen.Msg) == Filter.end()) continue;
      Result.push_back(Seen);
    }
    return Result;
  }

  std::vector<UINT> Messages(HWND Wnd, const std::vector<UINT>& Filter = {}) const {
    std::vector<UINT> Result;
    for (const TSeen& Seen : Got(Wnd, Filter)) Result.push_back(Seen.Msg);
    return Result;
  }

  void ClearLog() { Log.clear(); }

  // The recording procedure, for classes of a test's own.
  win::WNDPROC Proc() const { return FProc; }

  win::headless::THeadless H;
  THandler Handler;
  std::vector<TSeen> Log;

 private:
  win::WNDPROC FProc = nullptr;
};
