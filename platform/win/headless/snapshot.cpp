// Snapshots of the screen or of one window, as images and as PNG files.

#include "platform/gfx/png_writer.h"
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
  std::string error = "there is no image";
  if (!image || !gfx::SavePngFile(*image, Path, error))
    throw rtl::Exception(u"Cannot write the snapshot " + rtl::Utf8ToString(Path) + u": " + rtl::Utf8ToString(error));
}

}  // namespace win::headless
