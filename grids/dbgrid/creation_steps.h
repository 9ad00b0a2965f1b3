#pragma once
// The steps the grid's constructors and Destroy take beyond making its parts: its states,
// and its registration with the shared style and centre. A nested class of the grid, so it
// reaches the grid's fields without widening them; only the grid's own files include it.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

class TCustomDBGridVd::TCreationStepsVd {
 public:
  explicit TCreationStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // The grid's state lives in dbgrid_state.h, out of the public header: each concern's
  // state is made first thing in each constructor, where its type is whole, and goes with
  // the grid in the order its field stands (dbgrid_create.cpp).
  void MakeStates();

  // Made at creation and let go at destruction (style_link.cpp). Without a default style
  // the grid draws in its own.
  void AttachStyle();
  void DetachStyle();

  // The same for the centre (centre_link.cpp).
  void AttachCenter();
  void DetachCenter();

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
