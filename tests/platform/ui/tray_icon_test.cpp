// The tray icon: what the headless tray host records, and telling single clicks from
// double clicks on the virtual clock (a double click never opens the menu; a single click
// opens it only once the double-click time has passed; a right click opens it at once).

#include "platform/ui/tray_icon.h"

#include <vector>

#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// A popup menu that records where it was asked to pop up instead of showing.
class TRecordingMenu : public TPopupMenu {
 public:
  explicit TRecordingMenu(rtl::TComponent* AOwner) : TPopupMenu(AOwner) {}
  void Popup(int X, int Y) override { Pops.push_back(gfx::TPoint{X, Y}); }
  std::vector<gfx::TPoint> Pops;
};

class TrayIconTest : public TAppTest {
 protected:
  TrayIconTest() {
    Application()->Handle();
    Icon = rtl::Create<TTrayIcon>(Owner);
    Menu = rtl::Create<TRecordingMenu>(Owner);
    Icon->SetPopupMenu(Menu);
    Icon->SetOnDblClick([this](TObject*) { ++DblClicks; });
    Icon->SetVisible(true);
    H.MoveTo(gfx::TPoint{1200, 970});
  }
  unsigned DoubleClickTime() const { return win::GetDoubleClickTime(); }

  TTrayIcon* Icon;
  TRecordingMenu* Menu;
  int DblClicks = 0;
};

TEST_F(TrayIconTest, ADoubleClickFiresOnDblClickAndOpensNoMenu) {
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() / 2);
  Icon->DeliverClick(mbLeft);
  EXPECT_EQ(DblClicks, 1);
  H.Advance(DoubleClickTime() * 3);
  EXPECT_TRUE(Menu->Pops.empty());
  EXPECT_FALSE(Icon->ClickPending());

  // A host that reports the second click as a double click of its own.
  Icon->DeliverClick(mbLeft);
  Icon->DeliverDoubleClick();
  H.Advance(DoubleClickTime() * 3);
  EXPECT_EQ(DblClicks, 2);
  EXPECT_TRUE(Menu->Pops.empty());
}

TEST_F(TrayIconTest, ASingleClickOpensTheMenuAtThePointerOnceTheDoubleClickTimeHasPassed) {
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() - 1);
  EXPECT_TRUE(Menu->Pops.empty());
  EXPECT_TRUE(Icon->ClickPending());
  H.Advance(1);
  ASSERT_EQ(Menu->Pops.size(), 1u);
  EXPECT_EQ(Menu->Pops[0], (gfx::TPoint{1200, 970}));
  EXPECT_EQ(Menu->PopupComponent(), Icon);
  EXPECT_EQ(DblClicks, 0);

  // Two clicks further apart than the double-click time are two single clicks.
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() + 10);
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() + 10);
  EXPECT_EQ(Menu->Pops.size(), 3u);
  EXPECT_EQ(DblClicks, 0);
}

TEST_F(TrayIconTest, WithAnOnClickHandlerTheHeldBackClickGoesToItInsteadOfTheMenu) {
  int clicks = 0;
  Icon->SetOnClick([&](TObject*) { ++clicks; });
  Icon->DeliverClick(mbLeft);
  EXPECT_EQ(clicks, 0);
  H.Advance(DoubleClickTime());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Menu->Pops.empty());

  Icon->DeliverClick(mbLeft);
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() * 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(DblClicks, 1);
}

TEST_F(TrayIconTest, ARightClickOpensTheMenuAtOnceAndDropsAWaitingLeftClick) {
  std::vector<std::pair<TMouseButton, gfx::TPoint>> downs;
  Icon->SetOnMouseDown([&](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    downs.push_back({Button, {X, Y}});
  });
  Icon->DeliverClick(mbLeft);
  Icon->DeliverClick(mbRight);
  ASSERT_EQ(Menu->Pops.size(), 1u);
  EXPECT_EQ(Menu->Pops[0], (gfx::TPoint{1200, 970}));
  H.Advance(DoubleClickTime() * 2);
  EXPECT_EQ(Menu->Pops.size(), 1u);
  EXPECT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1].first, mbRight);

  Menu->SetAutoPopup(false);
  Icon->DeliverClick(mbRight);
  EXPECT_EQ(Menu->Pops.size(), 1u);
}

TEST_F(TrayIconTest, TheHostRecordsWhatShowsAndFollowsChanges) {
  THeadlessTrayIconHost* host = HeadlessTrayIconHost();
  EXPECT_TRUE(host->Showing(Icon));
  const int updates = host->Updates();
  Icon->SetHint(u"Расписание");
  EXPECT_EQ(host->Updates(), updates + 1);
  Icon->SetHint(u"Расписание");
  EXPECT_EQ(host->Updates(), updates + 1);

  Icon->SetVisible(false);
  EXPECT_FALSE(host->Showing(Icon));
  Icon->SetHint(u"other");
  EXPECT_EQ(host->Updates(), updates + 1);

  // A new icon is hidden until the program shows it; freeing a showing icon removes it.
  auto* second = rtl::Create<TTrayIcon>(Owner);
  EXPECT_FALSE(second->Visible());
  EXPECT_FALSE(host->Showing(second));
  second->SetVisible(true);
  EXPECT_TRUE(host->Showing(second));
  rtl::Free(second);
  EXPECT_FALSE(host->Showing(second));
}

TEST_F(TrayIconTest, ClicksReachTheInstalledHostsIcon) {
  struct TCountingHost : ITrayIconHost {
    void ShowIcon(TTrayIcon*) override { ++Shows; }
    void HideIcon(TTrayIcon*) override { ++Hides; }
    int Shows = 0;
    int Hides = 0;
  } host;
  ITrayIconHost* previous = SetTrayIconHost(&host);
  auto* icon = rtl::Create<TTrayIcon>(Owner);
  icon->SetVisible(true);
  // The icon stays with the host it was shown on, even after the host is replaced.
  SetTrayIconHost(previous);
  icon->SetHint(u"x");
  rtl::Free(icon);
  EXPECT_EQ(host.Shows, 2);
  EXPECT_EQ(host.Hides, 1);
}

TEST_F(TrayIconTest, AFreedMenuIsForgotten) {
  rtl::Free(Menu);
  EXPECT_EQ(Icon->PopupMenu(), nullptr);
  Icon->DeliverClick(mbRight);
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() * 2);
}

TEST_F(TrayIconTest, TheRealMenuOpensModallyAtThePointerAndTheLoopGoesOnWhenItIsDismissed) {
  auto* menu = rtl::Create<TPopupMenu>(Owner);
  auto* item = rtl::Create<TMenuItem>(menu);
  item->SetCaption(u"Настройки");
  menu->Items()->Add(item);
  std::vector<std::string> events;
  menu->SetOnPopup([&](TObject*) { events.push_back("popup"); });
  menu->SetOnClose([&](TObject*) { events.push_back("close"); });
  Icon->SetPopupMenu(menu);

  H.OnIdle([&] {
    events.push_back("shown");
    H.Press(win::VK_ESCAPE);
  });
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime());
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "shown", "close"}));
  EXPECT_EQ(menu->PopupPoint(), (gfx::TPoint{1200, 970}));
  EXPECT_EQ(H.IdleStepsLeft(), 0u);

  // A double click does not open it.
  events.clear();
  Icon->DeliverClick(mbLeft);
  Icon->DeliverClick(mbLeft);
  H.Advance(DoubleClickTime() * 2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(DblClicks, 1);
}

}  // namespace
