#pragma once
// A part of the data grid: one area of its cells (the indicator column, the footer band, …)
// with its own state and painting. A part never sees the grid itself, only the host it is
// made with: the narrow set of queries and calls back every part shares, declared here, and
// each part's own, declared beside the part. The grid answers all of them through one
// object of its own.

#include "components/grid/grid_types.h"
#include "grids/dbgrid/paint/cell_area.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/ui/stdctrls.h"

namespace vd {

class TColumnVd;
struct TDBGridDrawFixedStateVd;

// One cell as the grid's routing hands it to the part that owns its area. AreaRow and
// AreaCol count from the first row and column of that area.
struct TDBGridPartCellVd {
  rtl::Integer ACol = 0;
  rtl::Integer ARow = 0;
  TCellAreaTypeVd AreaType;
  TGridDrawState State;
  gfx::TRect Rect;
  rtl::Integer AreaRow = 0;
  rtl::Integer AreaCol = 0;
};

// What every part asks of the grid while it paints.
class TDBGridPartHostVd {
 public:
  virtual ~TDBGridPartHostVd() = default;

  // The canvas the grid paints on, and the grid's own font.
  [[nodiscard]] virtual gfx::TCanvas* Canvas() = 0;
  [[nodiscard]] virtual gfx::TFont* Font() = 0;
  [[nodiscard]] virtual bool Flat() = 0;
  // The object the grid's events name as their sender: the grid.
  [[nodiscard]] virtual rtl::TObject* EventSender() = 0;

  // The cell's look, as the grid and its style decide it; State is the state the part
  // paints the cell in.
  [[nodiscard]] virtual bool CellHas3DLook(const TDBGridPartCellVd& Cell, TGridDrawState State) = 0;
  [[nodiscard]] virtual bool IsCellDrawnByThemes(const TDBGridPartCellVd& Cell, TGridDrawState State,
                                                 bool Is3D) = 0;
  // What a 3D cell's fill covers of ARect.
  [[nodiscard]] virtual gfx::TRect Cell3DFillRect(const gfx::TRect& ARect, bool DrawnByThemes, bool MoveInOnly) = 0;
  // A selected cell's colour in place of Color, in the canvas font; False leaves Color alone.
  virtual bool HighlightNonDataCellColor(const TDBGridPartCellVd& Cell, TGridDrawState State, gfx::TColor& Color) = 0;

  // A style paints the fixed cells' backgrounds; without one they are plain fills of the
  // canvas brush.
  [[nodiscard]] virtual bool Styled() = 0;
  // The style's background of a fixed cell; Inside gets what is left inside its borders.
  virtual void DrawFixedCellBackground(const gfx::TRect& FillRect, gfx::TRect& Inside, TGridDrawState State,
                                       TDBGridDrawFixedStateVd& Fixed) = 0;
  // A cell's text in the canvas font, with the grid's text insets; Column may be nil.
  virtual void WriteCellText(TColumnVd* Column, const gfx::TRect& Rect, rtl::Integer DX, rtl::Integer DY,
                             const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool WordWrap,
                             bool EndEllipsis) = 0;

  // After a program's handler ran in a paint: ends the pass when the handler took the grid's
  // data away, and with it the columns and records the part still holds. A host that shows
  // no dataset has nothing to check.
  virtual void CheckDataKept() {}
};

// What every part is: the painter of its area's cells.
class TDBGridPartVd : public rtl::TObject {
  RTL_CLASS(TDBGridPartVd, rtl::TObject)
 public:
  virtual void DrawCell(const TDBGridPartCellVd& Cell) = 0;
};

}  // namespace vd
