// Painting: the passes over the areas of the two axes in their fixed order, each under its
// own clip so that a partly scrolled cell never spills into the fixed or trailing areas,
// the grid lines with their colours, the default cell face, the themed selection, the
// mirrored canvas of right-to-left grids, and the invalidation of cells.

#include <algorithm>
#include <limits>
#include <string>

#include "components/grid/grid.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/color_math.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

gfx::TColor PaintStyleColor(gfx::TColor Color) { return gfx::StyleServices()->GetSystemColor(Color); }

// True for an enabled style other than the system's own; UpdateInternalColors takes element
// colours only then.
bool PaintCustomStyleActive() {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  return style->Enabled() && !style->IsSystemStyle();
}

// A colour the style defines replaces Target; an undefined one leaves it.
void PaintTakeElementColor(gfx::TThemedGrid Element, gfx::TElementColor Which, gfx::TColor& Target) {
  // Starts at clNone so that a style which reports success without giving a colour is caught by
  // the second test.
  gfx::TColor c = gfx::clNone;
  if (gfx::StyleServices()->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(Element), Which, c) &&
      c != gfx::clNone)
    Target = c;
}

}  // namespace

// Derived from the current cell and the anchor on each call, so moving either one changes the
// selection without further bookkeeping.
TGridRect TCustomGridVd::Selection() const { return NormalizedGridRect(FCurCell, FAnchorCell); }

// Every pixel is painted by the passes; erasing first would only flicker.
void TCustomGridVd::WMEraseBkgnd(ui::TMessage& Message) { Message.Result = 1; }

void TCustomGridVd::CMStyleChanged(ui::TMessage&) {
  // The cached button bitmaps belong to the former style and must not be reused, and the grid's
  // working colours are taken again from the new one.
  ButtonsBitmapCacheVd()->Clear();
  UpdateInternalColors();
}

void TCustomGridVd::WMPaintGrid(ui::TMessage& Message) {
  if (PaintLocked()) {
    // The window still has to be validated, or it would ask to be painted for ever.
    if (Message.WParam == 0 && HandleAllocated()) {
      win::PAINTSTRUCT ps;
      win::BeginPaint(Handle(), ps);
      win::EndPaint(Handle(), ps);
    }
    return;
  }
  // The two base colours are resolved once for the whole paint rather than for each cell. Both
  // forms are kept: the plain colour, which GetCellBorderParams hands out, and the pen colour that
  // DrawCellBorder finds by comparing against it.
  FPaint.LineBright = FLook.GridLineColors->BrightColor();
  FPaint.LineDark = FLook.GridLineColors->DarkColor();
  FPaint.LineBrightPen = PaintStyleColor(FPaint.LineBright);
  FPaint.LineDarkPen = PaintStyleColor(FPaint.LineDark);
  FPaint.LineColorsKnown = true;
  // Dropped on every way out, including an exception, so that a border query between paints
  // derives the colours afresh instead of using old ones.
  rtl::ScopeExit forgetLineColors([&] { FPaint.LineColorsKnown = false; });
  // Buffering is only switched on here; this method does not switch it off again.
  if (NeedBufferedPaint() || DoubleBuffered()) FPaint.Buffered = true;
  // A nonzero WParam carries a device context to draw into, so the grid paints straight to it and
  // leaves the window's own update alone.
  if (!FPaint.Buffered || Message.WParam != 0) {
    TCustomControlVd::Dispatch(Message);
    return;
  }
  const gfx::TRect client = ClientRect();
  // The part of a client beyond the largest image is never shown.
  const int w = std::clamp(client.Right, 1, gfx::TSurface::kMaxSide);
  const int h = std::clamp(client.Bottom, 1, gfx::TSurface::kMaxSide);
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(Handle(), ps);
  // Tied to the scope because the empty box below returns early and a cell painter may raise.
  rtl::ScopeExit endPaint([&] { win::EndPaint(Handle(), ps); });
  // One image kept between paints: a fresh client-sized one every paint cost its page
  // faults and its unmapping, more than a key's few cells take to draw. Only the update's
  // box is painted and copied; it starts cleared, as a fresh image would.
  const bool fresh = !FPaint.Image || FPaint.Image->Width() != w || FPaint.Image->Height() != h;
  if (fresh) FPaint.Image = std::make_unique<gfx::TSurface>(w, h);
  gfx::TSurface& image = *FPaint.Image;
  gfx::TRect box = ps.rcPaint;
  // Cutting the update rectangle to the image keeps the scan line writes below inside its memory:
  // with a 300 pixel wide image, a box running from -5 to 320 becomes 0 to 300.
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, w);
  box.Bottom = std::min(box.Bottom, h);
  if (box.Left >= box.Right || box.Top >= box.Bottom) return;
  if (!fresh) {
    // Drawing still pending must reach the pixels before they are written directly, and MarkDirty
    // afterwards announces that the memory changed behind the surface's back.
    image.Flush();
    for (int y = box.Top; y < box.Bottom; ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(image.ScanLine(y));
      // Pixels are 32 bits wide and the box is half open, so the pixel at Right is left untouched.
      std::fill(row + box.Left, row + box.Right, rtl::Cardinal{0});
    }
    image.MarkDirty();
  }
  gfx::TDeviceContext memContext(&image);
  gfx::HDC memDC = &memContext;
  // This clip is what PaintBox later reads back, so it both limits the drawing and lets the passes
  // skip cells outside the update.
  gfx::IntersectClipRect(memDC, box.Left, box.Top, box.Right, box.Bottom);
  Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(memDC), reinterpret_cast<win::LPARAM>(memDC));
  // The base class's Dispatch is called by name, with the memory context in WParam, so the
  // painting goes into the image and not through this buffering step again.
  ui::TMessage inner{win::WM_PAINT, reinterpret_cast<win::WPARAM>(memDC), 0, 0};
  TCustomControlVd::Dispatch(inner);
  gfx::BitBlt(dc, box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, memDC, box.Left, box.Top,
              gfx::SRCCOPY);
}

// The kept paint image goes with the window it served.
void TCustomGridVd::DestroyWnd() {
  // An empty pointer makes the next buffered paint create a new image.
  FPaint.Image.reset();
  TCustomControlVd::DestroyWnd();
}

// --- Canvas mirroring.

void TCustomGridVd::ChangeCanvasOrientation(gfx::TCanvas* ACanvas, bool RightToLeft) {
  gfx::HDC dc = ACanvas->Handle();
  const int w = ClientWidth();
  const int h = ClientHeight();
  // The mode has to be set first, because window and viewport extents are ignored in the fixed
  // mapping modes.
  gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
  gfx::SetViewportExtEx(dc, w, h, nullptr);
  if (RightToLeft) {
    gfx::SetWindowOrgEx(dc, w, 0, nullptr);
    gfx::SetWindowExtEx(dc, -w, h, nullptr);
  } else {
    gfx::SetWindowOrgEx(dc, 0, 0, nullptr);
    gfx::SetWindowExtEx(dc, w, h, nullptr);
  }
  // PaintClip and RestoreCanvasOrientationForRect rely on this flag, so the orientation must be
  // changed through this method alone.
  FPaint.CanvasRightToLeftReflected = RightToLeft;
}

// Lets a caller draw unmirrored content, such as text, at the place where a mirrored rectangle
// appears. With a width of 800, the span 100 to 180 becomes 620 to 700. True means that the canvas
// was switched and ReflectCanvas has to be called afterwards; false means that neither the
// rectangle nor the canvas changed.
bool TCustomGridVd::RestoreCanvasOrientationForRect(gfx::TRect& ARect) {
  if (!FPaint.CanvasRightToLeftReflected) return false;
  const int w = ClientWidth();
  const int left = ARect.Left;
  ARect.Left = w - ARect.Right;
  ARect.Right = w - left;
  ChangeCanvasOrientation(Canvas(), false);
  return true;
}

void TCustomGridVd::ReflectCanvas() { ChangeCanvasOrientation(Canvas(), true); }

// --- Drawing routines for descendants.

// Our device contexts map a mirrored logical pixel to its mirrored device pixel, lines and
// rectangles alike, so neither needs the one-pixel nudge that point-mapped lines would.
void TCustomGridVd::DrawPolyline(gfx::TCanvas* ACanvas, const gfx::TPoint* Points, int HighIndex) {
  // HighIndex is the index of the last point, not the count, hence the added 1.
  ACanvas->Polyline(std::vector<gfx::TPoint>(Points, Points + HighIndex + 1));
}

void TCustomGridVd::FillGradientRect(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, gfx::TColor FromColor,
                                     gfx::TColor ToColor) {
  FillGradientRectVd(ACanvas, ARect, FromColor, ToColor);
}

// Draws a straight line as a filled bar in the pen's colour. Note the parameter order, with Y2
// before X2. Equal X values give a vertical bar, Thickness wide; otherwise the bar is horizontal
// at Y1 and Y2 is ignored. The canvas keeps the changed brush.
void TCustomGridVd::FillLineRect(TCustomGridVd* Grid, int X1, int Y1, int Thickness, int Y2, int X2) {
  gfx::TCanvas* c = Grid->Canvas();
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(c->Pen()->Color());
  if (X2 == X1) {
    if (Y2 == Y1) return;
    c->FillRect({X1, std::min(Y1, Y2), X1 + Thickness, std::max(Y1, Y2)});
  } else {
    c->FillRect({std::min(X1, X2), Y1, std::max(X1, X2), Y1 + Thickness});
  }
}

// --- Paint.

gfx::HRGN TCustomGridVd::PaintClip(gfx::TRect R) {
  // Clip regions are in device units and do not follow the mirrored mapping, so the rectangle is
  // reflected by hand. Its edges swap roles, which keeps Left below Right.
  if (FPaint.CanvasRightToLeftReflected) {
    const int left = R.Left;
    R.Left = FHorzAxis->RightToLeftReflect(R.Right);
    R.Right = FHorzAxis->RightToLeftReflect(left);
  }
  return IntersectCanvasClipRectVd(Canvas(), R);
}

namespace {

// Positions run in 64 bits, and what is drawn is clamped to the window and a margin around
// it: lengths near the ends of the 32-bit range must neither wrap a sum nor an edge, and the
// canvas walks lines and fills row by row, so an enormous cell must cost what a window-sized
// one does. The margin keeps every cell of a usual size exactly where it lies.
int PaintClamp(rtl::Int64 Pos, int Extent) {
  constexpr rtl::Int64 kMargin = 4096;
  // In a window 800 wide, positions are held between -4096 and 4896, so a cell edge at 3000000000
  // is drawn at 4896.
  return static_cast<int>(std::clamp<rtl::Int64>(Pos, -kMargin, rtl::Int64{Extent} + kMargin));
}

// The box of what a paint may change, in logical units: exact unless a world transform
// turns it, when it is everything.
gfx::TRect PaintBox(const gfx::TDeviceContext* Dc) {
  gfx::TRect box{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                 std::numeric_limits<int>::max()};
  // Under a world transform the box keeps the full integer range, so nothing is skipped by
  // mistake.
  if (!Dc->HasWorldTransform()) Dc->GetClipBox(box);
  return box;
}

bool MeetsBox(const gfx::TRect& R, const gfx::TRect& Box) {
  // Rectangles that merely touch do not meet: 0 to 10 and 10 to 20 share no pixel, because right
  // and bottom edges are exclusive.
  return R.Right > Box.Left && R.Left < Box.Right && R.Bottom > Box.Top && R.Top < Box.Bottom;
}

}  // namespace

// Walks one block of cells, adding up row heights and column widths from the pass's start
// position. That start may lie before the visible area when the first cell is partly scrolled
// away; the caller's clip then cuts the excess.
void TCustomGridVd::PaintCells(const TGridPaintPass& P) {
  gfx::TDeviceContext* dc = Canvas()->Handle();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  // A repaint of a few cells asks the clip region only about the cells in its box.
  const gfx::TRect box = PaintBox(dc);
  rtl::Int64 y = P.YStart;
  // Two limits end the walk: the pixel stop saves work on rows past the area, and the index stop
  // ends a block with few rows.
  for (rtl::Integer row = P.StartRow; y < P.YStop && row < P.StopRow; ++row) {
    const rtl::Int64 h = RowHeights(row);
    // A row outside the box is passed over without looking at its columns, but its height must
    // still be added or the rows after it would move up.
    if (PaintClamp(y + h, ch) <= box.Top || PaintClamp(y, ch) >= box.Bottom) {
      y += h;
      continue;
    }
    rtl::Int64 x = P.XStart;
    for (rtl::Integer col = P.StartCol; x < P.XStop && col < P.StopCol; ++col) {
      const rtl::Integer w = ColWidths(col);
      const gfx::TRect r{PaintClamp(x, cw), PaintClamp(y, ch), PaintClamp(x + w, cw), PaintClamp(y + h, ch)};
      // The cheap tests come first and the clip region is asked last. Rows and columns of zero
      // size are never painted.
      if (w > 0 && h > 0 && MeetsBox(r, box) && dc->RectVisible(r)) {
        // Copied for each cell, so that flags added for one cell do not carry over to the next.
        TGridDrawState state = P.State;
        if (col == FCurCell.X && row == FCurCell.Y) {
          state.Include(gdCurrent);
          state.Include(gdSelected);
        }
        if (col == FHotTrack.Cell.X && row == FHotTrack.Cell.Y) state.Include(gdHotTrack);
        // Depends on gdCurrent, which is set just above, so this test has to stay after it.
        if (P.Focused && state.Contains(gdCurrent)) state.Include(gdFocused);
        if (FOptions.Contains(goRowSelectVd) && row == FCurCell.Y) state.Include(gdRowSelected);
        // Applies to fixed and trailing cells too: any cell whose indices lie in the selection is
        // marked.
        if (CellInGridRect(col, row, P.Selection)) state.Include(gdSelected);
        PaintCell(col, row, state, r);
      }
      x += w;
    }
    y += h;
  }
}

// Draws the line between the data and the trailing columns in one piece per row, because a row may
// have the line switched off or coloured differently.
void TCustomGridVd::PaintVertBoundary(int X, rtl::Integer StartRow, rtl::Integer StopRow, rtl::Int64 YStart,
                                      int YStop) {
  rtl::Int64 y = YStart;
  for (rtl::Integer row = StartRow; row < StopRow && y < YStop; ++row) {
    const rtl::Int64 h = RowHeights(row);
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    // Column ColCount is the first trailing one, so its left border is the boundary line itself.
    GetCellBorderParams(ColCount(), row, cbtLeftVd, extend, color, drawn);
    if (drawn) {
      Canvas()->Pen()->SetColor(PaintStyleColor(color));
      const gfx::TPoint pts[2] = {{X, PaintClamp(y, ClientHeight())}, {X, PaintClamp(y + h, ClientHeight())}};
      DrawPolyline(Canvas(), pts, 1);
    }
    y += h;
  }
}

// The counterpart for the trailing rows: one piece per column, asked for as the top border of row
// RowCount.
void TCustomGridVd::PaintHorzBoundary(int Y, rtl::Integer StartCol, rtl::Integer StopCol, rtl::Int64 XStart,
                                      int XStop) {
  rtl::Int64 x = XStart;
  for (rtl::Integer col = StartCol; col < StopCol && x < XStop; ++col) {
    const rtl::Int64 w = ColWidths(col);
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    GetCellBorderParams(col, RowCount(), cbtTopVd, extend, color, drawn);
    if (drawn) {
      Canvas()->Pen()->SetColor(PaintStyleColor(color));
      const gfx::TPoint pts[2] = {{PaintClamp(x, ClientWidth()), Y}, {PaintClamp(x + w, ClientWidth()), Y}};
      DrawPolyline(Canvas(), pts, 1);
    }
    x += w;
  }
}

void TCustomGridVd::Paint() {
  if (PaintLocked()) return;
  const bool rtl = UseRightToLeftAlignment();
  // The guard below restores the normal orientation on every way out, so a raising painter does
  // not leave the canvas mirrored.
  if (rtl) ChangeCanvasOrientation(Canvas(), true);
  rtl::ScopeExit unmirror([&] {
    if (rtl) ChangeCanvasOrientation(Canvas(), false);
  });

  TGridPaintPass p;
  p.Selection = Selection();
  p.Focused = Focused();
  // Has to precede PaintFrame, which copies the positions held by both axes.
  CheckUpdateAxises();
  UpdateInternalColors();

  // Drawn before the cells, so opaque cell faces cover the picture.
  if (IsBackgroundShowing()) FLook.BackgroundData->PaintBackgroundData();
  DrawOutBoundaryData();

  TGridPaintFrame f = PaintFrame();
  PaintLeadingAreas(f, p);
  PaintContraAreas(f, p);
  // The empty space is measured once the cells are painted.
  f.HEnd = FHorzAxis->RolInClientBoundary();
  f.VEnd = FVertAxis->RolInClientBoundary();
  f.ClientW = ClientWidth();
  f.ClientH = ClientHeight();
  // There is empty space on an axis only if its cells end before the trailing area begins.
  if (f.HEnd < f.HContra) PaintEmptySpaceRight(f);
  if (f.VEnd < f.VContra) PaintEmptySpaceBelow(f);
  if (rtl) {
    // The sizing line is drawn on the unmirrored canvas. The guard repeats the reset later without
    // effect, as the mapping is set outright and not toggled.
    ChangeCanvasOrientation(Canvas(), false);
  }
  if (FGridState == gsRowSizingVd || FGridState == gsColSizingVd) DrawSizingLineByPen();
}

// Takes one snapshot of counts and positions so that the painting passes agree on the same edges.
// HEnd, VEnd and the client size are left for Paint to fill in after the cells are drawn.
TCustomGridVd::TGridPaintFrame TCustomGridVd::PaintFrame() {
  TGridAxisDataVd* H = FHorzAxis.get();
  TGridAxisDataVd* V = FVertAxis.get();
  TGridPaintFrame f;
  f.FixedCols = FixedColCount();
  f.FixedRows = FixedRowCount();
  f.Cols = ColCount();
  f.Rows = RowCount();
  f.FullCols = FullColCount();
  f.FullRows = FullRowCount();
  f.HStart = H->GridClientStart();
  f.VStart = V->GridClientStart();
  f.HStop = H->GridClientStop();
  f.VStop = V->GridClientStop();
  f.HFixed = H->FixedBoundary();
  f.VFixed = V->FixedBoundary();
  f.HContra = H->ContraStart();
  f.VContra = V->ContraStart();
  // The axis counts its first visible cell from the scrolling part, so the fixed count is added: 2
  // fixed columns and a first visible cell of 5 give column 7.
  f.FirstCol = f.FixedCols + H->RolStartVisCel();
  f.FirstRow = f.FixedRows + V->RolStartVisCel();
  // The hidden part of the first visible cell is subtracted: a fixed boundary at 100 and an offset
  // of 30 start that column at 70, with the clip hiding 70 to 100. Widening first keeps the
  // subtraction in 64 bits.
  f.XScroll = rtl::Int64{f.HFixed} - H->RolStartVisCelOfst();
  f.YScroll = rtl::Int64{f.VFixed} - V->RolStartVisCelOfst();
  f.VertLine = FOptions.Contains(goContraVertBoundaryLineVd);
  f.HorzLine = FOptions.Contains(goContraHorzBoundaryLineVd);
  // Trailing cells start one pixel later when a boundary line is drawn, since the line occupies
  // the pixel at the contra start.
  f.X0 = f.HContra + (f.VertLine ? 1 : 0);
  f.Y0 = f.VContra + (f.HorzLine ? 1 : 0);
  return f;
}

// Refills the shared pass with a block's cells, positions and state. Selection and Focused are
// left as Paint set them, and they hold for the whole paint.
void TCustomGridVd::PaintBlock(TGridPaintPass& P, rtl::Integer StartCol, rtl::Integer StartRow, rtl::Integer StopCol,
                               rtl::Integer StopRow, rtl::Int64 XStart, rtl::Int64 YStart, int XStop, int YStop,
                               TGridDrawState State) {
  P.StartCol = StartCol;
  P.StartRow = StartRow;
  P.StopCol = StopCol;
  P.StopRow = StopRow;
  P.XStart = XStart;
  P.YStart = YStart;
  P.XStop = XStop;
  P.YStop = YStop;
  P.State = State;
  PaintCells(P);
}

// A cell painter that raises must not leave the canvas clipped, nor the saved region lost.
template <class TBody>
void TCustomGridVd::PaintClipped(const gfx::TRect& R, TBody&& Body) {
  // The guard is created right after the clip is set, so the saved region is put back before the
  // next block is painted.
  gfx::HRGN saved = PaintClip(R);
  rtl::ScopeExit restore([&] { RestoreCanvasClipRgnVd(Canvas(), saved); });
  Body();
}

void TCustomGridVd::PaintLeadingAreas(const TGridPaintFrame& F, TGridPaintPass& P) {
  // Frozen cells are included in the fixed counts, so they carry gdFixed as well; DrawCell tells
  // them apart by their index.
  const TGridDrawState fixed{gdFixed};
  // Fixed corner, fixed rows, fixed columns, data.
  PaintBlock(P, 0, 0, F.FixedCols, F.FixedRows, F.HStart, F.VStart, F.HFixed, F.VFixed, fixed);
  // These columns scroll, so the first one may start left of HFixed and needs the clip. The corner
  // block above starts at the grid's edge and does without.
  PaintClipped({F.HFixed, 0, F.HContra, F.VContra}, [&] {
    PaintBlock(P, F.FirstCol, 0, F.Cols, F.FixedRows, F.XScroll, F.VStart, F.HContra, F.VFixed, fixed);
  });
  PaintClipped({0, F.VFixed, F.HContra, F.VContra}, [&] {
    PaintBlock(P, 0, F.FirstRow, F.FixedCols, F.Rows, F.HStart, F.YScroll, F.HFixed, F.VContra, fixed);
  });
  // Data scrolls both ways and is clipped on all four sides. It is the one block that starts with
  // an empty state.
  PaintClipped({F.HFixed, F.VFixed, F.HContra, F.VContra}, [&] {
    PaintBlock(P, F.FirstCol, F.FirstRow, F.Cols, F.Rows, F.XScroll, F.YScroll, F.HContra, F.VContra, {});
  });
}

void TCustomGridVd::PaintContraAreas(const TGridPaintFrame& F, TGridPaintPass& P) {
  const TGridDrawState fixed{gdFixed};
  if (ContraColCount() > 0) {
    // Fixed rows and trailing columns do not scroll, so this block is painted without a clip.
    if (F.VertLine) PaintVertBoundary(F.HContra, 0, F.FixedRows, F.VStart, F.VFixed);
    PaintBlock(P, F.Cols, 0, F.FullCols, F.FixedRows, F.X0, F.VStart, F.HStop, F.VFixed, fixed);
    // The rows scroll here, so the boundary line is clipped together with the cells and a partly
    // hidden row cannot draw its piece of line into the fixed rows.
    PaintClipped({F.HContra, F.VFixed, F.HStop, F.VContra}, [&] {
      if (F.VertLine) PaintVertBoundary(F.HContra, F.FirstRow, F.Rows, F.YScroll, F.VContra);
      PaintBlock(P, F.Cols, F.FirstRow, F.FullCols, F.Rows, F.X0, F.YScroll, F.HStop, F.VContra, fixed);
    });
  }
  if (ContraRowCount() > 0) {
    if (F.HorzLine) PaintHorzBoundary(F.VContra, 0, F.FixedCols, F.HStart, F.HFixed);
    PaintBlock(P, 0, F.Rows, F.FixedCols, F.FullRows, F.HStart, F.Y0, F.HFixed, F.VStop, fixed);
    // The same for the trailing rows, whose columns scroll.
    PaintClipped({F.HFixed, F.VContra, F.HContra, F.VStop}, [&] {
      if (F.HorzLine) PaintHorzBoundary(F.VContra, F.FirstCol, F.Cols, F.XScroll, F.HContra);
      PaintBlock(P, F.FirstCol, F.Rows, F.Cols, F.FullRows, F.XScroll, F.Y0, F.HContra, F.VStop, fixed);
    });
  }
  if (ContraColCount() > 0 && ContraRowCount() > 0) {
    // The corner between the trailing areas does not scroll, so its lines start from Y0 and X0 and
    // need no clip.
    if (F.VertLine) PaintVertBoundary(F.HContra, F.Rows, F.FullRows, F.Y0, F.VStop);
    if (F.HorzLine) PaintHorzBoundary(F.VContra, F.Cols, F.FullCols, F.X0, F.HStop);
    // The lines around the corner start one pixel after the crossing and those beside the data end
    // before it, so the crossing pixel is covered by neither and is set on its own.
    if (F.VertLine && F.HorzLine && FOptions.Contains(goHorzLineVd))
      Canvas()->SetPixels(F.HContra, F.VContra, PaintStyleColor(FLook.GridLineColors->DarkColor()));
    PaintBlock(P, F.Cols, F.Rows, F.FullCols, F.FullRows, F.X0, F.Y0, F.HStop, F.VStop, fixed);
  }
}

namespace {

// One row's strip of the empty space right of the scrolling columns, and one column's strip
// of the space below the scrolling rows.
gfx::TRect PaintEmptyRowStrip(int Left, int Right, rtl::Int64 Y, rtl::Int64 H, int Cw, int Ch) {
  return gfx::TRect{PaintClamp(Left, Cw), PaintClamp(Y, Ch), PaintClamp(Right, Cw), PaintClamp(Y + H, Ch)};
}

gfx::TRect PaintEmptyColStrip(int Top, int Bottom, rtl::Int64 X, rtl::Int64 W, int Cw, int Ch) {
  return gfx::TRect{PaintClamp(X, Cw), PaintClamp(Top, Ch), PaintClamp(X + W, Cw), PaintClamp(Bottom, Ch)};
}

}  // namespace

// A strip outside the paint's box is not drawn: a repaint of a few cells would otherwise
// draw the strip of every row, as the cells outside the box are skipped.
void TCustomGridVd::PaintEmptySpaceRight(const TGridPaintFrame& F) {
  const gfx::TRect box = PaintBox(Canvas()->Handle());
  // Every strip spans the same columns of pixels: a paint beside them, as a key's few cells
  // are, meets none, and the rows need not be walked.
  if (PaintClamp(F.HContra, F.ClientW) <= box.Left || PaintClamp(F.HEnd, F.ClientW) >= box.Right) return;
  // A column of -1 tells DrawEmptySpace that the strip belongs to a row but to no column.
  const auto draw = [&](rtl::Integer ARow, const gfx::TRect& R) {
    if (MeetsBox(R, box)) DrawEmptySpace(-1, ARow, R);
  };
  const auto strip = [&F](rtl::Int64 Y, rtl::Int64 H) {
    return PaintEmptyRowStrip(F.HEnd, F.HContra, Y, H, F.ClientW, F.ClientH);
  };
  rtl::Int64 y = F.VStart;
  for (rtl::Integer row = 0; row < F.FixedRows && y < F.VFixed; ++row) {
    draw(row, strip(y, RowHeights(row)));
    y += RowHeights(row);
  }
  y = F.YScroll;
  for (rtl::Integer row = F.FirstRow; row < F.Rows && y < F.VContra; ++row) {
    draw(row, strip(y, RowHeights(row)));
    y += RowHeights(row);
  }
  // The corner beyond both the last column and the last row belongs to neither, so both indices
  // are -1.
  draw(-1, {PaintClamp(F.HEnd, F.ClientW), PaintClamp(F.VEnd, F.ClientH), PaintClamp(F.HContra, F.ClientW),
            PaintClamp(F.VContra, F.ClientH)});
  y = F.VContra;
  for (rtl::Integer row = F.Rows; row < F.FullRows && y < F.VStop; ++row) {
    // The first trailing row's strip also covers the boundary line's pixel. A height of 20 becomes
    // 21, and the following strips then line up with the trailing cells, which start at Y0.
    const rtl::Int64 h = rtl::Int64{RowHeights(row)} + (row == F.Rows && F.HorzLine ? 1 : 0);
    draw(row, strip(y, h));
    y += h;
  }
}

void TCustomGridVd::PaintEmptySpaceBelow(const TGridPaintFrame& F) {
  const gfx::TRect box = PaintBox(Canvas()->Handle());
  const auto draw = [&](rtl::Integer ACol, const gfx::TRect& R) {
    if (MeetsBox(R, box)) DrawEmptySpace(ACol, -1, R);
  };
  const auto strip = [&F](rtl::Int64 X, rtl::Int64 W) {
    return PaintEmptyColStrip(F.VEnd, F.VContra, X, W, F.ClientW, F.ClientH);
  };
  rtl::Int64 x = F.HStart;
  for (rtl::Integer col = 0; col < F.FixedCols && x < F.HFixed; ++col) {
    draw(col, strip(x, ColWidths(col)));
    x += ColWidths(col);
  }
  // The first visible column can start left of the fixed boundary, and without the clip its strip
  // would run into that of the last fixed column.
  PaintClipped({F.HFixed, F.VStart, F.HContra, F.VStop}, [&] {
    rtl::Int64 xs = F.XScroll;
    for (rtl::Integer col = FHorzAxis->StartVisCel(); col < F.Cols && xs < F.HContra; ++col) {
      draw(col, strip(xs, ColWidths(col)));
      xs += ColWidths(col);
    }
  });
  x = F.HContra;
  for (rtl::Integer col = F.Cols; col < F.FullCols && x < F.HStop; ++col) {
    // As with the trailing rows, the first strip is one pixel wider when there is a vertical
    // boundary line.
    const rtl::Int64 w = rtl::Int64{ColWidths(col)} + (col == F.Cols && F.VertLine ? 1 : 0);
    draw(col, strip(x, w));
    x += w;
  }
}

// --- Cells and lines.

void TCustomGridVd::PaintCell(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect) {
  gfx::TRect r = ARect;
  // The border comes first because it shrinks r by the lines it draws; the cell face then fills
  // what is left and does not paint over them.
  DrawCellBorder(ACol, ARow, {gbsRightVd, gbsBottomVd}, State, r);
  DrawCell(ACol, ARow, r, State);
}

// Answers for one side of one cell whether a line is drawn and in which base colour. The cell's
// own indices decide, so a boundary line is asked for as the left or top border of the first
// trailing cell. The area colours of TGridLineColorsVd play no part here.
void TCustomGridVd::GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                                        bool& Extend, gfx::TColor& Color, bool& Drawn) {
  // One fixed index is enough, so frozen cells also follow the options for fixed lines.
  const bool fixed = ACol < FixedColCount() || ARow < FixedRowCount();
  const bool vertical = BorderType == cbtLeftVd || BorderType == cbtRightVd;
  if (vertical)
    Drawn = FOptions.Contains(fixed ? goFixedVertLineVd : goVertLineVd);
  else
    Drawn = FOptions.Contains(fixed ? goFixedHorzLineVd : goHorzLineVd);
  // Both lines of a cell may claim the shared corner pixel at first; DrawCellBorder takes it from
  // one of them when their colours differ.
  Extend = true;
  bool dark = false;
  if (BorderType == cbtLeftVd && ACol == ColCount()) dark = true;
  if (BorderType == cbtTopVd && ARow == RowCount()) dark = true;
  // With 3 fixed columns of which 1 is frozen, columns 0 and 1 get dark lines throughout, while
  // column 2 gets a dark line at its right edge, where the scrolling data begins.
  if (ACol < FixedColCount() - FrozenColCount() || ARow < FixedRowCount() - FrozenRowCount()) dark = true;
  if (BorderType == cbtRightVd && ACol == FixedColCount() - 1) dark = true;
  if (BorderType == cbtBottomVd && ARow == FixedRowCount() - 1) dark = true;
  // The colours kept by WMPaintGrid are valid during its paint; at other times they are derived on
  // the spot.
  if (FPaint.LineColorsKnown)
    Color = dark ? FPaint.LineDark : FPaint.LineBright;
  else
    Color = dark ? FLook.GridLineColors->DarkColor() : FLook.GridLineColors->BrightColor();
}

bool TCustomGridVd::IsCellBorderVisible(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType) {
  bool extend = false;
  bool drawn = false;
  gfx::TColor color = 0;
  GetCellBorderParams(ACol, ARow, BorderType, extend, color, drawn);
  return drawn;
}

void TCustomGridVd::DrawCellBorder(rtl::Integer ACol, rtl::Integer ARow, TGridBorderSidesVd Sides, TGridDrawState,
                                   gfx::TRect& ARect) {
  bool rExt = false, rDrawn = false, bExt = false, bDrawn = false;
  gfx::TColor rColor = 0, bColor = 0;
  // A side that was not asked for keeps its drawn flag false, so it is neither drawn nor taken off
  // the rectangle.
  if (Sides.Contains(gbsRightVd)) GetCellBorderParams(ACol, ARow, cbtRightVd, rExt, rColor, rDrawn);
  if (Sides.Contains(gbsBottomVd)) GetCellBorderParams(ACol, ARow, cbtBottomVd, bExt, bColor, bDrawn);
  if (rDrawn && bDrawn && rExt && bExt && rColor != bColor) {
    // The darker line keeps the corner pixel, so a dark frame reads unbroken.
    if (ColorLuminanceVd(bColor) < ColorLuminanceVd(rColor))
      rExt = false;
    else
      bExt = false;
  }
  // Compares with the colours kept for this paint to save a style lookup per line. Any other
  // colour is resolved in the usual way.
  auto penColor = [this](gfx::TColor Color) {
    if (FPaint.LineColorsKnown && Color == FPaint.LineBright) return FPaint.LineBrightPen;
    if (FPaint.LineColorsKnown && Color == FPaint.LineDark) return FPaint.LineDarkPen;
    return PaintStyleColor(Color);
  };
  gfx::TCanvas* c = Canvas();
  if (rDrawn) {
    c->Pen()->SetColor(penColor(rColor));
    // The end point of a polyline is not drawn itself. With Bottom at 40 the line reaches row 39
    // if it keeps the corner, and row 38 if it gives it up.
    const int bottom = ARect.Bottom + (rExt ? 1 : 0);
    const int h = ClientHeight();
    const gfx::TPoint pts[2] = {{ARect.Right - 1, PaintClamp(ARect.Top, h)},
                                {ARect.Right - 1, PaintClamp(bottom - 1, h)}};
    DrawPolyline(c, pts, 1);
  }
  if (bDrawn) {
    c->Pen()->SetColor(penColor(bColor));
    const int right = ARect.Right + (bExt ? 1 : 0);
    const int w = ClientWidth();
    const gfx::TPoint pts[2] = {{PaintClamp(ARect.Left, w), ARect.Bottom - 1},
                                {PaintClamp(right - 1, w), ARect.Bottom - 1}};
    DrawPolyline(c, pts, 1);
  }
  // Done after both lines are drawn, since each needs the full rectangle. A side without a line
  // leaves its pixel to the cell face.
  if (rDrawn) --ARect.Right;
  if (bDrawn) --ARect.Bottom;
}

bool TCustomGridVd::IsGridActiveControl() {
  ui::TCustomForm* form = ui::GetParentForm(this);
  // Inside a form its active control decides, even if the keyboard focus is elsewhere; without a
  // form the focus itself is used.
  return form != nullptr ? form->ActiveControl() == this : Focused();
}

// The default face: a solid fill with the cell's indices as text, so column 2 in row 5 shows 2:5.
void TCustomGridVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) {
  gfx::TCanvas* c = Canvas();
  gfx::TColor font = gfx::clWindowText;
  const bool fixedNotFrozen =
      ACol < FixedColCount() - FrozenColCount() || ARow < FixedRowCount() - FrozenRowCount();
  gfx::TColor brush = fixedNotFrozen ? gfx::clMoneyGreen : gfx::clWindow;
  // Selection overrides the fixed or data colour. In an inactive grid it keeps the normal text
  // colour and takes a shadow fill in place of the highlight.
  if (State.Contains(gdSelected)) {
    if (IsGridActiveControl()) {
      font = gfx::clHighlightText;
      brush = gfx::clHighlight;
    } else {
      brush = gfx::clBtnShadow;
    }
  }
  c->Font()->SetColor(PaintStyleColor(font));
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(PaintStyleColor(brush));
  c->FillRect(ARect);
  const std::string text = std::to_string(ACol) + ":" + std::to_string(ARow);
  c->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, rtl::Utf8ToString(text));
}

void TCustomGridVd::DrawEmptySpace(rtl::Integer, rtl::Integer, const gfx::TRect& ARect) {
  gfx::TCanvas* c = Canvas();
  c->Brush()->SetStyle(gfx::bsSolid);
  // Uses the colour already resolved by UpdateInternalColors, which Paint calls before the passes.
  c->Brush()->SetColor(FInternalColors.Color);
  c->FillRect(ARect);
}

void TCustomGridVd::DrawOutBoundaryData() {
  gfx::TRect r;
  // The one rectangle is refilled for each side, and a side that reports false is left out.
  if (FLook.OutBoundaryData->GetOutBoundaryRect(r, cbtTopVd)) DrawOutBoundaryTop(r);
  if (FLook.OutBoundaryData->GetOutBoundaryRect(r, cbtLeftVd)) DrawOutBoundaryLeft(r);
  if (FLook.OutBoundaryData->GetOutBoundaryRect(r, cbtBottomVd)) DrawOutBoundaryBottom(r);
  if (FLook.OutBoundaryData->GetOutBoundaryRect(r, cbtRightVd)) DrawOutBoundaryRight(r);
}

void TCustomGridVd::FillOutBoundary(const gfx::TRect& ARect) {
  gfx::TCanvas* c = Canvas();
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(FLook.FixedColor);
  c->FillRect(ARect);
}

void TCustomGridVd::DrawOutBoundaryTop(const gfx::TRect& ARect) { FillOutBoundary(ARect); }
void TCustomGridVd::DrawOutBoundaryLeft(const gfx::TRect& ARect) { FillOutBoundary(ARect); }
void TCustomGridVd::DrawOutBoundaryBottom(const gfx::TRect& ARect) { FillOutBoundary(ARect); }
void TCustomGridVd::DrawOutBoundaryRight(const gfx::TRect& ARect) { FillOutBoundary(ARect); }

void TCustomGridVd::UpdateInternalColors() {
  // The grid's own colours are set first and serve as the fallback: a custom style replaces those
  // it defines and leaves the others.
  FInternalColors.Color = Color();
  FInternalColors.FontColor = Font()->Color();
  FInternalColors.FixedColor = FLook.FixedColor;
  FInternalColors.FixedFontColor = Font()->Color();
  if (!PaintCustomStyleActive()) return;
  PaintTakeElementColor(gfx::tgCellNormal, gfx::ecFillColor, FInternalColors.Color);
  PaintTakeElementColor(gfx::tgCellNormal, gfx::ecTextColor, FInternalColors.FontColor);
  PaintTakeElementColor(gfx::tgClassicFixedCellNormal, gfx::ecFillColor, FInternalColors.FixedColor);
  PaintTakeElementColor(gfx::tgClassicFixedCellNormal, gfx::ecTextColor, FInternalColors.FixedFontColor);
}

// --- Themed selection.

bool TCustomGridVd::IsThemedSelectionStyle(TGridDrawState State) {
  if (!gfx::StyleServicesEnabled()) return false;
  const TGridSelectionDrawStyleVd style = FLook.SelectionDrawParams->GetActualSelectionStyle();
  // The grid themed look needs the focused cell, while the list view look is also content with the
  // current cell of a grid without focus.
  if (style == gsdsGridThemedVd && State.Contains(gdFocused)) return true;
  if (style == gsdsListViewThemedVd && (State.Contains(gdFocused) || State.Contains(gdCurrent))) return true;
  // With row selection the other cells of the row qualify too, with or without focus, so the bar
  // spans the whole row.
  return (style == gsdsGridThemedVd || style == gsdsListViewThemedVd) && FOptions.Contains(goRowSelectVd) &&
         (State.Contains(gdSelected) || State.Contains(gdRowSelected));
}

void TCustomGridVd::DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State,
                                        const gfx::TRect& ARect) {
  const bool focused = Focused();
  const bool selOrFocus = State.Contains(gdSelected) || State.Contains(gdFocused);
  gfx::TThemedElementDetails details;
  switch (FLook.SelectionDrawParams->GetActualSelectionStyle()) {
    case gsdsListViewThemedVd:
      // The list view look has a separate element for a grid without focus, so its selection stays
      // visible; a cell that is neither selected, focused nor current draws nothing.
      if (selOrFocus && focused)
        details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelected);
      else if (State.Contains(gdSelected) || State.Contains(gdCurrent))
        details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelectedNotFocused);
      else
        return;
      break;
    case gsdsGridThemedVd:
      // The grid themed look draws nothing unless the grid has the focus.
      if (!(selOrFocus && focused)) return;
      details = gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected);
      break;
    default:
      return;
  }
  // The two rectangles differ in purpose: r sets how far the element stretches, and clip limits
  // what is drawn of it.
  gfx::TRect r = ARect;
  gfx::TRect clip = ARect;
  if (FOptions.Contains(goRowSelectVd)) {
    // A selected row reads as one bar: each cell's element runs past its own edges.
    if (ACol > FixedColCount()) r.Left -= 10;
    // An inner cell from 100 to 180 draws its element from 90 to 190 but shows 100 to 180, so the
    // element's own ends are cut off. The first data column keeps its left end and the last data
    // column its right end.
    if (ACol < ColCount() - 1) r.Right += 10;
    // Lets the bar cover the vertical grid line as well, so it is not broken between the cells.
    if (IsCellBorderVisible(ACol, ARow, cbtRightVd)) ++clip.Right;
  }
  gfx::StyleServices()->DrawElement(Canvas()->Handle(), details, r, &clip);
}

// --- Invalidation.

void TCustomGridVd::InvalidateRect(const TGridRect& ARect) {
  // Without a window there is nothing to repaint, and asking for the handle could create one too
  // early.
  if (!HandleAllocated()) return;
  gfx::TRect r;
  CalcBoxRect(ARect, r, true, true);
  // An all zero rectangle means that no part of the cells is on screen, so no update is requested.
  if (r == gfx::TRect{}) return;
  win::InvalidateRect(Handle(), &r, false);
}

void TCustomGridVd::InvalidateCell(rtl::Integer ACol, rtl::Integer ARow) { InvalidateRect({ACol, ARow, ACol, ARow}); }

void TCustomGridVd::InvalidateCol(rtl::Integer ACol) {
  // The last visible row is counted within the scrolling part, so the fixed rows are added to get
  // a grid index.
  const rtl::Integer last = FVertAxis->RolLastVisCel() + FixedRowCount();
  InvalidateRect({ACol, 0, ACol, last});
  // Trailing rows stay visible while the rows between them and the last visible one are scrolled
  // out, so they are invalidated separately.
  if (ContraRowCount() > 0) InvalidateRect({ACol, RowCount(), ACol, FullRowCount() - 1});
}

void TCustomGridVd::InvalidateRow(rtl::Integer ARow) {
  // The limit keeps the last index within the full column count, trailing columns included.
  const rtl::Integer last = std::min(FHorzAxis->RolLastVisCel() + FixedColCount(), FullColCount() - 1);
  InvalidateRect({0, ARow, last, ARow});
  if (ContraColCount() > 0) InvalidateRect({ColCount(), ARow, FullColCount() - 1, ARow});
}

void TCustomGridVd::InvalidateGrid() { Invalidate(); }

}  // namespace vd
