#pragma once
// The group panel: the band above the titles where every active grouping level with a column
// shows as a small title box, in a staircase. A press on a box flips its level's sort order or
// opens its filter; a box dragged along the band reorders the levels, and a column title
// dragged into it becomes a new level. The band sits inside the grid's top indent, below the
// in-grid search panel.

#include "components/grid/grid_types.h"
#include "grids/dbgrid/layout/geometry_types.h"
#include "grids/dbgrid/parts/grid_part.h"
#include "platform/ui/control_types.h"

namespace vd {

class TDBGridVdDataGroupsVd;
class TDBGridVdDataGroupLevelVd;
class TDBGridDrawTitleCellParamsVd;

// The band's measures, all in the grid font: the width of "o", the gap (two thirds of it),
// the height of "Wg" and the title font's line + 7.
struct TDBGridGroupPanelMeasuresVd {
  rtl::Integer W = 0;
  rtl::Integer Gap = 0;
  rtl::Integer TextHeight = 0;
  rtl::Integer TitleLine = 0;
};

// The colours and switches the band and its boxes paint with, as the grid's title and line
// parameters, options and style give them.
struct TDBGridGroupPanelLookVd {
  // The band's bottom line.
  gfx::TColor HorzLineColor = gfx::clBtnShadow;
  // The boxes' frames, the connectors between them and, mixed with the font's, the hint.
  gfx::TColor DarkColor = gfx::clBtnShadow;
  gfx::TColor TitleSecondColor = gfx::clNone;
  bool Fixed3D = false;
  // The titles are drawn by themes, and the themes draw over the lines too.
  bool Themed = false;
  bool ThemedOverLines = false;
  // The title filter shows its buttons inside the titles, and so inside the boxes.
  bool FilterButtonInTitle = false;
};

// What the group panel asks of the grid beyond what every part does.
class TDBGridGroupPanelHostVd : public virtual TDBGridPartHostVd {
 public:
  // --- The band's place and measures.
  // The grid's grouping; nil while it has none.
  [[nodiscard]] virtual TDBGridVdDataGroupsVd* DataGrouping() = 0;
  // The grid has a window: the band is laid out and painted only then.
  [[nodiscard]] virtual bool HandleAllocated() = 0;
  [[nodiscard]] virtual gfx::TFont* TitleFont() = 0;
  [[nodiscard]] virtual rtl::Integer TitleRowHeight() = 0;
  [[nodiscard]] virtual rtl::Integer Interlinear() = 0;
  // Right to left the band's boxes are mirrored in client coordinates.
  [[nodiscard]] virtual bool RightToLeft() = 0;
  [[nodiscard]] virtual int ClientWidth() = 0;
  // The height the search panel takes at the grid's top; 0 while it does not show there.
  [[nodiscard]] virtual rtl::Integer SearchPanelHeight() = 0;
  [[nodiscard]] virtual rtl::Integer TopIndent() = 0;
  virtual void SetTopIndent(rtl::Integer Value) = 0;
  // The centre's say on a box's text, the column's caption at first.
  virtual void GetGroupPanelColumnText(TColumnVd* Column, rtl::String& Text) = 0;

  // --- Painting.
  [[nodiscard]] virtual TDBGridGroupPanelLookVd GroupPanelLook() = 0;
  // The plain top area the search panel's window covers, above the band.
  virtual void DrawOutBoundaryAbove(const gfx::TRect& ARect) = 0;
  // The grid's painter of one box, which the grid's owner may replace.
  virtual void DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) = 0;
  // The grid's one title-cell record, and the title painting over it.
  [[nodiscard]] virtual TDBGridDrawTitleCellParamsVd* TitleCellParams() = 0;
  virtual void DrawTitleCell(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) = 0;
  // The mouse in client coordinates; False without a window or a pointer.
  virtual bool CursorClientPos(gfx::TPoint& Point) = 0;
  // Repaints Rect (client coordinates) when the grid has a window.
  virtual void InvalidateClientRect(const gfx::TRect& Rect) = 0;

  // --- The grid's mouse state, which the title presses share.
  [[nodiscard]] virtual TDBGridVdState DBGridVdState() = 0;
  virtual void SetDBGridVdState(TDBGridVdState Value) = 0;
  // The index in GroupLevels of the box pressed, and whether it is still held down under the
  // mouse.
  [[nodiscard]] virtual rtl::Integer PressedDataGroupLevelIdx() = 0;
  [[nodiscard]] virtual bool Pressed() = 0;
  virtual void SetPressed(bool Value) = 0;
  [[nodiscard]] virtual bool Designing() = 0;
  [[nodiscard]] virtual bool MouseCapture() = 0;
  // Tracks the press of Level's box as a title button press of its column DataCol, at X, Y.
  virtual void StartBoxTracking(rtl::Integer DataCol, rtl::Integer LevelIndex, int X, int Y) = 0;
  virtual void EndMouseTracking() = 0;

  // --- The boxes as titles.
  // Whether Pt lies on the filter button of a title cell at CellRect; ButtonRect gets it.
  virtual bool PointInTitleFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                                        TColumnVd* Column) = 0;
  // The press on Level's filter button at ButtonRect: tracked, and the column's filter list
  // opened at the box's Inner rectangle for the level unless a list is open.
  virtual void PressBoxFilterButton(TDBGridVdDataGroupLevelVd* Level, const gfx::TRect& Inner,
                                    const gfx::TRect& ButtonRect) = 0;
  // The column's title button, as the grid's owner may switch it.
  virtual void CheckTitleButton(rtl::Integer DataCol, bool& Enabled) = 0;
  virtual void TitleButtonClick(TColumnVd* Column) = 0;

  // --- Dragging.
  // The grid's start of a band drag, which the grid's owner may replace.
  virtual void StartGroupPanelMoving(ui::TShiftState Shift, int X, int Y) = 0;
  // Ends a column move of the titles under way, keeping the mouse.
  virtual void CancelGridMode() = 0;
  // The shared move line at Point (client coordinates).
  virtual void ShowMoveLine(const gfx::TPoint& Point, rtl::Integer Height) = 0;
  virtual void MoveMoveLine(const gfx::TPoint& Point) = 0;
  virtual void HideMoveLine() = 0;
  // The drag goes on below the band as the move of Column among the titles.
  virtual void ContinueAsColumnMove(TColumnVd* Column, int X, int Y) = 0;
  // The rows regroup under a detail panel that belongs to one of them: it closes first.
  virtual void HideRowDetailPanel() = 0;
  // The centre lets the rows group by Column's values.
  [[nodiscard]] virtual bool ColumnGroupable(TColumnVd* Column) = 0;
  [[nodiscard]] virtual rtl::Integer VisibleColumnCount() = 0;
  // The current group node stays in view after the rows are sorted again.
  virtual void KeepCurrentNodeVisible() = 0;
};

class TDBGridGroupPanelVd : public rtl::TObject {
  RTL_CLASS(TDBGridGroupPanelVd, rtl::TObject)
 public:
  explicit TDBGridGroupPanelVd(TDBGridGroupPanelHostVd* Host) : FHost(Host) {}

  // --- Layout.
  [[nodiscard]] TDBGridGroupPanelMeasuresVd Measures();
  // The top indent for the search panel and the band; True when it changed.
  bool CalcTopIndent();
  // Places every active level's box in the band, each half a box lower than the one before.
  void LayoutBoxes();
  // A box's rectangle in client coordinates, mirrored right to left.
  [[nodiscard]] gfx::TRect BoxClientRect(TDBGridVdDataGroupLevelVd* Level);
  // The text of a level's box: the column's caption as the centre gives it.
  [[nodiscard]] rtl::String BoxCaption(TColumnVd* Column);

  // --- Painting. Both answer False when the band does not show, for the grid's own painting.
  // The top area with the band, its hint or its boxes and their connectors.
  bool DrawBand(const gfx::TRect& ARect);
  // One level's box, at Rect as the paint's (mirrored right to left) canvas lays it out.
  void DrawBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level);
  void InvalidateBox(TDBGridVdDataGroupLevelVd* Level);

  // --- The mouse.
  // The press in the band: a box's filter button, its sort click, or the start of its drag.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // Whether the pressed box is still under the mouse; a change repaints it.
  void TrackBox(int X, int Y);
  // The release of a box held down since the press: a click flips its level's order.
  void TitleClickRelease();

  // --- The drag of a box (MovingIndex names it) or of the column MovingColumn.
  // Where the move line stands for X (client coordinates), its height and the drop index
  // among the active levels.
  void DropPoint(int X, gfx::TPoint& Point, rtl::Integer& Height, rtl::Integer& Index);
  void StartMoving(int X);
  void Moving(ui::TShiftState Shift, int X, int Y);
  void EndMoving(int X, bool Drop);
  [[nodiscard]] TColumnVd* MovingColumn() const { return FMovingColumn; }
  void SetMovingColumn(TColumnVd* Value) { FMovingColumn = Value; }
  // The active level whose box is dragged; -1 while a column title is.
  [[nodiscard]] rtl::Integer MovingIndex() const { return FMovingIndex; }
  void SetMovingIndex(rtl::Integer Value) { FMovingIndex = Value; }

 private:
  void DrawEmptyBandHint(const gfx::TRect& Band, const TDBGridGroupPanelLookVd& Look);
  void DrawBoxes(const TDBGridVdDataGroupsVd* Groups, const TDBGridGroupPanelLookVd& Look);
  // Fills the grid's title-cell record for Level's box at its Inner rectangle.
  void FillBoxParams(TDBGridDrawTitleCellParamsVd* Params, TDBGridVdDataGroupLevelVd* Level, const gfx::TRect& Inner,
                     const TDBGridGroupPanelLookVd& Look);
  // The press on a box's filter button; False when the press missed it.
  bool PressFilterButton(TDBGridVdDataGroupLevelVd* Level, const gfx::TPoint& Point, const gfx::TRect& Inner);
  // The drop of the dragged box, or of the column dragged in, at drop index Index.
  void DropBox(TDBGridVdDataGroupsVd* Groups, rtl::Integer MovingIndex, rtl::Integer Index);
  void DropColumn(TDBGridVdDataGroupsVd* Groups, TColumnVd* Column, rtl::Integer Index);

  TDBGridGroupPanelHostVd* FHost;
  // The column title dragged into the band, which no box holds yet.
  TColumnVd* FMovingColumn = nullptr;
  rtl::Integer FMovingIndex = -1;
};

}  // namespace vd
