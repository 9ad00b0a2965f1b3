// The edit mask language: scanning a mask, the classic free functions over mask strings,
// and the parsed mask the masked edit types through.

#include "platform/ui/mask.h"

#include <algorithm>

#include "platform/rtl/chars.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace ui {

namespace {

// Edit masks are read in one left-to-right pass, Scan, which gives the characters of the mask
// field a type, a letter case and, where they show, a position in the edit text. The free
// functions that take a mask offset look their answer up in a fresh scan on each call. TParsedMask
// scans once, in its constructor, and keeps one slot per edit text position for its queries and
// layouts. A value becomes edit text through EditTextFromText or NormalizeEditText, both built on
// the two Format functions, and TextFromEditText turns it back into a value.
enum TScanCase { caseAsTyped, caseUpper, caseLower };

// One character of the mask field as the scan saw it.
struct TScanned {
  TMaskCharType Type = mcNone;
  bool Escaped = false;
  TScanCase Case = caseAsTyped;
  int Offset = -1;  // its edit text position; -1 for directives
};

struct TScan {
  int Separator = -1;  // 1-based, -1 when the mask has no fields
  bool Reverse = false;
  std::vector<TScanned> Chars;  // the mask field, by 0-based mask index
  int Length = 0;               // characters of the edit text
};

bool IsMaskLetter(Char C) {
  switch (C) {
    case mMskAlpha:
    case mMskAlphaNum:
    case mMskAscii:
    case mMskNumeric:
      return true;
    default:
      return false;
  }
}

bool IsOptMaskLetter(Char C) {
  switch (C) {
    case mMskAlphaOpt:
    case mMskAlphaNumOpt:
    case mMskAsciiOpt:
    case mMskNumericOpt:
    case mMskNumSymOpt:
      return true;
    default:
      return false;
  }
}

// The result serves two ways: it is the 1-based position of the ';' and also the 0-based index of
// the character after it. For "00;0;_" it is 3, and M[3] is the '0' of the save field.
int FieldSeparator(const TEditMask& M) {
  const int Size = static_cast<int>(M.size());
  for (int I = 0; I < Size; ++I) {
    if (M[I] == mDirLiteral) {
      ++I;
      continue;
    }
    if (M[I] == mMskFieldSeparator) return I + 1;
  }
  return -1;
}

// Only characters that show take a position. In "!>L\-0" the 'L' gets 0, the '-' gets 1 and the
// '0' gets 2, while '!', '>' and '\' keep -1, so Length is 3.
TScan Scan(const TEditMask& M) {
  TScan S;
  S.Separator = FieldSeparator(M);
  // Separator is 1-based, so one less is the length of the mask field without its ';'.
  const int End = S.Separator > 0 ? S.Separator - 1 : static_cast<int>(M.size());
  S.Chars.resize(static_cast<std::size_t>(End));
  TScanCase Case = caseAsTyped;
  int Offset = 0;
  for (int I = 0; I < End; ++I) {
    TScanned& C = S.Chars[static_cast<std::size_t>(I)];
    const Char Ch = M[I];
    if (Ch == mDirLiteral) {
      C.Type = mcDirective;
      // The escaped character is typed here and stepped over, so an 'L' or '>' after a backslash
      // never reaches the tests below. A backslash that ends the mask has nothing to escape and
      // adds no position.
      if (I + 1 < End) {
        TScanned& Next = S.Chars[static_cast<std::size_t>(I + 1)];
        Next.Type = mcLiteral;
        Next.Escaped = true;
        Next.Case = Case;
        Next.Offset = Offset++;
        ++I;
      }
      continue;
    }
    // Stored before a directive changes Case, so a lone '>' or '<' carries the case in force
    // before it and only what follows gets the new one.
    C.Case = Case;
    if (Ch == mDirReverse) {
      C.Type = mcDirective;
      // Set for the mask as a whole: a '!' acts the same wherever it stands in the mask field.
      S.Reverse = true;
    } else if (Ch == mDirLowerCase && I + 1 < End && M[I + 1] == mDirUpperCase) {
      // "<>": case conversion off from here.
      C.Type = mcDirective;
      // Both characters are consumed together. Read one at a time, the '>' would switch to upper
      // case instead of ending the conversion.
      S.Chars[static_cast<std::size_t>(I + 1)].Type = mcDirective;
      Case = caseAsTyped;
      S.Chars[static_cast<std::size_t>(I + 1)].Case = Case;
      ++I;
    } else if (Ch == mDirLowerCase) {
      C.Type = mcDirective;
      Case = caseLower;
    } else if (Ch == mDirUpperCase) {
      C.Type = mcDirective;
      Case = caseUpper;
    } else {
      if (IsMaskLetter(Ch))
        C.Type = mcMask;
      else if (IsOptMaskLetter(Ch))
        C.Type = mcMaskOpt;
      else if (Ch == mMskTimeSeparator || Ch == mMskDateSeparator)
        C.Type = mcIntlLiteral;
      else
        C.Type = mcLiteral;
      C.Offset = Offset++;
    }
  }
  S.Length = Offset;
  return S;
}

// The character that follows separator number Index (1 = the first) in the mask's
// fields; 0 when that field is absent or empty.
Char FieldChar(const TEditMask& M, int Index) {
  int Pos = FieldSeparator(M);
  if (Pos < 0) return 0;
  // Later separators are plain ';' characters: the fields have no escapes.
  for (int I = 1; I < Index; ++I) {
    // Pos is the index of the current field's first character, so the search finds the ';' that
    // ends that field.
    const auto Next = M.find(mMskFieldSeparator, static_cast<std::size_t>(Pos));
    if (Next == String::npos) return 0;
    Pos = static_cast<int>(Next) + 1;
  }
  if (Pos >= static_cast<int>(M.size())) return 0;
  return M[static_cast<std::size_t>(Pos)];
}

bool IsAsciiDigit(Char C) { return C >= u'0' && C <= u'9'; }

}  // namespace

// --- The free functions.

int MaskGetFldSeparator(const TEditMask& EditMask) { return FieldSeparator(EditMask); }

// An absent field comes back as the null character, which differs from the digit '0', so such a
// mask keeps its literals.
bool MaskGetMaskSave(const TEditMask& EditMask) { return FieldChar(EditMask, 1) != mMskNoSave; }

Char MaskGetMaskBlank(const TEditMask& EditMask) {
  // The blank field comes after the save field; a mask without a save field has none.
  const int First = FieldSeparator(EditMask);
  if (First < 0) return DefaultBlank;
  // First already points past the first ';', so this finds the second. For "00;0;*" First is 3,
  // Second is 4 and the blank is the '*' at index 5.
  const auto Second = EditMask.find(mMskFieldSeparator, static_cast<std::size_t>(First));
  if (Second == String::npos || Second + 1 >= EditMask.size()) return DefaultBlank;
  return EditMask[Second + 1];
}

Char MaskIntlLiteralToChar(Char IChar) {
  if (IChar == mMskTimeSeparator) return rtl::FormatSettings().TimeSeparator;
  if (IChar == mMskDateSeparator) return rtl::FormatSettings().DateSeparator;
  return IChar;
}

TMaskCharType MaskGetCharType(const TEditMask& EditMask, int MaskOffset) {
  const TScan S = Scan(EditMask);
  if (MaskOffset < 1 || MaskOffset > static_cast<int>(EditMask.size())) return mcNone;
  // Chars covers only the mask field, so the separator and the fields after it must be answered
  // before the lookup below.
  if (MaskOffset == S.Separator) return mcFieldSeparator;
  if (S.Separator > 0 && MaskOffset > S.Separator) return mcField;
  return S.Chars[static_cast<std::size_t>(MaskOffset - 1)].Type;
}

TMaskDirectives MaskGetCurrentDirectives(const TEditMask& EditMask, int MaskOffset) {
  const TScan S = Scan(EditMask);
  TMaskDirectives Result;
  // Added before the range check because the direction belongs to the whole mask: an offset
  // outside the mask field still reports it.
  if (S.Reverse) Result.Include(mdReverseDir);
  if (MaskOffset < 1 || MaskOffset > static_cast<int>(S.Chars.size())) return Result;
  const TScanned& C = S.Chars[static_cast<std::size_t>(MaskOffset - 1)];
  if (C.Case == caseUpper) Result.Include(mdUpperCase);
  if (C.Case == caseLower) Result.Include(mdLowerCase);
  if (C.Escaped) Result.Include(mdLiteralChar);
  return Result;
}

int MaskOffsetToOffset(const TEditMask& EditMask, int MaskOffset) {
  const TScan S = Scan(EditMask);
  if (MaskOffset < 1 || MaskOffset > static_cast<int>(S.Chars.size())) return -1;
  return S.Chars[static_cast<std::size_t>(MaskOffset - 1)].Offset;
}

// For an escaped literal this is the offset of the character, not of its backslash: position 0 of
// "\-0" gives 2. The test for Offset >= 0 keeps -1 from matching a directive.
int OffsetToMaskOffset(const TEditMask& EditMask, int Offset) {
  const TScan S = Scan(EditMask);
  for (std::size_t I = 0; I < S.Chars.size(); ++I)
    if (S.Chars[I].Offset == Offset && Offset >= 0) return static_cast<int>(I) + 1;
  return -1;
}

bool MaskIsLiteral(const TEditMask& EditMask, int Offset) { return TParsedMask(EditMask).IsLiteral(Offset); }

String MaskDoFormatText(const TEditMask& EditMask, const String& Value, Char Blank) {
  return TParsedMask(EditMask).FormatWithoutLiterals(Value, Blank);
}

String PadInputLiterals(const TEditMask& EditMask, const String& Value, Char Blank) {
  return TParsedMask(EditMask).FormatWithLiterals(Value, Blank);
}

String FormatMaskText(const TEditMask& EditMask, const String& Value) {
  const TParsedMask Mask(EditMask);
  // No mask, nothing to lay out.
  if (!Mask.IsMasked()) return Value;
  return Mask.SaveLiterals() ? Mask.FormatWithLiterals(Value, u' ') : Mask.FormatWithoutLiterals(Value, u' ');
}

// --- The parsed mask.

TParsedMask::TParsedMask(const TEditMask& EditMask) : FEditMask(EditMask) {
  const TScan S = Scan(EditMask);
  FReverse = S.Reverse;
  FSaveLiterals = MaskGetMaskSave(EditMask);
  FBlank = MaskGetMaskBlank(EditMask);
  FSlots.reserve(static_cast<std::size_t>(S.Length));
  for (std::size_t I = 0; I < S.Chars.size(); ++I) {
    const TScanned& C = S.Chars[I];
    // Directives drop out here. Scan numbers positions in order, so the index of a slot in FSlots
    // is its edit text position.
    if (C.Offset < 0) continue;
    TSlot Slot;
    Slot.Ch = EditMask[I];
    Slot.Literal = C.Type == mcLiteral || C.Type == mcIntlLiteral;
    if (C.Type == mcIntlLiteral) Slot.Ch = MaskIntlLiteralToChar(Slot.Ch);
    Slot.Case = C.Case == caseUpper ? caUpper : C.Case == caseLower ? caLower : caNone;
    FSlots.push_back(Slot);
  }
}

// Positions out of range give false, so a false result alone does not mean an input position.
// Loops that test !IsLiteral need their own bounds, and IsEditable adds them.
bool TParsedMask::IsLiteral(int Offset) const {
  return Offset >= 0 && Offset < Length() && FSlots[static_cast<std::size_t>(Offset)].Literal;
}

bool TParsedMask::IsRequired(int Offset) const {
  // IsEditable comes first for the bounds and because an escaped "\L" leaves a literal slot whose
  // Ch is 'L', which the letter test alone would take for a required position.
  return IsEditable(Offset) && IsMaskLetter(FSlots[static_cast<std::size_t>(Offset)].Ch);
}

Char TParsedMask::MaskChar(int Offset) const {
  if (Offset < 0 || Offset >= Length()) return 0;
  return FSlots[static_cast<std::size_t>(Offset)].Ch;
}

// Ch is changed only on the paths that return true, so a refused character is left as the caller
// passed it.
bool TParsedMask::FitChar(int Offset, Char& Ch) const {
  if (!IsEditable(Offset)) return false;
  const TSlot& Slot = FSlots[static_cast<std::size_t>(Offset)];
  // A space is no character: it leaves an optional position blank and never fills a
  // required one.
  if (Ch == u' ' || Ch == FBlank) {
    // The blank character counts as a space even where the mask takes any character, because in
    // the edit text it would read as an unfilled position.
    if (IsMaskLetter(Slot.Ch)) return false;
    Ch = FBlank;
    return true;
  }
  // Control characters and DEL are refused before the switch, since the 'C' and 'c' cases accept
  // whatever reaches them.
  if (Ch < u' ' || Ch == 0x7F) return false;
  bool Fits = false;
  switch (Slot.Ch) {
    case mMskAlpha:
    case mMskAlphaOpt:
      Fits = rtl::IsLetter(Ch);
      break;
    case mMskAlphaNum:
    case mMskAlphaNumOpt:
      Fits = rtl::IsLetter(Ch) || rtl::IsDigit(Ch);
      break;
    case mMskAscii:
    case mMskAsciiOpt:
      Fits = true;
      break;
    case mMskNumeric:
    case mMskNumericOpt:
      Fits = IsAsciiDigit(Ch);
      break;
    case mMskNumSymOpt:
      Fits = IsAsciiDigit(Ch) || Ch == u'+' || Ch == u'-';
      break;
    default:
      break;
  }
  if (!Fits) return false;
  if (Slot.Case == caUpper) Ch = rtl::AnsiUpperCase(String(1, Ch))[0];
  if (Slot.Case == caLower) Ch = rtl::AnsiLowerCase(String(1, Ch))[0];
  return true;
}

// For the mask "(00)" position 0 gives 1, and position 3, the closing bracket, gives 4, which is
// Length(). Callers must be ready for that index past the end.
int TParsedMask::NextEditable(int Offset) const {
  for (int I = std::max(Offset, 0); I < Length(); ++I)
    if (!IsLiteral(I)) return I;
  return Length();
}

int TParsedMask::PrevEditable(int Offset) const {
  for (int I = std::min(Offset, Length() - 1); I >= 0; --I)
    if (!IsLiteral(I)) return I;
  return -1;
}

// Only the first run of literals ahead is searched. In "(00) 00-00" from position 1 a ')' gives 3
// and a space gives 4, but '-' gives -1 because input positions lie between.
int TParsedMask::LiteralAhead(int Offset, Char Ch) const {
  int I = std::max(Offset, 0);
  while (I < Length() && !IsLiteral(I)) ++I;
  for (; I < Length() && IsLiteral(I); ++I)
    if (MaskChar(I) == Ch) return I;
  return -1;
}

String TParsedMask::EmptyEditText() const { return FormatWithoutLiterals(String(), FBlank); }

// With "00-00;0", the value "123" and blank '_' the result is "12-3_"; with '!' in front of the
// mask it is "_1-23".
String TParsedMask::FormatWithoutLiterals(const String& Value, Char Blank) const {
  int Inputs = 0;
  for (const TSlot& Slot : FSlots)
    if (!Slot.Literal) ++Inputs;
  // Too long a value loses its end, or with '!' its start: the side the padding goes.
  String Chars = Value;
  const int Size = static_cast<int>(Chars.size());
  if (Size > Inputs) Chars = FReverse ? Chars.substr(static_cast<std::size_t>(Size - Inputs)) : Chars.substr(0, Inputs);
  // The cut above has to come first: the sizes are unsigned, and a value longer than Inputs would
  // make this subtraction wrap around.
  const String Padding(static_cast<std::size_t>(Inputs) - Chars.size(), Blank);
  Chars = FReverse ? Padding + Chars : Chars + Padding;
  String Result(FSlots.size(), Blank);
  std::size_t Next = 0;
  // Chars now holds exactly one character per input position, so Next cannot run past its end.
  for (std::size_t I = 0; I < FSlots.size(); ++I) Result[I] = FSlots[I].Literal ? FSlots[I].Ch : Chars[Next++];
  return Result;
}

// With "00-00" and a space as Blank, "1-2" becomes "1 -2 ", or " 1- 2" when the mask has a '!'.
String TParsedMask::FormatWithLiterals(const String& Value, Char Blank) const {
  const int Count = Length();
  // At full length each character already has its position, so nothing is shifted and only the
  // literals are written over.
  if (static_cast<int>(Value.size()) == Count) {
    String Result = Value;
    for (int I = 0; I < Count; ++I)
      if (IsLiteral(I)) Result[static_cast<std::size_t>(I)] = MaskChar(I);
    return Result;
  }
  String Result(static_cast<std::size_t>(Count), Blank);
  std::size_t V = 0;
  int I = 0;
  while (I < Count) {
    if (IsLiteral(I)) {
      // The value's own literal is taken when it stands here.
      if (V < Value.size() && Value[V] == MaskChar(I)) ++V;
      Result[static_cast<std::size_t>(I)] = MaskChar(I);
      ++I;
      continue;
    }
    int J = I;
    while (J < Count && !IsLiteral(J)) ++J;
    const std::size_t Run = static_cast<std::size_t>(J - I);
    String Piece;
    // The search runs through the rest of the value, not just Run characters, so an overlong group
    // is still matched to its literal. For "00-00", "1234-5" gives the piece "1234", cut to "12"
    // below, and the result is "12-5 ".
    const std::size_t Stop = J < Count ? Value.find(MaskChar(J), V) : String::npos;
    if (Stop != String::npos) {
      Piece = Value.substr(V, Stop - V);
      // V stops on the literal, and the literal branch above steps over it on the next pass.
      // Characters cut from the piece are dropped and do not spill into the next run.
      V = Stop;
    } else if (J < Count) {
      // Without the literal in the value the run takes just its own width, so "1234" through
      // "00-00" still becomes "12-34".
      Piece = Value.substr(std::min(V, Value.size()), Run);
      V += Piece.size();
    } else {
      Piece = Value.substr(std::min(V, Value.size()));
      V = Value.size();
    }
    if (Piece.size() > Run) Piece = FReverse ? Piece.substr(Piece.size() - Run) : Piece.substr(0, Run);
    // With '!' a short piece is moved to the end of its run: one character in a run of two starts
    // at 1.
    const std::size_t Start = FReverse ? Run - Piece.size() : 0;
    for (std::size_t K = 0; K < Piece.size(); ++K) Result[static_cast<std::size_t>(I) + Start + K] = Piece[K];
    I = J;
  }
  return Result;
}

String TParsedMask::NormalizeEditText(const String& EditText) const {
  String Result = FormatWithLiterals(EditText, FBlank);
  for (int I = 0; I < Length(); ++I)
    if (!IsLiteral(I) && IsBlankChar(Result[static_cast<std::size_t>(I)])) Result[static_cast<std::size_t>(I)] = FBlank;
  return Result;
}

String TParsedMask::EditTextFromText(const String& Text) const {
  // A text saved with literals can be matched around them, while one without has to be laid out by
  // counting input positions.
  if (FSaveLiterals) return NormalizeEditText(Text);
  String Result = FormatWithoutLiterals(Text, FBlank);
  for (int I = 0; I < Length(); ++I)
    if (!IsLiteral(I) && Result[static_cast<std::size_t>(I)] == u' ') Result[static_cast<std::size_t>(I)] = FBlank;
  return Result;
}

// Inner blanks become spaces that hold their place. With "00-00;0" the edit text "1_-23" gives "1
// 23", which EditTextFromText turns back into "1_-23".
String TParsedMask::TextFromEditText(const String& EditText) const {
  // Shaping a text of another length first keeps the indexing below within bounds.
  const String Shaped = static_cast<int>(EditText.size()) == Length() ? EditText : NormalizeEditText(EditText);
  String Result;
  Result.reserve(Shaped.size());
  for (int I = 0; I < Length(); ++I) {
    const Char C = Shaped[static_cast<std::size_t>(I)];
    if (IsLiteral(I)) {
      if (FSaveLiterals) Result += C;
    } else {
      Result += IsBlankChar(C) ? u' ' : C;
    }
  }
  // The side trimmed is the side FormatWithoutLiterals pads again. With literals saved nothing is
  // trimmed, so the text keeps its full length and goes back position by position.
  if (!FSaveLiterals) Result = FReverse ? rtl::TrimLeft(Result) : rtl::TrimRight(Result);
  return Result;
}

int TParsedMask::FirstInvalidPosition(const String& EditText) const {
  for (int I = 0; I < Length(); ++I) {
    if (!IsRequired(I)) continue;
    // Positions past the end of a short text count as unfilled. TCustomMaskEdit puts the caret on
    // the position returned here.
    if (I >= static_cast<int>(EditText.size()) || IsBlankChar(EditText[static_cast<std::size_t>(I)])) return I;
  }
  return -1;
}

// The length never changes, so the characters after the range stay where they are: blanking [1, 4)
// of "12-34" gives "1_-_4".
String TParsedMask::BlankRange(const String& EditText, int Start, int Stop) const {
  String Result = EditText;
  // Stop is held to both the mask and the text, since either may be the shorter one.
  Stop = std::min(Stop, std::min(Length(), static_cast<int>(Result.size())));
  for (int I = std::max(Start, 0); I < Stop; ++I)
    if (!IsLiteral(I)) Result[static_cast<std::size_t>(I)] = FBlank;
  return Result;
}

}  // namespace ui
