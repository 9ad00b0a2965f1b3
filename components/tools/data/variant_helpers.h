#pragma once
// Variant arrays grown and shrunk in place, and variants compared and printed with
// one-dimensional arrays taken element by element.

#include <vector>

#include "platform/rtl/variant.h"

namespace vd {

using TVariantArrayVd = std::vector<rtl::Variant>;

// Grows Extents by Amount, moving the elements from StartIndex up; the opened positions
// keep the values copied out of them, for the caller to assign.
void ArrayInsertRange(TVariantArrayVd& Extents, rtl::Integer StartIndex, rtl::Integer Amount);
void ArrayDeleteRange(TVariantArrayVd& Extents, rtl::Integer StartIndex, rtl::Integer Amount);

// Never raises: a comparison the platform refuses answers false.
bool VarEqualsVd(const rtl::Variant& V1, const rtl::Variant& V2);
// Null sorts first; otherwise the platform's comparison.
rtl::TVariantRelationship CompareVariantValuesVd(const rtl::Variant& V1, const rtl::Variant& V2);
rtl::TVariantRelationship CompareVariantsVd(const rtl::Variant& V1, const rtl::Variant& V2);
// Arrays print as "[a, b, [c, d]]".
rtl::String VariantToTextVd(const rtl::Variant& V);
// The integer kinds, single to date, 64-bit integers and the BCD kind.
bool VarIsNumericVd(const rtl::Variant& V);

}  // namespace vd
