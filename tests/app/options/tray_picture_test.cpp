/*
 * Draws the program's picture into a bitmap at several tray sizes and checks single pixels of the
 * result. PixelAt reads the raw cairo memory, and the test compares alpha and colour channels at
 * points scaled from the size, so it asks for no exact shades.
 */
#include "app/options/tray_picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/rtl/object.h"

namespace {

// The pixel at (X, Y) as 0xAARRGGBB (premultiplied, as the image keeps it).
std::uint32_t PixelAt(gfx::TBitmap* Bitmap, int X, int Y) {
  gfx::TSurface& image = Bitmap->Image();
  // Cairo requires a flush before its pixel memory is read directly.
  image.Flush();
  cairo_surface_t* surface = image.CairoSurface();
  // Rows are stride bytes apart, which may exceed four times the width.
  const unsigned char* row = cairo_image_surface_get_data(surface) + Y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[X];
}

TEST(TrayPicture, ACalendarWithARedCrossAtEachTraySize) {
  for (int size : {16, 22, 24, 32, 48}) {
    SCOPED_TRACE(size);
    rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
    app::DrawProgramPicture(bitmap.get(), size);
    ASSERT_EQ(bitmap->Width(), size);
    ASSERT_EQ(bitmap->Height(), size);
    // Transparent around the page, opaque colours on it: blue on top, red in the middle.
    EXPECT_LT(PixelAt(bitmap.get(), 0, 0) >> 24, 0x20u);
    // At size 16 the two samples are (8, 2) and (8, 10).
    const std::uint32_t top = PixelAt(bitmap.get(), size / 2, size / 6);
    const std::uint32_t middle = PixelAt(bitmap.get(), size / 2, size * 5 / 8);
    EXPECT_EQ(top >> 24, 0xFFu);
    EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << std::hex << top;
    EXPECT_EQ(middle >> 24, 0xFFu);
    EXPECT_GT((middle >> 16) & 0xFF, middle & 0xFF) << std::hex << middle;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (PixelAt(bitmap.get(), x, y) >> 24 == 0xFF) colours.insert(PixelAt(bitmap.get(), x, y));
    EXPECT_GE(colours.size(), 4u);
  }
}

}  // namespace
