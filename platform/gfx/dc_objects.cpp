// Pens, brushes, stock objects, selection, and the contexts made without a window.

#include <array>
#include <mutex>
#include <set>

#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"

namespace gfx {

// Makes pens and brushes on the heap, hands out shared stock ones, selects objects into a device
// context, and creates contexts that have no window. The stock tables are built on first use and
// marked as stock. Selecting returns the previous pen, brush or font, so a caller can put it back
// afterwards. A context from GetDC is entered in a locked set, and ReleaseDC deletes only what it
// finds there.
HPEN CreatePen(int Style, int Width, COLORREF Color) {
  return new TPenObject(TPenData{Style, Width, Color & 0xFFFFFF});
}

HBRUSH CreateSolidBrush(COLORREF Color) { return new TBrushObject(TBrushData{BS_SOLID, Color & 0xFFFFFF}); }

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
  return new TBrushObject(TBrushData{BS_HATCHED, Color & 0xFFFFFF, Hatch});
}

// A null or empty pattern is accepted here: the rasteriser then paints with the brush's Color,
// which stays at its default.
HBRUSH CreatePatternBrush(std::shared_ptr<const TSurface> Pattern) {
  TBrushData data;
  data.Style = BS_PATTERN;
  data.Pattern = std::move(Pattern);
  return new TBrushObject(data);
}

// An 8 by 8 checkerboard: (0, 0) has an even sum and takes Color1, (1, 0) an odd one and takes
// Color2. The even size lets the tiles join without a seam.
std::shared_ptr<const TSurface> CreateDitherPattern(COLORREF Color1, COLORREF Color2) {
  auto pattern = std::make_shared<TSurface>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern->SetPixel(x, y, (x + y) % 2 == 0 ? Color1 : Color2);
  return pattern;
}

HBRUSH GetSysColorBrush(int Index) {
  // Made once and kept for the life of the process, as stock objects are.
  static std::array<HBRUSH, COLOR_ENDCOLORS>* brushes = [] {
    auto* all = new std::array<HBRUSH, COLOR_ENDCOLORS>();
    for (int i = 0; i < COLOR_ENDCOLORS; ++i) {
      (*all)[i] = new TBrushObject(TBrushData{}, i);
      (*all)[i]->MarkStock();
    }
    return all;
  }();
  if (Index < 0 || Index >= COLOR_ENDCOLORS) return nullptr;
  return (*brushes)[Index];
}

HGDIOBJ GetStockObject(int Index) {
  static std::array<HGDIOBJ, NULL_PEN + 1>* objects = [] {
    // The position is the stock index, so the order must follow the constants: WHITE_BRUSH is
    // entry 0, NULL_PEN the last.
    auto* all = new std::array<HGDIOBJ, NULL_PEN + 1>{
        new TBrushObject(TBrushData{BS_SOLID, 0xFFFFFF}), new TBrushObject(TBrushData{BS_SOLID, 0xC0C0C0}),
        new TBrushObject(TBrushData{BS_SOLID, 0x808080}), new TBrushObject(TBrushData{BS_SOLID, 0x404040}),
        new TBrushObject(TBrushData{BS_SOLID, 0x000000}), new TBrushObject(TBrushData{BS_NULL, 0}),
        new TPenObject(TPenData{PS_SOLID, 1, 0xFFFFFF}),  new TPenObject(TPenData{PS_SOLID, 1, 0}),
        new TPenObject(TPenData{PS_NULL, 1, 0}),
    };
    for (HGDIOBJ o : *all) o->MarkStock();
    return all;
  }();
  if (Index < 0 || Index > NULL_PEN) return nullptr;
  return (*objects)[Index];
}

// The object's dynamic type picks the slot. A region returns null even when it was selected, so
// null alone does not mean failure.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
  if (DC == nullptr || Object == nullptr) return nullptr;
  if (auto* pen = dynamic_cast<HPEN>(Object)) {
    HGDIOBJ previous = DC->SelectedPen();
    DC->SelectPen(pen);
    // With no pen object selected before, the stock black pen stands in, so the result can still
    // be selected back.
    return previous != nullptr ? previous : GetStockObject(BLACK_PEN);
  }
  if (auto* brush = dynamic_cast<HBRUSH>(Object)) {
    HGDIOBJ previous = DC->SelectedBrush();
    DC->SelectBrush(brush);
    return previous != nullptr ? previous : GetStockObject(WHITE_BRUSH);
  }
  if (auto* region = dynamic_cast<HRGN>(Object)) DC->SelectClipRgn(region);
  return nullptr;
}

HFONT SelectObject(HDC DC, HFONT Font) {
  if (DC == nullptr) return nullptr;
  HFONT previous = DC->Font();
  DC->SetFont(Font);
  return previous;
}

HDC CreateCompatibleDC(HDC) { return new TDeviceContext(nullptr); }

bool DeleteDC(HDC DC) {
  if (DC == nullptr) return false;
  delete DC;
  return true;
}

namespace {
// The screen contexts handed out here. Only these are freed by ReleaseDC(nullptr, ...):
// a context of the window system's reaching it by mistake is left to its owner.
std::mutex GScreenDCsLock;
// Callers hold GScreenDCsLock while they use the set.
std::set<HDC>& ScreenDCs() {
  static std::set<HDC> dcs;
  return dcs;
}
}  // namespace

HDC GetDC(std::nullptr_t) {
  // The screen has no pixels here: the context measures, and what it draws is lost.
  auto* dc = new TDeviceContext(nullptr);
  dc->SetBounds({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  std::lock_guard<std::mutex> guard(GScreenDCsLock);
  ScreenDCs().insert(dc);
  return dc;
}

int ReleaseDC(std::nullptr_t, HDC DC) {
  {
    std::lock_guard<std::mutex> guard(GScreenDCsLock);
    // Erasing decides ownership by address alone, so a second release of the same context finds
    // nothing and returns 0.
    if (DC == nullptr || ScreenDCs().erase(DC) == 0) return 0;
  }
  delete DC;
  return 1;
}

}  // namespace gfx
