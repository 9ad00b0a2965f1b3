// TTrayIcon: its properties, the tray hosts, and telling a single click from a double
// click on the window system's clock.

#include "platform/ui/tray_icon.h"

#include <algorithm>

#include "platform/ui/menus.h"
#include "platform/ui/timer.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"

namespace ui {

namespace {

ITrayIconHost* GTrayIconHost = nullptr;

TShiftState ButtonShift(TMouseButton Button) {
  switch (Button) {
    case mbLeft:
      return TShiftState{ssLeft};
    case mbRight:
      return TShiftState{ssRight};
    case mbMiddle:
      return TShiftState{ssMiddle};
  }
  return {};
}

TPoint PointerPos() {
  TPoint p{};
  if (win::WindowSystemInstalled()) win::GetCursorPos(p);
  return p;
}

}  // namespace

// --- Hosts.

THeadlessTrayIconHost* HeadlessTrayIconHost() {
  // Lives as long as the process: icons may be hidden late, during the final teardown.
  static THeadlessTrayIconHost* const host = new THeadlessTrayIconHost;
  return host;
}

ITrayIconHost* TrayIconHost() { return GTrayIconHost != nullptr ? GTrayIconHost : HeadlessTrayIconHost(); }

ITrayIconHost* SetTrayIconHost(ITrayIconHost* Host) {
  ITrayIconHost* old = TrayIconHost();
  GTrayIconHost = Host;
  return old;
}

void THeadlessTrayIconHost::ShowIcon(TTrayIcon* Icon) {
  if (!Showing(Icon)) FIcons.push_back(Icon);
  ++FUpdates;
}

void THeadlessTrayIconHost::HideIcon(TTrayIcon* Icon) { std::erase(FIcons, Icon); }

bool THeadlessTrayIconHost::Showing(const TTrayIcon* Icon) const {
  return std::find(FIcons.begin(), FIcons.end(), Icon) != FIcons.end();
}

// --- TTrayIcon.

TTrayIcon::TTrayIcon(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TTrayIcon::Construct() {
  rtl::TComponent::Construct();
  FIcon = rtl::MakeOwned<gfx::TIcon>();
  FIcon->SetOnChange(rtl::TNotifyEvent(this, &TTrayIcon::IconChanged));
  FClickTimer = rtl::MakeOwned<TTimer>(nullptr);
  FClickTimer->SetEnabled(false);
  FClickTimer->SetOnTimer(rtl::TNotifyEvent(this, &TTrayIcon::ClickTimerFired));
}

void TTrayIcon::Destroy() {
  FClickTimer.reset();
  FClickPending = false;
  if (FShownOn != nullptr) {
    try {
      FShownOn->HideIcon(this);
    } catch (const std::exception&) {
    }
    FShownOn = nullptr;
  }
  // The menu is not touched: a sibling menu may be gone already (siblings freed by
  // their owner are not announced to each other), and a foreign one is told by the
  // base's free notifications.
  FPopupMenu = nullptr;
  FIcon.reset();
  rtl::TComponent::Destroy();
}

void TTrayIcon::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (FVisible) {
    FShownOn = TrayIconHost();
    FShownOn->ShowIcon(this);
  } else {
    CancelPendingClick();
    if (FShownOn != nullptr) FShownOn->HideIcon(this);
    FShownOn = nullptr;
  }
}

void TTrayIcon::Update() {
  if (FVisible && FShownOn != nullptr) FShownOn->ShowIcon(this);
}

void TTrayIcon::SetIcon(gfx::TIcon* Value) { FIcon->Assign(Value); }

void TTrayIcon::IconChanged(TObject* Sender) {
  (void)Sender;
  Update();
}

void TTrayIcon::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  Update();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  if (FPopupMenu != nullptr) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu != nullptr) FPopupMenu->FreeNotification(this);
}

void TTrayIcon::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// --- Clicks.

void TTrayIcon::CancelPendingClick() {
  FClickPending = false;
  if (FClickTimer) FClickTimer->SetEnabled(false);
}

void TTrayIcon::DeliverClick(TMouseButton Button) {
  const TPoint p = PointerPos();
  const TShiftState shift = ButtonShift(Button);
  if (FOnMouseDown) FOnMouseDown(this, Button, shift, p.X, p.Y);
  if (FOnMouseUp) FOnMouseUp(this, Button, TShiftState{}, p.X, p.Y);

  switch (Button) {
    case mbLeft:
      if (FClickPending) {
        // The second click within the double-click time.
        CancelPendingClick();
        DblClick();
        return;
      }
      FClickPending = true;
      FClickPos = p;
      FClickTimer->SetInterval(std::max(1u, win::GetDoubleClickTime()));
      FClickTimer->SetEnabled(true);
      return;
    case mbRight:
      // A left click still waiting must not open the menu again after this one.
      CancelPendingClick();
      DoPopup(p);
      return;
    case mbMiddle:
      return;
  }
}

void TTrayIcon::DeliverDoubleClick() {
  CancelPendingClick();
  DblClick();
}

void TTrayIcon::ClickTimerFired(TObject* Sender) {
  (void)Sender;
  if (!FClickPending) return;
  CancelPendingClick();
  Click();
}

void TTrayIcon::Click() {
  if (FOnClick)
    FOnClick(this);
  else
    DoPopup(FClickPos);
}

void TTrayIcon::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TTrayIcon::DoPopup(TPoint Screen) {
  if (FPopupMenu == nullptr || !FPopupMenu->AutoPopup()) return;
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(Screen.X, Screen.Y);
}

}  // namespace ui
