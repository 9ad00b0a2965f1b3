// Text fields: TStringField, TWideStringField and TGuidField.

#include <typeinfo>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"

namespace db {

TStringField::TStringField(rtl::TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftString);
  InitSize(20);
}

// A size of 0 passes and means no limit, since SetAsString cuts only when Size() is above 0.
void TStringField::CheckTypeSize(Integer Value) const {
  if (Value < 0 || Value > MaxStringSize) DatabaseError(SInvalidFieldSize);
}

// Types other than the two text types handled here are ignored without an error. FFixedChar
// changes together with the data type so that the two agree.
void TStringField::SetFieldType(TFieldType Value) {
  if (Value == ftString || Value == ftFixedChar) {
    SetDataType(Value);
    FFixedChar = Value == ftFixedChar;
  }
}

// A Null reads as an empty string, so a caller that must tell Null from empty text has to ask
// IsNull, as the numeric readers below do.
String TStringField::AsString() const {
  const Variant data = GetData();
  if (rtl::VarIsNull(data)) return String();
  return data.AsString();
}

// Size counts UTF-16 code units. With the constructor's size of 20, a text of 25 units keeps its
// first 20. The typed setters below end here too, so the limit also applies to numbers and dates
// stored as text.
void TStringField::SetAsString(const String& Value) {
  // A value longer than the column would not fit it: keep the part that does.
  if (Size() > 0 && static_cast<Integer>(Value.size()) > Size())
    SetData(Variant(Value.substr(0, static_cast<std::size_t>(Size()))));
  else
    SetData(Variant(Value));
}

void TStringField::SetVarValue(const Variant& V) { SetAsString(V.AsString()); }

Variant TStringField::GetAsVariant() const { return Variant(AsString()); }

void TStringField::GetText(String& Text, bool) const { Text = AsString(); }

// The comparison is by exact type, so a descendant gets false even though it inherits from
// TStringField; TGuidField is one such case.
bool TStringField::HeldTextClass() const {
  return typeid(*this) == typeid(TStringField) || typeid(*this) == typeid(TWideStringField);
}

// Text is a view and owns nothing. It points either into the string held by Data or into Scratch,
// so both must stay alive and unchanged while Text is in use. Scratch is written only when Data
// holds something other than a string and has to be converted.
void TStringField::HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const {
  if (rtl::VarIsNull(Data)) {
    Text = {};
  } else if (const String* text = Data.StringData()) {
    Text = *text;
  } else {
    Scratch = Data.AsString();
    Text = Scratch;
  }
}

// Conversions read and write the text in the number and date forms of the settings; a
// text that does not read as the type raises EConvertError. An empty field reads as 0.
Integer TStringField::AsInteger() const { return IsNull() ? 0 : rtl::StrToInt(AsString()); }
void TStringField::SetAsInteger(Integer Value) { SetAsString(rtl::IntToStr(Value)); }
Int64 TStringField::AsLargeInt() const { return IsNull() ? 0 : rtl::StrToInt64(AsString()); }
void TStringField::SetAsLargeInt(Int64 Value) { SetAsString(rtl::IntToStr(Value)); }
double TStringField::AsFloat() const { return IsNull() ? 0 : static_cast<double>(rtl::StrToFloat(AsString())); }
void TStringField::SetAsFloat(double Value) { SetAsString(rtl::FloatToStr(Value)); }
Currency TStringField::AsCurrency() const { return IsNull() ? Currency() : rtl::StrToCurr(AsString()); }
void TStringField::SetAsCurrency(Currency Value) { SetAsString(rtl::CurrToStr(Value)); }
// BCD values take the Currency route in both directions, so an empty field and the text form are
// handled as they are there.
TBcd TStringField::AsBCD() const { return AsCurrency(); }
void TStringField::SetAsBCD(const TBcd& Value) { SetAsCurrency(Value); }

// Only the first character counts, in either case: "True" and "yes" give true, while "1" gives
// false. Null arrives here as an empty string and gives false, which also keeps front() from being
// called on an empty string.
bool TStringField::AsBoolean() const {
  const String s = AsString();
  if (s.empty()) return false;
  const Char c = s.front();
  return c == u'T' || c == u't' || c == u'Y' || c == u'y';
}

void TStringField::SetAsBoolean(bool Value) { SetAsString(Value ? u"T" : u"F"); }

TDateTime TStringField::AsDateTime() const { return IsNull() ? 0 : rtl::StrToDateTime(AsString()); }
void TStringField::SetAsDateTime(TDateTime Value) { SetAsString(rtl::DateTimeToStr(Value)); }

TWideStringField::TWideStringField(rtl::TComponent* AOwner) : TStringField(AOwner) { SetDataType(ftWideString); }

void TWideStringField::SetFieldType(TFieldType Value) {
  if (Value == ftWideString || Value == ftFixedWideChar) {
    SetDataType(Value);
    SetFixedChar(Value == ftFixedWideChar);
  }
}

namespace {
constexpr Integer kGuidTextSize = 38;
}

// The base constructor has already set ftString and a size of 20; both are replaced here.
TGuidField::TGuidField(rtl::TComponent* AOwner) : TStringField(AOwner) {
  SetDataType(ftGuid);
  InitSize(kGuidTextSize);
}

// The length is fixed: 32 hex digits, 4 hyphens and 2 braces make 38, and any other size is
// refused.
void TGuidField::CheckTypeSize(Integer Value) const {
  if (Value != kGuidTextSize) DatabaseError(SInvalidFieldSize);
}

}  // namespace db
