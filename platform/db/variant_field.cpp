// TVariantField: any value, kept as given and converted by the variant rules.

#include "platform/db/fields.h"

namespace db {

TVariantField::TVariantField(rtl::TComponent* AOwner) : TField(AOwner) { SetDataType(ftVariant); }

// The value is stored without conversion, so its kind stays what the caller passed in. The typed
// setters below instead fix the kind by the Variant they build.
void TVariantField::SetVarValue(const Variant& V) { SetData(V); }

String TVariantField::AsString() const { return rtl::VarToStr(GetData()); }
void TVariantField::SetAsString(const String& Value) { SetData(Variant(Value)); }

// An empty value reads as the zero of the type asked for.
Integer TVariantField::AsInteger() const { return IsNull() ? 0 : GetData().AsInteger(); }
void TVariantField::SetAsInteger(Integer Value) { SetData(Variant(Value)); }
Int64 TVariantField::AsLargeInt() const { return IsNull() ? 0 : GetData().AsInt64(); }
// The cast gives Variant a long long whatever type Int64 names, which settles the choice of
// constructor.
void TVariantField::SetAsLargeInt(Int64 Value) { SetData(Variant(static_cast<long long>(Value))); }
double TVariantField::AsFloat() const { return IsNull() ? 0 : GetData().AsFloat(); }
void TVariantField::SetAsFloat(double Value) { SetData(Variant(Value)); }
Currency TVariantField::AsCurrency() const { return IsNull() ? Currency() : GetData().AsCurrency(); }
void TVariantField::SetAsCurrency(Currency Value) { SetData(Variant(Value)); }
// The Null test comes first and short-circuits, so the conversion is not asked to turn a Null into
// a boolean.
bool TVariantField::AsBoolean() const { return !IsNull() && GetData().AsBoolean(); }
void TVariantField::SetAsBoolean(bool Value) { SetData(Variant(Value)); }
TDateTime TVariantField::AsDateTime() const { return IsNull() ? 0 : GetData().AsDateTime(); }
// FromDate makes a Variant of the date kind, so the value stays distinct from the plain number
// SetAsFloat stores.
void TVariantField::SetAsDateTime(TDateTime Value) { SetData(Variant::FromDate(Value)); }

}  // namespace db
