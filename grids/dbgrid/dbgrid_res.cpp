#include "grids/dbgrid/dbgrid_res.h"

#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace vd {

namespace {

constexpr int kGlyph = 10;
constexpr int kGlyphCount = DBGridResFilteredColumn + 1;
// Never drawn with: it marks the pixels left transparent.
const gfx::TColor kTransparent = gfx::clFuchsia;

std::unique_ptr<TDBGridVdRes> g_res;

void Line(gfx::TCanvas* C, int X0, int Y0, int X1, int Y1) {
  C->MoveTo(X0, Y0);
  C->LineTo(X1, Y1);
}

// A pencil, drawn from its point at the bottom left to the top right.
void DrawEditMark(gfx::TCanvas* C, int X, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  for (int d = 0; d < 2; ++d) Line(C, X + 1 + d, 8, X + 8 + d, 1);
  Line(C, X + 1, 9, X + 3, 9);
}

// An asterisk: the new record.
void DrawInsertMark(gfx::TCanvas* C, int X, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  Line(C, X + 5, 1, X + 5, 10);
  Line(C, X + 1, 5, X + 10, 5);
  Line(C, X + 2, 2, X + 9, 9);
  Line(C, X + 8, 2, X + 1, 9);
}

// A funnel: the column's values are filtered.
void DrawFilterMark(gfx::TCanvas* C, int X, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  C->Brush()->SetColor(Colour);
  C->Polygon({{X + 0, 1}, {X + 9, 1}, {X + 6, 5}, {X + 6, 9}, {X + 3, 9}, {X + 3, 5}});
}

}  // namespace

TDBGridVdRes::TDBGridVdRes() : FIMList10(rtl::Create<gfx::TImageList>(nullptr, kGlyph, kGlyph)) {
  rtl::Owned<gfx::TBitmap> strip(rtl::Create<gfx::TBitmap>());
  strip->SetSize(kGlyph * kGlyphCount, kGlyph);
  gfx::TCanvas* canvas = strip->Canvas();
  canvas->Brush()->SetColor(kTransparent);
  canvas->FillRect(gfx::TRect{0, 0, kGlyph * kGlyphCount, kGlyph});
  DrawInsertMark(canvas, DBGridResInsertMark * kGlyph, gfx::clBlack);
  DrawEditMark(canvas, DBGridResEditMark * kGlyph, gfx::clBlack);
  // Under a custom style the marks take a lighter grey that reads on dark and light fills.
  DrawInsertMark(canvas, DBGridResInsertMarkStyled * kGlyph, gfx::clGray);
  DrawEditMark(canvas, DBGridResEditMarkStyled * kGlyph, gfx::clGray);
  DrawFilterMark(canvas, DBGridResFilteredColumn * kGlyph, gfx::clNavy);
  FIMList10->AddMasked(strip.get(), kTransparent);
}

TDBGridVdRes* DBGridVdRes() { return g_res.get(); }
void MakeDBGridVdRes() { g_res = std::make_unique<TDBGridVdRes>(); }
void FreeDBGridVdRes() { g_res.reset(); }

}  // namespace vd
