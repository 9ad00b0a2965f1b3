#pragma once
// What the X server shows of our windows: where it has a top-level window, which one has the
// keyboard, the colours of a rectangle of the screen and whether a window's frame shows.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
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

// Whether the window manager has given the top-level window Wnd the keyboard.
inline bool WindowHasKeyboard(win::HWND Wnd) {
  GtkWidget* widget = win::gtk::WindowWidget(Wnd);
  return widget != nullptr && gtk_window_is_active(GTK_WINDOW(widget)) != FALSE;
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

  // Whether a colour is near black: no channel above a quarter.
  static bool Dark(gfx::COLORREF Colour) {
    return (Colour & 0xFF) <= 0x40 && ((Colour >> 8) & 0xFF) <= 0x40 && ((Colour >> 16) & 0xFF) <= 0x40;
  }
  // How many pixels are near black.
  int DarkCount() const {
    int count = 0;
    for (gfx::COLORREF c : FPixels)
      if (Dark(c)) ++count;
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

// A real-window fixture (the desktop fixture or one made on it) that tells whether a window
// shows its frame on every side: where the frame is, Colour, the colour of what the window
// holds and of what lies around it, must not show.
template <class TFixture>
class TFrameTest : public TFixture {
 protected:
  static gfx::COLORREF White() { return static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clWhite)); }

  // Answers whether, within LimitMs, Colour keeps off the outermost line of every side of
  // the window Wnd.
  static ::testing::AssertionResult NoColourOnTheSides(win::HWND Wnd, gfx::COLORREF Colour, unsigned LimitMs = 30000) {
    if (TFixture::Until([&] { return ColourOnTheSides(ServerPlace(Wnd).Bounds, Colour) == "0 0 0 0"; }, LimitMs))
      return ::testing::AssertionSuccess();
    const gfx::TRect bounds = ServerPlace(Wnd).Bounds;
    return ::testing::AssertionFailure() << "pixels of " << Colour << " on the sides (top right bottom left) of "
                                         << bounds.Width() << "x" << bounds.Height() << " at " << bounds.Left << ","
                                         << bounds.Top << ": " << ColourOnTheSides(bounds, Colour);
  }

  // Waits until the X server shows the window Wnd with Colour at Inside (a point of the
  // window, from its top left corner: what it holds has painted), then answers whether its
  // frame shows on every side.
  static ::testing::AssertionResult FramedOnEverySide(win::HWND Wnd, const gfx::TPoint& Inside,
                                                      gfx::COLORREF Colour = White()) {
    const bool shown = TFixture::Until([&] {
      const TServerPlace place = ServerPlace(Wnd);
      return place.Viewable &&
             TScreenImage(place.Bounds).At({place.Bounds.Left + Inside.X, place.Bounds.Top + Inside.Y}) == Colour;
    });
    if (!shown) return ::testing::AssertionFailure() << "the window does not show " << Colour << " inside";
    return NoColourOnTheSides(Wnd, Colour, 2000);
  }
};
