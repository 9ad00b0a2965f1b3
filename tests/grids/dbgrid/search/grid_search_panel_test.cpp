/*
 * Checks the grid's search panel, where typed text searches and filters the grid while a worker
 * thread counts the matching cells of the in-memory table. The fixture switches the table's frozen
 * copy off, so the worker needs the main thread for its rows, and the tests run that share
 * themselves through RunUntil and RunCountToItsEnd. Expected counts come from Hits, which builds
 * the cells again from the record numbers. Steps that could block the main thread run under a
 * watchdog that ends the process. The last test runs a table of cases over one grid, where state
 * left by one case carries into the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "grids/axis/axis_grid_routines.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/style.h"
#include "platform/rtl/utf.h"
#include "platform/sys/thread.h"
#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace {

using namespace vd;

// Ends the process when the state it guards is not reached in time: a deadlocked main thread
// cannot fail its test by itself.
class TWatchdog {
 public:
  // The thread starts at once and keeps the What pointer without copying the text, so What has to
  // outlive the watchdog. The string literals used here do.
  explicit TWatchdog(const char* What)
      : FThread([this, What] {
          std::unique_lock<std::mutex> guard(FLock);
          // The condition is tested before the first wait and after each wake-up, so neither an
          // early destructor nor a spurious wake-up is misread. The result is false only if FDone
          // is still unset after 60 seconds.
          if (!FDoneChanged.wait_for(guard, std::chrono::seconds(60), [this] { return FDone; })) {
            std::fprintf(stderr, "Deadlock: %s did not end within 60 s\n", What);
            // Leaves without running destructors or exit handlers, which could themselves wait for
            // the stuck main thread.
            std::_Exit(1);
          }
        }) {}
  ~TWatchdog() {
    {
      // The flag is set under the lock, so the change cannot slip in between the thread's test and
      // its wait. The inner scope then releases the lock before the notification, and the join
      // comes last because the thread needs the lock to wake.
      std::lock_guard<std::mutex> guard(FLock);
      FDone = true;
    }
    FDoneChanged.notify_all();
    FThread.join();
  }
  // The thread holds the address of this object, so a copy could not take it over.
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

 private:
  std::mutex FLock;
  std::condition_variable FDoneChanged;
  bool FDone = false;
  // Declared last on purpose: members are initialised in order of declaration, and the thread uses
  // the lock, the condition and the flag as soon as it starts.
  std::thread FThread;
};

class GridSearchPanelTest : public vd_test::TMemTableGridTest<> {
 protected:
  GridSearchPanelTest() : TMemTableGridTest<>(200) {
    // Most cases follow the count through its calls into the main thread, which read the
    // rows there; the cases of the frozen copy switch it back on.
    Table()->Freezes = false;
    // The placement is updated right after enabling, so that each test finds the panel control in
    // its place.
    Search()->SetEnabled(true);
    Grid->UpdateSearchPanelPlacement();
  }

 public:
  // Public, for the case table that reaches the test through a reference.
  [[nodiscard]] TDBGridSearchPanelVd* Search() const { return Grid->SearchPanel(); }
  [[nodiscard]] TDBGridSearchPanelControlVd* Panel() const { return Grid->SearchPanelControl(); }
  [[nodiscard]] TSearchPanelTextEditVd* Editor() const { return Panel()->FindEditor(); }

  // The keys go to the control with the focus, so the editor takes it first. Each character is a
  // change of its own: "A1" is searched as "A" and then as "A1".
  void TypeIntoEditor(const rtl::String& Text) {
    Editor()->SetFocus();
    H.Type(Text);
  }

  // Runs the main thread's share of the count, one synchronised call at a time and nothing
  // else (no painting reads rows meanwhile), until Done holds; false after 30 s. Each change
  // of the hit-count box's text is written down.
  bool RunUntil(const std::function<bool()>& Done) {
    // A steady clock keeps the limit right even if the system time is changed during the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The text already shown at the start is not noted, and neither is a change made before this
    // call.
    rtl::String last = Panel()->GetSearchInfoText();
    while (!Done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Waits up to 10 ms for a call from the worker. Done is tested again between calls, so a
      // test can stop in the middle of a count.
      sys::CheckSynchronize(10);
      if (Panel()->GetSearchInfoText() != last) {
        last = Panel()->GetSearchInfoText();
        Shown.push_back(rtl::StringToUtf8(last));
      }
    }
    return true;
  }
  bool RunCountToItsEnd() {
    return RunUntil([this] {
      // No thread means that no count was started, which also counts as the end. A finished thread
      // object may still be held by the panel, so the number of running threads has to reach 0 as
      // well.
      sys::TThread* thread = Panel()->SearchResultThread();
      return thread == nullptr || (thread->Finished() && sys::RunningThreadCount() == 0);
    });
  }

  // The cells of records [From, To) holding Text: n, g1, g2 and v as the fixture fills them.
  static int Hits(const std::string& Text, int From = 0, int To = 200) {
    // Counts cells and not occurrences, so "11" is one hit for "1". Record 15 has the cells "15",
    // "A3", "B7" and "150", which makes two hits for "1". To is exclusive, so Hits("1", 0, 51)
    // covers records 0 to 50.
    int hits = 0;
    for (int r = From; r < To; ++r)
      for (const std::string& cell : {std::to_string(r), "A" + std::to_string(r / 5), "B" + std::to_string(r / 2),
                                      std::to_string(10 * r)})
        if (cell.find(Text) != std::string::npos) ++hits;
    return hits;
  }

  std::vector<std::string> Shown;
};

TEST_F(GridSearchPanelTest, WithoutAnInMemoryTableTypingFiltersAndSearchesButCountsNothing) {
  // Without the in-memory table the count has no source, while search and filter work on the
  // dataset itself.
  Grid->SetTryUseMemTableInt(false);
  ASSERT_EQ(Grid->IntMemTable(), nullptr);
  Search()->SetFilterOnTyping(true);
  TypeIntoEditor(u"A1");
  EXPECT_EQ(Search()->SearchingText(), u"A1");
  // The filter keeps the records holding the text, and the search stands on the first.
  ASSERT_TRUE(Data->Filtered());
  int kept = 0;
  for (Data->First(); !Data->Eof(); Data->Next()) {
    ++kept;
    EXPECT_NE(Data->FieldByName(u"g1")->AsString().find(u"A1"), rtl::String::npos);
  }
  // "A1" fits group A1 with records 5 to 9 and groups A10 to A19 with records 50 to 99, so 5 + 50
  // = 55 are kept.
  EXPECT_EQ(kept, 55);
  // -1 means that there is no count, which is different from a count of 0.
  EXPECT_EQ(Panel()->FoundCells(), -1);
  EXPECT_EQ(Panel()->GetSearchInfoText(), u"");
  EXPECT_EQ(Panel()->GetSearchInfoBoxWidth(), 0);
  EXPECT_EQ(Panel()->SearchResultThread(), nullptr);
  EXPECT_EQ(sys::RunningThreadCount(), 0);
  // The count without a thread needs the table too, and leaves -1 in the same way.
  Panel()->UpdateFoundInfoNoThread();
  EXPECT_EQ(Panel()->FoundCells(), -1);
}

TEST_F(GridSearchPanelTest, PartialCountsShowInParenthesesAndTheFinalOneWithout) {
  TypeIntoEditor(u"1");
  ASSERT_TRUE(RunCountToItsEnd());
  const std::string all = std::to_string(Hits("1"));
  EXPECT_EQ(Panel()->GetSearchInfoText(), rtl::Utf8ToString(all));
  EXPECT_TRUE(Panel()->SearchResultFinished());
  EXPECT_GT(Panel()->GetSearchInfoBoxWidth(), 0);
  // Every record read takes 10 ms: more than 500 ms have passed before rows 51, 102 and 153.
  Table()->ReadStepMs = 10;
  // Drops the texts of the first count, so that the list below holds those of the slow one alone.
  Shown.clear();
  Panel()->UpdateFoundInfo();
  EXPECT_FALSE(Panel()->SearchResultFinished());
  ASSERT_TRUE(RunCountToItsEnd());
  // 50 records take 500 ms, which is not yet more than 500, so the first report comes after 51
  // records and the next ones after 102 and 153. A fourth would need 204 records, but the table
  // ends at 200, so the final number follows without parentheses.
  EXPECT_EQ(Shown, (std::vector<std::string>{"(" + std::to_string(Hits("1", 0, 51)) + ")",
                                             "(" + std::to_string(Hits("1", 0, 102)) + ")",
                                             "(" + std::to_string(Hits("1", 0, 153)) + ")", all}));
  // The count without a thread agrees.
  Table()->ReadStepMs = 0;
  Panel()->UpdateFoundInfoNoThread();
  EXPECT_EQ(Panel()->FoundCells(), Hits("1"));
}

TEST_F(GridSearchPanelTest, AKeyStopsTheCountAndTheNextTextCountsAnew) {
  TypeIntoEditor(u"1");
  ASSERT_TRUE(RunCountToItsEnd());
  Table()->ReadStepMs = 10;
  Panel()->UpdateFoundInfo();
  // Waits for a partial number, so the key below surely arrives in the middle of a count.
  ASSERT_TRUE(RunUntil([this] { return Panel()->GetSearchInfoText().front() == u'(' && Panel()->FoundCells() > 0; }));
  const int readsBefore = Table()->Reads;
  // A key waits for the find editor: the row under way is the last one counted.
  ASSERT_TRUE(win::PostMessage(Editor()->Handle(), win::WM_KEYDOWN, '0', 0));
  // Only synchronised calls run in here and no messages are handled, so the posted key stays in
  // the queue for the count to notice.
  ASSERT_TRUE(RunCountToItsEnd());
  // Leaves room for the row under way and one more. A count that ignored the key would read on to
  // the end of the table.
  EXPECT_LE(Table()->Reads - readsBefore, 2);
  EXPECT_EQ(Panel()->FoundCells(), -1);
  EXPECT_EQ(Panel()->GetSearchInfoText(), u"");
  // A stopped count returns 0. The panel still holds the thread object at this point, so it can be
  // asked.
  EXPECT_EQ(Panel()->SearchResultThread()->ReturnValue(), 0);
  // The key goes its way as a typed character: the stopped count is waited for and freed,
  // and the new text counts from the start.
  win::MSG key{};
  // Takes the posted key out by hand, because H.Type sends a key of its own. Left in the queue, it
  // would still be waiting for the editor and could stop the next count as well.
  ASSERT_TRUE(win::PeekMessage(key, Editor()->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_REMOVE));
  Table()->ReadStepMs = 0;
  H.Type(u"0");
  EXPECT_EQ(Editor()->Text(), u"10");
  ASSERT_NE(Panel()->SearchResultThread(), nullptr);
  ASSERT_TRUE(RunCountToItsEnd());
  EXPECT_EQ(Panel()->GetSearchInfoText(), rtl::Utf8ToString(std::to_string(Hits("10"))));

  // Clearing the text empties the box and counts nothing.
  H.Press(win::VK_BACK);
  // The first Backspace leaves "1", which is a text to count, and the second one leaves nothing.
  // The end state therefore also shows that a count just begun is given up.
  H.Press(win::VK_BACK);
  EXPECT_EQ(Editor()->Text(), u"");
  EXPECT_EQ(Panel()->FoundCells(), -1);
  EXPECT_EQ(Panel()->GetSearchInfoText(), u"");
  EXPECT_EQ(Panel()->SearchResultThread(), nullptr);
}

TEST_F(GridSearchPanelTest, ANewTextWhileACountWaitsForTheMainThreadEndsWithoutDeadlock) {
  TypeIntoEditor(u"1");
  ASSERT_TRUE(RunCountToItsEnd());
  // Nothing runs the main thread's share: the new count stands in its first row.
  Panel()->UpdateFoundInfo();
  ASSERT_NE(Panel()->SearchResultThread(), nullptr);
  // Makes sure that the count is really stuck. If it had ended already, typing would have nothing
  // to wait for and the test would prove nothing.
  ASSERT_FALSE(Panel()->SearchResultThread()->Finished());
  {
    // While typing, the main thread waits for the old count to end, and that count waits for the
    // main thread to run its call. If neither gave way, no check below would be reached, so the
    // watchdog covers just this step.
    TWatchdog watchdog("a new text typed while a count waited");
    H.Type(u"2");
  }
  EXPECT_EQ(Editor()->Text(), u"12");
  ASSERT_TRUE(RunCountToItsEnd());
  EXPECT_EQ(Panel()->GetSearchInfoText(), rtl::Utf8ToString(std::to_string(Hits("12"))));
}

TEST_F(GridSearchPanelTest, DestroyingThePanelOrTheGridDuringACountStopsItCleanly) {
  // A panel of its own over the same grid, freed while its count waits in a row.
  auto* panel = rtl::Create<TDBGridSearchPanelControlVd>(Grid);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 300, 22);
  // The text is set by code and the count started by hand, because the user types into the grid's
  // own panel and not into this one.
  panel->FindEditor()->SetTextInternally(u"1");
  panel->UpdateFoundInfo();
  ASSERT_NE(panel->SearchResultThread(), nullptr);
  // Lets a few rows through, so that the panel is freed in the middle of a count and not before
  // its first row.
  for (int i = 0; i < 5; ++i) sys::CheckSynchronize(10);
  {
    TWatchdog watchdog("freeing a panel during its count");
    rtl::Free(panel);
  }
  // No running thread is left, so freeing the panel waited for its worker and did not merely let
  // go of it.
  EXPECT_EQ(sys::RunningThreadCount(), 0);

  // The grid takes its own panel with it.
  TypeIntoEditor(u"1");
  // Slow reads make sure that the count is still running when the grid is freed.
  Table()->ReadStepMs = 10;
  Panel()->UpdateFoundInfo();
  for (int i = 0; i < 5; ++i) sys::CheckSynchronize(10);
  ASSERT_NE(Panel()->SearchResultThread(), nullptr);
  ASSERT_FALSE(Panel()->SearchResultThread()->Finished());
  {
    TWatchdog watchdog("freeing a grid during its panel's count");
    rtl::Free(Grid);
    // The fixture must not be left with a pointer to the freed grid.
    Grid = nullptr;
  }
  EXPECT_EQ(sys::RunningThreadCount(), 0);
}

// The count walks the table's records whatever rows the grid shows, and a count the grid can
// no longer make leaves the box empty rather than showing the last text's.
TEST_F(GridSearchPanelTest, GroupedRowsCountAsTheirRecordsAndAGridWithoutTableShowsNoOldCount) {
  Group(2);
  // Makes sure that the grid really shows grouped rows. Otherwise the counts below would only
  // repeat the plain case.
  ASSERT_TRUE(GroupedInstantReading(Grid->DataGrouping()));
  TypeIntoEditor(u"1");
  ASSERT_TRUE(RunCountToItsEnd());
  // The number is the same as without groups: group rows add nothing to it, and no record is left
  // out.
  EXPECT_EQ(Panel()->FoundCells(), Hits("1"));
  Panel()->UpdateFoundInfoNoThread();
  EXPECT_EQ(Panel()->FoundCells(), Hits("1"));

  Grid->SetTryUseMemTableInt(false);
  // Changes the text to "12" once the table is gone. The number for "1" would now be wrong, so the
  // box has to be emptied although no new count starts.
  H.Type(u"2");
  EXPECT_EQ(Editor()->Text(), u"12");
  EXPECT_EQ(Panel()->FoundCells(), -1);
  EXPECT_EQ(Panel()->GetSearchInfoText(), u"");
  EXPECT_EQ(Panel()->SearchResultThread(), nullptr);
}

// Each hook of the panel reaches what the grid does for it.
TEST_F(GridSearchPanelTest, EachHookReachesTheGridOperationItNames) {
  std::vector<std::string> events;
  // The key events note key codes as numbers, while the press event below notes the character.
  Search()->SetOnSearchEditKeyDown([&](TCustomDBGridVd* G, win::WORD& Key, ui::TShiftState) {
    EXPECT_EQ(G, Grid);
    events.push_back("down " + std::to_string(Key));
  });
  Search()->SetOnSearchEditKeyUp([&](TCustomDBGridVd*, win::WORD& Key, ui::TShiftState) {
    events.push_back("up " + std::to_string(Key));
  });
  Search()->SetOnSearchEditKeyPress([&](TCustomDBGridVd*, char16_t& Key) {
    events.push_back(std::string("press ") + static_cast<char>(Key));
  });
  Search()->SetOnSearchEditChange([&](TCustomDBGridVd*, const rtl::String& Text) {
    events.push_back("change " + rtl::StringToUtf8(Text));
  });

  // The name appears in the trace of a failure. Check gets the test as a parameter, so the cases
  // need no captures.
  struct TCase {
    const char* Hook;
    std::function<void(GridSearchPanelTest&)> Check;
  };
  // The cases run in this order over one grid and one dataset, so each has to leave a state the
  // next can use. The one that closes the dataset and detaches it stands after all that search or
  // filter records.
  const std::vector<TCase> cases = {
      {"CreateFindEditor",
       [](GridSearchPanelTest& T) {
         EXPECT_NE(dynamic_cast<TDBGridSearchPanelTextEditVd*>(T.Panel()->FindEditor()), nullptr);
       }},
      {"SetMasterControlSearchEditMode, GetMasterControlSearchEditMode, CancelSearchFilterEnable",
       [](GridSearchPanelTest& T) {
         // The mode is switched on through the panel and off through the grid, which shows that
         // both look at the same state.
         T.Panel()->SetMasterControlSearchEditMode(true);
         EXPECT_TRUE(T.Grid->SearchEditorMode());
         EXPECT_TRUE(T.Panel()->GetMasterControlSearchEditMode());
         EXPECT_TRUE(T.Panel()->CancelSearchFilterEnable());
         T.Grid->SetSearchEditorMode(false);
         EXPECT_FALSE(T.Panel()->GetMasterControlSearchEditMode());
         EXPECT_FALSE(T.Panel()->CancelSearchFilterEnable());
       }},
      {"OptionsButtonVisible",
       [](GridSearchPanelTest& T) {
         EXPECT_TRUE(T.Panel()->OptionsButtonVisible());
         // The items are kept and put back, because the menu case further down needs them.
         const TDBGridSearchPanelOptionsMenuItemsVd items = T.Search()->OptionsPopupMenuItems();
         T.Search()->SetOptionsPopupMenuItems({});
         EXPECT_FALSE(T.Panel()->OptionsButtonVisible());
         T.Search()->SetOptionsPopupMenuItems(items);
       }},
      {"MasterControlFilterEnabled, FilterEnabled, FilterOnTyping",
       [](GridSearchPanelTest& T) {
         // The two flags always get opposite values, so a hook that read the wrong one would fail.
         // The loop ends with the filter enabled and filtering on typing off.
         for (bool on : {false, true}) {
           T.Search()->SetFilterEnabled(on);
           T.Search()->SetFilterOnTyping(!on);
           EXPECT_EQ(T.Panel()->MasterControlFilterEnabled(), on);
           EXPECT_EQ(T.Panel()->FilterEnabled(), on);
           EXPECT_EQ(T.Panel()->FilterOnTyping(), !on);
         }
       }},
      {"AcquireMasterControlFocus",
       [](GridSearchPanelTest& T) {
         // The focus is moved away from the grid first, so that it can only come back through the
         // hook.
         T.Editor()->SetFocus();
         T.Panel()->AcquireMasterControlFocus();
         EXPECT_TRUE(T.Grid->Focused());
       }},
      {"BuildOptionsPopupMenu",
       [](GridSearchPanelTest& T) {
         TPopupMenuVd* menu = nullptr;
         T.Panel()->BuildOptionsPopupMenu(menu);
         ASSERT_NE(menu, nullptr);
         // The centre's items only: the base's test item went again.
         TPopupMenuVd* expected = menu;
         ui::TPopupMenu* centres = expected;
         const int count = menu->Items()->Count();
         EXPECT_GT(count, 0);
         for (int i = 0; i < count; ++i) EXPECT_NE(menu->Items()->Items(i)->Caption(), u"Test");
         // The same menu is emptied and filled again by the centre alone. An equal number of items
         // shows that the panel added none of its own.
         centres->Items()->Clear();
         T.Grid->CenterOrDefault()->BuildSearchPanelOptionsPopupMenu(T.Grid, centres);
         EXPECT_EQ(centres->Items()->Count(), count);
       }},
      {"FindEditorUserChanged, MasterControlRestartFind",
       [](GridSearchPanelTest& T) {
         T.Editor()->SetTextInternally(u"A3");
         T.Panel()->FindEditorUserChanged();
         EXPECT_EQ(T.Search()->SearchingText(), u"A3");
         // Group A3 begins at record 15, as 15 / 5 = 3, and no earlier record holds "A3".
         EXPECT_EQ(T.Data->FieldByName(u"n")->AsInteger(), 15);
         // Moves the cursor away, so that finding record 15 again is the work of the restart.
         T.Data->First();
         T.Panel()->MasterControlRestartFind();
         EXPECT_EQ(T.Data->FieldByName(u"n")->AsInteger(), 15);
       }},
      {"MasterControlFindNext, MasterControlFindPrev",
       [](GridSearchPanelTest& T) {
         T.Search()->SetSearchingText(u"A3");
         T.Data->First();
         T.Panel()->MasterControlFindNext();
         EXPECT_EQ(T.Data->FieldByName(u"n")->AsInteger(), 15);
         T.Panel()->MasterControlFindNext();
         // Records 15 to 19 all hold "A3", so the next hit is the very next record and the
         // previous one is 15 again.
         EXPECT_EQ(T.Data->FieldByName(u"n")->AsInteger(), 16);
         T.Panel()->MasterControlFindPrev();
         EXPECT_EQ(T.Data->FieldByName(u"n")->AsInteger(), 15);
       }},
      {"MasterControlApplySearchFilter, ClearSearchFilter",
       [](GridSearchPanelTest& T) {
         T.Editor()->SetTextInternally(u"A3");
         T.Search()->StoreSearchingText(u"A3");
         T.Panel()->MasterControlApplySearchFilter();
         // Records can be compared with cells here because only g1 contains an "A", so a record
         // has at most one hit. Group A3 gives 5 and groups A30 to A39 give 50, 55 in all.
         EXPECT_EQ(T.Table()->GetViewRecordCount(), Hits("A3"));
         EXPECT_NE(T.Grid->FilterObj(), nullptr);
         T.Panel()->ClearSearchFilter();
         EXPECT_EQ(T.Grid->FilterObj(), nullptr);
         EXPECT_EQ(T.Table()->GetViewRecordCount(), 200);
       }},
      {"MasterControlCancelSearchEditorMode",
       [](GridSearchPanelTest& T) {
         T.Grid->SetSearchEditorMode(true);
         T.Editor()->SetTextInternally(u"A3");
         T.Search()->StoreSearchingText(u"A3");
         T.Panel()->MasterControlApplySearchFilter();
         // Only the editor is emptied, while the stored text, the mode and the filter are still
         // there. The cancel therefore has all three to clear.
         T.Editor()->SetTextInternally(u"");
         T.Panel()->MasterControlCancelSearchEditorMode();
         EXPECT_EQ(T.Search()->SearchingText(), u"");
         EXPECT_FALSE(T.Grid->SearchEditorMode());
         EXPECT_EQ(T.Grid->FilterObj(), nullptr);
       }},
      {"CanPerformSearchActionInMasterControl",
       [](GridSearchPanelTest& T) {
         EXPECT_TRUE(T.Panel()->CanPerformSearchActionInMasterControl());
         // Checked in two steps: a closed dataset is enough to refuse the search, and so is a grid
         // with no data source.
         T.Data->Close();
         EXPECT_FALSE(T.Panel()->CanPerformSearchActionInMasterControl());
         T.Grid->SetDataSource(nullptr);
         EXPECT_FALSE(T.Panel()->CanPerformSearchActionInMasterControl());
       }},
      {"GetBorderColor, GetFindEditorBorderColor",
       [](GridSearchPanelTest& T) {
         T.Grid->GridLineParams()->SetDarkColor(gfx::clMaroon);
         EXPECT_EQ(T.Panel()->GetBorderColor(), gfx::clMaroon);
         EXPECT_EQ(T.Panel()->GetFindEditorBorderColor(), gfx::clMaroon);
       }},
      {"GetPaintColors",
       [](GridSearchPanelTest& T) {
         T.Grid->SetColor(gfx::clYellow);
         T.Grid->SetFixedColor(gfx::clAqua);
         // Presetting the highlight to clNone makes it visible that the hook gives no highlight
         // while the editor lacks the focus.
         gfx::TColor from = 0, to = 0, highlight = gfx::clNone;
         T.Panel()->GetPaintColors(from, to, highlight);
         EXPECT_EQ(from, T.Grid->InternalColor());
         EXPECT_EQ(to, T.Grid->InternalFixedColor());
         EXPECT_EQ(highlight, gfx::clNone);
         T.Editor()->SetFocus();
         T.Panel()->GetPaintColors(from, to, highlight);
         EXPECT_EQ(highlight, gfx::StyleServices()->GetSystemColor(gfx::clHighlight));
         // Both sides are turned into RGB values first, since the same colour can also be given as
         // a system colour.
         EXPECT_EQ(gfx::ColorToRGB(from),
                   gfx::ColorToRGB(BlendLightColorsVd(T.Grid->InternalColor(), highlight, true)));
         // With the focus in the editor the gradient becomes flat, as both ends get the blended
         // colour.
         EXPECT_EQ(to, from);
       }},
  };
  for (const TCase& c : cases) {
    // Adds the hook names to each failure. A failed ASSERT leaves only the Check it stands in, so
    // the remaining cases still run.
    SCOPED_TRACE(c.Hook);
    c.Check(*this);
  }

  // The editor's keys go to the panel's events with the grid.
  Grid->SetDataSource(Source.get());
  // An earlier case closed the dataset and took it from the grid, so both steps are undone before
  // typing.
  Data->Open();
  Editor()->SetFocus();
  // The cases above may have raised events too, and only those of the next key are to be compared.
  events.clear();
  H.Type(u"x");
  // The change comes after the press and before the key goes up. The key code of a letter equals
  // its capital, so typing "x" reports 'X' for down and up. The text is "x" alone because an
  // earlier case emptied the editor.
  EXPECT_EQ(events, (std::vector<std::string>{"down " + std::to_string('X'), "press x", "change x",
                                              "up " + std::to_string('X')}));
}

}  // namespace
