/*
 * Checks a multipart form byte for byte, and the lookup that gives a file name its media type. The
 * boundary comes from the clock when the form is created, so the fixture pins a virtual clock
 * first and the tests can spell out the whole body. Creation writes the opening delimiter, the Add
 * calls append parts, and DataEnd closes the form.
 */
#include "app/rpc/multipart.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

namespace {

using app::TMultipartFormDataStream;
using rtl::String;

// Copies by pointer and length, so zero bytes inside a file part survive and the read position of
// the stream does not matter.
std::string BodyOf(const TMultipartFormDataStream& Form) {
  rtl::TBytesStream* stream = Form.Stream();
  return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

class MultipartTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock.SetNow(rtl::EncodeDate(2024, 5, 20) + rtl::EncodeTime(9, 5, 7, 89)); }

  rtl::VirtualClock Clock;
  rtl::ScopedClock Pinned{Clock};
};

// 20.05.2024 09:05:07.089 gives 200520240905077089: day, month, year, hours, minutes,
// seconds in two digits, then in one, then milliseconds.
TEST_F(MultipartTest, BoundaryIsTheTimeStampInHex) {
  rtl::Owned<TMultipartFormDataStream> form(rtl::Create<TMultipartFormDataStream>());
  // The header carries the bare boundary; the body has the same text with two dashes in front,
  // even before a part is added.
  EXPECT_EQ(form->MIMEType(), u"multipart/form-data; boundary=2C86418C16C4161");
  EXPECT_EQ(BodyOf(*form), "--2C86418C16C4161");
  EXPECT_FALSE(form->IsClosed());
}

TEST_F(MultipartTest, FieldPartsAreLaidOutWithLineFeedsAndClosedByDataEnd) {
  rtl::TFormatSettingsSaver saver;
  // AddFieldFloat follows the global format settings, so under a comma separator 1.5 is written as
  // 1,5.
  rtl::FormatSettings().DecimalSeparator = u',';
  rtl::Owned<TMultipartFormDataStream> form(rtl::Create<TMultipartFormDataStream>());
  form->AddFieldString(u"a", u"1");
  form->AddFieldString(u"имя", u"Иванова");
  form->AddFieldInteger(u"n", -42);
  form->AddFieldFloat(u"f", 1.5);
  // The last argument picks the form of the value: true gives the words True and False, false
  // gives -1 and 0.
  form->AddFieldBool(u"b1", true, true);
  form->AddFieldBool(u"b2", false, true);
  form->AddFieldBool(u"b3", true, false);
  form->AddFieldBool(u"b4", false, false);
  form->DataEnd();
  EXPECT_TRUE(form->IsClosed());

  const std::string bound = "--2C86418C16C4161";
  // A part starts with the line feed that ends the delimiter before it and finishes with the
  // delimiter for the next one. DataEnd closes the body by adding two dashes and a line feed to
  // the last delimiter.
  auto field = [&bound](const std::string& Name, const std::string& Value) {
    return "\ncontent-disposition: form-data; name=\"" + Name + "\"\nContent-Type: Application/octet-string\n\n" +
           Value + "\n" + bound;
  };
  EXPECT_EQ(BodyOf(*form), bound + field("a", "1") + field("имя", "Иванова") + field("n", "-42") + field("f", "1,5") +
                               field("b1", "True") + field("b2", "False") + field("b3", "-1") + field("b4", "0") +
                               "--\n");
}

TEST_F(MultipartTest, FilePartsCarryNameTypeAndExactBytes) {
  TempDir dir;
  // The length is given because the byte at index 6 is zero, where the constructor taking a plain
  // C string would stop.
  const std::string bytes("GIF89a\0\r\n\xff", 10);
  dir.Write("logo.GIF", bytes);
  rtl::Owned<rtl::TBytesStream> content(rtl::Create<rtl::TBytesStream>(rtl::TBytes{'{', '}'}));
  // Leaves the read position at the end. The part must still hold both bytes, so AddFile may not
  // copy from the current position.
  content->Seek(0, rtl::soEnd);

  rtl::Owned<TMultipartFormDataStream> form(rtl::Create<TMultipartFormDataStream>());
  form->AddFile(u"pic", dir.File("logo.GIF"));
  form->AddFile(u"doc", u"data.json", content.get());
  form->DataEnd();

  const std::string bound = "--2C86418C16C4161";
  EXPECT_EQ(BodyOf(*form), bound +
                               "\ncontent-disposition: form-data; name=\"pic\"; Filename=\"logo.GIF\"\n"
                               "Content-Type: image/gif\n\n" +
                               bytes + "\n" + bound +
                               "\ncontent-disposition: form-data; name=\"doc\"; Filename=\"data.json\"\n"
                               "Content-Type: application/octet-stream\n\n{}\n" +
                               bound + "--\n");
}

// Case does not matter, and the extension is sought in the file name alone: in /srv/up.load/notes
// the dot belongs to a folder. Such a name, like the unknown extension xyz, gives
// application/octet-stream.
TEST(GetFileMIMEType, ChoosesTheFirstTableEntryForTheExtension) {
  struct {
    const char16_t* File;
    const char16_t* Type;
  } const cases[] = {
      {u"Photo.JPG", u"image/jpeg"},
      {u"/srv/up.load/notes", u"application/octet-stream"},
      {u"archive.xyz", u"application/octet-stream"},
      {u"list.m3u", u"audio/mpegurl"},
      {u"a.png", u"image/x-png"},
      {u"a.gif", u"image/gif"},
      {u"a.svg", u"image/svg-xml"},
      {u"a.txt", u"text/plain"},
      {u"a.htm", u"text/html"},
      {u"C:/web/Index.HTML", u"text/html"},
      {u"a.js", u"text/javascript"},
      {u"a.css", u"text/css"},
      {u"a.xml", u"text/xml"},
      {u"a.pdf", u"application/pdf"},
      {u"a.zip", u"application/x-zip-compressed"},
      {u"a.doc", u"application/msword"},
      {u"a.xls", u"application/x-msexcel"},
      {u"a.exe", u"application/x-msdos-program"},
      {u"a.mp3", u"audio/x-mpg"},
      {u"a.mp2", u"audio/x-mpg"},
      {u"a.rm", u"audio/x-pn-realaudio"},
      {u"a.cpt", u"image/x-corelphotopaint"},
      {u"a.asf", u"video/x-ms-asf"},
      {u"a.asx", u"video/x-ms-asf"},
      {u"a.xbm", u"image/xbm"},
      {u"a.wbmp", u"image/vnd.wap.wbmp"},
      {u"a.rdf", u"application/rdf+xml"},
      {u"a.rss", u"application/rss+xml"},
      {u"a.shtml", u"server-parsed-html"},
      {u"a.dist", u"vnd.apple.installer+xml"},
      {u"a.distz", u"vnd.apple.installer+xml"},
      {u"a.mpkg", u"vnd.apple.installer+xml"},
      {u"a.pkg", u"vnd.apple.installer+xml"},
      {u"a.c++", u"text/x-c++src"},
      {u"a.sgml", u"text/sgml"},
      {u"a.nml", u"animation/narrative"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::GetFileMIMEType(c.File), String(c.Type)) << rtl::StringToUtf8(c.File);
}

}  // namespace
