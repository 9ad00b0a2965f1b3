// The non-client frame: how much of a window its border, caption, client edge and scroll
// bars take, which part a point falls on, and how the frame is drawn. DefWindowProc's
// WM_NCCALCSIZE, WM_NCHITTEST and WM_NCPAINT answer from here.

#include <algorithm>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text.h"
#include "platform/win/backend.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace win {

namespace {

using gfx::GetSystemMetrics;

// A top-level window with a caption whose frame the back end's window manager draws: the
// border and the caption are outside the window system's rectangle. A shape with no window
// behind it (AdjustWindowRectEx's) is a child by its style alone.
bool FramedOutside(const TWindowRecord* Window) {
  const TBackend* backend = Backend();
  return Window->Parent == 0 && !(Window->Style & WS_CHILD) && !Window->MessageOnly &&
         (Window->Style & WS_CAPTION) == WS_CAPTION && backend != nullptr && backend->FramesCaptionedWindows();
}

// The border's thickness on each side, by the classic rule: a sizing frame, else a dialog
// frame, else a thin border.
TSize BorderSize(const TWindowRecord* Window) {
  // With the frame drawn outside, zero here makes the insets, the layout and PaintBorder all treat
  // the window as having no border of its own.
  if (FramedOutside(Window)) return {0, 0};
  // The sizing frame is tested first because WS_CAPTION contains the WS_DLGFRAME bit: a sizable
  // window with a caption would otherwise get the dialog frame's thickness.
  if (Window->Style & WS_THICKFRAME) return {GetSystemMetrics(gfx::SM_CXFRAME), GetSystemMetrics(gfx::SM_CYFRAME)};
  if ((Window->Style & WS_DLGFRAME) || (Window->ExStyle & WS_EX_DLGMODALFRAME))
    return {GetSystemMetrics(gfx::SM_CXDLGFRAME), GetSystemMetrics(gfx::SM_CYDLGFRAME)};
  if (Window->Style & WS_BORDER) return {GetSystemMetrics(gfx::SM_CXBORDER), GetSystemMetrics(gfx::SM_CYBORDER)};
  return {0, 0};
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
// non-zero test would give a caption to a window that has just a thin border.
bool HasCaption(const TWindowRecord* Window) { return (Window->Style & WS_CAPTION) == WS_CAPTION; }

int CaptionHeight(const TWindowRecord* Window) {
  if (!HasCaption(Window) || FramedOutside(Window)) return 0;
  return GetSystemMetrics((Window->ExStyle & WS_EX_TOOLWINDOW) ? gfx::SM_CYSMCAPTION : gfx::SM_CYCAPTION);
}

// The client edge wins when both styles are set. PaintClientEdge chooses in the same order, so the
// edge drawn fits the room taken here.
TSize EdgeSize(const TWindowRecord* Window) {
  if (Window->ExStyle & WS_EX_CLIENTEDGE) return {GetSystemMetrics(gfx::SM_CXEDGE), GetSystemMetrics(gfx::SM_CYEDGE)};
  if (Window->ExStyle & WS_EX_STATICEDGE)
    return {GetSystemMetrics(gfx::SM_CXBORDER), GetSystemMetrics(gfx::SM_CYBORDER)};
  return {0, 0};
}

// R less the insets, never turned inside out: a window smaller than its frame has an
// empty client area at the inner edge of what fits.
TRect Shrink(const TRect& R, const TRect& Insets) {
  TRect Out;
  // The sums are made in 64 bits and clamped afterwards, so coordinates near the integer limits
  // cannot overflow.
  Out.Left = std::min(gfx::ClampCoord(rtl::Int64{R.Left} + Insets.Left), R.Right);
  Out.Top = std::min(gfx::ClampCoord(rtl::Int64{R.Top} + Insets.Top), R.Bottom);
  // Right and Bottom are held against the new Left and Top, so those must be set first. A width of
  // 0 to 5 with insets of 4 gives Left 4, then Right max(1, 4) = 4: empty, not reversed.
  Out.Right = std::max(gfx::ClampCoord(rtl::Int64{R.Right} - Insets.Right), Out.Left);
  Out.Bottom = std::max(gfx::ClampCoord(rtl::Int64{R.Bottom} - Insets.Bottom), Out.Top);
  return Out;
}

TRect Clip(const TRect& R, const TRect& Bounds) {
  TRect Out;
  if (!gfx::IntersectRect(Out, R, Bounds)) return {};
  return Out;
}

// A child window counts as active when its top-level window is the active one.
bool IsActiveFrame(const TWindowRecord* Window) {
  const TWindowRecord* Top = TopLevelOf(const_cast<TWindowRecord*>(Window));
  return Top && System().Input.Active == Top->Handle;
}

void FillWith(HDC DC, const TRect& R, int SysColor) {
  if (!R.IsEmpty()) gfx::FillRect(DC, R, gfx::GetSysColorBrush(SysColor));
}

void PaintBorder(const TWindowRecord* Window, HDC DC, const TFrameLayout& Layout) {
  TSize Border = BorderSize(Window);
  if (Border.cx == 0 && Border.cy == 0) return;
  TRect Inner = Shrink(Layout.Window, {Border.cx, Border.cy, Border.cx, Border.cy});
  // What is left after the sizing and dialog frames is the thin WS_BORDER line, the last case in
  // BorderSize; the two tests have to stay in step.
  if (!(Window->Style & (WS_THICKFRAME | WS_DLGFRAME)) && !(Window->ExStyle & WS_EX_DLGMODALFRAME)) {
    gfx::FrameRect(DC, Layout.Window, gfx::GetSysColorBrush(gfx::COLOR_WINDOWFRAME));
    return;
  }
  // A raised edge with the face colour between it and the inside.
  const TRect& W = Layout.Window;
  // The top and bottom strips take the full width, corners included, and the side strips fill only
  // the height between them. For a 100 by 50 window with a border of 4, the left strip is 0,4 to
  // 4,46.
  FillWith(DC, {W.Left, W.Top, W.Right, Inner.Top}, gfx::COLOR_BTNFACE);
  FillWith(DC, {W.Left, Inner.Bottom, W.Right, W.Bottom}, gfx::COLOR_BTNFACE);
  FillWith(DC, {W.Left, Inner.Top, Inner.Left, Inner.Bottom}, gfx::COLOR_BTNFACE);
  FillWith(DC, {Inner.Right, Inner.Top, W.Right, Inner.Bottom}, gfx::COLOR_BTNFACE);
  TRect Edge = W;
  // The edge is drawn after the fills, which would otherwise cover it.
  gfx::DrawEdge(DC, Edge, gfx::EDGE_RAISED, gfx::BF_RECT);
}

void PaintCaption(const TWindowRecord* Window, HDC DC, const TFrameLayout& Layout) {
  if (Layout.Caption.IsEmpty()) return;
  bool Active = IsActiveFrame(Window);
  FillWith(DC, Layout.Caption, Active ? gfx::COLOR_ACTIVECAPTION : gfx::COLOR_INACTIVECAPTION);
  if (Window->Text.empty()) return;
  // The transparent mode keeps the caption's fill visible behind the letters. The mode and the
  // text colour are put back below because the DC belongs to the caller.
  int OldMode = gfx::SetBkMode(DC, gfx::TRANSPARENT);
  COLORREF OldColor =
      gfx::SetTextColor(DC, gfx::GetSysColor(Active ? gfx::COLOR_CAPTIONTEXT : gfx::COLOR_INACTIVECAPTIONTEXT));
  TRect Text = Layout.Caption;
  Text.Left += 2;
  Text.Right -= 2;
  gfx::DrawText(DC, Window->Text, Text,
                gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_LEFT | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS);
  gfx::SetTextColor(DC, OldColor);
  gfx::SetBkMode(DC, OldMode);
}

void PaintClientEdge(const TWindowRecord* Window, HDC DC, const TFrameLayout& Layout) {
  if (Layout.EdgeWidth == 0 || Layout.Edge.IsEmpty()) return;
  TRect Edge = Layout.Edge;
  unsigned Kind = (Window->ExStyle & WS_EX_CLIENTEDGE) ? gfx::EDGE_SUNKEN : gfx::BDR_SUNKENOUTER;
  gfx::DrawEdge(DC, Edge, Kind, gfx::BF_RECT);
}

}  // namespace

// The result holds four widths, not a place. With a border of 4, a caption of 20 and an edge of 2,
// Top is 26 and the other sides are 6. FrameLayout takes the same parts off one by one, so a
// change to either must be made in both.
TRect FrameInsets(const TWindowRecord* Window) {
  if (!Window || Window->MessageOnly) return {};
  TSize Border = BorderSize(Window);
  TSize Edge = EdgeSize(Window);
  TRect Insets{Border.cx + Edge.cx, Border.cy + CaptionHeight(Window) + Edge.cy, Border.cx + Edge.cx,
               Border.cy + Edge.cy};
  if (Window->Style & WS_VSCROLL) {
    int Width = GetSystemMetrics(gfx::SM_CXVSCROLL);
    if (Window->ExStyle & WS_EX_LEFTSCROLLBAR)
      Insets.Left += Width;
    else
      Insets.Right += Width;
  }
  if (Window->Style & WS_HSCROLL) Insets.Bottom += GetSystemMetrics(gfx::SM_CYHSCROLL);
  return Insets;
}

TRect ClientFromWindowRect(const TWindowRecord* Window, const TRect& R) { return Shrink(R, FrameInsets(Window)); }

bool AdjustWindowRectEx(TRect& Rect, DWORD Style, bool Menu, DWORD ExStyle) {
  TWindowRecord shape;
  // The scroll bar styles are dropped, so the resulting rectangle leaves no room for bars.
  shape.Style = Style & ~(WS_VSCROLL | WS_HSCROLL);
  shape.ExStyle = ExStyle;
  const TRect insets = FrameInsets(&shape);
  // This goes the opposite way to ClientFromWindowRect: insets of 6, 26, 6 and 6 turn a client
  // area of 0,0 to 200,100 into -6,-26 to 206,106.
  Rect.Left -= insets.Left;
  Rect.Top -= insets.Top + (Menu ? GetSystemMetrics(gfx::SM_CYMENU) : 0);
  Rect.Right += insets.Right;
  Rect.Bottom += insets.Bottom;
  return true;
}

// Works from the outside in, with R as the space still unclaimed, in coordinates that start at the
// window's own top left corner. Window must not be null.
TFrameLayout FrameLayout(const TWindowRecord* Window) {
  TFrameLayout L;
  L.Window = {0, 0, Window->Rect.Width(), Window->Rect.Height()};
  if (Window->MessageOnly) {
    L.Client = L.Window;
    return L;
  }
  TSize Border = BorderSize(Window);
  L.Sizing = (Window->Style & WS_THICKFRAME) != 0;
  TRect R = Shrink(L.Window, {Border.cx, Border.cy, Border.cx, Border.cy});
  if (int Height = CaptionHeight(Window)) {
    // The caption stops at R.Bottom, so in a very short window it takes what height there is and
    // leaves R empty below it.
    L.Caption = {R.Left, R.Top, R.Right, std::min(R.Top + Height, R.Bottom)};
    R.Top = L.Caption.Bottom;
  }
  TSize Edge = EdgeSize(Window);
  if (Edge.cx || Edge.cy) {
    L.Edge = R;
    L.EdgeWidth = Edge.cx;
    R = Shrink(R, {Edge.cx, Edge.cy, Edge.cx, Edge.cy});
  }
  bool Vert = (Window->Style & WS_VSCROLL) != 0;
  bool Horz = (Window->Style & WS_HSCROLL) != 0;
  bool Left = (Window->ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
  int BarWidth = Vert ? GetSystemMetrics(gfx::SM_CXVSCROLL) : 0;
  int BarHeight = Horz ? GetSystemMetrics(gfx::SM_CYHSCROLL) : 0;
  // The client area is cut first and the bars are placed against it. With R 100 by 80 and bars of
  // 16, Client is 84 by 64, the vertical bar is 84,0 to 100,64, the horizontal one 0,64 to 84,80,
  // and the corner the 16 by 16 left over.
  TRect Client = Shrink(R, {Left ? BarWidth : 0, 0, Left ? 0 : BarWidth, BarHeight});
  if (Vert)
    L.Bar[SB_VERT] = Clip(Left ? TRect{R.Left, R.Top, R.Left + BarWidth, Client.Bottom}
                               : TRect{R.Right - BarWidth, R.Top, R.Right, Client.Bottom},
                          R);
  // Clip matters when R is thinner than the bar: R.Bottom - BarHeight then lies above R.Top, and
  // the bar would run over the caption or border.
  if (Horz) L.Bar[SB_HORZ] = Clip({Client.Left, R.Bottom - BarHeight, Client.Right, R.Bottom}, R);
  if (Vert && Horz)
    L.Corner = Clip(Left ? TRect{R.Left, R.Bottom - BarHeight, R.Left + BarWidth, R.Bottom}
                         : TRect{R.Right - BarWidth, R.Bottom - BarHeight, R.Right, R.Bottom},
                    R);
  L.Client = Client;
  return L;
}

bool WindowHitsPoint(const TWindowRecord* Window, TPoint Screen) {
  if (!Window) return false;
  TRect R = ScreenWindowRect(Window);
  if (!gfx::PtInRect(R, Screen)) return false;
  // The region is kept in window coordinates, hence the subtraction; without a region the whole
  // rectangle counts.
  return !Window->Region || Window->Region->Contains(Screen.X - R.Left, Screen.Y - R.Top);
}

LRESULT FrameHitTest(const TWindowRecord* Window, TPoint Screen) {
  if (!WindowHitsPoint(Window, Screen)) return HTNOWHERE;
  TRect R = ScreenWindowRect(Window);
  TPoint P{Screen.X - R.Left, Screen.Y - R.Top};
  TFrameLayout L = FrameLayout(Window);
  if (gfx::PtInRect(L.Client, P)) return HTCLIENT;
  if (gfx::PtInRect(L.Bar[SB_VERT], P)) return HTVSCROLL;
  if (gfx::PtInRect(L.Bar[SB_HORZ], P)) return HTHSCROLL;
  if (gfx::PtInRect(L.Caption, P)) return HTCAPTION;
  // When the frame is drawn outside, the border is zero and Inner is the whole window, so no point
  // gets a sizing code here.
  if (L.Sizing) {
    TSize Border = BorderSize(Window);
    TRect Inner = Shrink(L.Window, {Border.cx, Border.cy, Border.cx, Border.cy});
    if (!gfx::PtInRect(Inner, P)) {
      // The corners reach along each side as far as a caption is high, so they can be
      // caught without pixel precision.
      int Reach = Border.cx + GetSystemMetrics(gfx::SM_CYCAPTION);
      // With a window 300 wide and a Reach of 24, X 10 gives -1, X 150 gives 0 and X 280 gives 1.
      int Horizontal = P.X < Reach ? -1 : P.X >= L.Window.Right - Reach ? 1 : 0;
      int Vertical = P.Y < Reach ? -1 : P.Y >= L.Window.Bottom - Reach ? 1 : 0;
      // The side the point really lies on overrides the reach. In a window 20 high with a border
      // of 4, Y 18 is within 24 of the top and was given -1, but it is on the bottom border and
      // becomes 1. One direction is thus non-zero, and the table's middle entry is not reached.
      if (P.Y < Inner.Top || P.Y >= Inner.Bottom)
        Vertical = P.Y < Inner.Top ? -1 : 1;
      else
        Horizontal = P.X < Inner.Left ? -1 : 1;
      static constexpr LRESULT Codes[3][3] = {
          {HTTOPLEFT, HTTOP, HTTOPRIGHT}, {HTLEFT, HTBORDER, HTRIGHT}, {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}};
      return Codes[Vertical + 1][Horizontal + 1];
    }
  }
  // This takes the remaining points: a border that does not size, the client edge and the corner
  // between the scroll bars.
  return HTBORDER;
}

void PaintFrame(const TWindowRecord* Window, HDC DC) {
  if (!Window || !DC || Window->MessageOnly) return;
  // One layout serves all four painters, and FrameHitTest builds its own the same way, so what is
  // drawn and what is hit agree. The DC's origin must be the window's top left corner.
  TFrameLayout L = FrameLayout(Window);
  PaintBorder(Window, DC, L);
  PaintCaption(Window, DC, L);
  PaintClientEdge(Window, DC, L);
  PaintScrollBars(Window, DC, L);
}

}  // namespace win
