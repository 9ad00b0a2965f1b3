// Feeds arbitrary text to the title filter's parser. The first byte picks the column type,
// the default operator and the decimal separator; the rest is the text, as UTF-8. Besides
// memory and undefined-behaviour faults it stops on broken promises:
// - the parse succeeds (a fall-back pattern included), raises one of the language's parse
//   messages followed by the trimmed text, or raises a conversion error; nothing else;
// - a parsed expression is well formed: known operators only, a relation exactly when
//   there is a second condition, Null operands for the Null forms, and for number columns
//   numbers (or Null) in every compared operand but a pattern.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/base/language_consts.h"
#include "grids/dbgrid/filter_parser.h"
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
  rtl::FormatSettings().DecimalSeparator = decimalComma ? u',' : u'.';
  rtl::FormatSettings().ThousandSeparator = decimalComma ? u' ' : u',';

  const rtl::String text = rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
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
  return 0;
}
