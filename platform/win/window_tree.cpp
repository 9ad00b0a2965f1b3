// The parent/child and owner tree, z-order lists, the values kept per window, window
// text and the enabled state.

#include <algorithm>
#include <utility>

#include "platform/win/internal.h"

namespace win {

namespace {

// The z-order list holding the window; null for a message-only top-level window.
const std::vector<HWND>* SiblingsOf(TWindowSystem& S, TWindowRecord* Window) {
  // A parent whose record is gone also gives null, so callers must test the result before walking
  // the list.
  if (Window->Parent != 0) {
    TWindowRecord* Parent = FindWindowRecord(Window->Parent);
    return Parent ? &Parent->Children : nullptr;
  }
  return Window->MessageOnly ? nullptr : &S.TopLevels;
}

// These are the windows for which CreateWindowEx and SetParent size a backing image and send
// wcCreated.
bool IsTopLevelOnScreen(const TWindowRecord* Window) { return Window->Parent == 0 && !Window->MessageOnly; }

// The flag is stored in each record rather than looked up through the parent, so a move in
// SetParent has to rewrite it through the whole subtree.
void SetMessageOnly(TWindowRecord* Window, bool MessageOnly) {
  Window->MessageOnly = MessageOnly;
  for (HWND Child : Window->Children)
    if (TWindowRecord* Record = FindWindowRecord(Child)) SetMessageOnly(Record, MessageOnly);
}

// Appends each child directly followed by its own descendants. With children B and D of the
// parent, and C inside B, the order is B, C, D; the parent itself is not added.
void EnumDescendants(HWND Parent, std::vector<HWND>& Out) {
  TWindowRecord* Window = FindWindowRecord(Parent);
  if (!Window) return;
  for (HWND Child : Window->Children) {
    Out.push_back(Child);
    EnumDescendants(Child, Out);
  }
}

// False means the callback stopped the walk; an empty list answers true. Each handle is looked up
// just before its turn because an earlier callback may have destroyed that window.
bool RunEnum(const std::vector<HWND>& Windows, const std::function<bool(HWND)>& Callback) {
  for (HWND Wnd : Windows)
    if (FindWindowRecord(Wnd) && !Callback(Wnd)) return false;
  return true;
}

// Changes a style value through WM_STYLECHANGING / WM_STYLECHANGED; answers the old one.
LONG_PTR ChangeStyle(HWND Wnd, int Index, DWORD NewValue) {
  // Both callers' paths come through SetWindowLongPtr, which has already checked the handle, so
  // the record is used without a null test here.
  TWindowRecord* Window = FindWindowRecord(Wnd);
  // The reference is good only until the first procedure call, since a handler may destroy the
  // window and its record. Later code looks the record up again.
  DWORD& Field = Index == GWL_STYLE ? Window->Style : Window->ExStyle;
  const DWORD Old = Field;
  // The topmost band is changed by SetWindowPos only, so the z-order lists stay sorted.
  if (Index == GWL_EXSTYLE) NewValue = (NewValue & ~WS_EX_TOPMOST) | (Old & WS_EX_TOPMOST);
  // Setting the value already held sends no messages and does not notify the back end.
  if (NewValue == Old) return static_cast<LONG_PTR>(Old);
  // Lives on the stack and is passed by address, so a handler may edit styleNew but must not keep
  // the pointer.
  STYLESTRUCT Styles{Old, NewValue};
  const WPARAM Which = static_cast<WPARAM>(static_cast<LONG_PTR>(Index));
  CallProcedure(Wnd, WM_STYLECHANGING, Which, reinterpret_cast<LPARAM>(&Styles), true);
  Window = FindWindowRecord(Wnd);
  if (!Window) return static_cast<LONG_PTR>(Old);
  // The handler may have rewritten styleNew, so the topmost bit is restored a second time. It
  // comes from the current record, not from Old, because the handler may have changed the band
  // meanwhile.
  if (Index == GWL_EXSTYLE) Styles.styleNew = (Styles.styleNew & ~WS_EX_TOPMOST) | (Window->ExStyle & WS_EX_TOPMOST);
  (Index == GWL_STYLE ? Window->Style : Window->ExStyle) = Styles.styleNew;
  NotifyBackend(Window, wcStyle);
  // The same structure is sent again, so the window now hears the value really stored, including
  // what the handler changed.
  CallProcedure(Wnd, WM_STYLECHANGED, Which, reinterpret_cast<LPARAM>(&Styles), true);
  return static_cast<LONG_PTR>(Old);
}

// Turns a byte offset into a slot, refusing negative and unaligned ones. With an 8-byte LONG_PTR
// and cbWndExtra of 12, creation rounds up to two slots: offset 8 gives slot 1, while 4 and 16
// give null.
LONG_PTR* ExtraSlot(TWindowRecord* Window, int Index) {
  if (Index < 0 || Index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
  std::size_t Slot = static_cast<std::size_t>(Index) / sizeof(LONG_PTR);
  return Slot < Window->Extra.size() ? &Window->Extra[Slot] : nullptr;
}

// Counts From itself as reached, so a window proposed as its own owner is caught too. The walk
// ends at the first owner that has no record.
bool OwnerChainReaches(HWND From, HWND Target) {
  for (TWindowRecord* Window = FindWindowRecord(From); Window; Window = FindWindowRecord(Window->Owner))
    if (Window->Handle == Target) return true;
  return false;
}

}  // namespace

// Puts the window at the top of its list. The window must not be in a list already, as nothing
// here checks for duplicates; SetParent removes it first.
void InsertInZOrder(TWindowRecord* Window) {
  TWindowSystem& S = System();
  if (Window->Parent != 0) {
    if (TWindowRecord* Parent = FindWindowRecord(Window->Parent))
      Parent->Children.insert(Parent->Children.begin(), Window->Handle);
    return;
  }
  if (Window->MessageOnly) return;
  // Topmost windows come before all others in TopLevels. A topmost window goes to the very front,
  // another one just before the first non-topmost: inserting C into T1, T2, A gives T1, T2, C, A.
  auto Where = S.TopLevels.begin();
  if (!(Window->ExStyle & WS_EX_TOPMOST))
    Where = std::find_if(S.TopLevels.begin(), S.TopLevels.end(), [](HWND Wnd) {
      TWindowRecord* Other = FindWindowRecord(Wnd);
      return !Other || !(Other->ExStyle & WS_EX_TOPMOST);
    });
  S.TopLevels.insert(Where, Window->Handle);
}

// Finds the list through the record's current Parent, so it has to run before Parent is changed. A
// window that is in no list, such as a message-only one, is simply not found.
void RemoveFromZOrder(TWindowRecord* Window) {
  TWindowSystem& S = System();
  std::vector<HWND>* List = &S.TopLevels;
  if (Window->Parent != 0) {
    TWindowRecord* Parent = FindWindowRecord(Window->Parent);
    if (!Parent) return;
    List = &Parent->Children;
  }
  List->erase(std::remove(List->begin(), List->end(), Window->Handle), List->end());
}

HWND GetParent(HWND Wnd) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  if (Window->Parent != 0) return Window->Parent;
  // The owner is answered only for WS_POPUP windows; an owned window without that style gives 0.
  // GetWindow with GW_OWNER reads the owner whatever the style.
  return (Window->Style & WS_POPUP) ? Window->Owner : 0;
}

HWND SetParent(HWND Wnd, HWND NewParent) {
  TWindowSystem& S = System();
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  // The desktop and 0 both mean top level; folding them together here leaves one case for the
  // tests below.
  if (NewParent == S.Desktop) NewParent = 0;
  const bool ToMessageOnly = NewParent == HWND_MESSAGE;
  TWindowRecord* Parent = nullptr;
  if (NewParent != 0 && !ToMessageOnly) {
    Parent = CheckWindow(NewParent);
    if (!Parent) return 0;
    // A window cannot go inside itself or its own descendants.
    if (NewParent == Wnd || IsChild(Wnd, NewParent)) {
      S.LastError = ERROR_INVALID_PARAMETER;
      return 0;
    }
  }
  if (Window->Destroying || (Parent && Parent->Destroying)) {
    S.LastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }

  // A top-level window answers the desktop and a message-only one HWND_MESSAGE, which tells these
  // successes apart from the 0 of the failures above.
  const HWND Old = Window->Parent != 0 ? Window->Parent : (Window->MessageOnly ? HWND_MESSAGE : S.Desktop);
  // A child of a message-only window is message-only as well, the same rule CreateWindowEx
  // follows.
  const bool NewMessageOnly = ToMessageOnly || (Parent && Parent->MessageOnly);
  if (Window->Parent == (Parent ? NewParent : 0) && Window->MessageOnly == NewMessageOnly) return Old;

  // Visibility, screen area and top-level state depend on the old parent, so they are taken before
  // the tree changes.
  const bool WasShown = IsVisibleChain(Window);
  const TRect OldArea = ScreenWindowRect(Window);
  const bool WasTopLevel = IsTopLevelOnScreen(Window);
  RemoveFromZOrder(Window);
  // The back end is told while the record still describes the top-level window it knew.
  if (WasTopLevel) NotifyBackend(Window, wcDestroyed);

  // The rectangle keeps its numbers: it now reads in the new parent's client
  // coordinates (or the screen's).
  Window->Parent = Parent ? NewParent : 0;
  SetMessageOnly(Window, NewMessageOnly);
  if (Parent) {
    Window->Style = (Window->Style | WS_CHILD) & ~WS_POPUP;
    Window->Owner = 0;
  } else {
    Window->Style &= ~WS_CHILD;
  }
  // Needs the new Parent and MessageOnly values, which choose the list. The window arrives on top
  // of its new siblings, or of its band.
  InsertInZOrder(Window);

  const bool IsTopLevel = IsTopLevelOnScreen(Window);
  // Since an unchanged parent returned early, the window was a child or message-only until now. It
  // therefore needs its own image and a wcCreated, in the same order as at creation.
  if (IsTopLevel) {
    SizeBackingImage(Window);
    NotifyBackend(Window, wcCreated);
    if (Window->Style & WS_VISIBLE) NotifyBackend(Window, wcShown);
  } else if (WasTopLevel) {
    // An image of its own belongs to an on-screen top-level window, so it is dropped once the
    // window is no longer one.
    Window->Paint.Image.reset();
  }

  // Repaints what the window uncovered at its old place, whether or not it shows at the new one.
  if (WasShown) InvalidateScreenArea(OldArea, Wnd);
  // Visibility is asked again under the new parent: a hidden or message-only parent can make a
  // shown window disappear, and then it must give up its input state.
  if (IsVisibleChain(Window))
    InvalidateWholeWindow(Window);
  else if (WasShown)
    ForgetWindowInput(Wnd, false);
  return Old;
}

// True for descendants at any depth, but not for the window itself. Only Parent links are
// followed, so an owned window is not a child of its owner.
bool IsChild(HWND Parent, HWND Wnd) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window || Parent == 0) return false;
  while (Window->Parent != 0) {
    if (Window->Parent == Parent) return true;
    Window = FindWindowRecord(Window->Parent);
    if (!Window) return false;
  }
  return false;
}

HWND GetAncestor(HWND Wnd, UINT Flags) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  switch (Flags) {
    case GA_PARENT:
      if (Window->Parent != 0) return Window->Parent;
      // Unlike GetParent, this gives the desktop for a top-level window and never its owner.
      return Window->MessageOnly ? 0 : System().Desktop;
    case GA_ROOT:
      return TopLevelOf(Window)->Handle;
    case GA_ROOTOWNER: {
      // Each step goes from a root to its owner and then to that owner's root. If an owner's
      // record is gone, the last root reached is the answer.
      TWindowRecord* Root = TopLevelOf(Window);
      // Owners are followed up to the first window without one; a chain is never
      // circular (SetWindowLongPtr refuses that), but a bound keeps this safe anyway.
      for (std::size_t Steps = 0; Root->Owner != 0 && Steps < System().Windows.size(); ++Steps) {
        TWindowRecord* Owner = FindWindowRecord(Root->Owner);
        if (!Owner) break;
        Root = TopLevelOf(Owner);
      }
      return Root->Handle;
    }
  }
  System().LastError = ERROR_INVALID_PARAMETER;
  return 0;
}

HWND GetWindow(HWND Wnd, UINT Cmd) {
  TWindowSystem& S = System();
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  switch (Cmd) {
    case GW_OWNER:
      return Window->Owner;
    case GW_CHILD:
      return Window->Children.empty() ? 0 : Window->Children.front();
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      const std::vector<HWND>* List = SiblingsOf(S, Window);
      // A message-only top-level window is in no z-order list and so has no siblings to answer.
      if (!List || List->empty()) return 0;
      const std::vector<HWND>& Siblings = *List;
      if (Cmd == GW_HWNDFIRST) return Siblings.front();
      if (Cmd == GW_HWNDLAST) return Siblings.back();
      auto It = std::find(Siblings.begin(), Siblings.end(), Wnd);
      if (It == Siblings.end()) return 0;
      // The list runs from topmost down, so next means the window just below and previous the one
      // just above. Past either end the answer is 0.
      if (Cmd == GW_HWNDNEXT) return std::next(It) == Siblings.end() ? 0 : *std::next(It);
      return It == Siblings.begin() ? 0 : *std::prev(It);
    }
  }
  S.LastError = ERROR_INVALID_PARAMETER;
  return 0;
}

HWND GetTopWindow(HWND Parent) {
  TWindowSystem& S = System();
  if (Parent == 0 || Parent == S.Desktop) return S.TopLevels.empty() ? 0 : S.TopLevels.front();
  TWindowRecord* Window = CheckWindow(Parent);
  if (!Window) return 0;
  return Window->Children.empty() ? 0 : Window->Children.front();
}

HWND GetDesktopWindow() { return System().Desktop; }

bool EnumChildWindows(HWND Parent, const std::function<bool(HWND)>& Callback) {
  TWindowSystem& S = System();
  // Handles are taken first, so callbacks may create or destroy windows; those gone by
  // their turn are skipped.
  std::vector<HWND> Windows;
  if (Parent == 0 || Parent == S.Desktop) {
    for (HWND Top : S.TopLevels) {
      Windows.push_back(Top);
      EnumDescendants(Top, Windows);
    }
  } else {
    // False here means a bad handle, the same answer as a callback that stopped the walk.
    if (!CheckWindow(Parent)) return false;
    EnumDescendants(Parent, Windows);
  }
  return RunEnum(Windows, Callback);
}

bool EnumWindows(const std::function<bool(HWND)>& Callback) { return RunEnum(System().TopLevels, Callback); }

int GetDlgCtrlID(HWND Wnd) {
  TWindowRecord* Window = CheckWindow(Wnd);
  // A top-level window has no id, and creation stores 0 for it whatever menu value was passed.
  if (!Window || Window->Parent == 0) return 0;
  return static_cast<int>(Window->Id);
}

LONG_PTR GetWindowLongPtr(HWND Wnd, int Index) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  switch (Index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(Window->Style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(Window->ExStyle);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(Window->Proc);
    case GWLP_ID:
      return Window->Id;
    case GWLP_USERDATA:
      return Window->UserData;
    case GWLP_HINSTANCE:
      return static_cast<LONG_PTR>(Window->Instance);
    case GWLP_HWNDPARENT:
      return static_cast<LONG_PTR>(Window->Parent != 0 ? Window->Parent : Window->Owner);
  }
  // Indexes not named above are tried as byte offsets into the extra slots; a negative one fails
  // there and ends as ERROR_INVALID_INDEX.
  if (LONG_PTR* Slot = ExtraSlot(Window, Index)) return *Slot;
  System().LastError = ERROR_INVALID_INDEX;
  return 0;
}

// Answers the previous value. That can be 0 on success as well as on failure, so the answer alone
// does not tell them apart.
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  switch (Index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return ChangeStyle(Wnd, Index, static_cast<DWORD>(Value));
    case GWLP_WNDPROC:
      // The old procedure comes back as a number, which a replacing procedure can cast to WNDPROC
      // and hand to CallWindowProc.
      return reinterpret_cast<LONG_PTR>(std::exchange(Window->Proc, reinterpret_cast<WNDPROC>(Value)));
    case GWLP_ID:
      return std::exchange(Window->Id, Value);
    case GWLP_USERDATA:
      return std::exchange(Window->UserData, Value);
    case GWLP_HINSTANCE:
      return static_cast<LONG_PTR>(std::exchange(Window->Instance, static_cast<HINSTANCE>(Value)));
    case GWLP_HWNDPARENT: {
      // The owner of a top-level window; a child keeps its parent (SetParent moves it).
      if (Window->Parent != 0) return static_cast<LONG_PTR>(Window->Parent);
      HWND Owner = 0;
      if (Value != 0) {
        TWindowRecord* OwnerRecord = CheckWindow(static_cast<HWND>(Value));
        if (!OwnerRecord) return 0;
        // Owners are top-level windows, so a child passed as owner stands for its root, as in
        // CreateWindowEx.
        Owner = TopLevelOf(OwnerRecord)->Handle;
        // Keeps owner chains free of loops. If A owns B, making B the owner of A is refused,
        // because the walk from B arrives at A.
        if (OwnerChainReaches(Owner, Wnd)) {
          System().LastError = ERROR_INVALID_PARAMETER;
          return 0;
        }
      }
      return static_cast<LONG_PTR>(std::exchange(Window->Owner, Owner));
    }
  }
  if (LONG_PTR* Slot = ExtraSlot(Window, Index)) return std::exchange(*Slot, Value);
  System().LastError = ERROR_INVALID_INDEX;
  return 0;
}

bool SetWindowText(HWND Wnd, const rtl::String& Text) {
  if (!CheckWindow(Wnd)) return false;
  // The text goes through the window procedure rather than straight into the record, so a class
  // that handles WM_SETTEXT itself is respected.
  return CallProcedure(Wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()), true) != 0;
}

int GetWindowTextLength(HWND Wnd) {
  if (!CheckWindow(Wnd)) return 0;
  return static_cast<int>(CallProcedure(Wnd, WM_GETTEXTLENGTH, 0, 0, true));
}

rtl::String GetWindowText(HWND Wnd) {
  int Length = GetWindowTextLength(Wnd);
  if (Length <= 0) return {};
  // Room for the length asked and the terminator; the answer says how much was copied.
  rtl::String Buffer(static_cast<std::size_t>(Length) + 1, u'\0');
  LRESULT Copied = CallProcedure(Wnd, WM_GETTEXT, Buffer.size(), reinterpret_cast<LPARAM>(Buffer.data()), true);
  // The procedure's answer is not taken on trust: for a length of 5 the buffer holds 6, and the
  // result is cut to between 0 and 5 characters, dropping the terminator.
  Buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(Copied, 0, Length)));
  return Buffer;
}

bool EnableWindow(HWND Wnd, bool Enable) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  const bool WasDisabled = (Window->Style & WS_DISABLED) != 0;
  // Enable equal to WasDisabled means there is a change to make. Enabling an enabled window (true,
  // false) or disabling a disabled one (false, true) returns here without messages.
  if (Enable != WasDisabled) return WasDisabled;
  if (!Enable) {
    // A window being disabled ends what it was doing with the mouse first.
    CallProcedure(Wnd, WM_CANCELMODE, 0, 0, true);
    if (!(Window = FindWindowRecord(Wnd))) return WasDisabled;
    Window->Style |= WS_DISABLED;
    // Runs after WS_DISABLED is set, so the window already counts as disabled while focus and
    // capture leave it.
    ForgetWindowInput(Wnd, false);
  } else {
    Window->Style &= ~WS_DISABLED;
  }
  // Giving up input can run handlers that destroy the window, so the record is looked up once more
  // before it is used.
  if (!(Window = FindWindowRecord(Wnd))) return WasDisabled;
  NotifyBackend(Window, wcStyle);
  CallProcedure(Wnd, WM_ENABLE, Enable ? 1 : 0, 0, true);
  return WasDisabled;
}

bool IsWindowEnabled(HWND Wnd) {
  TWindowRecord* Window = CheckWindow(Wnd);
  // Looks at the window's own style only; a disabled parent does not make its children answer
  // false.
  return Window && !(Window->Style & WS_DISABLED);
}

}  // namespace win
