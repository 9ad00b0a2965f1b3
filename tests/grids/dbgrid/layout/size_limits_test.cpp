// Sizes a program may set to anything: each size of the data grid, of its parts and of its
// form taken to the ends of the int range (and just short of them) and the form painted. The
// grid lays out and paints without a value running past the int range (the sanitizers stop
// on any), and the window it paints into has an image however wide it is made.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/gfx/text_engine.h"
#include "platform/ui/forms.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

constexpr int kValues[] = {-1, 0, INT_MAX, INT_MIN, 1 << 30, -(1 << 30)};

class SizeLimitsTest : public TStdTest {
 protected:
  // A grid of three integer columns over eight records, with footers and a row detail panel
  // that may open, on the fixture's form.
  TCustomDBGridVd* MakeGrid() {
    table = std::make_unique<TColumnsTable>(3, 8);
    TCustomDBGridVd* grid = Make<TCustomDBGridVd>(0, 0, 300, 250);
    for (int i = 0; i < 3; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    grid->SetFooterRowCount(2);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->RowDetailPanel()->SetActive(true);
    grid->HandleNeeded();
    return grid;
  }
  // Everything invalid painted, as the window system paints it.
  void PaintAll(TCustomDBGridVd* Grid) {
    Form->Invalidate();
    Grid->Invalidate();
    H.Pump();
    Form->Repaint();
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

struct TSizeSetter {
  const char* Name;
  std::function<void(TCustomDBGridVd* Grid, ui::TForm* Form, int Value)> Set;
};

const TSizeSetter kSetters[] = {
    {"form left", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetLeft(V); }},
    {"form top", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetTop(V); }},
    {"form width", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetWidth(V); }},
    {"form height", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetHeight(V); }},
    {"form client width", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetClientWidth(V); }},
    {"form client height", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->SetClientHeight(V); }},
    {"form least width", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->Constraints()->SetMinWidth(V); }},
    {"form least height", [](TCustomDBGridVd*, ui::TForm* F, int V) { F->Constraints()->SetMinHeight(V); }},
    {"grid left", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetLeft(V); }},
    {"grid top", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetTop(V); }},
    {"grid width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetWidth(V); }},
    {"grid height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetHeight(V); }},
    {"grid least width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->Constraints()->SetMinWidth(V); }},
    {"grid least height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->Constraints()->SetMinHeight(V); }},
    {"indicator width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetColWidths(0, V); }},
    {"data column width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetColWidths(G->IndicatorOffset(), V); }},
    {"data row height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetRowHeights(G->TopDataOffset(), V); }},
    {"title row height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetRowHeights(0, V); }},
    {"footer row height",
     [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetRowHeights(G->RowCount() - 1, V); }},
    {"column width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->Columns()->Columns(1)->SetWidth(V); }},
    {"column min width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->Columns()->Columns(1)->SetMinWidth(V); }},
    {"column max width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->Columns()->Columns(1)->SetMaxWidth(V); }},
    {"row height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetRowHeight(V); }},
    {"row lines", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetRowLines(V); }},
    {"title height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetTitleHeight(V); }},
    {"title lines", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetTitleLines(V); }},
    {"title margin", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetVTitleMargin(V); }},
    {"footer height", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->FooterParams()->SetRowHeight(V); }},
    {"footer lines", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->FooterParams()->SetRowLines(V); }},
    {"min auto-fit width", [](TCustomDBGridVd* G, ui::TForm*, int V) { G->SetMinAutoFitWidth(V); }},
    {"detail panel height",
     [](TCustomDBGridVd* G, ui::TForm*, int V) {
       G->RowDetailPanel()->SetHeight(V);
       G->RowDetailPanel()->SetVisible(true);
     }},
    {"detail panel width",
     [](TCustomDBGridVd* G, ui::TForm*, int V) {
       G->RowDetailPanel()->SetWidth(V);
       G->RowDetailPanel()->SetVisible(true);
     }},
    {"detail panel max height",
     [](TCustomDBGridVd* G, ui::TForm*, int V) {
       G->RowDetailPanel()->SetMaxHeight(V);
       G->RowDetailPanel()->SetVertSizing(true);
       G->RowDetailPanel()->SetVisible(true);
     }},
};

TEST_F(SizeLimitsTest, EverySizeAtTheEndsOfTheIntRangeLaysOutAndPaints) {
  for (const TSizeSetter& setter : kSetters) {
    for (const int value : kValues) {
      SCOPED_TRACE(std::string(setter.Name) + " " + std::to_string(value));
      Form->SetBounds(100, 100, 400, 300);
      TCustomDBGridVd* grid = MakeGrid();
      PaintAll(grid);
      setter.Set(grid, Form, value);
      grid->LayoutChanged();
      // The last row and column reached, as a scroll to the end reaches them.
      table->DataSet->Last();
      grid->SetCol(grid->ColCount() - 1);
      PaintAll(grid);
      rtl::Free(grid);
    }
  }
}

}  // namespace
}  // namespace vd_test
