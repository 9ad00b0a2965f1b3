#pragma once
// Switches one member of a data grid's option sets on or off, through the grid's setters, as
// the tests that vary one option at a time need.

#include "grids/dbgrid/dbgrid.h"

namespace vd_test {

inline void SetOption(vd::TCustomDBGridVd* Grid, vd::TDBGridOption Option, bool On) {
  vd::TDBGridOptions options = Grid->Options();
  if (On)
    options.Include(Option);
  else
    options.Exclude(Option);
  Grid->SetOptions(options);
}

inline void SetOptionVd(vd::TCustomDBGridVd* Grid, vd::TDBGridVdOption Option, bool On) {
  vd::TDBGridVdOptions options = Grid->OptionsVd();
  if (On)
    options.Include(Option);
  else
    options.Exclude(Option);
  Grid->SetOptionsVd(options);
}

}  // namespace vd_test
