#pragma once
// TWebBrowser: a control that shows web pages through a browser engine.
//
// The control keeps the classic shape the program relies on: Navigate(URL), ReadyState
// from READYSTATE_UNINITIALIZED (0) to READYSTATE_COMPLETE (4), and a Document that is
// there from the first navigation on (null before) and takes a whole page loaded in
// place from a stream, with the encoding of its bytes named, as often as wanted. A page
// loaded in place replaces the document without a navigation. A document that cannot
// take a page that way raises EIntfCastError "Interface not supported".
//
// The engine is a small interface (TBrowserEngine): navigate, load bytes, report the
// ready state and place its view over the control. Each control gets one from the
// process-wide engine factory; the default makes the headless engine, which keeps what
// it was given and finishes loads when the test says (or, by default, as soon as the
// message loop runs).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/ui/controls.h"

namespace ui {

class EIntfCastError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

constexpr int READYSTATE_UNINITIALIZED = 0;
constexpr int READYSTATE_LOADING = 1;
constexpr int READYSTATE_LOADED = 2;
constexpr int READYSTATE_INTERACTIVE = 3;
constexpr int READYSTATE_COMPLETE = 4;

// What an engine tells its control, on the UI thread.
struct TBrowserEngineEvents {
  // A navigation reached its page (not for pages loaded in place).
  std::function<void(const String& URL)> NavigateComplete;
  // The page (navigated to or loaded in place) is complete: ReadyState is 4.
  std::function<void(const String& URL)> DocumentComplete;
};

class TBrowserEngine {
 public:
  virtual ~TBrowserEngine() = default;
  void SetEvents(TBrowserEngineEvents Events) { FEvents = std::move(Events); }

  virtual void Navigate(const String& URL) = 0;
  // A whole page replacing the current document; an empty Encoding means UTF-8, an empty
  // BaseURL about:blank.
  virtual void LoadBytes(const std::string& Bytes, const String& MimeType, const String& Encoding,
                         const String& BaseURL) = 0;
  virtual int ReadyState() const = 0;
  // Whether the current document takes a page loaded in place.
  virtual bool CanLoadInPlace() const = 0;
  // Where the view goes (TopLevel's client coordinates), and whether it shows within
  // that window (it goes with the window when the window hides).
  virtual void SetBounds(HWND TopLevel, const TRect& Rect) = 0;
  virtual void Show(bool Visible) = 0;

 protected:
  void NotifyNavigateComplete(const String& URL) const {
    if (FEvents.NavigateComplete) FEvents.NavigateComplete(URL);
  }
  void NotifyDocumentComplete(const String& URL) const {
    if (FEvents.DocumentComplete) FEvents.DocumentComplete(URL);
  }

 private:
  TBrowserEngineEvents FEvents;
};

using TBrowserEngineFactory = std::function<std::unique_ptr<TBrowserEngine>()>;
// The factory controls made from now on use; an empty one puts the headless engine
// back. Answers the previous factory (empty for the headless one).
TBrowserEngineFactory SetBrowserEngineFactory(TBrowserEngineFactory Factory);

// The headless engine: records navigations and pages, and finishes loads either by
// itself through the message loop (AutoComplete, the default: a load is complete once
// the queue has been pumped) or when CompleteNavigation is called.
class THeadlessBrowserEngine : public TBrowserEngine {
 public:
  THeadlessBrowserEngine() = default;
  ~THeadlessBrowserEngine() override;

  void Navigate(const String& URL) override;
  void LoadBytes(const std::string& Bytes, const String& MimeType, const String& Encoding,
                 const String& BaseURL) override;
  int ReadyState() const override { return FReadyState; }
  bool CanLoadInPlace() const override { return FLoadsInPlace; }
  void SetBounds(HWND TopLevel, const TRect& Rect) override;
  void Show(bool Visible) override { FVisible = Visible; }

  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  // Finishes the load in progress (no-op when none is).
  void CompleteNavigation();
  // Tests: a document of a kind that cannot take pages loaded in place.
  void SetLoadsInPlace(bool Value) { FLoadsInPlace = Value; }

  const std::vector<String>& Navigations() const { return FNavigations; }
  // The page now shown when it was loaded in place (empty after a navigation).
  const std::string& Bytes() const { return FBytes; }
  const String& Encoding() const { return FEncoding; }
  const String& MimeType() const { return FMimeType; }
  const String& BaseURL() const { return FBaseURL; }
  int PagesLoaded() const { return FPagesLoaded; }
  HWND TopLevel() const { return FTopLevel; }
  const TRect& Bounds() const { return FBounds; }
  bool Visible() const { return FVisible; }

 private:
  bool OwnsWindow() const;
  void StartLoad(const String& URL, bool Navigation);
  void WndProc(TMessage& Message);

  int FReadyState = READYSTATE_UNINITIALIZED;
  bool FAutoComplete = true;
  bool FLoadsInPlace = true;
  // Each load has a number; a posted completion finishes only the load it was posted
  // for, so a load superseded by a newer one never completes.
  unsigned FLoadSerial = 0;
  bool FLoading = false;
  bool FLoadIsNavigation = false;
  String FLoadURL;
  std::vector<String> FNavigations;
  std::string FBytes;
  String FEncoding;
  String FMimeType;
  String FBaseURL;
  int FPagesLoaded = 0;
  HWND FTopLevel = 0;
  TRect FBounds{};
  bool FVisible = false;
  HWND FWindow = 0;
  // Cleared when the engine goes, so a completion whose handler freed the browser
  // stops there.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TWebBrowser;

// The document a browser shows, there from its first navigation on.
class TBrowserDocument : public rtl::TObject {
  RTL_CLASS(TBrowserDocument, rtl::TObject)
 public:
  explicit TBrowserDocument(TWebBrowser* Browser) : FBrowser(Browser) {}
  TWebBrowser* Browser() const { return FBrowser; }
  // Reads the stream from its position to its end and shows those bytes as the page, in
  // place; Encoding names their character set ("" = UTF-8). Raises EIntfCastError
  // "Interface not supported" when the document cannot take a page that way.
  void LoadFromStream(rtl::TStream* Stream, const String& Encoding = {});
  void Load(const std::string& Bytes, const String& Encoding = {});

 private:
  TWebBrowser* FBrowser;
};

using TWebBrowserNavigateComplete2 = rtl::Event<void(TObject* Sender, const String& URL)>;
using TWebBrowserDocumentComplete = rtl::Event<void(TObject* Sender, const String& URL)>;

class TWebBrowser : public TWinControl {
  RTL_CLASS(TWebBrowser, TWinControl)
 public:
  explicit TWebBrowser(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;

  // Any URL goes to the engine; the headless engine shows an empty page for each.
  void Navigate(const String& URL);
  int ReadyState() const;
  TBrowserDocument* Document() const { return FDocument.get(); }
  const String& LocationURL() const { return FLocationURL; }
  TBrowserEngine* Engine() const { return FEngine.get(); }

  const TWebBrowserNavigateComplete2& OnNavigateComplete2() const { return FOnNavigateComplete2; }
  void SetOnNavigateComplete2(TWebBrowserNavigateComplete2 Value) { FOnNavigateComplete2 = std::move(Value); }
  const TWebBrowserDocumentComplete& OnDocumentComplete() const { return FOnDocumentComplete; }
  void SetOnDocumentComplete(TWebBrowserDocumentComplete Value) { FOnDocumentComplete = std::move(Value); }

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  friend class TBrowserDocument;
  void PlaceEngine();

  std::unique_ptr<TBrowserEngine> FEngine;
  rtl::Owned<TBrowserDocument> FDocument;
  String FLocationURL;
  TWebBrowserNavigateComplete2 FOnNavigateComplete2;
  TWebBrowserDocumentComplete FOnDocumentComplete;
};

}  // namespace ui
