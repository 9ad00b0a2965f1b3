#pragma once
// The row detail panel's work in the grid: the window placed under the current row's own
// height, the height the open panel adds to that row, the plus or minus sign in the first
// column and its hit tests, the keys that open, close and enter the panel, and the window
// taken for the one a stream names. The settings (TRowDetailPanelVd, read through
// TRowDetailPanelSettingsVd) and the window (TRowDetailPanelControlVd) are objects of their
// own; this part joins them to the grid.

#include <utility>

#include "components/grid/grid_types.h"
#include "components/tools/painting/cell_drawing.h"
#include "grids/dbgrid/parts/grid_part.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_detail_events.h"
#include "grids/dbgrid/parts/row_detail_settings.h"
#include "platform/rtl/filer.h"
#include "platform/ui/control_types.h"

namespace vd {

class TColCellParamsVd;

// The grid's current row as the panel's placing reads it.
struct TDBGridRowDetailRowVd {
  rtl::Integer GridRow = 0;
  // Negative above the data rows.
  rtl::Integer DataRow = 0;
  // The current row is a data row: below the titles and above the footers.
  bool OnDataRow = false;
};

// The grid's measures the panel lines up with.
struct TDBGridRowDetailLayoutVd {
  bool RightToLeft = false;
  rtl::Integer ClientWidth = 0;
  // The tree area and the group indent at the first column's reading start, which the sign
  // stands after.
  rtl::Integer TreeAreaWidth = 0;
  rtl::Integer ExtraFirstColumnWidth = 0;
  // In row panel mode the group indent does not stand before the sign.
  bool RowPanelActive = false;
  // Where the scrolling area ends on the right, and the footer rows start below.
  rtl::Integer ScrollAreaRight = 0;
  rtl::Integer FooterTop = 0;
  rtl::Integer GridLineWidth = 1;
};

// The data cell under a point, as the sign's hit test needs it.
struct TDBGridRowDetailHitCellVd {
  // False off the data cells: above the data rows, left of the data columns, below the last
  // record or past the last column.
  bool DataCell = false;
  TGridCoord Cell{};
  rtl::Integer DataRow = 0;
  // The cell's column; in row panel mode the first column shown.
  TColumnVd* Column = nullptr;
  gfx::TRect Rect{};
};

// What the row detail panel asks of the grid beyond what every part does.
class TDBGridRowDetailHostVd : public virtual TDBGridPartHostVd {
 public:
  // The settings and the window; nil while the grid has none.
  [[nodiscard]] virtual TRowDetailPanelSettingsVd* DetailPanel() = 0;
  [[nodiscard]] virtual TRowDetailPanelControlVd* DetailControl() = 0;
  // The grid's own window exists.
  [[nodiscard]] virtual bool WindowExists() = 0;
  [[nodiscard]] virtual bool Designing() = 0;
  [[nodiscard]] virtual TDBGridRowDetailRowVd CurrentRow() = 0;
  // The current row's cell in the column the panel lines up under: the indicator's neighbour
  // with frozen columns, else the first scrolling column shown.
  [[nodiscard]] virtual gfx::TRect CurrentRowCell() = 0;
  // A data row's own height, without the panel.
  [[nodiscard]] virtual rtl::Integer DataRowHeight(rtl::Integer DataRow) = 0;
  // The whole grid is being rebuilt: the rows' heights are not to be touched.
  [[nodiscard]] virtual bool WholeGridChanged() = 0;
  // The current row is on screen: the top row always counts, also when it is taller than
  // the view.
  [[nodiscard]] virtual bool CurrentRowShown() = 0;
  [[nodiscard]] virtual TDBGridRowDetailLayoutVd DetailLayout() = 0;
  // The grid row of DataRow takes its own height and what the panel adds.
  virtual void UpdateDataRowHeight(rtl::Integer DataRow) = 0;

  // The selected colour of the data cell in place of Color, with AFont the question may
  // restyle; False leaves Color alone.
  virtual bool HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Text,
                                      TGridDrawState State, gfx::TColor& Color, gfx::TFont* AFont) = 0;
  [[nodiscard]] virtual TTreeViewGlyphStyleVd TreeGlyphStyle() = 0;

  // The first visible column; nil when none is.
  [[nodiscard]] virtual TColumnVd* FirstShownColumn() = 0;
  // The owner's say on whether the record being read has a panel.
  virtual void DoCheckRowHaveDetailPanel(bool& RowHaveDetailPanel) = 0;
  // The point in client coordinates.
  [[nodiscard]] virtual TDBGridRowDetailHitCellVd HitCell(int X, int Y) = 0;
  // Reads DataRow's record until the matching leave.
  virtual void ReadRowEnter(rtl::Integer DataRow) = 0;
  virtual void ReadRowLeave() = 0;
  // The row being read is a group row or a group footer of a grouping that works.
  [[nodiscard]] virtual bool ReadingGroupRow() = 0;
  // The grid's overridable test of a point within a cell.
  virtual bool IsSignAtCellPos(ui::TMouseButton Button, ui::TShiftState Shift, int InCellX, int InCellY,
                               const gfx::TRect& CellRect, TColumnVd* Column, const TGridCoord& Cell, int X, int Y) = 0;

  // The grid reads its own state from the stream.
  virtual void ReadOwnState(rtl::TReader* Reader) = 0;
};

class TDBGridRowDetailVd : public rtl::TObject {
  RTL_CLASS(TDBGridRowDetailVd, rtl::TObject)
 public:
  // The width of the sign's strip at the first visible column's reading start.
  static constexpr rtl::Integer kSignWidth = 18;

  explicit TDBGridRowDetailVd(TDBGridRowDetailHostVd* Host) : FHost(Host) {}

  // Places the window under the current row's own height, shows or hides it, and gives the
  // current row the panel's height while it is open. Only with the grid's window; a placing
  // under way is not begun again by what it reads.
  void Update();
  // The panel's Active, then the owner's say, for the record being read.
  [[nodiscard]] bool RowHasPanel();
  // What the open panel adds to data row DataRow: its Height on the current row, else 0.
  [[nodiscard]] rtl::Integer RowExtraHeight(rtl::Integer DataRow);
  // kSignWidth while the panel is active, else 0.
  [[nodiscard]] rtl::Integer SignWidth();

  // Cell.AreaCol and Cell.AreaRow are the data column and row. Answers the width the cell's
  // content moves by.
  rtl::Integer DrawSign(const TDBGridPartCellVd& Cell, TColCellParamsVd* Params);
  [[nodiscard]] bool IsSignAtCellPos(int InCellX, const gfx::TRect& CellRect, TColumnVd* Column);
  [[nodiscard]] bool IsSignAtPos(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

  // Ctrl+Down: with the panel active, opens it on a row that has one and moves the focus in;
  // answers whether the panel is active (the key is then the panel's either way).
  bool CtrlDownKey();
  // The open panel takes the focus: its ActiveControl, else its first tab stop that can.
  // Answers whether the panel is open.
  bool Focus();
  // Keypad *, + and -: toggles, opens, closes. Answers whether the panel took the key.
  bool NumKey(rtl::Word Key);

  // The grid's own state read with its window taken for the one in the stream.
  void ReadState(rtl::TReader* Reader);

  [[nodiscard]] const TDBGridVdRowDetailPanelShowEvent& OnRowDetailPanelShow() const { return FOnRowDetailPanelShow; }
  void SetOnRowDetailPanelShow(TDBGridVdRowDetailPanelShowEvent Value) { FOnRowDetailPanelShow = std::move(Value); }
  [[nodiscard]] const TDBGridVdRowDetailPanelHideEvent& OnRowDetailPanelHide() const { return FOnRowDetailPanelHide; }
  void SetOnRowDetailPanelHide(TDBGridVdRowDetailPanelHideEvent Value) { FOnRowDetailPanelHide = std::move(Value); }

 private:
  // The window takes the settings that shape its frame and bound its height.
  static void TakeFrameSettings(TRowDetailPanelSettingsVd* Panel, TRowDetailPanelControlVd* Control);
  // Under the row whose cell is RowCell, within the scrolling area and above the footers.
  void Place(TRowDetailPanelSettingsVd* Panel, TRowDetailPanelControlVd* Control, const gfx::TRect& RowCell);
  // The window's sizing bar dragged to Height: the settings' writer keeps it within its
  // bounds and places the window again.
  void SizingBarDragged(rtl::TObject* Sender, rtl::Integer Height);
  // The cell's colour, the selected one when the cell shows selected.
  gfx::TColor SignColor(const TDBGridPartCellVd& Cell, TColCellParamsVd* Params);

  TDBGridRowDetailHostVd* FHost;
  TDBGridVdRowDetailPanelShowEvent FOnRowDetailPanelShow;
  TDBGridVdRowDetailPanelHideEvent FOnRowDetailPanelHide;
  bool FUpdating = false;
};

}  // namespace vd
