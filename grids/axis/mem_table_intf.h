#pragma once
// A dataset's in-memory-table interface: no dataset class of this system implements it, so
// the grids only ever hold nil; tests use doubles. It carries the operations the grids ask
// of it.

#include "platform/db/dataset.h"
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

 protected:
  ~IMemTableVd() = default;
};

}  // namespace vd
