#pragma once
// The rich edit's document: paragraphs of runs. A run is text in one character format
// (face, size, bold / italic / underline / strike-out, colour, character set); a
// paragraph carries its indents, alignment and numbering. Positions count UTF-16 units
// from 0 with one unit for each paragraph break, so a document of n paragraphs is the sum
// of their lengths plus n - 1 long.
//
// A paragraph's format belongs to its break, as in the classic rich text editors: text
// inserted with breaks splits a paragraph into pieces that all keep its format, and a
// deletion across breaks leaves the joined paragraph with the format of the last one it
// touched (whose break survives).
//
// The document reads and writes a subset of RTF (ReadRtf / WriteRtf): fonts and colours
// from their tables, bold, italic, underline, strike-out, size, colour, indents,
// alignment and bullets; text in the document's code page (\'hh) or as \uN. Everything
// else is skipped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/control_types.h"
#include "platform/ui/prefix_sums.h"

namespace ui {

// Sizes and indents beyond what any page can show are cut to these (1638 points, 22
// inches), so that damaged data cannot ask for fonts or offsets no one can draw.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxIndent = 31680;

enum TNumberingStyle { nsNone, nsBullet };

// The attributes of a run. Size in half points (as RTF's \fs), so 10.5 points survive a
// round trip; clWindowText is the automatic colour.
struct TRichCharFormat {
  String Name = u"Tahoma";
  int HalfPoints = 16;
  gfx::TFontStyles Style;
  TColor Color = gfx::clWindowText;
  gfx::TFontCharset Charset = gfx::DEFAULT_CHARSET;

  friend bool operator==(const TRichCharFormat&, const TRichCharFormat&) = default;
};

// The attributes of a paragraph, in twips (1/20 point). FirstIndent is the first line's
// distance from the left edge; LeftIndent the other lines' distance from the first
// line's indent (negative for a hanging indent); RightIndent the distance from the right
// edge.
struct TRichParaFormat {
  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
  TAlignment Alignment = taLeftJustify;
  TNumberingStyle Numbering = nsNone;

  friend bool operator==(const TRichParaFormat&, const TRichParaFormat&) = default;
};

// Which attributes an apply changes.
enum TCharFormatField { cfName, cfSize, cfBold, cfItalic, cfUnderline, cfStrikeOut, cfColor, cfCharset };
using TCharFormatFields = rtl::Set<TCharFormatField>;
enum TParaFormatField { pfFirstIndent, pfLeftIndent, pfRightIndent, pfAlignment, pfNumbering };
using TParaFormatFields = rtl::Set<TParaFormatField>;

// Copies the fields in Fields from Source to Dest.
void MergeCharFormat(TRichCharFormat& Dest, const TRichCharFormat& Source, TCharFormatFields Fields);
void MergeParaFormat(TRichParaFormat& Dest, const TRichParaFormat& Source, TParaFormatFields Fields);

struct TRichRun {
  String Text;
  TRichCharFormat Format;

  friend bool operator==(const TRichRun&, const TRichRun&) = default;
};

// At least one run; an empty paragraph has one empty run, whose format is what typing
// into it starts with.
struct TRichParagraph {
  std::vector<TRichRun> Runs;
  TRichParaFormat Format;

  int Length() const;
  String Text() const;

  friend bool operator==(const TRichParagraph&, const TRichParagraph&) = default;
};

class TRichDocument {
 public:
  // One empty paragraph in Format.
  explicit TRichDocument(const TRichCharFormat& Format = {});
  // The paragraphs as given, normalised; none makes one empty paragraph.
  static TRichDocument FromParagraphs(std::vector<TRichParagraph> Paragraphs);

  const std::vector<TRichParagraph>& Paragraphs() const { return FParagraphs; }
  int ParagraphCount() const { return static_cast<int>(FParagraphs.size()); }
  const TRichParagraph& Paragraph(int Index) const { return FParagraphs[static_cast<std::size_t>(Index)]; }
  int Length() const;
  bool IsEmpty() const { return FParagraphs.size() == 1 && FParagraphs[0].Length() == 0; }

  // The text with Break between paragraphs.
  String Text(const String& Break = u"\r") const;
  String TextRange(int Start, int Count, const String& Break = u"\r") const;
  // The paragraph holding Pos; a position at a break belongs to the paragraph it ends.
  int ParagraphAt(int Pos) const;
  int ParagraphStart(int Index) const;

  // Replaces everything with plain Text in Format (breaks: CR LF, CR or LF).
  void Clear(const TRichCharFormat& Format);
  void SetText(const String& Text, const TRichCharFormat& Format);
  // Inserts Text in Format at Pos; its breaks split the paragraph.
  void Insert(int Pos, const String& Text, const TRichCharFormat& Format);
  // Inserts a document at Pos: its first paragraph's runs join the text before Pos, its
  // last paragraph's runs the text after it.
  void InsertDocument(int Pos, const TRichDocument& Document);
  void Delete(int Pos, int Count);
  // A document of the range [Pos, Pos + Count).
  TRichDocument Copy(int Pos, int Count) const;

  // The format of the character at Pos (for Pos at a break or the end: the character
  // before it; in an empty paragraph its run's).
  TRichCharFormat CharFormatAt(int Pos) const;
  // What typing at Pos takes: the format of the character before it in its paragraph,
  // else of the paragraph's first character.
  TRichCharFormat TypingFormatAt(int Pos) const;
  void ApplyCharFormat(int Pos, int Count, const TRichCharFormat& Format, TCharFormatFields Fields);
  void ApplyParaFormat(int First, int Last, const TRichParaFormat& Format, TParaFormatFields Fields);
  // Sets the format of every run (and the typing format of empty paragraphs).
  void ApplyCharFormatAll(const TRichCharFormat& Format, TCharFormatFields Fields);
  // Puts Paragraphs (normalised) in the place of the Count paragraphs from First; the
  // document keeps at least one paragraph.
  void ReplaceParagraphs(int First, int Count, std::vector<TRichParagraph> Paragraphs);

  friend bool operator==(const TRichDocument& A, const TRichDocument& B) { return A.FParagraphs == B.FParagraphs; }

 private:
  // The offsets of the paragraphs: kept through edits inside one paragraph, built again
  // on the next look after paragraphs come or go.
  const detail::TPrefixSums& Offsets() const;
  void Resized(int Index);
  void Restructured() { FOffsetsValid = false; }

  // Splits runs so that a run boundary falls at Offset of paragraph Para; answers the
  // index of the run starting there (Runs.size() at the end).
  static std::size_t SplitAt(TRichParagraph& Para, int Offset);
  // Merges neighbours of equal format and drops empty runs (keeping one).
  static void Normalize(TRichParagraph& Para);

  std::vector<TRichParagraph> FParagraphs;
  // Each paragraph's length with its break.
  mutable detail::TPrefixSums FOffsets;
  mutable bool FOffsetsValid = false;
};

// Raised by ReadRtf for input it cannot take.
RTL_DECLARE_EXCEPTION(ERtfError, rtl::Exception);

// Whether RTF carries C as text: control characters other than the tab do not.
constexpr bool IsTextCharacter(char16_t C) { return C == u'\t' || (C >= 0x20 && C != 0x7F); }

// Whether Data starts as RTF does: "{\rtf", or "{\urtf" as some writers put it.
bool IsRtf(std::string_view Data);
// Reads RTF. Unknown control words and destinations are skipped, a missing closing
// brace ends the document where the data ends, and what follows the closing brace of
// the outermost group is ignored. Raises ERtfError when the data is not RTF, nests
// groups deeper than ever seen in practice, or announces binary data it does not hold.
// Default gives the attributes text has before any control word sets them, apart from
// those RTF defines (12 points, the default font).
TRichDocument ReadRtf(std::string_view Data, const TRichCharFormat& Default = {});
// Writes the document as RTF, in 7-bit characters (all else as \uN).
std::string WriteRtf(const TRichDocument& Document);

}  // namespace ui
