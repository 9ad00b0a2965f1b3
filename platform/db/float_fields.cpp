// Fractional-number fields: the float classes and the currency-backed BCD classes.

#include <algorithm>
#include <typeinfo>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace db {

namespace {

// Stores, range-checks and formats fractional numbers in two parallel families: TFloatField works
// in double, TBCDField in rtl::Currency. The typed setters of each lead to one place, SetAsFloat
// or StoreValue, which checks the range before calling SetData. The numeric getters read GetData
// and turn Null into zero, while the text getters give an empty text for it; setting an empty text
// clears the field. The derived classes add only a data type and a few defaults, set in their
// constructors.
bool IsSignOrDigit(Char C) { return (C >= u'0' && C <= u'9') || C == u'+' || C == u'-'; }

// The separator is read when asked, so a change of settings takes effect at once.
bool IsDecimalSeparator(Char C) { return C == rtl::FormatSettings().DecimalSeparator; }

}  // namespace

// ---- TFloatField ----

TFloatField::TFloatField(rtl::TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }

void TFloatField::SetCurrency(bool Value) {
  if (Value == FCurrency) return;
  FCurrency = Value;
  PropertyChanged(false);
}

void TFloatField::SetPrecision(Integer Value) {
  // FloatToStrF takes 2 to 18 significant digits; a double holds about 15 of them.
  Value = std::clamp(Value, 2, 18);
  // Compared after clamping, so asking for 20 when the precision is already 18 announces no
  // change.
  if (Value == FPrecision) return;
  FPrecision = Value;
  PropertyChanged(false);
}

double TFloatField::AsFloat() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? 0 : data.AsFloat();
}

void TFloatField::SetAsFloat(double Value) {
  // Two zero bounds mean no range at all. Once either is set, a zero in the other is a real bound:
  // with 0 and 100, -1 raises while 0 and 100 pass.
  if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
    RangeError(rtl::FloatToStr(Value), rtl::FloatToStr(FMinValue), rtl::FloatToStr(FMaxValue));
  // The range is checked on the double, before the value is rounded to single precision.
  if (DataType() == ftSingle)
    SetData(Variant(static_cast<float>(Value)));
  else
    SetData(Variant(Value));
}

// The conversion, and so the treatment of a fraction, is left to Variant.
Integer TFloatField::AsInteger() const { return Variant(AsFloat()).AsInteger(); }
void TFloatField::SetAsInteger(Integer Value) { SetAsFloat(Value); }
Int64 TFloatField::AsLargeInt() const { return Variant(AsFloat()).AsInt64(); }
void TFloatField::SetAsLargeInt(Int64 Value) { SetAsFloat(static_cast<double>(Value)); }
rtl::Currency TFloatField::AsCurrency() const { return rtl::Currency::FromDouble(AsFloat()); }
void TFloatField::SetAsCurrency(rtl::Currency Value) { SetAsFloat(Value.ToDouble()); }
// Goes through rtl::Currency, so the result has no more decimals than that type keeps.
TBcd TFloatField::AsBCD() const { return AsCurrency(); }
void TFloatField::SetAsBCD(const TBcd& Value) { SetAsCurrency(Value); }

String TFloatField::AsString() const {
  const Variant data = GetData();
  // Reads the data itself because AsFloat would make Null look like 0.
  return rtl::VarIsNull(data) ? String() : rtl::FloatToStr(data.AsFloat());
}

void TFloatField::SetAsString(const String& Value) {
  if (Value.empty())
    Clear();
  else
    SetAsFloat(static_cast<double>(rtl::StrToFloat(Value)));
}

void TFloatField::SetVarValue(const Variant& V) { SetAsFloat(V.AsFloat()); }

Variant TFloatField::GetAsVariant() const { return Variant(AsFloat()); }

void TFloatField::GetText(String& Text, bool DisplayText) const { TextOf(GetData(), Text, DisplayText); }

// Compares the exact class at run time, so a class derived from one of these answers false until
// it is listed here.
bool TFloatField::HeldTextClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TFloatField) || type == typeid(TCurrencyField) || type == typeid(TSingleField) ||
         type == typeid(TExtendedField);
}

// Null comes first, then a format string, then the currency style, then general notation. The
// value is passed in, so the text can be made from data other than the current GetData().
void TFloatField::TextOf(const Variant& data, String& Text, bool DisplayText) const {
  if (rtl::VarIsNull(data)) {
    Text.clear();
    return;
  }
  const double value = data.AsFloat();
  const String& format = FormatFor(DisplayText);
  if (!format.empty()) {
    Text = rtl::FormatFloat(format, value);
  } else if (FCurrency) {
    const rtl::TFormatSettings& settings = rtl::FormatSettings();
    // The currency style is for display only; text for editing uses plain fixed notation, with the
    // same number of decimals.
    rtl::FloatToStrF(Text, value, DisplayText ? rtl::ffCurrency : rtl::ffFixed, FPrecision, settings.CurrencyDecimals,
                     settings);
  } else {
    rtl::FloatToStrF(Text, value, rtl::ffGeneral, FPrecision, 0, rtl::FormatSettings());
  }
}

Integer TFloatField::GetDefaultWidth() const { return 10; }

bool TFloatField::IsValidChar(Char InputChar) const {
  // Accepts the exponent letter, so 1.5E3 can be typed; TBCDField does not accept it.
  return IsSignOrDigit(InputChar) || IsDecimalSeparator(InputChar) || InputChar == u'E' || InputChar == u'e';
}

TCurrencyField::TCurrencyField(rtl::TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftCurrency);
  SetCurrency(true);
}

TSingleField::TSingleField(rtl::TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftSingle);
  // A single holds about seven significant digits; more would show rounding noise.
  SetPrecision(7);
}

TExtendedField::TExtendedField(rtl::TComponent* AOwner) : TFloatField(AOwner) { SetDataType(ftExtended); }

// ---- TBCDField ----

TBCDField::TBCDField(rtl::TComponent* AOwner) : TBCDField(AOwner, ftBCD, 4) {}

TBCDField::TBCDField(rtl::TComponent* AOwner, TFieldType DataType, Integer MaxScale)
    : TNumericField(AOwner), FMaxScale(MaxScale) {
  SetDataType(DataType);
  // FMaxScale is already set by the initializer list at this point. The starting size is at most
  // 4: a maximum of 32 gives 4.
  InitSize(std::min(MaxScale, 4));
}

void TBCDField::CheckTypeSize(Integer Value) const {
  // The upper limit depends on the class: 4 for TBCDField, 32 for TFMTBCDField.
  if (Value < 0 || Value > FMaxScale) DatabaseError(SInvalidFieldSize);
}

void TBCDField::SetCurrency(bool Value) {
  if (Value == FCurrency) return;
  FCurrency = Value;
  PropertyChanged(false);
}

void TBCDField::SetPrecision(Integer Value) {
  // Negative values become 0, which GetDefaultWidth takes as no precision given.
  Value = std::max(Value, 0);
  if (Value == FPrecision) return;
  FPrecision = Value;
  PropertyChanged(false);
}

void TBCDField::StoreValue(rtl::Currency Value) {
  // Follows the same rule as the float fields, two zero bounds meaning no range, but compares in
  // rtl::Currency, so decimal bounds such as 0.1 are exact.
  if ((FMinValue != rtl::Currency() || FMaxValue != rtl::Currency()) && (Value < FMinValue || Value > FMaxValue))
    RangeError(rtl::CurrToStr(Value), rtl::CurrToStr(FMinValue), rtl::CurrToStr(FMaxValue));
  SetData(Variant(Value));
}

rtl::Currency TBCDField::AsCurrency() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? rtl::Currency() : data.AsCurrency();
}

void TBCDField::SetAsCurrency(rtl::Currency Value) { StoreValue(Value); }
TBcd TBCDField::AsBCD() const { return AsCurrency(); }
void TBCDField::SetAsBCD(const TBcd& Value) { StoreValue(Value); }
Integer TBCDField::AsInteger() const { return Variant(AsCurrency()).AsInteger(); }
void TBCDField::SetAsInteger(Integer Value) { StoreValue(rtl::Currency(Value)); }
// Rounds from the Currency directly, without a detour through double.
Int64 TBCDField::AsLargeInt() const { return AsCurrency().RoundToUnits(); }
void TBCDField::SetAsLargeInt(Int64 Value) { StoreValue(rtl::Currency::FromDouble(static_cast<rtl::Extended>(Value))); }
double TBCDField::AsFloat() const { return AsCurrency().ToDouble(); }
void TBCDField::SetAsFloat(double Value) { StoreValue(rtl::Currency::FromDouble(Value)); }

String TBCDField::AsString() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? String() : rtl::CurrToStr(data.AsCurrency());
}

void TBCDField::SetAsString(const String& Value) {
  if (Value.empty())
    Clear();
  else
    StoreValue(rtl::StrToCurr(Value));
}

void TBCDField::SetVarValue(const Variant& V) { StoreValue(V.AsCurrency()); }

Variant TBCDField::GetAsVariant() const { return Variant(AsCurrency()); }

void TBCDField::GetText(String& Text, bool DisplayText) const { TextOf(GetData(), Text, DisplayText); }

bool TBCDField::HeldTextClass() const {
  return typeid(*this) == typeid(TBCDField) || typeid(*this) == typeid(TFMTBCDField);
}

void TBCDField::TextOf(const Variant& data, String& Text, bool DisplayText) const {
  if (rtl::VarIsNull(data)) {
    Text.clear();
    return;
  }
  const rtl::Currency value = data.AsCurrency();
  // A format string wins over FCurrency, which matters here only when the format is empty.
  const String& format = FormatFor(DisplayText);
  if (!format.empty()) {
    Text = rtl::FormatCurr(format, value);
  } else if (FCurrency) {
    Text = rtl::CurrToStrF(value, DisplayText ? rtl::ffCurrency : rtl::ffFixed, rtl::FormatSettings().CurrencyDecimals);
  } else {
    Text = rtl::CurrToStr(value);
  }
}

// Two columns beyond the digits leave room for a sign and a separator: a precision of 18 gives 20.
Integer TBCDField::GetDefaultWidth() const { return FPrecision > 0 ? FPrecision + 2 : 10; }

bool TBCDField::IsValidChar(Char InputChar) const { return IsSignOrDigit(InputChar) || IsDecimalSeparator(InputChar); }

// Allows sizes up to 32 but inherits StoreValue, so its values are still held as rtl::Currency.
TFMTBCDField::TFMTBCDField(rtl::TComponent* AOwner) : TBCDField(AOwner, ftFMTBcd, 32) {}

}  // namespace db
