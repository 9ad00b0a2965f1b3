// TCustomCheckBox and TRadioButton: a box (or a round mark) beside a caption, on
// either side. A click toggles the check box or checks the radio button (unchecking its
// siblings); setting the state from code fires OnClick the same way.

#include <algorithm>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/text.h"
#include "platform/ui/std_internal.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// The classic check box, and the room between it and the caption.
constexpr int BoxSize = 13;
constexpr int BoxGap = 4;

bool IsCaptionOnLeft(TAlignment Alignment, bool RightToLeft) { return (Alignment == taLeftJustify) != RightToLeft; }

TRect MarkRect(const TRect& Client, bool CaptionLeft) {
  const int Top = Client.Top + (Client.Height() - BoxSize) / 2;
  const int Left = CaptionLeft ? Client.Right - BoxSize : Client.Left;
  return gfx::Bounds(Left, Top, BoxSize, BoxSize);
}

TRect TextRect(const TRect& Client, bool CaptionLeft) {
  TRect R = Client;
  if (CaptionLeft)
    R.Right = std::max(R.Left, R.Right - BoxSize - BoxGap);
  else
    R.Left = std::min(R.Right, R.Left + BoxSize + BoxGap);
  return R;
}

// The caption of a check box or radio button, centred vertically in R, with the focus
// rectangle around it when focused.
void DrawCheckCaption(TButtonControl* Control, gfx::TCanvas* C, const String& Caption, TRect R, bool RightToLeft,
                      bool Focused) {
  C->SetFont(Control->Font());
  C->Brush()->SetStyle(gfx::bsClear);
  unsigned Flags = RightToLeft ? gfx::DT_RIGHT | gfx::DT_RTLREADING : gfx::DT_LEFT;
  Flags |= Control->WordWrap() ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE;
  TRect Calc = R;
  detail::CanvasDrawText(C, Caption.empty() ? String(u" ") : Caption, Calc, Flags | gfx::DT_CALCRECT);
  const int Top = R.Top + (R.Height() - Calc.Height()) / 2;
  TRect Text{R.Left, Top, R.Right, Top + Calc.Height()};
  if (Control->Enabled())
    detail::CanvasDrawText(C, Caption, Text, Flags);
  else
    detail::DrawDisabledText(C, Caption, Text, Flags);
  if (Focused && !Caption.empty()) {
    const int Width = std::min(Calc.Width(), R.Width());
    TRect Focus = (Flags & gfx::DT_RIGHT) != 0 ? TRect{R.Right - Width, Top, R.Right, Top + Calc.Height()}
                                               : TRect{R.Left, Top, R.Left + Width, Top + Calc.Height()};
    gfx::InflateRect(Focus, 1, 1);
    C->Brush()->SetStyle(gfx::bsSolid);
    C->Brush()->SetColor(Control->Color());
    C->DrawFocusRect(Focus);
  }
}

void FillBackground(TButtonControl* Control, gfx::TCanvas* C) {
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Control->Color());
  C->FillRect(Control->ClientRect());
}

}  // namespace

// --- TCustomCheckBox.

TCustomCheckBox::TCustomCheckBox(rtl::TComponent* AOwner) : TButtonControl(AOwner) {}

void TCustomCheckBox::Construct() {
  TButtonControl::Construct();
  SetBounds(FLeft, FTop, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::BM_GETCHECK:
      Message.Result = static_cast<LRESULT>(FState);
      return;
    case win::BM_SETCHECK: {
      // The window's own mark: shown at once, with no click.
      const TCheckBoxState Value = Message.WParam == win::BST_CHECKED         ? cbChecked
                                   : Message.WParam == win::BST_INDETERMINATE ? cbGrayed
                                                                              : cbUnchecked;
      if (Value != FState) {
        FState = Value;
        Invalidate();
      }
      Message.Result = 0;
      return;
    }
    case win::CM_DIALOGCHAR:
      CMDialogCharClicks(Message);
      return;
    default:
      TButtonControl::Dispatch(Message);
      return;
  }
}

bool TCustomCheckBox::CaptionOnLeft() const { return IsCaptionOnLeft(FAlignment, UseRightToLeftAlignment()); }

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HandleAllocated()) Perform(win::BM_SETCHECK, static_cast<WPARAM>(Value), 0);
  Invalidate();
  if (!ClicksDisabled()) Click();
}

bool TCustomCheckBox::GetChecked() { return FState == cbChecked; }

void TCustomCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::Click() {
  Changed();
  TButtonControl::Click();
}

void TCustomCheckBox::ButtonClicked() { Toggle(); }

TRect TCustomCheckBox::BoxRect() { return MarkRect(ClientRect(), CaptionOnLeft()); }

TRect TCustomCheckBox::CaptionRect() { return TextRect(ClientRect(), CaptionOnLeft()); }

void TCustomCheckBox::Paint() {
  gfx::TCanvas* C = Canvas();
  FillBackground(this, C);
  unsigned State = gfx::DFCS_BUTTONCHECK;
  if (FState == cbChecked) State |= gfx::DFCS_CHECKED;
  if (FState == cbGrayed) State |= gfx::DFCS_BUTTON3STATE | gfx::DFCS_CHECKED;
  if (Pressed()) State |= gfx::DFCS_PUSHED;
  if (!Enabled()) State |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(C->Handle(), BoxRect(), gfx::DFC_BUTTON, State);
  DrawCheckCaption(this, C, Caption(), CaptionRect(), UseRightToLeftReading(), Focused());
}

// --- TRadioButton.

TRadioButton::TRadioButton(rtl::TComponent* AOwner) : TButtonControl(AOwner) {}

void TRadioButton::Construct() {
  TButtonControl::Construct();
  SetBounds(FLeft, FTop, 113, 17);
}

void TRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::BM_GETCHECK:
      Message.Result = FChecked ? win::BST_CHECKED : win::BST_UNCHECKED;
      return;
    case win::BM_SETCHECK: {
      const bool Value = Message.WParam == win::BST_CHECKED;
      if (Value != FChecked) {
        FChecked = Value;
        Invalidate();
      }
      Message.Result = 0;
      return;
    }
    case win::CM_DIALOGCHAR:
      CMDialogCharClicks(Message);
      return;
    default:
      TButtonControl::Dispatch(Message);
      return;
  }
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // The checked button is where Tab enters the group.
  SetTabStop(Value);
  if (HandleAllocated()) Perform(win::BM_SETCHECK, Value ? win::BST_CHECKED : win::BST_UNCHECKED, 0);
  Invalidate();
  if (!Value) return;
  if (FParent != nullptr) {
    for (int I = 0; I < FParent->ControlCount(); ++I) {
      auto* Sibling = dynamic_cast<TRadioButton*>(FParent->Controls(I));
      if (Sibling != nullptr && Sibling != this) Sibling->SetChecked(false);
    }
  }
  Changed();
  if (!ClicksDisabled()) Click();
}

void TRadioButton::ButtonClicked() { SetChecked(true); }

void TRadioButton::DoEnter() {
  TButtonControl::DoEnter();
  // Moving through the group with the arrow keys checks the button reached.
  const bool ByArrow = win::GetKeyState(win::VK_LEFT) < 0 || win::GetKeyState(win::VK_RIGHT) < 0 ||
                       win::GetKeyState(win::VK_UP) < 0 || win::GetKeyState(win::VK_DOWN) < 0;
  if (ByArrow && !FChecked && !ClicksDisabled()) SetChecked(true);
}

void TRadioButton::Paint() {
  gfx::TCanvas* C = Canvas();
  FillBackground(this, C);
  const bool CaptionLeft = IsCaptionOnLeft(FAlignment, UseRightToLeftAlignment());
  const TRect Client = ClientRect();
  const TRect Mark = MarkRect(Client, CaptionLeft);
  // The round mark: a sunken ring, the well (face-coloured when pressed or disabled) and
  // the dot when checked.
  C->Pen()->SetWidth(1);
  C->Pen()->SetStyle(gfx::psSolid);
  C->Pen()->SetColor(gfx::clBtnShadow);
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Pressed() || !Enabled() ? gfx::clBtnFace : gfx::clWindow);
  C->Ellipse(Mark);
  if (FChecked) {
    TRect Dot = Mark;
    gfx::InflateRect(Dot, -4, -4);
    const TColor DotColor = Enabled() ? gfx::clWindowText : gfx::clBtnShadow;
    C->Pen()->SetColor(DotColor);
    C->Brush()->SetColor(DotColor);
    C->Ellipse(Dot);
  }
  DrawCheckCaption(this, C, Caption(), TextRect(Client, CaptionLeft), UseRightToLeftReading(), Focused());
}

}  // namespace ui
