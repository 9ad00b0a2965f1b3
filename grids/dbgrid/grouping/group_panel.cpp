// TCustomDBGridVd: the group panel above the titles, where every level with a column shows as
// a small title box. The group panel part lays the band out, paints it and takes its presses;
// the grid's named operations forward to it, and the grid answers the part's host here.

#include "grids/dbgrid/parts/group_panel.h"

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

namespace vd {

// Joins the grid and its group panel part in both directions. The grid's own methods hand layout,
// painting and presses to the part, while the part reaches back through TPartHostVd, whose methods
// read and change the grid through FGrid. Some paths cross both ways: a box the part asks its host
// to paint goes through the grid's DrawGroupPanelBox and returns to the part's DrawBox. The press
// state is kept in the grid, so a press on a box and the grid's title tracking work on the same
// fields.
TDBGridGroupPanelVd* TCustomDBGridVd::GroupPanelPart() const { return FParts->GroupPanel.get(); }

bool TCustomDBGridVd::CalcTopIndent() { return FParts->GroupPanel->CalcTopIndent(); }

void TCustomDBGridVd::LayoutGroupPanelBoxes() { FParts->GroupPanel->LayoutBoxes(); }

void TCustomDBGridVd::DrawOutBoundaryTop(const gfx::TRect& ARect) {
  // A false result from DrawBand means the band did not take the painting, and the inherited
  // drawing then covers the area instead.
  if (!FParts->GroupPanel->DrawBand(ARect)) TCustomDBAxisGridVd::DrawOutBoundaryTop(ARect);
}

void TCustomDBGridVd::DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) {
  FParts->GroupPanel->DrawBox(Rect, Level);
}

void TCustomDBGridVd::GroupPanelMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  FParts->GroupPanel->MouseDown(Button, Shift, X, Y);
}

// --- The group panel's host: the band's place and measures.

TDBGridVdDataGroupsVd* TCustomDBGridVd::TPartHostVd::DataGrouping() { return FGrid->DataGrouping(); }

bool TCustomDBGridVd::TPartHostVd::HandleAllocated() { return FGrid->HandleAllocated(); }

gfx::TFont* TCustomDBGridVd::TPartHostVd::TitleFont() { return FGrid->TitleParams()->Font(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::TitleRowHeight() { return FGrid->TitleRowHeight(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::Interlinear() { return FGrid->Interlinear(); }

bool TCustomDBGridVd::TPartHostVd::RightToLeft() { return FGrid->UseRightToLeftAlignment(); }

int TCustomDBGridVd::TPartHostVd::ClientWidth() { return FGrid->ClientWidth(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::SearchPanelHeight() {
  TDBGridSearchPanelVd* search = FGrid->SearchPanel();
  // A missing or hidden search panel takes no room, so it counts as 0 in the band's measures.
  return search != nullptr && search->Visible() ? search->InGridVertCaptureSize() : 0;
}

rtl::Integer TCustomDBGridVd::TPartHostVd::TopIndent() { return FGrid->OutBoundaryData()->TopIndent(); }

void TCustomDBGridVd::TPartHostVd::SetTopIndent(rtl::Integer Value) { FGrid->OutBoundaryData()->SetTopIndent(Value); }

void TCustomDBGridVd::TPartHostVd::GetGroupPanelColumnText(TColumnVd* Column, rtl::String& Text) {
  // Without a centre, Text keeps whatever the caller put in it.
  if (TDBGridVdCenter* centre = FGrid->CenterOrDefault()) centre->GetGroupPanelColumnText(FGrid, Column, Text);
}

// --- The group panel's host: painting.

TDBGridGroupPanelLookVd TCustomDBGridVd::TPartHostVd::GroupPanelLook() {
  TDBGridGroupPanelLookVd look;
  look.HorzLineColor = FGrid->TitleParams()->HorzLineColor();
  look.DarkColor = FGrid->GridLineParams()->DarkColor();
  look.TitleSecondColor = FGrid->TitleParams()->SecondColor();
  look.Fixed3D = FGrid->OptionsVd().Contains(dghFixed3D);
  // Themed needs both the style services and a title fill style that resolves to the themed one;
  // either alone gives false.
  look.Themed = StyleServicesEnabledVd() && FGrid->TitleParams()->GetActualFillStyle() == cfstThemedVd;
  look.ThemedOverLines = FGrid->Style() != nullptr && FGrid->Style()->ThemeTitleFillElement() == gtfeSplitButtonVd;
  // A visible filter that is placed anywhere but in the title still gives false, so the boxes then
  // carry no filter button.
  look.FilterButtonInTitle = FGrid->STFilter()->Visible() && FGrid->STFilter()->Location() == stflInTitleFilterVd;
  return look;
}

void TCustomDBGridVd::TPartHostVd::DrawOutBoundaryAbove(const gfx::TRect& ARect) {
  // The qualified call skips the grid's own DrawOutBoundaryTop. That one asks the part for
  // DrawBand again, so going through it from inside the band's painting would recurse.
  FGrid->TCustomDBAxisGridVd::DrawOutBoundaryTop(ARect);
}

void TCustomDBGridVd::TPartHostVd::DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) {
  FGrid->DrawGroupPanelBox(Rect, Level);
}

TDBGridDrawTitleCellParamsVd* TCustomDBGridVd::TPartHostVd::TitleCellParams() {
  return FGrid->FParts->TitleHeader->CellParams();
}

void TCustomDBGridVd::TPartHostVd::DrawTitleCell(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) {
  FGrid->DefaultDrawTitleCell(FGrid->Canvas(), ARect, Params);
}

bool TCustomDBGridVd::TPartHostVd::CursorClientPos(gfx::TPoint& Point) {
  gfx::TPoint cursor;
  // On false, Point is left untouched, so the caller must test the result before using it. With
  // the client area's origin at screen (100, 200), a cursor at (130, 210) gives (30, 10).
  if (!FGrid->HandleAllocated() || !win::GetCursorPos(cursor)) return false;
  Point = FGrid->ScreenToClient(cursor);
  return true;
}

void TCustomDBGridVd::TPartHostVd::InvalidateClientRect(const gfx::TRect& Rect) {
  // The false asks for a repaint without erasing the background first.
  if (FGrid->HandleAllocated()) win::InvalidateRect(FGrid->Handle(), &Rect, false);
}

// --- The group panel's host: the grid's mouse state and the boxes as titles.

TDBGridVdState TCustomDBGridVd::TPartHostVd::DBGridVdState() { return FGrid->PressState().State; }

// Changes the state alone: the pressed column and level index keep their values from the last
// StartBoxTracking.
void TCustomDBGridVd::TPartHostVd::SetDBGridVdState(TDBGridVdState Value) { FGrid->PressState().State = Value; }

rtl::Integer TCustomDBGridVd::TPartHostVd::PressedDataGroupLevelIdx() {
  return FGrid->PressState().PressedDataGroupLevelIdx;
}

bool TCustomDBGridVd::TPartHostVd::Pressed() { return FGrid->Pressed(); }

void TCustomDBGridVd::TPartHostVd::SetPressed(bool Value) { FGrid->SetPressed(Value); }

bool TCustomDBGridVd::TPartHostVd::Designing() { return FGrid->Designing(); }

bool TCustomDBGridVd::TPartHostVd::MouseCapture() { return FGrid->MouseCapture(); }

void TCustomDBGridVd::TPartHostVd::StartBoxTracking(rtl::Integer DataCol, rtl::Integer LevelIndex, int X, int Y) {
  FGrid->SetTracking(true);
  FGrid->PressState().PressedDataCol = DataCol;
  FGrid->PressState().PressedDataGroupLevelIdx = LevelIndex;
  FGrid->PressState().State = dgsGroupPanelTitleDown;
  // Comes last so that the tracking finds the pressed column, the level index and the state
  // already set.
  FGrid->TrackTitleButton(X, Y);
}

void TCustomDBGridVd::TPartHostVd::EndMouseTracking() { FGrid->EndMouseTracking(); }

bool TCustomDBGridVd::TPartHostVd::PointInTitleFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect,
                                                            gfx::TRect& ButtonRect, TColumnVd* Column) {
  return FGrid->PointInTitleFilterButton(Pt, CellRect, ButtonRect, Column);
}

void TCustomDBGridVd::TPartHostVd::PressBoxFilterButton(TDBGridVdDataGroupLevelVd* Level, const gfx::TRect& Inner,
                                                        const gfx::TRect& ButtonRect) {
  FGrid->FMouse->TrackingStateRect = ButtonRect;
  TDBGridTitleHeaderVd* header = FGrid->FParts->TitleHeader.get();
  // With a filter list already open, the press stops here and that list keeps its GroupLevel; only
  // the tracking rectangle has changed.
  if (header->FilterForm() != nullptr) return;
  TDBGridTitleFilterListVd& list = FGrid->FFilterApply->TitleFilterList;
  // Set before the drop-down is shown, so the level is in place while the list opens. The list is
  // placed by the box's inner rectangle, not by the button's.
  list.GroupLevel = Level;
  FGrid->ShowTitleFilterDropDown(Level->Column(), Inner);
  // A form that did not open (the click that closed it, or none to show) leaves no level
  // behind for the next list to sort.
  if (header->FilterForm() == nullptr) list.GroupLevel = nullptr;
}

void TCustomDBGridVd::TPartHostVd::CheckTitleButton(rtl::Integer DataCol, bool& Enabled) {
  FGrid->CheckTitleButton(DataCol, Enabled);
}

void TCustomDBGridVd::TPartHostVd::TitleButtonClick(TColumnVd* Column) {
  // Column must not be null, as its index is read here to serve as the data column.
  FGrid->TitleButtonClick(Column->Index(), Column);
}

}  // namespace vd
