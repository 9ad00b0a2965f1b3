// The speed button's state machine: a press shows it down, dragging out and back
// follows the pointer, a release over it clicks; grouped buttons stay down one at a
// time; the pointer over a button; a disabled one; a synthetic click.

#include <string>
#include <vector>

#include "platform/ui/buttons.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

class SpeedButtonTest : public TStdTest {
 protected:
  TSpeedButton* MakeButton(int Left, const char* Name, int GroupIndex = 0) {
    auto* button = Make<TSpeedButton>(Left, 10, 23, 22);
    button->SetGroupIndex(GroupIndex);
    button->SetOnClick(Record(Name));
    return button;
  }
  void ClickOn(TSpeedButton* Button) {
    H.MouseDown(At(Button, 10, 10));
    H.MouseUp(At(Button, 10, 10));
  }
};

TEST_F(SpeedButtonTest, PressDragOutDragBackAndReleaseClicks) {
  TSpeedButton* button = MakeButton(10, "click");
  struct TStep {
    const char* What;
    TButtonState State;
  };
  std::vector<TStep> seen;
  H.MouseDown(At(button, 10, 10));
  seen.push_back({"press", button->State()});
  H.MoveTo(At(button, 60, 10));
  seen.push_back({"out", button->State()});
  H.MoveTo(At(button, 5, 5));
  seen.push_back({"back", button->State()});
  EXPECT_TRUE(Events.empty());
  H.MouseUp(At(button, 5, 5));
  seen.push_back({"release", button->State()});
  const std::vector<TButtonState> expected{bsDown, bsUp, bsDown, bsUp};
  for (size_t I = 0; I < seen.size(); ++I) EXPECT_EQ(seen[I].State, expected[I]) << seen[I].What;
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
  EXPECT_FALSE(button->Down());
}

TEST_F(SpeedButtonTest, AReleaseOutsideOrARightPressDoesNotClick) {
  TSpeedButton* button = MakeButton(10, "click");
  H.MouseDown(At(button, 10, 10));
  H.MoveTo(At(button, 60, 10));
  H.MouseUp(At(button, 60, 10));
  EXPECT_EQ(button->State(), bsUp);
  H.Click(At(button, 10, 10), win::mkRight);
  EXPECT_EQ(button->State(), bsUp);
  EXPECT_TRUE(Events.empty());
}

TEST_F(SpeedButtonTest, GroupedButtonsStayDownOneAtATime) {
  TSpeedButton* a = MakeButton(10, "a", 1);
  TSpeedButton* b = MakeButton(40, "b", 1);
  TSpeedButton* other = MakeButton(70, "other", 2);
  other->SetDown(true);
  ClickOn(a);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), bsExclusive);
  ClickOn(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), bsUp);
  EXPECT_TRUE(other->Down());
  // Without AllowAllUp the down one stays down, and its click still fires.
  ClickOn(b);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(Events, (std::vector<std::string>{"a", "b", "b"}));
  // A press on the down button shows it exclusive while it lasts.
  H.MouseDown(At(b, 10, 10));
  EXPECT_EQ(b->State(), bsExclusive);
  H.MoveTo(At(b, 60, 10));
  EXPECT_EQ(b->State(), bsExclusive);
  H.MouseUp(At(b, 60, 10));
  EXPECT_TRUE(b->Down());
}

TEST_F(SpeedButtonTest, AllowAllUpIsSharedByTheGroupAndLetsTheDownOneUp) {
  TSpeedButton* a = MakeButton(10, "a", 1);
  TSpeedButton* b = MakeButton(40, "b", 1);
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  ClickOn(b);
  ClickOn(b);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(a->Down());
  // Down is only for grouped buttons.
  TSpeedButton* single = MakeButton(70, "single");
  single->SetDown(true);
  EXPECT_FALSE(single->Down());
}

// A button whose captured moves bring the state back up, as a descendant may do to
// refuse the click.
class TRefusingButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;

 protected:
  void MouseMove(TShiftState Shift, int X, int Y) override {
    TSpeedButton::MouseMove(Shift, X, Y);
    if (FDragging && FState == bsDown) FState = bsUp;
  }
};

TEST_F(SpeedButtonTest, AReleaseAfterTheStateLeftDownIsNoClick) {
  auto* button = Make<TRefusingButton>(10, 10, 23, 22);
  button->SetOnClick(Record("click"));
  H.MouseDown(At(button, 10, 10));
  H.MoveTo(At(button, 12, 10));
  H.MouseUp(At(button, 12, 10));
  EXPECT_TRUE(Events.empty());
}

TEST_F(SpeedButtonTest, ThePointerOverAnEnabledButtonIsTracked) {
  TSpeedButton* button = MakeButton(10, "click");
  button->SetFlat(true);
  H.MoveTo(At(button, 10, 10));
  EXPECT_TRUE(button->MouseInControl());
  H.MoveTo(At(button, 200, 100));
  EXPECT_FALSE(button->MouseInControl());
  button->SetEnabled(false);
  H.MoveTo(At(button, 10, 10));
  EXPECT_FALSE(button->MouseInControl());
}

TEST_F(SpeedButtonTest, ADisabledButtonIgnoresPressesButClicksSynthetically) {
  TSpeedButton* button = MakeButton(10, "click");
  button->SetEnabled(false);
  H.Pump();
  EXPECT_EQ(button->State(), bsDisabled);
  ClickOn(button);
  EXPECT_TRUE(Events.empty());
  button->Click();
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
  button->SetEnabled(true);
  H.Pump();
  EXPECT_EQ(button->State(), bsUp);
}

}  // namespace
