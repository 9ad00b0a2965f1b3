#pragma once
// The title filter's expression as a record: the operators, the operand types and the two
// conditions a title-filter text parses into, shared by the column's title filter, the
// parser that reads the text and the grid's centre that picks a default operator.

#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace vd {

// The title filter's parsed condition: at most two, joined by a relation.
enum TSTFilterOperatorVd {
  foNon,
  foEqual,
  foNotEqual,
  foGreaterThan,
  foLessThan,
  foGreaterOrEqual,
  foLessOrEqual,
  foLike,
  foNotLike,
  foIn,
  foNotIn,
  foNull,
  foNotNull,
  foAND,
  foOR,
  foValue,
  foEqualToNull,
  foNotEqualToNull
};

// The operator a title-filter text without one of its own takes.
enum TSTFilterDefaultOperatorVd {
  fdoAuto,
  fdoEqual,
  fdoNotEqual,
  fdoGreaterThan,
  fdoLessThan,
  fdoGreaterOrEqual,
  fdoLessOrEqual,
  fdoLike,
  fdoNotLike,
  fdoIn,
  fdoNotIn,
  fdoBeginsWith,
  fdoDoesntBeginWith,
  fdoEndsWith,
  fdoDoesntEndWith,
  fdoContains,
  fdoDoesntContain
};
RTL_ENUM_INFO(TSTFilterDefaultOperatorVd, fdoAuto, fdoEqual, fdoNotEqual, fdoGreaterThan, fdoLessThan,
              fdoGreaterOrEqual, fdoLessOrEqual, fdoLike, fdoNotLike, fdoIn, fdoNotIn, fdoBeginsWith,
              fdoDoesntBeginWith, fdoEndsWith, fdoDoesntEndWith, fdoContains, fdoDoesntContain)

enum TSTOperandTypeVd { botNon, botString, botNumber, botDateTime, botBoolean };
RTL_ENUM_INFO(TSTOperandTypeVd, botNon, botString, botNumber, botDateTime, botBoolean)

struct TSTFilterExpressionVd {
  TSTOperandTypeVd ExpressionType = botNon;
  TSTFilterOperatorVd Operator1 = foNon;
  rtl::Variant Operand1 = rtl::Variant::Null();
  TSTFilterOperatorVd Relation = foNon;
  TSTFilterOperatorVd Operator2 = foNon;
  rtl::Variant Operand2 = rtl::Variant::Null();
};

}  // namespace vd
