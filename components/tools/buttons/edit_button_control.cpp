// The edit button control: its halves, its repeat timer and its faces.

#include "components/tools/buttons/edit_button_control.h"

#include "platform/gfx/region.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"

namespace vd {

// The table is built on the first call and shared by all callers, so a painter replaced in it
// changes what every edit button draws from then on.
TEditButtonPaintersVd& EditButtonPaintersVd() {
  static TEditButtonPaintersVd painters;
  return painters;
}

void TEditButtonControlVd::Construct() {
  ui::TSpeedButton::Construct();
  FInternalEditButtonImages.reset(rtl::Create<TButtonImagesVd>());
  SetParentColor(true);
}

// --- State.

void TEditButtonControlVd::Click() {
  // MouseUp raises FNoDoClick around the inherited call when a press on an up/down button was
  // dragged off its half, and the click is dropped here.
  if (!FNoDoClick) ui::TSpeedButton::Click();
}

// Sets the three values together, so a change to several of them costs one repaint and no change
// costs none.
void TEditButtonControlVd::SetState(ui::TButtonState NewState, bool IsActive, int ButtonNum) {
  if (FState == NewState && FActive == IsActive && FButtonNum == ButtonNum) return;
  FState = NewState;
  FActive = IsActive;
  FButtonNum = ButtonNum;
  Invalidate();
}

void TEditButtonControlVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  Invalidate();
}

void TEditButtonControlVd::SetStyle(TEditButtonStyleVd Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Invalidate();
}

void TEditButtonControlVd::SetDrawBackTime(TEditButtonDrawBackTimeVd Value) {
  if (FDrawBackTime == Value) return;
  FDrawBackTime = Value;
  Invalidate();
}

void TEditButtonControlVd::SetAlwaysDown(bool Value) {
  FAlwaysDown = Value;
  // The order matters both ways. A speed button with group index 0 cannot stay down, so the group
  // is set before SetDown(true); and a latched button refuses to rise until AllowAllUp is true, so
  // that comes before SetDown(false), with the group cleared last.
  if (Value) {
    SetGroupIndex(1);
    SetAllowAllUp(false);
    SetDown(true);
    FButtonNum = 1;
  } else {
    SetAllowAllUp(true);
    SetDown(false);
    SetGroupIndex(0);
    FButtonNum = 0;
  }
}

TButtonImagesVd* TEditButtonControlVd::GetButtonImages() const {
  if (FExternalEditButtonImages != nullptr) return FExternalEditButtonImages;
  return FInternalEditButtonImages.get();
}

// With styles the mouse position decides; in the classic look it is the FActive flag given by the
// owner through SetState or SetActive.
bool TEditButtonControlVd::IsHot() const { return StyleServicesEnabledVd() ? FMouseInControl : FActive; }

TEditButtonStateVd TEditButtonControlVd::GetState() const {
  if (!Enabled()) return ebstDisabledVd;
  if (FState == ui::bsUp && !Down() && FMouseInControl) return ebstHotVd;
  if (FState == ui::bsDown || Down()) return ebstPressedVd;
  return ebstNormalVd;
}

// --- The press and its repeats.

void TEditButtonControlVd::EditButtonDown(int ButtonNum, bool& AutoRepeat) {
  // Without a handler AutoRepeat keeps the caller's value. The handler is told whether the upper
  // half, or the whole face, is pressed; 2 and 0 both arrive as false.
  if (!FOnDown) return;
  bool handled = false;
  FOnDown(this, ButtonNum == 1, AutoRepeat, handled);
}

void TEditButtonControlVd::UpdateButtonNum(int X, int Y) {
  (void)X;
  const int old = FButtonNum;
  if (FState == ui::bsDown || FState == ui::bsExclusive) {
    if (IsUpDownStyle()) {
      const int half = Height() / 2;
      // The strip between the halves belongs to neither. With a height of 21, half is 10: Y up to
      // 9 gives 1, Y from 12 gives 2, and 10 or 11 gives 0. With a height of 20 just Y = 10 gives
      // 0.
      FButtonNum = Y < half ? 1 : Y > Height() - half ? 2 : 0;
    } else {
      FButtonNum = 1;
    }
  } else {
    FButtonNum = 0;
  }
  if (FButtonNum != old) Invalidate();
}

void TEditButtonControlVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  bool autoRepeat = IsUpDownStyle();
  // The inherited call sets FState, which UpdateButtonNum reads to find the pressed half, so it
  // has to come first.
  ui::TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  UpdateButtonNum(X, Y);
  // The press itself is reported at once. Up/down styles propose repeating and the others do not,
  // but the handler can change either before the timer is started.
  EditButtonDown(FButtonNum, autoRepeat);
  if (autoRepeat) StartRepeatTimer(400);
}

void TEditButtonControlVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseMove(Shift, X, Y);
  if (!MouseCapture() || !IsUpDownStyle() || FState != ui::bsDown) return;
  const int half = Height() / 2;
  // The press left the half it began in.
  if ((FButtonNum == 2 && Y < half) || (FButtonNum == 1 && Y > Height() - half)) {
    // FButtonNum is kept, so the half where the press began is still known, while the changed
    // state pauses the repeats and makes MouseUp drop the click.
    FState = ui::bsUp;
    Invalidate();
  }
}

void TEditButtonControlVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  {
    // Read before the inherited MouseUp, which changes FState. The guard lowers the flag even if a
    // click handler throws, or later clicks would be lost as well.
    const bool suppress = IsUpDownStyle() && FState != ui::bsDown;
    rtl::ScopeExit clear([this, suppress] {
      if (suppress) FNoDoClick = false;
    });
    if (suppress) FNoDoClick = true;
    ui::TSpeedButton::MouseUp(Button, Shift, X, Y);
  }
  // With the state settled by the inherited call, a released button goes back to 0 and is
  // repainted, while one held down by SetAlwaysDown keeps 1.
  UpdateButtonNum(X, Y);
  if (FTimer != nullptr && FTimer->Enabled()) FTimer->SetEnabled(false);
}

void TEditButtonControlVd::StartRepeatTimer(rtl::Cardinal Interval) {
  if (FTimer == nullptr) {
    FTimer = rtl::Create<ui::TTimer>(this);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer(ui::TNotifyEvent(this, &TEditButtonControlVd::RepeatTimerTick));
  }
  // A timer already running at this interval is left alone, so its current wait is not started
  // over.
  if (FTimer->Enabled() && FTimer->Interval() == Interval) return;
  FTimer->SetEnabled(false);
  FTimer->SetInterval(Interval);
  FTimer->SetEnabled(true);
}

void TEditButtonControlVd::RepeatTimerTick(rtl::TObject* Sender) {
  (void)Sender;
  // Starts from the style's default on each tick, so for a style other than up/down the handler
  // must set AutoRepeat to true every time to keep the repeats coming.
  bool autoRepeat = IsUpDownStyle();
  // Off the half it was pressed on: the timer waits for the release.
  if (FState != ui::bsDown) return;
  // An interval of 400 marks the first tick after the press; from here on the ticks come every 100
  // ms.
  if (FTimer->Interval() == 400) StartRepeatTimer(100);
  if (FState == ui::bsDown) EditButtonDown(FButtonNum, autoRepeat);
  if (!autoRepeat) FTimer->SetEnabled(false);
}

// --- Painting.

void TEditButtonControlVd::Paint() {
  if (FOnPaint)
    FOnPaint(this);
  else
    DefaultPaint();
}

void TEditButtonControlVd::DrawImages(const gfx::TRect& Rect) {
  TButtonImagesVd* images = GetButtonImages();
  const TEditButtonStateVd state = GetState();
  gfx::TCustomImageList* list = images->GetStateImages(state);
  const int index = images->GetStateIndex(state);
  // No list or no index for the state means nothing is drawn over the background.
  if (list == nullptr || index < 0) return;
  int x = Rect.Left + (Rect.Width() - list->Width()) / 2;
  int y = Rect.Top + (Rect.Height() - list->Height()) / 2;
  // A pressed image moves one pixel right and down: a 16 pixel image in a 20 pixel face goes from
  // 2 to 3.
  if (FButtonNum > 0) {
    ++x;
    ++y;
  }
  list->Draw(Canvas(), x, y, index, Enabled());
}

TDrawButtonControlStyleVd EditButtonPainterStyleVd(TEditButtonStyleVd Style) {
  switch (Style) {
    case ebsEllipsisVd:
      return bcsEllipsisVd;
    case ebsUpDownVd:
      return bcsUpDownVd;
    case ebsPlusVd:
      return bcsPlusVd;
    case ebsMinusVd:
      return bcsMinusVd;
    case ebsAltDropDownVd:
      return bcsAltDropDownVd;
    case ebsAltUpDownVd:
      return bcsAltUpDownVd;
    // Styles without a case of their own take the drop-down face. DefaultPaint handles the glyph
    // style separately and does not bring it here.
    default:
      return bcsDropDownVd;
  }
}

// Takes one of three routes: the glyph style with normal images draws a back and the image, the
// other styles go to the shared painter, and a glyph style without images goes to PaintGlyphStyle.
void TEditButtonControlVd::DefaultPaint() {
  const bool hot = IsHot();
  const bool pressedState = FState == ui::bsDown || FState == ui::bsExclusive;
  bool drawBack =
      FDrawBackTime == edbtAlwaysVd || (FDrawBackTime == edbtWhenHotVd && (FMouseInControl || pressedState));
  // A glyph needs the back, because PaintGlyphStyle without one takes the route that draws just
  // the caption.
  if (FStyle == ebsGlyphVd && !Glyph()->Empty()) drawBack = true;
  // FButtonNum can outlast the pressed look when the mouse is dragged off its half, so it counts
  // only while the state is pressed.
  const int downButton = pressedState ? FButtonNum : 0;
  const gfx::TRect client = ClientRect();
  gfx::TCanvas* canvas = Canvas();

  if (FStyle == ebsGlyphVd && GetButtonImages()->NormalImages() != nullptr) {
    if (drawBack) {
      EditButtonPaintersVd().DrawFramedButtonBack(canvas, client, gfx::clWindow, downButton > 0, Flat(), hot,
                                                  Enabled());
    } else {
      canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(Color()));
      canvas->FillRect(client);
    }
    DrawImages(client);
    return;
  }
  if (FStyle != ebsGlyphVd) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    EditButtonPaintersVd().DrawButtonControl(canvas, client, gfx::clWindow, EditButtonPainterStyleVd(FStyle), downButton, Flat(),
                                             hot, Enabled(), ui::cbUnchecked, drawBack);
    return;
  }
  PaintGlyphStyle(drawBack, hot, downButton);
}

void TEditButtonControlVd::PaintGlyphStyle(bool DrawBack, bool Hot, int DownButton) {
  gfx::TCanvas* canvas = Canvas();
  const bool themed = StyleServicesEnabledVd();
  const bool classicFlat = !themed && Flat();
  const gfx::TRect client = ClientRect();
  gfx::TRegion savedClip;
  bool hadClip = false;
  if (classicFlat) {
    // A result of 1 means a clip region was set and has been copied. It is kept so that the
    // narrowing below can be undone.
    hadClip = canvas->Handle()->GetClipRgn(savedClip) == 1;
    // Keeps the outer one-pixel ring free of the face, since the frame is drawn there at the end.
    canvas->Handle()->IntersectClipRect(1, 1, Width() - 1, Height() - 1);
  }
  // The caption is drawn here when no back is wanted, or for a themed, flat, idle button without a
  // glyph when FAdvancedPaint is set; otherwise the inherited button paints itself.
  const bool advanced = !DrawBack || (themed && Flat() && !Hot && Enabled() && DownButton == 0 && Glyph()->Empty() &&
                                      FAdvancedPaint);
  if (advanced) {
    canvas->Brush()->SetColor(Parent() != nullptr ? Parent()->Color() : Color());
    canvas->FillRect(client);
    if (DrawBack)
      gfx::StyleServices()->DrawElement(canvas->Handle(),
                                        gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonHot), client);
    const unsigned bidi = UseRightToLeftReading() ? gfx::DT_RTLREADING : 0;
    const rtl::String caption = Caption();
    gfx::TRect measured = client;
    canvas->Font()->Assign(Font());
    // DrawText works on the raw handle, so the canvas must first select its font there, or the
    // text would be measured with another one.
    canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    gfx::DrawText(canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), measured,
                  gfx::DT_CALCRECT | gfx::DT_CENTER | bidi);
    const int h = measured.Height();
    gfx::TRect textRect = client;
    // Centres the measured height, with an odd spare pixel going above: a client from 0 to 20 and
    // a text 13 high give a top of 4 and a bottom of 17.
    textRect.Top = (client.Top + client.Bottom - h + 1) / 2;
    textRect.Bottom = textRect.Top + h;
    canvas->Brush()->SetStyle(gfx::bsClear);
    auto drawCaption = [&](const gfx::TRect& R) {
      canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
      gfx::SetBkMode(canvas->Handle(), gfx::TRANSPARENT);
      gfx::TRect r = R;
      gfx::DrawText(canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), r, gfx::DT_CENTER | bidi);
    };
    // The disabled caption looks engraved: a light copy one pixel right and down, then the
    // shadow-coloured text over it.
    if (FState == ui::bsDisabled) {
      canvas->Font()->SetColor(gfx::clBtnHighlight);
      drawCaption(gfx::TRect{textRect.Left + 1, textRect.Top + 1, textRect.Right + 1, textRect.Bottom + 1});
      canvas->Font()->SetColor(gfx::clBtnShadow);
    }
    drawCaption(textRect);
  } else {
    ui::TSpeedButton::Paint();
  }
  if (classicFlat) {
    // The old clip returns before the frame is drawn, since the narrowed one would cut the frame
    // off. A null region removes clipping where there was none before.
    canvas->Handle()->SelectClipRgn(hadClip ? &savedClip : nullptr);
    gfx::TRect bounds{0, 0, Width(), Height()};
    if (Hot) {
      const bool down = FState == ui::bsDown || FState == ui::bsExclusive;
      gfx::DrawEdge(canvas->Handle(), bounds, down ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER, gfx::BF_RECT);
    } else {
      // The caption route leaves the brush clear, and a frame drawn with it would not show. The
      // parent's colour then hides the frame of a button that is not hot.
      canvas->Brush()->SetStyle(gfx::bsSolid);
      canvas->Brush()->SetColor(Parent() != nullptr ? Parent()->Color() : Color());
      canvas->FrameRect(bounds);
    }
  }
}

}  // namespace vd
