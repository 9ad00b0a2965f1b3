// Feeds arbitrary text to the title filter's parser. The first byte picks the column type,
// the default operator, the decimal separator and whether the text also stands as an item
// of an In list; the rest is the text, as UTF-8. Besides memory and undefined-behaviour
// faults it stops on broken promises:
// - the parse succeeds (a fall-back pattern included), raises one of the language's parse
//   messages followed by the trimmed text, or raises a conversion error; nothing else;
// - a parsed expression is well formed: known operators only, a relation exactly when
//   there is a second condition, Null operands for the Null forms, and for number columns
//   numbers (or Null) in every compared operand but a pattern;
// - the text written for a parsed expression parses again, under the same column type and
//   default operator, to an expression that writes the same text (a fall-back pattern on a
//   number or date column excepted: no text reads as a pattern there, since every typed
//   pattern is converted);
// - the text itself, written as an operand item (bare or quoted), reads back as that one
//   value after "=" or inside "In (...)".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/base/language_consts.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace {

[[noreturn]] void Fail(const char* what, const rtl::String& text, const std::string& detail = {}) {
  std::fprintf(stderr, "filter_parser_fuzz: %s <<%s>> %s\n", what, rtl::StringToUtf8(text).c_str(), detail.c_str());
  std::abort();
}

bool IsKnownMessage(const rtl::String& message, const rtl::String& trimmed) {
  const vd::TVoDidLanguageConsts* texts = vd::VoDidLanguageConsts();
  for (const rtl::String* prefix :
       {&texts->QuoteIsAbsentVd(), &texts->LeftBracketExpectedVd(), &texts->ErrorInExpressionVd(),
        &texts->UnexpectedExpressionAfterOperatorVd(), &texts->UnexpectedANDorORVd(), &texts->IncorrectExpressionVd(),
        &texts->UnexpectedExpressionBeforeNullVd()})
    if (message == *prefix + trimmed) return true;
  return false;
}

bool IsNumberOrNull(const rtl::Variant& value) {
  if (rtl::VarIsArray(value)) {
    for (rtl::Integer i = rtl::VarArrayLowBound(value, 1); i <= rtl::VarArrayHighBound(value, 1); ++i)
      if (!IsNumberOrNull(value.GetElement(i))) return false;
    return true;
  }
  return value.VarType() == rtl::varDouble || rtl::VarIsNull(value);
}

bool IsPatternOnConvertedColumn(vd::TSTFilterOperatorVd op, const rtl::Variant& operand, vd::TSTOperandTypeVd type) {
  return (op == vd::foLike || op == vd::foNotLike) && (type == vd::botNumber || type == vd::botDateTime) &&
         rtl::VarIsStr(operand);
}

void CheckRoundTrip(const vd::TSTFilterExpressionVd& expression, vd::TSTFilterDefaultOperatorVd defaultOperator,
                    const rtl::String& text) {
  const rtl::String written = vd::STFilterExpressionAsText(expression);
  if (expression.ExpressionType == vd::botNon) {
    if (!written.empty()) Fail("an expression without a type wrote a text", text);
    return;
  }
  if (IsPatternOnConvertedColumn(expression.Operator1, expression.Operand1, expression.ExpressionType)) return;
  vd::TSTFilterExpressionVd again;
  again.ExpressionType = expression.ExpressionType;
  try {
    vd::ParseSTFilterExpression(written, again, defaultOperator);
  } catch (const rtl::Exception& e) {
    Fail("the written text does not parse", text,
         rtl::StringToUtf8(u"written <<" + written + u">> " + e.ClassName() + u": " + e.Message()));
  }
  const rtl::String rewritten = vd::STFilterExpressionAsText(again);
  if (rewritten != written)
    Fail("the written text reads back as another expression", text,
         rtl::StringToUtf8(u"written <<" + written + u">> then <<" + rewritten + u">>"));
}

void CheckItem(const rtl::String& item, bool inList) {
  const rtl::String shown = vd::STFilterItemText(item, inList);
  vd::TSTFilterExpressionVd read;
  read.ExpressionType = vd::botString;
  try {
    vd::ParseSTFilterExpression(inList ? u"In (" + shown + u")" : u"= " + shown, read, vd::fdoAuto);
  } catch (const rtl::Exception& e) {
    Fail("an item does not read back", item, rtl::StringToUtf8(u"shown <<" + shown + u">> " + e.Message()));
  }
  if (read.Operator1 != (inList ? vd::foIn : vd::foEqual) || read.Relation != vd::foNon ||
      !rtl::VarIsStr(read.Operand1) || read.Operand1.AsString() != item)
    Fail("an item reads back as something else", item, rtl::StringToUtf8(u"shown <<" + shown + u">>"));
}

void CheckCondition(vd::TSTFilterOperatorVd op, const rtl::Variant& operand, vd::TSTOperandTypeVd type,
                    const rtl::String& text) {
  // A relation word where an operator belongs stands as the operator, its operand cleared.
  if (op == vd::foNon || op >= vd::foValue) Fail("a condition has no operator", text);
  const bool converted = op >= vd::foEqual && op <= vd::foNotIn;
  if (!converted && !rtl::VarIsNull(operand)) Fail("an operand is kept where none is compared", text);
  // A text that falls back becomes a Like pattern as it stands, on any column.
  const bool pattern = op == vd::foLike || op == vd::foNotLike;
  if (converted && !pattern && type == vd::botNumber && !IsNumberOrNull(operand))
    Fail("a number column keeps an operand that is no number", text);
  if (converted && rtl::VarIsEmpty(operand)) Fail("an operand is unassigned", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit});
  rtl::FormatSettings().DateSeparator = u'.';
  rtl::FormatSettings().TimeSeparator = u':';
  rtl::FormatSettings().ShortDateFormat = u"dd.mm.yyyy";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const auto type = static_cast<vd::TSTOperandTypeVd>(mode % 5);
  const auto defaultOperator = static_cast<vd::TSTFilterDefaultOperatorVd>((mode / 5) % 17);
  const bool decimalComma = (mode / 85) % 2 == 1;
  const bool itemInList = mode / 170 == 1;
  rtl::FormatSettings().DecimalSeparator = decimalComma ? u',' : u'.';
  rtl::FormatSettings().ThousandSeparator = decimalComma ? u' ' : u',';

  const rtl::String text = rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  CheckItem(text, itemInList);
  vd::TSTFilterExpressionVd expression;
  expression.ExpressionType = type;
  try {
    vd::ParseSTFilterExpression(text, expression, defaultOperator);
  } catch (const rtl::EConvertError&) {
    return 0;
  } catch (const rtl::Exception& e) {
    if (e.ClassName() != u"Exception" || !IsKnownMessage(e.Message(), rtl::Trim(text)))
      Fail("the parser raised an unknown error", text, rtl::StringToUtf8(e.ClassName() + u": " + e.Message()));
    return 0;
  }

  if (expression.ExpressionType != type) Fail("the parse changed the column type", text);
  if (expression.Operator1 == vd::foNon) {
    if (!rtl::Trim(text).empty()) Fail("a text with content gave no condition", text);
    if (expression.Relation != vd::foNon || expression.Operator2 != vd::foNon)
      Fail("an empty filter has a relation", text);
    return 0;
  }
  CheckCondition(expression.Operator1, expression.Operand1, type, text);
  if (expression.Relation == vd::foNon) {
    if (expression.Operator2 != vd::foNon || !rtl::VarIsNull(expression.Operand2))
      Fail("a second condition without a relation", text);
  } else {
    if (expression.Relation != vd::foAND && expression.Relation != vd::foOR) Fail("an unknown relation", text);
    CheckCondition(expression.Operator2, expression.Operand2, type, text);
  }
  CheckRoundTrip(expression, defaultOperator, text);
  return 0;
}
