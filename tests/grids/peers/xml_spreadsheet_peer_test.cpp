// The XML Spreadsheet writer's documents as other programs read them: xmllint checks that
// each is well-formed XML, LibreOffice (its XML Spreadsheet 2003 import) and gnumeric's
// ssconvert read the typed values, the merged titles and the footer rows back, also with a
// control character in a cell, "&" and quotes in a font name, and 70,000 rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grids/addons/xml_spreadsheet_format.h"
#include "platform/gfx/color.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/docs/spreadsheet_reading.h"
#include "tests/peers/net/peer_daemon.h"

using namespace vd;

// Named, not anonymous: unity batches put this file beside others with helpers of their own.
namespace xml_writer_peers {

// LibreOffice reads the documents whose names end in ".xslt.xml" through its older import,
// the 70,000 rows through the one it prefers (spreadsheet_reading.h says why).
constexpr char kTyped[] = "writer_typed.xslt.xml";
constexpr char kUnsafe[] = "writer_unsafe_text.xslt.xml";
constexpr char kRows[] = "writer_70000_rows.xml";
constexpr int kManyRows = 70000;
const char* const kWriterDocuments[] = {kTyped, kUnsafe, kRows};

std::string Written(TXMLSpreadsheetExportVd& Writer) {
  rtl::TMemoryStream stream;
  Writer.ExportToStream(&stream);
  return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

TSpShStyleVd Look() {
  TSpShStyleVd style;
  TXMLSpreadsheetExportVd::InitializeStyle(style);
  style.Font.Name = u"DejaVu Sans";
  style.Font.Size = 10;
  return style;
}

// Titles on two levels with merged cells, typed data and a footer row, as a grid export
// lays them out: the cells a merge covers are left out, and the titles carry a look of their
// own.
std::string TypedDocument() {
  TXMLSpreadsheetExportVd writer;
  for (int width : {64, 120, 80, 90}) writer.AddColumn(width);
  TSpShStyleVd title = Look();
  title.Font.Style = {gfx::fsBold};
  title.AlignmentHorizontal = haCenterVd;
  title.Interior.Color = gfx::clBtnFace;
  for (TSpShBorderVd& side : title.Border) side.Drawn = 1;
  TSpShStyleVd across = title;
  across.MergeCells.ColSpan = 1;
  TSpShStyleVd down = title;
  down.MergeCells.RowSpan = 1;
  const TSpShStyleVd text = Look();
  TSpShStyleVd number = Look();
  number.AlignmentHorizontal = haRightJustifyVd;
  TSpShStyleVd date = Look();
  date.SpShNumberFormat = u"Short Date";
  TSpShStyleVd time = Look();
  time.SpShNumberFormat = u"Long Time";
  TSpShStyleVd footer = Look();
  footer.Font.Style = {gfx::fsBold};
  footer.Interior.Color = gfx::clRed;

  writer.BeginRow();
  writer.AddCell(across, u"", u"String", u"Visit");
  writer.AddCell(down, u"", u"String", u"Note");
  writer.AddCell(down, u"", u"String", u"When");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(title, u"", u"String", u"Patient");
  writer.AddCell(title, u"", u"String", u"Amount");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(text, u"", u"String", u"Ann & <Bo> \"Q\"");
  writer.AddCell(number, u"", u"Number", u"1234.5");
  writer.AddCell(text, u"", u"String", u"12.5");
  writer.AddCell(date, u"", u"DateTime", u"2024-02-29T00:00:00.000");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(text, u"", u"String", u"Carl");
  writer.AddCell(number, u"", u"Number", u"-0.25");
  writer.AddCell(time, u"4", u"DateTime", u"1899-12-31T08:05:00.000");
  writer.EndRow();
  writer.BeginRow();
  writer.AddCell(footer, u"", u"String", u"Count: 2");
  writer.AddCell(footer, u"", u"Number", u"1234.25");
  writer.EndRow();
  return Written(writer);
}

// Text no XML reader takes as it stands: control characters in a cell, a lone surrogate,
// and a font name with "&", quotes and "<".
std::string UnsafeTextDocument() {
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  writer.AddColumn(64);
  TSpShStyleVd odd = Look();
  odd.Font.Name = u"Fonts & \"Co\" <1>";
  writer.BeginRow();
  writer.AddCell(odd, u"", u"String", u"a\u0001b\u001B");
  writer.AddCell(Look(), u"", u"String", rtl::String{u'x', 0xD800, u'y'});
  writer.EndRow();
  return Written(writer);
}

std::string ManyRowsDocument() {
  TXMLSpreadsheetExportVd writer;
  writer.AddColumn(64);
  writer.AddColumn(64);
  const TSpShStyleVd look = Look();
  for (int i = 1; i <= kManyRows; ++i) {
    const rtl::String n = rtl::Utf8ToString(std::to_string(i));
    writer.BeginRow();
    writer.AddCell(look, u"", u"Number", n);
    writer.AddCell(look, u"", u"String", u"r" + n);
    writer.EndRow();
  }
  return Written(writer);
}

std::vector<peers::TPeerDocument> MakeWriterDocuments() {
  return {{kTyped, TypedDocument()}, {kUnsafe, UnsafeTextDocument()}, {kRows, ManyRowsDocument()}};
}
const bool writerDocumentsRegistered = peers::RegisterPeerDocuments(&MakeWriterDocuments);

using peers::kOfficeCsv;
using peers::kOfficeFlatOds;
using peers::kSsconvert;
using peers::kXmllint;
using peers::Lines;
using peers::OfficeXmlSpreadsheet;
using peers::TGnumericCell;
using peers::TGnumericSheet;

const TGnumericSheet& Gnumeric(const std::string& Name) {
  return peers::GnumericSheet("writer_documents.gnumeric", {std::begin(kWriterDocuments), std::end(kWriterDocuments)},
                              Name);
}

// --- the checks

TEST(XMLSpreadsheetPeers, EveryXmlDocumentIsWellFormed) {
  ASSERT_EQ(peers::MissingBinary(kXmllint, "libxml2-utils"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const peers::TPeerRun& run = batch.RunOverAll("xmllint --noout", {kXmllint, "--noout"}, ".xml");
  EXPECT_EQ(run.Code, 0) << run.Output;
  EXPECT_EQ(run.Output, "");
  const std::vector<std::string> documents = batch.Named(".xml");
  for (const char* name : kWriterDocuments)
    EXPECT_NE(std::find(documents.begin(), documents.end(), name), documents.end()) << name;
}

// Numbers arrive as numbers and texts as texts (the quoted fields), even "12.5"; the dates
// under their formats; the cell after a merged title lands beyond the merge; the footer row
// is there.
TEST(XMLSpreadsheetPeers, LibreOfficeReadsTypedValuesMergedTitlesAndFooters) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  EXPECT_EQ(Lines(OfficeXmlSpreadsheet(kTyped, kOfficeCsv)), (std::vector<std::string>{
                                                                 R"("Visit",,"Note","When")",
                                                                 R"("Patient","Amount",,)",
                                                                 R"("Ann & <Bo> ""Q""",1234.5,"12.5",02/29/2024)",
                                                                 R"("Carl",-0.25,,08:05:00 AM)",
                                                                 R"("Count: 2",1234.25,,)",
                                                             }));
  // The same values without the locale's display, and the merged areas.
  const std::string ods = OfficeXmlSpreadsheet(kTyped, kOfficeFlatOds);
  for (
      const char* value :
      {R"(office:value-type="float" office:value="1234.5")", R"(office:value-type="float" office:value="-0.25")",
       R"(office:value-type="date" office:date-value="2024-02-29")",
       R"(office:value-type="time" office:time-value="PT08H05M00S")",
       R"(office:value-type="float" office:value="1234.25")",
       R"(office:value-type="string" calcext:value-type="string" table:number-columns-spanned="2" table:number-rows-spanned="1")"})
    EXPECT_NE(ods.find(value), std::string::npos) << value;
  const std::string down = R"(table:number-columns-spanned="1" table:number-rows-spanned="2")";
  std::size_t mergedDown = 0;
  for (std::size_t at = ods.find(down); at != std::string::npos; at = ods.find(down, at + 1)) ++mergedDown;
  EXPECT_EQ(mergedDown, 2u) << "Note and When over two rows";
}

// gnumeric counts days the spreadsheet way, so 1899-12-31 is its day 0 and the time cell
// holds the time of day alone. It takes a merge only from a cell that names a style; the
// titles here have looks of their own, as a grid's titles do.
TEST(XMLSpreadsheetPeers, GnumericReadsTypedValuesMergedTitlesAndFooters) {
  ASSERT_EQ(peers::MissingBinary(kSsconvert, "gnumeric"), "");
  const TGnumericSheet& sheet = Gnumeric(kTyped);
  const std::map<std::pair<int, int>, TGnumericCell> expected = {
      {{0, 0}, {60, "Visit"}},    {{0, 2}, {60, "Note"}},    {{0, 3}, {60, "When"}},
      {{1, 0}, {60, "Patient"}},  {{1, 1}, {60, "Amount"}},  {{2, 0}, {60, "Ann & <Bo> \"Q\""}},
      {{2, 1}, {40, "1234.5"}},   {{2, 2}, {60, "12.5"}},    {{2, 3}, {40, "45351"}},
      {{3, 0}, {60, "Carl"}},     {{3, 1}, {40, "-0.25"}},   {{3, 3}, {40, "0.336805555555555524716"}},
      {{4, 0}, {60, "Count: 2"}}, {{4, 1}, {40, "1234.25"}},
  };
  EXPECT_EQ(sheet.Cells, expected);
  EXPECT_EQ(sheet.Merges, (std::vector<std::string>{"A1:B1", "C1:C2", "D1:D2"}));
}

// The control characters are left out and the lone surrogate is U+FFFD; the font name
// with "&", quotes and "<" reaches the reader whole.
TEST(XMLSpreadsheetPeers, UnsafeTextAndFontNamesAreReadBothWays) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  ASSERT_EQ(peers::MissingBinary(kSsconvert, "gnumeric"), "");
  EXPECT_EQ(Lines(OfficeXmlSpreadsheet(kUnsafe, kOfficeCsv)), (std::vector<std::string>{"\"ab\",\"x\xEF\xBF\xBDy\""}));
  const std::string fonts = OfficeXmlSpreadsheet(kUnsafe, kOfficeFlatOds);
  EXPECT_NE(fonts.find("style:font-name=\"Fonts &amp; &quot;Co&quot; &lt;1&gt;\""), std::string::npos) << fonts;
  const TGnumericSheet& sheet = Gnumeric(kUnsafe);
  EXPECT_EQ(sheet.Cells,
            (std::map<std::pair<int, int>, TGnumericCell>{{{0, 0}, {60, "ab"}}, {{0, 1}, {60, "x\xEF\xBF\xBDy"}}}));
}

TEST(XMLSpreadsheetPeers, SeventyThousandRowsAreAllRead) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  ASSERT_EQ(peers::MissingBinary(kSsconvert, "gnumeric"), "");
  const std::vector<std::string> lines =
      Lines(peers::TDocumentPeers::Get().Office(kRows, ".xml", kOfficeCsv, peers::kOfficeXmlSpreadsheetBulkImport));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kManyRows));
  EXPECT_EQ(lines.front(), "1,\"r1\"");
  EXPECT_EQ(lines[65535], "65536,\"r65536\"");
  EXPECT_EQ(lines.back(), "70000,\"r70000\"");

  const TGnumericSheet& sheet = Gnumeric(kRows);
  EXPECT_EQ(sheet.Cells.size(), 2u * kManyRows);
  const auto last = sheet.Cells.find({kManyRows - 1, 0});
  ASSERT_NE(last, sheet.Cells.end());
  EXPECT_EQ(last->second, (TGnumericCell{40, "70000"}));
}

}  // namespace xml_writer_peers
