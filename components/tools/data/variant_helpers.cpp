/*
 * Shifts ranges inside variant vectors, and compares, prints and classifies variants. The range
 * routines check their arguments before touching the vector, so a refused call leaves it as it
 * was. Both array comparisons walk elements only when the shapes match and otherwise hand the
 * whole values to the platform's comparison; the equality test turns a platform exception into
 * false, while the ordering test lets it through.
 */
#include "components/tools/data/variant_helpers.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/variant_fmt_bcd.h"

namespace vd {

namespace {

// A negative StartIndex is outside the routines' contract; it is refused before anything
// moves, as the platform refuses a bad list index.
void CheckArrayStartIndex(rtl::Integer StartIndex) {
  if (StartIndex < 0) throw rtl::CreateFmt<rtl::EListError>(u"List index out of bounds (%d)", {StartIndex});
}

// Two arrays that can be walked side by side: the same dimension count and the same
// bounds of the first dimension.
bool ArraysComparable(const rtl::Variant& V1, const rtl::Variant& V2) {
  // Bounds must match, not just lengths: 0..2 and 1..3 both hold three elements but are not walked
  // together, because one index is used for both arrays.
  return rtl::VarArrayDimCount(V1) == rtl::VarArrayDimCount(V2) &&
         rtl::VarArrayLowBound(V1, 1) == rtl::VarArrayLowBound(V2, 1) &&
         rtl::VarArrayHighBound(V1, 1) == rtl::VarArrayHighBound(V2, 1);
}

}  // namespace

// For [a, b, c] with StartIndex 1 and Amount 2 the result is [a, b, c, b, c], and positions 1 and
// 2 are the opened ones. StartIndex equal to the length appends.
void ArrayInsertRange(TVariantArrayVd& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  CheckArrayStartIndex(StartIndex);
  if (Amount < 0) throw rtl::Exception(u"ArrayInsertRange: (Amount < 0)");
  const auto oldLength = static_cast<rtl::Integer>(Extents.size());
  if (StartIndex > oldLength) throw rtl::Exception(u"ArrayInsertRange: StartIndex > Length(Extents)");
  Extents.resize(oldLength + Amount);
  // Runs from the end down, since going up would overwrite elements not yet moved when the ranges
  // overlap.
  for (rtl::Integer i = oldLength - 1; i >= StartIndex; --i) Extents[i + Amount] = Extents[i];
}

void ArrayDeleteRange(TVariantArrayVd& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  CheckArrayStartIndex(StartIndex);
  if (Amount < 0) throw rtl::Exception(u"ArrayDeleteRange: (Amount < 0)");
  const auto length = static_cast<rtl::Integer>(Extents.size());
  if (StartIndex + Amount > length) throw rtl::Exception(u"ArrayDeleteRange: StartIndex + Amount > Length(Extents)");
  // Runs upward, so each source is read before it is overwritten: deleting 2 at index 1 from [a,
  // b, c, d, e] moves d and e to positions 1 and 2, and the resize then cuts the tail to leave [a,
  // d, e].
  for (rtl::Integer i = StartIndex + Amount; i < length; ++i) Extents[i - Amount] = Extents[i];
  Extents.resize(length - Amount);
}

bool VarEqualsVd(const rtl::Variant& V1, const rtl::Variant& V2) {
  try {
    const bool array1 = rtl::VarIsArray(V1);
    const bool array2 = rtl::VarIsArray(V2);
    if (array1 != array2) return false;
    if (array1 && ArraysComparable(V1, V2)) {
      const rtl::Integer low = rtl::VarArrayLowBound(V1, 1);
      const rtl::Integer high = rtl::VarArrayHighBound(V1, 1);
      // Two arrays without elements count as unequal; without this line the loop would be skipped
      // and the answer would be true.
      if (high < low) return false;
      for (rtl::Integer i = low; i <= high; ++i)
        if (!(V1.GetElement(i) == V2.GetElement(i))) return false;
      return true;
    }
    // An unassigned variant equals only another unassigned one, whatever the platform's comparison
    // would say of it against Null.
    if (rtl::VarIsEmpty(V1) != rtl::VarIsEmpty(V2)) return false;
    return V1 == V2;
  } catch (const rtl::Exception&) {
    return false;
  }
}

rtl::TVariantRelationship CompareVariantValuesVd(const rtl::Variant& V1, const rtl::Variant& V2) {
  const bool null1 = rtl::VarIsNull(V1);
  const bool null2 = rtl::VarIsNull(V2);
  if (null1 && null2) return rtl::vrEqual;
  if (null1) return rtl::vrLessThan;
  if (null2) return rtl::vrGreaterThan;
  return rtl::VarCompareValue(V1, V2);
}

// The first differing element decides, with Null lowest: [1, Null] against [1, 5] ties on the
// first element and gives vrLessThan on the second. An array against a plain value has no order,
// only vrNotEqual.
rtl::TVariantRelationship CompareVariantsVd(const rtl::Variant& V1, const rtl::Variant& V2) {
  const bool array1 = rtl::VarIsArray(V1);
  const bool array2 = rtl::VarIsArray(V2);
  if (array1 != array2) return rtl::vrNotEqual;
  if (array1 && ArraysComparable(V1, V2)) {
    const rtl::Integer low = rtl::VarArrayLowBound(V1, 1);
    const rtl::Integer high = rtl::VarArrayHighBound(V1, 1);
    if (high < low) return rtl::vrNotEqual;
    for (rtl::Integer i = low; i <= high; ++i) {
      const rtl::TVariantRelationship r = CompareVariantValuesVd(V1.GetElement(i), V2.GetElement(i));
      if (r != rtl::vrEqual) return r;
    }
    return rtl::vrEqual;
  }
  return CompareVariantValuesVd(V1, V2);
}

rtl::String VariantToTextVd(const rtl::Variant& V) {
  if (!rtl::VarIsArray(V)) return rtl::VarToStr(V);
  rtl::String text = u"[";
  const rtl::Integer low = rtl::VarArrayLowBound(V, 1);
  const rtl::Integer high = rtl::VarArrayHighBound(V, 1);
  for (rtl::Integer i = low; i <= high; ++i) {
    // Tested against low rather than zero, because an array may start at another index.
    if (i > low) text += u", ";
    text += VariantToTextVd(V.GetElement(i));
  }
  return text + u"]";
}

bool VarIsNumericVd(const rtl::Variant& V) {
  // The mask drops the array flag, so an array of integers looks like an integer here; the
  // VarIsArray test below is what rejects it.
  const rtl::TVarType type = rtl::VarType(V) & rtl::varTypeMask;
  if (rtl::VarIsArray(V)) return false;
  return (type >= rtl::varSmallint && type <= rtl::varDate) || (type >= rtl::varShortInt && type <= rtl::varInt64) ||
         rtl::VarIsFMTBcd(V);
}

}  // namespace vd
