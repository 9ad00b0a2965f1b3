// The data grid's indicator marks among the named bitmaps: their size, their two colours,
// the light arrow's outline and body, and how they go into a masked list.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/glyphs.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"

namespace gfx {
namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTeal = 0x808000;

const char16_t* const kMonochromeMarks[] = {u"DBGARROWVD", u"DBEDITVD", u"DBINSERTVD", u"DBMULTIDOTVD",
                                            u"DBMULTIARROWVD"};

// The pixels of Bitmap that are Color, row by row.
std::vector<bool> PixelsOf(TBitmap* Bitmap, COLORREF Color) {
  std::vector<bool> result;
  for (int y = 0; y < Bitmap->Height(); ++y)
    for (int x = 0; x < Bitmap->Width(); ++x) result.push_back(Bitmap->Image().Pixel(x, y) == Color);
  return result;
}

int CountOf(const std::vector<bool>& Pixels) {
  int n = 0;
  for (bool p : Pixels) n += p ? 1 : 0;
  return n;
}

TEST(IndicatorMarks, TheFiveMarksAreSixByElevenInBlackOnWhiteAndEachDiffers) {
  std::vector<std::vector<bool>> inks;
  for (const char16_t* name : kMonochromeMarks) {
    rtl::Owned<TBitmap> bitmap = LoadBitmap(nullptr, rtl::String(name));
    ASSERT_EQ(bitmap->Width(), 6) << rtl::StringToUtf8(name);
    ASSERT_EQ(bitmap->Height(), 11) << rtl::StringToUtf8(name);
    const std::vector<bool> black = PixelsOf(bitmap.get(), kBlack);
    const std::vector<bool> white = PixelsOf(bitmap.get(), kWhite);
    EXPECT_EQ(CountOf(black) + CountOf(white), 66) << "only two colours in " << rtl::StringToUtf8(name);
    EXPECT_GE(CountOf(black), 5) << rtl::StringToUtf8(name);
    // The white they are added with as mask colour lies all round the mark.
    EXPECT_EQ(bitmap->Image().Pixel(0, 0), kWhite) << rtl::StringToUtf8(name);
    EXPECT_EQ(bitmap->Image().Pixel(5, 10), kWhite) << rtl::StringToUtf8(name);
    for (const std::vector<bool>& other : inks) EXPECT_NE(black, other) << rtl::StringToUtf8(name);
    inks.push_back(black);
  }
  // The current-record arrow points right: its tip is the middle row's last ink.
  rtl::Owned<TBitmap> arrow = LoadBitmap(nullptr, u"DBGARROWVD");
  EXPECT_EQ(arrow->Image().Pixel(5, 5), kBlack);
  EXPECT_EQ(arrow->Image().Pixel(5, 4), kWhite);
  EXPECT_EQ(arrow->Image().Pixel(1, 1), kBlack);
}

TEST(IndicatorMarks, TheLightArrowIsTheArrowOutlinedWithAWhiteBodyOnTeal) {
  rtl::Owned<TBitmap> arrow = LoadBitmap(nullptr, u"DBGARROWVD");
  TBitmap* light = rtl::Create<TBitmap>();
  rtl::ScopeExit freeLight([light] { rtl::Free(light); });
  LoadBitmapFromResourceNameVd(light, u"DBGARROWVDW");
  ASSERT_EQ(light->Width(), 6);
  ASSERT_EQ(light->Height(), 11);
  const std::vector<bool> teal = PixelsOf(light, kTeal);
  const std::vector<bool> white = PixelsOf(light, kWhite);
  const std::vector<bool> black = PixelsOf(light, kBlack);
  EXPECT_EQ(CountOf(teal) + CountOf(white) + CountOf(black), 66);
  // Outside the teal stands exactly the plain arrow's shape.
  const std::vector<bool> shape = PixelsOf(arrow.get(), kBlack);
  for (size_t i = 0; i < shape.size(); ++i) EXPECT_EQ(!teal[i], shape[i]) << i;
  // The body lies inside the outline: white in the middle, black at the tip and the base.
  EXPECT_EQ(light->Image().Pixel(3, 5), kWhite);
  EXPECT_EQ(light->Image().Pixel(5, 5), kBlack);
  EXPECT_EQ(light->Image().Pixel(1, 5), kBlack);
  EXPECT_EQ(light->Image().Pixel(2, 2), kBlack);
  EXPECT_GE(CountOf(white), 5);
}

TEST(IndicatorMarks, MarksGoIntoAListMaskedAndNearNamesAreNotFound) {
  TImageList* list = rtl::Create<TImageList>(nullptr);
  rtl::ScopeExit freeList([list] { rtl::Free(list); });
  for (const char16_t* name : kMonochromeMarks) {
    rtl::Owned<TBitmap> bitmap = LoadBitmap(nullptr, rtl::String(name));
    list->AddMasked(bitmap.get(), static_cast<TColor>(kWhite));
  }
  rtl::Owned<TBitmap> light = LoadBitmap(nullptr, u"DBGARROWVDW");
  list->AddMasked(light.get(), static_cast<TColor>(kTeal));
  ASSERT_EQ(list->Count(), 6);
  EXPECT_EQ(list->Width(), 6);
  EXPECT_EQ(list->Height(), 11);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list->Image(i).PixelARGB(0, 0) >> 24, 0u) << i;
  EXPECT_NE(list->Image(0).PixelARGB(5, 5) >> 24, 0u);
  EXPECT_NE(list->Image(5).PixelARGB(3, 5) >> 24, 0u) << "the light arrow's white body stays";

  TBitmap* bitmap = rtl::Create<TBitmap>(2, 2);
  rtl::ScopeExit freeBitmap([bitmap] { rtl::Free(bitmap); });
  for (const char16_t* name : {u"DBGARROW", u"DBGARROWVDX", u"DBEDIT", u"DBMULTIDOT"}) {
    EXPECT_THROW(LoadBitmapFromResourceNameVd(bitmap, name), rtl::EResNotFound) << rtl::StringToUtf8(name);
    EXPECT_EQ(bitmap->Width(), 2);
  }
}

}  // namespace
}  // namespace gfx
