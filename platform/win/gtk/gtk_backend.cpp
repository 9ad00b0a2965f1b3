// The GTK back end: one GTK window per top-level window of the window system, following
// its place, size, visibility, stacking and styles, showing its backing image; the
// window system's waits run GLib's main loop.

#include "platform/win/gtk/gtk_backend.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/win/backend.h"
#include "platform/win/cursor.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace win::gtk {

namespace {

TGtkBackend* GCurrent = nullptr;

// How long after our last window lost the keyboard focus the application is taken as
// inactive: focus passing between two of our windows goes out of one before it comes
// into the other.
constexpr guint kDeactivateDelayMs = 200;

const char* const kHandleKey = "win-hwnd";

bool NeverActivates(DWORD Style, DWORD ExStyle, HWND Owner) {
  if (!(Style & WS_POPUP) || (Style & WS_CAPTION) == WS_CAPTION) return false;
  return (ExStyle & WS_EX_NOACTIVATE) || (ExStyle & WS_EX_TOOLWINDOW) || ((ExStyle & WS_EX_TOPMOST) && Owner != 0);
}

bool HasWindowManager() {
  GdkScreen* screen = gdk_screen_get_default();
  return screen != nullptr && GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
}

std::size_t PostedCount() {
  TWindowSystem* system = SystemOrNull();
  return system != nullptr ? system->Queue.Posted.size() : 0;
}

const char* CursorName(UINT_PTR Id) {
  switch (Id) {
    case IDC_IBEAM:
      return "text";
    case IDC_WAIT:
      return "wait";
    case IDC_CROSS:
      return "crosshair";
    case IDC_UPARROW:
      return "n-resize";
    case IDC_SIZENWSE:
      return "nwse-resize";
    case IDC_SIZENESW:
      return "nesw-resize";
    case IDC_SIZEWE:
      return "ew-resize";
    case IDC_SIZENS:
      return "ns-resize";
    case IDC_SIZEALL:
      return "move";
    case IDC_NO:
      return "not-allowed";
    case IDC_HAND:
      return "pointer";
    case IDC_APPSTARTING:
      return "progress";
    case IDC_HELP:
      return "help";
    default:
      return "default";
  }
}

// The caret's rectangle in its top-level window, with that window; none when hidden.
std::pair<HWND, TRect> CaretInTopLevel() {
  const TCaretState caret = CaretState();
  if (caret.Owner == 0 || !caret.Visible || caret.Rect.IsEmpty()) return {0, {}};
  const HWND top = GetAncestor(caret.Owner, GA_ROOT);
  TRect window{};
  TPoint origin{0, 0};
  if (top == 0 || !GetWindowRect(top, window) || !ClientToScreen(caret.Owner, origin)) return {0, {}};
  const int dx = origin.X - window.Left, dy = origin.Y - window.Top;
  return {top, TRect{caret.Rect.Left + dx, caret.Rect.Top + dy, caret.Rect.Right + dx, caret.Rect.Bottom + dy}};
}

void QueueDraw(TGtkWindow* W, const TRect& R) {
  if (W == nullptr || R.IsEmpty()) return;
  gtk_widget_queue_draw_area(W->Area, R.Left, R.Top, R.Width(), R.Height());
}

}  // namespace

// --- Life.

TGtkBackend::TGtkBackend() {
  GCurrent = this;
  if (GdkScreen* screen = gdk_screen_get_default()) {
    FScreenHandlers.push_back(g_signal_connect(screen, "monitors-changed", G_CALLBACK(OnScreenChanged), this));
    FScreenHandlers.push_back(g_signal_connect(screen, "size-changed", G_CALLBACK(OnScreenChanged), this));
  }
}

TGtkBackend::~TGtkBackend() {
  if (GdkScreen* screen = gdk_screen_get_default())
    for (gulong id : FScreenHandlers) g_signal_handler_disconnect(screen, id);
  if (FDeactivateSource != 0) g_source_remove(FDeactivateSource);
  Ungrab();
  std::map<HWND, TGtkWindow> windows;
  windows.swap(FWindows);
  for (auto& [wnd, w] : windows) gtk_widget_destroy(w.Window);
  if (FCursor != nullptr) g_object_unref(FCursor);
  if (GCurrent == this) GCurrent = nullptr;
}

TGtkBackend* TGtkBackend::Current() { return GCurrent; }

TGtkWindow* TGtkBackend::Find(HWND Wnd) {
  auto it = FWindows.find(Wnd);
  return it == FWindows.end() ? nullptr : &it->second;
}

TGtkWindow* TGtkBackend::FindByWidget(GtkWidget* Widget) {
  if (Widget == nullptr) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(Widget);
  const auto wnd = reinterpret_cast<std::uintptr_t>(g_object_get_data(G_OBJECT(top), kHandleKey));
  TGtkWindow* w = Find(static_cast<HWND>(wnd));
  return w != nullptr && w->Window == top ? w : nullptr;
}

void TGtkBackend::RethrowPending() {
  if (!FError) return;
  std::exception_ptr error = std::exchange(FError, nullptr);
  std::rethrow_exception(error);
}

// --- Monitors.

std::vector<TMonitorDesc> TGtkBackend::Monitors() {
  std::vector<TMonitorDesc> monitors = ReadMonitors(gdk_display_get_default());
  if (!monitors.empty()) return monitors;
  // Nothing reported: the root window stands for one monitor.
  TMonitorDesc whole;
  whole.Bounds = TRect{0, 0, 1280, 1024};
  if (GdkWindow* root = gdk_get_default_root_window()) {
    int x = 0, y = 0, width = 0, height = 0;
    gdk_window_get_geometry(root, &x, &y, &width, &height);
    if (width > 0 && height > 0) whole.Bounds = TRect{0, 0, width, height};
  }
  whole.WorkArea = whole.Bounds;
  whole.Name = u"\\\\.\\DISPLAY1";
  return {whole};
}

void TGtkBackend::OnScreenChanged(GdkScreen*, gpointer Self) {
  auto* self = static_cast<TGtkBackend*>(Self);
  self->Guard([self] {
    if (Backend() == self) MonitorsChanged();
  });
  self->MarkEvent();
}

// --- Waiting.

namespace {

std::uint64_t NowMs() { return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000); }

}  // namespace

bool TGtkBackend::Wait(std::optional<std::uint64_t> TimeoutMs) {
  rtl::TemporaryChange inTurn(FInTurn, true);
  rtl::ScopeExit turned([this] { FLastTurn = g_get_monotonic_time(); });
  SyncActivation();
  SyncCapture();
  SyncCaret();
  RethrowPending();
  if (FWoken.exchange(false)) return true;

  GMainContext* context = g_main_context_default();
  FEventHappened = false;
  if (TimeoutMs && *TimeoutMs == 0) {
    for (int i = 0; i < 1000 && g_main_context_iteration(context, FALSE); ++i) {
    }
  } else {
    bool timedOut = false;
    guint source = 0;
    std::optional<std::uint64_t> deadline;
    if (TimeoutMs) {
      const auto ms = static_cast<guint>(std::min<std::uint64_t>(*TimeoutMs, UINT_MAX));
      source = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, SetFlag, &timedOut, nullptr);
      deadline = NowMs() + *TimeoutMs;
    }
    const std::size_t posted = PostedCount();
    // A wake between the look at the flag and the poll is kept by GLib's wake-up
    // descriptor, so the iteration returns at once.
    while (!FEventHappened && !timedOut && !FWoken.load()) {
      g_main_context_iteration(context, TRUE);
      // GTK callbacks may post messages or start timers of the window system.
      if (PostedCount() != posted) break;
      if (std::optional<std::uint64_t> next = MillisecondsToNextTimer())
        if (!deadline || NowMs() + *next < *deadline) break;
    }
    if (source != 0 && !timedOut) g_source_remove(source);
  }
  FWoken.store(false);
  SyncActivation();
  SyncCapture();
  RethrowPending();
  return true;
}

void TGtkBackend::Poll() {
  // Often enough for input and the display to keep up, seldom enough to cost nothing to a
  // loop that peeks at its queue many times a millisecond; never inside a turn (a GTK
  // callback that looks at the queue).
  constexpr std::int64_t kPollSpacingUs = 10000;
  if (FInTurn || g_get_monotonic_time() - FLastTurn < kPollSpacingUs) return;
  rtl::TemporaryChange inTurn(FInTurn, true);
  rtl::ScopeExit turned([this] { FLastTurn = g_get_monotonic_time(); });
  SyncActivation();
  SyncCapture();
  SyncCaret();
  // Input one event at a time, as a wait takes it: the key state each message is handled
  // with is the one its key left.
  FEventHappened = false;
  GMainContext* context = g_main_context_default();
  for (int i = 0; i < 1000 && !FEventHappened && g_main_context_iteration(context, FALSE); ++i) {
  }
}

void TGtkBackend::Wake() {
  FWoken.store(true);
  g_main_context_wakeup(nullptr);
}

// --- Windows.

void TGtkBackend::WindowChanged(HWND TopLevel, TWindowChange Change) {
  if (Change == wcCreated) {
    Create(TopLevel);
    return;
  }
  if (Change == wcDestroyed) {
    Destroy(TopLevel);
    return;
  }
  TGtkWindow* w = Find(TopLevel);
  if (w == nullptr) return;
  switch (Change) {
    case wcShown:
      Show(*w);
      break;
    case wcHidden:
      Hide(*w);
      break;
    case wcMoved:
      Place(*w);
      break;
    case wcZOrder:
      Restack(*w);
      break;
    case wcStyle:
      FollowStyle(*w);
      break;
    default:
      break;
  }
}

void TGtkBackend::Create(HWND Wnd) {
  if (Find(Wnd) != nullptr) return;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(Wnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtr(Wnd, GWL_EXSTYLE));
  TGtkWindow w;
  w.Wnd = Wnd;
  w.Popup = NeverActivates(style, exStyle, GetWindow(Wnd, GW_OWNER));
  w.Window = gtk_window_new(w.Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(w.Window);
  gtk_widget_set_app_paintable(w.Window, TRUE);
  // The window system decides which window holds the keyboard (see SyncActivation).
  gtk_window_set_focus_on_map(window, FALSE);
  if (w.Popup) gtk_window_set_accept_focus(window, FALSE);
  g_object_set_data(G_OBJECT(w.Window), kHandleKey, reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(Wnd)));

  w.Container = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(w.Window), w.Container);
  w.Area = gtk_drawing_area_new();
  gtk_fixed_put(GTK_FIXED(w.Container), w.Area, 0, 0);
  gtk_widget_show(w.Container);
  gtk_widget_show(w.Area);
  g_signal_connect(w.Area, "draw", G_CALLBACK(DrawWindow), this);

  TGtkWindow& kept = FWindows.emplace(Wnd, w).first->second;
  ConnectInput(this, kept);
  ConnectFrame(this, kept);
  ConnectDrops(this, kept);
  Place(kept);
  FollowStyle(kept);
}

void TGtkBackend::Destroy(HWND Wnd) {
  auto it = FWindows.find(Wnd);
  if (it == FWindows.end()) return;
  GtkWidget* window = it->second.Window;
  FWindows.erase(it);
  if (FPresented == Wnd) FPresented = 0;
  if (FGrabbed == Wnd) Ungrab();
  if (FCaretTop == Wnd) FCaretTop = 0;
  gtk_widget_destroy(window);
}

void TGtkBackend::Show(TGtkWindow& W) {
  Place(W);
  if (IsIconic(W.Wnd)) {
    // Shown as an icon: only a window manager has somewhere to show it.
    if (HasWindowManager() && !W.Popup) {
      gtk_window_iconify(GTK_WINDOW(W.Window));
      gtk_widget_show(W.Window);
      W.Shown = true;
      W.Iconified = true;
    }
    return;
  }
  if (!W.Popup) {
    const HWND owner = GetWindow(W.Wnd, GW_OWNER);
    TGtkWindow* o = Find(owner);
    gtk_window_set_transient_for(GTK_WINDOW(W.Window),
                                 o != nullptr && !o->Popup && o->Shown ? GTK_WINDOW(o->Window) : nullptr);
  }
  if (W.Iconified) {
    gtk_window_deiconify(GTK_WINDOW(W.Window));
    W.Iconified = false;
  }
  gtk_widget_show(W.Window);
  W.Shown = true;
  ApplyCursor(W);
  Restack(W);
  SyncActivation();
}

void TGtkBackend::Hide(TGtkWindow& W) {
  if (IsIconic(W.Wnd) && W.Shown && !W.Popup && HasWindowManager()) {
    gtk_window_iconify(GTK_WINDOW(W.Window));
    W.Iconified = true;
    return;
  }
  gtk_widget_hide(W.Window);
  W.Shown = false;
  W.Iconified = false;
}

void TGtkBackend::Place(TGtkWindow& W) {
  TRect r{};
  if (!GetWindowRect(W.Wnd, r)) return;
  W.Rect = r;
  // X has no empty windows: a window of no size is one pixel that shows nothing new.
  const int width = std::max(1, r.Width()), height = std::max(1, r.Height());
  if (W.Framed) {
    if (Following != W.Wnd) PlaceFramed(W, TRect{r.Left, r.Top, r.Left + width, r.Top + height});
    return;
  }
  gtk_widget_set_size_request(W.Area, width, height);
  gtk_window_move(GTK_WINDOW(W.Window), r.Left, r.Top);
  gtk_window_resize(GTK_WINDOW(W.Window), width, height);
}

void TGtkBackend::Restack(TGtkWindow& W) {
  gtk_window_set_keep_above(GTK_WINDOW(W.Window),
                            (GetWindowLongPtr(W.Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? TRUE : FALSE);
  GdkWindow* self = gtk_widget_get_window(W.Window);
  if (!W.Shown || self == nullptr) return;
  // Just below the nearest shown window above it in the window system's order, or on
  // top when there is none.
  for (HWND above = GetWindow(W.Wnd, GW_HWNDPREV); above != 0; above = GetWindow(above, GW_HWNDPREV)) {
    TGtkWindow* a = Find(above);
    if (a == nullptr || !a->Shown || a->Iconified) continue;
    if (GdkWindow* sibling = gtk_widget_get_window(a->Window)) {
      gdk_window_restack(self, sibling, FALSE);
      return;
    }
  }
  gdk_window_raise(self);
}

void TGtkBackend::FollowStyle(TGtkWindow& W) {
  GtkWindow* window = GTK_WINDOW(W.Window);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtr(W.Wnd, GWL_EXSTYLE));
  const HWND owner = GetWindow(W.Wnd, GW_OWNER);
  const bool skip = (exStyle & WS_EX_TOOLWINDOW) || (owner != 0 && !(exStyle & WS_EX_APPWINDOW));
  gtk_window_set_skip_taskbar_hint(window, skip ? TRUE : FALSE);
  gtk_window_set_skip_pager_hint(window, skip ? TRUE : FALSE);
  gtk_window_set_keep_above(window, (exStyle & WS_EX_TOPMOST) ? TRUE : FALSE);
  gtk_window_set_title(window, rtl::StringToUtf8(GetWindowText(W.Wnd)).c_str());
  const auto style = static_cast<DWORD>(GetWindowLongPtr(W.Wnd, GWL_STYLE));
  const bool framed = !W.Popup && (style & WS_CAPTION) == WS_CAPTION;
  if (framed != W.Framed) {
    W.Framed = framed;
    W.Requested.clear();
    Place(W);
  }
  FollowFrameStyle(W);

  Shape(W);

  // A layered window's constant alpha (shown where a compositor blends windows).
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
  double opacity = 1.0;
  if ((exStyle & WS_EX_LAYERED) && GetLayeredWindowAttributes(W.Wnd, &key, &alpha, &flags) && (flags & LWA_ALPHA))
    opacity = alpha / 255.0;
  gtk_widget_set_opacity(W.Window, opacity);

  const bool iconic = IsIconic(W.Wnd) != 0;
  if (iconic && W.Shown && !W.Iconified) {
    Hide(W);
  } else if (!iconic && W.Iconified && IsWindowVisible(W.Wnd)) {
    Show(W);
  }
}

// The window region cuts the X window to its shape, and so does a colour key: X draws no
// window see-through without a compositor, so the key's pixels are cut away, for the eye
// and for the pointer alike, as the window system's colour key does.
void TGtkBackend::Shape(TGtkWindow& W) {
  gfx::TRegion region;
  const bool cut = GetWindowRgn(W.Wnd, &region) != gfx::ERROR;
  COLORREF key = 0;
  DWORD flags = 0;
  const gfx::TSurface* image = WindowImage(W.Wnd);
  const bool keyed = (GetWindowLongPtr(W.Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                     GetLayeredWindowAttributes(W.Wnd, &key, nullptr, &flags) && (flags & LWA_COLORKEY) &&
                     image != nullptr;
  if (!cut && !keyed) {
    gtk_widget_shape_combine_region(W.Window, nullptr);
    return;
  }
  cairo_region_t* shape = cairo_region_create();
  if (keyed) {
    image->Flush();
    // Pixels are premultiplied 0xAARRGGBB; the key is 0x00BBGGRR.
    const std::uint32_t rgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    auto shown = [rgb](std::uint32_t p) {
      const std::uint32_t a = p >> 24;
      if (a == 0) return false;
      const auto plain = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
      return ((plain((p >> 16) & 0xFF) << 16) | (plain((p >> 8) & 0xFF) << 8) | plain(p & 0xFF)) != rgb;
    };
    for (int y = 0; y < image->Height(); ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(image->ScanLine(y));
      for (int x = 0; x < image->Width();) {
        if (!shown(line[x])) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < image->Width() && shown(line[x])) ++x;
        const cairo_rectangle_int_t run{start, y, x - start, 1};
        cairo_region_union_rectangle(shape, &run);
      }
    }
  } else {
    const cairo_rectangle_int_t all{0, 0, std::max(1, W.Rect.Width()), std::max(1, W.Rect.Height())};
    cairo_region_union_rectangle(shape, &all);
  }
  if (cut) {
    cairo_region_t* within = cairo_region_create();
    for (const TRect& r : region.Rects()) {
      const cairo_rectangle_int_t box{r.Left, r.Top, r.Width(), r.Height()};
      cairo_region_union_rectangle(within, &box);
    }
    cairo_region_intersect(shape, within);
    cairo_region_destroy(within);
  }
  gtk_widget_shape_combine_region(W.Window, shape);
  cairo_region_destroy(shape);
  // GDK hands a shown window's new shape to the X server when it next draws the window.
  gtk_widget_queue_draw(W.Area);
}

void TGtkBackend::WindowPainted(HWND TopLevel, const TRect& Dirty) {
  TGtkWindow* w = Find(TopLevel);
  // A colour key's shape follows what is painted.
  DWORD flags = 0;
  if (w != nullptr && (GetWindowLongPtr(TopLevel, GWL_EXSTYLE) & WS_EX_LAYERED) &&
      GetLayeredWindowAttributes(TopLevel, nullptr, nullptr, &flags) && (flags & LWA_COLORKEY))
    Shape(*w);
  QueueDraw(w, Dirty);
}

// --- Cursor, beep.

void TGtkBackend::CursorChanged(HCURSOR Cursor) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  GdkCursor* made = nullptr;
  if (Cursor == 0) {
    made = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  } else if (const UINT_PTR id = CursorSystemId(Cursor); id != 0) {
    made = gdk_cursor_new_from_name(display, CursorName(id));
    if (made == nullptr) made = gdk_cursor_new_from_name(display, "default");
  } else {
    TPoint hot{};
    std::shared_ptr<const gfx::TSurface> image = CursorImage(Cursor, &hot);
    if (image) {
      image->Flush();
      made = gdk_cursor_new_from_surface(display, image->CairoSurface(), hot.X, hot.Y);
    }
  }
  if (FCursor != nullptr) g_object_unref(FCursor);
  FCursor = made;
  for (auto& [wnd, w] : FWindows) ApplyCursor(w);
}

void TGtkBackend::ApplyCursor(TGtkWindow& W) {
  if (GdkWindow* window = gtk_widget_get_window(W.Window)) gdk_window_set_cursor(window, FCursor);
}

void TGtkBackend::Beep(UINT) {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

// --- Activation and the caret.

void TGtkBackend::SyncActivation() {
  if (Backend() != this) return;
  const HWND active = GetActiveWindow();
  if (active == FPresented) return;
  FPresented = active;
  ++FActivationSerial;
  TGtkWindow* w = Find(active);
  if (w == nullptr || w->Popup || !w->Shown || w->Iconified) return;
  gtk_window_present(GTK_WINDOW(w->Window));
  // Focusing raises the window on X without a window manager: back under the windows
  // the window system keeps above it (the topmost band).
  Restack(*w);
}

void TGtkBackend::FocusGained(TGtkWindow& W) {
  if (FDeactivateSource != 0) {
    g_source_remove(FDeactivateSource);
    FDeactivateSource = 0;
  }
  // The user brought one of our windows forward while the application was inactive.
  if (Backend() != this || W.Popup || GetActiveWindow() != 0) return;
  if (!IsWindowVisible(W.Wnd) || !IsWindowEnabled(W.Wnd)) return;
  SetActiveWindow(W.Wnd);
  FPresented = GetActiveWindow();
  MarkEvent();
}

void TGtkBackend::FocusLost() {
  if (FDeactivateSource != 0) return;
  struct TCheck {
    TGtkBackend* Self;
    unsigned Serial;
  };
  auto* check = new TCheck{this, FActivationSerial};
  FDeactivateSource = g_timeout_add_full(
      G_PRIORITY_DEFAULT, kDeactivateDelayMs,
      [](gpointer Data) -> gboolean {
        auto* c = static_cast<TCheck*>(Data);
        TGtkBackend* self = c->Self;
        self->FDeactivateSource = 0;
        if (c->Serial != self->FActivationSerial || Backend() != self) return G_SOURCE_REMOVE;
        for (auto& [wnd, w] : self->FWindows)
          if (gtk_window_is_active(GTK_WINDOW(w.Window))) return G_SOURCE_REMOVE;
        // The keyboard went to another program: the application is inactive.
        self->Guard([] {
          if (GetActiveWindow() != 0) SetActiveWindow(0);
        });
        self->FPresented = 0;
        self->MarkEvent();
        return G_SOURCE_REMOVE;
      },
      check, [](gpointer Data) { delete static_cast<TCheck*>(Data); });
}

void TGtkBackend::SyncCapture() {
  HWND want = 0;
  if (Backend() == this) {
    const HWND capture = GetCapture();
    const HWND top = capture != 0 ? GetAncestor(capture, GA_ROOT) : 0;
    TGtkWindow* w = Find(top);
    if (w != nullptr && w->Popup && w->Shown && gtk_widget_get_window(w->Window) != nullptr) want = top;
  }
  if (want == FGrabbed) return;
  Ungrab();
  if (want == 0) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkWindow* window = gtk_widget_get_window(Find(want)->Window);
  // Events over our own windows still go to them; the rest come to the popup. Not yet
  // viewable: tried again at the next wait.
  if (seat != nullptr && gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr,
                                       nullptr) == GDK_GRAB_SUCCESS)
    FGrabbed = want;
}

void TGtkBackend::Ungrab() {
  if (FGrabbed == 0) return;
  FGrabbed = 0;
  if (GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default())) gdk_seat_ungrab(seat);
}

void TGtkBackend::SyncCaret() {
  if (Backend() != this) return;
  const auto [top, rect] = CaretInTopLevel();
  if (top == FCaretTop && rect == FCaretRect) return;
  QueueDraw(Find(FCaretTop), FCaretRect);
  FCaretTop = top;
  FCaretRect = rect;
  QueueDraw(Find(top), rect);
}

gboolean DrawWindow(GtkWidget* Widget, cairo_t* Cr, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  self->Guard([&] {
    TGtkWindow* w = self->FindByWidget(Widget);
    if (w == nullptr || Backend() != self) return;
    const gfx::TSurface* image = WindowImage(w->Wnd);
    if (image == nullptr) return;
    image->Flush();
    cairo_save(Cr);
    cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(Cr, image->CairoSurface(), 0, 0);
    cairo_paint(Cr);
    // The caret is drawn inverted over the image, as the screen shows it.
    const auto [top, rect] = CaretInTopLevel();
    if (top == w->Wnd) {
      cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
      cairo_set_source_rgb(Cr, 1, 1, 1);
      cairo_rectangle(Cr, rect.Left, rect.Top, rect.Width(), rect.Height());
      cairo_fill(Cr);
    }
    cairo_restore(Cr);
  });
  return TRUE;
}

// --- The public calls.

std::unique_ptr<TBackend> MakeBackend() { return std::make_unique<TGtkBackend>(); }

GtkWidget* WindowContainer(HWND TopLevel) {
  TGtkBackend* backend = TGtkBackend::Current();
  TGtkWindow* w = backend != nullptr ? backend->Find(TopLevel) : nullptr;
  return w != nullptr ? w->Container : nullptr;
}

GtkWidget* WindowWidget(HWND TopLevel) {
  TGtkBackend* backend = TGtkBackend::Current();
  TGtkWindow* w = backend != nullptr ? backend->Find(TopLevel) : nullptr;
  return w != nullptr ? w->Window : nullptr;
}

}  // namespace win::gtk
