#pragma once
// The text routines over UTF-16 String. Positions are 1-based and count UTF-16
// code units; text may contain NUL, and only the routines over Char pointers stop there.
//
// Case and comparison come in two families:
// - UpperCase, LowerCase, CompareText, SameText, CompareStr, SameStr, StrComp, StrIComp,
//   StartsText/EndsText/StartsStr/EndsStr are ordinal and fold ASCII letters only, so they
//   give the same answer on every machine (identifiers, header names, keywords);
// - the Ansi*/Wide* routines are for text a person reads: Unicode case mapping and the
//   locale's collation through ICU. The 8-bit code page is UTF-8, so Ansi* and Wide* agree.

#include <string_view>
#include <vector>

#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace rtl {

// --- Length, positions, pieces ----------------------------------------------------------

Integer Length(const String& S);
// Count characters from Index on. Index < 1 counts as 1; Count is clipped to the text;
// an Index past the end or a Count <= 0 gives ''. Never throws.
String Copy(const String& S, Integer Index, Integer Count);
// First position of SubStr in S at or after Offset; 0 when there is none, when SubStr is
// empty, or when Offset is outside 1..Length(S).
Integer Pos(const String& SubStr, const String& S, Integer Offset = 1);
// Pos for locale text: with UTF-16 strings and no multi-byte code page it is Pos.
Integer AnsiPos(const String& SubStr, const String& S);
// Removes Count characters from Index on. Nothing happens when Index is outside
// 1..Length(S) or Count <= 0; Count is clipped to the text.
void Delete(String& S, Integer Index, Integer Count);
// Inserts Source before position Index of S: Index < 1 counts as 1, an Index past the end
// appends.
void Insert(const String& Source, String& S, Integer Index);
String StringOfChar(Char C, Integer Count);
String DupeString(const String& AText, Integer ACount);

// --- Trimming: every character <= 32 (blanks, tabs, CR, LF, NUL, other controls) -------

String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);

// --- ASCII-only case and ordinal comparison ---------------------------------------------

String UpperCase(const String& S);
String LowerCase(const String& S);
// Ordinal over UTF-16 units after folding 'a'..'z' to upper case; <0, 0 or >0.
Integer CompareText(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
// Ordinal over UTF-16 units; <0, 0 or >0.
Integer CompareStr(const String& S1, const String& S2);
bool SameStr(const String& S1, const String& S2);

bool StartsText(const String& ASubText, const String& AText);
bool EndsText(const String& ASubText, const String& AText);
bool StartsStr(const String& ASubText, const String& AText);
bool EndsStr(const String& ASubText, const String& AText);

// Splits at every occurrence of any character of Delimiters; '' gives no pieces.
std::vector<String> SplitString(const String& S, const String& Delimiters);

// --- NUL-terminated text: stops at the first NUL; a null pointer reads as '' ----------

Integer StrLen(const Char* Str);
Integer StrComp(const Char* Str1, const Char* Str2);
// StrComp after folding ASCII letters to upper case.
Integer StrIComp(const Char* Str1, const Char* Str2);

// --- Locale: Unicode case mapping and ICU collation -------------------------------------

// Every letter mapped by its one-to-one Unicode case mapping, independent of the locale.
// The result always has the length of S, so positions found in the mapped text are
// positions in S (multi-character mappings such as German sharp s keep the character).
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);

// Collation of the process locale (LC_ALL, else LC_COLLATE, else LANG; "C", "POSIX" or
// unset mean the ICU root collation, which already orders Cyrillic as a Russian reader
// expects). Case-sensitive compares at tertiary strength; case-insensitive at secondary
// strength: case is ignored, accents and other marks are not ("е" < "ё", "ё" = "Ё").
// Punctuation such as hyphens is significant and sorts before letters, as ICU does.
Integer AnsiCompareStr(const String& S1, const String& S2);
Integer AnsiCompareText(const String& S1, const String& S2);
bool AnsiSameStr(const String& S1, const String& S2);
bool AnsiSameText(const String& S1, const String& S2);
Integer WideCompareStr(const String& S1, const String& S2);
Integer WideCompareText(const String& S1, const String& S2);
// The bytes AnsiCompareStr orders by: two texts compare equal exactly when their keys are
// byte-for-byte equal, so a hash of the key agrees with the comparison.
std::vector<Byte> AnsiCollationKeyStr(const String& S);
// The key of the Length code units at S by AnsiCompareStr's order (CaseSensitive) or
// AnsiCompareText's, written to Out when it fits in Room bytes; returns its length, and a
// length above Room asks for a call with that much room. Keys compare as the texts do, byte
// by byte, and no key is the start of another, so keys of several fields laid end to end
// compare field by field. Made by the million, keys written end to end into one block cost
// one allocation now and then, not one each.
std::size_t CollationKey(bool CaseSensitive, const Char* S, std::size_t Length, Byte* Out, std::size_t Room);
// Keys of texts all of whose characters are ASCII, made without the collator where the
// collation gives every ASCII character one weight of each level of its own, alone (no
// contraction, expansion or numeric order touches them): then a text's order is that of
// its characters' ranks at each level, found once from the collator itself, and a key is
// a byte a character a level. Two such keys compare as CollationKey's keys of the same
// texts do (equal exactly when those are), but not with CollationKey's keys themselves:
// a sort uses them only when every text it keys is ASCII. No key is the start of another.
class TAsciiCollationKeys {
 public:
  // For the current collation, AnsiCompareStr's order (CaseSensitive) or AnsiCompareText's.
  static TAsciiCollationKeys Current(bool CaseSensitive);
  // False when the collation orders ASCII texts otherwise than by their characters alone.
  [[nodiscard]] bool Usable() const { return FUsable; }
  // The most bytes Key writes for a text of Length characters.
  static std::size_t Room(std::size_t Length) { return 2 * Length + 2; }
  // Writes the key of Text to Out, which has Room(Text.size()) bytes, and returns its
  // length; 0, and nothing to go by, when a byte of Text is not ASCII or !Usable().
  std::size_t Key(std::string_view Text, Byte* Out) const {
    if (!FUsable) return 0;
    Byte* out = Out;
    for (const char ch : Text) {
      const auto c = static_cast<unsigned char>(ch);
      if (c >= 0x80) return 0;
      // Characters the collation ignores (controls) have no weight at any level.
      if (FPrimary[c] != 0) *out++ = FPrimary[c];
    }
    if (FCaseSensitive) {
      *out++ = kLevelEnd;
      for (const char ch : Text) {
        const auto c = static_cast<unsigned char>(ch);
        if (FPrimary[c] != 0) *out++ = FTertiary[c];
      }
    }
    *out++ = kKeyEnd;
    return static_cast<std::size_t>(out - Out);
  }

  // The ranks start above both ends, so that a shorter text's end sorts before any
  // character of a longer one at the same level.
  static constexpr Byte kKeyEnd = 0;
  static constexpr Byte kLevelEnd = 1;
  static constexpr Byte kFirstRank = 2;

 private:
  // A character's rank among all at the first level (0: ignored) and, at the third, among
  // those of the same first-level rank.
  Byte FPrimary[128] = {};
  Byte FTertiary[128] = {};
  bool FUsable = false;
  bool FCaseSensitive = false;
};
// Pins the collation to an ICU locale name ("ru", "de_DE", "" for root). A null pointer
// returns to the process locale. Safe to call while other threads compare.
void SetCollationLocale(const char* icuLocaleName);

// --- Replacing --------------------------------------------------------------------------

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;

// Replaces the first occurrence of OldPattern (every one with rfReplaceAll). rfIgnoreCase
// matches through AnsiUpperCase. An empty OldPattern replaces nothing.
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags);

// --- Quoting ----------------------------------------------------------------------------

// 'text' with every inner ' doubled.
String QuotedStr(const String& S);
// Quote + S + Quote with every inner Quote doubled.
String AnsiQuotedStr(const String& S, Char Quote);
// Reads a quoted text at P: when P points at Quote, returns the text up to the closing
// Quote with doubled quotes made single, and leaves P just after the closing Quote (or at
// the terminating NUL when there is none). Otherwise returns '' and leaves P alone.
String AnsiExtractQuotedStr(const Char*& P, Char Quote);
// The text inside Quote ... Quote with doubled quotes made single; S itself when S is not
// one whole quoted text (also when something follows the closing quote).
String AnsiDequotedStr(const String& S, Char Quote);

// --- Line breaks ------------------------------------------------------------------------

// Every line break (CR LF, lone CR, lone LF) becomes CR LF.
String AdjustLineBreaks(const String& S);

}  // namespace rtl
