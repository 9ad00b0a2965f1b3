#pragma once
// The windows the input tests click and type into: frameless windows of one class whose
// procedure records every message it gets (sent or dispatched, in one sequence across
// windows) and lets a test answer chosen messages; the rest goes to DefWindowProc.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

class TInputFixture : public ::testing::Test {
 protected:
  using HWND = win::HWND;
  using UINT = win::UINT;
  using WPARAM = win::WPARAM;
  using LPARAM = win::LPARAM;
  using LRESULT = win::LRESULT;
  // Answers a message instead of DefWindowProc when it returns true.
  using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

  TInputFixture() {
    FProc = win::MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      Seen.push_back({Wnd, Msg, WParam, LParam, false});
      LRESULT Result = 0;
      if (const auto It = Answers.find({Wnd, Msg}); It != Answers.end()) return It->second;
      if (Handler && Handler(Wnd, Msg, WParam, LParam, Result)) return Result;
      return win::DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    for (bool DoubleClicks : {true, false}) {
      win::WNDCLASS Class;
      Class.style = DoubleClicks ? win::CS_DBLCLKS : 0;
      Class.lpfnWndProc = FProc;
      Class.lpszClassName = ClassName(DoubleClicks);
      win::RegisterClass(Class);
    }
  }

  ~TInputFixture() override {
    // Handlers capture the test's locals, which are gone by now.
    Handler = nullptr;
    Answers.clear();
    for (auto It = FMade.rbegin(); It != FMade.rend(); ++It)
      if (win::IsWindow(*It)) win::DestroyWindow(*It);
    win::FreeWndProc(FProc);
  }

  static const char16_t* ClassName(bool DoubleClicks) {
    return DoubleClicks ? u"InputTestWindow" : u"InputTestPlainWindow";
  }

  // A frameless top-level window (its client area is its whole rectangle, in screen
  // coordinates), owned by Owner when given.
  HWND TopLevel(win::TRect R, win::DWORD ExStyle = 0, bool DoubleClicks = true, HWND Owner = 0,
                win::DWORD Style = win::WS_POPUP | win::WS_VISIBLE) {
    HWND Wnd =
        win::CreateWindowEx(ExStyle, ClassName(DoubleClicks), u"", Style, R.Left, R.Top, R.Width(), R.Height(), Owner);
    EXPECT_NE(Wnd, 0u);
    FMade.push_back(Wnd);
    return Wnd;
  }

  // A frameless child at R in its parent's client coordinates.
  HWND Child(HWND Parent, win::TRect R, win::DWORD Style = win::WS_CHILD | win::WS_VISIBLE) {
    HWND Wnd = win::CreateWindowEx(0, ClassName(true), u"", Style, R.Left, R.Top, R.Width(), R.Height(), Parent);
    EXPECT_NE(Wnd, 0u);
    FMade.push_back(Wnd);
    return Wnd;
  }

  void Answer(HWND Wnd, UINT Msg, LRESULT Result) { Answers[{Wnd, Msg}] = Result; }

  // What one window got, only the messages in Filter.
  std::vector<win::TMessageRecord> Got(HWND Wnd, const std::vector<UINT>& Filter) const {
    std::vector<win::TMessageRecord> Result;
    for (const win::TMessageRecord& R : Seen)
      if ((Wnd == 0 || R.Wnd == Wnd) && std::find(Filter.begin(), Filter.end(), R.Msg) != Filter.end())
        Result.push_back(R);
    return Result;
  }
  std::vector<UINT> Messages(HWND Wnd, const std::vector<UINT>& Filter) const {
    std::vector<UINT> Result;
    for (const win::TMessageRecord& R : Got(Wnd, Filter)) Result.push_back(R.Msg);
    return Result;
  }
  // (window, message) pairs across windows, in order.
  std::vector<std::pair<HWND, UINT>> Sequence(const std::vector<UINT>& Filter) const {
    std::vector<std::pair<HWND, UINT>> Result;
    for (const win::TMessageRecord& R : Got(0, Filter)) Result.emplace_back(R.Wnd, R.Msg);
    return Result;
  }

  win::headless::THeadless H;
  std::vector<win::TMessageRecord> Seen;
  std::map<std::pair<HWND, UINT>, LRESULT> Answers;
  THandler Handler;

 private:
  win::WNDPROC FProc = nullptr;
  std::vector<HWND> FMade;
};
