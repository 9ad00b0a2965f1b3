// TControl: construction and destruction, the parent, bounds and constraints, the
// properties a child takes from its parent (font, colour, Ctl3D, hints, bidi mode) with
// their CM_PARENT* notices, text, scaling, the action link and the root of message
// dispatch.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/actions.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"

namespace ui {

// Keeps the state shared by controls with and without a window, and turns changes to it into
// messages. A setter stores the value and calls Perform, which goes through FWindowProc to WndProc
// and on to Dispatch, where a handler repaints or copies a value from the parent. Moves and size
// changes meet in SetBounds, which has CheckNewSize adjust the size, sends a notice and asks the
// parent to align again. The FParent flags of colour, font, Ctl3D, hint and bidi mode say that the
// value follows the parent; the plain setters clear them, so the handlers that copy from the
// parent set them again.
bool NewStyleControls = true;


// --- TSizeConstraints.

void TSizeConstraints::SetMinWidth(int Value) {
  // A negative limit becomes 0, which DoConstrainedResize reads as no limit.
  Value = std::max(Value, 0);
  if (FMinWidth == Value) return;
  FMinWidth = Value;
  // The limit set last wins: with a maximum of 80, a new minimum of 100 lifts the maximum to 100.
  // A maximum of 0 stays 0, because it means unlimited.
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(int Value) {
  Value = std::max(Value, 0);
  if (FMinHeight == Value) return;
  FMinHeight = Value;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  Value = std::max(Value, 0);
  if (FMaxWidth == Value) return;
  // The same rule the other way round: with a minimum of 100, a maximum of 60 lowers the minimum
  // to 60. A new maximum of 0 lifts the limit and leaves the minimum alone.
  if (Value > 0 && Value < FMinWidth) FMinWidth = Value;
  FMaxWidth = Value;
  Change();
}

void TSizeConstraints::SetMaxHeight(int Value) {
  Value = std::max(Value, 0);
  if (FMaxHeight == Value) return;
  if (Value > 0 && Value < FMinHeight) FMinHeight = Value;
  FMaxHeight = Value;
  Change();
}

void TSizeConstraints::Assign(rtl::TPersistent* Source) {
  // The four fields are copied directly, not through the setters, so the owner gets one notice and
  // never sees a half-copied set.
  if (auto* other = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    Change();
    return;
  }
  rtl::TPersistent::Assign(Source);
}

// For a control's own constraints this reaches TControl::ConstraintsChanged, which puts the
// current size through the new limits.
void TSizeConstraints::Change() {
  if (FOnChange) FOnChange(this);
}

// --- Construction and destruction.

// A control needs the application object from its first line on, and a window system
// before its first window; made without them it would fail much later and far away (a null
// object deep in layout or painting). A program that forgot the start-up is told which call
// it lacks, and stops, as toolkits do.
void detail::RequireLibraryStarted(bool WindowSystem) {
  // The TControl constructor passes false, so a control can be made while no window system is
  // installed yet.
  if (Application() != nullptr && (!WindowSystem || win::WindowSystemInstalled())) return;
  std::fputs("the library is not started: call vd::InitializeLibrary() first "
             "(vd/grids/start/library.h; it starts the units and the window system)\n",
             stderr);
  std::abort();
}

TControl::TControl(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  detail::RequireLibraryStarted(false);
  FFont.reset(rtl::Create<gfx::TFont>());
  // Attached only after the font exists, so that creating it does not run FontObjectChanged, which
  // would clear FParentFont.
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontObjectChanged));
  FConstraints.reset(rtl::Create<TSizeConstraints>());
  FConstraints->SetOnChange(TNotifyEvent(this, &TControl::ConstraintsChanged));
  // Perform sends through this function object, so replacing it lets other code see a message
  // ahead of WndProc. It captures this and must not be called after the control is gone.
  FWindowProc = [this](TMessage& Message) { WndProc(Message); };
}

TControl::~TControl() = default;

void TControl::Construct() { rtl::TComponent::Construct(); }

void TControl::Destroy() {
  detail::ControlDestroying(this);
  SetParent(nullptr);
  // The field is cleared before the link is freed, so Action() answers null meanwhile instead of
  // reaching into a dying link.
  rtl::Free(std::exchange(FActionLink, nullptr));
  rtl::TComponent::Destroy();
}

// --- Messages.

void TControl::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  if (msg >= win::WM_MOUSEFIRST && msg <= win::WM_MOUSELAST) {
    // Without csDoubleClicks a second press is just a press.
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (msg) {
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDBLCLK:
        case win::WM_MBUTTONDBLCLK:
          // The down and double-click codes of the three buttons lie the same distance apart, so
          // one subtraction serves them all: 0x203 becomes 0x201 and 0x206 becomes 0x204. Message
          // itself is changed, so Dispatch sees a press too.
          Message.Msg -= win::WM_LBUTTONDBLCLK - win::WM_LBUTTONDOWN;
          break;
        default:
          break;
      }
    }
    switch (Message.Msg) {
      case win::WM_LBUTTONDOWN:
      case win::WM_LBUTTONDBLCLK:
        if (FDragMode == dmAutomatic) BeginDrag(false);
        FControlState.Include(csLButtonDown);
        break;
      case win::WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        // The drag ends before the release is dispatched, so the handlers of the release already
        // find FDragging false.
        if (FDragging) EndDrag(true);
        break;
      default:
        break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  // The whole mouse range leaves here, so a case for a single mouse message added to the switch
  // below would not be reached.
  if (Message.Msg >= win::WM_MOUSEFIRST && Message.Msg <= win::WM_MOUSELAST) return MouseMessage(Message);
  switch (Message.Msg) {
    case win::WM_CONTEXTMENU: return WMContextMenu(Message);
    case win::WM_CANCELMODE: return WMCancelMode(Message);
    case win::CM_CANCELMODE: return CMCancelMode(Message);
    case win::CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case win::CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case win::CM_FONTCHANGED: return CMFontChanged(Message);
    case win::CM_COLORCHANGED: return CMColorChanged(Message);
    case win::CM_PARENTFONTCHANGED: return CMParentFontChanged(Message);
    case win::CM_PARENTCOLORCHANGED: return CMParentColorChanged(Message);
    case win::CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(Message);
    case win::CM_PARENTBIDIMODECHANGED: return CMParentBiDiModeChanged(Message);
    case win::CM_PARENTCTL3DCHANGED: return CMParentCtl3DChanged(Message);
    case win::CM_MOUSEENTER: return CMMouseEnter(Message);
    case win::CM_MOUSELEAVE: return CMMouseLeave(Message);
    case win::CM_HITTEST: return CMHitTest(Message);
    case win::CM_MOUSEWHEEL: return CMMouseWheel(Message);
    case win::CM_GESTURE: return CMGesture(Message);
    // Notices for descendants to act on; none goes on to the window's default handling.
    case win::CM_HINTSHOW:
    case win::CM_CURSORCHANGED:
    case win::CM_SHOWHINTCHANGED: return;
    case win::CM_TEXTCHANGED: return CMTextChanged(Message);
    // CM_CHANGED, CM_CTL3DCHANGED and CM_BIDIMODECHANGED have no case above and end here, where
    // DefaultHandler ignores them.
    default: return DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  // A control without a window keeps its text itself.
  switch (Message.Msg) {
    case win::WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FText.size());
      break;
    case win::WM_GETTEXT: {
      // WParam: the buffer's room, terminator included; the answer: characters copied.
      auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (buffer == nullptr || Message.WParam == 0) break;
      // The test above keeps WParam from being 0, so the subtraction cannot wrap. With room for 5
      // and a text of 7 characters, 4 are copied and the terminator goes to index 4.
      const size_t count = std::min(FText.size(), static_cast<size_t>(Message.WParam) - 1);
      std::copy_n(FText.data(), count, buffer);
      buffer[count] = u'\0';
      Message.Result = static_cast<LRESULT>(count);
      break;
    }
    case win::WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(Message.LParam);
      // Writes FText directly, without the comparison and the CM_TEXTCHANGED notice that SetText
      // has.
      FText = text != nullptr ? String(text) : String();
      Message.Result = 1;
      break;
    }
    default:
      break;
  }
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  // Every hand-over of the wheel is a Perform: this is where a road that comes back to a
  // control it passed ends.
  if (Msg == win::CM_MOUSEWHEEL && detail::OnWheelRoad(this)) return 0;
  // Filled for wheel messages only, but declared out here so that the step lasts until the handler
  // below has finished, also when it ends with an exception.
  std::optional<detail::TWheelRoadStep> wheelStep;
  if (Msg == win::CM_MOUSEWHEEL) wheelStep.emplace(this);
  if (FWindowProc)
    FWindowProc(message);
  else
    WndProc(message);
  return message.Result;
}

// --- Parent.

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw rtl::EInvalidOperation(u"A control cannot have itself as its parent");
  // Walks up from the new parent; meeting this control there would close a loop and make later
  // walks up the chain endless. If A holds B and B holds C, giving A the parent C visits C, B, A
  // and throws. The checks come before RemoveControl, so a refused parent leaves the control where
  // it was.
  for (TWinControl* p = AParent; p != nullptr; p = p->Parent())
    if (p == this) throw rtl::EInvalidOperation(u"A control cannot be its own parent's parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) {
    AParent->InsertControl(this);
    // The anchors keep distances to the parent's edges, so they are measured afresh against the
    // new one.
    UpdateAnchorRules();
  }
}

rtl::TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(rtl::TComponent* Value) {
  // A component that is not a windowed control is ignored, and so is null: this way in cannot
  // detach a control.
  if (auto* p = dynamic_cast<TWinControl*>(Value)) SetParent(p);
}

void TControl::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // Answers the FreeNotification request made in SetPopupMenu, so that no pointer to a freed menu
  // stays behind.
  if (Operation == rtl::opRemove && FPopupMenu != nullptr && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
  rtl::TComponent::Loaded();
  if (FParent != nullptr) {
    // The SetParent... property setters hold these notices back while csReading is set; here the
    // values are fetched from the parent after all.
    if (FParentColor) Perform(win::CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(win::CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(win::CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(win::CM_PARENTBIDIMODECHANGED, 0, 0);
  }
  // Has no effect while csLoading is set, so it has to come after the inherited Loaded.
  UpdateAnchorRules();
  RequestAlign();
}

// --- Geometry.

void TControl::DoConstrainedResize(int& NewWidth, int& NewHeight) {
  // Local copies, so that ConstrainedResize can change the limits for this one resize without
  // touching FConstraints.
  int minWidth = FConstraints->MinWidth();
  int minHeight = FConstraints->MinHeight();
  int maxWidth = FConstraints->MaxWidth();
  int maxHeight = FConstraints->MaxHeight();
  ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
  if (maxWidth > 0 && NewWidth > maxWidth)
    NewWidth = maxWidth;
  else if (minWidth > 0 && NewWidth < minWidth)
    NewWidth = minWidth;
  if (maxHeight > 0 && NewHeight > maxHeight)
    NewHeight = maxHeight;
  else if (minHeight > 0 && NewHeight < minHeight)
    NewHeight = minHeight;
}

bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
  int w = std::max(NewWidth, 0);
  int h = std::max(NewHeight, 0);
  // Works on copies up to the end, so a refusal leaves the caller's numbers as they were.
  if (!CanResize(w, h)) return false;
  DoConstrainedResize(w, h);
  // A client-aligned control gets its size from the space its parent has left, so it does not size
  // itself.
  if (FAutoSize && FAlign != alClient) {
    int w2 = w;
    int h2 = h;
    if (CanAutoSize(w2, h2) && (w2 != w || h2 != h)) {
      // The automatic size is held to the limits as well: if the children need 150 and the maximum
      // is 100, the first pass gives at most 100, CanAutoSize raises it to 150 and this brings it
      // back to 100.
      DoConstrainedResize(w2, h2);
      w = w2;
      h = h2;
    }
  }
  NewWidth = w;
  NewHeight = h;
  return true;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The size is passed by reference and may come back changed, so the comparison below uses the
  // adjusted one. A refused size cancels the move too.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // Must run before the fields change, since it marks the old place. It is passed as not opaque,
  // because what lies behind the control shows there afterwards.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Does nothing while the parent's layout is placing the control (FAnchorMove), so the recorded
  // distances survive that move.
  UpdateAnchorRules();
  Invalidate();
  Perform(win::WM_WINDOWPOSCHANGED, 0, 0);
  // When the move comes from the parent's own layout, AlignControl finds its level raised and only
  // notes the request, so the two do not call each other without end.
  RequestAlign();
  if (resized && !ComponentState().Contains(rtl::csLoading)) Resize();
}

// Takes the rectangle as it is, with no limits, repaint, notice or alignment; a caller that needs
// those uses SetBounds.
void TControl::UpdateBoundsRect(const TRect& R) {
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
}

TRect TControl::GetClientRect() { return gfx::Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int Value) { SetClientSize(TSize{Value, ClientHeight()}); }

void TControl::SetClientHeight(int Value) { SetClientSize(TSize{ClientWidth(), Value}); }

// The frame is the difference between the outer and the client size, and it is kept: at an outer
// width of 104 and a client width of 100, asking for 200 gives 204. The result still passes the
// limits in SetBounds.
void TControl::SetClientSize(TSize Value) {
  const TRect client = GetClientRect();
  // The frame is added without running past the int range, whatever size is asked for.
  SetBounds(FLeft, FTop, gfx::ClampCoord(rtl::Int64{FWidth} - client.Width() + Value.cx),
            gfx::ClampCoord(rtl::Int64{FHeight} - client.Height() + Value.cy));
}

// Each level adds its own Left and Top to the parent's origin. ClientToScreen and ScreenToClient
// start here, so they throw without a parent as well.
TPoint TControl::ClientOrigin() {
  if (FParent == nullptr) throw rtl::EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  TPoint p = FParent->ClientOrigin();
  return TPoint{p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) {
  const TPoint origin = ClientOrigin();
  return TPoint{P.X + origin.X, P.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint P) {
  const TPoint origin = ClientOrigin();
  return TPoint{P.X - origin.X, P.Y - origin.Y};
}

TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) {
  if (AParent == nullptr) AParent = FParent;
  if (AParent == nullptr) throw rtl::EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  TControl* c = this;
  // Adds up the offsets on the way to AParent: from a button at (10, 5) in a panel at (20, 30) on
  // a form, the point (1, 1) becomes (31, 36) on the form. Running out of parents means that
  // AParent is not in the chain.
  while (c != nullptr && c != AParent) {
    P.X += c->FLeft;
    P.Y += c->FTop;
    c = c->FParent;
  }
  if (c == nullptr) throw rtl::EInvalidOperation(u"Control '" + AParent->Name() + u"' is not a parent of this one");
  return P;
}

TPoint TControl::ParentToClient(TPoint P, TWinControl* AParent) {
  // The position of this control's origin in AParent is the whole shift, so taking it away
  // reverses ClientToParent, with the same exceptions.
  const TPoint origin = ClientToParent(TPoint{0, 0}, AParent);
  return TPoint{P.X - origin.X, P.Y - origin.Y};
}

// Leaves the size as it is, so AutoSize changes nothing in a control that does not supply its own
// answer; TWinControl fits the size to its children.
bool TControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth, (void)NewHeight;
  return true;
}

// False refuses the whole SetBounds call, including a change of position alone.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  (void)NewWidth, (void)NewHeight;
  return true;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
  (void)MinWidth, (void)MinHeight, (void)MaxWidth, (void)MaxHeight;
}

void TControl::AdjustSize() {
  // Not idle, though it passes the current bounds: CheckNewSize may turn them into others when the
  // limits, AutoSize or the children have changed.
  if (!ComponentState().Contains(rtl::csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::ConstraintsChanged(TObject* Sender) {
  (void)Sender;
  AdjustSize();
}

void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

void TControl::Changed() { Perform(win::CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::RequestAlign() {
  if (FParent != nullptr) FParent->AlignControl(this);
}

void TControl::UpdateAnchorRules() {
  // FAnchorMove marks a move made by the parent's AlignControls; recording it would replace the
  // distances the anchors are meant to keep.
  if (FAnchorMove || ComponentState().Contains(rtl::csLoading)) return;
  if (FAnchors == TAnchors{akLeft, akTop}) {
    // A size of zero tells AlignControls that there is nothing to work out: left and top anchors
    // alone keep the control in place.
    FOriginalParentSize = TPoint{0, 0};
    return;
  }
  // What X means depends on the anchors, and AnchorAxis reads it the same way: the width for both
  // edges, Left for the right edge alone, otherwise the centre. Anchored right at Left 150 in a
  // parent 200 wide, the control goes to 260 - (200 - 150) = 210 when the parent grows to 260.
  if (FAnchors.Contains(akRight))
    FAnchorOrigin.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorOrigin.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorOrigin.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorOrigin.Y = FTop + FHeight / 2;
  if (FParent != nullptr) {
    const TRect client = FParent->ClientRect();
    FOriginalParentSize = TPoint{client.Right, client.Bottom};
  }
}

// --- Visibility, enabled state, z-order.

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Runs while FVisible still has its old value, so an exception thrown from it leaves the control
  // as it was.
  VisibleChanging();
  FVisible = Value;
  Perform(win::CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::Show() {
  if (FParent != nullptr) FParent->ShowControl(this);
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::VisibleChanging() {}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(win::CM_ENABLEDCHANGED, 0, 0);
}

void TControl::CMVisibleChanged(TMessage& Message) {
  (void)Message;
  // Passes true instead of FVisible, since the place of a control just hidden has to be repainted
  // too. A hidden control covers nothing, so it does not count as opaque then.
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage& Message) {
  (void)Message;
  Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }

void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool TopMost) {
  if (FParent == nullptr) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // The list runs from back to front: the last entry is the topmost. The parent's list is edited
  // in place, with no remove or insert notice.
  list.erase(it);
  if (TopMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  InvalidateControl(FVisible, true);
}

// --- Colour, font and the other inherited properties.

void TControl::SetColor(TColor Value) {
  if (FColor == Value) {
    // Setting the colour it already shows still makes it the control's own, so later changes in
    // the parent no longer reach it.
    FParentColor = false;
    return;
  }
  FColor = Value;
  FParentColor = false;
  Perform(win::CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (FParent != nullptr && !ComponentState().Contains(rtl::csReading)) Perform(win::CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor) return;
  // A non-zero WParam means that the sender supplies the colour in LParam; otherwise it is read
  // from the parent.
  if (Message.WParam != 0)
    SetColor(static_cast<TColor>(Message.LParam));
  else if (FParent != nullptr)
    SetColor(FParent->FColor);
  // SetColor has just cleared the flag; without this line the control would follow its parent only
  // once.
  FParentColor = true;
}

void TControl::CMColorChanged(TMessage& Message) {
  (void)Message;
  Invalidate();
}

// Copies into the control's own font object, so the change handler attached in the constructor
// stays in place and the caller keeps its font.
void TControl::SetFont(gfx::TFont* Value) { FFont->Assign(Value); }

void TControl::FontObjectChanged(TObject* Sender) {
  (void)Sender;
  // A font set on the control is its own from now on.
  FParentFont = false;
  Perform(win::CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParent != nullptr && !ComponentState().Contains(rtl::csReading)) Perform(win::CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::ParentFontChanged() { Perform(win::CM_PARENTFONTCHANGED, 0, 0); }

void TControl::ParentColorChanged() { Perform(win::CM_PARENTCOLORCHANGED, 0, 0); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont) return;
  if (Message.WParam != 0)
    SetFont(reinterpret_cast<gfx::TFont*>(Message.LParam));
  else if (FParent != nullptr)
    SetFont(FParent->Font());
  // The assignment may have run FontObjectChanged, which takes the font for the control's own, so
  // the link to the parent is restored here.
  FParentFont = true;
}

void TControl::CMFontChanged(TMessage& Message) {
  (void)Message;
  Invalidate();
  FontChanged();
}

void TControl::FontChanged() {}

void TControl::SetCtl3D(bool Value) {
  if (FCtl3D == Value) {
    FParentCtl3D = false;
    return;
  }
  FCtl3D = Value;
  FParentCtl3D = false;
  Perform(win::CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (FParent != nullptr && !ComponentState().Contains(rtl::csReading)) Perform(win::CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::CMParentCtl3DChanged(TMessage& Message) {
  if (!FParentCtl3D) return;
  if (Message.WParam != 0)
    SetCtl3D(Message.LParam != 0);
  else if (FParent != nullptr)
    SetCtl3D(FParent->FCtl3D);
  FParentCtl3D = true;
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(win::CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  if (FShowHint == Value) {
    FParentShowHint = false;
    return;
  }
  FShowHint = Value;
  FParentShowHint = false;
  Perform(win::CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (FParent != nullptr && !ComponentState().Contains(rtl::csReading)) Perform(win::CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
  (void)Message;
  // Unlike the colour and font notices, this one carries no value: it is read from the parent, so
  // without a parent nothing happens.
  if (!FParentShowHint || FParent == nullptr) return;
  SetShowHint(FParent->FShowHint);
  FParentShowHint = true;
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) {
    FParentBiDiMode = false;
    return;
  }
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(win::CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (FParent != nullptr && !ComponentState().Contains(rtl::csReading)) Perform(win::CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
  (void)Message;
  if (!FParentBiDiMode || FParent == nullptr) return;
  SetBiDiMode(FParent->FBiDiMode);
  FParentBiDiMode = true;
}

// Right-to-left follows the control's mode on every locale: nothing here depends on the
// system being set up for a right-to-left language.
bool TControl::IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }

// The modes differ in how much they mirror: bdRightToLeftNoAlign changes the reading order and the
// scroll bar's side but not the alignment, so it answers false here.
bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

bool TControl::UseRightToLeftScrollBar() const {
  return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  FPopupMenu = Value;
  // Asks to be told when the menu is destroyed; Notification then clears the pointer.
  if (Value != nullptr) FreeNotification(Value);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) {
    RequestAlign();
    return;
  }
  const TAlign oldAlign = FAlign;
  FAlign = Value;
  // These sets must match AnchorAlign in control_layout.cpp. When they differ, DoPosition takes
  // the anchors for custom ones and applies them before the alignment.
  switch (Value) {
    case alTop:
      FAnchors = TAnchors{akLeft, akTop, akRight};
      break;
    case alBottom:
      FAnchors = TAnchors{akLeft, akRight, akBottom};
      break;
    case alLeft:
      FAnchors = TAnchors{akLeft, akTop, akBottom};
      break;
    case alRight:
      FAnchors = TAnchors{akRight, akTop, akBottom};
      break;
    case alClient:
      FAnchors = TAnchors{akLeft, akTop, akRight, akBottom};
      break;
    default:
      FAnchors = TAnchors{akLeft, akTop};
      break;
  }
  if (!ComponentState().Contains(rtl::csLoading) && Value != alCustom && oldAlign != alCustom) {
    // The two flags are equal exactly when the bar changes direction: both true from top to left,
    // both false from left to top. A top bar of 300 by 40 made a left one becomes 40 by 300, while
    // left to right gives false and true and swaps nothing.
    const bool oldVertical = oldAlign == alTop || oldAlign == alBottom;
    const bool newHorizontal = Value == alLeft || Value == alRight;
    // Turning a top or bottom bar into a left or right one keeps its thickness.
    if (oldVertical == newHorizontal && oldAlign != alNone && oldAlign != alClient && Value != alNone &&
        Value != alClient)
      SetBounds(FLeft, FTop, FHeight, FWidth);
    else
      AdjustSize();
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  if (!ComponentState().Contains(rtl::csLoading)) UpdateAnchorRules();
}

// --- Text.

String TControl::GetText() { return FText; }

// Only stores the text; the comparison before it and the notice after it belong to SetText.
void TControl::SetTextInternal(const String& Value) { FText = Value; }

void TControl::SetText(const String& Value) {
  if (GetText() == Value) return;
  SetTextInternal(Value);
  Perform(win::CM_TEXTCHANGED, 0, 0);
}

void TControl::CMTextChanged(TMessage& Message) {
  (void)Message;
  Invalidate();
}

// --- Scaling.

int TControl::PixelsPerInch() const { return FFont->PixelsPerInch(); }

void TControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  const int x = rtl::MulDiv(FLeft, M, D);
  const int y = rtl::MulDiv(FTop, M, D);
  // Scales the far edge and subtracts, so that touching controls still touch after rounding. At
  // 4/3, Left 2 and width 2 give x = 3 and a far edge of 5, so w = 2; scaling the width alone
  // would give 3 and overlap a neighbour that starts at 5.
  const int w = rtl::MulDiv(FLeft + FWidth, M, D) - x;
  const int h = rtl::MulDiv(FTop + FHeight, M, D) - y;
  SetBounds(x, y, w, h);
  // A font taken from the parent is left alone: changing its height here would run
  // FontObjectChanged and cut it off from the parent.
  if (!FParentFont) {
    FFont->SetHeight(rtl::MulDiv(FFont->Height(), M, D));
    FParentFont = false;
  }
}

void TControl::ScaleBy(int M, int D) {
  if (M == D || D == 0) return;
  // Unlike ChangeScale, this keeps the position and scales only the size.
  SetBounds(FLeft, FTop, rtl::MulDiv(FWidth, M, D), rtl::MulDiv(FHeight, M, D));
  if (!FParentFont) {
    FFont->SetHeight(rtl::MulDiv(FFont->Height(), M, D));
    FParentFont = false;
  }
}

// --- Painting.

win::HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (FParent == nullptr) throw rtl::EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  win::HDC dc = FParent->GetDeviceContext(WindowHandle);
  // The origin moves first, so the control paints from (0, 0) and the clip rectangle below can be
  // given in its own coordinates.
  gfx::SetViewportOrgEx(dc, FLeft, FTop, nullptr);
  gfx::IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  return dc;
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  const TRect r = BoundsRect();
  // The last argument asks for the background to be erased, which is needed only when neither the
  // control nor its parent covers the area. The rectangle is in the parent's coordinates because
  // the parent's window is the one marked.
  win::InvalidateRect(FParent->FHandle, &r, !(IsOpaque || FParent->FControlStyle.Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  // An opaque control needs nothing drawn behind it and can be painted at once. Any other needs
  // its background first, so it takes the way through the parent's window.
  if (FControlStyle.Contains(csOpaque)) {
    win::HDC dc = win::GetDC(FParent->FHandle);
    const int saved = gfx::SaveDC(dc);
    // The origin has not been moved here, so the clip is in the parent's coordinates, unlike the
    // one in GetDeviceContext.
    gfx::IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    FParent->PaintControls(dc, this);
    gfx::RestoreDC(dc, saved);
    win::ReleaseDC(FParent->FHandle, dc);
  } else {
    Invalidate();
    Update();
  }
}

// --- Actions.

TBasicAction* TControl::Action() const { return FActionLink != nullptr ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  // Setting null when the link exists but has no action still goes on, so that the link itself is
  // freed.
  if (Value == Action() && (Value != nullptr || FActionLink == nullptr)) return;
  rtl::Free(std::exchange(FActionLink, nullptr));
  if (Value != nullptr) FActionLink = NewControlActionLink(this, Value);
}

bool TControl::ExecuteAction(TBasicAction* Action) {
  (void)Action;
  return false;
}

bool TControl::UpdateAction(TBasicAction* Action) {
  (void)Action;
  return false;
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) { (void)Sender, (void)CheckDefaults; }

void TControl::InitiateAction() {
  if (FActionLink != nullptr) FActionLink->Update();
}

void TControl::Click() {
  // A link that reports the click as handled keeps FOnClick from running as well.
  if (FActionLink != nullptr && ExecuteControlActionLink(FActionLink, this)) return;
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

// --- Dragging: there are no drag objects or drop targets here; a drag is a state that
// starts with BeginDrag (or an automatic drag's press) and ends with EndDrag or the
// release of the button, and the press is handled as any other meanwhile.

void TControl::BeginDrag(bool Immediate, int Threshold) {
  (void)Immediate, (void)Threshold;
  // The drag state starts at once, whatever Immediate and Threshold say.
  FDragging = true;
}

void TControl::EndDrag(bool Drop) {
  (void)Drop;
  FDragging = false;
}

void TControl::CMGesture(TMessage& Message) {
  const auto* info = reinterpret_cast<const TGestureEventInfo*>(Message.LParam);
  if (info == nullptr) return;
  // Starts as false, so without an OnGesture handler the answer is 0, not handled.
  bool handled = false;
  DoGesture(*info, handled);
  Message.Result = handled ? 1 : 0;
}

void TControl::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  if (FOnGesture) FOnGesture(this, EventInfo, Handled);
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = win::HTCLIENT; }

// --- Free functions.

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  TCustomForm* result = nullptr;
  // The search starts with Control itself, so a form is its own answer. With TopForm each form
  // found replaces the one before, and the outermost remains.
  for (TControl* c = Control; c != nullptr; c = c->Parent()) {
    if (auto* form = detail::ControlAs<TCustomForm>(c)) {
      result = form;
      if (!TopForm) return result;
    }
  }
  if (!TopForm) return nullptr;
  // The topmost control has to be the form; a form inside a plain control counts too.
  return result;
}

namespace detail {

// A control without a parent is its own top, and null gives null.
TControl* TopControl(TControl* Control) {
  while (Control != nullptr && Control->Parent() != nullptr) Control = Control->Parent();
  return Control;
}

}  // namespace detail

}  // namespace ui
