#pragma once
// The library's base cell grid: two axes of fixed, frozen, scrolling and trailing ("contra")
// cells with 64-bit scroll positions, a current cell and a selection, an in-place editor,
// and its own scroll-bar panels and size grip. It holds no data; descendants paint and
// edit cells through its virtual operations. The class is declared in sections, one for
// each file that defines its operations.

#include <memory>

#include "components/base/custom_control.h"
#include "components/grid/paint/grid_background.h"
#include "components/grid/paint/grid_draw_style.h"
#include "components/grid/paint/grid_line_colors.h"
#include "components/grid/layout/grid_out_boundary.h"
#include "components/grid/layout/grid_axis.h"
#include "components/grid/scrolling/grid_scroll_bar.h"
#include "components/grid/grid_types.h"
#include "components/tools/windows/size_grip_panel.h"
#include "platform/gfx/color.h"
#include "platform/gfx/surface.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timer.h"

namespace vd {

class TGridScrollBarPanelControlVd;
class TInplaceEdit;

using TGridVdCellMouseEvent = rtl::Event<void(class TCustomGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                              ui::TShiftState Shift, int X, int Y, bool& Processed)>;
using TMovedEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Integer FromIndex, rtl::Integer ToIndex)>;

// The touch options a new grid takes: every pan option.
inline const ui::TInteractiveGestureOptions kGridTouchGestureOptions{
    ui::igoPanSingleFingerHorizontal, ui::igoPanSingleFingerVertical, ui::igoPanInertia, ui::igoPanGutter,
    ui::igoParentPassthrough};

enum TGridBorderSideVd { gbsRightVd, gbsBottomVd };
using TGridBorderSidesVd = rtl::Set<TGridBorderSideVd>;
enum TGridScrollDirectionVd { gsdLeftVd, gsdRightVd, gsdUpVd, gsdDownVd };
using TGridScrollDirectionsVd = rtl::Set<TGridScrollDirectionVd>;

// A grid of cells in rows and columns: sizes, fixed and frozen cells, the current cell, scrolling,
// the cell editor and painting; the data grid's ancestor.
class TCustomGridVd : public TCustomControlVd {
  RTL_CLASS(TCustomGridVd, TCustomControlVd)
 public:
  explicit TCustomGridVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}

  // The virtual operations the class introduces, in the order of its operation table (the
  // declarations below follow the files that define them):
  // CanEditAcceptKey, CanEditModify, CanEditShow, IsGridKeyAccepted, CanHotTrackCell, GetEditRect, BeginColumnDrag,
  // BeginRowDrag, CanCellDblClick, IsCellMouseEventAllowed, CheckColumnDrag, IsGridLinesDrawn, CheckRowDrag,
  // GetSizingStateAt, TrySetFocus, CreateBackgroundData, CreateInplaceEdit, CreateGridLineColors,
  // CreateHorzScrollBarPanel, CreateHotTrackSpot, CreateScrollBar, CreateSizeGripPanel, CreateVertScrollBarPanel,
  // IsDrawFocusFrame, EndColumnDrag, EndRowDrag, CanSizeFixedCols, CanSizeFixedRows, IsBackgroundShowing,
  // GetMouseCursorAt, GetSelectionDrawStyle, GetEditLimit, GetEditMask, GetEditorKind, GetEditText,
  // GetDefaultScrollStep, IsTabStopCol, GetWheelScrollStep, HasBackground, IsFocusInside, GetHorzLineWidth,
  // HotTrackSpotsEqual, IsThemedSelectionStyle, IsMultiCellSelection, IsSmoothHorzScroll, IsSmoothVertScroll,
  // NeedBufferedPaint, SelectCell, IsSizingSpotAt, GetVertLineWidth, IsEditorKeyForGrid, CheckDblClickMessage,
  // FindNextSelectableCell, LimitScrollPositions, AxisCelMoved, CalcMaxScrollPositions, CalcSizingState,
  // CelCountChanged, AxisCelLenChanged, CellMouseClick, CellMouseDown, GetCellBorderParams, CheckUpdateAxises,
  // ScrollCellInView, ColumnMoved, ColWidthsChanged, CurrentCellMoved, DeleteColumn, DeleteRow, DrawCellBorder,
  // DrawOutBoundaryBottom, DrawCell, PaintCell, DrawThemedSelection, DrawEmptySpace, DrawOutBoundaryLeft, DrawMove,
  // DrawOutBoundaryData, DrawOutBoundaryRight, DrawSizingLine, DrawSizingLineByPen, InvalidateSizingLine,
  // CalcDrawenSizingPos, DrawOutBoundaryTop, RestrictCellCoord, FlatChanged, FocusCell, GetHorzScrollBarParams,
  // GetVertScrollBarParams, GetSizingLineBounds, HideMove, HideEditor, HorzScrollBarScroll, SetColWidths,
  // SetRowHeights, InvalidateEditor, InvalidateRect, InvalidateHotTrackSpot, SetAnchorCell, MoveCurrent,
  // OutBoundaryDataChanged, ScrollPositionChanged, RolCelPosArrChanged, RowHeightsChanged, RowMoved,
  // ScrollBarMessage, ScrollBarPanelsLaidOut, ScrollBarSizeChanged, SelectionChanged, SetEditText, FillHotTrackSpot,
  // UpdateInternalColors, ShowEditor, StartColMoving, StartRowMoving, ValidateCellCoord, DrawStyleChanged,
  // MoveAnchorByDirections, AfterScrollPositionChanged, UpdateBoundaries, UpdateEdit, UpdateFixedLineColor,
  // UpdateHotTrackInfo, UpdateScrollBarPanels, UpdateScrollBars, UpdateText, VertScrollBarScroll, GridTimerEvent,
  // SetGridTimer, MouseCoord, DefaultCellMouseClick, DefaultCellMouseDown, IsSpecialKeyWanted.

  // --- grid_create.cpp: construction, the order-sensitive steps of destruction, the draw style.
  void Construct() override;
  void Destroy() override;
  void SetDrawStyle(TGridDrawStyleVd* Value);
  void UseDefaultDrawStyle();

  // --- grid_counts.cpp: counts, sizes, positions and the published settings.
  rtl::Integer ColCount() const { return FHorzAxis->CelCount(); }
  void SetColCount(rtl::Integer Value) { FHorzAxis->SetRolCelCount(Value - FHorzAxis->FixedCelCount()); }
  rtl::Integer RowCount() const { return FVertAxis->CelCount(); }
  void SetRowCount(rtl::Integer Value) { FVertAxis->SetRolCelCount(Value - FVertAxis->FixedCelCount()); }
  rtl::Integer FixedColCount() const { return FHorzAxis->FixedCelCount(); }
  void SetFixedColCount(rtl::Integer Value) { FHorzAxis->SetFixedCelCount(Value); }
  rtl::Integer FixedRowCount() const { return FVertAxis->FixedCelCount(); }
  void SetFixedRowCount(rtl::Integer Value) { FVertAxis->SetFixedCelCount(Value); }
  rtl::Integer FrozenColCount() const { return FHorzAxis->FrozenCelCount(); }
  void SetFrozenColCount(rtl::Integer Value) { FHorzAxis->SetFrozenCelCount(Value); }
  rtl::Integer FrozenRowCount() const { return FVertAxis->FrozenCelCount(); }
  void SetFrozenRowCount(rtl::Integer Value) { FVertAxis->SetFrozenCelCount(Value); }
  rtl::Integer RolColCount() const { return FHorzAxis->RolCelCount(); }
  void SetRolColCount(rtl::Integer Value) { FHorzAxis->SetRolCelCount(Value); }
  rtl::Integer RolRowCount() const { return FVertAxis->RolCelCount(); }
  void SetRolRowCount(rtl::Integer Value) { FVertAxis->SetRolCelCount(Value); }
  rtl::Integer ContraColCount() const { return FHorzAxis->ContraCelCount(); }
  void SetContraColCount(rtl::Integer Value) { FHorzAxis->SetContraCelCount(Value); }
  rtl::Integer ContraRowCount() const { return FVertAxis->ContraCelCount(); }
  void SetContraRowCount(rtl::Integer Value) { FVertAxis->SetContraCelCount(Value); }
  rtl::Integer FullColCount() const { return FHorzAxis->FullCelCount(); }
  rtl::Integer FullRowCount() const { return FVertAxis->FullCelCount(); }
  rtl::Integer DefaultColWidth() const { return FHorzAxis->DefaultCelLen(); }
  void SetDefaultColWidth(rtl::Integer Value) { FHorzAxis->SetDefaultCelLen(Value); }
  rtl::Integer DefaultRowHeight() const { return FVertAxis->DefaultCelLen(); }
  void SetDefaultRowHeight(rtl::Integer Value) { FVertAxis->SetDefaultCelLen(Value); }
  rtl::Integer ColWidths(rtl::Integer Index) const { return FHorzAxis->GetCelLens(Index); }
  rtl::Integer RowHeights(rtl::Integer Index) const { return FVertAxis->GetCelLens(Index); }
  rtl::Int64 HorzRolStartVisPos() const { return FHorzAxis->RolStartVisPos(); }
  void SetHorzRolStartVisPos(rtl::Int64 Value) { FHorzAxis->SetRolStartVisPos(Value); }
  rtl::Int64 VertRolStartVisPos() const { return FVertAxis->RolStartVisPos(); }
  void SetVertRolStartVisPos(rtl::Int64 Value) { FVertAxis->SetRolStartVisPos(Value); }
  rtl::Integer GridClientWidth() const { return FHorzAxis->GridClientLen(); }
  rtl::Integer GridClientHeight() const { return FVertAxis->GridClientLen(); }
  TGridAxisDataVd* HorzAxis() const { return FHorzAxis.get(); }
  TGridAxisDataVd* VertAxis() const { return FVertAxis.get(); }
  rtl::Integer LeftCol() const { return FHorzAxis->StartVisCel(); }
  void SetLeftCol(rtl::Integer Value);
  rtl::Integer TopRow() const { return FVertAxis->StartVisCel(); }
  void SetTopRow(rtl::Integer Value);
  void SafeSetTopRow(rtl::Integer ARow);
  void SetLeftPos(rtl::Int64 ALeftPos);
  void SetTopPos(rtl::Int64 ATopPos);
  rtl::Integer LeftColOffset() const { return FHorzAxis->RolStartVisCelOfst(); }
  rtl::Integer LastFullVisibleCol() const { return FHorzAxis->RolLastFullVisCel() + FixedColCount(); }
  rtl::Integer LastFullVisibleRow() const { return FVertAxis->RolLastFullVisCel() + FixedRowCount(); }
  rtl::Integer VisibleColCount() const { return LastFullVisibleCol() - LeftCol() + 1; }
  rtl::Integer VisibleRowCount() const { return LastFullVisibleRow() - TopRow() + 1; }
  rtl::Int64 GetColsWidth(rtl::Integer StartCol, rtl::Integer Count) const;
  rtl::Int64 GetRowsHeight(rtl::Integer StartRow, rtl::Integer Count) const;
  void MoveColumn(rtl::Integer FromIndex, rtl::Integer ToIndex) { FHorzAxis->MoveCel(FromIndex, ToIndex); }
  void MoveRow(rtl::Integer FromIndex, rtl::Integer ToIndex) { FVertAxis->MoveCel(FromIndex, ToIndex); }
  void SetOptions(TGridOptionsVd Value);
  void SetBorderStyle(ui::TBorderStyle Value);
  void SetFlat(bool Value);
  void SetFixedColor(gfx::TColor Value);
  void SetSizeGripAlwaysShow(bool Value);
  void SetSizeGripPostion(TSizeGripPosition Value);
  virtual void DeleteColumn(rtl::Integer Index);
  virtual void DeleteRow(rtl::Integer Index);
  virtual void SetColWidths(rtl::Integer Index, rtl::Integer Value);
  virtual void SetRowHeights(rtl::Integer Index, rtl::Integer Value);

  // --- grid_geometry.cpp: cell rectangles and hit tests.
  void CalcBoxRect(const TGridRect& GridRect, gfx::TRect& ARect, bool MirrorRightToLeft, bool ClipToFixed);
  void BoxRect(const TGridRect& GridRect, gfx::TRect& ARect) { CalcBoxRect(GridRect, ARect, true, false); }
  gfx::TRect CellRect(rtl::Integer ACol, rtl::Integer ARow);
  gfx::TRect CellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2);
  void CalcCellRect(rtl::Integer ACol, rtl::Integer ARow, gfx::TRect& ARect, bool MirrorRightToLeft);
  void CalcCellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2, gfx::TRect& ARect,
                     bool MirrorRightToLeft);
  virtual TGridCoord MouseCoord(int X, int Y);

  // --- grid_cells.cpp: the current cell, the anchor and the selection.
  virtual bool TrySetFocus();
  virtual bool IsFocusInside();
  virtual bool IsMultiCellSelection();
  virtual void CelCountChanged();
  virtual void RestrictCellCoord(rtl::Integer& ACol, rtl::Integer& ARow);
  virtual void ValidateCellCoord(TGridCoord& Cell);

  // --- grid_look.cpp: line widths, colours, flatness and the draw style's effects.
  TGridOptionsVd Options() const { return FOptions; }
  ui::TBorderStyle BorderStyle() const { return FLook.BorderStyle; }
  bool Flat() const { return FLook.Flat; }
  gfx::TColor FixedColor() const { return FLook.FixedColor; }
  rtl::Integer GridLineWidth() const { return FLook.GridLineWidth; }
  gfx::TColor FixedLineColor() const { return FLook.FixedLineColor; }
  TGridLineColorsVd* GridLineColors() const { return FLook.GridLineColors.get(); }
  void SetGridLineColors(TGridLineColorsVd* Value) { FLook.GridLineColors->Assign(Value); }
  TGridScrollBarVd* HorzScrollBar() const { return FScrollBars.Horz.get(); }
  void SetHorzScrollBar(TGridScrollBarVd* Value) { FScrollBars.Horz->Assign(Value); }
  TGridScrollBarVd* VertScrollBar() const { return FScrollBars.Vert.get(); }
  void SetVertScrollBar(TGridScrollBarVd* Value) { FScrollBars.Vert->Assign(Value); }
  TGridSelectionDrawParamsVd* SelectionDrawParams() const { return FLook.SelectionDrawParams.get(); }
  void SetSelectionDrawParams(TGridSelectionDrawParamsVd* Value) { FLook.SelectionDrawParams->Assign(Value); }
  TGridOutBoundaryDataVd* OutBoundaryData() const { return FLook.OutBoundaryData.get(); }
  TGridBackgroundDataVd* BackgroundData() const { return FLook.BackgroundData.get(); }
  TGridHotTrackSpotVd* NewHotTrackSpot() const { return FHotTrack.NewSpot.get(); }
  TGridHotTrackSpotVd* OldHotTrackSpot() const { return FHotTrack.OldSpot.get(); }
  bool SizeGripAlwaysShow() const { return FScrollBars.SizeGripAlwaysShow; }
  TSizeGripPosition SizeGripPostion() const { return FScrollBars.SizeGripPostion; }
  TGridDrawStyleVd* DrawStyle() const { return FLook.DrawStyle; }
  rtl::Integer ScrollBarSize() const { return FScrollBars.Size; }
  bool SaveCellExtents() const { return FSaveCellExtents; }
  void SetSaveCellExtents(bool Value) { FSaveCellExtents = Value; }
  TGridCoord CurCell() const { return FCurCell; }
  rtl::Integer Col() const { return FCurCell.X; }
  rtl::Integer Row() const { return FCurCell.Y; }
  TGridCoord AnchorCell() const { return FAnchorCell; }
  bool MouseInControl() const { return FHotTrack.MouseInControl; }
  TGridCoord HotTrackCell() const { return FHotTrack.Cell; }
  // The client point of the last hit test the window system asked for.
  gfx::TPoint HitTest() const { return FMouse.HitTest; }
  bool EditorMode() const { return FEditor.Mode; }
  bool BufferedPaint() const { return FPaint.Buffered; }
  bool CanvasRightToLeftReflected() const { return FPaint.CanvasRightToLeftReflected; }
  TGridStateVd GridState() const { return FGridState; }
  gfx::TColor InternalColor() const { return FInternalColors.Color; }
  gfx::TColor InternalFontColor() const { return FInternalColors.FontColor; }
  gfx::TColor InternalFixedColor() const { return FInternalColors.FixedColor; }
  gfx::TColor InternalFixedFontColor() const { return FInternalColors.FixedFontColor; }
  TGridScrollBarPanelControlVd* HorzScrollBarPanelControl() const { return FScrollBars.HorzPanel; }
  TGridScrollBarPanelControlVd* VertScrollBarPanelControl() const { return FScrollBars.VertPanel; }
  TSizeGripPanelVd* CornerScrollBarPanelControl() const { return FScrollBars.CornerPanel; }
  TSizeGripPanelVd* ExtraSizeGripControl() const { return FScrollBars.ExtraSizeGrip; }
  const TGridVdCellMouseEvent& OnCellMouseClick() const { return FOnCellMouseClick; }
  void SetOnCellMouseClick(TGridVdCellMouseEvent Value) { FOnCellMouseClick = std::move(Value); }
  const TGridVdCellMouseEvent& OnCellMouseDown() const { return FOnCellMouseDown; }
  void SetOnCellMouseDown(TGridVdCellMouseEvent Value) { FOnCellMouseDown = std::move(Value); }
  virtual bool IsGridLinesDrawn(bool Horizontal);
  virtual bool IsDrawFocusFrame();
  virtual bool IsBackgroundShowing();
  virtual TGridSelectionDrawStyleVd GetSelectionDrawStyle();
  virtual rtl::Integer GetDefaultScrollStep();
  virtual rtl::Integer GetWheelScrollStep();
  virtual bool HasBackground();
  virtual rtl::Integer GetHorzLineWidth();
  virtual bool HotTrackSpotsEqual(TGridHotTrackSpotVd* Spot1, TGridHotTrackSpotVd* Spot2);
  virtual bool IsSmoothHorzScroll();
  virtual bool IsSmoothVertScroll();
  virtual bool NeedBufferedPaint();
  virtual rtl::Integer GetVertLineWidth();
  virtual void DrawStyleChanged();
  virtual void UpdateFixedLineColor();

  // --- grid_layout.cpp: boundaries, scroll limits, the scroll bars' parameters and the panels.
  void BeginBoundariesUpdate() { ++FPaint.BoundariesUpdateCount; }
  void EndBoundariesUpdate() { --FPaint.BoundariesUpdateCount; }
  bool BoundariesUpdating() const { return FPaint.BoundariesUpdateCount > 0; }
  void LockPaint() { ++FPaint.LockCount; }
  void UnlockPaint() {
    if (FPaint.LockCount > 0) --FPaint.LockCount;
  }
  bool PaintLocked() const { return FPaint.LockCount > 0; }
  bool AxesPositionsCurrent() const;
  static bool IsAlternativeDrawMode() { return false; }
  // The axis's report of a new scroll position, handed on with the other axis's position.
  void RolStartVisPosChanged(TGridAxisDataVd* Axis, rtl::Int64 OldPos);
  virtual void LimitScrollPositions(bool SnapHorz, bool SnapVert);
  virtual void AxisCelMoved(TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void CalcMaxScrollPositions(rtl::Int64& HorzMax, rtl::Int64& VertMax, bool SnapHorz, bool SnapVert);
  virtual void AxisCelLenChanged(TGridAxisDataVd* Axis, rtl::Integer Index);
  virtual void CheckUpdateAxises();
  virtual void ColWidthsChanged();
  virtual void GetHorzScrollBarParams(int& Position, int& Min, int& Max, int& PageSize);
  virtual void GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize);
  virtual void OutBoundaryDataChanged();
  virtual void ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos);
  virtual void RolCelPosArrChanged();
  virtual void RowHeightsChanged();
  virtual void ScrollBarPanelsLaidOut();
  virtual void ScrollBarSizeChanged();
  virtual void UpdateBoundaries();
  virtual void UpdateScrollBarPanels();
  virtual void UpdateScrollBars();

 protected:
  void Loaded() override;
  void Resize() override;

 private:
  void CalcAxisClientBounds(TGridAxisDataVd* Axis, rtl::Integer WinStart, rtl::Integer WinStop, rtl::Integer StartIndent,
                            rtl::Integer StopIndent, bool ContraLine);
  void ShrinkForScrollBar(TGridAxisDataVd* Axis, TGridScrollBarVd* Bar);
  gfx::TRect ExtraGripBounds(rtl::Integer& CornerW, rtl::Integer& CornerH, rtl::Integer& TopInset, rtl::Integer& LeftInset,
                             rtl::Integer VS, rtl::Integer HS);

 public:
  // --- grid_scroll.cpp: scroll-bar actions, the wheel and bringing a cell into view.
  virtual void ScrollCellInView(const TGridCoord& Cell, bool ScrollHorz, bool ScrollVert);
  virtual void HorzScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos);
  virtual void ScrollBarMessage(bool Vertical, rtl::Integer ScrollCode, bool MirrorRightToLeft, rtl::Integer Pos);
  virtual void VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos);
  // The rows a notch of the wheel scrolls: the window system's wheel-lines metric, at least one.
  [[nodiscard]] static rtl::Integer WheelLines();

 protected:
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;

 public:
  // --- grid_paint.cpp: the paint passes, grid lines, mirroring and invalidation.
  TGridRect Selection() const;
  bool IsCellBorderVisible(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType);
  void DrawPolyline(gfx::TCanvas* ACanvas, const gfx::TPoint* Points, int HighIndex);
  void FillGradientRect(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, gfx::TColor FromColor, gfx::TColor ToColor);
  static void FillLineRect(TCustomGridVd* Grid, int X1, int Y1, int Thickness, int Y2, int X2);
  void ChangeCanvasOrientation(gfx::TCanvas* ACanvas, bool RightToLeft);
  bool RestoreCanvasOrientationForRect(gfx::TRect& ARect);
  void ReflectCanvas();
  void InvalidateCell(rtl::Integer ACol, rtl::Integer ARow);
  void InvalidateCol(rtl::Integer ACol);
  void InvalidateRow(rtl::Integer ARow);
  void InvalidateGrid();
  virtual bool IsThemedSelectionStyle(TGridDrawState State);
  virtual void GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType, bool& Extend,
                                   gfx::TColor& Color, bool& Drawn);
  virtual void DrawCellBorder(rtl::Integer ACol, rtl::Integer ARow, TGridBorderSidesVd Sides, TGridDrawState State,
                              gfx::TRect& ARect);
  virtual void DrawOutBoundaryBottom(const gfx::TRect& ARect);
  virtual void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State);
  virtual void PaintCell(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect);
  virtual void DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect);
  virtual void DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect);
  virtual void DrawOutBoundaryLeft(const gfx::TRect& ARect);
  virtual void DrawOutBoundaryData();
  virtual void DrawOutBoundaryRight(const gfx::TRect& ARect);
  virtual void DrawOutBoundaryTop(const gfx::TRect& ARect);
  virtual void InvalidateRect(const TGridRect& ARect);
  virtual void UpdateInternalColors();

 protected:
  void Paint() override;
  void DestroyWnd() override;

 private:
  // One pass of the cell loop: a block of cells from a start cell and position, up to a
  // stop cell or a stop position, whichever comes first.
  struct TGridPaintPass {
    rtl::Integer StartCol = 0, StartRow = 0, StopCol = 0, StopRow = 0;
    // The starts may lie far outside the window: a partly scrolled cell of any length.
    rtl::Int64 XStart = 0, YStart = 0;
    int XStop = 0, YStop = 0;
    TGridDrawState State;
    TGridRect Selection;
    bool Focused = false;
  };
  // Where the areas of one paint begin and end, read once the paint has brought the axes up
  // to date; the ends of the cells in view are read after the cells are painted.
  struct TGridPaintFrame {
    rtl::Integer FixedCols = 0, FixedRows = 0, Cols = 0, Rows = 0, FullCols = 0, FullRows = 0;
    rtl::Integer FirstCol = 0, FirstRow = 0;
    int HStart = 0, VStart = 0, HStop = 0, VStop = 0, HFixed = 0, VFixed = 0, HContra = 0, VContra = 0;
    rtl::Int64 XScroll = 0, YScroll = 0;
    // The lines before the trailing areas, and where those areas' cells start past them.
    bool VertLine = false, HorzLine = false;
    int X0 = 0, Y0 = 0;
    int HEnd = 0, VEnd = 0, ClientW = 0, ClientH = 0;
  };
  void WMPaintGrid(ui::TMessage& Message);
  void WMEraseBkgnd(ui::TMessage& Message);
  void CMStyleChanged(ui::TMessage& Message);
  gfx::HRGN PaintClip(gfx::TRect R);
  void PaintCells(const TGridPaintPass& P);
  TGridPaintFrame PaintFrame();
  void PaintBlock(TGridPaintPass& P, rtl::Integer StartCol, rtl::Integer StartRow, rtl::Integer StopCol,
                  rtl::Integer StopRow, rtl::Int64 XStart, rtl::Int64 YStart, int XStop, int YStop,
                  TGridDrawState State);
  template <class TBody>
  void PaintClipped(const gfx::TRect& R, TBody&& Body);
  void PaintLeadingAreas(const TGridPaintFrame& F, TGridPaintPass& P);
  void PaintContraAreas(const TGridPaintFrame& F, TGridPaintPass& P);
  void PaintEmptySpaceRight(const TGridPaintFrame& F);
  void PaintEmptySpaceBelow(const TGridPaintFrame& F);
  void PaintVertBoundary(int X, rtl::Integer StartRow, rtl::Integer StopRow, rtl::Int64 YStart, int YStop);
  void PaintHorzBoundary(int Y, rtl::Integer StartCol, rtl::Integer StopCol, rtl::Int64 XStart, int XStop);
  void FillOutBoundary(const gfx::TRect& ARect);
  bool IsGridActiveControl();

 public:
  // --- grid_keys.cpp: keyboard navigation.
  void SetCol(rtl::Integer Value);
  void SetRow(rtl::Integer Value);
  virtual void FindNextSelectableCell(rtl::Integer FromCol, rtl::Integer FromRow, rtl::Integer ToCol, rtl::Integer ToRow,
                                      TGridCoord& Result);
  virtual void ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor);
  virtual void SetAnchorCell(rtl::Integer ACol, rtl::Integer ARow, bool Show);
  virtual void MoveCurrent(rtl::Integer ACol, rtl::Integer ARow, bool ScrollHorz, bool ScrollVert);
  virtual void SelectionChanged(const TGridRect& OldSelection);

 protected:
  // A key goes to the grid's own keys first, and is otherwise decoded once into a move.
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  // What Key means as a move; gmNoneVd for a key that is none (Alt+Tab is the window
  // system's, Ctrl+Tab nobody's).
  [[nodiscard]] static TGridMoveVd KeyToMove(rtl::Word Key, ui::TShiftState Shift);
  // The keys of a grid's own that are no move (F2 opens the editor); true when the key is
  // done with. A key left over is decoded into a move, gmNoneVd when it is none.
  virtual bool OwnKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  // Moves the current cell, or with Shift under goRangeSelectVd the anchor, as Move says;
  // after any key either stays within the cells. True when the key is used up, so that the
  // editor that handed it over does not act on it too.
  virtual bool MoveCursor(TGridMoveVd Move, ui::TShiftState Shift);
  // Arrows always; Tab and characters only with goTabsVd and goEditingVd, and neither
  // when a whole row is selected.
  win::LRESULT WantedKeys() override;

 private:
  rtl::Integer PageDownRow();
  rtl::Integer PageUpRow();
  TGridCoord TabTarget(bool Backwards);
  void MoveAnchor(TGridMoveVd Move);
  TGridCoord CellMoveTarget(TGridMoveVd Move, ui::TShiftState Shift);

 public:
  // --- grid_mouse.cpp: press, move, release, cell events, the cursor and cancelling.
  virtual bool CanCellDblClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                               const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual bool IsCellMouseEventAllowed(win::TMessage& Message);
  virtual ui::TCursor GetMouseCursorAt(const gfx::TPoint& Pt);
  virtual bool CheckDblClickMessage(win::TMessage& Message);
  void CancelMode() override;
  virtual void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                              const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                             const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void DefaultCellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                     const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void DefaultCellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                    const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);

 protected:
  void WndProc(ui::TMessage& Message) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void WMNCHitTest(ui::TMessage& Message);
  void WMSetCursor(ui::TMessage& Message);
  void WMNCMouseMove(ui::TMessage& Message);
  void CMMouseEnter(ui::TMessage& Message);
  void CMMouseLeave(ui::TMessage& Message);
  void CMDesignHitTest(ui::TMessage& Message);
  void CellMouseMessage(ui::TMessage& Message, ui::TMouseButton Button, bool Pressed, bool Doubled);
  void CellMousePress(ui::TMessage& Message, ui::TMouseButton Button);
  // The mouse entered the control or, LParam of CM_MOUSEENTER, a child of it.
  virtual void MouseEntered();
  // The mouse left the control; LastHotCell is the hot cell it left, already forgotten.
  virtual void MouseLeft(const TGridCoord& LastHotCell);
  // A mouse button went down at Pt (a client point) at the message's Time, and the grid,
  // its parts and its cell events have handled the press.
  virtual void MousePressHandled(const gfx::TPoint& Pt, rtl::Integer Time);
  // True where the cursor stays as it is (WM_SETCURSOR): neither the grid's cursor nor the
  // window's default is set.
  virtual bool KeepsCursor();
  // The design-time hit test at a client point: 1 gives the press to the grid (a sizing
  // spot), 0 leaves it to the designer, -1 keeps it from both.
  virtual win::LRESULT DesignHitTest(const gfx::TPoint& Pt);
  // A press a part of a descendant takes before the grid and its events see it (a filter
  // cell's editor); true when taken.
  virtual bool PressTakenByPart(ui::TMessage& Message, ui::TMouseButton Button);
  bool Designing() const { return ComponentState().Contains(rtl::csDesigning); }
  // A sizing or move of a cell the counts took away ends; the pressed cell is forgotten
  // when it went.
  void MouseCellCountChanged();

 public:
  // --- grid_sizing.cpp: sizing columns and rows with the mouse.
  virtual TGridStateVd GetSizingStateAt(int X, int Y);
  virtual bool CanSizeFixedCols();
  virtual bool CanSizeFixedRows();
  virtual bool IsSizingSpotAt(int X, int Y);
  virtual void CalcSizingState(int X, int Y, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                               rtl::Integer& SizingOfs);
  virtual void DrawSizingLine();
  virtual void DrawSizingLineByPen();
  virtual void InvalidateSizingLine();
  virtual void CalcDrawenSizingPos();
  virtual void GetSizingLineBounds(rtl::Integer& Start, rtl::Integer& Stop);

 protected:
  void SearchSizingEdge(TGridAxisDataVd* Axis, int Pos, TGridStateVd AState, bool FromFirstFixed, int ZoneWidth,
                        TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos, rtl::Integer& SizingOfs);
  rtl::Integer CalcNewSizeLen(TGridAxisDataVd* Axis);
  void NotifyDesignerModified();
  // The sizing under way, for descendants that size by steps of their own: the column or row
  // sized, where its edge stands and the press's offset from the edge; and the state itself.
  [[nodiscard]] rtl::Integer SizingIndex() const { return FSizing.Index; }
  void SetSizingIndex(rtl::Integer Value) { FSizing.Index = Value; }
  [[nodiscard]] rtl::Integer SizingPos() const { return FSizing.Pos; }
  void SetSizingPos(rtl::Integer Value) { FSizing.Pos = Value; }
  [[nodiscard]] rtl::Integer SizingOfs() const { return FSizing.Ofs; }
  void SetSizingOfs(rtl::Integer Value) { FSizing.Ofs = Value; }
  void SetGridState(TGridStateVd Value) { FGridState = Value; }
  // The width of the grid's lines, which the cell lengths of descendants include.
  void SetGridLineWidth(rtl::Integer Value) { FLook.GridLineWidth = Value; }

 public:
  // --- grid_moving.cpp: moving columns and rows, and the grid timer.
  virtual bool BeginColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool BeginRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool CheckColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool CheckRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool EndColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool EndRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual void DrawMove();
  virtual void HideMove();
  virtual void StartColMoving(rtl::Integer Origin, int X, int Y);
  virtual void StartRowMoving(rtl::Integer Origin);
  virtual void MoveAnchorByDirections(TGridScrollDirectionsVd Directions);
  virtual void GridTimerEvent(rtl::TObject* Sender);
  virtual void SetGridTimer(bool Enabled, rtl::Integer Interval);

 protected:
  gfx::TRect MouseCellRect(const TGridCoord& Cell);
  void AdjustMovePosition(int Pos, rtl::Integer CellIndex, const gfx::TPoint& MousePt, bool Vertical,
                          TGridAxisDataVd* Axis);
  // The move under way, for descendants that show it their own way: the cell moved, the place
  // it would land at, and the press's distance from the moved cell's leading edge.
  [[nodiscard]] rtl::Integer MoveFromIndex() const { return FMove.FromIndex; }
  [[nodiscard]] rtl::Integer MoveToIndex() const { return FMove.ToIndex; }
  [[nodiscard]] rtl::Integer MoveFromCellOriginDistance() const { return FMove.FromCellOriginDistance; }

 public:
  // --- grid_hot_track.cpp: the cell and spot under the mouse.
  virtual bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow);
  virtual void InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot);
  virtual void FillHotTrackSpot(TGridHotTrackSpotVd* Spot, int X, int Y);
  virtual void UpdateHotTrackInfo(int X, int Y);

 protected:
  // The hot cell and the spots forget a cell the counts took away, before a mouse move
  // would invalidate it.
  void HotTrackCellCountChanged();
  // A descendant whose cells hold parts of their own (a row panel's columns) finds the hot
  // cell by its own hit test and keeps it here.
  void SetHotTrackCell(const TGridCoord& Value) { FHotTrack.Cell = Value; }
  // What design time adds to the sizing and moving options; a descendant sets its own.
  [[nodiscard]] TGridOptionsVd DesignOptionsBoost() const { return FDesignOptionsBoost; }
  void SetDesignOptionsBoost(TGridOptionsVd Value) { FDesignOptionsBoost = Value; }

 protected:
  // --- grid_gesture.cpp: the pan gesture.
  void DoGesture(const ui::TGestureEventInfo& EventInfo, bool& Handled) override;

 public:
  // --- grid_editor.cpp: the in-place editor's side of the grid, and the grid's focus.
  virtual bool CanEditAcceptKey(char16_t Key);
  virtual bool CanEditModify();
  virtual bool CanEditShow();
  virtual gfx::TRect GetEditRect(rtl::Integer ACol, rtl::Integer ARow);
  virtual TInplaceEdit* CreateInplaceEdit();
  virtual rtl::Integer GetEditLimit();
  virtual rtl::String GetEditMask(rtl::Integer ACol, rtl::Integer ARow);
  virtual rtl::Integer GetEditorKind();
  virtual rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow);
  virtual bool IsEditorKeyForGrid(rtl::Word Key, ui::TShiftState Shift);
  virtual void HideEditor();
  virtual void InvalidateEditor();
  virtual void SetEditText(rtl::Integer ACol, rtl::Integer ARow, const rtl::String& Value);
  virtual void ShowEditor();
  virtual void UpdateEdit();
  virtual void UpdateText();
  TInplaceEdit* InplaceEditor() const { return FEditor.Edit; }
  void SetEditorMode(bool Value);
  void ShowEditorChar(char16_t Ch);
  // Writes the editor's text back and hides it; the editor forgets its cell even when the
  // cell refuses the text.
  void HideInplaceEdit();
  // Gives the window focus to Control without the grid's focus handlers doing editor work.
  void SetFocusInternally(ui::TWinControl* Control);
  // While SetFocusInternally moves the focus; the editor's lists stay open through it.
  bool InternalFocusResetting() const { return FEditor.InternalFocusResetting; }
  // What the in-place editor hands back: keys typed in it and its double clicks run the
  // grid's own handling.
  void EditorKeyDown(rtl::Word& Key, ui::TShiftState Shift) { KeyDown(Key, Shift); }
  void EditorKeyPress(char16_t& Key) { KeyPress(Key); }
  void EditorKeyUp(rtl::Word& Key, ui::TShiftState Shift) { KeyUp(Key, Shift); }
  void EditorDblClick() { DblClick(); }
  // Where a cell at Index stands after the cell at FromIndex moved to ToIndex.
  static rtl::Integer IndexAfterMove(rtl::Integer Index, rtl::Integer FromIndex, rtl::Integer ToIndex) {
    if (Index == FromIndex) return ToIndex;
    if (FromIndex < Index && Index <= ToIndex) return Index - 1;
    if (ToIndex <= Index && Index < FromIndex) return Index + 1;
    return Index;
  }

 protected:
  bool CreateEditor();
  void KeyPress(char16_t& Key) override;
  void DoExit() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  void FontChanged() override;
  // The keys besides those of WantedKeys the grid keeps from the dialog while it has the
  // focus (CM_WANTSPECIALKEY).
  virtual bool IsSpecialKeyWanted(rtl::Word Key);
  // The held cell follows a move of a column or row, and is forgotten when it goes.
  void EditorCellMoved(bool Horizontal, rtl::Integer FromIndex, rtl::Integer ToIndex);
  void EditorRowDeleted(rtl::Integer Index);
  void EditorCellCountChanged();
  // The editor's part in a press: the click time it compares its own first press with;
  // the cancel-mode message it hears first.
  void SetEditorClickTime(win::DWORD Time);
  void EditorCancelMode(ui::TMessage& Message);
  // A cancel-mode notice reaches the editors of a descendant's parts after the grid's own
  // mode ended; MouseTaker is the control that takes the mouse.
  virtual void PartsCancelMode(ui::TControl* MouseTaker);
  // A typed character (WM_CHAR): it opens the editor with it where cells are edited, else
  // it is a key press.
  virtual void CharTyped(ui::TMessage& Message);

 private:
  void LoadEditor();
  bool IsEditorWindow(win::HWND Wnd);
  void WMChar(ui::TMessage& Message);
  void CMWantSpecialKey(ui::TMessage& Message);
  void CMCancelMode(ui::TMessage& Message);

 protected:
  // --- grid_stream.cpp: cell sizes through component streaming.
  void DefineProperties(rtl::TFiler* Filer) override;

 private:
  void ReadColWidths(rtl::TReader* Reader);
  void WriteColWidths(rtl::TWriter* Writer);
  void ReadRowHeights(rtl::TReader* Reader);
  void WriteRowHeights(rtl::TWriter* Writer);

 public:
  // --- grid_messages.cpp: the one step that decodes the window messages.
  void Dispatch(ui::TMessage& Message) override;

  // --- grid_virtuals.cpp: the factories, and what a plain grid answers to the operations descendants give.
  virtual bool IsGridKeyAccepted(rtl::Word Key, ui::TShiftState Shift);
  virtual TGridBackgroundDataVd* CreateBackgroundData();
  virtual TGridLineColorsVd* CreateGridLineColors();
  virtual TGridScrollBarPanelControlVd* CreateHorzScrollBarPanel();
  virtual TGridHotTrackSpotVd* CreateHotTrackSpot();
  virtual TGridScrollBarVd* CreateScrollBar(ui::TScrollBarKind AKind);
  virtual TSizeGripPanelVd* CreateSizeGripPanel();
  virtual TGridScrollBarPanelControlVd* CreateVertScrollBarPanel();
  virtual bool IsTabStopCol(rtl::Integer ACol);
  virtual bool SelectCell(rtl::Integer ACol, rtl::Integer ARow);
  virtual void CurrentCellMoved(const TGridCoord& OldCurrent);
  virtual void FlatChanged();
  virtual void RowMoved(rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void AfterScrollPositionChanged();

 private:
  // The state, grouped by concern. The parts the grid alone frees are Owned; the editor, the
  // timer and the panels are components the grid owns as their owner.
  struct TLookState {
    ui::TBorderStyle BorderStyle = ui::bsSingle;
    gfx::TColor FixedColor = gfx::clBtnFace;
    bool Flat = false;
    rtl::Integer GridLineWidth = 1;
    gfx::TColor FixedLineColor = 0;
    rtl::Owned<TGridLineColorsVd> GridLineColors;
    rtl::Owned<TGridSelectionDrawParamsVd> SelectionDrawParams;
    rtl::Owned<TGridOutBoundaryDataVd> OutBoundaryData;
    rtl::Owned<TGridBackgroundDataVd> BackgroundData;
    // Shared by many grids and owned by none of them (the default style or a component).
    TGridDrawStyleVd* DrawStyle = nullptr;
  };
  // The colours painting uses, taken from the look and the active style.
  struct TInternalColorsState {
    gfx::TColor Color = 0;
    gfx::TColor FontColor = 0;
    gfx::TColor FixedColor = 0;
    gfx::TColor FixedFontColor = 0;
  };
  struct TPaintState {
    bool Buffered = false;
    bool CanvasRightToLeftReflected = false;
    rtl::Integer LockCount = 0;
    rtl::Integer BoundariesUpdateCount = 0;
    // The buffered paint's image, kept from paint to paint while the window exists.
    std::unique_ptr<gfx::TSurface> Image;
    // The grid lines' two colours, asked of the look and the style once a paint rather
    // than for every border of every cell.
    bool LineColorsKnown = false;
    gfx::TColor LineBright = 0, LineDark = 0, LineBrightPen = 0, LineDarkPen = 0;
  };
  struct TScrollBarsState {
    rtl::Owned<TGridScrollBarVd> Horz;
    rtl::Owned<TGridScrollBarVd> Vert;
    bool HorzShowing = false;
    bool VertShowing = false;
    TGridScrollBarPanelControlVd* HorzPanel = nullptr;
    TGridScrollBarPanelControlVd* VertPanel = nullptr;
    TSizeGripPanelVd* CornerPanel = nullptr;
    TSizeGripPanelVd* ExtraSizeGrip = nullptr;
    rtl::Integer Size = 0;
    bool SizeGripAlwaysShow = false;
    TSizeGripPosition SizeGripPostion = sgpBottomRight;
    rtl::Integer HorzScrollingLockCount = 0;
  };
  // The in-place editor and the cell it holds; whether the grid's own window has the focus.
  struct TEditorState {
    TInplaceEdit* Edit = nullptr;
    rtl::Integer Col = -1;
    rtl::Integer Row = -1;
    bool Mode = false;
    bool CanModify = true;
    bool Focused = false;
    bool InternalFocusResetting = false;
  };
  struct TMouseState {
    gfx::TPoint HitTest;
    TGridCoord DownCell{-1, -1};
    gfx::TPoint MovePos;
    gfx::TPoint PanPoint;
  };
  // A column or row being sized: its index, the line's position and the press's offset
  // from the edge; where the sizing line was last drawn, to take it away from there.
  struct TSizingState {
    rtl::Integer Index = 0;
    rtl::Integer Pos = 0;
    rtl::Integer Ofs = 0;
    rtl::Integer DrawenPos1 = 0;
    rtl::Integer DrawenPos2 = 0;
  };
  struct TMoveState {
    rtl::Integer FromIndex = 0;
    rtl::Integer ToIndex = 0;
    rtl::Integer FromCellOriginDistance = 0;
    bool PosRightSite = false;
  };
  struct THotTrackState {
    TGridCoord Cell{-1, -1};
    gfx::TPoint InCellPos{-1, -1};
    rtl::Owned<TGridHotTrackSpotVd> NewSpot;
    rtl::Owned<TGridHotTrackSpotVd> OldSpot;
    bool MouseInControl = false;
  };
  rtl::Owned<TGridAxisDataVd> FHorzAxis;
  rtl::Owned<TGridAxisDataVd> FVertAxis;
  TGridCoord FCurCell;
  TGridCoord FAnchorCell;
  TGridOptionsVd FOptions = kGridDefaultOptions;
  TGridOptionsVd FDesignOptionsBoost = kGridDesignOptionsBoost;
  TGridStateVd FGridState = gsNormalVd;
  gfx::TRect FWinClientBoundary;
  bool FSaveCellExtents = false;
  ui::TTimer* FGridTimer = nullptr;
  TGridVdCellMouseEvent FOnCellMouseClick;
  TGridVdCellMouseEvent FOnCellMouseDown;
  TLookState FLook;
  TInternalColorsState FInternalColors;
  TPaintState FPaint;
  TScrollBarsState FScrollBars;
  TEditorState FEditor;
  TMouseState FMouse;
  TSizingState FSizing;
  TMoveState FMove;
  THotTrackState FHotTrack;
};

}  // namespace vd
