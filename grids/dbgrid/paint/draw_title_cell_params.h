#pragma once
// What the data grid paints one title cell with: one record per grid, filled afresh for every
// title and super title it paints, which the grid's title events may change before the cell
// is drawn.

#include "components/grid/grid_types.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "grids/dbgrid/paint/title_draw_events.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/scope.h"
#include "platform/ui/stdctrls.h"

namespace vd {

// Gives the canvas its brush and pen back on every way out of a title painter. The font is
// not kept: every cell painter sets its own, and keeping it would cost a font object per cell.
inline auto KeepBrushAndPen(gfx::TCanvas* Canvas) {
  const gfx::TColor brushColor = Canvas->Brush()->Color();
  const gfx::TBrushStyle brushStyle = Canvas->Brush()->Style();
  const gfx::TColor penColor = Canvas->Pen()->Color();
  return rtl::ScopeExit([=] {
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Pen()->SetColor(penColor);
  });
}

class TColumnVd;
class TDBGridMultiTitleNodeVd;

class TDBGridDrawTitleCellParamsVd : public rtl::TObject {
  RTL_CLASS(TDBGridDrawTitleCellParamsVd, rtl::TObject)
 public:
  TDBGridDrawTitleCellParamsVd() = default;
  void Construct() override;

  // Starts a cell: its column (nil for a super title) and its node of the multi-title tree
  // (nil without one). MultiTitle follows the column's grid; a super title, which has no
  // column, stands only in a multi-title header, so there it follows whether a node is given.
  void InitParams(TColumnVd* AColumn, TDBGridMultiTitleNodeVd* AMultiTitleNode);

  // What the grid decides and a title event only reads.
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] TDBGridMultiTitleNodeVd* MultiTitleNode() const { return FMultiTitleNode; }
  [[nodiscard]] bool MultiTitle() const { return FMultiTitle; }
  // The font is the record's own copy: an event may change it, not replace it.
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  [[nodiscard]] bool Down() const { return FDown; }
  [[nodiscard]] bool Highlight() const { return FHighlight; }
  [[nodiscard]] bool EndEllipsis() const { return FEndEllipsis; }
  // The grid's title painting sets these three for each cell.
  void SetGridState(bool ADown, bool AHighlight, bool AEndEllipsis);

  // What a title event may change.
  [[nodiscard]] rtl::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(rtl::TAlignment Value) { FAlignment = Value; }
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value) { FColor = Value; }
  [[nodiscard]] gfx::TColor SecondColor() const { return FSecondColor; }
  void SetSecondColor(gfx::TColor Value) { FSecondColor = Value; }
  [[nodiscard]] const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value) { FText = Value; }
  [[nodiscard]] bool CellMultiSelected() const { return FCellMultiSelected; }
  void SetCellMultiSelected(bool Value) { FCellMultiSelected = Value; }
  [[nodiscard]] bool DrawByThemes() const { return FDrawByThemes; }
  void SetDrawByThemes(bool Value) { FDrawByThemes = Value; }
  [[nodiscard]] bool DrawByThemesOverLines() const { return FDrawByThemesOverLines; }
  void SetDrawByThemesOverLines(bool Value) { FDrawByThemesOverLines = Value; }
  [[nodiscard]] bool DrawFilterButton() const { return FDrawFilterButton; }
  void SetDrawFilterButton(bool Value) { FDrawFilterButton = Value; }
  [[nodiscard]] bool DrawSortIndex() const { return FDrawSortIndex; }
  void SetDrawSortIndex(bool Value) { FDrawSortIndex = Value; }
  [[nodiscard]] bool HorzBorderInFillStyle() const { return FHorzBorderInFillStyle; }
  void SetHorzBorderInFillStyle(bool Value) { FHorzBorderInFillStyle = Value; }
  [[nodiscard]] ui::TTextLayout Layout() const { return FLayout; }
  void SetLayout(ui::TTextLayout Value) { FLayout = Value; }
  [[nodiscard]] TTextOrientationVd Orientation() const { return FOrientation; }
  void SetOrientation(TTextOrientationVd Value) { FOrientation = Value; }
  [[nodiscard]] TSortMarkerVd SortMarker() const { return FSortMarker; }
  void SetSortMarker(TSortMarkerVd Value) { FSortMarker = Value; }
  [[nodiscard]] bool Draw3DBorder() const { return FDraw3DBorder; }
  void SetDraw3DBorder(bool Value) { FDraw3DBorder = Value; }
  [[nodiscard]] bool VertBorderInFillStyle() const { return FVertBorderInFillStyle; }
  void SetVertBorderInFillStyle(bool Value) { FVertBorderInFillStyle = Value; }
  [[nodiscard]] bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  [[nodiscard]] TGridDrawState CellState() const { return FCellState; }
  void SetCellState(TGridDrawState Value) { FCellState = Value; }
  [[nodiscard]] const gfx::TRect& ForeInsideRect() const { return FForeInsideRect; }
  void SetForeInsideRect(const gfx::TRect& Value) { FForeInsideRect = Value; }
  [[nodiscard]] rtl::Integer ForeXDataOffset() const { return FForeXDataOffset; }
  void SetForeXDataOffset(rtl::Integer Value) { FForeXDataOffset = Value; }
  [[nodiscard]] rtl::Integer ForeYDataOffset() const { return FForeYDataOffset; }
  void SetForeYDataOffset(rtl::Integer Value) { FForeYDataOffset = Value; }

 private:
  rtl::Owned<gfx::TFont> FFont;
  TDBGridMultiTitleNodeVd* FMultiTitleNode = nullptr;
  TColumnVd* FColumn = nullptr;
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  gfx::TColor FColor = gfx::clBlack;
  gfx::TColor FSecondColor = gfx::clBlack;
  rtl::String FText;
  bool FCellMultiSelected = false;
  bool FDown = false;
  bool FDrawByThemes = false;
  bool FDrawByThemesOverLines = false;
  bool FDrawFilterButton = false;
  bool FDrawSortIndex = false;
  bool FHighlight = false;
  bool FHorzBorderInFillStyle = false;
  ui::TTextLayout FLayout = ui::tlTop;
  bool FMultiTitle = false;
  TTextOrientationVd FOrientation = tohHorizontal;
  TSortMarkerVd FSortMarker = smNoneVd;
  bool FDraw3DBorder = false;
  bool FVertBorderInFillStyle = false;
  bool FWordWrap = false;
  TGridDrawState FCellState;
  gfx::TRect FForeInsideRect;
  rtl::Integer FForeXDataOffset = 0;
  rtl::Integer FForeYDataOffset = 0;
  bool FEndEllipsis = false;
};

}  // namespace vd
