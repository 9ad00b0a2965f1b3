/*
 * Draws the entries of a title filter's drop-down list and turns clicks, drags and commands on
 * them into filter or sort changes. The item objects keep no state of any list: each call starts
 * from the list box, walks its owners to the column, and reads the press and check flags kept by
 * that column's filter. A press on a value is recorded on mouse down, followed on mouse move and
 * settled on release, either as a toggle of one value or as one check given to a range. Both ways
 * end by writing the check flags into the filter, and the commands set the expression text
 * instead.
 */
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/filter/filter_list_items.h"

#include <algorithm>
#include <array>
#include <utility>

#include "components/base/language_consts.h"
#include "components/tools/buttons/button_painting.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"

namespace vd {

namespace {

TPopupListboxItemVdLine* g_filterListLineItem = nullptr;
TPopupListboxItemVdSort* g_filterListSortAscItem = nullptr;
TPopupListboxItemVdSort* g_filterListSortDescItem = nullptr;
// Indexed by the numeric value of TPopupListboxItemVdSpecType, from ptFilterSpecItemClearFilter at
// 0 to ptFilterApply at 5, so the size must grow with the enumeration.
std::array<TPopupListboxItemVdSpec*, 6> g_filterListSpecItems{};
TPopupListboxItemVdData* g_filterListDataItem = nullptr;

// Whether Column is still one of Grid's: work the filter set off may have rebuilt the
// columns, and a freed column's filter must not be touched.
bool FilterItemColumnAlive(TCustomDBGridVd* Grid, TColumnVd* Column) {
  if (Grid == nullptr) return false;
  TDBGridColumnsVd* columns = Grid->Columns();
  // Compares addresses only and never reads through Column, so the pointer may already be dangling
  // when it is passed in.
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i) == Column) return true;
  return false;
}

// An entry without an item object, or with an object of another class, counts as a plain value;
// only an item that answers false to IsDataItem is left out.
bool FilterItemIsData(rtl::TStrings* Items, rtl::Integer Index) {
  auto* item = dynamic_cast<TCustomListboxItemVd*>(Items->Objects(Index));
  return item == nullptr || item->IsDataItem();
}

// One flag per item of the list, so that any item may be read and written.
std::vector<bool>& FilterItemChecks(TSTColumnFilterVd* Filter, rtl::TStrings* Items) {
  // The vector belongs to the filter and is only ever lengthened here, with new flags unchecked.
  // It may stay longer than the list, so callers bound their indexes by the item count and not by
  // its size.
  std::vector<bool>& checks = Filter->ListTracking().ListValuesCheckingState();
  if (checks.size() < static_cast<std::size_t>(Items->Count())) checks.resize(static_cast<std::size_t>(Items->Count()));
  return checks;
}

}  // namespace

// The width comes from the check box cell plus 2, whatever the row's height: with a cell 13 wide,
// a row starting at 0 gets a box from 0 to 15 and its text begins at 15.
gfx::TRect FilterListMarkBox(const gfx::TRect& ARect) {
  return gfx::TRect{ARect.Left, ARect.Top, ARect.Left + CheckBoxCellSizeVd().cx + 2, ARect.Bottom};
}

bool DrawFilterListCheckBox(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                            rtl::Integer DownIndex, rtl::Integer HoverIndex, ui::TCheckBoxState CheckState) {
  // The range runs either way from the pressed row: with DownIndex 5 and HoverIndex 2, rows 2 to 5
  // are covered, the same as for 2 and 5.
  const bool pressed =
      DownIndex >= 0 && ItemIndex >= std::min(DownIndex, HoverIndex) && ItemIndex <= std::max(DownIndex, HoverIndex);
  gfx::TPoint mouse{-1, -1};
  bool hot = false;
  // A row is lit only while no window of this thread has captured the mouse. The handle is tested
  // first because the coordinate conversion below needs a window, and mouse holds a real position
  // only once GetCursorPos has succeeded.
  if (Sender->HandleAllocated() && win::GetCapture() == 0 && win::GetCursorPos(mouse)) {
    const gfx::TPoint client = Sender->ScreenToClient(mouse);
    hot = gfx::PtInRect(Sender->ClientRect(), client) && Sender->ItemAtPos(client, true) == ItemIndex;
  }
  gfx::TCanvas* canvas = Sender->Canvas();
  const gfx::TRect box = FilterListMarkBox(ARect);
  const gfx::TColor back = pressed ? gfx::clHighlight : Sender->Color();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(back);
  // The box is filled before the control is drawn, in the same colour the control gets as its
  // background, so nothing of an earlier state shows around the check box.
  canvas->FillRect(box);
  DrawButtonControlVd(canvas, box, back, bcsCheckboxVd, pressed ? 1 : 0, false, hot, true, CheckState);
  return pressed;
}

void DrawFilterListSortMarker(gfx::TCanvas* Canvas, TColumnVd* Column, TSortMarkerVd SortState,
                              const gfx::TRect& Rect) {
  TCustomDBGridVd* grid = Column != nullptr ? Column->Grid() : nullptr;
  TDBGridVdStyle* style = grid != nullptr ? grid->Style() : nullptr;
  if (style == nullptr || SortState == smNoneVd) return;
  const TSortMarkerStyleVd markerStyle = grid->TitleParams()->SortMarkerStyle();
  const gfx::TSize size = style->GetSortMarkerSize(Canvas, markerStyle);
  // Half of the spare room goes on each side: a marker 8 wide in a box 18 wide starts 5 in. A
  // marker larger than Rect gives a negative offset and sticks out on both sides.
  const rtl::Integer left = Rect.Left + (Rect.Width() - size.cx) / 2;
  const rtl::Integer top = Rect.Top + (Rect.Height() - size.cy) / 2;
  style->DrawSortMarker(Canvas, markerStyle, Column, SortState, false,
                        gfx::TRect{left, top, left + size.cx, top + size.cy});
}

// --- The base of the four kinds.

TColumnVd* TDBGridFilterPopupListboxItemVd::GetColumn(TCustomListboxVd* Sender) {
  rtl::TComponent* owner = Sender != nullptr ? Sender->Owner() : nullptr;
  if (auto* grid = dynamic_cast<TCustomDBGridVd*>(owner)) return grid->TitleFilterList().Column;
  // The drop-down form stands between the list and the editor, so one more step up the owners is
  // needed; a list owned directly by the editor skips this step. With no owner both casts give nil
  // and the answer is nil.
  if (dynamic_cast<TPopupListboxFormVd*>(owner) != nullptr) owner = owner->Owner();
  if (auto* editor = dynamic_cast<TInplaceFilterEditVd*>(owner)) return editor->Column();
  return nullptr;
}

TGridDataGroupLevelVd* TDBGridFilterPopupListboxItemVd::GetGroupLevel(TCustomListboxVd* Sender) {
  if (auto* grid = dynamic_cast<TCustomDBGridVd*>(Sender != nullptr ? Sender->Owner() : nullptr))
    return grid->TitleFilterList().GroupLevel;
  return nullptr;
}

TSTColumnFilterVd* TDBGridFilterPopupListboxItemVd::ListFilter(TCustomListboxVd* Sender) {
  TColumnVd* column = GetColumn(Sender);
  return column != nullptr ? column->STFilter() : nullptr;
}

void TDBGridFilterPopupListboxItemVd::MouseMove(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TShiftState, int,
                                                int) {
  TSTColumnFilterVd* filter = ListFilter(Sender);
  if (filter == nullptr) return;
  TSTFilterListTrackingVd& tracking = filter->ListTracking();
  // Without a press there is no range to follow, and a move within the same row changes nothing,
  // so neither case repaints.
  if (tracking.PopupListboxDownIndex() < 0 || tracking.PopupListboxDragHoverIndex() == ItemIndex) return;
  Sender->InvalidateIndex(tracking.PopupListboxDownIndex());
  tracking.SetPopupListboxDragHoverIndex(ItemIndex);
  // The whole list is repainted because the range can shrink by several rows at once: with a press
  // on 2 and the mouse jumping from 7 to 4, rows 5 to 7 must lose their highlight.
  Sender->Invalidate();
}

void TDBGridFilterPopupListboxItemVd::PopupMouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex,
                                                   bool& IsCloseListbox, ui::TShiftState Shift, ui::TMouseButton Button,
                                                   int X, int Y) {
  TSTColumnFilterVd* filter = ListFilter(Sender);
  if (filter == nullptr || filter->ListTracking().PopupListboxDownIndex() < 0) {
    TPopupListboxItemVd::PopupMouseUp(Sender, ItemIndex, IsCloseListbox, Shift, Button, X, Y);
    return;
  }
  IsCloseListbox = false;
  rtl::TStrings* items = Sender->Items();
  TSTFilterListTrackingVd& tracking = filter->ListTracking();
  // Both ends are copied out before the press is cleared, since the code below still needs them
  // while any painting during the filter's work must already see no press.
  const rtl::Integer down = tracking.PopupListboxDownIndex();
  const rtl::Integer hover = tracking.PopupListboxDragHoverIndex();
  tracking.SetPopupListboxDownIndex(-1);
  // Runs on leaving by either branch, also by an exception, so the row is redrawn without its
  // pressed look after the flags have changed.
  rtl::ScopeExit repaint([Sender, ItemIndex] { Sender->InvalidateIndex(ItemIndex); });
  // Only the pressed and the released row are compared, so a drag that comes back to its start
  // counts as a click. EnterNotClearData is set before Execute so that the click toggles this
  // value and keeps the other checks.
  if (down == ItemIndex) {
    tracking.SetEnterNotClearData(true);
    Execute(Sender, ItemIndex);
    if (ItemIndex >= 0 && ItemIndex < Sender->Count()) Sender->SetItemIndex(ItemIndex);
  } else if (hover >= 0 && down < items->Count()) {
    std::vector<bool>& checks = FilterItemChecks(filter, items);
    // The pressed row decides for the whole range: if row 2 was unchecked and the drag reached row
    // 5, values 2 to 5 all become checked, whatever each was before. They are set alike, not
    // toggled one by one.
    const bool checked = !checks[static_cast<std::size_t>(down)];
    // Only values take the new check: the commands and the line a drag passes over are no
    // values, and a check on them would put their captions into the filter.
    const rtl::Integer last = std::min(std::max(down, hover), items->Count() - 1);
    // Starts at 0 or above, because both down and hover have been tested, and stops at the last
    // item even if hover lies beyond the list.
    for (rtl::Integer i = std::min(down, hover); i <= last; ++i)
      if (FilterItemIsData(items, i)) checks[static_cast<std::size_t>(i)] = checked;
    // The filter is written once, after every flag in the range is set, so it never sees a
    // half-marked range.
    SetFilterFromChecks(Sender);
  }
}

gfx::TRect TDBGridFilterPopupListboxItemVd::MarkBox(const gfx::TRect& ARect) { return FilterListMarkBox(ARect); }

// A right-to-left list paints on a mirrored canvas: the box drawn at the start lands on the
// right, mirrored with it, and the text is written the right way round by the list.
void TDBGridFilterPopupListboxItemVd::DrawTextAfterBox(TCustomListboxVd* Sender, rtl::Integer ItemIndex,
                                                       const gfx::TRect& ARect, TGridDrawState State) {
  Sender->DefaultDrawItem(ItemIndex, gfx::TRect{MarkBox(ARect).Right, ARect.Top, ARect.Right, ARect.Bottom}, State);
}

void TDBGridFilterPopupListboxItemVd::SetFilterFromChecks(TCustomListboxVd* Sender) {
  TColumnVd* column = GetColumn(Sender);
  if (column == nullptr) return;
  TSTColumnFilterVd* filter = column->STFilter();
  TCustomDBGridVd* grid = column->Grid();
  // While this is set, TInplaceFilterEditVd::CloseUp returns without closing the list. It must be
  // set before the filter is written, as that work may ask the editor to close.
  filter->ListTracking().SetInFilterListBox(true);
  // Clears the mark even if writing the filter throws. The column is first looked up among the
  // grid's columns, because the write may have freed it along with its filter; a column without a
  // grid has no such list to be looked up in.
  rtl::ScopeExit leaveList([grid, column, filter] {
    if (grid == nullptr || FilterItemColumnAlive(grid, column)) filter->ListTracking().SetInFilterListBox(false);
  });
  filter->SetFilterFromCheckedValues(Sender->Items(), FilterItemChecks(filter, Sender->Items()));
}

// --- The line.

void TPopupListboxItemVdLine::DrawItem(TCustomListboxVd* Sender, rtl::Integer, const gfx::TRect& ARect,
                                       TGridDrawState) {
  gfx::TCanvas* canvas = Sender->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Sender->Color());
  // The draw state is ignored, so the separator looks the same when it is the selected row.
  canvas->FillRect(ARect);
  const rtl::Integer middle = (ARect.Top + ARect.Bottom) / 2;
  canvas->Pen()->SetColor(gfx::clBtnShadow);
  canvas->MoveTo(ARect.Left, middle);
  canvas->LineTo(ARect.Right, middle);
}

// --- Sorting.

void TPopupListboxItemVdSort::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                       TGridDrawState State) {
  gfx::TCanvas* canvas = Sender->Canvas();
  const gfx::TRect box = MarkBox(ARect);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Sender->Color());
  // The box keeps the list's own colour even on a selected row, as only the text part is drawn
  // with State. The fill is also needed because the marker covers just the middle of the box, or
  // is not drawn at all.
  canvas->FillRect(box);
  DrawFilterListSortMarker(canvas, GetColumn(Sender), FSortState, box);
  DrawTextAfterBox(Sender, ItemIndex, ARect, State);
}

void TPopupListboxItemVdSort::Execute(TCustomListboxVd* Sender, rtl::Integer) {
  // The grouping level is asked first: when the list was opened for a level, the column's own sort
  // marker is left alone.
  if (TGridDataGroupLevelVd* level = GetGroupLevel(Sender)) {
    level->SetSortOrder(FSortState == smUpVd ? soAscVd : soDescVd);
    return;
  }
  TColumnVd* column = GetColumn(Sender);
  if (column == nullptr) return;
  // The marker goes onto the title before the grid is told, so that the grid finds the new state
  // when it reacts.
  column->Title()->SetSortMarker(FSortState);
  if (TCustomDBGridVd* grid = column->Grid()) grid->SortMarkingChanged();
}

// --- The commands.

void TPopupListboxItemVdSpec::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                       TGridDrawState State) {
  gfx::TCanvas* canvas = Sender->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Sender->Color());
  // Commands have no mark, but the box is still cleared and reserved so that their captions line
  // up with those of the values.
  canvas->FillRect(MarkBox(ARect));
  DrawTextAfterBox(Sender, ItemIndex, ARect, State);
}

void TPopupListboxItemVdSpec::Execute(TCustomListboxVd* Sender, rtl::Integer) {
  TColumnVd* column = GetColumn(Sender);
  TCustomDBGridVd* grid = column != nullptr ? column->Grid() : nullptr;
  if (grid == nullptr) return;
  TSTColumnFilterVd* filter = column->STFilter();
  switch (FType) {
    case ptFilterSpecItemClearFilter:
      grid->ClearFilter();
      break;
    case ptFilterSpecItemAll:
      filter->SetExpressionStr(rtl::String());
      break;
    case ptFilterSpecItemEmpties:
      // The parser reads the equals sign as foEqual and, finding the keyword Null as its operand,
      // turns the condition into foNull; the text below with <> becomes foNotNull in the same way.
      filter->SetExpressionStr(u"=Null");
      break;
    case ptFilterSpecItemNotEmties:
      filter->SetExpressionStr(u"<>Null");
      break;
    case ptFilterSpecItemDialog:
      // A filter cell being edited hands its text to its filter first.
      if (grid->FilterCol() != -1 && grid->FilterEdit() != nullptr && grid->FilterEdit()->Visible())
        grid->CommitFilterEdit();
      // The dialog is a hook that may be unset. The filter is applied only if the dialog answers
      // true and the grid applies at once.
      if (ExecuteSimpleFilterDialog != nullptr && ExecuteSimpleFilterDialog(column) && grid->STFilter()->InstantApply())
        grid->ApplyFilter();
      // Returns instead of breaking, so the centre's close-up setting below has no say after the
      // dialog.
      return;
    case ptFilterApply:
      grid->ApplyFilter();
      break;
  }
  TDBGridVdCenter* centre = grid->CenterOrDefault();
  // With neither setting on, a command such as "all" or "not empty" only changes the column's
  // expression, and nothing is applied here.
  if (FType == ptFilterSpecItemClearFilter || (centre != nullptr && centre->FilterEditCloseUpApplyFilter()) ||
      grid->STFilter()->InstantApply())
    grid->ApplyFilter();
}

// --- The values.

void TPopupListboxItemVdData::GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text) {
  TDBGridFilterPopupListboxItemVd::GetDisplayText(Sender, ItemIndex, Text);
  // Only the shown text is replaced; the string in the list stays empty, and that is what goes to
  // the filter when the value is checked.
  if (Text.empty()) Text = VoDidLanguageConsts()->STFilterListItem_Empties();
}

void TPopupListboxItemVdData::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                       TGridDrawState State) {
  TSTColumnFilterVd* filter = ListFilter(Sender);
  const TSTFilterListTrackingVd* tracking = filter != nullptr ? &filter->ListTracking() : nullptr;
  // Reads the flags without FilterItemChecks, so painting never resizes them; a row past the end
  // of the vector is drawn unchecked.
  const bool checked = tracking != nullptr && ItemIndex >= 0 &&
                       static_cast<std::size_t>(ItemIndex) < tracking->ListValuesCheckingState().size() &&
                       tracking->ListValuesCheckingState()[static_cast<std::size_t>(ItemIndex)];
  const bool pressed = DrawFilterListCheckBox(
      Sender, ItemIndex, ARect, tracking != nullptr ? tracking->PopupListboxDownIndex() : -1,
      tracking != nullptr ? tracking->PopupListboxDragHoverIndex() : -1, checked ? ui::cbChecked : ui::cbUnchecked);
  if (pressed) {
    // The text is then drawn as selected, matching the highlighted box. State is this call's own
    // copy, so the list's real selection does not change.
    State.Include(gdSelected);
    Sender->Canvas()->Font()->SetColor(gfx::clHighlightText);
  }
  DrawTextAfterBox(Sender, ItemIndex, ARect, State);
}

void TPopupListboxItemVdData::MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button,
                                        ui::TShiftState, int, int) {
  if (Button != ui::mbLeft) return;
  TSTColumnFilterVd* filter = ListFilter(Sender);
  if (filter == nullptr) return;
  // The value is not toggled yet: PopupMouseUp decides on release whether this was a click or a
  // drag.
  filter->ListTracking().Press(ItemIndex);
  Sender->InvalidateIndex(ItemIndex);
}

void TPopupListboxItemVdData::Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) {
  TSTColumnFilterVd* filter = ListFilter(Sender);
  if (filter == nullptr || ItemIndex < 0 || ItemIndex >= Sender->Items()->Count()) return;
  std::vector<bool>& checks = FilterItemChecks(filter, Sender->Items());
  // Clearing comes before the toggle, so the chosen value always ends up checked in that case:
  // flags 1,0,1 with index 2 give 0,0,1, while with EnterNotClearData they give 1,0,0.
  // FilterEditKeyPress sets that mark only after its Execute, so its first Ctrl+Space may replace
  // the selection and the following ones add to it.
  if (!filter->ListTracking().EnterNotClearData()) std::fill(checks.begin(), checks.end(), false);
  checks[static_cast<std::size_t>(ItemIndex)] = !checks[static_cast<std::size_t>(ItemIndex)];
  SetFilterFromChecks(Sender);
}

// --- The shared items.

TPopupListboxItemVdLine* FilterListLineItem() { return g_filterListLineItem; }
TPopupListboxItemVdSort* FilterListSortAscItem() { return g_filterListSortAscItem; }
TPopupListboxItemVdSort* FilterListSortDescItem() { return g_filterListSortDescItem; }
// Type must be one of the enumeration's values, as the index is not checked.
TPopupListboxItemVdSpec* FilterListSpecItem(TPopupListboxItemVdSpecType Type) {
  return g_filterListSpecItems[static_cast<std::size_t>(Type)];
}
TPopupListboxItemVdData* FilterListDataItem() { return g_filterListDataItem; }

// To be called once before any list is filled, and again only after FreeFilterListItemsVd, since
// the pointers are overwritten without releasing what they held.
void CreateFilterListItemsVd() {
  g_filterListLineItem = rtl::Create<TPopupListboxItemVdLine>();
  g_filterListSortAscItem = rtl::Create<TPopupListboxItemVdSort>(smUpVd);
  g_filterListSortDescItem = rtl::Create<TPopupListboxItemVdSort>(smDownVd);
  // The slot number is cast to the command type, which is what lets FilterListSpecItem find an
  // item by its type alone.
  for (std::size_t i = 0; i < g_filterListSpecItems.size(); ++i)
    g_filterListSpecItems[i] = rtl::Create<TPopupListboxItemVdSpec>(static_cast<TPopupListboxItemVdSpecType>(i));
  g_filterListDataItem = rtl::Create<TPopupListboxItemVdData>();
}

void FreeFilterListItemsVd() {
  // Each global is set to nil before its object is freed, so the accessors never hand out a freed
  // item. Lists that still carry these items as their objects must not use them after this.
  rtl::Free(std::exchange(g_filterListLineItem, nullptr));
  rtl::Free(std::exchange(g_filterListSortAscItem, nullptr));
  rtl::Free(std::exchange(g_filterListSortDescItem, nullptr));
  for (TPopupListboxItemVdSpec*& item : g_filterListSpecItems) rtl::Free(std::exchange(item, nullptr));
  rtl::Free(std::exchange(g_filterListDataItem, nullptr));
}

}  // namespace vd
