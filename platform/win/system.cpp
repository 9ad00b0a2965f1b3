// The installed window system: installing and uninstalling it, finding window records,
// calling window procedures, and the coordinate helpers the other concerns share.

#include "platform/win/system.h"

#include <algorithm>
#include <utility>

#include "platform/sys/process.h"
#include "platform/win/internal.h"

namespace win {

namespace {

TWindowSystem* GSystem = nullptr;
// Handles go on counting across installations, so a handle kept from an earlier system
// (a utility window freed late, a test's stale handle) never names a window of a later one.
HWND GNextHandle = 0x10000;

// Counts a procedure call under way, so records destroyed during it outlive it.
class TCallFrame {
 public:
  explicit TCallFrame(TWindowSystem& System) : FSystem(System) { ++FSystem.CallDepth; }
  ~TCallFrame() { --FSystem.CallDepth; }
  TCallFrame(const TCallFrame&) = delete;
  TCallFrame& operator=(const TCallFrame&) = delete;

 private:
  TWindowSystem& FSystem;
};

TPoint ParentClientOrigin(const TWindowRecord* Window) {
  if (Window->Parent == 0) return {0, 0};
  const TWindowRecord* Parent = FindWindowRecord(Window->Parent);
  if (!Parent) return {0, 0};
  return ScreenClientRect(Parent).TopLeft();
}

void DestroyRemainingWindows(TWindowSystem& S) {
  // Each destruction runs handlers that may fail or destroy others; uninstalling goes on
  // regardless, so it never throws from the driver's teardown.
  auto DestroyQuietly = [](HWND Wnd) {
    try {
      DestroyWindow(Wnd);
    } catch (...) {
    }
  };
  std::vector<HWND> TopLevels = S.TopLevels;
  for (HWND Wnd : TopLevels) DestroyQuietly(Wnd);
  std::vector<HWND> Rest;
  for (const auto& [Wnd, Record] : S.Windows)
    if (Record->Parent == 0) Rest.push_back(Wnd);
  std::sort(Rest.begin(), Rest.end());
  for (HWND Wnd : Rest) DestroyQuietly(Wnd);
}

}  // namespace

TWindowSystem& System() {
  if (!GSystem) throw EWindowSystem(u"No window system is installed");
  return *GSystem;
}

TWindowSystem* SystemOrNull() { return GSystem; }

TWindowRecord* FindWindowRecord(HWND Wnd) {
  if (!GSystem || Wnd == 0) return nullptr;
  auto It = GSystem->Windows.find(Wnd);
  return It == GSystem->Windows.end() ? nullptr : It->second.get();
}

TWindowRecord* CheckWindow(HWND Wnd) {
  TWindowRecord* Record = FindWindowRecord(Wnd);
  if (!Record && GSystem) GSystem->LastError = ERROR_INVALID_WINDOW_HANDLE;
  return Record;
}

LRESULT CallProcedure(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, bool Sent) {
  TWindowSystem* S = GSystem;
  if (!S || !FindWindowRecord(Wnd)) return 0;
  if (S->MessageObserver) S->MessageObserver(TMessageRecord{Wnd, Msg, WParam, LParam, Sent});
  TWindowRecord* Record = FindWindowRecord(Wnd);
  if (!Record) return 0;
  TCallFrame Frame(*S);
  return CallWindowProc(Record->Proc, Wnd, Msg, WParam, LParam);
}

void ReleaseDestroyedWindows() {
  if (!GSystem || GSystem->CallDepth > 0 || GSystem->Zombies.empty()) return;
  // Freeing a record frees its image and regions only: nothing here calls back.
  std::vector<std::unique_ptr<TWindowRecord>> Dead;
  Dead.swap(GSystem->Zombies);
}

TWindowRecord* TopLevelOf(TWindowRecord* Window) {
  while (Window && Window->Parent != 0) {
    TWindowRecord* Parent = FindWindowRecord(Window->Parent);
    if (!Parent) break;
    Window = Parent;
  }
  return Window;
}

TRect ScreenClientRect(const TWindowRecord* Window) { return OffsetBy(Window->Client, ParentClientOrigin(Window)); }

TRect ScreenWindowRect(const TWindowRecord* Window) { return OffsetBy(Window->Rect, ParentClientOrigin(Window)); }

TPoint ClientOriginInTopLevel(const TWindowRecord* Window) {
  const TWindowRecord* Top = TopLevelOf(const_cast<TWindowRecord*>(Window));
  TPoint Client = ScreenClientRect(Window).TopLeft();
  TPoint Origin = ScreenWindowRect(Top).TopLeft();
  return {Client.X - Origin.X, Client.Y - Origin.Y};
}

bool IsVisibleChain(const TWindowRecord* Window) {
  if (!Window || Window->MessageOnly) return false;
  for (;;) {
    if (!(Window->Style & WS_VISIBLE)) return false;
    if (Window->Parent == 0) return !Window->Minimized;
    Window = FindWindowRecord(Window->Parent);
    if (!Window) return false;
  }
}

bool IsEnabledChain(const TWindowRecord* Window) {
  while (Window) {
    if (Window->Style & WS_DISABLED) return false;
    if (Window->Parent == 0) return true;
    Window = FindWindowRecord(Window->Parent);
  }
  return false;
}

void NotifyBackend(TWindowRecord* TopLevel, TWindowChange Change) {
  if (!GSystem || !GSystem->Backend || !TopLevel) return;
  if (TopLevel->Parent != 0 || TopLevel->MessageOnly) return;
  GSystem->Backend->WindowChanged(TopLevel->Handle, Change);
}

// --- backend.h

TBackend* Backend() { return GSystem ? GSystem->Backend.get() : nullptr; }

void InstallWindowSystem(std::unique_ptr<TBackend> Backend) {
  if (!Backend) throw EWindowSystem(u"A window system needs a back end");
  // A system left by an earlier owner (a test that failed before its teardown) goes
  // first: each installation starts with no windows.
  if (GSystem) UninstallWindowSystem();
  auto S = std::make_unique<TWindowSystem>();
  S->Backend = std::move(Backend);
  S->ThreadId = sys::GetCurrentThreadId();
  S->Monitors = S->Backend->Monitors();
  S->Desktop = GNextHandle;
  S->NextHandle = GNextHandle + 1;
  GSystem = S.release();
  // The screen metrics follow the back end's monitors.
  MonitorsChanged();
  StartQueue();
}

void UninstallWindowSystem() {
  if (!GSystem) return;
  DestroyRemainingWindows(*GSystem);
  try {
    StopQueue();
  } catch (...) {
  }
  std::unique_ptr<TWindowSystem> Old(GSystem);
  GSystem = nullptr;
  GNextHandle = Old->NextHandle;
  Old->CallDepth = 0;
  Old->Zombies.clear();
  Old->Windows.clear();
}

bool WindowSystemInstalled() { return GSystem != nullptr; }

TMessageObserver SetMessageObserver(TMessageObserver Observer) {
  return std::exchange(System().MessageObserver, std::move(Observer));
}

TInvalidateObserver SetInvalidateObserver(TInvalidateObserver Observer) {
  return std::exchange(System().InvalidateObserver, std::move(Observer));
}

TScrollObserver SetScrollObserver(TScrollObserver Observer) {
  return std::exchange(System().ScrollObserver, std::move(Observer));
}

}  // namespace win
