// Creating and destroying windows, and the last error.

#include <algorithm>
#include <exception>
#include <set>

#include "platform/rtl/strings.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"

namespace win {

namespace {

// The default size of a top-level window made at CW_USEDEFAULT, and the step between
// cascaded default positions (about a caption's height), wrapping after a few windows.
constexpr int DefaultWidth = 320;
constexpr int DefaultHeight = 240;
constexpr int CascadeStep = 24;
constexpr int CascadeCount = 8;

// Calls a procedure while tearing a window down. Destruction runs to its end even when
// a handler throws; the first exception is raised again once the windows are gone.
void Deliver(HWND Wnd, UINT Msg, std::exception_ptr& Error) {
  if (!FindWindowRecord(Wnd)) return;
  try {
    CallProcedure(Wnd, Msg, 0, 0, true);
  } catch (...) {
    if (!Error) Error = std::current_exception();
  }
}

template <class F>
void Guarded(std::exception_ptr& Error, F&& Call) {
  try {
    Call();
  } catch (...) {
    if (!Error) Error = std::current_exception();
  }
}

// The window and its descendants, parents first, siblings in z-order.
void CollectPreOrder(HWND Wnd, std::vector<HWND>& Out) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return;
  Out.push_back(Wnd);
  std::vector<HWND> Children = Window->Children;
  for (HWND Child : Children) CollectPreOrder(Child, Out);
}

// Children first.
void CollectPostOrder(HWND Wnd, std::vector<HWND>& Out) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return;
  std::vector<HWND> Children = Window->Children;
  for (HWND Child : Children) CollectPostOrder(Child, Out);
  Out.push_back(Wnd);
}

// Destroying hides the window without drawing it again, but what it uncovers of other
// windows is repainted.
void HideForDestroy(TWindowRecord* Window) {
  if (!(Window->Style & WS_VISIBLE)) return;
  bool Shown = IsVisibleChain(Window);
  TRect Area = ScreenWindowRect(Window);
  Window->Style &= ~WS_VISIBLE;
  if (Shown) InvalidateScreenArea(Area, Window->Handle);
  NotifyBackend(Window, wcHidden);
}

void DestroyOwnedWindows(TWindowSystem& S, const std::vector<HWND>& Tree, std::exception_ptr& Error) {
  std::set<HWND> Owners(Tree.begin(), Tree.end());
  std::vector<HWND> Owned;
  for (HWND Wnd : S.TopLevels) {
    TWindowRecord* Window = FindWindowRecord(Wnd);
    if (Window && Owners.contains(Window->Owner)) Owned.push_back(Wnd);
  }
  std::vector<HWND> Others;
  for (const auto& [Wnd, Window] : S.Windows)
    if (Window->Parent == 0 && Owners.contains(Window->Owner) &&
        std::find(Owned.begin(), Owned.end(), Wnd) == Owned.end())
      Others.push_back(Wnd);
  std::sort(Others.begin(), Others.end());
  Owned.insert(Owned.end(), Others.begin(), Others.end());
  for (HWND Wnd : Owned) Guarded(Error, [&] { DestroyWindow(Wnd); });
}

// WM_NCDESTROY children first, then every concern lets go of the windows and their
// records leave the system (kept as zombies until no procedure call can reach them).
void FinishDestroy(TWindowSystem& S, HWND Wnd, std::exception_ptr& Error) {
  std::vector<HWND> Windows;
  CollectPostOrder(Wnd, Windows);
  for (HWND Each : Windows) Deliver(Each, WM_NCDESTROY, Error);
  Guarded(Error, [&] { ForgetWindowInput(Wnd, true); });
  for (HWND Each : Windows) {
    Guarded(Error, [&] { ForgetWindowQueue(Each); });
    Guarded(Error, [&] { ForgetWindowPaint(Each); });
    Guarded(Error, [&] { ForgetWindowClipboard(Each); });
  }
  if (TWindowRecord* Root = FindWindowRecord(Wnd)) {
    Guarded(Error, [&] { NotifyBackend(Root, wcDestroyed); });
    RemoveFromZOrder(Root);
  }
  for (HWND Each : Windows) {
    auto It = S.Windows.find(Each);
    if (It == S.Windows.end()) continue;
    S.Zombies.push_back(std::move(It->second));
    S.Windows.erase(It);
  }
  ReleaseDestroyedWindows();
}

// A window whose WM_NCCREATE was refused: it never became a window anyone knows, so it
// only hears WM_NCDESTROY.
void DiscardUnborn(TWindowSystem& S, HWND Wnd) {
  if (TWindowRecord* Window = FindWindowRecord(Wnd)) {
    Window->Destroying = true;
    std::exception_ptr Error;
    FinishDestroy(S, Wnd, Error);
    if (Error) std::rethrow_exception(Error);
  }
}

}  // namespace

HWND CreateWindowEx(DWORD ExStyle, const rtl::String& ClassName, const rtl::String& WindowName, DWORD Style, int X,
                    int Y, int Width, int Height, HWND Parent, LONG_PTR Menu, HINSTANCE Instance, LONG_PTR Param) {
  TWindowSystem& S = System();
  auto ClassIt = S.Classes.find(rtl::LowerCase(ClassName));
  if (ClassIt == S.Classes.end()) {
    S.LastError = ERROR_CANNOT_FIND_WND_CLASS;
    return 0;
  }

  DWORD CreateStyle = Style;
  bool MessageOnly = Parent == HWND_MESSAGE;
  HWND ParentWnd = 0;
  HWND Owner = 0;
  if (MessageOnly) {
    Style &= ~(WS_CHILD | WS_VISIBLE);
  } else if (Parent != 0 && Parent == S.Desktop) {
    // A window made inside the desktop is a top-level window.
    Style &= ~WS_CHILD;
  } else if (Style & WS_CHILD) {
    if (Parent == 0) {
      S.LastError = ERROR_TLW_WITH_WSCHILD;
      return 0;
    }
    TWindowRecord* ParentRecord = CheckWindow(Parent);
    if (!ParentRecord) return 0;
    if (ParentRecord->Destroying) {
      S.LastError = ERROR_INVALID_WINDOW_HANDLE;
      return 0;
    }
    ParentWnd = Parent;
    MessageOnly = ParentRecord->MessageOnly;
  } else if (Parent != 0) {
    TWindowRecord* OwnerRecord = CheckWindow(Parent);
    if (!OwnerRecord) return 0;
    if (OwnerRecord->Destroying) {
      S.LastError = ERROR_INVALID_WINDOW_HANDLE;
      return 0;
    }
    Owner = TopLevelOf(OwnerRecord)->Handle;
  }

  bool TopLevel = ParentWnd == 0;
  if (X == CW_USEDEFAULT) {
    X = Y = 0;
    if (TopLevel && !MessageOnly && !(Style & WS_POPUP)) {
      TRect Work = S.Monitors.empty() ? TRect{} : S.Monitors.front().WorkArea;
      X = Work.Left + S.CascadeIndex * CascadeStep;
      Y = Work.Top + S.CascadeIndex * CascadeStep;
      S.CascadeIndex = (S.CascadeIndex + 1) % CascadeCount;
    }
  } else if (Y == CW_USEDEFAULT) {
    Y = 0;
  }
  if (Width == CW_USEDEFAULT) {
    Width = TopLevel ? DefaultWidth : 0;
    Height = TopLevel ? DefaultHeight : 0;
  } else if (Height == CW_USEDEFAULT) {
    Height = TopLevel ? DefaultHeight : 0;
  }
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);

  auto Record = std::make_unique<TWindowRecord>();
  const HWND Wnd = S.NextHandle++;
  const WNDCLASS& Class = ClassIt->second->Class;
  Record->Handle = Wnd;
  Record->Class = ClassIt->second;
  Record->Proc = Class.lpfnWndProc;
  // The window is shown, minimised or maximised by ShowWindow once it is made, as any
  // later show is.
  Record->Style = Style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  Record->ExStyle = ExStyle;
  Record->Parent = ParentWnd;
  Record->Owner = Owner;
  Record->MessageOnly = MessageOnly;
  Record->Rect = gfx::Bounds(X, Y, Width, Height);
  Record->Client = Record->Rect;
  Record->Text = WindowName;
  Record->Instance = Instance;
  Record->Id = TopLevel ? 0 : Menu;
  Record->Extra.assign((static_cast<std::size_t>(Class.cbWndExtra) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
  Record->NormalRect = Record->Rect;
  TWindowRecord* Window = Record.get();
  S.Windows.emplace(Wnd, std::move(Record));

  CREATESTRUCT Create;
  Create.lpCreateParams = Param;
  Create.hInstance = Instance;
  Create.hwndParent = MessageOnly && TopLevel ? HWND_MESSAGE : (TopLevel ? Owner : ParentWnd);
  Create.cx = Width;
  Create.cy = Height;
  Create.x = X;
  Create.y = Y;
  Create.style = CreateStyle;
  Create.lpszName = WindowName;
  Create.lpszClass = Class.lpszClassName;
  Create.dwExStyle = ExStyle;
  const LPARAM CreateParam = reinterpret_cast<LPARAM>(&Create);

  try {
    CallCbtHooks(HCBT_CREATEWND, Wnd, CreateParam);
    if (!FindWindowRecord(Wnd)) return 0;

    if (CallProcedure(Wnd, WM_NCCREATE, 0, CreateParam, true) == 0) {
      DiscardUnborn(S, Wnd);
      return 0;
    }
    if (!(Window = FindWindowRecord(Wnd))) return 0;

    TRect ClientRect = Window->Rect;
    CallProcedure(Wnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&ClientRect), true);
    if (!(Window = FindWindowRecord(Wnd))) return 0;
    ClientRect.Right = std::max(ClientRect.Right, ClientRect.Left);
    ClientRect.Bottom = std::max(ClientRect.Bottom, ClientRect.Top);
    Window->Client = ClientRect;

    InsertInZOrder(Window);
    if (TopLevel && !MessageOnly) {
      SizeBackingImage(Window);
      NotifyBackend(Window, wcCreated);
    }

    if (CallProcedure(Wnd, WM_CREATE, 0, CreateParam, true) == -1) {
      DestroyWindow(Wnd);
      return 0;
    }
    if (!(Window = FindWindowRecord(Wnd))) return 0;
    Window->Created = true;

    CallProcedure(Wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Window->Client.Width(), Window->Client.Height()), true);
    if (!(Window = FindWindowRecord(Wnd))) return 0;
    CallProcedure(Wnd, WM_MOVE, 0, MAKELPARAM(Window->Client.Left, Window->Client.Top), true);
    if (!(Window = FindWindowRecord(Wnd))) return 0;

    if ((CreateStyle & WS_VISIBLE) && !MessageOnly) {
      int Show = SW_SHOW;
      if (TopLevel && (CreateStyle & WS_MINIMIZE))
        Show = SW_SHOWMINIMIZED;
      else if (TopLevel && (CreateStyle & WS_MAXIMIZE))
        Show = SW_SHOWMAXIMIZED;
      ShowWindow(Wnd, Show);
    }
  } catch (...) {
    // A handler that failed leaves no half-made window behind: the caller never got its
    // handle and could not destroy it.
    if (FindWindowRecord(Wnd)) {
      try {
        DestroyWindow(Wnd);
      } catch (...) {
      }
    }
    throw;
  }
  return FindWindowRecord(Wnd) ? Wnd : 0;
}

bool DestroyWindow(HWND Wnd) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return false;
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  // Already on its way out (destroyed again from one of its own destruction handlers):
  // the destruction under way finishes it.
  if (Window->Destroying) return true;
  ReleaseDestroyedWindows();

  std::exception_ptr Error;
  Guarded(Error, [&] { CallCbtHooks(HCBT_DESTROYWND, Wnd, 0); });
  Window = FindWindowRecord(Wnd);
  if (!Window || Window->Destroying) {
    if (Error) std::rethrow_exception(Error);
    return true;
  }

  std::vector<HWND> Tree;
  CollectPreOrder(Wnd, Tree);
  for (HWND Each : Tree) FindWindowRecord(Each)->Destroying = true;

  Guarded(Error, [&] { HideForDestroy(Window); });
  // Focus, activation and capture leave before the window hears WM_DESTROY, as when it
  // is hidden, so their messages reach windows that still exist.
  Guarded(Error, [&] { ForgetWindowInput(Wnd, true); });
  DestroyOwnedWindows(*S, Tree, Error);

  Tree.clear();
  CollectPreOrder(Wnd, Tree);
  for (HWND Each : Tree) Deliver(Each, WM_DESTROY, Error);
  FinishDestroy(*S, Wnd, Error);
  if (Error) std::rethrow_exception(Error);
  return true;
}

bool IsWindow(HWND Wnd) {
  TWindowSystem* S = SystemOrNull();
  if (!S || Wnd == 0) return false;
  return Wnd == S->Desktop || FindWindowRecord(Wnd) != nullptr;
}

DWORD GetLastError() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->LastError : 0;
}

void SetLastError(DWORD Code) {
  if (TWindowSystem* S = SystemOrNull()) S->LastError = Code;
}

}  // namespace win
