#include "platform/gfx/surface.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "platform/rtl/exceptions.h"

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

// A screen-sized image made after one of its size (or a little smaller) was freed takes
// the freed one's pixels: they start as zero all the same, whatever the freed one held.
TEST(Surface, AnImageMadeAfterOneFreedStartsAsZero) {
  for (const auto& [width, height] : {std::pair{1280, 750}, std::pair{1270, 740}, std::pair{1280, 750}}) {
    SCOPED_TRACE(width);
    auto surface = std::make_unique<TSurface>(width, height);
    EXPECT_EQ(surface->PixelARGB(0, 0), 0u);
    EXPECT_EQ(surface->PixelARGB(width / 2, height / 2), 0u);
    EXPECT_EQ(surface->PixelARGB(width - 1, height - 1), 0u);
    surface->Clear(0xFF405060u);
  }
}

// An image made filled holds only its fill, whatever a freed image whose pixels it takes
// held, and a cleared one made after it starts as zero again; small images alike.
TEST(Surface, AnImageMadeFilledHoldsOnlyItsFill) {
  const struct {
    int Width, Height;
    bool Filled;
    rtl::Cardinal Fill;
  } steps[] = {{1280, 750, false, 0}, {1280, 750, true, 0xFFC0C0C0u}, {1270, 740, true, 0x00000000u},
               {1280, 750, false, 0}, {8, 6, true, 0xFF102030u},      {8, 6, false, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.Width) + (step.Filled ? " filled" : " cleared"));
    auto surface = step.Filled ? std::make_unique<TSurface>(step.Width, step.Height, step.Fill)
                               : std::make_unique<TSurface>(step.Width, step.Height);
    const rtl::Cardinal expected = step.Filled ? step.Fill : 0u;
    EXPECT_EQ(surface->Width(), step.Width);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{step.Width / 2, step.Height / 2},
                               std::pair{step.Width - 1, step.Height - 1}, std::pair{step.Width - 1, 0}})
      EXPECT_EQ(surface->PixelARGB(x, y), expected) << x << ", " << y;
    surface->Clear(0xFF405060u);
  }
}

// A side up to the longest cairo makes gives an image of that size; a longer one is refused
// with a clear error, never an image without pixels (which every drawing wrote through).
TEST(Surface, ASideBeyondTheLongestIsRefusedNeverMadeWithoutPixels) {
  const struct {
    int Width, Height;
    bool Made;
  } cases[] = {
      {TSurface::kMaxSide, 2, true}, {2, TSurface::kMaxSide, true}, {-5, INT_MIN, true},
      {TSurface::kMaxSide + 1, 2, false}, {INT_MAX, 3, false}, {2, 1 << 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    if (!c.Made) {
      EXPECT_THROW(TSurface(c.Width, c.Height), rtl::EOutOfResources);
      TSurface small(4, 4);
      EXPECT_THROW(small.SetSize(c.Width, c.Height), rtl::EOutOfResources);
      EXPECT_EQ(small.Width(), 4);
      small.Clear(0xFF102030u);
      EXPECT_EQ(small.PixelARGB(3, 3), 0xFF102030u);
      continue;
    }
    TSurface surface(c.Width, c.Height);
    EXPECT_EQ(surface.Width(), std::max(c.Width, 0));
    EXPECT_EQ(surface.Height(), std::max(c.Height, 0));
    surface.Clear(0xFF102030u);
    if (surface.Width() > 0 && surface.Height() > 0) {
      EXPECT_EQ(surface.PixelARGB(surface.Width() - 1, surface.Height() - 1), 0xFF102030u);
    }
  }
}

}  // namespace
}  // namespace gfx
