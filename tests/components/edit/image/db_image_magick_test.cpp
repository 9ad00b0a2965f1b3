// The image control against ImageMagick: pictures it writes load through "Load Picture"
// with their sizes, and a picture saved through "Save Picture As" is one it reads back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/components/edit/image/db_image_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vd::testing::DBImageTest;
using vd::testing::SolidBitmap;
using vd::testing::TProbeImage;

constexpr char kMagickInstall[] = "ImageMagick is missing; run as root: apt-get install imagemagick";

// The tool from the package itself, else whatever the path finds.
std::string MagickTool(const std::string& Name) {
  const std::string packaged = "/usr/bin/" + Name;
  return std::filesystem::exists(packaged) ? packaged : Name;
}

bool MagickInstalled() {
  return std::system((MagickTool("convert") + " -version >/dev/null 2>&1").c_str()) == 0 &&
         std::system((MagickTool("identify") + " -version >/dev/null 2>&1").c_str()) == 0;
}

// The command's standard output; empty when it fails.
std::string MagickOutput(const std::string& Command) {
  std::string out;
  FILE* pipe = ::popen((Command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  return ::pclose(pipe) == 0 ? out : std::string();
}

TEST_F(DBImageTest, PicturesWrittenByImageMagickLoadWithTheirSizes) {
  ASSERT_TRUE(MagickInstalled()) << kMagickInstall;
  TempDir dir;
  struct TCase {
    const char* Name;
    const char* Spec;
    int Width, Height;
  } const cases[] = {
      {"drawn.bmp", "-size 23x11 gradient:red-blue", 23, 11},
      {"drawn.png", "-size 17x9 gradient:green-yellow", 17, 9},
  };
  TProbeImage* image = MakeImage();
  for (const TCase& c : cases) {
    const std::string file = dir.Native(c.Name);
    ASSERT_EQ(std::system((MagickTool("convert") + " " + c.Spec + " '" + file + "'").c_str()), 0) << c.Name;
    H.AnswerNext({1, dir.File(c.Name)}, u"Load Picture");
    image->MenuItemLoad(nullptr);
    EXPECT_EQ(image->Picture()->Width(), c.Width) << c.Name;
    EXPECT_EQ(image->Picture()->Height(), c.Height) << c.Name;
  }
}

TEST_F(DBImageTest, APictureSavedAsIsReadByImageMagickWithItsSizeAndKind) {
  ASSERT_TRUE(MagickInstalled()) << kMagickInstall;
  TempDir dir;
  TProbeImage* image = MakeImage();
  // A bitmap of our own, and a PNG as ImageMagick writes it.
  image->Picture()->SetGraphic(SolidBitmap(31, 14, gfx::clTeal).get());
  H.AnswerNext({1, dir.File("saved")}, u"Save Picture As");
  image->MenuItemSave(nullptr);
  const std::string bmp =
      MagickOutput(MagickTool("identify") + " -format '%m %w %h' '" + dir.Native("saved.bmp") + "'");
  // "BMP3" names the version of the same format.
  EXPECT_TRUE(bmp == "BMP 31 14" || bmp == "BMP3 31 14") << bmp;

  ASSERT_EQ(
      std::system((MagickTool("convert") + " -size 17x9 gradient:green-yellow '" + dir.Native("in.png") + "'").c_str()),
      0);
  H.AnswerNext({1, dir.File("in.png")}, u"Load Picture");
  image->MenuItemLoad(nullptr);
  H.AnswerNext({1, dir.File("again")}, u"Save Picture As");
  image->MenuItemSave(nullptr);
  EXPECT_EQ(MagickOutput(MagickTool("identify") + " -format '%m %w %h' '" + dir.Native("again.png") + "'"), "PNG 17 9");
}

}  // namespace
