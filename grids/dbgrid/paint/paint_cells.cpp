// The data grid's painting entry point and its data cells. Every cell comes through DrawCell,
// which routes it by area; a data cell makes its row's record current for reading, fills the
// grid's one parameter record, lets the owner's events have their say and, when none of them
// painted the cell, draws background, in-cell boxes and content itself.

#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/data/field_text.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/highlight.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/fields.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

// The width the rows without a detail panel keep free where the others show their sign.
constexpr rtl::Integer kNoDetailPanelStripWidth = 18;

void ClearTitleNodesDrawn(TDBGridMultiTitleNodeVd* Node) {
  if (Node == nullptr) return;
  Node->Drawn = false;
  for (rtl::Integer i = 0; i < Node->Count(); ++i) ClearTitleNodesDrawn(Node->GetItem(i));
}

bool RectIsEmpty(const gfx::TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The themed selection covers a 3D cell's edge too: the fill rectangle grown back over it.
gfx::TRect SelectionAround3DFill(const gfx::TRect& FillRect, bool The3D, bool Flat) {
  gfx::TRect r = FillRect;
  if (!The3D) return r;
  if (Flat) {
    --r.Left;
    --r.Top;
  } else {
    gfx::InflateRect(r, 1, 1);
  }
  return r;
}

TColumnVd* FirstVisibleColumnOf(TDBGridColumnsVd* Columns) {
  for (rtl::Integer i = 0; i < Columns->Count(); ++i)
    if (Columns->Columns(i)->Visible()) return Columns->Columns(i);
  return nullptr;
}

}  // namespace

// The steps of a data cell's painting once its record is current, each with the grid's
// one parameter record.
class TCustomDBGridVd::TDataCellPainterVd {
 public:
  explicit TDataCellPainterVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The record's cell once its record is current: parameters, events, owner and default
  // drawing. ARect is the cell after the indents.
  void DrawRecordDataCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType, TGridDrawState AState,
                          gfx::TRect ARect, rtl::Integer DataRow, rtl::Integer DataCol, TColumnVd* Column);
  // The text the record's cell shows: a number the incremental search is typing into reads
  // as it is edited, where the centre prefers it.
  [[nodiscard]] rtl::String RecordDataCellText(TColumnVd* Column, rtl::Integer DataCol);
  // The parameter record of the record's cell in Cell (grid coordinates), filled and then
  // handed to OnGetCellParams and the column.
  void FillRecordDataCellParams(TColCellParamsVd* Params, TColumnVd* Column, TGridDrawState AState,
                                const TGridCoord& Cell, const gfx::TRect& ARect, const rtl::String& Text,
                                gfx::TColor Background);
  // The cell's 3D look, whether the theme paints it, and its text's insets.
  void SetDataCellFrame(TColCellParamsVd* Params, rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                        TGridDrawState AState, rtl::Integer DataRow, rtl::Integer DataCol, TColumnVd* Column);
  void DrawDataCellFocusFrame(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TColCellParamsVd* Params);
  // The in-cell boxes of the cell: each control paints itself, an empty box gets the content.
  void DrawDataCellPlaceBoxes(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                              const gfx::TRect& AreaRect, TColCellParamsVd* Params);
  // The incremental-search highlight is due in this cell.
  [[nodiscard]] bool IncSearchHighlightDue(const TGridCoord& Cell, const TGridCoord& AreaCell,
                                           TColCellParamsVd* Params);

 private:
  TCustomDBGridVd& G;
};

bool TCustomDBGridVd::TPaintStepsVd::IsFormActiveControl() {
  ui::TCustomForm* form = ui::GetParentForm(&G);
  return form != nullptr ? form->ActiveControl() == &G : G.Focused();
}

// --- The entry point.

void TCustomDBGridVd::Paint() {
  // While loading, the frozen picture (or the fade's frame) stands for the whole grid.
  if (FLoadingMode->Showing && FLoadingMode->Shown != nullptr) {
    Canvas()->Draw(0, 0, FLoadingMode->Shown);
    return;
  }
  // Super titles are drawn once per paint, and duplicates are found again from the top row.
  if (HeadTree() != nullptr) ClearTitleNodesDrawn(HeadTree()->Root());
  // Each group row is painted once a pass, by the first of its cells the pass reaches.
  FGroupingState->DrawnGroupList->Clear();
  ResetHideDuplicatesFlags(*this);
  // One pass: the axis grid's cells, then the empty-data notice over them, so that nothing
  // of the data area covers it.
  const auto pass = [this] {
    TCustomDBAxisGridVd::Paint();
    if (PaintLocked()) return;
    if (EmptyDataInfo() != nullptr && EmptyDataInfo()->Showing()) EmptyDataInfo()->PaintEmptyDataInfo();
  };
  // A cell's handler may close or free the dataset. The grid lays itself out anew at once,
  // and the rest of the pass would draw rows, columns and records that are gone: the pass
  // ends, whatever it raised on the way, and the grid is drawn again as it now stands (an
  // empty grid), without an error for the user.
  DataSteps().Run(pass, [this, &pass] {
    if (HeadTree() != nullptr) ClearTitleNodesDrawn(HeadTree()->Root());
    FGroupingState->DrawnGroupList->Clear();
    ResetHideDuplicatesFlags(*this);
    pass();
  });
}

void TCustomDBGridVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) {
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = GetCellAreaType(ACol, ARow, areaRow, areaCol);
  gfx::TRect r = ARect;
  // The current row carries the open detail panel under its own height: the cell keeps the
  // row's part, and the panel's part gets the grid's ground.
  if (RowDetailPanel() != nullptr && RowDetailPanel()->Active() && RowDetailControl() != nullptr &&
      RowDetailControl()->Visible() && ARow == Row() && area.VertType == vctDataVd) {
    const rtl::Integer rowHeight = DataRowHeight(areaRow);
    if (rowHeight < r.Bottom - r.Top) {
      gfx::TCanvas* canvas = Canvas();
      canvas->Brush()->SetStyle(gfx::bsSolid);
      canvas->Brush()->SetColor(InternalColor());
      canvas->FillRect(gfx::TRect{r.Left, r.Top + rowHeight, r.Right, r.Bottom});
      // The groups around the record run on beside its panel.
      TColumnVd* firstVisible = FirstVisibleColumnOf(Columns());
      if (GroupRowsShowing(DataGrouping()) && !RowPanelActive() && area.HorzType == hctDataVd &&
          firstVisible != nullptr && areaCol == firstVisible->Index())
        DrawGroupIndent(ACol, ARow, gfx::TRect{r.Left, r.Top + rowHeight, r.Right, r.Bottom}, areaRow,
                        DataGrouping()->ActiveGroupLevelsCount() + 1, false);
      r.Bottom = r.Top + rowHeight;
    }
  }
  // Each area's painter, in ordinary rows and in a row panel's master cells. The indicator,
  // the footer band and the filter row are parts of their own; their operations here forward
  // to them, so an override of the operation still paints its area.
  using TCellPainter = void (TCustomDBGridVd::*)(rtl::Integer, rtl::Integer, const TCellAreaTypeVd&, TGridDrawState,
                                                 const gfx::TRect&, rtl::Integer, rtl::Integer);
  struct TCellRoute {
    TCellPainter Ordinary;
    TCellPainter InRowPanel;
  };
  static constexpr TCellRoute kIndicatorRoute{&TCustomDBGridVd::DrawIndicatorCell,
                                              &TCustomDBGridVd::DrawIndicatorCell};
  // By the vertical area, in the order of TVertCellAreaTypeVd.
  static constexpr TCellRoute kDataColumnRoutes[] = {
      {&TCustomDBGridVd::DrawTitleCell, &TCustomDBGridVd::DrawTitleMasterCell},    // vctTitleVd
      {&TCustomDBGridVd::DrawSubTitleCell, &TCustomDBGridVd::DrawTitleMasterCell},  // vctSubTitleVd
      {&TCustomDBGridVd::DrawDataCell, &TCustomDBGridVd::DrawDataMasterCell},      // vctDataVd
      {&TCustomDBGridVd::DrawTitleCell, &TCustomDBGridVd::DrawTitleMasterCell},    // vctAboveFooterVd
      {&TCustomDBGridVd::DrawFooterCell, &TCustomDBGridVd::DrawFooterMasterCell},  // vctFooterVd
  };
  const TCellRoute& route = area.HorzType == hctIndicatorVd ? kIndicatorRoute : kDataColumnRoutes[area.VertType];
  (this->*(RowPanelActive() ? route.InRowPanel : route.Ordinary))(ACol, ARow, area, State, r, areaRow, areaCol);
  // The handlers of any area (titles, footers, indicator) may have taken the data away.
  DataSteps().Check();
}

// --- The data cell.

TColCellParamsVd* TCustomDBGridVd::ColCellParams() { return static_cast<TColCellParamsVd*>(GetColCellParamsVd()); }

void TCustomDBGridVd::GetCellParams(TColumnVd* Column, gfx::TFont* AFont, gfx::TColor& Background,
                                    TGridDrawState State) {
  CallHandler(FPaintCells->OnGetCellParams, this, Column, AFont, Background, State);
}

void TCustomDBGridVd::GetCellParams(TAxisBarVd* Bar, gfx::TFont* AFont, gfx::TColor& Background, TGridDrawState State) {
  GetCellParams(dynamic_cast<TColumnVd*>(Bar), AFont, Background, State);
}

bool TCustomDBGridVd::TPaintStepsVd::IsBlankDataRow(rtl::Integer DataRow) {
  TAxisGridDataLinkVd* link = G.DataLink();
  if (link == nullptr || !link->Active() || !G.DataSetActive() || DataRow < 0) return true;
  // An open dataset without records still shows its one row, with empty values: only rows
  // past the records read while the active record is one of them stay blank.
  return DataRow >= G.InstantReadRecordCount() && link->ActiveRecord() < link->RecordCount();
}

gfx::TColor TCustomDBGridVd::DataCellBackground(TColumnVd* Column) {
  TDBGridVdStyle* style = Style();
  const gfx::TColor columnColor = style != nullptr ? style->GetColumnColor(Column) : Column->Color();
  if (Column->Color() != Color() || OddRowColor() == EvenRowColor() || !DataLink()->Active()) return columnColor;
  db::TDataSet* dataSet = DataLink()->DataSet();
  TDBGridVdSumList* sums = SumList();
  const bool virtualRecords = sums != nullptr && sums->Active() && sums->VirtualRecords();
  if (dataSet == nullptr || !(dataSet->IsSequenced() || virtualRecords)) return columnColor;
  const rtl::Integer recNo = sums != nullptr ? sums->RecNo() : dataSet->RecNo();
  const gfx::TColor rowColor = recNo % 2 != 0 ? OddRowColor() : EvenRowColor();
  return gfx::StyleServices()->GetSystemColor(rowColor);
}

gfx::TColor TCustomDBGridVd::ColumnFontColorFromStyle(TColumnVd* Column, TGridDrawState State) {
  TDBGridVdStyle* style = Style();
  return style != nullptr ? style->GetColumnFontColor(Column, State) : Column->Font()->Color();
}

void TCustomDBGridVd::DrawDataCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                   TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                   rtl::Integer DataCol) {
  TPaintStepsVd steps(*this);
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  // Trailing grid columns past the last column show the grid's ground, or their part of a
  // group row.
  if (DataCol < 0 || DataCol >= Columns()->Count()) {
    if (GroupRowsShowing(DataGrouping()) && !steps.IsBlankDataRow(DataRow)) {
      auto reading = InstantRead(DataRow);
      TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
      if (node != nullptr && node->NodeType() == dntDataGroupVd) {
        DrawGroupRowCell(ACol, ARow, AreaType, AState, ARect, DataRow, DataCol, node);
        return;
      }
    }
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ARect);
    return;
  }
  TColumnVd* column = Columns()->Columns(DataCol);
  canvas->Font()->Assign(column->Font());
  TGridDrawState state = AState;
  // The selection colours are HighlightDataCellColor's; only the themed selection keeps the
  // selected state to draw itself by.
  if (state.Contains(gdSelected) && !IsThemedSelectionStyle(state)) state.Exclude(gdSelected);
  TDBGridVdStyle* style = Style();
  canvas->Font()->SetColor(ColumnFontColorFromStyle(column, state));
  canvas->Brush()->SetColor(style != nullptr ? style->GetColumnColor(column) : column->Color());

  if (steps.IsBlankDataRow(DataRow)) {
    if (!IsBackgroundShowing()) canvas->FillRect(ARect);
    return;
  }
  // Every way out, an exception of an owner's handler included, gives the record back.
  auto reading = InstantRead(DataRow);
  TDataCellPainterVd(*this).DrawRecordDataCell(ACol, ARow, AreaType, state, ARect, DataRow, DataCol, column);
}

void TCustomDBGridVd::TDataCellPainterVd::DrawRecordDataCell(rtl::Integer ACol, rtl::Integer ARow,
                                                             const TCellAreaTypeVd& AreaType, TGridDrawState AState,
                                                             gfx::TRect ARect, rtl::Integer DataRow,
                                                             rtl::Integer DataCol, TColumnVd* Column) {
  gfx::TCanvas* canvas = G.Canvas();
  const rtl::String text = RecordDataCellText(Column, DataCol);
  TColCellParamsVd* params = G.ColCellParams();
  SetDataCellFrame(params, ACol, ARow, AreaType, AState, DataRow, DataCol, Column);

  // Group rows and footers paint themselves; the records under them get their levels' bands
  // in front of the first visible column.
  TColumnVd* firstVisible = FirstVisibleColumnOf(G.Columns());
  if (GroupRowsShowing(G.DataGrouping())) {
    TGroupDataTreeNodeVd* node = G.InstantReadCurDataNode();
    if (node != nullptr && node->NodeType() == dntDataGroupVd) {
      G.DrawGroupRowCell(ACol, ARow, AreaType, AState, ARect, DataRow, DataCol, node);
      return;
    }
    if (node != nullptr && node->NodeType() == dntDataGroupFooterVd) {
      G.DrawGroupFooterRowCell(ACol, ARow, AreaType, AState, ARect, DataRow, DataCol, node);
      return;
    }
    if (Column == firstVisible && !G.RowPanelActive()) {
      const bool detailOpen = G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active() &&
                              G.RowDetailControl() != nullptr && G.RowDetailControl()->Visible() && ARow == G.Row();
      G.DrawGroupIndent(ACol, ARow, ARect, DataRow, G.DataGrouping()->ActiveGroupLevelsCount() + 1, detailOpen);
      ARect.Left += G.ExtraFirstColumnWidth();
    }
  }

  if (G.ComponentState().Contains(rtl::csDesigning) && !G.DefaultDrawing() && !G.IsBackgroundShowing())
    canvas->FillRect(ARect);
  const gfx::TColor background = G.DataCellBackground(Column);
  canvas->Brush()->SetColor(background);

  FillRecordDataCellParams(params, Column, AState, TGridCoord{ACol, ARow}, ARect, text, background);

  const bool rowHasDetailPanel = G.FParts->RowDetail->RowHasPanel();

  if (Column == firstVisible && !G.RowPanelActive()) {
    const rtl::Integer treeWidth = G.DrawDataCellTreeArea(DataCol, DataRow, ARect, AState);
    // A node the table puts at no level has no tree area to show where its row begins: a
    // line above it does, where the data rows are lined.
    if (treeWidth == 0 && TPaintStepsVd(G).TreeViewShowing() && G.GridLineParams()->DataHorzLines()) {
      canvas->Pen()->SetColor(G.GridLineParams()->GetDataHorzColor());
      canvas->MoveTo(ARect.Left, ARect.Top);
      canvas->LineTo(ARect.Right, ARect.Top);
    }
    ARect.Left += treeWidth;
  }

  if (G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active() && Column == firstVisible) {
    if (rowHasDetailPanel) {
      ARect.Left += G.DrawRowDetailPanelSign(ACol, ARow, ARect, AState, DataCol, DataRow, params);
    } else {
      canvas->FillRect(gfx::TRect{ARect.Left, ARect.Top, ARect.Left + kNoDetailPanelStripWidth, ARect.Bottom});
      ARect.Left += kNoDetailPanelStripWidth;
    }
  }

  const TGridCoord cell{ACol, ARow};
  const TGridCoord areaCell{DataCol, DataRow};
  bool processed = false;
  G.CallHandler(G.FPaintCells->OnAdvDrawDataCell, &G, cell, areaCell, Column, ARect, params, processed);
  if (!processed) G.CallHandler(Column->OnAdvDrawDataCell(), &G, cell, areaCell, Column, ARect, params, processed);
  if (!processed) G.DefaultDrawColumnDataCell(cell, areaCell, Column, ARect, params);

  DrawDataCellFocusFrame(ACol, ARow, ARect, params);
}

rtl::String TCustomDBGridVd::TDataCellPainterVd::RecordDataCellText(TColumnVd* Column, rtl::Integer DataCol) {
  rtl::String text = Column->DisplayText();
  db::TField* field = Column->Field();
  TDBGridVdCenter* centre = G.CenterOrDefault();
  if (field != nullptr && IsNumericFieldTypeVd(field->DataType()) && field->FieldKind() != db::fkLookup &&
      !Column->LookupParams()->LookupActive() && DataCol == G.SelectedIndex() && G.InplaceSearch().Searching &&
      centre != nullptr && centre->PreferEditFormatForNumberFields())
    text = Column->EditText();
  return text;
}

void TCustomDBGridVd::TDataCellPainterVd::FillRecordDataCellParams(TColCellParamsVd* Params, TColumnVd* Column,
                                                                   TGridDrawState AState, const TGridCoord& Cell,
                                                                   const gfx::TRect& ARect, const rtl::String& Text,
                                                                   gfx::TColor Background) {
  gfx::TCanvas* canvas = G.Canvas();
  Params->SetState(AState);
  Params->SetFont(canvas->Font());
  Params->SetAlignment(Column->Alignment());
  Params->SetBackground(Background);
  Params->SetSuppressActiveCellColor(false);
  Params->SetText(Text);
  Params->SetImageIndex(Column->GetImageIndex());
  Params->SetCheckboxState(Column->CheckboxState());
  Params->SetBlankCell(false);
  Params->SetCol(Cell.X);
  Params->FCellRect = ARect;
  Params->SetRow(Cell.Y);
  Params->SetTextEditing(Column->TextEditing());
  Params->SetReadOnly(!Column->CanModifyCell());
  Params->FAxisBarIndex = Column->Index();
  gfx::TColor eventBackground = Params->Background();
  G.GetCellParams(Column, canvas->Font(), eventBackground, AState);
  Params->SetBackground(eventBackground);
  Column->GetColCellParams(false, Params);
}

void TCustomDBGridVd::TDataCellPainterVd::SetDataCellFrame(TColCellParamsVd* Params, rtl::Integer ACol,
                                                           rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                                           TGridDrawState AState, rtl::Integer DataRow,
                                                           rtl::Integer DataCol, TColumnVd* Column) {
  const bool threeD = G.CellHas3DLook(ACol, ARow, AState);
  Params->FThe3DRect = threeD;
  Params->SetDrawCellByThemes(G.IsCellDrawnByThemes(ACol, ARow, threeD, AreaType, AState, DataCol, DataRow));
  TDBGridVdStyle* style = G.Style();
  Params->FXFrameOffs = (style != nullptr ? style->GetDataCellHorzOffset(&G, Column) : 3) - (threeD ? 1 : 0);
  rtl::Integer yOffs = std::min<rtl::Integer>(Params->FXFrameOffs, 2);
  const auto lower = [&yOffs] {
    if (yOffs > 0) --yOffs;
  };
  if (G.Flat()) lower();
  if (threeD) lower();
  if (G.StdDefaultTextHeight() >= G.StdDefaultRowHeight() - 1) lower();
  Params->FYFrameOffs = yOffs;
}

void TCustomDBGridVd::TDataCellPainterVd::DrawDataCellFocusFrame(rtl::Integer ACol, rtl::Integer ARow,
                                                                 const gfx::TRect& ARect, TColCellParamsVd* Params) {
  const bool rowSelect = G.Options().Contains(dgRowSelect);
  const bool focusedCell = rowSelect ? ARow == G.Row() : Params->State().Contains(gdFocused);
  if (!focusedCell || !G.DefaultDrawing() || !G.Focused() || G.ComponentState().Contains(rtl::csDesigning) ||
      G.UpdateLock() != 0 || !G.SelectionDrawParams()->DrawFocusFrame())
    return;
  gfx::TCanvas* canvas = G.Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  if (!rowSelect) {
    gfx::TRect r = ARect;
    if (G.IsThemedSelectionStyle(Params->State())) gfx::InflateRect(r, -1, -1);
    G.DrawFocusRectangle(canvas, r, gfx::TRect{});
    return;
  }
  // One frame runs along the whole row: each cell draws its part past its own edges,
  // clipped to itself.
  const bool first = ACol <= G.IndicatorOffset();
  const bool last = ACol >= G.ColCount() - 1;
  gfx::TRect r = ARect;
  if (G.Options().Contains(dgColLines) && !last) ++r.Right;
  if (!first) r.Left -= 2;
  if (!last) r.Right += 2;
  G.DrawFocusRectangle(canvas, r, ARect);
}

void TCustomDBGridVd::DrawFocusRectangle(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, const gfx::TRect& ClipRect) {
  if (ClipRect == gfx::TRect{}) {
    ACanvas->DrawFocusRect(ARect);
    return;
  }
  gfx::HRGN saved = IntersectCanvasClipRectVd(ACanvas, ClipRect);
  rtl::ScopeExit restore([&] { RestoreCanvasClipRgnVd(ACanvas, saved); });
  ACanvas->DrawFocusRect(ARect);
}

// --- The default drawing.

gfx::TRect TCustomDBGridVd::TPaintStepsVd::Cell3DFillRect(const gfx::TRect& ARect, bool DrawnByThemes,
                                                          bool MoveInOnly) {
  gfx::TRect r = ARect;
  if (DrawnByThemes) {
    if (G.Style() != nullptr) G.Style()->GetThemeTitleFillRect(r, true, true);
  } else if (MoveInOnly) {
    ++r.Left;
    ++r.Top;
  } else {
    gfx::InflateRect(r, -1, -1);
  }
  return r;
}

// The indicator's and the footer band's 3D cells are filled as the data cells are.
gfx::TRect TCustomDBGridVd::TPartHostVd::Cell3DFillRect(const gfx::TRect& ARect, bool DrawnByThemes,
                                                        bool MoveInOnly) {
  return TPaintStepsVd(*FGrid).Cell3DFillRect(ARect, DrawnByThemes, MoveInOnly);
}

void TCustomDBGridVd::DefaultDrawColumnDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                                                const gfx::TRect& AreaRect, TColCellParamsVd* Params) {
  gfx::TCanvas* canvas = Canvas();
  const bool blank = Params->BlankCell();
  if (blank && !Params->FThe3DRect) Params->FThe3DRect = OptionsVd().Contains(dghFixed3D);
  const bool threeD = Params->FThe3DRect;

  const gfx::TRect fillRect =
      threeD ? TPaintStepsVd(*this).Cell3DFillRect(AreaRect, Params->DrawCellByThemes(), Flat()) : AreaRect;
  TDataCellPainterVd painter(*this);

  if (!Params->SuppressActiveCellColor()) {
    if (blank) Params->SetBackground(FixedColor());
    gfx::TColor background = Params->Background();
    // The cell's state dropped the base grid's selected mark of the current cell so that
    // its colours are decided here; the decision needs the mark back, or the focused
    // current cell would show no fill.
    TGridDrawState highlightState = Params->State();
    if (highlightState.Contains(gdCurrent)) highlightState.Include(gdSelected);
    Params->SetHighlight(
        HighlightDataCellColor(AreaCell.X, AreaCell.Y, Params->Text(), highlightState, background, canvas->Font()));
    Params->SetBackground(background);
    if (Params->Highlight()) {
      TGridDrawState state = Params->State();
      state.Include(gdSelected);
      Params->SetState(state);
    }
  } else {
    Params->SetHighlight(false);
  }
  canvas->Brush()->SetColor(Params->Background());

  bool nextRowRepeats = false;
  if (!blank && Column->HideDuplicates())
    CheckCellDuplicates(*this, Column, AreaCell.Y, AreaRect, Params, nextRowRepeats);

  DrawColumnDataCellBackground(Cell, AreaCell, Column, fillRect, Params);
  if (!blank && DefaultDrawing() && !RectIsEmpty(fillRect))
    painter.DrawDataCellPlaceBoxes(Cell, AreaCell, Column, AreaRect, Params);
  if (!blank) DrawRequiredMark(*this, Column, fillRect, Params);

  if (Columns()->State() == csDefault) DoDrawDataCell(AreaRect, Column->Field(), Params->State());
  DoDrawColumnCell(AreaRect, AreaCell.X, Column, Params->State());

  if (!blank && painter.IncSearchHighlightDue(Cell, AreaCell, Params)) DrawIncSearchHighlight(*this, Column, fillRect, Params);

  if (nextRowRepeats && Options().Contains(dgRowLines)) {
    // Rows that repeat the value read as one block: the line under this one goes.
    gfx::TPen* pen = canvas->Pen();
    const gfx::TColor oldColor = pen->Color();
    rtl::ScopeExit restorePen([&] { pen->SetColor(oldColor); });
    pen->SetColor(Params->Background());
    canvas->MoveTo(AreaRect.Left, AreaRect.Bottom);
    canvas->LineTo(AreaRect.Right, AreaRect.Bottom);
  }

  bool themedBackground = Params->CellBackgroundDrawnByThemed();
  if (blank) {
    FillDataCellByStyle(fillRect, Params->Highlight(), threeD, Params);
    themedBackground = themedBackground || Params->DrawCellByThemes();
  }
  if (threeD && !Params->DrawCellByThemes() && !themedBackground)
    DrawCellFrame3D(canvas, AreaRect, false, Params->Highlight(), true, !(Flat() && gfx::StyleServicesEnabled()),
                    Flat());
}

// In a row panel the master cell's box holds one child box per column, laid out in the
// column's own data sub-cell: the sub-cell painted is that child's.
void TCustomDBGridVd::TDataCellPainterVd::DrawDataCellPlaceBoxes(const TGridCoord& Cell, const TGridCoord& AreaCell,
                                                                 TColumnVd* Column, const gfx::TRect& AreaRect,
                                                                 TColCellParamsVd* Params) {
  TInCellPlaceBoxVd* box = G.GetCellPlaceBox(Cell.X, Cell.Y);
  // A cell outside the buffer has no box: nothing of it is drawn rather than another's.
  if (box == nullptr) return;
  if (G.RowPanelActive()) {
    if (Column->Index() >= box->ChildCount()) return;
    box = box->GetChildItem(Column->Index());
  }
  for (rtl::Integer i = 0; i < box->ChildCount(); ++i) {
    TInCellPlaceBoxVd* child = box->GetChildItem(i);
    if (auto* control = dynamic_cast<IInCellControlVd*>(child->Control()))
      control->DrawInCell(G.Canvas(), Cell, AreaCell, Column, AreaRect, Params, child);
    else if (child->Control() == nullptr)
      G.DrawColumnDataCellMainContent(Cell, AreaCell, Column, AreaRect, Params, child->CtrlClientRect());
  }
}

bool TCustomDBGridVd::TDataCellPainterVd::IncSearchHighlightDue(const TGridCoord& Cell, const TGridCoord& AreaCell,
                                                                TColCellParamsVd* Params) {
  if (!G.InplaceSearch().Searching || !Params->State().Contains(gdFocused) || Cell.Y != G.Row()) return false;
  if (G.Options().Contains(dgRowSelect)) {
    TColumnVd* first = FirstVisibleColumnOf(G.Columns());
    if (first == nullptr || AreaCell.X != first->Index()) return false;
  } else if (AreaCell.X != G.SelectedIndex()) {
    return false;
  }
  return (G.Options().Contains(dgAlwaysShowSelection) || G.Focused()) &&
         !G.ComponentState().Contains(rtl::csDesigning) && G.UpdateLock() == 0 &&
         TPaintStepsVd(G).IsFormActiveControl();
}

void TCustomDBGridVd::DrawColumnDataCellBackground(const TGridCoord& Cell, const TGridCoord& AreaCell,
                                                   TColumnVd* Column, const gfx::TRect& AreaRect,
                                                   TColCellParamsVd* Params) {
  gfx::TCanvas* canvas = Canvas();
  Params->SetCellBackgroundDrawnByThemed(false);
  Params->SetIsCellFilled(CheckFillDataCell(Cell, AreaCell, Column, AreaRect, Params));
  // Over a showing background picture the grid's own colour lets the picture through.
  if (IsBackgroundShowing() && canvas->Brush()->Color() == InternalColor()) Params->SetIsCellFilled(true);
  if (Params->Highlight() && Options().Contains(dgRowSelect) && IsThemedSelectionStyle(Params->State())) {
    const gfx::TRect selection = SelectionAround3DFill(AreaRect, Params->The3DRect(), Flat());
    if (!Params->IsCellFilled()) canvas->FillRect(selection);
    DrawThemedSelection(Cell.X, Cell.Y, Params->State(), selection);
    Params->SetCellBackgroundDrawnByThemed(true);
  } else if (!Params->IsCellFilled()) {
    canvas->FillRect(AreaRect);
  }
  Params->SetIsCellFilled(true);
}

bool TCustomDBGridVd::CheckFillDataCell(const TGridCoord& Cell, const TGridCoord&, TAxisBarVd*,
                                        const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) {
  const TGridDrawState state = Params->State();
  const TDBGridVdOptions options = OptionsVd();
  const bool styled = gfx::StyleServicesEnabled();
  const bool rowHighlight = options.Contains(dghRowHighlight);
  const bool hotTrack = options.Contains(dghHotTrack);
  const bool highlightFill =
      styled && ((rowHighlight && Cell.Y == Row() && !state.Contains(gdCurrent)) ||
                 (state.Contains(gdHotTrack) && hotTrack) || (rowHighlight && Cell.Y == HotTrackCell().Y && hotTrack));
  gfx::TCanvas* canvas = Canvas();
  if (highlightFill) {
    const gfx::TColor brush = canvas->Brush()->Color();
    if (state.Contains(gdFocused))
      canvas->FillRect(AreaRect);
    else
      FillGradientRectVd(canvas, AreaRect, MixColorsVd(brush, gfx::clBtnHighlight, 85), brush);
    return true;
  }
  const bool threeD = CellHas3DLook(Cell.X, Cell.Y, state);
  if (threeD && !state.Contains(gdSelected) && (Params->DrawCellByThemes() || (Flat() && styled))) {
    const TGridCellFillStyleVd fillStyle =
        Params->DrawCellByThemes() ? cfstThemedVd : static_cast<TGridCellFillStyleVd>(CellFillStyle());
    FillCellBackground(canvas, fillStyle, AreaRect, false, state.Contains(gdSelected), gfx::TRect{}, threeD,
                       state.Contains(gdFocused), gfx::clDefault);
    return true;
  }
  return false;
}

rtl::Integer TCustomDBGridVd::CellFillStyle() {
  if (Flat()) return OptionsVd().Contains(dghFixed3D) ? 3 : 2;
  return gfx::StyleServicesEnabled() ? 1 : 2;
}

void TCustomDBGridVd::DrawColumnDataCellMainContent(const TGridCoord& Cell, const TGridCoord& AreaCell,
                                                    TColumnVd* Column, const gfx::TRect& AreaRect,
                                                    TColCellParamsVd* Params, const gfx::TRect& ContentRect) {
  gfx::TRect r = ContentRect;
  gfx::OffsetRect(r, AreaRect.Left, AreaRect.Top);
  // A box without height has nothing to show either: a check box would spill out of it.
  if (RectIsEmpty(r)) return;
  DrawDataCellContent(Cell, AreaCell, Column, AreaRect, Params, ContentRect);
}

// The image strip first, in the cell's own background; the themed selection then covers
// only the rest, grown over a 3D edge, and never twice.
void TCustomDBGridVd::DrawDataCellUnderlay(const TGridCoord& Cell, TAxisBarVd* Bar, TAxisColCellParamsVd* Params,
                                           gfx::TRect& R) {
  gfx::TCanvas* canvas = Canvas();
  gfx::TCustomImageList* images = Bar != nullptr ? Bar->ImageList() : nullptr;
  if (images != nullptr && Bar->ShowImageAndText()) {
    const gfx::TRect strip{R.Left, R.Top, R.Left + images->Width() + 4, R.Bottom};
    canvas->Brush()->SetColor(Params->Background());
    canvas->FillRect(strip);
    DrawClipImage(images, nullptr, canvas, strip, Params->ImageIndex(), 0, rtl::taCenter, strip);
    R.Left += images->Width() + 5;
  }
  if (Params->Highlight() && !Params->CellBackgroundDrawnByThemed() && IsThemedSelectionStyle(Params->State())) {
    const gfx::TRect selection = SelectionAround3DFill(R, Params->The3DRect(), Flat());
    FillDataCellOnce(Params, R);
    DrawThemedSelection(Cell.X, Cell.Y, Params->State(), selection);
    Params->SetCellBackgroundDrawnByThemed(true);
  }
}

// A cell narrower or lower than the box gives it its whole width or height rather than
// letting it spill into the neighbours.
gfx::TRect TCustomDBGridVd::DataCellCheckBoxRect(const gfx::TRect& R) {
  gfx::TRect box = R;
  CenterCheckBoxRect(box);
  return box;
}

// Whatever the kind drew, the cell is filled now; a text gets the search panel's and the
// highlight texts' marks over it. A link under the mouse needs nothing drawn over its text:
// the column's cell parameters gave the font its underline before the text was written.
void TCustomDBGridVd::DataCellContentDrawn(TAxisBarVd* Bar, TBarKindDrawingVd Drawing, TAxisColCellParamsVd* Params,
                                           const gfx::TRect& R, bool WordWrap) {
  Params->SetIsCellFilled(true);
  if (Drawing != TBarKindDrawingVd::Text) return;
  auto* column = dynamic_cast<TColumnVd*>(Bar);
  const bool searching = IsSearchingState();
  if (column == nullptr || !(searching || HighlightTextParamsCount() > 0)) return;
  TSearchHighlightLayoutVd layout;
  layout.Text = Params->Text();
  layout.DX = Params->XFrameOffs();
  layout.DY = Params->YFrameOffs();
  layout.VerticalCenter = column->Layout() == ui::tlCenter;
  layout.Alignment = Params->Alignment();
  layout.WordWrap = WordWrap;
  gfx::TCanvas* canvas = Canvas();
  if (searching) DrawSearchHighlights(column, canvas, layout, R);
  if (HighlightTextParamsCount() > 0) PaintHighlightTexts(column, canvas, layout, R);
}

// --- The owner's routines.

void TCustomDBGridVd::DefaultDrawDataCell(const gfx::TRect& Rect, db::TField* Field, TGridDrawState) {
  const rtl::String text = Field != nullptr ? Field->DisplayText() : rtl::String();
  const rtl::TAlignment alignment = Field != nullptr ? Field->Alignment() : rtl::taLeftJustify;
  WriteCellText(nullptr, Canvas(), Rect, true, 2, 2, text, alignment, ui::tlTop, false, false, 0, 0);
}

void TCustomDBGridVd::DefaultDrawColumnCell(const gfx::TRect& Rect, rtl::Integer, TColumnVd* Column, TGridDrawState) {
  if (Column == nullptr) return;
  gfx::TCanvas* canvas = Canvas();
  gfx::TRect r = Rect;
  int dx = 2;
  int dy = 2;
  if (OptionsVd().Contains(dghFooter3D)) {
    gfx::InflateRect(r, -1, -1);
    dx = 1;
    dy = 1;
  }
  if (Flat() && dy > 0) --dy;
  db::TField* field = Column->Field();
  rtl::String text = Column->DisplayText();
  switch (BarKindOfVd(Column).Drawing) {
    case TBarKindDrawingVd::KeyImage: {
      canvas->FillRect(r);
      rtl::Integer index = field != nullptr ? Column->KeyList()->IndexOf(field->Text()) : ColCellParams()->ImageIndex();
      if (index < 0) index = Column->NotInKeyListIndex();
      DrawClipImage(Column->ImageList(), nullptr, canvas, r, index, 0, rtl::taCenter, r);
      break;
    }
    case TBarKindDrawingVd::Checkbox: {
      canvas->FillRect(r);
      gfx::TRect box = r;
      CenterCheckBoxRect(box);
      PaintButton(canvas, box, canvas->Brush()->Color(), bcsCheckboxVd, 0, Flat(), false, true,
                  Column->CheckboxState());
      break;
    }
    case TBarKindDrawingVd::Picture:
      DrawGraphicCellData(canvas, Column, r, canvas->Brush()->Color(), true, 1.0);
      break;
    case TBarKindDrawingVd::Text: {
      if (Column->HideDuplicates() && CheckColumnDuplicateValues(Column, DataLink()->ActiveRecord(), text, true))
        text.clear();
      const bool wordWrap = Column->WordWrap() && Column->CurLineWordWrap(DataRowHeight());
      WriteDataCellText(Column, canvas, r, true, dx, dy, text, Column->Alignment(), Column->Layout(), wordWrap,
                        Column->EndEllipsis(), 0, 0);
      break;
    }
  }
}

void TCustomDBGridVd::DoDrawDataCell(const gfx::TRect& Rect, db::TField* Field, TGridDrawState State) {
  CallHandler(FPaintCells->OnDrawDataCell, this, Rect, Field, State);
}

void TCustomDBGridVd::DoDrawColumnCell(const gfx::TRect& Rect, rtl::Integer DataCol, TColumnVd* Column,
                                       TGridDrawState State) {
  CallHandler(FPaintCells->OnDrawColumnCell, this, Rect, DataCol, Column, State);
}

const TGetCellVdParamsEvent& TCustomDBGridVd::OnGetCellParams() const {
  return FPaintCells->OnGetCellParams;
}

void TCustomDBGridVd::SetOnGetCellParams(TGetCellVdParamsEvent Value) {
  FPaintCells->OnGetCellParams = std::move(Value);
}

const TDBGridVdAdvDrawColumnDataEvent& TCustomDBGridVd::OnAdvDrawDataCell() const {
  return FPaintCells->OnAdvDrawDataCell;
}

void TCustomDBGridVd::SetOnAdvDrawDataCell(TDBGridVdAdvDrawColumnDataEvent Value) {
  FPaintCells->OnAdvDrawDataCell = std::move(Value);
}

const TDBGridVdCheckRowHaveDetailPanelEvent& TCustomDBGridVd::OnCheckRowHaveDetailPanel() const {
  return FPaintCells->OnCheckRowHaveDetailPanel;
}

void TCustomDBGridVd::SetOnCheckRowHaveDetailPanel(TDBGridVdCheckRowHaveDetailPanelEvent Value) {
  FPaintCells->OnCheckRowHaveDetailPanel = std::move(Value);
}

const TDrawDataCellEvent& TCustomDBGridVd::OnDrawDataCell() const {
  return FPaintCells->OnDrawDataCell;
}

void TCustomDBGridVd::SetOnDrawDataCell(TDrawDataCellEvent Value) {
  FPaintCells->OnDrawDataCell = std::move(Value);
}

const TDrawColumnVdCellEvent& TCustomDBGridVd::OnDrawColumnCell() const {
  return FPaintCells->OnDrawColumnCell;
}

void TCustomDBGridVd::SetOnDrawColumnCell(TDrawColumnVdCellEvent Value) {
  FPaintCells->OnDrawColumnCell = std::move(Value);
}

}  // namespace vd
