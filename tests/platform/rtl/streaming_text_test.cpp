/*
 * Checks the text form of component streams against the binary one: conversion both ways, the
 * errors for input that cannot be converted, and the detection of a stream's format. The usual
 * check converts text to binary, then to text and to binary again, and compares the bytes, so it
 * covers tags and widths as well as values. Several tests also read the bytes into a TWidget to
 * show that the values reach its properties. The fixture registers the classes before each test,
 * and StreamOf hands out a stream that stands at its start.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/exceptions.h"
#include "tests/platform/rtl/streaming_fixtures.h"

namespace streaming_test {
namespace {

using rtl::Owned;

class StreamingTextTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }

  static std::unique_ptr<rtl::TMemoryStream> StreamOf(const std::string& Bytes) {
    auto s = std::make_unique<rtl::TMemoryStream>();
    if (!Bytes.empty()) s->WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    s->SetPosition(0);
    return s;
  }
};

// Every kind of value, a child with a position and an inherited one, and texts that need
// escapes.
const char kForm[] =
    "object Main: TWidget\n"
    "  Tag = -7\n"
    "  Count = 3\n"
    "  Caption = 'It''s '#233't'#10\n"
    "  Ratio = 1.25\n"
    "  Scale = 0.5s\n"
    "  Price = 12.3456c\n"
    "  Big = 1099511627776\n"
    "  Shape = shTriangle\n"
    "  Shapes = [shCircle, shTriangle]\n"
    "  Enabled = False\n"
    "  Value = 45000.25d\n"
    "  Bars = <\n"
    "    item\n"
    "      Caption = 'first'\n"
    "      Width = 80\n"
    "    end\n"
    "    item\n"
    "    end>\n"
    "  Buddy = Child\n"
    "  Font.Size = 12\n"
    "  Widths = (\n"
    "    10\n"
    "    -70000)\n"
    "  Data = {\n"
    "    0001FEFF}\n"
    "  object Child: TWidget [0]\n"
    "    Value = Null\n"
    "  end\n"
    "end\n";

TEST_F(StreamingTextTest, TextAndBinaryConvertBothWaysWithoutLoss) {
  // kForm is laid out exactly as ToText prints it, so a change of indentation, number format or
  // line breaks in the converter shows up here as a difference.
  const std::string binary = ToBinary(kForm);
  EXPECT_EQ(ToText(binary), kForm);
  EXPECT_EQ(ToBinary(ToText(binary)), binary);
  // A component without a name, as a wrapper that only carries a collection is written.
  EXPECT_EQ(ToText(ToBinary("object TWidget\nend")), "object TWidget\nend\n");

  Owned<rtl::TComponent> read(ReadBack(binary, nullptr));
  auto* w = dynamic_cast<TWidget*>(read.get());
  ASSERT_NE(w, nullptr);
  // In the text, two quotes in a row stand for one, #233 for é and #10 for the line feed.
  EXPECT_EQ(w->Caption(), u"It's \u00e9t\n");
  // A currency counts ten-thousandths: 12.3456 is held as 123456.
  EXPECT_EQ(w->Price().Raw(), 123456);
  EXPECT_EQ(w->Scale(), 0.5f);
  EXPECT_EQ(w->Value().VarType(), rtl::varDate);
  EXPECT_EQ(w->Shapes(), (TShapes{shCircle, shTriangle}));
  EXPECT_EQ(w->Data, (rtl::TBytes{0, 1, 0xFE, 0xFF}));
  // 10 fits one byte and -70000 needs four, so the list mixes integer widths.
  EXPECT_EQ(w->Widths, (std::vector<Integer>{10, -70000}));
  // The form names Child before the object itself appears, so the reference cannot be resolved
  // until the child has been read.
  EXPECT_EQ(w->Buddy(), w->Components(0));
  EXPECT_TRUE(rtl::VarIsNull(static_cast<TWidget*>(w->Components(0))->Value()));
}

TEST_F(StreamingTextTest, WriterOutputSurvivesTheTextForm) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  w->SetName(u"W");
  // An unpaired surrogate is not valid UTF-16, yet it has to survive the text form, as does the
  // proper pair of the emoji.
  w->SetCaption(String(u"\u0416 lone \xDC00 and emoji \U0001F600"));
  w->SetRatio(0.1);
  w->SetBig(-(rtl::Int64{1} << 62));
  // Raw -5 is -0.0005: the whole part is 0, so the sign in the text cannot come from it.
  w->SetValue(rtl::Variant(rtl::Currency::FromRaw(-5)));
  const std::string binary = Stream(w.get());
  EXPECT_EQ(ToBinary(ToText(binary)), binary);
}

// A one-component stream of one property, with the names given.
std::string FormOf(const String& ClassName, const String& Name, const String& Property,
                   const std::function<void(rtl::TWriter&)>& WriteValue) {
  rtl::TMemoryStream s;
  // Writing the parts by hand allows names that no text could supply. The first WriteListEnd below
  // closes the property list, the second the list of child components.
  rtl::TWriter w(&s);
  w.WriteSignature();
  w.WriteStr(ClassName);
  w.WriteStr(Name);
  w.WriteStr(Property);
  WriteValue(w);
  w.WriteListEnd();
  w.WriteListEnd();
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

TEST_F(StreamingTextTest, NamesTheTextCannotReadBackAreRefusedOnConversion) {
  const auto count = [](rtl::TWriter& w) { w.WriteInteger(1); };
  const auto ident = [](const String& Ident) { return [Ident](rtl::TWriter& w) { w.WriteIdent(Ident); }; };
  const auto set = [](const String& Member) {
    return [Member](rtl::TWriter& w) {
      w.WriteValue(rtl::vaSet);
      w.WriteStr(Member);
      w.WriteStr(u"");
    };
  };
  // Each form spoils one name: a space, an empty class name, a hyphen, a leading digit, a word the
  // text reserves, or a comma that would read back as two set members.
  const std::string refused[] = {
      FormOf(u"T Widget", u"Main", u"Count", count), FormOf(u"", u"Main", u"Count", count),
      FormOf(u"TWidget", u"a-b", u"Count", count),   FormOf(u"TWidget", u"1st", u"Count", count),
      FormOf(u"TWidget", u"Main", u"Co unt", count), FormOf(u"TWidget", u"Main", u"End", count),
      FormOf(u"TWidget", u"Main", u"object", count), FormOf(u"TWidget", u"Main", u"Shape", ident(u"1x")),
      FormOf(u"TWidget", u"Main", u"Shape", ident(u"sh Circle")),
      FormOf(u"TWidget", u"Main", u"Shapes", set(u"a,b")),
  };
  for (const std::string& form : refused) EXPECT_THROW(ToText(form), rtl::EReadError) << form;

  // An empty component name and a sub-object's property are what the text writes too.
  const std::string fine = FormOf(u"TWidget", u"", u"Font.Size", count);
  EXPECT_EQ(ToText(fine), "object TWidget\n  Font.Size = 1\nend\n");
  EXPECT_EQ(ToBinary(ToText(fine)), fine);
  // In a collection item only "end" ends the properties, and any integer is an index.
  const std::string item = ToBinary(
      "object Main: TWidget\n"
      "  Bars = <\n"
      "    item [4294967296]\n"
      "      inherited = 1\n"
      "    end>\n"
      "end\n");
  // 4294967296 is 2^32, so the index must survive beyond 32 bits, and inherited is a plain
  // property name here although it can open an object elsewhere.
  EXPECT_EQ(ToBinary(ToText(item)), item);
}

TEST_F(StreamingTextTest, SubnormalFloatsConvertBothWays) {
  // The three values lie below the smallest normal extended, single and double; 1e-45 rounds to
  // the smallest single, about 1.4e-45.
  const std::string text =
      "object Main: TWidget\n"
      "  Ratio = 1.42763197622259953e-4933\n"
      "  Scale = 1e-45s\n"
      "  Value = 5e-324d\n"
      "end\n";
  const std::string binary = ToBinary(text);
  EXPECT_EQ(ToBinary(ToText(binary)), binary);
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  ReadBack(binary, w.get());
  // Ratio is not checked: its field is a double, and 1.4e-4933 is far below what a double can
  // hold.
  EXPECT_GT(w->Scale(), 0.0f);
  // A value that underflows to nothing is no number the writer makes.
  EXPECT_THROW(ToBinary("object Main: TWidget\n  Ratio = 1e-6000\nend\n"), rtl::EParserError);
}

TEST_F(StreamingTextTest, CurrencyTextCoversTheWholeRange) {
  // The first two are the ends of the 64-bit raw value. A double has a 53-bit mantissa, so a
  // detour through one would change the upper end.
  const std::pair<const char*, rtl::Int64> values[] = {
      {"-922337203685477.5808c", INT64_MIN},
      {"922337203685477.5807c", INT64_MAX},
      {"626880316711959.8144c", 6268803167119598144},
  };
  for (const auto& [text, raw] : values) {
    const std::string binary = ToBinary(std::string("object Main: TWidget\n  Price = ") + text + "\nend\n");
    EXPECT_EQ(ToBinary(ToText(binary)), binary) << text;
    Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
    ReadBack(binary, w.get());
    EXPECT_EQ(w->Price().Raw(), raw) << text;
  }
  // The first two lie one ten-thousandth past either end; the third is too large for 64 bits even
  // before scaling.
  for (const char* text : {"922337203685477.5808c", "-922337203685477.5809c", "99999999999999999999c"})
    EXPECT_THROW(ToBinary(std::string("object Main: TWidget\n  Price = ") + text + "\nend\n"), rtl::EParserError)
        << text;
}

TEST_F(StreamingTextTest, ReadTextMayHoldUtf8AndASignature) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  auto s = StreamOf("\xEF\xBB\xBF  object W: TWidget\r\n  Caption = 'Ж' + '!'\r\nend\r\n");
  EXPECT_EQ(rtl::TestStreamFormat(s.get()), rtl::sofUTF8Text);
  rtl::ReadComponentFromStream(w.get(), s.get(), nullptr);
  EXPECT_EQ(w->Caption(), u"Ж!");
}

TEST_F(StreamingTextTest, StreamFormatsAreTold) {
  struct Case {
    std::string Bytes;
    rtl::TStreamOriginalFormat Format;
  };
  // The explicit length 12 covers four signature letters, the length byte 7 and the seven letters
  // of TWidget. Keywords count in either case and after blanks, but must be whole words, so
  // objects is unknown.
  const Case cases[] = {
      {std::string("VDC1\x07TWidget", 12), rtl::sofBinary},
      {"object W: TWidget end", rtl::sofText},
      {"\n\tINHERITED W: TWidget end", rtl::sofText},
      {"inline W: TWidget end", rtl::sofText},
      {"\xEF\xBB\xBFobject W: TWidget end", rtl::sofUTF8Text},
      {"objects", rtl::sofUnknown},
      {"", rtl::sofUnknown},
      {"<xml/>", rtl::sofUnknown},
  };
  for (const Case& c : cases) {
    auto s = StreamOf(c.Bytes);
    EXPECT_EQ(rtl::TestStreamFormat(s.get()), c.Format) << c.Bytes;
    // Detection must put the position back, since the caller goes on to read from there.
    EXPECT_EQ(s->Position(), 0);
  }

  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  auto s = StreamOf("<xml/>");
  try {
    rtl::ReadComponentFromStream(w.get(), s.get(), nullptr);
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid stream format.");
  }
}

TEST_F(StreamingTextTest, AReadErrorInTextGoesToTheHandlerAndEarlierPropertiesStay) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  auto s = StreamOf(
      "object W: TWidget\n"
      "  Count = 4\n"
      "  Bogus = 1\n"
      "  Caption = 'later'\n"
      "end\n");
  std::vector<String> handled;
  rtl::TReadErrorHandler handler = [&](const rtl::Exception& e) { handled.push_back(e.Message()); };
  rtl::ReadComponentFromStream(w.get(), s.get(), handler);
  EXPECT_EQ(handled, std::vector<String>{u"Property Bogus does not exist"});
  EXPECT_EQ(w->Count(), 4);
  // Caption stands after the faulty line and is not applied: the handler takes the error but does
  // not resume the read.
  EXPECT_EQ(w->Caption(), u"");
  // The loading state has to be left even when reading stopped early.
  EXPECT_FALSE(w->ComponentState().Contains(rtl::csLoading));

  // Without a handler the error propagates.
  auto again = StreamOf("object W: TWidget\n  Bogus = 1\nend\n");
  EXPECT_THROW(rtl::ReadComponentFromStream(w.get(), again.get(), nullptr), rtl::EReadError);
}

TEST_F(StreamingTextTest, SyntaxErrorsNameTheLine) {
  struct Case {
    const char* Text;
    const char16_t* Message;
  };
  const Case cases[] = {
      {"object W: TWidget\n  Count 3\nend", u"'=' expected on line 2"},
      {"object W: TWidget\n  Caption = 'open\nend", u"Unterminated string on line 2"},
      {"object W: TWidget\n  Data = {0G}\nend", u"Invalid binary value on line 2"},
      {"object W: TWidget\n  Data = {012}\nend", u"Invalid binary value on line 2"},
      {"object W: TWidget\n  Count = 12x\nend", u"Invalid number on line 2"},
      {"object W: TWidget\n  Count = 3\n", u"Identifier expected on line 3"},
      // Null's binary tag would end the list.
      {"object W: TWidget\n  Widths = (\n    1\n    null\n    2)\nend", u"Invalid property value on line 4"},
  };
  for (const Case& c : cases) {
    try {
      ToBinary(c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const rtl::EParserError& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Text;
    }
  }
}

}  // namespace
}  // namespace streaming_test
