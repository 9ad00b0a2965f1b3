/*
 * Checks the helpers for variant arrays and single variants: moving ranges, comparing, printing
 * and telling numeric kinds. The range tests fill an array with elements named after their first
 * position and read it back as one string, so a wrong move shows in the text. Ranges out of bounds
 * must raise and leave the array as it was. The comparison table sends each pair through both the
 * equality test and the relationship test, so that their answers are pinned side by side.
 */
#include "components/tools/data/variant_helpers.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TVariantArrayVd;

// "E1" for a text element, "-" for an unassigned one.
String Describe(const TVariantArrayVd& A) {
  String text;
  // A blank follows each element, the last one too, which is why the expected texts end in one.
  for (const Variant& v : A) text += (rtl::VarIsEmpty(v) ? String(u"-") : rtl::VarToStr(v)) + u" ";
  return text;
}

// Elements(3) gives E0, E1, E2. The number is a single digit character, so Count must not exceed
// ten.
TVariantArrayVd Elements(int Count) {
  TVariantArrayVd a;
  for (int i = 0; i < Count; ++i) a.emplace_back(u"E" + rtl::String(1, static_cast<char16_t>(u'0' + i)));
  return a;
}

TEST(VariantArrayRanges, InsertAndDeleteMoveTheRest) {
  // Inserting moves the tail but does not clear the gap. Two places at 0 in E0 E1 E2 make the
  // length 5, move the three elements to 2 and leave the old E0 E1 in front. Places beyond the old
  // end are unassigned and print as '-'. Start may equal the length, for an insertion and for a
  // deletion of nothing.
  struct {
    bool Insert;
    int Count, Start, Amount;
    const char16_t* Expected;
  } const cases[] = {
      {true, 3, 1, 1, u"E0 E1 E1 E2 "},
      {true, 3, 3, 1, u"E0 E1 E2 - "},
      {true, 3, 0, 2, u"E0 E1 E0 E1 E2 "},
      {true, 3, 1, 0, u"E0 E1 E2 "},
      {true, 0, 0, 2, u"- - "},
      {false, 4, 1, 2, u"E0 E3 "},
      {false, 4, 0, 4, u""},
      {false, 4, 3, 1, u"E0 E1 E2 "},
      {false, 4, 4, 0, u"E0 E1 E2 E3 "},
  };
  for (const auto& c : cases) {
    TVariantArrayVd a = Elements(c.Count);
    if (c.Insert) vd::ArrayInsertRange(a, c.Start, c.Amount);
    else vd::ArrayDeleteRange(a, c.Start, c.Amount);
    EXPECT_EQ(Describe(a), c.Expected) << c.Insert << " at " << c.Start << " by " << c.Amount;
  }
}

TEST(VariantArrayRanges, RefusalsNameTheirCauseAndChangeNothing) {
  struct {
    bool Insert;
    int Start, Amount;
    const char16_t* Message;
  } const cases[] = {
      {true, 1, -1, u"ArrayInsertRange: (Amount < 0)"},
      {true, 4, 1, u"ArrayInsertRange: StartIndex > Length(Extents)"},
      {true, -1, 1, u"List index out of bounds (-1)"},
      {false, 1, -1, u"ArrayDeleteRange: (Amount < 0)"},
      {false, 2, 2, u"ArrayDeleteRange: StartIndex + Amount > Length(Extents)"},
      {false, -2, 1, u"List index out of bounds (-2)"},
  };
  for (const auto& c : cases) {
    TVariantArrayVd a = Elements(3);
    try {
      if (c.Insert) vd::ArrayInsertRange(a, c.Start, c.Amount);
      else vd::ArrayDeleteRange(a, c.Start, c.Amount);
      ADD_FAILURE() << "no error for " << rtl::StringToUtf8(String(c.Message));
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // Checked after the error, so a call that resized or moved before testing its arguments would
    // be caught.
    EXPECT_EQ(Describe(a), u"E0 E1 E2 ");
  }
}

TEST(VariantComparison, EqualityAndRelationshipOverScalarsAndArrays) {
  // Bounds 0 to -1 make an array without elements.
  const Variant empty = rtl::VarArrayCreate({0, -1}, rtl::varVariant);
  // Null equals Null and sorts before a number, and a number equals its text. Arrays are ordered
  // by their elements, so 1, 2 comes before 1, 3. An array and a scalar have no order and are
  // merely unequal. Two empty arrays do not count as equal, even when both are the same variable.
  struct {
    const char* Name;
    Variant V1, V2;
    bool Equal;
    rtl::TVariantRelationship Relation;
  } const cases[] = {
      {"null null", Variant::Null(), Variant::Null(), true, rtl::vrEqual},
      {"null one", Variant::Null(), Variant(1), false, rtl::vrLessThan},
      {"one null", Variant(1), Variant::Null(), false, rtl::vrGreaterThan},
      {"number text", Variant(1), Variant(u"1"), true, rtl::vrEqual},
      {"two one", Variant(2), Variant(1.0), false, rtl::vrGreaterThan},
      {"equal arrays", rtl::VarArrayOf({1, u"a"}), rtl::VarArrayOf({1, u"a"}), true, rtl::vrEqual},
      {"unequal arrays", rtl::VarArrayOf({1, 2}), rtl::VarArrayOf({1, 3}), false, rtl::vrLessThan},
      {"array and scalar", rtl::VarArrayOf({1}), Variant(1), false, rtl::vrNotEqual},
      {"empty arrays", empty, empty, false, rtl::vrNotEqual},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vd::VarEqualsVd(c.V1, c.V2), c.Equal) << c.Name;
    EXPECT_EQ(vd::CompareVariantsVd(c.V1, c.V2), c.Relation) << c.Name;
  }
  // What the platform refuses to compare is simply unequal.
  EXPECT_FALSE(vd::VarEqualsVd(Variant(1), Variant(u"x")));
  // An unassigned value is not taken for zero, whichever side it is on, and equals another
  // unassigned one.
  EXPECT_FALSE(vd::VarEqualsVd(Variant(), Variant(0)));
  EXPECT_FALSE(vd::VarEqualsVd(Variant(0), Variant()));
  EXPECT_TRUE(vd::VarEqualsVd(Variant(), Variant()));
  // The shared elements agree, but the different lengths make the arrays unequal.
  EXPECT_FALSE(vd::VarEqualsVd(rtl::VarArrayOf({1, 2}), rtl::VarArrayOf({1, 2, 3})));
}

TEST(VariantText, NestedArraysPrintInBrackets) {
  // An inner array is printed by the same rule as the outer one, so brackets nest and an empty
  // array shows as '[]' at either level. Null prints as nothing.
  EXPECT_EQ(vd::VariantToTextVd(rtl::VarArrayOf({1, rtl::VarArrayOf({2, 3})})), u"[1, [2, 3]]");
  EXPECT_EQ(vd::VariantToTextVd(rtl::VarArrayCreate({0, -1}, rtl::varVariant)), u"[]");
  EXPECT_EQ(vd::VariantToTextVd(rtl::VarArrayOf({u"a", rtl::VarArrayCreate({0, -1}, rtl::varVariant)})), u"[a, []]");
  EXPECT_EQ(vd::VariantToTextVd(Variant::Null()), u"");
  EXPECT_EQ(vd::VariantToTextVd(Variant(7)), u"7");
}

// The kind of the variant decides, not whether its content could be converted: the text '1', a
// Boolean and Null are refused. Dates count as numeric but SQL timestamps do not, and of the
// 64-bit integers only the signed one does.
TEST(VariantKinds, NumericKindsAreTheIntegersFloatsCurrencyDateAndBcd) {
  EXPECT_TRUE(vd::VarIsNumericVd(Variant(short{1})));
  EXPECT_TRUE(vd::VarIsNumericVd(Variant::FromDate(1)));
  EXPECT_TRUE(vd::VarIsNumericVd(Variant(rtl::Currency::FromDouble(1))));
  EXPECT_TRUE(vd::VarIsNumericVd(Variant(1LL)));
  EXPECT_TRUE(vd::VarIsNumericVd(rtl::VarFMTBcdCreate(rtl::Currency(1))));
  EXPECT_FALSE(vd::VarIsNumericVd(rtl::VarSQLTimeStampCreate({2023, 1, 2, 3, 4, 5, 0})));
  EXPECT_FALSE(vd::VarIsNumericVd(Variant(1ULL)));
  EXPECT_FALSE(vd::VarIsNumericVd(Variant(true)));
  EXPECT_FALSE(vd::VarIsNumericVd(Variant(u"1")));
  EXPECT_FALSE(vd::VarIsNumericVd(Variant::Null()));
}

}  // namespace
