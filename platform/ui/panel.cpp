// TCustomPanel (bevels in the client area, the caption between them, the non-client
// bevel kind and border), TBevel (boxes, frames and lines) and TShape (rectangles,
// rounded rectangles and ellipses with a pen and a brush).

#include <algorithm>

#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/std_internal.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

// Draws Width nested one-pixel frames and leaves Rect as the area inside them, so a second call
// draws within the first: (0, 0, 185, 41) with Width 1 becomes (1, 1, 184, 40). A Width of zero or
// less draws nothing and leaves Rect as it was.
void Frame3D(gfx::TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(gfx::psSolid);
  // The lines run through the pixels they name, so the right and bottom edges are made inclusive
  // for the loop and turned back after it.
  Rect.Bottom -= 1;
  Rect.Right -= 1;
  for (; Width > 0; --Width) {
    // Each polyline leaves out its last point, so the corners meet without overlap.
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
    Canvas->Pen()->SetColor(BottomColor);
    // Ending at Left - 1 makes the omitted last point fall outside the frame, so the bottom left
    // corner takes BottomColor over the TopColor drawn there before.
    Canvas->Polyline({{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
    gfx::InflateRect(Rect, -1, -1);
  }
  Rect.Bottom += 1;
  Rect.Right += 1;
}

// --- TCustomPanel.

namespace {

// The non-client edge of a bevel kind: an etched pair of one-pixel lines.
constexpr int kKindEdgeSize = 2;

// The light is taken to come from the top left: a raised edge is bright at the top and left, a
// lowered one has the two colours swapped.
void BevelColors(TBevelCut Cut, TColor Face, TColor& Top, TColor& Bottom) {
  switch (Cut) {
    case bvLowered:
      Top = gfx::clBtnShadow;
      Bottom = gfx::clBtnHighlight;
      break;
    case bvRaised:
      Top = gfx::clBtnHighlight;
      Bottom = gfx::clBtnShadow;
      break;
    default:
      // A space is a gap in the face's own colour.
      Top = Face;
      Bottom = Face;
      break;
  }
}

}  // namespace

TCustomPanel::TCustomPanel(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomPanel::Construct() {
  TCustomControl::Construct();
  // This assignment replaces the style set by the base class, so a flag missing from the list is
  // off for panels.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,  csSetCaption,
                                csOpaque,          csDoubleClicks, csReplicatable, csParentBackground};
  // Passing FLeft and FTop keeps the position and sets the default size alone.
  SetBounds(FLeft, FTop, 185, 41);
  SetColor(gfx::clBtnFace);
}

void TCustomPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case win::WM_NCPAINT: return WMNCPaint(Message);
    case win::CM_TEXTCHANGED:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    case win::CM_CTL3DCHANGED:
      TCustomControl::Dispatch(Message);
      // CreateParams bases the single border on Ctl3D, so an existing window has to be created
      // again. Without a window nothing is needed, as the next creation reads the new value.
      if (FBorderStyle == bsSingle && HandleAllocated()) RecreateWnd();
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) detail::AddSingleBorder(Params, Ctl3D());
}

// Keeps aligned children clear of the bevels. The sum has to match the frames Paint draws: with
// both bevels on and a width of 2, children start 4 pixels in from each side.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  int BevelSize = 0;
  if (FBevelOuter != bvNone) BevelSize += FBevelWidth;
  if (FBevelInner != bvNone) BevelSize += FBevelWidth;
  gfx::InflateRect(Rect, -BevelSize, -BevelSize);
}

// WMNCCalcSize reserves these widths and WMNCPaint paints them, so both take them from here to
// stay in agreement. An edge that is switched off has width 0.
TRect TCustomPanel::BevelKindInsets() const {
  TRect Insets{};
  if (FBevelKind == bkNone) return Insets;
  if (FBevelEdges.Contains(beLeft)) Insets.Left = kKindEdgeSize;
  if (FBevelEdges.Contains(beTop)) Insets.Top = kKindEdgeSize;
  if (FBevelEdges.Contains(beRight)) Insets.Right = kKindEdgeSize;
  if (FBevelEdges.Contains(beBottom)) Insets.Bottom = kKindEdgeSize;
  return Insets;
}

void TCustomPanel::WMNCCalcSize(TMessage& Message) {
  // The base class goes first, so the bevel kind's band is taken from the rectangle it leaves.
  TCustomControl::Dispatch(Message);
  auto* R = reinterpret_cast<TRect*>(Message.LParam);
  if (R == nullptr || FBevelKind == bkNone) return;
  const TRect Insets = BevelKindInsets();
  // Each edge is stopped at the opposite one, so a tiny window gives an empty client area, not an
  // inverted one: from 0 to 3 with insets of 2, Left becomes 2 and Right stays at 2 instead of 1.
  R->Left = std::min(R->Left + Insets.Left, R->Right);
  R->Top = std::min(R->Top + Insets.Top, R->Bottom);
  R->Right = std::max(R->Right - Insets.Right, R->Left);
  R->Bottom = std::max(R->Bottom - Insets.Bottom, R->Top);
}

void TCustomPanel::WMNCPaint(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  // With neither a bevel kind nor a border width there is no band to paint.
  if ((FBevelKind == bkNone && FBorderWidth == 0) || !HandleAllocated()) return;
  // This device context starts at the window's top left corner and not the client area's, hence
  // the conversion of the client rectangle below.
  win::HDC DC = win::GetWindowDC(Handle());
  if (DC == nullptr) return;
  // The client area in window coordinates, and the band of the border and the bevel
  // kind around it.
  TRect Window{};
  win::GetWindowRect(Handle(), Window);
  TPoint Origin{0, 0};
  win::ClientToScreen(Handle(), Origin);
  TRect Client = ClientRect();
  gfx::OffsetRect(Client, Origin.X - Window.Left, Origin.Y - Window.Top);
  TRect Outer = Client;
  // The band is rebuilt outwards from the client area: first the border width, then the bevel
  // kind's insets, which puts the bevel at the outside.
  gfx::InflateRect(Outer, FBorderWidth, FBorderWidth);
  const TRect Insets = BevelKindInsets();
  Outer.Left -= Insets.Left;
  Outer.Top -= Insets.Top;
  Outer.Right += Insets.Right;
  Outer.Bottom += Insets.Bottom;
  gfx::TCanvas* C = rtl::Create<gfx::TCanvas>();
  C->SetHandle(DC);
  const int Saved = gfx::SaveDC(DC);
  // With the client area cut out of the clipping region, filling Outer colours the band and leaves
  // the panel's contents alone.
  gfx::ExcludeClipRect(DC, Client.Left, Client.Top, Client.Right, Client.Bottom);
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Color());
  C->FillRect(Outer);
  if (FBevelKind != bkNone) {
    // Edges left out of FBevelEdges have no inset and get no line, while the flags added after
    // them set how the remaining lines look.
    unsigned Edges = 0;
    if (FBevelEdges.Contains(beLeft)) Edges |= gfx::BF_LEFT;
    if (FBevelEdges.Contains(beTop)) Edges |= gfx::BF_TOP;
    if (FBevelEdges.Contains(beRight)) Edges |= gfx::BF_RIGHT;
    if (FBevelEdges.Contains(beBottom)) Edges |= gfx::BF_BOTTOM;
    if (FBevelKind == bkSoft) Edges |= gfx::BF_SOFT;
    if (FBevelKind == bkFlat) Edges |= gfx::BF_FLAT;
    if (!Ctl3D()) Edges |= gfx::BF_MONO;
    TRect Edge = Outer;
    gfx::DrawEdge(DC, Edge, gfx::BDR_RAISEDINNER | gfx::BDR_SUNKENOUTER, Edges);
  }
  // The order matters: the saved state, with its clipping, comes back while the DC is still held,
  // the canvas lets go of the DC before it is freed, and the DC is released last.
  gfx::RestoreDC(DC, Saved);
  C->SetHandle(nullptr);
  rtl::Free(C);
  win::ReleaseDC(Handle(), DC);
}

// For changes to the non-client band. The border message goes before Realign, since the children
// have to be laid out in the client area that the new band leaves.
void TCustomPanel::FrameChanged() {
  Perform(win::CM_BORDERCHANGED, 0, 0);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  // The outer bevel lies in the client area, so no border message is needed, but switching it on
  // or off changes the room AdjustClientRect leaves for children.
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
  // Zero and negative widths become 1; a bevel is turned off with bvNone, not through its width.
  Value = std::max(Value, 1);
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelKind(TBevelKind Value) {
  if (FBevelKind == Value) return;
  FBevelKind = Value;
  FrameChanged();
}

void TCustomPanel::SetBevelEdges(TBevelEdges Value) {
  if (FBevelEdges == Value) return;
  FBevelEdges = Value;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  // Other styles are reduced to bsNone before the comparison, so setting one on a panel without a
  // border changes nothing.
  if (Value != bsSingle) Value = bsNone;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is part of the window's creation parameters, so an existing window is recreated to
  // get it.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  Invalidate();
}

void TCustomPanel::Paint() {
  gfx::TCanvas* C = Canvas();
  // Frame3D shrinks Rect, so the inner bevel lands inside the outer one, and the fill and the
  // caption use what remains.
  TRect Rect = ClientRect();
  TColor Top = gfx::clBtnHighlight;
  TColor Bottom = gfx::clBtnShadow;
  if (FBevelOuter != bvNone) {
    BevelColors(FBevelOuter, Color(), Top, Bottom);
    Frame3D(C, Rect, Top, Bottom, FBevelWidth);
  }
  if (FBevelInner != bvNone) {
    BevelColors(FBevelInner, Color(), Top, Bottom);
    Frame3D(C, Rect, Top, Bottom, FBevelWidth);
  }
  // A themed look lets the parent's background (erased under the panel) show.
  if (!(gfx::StyleServicesEnabled() && ParentBackground())) {
    C->Brush()->SetStyle(gfx::bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(Rect);
  }
  const String Text = Caption();
  if (!FShowCaption || Text.empty()) return;
  C->SetFont(Font());
  // A clear brush keeps the caption from painting a box behind its text, which would cover a
  // parent background that shows through.
  C->Brush()->SetStyle(gfx::bsClear);
  TAlignment Alignment = FAlignment;
  // Right-to-left layout swaps left and right; a centred caption stays as it is.
  if (UseRightToLeftAlignment() && Alignment != taCenter)
    Alignment = Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  // DT_VCENTER takes effect only together with DT_SINGLELINE.
  unsigned Flags = gfx::DT_EXPANDTABS | gfx::DT_SINGLELINE | gfx::DT_VCENTER;
  Flags |= Alignment == taLeftJustify ? gfx::DT_LEFT : Alignment == taRightJustify ? gfx::DT_RIGHT : gfx::DT_CENTER;
  if (UseRightToLeftReading()) Flags |= gfx::DT_RTLREADING;
  if (Enabled())
    detail::CanvasDrawText(C, Text, Rect, Flags);
  else
    detail::DrawDisabledText(C, Text, Rect, Flags);
}

// --- TBevel.

TBevel::TBevel(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {}

void TBevel::Construct() {
  TGraphicControl::Construct();
  FControlStyle.Include(csReplicatable);
  SetBounds(FLeft, FTop, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Invalidate();
}

void TBevel::Paint() {
  gfx::TCanvas* C = Canvas();
  // Color1 is used for the first or outer line and Color2 for the other; the style merely decides
  // which of them is the shadow.
  TColor Color1 = FStyle == bsLowered ? gfx::clBtnShadow : gfx::clBtnHighlight;
  TColor Color2 = FStyle == bsLowered ? gfx::clBtnHighlight : gfx::clBtnShadow;
  C->Pen()->SetWidth(1);
  C->Pen()->SetStyle(gfx::psSolid);
  // LineTo leaves out its end point, so lines that end at W or H still cover the last pixel, W - 1
  // or H - 1.
  const auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
    C->Pen()->SetColor(Color);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
  };
  // Both polylines omit their last point: the top right corner gets Bottom and the bottom left
  // corner keeps Top. R's right and bottom edges are inclusive here, hence the W - 1 and H - 1
  // passed in.
  const auto BevelRect = [C](const TRect& R, TColor Top, TColor Bottom) {
    C->Pen()->SetColor(Top);
    C->Polyline({{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}});
    C->Pen()->SetColor(Bottom);
    C->Polyline({{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}});
  };
  const int W = Width();
  const int H = Height();
  switch (FShape) {
    case bsBox:
      BevelRect(TRect{0, 0, W - 1, H - 1}, Color1, Color2);
      break;
    case bsFrame:
      // Two boxes: one pixel in, of the other cut, then the outer one over it.
      BevelRect(TRect{1, 1, W - 1, H - 1}, Color2, Color2);
      BevelRect(TRect{0, 0, W - 2, H - 2}, Color1, Color1);
      break;
    case bsTopLine:
      Line(Color1, 0, 0, W, 0);
      Line(Color2, 0, 1, W, 1);
      break;
    case bsBottomLine:
      // The pair takes the last two rows, H - 2 and H - 1, in the same colour order as the top
      // line.
      Line(Color1, 0, H - 2, W, H - 2);
      Line(Color2, 0, H - 1, W, H - 1);
      break;
    case bsLeftLine:
      Line(Color1, 0, 0, 0, H);
      Line(Color2, 1, 0, 1, H);
      break;
    case bsRightLine:
      Line(Color1, W - 2, 0, W - 2, H);
      Line(Color2, W - 1, 0, W - 1, H);
      break;
    // A spacer takes up room in the layout and paints nothing.
    case bsSpacer:
      break;
  }
}

// --- TShape.

TShape::TShape(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  // The shape owns its pen and brush, and hooks their change events so that altering one of their
  // properties repaints the control.
  FPen.reset(rtl::Create<gfx::TPen>());
  FPen->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  FBrush.reset(rtl::Create<gfx::TBrush>());
  FBrush->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

void TShape::Construct() {
  TGraphicControl::Construct();
  FControlStyle.Include(csReplicatable);
  SetBounds(FLeft, FTop, 65, 65);
}

void TShape::SetShape(TShapeType Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TShape::StyleChanged(TObject* Sender) {
  (void)Sender;
  Invalidate();
}

void TShape::Paint() {
  gfx::TCanvas* C = Canvas();
  C->SetPen(FPen.get());
  C->SetBrush(FBrush.get());
  // The pen's width stays inside the control.
  const int PenWidth = FPen->Width();
  // A pen is centred on its outline, so the outline moves in by half the pen's width: in a 65
  // pixel control, width 1 gives 0 to 65 and width 4 gives 2 to 64.
  int X = PenWidth / 2;
  int Y = X;
  int W = Width() - PenWidth + 1;
  int H = Height() - PenWidth + 1;
  // A pen of width 0 still draws one pixel, so the size is cut by one to match width 1: 65 - 0 + 1
  // is 66, and then 65.
  if (PenWidth == 0) {
    --W;
    --H;
  }
  const int S = std::min(W, H);
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    // Centres the square along the longer side: for 100 by 60, S is 60, so X moves by 20 and Y by
    // 0.
    X += (W - S) / 2;
    Y += (H - S) / 2;
    W = S;
    H = S;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare:
      C->Rectangle(X, Y, X + W, Y + H);
      break;
    case stRoundRect:
    case stRoundSquare:
      // The corners scale with the shorter side, a quarter of it in both directions: a side of 65
      // gives 16.
      C->RoundRect(X, Y, X + W, Y + H, S / 4, S / 4);
      break;
    case stEllipse:
    case stCircle:
      C->Ellipse(X, Y, X + W, Y + H);
      break;
  }
}

}  // namespace ui
