/*
 * Computes what a lookup column displays and keeps the computed values in a cache indexed by
 * record of the grid's in-memory table. GetLookupValueForRecord chooses between the lookup list
 * and the drop-down's special row, and FillLookupCacheEntry stores its answer for the current
 * record. Record notices insert, refill or erase single entries, while a change of the special row
 * starts the whole cache anew.
 */
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"

namespace vd {

IMemTableVd* TColumnVd::CachingMemTable() const { return CachingMemTableOf(Grid()); }

// A table in direct read mode counts as no table, so the callers need only a null test before
// touching the cache.
IMemTableVd* TColumnVd::CachingMemTableOf(TCustomDBGridVd* Grid) {
  IMemTableVd* table = Grid != nullptr ? Grid->IntMemTable() : nullptr;
  return table != nullptr && !table->IsDirectReadMode() ? table : nullptr;
}

rtl::Variant TColumnVd::GetLookupValue() {
  rtl::Variant value;
  GetLookupValueForRecord(-1, value);
  return value;
}

// RecordIndex counts from zero; -1 asks for the dataset's current record.
void TColumnVd::GetLookupValueForRecord(rtl::Integer RecordIndex, rtl::Variant& Value) {
  TDBGridColumnLookupDataVd* lookup = LookupParams();
  TSpecRowVd* specRow = DropDownSpecRow();
  // The dataset matters only for another record or a special row; a cell of the current
  // record, asked for on every record of an export, does without finding the grid.
  db::TDataSet* dataSet = nullptr;
  if (RecordIndex >= 0 || specRow->Visible()) {
    TCustomDBGridVd* grid = Grid();
    dataSet = grid != nullptr ? grid->DataLink()->DataSet() : nullptr;
  }
  // RecNo counts from one: with RecNo 5, index 4 is the current record and takes the cheaper path
  // below, while index 7 is looked up by its own number.
  if (dataSet != nullptr && RecordIndex >= 0 && dataSet->RecNo() > 0 && dataSet->RecNo() != RecordIndex + 1) {
    lookup->GetLookupValueForViewRecNo(RecordIndex, Value);
  } else if (dataSet != nullptr && specRow->Visible() &&
             VarEqualsVd(dataSet->GetFieldValue(lookup->KeyFieldNames()), specRow->Value())) {
    Value = specRow->GetCellText(0);
  } else {
    Value = lookup->GetLookupValue();
  }
  // The lookup's cache answers a key it lacks with Unassigned, the lookup dataset with Null:
  // either way the key is not in the list.
  const bool missing = rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value);
  if (missing && specRow->Visible() && specRow->ShowIfNotInKeyList()) Value = specRow->GetCellText(0);
}

// The value is always the current record's, whatever Index is, so the dataset must stand on the
// record that Index names.
void TColumnVd::FillLookupCacheEntry(rtl::Integer Index) { LookupParams()->LookupValues()[Index] = GetLookupValue(); }

// Leaves the entries Unassigned rather than computing them. The cache is emptied before the grid
// is tested, so a column without a grid keeps no old values.
void TColumnVd::RebuildLookupCache() {
  TCustomDBGridVd* grid = Grid();
  std::vector<rtl::Variant>& cache = LookupParams()->LookupValues();
  cache.clear();
  if (grid == nullptr) return;
  IMemTableVd* table = grid->IntMemTable();
  if (LookupParams()->LookupActive() && grid->DataLink()->Active() && table != nullptr)
    cache.assign(static_cast<std::size_t>(std::max<rtl::Integer>(table->GetRecordsCount(), 0)), rtl::Variant());
  grid->Invalidate();
}

void TColumnVd::MemTableRecordChanged(rtl::Integer RecNum, rtl::Integer Kind) {
  if (!LookupParams()->LookupActive() || CachingMemTable() == nullptr) return;
  std::vector<rtl::Variant>& cache = LookupParams()->LookupValues();
  const auto size = static_cast<rtl::Integer>(cache.size());
  switch (Kind) {
    case 0:
      // An index equal to the size is valid here and appends: with 3 entries, 3 adds a fourth and
      // 4 is ignored.
      if (RecNum < 0 || RecNum > size) return;
      cache.insert(cache.begin() + RecNum, rtl::Variant());
      FillLookupCacheEntry(RecNum);
      return;
    case 1:
      if (RecNum >= 0 && RecNum < size) FillLookupCacheEntry(RecNum);
      return;
    case 2:
      if (RecNum >= 0 && RecNum < size) cache.erase(cache.begin() + RecNum);
      return;
    case 4:
      RebuildLookupCache();
      return;
    default:
      return;
  }
}

// A null Field stands for a change that may touch any field. Otherwise only the first key field or
// the bound field can alter the cached value.
void TColumnVd::DataRecordChanged(db::TField* Field) {
  TBaseColumnVd::DataRecordChanged(Field);
  TDBGridColumnLookupDataVd* lookup = LookupParams();
  if (!lookup->LookupActive()) return;
  const bool keyField = !lookup->KeyFields().empty() && Field == lookup->KeyFields().front();
  if (Field != nullptr && !keyField && Field != BoundField()) return;
  IMemTableVd* table = CachingMemTable();
  if (table == nullptr) return;
  const rtl::Integer index = table->GetCurrentRecordIndex();
  std::vector<rtl::Variant>& cache = lookup->LookupValues();
  if (index < 0 || index >= static_cast<rtl::Integer>(cache.size())) return;
  TCustomDBGridVd* grid = Grid();
  db::TDataSet* dataSet = grid->DataLink()->DataSet();
  // In browse state the table's current index may belong to another record than the dataset's, and
  // filling then would put one record's text into another's entry.
  if (dataSet->State() == db::dsBrowse && !table->IsBookmarkOfRecord(dataSet->Bookmark())) return;
  FillLookupCacheEntry(index);
  grid->InvalidateRow(grid->Row());
}

// Cached values may hold the special row's text, so a change to that row makes them stale.
void TColumnVd::DropDownSpecRowChanged(rtl::TObject* Sender) {
  TBaseColumnVd::DropDownSpecRowChanged(Sender);
  RebuildLookupCache();
}

}  // namespace vd
