// The drop-down form's close button and sizing bar.

#include <cstdint>

#include "components/tools/dropdown/drop_down_form.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/input.h"

namespace vd {

// --- Close button.

void TDDFCloseButtonVd::Construct() {
  ui::TWinControl::Construct();
  // This control owns the inner button and frees it, so a plain pointer is enough.
  FButtonControl = rtl::Create<TSpeedButtonVd>(this);
  FButtonControl->SetParent(this);
  FButtonControl->SetAlign(ui::alClient);
  FButtonControl->SetOnPaint(rtl::TNotifyEvent(this, &TDDFCloseButtonVd::ButtonPaint));
  FButtonControl->SetOnClick(rtl::TNotifyEvent(this, &TDDFCloseButtonVd::ButtonClick));
  // With styles on, the size is fixed; otherwise the button is a square as high as a small caption
  // button.
  if (gfx::StyleServices()->Enabled()) {
    SetBounds(Left(), Top(), 17, 16);
  } else {
    const int side = gfx::GetSystemMetrics(gfx::SM_CYSMSIZE);
    SetBounds(Left(), Top(), side, side);
  }
}

void TDDFCloseButtonVd::ButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  // The standard close, not the drop-down form's own: the focus stays where the click put it.
  if (ui::TCustomForm* form = ui::GetParentForm(this)) form->ui::TCustomForm::Close();
}

void TDDFCloseButtonVd::ButtonPaint(rtl::TObject* Sender) {
  (void)Sender;
  gfx::TCanvas* canvas = FButtonControl->Canvas();
  const gfx::TRect rect = FButtonControl->ClientRect();
  // Pressed wins over hot in each branch below, as the pointer is normally over a button being
  // pressed.
  const bool down = FButtonControl->State() == ui::bsDown || FButtonControl->Down();
  const bool hot = FButtonControl->MouseInControl();
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  // A custom style draws its small window close button, the system style a tooltip's close button,
  // and with styles off the classic frame control is used.
  if (style->Enabled() && !style->IsSystemStyle()) {
    const gfx::TThemedWindow element = down  ? gfx::twSmallCloseButtonPushed
                                       : hot ? gfx::twSmallCloseButtonHot
                                             : gfx::twSmallCloseButtonNormal;
    style->DrawElement(canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(element), rect);
  } else if (style->Enabled()) {
    const gfx::TThemedToolTip element = down ? gfx::tttClosePressed : hot ? gfx::tttCloseHot : gfx::tttCloseNormal;
    style->DrawElement(canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(element), rect);
  } else {
    const int side = gfx::GetSystemMetrics(gfx::SM_CYSMSIZE);
    // Centres the square: a 20-pixel-wide area and a side of 16 leave 2 pixels on the left.
    const int left = rect.Left + (rect.Width() - side) / 2;
    const int top = rect.Top + (rect.Height() - side) / 2;
    unsigned state = gfx::DFCS_CAPTIONCLOSE | gfx::DFCS_FLAT;
    if (down)
      state |= gfx::DFCS_CHECKED;
    else if (hot)
      state |= gfx::DFCS_HOT;
    gfx::DrawFrameControl(canvas->Handle(), gfx::TRect(left, top, left + side, top + side), gfx::DFC_CAPTION, state);
  }
}

// --- Sizing bar.

void TDDFSizingBarVd::Construct() {
  ui::TCustomPanel::Construct();
  // Capture keeps the mouse moves coming when the pointer leaves the narrow bar during a drag;
  // MouseMove ignores moves without it.
  SetControlStyle(ControlStyle() + ui::TControlStyle{ui::csCaptureMouse});
  SetBevelOuter(ui::bvNone);
  SetBevelKind(ui::bkTile);
  SetBevelEdges(ui::TBevelEdges{ui::beTop});
}

void TDDFSizingBarVd::Resize() {
  ui::TCustomPanel::Resize();
  // A bar 20 high gets a band of 10, one 8 high a band of 4, so a thin bar keeps a part that does
  // not start a drag.
  FSizingArea = Height() > 9 ? 10 : Height() / 2;
}

bool TDDFSizingBarVd::InSizingArea(const gfx::TPoint& P) const {
  // The band lies along the form's outer edge. In a bar 20 high with a band of 10, it covers Y 11
  // to 19 at the bottom and 0 to 9 at the top.
  if (Align() == ui::alBottom) return P.Y > Height() - FSizingArea;
  return P.Y < FSizingArea;
}

void TDDFSizingBarVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseDown(Button, Shift, X, Y);
  // The point (-1, -1) means no drag, so a press outside the band also clears the start of an
  // earlier one.
  FMouseDownPos = gfx::TPoint(-1, -1);
  if (InSizingArea(gfx::TPoint(X, Y))) FMouseDownPos = gfx::TPoint(X, Y);
}

void TDDFSizingBarVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TCustomPanel::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ui::ssLeft) || !MouseCapture() || FHostControl == nullptr) return;
  if (FMouseDownPos.X == -1 && FMouseDownPos.Y == -1) return;
  // Measured in the bar's own coordinates. The bottom bar travels with the edge it moves: pressed
  // at Y 15 and dragged to 18, the host grows by 3 and the pointer is at 15 again, so the start
  // point needs no update.
  const int dY = Y - FMouseDownPos.Y;
  ui::TWinControl* host = FHostControl;
  if (Align() == ui::alBottom) {
    host->SetHeight(host->Height() + dY);
    return;
  }
  const int oldTop = host->Top();
  const int oldHeight = host->Height();
  // Top and height change together to hold the bottom edge. Dragging up by 5 turns top 100 and
  // height 200 into 95 and 205, with the bottom still at 300.
  host->SetBounds(host->Left(), oldTop + dY, host->Width(), oldHeight - dY);
  // Moved by the height the constraints let through, so the bottom edge stays put.
  if (host->Height() != oldHeight - dY) host->SetTop(oldTop + oldHeight - host->Height());
}

void TDDFSizingBarVd::Dispatch(ui::TMessage& Message) {
  // The low word of LParam is the hit-test code, which is signed as some codes are negative.
  if (Message.Msg == win::WM_SETCURSOR && static_cast<std::int16_t>(Message.LParam & 0xFFFF) == win::HTCLIENT) {
    // Where the pointer is now: the cursor is asked for before the move that brought it
    // there is taken from the queue.
    gfx::TPoint p{};
    win::GetCursorPos(p);
    if (InSizingArea(ScreenToClient(p))) {
      win::SetCursor(ui::Screen()->Cursors(ui::crSizeNS));
      // Marks the message as handled; returning here skips the base class, which would set the
      // bar's ordinary cursor.
      Message.Result = 1;
      return;
    }
  }
  ui::TCustomPanel::Dispatch(Message);
}

}  // namespace vd
