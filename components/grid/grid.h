#pragma once
// The library's base cell grid: two axes of fixed, frozen, scrolling and trailing ("contra")
// cells with 64-bit scroll positions, a current cell and a selection, an in-place editor,
// and its own scroll-bar panels and size grip. It holds no data; descendants paint and
// edit cells through the virtual operations below, declared in the order they take.

#include "components/base/custom_control.h"
#include "components/grid/grid_background.h"
#include "components/grid/grid_draw_style.h"
#include "components/grid/grid_line_colors.h"
#include "components/grid/grid_out_boundary.h"
#include "components/grid/grid_axis.h"
#include "components/grid/grid_scroll_bar.h"
#include "components/grid/grid_types.h"
#include "components/tools/size_grip_panel.h"
#include "platform/gfx/color.h"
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

class TCustomGridVd : public TCustomControlVd {
  RTL_CLASS(TCustomGridVd, TCustomControlVd)
 public:
  explicit TCustomGridVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // grid_counts.cpp: counts, sizes and positions.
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

  // Settings and look.
  TGridOptionsVd Options() const { return FOptions; }
  void SetOptions(TGridOptionsVd Value);
  ui::TBorderStyle BorderStyle() const { return FLook.BorderStyle; }
  void SetBorderStyle(ui::TBorderStyle Value);
  bool Flat() const { return FLook.Flat; }
  void SetFlat(bool Value);
  gfx::TColor FixedColor() const { return FLook.FixedColor; }
  void SetFixedColor(gfx::TColor Value);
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
  void SetSizeGripAlwaysShow(bool Value);
  TSizeGripPosition SizeGripPostion() const { return FScrollBars.SizeGripPostion; }
  void SetSizeGripPostion(TSizeGripPosition Value);
  TGridDrawStyleVd* DrawStyle() const { return FLook.DrawStyle; }
  void SetDrawStyle(TGridDrawStyleVd* Value);
  rtl::Integer ScrollBarSize() const { return FScrollBars.Size; }
  bool SaveCellExtents() const { return FSaveCellExtents; }
  void SetSaveCellExtents(bool Value) { FSaveCellExtents = Value; }
  TGridCoord CurCell() const { return FCurCell; }
  rtl::Integer Col() const { return FCurCell.X; }
  void SetCol(rtl::Integer Value);
  rtl::Integer Row() const { return FCurCell.Y; }
  void SetRow(rtl::Integer Value);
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

  // grid_geometry.cpp: cell rectangles and hit tests.
  void CalcBoxRect(const TGridRect& GridRect, gfx::TRect& ARect, bool MirrorRightToLeft, bool ClipToFixed);
  void BoxRect(const TGridRect& GridRect, gfx::TRect& ARect) { CalcBoxRect(GridRect, ARect, true, false); }
  gfx::TRect CellRect(rtl::Integer ACol, rtl::Integer ARow);
  gfx::TRect CellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2);
  void CalcCellRect(rtl::Integer ACol, rtl::Integer ARow, gfx::TRect& ARect, bool MirrorRightToLeft);
  void CalcCellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2, gfx::TRect& ARect,
                     bool MirrorRightToLeft);

  // grid_paint.cpp: painting helpers for descendants, mirroring and invalidation.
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
  void Dispatch(ui::TMessage& Message) override;

  // grid_layout.cpp: boundaries and update brackets.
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
  void UseDefaultDrawStyle();
  // The axis's report of a new scroll position, handed on with the other axis's position.
  void RolStartVisPosChanged(TGridAxisDataVd* Axis, rtl::Int64 OldPos);

  // The virtual operations, in the order the class introduces them. Their bodies live by
  // concern: grid_layout.cpp (boundaries, scroll limits, the bars' parameters, the panels),
  // grid_geometry.cpp, grid_counts.cpp, grid_cells.cpp, grid_look.cpp and grid_editor.cpp;
  // those of painting, the mouse, scrolling actions and keys answer as a plain grid does in
  // grid_virtuals.cpp until those concerns are built.
  virtual bool CanEditAcceptKey(char16_t Key);
  virtual bool CanEditModify();
  virtual bool CanEditShow();
  virtual bool IsGridKeyAccepted(rtl::Word Key, ui::TShiftState Shift);
  virtual bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow);
  virtual gfx::TRect GetEditRect(rtl::Integer ACol, rtl::Integer ARow);
  virtual bool BeginColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool BeginRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool CanCellDblClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                               const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual bool IsCellMouseEventAllowed(win::TMessage& Message);
  virtual bool CheckColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool IsGridLinesDrawn(bool Horizontal);
  virtual bool CheckRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual TGridStateVd GetSizingStateAt(int X, int Y);
  virtual bool TrySetFocus();
  virtual TGridBackgroundDataVd* CreateBackgroundData();
  virtual TInplaceEdit* CreateInplaceEdit();
  virtual TGridLineColorsVd* CreateGridLineColors();
  virtual TGridScrollBarPanelControlVd* CreateHorzScrollBarPanel();
  virtual TGridHotTrackSpotVd* CreateHotTrackSpot();
  virtual TGridScrollBarVd* CreateScrollBar(ui::TScrollBarKind AKind);
  virtual TSizeGripPanelVd* CreateSizeGripPanel();
  virtual TGridScrollBarPanelControlVd* CreateVertScrollBarPanel();
  virtual bool IsDrawFocusFrame();
  virtual bool EndColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool EndRowDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt);
  virtual bool CanSizeFixedCols();
  virtual bool CanSizeFixedRows();
  virtual bool IsBackgroundShowing();
  virtual ui::TCursor GetMouseCursorAt(const gfx::TPoint& Pt);
  virtual TGridSelectionDrawStyleVd GetSelectionDrawStyle();
  virtual rtl::Integer GetEditLimit();
  virtual rtl::String GetEditMask(rtl::Integer ACol, rtl::Integer ARow);
  virtual rtl::Integer GetEditorKind();
  virtual rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow);
  virtual rtl::Integer GetDefaultScrollStep();
  virtual bool IsTabStopCol(rtl::Integer ACol);
  virtual rtl::Integer GetWheelScrollStep();
  virtual bool HasBackground();
  virtual bool IsFocusInside();
  virtual rtl::Integer GetHorzLineWidth();
  virtual bool HotTrackSpotsEqual(TGridHotTrackSpotVd* Spot1, TGridHotTrackSpotVd* Spot2);
  virtual bool IsThemedSelectionStyle(TGridDrawState State);
  virtual bool IsMultiCellSelection();
  virtual bool IsSmoothHorzScroll();
  virtual bool IsSmoothVertScroll();
  virtual bool NeedBufferedPaint();
  virtual bool SelectCell(rtl::Integer ACol, rtl::Integer ARow);
  virtual bool IsSizingSpotAt(int X, int Y);
  virtual rtl::Integer GetVertLineWidth();
  virtual bool IsEditorKeyForGrid(rtl::Word Key, ui::TShiftState Shift);
  virtual bool CheckDblClickMessage(win::TMessage& Message);
  virtual void FindNextSelectableCell(rtl::Integer FromCol, rtl::Integer FromRow, rtl::Integer ToCol, rtl::Integer ToRow,
                                      TGridCoord& Result);
  virtual void LimitScrollPositions(bool SnapHorz, bool SnapVert);
  virtual void AxisCelMoved(TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void CalcMaxScrollPositions(rtl::Int64& HorzMax, rtl::Int64& VertMax, bool SnapHorz, bool SnapVert);
  virtual void CalcSizingState(int X, int Y, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                               rtl::Integer& SizingOfs);
  void CancelMode() override;
  virtual void CelCountChanged();
  virtual void AxisCelLenChanged(TGridAxisDataVd* Axis, rtl::Integer Index);
  virtual void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                              const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                             const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType, bool& Extend,
                                   gfx::TColor& Color, bool& Drawn);
  virtual void CheckUpdateAxises();
  virtual void ScrollCellInView(const TGridCoord& Cell, bool ScrollHorz, bool ScrollVert);
  virtual void ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void ColWidthsChanged();
  virtual void CurrentCellMoved(const TGridCoord& OldCurrent);
  virtual void DeleteColumn(rtl::Integer Index);
  virtual void DeleteRow(rtl::Integer Index);
  virtual void DrawCellBorder(rtl::Integer ACol, rtl::Integer ARow, TGridBorderSidesVd Sides, TGridDrawState State,
                              gfx::TRect& ARect);
  virtual void DrawOutBoundaryBottom(const gfx::TRect& ARect);
  virtual void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State);
  virtual void PaintCell(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect);
  virtual void DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect);
  virtual void DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect);
  virtual void DrawOutBoundaryLeft(const gfx::TRect& ARect);
  virtual void DrawMove();
  virtual void DrawOutBoundaryData();
  virtual void DrawOutBoundaryRight(const gfx::TRect& ARect);
  virtual void DrawSizingLine();
  virtual void DrawSizingLineByPen();
  virtual void InvalidateSizingLine();
  virtual void CalcDrawenSizingPos();
  virtual void DrawOutBoundaryTop(const gfx::TRect& ARect);
  virtual void RestrictCellCoord(rtl::Integer& ACol, rtl::Integer& ARow);
  virtual void FlatChanged();
  virtual void FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor);
  virtual void GetHorzScrollBarParams(int& Position, int& Min, int& Max, int& PageSize);
  virtual void GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize);
  virtual void GetSizingLineBounds(rtl::Integer& Start, rtl::Integer& Stop);
  virtual void HideMove();
  virtual void HideEditor();
  virtual void HorzScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos);
  virtual void SetColWidths(rtl::Integer Index, rtl::Integer Value);
  virtual void SetRowHeights(rtl::Integer Index, rtl::Integer Value);
  virtual void InvalidateEditor();
  virtual void InvalidateRect(const TGridRect& ARect);
  virtual void InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot);
  virtual void SetAnchorCell(rtl::Integer ACol, rtl::Integer ARow, bool Show);
  virtual void MoveCurrent(rtl::Integer ACol, rtl::Integer ARow, bool ScrollHorz, bool ScrollVert);
  virtual void OutBoundaryDataChanged();
  virtual void ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos);
  virtual void RolCelPosArrChanged();
  virtual void RowHeightsChanged();
  virtual void RowMoved(rtl::Integer FromIndex, rtl::Integer ToIndex);
  virtual void ScrollBarMessage(bool Vertical, rtl::Integer ScrollCode, bool MirrorRightToLeft, rtl::Integer Pos);
  virtual void ScrollBarPanelsLaidOut();
  virtual void ScrollBarSizeChanged();
  virtual void SelectionChanged(const TGridRect& OldSelection);
  virtual void SetEditText(rtl::Integer ACol, rtl::Integer ARow, const rtl::String& Value);
  virtual void FillHotTrackSpot(TGridHotTrackSpotVd* Spot, int X, int Y);
  virtual void UpdateInternalColors();
  virtual void ShowEditor();
  virtual void StartColMoving(rtl::Integer Origin, int X, int Y);
  virtual void StartRowMoving(rtl::Integer Origin);
  virtual void ValidateCellCoord(TGridCoord& Cell);
  virtual void DrawStyleChanged();
  virtual void MoveAnchorByDirections(TGridScrollDirectionsVd Directions);
  virtual void AfterScrollPositionChanged();
  virtual void UpdateBoundaries();
  virtual void UpdateEdit();
  virtual void UpdateFixedLineColor();
  virtual void UpdateHotTrackInfo(int X, int Y);
  virtual void UpdateScrollBarPanels();
  virtual void UpdateScrollBars();
  virtual void UpdateText();
  virtual void VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos);
  virtual void GridTimerEvent(rtl::TObject* Sender);
  virtual void SetGridTimer(bool Enabled, rtl::Integer Interval);
  virtual TGridCoord MouseCoord(int X, int Y);
  virtual void DefaultCellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                     const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);
  virtual void DefaultCellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                    const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos);

  // grid_editor.cpp: the in-place editor's side of the grid.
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

 private:
  void LoadEditor();
  bool IsEditorWindow(win::HWND Wnd);
  void WMChar(ui::TMessage& Message);
  void CMWantSpecialKey(ui::TMessage& Message);
  void CMCancelMode(ui::TMessage& Message);

 protected:
  void Paint() override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  // grid_gesture.cpp: the pan gesture.
  void DoGesture(const ui::TGestureEventInfo& EventInfo, bool& Handled) override;
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  // Arrows always; Tab and characters only with goTabsVd and goEditingVd, and neither
  // when a whole row is selected.
  win::LRESULT WantedKeys() override;
  // grid_stream.cpp: cell sizes through component streaming.
  void DefineProperties(rtl::TFiler* Filer) override;
  void Loaded() override;
  void Resize() override;

  // The mouse: grid_mouse.cpp (press, move, release, cell events, cursor, cancelling),
  // grid_sizing.cpp, grid_moving.cpp (with the grid timer) and grid_hot_track.cpp.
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
  gfx::TRect MouseCellRect(const TGridCoord& Cell);
  void AdjustMovePosition(int Pos, rtl::Integer CellIndex, const gfx::TPoint& MousePt, bool Vertical,
                          TGridAxisDataVd* Axis);
  void SearchSizingEdge(TGridAxisDataVd* Axis, int Pos, TGridStateVd AState, bool FromFirstFixed, int ZoneWidth,
                        TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos, rtl::Integer& SizingOfs);
  rtl::Integer CalcNewSizeLen(TGridAxisDataVd* Axis);
  void NotifyDesignerModified();
  bool Designing() const { return ComponentState().Contains(rtl::csDesigning); }
  // The editor's part in a press: the click time it compares its own first press with;
  // the cancel-mode message it hears first.
  void SetEditorClickTime(win::DWORD Time);
  void EditorCancelMode(ui::TMessage& Message);

 private:
  // One pass of the cell loop: a block of cells from a start cell and position, up to a
  // stop cell or a stop position, whichever comes first.
  struct TGridPaintPass {
    rtl::Integer StartCol = 0, StartRow = 0, StopCol = 0, StopRow = 0;
    int XStart = 0, YStart = 0, XStop = 0, YStop = 0;
    TGridDrawState State;
    TGridRect Selection;
    bool Focused = false;
  };
  void WMPaintGrid(ui::TMessage& Message);
  void WMEraseBkgnd(ui::TMessage& Message);
  void CMStyleChanged(ui::TMessage& Message);
  rtl::Integer PageDownRow();
  rtl::Integer PageUpRow();
  TGridCoord TabTarget(bool Backwards);
  gfx::HRGN PaintClip(gfx::TRect R);
  void PaintCells(const TGridPaintPass& P);
  void PaintVertBoundary(int X, rtl::Integer StartRow, rtl::Integer StopRow, int YStart, int YStop);
  void PaintHorzBoundary(int Y, rtl::Integer StartCol, rtl::Integer StopCol, int XStart, int XStop);
  void FillOutBoundary(const gfx::TRect& ARect);
  bool IsGridActiveControl();
  void ReadColWidths(rtl::TReader* Reader);
  void WriteColWidths(rtl::TWriter* Writer);
  void ReadRowHeights(rtl::TReader* Reader);
  void WriteRowHeights(rtl::TWriter* Writer);
  void CalcAxisClientBounds(TGridAxisDataVd* Axis, rtl::Integer WinStart, rtl::Integer WinStop, rtl::Integer StartIndent,
                            rtl::Integer StopIndent, bool ContraLine);
  void ShrinkForScrollBar(TGridAxisDataVd* Axis, TGridScrollBarVd* Bar);
  gfx::TRect ExtraGripBounds(rtl::Integer& CornerW, rtl::Integer& CornerH, rtl::Integer& TopInset, rtl::Integer& LeftInset,
                             rtl::Integer VS, rtl::Integer HS);
  void AttachDrawStyle(TGridDrawStyleVd* Value);

  // The grid's state, grouped by concern. The parts the grid alone frees are Owned; the
  // editor, the timer and the panels are components the grid owns as their owner.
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
  // The in-place editor and the cell it holds; the grid's own window focus, which the
  // editor's focus does not change.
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
