// The XML Spreadsheet writer: whole documents compared with reviewed files under golden/,
// and the rules behind them (style numbering and sharing, escaping, widths under any
// locale, colours, borders, line ends) each shown by a small document.
//
// VD_UPDATE_GOLDEN=1 rewrites the files from the writer's output; review every changed
// line before committing.

#include "grids/addons/xml_spreadsheet_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/win/clipboard.h"

#ifndef VD_SOURCE_DIR
#error "VD_SOURCE_DIR names the source tree, where the expected documents are"
#endif

using namespace vd;

// Named, not anonymous, so the helpers stay apart should this file join a unity batch.
namespace xml_writer_test {

std::string GoldenPath(const std::string& Name) { return VD_SOURCE_DIR "/tests/grids/addons/golden/" + Name; }

std::string Document(TXMLSpreadsheetExportVd& Writer) {
  rtl::TMemoryStream stream;
  Writer.ExportToStream(&stream);
  return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

// The document equals the reviewed file, byte for byte, and keeps the form every document
// has: UTF-8 without a signature, every line ended by CR LF.
void ExpectGolden(TXMLSpreadsheetExportVd& Writer, const std::string& Name) {
  const std::string written = Document(Writer);
  if (const char* update = std::getenv("VD_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(GoldenPath(Name), std::ios::binary) << written;
  }
  std::ifstream file(GoldenPath(Name), std::ios::binary);
  ASSERT_TRUE(file) << GoldenPath(Name);
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(written, expected.str()) << Name;

  EXPECT_EQ(written.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u) << "no signature before the declaration";
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');
  for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && written[at - 1] == '\r') << "bare LF at byte " << at;
  for (std::size_t at = written.find('\r'); at != std::string::npos; at = written.find('\r', at + 1))
    ASSERT_TRUE(at + 1 < written.size() && written[at + 1] == '\n') << "bare CR at byte " << at;
}

TSpShStyleVd PlainStyle() {
  TSpShStyleVd style;
  TXMLSpreadsheetExportVd::InitializeStyle(style);
  return style;
}

TEST(XMLSpreadsheetWriter, AnEmptyWriterWritesTheHeadTheDefaultStyleAndAnEmptyTable) {
  TXMLSpreadsheetExportVd writer;
  ExpectGolden(writer, "empty.xml");
  ASSERT_EQ(writer.Styles().size(), 1u);
  EXPECT_EQ(writer.Styles()[0].StyleName, u"Default");
  EXPECT_EQ(writer.Styles()[0].StyleNum, 64);
}

// s65 and s66 in order of first use, an equal look reusing its id, and merge counts that
// reach the cell without making a style of their own.
TEST(XMLSpreadsheetWriter, StylesAreNumberedFromS65AndEqualLooksShareOne) {
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  writer.AddColumn(64);
  writer.AddColumn(64);
  const TSpShStyleVd plain = PlainStyle();
  TSpShStyleVd bold = PlainStyle();
  bold.Font.Style = {gfx::fsBold};
  TSpShStyleVd italic = PlainStyle();
  italic.Font.Style = {gfx::fsItalic};
  TSpShStyleVd boldMerged = bold;
  boldMerged.MergeCells.ColSpan = 1;
  boldMerged.MergeCells.RowSpan = 2;
  TSpShStyleVd plainMergedDown = plain;
  plainMergedDown.MergeCells.RowSpan = 1;

  writer.BeginRow();
  writer.AddCell(plain, u"", u"String", u"plain");
  writer.AddCell(bold, u"", u"String", u"bold");
  writer.AddCell(italic, u"", u"String", u"italic");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(boldMerged, u"", u"Number", u"12.5");
  writer.AddCell(plainMergedDown, u"3", u"String", u"down");
  writer.EndRow();
  writer.BeginRow();  // a row without cells still counts
  writer.EndRow();
  ExpectGolden(writer, "styles.xml");

  EXPECT_EQ(writer.Styles().size(), 3u);
  rtl::String name;
  TSpShStyleVd italicAgain = italic;
  italicAgain.MergeCells.ColSpan = 5;
  writer.FindOrAddStyle(italicAgain, name);
  EXPECT_EQ(name, u"s66");
  writer.FindOrAddStyle(plain, name);
  EXPECT_EQ(name, u"Default");
  EXPECT_EQ(writer.Styles().size(), 3u);
}

// Every field of a look tells two looks apart; the number and the name given do not.
TEST(XMLSpreadsheetWriter, EveryFieldOfALookMakesADistinctStyle) {
  const std::pair<const char*, void (*)(TSpShStyleVd&)> changes[] = {
      {"horizontal", [](TSpShStyleVd& s) { s.AlignmentHorizontal = haCenterVd; }},
      {"vertical", [](TSpShStyleVd& s) { s.AlignmentVertical = vaTopVd; }},
      {"rotate", [](TSpShStyleVd& s) { s.AlignmentRotate = 90; }},
      {"wrap", [](TSpShStyleVd& s) { s.AlignmentWrapText = true; }},
      {"border drawn", [](TSpShStyleVd& s) { s.Border[bsBottomVd].Drawn = 1; }},
      {"border weight", [](TSpShStyleVd& s) { s.Border[bsLeftVd].Weight = 2; }},
      {"border colour", [](TSpShStyleVd& s) { s.Border[bsRightVd].Color = gfx::clRed; }},
      {"pattern", [](TSpShStyleVd& s) { s.Interior.Pattern = ipSolidVd; }},
      {"interior", [](TSpShStyleVd& s) { s.Interior.Color = gfx::clRed; }},
      {"font name case", [](TSpShStyleVd& s) { s.Font.Name = u"arial"; }},
      {"charset", [](TSpShStyleVd& s) { s.Font.CharSet = 204; }},
      {"family", [](TSpShStyleVd& s) { s.Font.Family = u"Roman"; }},
      {"size", [](TSpShStyleVd& s) { s.Font.Size = 12; }},
      {"font colour", [](TSpShStyleVd& s) { s.Font.Color = gfx::clRed; }},
      {"font style", [](TSpShStyleVd& s) { s.Font.Style = {gfx::fsStrikeOut}; }},
      {"number format", [](TSpShStyleVd& s) { s.SpShNumberFormat = u"0.00"; }},
  };
  TXMLSpreadsheetExportVd writer;
  TSpShStyleVd base = PlainStyle();
  base.Font.Name = u"Arial";
  rtl::String name;
  writer.FindOrAddStyle(base, name);
  EXPECT_EQ(name, u"s65");
  for (const auto& [what, change] : changes) {
    TSpShStyleVd changed = base;
    change(changed);
    const std::size_t before = writer.Styles().size();
    writer.FindOrAddStyle(changed, name);
    EXPECT_EQ(writer.Styles().size(), before + 1) << what;
    writer.FindOrAddStyle(changed, name);
    EXPECT_EQ(writer.Styles().size(), before + 1) << what << " found again";
  }
  TSpShStyleVd renamed = base;
  renamed.StyleNum = 7;
  renamed.StyleName = u"other";
  writer.FindOrAddStyle(renamed, name);
  EXPECT_EQ(name, u"s65");
  EXPECT_EQ(writer.Styles().back().StyleName, u"s81");
}

// The cell text keeps its quotes and the whitespace XML allows; "&", "<" and ">" are
// escaped, and "&lt;" is text, not an escape. Characters XML 1.0 has no place for are
// left out, and a surrogate without its partner becomes U+FFFD, so the document stays XML.
// Attribute values escape "&", "<" and '"'.
TEST(XMLSpreadsheetWriter, TextIsEscapedAndKeptToWhatXmlAllows) {
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  const TSpShStyleVd plain = PlainStyle();
  TSpShStyleVd odd = PlainStyle();
  odd.Font.Name = u"A&B <\"C\"> 'D'";
  odd.SpShNumberFormat = u"0.00 \"kg\"";

  writer.BeginRow();
  writer.AddCell(plain, u"", u"String", u"a<b & c>d");
  writer.AddCell(plain, u"", u"String", u"&lt; \"quoted\" 'single'");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(plain, u"", u"String", u"x\u0001\u0008\u000B\u000C\u000E\u001Fy\tz\r\nw");
  writer.AddCell(plain, u"", u"String", rtl::String(u"nul\0end", 7));
  writer.AddCell(plain, u"", u"String", rtl::String{u'l', 0xD800, u'h', u' ', 0xDC00, u'l', 0xD83D});
  writer.AddCell(plain, u"", u"String", rtl::String{u'n', 0xFFFE, 0xFFFF, u'c', u' ', 0xD83D, 0xDE00, u' ', 0xE9});
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(odd, u"1&\"<", u"String", u"attributes");
  writer.EndRow();
  ExpectGolden(writer, "text.xml");
}

// Pixels at 96 per inch become points with "." whatever the locale, and the locale is as
// it was afterwards.
TEST(XMLSpreadsheetWriter, ColumnWidthsArePointsWithAPointUnderACommaLocale) {
  rtl::TFormatSettingsSaver restore;
  rtl::FormatSettings().DecimalSeparator = u',';
  rtl::FormatSettings().ThousandSeparator = u'.';
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  writer.AddColumn(50);
  writer.AddColumn(65);
  writer.AddColumn(0);
  ExpectGolden(writer, "columns.xml");
  EXPECT_EQ(writer.ColCount(), 4);
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
}

// A system colour resolves to what the style shows now; this test's source shows button
// faces as #123456.
class TPinnedButtonFace {
 public:
  TPinnedButtonFace() {
    gfx::SetSystemColorSource([](int Index) -> gfx::COLORREF {
      return Index == gfx::COLOR_BTNFACE ? 0x00563412u : gfx::ClassicSystemColor(Index);
    });
  }
  ~TPinnedButtonFace() { gfx::SetSystemColorSource(nullptr); }
  TPinnedButtonFace(const TPinnedButtonFace&) = delete;
  TPinnedButtonFace& operator=(const TPinnedButtonFace&) = delete;
};

TEST(XMLSpreadsheetWriter, LooksWriteColoursBordersFontsAlignmentAndFormats) {
  TPinnedButtonFace buttonFace;
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);

  TSpShStyleVd red = PlainStyle();
  red.Interior.Color = gfx::clRed;
  red.Font.Color = gfx::clBtnFace;

  TSpShStyleVd bordered = PlainStyle();
  bordered.Border[bsLeftVd] = {1, 1, gfx::clDefault};
  bordered.Border[bsBottomVd] = {1, 2, static_cast<gfx::TColor>(0x00FF8000)};
  bordered.Border[bsTopVd].Color = gfx::clRed;  // not drawn: not written

  TSpShStyleVd dressed = PlainStyle();
  dressed.Font.Name = u"Tahoma";
  dressed.Font.Size = 8;
  dressed.Font.Style = {gfx::fsBold, gfx::fsItalic, gfx::fsUnderline, gfx::fsStrikeOut};
  dressed.AlignmentHorizontal = haRightJustifyVd;
  dressed.AlignmentVertical = vaBottomVd;
  dressed.AlignmentRotate = 90;
  dressed.AlignmentWrapText = true;
  dressed.SpShNumberFormat = u"Short Date";
  dressed.Interior.Pattern = ipSolidVd;  // the pattern alone writes no interior

  TSpShStyleVd leftTop = PlainStyle();
  leftTop.AlignmentHorizontal = haLeftJustifyVd;
  leftTop.AlignmentVertical = vaTopVd;
  TSpShStyleVd centred = PlainStyle();
  centred.AlignmentHorizontal = haCenterVd;
  centred.AlignmentVertical = vaCenterVd;
  TSpShStyleVd wrapOnly = PlainStyle();
  wrapOnly.AlignmentWrapText = true;

  writer.BeginRow();
  writer.AddCell(red, u"", u"String", u"red");
  writer.AddCell(bordered, u"", u"String", u"bordered");
  writer.AddCell(dressed, u"", u"DateTime", u"2024-02-29T00:00:00");
  writer.AddCell(leftTop, u"", u"String", u"left top");
  writer.AddCell(centred, u"", u"String", u"centred");
  writer.AddCell(wrapOnly, u"", u"String", u"wrapped");
  writer.EndRow();
  ExpectGolden(writer, "looks.xml");
}

TEST(XMLSpreadsheetWriter, SetFontTakesNameSizeStyleAndColourAndKeepsCharSetAndFamily) {
  auto font = std::make_unique<gfx::TFont>();
  font->SetName(u"Courier New");
  font->SetSize(14);
  font->SetStyle({gfx::fsItalic});
  font->SetColor(gfx::clRed);
  TSpShStyleVd style = PlainStyle();
  style.Font.CharSet = 204;
  style.Font.Family = u"Modern";
  TXMLSpreadsheetExportVd::SetFont(style, font.get());
  EXPECT_EQ(style.Font.Name, u"Courier New");
  EXPECT_EQ(style.Font.Size, 14);
  EXPECT_EQ(style.Font.Style, gfx::TFontStyles{gfx::fsItalic});
  EXPECT_EQ(style.Font.Color, gfx::clRed);
  EXPECT_EQ(style.Font.CharSet, 204);
  EXPECT_EQ(style.Font.Family, u"Modern");

  TXMLSpreadsheetExportVd::InitializeStyle(style);
  EXPECT_TRUE(style.Font.Name.empty());
  EXPECT_EQ(style.Font.CharSet, -1);
  EXPECT_EQ(style.Font.Family, u"Swiss");
  EXPECT_EQ(style.Font.Size, 11);
  EXPECT_EQ(style.Font.Color, gfx::clDefault);
  for (const TSpShBorderVd& side : style.Border) {
    EXPECT_EQ(side.Drawn, 0);
    EXPECT_EQ(side.Weight, 1);
    EXPECT_EQ(side.Color, gfx::clDefault);
  }
}

// The document lands at the stream's position, and the writer keeps what it collected, so
// a second export writes the same document again.
TEST(XMLSpreadsheetWriter, ExportWritesAtThePositionAndRepeats) {
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  writer.BeginRow();
  writer.AddCell(PlainStyle(), u"", u"Number", u"1");
  writer.EndRow();
  const std::string once = Document(writer);
  rtl::TMemoryStream stream;
  stream.WriteBuffer("ab", 2);
  writer.ExportToStream(&stream);
  writer.ExportToStream(&stream);
  const std::string all(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  EXPECT_EQ(all, "ab" + once + once);
}

// The counts in front of the table are the true numbers, also past 16 bits.
TEST(XMLSpreadsheetWriter, CountsPastSixteenBitsAreWrittenTrue) {
  TXMLSpreadsheetExportVd writer;
  for (int i = 0; i < 3; ++i) writer.AddColumn(1);
  for (int i = 0; i < 70001; ++i) {
    writer.BeginRow();
    writer.EndRow();
  }
  const std::string written = Document(writer);
  EXPECT_NE(written.find(" ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"70001\""), std::string::npos);
}

TEST(XMLSpreadsheetWriter, TheUnitRegistersTheClipboardFormat) {
  rtl::Units::Initialize({XMLSpreadsheetFormatVdUnit});
  ASSERT_NE(CF_XMLSpreadsheetVd, 0);
  EXPECT_EQ(CF_XMLSpreadsheetVd, win::RegisterClipboardFormat(u"XML Spreadsheet"));
  EXPECT_EQ(win::GetClipboardFormatName(CF_XMLSpreadsheetVd), u"XML Spreadsheet");
}

}  // namespace xml_writer_test
