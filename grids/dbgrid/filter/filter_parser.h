#pragma once
// The title filter's text language: a one-line condition typed under a column title
// ("> 100", "in (1,2,3)", "~abc%", "= Null", "<> 'x' AND > 'a'") turned into the structured
// record the grid, the filter texts and the filter dialog share. Classless on purpose: the
// filter dialog and the text builders parse without any grid.

#include <array>

#include "grids/dbgrid/filter/filter_expression.h"
#include "platform/db/fields.h"
#include "platform/rtl/types.h"

namespace vd {

// The operators as the title filter writes an expression back as text.
inline constexpr std::array<const char16_t*, foNotEqualToNull + 1> STFilterOperatorsStrMap = {
    u"",   u"=",   u"<>",   u">",    u"<",   u">=", u"<=", u"~",    u"!~",
    u"In", u"!In", u"Null", u"Null", u"AND", u"OR", u"",   u"Null", u"Null"};

namespace filter_parser_impl {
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
}  // namespace filter_parser_impl

// The kind of filter operand a field of each data type takes: the title filter's
// ExpressionType.
inline constexpr std::array<TSTOperandTypeVd, db::ftSingle + 1> STFldTypeMapVd = filter_parser_impl::MakeFldTypeMap();


// Fills Expression from Text; Expression.ExpressionType must be set beforehand and decides
// how operands are converted. DefaultOperator is the operator of a bare first operand.
// Parse errors raise rtl::Exception with the language text followed by the trimmed text;
// number and date conversion errors (rtl::EConvertError) pass through unchanged. On an
// error the expression holds what the parse had filled so far.
void ParseSTFilterExpression(const rtl::String& Text, TSTFilterExpressionVd& Expression,
                             TSTFilterDefaultOperatorVd DefaultOperator);
// Both conditions and the relation to foNon, both operands to Null; the type stays.
void ClearSTFilterExpression(TSTFilterExpressionVd& Expression);

// The writing side, for the column filter and the filter dialog: texts the parser reads
// back as what was written.
//
// Whether Text, written bare after an operator (InList: as an item of an In list, where a
// comma ends it), would read back as anything but itself as one value: blanks or controls
// at either end, a leading quote, a bracket, a comma in a list, an operator character,
// keyword or quote at the start or after a blank, the empty text and the text Null.
[[nodiscard]] bool STFilterItemNeedsQuotes(const rtl::String& Text, bool InList);
// Text between single quotes, each inner quote doubled.
[[nodiscard]] rtl::String QuotedSTFilterItem(const rtl::String& Text);
// Text bare where it reads back as itself, else quoted.
[[nodiscard]] rtl::String STFilterItemText(const rtl::String& Text, bool InList);
// One operand of Operator as the expression text writes it: a number by FloatToStr, a
// date-time by DateTimeToStr (midnight gives the date alone, any other time is kept, with
// its milliseconds when it has any), both
// bare unless that would not read back (a decimal comma in a list); Null in a list as the
// word Null; any other value quoted. A list gives its items joined by ",", up to the first Unassigned.
[[nodiscard]] rtl::String STFilterOperandAsText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand);
// One condition: "=Null", "<>Null", "In (1,2)", "!In ('a')", "> 5", "~ 'ab%'".
[[nodiscard]] rtl::String STFilterConditionAsText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand);
// The expression as one line ("> 5 AND < 10"); empty for no type or no first condition.
[[nodiscard]] rtl::String STFilterExpressionAsText(const TSTFilterExpressionVd& Expression);

}  // namespace vd
