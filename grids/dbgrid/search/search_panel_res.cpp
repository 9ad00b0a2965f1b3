#include "grids/dbgrid/search/search_panel_res.h"

#include <memory>

#include "platform/gfx/bitmap.h"

namespace vd {

namespace {

constexpr int kSearchGlyphCount = SearchPanelResApplyFilter + 1;
// Never drawn with: it marks the pixels left transparent.
const gfx::TColor kSearchGlyphClear = gfx::clFuchsia;
const gfx::TColor kSearchGlyphInk = gfx::RGB(64, 64, 64);
const gfx::TColor kSearchGlyphGreyInk = gfx::RGB(160, 160, 160);

TSearchPanelRes* g_searchPanelRes = nullptr;

void SearchGlyphLine(gfx::TCanvas* C, int X0, int Y0, int X1, int Y1) {
  C->MoveTo(X0, Y0);
  C->LineTo(X1, Y1);
}

// Each glyph is drawn row by row: a row is the pixels from X0 to X1, both drawn.
void SearchGlyphRow(gfx::TCanvas* C, int X0, int X1, int Y) { SearchGlyphLine(C, X0, Y, X1 + 1, Y); }

// An arrow head, its point down (or up), over (or under) a shaft two pixels wide.
void DrawSearchArrowGlyph(gfx::TCanvas* C, int X, int Size, bool Down, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  const int rows = (Size - 2) / 2;
  for (int i = 0; i < rows; ++i) {
    const int y = Down ? Size - 1 - rows + i : rows - i;
    SearchGlyphRow(C, X + 1 + i, X + Size - 2 - i, y);
  }
  const int shaftTop = Down ? 1 : rows + 1;
  const int shaftBottom = Down ? Size - 2 - rows : Size - 2;
  for (int y = shaftTop; y <= shaftBottom; ++y) SearchGlyphRow(C, X + Size / 2 - 1, X + Size / 2, y);
}

// A funnel: the rows shown are filtered by the text.
void DrawSearchFunnelGlyph(gfx::TCanvas* C, int X, int Size, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  for (int y = 1; y <= Size / 2; ++y) SearchGlyphRow(C, X + y - 1, X + Size - y, y);
  for (int y = Size / 2 + 1; y <= Size - 2; ++y) SearchGlyphRow(C, X + Size / 2 - 1, X + Size / 2, y);
}

// Three lines over a small arrow head: a list of choices drops down.
void DrawSearchOptionsGlyph(gfx::TCanvas* C, int X, int Size, gfx::TColor Colour) {
  C->Pen()->SetColor(Colour);
  for (int y = 1; y <= Size / 2; y += 2) SearchGlyphRow(C, X + 1, X + Size - 2, y);
  const int top = Size / 2 + 2;
  SearchGlyphRow(C, X + Size / 2 - 2, X + Size / 2 + 1, top);
  SearchGlyphRow(C, X + Size / 2 - 1, X + Size / 2, top + 1);
}

// One list of Size x Size glyphs in one ink.
gfx::TImageList* MakeSearchGlyphList(rtl::TComponent* Owner, int Size, gfx::TColor Colour) {
  auto* list = rtl::Create<gfx::TImageList>(Owner, Size, Size);
  rtl::Owned<gfx::TBitmap> strip(rtl::Create<gfx::TBitmap>());
  strip->SetSize(Size * kSearchGlyphCount, Size);
  gfx::TCanvas* canvas = strip->Canvas();
  canvas->Brush()->SetColor(kSearchGlyphClear);
  canvas->FillRect(gfx::TRect{0, 0, Size * kSearchGlyphCount, Size});
  DrawToolCrossGlyphVd(canvas, SearchPanelResCancelFilter * Size, 0, Size, Colour);
  DrawSearchArrowGlyph(canvas, SearchPanelResFindNext * Size, Size, true, Colour);
  DrawSearchArrowGlyph(canvas, SearchPanelResFindPrev * Size, Size, false, Colour);
  DrawSearchOptionsGlyph(canvas, SearchPanelResOptions * Size, Size, Colour);
  DrawSearchFunnelGlyph(canvas, SearchPanelResApplyFilter * Size, Size, Colour);
  list->AddMasked(strip.get(), kSearchGlyphClear);
  return list;
}

}  // namespace

void DrawToolCrossGlyphVd(gfx::TCanvas* Canvas, int X, int Y, int Size, gfx::TColor Colour) {
  Canvas->Pen()->SetColor(Colour);
  // Each stroke two pixels thick; LineTo leaves its end point undrawn.
  for (int d = 0; d < 2; ++d) {
    SearchGlyphLine(Canvas, X + 1 + d, Y + 1, X + Size - 1 + d, Y + Size - 1);
    SearchGlyphLine(Canvas, X + Size - 2 - d, Y + 1, X - d, Y + Size - 1);
  }
}

void TSearchPanelRes::Construct() {
  rtl::TComponent::Construct();
  MakeLists([this](int Size, bool Disabled) {
    return MakeSearchGlyphList(this, Size, Disabled ? kSearchGlyphGreyInk : kSearchGlyphInk);
  });
}

TSearchPanelRes* SearchPanelRes() { return g_searchPanelRes; }

void MakeSearchPanelRes() {
  if (g_searchPanelRes == nullptr) g_searchPanelRes = rtl::Create<TSearchPanelRes>(nullptr);
}

void FreeSearchPanelRes() {
  TSearchPanelRes* res = g_searchPanelRes;
  g_searchPanelRes = nullptr;
  rtl::Free(res);
}

}  // namespace vd
