// The tool bar and its buttons: the row layout, the buttons' faces, their pressed look
// under the mouse, check buttons and their groups.

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/text.h"
#include "platform/ui/actions.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_internal.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// A separator's width unless the program gives it another.
constexpr int kSeparatorWidth = 8;
// Room around a caption on a button that shows captions.
constexpr int kCaptionMargin = 6;

}  // namespace

// --- TToolButton.

TToolButton::TToolButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {}

void TToolButton::Construct() {
  TGraphicControl::Construct();
  // With the mouse captured during a press, MouseMove and MouseUp still arrive when the pointer
  // has left the button.
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Exclude(csSetCaption);
  // Quick clicks on a check button each toggle it: a second press is a press.
  FControlStyle.Exclude(csDoubleClicks);
  SetBounds(0, 0, 23, 22);
}

void TToolButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_MOUSEENTER:
      TGraphicControl::Dispatch(Message);
      SetMouseOver(true);
      return;
    case win::CM_MOUSELEAVE:
      TGraphicControl::Dispatch(Message);
      // While the button is held, MouseMove decides from the pointer's position whether it looks
      // pressed, so a leave message must not interfere.
      if (!FMouseHeld) SetMouseOver(false);
      return;
    case win::CM_TEXTCHANGED:
      TGraphicControl::Dispatch(Message);
      // A wider caption may widen every button of a bar that shows captions.
      if (TToolBar* bar = ToolBar(); bar != nullptr && bar->ShowCaptions()) bar->Realign();
      // The new caption may leave the button's bounds unchanged, so the face is repainted whether
      // or not the bar was laid out again.
      Invalidate();
      return;
    default:
      TGraphicControl::Dispatch(Message);
  }
}

// Null when there is no parent or the parent is not a tool bar; callers check for this.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(FParent); }

int TToolButton::Index() const {
  TToolBar* Bar = ToolBar();
  return Bar != nullptr ? Bar->IndexOfControl(this) : -1;
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (FStyle == Value) return;
  // Read before FStyle changes, so that only a crossing between separator and button touches the
  // click style and the width.
  const bool WasSeparator = IsSeparator();
  FStyle = Value;
  if (IsSeparator() != WasSeparator) {
    if (IsSeparator()) {
      FControlStyle.Exclude(csClickEvents);
      SetWidth(kSeparatorWidth);
    } else {
      // The width is left alone here: on a tool bar, the Realign below gives the button the common
      // button width.
      FControlStyle.Include(csClickEvents);
    }
  }
  if (FStyle != tbsCheck && FDown) FDown = false;
  if (FParent != nullptr) FParent->Realign();
  Invalidate();
}

// A group is an unbroken run of grouped check buttons in the bar's order. With check buttons A and
// B, a separator, then check button C, the group of A is A and B, and C stands alone. A button
// without a bar, of another style or not grouped is a group of one.
std::vector<TToolButton*> TToolButton::Group() {
  TToolBar* Bar = ToolBar();
  if (Bar == nullptr || FStyle != tbsCheck || !FGrouped) return {this};
  // Answers the control as a button if it can belong to a group, otherwise null; a null ends the
  // run in both searches below.
  auto InGroup = [](TControl* C) {
    auto* B = dynamic_cast<TToolButton*>(C);
    return B != nullptr && B->FStyle == tbsCheck && B->FGrouped ? B : nullptr;
  };
  const int Me = Bar->IndexOfControl(this);
  int First = Me;
  while (First > 0 && InGroup(Bar->BarControls(First - 1)) != nullptr) --First;
  int Last = Me;
  while (Last + 1 < Bar->BarControlCount() && InGroup(Bar->BarControls(Last + 1)) != nullptr) ++Last;
  std::vector<TToolButton*> Result;
  for (int I = First; I <= Last; ++I) Result.push_back(InGroup(Bar->BarControls(I)));
  return Result;
}

void TToolButton::SetDown(bool Value) {
  if (FDown == Value) return;
  FDown = Value;
  // Only going down affects the others. Setting Down to false may leave a group with no button
  // down; the rule against that is kept in Click.
  if (Value)
    for (TToolButton* Other : Group())
      if (Other != this && Other->FDown) {
        // Cleared directly: this button is already marked down, and the others need only come up
        // and repaint.
        Other->FDown = false;
        Other->Invalidate();
      }
  Invalidate();
}

void TToolButton::SetGrouped(bool Value) {
  if (FGrouped == Value) return;
  // Set before Group is called, since Group answers just this button while FGrouped is false.
  FGrouped = Value;
  // Joining a group with a down button keeps only the first down one down.
  if (FDown && Value)
    for (TToolButton* Other : Group())
      if (Other != this && Other->FDown) {
        // The joining button is the one that comes up, wherever the button already down stands in
        // the group.
        FDown = false;
        Invalidate();
        break;
      }
}

void TToolButton::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

void TToolButton::SetMenuItem(TMenuItem* Value) {
  if (FMenuItem == Value) return;
  // Each menu item held is registered for free notification and released when replaced, so that
  // Notification can clear the pointer when the item is destroyed.
  if (FMenuItem != nullptr) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
  if (FDropdownMenu == Value) return;
  if (FDropdownMenu != nullptr) FDropdownMenu->RemoveFreeNotification(this);
  // Same pairing as for the menu item: the old menu's notification is dropped above and the new
  // one's requested below.
  FDropdownMenu = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TToolButton::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  // Without this the button would keep a pointer to a destroyed component.
  if (AComponent == FMenuItem) FMenuItem = nullptr;
  if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
}

void TToolButton::Click() {
  if (IsSeparator()) return;
  if (FStyle == tbsCheck) {
    // The state changes before the inherited Click, so whatever that runs sees the new Down. An up
    // button goes down; a down one comes up if it is ungrouped or all may be up. Otherwise it
    // stays down, and the click still goes through.
    if (!FDown)
      SetDown(true);
    else if (!FGrouped || FAllowAllUp)
      SetDown(false);
  }
  TGraphicControl::Click();
}

void TToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* Action = dynamic_cast<TCustomAction*>(Sender);
  if (Action == nullptr) return;
  ApplyActionToControl(this, Action, CheckDefaults);
  // With CheckDefaults, values the program has already set win: a button that is down stays down,
  // and an image index of 3 is kept because it is not -1. Without it the action's values replace
  // both.
  if (!CheckDefaults || !FDown) SetDown(Action->Checked());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(Action->ImageIndex());
}

// --- The mouse: the button shows pressed while held with the pointer over it.

void TToolButton::SetMouseOver(bool Value) {
  // MouseMove calls this for every move during a press, so only a real change repaints.
  if (FMouseOver == Value) return;
  FMouseOver = Value;
  Invalidate();
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || IsSeparator() || !Enabled()) return;
  // Marks a press that began here; MouseUp ends only such a press.
  FMouseHeld = true;
  // Set directly, not through SetMouseOver: the pointer is usually over the button already, and
  // SetMouseOver would then skip the repaint that shows it pressed.
  FMouseOver = true;
  Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FMouseHeld) SetMouseOver(gfx::PtInRect(ClientRect(), TPoint{X, Y}));
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FMouseHeld) {
    // Ended before the inherited MouseUp, so anything it calls finds the button released. Only
    // FMouseHeld is tested, so a button disabled during the press still lets go.
    FMouseHeld = false;
    // A leave message during the press was ignored, so the hover state is taken afresh from where
    // the mouse was released.
    FMouseOver = gfx::PtInRect(ClientRect(), TPoint{X, Y});
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

// --- Painting.

void TToolButton::Paint() {
  gfx::TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (IsSeparator()) {
    if (FStyle == tbsDivider) {
      // A strip two pixels wide in the middle: a separator of width 8 gets its line from 3 to 5.
      // Other separators draw nothing and show the bar's background.
      TRect Line{R.Width() / 2 - 1, R.Top, R.Width() / 2 + 1, R.Bottom};
      gfx::DrawEdge(C->Handle(), Line, gfx::EDGE_ETCHED, gfx::BF_LEFT);
    }
    return;
  }
  TToolBar* Bar = ToolBar();
  const bool Flat = Bar != nullptr && Bar->Flat();
  const bool IsPressed = Pressed();
  if (!Flat) {
    // DFCS_ADJUSTRECT makes DrawFrameControl shrink R to the inside of the frame, and the image
    // and caption are placed in what is left.
    unsigned Flags = gfx::DFCS_BUTTONPUSH | gfx::DFCS_ADJUSTRECT;
    if (IsPressed) Flags |= gfx::DFCS_PUSHED;
    gfx::DrawFrameControl(C->Handle(), R, gfx::DFC_BUTTON, Flags);
  } else {
    // A flat button has an edge only while pressed, or while enabled with the mouse over it.
    if (IsPressed || (FMouseOver && Enabled())) {
      TRect Edge = R;
      gfx::DrawEdge(C->Handle(), Edge, IsPressed ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER, gfx::BF_RECT);
    }
    // Shrunk whether or not an edge was drawn, so the image does not jump when the edge appears
    // under the mouse.
    gfx::InflateRect(R, -1, -1);
  }
  const int Shift = IsPressed ? 1 : 0;
  gfx::TCustomImageList* Images = Bar != nullptr ? Bar->Images() : nullptr;
  // An index outside the list, such as -1, counts as no image, and the caption then gets the whole
  // height.
  const bool HasImage = Images != nullptr && FImageIndex >= 0 && FImageIndex < Images->Count();
  const bool HasCaption = Bar != nullptr && Bar->ShowCaptions();
  C->SetFont(Font());
  int TextTop = R.Top;
  if (HasImage) {
    // With a caption the image sits two pixels from the top to leave room below; alone it is
    // centred, so a height of 16 in a space of 20 also starts at 2.
    const int ImageTop = HasCaption ? R.Top + 2 : R.Top + (R.Height() - Images->Height()) / 2;
    Images->Draw(C, R.Left + (R.Width() - Images->Width()) / 2 + Shift, ImageTop + Shift, FImageIndex, Enabled());
    // Kept without Shift, which TextRect adds itself; otherwise a pressed caption would move down
    // twice.
    TextTop = ImageTop + Images->Height();
  }
  if (HasCaption) {
    TRect TextRect{R.Left + Shift, TextTop + Shift, R.Right + Shift, R.Bottom + Shift};
    const unsigned Flags = gfx::DT_CENTER | gfx::DT_SINGLELINE | (HasImage ? gfx::DT_TOP : gfx::DT_VCENTER);
    C->Brush()->SetStyle(gfx::bsClear);
    if (Enabled())
      detail::CanvasDrawText(C, Caption(), TextRect, Flags);
    else
      detail::DrawDisabledText(C, Caption(), TextRect, Flags);
  }
}

// --- TToolBar.

TToolBar::TToolBar(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TToolBar::Construct() {
  TCustomControl::Construct();
  FControlStyle.Include(csAcceptsControls);
  SetColor(gfx::clBtnFace);
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

void TToolBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_CONTROLCHANGE: return CMControlChange(Message);
    default:
      TCustomControl::Dispatch(Message);
  }
}

void TToolBar::CMControlChange(TMessage& Message) {
  // WParam carries the control; a non-zero LParam means it was inserted, zero that it was removed.
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  if (Message.LParam != 0) {
    // A control already listed is not added again, so it keeps one place and one index. New
    // controls go to the end of the row.
    if (std::find(FBarControls.begin(), FBarControls.end(), Control) == FBarControls.end())
      FBarControls.push_back(Control);
  } else {
    FBarControls.erase(std::remove(FBarControls.begin(), FBarControls.end(), Control), FBarControls.end());
  }
  // No layout is done while the bar is being destroyed and its controls are leaving.
  if (!ComponentState().Contains(rtl::csDestroying)) Realign();
}

int TToolBar::IndexOfControl(const TControl* Control) const {
  auto It = std::find(FBarControls.begin(), FBarControls.end(), Control);
  // The index counts every control on the bar, not just tool buttons; -1 means the control is not
  // listed.
  return It == FBarControls.end() ? -1 : static_cast<int>(It - FBarControls.begin());
}

std::vector<TToolButton*> TToolBar::ButtonList() const {
  std::vector<TToolButton*> Result;
  for (TControl* C : FBarControls)
    if (auto* B = dynamic_cast<TToolButton*>(C)) Result.push_back(B);
  return Result;
}

void TToolBar::SetButtonWidth(int Value) {
  // A negative width is refused and the old one stays. With captions shown, the accepted value is
  // a minimum that ButtonSize may exceed.
  if (FButtonWidth == Value || Value < 0) return;
  FButtonWidth = Value;
  Realign();
}

void TToolBar::SetButtonHeight(int Value) {
  if (FButtonHeight == Value || Value < 0) return;
  FButtonHeight = Value;
  Realign();
}

void TToolBar::SetIndent(int Value) {
  if (FIndent == Value || Value < 0) return;
  FIndent = Value;
  Realign();
}

void TToolBar::SetImages(gfx::TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value != nullptr) Value->FreeNotification(this);
  // The image height is part of ButtonSize when captions show, so the row is laid out again; the
  // repaint covers new pictures of the same size.
  Realign();
  Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
  if (FShowCaptions == Value) return;
  FShowCaptions = Value;
  Realign();
  Invalidate();
}

void TToolBar::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  // Flat changes the buttons' faces but no sizes, so they are repainted without a new layout.
  for (TToolButton* B : ButtonList()) B->Invalidate();
}

void TToolBar::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
}

TSize TToolBar::ButtonSize() {
  TSize Size{FButtonWidth, FButtonHeight};
  if (!FShowCaptions) return Size;
  // Measures on a screen context, because a layout may be asked for before the bar has a window.
  detail::TMeasureCanvas Measure(Font());
  int TextWidth = 0;
  // The widest caption sets one width for all the buttons; separators do not count.
  for (TToolButton* B : ButtonList())
    if (!B->IsSeparator()) TextWidth = std::max(TextWidth, Measure.Canvas()->TextWidth(B->Caption()));
  const int TextHeight = Measure.Canvas()->TextHeight(u"Wg");
  const int ImageHeight = FImages != nullptr ? FImages->Height() + 2 : 0;
  // With a ButtonWidth of 23 and a widest caption of 40, the width is 40 + 12 = 52. With images 16
  // high and text 13 high, the height is 18 + 13 + 6 = 37, unless ButtonHeight is larger.
  Size.cx = std::max(Size.cx, TextWidth + 2 * kCaptionMargin);
  Size.cy = std::max(Size.cy, ImageHeight + TextHeight + kCaptionMargin);
  return Size;
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  (void)AControl;
  AdjustClientRect(Rect);
  FControlState.Include(csAligning);
  // Measured once before the loop, since all buttons share the size and measuring goes through
  // every caption.
  const TSize Button = ButtonSize();
  int X = Rect.Left + FIndent;
  for (TControl* C : FBarControls) {
    // A hidden control takes no room; those after it close up.
    if (!C->Visible()) continue;
    auto* B = dynamic_cast<TToolButton*>(C);
    // Other controls keep their own size; a separator keeps its width but takes the button height.
    // With no indent and a left edge of 0, a button of 23, a separator of 8 and another button
    // start at 0, 23 and 31.
    const int W = B == nullptr ? C->Width() : B->IsSeparator() ? B->Width() : Button.cx;
    const int H = B == nullptr ? C->Height() : Button.cy;
    C->SetBounds(X, Rect.Top, W, H);
    X += W;
  }
  FControlState.Exclude(csAligning);
  // Left until every control has its place and the aligning flag is off again, so the bar is sized
  // to the finished row.
  if (AutoSize()) AdjustSize();
}

void TToolBar::Paint() {
  gfx::TCanvas* C = Canvas();
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Color());
  // Only the background is painted here; the buttons draw themselves on top of it.
  C->FillRect(ClientRect());
}

}  // namespace ui
