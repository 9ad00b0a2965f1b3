// The data grid's edit actions (the five checks, the data link's road and the grid's own),
// the hand-over of sort marking to the sorting, the sort-marked columns' values, and the
// grid's reaction to a new scroll position.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grids/axis/bars/lookup_data.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/data/grid_data_link.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/ui/actions.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// A data link that answers the actions as the test says, and counts what it was offered.
class TAnsweringLinkVd : public TGridDataLinkVd {
  RTL_CLASS(TAnsweringLinkVd, TGridDataLinkVd)
 public:
  explicit TAnsweringLinkVd(TCustomDBAxisGridVd* AGrid) : TGridDataLinkVd(AGrid) {}
  // Counting before answering lets a test prove that the link was asked even when it declines;
  // both methods give the same answer, Handles.
  bool UpdateAction(rtl::TComponent*) override {
    ++Updates;
    return Handles;
  }
  bool ExecuteAction(rtl::TComponent*) override {
    ++Executions;
    return Handles;
  }
  // False by default, so an action the link is offered passes on to the grid's own handling unless
  // a test says otherwise.
  bool Handles = false;
  int Updates = 0;
  int Executions = 0;
};

// A grid whose link answers as the test says. The framework has no standard edit action, so
// the grid's own road is reached by telling it which action stands for which.
class TActionsGridVd : public TCustomDBGridVd {
  RTL_CLASS(TActionsGridVd, TCustomDBGridVd)
 public:
  explicit TActionsGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // Gives the grid the answering link, which is what makes the unchecked cast in Link() correct.
  TAxisGridDataLinkVd* CreateDataLink() override { return rtl::Create<TAnsweringLinkVd>(this); }
  bool GetStandardEditAction(ui::TBasicAction* Action, TGridEditActionVd& Kind) override {
    auto it = Standard.find(Action);
    // An action the test has not registered is no standard one, and Kind is then left as it was.
    if (it == Standard.end()) return false;
    Kind = it->second;
    return true;
  }
  [[nodiscard]] TAnsweringLinkVd* Link() const { return static_cast<TAnsweringLinkVd*>(DataLink()); }
  std::map<ui::TBasicAction*, TGridEditActionVd> Standard;
};

// What the clipboard commands were asked, as the unit that provides them would be.
std::vector<std::string> g_commands;
// InstallCommands puts these four into the command variables. The text tells a call for the whole
// grid from one for the selection, so a test that expects "cut" also proves that IsAll was false.
void FakeCut(TCustomDBGridVd*, bool IsAll) { g_commands.push_back(IsAll ? "cut all" : "cut"); }
void FakeCopy(TCustomDBGridVd*, bool IsAll) { g_commands.push_back(IsAll ? "copy all" : "copy"); }
void FakePaste(TCustomDBGridVd*, bool IsAll) { g_commands.push_back(IsAll ? "paste all" : "paste"); }
void FakeDelete(TCustomDBGridVd*, bool IsAll) { g_commands.push_back(IsAll ? "delete all" : "delete"); }

// Puts Bytes on the clipboard under the format registered as Name.
void PutFormat(const rtl::String& Name, const std::string& Bytes) {
  ui::TClipboard* clipboard = ui::Clipboard();
  clipboard->Open();
  // Clearing first leaves Name as the one format put there, so text from an earlier step cannot
  // make a paste look possible.
  clipboard->Clear();
  // Clipboard data has to sit in a movable global block. After SetAsHandle the block belongs to
  // the clipboard, which is why nothing here frees it.
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, Bytes.size());
  std::copy(Bytes.begin(), Bytes.end(), static_cast<char*>(win::GlobalLock(block)));
  win::GlobalUnlock(block);
  clipboard->SetAsHandle(win::RegisterClipboardFormat(Name), block);
  clipboard->Close();
}

void PutImage() {
  gfx::TSurface image(4, 4);
  ui::TClipboard* clipboard = ui::Clipboard();
  clipboard->Open();
  clipboard->Clear();
  win::SetClipboardBitmap(image);
  clipboard->Close();
}

// The bound grid with text on the clipboard, every operation allowed and the first record
// selected.
class EditActionsTest : public TBoundGridTest<TActionsGridVd> {
 public:
  EditActionsTest() {
    SetOption(Grid, dgMultiSelect, true);
    SelectFirstRecord();
    ui::Clipboard()->SetAsText(u"12");
    H.Pump();
    // The log is global and outlives each test, so it starts empty here.
    g_commands.clear();
  }
  ~EditActionsTest() override {
    // The command variables are global too; left set, they would send a later test's commands to
    // the fakes.
    CutGridSelectionToClipboardProcVd = nullptr;
    CopyGridSelectionToClipboardProcVd = nullptr;
    PasteGridFromClipboardProcVd = nullptr;
    DeleteGridSelectionProcVd = nullptr;
    ui::Clipboard()->Clear();
  }
  void SelectFirstRecord() {
    // The selection works on the current record, so the dataset moves first; clearing in between
    // leaves exactly one record selected.
    Table.DataSet->First();
    Grid->SelectedRows()->Clear();
    Grid->SelectedRows()->SetCurrentRowSelected(true);
  }
  ui::TAction* MakeAction(TGridEditActionVd Kind) {
    auto* action = rtl::Create<ui::TAction>(Owner);
    Grid->Standard[action] = Kind;
    return action;
  }
  void InstallCommands() {
    CutGridSelectionToClipboardProcVd = &FakeCut;
    CopyGridSelectionToClipboardProcVd = &FakeCopy;
    PasteGridFromClipboardProcVd = &FakePaste;
    DeleteGridSelectionProcVd = &FakeDelete;
  }
  // Copy, paste, cut, select all, delete.
  [[nodiscard]] std::string Checks() const {
    // Builds one digit for each check in the order above, so "10010" means that copying and
    // selecting everything are allowed and the rest is not.
    std::string s;
    for (bool b : {Grid->CheckCopyAction(), Grid->CheckPasteAction(), Grid->CheckCutAction(),
                   Grid->CheckSelectAllAction(), Grid->CheckDeleteAction()})
      s += b ? '1' : '0';
    return s;
  }

  TColumnsTable Empty{3, 0};
};

const TGridEditActionVd kAllKinds[] = {geaCopyVd, geaPasteVd, geaCutVd, geaSelectAllVd, geaDeleteVd};
const TGridEditActionsVd kAllActions{geaCutVd, geaCopyVd, geaPasteVd, geaDeleteVd, geaSelectAllVd};

// --- The checks.

TEST_F(EditActionsTest, TheChecksFollowTheLinkTheRightsTheSelectionAndTheClipboard) {
  struct TCase {
    const char* Name;
    std::function<void(EditActionsTest&)> Setup;
    const char* Expected;  // copy, paste, cut, select all, delete
  };
  const auto withoutOperation = [](TDBGridVdAllowedOperation Op) {
    // Op is captured by value because the returned function runs later, when the case is reached.
    // The right is taken out of the current set, so the other rights stay.
    return [Op](EditActionsTest& T) {
      T.Grid->SetAllowedOperations(T.Grid->AllowedOperations() - TDBGridVdAllowedOperations{Op});
    };
  };
  const auto selectRect = [](EditActionsTest& T) {
    T.Grid->SelectedRows()->Clear();
    T.Table.DataSet->First();
    // The bookmark keeps the first record as one corner while the dataset moves on to the second,
    // whose bookmark gives the other; the rectangle spans columns 0 and 1.
    const db::TBookmark top = T.Table.DataSet->GetBookmark();
    T.Table.DataSet->Next();
    T.Grid->SelectionVd()->Rect()->Select(0, top, false);
    T.Grid->SelectionVd()->Rect()->Select(1, T.Table.DataSet->GetBookmark(), true);
  };
  const auto selectColumn = [](EditActionsTest& T) {
    T.Grid->SelectedRows()->Clear();
    T.Grid->SelectionVd()->Columns()->Select(T.Grid->Columns()->Columns(1), false);
  };
  // Read across the cases, the results show which right each selection needs for cutting and
  // deleting: selected records or everything need the right to delete, a rectangle or a column the
  // right to update. Pasting needs the right to update, or a record being inserted.
  const TCase cases[] = {
      {"everything allowed, a record selected, text on the clipboard", nullptr, "11111"},
      {"an inactive link", [](EditActionsTest& T) { T.Table.DataSet->Close(); }, "00000"},
      {"a read-only grid", [](EditActionsTest& T) { T.Grid->SetReadOnly(true); }, "10010"},
      {"a read-only dataset", [](EditActionsTest& T) { T.Table.DataSet->SetReadOnly(true); }, "10010"},
      {"no records",
       [](EditActionsTest& T) {
         T.Empty.DataSet->Open();
         // The other table is open but has no rows: copying and pasting are still expected to be
         // possible, while cutting, deleting and selecting everything are not.
         T.Grid->SetDataSource(T.Empty.Source.get());
       },
       "11000"},
      {"nothing on the clipboard", [](EditActionsTest&) { ui::Clipboard()->Clear(); }, "10111"},
      {"only the grids' own format on the clipboard", [](EditActionsTest&) { PutFormat(u"VCLDBIF", "VCLDBIF"); },
       "11111"},
      {"another program's format only", [](EditActionsTest&) { PutFormat(u"Other", "x"); }, "10111"},
      {"only an image on the clipboard", [](EditActionsTest&) { PutImage(); }, "10111"},
      {"records may not change", withoutOperation(alopUpdateVd), "10111"},
      {"records may not change, but one is being inserted",
       [withoutOperation](EditActionsTest& T) {
         withoutOperation(alopUpdateVd)(T);
         // The pending insert is what brings pasting back without the right to update; the loop's
         // Cancel drops the record before the next case.
         T.Table.DataSet->Insert();
       },
       "11111"},
      {"records may not go, with records selected", withoutOperation(alopDeleteVd), "11010"},
      {"records may not go, with a rectangle selected",
       [withoutOperation, selectRect](EditActionsTest& T) {
         selectRect(T);
         withoutOperation(alopDeleteVd)(T);
       },
       "11111"},
      {"records may not change, with a rectangle selected",
       [withoutOperation, selectRect](EditActionsTest& T) {
         selectRect(T);
         withoutOperation(alopUpdateVd)(T);
       },
       "10010"},
      {"records may not change, with a column selected",
       [withoutOperation, selectColumn](EditActionsTest& T) {
         selectColumn(T);
         withoutOperation(alopUpdateVd)(T);
       },
       "10010"},
      {"records may not go, with everything selected",
       [withoutOperation](EditActionsTest& T) {
         T.Grid->SelectionVd()->SelectAll();
         withoutOperation(alopDeleteVd)(T);
       },
       "11010"},
      {"nothing selected", [](EditActionsTest& T) { T.Grid->SelectedRows()->Clear(); }, "11010"},
      {"selecting everything is not allowed",
       [](EditActionsTest& T) {
         T.Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns});
       },
       "11101"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one grid, so each begins by undoing what an earlier one did: write
    // protection, a closed dataset, a pending insert, a swapped source and narrowed sets. The
    // selection and the clipboard come last, after the grid has its first table back.
    Table.DataSet->SetReadOnly(false);
    if (!Table.DataSet->Active()) Table.DataSet->Open();
    Table.DataSet->Cancel();
    Grid->SetDataSource(Table.Source.get());
    Grid->SetReadOnly(false);
    Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd});
    Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns, gstAll});
    Grid->SelectionVd()->Clear();
    SelectFirstRecord();
    ui::Clipboard()->SetAsText(u"12");
    if (c.Setup) c.Setup(*this);
    EXPECT_EQ(Checks(), c.Expected);
  }
}

// --- The actions.

TEST_F(EditActionsTest, UnfocusedEveryActionIsLeftToTheLink) {
  InstallCommands();
  Grid->SetEditActions(kAllActions);
  ASSERT_FALSE(Grid->Focused());
  for (TGridEditActionVd kind : kAllKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    ui::TAction* action = MakeAction(kind);
    // The grid would enable an action whose check passes, so a disabled start makes an answer from
    // the grid visible.
    action->SetEnabled(false);
    for (bool handles : {false, true}) {
      Grid->Link()->Handles = handles;
      // The counts are compared with their values before the calls, since the link is shared by
      // all rounds of both loops.
      const int updates = Grid->Link()->Updates;
      const int executions = Grid->Link()->Executions;
      EXPECT_EQ(Grid->UpdateAction(action), handles);
      EXPECT_EQ(Grid->ExecuteAction(action), handles);
      EXPECT_EQ(Grid->Link()->Updates, updates + 1);
      EXPECT_EQ(Grid->Link()->Executions, executions + 1);
    }
    EXPECT_FALSE(action->Enabled()) << "the grid did not answer";
  }
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstRecordBookmarks) << "nothing was selected";
}

TEST_F(EditActionsTest, FocusedTheLinkStillAnswersFirst) {
  InstallCommands();
  Grid->SetEditActions(kAllActions);
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());
  // With the link accepting, the grid must not go on to its own checks, so the actions stay
  // disabled and no command runs although all five kinds are in EditActions.
  Grid->Link()->Handles = true;
  for (TGridEditActionVd kind : kAllKinds) {
    ui::TAction* action = MakeAction(kind);
    action->SetEnabled(false);
    EXPECT_TRUE(Grid->UpdateAction(action));
    EXPECT_TRUE(Grid->ExecuteAction(action));
    EXPECT_FALSE(action->Enabled());
  }
  EXPECT_TRUE(g_commands.empty());
}

// The grid's own road, reached once the grid knows an action as a standard one.
TEST_F(EditActionsTest, FocusedTheGridAnswersItsEditActionsByTheirChecks) {
  InstallCommands();
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());
  ui::TAction* copy = MakeAction(geaCopyVd);
  ui::TAction* paste = MakeAction(geaPasteVd);
  ui::TAction* cut = MakeAction(geaCutVd);
  ui::TAction* selectAll = MakeAction(geaSelectAllVd);
  ui::TAction* del = MakeAction(geaDeleteVd);
  // Not put into Standard, so it stays unknown to the grid even when EditActions holds all five
  // kinds.
  ui::TAction* other = rtl::Create<ui::TAction>(Owner);

  // Outside EditActions the grid leaves every action alone.
  for (ui::TAction* action : {copy, paste, cut, selectAll, del, other}) {
    action->SetEnabled(false);
    EXPECT_FALSE(Grid->UpdateAction(action));
    EXPECT_FALSE(Grid->ExecuteAction(action));
    EXPECT_FALSE(action->Enabled());
  }
  EXPECT_TRUE(g_commands.empty());

  // In EditActions, each takes its check's answer; paste has nothing to paste.
  Grid->SetEditActions(kAllActions);
  ui::Clipboard()->Clear();
  for (ui::TAction* action : {copy, paste, cut, selectAll, del}) {
    // Each action starts opposite to the answer expected of it: paste enabled, the others
    // disabled. An update that did nothing would therefore fail below.
    action->SetEnabled(action == paste);
    EXPECT_TRUE(Grid->UpdateAction(action));
  }
  EXPECT_TRUE(copy->Enabled());
  EXPECT_FALSE(paste->Enabled());
  EXPECT_TRUE(cut->Enabled());
  EXPECT_TRUE(selectAll->Enabled());
  EXPECT_TRUE(del->Enabled());
  EXPECT_FALSE(Grid->UpdateAction(other));

  // A failing check runs nothing and leaves the answer to the link.
  EXPECT_FALSE(Grid->ExecuteAction(paste));
  EXPECT_TRUE(g_commands.empty());

  // The commands work on the selection, never on the whole grid.
  ui::Clipboard()->SetAsText(u"12");
  // Select all is left out here because it would change the selection under the others; it runs by
  // itself next and adds no command.
  for (ui::TAction* action : {copy, paste, cut, del}) {
    EXPECT_TRUE(Grid->ExecuteAction(action));
  }
  EXPECT_EQ(g_commands, (std::vector<std::string>{"copy", "paste", "cut", "delete"}));
  EXPECT_TRUE(Grid->ExecuteAction(selectAll));
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstAll);
  EXPECT_EQ(g_commands.size(), 4u);

  // Until their unit sets them, the commands do nothing, and the action is still taken.
  CopyGridSelectionToClipboardProcVd = nullptr;
  EXPECT_TRUE(Grid->ExecuteAction(copy));
  EXPECT_EQ(g_commands.size(), 4u);
}

// --- Sort marking.

TEST_F(EditActionsTest, SortMarkingHandsOverToTheHandlerOrTheCentre) {
  // The test owns this centre; further down the grid is detached from it before it is freed, so
  // that the grid is not left with a dead pointer.
  TDBGridVdCenter* centre = rtl::Create<TDBGridVdCenter>();
  Grid->SetCenter(centre);
  int centreSorts = 0;
  int handlerSorts = 0;
  centre->SetOnApplySorting([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    ++centreSorts;
  });
  Grid->SortMarkingChanged();
  EXPECT_EQ(centreSorts, 0) << "without automatic sort marking the grid sorts nothing";

  SetOptionVd(Grid, dghAutoSortMarking, true);
  Grid->SortMarkingChanged();
  EXPECT_EQ(centreSorts, 1);
  // Once a handler is set it takes the place of the centre: the next change raises handlerSorts to
  // 1 and leaves centreSorts at 1.
  Grid->SetOnSortMarkingChanged([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    ++handlerSorts;
  });
  Grid->SortMarkingChanged();
  EXPECT_EQ(centreSorts, 1);
  EXPECT_EQ(handlerSorts, 1);

  Grid->SetCenter(nullptr);
  rtl::Free(centre);
}

TEST_F(EditActionsTest, OnlyReleasingCtrlEndsMultiColumnMarkingAndSortsOnce) {
  SetOptionVd(Grid, dghAutoSortMarking, true);
  int sorts = 0;
  Grid->SetOnSortMarkingChanged([&](rtl::TObject*) { ++sorts; });
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());

  // Released without marking, Ctrl sorts nothing.
  H.KeyDown(win::VK_CONTROL);
  H.KeyUp(win::VK_CONTROL);
  H.Pump();
  EXPECT_EQ(sorts, 0);

  // Set by hand, so this test covers how the marking ends and not how it begins.
  Grid->PressState().SortMarking = true;
  H.KeyDown(win::VK_SHIFT);
  H.KeyUp(win::VK_SHIFT);
  H.Pump();
  EXPECT_EQ(sorts, 0) << "Shift's release";
  EXPECT_TRUE(Grid->PressState().SortMarking);

  H.KeyDown(win::VK_CONTROL);
  H.Pump();
  EXPECT_EQ(sorts, 0) << "Ctrl pressed again";
  // This release both sorts and clears the flag, which is why the next press and release of Ctrl
  // sort nothing.
  H.KeyUp(win::VK_CONTROL);
  H.Pump();
  EXPECT_EQ(sorts, 1);
  EXPECT_FALSE(Grid->PressState().SortMarking);

  H.KeyDown(win::VK_CONTROL);
  H.KeyUp(win::VK_CONTROL);
  H.Pump();
  EXPECT_EQ(sorts, 1) << "the marking has ended";
}

// --- The sort-marked columns (holes in the list are skipped).

class SortMarkedColumnsTest : public EditActionsTest {
 protected:
  // Column 0 sorts first, column 2 third; no column claims the second place.
  SortMarkedColumnsTest() {
    Grid->Columns()->BeginUpdate();
    Grid->Columns()->Columns(0)->Title()->SetSortIndex(1);
    // Sort indexes count from 1 and SortMarkedColumns() from 0, so index 3 lands at entry 2 and
    // entry 1 stays null.
    Grid->Columns()->Columns(2)->Title()->SetSortIndex(3);
    Grid->Columns()->EndUpdate();
  }
  void MakeKeyPickList(int Column) {
    TColumnVd* column = Grid->Columns()->Columns(Column);
    // The two lists go in pairs by position: the key 1 belongs to the text one. With both filled
    // the column becomes a ctKeyPickList.
    column->KeyList()->Add(u"1");
    column->PickList()->Add(u"one");
    ASSERT_EQ(column->GetBarType(), ctKeyPickList);
  }
};

TEST_F(SortMarkedColumnsTest, ExternalSortingIsNeededForKeyListsAndLookupsAmongTheMarked) {
  ASSERT_EQ(Grid->SortMarkedColumns()->Count(), 3);
  ASSERT_EQ(Grid->SortMarkedColumns()->Column(1), nullptr);
  EXPECT_FALSE(Grid->RequireExternalSorting()) << "plain fields, and a hole";

  MakeKeyPickList(1);
  EXPECT_FALSE(Grid->RequireExternalSorting()) << "the key list's column is not marked";
  // Column 2 lies behind the null entry, so the answer comes out true only if the search skips the
  // hole and does not stop there.
  MakeKeyPickList(2);
  EXPECT_TRUE(Grid->RequireExternalSorting()) << "after the hole";

  // A lookup on the first marked column.
  Grid->Columns()->Columns(2)->KeyList()->Clear();
  EXPECT_FALSE(Grid->RequireExternalSorting());
  rtl::Owned<db::TMemoryDataSet> names{rtl::Create<db::TMemoryDataSet>(nullptr)};
  names->FieldDefs()->Add(u"id", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  names->AddRecordData({rtl::Variant(1), rtl::Variant(rtl::String(u"one"))});
  names->Open();
  TDBLookupDataVd* lookup = Grid->Columns()->Columns(0)->LookupParams();
  lookup->SetKeyFieldNames(u"f0");
  lookup->SetLookupKeyFieldNames(u"id");
  lookup->SetLookupDisplayFieldName(u"name");
  lookup->SetLookupDataSet(names.get());
  ASSERT_TRUE(lookup->LookupActive());
  EXPECT_TRUE(Grid->RequireExternalSorting());
  // names is freed at the end of this test while the grid lives on in the fixture, so the lookup
  // must let go of it first.
  lookup->SetLookupDataSet(nullptr);
}

TEST_F(SortMarkedColumnsTest, SortValuesAreTheCurrentRecordsAndNullInAHole) {
  rtl::Variant value;
  Table.DataSet->First();
  Table.DataSet->Next();
  // The second argument is a place in the sort order counted from 0, not a column number; the
  // second record holds 1 in both marked columns.
  Grid->GetSortValue(value, 0);
  EXPECT_EQ(value, rtl::Variant(1));
  Grid->GetSortValue(value, 2);
  EXPECT_EQ(value, rtl::Variant(1));
  // value still holds 1 from the call before, so Null proves that a hole overwrites it.
  Grid->GetSortValue(value, 1);
  EXPECT_TRUE(rtl::VarIsNull(value)) << "no column holds the second place";
  Table.DataSet->Last();
  Grid->GetSortValue(value, 2);
  EXPECT_EQ(value, rtl::Variant(3));
}

// --- The scroll position.

class ScrollPositionTest : public EditActionsTest {
 protected:
  // Taller rows than fit, so that the rows scroll.
  ScrollPositionTest() { Grid->SetRowCount(40); }
  // The row's data cells, all of them, in one invalidated rectangle.
  [[nodiscard]] bool RowInvalidated(rtl::Integer ARow) const {
    // Data columns run from 1 to 3, with column 0 left out. The first cell gives the left edge and
    // the last the right, and one rectangle must cover both; cells invalidated one by one do not
    // count.
    const gfx::TRect first = Grid->CellRect(1, ARow);
    const gfx::TRect last = Grid->CellRect(3, ARow);
    return std::any_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
      return r.Wnd == Grid->Handle() && r.Rect.Top <= first.Top && r.Rect.Bottom >= first.Bottom &&
             r.Rect.Left <= first.Left && r.Rect.Right >= last.Right;
    });
  }
};

TEST_F(ScrollPositionTest, TheTopLeftEventFiresAtEveryNewPosition) {
  int events = 0;
  Grid->SetOnTopLeftChanged([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    ++events;
  });
  Grid->SetTopRow(Grid->TopRow() + 2);
  EXPECT_EQ(events, 1);
  Grid->SetTopRow(Grid->TopRow() - 1);
  EXPECT_EQ(events, 2);
  // The handler refers to the local count, so it is removed before that goes out of scope.
  Grid->SetOnTopLeftChanged(nullptr);
}

TEST_F(ScrollPositionTest, HiddenDuplicatesRepaintTheOldAndTheNewTopRow) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "duplicates hidden" : "duplicates shown");
    Grid->Columns()->Columns(1)->SetHideDuplicates(hide);
    Grid->SetTopRow(Grid->FixedRowCount());
    // Runs the paints still due from the setup, so that the scroll below starts from a painted
    // window.
    H.Pump();
    const rtl::Integer top = Grid->TopRow();

    // Down one row: the new top row's pixels were moved up, not repainted, by the scroll.
    H.ClearInvalidations();
    Grid->SetTopRow(top + 1);
    ASSERT_EQ(Grid->TopRow(), top + 1);
    // Expecting the value of hide ties the repaint to the setting: with duplicates shown, the same
    // scroll must not invalidate this row as a whole.
    EXPECT_EQ(RowInvalidated(top + 1), hide);
    H.Pump();

    // Up again: the old top row is now the second one, moved down and not repainted.
    H.ClearInvalidations();
    Grid->SetTopRow(top);
    EXPECT_EQ(RowInvalidated(top + 1), hide);
    H.Pump();
  }
}

}  // namespace
}  // namespace vd_test
