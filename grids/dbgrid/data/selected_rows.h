#pragma once
// The grid's selected rows: the sorted bookmark list tied to its grid. It takes its dataset
// from the grid, keeps the grid's selection a row-bookmark one while it holds rows, repaints
// the grid, tells the grid of every row it gains or loses, and turns the selected rows on
// screen into a grid rectangle.

#include "components/base/object_list.h"
#include "components/grid/grid_types.h"
#include "components/tools/data/bookmark_list.h"
#include "grids/dbgrid/data/selection_types.h"
#include "platform/rtl/event.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"

namespace vd {

class TCustomDBGridVd;

class TBookmarkListVd : public TBMListVd {
  RTL_CLASS(TBookmarkListVd, TBMListVd)
 public:
  explicit TBookmarkListVd(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}
  // Lets go of the grid before the base list empties itself: a grid that is going away
  // hears nothing of it.
  void Destroy() override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  db::TDataSet* GetDataSet() const override;
  void InsertItem(rtl::Integer Index, const db::TBookmark& Bookmark) override;
  void DeleteItem(rtl::Integer Index) override;
  void Clear() override;
  // Refused on a dataset without a current record.
  void SetCurrentRowSelected(bool Value) override;
  // The selection follows the rows (selection.cpp).
  void ListChanged() override;
  void UpdateState() override;
  void Invalidate() override;

  // Rows' bookmarks, in Rows' order, each reported as added.
  void Assign(TBookmarkListVd* Rows);
  void AssignAsBaseRef(TBookmarkListVd* Rows);
  // From the first to the last selected row on screen across every column, indicator
  // included; -1 four times when no selected row is on screen.
  TGridRect SelectionToGridRect();
  [[nodiscard]] TObjectListVd* RowsRef() const { return FRowsRef.get(); }

 private:
  TCustomDBGridVd* FGrid;
  rtl::Owned<TObjectListVd> FRowsRef{rtl::Create<TObjectListVd>()};
};

}  // namespace vd
