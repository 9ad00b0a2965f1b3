/*
 * Writes small surfaces as PNG and checks both outcomes: a saved file must load again with the
 * same size and pixels, and a failed write must return false with a reason in the error string.
 */
#include "platform/gfx/png_writer.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

namespace gfx {
namespace {

TEST(PngWriter, AFileReadsBackWithItsPixels) {
  TSurface image(3, 2);
  image.SetPixel(0, 0, RGB(200, 10, 20));
  image.SetPixel(2, 1, RGB(5, 6, 7));
  TempDir dir;
  std::string error;
  ASSERT_TRUE(SavePngFile(image, dir.Native("a.png"), error)) << error;

  // The file is read back through the general picture loader, then assigned to a bitmap whose
  // pixels can be examined.
  auto picture = rtl::MakeOwned<TPicture>();
  picture->LoadFromFile(dir.File("a.png"));
  auto back = rtl::MakeOwned<TBitmap>();
  back->Assign(picture->Graphic());
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->Image().Pixel(0, 0), RGB(200, 10, 20));
  EXPECT_EQ(back->Image().Pixel(2, 1), RGB(5, 6, 7));
}

TEST(PngWriter, FailuresAnswerFalseWithTheReason) {
  TempDir dir;
  TSurface image(2, 2);
  std::string error;
  EXPECT_FALSE(SavePngFile(image, dir.Native("missing/a.png"), error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  TSurface empty;
  // Cleared so that the text left by the failure before cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(SavePngFile(empty, dir.Native("empty.png"), error));
  EXPECT_EQ(error, "there is no image");

  // A sink that gives up ends the writing as a failure.
  int pieces = 0;
  error.clear();
  // The sink accepts the first piece and refuses the second. A count of exactly 2 shows that it is
  // not called again after refusing.
  EXPECT_FALSE(WritePng(image, [&](const std::uint8_t*, std::size_t) { return ++pieces < 2; }, error));
  EXPECT_EQ(pieces, 2);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace gfx
