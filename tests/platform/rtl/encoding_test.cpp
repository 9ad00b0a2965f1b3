/*
 * Checks how rtl::TEncoding picks an encoding from the first bytes of a buffer and how the
 * standard encodings turn text into bytes and back. Encodings are compared as pointers, because
 * the static getters are expected to hand out shared objects and detection returns one of them
 * through its in-out argument. Table-driven tests put a label or the encoding name in the failure
 * message, so that a failing row can be told apart. The remaining tests cover malformed input,
 * range checks and which objects count as standard.
 */
#include "platform/rtl/encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

using rtl::TBytes;
using rtl::TEncoding;

struct DetectCase {
  const char* label;
  TBytes buffer;
  TEncoding* expected;
  rtl::Integer length;
};

TEST(Encoding, GetBufferEncodingDetectsSignaturesAndFallsBackToDefault) {
  const DetectCase cases[] = {
      {"utf-8 signature", {0xEF, 0xBB, 0xBF, 'a'}, TEncoding::UTF8(), 3},
      {"utf-8 signature alone", {0xEF, 0xBB, 0xBF}, TEncoding::UTF8(), 3},
      {"utf-16le signature", {0xFF, 0xFE, 'a', 0}, TEncoding::Unicode(), 2},
      {"utf-16be signature", {0xFE, 0xFF, 0, 'a'}, TEncoding::BigEndianUnicode(), 2},
      {"plain text", {'a', 'b', 'c'}, TEncoding::Default(), 0},
      {"cut utf-8 signature", {0xEF, 0xBB}, TEncoding::Default(), 0},
      {"empty", {}, TEncoding::Default(), 0},
  };
  for (const auto& c : cases) {
    // A null pointer on entry asks for detection, while a non-null one is kept and only measured.
    // Declaring it inside the loop makes each row start from null and not from the previous row's
    // result.
    TEncoding* found = nullptr;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.buffer, found), c.length) << c.label;
    EXPECT_EQ(found, c.expected) << c.label;
  }
}

TEST(Encoding, GetBufferEncodingWithAGivenEncodingOnlyMeasuresItsOwnSignature) {
  struct Case {
    TEncoding* given;
    TBytes buffer;
    rtl::Integer length;
  };
  // The length is that of the given encoding's own preamble, so Unicode yields 0 for a UTF-8
  // signature. Default also yields 0 for EF BB BF, although it encodes as UTF-8, because its
  // preamble is empty.
  const Case cases[] = {
      {TEncoding::UTF8(), {0xEF, 0xBB, 0xBF, 'a'}, 3},    {TEncoding::UTF8(), {'a'}, 0},
      {TEncoding::Unicode(), {0xEF, 0xBB, 0xBF, 'a'}, 0}, {TEncoding::Unicode(), {0xFF, 0xFE}, 2},
      {TEncoding::Default(), {0xEF, 0xBB, 0xBF}, 0},
  };
  for (const auto& c : cases) {
    TEncoding* given = c.given;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.buffer, given), c.length) << rtl::StringToUtf8(c.given->EncodingName());
    EXPECT_EQ(given, c.given) << "a given encoding is never replaced";
  }
}

TEST(Encoding, StandardEncodingsEncodeCyrillicAndSurrogatePairs) {
  // The text is three UTF-16 units: 0416 and the pair D834 DD1E. UTF-8 needs 2 + 4 bytes for it,
  // and ASCII writes one question mark for each character, not for each unit.
  const rtl::String text = rtl::U("Ж𝄞");  // U+0416, U+1D11E
  struct Case {
    TEncoding* encoding;
    TBytes bytes;
    TBytes preamble;
  };
  const Case cases[] = {
      {TEncoding::UTF8(), {0xD0, 0x96, 0xF0, 0x9D, 0x84, 0x9E}, {0xEF, 0xBB, 0xBF}},
      {TEncoding::Default(), {0xD0, 0x96, 0xF0, 0x9D, 0x84, 0x9E}, {}},
      {TEncoding::Unicode(), {0x16, 0x04, 0x34, 0xD8, 0x1E, 0xDD}, {0xFF, 0xFE}},
      {TEncoding::BigEndianUnicode(), {0x04, 0x16, 0xD8, 0x34, 0xDD, 0x1E}, {0xFE, 0xFF}},
      {TEncoding::ASCII(), {'?', '?'}, {}},
  };
  for (const auto& c : cases) {
    const std::string name = rtl::StringToUtf8(c.encoding->EncodingName());
    EXPECT_EQ(c.encoding->GetBytes(text), c.bytes) << name;
    EXPECT_EQ(c.encoding->GetPreamble(), c.preamble) << name;
    // ASCII is left out because a question mark no longer tells which character it replaced.
    if (c.encoding != TEncoding::ASCII()) {
      EXPECT_EQ(c.encoding->GetString(c.bytes), text) << name;
    }
  }
  EXPECT_EQ(TEncoding::ASCII()->GetString(TBytes{'a', 0xC3, 0xA9}), u"a??");
}

TEST(Encoding, MalformedInputDecodesToReplacementCharacters) {
  EXPECT_EQ(TEncoding::UTF8()->GetString(TBytes{'a', 0xFF, 'b'}), u"a\uFFFDb");
  // The third byte is half of a UTF-16 unit; it decodes to one replacement character instead of
  // being dropped.
  EXPECT_EQ(TEncoding::Unicode()->GetString(TBytes{'a', 0, 'b'}), u"a\uFFFD");
}

TEST(Encoding, GetStringOfARangeChecksTheRange) {
  const TBytes bytes{'a', 'b', 'c', 'd'};
  EXPECT_EQ(TEncoding::Default()->GetString(bytes, 1, 2), u"bc");
  // A start equal to the length is valid with a count of 0, while start 3 with count 2 would end
  // at 5, past the 4 bytes.
  EXPECT_EQ(TEncoding::Default()->GetString(bytes, 4, 0), u"");
  EXPECT_THROW(TEncoding::Default()->GetString(bytes, 3, 2), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(TEncoding::Default()->GetString(bytes, -1, 1), rtl::EArgumentOutOfRangeException);
}

TEST(Encoding, AnsiIsTheDefaultSingletonAndOwnEncodingsAreNotStandard) {
  EXPECT_EQ(TEncoding::ANSI(), TEncoding::Default());
  EXPECT_EQ(TEncoding::UTF8(), TEncoding::UTF8());
  EXPECT_TRUE(TEncoding::IsStandardEncoding(TEncoding::Unicode()));
  EXPECT_TRUE(TEncoding::IsStandardEncoding(TEncoding::ANSI()));
  EXPECT_FALSE(TEncoding::IsStandardEncoding(nullptr));
  auto own = std::make_unique<rtl::TUTF8Encoding>();
  // Being standard depends on the object itself, not on its class.
  EXPECT_FALSE(TEncoding::IsStandardEncoding(own.get()));
  EXPECT_EQ(TEncoding::Convert(TEncoding::Unicode(), TEncoding::Default(), TBytes{0x16, 0x04}), (TBytes{0xD0, 0x96}));
}

}  // namespace
