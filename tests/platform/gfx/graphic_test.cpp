/*
 * Checks how pictures are recognised, loaded, converted and saved. Streams are matched to a
 * graphic class by their first bytes and files by their extension, and input that fails either way
 * raises EInvalidGraphic. A small sample bitmap goes through BMP and PNG and is read back pixel by
 * pixel, while a hand-built icon checks transparency. The picture test also follows change
 * notifications and the ownership of the graphic.
 */
#include "platform/gfx/graphic.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/rtl/streams.h"
#include "tests/support/temp_dir.h"

namespace gfx {
namespace {

// The marks sit in opposite corners and have three different channel values, so a flipped image or
// swapped red and blue would show. The caller owns the result.
rtl::Owned<TBitmap> Sample() {
  auto bitmap = rtl::MakeOwned<TBitmap>(3, 2);
  bitmap->Image().SetPixel(0, 0, RGB(200, 10, 20));
  bitmap->Image().SetPixel(2, 1, RGB(5, 6, 7));
  return bitmap;
}

TEST(Graphic, AnUnknownSignatureRaisesInvalidGraphic) {
  rtl::TBytesStream stream(rtl::TBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  EXPECT_EQ(FindGraphicClassForStream(&stream), nullptr);
  // Free takes the result in case nothing is thrown, so a failing test does not leak the graphic.
  EXPECT_THROW(rtl::Free(LoadGraphicFromStream(&stream)), EInvalidGraphic);
  auto picture = rtl::MakeOwned<TPicture>();
  EXPECT_THROW(picture->LoadFromStream(&stream), EInvalidGraphic);
  // A failed load into an empty picture leaves it empty.
  EXPECT_EQ(picture->Graphic(), nullptr);
  rtl::TBytesStream empty;
  EXPECT_THROW(picture->LoadFromStream(&empty), EInvalidGraphic);
}

TEST(Graphic, SignaturesPickTheClass) {
  auto bitmap = Sample();
  rtl::TBytesStream bmp;
  bitmap->SaveToStream(&bmp);
  // Saving leaves the position at the end, so the stream is rewound before its first bytes are
  // examined.
  bmp.SetPosition(0);
  EXPECT_EQ(FindGraphicClassForStream(&bmp), TBitmap::StaticClass());
  // Looking for the class must not consume the signature, since a loader still has to read it.
  EXPECT_EQ(bmp.Position(), 0);

  auto png = rtl::MakeOwned<TPngImage>();
  png->Assign(bitmap.get());
  rtl::TBytesStream png_stream;
  png->SaveToStream(&png_stream);
  png_stream.SetPosition(0);
  auto picture = rtl::MakeOwned<TPicture>();
  picture->LoadFromStream(&png_stream);
  ASSERT_NE(dynamic_cast<TPngImage*>(picture->Graphic()), nullptr);
  EXPECT_EQ(picture->Width(), 3);
  auto back = rtl::MakeOwned<TBitmap>();
  // Converts back to a bitmap to read plain pixels, completing the trip from bitmap to PNG to
  // stream and back.
  back->Assign(picture->Graphic());
  EXPECT_EQ(back->Image().Pixel(0, 0), RGB(200, 10, 20));
  EXPECT_EQ(back->Image().Pixel(2, 1), RGB(5, 6, 7));
}

TEST(Graphic, CorruptPngAndIconDataRaiseInvalidGraphic) {
  rtl::TBytesStream png(rtl::TBytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H'});
  EXPECT_THROW(rtl::Free(LoadGraphicFromStream(&png)), EInvalidGraphic);
  // The data ends with the 22 header bytes, so there is no image to read where the header points.
  rtl::TBytesStream ico(rtl::TBytes{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0});
  EXPECT_THROW(rtl::Free(LoadGraphicFromStream(&ico)), EInvalidGraphic);
}

TEST(Graphic, IconRoundTripKeepsTransparency) {
  auto icon = rtl::MakeOwned<TIcon>();
  auto source = rtl::MakeOwned<TPngImage>();
  auto pixels = rtl::MakeOwned<TBitmap>(2, 2);
  // The format is set to 32 bits first so that the pixels can carry alpha.
  pixels->SetPixelFormat(pf32bit);
  // Makes one pixel fully transparent; with premultiplied alpha its colour parts must then be zero
  // too. The others stay opaque white, as the check at (1, 1) confirms.
  pixels->Image().SetPixelARGB(0, 0, 0);
  pixels->SetAlphaFormat(afPremultiplied);
  source->Assign(pixels.get());
  rtl::TBytesStream png;
  source->SaveToStream(&png);
  // An .ico of one PNG image, as written by current tools.
  rtl::TBytes file = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
  const auto length = static_cast<rtl::Cardinal>(png.Size());
  // Appends the length with its lowest byte first: 300 would become 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<rtl::Byte>(length >> (8 * i)));
  // The image starts right after the header: 14 bytes above, 4 of length and 4 of offset make 22.
  for (rtl::Byte b : {22, 0, 0, 0}) file.push_back(b);
  file.insert(file.end(), png.Bytes().begin(), png.Bytes().begin() + length);
  rtl::TBytesStream stream(file);
  icon->LoadFromStream(&stream);
  EXPECT_EQ(icon->Width(), 2);
  EXPECT_EQ(icon->Bitmap()->Image().PixelARGB(0, 0), 0u);
  EXPECT_EQ(icon->Bitmap()->Image().PixelARGB(1, 1), 0xFFFFFFFFu);
}

TEST(Graphic, ExtensionsAndFilters) {
  EXPECT_EQ(GraphicExtension(TBitmap::StaticClass()), u"bmp");
  EXPECT_EQ(GraphicExtension(TIcon::StaticClass()), u"ico");
  EXPECT_EQ(GraphicFilter(TBitmap::StaticClass()), u"Bitmaps (*.bmp)|*.bmp");
  const rtl::String all = GraphicFilter(TGraphic::StaticClass());
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test and
  // leaves the rest of the filter open.
  EXPECT_EQ(all.rfind(u"All (*.bmp;*.png;*.ico)|*.bmp;*.png;*.ico|Bitmaps (*.bmp)|*.bmp", 0), 0u);
  // The extension is given without its dot, and its case does not matter.
  EXPECT_EQ(FindGraphicClassByExtension(u"BMP"), TBitmap::StaticClass());
  EXPECT_EQ(FindGraphicClassByExtension(u"emf"), nullptr);
}

TEST(Picture, LoadsAndSavesByFileExtension) {
  TempDir dir;
  auto picture = rtl::MakeOwned<TPicture>();
  int changes = 0;
  picture->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
  auto sample = Sample();
  picture->Assign(sample.get());
  EXPECT_EQ(changes, 1);
  // Assign copies: the picture holds a graphic of its own, and the sample keeps its owner.
  EXPECT_NE(picture->Graphic(), sample.get());
  const rtl::String bmp = dir.File("photo.bmp");
  picture->SaveToFile(bmp);
  auto loaded = rtl::MakeOwned<TPicture>();
  loaded->LoadFromFile(bmp);
  ASSERT_NE(dynamic_cast<TBitmap*>(loaded->Graphic()), nullptr);
  EXPECT_EQ(loaded->Bitmap()->Image().Pixel(0, 0), RGB(200, 10, 20));

  EXPECT_THROW(loaded->LoadFromFile(dir.File("photo.xyz")), EInvalidGraphic);
  try {
    // Repeats the load to read the message, which EXPECT_THROW does not hand out. If nothing were
    // thrown here, the check above would already have failed.
    loaded->LoadFromFile(dir.File("photo.xyz"));
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), u"Unknown picture file extension (.xyz)");
  }
  ASSERT_NE(loaded->Graphic(), nullptr);  // a failed load keeps what was there

  // Drawing on the bitmap through the picture is a change of the picture.
  changes = 0;
  // The drawing reaches the picture's handler through the bitmap. The check asks for more than
  // zero because one fill may notify more than once.
  picture->Bitmap()->Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_GT(changes, 0);
  // Assigning null empties the picture, whose width then reads as 0.
  picture->Assign(nullptr);
  EXPECT_EQ(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Width(), 0);
}

}  // namespace
}  // namespace gfx
