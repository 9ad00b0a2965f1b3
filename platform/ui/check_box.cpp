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
constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

// Right-to-left alignment swaps the sides: taLeftJustify puts the caption on the left normally,
// and on the right when RightToLeft is set.
bool IsCaptionOnLeft(TAlignment Alignment, bool RightToLeft) { return (Alignment == taLeftJustify) != RightToLeft; }

TRect MarkRect(const TRect& Client, bool CaptionLeft) {
  // In a client 17 high the mark starts (17 - 13) / 2 = 2 pixels down.
  const int top = Client.Top + (Client.Height() - kBoxSize) / 2;
  const int left = CaptionLeft ? Client.Right - kBoxSize : Client.Left;
  return gfx::Bounds(left, top, kBoxSize, kBoxSize);
}

TRect TextRect(const TRect& Client, bool CaptionLeft) {
  TRect r = Client;
  // The mark and gap take 13 + 4 = 17 pixels, so a client 97 wide leaves 80 for the caption. In
  // one narrower than 17 the clamp gives an empty rectangle instead of an inverted one.
  if (CaptionLeft)
    r.Right = std::max(r.Left, r.Right - kBoxSize - kBoxGap);
  else
    r.Left = std::min(r.Right, r.Left + kBoxSize + kBoxGap);
  return r;
}

// The caption of a check box or radio button, centred vertically in R, with the focus
// rectangle around it when focused.
void DrawCheckCaption(TButtonControl* Control, gfx::TCanvas* C, const String& Caption, TRect R, bool RightToLeft,
                      bool Focused) {
  C->SetFont(Control->Font());
  C->Brush()->SetStyle(gfx::bsClear);
  unsigned flags = RightToLeft ? gfx::DT_RIGHT | gfx::DT_RTLREADING : gfx::DT_LEFT;
  flags |= Control->WordWrap() ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE;
  // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and R keeps the room
  // available. An empty caption is measured as a space to get the height of a line.
  TRect calc = R;
  detail::CanvasDrawText(C, Caption.empty() ? String(u" ") : Caption, calc, flags | gfx::DT_CALCRECT);
  const int top = R.Top + (R.Height() - calc.Height()) / 2;
  TRect text{R.Left, top, R.Right, top + calc.Height()};
  if (Control->Enabled())
    detail::CanvasDrawText(C, Caption, text, flags);
  else
    detail::DrawDisabledText(C, Caption, text, flags);
  if (Focused && !Caption.empty()) {
    // A single line may measure wider than R, so the width is cut to the room there is. The focus
    // rectangle then hugs the edge the text is aligned to.
    const int width = std::min(calc.Width(), R.Width());
    TRect focus = (flags & gfx::DT_RIGHT) != 0 ? TRect{R.Right - width, top, R.Right, top + calc.Height()}
                                               : TRect{R.Left, top, R.Left + width, top + calc.Height()};
    gfx::InflateRect(focus, 1, 1);
    C->Brush()->SetStyle(gfx::bsSolid);
    C->Brush()->SetColor(Control->Color());
    C->DrawFocusRect(focus);
  }
}

void FillBackground(TButtonControl* Control, gfx::TCanvas* C) {
  // DrawCheckCaption leaves the brush clear when it draws no focus rectangle, so the solid style
  // is set again here before filling.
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

// BM_GETCHECK answers with the number of FState itself, so the order of TCheckBoxState has to
// match the BST_ values. Any BM_SETCHECK value other than checked or indeterminate unchecks the
// box.
void TCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::BM_GETCHECK:
      Message.Result = static_cast<LRESULT>(FState);
      return;
    case win::BM_SETCHECK: {
      // The window's own mark: shown at once, with no click.
      const TCheckBoxState value = Message.WParam == win::BST_CHECKED         ? cbChecked
                                   : Message.WParam == win::BST_INDETERMINATE ? cbGrayed
                                                                              : cbUnchecked;
      if (value != FState) {
        FState = value;
        Invalidate();
      }
      Message.Result = 0;
      return;
    }
    case win::CM_DIALOGCHAR: return CMDialogCharClicks(Message);
    default: return TButtonControl::Dispatch(Message);
  }
}

bool TCustomCheckBox::CaptionOnLeft() const { return IsCaptionOnLeft(FAlignment, UseRightToLeftAlignment()); }

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  // There is no centred layout. Converting before the comparison makes taCenter on a
  // right-justified box change nothing.
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  // The state is stored before the message goes out, so the BM_SETCHECK handler finds nothing to
  // change, and before Click, so an OnClick handler reads the new value.
  FState = Value;
  if (HandleAllocated()) Perform(win::BM_SETCHECK, static_cast<WPARAM>(Value), 0);
  Invalidate();
  // Changed is called from Click, so disabling clicks silences both; the state and the drawing
  // still change.
  if (!ClicksDisabled()) Click();
}

bool TCustomCheckBox::GetChecked() { return FState == cbChecked; }

void TCustomCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it the box
// alternates between two states, and a grayed state set from code goes to checked first.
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

// The click event comes out of SetState, by way of Toggle, so it must not be fired here as well.
void TCustomCheckBox::ButtonClicked() { Toggle(); }

TRect TCustomCheckBox::BoxRect() { return MarkRect(ClientRect(), CaptionOnLeft()); }

TRect TCustomCheckBox::CaptionRect() { return TextRect(ClientRect(), CaptionOnLeft()); }

void TCustomCheckBox::Paint() {
  gfx::TCanvas* c = Canvas();
  FillBackground(this, c);
  unsigned state = gfx::DFCS_BUTTONCHECK;
  if (FState == cbChecked) state |= gfx::DFCS_CHECKED;
  // Grayed needs both flags: the three-state look with a mark in it.
  if (FState == cbGrayed) state |= gfx::DFCS_BUTTON3STATE | gfx::DFCS_CHECKED;
  if (Pressed()) state |= gfx::DFCS_PUSHED;
  if (!Enabled()) state |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(c->Handle(), BoxRect(), gfx::DFC_BUTTON, state);
  DrawCheckCaption(this, c, Caption(), CaptionRect(), UseRightToLeftReading(), Focused());
}

// --- TRadioButton.

TRadioButton::TRadioButton(rtl::TComponent* AOwner) : TButtonControl(AOwner) {}

void TRadioButton::Construct() {
  TButtonControl::Construct();
  SetBounds(FLeft, FTop, 113, 17);
}

// BM_SETCHECK changes this button's mark alone: siblings, the tab stop and events are left to
// SetChecked. Here BST_INDETERMINATE counts as unchecked.
void TRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::BM_GETCHECK:
      Message.Result = FChecked ? win::BST_CHECKED : win::BST_UNCHECKED;
      return;
    case win::BM_SETCHECK: {
      const bool value = Message.WParam == win::BST_CHECKED;
      if (value != FChecked) {
        FChecked = value;
        Invalidate();
      }
      Message.Result = 0;
      return;
    }
    case win::CM_DIALOGCHAR: return CMDialogCharClicks(Message);
    default: return TButtonControl::Dispatch(Message);
  }
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

// Checking B while A is checked stores B's state, unchecks A through this same method, then calls
// Changed and Click for B. By the time B's OnClick runs, A is already cleared. Checking a button
// that is checked already does nothing, so a repeated click fires no event.
void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // The checked button is where Tab enters the group.
  SetTabStop(Value);
  if (HandleAllocated()) Perform(win::BM_SETCHECK, Value ? win::BST_CHECKED : win::BST_UNCHECKED, 0);
  Invalidate();
  // Unchecking ends here, with no Changed or Click. This also stops the recursion, as the siblings
  // below are only ever passed false.
  if (!Value) return;
  if (FParent != nullptr) {
    // The group is the radio buttons directly inside the same parent; other controls fail the cast
    // and are passed over.
    for (int i = 0; i < FParent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(FParent->Controls(i));
      if (sibling != nullptr && sibling != this) sibling->SetChecked(false);
    }
  }
  // Unlike in the check box, Changed runs even while clicks are disabled.
  Changed();
  if (!ClicksDisabled()) Click();
}

void TRadioButton::ButtonClicked() { SetChecked(true); }

void TRadioButton::DoEnter() {
  TButtonControl::DoEnter();
  // Moving through the group with the arrow keys checks the button reached.
  const bool byArrow = win::GetKeyState(win::VK_LEFT) < 0 || win::GetKeyState(win::VK_RIGHT) < 0 ||
                       win::GetKeyState(win::VK_UP) < 0 || win::GetKeyState(win::VK_DOWN) < 0;
  // GetKeyState is negative while a key is held, so focus arriving by Tab or from code, with no
  // arrow key down, leaves the choice alone. While clicks are disabled, arrows move the focus
  // without checking.
  if (byArrow && !FChecked && !ClicksDisabled()) SetChecked(true);
}

void TRadioButton::Paint() {
  gfx::TCanvas* c = Canvas();
  FillBackground(this, c);
  const bool captionLeft = IsCaptionOnLeft(FAlignment, UseRightToLeftAlignment());
  const TRect client = ClientRect();
  const TRect mark = MarkRect(client, captionLeft);
  // The round mark: a sunken ring, the well (face-coloured when pressed or disabled) and
  // the dot when checked.
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(gfx::psSolid);
  c->Pen()->SetColor(gfx::clBtnShadow);
  c->Brush()->SetStyle(gfx::bsSolid);
  // The ellipse is outlined by the pen and filled by the brush, so one call draws both ring and
  // well.
  c->Brush()->SetColor(Pressed() || !Enabled() ? gfx::clBtnFace : gfx::clWindow);
  c->Ellipse(mark);
  if (FChecked) {
    TRect dot = mark;
    // Taking 4 pixels off each side of the 13-pixel mark leaves a dot of 5 by 5. Pen and brush get
    // the same colour so that the dot shows no outline.
    gfx::InflateRect(dot, -4, -4);
    const TColor dotColor = Enabled() ? gfx::clWindowText : gfx::clBtnShadow;
    c->Pen()->SetColor(dotColor);
    c->Brush()->SetColor(dotColor);
    c->Ellipse(dot);
  }
  DrawCheckCaption(this, c, Caption(), TextRect(client, captionLeft), UseRightToLeftReading(), Focused());
}

}  // namespace ui
