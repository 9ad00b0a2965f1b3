// The application's hint logic: which control the mouse rests on, the pause before its
// hint shows, the hint window, and what hides it. The message loop hands every message
// it takes to HintMessage and its idle time to HintIdle.

#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/screen.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// How far below the pointer's hot spot the hint goes: the height of the arrow's shape.
constexpr int kCursorHeightMargin = 20;

constexpr win::UINT_PTR kShowTimer = 1;
constexpr win::UINT_PTR kHideTimer = 2;

const rtl::TClass* GHintWindowClass = nullptr;

// The control that shows hints for Control: the first one up the parent chain with
// ShowHint on.
TControl* GetHintControl(TControl* Control) {
  TControl* result = Control;
  while (result != nullptr && !result->ShowHint()) result = result->Parent();
  if (result != nullptr && result->ComponentState().Contains(rtl::csDesigning)) return nullptr;
  return result;
}

// A control's hint text: its own, else the nearest parent's.
String GetHint(TControl* Control) {
  for (TControl* c = Control; c != nullptr; c = c->Parent())
    if (!c->Hint().empty()) return c->Hint();
  return {};
}

TPoint CursorPos() {
  TPoint p{};
  win::GetCursorPos(p);
  return p;
}

// The state of the hint logic. A component so it hears when the control it follows
// goes away; it owns the hint window.
class THintState : public rtl::TComponent {
  RTL_CLASS(THintState, rtl::TComponent)
 public:
  explicit THintState(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  void Destroy() override;

  void MouseMoved(TPoint Screen);
  void CheckUnderCursor();
  void Message(const win::MSG& Msg);
  void Cancel();
  THintWindow* ShowingWindow() const;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void SetHintControl(TControl* Control);
  bool OwnsTimerWindow() const;
  void CheckWindowSystem();
  bool EnsureTimerWindow();
  void StartTimer(win::UINT_PTR Id, int Ms);
  void StopTimers();
  void TimerWndProc(TMessage& Message);
  void Activate(TPoint Cursor);
  void Hide();
  THintWindow* WindowOfClass(const rtl::TClass* Class);

  TControl* FHintControl = nullptr;
  THintWindow* FWindow = nullptr;
  HWND FTimerWnd = 0;
  bool FActive = false;
  // The hint's area of FHintControl (client coordinates).
  TRect FCursorRect{};
  bool FHasCursorRect = false;
};

THintState* GHintState = nullptr;

THintState* State() {
  if (GHintState == nullptr) GHintState = rtl::Create<THintState>(nullptr);
  return GHintState;
}

void THintState::Destroy() {
  try {
    StopTimers();
    if (OwnsTimerWindow()) win::DeallocateHWnd(FTimerWnd);
  } catch (const std::exception&) {
  }
  FTimerWnd = 0;
  SetHintControl(nullptr);
  rtl::TComponent::Destroy();
}

void THintState::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FWindow) FWindow = nullptr;
  if (AComponent == FHintControl) {
    FHintControl = nullptr;
    Cancel();
  }
}

void THintState::SetHintControl(TControl* Control) {
  if (FHintControl == Control) return;
  if (FHintControl != nullptr) FHintControl->RemoveFreeNotification(this);
  FHintControl = Control;
  if (FHintControl != nullptr) FHintControl->FreeNotification(this);
}

bool THintState::OwnsTimerWindow() const {
  // A handle kept from an earlier window system may name somebody else's window now.
  return FTimerWnd != 0 && win::WindowSystemInstalled() && win::IsWindow(FTimerWnd) &&
         win::GetWindowLongPtr(FTimerWnd, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(this);
}

void THintState::CheckWindowSystem() {
  if (FTimerWnd == 0 || OwnsTimerWindow()) return;
  // A window system installed since: the hint that showed belonged to the old one.
  FTimerWnd = 0;
  FActive = false;
  FHasCursorRect = false;
}

bool THintState::EnsureTimerWindow() {
  if (!win::WindowSystemInstalled()) return false;
  CheckWindowSystem();
  if (FTimerWnd != 0) return true;
  FTimerWnd = win::AllocateHWnd([this](TMessage& Message) { TimerWndProc(Message); });
  win::SetWindowLongPtr(FTimerWnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  return true;
}

void THintState::StartTimer(win::UINT_PTR Id, int Ms) {
  StopTimers();
  if (!EnsureTimerWindow()) return;
  win::SetTimer(FTimerWnd, Id, static_cast<UINT>(Ms > 0 ? Ms : 1));
}

void THintState::StopTimers() {
  if (!OwnsTimerWindow()) return;
  win::KillTimer(FTimerWnd, kShowTimer);
  win::KillTimer(FTimerWnd, kHideTimer);
}

void THintState::TimerWndProc(TMessage& Message) {
  if (Message.Msg != win::WM_TIMER) {
    Message.Result = win::DefWindowProc(FTimerWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  const win::UINT_PTR id = Message.WParam;
  StopTimers();
  if (id == kShowTimer)
    Activate(CursorPos());
  else
    Cancel();
}

THintWindow* THintState::ShowingWindow() const {
  if (FWindow == nullptr || !FWindow->HandleAllocated() || !win::WindowSystemInstalled()) return nullptr;
  return win::IsWindowVisible(FWindow->Handle()) ? FWindow : nullptr;
}

void THintState::MouseMoved(TPoint Screen) {
  TApplication* app = Application();
  TControl* control = GetHintControl(FindDragTarget(Screen, true));
  if (app == nullptr || !app->ShowHint() || control == nullptr) {
    Cancel();
    return;
  }
  const TPoint client = control->ScreenToClient(Screen);
  if (control == FHintControl && (!FHasCursorRect || gfx::PtInRect(FCursorRect, client))) return;

  int pause = FActive ? app->HintShortPause() : app->HintPause();
  control->Perform(win::CM_HINTSHOWPAUSE, FActive ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
  SetHintControl(control);
  FHasCursorRect = false;
  if (pause <= 0)
    Activate(Screen);
  else
    StartTimer(kShowTimer, pause);
}

void THintState::CheckUnderCursor() {
  if (FHintControl == nullptr || !win::WindowSystemInstalled()) return;
  const TPoint p = CursorPos();
  if (GetHintControl(FindDragTarget(p, true)) != FHintControl) Cancel();
}

void THintState::Message(const win::MSG& Msg) {
  // Before anything is decided, so a window system installed since starts the hint
  // logic afresh.
  CheckWindowSystem();
  switch (Msg.message) {
    case win::WM_MOUSEMOVE:
    case win::WM_NCMOUSEMOVE:
      MouseMoved(Msg.pt);
      return;
    case win::WM_MOUSELEAVE:
    case win::WM_NCMOUSELEAVE:
      CheckUnderCursor();
      return;
    default:
      break;
  }
  if (FHintControl == nullptr) return;
  // A key or a click ends the hint, and the one that was about to show.
  const bool ends = FWindow != nullptr ? FWindow->IsHintMsg(Msg) : THintWindow::EndsHint(Msg);
  if (ends) Cancel();
}

THintWindow* THintState::WindowOfClass(const rtl::TClass* Class) {
  if (FWindow != nullptr && FWindow->ClassType() == Class) return FWindow;
  if (FWindow != nullptr) {
    THintWindow* old = FWindow;
    FWindow = nullptr;
    rtl::Free(old);
  }
  rtl::TComponent* made = Class->CreateComponent(this);
  FWindow = dynamic_cast<THintWindow*>(made);
  if (FWindow == nullptr) {
    rtl::Free(made);
    throw rtl::EInvalidCast(u"Invalid class typecast");
  }
  return FWindow;
}

void THintState::Activate(TPoint Cursor) {
  TApplication* app = Application();
  if (FHintControl == nullptr || app == nullptr || !app->ShowHint()) return;
  // The mouse may have left while the pause ran (to a window that is not ours).
  if (GetHintControl(FindDragTarget(Cursor, true)) != FHintControl) {
    Cancel();
    return;
  }

  THintInfo info;
  info.HintControl = FHintControl;
  info.HintWindowClass = HintWindowClass();
  info.HintPos = TPoint{Cursor.X, Cursor.Y + kCursorHeightMargin};
  info.HintMaxWidth = Screen() != nullptr ? Screen()->Width() : 0;
  info.HintColor = app->HintColor();
  info.CursorRect = FHintControl->ClientRect();
  info.CursorPos = FHintControl->ScreenToClient(Cursor);
  info.ReshowTimeout = 0;
  info.HideTimeout = app->HintHidePause();
  info.HintStr = GetShortHint(GetHint(FHintControl));
  info.HintData = nullptr;

  TControl* control = FHintControl;
  const bool canShow = control->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  // The control may have gone while it answered.
  if (FHintControl != control) return;

  FActive = canShow && !info.HintStr.empty();
  FCursorRect = info.CursorRect;
  FHasCursorRect = true;
  if (FActive) {
    const rtl::TClass* cls = info.HintWindowClass;
    if (cls == nullptr || !cls->InheritsFrom(THintWindow::StaticClass())) cls = HintWindowClass();
    THintWindow* window = WindowOfClass(cls);
    TRect r = window->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    gfx::OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    window->SetColor(info.HintColor);
    window->ActivateHintData(r, info.HintStr, info.HintData);
  } else {
    Hide();
  }
  if (info.ReshowTimeout > 0) {
    // Asked again after the timeout, wherever the mouse is in the control.
    FHasCursorRect = false;
    StartTimer(kShowTimer, info.ReshowTimeout);
  } else if (FActive && info.HideTimeout > 0) {
    StartTimer(kHideTimer, info.HideTimeout);
  }
}

void THintState::Hide() {
  if (ShowingWindow() != nullptr) win::ShowWindow(FWindow->Handle(), win::SW_HIDE);
}

void THintState::Cancel() {
  StopTimers();
  Hide();
  FActive = false;
  FHasCursorRect = false;
  SetHintControl(nullptr);
}

}  // namespace

const rtl::TClass* HintWindowClass() {
  return GHintWindowClass != nullptr ? GHintWindowClass : THintWindow::StaticClass();
}

void SetHintWindowClass(const rtl::TClass* Class) {
  if (Class != nullptr && !Class->InheritsFrom(THintWindow::StaticClass()))
    throw rtl::EInvalidCast(u"Invalid class typecast");
  GHintWindowClass = Class;
}

void HintMessage(const win::MSG& Msg) { State()->Message(Msg); }

void HintIdle() {
  if (GHintState != nullptr) GHintState->CheckUnderCursor();
}

void CancelHint() {
  if (GHintState != nullptr) GHintState->Cancel();
}

THintWindow* ActiveHintWindow() { return GHintState != nullptr ? GHintState->ShowingWindow() : nullptr; }

void ReleaseHints() {
  THintState* state = GHintState;
  GHintState = nullptr;
  rtl::Free(state);
}

}  // namespace ui
