// TCustomForm: construction and destruction, the frame (border, icons, stay-on-top,
// layering), focus and activation, dialog keys, shortcuts and the idle update.

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// Keeps a form's window, frame and focus in step with its fields. Dispatch routes window messages
// to the handlers; the frame setters store a value and, when a window exists, patch it in place,
// while CreateParams works out the frame bits for a new one. For the focus, SetActiveControl and
// SetActive choose FActiveControl, SetWindowFocus asks the window system, and SetFocusedControl
// records the control that got the focus and sends the leave and enter messages. FActiveControl is
// the choice, FFocusedControl the point the message chain has reached. AfterConstruction must
// follow Construct, since it ends the fsCreating state.
constexpr char16_t kCannotFocus[] = u"Cannot focus a disabled or invisible window";

// Every focus change anywhere counts here, so a chain of CM_EXIT / CM_ENTER stops as
// soon as one of its handlers moved the focus on by itself.
int GFocusCount = 0;

// Answers false when a handler of the message led to another SetFocusedControl, which raises
// GFocusCount: with 5 before and 6 after, the caller must stop, because the newer call has already
// changed the fields the chain works on.
bool SendFocusMessage(TWinControl* Control, UINT Msg) {
  const int count = GFocusCount;
  Control->Perform(Msg, 0, 0);
  return GFocusCount == count;
}

// The frame bits a form's border style and icons decide; everything else of the style
// is the control's.
constexpr win::DWORD kFrameStyles =
    win::WS_POPUP | win::WS_CAPTION | win::WS_THICKFRAME | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX;
constexpr win::DWORD kFrameExStyles = win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE | win::WS_EX_TOOLWINDOW |
                                      win::WS_EX_CONTEXTHELP | win::WS_EX_TOPMOST | win::WS_EX_LAYERED;

// Goes through the tree parent before child. An invisible container is skipped together with
// everything inside it, because the recursion lies behind the Visible test.
void InitiateActions(TWinControl* Container) {
  for (int i = 0; i < Container->ControlCount(); ++i) {
    TControl* control = Container->Controls(i);
    if (!control->Visible()) continue;
    control->InitiateAction();
    if (auto* win = detail::ControlAs<TWinControl>(control)) InitiateActions(win);
  }
}

}  // namespace

TCustomForm::TCustomForm(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomForm::Construct() {
  // Until AfterConstruction the form is being built: making it visible is only noted.
  FFormState.Include(fsCreating);
  // The base sets its defaults first. The assignments below replace some of them, so this call has
  // to stay ahead of them.
  TCustomControl::Construct();
  FVisible = false;
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FParentColor = false;
  FColor = gfx::clBtnFace;
  FParentFont = false;
  Font()->SetName(u"MS Sans Serif");
  // Negative as in the window system's font structure: 11 is the height of the characters, not of
  // the whole line cell.
  Font()->SetHeight(-11);
  FWidth = 320;
  FHeight = 240;
  if (Screen() != nullptr) Screen()->AddForm(this);
}

void TCustomForm::AfterConstruction() {
  TCustomControl::AfterConstruction();
  // Runs with fsCreating still set, so an active control chosen in OnCreate is only remembered and
  // no focus is moved yet.
  DoCreate();
  FFormState.Exclude(fsCreating);
  // A form made visible while it was built shows now, after OnCreate.
  if (FVisible) Perform(win::CM_VISIBLECHANGED, 1, 0);
}

// OnDestroy comes first, while the form is still complete. The two control pointers are cleared
// before the base part goes, so that code running during the teardown finds no control through
// them.
void TCustomForm::Destroy() {
  DoDestroy();
  if (Screen() != nullptr) Screen()->RemoveForm(this);
  if (Application() != nullptr) Application()->FormDestroyed(this);
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
  TCustomControl::Destroy();
}

void TCustomForm::DoCreate() {
  if (!FOnCreate) return;
  // An error in OnCreate is shown and the form goes on being made.
  try {
    FOnCreate(this);
  } catch (const std::exception&) {
    // Without an application there is nobody to show the error, so it passes on to the code that
    // makes the form.
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

void TCustomForm::DoDestroy() {
  if (!FOnDestroy) return;
  // Nothing leaves a destructor.
  try {
    FOnDestroy(this);
  } catch (const std::exception&) {
    if (Application() != nullptr) Application()->HandleException(this);
  }
}

// The other end of WatchControl: a watched control that is being freed is taken out of both
// pointers, which would otherwise dangle.
void TCustomForm::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FActiveControl) FActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

void TCustomForm::WatchControl(TWinControl* Control) {
  if (Control != nullptr && Control != this) Control->FreeNotification(this);
}

// --- Messages.

void TCustomForm::Dispatch(TMessage& Message) {
  // A message handled here does not reach the base unless its handler passes it on, as WMSize does
  // for each size message and WMSysCommand for the commands it does not know.
  switch (Message.Msg) {
    case win::CM_VISIBLECHANGED: return VisibleChanged(Message);
    case win::CM_SHOWINGCHANGED: return ShowingChanged(Message);
    case win::CM_DIALOGKEY: return DialogKey(Message);
    case win::CM_ACTIVATE: return Activate();
    case win::CM_DEACTIVATE: return Deactivate();
    case win::CM_RELEASE:
      // Reached only through a loop other than the application's (which frees the form
      // before dispatching): the form is freed at the application's next message.
      if (Application() != nullptr) Application()->DeferRelease(FHandle);
      return;
    case win::WM_CLOSE: return WMClose(Message);
    case win::WM_SYSCOMMAND: return WMSysCommand(Message);
    case win::WM_ACTIVATE: return WMActivate(Message);
    case win::WM_SIZE: return WMSize(Message);
    default:
      TCustomControl::Dispatch(Message);
  }
}

void TCustomForm::WMClose(TMessage& Message) {
  // The message ends here. The window system's default handling of WM_CLOSE would destroy the
  // window without asking Close.
  Message.Result = 0;
  Close();
}

void TCustomForm::WMSysCommand(TMessage& Message) {
  Message.Result = 0;
  // The window system uses the low four bits of the command itself, so they are masked off before
  // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
  switch (Message.WParam & 0xFFF0) {
    case win::SC_CLOSE:
      Close();
      return;
    case win::SC_MINIMIZE:
      // The main form stands for the whole application, so its minimizing goes through the
      // application; another form only minimizes its own window.
      if (Application() != nullptr && Application()->MainForm() == this)
        Application()->Minimize();
      else
        win::ShowWindow(Handle(), win::SW_MINIMIZE);
      return;
    case win::SC_RESTORE:
      // The application is restored only when the main form is an icon. A maximized main form goes
      // back to its normal size through ShowWindow like other forms.
      if (Application() != nullptr && Application()->MainForm() == this && win::IsIconic(Handle()))
        Application()->Restore();
      else
        win::ShowWindow(Handle(), win::SW_RESTORE);
      return;
    case win::SC_MAXIMIZE:
      win::ShowWindow(Handle(), win::SW_MAXIMIZE);
      return;
    default:
      // Calls the base's Dispatch by name; this class's own would lead straight back here without
      // end.
      TCustomControl::Dispatch(Message);
  }
}

void TCustomForm::WMActivate(TMessage& Message) {
  // The form places the focus itself (its active control), not the default handling.
  SetActive(Message.WParamLo() != win::WA_INACTIVE);
  Message.Result = 0;
}

void TCustomForm::WMSize(TMessage& Message) {
  // A hidden form keeps the state it was given for its next showing.
  if (FHandle != 0 && win::IsWindowVisible(FHandle)) {
    switch (Message.WParam) {
      case win::SIZE_MINIMIZED:
        // The field is written directly because the window already has the new state;
        // SetWindowState would ask for it a second time.
        FWindowState = wsMinimized;
        break;
      case win::SIZE_MAXIMIZED:
        FWindowState = wsMaximized;
        break;
      case win::SIZE_RESTORED:
        FWindowState = wsNormal;
        break;
      default:
        break;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomForm::Paint() {
  if (FOnPaint) FOnPaint(this);
}

// --- Frame.

void TCustomForm::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FParent == nullptr && FParentWindow == 0) {
    // A top-level window of its own, owned by no other window: recreating or freeing
    // one form never takes another's window with it.
    Params.WndParent = 0;
    Params.Style &= ~(win::WS_CHILD | win::WS_GROUP | win::WS_TABSTOP);
  }
  Params.WindowClass.style = win::CS_DBLCLKS;
  // Cleared first, so that only the code below decides these bits. UpdateFrame copies through the
  // same two masks: a frame bit set below but absent from its mask would reach new windows and
  // never an existing one.
  Params.Style &= ~kFrameStyles;
  Params.ExStyle &= ~kFrameExStyles;

  // A copy, because the border style narrows the set; FBorderIcons keeps the full choice for a
  // later change of style.
  TBorderIcons icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      Params.Style |= win::WS_POPUP;
      icons = {};
      break;
    case bsSingle:
      Params.Style |= win::WS_CAPTION;
      break;
    case bsSizeable:
      Params.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
      break;
    case bsDialog:
      // A dialog frame carries the system menu only.
      Params.Style |= win::WS_POPUP | win::WS_CAPTION;
      Params.ExStyle |= win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE;
      // The product of two sets is what they share: {biSystemMenu, biMinimize, biMaximize} leaves
      // {biSystemMenu} here, so a dialog gets no minimize or maximize box.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      break;
    case bsToolWindow:
      Params.Style |= win::WS_CAPTION;
      Params.ExStyle |= win::WS_EX_TOOLWINDOW;
      icons = icons * TBorderIcons{biSystemMenu};
      break;
    case bsSizeToolWin:
      Params.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
      Params.ExStyle |= win::WS_EX_TOOLWINDOW;
      icons = icons * TBorderIcons{biSystemMenu};
      break;
  }
  // The other buttons depend on the system menu: without biSystemMenu the remaining icons have no
  // effect.
  if (icons.Contains(biSystemMenu)) {
    Params.Style |= win::WS_SYSMENU;
    if (icons.Contains(biMinimize)) Params.Style |= win::WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) Params.Style |= win::WS_MAXIMIZEBOX;
    // The window system does not show the help button together with a minimize or maximize box, so
    // the boxes win.
    if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
      Params.ExStyle |= win::WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= win::WS_EX_TOPMOST;
  if (FAlphaBlend || FTransparentColor) Params.ExStyle |= win::WS_EX_LAYERED;
}

void TCustomForm::CreateWnd() {
  if (Application() != nullptr) Application()->Handle();
  // Tells GetClientRect that the window is on its way. A size asked for during the creation would
  // otherwise call HandleNeeded and start making the window again.
  FMakingWindow = true;
  {
    rtl::ScopeExit restore([&] { FMakingWindow = false; });
    TCustomControl::CreateWnd();
  }
  // Opacity and colour key are not part of the creation parameters; they can be set only on a
  // window that exists.
  UpdateLayered();
}

// May make the window as a side effect, but only for a top-level form that is not being destroyed,
// whose window is not already being made, and with a window system installed.
TRect TCustomForm::GetClientRect() {
  // A client size asked for (or set) before the form shows must already count the
  // frame, as it will be on screen.
  if (!HandleAllocated() && !FMakingWindow && FParent == nullptr && FParentWindow == 0 &&
      !ComponentState().Contains(rtl::csDestroying) && win::WindowSystemInstalled())
    HandleNeeded();
  return TCustomControl::GetClientRect();
}

void TCustomForm::UpdateFrame() {
  if (!HandleAllocated()) return;
  // The frame changes in place: the window keeps its children, its position and size.
  TCreateParams params;
  // Used here only to work out the bits; no window is made from these parameters.
  CreateParams(params);
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_STYLE));
  const auto exStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_EXSTYLE));
  // Bits outside the mask keep the live window's value, so a state such as visible or maximized
  // survives the change of frame.
  win::SetWindowLongPtr(FHandle, win::GWL_STYLE, (style & ~kFrameStyles) | (params.Style & kFrameStyles));
  win::SetWindowLongPtr(FHandle, win::GWL_EXSTYLE, (exStyle & ~kFrameExStyles) | (params.ExStyle & kFrameExStyles));
  // The window system keeps using the old frame until SWP_FRAMECHANGED makes it work out the new
  // one. The zeros for position and size are ignored because of the other flags.
  win::SetWindowPos(
      FHandle, 0, 0, 0, 0, 0,
      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED);
  UpdateLayered();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  UpdateFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  UpdateFrame();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  // Needed below, since only a form that was fsStayOnTop has to leave the topmost band; a change
  // between two other styles leaves the z-order alone.
  const TFormStyle old = FFormStyle;
  FFormStyle = Value;
  // Without a window the stored value is enough: CreateParams turns it into WS_EX_TOPMOST later.
  if (!HandleAllocated()) return;
  // The topmost band is joined and left through the z-order.
  if (Value == fsStayOnTop)
    win::SetWindowPos(FHandle, win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  else if (old == fsStayOnTop)
    win::SetWindowPos(FHandle, win::HWND_NOTOPMOST, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  // For a hidden form only the field changes, so setting the state never makes it appear.
  if (!Showing() || !HandleAllocated()) return;
  switch (Value) {
    case wsMinimized:
      win::ShowWindow(FHandle, win::SW_MINIMIZE);
      break;
    case wsMaximized:
      win::ShowWindow(FHandle, win::SW_SHOWMAXIMIZED);
      break;
    case wsNormal:
      win::ShowWindow(FHandle, win::SW_SHOWNORMAL);
      break;
  }
}

TMonitor* TCustomForm::Monitor() {
  if (Screen() == nullptr) return nullptr;
  // With mdNearest a form lying outside the area of every monitor still gets the closest one.
  return Screen()->MonitorFromWindow(Handle(), mdNearest);
}

// --- Layered windows.

void TCustomForm::UpdateLayered() {
  if (!HandleAllocated()) return;
  const auto exStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_EXSTYLE));
  if (FAlphaBlend || FTransparentColor) {
    // The style bit has to be there first: SetLayeredWindowAttributes fails on a window that is
    // not layered.
    if ((exStyle & win::WS_EX_LAYERED) == 0)
      win::SetWindowLongPtr(FHandle, win::GWL_EXSTYLE, exStyle | win::WS_EX_LAYERED);
    // Colour and opacity are both passed below, and the flags say which of them count: with only
    // FAlphaBlend set, the colour is ignored.
    win::DWORD flags = 0;
    if (FAlphaBlend) flags |= win::LWA_ALPHA;
    if (FTransparentColor) flags |= win::LWA_COLORKEY;
    win::SetLayeredWindowAttributes(FHandle, static_cast<win::COLORREF>(gfx::ColorToRGB(FTransparentColorValue)),
                                    FAlphaBlendValue, flags);
  } else if ((exStyle & win::WS_EX_LAYERED) != 0) {
    win::SetWindowLongPtr(FHandle, win::GWL_EXSTYLE, exStyle & ~win::WS_EX_LAYERED);
    // What a layered window showed does not carry over when the style goes, so the frame, the
    // client area and the children are all painted afresh.
    win::RedrawWindow(FHandle, nullptr, nullptr,
                      win::RDW_ERASE | win::RDW_INVALIDATE | win::RDW_FRAME | win::RDW_ALLCHILDREN);
  }
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  UpdateLayered();
}

// With AlphaBlend off the value is only kept; UpdateLayered brings it into effect once blending is
// turned on.
void TCustomForm::SetAlphaBlendValue(rtl::Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  UpdateLayered();
}

void TCustomForm::SetTransparentColor(bool Value) {
  if (FTransparentColor == Value) return;
  FTransparentColor = Value;
  UpdateLayered();
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (FTransparentColorValue == Value) return;
  FTransparentColorValue = Value;
  UpdateLayered();
}

// --- Focus and activation.

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (Control != nullptr) {
    const bool ours = Control != this && (GetParentForm(Control, false) == this || GetParentForm(Control) == this);
    // While the form is built or hidden the choice is only remembered for its showing.
    if (!ours || (!FFormState.Contains(fsCreating) && Showing() && !Control->CanFocus()))
      throw rtl::EInvalidOperation(kCannotFocus);
  }
  // Reached only after the checks, so a refused control leaves the earlier choice in place. Null
  // passes them and clears the choice.
  FActiveControl = Control;
  WatchControl(Control);
  // In a form that is not active the focus stays where it is; SetActive moves it when the form is
  // activated.
  if (!FFormState.Contains(fsCreating) && FActive) SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  TWinControl* target = FActiveControl != nullptr ? FActiveControl : this;
  // A chosen control that is hidden or disabled by now cannot take the focus, so the form's own
  // window takes it and keys still reach the form.
  if (target != this && !target->CanFocus()) target = this;
  win::SetFocus(target->Handle());
}

void TCustomForm::SetActive(bool Value) {
  FActive = Value;
  // Losing the activation changes only the flag, and FActiveControl is kept for the next time.
  if (!Value) return;
  if (FActiveControl == nullptr) {
    // The search may find nothing. WatchControl accepts null, and SetWindowFocus then falls back
    // to the form itself.
    FActiveControl = FindNextControl(nullptr, true, true, false);
    WatchControl(FActiveControl);
  }
  SetWindowFocus();
}

void TCustomForm::SetFocus() {
  if (FActive) return;
  if (!(Visible() && Enabled())) throw rtl::EInvalidOperation(kCannotFocus);
  SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Read beforehand, because SetActiveControl already moves the focus in an active form and its
  // handlers may change FActive. SetFocus is needed only if the form was inactive at the start.
  const bool wasActive = FActive;
  SetActiveControl(Control);
  if (!wasActive) SetFocus();
}

// Moves the form's record of the focus to Control and tells the controls on the way. Answers true
// when the whole chain has run, and false for null, for a form being destroyed, for a control
// already in the middle of this, or when a handler moved the focus elsewhere.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (Control == nullptr || ComponentState().Contains(rtl::csDestroying)) return false;
  // Raised before a message goes out, so that an outer call waiting in SendFocusMessage notices
  // this one.
  ++GFocusCount;
  // The form is never stored as its own active control: null stands for it, and SetWindowFocus
  // turns null back into the form.
  FActiveControl = Control != this ? Control : nullptr;
  WatchControl(FActiveControl);
  if (Screen() != nullptr) Screen()->SetFocusedForm(this, Control);
  if (Control->ControlState().Contains(csFocusing)) return false;

  Control->SetControlState(Control->ControlState() + TControlState{csFocusing});
  // Takes the mark off again on each of the early returns below as well; a control left with
  // csFocusing would be refused from then on.
  rtl::ScopeExit restore([Control] { Control->SetControlState(Control->ControlState() - TControlState{csFocusing}); });
  if (Screen() != nullptr && Screen()->FocusedForm() != this) {
    if (TCustomForm* previous = Screen()->FocusedForm()) {
      // Cleared before CM_DEACTIVATE goes out, so a handler that moves the focus finds no focused
      // form and does not deactivate the previous one twice.
      Screen()->SetFocusedFormOnly(nullptr);
      if (!SendFocusMessage(previous, win::CM_DEACTIVATE)) return false;
    }
    Screen()->SetFocusedFormOnly(this);
    if (!SendFocusMessage(this, win::CM_ACTIVATE)) return false;
  }
  // The first chain starts at the form, which therefore gets no CM_ENTER for itself.
  if (FFocusedControl == nullptr) FFocusedControl = this;
  // Going from an edit in one panel to a button in another panel of the form sends CM_EXIT to the
  // edit and its panel, then CM_ENTER to the other panel and the button. The form holds both and
  // hears neither message.
  if (FFocusedControl != Control) {
    // Leave every control that does not hold the new one, innermost first, then enter
    // each one down to it, outermost first.
    while (FFocusedControl != nullptr && !FFocusedControl->ContainsControl(Control)) {
      TWinControl* leaving = FFocusedControl;
      // Moved up before CM_EXIT is sent: a handler that changes the focus starts from the parent,
      // and the control being left is not told twice.
      FFocusedControl = leaving->Parent();
      WatchControl(FFocusedControl);
      if (!SendFocusMessage(leaving, win::CM_EXIT)) return false;
    }
    while (FFocusedControl != Control) {
      // Climbs from the target to the control directly below the point reached, so each round goes
      // one level deeper.
      TWinControl* entering = Control;
      while (entering->Parent() != FFocusedControl && entering->Parent() != nullptr) entering = entering->Parent();
      FFocusedControl = entering;
      WatchControl(FFocusedControl);
      if (!SendFocusMessage(entering, win::CM_ENTER)) return false;
      if (entering->Parent() == nullptr) break;
    }
    // Sent only when no handler broke the chain, so it names the control the focus has settled on.
    Perform(win::CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  }
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Control == nullptr) return;
  // For a control being removed, or one that holds the focused control, the chain's position moves
  // to the parent without a CM_EXIT.
  if (Removing && FFocusedControl != nullptr && Control->ContainsControl(FFocusedControl))
    FFocusedControl = Control->Parent();
  if (FActiveControl != nullptr && Control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    // FActiveControl is null at this point, so the focus goes to the form's own window.
    if (FActive && !ComponentState().Contains(rtl::csDestroying) && HandleAllocated()) SetWindowFocus();
  }
}

void TCustomForm::Activate() {
  // Set ahead of the event, so an OnActivate handler already sees the form as activated.
  FFormState.Include(fsActivated);
  if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Deactivate() {
  if (FOnDeactivate) FOnDeactivate(this);
}

// --- Keys.

void TCustomForm::DialogKey(TMessage& Message) {
  // GetKeyState is negative while a key is held, so >= 0 means up. With Alt down, Tab and the
  // arrows are not used for moving and go to the broadcast below.
  if (win::GetKeyState(win::VK_MENU) >= 0) {
    switch (Message.WParam) {
      case win::VK_TAB:
        if (win::GetKeyState(win::VK_CONTROL) >= 0) {
          // Shift up means forward and Shift held means backward. Ctrl+Tab does not get here; it
          // is broadcast to the controls.
          SelectNext(FActiveControl, win::GetKeyState(win::VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case win::VK_LEFT:
      case win::VK_RIGHT:
      case win::VK_UP:
      case win::VK_DOWN:
        if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
          // Asked of the active control's parent, where Tab asks the form, so the arrows start
          // from the control's own group. Right and Down go forward, Left and Up backward.
          FActiveControl->Parent()->SelectNext(
              FActiveControl, Message.WParam == win::VK_RIGHT || Message.WParam == win::VK_DOWN, false);
          Message.Result = 1;
        }
        // Arrows without Alt stop here even when no control is active, and are not broadcast.
        return;
      default:
        break;
    }
  }
  // Enter and Esc find the default and cancel buttons: each control hears the key and
  // the first that takes it answers non-zero.
  Broadcast(Message);
}

bool TCustomForm::IsShortCut(TMessage& Message) {
  bool handled = false;
  // The form's own event has the first say, and the registered handlers are asked only if it
  // leaves handled false.
  if (FOnShortCut) FOnShortCut(Message, handled);
  if (handled) return true;
  // A copy: a handler may register or remove handlers while it runs.
  const std::vector<TShortCutHandler> handlers = FShortCutHandlers;
  for (const TShortCutHandler& handler : handlers)
    if (handler(Message)) return true;
  return false;
}

// A handler is kept once however often it is added, so a single RemoveShortCutHandler takes it
// out; handlers are asked in the order they were added.
void TCustomForm::AddShortCutHandler(const TShortCutHandler& Handler) {
  if (std::find(FShortCutHandlers.begin(), FShortCutHandlers.end(), Handler) == FShortCutHandlers.end())
    FShortCutHandlers.push_back(Handler);
}

void TCustomForm::RemoveShortCutHandler(const TShortCutHandler& Handler) { std::erase(FShortCutHandlers, Handler); }

void TCustomForm::UpdateActions() {
  // A hidden form skips the work, as nobody sees the state of its actions.
  if (ComponentState().Contains(rtl::csDestroying) || !Showing()) return;
  // The form needs a call of its own, because InitiateActions covers only the controls inside the
  // container it is given.
  InitiateAction();
  InitiateActions(this);
}

}  // namespace ui
