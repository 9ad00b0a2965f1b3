/*
 * Sorts the grid's cells into areas and answers the painting questions that depend on them:
 * whether a cell shows as selected, whether it looks raised, and what goes behind a title-area
 * cell. The areas are worked out on each call from the grid's current layout, chiefly DataBox,
 * IndicatorOffset and the title and filter row counts. DrawTitleAreaCellBackground joins the
 * pieces: it first asks whether the cell belongs to the filter row and hands such a cell to that
 * part, otherwise it fills the cell or has the style paint it with the look CellHas3DLook gives.
 */
#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_text.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/input.h"

namespace vd {

// Besides the area it gives the cell's place inside it, counted from zero. With one title row, one
// filter row and data from row 2, grid row 1 is filter row 0 and grid row 5 is data row 3.
// Indicator columns keep their grid number.
TCellAreaTypeVd TCustomDBGridVd::GetCellAreaType(rtl::Integer ACol, rtl::Integer ARow, rtl::Integer& AreaRow,
                                                 rtl::Integer& AreaCol) {
  const TGridRect box = DataBox();
  TCellAreaTypeVd result;
  if (ACol < box.Left) {
    result.HorzType = hctIndicatorVd;
    AreaCol = ACol;
  } else {
    result.HorzType = hctDataVd;
    AreaCol = ACol - IndicatorOffset();
  }
  // A row the base grid keeps fixed is never a data row: one that is neither a title nor the
  // filter row was laid out by something that does not know the grid's areas.
  const rtl::Integer firstDataRow = std::max(box.Top, FixedRowCount());
  const rtl::Integer titles = TitleRowCount();
  if (ARow < titles) {
    result.VertType = vctTitleVd;
    AreaRow = ARow;
  } else if (ARow < titles + UnderTitleFilterRowCount()) {
    result.VertType = vctSubTitleVd;
    AreaRow = ARow - titles;
  } else if (ARow < firstDataRow) {
    throw rtl::Exception(u"Algorithm error in TCustomDBGridVd.GetCellType");
  } else if (ARow <= box.Bottom) {
    result.VertType = vctDataVd;
    AreaRow = ARow - TopDataOffset();
  } else {
    // All rows past the data count as footers, the first as 0: with the data ending at row 9, row
    // 10 gives 0. The area above the footer is not told apart here.
    result.VertType = vctFooterVd;
    AreaRow = ARow - (box.Bottom + 1);
  }
  return result;
}

// The bookmark must be that of the row being asked about, because rows are matched by record and
// not by position. A selection of everything is answered first and so covers titles and footers
// too.
bool TCustomDBGridVd::IsCellSelected(rtl::Integer ACol, rtl::Integer ARow, const db::TBookmark& Bookmark,
                                     rtl::Integer DataCol) {
  TDBGridVdSelection* selection = SelectionVd();
  if (selection == nullptr) return false;
  if (selection->SelectionType() == gstAll) return true;
  const TGridRect box = DataBox();
  const bool dataRow = ARow >= box.Top && ARow <= box.Bottom;
  if (ACol < box.Left)
    return dataRow && selection->SelectionType() == gstRecordBookmarks && selection->Rows()->Contains(Bookmark);
  if (dataRow) return selection->DataCellSelected(DataCol, Bookmark);
  // Outside the data rows, only a column selection shows, on the titles and footers of the
  // selected columns.
  if (selection->SelectionType() != gstColumns || DataCol < 0 || DataCol >= Columns()->Count()) return false;
  return selection->Columns()->IndexOf(Columns()->Columns(DataCol)) >= 0;
}

bool TCustomDBGridVd::CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State) {
  const TDBGridVdOptions options = OptionsVd();
  // Negative numbers carry meaning below: a column under 0 is an indicator, a row under 0 is a
  // title or the filter row, and -1 is the row just above the data.
  const rtl::Integer dataCol = ACol - IndicatorOffset();
  const rtl::Integer dataRow = ARow - TopDataOffset();
  const bool fixed = State.Contains(gdFixed);
  const bool footer = ARow > DataBox().Bottom;
  // The filter cell under a title reads as an edit field, never as a raised cell.
  if (dataRow == -1 && UnderTitleFilterRowCount() > 0 && dataCol >= 0 && dataCol < Columns()->Count() &&
      Columns()->Columns(dataCol)->STFilter()->Visible())
    return false;
  if (options.Contains(dghFixed3D) && fixed && (dataCol < 0 || dataRow < 0)) return true;
  if (options.Contains(dghFooter3D) && FullFooterRowCount() > 0 && footer) return true;
  if (options.Contains(dghData3D) && !fixed && !footer) return true;
  return options.Contains(dghFrozen3D) && dataCol >= 0 && dataRow >= 0 && !footer && dataCol < FrozenCols();
}

void TCustomDBGridVd::SetCanvasMirrored(bool Mirrored) {
  gfx::HDC dc = Canvas()->Handle();
  const int width = ClientWidth();
  const int height = ClientHeight();
  // The extents set below take effect only in a mapping mode that allows them, so the mode comes
  // first. Mirrored, x becomes width minus x: with a width of 400, 30 lands on 370. The mapping
  // stays on the canvas until it is set again.
  gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
  gfx::SetViewportExtEx(dc, width, height, nullptr);
  if (Mirrored) {
    gfx::SetWindowOrgEx(dc, width, 0, nullptr);
    gfx::SetWindowExtEx(dc, -width, height, nullptr);
  } else {
    gfx::SetWindowOrgEx(dc, 0, 0, nullptr);
    gfx::SetWindowExtEx(dc, width, height, nullptr);
  }
}

// Shrinks the rectangle to the box size around its centre, each direction by itself. A width of 50
// and a box of 13 move the left edge by 25 - 6 = 19. A direction no larger than the box is left as
// it is.
void TCustomDBGridVd::CenterCheckBoxRect(gfx::TRect& Rect) {
  const gfx::TSize box = CheckBoxCellSizeVd();
  if (Rect.Width() > box.cx) {
    Rect.Left += Rect.Width() / 2 - box.cx / 2;
    Rect.Right = Rect.Left + box.cx;
  }
  if (Rect.Height() > box.cy) {
    Rect.Top += Rect.Height() / 2 - box.cy / 2;
    Rect.Bottom = Rect.Top + box.cy;
  }
}

bool TCustomDBGridVd::IsRowFocusFrameDrawn() {
  return !ComponentState().Contains(rtl::csDesigning) && Options().Contains(dgRowSelect) && DefaultDrawing() &&
         Focused();
}

// Only the first row under the titles can hold a filter cell, and only where the column's own
// filter is visible.
bool TCustomDBGridVd::IsUnderTitleFilterCell(rtl::Integer ACol, rtl::Integer ARow) {
  if (UnderTitleFilterRowCount() == 0 || ARow != TitleRowCount() || ACol < IndicatorOffset()) return false;
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  return dataCol >= 0 && dataCol < Columns()->Count() && Columns()->Columns(dataCol)->STFilter()->Visible();
}

// The cases are tried in order, so design time outranks filter editing, which outranks hot
// tracking; the last test then overrides them all.
rtl::Integer TCustomDBGridVd::FilterCellButtonTransparency(TGridDrawState AState, bool MouseOverButton) {
  rtl::Integer transparency = 80;
  if (ComponentState().Contains(rtl::csDesigning))
    transparency = 30;
  else if (FilterEditMode())
    transparency = 0;
  else if (AState.Contains(gdHotTrack) && OptionsVd().Contains(dghHotTrack))
    transparency = 30;
  // A button that paints its back only when hot, or that the mouse is over, shows in full.
  if (STFilter()->FilterButtonDrawBackTime() != edbtAlwaysVd || MouseOverButton) transparency = 0;
  return transparency;
}

void TCustomDBGridVd::DrawTitleAreaCellBackground(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                                  TGridDrawState AState, const gfx::TRect& FillRect,
                                                  rtl::Integer DataCol, bool UseColumnColor) {
  gfx::TCanvas* canvas = Canvas();
  TColumnVd* column = DataCol >= 0 && DataCol < Columns()->Count() ? Columns()->Columns(DataCol) : nullptr;
  // The grid's painting gives title-area cells no cell-parameter hook of their own: the font,
  // colour and highlight set here stand.
  if (!IsUnderTitleFilterCell(ACol, ARow)) {
    // The brush colour is set before the branch because both paths use it: the plain fill paints
    // with it, and the themed one takes it as its fill colour unless a custom style is active.
    // Cells without a data column fall back to the fixed colour.
    canvas->Brush()->SetColor(UseColumnColor && column != nullptr ? column->Title()->Color() : FixedColor());
    const TGridCellFillStyleVd fillStyle = TitleParams()->GetActualFillStyle();
    if (!(fillStyle == cfstThemedVd && StyleServicesEnabledVd())) {
      canvas->FillRect(FillRect);
      return;
    }
    TDBGridDrawFixedStateVd fixedState;
    fixedState.The3DRect = CellHas3DLook(ACol, ARow, AState);
    fixedState.FillStyle = fillStyle;
    fixedState.FillColor = IsCustomStyleActive() ? InternalFixedColor() : canvas->Brush()->Color();
    fixedState.FontColor = canvas->Font()->Color();
    fixedState.HorzLineColor = STFilter()->GetHorzLineColor();
    fixedState.VertLineColor = STFilter()->GetVertLineColor();
    fixedState.HotTrack = AState.Contains(gdHotTrack);
    gfx::TRect inside = FillRect;
    Style()->DrawFixedCellBackground(this, canvas, FillRect, true, inside, AState, fixedState);
    return;
  }

  // The filter row paints the column's filter cell.
  FParts->FilterRow->DrawFilterCell(TDBGridPartCellVd{ACol, ARow, {hctDataVd, vctSubTitleVd}, AState, ARect, 0, DataCol},
                                   FillRect);
}

}  // namespace vd
