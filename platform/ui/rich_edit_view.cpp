// What the rich edit shows: each paragraph laid out in the formatting rectangle with its
// indents, alignment and bullet, its runs measured in their own fonts and wrapped at
// blanks (or inside a word wider than the line), lines as tall as their tallest run and
// sharing one baseline; the lines from the top line down, the selection highlighted while
// focused (or always without HideSelection), the caret, and the vertical scroll bar.

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit_common.h"
#include "platform/ui/rich_edit.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// Tab stops every half inch.
constexpr int kTabStop = gfx::ScreenPixelsPerInch / 2;
// Painted without the blank that LayOutParagraph measures after it; that blank is only the gap
// before the text.
constexpr char16_t kBullet[] = u"\u2022";

// Measuring, line heights and painting all take their font from here, so widths and baselines
// agree with what is drawn.
gfx::TFontDescription Describe(const TRichCharFormat& F) {
  gfx::TFontDescription D;
  D.Name = F.Name;
  // There are 144 half points to an inch. At 96 pixels per inch, 24 half points (12 points) give
  // 16, and the minus sign asks for the height of the characters without the internal leading.
  D.Height = -rtl::MulDiv(F.HalfPoints, gfx::ScreenPixelsPerInch, 144);
  D.Style = F.Style;
  D.Charset = F.Charset;
  return D;
}

// A twip is 1/1440 inch: at 96 pixels per inch, 720 twips are 48 pixels. The sign is kept, so
// callers clamp negative indents themselves.
int TwipsToPixels(int Twips) { return rtl::MulDiv(Twips, gfx::ScreenPixelsPerInch, 1440); }

using detail::IsBlank;
using detail::IsHighSurrogate;

// Changes the canvas's own font, so it must be called again before each piece in another format or
// colour.
void UseFont(gfx::TCanvas* Canvas, const TRichCharFormat& F, TColor Color) {
  gfx::TFont* Font = Canvas->Font();
  Font->SetName(F.Name);
  Font->SetHeight(Describe(F).Height);
  Font->SetStyle(F.Style);
  Font->SetCharset(F.Charset);
  Font->SetColor(Color);
}

}  // namespace

// --- Layout.

TRect TCustomRichEdit::FormatRect() {
  // A rectangle that was set explicitly replaces the client area and its margins altogether.
  if (FRectSet) return FRect;
  TRect R = ClientRect();
  R.Left += FLeftMargin;
  R.Right -= FRightMargin;
  // Margins wider than the window give a width of zero, not a negative one. PaintRich then draws
  // only the background.
  if (R.Right < R.Left) R.Right = R.Left;
  return R;
}

// Only drops the flag; the next call that needs lines rebuilds them through EnsureLayout.
void TCustomRichEdit::InvalidateLayout() { FLayoutValid = false; }

// Gives X one entry per character boundary and Run one per character, so X is one longer than Run.
// X[K] is the pixel before character K and X[K + 1] the pixel after it, counted from the
// paragraph's start as if it were never wrapped. The width of a stretch is therefore a difference
// of two entries, whichever line it lands on.
TCustomRichEdit::TParaMeasure TCustomRichEdit::MeasureParagraph(int Para) {
  const TRichParagraph& P = FDocument.Paragraph(Para);
  TParaMeasure M;
  M.X.push_back(0);
  gfx::TTextEngine& Engine = gfx::CurrentTextEngine();
  std::vector<rtl::Integer> Extents;
  int X = 0;
  for (int R = 0; R < static_cast<int>(P.Runs.size()); ++R) {
    const String& T = P.Runs[static_cast<std::size_t>(R)].Text;
    const gfx::TFontDescription Font = Describe(P.Runs[static_cast<std::size_t>(R)].Format);
    std::size_t I = 0;
    while (I < T.size()) {
      if (T[I] == u'\t') {
        // Goes to the next stop even when standing on one: with stops every 48 pixels, both 48 and
        // 95 lead to 96. Stops are counted from the paragraph's start, not from a wrapped line's.
        X = (X / kTabStop + 1) * kTabStop;
        M.X.push_back(X);
        M.Run.push_back(R);
        ++I;
        continue;
      }
      std::size_t J = I;
      while (J < T.size() && T[J] != u'\t') ++J;
      Engine.Measure(Font, std::u16string_view(T).substr(I, J - I), &Extents);
      for (std::size_t K = 0; K < J - I; ++K) {
        // Extents holds running widths within the measured stretch, so the pixel where the stretch
        // began is added.
        M.X.push_back(X + (K < Extents.size() ? Extents[K] : 0));
        M.Run.push_back(R);
      }
      X = M.X.back();
      I = J;
    }
  }
  return M;
}

// Splits one paragraph into lines whose positions and tops are relative to the paragraph itself.
// Line and ForLines add the document offsets later, so an edit elsewhere does not spoil this
// result. At least one line comes out, even for an empty paragraph.
TCustomRichEdit::TParaLayout TCustomRichEdit::LayOutParagraph(int Para, int Width) {
  TParaLayout Result;
  Result.Measure = MeasureParagraph(Para);
  const TRichParagraph& P = FDocument.Paragraph(Para);
  const TRichParaFormat& F = P.Format;
  const TParaMeasure& M = Result.Measure;
  const String Text = P.Text();
  const int Size = static_cast<int>(Text.size());
  gfx::TTextEngine& Engine = gfx::CurrentTextEngine();
  int FirstLeft = std::max(TwipsToPixels(F.FirstIndent), 0);
  // LeftIndent counts from the first line's indent, not from the edge. At 96 pixels per inch, a
  // FirstIndent of 720 and a LeftIndent of -360 put the first line at 48 pixels and the others at
  // 24.
  int RestLeft = std::max(TwipsToPixels(F.FirstIndent + F.LeftIndent), 0);
  const int Right = std::max(TwipsToPixels(F.RightIndent), 0);
  if (F.Numbering == nsBullet) {
    // The bullet stands at the first line's indent; the text of every line starts after
    // it, or at the other lines' indent when that is further.
    const int Space = Engine.Measure(Describe(P.Runs.front().Format), u"\u2022 ");
    RestLeft = std::max(RestLeft, FirstLeft + Space);
    FirstLeft = RestLeft;
  }
  int Top = 0;
  // Lines must be added from top to bottom, since each takes its top from the sum of the heights
  // before it.
  auto AddLine = [&](int S, int E, int Next, bool First) {
    TRichLine L;
    L.Start = S;
    L.End = E;
    L.Next = Next;
    L.Top = Top;
    L.First = First;
    // As tall as its tallest run; an empty line as its paragraph's typing format.
    int Height = 0;
    int Ascent = 0;
    auto Take = [&](const TRichCharFormat& Format) {
      const gfx::TTextMetric Metrics = Engine.Metrics(Describe(Format));
      Height = std::max(Height, Metrics.tmHeight);
      Ascent = std::max(Ascent, Metrics.tmAscent);
    };
    if (E > S) {
      int Last = -1;
      for (int K = S; K < E; ++K) {
        const int Run = M.Run[static_cast<std::size_t>(K)];
        // Metrics are asked for once per run of the line, not once per character.
        if (Run == Last) continue;
        Last = Run;
        Take(P.Runs[static_cast<std::size_t>(Run)].Format);
      }
    } else {
      Take(S < Size ? P.Runs[static_cast<std::size_t>(M.Run[static_cast<std::size_t>(S)])].Format
                    : P.Runs.back().Format);
    }
    // At least one pixel, so that tops keep growing from line to line and a caret height of 0 can
    // mean that there is none yet.
    L.Height = std::max(Height, 1);
    L.Ascent = Ascent;
    const int Left = First ? FirstLeft : RestLeft;
    const int Room = std::max(Width - Left - Right, 0);
    // Blanks at the end are left out of the width for alignment; otherwise a wrapped line would
    // look shifted to the left. With 200 pixels of room and 150 of visible text, 50 are free:
    // centred text starts 25 further in, right-aligned text 49.
    int Shown = E;
    while (Shown > S && IsBlank(Text[static_cast<std::size_t>(Shown - 1)])) --Shown;
    const int Free = Room - (M.X[static_cast<std::size_t>(Shown)] - M.X[static_cast<std::size_t>(S)]);
    int Offset = 0;
    // The caret's pixel at the right end stays inside.
    if (Free > 0 && F.Alignment == taRightJustify) Offset = std::max(Free - 1, 0);
    if (Free > 0 && F.Alignment == taCenter) Offset = Free / 2;
    L.X = Left + Offset;
    Top += L.Height;
    Result.Lines.push_back(L);
  };
  // Next is where the following line starts: past the break after this paragraph, or the end of
  // the text for the last one, which has no break.
  const int AfterBreak = Para + 1 < FDocument.ParagraphCount() ? Size + 1 : Size;
  if (!FWordWrap || Size == 0) {
    AddLine(0, Size, AfterBreak, true);
    Result.Height = Top;
    return Result;
  }
  int S = 0;
  for (;;) {
    const int Left = S == 0 ? FirstLeft : RestLeft;
    // The room differs between the first line and the rest because their indents do. At least one
    // pixel keeps the search going in a window too narrow for text.
    const int Room = std::max(Width - Left - Right, 1);
    int Fit = 0;
    // Counts the characters from S that fit. Take "aa bb cc" at 10 pixels a character with 45 of
    // room: four fit, and the cut falls inside "bb". The search back for a blank moves it to 3, so
    // the first line is "aa " and the next starts at "bb".
    while (S + Fit < Size && M.X[static_cast<std::size_t>(S + Fit + 1)] - M.X[static_cast<std::size_t>(S)] <= Room)
      ++Fit;
    if (S + Fit >= Size) break;
    int Cut = S + Fit;
    if (IsBlank(Text[static_cast<std::size_t>(Cut)])) {
      // Blanks at a wrap stay at the end of the upper line.
      while (Cut < Size && IsBlank(Text[static_cast<std::size_t>(Cut)])) ++Cut;
    } else {
      int Word = Cut;
      while (Word > S && !IsBlank(Text[static_cast<std::size_t>(Word - 1)])) --Word;
      if (Word > S) {
        Cut = Word;
      } else {
        // A word wider than the line is cut where the room ends, but at least one character is
        // taken or the loop would not move on. If the cut falls behind a high surrogate, its other
        // half comes along, so a pair is not split.
        Cut = std::max(Cut, S + 1);
        if (Cut < Size && IsHighSurrogate(Text[static_cast<std::size_t>(Cut - 1)])) ++Cut;
      }
    }
    // Blanks or a surrogate pair reached the end of the text. The rest goes into the last line
    // below, with no empty line after it.
    if (Cut >= Size) break;
    AddLine(S, Cut, Cut, S == 0);
    S = Cut;
  }
  AddLine(S, Size, AfterBreak, S == 0);
  Result.Height = Top;
  return Result;
}

int TCustomRichEdit::LineCount() {
  EnsureLayout();
  return static_cast<int>(FLineCounts.Total());
}

TEditBase::TLineSpan TCustomRichEdit::LineSpan(int Index) {
  const TRichLine L = Line(Index);
  return {L.Start, L.End};
}

// Builds the layout again when it was dropped or the width changed; a change of height alone keeps
// it. The per-paragraph line counts and heights go into sums, from which the other methods find a
// paragraph by line number or by pixel.
void TCustomRichEdit::EnsureLayout() {
  const int Width = FormatRect().Width();
  if (FLayoutValid && Width == FLayoutWidth) return;
  FParas.clear();
  FParas.reserve(static_cast<std::size_t>(FDocument.ParagraphCount()));
  std::vector<int> Counts;
  std::vector<int> Heights;
  for (int I = 0; I < FDocument.ParagraphCount(); ++I) {
    FParas.push_back(LayOutParagraph(I, Width));
    Counts.push_back(static_cast<int>(FParas.back().Lines.size()));
    Heights.push_back(FParas.back().Height);
  }
  FLineCounts.Assign(Counts);
  FHeights.Assign(Heights);
  // Must be set, along with the width, before LineCount below: that calls EnsureLayout again and
  // would otherwise recurse without end.
  FLayoutValid = true;
  FLayoutWidth = Width;
  FTopLine = std::clamp(FTopLine, 0, LineCount() - 1);
}

// Called once the document has changed: Count paragraphs from First were replaced by NewCount.
// With 5 laid out and 2 replaced by 3, the document must now have 5 - 2 + 3 = 6. If the numbers do
// not agree, or the width is no longer the same, the whole layout is dropped and built again on
// demand.
void TCustomRichEdit::RelayOut(int First, int Count, int NewCount) {
  const int Width = FormatRect().Width();
  if (!FLayoutValid || Width != FLayoutWidth || First < 0 || Count < 0 ||
      First + Count > static_cast<int>(FParas.size()) ||
      static_cast<int>(FParas.size()) - Count + NewCount != FDocument.ParagraphCount()) {
    FLayoutValid = false;
    return;
  }
  auto Refresh = [&](int I) {
    FParas[static_cast<std::size_t>(I)] = LayOutParagraph(I, Width);
    FLineCounts.Set(I, static_cast<int>(FParas[static_cast<std::size_t>(I)].Lines.size()));
    FHeights.Set(I, FParas[static_cast<std::size_t>(I)].Height);
  };
  // The paragraphs after the change keep their lines: where they start and stand follows
  // from the sums.
  if (Count == NewCount) {
    // With the same number of paragraphs, only the changed entries of the sums are set, which
    // keeps typing inside a paragraph cheap.
    for (int I = First; I < First + Count; ++I) Refresh(I);
  } else {
    std::vector<TParaLayout> Fresh;
    for (int I = First; I < First + NewCount; ++I) Fresh.push_back(LayOutParagraph(I, Width));
    FParas.erase(FParas.begin() + First, FParas.begin() + First + Count);
    FParas.insert(FParas.begin() + First, std::make_move_iterator(Fresh.begin()), std::make_move_iterator(Fresh.end()));
    std::vector<int> Counts;
    std::vector<int> Heights;
    Counts.reserve(FParas.size());
    Heights.reserve(FParas.size());
    for (const TParaLayout& P : FParas) {
      Counts.push_back(static_cast<int>(P.Lines.size()));
      Heights.push_back(P.Height);
    }
    // The indexes after the change have moved, so both sums are filled anew. Only the fresh
    // paragraphs were measured.
    FLineCounts.Assign(Counts);
    FHeights.Assign(Heights);
    // The last line of the document has no break after it: a paragraph that became the
    // last one is laid out again.
    if (NewCount == 0 && First > 0 && First == static_cast<int>(FParas.size())) Refresh(First - 1);
  }
  // The text may have become shorter than the line that was at the top.
  FTopLine = std::clamp(FTopLine, 0, LineCount() - 1);
}

// Returns a copy with positions and top turned from paragraph to document terms. An index out of
// range gives the first or last line, so callers need not check.
TCustomRichEdit::TRichLine TCustomRichEdit::Line(int Index) {
  EnsureLayout();
  Index = std::clamp(Index, 0, static_cast<int>(FLineCounts.Total()) - 1);
  const int Para = FLineCounts.Find(Index);
  const TParaLayout& P = FParas[static_cast<std::size_t>(Para)];
  TRichLine L = P.Lines[static_cast<std::size_t>(Index - FLineCounts.Before(Para))];
  L.Para = Para;
  const int Start = FDocument.ParagraphStart(Para);
  const int Top = static_cast<int>(FHeights.Before(Para));
  L.ParaStart = Start;
  L.Start += Start;
  L.End += Start;
  L.Next += Start;
  L.Top += Top;
  return L;
}

// Walks lines in either direction until Visit returns false or the text ends. Offsets are carried
// along from paragraph to paragraph instead of being looked up for each line as Line does. Visit
// must not change the text or the layout, because the walk holds a reference into FParas. A From
// out of range visits nothing.
void TCustomRichEdit::ForLines(int From, bool Down, const std::function<bool(const TRichLine&)>& Visit) {
  EnsureLayout();
  const int Total = static_cast<int>(FLineCounts.Total());
  if (From < 0 || From >= Total) return;
  int Para = FLineCounts.Find(From);
  int Local = From - static_cast<int>(FLineCounts.Before(Para));
  int ParaStart = FDocument.ParagraphStart(Para);
  int ParaTop = static_cast<int>(FHeights.Before(Para));
  for (;;) {
    const TParaLayout& P = FParas[static_cast<std::size_t>(Para)];
    TRichLine L = P.Lines[static_cast<std::size_t>(Local)];
    L.Para = Para;
    L.ParaStart = ParaStart;
    L.Start += ParaStart;
    L.End += ParaStart;
    L.Next += ParaStart;
    L.Top += ParaTop;
    if (!Visit(L)) return;
    if (Down) {
      if (++Local < static_cast<int>(P.Lines.size())) continue;
      if (Para + 1 >= static_cast<int>(FParas.size())) return;
      // The paragraph being left, plus one position for its break.
      ParaStart += FDocument.Paragraph(Para).Length() + 1;
      ParaTop += P.Height;
      ++Para;
      Local = 0;
    } else {
      if (--Local >= 0) continue;
      if (Para == 0) return;
      --Para;
      const TParaLayout& Above = FParas[static_cast<std::size_t>(Para)];
      // Para already names the paragraph above, so its own length and break lead back to its
      // start.
      ParaStart -= FDocument.Paragraph(Para).Length() + 1;
      ParaTop -= Above.Height;
      Local = static_cast<int>(Above.Lines.size()) - 1;
    }
  }
}

// Y counts from the top of the first line of the text, not of the window. Above the text gives the
// first line, below it the last. A line's lower edge belongs to the next: with two lines of 16
// pixels, 15 is in the first and 16 in the second.
int TCustomRichEdit::LineAtY(int Y) {
  EnsureLayout();
  const int Para = std::min(FHeights.Find(std::max(Y, 0)), static_cast<int>(FParas.size()) - 1);
  const TParaLayout& P = FParas[static_cast<std::size_t>(Para)];
  const int Local = Y - static_cast<int>(FHeights.Before(Para));
  std::size_t Index = 0;
  while (Index + 1 < P.Lines.size() && P.Lines[Index].Top + P.Lines[Index].Height <= Local) ++Index;
  return static_cast<int>(FLineCounts.Before(Para)) + static_cast<int>(Index);
}

int TCustomRichEdit::LineFromChar(int Index) {
  EnsureLayout();
  Index = std::clamp(Index, 0, FDocument.Length());
  const int Para = FDocument.ParagraphAt(Index);
  const TParaLayout& P = FParas[static_cast<std::size_t>(Para)];
  // With lines starting at 0, 3 and 6, position 3 makes the search below stop at the third line,
  // and one back is the second, which starts at 3.
  const int Local = Index - FDocument.ParagraphStart(Para);
  // The last line starting at or before the position: a position at a wrap is the start
  // of the lower line.
  auto It = std::upper_bound(P.Lines.begin(), P.Lines.end(), Local,
                             [](int I, const TRichLine& L) { return I < L.Start; });
  return static_cast<int>(FLineCounts.Before(Para)) + std::max(static_cast<int>(It - P.Lines.begin()) - 1, 0);
}

// Counts only lines that fit whole: three lines of 20 pixels in a height of 50 count as two. The
// answer is at least one, so paging moves on even when the window is lower than a line.
int TCustomRichEdit::VisibleLineCount() {
  const int Height = FormatRect().Height();
  int Count = 0;
  int Used = 0;
  ForLines(FTopLine, true, [&](const TRichLine& L) {
    Used += L.Height;
    if (Used > Height) return false;
    ++Count;
    return true;
  });
  return std::max(Count, 1);
}

int TCustomRichEdit::MaxTopLine() {
  const int Height = FormatRect().Height();
  const int Last = LineCount() - 1;
  int Top = Last;
  int Used = -1;
  // Up from the last line, which is always shown, while the lines above it still fit.
  ForLines(Last, false, [&](const TRichLine& L) {
    // A negative Used marks the first visit. The last line is taken even if it is taller than the
    // window.
    if (Used < 0) {
      Used = L.Height;
      return true;
    }
    if (Used + L.Height > Height) return false;
    Used += L.Height;
    --Top;
    return true;
  });
  return Top;
}

// An unchanged top line returns at once, so nothing is repainted when scrolling at either end.
void TCustomRichEdit::SetTopLine(int Value) {
  Value = std::clamp(Value, 0, MaxTopLine());
  if (Value == FTopLine) return;
  FTopLine = Value;
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
}

// Moves the top line no further than is needed to show the caret's line. Unlike SetTopLine, it
// updates the bar and the caret even when the top stays, since the caret's own position may have
// changed.
void TCustomRichEdit::ScrollCaret() {
  const int Index = LineFromChar(FCaret);
  const TRichLine Caret = Line(Index);
  const int Height = FormatRect().Height();
  // Down until the caret's line fits below the top: from the line where that can first
  // be, so a caret far below costs no walk over the lines between.
  int Top = std::min(FTopLine, Index);
  const int Need = Caret.Top + Caret.Height - Height;
  if (Line(Top).Top < Need) Top = std::max(Top, std::min(LineAtY(Need), Index));
  while (Top < Index && Caret.Top + Caret.Height - Line(Top).Top > Height) ++Top;
  Top = std::clamp(Top, 0, MaxTopLine());
  if (Top != FTopLine) {
    FTopLine = Top;
    Invalidate();
  }
  UpdateScrollBars();
  UpdateCaret();
}

void TCustomRichEdit::UpdateScrollBars() {
  // A call arriving while the bar is being set is ignored; setting it can resize the client area
  // and lead back here.
  if (!HandleAllocated() || FUpdatingBars || (FScrollBars != ssVertical && FScrollBars != ssBoth)) return;
  FUpdatingBars = true;
  rtl::ScopeExit restore([&] { FUpdatingBars = false; });
  detail::SetEditScrollBar(FHandle, win::SB_VERT, std::max(LineCount() - 1, 0), VisibleLineCount(), FTopLine);
}

// A position at a wrap is placed at the start of the lower line, as LineFromChar decides, and one
// on a break at the end of its line. Y is negative for lines above the top line.
TPoint TCustomRichEdit::PosFromChar(int Index) {
  const TRect R = FormatRect();
  const TRichLine L = Line(LineFromChar(Index));
  const TParaMeasure& M = MeasureOf(L.Para);
  const int K = std::clamp(Index, L.Start, L.End) - L.ParaStart;
  const int X = R.Left + L.X + M.X[static_cast<std::size_t>(K)] - M.X[static_cast<std::size_t>(L.Start - L.ParaStart)];
  const int Y = R.Top + L.Top - Line(FTopLine).Top;
  return {X, Y};
}

int TCustomRichEdit::CharFromPos(TPoint P) {
  const TRect R = FormatRect();
  const int Y = P.Y - R.Top + Line(FTopLine).Top;
  const TRichLine L = Line(LineAtY(Y));
  const TParaMeasure& M = MeasureOf(L.Para);
  const int S = L.Start - L.ParaStart;
  const int E = L.End - L.ParaStart;
  // Brings the pixel into the paragraph's own measure, where a wrapped line does not start at
  // zero.
  const int X = P.X - R.Left - L.X + M.X[static_cast<std::size_t>(S)];
  // The nearest boundary: past a character's middle is after it.
  for (int K = S; K < E; ++K) {
    const int Left = M.X[static_cast<std::size_t>(K)];
    const int Next = M.X[static_cast<std::size_t>(K + 1)];
    // For a character from 10 to 20 the limit is 31 / 2 = 15: pixel 14 gives the position before
    // it, 15 goes on to the one after.
    if (X < (Left + Next + 1) / 2) return L.ParaStart + K;
  }
  return L.End;
}

// --- Painting.

void TCustomRichEdit::PaintWindow(win::HDC DC) {
  FCanvas->Lock();
  FCanvas->SetHandle(DC);
  FCanvas->UpdateTextFlags();
  // Runs on an exception too, and takes the DC off the canvas while the lock is still held.
  rtl::ScopeExit restore([&] {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  });
  PaintRich(FCanvas.get());
}

void TCustomRichEdit::PaintRich(gfx::TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(FColor);
  // The whole client area is filled because WM_ERASEBKGND reports the background as done without
  // drawing it.
  Canvas->FillRect(ClientRect());
  const TRect R = FormatRect();
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  const bool Focused = HandleAllocated() && win::GetFocus() == FHandle;
  const bool ShowSelection = FAnchor != FCaret && (Focused || !FHideSelection);
  const int SelFrom = std::min(FAnchor, FCaret);
  const int SelTo = std::max(FAnchor, FCaret);
  const int TopY = Line(FTopLine).Top;
  gfx::TTextEngine& Engine = gfx::CurrentTextEngine();
  ForLines(FTopLine, true, [&](const TRichLine& L) {
    const int Y = R.Top + L.Top - TopY;
    // A line partly below the rectangle is still drawn and clipped; the walk ends at the first one
    // wholly below.
    if (Y >= R.Bottom) return false;
    const TRichParagraph& P = FDocument.Paragraph(L.Para);
    const TParaMeasure& M = MeasureOf(L.Para);
    const int S = L.Start - L.ParaStart;
    const int E = L.End - L.ParaStart;
    // Chosen so that Base + M.X[K] is the window pixel of character K. On a wrapped line starting
    // at pixel 30 of the paragraph, with the edge at 4 and no indent, Base is -26 and the first
    // character lands on 4.
    const int Base = R.Left + L.X - M.X[static_cast<std::size_t>(S)];
    const TRect Clip{R.Left, Y, R.Right, std::min(Y + L.Height, R.Bottom)};
    auto Baseline = [&](const TRichCharFormat& Format) {
      // Smaller fonts are moved down to share the baseline: with a line ascent of 20, a run with
      // ascent 12 is drawn 8 pixels lower.
      return Y + L.Ascent - Engine.Metrics(Describe(Format)).tmAscent;
    };
    if (L.First && P.Format.Numbering == nsBullet) {
      const TRichCharFormat& Format = P.Runs.front().Format;
      UseFont(Canvas, Format, FEnabled ? Format.Color : gfx::clGrayText);
      Canvas->Brush()->SetStyle(gfx::bsClear);
      Canvas->TextRect(Clip, R.Left + std::max(TwipsToPixels(P.Format.FirstIndent), 0), Baseline(Format), kBullet);
    }
    // With no selection to show, both ends are E, so no band is drawn and no character counts as
    // selected. A selected break gets no band either, since the ends are clamped to the line's
    // text.
    const int From = ShowSelection ? std::clamp(SelFrom - L.ParaStart, S, E) : E;
    const int To = ShowSelection ? std::clamp(SelTo - L.ParaStart, S, E) : E;
    if (From < To) {
      Canvas->Brush()->SetStyle(gfx::bsSolid);
      Canvas->Brush()->SetColor(gfx::clHighlight);
      const TRect Band{std::max(Base + M.X[static_cast<std::size_t>(From)], R.Left), Clip.Top,
                       std::min(Base + M.X[static_cast<std::size_t>(To)], R.Right), Clip.Bottom};
      if (Band.Right > Band.Left) Canvas->FillRect(Band);
    }
    // Pieces of one run and one selection state, tabs left out.
    Canvas->Brush()->SetStyle(gfx::bsClear);
    int K = S;
    while (K < E) {
      const int Run = M.Run[static_cast<std::size_t>(K)];
      const bool Selected = K >= From && K < To;
      // A piece ends where the run or the selection state changes: one run from 0 to 10 with 3 to
      // 6 selected is drawn as 0 to 3, 3 to 6 and 6 to 10.
      int J = K;
      while (J < E && M.Run[static_cast<std::size_t>(J)] == Run && (J >= From && J < To) == Selected) ++J;
      const TRichRun& R0 = P.Runs[static_cast<std::size_t>(Run)];
      // The piece's offset inside its run.
      int RunStart = 0;
      for (int Q = 0; Q < Run; ++Q) RunStart += static_cast<int>(P.Runs[static_cast<std::size_t>(Q)].Text.size());
      const TColor Color = Selected ? gfx::clHighlightText : FEnabled ? R0.Format.Color : gfx::clGrayText;
      UseFont(Canvas, R0.Format, Color);
      const int Y0 = Baseline(R0.Format);
      int A = K;
      // Tabs are skipped and the text after one is placed at its measured pixel, which leaves the
      // gap.
      while (A < J) {
        while (A < J && R0.Text[static_cast<std::size_t>(A - RunStart)] == u'\t') ++A;
        int B = A;
        while (B < J && R0.Text[static_cast<std::size_t>(B - RunStart)] != u'\t') ++B;
        if (B > A)
          Canvas->TextRect(Clip, Base + M.X[static_cast<std::size_t>(A)], Y0,
                           R0.Text.substr(static_cast<std::size_t>(A - RunStart), static_cast<std::size_t>(B - A)));
        A = B;
      }
      K = J;
    }
    return true;
  });
}

// --- The caret.

void TCustomRichEdit::MakeCaret() {
  if (!HandleAllocated()) return;
  FHasCaret = true;
  // No line has height 0, so UpdateCaret is sure to create the caret.
  FCaretHeight = 0;
  UpdateCaret();
}

void TCustomRichEdit::UpdateCaret() {
  if (!FHasCaret || !HandleAllocated()) return;
  const int Height = Line(LineFromChar(FCaret)).Height;
  // A system caret cannot change its size, so another line height needs a new one, and a new caret
  // is hidden until ShowCaret.
  if (Height != FCaretHeight) {
    win::CreateCaret(FHandle, 0, 1, Height);
    win::ShowCaret(FHandle);
    FCaretHeight = Height;
  }
  const TPoint P = PosFromChar(FCaret);
  win::SetCaretPos(P.X, P.Y);
}

// --- Scrolling.

void TCustomRichEdit::WMVScroll(TMessage& Message) {
  // SetTopLine clamps the target to MaxTopLine, so no limit needs working out here. Without a
  // target the text stays where it is.
  if (const auto Target =
          detail::VertScrollTarget(Message.WParamLo(), FTopLine, VisibleLineCount(), Message.WParamHi(), INT_MAX))
    SetTopLine(*Target);
  Message.Result = 0;
}

}  // namespace ui
