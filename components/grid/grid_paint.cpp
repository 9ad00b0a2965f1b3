// Painting: the passes over the areas of the two axes in their fixed order, each under its
// own clip so that a partly scrolled cell never spills into the fixed or trailing areas,
// the grid lines with their colours, the default cell face, the themed selection, the
// mirrored canvas of right-to-left grids, and the invalidation of cells.

#include <algorithm>
#include <string>

#include "components/grid/grid.h"
#include "components/tools/buttons_bitmap_cache.h"
#include "components/tools/cell_drawing.h"
#include "components/tools/clip_region.h"
#include "components/tools/color_math.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// Paints the grid and marks parts of it for repainting. A paint message enters at WMPaintGrid,
// which stores the line colours in FPaint and either hands the message to the base class or draws
// into a kept image and copies the update's box to the window. Paint then walks the fixed,
// scrolling and contra areas, and for each cell PaintCell draws the borders before DrawCell fills
// what they leave. Right-to-left grids are laid out from left to right and mirrored by the canvas
// mapping, and FPaint records whether that mapping is in force.
gfx::TColor PaintStyleColor(gfx::TColor Color) { return gfx::StyleServices()->GetSystemColor(Color); }

// Tells a custom style from the system's own. UpdateInternalColors keeps the grid's own colours
// unless this is true.
bool PaintCustomStyleActive() {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  return style->Enabled() && !style->IsSystemStyle();
}

// A colour the style defines replaces Target; an undefined one leaves it.
void PaintTakeElementColor(gfx::TThemedGrid Element, gfx::TElementColor Which, gfx::TColor& Target) {
  // Starting from clNone means that a call which succeeds without setting a colour also leaves
  // Target alone.
  gfx::TColor c = gfx::clNone;
  if (gfx::StyleServices()->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(Element), Which, c) &&
      c != gfx::clNone)
    Target = c;
}

}  // namespace

// The current cell and the anchor may be any two opposite corners. Current (5, 2) with anchor (3,
// 7) gives columns 3 to 5 and rows 2 to 7.
TGridRect TCustomGridVd::Selection() const { return NormalizedGridRect(FCurCell, FAnchorCell); }

// Every pixel is painted by the passes; erasing first would only flicker.
void TCustomGridVd::WMEraseBkgnd(ui::TMessage& Message) { Message.Result = 1; }

void TCustomGridVd::CMStyleChanged(ui::TMessage&) {
  // The cached button bitmaps were drawn in the previous style, so they have to go before the next
  // paint.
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
  // The line colours are read once per paint message, as they are and as the style maps them, so
  // that drawing a cell's borders does not have to ask again.
  FPaint.LineBright = FLook.GridLineColors->BrightColor();
  FPaint.LineDark = FLook.GridLineColors->DarkColor();
  FPaint.LineBrightPen = PaintStyleColor(FPaint.LineBright);
  FPaint.LineDarkPen = PaintStyleColor(FPaint.LineDark);
  FPaint.LineColorsKnown = true;
  // Outside a paint the stored colours may be out of date. Clearing the flag makes
  // GetCellBorderParams ask for the current ones.
  rtl::ScopeExit forgetLineColors([&] { FPaint.LineColorsKnown = false; });
  if (NeedBufferedPaint() || DoubleBuffered()) FPaint.Buffered = true;
  // A nonzero WParam carries a device context supplied by the sender, so the picture goes straight
  // into it, with no image of the grid's own in between.
  if (!FPaint.Buffered || Message.WParam != 0) {
    TCustomControlVd::Dispatch(Message);
    return;
  }
  const gfx::TRect client = ClientRect();
  // A client area of zero width or height still gives an image of at least one pixel.
  const int w = std::max(client.Right, 1);
  const int h = std::max(client.Bottom, 1);
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(Handle(), ps);
  // The early return below and an exception in a cell painter both pass through here, so each
  // BeginPaint gets its EndPaint.
  rtl::ScopeExit endPaint([&] { win::EndPaint(Handle(), ps); });
  // One image kept between paints: a fresh client-sized one every paint cost its page
  // faults and its unmapping, more than a key's few cells take to draw. Only the update's
  // box is painted and copied; it starts cleared, as a fresh image would.
  const bool fresh = !FPaint.Image || FPaint.Image->Width() != w || FPaint.Image->Height() != h;
  if (fresh) FPaint.Image = std::make_unique<gfx::TSurface>(w, h);
  gfx::TSurface& image = *FPaint.Image;
  // The box is cut to the image's size, because the clearing loop writes to the scan lines
  // directly and would run outside them otherwise.
  gfx::TRect box = ps.rcPaint;
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, w);
  box.Bottom = std::min(box.Bottom, h);
  if (box.Left >= box.Right || box.Top >= box.Bottom) return;
  if (!fresh) {
    // Flush and MarkDirty enclose the direct writes to the pixels: the first comes before memory
    // is touched behind the drawing context's back, the second reports the change.
    image.Flush();
    for (int y = box.Top; y < box.Bottom; ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(image.ScanLine(y));
      std::fill(row + box.Left, row + box.Right, rtl::Cardinal{0});
    }
    image.MarkDirty();
  }
  gfx::TDeviceContext memContext(&image);
  gfx::HDC memDC = &memContext;
  // The clip also saves work: PaintCells asks RectVisible, so a cell outside the update's box is
  // skipped.
  gfx::IntersectClipRect(memDC, box.Left, box.Top, box.Right, box.Bottom);
  Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(memDC), reinterpret_cast<win::LPARAM>(memDC));
  // The inner message goes directly to the base class. Sent through the grid's own Dispatch it
  // would enter WMPaintGrid again.
  ui::TMessage inner{win::WM_PAINT, reinterpret_cast<win::WPARAM>(memDC), 0, 0};
  TCustomControlVd::Dispatch(inner);
  gfx::BitBlt(dc, box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, memDC, box.Left, box.Top,
              gfx::SRCCOPY);
}

// The kept paint image goes with the window it served.
void TCustomGridVd::DestroyWnd() {
  FPaint.Image.reset();
  TCustomControlVd::DestroyWnd();
}

// --- Canvas mirroring.

void TCustomGridVd::ChangeCanvasOrientation(gfx::TCanvas* ACanvas, bool RightToLeft) {
  gfx::HDC dc = ACanvas->Handle();
  const int w = ClientWidth();
  const int h = ClientHeight();
  // The window and viewport extents set below take effect in this mapping mode; the default one
  // ignores them.
  gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
  gfx::SetViewportExtEx(dc, w, h, nullptr);
  if (RightToLeft) {
    // With the origin at w and an extent of -w, a logical x lands on device pixel w - x. In a
    // client 400 wide, x = 50 is drawn at 350.
    gfx::SetWindowOrgEx(dc, w, 0, nullptr);
    gfx::SetWindowExtEx(dc, -w, h, nullptr);
  } else {
    gfx::SetWindowOrgEx(dc, 0, 0, nullptr);
    gfx::SetWindowExtEx(dc, w, h, nullptr);
  }
  FPaint.CanvasRightToLeftReflected = RightToLeft;
}

// For drawing that must not be mirrored, such as text: it turns the rectangle into plain window
// coordinates and switches the mirroring off. In a client 400 wide, 50 to 120 becomes 280 to 350.
// A true result means the mapping was changed, and ReflectCanvas puts it back; false means neither
// the rectangle nor the canvas was touched.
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
  // HighIndex is the index of the last point, not a count: 1 means two points.
  ACanvas->Polyline(std::vector<gfx::TPoint>(Points, Points + HighIndex + 1));
}

void TCustomGridVd::FillGradientRect(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, gfx::TColor FromColor,
                                     gfx::TColor ToColor) {
  FillGradientRectVd(ACanvas, ARect, FromColor, ToColor);
}

// Draws a straight line as a filled rectangle in the pen's colour. Equal X values mean a vertical
// line and anything else a horizontal one at Y1, for which Y2 is ignored. Note the order of the
// last two arguments: Y2 comes before X2. The brush keeps the new colour afterwards.
void TCustomGridVd::FillLineRect(TCustomGridVd* Grid, int X1, int Y1, int Thickness, int Y2, int X2) {
  gfx::TCanvas* c = Grid->Canvas();
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(c->Pen()->Color());
  if (X2 == X1) {
    // Both ends coincide, so there is no line to draw.
    if (Y2 == Y1) return;
    c->FillRect({X1, std::min(Y1, Y2), X1 + Thickness, std::max(Y1, Y2)});
  } else {
    c->FillRect({std::min(X1, X2), Y1, std::max(X1, X2), Y1 + Thickness});
  }
}

// --- Paint.

gfx::HRGN TCustomGridVd::PaintClip(gfx::TRect R) {
  // The rectangle is mirrored by hand to match the mirrored drawing. Its left and right edges
  // change places, so the old left edge is saved before it is overwritten.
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
  // For a window 800 wide, the drawn positions run from -4096 to 4896, so a cell from -10 to
  // 2,000,000,000 is painted as -10 to 4896.
  return static_cast<int>(std::clamp<rtl::Int64>(Pos, -kMargin, rtl::Int64{Extent} + kMargin));
}

}  // namespace

// Paints one area row by row. XStart and YStart may lie before the area when its first cell is
// partly scrolled out, and the caller's clip then hides the overhang. Each loop ends at the last
// index or at the stop coordinate, whichever comes first, so the cost follows what is on screen
// and not the size of the grid.
void TCustomGridVd::PaintCells(const TGridPaintPass& P) {
  gfx::TCanvas* c = Canvas();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  rtl::Int64 y = P.YStart;
  for (rtl::Integer row = P.StartRow; y < P.YStop && row < P.StopRow; ++row) {
    const rtl::Int64 h = RowHeights(row);
    rtl::Int64 x = P.XStart;
    for (rtl::Integer col = P.StartCol; x < P.XStop && col < P.StopCol; ++col) {
      const rtl::Integer w = ColWidths(col);
      const gfx::TRect r{PaintClamp(x, cw), PaintClamp(y, ch), PaintClamp(x + w, cw), PaintClamp(y + h, ch)};
      // Cells of zero width or height and cells outside the clip are not painted, but they still
      // advance the position or the index for the next one.
      if (w > 0 && h > 0 && c->Handle()->RectVisible(r)) {
        // Each cell starts from a copy of the area's state, so the flags of one cell do not carry
        // over to the next.
        TGridDrawState state = P.State;
        if (col == FCurCell.X && row == FCurCell.Y) {
          state.Include(gdCurrent);
          state.Include(gdSelected);
        }
        if (col == FHotTrack.Cell.X && row == FHotTrack.Cell.Y) state.Include(gdHotTrack);
        // This must follow the test for the current cell, as the focus flag is derived from
        // gdCurrent.
        if (P.Focused && state.Contains(gdCurrent)) state.Include(gdFocused);
        if (FOptions.Contains(goRowSelectVd) && row == FCurCell.Y) state.Include(gdRowSelected);
        if (CellInGridRect(col, row, P.Selection)) state.Include(gdSelected);
        PaintCell(col, row, state, r);
      }
      x += w;
    }
    y += h;
  }
}

void TCustomGridVd::PaintVertBoundary(int X, rtl::Integer StartRow, rtl::Integer StopRow, rtl::Int64 YStart,
                                      int YStop) {
  rtl::Int64 y = YStart;
  for (rtl::Integer row = StartRow; row < StopRow && y < YStop; ++row) {
    const rtl::Int64 h = RowHeights(row);
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    // Column ColCount() is the first contra column, so its left border is the boundary. It is
    // asked row by row, because the fixed rows and the data rows follow different line options.
    GetCellBorderParams(ColCount(), row, cbtLeftVd, extend, color, drawn);
    if (drawn) {
      Canvas()->Pen()->SetColor(PaintStyleColor(color));
      const gfx::TPoint pts[2] = {{X, PaintClamp(y, ClientHeight())}, {X, PaintClamp(y + h, ClientHeight())}};
      DrawPolyline(Canvas(), pts, 1);
    }
    y += h;
  }
}

void TCustomGridVd::PaintHorzBoundary(int Y, rtl::Integer StartCol, rtl::Integer StopCol, rtl::Int64 XStart,
                                      int XStop) {
  rtl::Int64 x = XStart;
  for (rtl::Integer col = StartCol; col < StopCol && x < XStop; ++col) {
    const rtl::Int64 w = ColWidths(col);
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    // The same for the other axis: the top border of row RowCount(), the first contra row, asked
    // column by column.
    GetCellBorderParams(col, RowCount(), cbtTopVd, extend, color, drawn);
    if (drawn) {
      Canvas()->Pen()->SetColor(PaintStyleColor(color));
      const gfx::TPoint pts[2] = {{PaintClamp(x, ClientWidth()), Y}, {PaintClamp(x + w, ClientWidth()), Y}};
      DrawPolyline(Canvas(), pts, 1);
    }
    x += w;
  }
}

// Paints everything in logical left-to-right coordinates: the background, the areas outside the
// grid, the fixed, data and contra cells, and last the empty space that no cell covers. The later
// passes rely on the clips being restored after each area.
void TCustomGridVd::Paint() {
  if (PaintLocked()) return;
  TGridAxisDataVd* H = FHorzAxis.get();
  TGridAxisDataVd* V = FVertAxis.get();
  const bool rtl = UseRightToLeftAlignment();
  if (rtl) ChangeCanvasOrientation(Canvas(), true);
  // Covers an exception during painting. On the normal path the mirroring has already been undone
  // further down, and setting the plain mapping twice does no harm.
  rtl::ScopeExit unmirror([&] {
    if (rtl) ChangeCanvasOrientation(Canvas(), false);
  });

  TGridPaintPass p;
  p.Selection = Selection();
  p.Focused = Focused();
  // The first visible cells and their offsets are read below, so the position arrays must be up to
  // date before that.
  CheckUpdateAxises();
  UpdateInternalColors();

  if (IsBackgroundShowing()) FLook.BackgroundData->PaintBackgroundData();
  DrawOutBoundaryData();

  const rtl::Integer fixedCols = FixedColCount();
  const rtl::Integer fixedRows = FixedRowCount();
  const rtl::Integer cols = ColCount();
  const rtl::Integer rows = RowCount();
  const rtl::Integer fullCols = FullColCount();
  const rtl::Integer fullRows = FullRowCount();
  const int hStart = H->GridClientStart();
  const int vStart = V->GridClientStart();
  const int hStop = H->GridClientStop();
  const int vStop = V->GridClientStop();
  const int hFixed = H->FixedBoundary();
  const int vFixed = V->FixedBoundary();
  const int hContra = H->ContraStart();
  const int vContra = V->ContraStart();
  // RolStartVisCel counts from the first scrolling cell, so the fixed ones are added: with 2 fixed
  // columns and a value of 5, painting starts at column 7.
  const rtl::Integer firstCol = fixedCols + H->RolStartVisCel();
  const rtl::Integer firstRow = fixedRows + V->RolStartVisCel();
  // The first visible column starts as far left of the fixed boundary as it is scrolled out. A
  // boundary of 50 and an offset of 12 give 38, and the clip hides the 12 pixels that would cover
  // the fixed cells.
  const rtl::Int64 xScroll = rtl::Int64{hFixed} - H->RolStartVisCelOfst();
  const rtl::Int64 yScroll = rtl::Int64{vFixed} - V->RolStartVisCelOfst();
  const TGridDrawState fixedState{gdFixed};

  auto cells = [&](rtl::Integer c0, rtl::Integer r0, rtl::Integer c1, rtl::Integer r1, rtl::Int64 x0, rtl::Int64 y0,
                   int x1, int y1, TGridDrawState st) {
    p.StartCol = c0;
    p.StartRow = r0;
    p.StopCol = c1;
    p.StopRow = r1;
    p.XStart = x0;
    p.YStart = y0;
    p.XStop = x1;
    p.YStop = y1;
    p.State = st;
    PaintCells(p);
  };
  // A cell painter that raises must not leave the canvas clipped, nor the saved region lost.
  auto clipped = [&](const gfx::TRect& R, auto&& Body) {
    gfx::HRGN saved = PaintClip(R);
    rtl::ScopeExit restore([&] { RestoreCanvasClipRgnVd(Canvas(), saved); });
    Body();
  };

  // Fixed corner, fixed rows, fixed columns, data.
  cells(0, 0, fixedCols, fixedRows, hStart, vStart, hFixed, vFixed, fixedState);
  // The corner above needs no clip because nothing in it scrolls. Here the columns do, so the
  // first and last of them are cut at the fixed boundary and the contra start.
  clipped({hFixed, 0, hContra, vContra}, [&] { cells(firstCol, 0, cols, fixedRows, xScroll, vStart, hContra, vFixed, fixedState); });
  clipped({0, vFixed, hContra, vContra}, [&] { cells(0, firstRow, fixedCols, rows, hStart, yScroll, hFixed, vContra, fixedState); });
  clipped({hFixed, vFixed, hContra, vContra}, [&] { cells(firstCol, firstRow, cols, rows, xScroll, yScroll, hContra, vContra, {}); });

  const bool vertLine = FOptions.Contains(goContraVertBoundaryLineVd);
  const bool horzLine = FOptions.Contains(goContraHorzBoundaryLineVd);
  // With a boundary line the contra cells start one pixel later, leaving the line its own pixel
  // column.
  const int x0 = hContra + (vertLine ? 1 : 0);
  const int y0 = vContra + (horzLine ? 1 : 0);
  if (ContraColCount() > 0) {
    if (vertLine) PaintVertBoundary(hContra, 0, fixedRows, vStart, vFixed);
    cells(cols, 0, fullCols, fixedRows, x0, vStart, hStop, vFixed, fixedState);
    // The contra columns stand still sideways but scroll vertically with the data rows, so this
    // part is clipped above and below.
    clipped({hContra, vFixed, hStop, vContra}, [&] {
      if (vertLine) PaintVertBoundary(hContra, firstRow, rows, yScroll, vContra);
      cells(cols, firstRow, fullCols, rows, x0, yScroll, hStop, vContra, fixedState);
    });
  }
  if (ContraRowCount() > 0) {
    if (horzLine) PaintHorzBoundary(vContra, 0, fixedCols, hStart, hFixed);
    cells(0, rows, fixedCols, fullRows, hStart, y0, hFixed, vStop, fixedState);
    clipped({hFixed, vContra, hContra, vStop}, [&] {
      if (horzLine) PaintHorzBoundary(vContra, firstCol, cols, xScroll, hContra);
      cells(firstCol, rows, cols, fullRows, xScroll, y0, hContra, vStop, fixedState);
    });
  }
  // Where contra columns and contra rows meet nothing scrolls, so the cells are painted without a
  // clip.
  if (ContraColCount() > 0 && ContraRowCount() > 0) {
    if (vertLine) PaintVertBoundary(hContra, rows, fullRows, y0, vStop);
    if (horzLine) PaintHorzBoundary(vContra, cols, fullCols, x0, hStop);
    // The two boundary lines start at x0 and y0, one pixel past their crossing, and the pieces
    // before it stop short of it. The crossing pixel is therefore set on its own.
    if (vertLine && horzLine && FOptions.Contains(goHorzLineVd))
      Canvas()->SetPixels(hContra, vContra, PaintStyleColor(FLook.GridLineColors->DarkColor()));
    cells(cols, rows, fullCols, fullRows, x0, y0, hStop, vStop, fixedState);
  }

  // Empty space right of the scrolling columns.
  const int hEnd = H->RolInClientBoundary();
  const int vEnd = V->RolInClientBoundary();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  // Inside this lambda H is the height of the strip and hides the axis of the same name.
  const auto rowStrip = [&](rtl::Int64 Y, rtl::Int64 H) {
    return gfx::TRect{PaintClamp(hEnd, cw), PaintClamp(Y, ch), PaintClamp(hContra, cw), PaintClamp(Y + H, ch)};
  };
  const auto colStrip = [&](rtl::Int64 X, rtl::Int64 W) {
    return gfx::TRect{PaintClamp(X, cw), PaintClamp(vEnd, ch), PaintClamp(X + W, cw), PaintClamp(vContra, ch)};
  };
  // The space is filled row by row and not in one piece, so DrawEmptySpace learns which row it
  // continues; -1 stands for no column or no row. The parts follow from top to bottom: fixed rows,
  // scrolling rows, the space below them and the contra rows.
  if (hEnd < hContra) {
    rtl::Int64 y = vStart;
    for (rtl::Integer row = 0; row < fixedRows && y < vFixed; ++row) {
      DrawEmptySpace(-1, row, rowStrip(y, RowHeights(row)));
      y += RowHeights(row);
    }
    y = yScroll;
    for (rtl::Integer row = firstRow; row < rows && y < vContra; ++row) {
      DrawEmptySpace(-1, row, rowStrip(y, RowHeights(row)));
      y += RowHeights(row);
    }
    DrawEmptySpace(-1, -1,
                   {PaintClamp(hEnd, cw), PaintClamp(vEnd, ch), PaintClamp(hContra, cw), PaintClamp(vContra, ch)});
    y = vContra;
    for (rtl::Integer row = rows; row < fullRows && y < vStop; ++row) {
      // The strips start at the contra start itself, while the cells start after the line, so the
      // first strip is one pixel higher. A row of 20 gets a strip of 21, and the next strip then
      // lines up with its row.
      const rtl::Int64 h = rtl::Int64{RowHeights(row)} + (row == rows && horzLine ? 1 : 0);
      DrawEmptySpace(-1, row, rowStrip(y, h));
      y += h;
    }
  }
  // Empty space below the scrolling rows.
  if (vEnd < vContra) {
    rtl::Int64 x = hStart;
    for (rtl::Integer col = 0; col < fixedCols && x < hFixed; ++col) {
      DrawEmptySpace(col, -1, colStrip(x, ColWidths(col)));
      x += ColWidths(col);
    }
    // The first scrolling column may start left of the fixed boundary, and its strip must not run
    // over the space below the fixed columns.
    clipped({hFixed, vStart, hContra, vStop}, [&] {
      rtl::Int64 xs = xScroll;
      for (rtl::Integer col = H->StartVisCel(); col < cols && xs < hContra; ++col) {
        DrawEmptySpace(col, -1, colStrip(xs, ColWidths(col)));
        xs += ColWidths(col);
      }
    });
    x = hContra;
    for (rtl::Integer col = cols; col < fullCols && x < hStop; ++col) {
      const rtl::Int64 w = rtl::Int64{ColWidths(col)} + (col == cols && vertLine ? 1 : 0);
      DrawEmptySpace(col, -1, colStrip(x, w));
      x += w;
    }
  }
  // The mirroring ends here and not at the guard, because the sizing line below is drawn on the
  // unmirrored canvas.
  if (rtl) {
    ChangeCanvasOrientation(Canvas(), false);
  }
  if (FGridState == gsRowSizingVd || FGridState == gsColSizingVd) DrawSizingLineByPen();
}

// --- Cells and lines.

void TCustomGridVd::PaintCell(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect) {
  gfx::TRect r = ARect;
  DrawCellBorder(ACol, ARow, {gbsRightVd, gbsBottomVd}, State, r);
  DrawCell(ACol, ARow, r, State);
}

// Decides whether a line is drawn and in which of the two colours. The options decide the first,
// with separate ones for fixed and data cells and for each direction; the cell's place decides the
// second.
void TCustomGridVd::GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                                        bool& Extend, gfx::TColor& Color, bool& Drawn) {
  const bool fixed = ACol < FixedColCount() || ARow < FixedRowCount();
  const bool vertical = BorderType == cbtLeftVd || BorderType == cbtRightVd;
  if (vertical)
    Drawn = FOptions.Contains(fixed ? goFixedVertLineVd : goVertLineVd);
  else
    Drawn = FOptions.Contains(fixed ? goFixedHorzLineVd : goHorzLineVd);
  Extend = true;
  bool dark = false;
  // The boundary in front of the contra cells is dark, which is what PaintVertBoundary and
  // PaintHorzBoundary ask for.
  if (BorderType == cbtLeftVd && ACol == ColCount()) dark = true;
  if (BorderType == cbtTopVd && ARow == RowCount()) dark = true;
  // Fixed cells that are not frozen have dark lines: with 3 fixed columns, 1 of them frozen, these
  // are columns 0 and 1. The two tests below add the outer edge of the last fixed cell, even when
  // that cell is frozen.
  if (ACol < FixedColCount() - FrozenColCount() || ARow < FixedRowCount() - FrozenRowCount()) dark = true;
  if (BorderType == cbtRightVd && ACol == FixedColCount() - 1) dark = true;
  if (BorderType == cbtBottomVd && ARow == FixedRowCount() - 1) dark = true;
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

// Draws the right and bottom lines inside the cell and shortens ARect by them, so the caller is
// left with the room for the content.
void TCustomGridVd::DrawCellBorder(rtl::Integer ACol, rtl::Integer ARow, TGridBorderSidesVd Sides, TGridDrawState,
                                   gfx::TRect& ARect) {
  bool rExt = false, rDrawn = false, bExt = false, bDrawn = false;
  gfx::TColor rColor = 0, bColor = 0;
  if (Sides.Contains(gbsRightVd)) GetCellBorderParams(ACol, ARow, cbtRightVd, rExt, rColor, rDrawn);
  if (Sides.Contains(gbsBottomVd)) GetCellBorderParams(ACol, ARow, cbtBottomVd, bExt, bColor, bDrawn);
  if (rDrawn && bDrawn && rExt && bExt && rColor != bColor) {
    // The darker line keeps the corner pixel, so a dark frame reads unbroken.
    if (ColorLuminanceVd(bColor) < ColorLuminanceVd(rColor))
      rExt = false;
    else
      bExt = false;
  }
  // The two usual colours were already mapped by the style at the start of the paint. Any other
  // colour, and a call outside a paint message, goes through the style here.
  auto penColor = [this](gfx::TColor Color) {
    if (FPaint.LineColorsKnown && Color == FPaint.LineBright) return FPaint.LineBrightPen;
    if (FPaint.LineColorsKnown && Color == FPaint.LineDark) return FPaint.LineDarkPen;
    return PaintStyleColor(Color);
  };
  gfx::TCanvas* c = Canvas();
  if (rDrawn) {
    c->Pen()->SetColor(penColor(rColor));
    // A polyline leaves out its end point. For a cell from 0 to 20 the extended line covers pixels
    // 0 to 19; without the extension it stops at 18 and leaves the corner pixel to the bottom
    // line.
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
  if (rDrawn) --ARect.Right;
  if (bDrawn) --ARect.Bottom;
}

// A form remembers its active control even while another window has the focus, so the selection
// keeps its active colours then. Without a form the real focus decides.
bool TCustomGridVd::IsGridActiveControl() {
  ui::TCustomForm* form = ui::GetParentForm(this);
  return form != nullptr ? form->ActiveControl() == this : Focused();
}

// The default face, showing the cell's indexes: column 2, row 5 reads "2:5". Frozen cells take the
// colour of data cells, and a selection overrides either background, with a duller colour when the
// grid is not the active control.
void TCustomGridVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) {
  gfx::TCanvas* c = Canvas();
  gfx::TColor font = gfx::clWindowText;
  const bool fixedNotFrozen =
      ACol < FixedColCount() - FrozenColCount() || ARow < FixedRowCount() - FrozenRowCount();
  gfx::TColor brush = fixedNotFrozen ? gfx::clMoneyGreen : gfx::clWindow;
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

// The indexes say which row or column the space continues; the default fill has no use for them.
void TCustomGridVd::DrawEmptySpace(rtl::Integer, rtl::Integer, const gfx::TRect& ARect) {
  gfx::TCanvas* c = Canvas();
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(FInternalColors.Color);
  c->FillRect(ARect);
}

void TCustomGridVd::DrawOutBoundaryData() {
  gfx::TRect r;
  // The rectangle is used only if the call reports that this side has one, so one variable can
  // serve all four sides.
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

// The grid's own colours are set first and a custom style then replaces those it defines, so a
// style that lacks an element falls back to them.
void TCustomGridVd::UpdateInternalColors() {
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
  // The grid style needs a focused cell, while the list style also accepts the current cell
  // without focus. With row selection either style applies to every selected cell of the row.
  if (style == gsdsGridThemedVd && State.Contains(gdFocused)) return true;
  if (style == gsdsListViewThemedVd && (State.Contains(gdFocused) || State.Contains(gdCurrent))) return true;
  return (style == gsdsGridThemedVd || style == gsdsListViewThemedVd) && FOptions.Contains(goRowSelectVd) &&
         (State.Contains(gdSelected) || State.Contains(gdRowSelected));
}

void TCustomGridVd::DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State,
                                        const gfx::TRect& ARect) {
  // This is the focus of the control itself, which the list style uses to choose between its
  // active and inactive look. The grid style draws nothing without it.
  const bool focused = Focused();
  const bool selOrFocus = State.Contains(gdSelected) || State.Contains(gdFocused);
  gfx::TThemedElementDetails details;
  switch (FLook.SelectionDrawParams->GetActualSelectionStyle()) {
    case gsdsListViewThemedVd:
      if (selOrFocus && focused)
        details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelected);
      else if (State.Contains(gdSelected) || State.Contains(gdCurrent))
        details = gfx::TCustomStyleServices::GetElementDetails(gfx::tlGroupHeaderCloseSelectedNotFocused);
      else
        return;
      break;
    case gsdsGridThemedVd:
      if (!(selOrFocus && focused)) return;
      details = gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected);
      break;
    default:
      return;
  }
  // r is the area the element is drawn for and clip is the part that may show. For a middle cell
  // from 100 to 160 the element runs from 90 to 170, so its rounded or framed ends fall outside
  // the clip.
  gfx::TRect r = ARect;
  gfx::TRect clip = ARect;
  if (FOptions.Contains(goRowSelectVd)) {
    // A selected row reads as one bar: each cell's element runs past its own edges.
    if (ACol > FixedColCount()) r.Left -= 10;
    if (ACol < ColCount() - 1) r.Right += 10;
    // The clip takes in the pixel of the right grid line, so that the line does not cut the bar
    // between two cells.
    if (IsCellBorderVisible(ACol, ARow, cbtRightVd)) ++clip.Right;
  }
  gfx::StyleServices()->DrawElement(Canvas()->Handle(), details, r, &clip);
}

// --- Invalidation.

void TCustomGridVd::InvalidateRect(const TGridRect& ARect) {
  if (!HandleAllocated()) return;
  gfx::TRect r;
  CalcBoxRect(ARect, r, true, true);
  // An empty rectangle means that no part of the block is on screen.
  if (r == gfx::TRect{}) return;
  win::InvalidateRect(Handle(), &r, false);
}

void TCustomGridVd::InvalidateCell(rtl::Integer ACol, rtl::Integer ARow) { InvalidateRect({ACol, ARow, ACol, ARow}); }

void TCustomGridVd::InvalidateCol(rtl::Integer ACol) {
  // RolLastVisCel counts from the first scrolling row, so the fixed rows are added: 2 fixed rows
  // and a value of 9 give row 11.
  const rtl::Integer last = FVertAxis->RolLastVisCel() + FixedRowCount();
  InvalidateRect({ACol, 0, ACol, last});
  // The contra rows stay on screen however far the data is scrolled, so their indexes need not
  // follow the last visible row, and they are marked separately.
  if (ContraRowCount() > 0) InvalidateRect({ACol, RowCount(), ACol, FullRowCount() - 1});
}

void TCustomGridVd::InvalidateRow(rtl::Integer ARow) {
  // The sum is capped at the last column there is, contra columns included.
  const rtl::Integer last = std::min(FHorzAxis->RolLastVisCel() + FixedColCount(), FullColCount() - 1);
  InvalidateRect({0, ARow, last, ARow});
  if (ContraColCount() > 0) InvalidateRect({ColCount(), ARow, FullColCount() - 1, ARow});
}

void TCustomGridVd::InvalidateGrid() { Invalidate(); }

}  // namespace vd
