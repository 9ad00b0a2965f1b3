#pragma once
// The steps of a grouped grid's current row, kept out of the grid's public header: the
// keys, the mouse, the navigation and the search of the grid's own files call them, and
// nothing outside the grid does. Only the grid's own files include this header.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

class TCustomDBGridVd::TGroupNavStepsVd {
 public:
  explicit TGroupNavStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // Defined in group_navigation.cpp.
  // Grouping works: an active grouping over the dataset's in-memory table.
  [[nodiscard]] static bool GroupingWorks(const TCustomDBGridVd& Grid);
  // The current row is a group row or a group footer row.
  [[nodiscard]] static bool GroupOrFooterRowCurrent(const TCustomDBGridVd& Grid);
  // The group row under a data press, pressed and OnMouseDown fired; False where the row is
  // not a group row.
  bool GroupRowPress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell);
  // An indicator press on a group row selects its records; True when the row is not a
  // record's, and the press ends there.
  bool GroupIndicatorPress(const TGridCoord& Cell);
  // A release on a group row ends there, data tracking with it.
  bool GroupRowRelease(int X, int Y);
  // The node of a grid row; nil outside the visible list.
  [[nodiscard]] TGroupDataTreeNodeVd* GroupDataNodeAtRow(rtl::Integer ARow) const;
  // The found record's node becomes current with its groups open.
  void SelectFoundDataNode();

  // Defined in group_keys.cpp.
  // Every group of Node's level in the visible list opens or closes; groups inside closed
  // ones keep their state. The current node stays in view.
  void SetVisibleLevelExpanded(TGroupDataTreeNodeVd* Node, bool Value);

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
