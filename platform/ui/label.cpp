// TCustomLabel: a caption drawn on the parent, sized to its text, whose accelerator
// focuses another control.

#include "platform/gfx/text.h"
#include "platform/ui/std_internal.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

unsigned AlignmentFlags(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify:
      return gfx::DT_RIGHT;
    case taCenter:
      return gfx::DT_CENTER;
    default:
      return gfx::DT_LEFT;
  }
}

}  // namespace

TCustomLabel::TCustomLabel(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {}

void TCustomLabel::Construct() {
  TGraphicControl::Construct();
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  FColor = gfx::clBtnFace;
  FAutoSize = true;
  SetBounds(FLeft, FTop, 65, 17);
}

void TCustomLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_DIALOGCHAR: return CMDialogChar(Message);
    case win::CM_TEXTCHANGED:
    case win::CM_FONTCHANGED:
      // The base class handles the change first, so the label is measured after that handling is
      // done.
      TGraphicControl::Dispatch(Message);
      AdjustBounds();
      return;
    default: return TGraphicControl::Dispatch(Message);
  }
}

// Drawing, measuring and accelerator matching all take their text from here, so they agree on it.
String TCustomLabel::GetLabelText() { return Caption(); }

// With DT_CALCRECT in Flags this only measures and changes Rect to the text's extent; otherwise it
// draws within Rect.
void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  String Text = GetLabelText();
  // An empty caption (or a lone '&') still measures one line high.
  if ((Flags & gfx::DT_CALCRECT) != 0 && (Text.empty() || (FShowAccelChar && Text == u"&"))) Text += u' ';
  // With accelerators off an '&' shows as itself; otherwise "&File" shows an underlined F.
  if (!FShowAccelChar) Flags |= gfx::DT_NOPREFIX;
  if (UseRightToLeftReading()) Flags |= gfx::DT_RTLREADING;
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  // Measuring skips this branch, so a disabled label measures as an enabled one does.
  if (!Enabled() && (Flags & gfx::DT_CALCRECT) == 0) {
    detail::DrawDisabledText(C, Text, Rect, Flags);
    return;
  }
  detail::CanvasDrawText(C, Text, Rect, Flags);
}

void TCustomLabel::Paint() {
  gfx::TCanvas* C = Canvas();
  if (!Transparent()) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(gfx::bsSolid);
    C->FillRect(ClientRect());
  }
  C->Brush()->SetStyle(gfx::bsClear);
  TAlignment Alignment = FAlignment;
  // Right-to-left alignment swaps left and right; centred text stays centred.
  if (UseRightToLeftAlignment() && Alignment != taCenter)
    Alignment = Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  TRect Rect = ClientRect();
  const unsigned Flags = gfx::DT_EXPANDTABS | (FWordWrap ? gfx::DT_WORDBREAK : 0u) | AlignmentFlags(Alignment);
  if (FLayout != tlTop) {
    // Measured on a copy, because Rect must keep the full client width for right and centred
    // alignment.
    TRect Calc = Rect;
    DoDrawText(Calc, Flags | gfx::DT_CALCRECT);
    // In a label 40 high, text 16 high leaves 24 free: bottom layout moves it down by 24, centre
    // layout by 12. Text taller than the label makes this negative, and the text starts above the
    // top edge.
    const int Free = Height() - Calc.Bottom;
    gfx::OffsetRect(Rect, 0, FLayout == tlBottom ? Free : Free / 2);
  }
  DoDrawText(Rect, Flags);
}

void TCustomLabel::AdjustBounds() {
  // While the component loads, its properties are still arriving, so measuring waits for Loaded.
  if (ComponentState().Contains(rtl::csLoading) || !FAutoSize) return;
  // With word wrap on, the present client width is the limit at which lines break.
  TRect Rect = ClientRect();
  {
    // Measured on a screen context: the label may have no parent to draw on yet.
    detail::TMeasureCanvas Measure(Font());
    String Text = GetLabelText();
    // The same rule for empty text as in DoDrawText; the two must agree, or an empty label would
    // be sized differently from how it is laid out.
    if (Text.empty() || (FShowAccelChar && Text == u"&")) Text += u' ';
    unsigned Flags = gfx::DT_EXPANDTABS | gfx::DT_CALCRECT | (FWordWrap ? gfx::DT_WORDBREAK : 0u);
    if (!FShowAccelChar) Flags |= gfx::DT_NOPREFIX;
    detail::CanvasDrawText(Measure.Canvas(), Text, Rect, Flags);
  }
  int X = FLeft;
  TAlignment Alignment = FAlignment;
  if (UseRightToLeftAlignment() && Alignment != taCenter)
    Alignment = Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  // Keeps the right edge in place. A label at 10 that is 65 wide and needs only 40 moves to 35, so
  // its right edge stays at 75.
  if (Alignment == taRightJustify) X += FWidth - Rect.Right;
  SetBounds(X, FTop, Rect.Right, Rect.Bottom);
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  TGraphicControl::SetAutoSize(Value);
  // Has an effect only when the setting was turned on; turning it off leaves the label at its
  // present size.
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  // Must follow the base call, since AdjustBounds does nothing while csLoading is set.
  AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // Alignment moves the text within the label but does not change its measured size, so a repaint
  // is enough.
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

// Transparency is kept in the control style: a transparent label is one without csOpaque.
void TCustomLabel::SetTransparent(bool Value) {
  if (Transparent() == Value) return;
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  // Asks the control to report its destruction, so that Notification can clear FFocusControl
  // before it dangles.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomLabel::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// A matching accelerator ends here and does not reach the base class, even when the focus control
// cannot take the focus. Result becomes 1 only when it can.
void TCustomLabel::CMDialogChar(TMessage& Message) {
  if (FFocusControl != nullptr && Enabled() && FShowAccelChar && detail::IsAccel(Message.WParam, GetLabelText())) {
    if (FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  TGraphicControl::Dispatch(Message);
}

}  // namespace ui
