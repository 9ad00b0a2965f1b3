#pragma once
// A dataset's in-memory-table interface: no dataset class of this system implements it, so
// the grids only ever hold nil; tests use doubles. It carries the operations the grids ask
// of it.

#include <functional>
#include <memory>
#include <vector>

#include "components/tools/data/field_value_list.h"
#include "platform/db/dataset.h"
#include "platform/db/record_store.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/variant.h"

namespace vd {

class TBMListVd;

// What a table reports of its records to whoever shows them: the grid implements it and
// registers with the table it holds.
class IMTEventReceiverVd {
 public:
  // EventType: 0 a record inserted at RecNum, 1 changed, 2 deleted, 3 moved from OtherRecNum
  // to RecNum, 4 the whole table changed.
  virtual void HandleMemTableEvent(rtl::Integer RecNum, rtl::Integer EventType, rtl::Integer OtherRecNum) = 0;

 protected:
  ~IMTEventReceiverVd() = default;
};

// Decides for the record being read whether a filter keeps it.
using TMemTableFilterRecordVd = std::function<bool()>;

// The table's view as it stood at one moment, for a reader on another thread while the
// table goes on: values come from the stored records, never through fields or the cursor.
class TMemTableFrozenViewVd {
 public:
  virtual ~TMemTableFrozenViewVd() = default;
  [[nodiscard]] virtual rtl::Integer RecordCount() const = 0;
  // The stored value of the data field defined at FieldIndex in the view record ViewRecNo.
  [[nodiscard]] virtual db::TPlainValue Value(rtl::Integer ViewRecNo, rtl::Integer FieldIndex) const = 0;
  // The table's records or its view changed after the copy was made.
  [[nodiscard]] virtual bool Changed() const = 0;
};

// The in-memory-table interface a dataset may offer the grid: its records by number, its tree and
// its view (grouping, the tree display and view scrolling need it).
class IMemTableVd : public virtual rtl::IInterface {
 public:
  // Records in the table's current view.
  virtual rtl::Integer GetViewRecordCount() = 0;
  // The view number of the dataset's current record.
  virtual rtl::Integer GetCurrentViewRecNo() = 0;
  // Field values come from the record of that view number until the reading ends.
  virtual void BeginRecordReading(rtl::Integer ViewRecNo) = 0;
  virtual void EndRecordReading() = 0;
  // The values of Fields (data fields of the dataset) in view record ViewRecNo, as they
  // would answer while it is read, taken without reading the rest of the record or moving
  // the dataset; false for a table that cannot, whose readers then read the record.
  virtual bool ReadViewRecordValues(rtl::Integer, const std::vector<db::TField*>&, std::vector<rtl::Variant>&) {
    return false;
  }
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

  // The view frozen for a reader on another thread; nil for a table that offers none.
  virtual std::unique_ptr<TMemTableFrozenViewVd> FreezeView() { return nullptr; }

  // The receiver hears the table's record events until it unregisters.
  virtual void RegisterEventReceiver(IMTEventReceiverVd*) {}
  virtual void UnregisterEventReceiver(IMTEventReceiverVd*) {}

  // Tree view. The answers are of the node being read or, outside a reading, of the
  // current one; levels count from 1 at the roots.
  virtual bool IsTreeViewActive() { return false; }
  virtual bool GetTreeNodeExpanded() { return false; }
  virtual bool GetTreeNodeHasChildren() { return false; }
  virtual rtl::Integer GetTreeNodeLevel() { return 0; }
  // Whether the node's ancestor at Level (the node itself at its own level) has a sibling
  // after it, or before it.
  virtual bool TreeNodeHasNextSibling(rtl::Integer) { return false; }
  virtual bool TreeNodeHasPrevSibling(rtl::Integer) { return false; }
  // The level of the next visible row's node, from which the row lines under a tree area
  // show again; -1 when no row follows.
  virtual rtl::Integer GetTreeLinesStartLevel() { return -1; }
  // Opens or closes the node; answers the view number of the record to go to.
  virtual rtl::Integer ToggleTreeNodeExpansion() { return -1; }
  // The levels a record dropped at the node may take: its own level, the deepest level the
  // drop may reach and the level a drop after it takes.
  virtual void GetDropTreeLevels(rtl::Integer& Level, rtl::Integer& Bound, rtl::Integer& Second) {
    Level = GetTreeNodeLevel();
    Bound = 0;
    Second = 0;
  }
  // Moves the records of the list before the view record ToRecNo (the view's count for after
  // the last), at TreeLevel in tree view; with CheckOnly it only answers whether it could.
  virtual bool MoveRecords(TBMListVd*, rtl::Integer, rtl::Integer, bool) { return false; }

  // The current position, kept across a change of the view, and the return to it.
  virtual db::TBookmark GetCurrentPositionBookmark() { return {}; }
  virtual void GotoPositionBookmark(const db::TBookmark&) {}

  // A filter the table applies through the callback, record by record, until released.
  // Re-applying runs the callback over the records again; abandoning stops a run under way.
  virtual rtl::TObject* CreateFilterObject(TMemTableFilterRecordVd) { return nullptr; }
  virtual void ReapplyFilterObject(rtl::TObject*, TMemTableFilterRecordVd) {}
  virtual void ReleaseFilterObject(rtl::TObject*) {}
  virtual void AbandonFilter() {}

 protected:
  ~IMemTableVd() = default;
};

}  // namespace vd
