// The grid's XML Spreadsheet documents read by real spreadsheets: xmllint checks them, and
// LibreOffice and gnumeric's ssconvert read back the typed values, the merged title band and
// the footers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "tests/grids/addons/export_fixture.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/docs/spreadsheet_reading.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/support/office_converter.h"

namespace grid_xml_peers {

using namespace vd;

// Read by LibreOffice through its older import of the format, the one that takes times of
// day as they are meant; its starts are shared with the writer's own documents of that name.
constexpr char kValues[] = "gridxml_values.xslt.xml";
constexpr char kTitles[] = "gridxml_titles.xslt.xml";
using peers::kOfficeCsv;
using peers::kOfficeFlatOds;
using peers::kSsconvert;
using peers::kXmllint;
using peers::OfficeXmlSpreadsheet;
using peers::TGnumericCell;
using peers::TGnumericSheet;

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
std::string ValuesDocument() {
  TGridXmlMaker maker;
  maker.Build(
      {{u"n", db::ftInteger},
       {u"price", db::ftFloat},
       {u"weight", db::ftFloat},
       {u"day", db::ftDate},
       {u"at", db::ftTime},
       {u"old", db::ftDate},
       {u"note", db::ftMemo},
       {u"name", db::ftString, 20}},
      {{rtl::Variant(5), rtl::Variant(1000.25), rtl::Variant(2.5), rtl::Variant::FromDate(rtl::EncodeDate(2023, 7, 19)),
        rtl::Variant::FromDate(rtl::EncodeTime(8, 5, 0, 0)), rtl::Variant::FromDate(rtl::EncodeDate(1899, 12, 31)),
        rtl::Variant(u"memo text"), rtl::Variant(u"a & b <c>")},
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
std::string TitlesDocument() {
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

std::vector<peers::TPeerDocument> MakeDocuments() {
  rtl::TFormatSettingsSaver keep;
  rtl::FormatSettings().ShortDateFormat = u"yyyy/MM/dd";
  rtl::FormatSettings().DateSeparator = u'-';
  return {{kValues, ValuesDocument()}, {kTitles, TitlesDocument()}};
}
const bool gridXmlRegistered = peers::RegisterPeerDocuments(&MakeDocuments);

// A CSV line split at commas outside quotes; a quoted field keeps its quotes, which LibreOffice
// writes around text cells only.
std::vector<std::string> CsvCells(const std::string& Line) {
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

std::vector<std::vector<std::string>> Csv(const std::string& Text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : peers::Lines(Text)) rows.push_back(CsvCells(line));
  return rows;
}

// 8:05:00 whether the locale writes the hour with two digits or the clock with AM and PM.
std::string Clock(std::string Time) {
  if (Time.ends_with(" AM")) Time.resize(Time.size() - 3);
  if (Time.starts_with("0")) Time.erase(0, 1);
  return Time;
}

// The tag of the cell holding Text in LibreOffice's flat document.
std::string OdsCellOf(const std::string& Fods, const std::string& Text) {
  const std::size_t at = Fods.find("<text:p>" + Text + "</text:p>");
  if (at == std::string::npos) return {};
  const std::size_t tag = Fods.rfind("<table:table-cell", at);
  return Fods.substr(tag, Fods.find('>', tag) - tag);
}

const TGnumericSheet& Gnumeric(const std::string& Name) {
  return peers::GnumericSheet("gridxml_documents.gnumeric", {kValues, kTitles}, Name);
}

using TRow = std::vector<std::string>;

TEST(GridXmlPeers, XmllintAcceptsEveryDocument) {
  ASSERT_EQ(peers::MissingBinary(kXmllint, "libxml2-utils"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const std::vector<std::string> documents = batch.Named(".xml");
  for (const char* name : {kValues, kTitles})
    EXPECT_NE(std::find(documents.begin(), documents.end(), name), documents.end()) << name;
  const peers::TPeerRun& run = batch.RunOverAll("xmllint --noout", {kXmllint, "--noout"}, ".xml");
  EXPECT_EQ(run.Code, 0) << run.Output;
  EXPECT_EQ(run.Output.find("gridxml_"), std::string::npos) << run.Output;
}

TEST(GridXmlPeers, LibreOfficeReadsTypedValuesFootersAndTheTime) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  const auto values = Csv(OfficeXmlSpreadsheet(kValues, kOfficeCsv));
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0],
            (TRow{"\"n\"", "\"price\"", "\"weight\"", "\"day\"", "\"at\"", "\"old\"", "\"note\"", "\"name\""}));
  ASSERT_EQ(values[1].size(), 8u);
  // Numbers bare, a number with a unit as text, a date before 1900 as its display text.
  EXPECT_EQ(values[1][0], "5");
  EXPECT_EQ(values[1][1], "1000.25");
  EXPECT_EQ(values[1][2], "\"2.5\"");
  EXPECT_EQ(values[1][3], "07/19/2023");
  EXPECT_EQ(Clock(values[1][4]), "8:05:00") << values[1][4];
  EXPECT_EQ(values[1][5], "\"1899-12-31\"");
  EXPECT_EQ(values[1][6], "\"memo text\"");
  EXPECT_EQ(values[1][7], "\"a & b <c>\"");
  // Null values and empty footers are empty text cells.
  const std::string e = "\"\"";
  EXPECT_EQ(values[2], (TRow{"10", "234.25", e, e, e, e, e, "\"second\""}));
  // Footers: a plain total is a number, a grouped one text.
  EXPECT_EQ(values[3], (TRow{"15", "\"1,234.50\"", e, e, e, e, e, "\"Total\""}));
  EXPECT_EQ(values[4], (TRow{"2", "1234.5", e, e, e, e, e, e}));

  EXPECT_EQ(
      Csv(OfficeXmlSpreadsheet(kTitles, kOfficeCsv)),
      (std::vector<TRow>{
          {"\"X\"", "", "\"C\""}, {"\"Y\"", "\"B\"", ""}, {"\"A\"", "", ""}, {"1", "2", "3"}, {"1", "\"\"", "\"\""}}));
}

TEST(GridXmlPeers, LibreOfficeKeepsTheMergedTitleBandAndTheTimeOfDay) {
  ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), "");
  const std::string titles = OfficeXmlSpreadsheet(kTitles, kOfficeFlatOds);
  ASSERT_NE(titles, "");
  const auto spans = [&](const std::string& Text) {
    const std::string cell = OdsCellOf(titles, Text);
    const auto count = [&](const std::string& Name) {
      const std::string value = peers::Attribute(cell, Name);
      return value.empty() ? std::string("1") : value;
    };
    return count("table:number-columns-spanned") + "x" + count("table:number-rows-spanned");
  };
  EXPECT_EQ(spans("X"), "2x1");
  EXPECT_EQ(spans("Y"), "1x1");
  EXPECT_EQ(spans("B"), "1x2");
  EXPECT_EQ(spans("C"), "1x3");
  EXPECT_EQ(spans("A"), "1x1");
  EXPECT_NE(
      OfficeXmlSpreadsheet(kValues, kOfficeFlatOds).find(R"(office:value-type="time" office:time-value="PT08H05M00S")"),
      std::string::npos);
}

TEST(GridXmlPeers, GnumericReadsTypedValuesMergesFootersAndTheTime) {
  ASSERT_EQ(peers::MissingBinary(kSsconvert, "gnumeric"), "");
  const TGnumericSheet& values = Gnumeric(kValues);
  const std::pair<std::pair<int, int>, TGnumericCell> expected[] = {
      {{0, 0}, {60, "n"}},      {{1, 0}, {40, "5"}},          {{1, 1}, {40, "1000.25"}},   {{1, 2}, {60, "2.5"}},
      {{1, 3}, {40, "45126"}},  {{1, 5}, {60, "1899-12-31"}}, {{1, 6}, {60, "memo text"}}, {{1, 7}, {60, "a & b <c>"}},
      {{3, 0}, {40, "15"}},     {{3, 1}, {60, "1,234.50"}},   {{3, 7}, {60, "Total"}},     {{4, 0}, {40, "2"}},
      {{4, 1}, {40, "1234.5"}},
  };
  for (const auto& [place, value] : expected)
    EXPECT_EQ(values.At(place.first, place.second), value) << place.first << "," << place.second;
  // A time of day, not a day with a time: 08:05:00 is 29,100 seconds into the day.
  const TGnumericCell at = values.At(1, 4);
  ASSERT_EQ(at.ValueType, 40) << at;
  EXPECT_EQ(std::llround(std::stod(at.Text) * 86400), 29100) << at;
  EXPECT_TRUE(values.Merges.empty());

  const TGnumericSheet& titles = Gnumeric(kTitles);
  std::vector<std::string> merges = titles.Merges;
  std::sort(merges.begin(), merges.end());
  EXPECT_EQ(merges, (std::vector<std::string>{"A1:B1", "B2:B3", "C1:C3"}));
  const std::pair<std::pair<int, int>, TGnumericCell> band[] = {{{0, 0}, {60, "X"}}, {{0, 2}, {60, "C"}},
                                                                {{1, 0}, {60, "Y"}}, {{1, 1}, {60, "B"}},
                                                                {{2, 0}, {60, "A"}}, {{4, 0}, {40, "1"}}};
  for (const auto& [place, value] : band)
    EXPECT_EQ(titles.At(place.first, place.second), value) << place.first << "," << place.second;
}

}  // namespace grid_xml_peers
