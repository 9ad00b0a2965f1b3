/*
 * Tests the commands that copy, cut, paste and delete a grid's selection, run on a grid over a
 * small in-memory dataset and on the clipboard. A test fills the dataset, makes a selection,
 * queues the answer to a confirmation where one is due, runs the command, then reads back
 * clipboard blocks, dataset values and the log of dialogs. The answer must be queued first,
 * because the command waits on its dialog. The clipboard is shared between tests, so the fixture
 * empties it at the start. Several tests also check that the clipboard is closed and the dataset's
 * controls are enabled again, on failing paths too.
 */
#include "grids/addons/dbgrid_clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/addons/xml_spreadsheet_format.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/units.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/dialogs.h"
#include "platform/win/clipboard.h"
#include "platform/win/keys.h"
#include "tests/grids/addons/export_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd_test::TExportField;
using vd_test::TExportGridTest;

// Keeps every Delete in view, as cached updates that show deleted rows do; after too many
// deletes it refuses, so a walk that never ends fails the test instead of hanging it.
class TKeepingDataSet : public db::TMemoryDataSet {
 public:
  using db::TMemoryDataSet::TMemoryDataSet;
  // Counts the calls of InternalDelete, including one that throws; public so that a test can
  // compare it with the number of records.
  int Deletes = 0;

 protected:
  // The inherited method is not called, so the record stays where it is and the dataset never
  // becomes empty. The first 100 calls pass and the 101st throws.
  void InternalDelete() override {
    if (++Deletes > 100) throw rtl::Exception(u"the delete loop does not end");
  }
};

class DBGridClipboard : public TExportGridTest {
 protected:
  DBGridClipboard() { ui::Clipboard()->Clear(); }

  // Five records of an integer and a string.
  void BuildFive() {
    // Build fills the dataset that DataSet already holds, so a test that wants another kind of
    // dataset puts it there first. The integers 1 to 5 name the records: the tests tell which ones
    // survived by the values left in "n".
    Build({{u"n", db::ftInteger}, {u"s", db::ftString, 20}}, {{Variant(1), Variant(String(u"a"))},
                                                              {Variant(2), Variant(String(u"b"))},
                                                              {Variant(3), Variant(String(u"c"))},
                                                              {Variant(4), Variant(String(u"d"))},
                                                              {Variant(5), Variant(String(u"e"))}});
  }
  // Adds or removes the one option and keeps the rest of the grid's options as they were.
  void SetConfirm(bool On) {
    Grid->SetOptions(On ? Grid->Options() + TDBGridOptions{dgConfirmDelete}
                        : Grid->Options() - TDBGridOptions{dgConfirmDelete});
  }
  // Bookmark of the record at a zero-based position: Bm(1) is the record with n = 2 after
  // BuildFive. The current record is remembered and restored, so taking a bookmark does not move
  // the dataset.
  db::TBookmark Bm(int Index) {
    const db::TBookmark here = DataSet->GetBookmark();
    DataSet->First();
    DataSet->MoveBy(Index);
    db::TBookmark bookmark = DataSet->GetBookmark();
    DataSet->GotoBookmark(here);
    return bookmark;
  }
  // Marks rows by zero-based position, so {0, 2, 4} marks n = 1, 3 and 5. It adds to what is
  // already selected, and leaves the dataset on the last row marked.
  void SelectRows(const std::vector<int>& Rows) {
    for (int r : Rows) {
      DataSet->First();
      DataSet->MoveBy(r);
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
  }
  // The first call sets one corner and the second, with true, extends the rectangle to the
  // opposite one, so their order matters. Columns and rows are zero-based and both ends are
  // included: (0, 1, 1, 2) covers both columns of records 2 and 3.
  void SelectRect(int Left, int Top, int Right, int Bottom) {
    Grid->SelectionVd()->Rect()->Select(Left, Bm(Top), false);
    Grid->SelectionVd()->Rect()->Select(Right, Bm(Bottom), true);
  }
  // Walks from the first record to the end and does not go back, so the dataset is left at its
  // last record. A caller that cares about the current record has to move there again.
  std::vector<Variant> Values(db::TDataSet* Data, const String& Name) {
    std::vector<Variant> values;
    for (Data->First(); !Data->Eof(); Data->Next()) values.push_back(Data->FieldByName(Name)->AsVariant());
    return values;
  }
  // Queues the button for the next dialog together with the question it should ask; call it before
  // the command that opens the dialog.
  void AnswerConfirmation(int Result, const String& Text) {
    H.AnswerNext(win::TDialogAnswer{Result, {}, 0, false}, Text);
  }

  // The formats put on the clipboard, in the order they were put: the window system lists
  // after them the text formats it makes from them on request, here the OEM text.
  static std::vector<win::UINT> Formats() {
    std::vector<win::UINT> formats;
    // Only trailing entries are dropped, so an OEM text standing among the other formats would
    // still show up in a comparison.
    for (int i = 0; i < ui::Clipboard()->FormatCount(); ++i) formats.push_back(ui::Clipboard()->Formats(i));
    while (!formats.empty() && formats.back() == win::CF_OEMTEXT) formats.pop_back();
    return formats;
  }
  // The whole block of a format.
  static std::string Block(rtl::Word Format) {
    // The bytes come back untrimmed, terminators included, which lets the tests check the
    // terminators themselves.
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    ReadClipboardToStream(Format, stream.get());
    return Bytes(stream.get());
  }
  // Puts the blocks in one opening, so that they stand together.
  static void Put(const std::vector<std::pair<rtl::Word, std::string>>& Blocks) {
    ui::Clipboard()->Open();
    // Closes on every way out, also when a put throws; a clipboard left open would disturb the
    // tests that follow.
    rtl::ScopeExit close([] { ui::Clipboard()->Close(); });
    for (const auto& [format, bytes] : Blocks) {
      rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
      stream->WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
      PutStreamOnClipboard(format, stream.get());
    }
  }
  static std::string Utf16Bytes(const std::u16string& Text) {
    std::string bytes;
    // Low byte first, as the clipboard's Unicode text has it: u'8' (0x0038) becomes 38 00. No
    // terminator is added, so callers append two zero bytes where they want one.
    for (const char16_t unit : Text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
  }


};

// --- Start-up.

TEST_F(DBGridClipboard, TheStartRegistersTheFormatsBeforeTheSpreadsheetsAndSetsTheCommands) {
  EXPECT_EQ(win::GetClipboardFormatName(CF_VCLDBIF), u"VCLDBIF");
  EXPECT_EQ(win::GetClipboardFormatName(CF_CSV), u"Csv");
  EXPECT_EQ(win::GetClipboardFormatName(CF_RTF), u"Rich Text Format");
  const std::vector<std::string> names = rtl::Units::InitializedNames();
  // Position of a unit in the order of start-up. An absent name gives names.size(), so a result
  // below the size proves that the unit was started.
  const auto at = [&](const std::string& Name) { return std::find(names.begin(), names.end(), Name) - names.begin(); };
  ASSERT_LT(at("DBGridVdImpExp"), static_cast<std::ptrdiff_t>(names.size()));
  EXPECT_LT(at("DBGridVdImpExp"), at("XMLSpreadsheetFormatVd"));
  // Other tests put stand-ins there; the start puts the commands back.
  InitDBGridVdImpExp();
  EXPECT_EQ(CutGridSelectionToClipboardProcVd, &CutGridSelectionToClipboard);
  EXPECT_EQ(CopyGridSelectionToClipboardProcVd, &CopyGridSelectionToClipboard);
  EXPECT_EQ(PasteGridFromClipboardProcVd, &PasteGridFromClipboard);
  EXPECT_EQ(DeleteGridSelectionProcVd, &DeleteGridSelection);
}

// --- Copy.

TEST_F(DBGridClipboard, ACopyPutsExactlySixFormatsWithATerminatorOnlyOnTheText) {
  BuildFive();
  CopyGridSelectionToClipboard(Grid, true);
  // The order is part of the check: a program that takes the first format it knows depends on it.
  EXPECT_EQ(Formats(), (std::vector<win::UINT>{win::CF_TEXT, win::CF_UNICODETEXT, CF_CSV, CF_RTF, CF_VCLDBIF,
                                               CF_XMLSpreadsheetVd}));
  EXPECT_EQ(Block(win::CF_TEXT), Export(TDBGridVdExportAsText::StaticClass()) + std::string(1, '\0'));
  EXPECT_EQ(Block(win::CF_UNICODETEXT), Export(TDBGridVdExportAsUnicodeText::StaticClass()) + std::string(2, '\0'));
  EXPECT_EQ(Block(CF_CSV), Export(TDBGridVdExportAsCSV::StaticClass()) + std::string(1, '\0'));
  EXPECT_EQ(Block(CF_RTF), Export(TDBGridVdExportAsRTF::StaticClass()) + std::string(1, '\0'));
  EXPECT_EQ(Block(CF_VCLDBIF), Export(TDBGridVdExportAsVCLDBIF::StaticClass()));
  EXPECT_EQ(Block(CF_XMLSpreadsheetVd), Export(TDBGridVdExportAsXMLSpreadsheet::StaticClass()));
  EXPECT_FALSE(ui::Clipboard()->IsOpen());
  EXPECT_FALSE(DataSet->ControlsDisabled());

  // The selection alone, and a grid without data copies nothing.
  SelectRows({1, 3});
  CopyGridSelectionToClipboard(Grid, false);
  EXPECT_EQ(Block(CF_VCLDBIF), Export(TDBGridVdExportAsVCLDBIF::StaticClass(), false));
  // Guards the line above, which would also hold if the selection were ignored and both exports
  // gave the whole grid.
  EXPECT_NE(Block(CF_VCLDBIF), Export(TDBGridVdExportAsVCLDBIF::StaticClass(), true));
  // A marker: had the copy without a data source opened and emptied the clipboard, this text would
  // be gone.
  ui::Clipboard()->SetAsText(u"kept");
  Grid->SetDataSource(nullptr);
  CopyGridSelectionToClipboard(Grid, true);
  EXPECT_EQ(ui::Clipboard()->AsText(), u"kept");
}

TEST_F(DBGridClipboard, AClipboardThatCannotBeOpenedPassesItsErrorOn) {
  BuildFive();
  ui::TForm* other = MakeForm();
  // While a window holds the clipboard open, the system refuses to open it for another one. That
  // makes both commands below fail at their first step.
  ASSERT_TRUE(win::OpenClipboard(other->Handle()));
  rtl::ScopeExit close([] { win::CloseClipboard(); });
  // Turns the outcome into text, so a missing error is reported as a mismatch. Exceptions of other
  // types are not caught and fail the test.
  const auto message = [](const std::function<void()>& Run) -> String {
    try {
      Run();
    } catch (const ui::EClipboardException& E) {
      return E.Message();
    }
    return u"no error";
  };
  // The fixed part of the message is 23 characters long with its trailing space; whatever follows
  // it is left out of the comparison.
  EXPECT_EQ(message([&] { CopyGridSelectionToClipboard(Grid, true); }).substr(0, 23), u"Cannot open clipboard: ");
  EXPECT_EQ(message([&] { PasteGridFromClipboard(Grid, true); }).substr(0, 23), u"Cannot open clipboard: ");
  EXPECT_FALSE(DataSet->ControlsDisabled());
  EXPECT_FALSE(ui::Clipboard()->IsOpen());
  EXPECT_EQ(Values(DataSet.get(), u"n").size(), 5u);
}

TEST_F(DBGridClipboard, AnExportThatFailsKeepsWhatWasPutAndGivesTheControlsBack) {
  BuildFive();
  ui::Clipboard()->SetAsText(u"before");
  // Each text export asks for the cells' looks once per cell: the third export fails.
  int asked = 0;
  // Five records of two columns make ten calls per export. The first text uses calls 1 to 10 and
  // the Unicode text 11 to 20, so call 21, the first cell of the third export, throws and two
  // formats remain.
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {
    if (++asked > 20) throw rtl::Exception(u"export failed");
  });
  EXPECT_THROW(CopyGridSelectionToClipboard(Grid, true), rtl::Exception);
  EXPECT_EQ(Formats(), (std::vector<win::UINT>{win::CF_TEXT, win::CF_UNICODETEXT}));
  EXPECT_FALSE(ui::Clipboard()->IsOpen());
  EXPECT_FALSE(DataSet->ControlsDisabled());
  EXPECT_EQ(DataSet->FieldByName(u"n")->AsInteger(), 1);
}

// --- Paste.

TEST_F(DBGridClipboard, PastePrefersTheInterchangeFormatThenUnicodeThenAnsiText) {
  Build({{u"n", db::ftInteger}, {u"s", db::ftString, 20}},
        {{Variant(1), Variant(String(u"a"))}, {Variant(2), Variant(String(u"b"))}});
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
  // The block is taken while "n" is 1 and 2, then the first record is changed to 0. A 1 after the
  // paste can therefore come only from this block: the Unicode text would give 8, the ANSI text 7,
  // and no paste at all 0.
  const std::string typed = Export(TDBGridVdExportAsVCLDBIF::StaticClass());
  DataSet->First();
  DataSet->Edit();
  DataSet->FieldByName(u"n")->SetAsInteger(0);
  DataSet->Post();

  Put({{win::CF_TEXT, std::string("7\tansi\r\n", 8) + '\0'},
       {win::CF_UNICODETEXT, Utf16Bytes(u"8\tuni\r\n") + std::string(2, '\0')},
       {CF_VCLDBIF, typed}});
  PasteGridFromClipboard(Grid, true);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(1), Variant(2)}));

  // Bytes after the terminator are not part of the text.
  Put({{win::CF_TEXT, std::string("7\tansi\r\n", 8) + '\0'},
       {win::CF_UNICODETEXT, Utf16Bytes(u"8\tuni\r\n") + std::string(2, '\0') + Utf16Bytes(u"9\tjunk\r\n")}});
  // Values has left the dataset at its last record, yet the row lands in the first one: with true
  // the paste starts at the top. Were the bytes after the terminator read as well, the second
  // record would become 9.
  PasteGridFromClipboard(Grid, true);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(8), Variant(2)}));
  EXPECT_EQ(Texts(u"s"), (std::vector<String>{u"uni", u"b"}));

  Put({{win::CF_TEXT, std::string("7\tansi\r\n", 8) + '\0' + "6\tjunk\r\n"}});
  PasteGridFromClipboard(Grid, true);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(7), Variant(2)}));
  EXPECT_EQ(Texts(u"s"), (std::vector<String>{u"ansi", u"b"}));

  // Nothing it knows: nothing happens.
  Put({{CF_CSV, std::string("5,csv\r\n", 7) + '\0'}});
  PasteGridFromClipboard(Grid, true);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(7), Variant(2)}));
  EXPECT_FALSE(ui::Clipboard()->IsOpen());
}

TEST_F(DBGridClipboard, ACopyPastedIntoAnotherGridKeepsIntegersNullsAndStringsWithTabsAndBreaks) {
  const std::vector<TExportField> fields = {{u"n", db::ftInteger}, {u"s", db::ftString, 40}};
  // Picks the values that are easy to lose: a negative number, the largest 32-bit integer, a null
  // beside a real 0, and strings holding a tab, a line break pair and a lone line feed, which
  // plain text would take for cell or row ends.
  Build(fields, {{Variant(-12), Variant(String(u"tab\there"))},
                 {Variant::Null(), Variant(String(u"two\r\nlines"))},
                 {Variant(2147483647), Variant::Null()},
                 {Variant(0), Variant(String(u"lone\nbreak"))}});
  // The target has as many records as the source and values that occur nowhere in it, so a cell
  // the paste skipped shows up as 9 or "x".
  BuildTarget(fields, {{Variant(9), Variant(String(u"x"))},
                       {Variant(9), Variant(String(u"x"))},
                       {Variant(9), Variant(String(u"x"))},
                       {Variant(9), Variant(String(u"x"))}});
  Grid->SelectionVd()->SelectAll();
  CopyGridSelectionToClipboard(Grid, false);
  PasteGridFromClipboard(Target, true);
  EXPECT_EQ(Values(TargetData.get(), u"n"), Values(DataSet.get(), u"n"));
  EXPECT_EQ(Values(TargetData.get(), u"s"), Values(DataSet.get(), u"s"));
  TargetData->First();
  TargetData->Next();
  EXPECT_TRUE(TargetData->FieldByName(u"n")->IsNull());
}

// --- Delete.

TEST_F(DBGridClipboard, EachKindAsksItsOwnQuestionAndCancelOrClosingKeepsEverything) {
  struct Case {
    const char* Name;
    std::vector<int> Rows;  // selected rows; none: a rectangle over rows 1 to 3, unless All
    bool All;
    String Question;
  };
  const std::vector<Case> cases = {
      {"one row", {2}, false, u"Delete record?"},
      {"three rows", {0, 2, 4}, false, u"Delete 3 selected records?"},
      {"rectangle", {}, false, u"Clear selected cells?"},
      {"all", {}, true, u"Delete All records?"},
  };

  for (const Case& c : cases) {
    // Two ways of refusing: the Cancel button, and 0, which here stands for closing the window
    // without pressing a button.
    for (const int answer : {static_cast<int>(ui::mrCancel), 0}) {
      SCOPED_TRACE(std::string(c.Name) + (answer == 0 ? ", closed" : ", cancelled"));
      // The grid goes before the dataset it shows, and BuildFive then makes a new one. Each round
      // thus starts with five records and no selection left over from the round before.
      rtl::Free(Grid);
      Grid = nullptr;
      DataSet.reset(rtl::Create<db::TMemoryDataSet>(nullptr));
      BuildFive();
      SetConfirm(true);
      if (!c.Rows.empty())
        SelectRows(c.Rows);
      else if (!c.All)
        SelectRect(0, 1, 1, 3);
      // The log of dialogs grows over all eight rounds, so the check below counts from here.
      const std::size_t asked = H.Dialogs().size();
      if (answer != 0) {
        AnswerConfirmation(answer, c.Question);
      } else {
        H.ShowNextDialog(c.Question);
        // The box is really shown this time, and the delete does not return until it is closed.
        // The closing message therefore has to be set up beforehand, to be sent from the idle
        // handler while the box waits.
        H.OnIdle([] {
          ASSERT_EQ(ui::OpenMessageBoxes().size(), 1u);
          win::SendMessage(ui::OpenMessageBoxes()[0], win::WM_CLOSE, 0, 0);
        });
      }
      DeleteGridSelection(Grid, c.All);
      ASSERT_EQ(H.Dialogs().size(), asked + 1);
      EXPECT_EQ(H.Dialogs().back().Text, c.Question);
      EXPECT_EQ(Values(DataSet.get(), u"n").size(), 5u);
      EXPECT_EQ(DataSet->State(), db::dsBrowse);
      // An answer left in the queue would be given to the dialog of the next round.
      EXPECT_EQ(H.AnswersLeft(), 0u);
    }
  }
}

TEST_F(DBGridClipboard, SelectedRowsGoAfterOkAndWithoutConfirmDeleteNothingIsAsked) {
  BuildFive();
  SetConfirm(true);
  // Positions 0, 2 and 4 hold n = 1, 3 and 5, so 2 and 4 remain. Position 1 in the second half is
  // counted among those two and takes n = 4.
  SelectRows({0, 2, 4});
  AnswerConfirmation(ui::mrOk, u"Delete 3 selected records?");
  DeleteGridSelection(Grid, false);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(2), Variant(4)}));
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
  EXPECT_EQ(Grid->SelectedRows()->Count(), 0);

  SetConfirm(false);
  const std::size_t asked = H.Dialogs().size();
  SelectRows({1});
  DeleteGridSelection(Grid, false);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(2)}));
  EXPECT_EQ(H.Dialogs().size(), asked);
  EXPECT_FALSE(DataSet->ControlsDisabled());
}

TEST_F(DBGridClipboard, AColumnSelectionNeverAsksAndNullsItsCellsInEveryRecord) {
  BuildFive();
  SetConfirm(true);
  DataSet->First();
  // Starting from the third record shows that the clearing covers the records before the current
  // one as well as those after it.
  DataSet->MoveBy(2);
  Grid->SelectionVd()->Columns()->Select(Column(1), false);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstColumns);
  DeleteGridSelection(Grid, false);
  EXPECT_TRUE(H.Dialogs().empty());
  // The clearing may leave its last record in edit; posting it stores the null before Values moves
  // through the dataset.
  if (DataSet->State() == db::dsEdit) DataSet->Post();
  for (const Variant& v : Values(DataSet.get(), u"s")) EXPECT_TRUE(rtl::VarIsNull(v));
  EXPECT_EQ(Values(DataSet.get(), u"n").size(), 5u);
  EXPECT_EQ(Values(DataSet.get(), u"n")[0], Variant(1));
}

TEST_F(DBGridClipboard, NoSelectionDoesNothingEvenUnderConfirmDelete) {
  BuildFive();
  SetConfirm(true);
  Grid->SelectionVd()->Clear();
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
  DeleteGridSelection(Grid, false);
  EXPECT_TRUE(H.Dialogs().empty());
  EXPECT_EQ(Values(DataSet.get(), u"n").size(), 5u);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
}

TEST_F(DBGridClipboard, ACutOfARectangleCopiesItThenClearsItsCellsAfterAsking) {
  BuildFive();
  SetConfirm(true);
  SelectRect(0, 1, 1, 2);
  // Has to be taken before the cut, which nulls these cells.
  const std::string copied = Export(TDBGridVdExportAsVCLDBIF::StaticClass(), false);
  AnswerConfirmation(ui::mrOk, u"Clear selected cells?");
  CutGridSelectionToClipboard(Grid, false);
  EXPECT_EQ(Block(CF_VCLDBIF), copied);
  if (DataSet->State() == db::dsEdit) DataSet->Post();
  EXPECT_EQ(Values(DataSet.get(), u"n"),
            (std::vector<Variant>{Variant(1), Variant::Null(), Variant::Null(), Variant(4), Variant(5)}));
  // The two cleared strings are nulls, which show as empty text.
  EXPECT_EQ(Texts(u"s"), (std::vector<String>{u"a", u"", u"", u"d", u"e"}));
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(DBGridClipboard, TheWholeGridDeleteTakesEveryRecordAskingOnlyUnderConfirmDelete) {
  BuildFive();
  SetConfirm(true);
  // One row is selected, but the argument true outweighs it: the question is about all records,
  // and all of them go.
  SelectRows({1});
  AnswerConfirmation(ui::mrOk, u"Delete All records?");
  DeleteGridSelection(Grid, true);
  EXPECT_TRUE(DataSet->IsEmpty());
  EXPECT_EQ(H.Dialogs().size(), 1u);

  // The first half emptied the dataset, so the second needs a new one. The dialog count carries
  // over, and staying at 1 shows that nothing more was asked.
  rtl::Free(Grid);
  Grid = nullptr;
  DataSet.reset(rtl::Create<db::TMemoryDataSet>(nullptr));
  BuildFive();
  SetConfirm(false);
  DeleteGridSelection(Grid, true);
  EXPECT_TRUE(DataSet->IsEmpty());
  EXPECT_EQ(H.Dialogs().size(), 1u);
  EXPECT_FALSE(DataSet->ControlsDisabled());
}

TEST_F(DBGridClipboard, TheWholeGridDeleteEndsOnADatasetThatKeepsDeletedRowsInView) {
  auto* keeping = rtl::Create<TKeepingDataSet>(nullptr);
  // The fixture takes ownership here, while the raw pointer stays for reading the counter. This
  // has to come before BuildFive, which fills the dataset it finds.
  DataSet.reset(keeping);
  BuildFive();
  SetConfirm(false);
  DeleteGridSelection(Grid, true);
  // One delete per record, then the walk is past the last.
  EXPECT_EQ(keeping->Deletes, 5);
  EXPECT_EQ(Values(DataSet.get(), u"n").size(), 5u);
  EXPECT_FALSE(DataSet->ControlsDisabled());
}

// --- The grid's layer reaches the commands through its variables.

TEST_F(DBGridClipboard, TheNavigatorsDeleteAndTheGridsKeysReachTheCommands) {
  InitDBGridVdImpExp();
  BuildFive();
  SetConfirm(true);
  Grid->SetEditActions(Grid->EditActions() + TGridEditActionsVd{geaCopyVd, geaDeleteVd, geaPasteVd, geaCutVd});
  // Key presses go to the focused window, so the grid takes the focus and pending messages are
  // handled before the first key.
  Grid->SetFocus();
  H.Pump();

  // Ctrl+C copies the six formats.
  SelectRows({0, 1});
  // The key sent is Ctrl+Insert. The copy keeps the selection, so the same two rows are still
  // marked for the delete that follows.
  H.Press(win::VK_INSERT, win::headless::ksCtrl);
  EXPECT_EQ(Formats().size(), 6u);
  EXPECT_EQ(Block(CF_VCLDBIF), Export(TDBGridVdExportAsVCLDBIF::StaticClass(), false));

  // Ctrl+Delete asks this unit's question for the rows.
  AnswerConfirmation(ui::mrOk, u"Delete 2 selected records?");
  H.Press(win::VK_DELETE, win::headless::ksCtrl);
  EXPECT_EQ(Values(DataSet.get(), u"n"), (std::vector<Variant>{Variant(3), Variant(4), Variant(5)}));

  // The navigator's Delete with everything selected deletes every record.
  TDBGridVdNavigatorPanel* nav = Grid->HorzScrollBarPanelControl()->ExtraPanel();
  Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
  H.Pump();
  // With everything selected the click asks about all records, not about a number of rows, though
  // no argument says so here.
  Grid->SelectionVd()->SelectAll();
  AnswerConfirmation(ui::mrOk, u"Delete All records?");
  nav->NavBtnClick(nbDeleteVd);
  EXPECT_TRUE(DataSet->IsEmpty());
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

}  // namespace
