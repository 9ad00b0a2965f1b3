#pragma once
// The title filters of a grid's columns turned into one filter text that a data set, a value
// list or an SQL statement can use: the operator tables, the text of one value, of one
// condition, of one column and of the whole grid. Classless, beside the parser: a
// dataset-feature object builds its own texts with these routines and a condition callback of
// its own, without any grid painted.

#include <array>

#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "platform/db/fields.h"
#include "platform/rtl/event.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

// The operators as the filter texts below write them.
inline constexpr std::array<const char16_t*, foNotEqualToNull + 1> STFilterOperatorsSQLStrMap = {
    u"",   u"=",      u"<>",      u">",           u"<",   u">=", u"<=", u"LIKE",   u"NOT LIKE",
    u"IN", u"NOT IN", u"IS NULL", u"IS NOT NULL", u"AND", u"OR", u"",   u"= NULL", u"<> NULL"};

// Written around every field name of a filter text.
inline constexpr const char16_t* STFilterFieldLeftBracket = u"[";
inline constexpr const char16_t* STFilterFieldRightBracket = u"]";
// Where a dataset-feature object puts a filter into an SQL statement.
inline constexpr const char16_t* SQLFilterTag = u"/*FILTER*/";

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
