#pragma once
// The data grid's link to its data source: the axis grid's link, which also brings the
// grid's scroll bars up to date when the link comes up or goes down.

#include "grids/axis/axis_grid_data_link.h"

namespace vd {

class TCustomDBGridVd;

class TGridDataLinkVd : public TAxisGridDataLinkVd {
  RTL_CLASS(TGridDataLinkVd, TAxisGridDataLinkVd)
 public:
  explicit TGridDataLinkVd(TCustomDBAxisGridVd* AGrid) : TAxisGridDataLinkVd(AGrid) {}

  // A change of the current record repaints its own row, and the footers that show the data,
  // where the record shows on that row alone.
  bool InvalidateCurrentRecord() override;
  // Whether the current record shows on its own row alone, so that a change of its values
  // changes no other row: rows of buffered records, not grouped, each as tall as the
  // default row, none hiding a value the row above repeats.
  [[nodiscard]] static bool RecordShowsOnItsRowAlone(TCustomDBGridVd* Grid);
  // Whether the footers show figures of the data (sums, counts, the current record's
  // value) or what the owner's handlers make of it.
  [[nodiscard]] static bool FootersShowData(TCustomDBGridVd* Grid);

 protected:
  void ActiveChanged() override;
};

}  // namespace vd
