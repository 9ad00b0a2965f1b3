/*
 * Drives the navigator strip of a grid's horizontal scroll bar through injected clicks, key
 * presses and clock steps, and checks the dataset, the fields and the recorded drawing that
 * follow. A button press runs through the strip's before event, the grid's answer, the dataset
 * operation and the click event, in that order. The cases of a table-driven test share one grid
 * and dataset, so their loops put the state back between cases. Selecting rows moves the dataset's
 * current record, so a test that checks the position has to set it after selecting.
 */
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/navigator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/menus.h"
#include "platform/win/dialogs.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/scrollbars/navigator_fixture.h"

namespace {

using namespace vd;
using vd_test::TNavigatorTest;

// A navigator whose grid answers the buttons before the strip does, as the test says.
class TAnsweringNavigator : public TDBGridVdNavigatorPanel {
  RTL_CLASS(TAnsweringNavigator, TDBGridVdNavigatorPanel)
 public:
  explicit TAnsweringNavigator(rtl::TComponent* AOwner) : TDBGridVdNavigatorPanel(AOwner) {}
  // While this is empty, Processed stays as the caller passed it. A function that sets it to true
  // keeps the strip from performing its own dataset operation.
  std::function<void(TNavigateBtnVd, bool&)> GridAnswer;

 protected:
  void GridNavigatorButtonClick(TNavigateBtnVd AButton, bool& Processed) override {
    // The inherited method is not called: the test's function answers instead of it.
    if (GridAnswer) GridAnswer(AButton, Processed);
  }
};

class NavigatorTest : public TNavigatorTest {
 protected:
  // The record count goes on to the fixture, so a derived class can open the same grid over
  // another number of records.
  explicit NavigatorTest(int Records = 25) : TNavigatorTest(Records) {}

  // Reads the button controls themselves, so the result is what the last refresh left. After a
  // change of rights or state, call RefreshButtonStates before relying on it.
  [[nodiscard]] TNavButtonSetVd EnabledButtons() const {
    TNavButtonSetVd result;
    for (int i = 0; i < kNavigateBtnCountVd; ++i) {
      const auto index = static_cast<TNavigateBtnVd>(i);
      if (Nav->NavButtons(index)->Enabled()) result.Include(index);
    }
    return result;
  }
  // Selects through the current record, one record at a time, and adds to what is already
  // selected. The dataset is left on the last number given: after {2, 3, 4} it stands on record 4.
  void SelectRows(std::initializer_list<int> RecNos) {
    for (int recNo : RecNos) {
      Data->SetRecNo(recNo);
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
  }
  // Moves the dataset to the record to take its bookmark and leaves it there, so a caller that
  // cares about the position must set it again.
  db::TBookmark BookmarkAt(int RecNo) {
    Data->SetRecNo(RecNo);
    return Data->GetBookmark();
  }
  // Everything the strip and its fields draw, recorded.
  gfx::TDrawLog PaintNavigator() {
    gfx::TSurface surface(Nav->Width(), Nav->Height());
    gfx::TDeviceContext dc{&surface};
    gfx::TDrawLog log;
    // The recorder has to be attached before PaintTo, or the drawing would not reach the log.
    dc.SetRecorder(&log);
    rtl::Owned<gfx::TCanvas> canvas(rtl::Create<gfx::TCanvas>());
    canvas->SetHandle(&dc);
    Nav->PaintTo(canvas.get(), 0, 0);
    // Detaches the canvas from the device context, which is a local of this method, before both go
    // out of scope.
    canvas->SetHandle(nullptr);
    return log;
  }
  // The centre of a field or button on the screen.
  static gfx::TPoint Centre(ui::TControl* Control) {
    // Injected mouse input takes screen coordinates, so the middle is converted from the control's
    // own. The division drops a remainder: a width of 21 gives 10.
    return Control->ClientToScreen(gfx::TPoint{Control->Width() / 2, Control->Height() / 2});
  }
};

// Writes a set as words in the order of the enumeration, so that a failed comparison can be read.
// kNames is indexed by the button's value and must keep that order: Last and Next together give
// "Next Last", and an empty set gives an empty string.
std::string Names(TNavButtonSetVd Set) {
  static const char* const kNames[] = {"First", "Prior", "Next", "Last", "Insert",
                                       "Delete", "Edit", "Post", "Cancel", "Refresh"};
  std::string result;
  for (int i = 0; i < kNavigateBtnCountVd; ++i) {
    if (Set.Contains(static_cast<TNavigateBtnVd>(i))) result += std::string(result.empty() ? "" : " ") + kNames[i];
  }
  return result;
}

// --- Button states.

TEST_F(NavigatorTest, TheButtonsFollowTheDatasetAndWhatTheGridAllows) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    const char* Enabled;
  } const cases[] = {
      {"browsing the first record", [this] { Data->First(); }, "Next Last Insert Delete Edit Refresh"},
      {"browsing the middle", [this] { Data->SetRecNo(5); }, "First Prior Next Last Insert Delete Edit Refresh"},
      {"editing", [this] { Data->Edit(); }, "Next Last Insert Delete Post Cancel Refresh"},
      {"inserting and appending not allowed",
       [this] { Grid->SetAllowedOperations({alopUpdateVd, alopDeleteVd}); }, "Next Last Delete Edit Refresh"},
      {"a read-only grid", [this] { Grid->SetReadOnly(true); }, "Next Last Refresh"},
      {"a disabled strip", [this] { Nav->SetEnabled(false); }, ""},
  };
  // From the second case on, a case starts at the first record in browse state, because the end of
  // the loop undoes the setup before it. That is why "editing" expects neither First nor Prior.
  for (const Case& c : cases) {
    c.Setup();
    Nav->RefreshButtonStates();
    EXPECT_EQ(Names(EnabledButtons()), c.Enabled) << c.Name;
    // Ends the edit that the "editing" case opens, so that the next case starts in browse state.
    if (Data->State() != db::dsBrowse) Data->Cancel();
    Data->First();
    Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd});
    Grid->SetReadOnly(false);
    Nav->SetEnabled(true);
  }
}

class EmptyNavigatorTest : public NavigatorTest {
 protected:
  EmptyNavigatorTest() : NavigatorTest(0) {}
};

TEST_F(EmptyNavigatorTest, AnEmptyDatasetCannotDeleteAndEditsOnlyWhileItMayInsert) {
  // Deleting is allowed here, but there is no record to delete and none to move to.
  EXPECT_EQ(Names(EnabledButtons()), "Insert Edit Refresh");
  Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd});
  Nav->RefreshButtonStates();
  EXPECT_EQ(Names(EnabledButtons()), "Insert Edit Refresh");
  // Taking away the right to append changed nothing above. Without the right to insert as well,
  // both Insert and Edit go, although updating is still allowed.
  Grid->SetAllowedOperations({alopUpdateVd, alopDeleteVd});
  Nav->RefreshButtonStates();
  EXPECT_EQ(Names(EnabledButtons()), "Refresh");
}

// --- Clicks.

TEST_F(NavigatorTest, EachButtonPerformsItsDatasetOperation) {
  // Leaves the dataset in edit state with an unsaved value, for Post or Cancel to finish. The
  // cases hold this lambda by reference, so it must outlive the loop.
  auto editN = [this](int Value) {
    Data->Edit();
    Data->FieldByName(u"n")->SetValue(Value);
  };
  struct Case {
    TNavigateBtnVd Button;
    std::function<void()> Before;
    std::function<void()> Check;
  } const cases[] = {
      {nbFirstVd, [this] { Data->SetRecNo(5); }, [this] { EXPECT_EQ(Data->RecNo(), 1); }},
      {nbPriorVd, [this] { Data->SetRecNo(5); }, [this] { EXPECT_EQ(Data->RecNo(), 4); }},
      {nbNextVd, [this] { Data->SetRecNo(5); }, [this] { EXPECT_EQ(Data->RecNo(), 6); }},
      {nbLastVd, [] {}, [this] { EXPECT_EQ(Data->RecNo(), 25); }},
      {nbInsertVd, [this] { Data->SetRecNo(5); },
       [this] {
         // Inserting and appending both end in dsInsert, so Eof tells them apart: false for a
         // record put in at record 5, true for one added at the end.
         EXPECT_EQ(Data->State(), db::dsInsert);
         EXPECT_FALSE(Data->Eof());
       }},
      // Without the right to insert, the new record is appended.
      {nbInsertVd, [this] { Grid->SetAllowedOperations({alopAppendVd}); },
       [this] {
         EXPECT_EQ(Data->State(), db::dsInsert);
         EXPECT_TRUE(Data->Eof());
       }},
      {nbEditVd, [] {}, [this] { EXPECT_EQ(Data->State(), db::dsEdit); }},
      {nbPostVd, [&] { editN(100); },
       [this] {
         EXPECT_EQ(Data->State(), db::dsBrowse);
         EXPECT_EQ(Data->FieldByName(u"n")->Value(), rtl::Variant(100));
       }},
      {nbCancelVd, [&] { editN(200); },
       [this] {
         EXPECT_EQ(Data->State(), db::dsBrowse);
         // The Post case has already stored 100 in this record, so the check is that 200 did not
         // stay rather than that the first value came back.
         EXPECT_NE(Data->FieldByName(u"n")->Value(), rtl::Variant(200));
       }},
      {nbRefreshVd, [] {}, [this] { EXPECT_EQ(Data->RecordCount(), 25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    c.Before();
    Nav->NavBtnClick(c.Button);
    c.Check();
    // Drops the record an insert case leaves pending, so the Refresh case at the end still counts
    // 25. The rights are given back too, because the append case narrows them.
    if (Data->State() != db::dsBrowse) Data->Cancel();
    Data->First();
    Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd});
  }
}

TEST_F(NavigatorTest, BeforeActionThenTheGridThenTheClickEventAndTheGridMayTakeTheButtonOver) {
  // A second strip beside the fixture's own, on the same source. The panel owns it, so the test
  // does not delete it.
  auto* nav = rtl::Create<TAnsweringNavigator>(Panel);
  nav->SetParent(Panel);
  nav->SetDataSource(Source.get());
  std::vector<std::string> log;
  nav->SetBeforeAction([&](rtl::TObject*, TNavigateBtnVd B) { log.push_back("before " + std::to_string(B)); });
  nav->GridAnswer = [&](TNavigateBtnVd B, bool& Processed) {
    log.push_back("grid " + std::to_string(B) + " at " + std::to_string(Data->RecNo()));
    // Takes over Last and leaves the other buttons to the strip. The log shows the effect: Next
    // goes from record 1 to 2 between the grid's answer and the click event, while Last stays at 2
    // instead of going to 25.
    Processed = B == nbLastVd;
  };
  nav->SetOnNavClick([&](rtl::TObject*, TNavigateBtnVd B) {
    // The event also fires on a closed dataset, where 0 is logged instead of asking for a record
    // number.
    log.push_back("click " + std::to_string(B) + " at " + std::to_string(Data->Active() ? Data->RecNo() : 0));
  });
  nav->NavButtons(nbNextVd)->Click();
  nav->NavBtnClick(nbLastVd);
  EXPECT_EQ(log, (std::vector<std::string>{"before 2", "grid 2 at 1", "click 2 at 2", "before 3", "grid 3 at 2",
                                           "click 3 at 2"}));

  // A closed dataset gets no action, but the click event still fires.
  log.clear();
  Data->Close();
  nav->NavBtnClick(nbFirstVd);
  // The before event and the grid's answer are both skipped, so the one entry comes from the click
  // event.
  EXPECT_EQ(log, (std::vector<std::string>{"click 0 at 0"}));
}

// Takes the place of the deletion procedure and records its arguments. The hook holds a plain
// function address without an object, hence the static members. Calls outlives a test and has to
// be cleared before use.
struct TDeleteRecord {
  static inline std::vector<std::string> Calls;
  static void Proc(TCustomDBGridVd* AGrid, bool IsAll) {
    Calls.push_back(std::string(AGrid != nullptr ? "grid" : "nil") + (IsAll ? " all" : " selection"));
  }
};

TEST_F(NavigatorTest, DeleteGoesToTheGridsSelectionDeletionForRowsOrEverything) {
  // The hook is global. The guard gives the former value back at the end of the test, also after
  // the null assignment further down.
  rtl::TemporaryChange proc(DeleteGridSelectionProcVd, &TDeleteRecord::Proc);
  TDeleteRecord::Calls.clear();
  SelectRows({2, 3});
  Nav->NavBtnClick(nbDeleteVd);
  Grid->SelectionVd()->SelectAll();
  Nav->NavBtnClick(nbDeleteVd);
  // Selecting everything also arrives with IsAll false. The recording procedure deletes nothing,
  // so all 25 records remain.
  EXPECT_EQ(TDeleteRecord::Calls, (std::vector<std::string>{"grid selection", "grid selection"}));
  EXPECT_EQ(Data->RecordCount(), 25);
  EXPECT_TRUE(H.Dialogs().empty());

  // Until the clipboard commands set it, the deletion does nothing.
  DeleteGridSelectionProcVd = nullptr;
  Nav->NavBtnClick(nbDeleteVd);
  EXPECT_EQ(Data->RecordCount(), 25);
}

TEST_F(NavigatorTest, DeletingOneRecordAsksOnlyUnderConfirmDeleteAndCancelKeepsIt) {
  ASSERT_TRUE(Grid->Options().Contains(dgConfirmDelete));
  // The answer is queued before the click because the question is asked during it. Cancel leaves
  // 25 records, and OK then brings the count to 24.
  H.AnswerNext(win::TDialogAnswer{ui::mrCancel, {}, 0, false}, u"Delete record?");
  Nav->NavBtnClick(nbDeleteVd);
  EXPECT_EQ(Data->RecordCount(), 25);
  H.AnswerNext(win::TDialogAnswer{ui::mrOk, {}, 0, false}, u"Delete record?");
  Nav->NavBtnClick(nbDeleteVd);
  EXPECT_EQ(Data->RecordCount(), 24);
  EXPECT_EQ(H.Dialogs().size(), 2U);

  // Without the option the record goes at once, from 24 to 23, and the dialog count stays at the
  // two questions asked before.
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgConfirmDelete});
  Nav->NavBtnClick(nbDeleteVd);
  EXPECT_EQ(Data->RecordCount(), 23);
  EXPECT_EQ(H.Dialogs().size(), 2U);
}

TEST_F(NavigatorTest, HoldingNextRepeatsAfter400MsThenEvery100MsAndOnceMoreOnRelease) {
  TNavButtonVd* next = Nav->NavButtons(nbNextVd);
  const gfx::TPoint at = Centre(next);
  H.MoveTo(at);
  H.MouseDown(at);
  EXPECT_EQ(Data->RecNo(), 1);
  // The press itself moves nothing. Counted from it, the record changes at 400, 500 and 600 ms, to
  // 2, 3 and 4. Stopping at 399 first pins the delay to the millisecond.
  H.Advance(399);
  EXPECT_EQ(Data->RecNo(), 1);
  H.Advance(1);
  EXPECT_EQ(Data->RecNo(), 2);
  H.Advance(100);
  EXPECT_EQ(Data->RecNo(), 3);
  H.Advance(100);
  EXPECT_EQ(Data->RecNo(), 4);
  // The release performs one more click on top of the repeats, which gives 5. The second that
  // follows shows that no timer runs on.
  H.MouseUp(at);
  EXPECT_EQ(Data->RecNo(), 5);
  H.Advance(1000);
  EXPECT_EQ(Data->RecNo(), 5);
  // Only Prior and Next repeat.
  EXPECT_EQ(Nav->NavButtons(nbLastVd)->NavStyle(), TNavButtonStyle{});
  EXPECT_EQ(Nav->NavButtons(nbPriorVd)->NavStyle(), TNavButtonStyle{nsAllowTimer});
}

TEST_F(NavigatorTest, ARepeatedClickThatFailsStopsTheRepeat) {
  TNavButtonVd* next = Nav->NavButtons(nbNextVd);
  int calls = 0;
  Nav->SetOnNavClick([&](rtl::TObject*, TNavigateBtnVd) {
    ++calls;
    throw rtl::Exception(u"refused");
  });
  const gfx::TPoint at = Centre(next);
  H.MoveTo(at);
  H.MouseDown(at);
  // The application's loop shows the error.
  H.AnswerNextMessageBox(win::IDOK, u"refused");
  // The first repeat comes at 400 ms and throws, so the answer to the message box has to be
  // waiting by then.
  H.Advance(400);
  ASSERT_NE(next->RepeatTimer(), nullptr);
  EXPECT_FALSE(next->RepeatTimer()->Enabled());
  // The button is still down: a timer left running would click ten more times in this second. That
  // no answer is left shows the message box did appear.
  H.Advance(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(H.AnswersLeft(), 0U);
  // Removed before the release, since releasing a held button can click once more and would throw
  // again. The handler also refers to the local counter.
  Nav->SetOnNavClick(nullptr);
  H.MouseUp(at);
}

// --- Keys.

TEST_F(NavigatorTest, LeftAndRightMoveTheFocusOverVisibleButtonsAndSpaceClicks) {
  Nav->SetTabStop(true);
  Nav->SetFocus();
  ASSERT_TRUE(Nav->Focused());
  Nav->SetVisibleButtons(AllNavButtonsVd - TNavButtonSetVd{nbPriorVd});
  // Left stops at First instead of wrapping round. Right then passes over the hidden Prior and
  // lands on Next.
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Nav->FocusedButton(), nbFirstVd);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Nav->FocusedButton(), nbNextVd);
  H.Press(win::VK_SPACE);
  EXPECT_EQ(Data->RecNo(), 2);
  // Seven steps lead from Next to Refresh. The other five show that the focus stays on the last
  // button.
  for (int i = 0; i < 12; ++i) H.Press(win::VK_RIGHT);
  EXPECT_EQ(Nav->FocusedButton(), nbRefreshVd);
}

// --- Fields.

// The grid tells its scroll-bar panels of every selection change: the fields follow the
// selection by themselves, also when no record moves.
TEST_F(NavigatorTest, TheRecordsFieldShowsTheCountAndTheSelectedRows) {
  SelectRows({2, 3, 4});
  EXPECT_EQ(Nav->RecordsInfoText(), u"25 (3)");
  // Rebuilds the expected width: the text with a space on either side, in the grid's font one size
  // smaller, and no narrower than the grid's first column.
  rtl::Owned<gfx::TBitmap> measure(rtl::Create<gfx::TBitmap>());
  measure->Canvas()->Font()->Assign(Grid->Font());
  measure->Canvas()->Font()->SetSize(Grid->Font()->Size() - 1);
  const int textWidth = measure->Canvas()->TextWidth(u" 25 (3) ");
  EXPECT_EQ(Nav->RecordsInfoPanel()->Width(), std::max(textWidth, Grid->ColWidths(0)));
  EXPECT_EQ(Nav->SelectionInfoPanelText(), u" Sum: 9    Count: 5    Average: 3    Min: 2    Max: 4 ");

  // Painted centred in the field in the grid's font colour.
  const gfx::TDrawLog log = PaintNavigator();
  bool drawn = false;
  // The painted text has no padding spaces; those count for the width alone.
  for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkText)) drawn = drawn || r.Text == u"25 (3)";
  EXPECT_TRUE(drawn);

  // Without a selection the count stands alone; a closed dataset leaves the field empty.
  Grid->SelectedRows()->Clear();
  EXPECT_EQ(Nav->RecordsInfoText(), u"25");
  const int aloneWidth = std::max(measure->Canvas()->TextWidth(u" 25 "), Grid->ColWidths(0));
  // Guards the next check. If the first column's width won both times, the two widths would be
  // equal and prove nothing about the shorter text.
  ASSERT_NE(aloneWidth, std::max(textWidth, Grid->ColWidths(0)));
  EXPECT_EQ(Nav->RecordsInfoPanel()->Width(), aloneWidth);
  EXPECT_EQ(Nav->SelectionInfoPanelText(), u"");
  Data->Close();
  EXPECT_EQ(Nav->RecordsInfoPanel()->Width(), 0);
}

TEST_F(NavigatorTest, WithoutTheNavigatorItemTheButtonsAndTheirDividerHide) {
  // Taken before the buttons go, to show that the strip shrinks. The scroll bar then begins where
  // the narrower strip ends.
  const int wide = Nav->Width();
  EXPECT_TRUE(Nav->NavButtonsDivider()->Visible());
  Nav->SetVisibleItems(AllGridSBItemsVd - TGridSBItemsVd{gsbiNavigator});
  for (int i = 0; i < kNavigateBtnCountVd; ++i) {
    EXPECT_FALSE(Nav->NavButtons(static_cast<TNavigateBtnVd>(i))->Visible()) << i;
  }
  EXPECT_FALSE(Nav->NavButtonsDivider()->Visible());
  EXPECT_TRUE(Nav->RecordsInfoPanel()->Visible());
  EXPECT_LT(Nav->Width(), wide);
  EXPECT_EQ(Panel->ScrollBar()->Left(), Nav->Width());
}

// The grid's search strip hosted in the navigator takes its automatic width for the strip's
// height, and its editor the grid's font face.
TEST_F(NavigatorTest, AHostedSearchStripTakesItsOwnWidthAndTheGridsFontFace) {
  // Measured before the search strip is hosted, so the difference below is that strip's share
  // alone.
  const rtl::Integer without = Nav->OptimalWidth();
  TDBGridSearchPanelControlVd* strip = Grid->SearchPanelControl();
  strip->SetVisible(true);
  Nav->SetSearchPanelControl(strip);
  // The strip's one-pixel frame line stands beside the buttons, which are as wide as the
  // client area is high less that line.
  EXPECT_EQ(Nav->OptimalWidth() - without, strip->CalcAutoWidthForHeight(Nav->ClientHeight() - 1));

  Grid->Font()->SetName(u"DejaVu Serif");
  Grid->Font()->SetCharset(gfx::DEFAULT_CHARSET);
  // Delivers the font notice directly, so the hosted editor has taken the new face before it is
  // checked.
  Nav->Perform(win::CM_PARENTFONTCHANGED, 0, 0);
  EXPECT_EQ(strip->FindEditor()->Font()->Name(), u"DejaVu Serif");
  EXPECT_EQ(strip->FindEditor()->Font()->Charset(), gfx::DEFAULT_CHARSET);
  // The search strip is the grid's, so the navigator lets go of it before the fixture is torn
  // down.
  Nav->SetSearchPanelControl(nullptr);
}

TEST_F(NavigatorTest, HintsOverrideTheDefaultsLineByLine) {
  EXPECT_EQ(Nav->NavButtons(nbFirstVd)->Hint(), u"First record");
  EXPECT_EQ(Nav->NavButtons(nbPostVd)->Hint(), u"Post edit");
  EXPECT_EQ(Nav->NavButtons(nbRefreshVd)->Hint(), u"Refresh data");
  rtl::Owned<rtl::TStringList> hints(rtl::Create<rtl::TStringList>());
  // An empty line keeps the default hint of its button, and buttons past the end of the list keep
  // theirs too. These two lines therefore change Prior alone.
  hints->Add(u"");
  hints->Add(u"Back");
  Nav->SetHints(hints.get());
  EXPECT_EQ(Nav->NavButtons(nbFirstVd)->Hint(), u"First record");
  EXPECT_EQ(Nav->NavButtons(nbPriorVd)->Hint(), u"Back");
  EXPECT_EQ(Nav->NavButtons(nbNextVd)->Hint(), u"Next record");

  // The defaults given back clear the user's list.
  Nav->SetHints(Nav->DefHints());
  EXPECT_EQ(Nav->Hints()->Count(), 0);
  EXPECT_EQ(Nav->NavButtons(nbPriorVd)->Hint(), u"Prior record");
}

// --- The aggregation field.

TEST_F(NavigatorTest, TheAggregationSumsCountsAndBoundsEachKindOfSelection) {
  ASSERT_EQ(Grid->IntMemTable(), Table());
  // Records 2 to 4 give 2 + 3 + 4 = 9 and a count of 5: three numbers and the texts of records 2
  // and 4, as the empty text of record 3 does not count. The average divides by the three numbers,
  // not by 5. Everything gives 25 numbers and 12 texts, hence 37, and 325 / 25 = 13.
  struct Case {
    const char* Name;
    std::function<void()> Select;
    const char16_t* Text;
  } const cases[] = {
      {"rows 2 to 4", [this] { SelectRows({2, 3, 4}); },
       u" Sum: 9    Count: 5    Average: 3    Min: 2    Max: 4 "},
      {"column n", [this] { Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(0), false); },
       u" Sum: 325    Count: 25    Average: 13    Min: 1    Max: 25 "},
      {"everything", [this] { Grid->SelectionVd()->SelectAll(); },
       u" Sum: 325    Count: 37    Average: 13    Min: 1    Max: 25 "},
      {"records 3 to 5 of column n",
       [this] {
         // The first call sets one corner of the rectangle and the second, with true, extends it
         // to the other. Both bookmarks move the dataset.
         Grid->SelectionVd()->Rect()->Select(0, BookmarkAt(3), false);
         Grid->SelectionVd()->Rect()->Select(0, BookmarkAt(5), true);
       },
       u" Sum: 12    Count: 3    Average: 4    Min: 3    Max: 5 "},
      // Text only: counted, nothing summed.
      {"column s", [this] { Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(1), false); },
       u" Count: 12 "},
      {"nothing", [] {}, u""},
  };
  for (const Case& c : cases) {
    Grid->SelectionVd()->Clear();
    c.Select();
    // Set after selecting, which may have moved the record, so that the last check can tell
    // whether the aggregation came back to it.
    Data->SetRecNo(7);
    Nav->UpdateInfo();
    EXPECT_EQ(Nav->SelectionInfoPanelText(), c.Text) << c.Name;
    // Looks at the first character of the expected text: an empty text must hide the field.
    EXPECT_EQ(Nav->SelectionInfoPanel()->Visible(), *c.Text != 0) << c.Name;
    // The reading leaves the current record where it was.
    EXPECT_EQ(Data->RecNo(), 7) << c.Name;
  }
}

TEST_F(NavigatorTest, AWalkOverSelectedRowsMapsOnlyTheirBookmarks) {
  SelectRows({2, 3, 24});
  // The counters are cleared after the selecting, so they hold the work of the walk alone. Three
  // lookups and three reads for three of 25 rows rule out a scan of the whole table.
  Data->BookmarkLookups = 0;
  Data->Reads = 0;
  Nav->UpdateInfo();
  EXPECT_EQ(Data->BookmarkLookups, 3);
  EXPECT_EQ(Data->Reads, 3);
  // Average is the sum over the numeric count.
  rtl::Variant values[5];
  Nav->GetGridAggrInfo(values);
  // Index 2 is the average. 2 + 3 + 24 = 29, divided by three numbers, is 9.666..., and Currency
  // keeps four decimals, so 9.6667 has the raw value 96667.
  EXPECT_EQ(values[2], rtl::Variant(rtl::Currency::FromRaw(96667)));  // 29 / 3
}

TEST_F(NavigatorTest, ClickingAValueOffersItsCopy) {
  // Room for the whole field beside the bar.
  Nav->SetVisibleItems(AllGridSBItemsVd - TGridSBItemsVd{gsbiNavigator});
  SelectRows({2, 3, 4});
  Nav->UpdateInfo();
  ASSERT_EQ(Nav->SelectionInfoPanelDataVd().size(), 5U);
  // The item holds the bare value without its label, and Start and Finish are its horizontal
  // bounds within the field.
  const TSelectionInfoPanelDataItemVd sum = Nav->SelectionInfoPanelDataVd()[0];
  EXPECT_EQ(sum.Text, u"9");
  EXPECT_LT(sum.Start, sum.Finish);
  ui::Clipboard()->SetAsText(u"before");
  bool opened = false;
  // Runs while the menu waits for input and picks its first item from the keyboard. It has to be
  // set before the mouse goes down, and the flag tells whether a menu waited at all.
  H.OnIdle([&] {
    opened = true;
    H.Press(win::VK_DOWN);
    H.Press(win::VK_RETURN);
  });
  TNavButtonVd* field = Nav->SelectionInfoPanel();
  const gfx::TPoint at = field->ClientToScreen(gfx::TPoint{(sum.Start + sum.Finish) / 2, field->Height() / 2});
  H.MouseDown(at);
  H.MouseUp(at);
  H.Pump();
  EXPECT_TRUE(opened);
  EXPECT_EQ(ui::Clipboard()->AsText(), u"9");
  EXPECT_EQ(DBGridVdRes()->Copy1()->Caption(), u"Copy");

  // Between the values nothing opens.
  opened = false;
  // Two pixels past the end of the sum lies before the next value.
  const gfx::TPoint gap = field->ClientToScreen(gfx::TPoint{sum.Finish + 2, field->Height() / 2});
  H.Click(gap);
  EXPECT_FALSE(opened);
  // Replaces the callback, which refers to the local flag.
  H.OnIdle([] {});
}

TEST_F(NavigatorTest, AGridWithoutTheInterfaceShowsNoAggregation) {
  Grid->SetTryUseMemTableInt(false);
  ASSERT_EQ(Grid->IntMemTable(), nullptr);
  // Rows are selected all the same, so the empty field comes from the missing interface and not
  // from an empty selection.
  SelectRows({2, 3, 4});
  Nav->UpdateInfo();
  EXPECT_EQ(Nav->SelectionInfoPanelText(), u"");
  EXPECT_FALSE(Nav->SelectionInfoPanel()->Visible());
  EXPECT_FALSE(Nav->SelectionInfoDivider()->Visible());
}

// --- Painting.

TEST_F(NavigatorTest, AFlatGridFillsTheStripWithItsGradientAndTheBorderColourDrawsTheLines) {
  // The grid gives the strip its bright line colour at its next layout.
  Grid->GridLineParams()->SetBrightColor(gfx::clRed);
  auto paint = [this] { return PaintNavigator(); };
  Grid->SetFlat(true);
  ASSERT_EQ(Nav->BorderColor(), gfx::clRed);
  gfx::TDrawLog log = paint();
  const std::vector<gfx::TDrawRecord> gradients = log.OfKind(gfx::dkGradient);
  ASSERT_EQ(gradients.size(), 1U);
  // ColorToRGB turns system colours into the plain values that the log holds.
  EXPECT_EQ(gradients[0].Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(Grid->InternalColor())));
  EXPECT_EQ(gradients[0].BackColor, static_cast<gfx::COLORREF>(gfx::ColorToRGB(Grid->InternalFixedColor())));
  // The frame's top line, its side and the divider after the records field.
  int red = 0;
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is the clRed given to the grid lines
  // above.
  for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkLine)) red += r.Color == 0x0000FF;
  EXPECT_GE(red, 3);

  Grid->SetFlat(false);
  EXPECT_TRUE(paint().OfKind(gfx::dkGradient).empty());
}

TEST_F(NavigatorTest, UnderAStyleFlatButtonsAreToolBarButtonsAndOthersPushButtons) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(style);
  // The active style is global. The guard resets it even when an ASSERT leaves the test early.
  auto restore = rtl::ScopeExit([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  auto paintedElements = [this] {
    const gfx::TDrawLog log = PaintNavigator();
    std::vector<rtl::String> names;
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkElement)) names.push_back(r.Name);
    return names;
  };
  Data->First();
  Nav->RefreshButtonStates();
  std::vector<rtl::String> names = paintedElements();
  // The strip draws one element for a button, in button order, so index 0 is First and index 2 is
  // Next. The count is asserted first because the indexes below depend on it.
  ASSERT_EQ(names.size(), 10U);
  EXPECT_EQ(names[0], u"ttbButtonDisabled");  // First, at the first record
  EXPECT_EQ(names[2], u"ttbButtonNormal");    // Next
  Nav->SetFlat(false);
  names = paintedElements();
  ASSERT_EQ(names.size(), 10U);
  EXPECT_EQ(names[0], u"tbPushButtonDisabled");
  EXPECT_EQ(names[2], u"tbPushButtonNormal");
}

}  // namespace
