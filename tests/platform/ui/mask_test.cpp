// The edit mask language: fields, character types and directives, the classic
// formatting of a value, the edit text and text of the masked edit, validation, the
// characters each position takes, and the locale's separators.

#include "platform/ui/mask.h"

#include <gtest/gtest.h>

#include "platform/rtl/format_settings.h"

namespace {

using rtl::String;
using namespace ui;

// Separators pinned for each test: the classic defaults unless a test sets others.
class TMaskTest : public ::testing::Test {
 protected:
  TMaskTest() {
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().DateSeparator = u'/';
  }
  rtl::TFormatSettingsSaver Saver;
};

TEST_F(TMaskTest, FieldsGiveTheSeparatorTheSavingAndTheBlank) {
  EXPECT_EQ(MaskGetFldSeparator(u"!99:99;1; "), 7);
  // An escaped ';' is a literal of the mask, not its end.
  EXPECT_EQ(MaskGetFldSeparator(u"99\\;99;0"), 7);
  EXPECT_EQ(MaskGetFldSeparator(u"999"), -1);

  EXPECT_TRUE(MaskGetMaskSave(u"000;1;_"));
  EXPECT_FALSE(MaskGetMaskSave(u"000;0;_"));
  EXPECT_TRUE(MaskGetMaskSave(u"000"));
  EXPECT_TRUE(MaskGetMaskSave(u"000;"));

  EXPECT_EQ(MaskGetMaskBlank(u"!99:99;1; "), u' ');
  EXPECT_EQ(MaskGetMaskBlank(u"000;0;*"), u'*');
  EXPECT_EQ(MaskGetMaskBlank(u"000;0"), u'_');
  EXPECT_EQ(MaskGetMaskBlank(u"000;1;"), u'_');
  EXPECT_EQ(MaskGetMaskBlank(u"000"), u'_');
}

TEST_F(TMaskTest, CharacterTypesDirectivesAndOffsets) {
  const String Time = u"!99:99;1; ";
  EXPECT_EQ(MaskGetCharType(Time, 1), mcDirective);
  EXPECT_EQ(MaskGetCharType(Time, 2), mcMaskOpt);
  EXPECT_EQ(MaskGetCharType(Time, 4), mcIntlLiteral);
  EXPECT_EQ(MaskGetCharType(Time, 7), mcFieldSeparator);
  EXPECT_EQ(MaskGetCharType(Time, 8), mcField);
  EXPECT_EQ(MaskGetCharType(u"\\(0", 1), mcDirective);
  EXPECT_EQ(MaskGetCharType(u"\\(0", 2), mcLiteral);
  EXPECT_EQ(MaskGetCharType(u"\\(0", 3), mcMask);
  // An escaped mask character is a literal.
  EXPECT_EQ(MaskGetCharType(u"\\0", 2), mcLiteral);

  EXPECT_EQ(MaskGetCurrentDirectives(u">LL<ll", 2), TMaskDirectives{mdUpperCase});
  EXPECT_EQ(MaskGetCurrentDirectives(u">LL<ll", 5), TMaskDirectives{mdLowerCase});
  EXPECT_EQ(MaskGetCurrentDirectives(u">L<>L", 5), TMaskDirectives{});
  EXPECT_EQ(MaskGetCurrentDirectives(Time, 2), TMaskDirectives{mdReverseDir});
  EXPECT_EQ(MaskGetCurrentDirectives(u"\\0", 2), TMaskDirectives{mdLiteralChar});

  // Directives take no place in the edit text.
  EXPECT_EQ(MaskOffsetToOffset(Time, 1), -1);
  EXPECT_EQ(MaskOffsetToOffset(Time, 2), 0);
  EXPECT_EQ(MaskOffsetToOffset(Time, 4), 2);
  EXPECT_EQ(OffsetToMaskOffset(Time, 2), 4);
  EXPECT_EQ(OffsetToMaskOffset(Time, 5), -1);
  EXPECT_EQ(OffsetToMaskOffset(u"\\(999\\) 000", 4), 7);

  const String Phone = u"\\(999\\) 000;1;_";
  const bool Literals[] = {true, false, false, false, true, true, false, false, false};
  for (int I = 0; I < 9; ++I) EXPECT_EQ(MaskIsLiteral(Phone, I), Literals[I]) << "offset " << I;
  EXPECT_FALSE(MaskIsLiteral(Phone, 9));
  EXPECT_FALSE(MaskIsLiteral(Phone, -1));
}

// One mask and one value: the classic formatting, the masked edit's edit text and text
// after Text := Value, and whether that edit text is complete.
struct TMaskCase {
  const char16_t* Mask;
  const char16_t* Value;
  const char16_t* Formatted;
  const char16_t* EditText;
  const char16_t* Text;
  bool Valid;
};

TEST_F(TMaskTest, ValuesThroughMasks) {
  const TMaskCase Cases[] = {
      // The time fields of the options window: blank a space, all optional.
      {u"!99:99;1; ", u"", u"  :  ", u"  :  ", u"  :  ", true},
      {u"!99:99;1; ", u"07:00", u"07:00", u"07:00", u"07:00", true},
      // Short runs are padded at their start with '!'...
      {u"!99:99;1; ", u"7:5", u" 7: 5", u" 7: 5", u" 7: 5", true},
      // ...and at their end without.
      {u"99:99;1;_", u"7:5", u"7 :5 ", u"7_:5_", u"7 :5 ", true},
      {u"!90:00;1;_", u"", u"  :  ", u"__:__", u"  :  ", false},
      {u"!90:00;1;_", u"12:34", u"12:34", u"12:34", u"12:34", true},
      {u"!90:00;1;_", u"1:3", u" 1: 3", u"_1:_3", u" 1: 3", false},
      // A value that lacks the literals still fills the runs in order.
      {u"!90:00;1;_", u"1234", u"12:34", u"12:34", u"12:34", true},
      {u"!90:00;1;_", u" 9:30", u" 9:30", u"_9:30", u" 9:30", true},
      // Without saved literals the text is the input characters alone.
      {u"000-000;0;_", u"123456", u"123-456", u"123-456", u"123456", true},
      {u"000-000;0;_", u"123", u"123-   ", u"123-___", u"123", false},
      {u"000-000;0;_", u"12345678", u"123-456", u"123-456", u"123456", true},
      {u"!999;0;_", u"7", u"  7", u"__7", u"7", true},
      {u"!000;0;_", u"12345", u"345", u"345", u"345", true},
      {u"L0L 0L0;1;_", u"K1A 0B1", u"K1A 0B1", u"K1A 0B1", u"K1A 0B1", true},
      {u"L0L 0L0;1;_", u"K1A", u"K1A    ", u"K1A ___", u"K1A    ", false},
      // Formatting never converts case; typing does.
      {u">LL<ll;1;_", u"abCD", u"abCD", u"abCD", u"abCD", true},
      {u">LL<ll;1;_", u"AB", u"AB  ", u"AB__", u"AB  ", true},
      {u"\\(999\\) 000;1;_", u"(555) 123", u"(555) 123", u"(555) 123", u"(555) 123", true},
      {u"\\(999\\) 000;1;_", u"", u"(   )    ", u"(___) ___", u"(   )    ", false},
      {u"\\(999\\) 000;0;_", u"555123", u"(555) 123", u"(555) 123", u"555123", true},
      // Escaped mask characters are literals.
      {u"\\0\\9-00;1;_", u"", u"09-  ", u"09-__", u"09-  ", false},
      {u"\\0\\9-00;1;_", u"09-12", u"09-12", u"09-12", u"09-12", true},
      {u"99/99/0000;1;_", u"15/01/2024", u"15/01/2024", u"15/01/2024", u"15/01/2024", true},
      {u"#999;1;_", u"-12", u"-12 ", u"-12_", u"-12 ", true},
  };
  for (const TMaskCase& C : Cases) {
    SCOPED_TRACE(rtl::StringToUtf8(String(C.Mask) + u" <- \"" + C.Value + u"\""));
    EXPECT_EQ(FormatMaskText(C.Mask, C.Value), String(C.Formatted));
    const TParsedMask Mask(C.Mask);
    const String EditText = Mask.EditTextFromText(C.Value);
    EXPECT_EQ(EditText, String(C.EditText));
    EXPECT_EQ(Mask.TextFromEditText(EditText), String(C.Text));
    EXPECT_EQ(Mask.FirstInvalidPosition(EditText) < 0, C.Valid);
    // The text goes back to the same edit text.
    EXPECT_EQ(Mask.EditTextFromText(Mask.TextFromEditText(EditText)), EditText);
  }
}

TEST_F(TMaskTest, ValidationNamesTheFirstRequiredBlank) {
  const TParsedMask Mask(u"!90:00;1;_");
  EXPECT_EQ(Mask.FirstInvalidPosition(u"1_:__"), 1);
  EXPECT_EQ(Mask.FirstInvalidPosition(u"_1:_3"), 3);
  // The optional first position may stay blank.
  EXPECT_EQ(Mask.FirstInvalidPosition(u"_1:23"), -1);
  // A space counts as a blank.
  EXPECT_EQ(Mask.FirstInvalidPosition(u"12: 4"), 3);
  // An all-optional mask is always complete.
  EXPECT_EQ(TParsedMask(u"!99:99;1; ").FirstInvalidPosition(u"  :  "), -1);
}

TEST_F(TMaskTest, EachPositionTakesItsCharacters) {
  struct TFit {
    const char16_t* Mask;
    char16_t Typed;
    char16_t Stored;  // 0: refused
  };
  const TFit Cases[] = {
      {u"0", u'7', u'7'},  {u"0", u'a', 0},
      {u"0", u' ', 0},     {u"9", u' ', u'_'},
      {u"9", u'+', 0},     {u"#", u'+', u'+'},
      {u"#", u'-', u'-'},  {u"#", u'5', u'5'},
      {u"L", u'q', u'q'},  {u"L", u'\u0416', u'\u0416'},
      {u"L", u'1', 0},     {u"l", u' ', u'_'},
      {u"A", u'1', u'1'},  {u"A", u'z', u'z'},
      {u"A", u'%', 0},     {u"C", u'%', u'%'},
      {u"C", u' ', 0},     {u"c", u' ', u'_'},
      {u">L", u'q', u'Q'}, {u">L", u'\u0436', u'\u0416'},
      {u"<L", u'Q', u'q'}, {u">L<>L", u'q', u'q'},
  };
  for (const TFit& C : Cases) {
    SCOPED_TRACE(rtl::StringToUtf8(String(C.Mask) + u" <- '" + C.Typed + u"'"));
    const TParsedMask Mask(C.Mask);
    char16_t Ch = C.Typed;
    const int Offset = Mask.Length() - 1;
    EXPECT_EQ(Mask.FitChar(Offset, Ch), C.Stored != 0);
    if (C.Stored != 0) {
      EXPECT_EQ(Ch, C.Stored);
    }
  }
  // Literals take nothing.
  char16_t Colon = u':';
  EXPECT_FALSE(TParsedMask(u"99:99").FitChar(2, Colon));
}

TEST_F(TMaskTest, CaretStepsAndLiteralJumps) {
  const TParsedMask Mask(u"\\(999\\) 000;1;_");
  EXPECT_EQ(Mask.NextEditable(0), 1);
  EXPECT_EQ(Mask.NextEditable(4), 6);
  EXPECT_EQ(Mask.NextEditable(9), 9);
  EXPECT_EQ(Mask.PrevEditable(5), 3);
  EXPECT_EQ(Mask.PrevEditable(0), -1);
  // From position 2, over input positions, the literals ") " follow.
  EXPECT_EQ(Mask.LiteralAhead(2, u')'), 4);
  EXPECT_EQ(Mask.LiteralAhead(2, u' '), 5);
  EXPECT_EQ(Mask.LiteralAhead(2, u'('), -1);
  EXPECT_EQ(Mask.LiteralAhead(6, u')'), -1);
}

TEST_F(TMaskTest, SeparatorsAreTheLocales) {
  // A Russian or German locale: dates with dots, times with colons.
  rtl::FormatSettings().DateSeparator = u'.';
  rtl::FormatSettings().TimeSeparator = u':';
  EXPECT_EQ(MaskIntlLiteralToChar(u'/'), u'.');
  EXPECT_EQ(MaskIntlLiteralToChar(u':'), u':');
  EXPECT_EQ(MaskIntlLiteralToChar(u'-'), u'-');
  EXPECT_EQ(FormatMaskText(u"99/99/0000;1;_", u"15.01.2024"), u"15.01.2024");
  EXPECT_EQ(FormatMaskText(u"99/99/0000;0;_", u"15012024"), u"15.01.2024");
  EXPECT_EQ(TParsedMask(u"99/99/0000;1;_").EmptyEditText(), u"__.__.____");
  EXPECT_EQ(TParsedMask(u"!99:99;1; ").EditTextFromText(u"07:30"), u"07:30");
  // An escaped separator is the character itself, not the locale's.
  EXPECT_EQ(TParsedMask(u"99\\/99;1;_").EmptyEditText(), u"__/__");

  // A locale that writes times with a dot.
  rtl::FormatSettings().TimeSeparator = u'.';
  const TParsedMask Time(u"!99:99;1; ");
  EXPECT_EQ(Time.EditTextFromText(u"07.30"), u"07.30");
  EXPECT_EQ(Time.EmptyEditText(), u"  .  ");
  EXPECT_EQ(Time.LiteralAhead(0, u'.'), 2);
  EXPECT_EQ(Time.LiteralAhead(0, u':'), -1);
  // A parsed mask keeps the separators of its time.
  rtl::FormatSettings().TimeSeparator = u':';
  EXPECT_EQ(Time.EmptyEditText(), u"  .  ");
}

TEST_F(TMaskTest, WithoutPositionsThereIsNoMask) {
  EXPECT_FALSE(TParsedMask(u"").IsMasked());
  EXPECT_FALSE(TParsedMask(u"!><;1;_").IsMasked());
  EXPECT_TRUE(TParsedMask(u"-").IsMasked());
  EXPECT_EQ(FormatMaskText(u"", u"abc"), u"abc");
}

}  // namespace
