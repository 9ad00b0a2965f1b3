#pragma once
// The headless back end and the test driver over it. THeadless installs a fresh window
// system with its monitors, a virtual clock at a fixed date, the classic style and the
// fixed-metrics text engine, and takes them away again when it goes. Tests drive it as a
// user would: clicks, keys, typing, the wheel, drags, time passing; they answer message
// boxes and dialogs from a script and read the message log and snapshots.
//
// A loop that would wait with nothing that can ever arrive (no queued message, no timer
// due, no idle step left, no thread at work) is a failure: the failure handler is called
// with a message naming the wait, and the wait is abandoned by throwing
// EHeadlessFailure, which the framework's loops let pass.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/style.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/types.h"
#include "platform/win/backend.h"
#include "platform/win/monitor.h"
#include "platform/win/types.h"

namespace win::headless {

// Thrown to leave a wait that would hang. Not an rtl::Exception or std::exception, so
// nothing that handles the program's own errors swallows it.
struct EHeadlessFailure {
  std::string Message;
};

// What the test harness does with a failure before the throw (gtest: record it).
using TFailureHandler = std::function<void(const std::string&)>;
TFailureHandler SetFailureHandler(TFailureHandler Handler);

// Shift keys held for injected input: any of these or'ed together.
constexpr int ksShift = 1;
constexpr int ksCtrl = 2;
constexpr int ksAlt = 4;

struct THeadlessOptions {
  // Monitors, primary first. Default: one 1280 x 1024 with a 1280 x 984 work area.
  std::vector<TMonitorDesc> Monitors;
  // Local wall time of the virtual clock at start (default 2024-01-15 10:00:00).
  rtl::TDateTime Now = 0;
  // Tests that draw themed or recorded styles set one; default the classic style.
  std::shared_ptr<gfx::TCustomStyleServices> Style;
};

class THeadlessBackend;

class THeadless {
 public:
  explicit THeadless(THeadlessOptions Options = {});
  ~THeadless();
  THeadless(const THeadless&) = delete;
  THeadless& operator=(const THeadless&) = delete;

  rtl::VirtualClock& Clock() { return FClock; }
  THeadlessBackend& Backend() { return *FBackend; }
  void SetMonitors(std::vector<TMonitorDesc> Monitors);

  // --- Time and the queue.
  // Handles everything that can be handled now; answers how many messages it handled.
  // Timers that fall due while it works wait for the next pump.
  int Pump();
  // Moves the clock forward by Ms in steps to each due timer, firing each timer as it
  // falls due (WM_TIMER handled before the clock moves on) and pumping between steps.
  // Time the handlers spend comes on top of Ms, unless a handler outlasts its timer's
  // period: then it counts, or the timer would fire for ever.
  void Advance(std::uint64_t Ms);

  // --- Mouse (screen coordinates, or client coordinates of a window). Each call
  // delivers the input and pumps.
  void MoveTo(TPoint Screen);
  void MoveTo(HWND Wnd, TPoint Client);
  void MouseDown(TPoint Screen, TMouseKey Key = mkLeft, int Shift = 0);
  void MouseUp(TPoint Screen, TMouseKey Key = mkLeft, int Shift = 0);
  void Click(TPoint Screen, TMouseKey Key = mkLeft, int Shift = 0);
  // A click at a point of a window's client area (its centre when none is given).
  void Click(HWND Wnd, std::optional<TPoint> Client = std::nullopt, TMouseKey Key = mkLeft, int Shift = 0);
  void DoubleClick(HWND Wnd, std::optional<TPoint> Client = std::nullopt);
  void Wheel(HWND Wnd, int Delta, std::optional<TPoint> Client = std::nullopt);
  // Press at From, move in Steps equal steps, release at To (client coordinates of Wnd).
  void Drag(HWND Wnd, TPoint From, TPoint To, int Steps = 4, TMouseKey Key = mkLeft);

  // --- Keyboard. Press is key down then up with the shift keys held around it.
  void KeyDown(WORD VirtualKey);
  void KeyUp(WORD VirtualKey);
  void Press(WORD VirtualKey, int Shift = 0);
  // Types each character as the keys that make it (or as a bare character when no key
  // does), pumping after each.
  void Type(const rtl::String& Text);

  // --- Scripts.
  // A step run when a loop would otherwise wait with nothing to do (a modal form waiting
  // for the user, a wait loop). Steps run once each, in order.
  void OnIdle(std::function<void()> Step);
  std::size_t IdleStepsLeft() const { return FIdleSteps.size(); }
  // The answer to the next dialog asked for; Match, when not empty, must appear in its
  // caption or text (else the test fails naming both).
  void AnswerNext(TDialogAnswer Answer, rtl::String Match = {});
  void AnswerNextMessageBox(int Result, rtl::String Match = {});
  // The next dialog is not answered by the script: the framework shows its own form,
  // whose modal loop runs the idle steps until a step (or the program) closes it.
  void ShowNextDialog(rtl::String Match = {});
  // The dialogs asked for so far, answered or not.
  const std::vector<TDialogRequest>& Dialogs() const { return FDialogs; }
  std::size_t AnswersLeft() const { return FAnswers.size(); }

  // --- Message log, per window (all windows when Wnd is 0).
  void StartLog();
  void StopLog();
  void ClearLog();
  std::vector<TMessageRecord> Log(HWND Wnd = 0) const;
  // Just the message numbers, for order checks; only those in Filter when given.
  std::vector<UINT> Messages(HWND Wnd, const std::vector<UINT>& Filter = {}) const;
  const std::vector<TInvalidateRecord>& Invalidations() const { return FInvalidations; }
  const std::vector<TScrollRecord>& Scrolls() const { return FScrolls; }
  void ClearInvalidations() {
    FInvalidations.clear();
    FScrolls.clear();
  }

  // --- Snapshots: the screen or one window composed (regions, colour key, alpha), as
  // an image or written as PNG.
  std::unique_ptr<gfx::TSurface> Snapshot(HWND TopLevel = 0);
  void SavePng(const std::string& Path, HWND TopLevel = 0);

  // The failure path (also used by the back end): reports and throws EHeadlessFailure.
  [[noreturn]] void Fail(const std::string& Message);

 private:
  friend class THeadlessBackend;
  TPoint ScreenPoint(HWND Wnd, std::optional<TPoint> Client) const;
  void HoldShift(int Shift, bool Down);
  bool RunIdleStep();
  std::optional<TDialogAnswer> Answer(const TDialogRequest& Request);

  rtl::VirtualClock FClock;
  std::unique_ptr<rtl::ScopedClock> FClockScope;
  THeadlessBackend* FBackend = nullptr;
  std::deque<std::function<void()>> FIdleSteps;
  // nullopt: left to the framework's own form.
  std::deque<std::pair<std::optional<TDialogAnswer>, rtl::String>> FAnswers;
  std::vector<TDialogRequest> FDialogs;
  bool FLogging = false;
  bool FLogObserverInstalled = false;
  std::vector<TMessageRecord> FLog;
  std::vector<TInvalidateRecord> FInvalidations;
  std::vector<TScrollRecord> FScrolls;
  std::unique_ptr<gfx::TTextEngineSaver> FTextEngine;
};

// The headless back end: monitors as set, no outside events but idle steps and threads'
// posts, dialogs answered by the driver's script. Usable without a driver (the program
// without a display): then a wait with nothing to do simply waits for a thread's post.
class THeadlessBackend : public TBackend {
 public:
  explicit THeadlessBackend(THeadless* Driver, std::vector<TMonitorDesc> Monitors);
  std::vector<TMonitorDesc> Monitors() override { return FMonitors; }
  void SetMonitors(std::vector<TMonitorDesc> Monitors) { FMonitors = std::move(Monitors); }
  bool Wait(std::optional<std::uint64_t> TimeoutMs) override;
  void Wake() override;
  void CursorChanged(HCURSOR Cursor) override { FCursor = Cursor; }
  HCURSOR Cursor() const { return FCursor; }
  void Beep(UINT Type) override { (void)Type, ++FBeeps; }
  int Beeps() const { return FBeeps; }
  void ClipboardChanged() override { ++FClipboardChanges; }
  int ClipboardChanges() const { return FClipboardChanges; }
  std::optional<TDialogAnswer> AnswerDialog(const TDialogRequest& Request) override;

 private:
  THeadless* FDriver;
  std::vector<TMonitorDesc> FMonitors;
  HCURSOR FCursor = 0;
  int FBeeps = 0;
  int FClipboardChanges = 0;
  std::mutex FLock;
  std::condition_variable FWoken;
  bool FWakePending = false;
};

}  // namespace win::headless
