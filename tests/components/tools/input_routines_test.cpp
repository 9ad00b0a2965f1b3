/*
 * Checks helpers that look at waiting input: taking a pending click off the message queue, posting
 * a message only once, judging double clicks, reading button and key state, and broadcasting a
 * message through a component tree. Most tests run on a headless window system that supplies the
 * queue and the simulated input. The click tests post a mouse message, call a helper and then look
 * at the queue again, so both the answer and its effect on the queue are checked.
 */
#include "components/tools/input_routines.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/base/platform_helpers.h"
#include "platform/gfx/metrics.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace {

using gfx::TPoint;

class TGraphicBox : public ui::TGraphicControl {
 public:
  explicit TGraphicBox(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {}
};

// A form with a windowed control and two graphic controls side by side.
class PendingClicks : public ::testing::Test {
 protected:
  PendingClicks() {
    Form->SetBounds(100, 100, 400, 300);
    Windowed->SetParent(Form.get());
    // The bounds decide the points used in the cases below: the graphic control covers x 150 to
    // 200 and y 10 to 40 of the form, and its sibling starts at x 210, so (160, 20) hits the first
    // and (220, 20) the second.
    Windowed->SetBounds(10, 10, 100, 50);
    Graphic->SetParent(Form.get());
    Graphic->SetBounds(150, 10, 50, 30);
    Sibling->SetParent(Form.get());
    Sibling->SetBounds(210, 10, 50, 30);
    Windowed->HandleNeeded();
    H.Pump();
  }
  ~PendingClicks() override { Drain(); }

  // Counts the matching messages by removing them and then posting them back, so the queue still
  // holds them afterwards, though behind any others.
  static int Pending(win::HWND Wnd, win::UINT Msg) {
    std::vector<win::MSG> taken;
    win::MSG msg;
    while (win::PeekMessage(msg, Wnd, Msg, Msg, win::PM_REMOVE)) taken.push_back(msg);
    // Posting back waits until the queue has run out of matches; done inside the loop above, each
    // message would be found again and the loop would not end.
    for (const win::MSG& m : taken) win::PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    return static_cast<int>(taken.size());
  }
  static void Drain() {
    win::MSG msg;
    // The range from button down to double click also takes in button up, and window 0 matches any
    // window of the thread.
    while (win::PeekMessage(msg, 0, win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK, win::PM_REMOVE)) {
    }
  }

  // Declared first, so the headless system exists before the form is created and is destroyed
  // after it.
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  ui::TCustomControl* Windowed = rtl::Create<ui::TCustomControl>(Form.get());
  TGraphicBox* Graphic = rtl::Create<TGraphicBox>(Form.get());
  TGraphicBox* Sibling = rtl::Create<TGraphicBox>(Form.get());
};

TEST_F(PendingClicks, ConsumeOnlyAPressOrDoubleClickOverTheControl) {
  struct Case {
    const char* Name;
    // A graphic control has no window of its own, so its messages are posted to the form and carry
    // the form's coordinates.
    bool OnWindowed;  // the windowed control (its own coordinates), else the graphic one (the form's)
    win::UINT Msg;
    TPoint Point;
    bool Client;  // ConsumePendingClientClickVd
    // False for the windowed control even on a press inside it: this helper answers only for the
    // graphic control in these cases, while the client variant serves both.
    bool Click;   // ConsumePendingClickVd
  };
  const Case cases[] = {
      {"windowed: down", true, win::WM_LBUTTONDOWN, {5, 5}, true, false},
      {"windowed: double click", true, win::WM_LBUTTONDBLCLK, {5, 5}, true, false},
      {"windowed: up", true, win::WM_LBUTTONUP, {5, 5}, false, false},
      {"windowed: outside the client area", true, win::WM_LBUTTONDOWN, {150, 5}, false, false},
      {"graphic: down", false, win::WM_LBUTTONDOWN, {160, 20}, true, true},
      {"graphic: double click", false, win::WM_LBUTTONDBLCLK, {160, 20}, true, true},
      {"graphic: up", false, win::WM_LBUTTONUP, {160, 20}, false, false},
      {"graphic: outside", false, win::WM_LBUTTONDOWN, {300, 200}, false, false},
      {"graphic: over a sibling", false, win::WM_LBUTTONDOWN, {220, 20}, false, false},
  };
  for (const Case& c : cases) {
    ui::TControl* control = c.OnWindowed ? static_cast<ui::TControl*>(Windowed) : Graphic;
    const win::HWND wnd = c.OnWindowed ? Windowed->Handle() : Form->Handle();
    for (bool client : {true, false}) {
      // A refused message stays in the queue, so it is cleared before the next helper is tried on
      // a fresh one.
      Drain();
      win::PostMessage(wnd, c.Msg, 0, win::PointToLParam(c.Point));
      const bool answer = client ? vd::ConsumePendingClientClickVd(control) : vd::ConsumePendingClickVd(control);
      EXPECT_EQ(answer, client ? c.Client : c.Click) << c.Name << (client ? " (client)" : "");
      // The answer and the queue must agree: true means that the message was taken, false that it
      // is still waiting.
      EXPECT_EQ(Pending(wnd, c.Msg), answer ? 0 : 1) << c.Name << (client ? " (client)" : "");
    }
  }
}

TEST(InputRoutines, PostsOnceWhileTheMessageWaits) {
  win::headless::THeadless H;
  const win::UINT msg = win::WM_USER + 321;
  vd::PostMessageOnceVd(msg, 1, 2);
  vd::PostMessageOnceVd(msg, 3, 4);
  win::MSG got;
  ASSERT_TRUE(win::PeekMessage(got, 0, msg, msg, win::PM_REMOVE));
  EXPECT_EQ(got.hwnd, ui::Application()->Handle());
  // The first call's parameters survive; the second call, with 3 and 4, neither replaces nor
  // follows the waiting message.
  EXPECT_EQ(got.wParam, 1u);
  EXPECT_FALSE(win::PeekMessage(got, 0, msg, msg, win::PM_REMOVE));
}

TEST(InputRoutines, DoubleClickLimitsAreInclusive) {
  const rtl::Cardinal time = win::GetDoubleClickTime();
  const int dx = gfx::GetSystemMetrics(gfx::SM_CXDOUBLECLK);
  const int dy = gfx::GetSystemMetrics(gfx::SM_CYDOUBLECLK);
  const TPoint first{100, 100};
  EXPECT_TRUE(vd::IsDoubleClickVd(first, first, time));
  EXPECT_FALSE(vd::IsDoubleClickVd(first, first, time + 1));
  // Both distances sit exactly on their limits, with one of them negative, so the limits apply in
  // either direction. One pixel more on a single axis is enough to fail, as the next two checks
  // show.
  EXPECT_TRUE(vd::IsDoubleClickVd(first, TPoint{100 + dx, 100 - dy}, 0));
  EXPECT_FALSE(vd::IsDoubleClickVd(first, TPoint{100 + dx + 1, 100}, 0));
  EXPECT_FALSE(vd::IsDoubleClickVd(first, TPoint{100, 100 + dy + 1}, 0));
  EXPECT_FALSE(vd::IsDoubleClickVd(first, TPoint{105, 100}, time + 1));
}

TEST(InputRoutines, ButtonAndModifierStateFollowTheInput) {
  win::headless::THeadless H;
  EXPECT_FALSE(vd::IsMouseButtonDownVd(ui::mbLeft));
  EXPECT_TRUE(vd::GetShiftStateVd().Empty());
  H.KeyDown(win::VK_SHIFT);
  H.KeyDown(win::VK_CONTROL);
  EXPECT_EQ(vd::GetShiftStateVd(), (ui::TShiftState{ui::ssShift, ui::ssCtrl}));
  // The keys are released before the mouse part, so no modifier stays held in the simulated
  // keyboard.
  H.KeyUp(win::VK_CONTROL);
  H.KeyUp(win::VK_SHIFT);
  H.MouseDown(TPoint{5, 5}, win::mkRight);
  EXPECT_TRUE(vd::IsMouseButtonDownVd(ui::mbRight));
  EXPECT_FALSE(vd::IsMouseButtonDownVd(ui::mbLeft));
  H.MouseUp(TPoint{5, 5}, win::mkRight);
  EXPECT_FALSE(vd::IsMouseButtonDownVd(ui::mbRight));
}

// Records every message it hears, by name, in a log the test owns.
class TInputListener : public TGraphicBox {
  RTL_CLASS(TInputListener, TGraphicBox)

 public:
  TInputListener(rtl::TComponent* AOwner, std::vector<rtl::String>* Log, const rtl::String& Name)
      : TGraphicBox(AOwner), FLog(Log) {
    FLabel = Name;
  }
  void WndProc(ui::TMessage& Message) override {
    // Only this one message number is logged; the rest pass straight to the base class. The label
    // is added before the base handles the message, so the log follows the order of delivery.
    if (Message.Msg == win::WM_USER + 5) FLog->push_back(FLabel);
    TGraphicBox::WndProc(Message);
  }

 private:
  std::vector<rtl::String>* FLog;
  rtl::String FLabel;
};

TEST(InputRoutines, BroadcastGoesDepthFirstToTheClassOnly) {
  // Declared before the owner so that it is destroyed after it; the listeners keep a plain pointer
  // to this log.
  std::vector<rtl::String> log;
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  auto* a = rtl::Create<TInputListener>(owner.get(), &log, u"a");
  rtl::Create<TInputListener>(a, &log, u"a1");
  // Not a listener itself, yet b1 below it must still be reached: the class decides who gets the
  // message, not which branches are searched.
  auto* holder = rtl::Create<rtl::TComponent>(owner.get());
  rtl::Create<TInputListener>(holder, &log, u"b1");
  rtl::Create<TGraphicBox>(owner.get());
  rtl::Create<TInputListener>(owner.get(), &log, u"c");
  vd::BroadcastToComponentsVd(owner.get(), TInputListener::StaticClass(), win::WM_USER + 5, 0, 0);
  EXPECT_EQ(log, (std::vector<rtl::String>{u"a", u"a1", u"b1", u"c"}));
}

}  // namespace
