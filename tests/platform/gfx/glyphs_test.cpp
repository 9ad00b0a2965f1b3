/*
 * Checks the built-in glyph bitmaps and image lists that are loaded by number or name. The tests
 * look at sizes, counts, a few telling pixels and the transparency left by masking, and compare
 * check box cells with what DrawFrameControl draws. Small helpers judge images by alpha or by
 * exact equality. Objects made with rtl::Create are raw pointers, so the tests release them with
 * rtl::Free.
 */
#include "platform/gfx/glyphs.h"

#include <gtest/gtest.h>

#include "platform/gfx/frame_control.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

// Tests the alpha byte, the top eight bits; a partly transparent pixel counts as opaque too.
bool Opaque(const TSurface& Image, int X, int Y) { return (Image.PixelARGB(X, Y) >> 24) != 0; }

// Depends on alpha alone, so glyphs of one shape in different colours give the same count.
int OpaqueCount(const TSurface& Image) {
  int n = 0;
  for (int y = 0; y < Image.Height(); ++y)
    for (int x = 0; x < Image.Width(); ++x) n += Opaque(Image, x, y) ? 1 : 0;
  return n;
}

// Compares sizes first, which keeps the loops inside both images, and then the full value with
// alpha, so images that differ in transparency alone are unequal.
bool SamePixels(const TSurface& A, const TSurface& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.PixelARGB(x, y) != B.PixelARGB(x, y)) return false;
  return true;
}

TEST(Glyphs, CheckBoxBitmapHoldsFourByThreeCellsOfThirteenPixelBoxes) {
  rtl::Owned<TBitmap> bitmap = LoadBitmap(nullptr, OBM_CHECKBOXES);
  // Four columns and three rows of 14 pixels, a 13-pixel box plus a gap of one: 4 * 14 = 56 and 3
  // * 14 = 42. ASSERT stops the test here, because the pixel loops below rely on this size.
  ASSERT_EQ(bitmap->Width(), 56);
  ASSERT_EQ(bitmap->Height(), 42);
  // Both readings of the cell (width div 4, and that minus 1) land on the same box.
  EXPECT_EQ(bitmap->Width() / 4, kCheckBoxCellStride);
  // 56 / 4 - 1 = 13 across and 42 / 3 - 1 = 13 down.
  EXPECT_EQ(bitmap->Width() / 4 - 1, kCheckBoxGlyphSize);
  EXPECT_EQ(bitmap->Height() / 3 - 1, kCheckBoxGlyphSize);

  struct TCell {
    int Col, Row;
    unsigned State;
  };
  // A sample of five of the twelve cells, with at least one from each row: plain boxes in row 0,
  // three-state in row 1 and flat in row 2.
  const TCell cells[] = {{0, 0, 0},
                         {1, 0, DFCS_CHECKED},
                         {3, 0, DFCS_PUSHED | DFCS_CHECKED},
                         {2, 1, 0x408},
                         {1, 2, DFCS_FLAT | DFCS_CHECKED}};
  for (const TCell& c : cells) {
    test::TPixelImage expected(13, 13);
    // The reference is drawn with the ordinary system colours, the same ones the bitmap is
    // expected to hold. Cell (2, 1), for example, starts at pixel (28, 14).
    DrawFrameControl(&expected.DC, Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_BUTTONCHECK | c.State);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(bitmap->Image().Pixel(c.Col * 14 + x, c.Row * 14 + y), expected.At(x, y))
            << "cell " << c.Col << "," << c.Row << " at " << x << "," << y;
  }
  // The gap column between cells is the face colour.
  EXPECT_EQ(bitmap->Image().Pixel(13, 5), ClassicSystemColor(COLOR_BTNFACE));
}

TEST(Glyphs, MissingResourcesRaiseTheResourceError) {
  EXPECT_THROW(LoadBitmap(nullptr, 1), rtl::EResNotFound);
  EXPECT_THROW(LoadBitmap(nullptr, u"DBSMDOWN"), rtl::EResNotFound);
  // The unusual size 3 x 4 shows afterwards that a failed load leaves the target bitmap as it was.
  TBitmap* bitmap = rtl::Create<TBitmap>(3, 4);
  EXPECT_THROW(LoadBitmapFromResourceNameVd(bitmap, u"NOSUCHBITMAP"), rtl::EResNotFound);
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Height(), 4);
  TImageList* list = rtl::Create<TImageList>(nullptr);
  EXPECT_THROW(LoadGlyphList(list, u"IMList11"), rtl::EResNotFound);
  rtl::Free(list);
  rtl::Free(bitmap);
}

TEST(Glyphs, NamedBitmapsLoadByName) {
  TBitmap* bitmap = rtl::Create<TBitmap>();
  // The sort-index font is one pixel shorter than this marker: height 1 - 9 = -8.
  LoadBitmapFromResourceNameVd(bitmap, u"DBSMDOWNVD");
  EXPECT_EQ(bitmap->Height(), 9);
  EXPECT_EQ(bitmap->Image().Pixel(0, 0), 0xFF00FFu) << "the markers' background is their mask colour";
  // Loads into the same object on purpose: the new bitmap replaces the marker.
  LoadBitmapFromResourceNameVd(bitmap, u"DROPDOWNVD");
  EXPECT_EQ(bitmap->Image().Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(bitmap->Image().Pixel(4, 5), 0x000000u) << "the sign's tip";
  rtl::Free(bitmap);
}

TEST(Glyphs, SortMarkerListHoldsTheFiveNamedBitmapsMasked) {
  TImageList* list = rtl::Create<TImageList>(nullptr);
  LoadGlyphList(list, u"SortMarkerImages");
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->Width(), 9);
  EXPECT_EQ(list->Height(), 9);
  for (int i = 0; i < 5; ++i) {
    // The corner belongs to the background, which masking must have made transparent, while the
    // count shows that the glyph itself survived.
    EXPECT_FALSE(Opaque(list->Image(i), 0, 0)) << i;
    EXPECT_GT(OpaqueCount(list->Image(i)), 0) << i;
  }
  // Down markers point down: their tip row is below their base row.
  EXPECT_TRUE(Opaque(list->Image(0), 4, 6));
  EXPECT_FALSE(Opaque(list->Image(0), 4, 7));
  EXPECT_TRUE(Opaque(list->Image(1), 4, 2));
  EXPECT_TRUE(Opaque(list->Image(3), 0, 2));
  EXPECT_TRUE(Opaque(list->Image(4), 0, 6));
  EXPECT_FALSE(SamePixels(list->Image(0), list->Image(3)));
  rtl::Free(list);
}

TEST(Glyphs, GridAndIndicatorListsHoldTheirNamedGlyphs) {
  TImageList* grid = rtl::Create<TImageList>(nullptr);
  LoadGlyphList(grid, u"GridImages");
  // The filter glyph is the last in the list, so its index plus one is the count.
  ASSERT_EQ(grid->Count(), kFilteredColumnGlyph + 1);
  EXPECT_GT(OpaqueCount(grid->Image(kFilteredColumnGlyph)), 10);
  TImageList* marks = rtl::Create<TImageList>(nullptr);
  LoadGlyphList(marks, u"IndicatorImages");
  ASSERT_EQ(marks->Count(), 5);
  for (int i = imCurrent; i <= imIncrementalSearch; ++i) {
    EXPECT_GT(OpaqueCount(marks->Image(i)), 0) << i;
    // Compares a glyph with those of lower index, which covers each pair once and leaves no two
    // indicators alike.
    for (int j = imCurrent; j < i; ++j) EXPECT_FALSE(SamePixels(marks->Image(i), marks->Image(j))) << i << " " << j;
  }
  rtl::Free(marks);
  rtl::Free(grid);
}

TEST(Glyphs, GridResourceListsHaveTheirSizesCountsAndLooks) {
  struct TCase {
    const char16_t* Name;
    int Size, Count;
  };
  const TCase cases[] = {{u"IMList10", 10, 17},   {u"IMList10D", 10, 16},   {u"IMList12", 12, 19},
                         {u"IMList12_D", 12, 17}, {u"IMList10Bmp", 10, 16}, {u"IMList10DBmp", 10, 16}};
  for (const TCase& c : cases) {
    TImageList* list = rtl::Create<TImageList>(nullptr);
    LoadGlyphList(list, c.Name);
    EXPECT_EQ(list->Count(), c.Count);
    EXPECT_EQ(list->Width(), c.Size);
    EXPECT_EQ(list->Height(), c.Size);
    // Ten is within the smallest list here, which has 16 images.
    for (int i = 0; i < 10; ++i) EXPECT_GT(OpaqueCount(list->Image(i)), 0) << "navigator glyph " << i;
    EXPECT_FALSE(SamePixels(list->Image(0), list->Image(3))) << "first and last differ";
    rtl::Free(list);
  }
  // The disabled list has the enabled one's shapes in a lighter colour.
  TImageList* enabled = rtl::Create<TImageList>(nullptr);
  TImageList* disabled = rtl::Create<TImageList>(nullptr);
  LoadGlyphList(enabled, u"IMList10Bmp");
  LoadGlyphList(disabled, u"IMList10DBmp");
  // Equal opaque counts stand for equal shapes; the colours are then compared at one pixel, black
  // when enabled and mid grey when disabled.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(OpaqueCount(enabled->Image(i)), OpaqueCount(disabled->Image(i))) << i;
  const TSurface& next = enabled->Image(2);
  const TSurface& nextDisabled = disabled->Image(2);
  EXPECT_EQ(next.Pixel(5, 5), 0x000000u);
  EXPECT_EQ(nextDisabled.Pixel(5, 5), 0x808080u);
  rtl::Free(disabled);
  rtl::Free(enabled);
}

TEST(Glyphs, LoadingTwiceGivesTheSamePixels) {
  for (const char16_t* name : {u"IMList12", u"SortMarkerImages", u"IndicatorImages"}) {
    TImageList* a = rtl::Create<TImageList>(nullptr);
    TImageList* b = rtl::Create<TImageList>(nullptr);
    LoadGlyphList(a, name);
    LoadGlyphList(b, name);
    // ASSERT, because the loop uses one list's count to index both.
    ASSERT_EQ(a->Count(), b->Count());
    for (int i = 0; i < a->Count(); ++i) EXPECT_TRUE(SamePixels(a->Image(i), b->Image(i))) << i;
    rtl::Free(b);
    rtl::Free(a);
  }
}

}  // namespace
}  // namespace gfx
