// TWebBrowser, its document, the engine factory and the headless engine.

#include "platform/ui/web_browser.h"

#include <memory>
#include <utility>

#include "platform/win/backend.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// The headless engine's own notice that a load it posted may now complete.
constexpr UINT kCompleteLoad = win::WM_USER + 1;

constexpr char16_t kAboutBlank[] = u"about:blank";

TBrowserEngineFactory& EngineFactory() {
  // Lives as long as the process: no work at exit.
  static TBrowserEngineFactory* const factory = new TBrowserEngineFactory;
  return *factory;
}

std::unique_ptr<TBrowserEngine> NewEngine() {
  if (EngineFactory()) {
    if (std::unique_ptr<TBrowserEngine> engine = EngineFactory()()) return engine;
  }
  return std::make_unique<THeadlessBrowserEngine>();
}

}  // namespace

TBrowserEngineFactory SetBrowserEngineFactory(TBrowserEngineFactory Factory) {
  return std::exchange(EngineFactory(), std::move(Factory));
}

// --- The headless engine.

THeadlessBrowserEngine::~THeadlessBrowserEngine() {
  *FAlive = false;
  if (FWindow == 0) return;
  try {
    if (OwnsWindow()) win::DeallocateHWnd(FWindow);
  } catch (const std::exception&) {
  }
}

bool THeadlessBrowserEngine::OwnsWindow() const {
  // A handle kept from an earlier window system may name somebody else's window now.
  return FWindow != 0 && win::WindowSystemInstalled() && win::IsWindow(FWindow) &&
         win::GetWindowLongPtr(FWindow, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(this);
}

void THeadlessBrowserEngine::Navigate(const String& URL) {
  FNavigations.push_back(URL);
  // Whatever the address, the page shown is an empty one.
  FBytes.clear();
  FEncoding.clear();
  FMimeType = u"text/html";
  FBaseURL = URL;
  StartLoad(URL, true);
}

void THeadlessBrowserEngine::LoadBytes(const std::string& Bytes, const String& MimeType, const String& Encoding,
                                       const String& BaseURL) {
  FBytes = Bytes;
  FMimeType = MimeType;
  FEncoding = Encoding;
  FBaseURL = BaseURL.empty() ? String(kAboutBlank) : BaseURL;
  ++FPagesLoaded;
  StartLoad(FBaseURL, false);
}

void THeadlessBrowserEngine::SetBounds(HWND TopLevel, const TRect& Rect) {
  FTopLevel = TopLevel;
  FBounds = Rect;
}

void THeadlessBrowserEngine::StartLoad(const String& URL, bool Navigation) {
  ++FLoadSerial;
  FLoading = true;
  FLoadIsNavigation = Navigation;
  FLoadURL = URL;
  FReadyState = READYSTATE_LOADING;
  if (!FAutoComplete || !win::WindowSystemInstalled()) return;
  if (!OwnsWindow()) {
    FWindow = win::AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    win::SetWindowLongPtr(FWindow, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  }
  win::PostMessage(FWindow, kCompleteLoad, FLoadSerial, 0);
}

void THeadlessBrowserEngine::WndProc(TMessage& Message) {
  if (Message.Msg == kCompleteLoad) {
    // A test that took over completion since the post decides itself.
    if (FAutoComplete && Message.WParam == FLoadSerial) CompleteNavigation();
    return;
  }
  Message.Result = win::DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

void THeadlessBrowserEngine::CompleteNavigation() {
  if (!FLoading) return;
  FLoading = false;
  const String url = FLoadURL;
  const bool navigation = FLoadIsNavigation;
  const unsigned serial = FLoadSerial;
  const std::shared_ptr<bool> alive = FAlive;
  if (navigation) {
    FReadyState = READYSTATE_INTERACTIVE;
    NotifyNavigateComplete(url);
    // The handler may have freed the browser, or started another load, which is not
    // complete.
    if (!*alive || serial != FLoadSerial) return;
  }
  FReadyState = READYSTATE_COMPLETE;
  NotifyDocumentComplete(url);
}

// --- The document.

void TBrowserDocument::Load(const std::string& Bytes, const String& Encoding) {
  TBrowserEngine* engine = FBrowser->Engine();
  if (engine == nullptr || !engine->CanLoadInPlace()) throw EIntfCastError(u"Interface not supported");
  engine->LoadBytes(Bytes, u"text/html", Encoding, kAboutBlank);
}

void TBrowserDocument::LoadFromStream(rtl::TStream* Stream, const String& Encoding) {
  if (FBrowser->Engine() == nullptr || !FBrowser->Engine()->CanLoadInPlace())
    throw EIntfCastError(u"Interface not supported");
  std::string bytes;
  if (Stream != nullptr) {
    // Read to the end whatever Size says: a stream may not know its size.
    char buffer[8192];
    for (;;) {
      const rtl::Integer n = Stream->Read(buffer, static_cast<rtl::Integer>(sizeof(buffer)));
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  Load(bytes, Encoding);
}

// --- TWebBrowser.

TWebBrowser::TWebBrowser(rtl::TComponent* AOwner) : TWinControl(AOwner) {}

void TWebBrowser::Construct() {
  TWinControl::Construct();
  SetTabStop(false);
  FEngine = NewEngine();
  TBrowserEngineEvents events;
  events.NavigateComplete = [this](const String& URL) {
    if (FOnNavigateComplete2) FOnNavigateComplete2(this, URL);
  };
  events.DocumentComplete = [this](const String& URL) {
    if (FOnDocumentComplete) FOnDocumentComplete(this, URL);
  };
  FEngine->SetEvents(std::move(events));
}

void TWebBrowser::Destroy() {
  FDocument.reset();
  TWinControl::Destroy();
  FEngine.reset();
}

void TWebBrowser::Navigate(const String& URL) {
  if (!FDocument) FDocument = rtl::MakeOwned<TBrowserDocument>(this);
  FLocationURL = URL;
  FEngine->Navigate(URL);
}

int TWebBrowser::ReadyState() const { return FEngine ? FEngine->ReadyState() : READYSTATE_UNINITIALIZED; }

void TWebBrowser::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  switch (Message.Msg) {
    case win::WM_WINDOWPOSCHANGED:
    case win::WM_SIZE:
    case win::WM_MOVE:
    case win::CM_SHOWINGCHANGED:
    case win::CM_VISIBLECHANGED:
      PlaceEngine();
      break;
    default:
      break;
  }
}

void TWebBrowser::CreateWnd() {
  TWinControl::CreateWnd();
  PlaceEngine();
}

void TWebBrowser::DestroyWnd() {
  if (FEngine) FEngine->Show(false);
  TWinControl::DestroyWnd();
}

void TWebBrowser::PlaceEngine() {
  if (!FEngine || !HandleAllocated()) return;
  const HWND wnd = Handle();
  const HWND top = win::GetAncestor(wnd, win::GA_ROOT);
  TRect r{};
  win::GetClientRect(wnd, r);
  TPoint corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  win::MapWindowPoints(wnd, top, corners, 2);
  FEngine->SetBounds(top, TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y});
  // Within its window: the view goes with the window when the window hides.
  FEngine->Show(Showing());
}

}  // namespace ui
