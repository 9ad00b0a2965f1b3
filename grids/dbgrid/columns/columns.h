#pragma once
// The data grid's columns: the collection that reacts to a changed column (grid column
// widths, the width hand-over under auto-fit, the layout, the selected column), typed
// access, and the order Tab and the arrow keys follow, in one line and in a row panel.

#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/columns/footer_value_type.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TCustomDBGridVd;

// The data grid's columns (Columns()): Add makes a column, Columns(i) answers one.
class TDBGridColumnsVd : public TBaseColumnsVd {
  RTL_CLASS(TDBGridColumnsVd, TBaseColumnsVd)
 public:
  // The columns of Grid, each of ColumnClass; the grid makes them.
  TDBGridColumnsVd(TCustomDBGridVd* Grid, const rtl::TClass* ColumnClass);

  // Adds a column at the end; SetFieldName binds it to a field.
  TColumnVd* Add() { return static_cast<TColumnVd*>(TGridAxisBarsVd::Add()); }
  // Adds a column for each field of the dataset, after deleting the columns there are when
  // DeleteExisting.
  void AddAllColumns(bool DeleteExisting) { AddAllBars(DeleteExisting); }
  // Makes the columns anew, one for each field of the dataset.
  void RebuildColumns() { AddAllColumns(true); }
  // The column named ColumnName, or nil.
  [[nodiscard]] TColumnVd* FindColumnByName(const rtl::String& ColumnName) const {
    return static_cast<TColumnVd*>(FindBarByName(ColumnName));
  }
  // Fills List with the columns' names.
  void GetColumnNames(rtl::TStrings* List) const { GetBarNames(List); }
  // The column at Index, in column order.
  [[nodiscard]] TColumnVd* Columns(rtl::Integer Index) const { return static_cast<TColumnVd*>(Items(Index)); }
  // Assigns Value's settings to the column at Index.
  void SetColumns(rtl::Integer Index, TColumnVd* Value) { SetColumn(Index, Value); }
  // The owning data grid.
  [[nodiscard]] TCustomDBGridVd* DBGrid() const { return FDBGrid; }

  // Each answers ForColumn (nil for the first and last) when there is nowhere to go.
  TColumnVd* GetNextTabColumn(TColumnVd* ForColumn, bool GoForward);
  // The next column to the right (GoForward) or left of ForColumn, by the grid's layout.
  TColumnVd* GetNextHorzColumn(TColumnVd* ForColumn, bool GoForward, bool TillTheLastCol, bool CheckTabStop);
  // In a row panel, the column below (GoForward) or above ForColumn.
  TColumnVd* GetNextVertColumn(TColumnVd* ForColumn, bool GoForward);
  // In a row panel, the column reached from Column by moving up while there is a column above.
  TColumnVd* GetTopColumn(TColumnVd* Column);
  // In a row panel, the column reached from Column by moving down while there is a column below.
  TColumnVd* GetBottomColumn(TColumnVd* Column);
  // The first column Tab stops at.
  TColumnVd* GetFirstTabColumn();
  // The last column Tab stops at.
  TColumnVd* GetLastTabColumn();

  // The column a run of Up/Down moves in a row panel started from.
  [[nodiscard]] TColumnVd* UpDownBaseColumn() const { return FUpDownBaseColumn; }
  void SetUpDownBaseColumn(TColumnVd* Value) { FUpDownBaseColumn = Value; }
  // The first and last visible column of the scrolling, frozen and right-pinned areas,
  // filled by the grid's layout.
  [[nodiscard]] TColumnVd* FirstScrollVisibleColumn() const { return FVisibleEnds.FirstScroll; }
  // The first visible frozen column.
  [[nodiscard]] TColumnVd* FirstFrozenVisibleColumn() const { return FVisibleEnds.FirstFrozen; }
  // The first visible column pinned at the right.
  [[nodiscard]] TColumnVd* FirstContraVisibleColumn() const { return FVisibleEnds.FirstContra; }
  // The last visible scrolling column.
  [[nodiscard]] TColumnVd* LastScrollVisibleColumn() const { return FVisibleEnds.LastScroll; }
  // The last visible frozen column.
  [[nodiscard]] TColumnVd* LastFrozenVisibleColumn() const { return FVisibleEnds.LastFrozen; }
  // The last visible column pinned at the right.
  [[nodiscard]] TColumnVd* LastContraVisibleColumn() const { return FVisibleEnds.LastContra; }
  // The first and last visible columns of each kind, kept as the columns change.
  struct TVisibleEndsVd {
    TColumnVd* FirstScroll = nullptr;
    TColumnVd* FirstFrozen = nullptr;
    TColumnVd* FirstContra = nullptr;
    TColumnVd* LastScroll = nullptr;
    TColumnVd* LastFrozen = nullptr;
    TColumnVd* LastContra = nullptr;
  };
  // Keeps the ends the grid's layout found.
  void SetVisibleEnds(const TVisibleEndsVd& Value) { FVisibleEnds = Value; }

  // Whether some column's single footer shows that kind of value (column_footer.cpp).
  [[nodiscard]] bool ExistFooterValueType(TFooterValueType AFooterValueType) const;
  // The data link came up or went down: every column's lookup asks again whether it works,
  // and the value lists the columns kept of the old data are let go.
  void ActiveChanged() override;

  // A row panel's layout: every column's sub-cell (RowPlacement) and the grid's master cell
  // size, from the lines each column takes and the column order.
  void RelayoutCellsInRowPanel();
  // Every width times Denominator / Divisor, so that each sub-cell's right edge moves to its
  // scaled place; a Divisor of 0 or below changes nothing.
  void ScaleWidths(rtl::Integer Divisor, rtl::Integer Denominator);
  // Per line, the width the fixed-width columns leave of GridWidth goes to the auto-fit
  // columns in proportion to their widths, never below 1.
  void FixupAutoFitColWidths(rtl::Integer GridWidth);

 protected:
  // The grid follows the change (col_widths.cpp, with ColumnChanged and
  // RepairSelectedColumn).
  void Update(rtl::TCollectionItem* Item) override;
  // A column that goes is forgotten wherever the collection remembers it.
  void Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) override;

 private:
  void ColumnChanged(TColumnVd* Column);
  void RepairSelectedColumn();
  [[nodiscard]] TColumnVd* FirstVisibleColumn() const;
  [[nodiscard]] bool IsTabStop(TColumnVd* Column) const;
  [[nodiscard]] bool LeftToRightTabs() const;

  TCustomDBGridVd* FDBGrid;
  TColumnVd* FUpDownBaseColumn = nullptr;
  TVisibleEndsVd FVisibleEnds;
};

// The column at Index of Columns, or nil where there is none (no columns, or an index out
// of range, as the selected index is while a grid has no columns).
[[nodiscard]] inline TColumnVd* ColumnOrNil(TDBGridColumnsVd* Columns, rtl::Integer Index) {
  if (Columns == nullptr || Index < 0 || Index >= Columns->Count()) return nullptr;
  return Columns->Columns(Index);
}

}  // namespace vd
