// The WebKitGTK browser engine: a view laid over its control in the GTK window of the
// control's top-level window, loads issued to WebKit one at a time, and what WebKit
// reports handed to the control from the window system's message loop.
//
// WebKit drops the signals of a load that a newer request replaces before the load
// reached it, and it may also report the older load in full after the newer request
// was made; the signals carry nothing that tells the two loads apart (both are
// about:blank for pages loaded in place). So one load at a time goes to WebKit: a
// request made while one is on its way waits (the newest only) until WebKit reports the
// running one finished, and every signal belongs to the load issued last.

#include "platform/ui/gtk/browser/browser_engine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/gtk/notice_window.h"
#include "platform/win/backend.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui::gtk {

namespace {

// Notices posted to the engine's own window, each for the load numbered in wParam.
constexpr UINT kNavigateComplete = win::WM_USER + 1;
constexpr UINT kDocumentComplete = win::WM_USER + 2;

// How often an unplaced view looks again for its window's GTK container.
constexpr guint kPlaceRetryMs = 50;

constexpr char kAboutBlank[] = "about:blank";

std::string Utf8(const String& S) { return rtl::StringToUtf8(S); }

// Nothing may leave a GLib callback: what goes wrong there is told on stderr.
template <typename F>
void AtCallbackBoundary(const char* Where, F&& Step) noexcept {
  try {
    Step();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "clinic_display: browser engine (%s): %s\n", Where, E.what());
  } catch (...) {
    std::fprintf(stderr, "clinic_display: browser engine (%s): unknown error\n", Where);
  }
}

}  // namespace

struct TWebKitEngine::TState {
  // One load asked of the engine.
  struct TRequest {
    unsigned Serial = 0;
    bool Navigation = false;
    String URL;  // the address, or the base of a page loaded in place
    std::string Bytes;
    std::string MimeType;
    std::string Encoding;
  };

  TWebKitEngine* Self = nullptr;
  WebKitWebView* View = nullptr;  // our reference
  std::vector<gulong> ViewHandlers;

  // --- Placement.
  HWND TopLevel = 0;
  TRect Bounds{};  // TopLevel's client coordinates
  bool HaveBounds = false;
  bool Visible = false;
  GtkWidget* Container = nullptr;  // where the view is now, or null
  gulong ContainerDestroyHandler = 0;
  gulong ContainerDrawHandler = 0;
  guint PlaceRetry = 0;
  // Where the view was put in the container (window coordinates).
  TRect Placed{};

  // --- Loads. Serial numbers the requests; the newest is the one the control waits
  // for. Issued is the load WebKit works on (its request's serial and kind), Queued the
  // newest request waiting for it to end.
  unsigned Serial = 0;
  int ReadyState = READYSTATE_UNINITIALIZED;
  std::optional<TRequest> Issued;
  std::optional<TRequest> Queued;
  bool IssuedStarted = false;
  // Idle callbacks: the look whether WebKit ended the issued load without a word, and
  // the stop of a load that a newer request replaced.
  guint EndCheck = 0;
  guint StopStale = 0;
  // The newest load's address for the notices, and the newest load already reported
  // complete (a load completes once).
  String CurrentURL;
  unsigned Completed = 0;
  std::string PageBytes;

  // The engine's own window: the notices reach the control from the message loop, never
  // from inside WebKit's signals. A notice for a load that a newer one replaced is
  // dropped there, so a replaced load never completes.
  TNoticeWindow Notices{[this](TMessage& Message) { return HandleNotice(Message); }};

  void Post(UINT Msg, unsigned ForSerial) { Notices.Post(Msg, ForSerial); }

  bool HandleNotice(TMessage& Message) {
    switch (Message.Msg) {
      case kNavigateComplete:
        if (Message.WParam == Serial) Self->NotifyNavigateComplete(CurrentURL);
        return true;
      case kDocumentComplete:
        if (Message.WParam != Serial || Completed == Serial) return true;
        Completed = Serial;
        Self->NotifyDocumentComplete(CurrentURL);
        return true;
      default:
        return false;
    }
  }

  // --- Loads.

  void Request(TRequest R) {
    R.Serial = ++Serial;
    CurrentURL = R.URL;
    ReadyState = READYSTATE_LOADING;
    Notices.Ensure();
    if (!Issued) {
      Issue(std::move(R));
      return;
    }
    Queued = std::move(R);
    // A load WebKit has started can be stopped, which ends it at once (WebKit reports it
    // finished); one not started yet is left to end by itself, as stopping it would
    // leave WebKit reporting nothing at all.
    if (IssuedStarted) webkit_web_view_stop_loading(View);
  }

  void Issue(TRequest R) {
    Issued = std::move(R);
    IssuedStarted = false;
    const TRequest& r = *Issued;
    if (r.Navigation) {
      webkit_web_view_load_uri(View, Utf8(r.URL).c_str());
    } else {
      GBytes* bytes = g_bytes_new(r.Bytes.data(), r.Bytes.size());
      webkit_web_view_load_bytes(View, bytes, r.MimeType.c_str(), r.Encoding.c_str(), Utf8(r.URL).c_str());
      g_bytes_unref(bytes);
    }
    // A load WebKit does not take up (an address within the page shown) never reports
    // anything: WebKit is then not loading.
    ScheduleEndCheck();
  }

  void ScheduleEndCheck() {
    if (EndCheck != 0) return;
    EndCheck = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TState::OnEndCheck, this, nullptr);
  }

  static gboolean OnEndCheck(gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    s->EndCheck = 0;
    AtCallbackBoundary("load check", [s] {
      if (s->Issued && !webkit_web_view_is_loading(s->View)) s->Finished();
    });
    return G_SOURCE_REMOVE;
  }

  bool IssuedIsNewest() const { return Issued && Issued->Serial == Serial; }

  void Started() {
    if (!Issued) {
      // The page went somewhere by itself: a navigation of its own, the newest load now.
      TRequest r;
      r.Serial = ++Serial;
      r.Navigation = true;
      const gchar* uri = webkit_web_view_get_uri(View);
      r.URL = rtl::Utf8ToString(uri != nullptr ? uri : "");
      CurrentURL = r.URL;
      ReadyState = READYSTATE_LOADING;
      Notices.Ensure();
      Issued = std::move(r);
    }
    IssuedStarted = true;
    // Stopped from the loop, not from within WebKit's own signal.
    if (!IssuedIsNewest() && StopStale == 0) StopStale = g_idle_add(&TState::OnStopStale, this);
  }

  static gboolean OnStopStale(gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    s->StopStale = 0;
    if (s->Issued && s->IssuedStarted && !s->IssuedIsNewest()) webkit_web_view_stop_loading(s->View);
    return G_SOURCE_REMOVE;
  }

  void Committed() {
    if (!IssuedIsNewest()) return;
    ReadyState = READYSTATE_INTERACTIVE;
    if (Issued->Navigation) Post(kNavigateComplete, Serial);
  }

  void Finished() {
    if (!Issued) return;
    const bool newest = IssuedIsNewest();
    Issued.reset();
    IssuedStarted = false;
    if (newest) {
      ReadyState = READYSTATE_COMPLETE;
      Post(kDocumentComplete, Serial);
    }
    if (Queued) {
      TRequest next = std::move(*Queued);
      Queued.reset();
      Issue(std::move(next));
    }
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent Event, gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    AtCallbackBoundary("load", [s, Event] {
      switch (Event) {
        case WEBKIT_LOAD_STARTED:
          s->Started();
          break;
        case WEBKIT_LOAD_COMMITTED:
          s->Committed();
          break;
        case WEBKIT_LOAD_FINISHED:
          s->Finished();
          break;
        case WEBKIT_LOAD_REDIRECTED:
          break;
      }
    });
  }

  static void OnIsLoading(GObject*, GParamSpec*, gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    // WebKit reports a load's end right after it stops loading; a load it stopped
    // without a word (its web process gone, say) ends here.
    if (!webkit_web_view_is_loading(s->View)) s->ScheduleEndCheck();
  }

  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    AtCallbackBoundary("web process", [s] { s->Finished(); });
  }

  // --- Placement.

  void Detach() {
    if (Container == nullptr) return;
    g_signal_handler_disconnect(Container, ContainerDestroyHandler);
    g_signal_handler_disconnect(Container, ContainerDrawHandler);
    ContainerDestroyHandler = 0;
    ContainerDrawHandler = 0;
    gtk_container_remove(GTK_CONTAINER(Container), GTK_WIDGET(View));
    Container = nullptr;
  }

  static void OnContainerDestroy(GtkWidget*, gpointer Data) {
    // Runs before the container destroys its children: the view leaves first and lives
    // on for the next window.
    auto* s = static_cast<TState*>(Data);
    s->Detach();
    if (s->Visible) s->SchedulePlaceRetry();
  }

  // The view's place in the window: the control's client-coordinate bounds moved by
  // the client area's offset within the window, as the container spans the whole
  // window, frame included.
  TRect WindowBounds() const {
    TPoint origin{0, 0};
    win::ClientToScreen(TopLevel, origin);
    TRect window{};
    win::GetWindowRect(TopLevel, window);
    const int x = Bounds.Left + origin.X - window.Left;
    const int y = Bounds.Top + origin.Y - window.Top;
    return TRect{x, y, x + std::max(0, Bounds.Right - Bounds.Left), y + std::max(0, Bounds.Bottom - Bounds.Top)};
  }

  static gboolean OnContainerDraw(GtkWidget*, cairo_t*, gpointer Data) {
    // A frame that changed moves the client area within the window without moving the
    // control within it, and the window repaints: the view follows on the next round.
    auto* s = static_cast<TState*>(Data);
    AtCallbackBoundary("placement", [s] {
      if (s->TopLevel != 0 && win::WindowSystemInstalled() && win::IsWindow(s->TopLevel) &&
          !(s->WindowBounds() == s->Placed))
        s->SchedulePlaceRetry(0);
    });
    return FALSE;
  }

  void SchedulePlaceRetry(guint DelayMs = kPlaceRetryMs) {
    if (PlaceRetry != 0) return;
    PlaceRetry = g_timeout_add(DelayMs, &TState::OnPlaceRetry, this);
  }

  static gboolean OnPlaceRetry(gpointer Data) {
    auto* s = static_cast<TState*>(Data);
    s->PlaceRetry = 0;
    AtCallbackBoundary("placement", [s] { s->Place(); });
    return G_SOURCE_REMOVE;
  }

  void Place() {
    if (TopLevel == 0 || !HaveBounds || !win::WindowSystemInstalled() || !win::IsWindow(TopLevel)) {
      if (Container != nullptr) gtk_widget_hide(GTK_WIDGET(View));
      return;
    }
    GtkWidget* container = win::gtk::WindowContainer(TopLevel);
    if (container == nullptr) {
      // The window has no GTK window yet: look again shortly while the view is to show.
      if (Visible) SchedulePlaceRetry();
      return;
    }
    const TRect r = WindowBounds();
    const int x = r.Left, y = r.Top, width = r.Width(), height = r.Height();
    GtkWidget* view = GTK_WIDGET(View);
    if (container != Container) {
      Detach();
      if (GTK_IS_FIXED(container)) {
        gtk_fixed_put(GTK_FIXED(container), view, x, y);
      } else if (GTK_IS_OVERLAY(container)) {
        gtk_widget_set_halign(view, GTK_ALIGN_START);
        gtk_widget_set_valign(view, GTK_ALIGN_START);
        gtk_overlay_add_overlay(GTK_OVERLAY(container), view);
      } else {
        gtk_container_add(GTK_CONTAINER(container), view);
      }
      Container = container;
      ContainerDestroyHandler = g_signal_connect(container, "destroy", G_CALLBACK(&TState::OnContainerDestroy), this);
      ContainerDrawHandler = g_signal_connect(container, "draw", G_CALLBACK(&TState::OnContainerDraw), this);
    }
    Placed = r;
    if (GTK_IS_FIXED(container)) {
      gtk_fixed_move(GTK_FIXED(container), view, x, y);
    } else if (GTK_IS_OVERLAY(container)) {
      gtk_widget_set_margin_start(view, x);
      gtk_widget_set_margin_top(view, y);
    }
    gtk_widget_set_size_request(view, width, height);
    gtk_widget_set_visible(view, Visible && width > 0 && height > 0);
  }
};

TWebKitEngine::TWebKitEngine() : F(std::make_unique<TState>()) {
  F->Self = this;
  F->View = WEBKIT_WEB_VIEW(webkit_web_view_new());
  g_object_ref_sink(F->View);
  webkit_settings_set_enable_javascript(webkit_web_view_get_settings(F->View), TRUE);
  F->ViewHandlers = {
      g_signal_connect(F->View, "load-changed", G_CALLBACK(&TState::OnLoadChanged), F.get()),
      g_signal_connect(F->View, "notify::is-loading", G_CALLBACK(&TState::OnIsLoading), F.get()),
      g_signal_connect(F->View, "web-process-terminated", G_CALLBACK(&TState::OnWebProcessTerminated), F.get()),
  };
}

TWebKitEngine::~TWebKitEngine() {
  if (F->StopStale != 0) g_source_remove(F->StopStale);
  if (F->PlaceRetry != 0) g_source_remove(F->PlaceRetry);
  if (F->EndCheck != 0) g_source_remove(F->EndCheck);
  for (gulong handler : F->ViewHandlers) g_signal_handler_disconnect(F->View, handler);
  F->Detach();
  gtk_widget_destroy(GTK_WIDGET(F->View));
  g_object_unref(F->View);
}

void TWebKitEngine::Navigate(const String& URL) {
  F->PageBytes.clear();
  TState::TRequest r;
  r.Navigation = true;
  r.URL = URL;
  F->Request(std::move(r));
}

void TWebKitEngine::LoadBytes(const std::string& Bytes, const String& MimeType, const String& Encoding,
                              const String& BaseURL) {
  F->PageBytes = Bytes;
  TState::TRequest r;
  r.Bytes = Bytes;
  r.MimeType = MimeType.empty() ? std::string("text/html") : Utf8(MimeType);
  r.Encoding = Encoding.empty() ? std::string("UTF-8") : Utf8(Encoding);
  r.URL = BaseURL.empty() ? rtl::Utf8ToString(kAboutBlank) : BaseURL;
  F->Request(std::move(r));
}

int TWebKitEngine::ReadyState() const { return F->ReadyState; }

void TWebKitEngine::SetBounds(HWND TopLevel, const TRect& Rect) {
  F->TopLevel = TopLevel;
  F->Bounds = Rect;
  F->HaveBounds = true;
  F->Place();
}

void TWebKitEngine::Show(bool Visible) {
  F->Visible = Visible;
  F->Place();
}

const std::string& TWebKitEngine::PageBytes() const { return F->PageBytes; }

WebKitWebView* TWebKitEngine::View() const { return F->View; }

namespace {

struct TScriptAnswer {
  bool Done = false;
  std::optional<std::string> Value;
};

void OnScriptDone(GObject* Source, GAsyncResult* Result, gpointer Data) {
  // The answer is shared with the waiter, which may have given up already.
  std::unique_ptr<std::shared_ptr<TScriptAnswer>> hold(static_cast<std::shared_ptr<TScriptAnswer>*>(Data));
  TScriptAnswer& answer = **hold;
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(Source), Result, &error);
  if (value != nullptr) {
    // A script that raised answers an error, not a value.
    char* text = jsc_value_to_string(value);
    if (text != nullptr) answer.Value = std::string(text);
    g_free(text);
    g_object_unref(value);
  }
  if (error != nullptr) g_error_free(error);
  answer.Done = true;
}

}  // namespace

std::optional<std::string> TWebKitEngine::EvaluateJavaScript(const std::string& Script, unsigned TimeoutMs) {
  auto answer = std::make_shared<TScriptAnswer>();
  GCancellable* cancel = g_cancellable_new();
  webkit_web_view_evaluate_javascript(F->View, Script.data(), static_cast<gssize>(Script.size()), nullptr, nullptr,
                                      cancel, &OnScriptDone, new std::shared_ptr<TScriptAnswer>(answer));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (!answer->Done && std::chrono::steady_clock::now() < deadline) win::gtk::ProcessEvents(10);
  if (!answer->Done) g_cancellable_cancel(cancel);
  g_object_unref(cancel);
  return answer->Value;
}

// --- Installing the engine.

namespace {

struct TPreviousEngine {
  bool Installed = false;
  TBrowserEngineFactory Factory;
};

TPreviousEngine& PreviousEngine() {
  // Lives as long as the process: no work at exit.
  static TPreviousEngine* const previous = new TPreviousEngine;
  return *previous;
}

}  // namespace

void InstallWebKitEngine() {
  TPreviousEngine& previous = PreviousEngine();
  if (previous.Installed) return;
  // Views are made on the display GTK opened.
  if (gdk_display_get_default() == nullptr)
    throw rtl::Exception(u"The WebKit engine needs the display open first (win::gtk::OpenDisplay)");
  previous.Factory = SetBrowserEngineFactory([] { return std::make_unique<TWebKitEngine>(); });
  previous.Installed = true;
}

void RemoveWebKitEngine() {
  TPreviousEngine& previous = PreviousEngine();
  if (!previous.Installed) return;
  SetBrowserEngineFactory(std::move(previous.Factory));
  previous = TPreviousEngine{};
}

}  // namespace ui::gtk
