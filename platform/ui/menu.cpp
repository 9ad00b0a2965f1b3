// Menus: the menu component with its item tree, the main menu's shortcuts, and the popup
// menu: showing it, the pending click it takes over, and the chosen item's click, which
// comes back through the popup list window as WM_COMMAND once the menu is gone.

#include <vector>

#include "platform/rtl/scope.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/menus.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// --- The popup list window: a hidden window that hears the chosen item's WM_COMMAND.

constexpr const char16_t* kPopupListClass = u"TPopupListWindow";
// What the window carries in GWLP_USERDATA, so a handle left from a window system that
// is gone is not taken for ours.
int GPopupListMarker = 0;
HWND GPopupListWnd = 0;
win::WNDPROC GPopupListProc = nullptr;

bool OwnPopupListWindow(HWND Wnd) {
  return Wnd != 0 && win::IsWindow(Wnd) &&
         win::GetWindowLongPtr(Wnd, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(&GPopupListMarker) &&
         win::GetClassName(Wnd) == kPopupListClass;
}

void PopupListWndProc(TMessage& Message) {
  if (Message.Msg == win::WM_COMMAND) {
    // The item may be gone since the menu closed: then there is nothing to click.
    if (TMenuItem* Item = menu_internal::ItemByCommand(static_cast<int>(Message.WParam))) Item->Click();
    Message.Result = 0;
    return;
  }
  Message.Result = win::DefWindowProc(GPopupListWnd, Message.Msg, Message.WParam, Message.LParam);
}

HWND PopupListWindow() {
  if (!win::WindowSystemInstalled()) return 0;
  if (OwnPopupListWindow(GPopupListWnd)) return GPopupListWnd;
  win::WNDCLASS Class;
  if (!win::GetClassInfo(0, kPopupListClass, Class)) {
    Class = win::WNDCLASS{};
    Class.lpszClassName = kPopupListClass;
    win::RegisterClass(Class);
  }
  const HWND Wnd = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, kPopupListClass, u"", win::WS_POPUP, 0, 0, 0, 0, 0);
  if (Wnd == 0) return 0;
  // The previous window went with its window system: its procedure is free to go.
  if (GPopupListProc != nullptr) win::FreeObjectInstance(GPopupListProc);
  GPopupListProc = win::MakeObjectInstance(&PopupListWndProc);
  win::SetWindowLongPtr(Wnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(&GPopupListMarker));
  win::SetWindowLongPtr(Wnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(GPopupListProc));
  GPopupListWnd = Wnd;
  return Wnd;
}

// The control whose window has the focus, or holds it.
TControl* FocusedControl() {
  for (HWND Wnd = win::GetFocus(); Wnd != 0; Wnd = win::GetParent(Wnd))
    if (TWinControl* Control = FindControl(Wnd)) return Control;
  return nullptr;
}

// Drops the left presses still queued for Control (its window, or for a graphic
// control its parent's window at a point inside it).
void DropPendingPresses(TControl* Control) {
  HWND Wnd = 0;
  auto* Windowed = dynamic_cast<TWinControl*>(Control);
  if (Windowed != nullptr) {
    if (!Windowed->HandleAllocated()) return;
    Wnd = Windowed->Handle();
  } else {
    if (Control->Parent() == nullptr || !Control->Parent()->HandleAllocated()) return;
    Wnd = Control->Parent()->Handle();
  }
  win::MSG Msg;
  while (win::PeekMessage(Msg, Wnd, win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK, win::PM_NOREMOVE)) {
    if (Windowed == nullptr && !gfx::PtInRect(Control->BoundsRect(), win::LParamToPoint(Msg.lParam))) return;
    win::PeekMessage(Msg, Wnd, win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK, win::PM_REMOVE);
  }
}

// Registers a menu's shortcut handler with the form owning it.
rtl::TComponent* RegisterWithForm(rtl::TComponent* Menu, const TShortCutHandler& Handler) {
  auto* Form = dynamic_cast<TCustomForm*>(Menu->Owner());
  if (Form == nullptr) return nullptr;
  Form->AddShortCutHandler(Handler);
  Form->FreeNotification(Menu);
  return Form;
}

void UnregisterFromForm(rtl::TComponent* Menu, rtl::TComponent* FormComponent, const TShortCutHandler& Handler) {
  auto* Form = dynamic_cast<TCustomForm*>(FormComponent);
  if (Form == nullptr) return;
  Form->RemoveShortCutHandler(Handler);
  Form->RemoveFreeNotification(Menu);
}

// Set while a popup menu's Popup runs, so it learns when the menu is freed meanwhile.
struct TPopupGuard {
  TPopupMenu* Menu;
  bool Freed = false;
  TPopupGuard* Previous;
};
TPopupGuard* GPopupGuards = nullptr;

}  // namespace

// --- TMenu.

TMenu::TMenu(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TMenu::Construct() {
  rtl::TComponent::Construct();
  FItems = rtl::Create<TMenuItem>(nullptr);
  FItems->FMenu = this;
}

void TMenu::Destroy() {
  if (FItems != nullptr) {
    TMenuItem* Root = FItems;
    // The root's sub-items are judged against this menu while the root still names it.
    Root->Clear();
    FItems = nullptr;
    Root->FMenu = nullptr;
    rtl::Free(Root);
  }
  FImages = nullptr;
  rtl::TComponent::Destroy();
}

void TMenu::SetImages(gfx::TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value != nullptr) Value->FreeNotification(this);
  if (FItems != nullptr) menu_internal::ItemChanged(FItems);
}

void TMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FImages) FImages = nullptr;
}

namespace {

TMenuItem* FindByShortCut(TMenuItem* Parent, TShortCut Value) {
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* Item = Parent->Items(i);
    if (Item->ShortCut() == Value) return Item;
    if (TMenuItem* Inner = FindByShortCut(Item, Value)) return Inner;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const {
  if (FItems == nullptr) return nullptr;
  switch (Kind) {
    case fkCommand: {
      TMenuItem* Item = menu_internal::ItemByCommand(Value);
      return Item != nullptr && Item != FItems && Item->GetParentMenu() == this ? Item : nullptr;
    }
    case fkShortCut:
      return Value == scNone ? nullptr : FindByShortCut(FItems, static_cast<TShortCut>(Value));
    case fkHandle:
      return nullptr;
  }
  return nullptr;
}

bool TMenu::IsShortCut(TMessage& Message) {
  if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_SYSKEYDOWN) return false;
  const TShortCut Key = ShortCut(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
  TMenuItem* Item = FindItem(Key, fkShortCut);
  if (Item == nullptr) return false;
  // The item and every parent must be enabled once their actions have had their say.
  std::vector<TMenuItem*> Chain;
  for (TMenuItem* P = Item; P != nullptr && P != FItems; P = P->Parent()) Chain.push_back(P);
  for (auto it = Chain.rbegin(); it != Chain.rend(); ++it) {
    (*it)->InitiateAction();
    if (!(*it)->Enabled()) return false;
  }
  Item->Click();
  return true;
}

// --- TMainMenu.

void TMainMenu::Construct() {
  TMenu::Construct();
  FForm = RegisterWithForm(this, TShortCutHandler(this, &TMainMenu::ShortCutHandler));
}

void TMainMenu::Destroy() {
  UnregisterFromForm(this, FForm, TShortCutHandler(this, &TMainMenu::ShortCutHandler));
  FForm = nullptr;
  TMenu::Destroy();
}

bool TMainMenu::ShortCutHandler(TMessage& Message) { return IsShortCut(Message); }

void TMainMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FForm) FForm = nullptr;
}

// --- TPopupMenu.

TPopupMenu::TPopupMenu(rtl::TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Construct() {
  TMenu::Construct();
  FForm = RegisterWithForm(this, TShortCutHandler(this, &TPopupMenu::ShortCutHandler));
}

void TPopupMenu::Destroy() {
  for (TPopupGuard* Guard = GPopupGuards; Guard != nullptr; Guard = Guard->Previous)
    if (Guard->Menu == this) Guard->Freed = true;
  UnregisterFromForm(this, FForm, TShortCutHandler(this, &TPopupMenu::ShortCutHandler));
  FForm = nullptr;
  // Not told to the component: a sibling freed before by our common owner has not told
  // us it went (the base's free notifications undo the link both ways).
  FPopupComponent = nullptr;
  TMenu::Destroy();
}

void TPopupMenu::SetPopupComponent(rtl::TComponent* Value) {
  if (FPopupComponent == Value) return;
  if (FPopupComponent != nullptr) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

bool TPopupMenu::ShortCutHandler(TMessage& Message) {
  // A popup menu's shortcuts work while the control it belongs to (or a child of it)
  // has the focus.
  for (TControl* Control = FocusedControl(); Control != nullptr; Control = Control->Parent())
    if (Control->PopupMenu() == this) return IsShortCut(Message);
  return false;
}

void TPopupMenu::DoPopup(TObject* Sender) {
  if (FOnPopup) FOnPopup(Sender);
}

void TPopupMenu::DoClose() {
  if (FOnClose) FOnClose(this);
}

void TPopupMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FPopupComponent) FPopupComponent = nullptr;
  if (AComponent == FForm) FForm = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  FPopupPoint = TPoint{X, Y};
  auto* Component = dynamic_cast<TControl*>(FPopupComponent);
  const bool LeftHeld = Component != nullptr && win::GetKeyState(win::VK_LBUTTON) < 0;
  TPopupGuard Guard{this, false, GPopupGuards};
  GPopupGuards = &Guard;
  rtl::ScopeExit unlink([&Guard] { GPopupGuards = Guard.Previous; });

  DoPopup(this);
  // The actions have their say before the menu shows their items.
  if (Guard.Freed) return;
  Items()->InitiateActions();
  if (Guard.Freed) return;
  TMenuItem* Chosen = menu_internal::TrackPopupMenu(this, Items(), FPopupPoint, FAlignment);
  if (Guard.Freed) return;
  const int Command = Chosen != nullptr ? Chosen->Command() : 0;
  // The press that opened the menu ended inside it: the component must not take it
  // for a press of its own, and must hear that the button is up.
  if (LeftHeld && FPopupComponent == Component) {
    DropPendingPresses(Component);
    Component->Perform(win::WM_LBUTTONUP, 0, win::PointToLParam(TPoint{-1, -1}));
    if (Guard.Freed) return;
  }
  DoClose();
  if (Command != 0) {
    if (const HWND List = PopupListWindow(); List != 0) win::PostMessage(List, win::WM_COMMAND, Command, 0);
  }
}

void PopupMenuPopup(TPopupMenu* Menu, TPoint Screen, TControl* Component) {
  if (Menu == nullptr || !Menu->AutoPopup()) return;
  Menu->SetPopupComponent(Component);
  Menu->Popup(Screen.X, Screen.Y);
}

}  // namespace ui
