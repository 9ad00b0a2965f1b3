#include "platform/gfx/glyphs.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/style_paint.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace gfx {

namespace {

using paint::FillSolid;

// One glyph: draws itself into Cell on DC in Color.
using TGlyph = void (*)(HDC DC, const TRect& Cell, COLORREF Color);

constexpr COLORREF kFuchsia = 0xFF00FF;
constexpr COLORREF kWhite = 0xFFFFFF;

int ArrowRows(const TRect& Cell) { return std::max(2, (std::min(Cell.Width(), Cell.Height()) - 2) / 2); }

// A vertical bar two pixels wide beside an arrow, as on "first" and "last" buttons.
void EndBar(HDC DC, const TRect& Cell, bool Left, COLORREF Color) {
  const int rows = ArrowRows(Cell), h = 2 * rows - 1, top = Cell.Top + (Cell.Height() - h) / 2;
  const int x = Left ? Cell.Left + 1 : Cell.Right - 3;
  FillSolid(DC, {x, top, x + 2, top + h}, Color);
}

void GlyphFirst(HDC DC, const TRect& Cell, COLORREF Color) {
  EndBar(DC, Cell, true, Color);
  TRect r = Cell;
  r.Left += 3;
  paint::DrawArrow(DC, r, paint::adLeft, ArrowRows(Cell), Color);
}
void GlyphPrior(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::DrawArrow(DC, Cell, paint::adLeft, ArrowRows(Cell), Color);
}
void GlyphNext(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::DrawArrow(DC, Cell, paint::adRight, ArrowRows(Cell), Color);
}
void GlyphLast(HDC DC, const TRect& Cell, COLORREF Color) {
  EndBar(DC, Cell, false, Color);
  TRect r = Cell;
  r.Right -= 3;
  paint::DrawArrow(DC, r, paint::adRight, ArrowRows(Cell), Color);
}
void GlyphMinus(HDC DC, const TRect& Cell, COLORREF Color) {
  const int y = Cell.Top + Cell.Height() / 2 - 1;
  FillSolid(DC, {Cell.Left + 1, y, Cell.Right - 1, y + 2}, Color);
}
void GlyphPlus(HDC DC, const TRect& Cell, COLORREF Color) {
  GlyphMinus(DC, Cell, Color);
  const int x = Cell.Left + Cell.Width() / 2 - 1;
  FillSolid(DC, {x, Cell.Top + 1, x + 2, Cell.Bottom - 1}, Color);
}
void GlyphUp(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::DrawArrow(DC, Cell, paint::adUp, ArrowRows(Cell), Color);
}
void GlyphDown(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::DrawArrow(DC, Cell, paint::adDown, ArrowRows(Cell), Color);
}
void GlyphCheck(HDC DC, const TRect& Cell, COLORREF Color) { paint::DrawCheckMark(DC, Cell, Cell, Color); }
void GlyphCross(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::DrawCross(DC, Cell, std::min(Cell.Width(), Cell.Height()) - 3, Color);
}
// A square ring: refresh.
void GlyphRing(HDC DC, const TRect& Cell, COLORREF Color) {
  TRect r = Cell;
  InflateRect(r, -1, -1);
  paint::FrameSolid(DC, r, Color);
  InflateRect(r, -1, -1);
  paint::FrameSolid(DC, r, Color);
}
// A funnel: a wide top narrowing to a stem.
void GlyphFunnel(HDC DC, const TRect& Cell, COLORREF Color) {
  const int rows = std::max(2, (Cell.Width() - 1) / 2);
  TRect top = Cell;
  top.Bottom = Cell.Top + rows + 1;
  paint::DrawArrow(DC, top, paint::adDown, rows, Color);
  const int x = Cell.Left + (Cell.Width() - 2) / 2;
  FillSolid(DC, {x, top.Bottom - 1, x + 2, Cell.Bottom - 1}, Color);
}
// A funnel inside a frame: a filter that is on.
void GlyphFunnelOn(HDC DC, const TRect& Cell, COLORREF Color) {
  paint::FrameSolid(DC, Cell, Color);
  TRect r = Cell;
  InflateRect(r, -2, -2);
  GlyphFunnel(DC, r, Color);
}
// A magnifier: a ring with a handle to the bottom right.
void GlyphMagnifier(HDC DC, const TRect& Cell, COLORREF Color) {
  const int side = std::min(Cell.Width(), Cell.Height()) * 2 / 3;
  paint::FrameSolid(DC, Bounds(Cell.Left, Cell.Top, side, side), Color);
  for (int i = side - 1; i < std::min(Cell.Width(), Cell.Height()); ++i)
    FillSolid(DC, {Cell.Left + i, Cell.Top + i, Cell.Left + i + 2, Cell.Top + i + 1}, Color);
}
// Three lines: options.
void GlyphLines(HDC DC, const TRect& Cell, COLORREF Color) {
  for (int y = Cell.Top + 2; y + 1 < Cell.Bottom; y += 3)
    FillSolid(DC, {Cell.Left + 1, y, Cell.Right - 1, y + 1}, Color);
}
// An asterisk: inserting.
void GlyphAsterisk(HDC DC, const TRect& Cell, COLORREF Color) {
  const int cx = Cell.Left + Cell.Width() / 2, cy = Cell.Top + Cell.Height() / 2;
  FillSolid(DC, {cx, cy - 3, cx + 1, cy + 4}, Color);
  FillSolid(DC, {cx - 3, cy, cx + 4, cy + 1}, Color);
  for (int i = 1; i <= 2; ++i) {
    FillSolid(DC, {cx - i, cy - i, cx - i + 1, cy - i + 1}, Color);
    FillSolid(DC, {cx + i, cy - i, cx + i + 1, cy - i + 1}, Color);
    FillSolid(DC, {cx - i, cy + i, cx - i + 1, cy + i + 1}, Color);
    FillSolid(DC, {cx + i, cy + i, cx + i + 1, cy + i + 1}, Color);
  }
}
// An I-beam: editing.
void GlyphIBeam(HDC DC, const TRect& Cell, COLORREF Color) {
  const int cx = Cell.Left + Cell.Width() / 2;
  FillSolid(DC, {cx, Cell.Top + 1, cx + 1, Cell.Bottom - 1}, Color);
  FillSolid(DC, {cx - 2, Cell.Top, cx + 3, Cell.Top + 1}, Color);
  FillSolid(DC, {cx - 2, Cell.Bottom - 1, cx + 3, Cell.Bottom}, Color);
}
// The current-row arrow, and with a bar before it for a selected current row.
void GlyphCurrent(HDC DC, const TRect& Cell, COLORREF Color) {
  TRect r = Cell;
  r.Left += 2;
  paint::DrawArrow(DC, r, paint::adRight, 4, Color);
}
void GlyphCurrentSelected(HDC DC, const TRect& Cell, COLORREF Color) {
  GlyphCurrent(DC, Cell, Color);
  FillSolid(DC, {Cell.Left, Cell.Top + 1, Cell.Left + 2, Cell.Bottom - 1}, Color);
}
void GlyphDot(HDC DC, const TRect& Cell, COLORREF Color) {
  TRect r = Cell;
  InflateRect(r, -(Cell.Width() / 2 - 1), -(Cell.Height() / 2 - 1));
  FillSolid(DC, r, Color);
}
void GlyphNone(HDC, const TRect&, COLORREF) {}

// The grid resource lists' glyphs: the ten navigator buttons, then the search panel's.
constexpr TGlyph kResourceGlyphs[] = {
    GlyphFirst,    GlyphPrior, GlyphNext,      GlyphLast,   GlyphPlus,  GlyphMinus, GlyphUp,
    GlyphCheck,    GlyphCross, GlyphRing,      GlyphFunnel, GlyphUp,    GlyphDown,  GlyphCross,
    GlyphFunnelOn, GlyphLines, GlyphMagnifier, GlyphDot,    GlyphMinus,
};

constexpr TGlyph kIndicatorGlyphs[] = {GlyphCurrent, GlyphCurrentSelected, GlyphIBeam, GlyphAsterisk, GlyphMagnifier};

// Draws Count glyphs side by side on a masked background and adds them to List.
void AddGlyphs(TCustomImageList* List, int Width, int Height, const TGlyph* Glyphs, int Count, COLORREF Color) {
  List->Clear();
  List->SetSize(Width, Height);
  rtl::Owned<TBitmap> strip = rtl::MakeOwned<TBitmap>(Width * Count, Height);
  HDC dc = strip->DC();
  FillSolid(dc, Rect(0, 0, Width * Count, Height), kFuchsia);
  for (int i = 0; i < Count; ++i) Glyphs[i](dc, Bounds(i * Width, 0, Width, Height), Color);
  List->AddMasked(strip.get(), static_cast<TColor>(kFuchsia));
}

// --- Named bitmaps.

constexpr int kMarkerSize = 9;

// A sort marker: a flat grey triangle, or (Raised) the classic one with a shadowed and a
// lit slope.
void DrawMarker(HDC DC, bool Up, bool Raised) {
  const TRect cell = Rect(0, 0, kMarkerSize, kMarkerSize);
  const COLORREF gray = 0x808080;
  if (!Raised) {
    paint::DrawArrow(DC, cell, Up ? paint::adUp : paint::adDown, 5, gray);
    return;
  }
  // Five rows, nine pixels across the base, as DrawArrow places them.
  const int left = 0, top = 2;
  for (int i = 0; i < 5; ++i) {
    const int indent = 4 - i, y = Up ? top + i : top + indent;
    const int l = left + indent, r = left + kMarkerSize - 1 - indent;
    // Light falls from the top left: only the up marker's left slope faces it.
    FillSolid(DC, {l, y, l + 1, y + 1}, Up ? kWhite : gray);
    FillSolid(DC, {r, y, r + 1, y + 1}, gray);
  }
  // The base: lit on top of the down marker, in shadow under the up marker.
  const int base = Up ? top + 4 : top;
  FillSolid(DC, {left + 1, base, left + kMarkerSize - 1, base + 1}, Up ? gray : kWhite);
}

// --- The indicator's marks: 6 x 11, black on white (white their mask colour), except the
// light arrow, whose teal background is its mask and whose white body shows through.

constexpr int kMarkWidth = 6;
constexpr int kMarkHeight = 11;
constexpr COLORREF kTeal = 0x808000;

void Dot(HDC DC, int X, int Y, COLORREF Color) { FillSolid(DC, {X, Y, X + 1, Y + 1}, Color); }

// The current-record arrow: a triangle pointing right, its base at Left, rows spread
// around the middle row.
void DrawMarkArrow(HDC DC, int Left, int Columns, COLORREF Color) {
  const int middle = kMarkHeight / 2;
  for (int i = 0; i < Columns; ++i) {
    const int half = Columns - 1 - i;
    FillSolid(DC, {Left + i, middle - half, Left + i + 1, middle + half + 1}, Color);
  }
}

void DrawMarkCurrent(HDC DC) { DrawMarkArrow(DC, 1, 5, 0); }

// An I-beam: the record is being edited.
void DrawMarkEditing(HDC DC) {
  for (int x : {0, 1, 3, 4}) {
    Dot(DC, x, 1, 0);
    Dot(DC, x, 9, 0);
  }
  FillSolid(DC, {2, 2, 3, 9}, 0);
}

// An asterisk: the record is new.
void DrawMarkInserting(HDC DC) {
  FillSolid(DC, {2, 3, 3, 8}, 0);
  FillSolid(DC, {0, 5, 5, 6}, 0);
  for (int d : {1, 2}) {
    Dot(DC, 2 - d, 5 - d, 0);
    Dot(DC, 2 + d, 5 - d, 0);
    Dot(DC, 2 - d, 5 + d, 0);
    Dot(DC, 2 + d, 5 + d, 0);
  }
}

// A round dot: the record is selected.
void DrawMarkSelected(HDC DC) {
  FillSolid(DC, {1, 4, 4, 7}, 0);
  Dot(DC, 2, 3, 0);
  Dot(DC, 2, 7, 0);
  Dot(DC, 0, 5, 0);
  Dot(DC, 4, 5, 0);
}

// A smaller arrow behind a bar: the current record is also selected.
void DrawMarkCurrentSelected(HDC DC) {
  FillSolid(DC, {0, 4, 1, 7}, 0);
  DrawMarkArrow(DC, 2, 4, 0);
}

// The arrow outlined in black with a white body, so that it reads on a dark or coloured
// indicator; the search-mode arrow is this one with its body in the search colour.
void DrawMarkCurrentLight(HDC DC) {
  DrawMarkArrow(DC, 1, 5, 0);
  const int middle = kMarkHeight / 2;
  for (int i = 1; i < 4; ++i) {
    const int half = 4 - i - 1;
    FillSolid(DC, {1 + i, middle - half, 2 + i, middle + half + 1}, kWhite);
  }
}

struct TNamedBitmap {
  const char16_t* Name;
  void (*Draw)(HDC DC);
  COLORREF Background;
  int Width = kMarkerSize;
  int Height = kMarkerSize;
};

constexpr TNamedBitmap kNamedBitmaps[] = {
    {u"DBSMDOWNVD", [](HDC DC) { DrawMarker(DC, false, false); }, kFuchsia},
    {u"DBSMUPVD", [](HDC DC) { DrawMarker(DC, true, false); }, kFuchsia},
    {u"DROPDOWNVD", [](HDC DC) { paint::DrawArrow(DC, Rect(0, 0, kMarkerSize, kMarkerSize), paint::adDown, 4, 0); },
     kWhite},
    {u"DBSMDOWNVD_1", [](HDC DC) { DrawMarker(DC, false, true); }, kFuchsia},
    {u"DBSMUPVD_1", [](HDC DC) { DrawMarker(DC, true, true); }, kFuchsia},
    {u"DBGARROWVD", DrawMarkCurrent, kWhite, kMarkWidth, kMarkHeight},
    {u"DBEDITVD", DrawMarkEditing, kWhite, kMarkWidth, kMarkHeight},
    {u"DBINSERTVD", DrawMarkInserting, kWhite, kMarkWidth, kMarkHeight},
    {u"DBMULTIDOTVD", DrawMarkSelected, kWhite, kMarkWidth, kMarkHeight},
    {u"DBMULTIARROWVD", DrawMarkCurrentSelected, kWhite, kMarkWidth, kMarkHeight},
    {u"DBGARROWVDW", DrawMarkCurrentLight, kTeal, kMarkWidth, kMarkHeight},
};

// The sort-marker list takes the bitmaps before the indicator's marks.
constexpr int kSortMarkerBitmaps = 5;

const TNamedBitmap* FindNamed(const rtl::String& Name) {
  for (const TNamedBitmap& b : kNamedBitmaps)
    if (Name == b.Name) return &b;
  return nullptr;
}

[[noreturn]] void NotFound(const rtl::String& Name) { throw rtl::EResNotFound(u"Resource " + Name + u" not found"); }

void DrawCheckBoxes(TBitmap* Bitmap) {
  Bitmap->SetSize(4 * kCheckBoxCellStride, 3 * kCheckBoxCellStride);
  HDC dc = Bitmap->DC();
  FillSolid(dc, Rect(0, 0, Bitmap->Width(), Bitmap->Height()), GetSysColor(COLOR_BTNFACE));
  const unsigned cells[3][4] = {
      {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED},
      {DFCS_INACTIVE, DFCS_INACTIVE | DFCS_CHECKED, DFCS_BUTTON3STATE | DFCS_CHECKED,
       DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_PUSHED},
      {DFCS_FLAT, DFCS_FLAT | DFCS_CHECKED, DFCS_FLAT | DFCS_PUSHED, DFCS_FLAT | DFCS_PUSHED | DFCS_CHECKED},
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      DrawFrameControl(
          dc, Bounds(col * kCheckBoxCellStride, row * kCheckBoxCellStride, kCheckBoxGlyphSize, kCheckBoxGlyphSize),
          DFC_BUTTON, DFCS_BUTTONCHECK | cells[row][col]);
}

void DrawNamed(TBitmap* Bitmap, const TNamedBitmap& Named) {
  Bitmap->SetSize(Named.Width, Named.Height);
  HDC dc = Bitmap->DC();
  FillSolid(dc, Rect(0, 0, Named.Width, Named.Height), Named.Background);
  Named.Draw(dc);
}

struct TResourceList {
  const char16_t* Name;
  int Size;
  int Count;
  COLORREF Color;
};

// Themed lists in a dark grey, the unthemed ("Bmp") ones in black, disabled ones lighter.
constexpr TResourceList kResourceLists[] = {
    {u"IMList10", 10, 17, 0x333333},   {u"IMList10D", 10, 16, 0xA0A0A0},   {u"IMList12", 12, 19, 0x333333},
    {u"IMList12_D", 12, 17, 0xA0A0A0}, {u"IMList10Bmp", 10, 16, 0x000000}, {u"IMList10DBmp", 10, 16, 0x808080},
};

}  // namespace

rtl::Owned<TBitmap> LoadBitmap(std::nullptr_t, int Id) {
  if (Id != OBM_CHECKBOXES) NotFound(u"#" + rtl::IntToStr(Id));
  rtl::Owned<TBitmap> bitmap = rtl::MakeOwned<TBitmap>();
  DrawCheckBoxes(bitmap.get());
  return bitmap;
}

rtl::Owned<TBitmap> LoadBitmap(std::nullptr_t, const rtl::String& Name) {
  const TNamedBitmap* named = FindNamed(Name);
  if (named == nullptr) NotFound(Name);
  rtl::Owned<TBitmap> bitmap = rtl::MakeOwned<TBitmap>();
  DrawNamed(bitmap.get(), *named);
  return bitmap;
}

void LoadBitmapFromResourceNameVd(TBitmap* Bitmap, const rtl::String& Name) {
  const TNamedBitmap* named = FindNamed(Name);
  if (named == nullptr) NotFound(Name);
  DrawNamed(Bitmap, *named);
}

void LoadGlyphList(TCustomImageList* List, const rtl::String& Name) {
  if (Name == u"SortMarkerImages") {
    List->Clear();
    List->SetSize(kMarkerSize, kMarkerSize);
    for (const TNamedBitmap& b : std::span(kNamedBitmaps, kSortMarkerBitmaps)) {
      rtl::Owned<TBitmap> bitmap = LoadBitmap(nullptr, rtl::String(b.Name));
      List->AddMasked(bitmap.get(), static_cast<TColor>(b.Background));
    }
    return;
  }
  if (Name == u"GridImages") {
    TGlyph glyphs[kFilteredColumnGlyph + 1];
    std::fill(std::begin(glyphs), std::end(glyphs), GlyphNone);
    glyphs[kFilteredColumnGlyph] = GlyphFunnel;
    AddGlyphs(List, 12, 12, glyphs, kFilteredColumnGlyph + 1, 0x000000);
    return;
  }
  if (Name == u"IndicatorImages") {
    AddGlyphs(List, 10, 10, kIndicatorGlyphs, static_cast<int>(std::size(kIndicatorGlyphs)), 0x000000);
    return;
  }
  for (const TResourceList& l : kResourceLists)
    if (Name == l.Name) {
      AddGlyphs(List, l.Size, l.Size, kResourceGlyphs, l.Count, l.Color);
      return;
    }
  NotFound(Name);
}

}  // namespace gfx
