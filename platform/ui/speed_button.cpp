// TSpeedButton: the press state machine (down while pressed over, a click on release
// over it), the groups whose buttons stay down one at a time, hot tracking for flat
// buttons, and the classic face with its glyph and caption.

#include <algorithm>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/text.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_internal.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

namespace ui {

// Runs a windowless button through its mouse press, its group and its painting. FState is what
// Paint draws, FDown is the lasting state of a grouped button, FDragging marks a press in progress
// and FMouseInControl marks the pointer as over the button. The mouse methods move FState during a
// press, and the release settles FDown before it calls Click. Grouped buttons keep in step through
// a CM_BUTTONPRESSED message broadcast by their parent, so a button without a parent affects no
// other.
TSpeedButton::TSpeedButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  FGlyph.reset(rtl::Create<gfx::TBitmap>());
  FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

void TSpeedButton::Construct() {
  TGraphicControl::Construct();
  // The click comes from the release over the button, not from the click events.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  SetBounds(FLeft, FTop, 23, 22);
  SetColor(gfx::clBtnFace);
  SetParentFont(true);
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_BUTTONPRESSED: return CMButtonPressed(Message);
    case win::CM_DIALOGCHAR: return CMDialogChar(Message);
    case win::CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case win::CM_MOUSEENTER: return CMMouseEnter(Message);
    case win::CM_MOUSELEAVE: return CMMouseLeave(Message);
    case win::WM_LBUTTONDBLCLK:
      TGraphicControl::Dispatch(Message);
      // The second press of a double click on a down button is its double click, after the
      // whole press (a descendant's MouseDown presses its own button first).
      if (FDown) DblClick();
      return;
    default: return TGraphicControl::Dispatch(Message);
  }
}

// --- The press.

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // A button that is already down keeps its bsExclusive look during the press; only one that is up
  // changes to bsDown.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // While a press is in progress the face follows the pointer: a button that is up shows as
  // pressed only while the pointer is over it, and one that is down does not change.
  if (FDragging) {
    const bool Inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    const TButtonState NewState = Inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
    if (NewState != FState) {
      FState = NewState;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    UpdateTracking();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  // Worked out before the branches below change FState, since the click depends on the state the
  // press ended in.
  const bool Inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  // A press whose state went back up meanwhile (a descendant's rule) is no click.
  const bool DoClick = Inside && (FState == bsDown || FState == bsExclusive);
  // Outside a group the button springs back up. Clearing FMouseInControl lets UpdateTracking at
  // the end find afresh whether the pointer is still over it.
  if (FGroupIndex == 0) {
    FState = bsUp;
    FMouseInControl = false;
    Invalidate();
  } else if (DoClick) {
    // For a down button whose group must keep one down, SetDown refuses the change and the button
    // stays down. The click still follows.
    SetDown(!FDown);
    if (FDown) Invalidate();
  } else {
    if (FDown) FState = bsExclusive;
    Invalidate();
  }
  // Click comes after the state is settled, so its handler already sees the new Down.
  if (DoClick) Click();
  UpdateTracking();
}

// --- Down and the groups.

void TSpeedButton::SetDown(bool Value) {
  // Only a button in a group can stay down; in group 0 a request for true becomes false.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // Past the test above, a button that is down is being asked to come up, which is refused unless
  // the group allows all its buttons up.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    FState = bsExclusive;
    Invalidate();
    // Must follow the change of FDown, because the other buttons read the sender's Down when the
    // message reaches them.
    UpdateExclusive();
  } else {
    FState = bsUp;
    Invalidate();
  }
}

// Joining a group announces this button to it: if it is down, another down button there comes up,
// and the others take over its AllowAllUp.
void TSpeedButton::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || FParent == nullptr) return;
  TMessage Message{win::CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  FParent->Broadcast(Message);
}

// Reaches the parent's controls from UpdateExclusive, with the group in WParam and the sending
// button in LParam. A button ignores its own message and those of other groups.
void TSpeedButton::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != static_cast<WPARAM>(FGroupIndex) || FGroupIndex == 0) return;
  auto* Sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
  if (Sender == this) return;
  if (Sender->Down() && FDown) {
    // Set directly rather than through SetDown, which would refuse to bring the button up when
    // AllowAllUp is off. An attached action is unchecked as well, so it agrees with the button.
    FDown = false;
    FState = bsUp;
    if (auto* Action = dynamic_cast<TCustomAction*>(this->Action()); Action != nullptr) Action->SetChecked(false);
    Invalidate();
  }
  // The group shares one AllowAllUp.
  FAllowAllUp = Sender->AllowAllUp();
}

// --- The pointer over the button.

void TSpeedButton::UpdateTracking() {
  if (!Enabled() || FParent == nullptr || !FParent->HandleAllocated()) return;
  TPoint P{};
  win::GetCursorPos(P);
  const bool Over = FindDragTarget(P, true) == this;
  if (Over == FMouseInControl) return;
  FMouseInControl = Over;
  Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::Dispatch(Message);
  if (Message.LParam != 0 && Message.LParam != reinterpret_cast<LPARAM>(this)) return;
  // Not while another control holds the mouse, as during a drag elsewhere.
  if (!FMouseInControl && Enabled() && FDragMode != dmAutomatic && win::GetCapture() == 0) {
    FMouseInControl = true;
    Invalidate();
  }
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::Dispatch(Message);
  if (Message.LParam != 0 && Message.LParam != reinterpret_cast<LPARAM>(this)) return;
  // During a press the hot state is kept even when the pointer leaves; MouseUp brings it up to
  // date.
  if (FMouseInControl && Enabled() && !FDragging) {
    FMouseInControl = false;
    Invalidate();
  }
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::Dispatch(Message);
  // Disabling ends a press in progress, so a later release is no click. FState itself is brought
  // into line by Paint.
  if (!Enabled()) {
    FMouseInControl = false;
    FDragging = false;
  }
  UpdateTracking();
  Invalidate();
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
  if (detail::IsAccel(Message.WParam, Caption()) && Enabled() && Visible() && FParent != nullptr &&
      FParent->Showing()) {
    Click();
    // Marks the accelerator as handled, and the inherited handling is skipped.
    Message.Result = 1;
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  // Derives the drawn state from the loaded properties, whatever order they were set in.
  FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
}

void TSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* Action = dynamic_cast<TCustomAction*>(Sender);
  if (Action == nullptr) return;
  ApplyActionToControl(this, Action, CheckDefaults);
  // The group comes before the checked state, because SetDown turns true into false while the
  // group is 0.
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(Action->GroupIndex());
  if (!CheckDefaults || !FDown) {
    // An action's checked state may bring a down button up.
    const bool SavedAllUp = FAllowAllUp;
    FAllowAllUp = true;
    SetDown(Action->Checked());
    FAllowAllUp = SavedAllUp;
  }
  // The action's picture, when the button has none of its own.
  TCustomActionList* List = Action->ActionList();
  // The index must lie from 0 to Count - 1, and a button with a glyph keeps it. The list's picture
  // is a single image, hence the glyph count of 1.
  if (FGlyph->Empty() && List != nullptr && List->Images() != nullptr && Action->ImageIndex() >= 0 &&
      Action->ImageIndex() < List->Images()->Count()) {
    List->Images()->GetBitmap(Action->ImageIndex(), FGlyph.get());
    FNumGlyphs = 1;
    Invalidate();
  }
}

// --- Appearance.

void TSpeedButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TSpeedButton::SetGlyph(gfx::TBitmap* Value) {
  // Null empties the bitmap but keeps the object, which Paint and ActionChange use without a null
  // test.
  if (Value != nullptr)
    FGlyph->Assign(Value);
  else
    FGlyph->SetSize(0, 0);
  Invalidate();
}

void TSpeedButton::GlyphChanged(TObject* Sender) {
  (void)Sender;
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  // Clamped before the comparison, so 7 becomes 4 and causes no repaint when the count is already
  // 4.
  Value = std::clamp(Value, 1, 4);
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  Value = std::max(Value, -1);
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::Paint() {
  // Brings FState into line with Enabled before anything is drawn; a button enabled again returns
  // to down or up according to FDown and its group.
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  TRect PaintRect = ClientRect();
  const bool IsDown = FState == bsDown || FState == bsExclusive;
  if (!FFlat) {
    // The adjust flag shrinks PaintRect to the inside of the frame, where the dither, glyph and
    // caption go.
    unsigned Flags = gfx::DFCS_BUTTONPUSH | gfx::DFCS_ADJUSTRECT;
    if (IsDown) Flags |= gfx::DFCS_PUSHED;
    gfx::DrawFrameControl(C->Handle(), PaintRect, gfx::DFC_BUTTON, Flags);
  } else {
    // A flat button has an edge only while pressed, down or under the pointer; otherwise it is
    // just filled, or left alone when transparent.
    if (IsDown || (FMouseInControl && FState != bsDisabled)) {
      TRect Edge = PaintRect;
      C->Brush()->SetStyle(gfx::bsSolid);
      C->Brush()->SetColor(Color());
      C->RequiredState({gfx::csHandleValid, gfx::csBrushValid});
      gfx::DrawEdge(C->Handle(), Edge, IsDown ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER,
                    gfx::BF_RECT | (FTransparent ? 0u : gfx::BF_MIDDLE));
    } else if (!FTransparent) {
      C->Brush()->SetStyle(gfx::bsSolid);
      C->Brush()->SetColor(Color());
      C->FillRect(PaintRect);
    }
    // Done with or without an edge, so the glyph and caption do not shift when the edge appears.
    gfx::InflateRect(PaintRect, -1, -1);
  }
  TPoint Offset{0, 0};
  if (IsDown) {
    if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
      // A button that stays down shows the dithered face.
      C->Brush()->SetStyle(gfx::bsSolid);
      C->Brush()->SetPattern(
          gfx::CreateDitherPattern(static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnFace)),
                                   static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnHighlight))));
      C->FillRect(PaintRect);
      // Takes the pattern off again so that it does not carry over into later drawing with this
      // brush.
      C->Brush()->SetPattern(nullptr);
    }
    // The contents move one pixel right and down to look pressed.
    Offset = TPoint{1, 1};
  }
  unsigned BiDiFlags = 0;
  if (UseRightToLeftReading()) BiDiFlags |= gfx::DT_RTLREADING;
  detail::DrawButtonGlyphAndText(C, PaintRect, Offset, Caption(), FGlyph.get(), FNumGlyphs, FLayout, FMargin, FSpacing,
                                 FState, BiDiFlags);
}

}  // namespace ui
