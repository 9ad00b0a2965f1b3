// The spin edit: setting Value clamps and fires OnChange; the keys and the buttons step
// by Increment and stop at the limits; a held button repeats; typed text reads as the
// value and is brought within the limits on leaving.

#include "platform/ui/spin_edit.h"

#include <climits>
#include <string>
#include <vector>

#include "platform/ui/lists.h"
#include "tests/platform/ui/lists_fixture.h"

namespace {

using namespace ui;

class SpinEditTest : public TListsTest {
 protected:
  TSpinEdit* MakeSpin(int Min, int Max) {
    auto* spin = Make<TSpinEdit>(10, 10, 80, 21);
    spin->SetMinValue(Min);
    spin->SetMaxValue(Max);
    spin->SetOnChange([this, spin](TObject*) { Changes.push_back(spin->Value()); });
    return spin;
  }
  // A point on the up (or down) button, in screen coordinates.
  TPoint ButtonPoint(TSpinEdit* Spin, bool Up) {
    TSpinButton* button = Spin->Button();
    TPoint p{button->ClientWidth() / 2, Up ? 3 : button->ClientHeight() - 3};
    win::ClientToScreen(button->Handle(), p);
    return p;
  }
  std::vector<int> Changes;
};

TEST_F(SpinEditTest, SettingValueClampsToTheLimitsAndFiresOnChange) {
  TSpinEdit* spin = MakeSpin(0, 240);
  struct {
    int Set;
    int Expected;
  } cases[] = {{17, 17}, {300, 240}, {240, 240}, {-5, 0}, {0, 0}};
  for (const auto& c : cases) {
    spin->SetValue(c.Set);
    EXPECT_EQ(spin->Value(), c.Expected) << "set " << c.Set;
    EXPECT_EQ(spin->Text(), rtl::IntToStr(c.Expected)) << "set " << c.Set;
  }
  // The same text twice is no change.
  EXPECT_EQ(Changes, (std::vector<int>{17, 240, 0}));

  // Equal limits (both 0 by default) do not limit at all.
  TSpinEdit* free = MakeSpin(0, 0);
  free->SetValue(-1000);
  EXPECT_EQ(free->Value(), -1000);
}

TEST_F(SpinEditTest, KeysAndButtonsStepByIncrementAndStopAtTheLimits) {
  TSpinEdit* spin = MakeSpin(0, 10);
  spin->SetIncrement(4);
  spin->SetFocus();
  H.Press(win::VK_UP);
  H.Press(win::VK_UP);
  EXPECT_EQ(spin->Value(), 8);
  H.Press(win::VK_UP);
  H.Press(win::VK_UP);
  EXPECT_EQ(spin->Value(), 10);
  H.Click(ButtonPoint(spin, false));
  EXPECT_EQ(spin->Value(), 6);
  H.Click(ButtonPoint(spin, false));
  H.Click(ButtonPoint(spin, false));
  H.Press(win::VK_DOWN);
  EXPECT_EQ(spin->Value(), 0);
  H.Click(ButtonPoint(spin, true));
  EXPECT_EQ(spin->Value(), 4);
  EXPECT_EQ(Changes, (std::vector<int>{4, 8, 10, 6, 2, 0, 4}));
  EXPECT_TRUE(spin->Focused());
}

TEST_F(SpinEditTest, AHeldButtonRepeatsAfter400MsThenEvery100MsUntilReleased) {
  TSpinEdit* spin = MakeSpin(0, 100);
  const TPoint up = ButtonPoint(spin, true);
  H.MouseDown(up);
  EXPECT_EQ(spin->Value(), 1);
  H.Advance(399);
  EXPECT_EQ(spin->Value(), 1);
  H.Advance(1);
  EXPECT_EQ(spin->Value(), 2);
  H.Advance(300);
  EXPECT_EQ(spin->Value(), 5);
  H.MouseUp(up);
  H.Advance(1000);
  EXPECT_EQ(spin->Value(), 5);
}

TEST_F(SpinEditTest, TypedTextReadsAsTheValueAndLeavingBringsItWithinTheLimits) {
  TSpinEdit* spin = MakeSpin(1, 240);
  auto* other = Make<TSpinEdit>(10, 50, 80, 21);
  spin->SetFocus();
  spin->SelectAll();
  H.Type(u"12x");
  EXPECT_EQ(spin->Text(), u"12");
  EXPECT_EQ(spin->Value(), 12);
  spin->SelectAll();
  H.Type(u"999");
  EXPECT_EQ(spin->Value(), 240);
  EXPECT_EQ(spin->Text(), u"999");
  other->SetFocus();
  EXPECT_EQ(spin->Text(), u"240");

  // Text that is no number reads as MinValue and is left for the user to mend.
  spin->SetText(u"");
  EXPECT_EQ(spin->Value(), 1);
  spin->SetFocus();
  other->SetFocus();
  EXPECT_EQ(spin->Text(), u"");
}

TEST_F(SpinEditTest, WithTheEditorOffOnlyTheStepsChangeTheValue) {
  TSpinEdit* spin = MakeSpin(0, 240);
  spin->SetEditorEnabled(false);
  spin->SetValue(5);
  spin->SetFocus();
  spin->SelectAll();
  H.Type(u"7");
  H.Press(win::VK_BACK);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(spin->Text(), u"5");
  H.Press(win::VK_UP);
  EXPECT_EQ(spin->Value(), 6);
}

TEST_F(SpinEditTest, TheButtonsFollowTheRightEdgeAndTheHeight) {
  TSpinEdit* spin = MakeSpin(0, 10);
  spin->HandleNeeded();
  for (const TSize size : {TSize{120, 21}, TSize{60, 30}}) {
    spin->SetBounds(spin->Left(), spin->Top(), size.cx, size.cy);
    const TRect client = spin->ClientRect();
    const TRect button = spin->Button()->BoundsRect();
    EXPECT_EQ(button.Right, client.Right) << size.cx;
    EXPECT_EQ(button.Top, 0) << size.cx;
    EXPECT_EQ(button.Bottom, client.Bottom) << size.cx;
  }
}

TEST_F(SpinEditTest, AStepPastTheLargestIntegerStopsThere) {
  TSpinEdit* spin = MakeSpin(0, 0);
  spin->SetValue(INT_MAX);
  spin->SetIncrement(10);
  spin->SetFocus();
  H.Press(win::VK_UP);
  EXPECT_EQ(spin->Value(), INT_MAX);
  spin->SetValue(INT_MIN);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(spin->Value(), INT_MIN);
}

}  // namespace
