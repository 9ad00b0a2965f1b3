#pragma once
// The indicator: the column at the grid's left whose cells show the current row's mark, the
// record numbers, the row-select check boxes, the indicator title above them and the record
// count in the first footer row.

#include "grids/axis/axis_grid.h"
#include "grids/dbgrid/parts/grid_part.h"
#include "platform/db/dataset.h"
#include "platform/ui/control_types.h"

namespace vd {

// The indicator's settings, as the grid gives them for one cell.
struct TDBGridIndicatorLookVd {
  gfx::TColor Color = gfx::clBtnFace;
  TGridCellFillStyleVd FillStyle = cfstDefaultVd;
  // A number on every RecNoShowStep-th record.
  rtl::Integer RecNoShowStep = 1;
  // The current row's mark, the record numbers and the row-select check boxes show.
  bool ShowMark = true;
  bool ShowRecNo = false;
  bool ShowCheckBoxes = false;
  // The check boxes' width; 0 while they do not show.
  rtl::Integer CheckBoxWidth = 0;
};

// The indicator title's look: the title row's, with the indicator title's own switches.
struct TDBGridIndicatorTitleLookVd {
  gfx::TColor Color = gfx::clBtnFace;
  TGridCellFillStyleVd FillStyle = cfstDefaultVd;
  gfx::TColor SecondColor = gfx::clNone;
  // Held down under the mouse.
  bool Pressed = false;
  bool ShowDropDownSign = false;
  // Everything is selected.
  bool Selected = false;
};

// The dataset as the indicator's cells show it.
struct TDBGridIndicatorDataVd {
  bool Active = false;
  db::TDataSetState State = db::dsInactive;
  // The incremental search is under way.
  bool Searching = false;
};

// One data row as the indicator shows it, read with its record current.
struct TDBGridIndicatorRowVd {
  bool Current = false;
  bool Selected = false;
  // A group row is selected only with everything, shows no number, and its check boxes
  // tell how many of its children are selected.
  bool GroupRow = false;
  ui::TCheckBoxState ChildSelection = ui::cbUnchecked;
  // 0 where no record number shows.
  rtl::Integer RecNo = 0;
  // The mouse is over the row's check box.
  bool CheckBoxHot = false;
};

// What the indicator asks of the grid beyond what every part does.
class TDBGridIndicatorHostVd : public virtual TDBGridPartHostVd {
 public:
  [[nodiscard]] virtual TDBGridIndicatorLookVd IndicatorLook() = 0;
  [[nodiscard]] virtual TDBGridIndicatorTitleLookVd IndicatorTitleLook() = 0;
  [[nodiscard]] virtual TDBGridIndicatorDataVd IndicatorData() = 0;
  // Cell is a data row's indicator cell.
  [[nodiscard]] virtual TDBGridIndicatorRowVd IndicatorRow(const TDBGridPartCellVd& Cell) = 0;
  // The records the dataset holds, as the sum list counts them.
  [[nodiscard]] virtual rtl::Integer RecordCount() = 0;
  // Index: 0 the current row, 1 the current row selected, 2 editing, 3 inserting, 4 the
  // incremental search.
  virtual void DrawIndicatorGlyph(rtl::Integer Index, const gfx::TRect& Rect) = 0;
  virtual void DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) = 0;
  // Centres one check box in Rect.
  virtual void CenterCheckBoxRect(gfx::TRect& Rect) = 0;
};

class TDBGridIndicatorVd : public TDBGridPartVd {
  RTL_CLASS(TDBGridIndicatorVd, TDBGridPartVd)
 public:
  explicit TDBGridIndicatorVd(TDBGridIndicatorHostVd* Host) : FHost(Host) {}

  void DrawCell(const TDBGridPartCellVd& Cell) override;
  // The width of the row mark's area at the cell's right edge, which the row-select check
  // box stands left of; 0 without the mark.
  [[nodiscard]] rtl::Integer ArrowAreaWidth();
  // The grid row the current row's mark was last drawn in, which the grid repaints as
  // editing starts or ends.
  [[nodiscard]] rtl::Integer SelRow() const { return FSelRow; }

 private:
  // What every step of one cell's painting shares.
  struct TCellPaintVd {
    const TDBGridPartCellVd& Cell;
    TDBGridIndicatorLookVd Look;
    bool Is3D = false;
    bool Themed = false;
    gfx::TRect FillRect{};
    rtl::Integer ArrowWidth = 0;
  };
  void DrawTitleCell(const TCellPaintVd& Paint);
  // A footer cell, or any cell while the dataset is closed.
  void DrawOtherCell(const TCellPaintVd& Paint, const TDBGridIndicatorDataVd& Data);
  void DrawDataRowCell(const TCellPaintVd& Paint, const TDBGridIndicatorDataVd& Data);
  void DrawRowMark(const TCellPaintVd& Paint, const TDBGridIndicatorRowVd& Row, db::TDataSetState State,
                   bool Searching);
  void DrawRowCheckBoxes(const TCellPaintVd& Paint, const TDBGridIndicatorRowVd& Row);
  void DrawBackground(const gfx::TRect& FillRect, TGridDrawState State, TGridCellFillStyleVd FillStyle,
                      gfx::TColor EndColor, bool Pressed, bool Selected, bool Is3D);
  // The small texts are one point below the grid font; the canvas gets its font back.
  void WriteSmallText(const gfx::TRect& Rect, const rtl::String& Text);

  TDBGridIndicatorHostVd* FHost;
  rtl::Integer FSelRow = 0;
  // The canvas font kept while a small text is written, made at the first one and reused.
  rtl::Owned<gfx::TFont> FSavedFont;
};

}  // namespace vd
