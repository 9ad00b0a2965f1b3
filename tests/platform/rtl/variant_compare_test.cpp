/*
 * Compares variants through the operators and through VarCompareValue, then checks what arithmetic
 * on them returns. RelationName turns a relationship into a word, so a failed comparison prints
 * text rather than an enum number. Arithmetic rows run through Apply, and their results are judged
 * with Identical instead of ==, since == already holds between an Empty and a zero and could not
 * tell the two apart. Operations that must fail go through RaisedBy, whose result is compared with
 * the name of the exception class.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::Curr;
using varianttest::Identical;
using varianttest::RaisedBy;


// Any relationship other than the three ordered ones reads as "not equal", which the NaN and Empty
// rows below rely on. Callers compare the result with EXPECT_STREQ, because == on two char
// pointers would compare addresses.
const char* RelationName(TVariantRelationship r) {
  switch (r) {
    case vrEqual:
      return "equal";
    case vrLessThan:
      return "less";
    case vrGreaterThan:
      return "greater";
    default:
      return "not equal";
  }
}

TEST(VariantCompare, NullOrdersBeforeEveryValue) {
  const Variant null = Variant::Null();
  // The list holds very low values, such as the smallest Int64, -1e300 and a date far before day
  // zero, together with Empty and empty text. Null therefore cannot pass by being treated as zero
  // or as some small number.
  const std::vector<Variant> values = {Variant(),
                                       Variant(0),
                                       Variant(-1e300),
                                       Variant(u""),
                                       Variant("a"),
                                       Variant(false),
                                       Variant::FromDate(-700000),
                                       Variant(Curr(-1)),
                                       Variant(std::numeric_limits<Int64>::min())};
  for (const Variant& v : values) {
    SCOPED_TRACE(testing::PrintToString(v));
    EXPECT_TRUE(null < v);
    EXPECT_TRUE(null <= v);
    // Both operand orders are checked, so a rule that looks for Null only on the left would fail
    // here.
    EXPECT_FALSE(v < null);
    EXPECT_TRUE(v > null);
    EXPECT_FALSE(null == v);
    EXPECT_TRUE(null != v);
    EXPECT_STREQ(RelationName(VarCompareValue(null, v)), "less");
    EXPECT_STREQ(RelationName(VarCompareValue(v, null)), "greater");
  }
  // Null equals Null here, unlike in SQL, where comparing two NULLs gives neither true nor false.
  EXPECT_TRUE(null == Variant::Null());
  EXPECT_STREQ(RelationName(VarCompareValue(null, Variant::Null())), "equal");
}

// Two texts compare character by character, so u"10" is less than u"9", but text beside a number
// is read as a number, so u"10" is greater than 9. True counts as -1 beside a number. NaN has no
// order, so it is neither equal, less nor greater.
TEST(VariantCompare, MixedKindsCompareByValue) {
  struct Case {
    Variant A, B;
    const char* Expected;
  };
  // Curr counts ten-thousandths: Curr(15000) is 1.5, and Curr(1), 0.0001, must still be greater
  // than 0. The largest UInt64 would become -1 if it were forced into Int64 and then come out as
  // less. The largest Int64 and its predecessor round to the same Double, so comparing them as
  // floating point would call them equal.
  const std::vector<Case> cases = {
      {Variant(1), Variant(2), "less"},
      {Variant(Byte{5}), Variant(SmallInt{5}), "equal"},
      {Variant(1), Variant(1.0), "equal"},
      {Variant(Curr(15000)), Variant(1.5), "equal"},
      {Variant(Curr(10000)), Variant(1), "equal"},
      {Variant(Curr(1)), Variant(0), "greater"},
      {Variant(std::numeric_limits<UInt64>::max()), Variant(std::numeric_limits<Int64>::max()), "greater"},
      {Variant(std::numeric_limits<Int64>::max()), Variant(std::numeric_limits<Int64>::max() - 1), "greater"},
      {Variant::FromDate(45000.5), Variant(45000), "greater"},
      {Variant::FromDate(45000.5), Variant(45000.5), "equal"},
      {Variant(1), Variant(u"1"), "equal"},
      {Variant(u"10"), Variant(9), "greater"},
      {Variant(2), Variant(u"1.5"), "greater"},
      {Variant(u"a"), Variant(u"b"), "less"},
      {Variant(u"abc"), Variant(u"abc"), "equal"},
      {Variant(u"10"), Variant(u"9"), "less"},
      {Variant("abc"), Variant(u"abc"), "equal"},
      {Variant(false), Variant(true), "less"},
      {Variant(true), Variant(-1), "equal"},
      {Variant(true), Variant(u"true"), "equal"},
      {Variant(0.0), Variant(std::numeric_limits<Double>::quiet_NaN()), "not equal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.A) + " vs " + testing::PrintToString(c.B));
    EXPECT_STREQ(RelationName(VarCompareValue(c.A, c.B)), c.Expected);
  }
  EXPECT_TRUE(Variant(u"a") != Variant(u"A")) << "text compares case-sensitively";
}

TEST(VariantCompare, EmptyEqualsTheZeroOfTheOtherSideButHasNoOrderInVarCompareValue) {
  EXPECT_TRUE(Variant() == Variant());
  EXPECT_TRUE(Variant() == Variant(0));
  EXPECT_TRUE(Variant() == Variant(u""));
  EXPECT_TRUE(Variant() == Variant(false));
  // Empty stands for 0 here, so it is less than 1.
  EXPECT_TRUE(Variant() < Variant(1));
  EXPECT_STREQ(RelationName(VarCompareValue(Variant(), Variant())), "equal");
  // VarCompareValue is stricter than the operators: Empty equals another Empty, but beside 0 or
  // empty text it is "not equal", whichever side it stands on.
  EXPECT_STREQ(RelationName(VarCompareValue(Variant(), Variant(0))), "not equal");
  EXPECT_STREQ(RelationName(VarCompareValue(Variant(u""), Variant())), "not equal");
}

// Unreadable text beside a number raises instead of counting as unequal, so even a plain == can
// throw. The side the text stands on makes no difference, and a Boolean operand behaves like a
// number.
TEST(VariantCompare, TextThatIsNotANumberRaisesConvertErrorAgainstANumber) {
  EXPECT_EQ(RaisedBy([] { (void)(Variant(1) == Variant(u"x")); }), "EConvertError");
  EXPECT_EQ(RaisedBy([] { (void)(Variant(u"x") < Variant(1.5)); }), "EConvertError");
  EXPECT_EQ(RaisedBy([] { (void)VarCompareValue(Variant(1), Variant(u"x")); }), "EConvertError");
  EXPECT_EQ(RaisedBy([] { (void)(Variant(true) == Variant(u"x")); }), "EConvertError");
}

TEST(VariantCompare, ArraysAndErrorsCannotBeOrdered) {
  // Even == between two arrays with the same content raises; there is no comparison by element.
  EXPECT_EQ(RaisedBy([] { (void)(VarArrayOf({1}) == VarArrayOf({1})); }), "EVariantInvalidOpError");
  EXPECT_EQ(RaisedBy([] { (void)(VarArrayOf({1}) < Variant(1)); }), "EVariantInvalidOpError");
  // Error values do support ==, and two with the same code are equal.
  EXPECT_TRUE(Variant::FromError(-1) == Variant::FromError(-1));
}

// Expected fixes the kind through the constructor used: Variant(Int64{2}) and Variant(2) hold the
// same number in different kinds.
struct ArithmeticCase {
  Variant A;
  char Op;
  Variant B;
  Variant Expected;
};

// Whatever is not '+', '-' or '*' is divided, so a row must use one of the four signs.
Variant Apply(const Variant& a, char op, const Variant& b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

// Integers widen when the result needs it: 30000 + 30000 passes SmallInt's 32767 and becomes an
// Integer, and 65536 * 65536 = 4294967296 becomes an Int64. Division gives a Double even when it
// comes out whole, as in 6 / 3 = 2.0. True is -1, so True + 1 is 0.
TEST(VariantArithmetic, OperandsArePromotedToTheKindThatHoldsTheResult) {
  // Twice this value is 18446744073709551614, too large for Int64, so the sum becomes a Double.
  // The expected literal rounds to the same Double, 2 to the power 64.
  const Int64 maxInt64 = std::numeric_limits<Int64>::max();
  // Currency products are scaled back to four decimals: 1.5 * 1.5 is 2.25, raw 22500, while 0.0001
  // * 0.5 is 0.00005, a half that goes to the even 0. Currency with a Double gives a Double. Two
  // texts are joined, but text with a number is added. A date plus a number stays a date, and the
  // difference of two dates is a plain number. Null wins even over division by zero.
  const std::vector<ArithmeticCase> cases = {
      {Variant(1), '+', Variant(2), Variant(3)},
      {Variant(SmallInt{30000}), '+', Variant(SmallInt{30000}), Variant(60000)},
      {Variant(MaxInt), '+', Variant(1), Variant(Int64{2147483648LL})},
      {Variant(65536), '*', Variant(65536), Variant(Int64{4294967296LL})},
      {Variant(Int64{1}), '+', Variant(1), Variant(Int64{2})},
      {Variant(maxInt64), '+', Variant(maxInt64), Variant(18446744073709551614.0)},
      {Variant(std::numeric_limits<UInt64>::max() - 1), '+', Variant(1), Variant(std::numeric_limits<UInt64>::max())},
      {Variant(1), '+', Variant(1.5), Variant(2.5)},
      {Variant(1.5f), '*', Variant(2), Variant(3.0)},
      {Variant(Curr(15000)), '+', Variant(1), Variant(Curr(25000))},
      {Variant(Curr(15000)), '*', Variant(Curr(15000)), Variant(Curr(22500))},
      {Variant(Curr(1)), '*', Variant(Curr(5000)), Variant(Curr(0))},
      {Variant(Curr(15000)), '*', Variant(3), Variant(Curr(45000))},
      {Variant(Curr(15000)), '+', Variant(0.25), Variant(1.75)},
      {Variant(7), '/', Variant(2), Variant(3.5)},
      {Variant(6), '/', Variant(3), Variant(2.0)},
      {Variant(Curr(10000)), '/', Variant(Curr(40000)), Variant(0.25)},
      {Variant(true), '+', Variant(1), Variant(0)},
      {Variant(u"1"), '+', Variant(2), Variant(3)},
      {Variant(3), '*', Variant(u"1.5"), Variant(4.5)},
      {Variant(u"a"), '+', Variant(u"b"), Variant(u"ab")},
      {Variant("a"), '+', Variant("b"), Variant("ab")},
      {Variant("a"), '+', Variant(u"b"), Variant(u"ab")},
      {Variant(), '+', Variant(u"b"), Variant(u"b")},
      {Variant(), '+', Variant(1), Variant(1)},
      {Variant(), '+', Variant(), Variant()},
      {Variant::FromDate(45000.5), '+', Variant(1), Variant::FromDate(45001.5)},
      {Variant::FromDate(45000.5), '-', Variant::FromDate(45000), Variant(0.5)},
      {Variant::Null(), '+', Variant(1), Variant::Null()},
      {Variant(1), '*', Variant::Null(), Variant::Null()},
      {Variant::Null(), '+', Variant(u"a"), Variant::Null()},
      {Variant::Null(), '/', Variant(0), Variant::Null()},
  };
  for (const ArithmeticCase& c : cases) {
    const Variant result = Apply(c.A, c.Op, c.B);
    EXPECT_TRUE(Identical(result, c.Expected))
        << testing::PrintToString(c.A) << " " << c.Op << " " << testing::PrintToString(c.B) << " gave "
        << testing::PrintToString(result) << ", expected " << testing::PrintToString(c.Expected);
  }
}

TEST(VariantArithmetic, UnaryMinusKeepsOrWidensTheKind) {
  EXPECT_TRUE(Identical(-Variant(5), Variant(-5)));
  // The smallest Integer, -2147483648, has no positive counterpart in 32 bits, so the result must
  // widen to Int64.
  EXPECT_TRUE(Identical(-Variant(std::numeric_limits<Integer>::min()), Variant(Int64{2147483648LL})));
  EXPECT_TRUE(Identical(-Variant(1.5), Variant(-1.5)));
  EXPECT_TRUE(Identical(-Variant(Curr(15000)), Variant(Curr(-15000))));
  EXPECT_TRUE(Identical(-Variant::FromDate(2), Variant::FromDate(-2)));
  EXPECT_TRUE(VarIsNull(-Variant::Null()));
  // Negating Empty leaves it Empty instead of turning it into 0.
  EXPECT_TRUE(VarIsEmpty(-Variant()));
}

TEST(VariantArithmetic, BadOperandsRaiseTheirOwnErrors) {
  EXPECT_EQ(RaisedBy([] { (void)(Variant(u"x") + Variant(1)); }), "EConvertError");
  EXPECT_EQ(RaisedBy([] { (void)(Variant(1) / Variant(0)); }), "EZeroDivide");
  // A zero divisor raises whatever its kind, even where floating-point division would give
  // infinity.
  EXPECT_EQ(RaisedBy([] { (void)(Variant(1.5) / Variant(Curr(0))); }), "EZeroDivide");
  EXPECT_EQ(RaisedBy([] { (void)(VarArrayOf({1}) + Variant(1)); }), "EVariantInvalidOpError");
  // Null does not hide an unusable operand: with a number it gives Null, but with an array it
  // still raises.
  EXPECT_EQ(RaisedBy([] { (void)(Variant::Null() + VarArrayOf({1})); }), "EVariantInvalidOpError");
  // The product, 1e309, is above the largest Double, about 1.8e308, and must raise rather than
  // become infinity.
  EXPECT_EQ(RaisedBy([] { (void)(Variant(1e308) * Variant(10)); }), "EVariantOverflowError");
  // The left side is the largest currency amount, and adding 1 needs 10000 more raw units.
  // Currency does not widen as the integer kinds do, so the sum raises.
  EXPECT_EQ(RaisedBy([] { (void)(Variant(Curr(std::numeric_limits<Int64>::max())) + Variant(1)); }),
            "EVariantOverflowError");
}

}  // namespace
