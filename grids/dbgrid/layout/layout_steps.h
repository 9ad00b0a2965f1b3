#pragma once
// The grid's own steps of laying out its rows and columns, out of its public header: no
// reader outside the grid calls them, so only the grid's own files include this. Each class
// is nested in the grid and reaches its private state without widening its interface.

#include <vector>

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

// The lengths the grid stores, read back: what a row's or a column's line adds to its stored
// length, and a column footer row's measured height. Queries only, so the grid's const
// operations ask them too.
class TCustomDBGridVd::TRowMeasuresVd {
 public:
  explicit TRowMeasuresVd(const TCustomDBGridVd& Grid) : G(Grid) {}
  // The lines (row_layout.cpp): what a row or a column adds to its stored length.
  [[nodiscard]] rtl::Integer RowLineWidth() const;
  [[nodiscard]] rtl::Integer ColLineWidth() const;
  // The footers (row_heights.cpp): the height of footer row Index as the footer parameters
  // measured it, without its line; the standard height until they have.
  [[nodiscard]] rtl::Integer FooterRowHeight(rtl::Integer Index) const;
  // The footer rows (row_layout.cpp): footer row Index (from the first footer row) with its
  // line, a group footer's measured height or a column footer's as the footer parameters
  // measured it.
  [[nodiscard]] rtl::Integer FullFooterRowHeight(rtl::Integer Index) const;

 private:
  const TCustomDBGridVd& G;
};

// The steps of the row layout: the rows of an in-memory table's view, the footer rows'
// heights, the thumb of the record-number bar and the rows of a whole-table change.
class TCustomDBGridVd::TRowLayoutStepsVd {
 public:
  explicit TRowLayoutStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The rows (row_layout.cpp). The view-scroll form of the row layout: one row per view
  // record of the in-memory table.
  void RecalcViewRowLayout();
  // The row of the table's current view record; the first scrolling row when it has none.
  [[nodiscard]] rtl::Integer CurrentViewRecordRow();
  // Makes Target the current row the way the view scroll moves there: into view unless the
  // current cell's place or the grid's mode keeps it where it is.
  void MoveToViewRow(rtl::Integer Target, bool Scroll);
  void SetFooterRowHeights();
  // The current row across the whole client width.
  gfx::TRect CurrentRowClientRect();
  // Whether the current record shows in more of its row than its current cell and its
  // indicator: row selection or highlighting, buttons or marks of the current row, panels
  // of it, the search panel's found column, and handlers or styles of the owner's, which
  // may paint the current row as they like.
  [[nodiscard]] bool CurrentRowLookSpansRow();
  // Whether row ARow shows being current across the whole row: where the current row's
  // look spans rows, and on a group or group footer row of a grouped grid, which a group
  // row's highlight and text run across.
  [[nodiscard]] bool CurrentLookSpansRow(rtl::Integer ARow);
  // What changes look on row ARow as it stops or starts being the current row: where the
  // look spans the row, WholeRow (the row's cells when nil), else the row's cell in the
  // current column and its indicator.
  void InvalidateCurrentRowLook(rtl::Integer ARow, const gfx::TRect* WholeRow);
  // Where the thumb stands for a record number, and the record number a place of the thumb
  // stands for.
  [[nodiscard]] int RecNoBarPosition(TDBSumListProducer* Sums, int RecNo);
  [[nodiscard]] int BarPositionRecNo(TDBSumListProducer* Sums, int Position);
  // The in-memory table's events (row_heights.cpp). The rows of a whole-table change; false
  // when the grid's own move of the dataset brought it and nothing further follows.
  bool WholeTableChanged(bool Grouped);

 private:
  TCustomDBGridVd& G;
};

// The steps of the grid's answer to a layout change: the column counts, the standard row
// height and the title row's, and columns fitted to the client width.
class TCustomDBGridVd::TLayoutStepsVd {
 public:
  explicit TLayoutStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The layout's own (layout.cpp). What one data row is measured from: the cell's margins and line, "Wg" in the grid font,
  // and the font's line with its external leading.
  struct TRowMetricsVd {
    rtl::Integer Extra = 0;
    rtl::Integer TextH = 0;
    rtl::Integer LineH = 0;
  };
  [[nodiscard]] TRowMetricsVd MeasureRowMetrics();
  // The standard row from RowHeight and RowLines, else from "Wg" and the margins.
  void ApplyStdDefaultRowHeight(const TRowMetricsVd& Metrics);
  void LayOutColumnCounts();
  void SnapRowHeightToText(const TRowMetricsVd& Metrics);
  void AutoFitColumns();
  void SpreadAutoFitRest(const std::vector<TColumnVd*>& Visible, rtl::Integer Avail);
  // Posts the deferred layout once, without touching the locks of the layout that runs.
  void PostDeferredLayout();
  // The heights asked for (geometry.cpp). The standard row height again from the grid font,
  // RowHeight and RowLines.
  void UpdateStdDefaultRowHeight();
  // The title row's height again: from the title fonts, TitleHeight and TitleLines, or the
  // bands of the multi-level header.
  void UpdateTitleRowHeight();

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
