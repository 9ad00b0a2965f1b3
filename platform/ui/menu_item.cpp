// Menu items: their properties, the list of sub-items with its ownership rule, the
// action link and the click.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/rtl/strings.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/menus.h"

namespace ui {

namespace {

// Commands are handed out once; the table knows the items that exist. Made on first
// use and never torn down: items may outlive the framework's unit.
std::unordered_map<int, TMenuItem*>& CommandTable() {
  static auto* Table = new std::unordered_map<int, TMenuItem*>();
  return *Table;
}

// Counts up from 1 and goes back to 1 after 0x7FFFFFFE, so a command is positive and 0 is never
// handed out; TPopupMenu::Popup relies on that, as it takes 0 for "nothing chosen". After a wrap
// the loop passes over numbers still in the table: with items 1 and 2 alive, the next command is
// 3.
int NextCommand() {
  static int Last = 0;
  do {
    Last = Last >= 0x7FFFFFFE ? 1 : Last + 1;
  } while (CommandTable().count(Last) != 0);
  return Last;
}

}  // namespace

namespace menu_internal {

TMenuItem* ItemByCommand(int Command) {
  auto it = CommandTable().find(Command);
  return it == CommandTable().end() ? nullptr : it->second;
}

}  // namespace menu_internal

// "&File" gives "File" and "Save && Exit" gives "Save & Exit"; a lone mark at the very end is
// dropped.
String StripHotkey(const String& Text) {
  String Result;
  Result.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&') {
      // The mark goes, the character it marks stays ("&&" leaves one "&").
      if (i + 1 == Text.size()) break;
      // Stepping onto the marked character here copies it untested, which is how the second "&" of
      // a pair survives.
      ++i;
    }
    Result += Text[i];
  }
  return Result;
}

// Answers the first singly marked character in upper case, or 0 without one: in "A&&B&c" the pair
// is skipped and the result is "C". The bound i + 1 keeps the look-ahead inside the text and lets
// a trailing "&" count for nothing.
char16_t GetHotkey(const String& Text) {
  for (std::size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != u'&') continue;
    if (Text[i + 1] == u'&') {
      ++i;
      continue;
    }
    const String Upper = rtl::AnsiUpperCase(String(1, Text[i + 1]));
    return Upper.empty() ? Text[i + 1] : Upper[0];
  }
  return 0;
}

TMenuItem::TMenuItem(rtl::TComponent* AOwner) : rtl::TComponent(AOwner), FCommand(NextCommand()) {
  CommandTable()[FCommand] = this;
}

// The order matters: the menu is looked up before DetachChild cuts the way up to the root, because
// afterwards GetParentMenu could no longer find it.
void TMenuItem::Destroy() {
  menu_internal::ItemDestroying(this);
  TMenu* Menu = GetParentMenu();
  if (FParent != nullptr) FParent->DetachChild(this);
  // The sub-items: as Clear does, judged against the menu the tree was in.
  while (!FItems.empty()) {
    TMenuItem* Item = FItems.back();
    // Unlisted and without a parent before it is freed, the child does not call back into this
    // item's list from its own Destroy.
    FItems.pop_back();
    Item->FParent = nullptr;
    const rtl::TComponent* ItemOwner = Item->Owner();
    // An item with another owner, such as a form, is not freed; it lives on without a parent.
    if (ItemOwner == nullptr || (Menu != nullptr && ItemOwner == Menu) || dynamic_cast<const TMenuItem*>(ItemOwner))
      rtl::Free(Item);
  }
  FActionLink.reset();
  // Components that may already be gone are only forgotten: the base's free
  // notifications undo the links both ways.
  FSubMenuImages = nullptr;
  // From here on a WM_COMMAND still queued for this item finds nothing in ItemByCommand.
  CommandTable().erase(FCommand);
  rtl::TComponent::Destroy();
}

// --- Properties.

void TMenuItem::MenuChanged() { menu_internal::ItemChanged(this); }

void TMenuItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  MenuChanged();
}

// FChecked is set before the siblings are cleared; their SetChecked(false) never reaches
// TurnSiblingsOff, so the calls do not recurse.
void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  if (Value && FRadioItem) TurnSiblingsOff();
  MenuChanged();
}

void TMenuItem::TurnSiblingsOff() {
  if (FParent == nullptr) return;
  // Works on a copy, since each SetChecked reports a change outside this class while the loop
  // runs.
  const std::vector<TMenuItem*> Siblings = FParent->FItems;
  for (TMenuItem* Item : Siblings)
    if (Item != this && Item->FRadioItem && Item->FGroupIndex == FGroupIndex) Item->SetChecked(false);
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  MenuChanged();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  MenuChanged();
}

void TMenuItem::SetDefault(bool Value) {
  if (FDefault == Value) return;
  // One default item per list.
  if (Value && FParent != nullptr)
    for (TMenuItem* Item : FParent->FItems)
      if (Item != this && Item->FDefault) Item->SetDefault(false);
  FDefault = Value;
  MenuChanged();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  MenuChanged();
}

void TMenuItem::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (FRadioItem == Value) return;
  FRadioItem = Value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged();
}

void TMenuItem::SetAutoCheck(bool Value) { FAutoCheck = Value; }

void TMenuItem::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  MenuChanged();
}

void TMenuItem::SetHint(const String& Value) { FHint = Value; }

void TMenuItem::SetHelpContext(int Value) { FHelpContext = Value; }

// Created on first request, so the result is not null. SetBitmap assigns into this object and does
// not keep the pointer it is given.
gfx::TBitmap* TMenuItem::Bitmap() {
  if (FBitmap == nullptr) FBitmap.reset(rtl::Create<gfx::TBitmap>());
  return FBitmap.get();
}

void TMenuItem::SetBitmap(gfx::TBitmap* Value) {
  Bitmap()->Assign(Value);
  MenuChanged();
}

void TMenuItem::SetBreak(TMenuBreak Value) {
  if (FBreak == Value) return;
  FBreak = Value;
  MenuChanged();
}

void TMenuItem::SetSubMenuImages(gfx::TCustomImageList* Value) {
  if (FSubMenuImages == Value) return;
  if (FSubMenuImages != nullptr) FSubMenuImages->RemoveFreeNotification(this);
  FSubMenuImages = Value;
  if (Value != nullptr) Value->FreeNotification(this);
  MenuChanged();
}

void TMenuItem::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FSubMenuImages) FSubMenuImages = nullptr;
}

// --- Action.

TBasicAction* TMenuItem::Action() const { return FActionLink != nullptr ? FActionLink->Action() : nullptr; }

// A null action drops the link but leaves the properties copied from the action as they are. While
// the component is loading, ActionChange gets CheckDefaults true, so values already loaded are
// kept.
void TMenuItem::SetAction(TBasicAction* Value) {
  if (Value == nullptr) {
    FActionLink.reset();
    return;
  }
  if (FActionLink == nullptr) FActionLink.reset(rtl::Create<TMenuActionLink>(this));
  FActionLink->SetAction(Value);
  ActionChange(Value, ComponentState().Contains(rtl::csLoading));
}

// With CheckDefaults a property is taken from the action only while it still has its default: a
// loaded caption "Open" stays, an empty one is replaced. Without it everything is overwritten,
// FOnClick included, which Click later compares with the action's handler.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (A == nullptr) return;
  if (!CheckDefaults || !FAutoCheck) SetAutoCheck(A->AutoCheck());
  if (!CheckDefaults || FCaption.empty()) SetCaption(A->Caption());
  if (!CheckDefaults || !FChecked) SetChecked(A->Checked());
  if (!CheckDefaults || FEnabled) SetEnabled(A->Enabled());
  if (!CheckDefaults || FHelpContext == 0) SetHelpContext(A->HelpContext());
  if (!CheckDefaults || FHint.empty()) SetHint(A->Hint());
  if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(A->GroupIndex());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
  if (!CheckDefaults || FShortCut == scNone) SetShortCut(A->ShortCut());
  if (!CheckDefaults || FVisible) SetVisible(A->Visible());
  if (!CheckDefaults || !FOnClick) FOnClick = A->OnExecute();
}

void TMenuItem::InitiateAction() {
  if (FActionLink != nullptr) FActionLink->Update();
}

void TMenuItem::InitiateActions() {
  // A snapshot: an update may add or remove items.
  const std::vector<TMenuItem*> Snapshot = FItems;
  // The pointer is looked up in the live list before it is used, so an item that an earlier update
  // removed or freed is not touched.
  for (TMenuItem* Item : Snapshot)
    if (std::find(FItems.begin(), FItems.end(), Item) != FItems.end()) Item->InitiateAction();
}

// --- Sub-items.

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError(u"Menu index out of range");
  return FItems[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// If one item is refused, those before it stay added.
void TMenuItem::Add(const std::vector<TMenuItem*>& AItems) {
  for (TMenuItem* Item : AItems) Add(Item);
}

// All checks come before the first change, so a throw leaves both items as they were. The walk up
// the parents refuses a cycle, on which GetParentMenu would never end. An Index equal to Count()
// appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item == nullptr) throw EMenuError(u"Menu item is nil");
  if (Item->FParent != nullptr) throw EMenuError(u"Menu inserted twice");
  for (const TMenuItem* P = this; P != nullptr; P = P->FParent)
    if (P == Item) throw EMenuError(u"A menu item cannot contain itself");
  if (Item->FMenu != nullptr) throw EMenuError(u"A menu's own items cannot be inserted");
  if (Index < 0 || Index > Count()) throw EMenuError(u"Menu index out of range");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

void TMenuItem::DetachChild(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
  MenuChanged();
}

// Takes the item out without freeing it. ItemDestroying comes first, while the item still has its
// place in the tree.
void TMenuItem::Delete(int Index) {
  TMenuItem* Item = Items(Index);
  menu_internal::ItemDestroying(Item);
  DetachChild(Item);
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int Index = IndexOf(Item);
  if (Index < 0) throw EMenuError(u"Sub-menu is not in menu");
  Delete(Index);
}

// The ownership rule: items without an owner, or owned by a menu item or by this tree's own menu,
// go with the list; others are only taken out.
bool TMenuItem::FreesOnClear(const TMenuItem* Item) const {
  const rtl::TComponent* ItemOwner = Item->Owner();
  if (ItemOwner == nullptr || dynamic_cast<const TMenuItem*>(ItemOwner) != nullptr) return true;
  const TMenu* Menu = GetParentMenu();
  return Menu != nullptr && ItemOwner == Menu;
}

// Works from the back and ends because both branches shorten the list: a freed item detaches
// itself in its Destroy, the others leave through Delete.
void TMenuItem::Clear() {
  while (!FItems.empty()) {
    TMenuItem* Item = FItems.back();
    // Freed while still in the list, so it judges its own sub-items against the menu.
    if (FreesOnClear(Item))
      rtl::Free(Item);
    else
      Delete(Count() - 1);
  }
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Searches the direct sub-items only, ignoring case and hotkey marks, so "open" finds "&Open"; the
// first match wins.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
  const String Wanted = StripHotkey(ACaption);
  for (TMenuItem* Item : FItems)
    if (rtl::AnsiSameText(StripHotkey(Item->FCaption), Wanted)) return Item;
  return nullptr;
}

int TMenuItem::MenuIndex() const { return FParent != nullptr ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
  if (FParent == nullptr) return;
  std::vector<TMenuItem*>& List = FParent->FItems;
  const int Current = MenuIndex();
  // Value is the final position. In a list of three, moving item 0 to 5 clamps to 2; after the
  // erase two items remain, and inserting at 2 puts it last.
  Value = std::clamp(Value, 0, static_cast<int>(List.size()) - 1);
  if (Value == Current) return;
  List.erase(List.begin() + Current);
  List.insert(List.begin() + Value, this);
  MenuChanged();
}

// Only the root item carries FMenu, so a tree that belongs to no menu answers null.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent != nullptr) Root = Root->FParent;
  return Root->FMenu;
}

// The root item stays hidden: a top-level item names the menu itself as its parent.
rtl::TComponent* TMenuItem::GetParentComponent() const {
  if (FParent == nullptr) return nullptr;
  if (FParent->FMenu != nullptr) return FParent->FMenu;
  return FParent;
}

// --- The click.

void TMenuItem::Click() {
  // Also covers a click that arrives by posted WM_COMMAND after the item was disabled.
  if (!FEnabled) return;
  TBasicAction* A = Action();
  // An auto-checking action toggles itself and hands the state down through the link.
  auto* Custom = dynamic_cast<TCustomAction*>(A);
  const bool ActionChecks = Custom != nullptr && Custom->AutoCheck();
  if (FAutoCheck && !ActionChecks) {
    // A radio item is a choice: clicking the chosen one keeps it chosen.
    SetChecked(FRadioItem ? true : !FChecked);
  }
  // A handler of the item's own, different from the action's OnExecute, wins over the action. If
  // both are the same, the action runs through the link; without an action FOnClick is called
  // directly.
  if (FOnClick && A != nullptr && !(FOnClick == A->OnExecute()))
    FOnClick(this);
  else if (FActionLink != nullptr && A != nullptr)
    FActionLink->Execute(this);
  else if (FOnClick)
    FOnClick(this);
}

}  // namespace ui
