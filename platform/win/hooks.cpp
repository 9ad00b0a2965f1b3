// The CBT hook chain and utility windows (hidden message-only windows calling an object's
// method).

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "platform/rtl/scope.h"
#include "platform/win/internal.h"

namespace win {

namespace {

constexpr char16_t kUtilityClassName[] = u"UtilityWindow";

// The procedures of utility windows by handle. Kept outside the window system, so an
// object freeing its utility window after the system was uninstalled still frees its
// procedure; handles are never reused, so a stale entry names no later window.
std::map<HWND, WNDPROC>& UtilityProcs() {
  static auto* Procs = new std::map<HWND, WNDPROC>();
  return *Procs;
}

void CallHookAt(std::size_t Index, int Code, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  TWindowSystem& S = System();
  if (Index >= S.CbtHooks.size()) return;
  // A copy: the hook may unhook itself or others while it runs.
  HOOKPROC Proc = S.CbtHooks[Index].second;
  Result = Proc(Code, WParam, LParam);
}

}  // namespace

void CallCbtHooks(int Code, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* S = SystemOrNull();
  if (!S || S->CbtHooks.empty()) return;
  LRESULT Result = 0;
  CallHookAt(0, Code, WParam, LParam, Result);
}

HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc, HINSTANCE Module, DWORD ThreadId) {
  (void)Module, (void)ThreadId;
  TWindowSystem& S = System();
  if (IdHook != WH_CBT || !Proc) {
    S.LastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  HHOOK Hook = S.NextHook++;
  // The newest hook is called first.
  S.CbtHooks.insert(S.CbtHooks.begin(), {Hook, std::move(Proc)});
  return Hook;
}

bool UnhookWindowsHookEx(HHOOK Hook) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return false;
  auto It = std::find_if(S->CbtHooks.begin(), S->CbtHooks.end(), [&](const auto& Each) { return Each.first == Hook; });
  if (It == S->CbtHooks.end()) return false;
  S->CbtHooks.erase(It);
  return true;
}

LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return 0;
  auto It = std::find_if(S->CbtHooks.begin(), S->CbtHooks.end(), [&](const auto& Each) { return Each.first == Hook; });
  if (It == S->CbtHooks.end()) return 0;
  LRESULT Result = 0;
  CallHookAt(static_cast<std::size_t>(It - S->CbtHooks.begin()) + 1, Code, WParam, LParam, Result);
  return Result;
}

HWND AllocateHWnd(TWndMethod Method) {
  WNDCLASS Class;
  if (!GetClassInfo(0, kUtilityClassName, Class)) {
    Class = WNDCLASS{};
    Class.lpszClassName = kUtilityClassName;
    RegisterClass(Class);
  }
  HWND Wnd = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilityClassName, {}, WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE);
  if (Wnd == 0) return 0;
  WNDPROC Proc = MakeObjectInstance([Method = std::move(Method)](TMessage& Message) {
    try {
      Method(Message);
    } catch (const std::exception&) {
      TWindowSystem* Current = SystemOrNull();
      if (!Current || !Current->UtilityExceptionHandler) throw;
      // A copy: the handler may replace itself.
      TExceptionHandler Handler = Current->UtilityExceptionHandler;
      Handler();
    }
  });
  SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
  UtilityProcs()[Wnd] = Proc;
  return Wnd;
}

void DeallocateHWnd(HWND Wnd) {
  auto It = UtilityProcs().find(Wnd);
  WNDPROC Proc = It == UtilityProcs().end() ? nullptr : It->second;
  if (It != UtilityProcs().end()) UtilityProcs().erase(It);
  // The procedure is freed even when a handler throws during the destruction.
  rtl::ScopeExit freeProc([Proc] {
    if (Proc) FreeObjectInstance(Proc);
  });
  if (FindWindowRecord(Wnd)) DestroyWindow(Wnd);
}

TExceptionHandler SetWindowExceptionHandler(TExceptionHandler Handler) {
  return std::exchange(System().UtilityExceptionHandler, std::move(Handler));
}

}  // namespace win
