// Whole-number fields: TNumericField's formats and TIntegerField with its sized kinds.

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/numbers.h"

namespace db {

// Reads, writes and formats whole-number field values of several widths through one shared Int64
// path. Each concrete kind only passes its data type and inclusive range to the common
// constructor. The setters convert their input to Int64 and end in StoreValue, which checks the
// range and narrows to the field's own width; the readers take the held Variant from GetData and
// widen it again. Text for display or editing goes through TextOf, with the format chosen by the
// numeric base class.
TNumericField::TNumericField(rtl::TComponent* AOwner) : TField(AOwner) { SetAlignment(taRightJustify); }

void TNumericField::SetDisplayFormat(const String& Value) {
  // An unchanged format returns early, so PropertyChanged runs only after a real change, with the
  // new value already stored.
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const String& Value) {
  if (Value == FEditFormat) return;
  FEditFormat = Value;
  PropertyChanged(false);
}

// Edit text falls back to the display format when no edit format is set; display text never uses
// the edit format.
const String& TNumericField::FormatFor(bool DisplayText) const {
  return DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
}

namespace {

// Judges one character alone, so 1-2 passes key by key; the whole text is parsed only in
// SetAsString.
bool IsNumericSignOrDigit(Char C) { return (C >= u'0' && C <= u'9') || C == u'+' || C == u'-'; }

}  // namespace

TIntegerField::TIntegerField(rtl::TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()) {}

// The range must fit the C++ type StoreValue casts to for DataType, since those casts are
// unchecked.
TIntegerField::TIntegerField(rtl::TComponent* AOwner, TFieldType DataType, Int64 MinRange, Int64 MaxRange)
    : TNumericField(AOwner), FMinRange(MinRange), FMaxRange(MaxRange) {
  SetDataType(DataType);
}

// Limits are only recorded here; a value already held is not tested again, and they first count at
// the next StoreValue.
void TIntegerField::SetMinValue(Int64 Value) { FMinValue = Value; }
void TIntegerField::SetMaxValue(Int64 Value) { FMaxValue = Value; }

void TIntegerField::StoreValue(Int64 Value) {
  Int64 lo = FMinRange;
  Int64 hi = FMaxRange;
  // Limits of 0 and 0 mean "none set"; limits wider than the type still stop at the
  // type's range, which the stored kind cannot leave.
  if (FMinValue != 0 || FMaxValue != 0) {
    // Once either limit is nonzero both apply, so 0 and 100 on a Smallint accept 0 to 100. On a
    // Byte, -5 and 300 become 0 and 255.
    lo = std::max(FMinValue, FMinRange);
    hi = std::min(FMaxValue, FMaxRange);
  }
  // Tested in Int64 before narrowing: cast to a Word, 70000 would turn into 4464.
  if (Value < lo || Value > hi) RangeError(rtl::IntToStr(Value), rtl::IntToStr(lo), rtl::IntToStr(hi));
  // The cast selects the Variant's kind, using the same C++ types TRecordLayout::ReadFixed builds
  // for a column's first kind.
  switch (DataType()) {
    case ftSmallint:
      SetData(Variant(static_cast<short>(Value)));
      break;
    case ftShortint:
      SetData(Variant(static_cast<signed char>(Value)));
      break;
    case ftByte:
      SetData(Variant(static_cast<unsigned char>(Value)));
      break;
    case ftWord:
      SetData(Variant(static_cast<unsigned short>(Value)));
      break;
    case ftLongWord:
      SetData(Variant(static_cast<unsigned int>(Value)));
      break;
    case ftLargeint:
      SetData(Variant(static_cast<long long>(Value)));
      break;
    default:
      SetData(Variant(static_cast<int>(Value)));
      break;
  }
}

Int64 TIntegerField::AsLargeInt() const {
  const Variant data = GetData();
  // Null reads as 0 here but as empty text in AsString.
  return rtl::VarIsNull(data) ? 0 : data.AsInt64();
}

Integer TIntegerField::AsInteger() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? 0 : data.AsInteger();
}

void TIntegerField::SetAsLargeInt(Int64 Value) { StoreValue(Value); }
void TIntegerField::SetAsInteger(Integer Value) { StoreValue(Value); }
double TIntegerField::AsFloat() const { return static_cast<double>(AsLargeInt()); }
// Variant turns the double into an integer first, so the limits apply to the converted number.
void TIntegerField::SetAsFloat(double Value) { StoreValue(Variant(Value).AsInt64()); }
Currency TIntegerField::AsCurrency() const { return Currency::FromDouble(static_cast<rtl::Extended>(AsLargeInt())); }
void TIntegerField::SetAsCurrency(Currency Value) { StoreValue(Value.RoundToUnits()); }
TBcd TIntegerField::AsBCD() const { return AsCurrency(); }
void TIntegerField::SetAsBCD(const TBcd& Value) { SetAsCurrency(Value); }

String TIntegerField::AsString() const {
  const Variant data = GetData();
  return rtl::VarIsNull(data) ? String() : rtl::IntToStr(data.AsInt64());
}

void TIntegerField::SetAsString(const String& Value) {
  // Empty text clears the field instead of storing 0, mirroring AsString, which gives empty text
  // for Null.
  if (Value.empty())
    Clear();
  else
    StoreValue(rtl::StrToInt64(Value));
}

void TIntegerField::SetVarValue(const Variant& V) { StoreValue(V.AsInt64()); }

Variant TIntegerField::GetAsVariant() const {
  const Int64 value = AsLargeInt();
  // LongWord shares the 64-bit result because 4000000000 does not fit an int; the narrower kinds
  // all do.
  if (DataType() == ftLargeint || DataType() == ftLongWord) return Variant(static_cast<long long>(value));
  return Variant(static_cast<int>(value));
}

void TIntegerField::GetText(String& Text, bool DisplayText) const { TextOf(GetData(), Text, DisplayText); }

bool TIntegerField::HeldTextClass() const {
  // typeid compares the exact class, so a class derived from one of these answers false.
  const std::type_info& type = typeid(*this);
  return type == typeid(TIntegerField) || type == typeid(TSmallintField) || type == typeid(TShortintField) ||
         type == typeid(TByteField) || type == typeid(TWordField) || type == typeid(TLongWordField) ||
         type == typeid(TAutoIncField) || type == typeid(TLargeintField);
}

// Works on the value passed in, not the field's current one; GetText supplies the current one.
void TIntegerField::TextOf(const Variant& data, String& Text, bool DisplayText) const {
  if (rtl::VarIsNull(data)) {
    Text.clear();
    return;
  }
  const Int64 value = data.AsInt64();
  const String& format = FormatFor(DisplayText);
  Text = format.empty() ? rtl::IntToStr(value) : rtl::FormatFloat(format, static_cast<rtl::Extended>(value));
}

bool TIntegerField::IsValidChar(Char InputChar) const { return IsNumericSignOrDigit(InputChar); }

TSmallintField::TSmallintField(rtl::TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {
  // Six characters fit -32768, sign included; likewise 4 fit -128 and 10 fit 4294967295 below.
  SetDefaultWidth(6);
}

TShortintField::TShortintField(rtl::TComponent* AOwner) : TIntegerField(AOwner, ftShortint, -128, 127) {
  SetDefaultWidth(4);
}

TByteField::TByteField(rtl::TComponent* AOwner) : TIntegerField(AOwner, ftByte, 0, 255) { SetDefaultWidth(3); }

TWordField::TWordField(rtl::TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) { SetDefaultWidth(5); }

TLongWordField::TLongWordField(rtl::TComponent* AOwner)
    : TIntegerField(AOwner, ftLongWord, 0, std::numeric_limits<rtl::LongWord>::max()) {
  SetDefaultWidth(10);
}

TAutoIncField::TAutoIncField(rtl::TComponent* AOwner)
    : TIntegerField(AOwner, ftAutoInc, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()) {
  // Values share the Integer range and are stored by StoreValue's default branch.
  SetAutoGenerateValue(arAutoInc);
}

TLargeintField::TLargeintField(rtl::TComponent* AOwner)
    : TIntegerField(AOwner, ftLargeint, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max()) {
  SetDefaultWidth(15);
}

}  // namespace db
