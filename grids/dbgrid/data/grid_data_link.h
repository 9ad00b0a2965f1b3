#pragma once
// The data grid's link to its data source: the axis grid's link, which also brings the
// grid's scroll bars up to date when the link comes up or goes down.

#include "grids/axis/axis_grid_data_link.h"

namespace vd {

class TGridDataLinkVd : public TAxisGridDataLinkVd {
  RTL_CLASS(TGridDataLinkVd, TAxisGridDataLinkVd)
 public:
  explicit TGridDataLinkVd(TCustomDBAxisGridVd* AGrid) : TAxisGridDataLinkVd(AGrid) {}

 protected:
  void ActiveChanged() override;
};

}  // namespace vd
