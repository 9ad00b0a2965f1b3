// Popup menus: opening from a right click, choosing by mouse and keyboard, dismissing,
// sub-menus, placement on the work area, radio groups and AutoCheck, the items that stay
// open, the ownership of items, shortcuts, and the press that opened a menu.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;
using win::headless::ksCtrl;

// The midpoint is rounded to whole pixels, so a rectangle from 10 to 21 gives 15. Clicks aimed
// here stay clear of an item's edges.
TPoint Center(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Where an item of an open level is, centred (fails the test when it is not shown).
TPoint ItemPoint(const TMenuItem* Item, int Level = 0) {
  // The check is an EXPECT and not an ASSERT because this function returns a value, and a failed
  // ASSERT returns without one. After a failure the test goes on with whatever rectangle it has.
  TRect R{};
  EXPECT_TRUE(GetPopupMenuItemRect(Level, Item, R));
  return Center(R);
}

// The rectangle is in screen coordinates, like the points passed to Popup and those made by
// ClientToScreen, so the tests can compare them directly.
TRect ScreenRectOf(HWND Wnd) {
  TRect R{};
  win::GetWindowRect(Wnd, R);
  return R;
}

// An item that tells when it is freed.
class TTrackedItem : public TMenuItem {
 public:
  explicit TTrackedItem(rtl::TComponent* AOwner) : TMenuItem(AOwner) {}
  bool* Freed = nullptr;
  // The flag is written before the base Destroy runs, while this object's own members can still be
  // relied on. Freed points at a local of the test, so the item has to be freed, or the pointer
  // cleared, before that local goes out of scope.
  void Destroy() override {
    if (Freed != nullptr) *Freed = true;
    TMenuItem::Destroy();
  }
};

// The library's kind of item: clicking it can leave the menu open.
class TStayOpenItem : public TMenuItem {
 public:
  explicit TStayOpenItem(rtl::TComponent* AOwner) : TMenuItem(AOwner) {}
  bool CloseMenuOnClick() const override { return false; }
};

// One form holds two boxes, and the popup menu belongs to Box alone, which leaves Other as the
// control outside the menu. Tests build their items with Add, open the menu with RightClickBox and
// then read Clicks. The step given to RightClickBox must end by choosing an item or dismissing the
// menu, as the checks after the call expect the menu to be closed.
class TMenuTest : public TAppTest {
 protected:
  TMenuTest() {
    Form = MakeForm(100, 100, 400, 300);
    Box = AddBox(Form, 10);
    Other = AddBox(Form, 200);
    Form->Show();
    Menu = rtl::Create<TPopupMenu>(Form);
    Box->SetPopupMenu(Menu);
  }

  template <class T = TMenuItem>
  T* Add(const char16_t* Caption, TMenuItem* Parent = nullptr) {
    // The owner is the menu even when Parent puts the item into a sub-menu. Ownership decides who
    // frees the item, the parent only where it is listed.
    T* Item = rtl::Create<T>(Menu);
    Item->SetCaption(Caption);
    // The handler reads the caption when the click happens, so an item renamed while the menu is
    // open is recorded under its new name. A test that sets its own OnClick replaces this handler
    // and gets no entry in Clicks.
    Item->SetOnClick([this, Item](TObject* Sender) {
      EXPECT_EQ(Sender, Item);
      Clicks.push_back(rtl::StringToUtf8(StripHotkey(Item->Caption())));
    });
    (Parent != nullptr ? Parent : Menu->Items())->Add(Item);
    return Item;
  }

  // Right-clicks the box; Step runs while the menu is open.
  void RightClickBox(std::function<void()> Step) {
    // The step has to be queued before the click, because the click opens the menu and the menu's
    // loop is what runs the step.
    H.OnIdle(std::move(Step));
    H.Click(Box->Handle(), std::nullopt, win::mkRight);
  }

  TForm* Form;
  TBox* Box;
  TBox* Other;
  TPopupMenu* Menu;
  // Captions without their hotkey marks, in the order the items were clicked: "&Open" is recorded
  // as "Open".
  std::vector<std::string> Clicks;
};

TEST_F(TMenuTest, RightClickOpensTheMenuAtThePointerAndAClickChoosesAfterItCloses) {
  TMenuItem* Open = Add(u"&Open");
  Add(u"-");
  TMenuItem* Close = Add(u"&Close");
  (void)Open;
  std::vector<std::string> Seen;
  Menu->SetOnPopup([&](TObject*) { Seen.push_back("popup"); });
  Close->SetOnClick([&](TObject*) {
    // The menu is gone when the item's click runs.
    Seen.push_back("click with " + std::to_string(PopupMenuLevelCount()) + " levels");
  });
  // The menu's window exists only while the step runs, so its corner is kept here for the
  // comparison afterwards.
  TPoint Opened{};
  RightClickBox([&] {
    ASSERT_EQ(PopupMenuLevelCount(), 1);
    const TRect R = ScreenRectOf(PopupMenuWindow(0));
    Opened = TPoint{R.Left, R.Top};
    H.Click(ItemPoint(Close));
  });
  // The click was given no point and lands at the middle of the box, so the menu's top left corner
  // is expected exactly there.
  const TPoint BoxCenter = Box->ClientToScreen(TPoint{Box->Width() / 2, Box->Height() / 2});
  EXPECT_EQ(Opened, BoxCenter);
  EXPECT_EQ(Menu->PopupComponent(), Box);
  EXPECT_EQ(Menu->PopupPoint(), BoxCenter);
  EXPECT_EQ(Seen, (std::vector<std::string>{"popup", "click with 0 levels"}));
  EXPECT_EQ(PopupMenuLevelCount(), 0);
}

TEST_F(TMenuTest, ArrowsSkipSeparatorsDisabledAndHiddenItemsAndWrap) {
  TMenuItem* A = Add(u"&Alpha");
  Add(u"-");
  TMenuItem* B = Add(u"&Beta");
  B->SetEnabled(false);
  TMenuItem* Hidden = Add(u"&Hidden");
  Hidden->SetVisible(false);
  TMenuItem* C = Add(u"&Gamma");
  std::vector<TMenuItem*> Selected;
  RightClickBox([&] {
    // Only Alpha and Gamma can be selected. With nothing selected at first, three presses of Down
    // give Alpha, Gamma and, by wrapping, Alpha again; Up then wraps back to Gamma and the last Up
    // returns to Alpha, which Enter chooses.
    for (win::WORD Key : {win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_UP, win::VK_UP}) {
      H.Press(Key);
      Selected.push_back(PopupMenuSelected(0));
    }
    TRect R{};
    // A hidden item takes no place in the open menu, so it has no rectangle to report.
    EXPECT_FALSE(GetPopupMenuItemRect(0, Hidden, R));
    H.Press(win::VK_RETURN);
  });
  EXPECT_EQ(Selected, (std::vector<TMenuItem*>{A, C, A, C, A}));
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Alpha"}));
}

TEST_F(TMenuTest, EscapeAndAPressElsewhereDismissWithoutChoosing) {
  Add(u"&Alpha");
  int Closes = 0;
  Menu->SetOnClose([&](TObject*) { ++Closes; });
  RightClickBox([&] { H.Press(win::VK_ESCAPE); });
  EXPECT_EQ(PopupMenuLevelCount(), 0);

  // The press outside goes on to the control under the pointer, as without the menu.
  std::vector<std::string> OtherEvents;
  Other->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { OtherEvents.push_back("down"); });
  Other->SetOnClick([&](TObject*) { OtherEvents.push_back("click"); });
  RightClickBox([&] {
    H.Click(Other->Handle());
    EXPECT_TRUE(OtherEvents.empty()) << "the press waits until the menu's loop is over";
  });
  EXPECT_EQ(OtherEvents, (std::vector<std::string>{"down", "click"}));
  EXPECT_TRUE(Clicks.empty());
  // Each way of dismissing fires OnClose once: Escape the first time, the press on the other box
  // the second.
  EXPECT_EQ(Closes, 2);
}

TEST_F(TMenuTest, AcceleratorsChooseOrCycleAmongItemsSharingTheLetter) {
  Add(u"&Copy");
  TMenuItem* Cut = Add(u"C&ut");
  TMenuItem* Close = Add(u"&Close");
  TMenuItem* Clear = Add(u"C&lear");
  Clear->SetEnabled(false);
  RightClickBox([&] {
    // Copy and Close share the letter, so typing it only moves the selection: first to Copy, then
    // to Close. Nothing is chosen and the menu stays open.
    H.Type(u"c");
    EXPECT_EQ(PopupMenuSelected(0)->Caption(), u"&Copy");
    H.Type(u"c");
    EXPECT_EQ(PopupMenuSelected(0), Close);
    H.Type(u"l");  // the only "l" is disabled: nothing happens
    EXPECT_EQ(PopupMenuLevelCount(), 1);
    // Cut is the only item with this letter, so it is chosen at once, and the case of the typed
    // letter does not matter. This also ends the menu, so it has to be the last key.
    H.Type(u"U");
  });
  (void)Cut;
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Cut"}));
}

TEST_F(TMenuTest, SubMenusOpenByHoverAndKeysAndCloseWithLeftAndEscape) {
  TMenuItem* File = Add(u"&File");
  TMenuItem* Save = Add(u"&Save", File);
  Add(u"&Export", File);
  TMenuItem* Quit = Add(u"&Quit");
  std::vector<std::string> Steps;
  RightClickBox([&] {
    H.MoveTo(ItemPoint(File));
    Steps.push_back("hover " + std::to_string(PopupMenuLevelCount()));
    // Moving to an item without a sub-menu closes the one that was open and selects Quit, which is
    // why a single Up then reaches File.
    H.MoveTo(ItemPoint(Quit));
    Steps.push_back("away " + std::to_string(PopupMenuLevelCount()));
    H.Press(win::VK_UP);  // File
    // Opening by key also selects the first item of the sub-menu, which opening by hover is not
    // asked to do here.
    H.Press(win::VK_RIGHT);
    Steps.push_back("right " + std::to_string(PopupMenuLevelCount()));
    EXPECT_EQ(PopupMenuSelected(1), Save);
    // Left closes the sub-menu but leaves File selected, so the Enter that follows opens it again
    // instead of choosing anything.
    H.Press(win::VK_LEFT);
    Steps.push_back("left " + std::to_string(PopupMenuLevelCount()));
    H.Press(win::VK_RETURN);
    Steps.push_back("enter " + std::to_string(PopupMenuLevelCount()));
    // Escape closes just the innermost level. The menu itself is still there for the keys below.
    H.Press(win::VK_ESCAPE);
    Steps.push_back("escape " + std::to_string(PopupMenuLevelCount()));
    // Right opens the sub-menu on Save, Down moves to Export and Enter chooses it, which closes
    // all levels.
    H.Press(win::VK_RIGHT);
    H.Press(win::VK_DOWN);
    H.Press(win::VK_RETURN);
  });
  EXPECT_EQ(Steps, (std::vector<std::string>{"hover 2", "away 1", "right 2", "left 1", "enter 2", "escape 1"}));
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Export"}));
}

TEST_F(TMenuTest, ClickingASubMenuItemChoosesIt) {
  TMenuItem* File = Add(u"&File");
  TMenuItem* Save = Add(u"&Save", File);
  RightClickBox([&] {
    H.Click(ItemPoint(File));
    ASSERT_EQ(PopupMenuLevelCount(), 2);
    // The sub-menu stands to the right of its item's menu, level with the item.
    const TRect Outer = ScreenRectOf(PopupMenuWindow(0));
    const TRect Inner = ScreenRectOf(PopupMenuWindow(1));
    EXPECT_GT(Inner.Left, Outer.Left);
    TRect FileRect{};
    GetPopupMenuItemRect(0, File, FileRect);
    // The sub-menu's window starts 3 pixels above the item, so an item whose top is at 103 has its
    // sub-menu at 100.
    EXPECT_EQ(Inner.Top, FileRect.Top - 3);
    // Level 1 is the sub-menu; the item would not be found in level 0, where File is.
    H.Click(ItemPoint(Save, 1));
  });
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Save"}));
}

TEST_F(TMenuTest, ClicksOnSeparatorsAndDisabledItemsKeepTheMenuOpen) {
  TMenuItem* Line = Add(u"-");
  TMenuItem* Off = Add(u"&Off");
  Off->SetEnabled(false);
  TMenuItem* On = Add(u"O&n");
  RightClickBox([&] {
    // Neither click may close the menu or run a handler. The level count below shows the first,
    // and the single entry in Clicks at the end shows the second.
    H.Click(ItemPoint(Line));
    H.Click(ItemPoint(Off));
    EXPECT_EQ(PopupMenuLevelCount(), 1);
    H.Click(ItemPoint(On));
  });
  EXPECT_EQ(Clicks, (std::vector<std::string>{"On"}));
}

TEST_F(TMenuTest, TheMenuStaysOnTheWorkAreaOpeningLeftAndUpWhenThereIsNoRoom) {
  Add(u"&First item of the menu");
  Add(u"&Second");
  struct TCase {
    TPoint At;
    TPopupAlignment Alignment;
    bool ExpectLeftOf;  // the menu's right edge at the point
    bool ExpectAbove;   // the menu's bottom edge at the point
  };
  // The work area is 1280 x 984.
  const TCase Cases[] = {
      {{100, 100}, paLeft, false, false}, {{1275, 100}, paLeft, true, false}, {{100, 980}, paLeft, false, true},
      {{1275, 980}, paLeft, true, true},  {{600, 100}, paRight, true, false},
  };
  // At 1275 only 5 pixels are left before the right edge at 1280, so the menu opens to the left
  // and its right edge is at the point. At 980 only 4 are left before 984, so it opens upwards.
  // The last case has room on both sides and opens left because paRight asks for it.
  for (const TCase& Case : Cases) {
    TRect R{};
    // Popup returns only when the menu has closed, so the step that measures and dismisses it is
    // queued first. It fills R, which the checks after Popup read.
    H.OnIdle([&] {
      R = ScreenRectOf(PopupMenuWindow(0));
      H.Press(win::VK_ESCAPE);
    });
    Menu->SetAlignment(Case.Alignment);
    Menu->Popup(Case.At.X, Case.At.Y);
    EXPECT_EQ(Case.ExpectLeftOf ? R.Right : R.Left, Case.At.X) << Case.At.X << "," << Case.At.Y;
    EXPECT_EQ(Case.ExpectAbove ? R.Bottom : R.Top, Case.At.Y) << Case.At.X << "," << Case.At.Y;
    EXPECT_LE(R.Bottom, 984);
  }
}

TEST_F(TMenuTest, RadioItemsOfAGroupCheckOneAndAutoCheckToggles) {
  TMenuItem* R1 = Add(u"&One");
  TMenuItem* R2 = Add(u"&Two");
  TMenuItem* R3 = Add(u"T&hree");
  // Within this test the name hides the fixture's box of the same name.
  TMenuItem* Other = Add(u"&Other group");
  for (TMenuItem* Item : {R1, R2, R3, Other}) {
    Item->SetRadioItem(true);
    Item->SetAutoCheck(true);
    // The first three items form group 1, and the last is alone in group 2, so it can stay checked
    // whatever happens in the other group.
    Item->SetGroupIndex(Item == Other ? 2 : 1);
  }
  R1->SetChecked(true);
  Other->SetChecked(true);
  // AutoCheck checks Two as part of the click, and that takes the check from One.
  RightClickBox([&] { H.Click(ItemPoint(R2)); });
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Two"}));
  EXPECT_FALSE(R1->Checked());
  EXPECT_TRUE(R2->Checked());
  EXPECT_TRUE(Other->Checked()) << "another group is left alone";
  // Checking from code follows the same rule as a click: the item of the group that was checked
  // loses its check.
  R3->SetChecked(true);
  EXPECT_FALSE(R2->Checked());
  // A chosen radio item stays chosen.
  R3->Click();
  EXPECT_TRUE(R3->Checked());

  // Without RadioItem, AutoCheck turns the check over at each click instead of only setting it.
  TMenuItem* Toggle = Add(u"&Wrap");
  Toggle->SetAutoCheck(true);
  Toggle->Click();
  EXPECT_TRUE(Toggle->Checked());
  Toggle->Click();
  EXPECT_FALSE(Toggle->Checked());
  Toggle->SetEnabled(false);
  Toggle->Click();
  EXPECT_FALSE(Toggle->Checked()) << "a disabled item does nothing";
}

TEST_F(TMenuTest, AnItemThatDoesNotCloseTheMenuRunsItsClickWithTheMenuOpen) {
  auto* Stay = Add<TStayOpenItem>(u"&Stay");
  Stay->SetAutoCheck(true);
  TMenuItem* Done = Add(u"&Done");
  RightClickBox([&] {
    H.Click(ItemPoint(Stay));
    EXPECT_EQ(PopupMenuLevelCount(), 1);
    EXPECT_TRUE(Stay->Checked());
    // The clicked item stays selected, which is what lets the Enter below reach it without an
    // arrow key.
    EXPECT_EQ(PopupMenuSelected(0), Stay);
    H.Press(win::VK_RETURN);  // Stay again, by the keyboard
    EXPECT_EQ(PopupMenuLevelCount(), 1);
    EXPECT_FALSE(Stay->Checked());
    H.Click(ItemPoint(Done));
  });
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Stay", "Stay", "Done"}));
}

TEST_F(TMenuTest, OnPopupAndTheActionUpdatesComeBeforeTheMenuShows) {
  std::vector<std::string> Order;
  auto* List = rtl::Create<TActionList>(Form);
  auto* Action = rtl::Create<TAction>(Form);
  Action->SetActionList(List);
  Action->SetCaption(u"Show");
  // The update renames the action while the menu is about to open. The item shows the new caption
  // only if the update ran before the step looked at it, so "shown as Hide" proves the order.
  Action->SetOnUpdate([&](TObject*) {
    Order.push_back("update");
    Action->SetCaption(u"Hide");
  });
  Action->SetOnExecute([&](TObject*) { Order.push_back("execute"); });
  TMenuItem* Item = Add(u"");
  Item->SetAction(Action);
  Menu->SetOnPopup([&](TObject*) { Order.push_back("popup"); });
  RightClickBox([&] {
    Order.push_back("shown as " + rtl::StringToUtf8(Item->Caption()));
    H.Click(ItemPoint(Item));
  });
  // Idle time may have updated the action before; from the popup on, the order is fixed.
  auto Popup = std::find(Order.begin(), Order.end(), "popup");
  // The three entries from the popup on are copied below, so they have to exist first.
  ASSERT_LE(Popup + 3, Order.end());
  EXPECT_EQ(std::vector<std::string>(Popup, Popup + 3), (std::vector<std::string>{"popup", "update", "shown as Hide"}));
  // The execution is looked for anywhere after the popup and not at a fixed place, as further
  // updates may be recorded in between.
  EXPECT_NE(std::find(Popup, Order.end(), "execute"), Order.end());
}

TEST_F(TMenuTest, ItemsChangedOrFreedWhileTheMenuIsOpenLeaveTheMenu) {
  TMenuItem* File = Add(u"&File");
  Add(u"&Save", File);
  TMenuItem* Gone = Add(u"&Gone");
  TMenuItem* Last = Add(u"&Last");
  RightClickBox([&] {
    // The hover opens the sub-menu, so that File is freed while a level that depends on it is
    // showing.
    H.MoveTo(ItemPoint(File));
    ASSERT_EQ(PopupMenuLevelCount(), 2);
    rtl::Free(File);  // its open sub-menu closes with it
    EXPECT_EQ(PopupMenuLevelCount(), 1);
    Gone->SetVisible(false);
    TRect R{};
    EXPECT_FALSE(GetPopupMenuItemRect(0, Gone, R));
    // The click handler reads the caption late, so the new name is what Clicks receives.
    Last->SetCaption(u"&Final");
    H.Click(ItemPoint(Last));
  });
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Final"}));
}

TEST_F(TMenuTest, ClearFreesItemsOfTheMenuAndOnlyRemovesForeignOnes) {
  // Four cases of ownership: an item owned by the menu, one without an owner, one owned by another
  // component, and one nested inside the first. Clear frees all but the third, which it only takes
  // out of the list.
  bool OwnedFreed = false, UnownedFreed = false, ForeignFreed = false, NestedFreed = false;
  auto* Owned = rtl::Create<TTrackedItem>(Menu);
  Owned->Freed = &OwnedFreed;
  auto* Unowned = rtl::Create<TTrackedItem>(nullptr);
  Unowned->Freed = &UnownedFreed;
  auto* Foreign = rtl::Create<TTrackedItem>(Owner);
  Foreign->Freed = &ForeignFreed;
  auto* Nested = rtl::Create<TTrackedItem>(Menu);
  Nested->Freed = &NestedFreed;
  Owned->Add(Nested);
  Menu->Items()->Add({Owned, Unowned, Foreign});

  Menu->Items()->Clear();
  EXPECT_EQ(Menu->Items()->Count(), 0);
  EXPECT_TRUE(OwnedFreed);
  EXPECT_TRUE(UnownedFreed);
  EXPECT_TRUE(NestedFreed);
  EXPECT_FALSE(ForeignFreed);
  // The removed item no longer points at its former parent, which is what allows it to be added to
  // another menu below.
  EXPECT_EQ(Foreign->Parent(), nullptr);

  // The foreign item can be shown in another menu; its owner still frees it.
  auto* Second = rtl::Create<TPopupMenu>(Form);
  Second->Items()->Add(Foreign);
  rtl::Free(Second);
  EXPECT_FALSE(ForeignFreed);
  rtl::Free(Owner);
  // A new component takes the freed one's place, so that the fixture's Owner does not keep
  // pointing at a freed object.
  Owner = rtl::Create<rtl::TComponent>(nullptr);
  EXPECT_TRUE(ForeignFreed);
}

TEST_F(TMenuTest, AFreedItemLeavesItsListAndAFreedMenuLeavesForeignItemsAlive) {
  TMenuItem* A = Add(u"&A");
  Add(u"&B");
  // A freed item takes itself out of its parent's list, so B moves up to index 0.
  rtl::Free(A);
  ASSERT_EQ(Menu->Items()->Count(), 1);
  EXPECT_EQ(Menu->Items()->Items(0)->Caption(), u"&B");

  bool ForeignFreed = false;
  auto* Foreign = rtl::Create<TTrackedItem>(Owner);
  Foreign->Freed = &ForeignFreed;
  Menu->Items()->Insert(0, Foreign);
  // The box lets go of the menu before the menu is freed. The fixture's Menu pointer must not be
  // used after that.
  Box->SetPopupMenu(nullptr);
  rtl::Free(Menu);
  EXPECT_FALSE(ForeignFreed);
  EXPECT_EQ(Foreign->Parent(), nullptr);
  // The item outlived the menu that listed it, so it is freed here, while the flag it reports to
  // still exists.
  rtl::Free(Foreign);
  EXPECT_TRUE(ForeignFreed);
}

TEST_F(TMenuTest, ListOperationsCheckTheirArguments) {
  TMenuItem* A = Add(u"&A");
  // B is inside A and not directly in the menu's list, which is why the Remove below has to refuse
  // it although it belongs to the same menu.
  TMenuItem* B = Add(u"&B", A);
  EXPECT_THROW(Menu->Items()->Add(A), EMenuError) << "already in a menu";
  // The list holds one item, so position 5 is out of range. The new item is owned by the menu and
  // so is not leaked when the insertion throws.
  EXPECT_THROW(Menu->Items()->Insert(5, rtl::Create<TMenuItem>(Menu)), EMenuError);
  EXPECT_THROW(Menu->Items()->Items(5), EMenuError);
  EXPECT_THROW(Menu->Items()->Remove(B), EMenuError) << "not in that list";
  EXPECT_THROW(Menu->Items()->Add(nullptr), EMenuError);
  auto* X = rtl::Create<TMenuItem>(Menu);
  auto* Y = rtl::Create<TMenuItem>(Menu);
  // X now holds Y, so adding X to Y would close a circle of parents.
  X->Add(Y);
  EXPECT_THROW(Y->Add(X), EMenuError) << "an item cannot hold its parent";
  EXPECT_THROW(X->Add(X), EMenuError);
  EXPECT_THROW(Menu->Items()->Add(Menu->Items()), EMenuError);

  // Find compares captions without the hotkey mark and without regard to case, so "a" finds "&A".
  EXPECT_EQ(Menu->Items()->Find(u"a"), A);
  // A doubled ampersand stands for a literal one, so this asks for a different caption from "A".
  EXPECT_EQ(Menu->Items()->Find(u"&&A"), nullptr);
  // The search goes down into sub-menus: B is found although it is an item of A.
  EXPECT_EQ(Menu->FindItem(B->Command(), fkCommand), B);
  // X is owned by the menu but was never put into its list, and only the list counts for the
  // search.
  EXPECT_EQ(Menu->FindItem(X->Command(), fkCommand), nullptr) << "not in this menu";
  EXPECT_NE(A->Command(), B->Command());
  // The pair becomes one ampersand, while the single mark before Quit and the one at the end are
  // dropped.
  EXPECT_EQ(StripHotkey(u"Save && &Quit&"), u"Save & Quit");
  // The doubled ampersand is passed over, and the letter after the single one comes back in upper
  // case. Without a single mark the result is 0, as the next check shows.
  EXPECT_EQ(GetHotkey(u"Save && &quit"), u'Q');
  EXPECT_EQ(GetHotkey(u"A && B"), 0);
}

TEST_F(TMenuTest, AShortCutOfThePopupMenuOfTheFocusedControlClicksItsItem) {
  TMenuItem* File = Add(u"&File");
  TMenuItem* Save = Add(u"&Save", File);
  Save->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  Box->SetFocus();
  // The menu is not open here: the shortcut is answered through the focused box, and it finds Save
  // inside a sub-menu.
  H.Press('S', ksCtrl);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Save"}));
  File->SetEnabled(false);
  H.Press('S', ksCtrl);
  EXPECT_EQ(Clicks.size(), 1u) << "a disabled parent stops the shortcut";
  // File is enabled again so that the focus is the only thing that can stop the next press.
  File->SetEnabled(true);
  Other->SetFocus();
  H.Press('S', ksCtrl);
  EXPECT_EQ(Clicks.size(), 1u) << "the menu is not the focused control's";
}

TEST_F(TMenuTest, TheMainMenuAnswersTheShortCutsOfItsForm) {
  auto* Main = rtl::Create<TMainMenu>(Form);
  auto* Item = rtl::Create<TMenuItem>(Main);
  Item->SetShortCut(ShortCut(win::VK_F2, TShiftState{}));
  int Clicked = 0;
  Item->SetOnClick([&](TObject*) { ++Clicked; });
  Main->Items()->Add(Item);
  // Other has no popup menu of its own, so only the form's main menu can answer the key.
  Other->SetFocus();
  H.Press(win::VK_F2);
  EXPECT_EQ(Clicked, 1);
  // Visibility and being enabled differ for shortcuts: the hidden item still counts up to 2, while
  // the disabled one leaves the count there.
  Item->SetVisible(false);
  H.Press(win::VK_F2);
  EXPECT_EQ(Clicked, 2) << "a hidden item keeps its shortcut";
  Item->SetEnabled(false);
  H.Press(win::VK_F2);
  EXPECT_EQ(Clicked, 2);
}

TEST_F(TMenuTest, AMenuOpenedWhileNoWindowIsActiveStillHearsTheKeyboard) {
  // The tray's menu: the application's windows are all hidden.
  Add(u"&Options");
  Form->Hide();
  // The test means nothing if a window is still active, so it stops here in that case.
  ASSERT_EQ(win::GetActiveWindow(), 0u);
  H.OnIdle([&] {
    H.Press(win::VK_DOWN);
    H.Press(win::VK_RETURN);
  });
  Menu->Popup(600, 900);
  H.Pump();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Options"}));
  // The menu took the keys without making any window active, and none is active after it closes.
  EXPECT_EQ(win::GetActiveWindow(), 0u);
}

// A control that opens its menu when the left button goes down on it, like a drop-down
// button.
class TDropButton : public TBox {
 public:
  explicit TDropButton(rtl::TComponent* AOwner) : TBox(AOwner) {}
  TPopupMenu* DropMenu = nullptr;
  std::vector<std::string> Events;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    // The base handles the press first, and the event is recorded before Popup, since Popup does
    // not return until the menu has closed. What happens during the menu is therefore recorded
    // after "down".
    TBox::MouseDown(Button, Shift, X, Y);
    Events.push_back("down");
    // The menu is opened from code and not by a right click, so the control it belongs to is named
    // by hand.
    DropMenu->SetPopupComponent(this);
    // The point is the button's bottom left corner, so the menu hangs below it and a click on the
    // middle of the button falls outside the menu.
    const TPoint At = ClientToScreen(TPoint{0, Height()});
    DropMenu->Popup(At.X, At.Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    // The position is recorded to tell the kinds of release apart: one at the middle of the 60
    // pixel wide button would read "up 30", while the test expects "up -1".
    Events.push_back("up " + std::to_string(X));
    TBox::MouseUp(Button, Shift, X, Y);
  }
};

TEST_F(TMenuTest, ThePressThatClosesTheMenuOfADropDownButtonDoesNotPressItAgain) {
  Add(u"&Alpha");
  auto* Drop = rtl::Create<TDropButton>(Form);
  Drop->SetParent(Form);
  Drop->SetBounds(100, 60, 60, 20);
  Drop->DropMenu = Menu;
  int Clicked = 0;
  Drop->SetOnClick([&](TObject*) { ++Clicked; });
  // The second press is queued first, because the click on the next line opens the menu and the
  // queued press then arrives inside the menu's loop.
  H.OnIdle([&] { H.Click(Drop->Handle()); });
  H.Click(Drop->Handle());
  H.Pump();
  // One press opened the menu; the second (outside the menu, on the button) only closed
  // it; the button heard its button go up, and no click came of it.
  ASSERT_GE(Drop->Events.size(), 2u);
  EXPECT_EQ(Drop->Events[0], "down");
  EXPECT_EQ(Drop->Events[1], "up -1");
  EXPECT_EQ(std::count(Drop->Events.begin(), Drop->Events.end(), "down"), 1);
  EXPECT_EQ(Clicked, 0);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(TMenuTest, TheSelectionIsDrawnHighlightedAndOwnerDrawnItemsMeasureAndDrawThemselves) {
  TMenuItem* Plain = Add(u"&Plain");
  TMenuItem* Custom = Add(u"&Custom");
  Custom->SetOnMeasureItem([](TObject*, gfx::TCanvas*, int& Width, int& Height) {
    // The handler receives the item's usual size: the width is extended by 50 and the height
    // replaced by 40.
    Width += 50;
    Height = 40;
  });
  // One entry for each time the item is painted, so the first and last entries show it before and
  // after it was selected.
  std::vector<TOwnerDrawState> States;
  Custom->SetOnAdvancedDrawItem([&](TObject* Sender, gfx::TCanvas* Canvas, TRect R, TOwnerDrawState State) {
    EXPECT_EQ(Sender, Custom);
    States.push_back(State);
    Canvas->Brush()->SetColor(gfx::clRed);
    Canvas->FillRect(R);
  });
  RightClickBox([&] {
    TRect PlainRect{}, CustomRect{};
    ASSERT_TRUE(GetPopupMenuItemRect(0, Plain, PlainRect));
    ASSERT_TRUE(GetPopupMenuItemRect(0, Custom, CustomRect));
    EXPECT_EQ(CustomRect.Height(), 40);
    EXPECT_EQ(CustomRect.Width(), PlainRect.Width()) << "one column, as wide as its widest item";
    // With the pointer on Plain, one snapshot can show both the highlight of the selected item and
    // the other item's own red painting.
    H.MoveTo(Center(PlainRect));
    const HWND Wnd = PopupMenuWindow(0);
    const TRect Bounds = ScreenRectOf(Wnd);
    auto Snapshot = H.Snapshot(Wnd);
    // Right of the caption, where nothing but the background is.
    auto At = [&](const TRect& R) {
      // Item rectangles are in screen coordinates and the snapshot starts at the window's corner,
      // so the corner is subtracted: a right edge at 300 in a window at 100 reads column 196.
      return Snapshot->Pixel(R.Right - 4 - Bounds.Left, (R.Top + R.Bottom) / 2 - Bounds.Top);
    };
    EXPECT_EQ(At(PlainRect), static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clHighlight)));
    EXPECT_EQ(At(CustomRect), static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clRed)));
    // Moving onto the custom item makes it paint once more, now as selected, before Escape ends
    // the menu.
    H.MoveTo(Center(CustomRect));
    H.Press(win::VK_ESCAPE);
  });
  ASSERT_FALSE(States.empty());
  EXPECT_FALSE(States.front().Contains(odSelected));
  EXPECT_TRUE(States.back().Contains(odSelected));
}

TEST_F(TMenuTest, AMenuWithoutVisibleItemsDoesNotShow) {
  TMenuItem* Only = Add(u"&Only");
  Only->SetVisible(false);
  int Closes = 0;
  Menu->SetOnClose([&](TObject*) { ++Closes; });
  // No idle step is queued to dismiss the menu, since Popup returns by itself when there is
  // nothing to show. OnClose still fires once.
  Menu->Popup(100, 100);
  EXPECT_EQ(PopupMenuLevelCount(), 0);
  EXPECT_EQ(Closes, 1);
  Menu->SetAutoPopup(false);
  // An attempt to open the menu would have fired OnClose again, as above, so a count that stays at
  // 1 shows that the right click did not even try.
  H.Click(Box->Handle(), std::nullopt, win::mkRight);
  EXPECT_EQ(Closes, 1) << "AutoPopup off: a right click shows nothing";
}

}  // namespace
