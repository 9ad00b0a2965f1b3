#pragma once
// The title filters of a grid's columns turned into one filter text that a data set, a value
// list or an SQL statement can use: the operator tables, the text of one value, of one
// condition, of one column and of the whole grid. Classless, beside the parser: a
// dataset-feature object builds its own texts with these routines and a condition callback of
// its own, without any grid painted.

#include <array>

#include "grids/dbgrid/column_parts.h"
#include "platform/db/fields.h"
#include "platform/rtl/event.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

// The operators as the title filter writes an expression back as text.
inline constexpr std::array<const char16_t*, foNotEqualToNull + 1> STFilterOperatorsStrMap = {
    u"",   u"=",   u"<>",   u">",    u"<",   u">=", u"<=", u"~",    u"!~",
    u"In", u"!In", u"Null", u"Null", u"AND", u"OR", u"",   u"Null", u"Null"};
// The operators as the filter texts below write them.
inline constexpr std::array<const char16_t*, foNotEqualToNull + 1> STFilterOperatorsSQLStrMap = {
    u"",   u"=",      u"<>",      u">",           u"<",   u">=", u"<=", u"LIKE",   u"NOT LIKE",
    u"IN", u"NOT IN", u"IS NULL", u"IS NOT NULL", u"AND", u"OR", u"",   u"= NULL", u"<> NULL"};

// Written around every field name of a filter text.
inline constexpr const char16_t* STFilterFieldLeftBracket = u"[";
inline constexpr const char16_t* STFilterFieldRightBracket = u"]";
// Where a dataset-feature object puts a filter into an SQL statement.
inline constexpr const char16_t* SQLFilterTag = u"/*FILTER*/";

namespace filter_text_impl {
constexpr TSTOperandTypeVd OperandTypeOf(db::TFieldType FieldType) {
  switch (FieldType) {
    case db::ftString:
    case db::ftMemo:
    case db::ftGraphic:
    case db::ftFmtMemo:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftCursor:
    case db::ftFixedChar:
    case db::ftWideString:
    case db::ftADT:
    case db::ftArray:
    case db::ftOraBlob:
    case db::ftOraClob:
    case db::ftVariant:
    case db::ftGuid:
    case db::ftFixedWideChar:
    case db::ftWideMemo:
    case db::ftOraInterval:
      return botString;
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftAutoInc:
    case db::ftLargeint:
    case db::ftFMTBcd:
    case db::ftLongWord:
    case db::ftShortint:
    case db::ftByte:
    case db::ftExtended:
    case db::ftSingle:
      return botNumber;
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
    case db::ftTimeStamp:
      return botDateTime;
    case db::ftBoolean:
      return botBoolean;
    default:
      return botNon;
  }
}
constexpr std::array<TSTOperandTypeVd, db::ftSingle + 1> MakeFldTypeMap() {
  std::array<TSTOperandTypeVd, db::ftSingle + 1> map{};
  for (int i = 0; i <= db::ftSingle; ++i) map[i] = OperandTypeOf(static_cast<db::TFieldType>(i));
  return map;
}
}  // namespace filter_text_impl

// The kind of filter operand a field of each data type takes: the title filter's
// ExpressionType.
inline constexpr std::array<TSTOperandTypeVd, db::ftSingle + 1> STFldTypeMapVd = filter_text_impl::MakeFldTypeMap();

// A data set's own text for a date-time value in its filters; when empty, dates are written
// by DateTimeToStr between quotes.
using STFilterDateValueTextProc = rtl::Event<rtl::String(rtl::TDateTime Value)>;
// The text of one condition (operator, operand, field name, date formatter, Like-as-keyword,
// Null-as-equal, In-as-list).
using STFilterConditionTextProc = rtl::String (*)(TSTFilterOperatorVd Operator, const rtl::Variant& Operand,
                                                  const rtl::String& FieldName,
                                                  const STFilterDateValueTextProc& DateValueToStr, bool LikeAsKeyword,
                                                  bool NullAsEqual, bool InAsList);

// The conditions of every column of the grid, visible or not, joined by AND; a non-empty text
// ends with one blank. Empty without a data source with a data set.
rtl::String BuildGridFilterText(TCustomDBGridVd* Grid, STFilterConditionTextProc ConditionTextProc,
                                const STFilterDateValueTextProc& DateValueToStr, bool UseFieldOrigin,
                                bool LikeAsKeyword, bool NullAsEqual, bool InAsList);
// The condition of one column's title filter; empty when the column has no field, no type of
// filter or no filter.
rtl::String BuildColumnFilterText(TColumnVd* Column, STFilterConditionTextProc ConditionTextProc,
                                  const STFilterDateValueTextProc& DateValueToStr, bool UseFieldOrigin,
                                  bool LikeAsKeyword, bool NullAsEqual, bool InAsList);
// The standard text of one condition. A field name holding ";" names several key fields, and
// the operand (or each list item) then holds one value per field.
rtl::String DefaultFilterConditionText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand,
                                       const rtl::String& FieldName, const STFilterDateValueTextProc& DateValueToStr,
                                       bool LikeAsKeyword, bool NullAsEqual, bool InAsList);
// "( [a] = 1 AND  [b] = 2 )": one comparison per field of the ";" list, each with the operand
// item of its position.
rtl::String STFilterMultiFieldConditionText(const rtl::String& FieldNames, TSTFilterOperatorVd Operator,
                                            const rtl::Variant& Operand,
                                            const STFilterDateValueTextProc& DateValueToStr);
// A Double bare in the locale's form, a date-time through the formatter or quoted, anything
// else quoted with its quotes doubled.
rtl::String STFilterValueText(const rtl::Variant& Value, const STFilterDateValueTextProc& DateValueToStr);

}  // namespace vd
