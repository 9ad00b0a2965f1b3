// The grid's XML Spreadsheet documents read by real spreadsheets: xmllint checks them, and
// LibreOffice and gnumeric's ssconvert read back the typed values, the merged title band and
// the footers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_parts.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "tests/grids/addons/export_fixture.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/support/office_converter.h"

namespace {

using namespace vd;

// A grid on a form for the time the maker runs: the fixture of the unit tests, outside a test.
class TGridXmlMaker : public vd_test::TExportGridTest {
 public:
  void TestBody() override {}
  using TExportGridTest::Build;
  using TExportGridTest::Column;
  using TExportGridTest::Grid;
  using TExportGridTest::SetFooter;

  std::string Xml() {
    rtl::Owned<TDBGridVdExportAsXMLSpreadsheet> exporter{rtl::Create<TDBGridVdExportAsXMLSpreadsheet>()};
    exporter->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    exporter->ExportToStream(stream.get(), true);
    return Bytes(stream.get());
  }
};

// Typed values under a one-level title, with two footer rows.
std::string GridXmlValuesDocument() {
  TGridXmlMaker maker;
  maker.Build({{u"n", db::ftInteger},
               {u"price", db::ftFloat},
               {u"weight", db::ftFloat},
               {u"day", db::ftDate},
               {u"at", db::ftTime},
               {u"old", db::ftDate},
               {u"note", db::ftMemo},
               {u"name", db::ftString, 20}},
              {{rtl::Variant(5), rtl::Variant(1000.25), rtl::Variant(2.5),
                rtl::Variant::FromDate(rtl::EncodeDate(2023, 7, 19)),
                rtl::Variant::FromDate(rtl::EncodeTime(8, 5, 0, 0)),
                rtl::Variant::FromDate(rtl::EncodeDate(1899, 12, 31)), rtl::Variant(u"memo text"),
                rtl::Variant(u"a & b <c>")},
               {rtl::Variant(10), rtl::Variant(234.25), rtl::Variant(), rtl::Variant(), rtl::Variant(), rtl::Variant(),
                rtl::Variant(), rtl::Variant(u"second")}});
  maker.Column(1)->SetDisplayFormat(u"#,##0.00");
  maker.Column(2)->SetDisplayFormat(u"0.00 kg");
  maker.SetFooter(0, 0, fvtSum);
  maker.SetFooter(0, 1, fvtSum, u"#,##0.00");
  maker.SetFooter(0, 7, fvtStaticText);
  maker.Column(7)->Footers()->GetFooter(0)->SetValue(u"Total");
  maker.SetFooter(1, 0, fvtCount);
  maker.SetFooter(1, 1, fvtSum, u"0.00");
  return maker.Xml();
}

// X|Y|A and X|B over two columns, then C over all three bands.
std::string GridXmlTitlesDocument() {
  TGridXmlMaker maker;
  maker.Build({{u"a", db::ftInteger}, {u"b", db::ftInteger}, {u"c", db::ftInteger}},
              {{rtl::Variant(1), rtl::Variant(2), rtl::Variant(3)}});
  maker.Column(0)->Title()->SetCaption(u"X|Y|A");
  maker.Column(1)->Title()->SetCaption(u"X|B");
  maker.Column(2)->Title()->SetCaption(u"C");
  maker.Grid->TitleParams()->SetMultiTitle(true);
  maker.Grid->LayoutChanged();
  maker.SetFooter(0, 0, fvtSum);
  return maker.Xml();
}

std::vector<peers::TPeerDocument> MakeGridXmlDocuments() {
  rtl::TFormatSettingsSaver keep;
  rtl::FormatSettings().ShortDateFormat = u"yyyy/MM/dd";
  rtl::FormatSettings().DateSeparator = u'-';
  return {{"gridxml_values.xml", GridXmlValuesDocument()}, {"gridxml_titles.xml", GridXmlTitlesDocument()}};
}
const bool gridXmlRegistered = peers::RegisterPeerDocuments(&MakeGridXmlDocuments);

// A CSV line split at commas outside quotes; a quoted field keeps its quotes, which LibreOffice
// writes around text cells only.
std::vector<std::string> GridXmlCsvCells(const std::string& Line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (const char c : Line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

std::vector<std::vector<std::string>> GridXmlCsv(const std::string& Text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(GridXmlCsvCells(line));
    start = end + 1;
  }
  return rows;
}

// 8:05:00 whether the locale writes the hour with two digits or the clock with AM and PM.
std::string GridXmlClock(std::string Time) {
  if (Time.ends_with(" AM")) Time.resize(Time.size() - 3);
  if (Time.starts_with("0")) Time.erase(0, 1);
  return Time;
}

// The tag of the cell holding Text in LibreOffice's flat document.
std::string GridXmlOdsCellOf(const std::string& Fods, const std::string& Text) {
  const std::size_t at = Fods.find("<text:p>" + Text + "</text:p>");
  if (at == std::string::npos) return {};
  const std::size_t tag = Fods.rfind("<table:table-cell", at);
  return Fods.substr(tag, Fods.find('>', tag) - tag);
}

constexpr const char* kGridXmlCsv = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true";

TEST(GridXmlPeers, XmllintAcceptsEveryDocument) {
  const std::string missing = peers::MissingBinary("/usr/bin/xmllint", "libxml2-utils");
  ASSERT_EQ(missing, "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  ASSERT_EQ(batch.Named(".xml").empty(), false);
  const peers::TPeerRun& run = batch.RunOverAll("xmllint", {"/usr/bin/xmllint", "--noout"}, ".xml");
  // The run covers the other documents of the kind too; ours must draw no complaint.
  EXPECT_EQ(run.Output.find("gridxml_"), std::string::npos) << run.Output;
  EXPECT_NE(run.Code, 127) << run.Output;
}

TEST(GridXmlPeers, LibreOfficeReadsTypedValuesFootersAndTheTime) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const auto values = GridXmlCsv(batch.Office("gridxml_values.xml", ".xml", kGridXmlCsv));
  ASSERT_EQ(values.size(), 5u);
  using TRow = std::vector<std::string>;
  EXPECT_EQ(values[0], (TRow{"\"n\"", "\"price\"", "\"weight\"", "\"day\"", "\"at\"", "\"old\"", "\"note\"",
                             "\"name\""}));
  ASSERT_EQ(values[1].size(), 8u);
  // Numbers bare, a number with a unit as text, a date before 1900 as its display text.
  EXPECT_EQ(values[1][0], "5");
  EXPECT_EQ(values[1][1], "1000.25");
  EXPECT_EQ(values[1][2], "\"2.5\"");
  EXPECT_NE(values[1][3].find("2023"), std::string::npos) << values[1][3];
  EXPECT_FALSE(values[1][3].starts_with("\"")) << "a date, not text";
  EXPECT_EQ(GridXmlClock(values[1][4]), "8:05:00") << values[1][4];
  EXPECT_EQ(values[1][5], "\"1899-12-31\"");
  EXPECT_EQ(values[1][6], "\"memo text\"");
  EXPECT_EQ(values[1][7], "\"a & b <c>\"");
  EXPECT_EQ(values[2], (TRow{"10", "234.25", "", "", "", "", "", "\"second\""}));
  // Footers: a plain total is a number, a grouped one text.
  EXPECT_EQ(values[3], (TRow{"15", "\"1,234.50\"", "", "", "", "", "", "\"Total\""}));
  EXPECT_EQ(values[4], (TRow{"2", "1234.5", "", "", "", "", "", ""}));

  const auto titles = GridXmlCsv(batch.Office("gridxml_titles.xml", ".xml", kGridXmlCsv));
  EXPECT_EQ(titles, (std::vector<TRow>{{"\"X\"", "", "\"C\""}, {"\"Y\"", "\"B\"", ""}, {"\"A\"", "", ""},
                                       {"1", "2", "3"}, {"1", "", ""}}));
}

TEST(GridXmlPeers, LibreOfficeKeepsTheMergedTitleBand) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  // CSV shows where the cells land but not what they span; the flat document shows both.
  const std::string fods = peers::TDocumentPeers::Get().Office("gridxml_titles.xml", "gridxml_titles.xml", "fods");
  ASSERT_NE(fods, "");
  const auto spans = [&](const std::string& Text) {
    const std::string cell = GridXmlOdsCellOf(fods, Text);
    const auto attr = [&](const std::string& Name) {
      const std::size_t at = cell.find(Name + "=\"");
      return at == std::string::npos ? std::string("1") : cell.substr(at + Name.size() + 2, 1);
    };
    return attr("table:number-columns-spanned") + "x" + attr("table:number-rows-spanned");
  };
  EXPECT_EQ(spans("X"), "2x1");
  EXPECT_EQ(spans("Y"), "1x1");
  EXPECT_EQ(spans("B"), "1x2");
  EXPECT_EQ(spans("C"), "1x3");
  EXPECT_EQ(spans("A"), "1x1");
}

// ssconvert reads one document per start, so it runs once per document and format.
TEST(GridXmlPeers, GnumericReadsTypedValuesMergesFootersAndTheTime) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/ssconvert", "gnumeric"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  // Each cell as ValueType:text (40 a number, 60 a string), by "row,col"; the merged ranges.
  const auto read = [&](const std::string& Name, std::map<std::string, std::string>& Cells,
                        std::vector<std::string>& Merges) {
    const std::string out = Name + ".gnumeric";
    const peers::TPeerRun run =
        batch.Run({"/usr/bin/ssconvert", "-T", "Gnumeric_XmlIO:sax:0", batch.Path(Name), batch.Path(out)});
    ASSERT_EQ(run.Code, 0) << run.Output;
    const std::string xml = batch.Folder().Read(out);
    for (std::size_t at = xml.find("<gnm:Cell "); at != std::string::npos; at = xml.find("<gnm:Cell ", at + 1)) {
      const auto attr = [&](const std::string& A) {
        const std::size_t v = xml.find(A + "=\"", at) + A.size() + 2;
        return xml.substr(v, xml.find('"', v) - v);
      };
      const std::size_t text = xml.find('>', at) + 1;
      Cells[attr("Row") + "," + attr("Col")] =
          attr("ValueType") + ":" + xml.substr(text, xml.find("</gnm:Cell>", text) - text);
    }
    for (std::size_t at = xml.find("<gnm:Merge>"); at != std::string::npos; at = xml.find("<gnm:Merge>", at + 1))
      Merges.push_back(xml.substr(at + 11, xml.find("</gnm:Merge>", at) - at - 11));
  };

  std::map<std::string, std::string> cells;
  std::vector<std::string> merges;
  read("gridxml_values.xml", cells, merges);
  const std::pair<const char*, const char*> expected[] = {
      {"0,0", "60:n"},        {"1,0", "40:5"},        {"1,1", "40:1000.25"},        {"1,2", "60:2.5"},
      {"1,3", "40:45126"},    {"1,5", "60:1899-12-31"}, {"1,6", "60:memo text"},    {"1,7", "60:a &amp; b &lt;c&gt;"},
      {"3,0", "40:15"},       {"3,1", "60:1,234.50"}, {"3,7", "60:Total"},          {"4,0", "40:2"},
      {"4,1", "40:1234.5"},
  };
  for (const auto& [place, value] : expected) EXPECT_EQ(cells[place], value) << place;
  // A time of day, not a day with a time.
  EXPECT_TRUE(cells["1,4"].starts_with("40:0.3368")) << cells["1,4"];
  EXPECT_TRUE(merges.empty());

  const peers::TPeerRun csv = batch.Run({"/usr/bin/ssconvert", batch.Path("gridxml_values.xml"),
                                         batch.Path("gridxml_values.gnumeric.csv")});
  ASSERT_EQ(csv.Code, 0) << csv.Output;
  const auto shown = GridXmlCsv(batch.Folder().Read("gridxml_values.gnumeric.csv"));
  ASSERT_GE(shown.size(), 2u);
  ASSERT_EQ(shown[1].size(), 8u);
  EXPECT_EQ(GridXmlClock(shown[1][4]), "8:05:00") << shown[1][4];

  cells.clear();
  read("gridxml_titles.xml", cells, merges);
  std::sort(merges.begin(), merges.end());
  EXPECT_EQ(merges, (std::vector<std::string>{"A1:B1", "B2:B3", "C1:C3"}));
  EXPECT_EQ(cells["0,0"], "60:X");
  EXPECT_EQ(cells["0,2"], "60:C");
  EXPECT_EQ(cells["1,0"], "60:Y");
  EXPECT_EQ(cells["1,1"], "60:B");
  EXPECT_EQ(cells["2,0"], "60:A");
  EXPECT_EQ(cells["4,0"], "40:1");
}

}  // namespace
