#include "components/grid/scrolling/grid_scroll_bar_panel.h"

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"

namespace vd {

TGridScrollBarPanelControlVd* TControlScrollBarVd::Panel() const {
  return dynamic_cast<TGridScrollBarPanelControlVd*>(Parent());
}

void TControlScrollBarVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCHITTEST: return WMNCHitTest(Message);
    case win::WM_CANCELMODE: return WMCancelMode(Message);
    case win::WM_MOUSEACTIVATE: return WMMouseActivate(Message);
    case win::WM_LBUTTONDOWN: return WMButtonDown(Message);
    case win::WM_RBUTTONDOWN: return WMButtonDown(Message);
    case win::WM_MBUTTONDOWN: return WMButtonDown(Message);
    default: return ui::TScrollBar::Dispatch(Message);
  }
}

// A designer picks the bar up like any control.
void TControlScrollBarVd::WMNCHitTest(ui::TMessage& Message) {
  if (ComponentState().Contains(rtl::csDesigning)) {
    Message.Result = win::HTCLIENT;
    return;
  }
  ui::TScrollBar::Dispatch(Message);
}

// The cancel-mode message that disabling a bar with an empty range brings (SetParams) is
// not the bar's to act on.
void TControlScrollBarVd::WMCancelMode(ui::TMessage& Message) {
  TGridScrollBarPanelControlVd* panel = Panel();
  if (panel != nullptr && panel->IgnoreCancelMode()) return;
  ui::TScrollBar::Dispatch(Message);
}

void TControlScrollBarVd::WMMouseActivate(ui::TMessage& Message) { Message.Result = win::MA_NOACTIVATE; }

// The press counts only once the grid has the focus; one the grid refuses goes no further.
void TControlScrollBarVd::WMButtonDown(ui::TMessage& Message) {
  TGridScrollBarPanelControlVd* panel = Panel();
  if (panel != nullptr && !panel->ScrollBarMouseDown(this)) return;
  ui::TScrollBar::Dispatch(Message);
}

void TGridScrollBarPanelControlVd::Construct() {
  ui::TCustomPanel::Construct();
  SetCaption(u"");
  FScrollBar = rtl::Create<TControlScrollBarVd>(this);
  FScrollBar->SetParent(this);
  FScrollBar->SetKind(FKind);
  FScrollBar->SetOnScroll(ui::TScrollEvent(this, &TGridScrollBarPanelControlVd::ScrollBarScroll));
  FScrollBar->SetCtl3D(false);
  FScrollBar->SetParentCtl3D(false);
  FScrollBar->SetTabStop(false);
  FScrollBar->SetDoubleBuffered(false);
  FScrollBar->SetParentDoubleBuffered(false);
  SetParentBackground(false);
  SetBevelOuter(ui::bvNone);
  SetBevelInner(ui::bvNone);
}

TCustomGridVd* TGridScrollBarPanelControlVd::Grid() const { return dynamic_cast<TCustomGridVd*>(Owner()); }

bool TGridScrollBarPanelControlVd::ScrollBarMouseDown(ui::TScrollBar*) {
  TCustomGridVd* grid = Grid();
  return grid == nullptr || grid->TrySetFocus();
}

void TGridScrollBarPanelControlVd::ScrollBarScroll(rtl::TObject*, ui::TScrollCode ScrollCode, int& ScrollPos) {
  if (FKind == ui::sbHorizontal && UseRightToLeftAlignment()) ScrollPos = FScrollBar->Max() - ScrollPos;
  if (TCustomGridVd* grid = Grid()) grid->ScrollBarMessage(FKind == ui::sbVertical, ScrollCode, true, ScrollPos);
  ScrollPos = FScrollBar->Position();
}

// A bar that stays disabled is not enabled for the length of the call: each switch of its
// state repaints it, and the grid sets its bars on every record move.
void TGridScrollBarPanelControlVd::SetParams(int APosition, int AMin, int AMax, int APageSize) {
  const rtl::Integer max = std::max(AMax, AMin);
  const bool usable = AMin < max && static_cast<rtl::Int64>(max) - AMin >= APageSize;
  if (usable) FScrollBar->SetEnabled(true);
  if (AMax < FScrollBar->PageSize()) FScrollBar->SetPageSize(0);
  FScrollBar->SetParams(APosition, AMin, max);
  FScrollBar->SetPageSize(APageSize);
  if (!usable) {
    rtl::TemporaryChange ignore(FIgnoreCancelMode, true);
    FScrollBar->SetEnabled(false);
  }
}

void TGridScrollBarPanelControlVd::Resize() {
  ui::TCustomPanel::Resize();
  if (HandleAllocated()) PlaceScrollBar();
}

// A form made before it shows lays its panels out before they have handles: the bar takes
// its place along the panel once the panel has one.
void TGridScrollBarPanelControlVd::CreateWnd() {
  ui::TCustomPanel::CreateWnd();
  PlaceScrollBar();
}

void TGridScrollBarPanelControlVd::PlaceScrollBar() {
  TCustomGridVd* grid = Grid();
  if (grid == nullptr) return;
  int w = Width();
  int h = Height();
  if (FKind == ui::sbVertical)
    w = grid->VertScrollBar()->ActualScrollBarBoxSize();
  else
    h = grid->HorzScrollBar()->ActualScrollBarBoxSize();
  FScrollBar->SetBounds(Width() - w, Height() - h, w, h);
}

void TGridScrollBarPanelControlVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ui::TCustomPanel::SetBounds(ALeft, ATop, AWidth < 0 ? 0 : AWidth, AHeight < 0 ? 0 : AHeight);
}

void TGridScrollBarPanelControlVd::Invalidate() {
  ui::TCustomPanel::Invalidate();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

rtl::Integer TGridScrollBarPanelControlVd::MaxSizeForExtraPanel() {
  return Width() - 2 * gfx::GetSystemMetrics(gfx::SM_CYHSCROLL);
}

void TGridScrollBarPanelControlVd::SetKeepMaxSizeInDefault(bool Value) {
  if (FKeepMaxSizeInDefault == Value) return;
  FKeepMaxSizeInDefault = Value;
  Realign();
}

}  // namespace vd
