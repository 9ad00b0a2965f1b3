#pragma once
// The steps the grid's mouse handling is made of: the press, the move and the release area
// by area, sizing by mouse, and where a point falls in a row panel's master cell. They are
// the grid's own: only its .cpp files include this header, so the grid's public header and
// its includers never see them. Each class is nested in the grid and reaches its private and
// protected members as a member would.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

// The press, the move and the release, area by area.
class TCustomDBGridVd::TMouseStepsVd {
 public:
  explicit TMouseStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // --- The press (mouse_down.cpp).
  // The control's own OnMouseDown, where the press ends without the axis grid's press.
  void FireMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // Forgets the last press's cell, column and gestures, and notes where this one starts.
  void ResetPressState(ui::TShiftState Shift, int X, int Y);
  // A row panel's title cells take the press whole; false where Cell is none of them.
  bool RowPanelTitlePress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell);
  // A double click on a column's edge fits the column's width, where the options ask it;
  // elsewhere it steps a check box or image column's value, where the column asks it, and
  // fires OnDblClick.
  void DoubleClickPress(ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell, bool Valid);
  // A press on a sizing spot: traced column sizing follows the mouse from here on; any other
  // sizing is the axis grid's.
  void SizingSpotPress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // With multi-level titles a press counts on a column's own title only below its bands.
  [[nodiscard]] bool PressOnLeafTitle(rtl::Integer ACol, rtl::Integer ARow, int Y);
  // The press steps of the title rows and of the data rows; each answers whether the press
  // went on to its end, where OnMouseDown fires.
  void TitleMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell);
  bool DataMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell,
                     bool SearchEditorModeAtPress);
  // What a press on a data cell found: the button, the point and the cell, the keys, the
  // column, the options as the press began and the dataset; then the current column and
  // record before the record moved, and the pressed record after it.
  struct TDataPressVd {
    ui::TMouseButton Button = ui::mbLeft;
    int X = 0;
    int Y = 0;
    TGridCoord Cell;
    bool Shift = false;
    bool Ctrl = false;
    rtl::Integer DataCol = -1;
    bool OnColumn = false;
    bool IndicatorPress = false;
    TDBGridOptions GridOptions;
    TDBGridVdOptions GridOptionsVd;
    db::TDataSet* DataSet = nullptr;
    rtl::Integer OldDataCol = -1;
    db::TBookmark OldBookmark;
    db::TBookmark Bookmark;
    bool CellSelected = false;
  };
  [[nodiscard]] TDataPressVd DataPressAt(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                         const TGridCoord& Cell);
  // Makes the pressed row's record current, unless a multi-select Shift press keeps the
  // record. Where the move changes the records in the buffer the grid is laid out afresh, the
  // updates held by the press (Locked) let go for it; false where the pressed row is then
  // past the rows.
  bool MoveToPressedRecord(const TDataPressVd& Press, bool& Locked);
  // Tracking starts in the data area, and the rectangle selection with the left button; the
  // record selection starts where rows are selected. Each is false where the mouse is no
  // longer captured and the press ends.
  bool StartRectSelection(const TDataPressVd& Press);
  bool StartRecordSelection(const TDataPressVd& Press);

  // --- The move (mouse_move_up.cpp).
  // In a row panel the grid moves a column itself: a held title starts it, and it follows.
  // False where no such move is under way or starts.
  bool RowPanelColumnMoveStep(ui::TShiftState Shift, int X, int Y);
  // A held title button follows the mouse; dragged far enough with column moving allowed,
  // the press is replayed to the axis grid, which starts its column moving.
  void TitleTrackingMove(TDBGridVdState State, int X, int Y);
  // Record, rectangle and column selection follow the mouse, held within the cells.
  void SelectionTrackingMove(ui::TShiftState Shift, int X, int Y);
  // The move in the grid's own states: column selection, the group panel's boxes, row moving.
  void DBGridStateMove(ui::TShiftState Shift, int X, int Y);
  // A pressed group panel box dragged far enough starts to move.
  void GroupPanelTitleDownMove(ui::TShiftState Shift, int X, int Y);
  void ColumnMovingMove(ui::TShiftState Shift, int X, int Y);

  // --- The release (mouse_move_up.cpp): the title click, and the cell click.
  void TitleClickRelease(ui::TShiftState Shift, int X, int Y);
  void CellClickRelease(ui::TMouseButton Button, int X, int Y, const TGridCoord& Cell, const TCellAreaTypeVd& Area);

  // --- The filter row's press (mouse_parts.cpp).
  // A press on a filter cell of the filter row under the titles; False leaves the press to
  // the grid.
  bool FilterRowMouseDown(ui::TMessage& Message, bool Left);

  // --- Sizing by mouse (sizing.cpp).
  // Column widths follow the mouse instead of a line.
  [[nodiscard]] bool TracedColSizing() const;
  // The sized column's width follows X; the release ends the sizing.
  void TracedColSizingMove(int X);
  void TracedColSizingEnd();
  // The release of a row panel's sizing: the new line count or width, shared by the columns
  // that end where the sized one does unless Shift was held at the press.
  void RowPanelSizingMouseUp(ui::TShiftState Shift, int X, int Y);

 private:
  TCustomDBGridVd& G;
};

// Where a client point falls in a row panel's master cell (mouse_parts.cpp).
class TCustomDBGridVd::TRowPanelHitVd {
 public:
  explicit TRowPanelHitVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // A client point inside row ARow's master cell, scrolled and unmirrored.
  [[nodiscard]] gfx::TPoint RowPanelInCellPos(int X, int Y, rtl::Integer ARow);
  // The first column whose data sub-cell holds the client point, lines excluded; -1 for none.
  [[nodiscard]] rtl::Integer RowPanelDataColumnAt(int X, int Y, rtl::Integer ARow);
  // The column whose title (or data) sub-cell holds the client point, lines included.
  [[nodiscard]] TColumnVd* RowPanelColumnAt(int X, int Y, rtl::Integer ARow, bool IsTitleTypeCell);

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
