#pragma once
// The edit mask language, apart from any control. A mask is "mask;saveLiterals;blankChar":
//
//   !      optional positions are padded at the start instead of the end (leading blanks
//          are significant)
//   >  <   what follows is upper / lower case; "<>" turns case conversion off
//   \      the next character is a literal
//   L l    a letter (L required, l optional)
//   A a    a letter or a digit
//   C c    any character
//   0 9    a digit (0 required, 9 optional)
//   #      a digit or a sign (+ or -), optional
//   : /    the locale's time and date separators, as literals
//   ;      separates the fields
//
// Any other character is a literal. The second field is '0' when the text of the edit
// leaves the literals out (anything else, or no field, keeps them); the third is the
// character shown in the positions not filled yet ('_' when absent).
//
// Two forms of the same value: the edit text, as the user sees it, holds every literal
// and the blank character in unfilled positions; the text holds blanks as spaces and,
// when the mask does not save literals, only the characters of the input positions.
//
// Positions in the edit text count from 0, as a caret does; positions in the mask string
// count from 1, as string positions do.

#include <vector>

#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace ui {

using rtl::Char;
using rtl::String;

using TEditMask = String;
using TMaskedText = String;

constexpr Char mDirReverse = u'!';
constexpr Char mDirUpperCase = u'>';
constexpr Char mDirLowerCase = u'<';
constexpr Char mDirLiteral = u'\\';
constexpr Char mMskAlpha = u'L';
constexpr Char mMskAlphaOpt = u'l';
constexpr Char mMskAlphaNum = u'A';
constexpr Char mMskAlphaNumOpt = u'a';
constexpr Char mMskAscii = u'C';
constexpr Char mMskAsciiOpt = u'c';
constexpr Char mMskNumeric = u'0';
constexpr Char mMskNumericOpt = u'9';
constexpr Char mMskNumSymOpt = u'#';
constexpr Char mMskTimeSeparator = u':';
constexpr Char mMskDateSeparator = u'/';
constexpr Char mMskFieldSeparator = u';';
constexpr Char mMskNoSave = u'0';
constexpr Char DefaultBlank = u'_';

enum TMaskCharType {
  mcNone,
  mcLiteral,         // a character shown as it is
  mcIntlLiteral,     // ':' or '/': the locale's separator
  mcDirective,       // '!', '>', '<', '\'
  mcMask,            // a required input position
  mcMaskOpt,         // an optional input position
  mcFieldSeparator,  // the ';' that ends the mask
  mcField            // the save and blank fields after it
};

enum TMaskDirective { mdReverseDir, mdUpperCase, mdLowerCase, mdLiteralChar };
using TMaskDirectives = rtl::Set<TMaskDirective>;

// The 1-based position of the ';' that ends the mask field (a '\;' does not), or -1.
int MaskGetFldSeparator(const TEditMask& EditMask);
// Whether the text keeps the literals: false only when the second field is '0'.
bool MaskGetMaskSave(const TEditMask& EditMask);
// The character of unfilled positions: the third field, '_' when absent.
Char MaskGetMaskBlank(const TEditMask& EditMask);
// ':' and '/' as the locale shows them (rtl::FormatSettings()); other characters as they are.
Char MaskIntlLiteralToChar(Char IChar);
// What the mask character at MaskOffset (1-based) is.
TMaskCharType MaskGetCharType(const TEditMask& EditMask, int MaskOffset);
// The directives in force at MaskOffset: the reverse direction when the mask has a '!',
// the case of the last '>' / '<' before it, mdLiteralChar when it is escaped.
TMaskDirectives MaskGetCurrentDirectives(const TEditMask& EditMask, int MaskOffset);
// The edit text position of the mask character at MaskOffset; -1 for directives and
// for offsets outside the mask field.
int MaskOffsetToOffset(const TEditMask& EditMask, int MaskOffset);
// The mask offset that makes edit text position Offset; -1 past the end.
int OffsetToMaskOffset(const TEditMask& EditMask, int Offset);
// Whether edit text position Offset is a literal (positions past the end are not).
bool MaskIsLiteral(const TEditMask& EditMask, int Offset);

// Value without literals laid out through the mask: the literals inserted, the characters
// filling the input positions from the start (from the end with '!'), the rest Blank.
String MaskDoFormatText(const TEditMask& EditMask, const String& Value, Char Blank);
// Value with literals laid out through the mask: a value of the edit text's length is
// taken position by position; otherwise each run of input positions takes the
// characters up to the literal that follows it, padded with Blank at the end (at the
// start with '!'), and the mask's literals are put in where the value lacks them.
String PadInputLiterals(const TEditMask& EditMask, const String& Value, Char Blank);
// The classic formatting of a value through a mask: PadInputLiterals when the mask
// saves literals, else MaskDoFormatText; blanks are spaces. Without a mask, Value.
String FormatMaskText(const TEditMask& EditMask, const String& Value);

// A mask parsed once, with the locale's separators as they were when it was parsed: what
// the masked edit keeps and asks while the user types.
class TParsedMask {
 public:
  TParsedMask() = default;
  explicit TParsedMask(const TEditMask& EditMask);

  const TEditMask& EditMask() const { return FEditMask; }
  // Whether there is anything to edit through: a mask with at least one position.
  bool IsMasked() const { return !FSlots.empty(); }
  bool SaveLiterals() const { return FSaveLiterals; }
  Char Blank() const { return FBlank; }
  bool Reverse() const { return FReverse; }
  // Characters in the edit text.
  int Length() const { return static_cast<int>(FSlots.size()); }

  bool IsLiteral(int Offset) const;
  bool IsEditable(int Offset) const { return Offset >= 0 && Offset < Length() && !IsLiteral(Offset); }
  bool IsRequired(int Offset) const;
  // The character a literal position shows; for an input position its mask character.
  Char MaskChar(int Offset) const;
  // Whether the edit text character Ch leaves the position unfilled.
  bool IsBlankChar(Char Ch) const { return Ch == FBlank || Ch == u' '; }
  // Whether Ch may go into input position Offset; on success Ch is what is stored there:
  // case converted, and the blank character for a space in an optional position.
  bool FitChar(int Offset, Char& Ch) const;

  // The first input position at or after Offset, or Length() when none is left.
  int NextEditable(int Offset) const;
  // The last input position at or before Offset, or -1.
  int PrevEditable(int Offset) const;
  // A literal equal to Ch reached from Offset over input positions only (then over the
  // run of literals there); -1 when none. Typing or pasting a literal jumps past it.
  int LiteralAhead(int Offset, Char Ch) const;

  // Every literal in place and every input position blank.
  String EmptyEditText() const;
  // The edit text of a text as Text() gives it (with or without literals, as the mask
  // saves them); spaces in input positions become blanks.
  String EditTextFromText(const String& Text) const;
  // Any text given as an edit text, in the edit text's shape: taken position by position
  // when its length fits, fitted around the literals otherwise.
  String NormalizeEditText(const String& EditText) const;
  // The text of an edit text: blanks as spaces, without the literals when the mask does
  // not save them (then without the padding blanks either).
  String TextFromEditText(const String& EditText) const;
  // The first required position left blank, or -1 when the edit text is complete.
  int FirstInvalidPosition(const String& EditText) const;
  // Every input position of [Start, Stop) blanked.
  String BlankRange(const String& EditText, int Start, int Stop) const;

  // Layout helpers shared with the free functions.
  String FormatWithLiterals(const String& Value, Char Blank) const;
  String FormatWithoutLiterals(const String& Value, Char Blank) const;

 private:
  enum TCase { caNone, caUpper, caLower };
  struct TSlot {
    Char Ch = 0;  // the literal as shown, or the mask character
    bool Literal = false;
    TCase Case = caNone;
  };
  TEditMask FEditMask;
  std::vector<TSlot> FSlots;
  bool FSaveLiterals = true;
  Char FBlank = DefaultBlank;
  bool FReverse = false;
};

}  // namespace ui
