// Snapshots of the screen or of one window, as images and as PNG files.

#include <cairo.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"
#include "platform/win/monitor.h"

namespace win::headless {

namespace {

// What shows through a window's transparent parts when it is composed on its own.
constexpr COLORREF kSnapshotBackground = 0x00FFFFFF;

}  // namespace

std::unique_ptr<gfx::TSurface> THeadless::Snapshot(HWND TopLevel) {
  if (TopLevel != 0) return ComposeWindow(TopLevel, kSnapshotBackground);
  return ComposeScreen(VirtualScreenRect());
}

void THeadless::SavePng(const std::string& Path, HWND TopLevel) {
  std::unique_ptr<gfx::TSurface> image = Snapshot(TopLevel);
  if (!image || image->CairoSurface() == nullptr)
    throw rtl::Exception(u"Cannot write the snapshot " + rtl::Utf8ToString(Path) + u": there is no image");
  image->Flush();
  cairo_status_t status = cairo_surface_write_to_png(image->CairoSurface(), Path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw rtl::Exception(u"Cannot write the snapshot " + rtl::Utf8ToString(Path) + u": " +
                         rtl::Utf8ToString(cairo_status_to_string(status)));
}

}  // namespace win::headless
