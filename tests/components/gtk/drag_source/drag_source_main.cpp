// A second program for the drop tests: a small window that, on a button press, starts a
// drag offering the URIs of its command line as text/uri-list. It reports on standard
// output what happens, one line each, so a test can wait for every state of the drag:
//   ready            the window is on the screen at the place asked
//   began            the drag started (the pointer is grabbed for it)
//   status accept    the target's answer to a position changed: it takes the drop now
//   status refuse    ... it no longer does
//   served           the drop target asked for the URIs and got them
//   failed N         the drag ended without a drop (N: GTK's reason)
//   end              the drag is over; the program leaves
//
//   drag_source X Y URI...

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

char** GUris = nullptr;

void Say(const char* Line) {
  std::printf("%s\n", Line);
  std::fflush(stdout);
}

// The target's answer, as GTK reports it: only when it changes.
void OnAction(GdkDragContext*, GdkDragAction Action, gpointer) { Say(Action != 0 ? "status accept" : "status refuse"); }

gboolean OnPress(GtkWidget* Widget, GdkEventButton* Event, gpointer) {
  if (Event->type != GDK_BUTTON_PRESS || Event->button != 1) return FALSE;
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  gtk_drag_begin_with_coordinates(Widget, targets, GDK_ACTION_COPY, 1, reinterpret_cast<GdkEvent*>(Event),
                                  static_cast<int>(Event->x), static_cast<int>(Event->y));
  gtk_target_list_unref(targets);
  return TRUE;
}

void OnBegin(GtkWidget*, GdkDragContext* Context, gpointer) {
  g_signal_connect(Context, "action-changed", G_CALLBACK(OnAction), nullptr);
  Say("began");
}

void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* Data, guint, guint, gpointer) {
  gtk_selection_data_set_uris(Data, GUris);
  Say("served");
}

gboolean OnFailed(GtkWidget*, GdkDragContext*, GtkDragResult Result, gpointer) {
  char line[32];
  std::snprintf(line, sizeof line, "failed %d", static_cast<int>(Result));
  Say(line);
  // No animation of the icon flying back: the drag is over at once.
  return TRUE;
}

void OnEnd(GtkWidget*, GdkDragContext*, gpointer) {
  Say("end");
  gtk_main_quit();
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
  Say("ready");
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y URI...\n", argv[0]);
    return 2;
  }
  GUris = argv + 3;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(OnPress), nullptr);
  g_signal_connect(window, "drag-begin", G_CALLBACK(OnBegin), nullptr);
  g_signal_connect(window, "drag-data-get", G_CALLBACK(OnDataGet), nullptr);
  g_signal_connect(window, "drag-failed", G_CALLBACK(OnFailed), nullptr);
  g_signal_connect(window, "drag-end", G_CALLBACK(OnEnd), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
