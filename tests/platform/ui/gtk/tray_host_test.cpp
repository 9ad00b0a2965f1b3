// Tray icons as GTK status icons in a real tray (trayer): shown with their picture and
// hint, clicked with real X input (a click, a double click, a right click opening the
// popup menu at the pointer), and the word on stderr when no tray shows an icon.

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/ui/menus.h"
#include "platform/ui/timer.h"
#include "platform/ui/tray_icon.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "tests/platform/ui/gtk/gtk_fixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using namespace ui;

bool Inside(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

class GtkTrayIconHostTest : public TGtkPartsTest {
 protected:
  void SetUp() override {
    TGtkPartsTest::SetUp();
    if (HasFatalFailure()) return;
    Host = gtk::GtkTrayIconHost();
    Icon = rtl::Create<TTrayIcon>(Owner);
    Icon->SetHint(u"Расписание");
    Icon->SetOnClick([this](TObject*) { Heard.push_back("click"); });
    Icon->SetOnDblClick([this](TObject*) { Heard.push_back("dblclick"); });
    Icon->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int X, int Y) { Pressed = TPoint{X, Y}; });
  }

  // Shows the icon and waits until the tray has it; answers where it is.
  TRect ShowEmbedded() {
    Icon->SetVisible(true);
    Until([this] { return Host->Embedded(Icon) && !Host->Geometry(Icon).IsEmpty(); });
    return Host->Geometry(Icon);
  }

  static std::vector<std::string> Click(const TRect& At, std::vector<std::string> Clicks) {
    std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string((At.Left + At.Right) / 2),
                                     std::to_string((At.Top + At.Bottom) / 2), "click"};
    argv.insert(argv.end(), Clicks.begin(), Clicks.end());
    return argv;
  }

  gtk::TGtkTrayIconHost* Host = nullptr;
  TTrayIcon* Icon = nullptr;
  std::vector<std::string> Heard;
  TPoint Pressed{-1, -1};
};

TEST_F(GtkTrayIconHostTest, IconNoTrayTakesIsReportedOnceOnStderr) {
  // Two icons the tray never gets (hidden from it behind the host's back): one line. It
  // comes first of the tray tests: the line is said once per process, and a tray slow to
  // take an icon of a later test (a busy machine) would say it there.
  auto* other = rtl::Create<TTrayIcon>(Owner);
  testing::internal::CaptureStderr();
  Icon->SetVisible(true);
  other->SetVisible(true);
  gtk_status_icon_set_visible(Host->StatusIcon(Icon), FALSE);
  gtk_status_icon_set_visible(Host->StatusIcon(other), FALSE);
  // The host looks whether the tray took an icon a while after showing it; a timeout of
  // the same length started after both icons' fires after both looks, however late a
  // busy machine turns the loop.
  bool looked = false;
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 3000,
      [](gpointer Flag) {
        *static_cast<bool*>(Flag) = true;
        return G_SOURCE_REMOVE;
      },
      &looked, nullptr);
  Until([&] { return looked; });
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string line = "clinic_display: no system tray is running";
  ASSERT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << err;
  EXPECT_NE(err.find("options window"), std::string::npos);
}

TEST_F(GtkTrayIconHostTest, VisibleIconShowsInTheTrayWithItsPictureAndHint) {
  const TRect at = ShowEmbedded();
  ASSERT_TRUE(Host->Embedded(Icon));
  EXPECT_GT(at.Width(), 0);
  EXPECT_GT(at.Height(), 0);
  // trayer sits at the bottom-left of the screen.
  EXPECT_LT(at.Left, 1280);
  EXPECT_GT(at.Top, 512);
  GtkStatusIcon* status = Host->StatusIcon(Icon);
  ASSERT_NE(status, nullptr);
  gchar* tip = gtk_status_icon_get_tooltip_text(status);
  EXPECT_STREQ(tip, "Расписание");
  g_free(tip);
  // Without a picture of its own the icon shows a plain one.
  ASSERT_NE(gtk_status_icon_get_pixbuf(status), nullptr);

  // A picture of its own: its pixels, alpha kept.
  auto pixels = rtl::MakeOwned<gfx::TBitmap>(16, 16);
  pixels->SetPixelFormat(gfx::pf32bit);
  pixels->SetAlphaFormat(gfx::afPremultiplied);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels->Image().SetPixelARGB(x, y, x < 8 ? 0xFFFF0000u : 0x00000000u);
  pixels->Image().MarkDirty();
  Icon->Icon()->Bitmap()->Assign(pixels.get());
  Icon->SetHint(u"Другое");
  GdkPixbuf* shown = gtk_status_icon_get_pixbuf(status);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(gdk_pixbuf_get_width(shown), 16);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(shown));
  const guchar* px = gdk_pixbuf_get_pixels(shown);
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{0xFF, 0, 0, 0xFF}));
  EXPECT_EQ(px[12 * 4 + 3], 0);
  tip = gtk_status_icon_get_tooltip_text(status);
  EXPECT_STREQ(tip, "Другое");
  g_free(tip);

  Icon->SetVisible(false);
  EXPECT_EQ(Host->StatusIcon(Icon), nullptr);
  EXPECT_FALSE(Host->Embedded(Icon));
  EXPECT_TRUE(Host->Geometry(Icon).IsEmpty());
}

TEST_F(GtkTrayIconHostTest, RealClicksReachTheIconAsClickOrDoubleClick) {
  struct TCase {
    std::vector<std::string> Clicks;
    std::vector<std::string> Heard;
  } cases[] = {
      {{"1"}, {"click"}},
      {{"--repeat", "2", "--delay", "80", "1"}, {"dblclick"}},
  };
  const TRect at = ShowEmbedded();
  ASSERT_TRUE(Host->Embedded(Icon));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Heard.front());
    Heard.clear();
    Pressed = TPoint{-1, -1};
    const pid_t xdotool = X().Start(Click(at, c.Clicks));
    ASSERT_GT(xdotool, 0);
    ASSERT_TRUE(Until([this] { return !Heard.empty(); }));
    // Nothing more after the double-click time: a double click is no click as well.
    RunFor(win::GetDoubleClickTime() + 300);
    EXPECT_EQ(Heard, c.Heard);
    // The pointer was moved to the click first.
    EXPECT_TRUE(Inside(at, Pressed)) << Pressed.X << "," << Pressed.Y;
    Until([xdotool] { return testing_x::TXSession::Finished(xdotool); });
  }
}

// The popup menu window showing now, if any.
HWND VisibleMenuWindow() {
  HWND found = 0;
  win::EnumWindows([&found](HWND Wnd) {
    if (win::GetClassName(Wnd) == u"TPopupMenuWindow" && win::IsWindowVisible(Wnd)) found = Wnd;
    return found == 0;
  });
  return found;
}

TEST_F(GtkTrayIconHostTest, RightClickOpensThePopupMenuAtThePointer) {
  auto* menu = rtl::Create<TPopupMenu>(Owner);
  auto* item = rtl::Create<TMenuItem>(menu);
  item->SetCaption(u"Параметры");
  menu->Items()->Add(item);
  Icon->SetPopupMenu(menu);
  bool closed = false;
  menu->SetOnClose([&closed](TObject*) { closed = true; });

  // The menu runs its own loop: a timer in it sees the menu on the screen and closes it
  // by code. (Whether a key reaches an X window that never takes the focus depends on
  // where the X server has the focus, so the Escape key is no sure way here.)
  bool onScreen = false;
  auto* timer = rtl::Create<TTimer>(Owner);
  timer->SetInterval(50);
  timer->SetOnTimer([&](TObject*) {
    const HWND wnd = VisibleMenuWindow();
    if (wnd == 0) return;
    GtkWidget* shown = win::gtk::WindowWidget(wnd);
    if (shown == nullptr || !gtk_widget_get_mapped(shown)) return;
    onScreen = true;
    win::SendMessage(wnd, win::WM_CANCELMODE, 0, 0);
  });

  const TRect at = ShowEmbedded();
  ASSERT_TRUE(Host->Embedded(Icon));
  const pid_t xdotool = X().Start(Click(at, {"3"}));
  ASSERT_GT(xdotool, 0);
  ASSERT_TRUE(Until([&closed] { return closed; }));
  timer->SetEnabled(false);
  EXPECT_TRUE(onScreen);
  EXPECT_TRUE(Heard.empty());
  EXPECT_TRUE(Inside(at, menu->PopupPoint())) << menu->PopupPoint().X << "," << menu->PopupPoint().Y;
  Until([xdotool] { return testing_x::TXSession::Finished(xdotool); });
}

}  // namespace

#pragma GCC diagnostic pop
