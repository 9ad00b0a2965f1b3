#pragma once
// The structure of an in-memory table: its field descriptors in field order. Records hold
// their values by position in this list, so the structure is also where a change of
// structure reaches the stored records: assigning one structure to another converts every
// record's values field by field, matching descriptors by their identity text.

#include <vector>

#include "components/base/object_list.h"
#include "grids/memtable/mem_table_fields.h"
#include "grids/memtable/mem_table_values.h"
#include "platform/db/field_defs.h"
#include "platform/rtl/event.h"
#include "platform/rtl/passkey.h"

namespace vd {

class TMTDataStructVd : public rtl::TComponent {
  RTL_CLASS(TMTDataStructVd, rtl::TComponent)
 public:
  // --- mem_table_struct.cpp: the descriptor list, look-ups and change reports
  // The owner is the table (mem_table_data.h) or nobody, for a free-standing copy.
  explicit TMTDataStructVd(rtl::TComponent* AMemTableData);
  void Construct() override;
  void Destroy() override;

  [[nodiscard]] TMemTableDataVd* MemTableData() const { return FMemTableData; }
  [[nodiscard]] rtl::Integer Count() const { return FList.Count(); }
  [[nodiscard]] TMTDataFieldVd* DataFields(rtl::Integer Index) const;
  [[nodiscard]] rtl::Integer IndexOfField(const TMTDataFieldVd* Field) const {
    return FList.IndexOf(const_cast<TMTDataFieldVd*>(Field));
  }

  // Frees every descriptor, last first.
  void Clear();
  // A new descriptor of FieldClass, owned here, appended, with the next field id.
  TMTDataFieldVd* CreateField(const rtl::TClass* FieldClass);
  // A new descriptor of Source's class with Source's settings and identity text.
  TMTDataFieldVd* CreateFieldCopy(TMTDataFieldVd* Source);
  void InsertField(TMTDataFieldVd* Field);
  // Takes the descriptor out without freeing it; a descriptor of another structure is left.
  void RemoveField(TMTDataFieldVd* Field);
  // Replaces the named descriptor by one of FieldClass at the same position, keeping its
  // properties and identity. Stored values are not converted.
  TMTDataFieldVd* ChangeFieldType(const rtl::String& FieldName, const rtl::TClass* FieldClass);
  // Refuses an empty name and one that FindField finds.
  void CheckFieldName(const rtl::String& FieldName);
  // Compares by the locale, letter case ignored.
  TMTDataFieldVd* FindField(const rtl::String& FieldName) const;
  TMTDataFieldVd* FieldByName(const rtl::String& FieldName) const;
  // Compares ASCII letters without case; -1 when absent.
  rtl::Integer FieldIndex(const rtl::String& FieldName) const;
  TMTDataFieldVd* FindFieldByGIUD(const rtl::String& GUID) const;
  // Resolves a ";" list (every name must exist) and appends the descriptors to List.
  void GetFieldList(std::vector<TMTDataFieldVd*>* List, const rtl::String& FieldNames) const;
  // Positions for a ";" list (every name must exist), or a one-element array for a single
  // name, empty when it is absent.
  std::vector<rtl::Integer> FieldsIndex(const rtl::String& FieldNames) const;

  void BeginUpdate();
  void EndUpdate(bool AStructChanged);
  [[nodiscard]] rtl::Integer UpdateCount() const { return FUpdateCount; }
  // Tells the table, or remembers the change when there is none, then OnStructChanged.
  void StructChanged();
  [[nodiscard]] bool IsStructChanged() const { return FStructChanged; }
  void ClearStructChanged() { FStructChanged = false; }
  const rtl::TNotifyEvent& OnStructChanged() const { return FOnStructChanged; }
  void SetOnStructChanged(const rtl::TNotifyEvent& Value) { FOnStructChanged = Value; }

  // A new free-standing structure with a copy of each descriptor, identity texts kept;
  // the caller owns it.
  TMTDataStructVd* GetCopy() const;
  TMTDataStructVd* BeginRestructure() const { return GetCopy(); }
  // Assigns NewStrcuture when ApplyNewStrcuture, and frees it in any case.
  void EndRestructure(TMTDataStructVd* NewStrcuture, bool ApplyNewStrcuture);

  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

  // A descriptor's side of its membership: its own change, reported unless between
  // updates, and its move, reported even while updating.
  void FieldChanged(rtl::Passkey<TMTDataFieldVd>) { FieldChanged(); }
  // Where records made now keep their values: one slot per field, by its variant kind.
  [[nodiscard]] TMTRecordLayoutVd* RecordLayout() const;
  void MoveField(TMTDataFieldVd* Field, rtl::Integer NewIndex, rtl::Passkey<TMTDataFieldVd>);

  // --- mem_table_struct_assign.cpp: taking another structure, records converted
  // From another structure: the records' values follow the descriptors by identity text,
  // and nothing changes unless every value converts.
  void Assign(rtl::TPersistent* Source) override;

  // --- mem_table_struct_build.cpp: building from and to the data layer's fields
  void BuildStructFromFieldDefs(db::TFieldDefs* FieldDefs);
  TMTDataFieldVd* BuildDataFieldForFieldDef(db::TFieldDef* AFieldDef);
  TMTDataFieldVd* BuildDataFieldForDef(const rtl::String& Name, db::TFieldType DataType, rtl::Integer Size,
                                       rtl::Integer Precision);
  TMTDataFieldVd* BuildDataFieldForField(db::TField* AField);
  TMTDataFieldVd* BuildAndCopyDataFieldForField(db::TField* AField);
  void BuildStructFromFields(db::TFields* Fields);
  void BuildFieldDefsFromStruct(db::TFieldDefs* FieldDefs);

 protected:
  // --- mem_table_stream.cpp: reading the descriptors back
  // The descriptors read are owned here and found by name among this structure's own; a
  // child that is no descriptor is refused. The change is reported once, at the end.
  void ReadState(rtl::TReader* Reader) override;

 private:
  // --- mem_table_struct.cpp: the descriptor list, look-ups and change reports
  // Told unless between updates.
  void FieldChanged();
  // --- mem_table_struct_build.cpp: building from and to the data layer's fields
  // A descriptor for a data type, refused for the types without a descriptor class.
  TMTDataFieldVd* CreateFieldForType(db::TFieldType DataType);

  TObjectListVd FList;
  TMemTableDataVd* FMemTableData = nullptr;
  rtl::Int64 FNextFieldId = 0;
  bool FStructChanged = false;
  rtl::TNotifyEvent FOnStructChanged;
  rtl::Integer FUpdateCount = 0;
  // The layout last made, checked against the fields at each use.
  mutable TMTLayoutRefVd FRecordLayout;
};

// The layout for a record of Count values: Struct's own when it has that many fields,
// else one that keeps every value whole.
TMTLayoutRefVd MTRecordLayoutFor(const TMTDataStructVd* Struct, std::size_t Count);

}  // namespace vd
