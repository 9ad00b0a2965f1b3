/*
 * Pins the byte layout that TWriter gives single values and checks how TReader takes them back,
 * with no components involved. Written runs a callback on a writer over a fresh stream and returns
 * the bytes; TReading puts given bytes under a reader. Expected bytes are spelled out where the
 * layout itself matters, and otherwise values are written, read and compared. The later tests feed
 * unknown tags, values of the wrong kind and cut-off data, and expect EReadError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"

namespace {

using rtl::Integer;
using rtl::String;
using rtl::TReader;
using rtl::TWriter;
using rtl::Variant;

template <std::size_t N>
std::string Bytes(const char (&Literal)[N]) {
  // N counts the literal's closing zero, which is dropped; zeros inside stay, so the literal
  // "\x02\x00" gives two bytes, where a plain C string would stop after the first.
  return std::string(Literal, N - 1);
}

// What Write puts on a fresh stream.
template <class F>
std::string Written(F Write) {
  rtl::TMemoryStream s;
  TWriter writer(&s);
  Write(writer);
  // The bytes are taken while the writer still exists, so this relies on its having passed
  // everything to the stream by then.
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// A reader over Data, kept with its stream.
struct TReading {
  explicit TReading(const std::string& Data) : Reader(&Stream) {
    if (!Data.empty()) Stream.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
    Stream.SetPosition(0);
  }
  // Stream must stay declared before Reader, which is built on its address and has to go first on
  // destruction.
  rtl::TMemoryStream Stream;
  TReader Reader;
};

void ExpectReadError(const std::function<void()>& Action, const String& Message) {
  try {
    Action();
    ADD_FAILURE() << "no error";
  } catch (const rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), Message);
  }
}

TEST(StreamingValuesTest, IntegersTakeTheSmallestWidth) {
  struct Case {
    rtl::Int64 Value;
    std::string Bytes;
  };
  // The first byte is the tag, the rest the value with its low byte first. Ranges are signed: -128
  // still fits one byte, 128 needs two, and 2147483648, one past the signed 32-bit limit, takes
  // eight.
  const Case cases[] = {
      {0, Bytes("\x02\x00")},
      {-128, Bytes("\x02\x80")},
      {128, Bytes("\x03\x80\x00")},
      {-32769, Bytes("\x04\xFF\x7F\xFF\xFF")},
      {2147483648LL, Bytes("\x13\x00\x00\x00\x80\x00\x00\x00\x00")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteInteger(c.Value); }), c.Bytes) << c.Value;
    TReading r(c.Bytes);
    EXPECT_EQ(r.Reader.ReadInt64(), c.Value);
  }
}

TEST(StreamingValuesTest, ListsBinaryAndNilUseTheFixedTags) {
  EXPECT_EQ(Written([](TWriter& w) {
              w.WriteListBegin();
              w.WriteInteger(5);
              w.WriteListEnd();
            }),
            Bytes("\x01\x02\x05\x00"));
  // The length takes four bytes, low byte first. It counts bytes for texts too: é further down has
  // length 2 because it is stored as UTF-8.
  EXPECT_EQ(Written([](TWriter& w) { w.WriteBinary({1, 2, 3}); }), Bytes("\x0A\x03\x00\x00\x00\x01\x02\x03"));
  EXPECT_EQ(Written([](TWriter& w) { w.WriteVariant(Variant::Unassigned()); }), Bytes("\x0D"));
  EXPECT_EQ(Written([](TWriter& w) { w.WriteVariant(Variant::Null()); }), Bytes("\x00"));
  EXPECT_EQ(Written([](TWriter& w) { w.WriteString(u"\u00e9"); }), Bytes("\x14\x02\x00\x00\x00\xC3\xA9"));

  // Null has the same byte, 0, as the end of a list; read as a variant it must come back as Null
  // and stay distinct from Unassigned.
  TReading r(Bytes("\x0D\x00"));
  EXPECT_EQ(r.Reader.ReadVariant().VarType(), rtl::varEmpty);
  EXPECT_EQ(r.Reader.ReadVariant().VarType(), rtl::varNull);
}

TEST(StreamingValuesTest, VariantsReadBackWithTheirValues) {
  const Variant values[] = {Variant(42),
                            Variant(-100000),
                            Variant(static_cast<long long>(1) << 40),
                            Variant(2.5),
                            Variant(0.1f),
                            Variant(rtl::Currency::FromRaw(-123456789)),
                            Variant::FromDate(45000.25),
                            Variant(true),
                            Variant(false),
                            Variant(u"text \u0416"),
                            Variant("ansi"),
                            Variant(String(u"lone \xD800 surrogate"))};
  for (const Variant& v : values) {
    const std::string bytes = Written([&](TWriter& w) { w.WriteVariant(v); });
    TReading r(bytes);
    const Variant back = r.Reader.ReadVariant();
    EXPECT_EQ(back, v) << rtl::StringToUtf8(rtl::VarToStr(v));
    EXPECT_EQ(r.Stream.Position(), r.Stream.Size());
  }
  // Kinds that are more than a number or a text are refused, not written half.
  rtl::TMemoryStream s;
  TWriter w(&s);
  EXPECT_THROW(w.WriteVariant(rtl::VarArrayOf({1, 2})), rtl::EWriteError);
  // The refusal has to come before the tag is written, or the stream would hold half a value.
  EXPECT_EQ(s.Size(), 0);
}

TEST(StreamingValuesTest, FloatsKeepEveryBitOfTheExtendedForm) {
  // -1e4000 and the extremes lie outside the range of a double and 1/3 fills the whole mantissa,
  // so a detour through double would be noticed.
  const rtl::Extended values[] = {0.0L,
                                  -0.0L,
                                  1.0L / 3.0L,
                                  -1e4000L,
                                  std::numeric_limits<rtl::Extended>::denorm_min(),
                                  std::numeric_limits<rtl::Extended>::max(),
                                  std::numeric_limits<rtl::Extended>::infinity()};
  for (rtl::Extended v : values) {
    TReading r(Written([&](TWriter& w) { w.WriteFloat(v); }));
    const rtl::Extended back = r.Reader.ReadFloat();
    EXPECT_EQ(back, v);
    // -0.0 compares equal to 0.0, so the sign is checked apart.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  TReading nan(Written([](TWriter& w) { w.WriteFloat(std::numeric_limits<rtl::Extended>::quiet_NaN()); }));
  EXPECT_TRUE(std::isnan(nan.Reader.ReadFloat()));
}

TEST(StreamingValuesTest, SkippingAnUnknownValueRaisesInvalidPropertyValue) {
  TReading r(Bytes("\x7F"));
  ExpectReadError([&] { r.Reader.SkipValue(); }, u"Invalid property value");
}

TEST(StreamingValuesTest, ABytePastTheKnownTagsIsNoValue) {
  // 0xF0 and up start a component's flags byte, which only the component header reads.
  for (const char tag : {'\x16', '\x7F', '\xF0', '\xF3', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(tag)));
    TReading r(std::string(1, tag));
    ExpectReadError([&] { r.Reader.NextValue(); }, u"Invalid property value");
    // The bad tag sits inside an otherwise complete list, so skipping has to look at the elements
    // too.
    TReading list(std::string("\x01") + tag + '\x00');
    ExpectReadError([&] { list.Reader.SkipValue(); }, u"Invalid property value");
    TReading variant(std::string(1, tag));
    ExpectReadError([&] { variant.Reader.ReadVariant(); }, u"Invalid property value");
  }
}

TEST(StreamingValuesTest, SkipValuePassesOverNestedValues) {
  const std::string bytes = Written([](TWriter& w) {
    w.WriteListBegin();
    w.WriteString(u"a");
    w.WriteBinary({1, 2});
    w.WriteValue(rtl::vaSet);
    w.WriteStr(u"x");
    w.WriteStr(u"");
    w.WriteValue(rtl::vaCollection);
    w.WriteListBegin();
    w.WriteStr(u"P");
    w.WriteFloat(1.5L);
    // The three ends close, in turn, the item's properties, the collection and the outer list.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteInteger(7);
  });
  TReading r(bytes);
  r.Reader.SkipValue();
  // Reading 7 shows that the skip stopped right behind the outer list's end and not at an inner
  // one.
  EXPECT_EQ(r.Reader.ReadInteger(), 7);
}

TEST(StreamingValuesTest, AValueOfTheWrongKindIsSkippedAndRaises) {
  // Each read meets an integer it does not take: the integer is passed over and the
  // stream stands at the value after it.
  const std::function<void(TReader&)> reads[] = {
      [](TReader& r) { r.ReadListBegin(); }, [](TReader& r) { r.ReadListEnd(); }, [](TReader& r) { r.ReadString(); },
      [](TReader& r) { r.ReadBoolean(); },   [](TReader& r) { r.ReadIdent(); },   [](TReader& r) { r.ReadBinary(); },
  };
  for (const auto& read : reads) {
    // 03 00 01 is the integer 256 in two bytes and 09 is True. If a failed read passed over just
    // the tag, the next read would meet 00 and not the boolean.
    TReading r(Bytes("\x03\x00\x01\x09"));
    ExpectReadError([&] { read(r.Reader); }, u"Invalid property value");
    EXPECT_TRUE(r.Reader.ReadBoolean());
  }
}

// The first text claims 2147483647 bytes and supplies three; its literal is split because a, b and
// c would otherwise count as hex digits of the escape. In the second, each of the 100000 bytes
// opens another list, and skipping them must end in an EReadError, not in an exhausted stack.
TEST(StreamingValuesTest, DamagedStreamsFailCleanly) {
  // A text claiming more bytes than the stream holds; lists nested past any sense; a
  // stream without the signature.
  TReading huge(
      Bytes("\x14\xFF\xFF\xFF\x7F"
            "abc"));
  ExpectReadError([&] { huge.Reader.ReadString(); }, u"Stream read error");
  TReading deep(std::string(100000, '\x01'));
  EXPECT_THROW(deep.Reader.SkipValue(), rtl::EReadError);
  TReading unsigned_stream(Bytes("XYZ0"));
  ExpectReadError([&] { unsigned_stream.Reader.ReadSignature(); }, u"Invalid stream format.");
}

}  // namespace
