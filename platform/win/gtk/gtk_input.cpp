// GDK input into the window system: pointer, buttons, wheel and keys of every GTK window
// go through the same Deliver* calls as the headless driver's, in screen coordinates;
// keyboard focus of the GTK windows follows and informs the window system's activation.

#include <cmath>

#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/input.h"

namespace win::gtk {

namespace {

constexpr int kWheelNotch = 120;

TPoint RootPoint(double X, double Y) {
  return TPoint{static_cast<int>(std::lround(X)), static_cast<int>(std::lround(Y))};
}

// Runs Step for input reaching one of our windows while the window system this back end
// serves is installed; Wait returns after it.
template <typename F>
gboolean Feed(gpointer Data, GtkWidget* Widget, F&& Step) {
  auto* self = static_cast<TGtkBackend*>(Data);
  TGtkWindow* w = self->FindByWidget(Widget);
  if (w == nullptr || Backend() != self) return FALSE;
  self->Guard([&] { Step(*self, *w); });
  self->MarkEvent();
  return TRUE;
}

gboolean OnButton(GtkWidget* Widget, GdkEventButton* Event, gpointer Data) {
  // The window system makes double clicks from the timing of the presses itself.
  if (Event->type == GDK_2BUTTON_PRESS || Event->type == GDK_3BUTTON_PRESS) return TRUE;
  TMouseKey key;
  switch (Event->button) {
    case 1:
      key = mkLeft;
      break;
    case 2:
      key = mkMiddle;
      break;
    case 3:
      key = mkRight;
      break;
    default:
      return FALSE;
  }
  const bool down = Event->type == GDK_BUTTON_PRESS;
  return Feed(Data, Widget, [&](TGtkBackend&, TGtkWindow&) {
    DeliverMouseButton(key, down, RootPoint(Event->x_root, Event->y_root));
  });
}

gboolean OnMotion(GtkWidget* Widget, GdkEventMotion* Event, gpointer Data) {
  return Feed(Data, Widget,
              [&](TGtkBackend&, TGtkWindow&) { DeliverMouseMove(RootPoint(Event->x_root, Event->y_root)); });
}

gboolean OnLeave(GtkWidget* Widget, GdkEventCrossing* Event, gpointer Data) {
  // Moving on inside the window (into a child's GDK window) is no leaving; going out,
  // the window system learns where the pointer went, outside its windows or not.
  if (Event->detail == GDK_NOTIFY_INFERIOR || Event->mode != GDK_CROSSING_NORMAL) return FALSE;
  Feed(Data, Widget, [&](TGtkBackend&, TGtkWindow&) { DeliverMouseMove(RootPoint(Event->x_root, Event->y_root)); });
  return FALSE;
}

gboolean OnScroll(GtkWidget* Widget, GdkEventScroll* Event, gpointer Data) {
  return Feed(Data, Widget, [&](TGtkBackend& Self, TGtkWindow&) {
    const TPoint at = RootPoint(Event->x_root, Event->y_root);
    switch (Event->direction) {
      case GDK_SCROLL_UP:
        DeliverMouseWheel(kWheelNotch, at);
        break;
      case GDK_SCROLL_DOWN:
        DeliverMouseWheel(-kWheelNotch, at);
        break;
      case GDK_SCROLL_SMOOTH: {
        // Smooth deltas count downwards; a whole unit is one notch.
        Self.WheelRemainder -= Event->delta_y;
        while (std::fabs(Self.WheelRemainder) >= 1.0) {
          const int sign = Self.WheelRemainder > 0 ? 1 : -1;
          DeliverMouseWheel(sign * kWheelNotch, at);
          Self.WheelRemainder -= sign;
        }
        break;
      }
      default:
        break;
    }
  });
}

// The virtual key of a key event: its own key value on the US layout, or, with Ctrl or
// Alt held on another layout, the key of the first layout at the same place (so
// shortcuts work whatever layout is active).
WORD KeyOf(const GdkEventKey* Event) {
  WORD key = VirtualKeyFromKeyval(Event->keyval);
  if (key != 0 || !(Event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return key;
  guint base = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (gdk_keymap_translate_keyboard_state(keymap, Event->hardware_keycode, static_cast<GdkModifierType>(0), 0, &base,
                                          nullptr, nullptr, nullptr))
    key = VirtualKeyFromKeyval(base);
  return key;
}

gboolean OnKey(GtkWidget* Widget, GdkEventKey* Event, gpointer Data) {
  // A view of another toolkit holding GTK's focus in the window (the browser's) takes
  // its own keys.
  if (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(Widget))) {
    auto* self = static_cast<TGtkBackend*>(Data);
    TGtkWindow* w = self->FindByWidget(Widget);
    if (w != nullptr && focus != w->Area) return FALSE;
  }
  const bool down = Event->type == GDK_KEY_PRESS;
  return Feed(Data, Widget, [&](TGtkBackend&, TGtkWindow&) {
    if (const WORD key = KeyOf(Event); key != 0) {
      DeliverKey(key, down);
      return;
    }
    // Text no key of the US layout makes (another layout's letters): the character alone.
    if (!down) return;
    const gunichar ch = gdk_keyval_to_unicode(Event->keyval);
    if (ch < 0x20 || ch == 0x7F) return;
    if (ch > 0xFFFF) {
      const gunichar v = ch - 0x10000;
      DeliverChar(static_cast<char16_t>(0xD800 + (v >> 10)));
      DeliverChar(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      DeliverChar(static_cast<char16_t>(ch));
    }
  });
}

gboolean OnFocusIn(GtkWidget* Widget, GdkEventFocus*, gpointer Data) {
  Feed(Data, Widget, [](TGtkBackend& Self, TGtkWindow& W) { Self.FocusGained(W); });
  return FALSE;
}

gboolean OnFocusOut(GtkWidget* Widget, GdkEventFocus*, gpointer Data) {
  Feed(Data, Widget, [](TGtkBackend& Self, TGtkWindow&) { Self.FocusLost(); });
  return FALSE;
}

}  // namespace

void ConnectInput(TGtkBackend* Backend, TGtkWindow& W) {
  const gint events = GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                      GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK | GDK_ENTER_NOTIFY_MASK |
                      GDK_LEAVE_NOTIFY_MASK;
  gtk_widget_add_events(W.Window, events);
  gtk_widget_add_events(W.Area, events);
  g_signal_connect(W.Window, "button-press-event", G_CALLBACK(OnButton), Backend);
  g_signal_connect(W.Window, "button-release-event", G_CALLBACK(OnButton), Backend);
  g_signal_connect(W.Window, "motion-notify-event", G_CALLBACK(OnMotion), Backend);
  // Crossing events are not passed up to parents: the drawing area reports its own.
  g_signal_connect(W.Window, "leave-notify-event", G_CALLBACK(OnLeave), Backend);
  g_signal_connect(W.Area, "leave-notify-event", G_CALLBACK(OnLeave), Backend);
  g_signal_connect(W.Window, "scroll-event", G_CALLBACK(OnScroll), Backend);
  g_signal_connect(W.Window, "key-press-event", G_CALLBACK(OnKey), Backend);
  g_signal_connect(W.Window, "key-release-event", G_CALLBACK(OnKey), Backend);
  g_signal_connect(W.Window, "focus-in-event", G_CALLBACK(OnFocusIn), Backend);
  g_signal_connect(W.Window, "focus-out-event", G_CALLBACK(OnFocusOut), Backend);
}

}  // namespace win::gtk
