// The rich edit's formats: EM_SETCHARFORMAT / EM_GETCHARFORMAT and EM_SETPARAFORMAT /
// EM_GETPARAFORMAT over the selection, the typing attributes and the default attributes,
// each change of the document's formats an edit (OnChange, Modified, undo); and
// TTextAttributes and TParaAttributes, which go through those messages.

#include <algorithm>
#include <tuple>

#include "platform/rtl/numbers.h"
#include "platform/ui/rich_edit.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// Translates character and paragraph formats between the document's own records and the message
// structures, and applies them to the selection, the whole text, the defaults or the next typing.
// The attribute objects hold no values: each getter sends a get message and each setter a set
// message, which reach GetCharFormat, SetCharFormat and their paragraph counterparts. A mask
// travels with each structure, naming what to change on a set and what is uniform on a get.
// Changes to selected or whole text are copied beforehand and end in FormatEdited, which makes the
// undo step. Sizes are half points in the document, twips in messages and points in the
// properties.
constexpr int kMinHalfPoints = 2;

// Each font style with its effect bit, which is also its mask bit, and its field.
constexpr std::tuple<win::DWORD, TCharFormatField, gfx::TFontStyle> kStyleBits[] = {
    {CFE_BOLD, cfBold, gfx::fsBold},
    {CFE_ITALIC, cfItalic, gfx::fsItalic},
    {CFE_UNDERLINE, cfUnderline, gfx::fsUnderline},
    {CFE_STRIKEOUT, cfStrikeOut, gfx::fsStrikeOut}};
// FromMessage tests a single bit in both dwMask and dwEffects, and Differences puts effect bits
// into a mask; both rely on these values being equal.
static_assert(CFE_BOLD == CFM_BOLD && CFE_ITALIC == CFM_ITALIC && CFE_UNDERLINE == CFM_UNDERLINE &&
              CFE_STRIKEOUT == CFM_STRIKEOUT);

win::DWORD StyleEffects(gfx::TFontStyles Style) {
  win::DWORD Effects = 0;
  for (const auto& [Bit, Field, FontStyle] : kStyleBits)
    if (Style.Contains(FontStyle)) Effects |= Bit;
  return Effects;
}

Word AlignmentCode(TAlignment Value) {
  return Value == taCenter ? PFA_CENTER : Value == taRightJustify ? PFA_RIGHT : PFA_LEFT;
}

// A code other than centre or right, zero included, reads as left.
TAlignment AlignmentOf(Word Code) {
  return Code == PFA_CENTER ? taCenter : Code == PFA_RIGHT ? taRightJustify : taLeftJustify;
}

TCharFormat ToMessage(const TRichCharFormat& F) {
  TCharFormat M;
  M.dwMask = CFM_ALL;
  M.dwEffects = StyleEffects(F.Style);
  // The window text colour travels as the automatic colour flag, and FromMessage turns the flag
  // back into clWindowText.
  if (F.Color == gfx::clWindowText) M.dwEffects |= CFE_AUTOCOLOR;
  // A half point is 10 twips, so 12 points are 24 half points and 240 twips.
  M.yHeight = F.HalfPoints * 10;
  M.crTextColor = F.Color;
  M.bCharSet = F.Charset;
  M.szFaceName = F.Name;
  return M;
}

// Writes only the attributes named in the mask and lists them in Fields, leaving the rest of F
// alone. A caller can therefore pass a format to be modified, or a blank one together with Fields.
void FromMessage(const TCharFormat& M, TRichCharFormat& F, TCharFormatFields& Fields) {
  for (const auto& [Mask, Field, Style] : kStyleBits) {
    if (!(M.dwMask & Mask)) continue;
    Fields.Include(Field);
    // A style in the mask without its effect bit is switched off: CFM_BOLD with no effects removes
    // bold.
    if (M.dwEffects & Mask)
      F.Style.Include(Style);
    else
      F.Style.Exclude(Style);
  }
  if (M.dwMask & CFM_FACE) {
    Fields.Include(cfName);
    F.Name = M.szFaceName;
  }
  if (M.dwMask & CFM_SIZE) {
    Fields.Include(cfSize);
    // Division drops what is finer than a half point, so 245 twips become 24 half points. Zero and
    // negative heights end at the minimum of one point.
    F.HalfPoints = std::clamp(M.yHeight / 10, kMinHalfPoints, kMaxHalfPoints);
  }
  if (M.dwMask & CFM_COLOR) {
    Fields.Include(cfColor);
    F.Color = (M.dwEffects & CFE_AUTOCOLOR) ? gfx::clWindowText : M.crTextColor;
  }
  if (M.dwMask & CFM_CHARSET) {
    Fields.Include(cfCharset);
    F.Charset = M.bCharSet;
  }
}

// A format message that changes the one attribute under Mask to Value.
template <class TFormat, class TField, class TValue>
TFormat OneAttribute(win::DWORD Mask, TField TFormat::*Field, TValue Value) {
  TFormat Format;
  Format.dwMask = Mask;
  // The cast lets an int value go into a narrower field, such as the Word that holds the
  // numbering.
  Format.*Field = static_cast<TField>(Value);
  return Format;
}

// The mask bits of the attributes in which A and B differ.
win::DWORD Differences(const TRichCharFormat& A, const TRichCharFormat& B) {
  win::DWORD D = 0;
  if (A.Name != B.Name) D |= CFM_FACE;
  if (A.HalfPoints != B.HalfPoints) D |= CFM_SIZE;
  if (A.Color != B.Color) D |= CFM_COLOR;
  if (A.Charset != B.Charset) D |= CFM_CHARSET;
  // The exclusive or leaves the styles only one side has: bold italic against bold underline gives
  // italic and underline.
  return D | (StyleEffects(A.Style) ^ StyleEffects(B.Style));
}

}  // namespace

TRichCharFormat TCustomRichEdit::FormatFromFont(const gfx::TFont* Font) {
  TRichCharFormat F;
  F.Name = Font->Name();
  // Font sizes are in points, so 9 points become 18 half points.
  F.HalfPoints = std::clamp(Font->Size() * 2, kMinHalfPoints, kMaxHalfPoints);
  F.Style = Font->Style();
  F.Color = Font->Color();
  F.Charset = Font->Charset();
  return F;
}

// --- Formats.

TCharFormat TCustomRichEdit::GetCharFormat(bool Selection) const {
  if (!Selection) return ToMessage(FDefaultFormat);
  // With nothing selected this reports what typing would insert, under a full mask.
  if (FAnchor == FCaret) return ToMessage(InsertFormat());
  const int From = std::min(FAnchor, FCaret);
  const int To = std::max(FAnchor, FCaret);
  const TRichCharFormat First = FDocument.CharFormatAt(From);
  TCharFormat Result = ToMessage(First);
  // Attributes that vary over the selected text lose their mask bit.
  win::DWORD Varying = 0;
  int ParaStart = 0;
  for (const TRichParagraph& Para : FDocument.Paragraphs()) {
    int RunStart = ParaStart;
    for (const TRichRun& Run : Para.Runs) {
      const int RunEnd = RunStart + static_cast<int>(Run.Text.size());
      // Only runs overlapping [From, To) count. For a selection from 3 to 6 over runs 0-3, 3-5 and
      // 5-9, the first is skipped and the other two are compared.
      if (RunEnd > From && RunStart < To) Varying |= Differences(First, Run.Format);
      RunStart = RunEnd;
    }
    // The extra one is the paragraph break, which takes a position but belongs to no run.
    ParaStart += Para.Length() + 1;
    if (ParaStart >= To) break;
  }
  // The values stay those of the first selected character, even where the mask bit is gone.
  Result.dwMask &= ~Varying;
  return Result;
}

bool TCustomRichEdit::SetCharFormat(WPARAM Which, const TCharFormat& Message) {
  // SCF_DEFAULT is zero, so it can only be recognised by equality and not as a bit.
  if (Which == SCF_DEFAULT) {
    TCharFormatFields Fields;
    FromMessage(Message, FDefaultFormat, Fields);
    // An empty document types in the default attributes.
    if (FDocument.IsEmpty()) FDocument.ApplyCharFormatAll(FDefaultFormat, Fields);
    // A new default is not an edit: it bypasses FormatEdited and so leaves the undo step and
    // FModified as they were.
    InvalidateLayout();
    Invalidate();
    UpdateCaret();
    return true;
  }
  if (Which & SCF_ALL) {
    TRichCharFormat Format = FDefaultFormat;
    TCharFormatFields Fields;
    FromMessage(Message, Format, Fields);
    // Copies all paragraphs because any may change; FormatEdited then keeps only the span that
    // did.
    std::vector<TRichParagraph> Before = FDocument.Paragraphs();
    FDocument.ApplyCharFormatAll(Format, Fields);
    // Passing false leaves a typing run open, so typing that continues it grows this undo step
    // instead of starting another.
    FormatEdited(0, std::move(Before), false);
    return true;
  }
  if (FAnchor == FCaret) {
    // Nothing selected: what typing inserts next.
    TRichCharFormat Format = InsertFormat();
    TCharFormatFields Fields;
    // Starts from the current insert format, so successive settings add up: bold and then italic
    // gives both. The document is untouched and no undo step is made.
    FromMessage(Message, Format, Fields);
    FTypingFormat = Format;
    FTypingFormatSet = true;
    UpdateCaret();
    return true;
  }
  TRichCharFormat Format;
  TCharFormatFields Fields;
  // The blank Format is enough here, as Fields limits what is applied and each run keeps its other
  // attributes.
  FromMessage(Message, Format, Fields);
  const int From = std::min(FAnchor, FCaret);
  const int To = std::max(FAnchor, FCaret);
  const int First = FDocument.ParagraphAt(From);
  std::vector<TRichParagraph> Before = ParagraphsOf(First, FDocument.ParagraphAt(To));
  FDocument.ApplyCharFormat(From, To - From, Format, Fields);
  FormatEdited(First, std::move(Before), true);
  return true;
}

TParaFormat TCustomRichEdit::GetParaFormat() const {
  int First = 0;
  int Last = 0;
  SelectionParagraphs(First, Last);
  const TRichParaFormat& F = FDocument.Paragraph(First).Format;
  TParaFormat M;
  M.dwMask = PFM_ALL;
  M.dxStartIndent = F.FirstIndent;
  M.dxOffset = F.LeftIndent;
  M.dxRightIndent = F.RightIndent;
  M.wAlignment = AlignmentCode(F.Alignment);
  M.wNumbering = F.Numbering == nsBullet ? PFN_BULLET : 0;
  // Values come from the first paragraph; a later one that differs only clears the mask bit for
  // that attribute.
  for (int I = First + 1; I <= Last; ++I) {
    const TRichParaFormat& G = FDocument.Paragraph(I).Format;
    if (G.FirstIndent != F.FirstIndent) M.dwMask &= ~PFM_STARTINDENT;
    if (G.LeftIndent != F.LeftIndent) M.dwMask &= ~PFM_OFFSET;
    if (G.RightIndent != F.RightIndent) M.dwMask &= ~PFM_RIGHTINDENT;
    if (G.Alignment != F.Alignment) M.dwMask &= ~PFM_ALIGNMENT;
    if (G.Numbering != F.Numbering) M.dwMask &= ~PFM_NUMBERING;
  }
  return M;
}

bool TCustomRichEdit::SetParaFormat(const TParaFormat& M) {
  TRichParaFormat F;
  TParaFormatFields Fields;
  if (M.dwMask & PFM_STARTINDENT) {
    Fields.Include(pfFirstIndent);
    // Indents may be negative, so the range extends equally to both sides of zero.
    F.FirstIndent = std::clamp(M.dxStartIndent, -kMaxIndent, kMaxIndent);
  }
  if (M.dwMask & PFM_OFFSET) {
    Fields.Include(pfLeftIndent);
    F.LeftIndent = std::clamp(M.dxOffset, -kMaxIndent, kMaxIndent);
  }
  if (M.dwMask & PFM_RIGHTINDENT) {
    Fields.Include(pfRightIndent);
    F.RightIndent = std::clamp(M.dxRightIndent, -kMaxIndent, kMaxIndent);
  }
  if (M.dwMask & PFM_ALIGNMENT) {
    Fields.Include(pfAlignment);
    F.Alignment = AlignmentOf(M.wAlignment);
  }
  if (M.dwMask & PFM_NUMBERING) {
    Fields.Include(pfNumbering);
    F.Numbering = M.wNumbering == PFN_BULLET ? nsBullet : nsNone;
  }
  int First = 0;
  int Last = 0;
  SelectionParagraphs(First, Last);
  // Must be copied before the formats are applied, since FormatEdited finds the change by
  // comparing old with new.
  std::vector<TRichParagraph> Before = ParagraphsOf(First, Last);
  FDocument.ApplyParaFormat(First, Last, F, Fields);
  FormatEdited(First, std::move(Before), true);
  return true;
}

std::vector<TRichParagraph> TCustomRichEdit::ParagraphsOf(int First, int Last) const {
  const auto& Paragraphs = FDocument.Paragraphs();
  return std::vector<TRichParagraph>(Paragraphs.begin() + First, Paragraphs.begin() + Last + 1);
}

void TCustomRichEdit::FormatEdited(int First, std::vector<TRichParagraph> Before, bool EndTypingRun) {
  // Formats change no paragraph count: the step is the paragraphs that differ.
  const auto& Now = FDocument.Paragraphs();
  // From and End narrow Before to the span that changed. If Before holds paragraphs 2 to 5 and
  // only 3 and 4 differ, From is 1 and End is 3, giving a step of 2 paragraphs from 3.
  int From = 0;
  int End = static_cast<int>(Before.size());
  auto Same = [&](int I) { return Before[static_cast<std::size_t>(I)] == Now[static_cast<std::size_t>(First + I)]; };
  while (From < End && Same(From)) ++From;
  // Setting formats the text already has keeps the earlier undo step, FModified and the typing
  // run, and fires no OnChange.
  if (From == End) return;
  while (End > From && Same(End - 1)) --End;
  // The tail goes first, because erasing the front would shift the position End refers to.
  Before.erase(Before.begin() + End, Before.end());
  Before.erase(Before.begin(), Before.begin() + From);
  FUndo = TUndoStep{First + From, End - From, std::move(Before)};
  FUndoAnchor = FAnchor;
  FUndoCaret = FCaret;
  FCanUndo = true;
  if (EndTypingRun) FTypingRun = false;
  FModified = true;
  // Old and new counts are equal, so only these paragraphs are laid out again.
  DocumentChanged(First + From, End - From, End - From);
}

LRESULT TCustomRichEdit::CharFormatMessage(TMessage& Message) {
  auto* Format = reinterpret_cast<TCharFormat*>(Message.LParam);
  if (Format == nullptr) return 0;
  if (Message.Msg == EM_GETCHARFORMAT) {
    *Format = GetCharFormat(Message.WParam == SCF_SELECTION);
    // The mask is also the answer, so a caller can see which attributes are uniform without
    // reading the structure.
    return static_cast<LRESULT>(Format->dwMask);
  }
  return SetCharFormat(Message.WParam, *Format) ? 1 : 0;
}

LRESULT TCustomRichEdit::ParaFormatMessage(TMessage& Message) {
  auto* Format = reinterpret_cast<TParaFormat*>(Message.LParam);
  if (Format == nullptr) return 0;
  if (Message.Msg == EM_GETPARAFORMAT) {
    *Format = GetParaFormat();
    return static_cast<LRESULT>(Format->dwMask);
  }
  return SetParaFormat(*Format) ? 1 : 0;
}

// --- TTextAttributes.

TCharFormat TTextAttributes::Get() const {
  TCharFormat Format;
  // Format starts with an empty mask and default values, which is what the caller gets if a
  // descendant takes the message without filling it in.
  FRichEdit->Perform(EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                     reinterpret_cast<LPARAM>(&Format));
  return Format;
}

void TTextAttributes::Set(const TCharFormat& Format) {
  FRichEdit->Perform(win::EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                     reinterpret_cast<LPARAM>(&Format));
}

void TTextAttributes::Assign(rtl::TPersistent* Source) {
  if (auto* Font = dynamic_cast<gfx::TFont*>(Source)) {
    Set(ToMessage(TCustomRichEdit::FormatFromFont(Font)));
    return;
  }
  if (auto* Attributes = dynamic_cast<TTextAttributes*>(Source)) {
    TCharFormat Format = Attributes->Get();
    // Get clears the bits of attributes that vary over the source's selection. Restoring the full
    // mask copies them too, with the values of its first character.
    Format.dwMask = CFM_ALL;
    Set(Format);
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TTextAttributes::AssignTo(rtl::TPersistent* Dest) {
  if (auto* Font = dynamic_cast<gfx::TFont*>(Dest)) {
    Font->SetName(Name());
    Font->SetSize(Size());
    Font->SetStyle(Style());
    Font->SetColor(Color());
    Font->SetCharset(Charset());
    return;
  }
  rtl::TPersistent::AssignTo(Dest);
}

String TTextAttributes::Name() const { return Get().szFaceName; }

void TTextAttributes::SetName(const String& Value) { Set(OneAttribute(CFM_FACE, &TCharFormat::szFaceName, Value)); }

// A point is 20 twips and the division drops halves: 10.5 points, held as 210 twips, read as 10.
int TTextAttributes::Size() const { return Get().yHeight / 20; }

void TTextAttributes::SetSize(int Value) { Set(OneAttribute(CFM_SIZE, &TCharFormat::yHeight, Value * 20)); }

// A point is 1/72 inch, so at 96 pixels per inch a size of 12 gives a height of 16, and SetHeight
// turns 16 back into 12.
int TTextAttributes::Height() const { return rtl::MulDiv(Size(), gfx::ScreenPixelsPerInch, 72); }

void TTextAttributes::SetHeight(int Value) { SetSize(rtl::MulDiv(Value, 72, gfx::ScreenPixelsPerInch)); }

gfx::TFontStyles TTextAttributes::Style() const {
  const win::DWORD Effects = Get().dwEffects;
  gfx::TFontStyles Result;
  for (const auto& [Bit, Field, FontStyle] : kStyleBits)
    if (Effects & Bit) Result.Include(FontStyle);
  return Result;
}

void TTextAttributes::SetStyle(gfx::TFontStyles Value) {
  // All four styles are in the mask, so those missing from Value are turned off: setting only bold
  // removes italic.
  Set(OneAttribute(CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT, &TCharFormat::dwEffects,
                   StyleEffects(Value)));
}

TColor TTextAttributes::Color() const {
  const TCharFormat Format = Get();
  return (Format.dwEffects & CFE_AUTOCOLOR) ? gfx::clWindowText : Format.crTextColor;
}

void TTextAttributes::SetColor(TColor Value) {
  TCharFormat Format;
  Format.dwMask = CFM_COLOR;
  // A colour needs either the flag or the value. An explicit colour leaves the flag clear, or the
  // value would be ignored.
  if (Value == gfx::clWindowText)
    Format.dwEffects = CFE_AUTOCOLOR;
  else
    Format.crTextColor = Value;
  Set(Format);
}

gfx::TFontCharset TTextAttributes::Charset() const { return Get().bCharSet; }

void TTextAttributes::SetCharset(gfx::TFontCharset Value) {
  Set(OneAttribute(CFM_CHARSET, &TCharFormat::bCharSet, Value));
}

TConsistentAttributes TTextAttributes::ConsistentAttributes() const {
  // For the default text, or with nothing selected, the control answers with a full mask and so
  // all attributes count as consistent.
  const win::DWORD Mask = Get().dwMask;
  TConsistentAttributes Result;
  if (Mask & CFM_BOLD) Result.Include(caBold);
  if (Mask & CFM_COLOR) Result.Include(caColor);
  if (Mask & CFM_FACE) Result.Include(caFace);
  if (Mask & CFM_ITALIC) Result.Include(caItalic);
  if (Mask & CFM_SIZE) Result.Include(caSize);
  if (Mask & CFM_STRIKEOUT) Result.Include(caStrikeOut);
  if (Mask & CFM_UNDERLINE) Result.Include(caUnderline);
  if (Mask & CFM_CHARSET) Result.Include(caCharset);
  return Result;
}

// --- TParaAttributes.

TParaFormat TParaAttributes::Get() const {
  TParaFormat Format;
  FRichEdit->Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Format));
  return Format;
}

void TParaAttributes::Set(const TParaFormat& Format) {
  FRichEdit->Perform(win::EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Format));
}

void TParaAttributes::Assign(rtl::TPersistent* Source) {
  if (auto* Attributes = dynamic_cast<TParaAttributes*>(Source)) {
    TParaFormat Format = Attributes->Get();
    // As with the character attributes, the full mask also copies attributes that vary in the
    // source, using its first paragraph's values.
    Format.dwMask = PFM_ALL;
    Set(Format);
    return;
  }
  rtl::TPersistent::Assign(Source);
}

// Twips to whole points, rounding towards zero: 30 twips read as 1 and -30 as -1.
int TParaAttributes::FirstIndent() const { return Get().dxStartIndent / 20; }

void TParaAttributes::SetFirstIndent(int Value) {
  Set(OneAttribute(PFM_STARTINDENT, &TParaFormat::dxStartIndent, Value * 20));
}

// This is relative to the first line: with FirstIndent 10 and LeftIndent 5 the following lines
// start at 15 points.
int TParaAttributes::LeftIndent() const { return Get().dxOffset / 20; }

void TParaAttributes::SetLeftIndent(int Value) { Set(OneAttribute(PFM_OFFSET, &TParaFormat::dxOffset, Value * 20)); }

int TParaAttributes::RightIndent() const { return Get().dxRightIndent / 20; }

void TParaAttributes::SetRightIndent(int Value) {
  Set(OneAttribute(PFM_RIGHTINDENT, &TParaFormat::dxRightIndent, Value * 20));
}

TAlignment TParaAttributes::Alignment() const { return AlignmentOf(Get().wAlignment); }

void TParaAttributes::SetAlignment(TAlignment Value) {
  Set(OneAttribute(PFM_ALIGNMENT, &TParaFormat::wAlignment, AlignmentCode(Value)));
}

TNumberingStyle TParaAttributes::Numbering() const { return Get().wNumbering == PFN_BULLET ? nsBullet : nsNone; }

void TParaAttributes::SetNumbering(TNumberingStyle Value) {
  // A style other than nsBullet is sent as 0, which SetParaFormat reads as no numbering.
  Set(OneAttribute(PFM_NUMBERING, &TParaFormat::wNumbering, Value == nsBullet ? PFN_BULLET : 0));
}

}  // namespace ui
