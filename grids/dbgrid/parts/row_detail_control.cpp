/*
 * Handles the window messages that give the panel a sizing bar outside its client area and link it
 * to the grid around it. The size calculation cuts the bar off the client area, the hit test
 * reports that strip as a border and remembers it in FSizeArea, and a press there captures the
 * mouse and stores an offset in FYDelta. Mouse moves then turn that offset into a height and pass
 * it to the drag event; the window never resizes itself. The remaining handlers paint the bar,
 * hold back the context menu, return the focus to the grid on Ctrl+Up and let the bar work at
 * design time.
 */
#include "components/edit/db_edit/db_edit.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"

#include <algorithm>

#include "grids/dbgrid/dbgrid.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace vd {

TRowDetailPanelControlVd::TRowDetailPanelControlVd(rtl::TComponent* AOwner) : ui::TCustomPanel(AOwner) {}

void TRowDetailPanelControlVd::Construct() {
  ui::TCustomPanel::Construct();
  SetControlStyle(ui::TControlStyle{ui::csAcceptsControls, ui::csCaptureMouse, ui::csClickEvents, ui::csSetCaption,
                                    ui::csDoubleClicks, ui::csReplicatable});
  SetBounds(Left(), Top(), 185, 41);
  SetBorderStyle(ui::bsSingle);
}

TCustomDBGridVd* TRowDetailPanelControlVd::Grid() const { return dynamic_cast<TCustomDBGridVd*>(Owner()); }

// The listed handlers call the inherited Dispatch themselves, before or after their own work.
// Where one returns without it, the message stops there.
void TRowDetailPanelControlVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case win::WM_NCHITTEST: return WMNCHitTest(Message);
    case win::WM_SETCURSOR: return WMSetCursor(Message);
    case win::WM_NCLBUTTONDOWN: return WMNCLButtonDown(Message);
    case win::WM_NCLBUTTONUP: return WMNCLButtonUp(Message);
    case win::WM_NCPAINT: return WMNCPaint(Message);
    case win::WM_CONTEXTMENU: return WMContextMenu(Message);
    case win::CM_CHILDKEY: return CMChildKey(Message);
    case win::CM_DESIGNHITTEST: return CMDesignHitTest(Message);
    default: return ui::TCustomPanel::Dispatch(Message);
  }
}

void TRowDetailPanelControlVd::RecreateIfShown() {
  // Without a handle there is nothing to rebuild: the window reads the new values in its first
  // size calculation.
  if (HandleAllocated()) RecreateWnd();
}

void TRowDetailPanelControlVd::SetVertSizing(bool Value) {
  if (FVertSizing == Value) return;
  FVertSizing = Value;
  RecreateIfShown();
}

void TRowDetailPanelControlVd::SetSizingBarHeight(rtl::Integer Value) {
  if (FSizingBarHeight == Value) return;
  FSizingBarHeight = Value;
  RecreateIfShown();
}

void TRowDetailPanelControlVd::SetSizingBarBeveled(bool Value) {
  if (FSizingBarBeveled == Value) return;
  FSizingBarBeveled = Value;
  if (!HandleAllocated()) return;
  // The bevel is drawn inside the bar and changes no sizes, so the window need not be recreated.
  // SWP_FRAMECHANGED has the frame worked out again, and the other flags make the zero position
  // and size ignored.
  win::SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                    win::SWP_FRAMECHANGED | win::SWP_NOACTIVATE | win::SWP_NOMOVE | win::SWP_NOSIZE |
                        win::SWP_NOZORDER);
  Invalidate();
}

bool TRowDetailPanelControlVd::BelowClient(gfx::TPoint WindowPoint) {
  if (!HandleAllocated()) return false;
  gfx::TRect window{};
  win::GetWindowRect(Handle(), window);
  gfx::TPoint origin{0, 0};
  win::ClientToScreen(Handle(), origin);
  // The distance from the window's top to the client area's top, plus the client height, gives the
  // first line below. With the window at 200, the client origin at 202 and a client height of 110,
  // that line is 112: a Y of 111 is inside, 112 is below.
  return WindowPoint.Y >= origin.Y - window.Top + ClientHeight();
}

// The sizing bar is taken from the bottom of what the frame leaves.
void TRowDetailPanelControlVd::WMNCCalcSize(ui::TMessage& Message) {
  // Runs first, so the rectangle has already lost its frame when the bar is taken off.
  ui::TCustomPanel::Dispatch(Message);
  if (!FVertSizing) return;
  // A nonzero WParam means LParam points to NCCALCSIZE_PARAMS, whose first rectangle becomes the
  // client area; zero means it points to a plain rectangle. In both cases max stops the bottom at
  // the top when the window is lower than the bar.
  if (Message.WParam != 0) {
    if (auto* params = reinterpret_cast<win::NCCALCSIZE_PARAMS*>(Message.LParam); params != nullptr)
      params->rgrc[0].Bottom = std::max(params->rgrc[0].Bottom - FSizingBarHeight, params->rgrc[0].Top);
  } else if (auto* r = reinterpret_cast<gfx::TRect*>(Message.LParam); r != nullptr) {
    r->Bottom = std::max(r->Bottom - FSizingBarHeight, r->Top);
  }
}

// Below the client area the window answers as a border, so the window system routes the
// press there to the non-client press. A drag under way keeps the area it started in.
void TRowDetailPanelControlVd::WMNCHitTest(ui::TMessage& Message) {
  const gfx::TPoint screen = win::LParamToPoint(Message.LParam);
  gfx::TRect window{};
  if (HandleAllocated()) win::GetWindowRect(Handle(), window);
  // Kept for WMSetCursor, whose message carries a hit code but no position.
  FHitTest = gfx::TPoint{screen.X - window.Left, screen.Y - window.Top};
  // The inherited call comes first because it writes its own Result, which the border answer then
  // replaces.
  ui::TCustomPanel::Dispatch(Message);
  if (MouseCapture()) return;
  if (BelowClient(FHitTest)) {
    Message.Result = win::HTBORDER;
    FSizeArea = true;
  } else {
    FSizeArea = false;
  }
}

void TRowDetailPanelControlVd::WMSetCursor(ui::TMessage& Message) {
  const auto hit = static_cast<std::int16_t>(win::LOWORD(static_cast<std::uintptr_t>(Message.LParam)));
  if (FVertSizing && hit == win::HTBORDER && BelowClient(FHitTest)) {
    if (ui::TScreen* screen = ui::Screen(); screen != nullptr) win::SetCursor(screen->Cursors(ui::crVSplit));
    // A nonzero result tells the window system that the cursor is set, so nothing replaces it.
    Message.Result = 1;
    return;
  }
  ui::TCustomPanel::Dispatch(Message);
}

void TRowDetailPanelControlVd::WMNCLButtonDown(ui::TMessage& Message) {
  ui::TCustomPanel::Dispatch(Message);
  FDownGlobPos = ScreenToClient(win::LParamToPoint(Message.LParam));
  // The press is measured against the bottom of the window, so that the bar does not jump to the
  // pointer. With a height of 120 and a press at 114 the offset is -6, and moving to 124 gives 124
  // + 6 = 130, ten more than before.
  FYDelta = FDownGlobPos.Y - Height();
  // With the mouse captured, the moves arrive in MouseMove even when the pointer leaves the
  // window.
  if (FVertSizing && FDownGlobPos.Y >= ClientHeight()) SetMouseCapture(true);
}

void TRowDetailPanelControlVd::WMNCLButtonUp(ui::TMessage& Message) {
  ui::TCustomPanel::Dispatch(Message);
  SetMouseCapture(false);
}

// The height follows the pointer through the settings' writer, which keeps it within its
// bounds and places the window again: the row detail part hands the drag on to it.
void TRowDetailPanelControlVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseMove(Shift, X, Y);
  // Capture alone does not prove a drag of the bar, as an ordinary press in the client area
  // captures the mouse too; FSizeArea tells the two apart.
  if (!MouseCapture() || !FVertSizing || !FSizeArea) return;
  if (FOnSizingBarDrag) FOnSizingBarDrag(this, Y - FYDelta);
}

void TRowDetailPanelControlVd::WMNCPaint(ui::TMessage& Message) {
  ui::TCustomPanel::Dispatch(Message);
  if (!FVertSizing || !HandleAllocated()) return;
  win::HDC dc = win::GetWindowDC(Handle());
  if (dc == nullptr) return;
  gfx::TRect window{};
  win::GetWindowRect(Handle(), window);
  const rtl::Integer width = window.Width();
  const rtl::Integer bottom = window.Height();
  rtl::Owned<gfx::TCanvas> canvas(rtl::Create<gfx::TCanvas>());
  canvas->SetHandle(dc);
  rtl::Integer y = bottom - FSizingBarHeight - 1;
  if (FSizingBarBeveled) {
    canvas->Pen()->SetColor(gfx::clBtnShadow);
    canvas->MoveTo(1, y);
    canvas->LineTo(width - 1, y);
    canvas->Pen()->SetColor(gfx::clBtnHighlight);
    canvas->MoveTo(1, y + 1);
    canvas->LineTo(width - 1, y + 1);
    y += 2;
  }
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(gfx::clBtnFace);
  canvas->FillRect(gfx::TRect{1, y, width - 1, bottom - 1});
  // The canvas outlives the release of the DC, so it has to let go of the handle first.
  canvas->SetHandle(nullptr);
  win::ReleaseDC(Handle(), dc);
}

// The grid's menu would otherwise come up over the application's controls in the panel.
void TRowDetailPanelControlVd::WMContextMenu(ui::TMessage& Message) {
  if (FParentPopupMenu) ui::TCustomPanel::Dispatch(Message);
}

// Ctrl+Up anywhere in the panel goes back to the grid, unless a control of the panel or the
// grid took the key already.
void TRowDetailPanelControlVd::CMChildKey(ui::TMessage& Message) {
  // Goes first so that others can take the key; a nonzero Result means one did.
  ui::TCustomPanel::Dispatch(Message);
  if (Message.Result != 0 || Message.WParam != win::VK_UP) return;
  if (ComponentState().Contains(rtl::csDesigning)) return;
  const ui::TShiftState shift = ui::KeyboardStateToShiftState();
  if (!shift.Contains(ui::ssCtrl) || shift.Contains(ui::ssShift) || shift.Contains(ui::ssAlt)) return;
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || !grid->CanFocus()) return;
  grid->SetFocus();
  Message.Result = 1;
}

void TRowDetailPanelControlVd::CMDesignHitTest(ui::TMessage& Message) {
  const gfx::TPoint point = win::LParamToPoint(Message.LParam);
  if (FVertSizing && point.Y > ClientHeight()) {
    // A nonzero answer lets the panel have the mouse at design time, so the bar can be dragged in
    // the designer instead of the panel being selected.
    Message.Result = -1;
    return;
  }
  ui::TCustomPanel::Dispatch(Message);
}

}  // namespace vd
