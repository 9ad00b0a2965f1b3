#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_text_formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/dialogs.h"
#include "platform/win/dialogs.h"
#include "tests/grids/addons/export_fixture.h"

namespace text_formats_test {

using namespace vd;
using namespace std::string_literals;
using vd_test::TExportGridTest;

// UTF-16LE bytes of UTF-8 text.
std::string Utf16(const std::string& Utf8) {
  std::string bytes;
  for (const char16_t c : rtl::Utf8ToString(Utf8)) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

class DBGridTextFormats : public TExportGridTest {
 protected:
  // Runs one exporter object over the grid, every record.
  static std::string Run(TDBGridVdExport* Exporter) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    Exporter->ExportToStream(stream.get(), true);
    return Bytes(stream.get());
  }

  // Every record as "a|b|c" over all fields; a Null shows as "-", a NUL character as "\0".
  // An open record is posted first, so its values are read like the others.
  std::vector<std::string> Records() {
    if (DataSet->State() == db::dsEdit || DataSet->State() == db::dsInsert) DataSet->Post();
    std::vector<std::string> rows;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      std::string row;
      for (rtl::Integer i = 0; i < DataSet->Fields()->Count(); ++i) {
        db::TField* field = DataSet->Fields()->Fields(i);
        if (i > 0) row += "|";
        if (field->IsNull()) {
          row += "-";
          continue;
        }
        for (const char c : rtl::StringToUtf8(field->AsString()))
          row += c == '\0' ? std::string("\\0") : std::string(1, c);
      }
      rows.push_back(row);
    }
    return rows;
  }
};

// --- Export.

TEST_F(DBGridTextFormats, TwoColumnsAndTwoRecordsInEachFormatByteForByte) {
  Build({{u"Name", db::ftWideString, 20}, {u"Qty", db::ftInteger}},
        {{rtl::Variant(u"Ann"), rtl::Variant(5)}, {rtl::U("Zoë \"Z\";\tz"), rtl::Variant(-7)}});
  const std::string text = "Name\tQty\r\nAnn\t5\r\nZo\xC3\xAB \"Z\";\tz\t-7";
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass()), text);
  EXPECT_EQ(Export(TDBGridVdExportAsUnicodeText::StaticClass()), Utf16(text));
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass()),
            "\"Name\";\"Qty\"\r\n\"Ann\";\"5\"\r\n\"Zo\xC3\xAB \"\"Z\"\";\tz\";\"-7\"");

  // Without titles the first record opens the document; one object run twice writes the
  // same bytes, the CSV buffer holding one document only.
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
  rtl::Owned<TDBGridVdExportAsText> asText{rtl::Create<TDBGridVdExportAsText>()};
  rtl::Owned<TDBGridVdExportAsUnicodeText> asUnicode{rtl::Create<TDBGridVdExportAsUnicodeText>()};
  rtl::Owned<TDBGridVdExportAsCSV> asCsv{rtl::Create<TDBGridVdExportAsCSV>()};
  const std::string csv = "\"Ann\";\"5\"\r\n\"Zo\xC3\xAB \"\"Z\"\";\tz\";\"-7\"";
  for (TDBGridVdExport* exporter : std::vector<TDBGridVdExport*>{asText.get(), asUnicode.get(), asCsv.get()})
    exporter->SetDBGridVd(Grid);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Run(asText.get()), "Ann\t5\r\nZo\xC3\xAB \"Z\";\tz\t-7");
    EXPECT_EQ(Run(asUnicode.get()), Utf16("Ann\t5\r\nZo\xC3\xAB \"Z\";\tz\t-7"));
    EXPECT_EQ(Run(asCsv.get()), csv);
  }
}

TEST_F(DBGridTextFormats, FooterRowsFollowTheRecordsAndTheCurrentCellStandsAlone) {
  Build({{u"Name", db::ftString, 20}, {u"Qty", db::ftInteger}},
        {{rtl::Variant(u"a"), rtl::Variant(5)}, {rtl::Variant(u"b"), rtl::Variant(7)}});
  SetFooter(0, 1, fvtSum);
  SetFooter(1, 1, fvtCount);
  const std::string text = "Name\tQty\r\na\t5\r\nb\t7\r\n\t12\r\n\t2";
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass()), text);
  EXPECT_EQ(Export(TDBGridVdExportAsUnicodeText::StaticClass()), Utf16(text));
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass()),
            "\"Name\";\"Qty\"\r\n\"a\";\"5\"\r\n\"b\";\"7\"\r\n\"\";\"12\"\r\n\"\";\"2\"");

  // The current cell alone: no title, no footer, no line break.
  DataSet->Next();
  Grid->SelectionVd()->Clear();
  Grid->SetSelectedIndex(1);
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass(), false), "7");
  EXPECT_EQ(Export(TDBGridVdExportAsUnicodeText::StaticClass(), false), Utf16("7"));
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass(), false), "\"7\"");
}

TEST_F(DBGridTextFormats, CsvQuoteAndSeparatorChoicesIncludingNul) {
  Build({{u"A", db::ftString, 20}, {u"B", db::ftString, 20}}, {{rtl::Variant(u"x'y"), rtl::Variant(u"p;q")}});
  SetFooter(0, 0, fvtCount);
  struct Case {
    const char* Name;
    rtl::Char Quote;
    rtl::Char Separator;
    std::string Bytes;
  };
  const Case cases[] = {
      {"defaults", u'"', u';', "\"A\";\"B\"\r\n\"x'y\";\"p;q\"\r\n\"1\";\"\""},
      {"apostrophe and comma", u'\'', u',', "'A','B'\r\n'x''y','p;q'\r\n'1',''"},
      {"no quote character", 0, u';', "A;B\r\nx'y;p;q\r\n1;"},
      {"no separator", u'"', 0, "\"A\"\"B\"\r\n\"x'y\"\"p;q\"\r\n\"1\"\"\""},
      {"neither", 0, 0, "AB\r\nx'yp;q\r\n1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    rtl::Owned<TDBGridVdExportAsCSV> csv{rtl::Create<TDBGridVdExportAsCSV>()};
    EXPECT_EQ(csv->QuoteChar(), u'"');
    EXPECT_EQ(csv->Separator(), u';');
    csv->SetQuoteChar(c.Quote);
    csv->SetSeparator(c.Separator);
    csv->SetDBGridVd(Grid);
    EXPECT_EQ(Run(csv.get()), c.Bytes);
  }
}

// A text a spreadsheet would run as a formula goes out after an apostrophe in titles, data
// and footers of every format; numbers, dates, phone numbers and the other signs do not.
// Every value is enclosed whole: what would cut it (the separator, a line break) stays
// inside the quotes, a quote is doubled, blanks at either end are kept, and Null writes
// what the empty text writes.
TEST_F(DBGridTextFormats, CsvEnclosesEveryValueWholeWhateverItHolds) {
  struct Case {
    const char* Name;
    rtl::Variant Value;
    std::string Cell;
  };
  const Case cases[] = {
      {"separator", rtl::Variant(u"a;b"), "\"a;b\""},
      {"quotes", rtl::Variant(u"say \"hi\""), "\"say \"\"hi\"\"\""},
      {"a quote alone", rtl::Variant(u"\""), "\"\"\"\""},
      {"CR LF", rtl::Variant(u"line\r\nbreak"), "\"line\r\nbreak\""},
      {"CR alone", rtl::Variant(u"a\rb"), "\"a\rb\""},
      {"LF alone", rtl::Variant(u"a\nb"), "\"a\nb\""},
      {"blanks at the ends", rtl::Variant(u"  padded "), "\"  padded \""},
      {"empty", rtl::Variant(u""), "\"\""},
      {"Null", rtl::Variant::Null(), "\"\""},
      {"non-ASCII", rtl::Variant(u"\u0401\u0436 \U0001F600"), "\"\xD0\x81\xD0\xB6 \xF0\x9F\x98\x80\""},
  };
  std::vector<std::vector<rtl::Variant>> rows;
  std::string expected = "\"V\";\"N\"";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    rows.push_back({cases[i].Value, rtl::Variant(static_cast<int>(i))});
    expected += "\r\n" + cases[i].Cell + ";\"" + std::to_string(i) + "\"";
  }
  Build({{u"V", db::ftWideString, 40}, {u"N", db::ftInteger}}, rows);
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass()), expected);
}

// A CSV exporter of the program's own: the walk sets up every cell for it, as for any
// writer that may read more than the text.
class TOwnCsvWriter : public TDBGridVdExportAsCSV {
  RTL_CLASS(TOwnCsvWriter, TDBGridVdExportAsCSV)
};

// Where nothing but the CSV writer reads a cell, a plain field's cell is written from the
// field straight away; the bytes are those of the way every other writer takes.
TEST_F(DBGridTextFormats, CsvFieldCellsWrittenStraightAreTheBytesOfTheGeneralWay) {
  using V = rtl::Variant;
  Build({{u"S", db::ftWideString, 40},
         {u"A", db::ftString, 20},
         {u"M", db::ftMemo},
         {u"I", db::ftInteger},
         {u"L", db::ftLargeint},
         {u"F", db::ftFloat},
         {u"G", db::ftFloat},
         {u"C", db::ftCurrency},
         {u"D", db::ftDateTime},
         {u"DA", db::ftDate},
         {u"T", db::ftTime},
         {u"B", db::ftBoolean},
         {u"Y", db::ftBoolean},
         {u"K", db::ftInteger}},
        {
            {V(u"say \"hi\""), V(u"=1+1"), V(u"memo"), V(-2147483647 - 1), V(static_cast<long long>(INT64_MIN)),
             V(-1e308), V(1234.5), V(-0.01), V::FromDate(rtl::EncodeDate(1600, 1, 1)), V::FromDate(45000.75),
             V::FromDate(0.5), V(true), V(false), V(1)},
            {V(u"Привет κόσμε 日本 \U0001F600"), V(u"'=SUM(A:A)"), V(), V(0), V(0LL), V(4.9e-324), V(-0.0),
             V(-922337203685477.0), V::FromDate(rtl::EncodeDate(9999, 12, 31) + 0.999988), V(), V(), V(), V(), V()},
            {V(u""), V(u"  =x"), V(u"a\r\nb"), V(2147483647), V(static_cast<long long>(INT64_MAX)), V(1e-5),
             V(123456789012345678.0), V(1234.57), V::FromDate(-700000.25), V::FromDate(-1.0), V::FromDate(0.0),
             V(false), V(true), V(-5)},
            {V(), V(u"x;y\"z'"), V(u"'"), V(), V(), V(), V(), V(), V(), V(), V(), V(), V(), V()},
        });
  // The field's own formats, a handler of one field, the column's own format on another:
  // the last two go the general way whatever the writer.
  static_cast<db::TFloatField*>(Field(u"G"))->SetDisplayFormat(u"#,##0.00;(#,##0.00);\"zero\"");
  static_cast<db::TFloatField*>(Field(u"C"))->SetCurrency(true);
  static_cast<db::TBooleanField*>(Field(u"Y"))->SetDisplayValues(u"Ja;Nein");
  static_cast<db::TDateTimeField*>(Field(u"DA"))->SetDisplayFormat(u"dddd d mmmm yyyy");
  Field(u"K")->SetOnGetText([](db::TField* Sender, rtl::String& Text, bool) {
    Text = Sender->IsNull() ? u"none" : u"k" + Sender->AsString();
  });
  Column(3)->SetDisplayFormat(u"000000");

  const struct {
    rtl::Char Quote;
    rtl::Char Separator;
  } choices[] = {{u'"', u';'}, {u'\'', u','}, {u'1', u'\t'}, {0, u';'}, {u'\u00AB', 0}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(static_cast<int>(choice.Quote));
    rtl::Owned<TDBGridVdExportAsCSV> straight{rtl::Create<TDBGridVdExportAsCSV>()};
    rtl::Owned<TOwnCsvWriter> general{rtl::Create<TOwnCsvWriter>()};
    for (TDBGridVdExportAsCSV* csv : {static_cast<TDBGridVdExportAsCSV*>(straight.get()),
                                      static_cast<TDBGridVdExportAsCSV*>(general.get())}) {
      csv->SetDBGridVd(Grid);
      csv->SetQuoteChar(choice.Quote);
      csv->SetSeparator(choice.Separator);
    }
    const std::string bytes = Run(straight.get());
    EXPECT_EQ(bytes, Run(general.get()));
    EXPECT_EQ(Run(straight.get()), bytes) << "a second run of the same object";
  }
  EXPECT_NE(Export(TDBGridVdExportAsCSV::StaticClass()).find("\"k1\"\r\n"), std::string::npos);
  EXPECT_NE(Export(TDBGridVdExportAsCSV::StaticClass()).find("\"000000\""), std::string::npos);
}

// A memory stream takes a large document in pieces while it is built: a run that fails
// after pieces went out leaves the stream as it was, one that succeeds appends what an
// empty stream gets.
TEST_F(DBGridTextFormats, CsvIntoAMemoryStreamIsWholeOrNotAtAll) {
  std::vector<std::vector<rtl::Variant>> rows;
  for (int r = 0; r < 20000; ++r)
    rows.push_back({rtl::Variant(rtl::Utf8ToString("record " + std::to_string(r) + " \xF0\x9F\x98\x80 " +
                                                   std::string(40, 'x')))});
  Build({{u"S", db::ftWideString, 80}}, rows);
  const std::string whole = Export(TDBGridVdExportAsCSV::StaticClass());
  ASSERT_GT(whole.size(), std::size_t{1} << 20);

  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  stream->WriteBuffer("head", 4);
  bool armed = true;
  DataSet->SetAfterScroll([&](db::TDataSet*) {
    if (armed && DataSet->RecNo() == 19000) throw std::runtime_error("scroll failed");
  });
  EXPECT_THROW(ExportGridToStream(TDBGridVdExportAsCSV::StaticClass(), Grid, stream.get(), true), std::runtime_error);
  EXPECT_EQ(Bytes(stream.get()), "head");
  EXPECT_EQ(stream->Position(), 4);
  armed = false;
  ExportGridToStream(TDBGridVdExportAsCSV::StaticClass(), Grid, stream.get(), true);
  EXPECT_TRUE(Bytes(stream.get()) == "head" + whole);
}

TEST_F(DBGridTextFormats, TextsASpreadsheetWouldRunAreMarkedAndNothingElse) {
  const struct {
    const char16_t* Value;
    bool Marked;
  } cases[] = {
      {u"=1+1", true},
      {u"=HYPERLINK(\"http://x\";\"click\")", true},
      {u"=cmd|' /C calc'!A0", true},
      {u"  =1+1", true},
      {u"\u00A0=A1", true},
      {u"==1", true},
      {u"=", false},
      {u"+7 495 123-45-67", false},
      {u"-12.5", false},
      {u"+1+1", false},
      {u"@SUM(1,2)", false},
      {u"2024-03-01", false},
      {u"1+1=2", false},
      {u"'quoted", false},
      // A text that would read as marked is marked too, so that reading takes off only
      // what writing put on.
      {u"'=1+1", true},
      {u"''=1", true},
  };
  std::vector<std::vector<rtl::Variant>> records;
  std::string text, csv;
  for (const auto& c : cases) {
    EXPECT_EQ(NeedsSpreadsheetTextMark(c.Value), c.Marked) << rtl::StringToUtf8(c.Value);
    records.push_back({rtl::Variant(rtl::String(c.Value))});
    const std::string out = (c.Marked ? "'" : "") + rtl::StringToUtf8(c.Value);
    text += "\r\n" + out;
    csv += "\r\n\"";
    for (const char ch : out) csv += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    csv += "\"";
  }
  Build({{u"T", db::ftWideString, 40}}, records);
  Column(0)->Title()->SetCaption(u"=TITLE()");
  SetFooter(0, 0, fvtStaticText);
  Column(0)->Footers()->GetFooter(0)->SetValue(u"=SUM(A:A)");
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass()), "'=TITLE()" + text + "\r\n'=SUM(A:A)");
  EXPECT_EQ(Export(TDBGridVdExportAsUnicodeText::StaticClass()), Utf16("'=TITLE()" + text + "\r\n'=SUM(A:A)"));
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass()), "\"'=TITLE()\"" + csv + "\r\n\"'=SUM(A:A)\"");

  // Where tab text cuts a value into cells and lines, each piece is marked as a value is,
  // and reading takes off exactly those marks.
  const rtl::String pieces = u"x\t=1\r\n =2\n'=3\r'plain";
  EXPECT_EQ(MarkSpreadsheetPieces(pieces, u"\t\r\n"), u"x\t'=1\r\n' =2\n''=3\r'plain");
  EXPECT_EQ(UnmarkSpreadsheetPieces(u"'=1\r\n' =2\n''=3\r'plain"), u"=1\r\n =2\n'=3\r'plain");

  // With the apostrophe as the quote character the mark is doubled like any other.
  rtl::Owned<TDBGridVdExportAsCSV> apostrophes{rtl::Create<TDBGridVdExportAsCSV>()};
  apostrophes->SetQuoteChar(u'\'');
  apostrophes->SetDBGridVd(Grid);
  Grid->SetSelectedIndex(0);
  DataSet->First();
  EXPECT_EQ(Run(apostrophes.get()).substr(0, 14), "'''=TITLE()'\r\n");
}

// The document is encoded in slices: a character made of two code units that straddles a
// slice's end still comes out as one.
TEST_F(DBGridTextFormats, CsvKeepsASurrogatePairWholeAcrossItsEncodingSlices) {
  // After the opening quote, the pair's first unit is the 65,536th of the document.
  const std::string padding(65534, 'x');
  Build({{u"A", db::ftString, 20}}, {});
  Grid->Columns()->Columns(0)->Title()->SetCaption(rtl::Utf8ToString(padding + "\U0001F600y"));
  const std::string bytes = Export(TDBGridVdExportAsCSV::StaticClass());
  ASSERT_EQ(bytes.size(), padding.size() + 7);
  EXPECT_TRUE(bytes.compare(0, padding.size() + 1, "\"" + padding) == 0);
  EXPECT_EQ(bytes.substr(padding.size() + 1), "\xF0\x9F\x98\x80y\"");
}

TEST_F(DBGridTextFormats, NumericCellsExportTheirEditTextWhenTheCentrePrefersIt) {
  Build({{u"Price", db::ftFloat}, {u"Note", db::ftString, 10}}, {{rtl::Variant(1234.5), rtl::Variant(u"n")}});
  static_cast<db::TFloatField*>(Field(u"Price"))->SetDisplayFormat(u"#,##0.00 kg");
  static_cast<db::TFloatField*>(Field(u"Price"))->SetEditFormat(u"0.0");
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass()), "1,234.50 kg\tn");

  TDBGridVdCenter* centre = Grid->CenterOrDefault();
  const bool was = centre->PreferEditFormatForNumberFields();
  rtl::ScopeExit restore([&] { centre->SetPreferEditFormatForNumberFields(was); });
  centre->SetPreferEditFormatForNumberFields(true);
  EXPECT_EQ(Export(TDBGridVdExportAsText::StaticClass()), "1234.5\tn");
  EXPECT_EQ(Export(TDBGridVdExportAsUnicodeText::StaticClass()), Utf16("1234.5\tn"));
  // CSV keeps what the grid shows.
  EXPECT_EQ(Export(TDBGridVdExportAsCSV::StaticClass()), "\"1,234.50 kg\";\"n\"");
}

// --- Import.

class DBGridTextImport : public DBGridTextFormats {
 protected:
  void SetUp() override {
    Build({{u"S", db::ftWideString, 20}, {u"N", db::ftInteger}, {u"T", db::ftWideString, 20}},
          {{rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")}});
  }
};

TEST_F(DBGridTextImport, TableOfInputsIntoStringAndNumericColumns) {
  struct Case {
    const char* Name;
    std::string Input;  // UTF-8; the UTF-16 importer reads it re-encoded
    std::vector<std::string> Records;
    std::string Utf16Tail = {};  // raw bytes after the UTF-16 text
  };
  const Case cases[] = {
      {"two full lines", "a\t1\tx\r\nb\t2\ty", {"a|1|x", "b|2|y"}},
      {"a value, two TABs, a value", "v\t\tv", {"v|-|v"}},
      {"empty cells into string and numeric columns", "\t\t", {"|-|"}},
      {"a leading TAB", "\t5\tz", {"|5|z"}},
      {"an empty line is one empty cell", "\r\nb\t2", {"|9|keep", "b|2|-"}},
      {"more cells than columns", "a\t1\tx\textra\tmore\r\nb", {"a|1|x", "b|-|-"}},
      {"fewer cells than columns", "a", {"a|9|keep"}},
      {"data after NUL is ignored", "a\t1\tx\0b\t2\ty"s, {"a|1|x"}},
      {"letters are dropped from a number", "q\tx4y2", {"q|42|keep"}},
      {"non-ASCII text", "\xC3\xA9t\xC3\xA9\t1\t\xF0\x9F\x98\x80", {"\xC3\xA9t\xC3\xA9|1|\xF0\x9F\x98\x80"}},
      {"an odd trailing byte", "a\t7", {"a|7|keep"}, "\x41"},
      {"empty input", "", {"old|9|keep"}},
  };
  for (const bool unicode : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(unicode ? "UTF-16: " : "UTF-8: ") + c.Name);
      if (!unicode && !c.Utf16Tail.empty()) continue;
      DataSet->EmptyTable();
      DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
      if (unicode)
        Import(TDBGridVdImportAsUnicodeText::StaticClass(), Utf16(c.Input) + c.Utf16Tail, true);
      else
        Import(TDBGridVdImportAsText::StaticClass(), c.Input, true);
      EXPECT_EQ(Records(), c.Records);
    }
  }
}

// Linux programs end lines with LF alone; a value may hold a lone CR, or LF in a file
// whose lines end with CR LF. Each is read as it was meant, never as a broken format.
TEST_F(DBGridTextImport, LineEndsAreWhatTheFileUsesAndOtherBreaksAreText) {
  const struct {
    const char* Name;
    std::string Input;
    std::vector<std::string> Records;
  } cases[] = {
      {"LF line ends", "a\t1\tx\nb\t2\ty\n", {"a|1|x", "b|2|y"}},
      {"LF in a CR LF file is text", "a\nb\t3\r\nc", {"a\nb|3|keep", "c|-|-"}},
      {"a lone CR in a CR LF file is text", "a\rb\t1\r\nc\r", {"a\rb|1|keep", "c\r|-|-"}},
      {"a lone CR in an LF file is text", "a\rb\nc", {"a\rb|9|keep", "c|-|-"}},
      {"a CR at the very end", "a\t1\r", {"a|1|keep"}},
      {"an empty LF line is one empty cell", "\nb\t2", {"|9|keep", "b|2|-"}},
  };
  for (const bool unicode : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(unicode ? "UTF-16: " : "UTF-8: ") + c.Name);
      DataSet->EmptyTable();
      DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
      if (unicode)
        Import(TDBGridVdImportAsUnicodeText::StaticClass(), Utf16(c.Input), true);
      else
        Import(TDBGridVdImportAsText::StaticClass(), c.Input, true);
      EXPECT_EQ(Records(), c.Records);
      EXPECT_FALSE(DataSet->ControlsDisabled());
    }
  }
}

// What the grid writes as tab text it reads back, cell for cell, in every kind of field:
// texts a spreadsheet would run (and ones that only look marked), a lone CR and an LF
// inside a value, a long memo, extreme numbers and dates, negative amounts, Booleans and
// Nulls. A TAB or CR LF inside a value, and digits the display leaves out, are what the
// format cannot carry.
TEST_F(DBGridTextFormats, EveryFieldKindComesBackThroughBothTextFormats) {
  rtl::String memo;
  while (memo.size() < 40000) memo += rtl::Utf8ToString("Долгая запись κείμενο 長い 😀 \"q\"; =2+2\nnext\r");
  using V = rtl::Variant;
  const std::vector<vd_test::TExportField> fields = {
      {u"S", db::ftWideString, 60}, {u"M", db::ftWideMemo},  {u"I", db::ftInteger}, {u"F", db::ftFloat},
      {u"C", db::ftCurrency},       {u"D", db::ftDateTime}, {u"B", db::ftBoolean}};
  const std::vector<std::vector<V>> records = {
      {V(u"=1+1"), V(memo), V(-7), V(4.9e-324), V(-1234.57), V::FromDate(rtl::EncodeDate(1600, 1, 1)), V(true)},
      {V(u"'=HYPERLINK(\"x\")"), V(u"a\r=b"), V(0), V(1e308), V(0.05), V::FromDate(rtl::EncodeDate(9999, 12, 31)),
       V(false)},
      {V(u"'plain"), V(u"lf\n=1\nend"), V(2147483647), V(-1e308), V(-0.01), V::FromDate(45000.5), V()},
      {V(u"Привет κόσμε 日本 😀"), V(), V(), V(), V(), V(), V()},
      {V(u"+7 495 123-45-67"), V(u"  =SUM(1;2)"), V(-2147483647), V(-12.5), V(1234.57), V::FromDate(1.25), V(true)},
  };
  Build(fields, records);
  // A memo travels as text where the grid shows its text.
  Grid->SetDrawMemoText(true);
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
  static_cast<db::TFloatField*>(Field(u"C"))->SetCurrency(true);
  const std::vector<std::string> before = Records();
  const struct {
    const rtl::TClass* Export;
    const rtl::TClass* Import;
  } formats[] = {{TDBGridVdExportAsText::StaticClass(), TDBGridVdImportAsText::StaticClass()},
                 {TDBGridVdExportAsUnicodeText::StaticClass(), TDBGridVdImportAsUnicodeText::StaticClass()}};
  for (const auto& format : formats) {
    SCOPED_TRACE(rtl::StringToUtf8(format.Export->ClassName()));
    DataSet->First();
    const std::string bytes = Export(format.Export);
    BuildTarget(fields, {});
    Target->SetDrawMemoText(true);
    static_cast<db::TFloatField*>(TargetData->FieldByName(u"C"))->SetCurrency(true);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    stream->WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    stream->SetPosition(0);
    ImportGridFromStream(format.Import, Target, stream.get(), true);
    if (TargetData->State() != db::dsBrowse) TargetData->Post();
    std::vector<std::string> after;
    for (TargetData->First(); !TargetData->Eof(); TargetData->Next()) {
      std::string row;
      for (rtl::Integer i = 0; i < TargetData->Fields()->Count(); ++i) {
        db::TField* field = TargetData->Fields()->Fields(i);
        row += (i > 0 ? "|" : "") + (field->IsNull() ? std::string("-") : rtl::StringToUtf8(field->AsString()));
      }
      after.push_back(row);
    }
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 0; r < before.size(); ++r)
      EXPECT_TRUE(after[r] == before[r]) << "record " << r << ":\n" << after[r].substr(0, 300) << "\ninstead of\n"
                                         << before[r].substr(0, 300);
    rtl::Free(Target);
    Target = nullptr;
    TargetData->Close();
    TargetData->FieldDefs()->Clear();
  }
}

// Every way the settings write a negative amount comes back negative, parentheses and a
// trailing sign included, through both text formats.
TEST_F(DBGridTextFormats, ANegativeAmountComesBackNegativeInEveryCurrencyFormat) {
  Build({{u"C", db::ftCurrency}}, {{rtl::Variant(-1234.57)}, {rtl::Variant(1234.57)}, {rtl::Variant(-0.01)}});
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
  rtl::TFormatSettingsSaver saver;
  rtl::FormatSettings().CurrencyString = u"$";
  const struct {
    const rtl::TClass* Export;
    const rtl::TClass* Import;
  } formats[] = {{TDBGridVdExportAsText::StaticClass(), TDBGridVdImportAsText::StaticClass()},
                 {TDBGridVdExportAsUnicodeText::StaticClass(), TDBGridVdImportAsUnicodeText::StaticClass()}};
  for (const auto& format : formats) {
    for (rtl::Byte f = 0; f < 16; ++f) {
      rtl::FormatSettings().NegCurrFormat = f;
      const std::string bytes = Export(format.Export);
      SCOPED_TRACE(bytes);
      if (f == 0 && format.Export == formats[0].Export) {
        EXPECT_EQ(bytes, "($1,234.57)\r\n$1,234.57\r\n($0.01)");
      }
      DataSet->First();
      for (int i = 0; i < 3; ++i) {
        DataSet->Edit();
        Field(u"C")->Clear();
        DataSet->Post();
        DataSet->Next();
      }
      Import(format.Import, bytes, true);
      EXPECT_EQ(Records(), (std::vector<std::string>{"-1234.57", "1234.57", "-0.01"}));
    }
  }
}

class DBGridTextImportQuestions : public DBGridTextImport {
 protected:
  void SetUp() override {
    DBGridTextImport::SetUp();
    // A text beginning with "!" is refused, naming itself.
    for (const char16_t* name : {u"S", u"T"})
      Field(name)->SetOnSetText([](db::TField* Sender, const rtl::String& Text) {
        if (!Text.empty() && Text[0] == u'!') throw rtl::EConvertError(u"refused " + Text);
        Sender->SetAsString(Text);
      });
  }
  static constexpr const char* kInput = "a\t1\t!one\r\nb\t2\tt\r\n!c\t3\t!two\r\nd\t4\tu";
  static rtl::String Question(const char* Refused) {
    return u"Error during insert value:\nrefused " + rtl::Utf8ToString(Refused) + u"\n\nIgnore error?";
  }
  // Answers the next question with Result, checking its text.
  void Answer(int Result, const char* Refused) {
    H.AnswerNext(win::TDialogAnswer{Result, {}, 0, false}, Question(Refused));
  }
};

TEST_F(DBGridTextImportQuestions, YesGoesOnNoAbortsSilentlyAllSilencesTheRest) {
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "UTF-16" : "UTF-8");
    const rtl::TClass* cls =
        unicode ? TDBGridVdImportAsUnicodeText::StaticClass() : TDBGridVdImportAsText::StaticClass();
    const std::string input = unicode ? Utf16(kInput) : std::string(kInput);

    // Yes to each: the refused cells stay as they were, the rest goes in.
    DataSet->EmptyTable();
    DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
    std::size_t asked = H.Dialogs().size();
    Answer(ui::mrYes, "!one");
    Answer(ui::mrYes, "!c");
    Answer(ui::mrYes, "!two");
    Import(cls, input, true);
    EXPECT_EQ(H.AnswersLeft(), 0u);
    ASSERT_EQ(H.Dialogs().size(), asked + 3);
    EXPECT_EQ(H.Dialogs()[asked].Kind, u"MessageDlg");
    EXPECT_EQ(H.Dialogs()[asked].Text, Question("!one"));
    // An error icon, and the buttons Yes, No and All.
    EXPECT_EQ(H.Dialogs()[asked].Flags & 0xFFu, win::MB_ICONERROR);
    EXPECT_EQ(H.Dialogs()[asked].Flags >> 16, (1u << ui::mbYes) | (1u << ui::mbNo) | (1u << ui::mbAll));
    EXPECT_EQ(Records(), (std::vector<std::string>{"a|1|keep", "b|2|t", "-|3|-", "d|4|u"}));

    // All to the first: no more questions, and the next run asks again.
    DataSet->EmptyTable();
    DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
    asked = H.Dialogs().size();
    Answer(ui::mrAll, "!one");
    Import(cls, input, true);
    EXPECT_EQ(H.Dialogs().size(), asked + 1);
    EXPECT_EQ(Records(), (std::vector<std::string>{"a|1|keep", "b|2|t", "-|3|-", "d|4|u"}));
    asked = H.Dialogs().size();
    Answer(ui::mrAll, "!one");
    Import(cls, input, true);
    EXPECT_EQ(H.Dialogs().size(), asked + 1);

    // No: the silent abort; the records before stay as imported.
    DataSet->EmptyTable();
    DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
    asked = H.Dialogs().size();
    Answer(ui::mrYes, "!one");
    Answer(ui::mrNo, "!c");
    EXPECT_THROW(Import(cls, input, true), rtl::EAbort);
    EXPECT_EQ(H.Dialogs().size(), asked + 2);
    EXPECT_FALSE(DataSet->ControlsDisabled());
    DataSet->Cancel();
    EXPECT_EQ(Records(), (std::vector<std::string>{"a|1|keep", "b|2|t"}));
  }
}

TEST_F(DBGridTextImportQuestions, TheSharedQuestionAnswersAtOnceWhileIgnoring) {
  bool ignoreAll = true;
  const std::size_t asked = H.Dialogs().size();
  AskIgnoreImportError(rtl::Exception(u"x"), ignoreAll);
  EXPECT_EQ(H.Dialogs().size(), asked);
  ignoreAll = false;
  H.AnswerNext(win::TDialogAnswer{ui::mrAll, {}, 0, false}, u"Error during insert value:\nx\n\nIgnore error?");
  AskIgnoreImportError(rtl::Exception(u"x"), ignoreAll);
  EXPECT_TRUE(ignoreAll);
}

TEST_F(DBGridTextImport, InsertStateLeavesOneRecordOpenAndPostsTwo) {
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two records" : "one record");
    DataSet->EmptyTable();
    DataSet->AppendRecord({rtl::Variant(u"old"), rtl::Variant(9), rtl::Variant(u"keep")});
    DataSet->First();
    DataSet->Insert();
    Import(TDBGridVdImportAsText::StaticClass(), two ? "a\t1\r\nb\t2" : "a\t1");
    if (!two) {
      EXPECT_EQ(DataSet->State(), db::dsInsert);
      EXPECT_EQ(Field(u"S")->AsString(), u"a");
      EXPECT_EQ(DataSet->RecordCount(), 1);
    } else {
      EXPECT_EQ(DataSet->State(), db::dsBrowse);
    }
    const std::vector<std::string> expected = two ? std::vector<std::string>{"a|1|-", "b|2|-", "old|9|keep"}
                                                  : std::vector<std::string>{"a|1|-", "old|9|keep"};
    EXPECT_EQ(Records(), expected);
  }
}

TEST_F(DBGridTextImport, CurrentCellOverwritesToTheLastRecordThenAppends) {
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append allowed" : "append not allowed");
    DataSet->EmptyTable();
    for (const char16_t* s : {u"r1", u"r2", u"r3"})
      DataSet->AppendRecord({rtl::Variant(s), rtl::Variant(0), rtl::Variant(u"t")});
    TDBGridVdAllowedOperations ops = Grid->AllowedOperations();
    if (append)
      ops.Include(alopAppendVd);
    else
      ops.Exclude(alopAppendVd);
    Grid->SetAllowedOperations(ops);
    DataSet->First();
    DataSet->Next();
    Grid->SelectionVd()->Clear();
    Grid->SetSelectedIndex(1);  // from column N on
    Import(TDBGridVdImportAsText::StaticClass(), "1\ta\r\n2\tb\r\n3\tc\r\n4\td");
    const std::vector<std::string> expected =
        append ? std::vector<std::string>{"r1|0|t", "r2|1|a", "r3|2|b", "-|3|c", "-|4|d"}
               : std::vector<std::string>{"r1|0|t", "r2|1|a", "r3|2|b"};
    EXPECT_EQ(Records(), expected);
  }
}

// A grid over appointments whose doctor column is a lookup into a table of doctors, and a
// room column whose pick list shows names for numeric keys.
class DBGridTextImportLookup : public DBGridTextFormats {
 protected:
  void SetUp() override {
    Doctors->FieldDefs()->Add(u"Id", db::ftInteger);
    Doctors->FieldDefs()->Add(u"Name", db::ftWideString, 20);
    Doctors->AddRecordData({rtl::Variant(1), rtl::Variant(u"Anna")});
    Doctors->AddRecordData({rtl::Variant(2), rtl::Variant(u"ANN")});
    Doctors->AddRecordData({rtl::Variant(3), rtl::Variant(u"Bob")});
    Doctors->Open();

    DataSet->FieldDefs()->Add(u"DoctorId", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Room", db::ftInteger);
    for (rtl::Integer i = 0; i < DataSet->FieldDefs()->Count(); ++i)
      DataSet->FieldDefs()->Items(i)->CreateField(DataSet.get());
    db::TField* doctor = rtl::Create<db::TWideStringField>(DataSet.get());
    doctor->SetFieldName(u"Doctor");
    doctor->SetFieldKind(db::fkLookup);
    doctor->SetKeyFields(u"DoctorId");
    doctor->SetLookupDataSet(Doctors.get());
    doctor->SetLookupKeyFields(u"Id");
    doctor->SetLookupResultField(u"Name");
    doctor->SetDataSet(DataSet.get());
    DataSet->AddRecordData({rtl::Variant(3), rtl::Variant(10)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 380, 200);
    Grid->Columns()->Add()->SetFieldName(u"Doctor");
    TColumnVd* room = Grid->Columns()->Add();
    room->SetFieldName(u"Room");
    room->PickList()->Add(u"Hall");
    room->PickList()->Add(u"Lab");
    room->KeyList()->Add(u"10");
    room->KeyList()->Add(u"20");
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    DataSet->First();
  }
  void TearDown() override {
    rtl::Free(Grid);
    Grid = nullptr;
    DataSet->Close();
    Field(u"Doctor")->SetLookupDataSet(nullptr);
  }
  rtl::Owned<db::TMemoryDataSet> Doctors{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

TEST_F(DBGridTextImportLookup, ExactMatchBeforePartialAndPickListKeys) {
  struct Case {
    const char* Input;
    std::string Record;  // DoctorId|Room|Doctor
  };
  const Case cases[] = {
      {"ann\tLab", "2|20|ANN"},     // exact, case aside, although "Anna" comes first
      {"an\thall", "1|10|Anna"},    // no exact match: the first that begins so
      {"bob\tnowhere", "3|-|Bob"},  // a text not in the pick list clears the value
      {"\tLab", "3|20|Bob"},        // an empty text is not looked up
      {"Zed\tHall", "3|10|Bob"},    // no such doctor: nothing changes
  };
  ASSERT_EQ(Column(1)->GetBarType(), ctKeyPickList);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    DataSet->First();
    DataSet->Edit();
    Field(u"DoctorId")->SetAsInteger(3);
    Field(u"Room")->SetAsInteger(10);
    DataSet->Post();
    Import(TDBGridVdImportAsText::StaticClass(), c.Input, true);
    EXPECT_EQ(Records(), (std::vector<std::string>{c.Record}));
  }
}

}  // namespace text_formats_test
