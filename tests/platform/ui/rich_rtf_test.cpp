// The rich edit's document and its RTF: editing keeps paragraphs and runs in order (a
// paragraph's format belongs to its break), documents survive a write and a read, and
// the reader takes hand-written and foreign RTF: code pages, \u with its fallbacks,
// skipped destinations, and damaged input without crashing.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/rtl/utf.h"
#include "platform/ui/rich_document.h"

namespace ui {
// Documents print as their paragraphs and runs, so a failed comparison shows the
// difference.
void PrintTo(const TRichDocument& D, std::ostream* Out) {
  // googletest finds a PrintTo through argument-dependent lookup, so the overload has to stand in
  // the namespace of TRichDocument; anywhere else a failed EXPECT_EQ would no longer print through
  // it.
  for (const TRichParagraph& Para : D.Paragraphs()) {
    // The bracket holds the five values in the order in which Para() takes them, so printed output
    // can be matched to a test's expectation by eye.
    const TRichParaFormat& F = Para.Format;
    *Out << "\n  [" << F.FirstIndent << "," << F.LeftIndent << "," << F.RightIndent << " a" << F.Alignment << " n"
         << F.Numbering << "]";
    // Each run ends with a bar, which makes trailing spaces and empty runs visible. Style letters
    // follow the s: bold and italic print as "sbi", no style as a bare "s". The charset is cast to
    // int so that it prints as a number even if its type is a character type.
    for (const TRichRun& Run : Para.Runs)
      *Out << " <" << rtl::StringToUtf8(Run.Format.Name) << " " << Run.Format.HalfPoints << " s"
           << (Run.Format.Style.Contains(gfx::fsBold) ? "b" : "")
           << (Run.Format.Style.Contains(gfx::fsItalic) ? "i" : "")
           << (Run.Format.Style.Contains(gfx::fsUnderline) ? "u" : "")
           << (Run.Format.Style.Contains(gfx::fsStrikeOut) ? "k" : "") << " c" << Run.Format.Color << " cs"
           << static_cast<int>(Run.Format.Charset) << ">" << rtl::StringToUtf8(Run.Text) << "|";
  }
}
}  // namespace ui

namespace {

using namespace ui;
using gfx::fsBold;
using gfx::fsItalic;
using gfx::fsStrikeOut;
using gfx::fsUnderline;
using rtl::String;

// Builds a complete character format in which every field is set, so whole documents can be
// compared. Sizes are in half-points, the default 20 being 10 points. The same Fmt() is handed to
// most ReadRtf calls as the reader's default, so changing a default here shifts both sides of
// those tests. Another charset has to be set on the result afterwards.
TRichCharFormat Fmt(gfx::TFontStyles Style = {}, int HalfPoints = 20, const String& Name = u"Arial",
                    gfx::TColor Color = gfx::clWindowText) {
  TRichCharFormat F;
  F.Name = Name;
  F.HalfPoints = HalfPoints;
  F.Style = Style;
  F.Color = Color;
  F.Charset = gfx::ANSI_CHARSET;
  return F;
}

// Left is measured from the first line, not from the margin: Para(360, 360, 200) starts its first
// line at 360 and the following ones at 720, while Para(720, -360, 0) brings the following lines
// back to 360.
TRichParaFormat Para(int First, int Left, int Right, TAlignment Alignment = taLeftJustify,
                     TNumberingStyle Numbering = nsNone) {
  return TRichParaFormat{First, Left, Right, Alignment, Numbering};
}

// Without a Format the paragraph gets a value-initialised one, which the tests use as the plain
// paragraph: left aligned and without a bullet.
TRichParagraph P(std::vector<TRichRun> Runs, TRichParaFormat Format = {}) {
  return TRichParagraph{std::move(Runs), Format};
}

// The runs of a paragraph as "text|text" for short expectations.
String Runs(const TRichDocument& D, int Index) {
  // Adjacent runs show up as separate pieces, so a merge that failed to happen changes the string
  // even though the text is the same.
  String S;
  for (const TRichRun& Run : D.Paragraph(Index).Runs) {
    if (!S.empty()) S += u"|";
    S += Run.Text;
  }
  return S;
}

TEST(TRichDocumentTest, InsertedBreaksSplitAParagraphAndEveryPieceKeepsItsFormat) {
  TRichDocument D(Fmt());
  D.Insert(0, u"hello world", Fmt());
  // The range is empty, yet the paragraph holding position 0 is formatted. Only the two named
  // fields are taken from the Para() value.
  D.ApplyParaFormat(0, 0, Para(100, 0, 0, taCenter), {pfFirstIndent, pfAlignment});
  // Three breaks go in, because \r\n counts as one while the lone \n and the lone \r count as one
  // each. That gives four paragraphs.
  D.Insert(5, u"\r\nnew\nline\r", Fmt({fsBold}));
  ASSERT_EQ(D.ParagraphCount(), 4);
  EXPECT_EQ(D.Text(u"/"), u"hello/new/line/ world");
  // A break takes one position and the last paragraph's end takes none: 5 + 1 + 3 + 1 + 4 + 1 + 6
  // = 21.
  EXPECT_EQ(D.Length(), 21);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(D.Paragraph(I).Format.Alignment, taCenter) << I;
  EXPECT_EQ(D.Paragraph(1).Runs[0].Format.Style, gfx::TFontStyles{fsBold});
  // Position 5 lies before the first break and still belongs to paragraph 0; position 6 is just
  // behind it. Paragraph 3 starts at 6 + 4 + 5 = 15.
  EXPECT_EQ(D.ParagraphAt(5), 0);
  EXPECT_EQ(D.ParagraphAt(6), 1);
  EXPECT_EQ(D.ParagraphAt(D.Length()), 3);
  EXPECT_EQ(D.ParagraphStart(3), 15);
}

TEST(TRichDocumentTest, DeletingAcrossBreaksLeavesTheFormatOfTheParagraphWhoseBreakSurvives) {
  // Positions used below: "left" is 0 to 3 with its break at 4, "centre" 5 to 10 with its break at
  // 11, "right" from 12. Each scenario edits its own copy, so D stays intact as the reference.
  TRichDocument D = TRichDocument::FromParagraphs({P({{u"left", Fmt()}}, Para(0, 0, 0, taLeftJustify)),
                                                   P({{u"centre", Fmt({fsBold})}}, Para(0, 0, 0, taCenter)),
                                                   P({{u"right", Fmt()}}, Para(0, 0, 0, taRightJustify))});
  // "le" + "tre": the second paragraph's break survives.
  TRichDocument Joined = D;
  // The six positions are "ft", the first break and "cen". With that break goes the left
  // alignment, so the joined paragraph is centred. The two remainders stay separate runs because
  // one is bold.
  Joined.Delete(2, 6);
  ASSERT_EQ(Joined.ParagraphCount(), 2);
  EXPECT_EQ(Joined.Paragraph(0).Format.Alignment, taCenter);
  EXPECT_EQ(Runs(Joined, 0), u"le|tre");
  // A whole paragraph with its break goes: the next one is untouched.
  TRichDocument Removed = D;
  Removed.Delete(0, 5);
  EXPECT_EQ(Removed.Text(u"/"), u"centre/right");
  EXPECT_EQ(Removed.Paragraph(0).Format.Alignment, taCenter);
  // Deleting everything leaves one empty paragraph typing on in the first character's
  // format.
  TRichDocument Empty = D;
  Empty.Delete(0, Empty.Length());
  EXPECT_TRUE(Empty.IsEmpty());
  EXPECT_EQ(Empty.TypingFormatAt(0), Fmt());
  // Ranges are cut to the document.
  TRichDocument Clamped = D;
  // Both ranges lie wholly outside the document, -5 to -3 and 100 to 103, and so must change
  // nothing.
  Clamped.Delete(-5, 2);
  Clamped.Delete(100, 3);
  EXPECT_EQ(Clamped, D);
  // The range runs from -2 to 2, so cutting it leaves 0 to 2 and only "le" goes. The count is not
  // moved along to start at 0, which would have removed all of "left".
  Clamped.Delete(-2, 4);
  EXPECT_EQ(Clamped.Text(u"/"), u"ft/centre/right");
}

TEST(TRichDocumentTest, FormatsApplyToRangesAndNeighboursOfEqualFormatMerge) {
  TRichDocument D(Fmt());
  D.Insert(0, u"one two three", Fmt());
  // The last argument names the fields to take over; here only bold is taken from the format, for
  // "two" at positions 4 to 6.
  D.ApplyCharFormat(4, 3, Fmt({fsBold}), {cfBold});
  EXPECT_EQ(Runs(D, 0), u"one |two| three");
  // One size for the whole text must not join the runs, since "two" still differs in bold.
  D.ApplyCharFormat(0, 13, Fmt({}, 28), {cfSize});
  EXPECT_EQ(Runs(D, 0), u"one |two| three");
  EXPECT_EQ(D.CharFormatAt(5).HalfPoints, 28);
  // Bold is named but missing from the given style, which clears it. Now all three runs are equal
  // and have to become one.
  D.ApplyCharFormat(4, 3, Fmt(), {cfBold});
  EXPECT_EQ(Runs(D, 0), u"one two three");
  // Typing takes the character before the position, at a paragraph start the first one.
  D.ApplyCharFormat(0, 3, Fmt({fsItalic}), {cfItalic});
  // Position 3 follows the italic "e" of "one"; position 4 follows the space, which was outside
  // the range. Position 0 has nothing before it and looks ahead instead.
  EXPECT_TRUE(D.TypingFormatAt(3).Style.Contains(fsItalic));
  EXPECT_FALSE(D.TypingFormatAt(4).Style.Contains(fsItalic));
  EXPECT_TRUE(D.TypingFormatAt(0).Style.Contains(fsItalic));
  // Only the named fields change.
  D.ApplyCharFormat(0, 13, Fmt({fsUnderline}, 8, u"Courier New", 0xFF), {cfName, cfColor});
  EXPECT_EQ(D.CharFormatAt(0).Name, u"Courier New");
  EXPECT_EQ(D.CharFormatAt(0).Color, gfx::TColor(0xFF));
  EXPECT_EQ(D.CharFormatAt(0).HalfPoints, 28);
  EXPECT_FALSE(D.CharFormatAt(0).Style.Contains(fsUnderline));
}

TEST(TRichDocumentTest, ACopiedRangeInsertsBackWithItsRunsAndBreaks) {
  TRichDocument D = TRichDocument::FromParagraphs(
      {P({{u"ab", Fmt({fsBold})}, {u"cd", Fmt()}}, Para(0, 0, 0, taCenter)), P({{u"ef", Fmt({fsItalic})}})});
  // Five positions from 1 are "b", "c", "d", the break and "e": a copied break counts towards the
  // length and brings its paragraph's format along.
  const TRichDocument Piece = D.Copy(1, 5);
  EXPECT_EQ(Piece.Text(u"/"), u"bcd/e");
  EXPECT_EQ(Piece.Paragraph(0).Format.Alignment, taCenter);
  TRichDocument Target(Fmt());
  Target.Insert(0, u"XY", Fmt());
  // The target's paragraph is split between X and Y. X joins the front of the first piece and Y
  // the end of the last, while differing formats keep the runs apart.
  Target.InsertDocument(1, Piece);
  ASSERT_EQ(Target.ParagraphCount(), 2);
  EXPECT_EQ(Runs(Target, 0), u"X|b|cd");
  EXPECT_EQ(Runs(Target, 1), u"e|Y");
  // The first piece ends with the copied break; the last with the target's own.
  EXPECT_EQ(Target.Paragraph(0).Format.Alignment, taCenter);
  EXPECT_EQ(Target.Paragraph(1).Format.Alignment, taLeftJustify);
  // Into an empty paragraph, a run-only piece replaces its typing run.
  TRichDocument Blank(Fmt({}, 40));
  // The two characters copied include no break. Bold text at the default size shows that nothing
  // of the blank document's 40 half-point typing run is needed to hold them.
  Blank.InsertDocument(0, D.Copy(0, 2));
  EXPECT_EQ(Runs(Blank, 0), u"ab");
  EXPECT_EQ(Blank.CharFormatAt(0).Style, gfx::TFontStyles{fsBold});
}

// --- RTF round trips.

struct TRoundTrip {
  // Labels the case in failure messages, as all cases run inside one test.
  const char* Name;
  TRichDocument Document;
};

TEST(TRichRtfTest, DocumentsSurviveAWriteAndARead) {
  // Colours keep red in the lowest byte, so 0x0000FF is red and 0x808000 is teal. The empty
  // paragraphs hold a run without text, whose format must survive too, since it decides how typing
  // goes on there.
  const TRoundTrip Cases[] = {
      {"plain text", TRichDocument::FromParagraphs({P({{u"Hello, world", Fmt()}})})},
      {"empty document", TRichDocument(Fmt())},
      {"bold and italic runs", TRichDocument::FromParagraphs({P({{u"bold", Fmt({fsBold})},
                                                                 {u" italic", Fmt({fsItalic})},
                                                                 {u" both", Fmt({fsBold, fsItalic})},
                                                                 {u" under", Fmt({fsUnderline})},
                                                                 {u" struck", Fmt({fsStrikeOut})}})})},
      {"font sizes and faces", TRichDocument::FromParagraphs({P(
                                   {{u"eight", Fmt({}, 16)}, {u"ten and a half", Fmt({}, 21, u"Times New Roman")}})})},
      {"colours", TRichDocument::FromParagraphs({P({{u"red", Fmt({}, 20, u"Arial", 0x0000FF)},
                                                    {u"auto", Fmt()},
                                                    {u"teal", Fmt({}, 20, u"Arial", 0x808000)}})})},
      {"alignment", TRichDocument::FromParagraphs({P({{u"l", Fmt()}}, Para(0, 0, 0, taLeftJustify)),
                                                   P({{u"c", Fmt()}}, Para(0, 0, 0, taCenter)),
                                                   P({{u"r", Fmt()}}, Para(0, 0, 0, taRightJustify))})},
      {"indents", TRichDocument::FromParagraphs({P({{u"first", Fmt()}}, Para(720, 0, 0)),
                                                 P({{u"hanging", Fmt()}}, Para(360, 360, 200)),
                                                 P({{u"negative", Fmt()}}, Para(720, -360, 0))})},
      {"bullets", TRichDocument::FromParagraphs({P({{u"one", Fmt()}}, Para(0, 360, 0, taLeftJustify, nsBullet)),
                                                 P({{u"two", Fmt()}}, Para(0, 360, 0, taLeftJustify, nsBullet)),
                                                 P({{u"after", Fmt()}})})},
      {"escapes", TRichDocument::FromParagraphs({P({{u"{braces} \\back\\slash\\ and\ttab; semi", Fmt()}})})},
      {"Cyrillic and beyond", TRichDocument::FromParagraphs({P({{rtl::U("Привет, мир — ёж € 😀"), Fmt()}})})},
      {"empty paragraphs keep their typing format",
       TRichDocument::FromParagraphs({P({{u"", Fmt({fsBold}, 30)}}), P({{u"x", Fmt()}}), P({{u"", Fmt({fsItalic})}})})},
      {"font names with odd characters",
       TRichDocument::FromParagraphs({P({{u"x", Fmt({}, 20, u"Odd; Name")}, {u"y", Fmt({}, 20, rtl::U("Шрифт"))}})})},
  };
  for (const TRoundTrip& Case : Cases) {
    // For the 7-bit check below, each char is cast to unsigned first: where char is signed, a byte
    // such as 0xE9 would be negative and pass as less than 0x80.
    const std::string Rtf = WriteRtf(Case.Document);
    EXPECT_TRUE(IsRtf(Rtf)) << Case.Name;
    // The writer's output is 7-bit.
    EXPECT_TRUE(std::all_of(Rtf.begin(), Rtf.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; }))
        << Case.Name;
    // The reader gets the same default format the cases were built from. The comparison covers
    // formats and paragraphs as well as text.
    const TRichDocument Back = ReadRtf(Rtf, Fmt());
    EXPECT_EQ(Back, Case.Document) << Case.Name << "\n" << Rtf;
  }
}

TEST(TRichRtfTest, CharsetsCarryThroughTheFontTable) {
  TRichCharFormat Russian = Fmt({}, 16, u"Courier New");
  Russian.Charset = gfx::RUSSIAN_CHARSET;
  const TRichDocument D = TRichDocument::FromParagraphs({P({{rtl::U("Да"), Russian}})});
  const std::string Rtf = WriteRtf(D);
  EXPECT_NE(Rtf.find("\\fcharset204 Courier New;"), std::string::npos) << Rtf;
  // No default format is passed here, so the face, size and charset have to come back without help
  // from the test.
  EXPECT_EQ(ReadRtf(Rtf), D);
}

// Found by fuzzing: a character set number beyond a byte wrapped to one naming another
// code page (384 to 128, Shift-JIS), and DEL, kept as text, read back in that code page
// as another control character.
TEST(TRichRtfTest, OddCharsetsAndDelKeepTextThroughAWriteAndARead) {
  const struct {
    const char* Name;
    std::string Rtf;
    const char* Text;  // UTF-8, paragraphs joined by "/"
    // Expected at position 0, which for a document without text is the format of its empty typing
    // run.
    gfx::TFontCharset Charset;
  } Cases[] = {
      {"the fuzzer's input", "{\\rtf{\\fonttbl\\f\\fcharset384}\x7f", "", gfx::ANSI_CHARSET},
      {"charset beyond a byte reads in the document's code page",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset384 A;}}\\f0 caf\xe9\\row x}", "café/x", gfx::ANSI_CHARSET},
      {"DEL is no text", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}}\\f0 a\x7f\x83\x41\\row b\\u127?}", "aア/b", 128},
  };
  for (const auto& Case : Cases) {
    const TRichDocument D = ReadRtf(Case.Rtf, Fmt());
    EXPECT_EQ(D.Text(u"/"), rtl::U(Case.Text)) << Case.Name;
    EXPECT_EQ(D.CharFormatAt(0).Charset, Case.Charset) << Case.Name;
    const std::string Rtf = WriteRtf(D);
    EXPECT_EQ(Rtf.find('\x7f'), std::string::npos) << Case.Name;
    // The documents are compared, not the RTF strings: the input's wording may change in writing,
    // but a second read has to give the same result as the first.
    EXPECT_EQ(ReadRtf(Rtf, Fmt()), D) << Case.Name << "\n" << Rtf;
  }
}

// --- Reading foreign RTF.

struct TReadCase {
  const char* Name;
  std::string Rtf;
  const char* Text;  // UTF-8, paragraphs joined by "/"
};

TEST(TRichRtfTest, ReadsTextInCodePagesUnicodeAndSpecials) {
  const TReadCase Cases[] = {
      {"cp1251 by \\ansicpg",
       R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})", "Привет"},
      {"cp1251 by the font's charset",
       R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset204 Arial;}}\f0 caf\'e9 \f1\'e4\'e0})",
       "café да"},
      {"cp1252 by default", R"({\rtf1\ansi na\'efve \'80})", "naïve €"},
      {"\\u with one fallback", R"({\rtf1\ansi\u1044?\u1072?})", "Да"},
      {"\\u with a hex fallback", R"({\rtf1\ansi\ansicpg1251\u1044\'c4\u1072\'e0!})", "Да!"},
      {"\\uc0 has no fallback", R"({\rtf1\ansi\uc0\u1044\u1072 x})", "Даx"},
      {"\\uc2 skips two", R"({\rtf1\ansi\uc2\u1044??x})", "Дx"},
      {"negative \\u", R"({\rtf1\ansi\u-3913?})", "\xEF\x82\xB7"},
      {"\\uc is scoped to its group", R"({\rtf1\ansi{\uc2\u1044??}\u1072?})", "Да"},
      {"surrogate pairs", R"({\rtf1\ansi\u-10179?\u-8704?})", "😀"},
      {"escaped specials", R"({\rtf1\ansi \{a\}\\b\tab c\~d\_e\-f})",
       "{a}\\b\tc\xC2\xA0"
       "d\xE2\x80\x91"
       "ef"},
      {"named characters", R"({\rtf1\ansi \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "—–•‘’“”"},
      {"paragraph breaks", "{\\rtf1\\ansi one\\par two\\\r\nthree\\line four\r\n}", "one/two/three/four"},
      {"source line breaks are no text", "{\\rtf1\\ansi a\r\nb\nc}", "abc"},
      {"control characters are no text", R"({\rtf1\ansi a\u10?b\'0dc\u7?d\u9?e})", "abcd\te"},
      {"\\urtf is accepted", R"({\urtf1\ansi text})", "text"},
      {"\\urtf text is UTF-8 whatever the fonts say",
       R"({\urtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 утф \u1044?})", "утф Д"},
      {"field results are text", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
  };
  for (const TReadCase& Case : Cases) {
    const TRichDocument D = ReadRtf(Case.Rtf, Fmt());
    EXPECT_EQ(D.Text(u"/"), rtl::U(Case.Text)) << Case.Name;
  }
}

TEST(TRichRtfTest, ReadsCharacterAndParagraphFormatting) {
  // Where two spaces follow a control word, the first only ends the word and the second is text.
  // The colour table's empty first entry is index 0, the automatic colour, so \cf1 is red. The
  // nested \panose group must not leak into the font name.
  const std::string Rtf =
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman{\*\panose 02020603050405020304}Times New Roman;}})"
      R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue0;})"
      R"(\pard\fi-360\li720\ri144\qc\f1\fs28\b bold\b0  \i italic\i0  \ul under\ulnone  \cf1 red\cf0  \plain plain\par)"
      R"(\pard\qr{\pntext\f0 \'b7\tab}{\*\pn\pnlvlblt\pnf0\pnindent0{\pntxtb\'b7}}bullet\par )"
      R"(still\par\pard last})";
  const TRichDocument D = ReadRtf(Rtf, Fmt());
  EXPECT_EQ(D.Text(u"/"), u"bold italic under red plain/bullet/still/last");
  ASSERT_EQ(D.ParagraphCount(), 4);
  const TRichParaFormat& First = D.Paragraph(0).Format;
  // \li720\fi-360: the first line at 360, the others 360 further.
  EXPECT_EQ(First.FirstIndent, 360);
  EXPECT_EQ(First.LeftIndent, 360);
  EXPECT_EQ(First.RightIndent, 144);
  EXPECT_EQ(First.Alignment, taCenter);
  // Offsets in the first paragraph: "bold" at 0, "italic" at 5, "under" at 12, "red" at 18 and
  // "plain" at 22. \fs28 is still in force at 18, as turning off bold or italic leaves the size
  // alone.
  EXPECT_EQ(D.CharFormatAt(0).Name, u"Times New Roman");
  EXPECT_EQ(D.CharFormatAt(0).HalfPoints, 28);
  EXPECT_EQ(D.CharFormatAt(0).Style, gfx::TFontStyles{fsBold});
  EXPECT_EQ(D.CharFormatAt(5).Style, gfx::TFontStyles{fsItalic});
  EXPECT_EQ(D.CharFormatAt(12).Style, gfx::TFontStyles{fsUnderline});
  EXPECT_EQ(D.CharFormatAt(18).Color, gfx::TColor(0x0000FF));
  EXPECT_EQ(D.CharFormatAt(18).HalfPoints, 28);
  // \plain: back to the defaults the reader was given, the default font from the table.
  EXPECT_EQ(D.CharFormatAt(22).Name, u"Arial");
  EXPECT_EQ(D.CharFormatAt(22).HalfPoints, 20);
  EXPECT_EQ(D.CharFormatAt(22).Color, gfx::clWindowText);
  // Paragraph properties last until \pard; the bullet's own text is no text.
  EXPECT_EQ(D.Paragraph(1).Format.Numbering, nsBullet);
  EXPECT_EQ(D.Paragraph(1).Format.Alignment, taRightJustify);
  EXPECT_EQ(D.Paragraph(2).Format.Numbering, nsBullet);
  EXPECT_EQ(D.Paragraph(3).Format.Numbering, nsNone);
  EXPECT_EQ(D.Paragraph(3).Format.Alignment, taLeftJustify);
}

TEST(TRichRtfTest, UnknownDestinationsAndControlWordsAreSkipped) {
  const std::string Rtf =
      R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1049{\fonttbl{\f0\fnil\fcharset0 Calibri;}})"
      R"({\*\generator Riched20 10.0.19041}{\stylesheet{\s0 Normal;}}{\info{\title Secret}{\author Me}})"
      R"({\*\unknowndest hidden {\nested too}}\viewkind4\uc1\sa200\sl276\slmult1\lang9 visible)"
      R"({\pict\wmetafile8\picw10 0102030405}{\*\shppict{\pict\bin3 {{{}} after})";
  // \bin3 announces three raw bytes, here "{{{", which must not count as groups. The two braces
  // after them close \pict and \shppict; were the raw ones counted, " after" would be swallowed by
  // the skipped destination.
  EXPECT_EQ(ReadRtf(Rtf, Fmt()).Text(), u"visible after");
}

TEST(TRichRtfTest, DamagedInputIsReadAsFarAsItGoesOrRefused) {
  // Unclosed groups end with the data; a closing brace too many ends the document.
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi {\b bold {\i more)").Text(), u"bold more");
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi text} ignored} {\b x})").Text(), u"text");
  // Escapes cut short by the end of the data.
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi a\')").Text(), u"a");
  // (The half escape reads as the control character 4, which is no text.)
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi a\'4)").Text(), u"a");
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi a\)").Text(), u"a");
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi a\u)").Text(), u"a");
  // Character 0 is dropped, yet its fallback "?" is still skipped.
  EXPECT_EQ(ReadRtf(R"({\rtf1\ansi a\u0?b})").Text(), u"ab");
  // Sizes and indents no page could show are cut.
  const TRichDocument Huge = ReadRtf(R"({\rtf1\ansi\li99999999999999999\fi99999999999 a\fs99999999999999999 b})");
  EXPECT_EQ(Huge.Text(), u"ab");
  // The last run is "b", as "a" came before the size change.
  EXPECT_EQ(Huge.Paragraph(0).Runs.back().Format.HalfPoints, 3276);
  // The first line's indent is the sum of \li and \fi, and each of them is cut to 31680 before
  // they are added.
  EXPECT_EQ(Huge.Paragraph(0).Format.FirstIndent, 2 * 31680);
  // What no reader could take.
  EXPECT_THROW(ReadRtf("plain text"), ERtfError);
  EXPECT_THROW(ReadRtf(""), ERtfError);
  // \bin promises 100 bytes but only a few follow. Unlike an unclosed group, this is refused.
  EXPECT_THROW(ReadRtf(R"({\rtf1 {\pict\bin100 abc}})"), ERtfError);
  // Nesting depth is limited: 5000 open groups are refused, while 500 must still be read.
  EXPECT_THROW(ReadRtf("{\\rtf1 " + std::string(5000, '{')), ERtfError);
  EXPECT_NO_THROW(ReadRtf("{\\rtf1 " + std::string(500, '{') + "deep" + std::string(500, '}')));
}

TEST(TRichRtfTest, RandomDamageNeverCrashesTheReader) {
  // The base mixes bullets, a negative indent, a colour, several fonts, non-ASCII text and escaped
  // braces, so that damage can land in many parts of the syntax.
  const std::string Base = WriteRtf(TRichDocument::FromParagraphs(
      {P({{u"bold", Fmt({fsBold})}, {rtl::U(" Привет"), Fmt({}, 30)}}, Para(100, -50, 20, taCenter, nsBullet)),
       P({{u"{x}", Fmt({fsItalic}, 20, u"Times", 0xFF)}})}));
  // A fixed seed repeats the same damage on every run. The raw generator with % is used because
  // the standard fixes its output, whereas the library's distributions may differ between
  // implementations.
  std::mt19937 Random(20240115);
  for (int Round = 0; Round < 2000; ++Round) {
    std::string S = Base;
    const int Edits = 1 + static_cast<int>(Random() % 8);
    for (int E = 0; E < Edits; ++E) {
      const std::size_t At = Random() % S.size();
      switch (Random() % 3) {
        case 0:
          S[At] = static_cast<char>(Random() % 256);
          break;
        case 1:
          S.erase(At, 1 + Random() % 6);
          break;
        default:
          // Inserts one of the eight characters that carry RTF syntax, which upsets the structure
          // more often than a random byte would. The 8 has to match the length of the literal.
          S.insert(At, 1, "{}\\'u0-;"[Random() % 8]);
          break;
      }
      // Keeps S from running empty, which would make the % S.size() above divide by zero. An erase
      // takes at most 6 characters, so at least 2 are left before this check.
      if (S.size() < 8) S = Base;
    }
    // Refusing the input with ERtfError is as good as reading it, and the result is not looked at.
    // Any other exception leaves the loop and fails the test.
    try {
      ReadRtf(S, Fmt());
    } catch (const ERtfError&) {
    }
  }
}

}  // namespace
