// The rich edit's document model: paragraphs of runs, edited by inserting and deleting
// ranges and by applying formats to ranges and paragraphs. Each operation leaves every
// paragraph normalised (neighbouring runs of equal format merged, no empty runs but the
// one an empty paragraph keeps), so equal documents compare equal.

#include "platform/ui/rich_document.h"

#include <algorithm>

namespace ui {

namespace {

// Cuts the range [Pos, Pos + Count) to the document's [0, Size].
void CutRange(int Size, int& Pos, int& Count) {
  // The end is worked out in long long, so a huge Count cannot overflow, and before Pos is
  // clamped, so a negative Pos shortens the range instead of shifting it. With Size 10, Pos -3 and
  // Count 5 the end is 2, giving Pos 0 and Count 2. A negative Count ends up as 0.
  const long long End = std::clamp<long long>(static_cast<long long>(Pos) + Count, 0, Size);
  Pos = std::clamp(Pos, 0, Size);
  Count = static_cast<int>(std::max<long long>(End - Pos, 0));
}

bool IsRichBreak(char16_t C) { return C == u'\r' || C == u'\n'; }

// The pieces of Text between its breaks (CR LF, CR or LF): always one more than breaks.
std::vector<String> SplitBreaks(const String& Text) {
  // Starting with one piece means that empty text gives one empty piece, and a break at the end
  // gives a last empty one: "a\r\nb\n" becomes "a", "b" and "".
  std::vector<String> Pieces(1);
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char16_t C = Text[I];
    if (!IsRichBreak(C)) {
      Pieces.back() += C;
      continue;
    }
    // Steps over the LF of a CR LF pair so that the pair makes one break; LF followed by CR still
    // makes two.
    if (C == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    Pieces.emplace_back();
  }
  return Pieces;
}

}  // namespace

// Only the attributes named in Fields change. Each style is merged by itself and can be switched
// off as well as on: with cfBold alone and a Source that is not bold, Dest loses bold but keeps
// its italic.
void MergeCharFormat(TRichCharFormat& Dest, const TRichCharFormat& Source, TCharFormatFields Fields) {
  if (Fields.Contains(cfName)) Dest.Name = Source.Name;
  if (Fields.Contains(cfSize)) Dest.HalfPoints = Source.HalfPoints;
  static constexpr std::pair<TCharFormatField, gfx::TFontStyle> Styles[] = {{cfBold, gfx::fsBold},
                                                                            {cfItalic, gfx::fsItalic},
                                                                            {cfUnderline, gfx::fsUnderline},
                                                                            {cfStrikeOut, gfx::fsStrikeOut}};
  for (const auto& [Field, Style] : Styles) {
    if (!Fields.Contains(Field)) continue;
    if (Source.Style.Contains(Style))
      Dest.Style.Include(Style);
    else
      Dest.Style.Exclude(Style);
  }
  if (Fields.Contains(cfColor)) Dest.Color = Source.Color;
  if (Fields.Contains(cfCharset)) Dest.Charset = Source.Charset;
}

void MergeParaFormat(TRichParaFormat& Dest, const TRichParaFormat& Source, TParaFormatFields Fields) {
  if (Fields.Contains(pfFirstIndent)) Dest.FirstIndent = Source.FirstIndent;
  if (Fields.Contains(pfLeftIndent)) Dest.LeftIndent = Source.LeftIndent;
  if (Fields.Contains(pfRightIndent)) Dest.RightIndent = Source.RightIndent;
  if (Fields.Contains(pfAlignment)) Dest.Alignment = Source.Alignment;
  if (Fields.Contains(pfNumbering)) Dest.Numbering = Source.Numbering;
}

// --- TRichParagraph.

int TRichParagraph::Length() const {
  // Counts the text only, without the paragraph's break; the offset code adds that unit itself.
  int N = 0;
  for (const TRichRun& Run : Runs) N += static_cast<int>(Run.Text.size());
  return N;
}

String TRichParagraph::Text() const {
  String S;
  for (const TRichRun& Run : Runs) S += Run.Text;
  return S;
}

// --- TRichDocument.

TRichDocument::TRichDocument(const TRichCharFormat& Format) { Clear(Format); }

TRichDocument TRichDocument::FromParagraphs(std::vector<TRichParagraph> Paragraphs) {
  // Begins as one empty paragraph in the default format, which is the result when no paragraphs
  // are given.
  TRichDocument Document;
  if (Paragraphs.empty()) return Document;
  Document.FParagraphs = std::move(Paragraphs);
  // Normalize also gives a run to a paragraph that came with none, which other methods depend on
  // when they take Runs.front() or Runs.back().
  for (TRichParagraph& Para : Document.FParagraphs) Normalize(Para);
  Document.Restructured();
  return Document;
}

// The sums count a break for every paragraph, but the last one has none in the text, hence the
// minus one. Paragraphs "ab" and "c" have sizes 3 and 2, so the length is 4.
int TRichDocument::Length() const { return static_cast<int>(Offsets().Total()) - 1; }

// Builds the sums on demand, so several structural edits in a row cost one rebuild at the next
// lookup. The cache is mutable because const lookups fill it. Code that adds or removes paragraphs
// must call Restructured, and code that changes one paragraph's length must call Resized, or later
// positions will be wrong.
const detail::TPrefixSums& TRichDocument::Offsets() const {
  if (!FOffsetsValid) {
    std::vector<int> Sizes;
    Sizes.reserve(FParagraphs.size());
    for (const TRichParagraph& Para : FParagraphs) Sizes.push_back(Para.Length() + 1);
    FOffsets.Assign(Sizes);
    FOffsetsValid = true;
  }
  return FOffsets;
}

void TRichDocument::Resized(int Index) {
  // When the cache is already invalid there is nothing to adjust, as the next rebuild reads the
  // new length anyway.
  if (FOffsetsValid) FOffsets.Set(Index, FParagraphs[static_cast<std::size_t>(Index)].Length() + 1);
}

// The result matches Length() and document positions only when Break is one unit long; with CR LF
// it is longer by one unit for each break.
String TRichDocument::Text(const String& Break) const {
  String S;
  for (std::size_t I = 0; I < FParagraphs.size(); ++I) {
    if (I > 0) S += Break;
    S += FParagraphs[I].Text();
  }
  return S;
}

String TRichDocument::TextRange(int Start, int Count, const String& Break) const {
  // Copy cuts the range to the document, so a Start or Count outside it is allowed.
  return Copy(Start, Count).Text(Break);
}

int TRichDocument::ParagraphAt(int Pos) const {
  // A position at a break belongs to the paragraph the break ends.
  return std::min(Offsets().Find(std::max(Pos, 0)), ParagraphCount() - 1);
}

int TRichDocument::ParagraphStart(int Index) const {
  // An index outside the document is clamped, so one past the end gives the start of the last
  // paragraph, not the document's end.
  return static_cast<int>(Offsets().Before(std::clamp(Index, 0, ParagraphCount() - 1)));
}

void TRichDocument::Clear(const TRichCharFormat& Format) {
  // Leaves the one empty run that carries Format, so the document has a typing format even without
  // text.
  FParagraphs.assign(1, TRichParagraph{{TRichRun{String(), Format}}, TRichParaFormat{}});
  Restructured();
}

void TRichDocument::SetText(const String& Text, const TRichCharFormat& Format) {
  Clear(Format);
  // Empty Text makes Insert return at once, leaving the single empty paragraph in Format from
  // Clear.
  Insert(0, Text, Format);
}

// With runs "ab" and "cdef", Offset 3 cuts the second into "c" and "def" and answers 2; Offset 2
// is already a boundary, so nothing is cut and the answer is 1. A second split at the same or a
// later offset leaves the first index valid, so callers split the start of a range before its end.
// The paragraph may be left with neighbours of equal format until Normalize runs.
std::size_t TRichDocument::SplitAt(TRichParagraph& Para, int Offset) {
  int Start = 0;
  for (std::size_t I = 0; I < Para.Runs.size(); ++I) {
    const int Size = static_cast<int>(Para.Runs[I].Text.size());
    if (Offset == Start) return I;
    if (Offset < Start + Size) {
      TRichRun Tail{Para.Runs[I].Text.substr(static_cast<std::size_t>(Offset - Start)), Para.Runs[I].Format};
      Para.Runs[I].Text.resize(static_cast<std::size_t>(Offset - Start));
      Para.Runs.insert(Para.Runs.begin() + static_cast<std::ptrdiff_t>(I) + 1, std::move(Tail));
      return I + 1;
    }
    Start += Size;
  }
  return Para.Runs.size();
}

// Compares each run with the last one kept, so two bold runs with an empty run between them still
// merge. The fallback reads Para.Runs[0] only when no run was kept, and so none was moved from.
void TRichDocument::Normalize(TRichParagraph& Para) {
  std::vector<TRichRun> Runs;
  for (TRichRun& Run : Para.Runs) {
    if (Run.Text.empty()) continue;
    if (!Runs.empty() && Runs.back().Format == Run.Format)
      Runs.back().Text += Run.Text;
    else
      Runs.push_back(std::move(Run));
  }
  // An empty paragraph keeps the format of its first run for typing.
  if (Runs.empty()) Runs.push_back(TRichRun{String(), Para.Runs.empty() ? TRichCharFormat{} : Para.Runs[0].Format});
  Para.Runs = std::move(Runs);
}

void TRichDocument::Insert(int Pos, const String& Text, const TRichCharFormat& Format) {
  if (Text.empty()) return;
  TRichDocument Piece(Format);
  // There is at least one line, so Piece has the paragraph that InsertDocument needs. Its
  // paragraph list is filled directly because nothing has asked Piece for offsets yet.
  const std::vector<String> Lines = SplitBreaks(Text);
  Piece.FParagraphs.clear();
  for (const String& Line : Lines) Piece.FParagraphs.push_back(TRichParagraph{{TRichRun{Line, Format}}, {}});
  // The inserted breaks carry the format of the paragraph they split.
  const TRichParaFormat Own = FParagraphs[static_cast<std::size_t>(ParagraphAt(std::clamp(Pos, 0, Length())))].Format;
  // InsertDocument gives the first piece the inserted paragraph's format and leaves middle
  // paragraphs as they come, so without this step those pieces would fall back to default indents
  // and alignment.
  for (TRichParagraph& Para : Piece.FParagraphs) Para.Format = Own;
  InsertDocument(Pos, Piece);
}

// Cuts the target paragraph at Pos, joins the first inserted paragraph to the part before the cut
// and the last one to the part after it. Inserting "X" and "Y" into "abcd" at 2 leaves "abX" and
// "Ycd".
void TRichDocument::InsertDocument(int Pos, const TRichDocument& Document) {
  Pos = std::clamp(Pos, 0, Length());
  const int Index = ParagraphAt(Pos);
  TRichParagraph& Target = FParagraphs[static_cast<std::size_t>(Index)];
  const std::size_t Cut = SplitAt(Target, Pos - ParagraphStart(Index));
  std::vector<TRichRun> Tail(Target.Runs.begin() + static_cast<std::ptrdiff_t>(Cut), Target.Runs.end());
  Target.Runs.erase(Target.Runs.begin() + static_cast<std::ptrdiff_t>(Cut), Target.Runs.end());
  // Empty runs only carry a typing format; a piece left without text takes Fallback's.
  auto Compose = [](TRichParagraph& Para, const std::vector<TRichRun>& Runs, const TRichRun& Fallback) {
    std::vector<TRichRun> Text;
    for (const TRichRun& Run : Para.Runs)
      if (!Run.Text.empty()) Text.push_back(Run);
    for (const TRichRun& Run : Runs)
      if (!Run.Text.empty()) Text.push_back(Run);
    if (Text.empty()) Text.push_back(Fallback);
    Para.Runs = std::move(Text);
    Normalize(Para);
  };
  const auto& Source = Document.FParagraphs;
  if (Source.size() == 1) {
    // A single paragraph brings no break, so the target keeps its own paragraph format and only
    // its length changes; the cached offsets can be adjusted in place.
    std::vector<TRichRun> Runs = Source[0].Runs;
    Runs.insert(Runs.end(), Tail.begin(), Tail.end());
    // Both sides can be without text when an empty paragraph meets an empty insertion. Tail then
    // holds the target's empty run, so the target's typing format wins.
    Compose(Target, Runs, Tail.empty() ? Source[0].Runs.front() : Tail.front());
    Resized(Index);
    return;
  }
  // The first piece ends with the inserted document's first break, so it takes that
  // paragraph's format; the last piece ends with the target's own break.
  const TRichParaFormat Own = Target.Format;
  Target.Format = Source[0].Format;
  Compose(Target, Source[0].Runs, Source[0].Runs.front());
  // Holds every inserted paragraph after the first, the last included; that last one then takes
  // the text cut off from the target.
  std::vector<TRichParagraph> Middle(Source.begin() + 1, Source.end());
  TRichParagraph& Last = Middle.back();
  const TRichRun LastFallback = Tail.empty() ? Last.Runs.front() : Tail.front();
  Compose(Last, Tail, LastFallback);
  Last.Format = Own;
  // Target refers into FParagraphs, and this insertion may move the elements, so it must not be
  // used from here on.
  FParagraphs.insert(FParagraphs.begin() + Index + 1, Middle.begin(), Middle.end());
  Restructured();
}

void TRichDocument::Delete(int Pos, int Count) {
  CutRange(Length(), Pos, Count);
  if (Count == 0) return;
  // Since a break belongs to the paragraph it ends, a range that stops right before a break stays
  // within that paragraph, while one that includes the break reaches the next. Deleting just the
  // break of "ab" before "cd" therefore gives different First and Last and joins the two.
  const int First = ParagraphAt(Pos);
  const int Last = ParagraphAt(Pos + Count);
  TRichParagraph& Head = FParagraphs[static_cast<std::size_t>(First)];
  const int HeadOffset = Pos - ParagraphStart(First);
  // A run's format survives a deletion that empties its paragraph: typing goes on in it.
  const TRichCharFormat Kept = CharFormatAt(Pos);
  if (First == Last) {
    // The start is split first; the later split at the end adds runs only behind it, so From stays
    // valid.
    const std::size_t From = SplitAt(Head, HeadOffset);
    const std::size_t To = SplitAt(Head, HeadOffset + Count);
    Head.Runs.erase(Head.Runs.begin() + static_cast<std::ptrdiff_t>(From),
                    Head.Runs.begin() + static_cast<std::ptrdiff_t>(To));
    if (Head.Length() == 0) Head.Runs.assign(1, TRichRun{String(), Kept});
    Normalize(Head);
    Resized(First);
    return;
  }
  TRichParagraph& Tail = FParagraphs[static_cast<std::size_t>(Last)];
  // Example: in "ab", "cd", "ef", deleting 6 units from 1 ends at position 7. The last paragraph
  // starts at 6, so its offset is 1, and "a" joined with "f" leaves "af".
  const int TailOffset = Pos + Count - ParagraphStart(Last);
  const std::size_t Cut = SplitAt(Tail, TailOffset);
  const std::size_t HeadCut = SplitAt(Head, HeadOffset);
  Head.Runs.erase(Head.Runs.begin() + static_cast<std::ptrdiff_t>(HeadCut), Head.Runs.end());
  for (std::size_t I = Cut; I < Tail.Runs.size(); ++I) Head.Runs.push_back(Tail.Runs[I]);
  // The surviving break is the last paragraph's.
  Head.Format = Tail.Format;
  // The appended tail may have brought only an empty run with another format, so an empty result
  // is reset to the format found at Pos.
  if (Head.Length() == 0) Head.Runs.assign(1, TRichRun{String(), Kept});
  Normalize(Head);
  // Removes the paragraphs after First up to and including Last, whose remaining text has already
  // been copied into Head.
  FParagraphs.erase(FParagraphs.begin() + First + 1, FParagraphs.begin() + Last + 1);
  Restructured();
}

void TRichDocument::ReplaceParagraphs(int First, int Count, std::vector<TRichParagraph> Paragraphs) {
  // First may equal the paragraph count, which appends. Count is clamped after First because its
  // limit depends on it.
  First = std::clamp(First, 0, ParagraphCount());
  Count = std::clamp(Count, 0, ParagraphCount() - First);
  for (TRichParagraph& Para : Paragraphs) Normalize(Para);
  // With equal counts the paragraphs are replaced one for one, so the offsets are updated singly
  // and the cache survives.
  if (static_cast<int>(Paragraphs.size()) == Count) {
    for (int I = 0; I < Count; ++I) {
      FParagraphs[static_cast<std::size_t>(First + I)] = std::move(Paragraphs[static_cast<std::size_t>(I)]);
      Resized(First + I);
    }
    return;
  }
  FParagraphs.erase(FParagraphs.begin() + First, FParagraphs.begin() + First + Count);
  FParagraphs.insert(FParagraphs.begin() + First, std::make_move_iterator(Paragraphs.begin()),
                     std::make_move_iterator(Paragraphs.end()));
  // Replacing every paragraph with none would leave the document without any, and lookups rely on
  // there being at least one.
  if (FParagraphs.empty()) FParagraphs.push_back(TRichParagraph{{TRichRun{}}, {}});
  Restructured();
}

TRichDocument TRichDocument::Copy(int Pos, int Count) const {
  CutRange(Length(), Pos, Count);
  TRichDocument Result(CharFormatAt(Pos));
  Result.FParagraphs.clear();
  const int First = ParagraphAt(Pos);
  // A range ending just after a break takes in the next paragraph with no text. Copying 3 units
  // from the start of "ab", "cd" gives "ab" and an empty paragraph, so the break is kept in the
  // copy.
  const int Last = ParagraphAt(Pos + Count);
  for (int I = First; I <= Last; ++I) {
    TRichParagraph Para = FParagraphs[static_cast<std::size_t>(I)];
    const int Start = ParagraphStart(I);
    const int From = std::max(Pos - Start, 0);
    const int To = std::min(Pos + Count - Start, Para.Length());
    // Taken from the document before the local copy is split, for use when the range covers none
    // of this paragraph's text.
    const TRichCharFormat Format = CharFormatAt(Start + From);
    const std::size_t A = SplitAt(Para, From);
    const std::size_t B = SplitAt(Para, To);
    std::vector<TRichRun> Runs(Para.Runs.begin() + static_cast<std::ptrdiff_t>(A),
                               Para.Runs.begin() + static_cast<std::ptrdiff_t>(B));
    if (Runs.empty()) Runs.push_back(TRichRun{String(), Format});
    Para.Runs = std::move(Runs);
    Normalize(Para);
    Result.FParagraphs.push_back(std::move(Para));
  }
  return Result;
}

TRichCharFormat TRichDocument::CharFormatAt(int Pos) const {
  Pos = std::clamp(Pos, 0, Length());
  const int Index = ParagraphAt(Pos);
  const TRichParagraph& Para = FParagraphs[static_cast<std::size_t>(Index)];
  const int Offset = Pos - ParagraphStart(Index);
  int Start = 0;
  for (const TRichRun& Run : Para.Runs) {
    const int End = Start + static_cast<int>(Run.Text.size());
    // A position on the boundary between two runs belongs to the later one: with runs of 3 and 2
    // units, offset 3 skips the first and finds the second. An offset at the paragraph's end
    // matches none and falls through to the last run.
    if (Offset < End) return Run.Format;
    Start = End;
  }
  return Para.Runs.back().Format;
}

TRichCharFormat TRichDocument::TypingFormatAt(int Pos) const {
  Pos = std::clamp(Pos, 0, Length());
  const int Index = ParagraphAt(Pos);
  const int Offset = Pos - ParagraphStart(Index);
  // At a paragraph's start, Pos - 1 would be the break of the paragraph before, and typing would
  // take that paragraph's format.
  if (Offset == 0) return FParagraphs[static_cast<std::size_t>(Index)].Runs.front().Format;
  return CharFormatAt(Pos - 1);
}

// Text lengths do not change here, so the cached offsets stay valid throughout the loop and no
// Resized call is needed.
void TRichDocument::ApplyCharFormat(int Pos, int Count, const TRichCharFormat& Format, TCharFormatFields Fields) {
  CutRange(Length(), Pos, Count);
  if (Count == 0) return;
  const int First = ParagraphAt(Pos);
  const int Last = ParagraphAt(Pos + Count);
  for (int I = First; I <= Last; ++I) {
    TRichParagraph& Para = FParagraphs[static_cast<std::size_t>(I)];
    const int Start = ParagraphStart(I);
    const int From = std::max(Pos - Start, 0);
    const int To = std::min(Pos + Count - Start, Para.Length());
    // A range that takes in the whole of an empty paragraph (its break) changes what
    // typing into it starts with.
    if (Para.Length() == 0) {
      // In "ab", "", "c" the empty paragraph starts at 3. A range of 3 units from 0 stops before
      // its break and leaves it alone; one of 4 units includes the break and changes its format.
      if (Pos + Count > Start) MergeCharFormat(Para.Runs[0].Format, Format, Fields);
      continue;
    }
    // Happens when the range starts at the first paragraph's break or ends at the last one's
    // start, so that no text of this paragraph is covered.
    if (From >= To) continue;
    const std::size_t A = SplitAt(Para, From);
    const std::size_t B = SplitAt(Para, To);
    for (std::size_t R = A; R < B; ++R) MergeCharFormat(Para.Runs[R].Format, Format, Fields);
    Normalize(Para);
  }
}

void TRichDocument::ApplyCharFormatAll(const TRichCharFormat& Format, TCharFormatFields Fields) {
  for (TRichParagraph& Para : FParagraphs) {
    for (TRichRun& Run : Para.Runs) MergeCharFormat(Run.Format, Format, Fields);
    // Runs that differed only in the fields just set are now equal and have to be merged, or equal
    // documents would not compare equal.
    Normalize(Para);
  }
}

void TRichDocument::ApplyParaFormat(int First, int Last, const TRichParaFormat& Format, TParaFormatFields Fields) {
  First = std::clamp(First, 0, ParagraphCount() - 1);
  // A Last below First is raised to it, so a reversed range changes the First paragraph alone.
  // Runs and lengths are untouched, so neither Normalize nor Resized is needed.
  Last = std::clamp(Last, First, ParagraphCount() - 1);
  for (int I = First; I <= Last; ++I) MergeParaFormat(FParagraphs[static_cast<std::size_t>(I)].Format, Format, Fields);
}

}  // namespace ui
