#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/component.h"
#include "platform/rtl/streams.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/peers/shown_grid.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/net/peer_daemon.h"

namespace {

using namespace vd;

struct TRtfField {
  rtl::String Name;
  db::TFieldType Type;
  rtl::Integer Size = 0;
};

// A grid on a shown form over a memory table, one column per field, as the export tests
// build it. The documents are made while some test runs, perhaps one with its own window
// system: that one is used, and only without one does the maker start its own.
class TRtfDocumentGrid {
 public:
  TRtfDocumentGrid(const std::vector<TRtfField>& Fields, const std::vector<std::vector<rtl::Variant>>& Records) {
    for (const TRtfField& field : Fields) FDataSet->FieldDefs()->Add(field.Name, field.Type, field.Size);
    for (const std::vector<rtl::Variant>& record : Records) FDataSet->AddRecordData(record);
    Grid = FShown.Show(580, 280);
    for (const TRtfField& field : Fields) Grid->Columns()->Add()->SetFieldName(field.Name);
    Grid->SetDataSource(FShown.Source());
    Grid->HandleNeeded();
    FDataSet->First();
  }

  [[nodiscard]] TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  // Footer row 0 of the column shows Text.
  void SetFooterText(int Col, const rtl::String& Text) {
    Grid->SetFooterRowCount(1);
    TColumnFooterVd* footer = Column(Col)->Footers()->Add();
    footer->SetValueType(fvtStaticText);
    footer->SetValue(Text);
  }
  std::string Rtf() {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    ExportGridToStream(TDBGridVdExportAsRTF::StaticClass(), Grid, stream.get(), true);
    std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    return bytes;
  }

  TCustomDBGridVd* Grid = nullptr;

 private:
  vd_test::TShownDataGrid FShown;
  db::TMemoryDataSet* FDataSet = FShown.DataSet();
};

std::vector<peers::TPeerDocument> MakeRtfDocuments() {
  std::vector<peers::TPeerDocument> documents;
  {
    // Plain ASCII: a two-level title over two columns beside a single-level one, two
    // records and a footer row.
    TRtfDocumentGrid grid({{u"x", db::ftInteger}, {u"y", db::ftString, 10}, {u"b", db::ftString, 10}},
                          {{rtl::Variant(1), rtl::Variant(u"one"), rtl::Variant(u"red")},
                           {rtl::Variant(2), rtl::Variant(u"two"), rtl::Variant(u"blue")}});
    const rtl::String captions[] = {u"Group|Number", u"Group|Word", u"Colour"};
    for (int i = 0; i < 3; ++i) grid.Column(i)->Title()->SetCaption(captions[i]);
    grid.Grid->TitleParams()->SetMultiTitle(true);
    grid.Grid->LayoutChanged();
    grid.SetFooterText(1, u"total");
    documents.push_back({"rtf_ascii_table.rtf", grid.Rtf()});
  }
  {
    // Every text the format escapes: code units above 127, a pair of them for a character
    // outside the BMP, backslashes and braces, in the title, the data and the footer.
    TRtfDocumentGrid grid({{u"s", db::ftString, 30}},
                          {{rtl::Variant(u"caf\u00E9 \u9C40 \U0001F600")}, {rtl::Variant(u"a\\b {c} }{ \\{")}});
    grid.Column(0)->Title()->SetCaption(u"T\\i{t}le \u00E9");
    grid.SetFooterText(0, u"f\\oot} {\U0001F600");
    documents.push_back({"rtf_escapes.rtf", grid.Rtf()});
  }
  return documents;
}
const bool rtfDocumentsRegistered = peers::RegisterPeerDocuments(&MakeRtfDocuments);

// unrtf's HTML reduced to its rows, one line each, with the cell texts joined by "|".
std::string UnrtfTableRows(const std::string& Html) {
  std::string rows;
  std::string cell;
  bool inTag = false, inCell = false;
  std::string tag;
  for (const char c : Html) {
    if (c == '<') {
      inTag = true;
      tag.clear();
    } else if (c == '>') {
      inTag = false;
      if (tag == "td") {
        inCell = true;
        cell.clear();
      } else if (tag == "/td") {
        inCell = false;
        rows += cell + "|";
      } else if (tag == "/tr") {
        rows.back() = '\n';
      }
    } else if (inTag) {
      tag += c;
    } else if (inCell && c != '\n') {
      cell += c;
    }
  }
  return rows;
}

// unrtf reads one document per start, so it runs once for the document it shows: the
// table keeps its rows and cells, the merged upper title leaving an empty cell beside it
// and over the single-level one's place below.
TEST(RtfPeers, UnrtfShowsTheTableOfAnAsciiDocument) {
  const std::string unrtf = "/usr/bin/unrtf";
  ASSERT_EQ(peers::MissingBinary(unrtf, "unrtf"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  const peers::TPeerRun run = batch.Run({unrtf, "--html", batch.Path("rtf_ascii_table.rtf")});
  ASSERT_EQ(run.Code, 0) << run.Output;
  EXPECT_EQ(UnrtfTableRows(run.Output.substr(run.Output.find("<table"))),
            "Group||Colour\n"
            "Number|Word|\n"
            "1|one|red\n"
            "2|two|blue\n"
            "|total|\n")
      << run.Output;
}

// LibreOffice reads back every text exactly: escapes above 127, above 32767 and in pairs,
// and escaped backslashes and braces in the title, the data and the footer.
TEST(RtfPeers, LibreOfficeReadsEveryEscapedTextExactly) {
  ASSERT_EQ(TOfficeConverter::Missing(), "");
  std::string text = peers::TDocumentPeers::Get().Office("rtf_escapes.rtf", ".rtf", "txt:Text (encoded):UTF8");
  ASSERT_FALSE(text.empty()) << "LibreOffice did not convert the document";
  // The line ends of the paragraphs after the table are the office's, not the document's.
  text.erase(text.find_last_not_of('\n') + 1);
  EXPECT_EQ(text,
            "\xEF\xBB\xBF"
            "T\\i{t}le \u00E9\n"
            "caf\u00E9 \u9C40 \U0001F600\n"
            "a\\b {c} }{ \\{\n"
            "f\\oot} {\U0001F600");
}

}  // namespace
