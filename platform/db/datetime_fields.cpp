// Date and time fields: TDateTimeField, TSQLTimeStampField, TDateField and TTimeField.

#include <cmath>
#include <typeinfo>

#include "platform/db/fields.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace db {

namespace {

// 2000-12-31 23:59:59: a day and a time whose texts are as wide as any in most formats.
constexpr TDateTime kWidestSample = 36891.0 + (86399.0 / 86400.0);

}  // namespace

TDateTimeField::TDateTimeField(rtl::TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

TDateTimeField::TDateTimeField(rtl::TComponent* AOwner, TFieldType DataType) : TField(AOwner) { SetDataType(DataType); }

void TDateTimeField::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

TDateTime TDateTimeField::AsDateTime() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? 0 : data.AsDateTime();
}

void TDateTimeField::SetAsDateTime(TDateTime Value) { SetData(Variant::FromDate(Normalize(Value))); }

double TDateTimeField::AsFloat() const { return AsDateTime(); }
void TDateTimeField::SetAsFloat(double Value) { SetAsDateTime(Value); }

String TDateTimeField::AsString() const {
  String text;
  GetText(text, false);
  return text;
}

void TDateTimeField::SetAsString(const String& Value) {
  if (Value.empty())
    Clear();
  else
    SetAsDateTime(ParseText(Value));
}

void TDateTimeField::SetVarValue(const Variant& V) { SetAsDateTime(V.AsDateTime()); }

Variant TDateTimeField::GetAsVariant() const { return Variant::FromDate(AsDateTime()); }

void TDateTimeField::GetText(String& Text, bool DisplayText) const { TextOf(GetData(), Text, DisplayText); }

bool TDateTimeField::HeldTextClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TDateTimeField) || type == typeid(TDateField) || type == typeid(TTimeField) ||
         type == typeid(TSQLTimeStampField);
}

namespace {

// The picture DefaultText formats with, for the classes here whose DefaultText is that picture
// alone: their text is then written into the caller's string, not made afresh. nullptr for
// any other class, which may make its own.
const String* DefaultPicture(const TDateTimeField& Field) {
  static const String kDateAndTime(u"c");
  const std::type_info& type = typeid(Field);
  if (type == typeid(TDateTimeField) || type == typeid(TSQLTimeStampField)) return &kDateAndTime;
  if (type == typeid(TDateField)) return &rtl::FormatSettings().ShortDateFormat;
  if (type == typeid(TTimeField)) return &rtl::FormatSettings().LongTimeFormat;
  return nullptr;
}

}  // namespace

void TDateTimeField::TextOf(const Variant& data, String& Text, bool DisplayText) const {
  if (rtl::VarIsNull(data)) {
    Text.clear();
    return;
  }
  const TDateTime value = data.AsDateTime();
  if (DisplayText && !FDisplayFormat.empty()) {
    rtl::DateTimeToString(Text, FDisplayFormat, value);
  } else if (const String* picture = DefaultPicture(*this)) {
    rtl::DateTimeToString(Text, *picture, value);
  } else {
    Text = DefaultText(value);
  }
}

Integer TDateTimeField::GetDefaultWidth() const {
  const String sample =
      FDisplayFormat.empty() ? DefaultText(kWidestSample) : rtl::FormatDateTime(FDisplayFormat, kWidestSample);
  return static_cast<Integer>(sample.size());
}

String TDateTimeField::DefaultText(TDateTime Value) const { return rtl::FormatDateTime(u"c", Value); }

TDateTime TDateTimeField::ParseText(const String& Value) const { return rtl::StrToDateTime(Value); }

TSQLTimeStampField::TSQLTimeStampField(rtl::TComponent* AOwner) : TDateTimeField(AOwner, ftTimeStamp) {}

TDateField::TDateField(rtl::TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}

String TDateField::DefaultText(TDateTime Value) const {
  return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, Value);
}

TDateTime TDateField::ParseText(const String& Value) const { return rtl::StrToDate(Value); }

// The day alone: the time of day is dropped toward the day's start.
TDateTime TDateField::Normalize(TDateTime Value) const { return static_cast<TDateTime>(rtl::Int(Value)); }

TTimeField::TTimeField(rtl::TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

String TTimeField::DefaultText(TDateTime Value) const {
  return rtl::FormatDateTime(rtl::FormatSettings().LongTimeFormat, Value);
}

TDateTime TTimeField::ParseText(const String& Value) const { return rtl::StrToTime(Value); }

// The time of day alone; before 1899-12-30 the fraction counts from the same midnight too.
TDateTime TTimeField::Normalize(TDateTime Value) const { return std::fabs(static_cast<TDateTime>(rtl::Frac(Value))); }

}  // namespace db
