#pragma once
// Menus: a tree of TMenuItem under a TMenu. TPopupMenu shows its items in a popup window
// of our own (menu_window.cpp) and returns once the user chose an item or dismissed the
// menu; the chosen item's click runs right after, from the message loop. TMainMenu keeps
// its items and answers the form's shortcuts; it draws no menu bar.
//
// Ownership: an item belongs to the component that made it (its Owner) and to the item
// list it sits in. Emptying a list or freeing an item frees the sub-items nobody else
// will free: those without owner and those owned by the menu or one of its items. Items
// owned by anyone else (a form, the screen, another menu) are only taken out of the list:
// their owner frees them, and they may be shown again in another menu.

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"
#include "platform/ui/actions.h"
#include "platform/ui/control_types.h"

namespace ui {

class TMenu;
class TMenuItem;
class TMenuActionLink;
class TPopupMenu;

// Frees a link (the link's class is complete only further down).
void FreeMenuActionLink(TMenuActionLink* Link);

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TMenuAutoFlag { maAutomatic, maManual, maParent };
using TMenuItemAutoFlag = TMenuAutoFlag;
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

using TMenuDrawItemEvent = rtl::Event<void(TObject* Sender, gfx::TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    rtl::Event<void(TObject* Sender, gfx::TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = rtl::Event<void(TObject* Sender, gfx::TCanvas* ACanvas, int& Width, int& Height)>;

// The caption that makes an item a separator line.
inline constexpr const char16_t* cLineCaption = u"-";

class TMenuItem : public rtl::TComponent {
  RTL_CLASS(TMenuItem, rtl::TComponent)
 public:
  explicit TMenuItem(rtl::TComponent* AOwner);
  void Destroy() override;

  // --- What the item shows.
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // A separator: the caption "-".
  bool IsLine() const { return FCaption == cLineCaption; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the radio items of its group among its siblings.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Drawn in bold; Enter on a menu without a selection does not choose it.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  // Shown right-aligned as ShortCutToText; the menu's IsShortCut answers it.
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  // A click toggles Checked (a radio item's click checks it).
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value);
  // Drawn in the image column when there is no image list image; made on first use.
  gfx::TBitmap* Bitmap();
  void SetBitmap(gfx::TBitmap* Value);
  bool HasBitmap() const { return FBitmap != nullptr && !FBitmap->Empty(); }
  // mbBreak / mbBarBreak start a new column with this item (bar: a line between).
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value);
  TMenuItemAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value) { FAutoHotkeys = Value; }
  TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value) { FAutoLineReduction = Value; }
  // Images for the sub-items, instead of the menu's.
  gfx::TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(gfx::TCustomImageList* Value);

  // --- Action.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  TMenuActionLink* ActionLink() const { return FActionLink.get(); }
  // The link's update: the action's OnUpdate.
  void InitiateAction();
  // InitiateAction of every sub-item, as when the sub-menu opens.
  void InitiateActions();
  // Called by the link when the action changed; CheckDefaults: only properties still at
  // their defaults take the action's values.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);

  // --- Sub-items.
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EMenuError "Menu index out of range" outside [0, Count).
  TMenuItem* Items(int Index) const;
  TMenuItem* operator[](int Index) const { return Items(Index); }
  // Raises EMenuError when Item is null, already in a menu or this item or one of its
  // parents.
  void Add(TMenuItem* Item);
  void Add(const std::vector<TMenuItem*>& AItems);
  void Insert(int Index, TMenuItem* Item);
  // Takes the item out of the list without freeing it.
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  // Empties the list: frees the items nobody else will free, takes the others out.
  void Clear();
  int IndexOf(const TMenuItem* Item) const;
  // The sub-item whose caption (without "&") matches, case-insensitively; null if none.
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void SetMenuIndex(int Value);
  // The menu holding the tree, null for an item in no menu.
  TMenu* GetParentMenu() const;
  // Unique among the items that exist: what WM_COMMAND carries for this item.
  int Command() const { return FCommand; }

  // Fires OnClick or executes the action, after AutoCheck; a disabled item does nothing.
  virtual void Click();
  // Whether choosing the item closes the menu; an item answering false runs its click
  // with the menu still open.
  virtual bool CloseMenuOnClick() const { return true; }

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  // Custom drawing and measuring: called by the menu window when set.
  const TMenuDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TMenuDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
  const TAdvancedMenuDrawItemEvent& OnAdvancedDrawItem() const { return FOnAdvancedDrawItem; }
  void SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent Value) { FOnAdvancedDrawItem = std::move(Value); }
  const TMenuMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMenuMeasureItemEvent Value) { FOnMeasureItem = std::move(Value); }

  bool HasParent() const override { return FParent != nullptr; }
  rtl::TComponent* GetParentComponent() const override;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Something the menu window shows changed.
  void MenuChanged();

 private:
  // Whether emptying this item's list frees Item.
  bool FreesOnClear(const TMenuItem* Item) const;
  void DetachChild(TMenuItem* Item);
  void TurnSiblingsOff();

  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = scNone;
  int FGroupIndex = 0;
  bool FRadioItem = false;
  bool FAutoCheck = false;
  int FImageIndex = -1;
  String FHint;
  int FHelpContext = 0;
  std::unique_ptr<gfx::TBitmap, void (*)(gfx::TBitmap*)> FBitmap{nullptr, [](gfx::TBitmap* B) { rtl::Free(B); }};
  TMenuBreak FBreak = mbNone;
  TMenuItemAutoFlag FAutoHotkeys = maParent;
  TMenuItemAutoFlag FAutoLineReduction = maParent;
  gfx::TCustomImageList* FSubMenuImages = nullptr;
  std::unique_ptr<TMenuActionLink, void (*)(TMenuActionLink*)> FActionLink{nullptr, &FreeMenuActionLink};
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  int FCommand = 0;
  TNotifyEvent FOnClick;
  TMenuDrawItemEvent FOnDrawItem;
  TAdvancedMenuDrawItemEvent FOnAdvancedDrawItem;
  TMenuMeasureItemEvent FOnMeasureItem;
  friend class TMenu;
};

// The link of a menu item: caption, checked and enabled state, hint, image, shortcut,
// visibility, help context, group, AutoCheck and the click follow the action.
class TMenuActionLink : public TActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FClient(AClient) {}
  TMenuItem* Client() const { return FClient; }

  bool IsAutoCheckLinked() override;
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetAutoCheck(bool Value) override;
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetGroupIndex(int Value) override;
  void SetHelpContext(int Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(int Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

 protected:
  TMenuItem* FClient;
};

class TMenu : public rtl::TComponent {
  RTL_CLASS(TMenu, rtl::TComponent)
 public:
  explicit TMenu(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  // The root item: its sub-items are the menu's items.
  TMenuItem* Items() const { return FItems; }
  gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  // Items draw through their OnDrawItem / OnAdvancedDrawItem whenever those are set;
  // the flag is kept for the code that reads it.
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value) { FOwnerDraw = Value; }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
  TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag Value) { FAutoLineReduction = Value; }

  // The item with that command or shortcut anywhere in the tree (fkHandle finds
  // nothing: our menus have no handles); null if none.
  TMenuItem* FindItem(int Value, TFindItemKind Kind) const;
  // A key down (WM_KEYDOWN / WM_SYSKEYDOWN) that is the shortcut of an item whose
  // chain is enabled clicks it (after its action's update); answers whether it did.
  virtual bool IsShortCut(TMessage& Message);

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TMenuItem* FItems = nullptr;
  gfx::TCustomImageList* FImages = nullptr;
  bool FOwnerDraw = false;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

// The form's menu: its items and shortcuts (registered with the owning form). No menu
// bar is drawn.
class TMainMenu : public TMenu {
  RTL_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(rtl::TComponent* AOwner) : TMenu(AOwner) {}
  void Construct() override;
  void Destroy() override;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  bool ShortCutHandler(TMessage& Message);
  rtl::TComponent* FForm = nullptr;
};

class TPopupMenu : public TMenu {
  RTL_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  // Which side of the menu the popup point is: paLeft its left edge, paRight its right
  // edge, paCenter its middle.
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  // A control's right click (or context-menu key) shows the menu only when set.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The control the menu was last shown for (set by the control before Popup).
  rtl::TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(rtl::TComponent* Value);
  // Where the menu was last shown, in screen coordinates.
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu at a screen point: OnPopup, the items' action updates, then the
  // menu window, modally. Returns when the user chose an item or dismissed the menu;
  // the chosen item's click follows from the message loop. A menu opened while the
  // left button was held on its PopupComponent takes that button's release: the
  // press still queued for the component is dropped and the component hears
  // WM_LBUTTONUP (outside its client area) when the menu is gone.
  virtual void Popup(int X, int Y);

  const TNotifyEvent& OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }

 protected:
  virtual void DoPopup(TObject* Sender);
  virtual void DoClose();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  bool ShortCutHandler(TMessage& Message);

  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  rtl::TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint{};
  rtl::TComponent* FForm = nullptr;
  TNotifyEvent FOnPopup;
  TNotifyEvent FOnClose;
};

class EMenuError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// The caption without its "&" marks ("&&" stays one "&").
String StripHotkey(const String& Text);
// The accelerator of a caption (the character after a single "&"), upper-cased; 0 if
// none.
char16_t GetHotkey(const String& Text);

// The popup menu on screen (for tests and for code that must know whether a menu is
// open): the window of each open level, from the menu itself (level 0) to the deepest
// sub-menu, and where an item of an open level is, in screen coordinates.
int PopupMenuLevelCount();
HWND PopupMenuWindow(int Level);
bool GetPopupMenuItemRect(int Level, const TMenuItem* Item, TRect& ScreenRect);
// The highlighted item of an open level, null when none.
TMenuItem* PopupMenuSelected(int Level);

}  // namespace ui
