#include "json/writers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "json/value.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

using namespace json;

namespace {

// {"a": 1, "b": "x"} built through the member table, so no parsing is involved.
IJsonObject SmallObject() {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutI(u"a", 1);
  o->AsObject()->PutS(u"b", u"x");
  return o;
}

// {"b": {"c": 1, "d": [1, 2]}, "a": [], "e": {}}
IJsonObject NestedObject() {
  IJsonObject o = TJsonObject::Create(stObject);
  IJsonObject inner = TJsonObject::Create(stObject);
  inner->AsObject()->PutI(u"c", 1);
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(1);
  list->AsArray()->Add(2);
  inner->AsObject()->PutO(u"d", list);
  o->AsObject()->PutO(u"b", inner);
  o->AsObject()->PutO(u"a", TJsonObject::Create(stArray));
  o->AsObject()->PutO(u"e", TJsonObject::Create(stObject));
  return o;
}

std::string StreamBytes(rtl::TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

}  // namespace

TEST(JsonWriters, CompactObjectFollowsTableOrder) {
  EXPECT_EQ(SmallObject()->AsJSon(), u"{\"b\":\"x\",\"a\":1}");
  EXPECT_EQ(SmallObject()->AsJSon(false, false), u"{\"b\":\"x\",\"a\":1}");
}

TEST(JsonWriters, IndentedTextUsesCrLfAndOneSpacePerLevel) {
  const IJsonObject o = NestedObject();
  // Member order by hash: e, b, a at the top; d, c inside b.
  std::vector<rtl::String> top;
  TJsonObjectIter it;
  for (bool more = MemberScanFirst(o, it); more; more = MemberScanNext(it)) top.push_back(it.key);
  MemberScanClose(it);
  ASSERT_EQ(top, (std::vector<rtl::String>{u"e", u"b", u"a"}));
  EXPECT_EQ(o->AsJSon(), u"{\"e\":{},\"b\":{\"d\":[1,2],\"c\":1},\"a\":[]}");
  EXPECT_EQ(o->AsJSon(true),
            u"{\r\n"
            u" \"e\": {},\r\n"
            u" \"b\": {\r\n"
            u"  \"d\": [\r\n"
            u"   1,2],\r\n"
            u"  \"c\": 1\r\n"
            u" },\r\n"
            u" \"a\": []\r\n"
            u"}");
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(SmallObject());
  list->AsArray()->Add(2);
  EXPECT_EQ(list->AsJSon(true),
            u"[\r\n"
            u" {\r\n"
            u"  \"b\": \"x\",\r\n"
            u"  \"a\": 1\r\n"
            u" },2]");
}

TEST(JsonWriters, DeepIndentBeyondOnePieceOfSpaces) {
  IJsonObject root = TJsonObject::Create(stObject);
  TJsonObject* cur = root.get();
  for (int i = 0; i < 70; ++i) {
    IJsonObject next = TJsonObject::Create(stObject);
    cur->AsObject()->PutO(u"k", next);
    cur = next.get();
  }
  cur->AsObject()->PutI(u"v", 1);
  const rtl::String text = root->AsJSon(true);
  EXPECT_NE(text.find(u"\r\n" + rtl::String(71, u' ') + u"\"v\": 1\r\n" + rtl::String(70, u' ') + u"}"),
            rtl::String::npos);
  EXPECT_EQ(root->CalcSize(true), static_cast<rtl::Integer>(text.size()));
}

TEST(JsonWriters, FullAndMinimalEscaping) {
  struct Case {
    rtl::String text;
    rtl::String full;
    rtl::String minimal;
  };
  const Case cases[] = {
      {u"/\n\u00e9", u"\\/\\n\\u00e9", u"/\\n\u00e9"},
      {u"\u0410", u"\\u0410", u"\u0410"},
      {u"a\"b\\c", u"a\\\"b\\\\c", u"a\\\"b\\\\c"},
      {u"\b\t\n\f\r", u"\\b\\t\\n\\f\\r", u"\\b\\t\\n\\f\\r"},
      {rtl::String(1, u'\0') + u"\x01\x1f", u"\\u0000\\u0001\\u001f", u"\\u0000\\u0001\\u001f"},
      {u"\x7f\x80\u00ff\u0100\uffff", u"\x7f\\u0080\\u00ff\\u0100\\uffff", u"\x7f\x80\u00ff\u0100\uffff"},
      {u"\U0001F600", u"\\ud83d\\ude00", u"\U0001F600"},
      {u"plain text 123", u"plain text 123", u"plain text 123"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    IJsonObject s = TJsonObject::Create(c.text);
    EXPECT_EQ(s->AsJSon(false, true), u"\"" + c.full + u"\"");
    EXPECT_EQ(s->AsJSon(false, false), u"\"" + c.minimal + u"\"");
    // Member names are escaped the same way.
    IJsonObject o = TJsonObject::Create(stObject);
    o->AsObject()->PutI(c.text, 1);
    EXPECT_EQ(o->AsJSon(false, true), u"{\"" + c.full + u"\":1}");
    EXPECT_EQ(o->AsJSon(false, false), u"{\"" + c.minimal + u"\":1}");
  }
}

// Every control character has its escape in both forms: the five with a letter, the
// rest as \u00XX.
TEST(JsonWriters, EveryControlCharacterIsEscaped) {
  const char* const lettered[32] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, "\\b",   "\\t",   "\\n",   nullptr, "\\f",   "\\r"};
  for (char16_t c = 0; c < 32; ++c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
    const std::string want = std::string("\"x") + (lettered[c] != nullptr ? lettered[c] : hex) + "y\"";
    const rtl::String text = rtl::String(u"x") + c + u"y";
    for (const bool escape : {true, false}) {
      EXPECT_EQ(TJsonObject::Create(text)->AsUtf8(false, escape), want) << static_cast<int>(c);
      EXPECT_EQ(TJsonObject::Create(text)->AsJSon(false, escape), rtl::Utf8ToString(want)) << static_cast<int>(c);
    }
  }
}

// The writers look at eight units at a time: an escape must come out the same wherever it
// falls against those blocks, in a value or a name, written as UTF-16, as UTF-8 or through
// a writer of the caller's. A lone surrogate is escaped as itself, or written raw (UTF-8
// has no form for it: the replacement character stands in).
TEST(JsonWriters, EscapesComeOutTheSameAtEveryPlaceInARun) {
  struct Special {
    rtl::String unit, full, minimal;
  };
  const rtl::String high(1, u'\xD800'), low(1, u'\xDC00');
  rtl::String ten_escaped;
  for (int i = 0; i < 10; ++i) ten_escaped += u"\\u4e2d";
  const Special specials[] = {
      {u"\"", u"\\\"", u"\\\""},
      {u"\\", u"\\\\", u"\\\\"},
      {u"/", u"\\/", u"/"},
      {u"\n", u"\\n", u"\\n"},
      {rtl::String(1, u'\0'), u"\\u0000", u"\\u0000"},
      {u"\x1f", u"\\u001f", u"\\u001f"},
      {u"\x7f", u"\x7f", u"\x7f"},
      {u"\u0080", u"\\u0080", u"\u0080"},
      {u"\uffff", u"\\uffff", u"\uffff"},
      {u"\U0001F600", u"\\ud83d\\ude00", u"\U0001F600"},
      {high, u"\\ud800", high},
      {low, u"\\udc00", low},
      {low + high, u"\\udc00\\ud800", low + high},
      {rtl::String(10, u'\u4E2D'), ten_escaped, rtl::String(10, u'\u4E2D')},
  };
  for (const Special& special : specials)
    for (int before = 0; before <= 17; ++before)
      for (const int after : {0, 1, 7, 8, 9}) {
        const rtl::String text = rtl::String(before, u'a') + special.unit + rtl::String(after, u'b');
        for (const bool escape : {true, false}) {
          const rtl::String want = u"\"" + rtl::String(before, u'a') + (escape ? special.full : special.minimal) +
                                   rtl::String(after, u'b') + u"\"";
          const IJsonObject value = TJsonObject::Create(text);
          EXPECT_EQ(value->AsJSon(false, escape), want) << before << " " << after;
          EXPECT_EQ(value->AsUtf8(false, escape), rtl::StringToUtf8(want)) << before << " " << after;
          TJsonWriterString own;
          value->WriteTo(&own, false, escape, 0);
          EXPECT_EQ(own.GetString(), want) << before << " " << after;
          IJsonObject object = TJsonObject::Create(stObject);
          object->AsObject()->PutI(text, 1);
          EXPECT_EQ(object->AsJSon(false, escape), u"{" + want + u":1}") << before << " " << after;
          EXPECT_EQ(object->AsUtf8(true, escape), rtl::StringToUtf8(u"{\r\n " + want + u": 1\r\n}"))
              << before << " " << after;
        }
      }
}

TEST(JsonWriters, NilMembersAreNullAndMethodsAreLeftOut) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutO(u"a", nullptr);
  o->AsObject()->PutM(u"b", TJsonMethod());
  EXPECT_EQ(o->AsJSon(), u"{\"a\":null}");
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(TJsonObject::Create(TJsonMethod()));
  list->AsArray()->Add(1);
  list->AsArray()->Add(nullptr);
  EXPECT_EQ(list->AsJSon(), u"[1,null]");
}

TEST(JsonWriters, ObjectWithOnlyMethodsStillClosesItsBraces) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutM(u"m", TJsonMethod());
  EXPECT_EQ(o->AsJSon(), u"{}");
  EXPECT_EQ(o->AsJSon(true), u"{\r\n}");
}

TEST(JsonWriters, AValueContainingItselfIsWrittenOnce) {
  IJsonObject o = SmallObject();
  o->AsObject()->PutO(u"self", o);
  EXPECT_EQ(o->AsJSon(), u"{\"b\":\"x\",\"a\":1}");
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(1);
  list->AsArray()->Add(list);
  list->AsArray()->Add(2);
  EXPECT_EQ(list->AsJSon(), u"[1,2]");
  // Further down: the inner object holds the outer one.
  IJsonObject outer = TJsonObject::Create(stObject);
  IJsonObject inner = TJsonObject::Create(stObject);
  outer->AsObject()->PutO(u"inner", inner);
  inner->AsObject()->PutO(u"outer", outer);
  inner->AsObject()->PutI(u"x", 1);
  EXPECT_EQ(outer->AsJSon(), u"{\"inner\":{\"x\":1}}");
  EXPECT_FALSE(outer->Processing());
  EXPECT_FALSE(inner->Processing());
  // The value written on its own (not from inside) is not left out.
  EXPECT_EQ(inner->AsJSon(), u"{\"outer\":{},\"x\":1}");
  o->Clear();
  list->AsArray()->Clear();
  inner->Clear();
}

// The UTF-8 text is written in the same pass as the JSON: it must be AsJSon's text
// encoded, whatever the layout, the escaping, and the units (pairs, lone surrogates,
// text beyond ASCII in names and values, a value written as null inside itself).
TEST(JsonWriters, Utf8TextIsTheEncodedJsonText) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutS(u"caf\u00e9", u"\u00e9\U0001D11E\u4E2D \"q\" \\ / \t\u0001");
  o->AsObject()->PutS(u"lone", rtl::String(u"a\xD800" u"b\xDC00", 4));
  o->AsObject()->PutD(u"d", 0.1);
  o->AsObject()->PutC(u"c", rtl::Currency::FromRaw(-15000));
  o->AsObject()->PutI(u"i", -9223372036854775807LL - 1);
  o->AsObject()->PutO(u"self", o);
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(o);
  list->AsArray()->Add(TJsonObject::Create(stNull));
  list->AsArray()->Add(true);
  for (const bool indent : {false, true})
    for (const bool escape : {false, true}) {
      EXPECT_EQ(list->AsUtf8(indent, escape), rtl::StringToUtf8(list->AsJSon(indent, escape)))
          << indent << escape;
    }
  EXPECT_EQ(TJsonObject::Create(u"")->AsUtf8(), "\"\"");
  o->Clear();
}

TEST(JsonWriters, FloatToJsonText) {
  struct Case {
    double x;
    rtl::String text;
  };
  const Case cases[] = {
      {1.5, u"1.5"},
      {100, u"100"},
      {0.1, u"0.1"},
      {1e20, u"1E20"},
      {1e-7, u"1E-7"},
      {-2.25, u"-2.25"},
      {0, u"0"},
      {0.00001, u"0.00001"},
      {123456789012345.0, u"123456789012345"},
      {1234567890123456.0, u"1.234567890123456E15"},
      {1.0 / 3, u"0.3333333333333333"},
      {0.1 + 0.2, u"0.30000000000000004"},
      {1e15, u"1E15"},
      {-0.0, u"-0"},
      {5e-324, u"5E-324"},
      {2.2250738585072009e-308, u"2.225073858507201E-308"},
      {1e-310, u"1E-310"},
      {-1.23456789e-315, u"-1.23456789E-315"},
      {1.7976931348623157e308, u"1.7976931348623157E308"},
      {-1.5e-300, u"-1.5E-300"},
      {std::numeric_limits<double>::quiet_NaN(), u"null"},
      {std::numeric_limits<double>::infinity(), u"null"},
      {-std::numeric_limits<double>::infinity(), u"null"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToJsonText(c.x), c.text) << c.x;
}

TEST(JsonWriters, CurrToJsonText) {
  struct Case {
    rtl::Int64 raw;
    rtl::String text;
  };
  const Case cases[] = {
      {15000, u"1.5"}, {10000000, u"1000"}, {1, u"0.0001"},    {-1, u"-0.0001"},
      {0, u"0"},       {12345, u"1.2345"},  {-25000, u"-2.5"}, {922337203685477580, u"92233720368547.758"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrToJsonText(rtl::Currency::FromRaw(c.raw)), c.text) << c.raw;
  // The writer's own digits against the platform's currency text, over the whole range.
  const rtl::TFormatSettings dot;
  std::uint64_t seed = 2463534242ull;
  std::vector<rtl::Int64> raws = {INT64_MIN, INT64_MAX, -10000, 10000, 5, -50};
  for (int i = 0; i < 5000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    raws.push_back(static_cast<rtl::Int64>(seed) >> (seed % 60));
  }
  for (rtl::Int64 raw : raws)
    ASSERT_EQ(CurrToJsonText(rtl::Currency::FromRaw(raw)), rtl::CurrToStr(rtl::Currency::FromRaw(raw), dot)) << raw;
}

// Integers at both ends of every digit count and across the range, in an array whose
// numbers are written with their commas, beside other kinds of element; the UTF-16 text,
// the UTF-8 text and the standard library's digits agree.
TEST(JsonWriters, IntegerTextsOfEveryLength) {
  std::vector<rtl::Int64> values = {0, INT64_MIN, INT64_MAX, INT64_MIN + 1};
  rtl::Int64 power = 1;
  for (int digits = 1; digits <= 18; ++digits) {
    power *= 10;
    for (const rtl::Int64 v : {power - 1, power, power + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  std::uint64_t seed = 88172645463325252ull;
  for (int i = 0; i < 2000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    values.push_back(static_cast<rtl::Int64>(seed) >> (seed % 64));
  }
  IJsonObject list = TJsonObject::Create(stArray);
  std::string expected = "[";
  for (const rtl::Int64 v : values) {
    list->AsArray()->Add(v);
    char digits[24];
    expected.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    expected += ',';
  }
  list->AsArray()->Add(nullptr);
  list->AsArray()->Add(u"s");
  list->AsArray()->Add(2.5);
  list->AsArray()->AddC(rtl::Currency::FromRaw(-1));
  list->AsArray()->Add(TJsonObject::Create(stArray));
  expected += "null,\"s\",2.5,-0.0001,[]]";
  EXPECT_EQ(list->AsUtf8(), expected);
  EXPECT_EQ(list->AsJSon(), rtl::Utf8ToString(expected));
  EXPECT_EQ(list->CalcSize(), static_cast<rtl::Integer>(expected.size()));
}

TEST(JsonWriters, NumbersIgnoreTheLocaleDecimalSeparator) {
  rtl::TFormatSettingsSaver saver;
  rtl::FormatSettings().DecimalSeparator = u',';
  rtl::FormatSettings().ThousandSeparator = u'.';
  EXPECT_EQ(FloatToJsonText(1.5), u"1.5");
  EXPECT_EQ(CurrToJsonText(rtl::Currency::FromRaw(15000)), u"1.5");
  IJsonObject list = TJsonObject::Create(stArray);
  list->AsArray()->Add(1.5);
  list->AsArray()->AddC(rtl::Currency::FromRaw(1234567890));
  EXPECT_EQ(list->AsJSon(), u"[1.5,123456.789]");
}

TEST(JsonWriters, NonFiniteDoublesAreWrittenAsNull) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutD(u"nan", std::nan(""));
  o->AsObject()->PutD(u"inf", -std::numeric_limits<double>::infinity());
  EXPECT_EQ(o->AsJSon(), u"{\"nan\":null,\"inf\":null}");
  EXPECT_EQ(o->AsJSon(true, false), u"{\r\n \"nan\": null,\r\n \"inf\": null\r\n}");
}

TEST(JsonWriters, CalcSizeEqualsTheTextLength) {
  IJsonObject escaped = TJsonObject::Create(u"/\n\u00e9\u0410\"");
  const IJsonObject values[] = {
      SmallObject(),           NestedObject(), escaped, TJsonObject::Create(stNull), TJsonObject::Create(-12),
      TJsonObject::Create(0.1)};
  for (const IJsonObject& v : values)
    for (bool indent : {false, true})
      for (bool escape : {false, true})
        EXPECT_EQ(v->CalcSize(indent, escape), static_cast<rtl::Integer>(v->AsJSon(indent, escape).size()));
}

TEST(JsonWriters, StringSinkGrowsTrimsAndResets) {
  TJsonWriterString w;
  EXPECT_EQ(w.Size(), 32);
  EXPECT_EQ(w.Append(u"", 0), 0);
  EXPECT_EQ(w.Append(u"x", -1), -1);
  EXPECT_EQ(w.Position(), 0);
  const rtl::String piece(31, u'a');
  EXPECT_EQ(w.Append(piece.data(), 31), 31);
  EXPECT_EQ(w.Size(), 32);
  // Three more do not fit beside the NUL: the capacity doubles.
  EXPECT_EQ(w.Append(u" \r\n"), 3);
  EXPECT_EQ(w.Size(), 64);
  // A piece larger than the doubled capacity takes position + size + 8.
  const rtl::String big(200, u'c');
  w.Append(big.data(), 200);
  EXPECT_EQ(w.Size(), 34 + 200 + 8);
  w.Reset();
  w.Append(piece.data(), 31);
  w.Append(u" \r\n");
  EXPECT_EQ(w.Data()[w.Position()], u'\0');
  w.TrimRight();
  EXPECT_EQ(w.GetString(), piece);
  EXPECT_EQ(w.Append(u'b'), 1);
  EXPECT_EQ(w.GetString(), piece + u"b");
  w.Reset();
  EXPECT_EQ(w.Position(), 0);
  EXPECT_EQ(w.Data()[0], u'\0');
  EXPECT_EQ(w.GetString(), u"");
}

TEST(JsonWriters, CountingSinkCounts) {
  TJsonWriterFake w;
  EXPECT_EQ(w.Append(u"abc", 3), 3);
  EXPECT_EQ(w.Append(u"de"), 5);
  EXPECT_EQ(w.size(), 5);
  w.Reset();
  EXPECT_EQ(w.size(), 0);
}

TEST(JsonWriters, SaveToStreamEscapedIsAsciiAndUnescapedIsUtf16WithBom) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutS(u"name", u"\u0410/\u00e9");

  rtl::TMemoryStream escaped;
  EXPECT_EQ(o->SaveTo(&escaped), 25);
  EXPECT_EQ(StreamBytes(escaped), "{\"name\":\"\\u0410\\/\\u00e9\"}");

  rtl::TMemoryStream wide;
  const rtl::String text = o->AsJSon(false, false);
  EXPECT_EQ(o->SaveTo(&wide, false, false), static_cast<rtl::Integer>(2 + 2 * text.size()));
  const std::string bytes = StreamBytes(wide);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
  rtl::String decoded;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    decoded +=
        static_cast<rtl::Char>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  EXPECT_EQ(decoded, u"{\"name\":\"\u0410/\u00e9\"}");
}

TEST(JsonWriters, EightBitSinkWritesUtf8) {
  rtl::TMemoryStream s;
  TJsonAnsiWriterStream w(&s);
  const rtl::String text = u"a\u00e9\u0410\U0001F600";
  EXPECT_EQ(w.Append(text.data(), static_cast<rtl::Integer>(text.size())), 9);
  EXPECT_EQ(w.Append(u"z"), 1);
  EXPECT_EQ(StreamBytes(s), "a\xC3\xA9\xD0\x90\xF0\x9F\x98\x80z");
  // A long piece goes through the heap buffer and stays whole.
  const rtl::String many(2000, u'\u0410');
  EXPECT_EQ(w.Append(many.data(), 2000), 4000);
  w.Reset();
  EXPECT_EQ(s.Size(), 0);
}

TEST(JsonWriters, SaveToFileWritesTheText) {
  TempDir dir;
  const rtl::String path = dir.File("out.json");
  EXPECT_EQ(SmallObject()->SaveTo(path, true), 25);
  rtl::TFileStream f(path, rtl::fmOpenRead);
  std::string bytes(static_cast<std::size_t>(f.Size()), '\0');
  f.ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  EXPECT_EQ(bytes, "{\r\n \"b\": \"x\",\r\n \"a\": 1\r\n}");
}

TEST(JsonWriters, SaveToSocketSendsUtf8AndReportsFailure) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutS(u"n", u"\u00e9");
  EXPECT_EQ(o->SaveTo(fds[0], false, false), 10);
  char buf[64];
  const ssize_t got = ::recv(fds[1], buf, sizeof buf, 0);
  EXPECT_EQ(std::string(buf, got > 0 ? static_cast<std::size_t>(got) : 0), "{\"n\":\"\xC3\xA9\"}");
  // A closed peer: no SIGPIPE, and the failure is not hidden by later pieces.
  ::close(fds[1]);
  EXPECT_EQ(o->SaveTo(fds[0]), 0);
  TJsonWriterSock w(fds[0]);
  EXPECT_EQ(w.Append(u"a", 1), -1);
  EXPECT_EQ(w.Append(u"b", 1), -1);
  ::close(fds[0]);
}

namespace {

// Random finite doubles, half of them any bit pattern and half numbers of few digits,
// where ties of the 16th digit and the parser's fixed-point reading both happen.
class TDoubleSource {
 public:
  double Next() {
    for (;;) {
      FSeed ^= FSeed << 13;
      FSeed ^= FSeed >> 7;
      FSeed ^= FSeed << 17;
      double d;
      if (++FCount % 2 == 0) {
        std::memcpy(&d, &FSeed, sizeof d);
        if (!std::isfinite(d)) continue;
      } else {
        d = static_cast<double>(FSeed % 100000000000000000ull) / std::pow(10.0, static_cast<double>(FSeed % 23));
        if (FSeed & 1024) d = -d;
      }
      return d;
    }
  }

 private:
  std::uint64_t FSeed = 88172645463325252ull;
  std::uint64_t FCount = 0;
};

double ReadBack(const rtl::String& text) {
  const std::string bytes = rtl::StringToUtf8(text);
  double d = 0;
  std::from_chars(bytes.data(), bytes.data() + bytes.size(), d);
  return d;
}

}  // namespace

TEST(JsonWriters, FloatToJsonTextKeepsFifteenDigitTextsAndRoundTripsTheRest) {
  // Where the platform's general format with 15 digits already reads back, its text is
  // the writer's; elsewhere the writer adds the digits that make the double read back.
  // A subnormal has fewer digits of its own than 15, and a negative zero a sign the
  // general format drops: both are written with their own shortest text instead.
  std::vector<double> values = {-0.0,
                                0.00001,
                                0.0000099999999999999995,
                                999999999999999.5,
                                1e15,
                                0.5,
                                0.125,
                                2.5e-5,
                                1.0000000000000005,
                                123456789012345.6,
                                1e-5 * 0.99999999999999999,
                                5e-324,
                                1.7976931348623157e308};
  TDoubleSource source;
  for (int i = 0; i < 20000; ++i) values.push_back(source.Next());
  const rtl::TFormatSettings dot;
  for (double d : values) {
    const rtl::String fifteen = rtl::FloatToStrF(d, rtl::ffGeneral, 15, 0, dot);
    const rtl::String text = FloatToJsonText(d);
    const bool ownText = d == 0 ? std::signbit(d) : std::fabs(d) < std::numeric_limits<double>::min();
    if (ReadBack(fifteen) == d && !ownText) {
      ASSERT_EQ(text, fifteen) << std::hexfloat << d;
    } else {
      ASSERT_EQ(ReadBack(text), d) << std::hexfloat << d;
      // Fixed notation from 0.00001 up to 15 integer digits, as for every double.
      const bool fixed = d == 0 || (std::fabs(d) >= 1e-5 && std::fabs(d) < 1e15);
      ASSERT_EQ(text.find(u'E') == rtl::String::npos, fixed) << rtl::StringToUtf8(text);
    }
  }
}

namespace {

// The text of a double laid out by plain string steps from the standard library's
// shortest digits: the notation the writer promises, reached another way.
std::string LaidOutShortest(double d) {
  if (d == 0) return std::signbit(d) ? "-0" : "0";
  char text[64];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(d), std::chars_format::scientific).ptr;
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  const int n = static_cast<int>(digits.size());
  std::string out = std::signbit(d) ? "-" : "";
  if (exponent < -5 || exponent >= 15) {
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (n <= exponent + 1) return out + digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
  return out + digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

}  // namespace

// Doubles at the edges of each notation and of the digit counts: subnormals, the ends of
// fixed notation, whole numbers stored as doubles up to 2^53 and past it, values that
// need all seventeen digits, and powers of ten with their neighbours across the range,
// each with the point at every place.
TEST(JsonWriters, FloatTextsAtTheEdgesOfEachNotation) {
  const double min = std::numeric_limits<double>::min();
  std::vector<double> values = {-0.0,
                                std::numeric_limits<double>::denorm_min(),
                                std::nextafter(min, 0.0),
                                min,
                                1e-310,
                                std::numeric_limits<double>::max(),
                                1e-5,
                                std::nextafter(1e-5, 0.0),
                                0.00001234567890123,
                                1e15,
                                std::nextafter(1e15, 0.0),
                                999999999999999.0,
                                999999999999999.9,
                                1e16,
                                std::nextafter(1e16, 0.0),
                                std::nextafter(1e16, HUGE_VAL),
                                9007199254740992.0,
                                9007199254740994.0,
                                123456789012345.0,
                                12345678901234.5,
                                1.0,
                                7.0,
                                100.0,
                                0.1 + 0.2,
                                1.0 / 3,
                                2.0 / 3,
                                std::nextafter(1.0, 2.0),
                                1e100,
                                1e-100,
                                1.5e300};
  for (int e = -324; e <= 308; ++e)
    for (const double m : {1.0, 1.25, 9.87654321, 1.2345678901234567}) {
      const double p = m * std::pow(10.0, e);
      values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
    }
  for (const double d : values) {
    if (!std::isfinite(d)) continue;
    for (const double x : {d, -d}) ASSERT_EQ(rtl::StringToUtf8(FloatToJsonText(x)), LaidOutShortest(x)) << std::hexfloat << x;
  }
}

// A negative zero and the subnormals, the smallest and the largest among them, come back
// from the writer's text through the parser as the same double, the zero with its sign.
TEST(JsonWriters, NegativeZeroAndSubnormalsReadBackExactly) {
  const double values[] = {-0.0, 0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 1e-310, 3.3e-320,
                           2.2250738585072009e-308, std::numeric_limits<double>::min()};
  const IJsonObject list = TJsonObject::Create(stArray);
  for (double d : values) list->AsArray()->Add(d);
  const IJsonObject back = JsonFromText(list->AsJSon());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->AsArray()->Length(), static_cast<rtl::Integer>(std::size(values)));
  for (rtl::Integer i = 0; i < back->AsArray()->Length(); ++i) {
    const double d = values[i];
    const double got = back->AsArray()->GetD(i);
    EXPECT_EQ(got, d) << std::hexfloat << d;
    EXPECT_EQ(std::signbit(got), std::signbit(d)) << std::hexfloat << d;
  }
}

// What a value writes, the parser reads back as the same double, whichever kind (integer,
// fixed amount or double) the text is read as.
TEST(JsonWriters, AMillionDoublesReadBackUnchanged) {
  TDoubleSource source;
  constexpr int kBatches = 1000;
  constexpr int kPerBatch = 1000;
  std::vector<double> batch(kPerBatch);
  for (int b = 0; b < kBatches; ++b) {
    const IJsonObject list = TJsonObject::Create(stArray);
    for (double& d : batch) list->AsArray()->Add(d = source.Next());
    const IJsonObject back = JsonFromText(list->AsJSon());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->AsArray()->Length(), kPerBatch);
    for (int i = 0; i < kPerBatch; ++i)
      ASSERT_EQ(back->AsArray()->GetD(i), batch[i]) << std::hexfloat << batch[i] << " written as "
                                                    << rtl::StringToUtf8(back->AsArray()->GetO(i)->AsJSon());
  }
}

namespace {

// Fails on the n-th piece, as a stream that runs out of room would.
class TFailingWriter : public TJsonWriter {
 public:
  explicit TFailingWriter(int failAt) : FFailAt(failAt) {}
  using TJsonWriter::Append;
  rtl::Integer Append(const rtl::Char*, rtl::Integer Size) override {
    if (++FCalls == FFailAt) throw rtl::Exception(u"disk full");
    return Size;
  }
  void Reset() override {}

 private:
  int FFailAt;
  int FCalls = 0;
};

}  // namespace

TEST(JsonWriters, ProcessingMarksAreClearedWhenTheSinkRaises) {
  IJsonObject o = NestedObject();
  IJsonObject b = o->AsObject()->GetO(u"b");
  IJsonObject d = b->AsObject()->GetO(u"d");
  for (int failAt = 1; failAt < 12; ++failAt) {
    TFailingWriter w(failAt);
    EXPECT_THROW(o->WriteTo(&w, false, true, 0), rtl::Exception);
    EXPECT_FALSE(o->Processing());
    EXPECT_FALSE(b->Processing());
    EXPECT_FALSE(d->Processing());
  }
  EXPECT_EQ(o->AsJSon(), u"{\"e\":{},\"b\":{\"d\":[1,2],\"c\":1},\"a\":[]}");
}
