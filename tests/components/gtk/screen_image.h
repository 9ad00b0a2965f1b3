#pragma once
// What the X server shows of our windows: where it has a top-level window, and the colours
// of a rectangle of the screen.

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "platform/win/gtk/gtk_backend.h"

// Where the X server has a top-level window (its origin asked of the server) and whether it
// is mapped.
struct TServerPlace {
  gfx::TRect Bounds;
  bool Viewable = false;
};

inline TServerPlace ServerPlace(win::HWND Wnd) {
  TServerPlace place;
  GtkWidget* widget = win::gtk::WindowWidget(Wnd);
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (window == nullptr) return place;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  place.Bounds = gfx::TRect(x, y, x + gdk_window_get_width(window), y + gdk_window_get_height(window));
  place.Viewable = gdk_window_is_viewable(window) != 0;
  return place;
}

// What the X server shows of a rectangle of the screen, in the framework's colours
// (0x00BBGGRR).
class TScreenImage {
 public:
  explicit TScreenImage(const gfx::TRect& Screen) : FOrigin(Screen.TopLeft()), FWidth(Screen.Width()) {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), Screen.Left, Screen.Top,
                                                   Screen.Width(), Screen.Height());
    if (pixbuf == nullptr) return;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    FPixels.reserve(static_cast<size_t>(Screen.Width()) * Screen.Height());
    for (int y = 0; y < Screen.Height(); ++y)
      for (int x = 0; x < Screen.Width(); ++x) {
        const guchar* p = pixels + y * stride + x * channels;
        FPixels.push_back(p[0] | (p[1] << 8) | (p[2] << 16));
      }
    g_object_unref(pixbuf);
  }

  // The colour at a screen point inside the rectangle; 0xFFFFFFFF where nothing was read.
  gfx::COLORREF At(const gfx::TPoint& Screen) const {
    if (FPixels.empty()) return 0xFFFFFFFF;
    return FPixels[static_cast<size_t>(Screen.Y - FOrigin.Y) * FWidth + (Screen.X - FOrigin.X)];
  }

  // How many pixels are near black: no channel above a quarter.
  int DarkCount() const {
    int count = 0;
    for (gfx::COLORREF c : FPixels)
      if ((c & 0xFF) <= 0x40 && ((c >> 8) & 0xFF) <= 0x40 && ((c >> 16) & 0xFF) <= 0x40) ++count;
    return count;
  }

 private:
  gfx::TPoint FOrigin;
  int FWidth = 0;
  std::vector<gfx::COLORREF> FPixels;
};

// How many pixels of each side's outermost line show Colour, as "top right bottom
// left".
inline std::string ColourOnTheSides(const gfx::TRect& Screen, gfx::COLORREF Colour) {
  const TScreenImage image(Screen);
  int sides[4] = {0, 0, 0, 0};
  for (int x = Screen.Left; x < Screen.Right; ++x) {
    sides[0] += image.At({x, Screen.Top}) == Colour;
    sides[2] += image.At({x, Screen.Bottom - 1}) == Colour;
  }
  for (int y = Screen.Top; y < Screen.Bottom; ++y) {
    sides[1] += image.At({Screen.Right - 1, y}) == Colour;
    sides[3] += image.At({Screen.Left, y}) == Colour;
  }
  return std::to_string(sides[0]) + " " + std::to_string(sides[1]) + " " + std::to_string(sides[2]) + " " +
         std::to_string(sides[3]);
}
