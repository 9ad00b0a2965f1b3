#pragma once
// The filter row: the row of filter cells under the titles, each showing its column's filter
// text beside a drop-down button. The part paints those cells.

#include "components/tools/edit_buttons.h"
#include "grids/dbgrid/parts/grid_part.h"

namespace vd {

// One filter cell as the grid's filters give it.
struct TDBGridFilterCellLookVd {
  // The column the button is drawn for.
  TColumnVd* Column = nullptr;
  // The column filter's expression as the cell shows it, in the column's alignment and
  // layout.
  rtl::String Text;
  rtl::TAlignment Alignment = rtl::taLeftJustify;
  ui::TTextLayout Layout = ui::tlCenter;
  bool HasButton = false;
  // The grid filter's font and colour; FontColor replaces the font's colour where not clNone.
  gfx::TFont* Font = nullptr;
  gfx::TColor FontColor = gfx::clNone;
  gfx::TColor Color = gfx::clWindow;
  rtl::Integer ButtonHeight = 0;
  TEditButtonDrawBackTimeVd BackTime = edbtAlwaysVd;
  // The grid's data link is active: the button reads as enabled.
  bool DataActive = false;
};

// What the filter row asks of the grid beyond what every part does.
class TDBGridFilterRowHostVd : public virtual TDBGridPartHostVd {
 public:
  [[nodiscard]] virtual TDBGridFilterCellLookVd FilterCellLook(const TDBGridPartCellVd& Cell) = 0;
  // The title draw state the cell's own hooks see: its 3D look, its themed look and whether
  // it is selected; answers the last.
  virtual bool MarkSubTitleCell(const TDBGridPartCellVd& Cell, bool Is3D, bool Themed) = 0;
  // The grid's title-area background of the cell over FillRect, which for a column's filter
  // cell comes back to DrawFilterCell.
  virtual void DrawTitleAreaCellBackground(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect) = 0;
  virtual void DrawCellFrame3D(const gfx::TRect& Rect) = 0;
  // The mouse is over Button, in the hot-tracked cell.
  [[nodiscard]] virtual bool MouseOverFilterButton(const TDBGridPartCellVd& Cell, const gfx::TRect& Button) = 0;
  // How transparent (percent) the button paints.
  [[nodiscard]] virtual rtl::Integer FilterButtonTransparency(TGridDrawState State, bool MouseOver) = 0;
  // The grid's edit button of Look's column in the canvas brush, clipped to Clip.
  virtual void DrawFilterButton(const TDBGridFilterCellLookVd& Look, TEditButtonStyleVd Style, const gfx::TRect& Button,
                                const gfx::TRect& Clip, rtl::Integer Transparency, bool DrawBack) = 0;
};

class TDBGridFilterRowVd : public TDBGridPartVd {
  RTL_CLASS(TDBGridFilterRowVd, TDBGridPartVd)
 public:
  explicit TDBGridFilterRowVd(TDBGridFilterRowHostVd* Host) : FHost(Host) {}

  // A cell of the row: its frame and the grid's title-area background.
  void DrawCell(const TDBGridPartCellVd& Cell) override;
  // A column's filter cell over FillRect: its text, then its drop-down button.
  void DrawFilterCell(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect);

 private:
  // The width the button takes off the text; 0 without a button.
  [[nodiscard]] rtl::Integer ButtonWidth(const TDBGridFilterCellLookVd& Look);
  void DrawButton(const TDBGridPartCellVd& Cell, const TDBGridFilterCellLookVd& Look, const gfx::TRect& FillRect,
                  rtl::Integer Left);

  TDBGridFilterRowHostVd* FHost;
};

}  // namespace vd
