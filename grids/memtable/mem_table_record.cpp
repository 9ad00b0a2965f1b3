#include "grids/memtable/mem_table_record.h"

#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

constexpr const char16_t* kOldValuesNotAccessible = u"TMemoryRecordVd.GetDataValues: Old values is not accessible.";
constexpr const char16_t* kEditValuesNotAccessible = u"TMemoryRecordVd.GetDataValues: Edit values is not accessible.";

}  // namespace

rtl::Variant MTConvertValueForField(const rtl::Variant& Value, const TMTDataFieldVd* Field) {
  if (rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value)) return Value;
  const rtl::TVarType varType = Field->VarDataType();
  if (varType == rtl::varVariant || rtl::VarType(Value) == varType) return Value;
  if (rtl::VarIsArray(Value) && varType == rtl::varString) return rtl::Variant(rtl::VarArrayToAnsiString(Value));
  return rtl::VarAsType(Value, varType);
}

void TMemoryRecordVd::Destroy() {
  for (rtl::Variant& value : FData) value = rtl::Variant::Null();
  FData.clear();
  FOldData.reset();
  FTmpOldRecValue.reset();
  FUpdateError.reset();
  rtl::TPersistent::Destroy();
}

void TMemoryRecordVd::Edit() {
  if (FEditState != resBrowseVd) return;
  FEditState = resEditVd;
  FEditChanged = false;
  FTmpOldRecValue = FData;
}

void TMemoryRecordVd::EditForRefresh() {
  if (FEditState == resEditVd || FEditState == resInsertVd)
    throw rtl::Exception(u"procedure TMemoryRecordVd.EditForRefresh: The MemoryRecord is in resEditVd state.");
  FEditState = resEditForRefresh;
  FEditChanged = false;
}

void TMemoryRecordVd::Post() {
  switch (FEditState) {
    case resInsertVd:
      FRecordsList->AddRecord(this);
      return;
    case resEditVd:
      FRecordsList->NotifyRecordChange(this, FIndex, 2);
      if (FRecordsList->CachedUpdates()) {
        if (FUpdateStatus == usUnmodified) FUpdateStatus = usModified;
        if (FUpdateIndex == -1) FRecordsList->AddToDelta(this, {});
        // The old values stay those from before the first modification since the last merge.
        if (FUpdateStatus == usModified && !FOldData) FOldData = std::move(*FTmpOldRecValue);
      } else {
        FRecordsList->ApplyModification(this, {});
      }
      FTmpOldRecValue.reset();
      FEditState = resBrowseVd;
      FRecordsList->NotifyRecordChange(this, FIndex, 3);
      return;
    case resEditForRefresh:
      FEditState = resBrowseVd;
      FRecordsList->NotifyRecordChange(this, FIndex, 3);
      return;
    default:
      db::DatabaseError(db::SNotEditing);
  }
}

void TMemoryRecordVd::Cancel() {
  switch (FEditState) {
    case resInsertVd:
      rtl::Free(this);
      return;
    case resEditVd:
      FData = std::move(*FTmpOldRecValue);
      FTmpOldRecValue.reset();
      FEditState = resBrowseVd;
      return;
    case resEditForRefresh:
      FEditState = resBrowseVd;
      return;
    default:
      db::DatabaseError(db::SNotEditing);
  }
}

const TRecDataValues& TMemoryRecordVd::VersionArray(TDataValueVersionVd DataValueVersion) const {
  switch (DataValueVersion) {
    case dvvOldValueVd:
      if (!FOldData) throw rtl::Exception(kOldValuesNotAccessible);
      return *FOldData;
    case dvvCurValueVd:
      return FTmpOldRecValue ? *FTmpOldRecValue : FData;
    case dvvEditValueVd:
      if (!FTmpOldRecValue) throw rtl::Exception(kEditValuesNotAccessible);
      return FData;
    case dvvOldestValue:
      if (FOldData) return *FOldData;
      return FTmpOldRecValue ? *FTmpOldRecValue : FData;
    case dvvRefreshValue:
      return FOldData ? *FOldData : FData;
    case dvvValueVd:
    default:
      return FData;
  }
}

void TMemoryRecordVd::CheckFieldIndex(rtl::Integer FieldIndex, const TRecDataValues& Values) const {
  const rtl::Integer fieldCount =
      FDataStruct != nullptr ? FDataStruct->Count() : static_cast<rtl::Integer>(Values.size());
  if (FieldIndex < 0 || FieldIndex >= fieldCount || FieldIndex >= static_cast<rtl::Integer>(Values.size()))
    MTListIndexError(FieldIndex);
}

rtl::Variant TMemoryRecordVd::GetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const {
  if (FieldIndex < 0 || (FDataStruct != nullptr && FieldIndex >= FDataStruct->Count())) MTListIndexError(FieldIndex);
  const TRecDataValues& values = VersionArray(DataValueVersion);
  CheckFieldIndex(FieldIndex, values);
  return values[FieldIndex];
}

void TMemoryRecordVd::SetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion,
                                   const rtl::Variant& Value) {
  if (FieldIndex < 0 || (FDataStruct != nullptr && FieldIndex >= FDataStruct->Count())) MTListIndexError(FieldIndex);
  auto& values = const_cast<TRecDataValues&>(VersionArray(DataValueVersion));
  CheckFieldIndex(FieldIndex, values);
  values[FieldIndex] =
      FDataStruct != nullptr ? MTConvertValueForField(Value, FDataStruct->DataFields(FieldIndex)) : Value;
}

rtl::Variant TMemoryRecordVd::GetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion) const {
  if (DataValueVersion == dvvOldValueVd && !FOldData) throw rtl::Exception(kOldValuesNotAccessible);
  if (FieldNames.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> fields;
    FDataStruct->GetFieldList(&fields, FieldNames);
    rtl::Variant result = rtl::VarArrayCreate({0, static_cast<rtl::Integer>(fields.size()) - 1}, rtl::varVariant);
    for (std::size_t i = 0; i < fields.size(); ++i)
      result.SetElement(static_cast<rtl::Integer>(i), GetDataValue(fields[i]->Index(), DataValueVersion));
    return result;
  }
  const rtl::Integer index = FDataStruct->FieldIndex(FieldNames);
  if (index == -1) db::DatabaseErrorFmt(db::SFieldNotFound, {FieldNames});
  return GetDataValue(index, DataValueVersion);
}

void TMemoryRecordVd::SetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion,
                                    const rtl::Variant& VarValue) {
  if (FieldNames.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> fields;
    FDataStruct->GetFieldList(&fields, FieldNames);
    for (std::size_t i = 0; i < fields.size(); ++i)
      SetDataValue(fields[i]->Index(), DataValueVersion, VarValue.GetElement(static_cast<rtl::Integer>(i)));
    return;
  }
  SetDataValue(FDataStruct->FieldIndex(FieldNames), DataValueVersion, VarValue);
}

rtl::Variant TMemoryRecordVd::GetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes,
                                                 TDataValueVersionVd DataValueVersion) const {
  if (FieldIndexes.empty()) return rtl::Variant(rtl::String());
  if (FieldIndexes.size() == 1) return GetDataValue(FieldIndexes[0], DataValueVersion);
  rtl::Variant result = rtl::VarArrayCreate({0, static_cast<rtl::Integer>(FieldIndexes.size()) - 1}, rtl::varVariant);
  for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
    result.SetElement(static_cast<rtl::Integer>(i), GetDataValue(FieldIndexes[i], DataValueVersion));
  return result;
}

void TMemoryRecordVd::SetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes,
                                         TDataValueVersionVd DataValueVersion, const rtl::Variant& VarValue) {
  if (FieldIndexes.empty()) MTListIndexError(0);
  if (FieldIndexes.size() < 2) {
    SetDataValue(FieldIndexes[0], DataValueVersion, VarValue);
    return;
  }
  for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
    SetDataValue(FieldIndexes[i], DataValueVersion, VarValue.GetElement(static_cast<rtl::Integer>(i)));
}

void TMemoryRecordVd::ChangeValue(rtl::Integer FieldIndex, const rtl::Variant& Value) {
  if (FieldIndex < 0 || (FDataStruct != nullptr && FieldIndex >= FDataStruct->Count())) MTListIndexError(FieldIndex);
  CheckFieldIndex(FieldIndex, FData);
  rtl::Variant converted =
      FDataStruct != nullptr ? MTConvertValueForField(Value, FDataStruct->DataFields(FieldIndex)) : Value;
  // Outside an edit the values from before the change are saved for the length of the
  // announcement, so the indexes read the old key as during an edit.
  const bool ownSave = !FTmpOldRecValue;
  if (ownSave) FTmpOldRecValue = FData;
  rtl::Variant old = FData[FieldIndex];
  FData[FieldIndex] = std::move(converted);
  {
    rtl::ScopeExit restore([&] {
      FData[FieldIndex] = old;
      if (ownSave) FTmpOldRecValue.reset();
    });
    FRecordsList->NotifyRecordChange(this, FIndex, 2);
    restore.Release();
  }
  if (ownSave) FTmpOldRecValue.reset();
  FRecordsList->NotifyRecordChange(this, FIndex, 3);
}

}  // namespace vd
