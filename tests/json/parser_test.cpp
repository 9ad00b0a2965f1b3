#include "json/parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "json/value.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

using namespace json;

namespace {

const char* KindName(TJsonType t) {
  static const char* const names[] = {"null", "bool", "double", "curr", "int", "object", "array", "string", "method"};
  return names[t];
}

// A value as "kind:compact JSON" (minimal escaping), or "nil".
std::string Show(const IJsonObject& v) {
  if (!v) return "nil";
  return std::string(KindName(v->DataType())) + ":" + rtl::StringToUtf8(v->AsJSon(false, false));
}

std::string Parse(const std::string& text, bool strict, bool partial = true) {
  return Show(TJsonObject::ParseString(rtl::U(text), strict, partial));
}

// The error the machine ends with on the whole text.
TJsonTokenizerError ErrorOf(const std::string& text, bool strict = false) {
  TJsonTokenizer tok;
  const rtl::String s = rtl::U(text);
  ParseEx(tok, s.c_str(), -1, strict);
  return tok.err;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

IJsonObject FromStream(const std::string& bytes, bool partial = true, bool utf8 = true) {
  rtl::TMemoryStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  stream.SetPosition(0);
  return TJsonObject::ParseStream(&stream, false, partial, utf8);
}

// The direct pass (from UTF-16 text and from UTF-8) answers what the machine alone
// answers, with the whole-text rules around it, in every mode.
void ExpectAsTheMachine(const std::string& text) {
  for (const bool strict : {false, true}) {
    for (const bool partial : {true, false}) {
      const rtl::String wide = rtl::U(text);
      TJsonTokenizer tok;
      const rtl::Char* start = wide.c_str() + (!wide.empty() && wide[0] == 0xFEFF ? 1 : 0);
      IJsonObject machine = ParseEx(tok, start, -1, strict);
      const bool atEnd = (tok.char_offset > 0 && start[tok.char_offset - 1] == 0) || start[tok.char_offset] == 0;
      if (tok.err != teSuccess || (!partial && !atEnd)) machine = nullptr;
      const std::string expected = Show(machine);
      const std::string context = text + (strict ? " strict" : "") + (partial ? " partial" : "");
      EXPECT_EQ(Show(TJsonObject::ParseString(wide, strict, partial)), expected) << context;
      EXPECT_EQ(Show(TJsonObject::ParseUtf8(text, strict, partial)), expected) << context;
    }
  }
}

}  // namespace

// The tolerant reader against the strict one on the same texts.
TEST(JsonParser, TolerantAndStrictModes) {
  struct Case {
    std::string text;
    std::string tolerant;
    std::string strict;
  };
  const Case cases[] = {
      // unquoted names and words
      {"{a:1,'b':hello world }", "object:{\"b\":\"hello world\",\"a\":1}", "nil"},
      {"{a :1}", "object:{\"a \":1}", "nil"},
      {"{\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87:1}", "object:{\"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87\":1}",
       "object:{\"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87\":1}"},
      {"", "string:\"\"", "nil"},
      {"   ", "string:\"\"", "nil"},
      {"[,]", "array:[\"\"]", "nil"},
      {"[a b , c]", "array:[\"a b\",\"c\"]", "nil"},
      // trailing commas are accepted in both modes
      {"[1,2,]", "array:[1,2]", "array:[1,2]"},
      {"[1,2, ]", "array:[1,2]", "array:[1,2]"},
      {"{\"a\":1,}", "object:{\"a\":1}", "object:{\"a\":1}"},
      // keywords are case-sensitive and end where a word does
      {"TRUE", "string:\"TRUE\"", "nil"},
      {"Null", "string:\"Null\"", "nil"},
      {"nullx", "string:\"nullx\"", "nil"},
      {"truex", "string:\"truex\"", "nil"},
      {"[null,]", "array:[null]", "array:[null]"},
      {"[true,false,null]", "array:[true,false,null]", "array:[true,false,null]"},
      {"[nul]", "array:[\"nul\"]", "nil"},
      // numbers: up to four decimals are currency, more or an exponent double
      {"1.5", "curr:1.5", "curr:1.5"},
      {"1.50000", "double:1.5", "double:1.5"},
      {"1e3", "double:1000", "double:1000"},
      {"12", "int:12", "int:12"},
      {"-0.5", "curr:-0.5", "curr:-0.5"},
      {"-", "int:0", "int:0"},
      {"0.0001", "curr:0.0001", "curr:0.0001"},
      {"-9223372036854775808", "int:-9223372036854775808", "int:-9223372036854775808"},
      // escapes, quotes and comments in both modes
      {"\"\\u0041\\x42\\q\"", "string:\"ABq\"", "string:\"ABq\""},
      {"'it''s'", "string:\"it\"", "string:\"it\""},
      {"'say \"hi\"'", "string:\"say \\\"hi\\\"\"", "string:\"say \\\"hi\\\"\""},
      {"\"\\uD83D\\uDE00\"", "string:\"\xF0\x9F\x98\x80\"", "string:\"\xF0\x9F\x98\x80\""},
      {"\"\\u00G1\"", "nil", "nil"},
      {"/* c */[1,// x\n2]", "array:[1,2]", "array:[1,2]"},
      {"[1 /* a ** b **/ ,2]", "array:[1,2]", "array:[1,2]"},
      {"[1,2] // to the end", "array:[1,2]", "array:[1,2]"},
      {"[1,2] /* unterminated", "nil", "nil"},
      {"[1 / 2]", "nil", "nil"},
      // a repeated name keeps the last value
      {"{\"a\":1,\"a\":2}", "object:{\"a\":2}", "object:{\"a\":2}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text, false), c.tolerant) << c.text;
    EXPECT_EQ(Parse(c.text, true), c.strict) << c.text;
  }
}

TEST(JsonParser, PartialStopsAfterTheFirstValue) {
  EXPECT_EQ(Show(JsonFromText(u"{\"a\":1} hello")), "object:{\"a\":1}");
  EXPECT_EQ(Parse("{\"a\":1} hello", false, false), "nil");
  EXPECT_EQ(Parse("{\"a\":1} \r\n", false, false), "object:{\"a\":1}");
  EXPECT_EQ(Parse("[1] // done", true, false), "array:[1]");
  EXPECT_EQ(Parse("true false", false, true), "bool:true");
  EXPECT_EQ(Parse("true false", false, false), "nil");
}

TEST(JsonParser, NulEndsTheText) {
  const rtl::String text(u"[1]\0garbage", 11);
  EXPECT_EQ(Show(TJsonObject::ParseString(text, true, false)), "array:[1]");
  EXPECT_EQ(Show(TJsonObject::ParseString(rtl::String(u"\"ab\0c\"", 6), false)), "nil");
  EXPECT_EQ(ErrorOf("\"abc"), teParseEof);
  EXPECT_EQ(ErrorOf("[1,2"), teParseArray);
  EXPECT_EQ(ErrorOf("{\"a\""), teParseObjectKeySep);
  EXPECT_EQ(ErrorOf("/* open"), teParseEof);
}

TEST(JsonParser, ErrorCodes) {
  EXPECT_EQ(ErrorOf("[1 2]"), teParseArray);
  EXPECT_EQ(ErrorOf("{\"a\":1 \"b\":2}"), teParseObjectValueSep);
  EXPECT_EQ(ErrorOf("{\"a\" 1}"), teParseObjectKeySep);
  EXPECT_EQ(ErrorOf("{:1}"), teParseObjectKeyName);
  EXPECT_EQ(ErrorOf("{a:1}", true), teParseObjectKeyName);
  EXPECT_EQ(ErrorOf("[x]", true), teParseString);
  EXPECT_EQ(ErrorOf("/x"), teParseComment);
  EXPECT_EQ(ErrorOf("\"\\x4G\""), teParseString);
  EXPECT_EQ(ErrorOf("[1]"), teSuccess);
}

// Fractions of one to four digits are exact amounts, unless the amount leaves 64 bits;
// integers beyond 64 bits keep their value as doubles.
TEST(JsonParser, NumbersOutOfRangeBecomeDoubles) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"922337203685477.5807", "curr:922337203685477.5807"},
      {"922337203685477.5808", "double:922337203685477.6"},
      {"92233720368547758.07", "double:9.223372036854776E16"},
      {"-99999999999999999999.5", "double:-1E20"},
      {"9223372036854775807", "int:9223372036854775807"},
      {"9223372036854775808", "double:9.223372036854776E18"},
      {"1e400", "double:null"},
      {"1e-400", "double:0"},
      {"1-2", "int:1"},
      {"1.2.3", "double:1.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text, false), c.expected) << c.text;
}

TEST(JsonParser, DepthLimit) {
  const std::string arrays31 = Repeat("[", 31) + "1" + Repeat("]", 31);
  const std::string arrays32 = Repeat("[", 32) + "1" + Repeat("]", 32);
  const std::string empty32 = Repeat("[", 32) + Repeat("]", 32);
  EXPECT_NE(Parse(arrays31, true), "nil");
  EXPECT_EQ(Parse(arrays32, true), "nil");
  EXPECT_EQ(ErrorOf(arrays32), teDepth);
  EXPECT_EQ(Parse(empty32, true), "array:" + Repeat("[", 31) + "[]" + Repeat("]", 31));

  const std::string objects31 = Repeat("{\"a\":", 31) + "1" + Repeat("}", 31);
  const std::string objects32 = Repeat("{\"a\":", 32) + "1" + Repeat("}", 32);
  EXPECT_NE(Parse(objects31, true), "nil");
  EXPECT_EQ(ErrorOf(objects32), teDepth);
  EXPECT_NE(Parse(Repeat("{\"a\":", 31) + "{}" + Repeat("}", 31), true), "nil");
}

// The whole-text parse takes well-formed JSON in one direct pass and leaves everything
// else to the machine; from UTF-16 text or from UTF-8 bytes, its answer is the machine's
// on every text. The cases sit on the edges of what the direct pass takes.
TEST(JsonParser, DirectPassAnswersAsTheMachine) {
  const std::string deep31 = Repeat("[", 31) + "1" + Repeat("]", 31);
  const std::string deep32 = Repeat("{\"a\":", 32) + "1" + Repeat("}", 32);
  const std::string texts[] = {
      // every kind, white space of every sort the machine skips, duplicate names
      " {\"a\":[1,-2,0.5,true,false,null,\"x\"],\"b\":{},\"c\":[]}\t\r\n",
      "\b\f[1]", "\v[1]", "{\"a\":1,\"a\":2,\"b\":3}", "{\"a\":1,\"\\u0061\":2}",
      "[{\"abcde\":1,\"axcde\":2},{\"axcde\":3,\"abcde\":4,\"\":5,\"\":6}]", "[{\"k\":[{}]},[[]]]",
      // trailing commas, missing values, separators out of place
      "[1,]", "{\"a\":1,}", "[,1]", "[1,,2]", "{\"a\" 1}", "{\"a\":}", "[1 2]", "[1", "{\"a\":1",
      // numbers inside and outside JSON's grammar
      "0", "-0", "01", "-", "1.", ".5", "1e5", "1E+5", "2e-3", "1.2345", "1.23456", "12.50", "1.5e", "1-2",
      "--1", "1.2.3", "1e5.5", "9223372036854775807", "9223372036854775808", "-9223372036854775809",
      "922337203685477.5808", "1e400", "1e-400", "[1e]", "[0x10]", "[1.0]",
      // texts: escapes, control characters, surrogates, text beyond ASCII and broken UTF-8
      "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "\"\\u00e9\\u00E9\\x41\\q\"", "\"\\ud800\"", "\"\\u12\"",
      "\"\\x4G\"", "\"tab\there\"", "\"caf\xC3\xA9 \xF0\x9D\x84\x9E\"", "\"\xC3\"", "\"\xFF\xFEx\"",
      "\"\xE2\x82\"", "{\"\xC3\xA9\":\"\\\xC3\xA9\"}", "\"open", "\"\\",
      // words and the keywords' edges
      "true", "truex", "tru", "[true1]", "nullx", "[null.5]", "True", "[fals]", "null\xC3\xA9", "[abc]",
      // the machine's own forms
      "'single'", "{'a':1}", "{a:1}", "[1/*c*/]", "{} // after", "{}/", "/* c */ 1",
      // depth, nothing, what follows the value, a byte order mark
      deep31, deep32, "", "   ", "{} x", "[1] ", "\xEF\xBB\xBF{\"a\":1}", "1 2",
  };
  for (const std::string& text : texts) ExpectAsTheMachine(text);
}

// A whole text's values are made in room sized from the text's length: large texts get it
// in whole huge pages, and values reaching past it get more. Texts of each shape just past
// the size where that starts, and one text that fills its first room to the byte, are
// written in the form the writer gives, so each must read back to the very same text.
TEST(JsonParser, SizedRoomKeepsTheResultOfEveryShape) {
  constexpr std::size_t kPast = (std::size_t{512} << 10) + 4096;
  std::string numbers = "[";
  for (int i = 0; numbers.size() < kPast; ++i) numbers += (i ? "," : "") + std::to_string(i % 7 == 0 ? -i : i * 3);
  numbers += "]";
  std::string objects = "[";
  for (int i = 0; objects.size() < kPast; ++i) {
    const std::string n = std::to_string(i);
    objects += (i ? "," : "") +
               ("{\"k" + n + "\":[\"\xC3\xA9" + n + "\xE6\x97\xA5\\n\",[" + n + ",true,null,{}],{\"b\":[]}]}");
  }
  objects += "]";
  // Its guess is exactly one huge page, which the text and the block's head overrun.
  std::string oneText = "\"" + std::string((std::size_t{1} << 20) - 2, 'a') + "\"";
  for (const std::string* text : {&numbers, &objects, &oneText}) {
    const rtl::Integer before = JsonLiveCount();
    {
      const IJsonObject v = JsonFromUtf8(*text);
      ASSERT_TRUE(v) << text->substr(0, 20);
      EXPECT_TRUE(v->AsUtf8(false, false) == *text) << text->substr(0, 20);
    }
    EXPECT_EQ(JsonLiveCount(), before) << text->substr(0, 20);
  }
}

// Texts are found a word at a time: a quote, backslash, NUL or byte beyond ASCII at every
// place of the first words of a text, of a name and of a text after an escape.
TEST(JsonParser, DirectTextsAnswerAsTheMachineAtEveryPlace) {
  const std::string specials[] = {"\\\"", "\\\\", "\\n", "\\u00e9", "\\ud83d\\ude00", "\xC3\xA9",
                                  "\xF0\x9D\x84\x9E", "\xE2\x82", std::string(1, '\0'), "\"", "\t",
                                  // well-formed and broken sequences of every length
                                  "\xE6\x97\xA5\xE6\x9C\xAC", "\xE0\x80\x80", "\xED\xA0\x80", "\xC0\xAF", "\x80",
                                  "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xFF\xC3", "\xEF\xBF\xBF\xF4\x90\x80\x80"};
  for (int at = 0; at < 18; ++at) {
    for (const std::string& special : specials) {
      const std::string body = std::string(static_cast<std::size_t>(at), 'a') + special + "bcdefghijklmnopq";
      ExpectAsTheMachine("\"" + body + "\"");
      ExpectAsTheMachine("{\"" + body + "\":[\"" + body + "\"],\"" + body + "\":1}");
      ExpectAsTheMachine("[\"\\t" + body + "\",\"x\"]");
    }
  }
}

// Numbers read as they are scanned give what the machine's reader gives, to the last bit:
// integers up to the edge of 64 bits, amounts, and doubles near every edge of the short
// exact road (53-bit mantissas, powers of ten up to 22) and beyond it.
TEST(JsonParser, DirectNumbersAnswerAsTheMachine) {
  std::mt19937_64 rng(7);
  std::vector<std::string> numbers = {"9007199254740992", "9007199254740993", "9007199254740993.0",
                                      "900719925474099.3", "1e22", "1e23", "9007199254740993e22",
                                      "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
                                      "999999999999999999", "1000000000000000000", "-999999999999999999.5",
                                      "922337203685477.5807", "-922337203685477.5808", "0.00001", "-0.0",
                                      "-0.00000", "-0e5", "0e-5", "1E+022", "1.5e-22", "123456789e-31"};
  for (int i = 0; i < 3000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 20);
    std::string m = std::to_string(1 + rng() % 9);
    for (int d = 1; d < digits; ++d) m += static_cast<char>('0' + rng() % 10);
    std::string text = rng() % 2 ? "-" : "";
    const auto point = rng() % (m.size() + 1);
    text += point == 0 || point == m.size() ? m : m.substr(0, point) + "." + m.substr(point);
    if (rng() % 2) text += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
    numbers.push_back(text);
  }
  // Full-precision doubles across the whole range, the ties between two doubles, and the
  // edges of the normal range.
  for (int i = 0; i < 3000; ++i) {
    const double d = std::ldexp(static_cast<double>(rng() >> 11) * 0x1p-53 + 0.5, static_cast<int>(rng() % 2100) - 1050);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(rng() % 19), d);
    numbers.push_back(buf);
    // Nineteen and eighteen digits of the midpoint, held exactly in the wider type.
    const double next = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + 1);
    const long double mid = static_cast<long double>(d) / 2 + static_cast<long double>(next) / 2;
    for (const int digits : {18, 17}) {
      std::snprintf(buf, sizeof buf, "%.*Le", digits, mid);
      numbers.push_back(buf);
    }
  }
  for (const char* edge : {"2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623158e308",
                           "1.7976931348623159e308", "1e-292", "1e-293", "9.999999999999999e325", "1e326", "1e327"})
    numbers.push_back(edge);
  for (const std::string& n : numbers) ExpectAsTheMachine("[" + n + "]");
}

// The direct pass reads doubles down to the smallest normal one from its table, where
// decimals of seventeen to nineteen digits lie far below 1e-292: random ones, the ties
// between two doubles, and the edge where the normal range ends.
TEST(JsonParser, DirectNumbersNearTheSmallestNormalsAnswerAsTheMachine) {
  std::mt19937_64 rng(11);
  std::vector<std::string> numbers = {"1e-340", "1e-325", "1e-324", "2.2250738585072009e-308", "1e-308",
                                      "9999999999999999999e-326", "1234567890123456789e-327", "4.9e-309"};
  for (int i = 0; i < 3000; ++i) {
    const int digits = 17 + static_cast<int>(rng() % 3);
    std::string m = std::to_string(1 + rng() % 9);
    for (int d = 1; d < digits; ++d) m += static_cast<char>('0' + rng() % 10);
    numbers.push_back((rng() % 2 ? "-" : "") + m + "e" + std::to_string(-292 - static_cast<int>(rng() % 50)));
    // A double between 1e-308 and 1e-276, and the tie above it to nineteen digits.
    const int exponent = -1022 + static_cast<int>(rng() % 108);
    const double d = std::ldexp(static_cast<double>(rng() >> 11) * 0x1p-53 + 0.5, exponent);
    const double next = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + 1);
    char buf[40];
    const long double tie = static_cast<long double>(d) / 2 + static_cast<long double>(next) / 2;
    std::snprintf(buf, sizeof buf, "%.18Le", tie);
    numbers.push_back(buf);
    std::snprintf(buf, sizeof buf, "%.16e", d);
    numbers.push_back(buf);
  }
  for (const std::string& n : numbers) ExpectAsTheMachine("[" + n + "]");
}

// The machine keeps its state between calls, so a text may arrive in any pieces.
TEST(JsonParser, ChunksContinueWhereTheLastStopped) {
  const std::u16string text = u"{\"name\" : 'Bo\\u0062', \"list\":[true, 12.5,-3e2,null], /* c */ \"x\":\"\\x41\"}";
  const std::string expected = Show(JsonFromText(text));
  ASSERT_NE(expected, "nil");
  for (std::size_t size = 1; size <= 7; ++size) {
    TJsonTokenizer tok;
    IJsonObject v;
    for (std::size_t at = 0; at < text.size(); at += size) {
      const auto n = static_cast<rtl::Integer>(std::min(size, text.size() - at));
      v = ParseEx(tok, text.data() + at, n, false);
      if (at + n < text.size()) {
        ASSERT_EQ(tok.err, teContinue) << size << " at " << at;
      }
    }
    EXPECT_EQ(tok.err, teSuccess);
    EXPECT_EQ(Show(v), expected) << size;
  }
}

TEST(JsonParser, StreamsNeedSomethingAfterABareValue) {
  EXPECT_EQ(Show(FromStream("123")), "nil");
  EXPECT_EQ(Show(FromStream("123\n")), "int:123");
  EXPECT_EQ(Show(FromStream("true")), "nil");
  EXPECT_EQ(Show(FromStream("[1,2]")), "array:[1,2]");
  EXPECT_EQ(Show(FromStream("")), "nil");
  EXPECT_EQ(Show(FromStream("[1,")), "nil");
}

TEST(JsonParser, StreamEncodings) {
  const std::string cyrillic = "\xD0\x90\xD0\xB1";  // "Аб"
  EXPECT_EQ(Show(FromStream("[\"" + cyrillic + "\"]")), "array:[\"" + cyrillic + "\"]");
  EXPECT_EQ(Show(FromStream("\xEF\xBB\xBF[\"" + cyrillic + "\"]")), "array:[\"" + cyrillic + "\"]");
  // UTF-16LE after its mark
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : std::u16string(u"[\"Аб\"]")) {
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  EXPECT_EQ(Show(FromStream(utf16)), "array:[\"" + cyrillic + "\"]");
  // what the library writes it reads back, escaped (ASCII) or not (UTF-16 with its mark)
  const IJsonObject original = JsonFromText(u"{\"name\": \"Иван\", \"list\": [1, 2.5]}");
  for (bool escape : {true, false}) {
    rtl::TMemoryStream saved;
    ASSERT_GT(original->SaveTo(&saved, false, escape), 0);
    saved.SetPosition(0);
    EXPECT_EQ(Show(TJsonObject::ParseStream(&saved, true, false)), Show(original)) << escape;
  }
  // one unit per byte when asked
  const IJsonObject bytes = FromStream("[\"\xC3\xA9\"]", true, false);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->AsArray()->GetS(0), std::u16string(u"\u00C3\u00A9"));
}

// line and col follow every unit the machine read, whole or in chunks: a tab adds 4, a
// line feed starts the next line.
TEST(JsonParser, CountsLinesAndColumns) {
  const rtl::String text = u"{\"a\":\n\t[1, /* x\n */ 2],\n  \"b\": \"c\"}";
  for (std::size_t cut : {text.size(), std::size_t{3}, std::size_t{9}, std::size_t{20}}) {
    TJsonTokenizer tok;
    ParseEx(tok, text.data(), static_cast<rtl::Integer>(cut), false);
    if (cut < text.size()) ParseEx(tok, text.data() + cut, static_cast<rtl::Integer>(text.size() - cut), false);
    EXPECT_EQ(tok.err, teSuccess) << cut;
    EXPECT_EQ(tok.line, 4) << cut;
    EXPECT_EQ(tok.col, 11) << cut;
  }
}

// A service answer decoded with its UTF-8 byte order mark still reads as the value it
// holds, in both modes; only the first unit is a mark, and a path is taken as given.
TEST(JsonParser, TextSkipsALeadingByteOrderMark) {
  EXPECT_EQ(Show(JsonFromText(rtl::Utf8ToString("\xEF\xBB\xBF{}"))), "object:{}");
  EXPECT_EQ(Show(TJsonObject::ParseString(u"\uFEFF[1]", true, false)), "array:[1]");
  EXPECT_EQ(Show(TJsonObject::ParseString(u"\uFEFF\uFEFF[1]", true, false)), "nil");
  const IJsonObject o = JsonFromText(u"{}");
  o->PutI(u"\uFEFFa", 1);
  EXPECT_EQ(o->GetI(u"\uFEFFa"), 1);
  EXPECT_EQ(o->GetI(u"a"), 0);
}

// Chunks are 1024 bytes: a character cut by a chunk's end, a value ending exactly there,
// and text after the value in a later chunk are all seen whole.
TEST(JsonParser, StreamChunkBoundaries) {
  for (int pad = 1010; pad <= 1030; ++pad) {
    const std::string text = "[\"" + std::string(static_cast<std::size_t>(pad), 'a') + "\xE2\x82\xAC\"]";
    const IJsonObject v = FromStream(text);
    ASSERT_TRUE(v) << pad;
    const rtl::String s = v->AsArray()->GetS(0);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(pad) + 1);
    EXPECT_EQ(s.back(), u'\u20AC') << pad;
  }
  const std::string value = "[" + std::string(1022, ' ') + "]";  // ends on the chunk's last byte
  EXPECT_EQ(Show(FromStream(value, false)), "array:[]");
  EXPECT_EQ(Show(FromStream(value + "  \n ", false)), "array:[]");
  EXPECT_EQ(Show(FromStream(value + " x", false)), "nil");
  EXPECT_EQ(Show(FromStream(value + " x", true)), "array:[]");
}

TEST(JsonParser, ParseFileReadsTheWholeFile) {
  TempDir dir;
  dir.Write("a.json", "{\"workerId\": 7, \"doctorFio\": \"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\"}");
  const IJsonObject v = TJsonObject::ParseFile(dir.File("a.json"), true);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->GetI(u"workerId"), 7);
  EXPECT_EQ(v->GetS(u"doctorFio"), u"Иван");
}

// RFC 8259 in strict mode, whole text (nothing may follow the value). Where the parser
// departs from the RFC by design the row says "by design" and gives its answer.
TEST(JsonParser, StrictGrammarAgainstRfc8259) {
  struct Case {
    std::string text;
    bool accepted;
    const char* departs;  // nullptr: as the RFC says
  };
  const Case cases[] = {
      // values at the top level (RFC 8259 allows any value)
      {"{}", true, nullptr},
      {"[]", true, nullptr},
      {"\"a\"", true, nullptr},
      {"0", true, nullptr},
      {"true", true, nullptr},
      {"null", true, nullptr},
      {"", false, nullptr},
      {" ", false, nullptr},
      // literals
      {"false", true, nullptr},
      {"True", false, nullptr},
      {"nul", false, nullptr},
      {"nulll", false, nullptr},
      {"truefalse", false, nullptr},
      {"undefined", false, nullptr},
      // numbers
      {"-0", true, nullptr},
      {"1.5", true, nullptr},
      {"-1.5e10", true, nullptr},
      {"1E+2", true, nullptr},
      {"1e-2", true, nullptr},
      {"123456789012345678", true, nullptr},
      {"+1", false, nullptr},
      {".5", false, nullptr},
      {"0x10", false, nullptr},
      {"Infinity", false, nullptr},
      {"NaN", false, nullptr},
      {"1 2", false, nullptr},
      {"01", true, "by design: leading zeros are read"},
      {"1.", true, "by design: a point without digits is read"},
      {"-", true, "by design: a lone minus is 0"},
      {"1e", true, "by design: an exponent without digits is read"},
      {"1.2.3", true, "by design: number characters run together"},
      // strings and escapes
      {"\"\"", true, nullptr},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", true, nullptr},
      {"\"\\u0041\\u00e9\"", true, nullptr},
      {"\"\\uD83D\\uDE00\"", true, nullptr},
      {"\"\\uDEAD\"", true, nullptr},
      {"\"\xD0\x90\"", true, nullptr},
      {"\"\\u12\"", false, nullptr},
      {"\"abc", false, nullptr},
      {"\"a\"b\"", false, nullptr},
      {"abc", false, nullptr},
      {"\"\\q\"", true, "by design: an unknown escape gives the character"},
      {"\"\\x41\"", true, "by design: \\x escapes"},
      {"'a'", true, "by design: single quotes"},
      {"\"a\tb\"", true, "by design: raw control characters in strings"},
      // arrays
      {"[1,2]", true, nullptr},
      {"[[],[[]]]", true, nullptr},
      {"[", false, nullptr},
      {"]", false, nullptr},
      {"[1", false, nullptr},
      {"[1 2]", false, nullptr},
      {"[,1]", false, nullptr},
      {"[1,,2]", false, nullptr},
      {"[1]]", false, nullptr},
      {"[1,]", true, "by design: trailing comma"},
      // objects
      {"{\"a\":1}", true, nullptr},
      {"{\"a\":1,\"b\":[{}]}", true, nullptr},
      {"{\"a\"}", false, nullptr},
      {"{\"a\" 1}", false, nullptr},
      {"{\"a\":}", false, nullptr},
      {"{\"a\":1 \"b\":2}", false, nullptr},
      {"{a:1}", false, nullptr},
      {"{1:2}", false, nullptr},
      {"{,}", false, nullptr},
      {"{\"a\":1}}", false, nullptr},
      {"{\"a\":1,}", true, "by design: trailing comma"},
      {"{'a':1}", true, "by design: single-quoted names"},
      {"{\xD0\xB8\xD0\xBC\xD1\x8F:1}", true, "by design: a name starting at U+0100 or above may go unquoted"},
      // white space and what may follow the value
      {" \t\r\n[ 1 , 2 ]\r\n ", true, nullptr},
      {"{} {}", false, nullptr},
      {"{}x", false, nullptr},
      {"[1,\f2]", true, "by design: form feed and backspace are white space"},
      {"/**/[1]//", true, "by design: comments"},
      // nesting: 31 levels around a value are allowed, 32 are not
      {Repeat("[", 31) + Repeat("]", 31), true, nullptr},
      {Repeat("[", 33) + Repeat("]", 33), false, "by design: at most 31 containers around a value"},
  };
  for (const Case& c : cases) {
    const bool accepted = TJsonObject::ParseString(rtl::U(c.text), true, false) != nullptr;
    EXPECT_EQ(accepted, c.accepted) << c.text << (c.departs ? std::string(" (") + c.departs + ")" : "");
  }
}
