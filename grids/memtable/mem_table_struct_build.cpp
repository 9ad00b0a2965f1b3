/*
 * Translates between a table structure and the dataset's own field descriptions, in both
 * directions. Going in, field definitions or live fields are walked in order and each becomes a
 * data field whose class is chosen by its data type; going out, the structure is written back as
 * field definitions. The single-field builders all go through one creation step, which refuses an
 * unsupported type, and then fill in the properties their source can give.
 */
#include "grids/axis/dataset_features.h"
#include "grids/memtable/mem_table_data.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

namespace vd {

TMTDataFieldVd* TMTDataStructVd::CreateFieldForType(db::TFieldType DataType) {
  const rtl::TClass* fieldClass = MTDataFieldClassForType(DataType);
  if (fieldClass == nullptr) {
    const rtl::String typeName = db::RtlEnumInfo(static_cast<db::TFieldType*>(nullptr))->NameOf(DataType);
    // Control must not come back from here: the class is null, and CreateField below needs a real
    // one.
    db::DatabaseErrorFmt(u"Data type %s is not supported by the in-memory table", {typeName});
  }
  TMTDataFieldVd* field = CreateField(fieldClass);
  field->AssignDataType(DataType);
  return field;
}

void TMTDataStructVd::BuildStructFromFieldDefs(db::TFieldDefs* FieldDefs) {
  // The table goes before the first new field is built, so no stored record meets a half-changed
  // structure.
  if (FMemTableData != nullptr) FMemTableData->DestroyTable();
  for (rtl::Integer i = 0; i < FieldDefs->Count(); ++i) BuildDataFieldForFieldDef(FieldDefs->Items(i));
}

TMTDataFieldVd* TMTDataStructVd::BuildDataFieldForFieldDef(db::TFieldDef* AFieldDef) {
  TMTDataFieldVd* field = CreateFieldForType(AFieldDef->DataType());
  field->SetFieldName(AFieldDef->Name());
  field->SetRequired(AFieldDef->Attributes().Contains(db::faRequired));
  // A precision of 0 means none was given, and the numeric field then keeps the one it was created
  // with.
  if (auto* numeric = dynamic_cast<TMTNumericDataFieldVd*>(field); numeric != nullptr && AFieldDef->Precision() != 0)
    numeric->SetPrecision(AFieldDef->Precision());
  // The field's class decides whether a size applies, which is why the field has to exist before
  // its size is looked at.
  if (field->CanDinaSize()) field->SetSize(AFieldDef->Size());
  if (AFieldDef->DataType() == db::ftAutoInc) field->SetAutoIncrement(true);
  field->SetCalculated(AFieldDef->InternalCalcField());
  return field;
}

// Takes the same steps as BuildDataFieldForFieldDef, but its arguments carry no required,
// auto-increment or calculated flag, so those stay as created.
TMTDataFieldVd* TMTDataStructVd::BuildDataFieldForDef(const rtl::String& Name, db::TFieldType DataType,
                                                      rtl::Integer Size, rtl::Integer Precision) {
  TMTDataFieldVd* field = CreateFieldForType(DataType);
  field->SetFieldName(Name);
  if (auto* numeric = dynamic_cast<TMTNumericDataFieldVd*>(field); numeric != nullptr && Precision != 0)
    numeric->SetPrecision(Precision);
  if (field->CanDinaSize()) field->SetSize(Size);
  return field;
}

// Carries over the type alone; a caller that wants the name and properties too uses
// BuildAndCopyDataFieldForField.
TMTDataFieldVd* TMTDataStructVd::BuildDataFieldForField(db::TField* AField) {
  return CreateFieldForType(AField->DataType());
}

TMTDataFieldVd* TMTDataStructVd::BuildAndCopyDataFieldForField(db::TField* AField) {
  TMTDataFieldVd* field = BuildDataFieldForField(AField);
  field->SetFieldName(AField->FieldName());
  field->AssignProps(AField);
  return field;
}

void TMTDataStructVd::BuildStructFromFields(db::TFields* Fields) {
  if (FMemTableData != nullptr) FMemTableData->DestroyTable();
  for (rtl::Integer i = 0; i < Fields->Count(); ++i) {
    db::TField* field = Fields->Fields(i);
    // Fields of other kinds, such as lookups, get no column in the structure.
    if (field->FieldKind() != db::fkData && field->FieldKind() != db::fkInternalCalc) continue;
    TDatasetFeaturesVd* features = FindDataSetFeatures(field->DataSet());
    // The dataset's features get the first say. A true result means the field is dealt with, and
    // copying it again would add it twice.
    if (features == nullptr || !features->DescribeMemTableDataField(this, field)) BuildAndCopyDataFieldForField(field);
  }
}

void TMTDataStructVd::BuildFieldDefsFromStruct(db::TFieldDefs* FieldDefs) {
  FieldDefs->BeginUpdate();
  // Pairs with BeginUpdate even when a step below throws.
  rtl::ScopeExit endUpdate([FieldDefs] { FieldDefs->EndUpdate(); });
  FieldDefs->Clear();
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TMTDataFieldVd* field = DataFields(i);
    db::TFieldDef* def = FieldDefs->AddFieldDef();
    def->SetName(field->FieldName());
    def->SetDataType(field->DataType());
    def->SetSize(field->Size());
    def->SetInternalCalcField(field->Calculated());
    if (field->Required()) {
      // Attributes are changed in a copy and set back, which keeps whatever other attributes the
      // definition has.
      db::TFieldAttributes attributes = def->Attributes();
      attributes.Include(db::faRequired);
      def->SetAttributes(attributes);
    }
    if (auto* numeric = dynamic_cast<TMTNumericDataFieldVd*>(field)) def->SetPrecision(numeric->Precision());
  }
}

}  // namespace vd
