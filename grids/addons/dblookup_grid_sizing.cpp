// The lookup grid's heights, its RowCount, the titles, fitting the control to its columns, the
// vertical scroll bar and the scroll and wheel commands: the data grid's behaviour until the
// whole-row sizing lands.
#include <algorithm>

#include "grids/addons/dblookup_grid.h"

namespace vd {

rtl::Integer TDBLookupGridVd::GetBorderHeight() { return HandleAllocated() ? Height() - ClientHeight() : 0; }

rtl::Integer TDBLookupGridVd::GetDataRowHeight() {
  return DefaultRowHeight() + (TCustomDBGridVd::Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

rtl::Integer TDBLookupGridVd::GetSpecRowHeight() { return GetDataRowHeight(); }

rtl::Integer TDBLookupGridVd::GetTitleRowsHeight() { return ShowTitles() ? RowHeights(0) : 0; }

void TDBLookupGridVd::SetColResizedControlWidth(rtl::Integer NewControlWidth) { SetWidth(NewControlWidth); }

void TDBLookupGridVd::ListLayoutChanged() {}

bool TDBLookupGridVd::AutoHeight() { return true; }

rtl::Integer TDBLookupGridVd::AdjustHeight(rtl::Integer OfferedHeight) { return OfferedHeight; }

rtl::Integer TDBLookupGridVd::CalcAutoHeightForRowCount(rtl::Integer /*NewRowCount*/) { return Height(); }

void TDBLookupGridVd::SetRowCount(rtl::Integer Value) { FRowCount = std::clamp<rtl::Integer>(Value, 1, 100); }

bool TDBLookupGridVd::ShowTitles() const { return TCustomDBGridVd::Options().Contains(dgTitles); }

void TDBLookupGridVd::SetShowTitles(bool Value) {
  TDBGridOptions options = TCustomDBGridVd::Options();
  if (Value)
    options.Include(dgTitles);
  else
    options.Exclude(dgTitles);
  TCustomDBGridVd::SetOptions(options);
}

void TDBLookupGridVd::SetUseMultiTitle(bool Value) { TCustomDBGridVd::SetUseMultiTitle(Value); }

void TDBLookupGridVd::SetAutoFitColWidths(bool Value) { FLGAutoFitColWidths = Value; }

rtl::Integer TDBLookupGridVd::GetColumnsWidthToFit() { return 0; }

gfx::TRect TDBLookupGridVd::DataRect() { return TCustomDBGridVd::DataRect(); }

bool TDBLookupGridVd::CanResize(int& NewWidth, int& NewHeight) {
  return TCustomDBGridVd::CanResize(NewWidth, NewHeight);
}

void TDBLookupGridVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomDBGridVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TDBLookupGridVd::CreateWnd() { TCustomDBGridVd::CreateWnd(); }

void TDBLookupGridVd::RecalcRowLayout() {
  if (FInternalHeightSetting) return;
  auto guard = rtl::TemporaryChange<bool>(FInternalHeightSetting, true);
  TCustomDBGridVd::RecalcRowLayout();
  ListLinkDataChanged();
}

void TDBLookupGridVd::ColWidthsChanged() { TCustomDBGridVd::ColWidthsChanged(); }

void TDBLookupGridVd::GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  TCustomDBGridVd::GetVertScrollBarParams(Position, Min, Max, PageSize);
}

void TDBLookupGridVd::VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) {
  TCustomDBGridVd::VertScrollBarScroll(ScrollCode, Pos);
}

bool TDBLookupGridVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return TCustomDBGridVd::DoMouseWheelDown(Shift, MousePos);
}

bool TDBLookupGridVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return TCustomDBGridVd::DoMouseWheelUp(Shift, MousePos);
}

void TDBLookupGridVd::WMSize(ui::TMessage& Message) { TCustomDBGridVd::Dispatch(Message); }

}  // namespace vd
