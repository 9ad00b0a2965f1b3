// The browser control over WebKitGTK on a real X display: the blank page and its ready
// state, pages loaded in place with their encoding and scripts, a load replaced while
// in flight, the view over the control's place on the screen, and the page's pixels.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/ui/gtk/browser/browser_engine.h"
#include "platform/ui/web_browser.h"
#include "platform/win/position.h"
#include "tests/platform/ui/gtk/gtk_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace ui;

class WebKitEngineTest : public TGtkPartsTest {
 protected:
  void SetUp() override {
    TGtkPartsTest::SetUp();
    if (HasFatalFailure()) return;
    Form = rtl::Create<TForm>(Owner);
    Form->SetBounds(120, 100, 520, 400);
    Browser = rtl::Create<TWebBrowser>(Form);
    Browser->SetParent(Form);
    Browser->SetBounds(16, 24, 400, 300);
    Browser->SetOnNavigateComplete2([this](TObject*, const rtl::String& URL) { Events.push_back(u"nav " + URL); });
    Browser->SetOnDocumentComplete([this](TObject*, const rtl::String& URL) { Events.push_back(u"doc " + URL); });
    Engine = dynamic_cast<gtk::TWebKitEngine*>(Browser->Engine());
    ASSERT_NE(Engine, nullptr);
    Form->Show();
  }

  int DocumentCompletes() const {
    int n = 0;
    for (const rtl::String& e : Events) n += e.rfind(u"doc ", 0) == 0 ? 1 : 0;
    return n;
  }

  // The viewer's way: a blank document first, then pages in place.
  void ClearBrowser() {
    Browser->Navigate(u"about:blank");
    ASSERT_TRUE(Until([this] { return Browser->ReadyState() == READYSTATE_COMPLETE && DocumentCompletes() > 0; }));
    Events.clear();
  }

  std::string Eval(const std::string& Script) { return Engine->EvaluateJavaScript(Script).value_or("<none>"); }

  TForm* Form = nullptr;
  TWebBrowser* Browser = nullptr;
  gtk::TWebKitEngine* Engine = nullptr;
  std::vector<rtl::String> Events;
};

TEST_F(WebKitEngineTest, BlankPageCompletesThroughTheMessageLoop) {
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_UNINITIALIZED);
  Browser->Navigate(u"about:blank");
  // Loading from the request on: a wait that looks at once does not take the old page
  // for the new one.
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_LOADING);

  // GTK's loop alone brings WebKit's answer but no event: those come from the window
  // system's queue.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Browser->ReadyState() != READYSTATE_COMPLETE && std::chrono::steady_clock::now() < deadline)
    win::gtk::ProcessEvents(10);
  ASSERT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
  EXPECT_TRUE(Events.empty());

  ASSERT_TRUE(Until([this] { return DocumentCompletes() == 1; }));
  EXPECT_EQ(Events, (std::vector<rtl::String>{u"nav about:blank", u"doc about:blank"}));
  EXPECT_EQ(Eval("document.location.href"), "about:blank");
}

TEST_F(WebKitEngineTest, PageLoadedInPlaceShowsItsTextInTheEncodingNamedAndRunsItsScript) {
  ClearBrowser();
  const std::string utf8Text = "Расписание врачей";
  // The same words in windows-1251, one byte each.
  std::string cp1251Text;
  for (char16_t c : rtl::Utf8ToString(utf8Text)) cp1251Text += c == u' ' ? ' ' : static_cast<char>(c - 0x0410 + 0xC0);
  struct TCase {
    std::string Text;
    rtl::String Encoding;
  } cases[] = {{utf8Text, u""}, {utf8Text, u"utf-8"}, {cp1251Text, u"windows-1251"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Encoding));
    Events.clear();
    const std::string page = "<html><body><h1 id='t'>" + c.Text +
                             "</h1><script>document.title = 'n=' + document.getElementById('t').textContent.length;"
                             "</script></body></html>";
    Browser->Document()->Load(page, c.Encoding);
    EXPECT_EQ(Engine->PageBytes(), page);
    ASSERT_TRUE(Until([this] { return DocumentCompletes() == 1; }));
    EXPECT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
    // In place: no navigation, and about:blank is the base.
    EXPECT_EQ(Events, std::vector<rtl::String>{u"doc about:blank"});
    EXPECT_EQ(Eval("document.getElementById('t').textContent"), utf8Text);
    EXPECT_EQ(Eval("document.title"), "n=17");
    EXPECT_EQ(Eval("document.location.href"), "about:blank");
  }
  // A script that raises has no answer.
  EXPECT_EQ(Engine->EvaluateJavaScript("null.x"), std::nullopt);
  EXPECT_EQ(Engine->EvaluateJavaScript("throw new Error('no')"), std::nullopt);
}

TEST_F(WebKitEngineTest, LoadReplacedInFlightNeverCompletesAndTheNewestCompletesOnce) {
  // How long GTK runs between the two loads: not at all, while the first is on its way
  // to WebKit, and while WebKit works on it.
  for (unsigned gapMs : {0u, 1u, 3u, 10u, 30u}) {
    SCOPED_TRACE(gapMs);
    ClearBrowser();
    Browser->Document()->Load("<p id='p'>first</p>");
    if (gapMs > 0) win::gtk::ProcessEvents(gapMs);
    Browser->Document()->Load("<p id='p'>second</p>");
    ASSERT_TRUE(Until([this] { return DocumentCompletes() >= 1; }));
    RunFor(300);
    EXPECT_EQ(Events, std::vector<rtl::String>{u"doc about:blank"});
    EXPECT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
    EXPECT_EQ(Eval("document.getElementById('p').textContent"), "second");
  }
  // The viewer's first slide: the blank page asked for, and the page at once after it.
  Events.clear();
  Browser->Navigate(u"about:blank");
  Browser->Document()->Load("<p id='p'>third</p>");
  ASSERT_TRUE(Until([this] { return DocumentCompletes() >= 1; }));
  RunFor(300);
  EXPECT_EQ(Events, std::vector<rtl::String>{u"doc about:blank"});
  EXPECT_EQ(Eval("document.getElementById('p').textContent"), "third");
}

TEST_F(WebKitEngineTest, AddressWithinTheShownPageCompletesToo) {
  // WebKit reports no load for a move within the page: the wait must still end.
  ClearBrowser();
  Browser->Navigate(u"about:blank#slide");
  ASSERT_TRUE(Until([this] { return Browser->ReadyState() == READYSTATE_COMPLETE; }));
  ASSERT_TRUE(Until([this] { return DocumentCompletes() == 1; }));
  // Later loads are not held up behind it.
  Browser->Document()->Load("<p id='p'>after</p>");
  ASSERT_TRUE(Until([this] { return DocumentCompletes() == 2; }));
  EXPECT_EQ(Eval("document.getElementById('p').textContent"), "after");
}

// Where GTK shows a widget, on the screen.
TRect ScreenRect(GtkWidget* Widget) {
  GtkWidget* top = gtk_widget_get_toplevel(Widget);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(Widget, top, 0, 0, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  GtkAllocation a{};
  gtk_widget_get_allocation(Widget, &a);
  return TRect{ox + x, oy + y, ox + x + a.width, oy + y + a.height};
}

TRect ControlScreenRect(TWinControl* Control) {
  TPoint p{0, 0};
  win::ClientToScreen(Control->Handle(), p);
  return TRect{p.X, p.Y, p.X + Control->ClientWidth(), p.Y + Control->ClientHeight()};
}

TEST_F(WebKitEngineTest, ViewCoversTheControlAndGoesWithItsForm) {
  ClearBrowser();
  GtkWidget* view = GTK_WIDGET(Engine->View());
  auto coversControl = [&] {
    win::gtk::ProcessEvents(0);
    return gtk_widget_get_mapped(view) && ScreenRect(view) == ControlScreenRect(Browser);
  };
  ASSERT_TRUE(Until(coversControl)) << "view " << ScreenRect(view).Left << "," << ScreenRect(view).Top << " control "
                                    << ControlScreenRect(Browser).Left << "," << ControlScreenRect(Browser).Top;

  // Moved and resized with the control, and with the form.
  Browser->SetBounds(40, 8, 300, 200);
  ASSERT_TRUE(Until(coversControl));
  Form->SetBounds(300, 200, 520, 400);
  ASSERT_TRUE(Until(coversControl));

  Form->Hide();
  ASSERT_TRUE(Until([&] { return !gtk_widget_is_visible(view) || !gtk_widget_get_mapped(view); }));
  Form->Show();
  ASSERT_TRUE(Until(coversControl));

  // A hidden control hides its view within a showing form.
  Browser->Hide();
  ASSERT_TRUE(Until([&] { return !gtk_widget_get_visible(view); }));
  Browser->Show();
  ASSERT_TRUE(Until(coversControl));
}

TEST_F(WebKitEngineTest, ViewSurvivesItsWindowMadeAnew) {
  ClearBrowser();
  Browser->Document()->Load("<p id='p'>kept</p>");
  ASSERT_TRUE(Until([this] { return DocumentCompletes() == 1; }));
  // A change of border style makes the form's window again: the view moves to the new
  // GTK window with its page.
  Form->SetBorderStyle(bsNone);
  GtkWidget* view = GTK_WIDGET(Engine->View());
  ASSERT_TRUE(Until([&] {
    win::gtk::ProcessEvents(0);
    return gtk_widget_get_mapped(view) && ScreenRect(view) == ControlScreenRect(Browser);
  }));
  EXPECT_EQ(Eval("document.getElementById('p').textContent"), "kept");
}

TEST_F(WebKitEngineTest, PagePixelsReachTheScreen) {
  ClearBrowser();
  Browser->Document()->Load("<html><body style='margin:0;background:#10c040'></body></html>");
  ASSERT_TRUE(Until([this] { return DocumentCompletes() == 1; }));
  TempDir dir;
  const std::string png = dir.Native("screen.png");
  const TRect r = ControlScreenRect(Browser);
  auto pixel = [&](int X, int Y) -> guint32 {
    std::string error;
    if (!win::gtk::SaveScreenPng(png, &error)) {
      ADD_FAILURE() << error;
      return 0;
    }
    GdkPixbuf* shot = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    if (shot == nullptr) return 0;
    const guchar* p =
        gdk_pixbuf_get_pixels(shot) + Y * gdk_pixbuf_get_rowstride(shot) + X * gdk_pixbuf_get_n_channels(shot);
    const guint32 rgb = static_cast<guint32>(p[0]) << 16 | static_cast<guint32>(p[1]) << 8 | p[2];
    g_object_unref(shot);
    return rgb;
  };
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  EXPECT_TRUE(Until([&] { return pixel(cx, cy) == 0x10c040; })) << std::hex << pixel(cx, cy);
  EXPECT_EQ(pixel(r.Left + 1, r.Top + 1), 0x10c040u);
  EXPECT_EQ(pixel(r.Right - 2, r.Bottom - 2), 0x10c040u);
  // Outside the control, the form's own face.
  EXPECT_NE(pixel(r.Left - 3, cy), 0x10c040u);
}

}  // namespace
