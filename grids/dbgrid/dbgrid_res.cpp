#include "grids/dbgrid/dbgrid_res.h"

#include <utility>
#include <vector>

#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/search/search_panel_res.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/menus.h"

namespace vd {

namespace {

// Never drawn with: it marks the pixels left transparent.
const gfx::TColor kResTransparent = gfx::clFuchsia;

TDBGridVdRes* g_dbGridVdRes = nullptr;
bool g_toolCtrlsStarted = false;

// The glyphs are designed on a 10-unit square and scaled to the list's size.
struct TGlyphPen {
  gfx::TCanvas* Canvas;
  int X;
  int Size;

  [[nodiscard]] int U(int Units) const { return Units * Size / 10; }
  [[nodiscard]] gfx::TPoint P(int UX, int UY) const { return {X + U(UX), U(UY)}; }
  void Line(int X0, int Y0, int X1, int Y1) const {
    Canvas->MoveTo(X + U(X0), U(Y0));
    Canvas->LineTo(X + U(X1), U(Y1));
  }
  void Solid(gfx::TColor Colour, const std::vector<gfx::TPoint>& Points) const {
    Canvas->Pen()->SetColor(Colour);
    Canvas->Brush()->SetColor(Colour);
    Canvas->Polygon(Points);
  }
};

// A bar beside the arrow: the first or the last record.
void DrawBar(const TGlyphPen& G, int UX, gfx::TColor Colour) {
  G.Canvas->Pen()->SetColor(Colour);
  G.Line(UX, 2, UX, 8);
  G.Line(UX + 1, 2, UX + 1, 8);
}

void DrawPlus(const TGlyphPen& G, gfx::TColor Colour) {
  G.Solid(Colour, {G.P(4, 1), G.P(6, 1), G.P(6, 4), G.P(9, 4), G.P(9, 6), G.P(6, 6), G.P(6, 9), G.P(4, 9), G.P(4, 6),
                   G.P(1, 6), G.P(1, 4), G.P(4, 4)});
}

void DrawMinus(const TGlyphPen& G, gfx::TColor Colour) {
  G.Solid(Colour, {G.P(1, 4), G.P(9, 4), G.P(9, 6), G.P(1, 6)});
}

// A pencil, drawn from its point at the bottom left to the top right.
void DrawPencil(const TGlyphPen& G, gfx::TColor Colour) {
  G.Canvas->Pen()->SetColor(Colour);
  for (int d = 0; d < 2; ++d) G.Line(1 + d, 8, 8 + d, 1);
  G.Line(1, 9, 3, 9);
}

void DrawCheck(const TGlyphPen& G, gfx::TColor Colour) {
  G.Canvas->Pen()->SetColor(Colour);
  for (int d = 0; d < 2; ++d) {
    G.Line(1, 5 + d, 4, 8 + d);
    G.Line(4, 8 + d, 9, 3 + d);
  }
}

// A circle open at the top right, with the arrow head that closes it.
void DrawRefresh(const TGlyphPen& G, gfx::TColor Colour) {
  G.Canvas->Pen()->SetColor(Colour);
  G.Line(5, 1, 2, 2);
  G.Line(2, 2, 1, 5);
  G.Line(1, 5, 2, 8);
  G.Line(2, 8, 5, 9);
  G.Line(5, 9, 8, 8);
  G.Line(8, 8, 9, 5);
  G.Solid(Colour, {G.P(5, 0), G.P(8, 2), G.P(5, 4)});
}

// A funnel: the column's values are filtered.
void DrawFunnel(const TGlyphPen& G, gfx::TColor Colour) {
  G.Solid(Colour, {G.P(0, 1), G.P(9, 1), G.P(6, 5), G.P(6, 9), G.P(3, 9), G.P(3, 5)});
}

// Every glyph of one list size, side by side.
rtl::Owned<gfx::TBitmap> DrawGlyphStrip(int Size) {
  rtl::Owned<gfx::TBitmap> strip(rtl::Create<gfx::TBitmap>());
  strip->SetSize(Size * DBGridResGlyphCount, Size);
  gfx::TCanvas* canvas = strip->Canvas();
  canvas->Brush()->SetColor(kResTransparent);
  canvas->FillRect(gfx::TRect{0, 0, Size * DBGridResGlyphCount, Size});
  auto at = [&](int Index) { return TGlyphPen{canvas, Index * Size, Size}; };
  const gfx::TColor ink = gfx::clBlack;
  // First, prior, next, last.
  DrawBar(at(0), 1, ink);
  DrawToolArrowGlyphVd(canvas, 0 * Size + Size / 10, 0, Size, false, ink);
  DrawToolArrowGlyphVd(canvas, 1 * Size, 0, Size, false, ink);
  DrawToolArrowGlyphVd(canvas, 2 * Size, 0, Size, true, ink);
  DrawToolArrowGlyphVd(canvas, 3 * Size - Size / 10, 0, Size, true, ink);
  DrawBar(at(3), 7, ink);
  DrawPlus(at(DBGridResInsertMark), ink);
  DrawMinus(at(5), ink);
  DrawPencil(at(DBGridResEditMark), ink);
  DrawCheck(at(7), gfx::clGreen);
  DrawToolCrossGlyphVd(canvas, 8 * Size, 0, Size, gfx::clMaroon);
  DrawRefresh(at(9), ink);
  DrawToolCrossGlyphVd(canvas, DBGridResClearCross * Size, 0, Size, gfx::clGray);
  // Under a dark custom style the indicator's marks need a light ink to read.
  DrawPlus(at(DBGridResInsertMarkStyled), gfx::clSilver);
  DrawPencil(at(DBGridResEditMarkStyled), gfx::clSilver);
  DrawFunnel(at(DBGridResFilteredColumn), gfx::clNavy);
  return strip;
}

// The same pictures in a light grey by their brightness, for disabled buttons.
void GreyStrip(gfx::TBitmap* Strip) {
  gfx::TCanvas* canvas = Strip->Canvas();
  for (int y = 0; y < Strip->Height(); ++y) {
    for (int x = 0; x < Strip->Width(); ++x) {
      const gfx::TColor c = canvas->Pixels(x, y);
      if (c == kResTransparent) continue;
      const auto rgb = static_cast<rtl::Cardinal>(gfx::ColorToRGB(c));
      const int lum = (77 * gfx::GetRValue(rgb) + 150 * gfx::GetGValue(rgb) + 29 * gfx::GetBValue(rgb)) >> 8;
      const int grey = 128 + lum / 4;
      canvas->SetPixels(x, y, gfx::RGB(grey, grey, grey));
    }
  }
}

gfx::TImageList* MakeList(rtl::TComponent* Owner, int Size, bool Disabled) {
  auto* list = rtl::Create<gfx::TImageList>(Owner, Size, Size);
  rtl::Owned<gfx::TBitmap> strip = DrawGlyphStrip(Size);
  if (Disabled) GreyStrip(strip.get());
  list->AddMasked(strip.get(), kResTransparent);
  return list;
}

}  // namespace

void DrawToolArrowGlyphVd(gfx::TCanvas* Canvas, int X, int Y, int Size, bool Right, gfx::TColor Colour) {
  const int half = Size / 2;
  const int depth = (Size * 4) / 10;
  const int left = X + (Size - depth) / 2;
  const int top = Y + half - depth;
  const int bottom = Y + half + depth;
  Canvas->Pen()->SetColor(Colour);
  Canvas->Brush()->SetColor(Colour);
  if (Right)
    Canvas->Polygon({{left, top}, {left + depth, Y + half}, {left, bottom}});
  else
    Canvas->Polygon({{left + depth, top}, {left, Y + half}, {left + depth, bottom}});
}

void TDBGridVdRes::Construct() {
  rtl::TComponent::Construct();
  MakeLists([this](int Size, bool Disabled) { return MakeList(this, Size, Disabled); });
  FPopupMenu1 = rtl::Create<ui::TPopupMenu>(this);
  FCopy1 = rtl::Create<ui::TMenuItem>(this);
  FCopy1->SetCaption(u"Copy");
  FCopy1->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdRes::Copy1Click));
  FPopupMenu1->Items()->Add(FCopy1);
}

void TDBGridVdRes::Copy1Click(rtl::TObject*) { ui::Clipboard()->SetAsText(FCopy1->Hint()); }

TDBGridVdRes* DBGridVdRes() { return g_dbGridVdRes; }

void MakeDBGridVdRes() {
  if (g_dbGridVdRes == nullptr) g_dbGridVdRes = rtl::Create<TDBGridVdRes>(nullptr);
}

void FreeDBGridVdRes() {
  TDBGridVdRes* res = std::exchange(g_dbGridVdRes, nullptr);
  rtl::Free(res);
}

void InitDBGridVdToolCtrls() {
  if (g_toolCtrlsStarted) return;
  g_toolCtrlsStarted = true;
  MakeDBGridVdRes();
}

void FinalizeDBGridVdToolCtrls() {
  if (!g_toolCtrlsStarted) return;
  g_toolCtrlsStarted = false;
  FreeDBGridVdRes();
  // The centre's indicator-title menu goes with the tools; its reference is cleared first,
  // so the grid unit's own end, which frees it too, finds nothing left to free. Its items
  // belong to the screen and are only let go.
  rtl::Free(std::exchange(DBGridVdSharedMenus().IndicatorTitleMenu, nullptr));
}

}  // namespace vd
