// The popup that never takes the activation: shown and clicked while another form stays
// active, keys handed to the control it serves first, and its optional raised border.

#include "components/tools/windows/popup_inactive_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/recorder.h"
#include "platform/sys/process.h"
#include "platform/ui/edit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

using namespace vd;

class TProbePopupForm : public TPopupInactiveFormVd {
 public:
  using TPopupInactiveFormVd::TPopupInactiveFormVd;
  using TPopupInactiveFormVd::CreateParams;
  using TPopupInactiveFormVd::Paint;
};

class PopupInactiveFormTest : public ::testing::Test {
 protected:
  // Main is shown first so that it holds the activation when the popup appears. Popup is declared
  // after Main and is therefore freed first, while the form it was created with still exists.
  PopupInactiveFormTest() {
    Main.reset(rtl::Create<ui::TForm>(nullptr));
    Main->SetBounds(50, 50, 400, 300);
    Main->Show();
    Popup.reset(rtl::Create<TProbePopupForm>(Main.get()));
    Popup->SetBounds(100, 120, 150, 90);
    H.Pump();
  }
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Main;
  rtl::Owned<TProbePopupForm> Popup;
};

TEST_F(PopupInactiveFormTest, ShowingAndClickingLeaveTheActivationWhereItWas) {
  // Without an active Main, the later checks that the activation stayed put would mean nothing.
  ASSERT_EQ(win::GetActiveWindow(), Main->Handle());
  EXPECT_EQ(Popup->BorderStyle(), ui::bsNone);
  EXPECT_EQ(Popup->FormStyle(), ui::fsStayOnTop);
  Popup->Show();
  H.Pump();
  EXPECT_TRUE(win::IsWindowVisible(Popup->Handle()));
  EXPECT_TRUE(Popup->Visible());
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
  gfx::TRect r;
  win::GetWindowRect(Popup->Handle(), r);
  EXPECT_EQ(r, gfx::TRect(100, 120, 250, 210));
  EXPECT_NE(win::GetWindowLong(Popup->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);

  H.Click(Popup->Handle());
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
  // Sent directly to see the answer itself: MA_NOACTIVATE refuses the activation but still lets
  // the click through to the popup.
  EXPECT_EQ(win::SendMessage(Popup->Handle(), win::WM_MOUSEACTIVATE, Main->Handle(), 0), win::MA_NOACTIVATE);

  // Showing through the Visible property is a second way in and has to leave the activation alone
  // just as Show does.
  Popup->SetVisible(false);
  EXPECT_FALSE(win::IsWindowVisible(Popup->Handle()));
  Popup->SetVisible(true);
  EXPECT_TRUE(win::IsWindowVisible(Popup->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
}

TEST_F(PopupInactiveFormTest, KeyDownsReachTheMasterActionsControlFirst) {
  ui::TEdit* master = rtl::Create<ui::TEdit>(Main.get());
  master->SetParent(Main.get());
  Popup->SetMasterActionsControl(master);
  Popup->Show();
  H.Pump();
  std::vector<std::string> order;
  // Neither handler changes the key, so it travels on from the master to the popup and both names
  // are recorded.
  master->SetOnKeyDown([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { order.push_back("master"); });
  Popup->SetOnKeyDown([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { order.push_back("popup"); });
  // WM_SYSKEYDOWN is the form a key press takes while Alt is held; it has to go the same way as a
  // plain one.
  for (const win::UINT msg : {win::WM_KEYDOWN, win::WM_SYSKEYDOWN}) {
    order.clear();
    win::SendMessage(Popup->Handle(), msg, win::VK_DOWN, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"master", "popup"})) << msg;
  }
  // A master that goes away is forgotten, so the popup's keys stay its own.
  rtl::Free(master);
  EXPECT_EQ(Popup->MasterActionsControl(), nullptr);
  // No check follows: the point is that the key is handled without reaching for the freed edit.
  win::SendMessage(Popup->Handle(), win::WM_KEYDOWN, win::VK_DOWN, 1);
}

TEST_F(PopupInactiveFormTest, ABorderedPopupKeepsTwoPixelsForItsRaisedEdges) {
  EXPECT_EQ(Popup->BorderWidth(), 0);
  EXPECT_EQ(Popup->ClientRect(), gfx::TRect(0, 0, 150, 90));

  Popup->SetBorderStyle(ui::bsSingle);
  EXPECT_EQ(Popup->BorderWidth(), 2);
  gfx::TRect window;
  // The border lies inside the window's own client area, so the popup's ClientRect has to be that
  // area less 2 pixels on each side. Controls laid out by ClientRect then stay clear of the edges.
  win::GetClientRect(Popup->Handle(), window);
  gfx::TRect inner = window;
  gfx::InflateRect(inner, -2, -2);
  EXPECT_EQ(Popup->ClientRect(), inner);

  gfx::TDrawLog log;
  Popup->Canvas()->Handle()->SetRecorder(&log);
  Popup->Paint();
  // The log is a local variable, so it is detached before it goes out of scope.
  Popup->Canvas()->Handle()->SetRecorder(nullptr);
  const std::vector<gfx::TDrawRecord> edges = log.OfKind(gfx::dkEdge);
  ASSERT_EQ(edges.size(), 2u);
  // The outer edge runs round the whole client area and the inner one a pixel further in. Together
  // they fill the 2 pixels of BorderWidth.
  EXPECT_EQ(edges[0].Rect, window);
  // Only the low 16 bits, which hold the kind of edge, are compared; anything above them is masked
  // off.
  EXPECT_EQ(edges[0].Flags & 0xFFFF, static_cast<int>(gfx::BDR_RAISEDOUTER));
  gfx::InflateRect(window, -1, -1);
  EXPECT_EQ(edges[1].Rect, window);
  EXPECT_EQ(edges[1].Flags & 0xFFFF, static_cast<int>(gfx::BDR_RAISEDINNER));
}

TEST_F(PopupInactiveFormTest, TheDropShadowNeedsTheSettingAndANewEnoughSystem) {
  struct Case {
    bool DropShadow;
    rtl::Integer Major, Minor;
    bool Shadow;
  };
  // The class style for shadows exists from Windows 5.1 on, so 5.0 gets none even with the setting
  // on, and 6.1 gets none with it off.
  const Case cases[] = {{true, 5, 1, true}, {true, 5, 0, false}, {false, 6, 1, false}};
  // The version is process-wide, so it is kept here and put back after the loop for the tests that
  // follow.
  const sys::TOSVersion saved = sys::OSVersion();
  for (const Case& c : cases) {
    sys::SetOSVersion({c.Major, c.Minor});
    Popup->SetDropShadow(c.DropShadow);
    ui::TCreateParams params;
    // The version and the setting are read at this call, so each row fills fresh parameters. The
    // redraw and no-activate bits have to be there whatever the shadow does.
    Popup->CreateParams(params);
    EXPECT_EQ((params.WindowClass.style & win::CS_DROPSHADOW) != 0, c.Shadow) << c.Major << "." << c.Minor;
    EXPECT_NE(params.WindowClass.style & win::CS_HREDRAW, 0u);
    EXPECT_NE(params.WindowClass.style & win::CS_VREDRAW, 0u);
    EXPECT_NE(params.ExStyle & win::WS_EX_NOACTIVATE, 0u);
  }
  sys::SetOSVersion(saved);
}

}  // namespace
