#pragma once
// The data-aware grid base: it binds the base cell grid to a dataset through its data link,
// keeps the bars that say which field each grid column shows, and rebuilds bars and field
// map whenever the dataset's layout changes. Which record a row shows, the titles and the
// selection belong to the data grid, which fills the operations left empty here.

#include "components/base/dyn_vars.h"
#include "components/edit/db_edit/db_edit_intf.h"
#include "components/grid/grid.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid_data_link.h"
#include "grids/axis/col_cell_params.h"
#include "grids/axis/control_border.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/sort_marker_style.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant.h"
#include "platform/win/messages.h"

namespace vd {

class TAxisBarVd;
class TGridAxisBarsVd;
class TAxisBarEditButtonVd;
class TDBAxisGridDataHintParamsVd;
class TEditButtonsBoxVd;
class TEditButtonControlVd;
class TInCellPlaceBoxVd;
class TCellButtonVd;
class TDBAxisGridInplaceEdit;
class IMemTableVd;
// How a kind of bar draws its cells (bar_kinds.h).
enum class TBarKindDrawingVd;

enum TDBGridVdAllowedOperation { alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd };
RTL_ENUM_INFO(TDBGridVdAllowedOperation, alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd)
using TDBGridVdAllowedOperations = rtl::Set<TDBGridVdAllowedOperation>;

enum TIncludeImageModuleVd { iimJpegImageModuleVd, iimGIFImageModuleVd, iimPNGImageModuleVd };
RTL_ENUM_INFO(TIncludeImageModuleVd, iimJpegImageModuleVd, iimGIFImageModuleVd, iimPNGImageModuleVd)
using TIncludeImageModulesVd = rtl::Set<TIncludeImageModuleVd>;

enum TGridCellFillStyleVd { cfstDefaultVd, cfstThemedVd, cfstSolidVd, cfstGradientVd };
RTL_ENUM_INFO(TGridCellFillStyleVd, cfstDefaultVd, cfstThemedVd, cfstSolidVd, cfstGradientVd)

// The message a grid posts itself when a layout must wait for the locks to be let go.
constexpr win::UINT WM_DEFERLAYOUTVD = win::WM_USER + 100;

// The library text of a missing bar name; %s is the name.
inline constexpr const char16_t* FieldNameNotFound = u"Field name '%s' not found";
inline constexpr const char16_t* SGridTooManyColumnsVd = u"Grid requested to display more than 256 columns";

// The hot cell's content under the mouse: the bar and in-cell control it shows, the bounds
// of its text and images, which of them the mouse is over, and whether that is a link.
struct TAxisGridHotTrackVd {
  TAxisBarVd* AxisBar = nullptr;
  rtl::TObject* InCellControl = nullptr;
  std::vector<gfx::TRect> CellTextBounds;
  bool CellTextBoundsObsolete = false;
  rtl::Integer PointInCellTextBoundIndex = -1;
  gfx::TPoint MoveMousePos;
  bool CellDataWantAsLink = false;
  bool CellImageWantAsLink = false;
};

// The grid timer for automatic scrolling.
struct TAxisGridTimerStateVd {
  bool Active = false;
  rtl::Integer Interval = 0;
};

// The cell editor's text and the key its lists chose, the lock held while it must not
// reload, the size of its buttons, and the current cell's edit-button box (a component of
// the grid).
struct TAxisGridEditorVd {
  rtl::String Text;
  rtl::Variant KeyValue;
  rtl::Integer LockCount = 0;
  rtl::Integer ButtonHeight = 0;
  rtl::Integer ButtonWidth = 0;
  TEditButtonsBoxVd* ButtonsBox = nullptr;
};

// The place box the mouse went down in, the cell of the last press the data grid keeps, and
// where and when the last press in the grid came, which the cell editor takes once.
struct TAxisGridPressStateVd {
  TInCellPlaceBoxVd* MouseDownInCellPlaceBox = nullptr;
  TGridCoord PressedCell{-1, -1};
  gfx::TPoint DownMousePos;
  rtl::Integer DownMouseMessageTime = 0;
};

// The layout locks: the update lock of BeginUpdate, the layout lock of BeginLayout, whether a
// layout was asked for while updates were locked, and whether the running layout was asked
// for by the dataset.
struct TAxisGridLayoutStateVd {
  rtl::Byte UpdateLock = 0;
  rtl::Byte Lock = 0;
  bool ChangedInUpdateLock = false;
  bool FromDataset = false;
};

// The input method the window had when it was made: the grid goes back to it before the
// selected column applies its own.
struct TAxisGridImeStateVd {
  ui::TImeMode OriginalMode = ui::imDontCare;
  ui::TImeName OriginalName;
};

// The border a flat grid draws itself in its non-client area, and the width it takes.
struct TAxisGridFrameStateVd {
  rtl::Owned<TControlBorderVd> Border;
  rtl::Integer BorderWidth = 0;
};

// Whether the grid takes the focus when clicked, whether its selection shows as active (the
// focus is within it), and whether changes come from the user.
struct TAxisGridFocusStateVd {
  bool AcquireFocus = true;
  bool SelectionActive = false;
  bool UserChange = true;
};

// How data cells are drawn: by the grid at all, with memo text and pictures, the space between
// wrapped lines, and the picture formats the grid reads.
struct TAxisGridLookVd {
  bool DefaultDrawing = true;
  bool DrawGraphicData = false;
  bool DrawMemoText = false;
  bool AllowWordWrap = false;
  rtl::Integer Interlinear = 4;
  TIncludeImageModulesVd IncludeImageModules;
  bool CanvasHandleAllocated = false;
};

// What the user may do to the data through the grid.
struct TAxisGridEditRightsStateVd {
  TDBGridVdAllowedOperations AllowedOperations{alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd};
  bool ReadOnly = false;
};

// The grid's own event handlers.
struct TAxisGridEventsVd {
  rtl::TNotifyEvent OnEditButtonClick;
  rtl::TNotifyEvent OnTopLeftChanged;
};

// What the form designer gives the grid: the persistent that owns its bars, the bars' design
// information read from the stream, and whether it runs without a design controller.
struct TAxisGridDesignStateVd {
  rtl::TPersistent* AxisBarOwner = nullptr;
  rtl::TCollection* InfoCollection = nullptr;
  bool NoDesigntControler = false;
};

// A grid over a dataset, in columns: the base the data grid TCustomDBGridVd adds its titles,
// footers, filters, search and grouping to.
class TCustomDBAxisGridVd : public TCustomGridVd, public IInplaceEditHolderVd {
  RTL_CLASS(TCustomDBAxisGridVd, TCustomGridVd)
 public:
  // The virtual operations this class introduces, in the order it introduces them (the sections
  // below group them by the file that defines each):
  //   CellEditorCanModify, FetchDownMouseMessage, CellEditorKeyDown, CellEditorKeyPress, CellEditorKeyUp,
  //   CellEditorWndProc, GetCellTextBoundIndexAtPos, AcquireFocus, CanEditByAllowedOperations,
  //   GetBarsPropertyName, CanEditColumnData, CanModifyCellData, CanEditAcceptFilterKey, GetColCellRect,
  //   CellHas3DLook, CreateAxisBarDefValues, CreateAxisBars, CreateColCellParams, CreateDataLink,
  //   GetDefaultTitleAlignment, GetDefaultTitleColor, GetAxisBarAtPos, GetCellPlaceBox, GetColCellParamsVd,
  //   GetEditorTextLeftMargin, GetCellButtonTransparency, GetCellFillStyle, GetEditButtonsBox,
  //   GetInCellControlAtPos, GetDeferLayoutWParam, GetSelectedIndex, GetGrayHighlightColor,
  //   GetSortMarkerStyle, GetTitleFont, IsCustomStyleActive, IsEditButtonsBoxVisible, BlankCellHas3DLook,
  //   IsSelectionActive, IsMouseOverImageLink, IsMouseOverLink, IsMouseOverDataLink, IsDropDownCloseQueued,
  //   IsMemTableSupported, AxisBarRemoving, CreateEditButtonControl, DataChanged, DefineFieldMap,
  //   DrawDataCellBackground, DrawDataCellContent, DrawBorder, DrawGraphicCellData, DrawCheckBoxCell,
  //   EditButtonClick, EditButtonDefaultAction, EditingChanged, FillDataCellByStyle, FillCellBackground,
  //   FormColumnSystemPopupMenu, GetCellParams, GetCellPosForBar, GetCustomStyleCellColors,
  //   GetCustomStyleGradientColors, GetDataSetFieldList, ExtendThemedCellRect, HideEditButtonsBox,
  //   InternalLayout, LayoutChanged, LinkActive, AxisBarLookupDataChanged, BindBarFields, RecordChanged,
  //   HandleDataScroll, UpdateSelectionActive, UpdateBarsMetrics, SetDataSource, UpdateIme,
  //   SetSelectedIndex, SetTitleFont, SyncCurrentCellToRecord, UpdateCellTextBoundsAtPos,
  //   UpdateMouseCellTextBounds, CalcCellTextBounds, UpdateEditButtonsBox, ResetIme, UpdateCellPlaceBox,
  //   BuildCellPlaceBox, UpdatePlaceBoxListForCell, WriteDataCellText, CheckFillDataCell,
  //   GetCellTreeElmentsAreaWidth, HighlightDataCellColor, CancelEditing, DefaultDrawDataCell,
  //   DefaultFillDataHintShowInfo, UpdateData.

  // --- axis_grid_create.cpp: creation and destruction, and the parts made at creation.
  explicit TCustomDBAxisGridVd(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;
  virtual TAxisBarDefValuesVd* CreateAxisBarDefValues();
  virtual TGridAxisBarsVd* CreateAxisBars();
  virtual TAxisColCellParamsVd* CreateColCellParams();
  virtual TAxisGridDataLinkVd* CreateDataLink();
  // The list of visible bars, made empty and never owning them; a descendant whose bars are
  // of its own class makes a list typed for them.
  virtual TAxisBarsVdList* CreateVisibleAxisBars();
  TGridLineColorsVd* CreateGridLineColors() override;

  // --- axis_grid_layout.cpp: the layout locks and the rebuilding of bars and field map.
  void BeginUpdate();
  void EndUpdate();
  void BeginLayout();
  bool TryBeginLayout();
  void EndLayout();
  void CancelLayout();
  void DeferLayout();
  rtl::Byte UpdateLock() const { return FLayout.UpdateLock; }
  rtl::Byte LayoutLock() const { return FLayout.Lock; }
  bool LayoutChangedInUpdateLock() const { return FLayout.ChangedInUpdateLock; }
  bool LayoutFromDataset() const { return FLayout.FromDataset; }
  // The layouts run within the scope count as asked for by the dataset.
  [[nodiscard]] rtl::TemporaryChange<bool> LayoutFromDatasetScope() { return {FLayout.FromDataset, true}; }
  virtual void DefineFieldMap();
  // Frees a bar a rebuild takes away, once no step of the grid may hold it.
  void RemoveDefaultBar(TAxisBarVd* Bar);
  // Lays out every bar, or, when a bar was added at the end while the last layout stands,
  // that bar alone: the same field map and bindings either way.
  virtual void InternalLayout();
  virtual void LayoutChanged();
  virtual void BindBarFields();
  // What the bars' layout rests on now.
  TAxisBarsLayoutBasisVd LayoutBasis() const;
  // The field a layout binds Bar to.
  db::TField* LayoutFieldOf(TAxisBarVd* Bar) const;

  // --- axis_grid_fields.cpp: fields, bars by name and the selected field, the data link's calls, and the
  // properties.
  rtl::Integer FieldCount() const { return FDataLink->FieldCount(); }
  db::TField* GetFields(rtl::Integer FieldIndex) const;
  bool ValidFieldIndex(rtl::Integer FieldIndex) const;
  db::TField* SelectedField();
  void SetSelectedField(db::TField* Value);
  rtl::Integer SelectedIndex() { return GetSelectedIndex(); }
  TAxisBarVd* FindFieldColumn(const rtl::String& FieldName) const;
  TAxisBarVd* GetFieldAxisBars(const rtl::String& FieldName) const;
  bool DataSetActive() const;
  bool HasIntMemTable() const { return FIntMemTable != nullptr; }
  void InvalidateGridRect(const TGridRect& GridRect);
  void Invalidate() override;
  TGridAxisBarsVd* AxisBars() const { return FAxisBars.get(); }
  void SetAxisBars(TGridAxisBarsVd* Value);
  bool DrawMemoText() const { return FLook.DrawMemoText; }
  void SetDrawMemoText(bool Value);
  bool DrawGraphicData() const { return FLook.DrawGraphicData; }
  void SetDrawGraphicData(bool Value);
  TDBGridVdAllowedOperations AllowedOperations() const { return FEditRights.AllowedOperations; }
  void SetAllowedOperations(TDBGridVdAllowedOperations Value);
  TAxisBarDefValuesVd* AxisBarDefValues() const { return FColumnDefValues.get(); }
  void SetAxisBarDefValues(TAxisBarDefValuesVd* Value) { FColumnDefValues->Assign(Value); }
  TDynVarsVd* DynProps() const { return FDynProps.get(); }
  void SetDynProps(TDynVarsVd* Value) { FDynProps->Assign(Value); }
  db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  TAxisGridDataLinkVd* DataLink() const { return FDataLink.get(); }
  // The grid's steps over its data (grids/axis/axis_grid_data_link.h).
  [[nodiscard]] TDataStepsVd& DataSteps() const { return FDataLink->Steps(); }
  // Calls a program's handler in a step of the grid: a step whose data the handler took
  // away ends right after it.
  template <class E, class... A>
  void CallHandler(const E& Handler, A&&... Args) const {
    CallGridHandler(this, Handler, std::forward<A>(Args)...);
  }
  TIncludeImageModulesVd IncludeImageModules() const { return FLook.IncludeImageModules; }
  void SetIncludeImageModules(TIncludeImageModulesVd Value) { FLook.IncludeImageModules = Value; }
  gfx::TFont* TitleFont() { return GetTitleFont(); }
  bool ReadOnly() const { return FEditRights.ReadOnly; }
  void SetReadOnly(bool Value) { FEditRights.ReadOnly = Value; }
  bool AcquireFocusAllowed() const { return FFocus.AcquireFocus; }
  void SetAcquireFocusAllowed(bool Value) { FFocus.AcquireFocus = Value; }
  const rtl::TNotifyEvent& OnEditButtonClick() const { return FEvents.OnEditButtonClick; }
  void SetOnEditButtonClick(rtl::TNotifyEvent Value) { FEvents.OnEditButtonClick = std::move(Value); }
  // Fired by the descendants' reaction to a new scroll position.
  const rtl::TNotifyEvent& OnTopLeftChanged() const { return FEvents.OnTopLeftChanged; }
  void SetOnTopLeftChanged(rtl::TNotifyEvent Value) { FEvents.OnTopLeftChanged = std::move(Value); }
  bool DefaultDrawing() const { return FLook.DefaultDrawing; }
  rtl::Integer Interlinear() const { return FLook.Interlinear; }
  gfx::TFont* DummiFont() const { return FDummiFont.get(); }
  TAxisBarsVdList* VisibleAxisBars() const { return FVisibleAxisBars.get(); }
  rtl::TPersistent* AxisBarOwner() const { return FDesign.AxisBarOwner; }
  void SetAxisBarOwner(rtl::TPersistent* Value) { FDesign.AxisBarOwner = Value; }
  virtual void EditingChanged();
  virtual void GetCellPosForBar(TAxisBarVd* Bar, rtl::Integer& ACol, rtl::Integer& ARow);
  virtual void GetDataSetFieldList(std::vector<db::TField*>& List);
  virtual void LinkActive(bool Value);
  virtual void RecordChanged(db::TField* Field);
  virtual void SetDataSource(db::TDataSource* Value);
  void InvalidateRect(const TGridRect& ARect) override;

  // --- axis_grid_focus.cpp: focus, the input method and the self-drawn border.
  TControlBorderVd* Border() const { return FFrame.Border.get(); }
  void SetBorder(TControlBorderVd* Value);
  bool SelectionActive() const { return FFocus.SelectionActive; }
  // Asks the window to compute its frame again, when it has one.
  void UpdateFrame();
  void BroadcastDesignChange();
  virtual bool AcquireFocus();
  virtual bool IsSelectionActive();
  virtual void DrawBorder();
  virtual void UpdateSelectionActive();
  // UpdateSelectionActive only when the focus crossed the grid's edge since the last one
  // (and never while the grid is destroyed).
  void RefreshSelectionActive();
  virtual void UpdateIme();
  virtual void ResetIme();

  // --- axis_grid_messages.cpp: the one step that turns the window messages the base grid leaves into the
  // operations of the layout, focus and editor sections.
  void Dispatch(ui::TMessage& Message) override;
  void MousePressHandled(const gfx::TPoint& Pt, rtl::Integer Time) override;

  // --- axis_grid_mouse.cpp: the part of the hot cell's content under the mouse, and the grid timer for
  // automatic scrolling.
  bool IsMouseInRect(const gfx::TRect& ARect);
  bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow) override;
  void UpdateHotTrackInfo(int X, int Y) override;
  // The hot cell's text and image bounds, relative to the cell's top-left corner.
  const std::vector<gfx::TRect>& MouseCellTextBounds() const { return FHotTrack.CellTextBounds; }
  void ClearMouseCellTextBounds() { FHotTrack.CellTextBounds.clear(); }
  rtl::Integer MousePointInCellTextBoundIndex() const { return FHotTrack.PointInCellTextBoundIndex; }
  TAxisBarVd* HotTrackAxisBar() const { return FHotTrack.AxisBar; }
  void SetHotTrackAxisBar(TAxisBarVd* Value) { FHotTrack.AxisBar = Value; }
  rtl::TObject* HotTrackInCellControl() const { return FHotTrack.InCellControl; }
  void ResetTimer(rtl::Integer Interval);
  void StopTimer();
  bool TimerActive() const { return FTimer.Active; }
  virtual rtl::Integer GetCellTextBoundIndexAtPos(rtl::Integer ACol, rtl::Integer ARow, int X, int Y);
  virtual bool IsMouseOverImageLink();
  virtual bool IsMouseOverLink();
  virtual bool IsMouseOverDataLink();
  virtual void UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow);
  virtual void UpdateMouseCellTextBounds(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar);
  virtual void CalcCellTextBounds(const gfx::TPoint& CellSize, TAxisBarVd* Bar);

  // --- axis_grid_editor_gates.cpp: whether the editor may show, take a key or modify the cell, and the holder
  // side of edits that serve as cell editors.
  void LockEditor() { ++FEditor.LockCount; }
  void UnlockEditor() { --FEditor.LockCount; }
  rtl::Integer LockEditorCount() const { return FEditor.LockCount; }
  virtual bool CanModifyCellData();
  TDBAxisGridInplaceEdit* AxisInplaceEditor() const;
  bool IsInplaceEditorVisible() const;
  // The bar of the current cell, or nullptr.
  TAxisBarVd* SelectedAxisBar();
  bool CanEditShow() override;
  bool CanEditAcceptKey(char16_t Key) override;
  bool CanEditModify() override;
  TInplaceEdit* CreateInplaceEdit() override;
  bool EditorCanModify(ui::TControl* Editor) override;
  void GetEditorMouseDownInfo(ui::TPoint& Pos, int& Time) override;
  void EditorWndProc(ui::TControl* Editor, ui::TMessage& Message) override;
  void EditorKeyDown(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) override;
  void EditorKeyPress(ui::TControl* Editor, char16_t& Key) override;
  void EditorKeyUp(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) override;
  void FocusEditorWindow(ui::TWinControl* Control) override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  bool NeedBufferedPaint() override { return true; }
  void InvalidateEditor() override;

  // --- axis_grid_edit.cpp: the editor's text and the edit-button box of the current cell.
  const rtl::String& EditText() const { return FEditor.Text; }
  const rtl::Variant& EditKeyValue() const { return FEditor.KeyValue; }
  // The key the editor's lists chose for the cell's text.
  void SetEditKeyValue(const rtl::Variant& Value) { FEditor.KeyValue = Value; }
  // The text the bar gives the cell's editor.
  void SetEditText(const rtl::String& Value) { FEditor.Text = Value; }
  virtual TEditButtonsBoxVd* GetEditButtonsBox();
  virtual bool IsEditButtonsBoxVisible();
  virtual void CreateEditButtonControl(TEditButtonControlVd*& Control);
  // The centre's default action for the button; the bar comes sixth.
  virtual void EditButtonDefaultAction(ui::TWinControl* EditControl, TInCellPlaceBoxVd* PlaceBox,
                                       TEditButtonVd* EditButton, TEditButtonControlVd* EditButtonControl,
                                       const gfx::TRect& EditControlScreenRect, TAxisBarVd* AxisBar, bool IsMouseDown,
                                       bool& Handled);
  virtual void FormColumnSystemPopupMenu(TAxisBarVd* Bar, ui::TPopupMenu* Menu);
  virtual void HideEditButtonsBox();
  virtual void UpdateEditButtonsBox();
  virtual void UpdateData();
  void ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) override;
  rtl::Integer GetEditLimit() override;
  void SetEditText(rtl::Integer ACol, rtl::Integer ARow, const rtl::String& Value) override;
  void CurrentCellMoved(const TGridCoord& OldCurrent) override;
  rtl::Integer InplaceEditorButtonHeight() const { return FEditor.ButtonHeight; }
  void SetInplaceEditorButtonHeight(rtl::Integer Value) { FEditor.ButtonHeight = Value; }
  rtl::Integer InplaceEditorButtonWidth() const { return FEditor.ButtonWidth; }

  // --- axis_grid_paint.cpp: painting a data cell and its pieces.
  virtual gfx::TRect GetColCellRect(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar);
  virtual TGridCellFillStyleVd GetCellFillStyle();
  virtual void DrawDataCellBackground(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                      const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params);
  virtual void DrawDataCellContent(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                   const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params,
                                   const gfx::TRect& ContentRect);
  virtual void DrawGraphicCellData(gfx::TCanvas* ACanvas, TAxisBarVd* Bar, const gfx::TRect& ARect,
                                   gfx::TColor BrushColor, bool Fill, double Zoom);
  virtual void DrawCheckBoxCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool IsFlat,
                                ui::TCheckBoxState State);
  virtual void FillDataCellByStyle(const gfx::TRect& ARect, bool Selected, bool The3DRect,
                                   TAxisColCellParamsVd* Params);
  virtual void FillCellBackground(gfx::TCanvas* ACanvas, TGridCellFillStyleVd FillStyle, const gfx::TRect& ARect,
                                  bool Pressed, bool Selected, const gfx::TRect& ClipRect, bool The3DRect,
                                  bool IsFocused, gfx::TColor StartGradientColor);
  // Kind 1 fixed cells, 2 classic fixed cells, 3 gradient fixed cells.
  virtual void GetCustomStyleCellColors(gfx::TColor& FillColor, gfx::TColor& TextColor, gfx::TColor& GradientColor1,
                                        gfx::TColor& GradientColor2, rtl::Integer Kind, bool Selected, bool Pressed);
  virtual void GetCustomStyleGradientColors(gfx::TColor& StartColor, gfx::TColor& BrushColor, bool Selected,
                                            bool Pressed);
  virtual void WriteDataCellText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool FillRect, int DX,
                                 int DY, const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout,
                                 bool MultiLine, bool EndEllipsis, int LeftMarg, int RightMarg);
  virtual bool CheckFillDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                 const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params);
  virtual bool HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                                      TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont);
  virtual void DefaultDrawDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                   const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params);
  void FlatChanged() override;
  void DrawEditButton(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, TEditButtonStyleVd Style, gfx::TRect ButtonRect,
                      const gfx::TRect& ClipRect, rtl::Integer Down, bool IsFlat, bool DrawEdge, bool Active,
                      gfx::TColor FillColor, gfx::TBitmap* Glyph, rtl::Integer Transparency,
                      gfx::TCustomImageList* Images, rtl::Integer ImageIndex, bool DrawFace);
  // Highlighted takes no part in the drawing.
  void DrawCellFrame3D(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool Sunken, bool Highlighted, bool LeftSide,
                       bool RightBottomSides, bool IsFlat);
  void WriteCellText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool FillRect, int DX, int DY,
                     const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                     bool EndEllipsis, int LeftMarg, int RightMarg);
  // Text turned to read from bottom to top, as vertical titles show it.
  void WriteSimpleText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool FillRect, int DX, int DY,
                       const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                       bool EndEllipsis);
  void PaintButton(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, gfx::TColor FillColor,
                   TDrawButtonControlStyleVd Style, int DownButton, bool IsFlat, bool Active, bool Enabled,
                   ui::TCheckBoxState State);
  void DrawClipImage(gfx::TCustomImageList* Images, gfx::TBitmap* Bitmap, gfx::TCanvas* ACanvas,
                     const gfx::TRect& ARect, rtl::Integer ImageIndex, int DX, rtl::TAlignment Alignment,
                     const gfx::TRect& ClipRect);
  using TCustomGridVd::CellRect;
  gfx::TRect CellRect(rtl::Integer ACol, rtl::Integer ARow, bool IncludeCellLines);
  // In unscrolled coordinates.
  gfx::TRect CellRectAbs(rtl::Integer ACol, rtl::Integer ARow, bool IncludeCellLines);
  gfx::TRect ExcludeGridLines(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& SourceRect);
  gfx::TRect GetCellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2);

  // --- place_boxes.cpp: the controls of the visible cells.
  virtual TInCellPlaceBoxVd* GetCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow);
  virtual rtl::TObject* GetInCellControlAtPos(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar, int X, int Y);
  virtual bool IsDropDownCloseQueued(TInCellPlaceBoxVd* Box);
  virtual void UpdateCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar, TInCellPlaceBoxVd* Box);
  virtual void BuildCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& CellRect, TAxisBarVd* Bar,
                                 TInCellPlaceBoxVd* Box);
  virtual void UpdatePlaceBoxListForCell(rtl::Integer ACol, rtl::Integer ARow, TInCellPlaceBoxVd* Box);
  void DrawPlaceBoxControls(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                            const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params);
  TCellPlaceBoxVisibleListVd* CellPlaceBoxVisibleList() const { return FCellPlaceBoxVisibleList.get(); }
  TInCellPlaceBoxVd* MouseDownInCellPlaceBox() const { return FPress.MouseDownInCellPlaceBox; }
  void SetMouseDownInCellPlaceBox(TInCellPlaceBoxVd* Value) { FPress.MouseDownInCellPlaceBox = Value; }
  // The cell of the last press, kept by the data grid; (-1, -1) when none.
  TGridCoord PressedCell() const { return FPress.PressedCell; }
  void SetPressedCell(const TGridCoord& Value) { FPress.PressedCell = Value; }
  // Where (a client point) and when (the message time) a mouse button last went down on the
  // grid, which a cell editor fetches once to tell the second click of a double click.
  void SetDownMouseMessage(const gfx::TPoint& Pos, rtl::Integer Time) {
    FPress.DownMousePos = Pos;
    FPress.DownMouseMessageTime = Time;
  }
  // Shows the cell button's drop-down form, when one is configured, for the place box;
  // ARect is the cell on the screen. Answers Handled.
  bool OpenCellDropDownForm(TInCellPlaceBoxVd* Box, TCellButtonVd* CellButton, TAxisBarVd* Bar,
                            const gfx::TRect& ARect, bool& Handled);

  // --- axis_grid_hints.cpp: the default data hint.
  virtual void DefaultFillDataHintShowInfo(const gfx::TPoint& CursorPos, const TGridCoord& Cell, TAxisBarVd* Bar,
                                           TDBAxisGridDataHintParamsVd* Params);
  // The one font the grid's hints show in, handed to the hint window as its hint data: the
  // default data hint writes the cell's font into it. Nil until the first hint makes it.
  [[nodiscard]] gfx::TFont* HintFont() const { return FHintFont.get(); }
  gfx::TFont* EnsureHintFont();

  // --- field_picture.cpp: a cell's picture read out of its blob field.
  // A new picture of the bar's blob field; the caller owns it.
  gfx::TPicture* LoadFieldPicture(TAxisBarVd* Bar);

  // --- axis_grid_virtuals.cpp: the axis grid's defaults for operations it introduces, which the data grid
  // overrides.
  virtual bool CellEditorCanModify();
  virtual void FetchDownMouseMessage(gfx::TPoint& Pos, rtl::Integer& Time);
  virtual void CellEditorKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  virtual void CellEditorKeyPress(rtl::Char& Key);
  virtual void CellEditorKeyUp(rtl::Word& Key, ui::TShiftState Shift);
  virtual void CellEditorWndProc(ui::TMessage& Message);
  virtual bool CanEditByAllowedOperations();
  virtual rtl::String GetBarsPropertyName();
  virtual bool CanEditColumnData(rtl::Integer DataCol);
  virtual bool CanEditAcceptFilterKey();
  virtual bool CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State);
  virtual rtl::TAlignment GetDefaultTitleAlignment();
  virtual gfx::TColor GetDefaultTitleColor();
  virtual TAxisBarVd* GetAxisBarAtPos(int X, int Y);
  virtual TAxisColCellParamsVd* GetColCellParamsVd();
  virtual rtl::Integer GetEditorTextLeftMargin(TAxisBarVd* Bar);
  virtual rtl::Integer GetCellButtonTransparency(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar,
                                                 TAxisColCellParamsVd* Params, TEditButtonVd* Button);
  virtual win::WPARAM GetDeferLayoutWParam();
  virtual rtl::Integer GetSelectedIndex();
  virtual gfx::TColor GetGrayHighlightColor();
  virtual TSortMarkerStyleVd GetSortMarkerStyle();
  virtual gfx::TFont* GetTitleFont();
  virtual bool IsCustomStyleActive();
  virtual bool BlankCellHas3DLook();
  virtual bool IsMemTableSupported();
  virtual void AxisBarRemoving(TAxisBarVd* Bar);
  virtual void DataChanged();
  virtual void EditButtonClick();
  virtual void GetCellParams(TAxisBarVd* Bar, gfx::TFont* AFont, gfx::TColor& Background, TGridDrawState State);
  virtual void ExtendThemedCellRect(gfx::TRect& ARect, bool Right, bool Bottom);
  virtual void AxisBarLookupDataChanged(TAxisBarVd* Bar);
  virtual void HandleDataScroll(rtl::Integer Distance);
  virtual void UpdateBarsMetrics();
  virtual void SetSelectedIndex(rtl::Integer Value);
  virtual void SetTitleFont(gfx::TFont* Value);
  virtual void SyncCurrentCellToRecord();
  virtual rtl::Integer GetCellTreeElmentsAreaWidth();
  virtual void CancelEditing();
  gfx::TRect GetEditRect(rtl::Integer ACol, rtl::Integer ARow) override;
  rtl::String GetEditMask(rtl::Integer ACol, rtl::Integer ARow) override;
  rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow) override;

 protected:
  // --- axis_grid_create.cpp: creation and destruction, the parts made at creation.
  void CreateWnd() override;
  // The in-memory-table interface the grid reads through; nil while it has none.
  [[nodiscard]] IMemTableVd* GetIntMemTable() const { return FIntMemTable; }
  // Written by a descendant that asks its dataset for the table; it keeps the table alive.
  void SetIntMemTable(IMemTableVd* Value) { FIntMemTable = Value; }
  // A grid made without a design-time controller says so before its parts are made.
  [[nodiscard]] bool NoDesigntControler() const { return FDesign.NoDesigntControler; }
  void SetNoDesigntControler(bool Value) { FDesign.NoDesigntControler = Value; }

  // --- axis_grid_layout.cpp: the layout locks and the rebuilding of bars and field map.
  void Loaded() override;
  // The last EndUpdate has let the updates go, after a layout asked for meanwhile ran: what a
  // descendant held back while they were locked is applied here. Not while destroying.
  virtual void UpdatesUnlocked();
  // The layout a DeferLayout posted: run now, or posted again while a layout is locked.
  // FromOpenList: it was posted while the list of an editor of a descendant's part was open.
  virtual void RunDeferredLayout(bool FromOpenList);

  // --- axis_grid_fields.cpp: fields, bars by name and the selected field, the data link's calls.
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

  // --- axis_grid_stream.cpp: the bars in the form stream, and scaling with the form and the font.
  void DefineProperties(rtl::TFiler* Filer) override;
  // The grid's state read whole or not at all as far as its bars go: a stream that breaks
  // leaves the bars the grid had, and its EReadError tells the byte where it broke.
  void ReadState(rtl::TReader* Reader) override;
  void ChangeScale(int M, int D) override;
  void FontChanged() override;

  // --- axis_grid_focus.cpp: focus, the input method and the self-drawn border.
  void CreateParams(ui::TCreateParams& Params) override;
  void WndProc(ui::TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;

  // --- axis_grid_mouse.cpp: the part of the hot cell's content under the mouse.
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  // A descendant that hit-tests the parts of its own cells stores what is under the mouse.
  void SetMousePointInCellTextBoundIndex(rtl::Integer Value) { FHotTrack.PointInCellTextBoundIndex = Value; }
  void SetHotTrackInCellControl(rtl::TObject* Value) { FHotTrack.InCellControl = Value; }

  // --- axis_grid_editor_gates.cpp: whether the editor may show, take a key or modify the cell.
  bool IsSpecialKeyWanted(rtl::Word Key) override;

  // --- axis_grid_paint.cpp: painting a data cell and its pieces.
  void Paint() override;
  // The steps of DrawDataCellContent a grid draws its own way. R is the content rectangle on
  // the canvas.
  // What lies under the kind's drawing: the themed selection and the bar's image strip, past
  // which R shrinks. Bar may be nil.
  virtual void DrawDataCellUnderlay(const TGridCoord& Cell, TAxisBarVd* Bar, TAxisColCellParamsVd* Params,
                                    gfx::TRect& R);
  // Where a check box sits in R: centred where R is larger, else at its top left.
  [[nodiscard]] virtual gfx::TRect DataCellCheckBoxRect(const gfx::TRect& R);
  // After the kind has drawn into R; WordWrap tells how a text was written.
  virtual void DataCellContentDrawn(TAxisBarVd* Bar, TBarKindDrawingVd Drawing, TAxisColCellParamsVd* Params,
                                    const gfx::TRect& R, bool WordWrap);
  // Fills R in the brush unless the cell is filled already, and notes it filled.
  void FillDataCellOnce(TAxisColCellParamsVd* Params, const gfx::TRect& R);
  // Whether wrapped text has room in a row: the data grid's layout measures it.
  [[nodiscard]] bool GetAllowWordWrap() const { return FLook.AllowWordWrap; }
  void SetAllowWordWrap(bool Value) { FLook.AllowWordWrap = Value; }

  // --- place_boxes.cpp: the controls of the visible cells.
  void CancelMode() override;

 private:
  // --- axis_grid_create.cpp: creation and destruction, the parts made at creation.
  // Named apart from the base's Destroying(), which marks the component: a getter of the
  // same name would hide it, and a call meant to mark would read the state and drop it.
  [[nodiscard]] bool IsDestroying() const { return ComponentState().Contains(rtl::csDestroying); }
  [[nodiscard]] bool IsLoading() const { return ComponentState().Contains(rtl::csLoading); }

  // --- axis_grid_layout.cpp: the layout locks and the rebuilding of bars and field map.
  void WMDeferLayout(ui::TMessage& Message);
  void DeleteUnstoredBars();
  void RebuildDefaultBars();
  bool BindsBarFields() const;
  void LayOutAppendedBar(TAxisBarVd* Bar);

  // --- axis_grid_stream.cpp: the bars in the form stream, and scaling with the form and the font.
  void ReadBars(rtl::TReader* Reader);
  void PutBackBarsBeforeRead();
  void WriteBars(rtl::TWriter* Writer);
  bool BarsStored(rtl::TFiler* Filer);
  void SkipDesignInfo(rtl::TReader* Reader);

  // --- axis_grid_focus.cpp: focus, the input method and the self-drawn border.
  void WMNCCalcSize(ui::TMessage& Message);
  void WMNCPaint(ui::TMessage& Message);
  void CMSysColorChange(ui::TMessage& Message);

  // --- axis_grid_editor_gates.cpp: whether the editor may show, take a key or modify the cell.
  void WMImeStartComposition(ui::TMessage& Message);
  void WMCommand(ui::TMessage& Message);

  // --- place_boxes.cpp: the controls of the visible cells.
  void InvalidatePlaceBoxes();

  // The parts the grid alone frees. The bars, the data link, the frame's border and the
  // visible cells' boxes go earlier, in Destroy, where their order is given.
  rtl::Owned<TGridAxisBarsVd> FAxisBars;
  // While the grid's state is read: where the bars it had wait once the stream's replace
  // them (FBarsParked), to come back if the read fails.
  rtl::Owned<TGridAxisBarsVd> FBarsBeforeRead;
  bool FBarsParked = false;
  rtl::Owned<TAxisColCellParamsVd> FColCellParamsVd;
  rtl::Owned<TAxisBarDefValuesVd> FColumnDefValues;
  rtl::Owned<TAxisGridDataLinkVd> FDataLink;
  rtl::Owned<gfx::TFont> FDummiFont;
  rtl::Owned<TDynVarsVd> FDynProps;
  // Made on the first data hint that needs it.
  rtl::Owned<gfx::TFont> FHintFont;
  rtl::Owned<TAxisBarsVdList> FVisibleAxisBars;
  rtl::Owned<TCellPlaceBoxVisibleListVd> FCellPlaceBoxVisibleList;
  IMemTableVd* FIntMemTable = nullptr;

  TAxisGridLayoutStateVd FLayout;
  TAxisGridImeStateVd FIme;
  TAxisGridFrameStateVd FFrame;
  TAxisGridFocusStateVd FFocus;
  TAxisGridLookVd FLook;
  TAxisGridEditRightsStateVd FEditRights;
  TAxisGridEventsVd FEvents;
  TAxisGridDesignStateVd FDesign;
  TAxisGridHotTrackVd FHotTrack;
  TAxisGridTimerStateVd FTimer;
  TAxisGridEditorVd FEditor;
  TAxisGridPressStateVd FPress;
};

// Where a picture of PW × PH shows in a cell's rectangle R: shrunk into R keeping its
// aspect ratio when larger (the shrunk side taken to the nearest pixel, halves to even),
// kept at its size when not, and centred.
gfx::TRect FitPictureInCellVd(const gfx::TRect& R, int PW, int PH);

// Write and read a base grid's options from outside it.
void SetGridOptionsVd(TCustomGridVd* Grid, TGridOptionsVd Options);
TGridOptionsVd GetGridOptionsVd(TCustomGridVd* Grid);

}  // namespace vd
