#pragma once
// A data grid of the test's own class (as a rule a row panel grid), bound to an open table,
// shown on the standard form and measured with the fixed text engine; as it stands, or with
// its row panel active and its columns laid out in the panel as the test asks.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

// One panel line is 19 pixels, a line step 20 with row lines.
constexpr int kRowPanelLine = 19;

// A grid with panel lines of a fixed height, whose row panel presses and releases the tests
// make themselves.
class TRowPanelGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TRowPanelGridVd, vd::TCustomDBGridVd)
 public:
  explicit TRowPanelGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  rtl::Integer InRowPanelLineHeight() override { return kRowPanelLine; }
  using vd::TCustomDBGridVd::RowPanelCellOrigin;
  using vd::TCustomDBGridVd::RowPanelMouseUp;
  using vd::TCustomDBGridVd::RowPanelTitleMouseDown;
  using vd::TCustomDBGridVd::SetGridState;
};

// A column of a row panel: its first line, its lines and its width.
struct TRowPanelCol {
  int Line = 0, Lines = 1, Width = 50;
};

template <class TGrid>
class TRowPanelTest : public TStdTest {
 protected:
  // Columns 60 wide, bound to an open table of 10 records, the grid 300 x 200 on the form.
  TGrid* MakeGrid(int Columns) {
    table = std::make_unique<TColumnsTable>(Columns, 10);
    TGrid* grid = Make<TGrid>(0, 0, 300, 200);
    for (int i = 0; i < Columns; ++i) {
      vd::TColumnVd* column = grid->Columns()->Add();
      column->SetFieldName(TColumnsTable::FieldName(i));
      column->SetWidth(60);
    }
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->HandleNeeded();
    grid->RecalcRowLayout();
    return grid;
  }
  // A row panel with the columns laid out as given; row sizing allowed when RowSizing.
  TGrid* MakePanel(const std::vector<TRowPanelCol>& Specs, bool RowSizing = false) {
    TGrid* grid = MakeGrid(static_cast<int>(Specs.size()));
    if (RowSizing) grid->SetRowSizingAllowed(true);
    grid->RowPanel()->SetActive(true);
    for (size_t i = 0; i < Specs.size(); ++i) {
      vd::TColumnVd* column = grid->Columns()->Columns(static_cast<rtl::Integer>(i));
      column->SetInRowLinePos(Specs[i].Line);
      column->SetInRowLineHeight(Specs[i].Lines);
      column->SetWidth(Specs[i].Width);
    }
    grid->Columns()->RelayoutCellsInRowPanel();
    return grid;
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

}  // namespace vd_test
