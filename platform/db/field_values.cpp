// TField: reading and writing the value in the dataset's current record, the typed
// accessors' defaults, and the edit and display texts.

#include <typeinfo>

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"

namespace db {

namespace {

// The states in which a write is an edit by the user, so OnValidate and OnChange run; in
// the others the dataset is calculating, filtering or taking a search key.
bool IsEditingState(TDataSetState State) { return State == dsEdit || State == dsInsert; }

}  // namespace

const Variant* TField::HeldData() const {
  // The in-memory dataset keeps GetFieldData as the base class has it; a class of the
  // program's own may give its values another way.
  if (typeid(*FDataSet) != typeid(TMemoryDataSet)) return nullptr;
  static const Variant null = Variant::Null();
  const Variant* held = FDataSet->HeldFieldData(this);
  // The kind read inline: asked for every field of every record an export writes.
  return held == nullptr || held->VarType() == rtl::varEmpty ? &null : held;
}

Variant TField::GetData() const {
  if (FValidating) return FValidateValue;
  if (FDataSet == nullptr) return Variant::Null();
  if (const Variant* held = HeldData()) return *held;
  Variant data = FDataSet->GetFieldData(this);
  if (rtl::VarIsEmpty(data)) return Variant::Null();
  return data;
}

void TField::SetData(const Variant& V) {
  if (FDataSet == nullptr) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  const bool editing = IsEditingState(FDataSet->State());
  if (editing && FOnValidate && FFieldKind == fkData) {
    // The handler reads the field and sees the value it is asked about.
    FValidateValue = V;
    FValidating = true;
    rtl::ScopeExit restore([&] {
      FValidating = false;
      FValidateValue = Variant();
    });
    FOnValidate(this);
  }
  FDataSet->SetFieldData(this, V);
  if (editing && FOnChange) FOnChange(this);
}

bool TField::IsNull() const {
  if (!FValidating && FDataSet != nullptr)
    if (const Variant* held = HeldData()) return rtl::VarIsNull(*held);
  const Variant data = GetData();
  return rtl::VarIsNull(data) || rtl::VarIsEmpty(data);
}

void TField::Clear() { SetData(Variant::Null()); }

Variant TField::AsVariant() const {
  // A key field read for a lookup on every record: an integer field of the in-memory
  // dataset gives its value as GetAsVariant would, without first copying it out.
  if (!FValidating && FDataSet != nullptr && typeid(*this) == typeid(TIntegerField))
    if (const Variant* held = HeldData()) {
      if (rtl::VarIsNull(*held)) return Variant::Null();
      const Int64 value = held->AsInt64();
      if (FDataType == ftLargeint || FDataType == ftLongWord) return Variant(static_cast<long long>(value));
      return Variant(static_cast<int>(value));
    }
  if (IsNull()) return Variant::Null();
  return GetAsVariant();
}

Variant TField::GetAsVariant() const { return GetData(); }

void TField::SetAsVariant(const Variant& V) {
  if (rtl::VarIsNull(V) || rtl::VarIsEmpty(V))
    Clear();
  else
    SetVarValue(V);
}

void TField::SetVarValue(const Variant&) { AccessError(u"Variant"); }

void TField::AccessError(const String& TypeName) const {
  DatabaseErrorFmt(SFieldAccessError, {DisplayName(), TypeName});
}

void TField::RangeError(const String& Value, const String& Min, const String& Max) const {
  DatabaseErrorFmt(SFieldRangeError, {Value, DisplayName(), Min, Max});
}

// A field class without its own text shows its class marker, as "(BLOB)".
String TField::AsString() const { return GetClassDesc(); }
void TField::SetAsString(const String&) { AccessError(u"String"); }
AnsiString TField::AsAnsiString() const { return rtl::StringToAnsi(AsString()); }
void TField::SetAsAnsiString(const AnsiString& Value) { SetAsString(rtl::AnsiToString(Value)); }
Integer TField::AsInteger() const { AccessError(u"Integer"); }
void TField::SetAsInteger(Integer) { AccessError(u"Integer"); }
Int64 TField::AsLargeInt() const { AccessError(u"LargeInt"); }
void TField::SetAsLargeInt(Int64) { AccessError(u"LargeInt"); }
double TField::AsFloat() const { AccessError(u"Float"); }
void TField::SetAsFloat(double) { AccessError(u"Float"); }
Currency TField::AsCurrency() const { AccessError(u"Currency"); }
void TField::SetAsCurrency(Currency) { AccessError(u"Currency"); }
TBcd TField::AsBCD() const { AccessError(u"BCD"); }
void TField::SetAsBCD(const TBcd&) { AccessError(u"BCD"); }
bool TField::AsBoolean() const { AccessError(u"Boolean"); }
void TField::SetAsBoolean(bool) { AccessError(u"Boolean"); }
TDateTime TField::AsDateTime() const { AccessError(u"DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError(u"DateTime"); }
TBytes TField::AsBytes() const { AccessError(u"Bytes"); }
void TField::SetAsBytes(const TBytes&) { AccessError(u"Bytes"); }

void TField::GetText(String& Text, bool) const { Text = AsString(); }

void TField::SetTextValue(const String& Value) { SetAsString(Value); }

String TField::Text() const {
  String text;
  if (FOnGetText)
    FOnGetText(const_cast<TField*>(this), text, false);
  else
    GetText(text, false);
  return text;
}

void TField::SetText(const String& Value) {
  if (FOnSetText)
    FOnSetText(this, Value);
  else
    SetTextValue(Value);
}

String TField::DisplayText() const {
  String text;
  std::u16string_view held;
  if (FOnGetText) {
    FOnGetText(const_cast<TField*>(this), text, true);
  } else if (HeldDisplayText(text, held)) {
    // Made in text already, or a view of what the record or the field keeps.
    if (held.data() != text.data() || held.size() != text.size()) text.assign(held);
  } else {
    GetText(text, true);
  }
  return text;
}

bool TField::HeldDisplayText(String& Scratch, std::u16string_view& Text) const {
  if (FOnGetText || FValidating || FDataSet == nullptr) return false;
  if (FHeldTextClass < 0) FHeldTextClass = HeldTextClass() ? 1 : 0;
  if (FHeldTextClass == 0) return false;
  const Variant* held = HeldData();
  if (held == nullptr) return false;
  HeldText(*held, Scratch, Text);
  return true;
}

void TField::HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const {
  TextOf(Data, Scratch, true);
  Text = Scratch;
}

void TField::TextOf(const Variant&, String& Text, bool DisplayText) const { GetText(Text, DisplayText); }

// Text fields take any character; the number classes narrow this down.
bool TField::IsValidChar(Char) const { return true; }

}  // namespace db
