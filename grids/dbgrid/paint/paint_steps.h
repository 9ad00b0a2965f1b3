#pragma once
// The painting steps that several of the grid's own files share: the data cells', the group
// rows', the empty space's and the part host's painters, and the mouse's look-up of the box
// under a point. They are nested classes of the grid, so they reach its protected operations
// without widening them; only the grid's own files include this header, and the public grid
// header names the classes and nothing of them.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

// What the painters of data cells, group rows, the empty space and the parts ask alike.
class TCustomDBGridVd::TPaintStepsVd {
 public:
  explicit TPaintStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // In paint_cells.cpp:
  // The grid is its form's active control (or focused, without a form): the current row
  // paints as focused.
  bool IsFormActiveControl();
  // No record shows in the data row: the link or the dataset is not there, or the row lies
  // past the records read while the active record is one of them.
  [[nodiscard]] bool IsBlankDataRow(rtl::Integer DataRow);
  // What a 3D cell's fill covers of ARect: the theme's title fill rectangle when the theme
  // paints the cell, else the cell short of its raised edge, which a flat look (MoveInOnly)
  // draws on the left and top sides alone.
  [[nodiscard]] gfx::TRect Cell3DFillRect(const gfx::TRect& ARect, bool DrawnByThemes, bool MoveInOnly);

  // In tree_lines.cpp:
  // Whether the grid holds an in-memory table whose tree view is on.
  [[nodiscard]] bool TreeViewShowing() const;

  // In small_overrides.cpp:
  // The style element of a selection in State, as the selection style chooses it; False when
  // the state draws none.
  bool SelectionElementDetails(TGridDrawState State, gfx::TThemedElementDetails& Details);
  // After an element drawn by a custom style, the canvas takes its font, pen and brush
  // colours anew, so that the next drawing does not reuse what the style left selected.
  void RefreshCanvasColors();

 private:
  TCustomDBGridVd& G;
};

// The in-cell box a point of a data cell lands on, where the painter drew it.
class TCustomDBGridVd::TPlaceBoxStepsVd {
 public:
  explicit TPlaceBoxStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // In place_boxes.cpp:
  // The box of data cell Cell under client point (X, Y), nil where none lies, and the point in
  // the boxes' own space (InBox). In a row panel the point is measured in column PanelCol's
  // data sub-cell, whose box holds that column's controls; PanelCol -1 finds no box.
  TInCellPlaceBoxVd* InCellPlaceBoxAt(const TGridCoord& Cell, int X, int Y, rtl::Integer PanelCol, gfx::TPoint& InBox);
  // The box of Column's cell (ACol, ARow) under At, a point of the cell, turned into the boxes'
  // own space on the way: the first visible column's boxes lie right of its indents, a row
  // panel column's in its data sub-cell. The hover, the hints, a press and a release all find
  // their box here, where the painter drew it.
  TInCellPlaceBoxVd* ColumnPlaceBoxAt(rtl::Integer ACol, rtl::Integer ARow, TColumnVd* Column, gfx::TPoint& At);

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
