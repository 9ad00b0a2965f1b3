/*
 * Places, paints and measures runs of text with the device context's font and the current text
 * engine, so measured extents come from the same engine that draws. The output calls all end in
 * the ExtTextOut that takes a character pointer, and the extent calls end in GetTextExtentExPoint.
 * Output measures first, shifts the origin by the alignment, then paints the opaque rectangle, the
 * text background and the text, and finally records the result. SetSourceColor and Unreflect
 * change the cairo context they are given, so their callers bracket them with cairo_save and
 * cairo_restore.
 */
#include "platform/gfx/text.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gfx/text_draw.h"

namespace gfx {

namespace text_detail {

// DC must not be null here; the public calls check it first.
const TFontDescription& FontOf(HDC DC) {
  HFONT font = DC->Font();
  return font != nullptr ? *font : *ScreenFontHandle();
}

void SetSourceColor(cairo_t* Cr, COLORREF Color) {
  cairo_set_source_rgb(Cr, GetRValue(Color) / 255.0, GetGValue(Color) / 255.0, GetBValue(Color) / 255.0);
}

void FillLogicalRect(HDC DC, const TRect& R, COLORREF Color) {
  if (R.IsEmpty()) return;
  cairo_t* cr = DC->CairoContext();
  cairo_save(cr);
  // Without antialiasing the edges stay hard when the transform puts them between pixels.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetSourceColor(cr, Color);
  cairo_rectangle(cr, R.Left, R.Top, R.Width(), R.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void Unreflect(cairo_t* Cr, const TRect& Cell) {
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  // A negative determinant means the mapping mirrors. Plain scaling and rotation, a half turn
  // included, keep it positive and are left alone.
  if (m.xx * m.yy - m.xy * m.yx >= 0) return;
  const double cx = (Cell.Left + Cell.Right) / 2.0;
  const double cy = (Cell.Top + Cell.Bottom) / 2.0;
  // An upside-down mapping turns the text back over; any other reflection (a mirrored
  // layout, a negative x extent, either under rotation) swaps it left for right.
  const bool flip_y = m.xx > 0 && m.yy < 0;
  // The flip is made about the centre of the cell, so the text turns round within the same area:
  // in a cell from 10 to 30, x = 10 goes to 30 and back.
  cairo_translate(Cr, cx, cy);
  cairo_scale(Cr, flip_y ? 1 : -1, flip_y ? -1 : 1);
  cairo_translate(Cr, -cx, -cy);
}

}  // namespace text_detail

using namespace text_detail;

namespace {

rtl::String Run(const rtl::Char* Str, int Count) {
  if (Str == nullptr) return {};
  // Any negative count reads up to the terminating zero; a null Str gives an empty run whatever
  // the count.
  if (Count < 0) return rtl::String(Str);
  return rtl::String(Str, static_cast<size_t>(Count));
}

}  // namespace

unsigned SetTextAlign(HDC DC, unsigned Align) { return DC != nullptr ? DC->SetTextAlign(Align) : 0; }

unsigned GetTextAlign(HDC DC) { return DC != nullptr ? DC->TextAlign() : 0; }

bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const rtl::Char* Str, int Count,
                const int* Dx) {
  if (DC == nullptr || DC->Surface() == nullptr) return false;
  const rtl::String text = Run(Str, Count);
  const TFontDescription& font = FontOf(DC);
  TTextEngine& engine = CurrentTextEngine();
  const TTextMetric tm = engine.Metrics(font);
  int width = 0;
  // Dx replaces the engine's widths entirely and must hold an entry for every character of the
  // run.
  if (Dx != nullptr)
    for (size_t i = 0; i < text.size(); ++i) width += Dx[i];
  else
    width = engine.Measure(font, text);

  const unsigned align = DC->TextAlign();
  int x = X, y = Y;
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is compared as a whole and first; otherwise
  // centred text would be taken for right-aligned. TA_BASELINE (24) and TA_BOTTOM (8) below need
  // the same order.
  if ((align & TA_CENTER) == TA_CENTER)
    x -= width / 2;
  else if ((align & TA_RIGHT) != 0)
    x -= width;
  if ((align & TA_BASELINE) == TA_BASELINE)
    y -= tm.tmAscent;
  else if ((align & TA_BOTTOM) != 0)
    y -= tm.tmHeight;
  const bool rtl = (Options & ETO_RTLREADING) != 0 || (align & TA_RTLREADING) != 0;
  const TRect cell{x, y, x + width, y + tm.tmHeight};

  // This comes before the clip and does not depend on the text, so an empty string can be used to
  // fill a rectangle.
  if (Rect != nullptr && (Options & ETO_OPAQUE) != 0) FillLogicalRect(DC, *Rect, DC->BkColor());
  cairo_t* cr = DC->CairoContext();
  cairo_save(cr);
  if (Rect != nullptr && (Options & ETO_CLIPPED) != 0) {
    cairo_rectangle(cr, Rect->Left, Rect->Top, Rect->Width(), Rect->Height());
    cairo_clip(cr);
  }
  if (!text.empty()) {
    if (DC->BkMode() == OPAQUE) {
      cairo_save(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      SetSourceColor(cr, DC->BkColor());
      cairo_rectangle(cr, cell.Left, cell.Top, cell.Width(), cell.Height());
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // The mirrored mapping is undone only after the background is filled, and stays so until the
    // outer cairo_restore.
    Unreflect(cr, cell);
    SetSourceColor(cr, DC->TextColor());
    if (Dx == nullptr) {
      engine.Draw(cr, font, x, y, text, rtl);
    } else {
      int pos = x;
      for (size_t i = 0; i < text.size(); ++i) {
        // Each character is drawn by itself so that Dx alone sets the spacing: from x = 10 with
        // advances 5 and 7 they start at 10 and 15, and the cell is 12 wide.
        engine.Draw(cr, font, pos, y, std::u16string_view(text).substr(i, 1), rtl);
        pos += Dx[i];
      }
    }
  }
  cairo_restore(cr);
  cairo_surface_flush(cairo_get_target(cr));

  TDrawRecord record;
  record.Kind = dkText;
  // The record keeps the aligned cell in Rect but the caller's own X and Y in Points, and is made
  // for empty text too.
  record.Rect = cell;
  record.Points.push_back({X, Y});
  record.Text = text;
  record.Color = DC->TextColor();
  record.BackColor = DC->BkColor();
  record.Flags = static_cast<rtl::Integer>(Options);
  DC->Record(record);
  return true;
}

bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const rtl::String& S, const int* Dx) {
  return ExtTextOut(DC, X, Y, Options, Rect, S.c_str(), static_cast<int>(S.size()), Dx);
}

bool TextOut(HDC DC, int X, int Y, const rtl::Char* Str, int Count) {
  return ExtTextOut(DC, X, Y, 0, nullptr, Str, Count, nullptr);
}

bool TextOut(HDC DC, int X, int Y, const rtl::String& S) { return ExtTextOut(DC, X, Y, 0, nullptr, S); }

bool GetTextMetrics(HDC DC, TTextMetric& Metric) {
  if (DC == nullptr) return false;
  Metric = CurrentTextEngine().Metrics(FontOf(DC));
  return true;
}

bool GetTextExtentPoint32(HDC DC, const rtl::Char* Str, int Count, TSize& Size) {
  return GetTextExtentExPoint(DC, Str, Count, 0, nullptr, nullptr, Size);
}

bool GetTextExtentExPoint(HDC DC, const rtl::Char* Str, int Count, int MaxExtent, int* Fit, int* Dx, TSize& Size) {
  if (DC == nullptr) return false;
  const rtl::String text = Run(Str, Count);
  const TFontDescription& font = FontOf(DC);
  TTextEngine& engine = CurrentTextEngine();
  std::vector<rtl::Integer> extents;
  const bool need_extents = Fit != nullptr || Dx != nullptr;
  Size.cx = engine.Measure(font, text, need_extents ? &extents : nullptr);
  Size.cy = engine.Metrics(font).tmHeight;
  // Counts the extents not above MaxExtent, which relies on them ascending: with 5, 12, 20 and a
  // limit of 12 the answer is 2.
  if (Fit != nullptr)
    *Fit = static_cast<int>(std::upper_bound(extents.begin(), extents.end(), MaxExtent) - extents.begin());
  if (Dx != nullptr) std::copy(extents.begin(), extents.end(), Dx);
  return true;
}

TSize TextExtent(HDC DC, const rtl::String& S) {
  TSize size;
  GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), size);
  return size;
}

int TextWidth(HDC DC, const rtl::String& S) { return TextExtent(DC, S).cx; }

int TextHeight(HDC DC, const rtl::String& S) { return TextExtent(DC, S).cy; }

int EnumFonts(HDC DC, const rtl::Char* Face, const TFontEnumProc& Proc) {
  if (DC == nullptr || !Proc) return 0;
  // This is the answer when no family matches Face, so 1 does not prove that Proc was called. Face
  // must match the family name exactly.
  int answer = 1;
  for (const rtl::String& family : FontFamilies()) {
    if (Face != nullptr && family != Face) continue;
    TFontDescription description;
    description.Name = family;
    description.Height = DefaultFontDescription().Height;
    const TTextMetric tm = CurrentTextEngine().Metrics(description);
    TLogFont lf;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfFaceName = family;
    answer = Proc(lf, tm, TRUETYPE_FONTTYPE);
    if (answer == 0) break;
  }
  return answer;
}

}  // namespace gfx
