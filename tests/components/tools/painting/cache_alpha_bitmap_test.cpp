/*
 * Checks one shared 32-bit bitmap that is created on demand, reused by later callers and guarded
 * by a capture flag, and the horizontal lines drawn into it. Because the bitmap outlives a single
 * test, the fixture frees it afterwards. The drawing tests read the raw pixels back as packed
 * values, which lets them check the alpha byte together with the colour.
 */
#include "components/tools/painting/cache_alpha_bitmap.h"

#include <gtest/gtest.h>

#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

namespace {

using vd::TCacheAlphaBitmapVd;

// Row 0's pixels as B, G, R, A quads, from the first to Count.
std::vector<rtl::Cardinal> PixelRow(TCacheAlphaBitmapVd* Bitmap, int Y, int Count) {
  // Reads row Y and packs each pixel with blue in the lowest byte and alpha in the highest, so the
  // bytes 0x11, 0x22, 0x33, 0xFF give 0xFF332211.
  const std::uint8_t* row = Bitmap->ScanLine(Y);
  std::vector<rtl::Cardinal> pixels;
  for (int x = 0; x < Count; ++x)
    pixels.push_back(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 | static_cast<rtl::Cardinal>(row[4 * x + 3]) << 24);
  return pixels;
}

class CacheAlphaBitmap : public ::testing::Test {
 protected:
  ~CacheAlphaBitmap() override { vd::FreeCacheAlphaBitmapVd(); }
};

TEST_F(CacheAlphaBitmap, IsMadeOnFirstUseAndGrowsButNeverShrinks) {
  vd::FreeCacheAlphaBitmapVd();
  EXPECT_EQ(vd::CacheAlphaBitmapVd(), nullptr);
  EXPECT_FALSE(vd::CacheAlphaBitmapCapturedVd());
  TCacheAlphaBitmapVd* bitmap = vd::GetCacheAlphaBitmapVd(40, 10);
  EXPECT_EQ(bitmap->PixelFormat(), gfx::pf32bit);
  EXPECT_EQ(bitmap->AlphaFormat(), gfx::afDefined);
  EXPECT_EQ(bitmap->Width(), 40);
  EXPECT_EQ(bitmap->Height(), 10);
  // Width and height grow separately: asking for 20 × 30 after 40 × 10 leaves 40 × 30 in the same
  // object, so earlier pointers to it remain good.
  EXPECT_EQ(vd::GetCacheAlphaBitmapVd(20, 30), bitmap);
  EXPECT_EQ(bitmap->Width(), 40);
  EXPECT_EQ(bitmap->Height(), 30);
  vd::GetCacheAlphaBitmapVd(1, 1);
  EXPECT_EQ(bitmap->Width(), 40);
  EXPECT_EQ(bitmap->Height(), 30);
}

TEST_F(CacheAlphaBitmap, ASecondCaptureRaises) {
  TCacheAlphaBitmapVd* bitmap = vd::GetCacheAlphaBitmapVd(10, 10);
  bitmap->Capture();
  EXPECT_TRUE(vd::CacheAlphaBitmapCapturedVd());
  // Caught by hand instead of with EXPECT_THROW so that the message text can be compared too.
  try {
    bitmap->Capture();
    ADD_FAILURE() << "captured twice";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"CacheAlphaBitmap have captured");
  }
  bitmap->Release();
  EXPECT_FALSE(vd::CacheAlphaBitmapCapturedVd());
  EXPECT_NO_THROW(bitmap->Capture());
  bitmap->Release();
}

TEST_F(CacheAlphaBitmap, HorizontalLinesSetOpaquePixelsInsideTheBitmap) {
  constexpr rtl::Cardinal kOld = 0x01020304;
  constexpr rtl::Cardinal kSet = 0xFF332211;  // B 0x11, G 0x22, R 0x33, A 255
  // A TColor keeps red in its lowest byte and the pixels keep blue there, so the two ends must be
  // swapped on the way. Three different values make a missed swap visible.
  const gfx::TColor colour = gfx::RGB(0x33, 0x22, 0x11);
  struct {
    gfx::TPoint Pos;
    int Len;
    int FirstSet, LastSet;  // -1: nothing set
    int Row;
  } const cases[] = {
      {{-5, 0}, 10, 0, 5, 0},
      {{0, 1}, 0, 0, 0, 1},
      {{3, 2}, 100, 3, 7, 2},
      {{-20, 0}, 10, 0, 0, 0},  // ends at -10, raised to pixel 0
      {{8, 3}, -2, -1, -1, 3},  // ends before it starts
      {{0, -1}, 5, -1, -1, 0},
      {{0, 4}, 5, -1, -1, 0},   // below the bottom
      {{8, 0}, 5, -1, -1, 0},   // right of the right edge
  };
  for (const auto& c : cases) {
    TCacheAlphaBitmapVd* bitmap = vd::GetCacheAlphaBitmapVd(8, 4);
    // The same bitmap serves all the cases, so the old value is written again each time to wipe
    // the previous line.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) reinterpret_cast<rtl::Cardinal*>(bitmap->ScanLine(y))[x] = kOld;
    bitmap->DrawHorzLine(c.Pos, c.Len, colour);
    for (int y = 0; y < 4; ++y) {
      const auto row = PixelRow(bitmap, y, 8);
      for (int x = 0; x < 8; ++x) {
        const bool set = y == c.Row && c.FirstSet >= 0 && x >= c.FirstSet && x <= c.LastSet;
        EXPECT_EQ(row[x], set ? kSet : kOld) << "line at " << c.Pos.X << "," << c.Pos.Y << " len " << c.Len
                                              << ": pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(CacheAlphaBitmap, SystemColoursResolveThroughTheActiveStyle) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetSystemColor(gfx::COLOR_BTNFACE, gfx::RGB(1, 2, 3));
  gfx::TStyleManager::SetActiveStyle(style);
  // The active style is global, so it is reset on leaving the test, whichever way that happens.
  rtl::ScopeExit classic([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  TCacheAlphaBitmapVd* bitmap = vd::GetCacheAlphaBitmapVd(4, 1);
  bitmap->DrawHorzLine({0, 0}, 0, gfx::clBtnFace);
  EXPECT_EQ(PixelRow(bitmap, 0, 1)[0], 0xFF010203u);
}

}  // namespace
