/*
 * Checks component streaming from end to end: widgets are written to bytes, read into a new or an
 * existing root, and turned to and from text where that form is easier to compare or to write by
 * hand. Several tests begin with RichWidget and look at what was written, what the read changed
 * and what it left alone. Others set hooks on a reader of their own, examine the published
 * property descriptors, or feed in values and bytes that have to be refused.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "tests/platform/rtl/streaming_fixtures.h"

namespace streaming_test {
namespace {

using rtl::Owned;

template <std::size_t N>
std::string Bytes(const char (&Literal)[N]) {
  // Passing the length keeps zero bytes inside the literal, where a plain C string would end, and
  // N - 1 drops the terminator. A literal of 13 bytes has N = 14 and gives a string of 13.
  return std::string(Literal, N - 1);
}

class StreamingComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    // The log is shared between tests, so what an earlier one left is dropped here.
    Log().clear();
  }

  // A widget with something in every kind of property, two bars (the second at its
  // defaults), a changed sub-object, both extra properties and a child it references.
  static Owned<TWidget> RichWidget() {
    Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
    w->SetName(u"Main");
    w->SetCount(3);
    // A letter outside ASCII, quotes and a line break make sure that the round trip does not
    // depend on plain text.
    w->SetCaption(u"Caf\u00e9 'quoted'\n");
    w->SetNote(u"noted");
    w->SetRatio(1.25);
    w->SetScale(0.5f);
    w->SetPrice(rtl::Currency::FromRaw(123456));
    // Needs more than 32 bits, so a value cut to an Integer on the way would show.
    w->SetBig(rtl::Int64{1} << 40);
    w->SetShape(shTriangle);
    w->SetShapes({shCircle, shTriangle});
    w->SetEnabled(false);
    w->SetValue(rtl::Variant(u"v"));
    w->SetTag(-7);
    w->AddBar(u"first", 80, shSquare);
    w->AddBar(u"");
    w->Font()->SetSize(12);
    // The three values need one, two and four bytes, so the list is not tested with a single
    // integer size.
    w->Widths = {10, 300, -70000};
    w->Data = {0, 1, 2, 0xFE, 0xFF};
    // The widget owns the child, which is how it comes to be streamed with the widget and freed
    // with it.
    TWidget* child = rtl::Create<TWidget>(w.get());
    child->SetName(u"Child");
    child->SetCount(9);
    w->SetBuddy(child);
    return w;
  }
};

TEST_F(StreamingComponentTest, RoundTripKeepsEveryStoredValue) {
  Owned<TWidget> original = RichWidget();
  const std::string bytes = Stream(original.get());

  Owned<rtl::TComponent> read(ReadBack(bytes, nullptr));
  auto* w = dynamic_cast<TWidget*>(read.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Name(), u"Main");
  EXPECT_EQ(w->Count(), 3);
  EXPECT_EQ(w->Caption(), u"Caf\u00e9 'quoted'\n");
  EXPECT_EQ(w->Note(), u"noted");
  EXPECT_EQ(w->Ratio(), 1.25);
  EXPECT_EQ(w->Scale(), 0.5f);
  EXPECT_EQ(w->Price().Raw(), 123456);
  EXPECT_EQ(w->Big(), rtl::Int64{1} << 40);
  EXPECT_EQ(w->Shape(), shTriangle);
  EXPECT_EQ(w->Shapes(), (TShapes{shCircle, shTriangle}));
  EXPECT_FALSE(w->Enabled());
  EXPECT_EQ(w->Value(), rtl::Variant(u"v"));
  EXPECT_EQ(w->Tag(), -7);
  ASSERT_EQ(w->Bars()->Count(), 2);
  auto* bar = static_cast<TBar*>(w->Bars()->Items(0));
  EXPECT_EQ(bar->Caption(), u"first");
  EXPECT_EQ(bar->Width(), 80);
  EXPECT_EQ(bar->Shape(), shSquare);
  // The second bar was left at its defaults, so this width comes from the new item itself and not
  // from a stored value.
  EXPECT_EQ(static_cast<TBar*>(w->Bars()->Items(1))->Width(), 64);
  EXPECT_EQ(w->Font()->Size(), 12);
  EXPECT_EQ(w->Widths, (std::vector<Integer>{10, 300, -70000}));
  EXPECT_EQ(w->Data, (rtl::TBytes{0, 1, 2, 0xFE, 0xFF}));
  ASSERT_EQ(w->ComponentCount(), 1);
  auto* child = dynamic_cast<TWidget*>(w->Components(0));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), u"Child");
  EXPECT_EQ(child->Count(), 9);
  // A root's properties come before its children in the stream, so Buddy is read before Child
  // exists. The reader has to settle the reference later, and to the new child, not the original
  // one.
  EXPECT_EQ(w->Buddy(), child);

  // Equal objects stream to equal bytes.
  EXPECT_EQ(Stream(w), bytes);
}

TEST_F(StreamingComponentTest, OnlyValuesThatPassTheStoredTestAndDifferFromTheDefaultAreWritten) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  w->SetName(u"W");
  // Stored false, and a note whose stored test fails while Count is 0.
  w->SetSecret(u"hidden");
  w->SetNote(u"not stored");
  EXPECT_EQ(ToText(Stream(w.get())), "object W: TWidget\nend\n");

  // Count does two things here: it is written itself, and being non-zero it lets Note pass its
  // stored test, so the text set earlier now appears. Secret still stays out. Enabled is written
  // because its default is true, and the bar shows only its caption because its width and shape
  // are at their defaults.
  w->SetCount(2);
  w->SetEnabled(false);
  w->AddBar(u"b");
  w->Widths = {5};
  EXPECT_EQ(ToText(Stream(w.get())),
            "object W: TWidget\n"
            "  Count = 2\n"
            "  Note = 'not stored'\n"
            "  Enabled = False\n"
            "  Bars = <\n"
            "    item\n"
            "      Caption = 'b'\n"
            "    end>\n"
            "  Widths = (\n"
            "    5)\n"
            "end\n");
}

TEST_F(StreamingComponentTest, BinaryLayoutUsesTheFixedTags) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  w->Widths = {1, 2};
  w->Data = {0xAB};
  // The header is four signature bytes, the length 7, seven letters and a zero length for the
  // missing name, 13 bytes in all. Each list value carries its own tag, so {1, 2} becomes 2 1 2 2
  // between the list marks. The literal for Data is split after \x04 because D and a are hex
  // digits and would be drawn into the escape.
  const std::string bytes = Stream(w.get());
  // Signature, class name, empty name.
  EXPECT_EQ(bytes.substr(0, 13), Bytes("VDC1\x07TWidget\x00"));
  // "Widths": list begin (1), two vaInt8 values, list end (0).
  EXPECT_NE(bytes.find(Bytes("\x06Widths\x01\x02\x01\x02\x02\x00")), std::string::npos);
  // "Data": tag 10, 32-bit little-endian count, the bytes.
  EXPECT_NE(bytes.find(Bytes("\x04"
                             "Data\x0A\x01\x00\x00\x00\xAB")),
            std::string::npos);
  // End of properties, end of children.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x00\x00", 2));
}

TEST_F(StreamingComponentTest, WithAnAncestorOnlyDifferencesAreWritten) {
  Owned<TWidget> ancestor = RichWidget();
  Owned<TWidget> descendant = RichWidget();
  // Child keeps its header even when nothing in it differs. Buddy is left out although the two
  // widgets point to two different objects: each refers to its own Child, and that counts as
  // equal.
  EXPECT_EQ(ToText(Stream(descendant.get(), ancestor.get())),
            "inherited Main: TWidget\n"
            "  inherited Child: TWidget\n"
            "  end\n"
            "end\n");

  // A default value differing from the ancestor's is written; so are changed extras.
  descendant->SetCount(0);
  descendant->Widths = {10};
  // Removing one bar makes the collection differ, and it is then written whole: the first bar
  // appears with all its values although it matches the ancestor's.
  descendant->Bars()->Delete(1);
  auto* child = static_cast<TWidget*>(descendant->Components(0));
  child->SetCaption(u"c");
  // Count is written although 0 is its default, because the comparison is with the ancestor's 3.
  // Left out, a component that starts from the ancestor's values would keep the 3.
  EXPECT_EQ(ToText(Stream(descendant.get(), ancestor.get())),
            "inherited Main: TWidget\n"
            "  Count = 0\n"
            "  Bars = <\n"
            "    item\n"
            "      Caption = 'first'\n"
            "      Width = 80\n"
            "      Shape = shSquare\n"
            "    end>\n"
            "  Widths = (\n"
            "    10)\n"
            "  inherited Child: TWidget\n"
            "    Caption = 'c'\n"
            "  end\n"
            "end\n");
}

TEST_F(StreamingComponentTest, ReadingReplacesStoredValuesAndKeepsTheOthers) {
  Owned<TWidget> source(rtl::Create<TWidget>(nullptr));
  source->SetCaption(u"new");
  source->SetShape(shSquare);
  // Only Caption and Shape differ from their defaults, so only they are in the stream. The
  // source's empty bars and widths are not written either, which is why they cannot clear the
  // target's.
  const std::string bytes = Stream(source.get());

  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  target->SetName(u"Target");
  target->SetCaption(u"old");
  target->SetCount(7);
  target->AddBar(u"kept");
  target->Widths = {1};
  EXPECT_EQ(ReadBack(bytes, target.get()), target.get());
  EXPECT_EQ(target->Caption(), u"new");
  EXPECT_EQ(target->Shape(), shSquare);
  EXPECT_EQ(target->Count(), 7);
  EXPECT_EQ(target->Bars()->Count(), 1);
  EXPECT_EQ(target->Widths, std::vector<Integer>{1});
  // The root keeps its own name.
  EXPECT_EQ(target->Name(), u"Target");
}

TEST_F(StreamingComponentTest, ACollectionInTheStreamReplacesTheItems) {
  Owned<TWidget> source(rtl::Create<TWidget>(nullptr));
  source->AddBar(u"x");
  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  target->AddBar(u"a");
  target->AddBar(u"b");
  ReadBack(Stream(source.get()), target.get());
  // The one streamed item takes the place of both a and b. Appending would give three items, and
  // matching by position would leave b behind.
  ASSERT_EQ(target->Bars()->Count(), 1);
  EXPECT_EQ(static_cast<TBar*>(target->Bars()->Items(0))->Caption(), u"x");
}

TEST_F(StreamingComponentTest, LoadedRunsForEveryComponentAfterTheWholeRead) {
  Owned<TWidget> original = RichWidget();
  const std::string bytes = Stream(original.get());
  // Drops whatever building and writing the widget may have logged, so that the list below holds
  // the read alone.
  Log().clear();
  Owned<rtl::TComponent> read(ReadBack(bytes, nullptr));
  // Setters ran while loading; Loaded ran afterwards, root first, each still loading but no
  // longer reading; nothing is loading once the read is over.
  EXPECT_EQ(Log(), (std::vector<std::string>{"set Count while loading Main", "set Count while loading Child",
                                             "loaded Main (loading)", "loaded Child (loading)"}));
  EXPECT_FALSE(read->ComponentState().Contains(rtl::csLoading));
  EXPECT_FALSE(read->Components(0)->ComponentState().Contains(rtl::csLoading));
  EXPECT_FALSE(read->ComponentState().Contains(rtl::csReading));
}

TEST_F(StreamingComponentTest, ExistingChildrenAreReusedByName) {
  Owned<TWidget> original = RichWidget();
  const std::string bytes = Stream(original.get());
  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  TWidget* child = rtl::Create<TWidget>(target.get());
  // The stream says Child, so the match has to ignore case. Finding this one keeps the pointer
  // valid and avoids a second component.
  child->SetName(u"CHILD");
  ReadBack(bytes, target.get());
  ASSERT_EQ(target->ComponentCount(), 1);
  EXPECT_EQ(target->Components(0), child);
  EXPECT_EQ(child->Count(), 9);
  EXPECT_EQ(target->Buddy(), child);
}

TEST_F(StreamingComponentTest, ReaderHooksSupplyComponents) {
  Owned<TWidget> original = RichWidget();
  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  // Already owned by the target but still without a name, so looking for Child does not find it
  // and the reader turns to the hook. The count of 1 below shows that nothing else was created.
  TWidget* supplied = rtl::Create<TWidget>(target.get());

  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, original.get());
  // Writing leaves the position at the end, so it has to go back before the reader starts.
  s.SetPosition(0);
  rtl::TReader reader(&s);
  const rtl::TClass* asked = nullptr;
  reader.OnCreateComponent = [&](rtl::TReader*, const rtl::TClass* cls, rtl::TComponent*& component) {
    asked = cls;
    component = supplied;
  };
  reader.ReadRootComponent(target.get());
  EXPECT_EQ(asked, TWidget::StaticClass());
  ASSERT_EQ(target->ComponentCount(), 1);
  EXPECT_EQ(supplied->Name(), u"Child");
  EXPECT_EQ(supplied->Count(), 9);
}

TEST_F(StreamingComponentTest, AMissingInheritedComponentGoesToOnAncestorNotFound) {
  Owned<TWidget> ancestor = RichWidget();
  Owned<TWidget> descendant = RichWidget();
  // The stream marks Child as inherited, which means it must already exist in the target. The
  // reader does not create it, so an empty widget cannot take this stream.
  const std::string bytes = Stream(descendant.get(), ancestor.get());

  Owned<TWidget> bare(rtl::Create<TWidget>(nullptr));
  EXPECT_THROW(
      {
        try {
          ReadBack(bytes, bare.get());
        } catch (const rtl::EReadError& e) {
          EXPECT_EQ(e.Message(), u"Ancestor for 'Child' not found");
          // Thrown on so that EXPECT_THROW still sees the exception after its message has been
          // checked.
          throw;
        }
      },
      rtl::EReadError);

  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  TWidget* stand_in = rtl::Create<TWidget>(target.get());
  // A name other than Child keeps the ordinary lookup from finding it, so the hook is really
  // asked.
  stand_in->SetName(u"Other");
  rtl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  s.SetPosition(0);
  rtl::TReader reader(&s);
  String missing;
  reader.OnAncestorNotFound = [&](rtl::TReader*, const String& name, const rtl::TClass*, rtl::TComponent*& c) {
    missing = name;
    c = stand_in;
  };
  reader.ReadRootComponent(target.get());
  EXPECT_EQ(missing, u"Child");
  EXPECT_EQ(target->ComponentCount(), 1);
}

TEST_F(StreamingComponentTest, AClassNotRegisteredRaisesClassNotFound) {
  Owned<TWidget> root(rtl::Create<TWidget>(nullptr));
  rtl::Create<TUnregisteredThing>(root.get())->SetName(u"Thing");
  // Writing works for a class that was never registered; only the reader has to turn the name back
  // into a class.
  const std::string bytes = Stream(root.get());

  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  try {
    ReadBack(bytes, target.get());
    FAIL() << "no error";
  } catch (const rtl::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TUnregisteredThing not found");
  }
  // Nothing half-made stays behind, and nothing is left loading.
  EXPECT_EQ(target->ComponentCount(), 0);
  EXPECT_FALSE(target->ComponentState().Contains(rtl::csLoading));

  // This time the unregistered class is the root, and with no root passed in the reader would have
  // to create it.
  Owned<TUnregisteredThing> thing(rtl::Create<TUnregisteredThing>(nullptr));
  EXPECT_THROW(ReadBack(Stream(thing.get()), nullptr), rtl::EClassNotFound);
}

TEST_F(StreamingComponentTest, AnUnknownPropertyRaisesUnlessOnErrorHandlesIt) {
  // A fancy widget's Glow is unknown to a plain widget.
  Owned<TFancyWidget> fancy(rtl::Create<TFancyWidget>(nullptr));
  fancy->SetGlow(4);
  fancy->SetCaption(u"before");
  // Widths follows Glow in the stream, so getting 3 back later shows that the reader stepped over
  // exactly the bytes of Glow's value.
  fancy->Widths = {3};
  const std::string bytes = Stream(fancy.get());

  // The stream names the fancy class, but a root passed in is filled all the same, so the read
  // fails only on reaching Glow.
  Owned<TWidget> plain(rtl::Create<TWidget>(nullptr));
  try {
    ReadBack(bytes, plain.get());
    FAIL() << "no error";
  } catch (const rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), u"Property Glow does not exist");
  }

  rtl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  s.SetPosition(0);
  rtl::TReader reader(&s);
  std::vector<String> errors;
  reader.OnError = [&](rtl::TReader*, const String& message, bool& handled) {
    errors.push_back(message);
    // Marks the error as dealt with, so the reader skips the value and carries on with the next
    // property.
    handled = true;
  };
  Owned<TWidget> target(rtl::Create<TWidget>(nullptr));
  reader.ReadRootComponent(target.get());
  EXPECT_EQ(errors, std::vector<String>{u"Property Glow does not exist"});
  // The properties on both sides of the unknown one are read.
  EXPECT_EQ(target->Caption(), u"before");
  EXPECT_EQ(target->Widths, std::vector<Integer>{3});
}

TEST_F(StreamingComponentTest, PublishedDescriptorsAreInheritedAncestorsFirst) {
  Owned<TFancyWidget> fancy(rtl::Create<TFancyWidget>(nullptr));
  std::vector<String> names;
  for (const rtl::TPropInfo* p : rtl::GetPropList(fancy.get())) names.push_back(p->Name);
  // Tag comes from a base class and stands first; Glow, from the most derived class, stands last.
  // Widths and Data are missing because they are streamed as extra properties and have no
  // descriptor.
  EXPECT_EQ(names,
            (std::vector<String>{u"Tag", u"Count", u"Caption", u"Secret", u"Note", u"Ratio", u"Scale", u"Price", u"Big",
                                 u"Shape", u"Shapes", u"Enabled", u"Value", u"Bars", u"Font", u"Buddy", u"Glow"}));

  struct Case {
    const char16_t* Name;
    rtl::TTypeKind Kind;
  };
  // The lower-case count checks that lookup ignores case. Enabled, a boolean, reports itself as an
  // enumeration.
  const Case cases[] = {{u"count", rtl::tkInteger},       {u"Caption", rtl::tkUString},   {u"Ratio", rtl::tkFloat},
                        {u"Big", rtl::tkInt64},           {u"Shape", rtl::tkEnumeration}, {u"Shapes", rtl::tkSet},
                        {u"Enabled", rtl::tkEnumeration}, {u"Value", rtl::tkVariant},     {u"Bars", rtl::tkClass},
                        {u"Buddy", rtl::tkClass}};
  for (const Case& c : cases) {
    const rtl::TPropInfo* p = rtl::GetPropInfo(fancy.get(), c.Name);
    ASSERT_NE(p, nullptr) << Utf8(c.Name);
    EXPECT_EQ(p->Kind, c.Kind) << Utf8(c.Name);
  }
  EXPECT_EQ(rtl::GetPropInfo(fancy.get(), u"Bogus"), nullptr);
  EXPECT_EQ(rtl::GetPropInfo(fancy.get(), u"Scale")->FloatType, rtl::ftSingle);
  EXPECT_EQ(rtl::GetPropInfo(fancy.get(), u"Price")->FloatType, rtl::ftCurr);
  EXPECT_EQ(rtl::GetPropInfo(fancy.get(), u"Buddy")->PropClass, TWidget::StaticClass());
  // Bars cannot be assigned and is streamed all the same: reading fills the collection that the
  // widget already has.
  EXPECT_FALSE(rtl::GetPropInfo(fancy.get(), u"Bars")->IsWritable());
  EXPECT_EQ(rtl::EnumInfoOf<TShape>()->Names, (std::vector<String>{u"shCircle", u"shSquare", u"shTriangle"}));
  EXPECT_EQ(rtl::EnumInfoOf<TShape>()->ValueOf(u"SHSQUARE"), 1);

  // Access through the descriptor reaches the instance.
  const rtl::TPropInfo* shapes = rtl::GetPropInfo(fancy.get(), u"Shapes");
  // Each bit stands for the member with that ordinal: 0b101 sets bits 0 and 2, which are shCircle
  // and shTriangle.
  shapes->SetOrd(fancy.get(), 0b101);
  EXPECT_EQ(fancy->Shapes(), (TShapes{shCircle, shTriangle}));
}

TEST_F(StreamingComponentTest, EnumerationValuesOutsideTheEnumerationAreRefused) {
  // The valid ordinals are 0 to 2, so these are one below the range, the first one above it and
  // the largest 32-bit integer.
  for (const char* value : {"-52", "3", "2147483647"}) {
    SCOPED_TRACE(value);
    const std::string bytes = ToBinary(std::string("object Main: TWidget\n  Shape = ") + value + "\nend\n");
    Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
    // Starts away from ordinal 0, so a refused value that reset the property would be noticed as
    // well as one that was stored.
    w->SetShape(shSquare);
    try {
      ReadBack(bytes, w.get());
      ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
      EXPECT_EQ(e.Message(), u"Invalid property value");
    }
    EXPECT_EQ(w->Shape(), shSquare);
  }
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  // The last valid ordinal is accepted as a bare number, so the refusals above are about range and
  // not about the missing name.
  ReadBack(ToBinary("object Main: TWidget\n  Shape = 2\nend\n"), w.get());
  EXPECT_EQ(w->Shape(), shTriangle);
}

TEST_F(StreamingComponentTest, AFloatThePropertyCannotHoldIsAnInvalidValue) {
  for (const char* value : {"1e300", "-1e19"}) {
    Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
    // Set beforehand to show that a refused value leaves the price alone, neither zeroed nor held
    // to the nearest limit.
    w->SetPrice(rtl::Currency::FromRaw(5));
    try {
      ReadBack(ToBinary(std::string("object Main: TWidget\n  Price = ") + value + "\nend\n"), w.get());
      ADD_FAILURE() << "no error for " << value;
    } catch (const rtl::EReadError& e) {
      EXPECT_EQ(e.Message(), u"Invalid property value");
    }
    EXPECT_EQ(w->Price().Raw(), 5);
  }
  // A variant holds no float beyond a double's range: it could not be written again.
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  // A double ends near 1.8e308, so 1e4000 has to be refused, and the variant must still hold this
  // 1 afterwards.
  w->SetValue(rtl::Variant(1));
  EXPECT_THROW(ReadBack(ToBinary("object Main: TWidget\n  Value = 1e4000\nend\n"), w.get()), rtl::EReadError);
  EXPECT_EQ(w->Value().AsInteger(), 1);
}

TEST_F(StreamingComponentTest, SetOrdinalsOnlyTakeMembersOfTheSet) {
  Owned<TWidget> w(rtl::Create<TWidget>(nullptr));
  const rtl::TPropInfo* shapes = rtl::GetPropInfo(w.get(), u"Shapes");
  ASSERT_NE(shapes, nullptr);
  shapes->SetOrd(w.get(), 0b101);
  EXPECT_EQ(w->Shapes(), (TShapes{shCircle, shTriangle}));
  EXPECT_EQ(shapes->GetOrd(w.get()), 0b101);
  // With three members only bits 0 to 2 are valid. The masks try the first bit past them, the top
  // bit, and all bits at once; the last contains every valid member and is still refused whole,
  // leaving the old set in place.
  for (const rtl::Int64 mask : {rtl::Int64{0b1000}, rtl::Int64{1} << 63, rtl::Int64{-1}}) {
    EXPECT_THROW(shapes->SetOrd(w.get(), mask), rtl::EReadError) << mask;
    EXPECT_EQ(w->Shapes(), (TShapes{shCircle, shTriangle}));
  }
}

// A stream the library wrote, damaged at any one byte, reads cleanly or fails with an error
// of the read: the stream's own, or the class or component name it holds being refused.
// Its conversion to text raises the stream's error alone.
TEST_F(StreamingComponentTest, AStreamDamagedAtAnyByteReadsOrRaisesTheReadError) {
  Owned<TWidget> rich = RichWidget();
  // The second stream adds forms that the first may not contain: a child with a position, a Null
  // variant and an inline child.
  const std::string streams[] = {
      Stream(rich.get()),
      ToBinary("object Main: TWidget\n  Shape = shSquare\n  object Child: TWidget [0]\n    Value = Null\n  end\n"
               "  inline Other: TWidget\n  end\nend\n"),
  };
  int read = 0, refused = 0;
  for (const std::string& original : streams) {
    for (std::size_t at = 0; at < original.size(); ++at) {
      // Every mask is non-zero, so the byte always changes. A tag of 2, for example, becomes 0x03,
      // 0x12, 0x82 and 0xFD.
      for (const unsigned char flip : {0x01, 0x10, 0x80, 0xFF}) {
        std::string damaged = original;
        damaged[at] = static_cast<char>(damaged[at] ^ flip);
        SCOPED_TRACE("byte " + std::to_string(at) + " ^ " + std::to_string(flip));
        // An exception of any other type passes these handlers and fails the test. Owned frees the
        // component when a damaged stream can still be read.
        try {
          Owned<rtl::TComponent> component(ReadBack(damaged, nullptr));
          ++read;
        } catch (const rtl::EReadError&) {
          ++refused;
        } catch (const rtl::EClassNotFound&) {
          ++refused;
        } catch (const rtl::EComponentError&) {
          ++refused;
        }
        try {
          ToText(damaged);
        } catch (const rtl::EReadError&) {
        }
      }
    }
  }
  // Both outcomes must occur, or the loop would prove little: a reader that refused everything, or
  // one that noticed no damage, would otherwise pass.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace streaming_test
