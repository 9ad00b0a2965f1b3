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
  static auto* procs = new std::map<HWND, WNDPROC>();
  return *procs;
}

void CallHookAt(std::size_t Index, int Code, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  TWindowSystem& s = System();
  if (Index >= s.CbtHooks.size()) return;
  // A copy: the hook may unhook itself or others while it runs.
  HOOKPROC proc = s.CbtHooks[Index].second;
  Result = proc(Code, WParam, LParam);
}

}  // namespace

void CallCbtHooks(int Code, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* s = SystemOrNull();
  if (!s || s->CbtHooks.empty()) return;
  LRESULT result = 0;
  CallHookAt(0, Code, WParam, LParam, result);
}

HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc, HINSTANCE Module, DWORD ThreadId) {
  (void)Module, (void)ThreadId;
  TWindowSystem& s = System();
  if (IdHook != WH_CBT || !Proc) {
    s.LastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  HHOOK hook = s.NextHook++;
  // The newest hook is called first.
  s.CbtHooks.insert(s.CbtHooks.begin(), {hook, std::move(Proc)});
  return hook;
}

bool UnhookWindowsHookEx(HHOOK Hook) {
  TWindowSystem* s = SystemOrNull();
  if (!s) return false;
  auto it = std::find_if(s->CbtHooks.begin(), s->CbtHooks.end(), [&](const auto& Each) { return Each.first == Hook; });
  if (it == s->CbtHooks.end()) return false;
  s->CbtHooks.erase(it);
  return true;
}

LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* s = SystemOrNull();
  if (!s) return 0;
  auto it = std::find_if(s->CbtHooks.begin(), s->CbtHooks.end(), [&](const auto& Each) { return Each.first == Hook; });
  if (it == s->CbtHooks.end()) return 0;
  LRESULT result = 0;
  CallHookAt(static_cast<std::size_t>(it - s->CbtHooks.begin()) + 1, Code, WParam, LParam, result);
  return result;
}

HWND AllocateHWnd(TWndMethod Method) {
  WNDCLASS windowClass;
  if (!GetClassInfo(0, kUtilityClassName, windowClass)) {
    windowClass = WNDCLASS{};
    windowClass.lpszClassName = kUtilityClassName;
    RegisterClass(windowClass);
  }
  HWND wnd = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilityClassName, {}, WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE);
  if (wnd == 0) return 0;
  WNDPROC proc = MakeObjectInstance([method = std::move(Method)](TMessage& Message) {
    try {
      method(Message);
    } catch (const std::exception&) {
      TWindowSystem* current = SystemOrNull();
      if (!current || !current->UtilityExceptionHandler) throw;
      // A copy: the handler may replace itself.
      TExceptionHandler handler = current->UtilityExceptionHandler;
      handler();
    }
  });
  SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  UtilityProcs()[wnd] = proc;
  return wnd;
}

void DeallocateHWnd(HWND Wnd) {
  auto it = UtilityProcs().find(Wnd);
  WNDPROC proc = it == UtilityProcs().end() ? nullptr : it->second;
  if (it != UtilityProcs().end()) UtilityProcs().erase(it);
  // The procedure is freed even when a handler throws during the destruction.
  rtl::ScopeExit freeProc([proc] {
    if (proc) FreeObjectInstance(proc);
  });
  if (FindWindowRecord(Wnd)) DestroyWindow(Wnd);
}

TExceptionHandler SetWindowExceptionHandler(TExceptionHandler Handler) {
  return std::exchange(System().UtilityExceptionHandler, std::move(Handler));
}

}  // namespace win
