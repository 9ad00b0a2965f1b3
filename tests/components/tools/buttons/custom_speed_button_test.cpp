// The tool panels' speed button: clicks repeated while held, a failing click ending the
// repeats, and the background's state rules and press offsets.

#include "components/tools/buttons/custom_speed_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;

// Opens the button's protected state, so that a test can paint from a state no mouse press led to
// and then read what the paint made of it.
class TProbeSpeedButton : public TCustomSpeedButtonVd {
 public:
  explicit TProbeSpeedButton(rtl::TComponent* AOwner) : TCustomSpeedButtonVd(AOwner) {}
  void ForceState(ui::TButtonState Value) { FState = Value; }
  ui::TButtonState CurrentState() const { return FState; }
};

class CustomSpeedButtonTest : public TStdTest {
 protected:
  TProbeSpeedButton* MakeButton() {
    auto* button = Make<TProbeSpeedButton>(10, 10, 24, 22);
    button->SetAutoRepeat(true);
    // The time is taken against Start as it stands when the click comes, so a test that sets Start
    // again measures from that moment.
    button->SetOnClick([this](rtl::TObject*) { Clicks.push_back(H.Clock().MonotonicMs() - Start); });
    return button;
  }
  // Moves in whole steps of 50 and so rounds up: 650 takes 13 steps, while 70 would take 2 and
  // move 100 ms.
  void RunFor(int Ms) {
    for (int t = 0; t < Ms; t += 50) H.Advance(50);
  }
  std::uint64_t Start = H.Clock().MonotonicMs();
  std::vector<std::uint64_t> Clicks;
};

TEST_F(CustomSpeedButtonTest, ClicksRepeatWhileHeldAndStopAtTheRelease) {
  TProbeSpeedButton* button = MakeButton();
  EXPECT_EQ(button->Color(), gfx::clMenu);
  EXPECT_EQ(button->GetButtonTheme(), 4);
  H.MouseDown(At(button, 5, 5));
  // Long enough for the repeats at 400, 500 and 600 and short of one at 700, so the fourth time,
  // 650, can come from the release alone.
  RunFor(650);
  H.MouseUp(At(button, 5, 5));  // the release over it is the usual click
  // Covers 700, 800 and 900, where a timer left running would add clicks.
  RunFor(300);
  EXPECT_EQ(Clicks, (std::vector<std::uint64_t>{400, 500, 600, 650}));
  EXPECT_FALSE(button->RepeatTimer()->Enabled());
  // Dragged off the button the press is no longer down: no repeats.
  Clicks.clear();
  Start = H.Clock().MonotonicMs();
  H.MouseDown(At(button, 5, 5));
  // The button is 24 wide, so x = 60 lies well outside it.
  H.MoveTo(At(button, 60, 5));
  RunFor(650);
  H.MouseUp(At(button, 60, 5));
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(CustomSpeedButtonTest, AFailingClickStopsTheRepeatsAndPassesOn) {
  TProbeSpeedButton* button = MakeButton();
  button->SetOnClick([](rtl::TObject*) { throw rtl::Exception(u"click failed"); });
  H.MouseDown(At(button, 5, 5));
  ui::TTimer* timer = button->RepeatTimer();
  ASSERT_TRUE(timer->Enabled());
  // The timer's handler is called directly, not through the clock, so the exception comes straight
  // back to this check.
  EXPECT_THROW(timer->OnTimer()(timer), rtl::Exception);
  EXPECT_FALSE(timer->Enabled());
  // The release over the button is a click as well; with the throwing handler still set it would
  // raise again, outside a check.
  button->SetOnClick(nullptr);
  H.MouseUp(At(button, 5, 5));
}

TEST_F(CustomSpeedButtonTest, BackgroundStateRulesAndPressOffsets) {
  TProbeSpeedButton* button = Make<TProbeSpeedButton>(10, 10, 24, 22);
  gfx::TDrawLog log;
  // Paints once into an empty log and hands back the offset. It starts at (-1, -1), which no case
  // expects, so an offset that was never written shows up. The recorder is taken off again because
  // the log is a local of this test.
  auto background = [&](gfx::TRect& PaintRect) {
    log.Clear();
    gfx::TPoint offset{-1, -1};
    button->Canvas()->Handle()->SetRecorder(&log);
    button->PaintBackground(PaintRect, offset);
    button->Canvas()->Handle()->SetRecorder(nullptr);
    return offset;
  };
  gfx::TRect rect;
  struct TCase {
    const char* Name;
    bool Flat;
    ui::TButtonState State;
    gfx::TPoint Offset;
    bool Pattern;
  };
  for (TCase c : std::vector<TCase>{{"up", false, ui::bsUp, {0, 0}, false},
                                    {"down", false, ui::bsDown, {1, 1}, false},
                                    {"exclusive", false, ui::bsExclusive, {1, 1}, true},
                                    {"flat down", true, ui::bsDown, {1, 1}, false},
                                    {"flat exclusive", true, ui::bsExclusive, {1, 1}, true}}) {
    SCOPED_TRACE(c.Name);
    button->SetFlat(c.Flat);
    button->ForceState(c.State);
    EXPECT_EQ(background(rect), c.Offset);
    const std::vector<gfx::TDrawRecord> fills = log.OfKind(gfx::dkFill);
    // The pattern is told by a fill that covers exactly the rectangle PaintBackground handed back;
    // fills of another size don't count.
    const bool patterned = std::any_of(fills.begin(), fills.end(), [&](const gfx::TDrawRecord& R) {
      return R.Rect == rect;
    });
    EXPECT_EQ(patterned, c.Pattern);
    if (c.Flat) {
      // The flat face gives up one pixel on each side: 24 by 22 becomes 1..23 by 1..21.
      EXPECT_EQ(rect, (gfx::TRect{1, 1, 23, 21}));
    }
  }
  // A disabled button shows disabled; enabled again it is up, or exclusive when down in a
  // group.
  button->SetEnabled(false);
  background(rect);
  EXPECT_EQ(button->CurrentState(), ui::bsDisabled);
  button->SetEnabled(true);
  // Puts the stale state back after enabling, so it has to be the paint that leaves it.
  button->ForceState(ui::bsDisabled);
  background(rect);
  EXPECT_EQ(button->CurrentState(), ui::bsUp);
  button->SetGroupIndex(3);
  button->SetDown(true);
  button->ForceState(ui::bsDisabled);
  background(rect);
  EXPECT_EQ(button->CurrentState(), ui::bsExclusive);

  // Themed: the toolbar element for a flat button, pressed offset (1, 0).
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  button->SetFlat(true);
  button->ForceState(ui::bsDown);
  EXPECT_EQ(background(rect), (gfx::TPoint{1, 0}));
  // Stops here when no element was drawn, since front() needs a record.
  ASSERT_FALSE(log.OfKind(gfx::dkElement).empty());
  EXPECT_EQ(log.OfKind(gfx::dkElement).front().Name, u"ttbButtonPressed");
  EXPECT_EQ(button->Canvas()->Font()->Color(), gfx::clHighlightText);
  // The active style is shared by the whole program; left set, later tests would run themed.
  gfx::TStyleManager::SetActiveStyle(nullptr);
}

}  // namespace
