// Window scroll bars (WS_HSCROLL / WS_VSCROLL): their values, kept per window, showing
// and hiding them as the range asks, drawing them in the frame and answering a press on
// them with WM_HSCROLL / WM_VSCROLL.

#include <algorithm>
#include <cstdint>

#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace win {

namespace {

using gfx::GetSystemMetrics;

// Guards the indexing of Scroll and ScrollShown, so SB_BOTH is refused here; ShowScrollBar handles
// it before asking.
bool ValidBar(int Bar) { return Bar == SB_HORZ || Bar == SB_VERT; }

// The largest position: the last page ends at nMax.
int MaxScrollPos(const SCROLLINFO& Info) {
  // A page of 0 counts like a page of 1. With nMin 0, nMax 99 and nPage 10 the largest position is
  // 99 - 9 = 90, where the page covers 90 to 99. The sum is done in 64 bits because nPage is
  // unsigned and the limits may lie at the ends of int.
  std::int64_t Page = Info.nPage > 0 ? static_cast<std::int64_t>(Info.nPage) - 1 : 0;
  std::int64_t Max = static_cast<std::int64_t>(Info.nMax) - Page;
  return static_cast<int>(std::max<std::int64_t>(Max, Info.nMin));
}

// Whether there is anything to scroll: more than one position.
bool Scrollable(const SCROLLINFO& Info) { return MaxScrollPos(Info) > Info.nMin; }

// Brings stored values into a consistent state: nPage at most the number of units in the range,
// nPos between nMin and the largest position. The page is cut first, since MaxScrollPos depends on
// it. An inverted range counts as empty, which leaves page 0 and position nMin.
void Normalize(SCROLLINFO& Info) {
  std::int64_t Range = static_cast<std::int64_t>(Info.nMax) - Info.nMin + 1;
  if (Range < 0) Range = 0;
  // The cut is kept: a page of 10 under a range of 0 to 4 becomes 5, and stays 5 when the range
  // grows again until a caller sets the page anew.
  if (static_cast<std::int64_t>(Info.nPage) > Range) Info.nPage = static_cast<UINT>(Range);
  Info.nPos = std::clamp(Info.nPos, Info.nMin, std::max(Info.nMin, MaxScrollPos(Info)));
}

DWORD BarStyle(int Bar) { return Bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Shows or hides the bars in Bars (style bits), recomputing the client area when that
// changed anything. Answers false for a window that is gone.
bool SetBarsShown(HWND Wnd, DWORD Bars, bool Show) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return false;
  DWORD Old = Window->Style;
  if (Show)
    Window->Style |= Bars;
  else
    Window->Style &= ~Bars;
  Window->ScrollShown[SB_HORZ] = (Window->Style & WS_HSCROLL) != 0;
  Window->ScrollShown[SB_VERT] = (Window->Style & WS_VSCROLL) != 0;
  // The client area is recomputed only when a style bit really changed, so repeated calls with the
  // same outcome cost no frame change.
  if (Window->Style != Old)
    SetWindowPos(Wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Draws nothing itself: the dirty mark makes PaintFrameIfDirty redraw the frame later, when the
// queue looks for a paint.
void RedrawBar(TWindowRecord* Window, int Bar) {
  if (Window->Style & BarStyle(Bar)) Window->Paint.FrameDirty = true;
}

// The parts of one bar, in window coordinates.
struct TBarParts {
  TRect Arrow1{};
  TRect Arrow2{};
  TRect Track{};
  // Empty when the bar is disabled or its track is too short to hold a thumb.
  TRect Thumb{};
  bool Enabled = false;
};

// Painting and pressing both take their geometry from here, so a press hits the part that was
// drawn under it.
TBarParts BarParts(const SCROLLINFO& Info, const TRect& Bar, bool Vertical) {
  TBarParts P;
  if (Bar.IsEmpty()) return P;
  int Length = Vertical ? Bar.Height() : Bar.Width();
  // On a short bar the arrows share the length: with a 17 pixel arrow and a length of 20 each gets
  // 10 and the track is empty.
  int Arrow = std::min(GetSystemMetrics(Vertical ? gfx::SM_CYVSCROLL : gfx::SM_CXHSCROLL), Length / 2);
  if (Vertical) {
    P.Arrow1 = {Bar.Left, Bar.Top, Bar.Right, Bar.Top + Arrow};
    P.Arrow2 = {Bar.Left, Bar.Bottom - Arrow, Bar.Right, Bar.Bottom};
    P.Track = {Bar.Left, P.Arrow1.Bottom, Bar.Right, P.Arrow2.Top};
  } else {
    P.Arrow1 = {Bar.Left, Bar.Top, Bar.Left + Arrow, Bar.Bottom};
    P.Arrow2 = {Bar.Right - Arrow, Bar.Top, Bar.Right, Bar.Bottom};
    P.Track = {P.Arrow1.Right, Bar.Top, P.Arrow2.Left, Bar.Bottom};
  }
  P.Enabled = Scrollable(Info);
  int TrackLength = Vertical ? P.Track.Height() : P.Track.Width();
  constexpr int MinThumb = 8;
  // Past this check the bar is scrollable, so Range and Span below are above zero, and the track
  // is long enough for the clamp's limits to be in order.
  if (!P.Enabled || TrackLength < MinThumb) return P;
  std::int64_t Range = static_cast<std::int64_t>(Info.nMax) - Info.nMin + 1;
  int Thumb = Info.nPage > 0 ? static_cast<int>(TrackLength * static_cast<std::int64_t>(Info.nPage) / Range)
                             : GetSystemMetrics(Vertical ? gfx::SM_CYVTHUMB : gfx::SM_CXHTHUMB);
  Thumb = std::clamp(Thumb, MinThumb, TrackLength);
  std::int64_t Span = static_cast<std::int64_t>(MaxScrollPos(Info)) - Info.nMin;
  // For a track of 100, range 0 to 99 and page 10 the thumb is 10 long and Span is 90. Position 45
  // puts it at offset 45, and position 90 at offset 90, flush with the track's end.
  int Offset = static_cast<int>((TrackLength - Thumb) * (static_cast<std::int64_t>(Info.nPos) - Info.nMin) / Span);
  if (Vertical)
    P.Thumb = {Bar.Left, P.Track.Top + Offset, Bar.Right, P.Track.Top + Offset + Thumb};
  else
    P.Thumb = {P.Track.Left + Offset, Bar.Top, P.Track.Left + Offset + Thumb, Bar.Bottom};
  return P;
}

void PaintBar(HDC DC, const TBarParts& P, bool Vertical) {
  unsigned State = P.Enabled ? 0 : gfx::DFCS_INACTIVE;
  if (!P.Track.IsEmpty()) gfx::FillRect(DC, P.Track, gfx::GetSysColorBrush(gfx::COLOR_SCROLLBAR));
  if (!P.Arrow1.IsEmpty())
    gfx::DrawFrameControl(DC, P.Arrow1, gfx::DFC_SCROLL,
                          (Vertical ? gfx::DFCS_SCROLLUP : gfx::DFCS_SCROLLLEFT) | State);
  if (!P.Arrow2.IsEmpty())
    gfx::DrawFrameControl(DC, P.Arrow2, gfx::DFC_SCROLL,
                          (Vertical ? gfx::DFCS_SCROLLDOWN : gfx::DFCS_SCROLLRIGHT) | State);
  if (!P.Thumb.IsEmpty()) {
    gfx::FillRect(DC, P.Thumb, gfx::GetSysColorBrush(gfx::COLOR_BTNFACE));
    TRect Edge = P.Thumb;
    gfx::DrawEdge(DC, Edge, gfx::EDGE_RAISED, gfx::BF_RECT);
  }
}

}  // namespace

void PaintScrollBars(const TWindowRecord* Window, HDC DC, const TFrameLayout& Layout) {
  for (int Bar : {SB_HORZ, SB_VERT}) {
    if (Layout.Bar[Bar].IsEmpty()) continue;
    PaintBar(DC, BarParts(Window->Scroll[Bar], Layout.Bar[Bar], Bar == SB_VERT), Bar == SB_VERT);
  }
  if (!Layout.Corner.IsEmpty()) gfx::FillRect(DC, Layout.Corner, gfx::GetSysColorBrush(gfx::COLOR_BTNFACE));
}

// Turns one press into the whole message sequence at once: the action for the part under the
// point, then SB_ENDSCROLL. A disabled bar sends nothing.
void ClickScrollBar(HWND Wnd, int Bar, TPoint Screen) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window || !ValidBar(Bar)) return;
  TFrameLayout Layout = FrameLayout(Window);
  TRect R = ScreenWindowRect(Window);
  // The layout is in window coordinates, so the screen point is made relative to the window's
  // corner.
  TPoint P{Screen.X - R.Left, Screen.Y - R.Top};
  bool Vertical = Bar == SB_VERT;
  TBarParts Parts = BarParts(Window->Scroll[Bar], Layout.Bar[Bar], Vertical);
  if (!Parts.Enabled || !gfx::PtInRect(Layout.Bar[Bar], P)) return;
  UINT Msg = Vertical ? WM_VSCROLL : WM_HSCROLL;
  // A handler may destroy the window, so Send goes by handle and the record is not read after the
  // first message.
  auto Send = [&](WORD Code, int Pos) { SendMessage(Wnd, Msg, MAKEWPARAM(Code, Pos), 0); };
  if (gfx::PtInRect(Parts.Arrow1, P)) {
    Send(SB_LINEUP, 0);
  } else if (gfx::PtInRect(Parts.Arrow2, P)) {
    Send(SB_LINEDOWN, 0);
  } else if (gfx::PtInRect(Parts.Thumb, P)) {
    // No drag loop: the thumb is tracked where it stands and released there.
    int Pos = Window->Scroll[Bar].nPos;
    // The message has only 16 bits for the position; a handler gets the full value through
    // GetScrollInfo with SIF_TRACKPOS.
    Window->Scroll[Bar].nTrackPos = Pos;
    Send(SB_THUMBTRACK, Pos);
    Send(SB_THUMBPOSITION, Pos);
  } else if (gfx::PtInRect(Parts.Track, P)) {
    bool Before = Vertical ? P.Y < Parts.Thumb.Top : P.X < Parts.Thumb.Left;
    // Without a thumb the middle of the track divides the two directions: on a track from 16 to
    // 22, 18 pages up and 19 pages down.
    if (Parts.Thumb.IsEmpty()) {
      int Middle = Vertical ? (Parts.Track.Top + Parts.Track.Bottom) / 2 : (Parts.Track.Left + Parts.Track.Right) / 2;
      Before = (Vertical ? P.Y : P.X) < Middle;
    }
    Send(Before ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    return;
  }
  Send(SB_ENDSCROLL, 0);
}

// Merges the fields named in fMask into the stored values and answers the position after clamping:
// asking for 95 with range 0 to 99 and page 10 gives 90.
int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO& Info, bool Redraw) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !ValidBar(Bar)) return 0;
  SCROLLINFO& S = Window->Scroll[Bar];
  if (Info.fMask & SIF_RANGE) {
    S.nMin = Info.nMin;
    S.nMax = Info.nMax;
  }
  if (Info.fMask & SIF_PAGE) S.nPage = Info.nPage;
  if (Info.fMask & SIF_POS) S.nPos = Info.nPos;
  Normalize(S);
  // Copied out now, because S refers into a record that may be gone after SetBarsShown.
  int Pos = S.nPos;
  // A change of position alone never shows or hides the bar.
  if (Info.fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes away, unless it is to stay (disabled).
    bool Show = Scrollable(S) || (Info.fMask & SIF_DISABLENOSCROLL);
    if (!SetBarsShown(Wnd, BarStyle(Bar), Show)) return Pos;
    // The frame change may have destroyed the window, so the old pointer is not used again.
    Window = FindWindowRecord(Wnd);
    if (!Window) return Pos;
  }
  if (Redraw) RedrawBar(Window, Bar);
  return Pos;
}

// Writes only the fields asked for in fMask; the others stay as the caller left them.
bool GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO& Info) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !ValidBar(Bar)) return false;
  const SCROLLINFO& S = Window->Scroll[Bar];
  if (Info.fMask & SIF_RANGE) {
    Info.nMin = S.nMin;
    Info.nMax = S.nMax;
  }
  if (Info.fMask & SIF_PAGE) Info.nPage = S.nPage;
  if (Info.fMask & SIF_POS) Info.nPos = S.nPos;
  if (Info.fMask & SIF_TRACKPOS) Info.nTrackPos = S.nTrackPos;
  return true;
}

// Answers the position before the call, not the clamped new one; 0 may also mean a bad window or
// bar.
int SetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !ValidBar(Bar)) return 0;
  int Previous = Window->Scroll[Bar].nPos;
  SCROLLINFO Info;
  Info.fMask = SIF_POS;
  Info.nPos = Pos;
  SetScrollInfo(Wnd, Bar, Info, Redraw);
  return Previous;
}

int GetScrollPos(HWND Wnd, int Bar) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !ValidBar(Bar)) return 0;
  return Window->Scroll[Bar].nPos;
}

// The stored page and position are fitted to the new range, and a range with a single position
// hides the bar.
bool SetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw) {
  if (!CheckWindow(Wnd) || !ValidBar(Bar)) return false;
  SCROLLINFO Info;
  Info.fMask = SIF_RANGE;
  Info.nMin = Min;
  Info.nMax = Max;
  SetScrollInfo(Wnd, Bar, Info, Redraw);
  return true;
}

// Changes only visibility; the values stay, and the next SetScrollInfo with a range or page
// decides the visibility afresh.
bool ShowScrollBar(HWND Wnd, int Bar, bool Show) {
  if (!CheckWindow(Wnd)) return false;
  DWORD Bars = Bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : ValidBar(Bar) ? BarStyle(Bar) : 0;
  if (Bars == 0) return false;
  return SetBarsShown(Wnd, Bars, Show);
}

}  // namespace win
