/*
 * Keeps the map from the grid's data positions to dataset fields and passes the dataset's events
 * on to the grid. AddMapping fills the map in order with field indexes, not pointers, so GetFields
 * resolves a position against the dataset as it is now. Most of the event overrides call the grid
 * first and then settle the flag of an unwritten edit, the remembered bookmark, or both.
 * UpdateData has the grid write its edit only while that flag is set.
 */
#include "grids/axis/axis_grid_data_link.h"

#include <algorithm>

#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"

namespace vd {

void TAxisGridDataLinkVd::Destroy() {
  ClearMapping();
  db::TDataLink::Destroy();
}

bool TAxisGridDataLinkVd::AddMapping(const rtl::String& FieldName) {
  if (FFieldCount >= kMaxMapSize) RaiseInvalidGridOperationVd(SGridTooManyColumnsVd);
  db::TField* field = nullptr;
  if (DataSet() != nullptr) field = FSparseMap ? DataSet()->FindField(FieldName) : DataSet()->FieldByName(FieldName);
  if (FFieldMapSize == FFieldCount) {
    // Room doubles from 8, so the ninth mapping takes the map to 16. Past half of kMaxMapSize the
    // size goes straight to that limit, which keeps the doubling from passing it.
    rtl::Integer size = FFieldMapSize == 0 ? 8 : (FFieldMapSize > kMaxMapSize / 2 ? kMaxMapSize : FFieldMapSize * 2);
    size = std::min(std::max(size, FFieldCount + 1), kMaxMapSize);
    FFieldMap.resize(static_cast<std::size_t>(size), -1);
    FFieldMapSize = size;
  }
  rtl::Integer index = -1;
  if (field != nullptr) {
    index = field->Index();
    field->FreeNotification(FGrid);
  }
  FFieldMap[static_cast<std::size_t>(FFieldCount)] = index;
  ++FFieldCount;
  return true;
}

void TAxisGridDataLinkVd::RemapField(rtl::Integer I, const rtl::String& FieldName) {
  if (!FSparseMap || I < 0 || I >= FFieldCount) return;
  db::TField* field = DataSet() != nullptr ? DataSet()->FindField(FieldName) : nullptr;
  if (field != nullptr) field->FreeNotification(FGrid);
  FFieldMap[static_cast<std::size_t>(I)] = field != nullptr ? field->Index() : -1;
}

void TAxisGridDataLinkVd::ClearMapping() {
  FFieldMap.clear();
  FFieldMap.shrink_to_fit();
  FFieldMapSize = 0;
  FFieldCount = 0;
}

rtl::Integer TAxisGridDataLinkVd::GetMappedFieldIndex(rtl::Integer I) const {
  if (I < 0 || I >= FFieldCount || static_cast<std::size_t>(I) >= FFieldMap.size()) return -1;
  return FFieldMap[static_cast<std::size_t>(I)];
}

db::TField* TAxisGridDataLinkVd::GetFields(rtl::Integer I) const {
  const rtl::Integer index = GetMappedFieldIndex(I);
  // The stored index may be older than the dataset's present field list, so it is checked against
  // the current count.
  if (index < 0 || DataSet() == nullptr || index >= DataSet()->FieldCount()) return nullptr;
  return DataSet()->Fields()->Fields(index);
}

bool TAxisGridDataLinkVd::IsFieldMapped(db::TField* Field) const {
  if (Field == nullptr) return false;
  for (rtl::Integer i = 0; i < FFieldCount; ++i)
    if (GetFields(i) == Field) return true;
  return false;
}

bool TAxisGridDataLinkVd::DefaultFields() const {
  if (DataSet() == nullptr) return true;
  if (!DataSet()->DefaultFields()) return false;
  // In a sparse map one position without a field (-1) is enough to make the answer false.
  if (FSparseMap)
    for (rtl::Integer i = 0; i < FFieldCount; ++i)
      if (FFieldMap[static_cast<std::size_t>(i)] < 0) return false;
  return true;
}

void TAxisGridDataLinkVd::RememberBookmark() {
  if (Active()) FLastBookmark = DataSet()->Bookmark();
}

void TAxisGridDataLinkVd::ActiveChanged() {
  // The generation moves before the grid is called, so a step checked after a handler inside
  // LinkActive already finds its data gone.
  FSteps.DataGone();
  FGrid->LinkActive(Active());
  FModified = false;
  RememberBookmark();
}

void TAxisGridDataLinkVd::DataSetChanged() {
  FGrid->DataChanged();
  FModified = false;
  RememberBookmark();
}

void TAxisGridDataLinkVd::DataSetScrolled(rtl::Integer Distance) {
  FGrid->HandleDataScroll(Distance);
  RememberBookmark();
}

void TAxisGridDataLinkVd::LayoutChanged() {
  {
    auto fromDataset = FGrid->LayoutFromDatasetScope();
    FGrid->LayoutChanged();
  }
  db::TDataLink::LayoutChanged();
}

void TAxisGridDataLinkVd::FocusControl(db::TField** Field) {
  if (*Field == nullptr) return;
  FGrid->SetSelectedField(*Field);
  // The grid may not have moved to the field, so the request is marked as taken, by clearing the
  // caller's pointer, only when it did and the grid got the focus.
  if (FGrid->SelectedField() == *Field && FGrid->AcquireFocus()) {
    *Field = nullptr;
    FGrid->ShowEditor();
  }
}

void TAxisGridDataLinkVd::EditingChanged() {
  if (DataSet() != nullptr && DataSet()->State() == db::dsBrowse) FModified = false;
  FGrid->EditingChanged();
}

void TAxisGridDataLinkVd::RecordChanged(db::TField* Field) {
  FGrid->RecordChanged(Field);
  FModified = false;
}

void TAxisGridDataLinkVd::UpdateData() {
  if (!Active() || FInUpdateData) return;
  // Writing can lead back here; the nested call returns at once. If the grid's write throws, this
  // guard is restored and FModified stays set, so the edit still counts as unwritten.
  rtl::TemporaryChange inUpdate(FInUpdateData, true);
  if (FModified) FGrid->UpdateData();
  FModified = false;
}

void TAxisGridDataLinkVd::CheckBrowseMode() {
  if (DataSet() != nullptr) FLastDataSetState = DataSet()->State();
  db::TDataLink::CheckBrowseMode();
}

void TAxisGridDataLinkVd::Reset() {
  if (FModified)
    RecordChanged(nullptr);
  else
    FGrid->CancelEditing();
}

}  // namespace vd
