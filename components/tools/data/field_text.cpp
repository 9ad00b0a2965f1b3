/*
 * Makes display text from a field value the caller already holds, and answers simple questions
 * about fields and their types. The field's data type picks one of four formatters, for integers,
 * floats, decimals or dates, and other types are simply converted to a string. Each formatter
 * tries the caller's format first and falls back step by step to more general settings. The field
 * is consulted for its type and settings, not for its value.
 */
#include "components/tools/data/field_text.h"

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace vd {

bool FieldListCanModifyVd(const TFieldListVd* FieldList) {
  for (rtl::Integer i = 0; i < FieldList->Count(); ++i)
    if (!FieldList->Items(i)->CanModify()) return false;
  return true;
}

bool FieldsArrCanModifyVd(const std::vector<db::TField*>& FieldsArr) {
  for (const db::TField* field : FieldsArr)
    if (!field->CanModify()) return false;
  return true;
}

namespace {

// Other than numeric fields give "", which the callers read as "no format set" and go on to their
// next fallback.
rtl::String FieldDisplayFormat(const db::TField* Field) {
  if (const auto* numeric = dynamic_cast<const db::TNumericField*>(Field)) return numeric->DisplayFormat();
  return {};
}

// The value becomes a float only to pass through a format; without one it is written from the
// 64-bit integer, so no digit depends on float precision.
rtl::String IntegerFieldText(const rtl::Variant& Value, const db::TField* Field, const rtl::String& Format) {
  if (!Format.empty()) return rtl::FormatFloat(Format, Value.AsFloat());
  const rtl::String displayFormat = FieldDisplayFormat(Field);
  if (!displayFormat.empty()) return rtl::FormatFloat(displayFormat, Value.AsFloat());
  return rtl::IntToStr(Value.AsInt64());
}

rtl::String FloatFieldText(const rtl::Variant& Value, const db::TField* Field, const rtl::String& Format) {
  const rtl::Extended value = Value.AsFloat();
  if (!Format.empty()) return rtl::FormatFloat(Format, value);
  const rtl::String displayFormat = FieldDisplayFormat(Field);
  if (!displayFormat.empty()) return rtl::FormatFloat(displayFormat, value);
  const auto* floatField = dynamic_cast<const db::TFloatField*>(Field);
  // A field of another class has no precision to ask for and gets 15 significant digits, and it
  // skips the currency form below as well.
  const rtl::Integer precision = floatField != nullptr ? floatField->Precision() : 15;
  if (floatField != nullptr && floatField->Currency())
    return rtl::FloatToStrF(value, rtl::ffCurrency, precision, rtl::FormatSettings().CurrencyDecimals);
  return rtl::FloatToStrF(value, rtl::ffGeneral, precision, 0);
}

rtl::String BcdFieldText(const rtl::Variant& Value, const db::TField* Field, const rtl::String& Format) {
  const rtl::Currency value = Value.AsCurrency();
  if (!Format.empty()) return rtl::FormatCurr(Format, value);
  const rtl::String displayFormat = FieldDisplayFormat(Field);
  if (!displayFormat.empty()) return rtl::FormatCurr(displayFormat, value);
  const auto* bcdField = dynamic_cast<const db::TBCDField*>(Field);
  if (bcdField != nullptr && bcdField->Currency())
    return rtl::CurrToStrF(value, rtl::ffCurrency, rtl::FormatSettings().CurrencyDecimals);
  return rtl::CurrToStr(value);
}

// Takes the type instead of the field, so without Format the global settings alone decide: a date
// shows no time part, a time no date part.
rtl::String DateTimeFieldText(const rtl::Variant& Value, db::TFieldType DataType, const rtl::String& Format) {
  const rtl::TDateTime value = Value.AsDateTime();
  if (!Format.empty()) return rtl::FormatDateTime(Format, value);
  switch (DataType) {
    case db::ftDate: return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, value);
    case db::ftTime: return rtl::FormatDateTime(rtl::FormatSettings().LongTimeFormat, value);
    default: return rtl::DateTimeToStr(value);
  }
}

}  // namespace

rtl::String FieldValueToDisplayTextVd(const rtl::Variant& Value, const db::TField* Field, const rtl::String& Format) {
  // Must come before the switch, so that no formatter has to convert a value that isn't there. The
  // result is "" even when a Format is given.
  if (rtl::VarIsEmpty(Value) || rtl::VarIsNull(Value)) return {};
  switch (Field->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftAutoInc:
      return IntegerFieldText(Value, Field, Format);
    case db::ftFloat:
    case db::ftCurrency:
      return FloatFieldText(Value, Field, Format);
    case db::ftBCD:
    case db::ftFMTBcd:
      return BcdFieldText(Value, Field, Format);
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
      return DateTimeFieldText(Value, Field->DataType(), Format);
    default:
      // Format has no effect on the types that end here.
      return rtl::VarToStr(Value);
  }
}

// Kept apart from the switch in FieldValueToDisplayTextVd: ftLongWord or ftSingle is numeric here
// yet takes the plain conversion there, so a type added to one list does not join the other.
bool IsNumericFieldTypeVd(db::TFieldType FieldType) {
  switch (FieldType) {
    case db::ftSmallint: case db::ftInteger: case db::ftWord: case db::ftFloat: case db::ftCurrency:
    case db::ftBCD: case db::ftFMTBcd: case db::ftLongWord: case db::ftShortint: case db::ftByte:
    case db::ftExtended: case db::ftSingle:
      return true;
    default:
      return false;
  }
}

// Memos, GUIDs and variants count as strings too. Dates and times belong to neither this list nor
// the numeric one.
bool IsStringFieldTypeVd(db::TFieldType FieldType) {
  switch (FieldType) {
    case db::ftString: case db::ftMemo: case db::ftFmtMemo: case db::ftFixedChar: case db::ftWideString:
    case db::ftOraClob: case db::ftVariant: case db::ftGuid: case db::ftFixedWideChar: case db::ftWideMemo:
      return true;
    default:
      return false;
  }
}

}  // namespace vd
