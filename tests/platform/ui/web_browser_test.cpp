// The browser control over the headless engine: the ready state through a navigation,
// the document that appears with the first navigation, pages loaded in place with their
// encoding, the interface-cast error, and the engine placed over the control.

#include "platform/ui/web_browser.h"

#include <string>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Drives the browser control against a headless engine that records what it was asked to show.
// Navigations complete through the message loop, or by an explicit CompleteNavigation once auto
// completion is off, and the two event handlers log "nav" and "doc" entries in Events in the order
// they arrive. A test must navigate before it loads a page, since there is no document until then.
// The form starts hidden, so tests that wait for completion show it first.
class WebBrowserTest : public TAppTest {
 protected:
  WebBrowserTest() {
    Application()->Handle();
    Form = MakeForm(100, 100, 400, 300);
    Browser = rtl::Create<TWebBrowser>(Form);
    Browser->SetParent(Form);
    Browser->SetAlign(alClient);
    Browser->SetOnNavigateComplete2([this](TObject*, const rtl::String& URL) { Events.push_back(u"nav " + URL); });
    Browser->SetOnDocumentComplete([this](TObject*, const rtl::String& URL) { Events.push_back(u"doc " + URL); });
    // The cast gives null if the browser was made with some other kind of engine; the first test
    // asserts that it was not.
    Engine = dynamic_cast<THeadlessBrowserEngine*>(Browser->Engine());
  }

  // The viewer's wait: messages are handled while the page is not complete and the
  // window shows, up to a time limit.
  bool WaitUntilComplete(std::uint64_t LimitMs) {
    const std::uint64_t start = H.Clock().MonotonicMs();
    while (Browser->ReadyState() != READYSTATE_COMPLETE && Form->Visible()) {
      // The limit is checked before the messages are handled, so a page that never completes ends
      // the wait with false.
      if (H.Clock().MonotonicMs() - start >= LimitMs) return false;
      Application()->ProcessMessages();
      // The clock is virtual and has to be moved by hand; without this step the limit would not be
      // reached and the loop could spin forever.
      H.Clock().Advance(1);
    }
    // The loop also ends when the form is hidden, so the state is read again rather than taken as
    // complete.
    return Browser->ReadyState() == READYSTATE_COMPLETE;
  }

  void LoadPage(const std::string& Bytes, const rtl::String& Encoding) {
    rtl::TMemoryStream stream;
    stream.Write(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // Writing leaves the position at the end, and loading reads from the current position, so
    // without the rewind the page would be empty.
    stream.SetPosition(0);
    Browser->Document()->LoadFromStream(&stream, Encoding);
  }

  TForm* Form;
  TWebBrowser* Browser;
  THeadlessBrowserEngine* Engine;
  std::vector<rtl::String> Events;
};

TEST_F(WebBrowserTest, TheDocumentAppearsWithTheFirstNavigationWhichCompletesThroughTheLoop) {
  ASSERT_NE(Engine, nullptr);
  EXPECT_EQ(Browser->Document(), nullptr);
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_UNINITIALIZED);

  Form->Show();
  Browser->Navigate(u"about:blank");
  EXPECT_NE(Browser->Document(), nullptr);
  // Navigate only starts the work: the document is there at once, but the state stays at loading
  // and no event fires until messages are handled.
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_LOADING);
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(WaitUntilComplete(5000));
  EXPECT_EQ(Events, (std::vector<rtl::String>{u"nav about:blank", u"doc about:blank"}));
  EXPECT_EQ(Engine->Navigations(), (std::vector<rtl::String>{u"about:blank"}));
  EXPECT_EQ(Browser->LocationURL(), u"about:blank");
}

TEST_F(WebBrowserTest, TheTestDecidesWhenANavigationCompletes) {
  Engine->SetAutoComplete(false);
  Form->Show();
  Browser->Navigate(u"about:blank");
  // With auto completion off, handling messages is not enough to finish the navigation.
  H.Pump();
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_LOADING);
  // The viewer's wait gives up at its limit instead of hanging.
  EXPECT_FALSE(WaitUntilComplete(200));
  Engine->CompleteNavigation();
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
  EXPECT_EQ(Events.size(), 2u);
  // Nothing left to complete.
  Engine->CompleteNavigation();
  // Still the one "nav" and one "doc" entry: a second completion fires nothing.
  EXPECT_EQ(Events.size(), 2u);
}

TEST_F(WebBrowserTest, AHiddenWindowDoesNotWait) {
  Engine->SetAutoComplete(false);
  Browser->Navigate(u"about:blank");
  // The form was never shown, so the wait returns at once without using its 5000 ms.
  EXPECT_FALSE(WaitUntilComplete(5000));
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_LOADING);
}

TEST_F(WebBrowserTest, PagesLoadInPlaceWithTheirEncodingAndEachLoadReplacesTheLast) {
  Browser->Navigate(u"about:blank");
  // Finishes the blank navigation and then clears its events, so that only those of the page load
  // are compared below.
  H.Pump();
  Events.clear();

  const std::string first = "<html><body>Приём</body></html>";
  LoadPage(first, u"utf-8");
  EXPECT_EQ(Engine->Bytes(), first);
  EXPECT_EQ(Engine->Encoding(), u"utf-8");
  EXPECT_EQ(Engine->MimeType(), u"text/html");
  EXPECT_EQ(Engine->BaseURL(), u"about:blank");
  H.Pump();
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
  // In place: no navigation.
  EXPECT_EQ(Engine->Navigations().size(), 1u);
  // A load in place reports the document as complete, still under the address about:blank, but
  // gives no "nav" entry.
  EXPECT_EQ(Events, (std::vector<rtl::String>{u"doc about:blank"}));

  LoadPage("<p>second</p>", u"");
  EXPECT_EQ(Engine->Bytes(), "<p>second</p>");
  EXPECT_EQ(Engine->Encoding(), u"");
  EXPECT_EQ(Engine->PagesLoaded(), 2);
  EXPECT_EQ(Engine->Navigations().size(), 1u);
}

TEST_F(WebBrowserTest, AStreamIsReadFromItsPosition) {
  Browser->Navigate(u"about:blank");
  rtl::TMemoryStream stream;
  const std::string bytes = "skip<html/>";
  stream.Write(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  // Skips the four bytes of "skip"; the engine must receive only the seven that follow.
  stream.SetPosition(4);
  Browser->Document()->LoadFromStream(&stream, u"windows-1251");
  EXPECT_EQ(Engine->Bytes(), "<html/>");
  EXPECT_EQ(Engine->Encoding(), u"windows-1251");
}

TEST_F(WebBrowserTest, ALoadStartedBeforeTheNavigationCompletedSupersedesIt) {
  Browser->Navigate(u"about:blank");
  // No messages are handled between the two calls, so the navigation is still pending here. Its
  // own completion is dropped: the only event is the load's "doc", with no "nav" before it.
  LoadPage("<p/>", u"utf-8");
  H.Pump();
  EXPECT_EQ(Browser->ReadyState(), READYSTATE_COMPLETE);
  EXPECT_EQ(Events, (std::vector<rtl::String>{u"doc about:blank"}));
  EXPECT_EQ(Engine->Bytes(), "<p/>");
}

TEST_F(WebBrowserTest, ADocumentThatCannotLoadInPlaceRaisesTheInterfaceCastError) {
  Browser->Navigate(u"about:blank");
  // Set after Navigate, because LoadPage needs the document in order to get as far as the error.
  Engine->SetLoadsInPlace(false);
  try {
    LoadPage("<p/>", u"utf-8");
    FAIL() << "no error";
  } catch (const EIntfCastError& E) {
    EXPECT_EQ(E.Message(), u"Interface not supported");
  }
  // The error comes before the engine takes the page, so nothing counts as loaded.
  EXPECT_EQ(Engine->PagesLoaded(), 0);
}

TEST_F(WebBrowserTest, TheEngineCoversTheControlAndFollowsItsShowing) {
  EXPECT_FALSE(Browser->TabStop());
  Form->Show();
  H.Pump();
  const HWND top = Form->Handle();
  EXPECT_EQ(Engine->TopLevel(), top);
  gfx::TRect client{};
  win::GetClientRect(top, client);
  EXPECT_EQ(Engine->Bounds(), client);
  EXPECT_TRUE(Engine->Visible());

  // The browser is aligned to the client area, so narrowing the form narrows the control and the
  // engine's bounds with it.
  Form->SetClientWidth(250);
  H.Pump();
  EXPECT_EQ(Engine->Bounds().Width(), 250);

  // Showing and hiding reach the engine directly, with no pump in between.
  Browser->SetVisible(false);
  EXPECT_FALSE(Engine->Visible());
  Browser->SetVisible(true);
  EXPECT_TRUE(Engine->Visible());
}

TEST_F(WebBrowserTest, AnInstalledFactoryMakesTheEngines) {
  int made = 0;
  // The previous factory is kept so that it can be put back. The new one holds a reference to the
  // local counter and must not stay installed after this test returns.
  TBrowserEngineFactory previous = SetBrowserEngineFactory([&] {
    ++made;
    return std::make_unique<THeadlessBrowserEngine>();
  });
  auto* other = rtl::Create<TWebBrowser>(Owner);
  // The engine is made as soon as the browser is created, before it has a parent or navigates.
  EXPECT_EQ(made, 1);
  rtl::Free(other);
  SetBrowserEngineFactory(std::move(previous));
  auto* plain = rtl::Create<TWebBrowser>(Owner);
  // The count stays at 1, which shows that the restored factory made this engine.
  EXPECT_EQ(made, 1);
  EXPECT_NE(dynamic_cast<THeadlessBrowserEngine*>(plain->Engine()), nullptr);
}

}  // namespace
