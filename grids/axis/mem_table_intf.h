#pragma once
// A dataset's in-memory-table interface: no dataset class of this system implements it, so
// the grids only ever hold nil; tests use doubles. It carries the operations the grids ask
// of it.

#include "components/tools/field_value_list.h"
#include "platform/db/dataset.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/variant.h"

namespace vd {

class IMemTableVd : public virtual rtl::IInterface {
 public:
  // Records in the table's current view.
  virtual rtl::Integer GetViewRecordCount() = 0;
  // The view number of the dataset's current record.
  virtual rtl::Integer GetCurrentViewRecNo() = 0;
  // Field values come from the record of that view number until the reading ends.
  virtual void BeginRecordReading(rtl::Integer ViewRecNo) = 0;
  virtual void EndRecordReading() = 0;
  virtual bool IsBookmarkInVisibleView(const db::TBookmark& Bookmark) = 0;
  virtual rtl::String GetLikeWildcardForSeveralCharacters() = 0;
  // Bracket a change of the grid's grouping structure; the closing call passes True.
  // Tables that keep no grouping state of their own need not answer them.
  virtual void BeginDataGroupingStructChange() {}
  virtual void EndDataGroupingStructChange(bool) {}
  // Makes the records available before an aggregation; footer sums call it with -1 and
  // ignore the answer.
  virtual rtl::Integer FetchRecords(rtl::Integer) { return 0; }
  // Aggregates one field (an empty name counts records) over the view between two
  // bookmarks, both empty meaning the whole view, for one kind (0 sum, 1 count, 2
  // average) into Result: element 0 the sum, 1 the count, 2 the average.
  virtual void GetAggregatedValuesForRange(const db::TBookmark&, const db::TBookmark&, const rtl::String&,
                                           rtl::Integer, rtl::Variant (&)[5]) {}
  // Records the table holds, whatever its view shows.
  virtual rtl::Integer GetRecordsCount() { return GetViewRecordCount(); }
  // The index of the record being read or, outside a reading, of the dataset's current one;
  // -1 for a table that does not number its records, whose readers then ask the dataset.
  virtual rtl::Integer GetCurrentRecordIndex() { return -1; }
  // Whether the dataset reads the table's records directly, past the view the grid keeps.
  virtual bool IsDirectReadMode() { return false; }
  // Whether the bookmark names a record of the table.
  virtual bool IsBookmarkOfRecord(const db::TBookmark&) { return false; }
  // The distinct values of a field; nil for a table that keeps none.
  virtual rtl::RefPtr<IMemTableDataFieldValueListVd> GetFieldValueList(const rtl::String&) { return nullptr; }
  // The table's own reference of the current record, which outlives moves and re-sorts; nil
  // for a table that has none.
  virtual rtl::TObject* GetCurrentRecordRef() { return nullptr; }
  // The view number of the record a bookmark names; -1 for a table that cannot tell, or a
  // record outside the view.
  virtual rtl::Integer GetViewRecNoOfBookmark(const db::TBookmark&) { return -1; }

 protected:
  ~IMemTableVd() = default;
};

}  // namespace vd
