// The space outside the cells: right of the last column, row by row, and below the last row,
// column by column. A grid that carries its title band or its rows on to the right edge
// paints that space as the row would be painted; otherwise it shows the grid's ground, with
// the column lines and colours carried down when the vertical lines are extended.

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/dataset.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

// How far a style-drawn selection reaches into the last cell, so that the row reads as one
// bar up to the right edge.
constexpr rtl::Integer kEmptySpaceSelectionOverlap = 10;

}  // namespace

bool TCustomDBGridVd::IsBackgroundShowing() {
  return TCustomDBAxisGridVd::IsBackgroundShowing() || (EmptyDataInfo() != nullptr && EmptyDataInfo()->Active());
}

void TCustomDBGridVd::DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect) {
  if (ACol < 0 && ARow >= 0) {
    if (!DrawEmptySpaceOfRow(ARow, ARect) && !IsBackgroundShowing())
      TCustomDBAxisGridVd::DrawEmptySpace(ACol, ARow, ARect);
    return;
  }
  if (ACol < 0) {
    TCustomDBAxisGridVd::DrawEmptySpace(ACol, ARow, ARect);
    return;
  }
  DrawEmptySpaceOfColumn(ACol, ARect);
}

bool TCustomDBGridVd::DrawEmptySpaceOfRow(rtl::Integer ARow, const gfx::TRect& ARect) {
  const TDBGridHorzEmptySpaceStyleVd style = GridLineParams()->HorzEmptySpaceStyle();
  if (style == deshNonVd) return false;
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = GetCellAreaType(ColCount() - 1, ARow, areaRow, areaCol);
  if (area.VertType == vctTitleVd) {
    DrawEmptyTitleSpace(ARect);
    return true;
  }
  if (style != deshExtendGridWideSpaceVd) return false;
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  gfx::TRect r = ARect;
  switch (area.VertType) {
    case vctSubTitleVd:
      DrawCellBorder(ColCount() - 1, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, r);
      canvas->Brush()->SetColor(STFilter()->GetColor());
      canvas->FillRect(r);
      return true;
    case vctFooterVd:
      DrawEmptyFooterSpace(ARow, areaRow, r);
      return true;
    case vctDataVd:
      DrawEmptyDataRowSpace(ARow, areaRow, r);
      return true;
    default:
      return false;
  }
}

void TCustomDBGridVd::DrawEmptyTitleSpace(const gfx::TRect& ARect) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(TitleParams()->Color());
  if (Style() == nullptr) {
    canvas->FillRect(ARect);
    return;
  }
  const TGridCellFillStyleVd fillStyle = TitleParams()->GetActualFillStyle();
  TDBGridDrawFixedStateVd fixed;
  fixed.FillColor = IsCustomStyleActive() ? InternalFixedColor() : TitleParams()->Color();
  fixed.FillStyle = fillStyle;
  fixed.FontColor = TitleParams()->Font()->Color();
  fixed.HorzLineColor = TitleParams()->GetHorzLineColor();
  fixed.VertLineColor = TitleParams()->GetVertLineColor();
  fixed.The3DRect = OptionsVd().Contains(dghFixed3D);
  fixed.DrawByThemesOverLines =
      fillStyle == cfstThemedVd && StyleServicesEnabledVd() && Style()->ThemeTitleFillElement() == gtfeSplitButtonVd;
  gfx::TRect inside = ARect;
  Style()->DrawFixedCellBackground(this, canvas, ARect, true, inside, TGridDrawState{gdFixed}, fixed);
}

void TCustomDBGridVd::DrawEmptyFooterSpace(rtl::Integer ARow, rtl::Integer FooterRow, gfx::TRect ARect) {
  gfx::TCanvas* canvas = Canvas();
  const rtl::Integer lastCol = ColCount() - 1;
  // The first footer row is under the data rows' last line: its own top line closes them.
  if (FooterRow == 0) {
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    GetCellBorderParams(lastCol, ARow, cbtTopVd, extend, color, drawn);
    if (drawn) {
      canvas->Pen()->SetColor(gfx::StyleServices()->GetSystemColor(color));
      canvas->MoveTo(ARect.Left, ARect.Top);
      canvas->LineTo(ARect.Right, ARect.Top);
      ++ARect.Top;
    }
  }
  DrawCellBorder(lastCol, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, ARect);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(FooterParams()->Color());
  canvas->Font()->Assign(FooterParams()->Font());
  if (Style() == nullptr) {
    canvas->FillRect(ARect);
    return;
  }
  TDBGridDrawFixedStateVd fixed;
  fixed.FillColor = FooterParams()->Color();
  fixed.FillStyle = FooterParams()->GetActualFillStyle();
  fixed.FontColor = FooterParams()->Font()->Color();
  fixed.HorzLineColor = FooterParams()->HorzLineColor();
  fixed.VertLineColor = FooterParams()->VertLineColor();
  fixed.The3DRect = OptionsVd().Contains(dghFooter3D);
  gfx::TRect inside = ARect;
  Style()->DrawFixedCellBackground(this, canvas, ARect, true, inside, TGridDrawState{gdFixed}, fixed);
}

gfx::TColor TCustomDBGridVd::EmptyDataRowColor() {
  const gfx::TColor plain = Color();
  if (OddRowColor() == EvenRowColor() || !DataLink()->Active()) return plain;
  db::TDataSet* dataSet = DataLink()->DataSet();
  TDBGridVdSumList* sums = SumList();
  const bool virtualRecords = sums != nullptr && sums->Active() && sums->VirtualRecords();
  if (dataSet == nullptr || !(dataSet->IsSequenced() || virtualRecords)) return plain;
  const rtl::Integer recNo = virtualRecords ? sums->RecNo() : dataSet->RecNo();
  return gfx::StyleServices()->GetSystemColor(recNo % 2 != 0 ? OddRowColor() : EvenRowColor());
}

void TCustomDBGridVd::DrawEmptyDataRowSpace(rtl::Integer ARow, rtl::Integer DataRow, gfx::TRect ARect) {
  gfx::TCanvas* canvas = Canvas();
  DrawCellBorder(ColCount() - 1, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, ARect);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  // A row past the records shows the grid's ground only: there is no record to read.
  if (IsBlankDataRow(DataRow)) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ARect);
    return;
  }
  auto reading = InstantRead(DataRow);
  gfx::TColor background = EmptyDataRowColor();
  canvas->Font()->Assign(Font());
  GetCellParams(static_cast<TColumnVd*>(nullptr), canvas->Font(), background, TGridDrawState{});
  canvas->Brush()->SetColor(background);
  canvas->FillRect(ARect);

  if (!DataSetActive() || !Options().Contains(dgRowSelect)) return;
  if (ARow != Row() && !CurrentRowSelected()) return;
  const bool focused = Focused();
  if (!focused && !Options().Contains(dgAlwaysShowSelection)) return;
  TGridDrawState state{gdSelected, gdCurrent, gdRowSelected};
  if (focused) state.Include(gdFocused);
  if (IsThemedSelectionStyle(state)) {
    gfx::TThemedElementDetails details;
    if (!SelectionElementDetails(state, details)) return;
    gfx::TRect element = ARect;
    element.Left -= kEmptySpaceSelectionOverlap;
    gfx::StyleServices()->DrawElement(canvas->Handle(), details, element, &ARect);
    if (IsCustomStyleActive()) RefreshCanvasColors();
    return;
  }
  TColumnVd* last = nullptr;
  for (rtl::Integer i = Columns()->Count() - 1; i >= 0 && last == nullptr; --i)
    if (Columns()->Columns(i)->Visible()) last = Columns()->Columns(i);
  if (last == nullptr) return;
  gfx::TColor color = background;
  if (HighlightDataCellColor(last->Index(), DataRow, rtl::String(), state, color, canvas->Font())) {
    canvas->Brush()->SetColor(color);
    canvas->FillRect(ARect);
  }
}

void TCustomDBGridVd::DrawEmptySpaceOfColumn(rtl::Integer ACol, const gfx::TRect& ARect) {
  gfx::TCanvas* canvas = Canvas();
  const gfx::TColor ground = InternalColor();
  const bool gradient = GridLineParams()->VertEmptySpaceStyle() == dessGradiendVd;
  gfx::TColor color = ground;
  gfx::TRect r = ARect;
  if (TCustomGridVd::Options().Contains(goExtendVertLinesVd)) {
    const rtl::Integer lastRow = RowCount() - 1;
    const auto line = [&](rtl::Integer Col, TGridCellBorderTypeVd Side) {
      bool extend = false;
      bool drawn = false;
      gfx::TColor lineColor = 0;
      GetCellBorderParams(Col, lastRow, Side, extend, lineColor, drawn);
      if (!drawn) return;
      const int x = Side == cbtRightVd ? r.Right - 1 : r.Left;
      const gfx::TColor pen = gfx::StyleServices()->GetSystemColor(lineColor);
      if (gradient) {
        FillGradientRect(canvas, gfx::TRect{x, r.Top, x + 1, r.Bottom}, pen, ground);
      } else {
        canvas->Pen()->SetColor(pen);
        canvas->MoveTo(x, r.Top);
        canvas->LineTo(x, r.Bottom);
      }
      if (Side == cbtRightVd)
        --r.Right;
      else
        ++r.Left;
    };
    line(ACol, cbtRightVd);
    if (ACol == ColCount()) line(ACol, cbtLeftVd);
    const rtl::Integer dataCol = GridColToDataCol(ACol);
    if (dataCol >= 0 && dataCol < Columns()->Count() && ACol >= IndicatorOffset() && ACol < ColCount()) {
      TColumnVd* column = Columns()->Columns(dataCol);
      if (column->Color() != Color()) color = column->Color();
    }
  }
  if (IsBackgroundShowing() && color == ground) return;
  if (gradient && color != ground) {
    FillGradientRect(canvas, r, color, ground);
    return;
  }
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace vd
