// Snapshots of the screen or of one window, as images and as PNG files.

#include <cairo.h>

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

namespace win::headless {

namespace {

// What shows through a window's transparent parts when it is composed on its own.
constexpr COLORREF kSnapshotBackground = 0x00FFFFFF;

}  // namespace

std::unique_ptr<gfx::TSurface> THeadless::Snapshot(HWND TopLevel) {
  if (TopLevel != 0) return ComposeWindow(TopLevel, kSnapshotBackground);
  // The virtual screen: every monitor's bounds together.
  TRect area{};
  bool first = true;
  for (const TMonitorDesc& monitor : FBackend->Monitors()) {
    if (first) {
      area = monitor.Bounds;
      first = false;
      continue;
    }
    area.Left = std::min(area.Left, monitor.Bounds.Left);
    area.Top = std::min(area.Top, monitor.Bounds.Top);
    area.Right = std::max(area.Right, monitor.Bounds.Right);
    area.Bottom = std::max(area.Bottom, monitor.Bounds.Bottom);
  }
  return ComposeScreen(area);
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
