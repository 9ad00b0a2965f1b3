#pragma once
// TTrayIcon: the program's icon in the desktop's notification area, with a hint and a
// popup menu.
//
// Clicks: a right click opens the popup menu at the pointer at once. A left click is
// held back for the double-click time: when no second click follows, OnClick fires (or,
// with no OnClick handler, the popup menu opens at the pointer where the click was);
// when a second click comes within that time, OnDblClick fires and the held-back click
// is dropped, so a double click never opens the menu. OnMouseDown and OnMouseUp fire at
// once for every press, with the pointer's screen position.
//
// Where the icon shows is the tray host's business (ITrayIconHost): the real back end
// installs one that makes status icons; the default is the headless host, which keeps
// a record of the icons showing. Whichever host there is reports the user's clicks
// through DeliverClick / DeliverDoubleClick (tests call them directly). A host reports a
// double click either as two DeliverClick calls (the icon tells them apart by time) or
// as DeliverClick then DeliverDoubleClick for the second click, never both.
//
// Visible starts false, as a new icon in the classic framework does; a program that
// wants the icon at start sets it.

#include <vector>

#include "platform/gfx/graphic.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"

namespace ui {

class TPopupMenu;
class TTimer;
class TTrayIcon;

class ITrayIconHost {
 public:
  virtual ~ITrayIconHost() = default;
  // The icon is to show, or it shows and its picture or hint changed.
  virtual void ShowIcon(TTrayIcon* Icon) = 0;
  virtual void HideIcon(TTrayIcon* Icon) = 0;
};

// The host for every icon made from now on and every change of those showing; null puts
// the headless host back. Answers the previous host. The caller keeps ownership of its
// host and puts the previous one back before it goes.
ITrayIconHost* SetTrayIconHost(ITrayIconHost* Host);
ITrayIconHost* TrayIconHost();

// The default host: a record of what shows.
class THeadlessTrayIconHost : public ITrayIconHost {
 public:
  void ShowIcon(TTrayIcon* Icon) override;
  void HideIcon(TTrayIcon* Icon) override;
  // The icons showing, in the order they were first shown.
  const std::vector<TTrayIcon*>& Icons() const { return FIcons; }
  bool Showing(const TTrayIcon* Icon) const;
  // How many times a showing icon was shown or updated.
  int Updates() const { return FUpdates; }

 private:
  std::vector<TTrayIcon*> FIcons;
  int FUpdates = 0;
};
THeadlessTrayIconHost* HeadlessTrayIconHost();

class TTrayIcon : public rtl::TComponent {
  RTL_CLASS(TTrayIcon, rtl::TComponent)
 public:
  explicit TTrayIcon(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Owned by the icon; setting copies the picture.
  gfx::TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(gfx::TIcon* Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }

  // --- From the tray host (or a test): a press and release of Button on the icon, the
  // pointer where the window system has it; the second click of a double click.
  void DeliverClick(TMouseButton Button);
  void DeliverDoubleClick();
  // A left click held back, waiting to see whether a second one follows.
  bool ClickPending() const { return FClickPending; }

 protected:
  // The held-back single click: OnClick, or the popup menu when there is no handler.
  virtual void Click();
  virtual void DblClick();
  // Opens the popup menu at a screen point (modal: returns when the menu is gone).
  void DoPopup(TPoint Screen);
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void IconChanged(TObject* Sender);
  void Update();
  void CancelPendingClick();
  void ClickTimerFired(TObject* Sender);

  bool FVisible = false;
  rtl::Owned<gfx::TIcon> FIcon;
  String FHint;
  TPopupMenu* FPopupMenu = nullptr;
  rtl::Owned<TTimer> FClickTimer;
  bool FClickPending = false;
  TPoint FClickPos{};
  // The host the icon was shown on, so hiding reaches the same one.
  ITrayIconHost* FShownOn = nullptr;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
};

}  // namespace ui
