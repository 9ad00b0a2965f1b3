/*
 * Puts the queries and actions of seven host interfaces on one object with a single grid pointer,
 * so a part calls its own interface and the call lands here as a virtual override. Painting can
 * pass through twice: the filter row's DrawCell asks for the cell's look, then has the grid paint
 * the background, and the grid comes back to the part's DrawFilterCell, which asks again for text
 * and button. Editing follows the same route, with the part holding the editor, its column and the
 * edit mode while the grid does the work. Several of these calls depend on the order in which the
 * part makes them.
 */
#pragma once
// The grid's side of the seam: the one object that answers every part's host for the grid.
// It is the grid's own nested class, so it reaches the grid's protected operations without
// widening them; each part's queries are defined in the grid's file for that part.

#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "grids/dbgrid/parts/footer_band.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/indicator.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/title_header.h"

namespace vd {

// A virtual with the same signature in several of these bases is answered by one override here, so
// HandleAllocated or RightToLeft has to suit every part that asks. Changing such a signature means
// changing it in each interface that declares it. The filter row's interface derives virtually
// from TDBGridPartHostVd, so it can share one copy of that base with other interfaces that do the
// same.
class TCustomDBGridVd::TPartHostVd final : public TDBGridIndicatorHostVd,
                                           public TDBGridFooterBandHostVd,
                                           public TDBGridRowPanelHostVd,
                                           public TDBGridGroupPanelHostVd,
                                           public TDBGridRowDetailHostVd,
                                           public TDBGridFilterRowHostVd,
                                           public TDBGridTitleHeaderHostVd {
 public:
  // Only stores the pointer and calls nothing on the grid, so it needs no finished grid at this
  // point.
  explicit TPartHostVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}

  // What every part asks (dbgrid_part_host.cpp).
  gfx::TCanvas* Canvas() override;
  gfx::TFont* Font() override;
  // Decides the filter button's width: the default edit button width plus 1 when flat, the
  // system's vertical scroll bar width otherwise. A flat button without style services is also
  // shifted one pixel left.
  bool Flat() override;
  rtl::TObject* EventSender() override;
  // The filter row asks this first and hands the answer to IsCellDrawnByThemes. If the cell is 3D
  // and not themed, its fill shrinks by one pixel on each side to leave the edge for the frame:
  // 0,0,100,20 is filled as 1,1,99,19.
  bool CellHas3DLook(const TDBGridPartCellVd& Cell, TGridDrawState State) override;
  bool IsCellDrawnByThemes(const TDBGridPartCellVd& Cell, TGridDrawState State, bool Is3D) override;
  gfx::TRect Cell3DFillRect(const gfx::TRect& ARect, bool DrawnByThemes, bool MoveInOnly) override;
  bool HighlightNonDataCellColor(const TDBGridPartCellVd& Cell, TGridDrawState State, gfx::TColor& Color) override;
  bool Styled() override;
  void DrawFixedCellBackground(const gfx::TRect& FillRect, gfx::TRect& Inside, TGridDrawState State,
                               TDBGridDrawFixedStateVd& Fixed) override;
  void WriteCellText(TColumnVd* Column, const gfx::TRect& Rect, rtl::Integer DX, rtl::Integer DY,
                     const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool WordWrap,
                     bool EndEllipsis) override;
  void CheckDataKept() override;

  // The indicator's (paint_indicator.cpp).
  TDBGridIndicatorLookVd IndicatorLook() override;
  TDBGridIndicatorTitleLookVd IndicatorTitleLook() override;
  TDBGridIndicatorDataVd IndicatorData() override;
  TDBGridIndicatorRowVd IndicatorRow(const TDBGridPartCellVd& Cell) override;
  rtl::Integer RecordCount() override;
  void DrawIndicatorGlyph(rtl::Integer Index, const gfx::TRect& Rect) override;
  void DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) override;
  void CenterCheckBoxRect(gfx::TRect& Rect) override;

  // The footer band's (paint_footers.cpp).
  TDBGridFooterBandLookVd FooterBandLook() override;
  bool IsFooterCellSelected(const TDBGridPartCellVd& Cell) override;
  TDBGridGroupFooterCellVd GroupFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol) override;
  TDBGridColumnFooterCellVd ColumnFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol, TGridDrawState State,
                                             gfx::TFont* AFont) override;
  void DoDataGroupGetFooterParams(TGroupDataTreeNodeVd* Node, TGridDataGroupFooterColumnItemVd* Item,
                                  TGroupFooterParamsVd* Params) override;
  // Also answers the filter row, which draws the frame after the background and over the full cell
  // rectangle, not the shrunken one.
  void DrawCellFrame3D(const gfx::TRect& Rect) override;

  // The row panel's (row_panel_editor.cpp, with the editor's frame).
  TDBGridRowPanelLookVd RowPanelLook() override;
  TDBGridRowPanelCursorVd RowPanelCursor() override;
  rtl::Integer InRowPanelLineHeight() override;
  rtl::Integer PanelColumnCount() override;
  TDBGridRowPanelColumnVd PanelColumn(rtl::Integer Index) override;
  void DrawSubCell(const TDBGridPartCellVd& Cell) override;
  TDBGridRowPanelGroupBandVd DrawGroupBand(const TDBGridPartCellVd& Cell, rtl::Integer FirstVisible) override;
  TDBGridRowPanelScrollVd PanelScroll() override;
  void SetLeftPos(rtl::Int64 Value) override;
  void CurrentSubCellChanged() override;
  void InvalidateMasterCell(rtl::Integer ARow) override;
  TDBGridRowPanelEditorFrameVd EditorFrame(rtl::Integer DataCol) override;

  // The group panel's (group_panel.cpp, and for the drag group_panel_drag.cpp).
  TDBGridVdDataGroupsVd* DataGrouping() override;
  // Also guards the filter row's window work. Without a handle, UpdateEdit can still load the
  // editor's text but skips selecting, moving and focusing, and the row's repaint requests are
  // left out.
  bool HandleAllocated() override;
  gfx::TFont* TitleFont() override;
  rtl::Integer TitleRowHeight() override;
  rtl::Integer Interlinear() override;
  // In the filter row this swaps Left and Right before any other key logic. Ctrl+Left normally
  // goes to the first filter column; read right to left it counts as Ctrl+Right and goes to the
  // last.
  bool RightToLeft() override;
  int ClientWidth() override;
  rtl::Integer SearchPanelHeight() override;
  rtl::Integer TopIndent() override;
  void SetTopIndent(rtl::Integer Value) override;
  void GetGroupPanelColumnText(TColumnVd* Column, rtl::String& Text) override;
  TDBGridGroupPanelLookVd GroupPanelLook() override;
  void DrawOutBoundaryAbove(const gfx::TRect& ARect) override;
  void DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) override;
  TDBGridDrawTitleCellParamsVd* TitleCellParams() override;
  void DrawTitleCell(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) override;
  bool CursorClientPos(gfx::TPoint& Point) override;
  void InvalidateClientRect(const gfx::TRect& Rect) override;
  TDBGridVdState DBGridVdState() override;
  void SetDBGridVdState(TDBGridVdState Value) override;
  rtl::Integer PressedDataGroupLevelIdx() override;
  bool Pressed() override;
  void SetPressed(bool Value) override;
  bool Designing() override;
  bool MouseCapture() override;
  void StartBoxTracking(rtl::Integer DataCol, rtl::Integer LevelIndex, int X, int Y) override;
  void EndMouseTracking() override;
  bool PointInTitleFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                                TColumnVd* Column) override;
  void PressBoxFilterButton(TDBGridVdDataGroupLevelVd* Level, const gfx::TRect& Inner,
                            const gfx::TRect& ButtonRect) override;
  void CheckTitleButton(rtl::Integer DataCol, bool& Enabled) override;
  void TitleButtonClick(TColumnVd* Column) override;
  void StartGroupPanelMoving(ui::TShiftState Shift, int X, int Y) override;
  void CancelGridMode() override;
  void ShowMoveLine(const gfx::TPoint& Point, rtl::Integer Height) override;
  void MoveMoveLine(const gfx::TPoint& Point) override;
  void HideMoveLine() override;
  void ContinueAsColumnMove(TColumnVd* Column, int X, int Y) override;
  void HideRowDetailPanel() override;
  bool ColumnGroupable(TColumnVd* Column) override;
  rtl::Integer VisibleColumnCount() override;
  void KeepCurrentNodeVisible() override;

  // The row detail panel's (row_detail_host.cpp).
  TRowDetailPanelSettingsVd* DetailPanel() override;
  TRowDetailPanelControlVd* DetailControl() override;
  bool WindowExists() override;
  TDBGridRowDetailRowVd CurrentRow() override;
  gfx::TRect CurrentRowCell() override;
  rtl::Integer DataRowHeight(rtl::Integer DataRow) override;
  bool WholeGridChanged() override;
  bool CurrentRowShown() override;
  TDBGridRowDetailLayoutVd DetailLayout() override;
  void UpdateDataRowHeight(rtl::Integer DataRow) override;
  bool HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Text, TGridDrawState State,
                              gfx::TColor& Color, gfx::TFont* AFont) override;
  TTreeViewGlyphStyleVd TreeGlyphStyle() override;
  TColumnVd* FirstShownColumn() override;
  void DoCheckRowHaveDetailPanel(bool& RowHaveDetailPanel) override;
  TDBGridRowDetailHitCellVd HitCell(int X, int Y) override;
  void ReadRowEnter(rtl::Integer DataRow) override;
  void ReadRowLeave() override;
  bool ReadingGroupRow() override;
  bool IsSignAtCellPos(ui::TMouseButton Button, ui::TShiftState Shift, int InCellX, int InCellY,
                       const gfx::TRect& CellRect, TColumnVd* Column, const TGridCoord& Cell, int X, int Y) override;
  void ReadOwnState(rtl::TReader* Reader) override;

  // The filter row's (filter_row.cpp).
  TDBGridFilterCellLookVd FilterCellLook(const TDBGridPartCellVd& Cell) override;
  // Has to run before DrawTitleAreaCellBackground, since it sets the title draw state that the
  // cell's hooks see. The filter row ignores the result.
  bool MarkSubTitleCell(const TDBGridPartCellVd& Cell, bool Is3D, bool Themed) override;
  void DrawTitleAreaCellBackground(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect) override;
  bool MouseOverFilterButton(const TDBGridPartCellVd& Cell, const gfx::TRect& Button) override;
  rtl::Integer FilterButtonTransparency(TGridDrawState State, bool MouseOver) override;
  // An overload of the title cells' DrawFilterButton further down, told apart by its argument
  // list. The filter row passes the whole cell fill as Clip.
  void DrawFilterButton(const TDBGridFilterCellLookVd& Look, TEditButtonStyleVd Style, const gfx::TRect& Button,
                        const gfx::TRect& Clip, rtl::Integer Transparency, bool DrawBack) override;
  // While the filter's UpdateCount is above 0, StopEdit and UpdateEdit return without doing
  // anything. A nil result counts as a row that is not shown.
  TSTDBGridVdFilter* GridFilter() override;
  // With 5 columns, a step right from column 4 wraps to 0, and a jump to the last starts from 5
  // and tries 4 first. It is read again before the repaint after an edit, as the count may have
  // dropped by then.
  rtl::Integer FilterColumnCount() override;
  TColumnVd* FilterColumn(rtl::Integer DataCol) override;
  // UpdateEdit may ask this with -1, when no column is being edited. After a true answer it uses
  // FilterColumn's result without a nil test, so true must mean that the column exists.
  bool ColumnHasFilterCell(rtl::Integer DataCol) override;
  // Checked after the editor is hidden and before its text is parsed, so a grid being destroyed
  // drops the text.
  bool Destroying() override;
  // Called only while the part holds no editor. ForgetEditor clears the part's pointer, so the
  // next StartEdit creates and sets up a new one.
  TInplaceFilterEditVd* CreateFilterEditor() override;
  void SetUpFilterEditor(TInplaceFilterEditVd* Editor) override;
  // Comes before StartEdit changes any of the part's fields, so an exception here leaves the
  // edited column and the edit mode as they were.
  void CheckBrowseMode() override;
  void HideCellEditor() override;
  // StopEdit clears the edit mode and hides the filter editor first, then passes the mode as it
  // stands.
  void RestoreCellEditor(bool InRow) override;
  void BeginPaintLock() override;
  // Run from a scope guard, so the lock is released even if bringing the column into view throws.
  // The editor is placed only after that.
  void EndPaintLock() override;
  void BringColumnIntoView(rtl::Integer DataCol) override;
  void InvalidateFilterCell(rtl::Integer DataCol) override;
  void InvalidateFilterAndCurrentRows() override;
  // Called while the editor is still visible, so the focus is handed over before the editor is
  // hidden.
  void FocusGridFromEditor(TInplaceFilterEditVd* Editor) override;
  bool CanShowFilterEditor() override;
  // May throw on text that cannot be parsed. HideEditor has hidden the editor by then, and its
  // scope guard still repaints the cell.
  void UpdateFilterFromEditor(rtl::Integer DataCol) override;
  // The text is selected right after loading. With 5 characters selected from 0, the caret counts
  // as at both the start and the end, so a plain Left or Right leaves the cell at once.
  void InitFilterEditor(rtl::Integer DataCol) override;
  // Asked once per UpdateEdit and the answer kept, because the first SetFocus may itself take the
  // focus off the grid. A second attempt follows once the editor has been moved into its cell.
  bool FilterEditorMayTakeFocus() override;
  // For the first visible column the part widens the rectangle to the left: a left edge of 40, an
  // indent of 12 and an active detail panel give 40 - 12 - 18 + 1 = 11.
  TDBGridFilterEditorPlaceVd FilterEditorPlace(rtl::Integer DataCol) override;
  bool TabsMove() override;
  bool DataLinkActive() override;
  // Called before StopEdit, while the part still knows its column. Plain Down passes true for
  // ToFirstInView, Ctrl+Down false.
  void ReturnToData(rtl::Integer DataCol, bool ToFirstInView) override;
  // The title header's (paint_titles.cpp).
  TCustomDBGridVd* EventGrid() override;
  TDBGridTitleHeaderLookVd TitleHeaderLook() override;
  TDBGridTitleFilterStateVd TitleFilterState(TColumnVd* Column) override;
  TColumnVd* TitleColumn(rtl::Integer DataCol) override;
  TDBGridMultiTitleNodeVd* TitleLeaf(rtl::Integer DataCol) override;
  rtl::Integer BottomLineWidth(const TDBGridPartCellVd& Cell) override;
  // The multi-level header's (paint_titles.cpp).
  bool TitleLevelsShown() override;
  rtl::Integer TitleColumnCount() override;
  rtl::Integer GridColOf(rtl::Integer DataCol) override;
  TDBGridTitleLevelsLookVd TitleLevelsLook() override;
  void CreateFieldTree(TDBGridMultiTitleTreeListVd* Tree) override;
  rtl::Integer CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node) override;
  // The mouse over the titles (hot_track.cpp).
  bool TitlesShown() override;
  rtl::Integer IndicatorOffset() override;
  rtl::Integer DataColOf(rtl::Integer ACol) override;
  rtl::Integer LeafRow() override;
  gfx::TRect CellBounds(rtl::Integer ACol, rtl::Integer ARow) override;
  bool RowPanelTitleRect(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& Rect) override;
  bool PointInFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                           TColumnVd* Column) override;
  void InvalidateTitles() override;
  // The title dragged to move its column (column_move.cpp).
  TDBGridTitleDragVd TitleDrag() override;
  gfx::TRect TitleCellRect(rtl::Integer ACol) override;
  rtl::Integer ColWidth(rtl::Integer ACol) override;
  int KeepInScrollingArea(int X) override;
  // The title cells' (paint_titles.cpp).
  void FillTitleDrawParams(const TDBGridPartCellVd& Cell, TDBGridDrawTitleCellParamsVd* Params) override;
  void FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node, TGridDrawState InitState,
                                TDBGridDrawTitleCellParamsVd* Params) override;
  void DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) override;
  void DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                            TDBGridDrawTitleCellParamsVd* Params) override;
  void DrawTitleImage(gfx::TCustomImageList* Images, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                      rtl::Integer ImageIndex, rtl::TAlignment Alignment) override;
  void WriteTitleText(TColumnVd* Column, gfx::TCanvas* ACanvas, const gfx::TRect& ARect, rtl::Integer DX,
                      rtl::Integer DY, const rtl::String& Text, TDBGridDrawTitleCellParamsVd* Params,
                      bool Vertical) override;
  gfx::TSize SortMarkerSize(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style) override;
  void DrawSortMarker(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style, TColumnVd* Column, TSortMarkerVd Marker,
                      bool Selected, const gfx::TRect& ARect) override;
  gfx::TColor SortIndexColor() override;
  // Takes the column, canvas and glyphs one by one, where the filter row's overload gets them
  // through its look structure or from the grid.
  void DrawFilterButton(TColumnVd* Column, gfx::TCanvas* ACanvas, TEditButtonStyleVd Look, const gfx::TRect& Button,
                        const gfx::TRect& ClipRect, bool Hot, gfx::TColor FillColor, rtl::Integer Transparency,
                        gfx::TCustomImageList* Glyphs, rtl::Integer GlyphIndex, bool DrawFace) override;

 private:
  // Not owned: nothing in this class frees it, and the grid must outlive every call made through
  // the host.
  TCustomDBGridVd* FGrid;
};

}  // namespace vd
