// LibreOffice and gnumeric open what the grid exports from a table of hard data: scripts
// (Cyrillic, Greek, CJK, emoji), quotes, separators, TAB and line breaks inside values,
// texts a spreadsheet would run, a 40,000-character memo, extreme floats and dates,
// negative and tiny amounts, Booleans, Nulls, a two-level title and footers with sums; and
// the CSV once more at 70,000 rows. No text value becomes a formula cell in any format, the
// CSV read as text and the XML Spreadsheet give back every cell, and RTF keeps the line
// breaks inside values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/component.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/docs/spreadsheet_reading.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/grids/peers/hard_data.h"
#include "tests/grids/peers/shown_grid.h"

namespace hard_data_peers {

using rtl::String;
using rtl::Variant;

constexpr int kManyRows = 70000;
using hard_data::kColumns;

// Every cell's text as the exporters are handed it: the title row, the records, the footer
// row.
class TCellTexts : public vd::TDBGridVdExport {
  RTL_CLASS(TCellTexts, vd::TDBGridVdExport)
 public:
  std::vector<std::vector<String>> Rows;

 protected:
  void WriteTitleRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    for (rtl::Integer i = 0; i < Columns->Count(); ++i) Rows.back().push_back(Columns->Column(i)->Title()->Caption());
  }
  void WriteDataRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    TDBGridVdExport::WriteDataRow(Columns);
  }
  void WriteDataCell(vd::TColumnVd*, vd::TColCellParamsVd* Params) override { Rows.back().push_back(Params->Text()); }
  void WriteFooterRow(vd::TColumnsVdList* Columns, rtl::Integer FooterNo) override {
    Rows.emplace_back();
    TDBGridVdExport::WriteFooterRow(Columns, FooterNo);
  }
  void WriteFooterCell(rtl::Integer, rtl::Integer, vd::TColumnVd*, gfx::TFont*, gfx::TColor, rtl::TAlignment,
                       const String& Text) override {
    Rows.back().push_back(Text);
  }
};

// The CSV exporter, keeping the cell texts it is handed as TCellTexts does: the 70,000 rows
// are walked once for the document and its expected cells, not twice.
class TRecordedCsv : public vd::TDBGridVdExportAsCSV {
  RTL_CLASS(TRecordedCsv, vd::TDBGridVdExportAsCSV)
 public:
  std::vector<std::vector<String>> Rows;

 protected:
  void WriteTitleRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    for (rtl::Integer i = 0; i < Columns->Count(); ++i) Rows.back().push_back(Columns->Column(i)->Title()->Caption());
    TDBGridVdExportAsCSV::WriteTitleRow(Columns);
  }
  void WriteDataRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    TDBGridVdExportAsCSV::WriteDataRow(Columns);
  }
  void WriteDataCell(vd::TColumnVd* Column, vd::TColCellParamsVd* Params) override {
    Rows.back().push_back(Params->Text());
    TDBGridVdExportAsCSV::WriteDataCell(Column, Params);
  }
  void WriteFooterRow(vd::TColumnsVdList* Columns, rtl::Integer FooterNo) override {
    Rows.emplace_back();
    TDBGridVdExportAsCSV::WriteFooterRow(Columns, FooterNo);
  }
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer Row, vd::TColumnVd* Column, gfx::TFont* Font,
                       gfx::TColor Background, rtl::TAlignment Alignment, const String& Text) override {
    Rows.back().push_back(Text);
    TDBGridVdExportAsCSV::WriteFooterCell(DataCol, Row, Column, Font, Background, Alignment, Text);
  }
};

// What a spreadsheet should hold in each cell of the XML Spreadsheet, from the table itself:
// the title's two rows as the merges leave them, then each record's values and the footer
// row. A number or a date is kept as a number (a date as its day count); a text as it is.
struct TSheetCell {
  char Kind = 0;  // 0 empty, 'S' a text, 'N' a number, 'D' a date
  String Text;
  double Number = 0;
};
using TSheetRow = std::vector<TSheetCell>;

class TSheetValues : public vd::TDBGridVdExport {
  RTL_CLASS(TSheetValues, vd::TDBGridVdExport)
 public:
  std::vector<TSheetRow> Rows;

 protected:
  // "Patient" spans the first two columns' upper row; every other caption spans both rows.
  void WriteTitleRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    Rows.emplace_back();
    for (rtl::Integer i = 0; i < Columns->Count(); ++i) {
      const String caption = Columns->Column(i)->Title()->Caption();
      const std::size_t bar = caption.find(u'|');
      if (bar == String::npos) {
        Rows[0].push_back({'S', caption});
        Rows[1].push_back({});
      } else {
        Rows[0].push_back(i == 0 ? TSheetCell{'S', caption.substr(0, bar)} : TSheetCell{});
        Rows[1].push_back({'S', caption.substr(bar + 1)});
      }
    }
  }
  void WriteDataRow(vd::TColumnsVdList* Columns) override {
    Rows.emplace_back();
    TDBGridVdExport::WriteDataRow(Columns);
  }
  void WriteDataCell(vd::TColumnVd* Column, vd::TColCellParamsVd* Params) override {
    db::TField* field = Column->Field();
    TSheetCell cell;
    if (field->IsNull()) {
    } else if (field->DataType() == db::ftInteger || field->DataType() == db::ftFloat ||
               field->DataType() == db::ftCurrency) {
      cell = {'N', {}, field->AsFloat()};
    } else if (field->DataType() == db::ftDateTime) {
      // Spreadsheets count days from 1900: an earlier date is its text.
      cell = field->AsDateTime() < rtl::EncodeDate(1900, 1, 1) ? TSheetCell{'S', Params->Text()}
                                                               : TSheetCell{'D', {}, field->AsDateTime()};
    } else if (field->DataType() == db::ftBoolean) {
      cell = {'S', Params->Text()};
    } else {
      cell = {'S', field->AsString()};
    }
    // An empty text is an empty cell to a spreadsheet.
    if (cell.Kind == 'S' && cell.Text.empty()) cell = {};
    Rows.back().push_back(cell);
  }
  void WriteFooterRow(vd::TColumnsVdList* Columns, rtl::Integer FooterNo) override {
    Rows.emplace_back();
    TDBGridVdExport::WriteFooterRow(Columns, FooterNo);
  }
  void WriteFooterCell(rtl::Integer, rtl::Integer, vd::TColumnVd*, gfx::TFont*, gfx::TColor, rtl::TAlignment,
                       const String& Text) override {
    if (Text.empty())
      Rows.back().push_back({});
    else if (vd::IsPlainNumberTextVd(Text))
      Rows.back().push_back({'N', {}, static_cast<double>(rtl::StrToFloat(Text))});
    else
      Rows.back().push_back({'S', Text});
  }
};

// A grid on a shown form over the hard data, as the export tests build it; the documents
// are made inside whatever window system a test runs, or a headless one of their own.
class THardGrid {
 public:
  // Without Breaks no text holds a TAB or a line break.
  explicit THardGrid(int Rows, bool Breaks = true) {
    hard_data::Fill(FDataSet, Rows, Breaks);
    Grid = FShown.Show(880, 280);
    static_cast<db::TFloatField*>(FDataSet->FieldByName(u"Money"))->SetCurrency(true);
    for (const auto& field : hard_data::kFields) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(field.Name);
      column->Title()->SetCaption(field.Caption);
    }
    Grid->TitleParams()->SetMultiTitle(true);
    Grid->SetDataSource(FShown.Source());
    // Sums under the numbers, the float's running past what an amount holds.
    Grid->SetFooterRowCount(1);
    for (const int col : {2, 3, 4}) Grid->Columns()->Columns(col)->Footers()->Add()->SetValueType(vd::fvtSum);
    Grid->HandleNeeded();
    Grid->LayoutChanged();
    FDataSet->First();
  }

  // The bytes an exporter of Class writes, made ready by Prepare.
  template <typename T>
  std::string Export(void (*Prepare)(T*) = nullptr) {
    rtl::Owned<T> exporter{rtl::Create<T>()};
    if (Prepare != nullptr) Prepare(exporter.get());
    return Export(exporter.get());
  }
  std::string Export(vd::TDBGridVdExport* Exporter) {
    Exporter->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    Exporter->ExportToStream(stream.get(), true);
    std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    return bytes;
  }
  std::vector<TSheetRow> SheetValues() {
    rtl::Owned<TSheetValues> values{rtl::Create<TSheetValues>()};
    values->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    values->ExportToStream(stream.get(), true);
    return values->Rows;
  }
  std::vector<std::vector<String>> Texts() {
    rtl::Owned<TCellTexts> texts{rtl::Create<TCellTexts>()};
    texts->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    texts->ExportToStream(stream.get(), true);
    return texts->Rows;
  }

  vd::TCustomDBGridVd* Grid = nullptr;

 private:
  vd_test::TShownDataGrid FShown;
  db::TMemoryDataSet* FDataSet = FShown.DataSet();
};

constexpr char kSemicolon[] = "hard_table_semicolon.csv";
constexpr char kManySemicolon[] = "hard_70000_semicolon.csv";
constexpr char kComma[] = "hard_table_comma.csv";
constexpr char kTab[] = "hard_table_tab.txt";
constexpr char kUnicode[] = "hard_table_unicode.txt";
constexpr char kRtf[] = "hard_table.rtf";
// LibreOffice reads it through the XML Spreadsheet import it opens such a file with: the
// older one drops the time of day from a cell under "Short Date" (spreadsheet_reading.h).
constexpr char kXml[] = "hard_table.xml";
// Read by LibreOffice and written again as its tab text, which the grid imports.
constexpr char kPlain[] = "hard_plain.csv";

// The cell texts of each document's table, kept when the documents are made.
std::map<std::string, std::vector<std::vector<String>>>& Expected() {
  static std::map<std::string, std::vector<std::vector<String>>> expected;
  return expected;
}
std::vector<TSheetRow>& ExpectedSheet() {
  static std::vector<TSheetRow> expected;
  return expected;
}

void CommaSeparated(vd::TDBGridVdExportAsCSV* Csv) { Csv->SetSeparator(u','); }

std::vector<peers::TPeerDocument> MakeDocuments() {
  std::vector<peers::TPeerDocument> documents;
  {
    THardGrid grid(40);
    const std::vector<std::vector<String>> texts = grid.Texts();
    for (const char* name : {kSemicolon, kComma, kTab, kUnicode, kRtf}) Expected()[name] = texts;
    documents.push_back({kSemicolon, grid.Export<vd::TDBGridVdExportAsCSV>()});
    documents.push_back({kComma, grid.Export<vd::TDBGridVdExportAsCSV>(&CommaSeparated)});
    documents.push_back({kTab, grid.Export<vd::TDBGridVdExportAsText>()});
    documents.push_back({kUnicode, grid.Export<vd::TDBGridVdExportAsUnicodeText>()});
    documents.push_back({kRtf, grid.Export<vd::TDBGridVdExportAsRTF>()});
    ExpectedSheet() = grid.SheetValues();
    documents.push_back({kXml, grid.Export<vd::TDBGridVdExportAsXMLSpreadsheet>()});
  }
  {
    THardGrid grid(40, false);
    Expected()[kPlain] = grid.Texts();
    documents.push_back({kPlain, grid.Export<vd::TDBGridVdExportAsCSV>()});
  }
  {
    THardGrid grid(kManyRows);
    rtl::Owned<TRecordedCsv> csv{rtl::Create<TRecordedCsv>()};
    documents.push_back({kManySemicolon, grid.Export(csv.get())});
    Expected()[kManySemicolon] = std::move(csv->Rows);
  }
  return documents;
}
const bool registered = peers::RegisterPeerDocuments(&MakeDocuments);

// Each cell of a flat OpenDocument or gnumeric XML file as a line "row col kind hex": kind F
// for a formula, S for a string, N for anything else; hex the UTF-8 of the text it shows,
// line breaks inside a cell as LF.
constexpr const char* kCellLister = R"(
import sys, xml.etree.ElementTree as ET
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
X = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
O = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'
G = '{http://www.gnumeric.org/v10.dtd}'
out = sys.stdout
def para(e):
    s = e.text or ''
    for c in e:
        if c.tag == X + 's': s += ' ' * int(c.get(X + 'c', '1'))
        elif c.tag == X + 'tab': s += '\t'
        elif c.tag == X + 'line-break': s += '\n'
        else: s += para(c)
        s += c.tail or ''
    return s
def emit(r, c, kind, text):
    out.write('%d %d %s %s\n' % (r, c, kind, text.encode('utf-8').hex()))
path = sys.argv[1]
if path.endswith('.fods'):
    r = 0
    for ev, row in ET.iterparse(path):
        if row.tag != T + 'table-row': continue
        c = 0
        for cell in row:
            if cell.tag not in (T + 'table-cell', T + 'covered-table-cell'): continue
            n = int(cell.get(T + 'number-columns-repeated', '1'))
            if n < 100:
                kind = 'F' if cell.get(T + 'formula') else 'S' if cell.get(O + 'value-type') == 'string' else 'N'
                text = '\n'.join(para(p) for p in cell.findall(X + 'p'))
                if kind == 'N':
                    text = cell.get(O + 'value') or cell.get(O + 'date-value') or text
                for i in range(n):
                    if text or kind == 'F': emit(r, c + i, kind, text)
            c += n
        r += int(row.get(T + 'number-rows-repeated', '1'))
        row.clear()
else:
    for ev, cell in ET.iterparse(path):
        if cell.tag != G + 'Cell': continue
        vt = cell.get('ValueType')
        kind = 'F' if vt is None else 'S' if vt == '60' else 'N'
        emit(int(cell.get('Row')), int(cell.get('Col')), kind, cell.text or '')
)";

struct TPeerCell {
  char Kind = 0;
  String Text;
};
// Hashed by place: a read of 70,000 rows holds over half a million cells, which an ordered
// map took seconds to fill and look up in the sanitizer build.
struct TPlaceHash {
  std::size_t operator()(const std::pair<int, int>& Place) const noexcept {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Place.first)) << 32 |
                                      static_cast<std::uint32_t>(Place.second));
  }
};
using TPeerTable = std::unordered_map<std::pair<int, int>, TPeerCell, TPlaceHash>;

std::string FromHex(std::string_view Hex) {
  const auto nibble = [](char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; };
  std::string bytes;
  bytes.reserve(Hex.size() / 2);
  for (std::size_t i = 0; i + 1 < Hex.size(); i += 2)
    bytes.push_back(static_cast<char>(nibble(Hex[i]) << 4 | nibble(Hex[i + 1])));
  return bytes;
}

// The cells the lister reads from a peer's file in the run's folder.
TPeerTable ReadCells(const std::string& File) {
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const peers::TPeerRun run = batch.Run({"python3", "-c", kCellLister, batch.Path(File)});
  TPeerTable cells;
  if (run.Code != 0) {
    ADD_FAILURE() << run.Output;
    return cells;
  }
  const std::vector<std::string> lines = peers::Lines(run.Output);
  cells.reserve(lines.size());
  for (const std::string& line : lines) {
    int row = 0, col = 0;
    char kind = 0;
    char hex[8] = {};
    if (std::sscanf(line.c_str(), "%d %d %c%1s", &row, &col, &kind, hex) < 3) continue;
    const std::size_t space = line.rfind(' ');
    cells[{row, col}] = {kind, rtl::Utf8ToString(FromHex(std::string_view(line).substr(space + 1)))};
  }
  return cells;
}

// LibreOffice's reading of Name as a flat OpenDocument, kept in the folder for the lister;
// every document ending in Suffix is converted in the same start.
TPeerTable Office(const std::string& Name, const std::string& Suffix, const std::string& InFilter) {
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const std::string fods = batch.Office(Name, Suffix, "fods", InFilter);
  if (fods.empty()) {
    ADD_FAILURE() << "LibreOffice did not convert " << Name;
    return {};
  }
  const std::string file = Name + "." + std::to_string(std::hash<std::string>()(InFilter)) + ".fods";
  batch.Folder().Write(file, fods);
  return ReadCells(file);
}

// gnumeric's reading of Name as separated text, in gnumeric's own XML.
TPeerTable Gnumeric(const std::string& Name) {
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const std::string file = Name + ".gnumeric.xml";
  const peers::TPeerRun run = batch.Run({peers::kSsconvert, "--import-type=Gnumeric_stf:stf_csvtab",
                                         "--export-type=Gnumeric_XmlIO:sax:0", batch.Path(Name), batch.Path(file)});
  if (run.Code != 0) {
    ADD_FAILURE() << run.Output;
    return {};
  }
  return ReadCells(file);
}

// gnumeric's reading of Name as an XML Spreadsheet 2003 document, in gnumeric's own XML.
TPeerTable GnumericSpreadsheetMl(const std::string& Name) {
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const std::string file = Name + ".gnumeric.xml";
  const peers::TPeerRun run = batch.Run({peers::kSsconvert, "--import-type=Gnumeric_Excel:excel_xml",
                                         "--export-type=Gnumeric_XmlIO:sax:0", batch.Path(Name), batch.Path(file)});
  if (run.Code != 0) {
    ADD_FAILURE() << run.Output;
    return {};
  }
  return ReadCells(file);
}

// The places of formula cells, the first in reading order, for a message.
std::string Formulas(const TPeerTable& Cells) {
  std::vector<std::pair<int, int>> places;
  for (const auto& [place, cell] : Cells)
    if (cell.Kind == 'F') places.push_back(place);
  std::sort(places.begin(), places.end());
  std::string found;
  for (std::size_t i = 0; i < places.size() && i < 10; ++i)
    found += " (" + std::to_string(places[i].first) + "," + std::to_string(places[i].second) + ") " +
             rtl::StringToUtf8(Cells.at(places[i]).Text);
  return std::to_string(places.size()) + found;
}

// A line break inside a cell, CR LF, CR or LF, as the peers keep it: LF.
String Lf(String Text) {
  String result;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\r') {
      if (i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      result += u'\n';
    } else {
      result += Text[i];
    }
  }
  return result;
}

// What a peer shows of Text as the exporters write it: LibreOffice shows the apostrophe
// before a text that would run; gnumeric takes a leading apostrophe, the mark or the
// text's own, as the mark "text follows" and drops it.
String Shown(const String& Text, bool MarkShown) {
  const String written = vd::NeedsSpreadsheetTextMark(Text) ? u"'" + Text : Text;
  return Lf(MarkShown || written.empty() || written[0] != u'\'' ? written : written.substr(1));
}

// The cells of Expected that Cells shows otherwise, counted, the first few described.
std::string Differences(const std::vector<std::vector<String>>& Expected, const TPeerTable& Cells, bool MarkShown,
                        bool StringsOnly = false) {
  int count = 0;
  std::string found;
  for (std::size_t r = 0; r < Expected.size(); ++r)
    for (std::size_t c = 0; c < Expected[r].size(); ++c) {
      const auto cell = Cells.find({static_cast<int>(r), static_cast<int>(c)});
      const String shown = cell != Cells.end() ? cell->second.Text : String();
      if (StringsOnly && cell != Cells.end() && cell->second.Kind != 'S') continue;
      if (shown == Shown(Expected[r][c], MarkShown)) continue;
      if (++count <= 5)
        found += "\n (" + std::to_string(r) + "," + std::to_string(c) + ") " + rtl::StringToUtf8(shown) +
                 " instead of " + rtl::StringToUtf8(Shown(Expected[r][c], MarkShown));
    }
  return std::to_string(count) + found;
}

// A number as a spreadsheet keeps it, to the 15 digits LibreOffice writes.
bool SameNumber(double A, double B) {
  if (A == B) return true;
  return std::fabs(A - B) <= 5e-15 * std::max(std::fabs(A), std::fabs(B));
}

// A cell's value as the peer gives it: a number, a day count, or an ISO date and time
// (LibreOffice's date cells), as a day count.
double PeerNumber(const String& Text) {
  const std::string text = rtl::StringToUtf8(Text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const int read = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  if (read >= 3 && text.find('-', 1) != std::string::npos)
    return rtl::EncodeDateTime(static_cast<rtl::Word>(year), static_cast<rtl::Word>(month),
                               static_cast<rtl::Word>(day), static_cast<rtl::Word>(hour),
                               static_cast<rtl::Word>(minute), static_cast<rtl::Word>(second), 0);
  return std::strtod(text.c_str(), nullptr);
}

// The cells of the sheet that a peer reads otherwise than the table holds them: a text
// with its line breaks as LF (LibreOffice keeps a CR LF as it is), a number to its 15
// digits, a date to its second. LibreOffice reads a number too small for a normal double
// (4.9e-324) as 0: with SubnormalAsZero that is its reading, not a difference.
std::string SheetDifferences(const std::vector<TSheetRow>& Expected, const TPeerTable& Cells, bool SubnormalAsZero) {
  int count = 0;
  std::string found;
  for (std::size_t r = 0; r < Expected.size(); ++r)
    for (std::size_t c = 0; c < Expected[r].size(); ++c) {
      const TSheetCell& want = Expected[r][c];
      const auto cell = Cells.find({static_cast<int>(r), static_cast<int>(c)});
      bool same = false;
      if (want.Kind == 0)
        same = cell == Cells.end() || (cell->second.Kind == 'S' && cell->second.Text.empty());
      else if (cell == Cells.end())
        same = false;
      else if (want.Kind == 'S')
        same = cell->second.Kind == 'S' && Lf(cell->second.Text) == Lf(want.Text);
      else if (want.Kind == 'N')
        same = cell->second.Kind == 'N' &&
               (SameNumber(PeerNumber(cell->second.Text), want.Number) ||
                (SubnormalAsZero && std::fpclassify(want.Number) == FP_SUBNORMAL && PeerNumber(cell->second.Text) == 0));
      else
        same = cell->second.Kind == 'N' &&
               std::llround(PeerNumber(cell->second.Text) * 86400) == std::llround(want.Number * 86400);
      if (same) continue;
      if (++count <= 5)
        found += "\n (" + std::to_string(r) + "," + std::to_string(c) + ") " +
                 (cell == Cells.end() ? std::string("none")
                                      : std::string(1, cell->second.Kind) + " " +
                                            rtl::StringToUtf8(cell->second.Text.substr(0, 60))) +
                 " instead of " + std::string(1, want.Kind ? want.Kind : '0') + " " +
                 (want.Kind == 'S' ? rtl::StringToUtf8(want.Text.substr(0, 60)) : std::to_string(want.Number));
    }
  return std::to_string(count) + found;
}

// Every column as Text: LibreOffice keeps each cell as the file spells it.
std::string AllColumnsAsText(const char* Separator) {
  std::string columns;
  for (int c = 1; c <= kColumns; ++c) columns += (c > 1 ? "/" : "") + std::to_string(c) + "/2";
  return std::string("CSV:") + Separator + ",34,76,1," + columns;
}

class HardDataPeers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TOfficeConverter::Missing("libreoffice-calc-nogui"), ""); }
};

TEST_F(HardDataPeers, LibreOfficeMakesNoFormulaOfAnyTextInAnyFormat) {
  const struct {
    const char* Name;
    const char* Suffix;
    std::string InFilter;
  } reads[] = {
      {kSemicolon, kSemicolon, "CSV:59,34,76"},
      {kComma, kComma, "CSV:44,34,76"},
      {kTab, kTab, "Text - txt - csv (StarCalc):9,34,76"},
      {kUnicode, kUnicode, "Text - txt - csv (StarCalc):9,34,65535"},
      {kRtf, kRtf, "Rich Text Format (StarCalc)"},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.Name);
    const TPeerTable cells = Office(read.Name, read.Suffix, read.InFilter);
    EXPECT_GT(cells.size(), Expected()[read.Name].size());
    EXPECT_EQ(Formulas(cells), "0");
  }
}

TEST_F(HardDataPeers, LibreOfficeReadsEveryCsvCellAsWrittenAt70000Rows) {
  for (const char* name : {kSemicolon, kManySemicolon}) {
    SCOPED_TRACE(name);
    const TPeerTable cells = Office(name, "_semicolon.csv", AllColumnsAsText("59"));
    EXPECT_EQ(Differences(Expected()[name], cells, true), "0");
    EXPECT_EQ(cells.size(), [&] {
      std::size_t filled = 0;
      for (const auto& row : Expected()[name])
        for (const String& text : row) filled += text.empty() ? 0 : 1;
      return filled;
    }());
  }
}

// Line breaks inside a value come back as breaks inside its cell (a TAB the spreadsheet
// turns into a blank).
TEST_F(HardDataPeers, LibreOfficeKeepsTheLineBreaksOfRtfCells) {
  const TPeerTable cells = Office(kRtf, kRtf, "Rich Text Format (StarCalc)");
  const std::vector<std::vector<String>>& expected = Expected()[kRtf];
  int checked = 0;
  // The two-level title takes two rows in RTF and one in the list of texts.
  for (std::size_t r = 1; r < expected.size(); ++r)
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      const String& text = expected[r][c];
      if (text.find_first_of(u"\r\n") == String::npos || text.find(u'\t') != String::npos || text.size() > 100)
        continue;
      ++checked;
      const auto cell = cells.find({static_cast<int>(r) + 1, static_cast<int>(c)});
      ASSERT_NE(cell, cells.end()) << r << "," << c;
      EXPECT_EQ(rtl::StringToUtf8(cell->second.Text), rtl::StringToUtf8(Shown(text, true))) << r << "," << c;
    }
  EXPECT_GT(checked, 5);
  // The size the document needs for its cells, told for the record.
  const std::size_t bytes = peers::TDocumentPeers::Get().Folder().Read(kRtf).size();
  const std::size_t cellCount = (expected.size() + 1) * kColumns;
  RecordProperty("RtfBytesPerCell", std::to_string(bytes / cellCount));
  std::printf("RTF: %zu bytes for %zu cells, %zu per cell\n", bytes, cellCount, bytes / cellCount);
}

// Texts, numbers, dates, the merged title and the footers come back cell for cell; a text
// that would run elsewhere is a text cell, so it needs no mark.
TEST_F(HardDataPeers, BothPeersReadEveryXmlSpreadsheetCellAsTheTableHoldsIt) {
  ASSERT_EQ(peers::MissingBinary(peers::kSsconvert, "gnumeric"), "");
  // The documents, and with them the expected sheet, are made at the first peer's start.
  const TPeerTable office = Office(kXml, ".xml", peers::kOfficeXmlSpreadsheetBulkImport);
  ASSERT_GT(ExpectedSheet().size(), 40u);
  EXPECT_EQ(Formulas(office), "0");
  EXPECT_EQ(SheetDifferences(ExpectedSheet(), office, true), "0");
  const TPeerTable gnumeric = GnumericSpreadsheetMl(kXml);
  EXPECT_EQ(Formulas(gnumeric), "0");
  EXPECT_EQ(SheetDifferences(ExpectedSheet(), gnumeric, false), "0");
}

TEST_F(HardDataPeers, GnumericMakesNoFormulaAndShowsEveryTextCellAsWritten) {
  ASSERT_EQ(peers::MissingBinary(peers::kSsconvert, "gnumeric"), "");
  const TPeerTable cells = Gnumeric(kComma);
  EXPECT_EQ(Formulas(cells), "0");
  // The cells gnumeric reads as numbers or dates it shows in its own way.
  EXPECT_EQ(Differences(Expected()[kComma], cells, false, true), "0");
  for (const char* name : {kTab, kUnicode}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Formulas(Gnumeric(name)), "0");
  }
}

// A grid of text columns over an empty table, on a shown form: where LibreOffice's tab
// text is imported.
class TTextGrid {
 public:
  TTextGrid() {
    for (int c = 0; c < kColumns; ++c) FDataSet->FieldDefs()->Add(u"C" + rtl::IntToStr(c), db::ftWideString, 200);
    Grid = FShown.Show(880, 280);
    for (int c = 0; c < kColumns; ++c) Grid->Columns()->Add()->SetFieldName(u"C" + rtl::IntToStr(c));
    Grid->SetDataSource(FShown.Source());
    Grid->HandleNeeded();
  }

  void Import(const std::string& Bytes) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    stream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    stream->SetPosition(0);
    vd::ImportGridFromStream(vd::TDBGridVdImportAsText::StaticClass(), Grid, stream.get(), true);
    if (FDataSet->State() != db::dsBrowse) FDataSet->Post();
  }
  // Every record's values, a Null as the empty text.
  std::vector<std::vector<String>> Rows() {
    std::vector<std::vector<String>> rows;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
      rows.emplace_back();
      for (int c = 0; c < kColumns; ++c) rows.back().push_back(FDataSet->Fields()->Fields(c)->AsString());
    }
    return rows;
  }

  vd::TCustomDBGridVd* Grid = nullptr;

 private:
  vd_test::TShownDataGrid FShown;
  db::TMemoryDataSet* FDataSet = FShown.DataSet();
};

// LibreOffice on Linux writes tab text with LF line ends and no quotes: the grid imports
// every row and value of it, the spreadsheet mark it keeps taken off again.
TEST_F(HardDataPeers, TabTextLibreOfficeWritesImportsWithEveryRowAndValue) {
  const std::string tab =
      peers::TDocumentPeers::Get().Office(kPlain, kPlain, "txt:Text - txt - csv (StarCalc):9,0,76", AllColumnsAsText("59"));
  ASSERT_FALSE(tab.empty()) << "LibreOffice did not convert " << kPlain;
  EXPECT_EQ(tab.find("\r\n"), std::string::npos);
  TTextGrid grid;
  grid.Import(tab);
  const std::vector<std::vector<String>>& expected = Expected()[kPlain];
  const std::vector<std::vector<String>> rows = grid.Rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < expected[r].size(); ++c)
      EXPECT_EQ(rtl::StringToUtf8(rows[r][c]), rtl::StringToUtf8(expected[r][c])) << r << "," << c;
}

}  // namespace hard_data_peers
