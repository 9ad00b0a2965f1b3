#include "grids/addons/dbgrid_imp_exp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "tests/grids/addons/export_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vd;
using vd_test::TExportGridTest;

// Writes what the walk hands it as lines: "T a|b", "D x|y", "F0 s|c", "P" and "E".
class TRecordingExport : public TDBGridVdExport {
  RTL_CLASS(TRecordingExport, TDBGridVdExport)
 public:
  std::string Lines;

 protected:
  void WritePrologue() override { Lines += "P\n"; }
  void WriteEpilogue() override { Lines += "E\n"; }
  void WriteTitleRow(TColumnsVdList* Columns) override {
    Lines += "T";
    for (rtl::Integer i = 0; i < Columns->Count(); ++i)
      Lines += (i == 0 ? " " : "|") + rtl::StringToUtf8(Columns->Column(i)->Title()->Caption());
    Lines += "\n";
  }
  void WriteDataRow(TColumnsVdList* Columns) override {
    Lines += "D";
    FFirst = true;
    TDBGridVdExport::WriteDataRow(Columns);
    Lines += "\n";
  }
  void WriteDataCell(TColumnVd*, TColCellParamsVd* Params) override { Cell(Params->Text()); }
  void WriteFooterRow(TColumnsVdList* Columns, rtl::Integer FooterNo) override {
    Lines += "F" + std::to_string(FooterNo);
    FFirst = true;
    TDBGridVdExport::WriteFooterRow(Columns, FooterNo);
    Lines += "\n";
  }
  void WriteFooterCell(rtl::Integer, rtl::Integer, TColumnVd*, gfx::TFont*, gfx::TColor, rtl::TAlignment,
                       const rtl::String& Text) override {
    Cell(Text);
  }

 private:
  void Cell(const rtl::String& Text) {
    Lines += (FFirst ? " " : "|") + rtl::StringToUtf8(Text);
    FFirst = false;
  }
  bool FFirst = true;
};

// Takes its input as records of texts, written through each target column as a user's
// typing would be. Lines note "P", "E" and "I col@recno" per cell; ThrowAt makes the cell
// of that running number (from 0) fail.
class TRecordingImport : public TDBGridVdImport {
  RTL_CLASS(TRecordingImport, TDBGridVdImport)
 public:
  std::vector<std::vector<rtl::String>> Input;
  std::string Lines;
  int ThrowAt = -1;

 protected:
  void ReadPrologue() override {
    Lines += "P\n";
    Eos = Input.empty();
  }
  void ReadEpilogue() override { Lines += "E\n"; }
  void ImportRecord(TColumnsVdList* Columns) override {
    FCell = 0;
    TDBGridVdImport::ImportRecord(Columns);
    ++FRecord;
    Eos = FRecord >= Input.size();
  }
  void ImportCell(TColumnVd* Column) override {
    db::TDataSet* data = Column->Field()->DataSet();
    Lines += "I " + rtl::StringToUtf8(Column->FieldName()) + "@" + std::to_string(data->RecNo()) + "\n";
    if (FCells++ == ThrowAt) throw std::runtime_error("cell failed");
    // Past the end of its data a format reads nothing.
    if (FRecord >= Input.size()) return;
    const std::vector<rtl::String>& record = Input[FRecord];
    if (FCell < record.size()) {
      if (data->State() == db::dsBrowse) data->Edit();
      Column->SetValueAsText(record[FCell]);
    }
    ++FCell;
  }

 private:
  std::size_t FRecord = 0;
  std::size_t FCell = 0;
  int FCells = 0;
};

// Six columns n l f g c s (integer, large integer, float, float shown as "0.000", BCD as
// money, string) over four records with Nulls, two footer rows: Sum under the numbers and
// Count under n and, as "0.0", under f. Comma decimals and a trailing currency sign.
// Writes each data cell's image index and check box state: "D 1/- 0/x" (x checked, -
// unchecked, ? grayed).
class TImageAndBoxExport : public TDBGridVdExport {
  RTL_CLASS(TImageAndBoxExport, TDBGridVdExport)
 public:
  std::string Lines;
  bool Reads = true;

 protected:
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return Reads; }
  void WriteDataRow(TColumnsVdList* Columns) override {
    Lines += "D";
    TDBGridVdExport::WriteDataRow(Columns);
    Lines += "\n";
  }
  void WriteDataCell(TColumnVd*, TColCellParamsVd* Params) override {
    const char* const states = "-x?";
    Lines += " " + std::to_string(Params->ImageIndex()) + "/" + states[Params->CheckboxState()];
  }
};

class TOwnCsv : public TDBGridVdExportAsCSV {
 public:
  [[nodiscard]] bool Reads() const { return CellImagesAndBoxesRead(); }
};

// A CSV exporter of the program's own that notes each data cell's look as it writes it.
class TLookNotingCsv : public TDBGridVdExportAsCSV {
  RTL_CLASS(TLookNotingCsv, TDBGridVdExportAsCSV)
 public:
  std::string Looks;

 protected:
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* Params) override {
    Looks += std::to_string(Params->Background()) + "/" + std::to_string(Params->Alignment()) + "/" +
             std::to_string(Params->Font()->Color()) + " ";
    TDBGridVdExportAsCSV::WriteDataCell(Column, Params);
  }
};

class DBGridExportWalk : public TExportGridTest {
 protected:
  void BuildSix(bool WithRecords = true) {
    auto& fs = rtl::FormatSettings();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.CurrencyString = u"EUR";
    fs.CurrencyFormat = 3;
    fs.CurrencyDecimals = 2;
    using V = rtl::Variant;
    std::vector<std::vector<V>> records;
    if (WithRecords)
      records = {{V(5), V(1), V(1.5), V(0.25), V(1.25), V(u"a")},
                 {V(), V(2), V(2.25), V(), V(2.5), V(u"b")},
                 {V(10), V(3), V(), V(1.0), V(), V(u"c")},
                 {V(7), V(4), V(3.0), V(0.5), V(0.75), V(u"d")}};
    Build({{u"n", db::ftInteger},
           {u"l", db::ftLargeint},
           {u"f", db::ftFloat},
           {u"g", db::ftFloat},
           {u"c", db::ftBCD},
           {u"s", db::ftString, 10}},
          records);
    static_cast<db::TFloatField*>(Field(u"g"))->SetDisplayFormat(u"0.000");
    static_cast<db::TBCDField*>(Field(u"c"))->SetCurrency(true);
    for (int col : {0, 1, 2, 3, 4}) SetFooter(0, col, fvtSum);
    SetFooter(1, 0, fvtCount);
    SetFooter(1, 2, fvtCount, u"0.0");
  }

  std::string Walk(bool All = true) { return Walk(Exporter, All); }
  std::string Walk(rtl::Owned<TRecordingExport>& E, bool All = true) {
    E->Lines.clear();
    E->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    E->ExportToStream(stream.get(), All);
    return E->Lines;
  }
  void SetTitles(bool On) {
    TDBGridOptions options = Grid->Options();
    if (On)
      options.Include(dgTitles);
    else
      options.Exclude(dgTitles);
    Grid->SetOptions(options);
  }
  // The bookmark of record Index (from 0); the position stays.
  db::TBookmark Bm(int Index) {
    const db::TBookmark here = DataSet->GetBookmark();
    DataSet->First();
    DataSet->MoveBy(Index);
    db::TBookmark bookmark = DataSet->GetBookmark();
    DataSet->GotoBookmark(here);
    return bookmark;
  }
  void GoTo(int Index) {
    DataSet->First();
    DataSet->MoveBy(Index);
  }
  TDBGridVdSelection* Selection() const { return Grid->SelectionVd(); }
  // Each kind of selection over the records 0, 2 and 3 of a grid left unselected: those rows,
  // a rectangle from column First to Last over records 0 to 3, the column One, and all.
  using TSelectionKinds = std::vector<std::pair<const char*, std::function<void()>>>;
  TSelectionKinds SelectionKinds(int First, int Last, int One) {
    return {
        {"rows",
         [this] {
           for (int r : {0, 2, 3}) {
             GoTo(r);
             Grid->SelectedRows()->SetCurrentRowSelected(true);
           }
         }},
        {"rectangle",
         [this, First, Last] {
           Selection()->Rect()->Select(First, Bm(0), false);
           Selection()->Rect()->Select(Last, Bm(3), true);
         }},
        {"columns", [this, One] { Selection()->Columns()->Select(Column(One), false); }},
        {"all", [this] { Selection()->SelectAll(); }},
    };
  }
  std::string RunImport(rtl::Owned<TRecordingImport>& I, bool All = false) {
    I->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    I->ImportFromStream(stream.get(), All);
    return I->Lines;
  }

  rtl::TFormatSettingsSaver Settings;
  rtl::Owned<TRecordingExport> Exporter{rtl::Create<TRecordingExport>()};
};

// --- The walk over every selection kind -------------------------------------------------

TEST_F(DBGridExportWalk, EverySelectionKindWithTitlesOnAndOffAndTwoFooterRows) {
  BuildSix();
  struct Case {
    const char* Name;
    std::function<void()> Select;
    bool All;
    std::string Title;
    std::string Body;  // the data and footer lines
  };
  const std::string allTitle = "T n|l|f|g|c|s\n";
  const std::string allBody =
      "D 5|1|1,5|0,250|1,25 EUR|a\n"
      "D |2|2,25||2,50 EUR|b\n"
      "D 10|3||1,000||c\n"
      "D 7|4|3|0,500|0,75 EUR|d\n"
      // Sum skips Null, a large integer sum is empty, the float shows in general form and
      // in its field's format, the BCD field as money.
      "F0 22||6,75|1,750|4,50 EUR|\n"
      // Count counts the Null of n; f's count has its own format; the others have no
      // second footer.
      "F1 4||4,0|||\n";
  const Case cases[] = {
      {"record bookmarks, given out of order",
       [&] {
         GoTo(3);
         Grid->SelectedRows()->SetCurrentRowSelected(true);
         GoTo(1);
         Grid->SelectedRows()->SetCurrentRowSelected(true);
       },
       false, allTitle,
       "D |2|2,25||2,50 EUR|b\n"
       "D 7|4|3|0,500|0,75 EUR|d\n"
       "F0 7||5,25|0,500|3,25 EUR|\n"
       "F1 2||2,0|||\n"},
      {"rectangle bottom-up over a hidden column, ending before the last record",
       [&] {
         Column(2)->SetVisible(false);
         Selection()->Rect()->Select(3, Bm(2), false);
         Selection()->Rect()->Select(1, Bm(1), true);
       },
       false, "T l|g\n",
       "D 2|\n"
       "D 3|1,000\n"
       "F0 |1,000\n"
       "F1 |\n"},
      {"columns",
       [&] {
         Selection()->Columns()->Select(Column(4), false);
         Selection()->Columns()->InvertSelect(Column(0));
       },
       false, "T n|c\n",
       "D 5|1,25 EUR\n"
       "D |2,50 EUR\n"
       "D 10|\n"
       "D 7|0,75 EUR\n"
       "F0 22|4,50 EUR\n"
       "F1 4|\n"},
      {"all", [&] { Selection()->SelectAll(); }, false, allTitle, allBody},
      {"export all over a rectangle",
       [&] {
         Selection()->Rect()->Select(0, Bm(0), false);
         Selection()->Rect()->Select(1, Bm(1), true);
       },
       true, allTitle, allBody},
      {"current cell", [&] { Grid->SetSelectedIndex(0); }, false, "", "D 10\n"},
  };
  for (bool titles : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (titles ? ", titles" : ", no titles"));
      Column(2)->SetVisible(true);
      Selection()->Clear();
      Grid->SelectedRows()->Clear();
      SetTitles(titles);
      c.Select();
      GoTo(2);
      const rtl::Integer row = Grid->Row();
      EXPECT_EQ(Walk(c.All), "P\n" + (titles ? c.Title : "") + c.Body + "E\n");
      EXPECT_EQ(DataSet->RecNo(), 3);
      EXPECT_EQ(Grid->Row(), row);
      EXPECT_EQ(DataSet->DisableCount(), 0);
      EXPECT_EQ(Exporter->ExpCols(), nullptr);
    }
  }
}

// Each value joins the total as an amount of ten-thousandths, halves to even, as the grid's
// own footer sums count: 1/32 is 312.5 ten-thousandths and counts 312. A value past the
// range of amounts is an error of that total alone, shown in its cell: the export goes on.
TEST_F(DBGridExportWalk, AFloatSumCountsInAmountsAsTheGridsOwnFooter) {
  using V = rtl::Variant;
  Build({{u"f", db::ftFloat}, {u"g", db::ftFloat}}, {{V(0.03125), V(1)}, {V(0.03125), V(2)}, {V(0.5), V(3)}});
  SetFooter(0, 0, fvtSum, u"0.0000");
  SetFooter(0, 1, fvtSum);
  SetFooter(1, 0, fvtCount);
  EXPECT_EQ(Walk(), "P\nT f|g\nD 0.03125|1\nD 0.03125|2\nD 0.5|3\nF0 0.5624|6\nF1 3|\nE\n");

  for (const double huge : {1e15, 1e308, -1e308}) {
    DataSet->First();
    DataSet->Edit();
    Field(u"f")->SetAsFloat(huge);
    DataSet->Post();
    EXPECT_EQ(Walk(), "P\nT f|g\nD " + rtl::StringToUtf8(Field(u"f")->DisplayText()) +
                          "|1\nD 0.03125|2\nD 0.5|3\nF0 Floating point overflow|6\nF1 3|\nE\n");
    EXPECT_EQ(DataSet->DisableCount(), 0);
  }
}

// A footer that names a field of its own totals that field, not its column's; the field is
// found afresh for each export, so a name changed between two exports is followed, and a
// name no field has leaves the total empty.
TEST_F(DBGridExportWalk, AFooterTotalsTheFieldItNamesInEachExport) {
  using V = rtl::Variant;
  Build({{u"f", db::ftFloat}, {u"g", db::ftFloat}}, {{V(1), V(10)}, {V(2), V(20)}});
  SetFooter(0, 0, fvtSum);
  Column(0)->Footers()->GetFooter(0)->SetFieldName(u"g");
  EXPECT_EQ(Walk(), "P\nT f|g\nD 1|10\nD 2|20\nF0 30|\nE\n");
  Column(0)->Footers()->GetFooter(0)->SetFieldName(u"f");
  EXPECT_EQ(Walk(), "P\nT f|g\nD 1|10\nD 2|20\nF0 3|\nE\n");
  Column(0)->Footers()->GetFooter(0)->SetFieldName(u"none");
  EXPECT_EQ(Walk(), "P\nT f|g\nD 1|10\nD 2|20\nF0 |\nE\n");
}

// An export into a file is whole or not at all: one that fails part way leaves the file
// as it was, with nothing of its own beside it; one that succeeds replaces it, keeping its
// permissions.
TEST_F(DBGridExportWalk, AFailingExportLeavesTheFileAsItWas) {
  BuildSix();
  TempDir folder;
  folder.Write("out.txt", "the old contents");
  ::chmod(folder.Native("out.txt").c_str(), 0640);
  bool armed = true;
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {
    if (armed && DataSet->RecNo() == 3) throw std::runtime_error("cell event failed");
  });
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native("")))
      names.push_back(entry.path().filename().string());
    return names;
  };
  // Through a real format too, whose bytes reach the file as they are written.
  for (const rtl::TClass* format : {TRecordingExport::StaticClass(), TDBGridVdExportAsText::StaticClass()}) {
    rtl::Owned<TDBGridVdExport> e{static_cast<TDBGridVdExport*>(format->Create())};
    e->SetDBGridVd(Grid);
    EXPECT_THROW(e->ExportToFile(folder.File("out.txt"), true), std::runtime_error);
    EXPECT_EQ(folder.Read("out.txt"), "the old contents");
    EXPECT_EQ(files(), std::vector<std::string>{"out.txt"});
  }
  armed = false;
  rtl::Owned<TDBGridVdExportAsText> text{rtl::Create<TDBGridVdExportAsText>()};
  text->SetDBGridVd(Grid);
  text->ExportToFile(folder.File("out.txt"), true);
  EXPECT_EQ(folder.Read("out.txt"), Export(TDBGridVdExportAsText::StaticClass()));
  EXPECT_EQ(files(), std::vector<std::string>{"out.txt"});
  struct stat info {};
  ASSERT_EQ(::stat(folder.Native("out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // A folder that is not there: the reason, and no file.
  EXPECT_THROW(text->ExportToFile(folder.File("missing/out.txt"), true), rtl::EFCreateError);
}

// The walk moves far past the buffered records and comes back to the record and to the
// row it was shown on.
TEST_F(DBGridExportWalk, AWalkOverManyRecordsComesBackToTheRecordAndItsRow) {
  std::vector<std::vector<rtl::Variant>> records;
  for (int i = 0; i < 200; ++i) records.push_back({rtl::Variant(i)});
  Build({{u"n", db::ftInteger}}, records);
  for (bool all : {true, false}) {
    if (!all) {
      Grid->SelectionVd()->Rect()->Select(0, Bm(2), false);
      Grid->SelectionVd()->Rect()->Select(0, Bm(190), true);
    }
    GoTo(120);
    DataSet->MoveBy(-3);
    const rtl::Integer row = Grid->Row();
    const rtl::Integer top = Grid->TopRow();
    ASSERT_GT(row, Grid->TopDataOffset());
    const std::string lines = Walk(all);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), 'D'), all ? 200 : 189);
    EXPECT_EQ(DataSet->RecNo(), 118);
    EXPECT_EQ(Grid->Row(), row);
    EXPECT_EQ(Grid->TopRow(), top);
  }
}

TEST_F(DBGridExportWalk, CurrentCellGivesOneCellWithoutTitleFooterOrReturnToTheSavedPlace) {
  BuildSix();
  // A position saved earlier by other work is not gone back to.
  Grid->SaveBookmark();
  GoTo(2);
  Grid->SetSelectedIndex(3);
  Selection()->Clear();
  ASSERT_EQ(Selection()->SelectionType(), gstNon);
  EXPECT_EQ(Walk(false), "P\nD 1,000\nE\n");
  EXPECT_EQ(DataSet->RecNo(), 3);
  EXPECT_EQ(DataSet->DisableCount(), 0);
}

TEST_F(DBGridExportWalk, AllOverAnEmptyTableWritesPrologueTitleZeroFootersAndEpilogue) {
  BuildSix(false);
  EXPECT_EQ(Walk(),
            "P\nT n|l|f|g|c|s\n"
            "F0 0||0|0,000|0,00 EUR|\n"
            "F1 0||0,0|||\n"
            "E\n");
  // The current cell of an empty table is no cell, until a record is being inserted.
  Selection()->Clear();
  EXPECT_EQ(Walk(false), "");
  Grid->SetSelectedIndex(5);
  DataSet->Insert();
  Field(u"s")->SetAsString(u"new");
  EXPECT_EQ(Walk(false), "P\nD new\nE\n");
  EXPECT_EQ(DataSet->State(), db::dsInsert);
}

TEST_F(DBGridExportWalk, OneExporterRunTwiceWritesTheSameAndKeepsOnlyAPresetColumnList) {
  BuildSix();
  rtl::Owned<TRecordingExport> fresh{rtl::Create<TRecordingExport>()};
  const std::string all = Walk(fresh);
  // A first run over two selected columns must not leak its columns or totals into the next.
  Selection()->Columns()->Select(Column(0), false);
  const std::string columns = Walk(false);
  EXPECT_EQ(columns.substr(0, 8), "P\nT n\nD ");
  EXPECT_EQ(Walk(), all);
  EXPECT_EQ(Walk(), all);
  EXPECT_EQ(Exporter->ExpCols(), nullptr);

  // A list the caller set stays for every run.
  rtl::Owned<TColumnsVdList> preset{rtl::Create<TColumnsVdList>()};
  for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) preset->Add(Column(static_cast<int>(i)));
  Exporter->SetExpCols(preset.get());
  EXPECT_EQ(Walk(), all);
  EXPECT_EQ(Walk(), all);
  EXPECT_EQ(Exporter->ExpCols(), preset.get());
}

TEST_F(DBGridExportWalk, WithoutAColumnTheCurrentCellIsNeitherExportedNorImported) {
  BuildSix();
  Selection()->Clear();
  // Under the layout lock the grid makes no columns of its own for the fields.
  Grid->BeginLayout();
  Grid->Columns()->Clear();
  ASSERT_EQ(Grid->Columns()->Count(), 0);
  EXPECT_EQ(Walk(false), "");
  EXPECT_EQ(DataSet->DisableCount(), 0);
  rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
  importer->Input = {{u"1"}};
  EXPECT_EQ(RunImport(importer), "");
  EXPECT_EQ(DataSet->DisableCount(), 0);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
}

// A cell event failing on the third record, with the walk started on the second.
TEST_F(DBGridExportWalk, ACellEventFailingMidWalkLeavesControlsPositionAndNoEpilogue) {
  BuildSix();
  bool armed = false;
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {
    if (armed && DataSet->RecNo() == 3) throw std::runtime_error("cell event failed");
  });
  TSelectionKinds kinds = SelectionKinds(0, 2, 1);
  kinds.emplace_back("current cell", [&] { Grid->SetSelectedIndex(1); });
  for (const auto& [name, select] : kinds) {
    SCOPED_TRACE(name);
    armed = false;
    Selection()->Clear();
    Grid->SelectedRows()->Clear();
    select();
    GoTo(name == std::string("current cell") ? 2 : 1);
    const rtl::Integer recNo = DataSet->RecNo();
    const rtl::Integer row = Grid->Row();
    armed = true;
    EXPECT_THROW(Walk(false), std::runtime_error);
    EXPECT_EQ(DataSet->DisableCount(), 0);
    EXPECT_EQ(DataSet->RecNo(), recNo);
    EXPECT_EQ(Grid->Row(), row);
    EXPECT_EQ(Exporter->Lines.find("E\n"), std::string::npos) << Exporter->Lines;
    EXPECT_EQ(Exporter->ExpCols(), nullptr);
  }
}

// A dataset that fails to move fails the walk and then the way back as well: controls still
// come back.
TEST_F(DBGridExportWalk, ADataSetFailingToMoveBackStillGetsItsControlsBack) {
  BuildSix();
  GoTo(1);
  DataSet->SetBeforeScroll([](db::TDataSet*) { throw std::runtime_error("cannot move"); });
  EXPECT_THROW(Walk(), std::runtime_error);
  EXPECT_EQ(DataSet->DisableCount(), 0);
  EXPECT_EQ(Exporter->Lines.find("E\n"), std::string::npos);
}

// --- Import -------------------------------------------------------------------------------

TEST_F(DBGridExportWalk, ImportInInsertStatePostsAllButASingleRecord) {
  BuildSix();
  for (const std::size_t records : {std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(records);
    GoTo(1);
    DataSet->Insert();
    const rtl::Integer before = DataSet->RecordCount();
    Grid->SetSelectedIndex(5);
    Selection()->Clear();
    rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
    for (std::size_t r = 0; r < records; ++r) importer->Input.push_back({rtl::Utf8ToString("x" + std::to_string(r))});
    RunImport(importer);
    EXPECT_EQ(DataSet->DisableCount(), 0);
    if (records == 1) {
      // One record stays open, to be looked at or cancelled.
      EXPECT_EQ(DataSet->State(), db::dsInsert);
      EXPECT_EQ(Field(u"s")->AsString(), u"x0");
      DataSet->Post();
      EXPECT_EQ(DataSet->RecordCount(), before + 1);
    } else {
      EXPECT_EQ(DataSet->State(), db::dsBrowse);
      EXPECT_EQ(DataSet->RecordCount(), before + 3);
    }
  }
  EXPECT_EQ(Texts(u"s"), (std::vector<rtl::String>{u"a", u"x0", u"x1", u"x2", u"x0", u"b", u"c", u"d"}));
}

TEST_F(DBGridExportWalk, ImportOfTheCurrentCellOverwritesToTheLastRecordThenAppends) {
  BuildSix();
  GoTo(2);
  Grid->SetSelectedIndex(4);
  Selection()->Clear();
  rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
  importer->Input = {{u"9", u"p"}, {u"8", u"q"}, {u"7", u"r"}, {u"6", u"t"}};
  // Records 3 and 4 are overwritten from the current column on; two new ones (no number yet)
  // follow.
  EXPECT_EQ(RunImport(importer), "P\nI c@3\nI s@3\nI c@4\nI s@4\nI c@-1\nI s@-1\nI c@-1\nI s@-1\nE\n");
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(DataSet->DisableCount(), 0);
  EXPECT_EQ(Texts(u"s"), (std::vector<rtl::String>{u"a", u"b", u"p", u"q", u"r", u"t"}));
  EXPECT_EQ(Texts(u"c"),
            (std::vector<rtl::String>{u"1,25 EUR", u"2,50 EUR", u"9,00 EUR", u"8,00 EUR", u"7,00 EUR", u"6,00 EUR"}));

  // Without appending, what does not fit is left out.
  TDBGridVdAllowedOperations operations = Grid->AllowedOperations();
  operations.Exclude(alopAppendVd);
  Grid->SetAllowedOperations(operations);
  GoTo(4);
  importer = rtl::Owned<TRecordingImport>{rtl::Create<TRecordingImport>()};
  importer->Input = {{u"1", u"u"}, {u"2", u"v"}, {u"3", u"w"}};
  RunImport(importer);
  EXPECT_EQ(Texts(u"s"), (std::vector<rtl::String>{u"a", u"b", u"p", u"q", u"u", u"v"}));
  EXPECT_EQ(DataSet->RecNo(), 5);
}

// Importing all starts at the first record and the first visible column, whatever the
// selection and the current cell.
TEST_F(DBGridExportWalk, ImportOfAllStartsAtTheFirstRecordAndTheFirstVisibleColumn) {
  BuildSix();
  Column(0)->SetVisible(false);
  GoTo(2);
  Grid->SetSelectedIndex(4);
  Selection()->SelectAll();
  rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
  importer->Input = {{u"8", u"9"}, {u"6", u"7"}};
  RunImport(importer, true);
  EXPECT_EQ(Selection()->SelectionType(), gstNon);
  EXPECT_EQ(Grid->GetSelectedIndex(), 1);
  // With appending allowed the import switched to appending after the overwrites, and an
  // appending import stays on the last record it wrote (here nothing was left to append).
  EXPECT_EQ(DataSet->RecNo(), 2);
  EXPECT_EQ(Texts(u"n"), (std::vector<rtl::String>{u"5", u"", u"10", u"7"}));
  EXPECT_EQ(Texts(u"l"), (std::vector<rtl::String>{u"8", u"6", u"3", u"4"}));
  EXPECT_EQ(Texts(u"f"), (std::vector<rtl::String>{u"9", u"7", u"", u"3"}));
}

TEST_F(DBGridExportWalk, ImportOfTheCurrentCellIntoAnEmptyTableAppendsEveryRecord) {
  BuildSix(false);
  Grid->SetSelectedIndex(4);
  Selection()->Clear();
  rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
  importer->Input = {{u"1", u"p"}, {u"2", u"q"}, {u"3", u"r"}};
  RunImport(importer);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(Texts(u"s"), (std::vector<rtl::String>{u"p", u"q", u"r"}));
}

// An importer failing in its third cell (record 2 of the selection), the walk started on
// record 2: controls come back, the position returns (the edited record is posted on the
// way, as any move posts it), and no epilogue is read.
TEST_F(DBGridExportWalk, ACellFailingMidImportLeavesControlsPositionAndNoEpilogue) {
  BuildSix();
  const TSelectionKinds kinds = SelectionKinds(5, 5, 5);
  for (const auto& [name, select] : kinds) {
    SCOPED_TRACE(name);
    Selection()->Clear();
    Grid->SelectedRows()->Clear();
    select();
    GoTo(1);
    const rtl::Integer row = Grid->Row();
    rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
    importer->Input.assign(4, std::vector<rtl::String>(6, u"7"));
    const std::string kind = name;
    importer->ThrowAt = kind == "rows" ? 7 : kind == "all" ? 13 : 2;
    EXPECT_THROW(RunImport(importer), std::runtime_error);
    EXPECT_EQ(DataSet->DisableCount(), 0);
    EXPECT_EQ(DataSet->RecNo(), 2);
    EXPECT_EQ(Grid->Row(), row);
    EXPECT_EQ(importer->Lines.find("E\n"), std::string::npos) << importer->Lines;
  }
}

// A record that cannot be posted fails the walk on its first move and again when the
// import goes back to where it started: controls still come back.
TEST_F(DBGridExportWalk, ARecordFailingToPostOnTheWayBackStillGivesControlsBack) {
  BuildSix();
  GoTo(1);
  Selection()->SelectAll();
  DataSet->SetBeforePost([](db::TDataSet*) { throw std::runtime_error("cannot post"); });
  rtl::Owned<TRecordingImport> importer{rtl::Create<TRecordingImport>()};
  importer->Input.assign(4, std::vector<rtl::String>(6, u"7"));
  EXPECT_THROW(RunImport(importer), std::runtime_error);
  EXPECT_EQ(DataSet->DisableCount(), 0);
  EXPECT_EQ(importer->Lines.find("E\n"), std::string::npos);
  DataSet->SetBeforePost(nullptr);
  DataSet->Cancel();
}

// The image index and the check box state are read where the column shows them, and
// wherever a handler of the column may read them; elsewhere the parameters hold none.
TEST_F(DBGridExportWalk, ImageIndexAndBoxStateWhereShownOrReadByAHandler) {
  using V = rtl::Variant;
  Build({{u"pic", db::ftInteger}, {u"paid", db::ftBoolean}, {u"n", db::ftInteger}},
        {{V(1), V(true), V(2)}, {V(0), V(), V(0)}, {V(3), V(false), V()}});
  auto images = rtl::MakeOwned<gfx::TImageList>(nullptr, 8, 8);
  Column(0)->SetImageList(images.get());
  rtl::ScopeExit noImages([&] { Column(0)->SetImageList(nullptr); });
  const auto run = [&](bool Reads = false) {
    rtl::Owned<TImageAndBoxExport> e{rtl::Create<TImageAndBoxExport>()};
    e->Reads = Reads;
    e->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    e->ExportToStream(stream.get(), true);
    return e->Lines;
  };
  EXPECT_EQ(run(), "D 1/- -1/x -1/-\nD 0/- -1/? -1/-\nD 3/- -1/- -1/-\n");
  // A writer that reads them gets every cell's, shown or not. A number column's index is
  // its value; its box is checked by a 1 alone, grayed by Null.
  EXPECT_EQ(run(true), "D 1/x -1/x 2/-\nD 0/- -1/? 0/-\nD 3/- -1/- -1/?\n");
  // An exporter of the program's own derived from a format of the library's may read them.
  EXPECT_TRUE(TOwnCsv().Reads());
  std::string seen;
  Column(2)->SetOnGetCellParams([&](rtl::TObject*, bool, TColCellParamsVd* Params) {
    seen += std::to_string(Params->ImageIndex()) + ",";
  });
  // A handler of the column reads that column's.
  EXPECT_EQ(run(), "D 1/- -1/x 2/-\nD 0/- -1/? 0/-\nD 3/- -1/- -1/?\n");
  EXPECT_EQ(seen, "2,0,-1,");
  Column(2)->SetOnGetCellParams(nullptr);
}

// The text formats leave the cells' look unset where nothing reads it; the grid's handler,
// a column's handler and a CSV exporter of the program's own still get every cell's.
TEST_F(DBGridExportWalk, EveryCellsLookWhereAHandlerOrAnOwnWriterReadsIt) {
  using V = rtl::Variant;
  Build({{u"n", db::ftInteger}, {u"name", db::ftString, 10}}, {{V(1), V(u"a")}, {V(2), V(u"b")}});
  Column(0)->SetColor(gfx::clYellow);
  Column(1)->SetColor(gfx::clRed);
  Column(1)->SetAlignment(rtl::taRightJustify);
  Column(1)->Font()->SetColor(gfx::clBlue);
  const auto csv = [&](const rtl::TClass* Class) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    ExportGridToStream(Class, Grid, stream.get(), true);
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
  };
  const std::string plain = csv(TDBGridVdExportAsCSV::StaticClass());
  EXPECT_EQ(plain, "\"n\";\"name\"\r\n\"1\";\"a\"\r\n\"2\";\"b\"");
  const std::string yellow = std::to_string(gfx::clYellow), red = std::to_string(gfx::clRed);
  const std::string right = std::to_string(rtl::taRightJustify), blue = std::to_string(gfx::clBlue);

  std::string seen;
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd* Column, gfx::TFont* Font, gfx::TColor& Background,
                               TGridDrawState) {
    seen += Column->FieldName() == u"n" ? "n" : "name";
    seen += ":" + std::to_string(Background) + "/" + std::to_string(Font->Color()) + " ";
  });
  EXPECT_EQ(csv(TDBGridVdExportAsCSV::StaticClass()), plain);
  const std::string nameLook = "name:" + red + "/" + blue + " ";
  const std::string nLook = "n:" + yellow + "/" + std::to_string(Column(0)->Font()->Color()) + " ";
  EXPECT_EQ(seen, nLook + nameLook + nLook + nameLook);
  Grid->SetOnGetCellParams(nullptr);

  seen.clear();
  Column(1)->SetOnGetCellParams([&](rtl::TObject*, bool, TColCellParamsVd* Params) {
    seen += std::to_string(Params->Background()) + "/" + std::to_string(Params->Alignment()) + "/" +
            std::to_string(Params->Font()->Color()) + " ";
  });
  EXPECT_EQ(csv(TDBGridVdExportAsText::StaticClass()), "n\tname\r\n1\ta\r\n2\tb");
  const std::string look = red + "/" + right + "/" + blue + " ";
  EXPECT_EQ(seen, look + look);
  Column(1)->SetOnGetCellParams(nullptr);

  rtl::Owned<TLookNotingCsv> own{rtl::Create<TLookNotingCsv>()};
  own->SetDBGridVd(Grid);
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  own->ExportToStream(stream.get(), true);
  const std::string first = yellow + "/" + std::to_string(Column(0)->Alignment()) + "/" +
                            std::to_string(Column(0)->Font()->Color()) + " ";
  EXPECT_EQ(own->Looks, first + look + first + look);
}

}  // namespace
