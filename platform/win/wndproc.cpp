// Window procedure objects: plain functions and object-bound methods behind one opaque
// pointer, so a procedure can be stored in a window, replaced and chained.

#include <unordered_set>
#include <utility>

#include "platform/win/system.h"
#include "platform/win/window.h"

namespace win {

class TWndProcInstance {
 public:
  explicit TWndProcInstance(TWndProcFunction Function) : FFunction(std::move(Function)) {}
  explicit TWndProcInstance(TWndMethod Method) : FMethod(std::move(Method)) {}

  LRESULT Call(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (FFunction) return FFunction(Wnd, Msg, WParam, LParam);
    TMessage Message{Msg, WParam, LParam, 0};
    FMethod(Message);
    return Message.Result;
  }

  // Calls under way; a procedure freed during one of its own calls (an object freeing
  // itself from a handler) is deleted when the last call returns.
  int Depth = 0;
  bool Freed = false;

 private:
  TWndProcFunction FFunction;
  TWndMethod FMethod;
};

namespace {

// The live procedures. Made on first use and never destroyed, so procedures freed by
// objects that outlive the window system (or the program's units) are still recognised.
std::unordered_set<TWndProcInstance*>& LiveProcs() {
  static auto* Live = new std::unordered_set<TWndProcInstance*>();
  return *Live;
}

class TProcCall {
 public:
  explicit TProcCall(TWndProcInstance* Proc) : FProc(Proc) { ++FProc->Depth; }
  ~TProcCall() {
    if (--FProc->Depth == 0 && FProc->Freed) delete FProc;
  }
  TProcCall(const TProcCall&) = delete;
  TProcCall& operator=(const TProcCall&) = delete;

 private:
  TWndProcInstance* FProc;
};

WNDPROC Register(TWndProcInstance* Proc) {
  LiveProcs().insert(Proc);
  return Proc;
}

void Free(WNDPROC Proc) {
  if (!Proc || LiveProcs().erase(Proc) == 0) return;
  if (Proc->Depth > 0)
    Proc->Freed = true;
  else
    delete Proc;
}

}  // namespace

WNDPROC MakeWndProc(TWndProcFunction Function) { return Register(new TWndProcInstance(std::move(Function))); }

WNDPROC MakeObjectInstance(TWndMethod Method) { return Register(new TWndProcInstance(std::move(Method))); }

void FreeWndProc(WNDPROC Proc) { Free(Proc); }

void FreeObjectInstance(WNDPROC Proc) { Free(Proc); }

LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A procedure that was never made, or was freed while a window still named it, gets
  // the default handling instead of a call through a dead object.
  if (!Proc || !LiveProcs().contains(Proc)) return DefWindowProc(Wnd, Msg, WParam, LParam);
  TProcCall Call(Proc);
  return Proc->Call(Wnd, Msg, WParam, LParam);
}

}  // namespace win
