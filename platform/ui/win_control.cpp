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

std::unordered_map<HWND, TWinControl*>& HandleMap() {
  static std::unordered_map<HWND, TWinControl*> Map;
  return Map;
}

}  // namespace

namespace detail {

void RegisterHandle(HWND Wnd, TWinControl* Control) { HandleMap()[Wnd] = Control; }

void UnregisterHandle(HWND Wnd) { HandleMap().erase(Wnd); }

void AddSingleBorder(TCreateParams& Params, bool Ctl3D) {
  if (NewStyleControls && Ctl3D)
    Params.ExStyle |= win::WS_EX_CLIENTEDGE;
  else
    Params.Style |= win::WS_BORDER;
}

}  // namespace detail

TWinControl* FindControl(HWND Handle) {
  if (Handle == 0) return nullptr;
  auto It = HandleMap().find(Handle);
  return It == HandleMap().end() ? nullptr : It->second;
}

// The procedure every control class is registered with: it only ever sees the first
// message of a window (WM_NCCREATE), before the control's own procedure takes over.
LRESULT TWinControl::InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* Control = CreationControl;
  if (Control == nullptr) return win::DefWindowProc(Wnd, Msg, WParam, LParam);
  CreationControl = nullptr;
  Control->FHandle = Wnd;
  detail::RegisterHandle(Wnd, Control);
  win::SetWindowLongPtr(Wnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(Control->FObjectInstance));
  if ((win::GetWindowLongPtr(Wnd, win::GWL_STYLE) & win::WS_CHILD) != 0 &&
      win::GetWindowLongPtr(Wnd, win::GWLP_ID) == 0)
    win::SetWindowLongPtr(Wnd, win::GWLP_ID, static_cast<win::LONG_PTR>(Wnd));
  return win::CallWindowProc(Control->FObjectInstance, Wnd, Msg, WParam, LParam);
}

// --- Construction and destruction.

TWinControl::TWinControl(rtl::TComponent* AOwner) : TControl(AOwner) {
  FBrush.reset(rtl::Create<gfx::TBrush>());
  FBrush->SetColor(FColor);
  FObjectInstance = win::MakeObjectInstance([this](TMessage& Message) { MainWndProc(Message); });
}

TWinControl::~TWinControl() {
  if (FObjectInstance != nullptr) win::FreeObjectInstance(FObjectInstance);
}

void TWinControl::Construct() { TControl::Construct(); }

void TWinControl::Destroy() {
  Destroying();
  if (FParent != nullptr) RemoveFocus(true);
  if (FHandle != 0) {
    // The children's windows go with this one; their controls hear WM_NCDESTROY.
    if (win::IsWindow(FHandle)) win::DestroyWindow(FHandle);
    if (FHandle != 0) detail::UnregisterHandle(FHandle);
    FHandle = 0;
  }
  // Children are owned by their owner, not by their parent: they only lose their place.
  while (!FWinControls.empty()) {
    TWinControl* Child = FWinControls.back();
    FWinControls.pop_back();
    Child->FParent = nullptr;
  }
  while (!FControls.empty()) {
    TControl* Child = FControls.back();
    FControls.pop_back();
    Child->FParent = nullptr;
  }
  FTabList.clear();
  TControl::Destroy();
}

TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
  TWinControl* Control = rtl::Create<TWinControl>(nullptr);
  Control->SetParentWindow(ParentWindow);
  return Control;
}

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
  Params.WndParent = FParent != nullptr ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = win::CS_VREDRAW | win::CS_HREDRAW;
  if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClass.style |= win::CS_DBLCLKS;
  Params.WindowClass.hCursor = win::LoadCursor(0, win::IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
  Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const String& ControlClassName) {
  win::WNDCLASS Class;
  if (win::GetClassInfo(0, ControlClassName, Class)) {
    const win::UINT Style = Params.WindowClass.style;
    Params.WindowClass = Class;
    Params.WindowClass.style = Class.style | (Style & win::CS_DBLCLKS);
  }
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  if (Params.WndParent == 0 && (Params.Style & win::WS_CHILD) != 0)
    throw rtl::EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  // The class's own procedure (DefWindowProc unless subclassed) handles what the control
  // does not.
  FDefWndProc = Params.WindowClass.lpfnWndProc;
  // One procedure for the life of the process; a class registered again after a fresh
  // window system gets the same one.
  static const win::WNDPROC InitProc = win::MakeWndProc(&TWinControl::InitWndProc);
  win::WNDCLASS Registered;
  const bool ClassRegistered = win::GetClassInfo(0, Params.WinClassName, Registered);
  if (!ClassRegistered || Registered.lpfnWndProc != InitProc) {
    if (ClassRegistered) win::UnregisterClass(Params.WinClassName);
    win::WNDCLASS Class = Params.WindowClass;
    Class.lpfnWndProc = InitProc;
    Class.lpszClassName = Params.WinClassName;
    if (win::RegisterClass(Class) == 0) throw rtl::EOSError(u"Cannot register the window class " + Params.WinClassName);
  }
  CreationControl = this;
  {
    rtl::ScopeExit restore([&] { CreationControl = nullptr; });
    CreateWindowHandle(Params);
  }
  if (FHandle == 0) throw rtl::EOSError(u"Cannot create a window for control '" + Name() + u"'");
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  const HWND Wnd =
      win::CreateWindowEx(Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X, Params.Y,
                          Params.Width, Params.Height, Params.WndParent, 0, Params.WindowClass.hInstance, Params.Param);
  // The first message already made it ours; a failed creation leaves nothing behind.
  if (Wnd == 0 && FHandle != 0) {
    detail::UnregisterHandle(FHandle);
    FHandle = 0;
  }
}

void TWinControl::CreateHandle() {
  if (FHandle != 0) return;
  CreateWnd();
  if (FParent != nullptr) {
    // Stack the window where the control stands among its windowed siblings.
    auto& Siblings = FParent->FWinControls;
    auto It = std::find(Siblings.begin(), Siblings.end(), this);
    HWND After = win::HWND_TOP;
    for (auto Above = It == Siblings.end() ? Siblings.end() : It + 1; Above != Siblings.end(); ++Above) {
      if ((*Above)->FHandle != 0) {
        After = (*Above)->FHandle;
        break;
      }
    }
    if (After != win::HWND_TOP)
      win::SetWindowPos(FHandle, After, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
  for (TControl* Child : FControls) Child->UpdateAnchorRules();
  for (TWinControl* Child : FWinControls) Child->UpdateAnchorRules();
}

void TWinControl::DestroyHandle() {
  if (FHandle == 0) return;
  for (TWinControl* Child : FWinControls) Child->DestroyHandle();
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
  const HWND Wnd = FHandle;
  if (win::IsWindow(Wnd)) win::DestroyWindow(Wnd);
  FControlState.Exclude(csDestroyingHandle);
  if (FHandle != 0) detail::UnregisterHandle(FHandle);
  FHandle = 0;
  FShowing = false;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle != 0) return;
  if (FParent != nullptr) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::RecreateWnd() {
  if (FHandle != 0) Perform(win::CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage& Message) {
  (void)Message;
  const bool WasFocused = Focused();
  FRecreating = true;
  FControlState.Include(csRecreating);
  {
    rtl::ScopeExit restore([&] {
      FRecreating = false;
      FControlState.Exclude(csRecreating);
    });
    DestroyHandle();
    UpdateControlState();
  }
  if (WasFocused && FHandle != 0) win::SetFocus(FHandle);
}

void TWinControl::UpdateControlState() {
  TWinControl* Control = this;
  while (Control->FParent != nullptr) {
    Control = Control->FParent;
    if (!Control->FShowing) return;
  }
  // Only a tree hanging from a form, a foreign window or a window already made shows.
  if (dynamic_cast<TCustomForm*>(Control) != nullptr || Control->FParentWindow != 0 || Control->FHandle != 0)
    UpdateShowing();
}

void TWinControl::UpdateShowing() {
  const bool ShowControl = FVisible;
  if (ShowControl) {
    if (FHandle == 0) CreateHandle();
    // A copy: showing a child may run code that changes the list.
    std::vector<TWinControl*> Children = FWinControls;
    for (TWinControl* Child : Children) Child->UpdateShowing();
  }
  if (FHandle != 0 && FShowing != ShowControl) {
    FShowing = ShowControl;
    rtl::ScopeExit undo([&] { FShowing = !ShowControl; });
    Perform(win::CM_SHOWINGCHANGED, 0, 0);
    undo.Release();
  }
}

void TWinControl::CMShowingChanged(TMessage& Message) {
  (void)Message;
  const win::UINT Flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE |
                          (FShowing ? win::SWP_SHOWWINDOW : win::SWP_HIDEWINDOW);
  win::SetWindowPos(FHandle, 0, 0, 0, 0, 0, Flags);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  if (!FVisible && FParent != nullptr) RemoveFocus(false);
  UpdateControlState();
  (void)Message;
}

void TWinControl::ShowControl(TControl* AControl) {
  (void)AControl;
  if (FParent != nullptr) FParent->ShowControl(this);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  if (!FEnabled && FParent != nullptr) RemoveFocus(false);
  if (FHandle != 0) win::EnableWindow(FHandle, FEnabled);
  TControl::CMEnabledChanged(Message);
}

void TWinControl::RemoveFocus(bool Removing) {
  if (TCustomForm* Form = GetParentForm(this); Form != nullptr && Form != this) {
    Form->DefocusControl(this, Removing);
    return;
  }
  // Without a form, the window system takes the focus from a hidden or disabled window.
}

// --- Text.

String TWinControl::GetText() { return FHandle != 0 ? win::GetWindowText(FHandle) : FText; }

void TWinControl::SetTextInternal(const String& Value) {
  FText = Value;
  if (FHandle != 0) win::SetWindowText(FHandle, Value);
}

// --- The window procedure.

void TWinControl::MainWndProc(TMessage& Message) {
  static int Depth = 0;
  try {
    ++Depth;
    // Left before a failure is handled: the message box it may show is a call of its own.
    rtl::ScopeExit leave([] {
      if (--Depth == 0) detail::FreeDeviceContexts();
    });
    FWindowProc(Message);
  } catch (const std::exception&) {
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (FHandle == 0) {
    TControl::DefaultHandler(Message);
    return;
  }
  Message.Result = FDefWndProc != nullptr
                       ? win::CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam)
                       : win::DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_SETFOCUS: {
      TCustomForm* Form = GetParentForm(this);
      if (Form != nullptr && !Form->SetFocusedControl(this)) return;
      break;
    }
    case win::WM_KILLFOCUS:
      if (FControlState.Contains(csFocusing)) return;
      break;
    case win::WM_NCHITTEST: {
      TControl::WndProc(Message);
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
  DefaultHandler(Message);
  if (FHandle != 0) detail::UnregisterHandle(FHandle);
  FHandle = 0;
  FShowing = false;
}

// Notifications and colour requests of a child window go back to the child's control.
void TWinControl::DoReflect(TMessage& Message) {
  HWND Child = 0;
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
      Child = static_cast<HWND>(Message.LParam);
      break;
    default:
      break;
  }
  if (TWinControl* Control = FindControl(Child); Control != nullptr && Control != this) {
    Message.Result = Control->Perform(win::CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::CMChanged(TMessage& Message) {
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
  win::SetWindowPos(
      FHandle, 0, 0, 0, 0, 0,
      win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_FRAMECHANGED);
  if (FVisible) Invalidate();
}

void TWinControl::SetBorderWidth(int Value) {
  Value = std::max(Value, 0);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Perform(win::CM_BORDERCHANGED, 0, 0);
  Realign();
}

// --- Children.

TControl* TWinControl::Controls(int Index) const {
  const int N = static_cast<int>(FControls.size());
  if (Index < 0 || Index >= ControlCount()) throw rtl::EListError(u"List index out of bounds");
  return Index < N ? FControls[static_cast<size_t>(Index)] : FWinControls[static_cast<size_t>(Index - N)];
}

void TWinControl::InsertControl(TControl* AControl) {
  if (AControl == nullptr || AControl->FParent == this) return;
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(Win);
    FTabList.push_back(Win);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
  if (!AControl->ComponentState().Contains(rtl::csReading)) {
    AControl->Perform(win::CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTBIDIMODECHANGED, 0, 0);
    AControl->Perform(win::CM_PARENTCTL3DCHANGED, 0, 0);
    if (auto* Win = dynamic_cast<TWinControl*>(AControl))
      Win->UpdateControlState();
    else if (FHandle != 0)
      AControl->Invalidate();
    AlignControl(AControl);
  }
  Perform(win::CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl == nullptr || AControl->FParent != this) return;
  Perform(win::CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (detail::CaptureControl == AControl) detail::CaptureControl = nullptr;
  if (detail::MouseControl == AControl) detail::SetMouseControl(nullptr);
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    Win->RemoveFocus(true);
    Win->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), Win), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
  } else {
    if (FHandle != 0) AControl->InvalidateControl(AControl->FVisible, false);
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  }
  AControl->FParent = nullptr;
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control != nullptr && Control != this) Control = Control->FParent;
  return Control == this;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  auto Hit = [&](TControl* C) {
    if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) return false;
    if (!gfx::PtInRect(C->BoundsRect(), Pos)) return false;
    const TPoint P{Pos.X - C->FLeft, Pos.Y - C->FTop};
    return C->Perform(win::CM_HITTEST, 0, win::PointToLParam(P)) != 0;
  };
  TControl* Found = nullptr;
  if (AllowWinControls) {
    for (auto It = FWinControls.rbegin(); It != FWinControls.rend() && Found == nullptr; ++It)
      if (Hit(*It)) Found = *It;
  }
  for (auto It = FControls.rbegin(); It != FControls.rend() && Found == nullptr; ++It)
    if (Hit(*It)) Found = *It;
  if (AllLevels) {
    if (auto* Win = dynamic_cast<TWinControl*>(Found)) {
      const TPoint P{Pos.X - Win->FLeft, Pos.Y - Win->FTop};
      if (TControl* Inner = Win->ControlAtPos(P, AllowDisabled, AllowWinControls, true); Inner != nullptr)
        Found = Inner;
    }
  }
  return Found;
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (rtl::SameText(C->Name(), ControlName)) return C;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (int I = 0; I < ControlCount(); ++I) {
    Controls(I)->WindowProc()(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage Message{Msg, 0, 0, 0};
  Broadcast(Message);
}

void TWinControl::SetZOrder(bool TopMost) {
  if (FParent != nullptr) {
    auto& List = FParent->FWinControls;
    auto It = std::find(List.begin(), List.end(), this);
    if (It != List.end()) {
      List.erase(It);
      if (TopMost)
        List.push_back(this);
      else
        List.insert(List.begin(), this);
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
  Realign();
}

// --- Geometry.

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  if (FHandle != 0 && !win::IsIconic(FHandle)) {
    // The window's WM_SIZE brings the new bounds back (UpdateBounds), realigns and
    // fires Resize.
    win::SetWindowPos(FHandle, 0, ALeft, ATop, AWidth, AHeight, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  } else {
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (Resized) {
      Realign();
      if (!ComponentState().Contains(rtl::csLoading)) Resize();
    }
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::UpdateBounds() {
  if (FHandle == 0) return;
  TRect R;
  win::GetWindowRect(FHandle, R);
  if ((win::GetWindowLongPtr(FHandle, win::GWL_STYLE) & win::WS_CHILD) != 0) {
    if (HWND P = win::GetParent(FHandle); P != 0) {
      TPoint Points[2] = {R.TopLeft(), R.BottomRight()};
      win::MapWindowPoints(0, P, Points, 2);
      R = gfx::Rect(Points[0], Points[1]);
    }
  }
  UpdateBoundsRect(R);
}

TRect TWinControl::GetClientRect() {
  if (FHandle != 0) {
    TRect R;
    win::GetClientRect(FHandle, R);
    return R;
  }
  return gfx::Rect(0, 0, std::max(FWidth - 2 * FBorderWidth, 0), std::max(FHeight - 2 * FBorderWidth, 0));
}

TPoint TWinControl::ClientOrigin() {
  if (FParent == nullptr && FHandle == 0 && FParentWindow == 0) return TPoint{FLeft, FTop};
  TPoint P{0, 0};
  win::ClientToScreen(Handle(), P);
  return P;
}

void TWinControl::WMSize(TMessage& Message) {
  const int OldWidth = FWidth;
  const int OldHeight = FHeight;
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if ((OldWidth != FWidth || OldHeight != FHeight) && !ComponentState().Contains(rtl::csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  const int OldWidth = FWidth;
  const int OldHeight = FHeight;
  const bool FrameChanged =
      Message.LParam != 0 && (reinterpret_cast<const win::WINDOWPOS*>(Message.LParam)->flags & win::SWP_FRAMECHANGED);
  // The default handling sends WM_MOVE and WM_SIZE, which read the new bounds back.
  DefaultHandler(Message);
  UpdateBounds();
  // A new frame with the same outer size changes the client area all the same.
  if (FrameChanged && OldWidth == FWidth && OldHeight == FHeight) Realign();
}

void TWinControl::WMWindowPosChanging(TMessage& Message) {
  auto* Pos = reinterpret_cast<win::WINDOWPOS*>(Message.LParam);
  // The constraints hold for every resize, whoever asks for it.
  if (Pos != nullptr && (Pos->flags & win::SWP_NOSIZE) == 0) DoConstrainedResize(Pos->cx, Pos->cy);
  DefaultHandler(Message);
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  // rgrc[0] leads both shapes of the parameter.
  if (auto* R = reinterpret_cast<TRect*>(Message.LParam); R != nullptr && FBorderWidth > 0) {
    gfx::InflateRect(*R, -FBorderWidth, -FBorderWidth);
    if (R->Right < R->Left) R->Right = R->Left;
    if (R->Bottom < R->Top) R->Bottom = R->Top;
  }
}

void TWinControl::WMSetCursor(TMessage& Message) {
  if (static_cast<HWND>(Message.WParam) == FHandle &&
      static_cast<std::int16_t>(win::LOWORD(static_cast<std::uintptr_t>(Message.LParam))) == win::HTCLIENT) {
    // The screen's cursor (the hourglass of a long wait) wins over every control's own.
    TScreen* S = Screen();
    TCursor Cursor = S != nullptr ? S->Cursor() : crDefault;
    if (Cursor == crDefault) {
      TPoint P{};
      win::GetCursorPos(P);
      if (TControl* Control = ControlAtPos(ScreenToClient(P), false); Control != nullptr) Cursor = Control->FCursor;
      if (Cursor == crDefault) Cursor = FCursor;
    }
    if (Cursor != crDefault && S != nullptr) {
      win::SetCursor(S->Cursors(Cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  ScaleWithChildren(M, D, true);
}

void TWinControl::ScaleBy(int M, int D) {
  if (M == D || D == 0) return;
  ScaleWithChildren(M, D, false);
}

void TWinControl::ScaleWithChildren(int M, int D, bool MoveSelf) {
  DisableAlign();
  rtl::ScopeExit restore([&] { EnableAlign(); });
  std::vector<TControl*> Children;
  for (int I = 0; I < ControlCount(); ++I) Children.push_back(Controls(I));
  for (TControl* Child : Children) Child->ChangeScale(M, D);
  if (MoveSelf)
    TControl::ChangeScale(M, D);
  else
    TControl::ScaleBy(M, D);
}

}  // namespace ui
