/*
 * Paints a corner grip and turns a drag on it into new bounds for the form the panel lives in.
 * Active decides whether the grip is drawn, whether the sizing cursor shows and whether a press
 * starts a drag; in auto mode the answer depends on where the panel lies, so moves and size
 * changes refresh the cursor. MouseDown records the form's bounds and the press point, MouseMove
 * works out each size from those records, and MouseUp clears the press point. Region and cursor
 * need a window handle, so CreateWnd applies what was set earlier.
 */
#include "components/tools/windows/size_grip_panel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/style.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool GripPanelIsLeftHand(TSizeGripPosition Position) { return Position == sgpTopLeft || Position == sgpBottomLeft; }
bool GripPanelIsTop(TSizeGripPosition Position) { return Position == sgpTopLeft || Position == sgpTopRight; }

}  // namespace

void TSizeGripPanelVd::Construct() {
  ui::TCustomPanel::Construct();
  FPosition = sgpBottomRight;
  FMouseMousePos = ui::TPoint(-1, -1);
  SetParentBackground(false);
}

void TSizeGripPanelVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ui::TCustomPanel::SetBounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
}

void TSizeGripPanelVd::SetTriangleWindow(bool Value) {
  if (FTriangleWindow == Value) return;
  FTriangleWindow = Value;
  UpdateWindowRegion();
}

void TSizeGripPanelVd::SetGripActiveStatus(TGripActiveStatusVd Value) {
  if (FGripActiveStatus == Value) return;
  FGripActiveStatus = Value;
  UpdateCursor();
  Invalidate();
}

void TSizeGripPanelVd::SetPosition(TSizeGripPosition Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  UpdateWindowRegion();
  UpdateCursor();
  Invalidate();
}

void TSizeGripPanelVd::CreateWnd() {
  ui::TCustomPanel::CreateWnd();
  UpdateWindowRegion();
  UpdateCursor();
}

void TSizeGripPanelVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_ERASEBKGND:
      // Paint covers the whole panel.
      Message.Result = 1;
      return;
    case win::WM_WINDOWPOSCHANGED:
      ui::TCustomPanel::Dispatch(Message);
      // A move alone can bring the panel into the form's corner or out of it, which changes what
      // Active answers in auto mode.
      UpdateCursor();
      return;
    default:
      ui::TCustomPanel::Dispatch(Message);
      return;
  }
}

void TSizeGripPanelVd::Resize() {
  ui::TCustomPanel::Resize();
  // A triangle cut for the old size would clip a grown grip or leave a shrunk one square.
  if (FTriangleWindow) UpdateWindowRegion();
  UpdateCursor();
}

// Climbs from the panel's parent to the first control whose window is not a child window, or is an
// MDI child, which has the child style but is sized like a form. A control without a handle has no
// styles to read, so the climb passes it unless it is the root.
ui::TWinControl* TSizeGripPanelVd::FormToResize() {
  ui::TWinControl* form = Parent();
  while (form != nullptr) {
    if (!form->HandleAllocated()) {
      if (form->Parent() == nullptr) break;
    } else {
      const win::HWND wnd = form->Handle();
      const auto style = static_cast<win::DWORD>(win::GetWindowLong(wnd, win::GWL_STYLE));
      const auto exStyle = static_cast<win::DWORD>(win::GetWindowLong(wnd, win::GWL_EXSTYLE));
      if (win::GetParent(wnd) == win::GetDesktopWindow() || (style & win::WS_CHILD) == 0 ||
          (exStyle & win::WS_EX_MDICHILD) != 0)
        break;
    }
    form = form->Parent();
  }
  if (form == nullptr || !form->HandleAllocated()) return form;
  win::WINDOWPLACEMENT placement;
  win::GetWindowPlacement(form->Handle(), placement);
  if (placement.showCmd == win::SW_SHOWMINIMIZED || placement.showCmd == win::SW_SHOWMAXIMIZED) return nullptr;
  return form;
}

bool TSizeGripPanelVd::AtFormCorner() {
  ui::TWinControl* form = FormToResize();
  if (form == nullptr || Parent() == nullptr) return false;
  // Auto mode asks for a sizing border: a form the user cannot size by its edges gets no active
  // grip either.
  if ((win::GetWindowLong(form->Handle(), win::GWL_STYLE) & win::WS_THICKFRAME) == 0) return false;
  const bool rightToLeft = UseRightToLeftAlignment();
  // Both corners are taken to screen coordinates, since the panel may be nested several parents
  // deep. The bottom right corners are compared, or the bottom left ones under right-to-left
  // alignment.
  const ui::TPoint panelCorner =
      Parent()->ClientToScreen(ui::TPoint(rightToLeft ? Left() : Left() + Width(), Top() + Height()));
  ui::TRect client;
  win::GetClientRect(form->Handle(), client);
  const ui::TPoint formCorner =
      form->ClientToScreen(ui::TPoint(rightToLeft ? client.Left : client.Right, client.Bottom));
  // Up to 3 pixels of distance on each axis still count as the corner; 4 do not.
  return std::abs(panelCorner.X - formCorner.X) < 4 && std::abs(panelCorner.Y - formCorner.Y) < 4;
}

bool TSizeGripPanelVd::Active() {
  switch (FGripActiveStatus) {
    case gasNeverVd:
      return false;
    case gasAutoVd:
      return AtFormCorner();
    case gasAlwaysVd:
      return true;
  }
  return false;
}

void TSizeGripPanelVd::UpdateCursor() {
  if (!HandleAllocated()) return;
  SetCursor(Active() ? SizeGripCursorVd(FPosition) : ui::crDefault);
}

void TSizeGripPanelVd::UpdateWindowRegion() {
  if (!HandleAllocated()) return;
  // The system owns the region once it is set, so it is not deleted here. A null region gives the
  // window back its full rectangle.
  win::SetWindowRgn(Handle(), FTriangleWindow ? CreateSizeGripRegionVd(FPosition, Width(), Height()) : nullptr, true);
}

void TSizeGripPanelVd::PaintGrip(gfx::HDC DC, const ui::TRect& R) {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  if (style->Enabled())
    style->DrawElement(DC, gfx::TCustomStyleServices::GetElementDetails(SizeGripElementVd(FPosition)), R);
  else
    gfx::DrawFrameControl(DC, R, gfx::DFC_SCROLL,
                          GripPanelIsLeftHand(FPosition) ? gfx::DFCS_SCROLLSIZEGRIPRIGHT : gfx::DFCS_SCROLLSIZEGRIP);
}

void TSizeGripPanelVd::Paint() {
  const ui::TRect r = ClientRect();
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clBtnFace));
  canvas->FillRect(r);
  if (!Active()) return;
  if (!GripPanelIsTop(FPosition)) {
    PaintGrip(canvas->Handle(), r);
    return;
  }
  // The grip elements only point down: a top grip is drawn as a bottom one and flipped.
  auto flipped = std::make_unique<gfx::TBitmap>(r.Width(), r.Height());
  flipped->Canvas()->Brush()->SetColor(Color());
  flipped->Canvas()->FillRect(ui::TRect(0, 0, r.Width(), r.Height()));
  PaintGrip(flipped->Canvas()->Handle(), ui::TRect(0, 0, r.Width(), r.Height()));
  const gfx::HDC dc = canvas->Handle();
  // The extents take effect only in this mapping mode, so it is set first. The negative window
  // extent turns the y axis over: with a height of 16, logical 0 lands on device row 16 and
  // logical 16 on row 0.
  gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
  gfx::SetWindowOrgEx(dc, 0, r.Height(), nullptr);
  gfx::SetWindowExtEx(dc, r.Width(), -r.Height(), nullptr);
  gfx::SetViewportExtEx(dc, r.Width(), r.Height(), nullptr);
  canvas->Draw(0, 0, flipped.get());
  // The canvas goes back to plain pixel mapping; the origin is reset separately because the mode
  // change does not touch it.
  gfx::SetMapMode(dc, gfx::MM_TEXT);
  gfx::SetWindowOrgEx(dc, 0, 0, nullptr);
}

void TSizeGripPanelVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseDown(Button, Shift, X, Y);
  if (!MouseCapture() || !Active()) return;
  ui::TWinControl* form = FormToResize();
  if (form == nullptr) return;
  FInitFormSize = ui::TPoint(form->Width(), form->Height());
  FInitFormPos = ui::TPoint(form->Left(), form->Top());
  // Kept in screen coordinates because the panel moves with the form's edge during the drag, which
  // would shift client coordinates under a still mouse.
  FMouseMousePos = ClientToScreen(ui::TPoint(X, Y));
}

void TSizeGripPanelVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseMove(Shift, X, Y);
  // The point (-1, -1) means that no drag is under way.
  if (!MouseCapture() || FMouseMousePos == ui::TPoint(-1, -1)) return;
  const ui::TPoint p = ClientToScreen(ui::TPoint(X, Y));
  if (p == FMouseMousePos) return;
  ui::TWinControl* form = FormToResize();
  if (form == nullptr) return;
  const int dX = p.X - FMouseMousePos.X;
  const int dY = p.Y - FMouseMousePos.Y;
  const bool leftHand = GripPanelIsLeftHand(FPosition);
  const bool top = GripPanelIsTop(FPosition);
  // A left or top grip grows the form as the mouse moves away from the opposite edge, so the sign
  // turns. With a start width of 300, moving 20 pixels left gives 320 on a left grip and 280 on a
  // right one.
  const int width = leftHand ? FInitFormSize.X - dX : FInitFormSize.X + dX;
  const int height = top ? FInitFormSize.Y - dY : FInitFormSize.Y + dY;
  const int right = FInitFormPos.X + FInitFormSize.X;
  const int bottom = FInitFormPos.Y + FInitFormSize.Y;
  form->SetBounds(leftHand ? right - width : FInitFormPos.X, top ? bottom - height : FInitFormPos.Y, width, height);
  // The form's constraints may have refused part of the size: the edge opposite the grip
  // stays where the drag began.
  const int left = leftHand ? right - form->Width() : FInitFormPos.X;
  // For a left grip on a form that began at 100 with width 300, the right edge is 400: if 320 was
  // asked for and 310 granted, the left edge goes to 90, not 80.
  const int newTop = top ? bottom - form->Height() : FInitFormPos.Y;
  if (left != form->Left() || newTop != form->Top()) form->SetBounds(left, newTop, form->Width(), form->Height());
  form->Update();
}

void TSizeGripPanelVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseUp(Button, Shift, X, Y);
  FMouseMousePos = ui::TPoint(-1, -1);
}

}  // namespace vd
