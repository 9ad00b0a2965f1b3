// The axis grid's layout: bars and field map rebuilt from the dataset, the two lock
// counters, and the deferred layout through the message queue.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/win/queue.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisGridVd;

namespace {

// Builds a test grid over a small dataset, disturbs it, and compares what is left: the bars, the
// field map, both lock counters and the number of layouts run. Most cases sit in one table of
// scenarios. Reset gives each a new table and grid, Arrange prepares it, the layout count is
// zeroed, and Act does what is being counted. Layouts put off to the message queue are seen by
// peeking for their message and run by pumping. The last tests cover a grid whose window was never
// asked for, a message that meets held locks, and the moment updates are let go.
class AxisLayout : public TStdTest {
 public:
  AxisLayout() { Reset(); }

  // A fresh table and a fresh grid with a window.
  void Reset() {
    // The old grid goes before the table: the assignment below destroys the table, and the grid
    // may still be bound to its data source. On the first call Grid is null from its initialiser.
    rtl::Free(Grid);
    TablePtr = std::make_unique<TAxisTable>();
    Grid = Make<TTestAxisGridVd>(10, 10, 300, 200);
    Grid->Handle();
  }
  TAxisTable& Table() { return *TablePtr; }
  void Pump() { H.Pump(); }

  // Bars a and b over persistent fields a, b and c of the closed dataset: it no longer makes
  // its own fields, and they can be freed while it is closed.
  void BindBarsToPersistentFields() {
    for (const char16_t* name : {u"a", u"b", u"c"}) {
      auto* field = rtl::Create<db::TIntegerField>(Table().DataSet.get());
      field->SetFieldName(name);
      field->SetDataSet(Table().DataSet.get());
    }
    Grid->AddBar(u"a");
    Grid->AddBar(u"b");
    Grid->SetDataSource(Table().Source.get());
    // A closed dataset announces nothing: the bars bind at the next layout.
    Grid->LayoutChanged();
    // A failed ASSERT returns from this helper only; the scenario's Act would still run.
    ASSERT_EQ(Grid->BarFields(), "a,b");
  }
  // The filter names one message at both ends, and PM_NOREMOVE leaves it queued, so asking does
  // not use up the layout that a later Pump must run.
  bool DeferredLayoutQueued() {
    win::MSG msg;
    return win::PeekMessage(msg, Grid->Handle(), WM_DEFERLAYOUTVD, WM_DEFERLAYOUTVD, win::PM_NOREMOVE);
  }

  std::unique_ptr<TAxisTable> TablePtr;
  TTestAxisGridVd* Grid = nullptr;
};

struct TLayoutScenario {
  const char* Name;
  std::function<void(AxisLayout&)> Arrange;
  std::function<void(AxisLayout&)> Act;
  // The bars' field names in order, with "-" for a bar that has no field.
  std::string Bars;
  // The field index behind each bar, -1 where the field is missing. It is empty while the dataset
  // is closed or shows no field.
  std::vector<rtl::Integer> Map;
  int Layouts;
};

TEST_F(AxisLayout, ScenariosKeepBarsMapCountersAndLayoutCallsInStep) {
  const TLayoutScenario scenarios[] = {
      {"no visible fields give one empty unstored bar",
       [](AxisLayout& T) {
         T.Table().DataSet->Open();
         for (const char16_t* name : {u"a", u"b", u"c"}) T.Table().Field(name)->SetVisible(false);
       },
       [](AxisLayout& T) {
         T.Grid->SetDataSource(T.Table().Source.get());
         EXPECT_FALSE(T.Grid->Bar(0)->Stored());
       },
       "-",
       {},
       1},
      {"reordered fields move the same bars",
       [](AxisLayout& T) {
         T.Table().DataSet->Open();
         T.Grid->SetDataSource(T.Table().Source.get());
         ASSERT_EQ(T.Grid->BarFields(), "a,b,c");
       },
       [](AxisLayout& T) {
         auto* barA = T.Grid->Bar(0);
         auto* barC = T.Grid->Bar(2);
         // Both pointers were taken before this move, so the checks below compare identity: the
         // bars were moved, not made anew. The map still reads 0, 1, 2 because the field indexes
         // shifted along with the bars.
         T.Table().Field(u"c")->SetIndex(0);
         EXPECT_EQ(T.Grid->Bar(0), barC);
         EXPECT_EQ(T.Grid->Bar(1), barA);
       },
       "c,a,b",
       {0, 1, 2},
       1},
      {"customised bars map a missing field to -1",
       [](AxisLayout& T) {
         T.Table().DataSet->Open();
         // Bars added before the source is bound make the layout a customised one, so binding
         // keeps these two instead of making a bar for every field.
         T.Grid->AddBar(u"b");
         T.Grid->AddBar(u"x");
       },
       [](AxisLayout& T) {
         T.Grid->SetDataSource(T.Table().Source.get());
         EXPECT_EQ(T.Grid->Bar(1)->Field(), nullptr);
         EXPECT_FALSE(T.Grid->DataLink()->DefaultFields());
       },
       "b,-",
       {1, -1},
       1},
      {"layout changes inside nested updates run once at the outermost end",
       [](AxisLayout&) {},
       [](AxisLayout& T) {
         T.Grid->BeginUpdate();
         T.Grid->BeginUpdate();
         // The lock stands at 2 here. Three requests are remembered as one, the first EndUpdate
         // lowers the lock to 1 and runs nothing, and the second runs the single layout.
         for (int i = 0; i < 3; ++i) T.Grid->LayoutChanged();
         T.Grid->EndUpdate();
         EXPECT_EQ(T.Grid->Layouts, 0);
         T.Grid->EndUpdate();
       },
       "-",
       {},
       1},
      {"an end without a begin leaves the counter at zero",
       [](AxisLayout&) {},
       [](AxisLayout& T) { T.Grid->EndUpdate(); },
       "-",
       {},
       0},
      {"a field removed while controls are disabled is laid out from the queue",
       [](AxisLayout& T) { T.BindBarsToPersistentFields(); },
       [](AxisLayout& T) {
         T.Table().DataSet->DisableControls();
         // Freeing the field empties the bar at once; only the layout waits for the queue.
         rtl::Free(T.Table().Field(u"a"));
         EXPECT_EQ(T.Grid->Layouts, 0);
         EXPECT_EQ(T.Grid->Bar(0)->Field(), nullptr);
         EXPECT_TRUE(T.DeferredLayoutQueued());
         T.Pump();
         EXPECT_EQ(T.Grid->Layouts, 1);
         EXPECT_FALSE(T.DeferredLayoutQueued());
         // Enabling the controls again must add no layout, since the scenario still expects a
         // count of 1.
         T.Table().DataSet->EnableControls();
       },
       "-,b",
       {},
       1},
      {"a field removed with controls enabled is laid out at once",
       [](AxisLayout& T) { T.BindBarsToPersistentFields(); },
       [](AxisLayout& T) {
         rtl::Free(T.Table().Field(u"a"));
         EXPECT_EQ(T.Grid->Layouts, 1);
         EXPECT_FALSE(T.DeferredLayoutQueued());
       },
       "-,b",
       {},
       1},
      {"a binding that raises still lets every lock go",
       [](AxisLayout& T) {
         T.Table().DataSet->Open();
         T.Grid->AddBar(u"a");
         T.Grid->SetDataSource(T.Table().Source.get());
       },
       [](AxisLayout& T) {
         T.Grid->Bar(0)->FailBind = true;
         EXPECT_EQ(vd_test::AxisErrorText([&] { T.Grid->LayoutChanged(); }), "binding failed");
         EXPECT_EQ(T.Grid->AxisBars()->UpdateCount(), 0);
         EXPECT_FALSE(T.Grid->PaintLocked());
         // Cleared so that later layouts of this grid can bind. The failed attempt has already
         // been counted as the one layout expected.
         T.Grid->Bar(0)->FailBind = false;
       },
       "a",
       {0},
       1},
      {"loading ends with a layout now and one from the queue",
       [](AxisLayout& T) {
         T.Table().DataSet->Open();
         T.Grid->SetDataSource(T.Table().Source.get());
       },
       [](AxisLayout& T) {
         T.Grid->CallLoaded();
         EXPECT_TRUE(T.DeferredLayoutQueued());
         T.Pump();
         EXPECT_FALSE(T.DeferredLayoutQueued());
       },
       "a,b,c",
       {0, 1, 2},
       2},
  };
  for (const TLayoutScenario& s : scenarios) {
    SCOPED_TRACE(s.Name);
    Reset();
    s.Arrange(*this);
    // Layouts caused by Arrange are dropped here, so the expected number covers Act alone.
    Grid->Layouts = 0;
    s.Act(*this);
    EXPECT_EQ(Grid->BarFields(), s.Bars);
    EXPECT_EQ(Grid->FieldMap(), s.Map);
    EXPECT_EQ(Grid->UpdateLock(), 0);
    EXPECT_EQ(Grid->LayoutLock(), 0);
    EXPECT_EQ(Grid->Layouts, s.Layouts);
  }
  // The last grid is freed while its table still exists, and the pointer is cleared so that
  // nothing can reach it afterwards.
  rtl::Free(Grid);
  Grid = nullptr;
}

TEST_F(AxisLayout, LoadedWithoutAWindowNeverTakesACounterBelowZero) {
  auto* grid = rtl::Create<TTestAxisGridVd>(nullptr);
  grid->CallLoaded();
  EXPECT_EQ(grid->UpdateLock(), 0);
  EXPECT_EQ(grid->LayoutLock(), 0);
  EXPECT_EQ(grid->Layouts, 1);
  rtl::Free(grid);
}

// The message keeps coming back while the locks are held, giving one level back each time,
// until the layout can run.
TEST_F(AxisLayout, TheDeferredLayoutWaitsForTheLocksToGo) {
  Grid->Handle();
  Grid->BeginLayout();
  // DeferLayout gives back the level BeginLayout took, which is why both counters read zero
  // straight after it.
  Grid->DeferLayout();
  EXPECT_EQ(Grid->LayoutLock(), 0);
  EXPECT_EQ(Grid->UpdateLock(), 0);
  Grid->BeginUpdate();
  Grid->BeginUpdate();
  Grid->Layouts = 0;
  // No EndUpdate is called: the returning message takes the lock from 2 to 1 to 0 and then lays
  // out once.
  H.Pump();
  EXPECT_EQ(Grid->UpdateLock(), 0);
  EXPECT_FALSE(DeferredLayoutQueued());
  EXPECT_EQ(Grid->Layouts, 1);
}

}  // namespace

namespace {

// Notes each time the updates are let go, and whether the layout asked for meanwhile had run
// by then.
class TUnlockingAxisGridVd : public TTestAxisGridVd {
  RTL_CLASS(TUnlockingAxisGridVd, TTestAxisGridVd)
 public:
  using TTestAxisGridVd::TTestAxisGridVd;
  void UpdatesUnlocked() override { LayoutsAtUnlock.push_back(Layouts); }
  std::vector<int> LayoutsAtUnlock;
};

// Only the outermost EndUpdate lets the updates go, and only after the recorded layout (whose
// own bracket lets them go too).
TEST_F(AxisLayout, TheUpdatesAreLetGoByTheLastEndUpdateAfterTheRecordedLayout) {
  auto* grid = Make<TUnlockingAxisGridVd>(10, 10, 300, 200);
  grid->Handle();
  // Unlocks noted while the grid got its window are thrown away.
  grid->LayoutsAtUnlock.clear();
  grid->BeginUpdate();
  grid->BeginUpdate();
  grid->Layouts = 0;
  grid->LayoutChanged();
  grid->EndUpdate();
  EXPECT_TRUE(grid->LayoutsAtUnlock.empty());
  grid->EndUpdate();
  EXPECT_EQ(grid->LayoutsAtUnlock, (std::vector<int>{1, 1}));
  grid->LayoutsAtUnlock.clear();
  grid->BeginUpdate();
  grid->EndUpdate();
  // No layout ran in this bracket, so the single note repeats the old count of 1.
  EXPECT_EQ(grid->LayoutsAtUnlock, std::vector<int>{1}) << "nothing recorded: let go all the same";
}

}  // namespace
