// The data grid's keys, injected on the headless window system over 50 records with 10 rows
// shown: both key tables (with Ctrl held and without), the deletion question, appending past
// the last record, Tab round the record's ends, Esc, extending a record selection, Delete on
// a check box, the clipboard commands the keys reach, a row panel's cell-to-cell moves, and
// the incremental search that typing and its keys drive.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/dialogs.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using win::headless::ksAlt;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Whether the grid took the last key that was not a shift key.
class TKeysGridVd : public TCustomDBGridVd {
  RTL_CLASS(TKeysGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  // The base handler marks a key as taken by setting Key to 0, so the pressed code is copied
  // first; afterwards the original value would be gone for the test on modifier keys.
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override {
    const rtl::Word pressed = Key;
    TCustomDBGridVd::KeyDown(Key, Shift);
    // Shift, Ctrl and Alt leave Consumed alone, so a modifier's own key-down cannot overwrite the
    // answer for the key under test.
    if (pressed != win::VK_SHIFT && pressed != win::VK_CONTROL && pressed != win::VK_MENU) Consumed = Key == 0;
  }
  using TCustomDBGridVd::GridState;
  // Holds its value until the next ordinary key-down, so a test that reads it must do so straight
  // after the key it asks about.
  bool Consumed = false;
};

// What the clipboard commands of the grid's layer were asked to do.
std::vector<std::string> g_keyCommands;
// The four fakes only log a name and touch neither records nor selection. That is why the table
// expects 50 records and the selection still "20" after a "delete" command: the log is the proof
// that the command ran.
void KeysFakeCut(TCustomDBGridVd*, bool) { g_keyCommands.push_back("cut"); }
void KeysFakeCopy(TCustomDBGridVd*, bool) { g_keyCommands.push_back("copy"); }
void KeysFakePaste(TCustomDBGridVd*, bool) { g_keyCommands.push_back("paste"); }
void KeysFakeDelete(TCustomDBGridVd*, bool) { g_keyCommands.push_back("delete"); }

// One request for the find dialog: the text it was to start with and whether it was to be modal.
struct TKeysFindCall {
  std::string Text;
  bool Modal = false;
};
std::vector<TKeysFindCall> g_keyFinds;
// Logs the request instead of opening a dialog, so Ctrl+F returns at once; the second string and
// the column list are dropped because no test looks at them.
void KeysFakeFindDialog(TCustomDBGridVd*, const rtl::String& Text, const rtl::String&, const TColumnFieldsArrVd&,
                        bool Modal) {
  g_keyFinds.push_back({rtl::StringToUtf8(Text), Modal});
}

std::string KeysU8(const rtl::String& S) { return rtl::StringToUtf8(S); }

// The text of string column s0 for record R; the others read "x<R>".
rtl::String KeysFirstText(int R) {
  // The search tests hang on these values. Prefix "a" first matches record 5, "ab" matches 6, 7
  // and 30, "abc" only 6 and "abe" only 30. The default text starts with "n", so no other record
  // can match by accident; changing a value means recounting the expected records.
  switch (R) {
    case 5:
      return u"alpha";
    case 6:
      return u"abc";
    case 7:
      return u"abd";
    case 8:
      return u"beta";
    case 9:
      // The character after the "a" lies outside the basic plane and takes two UTF-16 units, which
      // the Backspace test needs.
      return u"a\U0001F600z";
    case 30:
      return u"abe";
    default:
      return u"n" + rtl::Utf8ToString(std::to_string(R));
  }
}

// Fields id (record R holds R), s0, s1, s2, a float price (R + 0.5) and a boolean flag;
// columns s0, s1 and s2, ten rows shown, the grid focused at record 20, column 1, with
// records 16 to 25 on screen.
class KeyboardTest : public TStdTest {
 public:
  // The grid is complete before a test body starts; tests that need a clean state between cases
  // call Build again.
  KeyboardTest() { Build(); }

  // A fresh table and grid, as the fixture starts with.
  void Build() {
    // A second call must free the old grid before the dataset and source it is bound to are
    // replaced below. On the first call Grid is still null.
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = nullptr;
    DataSet.reset(rtl::Create<db::TMemoryDataSet>(nullptr));
    Source.reset(rtl::Create<db::TDataSource>(nullptr));
    Searches.clear();
    // Fields must be defined before the records are added, and in the same order as the values
    // passed to AddRecordData: id, s0 to s2, price, flag.
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    for (int c = 0; c < 3; ++c)
      DataSet->FieldDefs()->Add(u"s" + rtl::Utf8ToString(std::to_string(c)), db::ftString, 20);
    DataSet->FieldDefs()->Add(u"price", db::ftFloat);
    DataSet->FieldDefs()->Add(u"flag", db::ftBoolean);
    for (int r = 0; r < 50; ++r) {
      const rtl::String x = u"x" + rtl::Utf8ToString(std::to_string(r));
      // For r = 20 the record is 20, "n20", "x20", "x20", 20.5, true. Since s1 and s2 carry the
      // record number, a value copied from a neighbouring record can be recognised.
      DataSet->AddRecordData({rtl::Variant(r), rtl::Variant(KeysFirstText(r)), rtl::Variant(x), rtl::Variant(x),
                              rtl::Variant(r + 0.5), rtl::Variant(r % 2 == 0)});
    }
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TKeysGridVd>(0, 0, 380, 200);
    // The grid gets this fixture's own centre, so the search handler installed on it below is the
    // one its searches reach.
    Grid->SetCenter(Centre.get());
    for (int c = 0; c < 3; ++c) {
      // Only s0, s1 and s2 get columns; tests that need flag or price add a column themselves,
      // which then has index 3.
      TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(u"s" + rtl::Utf8ToString(std::to_string(c)));
      column->SetWidth(80);
    }
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->LayoutChanged();
    // Ten data rows, whatever the fixed text engine makes of a row's height.
    static int fitted = 0;
    // Tries heights from 120 up until exactly ten rows fit. The height found is kept in a static,
    // so later builds, one for each table case, normally succeed on their first try; if it no
    // longer fits, the search goes on upwards from there.
    for (int h = fitted != 0 ? fitted : 120; h < 400; ++h) {
      Grid->SetBounds(0, 0, 380, h);
      Grid->RecalcRowLayout();
      // Both counts must be ten: the link's buffer decides how many records are held round the
      // current one, and the visible rows decide what paging and Ctrl+PgUp or Ctrl+PgDn aim at.
      if (Grid->DataLink()->BufferCount() == 10 && Grid->VisibleRowCount() == 10) {
        fitted = h;
        break;
      }
    }
    // Reports the case where no height below 400 gave ten rows, as nearly every expected record
    // number would then be wrong.
    EXPECT_EQ(Grid->DataLink()->BufferCount(), 10);
    // These hooks are global variables, not members of the grid, so the destructor has to set them
    // back to null.
    CutGridSelectionToClipboardProcVd = &KeysFakeCut;
    CopyGridSelectionToClipboardProcVd = &KeysFakeCopy;
    PasteGridFromClipboardProcVd = &KeysFakePaste;
    DeleteGridSelectionProcVd = &KeysFakeDelete;
    FindDialogProcVd = &KeysFakeFindDialog;
    // The logs are global too. Without clearing them here a command from one table case would be
    // counted in the next.
    g_keyCommands.clear();
    g_keyFinds.clear();
    // Logs the text of each search and then runs the default one, so a test can check both how
    // often typing searched and which record was found.
    Centre->SetOnLocateText([this](rtl::TObject* Sender, const rtl::String& FieldName, const rtl::String& Text,
                                   TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                   TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                   rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& Check) {
      Searches.push_back(KeysU8(Text));
      return Centre->DefaultLocateText(static_cast<TCustomDBGridVd*>(Sender), FieldName, Text, Options, Direction,
                                       Matching, TreeFindRange, TimeOut, Check);
    });
    // Focus comes first so that injected keys reach the grid. The queue is pumped last, so
    // messages left over from the set-up are handled before the first key of a test.
    Grid->SetFocus();
    GoTo(20);
    Grid->SetSelectedIndex(1);
    H.Pump();
  }
  ~KeyboardTest() override {
    // The grid goes first, while the source and dataset it is bound to still exist; those are
    // members and are destroyed only after this body has run.
    rtl::Free(Grid);
    CutGridSelectionToClipboardProcVd = nullptr;
    CopyGridSelectionToClipboardProcVd = nullptr;
    PasteGridFromClipboardProcVd = nullptr;
    DeleteGridSelectionProcVd = nullptr;
    FindDialogProcVd = nullptr;
  }

  // Record R current with records R - 4 to R + 5 on screen.
  void GoTo(int R) {
    // The detour fixes the scroll position as well as the record. For R = 20 the cursor goes to
    // 25, which becomes the bottom row with 16 at the top, and five back then lands on 20 without
    // scrolling. R must not exceed 44, because record 49 is the last and a longer move would be
    // cut short; below 4 the window simply starts at record 0.
    DataSet->First();
    DataSet->MoveBy(R + 5);
    DataSet->MoveBy(-5);
  }
  // The id of the current record; -1 on a new one.
  [[nodiscard]] int Current() const {
    // A new record has no id yet, so a null id stands for it; real ids start at 0, which leaves -1
    // free.
    db::TField* id = DataSet->FieldByName(u"id");
    return id->IsNull() ? -1 : static_cast<int>(id->AsInteger());
  }
  // Selects the given records and returns to the one that was current. Multi-select stays on
  // afterwards, which also affects later Shift moves in the same test.
  void Bookmark(std::initializer_list<int> Records) {
    SetOption(Grid, dgMultiSelect, true);
    const db::TBookmark here = DataSet->Bookmark();
    for (int r : Records) {
      DataSet->First();
      DataSet->MoveBy(r);
      // Selecting works on the current record only, so the dataset has to visit each record in
      // turn.
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    DataSet->GotoBookmark(here);
  }
  // "" for no selection, "rect", "all", or the bookmarked records as ranges ("3-4,20").
  std::string Selection() {
    // Every selection type but bookmarks returns at once; only bookmarks go on to the walk below,
    // which moves the dataset.
    switch (Grid->SelectionVd()->SelectionType()) {
      case gstNon:
        return "";
      case gstRectangle:
        return "rect";
      case gstColumns:
        return "cols";
      case gstAll:
        return "all";
      case gstRecordBookmarks:
        break;
    }
    std::vector<int> ids;
    const db::TBookmark here = DataSet->Bookmark();
    // With controls disabled the grid does not follow the walk. The cursor is put back before they
    // are enabled again, so the grid finds the record it had.
    DataSet->DisableControls();
    for (rtl::Integer i = 0; i < Grid->SelectedRows()->Count(); ++i) {
      DataSet->GotoBookmark(Grid->SelectedRows()->GetItem(i));
      ids.push_back(Current());
    }
    DataSet->GotoBookmark(here);
    DataSet->EnableControls();
    // Joining ids into ranges needs ascending order, and the order in which the rows were selected
    // should not matter to the expected text.
    std::sort(ids.begin(), ids.end());
    std::string text;
    // Each round takes one run of consecutive ids. For 3, 4, 20 the first round has i = 0 and j =
    // 1 and writes "3-4", the second starts at i = 2 and adds ",20".
    for (std::size_t i = 0; i < ids.size();) {
      std::size_t j = i;
      while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
      if (!text.empty()) text += ",";
      text += std::to_string(ids[i]);
      if (j > i) text += "-" + std::to_string(ids[j]);
      i = j + 1;
    }
    return text;
  }
  void Type(const char* Text) { H.Type(rtl::Utf8ToString(Text)); }
  [[nodiscard]] std::string SearchText() const { return KeysU8(Grid->InplaceSearch().Text); }

  // Rows get the same height wherever the test runs. Being declared first, this member is set up
  // before the dataset, source and centre and destroyed after them.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
  // A plain pointer that Build and the destructor free by hand, so that the grid goes before the
  // owned members it uses.
  TKeysGridVd* Grid = nullptr;
  // One entry for each search the grid asked its centre for, in order; Build empties it.
  std::vector<std::string> Searches;
};

// --- The key tables.

using TSetup = std::function<void(KeyboardTest&)>;

// Runs each row of the table on a freshly built grid: set-up, one key press, then the record,
// column, selection, dataset state, whether the key was taken, the clipboard command and the
// record count.
TEST_F(KeyboardTest, KeyTables) {
  const TSetup None = [](KeyboardTest&) {};
  const TSetup Multi = [](KeyboardTest& T) { SetOption(T.Grid, dgMultiSelect, true); };
  // Multi-select without rectangles: extending selects records.
  const TSetup MultiRows = [](KeyboardTest& T) {
    SetOption(T.Grid, dgMultiSelect, true);
    // Leaving gstRectangle out is what turns Shift+PgDn from "rect" into the record range "20-30".
    T.Grid->SetAllowedSelections({gstRecordBookmarks, gstColumns, gstAll});
  };
  const TSetup RowSelect = [](KeyboardTest& T) { SetOption(T.Grid, dgRowSelect, true); };
  // Records 3 and 4 are off screen and away from record 20, so a selection that was kept, cleared
  // or added to can be told apart: Ctrl+Shift+PgUp gives "3-4,16-20".
  const TSetup Bookmarks34 = [](KeyboardTest& T) { T.Bookmark({3, 4}); };
  // Selects the current record itself, which gives cut and delete something to work on.
  const TSetup Bookmark20 = [](KeyboardTest& T) { T.Bookmark({20}); };
  // Without this, Ctrl+Delete would put up its question, and these cases prepare no answer to it.
  const TSetup NoConfirm = [](KeyboardTest& T) { SetOption(T.Grid, dgConfirmDelete, false); };
  const TSetup ReadOnly = [](KeyboardTest& T) { T.Grid->SetReadOnly(true); };
  // Allows only the given edit actions and then runs a further set-up. An empty set is a case of
  // its own: Ctrl+C is still taken, but no command runs.
  const auto Actions = [](
                           TGridEditActionsVd Value, TSetup Then = [](KeyboardTest&) {}) -> TSetup {
    return [Value, Then](KeyboardTest& T) {
      T.Grid->SetEditActions(Value);
      // Puts text on the clipboard, so a paste case cannot fail merely because there is nothing to
      // paste.
      ui::Clipboard()->SetAsText(u"pasted");
      Then(T);
    };
  };
  // Runs A before B, which matters where B relies on or overrides what A set.
  const auto Both = [](TSetup A, TSetup B) -> TSetup {
    return [A, B](KeyboardTest& T) {
      A(T);
      B(T);
    };
  };
  // Only column 1 stays visible, so Home and End have no other column to go to and move to the
  // first and last record instead.
  const TSetup OneColumn = [](KeyboardTest& T) {
    T.Grid->Columns()->Columns(0)->SetVisible(false);
    T.Grid->Columns()->Columns(2)->SetVisible(false);
  };
  // Record is -1 for a new record and an empty Command means none may run. Selection and Count are
  // compared only when State is dsBrowse, so the values given in the Insert and Ctrl+' rows are
  // not checked.
  struct Case {
    const char* Name;
    TSetup Setup;
    win::WORD Key;
    int Shift;
    int Record;
    int Col;
    std::string Selection;
    db::TDataSetState State;
    bool Consumed;
    std::string Command;
    int Count;
  };
  using db::dsBrowse;
  using db::dsInsert;
  // The numbers follow from record 20 with 16 to 25 shown: Ctrl+PgUp stops at 16 and Ctrl+PgDn at
  // 25, while plain PgUp and PgDn move ten records, to 10 and 30. A false Consumed does not mean
  // that nothing happened: PgDn, Home and the left and right arrows move and still leave Key as it
  // was.
  const Case cases[] = {
      // With Ctrl: the rows shown, the ends, the columns' ends.
      {"Ctrl+PgUp", None, win::VK_PRIOR, ksCtrl, 16, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Up", None, win::VK_UP, ksCtrl, 16, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Shift+PgUp", Multi, win::VK_PRIOR, ksCtrl | ksShift, 16, 1, "16-20", dsBrowse, true, "", 50},
      {"Ctrl+Shift+Up", Multi, win::VK_UP, ksCtrl | ksShift, 16, 1, "16-20", dsBrowse, true, "", 50},
      {"Ctrl+PgDn", None, win::VK_NEXT, ksCtrl, 25, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Down", None, win::VK_DOWN, ksCtrl, 25, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Shift+PgDn", Multi, win::VK_NEXT, ksCtrl | ksShift, 25, 1, "20-25", dsBrowse, true, "", 50},
      {"Ctrl+Shift+Down", Multi, win::VK_DOWN, ksCtrl | ksShift, 25, 1, "20-25", dsBrowse, true, "", 50},
      {"Ctrl+Shift+PgDn without multi-select", None, win::VK_NEXT, ksCtrl | ksShift, 25, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+End", None, win::VK_END, ksCtrl, 49, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Home", None, win::VK_HOME, ksCtrl, 0, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Shift+End", Multi, win::VK_END, ksCtrl | ksShift, 49, 1, "20-49", dsBrowse, true, "", 50},
      {"Ctrl+Shift+Home", Multi, win::VK_HOME, ksCtrl | ksShift, 0, 1, "0-20", dsBrowse, true, "", 50},
      {"Ctrl+Left", None, win::VK_LEFT, ksCtrl, 20, 0, "", dsBrowse, true, "", 50},
      {"Ctrl+Right", None, win::VK_RIGHT, ksCtrl, 20, 2, "", dsBrowse, true, "", 50},
      // The selection goes before the vertical moves without Shift.
      {"Ctrl+PgUp clears", Bookmarks34, win::VK_PRIOR, ksCtrl, 16, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+PgDn clears", Bookmarks34, win::VK_NEXT, ksCtrl, 25, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+End clears", Bookmarks34, win::VK_END, ksCtrl, 49, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Home clears", Bookmarks34, win::VK_HOME, ksCtrl, 0, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Up clears", Bookmarks34, win::VK_UP, ksCtrl, 16, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Down clears", Bookmarks34, win::VK_DOWN, ksCtrl, 25, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Left keeps", Bookmarks34, win::VK_LEFT, ksCtrl, 20, 0, "3-4", dsBrowse, true, "", 50},
      {"Ctrl+Shift+PgUp adds", Bookmarks34, win::VK_PRIOR, ksCtrl | ksShift, 16, 1, "3-4,16-20", dsBrowse, true, "",
       50},
      {"Ctrl+PgUp keeps without dghClearSelection",
       Both(Bookmarks34, [](KeyboardTest& T) { SetOptionVd(T.Grid, dghClearSelection, false); }), win::VK_PRIOR, ksCtrl,
       16, 1, "3-4", dsBrowse, true, "", 50},
      // With Ctrl: the clipboard, deleting, selecting all.
      {"Ctrl+Insert", Actions({geaCopyVd}), win::VK_INSERT, ksCtrl, 20, 1, "", dsBrowse, true, "copy", 50},
      {"Ctrl+C", Actions({geaCopyVd}), 'C', ksCtrl, 20, 1, "", dsBrowse, true, "copy", 50},
      {"Ctrl+C without its action", Actions({}), 'C', ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Delete", NoConfirm, win::VK_DELETE, ksCtrl, 21, 1, "", dsBrowse, true, "", 49},
      {"Ctrl+Delete read-only", Both(NoConfirm, ReadOnly), win::VK_DELETE, ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Delete without the right",
       Both(NoConfirm,
            [](KeyboardTest& T) {
              // The right to delete is left out, so all 50 records must remain although the key is
              // taken.
              T.Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd});
            }),
       win::VK_DELETE, ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Delete of a selection", Actions({geaDeleteVd}, Bookmark20), win::VK_DELETE, ksCtrl, 20, 1, "20", dsBrowse,
       true, "delete", 50},
      {"Ctrl+Delete without a selection", Both(NoConfirm, Actions({geaDeleteVd})), win::VK_DELETE, ksCtrl, 21, 1, "",
       dsBrowse, true, "", 49},
      {"Ctrl+A bookmarks", Multi, 'A', ksCtrl, 20, 1, "0-49", dsBrowse, true, "", 50},
      {"Ctrl+A selects all", Actions({geaSelectAllVd}, Multi), 'A', ksCtrl, 20, 1, "all", dsBrowse, true, "", 50},
      {"Ctrl+A without multi-select", None, 'A', ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Shift+A", Actions({geaSelectAllVd}, Multi), 'A', ksCtrl | ksShift, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Alt+A", Multi, 'A', ksCtrl | ksAlt, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+V", Actions({geaPasteVd}), 'V', ksCtrl, 20, 1, "", dsBrowse, true, "paste", 50},
      {"Ctrl+V read-only", Actions({geaPasteVd}, ReadOnly), 'V', ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+X", Actions({geaCutVd}, Bookmark20), 'X', ksCtrl, 20, 1, "20", dsBrowse, true, "cut", 50},
      {"Ctrl+X without a selection", Actions({geaCutVd}), 'X', ksCtrl, 20, 1, "", dsBrowse, true, "", 50},
      {"Ctrl+Z", None, 'Z', ksCtrl, 20, 1, "", dsBrowse, false, "", 50},
      {"Ctrl+'", None, 222, ksCtrl, 20, 1, "", db::dsEdit, true, "", 50},
      // Without Ctrl.
      {"Tab", None, win::VK_TAB, 0, 20, 2, "", dsBrowse, true, "", 50},
      {"Shift+Tab", None, win::VK_TAB, ksShift, 20, 0, "", dsBrowse, true, "", 50},
      {"Enter", None, win::VK_RETURN, 0, 20, 1, "", dsBrowse, false, "", 50},
      {"Enter as Tab", [](KeyboardTest& T) { SetOptionVd(T.Grid, dghEnterAsTab, true); }, win::VK_RETURN, 0, 20, 2, "",
       dsBrowse, true, "", 50},
      {"Shift+Enter as Tab", [](KeyboardTest& T) { SetOptionVd(T.Grid, dghEnterAsTab, true); }, win::VK_RETURN, ksShift,
       20, 0, "", dsBrowse, true, "", 50},
      {"Esc", Bookmarks34, win::VK_ESCAPE, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"PgUp", None, win::VK_PRIOR, 0, 10, 1, "", dsBrowse, false, "", 50},
      {"PgDn", None, win::VK_NEXT, 0, 30, 1, "", dsBrowse, false, "", 50},
      {"PgDn clears", Bookmarks34, win::VK_NEXT, 0, 30, 1, "", dsBrowse, false, "", 50},
      {"Shift+PgDn", Multi, win::VK_NEXT, ksShift, 30, 1, "rect", dsBrowse, false, "", 50},
      {"Shift+PgDn by records", MultiRows, win::VK_NEXT, ksShift, 30, 1, "20-30", dsBrowse, false, "", 50},
      {"Shift+PgUp by records", MultiRows, win::VK_PRIOR, ksShift, 10, 1, "10-20", dsBrowse, false, "", 50},
      {"End", None, win::VK_END, 0, 20, 2, "", dsBrowse, false, "", 50},
      {"Home", None, win::VK_HOME, 0, 20, 0, "", dsBrowse, false, "", 50},
      {"Shift+End", Multi, win::VK_END, ksShift, 20, 2, "rect", dsBrowse, false, "", 50},
      {"End, rows selected", RowSelect, win::VK_END, 0, 49, 1, "", dsBrowse, false, "", 50},
      {"Home, rows selected", RowSelect, win::VK_HOME, 0, 0, 1, "", dsBrowse, false, "", 50},
      {"End, one column", OneColumn, win::VK_END, 0, 49, 1, "", dsBrowse, false, "", 50},
      {"Shift+End, one column", Both(OneColumn, Multi), win::VK_END, ksShift, 49, 1, "20-49", dsBrowse, false, "", 50},
      {"Shift+Home, one column", Both(OneColumn, Multi), win::VK_HOME, ksShift, 0, 1, "0-20", dsBrowse, false, "", 50},
      {"Left", None, win::VK_LEFT, 0, 20, 0, "", dsBrowse, false, "", 50},
      {"Right", None, win::VK_RIGHT, 0, 20, 2, "", dsBrowse, false, "", 50},
      {"Right clears", Bookmarks34, win::VK_RIGHT, 0, 20, 2, "", dsBrowse, false, "", 50},
      {"Shift+Right", Multi, win::VK_RIGHT, ksShift, 20, 2, "rect", dsBrowse, false, "", 50},
      {"Right, rows selected", RowSelect, win::VK_RIGHT, 0, 20, 1, "", dsBrowse, false, "", 50},
      {"Up", None, win::VK_UP, 0, 19, 1, "", dsBrowse, true, "", 50},
      {"Down", None, win::VK_DOWN, 0, 21, 1, "", dsBrowse, true, "", 50},
      {"Shift+Down", Multi, win::VK_DOWN, ksShift, 21, 1, "rect", dsBrowse, true, "", 50},
      {"Shift+Down by records", MultiRows, win::VK_DOWN, ksShift, 21, 1, "20-21", dsBrowse, true, "", 50},
      {"Shift+Up by records", MultiRows, win::VK_UP, ksShift, 19, 1, "19-20", dsBrowse, true, "", 50},
      {"Insert", Bookmarks34, win::VK_INSERT, 0, -1, 1, "", dsInsert, true, "", 50},
      {"Insert read-only", ReadOnly, win::VK_INSERT, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"Insert without editing", [](KeyboardTest& T) { SetOption(T.Grid, dgEditing, false); }, win::VK_INSERT, 0, 20, 1,
       "", dsBrowse, true, "", 50},
      {"Shift+Insert", Actions({geaPasteVd}), win::VK_INSERT, ksShift, 20, 1, "", dsBrowse, true, "paste", 50},
      {"Delete", None, win::VK_DELETE, 0, 20, 1, "", dsBrowse, false, "", 50},
      {"Shift+Delete", Actions({geaCutVd}, Bookmark20), win::VK_DELETE, ksShift, 20, 1, "20", dsBrowse, true, "cut",
       50},
      {"Shift+Delete without its action", Bookmark20, win::VK_DELETE, ksShift, 20, 1, "20", dsBrowse, true, "", 50},
      {"Numeric *", ReadOnly, win::VK_MULTIPLY, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"Numeric +", ReadOnly, win::VK_ADD, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"Numeric -", ReadOnly, win::VK_SUBTRACT, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"F2", None, win::VK_F2, 0, 20, 1, "", dsBrowse, true, "", 50},
      {"F5", None, win::VK_F5, 0, 20, 1, "", dsBrowse, false, "", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Options, selection and edit state of the previous case would otherwise carry over.
    Build();
    c.Setup(*this);
    // Checks that the set-up brought the cursor back. Row 4 of the ten means that 16 is at the
    // top, and the expected 16 and 25 depend on that, so a case that starts elsewhere ends the
    // test here.
    ASSERT_EQ(Current(), 20);
    ASSERT_EQ(Grid->DataLink()->ActiveRecord(), 4);
    Grid->Consumed = false;
    H.Press(c.Key, c.Shift);
    EXPECT_EQ(Current(), c.Record);
    EXPECT_EQ(Grid->SelectedIndex(), c.Col);
    EXPECT_EQ(DataSet->State(), c.State);
    // Selection() may walk the dataset through the bookmarks, which must not happen while a record
    // is being inserted or edited.
    if (c.State == dsBrowse) {
      EXPECT_EQ(Selection(), c.Selection);
    }
    EXPECT_EQ(Grid->Consumed, c.Consumed);
    EXPECT_EQ(g_keyCommands.empty() ? "" : g_keyCommands.back(), c.Command);
    // The size is checked as well as the last entry, so a command that ran twice is caught.
    EXPECT_EQ(g_keyCommands.size(), c.Command.empty() ? 0u : 1u);
    if (c.State == dsBrowse) {
      EXPECT_EQ(DataSet->RecordCount(), c.Count);
    }
  }
}

TEST_F(KeyboardTest, TheShortcutsComeBeforeTheTables) {
  // The cursor is on record 20 in column s1, so the value changes from "x20" to that of record 19.
  // The record is now being edited.
  H.Press(222, ksCtrl);
  EXPECT_EQ(KeysU8(DataSet->FieldByName(u"s1")->AsString()), "x19") << "the previous record's value";
  // Drops the edit and gives the focus back to the grid, so the next key meets it in browse state
  // and not in an editor.
  DataSet->Cancel();
  Grid->HideEditor();
  Grid->SetFocus();

  // The search panel's shortcut, Ctrl+F as the incremental search's, wins while the panel
  // is enabled.
  SetOptionVd(Grid, dghIncSearch, true);
  // Both the panel and the incremental search now answer to Ctrl+F; the two checks below show that
  // only the panel did.
  Grid->SearchPanel()->SetEnabled(true);
  H.Press('F', ksCtrl);
  EXPECT_TRUE(Grid->SearchEditorMode());
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  Grid->SetSearchEditorMode(false);
  // With the panel disabled the same key must reach the incremental search.
  Grid->SearchPanel()->SetEnabled(false);
  H.Press('F', ksCtrl);
  EXPECT_FALSE(Grid->SearchEditorMode());
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  // Ends the search so that Ctrl+K is tried on the grid in its ordinary state.
  Grid->StopInplaceSearch();

  // A cell button's shortcut is the grid's key in the button's column only.
  H.Press('K', ksCtrl);
  // Shows first that Ctrl+K means nothing to the grid, so that a later true Consumed can only come
  // from the button.
  EXPECT_FALSE(Grid->Consumed);
  // Column 1 is the current one, so the new button's shortcut applies at once; after the move left
  // to column 0 the same key is refused again.
  Grid->Columns()->Columns(1)->CellButtons()->Add()->SetShortCut(ui::ShortCut('K', {ui::ssCtrl}));
  H.Press('K', ksCtrl);
  EXPECT_TRUE(Grid->Consumed);
  H.Press(win::VK_LEFT);
  H.Press('K', ksCtrl);
  EXPECT_FALSE(Grid->Consumed);
}

// --- Deleting.

TEST_F(KeyboardTest, CtrlDeleteAsksOneQuestionForTheBookmarkedRowsOrTheRecord) {
  struct Case {
    const char* Name;
    std::initializer_list<int> Bookmarked;
    bool Confirm;
    int Answer;  // 0: the box is closed; -1: no box
    const char* Question;
    int Count;
  };
  const Case cases[] = {
      {"two rows, OK", {3, 4}, true, ui::mrOk, "Delete all selected records?", 48},
      {"two rows, Cancel", {3, 4}, true, ui::mrCancel, "Delete all selected records?", 50},
      {"two rows, closed", {3, 4}, true, 0, "Delete all selected records?", 50},
      {"one row, OK", {3}, true, ui::mrOk, "Delete record?", 49},
      {"the record, OK", {}, true, ui::mrOk, "Delete record?", 49},
      {"two rows without dgConfirmDelete", {3, 4}, false, -1, "", 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();
    SetOption(Grid, dgMultiSelect, true);
    // With no bookmarks the question and the deletion concern the current record, 20.
    if (c.Bookmarked.size() > 0) Bookmark(c.Bookmarked);
    SetOption(Grid, dgConfirmDelete, c.Confirm);
    // The number of dialogs so far is kept, since Build does not reset it; only the growth is
    // compared.
    const std::size_t asked = H.Dialogs().size();
    if (c.Answer > 0) {
      H.AnswerNext(win::TDialogAnswer{c.Answer, {}, 0, false}, rtl::Utf8ToString(c.Question));
    } else if (c.Answer == 0) {
      // To close the box without choosing a button, the idle callback is registered before the
      // key, because the key press does not return while the modal box is open. The callback then
      // finds exactly one box and sends it WM_CLOSE.
      H.ShowNextDialog(rtl::Utf8ToString(c.Question));
      H.OnIdle([] {
        ASSERT_EQ(ui::OpenMessageBoxes().size(), 1u);
        win::SendMessage(ui::OpenMessageBoxes()[0], win::WM_CLOSE, 0, 0);
      });
    }
    H.Press(win::VK_DELETE, ksCtrl);
    // One question at most, even for two bookmarked rows, and none at all where Answer is -1.
    EXPECT_EQ(H.Dialogs().size(), asked + (c.Answer >= 0 ? 1u : 0u));
    EXPECT_EQ(DataSet->RecordCount(), c.Count);
    if (c.Count < 50 && c.Bookmarked.size() > 0) {
      // The bookmarked rows went, not the current record.
      EXPECT_TRUE(DataSet->Locate(u"id", rtl::Variant(20), {}));
      // The records named in the set-up must be gone, while record 20, which was current but not
      // bookmarked, was found just above.
      for (int r : c.Bookmarked) EXPECT_FALSE(DataSet->Locate(u"id", rtl::Variant(r), {}));
    }
    // An answer left over would mean that the expected question never came, and it would be used
    // up by the next case.
    EXPECT_EQ(H.AnswersLeft(), 0u);
  }
}

// --- Moving.

TEST_F(KeyboardTest, DownPastTheLastRecordAppendsOnceAndUpTakesTheNewRecordBack) {
  // Starts from record 49, the last one, so that Down has no record to go to.
  H.Press(win::VK_END, ksCtrl);
  ASSERT_EQ(Current(), 49);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(DataSet->State(), db::dsInsert);
  EXPECT_EQ(Current(), -1);
  // The new record has no values yet, so a second Down must neither post it nor add another.
  H.Press(win::VK_DOWN);
  EXPECT_EQ(DataSet->State(), db::dsInsert) << "an untouched new record stays";
  EXPECT_EQ(Current(), -1);
  // Up drops the untouched record instead of posting it, so the count below is still 50.
  H.Press(win::VK_UP);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(Current(), 49);
  EXPECT_EQ(DataSet->RecordCount(), 50);

  // Without the right to append, the last record is the end.
  Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd});
  H.Press(win::VK_DOWN);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(Current(), 49);
}

TEST_F(KeyboardTest, TabRoundTheRecordsEndsGoesToTheOtherEndOfTheNextRecord) {
  // Makes Enter act like Tab, so the step round the end is tried with Enter going forward and
  // Shift+Tab going back.
  SetOptionVd(Grid, dghEnterAsTab, true);
  // Column 2 is the last, so the next step has to leave record 20: it lands on record 21, column
  // 0, and Shift+Tab returns to record 20, column 2.
  Grid->SetSelectedIndex(2);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Current(), 21);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  H.Press(win::VK_TAB, ksShift);
  EXPECT_EQ(Current(), 20);
  EXPECT_EQ(Grid->SelectedIndex(), 2);
  // A column that cannot take the focus by Tab is passed over.
  Grid->Columns()->Columns(1)->SetReadOnly(true);
  // Column 1 is read-only now, so one step back from column 2 goes straight to column 0.
  H.Press(win::VK_TAB, ksShift);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
}

TEST_F(KeyboardTest, EscEndsAColumnSizingAndHidesTheEditorUnlessItAlwaysShows) {
  // A column's right title edge, pressed.
  const gfx::TRect title = Grid->CellRect(Grid->IndicatorOffset() + 1, 0);
  // One pixel inside the right edge and half-way down the title is where a drag sizes the column.
  // The cell rectangle is in client coordinates, while the mouse call takes screen ones.
  H.MouseDown(Grid->ClientToScreen(gfx::TPoint{title.Right - 1, (title.Top + title.Bottom) / 2}));
  ASSERT_EQ(Grid->GridState(), gsColSizingVd);
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
  EXPECT_TRUE(Grid->Consumed);
  // Released 30 pixels further right; had the sizing still been going on, the width would have
  // changed from 80.
  H.MouseUp(Grid->ClientToScreen(gfx::TPoint{title.Right + 30, (title.Top + title.Bottom) / 2}));
  EXPECT_EQ(Grid->Columns()->Columns(1)->Width(), 80) << "the release after Esc sizes nothing";

  H.Press(win::VK_F2);
  ASSERT_TRUE(Grid->EditorMode());
  ASSERT_TRUE(Grid->IsInplaceEditorVisible());
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Grid->IsInplaceEditorVisible());

  SetOption(Grid, dgAlwaysShowEditor, true);
  Grid->ShowEditor();
  ASSERT_TRUE(Grid->IsInplaceEditorVisible());
  // Moves the focus from the editor to the grid, so that Esc is handled by the grid itself, which
  // must leave an always-shown editor in place.
  Grid->SetFocus();
  H.Press(win::VK_ESCAPE);
  EXPECT_TRUE(Grid->IsInplaceEditorVisible());
}

// --- Extending a record selection.

// Counts what the dataset tells its visual controls.
class TKeysCountingLink : public db::TDataLink {
 public:
  // Registers the link as a visual control, the kind of listener whose notifications this test
  // counts.
  TKeysCountingLink() { SetVisualControl(true); }
  int Changes = 0;
  int Scrolls = 0;

 protected:
  // Counts only and does not call the base class; a change and a scroll are told apart because a
  // run of single moves would show up as scrolls.
  void DataSetChanged() override { ++Changes; }
  void DataSetScrolled(rtl::Integer) override { ++Scrolls; }
};

TEST_F(KeyboardTest, ShiftArrowsSelectRecordsAndGivingGroundBackUnselectsThem) {
  SetOption(Grid, dgRowSelect, true);
  SetOption(Grid, dgMultiSelect, true);
  // Three steps down from record 20 select 20 to 23. The step up afterwards leaves 23 and
  // unselects it, as the range shrinks back towards its anchor at 20.
  for (int i = 0; i < 3; ++i) H.Press(win::VK_DOWN, ksShift);
  EXPECT_EQ(Selection(), "20-23");
  H.Press(win::VK_UP, ksShift);
  EXPECT_EQ(Current(), 22);
  EXPECT_EQ(Selection(), "20-22");
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Selection(), "") << "a plain move clears";

  // With Ctrl the records take the opposite of the anchor's state: selected ones unselected.
  Build();
  // The anchor, record 20, is selected, so Ctrl+Shift+Down to 25, the last row shown, unselects 20
  // to 25. Record 30 lies outside the run and stays selected.
  Bookmark({20, 21, 22, 23, 24, 25, 30});
  SetOption(Grid, dgRowSelect, true);
  H.Press(win::VK_DOWN, ksCtrl | ksShift);
  EXPECT_EQ(Current(), 25);
  EXPECT_EQ(Selection(), "30");

  // To the end in one run, the dataset's controls hearing of it once.
  Build();
  SetOption(Grid, dgMultiSelect, true);
  // Attached only now, just before the key, so the notifications from building the grid are not
  // counted.
  TKeysCountingLink link;
  link.SetDataSource(Source.get());
  H.Press(win::VK_END, ksCtrl | ksShift);
  // The key passes over 29 records, yet no scroll and only a single change may be reported: the
  // move is made as one run, not record by record.
  EXPECT_EQ(link.Scrolls, 0);
  EXPECT_EQ(link.Changes, 1);
  // Detached before Selection(), which moves the dataset itself.
  link.SetDataSource(nullptr);
  EXPECT_EQ(Current(), 49);
  EXPECT_EQ(Selection(), "20-49");
}

// --- Values changed in place.

TEST_F(KeyboardTest, DeleteEmptiesACheckBoxThroughEditingUnlessItsFieldIsRequired) {
  // The boolean field gets a column at index 3, and the grid shows it as a check box without being
  // told to.
  Grid->Columns()->Add()->SetFieldName(u"flag");
  Grid->LayoutChanged();
  Grid->SetSelectedIndex(3);
  ASSERT_EQ(Grid->SelectedIndex(), 3);
  ASSERT_EQ(Grid->Columns()->Columns(3)->GetBarType(), ctCheckboxes);
  db::TField* flag = DataSet->FieldByName(u"flag");
  // A required field may not become null: the key is taken but the value stays and no edit begins.
  flag->SetRequired(true);
  H.Press(win::VK_DELETE);
  EXPECT_TRUE(Grid->Consumed);
  EXPECT_FALSE(flag->IsNull());
  EXPECT_EQ(DataSet->State(), db::dsBrowse);

  flag->SetRequired(false);
  // Now the value goes to null and the dataset stays in dsEdit, so the change is pending and not
  // yet posted.
  H.Press(win::VK_DELETE);
  EXPECT_TRUE(Grid->Consumed);
  EXPECT_TRUE(flag->IsNull());
  EXPECT_EQ(DataSet->State(), db::dsEdit);

  // A space steps the value.
  DataSet->Cancel();
  const bool before = flag->AsBoolean();
  H.Press(win::VK_SPACE);
  EXPECT_EQ(flag->AsBoolean(), !before);
}

TEST_F(KeyboardTest, F2TurnsTheEditorOnAndInsertInsertsOrAppends) {
  H.Press(win::VK_F2);
  EXPECT_TRUE(Grid->EditorMode());
  H.Press(win::VK_ESCAPE);

  H.Press(win::VK_INSERT);
  ASSERT_EQ(DataSet->State(), db::dsInsert);
  DataSet->FieldByName(u"id")->SetAsInteger(100);
  DataSet->Post();
  // The position of the new record is found from its neighbour: the one after it must be 20, so it
  // was inserted before the record that was current.
  DataSet->Next();
  EXPECT_EQ(Current(), 20) << "inserted before the current record";

  Build();
  // Without alopInsertVd but with alopAppendVd the Insert key adds at the end instead, so the
  // record before the new one is 49.
  Grid->SetAllowedOperations({alopUpdateVd, alopDeleteVd, alopAppendVd});
  H.Press(win::VK_INSERT);
  ASSERT_EQ(DataSet->State(), db::dsInsert);
  DataSet->FieldByName(u"id")->SetAsInteger(100);
  DataSet->Post();
  DataSet->Prior();
  EXPECT_EQ(Current(), 49) << "appended after the last record";
}

// --- Row panels.

TEST_F(KeyboardTest, ARowPanelsArrowsGoFromCellToCellAndKeepToTheirColumn) {
  // s0 and s1 side by side on the first line, s2 under both.
  Grid->RowPanel()->SetActive(true);
  // In this mode the arrows step between the cells inside the panel before they leave the record.
  Grid->RowPanel()->SetNavKeysNavigationType(rpntCellToCellVd);
  const int lines[] = {0, 0, 1};
  const int widths[] = {60, 60, 120};
  for (int i = 0; i < 3; ++i) {
    TColumnVd* column = Grid->Columns()->Columns(i);
    column->SetInRowLinePos(lines[i]);
    column->SetInRowLineHeight(1);
    column->SetWidth(widths[i]);
  }
  // The panel has to be laid out again with the new lines and widths before the grid recomputes
  // its own layout.
  Grid->Columns()->RelayoutCellsInRowPanel();
  Grid->LayoutChanged();
  // The panel puts its columns in its own order; they are known by their fields here.
  const auto at = [this] { return KeysU8(Grid->Columns()->Columns(Grid->SelectedIndex())->FieldName()); };
  // Looks the column up by field at each use, since an index noted before the panel was laid out
  // could point to another column.
  const auto select = [this](const char16_t* Field) { Grid->SetSelectedIndex(Grid->FindFieldColumn(Field)->Index()); };
  select(u"s0");
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(at(), "s1");
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(at(), "s2") << "on to the next line";
  H.Press(win::VK_LEFT);
  EXPECT_EQ(at(), "s1");

  struct Step {
    win::WORD Key;
    int Record;
    const char* Col;
  };
  // From s1: down under it, on to the next record's s1 (not s0, the first of the line),
  // and back up the same way.
  const Step steps[] = {{win::VK_DOWN, 20, "s2"}, {win::VK_DOWN, 21, "s1"}, {win::VK_DOWN, 21, "s2"},
                        {win::VK_UP, 21, "s1"},   {win::VK_UP, 20, "s2"},   {win::VK_UP, 20, "s1"}};
  for (const Step& s : steps) {
    H.Press(s.Key);
    EXPECT_EQ(Current(), s.Record);
    EXPECT_EQ(at(), s.Col);
    EXPECT_TRUE(Grid->Consumed);
  }
  // The first record's top cell stays where it is.
  DataSet->First();
  select(u"s0");
  // There is neither a line above nor a record before, so Up must change nothing.
  H.Press(win::VK_UP);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(at(), "s0");
}

// --- The incremental search from the keyboard.

class IncSearchKeysTest : public KeyboardTest {
 public:
  // Runs after the base constructor has built the grid. A test here that called Build again would
  // lose these settings.
  IncSearchKeysTest() {
    SetOptionVd(Grid, dghIncSearch, true);
    // In a read-only column typing has no editor to open, so the characters go to the search.
    Grid->Columns()->Columns(0)->SetReadOnly(true);
    Grid->SetSelectedIndex(0);
    GoTo(20);
  }
};

TEST_F(IncSearchKeysTest, TypingInAColumnTheGridSearchesStartsWithTheFirstTimeOutAndKeepsTheCurrentOne) {
  // The first character alone starts the search and sets its time-out of 1500.
  Type("a");
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Grid->InplaceSearch().TimeOut, 1500);
  Type("b");
  // Each character starts a new search for the whole text so far. Record 6, "abc", is found
  // although the search began at record 20, from where the next match downwards would be 30.
  EXPECT_EQ(Searches, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(SearchText(), "ab");
  EXPECT_EQ(Current(), 6);
  EXPECT_FALSE(Grid->IsInplaceEditorVisible());
  // Tries both sides of the limit: still searching at 1499, over at 1500.
  H.Advance(1499);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  H.Advance(1);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);

  // Started by Ctrl+F, it keeps its lack of time-out as the text grows.
  H.Press('F', ksCtrl);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  Type("ab");
  EXPECT_EQ(Grid->InplaceSearch().TimeOut, -1);
  H.Advance(60000);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
}

TEST_F(IncSearchKeysTest, AnEditableColumnSearchesOnlyWhenTheGridPrefersSearching) {
  // Undoes the fixture's read-only setting, so that typing can open the editor.
  Grid->Columns()->Columns(0)->SetReadOnly(false);
  Type("a");
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  EXPECT_TRUE(Grid->IsInplaceEditorVisible()) << "the character opened the editor";
  // Closes the editor and returns the focus, so the second "a" is typed into the grid with nothing
  // open; this time the option sends it to the search, which finds record 5.
  H.Press(win::VK_ESCAPE);
  H.Press(win::VK_ESCAPE);
  Grid->SetFocus();
  SetOptionVd(Grid, dghPreferIncSearch, true);
  Type("a");
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Current(), 5);
}

TEST_F(IncSearchKeysTest, EnterEscAndF2EndTheSearchAndThenDoWhatTheyDo) {
  // Gives Enter something to do after it has ended the search: it moves on to column 1, as the
  // first case expects.
  SetOptionVd(Grid, dghEnterAsTab, true);
  Grid->Columns()->Columns(0)->SetReadOnly(false);
  SetOptionVd(Grid, dghPreferIncSearch, true);
  struct Case {
    const char* Name;
    win::WORD Key;
    int Col;
    bool EditorMode;
  };
  const Case cases[] = {
      {"Enter", win::VK_RETURN, 1, false}, {"Esc", win::VK_ESCAPE, 0, false}, {"F2", win::VK_F2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Puts back by hand what the last case changed, since Enter leaves column 1 current and F2
    // leaves editor mode on. Build would also wipe the options set above.
    Grid->HideEditor();
    Grid->SetEditorMode(false);
    Grid->SetSelectedIndex(0);
    Grid->SetFocus();
    Type("a");
    ASSERT_TRUE(Grid->InplaceSearch().Searching);
    H.Press(c.Key);
    EXPECT_FALSE(Grid->InplaceSearch().Searching);
    EXPECT_EQ(Grid->SelectedIndex(), c.Col);
    EXPECT_EQ(Grid->EditorMode(), c.EditorMode);
    EXPECT_TRUE(Grid->Consumed);
  }
}

TEST_F(IncSearchKeysTest, BackspaceTakesOneCharacterBackAPairOfSurrogatesWhole) {
  // The text is "a" and one character of two UTF-16 units, so three units arrive but only two
  // searches may follow, the second with the pair complete. Record 9 is the only one that matches
  // it.
  Type("a\xF0\x9F\x98\x80");
  ASSERT_EQ(SearchText(), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(Current(), 9);
  EXPECT_EQ(Searches, (std::vector<std::string>{"a", "a\xF0\x9F\x98\x80"})) << "the pair is one character";
  win::MSG pending{};
  // Looks without removing anything: a low half still queued would later be searched as a
  // character of its own.
  EXPECT_FALSE(win::PeekMessage(pending, Grid->Handle(), win::WM_CHAR, win::WM_CHAR, win::PM_NOREMOVE))
      << "the low half was taken out of the queue";
  H.Press(win::VK_BACK);
  EXPECT_EQ(SearchText(), "a");
  EXPECT_TRUE(Grid->Consumed);
  // Removes the last character. The third Backspace finds the text already empty and must leave
  // the search running.
  H.Press(win::VK_BACK);
  EXPECT_EQ(SearchText(), "");
  H.Press(win::VK_BACK);
  EXPECT_EQ(SearchText(), "");
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  // Shortening the text does not move the cursor: "a" alone would first match record 5, yet record
  // 9 stays current.
  EXPECT_EQ(Current(), 9);
}

TEST_F(IncSearchKeysTest, CtrlFStartsASearchAndAgainHandsItsTextToTheFindDialog) {
  H.Press('F', ksCtrl);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Grid->InplaceSearch().TimeOut, -1);
  EXPECT_EQ(SearchText(), "");
  Type("ab");
  // The second Ctrl+F ends the search and passes on what was typed, so the dialog request carries
  // "ab" and is modal.
  H.Press('F', ksCtrl);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  ASSERT_EQ(g_keyFinds.size(), 1u);
  EXPECT_EQ(g_keyFinds[0].Text, "ab");
  EXPECT_TRUE(g_keyFinds[0].Modal);

  // Without the incremental search Ctrl+F is the find dialog's alone.
  SetOptionVd(Grid, dghIncSearch, false);
  H.Press('F', ksCtrl);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(g_keyFinds.size(), 2u);
  SetOptionVd(Grid, dghDialogFind, false);
  H.Press('F', ksCtrl);
  EXPECT_EQ(g_keyFinds.size(), 2u);
  EXPECT_FALSE(Grid->Consumed);
}

TEST_F(IncSearchKeysTest, CtrlEnterFindsTheNextMatchAndTheClipboardExtendsTheText) {
  Type("ab");
  ASSERT_EQ(Current(), 6);
  // Goes on from the current match: 6 to 7, then past the records between to 30. With Shift it
  // goes back to 7.
  H.Press(win::VK_RETURN, ksCtrl);
  EXPECT_EQ(Current(), 7);
  H.Press(win::VK_RETURN, ksCtrl);
  EXPECT_EQ(Current(), 30);
  H.Press(win::VK_RETURN, ksCtrl | ksShift);
  EXPECT_EQ(Current(), 7);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);

  // During a search a paste adds to the search text and not to the record. "ab" and "c" give
  // "abc", which only record 6 matches, so the cursor goes back from 7.
  ui::Clipboard()->SetAsText(u"c");
  H.Press('V', ksCtrl);
  EXPECT_EQ(SearchText(), "abc");
  EXPECT_EQ(Current(), 6);
  // A fresh search, so that Shift+Insert, the other paste key, is tried on "ab" as well; "abe"
  // matches only record 30.
  Grid->StopInplaceSearch();
  Type("ab");
  ui::Clipboard()->SetAsText(u"e");
  H.Press(win::VK_INSERT, ksShift);
  EXPECT_EQ(SearchText(), "abe");
  EXPECT_EQ(Current(), 30);
}

TEST_F(IncSearchKeysTest, AFullStopInANumericColumnIsTheLocalesDecimalSeparator) {
  // Keeps the global format settings and puts them back at the end of the test, so the comma does
  // not reach other tests.
  rtl::TFormatSettingsSaver saved;
  rtl::FormatSettings().DecimalSeparator = u',';
  TColumnVd* price = Grid->Columns()->Add();
  price->SetFieldName(u"price");
  price->SetReadOnly(true);
  Grid->LayoutChanged();
  Grid->SetSelectedIndex(3);
  ASSERT_EQ(Grid->SelectedIndex(), 3);
  // Starts well away from record 21, so arriving there proves that the search matched.
  GoTo(40);
  // The full stop is entered as a comma, and "21," is the start of "21,5", the price of record 21.
  Type("21.");
  EXPECT_EQ(SearchText(), "21,");
  EXPECT_EQ(Current(), 21);
}

TEST_F(IncSearchKeysTest, TheGridAsksForCharactersWhenItPrefersSearching) {
  // With editing off the grid needs no characters for an editor, so the answer depends on the
  // search option alone.
  SetOption(Grid, dgEditing, false);
  const auto wantsChars = [this] {
    // Windows sends WM_GETDLGCODE to ask a control which input it wants for itself; DLGC_WANTCHARS
    // in the reply claims the typed characters.
    return (win::SendMessage(Grid->Handle(), win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTCHARS) != 0;
  };
  EXPECT_FALSE(wantsChars());
  SetOptionVd(Grid, dghPreferIncSearch, true);
  EXPECT_TRUE(wantsChars());
}

}  // namespace
}  // namespace vd_test
