// Reading the monitors. GDK 3 reports only monitors that have an output of their own;
// an administrator may split one wide output into several with `xrandr --setmonitor`,
// which RandR 1.5's monitor list keeps, so on X11 that list is read directly.

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <string>

#include "platform/rtl/utf.h"
#include "platform/win/gtk/gtk_internal.h"

namespace win::gtk {

namespace {

struct TFound {
  TRect Bounds{};
  bool Primary = false;
};

TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

std::vector<TFound> FromRandR(GdkDisplay* Gdk) {
  std::vector<TFound> found;
  if (!GDK_IS_X11_DISPLAY(Gdk)) return found;
  Display* dpy = gdk_x11_display_get_xdisplay(Gdk);
  int major = 0, minor = 0;
  if (!XRRQueryVersion(dpy, &major, &minor) || major < 1 || (major == 1 && minor < 5)) return found;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &count);
  if (monitors == nullptr) return found;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    if (m.width <= 0 || m.height <= 0) continue;
    found.push_back({TRect{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0});
  }
  XRRFreeMonitors(monitors);
  return found;
}

std::vector<TFound> FromGdk(GdkDisplay* Gdk) {
  std::vector<TFound> found;
  const int count = gdk_display_get_n_monitors(Gdk);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(Gdk, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    if (g.width <= 0 || g.height <= 0) continue;
    found.push_back({TRect{g.x, g.y, g.x + g.width, g.y + g.height}, gdk_monitor_is_primary(monitor) != FALSE});
  }
  return found;
}

// GDK's work area for the monitor at the centre of Bounds, cut to Bounds; Bounds when
// GDK knows nothing smaller there.
TRect WorkArea(GdkDisplay* Gdk, const TRect& Bounds) {
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_point(Gdk, Bounds.Left + Bounds.Width() / 2, Bounds.Top + Bounds.Height() / 2);
  if (monitor == nullptr) return Bounds;
  GdkRectangle w;
  gdk_monitor_get_workarea(monitor, &w);
  const TRect area = Intersect(Bounds, TRect{w.x, w.y, w.x + w.width, w.y + w.height});
  return area.IsEmpty() ? Bounds : area;
}

}  // namespace

std::vector<TMonitorDesc> ReadMonitors(GdkDisplay* Gdk) {
  std::vector<TMonitorDesc> result;
  if (Gdk == nullptr) return result;
  std::vector<TFound> found = FromRandR(Gdk);
  if (found.empty()) found = FromGdk(Gdk);
  if (found.empty()) return result;

  // The primary: the one RandR marks, else the one holding the origin, else the first
  // in reading order.
  std::stable_sort(found.begin(), found.end(), [](const TFound& A, const TFound& B) {
    if (A.Bounds.Left != B.Bounds.Left) return A.Bounds.Left < B.Bounds.Left;
    return A.Bounds.Top < B.Bounds.Top;
  });
  auto primary = std::find_if(found.begin(), found.end(), [](const TFound& F) { return F.Primary; });
  if (primary == found.end())
    primary = std::find_if(found.begin(), found.end(), [](const TFound& F) {
      return F.Bounds.Left <= 0 && F.Bounds.Top <= 0 && F.Bounds.Right > 0 && F.Bounds.Bottom > 0;
    });
  if (primary == found.end()) primary = found.begin();
  std::rotate(found.begin(), primary, primary + 1);

  for (std::size_t i = 0; i < found.size(); ++i) {
    TMonitorDesc desc;
    desc.Bounds = found[i].Bounds;
    desc.WorkArea = WorkArea(Gdk, found[i].Bounds);
    desc.Name = rtl::Utf8ToString("\\\\.\\DISPLAY" + std::to_string(i + 1));
    result.push_back(std::move(desc));
  }
  return result;
}

}  // namespace win::gtk
