#include "platform/gfx/surface.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <utility>

namespace gfx {
namespace {

// A small image and one of screen size, whose pixels live in a mapping of their own: each
// starts as zero, keeps what is set through a resize, gives new pixels as zero, and is
// drawn on by cairo like any image.
TEST(Surface, SmallAndScreenSizedImagesBehaveAlike) {
  for (const auto& [width, height] : {std::pair{8, 6}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(width);
    TSurface surface(width, height);
    EXPECT_EQ(surface.PixelARGB(0, 0), 0u);
    EXPECT_EQ(surface.PixelARGB(width - 1, height - 1), 0u);
    surface.SetPixelARGB(width - 1, height - 1, 0xFF102030u);

    surface.SetSize(width + 100, height + 50);
    EXPECT_EQ(surface.PixelARGB(width - 1, height - 1), 0xFF102030u);
    EXPECT_EQ(surface.PixelARGB(width + 99, height + 49), 0u);
    EXPECT_EQ(surface.PixelARGB(width, 0), 0u);

    cairo_t* cr = cairo_create(surface.CairoSurface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 1, 1, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_EQ(surface.PixelARGB(2, 2), 0xFF0000FFu);

    surface.Clear(0x80402010u);
    EXPECT_EQ(surface.PixelARGB(0, 0), 0x80402010u);
    EXPECT_EQ(surface.PixelARGB(width + 99, height + 49), 0x80402010u);
    surface.Clear(0xFFFFFFFFu);
    EXPECT_EQ(surface.PixelARGB(width + 99, height + 49), 0xFFFFFFFFu);
    surface.SetSize(4, 4);
    EXPECT_EQ(surface.PixelARGB(3, 3), 0xFFFFFFFFu);
  }
}

}  // namespace
}  // namespace gfx
