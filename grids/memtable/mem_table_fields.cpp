/*
 * Holds what the column descriptors share: their common properties, their naming and their tie to
 * the owning structure, with the two maps from a dataset field type to a descriptor class and to a
 * variant type. Setters store a value and pass the news to the structure through Changed().
 * Questions that depend on the type, such as DataType(), CanDinaSize() and GetDefaultWidth(), are
 * answered by overrides in the derived classes, and the variant type derived from them is cached
 * in FVarDataType. The link to the structure is changed by asking the structure to insert or
 * remove the field.
 */
#include "grids/memtable/mem_table_fields.h"

#include <algorithm>

#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_data.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"
#include "platform/sys/guid.h"

namespace vd {

namespace {

// ASCII only, so accented letters are dropped as well as spaces and signs: "Prix é 1" is reduced
// to "Prix1".
bool IsNameChar(rtl::Char C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_';
}

rtl::String KeepNameChars(const rtl::String& S) {
  rtl::String result;
  for (rtl::Char c : S)
    if (IsNameChar(c)) result += c;
  return result;
}

}  // namespace

// The grouping must agree with the subtype tables of the descriptor classes: a type sent to a
// class whose table lacks it would be refused by that class's AssignDataType.
const rtl::TClass* MTDataFieldClassForType(db::TFieldType DataType) {
  using namespace db;
  switch (DataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
    case ftFixedWideChar:
    case ftOraInterval:
      return TMTStringDataFieldVd::StaticClass();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle:
      return TMTNumericDataFieldVd::StaticClass();
    case ftBoolean:
      return TMTBooleanDataFieldVd::StaticClass();
    case ftDate:
    case ftTime:
    case ftDateTime:
      return TMTDateTimeDataFieldVd::StaticClass();
    case ftBytes:
    case ftVarBytes:
    case ftVariant:
      return TMTVariantDataFieldVd::StaticClass();
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo:
      return TMTBlobDataFieldVd::StaticClass();
    case ftInterface:
    case ftIDispatch:
      return TMTInterfaceDataFieldVd::StaticClass();
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset:
      return TMTSQLTimeStampDataFieldVd::StaticClass();
    case ftUnknown:
      return TMTRefObjectFieldVd::StaticClass();
    // Types with no descriptor, such as ftCursor or ftDataSet, give null, so callers have to test
    // the result before creating anything.
    default:
      return nullptr;
  }
}

rtl::TVarType MTVarTypeForFieldType(db::TFieldType DataType) {
  using namespace db;
  switch (DataType) {
    case ftSmallint:
      return rtl::varSmallint;
    case ftInteger:
    // An unsigned 16-bit value reaches 65535, more than varSmallint can hold, so it takes the
    // wider integer.
    case ftWord:
    case ftAutoInc:
      return rtl::varInteger;
    case ftBoolean:
      return rtl::varBoolean;
    case ftFloat:
    case ftExtended:
      return rtl::varDouble;
    case ftCurrency:
    case ftBCD:
      return rtl::varCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
      return rtl::varDate;
    // Only the binary kinds of blob travel as byte arrays; ftMemo, ftFmtMemo and ftOraClob fall
    // through to varString at the end.
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
      return kMTByteArrayVarType;
    case ftWideString:
      return kMTUnicodeStringVarType;
    case ftFixedWideChar:
    case ftWideMemo:
      return rtl::varOleStr;
    case ftLargeint:
      return rtl::varInt64;
    case ftLongWord:
      return rtl::varLongWord;
    case ftShortint:
      return rtl::varShortInt;
    case ftByte:
      return rtl::varByte;
    case ftSingle:
      return rtl::varSingle;
    case ftVariant:
      return rtl::varVariant;
    case ftInterface:
      return rtl::varUnknown;
    case ftIDispatch:
      return rtl::varDispatch;
    case ftTimeStamp:
    case ftOraTimeStamp:
      // This code and the two below come from calls and not constants because these are custom
      // variant types, whose codes are handed out at run time.
      return rtl::VarSQLTimeStamp();
    case ftTimeStampOffset:
      return rtl::VarSQLTimeStampOffset();
    case ftFMTBcd:
      return rtl::VarFMTBcd();
    // These types have no single value that a variant could hold. TMTRefObjectFieldVd overrides
    // the result for ftUnknown.
    case ftUnknown:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftConnection:
    case ftParams:
    case ftStream:
      return rtl::varError;
    case ftObject:
      return rtl::varEmpty;
    // Catches ftString, ftFixedChar and ftGuid as well as types not listed above, so a new field
    // type is treated as text until it gets a case.
    default:
      return rtl::varString;
  }
}

namespace {

// The kept characters are ASCII, one byte each, so 240 of them plus a number of ten digits come to
// 250 bytes.
constexpr std::size_t kMaxNameBaseLength = 240;

}  // namespace

rtl::String MTComponentNameForField(const TMTDataFieldVd* Field, const rtl::String& FieldName) {
  rtl::String base = KeepNameChars(FieldName);
  // A component name must be an identifier, which can be neither empty nor start with a digit. For
  // a string descriptor "2nd" becomes "MTStringDataFieldVd2nd": the class name without its T goes
  // in front.
  if (base.empty() || (base[0] >= u'0' && base[0] <= u'9')) {
    rtl::String prefix = Field->ClassName();
    if (!prefix.empty() && prefix[0] == u'T') prefix.erase(0, 1);
    base = KeepNameChars(prefix + base);
  }
  // A stream holds names of up to 255 bytes; the cut leaves room for a number.
  if (base.size() > kMaxNameBaseLength) base.resize(kMaxNameBaseLength);
  // The owner is asked first and the linked structure second. With neither there are no siblings
  // to clash with, and the base is returned without a number.
  const TMTDataStructVd* structure = dynamic_cast<const TMTDataStructVd*>(Field->Owner());
  if (structure == nullptr) structure = Field->DataStruct();
  if (structure == nullptr) return base;
  const auto taken = [&](const rtl::String& candidate) {
    for (rtl::Integer i = 0; i < structure->Count(); ++i) {
      const TMTDataFieldVd* other = structure->DataFields(i);
      // The field itself is skipped, or it would find its own name taken and get a new number at
      // each update. Case is ignored, as component names are compared that way.
      if (other != Field && rtl::SameText(other->Name(), candidate)) return true;
    }
    return false;
  };
  rtl::String candidate = base;
  // Numbering starts at 2: with "Price" and "Price2" in use the result is "Price3". The loop ends
  // because each sibling can block only one candidate.
  for (rtl::Integer n = 2; taken(candidate); ++n) candidate = base + rtl::IntToStr(n);
  return candidate;
}

void TMTDataFieldVd::Construct() {
  rtl::TComponent::Construct();
  FGUID = sys::GUIDToString(sys::CreateGUID());
  // Setters renew this cache only on a type change, so it needs a first value here for the subtype
  // the descriptor starts with.
  FVarDataType = GetVarDataType();
}

void TMTDataFieldVd::Destroy() {
  // Leaves the structure while the field is still whole; otherwise the list would keep a pointer
  // to a destroyed descriptor.
  if (FDataStruct != nullptr) FDataStruct->RemoveField(this);
  rtl::TComponent::Destroy();
}

rtl::Integer TMTDataFieldVd::DefaultSize() const { return 0; }
rtl::TAlignment TMTDataFieldVd::DefaultAlignment() const { return rtl::taLeftJustify; }
rtl::String TMTDataFieldVd::GetHintText() const { return {}; }
rtl::String TMTDataFieldVd::GetCaptionText() const { return Name(); }
rtl::Integer TMTDataFieldVd::GetMaxDisplayChars() const { return 50; }
rtl::String TMTDataFieldVd::GetLookupText() const { return {}; }
rtl::Integer TMTDataFieldVd::GetLookupCount() const { return 0; }
bool TMTDataFieldVd::GetCanModify() const { return true; }

rtl::TAlignment TMTDataFieldVd::Alignment() const { return FAlignment; }
bool TMTDataFieldVd::AutoIncrement() const { return FAutoIncrement; }
db::TFieldType TMTDataFieldVd::DataType() const { return db::ftUnknown; }
rtl::String TMTDataFieldVd::DefaultExpression() const { return FDefaultExpression; }
rtl::Integer TMTDataFieldVd::GetDefaultWidth() const { return 10; }
rtl::String TMTDataFieldVd::DisplayLabel() const { return FDisplayLabel; }
// Zero or less means that no width was set, and the derived class then supplies one, for example
// 30 for a string of size 30.
rtl::Integer TMTDataFieldVd::DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
rtl::String TMTDataFieldVd::EditMask() const { return FEditMask; }
rtl::String TMTDataFieldVd::FieldName() const { return FFieldName; }
bool TMTDataFieldVd::ReadOnly() const { return FReadOnly; }
bool TMTDataFieldVd::Required() const { return FRequired; }
rtl::Integer TMTDataFieldVd::Size() const { return FSize; }
bool TMTDataFieldVd::Visible() const { return FVisible; }

// Pattern of the plain setters below: setting the value already held changes nothing and sends no
// notification.
void TMTDataFieldVd::SetAlignment(rtl::TAlignment Value) {
  if (MTStoreChange(FAlignment, Value)) Changed();
}
void TMTDataFieldVd::SetAutoIncrement(bool Value) {
  if (MTStoreChange(FAutoIncrement, Value)) Changed();
}
void TMTDataFieldVd::SetDefaultExpression(const rtl::String& Value) {
  if (MTStoreChange(FDefaultExpression, Value)) Changed();
}
void TMTDataFieldVd::SetDisplayLabel(const rtl::String& Value) {
  if (MTStoreChange(FDisplayLabel, Value)) Changed();
}
void TMTDataFieldVd::SetDisplayWidth(rtl::Integer Value) {
  if (MTStoreChange(FDisplayWidth, Value)) Changed();
}
void TMTDataFieldVd::SetEditMask(const rtl::String& Value) {
  if (MTStoreChange(FEditMask, Value)) Changed();
}
void TMTDataFieldVd::SetReadOnly(bool Value) {
  if (MTStoreChange(FReadOnly, Value)) Changed();
}
void TMTDataFieldVd::SetRequired(bool Value) {
  if (MTStoreChange(FRequired, Value)) Changed();
}
void TMTDataFieldVd::SetVisible(bool Value) {
  if (MTStoreChange(FVisible, Value)) Changed();
}
void TMTDataFieldVd::SetCalculated(bool Value) {
  if (MTStoreChange(FCalculated, Value)) Changed();
}

void TMTDataFieldVd::SetSize(rtl::Integer Value) {
  // Raises even when the value equals the present size, which is why callers test CanDinaSize()
  // first.
  if (!CanDinaSize()) db::DatabaseError(db::SInvalidFieldSize);
  if (MTStoreChange(FSize, Value)) Changed();
}

void TMTDataFieldVd::SetFieldName(const rtl::String& Value) {
  // Compares with case, so "Price" to "PRICE" is still carried out as a rename.
  if (Value == FFieldName) return;
  // The table data hears of the rename while FieldName() still returns the old name, so it can see
  // both names.
  if (FDataStruct != nullptr && FDataStruct->MemTableData() != nullptr)
    FDataStruct->MemTableData()->FieldNameChanging(this, Value);
  // A change of case only is not checked for duplicates, since the name already belongs to this
  // field.
  if (FDataStruct != nullptr && !rtl::AnsiSameText(Value, FFieldName)) FDataStruct->CheckFieldName(Value);
  FFieldName = Value;
  // Must follow the store above, because the component name is built from FFieldName.
  UpdateComponentName();
  Changed();
}

void TMTDataFieldVd::UpdateComponentName() { SetName(MTComponentNameForField(this, FFieldName)); }

bool TMTDataFieldVd::CanDinaSize() const { return false; }
rtl::TVarType TMTDataFieldVd::GetVarDataType() const { return MTVarTypeForFieldType(DataType()); }

// Classes that accept a field type override this; one that does not is refused here.
void TMTDataFieldVd::AssignDataType(db::TFieldType) { throw rtl::Exception(u"Can't assign DataType from Field"); }

// The field must not be null. Its name is not copied, so the caller has to set that separately.
void TMTDataFieldVd::AssignProps(db::TField* Field) {
  SetAlignment(Field->Alignment());
  SetDefaultExpression(Field->DefaultExpression());
  SetDisplayLabel(Field->DisplayLabel());
  SetDisplayWidth(Field->DisplayWidth());
  SetEditMask(Field->EditMask());
  SetRequired(Field->Required());
  // Only ever switches the flag on: a field without automatic values leaves an earlier true in
  // place.
  if (Field->AutoGenerateValue() == db::arAutoInc) SetAutoIncrement(true);
  // The guard is needed because SetSize raises for types without a size. The subtype should
  // therefore be set before the properties are copied.
  if (CanDinaSize()) SetSize(Field->Size());
  SetVisible(Field->Visible());
  SetCalculated(Field->FieldKind() == db::fkInternalCalc);
}

void TMTDataFieldVd::AssignPropsTo(db::TField* Field) {
  Field->SetAlignment(Alignment());
  Field->SetDefaultExpression(DefaultExpression());
  Field->SetDisplayLabel(DisplayLabel());
  // Uses the getter, so a descriptor with no width of its own sends the default for its type.
  Field->SetDisplayWidth(DisplayWidth());
  Field->SetEditMask(EditMask());
  Field->SetRequired(Required());
  if (AutoIncrement()) Field->SetAutoGenerateValue(db::arAutoInc);
  if (CanDinaSize()) Field->SetSize(Size());
  Field->SetVisible(Visible());
}

void TMTDataFieldVd::SetDataStruct(TMTDataStructVd* Value) {
  // The old structure lets go before the new one takes over, so the field is not in two lists at
  // once. Null only detaches it.
  if (FDataStruct != nullptr) FDataStruct->RemoveField(this);
  if (Value != nullptr) Value->InsertField(this);
}

// A detached field answers -1, and SetIndex below ignores it.
rtl::Integer TMTDataFieldVd::Index() const { return FDataStruct != nullptr ? FDataStruct->IndexOfField(this) : -1; }

void TMTDataFieldVd::SetIndex(rtl::Integer Value) {
  if (FDataStruct != nullptr) FDataStruct->MoveField(this, Value, {});
}

void TMTDataFieldVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TMTDataFieldVd*>(Source);
  if (source == nullptr) {
    rtl::TComponent::Assign(Source);
    return;
  }
  // Passes through the rename checks, so copying into a structure that already has this name can
  // fail before the other properties are touched.
  SetFieldName(source->FieldName());
  // Both sides must support a size. The derived classes copy their subtype after this call, so the
  // test sees the subtype this descriptor had before.
  if (CanDinaSize() && source->CanDinaSize()) SetSize(source->Size());
  SetAlignment(source->Alignment());
  SetDefaultExpression(source->DefaultExpression());
  SetDisplayLabel(source->DisplayLabel());
  // Read through the getter: a source without a width of its own gives its default one.
  SetDisplayWidth(source->DisplayWidth());
  SetEditMask(source->EditMask());
  SetRequired(source->Required());
  SetVisible(source->Visible());
  SetAutoIncrement(source->AutoIncrement());
  SetCalculated(source->Calculated());
}

rtl::TComponent* TMTDataFieldVd::GetParentComponent() const { return FDataStruct; }

void TMTDataFieldVd::SetParentComponent(rtl::TComponent* AParent) {
  auto* structure = dynamic_cast<TMTDataStructVd*>(AParent);
  // The reader names the structure being read as the parent of each descriptor it makes. A
  // field holds no children: a stream that nests one in a field is damaged, and taking the
  // field out of its structure's list there would leave the list and the field disagreeing.
  if (AParent != nullptr && structure == nullptr)
    throw rtl::EReadError(u"A data field holds no " + ClassName() + u" '" + Name() + u"'");
  // Naming the present parent again does nothing; without the test the field would be removed and
  // inserted anew.
  if (FDataStruct != structure) SetDataStruct(structure);
}

void TMTDataFieldVd::Changed() {
  // Without a structure there is nobody to tell, so setters also work on a descriptor that is
  // still being built.
  if (FDataStruct != nullptr) FDataStruct->FieldChanged({});
}

// FVarDataType is a copy of a computed value: code that changes what DataType() returns must call
// this, or the old variant type stays in use.
void TMTDataFieldVd::DataTypeChanged() { FVarDataType = GetVarDataType(); }

}  // namespace vd
