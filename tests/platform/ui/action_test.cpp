// Actions: what a bound control and menu item take from their action and follow later,
// the idle update, executing from a click, a menu item or a shortcut, groups, suspended
// lists and an action going away.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/keys.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Gives each test a shown form with a focusable box on it, and a list holding one action captioned
// &Show. Actions made through NewAction log their caption and ActionComponent when their handler
// runs, so most tests bind, trigger and then compare the logs.
class TActionTest : public TAppTest {
 protected:
  TActionTest() {
    Form = MakeForm(100, 100, 400, 300);
    Button = AddBox(Form, 10);
    Form->Show();
    List = rtl::Create<TActionList>(Form);
    Action = NewAction(u"&Show");
  }

  // The form owns the action, but joining List also lets the list free it: after List is freed,
  // its actions must not be touched.
  TAction* NewAction(const char16_t* Caption) {
    auto* A = rtl::Create<TAction>(Form);
    A->SetActionList(List);
    A->SetCaption(Caption);
    // The sender must be the action itself, whichever client started it; the client is found in
    // ActionComponent. The caption is read when the handler runs, so an action renamed to &Hide
    // logs the new text.
    A->SetOnExecute([this, A](TObject* Sender) {
      EXPECT_EQ(Sender, A);
      Executed.push_back(rtl::StringToUtf8(A->Caption()));
      Components.push_back(A->ActionComponent());
    });
    return A;
  }

  // A message, so the loop goes idle again after it.
  void Nudge() {
    win::PostMessage(Application()->Handle(), win::WM_NULL, 0, 0);
    H.Pump();
  }

  TForm* Form;
  TBox* Button;
  TActionList* List;
  TAction* Action;
  // Grows in step with Components: the same index in both describes one execution.
  std::vector<std::string> Executed;
  std::vector<rtl::TComponent*> Components;
};

TEST_F(TActionTest, ABoundControlTakesTheActionsStateAndFollowsItsChanges) {
  // Set before binding, to show that SetAction brings over the current state and not just later
  // changes.
  Action->SetHint(u"Shows it");
  Action->SetEnabled(false);
  Button->SetAction(Action);
  EXPECT_EQ(Button->Action(), Action);
  EXPECT_EQ(Button->Caption(), u"&Show");
  EXPECT_EQ(Button->Hint(), u"Shows it");
  EXPECT_FALSE(Button->Enabled());
  EXPECT_TRUE(Button->OnClick() == Action->OnExecute());

  Action->SetEnabled(true);
  Action->SetCaption(u"&Hide");
  Action->SetVisible(false);
  EXPECT_TRUE(Button->Enabled());
  EXPECT_EQ(Button->Caption(), u"&Hide");
  EXPECT_FALSE(Button->Visible());

  // What the program set on the control itself is no longer the action's.
  Button->SetCaption(u"Mine");
  Action->SetCaption(u"&Other");
  EXPECT_EQ(Button->Caption(), u"Mine");
  // The binding breaks for each property on its own: the caption replaced on the button stays,
  // while the untouched hint still follows the action.
  Action->SetHint(u"New hint");
  EXPECT_EQ(Button->Hint(), u"New hint");
}

TEST_F(TActionTest, TheIdleUpdateChangesTheBoundButtonsCaption) {
  bool Full = false;
  int Updates = 0;
  // The handler changes only the action; the new caption reaches the button through the binding.
  Action->SetOnUpdate([&](TObject*) {
    ++Updates;
    Action->SetCaption(Full ? u"Hide the timetable" : u"Show the timetable");
  });
  Button->SetAction(Action);
  H.Pump();
  EXPECT_GT(Updates, 0);
  EXPECT_EQ(Button->Caption(), u"Show the timetable");
  Full = true;
  // Changing Full triggers nothing by itself. The loop needs a message before it goes idle again
  // and runs the update.
  Nudge();
  EXPECT_EQ(Button->Caption(), u"Hide the timetable");
}

TEST_F(TActionTest, TheListUpdatesItsActionsAtIdleOnlyWhileItsFormShowsAndRunsNormally) {
  // With no client bound to it, this action can get its updates only by way of the list.
  auto* Lonely = NewAction(u"No clients");
  int Updates = 0;
  Lonely->SetOnUpdate([&](TObject*) { ++Updates; });
  Nudge();
  EXPECT_GT(Updates, 0);
  // The number of updates in one idle turn is not fixed, so the test compares with a snapshot:
  // unchanged while blocked, larger once the form shows again.
  int Before = Updates;
  List->SetState(asSuspended);
  Nudge();
  EXPECT_EQ(Updates, Before);
  // Back to normal before the form hides, so the hidden form is the only thing left that can hold
  // the updates back.
  List->SetState(asNormal);
  Form->Hide();
  Nudge();
  EXPECT_EQ(Updates, Before);
  Form->Show();
  Nudge();
  EXPECT_GT(Updates, Before);
}

TEST_F(TActionTest, AClickExecutesTheActionUnlessTheControlHasItsOwnHandler) {
  Button->SetAction(Action);
  H.Click(Button->Handle());
  EXPECT_EQ(Executed, (std::vector<std::string>{"&Show"}));
  EXPECT_EQ(Components, (std::vector<rtl::TComponent*>{Button}));
  EXPECT_EQ(Action->ActionComponent(), nullptr) << "only during the execution";

  int Own = 0;
  // A handler of the control's own takes the place of the action's: Own becomes 1 and the log
  // stays at one entry.
  Button->SetOnClick([&](TObject*) { ++Own; });
  H.Advance(1000);  // not a double click
  H.Click(Button->Handle());
  EXPECT_EQ(Own, 1);
  EXPECT_EQ(Executed.size(), 1u);

  // A disabled action runs nothing, not even the control's own click.
  Button->SetOnClick(Action->OnExecute());
  Action->SetEnabled(false);
  // With the action's handler back on the button, the click belongs to the action again and its
  // disabled state stops it. Calling the handler directly would have logged a second entry.
  Button->Click();
  EXPECT_EQ(Executed.size(), 1u);
}

TEST_F(TActionTest, AMenuItemBoundToAnActionShowsItAndExecutesIt) {
  auto* Menu = rtl::Create<TPopupMenu>(Form);
  auto* Item = rtl::Create<TMenuItem>(Menu);
  Menu->Items()->Add(Item);
  Action->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  Action->SetChecked(true);
  Action->SetImageIndex(3);
  Item->SetAction(Action);
  EXPECT_EQ(Item->Caption(), u"&Show");
  EXPECT_TRUE(Item->Checked());
  EXPECT_EQ(Item->ImageIndex(), 3);
  EXPECT_EQ(Item->ShortCut(), ShortCut('O', TShiftState{ssCtrl}));
  Action->SetCaption(u"&Hide");
  EXPECT_EQ(Item->Caption(), u"&Hide");

  // Queued before Popup, because the menu keeps control while it is open. Down selects the only
  // item and Return chooses it.
  H.OnIdle([&] {
    H.Press(win::VK_DOWN);
    H.Press(win::VK_RETURN);
  });
  Menu->Popup(150, 150);
  H.Pump();
  EXPECT_EQ(Executed, (std::vector<std::string>{"&Hide"}));
  EXPECT_EQ(Components, (std::vector<rtl::TComponent*>{Item}));

  // A disabled action's item cannot be chosen.
  Action->SetEnabled(false);
  EXPECT_FALSE(Item->Enabled());
  H.OnIdle([&] {
    // Down finds no item it can select, so nothing is marked and Escape is needed to close the
    // menu.
    H.Press(win::VK_DOWN);
    EXPECT_EQ(PopupMenuSelected(0), nullptr);
    H.Press(win::VK_ESCAPE);
  });
  Menu->Popup(150, 150);
  EXPECT_EQ(Executed.size(), 1u);
}

TEST_F(TActionTest, ShortCutsOfTheFormsActionsExecuteEnabledActions) {
  Action->SetShortCut(ShortCut('K', TShiftState{ssCtrl}));
  // Together with the main shortcut this makes three key combinations, each pressed once below,
  // hence three executions.
  Action->SetSecondaryShortCuts({ShortCut(win::VK_F5, TShiftState{}), ShortCut('K', TShiftState{ssCtrl, ssShift})});
  Button->SetFocus();
  std::vector<std::string> Keys;
  // Logs key codes as decimal text, so 'K' would appear as "75" if it reached the button.
  Button->SetOnKeyDown([&](TObject*, Word& Key, TShiftState) { Keys.push_back(std::to_string(Key)); });
  H.Press('K', ksCtrl);
  H.Press(win::VK_F5);
  H.Press('K', ksCtrl | ksShift);
  EXPECT_EQ(Executed.size(), 3u);
  EXPECT_TRUE(std::find(Keys.begin(), Keys.end(), std::to_string('K')) == Keys.end())
      << "a shortcut that executed is not typed";

  // A disabled or suspended action lets the key through to the control.
  Action->SetEnabled(false);
  H.Press('K', ksCtrl);
  EXPECT_EQ(Executed.size(), 3u);
  // The one entry is the press made while the action was disabled; the two earlier K presses were
  // used up as shortcuts.
  EXPECT_EQ(std::count(Keys.begin(), Keys.end(), std::to_string('K')), 1);
  // Enabled again, so that in the last press only the suspended list can stop the action.
  Action->SetEnabled(true);
  List->SetState(asSuspended);
  H.Press('K', ksCtrl);
  EXPECT_EQ(Executed.size(), 3u);
}

TEST_F(TActionTest, ExecuteGoesToTheListFirstAndUpdatesAndAutoChecksTheAction) {
  std::vector<std::string> Order;
  List->SetOnExecute([&](TBasicAction* A, bool& Handled) {
    Order.push_back("list");
    // False for Action, so its own handler still runs after the list's; true for other actions,
    // whose handlers are then skipped.
    Handled = A != Action;
  });
  Action->SetOnUpdate([&](TObject*) { Order.push_back("update"); });
  // Each Execute flips the check: the first turns it on, the second off again.
  Action->SetAutoCheck(true);
  EXPECT_TRUE(Action->Execute());
  EXPECT_EQ(Order, (std::vector<std::string>{"update", "list"}));
  EXPECT_EQ(Executed.size(), 1u);
  EXPECT_TRUE(Action->Checked());
  Action->Execute();
  EXPECT_FALSE(Action->Checked());

  auto* Other = NewAction(u"Other");
  // Execute reports true although Other's handler never ran, since handling by the list counts.
  // The two log entries are both from Action.
  EXPECT_TRUE(Other->Execute());
  EXPECT_EQ(Executed.size(), 2u) << "the list handled it";
}

TEST_F(TActionTest, CheckingAnActionOfAGroupUnchecksTheOthersAndTheirItems) {
  auto* Second = NewAction(u"Second");
  auto* Elsewhere = NewAction(u"Elsewhere");
  Action->SetGroupIndex(1);
  Second->SetGroupIndex(1);
  // A checked action in another group shows that the unchecking stops at the group's edge.
  Elsewhere->SetGroupIndex(2);
  Elsewhere->SetChecked(true);
  auto* Menu = rtl::Create<TPopupMenu>(Form);
  auto* Item = rtl::Create<TMenuItem>(Menu);
  Item->SetAction(Action);
  Action->SetChecked(true);
  EXPECT_TRUE(Item->Checked());
  Second->SetAutoCheck(true);
  Second->Execute();
  EXPECT_TRUE(Second->Checked());
  EXPECT_FALSE(Action->Checked());
  EXPECT_FALSE(Item->Checked());
  EXPECT_TRUE(Elsewhere->Checked());
  // Outside a group this second run would flip the check off; within one, AutoCheck leaves it on.
  Second->Execute();
  EXPECT_TRUE(Second->Checked()) << "a checked action of a group stays checked";
}

TEST_F(TActionTest, AFreedActionLeavesItsClientsWithTheirOwnClicks) {
  Button->SetAction(Action);
  auto* Menu = rtl::Create<TPopupMenu>(Form);
  auto* Item = rtl::Create<TMenuItem>(Menu);
  Item->SetAction(Action);
  // Freed while still bound: the button, the item and the list each have to drop their pointer, or
  // the clicks below would reach a dead object.
  rtl::Free(Action);
  EXPECT_EQ(Button->Action(), nullptr);
  EXPECT_EQ(Item->Action(), nullptr);
  EXPECT_EQ(List->ActionCount(), 0);
  int Own = 0;
  Button->SetOnClick([&](TObject*) { ++Own; });
  H.Click(Button->Handle());
  Item->SetOnClick([&](TObject*) { ++Own; });
  Item->Click();
  EXPECT_EQ(Own, 2);
}

TEST_F(TActionTest, TheListFreesItsActionsAndForgetsOnesFreedOrMoved) {
  auto* Second = NewAction(u"Second");
  auto* Third = NewAction(u"Third");
  // The list starts as Action, Second, Third. Moving Third to 0 gives Third, Action, Second, and
  // handing Second to the other list leaves two.
  EXPECT_EQ(Second->Index(), 1);
  Third->SetIndex(0);
  EXPECT_EQ(List->Actions(0), Third);
  auto* Other = rtl::Create<TActionList>(Form);
  Second->SetActionList(Other);
  EXPECT_EQ(List->ActionCount(), 2);
  EXPECT_EQ(Second->ActionList(), Other);
  Button->SetAction(Third);
  // Takes Third and Action with it; Second survives because it now belongs to Other.
  rtl::Free(List);
  EXPECT_EQ(Button->Action(), nullptr) << "the list freed the action";
  EXPECT_EQ(Other->ActionCount(), 1);
}

TEST_F(TActionTest, CheckedAndGroupChangesAfterBindingReachEveryKindOfClient) {
  auto* Check = rtl::Create<TCheckBox>(Form);
  Check->SetParent(Form);
  auto* Radio = rtl::Create<TRadioButton>(Form);
  Radio->SetParent(Form);
  auto* Speed = rtl::Create<TSpeedButton>(Form);
  Speed->SetParent(Form);
  auto* Bar = rtl::Create<TToolBar>(Form);
  Bar->SetParent(Form);
  auto* Tool = rtl::Create<TToolButton>(Form);
  Tool->SetStyle(tbsCheck);
  Tool->SetParent(Bar);
  auto* Menu = rtl::Create<TPopupMenu>(Form);
  auto* Item = rtl::Create<TMenuItem>(Menu);
  Menu->Items()->Add(Item);
  int Changes = 0;
  // The menu item is no TControl, so it cannot go through this loop and is bound separately.
  for (TControl* Client : std::vector<TControl*>{Check, Radio, Speed, Tool}) Client->SetAction(Action);
  Item->SetAction(Action);
  // Set after the bindings, so the count covers just the three changes below: the group index,
  // checked on and checked off.
  Action->SetOnChange([&](TObject*) { ++Changes; });

  Action->SetGroupIndex(3);
  EXPECT_EQ(Speed->GroupIndex(), 3);
  EXPECT_EQ(Item->GroupIndex(), 3);

  // One entry for each of the five clients, so a single comparison shows whether they all follow.
  auto States = [&] {
    return std::vector<bool>{Check->Checked(), Radio->Checked(), Speed->Down(), Tool->Down(), Item->Checked()};
  };
  Action->SetChecked(true);
  EXPECT_EQ(States(), std::vector<bool>(5, true));
  Action->SetChecked(false);
  EXPECT_EQ(States(), std::vector<bool>(5, false)) << "a down button of a group comes up for its action";
  // Changing the check of a box or radio button must not pass for a user's click, which would
  // execute the action.
  EXPECT_TRUE(Executed.empty()) << "a change of the action is no click of its clients";
  EXPECT_EQ(Changes, 3);
}

}  // namespace
