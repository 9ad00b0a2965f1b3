/*
 * Exports small grids to an XML spreadsheet and checks the cells, styles and counts in the text
 * that comes out. The fixture's Xml method runs a new exporter into a memory stream, Rows cuts
 * that text into rows of cells by plain string search, and the tests compare the pieces. The
 * cutting relies on the exact spelling of the tags the exporter writes. Separators and date
 * formats are set before an export, because they decide how values turn into text. The last tests
 * make an export fail and check what it leaves behind.
 */
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/grids/addons/export_fixture.h"

namespace {

using namespace vd;
using vd_test::TExportGridTest;

// One cell of the sheet as written, with the style block its ss:StyleID names.
struct TXmlCell {
  std::string Attrs;  // what stands between "<Cell" and ">"
  std::string Type;
  std::string Value;
  std::string Style;  // the "<Style ...> ... </Style>" block, "" for the default look
};
using TXmlRow = std::vector<TXmlCell>;

// A missing Head and a missing Tail both give "", so a caller cannot tell an absent part from an
// empty one. Tail is looked for behind Head, so a quote inside Head does not end the match.
std::string Between(const std::string& Text, const std::string& Head, const std::string& Tail, std::size_t From = 0) {
  const std::size_t start = Text.find(Head, From);
  if (start == std::string::npos) return {};
  const std::size_t end = Text.find(Tail, start + Head.size());
  return end == std::string::npos ? std::string() : Text.substr(start + Head.size(), end - start - Head.size());
}

// The leading space keeps a name from matching the end of a longer one. Tests also pass whole
// style blocks, where the first element carrying the attribute answers.
std::string Attr(const std::string& Attrs, const std::string& Name) { return Between(Attrs, " " + Name + "=\"", "\""); }

// Titles, records and footers come back alike in sheet order, so the tests tell them apart by row
// position alone.
std::vector<TXmlRow> Rows(const std::string& Xml) {
  std::vector<TXmlRow> rows;
  // The tag is matched with its closing bracket, so a row element that carried attributes would
  // not be found.
  for (std::size_t at = Xml.find("<Row>"); at != std::string::npos; at = Xml.find("<Row>", at + 1)) {
    const std::string row = Xml.substr(at, Xml.find("</Row>", at) - at);
    rows.emplace_back();
    for (std::size_t c = row.find("<Cell"); c != std::string::npos; c = row.find("<Cell", c + 1)) {
      TXmlCell cell;
      // The text keeps its leading space, which Attr needs to find the first attribute. A cell
      // without attributes gives "".
      cell.Attrs = Between(row, "<Cell", "><Data", c);
      cell.Type = Between(row, "<Data ss:Type=\"", "\">", c);
      // The first "> after the data tag closes its type attribute, so the value starts right
      // there. XML escapes stay as written: an ampersand reads &amp; in Value.
      cell.Value = Between(row, "\">", "</Data>", row.find("<Data", c));
      const std::string id = Attr(cell.Attrs, "ss:StyleID");
      // Styles stand outside the rows, so the whole document is searched. The closing quote after
      // the id keeps an id such as s1 from matching s10.
      if (!id.empty()) cell.Style = Between(Xml, "<Style ss:ID=\"" + id + "\">", "</Style>");
      rows.back().push_back(cell);
    }
  }
  return rows;
}

class DBGridXMLSpreadsheetExport : public TExportGridTest {
 protected:
  // Each call makes its own exporter and stream, so two exports in one test share nothing but the
  // grid and the format settings.
  std::string Xml(TExportAsXMLSpShOptionsVd Options = {}) {
    rtl::Owned<TDBGridVdExportAsXMLSpreadsheet> exporter{rtl::Create<TDBGridVdExportAsXMLSpreadsheet>()};
    exporter->SetDBGridVd(Grid);
    exporter->SetOptions(Options);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    exporter->ExportToStream(stream.get(), true);
    return Bytes(stream.get());
  }
  // Multi-level title rows, top first: each cell as [index@]text[+across][*down].
  std::string TitleBand(const std::vector<rtl::String>& Captions) {
    // Captions go to the columns by position, and a "|" inside one separates its title levels.
    for (std::size_t i = 0; i < Captions.size(); ++i) Column(static_cast<int>(i))->Title()->SetCaption(Captions[i]);
    Grid->TitleParams()->SetMultiTitle(true);
    Grid->LayoutChanged();
    std::string band;
    const std::vector<TXmlRow> rows = Rows(Xml());
    // Title rows are those before the last RecordCount rows, which holds while the grid has no
    // footers. Adding on the left avoids an unsigned subtraction that would wrap if the sheet had
    // fewer rows than the dataset.
    for (std::size_t r = 0; r + DataSet->RecordCount() < rows.size(); ++r) {
      if (r > 0) band += "/";
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const TXmlCell& cell = rows[r][c];
        if (c > 0) band += "|";
        const std::string index = Attr(cell.Attrs, "ss:Index");
        const std::string across = Attr(cell.Attrs, "ss:MergeAcross");
        const std::string down = Attr(cell.Attrs, "ss:MergeDown");
        // A cell "X" merged over one more column gives "X+1", and a "c" that names column 2 gives
        // "2@c".
        band += (index.empty() ? "" : index + "@") + cell.Value + (across.empty() ? "" : "+" + across) +
                (down.empty() ? "" : "*" + down);
      }
    }
    return band;
  }

  // The tests assign to the shared format settings, so the saver is a member and lives as long as
  // the fixture of one test.
  rtl::TFormatSettingsSaver KeepSettings;
};

rtl::Variant Date(rtl::Word Y, rtl::Word M, rtl::Word D) { return rtl::Variant::FromDate(rtl::EncodeDate(Y, M, D)); }

TEST_F(DBGridXMLSpreadsheetExport, DataCellsAreTypedByFieldTypeAndDisplayFormat) {
  rtl::FormatSettings().DateSeparator = u'.';
  // The "/" in a date format stands for the date separator, so with "." the last day of 1899 reads
  // 31.12.1899.
  rtl::FormatSettings().ShortDateFormat = u"dd/MM/yyyy";
  Build({{u"grouped", db::ftFloat},
         {u"unit", db::ftFloat},
         {u"count", db::ftInteger},
         {u"old", db::ftDate},
         {u"day", db::ftDate},
         {u"at", db::ftTime},
         {u"note", db::ftMemo},
         {u"image", db::ftBlob},
         {u"empty", db::ftInteger},
         {u"name", db::ftString, 10}},
        {{rtl::Variant(1234.5), rtl::Variant(1234.5), rtl::Variant(42), Date(1899, 12, 31), Date(2023, 7, 19),
          rtl::Variant::FromDate(rtl::EncodeTime(8, 5, 0, 0)), rtl::Variant(u"two\nlines & <more>"),
          rtl::Variant(u"\x01\x02 bytes"), rtl::Variant(), rtl::Variant(u"Ann")}});
  // Both columns hold 1234.5. The purely numeric format leaves the cell a Number, while the "kg"
  // in the other makes it a String. Either way the plain value is written, not the formatted text.
  Column(0)->SetDisplayFormat(u"#,##0.00");
  Column(1)->SetDisplayFormat(u"0.00 kg");
  const std::vector<TXmlRow> rows = Rows(Xml());
  ASSERT_EQ(rows.size(), 2u);
  struct TCase {
    const char* Column;
    const char* Type;
    const char* Value;
    const char* NumberFormat;  // "" for none
  };
  // The date in 1899 is expected as text and the one in 2023 as a DateTime. A bare time carries
  // the day 1899-12-31. A null integer and a blob both give an empty String, and a memo keeps its
  // line break.
  const TCase cases[] = {
      {"grouped", "Number", "1234.5", ""},
      {"unit", "String", "1234.5", ""},
      {"count", "Number", "42", ""},
      {"old", "String", "31.12.1899", ""},
      {"day", "DateTime", "2023-07-19T00:00:00.000", "Short Date"},
      {"at", "DateTime", "1899-12-31T08:05:00.000", "Long Time"},
      {"note", "String", "two\nlines &amp; &lt;more&gt;", ""},
      {"image", "String", "", ""},
      {"empty", "String", "", ""},
      {"name", "String", "Ann", ""},
  };
  // The loop indexes the record's cells by case, so a different count has to end the test here.
  ASSERT_EQ(rows[1].size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Column);
    const TXmlCell& cell = rows[1][i];
    EXPECT_EQ(rows[0][i].Value, cases[i].Column);
    EXPECT_EQ(cell.Type, cases[i].Type);
    EXPECT_EQ(cell.Value, cases[i].Value);
    // A cell in the default look has an empty Style, for which Attr also answers "", so such cells
    // need no case of their own.
    EXPECT_EQ(Attr(cell.Style, "ss:Format"), cases[i].NumberFormat) << cell.Style;
  }
}

TEST_F(DBGridXMLSpreadsheetExport, TextOptionsKeepTheLocaleSeparatorOtherwiseNumbersUseAPoint) {
  rtl::FormatSettings().DecimalSeparator = u',';
  rtl::FormatSettings().ThousandSeparator = u'.';
  Build({{u"x", db::ftFloat}, {u"d", db::ftDate}}, {{rtl::Variant(1234.5), Date(2023, 7, 19)}});
  struct TCase {
    TExportAsXMLSpShOptionsVd Options;
    const char* Type;
    const char* Value;
    const char* DateType;
  };
  // Without options the value is a Number with a point whatever the locale says. Either text
  // option turns number and date into Strings, with the locale's comma but no thousand separator.
  const TCase cases[] = {
      {{}, "Number", "1234.5", "DateTime"},
      {{xmlssDataAsDisplayTextVd}, "String", "1234,5", "String"},
      {{xmlssDataAsEditTextVd}, "String", "1234,5", "String"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const std::vector<TXmlRow> rows = Rows(Xml(c.Options));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0].Type, c.Type);
    EXPECT_EQ(rows[1][0].Value, c.Value);
    EXPECT_EQ(rows[1][1].Type, c.DateType);
    // The export works with "." as separator, so the locale's own has to be back after each run.
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
  }
}

TEST_F(DBGridXMLSpreadsheetExport, MultiLevelTitlesBecomeMergedCellsWithIndexesAfterCoveredPlaces) {
  Build({{u"a", db::ftInteger}, {u"b", db::ftInteger}}, {{rtl::Variant(1), rtl::Variant(2)}});
  // A place left out, covered from the left or from above, makes the next cell written, in
  // its row or a later one, name its column.
  EXPECT_EQ(TitleBand({u"X|Y|A", u"X|B"}), "X+1/1@Y|B*1/A");
  EXPECT_EQ(TitleBand({u"A", u"B|c"}), "A*1|B/2@c");
  // W covers the second column for two more rows. U directly follows W and needs no index, but the
  // place left out after U makes v name column 1.
  EXPECT_EQ(TitleBand({u"T|U|v", u"W"}), "T|W*2/U/1@v");
  EXPECT_EQ(TitleBand({u"P", u"Q"}), "P|Q");
}

TEST_F(DBGridXMLSpreadsheetExport, LooksFollowTheGridAndASheetWithoutColumnsHasNoTitleRow) {
  // The records give fewer values than there are fields, so the third column's data cells are
  // empty and still have to carry a fill.
  Build({{u"a", db::ftInteger}, {u"b", db::ftInteger}, {u"c", db::ftInteger}},
        {{rtl::Variant(1), rtl::Variant(2)}, {rtl::Variant(3)}});
  Column(1)->Title()->SetOrientation(tohVertical);
  Column(2)->Title()->SetColor(gfx::clYellow);
  Column(2)->SetColor(gfx::clRed);
  std::vector<TXmlRow> rows = Rows(Xml());
  ASSERT_EQ(rows.size(), 3u);
  // Equal looks share a style.
  EXPECT_EQ(Attr(rows[0][0].Attrs, "ss:StyleID"), Attr(rows[0][2].Attrs, "ss:StyleID"));
  EXPECT_EQ(Attr(rows[0][0].Style, "ss:Rotate"), "");
  EXPECT_EQ(Attr(rows[0][1].Style, "ss:Rotate"), "90") << rows[0][1].Style;
  EXPECT_EQ(Attr(rows[0][1].Style, "ss:Vertical"), "Center");
  // Fills are the grid's own colour unless the export takes the cells' colours.
  EXPECT_EQ(Between(rows[0][2].Style, "<Interior ss:Color=\"", "\""), "#FFFFFF");
  EXPECT_EQ(Between(rows[1][2].Style, "<Interior ss:Color=\"", "\""), "#FFFFFF");
  rows = Rows(Xml({xmlssColoredVd}));
  EXPECT_EQ(Between(rows[0][2].Style, "<Interior ss:Color=\"", "\""), "#FFFF00");
  EXPECT_EQ(Between(rows[1][2].Style, "<Interior ss:Color=\"", "\""), "#FF0000");

  for (int i = 0; i < 3; ++i) Column(i)->SetVisible(false);
  const std::string xml = Xml();
  // With no column visible the two records still count as rows, but no title row is added to them.
  EXPECT_NE(xml.find("ss:ExpandedColumnCount=\"0\" ss:ExpandedRowCount=\"2\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<Cell"), std::string::npos) << xml;
}

// Accepted is an optional minus, digits, an optional point with digits on both sides, and an
// optional exponent with digits. A plus is allowed in the exponent only, and spaces or grouping
// commas rule a text out.
TEST(DBGridXMLSpreadsheetFooterText, IsANumberOnlyWhenPlain) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"15", true},   {u"-1.25", true}, {u"1.5E+20", true}, {u"2e-3", true}, {u"0.5e7", true},
      {u"", false},    {u"-", false},    {u".5", false},     {u"5.", false},  {u"1,234.50", false},
      {u" 12", false}, {u"12 ", false},  {u"$12", false},    {u"1E", false},  {u"1.2.3", false},
      {u"+5", false},  {u"12,5", false}, {u"INF", false},    {u"NAN", false}, {u"1e+", false},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(IsPlainNumberTextVd(text), plain) << rtl::StringToUtf8(text);
}

TEST_F(DBGridXMLSpreadsheetExport, FooterCellsAreNumbersOnlyWhenTheirTextIsPlain) {
  Build({{u"n", db::ftInteger}, {u"x", db::ftFloat}, {u"s", db::ftString, 10}},
        {{rtl::Variant(5), rtl::Variant(1000.25), rtl::Variant(u"a")},
         {rtl::Variant(10), rtl::Variant(234.25), rtl::Variant(u"b")}});
  // The sums are 5 + 10 = 15 and 1000.25 + 234.25 = 1234.5. Grouped as 1,234.50 the second is a
  // String, while as 1234.500 it stays a Number. The static "12" is a String although it looks
  // plain.
  SetFooter(0, 0, fvtSum);
  SetFooter(0, 1, fvtSum, u"#,##0.00");
  SetFooter(0, 2, fvtStaticText);
  Column(2)->Footers()->GetFooter(0)->SetValue(u"12");
  SetFooter(1, 0, fvtCount);
  SetFooter(1, 1, fvtSum, u"0.000");
  SetFooter(1, 2, fvtNon);
  const std::vector<TXmlRow> rows = Rows(Xml());
  // One title row, two records and two footer rows, so footers start at row 3.
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected[] = {
      {{"Number", "15"}, {"String", "1,234.50"}, {"String", "12"}},
      {{"Number", "2"}, {"Number", "1234.500"}, {"String", ""}},
  };
  for (std::size_t r = 0; r < 2; ++r)
    for (std::size_t c = 0; c < 3; ++c) {
      SCOPED_TRACE(testing::Message() << "footer " << r << " column " << c);
      const TXmlCell& cell = rows[3 + r][c];
      EXPECT_EQ(cell.Type, expected[r][c].first);
      EXPECT_EQ(cell.Value, expected[r][c].second);
      // Footers are boxed whatever the grid's lines.
      for (const char* side : {"Left", "Top", "Right", "Bottom"})
        EXPECT_NE(cell.Style.find(std::string("ss:Position=\"") + side + "\""), std::string::npos) << cell.Style;
    }
}

TEST_F(DBGridXMLSpreadsheetExport, AFailureMidExportRestoresTheSeparatorAndWritesNothing) {
  rtl::FormatSettings().DecimalSeparator = u',';
  Build({{u"x", db::ftFloat}}, {{rtl::Variant(1.5)}, {rtl::Variant(2.5)}});
  int calls = 0;
  // The handler throws on its second call, when part of the grid has already been read.
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {
    // What the separator is while the export runs: the sheet's own ".".
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u'.');
    if (++calls == 2) throw std::runtime_error("the record is gone");
  });
  rtl::Owned<TDBGridVdExportAsXMLSpreadsheet> exporter{rtl::Create<TDBGridVdExportAsXMLSpreadsheet>()};
  exporter->SetDBGridVd(Grid);
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  EXPECT_THROW(exporter->ExportToStream(stream.get(), true), std::runtime_error);
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
  // An empty stream shows that no part of the document is written before the grid has been read
  // through.
  EXPECT_EQ(stream->Size(), 0);

  // The same exporter runs again from a clean start.
  Grid->SetOnGetCellParams(nullptr);
  exporter->ExportToStream(stream.get(), true);
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
  const std::vector<TXmlRow> rows = Rows(Bytes(stream.get()));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][0].Value, "2.5");
}

// A target that takes no byte, as a full disk.
class TRefusingStream : public rtl::TMemoryStream {
  RTL_CLASS(TRefusingStream, rtl::TMemoryStream)
 public:
  // It reports a short count instead of throwing, so the EWriteError expected below has to come
  // from the code that calls Write.
  rtl::Integer Write(const void*, rtl::Integer) override { return 0; }
};

TEST_F(DBGridXMLSpreadsheetExport, AStreamThatRefusesTheDocumentRestoresTheSeparator) {
  rtl::FormatSettings().DecimalSeparator = u',';
  Build({{u"x", db::ftFloat}}, {{rtl::Variant(1.5)}});
  rtl::Owned<TDBGridVdExportAsXMLSpreadsheet> exporter{rtl::Create<TDBGridVdExportAsXMLSpreadsheet>()};
  exporter->SetDBGridVd(Grid);
  rtl::Owned<TRefusingStream> stream{rtl::Create<TRefusingStream>()};
  EXPECT_THROW(exporter->ExportToStream(stream.get(), true), rtl::EWriteError);
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
}

}  // namespace
