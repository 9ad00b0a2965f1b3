/*
 * Implements a small corner window that the user drags to resize its host, which is the control
 * set explicitly or else the parent. A new corner or host recreates the window, and window
 * creation then sets the shape, place and cursor for the current corner. A mouse press records the
 * starting point and the host's sizes; each move computes new sizes from that record, resizes the
 * host, notifies the listener and puts the grip back in its corner. The free functions supply what
 * depends on the corner alone.
 */
#include "components/tools/dropdown/size_grip.h"

#include "platform/gfx/canvas.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/region.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace vd {

// The middle point is the right angle, lying in the grip's corner. For a 17 x 17 window,
// sgpTopLeft gives (16, 0), (0, 0), (0, 16). The caller owns the returned region.
gfx::HRGN CreateSizeGripRegionVd(TSizeGripPosition Position, int W, int H) {
  gfx::TPoint points[3];
  switch (Position) {
    case sgpBottomRight:
      points[0] = {0, H}, points[1] = {W, H}, points[2] = {W, 0};
      break;
    case sgpBottomLeft:
      points[0] = {W, H}, points[1] = {0, H}, points[2] = {0, 0};
      break;
    case sgpTopLeft:
      points[0] = {W - 1, 0}, points[1] = {0, 0}, points[2] = {0, H - 1};
      break;
    case sgpTopRight:
      points[0] = {W, H - 1}, points[1] = {W, 0}, points[2] = {1, 0};
      break;
  }
  return gfx::CreatePolygonRgn(points, 3, gfx::WINDING);
}

ui::TCursor SizeGripCursorVd(TSizeGripPosition Position) {
  return Position == sgpTopLeft || Position == sgpBottomRight ? ui::crSizeNWSE : ui::crSizeNESW;
}

gfx::TThemedScrollBar SizeGripElementVd(TSizeGripPosition Position) {
  // Indexed by the enum value, so the entries must keep the order of TSizeGripPosition: top left,
  // top right, bottom right, bottom left.
  static constexpr gfx::TThemedScrollBar kElements[] = {gfx::tsSizeBoxTopLeftAlign, gfx::tsSizeBoxTopRightAlign,
                                                        gfx::tsSizeBoxRightAlign, gfx::tsSizeBoxLeftAlign};
  return kElements[Position];
}

TSizeGripVd::TSizeGripVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {
  // MouseMove ignores moves without mouse capture, so dragging depends on csCaptureMouse.
  SetControlStyle(ControlStyle() + ui::TControlStyle{ui::csCaptureMouse, ui::csReplicatable, ui::csParentBackground});
  SetBounds(Left(), Top(), gfx::GetSystemMetrics(gfx::SM_CXVSCROLL), gfx::GetSystemMetrics(gfx::SM_CYVSCROLL));
  SetColor(gfx::clBtnFace);
  SetCursor(ui::crSizeNWSE);
}

void TSizeGripVd::SetHostControl(ui::TWinControl* Value) {
  if (FHostControl == Value) return;
  FHostControl = Value;
  // The parent window is chosen in CreateParams, so an existing window has to be built again to
  // change hosts.
  if (HandleAllocated()) RecreateWnd();
}

void TSizeGripVd::CreateParams(ui::TCreateParams& Params) {
  TCustomControlVd::CreateParams(Params);
  // A child of the host's window, not of its control list, so it stays above the host's
  // own controls.
  if (FHostControl != nullptr) {
    Params.WndParent = FHostControl->Handle();
    Params.Style |= win::WS_CHILD;
  }
}

// A region belongs to one window handle, so each new handle needs its own. SetPosition and
// SetHostControl rely on this step to shape and place the grip after recreating it.
void TSizeGripVd::CreateWnd() {
  TCustomControlVd::CreateWnd();
  UpdateWindowRegion();
}

void TSizeGripVd::SetPosition(TSizeGripPosition Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TSizeGripVd::SetTriangleWindow(bool Value) {
  if (FTriangleWindow == Value) return;
  FTriangleWindow = Value;
  UpdateWindowRegion();
}

// IsWindowVisible also answers false while a parent window is hidden, even if the grip itself is
// shown.
bool TSizeGripVd::Visible() { return win::IsWindowVisible(Handle()); }

void TSizeGripVd::SetVisible(bool Value) {
  if (HandleAllocated())
    win::ShowWindow(Handle(), Value ? win::SW_SHOWNOACTIVATE : win::SW_HIDE);
  else
    TCustomControlVd::SetVisible(Value);
}

// Each side changes one axis and keeps the other, so two calls settle the corner. From
// sgpBottomRight, sgcpToTop gives sgpTopRight, and sgcpToLeft then gives sgpTopLeft.
void TSizeGripVd::ChangePosition(TSizeGripChangePosition NewPosition) {
  const bool top = FPosition == sgpTopLeft || FPosition == sgpTopRight;
  const bool left = FPosition == sgpTopLeft || FPosition == sgpBottomLeft;
  switch (NewPosition) {
    case sgcpToLeft:
      SetPosition(top ? sgpTopLeft : sgpBottomLeft);
      break;
    case sgcpToRight:
      SetPosition(top ? sgpTopRight : sgpBottomRight);
      break;
    case sgcpToTop:
      SetPosition(left ? sgpTopLeft : sgpTopRight);
      break;
    case sgcpToBottom:
      SetPosition(left ? sgpBottomLeft : sgpBottomRight);
      break;
  }
}

void TSizeGripVd::UpdateWindowRegion() {
  if (!HandleAllocated()) return;
  // A null region gives the window back its full rectangle. After a successful call the system
  // owns the region, so it must not be deleted or reused here.
  win::SetWindowRgn(Handle(), FTriangleWindow ? CreateSizeGripRegionVd(FPosition, Width(), Height()) : nullptr, true);
  Invalidate();
  UpdatePosition();
  SetCursor(SizeGripCursorVd(FPosition));
}

void TSizeGripVd::UpdatePosition() {
  ui::TWinControl* host = HostControl();
  if (!HandleAllocated() || host == nullptr) return;
  // MouseMove returns while this flag is set, so mouse moves raised by the grip's own
  // repositioning cannot resize the host again. The old value comes back when the scope ends.
  rtl::TemporaryChange internalMove(FInternalMove, true);
  gfx::TRect r;
  if (host->HandleAllocated())
    win::GetClientRect(host->Handle(), r);
  else
    r = gfx::TRect(0, 0, host->Width(), host->Height());
  host->AdjustClientRect(r);
  const int w = Width();
  const int h = Height();
  // The grip keeps its size and touches two edges of the adjusted rectangle. In a 200 x 150 area,
  // a 17 x 17 grip at sgpBottomRight goes to (183, 133).
  switch (FPosition) {
    case sgpTopLeft:
      SetBounds(r.Left, r.Top, w, h);
      break;
    case sgpTopRight:
      SetBounds(r.Right - w, r.Top, w, h);
      break;
    case sgpBottomRight:
      SetBounds(r.Right - w, r.Bottom - h, w, h);
      break;
    case sgpBottomLeft:
      SetBounds(r.Left, r.Bottom - h, w, h);
      break;
  }
}

void TSizeGripVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomControlVd::MouseDown(Button, Shift, X, Y);
  ui::TWinControl* host = HostControl();
  // Kept in screen coordinates because the grip moves along with the host during the drag, which
  // would shift client coordinates under a still mouse.
  FInitScreenMousePos = ClientToScreen(gfx::TPoint(X, Y));
  FOldMouseMovePos = FInitScreenMousePos;
  // Not a rectangle but four sizes at the press: Left and Top hold the client width and height,
  // Right and Bottom the outer ones. MouseMove uses the client sizes for right and bottom grips,
  // the outer sizes for left and top grips.
  FParentRect = gfx::TRect(host->ClientWidth(), host->ClientHeight(), host->Width(), host->Height());
}

void TSizeGripVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  TCustomControlVd::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ui::ssLeft) || !MouseCapture() || FInternalMove) return;
  const gfx::TPoint p = ClientToScreen(gfx::TPoint(X, Y));
  if (p == FOldMouseMovePos) return;
  ui::TWinControl* host = HostControl();
  // Measured from the press and not from the last move, so limits met on the way add up to no
  // error: moving back to the start asks for the starting size again.
  const gfx::TPoint d(p.X - FInitScreenMousePos.X, p.Y - FInitScreenMousePos.Y);
  const gfx::TPoint origin = host->ClientToScreen(gfx::TPoint(0, 0));
  const gfx::TRect work =
      ui::Screen()
          ->MonitorFromRect(gfx::TRect(origin.X, origin.Y, origin.X + host->Width(), origin.Y + host->Height()))
          ->WorkareaRect();
  const int oldClientWidth = host->ClientWidth();
  const int oldClientHeight = host->ClientHeight();
  // Half the difference between outer and client size stands for the frame on one side; 204 outer
  // and 200 client give 2.
  const int frameX = (host->Width() - oldClientWidth) / 2;
  const int frameY = (host->Height() - oldClientHeight) / 2;

  if (FPosition == sgpTopRight || FPosition == sgpBottomRight) {
    // A client width of 200 dragged 50 to the right asks for 250. If that puts the outer right
    // edge at 1290 and the work area ends at 1280, the width drops to 240.
    int width = FParentRect.Left + d.X;
    const int right = host->ClientToScreen(gfx::TPoint(width, 0)).X + frameX;
    if (right > work.Right) width -= right - work.Right;
    host->SetClientWidth(width);
  } else {
    // Leftward movement is negative and widens the host: an outer width of 204 with d.X = -30
    // becomes 234.
    int width = FParentRect.Right - d.X;
    const int left = origin.X + host->Width() - width;
    if (left < work.Left) width -= work.Left - left;
    const int oldWidth = host->Width();
    host->SetWidth(width);
    // Moved by what the constraints let through, so the right edge stays put.
    host->SetLeft(host->Left() + oldWidth - host->Width());
  }
  if (FPosition == sgpTopLeft || FPosition == sgpTopRight) {
    // The same backward count as for the left side: dragging up makes d.Y negative and the host
    // taller, and the top is then shifted so the bottom edge holds.
    int height = FParentRect.Bottom - d.Y;
    const int top = origin.Y + host->Height() - height;
    if (top < work.Top) height -= work.Top - top;
    const int oldHeight = host->Height();
    host->SetHeight(height);
    host->SetTop(host->Top() + oldHeight - host->Height());
  } else {
    int height = FParentRect.Top + d.Y;
    const int bottom = host->ClientToScreen(gfx::TPoint(0, height)).Y + frameY;
    if (bottom > work.Bottom) height -= bottom - work.Bottom;
    host->SetClientHeight(height);
  }
  FOldMouseMovePos = p;
  // Compared with the sizes before this move, so a drag that leaves the client size unchanged
  // raises no event. The grip is placed after the handler and so follows any size the handler
  // sets.
  if (host->ClientWidth() != oldClientWidth || host->ClientHeight() != oldClientHeight)
    if (FParentResized) FParentResized(this);
  UpdatePosition();
}

void TSizeGripVd::Paint() {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  if (style->Enabled() && style->IsSystemStyle())
    style->DrawElement(Canvas()->Handle(), gfx::TCustomStyleServices::GetElementDetails(SizeGripElementVd(FPosition)),
                       ClientRect());
  else
    PaintRidges();
}

void TSizeGripVd::PaintRidges() {
  gfx::TColor highlight = gfx::clBtnHighlight;
  gfx::TColor shadow = gfx::clBtnShadow;
  gfx::TColor face = gfx::clBtnFace;
  // A custom style colours the grip as its own grip face between the edges of its raised
  // buttons; what it leaves undefined stays classic.
  if (const gfx::TCustomStyleServices* style = gfx::StyleServices(); style->Enabled() && !style->IsSystemStyle()) {
    style->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(SizeGripElementVd(FPosition)),
                           gfx::ecFillColor, face);
    const gfx::TThemedElementDetails button = gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonNormal);
    style->GetElementColor(button, gfx::ecEdgeHighLightColor, highlight);
    style->GetElementColor(button, gfx::ecEdgeShadowColor, shadow);
  }
  // One ridge is four neighbouring diagonals: a light line, two dark ones and a gap in the face
  // colour.
  const gfx::TColor pens[] = {highlight, shadow, shadow, face};
  // The width serves for both axes, so the pattern is laid out for a square grip.
  const int w = Width();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Sets the first and longest diagonal; the steps in the loop below move its ends towards the
  // grip's corner, shortening it line by line.
  switch (FPosition) {
    case sgpBottomRight:
      x0 = 0, y0 = w, x1 = w, y1 = 0;
      break;
    case sgpBottomLeft:
      x0 = 0, y0 = 1, x1 = w - 1, y1 = w;
      break;
    case sgpTopLeft:
      x0 = w - 1, y0 = -1, x1 = -1, y1 = w - 1;
      break;
    case sgpTopRight:
      x0 = w, y0 = w - 1, x1 = 0, y1 = -1;
      break;
  }
  gfx::TCanvas* canvas = Canvas();
  // The counter advances per line, but the limit is tested only between ridges, so whole ridges
  // are drawn. A width of 17 gives four ridges of 16 lines, the counter going 1, 5, 9, 13, 17.
  for (int counter = 1; counter < w;) {
    for (gfx::TColor pen : pens) {
      canvas->Pen()->SetColor(pen);
      canvas->Polyline({gfx::TPoint(x0, y0), gfx::TPoint(x1, y1)});
      switch (FPosition) {
        case sgpBottomRight:
          ++x0, ++y1;
          break;
        case sgpBottomLeft:
          --x1, ++y0;
          break;
        case sgpTopLeft:
          --x0, --y1;
          break;
        case sgpTopRight:
          ++x1, --y0;
          break;
      }
      ++counter;
    }
  }
}

}  // namespace vd
