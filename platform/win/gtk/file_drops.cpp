// Files dragged in from other programs (XDND, as text/uri-list) become the window
// system's file drops. Every GTK window is a drop site; whether a drag is welcome is
// decided at each position by the window system's windows under the pointer, so a
// window that does not accept files refuses it and the other program shows so.

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/win/gtk/gtk_internal.h"

namespace win::gtk {

namespace {

// The screen point of a position GTK reports in the coordinates of Widget's window.
TPoint DropScreenPoint(GtkWidget* Widget, gint X, gint Y) {
  gint left = 0, top = 0;
  if (GdkWindow* window = gtk_widget_get_window(Widget)) gdk_window_get_origin(window, &left, &top);
  return TPoint{left + X, top + Y};
}

bool DropHostIsLocal(const char* Host) {
  return Host == nullptr || *Host == '\0' || std::strcmp(Host, "localhost") == 0 ||
         std::strcmp(Host, g_get_host_name()) == 0;
}

// The local path a URI names, with its escapes decoded; none for a URI that is no file
// of this machine.
std::optional<rtl::String> DropLocalPath(const char* Uri) {
  gchar* host = nullptr;
  gchar* path = g_filename_from_uri(Uri, &host, nullptr);
  std::optional<rtl::String> local;
  if (path != nullptr && DropHostIsLocal(host)) local = rtl::Utf8ToString(path);
  g_free(path);
  g_free(host);
  return local;
}

gboolean OnDragMotion(GtkWidget* Widget, GdkDragContext* Context, gint X, gint Y, guint Time, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  bool welcome = false;
  self->Guard([&] {
    welcome = Backend() == self && gtk_drag_dest_find_target(Widget, Context, nullptr) != GDK_NONE &&
              FilesDropTarget(DropScreenPoint(Widget, X, Y)) != 0;
  });
  gdk_drag_status(Context, welcome ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), Time);
  return TRUE;
}

gboolean OnDragDrop(GtkWidget* Widget, GdkDragContext* Context, gint X, gint Y, guint Time, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  bool welcome = false;
  self->Guard([&] { welcome = Backend() == self && FilesDropTarget(DropScreenPoint(Widget, X, Y)) != 0; });
  const GdkAtom target = gtk_drag_dest_find_target(Widget, Context, nullptr);
  if (welcome && target != GDK_NONE) {
    // The files come later, with the data.
    gtk_drag_get_data(Widget, Context, target, Time);
  } else {
    gtk_drag_finish(Context, FALSE, FALSE, Time);
  }
  return TRUE;
}

void OnDragDataReceived(GtkWidget* Widget, GdkDragContext* Context, gint X, gint Y, GtkSelectionData* Selection, guint,
                        guint Time, gpointer Data) {
  auto* self = static_cast<TGtkBackend*>(Data);
  std::vector<rtl::String> files;
  if (gchar** uris = gtk_selection_data_get_uris(Selection)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri)
      if (std::optional<rtl::String> path = DropLocalPath(*uri)) files.push_back(std::move(*path));
    g_strfreev(uris);
  }
  bool taken = false;
  self->Guard([&] {
    const TPoint at = DropScreenPoint(Widget, X, Y);
    if (Backend() != self || files.empty() || FilesDropTarget(at) == 0) return;
    DeliverDropFiles(at, files);
    taken = true;
  });
  gtk_drag_finish(Context, taken ? TRUE : FALSE, FALSE, Time);
  self->MarkEvent();
}

}  // namespace

void ConnectDrops(TGtkBackend* Backend, TGtkWindow& W) {
  // No default handling: the window system answers each position itself.
  gtk_drag_dest_set(W.Window, static_cast<GtkDestDefaults>(0), nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_add_uri_targets(W.Window);
  g_signal_connect(W.Window, "drag-motion", G_CALLBACK(OnDragMotion), Backend);
  g_signal_connect(W.Window, "drag-drop", G_CALLBACK(OnDragDrop), Backend);
  g_signal_connect(W.Window, "drag-data-received", G_CALLBACK(OnDragDataReceived), Backend);
}

}  // namespace win::gtk
