// Window classes: registration by name (compared case-insensitively) and the values a
// class keeps for all its windows.

#include "platform/rtl/strings.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace win {

namespace {

// Lowercases the name just as RegisterClass does for its keys, so "Edit" and "EDIT" reach the same
// record. The pointer is borrowed from the registry; null means no such class, and the caller sets
// the error.
TWindowClassRecord* FindClass(TWindowSystem& S, const rtl::String& Name) {
  auto It = S.Classes.find(rtl::LowerCase(Name));
  return It == S.Classes.end() ? nullptr : It->second.get();
}

}  // namespace

// An atom of 0 means refusal, with the reason in LastError.
ATOM RegisterClass(const WNDCLASS& Class) {
  TWindowSystem& S = System();
  // The byte counts must not be negative because CreateWindowEx casts cbWndExtra to an unsigned
  // size when it allots the window's slots.
  if (Class.lpszClassName.empty() || Class.cbWndExtra < 0 || Class.cbClsExtra < 0) {
    S.LastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  // Only the key is lowercased. The record keeps the name as given, so a class registered as
  // "MyGrid" is found as "mygrid" while GetClassName still answers "MyGrid".
  rtl::String Key = rtl::LowerCase(Class.lpszClassName);
  if (S.Classes.contains(Key)) {
    S.LastError = ERROR_CLASS_ALREADY_EXISTS;
    return 0;
  }
  // Shared ownership lets window records hold the class too, zombies included, which may outlive
  // its entry in the registry.
  auto Record = std::make_shared<TWindowClassRecord>();
  Record->Class = Class;
  Record->Atom = S.NextAtom++;
  S.Classes.emplace(std::move(Key), Record);
  return Record->Atom;
}

bool UnregisterClass(const rtl::String& ClassName, HINSTANCE Instance) {
  (void)Instance;
  TWindowSystem& S = System();
  auto It = S.Classes.find(rtl::LowerCase(ClassName));
  if (It == S.Classes.end()) {
    S.LastError = ERROR_CLASS_DOES_NOT_EXIST;
    return false;
  }
  // Windows are matched by record identity, not by name. Destroyed windows have already left
  // S.Windows, so they do not block the removal.
  for (const auto& [Wnd, Window] : S.Windows)
    if (Window->Class == It->second) {
      S.LastError = ERROR_CLASS_HAS_WINDOWS;
      return false;
    }
  S.Classes.erase(It);
  return true;
}

bool GetClassInfo(HINSTANCE Instance, const rtl::String& ClassName, WNDCLASS& Class) {
  (void)Instance;
  TWindowSystem& S = System();
  TWindowClassRecord* Record = FindClass(S, ClassName);
  if (!Record) {
    S.LastError = ERROR_CLASS_DOES_NOT_EXIST;
    return false;
  }
  // The caller gets a copy, so changing it leaves the registered class alone. On failure the
  // argument is untouched.
  Class = Record->Class;
  return true;
}

rtl::String GetClassName(HWND Wnd) {
  TWindowRecord* Window = CheckWindow(Wnd);
  return Window ? Window->Class->Class.lpszClassName : rtl::String();
}

LONG_PTR GetClassLongPtr(HWND Wnd, int Index) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  const WNDCLASS& Class = Window->Class->Class;
  switch (Index) {
    case GCL_STYLE:
      return static_cast<LONG_PTR>(Class.style);
    case GCLP_HCURSOR:
      return static_cast<LONG_PTR>(Class.hCursor);
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<LONG_PTR>(Class.hbrBackground);
  }
  System().LastError = ERROR_INVALID_INDEX;
  return 0;
}

// Writes into the record shared by the class, so the new value holds for its existing windows as
// well as later ones. The answer is the previous value, which may itself be 0.
LONG_PTR SetClassLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  WNDCLASS& Class = Window->Class->Class;
  LONG_PTR Old = 0;
  switch (Index) {
    case GCL_STYLE:
      Old = static_cast<LONG_PTR>(Class.style);
      Class.style = static_cast<UINT>(Value);
      return Old;
    case GCLP_HCURSOR:
      Old = static_cast<LONG_PTR>(Class.hCursor);
      Class.hCursor = static_cast<HCURSOR>(Value);
      return Old;
    case GCLP_HBRBACKGROUND:
      Old = reinterpret_cast<LONG_PTR>(Class.hbrBackground);
      Class.hbrBackground = reinterpret_cast<HBRUSH>(Value);
      return Old;
  }
  System().LastError = ERROR_INVALID_INDEX;
  return 0;
}

}  // namespace win
