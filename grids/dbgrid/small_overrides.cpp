// The base grids' smaller questions, answered for a data grid: the grid columns of the bars,
// tab stops, the focus frame, the sort marker, the line widths the layout counts, how faint
// the in-cell edit buttons are, the deferred layout's message, the lookup values of a
// column, the style-drawn selection, and the texts of a new language.

#include "grids/axis/bars/axis_bar.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/search/search_panel_control.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

// How far a style-drawn selection runs past a cell's edges in row mode, so that the row reads
// as one bar.
constexpr rtl::Integer kRowSelectionOverlap = 10;

// Percent of transparency of an in-cell edit button.
constexpr rtl::Integer kButtonClear = 0;
constexpr rtl::Integer kButtonHot = 30;
constexpr rtl::Integer kButtonFaint = 80;
constexpr rtl::Integer kButtonAtDesignTime = 30;

}  // namespace

void TCustomDBGridVd::GetCellPosForBar(TAxisBarVd* Bar, rtl::Integer& ACol, rtl::Integer& ARow) {
  ACol = DataColToGridCol(Bar->Index());
  ARow = Row();
}

bool TCustomDBGridVd::IsTabStopCol(rtl::Integer ACol) {
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  if (dataCol < 0 || dataCol >= Columns()->Count()) return false;
  return Columns()->Columns(dataCol)->IsEditable();
}

bool TCustomDBGridVd::IsDrawFocusFrame() {
  return Style() != nullptr ? Style()->IsDrawFocusRect() : TCustomDBAxisGridVd::IsDrawFocusFrame();
}

TSortMarkerStyleVd TCustomDBGridVd::GetSortMarkerStyle() { return TitleParams()->SortMarkerStyle(); }

rtl::Integer TCustomDBGridVd::GetHorzLineWidth() { return Options().Contains(dgRowLines) ? GridLineWidth() : 0; }

rtl::Integer TCustomDBGridVd::GetVertLineWidth() { return Options().Contains(dgColLines) ? GridLineWidth() : 0; }

// The cell the user works in shows its buttons in full, unless the keyboard is in the filter
// row: the data row's buttons then fade like any other.
rtl::Integer TCustomDBGridVd::GetCellButtonTransparency(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd*,
                                                        TAxisColCellParamsVd* Params, TEditButtonVd*) {
  if (ComponentState().Contains(rtl::csDesigning)) return kButtonAtDesignTime;
  const TGridDrawState state = Params != nullptr ? Params->State() : TGridDrawState{};
  const bool workedIn = state.Contains(gdFocused) || (OptionsVd().Contains(dghRowHighlight) && ARow == Row());
  if (workedIn && !FilterEditMode()) return kButtonClear;
  const bool hot = state.Contains(gdHotTrack) || (HotTrackCell().X == ACol && HotTrackCell().Y == ARow);
  return hot ? kButtonHot : kButtonFaint;
}

win::WPARAM TCustomDBGridVd::GetDeferLayoutWParam() {
  TInplaceFilterEditVd* editor = FilterEdit();
  TPopupListboxFormVd* list = editor != nullptr ? editor->PopupListbox() : nullptr;
  if (list == nullptr || !editor->ListVisible()) return 0;
  return reinterpret_cast<win::WPARAM>(list);
}

void TCustomDBGridVd::AxisBarLookupDataChanged(TAxisBarVd* Bar) {
  if (auto* column = dynamic_cast<TColumnVd*>(Bar)) column->RebuildLookupCache();
  Invalidate();
}

bool TCustomDBGridVd::TPaintStepsVd::SelectionElementDetails(TGridDrawState State,
                                                             gfx::TThemedElementDetails& Details) {
  const bool focused = G.Focused();
  const bool selOrFocus = State.Contains(gdSelected) || State.Contains(gdFocused);
  switch (G.SelectionDrawParams()->GetActualSelectionStyle()) {
    case gsdsListViewThemedVd:
      if (selOrFocus && focused) {
        Details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelected);
        return true;
      }
      if (State.Contains(gdSelected) || State.Contains(gdCurrent)) {
        Details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelectedNotFocused);
        return true;
      }
      return false;
    case gsdsGridThemedVd:
      if (!(selOrFocus && focused)) return false;
      Details = gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected);
      return true;
    default:
      return false;
  }
}

void TCustomDBGridVd::DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State,
                                          const gfx::TRect& ARect) {
  TPaintStepsVd steps(*this);
  gfx::TThemedElementDetails details;
  if (!steps.SelectionElementDetails(State, details)) return;
  gfx::TRect r = ARect;
  gfx::TRect clip = ARect;
  if (TCustomGridVd::Options().Contains(goRowSelectVd)) {
    const bool gridWide = GridLineParams()->HorzEmptySpaceStyle() == deshExtendGridWideSpaceVd;
    if (ACol > IndicatorOffset()) r.Left -= kRowSelectionOverlap;
    if (ACol < ColCount() - 1 || gridWide) r.Right += kRowSelectionOverlap;
    if (IsCellBorderVisible(ACol, ARow, cbtRightVd)) ++clip.Right;
  }
  gfx::StyleServices()->DrawElement(Canvas()->Handle(), details, r, &clip);
  if (IsCustomStyleActive()) steps.RefreshCanvasColors();
}

// Each colour is set to black and back: the canvas then selects its objects anew even where
// the colour did not change.
void TCustomDBGridVd::TPaintStepsVd::RefreshCanvasColors() {
  gfx::TCanvas* canvas = G.Canvas();
  const gfx::TColor font = canvas->Font()->Color();
  const gfx::TColor pen = canvas->Pen()->Color();
  const gfx::TColor brush = canvas->Brush()->Color();
  canvas->Font()->SetColor(gfx::clBlack);
  canvas->Font()->SetColor(font);
  canvas->Pen()->SetColor(gfx::clBlack);
  canvas->Pen()->SetColor(pen);
  canvas->Brush()->SetColor(gfx::clBlack);
  canvas->Brush()->SetColor(brush);
}

}  // namespace vd
