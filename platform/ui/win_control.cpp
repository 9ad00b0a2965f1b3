// TWinControl: the window made when first needed (CreateParams, class registration,
// CreateWnd through the class's first-message procedure), its destruction keeping the
// text, re-creation, showing, the children lists, the window procedure with its
// exception guard, and the window-position messages.

#include <algorithm>
#include <unordered_map>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"

namespace ui {

namespace {

// The control whose window is being made: the class procedure hands the window's first
// message to it and makes the control's procedure the window's from then on.
TWinControl* CreationControl = nullptr;

// Built on first use, so a lookup or registration cannot come before the map exists. An entry
// stands for a live window: wherever FHandle is reset to 0, the entry is erased just before.
std::unordered_map<HWND, TWinControl*>& HandleMap() {
  static std::unordered_map<HWND, TWinControl*> map;
  return map;
}

}  // namespace

namespace detail {

void RegisterHandle(HWND Wnd, TWinControl* Control) { HandleMap()[Wnd] = Control; }

void UnregisterHandle(HWND Wnd) { HandleMap().erase(Wnd); }

// Sets one of two border bits, never both. It ORs into Params, and TWinControl::CreateParams
// blanks the whole structure, so it has to run after that.
void AddSingleBorder(TCreateParams& Params, bool Ctl3D) {
  if (NewStyleControls && Ctl3D)
    Params.ExStyle |= win::WS_EX_CLIENTEDGE;
  else
    Params.Style |= win::WS_BORDER;
}

}  // namespace detail

TWinControl* FindControl(HWND Handle) {
  if (Handle == 0) return nullptr;
  // Uses find, not operator[], since handles of windows that belong to no control are asked for
  // too and must not leave empty entries behind.
  auto it = HandleMap().find(Handle);
  return it == HandleMap().end() ? nullptr : it->second;
}

// The procedure every control class is registered with: it only ever sees the first
// message of a window (WM_NCCREATE), before the control's own procedure takes over.
LRESULT TWinControl::InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* control = CreationControl;
  if (control == nullptr) return win::DefWindowProc(Wnd, Msg, WParam, LParam);
  // Cleared before anything else runs: a window made while this first message is being handled
  // must not be bound to the same control.
  CreationControl = nullptr;
  // The handle is known here, before CreateWindowEx returns, so handlers of the creation messages
  // can already use it. CreateWindowHandle relies on this to tell that a failed creation got this
  // far.
  control->FHandle = Wnd;
  detail::RegisterHandle(Wnd, control);
  win::SetWindowLongPtr(Wnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(control->FObjectInstance));
  // CreateWindowHandle passes 0 as the child identifier, so sibling windows would all share it.
  // The handle serves as a distinct one unless an identifier was set.
  if ((win::GetWindowLongPtr(Wnd, win::GWL_STYLE) & win::WS_CHILD) != 0 &&
      win::GetWindowLongPtr(Wnd, win::GWLP_ID) == 0)
    win::SetWindowLongPtr(Wnd, win::GWLP_ID, static_cast<win::LONG_PTR>(Wnd));
  // Replacing the procedure only affects later messages, so this one is handed on by hand, or the
  // control would miss WM_NCCREATE.
  return win::CallWindowProc(control->FObjectInstance, Wnd, Msg, WParam, LParam);
}

// --- Construction and destruction.

TWinControl::TWinControl(rtl::TComponent* AOwner) : TControl(AOwner) {
  FBrush.reset(rtl::Create<gfx::TBrush>());
  FBrush->SetColor(FColor);
  // The procedure captures this and is a control's own, which is how a plain window call finds its
  // object. It exists before any window does and outlives each window that is made and destroyed
  // in between.
  FObjectInstance = win::MakeObjectInstance([this](TMessage& Message) { MainWndProc(Message); });
}

TWinControl::~TWinControl() {
  // A live window would still call through this procedure, so the window must be gone by now;
  // Destroy takes it down.
  if (FObjectInstance != nullptr) win::FreeObjectInstance(FObjectInstance);
}

void TWinControl::Construct() { TControl::Construct(); }

void TWinControl::Destroy() {
  Destroying();
  // Comes first, while the parent chain that leads to the form is still whole.
  if (FParent != nullptr) RemoveFocus(true);
  if (FHandle != 0) {
    // The children's windows go with this one; their controls hear WM_NCDESTROY.
    if (win::IsWindow(FHandle)) win::DestroyWindow(FHandle);
    // Normally WM_NCDESTROY has already cleared FHandle through WMNCDestroy. This covers a window
    // that was no longer valid, or whose last message never reached that handler.
    if (FHandle != 0) detail::UnregisterHandle(FHandle);
    FHandle = 0;
  }
  // Children are owned by their owner, not by their parent: they only lose their place.
  while (!FWinControls.empty()) {
    TWinControl* child = FWinControls.back();
    FWinControls.pop_back();
    child->FParent = nullptr;
  }
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    FControls.pop_back();
    child->FParent = nullptr;
  }
  // Holds plain pointers to the same children that were just let go, so it must not outlive their
  // places in FWinControls.
  FTabList.clear();
  TControl::Destroy();
}

// The control is made without an owner, so whoever calls this has to free it.
TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
  TWinControl* control = rtl::Create<TWinControl>(nullptr);
  control->SetParentWindow(ParentWindow);
  return control;
}

// Ignored while the control has a parent control, which then decides where the window goes. Going
// from one foreign window to another keeps the window and only moves it; any change from or to 0
// destroys it, and UpdateControlState makes a new one if the control can show.
void TWinControl::SetParentWindow(HWND Value) {
  if (FParent != nullptr || FParentWindow == Value) return;
  if (FHandle != 0 && FParentWindow != 0 && Value != 0) {
    FParentWindow = Value;
    win::SetParent(FHandle, Value);
    return;
  }
  DestroyHandle();
  FParentWindow = Value;
  UpdateControlState();
}

// --- The window.

void TWinControl::CreateParams(TCreateParams& Params) {
  // Starts from a blank structure, so an override must call this first and add its own bits
  // afterwards.
  Params = TCreateParams{};
  Params.Caption = FText;
  // Every windowed control clips its children: the window system paints a parent over
  // its children's places otherwise, and many controls hold windows without accepting
  // controls (a combo box's edit, a grid's in-place editor).
  Params.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
  if (FControlStyle.Contains(csAcceptsControls)) Params.ExStyle |= win::WS_EX_CONTROLPARENT;
  if (UseRightToLeftReading()) Params.ExStyle |= win::WS_EX_RTLREADING;
  if (UseRightToLeftAlignment()) Params.ExStyle |= win::WS_EX_RIGHT;
  if (UseRightToLeftScrollBar()) Params.ExStyle |= win::WS_EX_LEFTSCROLLBAR;
  if (!FEnabled) Params.Style |= win::WS_DISABLED;
  if (FTabStop) Params.Style |= win::WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Asking the parent for Handle() makes its window if there is none yet, and those of its
  // ancestors with it.
  Params.WndParent = FParent != nullptr ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = win::CS_VREDRAW | win::CS_HREDRAW;
  if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClass.style |= win::CS_DBLCLKS;
  Params.WindowClass.hCursor = win::LoadCursor(0, win::IDC_ARROW);
  // Without a class brush the system does not erase the background by itself; WM_ERASEBKGND is
  // left to WMEraseBkgnd.
  Params.WindowClass.hbrBackground = nullptr;
  Params.WinClassName = ClassName();
}

// Builds the control on an existing window class. The class's procedure comes along in the copy,
// and CreateWnd later keeps it as FDefWndProc, so the original behaviour stays reachable through
// DefaultHandler.
void TWinControl::CreateSubClass(TCreateParams& Params, const String& ControlClassName) {
  win::WNDCLASS Class;
  if (win::GetClassInfo(0, ControlClassName, Class)) {
    const win::UINT style = Params.WindowClass.style;
    Params.WindowClass = Class;
    // Of the style bits set so far only CS_DBLCLKS survives; the redraw bits from CreateParams
    // give way to the class's own. An unknown class name leaves Params as it was.
    Params.WindowClass.style = Class.style | (style & win::CS_DBLCLKS);
  }
}

void TWinControl::CreateWnd() {
  detail::RequireLibraryStarted(true);
  TCreateParams params;
  CreateParams(params);
  // Checked before the class is registered or CreationControl set, so this failure leaves nothing
  // to undo.
  if (params.WndParent == 0 && (params.Style & win::WS_CHILD) != 0)
    throw rtl::EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  // The class's own procedure (DefWindowProc unless subclassed) handles what the control
  // does not.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  // One procedure for the life of the process; a class registered again after a fresh
  // window system gets the same one.
  static const win::WNDPROC initProc = win::MakeWndProc(&TWinControl::InitWndProc);
  win::WNDCLASS registered;
  const bool classRegistered = win::GetClassInfo(0, params.WinClassName, registered);
  // A class of this name with another procedure would never run InitWndProc, and its windows would
  // not be tied to their controls. It is therefore dropped and registered anew; a matching one is
  // shared by all controls with that class name.
  if (!classRegistered || registered.lpfnWndProc != initProc) {
    if (classRegistered) win::UnregisterClass(params.WinClassName);
    win::WNDCLASS Class = params.WindowClass;
    Class.lpfnWndProc = initProc;
    Class.lpszClassName = params.WinClassName;
    if (win::RegisterClass(Class) == 0) throw rtl::EOSError(u"Cannot register the window class " + params.WinClassName);
  }
  CreationControl = this;
  {
    // InitWndProc clears the pointer itself on the first message. This covers a creation that
    // fails or throws before then, which would otherwise hand a later window to this control.
    rtl::ScopeExit restore([&] { CreationControl = nullptr; });
    CreateWindowHandle(params);
  }
  // CreateWindowHandle returns no result; an FHandle still at 0 is its only sign of failure.
  if (FHandle == 0) throw rtl::EOSError(u"Cannot create a window for control '" + Name() + u"'");
  // The system may have given the window another place or size than asked for, so the fields are
  // read back from it.
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  const HWND wnd =
      win::CreateWindowEx(Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X, Params.Y,
                          Params.Width, Params.Height, Params.WndParent, 0, Params.WindowClass.hInstance, Params.Param);
  // The first message already made it ours; a failed creation leaves nothing behind.
  if (wnd == 0 && FHandle != 0) {
    // Erasing the map entry needs the handle value, so it comes before the reset.
    detail::UnregisterHandle(FHandle);
    FHandle = 0;
  }
}

void TWinControl::CreateHandle() {
  if (FHandle != 0) return;
  CreateWnd();
  if (FParent != nullptr) {
    // Stack the window where the control stands among its windowed siblings.
    auto& siblings = FParent->FWinControls;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    HWND after = win::HWND_TOP;
    // FWinControls runs from bottom to top, so the siblings above come after this one. With
    // siblings A, B, C where only C has a window, a new window for A skips B and goes right behind
    // C. If no sibling above has a window, the new one is left where it is.
    for (auto above = it == siblings.end() ? siblings.end() : it + 1; above != siblings.end(); ++above) {
      if ((*above)->FHandle != 0) {
        after = (*above)->FHandle;
        break;
      }
    }
    if (after != win::HWND_TOP)
      win::SetWindowPos(FHandle, after, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
  // From here on GetClientRect answers from the real window, whose frame may leave another client
  // size than the stored width and height gave.
  for (TControl* child : FControls) child->UpdateAnchorRules();
  for (TWinControl* child : FWinControls) child->UpdateAnchorRules();
}

void TWinControl::DestroyHandle() {
  if (FHandle == 0) return;
  // Children go first, each through its own DestroyWnd, so that their texts are saved. Destroying
  // the parent's window alone would take the child windows along and lose whatever was typed into
  // them.
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The text lives in the window while there is one; keep it for the next window.
  FText = win::GetWindowText(FHandle);
  detail::FreeDeviceContexts();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  // The handle is copied because WMNCDestroy sets FHandle to 0 while DestroyWindow is still
  // running.
  const HWND wnd = FHandle;
  if (win::IsWindow(wnd)) win::DestroyWindow(wnd);
  FControlState.Exclude(csDestroyingHandle);
  if (FHandle != 0) detail::UnregisterHandle(FHandle);
  FHandle = 0;
  FShowing = false;
}

// Asking for the handle makes the window as a side effect and can throw. Code that only wants to
// know whether there is one tests FHandle instead.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle != 0) return;
  if (FParent != nullptr) FParent->HandleNeeded();
  // Making the parent's window can run code that makes this one too; CreateHandle then finds
  // FHandle set and does nothing.
  CreateHandle();
}

// Without a window there is nothing to renew: the next one is made from the current properties
// anyway.
void TWinControl::RecreateWnd() {
  if (FHandle != 0) Perform(win::CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage& Message) {
  (void)Message;
  // Asked before the window goes, since Focused() compares against a live handle.
  const bool wasFocused = Focused();
  FRecreating = true;
  FControlState.Include(csRecreating);
  {
    // Both marks are taken back even when making the new window throws.
    rtl::ScopeExit restore([&] {
      FRecreating = false;
      FControlState.Exclude(csRecreating);
    });
    DestroyHandle();
    // Makes a new window only if the control is visible and its ancestors are showing. Otherwise
    // it stays without one until a handle is needed, which is why the focus is given back only
    // after testing FHandle.
    UpdateControlState();
  }
  if (wasFocused && FHandle != 0) win::SetFocus(FHandle);
}

// Climbs to the top of the parent chain and gives up at the first ancestor that is not showing;
// that ancestor's own UpdateShowing will reach this control later.
void TWinControl::UpdateControlState() {
  TWinControl* control = this;
  while (control->FParent != nullptr) {
    control = control->FParent;
    if (!control->FShowing) return;
  }
  // Only a tree hanging from a form, a foreign window or a window already made shows.
  if (dynamic_cast<TCustomForm*>(control) != nullptr || control->FParentWindow != 0 || control->FHandle != 0)
    UpdateShowing();
}

// Works downwards: the window is made, then the children are brought up, and only then is this
// control shown. For a form with a panel holding a button, the button hears CM_SHOWINGCHANGED
// first and the form last. Hiding does not visit the children; they keep their FShowing.
void TWinControl::UpdateShowing() {
  const bool showControl = FVisible;
  if (showControl) {
    if (FHandle == 0) CreateHandle();
    // A copy: showing a child may run code that changes the list.
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* child : children) child->UpdateShowing();
  }
  if (FHandle != 0 && FShowing != showControl) {
    FShowing = showControl;
    // FShowing must already hold the new value while the handler runs, since CMShowingChanged
    // reads it. If the handler throws, the old value returns and the next call tries again.
    rtl::ScopeExit undo([&] { FShowing = !showControl; });
    Perform(win::CM_SHOWINGCHANGED, 0, 0);
    undo.Release();
  }
}

void TWinControl::CMShowingChanged(TMessage& Message) {
  (void)Message;
  const win::UINT flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE |
                          (FShowing ? win::SWP_SHOWWINDOW : win::SWP_HIDEWINDOW);
  win::SetWindowPos(FHandle, 0, 0, 0, 0, 0, flags);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  // The focus has to leave before UpdateControlState hides the window, while the form can still
  // choose where it goes.
  if (!FVisible && FParent != nullptr) RemoveFocus(false);
  UpdateControlState();
  (void)Message;
}

void TWinControl::ShowControl(TControl* AControl) {
  (void)AControl;
  // The request climbs the tree with a new argument at each step: every parent hears about its own
  // direct child, not about the control that started it.
  if (FParent != nullptr) FParent->ShowControl(this);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  // As when hiding, the form moves the focus on first, and only then is the window disabled.
  if (!FEnabled && FParent != nullptr) RemoveFocus(false);
  if (FHandle != 0) win::EnableWindow(FHandle, FEnabled);
  TControl::CMEnabledChanged(Message);
}

void TWinControl::RemoveFocus(bool Removing) {
  // A form is left out when it is the control itself. Removing is true when the control leaves its
  // parent or is destroyed, false when it is only hidden or disabled.
  if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this) {
    form->DefocusControl(this, Removing);
    return;
  }
  // Without a form, the window system takes the focus from a hidden or disabled window.
}

// --- Text.

String TWinControl::GetText() { return FHandle != 0 ? win::GetWindowText(FHandle) : FText; }

void TWinControl::SetTextInternal(const String& Value) {
  // Kept in step even while a window exists, though GetText then reads the window. DestroyWnd
  // overwrites it with the window's own text, which the user may have changed since.
  FText = Value;
  if (FHandle != 0) win::SetWindowText(FHandle, Value);
}

// --- The window procedure.

void TWinControl::MainWndProc(TMessage& Message) {
  // Shared by all controls, because handling one message often sends others. If a handler at depth
  // 1 sends a message, the inner call runs at 2 and returns to 1 without freeing anything; the
  // device contexts go only when the outermost call ends.
  static int depth = 0;
  try {
    ++depth;
    // Left before a failure is handled: the message box it may show is a call of its own.
    rtl::ScopeExit leave([] {
      if (--depth == 0) detail::FreeDeviceContexts();
    });
    FWindowProc(Message);
  } catch (const std::exception&) {
    // With no application object there is nobody to report to, so the exception goes on to the
    // caller. Exceptions not derived from std::exception are not caught at all.
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (FHandle == 0) {
    TControl::DefaultHandler(Message);
    return;
  }
  // For a class taken over by CreateSubClass this runs the original procedure, which is what makes
  // a system control draw and behave as itself.
  Message.Result = FDefWndProc != nullptr
                       ? win::CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam)
                       : win::DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_SETFOCUS: {
      TCustomForm* form = GetParentForm(this);
      // When the form refuses, the message ends here: neither WMSetFocus nor the default handling
      // sees it.
      if (form != nullptr && !form->SetFocusedControl(this)) return;
      break;
    }
    case win::WM_KILLFOCUS:
      if (FControlState.Contains(csFocusing)) return;
      break;
    case win::WM_NCHITTEST: {
      TControl::WndProc(Message);
      // Graphic children have no window to be hit. If one lies under the point, a transparent
      // result becomes HTCLIENT so that the mouse messages come to this window, which can pass
      // them on. The point arrives in screen coordinates, hence the conversion.
      if (Message.Result == win::HTTRANSPARENT &&
          ControlAtPos(ScreenToClient(win::LParamToPoint(Message.LParam)), false) != nullptr)
        Message.Result = win::HTCLIENT;
      return;
    }
    default:
      if (Message.Msg >= win::WM_MOUSEFIRST && Message.Msg <= win::WM_MOUSELAST && IsControlMouseMsg(Message)) {
        // The parent's window still hears the message (a right button release makes
        // WM_CONTEXTMENU there) unless the graphic child answered it.
        if (Message.Result == 0 && FHandle != 0) DefaultHandler(Message);
        return;
      }
      break;
  }
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  // The key and colour ranges are tested before the switch, so a case added below for a message
  // inside either range would never be reached.
  if (Message.Msg >= win::WM_KEYFIRST && Message.Msg <= win::WM_KEYLAST) return KeyMessage(Message);
  if (Message.Msg >= win::WM_CTLCOLORMSGBOX && Message.Msg <= win::WM_CTLCOLORSTATIC) return DoReflect(Message);
  switch (Message.Msg) {
    case win::WM_PAINT: return WMPaint(Message);
    case win::WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case win::WM_COMMAND: return DoReflect(Message);
    case win::WM_HSCROLL: return DoReflect(Message);
    case win::WM_VSCROLL: return DoReflect(Message);
    case win::WM_SIZE: return WMSize(Message);
    case win::WM_MOVE: return WMMove(Message);
    case win::WM_WINDOWPOSCHANGED: return WMWindowPosChanged(Message);
    case win::WM_WINDOWPOSCHANGING: return WMWindowPosChanging(Message);
    case win::WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case win::WM_SETCURSOR: return WMSetCursor(Message);
    case win::WM_SETFOCUS: return WMSetFocus(Message);
    case win::WM_KILLFOCUS: return WMKillFocus(Message);
    case win::WM_GETDLGCODE: Message.Result = WantedKeys(); return;
    case win::WM_CONTEXTMENU: return WMContextMenu(Message);
    case win::WM_GESTURE: return WMGesture(Message);
    case win::WM_MOUSELEAVE: return WMMouseLeave(Message);
    case win::WM_CANCELMODE: return WMCancelMode(Message);
    case win::WM_NCDESTROY: return WMNCDestroy(Message);
    case win::CN_KEYDOWN: return CNKeyDown(Message);
    case win::CN_KEYUP: return CNKeyUp(Message);
    case win::CN_CHAR: return CNChar(Message);
    case win::CN_SYSKEYDOWN: return CNSysKeyDown(Message);
    case win::CN_SYSCHAR: return CNSysChar(Message);
    case win::CM_CHANGED: return CMChanged(Message);
    case win::CM_CHILDKEY: return CMChildKey(Message);
    // Offered to the children in turn until one of them sets a nonzero Result.
    case win::CM_DIALOGKEY: return Broadcast(Message);
    case win::CM_DIALOGCHAR: return Broadcast(Message);
    case win::CM_ENTER: return DoEnter();
    case win::CM_EXIT: return DoExit();
    case win::CM_FOCUSCHANGED: return Broadcast(Message);
    case win::CM_INVALIDATE: return CMInvalidate(Message);
    case win::CM_RECREATEWND: return CMRecreateWnd(Message);
    case win::CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case win::CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case win::CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case win::CM_COLORCHANGED: return CMColorChanged(Message);
    case win::CM_FONTCHANGED: return CMFontChanged(Message);
    case win::CM_CTL3DCHANGED: return CMCtl3DChanged(Message);
    case win::CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case win::CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    case win::CM_WININICHANGE: return CMWinIniChange(Message);
    case win::CM_STYLECHANGED: return CMStyleChanged(Message);
    case win::CM_BORDERCHANGED: return CMBorderChanged(Message);
    case win::CM_SHOWHINTCHANGED: return CMShowHintChanged(Message);
    default: return TControl::Dispatch(Message);
  }
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  // Must come first, since DefaultHandler needs FHandle to reach the window's procedure. This is
  // the last message a window gets, so the handle is dropped afterwards. Children whose windows
  // die with their parent's are reset this way too.
  DefaultHandler(Message);
  if (FHandle != 0) detail::UnregisterHandle(FHandle);
  FHandle = 0;
  FShowing = false;
}

// Notifications and colour requests of a child window go back to the child's control.
void TWinControl::DoReflect(TMessage& Message) {
  HWND child = 0;
  switch (Message.Msg) {
    case win::WM_COMMAND:
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
    case win::WM_CTLCOLORMSGBOX:
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORLISTBOX:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORDLG:
    case win::WM_CTLCOLORSCROLLBAR:
    case win::WM_CTLCOLORSTATIC:
      // These messages carry the child's window in LParam. A menu command or the window's own
      // scroll bar sends 0 there, FindControl then yields nullptr, and the default handling takes
      // over.
      child = static_cast<HWND>(Message.LParam);
      break;
    default:
      break;
  }
  // A message naming this very window is not reflected; it goes to the default handling.
  if (TWinControl* control = FindControl(child); control != nullptr && control != this) {
    // The child's answer becomes the result of the original message, so a colour request returns
    // the brush the child chose.
    Message.Result = control->Perform(win::CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::CMChanged(TMessage& Message) {
  // The same message object goes up, and a parent that does not handle it otherwise passes it on
  // in turn, up to the top of the tree.
  if (FParent != nullptr) FParent->WindowProc()(Message);
}

void TWinControl::CMSysColorChange(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_SYSCOLORCHANGE);
}

void TWinControl::CMWinIniChange(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_WININICHANGE);
}

void TWinControl::CMStyleChanged(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_STYLECHANGED);
  Invalidate();
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_PARENTBIDIMODECHANGED);
  // Reading order, alignment and scroll bar side are set as extended styles in CreateParams, so a
  // new window is made to take them on.
  RecreateWnd();
}

void TWinControl::CMCtl3DChanged(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
  (void)Message;
  NotifyControls(win::CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
  // The brush is a copy of the colour, so it is brought up to date before the children and the
  // inherited handler react.
  FBrush->SetColor(FColor);
  NotifyControls(win::CM_PARENTCOLORCHANGED);
  TControl::CMColorChanged(Message);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  NotifyControls(win::CM_PARENTFONTCHANGED);
  TControl::CMFontChanged(Message);
}

void TWinControl::CMBorderChanged(TMessage& Message) {
  (void)Message;
  if (FHandle == 0) return;
  // Nothing moves or resizes; SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, and
  // WMNCCalcSize then takes off the new border.
  win::SetWindowPos(
      FHandle, 0, 0, 0, 0, 0,
      win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_FRAMECHANGED);
  if (FVisible) Invalidate();
}

void TWinControl::SetBorderWidth(int Value) {
  Value = std::max(Value, 0);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  // The frame is recalculated before the children are realigned, because the client area they are
  // placed in depends on it.
  Perform(win::CM_BORDERCHANGED, 0, 0);
  Realign();
}

// --- Children.

TControl* TWinControl::Controls(int Index) const {
  const int n = static_cast<int>(FControls.size());
  if (Index < 0 || Index >= ControlCount()) throw rtl::EListError(u"List index out of bounds");
  // Graphic children come first, then the windowed ones. With two graphic and three windowed
  // children, index 3 is FWinControls[1].
  return Index < n ? FControls[static_cast<size_t>(Index)] : FWinControls[static_cast<size_t>(Index - n)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // Inserting a control twice does nothing. The lists of a former parent are not touched here, so
  // the control must have been removed from them before.
  if (AControl == nullptr || AControl->FParent == this) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(windowed);
    FTabList.push_back(windowed);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
  // A control being read from a stream skips all of this; Loaded realigns once the reading is
  // done.
  if (!AControl->ComponentState().Contains(rtl::csReading)) {
    AControl->Perform(win::CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTBIDIMODECHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTCTL3DCHANGED, 0, 0);
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl))
      windowed->UpdateControlState();
    else if (FHandle != 0)
      AControl->Invalidate();
    AlignControl(AControl);
  }
  // Sent with 1 once the control is in place. RemoveControl sends the same message with 0 before
  // taking it out, so a handler finds the control in the lists both times.
  Perform(win::CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl == nullptr || AControl->FParent != this) return;
  Perform(win::CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  // These pointers outlive the control's place in the tree; left alone, mouse messages would still
  // be sent to it.
  if (detail::CaptureControl == AControl) detail::CaptureControl = nullptr;
  if (detail::MouseControl == AControl) detail::SetMouseControl(nullptr);
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
    // The order matters: finding the form needs the parent chain, and DestroyHandle keeps the text
    // for the window made under a next parent.
    windowed->RemoveFocus(true);
    windowed->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), windowed), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), windowed), FTabList.end());
  } else {
    if (FHandle != 0) AControl->InvalidateControl(AControl->FVisible, false);
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  }
  AControl->FParent = nullptr;
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control != nullptr && Control != this) Control = Control->FParent;
  // A control contains itself; nullptr and a control from another tree give false.
  return Control == this;
}

// Pos is in this control's client coordinates. The lists run from bottom to top, so they are
// searched backwards, and windowed children go before graphic ones because their windows cover
// what the parent draws.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  auto hit = [&](TControl* C) {
    if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) return false;
    if (!gfx::PtInRect(C->BoundsRect(), Pos)) return false;
    // Made relative to the child: for Pos (50, 30) and a child at (40, 10) it is asked about (10,
    // 20).
    const TPoint p{Pos.X - C->FLeft, Pos.Y - C->FTop};
    return C->Perform(win::CM_HITTEST, 0, win::PointToLParam(p)) != 0;
  };
  TControl* found = nullptr;
  if (AllowWinControls) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend() && found == nullptr; ++it)
      if (hit(*it)) found = *it;
  }
  for (auto it = FControls.rbegin(); it != FControls.rend() && found == nullptr; ++it)
    if (hit(*it)) found = *it;
  if (AllLevels) {
    if (auto* windowed = dynamic_cast<TWinControl*>(found)) {
      const TPoint p{Pos.X - windowed->FLeft, Pos.Y - windowed->FTop};
      // The search goes on in the child's own coordinates; if nothing is found inside, the child
      // itself remains the answer.
      if (TControl* inner = windowed->ControlAtPos(p, AllowDisabled, AllowWinControls, true); inner != nullptr)
        found = inner;
    }
  }
  return found;
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (rtl::SameText(c->Name(), ControlName)) return c;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // The count is read again on each pass, since a handler may add or remove children. A nonzero
  // Result ends the loop, so later children do not hear the message.
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc()(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  // Result starts at 0, as Broadcast would otherwise stop after the first child.
  TMessage message{Msg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::SetZOrder(bool TopMost) {
  if (FParent != nullptr) {
    // The list is changed along with the window, the end being the top, so that a window made
    // later by CreateHandle lands in the same place. The tab order is a separate list and stays as
    // it is.
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
      list.erase(it);
      if (TopMost)
        list.push_back(this);
      else
        list.insert(list.begin(), this);
    }
  }
  if (FHandle != 0)
    win::SetWindowPos(FHandle, TopMost ? win::HWND_TOP : win::HWND_BOTTOM, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | (FParent != nullptr ? win::SWP_NOACTIVATE : 0u));
}

void TWinControl::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TControl::Notification(AComponent, Operation);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // InsertControl skipped the alignment while reading, so it is made up for here in one go.
  Realign();
}

// --- Geometry.

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // A minimized window's rectangle is not its normal one, so then only the fields are set, as for
  // a control without a window.
  if (FHandle != 0 && !win::IsIconic(FHandle)) {
    // The window's WM_SIZE brings the new bounds back (UpdateBounds), realigns and
    // fires Resize.
    win::SetWindowPos(FHandle, 0, ALeft, ATop, AWidth, AHeight, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  } else {
    // No WM_SIZE will come on this path, so the realigning and the Resize that WMSize would do are
    // done here.
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (resized) {
      Realign();
      if (!ComponentState().Contains(rtl::csLoading)) Resize();
    }
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::UpdateBounds() {
  if (FHandle == 0) return;
  TRect r;
  win::GetWindowRect(FHandle, r);
  // A child's bounds are kept relative to its parent's client area. With that area's origin at
  // (100, 50) on the screen, a window at (110, 70) gets Left 10 and Top 20. Other windows keep
  // screen coordinates.
  if ((win::GetWindowLongPtr(FHandle, win::GWL_STYLE) & win::WS_CHILD) != 0) {
    if (HWND p = win::GetParent(FHandle); p != 0) {
      TPoint points[2] = {r.TopLeft(), r.BottomRight()};
      win::MapWindowPoints(0, p, points, 2);
      r = gfx::Rect(points[0], points[1]);
    }
  }
  UpdateBoundsRect(r);
}

TRect TWinControl::GetClientRect() {
  if (FHandle != 0) {
    TRect r;
    win::GetClientRect(FHandle, r);
    return r;
  }
  // An estimate until there is a window: width 100 with a border of 3 gives 94, and a border wider
  // than the control gives 0, never a negative size.
  return gfx::Rect(0, 0, std::max(FWidth - 2 * FBorderWidth, 0), std::max(FHeight - 2 * FBorderWidth, 0));
}

TPoint TWinControl::ClientOrigin() {
  // A control with no parent of either kind and no window answers from its position. Asking for
  // Handle() here would try to make a window that has nowhere to go.
  if (FParent == nullptr && FHandle == 0 && FParentWindow == 0) return TPoint{FLeft, FTop};
  TPoint p{0, 0};
  win::ClientToScreen(Handle(), p);
  return p;
}

void TWinControl::WMSize(TMessage& Message) {
  // Taken before UpdateBounds overwrites them. Children are realigned on every WM_SIZE, but Resize
  // runs only if the outer size really changed.
  const int oldWidth = FWidth;
  const int oldHeight = FHeight;
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if ((oldWidth != FWidth || oldHeight != FHeight) && !ComponentState().Contains(rtl::csLoading)) Resize();
  WindowResized();
}

void TWinControl::WindowResized() {}

void TWinControl::WMMove(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  const int oldWidth = FWidth;
  const int oldHeight = FHeight;
  const bool frameChanged =
      Message.LParam != 0 && (reinterpret_cast<const win::WINDOWPOS*>(Message.LParam)->flags & win::SWP_FRAMECHANGED);
  // The default handling sends WM_MOVE and WM_SIZE, which read the new bounds back.
  DefaultHandler(Message);
  // Read once more, as a subclassed procedure need not send the two messages.
  UpdateBounds();
  // A new frame with the same outer size changes the client area all the same.
  if (frameChanged && oldWidth == FWidth && oldHeight == FHeight) Realign();
}

void TWinControl::WMWindowPosChanging(TMessage& Message) {
  auto* pos = reinterpret_cast<win::WINDOWPOS*>(Message.LParam);
  // The constraints hold for every resize, whoever asks for it.
  if (pos != nullptr && (pos->flags & win::SWP_NOSIZE) == 0) DoConstrainedResize(pos->cx, pos->cy);
  DefaultHandler(Message);
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  // rgrc[0] leads both shapes of the parameter.
  if (auto* r = reinterpret_cast<TRect*>(Message.LParam); r != nullptr && FBorderWidth > 0) {
    // The default handling has already cut the rectangle down to the client area; the border comes
    // off what is left. A width of 4 with a border of 3 turns 0..4 into 3..1, which the next lines
    // bring back to an empty 3..3.
    gfx::InflateRect(*r, -FBorderWidth, -FBorderWidth);
    if (r->Right < r->Left) r->Right = r->Left;
    if (r->Bottom < r->Top) r->Bottom = r->Top;
  }
}

void TWinControl::WMSetCursor(TMessage& Message) {
  // Only for the client area of this very window, not of a child's. The hit code is read as a
  // signed 16-bit value because some codes are negative.
  if (static_cast<HWND>(Message.WParam) == FHandle &&
      static_cast<std::int16_t>(win::LOWORD(static_cast<std::uintptr_t>(Message.LParam))) == win::HTCLIENT) {
    // The screen's cursor (the hourglass of a long wait) wins over every control's own.
    TScreen* s = Screen();
    TCursor cursor = s != nullptr ? s->Cursor() : crDefault;
    if (cursor == crDefault) {
      TPoint p{};
      win::GetCursorPos(p);
      if (TControl* control = ControlAtPos(ScreenToClient(p), false); control != nullptr) cursor = control->FCursor;
      // Last in the order of choice: the screen's cursor, then the graphic child's under the
      // pointer, then this control's own. If all are crDefault, the default handling decides.
      if (cursor == crDefault) cursor = FCursor;
    }
    if (cursor != crDefault && s != nullptr) {
      win::SetCursor(s->Cursors(cursor));
      // A nonzero result tells the system that the cursor is set, so it is not replaced
      // afterwards.
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::ChangeScale(int M, int D) {
  // Equal factors change nothing, and a zero divisor is turned away before any child is touched.
  if (M == D || D == 0) return;
  ScaleWithChildren(M, D, true);
}

void TWinControl::ScaleBy(int M, int D) {
  if (M == D || D == 0) return;
  ScaleWithChildren(M, D, false);
}

void TWinControl::ScaleWithChildren(int M, int D, bool MoveSelf) {
  // Held off while sizes are half old, half new; otherwise each scaled child could cause its
  // siblings to be realigned. Alignment comes back even if a child throws.
  DisableAlign();
  rtl::ScopeExit restore([&] { EnableAlign(); });
  // A copy, since scaling a child may run code that changes the lists.
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  for (TControl* child : children) child->ChangeScale(M, D);
  // Children always go through ChangeScale; the two entry points differ only in what is done to
  // this control itself.
  if (MoveSelf)
    TControl::ChangeScale(M, D);
  else
    TControl::ScaleBy(M, D);
}

}  // namespace ui
