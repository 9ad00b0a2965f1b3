// Running GTK's events outside the window system's waits, and the picture of the screen.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

#include "platform/gfx/png_writer.h"
#include "platform/gfx/surface.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/gtk/gtk_internal.h"

namespace win::gtk {

namespace {

// Enough for everything ready now, without spinning for ever on sources that keep
// being ready.
constexpr int kPendingLimit = 10000;

// GDK's picture of the screen in the layout every image of ours has, for the PNG writer.
void CopyPixbuf(GdkPixbuf* Pixbuf, gfx::TSurface& Image) {
  const int channels = gdk_pixbuf_get_n_channels(Pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(Pixbuf) != FALSE;
  const int stride = gdk_pixbuf_get_rowstride(Pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(Pixbuf);
  for (int y = 0; y < Image.Height(); ++y) {
    const guchar* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* out = Image.ScanLine(y);
    for (int x = 0; x < Image.Width(); ++x, in += channels, out += 4) {
      const unsigned a = alpha ? in[3] : 255u;
      // Our images hold premultiplied colour.
      out[0] = static_cast<std::uint8_t>(in[2] * a / 255);
      out[1] = static_cast<std::uint8_t>(in[1] * a / 255);
      out[2] = static_cast<std::uint8_t>(in[0] * a / 255);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  Image.MarkDirty();
}

}  // namespace

void ProcessEvents(unsigned Ms) {
  GMainContext* context = g_main_context_default();
  for (int i = 0; i < kPendingLimit && g_main_context_iteration(context, FALSE); ++i) {
  }
  if (Ms > 0) {
    bool done = false;
    g_timeout_add_full(G_PRIORITY_DEFAULT, Ms, SetFlag, &done, nullptr);
    while (!done) g_main_context_iteration(context, TRUE);
  }
  if (TGtkBackend* backend = TGtkBackend::Current()) backend->RethrowPending();
}

bool SaveScreenPng(const std::string& Path, std::string* Error) {
  auto fail = [Error](const std::string& Why) {
    if (Error != nullptr) *Error = Why;
    return false;
  };
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return fail("no display is open");
  const int width = gdk_window_get_width(root), height = gdk_window_get_height(root);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, width, height);
  if (pixbuf == nullptr) return fail("the screen could not be read");
  gfx::TSurface image(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
  CopyPixbuf(pixbuf, image);
  g_object_unref(pixbuf);
  std::string why;
  if (!gfx::SavePngFile(image, Path, why)) return fail("cannot write " + Path + ": " + why);
  return true;
}

int ScreenColours(const TRect& Area, int Limit) {
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return -1;
  const int left = std::max(Area.Left, 0), top = std::max(Area.Top, 0);
  const int right = std::min(Area.Right, gdk_window_get_width(root));
  const int bottom = std::min(Area.Bottom, gdk_window_get_height(root));
  if (right <= left || bottom <= top) return 0;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, left, top, right - left, bottom - top);
  if (pixbuf == nullptr) return -1;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  std::set<std::uint32_t> colours;
  // Callers poll a screen that is mostly one colour until something is drawn: runs of
  // the colour just counted skip the set, so each look costs little of a busy machine.
  std::uint32_t last = 0;
  bool any = false;
  for (int y = 0; y < bottom - top && static_cast<int>(colours.size()) < Limit; ++y) {
    const guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < right - left && static_cast<int>(colours.size()) < Limit; ++x, p += channels) {
      const std::uint32_t colour = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
      if (any && colour == last) continue;
      colours.insert(colour);
      last = colour;
      any = true;
    }
  }
  g_object_unref(pixbuf);
  return static_cast<int>(colours.size());
}

}  // namespace win::gtk
