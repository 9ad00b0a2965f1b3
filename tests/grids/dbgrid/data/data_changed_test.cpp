// The data grid's window coming up and its reaction to a changed dataset: what each lays out,
// the deferred layout when the vertical scroll bar comes or goes under auto-fit, the selected
// rows kept or dropped, and the repaint.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/win/queue.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Records the layouts that can run, the row layouts and the scroll-bar updates in order.
class TLoggingGridVd : public TCountingDBGridVd {
  RTL_CLASS(TLoggingGridVd, TCountingDBGridVd)
 public:
  using TCountingDBGridVd::TCountingDBGridVd;
  void LayoutChanged() override {
    if (LayoutLock() == 0 && UpdateLock() == 0) Log.emplace_back("layout");
    TCountingDBGridVd::LayoutChanged();
  }
  void RecalcRowLayout() override {
    Log.emplace_back("rows");
    TCountingDBGridVd::RecalcRowLayout();
  }
  void UpdateScrollBars() override {
    Log.emplace_back("bars");
    if (!HoldBars) TCountingDBGridVd::UpdateScrollBars();
  }
  [[nodiscard]] int Count(const std::string& Entry) const {
    return static_cast<int>(std::count(Log.begin(), Log.end(), Entry));
  }
  std::vector<std::string> Log;
  bool HoldBars = false;
};

class DataChangedTest : public TStdTest {
 protected:
  // A grid of three columns over Records records, without a window until asked.
  TLoggingGridVd* MakeGrid(int Records, bool Window = true) {
    table = std::make_unique<TColumnsTable>(3, Records);
    TLoggingGridVd* grid = Make<TLoggingGridVd>(0, 0, 300, 200);
    for (int i = 0; i < 3; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    if (Window) grid->HandleNeeded();
    return grid;
  }
  // Takes the deferred layouts waiting for the grid and answers how many there were.
  static int TakeDeferredLayouts(TCustomDBGridVd* Grid) {
    int count = 0;
    win::MSG msg;
    while (win::PeekMessage(msg, Grid->Handle(), WM_DEFERLAYOUTVD, WM_DEFERLAYOUTVD, win::PM_REMOVE)) ++count;
    return count;
  }
  void AppendRecords(int Count) {
    db::TDataSet* data = table->DataSet.get();
    data->DisableControls();
    rtl::ScopeExit enable([data] { data->EnableControls(); });
    for (int r = 0; r < Count; ++r) data->AppendRecord({rtl::Variant(r), rtl::Variant(r), rtl::Variant(r)});
  }
  // Records the grid does not hear of, its bars left as they were, and no layout waiting.
  void AppendRecordsUnheard(TLoggingGridVd* Grid, int Count) {
    Grid->HoldBars = true;
    Grid->SetSuppressDataSetChanged(true);
    AppendRecords(Count);
    Grid->SetSuppressDataSetChanged(false);
    Grid->HoldBars = false;
    TakeDeferredLayouts(Grid);
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

// --- The window.

TEST_F(DataChangedTest, ANewWindowLaysOutOnlyWhatItsWidthDecides) {
  struct Case {
    bool AutoFit, RowPanel;
    bool LaysOut;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    TLoggingGridVd* grid = MakeGrid(5, false);
    grid->SetAutoFitColWidths(c.AutoFit);
    grid->RowPanel()->SetActive(c.RowPanel);
    table->DataSet->MoveBy(2);
    grid->HandleNeeded();
    grid->Log.clear();
    grid->RecreateWnd();
    grid->HandleNeeded();
    EXPECT_EQ(grid->Count("layout") > 0, c.LaysOut) << c.AutoFit << c.RowPanel;
    EXPECT_GT(grid->Count("rows"), 0) << "the rows follow the client height either way";
    ASSERT_FALSE(grid->Log.empty());
    EXPECT_EQ(grid->Log.back(), "bars") << "the scroll bars come last";
    EXPECT_EQ(grid->Row(), grid->TopDataOffset() + grid->DataLink()->ActiveRecord()) << "the active record is current";
    EXPECT_GT(grid->InplaceEditorButtonHeight(), 0);
  }
}

// Widths set while no layout ran (a stream read, say) reach the grid with its new window.
TEST_F(DataChangedTest, ANewWindowGivesTheGridTheColumnsWidths) {
  TLoggingGridVd* grid = MakeGrid(5);
  grid->IncludeState(rtl::csLoading);
  grid->Columns()->Columns(1)->SetWidth(77);
  grid->ExcludeState(rtl::csLoading);
  const int gridCol = static_cast<int>(grid->DataColToGridCol(1));
  ASSERT_NE(grid->ColWidths(gridCol), 78);
  grid->RecreateWnd();
  grid->HandleNeeded();
  EXPECT_EQ(grid->ColWidths(gridCol), 78) << "the width and the column line";
}

TEST_F(DataChangedTest, ANewSizeRecomputesTheRows) {
  TLoggingGridVd* grid = MakeGrid(30);
  const int buffered = grid->DataLink()->RecordCount();
  grid->Log.clear();
  grid->SetBounds(0, 0, 300, 300);
  EXPECT_GT(grid->Count("rows"), 0);
  EXPECT_EQ(grid->Count("layout"), 0) << "without fitted columns the width decides nothing";
  EXPECT_GT(grid->DataLink()->RecordCount(), buffered);
  grid->SetAutoFitColWidths(true);
  grid->Log.clear();
  grid->SetBounds(0, 0, 250, 300);
  EXPECT_GT(grid->Count("layout"), 0);
}

// --- Data changes.

TEST_F(DataChangedTest, NothingHappensWhileSuppressed) {
  TLoggingGridVd* grid = MakeGrid(3);
  grid->SetSuppressDataSetChanged(true);
  const int repaints = grid->Repaints;
  const int reloads = grid->EditorReloads;
  grid->Log.clear();
  grid->DataChanged();
  EXPECT_EQ(grid->Repaints, repaints);
  EXPECT_EQ(grid->EditorReloads, reloads);
  EXPECT_TRUE(grid->Log.empty());
  grid->SetSuppressDataSetChanged(false);
  grid->DataChanged();
  EXPECT_GT(grid->Repaints, repaints) << "the grid is repainted";
  EXPECT_GT(grid->EditorReloads, reloads) << "the editor reloads";
  EXPECT_EQ(grid->Count("layout"), 1);
}

TEST_F(DataChangedTest, SelectedRowsOfDeletedRecordsGoOnlyWithClearSelection) {
  for (bool clear : {true, false}) {
    TLoggingGridVd* grid = MakeGrid(4);
    SetOption(grid, dgMultiSelect, true);
    SetOptionVd(grid, dghClearSelection, clear);
    db::TDataSet* data = table->DataSet.get();
    data->First();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    data->Next();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    ASSERT_EQ(grid->SelectedRows()->Count(), 2);
    data->First();
    data->Delete();
    EXPECT_EQ(grid->SelectedRows()->Count(), clear ? 1 : 2) << clear;
  }
}

TEST_F(DataChangedTest, AScrollBarThatComesUnderAutoFitDefersTheLayoutOnce) {
  for (bool autoFit : {true, false}) {
    TLoggingGridVd* grid = MakeGrid(0);
    grid->SetAutoFitColWidths(autoFit);
    TakeDeferredLayouts(grid);
    ASSERT_EQ(grid->VertScrollBarPanelControl()->Width(), 0);
    // The records come in unheard and the bars stay as they were; the one reaction then finds
    // the bar needed. (A later layout takes the deferred one back: it is the layout due.)
    AppendRecordsUnheard(grid, 50);
    grid->DataChanged();
    ASSERT_GT(grid->VertScrollBarPanelControl()->Width(), 0);
    EXPECT_EQ(TakeDeferredLayouts(grid), autoFit ? 1 : 0) << autoFit;
  }
}

TEST_F(DataChangedTest, AScrollThatBringsTheBarUnderAutoFitDefersTheLayout) {
  TLoggingGridVd* grid = MakeGrid(0);
  grid->SetAutoFitColWidths(true);
  AppendRecordsUnheard(grid, 50);
  ASSERT_EQ(grid->VertScrollBarPanelControl()->Width(), 0);
  grid->HandleDataScroll(0);
  ASSERT_GT(grid->VertScrollBarPanelControl()->Width(), 0);
  EXPECT_EQ(TakeDeferredLayouts(grid), 1);
}

}  // namespace
}  // namespace vd_test
