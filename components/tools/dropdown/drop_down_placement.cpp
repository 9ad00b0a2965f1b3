/*
 * Works out where a drop-down goes next to its anchor inside the nearest monitor's work area. The
 * control variant converts its bounds to the screen and hands them to the rectangle variant, which
 * resizes the window, reports first the vertical and then the horizontal side by message, and
 * leaves moving it to the caller. The form variant shares none of this: it sets the bounds itself
 * and reports the side only by its result.
 */
#include "components/tools/dropdown/drop_down_placement.h"

#include "platform/ui/screen.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

void SendSide(ui::TWinControl* DropDownWindow, TSizeGripChangePosition Side) {
  win::SendMessage(DropDownWindow->Handle(), kDropDownSideMessage, static_cast<win::WPARAM>(Side), 0);
}

}  // namespace

void AlignDropDownWindowRectVd(const gfx::TRect& ControlRect, ui::TWinControl* DropDownWindow, int Align,
                               gfx::TPoint& Pos) {
  const gfx::TRect work = ui::Screen()->MonitorFromRect(ControlRect, ui::mdNearest)->WorkareaRect();
  const int height = DropDownWindow->Height();
  const bool fitsAbove = ControlRect.Top - height >= work.Top;
  const bool fitsBelow = work.Bottom >= ControlRect.Bottom + height;
  const int roomAbove = ControlRect.Top - work.Top;
  const int roomBelow = work.Bottom - ControlRect.Bottom;

  int y = 0;
  // Below wins a tie. With a work area of 0 to 800 and a control at 500 to 520, a height of 400
  // fits above and gives y = 100; a height of 600 fits nowhere, so it is cut to the 500 above and
  // y = 0.
  if ((!fitsBelow && fitsAbove) || (!fitsBelow && !fitsAbove && roomAbove > roomBelow)) {
    if (!fitsAbove) DropDownWindow->SetHeight(roomAbove);
    y = ControlRect.Top - DropDownWindow->Height();
    SendSide(DropDownWindow, sgcpToTop);
  } else {
    if (!fitsBelow) DropDownWindow->SetHeight(roomBelow);
    y = ControlRect.Bottom;
    SendSide(DropDownWindow, sgcpToBottom);
  }

  const int controlWidth = ControlRect.Width();
  int x = ControlRect.Left;
  if (Align == kDropDownAlignRight)
    x = ControlRect.Left + controlWidth - DropDownWindow->Width();
  else if (Align == kDropDownAlignCenter)
    x = ControlRect.Left - (DropDownWindow->Width() - controlWidth) / 2;

  // x still comes from the uncut width. Once the window is as wide as the work area, the edge
  // tests below bring any x back to the left edge.
  if (DropDownWindow->Width() > work.Width()) DropDownWindow->SetWidth(work.Width());

  TSizeGripChangePosition side;
  if (x + DropDownWindow->Width() > work.Right) {
    x = work.Right - DropDownWindow->Width();
    side = sgcpToLeft;
  } else if (x < work.Left) {
    x = work.Left;
    side = sgcpToRight;
  } else {
    side = Align == kDropDownAlignRight ? sgcpToLeft : sgcpToRight;
  }
  SendSide(DropDownWindow, side);
  Pos = gfx::TPoint{x, y};
}

void AlignDropDownWindowVd(ui::TControl* Control, ui::TWinControl* DropDownWindow, int Align, gfx::TPoint& Pos) {
  gfx::TRect rect = Control->BoundsRect();
  if (Control->Parent() != nullptr) {
    const gfx::TPoint topLeft = Control->Parent()->ClientToScreen(gfx::TPoint{rect.Left, rect.Top});
    rect = gfx::Bounds(topLeft.X, topLeft.Y, rect.Width(), rect.Height());
  }
  AlignDropDownWindowRectVd(rect, DropDownWindow, Align, Pos);
}

bool PlaceDropDownFormVd(const gfx::TRect& AnchorRect, ui::TControl* Form, int Align) {
  const gfx::TRect work = ui::Screen()->MonitorFromRect(AnchorRect, ui::mdNearest)->WorkareaRect();
  int left = AnchorRect.Left;
  int top = AnchorRect.Bottom + 1;
  int width = Form->Width();
  int height = Form->Height();
  if (Align == kDropDownAlignRight)
    left = AnchorRect.Right - width;
  else if (Align == kDropDownAlignCenter)
    left -= (width - AnchorRect.Width()) / 2;

  if (work.Width() < width) width = work.Width();
  if (left + width > work.Right) left = work.Right - width;
  // Tested after the right edge, so the left edge wins.
  if (left < work.Left) left = work.Left;

  bool under = true;
  // With a work area of 0 to 800, an anchor at 600 to 620 and a height of 300, 621 + 300 passes
  // 800 and 180 is less than 600, so top becomes 300.
  if (top + height > work.Bottom && work.Bottom - AnchorRect.Bottom < AnchorRect.Top - work.Top) {
    top = AnchorRect.Top - height;
    under = false;
  }
  if (top < work.Top) {
    // Cutting the height by the overhang keeps the bottom edge where it was.
    height -= work.Top - top;
    top = work.Top;
  }
  if (top + height > work.Bottom) height = work.Bottom - top;
  Form->SetBounds(left, top, width, height);
  return under;
}

gfx::TRect ControlScreenRectVd(ui::TControl* Control) {
  const gfx::TPoint origin = Control->ClientOrigin();
  return gfx::Bounds(origin.X, origin.Y, Control->Width(), Control->Height());
}

TSizeGripPosition MirrorSizeGripPositionVd(TSizeGripPosition Position) {
  switch (Position) {
    case sgpTopLeft:
      return sgpTopRight;
    case sgpTopRight:
      return sgpTopLeft;
    case sgpBottomRight:
      return sgpBottomLeft;
    case sgpBottomLeft:
      return sgpBottomRight;
  }
  return Position;
}

}  // namespace vd
