#pragma once
// A column of the data grid: the axis grid's bar with widths of its own, a title that sorts,
// footers and a title filter, the cell-parameter hooks, row heights for wrapped text and
// pictures, a per-record lookup cache, and its place inside a row panel.

#include <algorithm>
#include <vector>

#include "components/tools/data/field_value_list.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/paint/cell_buttons.h"
#include "grids/dbgrid/paint/cell_draw_events.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/column_lookup_data.h"
#include "grids/dbgrid/columns/column_events.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/data/data_hint_params.h"

namespace vd {

class TCustomDBGridVd;
class TColumnVd;
class IMemTableVd;
class TColumnFooterVd;
class TColumnFootersVd;
class TColumnTitleVd;
class TSTColumnFilterVd;

// Where a column sits inside a row panel (several columns laid out in one row cell).
struct TColumnVdInRowPanelPlacement {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Integer DataCellLeft = 0;
  rtl::Integer DataCellWidth = 0;
};

using TColumnGetCellParamsEventVd =
    rtl::Event<void(rtl::TObject* Sender, bool EditMode, TColCellParamsVd* Params)>;
using TDBGridDropDownBoxApplyTextFilterEventVd =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, db::TDataSet* DataSet, const rtl::String& FieldName,
                    TLSAutoFilterTypeVd Operation, const rtl::String& FilterText)>;

// The value a row of Column is compared by where duplicates hide; KeyValue comes in as the
// cell's text.
using TDBGridVdColumnGroupGetKeyValueEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TColumnVd* Column, rtl::Variant& KeyValue)>;
// The text a group of Column's values shows for the node; KeyValueAsText comes in as the
// column's display text of the group's record.
using TDBGridVdColumnGroupGetKeyValueAsTextEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TColumnVd* Column, TGroupDataTreeNodeVd* GroupDataTreeNode,
                    const rtl::Variant& KeyValue, rtl::String& KeyValueAsText)>;
// Whether the cell showing Text gets the required mark; DrawState comes in as the grid's
// answer.
using TOnColumnCheckDrawRequiredStateEventVd =
    rtl::Event<void(rtl::TObject* Sender, const rtl::String& Text, bool& DrawState)>;

// One column of the data grid: the field it shows, its title, width, footers, title filter,
// pick and key lists, lookup and cell buttons.
class TColumnVd : public TBaseColumnVd {
  RTL_CLASS(TColumnVd, TBaseColumnVd)
 public:
  // The virtual operations this class adds, in the order of its table of operations:
  // CreateFooter, CreateFooters, CreateSTFilter, GetLookupValueForRecord, SetHideDuplicates,
  // OptimizeWidth.

  // --- column_parts.cpp: making and freeing the title, the footers and the title filter the
  // column owns, and handing them out.

  // A column in the grid's column collection; made by the collection's Add.
  explicit TColumnVd(rtl::TCollection* Collection);
  ~TColumnVd() override;
  void Construct() override;
  TAxisBarTitleVd* CreateTitle() override;
  // Makes the column's single footer; a derived column may make its own kind.
  virtual TColumnFooterVd* CreateFooter();
  // Makes the column's collection of footers (a footer per footer row).
  virtual TColumnFootersVd* CreateFooters();
  // Makes the column's condition of the title filter row.
  virtual TSTColumnFilterVd* CreateSTFilter();
  // The column's title: caption, sort marker, title button, font and colour.
  [[nodiscard]] TColumnTitleVd* Title() const;
  // The footer of the first footer row (SetFooterRowCount); what it shows is its ValueType.
  [[nodiscard]] TColumnFooterVd* Footer() const { return FFooter.get(); }
  void SetFooter(TColumnFooterVd* Value);
  // The footers of the column when the grid has more than one footer row, one per row.
  [[nodiscard]] TColumnFootersVd* Footers() const { return FFooters.get(); }
  void SetFooters(TColumnFootersVd* Value);
  // Footers[Index] when there is one, else the single footer.
  [[nodiscard]] TColumnFooterVd* UsedFooter(rtl::Integer Index) const;
  // The column's condition in the title filter row (its Expression, what the user typed).
  [[nodiscard]] TSTColumnFilterVd* STFilter() const { return FSTFilter.get(); }
  // The title filter's key field; "" without a filter.
  [[nodiscard]] rtl::String STFilterKeyField() const;
  // Assigns the filter condition's settings from Value.
  void SetSTFilter(TSTColumnFilterVd* Value);

  // --- column_filter.cpp: the value list of the title filter's drop-down, taken once and
  // kept.

  // The distinct values of the column's field that the title filter's drop-down lists.
  rtl::RefPtr<IMemTableDataFieldValueListVd> GetCurrentFieldValueList();

  // --- column.cpp: copying and freeing a column, its streaming.
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;
  TCellButtonsVd* CreateCellButtons() override;
  TDBLookupDataVd* CreateLookupParams() override;
  db::TField* GetField() override;
  void SetField(db::TField* Value) override;

  // The data grid the column belongs to; nil outside one.
  [[nodiscard]] TCustomDBGridVd* Grid() const;
  // The lookup settings: the key field, the dataset looked in, its key field and the field shown.
  [[nodiscard]] TDBGridColumnLookupDataVd* LookupParams() const {
    return static_cast<TDBGridColumnLookupDataVd*>(TAxisBarVd::LookupParams());
  }
  // The buttons drawn inside the column's cells.
  [[nodiscard]] TDBGridCellButtonsVd* CellButtons() const {
    return static_cast<TDBGridCellButtonsVd*>(TAxisBarVd::CellButtons());
  }
  // Whether a group footer of this column can show FooterValueType (a sum needs numbers).
  [[nodiscard]] bool CanApplyAggregateFunction(TGroupFooterValueTypeVd FooterValueType);
  // Whether a value that repeats the one of the row above is left out of the cell.
  [[nodiscard]] bool HideDuplicates() const { return FHideDuplicates; }
  virtual void SetHideDuplicates(bool Value);
  // In row panel mode, the line of the record's cell the column stands on.
  [[nodiscard]] rtl::Integer InRowLinePos() const { return FRowLine; }
  void SetInRowLinePos(rtl::Integer Value);
  // In row panel mode, how many lines high the column's sub-cell is.
  [[nodiscard]] rtl::Integer InRowLineHeight() const { return FHeight; }
  void SetInRowLineHeight(rtl::Integer Value);
  // In row panel mode, the column's place in the Tab order of the record's cell.
  [[nodiscard]] rtl::Integer InRowTabIndex() const { return FInRowTabIndex; }
  void SetInRowTabIndex(rtl::Integer Value) { FInRowTabIndex = Value; }
  // In row panel mode, where the column's sub-cell stands in the record's cell.
  [[nodiscard]] const TColumnVdInRowPanelPlacement& RowPlacement() const { return FRowPlacement; }
  void SetRowPlacement(const TColumnVdInRowPanelPlacement& Value) { FRowPlacement = Value; }
  // Whether the last automatic fitting could not give the column its share: its width limits
  // held it.
  [[nodiscard]] bool NotInWidthRange() const { return FNotInWidthRange; }
  void SetNotInWidthRange(bool Value) { FNotInWidthRange = Value; }
  // Drops the value list of the title filter, so the next drop-down reads the values again.
  void ResetFieldValueList() { FFieldValueList = nullptr; }
  // The value list the column holds for its filter list, nil while it holds none; the filter
  // list's fill puts in the one it takes.
  [[nodiscard]] const rtl::RefPtr<IMemTableDataFieldValueListVd>& FieldValueList() const { return FFieldValueList; }
  void SetFieldValueList(rtl::RefPtr<IMemTableDataFieldValueListVd> Value) { FFieldValueList = std::move(Value); }
  // Called for each of the column's data cells before it is painted: may change its font, colours
  // and text.
  const TColumnGetCellParamsEventVd& OnGetCellParams() const { return FOnGetCellParams; }
  void SetOnGetCellParams(TColumnGetCellParamsEventVd Value);
  // Called to filter the column's drop-down list by the text typed in it.
  const TDBGridDropDownBoxApplyTextFilterEventVd& OnDropDownBoxApplyTextFilter() const {
    return FOnDropDownBoxApplyTextFilter;
  }
  void SetOnDropDownBoxApplyTextFilter(TDBGridDropDownBoxApplyTextFilterEventVd Value) {
    FOnDropDownBoxApplyTextFilter = std::move(Value);
  }
  // Asked after the grid's own handler of the same name, unless that one processed the query.
  [[nodiscard]] const TDBGridVdHintShowPauseEventVd& OnHintShowPause() const { return FOnHintShowPause; }
  void SetOnHintShowPause(TDBGridVdHintShowPauseEventVd Value) { FOnHintShowPause = std::move(Value); }
  // Called before a data hint of the column's cell shows: may change its text or stop it.
  [[nodiscard]] const TDBGridVdDataHintShowEventVd& OnDataHintShow() const { return FOnDataHintShow; }
  void SetOnDataHintShow(TDBGridVdDataHintShowEventVd Value) { FOnDataHintShow = std::move(Value); }
  // Asked after the grid's own handler of the same name, unless that one processed the cell.
  [[nodiscard]] const TDBGridVdAdvDrawColumnDataEvent& OnAdvDrawDataCell() const { return FOnAdvDrawDataCell; }
  void SetOnAdvDrawDataCell(TDBGridVdAdvDrawColumnDataEvent Value) { FOnAdvDrawDataCell = std::move(Value); }

  // --- column_width.cpp: the width model.
  bool AutoFitColWidth() override { return FAutoFitColWidth; }
  void SetAutoFitColWidth(bool Value) override;
  rtl::Integer Width() override;
  void SetWidth(rtl::Integer Value) override;
  rtl::Integer MinWidth() override { return FMinWidth; }
  void SetMinWidth(rtl::Integer Value) override;
  rtl::Integer MaxWidth() override { return FMaxWidth; }
  void SetMaxWidth(rtl::Integer Value) override;
  // 64 without grid, the grid's default without field, else the field's display width in
  // the column font.
  rtl::Integer DefaultWidth();
  // Whether the form stream stores the width: the program set one other than the default.
  [[nodiscard]] bool IsWidthStored() { return AssignedValues().Contains(cvWidth) && FWidth != DefaultWidth(); }
  // The width automatic fitting scales from: the column's width when it was made or bound to
  // its field.
  [[nodiscard]] rtl::Integer InitWidth() const { return FInitWidth; }
  void SetInitWidth(rtl::Integer Value) { FInitWidth = Value; }
  // Width, plus the grid's extra first-column width for the first visible column.
  rtl::Integer FullWidth();
  // W within MaxWidth and MinWidth, each where above 0.
  [[nodiscard]] rtl::Integer LimitWidth(rtl::Integer W) const;
  // Fits the column's width to its title, values and footers.
  virtual void OptimizeWidth();

  // --- column_cells.cpp: what a cell of the column shows and how high it is.
  void GetColCellParams(bool EditMode, TAxisColCellParamsVd* ColCellParamsVd) override;
  // CanModify(false) for a painted cell: the same answer, with the cell-parameter record
  // filled only where a handler could make the cell read-only.
  bool CanModifyCell();
  rtl::String GetTextValue(bool IsDisplayText) override;
  rtl::TAlignment DefaultAlignment() override;
  rtl::String DisplayText() override;
  bool IsAlwaysShowEditButton(rtl::Integer ACol, rtl::Integer ARow) override;
  rtl::Integer GetCellHeight(rtl::Integer Row) override;
  bool CurLineWordWrap(rtl::Integer RowHeight) override;
  void SetTextArea(gfx::TRect& R) override;
  rtl::Integer CalcRowHeight() override;
  void DropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                  TLSAutoFilterTypeVd Operation, const rtl::String& FilterText) override;

  // --- column_lookup.cpp: the lookup's display values, cached per record of the grid's
  // in-memory table.

  // The lookup's display value for the record at RecordIndex of the grid's in-memory table, cached.
  virtual void GetLookupValueForRecord(rtl::Integer RecordIndex, rtl::Variant& Value);
  // The lookup's display value for the current record.
  rtl::Variant GetLookupValue();
  void DataRecordChanged(db::TField* Field) override;
  void DropDownSpecRowChanged(rtl::TObject* Sender) override;
  // The table's record notices: 0 inserted, 1 changed, 2 deleted at RecNum; the refresh
  // of the whole data rebuilds the cache.
  void MemTableRecordChanged(rtl::Integer RecNum, rtl::Integer Kind);
  // Every entry emptied and the cache sized to the table, with an active lookup over a
  // table; cleared otherwise.
  void RebuildLookupCache();

  // The column's own fill of its title filter list, asked after the grid's handler.
  [[nodiscard]] const TDBGridVdFillSTFilterListValuesEvent& OnFillSTFilterListValues() const {
    return FOnFillSTFilterListValues;
  }
  void SetOnFillSTFilterListValues(TDBGridVdFillSTFilterListValuesEvent Value) {
    FOnFillSTFilterListValues = std::move(Value);
  }

  // --- highlight.cpp: the hooks of duplicate hiding and of the required mark, and the row
  // flags one paint's duplicate checks keep, one per visible row.

  // Called for the value a hidden duplicate is compared by, in place of the field's value.
  [[nodiscard]] const TDBGridVdColumnGroupGetKeyValueEvent& OnGetHideDuplicatesValue() const {
    return FOnGetHideDuplicatesValue;
  }
  void SetOnGetHideDuplicatesValue(TDBGridVdColumnGroupGetKeyValueEvent Value) {
    FOnGetHideDuplicatesValue = std::move(Value);
  }
  // Called to decide whether a cell shows the mark of a required value that is empty.
  [[nodiscard]] const TOnColumnCheckDrawRequiredStateEventVd& OnCheckDrawRequiredState() const {
    return FOnCheckDrawRequiredState;
  }
  void SetOnCheckDrawRequiredState(TOnColumnCheckDrawRequiredStateEventVd Value) {
    FOnCheckDrawRequiredState = std::move(Value);
  }
  // Count flags, all False.
  void ResetHideDuplicatesFlags(rtl::Integer Count) {
    FCheckedDuplicates.RowIsDuplicate.assign(static_cast<std::size_t>(std::max<rtl::Integer>(Count, 0)), false);
  }
  // False past the flags; a row past them is never marked.
  [[nodiscard]] bool HideDuplicatesFlag(rtl::Integer Index) const {
    return Index >= 0 && Index < static_cast<rtl::Integer>(FCheckedDuplicates.RowIsDuplicate.size()) &&
           FCheckedDuplicates.RowIsDuplicate[static_cast<std::size_t>(Index)];
  }
  // Marks row Index as a hidden duplicate or not; a row past the flags is ignored.
  void SetHideDuplicatesFlag(rtl::Integer Index, bool Value) {
    if (Index >= 0 && Index < static_cast<rtl::Integer>(FCheckedDuplicates.RowIsDuplicate.size()))
      FCheckedDuplicates.RowIsDuplicate[static_cast<std::size_t>(Index)] = Value;
  }

  // --- data_grouping.cpp: the grouping's key events, which a level grouping by the column
  // fires before its own: the key of the record being read, and the text of a group's key.

  // Called for the key a grouping by this column groups the record being read by.
  [[nodiscard]] const TDBGridVdColumnGroupGetKeyValueEvent& OnGroupGetKeyValue() const { return FOnGroupGetKeyValue; }
  void SetOnGroupGetKeyValue(TDBGridVdColumnGroupGetKeyValueEvent Value) { FOnGroupGetKeyValue = std::move(Value); }
  // Called for the text a group row shows for its key.
  [[nodiscard]] const TDBGridVdColumnGroupGetKeyValueAsTextEvent& OnGroupGetKeyValueAsText() const {
    return FOnGroupGetKeyValueAsText;
  }
  void SetOnGroupGetKeyValueAsText(TDBGridVdColumnGroupGetKeyValueAsTextEvent Value) {
    FOnGroupGetKeyValueAsText = std::move(Value);
  }

  // --- popup_menus.cpp: the footer-value events, which the grid relays before its own.

  // Called for each record a group footer of this column aggregates.
  [[nodiscard]] const TGridDataGroupFooterItemAggregateValueEvent& OnDataGroupFooterAggregateValue() const {
    return FFooterEvents.OnAggregateValue;
  }
  void SetOnDataGroupFooterAggregateValue(TGridDataGroupFooterItemAggregateValueEvent Value) {
    FFooterEvents.OnAggregateValue = std::move(Value);
  }
  // Called when a group footer's aggregate is complete, to finish its value.
  [[nodiscard]] const TGridDataGroupFooterItemFinalizeValueEvent& OnDataGroupFooterFinalizeValue() const {
    return FFooterEvents.OnFinalizeValue;
  }
  void SetOnDataGroupFooterFinalizeValue(TGridDataGroupFooterItemFinalizeValueEvent Value) {
    FFooterEvents.OnFinalizeValue = std::move(Value);
  }
  // Called for the text a group footer of this column shows for its value.
  [[nodiscard]] const TGridDataGroupFooterItemToDisplayTextEvent& OnDataGroupFooterToDisplayText() const {
    return FFooterEvents.OnToDisplayText;
  }
  void SetOnDataGroupFooterToDisplayText(TGridDataGroupFooterItemToDisplayTextEvent Value) {
    FFooterEvents.OnToDisplayText = std::move(Value);
  }

 protected:
  // --- column.cpp: copying and freeing a column, its streaming.
  void DefineProperties(rtl::TFiler* Filer) override;

 private:
  // --- column_parts.cpp: the parts the column owns.
  void FootersEnsureSumValue();

  // --- column.cpp: copying and freeing a column, its streaming.
  void ReadInRowLinePos(rtl::TReader* Reader);
  void WriteInRowLinePos(rtl::TWriter* Writer);
  void ReadInRowLineHeight(rtl::TReader* Reader);
  void WriteInRowLineHeight(rtl::TWriter* Writer);

  // --- column_lookup.cpp: the lookup's display values.
  // The in-memory table the cache follows: the grid's, when it reads through one that is
  // not in its direct-read mode.
  IMemTableVd* CachingMemTable() const;
  static IMemTableVd* CachingMemTableOf(TCustomDBGridVd* Grid);
  void FillLookupCacheEntry(rtl::Integer Index);

  // A row whose value the paint hid as a repeat of the row above.
  struct TCheckedDuplicatesVd {
    std::vector<bool> RowIsDuplicate;
  };

  TCheckedDuplicatesVd FCheckedDuplicates;
  rtl::RefPtr<IMemTableDataFieldValueListVd> FFieldValueList;
  rtl::Owned<TColumnFooterVd> FFooter;
  rtl::Owned<TColumnFootersVd> FFooters;
  rtl::Integer FHeight = 1;
  bool FHideDuplicates = false;
  rtl::Integer FInRowTabIndex = 0;
  rtl::Integer FMaxWidth = 0;
  rtl::Integer FMinWidth = 0;
  bool FNotInWidthRange = false;
  rtl::Integer FRowLine = 0;
  rtl::Owned<TSTColumnFilterVd> FSTFilter;
  rtl::Integer FWidth = 0;
  TColumnGetCellParamsEventVd FOnGetCellParams;
  TDBGridDropDownBoxApplyTextFilterEventVd FOnDropDownBoxApplyTextFilter;
  TDBGridVdHintShowPauseEventVd FOnHintShowPause;
  TDBGridVdDataHintShowEventVd FOnDataHintShow;
  TDBGridVdColumnGroupGetKeyValueEvent FOnGetHideDuplicatesValue;
  TDBGridVdColumnGroupGetKeyValueEvent FOnGroupGetKeyValue;
  TDBGridVdColumnGroupGetKeyValueAsTextEvent FOnGroupGetKeyValueAsText;
  TDBGridVdFillSTFilterListValuesEvent FOnFillSTFilterListValues;
  TOnColumnCheckDrawRequiredStateEventVd FOnCheckDrawRequiredState;

  TDBGridVdAdvDrawColumnDataEvent FOnAdvDrawDataCell;
  bool FAutoFitColWidth = false;
  rtl::Integer FInitWidth = 0;
  TColumnVdInRowPanelPlacement FRowPlacement;

  // --- popup_menus.cpp: the footer-value events.
  struct TFooterEventsVd {
    TGridDataGroupFooterItemAggregateValueEvent OnAggregateValue;
    TGridDataGroupFooterItemFinalizeValueEvent OnFinalizeValue;
    TGridDataGroupFooterItemToDisplayTextEvent OnToDisplayText;
  };
  TFooterEventsVd FFooterEvents;
};

}  // namespace vd
