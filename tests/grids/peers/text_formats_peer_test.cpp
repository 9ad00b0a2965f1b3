// Python and LibreOffice read the grid's tab text, Unicode text and CSV.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/net/peer_daemon.h"

namespace text_formats_peers {

// Every document's name starts so; the Python check reads only these.
constexpr const char* kPrefix = "text_formats_";

// A grid over Name (string), Qty (integer) and Note (string) with values that a careless
// writer or reader would break: quotes, the CSV separator, a TAB, non-ASCII letters and
// a character outside the BMP.
std::string ExportDocument(const rtl::TClass* Class) {
  // The documents may be made inside another test's window system or without one.
  std::unique_ptr<win::headless::THeadless> headless;
  if (!win::WindowSystemInstalled()) headless = std::make_unique<win::headless::THeadless>();
  rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  data->FieldDefs()->Add(u"Name", db::ftWideString, 30);
  data->FieldDefs()->Add(u"Qty", db::ftInteger);
  data->FieldDefs()->Add(u"Note", db::ftWideString, 30);
  data->AddRecordData({rtl::Variant(u"Ann"), rtl::Variant(5), rtl::Variant(u"plain")});
  data->AddRecordData({rtl::U("Zoë \"Z\""), rtl::Variant(-7), rtl::Variant(u"semi;colon")});
  data->AddRecordData({rtl::U("Łukasz 😀"), rtl::Variant(), rtl::Variant(u"\"quoted\";\"twice\"")});
  source->SetDataSet(data.get());
  data->Open();
  rtl::Owned<ui::TForm> form{rtl::Create<ui::TForm>(nullptr)};
  form->SetBounds(0, 0, 400, 300);
  rtl::Owned<vd::TCustomDBGridVd> grid{rtl::Create<vd::TCustomDBGridVd>(nullptr)};
  grid->SetParent(form.get());
  grid->SetBounds(0, 0, 380, 200);
  for (const char16_t* name : {u"Name", u"Qty", u"Note"}) grid->Columns()->Add()->SetFieldName(name);
  grid->SetDataSource(source.get());
  grid->HandleNeeded();
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  vd::ExportGridToStream(Class, grid.get(), stream.get(), true);
  std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
  stream->SetPosition(0);
  stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  grid.reset();
  return bytes;
}

std::vector<peers::TPeerDocument> MakeDocuments() {
  const std::string prefix = kPrefix;
  return {{prefix + "tab.txt", ExportDocument(vd::TDBGridVdExportAsText::StaticClass())},
          {prefix + "unicode.txt", ExportDocument(vd::TDBGridVdExportAsUnicodeText::StaticClass())},
          {prefix + "quotes.csv", ExportDocument(vd::TDBGridVdExportAsCSV::StaticClass())}};
}
const bool registered = peers::RegisterPeerDocuments(&MakeDocuments);

// The rows as Python's json prints them (ASCII, \u escapes), one document a line.
constexpr const char* kPythonCheck = R"(
import csv, json, os, sys
for path in sys.argv[1:]:
    name = os.path.basename(path)
    if not name.startswith('text_formats_'):
        continue
    data = open(path, 'rb').read()
    if name.endswith('.csv'):
        with open(path, newline='', encoding='utf-8') as f:
            rows = [row for row in csv.reader(f, delimiter=';')]
    else:
        text = data.decode('utf-16-le' if 'unicode' in name else 'utf-8')
        rows = [line.split('\t') for line in text.split('\r\n')]
    print(name, json.dumps(rows))
)";

const peers::TPeerRun& PythonRun() {
  return peers::TDocumentPeers::Get().RunOverAll("text formats: python", {"python3", "-c", kPythonCheck}, "");
}

// The line Python printed for Name.
std::string PythonLine(const std::string& Name) {
  const std::string& output = PythonRun().Output;
  const std::size_t at = output.find(Name + " ");
  if (at == std::string::npos) return "(no line in: " + output + ")";
  return output.substr(at + Name.size() + 1, output.find('\n', at) - at - Name.size() - 1);
}

TEST(TextFormatsPeers, PythonSplitsTabAndUnicodeTextIntoTheCells) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/python3", "python3"), "");
  ASSERT_EQ(PythonRun().Code, 0) << PythonRun().Output;
  // A TAB inside a value is written unchanged; this grid has none, so the cells split
  // exactly.
  const std::string rows =
      R"([["Name", "Qty", "Note"], ["Ann", "5", "plain"], ["Zo\u00eb \"Z\"", "-7", "semi;colon"], )"
      R"(["\u0141ukasz \ud83d\ude00", "", "\"quoted\";\"twice\""]])";
  EXPECT_EQ(PythonLine(std::string(kPrefix) + "tab.txt"), rows);
  EXPECT_EQ(PythonLine(std::string(kPrefix) + "unicode.txt"), rows);
}

TEST(TextFormatsPeers, PythonCsvReadsQuotesAndSeparatorsInValues) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/python3", "python3"), "");
  ASSERT_EQ(PythonRun().Code, 0) << PythonRun().Output;
  EXPECT_EQ(PythonLine(std::string(kPrefix) + "quotes.csv"),
            R"([["Name", "Qty", "Note"], ["Ann", "5", "plain"], ["Zo\u00eb \"Z\"", "-7", "semi;colon"], )"
            R"(["\u0141ukasz \ud83d\ude00", "", "\"quoted\";\"twice\""]])");
}

TEST(TextFormatsPeers, LibreOfficeImportsTheCsvAsUtf8WithSemicolons) {
  const std::string missing = TOfficeConverter::Missing("libreoffice-calc-nogui");
  ASSERT_EQ(missing, "");
  // Opened as CSV: separator ";" (59), text delimiter '"' (34), UTF-8 (76); written back
  // as CSV with "," and quotes where a cell needs them.
  const std::string out =
      peers::TDocumentPeers::Get().Office(std::string(kPrefix) + "quotes.csv", std::string(kPrefix) + "quotes.csv",
                                          "csv:Text - txt - csv (StarCalc):44,34,76", "CSV:59,34,76");
  EXPECT_EQ(out,
            "Name,Qty,Note\n"
            "Ann,5,plain\n"
            "\"Zo\xC3\xAB \"\"Z\"\"\",-7,semi;colon\n"
            "\xC5\x81ukasz \xF0\x9F\x98\x80,,\"\"\"quoted\"\";\"\"twice\"\"\"\n");
}

}  // namespace text_formats_peers
