#pragma once
// The footer band: the rows under the data, where each data column shows its footers. The
// grid-level group footers come first, then the column footers; FooterRow counts all of
// them from the first one.

#include "grids/axis/axis_grid.h"
#include "grids/dbgrid/parts/footer_band_events.h"
#include "grids/dbgrid/parts/grid_part.h"

namespace vd {

class TGroupDataTreeNodeVd;
class TGridDataGroupFooterColumnItemVd;
class TGroupFooterParamsVd;

// The band's settings, as the grid gives them for one cell.
struct TDBGridFooterBandLookVd {
  TGridCellFillStyleVd FillStyle = cfstDefaultVd;
  gfx::TColor HorzLineColor = gfx::clDefault;
  gfx::TColor VertLineColor = gfx::clDefault;
  // A custom style paints a themed footer in its own colours, and the window colour left as
  // the footer's would stand out of them: InternalColor takes its place.
  bool CustomStyleActive = false;
  gfx::TColor InternalColor = gfx::clWindow;
  // The data columns, and the footer rows of the grid-level group footers above the
  // column footers.
  rtl::Integer ColumnCount = 0;
  rtl::Integer GroupFooterRowCount = 0;
};

// A grid-level group footer's cell of one column.
struct TDBGridGroupFooterCellVd {
  TColumnVd* Column = nullptr;
  // The column's text layout.
  ui::TTextLayout Layout = ui::tlCenter;
  // The footer's colour, which a column without an item shows.
  gfx::TColor FooterColor = gfx::clWindow;
  // The group tree root's node of this footer; nil when the tree has none.
  TGroupDataTreeNodeVd* Node = nullptr;
  // The footer's item for the column; nil when it has none.
  TGridDataGroupFooterColumnItemVd* Item = nullptr;
  // The grid's one record the group footer event may change.
  TGroupFooterParamsVd* Params = nullptr;
  // The dataset is open: the item's value shows.
  bool DataActive = false;
};

// A column footer's cell as the column, its sums and the footer events give it.
struct TDBGridColumnFooterCellVd {
  TColumnVd* Column = nullptr;
  rtl::String Text;
  gfx::TColor Background = gfx::clWindow;
  rtl::TAlignment Alignment = rtl::taLeftJustify;
  ui::TTextLayout Layout = ui::tlCenter;
  // The footer wraps its text and the grid allows it.
  bool WordWrap = false;
  bool EndEllipsis = false;
  // The grid paints the background and the text; the owner's event may paint them instead.
  bool DefaultDrawing = true;
};

// What the footer band asks of the grid beyond what every part does.
class TDBGridFooterBandHostVd : public virtual TDBGridPartHostVd {
 public:
  [[nodiscard]] virtual TDBGridFooterBandLookVd FooterBandLook() = 0;
  [[nodiscard]] virtual bool IsFooterCellSelected(const TDBGridPartCellVd& Cell) = 0;
  [[nodiscard]] virtual TDBGridGroupFooterCellVd GroupFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol) = 0;
  // Sets AFont to the footer's font and answers the rest; FooterRow counts the column
  // footers. The grid's footer events have had their say.
  [[nodiscard]] virtual TDBGridColumnFooterCellVd ColumnFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol,
                                                                   TGridDrawState State, gfx::TFont* AFont) = 0;
  // The group footer event, which group rows fire too: the handler may change Params.
  virtual void DoDataGroupGetFooterParams(TGroupDataTreeNodeVd* Node, TGridDataGroupFooterColumnItemVd* Item,
                                          TGroupFooterParamsVd* Params) = 0;
  // The raised frame of a 3D cell that no theme paints.
  virtual void DrawCellFrame3D(const gfx::TRect& Rect) = 0;
};

class TDBGridFooterBandVd : public TDBGridPartVd {
  RTL_CLASS(TDBGridFooterBandVd, TDBGridPartVd)
 public:
  explicit TDBGridFooterBandVd(TDBGridFooterBandHostVd* Host) : FHost(Host) {}

  // Cell.AreaCol is the data column; a cell past the last column stays unpainted.
  void DrawCell(const TDBGridPartCellVd& Cell) override;
  [[nodiscard]] const TDrawFooterCellEvent& OnDrawFooterCell() const { return FOnDrawFooterCell; }
  void SetOnDrawFooterCell(TDrawFooterCellEvent Value) { FOnDrawFooterCell = std::move(Value); }

 private:
  // What every step of one cell's painting shares: the state the cell paints in, its fill
  // rectangle and the text insets.
  struct TCellPaintVd {
    const TDBGridPartCellVd& Cell;
    TDBGridFooterBandLookVd Look;
    TGridDrawState State;
    bool Is3D = false;
    bool Themed = false;
    gfx::TRect FillRect{};
    rtl::Integer DX = 2;
    rtl::Integer DY = 2;
  };
  // The grid-wide footer's value for the column, from the group tree's root, over the
  // footer's colour and font; the handler may change them.
  void DrawGroupFooterCell(const TCellPaintVd& Paint);
  void DrawColumnFooterCell(const TCellPaintVd& Paint);
  // The selected cell's colour in place of Background, when the grid has one for it.
  [[nodiscard]] gfx::TColor SelectedBackground(const TDBGridPartCellVd& Cell, TGridDrawState State,
                                               gfx::TColor Background);
  // The style's background of a footer cell in the canvas brush; answers the rectangle left
  // inside its borders.
  gfx::TRect DrawBackground(const TCellPaintVd& Paint, bool Selected);

  TDBGridFooterBandHostVd* FHost;
  TDrawFooterCellEvent FOnDrawFooterCell;
};

}  // namespace vd
