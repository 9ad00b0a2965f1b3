// TScrollBar: the range and its checks, the scroll codes and what they do to Position,
// the parts of the bar under the mouse (arrows repeat while held, the track pages, the
// thumb is dragged), the keys, and the classic drawing.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"

namespace ui {

namespace {

// The press repeats after this long, then at the faster rate, while it lasts.
constexpr UINT kScrollRepeatTimer = 1;
constexpr UINT kScrollFirstRepeatDelay = 400;
constexpr UINT kScrollRepeatInterval = 100;
// The thumb never gets shorter than this.
constexpr int kMinThumbSize = 8;

std::int64_t RangeOf(int AMin, int AMax) {
  return static_cast<std::int64_t>(AMax) - static_cast<std::int64_t>(AMin) + 1;
}

}  // namespace

TScrollBar::TScrollBar(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TScrollBar::Construct() {
  TCustomControl::Construct();
  // A second press of a double click is one more press.
  FControlStyle = TControlStyle{csFramed, csOpaque, csCaptureMouse};
  SetBounds(FLeft, FTop, 121, gfx::GetSystemMetrics(gfx::SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CN_HSCROLL:
    case win::CN_VSCROLL: {
      const auto code = static_cast<TScrollCode>(win::LOWORD(Message.WParam));
      // Our own codes carry the tracked position; others the position in their high word.
      const int trackPos =
          FPressedPart == spThumb ? MirroredPos(FTrackPos) : static_cast<std::int16_t>(win::HIWORD(Message.WParam));
      DoScroll(code, trackPos);
      Message.Result = 0;
      return;
    }
    case win::WM_TIMER:
      if (Message.WParam == kScrollRepeatTimer) {
        RepeatPress();
        return;
      }
      TCustomControl::Dispatch(Message);
      return;
    case win::WM_CANCELMODE:
      StopPress();
      TCustomControl::Dispatch(Message);
      return;
    case win::CM_ENABLEDCHANGED:
      if (!Enabled()) StopPress();
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

// --- The range.

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin || FPageSize > RangeOf(AMin, AMax)) throw rtl::EInvalidOperation(u"Scrollbar property out of range");
  APosition = std::clamp(APosition, AMin, AMax);
  const bool Moved = APosition != FPosition;
  const bool Ranged = AMin != FMin || AMax != FMax;
  // A bar over many records moves its position on every record and its thumb by a pixel
  // now and then: it repaints only when what it draws changes.
  const TGeometry Before = Moved || Ranged ? Geometry(ShownPos()) : TGeometry{};
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  if (Moved || Ranged) {
    const TGeometry After = Geometry(ShownPos());
    if (After.Length != Before.Length || After.Arrow != Before.Arrow || After.ThumbSize != Before.ThumbSize)
      Invalidate();
    else if (After.ThumbPos != Before.ThumbPos)
      InvalidateThumbMove(Before, After);
  }
  if (Moved) Change();
}

void TScrollBar::SetPageSize(int Value) {
  if (Value == FPageSize) return;
  // Refused without a fuss: a view larger than its content hands a page bigger than the
  // range and then disables the bar.
  if (Value < 0 || Value > RangeOf(FMin, FMax)) return;
  FPageSize = Value;
  Invalidate();
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  if (!ComponentState().Contains(rtl::csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

int TScrollBar::TrackMax() const {
  if (FPageSize <= 0) return FMax;
  return static_cast<int>(std::max<std::int64_t>(FMin, static_cast<std::int64_t>(FMax) - FPageSize + 1));
}

void TScrollBar::Change() {
  Changed();
  if (FOnChange) FOnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (FOnScroll) FOnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TScrollCode ScrollCode, int TrackPos) {
  std::int64_t NewPos = FPosition;
  switch (ScrollCode) {
    case scLineUp:
      NewPos -= FSmallChange;
      break;
    case scLineDown:
      NewPos += FSmallChange;
      break;
    case scPageUp:
      NewPos -= FLargeChange;
      break;
    case scPageDown:
      NewPos += FLargeChange;
      break;
    case scPosition:
    case scTrack:
      NewPos = TrackPos;
      break;
    case scTop:
      NewPos = FMin;
      break;
    case scBottom:
      NewPos = FMax;
      break;
    default:
      break;
  }
  int ScrollPos = static_cast<int>(std::clamp<std::int64_t>(NewPos, FMin, FMax));
  Scroll(ScrollCode, ScrollPos);
  SetPosition(ScrollPos);
}

void TScrollBar::SendScroll(TScrollCode Code) {
  const WPARAM Param = win::MAKEWPARAM(Code, static_cast<std::uint16_t>(MirroredPos(FTrackPos)));
  const UINT Msg = FKind == sbHorizontal ? win::CN_HSCROLL : win::CN_VSCROLL;
  Perform(Msg, Param, HandleAllocated() ? static_cast<LPARAM>(Handle()) : 0);
}

// --- Geometry.

TScrollBar::TGeometry TScrollBar::Geometry() { return Geometry(MirroredPos(FPosition)); }

bool TScrollBar::Mirrored() const { return FKind == sbHorizontal && UseRightToLeftAlignment(); }

int TScrollBar::ShownPos() const { return FPressedPart == spThumb ? FTrackPos : MirroredPos(FPosition); }

int TScrollBar::MirroredPos(int APosition) const {
  if (!Mirrored()) return APosition;
  return static_cast<int>(static_cast<std::int64_t>(FMax) - APosition + FMin);
}

TScrollBar::TGeometry TScrollBar::Geometry(int APosition) {
  TGeometry G;
  const TRect Client = ClientRect();
  G.Length = FKind == sbHorizontal ? Client.Width() : Client.Height();
  const int Thick = FKind == sbHorizontal ? Client.Height() : Client.Width();
  G.Arrow = std::max(0, std::min(Thick, G.Length / 2));
  const int Track = G.Length - 2 * G.Arrow;
  // No thumb while nothing can scroll: disabled, an empty range, or a page that shows
  // it all.
  if (!Enabled() || FMax <= FMin || FPageSize > FMax - FMin) return G;
  const std::int64_t Range = RangeOf(FMin, FMax);
  int Size = FPageSize > 0 ? static_cast<int>(static_cast<std::int64_t>(Track) * FPageSize / Range) : Thick;
  Size = std::max(Size, kMinThumbSize);
  if (Size > Track) return G;
  const int Span = TrackMax() - FMin;
  const int Pos = std::clamp(APosition, FMin, TrackMax());
  G.ThumbSize = Size;
  G.ThumbPos = G.Arrow + (Span > 0 ? rtl::MulDiv(Pos - FMin, Track - Size, Span) : 0);
  return G;
}

int TScrollBar::PositionAtThumb(int ThumbStart) {
  const TGeometry G = Geometry();
  const int Room = G.Length - 2 * G.Arrow - G.ThumbSize;
  if (G.ThumbSize == 0 || Room <= 0) return FPosition;
  const int Offset = std::clamp(ThumbStart - G.Arrow, 0, Room);
  return FMin + rtl::MulDiv(Offset, TrackMax() - FMin, Room);
}

TScrollBar::TPart TScrollBar::PartAt(int X, int Y) {
  if (!gfx::PtInRect(ClientRect(), TPoint{X, Y})) return spNone;
  const TGeometry G = Geometry();
  const int A = Along(X, Y);
  if (A < G.Arrow) return spLineUp;
  if (A >= G.Length - G.Arrow) return spLineDown;
  if (G.ThumbSize == 0) return spNone;
  if (A < G.ThumbPos) return spPageUp;
  if (A < G.ThumbPos + G.ThumbSize) return spThumb;
  return spPageDown;
}

TRect TScrollBar::PartRect(const TGeometry& G, int From, int To) {
  (void)G;
  const TRect Client = ClientRect();
  if (FKind == sbHorizontal) return TRect{From, Client.Top, To, Client.Bottom};
  return TRect{Client.Left, From, Client.Right, To};
}

// A grid moves its bar on every record: over a short table each move shifts the thumb a
// few pixels, and repainting the whole bar for it cost a sixth of a key's time. The thumb
// is a raised edge around a plain middle on a plain track, so a shift by Step pixels
// changes only its two ends: Step pixels and the edge at each. A pressed page (dark up to
// the thumb) and a focused thumb (a dotted frame along it) change along the way too, and a
// step as long as the thumb leaves nothing in place: those repaint the span of both thumbs.
void TScrollBar::InvalidateThumbMove(const TGeometry& Before, const TGeometry& After) {
  if (!HandleAllocated()) return;
  constexpr int kEdge = 2;  // the raised edge's two layers
  const int From = std::min(Before.ThumbPos, After.ThumbPos);
  const int To = std::max(Before.ThumbPos, After.ThumbPos) + After.ThumbSize;
  const int Step = std::abs(After.ThumbPos - Before.ThumbPos);
  const bool PagePressed = FPressedOver && (FPressedPart == spPageUp || FPressedPart == spPageDown);
  const bool Erase = !ControlStyle().Contains(csOpaque);
  if (PagePressed || Focused() || Step + kEdge >= After.ThumbSize - kEdge) {
    const TRect Span = PartRect(After, From, To);
    win::InvalidateRect(Handle(), &Span, Erase);
  } else {
    const TRect Start = PartRect(After, From, From + Step + kEdge);
    const TRect End = PartRect(After, To - Step - kEdge, To);
    win::InvalidateRect(Handle(), &Start, Erase);
    win::InvalidateRect(Handle(), &End, Erase);
  }
  // As a whole repaint tells it: a parent that shows its children's backgrounds hears of it.
  if (Parent() != nullptr) Parent()->Perform(win::CM_INVALIDATE, 1, 0);
}

// --- Mouse.

namespace {

TScrollCode CodeOfPart(int Part, int LineUp, int PageUp, int PageDown) {
  if (Part == LineUp) return scLineUp;
  if (Part == PageUp) return scPageUp;
  if (Part == PageDown) return scPageDown;
  return scLineDown;
}

}  // namespace

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || FPressedPart != spNone) return;
  if (TabStop() && !Focused() && CanFocus()) SetFocus();
  const TPart Part = PartAt(X, Y);
  switch (Part) {
    case spNone:
      return;
    case spThumb:
      FPressedPart = spThumb;
      FThumbGrip = Along(X, Y) - Geometry().ThumbPos;
      FTrackPos = MirroredPos(FPosition);
      Invalidate();
      return;
    default:
      FPressedPart = Part;
      FPressedOver = true;
      Invalidate();
      SendScroll(CodeOfPart(Part, spLineUp, spPageUp, spPageDown));
      // The scroll handler may have ended the press (a cancel mode, a disabled bar).
      if (FPressedPart != spNone && HandleAllocated()) win::SetTimer(Handle(), kScrollRepeatTimer, kScrollFirstRepeatDelay);
      return;
  }
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FPressedPart == spThumb) {
    const int Pos = PositionAtThumb(Along(X, Y) - FThumbGrip);
    if (Pos != FTrackPos) {
      FTrackPos = Pos;
      SendScroll(scTrack);
    }
  } else if (FPressedPart != spNone) {
    const bool Over = PartAt(X, Y) == FPressedPart;
    if (Over != FPressedOver) {
      FPressedOver = Over;
      Invalidate();
    }
  }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FPressedPart != spNone) {
    const bool Thumb = FPressedPart == spThumb;
    if (Thumb) SendScroll(scPosition);
    StopPress();
    SendScroll(scEndScroll);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::RepeatPress() {
  if (FPressedPart == spNone || FPressedPart == spThumb || !HandleAllocated()) {
    if (HandleAllocated()) win::KillTimer(Handle(), kScrollRepeatTimer);
    return;
  }
  win::SetTimer(Handle(), kScrollRepeatTimer, kScrollRepeatInterval);
  TPoint P{};
  win::GetCursorPos(P);
  P = ScreenToClient(P);
  // The track repeats only while the thumb has not reached the pointer.
  FPressedOver = PartAt(P.X, P.Y) == FPressedPart;
  Invalidate();
  if (FPressedOver) SendScroll(CodeOfPart(FPressedPart, spLineUp, spPageUp, spPageDown));
}

void TScrollBar::StopPress() {
  if (FPressedPart == spNone) return;
  FPressedPart = spNone;
  FPressedOver = false;
  if (HandleAllocated()) win::KillTimer(Handle(), kScrollRepeatTimer);
  Invalidate();
}

// --- Keys.

void TScrollBar::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  TScrollCode Code;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_UP:
      Code = scLineUp;
      break;
    case win::VK_RIGHT:
    case win::VK_DOWN:
      Code = scLineDown;
      break;
    case win::VK_PRIOR:
      Code = scPageUp;
      break;
    case win::VK_NEXT:
      Code = scPageDown;
      break;
    case win::VK_HOME:
      Code = scTop;
      break;
    case win::VK_END:
      Code = scBottom;
      break;
    default:
      return;
  }
  FKeyScrolling = true;
  SendScroll(Code);
}

void TScrollBar::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (!FKeyScrolling) return;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_UP:
    case win::VK_RIGHT:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_HOME:
    case win::VK_END:
      FKeyScrolling = false;
      SendScroll(scEndScroll);
      return;
    default:
      return;
  }
}

// --- Drawing.

void TScrollBar::Paint() {
  gfx::TCanvas* C = Canvas();
  const TGeometry G = Geometry(ShownPos());
  const bool Horizontal = FKind == sbHorizontal;
  const bool CanScroll = G.ThumbSize > 0;

  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(gfx::clScrollBar);
  C->FillRect(PartRect(G, G.Arrow, G.Length - G.Arrow));
  if (CanScroll && FPressedOver && (FPressedPart == spPageUp || FPressedPart == spPageDown)) {
    // The page being pressed shows dark.
    C->Brush()->SetColor(gfx::cl3DDkShadow);
    if (FPressedPart == spPageUp)
      C->FillRect(PartRect(G, G.Arrow, G.ThumbPos));
    else
      C->FillRect(PartRect(G, G.ThumbPos + G.ThumbSize, G.Length - G.Arrow));
  }

  const auto DrawArrow = [&](TPart Part, int From, int To, unsigned Kind) {
    if (To <= From) return;
    unsigned State = Kind;
    if (!CanScroll) State |= gfx::DFCS_INACTIVE;
    if (FPressedPart == Part && FPressedOver) State |= gfx::DFCS_PUSHED | gfx::DFCS_FLAT;
    gfx::DrawFrameControl(C->Handle(), PartRect(G, From, To), gfx::DFC_SCROLL, State);
  };
  DrawArrow(spLineUp, 0, G.Arrow, Horizontal ? gfx::DFCS_SCROLLLEFT : gfx::DFCS_SCROLLUP);
  DrawArrow(spLineDown, G.Length - G.Arrow, G.Length, Horizontal ? gfx::DFCS_SCROLLRIGHT : gfx::DFCS_SCROLLDOWN);

  if (!CanScroll) return;
  TRect Thumb = PartRect(G, G.ThumbPos, G.ThumbPos + G.ThumbSize);
  gfx::DrawEdge(C->Handle(), Thumb, gfx::EDGE_RAISED, gfx::BF_RECT | gfx::BF_MIDDLE | gfx::BF_ADJUST);
  if (Focused()) {
    gfx::InflateRect(Thumb, -1, -1);
    C->Brush()->SetColor(gfx::clBtnFace);
    C->Font()->SetColor(gfx::clBtnText);
    C->DrawFocusRect(Thumb);
  }
}

}  // namespace ui
