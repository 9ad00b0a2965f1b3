/*
 * Pins how a Variant reports its kind, moves, classifies and names kinds, carries object
 * references and error codes, and hosts a custom kind. The built-in kinds are checked with tables
 * whose rows pair a value or code with its expected answers. For the custom kind, TPercentType
 * takes a type code on construction and Make stores a TPercentData payload under it. Conversions
 * out of that code then arrive at CastTo, conversions into it at Cast, and comparisons at Compare.
 * The type object has to outlive work with its code, because destroying it ends the registration.
 */
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant_kinds.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::RaisedBy;

// Several constructors share a code: Extended is stored as varDouble, and a literal gives the same
// kind as the String or AnsiString made from it. An array's code joins varArray with the element
// kind, so VarArrayOf({1, 2}) reports varArray | varVariant although integers went in.
TEST(Variant, EachConstructorGivesItsClassicKind) {
  struct Case {
    Variant Value;
    TVarType Expected;
  };
  const std::vector<Case> cases = {
      {Variant(), varEmpty},
      {Variant::Unassigned(), varEmpty},
      {Variant::Null(), varNull},
      {Variant(true), varBoolean},
      {Variant(ShortInt{-1}), varShortInt},
      {Variant(Byte{1}), varByte},
      {Variant(SmallInt{1}), varSmallint},
      {Variant(Word{1}), varWord},
      {Variant(Integer{1}), varInteger},
      {Variant(Cardinal{1}), varLongWord},
      {Variant(Int64{1}), varInt64},
      {Variant(1LL), varInt64},
      {Variant(UInt64{1}), varUInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Extended{1.5}), varDouble},
      {Variant(Currency::FromRaw(15000)), varCurrency},
      {Variant::FromDate(45000.25), varDate},
      {Variant(u"text"), varUString},
      {Variant(String(u"text")), varUString},
      {Variant("bytes"), varString},
      {Variant(AnsiString("bytes")), varString},
      {Variant::FromError(-1), varError},
      {VarArrayOf({1, 2}), varArray | varVariant},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Value.VarType(), c.Expected) << StringToUtf8(VarTypeAsText(c.Expected));
}

TEST(Variant, UnassignedAndNullAreDistinct) {
  const Variant empty;
  const Variant null = Variant::Null();
  EXPECT_TRUE(VarIsEmpty(empty));
  EXPECT_FALSE(VarIsNull(empty));
  EXPECT_TRUE(VarIsNull(null));
  EXPECT_FALSE(VarIsEmpty(null));
  EXPECT_TRUE(VarIsClear(empty));
  // Clear means unassigned only; Null counts as a value here.
  EXPECT_FALSE(VarIsClear(null));
  EXPECT_FALSE(empty == null);
}

// A moved-from Variant has a defined state, varEmpty, after both move construction and move
// assignment, so callers may go on testing it.
TEST(Variant, MovingLeavesTheSourceUnassigned) {
  Variant a(u"payload");
  Variant b(std::move(a));
  EXPECT_TRUE(VarIsEmpty(a));
  EXPECT_EQ(b.AsString(), u"payload");
  Variant c;
  c = std::move(b);
  EXPECT_TRUE(VarIsEmpty(b));
  EXPECT_EQ(c.AsString(), u"payload");
}

TEST(Variant, KindTestsFollowTheirCodeRanges) {
  struct Case {
    Variant Value;
    // FitsInt64 judges the kind and not the number: UInt64{1} is false although 1 would fit. The
    // groups also overlap unevenly: Boolean and UInt64 are ordinal but not numeric, a date is
    // numeric but neither ordinal nor float, and Currency counts as float.
    bool Numeric, Ordinal, Float, Str, FitsInt64;
  };
  const std::vector<Case> cases = {
      {Variant(), false, false, false, false, false},
      {Variant::Null(), false, false, false, false, false},
      {Variant(SmallInt{1}), true, true, false, false, true},
      {Variant(1), true, true, false, false, true},
      {Variant(1.0f), true, false, true, false, false},
      {Variant(1.0), true, false, true, false, false},
      {Variant(Currency::FromRaw(1)), true, false, true, false, false},
      {Variant::FromDate(1), true, false, false, false, false},
      {Variant(true), false, true, false, false, false},
      {Variant(ShortInt{1}), true, true, false, false, true},
      {Variant(Cardinal{1}), true, true, false, false, true},
      {Variant(Int64{1}), true, true, false, false, true},
      {Variant(UInt64{1}), false, true, false, false, false},
      {Variant(u"1"), false, false, false, true, false},
      {Variant("1"), false, false, false, true, false},
      {VarAsType(Variant(u"1"), varOleStr), false, false, false, true, false},
      {VarArrayOf({1}), false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(VarTypeAsText(c.Value.VarType())));
    EXPECT_EQ(VarIsNumeric(c.Value), c.Numeric);
    EXPECT_EQ(VarIsOrdinal(c.Value), c.Ordinal);
    EXPECT_EQ(VarIsFloat(c.Value), c.Float);
    EXPECT_EQ(VarIsStr(c.Value), c.Str);
    EXPECT_EQ(VarTypeFitsInt64(c.Value.VarType()), c.FitsInt64);
  }
  EXPECT_TRUE(VarIsArray(VarArrayOf({1})));
  EXPECT_FALSE(VarIsArray(Variant(1)));
}

TEST(Variant, TypeNamesAreTheClassicOnes) {
  struct Case {
    TVarType Type;
    const char16_t* Name;
  };
  // An array's name is "Array " and the element's name. A code with no name comes out as "$" and
  // four hexadecimal digits, as 0x0FF0 does in the last row.
  const Case cases[] = {
      {varEmpty, u"Empty"},
      {varNull, u"Null"},
      {varSmallint, u"Smallint"},
      {varInteger, u"Integer"},
      {varSingle, u"Single"},
      {varDouble, u"Double"},
      {varCurrency, u"Currency"},
      {varDate, u"Date"},
      {varOleStr, u"OleStr"},
      {varBoolean, u"Boolean"},
      {varInt64, u"Int64"},
      {varString, u"String"},
      {varUString, u"UnicodeString"},
      {varArray | varVariant, u"Array Variant"},
      {varArray | varByte, u"Array Byte"},
      {0x0FF0, u"$0FF0"},
  };
  for (const Case& c : cases) EXPECT_EQ(VarTypeAsText(c.Type), c.Name);
}

// The reference is the address held as varInt64, so no bits of a 64-bit pointer are lost. The
// Variant does not own the object, which lives on the stack here. A null reference and an
// unassigned Variant both read back as nullptr, while text raises a cast error.
TEST(Variant, ObjectReferenceIsKeptWholeAndReadsBackAsTheSameStorage) {
  TObject object;
  const Variant v = Variant::FromObject(&object);
  EXPECT_EQ(v.VarType(), varInt64);
  EXPECT_EQ(v.AsObject(), &object);
  EXPECT_EQ(v.AsInt64(), reinterpret_cast<std::intptr_t>(&object));
  EXPECT_EQ(Variant::FromObject(nullptr).AsObject(), nullptr);
  EXPECT_EQ(Variant().AsObject(), nullptr);
  EXPECT_EQ(RaisedBy([] { (void)Variant(u"x").AsObject(); }), "EVariantTypeCastError");
}

TEST(Variant, ErrorKindKeepsItsCodeAndConvertsToNothing) {
  const Variant v = Variant::FromError(-1);
  // Starts at 0 so that the -1 below can only come from VarIsError writing it.
  Integer code = 0;
  EXPECT_TRUE(VarIsError(v, code));
  EXPECT_EQ(code, -1);
  EXPECT_EQ(RaisedBy([&] { (void)v.AsInteger(); }), "EVariantTypeCastError");
  EXPECT_EQ(RaisedBy([&] { (void)v.AsString(); }), "EVariantTypeCastError");
}

// A custom kind standing in for the later decimal and time-stamp kinds: a percentage held
// as a whole number, written with a trailing "%".
class TPercentData : public TCustomVarData {
 public:
  explicit TPercentData(Integer value) : Value(value) {}
  // Builds a separate payload, so that a copied Variant and its source can change independently.
  std::unique_ptr<TCustomVarData> Clone() const override { return std::make_unique<TPercentData>(Value); }
  Integer Value;
};

class TPercentType : public TCustomVariantType {
 public:
  String Name() const override { return u"Percent"; }
  bool IsNumeric() const override { return true; }
  // Stores the payload under this object's own registered code, which is how later operations find
  // their way back to this type.
  Variant Make(Integer value) const { return Variant::FromCustom(VarType(), std::make_unique<TPercentData>(value)); }
  // The cast is unchecked, so v must hold a TPercentData. Compare therefore looks at the type code
  // before calling this.
  static Integer ValueOf(const Variant& v) { return static_cast<const TPercentData*>(v.CustomData())->Value; }
  // Only varUString gets the percent sign: 42 becomes "42%". Other targets start from a plain
  // Integer Variant and follow the built-in rules, so 42 reads as 42.0 through AsFloat.
  Variant CastTo(const Variant& source, TVarType varType) const override {
    if (varType == varUString) return Variant(IntToText(ValueOf(source)) + u"%");
    return VarAsType(Variant(ValueOf(source)), varType);
  }
  // Takes whatever AsInteger can convert: u"7" becomes 7 and then a percentage of 7.
  Variant Cast(const Variant& source) const override { return Make(source.AsInteger()); }
  // Either operand may be the foreign one, so each side is reduced to an Integer on its own. For v
  // == Variant(42), the left gives 42 from its payload, the right 42 from AsInteger, and the
  // result is vrEqual.
  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    const Integer a = left.VarType() == VarType() ? ValueOf(left) : left.AsInteger();
    const Integer b = right.VarType() == VarType() ? ValueOf(right) : right.AsInteger();
    return a < b ? vrLessThan : (a > b ? vrGreaterThan : vrEqual);
  }

 private:
  static String IntToText(Integer value) { return Variant(value).AsString(); }
};

TEST(VariantCustomType, RegistrationGivesACodeThatConversionsAndComparisonsReach) {
  TPercentType percent;
  EXPECT_GE(percent.VarType(), CFirstUserType);
  EXPECT_EQ(FindCustomVariantType(percent.VarType()), &percent);
  EXPECT_EQ(VarTypeAsText(percent.VarType()), u"Percent");

  const Variant v = percent.Make(42);
  EXPECT_EQ(v.VarType(), percent.VarType());
  EXPECT_TRUE(VarIsNumeric(v));
  EXPECT_EQ(v.AsString(), u"42%");
  EXPECT_EQ(v.AsInteger(), 42);
  EXPECT_EQ(v.AsFloat(), 42.0);

  const Variant fromText = VarAsType(Variant(u"7"), percent.VarType());
  EXPECT_EQ(TPercentType::ValueOf(fromText), 7);
  EXPECT_TRUE(fromText < v);
  EXPECT_TRUE(v == Variant(42));
  // Null is dealt with ahead of the custom type: it sorts below the value, and adding it gives
  // Null although TPercentType defines no addition.
  EXPECT_TRUE(Variant::Null() < v);
  EXPECT_TRUE(VarIsNull(v + Variant::Null()));

  Variant copy = v;
  // Writes into the copy's payload directly; the original stays at 42 only if copying cloned it.
  static_cast<TPercentData*>(copy.CustomData())->Value = 1;
  EXPECT_EQ(TPercentType::ValueOf(v), 42) << "a copy shares the payload";
}

TEST(VariantCustomType, DefaultOperationsRefuseAndCodesAreNotShared) {
  TVarType code = 0;
  {
    // Both types live in this inner block so that their codes are released before the checks after
    // it.
    TPercentType first;
    TPercentType second;
    EXPECT_NE(first.VarType(), second.VarType());
    code = first.VarType();
    // Asking for a code that is still registered is refused.
    EXPECT_EQ(RaisedBy([&] { TCustomVariantType taken(code); }), "EVariantError");
    // TPercentType overrides no arithmetic, so this reaches the inherited refusal.
    EXPECT_EQ(RaisedBy([&] { (void)(first.Make(1) + Variant(1)); }), "EVariantInvalidOpError");
  }
  EXPECT_EQ(FindCustomVariantType(code), nullptr);
  // With first destroyed, its code is unknown again and no Variant can be built under it.
  EXPECT_EQ(RaisedBy([&] { (void)Variant::FromCustom(code, nullptr); }), "EVariantBadVarTypeError");
  // A built-in code cannot be claimed by a custom type.
  EXPECT_EQ(RaisedBy([] { TCustomVariantType low(varUString); }), "EVariantError");
}

}  // namespace
