// The data grid's answers to window and framework messages beyond the axis grid's. A message
// a lower layer answers reaches the grid through that layer's operation instead of a case
// here: focus, cancelled modes and a font change through the framework's (FontChanged runs
// HandleCmFontChanged, font_changed.cpp), the mouse leaving, a design-time hit test, a press
// and a typed character through the base grid's, a deferred layout through the axis grid's.
// WM_COMMAND needs no step of the grid's: the axis grid has told the cell editor of its
// changed text, and the filter row takes its editor's text when the editor is left or Enter
// is pressed, not from the command.

#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/grouping/footer_sums.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace vd {

// The steps the grid's answers share: the wheel an open list takes, the rows laid out again
// for a new size, and the focus coming and going.
class TCustomDBGridVd::TWindowStepsVd {
 public:
  explicit TWindowStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The cell editor's open drop-down list takes the wheel; true when it did.
  bool WheelToOpenList(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos);
  void RowLayoutForSize();
  void FocusEntered(win::HWND From);
  void FocusLeaving(win::HWND To);

 private:
  TCustomDBGridVd& G;
};

void TCustomDBGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_MOUSEWHEEL: return HandleCmMouseWheel(Message);
    case win::WM_WININICHANGE: return HandleWmWinIniChange(Message);
    case win::CM_HINTSHOWPAUSE: return HandleCmHintShowPause(Message);
    case win::CM_HINTSHOW: return HandleCmHintShow(Message);
    default: return TCustomDBAxisGridVd::Dispatch(Message);
  }
}

// --- The wheel.

bool TCustomDBGridVd::TWindowStepsVd::WheelToOpenList(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  TDBAxisGridInplaceEdit* editor = G.AxisInplaceEditor();
  return editor != nullptr && G.IsInplaceEditorVisible() && editor->ListVisible() &&
         editor->ListDoMouseWheel(Shift, WheelDelta, MousePos);
}

// An open filter editor hears the wheel first. A wheel it does not take comes back to the
// grid, its parent, and is then the grid's own rather than the editor's again. The framework
// ends a wheel's road where it comes back to a control it passed, so a wheel the editor hands
// back to the grid that way arrives as the editor's unanswered one.
void TCustomDBGridVd::HandleCmMouseWheel(ui::TMessage& Message) {
  if (TWindowStepsVd(*this).WheelToOpenList(ui::UnpackShift(Message.WParam),
                                            win::GET_WHEEL_DELTA_WPARAM(Message.WParam),
                                            win::LParamToPoint(Message.LParam))) {
    Message.Result = 1;
    return;
  }
  ui::TWinControl* filterEditor = TitleFilterEditor();
  if (filterEditor != nullptr && FilterEditMode() && !FMessages->WheelEventChildWheelControl) {
    rtl::TemporaryChange<bool> guard(FMessages->WheelEventChildWheelControl, true);
    filterEditor->WindowProc()(Message);
    if (Message.Result != 0) return;
  }
  TCustomDBAxisGridVd::Dispatch(Message);
}

bool TCustomDBGridVd::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  if (TWindowStepsVd(*this).WheelToOpenList(Shift, WheelDelta, MousePos)) return true;
  return TCustomDBAxisGridVd::DoMouseWheel(Shift, WheelDelta, MousePos);
}

// Scrolling the in-memory table's view moves the rows and leaves the current record; with
// Shift the wheel moves the record instead. Otherwise the wheel always moves the record. A
// notch goes as many rows or records as the wheel-lines metric answers.
bool TCustomDBGridVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  const bool active = DataLink()->Active();
  if (ViewScrolling() && active && IsExtendedScrolling()) {
    if (!Shift.Contains(ui::ssShift)) return TCustomDBAxisGridVd::DoMouseWheelDown(Shift, MousePos);
    const bool handled = TCustomControlVd::DoMouseWheelDown(Shift, MousePos);
    if (!handled) MoveBy(Shift.Contains(ui::ssCtrl) ? VisibleRowCount() : WheelLines());
    return handled;
  }
  if (!TCustomControlVd::DoMouseWheelDown(Shift, MousePos) && active) MoveBy(WheelLines());
  return true;
}

bool TCustomDBGridVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  const bool active = DataLink()->Active();
  if (ViewScrolling() && active && IsExtendedScrolling()) {
    if (!Shift.Contains(ui::ssShift)) return TCustomDBAxisGridVd::DoMouseWheelUp(Shift, MousePos);
    const bool handled = TCustomControlVd::DoMouseWheelUp(Shift, MousePos);
    if (!handled) MoveBy(Shift.Contains(ui::ssCtrl) ? -VisibleRowCount() : -WheelLines());
    return handled;
  }
  if (!TCustomControlVd::DoMouseWheelUp(Shift, MousePos) && active) MoveBy(-WheelLines());
  return true;
}

// --- The mouse leaving, design-time presses and cancelled modes.

// The base grid forgets the hot cell; a hot row is painted whole, so the whole row goes back.
void TCustomDBGridVd::MouseLeft(const TGridCoord& LastHotCell) {
  TCustomDBAxisGridVd::MouseLeft(LastHotCell);
  const rtl::Integer hotRow = LastHotCell.Y;
  if (OptionsVd().Contains(dghHotTrack) && hotRow > 0 && hotRow < FullRowCount()) InvalidateRow(hotRow);
}

// No design-time controller is ever installed in this program, so nothing but the grid's own
// spots, the columns it was given and the panels above the titles decides.
win::LRESULT TCustomDBGridVd::DesignHitTest(const gfx::TPoint& Pt) {
  win::LRESULT result = TCustomDBAxisGridVd::DesignHitTest(Pt);
  if (result == 0) {
    rtl::Integer ofs = 0, pos = 0, index = -1;
    TDBGridVdState state = dgsNormal;
    if (PressState().State == dgsNormal) CalcTitleColSizingState(Pt.X, Pt.Y, ofs, pos, index, state);
    if (PressState().State != dgsNormal || state == dgsColSizing) result = -1;
  }
  const bool customized = AxisBars()->State() == csCustomized;
  if (result == 1) {
    if (DataLink() == nullptr || (!customized && (DataLink()->DefaultFields() || !DataLink()->Active()))) result = 0;
  } else if (result == 0 && RowPanelActive() && customized) {
    const TGridCoord cell = MouseCoord(Pt.X, Pt.Y);
    if (cell.X >= IndicatorOffset() && cell.Y >= 0 && cell.Y < TopDataOffset()) result = -1;
  }
  gfx::TRect top;
  if (result == 0 && OutBoundaryData()->GetOutBoundaryRect(top, cbtTopVd) && gfx::PtInRect(top, Pt)) result = -1;
  return result;
}

// The in-title filter list is a step that does nothing in this library; an open filter
// editor drops its own mode with the grid.
void TCustomDBGridVd::PartsCancelMode(ui::TControl* MouseTaker) {
  TCustomDBAxisGridVd::PartsCancelMode(MouseTaker);
  if (ui::TWinControl* filterEditor = TitleFilterEditor(); filterEditor != nullptr)
    filterEditor->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(MouseTaker));
}

// The capture goes before the base grid ends its own mode, so that a sizing or a move it ends
// cannot take the mouse on. Column moving inside a row panel ends with that moving, and a
// group panel drag with the group panel. A press on a selected cell that waits for its first
// move is forgotten too: the release may never come, and a later move with no button held
// would start a drag.
void TCustomDBGridVd::CancelMode() {
  SetMouseCapture(false);
  if (RowPanelActive() && GridState() == gsColMovingVd) EndRowPanelColumnMoving(false);
  TCustomDBAxisGridVd::CancelMode();
  FMouse->DSMouseCapture = false;
  FMouse->SelectedCellPressed = false;
  EndMouseTracking();
  if (PressState().State == dgsGroupPanelTitleMoving)
    EndGroupPanelMoving(ui::TShiftState{}, 0, 0, false);
  else
    StopTimer();
  PressState().State = dgsNormal;
}

// --- Messages the grid adds a step to, before or after the axis grid's answer.

ui::TWinControl* TCustomDBGridVd::TitleFilterEditor() { return FilterEdit(); }

// A layout sent from inside the filter editor's list must not close that list: the editor's
// column says it is inside its list while the layout runs.
void TCustomDBGridVd::RunDeferredLayout(bool FromOpenList) {
  TInplaceFilterEditVd* edit = FilterEdit();
  if (!FromOpenList || !FilterEditMode() || edit == nullptr || edit->Column() == nullptr) {
    TCustomDBAxisGridVd::RunDeferredLayout(FromOpenList);
    return;
  }
  auto inList = edit->Column()->STFilter()->ListTracking().StayInFilterListBox();
  TCustomDBAxisGridVd::RunDeferredLayout(FromOpenList);
}

// The search panel control's texts follow the language.
void TCustomDBGridVd::HandleWmWinIniChange(ui::TMessage& Message) {
  TCustomDBAxisGridVd::Dispatch(Message);
  LanguageChanged();
}

// In the search editor mode the keyboard belongs to the search panel: the grid's focus goes
// on to the panel's find editor while the panel shows.
void TCustomDBGridVd::SetFocus() {
  TDBGridSearchPanelControlVd* control = SearchPanelControl();
  if (!SearchEditorMode() || control == nullptr || !control->Visible()) {
    TCustomDBAxisGridVd::SetFocus();
    return;
  }
  TSearchPanelTextEditVd* editor = control->FindEditor();
  if (editor != nullptr && editor->CanFocus()) editor->SetFocus();
}

// --- Focus.

void TCustomDBGridVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  if (Focused)
    TWindowStepsVd(*this).FocusEntered(OtherWindow);
  else
    TWindowStepsVd(*this).FocusLeaving(OtherWindow);
}

// While the filter row is edited the focus goes on to its editor, unless it came from there.
void TCustomDBGridVd::TWindowStepsVd::FocusEntered(win::HWND From) {
  if (G.Options().Contains(dgRowSelect) && G.HandleAllocated()) G.InvalidateRow(G.Row());
  G.TCustomDBAxisGridVd::WindowFocusChanged(true, From);
  ui::TWinControl* filterEditor = G.TitleFilterEditor();
  if (filterEditor == nullptr || !G.FilterEditMode()) return;
  if (!filterEditor->HandleAllocated() || From != filterEditor->Handle()) filterEditor->SetFocus();
}

// A sort marked with Ctrl held is applied when the focus leaves for anything but the cell
// editor, as Ctrl's release would; the focus is gone all the same when applying it fails.
void TCustomDBGridVd::TWindowStepsVd::FocusLeaving(win::HWND To) {
  rtl::ScopeExit leave([this, To] {
    if (G.Options().Contains(dgRowSelect) && G.HandleAllocated()) G.InvalidateRow(G.Row());
    G.TCustomDBAxisGridVd::WindowFocusChanged(false, To);
  });
  if (!G.FGeometry->Press.SortMarking) return;
  TInplaceEdit* editor = G.InplaceEditor();
  const bool toEditor = editor != nullptr && editor->HandleAllocated() && To != 0 &&
                        (To == editor->Handle() || win::IsChild(editor->Handle(), To));
  if (toEditor) return;
  G.FGeometry->Press.SortMarking = false;
  G.SortMarkingChanged();
}

// --- Keys the dialog leaves to the grid.

win::LRESULT TCustomDBGridVd::WantedKeys() {
  win::LRESULT code = TCustomDBAxisGridVd::WantedKeys();
  if (OptionsVd().Contains(dghPreferIncSearch)) code |= win::DLGC_WANTCHARS;
  return code;
}

// --- Size.

void TCustomDBGridVd::TWindowStepsVd::RowLayoutForSize() {
  G.UpdateScrollBars();
  G.RecalcRowLayout();
  G.UpdateScrollBars();
  G.UpdateFilterEdit(false);
}

// Fitted columns follow the client width, and so does a row panel's layout; the rows that
// fit follow its height. The search panel is placed again after the axis grid's own
// handling (the row layout may have placed it already; placing it twice changes nothing),
// and an open row detail panel follows.
void TCustomDBGridVd::WindowResized() {
  const rtl::TComponentState state = ComponentState();
  if (!state.Contains(rtl::csLoading) && !state.Contains(rtl::csDestroying) && DataLink() != nullptr &&
      Columns() != nullptr) {
    if (UpdateLock() > 0) {
      FMessages->SizeChanged = true;
    } else if (IsAutoFitColWidths() || RowPanelActive()) {
      UpdateBoundaries();
      LayoutChanged();
      InvalidateEditor();
    } else {
      UpdateBoundaries();
      TWindowStepsVd(*this).RowLayoutForSize();
    }
  }
  TCustomDBAxisGridVd::WindowResized();
  if (HandleAllocated()) UpdateSearchPanelPlacement();
  if (RowDetailPanel() != nullptr && RowDetailPanel()->Visible()) UpdateRowDetailPanel();
}

void TCustomDBGridVd::UpdatesUnlocked() {
  TCustomDBAxisGridVd::UpdatesUnlocked();
  if (FMessages->SizeChanged) ApplySizeChange();
}

void TCustomDBGridVd::ApplySizeChange() {
  FMessages->SizeChanged = false;
  if (ComponentState().Contains(rtl::csDestroying)) return;
  const bool indicatorOff =
      HasIndicatorColumn() && IndicatorOffset() > 0 && CellWidthWithoutLine(0) != CalcIndicatorColWidth();
  if ((IsAutoFitColWidths() || RowPanelActive() || indicatorOff) && !ComponentState().Contains(rtl::csDesigning)) {
    LayoutChanged();
    InvalidateEditor();
  } else {
    TWindowStepsVd(*this).RowLayoutForSize();
  }
}

// Fitted columns give the room of a scroll bar that came back, or take the room it left.
void TCustomDBGridVd::ScrollBarPanelsLaidOut() {
  TCustomDBAxisGridVd::ScrollBarPanelsLaidOut();
  if (UpdateLock() == 0 && IsAutoFitColWidths()) LayoutChanged();
}

// --- The vertical scroll bar.

void TCustomDBGridVd::VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) {
  if (IsExtendedScrolling()) {
    TCustomDBAxisGridVd::VertScrollBarScroll(ScrollCode, Pos);
    return;
  }
  TAxisGridDataLinkVd* link = DataLink();
  if (link == nullptr || !link->Active() || link->DataSet() == nullptr) return;
  db::TDataSet* dataSet = link->DataSet();
  TDBSumListProducer* sums = ScrollBarSumList();
  switch (ScrollCode) {
    case win::SB_LINEUP: MoveBy(-(link->ActiveRecord() + 1)); break;
    case win::SB_LINEDOWN: MoveBy(link->RecordCount() - link->ActiveRecord()); break;
    case win::SB_PAGEUP: MoveBy(-VisibleRowCount()); break;
    case win::SB_PAGEDOWN: MoveBy(VisibleRowCount()); break;
    case win::SB_THUMBPOSITION:
      if (sums != nullptr && sums->IsSequenced()) {
        sums->SetRecNo(TRowLayoutStepsVd(*this).BarPositionRecNo(sums, Pos));
        break;
      }
      // The bar of a dataset without record numbers has five positions: the ends, a page
      // either way, and the middle, where the thumb always comes back to.
      switch (Pos) {
        case 0: dataSet->First(); break;
        case 1: MoveBy(-VisibleRowCount()); break;
        case 3: MoveBy(VisibleRowCount()); break;
        case 4: dataSet->Last(); break;
        default: break;
      }
      break;
    case win::SB_THUMBTRACK:
      if (VertScrollBar()->Tracking() && sums != nullptr)
        MoveBy((sums->IsSequenced() ? TRowLayoutStepsVd(*this).BarPositionRecNo(sums, Pos) : Pos) - sums->RecNo());
      break;
    case win::SB_TOP: dataSet->First(); break;
    case win::SB_BOTTOM: dataSet->Last(); break;
    default: break;
  }
}

// --- Removal notices.

void TCustomDBGridVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  // Noted first: the sum list lets go of its dataset below.
  const db::TDataSet* sumsDataSet = SumList() != nullptr ? SumList()->DataSet() : nullptr;
  TCustomDBAxisGridVd::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || AComponent == nullptr) return;
  if (RowDetailPanel() != nullptr && AComponent == RowDetailPanel()->ActiveControl())
    RowDetailPanel()->SetActiveControl(nullptr);
  // The filter editor going with the grid's components leaves no row to edit.
  if (AComponent == FilterEdit()) FParts->FilterRow->ForgetEditor();
  if (TitleParams() != nullptr && AComponent == TitleParams()->Images()) TitleParams()->SetImages(nullptr);
  // A menu the settings hold that goes is taken out of them.
  if (IndicatorTitle() != nullptr && AComponent == IndicatorTitle()->DropdownMenu())
    IndicatorTitle()->SetDropdownMenu(nullptr);
  if (TitleParams() != nullptr && AComponent == TitleParams()->PopupMenu()) TitleParams()->SetPopupMenu(nullptr);
  // A dataset freed before the grid would leave the list restoring its handlers on freed memory.
  if (TDBGridVdSumList* sums = FFooters->SumList.get(); sums != nullptr && AComponent == sums->DataSet())
    sums->SetDataSet(nullptr);
  if (dynamic_cast<db::TDataSet*>(AComponent) == nullptr) return;
  // Also while the grid goes with the table's owner: the table may go first, and the grid's
  // end would reach it after.
  UpdateIntMemTable();
  if (ComponentState().Contains(rtl::csDestroying)) return;
  if (AComponent != sumsDataSet) return;
  if (ViewScrolling()) {
    RecalcRowLayout();
    HandleMemTableEvent(-1, 4, -1);
  }
  LayoutChanged();
}

// --- The look.

void TCustomDBGridVd::FlatChanged() {
  TCustomDBAxisGridVd::FlatChanged();
  const rtl::TComponentState state = ComponentState();
  // The grid's parts are not made yet while it is, and nothing is measured while it loads.
  if (FooterParams() == nullptr || state.Contains(rtl::csLoading) || state.Contains(rtl::csDestroying)) return;
  TLayoutStepsVd(*this).UpdateStdDefaultRowHeight();
  FLayoutState->ColWidthsChanged = true;
  RecreateWnd();
  LayoutChanged();
  UpdateAllDataRowHeights();
}

void TCustomDBGridVd::InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot) {
  TCustomDBAxisGridVd::InvalidateHotTrackSpot(Spot);
  if (!Options().Contains(dgTitles)) return;
  if ((NewHotTrackSpot()->Row() == 0) != (OldHotTrackSpot()->Row() == 0)) InvalidateTitle();
}

bool TCustomDBGridVd::IsGridLinesDrawn(bool Horizontal) {
  const TDBAxisGridLineParamsVd* lines = GridLineParams();
  if (lines != nullptr && lines->GridBoundaries()) return true;
  return Options().Contains(Horizontal ? dgRowLines : dgColLines);
}

// --- The window procedure.

// A grid that drags automatically would start a drag on every press; its own press starts
// one only from a selected cell, on the first move. The drag mode comes back however the
// press ends.
void TCustomDBGridVd::WndProc(ui::TMessage& Message) {
  const bool press = Message.Msg == win::WM_LBUTTONDOWN || Message.Msg == win::WM_LBUTTONDBLCLK;
  if (!press || DragMode() != ui::dmAutomatic || Designing()) {
    TCustomDBAxisGridVd::WndProc(Message);
    return;
  }
  SetDragMode(ui::dmManual);
  FGeometry->Press.AutoDrag = true;
  rtl::ScopeExit restore([this]() noexcept {
    FGeometry->Press.AutoDrag = false;
    SetDragMode(ui::dmAutomatic);
  });
  TCustomDBAxisGridVd::WndProc(Message);
}

}  // namespace vd
