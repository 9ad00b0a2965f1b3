/*
 * Paints the grid's background: its colour over the whole control, then the picture, either once
 * in a computed rectangle or repeated as tiles. The rectangle comes from the client area of the
 * two axes, the picture's size, the placement and the margins, and is worked out anew for each
 * paint. A change of the picture only asks the grid to repaint.
 */
#include "components/grid/paint/grid_background.h"

#include <cmath>

#include "components/grid/grid.h"

namespace vd {

namespace {

rtl::Integer BackgroundTrunc(double Value) { return static_cast<rtl::Integer>(std::trunc(Value)); }

}  // namespace

void TGridBackgroundDataVd::Construct() {
  rtl::TPersistent::Construct();
  FPicture.reset(rtl::Create<gfx::TPicture>());
  FPicture->SetOnChange(rtl::TNotifyEvent(this, &TGridBackgroundDataVd::PictureChanged));
}

// FGrid is used untested, so it has to be set before the picture can change.
void TGridBackgroundDataVd::InvalidateGrid() { FGrid->Invalidate(); }

void TGridBackgroundDataVd::PictureChanged(rtl::TObject*) { InvalidateGrid(); }

gfx::TRect TGridBackgroundDataVd::BoundRect() {
  TGridAxisDataVd* h = FGrid->HorzAxis();
  TGridAxisDataVd* v = FGrid->VertAxis();
  return {h->GridClientStart(), v->GridClientStart(), h->GridClientStop(), v->GridClientStop()};
}

gfx::TRect TGridBackgroundDataVd::PictureRect() {
  return CalcGridBackgroundRect(BoundRect(), FPicture->Width(), FPicture->Height(), FImagePlacement, FImageHorzMargin,
                                FImageVertMargin);
}

void TGridBackgroundDataVd::PaintBackgroundData() {
  gfx::TCanvas* canvas = FGrid->Canvas();
  canvas->Pen()->SetStyle(gfx::psSolid);
  canvas->Pen()->SetColor(FGrid->Color());
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(FGrid->Color());
  canvas->FillRect({0, 0, FGrid->Width(), FGrid->Height()});
  const gfx::TRect r = PictureRect();
  const rtl::Integer w = FPicture->Width();
  const rtl::Integer h = FPicture->Height();
  // Tiles start at the rectangle's corner and run to the client edge: 64 wide from 10 in a width
  // of 200, they fall at 10, 74 and 138. With a zero size the loops would not advance, hence the
  // test.
  if (FImagePlacement == ipTileVd && w > 0 && h > 0) {
    const gfx::TRect client = FGrid->GetClientRect();
    for (rtl::Integer y = r.Top; y < client.Height(); y += h)
      for (rtl::Integer x = r.Left; x < client.Width(); x += w) canvas->Draw(x, y, FPicture->Graphic());
    return;
  }
  canvas->StretchDraw(r, FPicture->Graphic());
}

// The margins move the origin only; stretching and centring use the whole bound size.
gfx::TRect CalcGridBackgroundRect(const gfx::TRect& Bound, rtl::Integer Width, rtl::Integer Height,
                                  TImagePlacementVd Placement, rtl::Integer HorzMargin, rtl::Integer VertMargin) {
  const rtl::Integer bw = Bound.Width();
  const rtl::Integer bh = Bound.Height();
  // An empty picture has no ratio; filling or fitting it falls back to the whole area.
  const bool sized = Width > 0 && Height > 0;
  const double ratio = sized ? static_cast<double>(Width) / Height : 0.0;
  rtl::Integer w = Width;
  rtl::Integer h = Height;
  // A picture larger than the area in either direction is reduced the way a fit is; a
  // smaller one keeps its size.
  if (Placement == ipReduceFitVd && sized && (Width > bw || Height > bh)) Placement = ipFitVd;
  // Fill covers the area and may overhang it. A 200 by 100 picture in 300 by 200 takes the full
  // height, becomes 400 wide, and centring moves it by -50.
  if (Placement == ipFillVd && sized) {
    h = bh;
    w = BackgroundTrunc(bh * ratio);
    if (w < bw) {
      w = bw;
      h = BackgroundTrunc(bw / ratio);
    }
  } else if (Placement == ipFitVd && sized) {
    w = bw;
    h = BackgroundTrunc(bw / ratio);
    if (h > bh) {
      h = bh;
      w = BackgroundTrunc(bh * ratio);
    }
  } else if (Placement == ipFillVd || Placement == ipFitVd || Placement == ipStretchVd) {
    w = bw;
    h = bh;
  }
  const rtl::Integer dx = bw - w;
  const rtl::Integer dy = bh - h;
  rtl::Integer ox = 0;
  rtl::Integer oy = 0;
  switch (Placement) {
    case ipTopLeftVd: break;
    case ipTopCenterVd: ox = dx / 2; break;
    case ipTopRightVd: ox = dx; break;
    case ipCenterLeftVd: oy = dy / 2; break;
    case ipCenterCenterVd: ox = dx / 2; oy = dy / 2; break;
    case ipCenterRightVd: ox = dx; oy = dy / 2; break;
    case ipBottomLeftVd: oy = dy; break;
    case ipBottomCenterVd: ox = dx / 2; oy = dy; break;
    case ipBottomRightVd: ox = dx; oy = dy; break;
    case ipFillVd:
      // One side already matches the area, so the picture is centred along the other.
      if (h == bh) ox = dx / 2; else oy = dy / 2;
      break;
    case ipFitVd:
      if (w == bw) oy = dy / 2; else ox = dx / 2;
      break;
    // A picture that had to be reduced was turned into ipFitVd above and is centred; one still
    // here keeps its size at the top left.
    case ipReduceFitVd:
    case ipStretchVd:
    case ipTileVd: break;
  }
  const rtl::Integer left = Bound.Left + HorzMargin + ox;
  const rtl::Integer top = Bound.Top + VertMargin + oy;
  return {left, top, left + w, top + h};
}

}  // namespace vd
