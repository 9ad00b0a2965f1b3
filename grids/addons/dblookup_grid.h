#pragma once
// The lookup grid: a data grid turned into a lookup list. Its own data link (ListLink) shows
// the records of a list dataset, one field of those records is the key, one or more are
// shown, and the row whose key equals KeyValue is the selected one. The key may be bound to
// fields of a second, edited dataset (DataSource, DataField), directly or through one lookup
// field of it. Typed characters search the list field; an optional special row above the
// data rows stands for a key value of its own (an empty choice, say). The drop-down box of
// the axis grid's lookup cells holds a grid derived from this one.
//
// The grid's RowCount, Options, ReadOnly, DataSource, AutoFitColWidths and UseMultiTitle are
// the lookup list's own and hide the data grid's members of the same names: code of this
// class reaches the data grid's through a qualified name (TCustomGridVd::RowCount() is the
// number of grid rows, TCustomDBGridVd::Options() the data grid's option set,
// TCustomDBAxisGridVd::DataSource() the list's source).

#include <cstdint>
#include <vector>

#include "components/base/object_list.h"
#include "components/tools/data/field_list_values.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/gfx/font.h"
#include "platform/rtl/variant.h"

namespace vd {

class TDBLookupGridVd;
class TGridHighlightTextParamsVd;

// The tick (GetTickCountVd, milliseconds) of the last search key of any lookup grid; 0 at
// start. A key more than 2000 ms after it starts a new search text.
extern std::uint32_t SearchTickCount;

// --- dblookup_grid_columns.cpp: the link to the edited dataset.
class TLookupGridDataLinkVd : public db::TDataLink {
  RTL_CLASS(TLookupGridDataLinkVd, db::TDataLink)
 public:
  explicit TLookupGridDataLinkVd(TDBLookupGridVd* Grid) : FDBLookupGrid(Grid) {}
  [[nodiscard]] TDBLookupGridVd* DBLookupGrid() const { return FDBLookupGrid; }
  // The grid clears it before it frees the link; every reaction is then silent.
  void SetDBLookupGrid(TDBLookupGridVd* Value) { FDBLookupGrid = Value; }

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void RecordChanged(db::TField* Field) override;
  void FocusControl(db::TField** Field) override;

 private:
  TDBLookupGridVd* FDBLookupGrid;
};

// --- dblookup_grid_columns.cpp: one column's cell of the special row. Colour, font and text
// follow the special row (the column's cell text) until they are given values of their own.
class TGridColumnSpecCellVd : public rtl::TPersistent {
  RTL_CLASS(TGridColumnSpecCellVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridColumnSpecCellVd, rtl::TPersistent, RTL_PROP(Text).Stored(&TGridColumnSpecCellVd::TextAssigned),
                RTL_PROP(Color).Stored(&TGridColumnSpecCellVd::ColorAssigned),
                RTL_PROP(Font).Stored(&TGridColumnSpecCellVd::FontAssigned), RTL_PROP(ImageIndex).Default(-1))
 public:
  explicit TGridColumnSpecCellVd(rtl::TPersistent* Owner) : FOwner(Owner) {}
  void Construct() override;
  void Destroy() override;
  // From another cell: its effective text and colour, and its font only when assigned.
  void Assign(rtl::TPersistent* Source) override;

  // What an unassigned property reads: the special row's, when the owner is a lookup-grid
  // column in a grid; else the cell's own.
  [[nodiscard]] virtual gfx::TColor DefaultColor();
  [[nodiscard]] virtual gfx::TFont* DefaultFont();
  [[nodiscard]] virtual rtl::String DefaultText();

  [[nodiscard]] gfx::TColor Color();
  void SetColor(gfx::TColor Value);
  // Unassigned, the own font receives a silent copy of the default and stays unassigned.
  [[nodiscard]] gfx::TFont* Font();
  void SetFont(gfx::TFont* Value);
  [[nodiscard]] rtl::String Text();
  void SetText(const rtl::String& Value);
  [[nodiscard]] rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value) { FImageIndex = Value; }
  [[nodiscard]] bool ColorAssigned() const { return FColorAssigned; }
  [[nodiscard]] bool FontAssigned() const { return FFontAssigned; }
  [[nodiscard]] bool TextAssigned() const { return FTextAssigned; }

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }
  void FontChanged(rtl::TObject* Sender);

  rtl::TPersistent* FOwner;
  rtl::Owned<gfx::TFont> FFont;
  gfx::TColor FColor = gfx::clWindow;
  rtl::String FText;
  rtl::Integer FImageIndex = -1;
  bool FColorAssigned = false;
  bool FFontAssigned = false;
  bool FTextAssigned = false;
};

// --- dblookup_grid_columns.cpp: the lookup grid's column. Moving an automatic column keeps
// ListFieldIndex on its field, the special-row texts with their columns and ListField in
// the new order.
class TDBLookupGridColumnVd : public TColumnVd {
  RTL_CLASS(TDBLookupGridColumnVd, TColumnVd)
  RTL_PUBLISHED(TDBLookupGridColumnVd, TColumnVd, RTL_PROP(FieldName),
                RTL_PROP(Alignment).Stored(&TAxisBarVd::IsAlignmentStored), RTL_PROP(AutoFitColWidth).Default(true),
                RTL_PROP(Checkboxes).Stored(&TAxisBarVd::IsCheckboxesStored),
                RTL_PROP(Color).Stored(&TAxisBarVd::IsColorStored),
                RTL_PROP(EndEllipsis).Stored(&TAxisBarVd::IsEndEllipsisStored),
                RTL_PROP(Font).Stored(&TAxisBarVd::IsFontStored), RTL_PROP(ImageList),
                RTL_PROP(KeyList).Stored(&TAxisBarVd::IsKeyListStored), RTL_PROP(MaxWidth).Default(0),
                RTL_PROP(MinWidth).Default(0), RTL_PROP(NotInKeyListIndex).Default(-1),
                RTL_PROP(PickList).Stored(&TAxisBarVd::IsPickListStored), RTL_PROP(PopupMenu),
                RTL_PROP(ShowImageAndText).Default(false), RTL_PROP(SpecCell), RTL_PROP(Tag).Default(0),
                RTL_PROP_READONLY(Title), RTL_PROP(ToolTips).Stored(&TAxisBarVd::IsToolTipsStored),
                RTL_PROP(Visible).Default(true),
                RTL_PROP_AS(Width, &TColumnVd::Width, &TColumnVd::SetWidth).Stored(&TDBLookupGridColumnVd::WidthStored))
 public:
  explicit TDBLookupGridColumnVd(rtl::TCollection* Collection) : TColumnVd(Collection) {}
  void Construct() override;
  void Destroy() override;

  [[nodiscard]] TGridColumnSpecCellVd* SpecCell() const { return FSpecCell.get(); }
  void SetSpecCell(TGridColumnSpecCellVd* Value);
  // The owning lookup grid; nil outside one.
  [[nodiscard]] TDBLookupGridVd* Grid() const;
  void SetIndex(rtl::Integer Value) override;
  // An automatic column keeps the width in itself, not in its field's DisplayWidth.
  void SetWidth(rtl::Integer Value) override;

 protected:
  bool WidthStored() const { return const_cast<TDBLookupGridColumnVd*>(this)->IsWidthStored(); }
  // The special row's cell texts in column order, the one at FromIndex moved to ToIndex,
  // written back with the quoting CellsText splits by.
  void MoveSpecRowCellText(rtl::Integer FromIndex, rtl::Integer ToIndex);

  rtl::Owned<TGridColumnSpecCellVd> FSpecCell;
};

// --- dblookup_grid_columns.cpp: the lookup grid's column defaults; nothing of its own.
class TDBLookupGridColumnDefValuesVd : public TColumnDefValuesVd {
  RTL_CLASS(TDBLookupGridColumnDefValuesVd, TColumnDefValuesVd)
 public:
  explicit TDBLookupGridColumnDefValuesVd(TCustomDBAxisGridVd* Grid) : TColumnDefValuesVd(Grid) {}
};

class TDBLookupGridVd : public TCustomDBGridVd {
  RTL_CLASS(TDBLookupGridVd, TCustomDBGridVd)
 public:
  // --- dblookup_grid.cpp: construction, properties, the binding to the edited dataset and to
  // the list, the key and the selected item, and the messages.
  explicit TDBLookupGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // The edited dataset's source; the list's is ListSource. It hides the grouping host's
  // DataSource on purpose: the data grid's own code keeps reading the list's source there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  [[nodiscard]] db::TDataSource* DataSource() const;
#pragma GCC diagnostic pop
  void SetDataSource(db::TDataSource* Value) override;
  [[nodiscard]] const rtl::String& DataField() const { return FDataFieldName; }
  void SetDataField(const rtl::String& Value);
  // The first data field; nil when none.
  [[nodiscard]] db::TField* Field() const;
  // Empty in lookup mode.
  [[nodiscard]] rtl::String KeyField() const;
  void SetKeyField(const rtl::String& Value);
  [[nodiscard]] const rtl::Variant& KeyValue() const { return FKeyValue; }
  void SetKeyValue(const rtl::Variant& Value);
  // Nil in lookup mode.
  [[nodiscard]] db::TDataSource* ListSource() const;
  void SetListSource(db::TDataSource* Value);
  [[nodiscard]] const rtl::String& ListField() const { return FListFieldName; }
  void SetListField(const rtl::String& Value);
  [[nodiscard]] rtl::Integer ListFieldIndex() const { return FListFieldIndex; }
  // Stored without a refresh.
  void SetListFieldIndex(rtl::Integer Value) { FListFieldIndex = Value; }
  [[nodiscard]] TFieldListVd* ListFields() const { return FListFields.get(); }
  [[nodiscard]] bool ListActive() const { return FListActive; }
  [[nodiscard]] const rtl::String& SelectedItem() const { return FSelectedItem; }
  [[nodiscard]] TAxisGridDataLinkVd* ListLink() const { return TCustomDBAxisGridVd::DataLink(); }
  [[nodiscard]] TLookupGridDataLinkVd* LookupDataLink() const { return FDataLink.get(); }
  [[nodiscard]] bool ReadOnly() const;
  void SetReadOnly(bool Value);
  [[nodiscard]] const rtl::String& SearchText() const { return FSearchText; }
  void SetSearchText(const rtl::String& Value) { FSearchText = Value; }
  [[nodiscard]] TSpecRowVd* SpecRow() const { return FSpecRow.get(); }
  void SetSpecRow(TSpecRowVd* Value);
  [[nodiscard]] TDBLookupGridVdOptions Options() const { return FOptions; }
  void SetOptions(TDBLookupGridVdOptions Value);
  [[nodiscard]] db::TField* CurListField() const { return FListField; }
  [[nodiscard]] bool LookupMode() const { return FLookupMode; }
  [[nodiscard]] const TFieldsArrVd& DataFields() const { return FDataFields; }
  [[nodiscard]] const TFieldsArrVd& KeyFields() const { return FKeyFields; }
  [[nodiscard]] const TFieldsArrVd& MasterFields() const { return FMasterFields; }
  [[nodiscard]] const rtl::String& MasterFieldNames() const { return FMasterFieldNames; }
  [[nodiscard]] bool KeySelected() const { return FKeySelected; }
  [[nodiscard]] bool KeyRowVisible() const { return FKeyRowVisible; }
  [[nodiscard]] bool HasFocus() const { return FHasFocus; }
  [[nodiscard]] bool Popup() const { return FPopup; }
  // The list link's buffered records and the buffer index of the list's current record.
  [[nodiscard]] rtl::Integer RecordIndex() const { return FRecordIndex; }
  [[nodiscard]] rtl::Integer ListRecordCount() const { return FRecordCount; }
  [[nodiscard]] TGridHighlightTextParamsVd* HighlightTextParams() const { return FHighlightTextParams.get(); }

  // False unless the list is active and the grid not read-only; then True without an
  // edited source, else only when every master field can be modified.
  virtual bool CanModifyKey();
  virtual bool CanLocateKeyValue(const TFieldsArrVd& KeyFields, const rtl::Variant& KeyValue);
  // The key changed: the special row, the list's position and the selected item follow.
  virtual void KeyValueChanged();
  // The list's buffer index, record count and KeySelected; the scroll bars and layout.
  virtual void ListLinkDataChanged();
  // The key becomes Value: written to the master fields when there are any (it then comes
  // back through the edited record), else to KeyValue; then the current cell follows, the
  // grid repaints and Click fires.
  virtual void SelectKeyValue(const rtl::Variant& Value);
  virtual void SpecRowChanged(rtl::TObject* Sender);
  virtual void UpdateDataFields();
  virtual void UpdateListFields();
  virtual void UpdateSelectedItem(bool Found);
  // Whether the list dataset is being moved by the grid itself (keys, mouse, wheel, scroll
  // bar, search, locate), so that owners can tell those moves from others.
  virtual bool InrenalListDataChanging();
  // Moves the list to the key record; errors are swallowed and answer False.
  virtual bool LocateKey();

  // The special row takes the key; the list goes nowhere.
  void SelectSpecial();
  // The list's current record becomes the key.
  void SelectCurrent();
  // The edited record changed (Field nil: all of it); the key follows the master fields.
  void DataLinkRecordChanged(db::TField* Field);
  // Internal list moves nest inside this bracket.
  void BeginListDataChange() { ++FInrenalListDataChanging; }
  void EndListDataChange() { --FInrenalListDataChanging; }
  // Raise the data layer's errors named after them.
  void CheckNotCircular();
  void CheckNotFixed();

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void Dispatch(ui::TMessage& Message) override;
  virtual void WMGetDlgCode(ui::TMessage& Message);
  virtual void WMSetFocus(ui::TMessage& Message);
  virtual void WMKillFocus(ui::TMessage& Message);
  // The cursor stays as it is over the special row.
  bool KeepsCursor() override;
  virtual void CMRecreateWnd(ui::TMessage& Message);
  // The grid's own hint is its text for every cell.
  void PrepareHintInfo(ui::THintInfo* Info) override;
  void SetLookupMode(bool Value);

 public:
  // The data-link reactions and the field map: the list's fields are ListFields.
  TGridAxisBarsVd* CreateAxisBars() override;
  TAxisBarDefValuesVd* CreateAxisBarDefValues() override;
  void LinkActive(bool Value) override;
  void DataChanged() override;
  void HandleDataScroll(rtl::Integer Distance) override;
  void LayoutChanged() override;
  void DefineFieldMap() override;
  void GetDataSetFieldList(std::vector<db::TField*>& List) override;
  bool IsExtendedScrolling() override;
  // Only the key row shows the focus frame.
  bool IsDrawFocusFrame() override;

  // --- dblookup_grid_keys.cpp: the current cell following the key, the incremental search,
  // the keys, the mouse and the automatic scrolling of a drag past the rows.
  void SyncCurrentCellToRecord() override;
  // Typed characters fed by a descendant or an owner; one call carries one code point.
  virtual void ProcessSearchKey(char32_t Key);
  // The record under the client point (X, Y) becomes the key; the special row's strip
  // selects the special row.
  void SelectItemAt(int X, int Y);
  // The buffer row (from 0) whose key equals KeyValue; -1 when none.
  rtl::Integer GetKeyRecordRow();
  void SelectionAutoScroll() override;
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  // The last Y of a tracking mouse move.
  [[nodiscard]] rtl::Integer MousePos() const { return FMousePos; }

  // --- dblookup_grid_columns.cpp: the columns, as lookup-grid columns.
  [[nodiscard]] TDBLookupGridColumnVd* LookupColumn(rtl::Integer Index) const;

  // --- dblookup_grid_sizing.cpp: whole-row heights, RowCount, the titles, fitting the
  // control to its columns, the vertical scroll bar and the scroll and wheel commands.
  virtual rtl::Integer GetBorderHeight();
  virtual rtl::Integer GetDataRowHeight();
  virtual rtl::Integer GetSpecRowHeight();
  [[nodiscard]] rtl::Integer GetTitleRowsHeight();
  // The control's width follows a column the user sized.
  virtual void SetColResizedControlWidth(rtl::Integer NewControlWidth);
  virtual void ListLayoutChanged();
  // Whether the control's height is made of whole rows.
  virtual bool AutoHeight();
  virtual rtl::Integer AdjustHeight(rtl::Integer OfferedHeight);
  virtual rtl::Integer CalcAutoHeightForRowCount(rtl::Integer NewRowCount);
  // Data rows the height is made for (1..100); TCustomGridVd::RowCount() counts grid rows.
  [[nodiscard]] rtl::Integer RowCount() const { return FRowCount; }
  void SetRowCount(rtl::Integer Value);
  [[nodiscard]] bool ShowTitles() const;
  void SetShowTitles(bool Value);
  [[nodiscard]] bool UseMultiTitle() const { return TCustomDBGridVd::UseMultiTitle(); }
  void SetUseMultiTitle(bool Value);
  [[nodiscard]] bool AutoFitColWidths() const { return FLGAutoFitColWidths; }
  void SetAutoFitColWidths(bool Value);
  [[nodiscard]] rtl::Integer GetColumnsWidthToFit();
  gfx::TRect DataRect();
  [[nodiscard]] rtl::Integer SpecRowHeight() const { return FSpecRowHeight; }
  bool CanResize(int& NewWidth, int& NewHeight) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void CreateWnd() override;
  void RecalcRowLayout() override;
  void ColWidthsChanged() override;
  void GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) override;
  void VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  // The data grid fits its columns to the width also while a resize of an automatically
  // fitted lookup grid is handled.
  bool IsAutoFitColWidths() override;

 protected:
  virtual void WMSize(ui::TMessage& Message);
  // The line under each row when dgRowLines: a data row's share, and the one line the
  // whole height adds for the title row.
  [[nodiscard]] rtl::Integer RowLineAllowance() const;
  [[nodiscard]] bool SpecRowShowing() const;
  // dghAutoFitRowHeight with an active list: the rows have heights of their own.
  bool RowHeightsFitText();
  // The height of whole rows OfferedHeight holds, Rows their count (at least 1); refreshes
  // FSpecRowHeight.
  rtl::Integer WholeRowsHeight(rtl::Integer OfferedHeight, rtl::Integer& Rows);

  // Set while a resize refits the columns.
  bool FSizeFitting = false;

 public:
  // --- dblookup_grid_paint.cpp: the key row's colours, the special row drawn in the row
  // under the titles, and the column font colour.
  bool HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                              TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) override;
  // Nothing unless IsKeyCell; else BackColor and the font colour of a selected cell.
  virtual void HighlightLookupGridCellColor(rtl::Integer DataCol, rtl::Integer DataRow, gfx::TFont* AFont,
                                            gfx::TColor& BackColor, TGridDrawState State, const rtl::String& Text,
                                            bool IsKeyCell);
  // One more under-title row while the special row is visible: the special row.
  [[nodiscard]] rtl::Integer UnderTitleFilterRowCount() const override;
  bool CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State) override;
  void DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                        TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                        rtl::Integer DataCol) override;
  gfx::TColor ColumnFontColorFromStyle(TColumnVd* Column, TGridDrawState State) override;
  // The grid row of the special row while it shows.
  [[nodiscard]] bool IsSpecRow(rtl::Integer ARow) const;

 protected:
  // --- dblookup_grid.cpp: the grid's state.
  rtl::String FDataFieldName;
  TFieldsArrVd FDataFields;
  rtl::Owned<TLookupGridDataLinkVd> FDataLink;
  bool FHasFocus = false;
  rtl::String FKeyFieldName;
  TFieldsArrVd FKeyFields;
  bool FKeyRowVisible = false;
  bool FKeySelected = false;
  rtl::Variant FKeyValue;
  bool FListActive = false;
  db::TField* FListField = nullptr;
  rtl::Integer FListFieldIndex = 0;
  rtl::String FListFieldName;
  rtl::Owned<TFieldListVd> FListFields;
  bool FLockPosition = false;
  bool FLookupMode = false;
  rtl::Owned<db::TDataSource> FLookupSource;
  rtl::String FMasterFieldNames;
  TFieldsArrVd FMasterFields;
  rtl::Integer FMousePos = 0;
  TDBLookupGridVdOptions FOptions;
  // True in the drop-down box's grid: clicks do not take the focus.
  bool FPopup = false;
  rtl::Integer FRecordCount = 0;
  rtl::Integer FRecordIndex = 0;
  rtl::Integer FRowCount = 0;
  rtl::String FSearchText;
  rtl::String FSelectedItem;
  rtl::Owned<TSpecRowVd> FSpecRow;
  rtl::Owned<TGridHighlightTextParamsVd> FHighlightTextParams;
  rtl::Integer FInrenalListDataChanging = 0;
  bool FInternalHeightSetting = false;
  bool FInternalWidthSetting = false;
  bool FLGAutoFitColWidths = false;
  rtl::Integer FSpecRowHeight = 0;
};

}  // namespace vd
