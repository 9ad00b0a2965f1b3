// DrawText: prefix characters, line breaks, word wrapping, tab expansion, ellipses and
// alignment in a rectangle, over ExtTextOut for the runs themselves.

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gfx/text.h"
#include "platform/gfx/text_draw.h"

namespace gfx {

static_assert(sizeof(DRAWTEXTPARAMS) == 20);

namespace {

using text_detail::FontOf;

constexpr std::u16string_view kEllipsis = u"...";

struct TLine {
  rtl::String Text;
  int Accel = -1;  // the index of the underlined character, -1 for none
};

class TLayout {
 public:
  TLayout(HDC DC, unsigned Format, int TabLength)
      : FFont(FontOf(DC)), FEngine(CurrentTextEngine()), FMetric(FEngine.Metrics(FFont)), FFormat(Format) {
    FTabWidth = std::max(1, TabLength) * std::max(1, FMetric.tmAveCharWidth);
  }

  const TTextMetric& Metric() const { return FMetric; }
  const TFontDescription& Font() const { return FFont; }
  bool ExpandTabs() const { return (FFormat & DT_EXPANDTABS) != 0; }

  // The next tab stop after Pos.
  int NextTab(int Pos) const { return (Pos / FTabWidth + 1) * FTabWidth; }

  int Width(std::u16string_view S) const {
    if (!ExpandTabs()) return FEngine.Measure(FFont, S);
    int pos = 0;
    size_t start = 0;
    for (;;) {
      const size_t tab = S.find(u'\t', start);
      pos += FEngine.Measure(FFont, S.substr(start, tab == std::u16string_view::npos ? tab : tab - start));
      if (tab == std::u16string_view::npos) return pos;
      pos = NextTab(pos);
      start = tab + 1;
    }
  }

  // The width of a piece measured only to choose where a line breaks or an ellipsis goes:
  // added up where the engine can, so that each candidate tried is not shaped and kept
  // beside the line that is drawn; the width is the same either way.
  int CandidateWidth(std::u16string_view S) const {
    const rtl::Integer added = FEngine.AddedWidth(FFont, S);
    return added >= 0 ? added : Width(S);
  }

  // Lines of one paragraph no wider than Avail, broken after spaces; a word wider than
  // the line stays whole unless the layout is an edit control's, which breaks it.
  std::vector<TLine> Wrap(const TLine& Para, int Avail) const {
    std::vector<TLine> lines;
    const std::u16string_view text = Para.Text;
    const size_t n = text.size();
    size_t pos = 0;
    if (n == 0) lines.push_back(Para);
    while (pos < n) {
      size_t best = std::u16string_view::npos;
      for (size_t i = pos; i < n;) {
        size_t word_end = i;
        while (word_end < n && text[word_end] != u' ') ++word_end;
        if (word_end > pos) {
          if (CandidateWidth(text.substr(pos, word_end - pos)) > Avail) break;
          best = word_end;
        }
        i = word_end;
        while (i < n && text[i] == u' ') ++i;
      }
      if (best == std::u16string_view::npos) {
        size_t word_end = pos;
        while (word_end < n && text[word_end] == u' ') ++word_end;
        while (word_end < n && text[word_end] != u' ') ++word_end;
        best = word_end;
        if ((FFormat & DT_EDITCONTROL) != 0) {
          size_t fit = pos + 1;
          while (fit < word_end && CandidateWidth(text.substr(pos, fit + 1 - pos)) <= Avail) ++fit;
          if (fit < n && fit > pos + 1 && text[fit] >= 0xDC00 && text[fit] <= 0xDFFF) --fit;
          best = fit;
        }
      }
      lines.push_back(Slice(Para, pos, best - pos));
      pos = best;
      while (pos < n && text[pos] == u' ') ++pos;
    }
    return lines;
  }

  // The line cut short with an ellipsis at its end so that it fits in Avail; Force adds
  // the ellipsis even to a line that fits (more text follows it unseen).
  TLine EndEllipsis(const TLine& Line, int Avail, bool Force) const {
    if (!Force && Width(Line.Text) <= Avail) return Line;
    size_t lo = 0, hi = Line.Text.size();
    while (lo < hi) {
      const size_t mid = (lo + hi + 1) / 2;
      if (CandidateWidth(Line.Text.substr(0, mid) + rtl::String(kEllipsis)) <= Avail)
        lo = mid;
      else
        hi = mid - 1;
    }
    if (lo > 0 && Line.Text[lo - 1] >= 0xD800 && Line.Text[lo - 1] <= 0xDBFF) --lo;
    TLine result{Line.Text.substr(0, lo) + rtl::String(kEllipsis), Line.Accel < static_cast<int>(lo) ? Line.Accel : -1};
    return result;
  }

  // Characters before the last path separator give way to the ellipsis, so the file name
  // stays readable.
  TLine PathEllipsis(const TLine& Line, int Avail) const {
    if (Width(Line.Text) <= Avail) return Line;
    const size_t sep = Line.Text.find_last_of(u"\\/");
    if (sep == rtl::String::npos) return EndEllipsis(Line, Avail, false);
    const rtl::String tail = Line.Text.substr(sep);
    if (Width(rtl::String(kEllipsis) + tail) > Avail)
      return EndEllipsis(TLine{rtl::String(kEllipsis) + tail, -1}, Avail, false);
    size_t lo = 0, hi = sep;
    while (lo < hi) {
      const size_t mid = (lo + hi + 1) / 2;
      if (CandidateWidth(Line.Text.substr(0, mid) + rtl::String(kEllipsis) + tail) <= Avail)
        lo = mid;
      else
        hi = mid - 1;
    }
    return TLine{Line.Text.substr(0, lo) + rtl::String(kEllipsis) + tail,
                 Line.Accel < static_cast<int>(lo) ? Line.Accel : -1};
  }

  static TLine Slice(const TLine& Line, size_t Start, size_t Count) {
    TLine result{Line.Text.substr(Start, Count), -1};
    if (Line.Accel >= static_cast<int>(Start) && Line.Accel < static_cast<int>(Start + Count))
      result.Accel = Line.Accel - static_cast<int>(Start);
    return result;
  }

 private:
  const TFontDescription& FFont;
  TTextEngine& FEngine;
  TTextMetric FMetric;
  unsigned FFormat;
  int FTabWidth = 8;
};

// The text without its prefix characters: "&&" shows one "&", "&x" underlines x, and a
// lone "&" at the end shows nothing.
TLine StripPrefixes(const rtl::String& Text) {
  TLine line;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'&') {
      line.Text += Text[i];
      continue;
    }
    if (i + 1 >= Text.size()) break;
    if (Text[i + 1] == u'&') {
      line.Text += u'&';
      ++i;
    } else {
      line.Accel = static_cast<int>(line.Text.size());
    }
  }
  return line;
}

std::vector<TLine> Paragraphs(const TLine& Text) {
  std::vector<TLine> result;
  const size_t n = Text.Text.size();
  size_t start = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i < n && Text.Text[i] != u'\r' && Text.Text[i] != u'\n') continue;
    result.push_back(TLayout::Slice(Text, start, i - start));
    if (i + 1 < n && Text.Text[i] == u'\r' && Text.Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return result;
}

void DrawLine(HDC DC, const TLayout& Layout, const TLine& Line, int X, int Y, unsigned Format, const TRect& Clip) {
  const bool clipped = (Format & DT_NOCLIP) == 0;
  const unsigned options = (clipped ? ETO_CLIPPED : 0) | ((Format & DT_RTLREADING) != 0 ? ETO_RTLREADING : 0);
  const std::u16string_view text = Line.Text;
  if (!Layout.ExpandTabs() || text.find(u'\t') == std::u16string_view::npos) {
    ExtTextOut(DC, X, Y, options, &Clip, Line.Text);
  } else {
    int pos = 0;
    size_t start = 0;
    for (;;) {
      const size_t tab = text.find(u'\t', start);
      const rtl::String piece(text.substr(start, tab == std::u16string_view::npos ? tab : tab - start));
      if (!piece.empty()) ExtTextOut(DC, X + pos, Y, options, &Clip, piece);
      pos += Layout.Width(piece);
      if (tab == std::u16string_view::npos) break;
      pos = Layout.NextTab(pos);
      start = tab + 1;
    }
  }
  if (Line.Accel >= 0 && (Format & DT_HIDEPREFIX) == 0) {
    const int left = X + Layout.Width(text.substr(0, static_cast<size_t>(Line.Accel)));
    const int right = X + Layout.Width(text.substr(0, static_cast<size_t>(Line.Accel) + 1));
    const int row = Y + Layout.Metric().tmAscent + 1;
    TRect underline{left, row, right, row + 1};
    if (clipped) IntersectRect(underline, underline, Clip);
    text_detail::FillLogicalRect(DC, underline, DC->TextColor());
  }
}

}  // namespace

int DrawTextEx(HDC DC, const rtl::Char* Str, int Count, TRect& Rect, unsigned Format, DRAWTEXTPARAMS* Params) {
  if (DC == nullptr) return 0;
  if (Params != nullptr && Params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  rtl::String text;
  if (Str != nullptr) text = Count < 0 ? rtl::String(Str) : rtl::String(Str, static_cast<size_t>(Count));

  // A tab stop in the format's second byte takes the place of the flags kept there.
  int tab_length = 8;
  if ((Format & DT_TABSTOP) != 0) {
    tab_length = static_cast<int>((Format >> 8) & 0xFF);
    Format &= ~0xFF00u;
  }
  int left_margin = 0, right_margin = 0;
  if (Params != nullptr) {
    if (Params->iTabLength > 0) tab_length = Params->iTabLength;
    left_margin = Params->iLeftMargin;
    right_margin = Params->iRightMargin;
  }
  const TLayout layout(DC, Format, tab_length);
  const int line_height =
      layout.Metric().tmHeight + ((Format & DT_EXTERNALLEADING) != 0 ? layout.Metric().tmExternalLeading : 0);

  TLine all = (Format & DT_NOPREFIX) != 0 ? TLine{text, -1} : StripPrefixes(text);
  const bool single = (Format & DT_SINGLELINE) != 0;
  // On a single line, line breaks are characters like any other; they show as spaces.
  if (single)
    std::replace_if(
        all.Text.begin(), all.Text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  const int avail = std::max(0, Rect.Width() - left_margin - right_margin);
  const bool wrap = (Format & DT_WORDBREAK) != 0 && !single;
  const bool calc = (Format & DT_CALCRECT) != 0;

  std::vector<TLine> lines;
  // Nothing to show takes no lines at all.
  const std::vector<TLine> paragraphs = all.Text.empty() ? std::vector<TLine>{}
                                        : single         ? std::vector<TLine>{all}
                                                         : Paragraphs(all);
  for (const TLine& para : paragraphs) {
    if (!wrap) {
      lines.push_back(para);
      continue;
    }
    for (TLine& line : layout.Wrap(para, avail)) lines.push_back(std::move(line));
  }

  const unsigned ellipsis = Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  // Measuring into a rectangle of no width asks how wide the text is: nothing to cut.
  if (ellipsis != 0 && !(calc && avail == 0)) {
    bool more_below = false;
    if (wrap && (Format & DT_EDITCONTROL) != 0 && !calc) {
      const size_t visible = static_cast<size_t>(std::max(1, Rect.Height() / std::max(1, line_height)));
      if (lines.size() > visible) {
        lines.resize(visible);
        more_below = true;
      }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool force = more_below && i + 1 == lines.size();
      if ((ellipsis & DT_PATH_ELLIPSIS) != 0 && !force)
        lines[i] = layout.PathEllipsis(lines[i], avail);
      else
        lines[i] = layout.EndEllipsis(lines[i], avail, force);
    }
  }

  const int text_height = static_cast<int>(lines.size()) * line_height;
  if (Params != nullptr) Params->uiLengthDrawn = static_cast<rtl::Cardinal>(text.size());
  if (calc) {
    int width = 0;
    for (const TLine& line : lines) width = std::max(width, layout.Width(line.Text));
    Rect.Right = Rect.Left + left_margin + width + right_margin;
    Rect.Bottom = Rect.Top + text_height;
    return text_height;
  }

  int y = Rect.Top;
  const bool vertical = single && (Format & (DT_VCENTER | DT_BOTTOM)) != 0;
  if (single && (Format & DT_BOTTOM) != 0)
    y = Rect.Bottom - text_height;
  else if (single && (Format & DT_VCENTER) != 0)
    y = Rect.Top + (Rect.Height() - text_height) / 2;
  const int left = Rect.Left + left_margin;
  for (const TLine& line : lines) {
    const int width = layout.Width(line.Text);
    int x = left;
    if ((Format & DT_CENTER) != 0)
      x = left + (avail - width) / 2;
    else if ((Format & DT_RIGHT) != 0)
      x = Rect.Right - right_margin - width;
    if (!line.Text.empty() || line.Accel >= 0) DrawLine(DC, layout, line, x, y, Format, Rect);
    y += line_height;
  }
  return vertical ? y - Rect.Top : text_height;
}

int DrawText(HDC DC, const rtl::Char* Str, int Count, TRect& Rect, unsigned Format) {
  return DrawTextEx(DC, Str, Count, Rect, Format, nullptr);
}

int DrawText(HDC DC, const rtl::String& S, TRect& Rect, unsigned Format) {
  return DrawTextEx(DC, S.c_str(), static_cast<int>(S.size()), Rect, Format, nullptr);
}

}  // namespace gfx
