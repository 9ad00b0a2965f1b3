/*
 * Ties the grid's title row to its title header part in both directions. The grid hands cell
 * painting, title events and the tree of title levels to the header, while TPartHostVd answers the
 * header from the grid's settings. A title cell goes through DrawTitleCell to the header's
 * DrawCell; the host's FillTitleDrawParams and DefaultDrawTitleCell bring the work back to the
 * grid. The params record carries the state between these steps. Its column and title node must be
 * set before FillTitleDrawParams runs, and the background must be drawn before the foreground,
 * which uses the rectangle the background leaves in the record.
 */
#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/base/text_drawing.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// A nil column counts as unfiltered, so cells without a column can be asked about as well.
bool HasFilterExpression(TColumnVd* Column) {
  return Column != nullptr && Column->STFilter()->Expression().ExpressionType != botNon;
}

// The last column the user can see; its right border belongs to the grid's edge.
rtl::Integer LastVisibleColumn(TDBGridColumnsVd* Columns) {
  // Searches from the end, so hidden trailing columns are passed over: with five columns and the
  // last two hidden the answer is 2.
  for (rtl::Integer i = Columns->Count() - 1; i >= 0; --i)
    if (Columns->Columns(i)->Visible()) return i;
  // No column is visible; -1 then matches no real column index.
  return -1;
}

}  // namespace

// --- Which cells the theme paints.

bool TCustomDBGridVd::IsCellDrawnByThemes(rtl::Integer, rtl::Integer, bool, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState, rtl::Integer, rtl::Integer) {
  // A custom style can paint themed cells even when the system's style services are off; with
  // neither, the fill styles below do not matter.
  if (!IsCustomStyleActive() && !StyleServicesEnabledVd()) return false;
  // The order of the tests settles the corners: the cell where the title row meets the indicator
  // column follows the title's fill style, and the one where the footer meets it follows the
  // indicator's.
  if (AreaType.VertType == vctTitleVd) return TitleParams()->GetActualFillStyle() == cfstThemedVd;
  if (AreaType.HorzType == hctIndicatorVd) return IndicatorParams()->GetActualFillStyle() == cfstThemedVd;
  if (AreaType.VertType == vctFooterVd) return FooterParams()->GetActualFillStyle() == cfstThemedVd;
  return false;
}

// Asks about the system's style services alone. With a custom style active and the services off
// this is False, while IsCellDrawnByThemes can still be True for a title cell.
bool TCustomDBGridVd::TitleDrawnByThemes() {
  return TitleParams()->GetActualFillStyle() == cfstThemedVd && StyleServicesEnabledVd();
}

// --- The title record.

TDBGridTitleHeaderVd* TCustomDBGridVd::TitleHeaderPart() const { return FParts->TitleHeader.get(); }

// Fills the record for a leaf title, or for a title cell of no column. Colour and sort marker are
// held in locals while the later steps work on them and are stored only afterwards, so a step that
// changes either belongs before its SetColor or SetSortMarker call.
void TCustomDBGridVd::FillTitleDrawParams(rtl::Integer ACol, rtl::Integer ARow, TDBGridDrawTitleCellParamsVd* Params,
                                          const TCellAreaTypeVd& AreaType, TGridDrawState State,
                                          const gfx::TRect& ARect, rtl::Integer AreaRow, rtl::Integer DataCol) {
  // The column is read from the record and not looked up from DataCol, so the caller must have
  // initialised Params for this cell.
  TColumnVd* column = Params->Column();
  const bool the3D = CellHas3DLook(ACol, ARow, State);
  const bool themed = IsCellDrawnByThemes(ACol, ARow, the3D, AreaType, State, DataCol, AreaRow);
  Params->SetCellState(State);
  Params->SetDraw3DBorder(the3D);
  Params->SetDrawByThemes(themed);
  // Set only for a themed cell whose style fills titles with the split button element; without a
  // style it stays False.
  Params->SetDrawByThemesOverLines(themed && Style() != nullptr &&
                                   Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);

  gfx::TColor color = TitleParams()->Color();
  TSortMarkerVd marker = smNoneVd;
  // A column's title brings its own font, alignment, orientation and marker. A cell without a
  // column takes the common title font, centred and horizontal, with no sort marker.
  if (column != nullptr) {
    TColumnTitleVd* title = column->Title();
    color = title->Color();
    Params->Font()->Assign(title->Font());
    Params->SetAlignment(title->Alignment());
    marker = title->SortMarker();
    Params->SetOrientation(title->Orientation());
  } else {
    Params->Font()->Assign(TitleParams()->Font());
    Params->SetAlignment(rtl::taCenter);
    Params->SetOrientation(tohHorizontal);
  }
  Params->SetSecondColor(TitleParams()->SecondColor());
  // An active custom style overrides the column's title colour and drops the second colour. This
  // comes before the GetBtnParams calls, so they start from the style's colour.
  if (IsCustomStyleActive()) {
    color = InternalFixedColor();
    Params->SetSecondColor(gfx::clNone);
  }
  // In a row panel many columns share one grid column, so the pressed title is told by its data
  // column. Comparing PressedCol there would show every title of the panel pressed at once.
  const bool down = column != nullptr && Pressed() && PressState().State == dgsNormal &&
                    (RowPanelActive() ? PressState().PressedDataCol == DataCol : PressState().PressedCol == ACol);
  // The text of a multi-title node wins over the column's caption, and a cell with neither gets an
  // empty text.
  if (Params->MultiTitleNode() != nullptr)
    Params->SetText(Params->MultiTitleNode()->Text());
  else
    Params->SetText(column != nullptr ? column->Title()->Caption() : rtl::String());
  Params->SetDrawSortIndex(true);
  Params->SetDrawFilterButton(FParts->TitleHeader->FilterButtonDue(column, State));

  // Titles of columns without a field, and cells without a column, skip these calls and keep the
  // values gathered above.
  if (column != nullptr && column->GetField() != nullptr) {
    FParts->TitleHeader->GetBtnParams(column, Params->Font(), color, marker, down);
    if (Center() != nullptr) Center()->GetTitleParams(this, TitleParams());
    FParts->TitleHeader->GetBtnParams(column, Params->Font(), color, marker, down);
  }
  Params->SetSortMarker(marker);

  // A title cell belongs to no record, hence the empty bookmark; the selection is judged by the
  // cell's place alone.
  const bool selected = IsCellSelected(ACol, ARow, db::TBookmark{}, DataCol);
  Params->SetCellMultiSelected(selected);
  // Runs after the column's colours are settled, so the highlight is laid over them and not
  // overwritten by them.
  const bool highlight =
      HighlightNonDataCellColor(ACol, ARow, Params->Font(), color, selected, State, AreaType, DataCol, AreaRow);
  // In a row panel the selected column's title is tinted with black. It comes after the highlight,
  // so a highlighted title is tinted from its highlight colour.
  if (RowPanelActive() && DataCol == SelectedIndex() && StyleServicesEnabledVd())
    color = MixColorsByPercentVd(color, gfx::clBlack, 10);
  Params->SetColor(color);
  Params->SetGridState(down, highlight, column != nullptr && column->Title()->EndEllipsis());

  // One of these three settings is enough to allow more than one line: with TitleLines 2 and no
  // multi-title the caption wraps and is centred vertically. With none of them it is a single line
  // set at the top.
  const bool wrap = TitleParams()->MultiTitle() || TitleHeight() != 0 || TitleLines() != 0;
  Params->SetWordWrap(wrap);
  Params->SetLayout(wrap ? ui::tlCenter : ui::tlTop);
  // The last visible column's right border belongs to the grid's edge, so it is left out of the
  // fill whatever the title params say.
  Params->SetVertBorderInFillStyle(TitleParams()->BorderInFillStyle() && DataCol != LastVisibleColumn(Columns()));
  Params->SetHorzBorderInFillStyle(false);
  // The text stands one pixel in from the edge in a 3D cell and two in a flat one, on both axes.
  const rtl::Integer inset = the3D ? 1 : 2;
  Params->SetForeXDataOffset(inset);
  Params->SetForeYDataOffset(inset);
  // Starts as the whole cell; DrawTitleCellBackground replaces it with what the style leaves free.
  Params->SetForeInsideRect(ARect);
}

// Fills the record for a title that spans several columns. It has no grid cell or column of its
// own, so its settings come from the grid and the common title params, and the per-column steps of
// FillTitleDrawParams are absent. Node must not be nil, as its text is read.
void TCustomDBGridVd::FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node,
                                               TGridDrawState InitState, TDBGridDrawTitleCellParamsVd* Params) {
  // Reset as a fixed title cell of no column: nothing of the leaf painted before stays.
  Params->InitParams(nullptr, Node);
  Params->SetCellState(InitState);
  // CellHas3DLook needs cell coordinates, which a spanning title lacks, so the option is read
  // directly.
  const bool the3D = OptionsVd().Contains(dghFixed3D);
  // The same condition IsCellDrawnByThemes applies to a title cell, written out because there are
  // no coordinates to pass. Change the two together, or the bands and the leaf titles will be
  // filled differently.
  const bool themed =
      (IsCustomStyleActive() || StyleServicesEnabledVd()) && TitleParams()->GetActualFillStyle() == cfstThemedVd;
  Params->SetDraw3DBorder(the3D);
  Params->SetDrawByThemes(themed);
  Params->SetDrawByThemesOverLines(themed && Style() != nullptr &&
                                   Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);
  TDBGridVdSelection* selection = SelectionVd();
  // A spanning title shows as selected only when the whole grid is; selecting the columns below it
  // does not mark it.
  Params->SetCellMultiSelected(selection != nullptr && selection->SelectionType() == gstAll);
  Params->SetGridState(false, false, false);
  Params->SetColor(IsCustomStyleActive() ? InternalFixedColor() : TitleParams()->Color());
  Params->SetSecondColor(IsCustomStyleActive() ? gfx::clNone : TitleParams()->SecondColor());
  Params->Font()->Assign(TitleParams()->Font());
  Params->SetAlignment(rtl::taCenter);
  Params->SetLayout(ui::tlCenter);
  Params->SetWordWrap(true);
  Params->SetOrientation(tohHorizontal);
  Params->SetSortMarker(smNoneVd);
  // Sort numbers and filter buttons belong to single columns, so a spanning title asks for
  // neither.
  Params->SetDrawSortIndex(false);
  Params->SetDrawFilterButton(false);
  Params->SetText(Node->Text());
  Params->SetForeXDataOffset(0);
  Params->SetForeYDataOffset(the3D ? 1 : 2);
  // Has no exception for the grid's right edge, unlike the leaf titles.
  Params->SetVertBorderInFillStyle(TitleParams()->BorderInFillStyle());
  Params->SetHorzBorderInFillStyle(false);
  Params->SetForeInsideRect(ARect);
}

// The host's DoGetTitleParams leads here and this leads on to the header's GetTitleParams. That
// method must not call the host's DoGetTitleParams in turn, or the calls would never end.
void TCustomDBGridVd::DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) {
  FParts->TitleHeader->GetTitleParams(Params);
}

// The title events are kept by the header and not by the grid, so these accessors need the header
// to exist already.
const TDBGridGetDrawTitleParamsEventVd& TCustomDBGridVd::OnGetTitleParams() const {
  return FParts->TitleHeader->OnGetTitleParams();
}

void TCustomDBGridVd::SetOnGetTitleParams(TDBGridGetDrawTitleParamsEventVd Value) {
  FParts->TitleHeader->SetOnGetTitleParams(std::move(Value));
}

const TDBGridDrawTitleEventVd& TCustomDBGridVd::OnDrawTitleCell() const {
  return FParts->TitleHeader->OnDrawTitleCell();
}

void TCustomDBGridVd::SetOnDrawTitleCell(TDBGridDrawTitleEventVd Value) {
  FParts->TitleHeader->SetOnDrawTitleCell(std::move(Value));
}

const TGetBtnVdParamsEvent& TCustomDBGridVd::OnGetBtnParams() const { return FParts->TitleHeader->OnGetBtnParams(); }

void TCustomDBGridVd::SetOnGetBtnParams(TGetBtnVdParamsEvent Value) {
  FParts->TitleHeader->SetOnGetBtnParams(std::move(Value));
}

// --- Title cells.

void TCustomDBGridVd::DrawTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                    TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                    rtl::Integer DataCol) {
  // Rows of the title area that are not title cells proper are painted by the grid itself and
  // never reach the header.
  if (AreaType.VertType != vctTitleVd) {
    DrawSubTitleCell(ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol);
    return;
  }
  // The initialiser is positional: DataCol lands in the part cell's AreaCol, and
  // TPartHostVd::FillTitleDrawParams hands it back as DataCol.
  FParts->TitleHeader->DrawCell({ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol});
}

// --- Default drawing.

void TCustomDBGridVd::DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                           TDBGridDrawTitleCellParamsVd* Params) {
  // The order matters twice: the fill would cover the text, and the foreground reads the
  // ForeInsideRect that this step sets.
  DrawTitleCellBackground(ACanvas, ARect, Params);
  DrawTitleCellForeground(ACanvas, ARect, Params);
}

void TCustomDBGridVd::DrawTitleCellBackground(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                              TDBGridDrawTitleCellParamsVd* Params) {
  // Without a style nothing is filled and the foreground gets the whole cell.
  gfx::TRect inside = ARect;
  if (Style() != nullptr)
    Style()->DrawTitleCellBackground(this, Params->Column(), ACanvas, ARect, inside, Params->CellState(), Params,
                                     gfx::TRect{});
  Params->SetForeInsideRect(inside);
}

// The cell's rectangle goes unnamed because the drawing keeps to ForeInsideRect.
void TCustomDBGridVd::DrawTitleCellForeground(gfx::TCanvas* ACanvas, const gfx::TRect&,
                                              TDBGridDrawTitleCellParamsVd* Params) {
  // A leaf title may have both a column and a node and is drawn by the header with its extras.
  // Only a node without a column, as FillSuperTitleDrawParams sets it up, falls through to the
  // plain text below.
  if (Params->Column() != nullptr || Params->MultiTitleNode() == nullptr) {
    DrawTitleCellContent(ACanvas, Params->Column(), Params, Params->ForeInsideRect());
    return;
  }
  auto keep = KeepBrushAndPen(ACanvas);
  ACanvas->Font()->Assign(Params->Font());
  ACanvas->Brush()->SetColor(Params->Color());
  WriteCellText(nullptr, ACanvas, Params->ForeInsideRect(), false, Params->ForeXDataOffset(), Params->ForeYDataOffset(),
                Params->Text(), Params->Alignment(), Params->Layout(), Params->WordWrap(), Params->EndEllipsis(), 0, 0);
}

void TCustomDBGridVd::DrawTitleCellContent(gfx::TCanvas* ACanvas, TColumnVd* Column,
                                           TDBGridDrawTitleCellParamsVd* Params, const gfx::TRect& ARect) {
  FParts->TitleHeader->DrawContent(ACanvas, Column, Params, ARect);
}

// --- The title header's host.

TCustomDBGridVd* TCustomDBGridVd::TPartHostVd::EventGrid() { return FGrid; }

// Gathers the title settings into one value, so the header can draw without knowing the grid. The
// look is built anew on each call and does not follow later changes of the settings.
TDBGridTitleHeaderLookVd TCustomDBGridVd::TPartHostVd::TitleHeaderLook() {
  TDBGridTitleParamsVd* title = FGrid->TitleParams();
  TDBGridVdStyle* style = FGrid->Style();
  TDBGridTitleHeaderLookVd look;
  look.VertLineColor = title->GetVertLineColor();
  look.HorzLineColor = title->GetHorzLineColor();
  look.Font = title->Font();
  look.Images = title->Images();
  // Without style services a gradient is used only if the grid's style allows it in the classic
  // theme; a missing style counts as a refusal.
  look.GradientFill = title->GetActualFillStyle() == cfstGradientVd &&
                      (StyleServicesEnabledVd() || (style != nullptr && style->GradientEnabledInClassicTheme()));
  // The same three settings that turn on word wrap in FillTitleDrawParams; keep both tests in
  // step, so that the header's idea of a tall title matches the text layout.
  look.TallTitles = title->MultiTitle() || FGrid->TitleHeight() != 0 || FGrid->TitleLines() != 0;
  look.SortMarkerStyle = title->SortMarkerStyle();
  // A sort number tells something only between several sorted columns: with two marked columns the
  // font is set, with one the look keeps its default.
  if (SortMarkedColumnCountVd(FGrid) > 1) look.SortIndexFont = SortIndexFont();
  look.LastVisibleColumn = LastVisibleColumn(FGrid->Columns());
  look.AutoFitColWidths = FGrid->IsAutoFitColWidths();
  look.GridBoundaries = FGrid->GridLineParams() != nullptr && FGrid->GridLineParams()->GridBoundaries();
  look.ButtonHeight = FGrid->InplaceEditorButtonHeight();
  return look;
}

// Collects what the header needs to decide on and draw a column's filter button. Column may be
// nil: the button flag and the filtered flag are then False, while the grid-wide values are still
// filled in.
TDBGridTitleFilterStateVd TCustomDBGridVd::TPartHostVd::TitleFilterState(TColumnVd* Column) {
  TSTDBGridVdFilter* filter = FGrid->STFilter();
  TDBGridTitleFilterStateVd state;
  // The axis grid's making may hit-test before the filter settings are made.
  if (filter == nullptr) return state;
  state.InTitleButtons = Column != nullptr && filter->Visible() && filter->Location() == stflInTitleFilterVd &&
                         Column->STFilter()->Visible();
  // Independent of InTitleButtons: a column can be filtered while its title shows no filter
  // button.
  state.Filtered = HasFilterExpression(Column);
  state.Designing = FGrid->ComponentState().Contains(rtl::csDesigning);
  state.DrawTime = filter->FilterButtonDrawTime();
  state.ListOpen = FGrid->FParts->TitleHeader->FilterForm() != nullptr;
  // The remembered column counts only while the list is open, so one left over from an earlier
  // list does not mark a title.
  state.ListOpenHere = state.ListOpen && FGrid->FFilterApply->TitleFilterList.Column == Column;
  state.OnTitleButton = FGrid->FHotTracking->EditButton == 0;
  state.MouseInTrackRow = FGrid->FParts->TitleHeader->MouseInTitleRow();
  state.GridIdle = FGrid->IsGridIdle();
  state.DrawBackTimeStored = filter->FilterButtonDrawBackTimeStored();
  state.DrawBackTime = filter->FilterButtonDrawBackTime();
  // The special glyph is set only for a filtered column and only if the resources are there;
  // otherwise the state keeps its default glyph fields.
  if (state.Filtered && DBGridVdRes() != nullptr) {
    state.FilteredGlyphs = DBGridVdRes()->GetIMList10();
    state.FilteredGlyphIndex = DBGridResFilteredColumn;
  }
  state.ButtonStyle = FGrid->Style() != nullptr ? FGrid->Style()->InTitleFilterButtonStyle() : ebsDropDownVd;
  return state;
}

// Nil outside the columns: with three columns, 0 to 2 give a column, while -1 and 3 give none.
TColumnVd* TCustomDBGridVd::TPartHostVd::TitleColumn(rtl::Integer DataCol) {
  TDBGridColumnsVd* columns = FGrid->Columns();
  return DataCol >= 0 && DataCol < columns->Count() ? columns->Columns(DataCol) : nullptr;
}

// The leaf node above a data column, or nil when multi-titles are off or a row panel is active.
// The bound is the leaf array's own size and not the column count, so an array shorter than the
// columns is not read past its end.
TDBGridMultiTitleNodeVd* TCustomDBGridVd::TPartHostVd::TitleLeaf(rtl::Integer DataCol) {
  if (DataCol < 0 || !FGrid->TitleParams()->MultiTitle() || !FGrid->IsUseMultiTitle() ||
      static_cast<size_t>(DataCol) >= FGrid->LeafFieldArr().size())
    return nullptr;
  return FGrid->LeafFieldArr()[static_cast<size_t>(DataCol)].Leaf;
}

// Zero when the cell shows no bottom line, so the result can be used in sums without a further
// test.
rtl::Integer TCustomDBGridVd::TPartHostVd::BottomLineWidth(const TDBGridPartCellVd& Cell) {
  return FGrid->IsCellBorderVisible(Cell.ACol, Cell.ARow, cbtBottomVd) ? FGrid->GridLineWidth() : 0;
}

void TCustomDBGridVd::TPartHostVd::FillTitleDrawParams(const TDBGridPartCellVd& Cell,
                                                       TDBGridDrawTitleCellParamsVd* Params) {
  FGrid->FillTitleDrawParams(Cell.ACol, Cell.ARow, Params, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow,
                             Cell.AreaCol);
}

void TCustomDBGridVd::TPartHostVd::FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node,
                                                            TGridDrawState InitState,
                                                            TDBGridDrawTitleCellParamsVd* Params) {
  FGrid->FillSuperTitleDrawParams(ARect, Node, InitState, Params);
}

void TCustomDBGridVd::TPartHostVd::DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) {
  FGrid->DoGetTitleParams(Params);
}

// The foreground step of this default drawing calls the header's DrawContent, so DrawContent must
// not start the default drawing again.
void TCustomDBGridVd::TPartHostVd::DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                                        TDBGridDrawTitleCellParamsVd* Params) {
  FGrid->DefaultDrawTitleCell(ACanvas, ARect, Params);
}

void TCustomDBGridVd::TPartHostVd::DrawTitleImage(gfx::TCustomImageList* Images, gfx::TCanvas* ACanvas,
                                                  const gfx::TRect& ARect, rtl::Integer ImageIndex,
                                                  rtl::TAlignment Alignment) {
  FGrid->DrawClipImage(Images, nullptr, ACanvas, ARect, ImageIndex, 0, Alignment, ARect);
}

void TCustomDBGridVd::TPartHostVd::WriteTitleText(TColumnVd* Column, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                                  rtl::Integer DX, rtl::Integer DY, const rtl::String& Text,
                                                  TDBGridDrawTitleCellParamsVd* Params, bool Vertical) {
  // Vertical text takes only its alignment and layout from Params; word wrap and the end ellipsis
  // apply to horizontal text alone.
  if (Vertical)
    FGrid->WriteSimpleText(Column, ACanvas, ARect, false, DX, DY, Text, Params->Alignment(), Params->Layout(), false,
                           true);
  else
    FGrid->WriteCellText(Column, ACanvas, ARect, false, DX, DY, Text, Params->Alignment(), Params->Layout(),
                         Params->WordWrap(), Params->EndEllipsis(), 0, 0);
}

// An empty size without a style agrees with DrawSortMarker, which then draws nothing, so no room
// is kept for a marker that will not appear.
gfx::TSize TCustomDBGridVd::TPartHostVd::SortMarkerSize(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style) {
  return FGrid->Style() != nullptr ? FGrid->Style()->GetSortMarkerSize(ACanvas, Style) : gfx::TSize{};
}

void TCustomDBGridVd::TPartHostVd::DrawSortMarker(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style, TColumnVd* Column,
                                                  TSortMarkerVd Marker, bool Selected, const gfx::TRect& ARect) {
  if (FGrid->Style() != nullptr) FGrid->Style()->DrawSortMarker(ACanvas, Style, Column, Marker, Selected, ARect);
}

gfx::TColor TCustomDBGridVd::TPartHostVd::SortIndexColor() {
  return MixColorsVd(FGrid->GridLineParams()->GetDarkColor(), gfx::cl3DDkShadow, 128);
}

void TCustomDBGridVd::TPartHostVd::DrawFilterButton(TColumnVd* Column, gfx::TCanvas* ACanvas, TEditButtonStyleVd Look,
                                                    const gfx::TRect& Button, const gfx::TRect& ClipRect, bool Hot,
                                                    gfx::TColor FillColor, rtl::Integer Transparency,
                                                    gfx::TCustomImageList* Glyphs, rtl::Integer GlyphIndex,
                                                    bool DrawFace) {
  FGrid->DrawEditButton(Column, ACanvas, Look, Button, ClipRect, 0, FGrid->Flat(), false, Hot, FillColor, nullptr,
                        Transparency, Glyphs, GlyphIndex, DrawFace);
}

// --- The multi-level title header: when it shows and the height of its bands.

bool TCustomDBGridVd::IsUseMultiTitle() { return UseMultiTitle() && !RowPanelActive(); }

// Zero for a nil node and for one without children, as there are no levels to measure. Otherwise
// the header measures with a borrowed canvas, whose font it may change freely.
rtl::Integer TCustomDBGridVd::CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node) {
  if (Node == nullptr || Node->Count() == 0) return 0;
  // The grid's canvas, or without a window the shared screen canvas, gets its font back on
  // every way out.
  gfx::TCanvas* canvas = HandleAllocated() ? Canvas() : ScreenDCCanvasVd();
  // Must be declared before the scope guard: locals are destroyed in reverse order, so the guard
  // still finds the saved font alive when it puts it back.
  rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
  saved->Assign(canvas->Font());
  rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
  // The result is computed before the guard runs, so the measuring is finished when the old font
  // returns.
  return FParts->TitleHeader->MeasureLevels(Node, canvas);
}

TDBGridMultiTitleTreeListVd* TCustomDBGridVd::HeadTree() const {
  // The axis grid's making may lay out before the title header is made.
  return FParts->TitleHeader != nullptr ? FParts->TitleHeader->HeadTree() : nullptr;
}

// Gives the header's own array and not a copy, so changes made through it are seen by the header.
// The header must exist here, whereas HeadTree can be asked earlier.
std::vector<TLeafFieldVd>& TCustomDBGridVd::LeafFieldArr() { return FParts->TitleHeader->LeafFields(); }

const std::vector<TLeafFieldVd>& TCustomDBGridVd::LeafFieldArr() const { return FParts->TitleHeader->LeafFields(); }

// --- The multi-level title header's host.

bool TCustomDBGridVd::TPartHostVd::TitleLevelsShown() {
  // Both must hold: the title row is shown and multi-titles are in use, which a row panel rules
  // out.
  return FGrid->Options().Contains(dgTitles) && FGrid->IsUseMultiTitle();
}

rtl::Integer TCustomDBGridVd::TPartHostVd::TitleColumnCount() { return FGrid->Columns()->Count(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::GridColOf(rtl::Integer DataCol) { return FGrid->DataColToGridCol(DataCol); }

TDBGridTitleLevelsLookVd TCustomDBGridVd::TPartHostVd::TitleLevelsLook() {
  TDBGridTitleParamsVd* title = FGrid->TitleParams();
  // A positional initialiser, so its order must follow the struct's fields; the first value is
  // True only for a solid fill.
  return TDBGridTitleLevelsLookVd{title->GetActualFillStyle() == cfstSolidVd, title->BorderInFillStyle(),
                                  title->Images(), FGrid->VTitleMargin()};
}

void TCustomDBGridVd::TPartHostVd::CreateFieldTree(TDBGridMultiTitleTreeListVd* Tree) { Tree->CreateFieldTree(FGrid); }

// Goes through the grid's method and not straight to the header's MeasureLevels, because the
// grid's method picks the canvas and restores its font.
rtl::Integer TCustomDBGridVd::TPartHostVd::CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node) {
  return FGrid->CalcTitleLevelHeights(Node);
}

}  // namespace vd
