#pragma once
// The grid's selection: one kind at a time, whole records by bookmark, a rectangle of cells
// spanned by two corner cells, a set of columns, or everything. Mouse and keys drive it,
// painting asks it which cells are selected, and copying and export read it. A selection
// without a grid only holds a copy of a column selection.

#include <array>

#include "components/grid/grid_types.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection_types.h"
#include "platform/db/dataset.h"
#include "platform/gfx/types.h"
#include "platform/rtl/object.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace vd {

class TCustomDBGridVd;
class TColumnVd;
class TDBGridVdSelection;

// A data cell: a data column index (-1 for none) and a record bookmark (empty for none).
struct TDBCell {
  rtl::Integer Col = -1;
  db::TBookmark Row;
};

// The selected columns, in the order of their index in the grid's columns.
class TDBGridVdSelectionCols : public TColumnsVdList {
  RTL_CLASS(TDBGridVdSelectionCols, TColumnsVdList)
 public:
  explicit TDBGridVdSelectionCols(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  // The column shift-extension starts from; nil when none.
  [[nodiscard]] TColumnVd* Anchor() const { return FAnchor; }
  // The column the last selecting operation ended on.
  [[nodiscard]] TColumnVd* ShiftCol() const { return FShiftCol; }
  // The columns whose state the current run of shift-extensions changed.
  [[nodiscard]] TColumnsVdList* ShiftSelectedCols() const { return FShiftSelectedCols.get(); }

  // Repaints the columns that were selected. The shift column and the shift-extension list
  // stay, so that a later Shift-click still knows where the last run ended.
  void Clear();
  void Select(TColumnVd* ACol, bool AddSel);
  // Ctrl-click: the column joins or leaves the selection.
  void InvertSelect(TColumnVd* ACol);
  // Shift-click or Shift-arrow: extends from the anchor to ACol. Moving back toward the
  // anchor undoes only what the extension itself changed.
  void SelectShift(TColumnVd* ACol);
  // Drops the columns no longer in the grid and sorts the rest by index.
  void Refresh();
  [[nodiscard]] TGridRect SelectionToGridRect() const;
  // A column leaving the grid leaves every list here at once: a later extension or Clear
  // would otherwise read a freed column.
  void ColumnRemoving(TColumnVd* Column);

 private:
  [[nodiscard]] TDBGridVdSelection* GridSelection() const;
  [[nodiscard]] bool Active() const;
  void AddInOrder(TColumnVd* Column);
  void RemoveColumn(TColumnVd* Column);
  void ListChanged();
  void InvalidateColumn(TColumnVd* Column);
  void TouchShifted(TColumnVd* Column);

  TCustomDBGridVd* FGrid;
  TColumnVd* FAnchor = nullptr;
  TColumnVd* FShiftCol = nullptr;
  rtl::Owned<TColumnsVdList> FShiftSelectedCols{rtl::Create<TColumnsVdList>()};
};

// A rectangle of data cells between an anchor and the cell the selection was extended to.
class TDBGridVdSelectionRect : public rtl::TObject {
  RTL_CLASS(TDBGridVdSelectionRect, rtl::TObject)
 public:
  explicit TDBGridVdSelectionRect(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] const TDBCell& Anchor() const { return FAnchor; }
  [[nodiscard]] const TDBCell& ShiftCell() const { return FShiftCell; }
  // The corners in bookmark and column order; each needs an active data link.
  [[nodiscard]] db::TBookmark TopRow() const;
  [[nodiscard]] db::TBookmark BottomRow() const;
  [[nodiscard]] rtl::Integer LeftCol() const;
  [[nodiscard]] rtl::Integer RightCol() const;

  void Clear();
  void Assign(TDBGridVdSelectionRect* Rect);
  // AddSel with an anchor moves only the shift cell; a one-cell rectangle is no selection.
  void Select(rtl::Integer ACol, const db::TBookmark& ARow, bool AddSel);
  bool DataCellSelected(rtl::Integer DataCol, const db::TBookmark& DataRow) const;
  [[nodiscard]] TGridRect SelectionToGridRect() const;

  // What changed between two client rectangles of a selection, as up to four strips
  // (empty ones are all zeros): both rectangles when they do not meet, else the strips of
  // their union outside the common part.
  static std::array<gfx::TRect, 4> ChangedStrips(const gfx::TRect& R1, const gfx::TRect& R2);

 private:
  void CheckLinkActive(const rtl::String& Message) const;
  [[nodiscard]] rtl::Integer CompareRows(const db::TBookmark& Row1, const db::TBookmark& Row2) const;
  // The client rectangle of the cells from Cell1 to Cell2 that are on screen; all zeros
  // when none is.
  gfx::TRect CellRangeRect(const TDBCell& Cell1, const TDBCell& Cell2) const;

  TCustomDBGridVd* FGrid;
  TDBCell FAnchor;
  TDBCell FShiftCell;
};

// The data grid's selection: records, columns, a rectangle of cells or everything.
class TDBGridVdSelection : public rtl::TObject {
  RTL_CLASS(TDBGridVdSelection, rtl::TObject)
 public:
  explicit TDBGridVdSelection(TCustomDBGridVd* AGrid);

  [[nodiscard]] TDBGridVdSelectionType SelectionType() const { return FSelectionType; }
  // The grid's selected rows; without a grid, a list of the selection's own.
  [[nodiscard]] TBookmarkListVd* Rows() const;
  [[nodiscard]] TDBGridVdSelectionCols* Columns() const { return FColumns.get(); }
  [[nodiscard]] TDBGridVdSelectionRect* Rect() const { return FRect.get(); }
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }

  // The kind becomes gstNon first, so the lists emptied below see no selection to keep.
  void Clear();
  void SelectAll();
  bool DataCellSelected(rtl::Integer DataCol, const db::TBookmark& DataRow);
  [[nodiscard]] TGridRect SelectionToGridRect() const;
  void Assign(TDBGridVdSelection* Selection);
  // As Assign, but rows are taken as references that outlive moves in an in-memory table,
  // and a rectangle is not copied.
  void AssignAsBaseRef(TDBGridVdSelection* Selection);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  [[nodiscard]] bool Updating() const { return FUpdateCount > 0; }
  void Refresh();
  // An empty row-bookmark or column selection is no selection.
  void UpdateState();
  // Announced at once, even inside BeginUpdate/EndUpdate: a new kind is never folded.
  void SetSelectionType(TDBGridVdSelectionType Value);
  // The data link came or went: every selected row and the selection go.
  void SetLinkActive(bool Value);
  // Deferred while updating or without a grid.
  virtual void SelectionChanged();
  [[nodiscard]] bool SelectionChangedPending() const { return FSelectionChanged; }

 private:
  void AssignFrom(TDBGridVdSelection* Selection, bool AsBaseRef);

  TCustomDBGridVd* FGrid;
  rtl::Owned<TDBGridVdSelectionCols> FColumns;
  rtl::Owned<TDBGridVdSelectionRect> FRect;
  rtl::Owned<TBookmarkListVd> FBMList;
  TDBGridVdSelectionType FSelectionType = gstRecordBookmarks;
  rtl::Integer FUpdateCount = 0;
  bool FSelectionChanged = false;
};

}  // namespace vd
