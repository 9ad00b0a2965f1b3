#pragma once
// The recording windows the window-system tests are built on: one procedure, shared by
// the classes a test registers with it, records every message it gets (sent or
// dispatched, in one sequence across windows) and lets a test answer chosen messages;
// the rest goes to the flavour's own default handling, then to DefWindowProc. Each
// test's flavour (input, placement, painting, queue, timers) adds its classes and
// helpers on top in its own file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace win_test {

// One message as a recording window got it.
struct TSeen {
  win::HWND Wnd = 0;
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  // A copy of the WINDOWPOS that WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED carry, taken
  // before any handler edits it.
  win::WINDOWPOS Pos{};
};

class TRecordingWindows {
 public:
  using HWND = win::HWND;
  using UINT = win::UINT;
  using WPARAM = win::WPARAM;
  using LPARAM = win::LPARAM;
  using LRESULT = win::LRESULT;
  using TRect = win::TRect;
  using TPoint = win::TPoint;
  // Answers a message (with the value it puts in the last argument) when it returns true.
  using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

  // Registers ClassName with the recording procedure. Default is the flavour's own
  // handling, asked after the test's Handler and before DefWindowProc.
  explicit TRecordingWindows(const char16_t* ClassName, UINT ClassStyle = 0, THandler Default = nullptr)
      : FDefault(std::move(Default)) {
    FProc = win::MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      // Every window of the procedure is seen first through WM_NCCREATE, however it was made.
      if (Msg == win::WM_NCCREATE) FMade.push_back(Wnd);
      TSeen Record{Wnd, Msg, WParam, LParam};
      if ((Msg == win::WM_WINDOWPOSCHANGING || Msg == win::WM_WINDOWPOSCHANGED) && LParam != 0)
        Record.Pos = *reinterpret_cast<const win::WINDOWPOS*>(LParam);
      Seen.push_back(Record);
      if (const auto It = Answers.find({Wnd, Msg}); It != Answers.end()) return It->second;
      LRESULT Result = 0;
      if (Handler && Handler(Wnd, Msg, WParam, LParam, Result)) return Result;
      if (FDefault && FDefault(Wnd, Msg, WParam, LParam, Result)) return Result;
      return win::DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    AddClass(ClassName, ClassStyle);
  }

  ~TRecordingWindows() {
    // Handlers capture the test's locals, which are gone by now; and the windows go
    // before the procedure they call, the newest first.
    Handler = nullptr;
    Answers.clear();
    for (auto It = FMade.rbegin(); It != FMade.rend(); ++It)
      if (win::IsWindow(*It)) win::DestroyWindow(*It);
    win::FreeWndProc(FProc);
  }

  TRecordingWindows(const TRecordingWindows&) = delete;
  TRecordingWindows& operator=(const TRecordingWindows&) = delete;

  // One more class whose windows record through the same procedure.
  void AddClass(const char16_t* ClassName, UINT ClassStyle = 0) {
    win::WNDCLASS Class;
    Class.style = ClassStyle;
    Class.lpfnWndProc = FProc;
    Class.lpszClassName = ClassName;
    win::RegisterClass(Class);
  }

  // A window of ClassName at R (screen coordinates for a top-level window, the parent's
  // client coordinates for a child).
  static HWND Create(const char16_t* ClassName, win::DWORD ExStyle, win::DWORD Style, TRect R, HWND Parent) {
    return win::CreateWindowEx(ExStyle, ClassName, u"", Style, R.Left, R.Top, R.Width(), R.Height(), Parent);
  }

  // The recording procedure, for classes of a test's own.
  win::WNDPROC Proc() const { return FProc; }

  void Answer(HWND Wnd, UINT Msg, LRESULT Result) { Answers[{Wnd, Msg}] = Result; }

  // What one window (every window when Wnd is 0) got, only the messages in Filter (all
  // when empty).
  std::vector<TSeen> Got(HWND Wnd, const std::vector<UINT>& Filter = {}) const {
    std::vector<TSeen> Result;
    for (const TSeen& Record : Seen) {
      if (Wnd != 0 && Record.Wnd != Wnd) continue;
      if (!Filter.empty() && std::find(Filter.begin(), Filter.end(), Record.Msg) == Filter.end()) continue;
      Result.push_back(Record);
    }
    return Result;
  }
  std::vector<UINT> Messages(HWND Wnd, const std::vector<UINT>& Filter = {}) const {
    std::vector<UINT> Result;
    for (const TSeen& Record : Got(Wnd, Filter)) Result.push_back(Record.Msg);
    return Result;
  }
  // (window, message) pairs across windows, in order.
  std::vector<std::pair<HWND, UINT>> Sequence(const std::vector<UINT>& Filter) const {
    std::vector<std::pair<HWND, UINT>> Result;
    for (const TSeen& Record : Got(0, Filter)) Result.emplace_back(Record.Wnd, Record.Msg);
    return Result;
  }
  // The windows that got Msg, in order.
  std::vector<HWND> Receivers(UINT Msg) const {
    std::vector<HWND> Result;
    for (const TSeen& Record : Got(0, {Msg})) Result.push_back(Record.Wnd);
    return Result;
  }
  std::size_t Count(HWND Wnd, UINT Msg) const { return Got(Wnd, {Msg}).size(); }

  void ClearLog() { Seen.clear(); }

  std::vector<TSeen> Seen;
  std::map<std::pair<HWND, UINT>, LRESULT> Answers;
  THandler Handler;

 private:
  THandler FDefault;
  win::WNDPROC FProc = nullptr;
  std::vector<HWND> FMade;
};

// A test over a fresh headless window system; recording windows mixed in after it are
// made after the system is there and destroyed before it goes.
class THeadlessTest : public ::testing::Test {
 protected:
  win::headless::THeadless H;
};

}  // namespace win_test
