// The title-filter editor over a grid: its text rectangle, the list it keeps open while an
// item changes the filter, the look and the choice it drops down with, the wheel and the
// typing it keeps from the grid and the list, the values Up and Down step to; and the
// grid's handlers of its close-up and key presses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/grid_params.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "tests/grids/dbgrid/filter/filter_edit_fixture.h"

namespace filter_edit_test {

using namespace vd;
using vd_test::FilterEditTest;
using win::headless::ksCtrl;
using win::headless::ksShift;

TEST_F(FilterEditTest, TheTextRectangleLosesATopLineAndALineOnTheSideTheGridReadsTowards) {
  for (const bool rightToLeft : {false, true}) {
    Grid->RightToLeft = rightToLeft;
    ui::TRect combo = Edit->ComboEditRect();
    ui::TRect own{};
    Edit->GetEditRectForText(own);
    EXPECT_EQ(own.Top, combo.Top + 1) << rightToLeft;
    EXPECT_EQ(own.Bottom, combo.Bottom) << rightToLeft;
    EXPECT_EQ(own.Left, combo.Left + (rightToLeft ? 1 : 0)) << rightToLeft;
    EXPECT_EQ(own.Right, combo.Right - (rightToLeft ? 0 : 1)) << rightToLeft;
  }
}

// While an item changes the filter, the grid may take the focus (an applied filter moves
// the data); the list stays open under it, and closes on the next focus change.
TEST_F(FilterEditTest, TheListStaysOpenWhileAnItemChangesTheFilter) {
  Fill({u"v:Alpha", u"v:Beta"});
  ItemAt(1)->Action = [this] {
    auto inList = Filter->ListTracking().StayInFilterListBox();
    Grid->SetFocus();
    Edit->CloseUp(true);
  };
  ChooseWithKeys(1);
  H.Press(win::VK_SPACE, ksCtrl);
  EXPECT_EQ(Runs, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(Edit->ListVisible());
  Edit->SetFocus();
  Grid->SetFocus();
  EXPECT_FALSE(Edit->ListVisible());

  // An editor bound to no column has no filter to protect.
  Edit->SetColumn(nullptr);
  Edit->DropDown(nullptr);
  auto inList = Filter->ListTracking().StayInFilterListBox();
  Edit->CloseUp(false);
  EXPECT_FALSE(Edit->ListVisible());
}

TEST_F(FilterEditTest, TheListOpensWithNothingChosenInTheGridsLookAndTheTextKept) {
  Fill({u"c:(All)", u"v:Alpha", u"v:Beta"});
  Grid->SetColor(gfx::clYellow);
  Grid->Font()->SetSize(14);
  const struct {
    TGridSelectionDrawStyleVd Style;
    bool FocusFrame;
  } looks[] = {{gsdsClassicVd, true}, {gsdsGridThemedVd, false}};
  for (const auto& look : looks) {
    Grid->SelectionDrawParams()->SetSelectionStyle(look.Style);
    Grid->SelectionDrawParams()->SetDrawFocusFrame(look.FocusFrame);
    Edit->InternalSetItemIndex(-1);
    H.Press(win::VK_DOWN);
    ASSERT_EQ(Edit->ItemIndex(), 1);
    ASSERT_EQ(Edit->Text(), u"Alpha");
    Edit->DropDown(nullptr);
    ASSERT_TRUE(Edit->ListVisible());
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(List()->ItemIndex(), -1);
    EXPECT_EQ(Edit->Text(), u"Alpha");
    EXPECT_EQ(List()->SelectionDrawParams()->GetActualSelectionStyle(), look.Style);
    EXPECT_EQ(List()->SelectionDrawParams()->DrawFocusFrame(), look.FocusFrame);
    EXPECT_EQ(List()->Color(), gfx::clYellow);
    EXPECT_EQ(List()->Font()->Size(), 14);
    H.Press(win::VK_ESCAPE);
    ASSERT_FALSE(Edit->ListVisible());
  }
}

TEST_F(FilterEditTest, TheWheelEndsAtTheEditorAndTypingLeavesTheListWhereItWas) {
  Fill({u"Alpha", u"Beta", u"Gamma"});
  int gridWheels = 0;
  Grid->SetOnMouseWheel([&](rtl::TObject*, ui::TShiftState, int, gfx::TPoint, bool&) { ++gridWheels; });
  for (const int delta : {-120, 120}) H.Wheel(Edit->Handle(), delta);
  EXPECT_EQ(gridWheels, 0);
  EXPECT_EQ(Edit->ItemIndex(), -1);
  EXPECT_EQ(Edit->Text(), u"");

  ChooseWithKeys(2);
  H.Type(u"Be");
  EXPECT_TRUE(Edit->ListVisible());
  EXPECT_EQ(List()->ItemIndex(), 2);
  EXPECT_EQ(Edit->Text().substr(0, 2), u"Be");
}

// Up and Down in the closed editor, from a start index; plain entries count as values.
TEST_F(FilterEditTest, UpAndDownStepOverCommandsAndNeverBackToTheFirstEntry) {
  const struct {
    rtl::Integer Start;
    win::WORD Key;
    rtl::Integer Expected;
  } cases[] = {
      {-1, win::VK_DOWN, 0}, {0, win::VK_DOWN, 2}, {2, win::VK_DOWN, 4}, {4, win::VK_DOWN, 4},
      {-1, win::VK_UP, 4},   {4, win::VK_UP, 2},   {2, win::VK_UP, 2},   {3, win::VK_UP, 2},
  };
  for (const auto& c : cases) {
    Fill({u"Alpha", u"c:(All)", u"v:Beta", u"c:-", u"v:Gamma"});
    Edit->InternalSetItemIndex(c.Start);
    Edit->SetSelLength(0);
    H.Press(c.Key);
    EXPECT_EQ(Edit->ItemIndex(), c.Expected) << c.Start << (c.Key == win::VK_UP ? " up" : " down");
    if (c.Expected != c.Start) {
      EXPECT_EQ(Edit->Text(), Edit->Items()->Strings(c.Expected));
      EXPECT_EQ(Edit->SelLength(), static_cast<int>(Edit->Text().size())) << c.Start;
    }
  }

  // A choice left beyond a list that shrank: the last value, or nothing without one.
  Fill({u"Alpha", u"c:(All)", u"v:Beta", u"c:-", u"v:Gamma", u"v:Delta"});
  Edit->InternalSetItemIndex(5);
  Edit->Items()->Delete(5);
  H.Press(win::VK_UP);
  EXPECT_EQ(Edit->ItemIndex(), 4);
  Fill({u"Alpha", u"c:(All)", u"v:Beta"});
  Edit->InternalSetItemIndex(2);
  Edit->Items()->Delete(2);
  H.Press(win::VK_UP);
  EXPECT_EQ(Edit->ItemIndex(), -1);

  Fill({u"Alpha", u"v:Beta"});
  Edit->InternalSetItemIndex(-1);
  Edit->SetReadOnly(true);
  Edit->SelectNextValue(false);
  EXPECT_EQ(Edit->ItemIndex(), -1);
}

// The close keeps the list's size in the filter and ends its tracking; an accepted close
// runs the chosen item, after which the editor shows the filter the item left rather than
// the item's caption. The "keep the other checks" mode ends with the list, however it
// closed.
TEST_F(FilterEditTest, AnAcceptedCloseRunsTheChosenItemAndEveryCloseEndsTheListsModes) {
  Fill({u"c:(Empty)", u"v:Alpha", u"v:Beta", u"v:Gamma", u"v:Delta"});
  ItemAt(0)->Action = [this] { Filter->SetExpressionStr(u"=Null"); };

  ChooseWithKeys(2);
  Filter->ListTracking().SetPopupListboxDownIndex(2);
  List()->SetBounds(List()->Left(), List()->Top(), 180, 2 * List()->ItemHeight() + List()->GetBorderSize());
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Edit->ListVisible());
  EXPECT_EQ(Runs, (std::vector<std::string>{"2"}));
  EXPECT_EQ(Filter->ListTracking().PopupListboxDownIndex(), -1);
  EXPECT_EQ(Filter->DropDownListWidth(), 180);
  EXPECT_EQ(Filter->DropDownListRows(), 2);

  // After clicks in the list, a value chosen with the keys keeps the other checks.
  ChooseWithKeys(3);
  Filter->ListTracking().SetEnterNotClearData(true);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Runs, (std::vector<std::string>{"2", "3+"}));
  EXPECT_FALSE(Filter->ListTracking().EnterNotClearData());

  ChooseWithKeys(1);
  Filter->ListTracking().SetEnterNotClearData(true);
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Edit->ListVisible());
  EXPECT_EQ(Runs.size(), 2u);
  EXPECT_FALSE(Filter->ListTracking().EnterNotClearData());

  ChooseWithKeys(0);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Runs.back(), "0");
  EXPECT_EQ(Filter->ExpressionStr(), u"=Null");
  EXPECT_EQ(Edit->Text(), u"=Null");

  ItemAt(4)->Action = [] { throw rtl::Exception(u"no values"); };
  ChooseWithKeys(4);
  Filter->ListTracking().SetEnterNotClearData(true);
  EXPECT_THROW(Edit->CloseUp(true), rtl::Exception);
  EXPECT_FALSE(Filter->ListTracking().EnterNotClearData());
}

TEST_F(FilterEditTest, CtrlSpaceRunsTheChosenValueAndKeepsTheListAndTheChoice) {
  Fill({u"c:(All)", u"v:Alpha", u"v:Beta"});
  ChooseWithKeys(2);
  H.Press(win::VK_SPACE, ksCtrl);
  H.Press(win::VK_SPACE, ksCtrl);
  EXPECT_EQ(Runs, (std::vector<std::string>{"2", "2+"}));
  EXPECT_TRUE(Edit->ListVisible());
  EXPECT_EQ(List()->ItemIndex(), 2);
  EXPECT_TRUE(Filter->ListTracking().EnterNotClearData());
  EXPECT_EQ(Edit->Text(), u"");

  // Space alone or with Shift as well is typed, and runs nothing.
  H.Press(win::VK_SPACE, ksCtrl | ksShift);
  H.Press(win::VK_SPACE);
  EXPECT_EQ(Runs.size(), 2u);

  // A command closes the list, and the close runs it.
  H.Press(win::VK_UP);
  H.Press(win::VK_UP);
  ASSERT_EQ(List()->ItemIndex(), 0);
  H.Press(win::VK_SPACE, ksCtrl);
  EXPECT_FALSE(Edit->ListVisible());
  EXPECT_EQ(Runs, (std::vector<std::string>{"2", "2+", "0+"}));
  EXPECT_FALSE(Filter->ListTracking().EnterNotClearData());
}

}  // namespace filter_edit_test
