// TCustomGroupBox: an etched frame with the caption standing in its top line; its
// controls sit inside the frame, and its accelerator focuses the first of them.

#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_internal.h"
#include "platform/win/messages.h"

namespace ui {

// Lays out, paints and handles the keyboard for a captioned frame. AdjustClientRect and Paint both
// take the height of "0" in the control's font, so the room kept above the children matches the
// caption drawn. Dispatch picks out the accelerator, caption and font messages and leaves the rest
// to TCustomControl.
TCustomGroupBox::TCustomGroupBox(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomGroupBox::Construct() {
  TCustomControl::Construct();
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,     csSetCaption,
                                csDoubleClicks,    csReplicatable, csParentBackground};
  SetBounds(FLeft, FTop, 185, 105);
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_DIALOGCHAR: return CMDialogChar(Message);
    case win::CM_TEXTCHANGED:
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      // The caption's height decides where the controls start.
      Invalidate();
      Realign();
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

// With a text height of 16, the children's area loses 17 pixels at the top and 1 on the other
// sides, or 18 and 2 with Ctl3D.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  detail::TMeasureCanvas Measure(Font());
  Rect.Top += Measure.Canvas()->TextHeight(u"0");
  gfx::InflateRect(Rect, -1, -1);
  if (Ctl3D()) gfx::InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Color());
  if (!(gfx::StyleServicesEnabled() && ParentBackground())) C->FillRect(ClientRect());
  const int H = C->TextHeight(u"0");
  // The frame starts at half the caption's height so its top line runs behind the text: H = 16
  // gives row 7.
  TRect R{0, H / 2 - 1, Width(), Height()};
  if (Ctl3D()) {
    // Etched: a highlight frame one pixel down and right under a shadow frame.
    R.Left += 1;
    R.Top += 1;
    C->Brush()->SetColor(gfx::clBtnHighlight);
    C->FrameRect(R);
    gfx::OffsetRect(R, -1, -1);
    C->Brush()->SetColor(gfx::clBtnShadow);
  } else {
    C->Brush()->SetColor(gfx::clWindowFrame);
  }
  C->FrameRect(R);
  const String Text = Caption();
  if (Text.empty()) return;
  unsigned Flags = gfx::DT_SINGLELINE;
  if (UseRightToLeftReading()) Flags |= gfx::DT_RTLREADING;
  TRect TextRect = gfx::Rect(8, 0, 0, H);
  // DT_CALCRECT only measures, giving TextRect the width that the right-to-left shift and the fill
  // below depend on.
  detail::CanvasDrawText(C, Text, TextRect, Flags | gfx::DT_CALCRECT);
  // Mirrors the 8-pixel indent: with Width 185 and text 40 wide, the shift is 129, so the text
  // spans 137 to 177.
  if (UseRightToLeftAlignment()) gfx::OffsetRect(TextRect, Width() - 16 - TextRect.Width(), 0);
  // The caption's own background interrupts the frame's top line.
  C->Brush()->SetColor(Color());
  C->Brush()->SetStyle(gfx::bsSolid);
  C->FillRect(TextRect);
  C->Brush()->SetStyle(gfx::bsClear);
  if (Enabled())
    detail::CanvasDrawText(C, Text, TextRect, Flags);
  else
    detail::DrawDisabledText(C, Text, TextRect, Flags);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (detail::IsAccel(Message.WParam, Caption()) && CanFocus()) {
    TWinControl* Control = FindNextControl(nullptr, true, true, false);
    // With no tab stop among the children, the search is repeated without that condition.
    if (Control == nullptr) Control = FindNextControl(nullptr, true, false, false);
    if (Control != nullptr) {
      if (TCustomForm* Form = GetParentForm(this); Form != nullptr)
        Form->SetActiveControl(Control);
      else if (Control->CanFocus())
        Control->SetFocus();
    }
    // A matching accelerator counts as handled even when no child was found to focus.
    Message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(Message);
}

}  // namespace ui
