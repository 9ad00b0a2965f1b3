// The window manager's frame around the top-level windows that have a caption. Its
// decorations and functions follow the window's styles (the buttons the border icons ask
// for), and what the user does with the frame reaches the window system as the same thing
// done any other way: a close is the system menu's Close (so a form runs its close query
// and close), a move or size by the frame moves or sizes the window, a minimise or restore
// from the frame or the task bar minimises or restores it.

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace win::gtk {

namespace {

// A framed window of the back end that serves the installed window system, or null.
TGtkWindow* FramedWindow(TGtkBackend* Self, GtkWidget* Widget) {
  TGtkWindow* w = Self->FindByWidget(Widget);
  return w != nullptr && w->Framed && Backend() == Self ? w : nullptr;
}

gboolean OnDelete(GtkWidget* Widget, GdkEvent*, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  if (TGtkWindow* w = FramedWindow(self, Widget)) {
    const HWND wnd = w->Wnd;
    self->Guard([wnd] {
      // A window disabled under a modal one takes no close, as its frame takes no click.
      if (IsWindowEnabled(wnd)) PostMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    self->MarkEvent();
  }
  // The GTK window goes when the window system destroys its window, never by GTK's hand.
  return TRUE;
}

gboolean OnConfigure(GtkWidget* Widget, GdkEventConfigure* Event, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  TGtkWindow* w = FramedWindow(self, Widget);
  // Before the window manager has the window, GTK's news is of no place it was put.
  if (w == nullptr || !w->Shown || !gtk_widget_get_mapped(Widget)) return FALSE;
  // The window's own place on the screen: its gravity is static, so the frame is around it.
  const TRect now{Event->x, Event->y, Event->x + Event->width, Event->y + Event->height};
  w->Reported = now;
  std::vector<TRect>& asked = w->Requested;
  if (auto ours = std::find(asked.begin(), asked.end(), now); ours != asked.end()) {
    const bool latest = ours + 1 == asked.end();
    asked.erase(asked.begin(), ours + 1);
    // An older request of ours, overtaken by a later one whose news is still to come.
    if (!latest) return FALSE;
  }
  if (now == w->Rect) return FALSE;
  // The window system takes the place the X window has; where it keeps another one (a
  // form's size constraints), the X window is put there in turn.
  const HWND wnd = w->Wnd;
  self->Guard([self, wnd, now] {
    {
      rtl::TemporaryChange<HWND> following(self->Following, wnd);
      SetWindowPos(wnd, 0, now.Left, now.Top, now.Width(), now.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TGtkWindow* kept = self->Find(wnd);
    if (kept == nullptr) return;
    if (kept->Rect != now) {
      self->Place(*kept);
    } else {
      // GTK remembers the size last asked of it and takes a request for that same size as
      // no change: it is told the size the window has now, which costs nothing at the X
      // server (the window has it already).
      gtk_window_resize(GTK_WINDOW(kept->Window), std::max(1, now.Width()), std::max(1, now.Height()));
    }
  });
  self->MarkEvent();
  return FALSE;
}

gboolean OnWindowState(GtkWidget* Widget, GdkEventWindowState* Event, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  TGtkWindow* w = FramedWindow(self, Widget);
  if (w == nullptr || !(Event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
  const bool iconified = (Event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  const HWND wnd = w->Wnd;
  self->Guard([wnd, iconified] {
    // The window system's own minimise or restore coming back is no news.
    if (iconified == (IsIconic(wnd) != 0) || !IsWindowEnabled(wnd)) return;
    PostMessage(wnd, WM_SYSCOMMAND, iconified ? SC_MINIMIZE : SC_RESTORE, 0);
  });
  self->MarkEvent();
  return FALSE;
}

// A framed window's drawing area asks for no size (GTK would make what it asks for the
// smallest size the frame can give the window; the window system keeps its own limits)
// and fills whatever the window is given.
void OnContainerAllocated(GtkWidget* Container, GdkRectangle* Allocation, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  TGtkWindow* w = self->FindByWidget(Container);
  if (w == nullptr || !w->Framed) return;
  GtkAllocation area = *Allocation;
  gtk_widget_size_allocate(w->Area, &area);
}

// The frame's decorations and functions for a window of Style: the buttons come with the
// system menu, as the border icons have them.
void SetFrameHints(GtkWidget* Window, DWORD Style) {
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  int functions = GDK_FUNC_MOVE;
  if (Style & WS_THICKFRAME) {
    decorations |= GDK_DECOR_RESIZEH;
    functions |= GDK_FUNC_RESIZE;
  }
  if (Style & WS_SYSMENU) {
    decorations |= GDK_DECOR_MENU;
    functions |= GDK_FUNC_CLOSE;
    if (Style & WS_MINIMIZEBOX) {
      decorations |= GDK_DECOR_MINIMIZE;
      functions |= GDK_FUNC_MINIMIZE;
    }
    if (Style & WS_MAXIMIZEBOX) {
      decorations |= GDK_DECOR_MAXIMIZE;
      functions |= GDK_FUNC_MAXIMIZE;
    }
  }
  GdkWindow* window = gtk_widget_get_window(Window);
  gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
  gdk_window_set_functions(window, static_cast<GdkWMFunction>(functions));
}

void OnRealized(GtkWidget* Widget, gpointer Data) {
  TGtkWindow* w = FramedWindow(static_cast<TGtkBackend*>(Data), Widget);
  if (w != nullptr) SetFrameHints(Widget, static_cast<DWORD>(GetWindowLongPtr(w->Wnd, GWL_STYLE)));
}

}  // namespace

void ConnectFrame(TGtkBackend* Backend, TGtkWindow& W) {
  // A move puts the window itself where the window system has it, the frame around it.
  gtk_window_set_gravity(GTK_WINDOW(W.Window), GDK_GRAVITY_STATIC);
  g_signal_connect_after(W.Container, "size-allocate", G_CALLBACK(OnContainerAllocated), Backend);
  gtk_widget_add_events(W.Window, GDK_STRUCTURE_MASK);
  g_signal_connect_after(W.Window, "realize", G_CALLBACK(OnRealized), Backend);
  g_signal_connect(W.Window, "delete-event", G_CALLBACK(OnDelete), Backend);
  g_signal_connect(W.Window, "configure-event", G_CALLBACK(OnConfigure), Backend);
  g_signal_connect(W.Window, "window-state-event", G_CALLBACK(OnWindowState), Backend);
}

void PlaceFramed(TGtkWindow& W, const TRect& Rect) {
  // The drawing area fills the window whatever its size (OnContainerAllocated).
  gtk_widget_set_size_request(W.Area, 1, 1);
  if (Rect == W.Reported) return;
  constexpr std::size_t kRequestsKept = 16;
  if (W.Requested.empty() || W.Requested.back() != Rect) W.Requested.push_back(Rect);
  if (W.Requested.size() > kRequestsKept) W.Requested.erase(W.Requested.begin());
  GtkWindow* window = GTK_WINDOW(W.Window);
  gtk_window_move(window, Rect.Left, Rect.Top);
  gtk_window_resize(window, Rect.Width(), Rect.Height());
  // GTK takes a request for the size it was last asked for as no change, though the frame
  // may have sized the window since: a shown window is asked of the X server directly.
  GdkWindow* shown = gtk_widget_get_mapped(W.Window) ? gtk_widget_get_window(W.Window) : nullptr;
  if (shown != nullptr) gdk_window_move_resize(shown, Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

void FollowFrameStyle(TGtkWindow& W) {
  gtk_window_set_decorated(GTK_WINDOW(W.Window), W.Framed ? TRUE : FALSE);
  if (!W.Framed) return;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(W.Wnd, GWL_STYLE));
  gtk_window_set_deletable(GTK_WINDOW(W.Window), (style & WS_SYSMENU) ? TRUE : FALSE);
  // The hints go on the X window: now, or when GTK makes it (OnRealized).
  if (gtk_widget_get_realized(W.Window)) SetFrameHints(W.Window, style);
}

}  // namespace win::gtk
