/*
 * Turns a held press into repeated clicks and paints the button in two steps. A press starts the
 * timer, its ticks call Click while the button is still down and holds the mouse, and the release
 * stops it. Painting runs the background first, which brings FState in line with Enabled and works
 * out the content rectangle and press offset; the foreground then picks an image by state and
 * centres it with those two values.
 */
#include "components/tools/buttons/custom_speed_button.h"

#include "components/tools/buttons/button_painting.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"

namespace vd {

void TCustomSpeedButtonVd::Construct() {
  ui::TSpeedButton::Construct();
  FInternalEditButtonImages.reset(rtl::Create<TButtonImagesVd>());
  SetColor(gfx::clMenu);
}

// External images win while they are set; otherwise the button's own set is used, so the result is
// valid from Construct on.
TButtonImagesVd* TCustomSpeedButtonVd::GetButtonImages() const {
  if (FExternalEditButtonImages != nullptr) return FExternalEditButtonImages;
  return FInternalEditButtonImages.get();
}

// Disabled outranks the rest. Hot needs the button to be up and not latched down, so a latched
// button under the mouse still reports pressed.
TEditButtonStateVd TCustomSpeedButtonVd::GetState() const {
  if (!Enabled()) return ebstDisabledVd;
  if (FState == ui::bsUp && !Down() && FMouseInControl) return ebstHotVd;
  if (FState == ui::bsDown || Down()) return ebstPressedVd;
  return ebstNormalVd;
}

// --- Auto-repeat.

void TCustomSpeedButtonVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!FAutoRepeat) return;
  if (FRepeatTimer == nullptr) {
    FRepeatTimer = rtl::Create<ui::TTimer>(this);
    FRepeatTimer->SetOnTimer(ui::TNotifyEvent(this, &TCustomSpeedButtonVd::RepeatTimerTick));
  }
  // Each press sets the long first wait again, because the ticks of an earlier press left the
  // interval at 100.
  FRepeatTimer->SetInterval(400);
  FRepeatTimer->SetEnabled(true);
}

void TCustomSpeedButtonVd::RepeatTimerTick(rtl::TObject* Sender) {
  (void)Sender;
  FRepeatTimer->SetInterval(100);
  // A tick with the button no longer down or the capture lost skips the click but leaves the timer
  // running, so the clicks resume if the state returns before the release.
  if (FState != ui::bsDown || !MouseCapture()) return;
  // A click that fails stops the repetition, or the failure would come again every tick.
  rtl::ScopeExit stopRepeating([this] { FRepeatTimer->SetEnabled(false); });
  Click();
  // Reached when Click returned normally: the guard is disarmed and the timer keeps running.
  stopRepeating.Release();
}

void TCustomSpeedButtonVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (FRepeatTimer != nullptr) FRepeatTimer->SetEnabled(false);
}

// --- Painting.

void TCustomSpeedButtonVd::Paint() {
  if (FOnPaint)
    FOnPaint(this);
  else
    DefaultPaint();
}

void TCustomSpeedButtonVd::DefaultPaint() {
  gfx::TRect paintRect;
  gfx::TPoint pressOffset;
  PaintBackground(paintRect, pressOffset);
  PaintForeground(paintRect, pressOffset);
}

void TCustomSpeedButtonVd::PaintBackground(gfx::TRect& PaintRect, gfx::TPoint& PressOffset) {
  // FState is corrected before anything is drawn. A button enabled again returns to exclusive if
  // it is latched in a group, otherwise to up, and GetState in the foreground step relies on this.
  if (!Enabled())
    FState = ui::bsDisabled;
  else if (FState == ui::bsDisabled)
    FState = Down() && GroupIndex() != 0 ? ui::bsExclusive : ui::bsUp;
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  const gfx::TRect client = ClientRect();
  const bool pressed = FState == ui::bsDown || FState == ui::bsExclusive;
  PressOffset = gfx::TPoint{0, 0};

  if (StyleServicesEnabledVd()) {
    using S = gfx::TCustomStyleServices;
    gfx::TThemedElementDetails details;
    if (Flat())
      details = S::GetElementDetails(!Enabled() ? gfx::ttbButtonDisabled
                                     : pressed  ? gfx::ttbButtonPressed
                                     : FMouseInControl ? gfx::ttbButtonHot
                                                       : gfx::ttbButtonNormal);
    else
      details = S::GetElementDetails(!Enabled() ? gfx::tbPushButtonDisabled
                                     : pressed  ? gfx::tbPushButtonPressed
                                     : FMouseInControl ? gfx::tbPushButtonHot
                                                       : gfx::tbPushButtonNormal);
    gfx::StyleServices()->DrawElement(canvas->Handle(), details, client);
    PaintRect = client;
    // The rectangle starts as the whole client area, then the style narrows it to the part inside
    // the element's borders.
    gfx::StyleServices()->GetElementContentRect(canvas->Handle(), details, client, PaintRect);
    if (pressed) {
      if (Flat()) canvas->Font()->SetColor(gfx::clHighlightText);
      PressOffset = gfx::TPoint{1, 0};
    }
    return;
  }

  PaintRect = client;
  if (!Flat()) {
    // DFCS_ADJUSTRECT makes the call shrink PaintRect to the area inside the drawn edge, so the
    // flat branch alone has to inset it by hand.
    gfx::DrawFrameControl(canvas->Handle(), PaintRect, gfx::DFC_BUTTON,
                          gfx::DFCS_BUTTONPUSH | gfx::DFCS_ADJUSTRECT | (pressed ? gfx::DFCS_PUSHED : 0));
  } else {
    const bool hotOrDown =
        pressed || (FMouseInControl && Enabled()) || ComponentState().Contains(rtl::csDesigning);
    if (hotOrDown) {
      gfx::TRect r = PaintRect;
      unsigned flags = gfx::BF_RECT;
      if (!Transparent()) flags |= gfx::BF_MIDDLE;
      gfx::DrawEdge(canvas->Handle(), r, pressed ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER, flags);
    } else if (!Transparent()) {
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(PaintRect);
    }
    PaintRect = gfx::TRect{PaintRect.Left + 1, PaintRect.Top + 1, PaintRect.Right - 1, PaintRect.Bottom - 1};
  }
  if (pressed) {
    // A latched button gets a dithered fill to set it apart from one being pressed; a flat one
    // under the mouse goes without it.
    if (FState == ui::bsExclusive && !(Flat() && FMouseInControl)) {
      gfx::HBRUSH pattern = gfx::CreatePatternBrush(gfx::CreateDitherPattern(
          gfx::GetSysColor(gfx::COLOR_BTNFACE), gfx::GetSysColor(gfx::COLOR_BTNHIGHLIGHT)));
      gfx::FillRect(canvas->Handle(), PaintRect, pattern);
      gfx::DeleteObject(pattern);
    }
    PressOffset = gfx::TPoint{1, 1};
  }
}

void TCustomSpeedButtonVd::PaintForeground(const gfx::TRect& PaintRect, const gfx::TPoint& PressOffset) {
  TButtonImagesVd* images = GetButtonImages();
  const TEditButtonStateVd state = GetState();
  gfx::TCustomImageList* list = images->GetStateImages(state);
  const int index = images->GetStateIndex(state);
  if (list == nullptr || index < 0) return;
  // Centres the image and adds the press shift: in a rectangle 20 wide starting at 0, a 16 wide
  // image lands at 2, or at 3 when PressOffset.X is 1. An image larger than the rectangle gets a
  // negative margin and overhangs it.
  const int x = PaintRect.Left + (PaintRect.Width() - list->Width()) / 2 + PressOffset.X;
  const int y = PaintRect.Top + (PaintRect.Height() - list->Height()) / 2 + PressOffset.Y;
  list->Draw(Canvas(), x, y, index, true);
}

}  // namespace vd
