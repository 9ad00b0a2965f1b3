#pragma once
// The row panel: row panel mode, where each record is one master cell holding every column
// as a sub-cell on lines. The part keeps the master cell's size, the current sub-cell and the
// sub-cell the cell editor was loaded for; it paints the master cells through the grid's
// single-cell painting, finds the sub-cell under a point, brings a sub-cell into view and
// places the editor on its sub-cell.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/parts/grid_part.h"

namespace vd {

// The panel's colours and lines, as the grid's options and line parameters give them.
struct TDBGridRowPanelLookVd {
  // The columns' default title colour, under the title sub-cells.
  gfx::TColor TitleColor = gfx::clBtnFace;
  // The grid's colour, under the data and footer sub-cells.
  gfx::TColor Color = gfx::clWindow;
  // The line parameters' colours: the dark one between title sub-cells, the bright one
  // between footer sub-cells and, as the style shows it, between data sub-cells.
  gfx::TColor DarkLineColor = gfx::clBtnShadow;
  gfx::TColor BrightLineColor = gfx::clBtnFace;
  bool RowLines = true;
  bool ColLines = true;
  // What a line adds below and right of a sub-cell: 0 without those lines.
  rtl::Integer RowLineWidth = 0;
  rtl::Integer ColLineWidth = 0;
  bool RightToLeft = false;
  // The grouping and tree area at the start of each record.
  rtl::Integer ExtraFirstColumnWidth = 0;
};

// The current cell and the hot-tracked one, which the sub-cells' draw states follow.
struct TDBGridRowPanelCursorVd {
  rtl::Integer Row = 0;
  rtl::Integer SelectedIndex = -1;
  // The grid is its form's active control (or focused, without a form).
  bool ActiveControl = false;
  bool RowSelect = false;
  TGridCoord HotTrackCell{-1, -1};
  rtl::Integer IndicatorOffset = 1;
};

// One column as the panel lays it out.
struct TDBGridRowPanelColumnVd {
  TColumnVdInRowPanelPlacement Placement;
  bool Visible = false;
};

// The horizontal scroll, in the axis's reading order.
struct TDBGridRowPanelScrollVd {
  bool HandleAllocated = false;
  rtl::Int64 VisibleLen = 0;
  rtl::Int64 Len = 0;
  rtl::Int64 Start = 0;
  rtl::Integer ClientWidth = 0;
};

// What a data master cell's row is in the grouping.
enum TDBGridRowPanelGroupBandVd {
  // No grouping shows, or the row is neither a group nor a record of one.
  rpgbNoneVd,
  // A group row: its band covers the whole master cell.
  rpgbGroupRowVd,
  // A record in a group: its levels' bands stand in front of the sub-cells.
  rpgbRecordVd,
};

// What the cell editor's sub-cell needs of the grid besides its placement.
struct TDBGridRowPanelEditorFrameVd {
  // The column's in-cell buttons at either end of the data sub-cell.
  rtl::Integer LeftMargin = 0;
  rtl::Integer RightMargin = 0;
  // The row detail panel's expand button stands before the first visible column.
  bool DetailSign = false;
  // The current row's master cell, scrolled.
  gfx::TPoint Origin{};
  rtl::Integer ClientWidth = 0;
  // The current row is below the top row: the editor stays out of the fixed rows.
  bool BelowTopRow = false;
  rtl::Integer FixedBoundary = 0;
};

// What the row panel asks of the grid beyond what every part does.
class TDBGridRowPanelHostVd : public virtual TDBGridPartHostVd {
 public:
  [[nodiscard]] virtual TDBGridRowPanelLookVd RowPanelLook() = 0;
  [[nodiscard]] virtual TDBGridRowPanelCursorVd RowPanelCursor() = 0;
  [[nodiscard]] virtual rtl::Integer InRowPanelLineHeight() = 0;
  // The columns in collection order; none while the grid has no columns.
  [[nodiscard]] virtual rtl::Integer PanelColumnCount() = 0;
  [[nodiscard]] virtual TDBGridRowPanelColumnVd PanelColumn(rtl::Integer Index) = 0;
  // One sub-cell through the grid's single-cell painting of the area's kind; Cell.AreaCol
  // is the column's index.
  virtual void DrawSubCell(const TDBGridPartCellVd& Cell) = 0;
  // Reads the data master cell's row and, for a group row, draws its band over the whole
  // cell with FirstVisible as the band's column; a record in a group gets its levels' bands.
  virtual TDBGridRowPanelGroupBandVd DrawGroupBand(const TDBGridPartCellVd& Cell, rtl::Integer FirstVisible) = 0;
  [[nodiscard]] virtual TDBGridRowPanelScrollVd PanelScroll() = 0;
  virtual void SetLeftPos(rtl::Int64 Value) = 0;
  // The current sub-cell moved inside the same grid cell: the editor reloads and the row
  // repaints.
  virtual void CurrentSubCellChanged() = 0;
  // The master cell of ARow repaints.
  virtual void InvalidateMasterCell(rtl::Integer ARow) = 0;
  [[nodiscard]] virtual TDBGridRowPanelEditorFrameVd EditorFrame(rtl::Integer DataCol) = 0;
};

class TDBGridRowPanelPartVd : public rtl::TObject {
  RTL_CLASS(TDBGridRowPanelPartVd, rtl::TObject)
 public:
  explicit TDBGridRowPanelPartVd(TDBGridRowPanelHostVd* Host) : FHost(Host) {}

  // The size of one master cell, as the last placement of the columns left it.
  [[nodiscard]] rtl::Integer MasterCellWidth() const { return FMasterCellWidth; }
  void SetMasterCellWidth(rtl::Integer Value) { FMasterCellWidth = Value; }
  [[nodiscard]] rtl::Integer MasterCellHeight() const { return FMasterCellHeight; }
  void SetMasterCellHeight(rtl::Integer Value) { FMasterCellHeight = Value; }

  // The column of the current sub-cell; -1 before any.
  [[nodiscard]] rtl::Integer CurrentColumn() const { return FCurrentColumn; }
  // Another index is scrolled into view and becomes current.
  void SetCurrentColumn(rtl::Integer Index);
  // Scrolls sideways until the column's data sub-cell is in view.
  void ScrollToColumn(rtl::Integer Index);

  // InCellPos is relative to the master cell's top left with the horizontal scroll position
  // added. The column whose title (or data) sub-cell holds it, lines included; -1 for none.
  [[nodiscard]] rtl::Integer ColumnAt(const gfx::TPoint& InCellPos, bool IsTitleTypeCell);
  // As above with title sub-cells, never mirrored, lines counted only with IncludeLines.
  // ACellRect holds the rectangle of the column found, else the last one tried.
  rtl::Integer CellRectAt(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect, bool IncludeLines);

  // The master cells: each visible column's sub-cell, with the lines between them.
  void DrawTitleMasterCell(const TDBGridPartCellVd& Cell);
  void DrawDataMasterCell(const TDBGridPartCellVd& Cell);
  void DrawFooterMasterCell(const TDBGridPartCellVd& Cell);

  // The sub-cell the cell editor was loaded for, to write its text back there; -1 for both
  // while it is nowhere.
  [[nodiscard]] rtl::Integer EditorColumn() const { return FEditorColumn; }
  [[nodiscard]] rtl::Integer EditorRow() const { return FEditorRow; }
  [[nodiscard]] bool EditorPlaced() const { return FEditorColumn != -1 && FEditorRow != -1; }
  void SetEditorPlace(rtl::Integer DataCol, rtl::Integer ARow);
  // The editor let go of its sub-cell: the master cell it stood in repaints.
  void EditorHidden();
  void ForgetEditorPlace() { SetEditorPlace(-1, -1); }
  // The client rectangle of the column's data sub-cell in the current row, less its in-cell
  // buttons.
  [[nodiscard]] gfx::TRect EditorRect(rtl::Integer DataCol);

 private:
  enum TMasterKindVd { mkTitleVd, mkDataVd, mkFooterVd };
  // Fills the master cell and draws each visible column's sub-cell of the kind. Fill is
  // the part of the cell the panel's colour covers.
  void DrawSubCells(const TDBGridPartCellVd& Cell, TMasterKindVd Kind, gfx::TColor Background, const gfx::TRect& Fill);
  void DrawMasterCellLines(const gfx::TRect& Master, const gfx::TRect& Cell, const TDBGridRowPanelLookVd& Look);
  // The pen between the sub-cells of a data master cell of ARow.
  [[nodiscard]] gfx::TColor DataLineColor(rtl::Integer ARow, const TDBGridRowPanelLookVd& Look);
  [[nodiscard]] TGridDrawState SubCellState(TGridDrawState State, rtl::Integer ARow, rtl::Integer Index, bool Data,
                                            const TDBGridRowPanelCursorVd& Cursor);
  [[nodiscard]] rtl::Integer FirstVisibleColumn();

  TDBGridRowPanelHostVd* FHost;
  rtl::Integer FMasterCellWidth = 0;
  rtl::Integer FMasterCellHeight = 0;
  rtl::Integer FCurrentColumn = -1;
  rtl::Integer FEditorColumn = -1;
  rtl::Integer FEditorRow = -1;
};

}  // namespace vd
