/*
 * Checks bitmap pixels, scan lines, BMP reading and writing, transparent drawing and masking.
 * BmpFile assembles the bytes of a file by hand and Load reads them through a memory stream, so
 * the reader also meets input that SaveToStream did not write. The round-trip test joins writer
 * and reader instead. Pixel answers colours as 0x00BBGGRR and PixelARGB as 0xAARRGGBB, so the same
 * blue reads 0xFF0000 from one and 0xFF0000FF from the other.
 */
#include "platform/gfx/bitmap.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "platform/gfx/pen_brush.h"
#include "platform/rtl/streams.h"

namespace gfx {
namespace {

// A BMP file assembled by hand: header fields and rows exactly as given.
std::vector<rtl::Byte> BmpFile(int Width, int Height, int Bits, const std::vector<rtl::Cardinal>& Palette,
                               const std::vector<rtl::Byte>& Rows) {
  // Rows go in untouched: the caller orders them bottom row first and pads each to a multiple of
  // four bytes.
  std::vector<rtl::Byte> b;
  // Writes the low byte first, as BMP fields are stored: put(40, 4) appends 40, 0, 0, 0.
  auto put = [&b](rtl::Cardinal v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<rtl::Byte>(v >> (8 * i)));
  };
  // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry; two entries give 62.
  const rtl::Cardinal off = 54 + 4 * static_cast<rtl::Cardinal>(Palette.size());
  // The shift binds before the or, so the value is 0x4D42 and its low byte 'B' comes first.
  put('B' | 'M' << 8, 2);
  put(off + static_cast<rtl::Cardinal>(Rows.size()), 4);
  put(0, 4);
  put(off, 4);
  put(40, 4);
  put(static_cast<rtl::Cardinal>(Width), 4);
  put(static_cast<rtl::Cardinal>(Height), 4);
  put(1, 2);
  put(static_cast<rtl::Cardinal>(Bits), 2);
  put(0, 4);
  put(static_cast<rtl::Cardinal>(Rows.size()), 4);
  put(0, 4);
  put(0, 4);
  put(static_cast<rtl::Cardinal>(Palette.size()), 4);
  put(0, 4);
  for (rtl::Cardinal c : Palette) put(c, 4);
  b.insert(b.end(), Rows.begin(), Rows.end());
  return b;
}

rtl::Owned<TBitmap> Load(const std::vector<rtl::Byte>& File) {
  auto bitmap = rtl::MakeOwned<TBitmap>();
  rtl::TBytesStream stream(File);
  bitmap->LoadFromStream(&stream);
  return bitmap;
}

TEST(Bitmap, NewPixelsAreOpaqueWhiteAndTheCanvasDrawsOnThem) {
  auto bitmap = rtl::MakeOwned<TBitmap>(10, 6);
  EXPECT_EQ(bitmap->Image().Pixel(9, 5), 0xFFFFFFu);
  EXPECT_EQ(bitmap->Image().PixelARGB(0, 0), 0xFFFFFFFFu);
  int changes = 0;
  bitmap->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
  bitmap->Canvas()->Brush()->SetColor(clRed);
  // The right and bottom edges are left out, so (4, 4) stays white below.
  bitmap->Canvas()->FillRect(Rect(2, 2, 4, 4));
  EXPECT_EQ(bitmap->Image().Pixel(2, 2), 0x0000FFu);
  EXPECT_EQ(bitmap->Image().Pixel(4, 4), 0xFFFFFFu);
  EXPECT_GT(changes, 0);
  bitmap->SetSize(12, 8);  // grows and keeps what was drawn
  EXPECT_EQ(bitmap->Image().Pixel(3, 3), 0x0000FFu);
  EXPECT_EQ(bitmap->Image().Pixel(11, 7), 0xFFFFFFu);
  // Draws on the area the resize added, which works only if the canvas follows the bitmap's new
  // surface.
  bitmap->Canvas()->FillRect(Rect(10, 6, 12, 8));
  EXPECT_EQ(bitmap->Image().Pixel(11, 7), 0x0000FFu);
}

TEST(Bitmap, ScanLineRowsAreBlueGreenRedAlpha) {
  auto bitmap = rtl::MakeOwned<TBitmap>(4, 2);
  bitmap->SetPixelFormat(pf32bit);
  std::uint8_t* row = bitmap->ScanLine(1);
  // Pixel 1 starts at byte 4, as each pixel takes four bytes.
  row[4] = 0x10;
  row[5] = 0x20;
  row[6] = 0x30;
  row[7] = 0xFF;
  EXPECT_EQ(bitmap->Image().Pixel(1, 1), RGB(0x30, 0x20, 0x10));
  EXPECT_THROW(bitmap->ScanLine(2), EInvalidGraphicOperation);
}

TEST(Bitmap, BmpRoundTripKeepsPixelsAndFormat) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    auto bitmap = rtl::MakeOwned<TBitmap>(5, 3);  // 24-bit rows need padding: 15 -> 16 bytes
    bitmap->SetPixelFormat(format);
    bitmap->Image().SetPixel(0, 0, RGB(1, 2, 3));
    bitmap->Image().SetPixel(4, 2, RGB(250, 128, 7));
    rtl::TBytesStream stream;
    bitmap->SaveToStream(&stream);
    // That is 54 + 60 = 114 bytes at 32 bits and 54 + 48 = 102 at 24 bits.
    EXPECT_EQ(stream.Size(), 54 + (format == pf32bit ? 5 * 4 * 3 : 16 * 3));
    // Loading starts at the stream's position, so it must go back to the start first.
    stream.SetPosition(0);
    auto copy = rtl::MakeOwned<TBitmap>();
    copy->LoadFromStream(&stream);
    EXPECT_EQ(copy->Width(), 5);
    EXPECT_EQ(copy->Height(), 3);
    EXPECT_EQ(copy->PixelFormat(), format);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(copy->Image().PixelARGB(x, y), bitmap->Image().PixelARGB(x, y));
  }
}

TEST(Bitmap, ThirtyTwoBitFilesKeepTheirAlpha) {
  // One row, two pixels: half-transparent red, opaque blue.
  auto bitmap = Load(BmpFile(2, 1, 32, {}, {0, 0, 255, 128, 255, 0, 0, 255}));
  EXPECT_EQ(bitmap->AlphaFormat(), afDefined);
  // The colour comes back premultiplied: red 255 * 128 / 255 = 0x80.
  EXPECT_EQ(bitmap->Image().PixelARGB(0, 0), 0x80800000u);
  EXPECT_EQ(bitmap->Image().PixelARGB(1, 0), 0xFF0000FFu);
  // All alpha bytes zero: the file means an opaque picture.
  auto opaque = Load(BmpFile(1, 1, 32, {}, {9, 8, 7, 0}));
  // With the alpha ignored the colour bytes stay as they are: 9 is blue, 8 green and 7 red.
  EXPECT_EQ(opaque->AlphaFormat(), afIgnored);
  EXPECT_EQ(opaque->Image().PixelARGB(0, 0), 0xFF070809u);
}

TEST(Bitmap, ReadsPaletteDepthsBottomUp) {
  const std::vector<rtl::Cardinal> mono = {0x000000, 0xFFFFFF};
  // 1 bit, 3 x 2: bottom row 1,0,1; top row 0,1,0.
  auto one = Load(BmpFile(3, 2, 1, mono, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}));
  EXPECT_EQ(one->PixelFormat(), pf1bit);
  // 0xA0 is 1010 0000 and the highest bit is the leftmost pixel. The first stored row lands at y =
  // 1.
  EXPECT_EQ(one->Image().Pixel(0, 1), 0xFFFFFFu);
  EXPECT_EQ(one->Image().Pixel(1, 1), 0x000000u);
  EXPECT_EQ(one->Image().Pixel(1, 0), 0xFFFFFFu);
  // 4 bits: indices 1 and 2 of a three-colour palette; index 7 lies past it and is black.
  auto four = Load(BmpFile(3, 1, 4, {0x000000, 0x0000FF, 0x00FF00}, {0x12, 0x70, 0, 0}));
  // The high half of 0x12 is the first pixel. Palette entries are 0x00RRGGBB, so entry 1 is blue.
  EXPECT_EQ(four->Image().Pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(four->Image().Pixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(four->Image().Pixel(2, 0), 0x000000u);
  // 8 bits.
  auto eight = Load(BmpFile(1, 1, 8, {0x000000, 0x123456}, {1, 0, 0, 0}));
  EXPECT_EQ(eight->PixelFormat(), pf8bit);
  EXPECT_EQ(eight->Image().Pixel(0, 0), RGB(0x12, 0x34, 0x56));
}

TEST(Bitmap, MalformedFilesRaiseInvalidGraphic) {
  // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16.
  const std::vector<rtl::Byte> good = BmpFile(2, 2, 24, {}, std::vector<rtl::Byte>(16, 0x55));
  std::vector<std::vector<rtl::Byte>> bad;
  bad.push_back(std::vector<rtl::Byte>(good.begin(), good.end() - 1));     // truncated pixels
  bad.push_back(std::vector<rtl::Byte>(good.begin(), good.begin() + 20));  // truncated header
  auto wrong_bits = good;
  // Byte 28 holds the bits per pixel, and 7 is no BMP depth.
  wrong_bits[28] = 7;
  bad.push_back(wrong_bits);
  auto huge = good;
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;  // width 2^31 - 1
  bad.push_back(huge);
  auto rle = good;
  rle[30] = 1;  // run-length compression
  bad.push_back(rle);
  auto not_bmp = good;
  not_bmp[0] = 'X';
  bad.push_back(not_bmp);
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(Load(bad[i]), EInvalidGraphic) << i;
  // The unaltered file loads, so each refusal above comes from the one thing changed in that copy.
  EXPECT_NO_THROW(Load(good));
}

TEST(Bitmap, TransparentDrawingLeavesTheTransparentColourOut) {
  auto image = rtl::MakeOwned<TBitmap>(4, 4);
  image->Canvas()->Brush()->SetColor(clFuchsia);
  image->Canvas()->FillRect(Rect(0, 0, 4, 4));
  image->Canvas()->Brush()->SetColor(clBlue);
  image->Canvas()->FillRect(Rect(1, 1, 3, 3));
  EXPECT_EQ(image->TransparentColor(), clFuchsia);  // the bottom-left pixel
  image->SetTransparent(true);
  auto target = rtl::MakeOwned<TBitmap>(10, 10);
  // Image pixel (0, 0) is fuchsia and leaves the white at (2, 2); pixel (1, 1) is blue and lands
  // on (3, 3).
  target->Canvas()->Draw(2, 2, image.get());
  EXPECT_EQ(target->Image().Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(target->Image().Pixel(3, 3), 0xFF0000u);
  image->SetTransparent(false);
  target->Canvas()->Draw(2, 2, image.get());
  EXPECT_EQ(target->Image().Pixel(2, 2), 0xFF00FFu);
}

TEST(Bitmap, MaskAndMonochromeTurnPixelsBlackAndWhite) {
  auto bitmap = rtl::MakeOwned<TBitmap>(2, 1);
  bitmap->Image().SetPixel(0, 0, RGB(10, 200, 30));
  bitmap->Image().SetPixel(1, 0, RGB(255, 0, 255));
  // Pixels of the given colour turn white and the others black.
  bitmap->Mask(clFuchsia);
  EXPECT_TRUE(bitmap->Monochrome());
  EXPECT_EQ(bitmap->Image().Pixel(0, 0), 0x000000u);
  EXPECT_EQ(bitmap->Image().Pixel(1, 0), 0xFFFFFFu);
}

}  // namespace
}  // namespace gfx
