// Hints: the hint window's size, place and manners (topmost, never active, the pointer
// passes through), the short and long parts of a hint, and the application's logic: the
// pause before a hint shows, the control's say through CM_HINTSHOWPAUSE and
// CM_HINTSHOW, and what hides it again.

#include <functional>

#include "platform/ui/hint_window.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/styles.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// A box whose hint messages are answered by the test. With no handler set it behaves as a plain
// TCustomControl.
class THintBox : public TCustomControl {
 public:
  explicit THintBox(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}
  std::function<void(TMessage&)> OnHintShow;
  std::function<void(int&)> OnHintPause;

 protected:
  // A CM_HINTSHOW handler replaces the inherited handling, so the result and the hint info stay as
  // the handler left them. A pause handler only edits the number, and the message still goes on to
  // the base class.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == win::CM_HINTSHOW && OnHintShow) {
      OnHintShow(Message);
      return;
    }
    // LParam carries the address of the pause, so writing to the int changes the sender's own
    // value.
    if (Message.Msg == win::CM_HINTSHOWPAUSE && OnHintPause) OnHintPause(*reinterpret_cast<int*>(Message.LParam));
    TCustomControl::Dispatch(Message);
  }
};

class HintTest : public TAppTest {
 protected:
  // Box covers x 10 to 110 of the form and Plain 150 to 250, so the pointer can go from one to the
  // other without a click. AddHintBox turns ShowHint on, hence the call that turns it off again
  // for Plain.
  HintTest() {
    Application()->Handle();
    Form = MakeForm(100, 100, 300, 200);
    Box = AddHintBox(10, u"Short|Long");
    Plain = AddHintBox(150, u"");
    Plain->SetShowHint(false);
    Form->Show();
    H.Pump();
  }
  // Runs before the base fixture is torn down, so no hint is left over from a test that ends with
  // one showing.
  ~HintTest() override { CancelHint(); }

  THintBox* AddHintBox(int Left, const rtl::String& Hint) {
    auto* box = rtl::Create<THintBox>(Form);
    box->SetParent(Form);
    box->SetBounds(Left, 10, 100, 40);
    box->SetHint(Hint);
    box->SetShowHint(true);
    return box;
  }
  gfx::TPoint At(TControl* Control, gfx::TPoint Client) { return Control->ClientToScreen(Client); }
  // The window's rectangle in screen coordinates, the same ones At returns, so the two can be
  // compared directly.
  static gfx::TRect Bounds(THintWindow* Window) {
    gfx::TRect r{};
    win::GetWindowRect(Window->Handle(), r);
    return r;
  }

  TForm* Form;
  THintBox* Box;
  THintBox* Plain;
};

TEST(HintTextTest, TheShortHintIsBeforeTheBarAndTheLongOneAfter) {
  struct Case {
    const char16_t* Hint;
    const char16_t* Short;
    const char16_t* Long;
  };
  // Only the first bar splits: "a|b|c" gives "a" and "b|c". Without a bar the whole text serves as
  // both parts, while "|Only long" leaves the short part empty.
  const Case cases[] = {{u"Save|Save the options", u"Save", u"Save the options"},
                        {u"Save", u"Save", u"Save"},
                        {u"|Only long", u"", u"Only long"},
                        {u"a|b|c", u"a", u"b|c"},
                        {u"", u"", u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetShortHint(c.Hint), c.Short);
    EXPECT_EQ(GetLongHint(c.Hint), c.Long);
  }
}

TEST_F(HintTest, TheHintShowsBelowThePointerAfterTheHintPauseAndHidesAfterTheHidePause) {
  const gfx::TPoint at = At(Box, {20, 15});
  H.MoveTo(at);
  // One step short of the pause nothing may show. The single step after it completes the pause,
  // which pins the limit exactly.
  H.Advance(Application()->HintPause() - 1);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  H.Advance(1);
  THintWindow* window = ActiveHintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), u"Short");
  const gfx::TRect r = Bounds(window);
  EXPECT_EQ(r.Left, at.X);
  // The hint hangs 20 pixels under the pointer, with its left edge at the pointer's X.
  EXPECT_EQ(r.Top, at.Y + 20);
  // Only the size is compared, as CalcHintRect gives a rectangle at (0, 0) and not at the place of
  // showing.
  EXPECT_EQ(r.Size(), window->CalcHintRect(Screen()->Width(), u"Short", nullptr).Size());
  EXPECT_EQ(window->Color(), Application()->HintColor());

  // Moving inside the control keeps it.
  H.MoveTo(At(Box, {30, 16}));
  // The same window must still be there, not a second one with the same text.
  EXPECT_EQ(ActiveHintWindow(), window);
  H.Advance(Application()->HintHidePause());
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

TEST_F(HintTest, TheHintWindowIsATopmostToolWindowThatNeverActivatesAndLetsThePointerThrough) {
  H.MoveTo(At(Box, {20, 15}));
  H.Advance(Application()->HintPause());
  THintWindow* window = ActiveHintWindow();
  ASSERT_NE(window, nullptr);
  // The style comes back as a signed, pointer-wide value. The cast makes it fit the unsigned style
  // bits tested below.
  const auto ex = static_cast<win::DWORD>(win::GetWindowLongPtr(window->Handle(), win::GWL_EXSTYLE));
  EXPECT_NE(ex & win::WS_EX_TOPMOST, 0u);
  EXPECT_NE(ex & win::WS_EX_TOOLWINDOW, 0u);
  // The form was active before the hint came up and has to stay so.
  EXPECT_EQ(win::GetActiveWindow(), Form->Handle());
  gfx::TRect r = Bounds(window);
  // WM_NCHITTEST takes a screen point packed in LParam. HTTRANSPARENT passes the mouse on to the
  // window below, so the hint never takes it from the control.
  EXPECT_EQ(win::SendMessage(window->Handle(), win::WM_NCHITTEST, 0, win::PointToLParam(r.TopLeft())),
            win::HTTRANSPARENT);
}

TEST_F(HintTest, KeysClicksAndLeavingTheControlHideTheHint) {
  struct Case {
    const char* Name;
    std::function<void()> End;
  };
  // Shift alone is enough for the key case, though it types no character.
  const Case cases[] = {
      {"key", [this] { H.Press(win::VK_SHIFT); }},
      {"click",
       [this] {
         H.Click(At(Box, {20, 15}));
       }},
      {"move to a control without hints",
       [this] {
         H.MoveTo(At(Plain, {5, 5}));
       }},
      {"move off the window",
       [this] {
         H.MoveTo(gfx::TPoint{900, 900});
       }},
  };
  // Each round begins with a visible hint and ends with the pointer at (900, 900), outside the
  // form, so that the next move enters Box afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    H.MoveTo(At(Box, {20, 15}));
    H.Advance(Application()->HintPause());
    ASSERT_NE(ActiveHintWindow(), nullptr);
    c.End();
    H.Pump();
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    // Nothing shows up later either.
    H.Advance(Application()->HintPause() * 2);
    // After the key and the click the pointer still rests on Box, so this wait also proves that
    // the hint is not started again there.
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    H.MoveTo(gfx::TPoint{900, 900});
    H.Pump();
  }
}

TEST_F(HintTest, AClickDuringThePauseStopsTheHint) {
  H.MoveTo(At(Box, {20, 15}));
  // Half a pause, the press, then a whole pause: one and a half in all. A wait that survived the
  // press would have run out by now.
  H.Advance(Application()->HintPause() / 2);
  H.MouseDown(At(Box, {20, 15}));
  H.Advance(Application()->HintPause());
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  H.MouseUp(At(Box, {20, 15}));
}

TEST_F(HintTest, TheControlMayChangeThePauseAndTheHintOrRefuseIt) {
  // The handler stays set for the whole test, so the second part waits 100 as well.
  Box->OnHintPause = [](int& Pause) { Pause = 100; };
  Box->OnHintShow = [](TMessage& Message) {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    // The info arrives filled in: the short part as text, the application's hide pause, and the
    // pointer in the control's client coordinates, (20, 15) as passed to At.
    EXPECT_EQ(info->HintStr, u"Short");
    EXPECT_EQ(info->HideTimeout, Application()->HintHidePause());
    EXPECT_EQ(info->CursorPos, (gfx::TPoint{20, 15}));
    info->HintStr = u"Edited";
    info->HintPos = gfx::TPoint{50, 60};
    info->HideTimeout = 300;
    // Zero lets the hint show with the edited values. The second handler below answers 1, which
    // refuses it.
    Message.Result = 0;
  };
  H.MoveTo(At(Box, {20, 15}));
  H.Advance(100);
  THintWindow* window = ActiveHintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), u"Edited");
  // HintPos is a screen position and is used as given, without the 20 pixels added below the
  // pointer.
  EXPECT_EQ(Bounds(window).TopLeft(), (gfx::TPoint{50, 60}));
  H.Advance(300);
  EXPECT_EQ(ActiveHintWindow(), nullptr);

  // The pointer leaves first, so that coming back counts as a new entry and asks the control
  // again.
  H.MoveTo(gfx::TPoint{900, 900});
  Box->OnHintShow = [](TMessage& Message) { Message.Result = 1; };
  H.MoveTo(At(Box, {20, 15}));
  H.Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

TEST_F(HintTest, NoHintWithoutShowHintAnywhereOrWithHintsOffForTheApplication) {
  H.MoveTo(At(Plain, {5, 5}));
  H.Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr);

  H.MoveTo(gfx::TPoint{900, 900});
  // Switched off while the pointer is outside, so Box is entered with hints already off.
  Application()->SetShowHint(false);
  H.MoveTo(At(Box, {20, 15}));
  H.Advance(1000);
  Application()->SetShowHint(true);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

TEST_F(HintTest, AControlFreedDuringThePauseShowsNothing) {
  H.MoveTo(At(Box, {20, 15}));
  // The pause is still running for this control and must not reach it any more. The Box member
  // dangles from here on, so nothing later in the test may use it.
  rtl::Free(Box);
  H.Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

TEST_F(HintTest, CalcHintRectWrapsWithinTheMaximumWidth) {
  THintWindow* window = rtl::Create<THintWindow>(Owner);
  const gfx::TRect one = window->CalcHintRect(1000, u"alpha beta", nullptr);
  // Ten pixels less than the one-line width forces a break at the blank, which makes the hint
  // narrower and taller.
  const gfx::TRect wrapped = window->CalcHintRect(one.Width() - 10, u"alpha beta", nullptr);
  EXPECT_EQ(one.TopLeft(), (gfx::TPoint{0, 0}));
  EXPECT_LT(wrapped.Width(), one.Width());
  EXPECT_GT(wrapped.Height(), one.Height());
  // The canvas must measure with the window's own font, or the widths compared next would not
  // match.
  window->Canvas()->SetFont(window->Font());
  EXPECT_EQ(one.Width(), window->Canvas()->TextWidth(u"alpha beta") + 6);
  EXPECT_GE(one.Height(), window->Canvas()->TextHeight(u"alpha beta") + 2);

  // A hint near the screen's corner is moved back onto the monitor.
  window->ActivateHint(gfx::TRect{1250, 1000, 1350, 1030}, u"edge");
  // The hint asked for is 100 by 30 and would end at (1350, 1030). It keeps its size and moves
  // back until it ends at (1280, 1024), so it starts at 1280 - 100 = 1180 and 1024 - 30 = 994.
  EXPECT_EQ(Bounds(window), (gfx::TRect{1180, 994, 1280, 1024}));
}

}  // namespace
