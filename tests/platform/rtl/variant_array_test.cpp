/*
 * Checks arrays held in a Variant: creation, element access, resizing, copying, casting and
 * conversion to bytes. Bounds are passed to VarArrayCreate as inclusive low and high pairs, one
 * pair per dimension, and dimensions are numbered from 1. Refusals are checked by running a lambda
 * through RaisedBy and comparing the result with the name of the expected exception, so renaming
 * an exception class affects these tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::Identical;
using varianttest::RaisedBy;

// The type code of an array is the element type combined with the varArray flag. Asking a plain
// value for its dimension count gives 0, although asking it for a bound raises.
TEST(VariantArray, CreateGivesBoundsAndUnassignedElements) {
  const Variant a = VarArrayCreate({0, 2}, varVariant);
  EXPECT_EQ(a.VarType(), varArray | varVariant);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 0);
  EXPECT_EQ(VarArrayHighBound(a, 1), 2);
  for (Integer i = 0; i <= 2; ++i) EXPECT_TRUE(VarIsEmpty(a[i]));
  EXPECT_EQ(VarArrayDimCount(Variant(1)), 0);

  // A high bound one below the low bound is the valid form of an empty array; even index 0 is then
  // out of range.
  const Variant none = VarArrayCreate({0, -1}, varVariant);
  EXPECT_EQ(VarArrayHighBound(none, 1), -1);
  EXPECT_EQ(RaisedBy([&] { (void)none[0]; }), "EVariantBadIndexError");
}

TEST(VariantArray, MultiDimensionalElementsAreAddressedByOneIndexPerDimension) {
  // The first dimension runs from 1 to 2 and the second from -1 to 1, six elements in all.
  Variant a = VarArrayCreate({1, 2, -1, 1}, varInteger);
  EXPECT_EQ(VarArrayDimCount(a), 2);
  EXPECT_EQ(VarArrayLowBound(a, 2), -1);
  EXPECT_EQ(VarArrayHighBound(a, 2), 1);
  // The values 9, 10, 11, 19, 20 and 21 all differ, so two index pairs that landed on the same
  // element would show up below.
  for (Integer i = 1; i <= 2; ++i)
    for (Integer j = -1; j <= 1; ++j) a.SetElement({i, j}, i * 10 + j);
  for (Integer i = 1; i <= 2; ++i)
    for (Integer j = -1; j <= 1; ++j) EXPECT_TRUE(Identical(a.GetElement({i, j}), Variant(i * 10 + j)));
  EXPECT_EQ(RaisedBy([&] { (void)a.GetElement({3, 0}); }), "EVariantBadIndexError");
  EXPECT_EQ(RaisedBy([&] { (void)a.GetElement({1, 2}); }), "EVariantBadIndexError");
  // Giving fewer indexes than dimensions is refused; it does not return a row.
  EXPECT_EQ(RaisedBy([&] { (void)a.GetElement({1}); }), "EVariantBadIndexError");
  EXPECT_EQ(RaisedBy([&] { (void)VarArrayHighBound(a, 3); }), "EVariantBadIndexError");
  EXPECT_EQ(RaisedBy([&] { (void)VarArrayHighBound(a, 0); }), "EVariantBadIndexError");
}

TEST(VariantArray, TypedElementsAreConvertedOnTheWayIn) {
  Variant a = VarArrayCreate({0, 1}, varInteger);
  // Elements of a numeric array start at 0, while varVariant elements start unassigned.
  EXPECT_TRUE(Identical(a[0], Variant(0)));
  a.SetElement(0, u"5");
  // A fraction is accepted and 2.5 is stored as 2, so a half is not simply rounded up.
  a.SetElement(1, 2.5);
  EXPECT_TRUE(Identical(a[0], Variant(5)));
  EXPECT_TRUE(Identical(a[1], Variant(2)));
  EXPECT_EQ(RaisedBy([&] { a.SetElement(0, u"x"); }), "EConvertError");
  // Null has no integer form and fails with a different error than unreadable text does. An array
  // of variants, below, stores Null as it is.
  EXPECT_EQ(RaisedBy([&] { a.SetElement(0, Variant::Null()); }), "EVariantTypeCastError");

  Variant v = VarArrayCreate({0, 0}, varVariant);
  v.SetElement(0, Variant::Null());
  EXPECT_TRUE(VarIsNull(v[0]));
}

TEST(VariantArray, BadCreationAndNonArraysAreRefused) {
  // A bound without its partner is refused, as the list must hold pairs.
  EXPECT_EQ(RaisedBy([] { (void)VarArrayCreate({0}, varVariant); }), "EVariantArrayCreateError");
  // The high bound may be at most one below the low bound: {0, -1} is empty, {0, -2} is an error.
  EXPECT_EQ(RaisedBy([] { (void)VarArrayCreate({0, -2}, varVariant); }), "EVariantArrayCreateError");
  EXPECT_EQ(RaisedBy([] { (void)VarArrayCreate({0, 1}, varString); }), "EVariantBadVarTypeError");
  EXPECT_EQ(RaisedBy([] { (void)VarArrayCreate({0, 1}, varNull); }), "EVariantBadVarTypeError");
  EXPECT_EQ(RaisedBy([] { (void)VarArrayLowBound(Variant(1), 1); }), "EVariantNotAnArrayError");
  EXPECT_EQ(RaisedBy([] { (void)Variant(1)[0]; }), "EVariantNotAnArrayError");
  Variant notArray = 1;
  EXPECT_EQ(RaisedBy([&] { VarArrayRedim(notArray, 3); }), "EVariantNotAnArrayError");
}

TEST(VariantArray, RedimGrowsOneElementAtATimeKeepingElements) {
  Variant a = VarArrayCreate({0, -1}, varVariant);
  for (Integer i = 0; i < 5; ++i) {
    // The argument is the new high bound, not a count, so 0 makes room for the first element. The
    // resize must come before the write.
    VarArrayRedim(a, i);
    a.SetElement(i, i * i);
  }
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
  for (Integer i = 0; i < 5; ++i) EXPECT_TRUE(Identical(a[i], Variant(i * i)));
  // Shrinking drops elements 2 to 4 for good: growing again gives an unassigned element 2, not the
  // earlier 4.
  VarArrayRedim(a, 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 1);
  EXPECT_TRUE(Identical(a[1], Variant(1)));
  VarArrayRedim(a, 2);
  EXPECT_TRUE(VarIsEmpty(a[2])) << "a regrown element starts unassigned";
  EXPECT_EQ(RaisedBy([&] { VarArrayRedim(a, -2); }), "EVariantArrayCreateError");
}

// Only the last dimension is resized. Going from 2 by 1 to 2 by 2 may move elements in storage,
// yet each must still be found under its old index pair, and the new cells start at 0.
TEST(VariantArray, RedimOfTheLastDimensionKeepsEveryRow) {
  Variant a = VarArrayCreate({0, 1, 0, 0}, varInteger);
  a.SetElement({0, 0}, 1);
  a.SetElement({1, 0}, 2);
  VarArrayRedim(a, 1);
  EXPECT_TRUE(Identical(a.GetElement({0, 0}), Variant(1)));
  EXPECT_TRUE(Identical(a.GetElement({1, 0}), Variant(2)));
  EXPECT_TRUE(Identical(a.GetElement({1, 1}), Variant(0)));
}

TEST(VariantArray, NestedArraysAreElementsAndCopiesShareNothing) {
  Variant outer = VarArrayOf({1, VarArrayOf({2, 3})});
  EXPECT_TRUE(VarIsArray(outer[1]));
  EXPECT_TRUE(Identical(outer[1][1], Variant(3)));

  Variant copy = outer;
  // Reading an element yields an independent copy, so changing inner alone does not reach the
  // array; it has to be stored back.
  Variant inner = copy[1];
  inner.SetElement(0, 20);
  copy.SetElement(1, inner);
  copy.SetElement(0, 10);
  EXPECT_TRUE(Identical(outer[0], Variant(1)));
  EXPECT_TRUE(Identical(outer[1][0], Variant(2)));
  EXPECT_TRUE(Identical(copy[1][0], Variant(20)));

  // An array stored into itself holds its own earlier value.
  Variant self = VarArrayOf({1, 2});
  self.SetElement(0, self);
  EXPECT_TRUE(Identical(self[0][0], Variant(1)));
  EXPECT_TRUE(Identical(self[1], Variant(2)));
}

// True becomes -1.0, not 1.0, as variant booleans convert to -1. One element that cannot be
// converted makes the whole cast fail.
TEST(VariantArray, CastToAnotherElementTypeConvertsEachElement) {
  const Variant a = VarArrayOf({1, u"2.5", true});
  const Variant d = VarAsType(a, varArray | varDouble);
  EXPECT_EQ(d.VarType(), varArray | varDouble);
  EXPECT_TRUE(Identical(d[0], Variant(1.0)));
  EXPECT_TRUE(Identical(d[1], Variant(2.5)));
  EXPECT_TRUE(Identical(d[2], Variant(-1.0)));
  EXPECT_EQ(RaisedBy([&] { (void)VarAsType(VarArrayOf({u"x"}), varArray | varInteger); }), "EConvertError");
}

TEST(VariantArray, ByteArraysAndEightBitStringsRoundTrip) {
  // Includes a zero byte and values above 0x7F, which would expose text handling that stops at NUL
  // or converts characters on the way.
  const TBytes bytes = {0x00, 0x41, 0x7F, 0x80, 0xFF};
  const Variant a = VarArrayFromBytes(bytes);
  EXPECT_EQ(a.VarType(), varArray | varByte);
  // Pins the numeric value of the type code as well as its named form.
  EXPECT_EQ(a.VarType(), 8192 + 17);
  EXPECT_EQ(VarArrayLowBound(a, 1), 0);
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
  EXPECT_TRUE(Identical(a[4], Variant(Byte{0xFF})));
  EXPECT_EQ(VarArrayToBytes(a), bytes);

  const AnsiString text = VarArrayToAnsiString(a);
  // The explicit length is needed because the text starts with a NUL.
  EXPECT_EQ(text, AnsiString("\x00\x41\x7F\x80\xFF", 5));
  EXPECT_EQ(VarArrayToBytes(VarArrayFromAnsiString(text)), bytes);
  EXPECT_EQ(VarArrayToBytes(Variant(text)), bytes);

  const Variant empty = VarArrayFromBytes({});
  EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
  EXPECT_TRUE(VarArrayToBytes(empty).empty());

  Variant b = a;
  b.SetElement(0, 7);
  EXPECT_TRUE(Identical(a[0], Variant(Byte{0})));
  // A value outside the range 0 to 255 raises instead of being cut down to its low byte.
  EXPECT_EQ(RaisedBy([&] { b.SetElement(0, 256); }), "EVariantOverflowError");
  EXPECT_EQ(RaisedBy([] { (void)VarArrayToBytes(Variant(1)); }), "EVariantTypeCastError");
  // VarArrayOf can mix element types, so its result does not count as a byte array even though the
  // value 1 would fit in a byte.
  EXPECT_EQ(RaisedBy([] { (void)VarArrayToBytes(VarArrayOf({1})); }), "EVariantTypeCastError");
}

}  // namespace
