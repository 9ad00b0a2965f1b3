/*
 * Answers questions about the program's top-level windows from two sides, GTK's widget state and
 * the X server, and counts colours in a saved screenshot. A window handle is first turned into its
 * GTK widget and, for the X questions, into an X window id; an id of 0 ends the lookup with a
 * not-found result. Position and map state are parsed from the text xwininfo prints, the stacking
 * order is read through Xlib, and the PNG is decoded by cairo.
 */
#include "tests/app/display/display_x.h"

#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>

#include "platform/win/gtk/gtk_backend.h"
#include "tests/support/x_session.h"

namespace display_testing {

unsigned long XidOf(win::HWND TopLevel) {
  GtkWidget* widget = win::gtk::WindowWidget(TopLevel);
  if (widget == nullptr) return 0;
  GdkWindow* window = gtk_widget_get_window(widget);
  return window != nullptr && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}

TXWindow XWindowOf(win::HWND TopLevel) {
  TXWindow result;
  const unsigned long xid = XidOf(TopLevel);
  if (xid == 0) return result;
  std::string out;
  if (testing_x::XSession().Run({"xwininfo", "-id", std::to_string(xid)}, &out) != 0) return result;
  int left = 0, top = 0, width = 0, height = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Leaves Into alone when the line lacks Label, so each line can be offered to all four labels;
    // stoi skips the blanks before the number.
    auto number = [&](const std::string& Label, int& Into) {
      const std::size_t at = line.find(Label);
      if (at != std::string::npos) Into = std::stoi(line.substr(at + Label.size()));
    };
    number("Absolute upper-left X:", left);
    number("Absolute upper-left Y:", top);
    number("Width:", width);
    number("Height:", height);
    const std::string label = "Map State:";
    const std::size_t state = line.find(label);
    if (state != std::string::npos) {
      result.MapState = line.substr(state + label.size());
      result.MapState.erase(0, result.MapState.find_first_not_of(' '));
    }
  }
  result.Exists = true;
  // The report gives a size and TRect holds edges: left 1280 with width 1024 makes right 2304.
  result.Bounds = win::TRect{left, top, left + width, top + height};
  return result;
}

int XStackingIndex(win::HWND TopLevel) {
  const unsigned long xid = XidOf(TopLevel);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  if (xid == 0 || display == nullptr) return -1;
  // Waits until the server has handled the requests already sent on this connection, so a raise
  // still in the buffer counts in the order read next.
  XSync(display, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return -1;
  int index = -1;
  // A window that a window manager has put inside a frame is no child of the root, and index stays
  // -1.
  for (unsigned int i = 0; i < count; ++i)
    if (children[i] == xid) index = static_cast<int>(i);
  if (children != nullptr) XFree(children);
  return index;
}

bool GtkMapped(win::HWND TopLevel) {
  GtkWidget* widget = win::gtk::WindowWidget(TopLevel);
  return widget != nullptr && gtk_widget_get_mapped(widget);
}

bool GtkUndecorated(win::HWND TopLevel) {
  GtkWidget* widget = win::gtk::WindowWidget(TopLevel);
  return widget != nullptr && GTK_IS_WINDOW(widget) && !gtk_window_get_decorated(GTK_WINDOW(widget));
}

int DistinctColours(const std::string& Path, const win::TRect& Area, int Limit, std::string* Error) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(Path.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    if (Error != nullptr) *Error = cairo_status_to_string(cairo_surface_status(image));
    cairo_surface_destroy(image);
    return -1;
  }
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  std::set<std::uint32_t> colours;
  // Clipping Area to the image keeps the reads inside the pixel buffer; an Area wholly outside it
  // gives 0.
  for (int y = std::max(Area.Top, 0); y < std::min(Area.Bottom, height); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = std::max(Area.Left, 0); x < std::min(Area.Right, width); ++x) {
      // The top byte of an RGB24 pixel is undefined, so it is set to one value; otherwise the same
      // colour could count twice.
      colours.insert(row[x] | 0xFF000000u);
      if (static_cast<int>(colours.size()) >= Limit) break;
    }
    if (static_cast<int>(colours.size()) >= Limit) break;
  }
  cairo_surface_destroy(image);
  return static_cast<int>(colours.size());
}

}  // namespace display_testing
