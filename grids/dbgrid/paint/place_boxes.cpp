// The in-cell boxes of the data cells: where a cell's edit buttons, cell buttons and data area
// lie. The first visible column gives up its left part to the tree area, the grouping indent
// and the row detail panel's sign strip, and its boxes lie in what is left, as the cell
// painter draws them; the current row gives up its lower part to an open detail panel. In a
// row panel every column is a child box at its own place in the master cell. A press and a
// release of the mouse find their box where the painter drew it.

#include <algorithm>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"

namespace vd {

namespace {

// The strip at the first column's left where the row detail panel's sign sits.
constexpr rtl::Integer kPlaceBoxSignStripWidth = 18;

bool PlaceBoxDetailPanelActive(TCustomDBGridVd* Grid) {
  return Grid->RowDetailPanel() != nullptr && Grid->RowDetailPanel()->Active();
}

// The grouping indent of the first column, when grouping shows its rows.
rtl::Integer PlaceBoxGroupingIndent(TCustomDBGridVd* Grid) {
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  return grouping != nullptr && grouping->IsGroupingWorksWithLevel() ? Grid->ExtraFirstColumnWidth() : 0;
}

TColumnVd* PlaceBoxFirstVisibleColumn(TDBGridColumnsVd* Columns) {
  for (rtl::Integer i = 0; i < Columns->Count(); ++i)
    if (Columns->Columns(i)->Visible()) return Columns->Columns(i);
  return nullptr;
}

// The tree lines and node glyphs of an in-memory table in tree mode, as the row shows them.
rtl::Integer PlaceBoxTreeElementsWidth(TCustomDBGridVd* Grid, rtl::Integer DataRow) {
  IMemTableVd* table = Grid->IntMemTable();
  if (table == nullptr || !table->IsTreeViewActive()) return 0;
  auto reading = Grid->InstantRead(DataRow);
  return Grid->GetCellTreeElmentsAreaWidth();
}

// What the first visible column's data cell in the row gives up at its left: the tree area,
// the grouping indent and the detail panel's sign strip.
rtl::Integer PlaceBoxFirstColumnIndent(TCustomDBGridVd* Grid, rtl::Integer DataRow) {
  rtl::Integer indent = PlaceBoxTreeElementsWidth(Grid, DataRow) + PlaceBoxGroupingIndent(Grid);
  if (PlaceBoxDetailPanelActive(Grid)) indent += kPlaceBoxSignStripWidth;
  return indent;
}

// The data row of a data cell; -1 elsewhere.
rtl::Integer PlaceBoxDataRow(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow) {
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = Grid->GetCellAreaType(ACol, ARow, areaRow, areaCol);
  return area.HorzType == hctDataVd && area.VertType == vctDataVd ? areaRow : -1;
}

}  // namespace

void TCustomDBGridVd::UpdatePlaceBoxListForCell(rtl::Integer ACol, rtl::Integer ARow, TInCellPlaceBoxVd* Box) {
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = GetCellAreaType(ACol, ARow, areaRow, areaCol);
  if (area.HorzType != hctDataVd || area.VertType != vctDataVd) {
    Box->Clear();
    return;
  }
  TColumnVd* firstVisible = PlaceBoxFirstVisibleColumn(Columns());
  const bool detailPanel = PlaceBoxDetailPanelActive(this);

  if (RowPanelActive()) {
    Box->Clear();
    for (rtl::Integer i = 0; i < Columns()->Count(); ++i) {
      TColumnVd* column = Columns()->Columns(i);
      const TColumnVdInRowPanelPlacement& place = column->RowPlacement();
      gfx::TRect r{0, 0, place.DataCellWidth, place.Height};
      if (detailPanel && column == firstVisible) r.Right -= kPlaceBoxSignStripWidth;
      BuildCellPlaceBox(ACol, ARow, r, column, Box->AddChild());
    }
    return;
  }

  if (areaCol < 0 || areaCol >= Columns()->Count()) {
    Box->Clear();
    return;
  }
  TColumnVd* column = Columns()->Columns(areaCol);
  // The cell as the painter gets it: a mirrored grid mirrors the whole canvas, so its lines
  // stand at the cell's right and bottom in either reading order.
  gfx::TRect r{0, 0, ColWidths(ACol), RowHeights(ARow)};
  if (IsCellBorderVisible(ACol, ARow, cbtRightVd)) r.Right = std::max<int>(0, r.Right - GridLineWidth());
  if (IsCellBorderVisible(ACol, ARow, cbtBottomVd)) r.Bottom = std::max<int>(0, r.Bottom - GridLineWidth());
  // The current row's open detail panel lies under the row's own height.
  if (detailPanel && RowDetailControl() != nullptr && RowDetailControl()->Visible() && ARow == Row()) {
    const rtl::Integer rowHeight = DataRowHeight(areaRow);
    if (rowHeight < r.Bottom - r.Top) r.Bottom = r.Top + rowHeight;
  }
  // The painter hands the boxes the cell less these: they lie in what is left.
  if (column == firstVisible) r.Right = std::max<int>(r.Left, r.Right - PlaceBoxFirstColumnIndent(this, areaRow));
  BuildCellPlaceBox(ACol, ARow, r, column, Box);
}

rtl::TObject* TCustomDBGridVd::GetInCellControlAtPos(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar, int X,
                                                     int Y) {
  auto* column = dynamic_cast<TColumnVd*>(Bar);
  if (RowPanelActive()) {
    rtl::Integer areaRow = 0;
    rtl::Integer areaCol = 0;
    const TCellAreaTypeVd area = GetCellAreaType(ACol, ARow, areaRow, areaCol);
    if (column == nullptr || area.HorzType != hctDataVd || area.VertType != vctDataVd) return nullptr;
    TCellPlaceBoxVisibleListVd* boxes = CellPlaceBoxVisibleList();
    if (boxes != nullptr && !boxes->BufferValid()) boxes->UpdateData();
  }
  gfx::TPoint at{X, Y};
  TInCellPlaceBoxVd* child = TPlaceBoxStepsVd(*this).ColumnPlaceBoxAt(ACol, ARow, column, at);
  return child != nullptr ? child->Control() : nullptr;
}

TInCellPlaceBoxVd* TCustomDBGridVd::TPlaceBoxStepsVd::ColumnPlaceBoxAt(rtl::Integer ACol, rtl::Integer ARow,
                                                                       TColumnVd* Column, gfx::TPoint& At) {
  TInCellPlaceBoxVd* box = G.GetCellPlaceBox(ACol, ARow);
  if (G.RowPanelActive()) {
    if (Column == nullptr) return nullptr;
    const TColumnVdInRowPanelPlacement& place = Column->RowPlacement();
    At = {At.X - place.DataCellLeft, At.Y - place.Top};
    if (box == nullptr || Column->Index() >= box->ChildCount()) return nullptr;
    return box->GetChildItem(Column->Index())->GetChildAtPos(At.X, At.Y);
  }
  if (Column != nullptr && Column == PlaceBoxFirstVisibleColumn(G.Columns())) {
    const rtl::Integer dataRow = PlaceBoxDataRow(&G, ACol, ARow);
    if (dataRow >= 0) At.X -= PlaceBoxFirstColumnIndent(&G, dataRow);
  }
  return box != nullptr ? box->GetChildAtPos(At.X, At.Y) : nullptr;
}

TInCellPlaceBoxVd* TCustomDBGridVd::TPlaceBoxStepsVd::InCellPlaceBoxAt(const TGridCoord& Cell, int X, int Y,
                                                                       rtl::Integer PanelCol, gfx::TPoint& InBox) {
  if (G.RowPanelActive()) {
    // A point no control holds: the control told of a release there sees it outside itself.
    InBox = {-1, -1};
    if (PanelCol < 0 || PanelCol >= G.Columns()->Count()) return nullptr;
    InBox = TRowPanelHitVd(G).RowPanelInCellPos(X, Y, Cell.Y);
    return ColumnPlaceBoxAt(Cell.X, Cell.Y, G.Columns()->Columns(PanelCol), InBox);
  }
  const gfx::TRect rect = G.CellRect(Cell.X, Cell.Y);
  InBox = {G.UseRightToLeftAlignment() ? rect.Right - 1 - X : X - rect.Left, Y - rect.Top};
  const rtl::Integer dataCol = G.GridColToDataCol(Cell.X);
  TColumnVd* column = dataCol >= 0 && dataCol < G.Columns()->Count() ? G.Columns()->Columns(dataCol) : nullptr;
  return ColumnPlaceBoxAt(Cell.X, Cell.Y, column, InBox);
}

gfx::TRect TCustomDBGridVd::GetColCellRect(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar) {
  gfx::TRect r = TCustomDBAxisGridVd::GetColCellRect(ACol, ARow, Bar);
  auto* column = dynamic_cast<TColumnVd*>(Bar);
  if (!RowPanelActive()) {
    // The rectangle the cell's boxes lie in, as the painter draws them.
    if (column != nullptr && column == PlaceBoxFirstVisibleColumn(Columns())) {
      const rtl::Integer dataRow = PlaceBoxDataRow(this, ACol, ARow);
      if (dataRow >= 0) r.Left = std::min<int>(r.Right, r.Left + PlaceBoxFirstColumnIndent(this, dataRow));
    }
    return r;
  }
  if (column == nullptr) return r;
  const TColumnVdInRowPanelPlacement& place = column->RowPlacement();
  const gfx::TRect cell = r;
  r.Left = cell.Left + place.DataCellLeft;
  r.Top = cell.Top + place.Top;
  r.Right = r.Left + place.DataCellWidth;
  r.Bottom = r.Top + place.Height;
  if (UseRightToLeftAlignment()) {
    const rtl::Integer left = cell.Right - (r.Right - cell.Left);
    r.Right = left + place.DataCellWidth;
    r.Left = left;
  }
  return r;
}

}  // namespace vd
