#pragma once
// The data grid: the axis grid with columns of its own, a shared style and a shared centre,
// titles that sort, footers, selection of records, filters, search and row panels. One class
// over several files, each section below named by the file that implements it.

#include <functional>
#include <memory>
#include <vector>

#include "components/base/object_list.h"
#include "components/tools/painting/cell_drawing.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_line_params.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/locate_text.h"
#include "grids/dbgrid/paint/cell_area.h"
#include "grids/dbgrid/paint/cell_draw_events.h"
#include "grids/dbgrid/columns/column_events.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/grouping/grouping_events.h"
#include "grids/dbgrid/data/data_hint_params.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/paint/title_draw_events.h"
#include "grids/dbgrid/edit_action_set.h"
#include "grids/dbgrid/filter/title_filter_list.h"
#include "grids/dbgrid/input/tracking_states.h"
#include "grids/dbgrid/layout/geometry_types.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/loading_overlay.h"
#include "grids/dbgrid/parts/footer_band_events.h"
#include "grids/dbgrid/data/position_types.h"
#include "grids/dbgrid/parts/row_detail_events.h"
#include "grids/dbgrid/scrollbars/navigator_buttons.h"
#include "grids/dbgrid/search/inplace_search.h"
#include "grids/dbgrid/data/selection_types.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/scope.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/timer.h"

namespace vd {

class TColumnDefValuesVd;
class TColumnVd;
class TDBGridColumnsVd;
class TDBGridBackgroundDataVd;
class TDBGridFooterParamsVd;
class TDBGridIndicatorParamsVd;
class TDBGridLineParamsVd;
class TDBGridSearchPanelControlVd;
class TDBGridSearchPanelVd;
class TDBGridTitleParamsVd;
class TDBGridVdIndicatorTitle;
class TDBGridVdPopupMenuParams;
class TDBGridVdScrollBarPanelControl;
class TDBGridVdSumList;
class TGridEmptyDataInfoVd;
class TGridHighlightTextParamsVd;
class TGridRowPanelVd;
class TGridTreeViewParamsVd;
class TRowDetailPanelControlVd;
class TSTDBGridVdFilter;
struct TSearchHighlightLayoutVd;
class TDBGridVdStyle;
class TDBGridVdCenter;
class TGroupDataTreeNodeVd;
class TDBSumListProducer;
class TGridDataGroupsVd;
class TInplaceFilterEditVd;
class TDBGridIndicatorVd;
class TDBGridFooterBandVd;
class TDBGridRowPanelPartVd;
class TDBGridGroupPanelVd;
class TDBGridRowDetailVd;
class TDBGridFilterRowVd;
class TDBGridTitleHeaderVd;
class TBookmarkListVd;
class TDBGridDrawTitleCellParamsVd;
class TDBGridMultiTitleNodeVd;
class TDBGridMultiTitleTreeListVd;
class TDBGridVdDataGroupLevelVd;
class TDBGridVdDataGroupsVd;
class TDBGridVdSelection;
class TGroupFooterParamsVd;
class TGroupRowParamsVd;
class THorzDBGridVdScrollBar;
class TRowDetailPanelVd;
class TVertDBGridVdScrollBar;
struct TLeafFieldVd;

// What a footer cell shows: the handler may change its text, font, background and alignment.
using TDBGridVdFooterParamsEvent =
    rtl::Event<void(rtl::TObject* Sender, rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column, gfx::TFont* AFont,
                    gfx::TColor& Background, rtl::TAlignment& Alignment, TGridDrawState State, rtl::String& Text)>;

// What a grid-level group footer cell shows: the handler may change Params' colour, font and
// text before the cell is painted.
using TDBGridVdDataGroupGetGroupFooterParamsEvent =
    rtl::Event<void(rtl::TObject* Sender, TGroupDataTreeNodeVd* GroupDataTreeNode,
                    TGridDataGroupFooterColumnItemVd* FooterColumnItem, TGroupFooterParamsVd* Params)>;

// What a group row shows: the handler may change Params' colour, font, text and image before
// the row is painted or measured.
using TDBGridVdDataGroupGetGroupRowParamsEvent = rtl::Event<void(
    rtl::TObject* Sender, TGroupDataTreeNodeVd* GroupDataTreeNode, TGroupRowParamsVd* Params)>;

// A click on a data cell of Column.
using TDBGridVdClickEvent = rtl::Event<void(TColumnVd* Column)>;

// The grouping's host as the data grid answers it: the grouping takes the columns as a plain
// collection (GroupingColumns), which leaves the name Columns to the grid's typed collection
// without this header needing the collection's definition.
class TDBGridGroupsHostVd : public TGridDataGroupsHostVd {
 public:
  rtl::TCollection* Columns() final { return GroupingColumns(); }
  // The grid's steps over its data (grouping_host.cpp).
  void FreeAfterDataSteps(std::function<void()> Free) final;
  bool DataWentInSteps() final;

 protected:
  virtual rtl::TCollection* GroupingColumns() = 0;
  ~TDBGridGroupsHostVd() = default;
};

// The data grid: a grid control over a data source's dataset, made by
// rtl::Create<vd::TCustomDBGridVd>(Owner) and used as it is.
class TCustomDBGridVd : public TCustomDBAxisGridVd, public TDBGridGroupsHostVd, public IMTEventReceiverVd {
  RTL_CLASS(TCustomDBGridVd, TCustomDBAxisGridVd)
 public:
  // --- dbgrid_create.cpp: creation and destruction, the factories of the grid's parts, and
  // the accessors of the parts the constructor makes.

  // A grid owned by AOwner (a form frees it with itself); made by
  // rtl::Create<vd::TCustomDBGridVd>(Owner).
  explicit TCustomDBGridVd(rtl::TComponent* AOwner);
  ~TCustomDBGridVd() override;

 private:
  // The grid's states, made first thing in each constructor, and its registration with the
  // shared style and centre (creation_steps.h).
  class TCreationStepsVd;

 public:
  // A grid made for a form of its own that no design-time controller ever watches; made by
  // rtl::Create with both arguments, or CreateNew.
  TCustomDBGridVd(rtl::TComponent* AOwner, rtl::Integer Dummy);
  // Makes a grid as the two-argument constructor does.
  static TCustomDBGridVd* CreateNew(rtl::TComponent* AOwner, rtl::Integer Dummy);
  // Every part in its order; Destroy undoes a construction that failed at any step.
  void Construct() override;
  void Destroy() override;
  TInplaceEdit* CreateInplaceEdit() override;
  // Makes the grid's search panel; a derived grid may make its own kind.
  virtual TDBGridSearchPanelVd* CreateSearchPanel();
  void DefaultHandler(ui::TMessage& Message) override;
  // The kinds of selection the user may make: records, columns, a rectangle of cells, everything.
  [[nodiscard]] TDBGridVdAllowedSelections AllowedSelections() const;
  // A selection of a kind no longer allowed is cleared.
  void SetAllowedSelections(TDBGridVdAllowedSelections Value);
  // The record InstantReadEnter made current gives way to this one again; -1 while none.
  [[nodiscard]] rtl::Integer OldActiveRecord() const;
  // The grouping of rows by the values of columns (it groups only over a dataset with the
  // in-memory-table interface).
  [[nodiscard]] TDBGridVdDataGroupsVd* DataGrouping() const;
  // How group rows look.
  [[nodiscard]] TGroupRowParamsVd* GroupRowParams() const;
  // How group footer rows look.
  [[nodiscard]] TGroupFooterParamsVd* GroupFooterParams() const;
  // The window of the detail panel under the current row.
  [[nodiscard]] TRowDetailPanelControlVd* RowDetailControl() const;
  // The search panel above the titles: off until SearchPanel()->SetEnabled(true).
  [[nodiscard]] TDBGridSearchPanelVd* SearchPanel() const;
  // The search panel's window, with its find editor.
  [[nodiscard]] TDBGridSearchPanelControlVd* SearchPanelControl() const;
  // The search panel's editor has the keyboard.
  [[nodiscard]] bool SearchEditorMode() const;
  // A change of the title image list repaints the titles.
  void TitleImagesChanged(rtl::TObject* Sender);
  // The link through which the grid hears of changes to its title image list.
  [[nodiscard]] gfx::TChangeLink* TitleImageChangeLink() const;

  // --- loading_status.cpp: a frozen, greyed picture of the grid with a caption, faded in
  // while the application loads data and faded out after. Starts nest; only the outermost
  // finish ends the state. A duration of -1 takes the style's. The fades run synchronously.

  // Greys the grid and shows LoadingCaption over it while the program loads data;
  // FinishLoadingStatus ends it.
  // A fade that throws still completes the call's change of state before the exception goes
  // on: a failed start leaves the grid loading, a failed finish leaves it idle.
  void StartLoadingStatus(const rtl::String& LoadingCaption = rtl::String(), rtl::Integer RenderDuration = -1,
                          bool ShowCaption = true);
  // Ends the loading state StartLoadingStatus began (the outermost finish of nested starts).
  void FinishLoadingStatus(rtl::Integer RenderDuration = -1);
  // Whether the overlay shows, the starts under way, its caption and what a paint shows.
  [[nodiscard]] const TDBGridLoadingOverlayVd& LoadingOverlay() const;

 private:
  class TLoadingStatusStepsVd;
  std::unique_ptr<TDBGridLoadingOverlayVd> FLoadingMode;

 public:
  // --- style_link.cpp: the shared style the grid registers with; a nil style attaches the
  // default one.

  // The shared style the grid is drawn with; the default style while none is set.
  [[nodiscard]] TDBGridVdStyle* Style() const { return FStyle; }
  void SetStyle(TDBGridVdStyle* Value);

  // --- centre_link.cpp: the shared centre the grid registers with. A nil centre stays nil,
  // and the grid then asks the default centre (CenterOrDefault).

  // The shared centre the grid asks for sorting, filtering, menus and searching; nil asks the
  // default one.
  [[nodiscard]] TDBGridVdCenter* Center() const { return FCenter; }
  void SetCenter(TDBGridVdCenter* Value);
  // The centre the grid calls: its own, else the default one; nil only when both are gone.
  [[nodiscard]] TDBGridVdCenter* CenterOrDefault() const;
  // What the centre hands back to the grid by default, below.
  // The grid's OnIndicatorTitleMouseDown, then, unless it set Processed, the default.
  void IndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift, rtl::Integer X,
                               rtl::Integer Y);
  // The left button only. A title button shows pressed and drops the menu
  // BuildIndicatorTitleMenu gives, or, without one, is tracked like a column title; without a
  // title button the press selects everything, or clears the selection there is.
  virtual void DefaultIndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                              rtl::Integer X, rtl::Integer Y);
  // Called on a press on the indicator's title cell, before the default (SetProcessed stops it).
  [[nodiscard]] const TGridVdCellMouseEvent& OnIndicatorTitleMouseDown() const;
  void SetOnIndicatorTitleMouseDown(TGridVdCellMouseEvent Value);

  // --- dbgrid_options.cpp: the three option sets and the ties between them and the base
  // grid's options, the simple properties of the same group, the indicator column's width
  // and the properties older form streams still carry.

  // The classic options (dgEditing, dgTitles, dgMultiSelect, dgRowSelect, ...).
  [[nodiscard]] TDBGridOptions Options() const;
  // An equal value is ignored.
  void SetOptions(TDBGridOptions Value);
  // Also run by the line parameters when their boundaries change: the base grid's options
  // are built from scratch out of Value.
  void ApplyOptions(TDBGridOptions Value);
  // The grid's own options (dghAutoSortMarking, dghMultiSortMarking, dghIncSearch, ...).
  [[nodiscard]] TDBGridVdOptions OptionsVd() const;
  void SetOptionsVd(TDBGridVdOptions Value);
  // What the indicator column shows: row marks, record numbers, row-select check boxes.
  [[nodiscard]] TDBGridVdIndicatorOptions IndicatorOptions() const;
  void SetIndicatorOptions(TDBGridVdIndicatorOptions Value);
  // Keeps dgColumnResize and the pair dghColumnResize + dghColumnMove in step, given the
  // values about to be applied, and hands the pair to the base grid's sizing and moving.
  void SyncColumnResizeOptions(TDBGridOptions AOptions, TDBGridVdOptions AOptionsVd);
  // Whether the user may size rows with the mouse.
  [[nodiscard]] bool RowSizingAllowed() const;
  // The indicator column's width for what its options show.
  rtl::Integer CalcIndicatorColWidth();
  // Answers True when the width differs from the one last computed, and keeps it.
  bool CheckIndicatorColWidthChanged();
  // The width of the record numbers the indicator shows.
  [[nodiscard]] rtl::Integer RecNoTextWidth() const;
  // The width of the indicator's row-select check boxes.
  [[nodiscard]] rtl::Integer RowselCheckboxesWidth() const;
  // The record-number area of the indicator: as many zeros as the record count has digits.
  virtual rtl::Integer DefaultCalcIndicatorRowNumAreaWidth();
  // The number of footer rows under the data rows; 0 shows none.
  [[nodiscard]] rtl::Integer FooterRowCount() const;
  // Equal and negative values are ignored; more than 1024 rows raise EInvalidGridOperationVd.
  void SetFooterRowCount(rtl::Integer Value);
  // The number of columns at the left that stay in view while the others scroll sideways.
  [[nodiscard]] rtl::Integer FrozenCols() const;
  // Equal and negative values are ignored; a count that leaves no scrolling column raises
  // EInvalidGridOperationVd.
  void SetFrozenCols(rtl::Integer Value);
  // The narrowest width automatic column fitting gives a column.
  [[nodiscard]] rtl::Integer MinAutoFitWidth() const;
  void SetMinAutoFitWidth(rtl::Integer Value);
  // The title row's height and lines; 0 takes them from the title font.
  [[nodiscard]] rtl::Integer TitleHeight() const;
  void SetTitleHeight(rtl::Integer Value);
  // The number of text lines of the title row; 0 takes them from the title font.
  [[nodiscard]] rtl::Integer TitleLines() const;
  void SetTitleLines(rtl::Integer Value);
  // The space above and below a title's text.
  [[nodiscard]] rtl::Integer VTitleMargin() const;
  void SetVTitleMargin(rtl::Integer Value);
  // Whether the titles build a multi-level header (the title parameters' MultiTitle).
  [[nodiscard]] bool UseMultiTitle() const;
  void SetUseMultiTitle(bool Value);
  // Assigns Value's columns to the grid's.
  void SetColumns(TDBGridColumnsVd* Value);
  void SetDataSource(db::TDataSource* Value) override;
  void DrawStyleChanged() override;

  // --- search.cpp: the grid's own text search, which the centre uses when no dataset
  // features object searches for it. Moves to the hit and answers True when found; TimeOut
  // in milliseconds (0: none), and a given cell test alone decides what a hit is.

  // Searches the grid's cells for Text, moving to the hit; true when found.
  bool LocateTextInGrid(const rtl::String& FieldName, const rtl::String& Text, TLocateTextOptionsVd Options,
                        TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                        TLocateTextTreeFindRangeVd TreeFindRange, rtl::Cardinal TimeOut,
                        const TCheckColumnValueAcceptEventVd& CheckValueEvent);

  // --- column_map.cpp: the columns and the grid columns that show them, the visible ones and
  // the selected column.
  TGridAxisBarsVd* CreateAxisBars() override;
  // It hides the grouping host's Columns on purpose: the host answers through
  // GroupingColumns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  // The grid's columns: Add makes one, Columns(Index) reaches one; a grid without columns shows one
  // per field.
  [[nodiscard]] TDBGridColumnsVd* Columns() const;
#pragma GCC diagnostic pop
  TAxisBarsVdList* CreateVisibleAxisBars() override;
  // The visible columns in column order, as the last layout found them.
  [[nodiscard]] TColumnsVdList* VisibleColumns() const;
  // Grid columns before the first data column; the layout keeps it.
  [[nodiscard]] rtl::Integer IndicatorOffset() const;
  void SetIndicatorOffset(rtl::Byte Value);
  // A row panel is one grid column: every data column maps to it.
  [[nodiscard]] rtl::Integer DataColToGridCol(rtl::Integer DataCol) const;
  // The data column of grid column ACol.
  [[nodiscard]] rtl::Integer GridColToDataCol(rtl::Integer ACol) const;
  rtl::Integer GetSelectedIndex() override;
  // Moves to the data column without extending a selection.
  void SetSelectedIndex(rtl::Integer Value) override;
  // Makes the data column current. Direction (-1, 0 or 1) skips hidden columns that way and
  // gives up when none is left; ExtendSelection extends a rectangle to it.
  void SelectDataColumn(rtl::Integer DataCol, rtl::Integer Direction, bool ExtendSelection);
  // The row panel settings: each record as one cell holding every column on lines.
  [[nodiscard]] TGridRowPanelVd* RowPanel() const;
  // False also while the grid is being made, before its row panel is.
  [[nodiscard]] bool RowPanelActive() const;
  // The settings of the detail panel under the current row.
  [[nodiscard]] TRowDetailPanelVd* RowDetailPanel() const;
  // Whether the columns' widths are fitted to fill the grid's width.
  [[nodiscard]] bool AutoFitColWidths() const;
  // The height of a data row with one line of the grid font.
  [[nodiscard]] rtl::Integer StdDefaultRowHeight() const;
  // "Wg" in the grid font, the cell's margins and a row line.
  rtl::Integer CalcStdDefaultRowHeight();
  // The first data row: under the title row and the filter row under it.
  [[nodiscard]] rtl::Integer TopDataOffset() const;
  // Empties Column's cache of lookup values, so they are read again.
  virtual void RebuildColumnLookupCache(TColumnVd* Column);

  // --- selected_rows.cpp: the selected rows and the selection that holds them.

  // The bookmarks of the selected records.
  [[nodiscard]] TBookmarkListVd* SelectedRows() const;
  // The grid's selection object (the base grid's Selection is its cell rectangle).
  [[nodiscard]] TDBGridVdSelection* SelectionVd() const;
  // Not while the grid is being destroyed.
  void DoSelectedRowsItemChanged(const db::TBookmark& Item, rtl::TListNotification Action);
  // Called when a record joins or leaves the selected rows.
  [[nodiscard]] const TDBGridSelectedRowsItemChangedVd& OnSelectedRowsItemChanged() const;
  void SetOnSelectedRowsItemChanged(TDBGridSelectedRowsItemChangedVd Value);

  // --- sort_marking.cpp: the columns that carry a sort index, each at position SortIndex - 1;
  // positions no column claims hold nil.

  // The sort-marked columns in their sort order (the first marked column first); nil positions are
  // unmarked.
  [[nodiscard]] TColumnsVdList* SortMarkedColumns() const;
  // Rebuilds the list from the titles' indexes as they stand, without renumbering them.
  void SetSortMarkedColumns();
  // Every title loses its index and marker, in one update of the columns.
  virtual void ClearSortMarkers();

  // --- column_support.cpp: the grid's parts its columns read, and the axis grid's operations
  // the data grid answers for them.
  TAxisBarDefValuesVd* CreateAxisBarDefValues() override;
  TAxisColCellParamsVd* CreateColCellParams() override;
  gfx::TFont* GetTitleFont() override;
  void SetTitleFont(gfx::TFont* Value) override;
  // The defaults of every column that does not set its own (title, footer, alignment, ...).
  [[nodiscard]] TColumnDefValuesVd* ColumnDefValues() const;
  void SetColumnDefValues(TColumnDefValuesVd* Value);
  // How the titles look: font, colour, multi-level header, sort markers, filter buttons.
  [[nodiscard]] TDBGridTitleParamsVd* TitleParams() const;
  void SetTitleParams(TDBGridTitleParamsVd* Value);
  // The title filter row: SetVisible(true) shows it under the titles.
  [[nodiscard]] TSTDBGridVdFilter* STFilter() const;
  void SetSTFilter(TSTDBGridVdFilter* Value);
  // Whether resizing a column made from a field writes the field's display width.
  [[nodiscard]] bool UpdateFields() const;
  void SetUpdateFields(bool Value);
  // The in-memory table the grid reads through, for its columns' caches; nil while none.

  // --- data_area.cpp: the data cells as a box of grid cells and as a client rectangle.

  // From the first data column and row to the last column (trailing ones included) and the
  // last row before the footer rows.
  [[nodiscard]] TGridRect DataBox() const;
  // The data cells' part of the client area.
  gfx::TRect DataRect();

  // --- grid_params.cpp: the indicator and footer parameters beside the title parameters, and
  // the column title defaults that ask them.

  // How the indicator column looks.
  [[nodiscard]] TDBGridIndicatorParamsVd* IndicatorParams() const;
  void SetIndicatorParams(TDBGridIndicatorParamsVd* Value);
  // How the footer rows look.
  [[nodiscard]] TDBGridFooterParamsVd* FooterParams() const;
  void SetFooterParams(TDBGridFooterParamsVd* Value);
  // Centred over a multi-level title, left-justified otherwise.
  rtl::TAlignment GetDefaultTitleAlignment() override;
  gfx::TColor GetDefaultTitleColor() override;
  // The name the form file stores the columns under.
  rtl::String GetBarsPropertyName() override;

  // --- line_params.cpp: the line parameters, made through the base grid's factory.
  TGridLineColorsVd* CreateGridLineColors() override;
  // How the grid's lines look: colours, styles and which lines show.
  [[nodiscard]] TDBGridLineParamsVd* GridLineParams() const;
  void SetGridLineParams(TDBGridLineParamsVd* Value);

  // --- grid_settings.cpp: tree view, background, indicator title and popup menu settings.
  TGridBackgroundDataVd* CreateBackgroundData() override;
  // How an in-memory table's tree shows in the first column.
  [[nodiscard]] TGridTreeViewParamsVd* TreeViewParams() const;
  void SetTreeViewParams(TGridTreeViewParamsVd* Value);
  // The indicator's title cell: its button and menu.
  [[nodiscard]] TDBGridVdIndicatorTitle* IndicatorTitle() const;
  void SetIndicatorTitle(TDBGridVdIndicatorTitle* Value);
  // What the grid's context menus offer.
  [[nodiscard]] TDBGridVdPopupMenuParams* PopupMenuParams() const;
  void SetPopupMenuParams(TDBGridVdPopupMenuParams* Value);

  // --- paint_titles.cpp: the multi-level title header, built afresh by every layout while it
  // is on.

  // The tree of title levels of a multi-level header.
  [[nodiscard]] TDBGridMultiTitleTreeListVd* HeadTree() const;
  // One entry per column, in column order: the column and its leaf in HeadTree.
  [[nodiscard]] std::vector<TLeafFieldVd>& LeafFieldArr();
  // One entry per column, in column order: the column and its leaf in HeadTree.
  [[nodiscard]] const std::vector<TLeafFieldVd>& LeafFieldArr() const;
  // A row panel draws its titles inside the panel, never as levels.
  virtual bool IsUseMultiTitle();
  // Measures the bands under Node from the node texts and answers their height: every node
  // gets its own band, a leaf the rest down to the data rows. 0 for a node without children.
  virtual rtl::Integer CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node);

  // --- data_binding.cpp: the dataset's in-memory table, reading another buffered row, the
  // current data row, pending edits when the focus leaves, sorting, and columns by field.

  // Whether the grid reads through the dataset's in-memory table when the dataset offers one.
  [[nodiscard]] bool TryUseMemTableInt() const;
  // Asks the dataset again, so that switching it off lets go of a table held.
  void SetTryUseMemTableInt(bool Value);
  // Asks the dataset for its in-memory table while the link is active, else lets it go.
  void UpdateIntMemTable();
  // The table, the selection and the sum list follow the link, so that none holds on past
  // its dataset; then the axis grid's reaction and the scroll bars.
  void LinkActive(bool Value) override;
  // Reads the data row's record (0-based) until the matching leave; callers hold the pair
  // through InstantRead, so that the record comes back on every way out.
  void InstantReadEnter(rtl::Integer DataRow);
  // Gives back the record InstantReadEnter read.
  void InstantReadLeave();
  // Reads the record of DataRow until the answer goes out of scope.
  [[nodiscard]] auto InstantRead(rtl::Integer DataRow) {
    InstantReadEnter(DataRow);
    return rtl::ScopeExit([this] { InstantReadLeave(); });
  }
  // The rows instant reading can reach: the group tree's flat list while grouping works,
  // else the table's view, or without a table the link's buffered records.
  [[nodiscard]] rtl::Integer InstantReadRecordCount() const;
  // The group tree's node of the row being read; nil outside grouped reading.
  [[nodiscard]] TGroupDataTreeNodeVd* InstantReadCurDataNode() const;
  // The search filter object the table made for the grid; nil when none.
  [[nodiscard]] rtl::TObject* FilterObj() const;
  // Whether data row Index shows the current record.
  [[nodiscard]] bool IsCurrentDataRow(rtl::Integer Index) const;
  // Whether the grid reads an in-memory table and the centre lets it scroll the table's whole
  // view.
  virtual bool IsExtendedScrolling();
  // Sorts the dataset by the sort markers, as a marker change does without OnSortMarkingChanged:
  // through the centre's sorting, which asks the dataset-features object registered for the
  // dataset's class (nothing happens without one).
  virtual void DefaultApplySorting();
  // The first column of the field, whatever the case of the name; nil when none.
  [[nodiscard]] TColumnVd* FindFieldColumn(const rtl::String& FieldName) const;
  // As FindFieldColumn, but a field no column shows raises.
  [[nodiscard]] TColumnVd* GetFieldColumns(const rtl::String& FieldName) const;
  // Whether the find dialog shows as a modal one.
  virtual bool IsFindDialogShowAsModal();

  // --- navigation.cpp: moving the current record, its ends, and cancelling an edit; the
  // column events SelectDataColumn runs.

  // Moves the current record by Distance records (negative: back); answers the distance
  // moved.
  rtl::Integer MoveBy(rtl::Integer Distance);
  void CancelEditing() override;
  // Whether the dataset (or, while grouping works, the group list) is at its end.
  [[nodiscard]] bool GetEof() const;
  // Whether the dataset (or, while grouping works, the group list) is at its beginning.
  [[nodiscard]] bool GetBof() const;
  // Whether the dataset (or, while grouping works, the group list) is at its end.
  [[nodiscard]] bool Eof() const { return GetEof(); }
  // Whether the dataset (or, while grouping works, the group list) is at its beginning.
  [[nodiscard]] bool Bof() const { return GetBof(); }
  // Fires OnColEnter: another column became current.
  virtual void ColEnter();
  // Fires OnColExit: the current column is about to change.
  virtual void ColExit();
  // Called when another column became current.
  [[nodiscard]] const rtl::TNotifyEvent& OnColEnter() const;
  void SetOnColEnter(rtl::TNotifyEvent Value);
  // Called before the current column changes.
  [[nodiscard]] const rtl::TNotifyEvent& OnColExit() const;
  void SetOnColExit(rtl::TNotifyEvent Value);

  // --- selection.cpp: what the selection announces through the grid, and the copy of a
  // column selection a search filter keeps.

  // The copy of a column selection the search panel's filter keeps.
  [[nodiscard]] TDBGridVdSelection* SearchFilterSelection() const;
  // Not while the grid is being destroyed.
  virtual void DoSelectionChanged();
  // Called when the selection changes.
  [[nodiscard]] const rtl::TNotifyEvent& OnSelectionChanged() const;
  void SetOnSelectionChanged(rtl::TNotifyEvent Value);
  // A column that leaves the grid leaves both selections' column lists at once.
  void AxisBarRemoving(TAxisBarVd* Bar) override;

  // --- row_layout.cpp: the grid's rows (the title row, the filter row under it, one row per
  // record the data link buffers or, scrolling an in-memory table's view, per view record,
  // the footers as trailing rows), the current cell following the active record, the
  // dataset's scrolling on the screen, the columns' widths on the grid axis and the vertical
  // scroll bar.

  // 1 with dgTitles.
  [[nodiscard]] rtl::Integer TitleRowCount() const;
  // 1 while the title filter shows as a row of its own under the titles; a descendant may
  // keep a row of its own there.
  [[nodiscard]] virtual rtl::Integer UnderTitleFilterRowCount() const;
  // The column footers and the visible group footers.
  [[nodiscard]] rtl::Integer FullFooterRowCount() const;
  // Whether the indicator column shows.
  virtual bool HasIndicatorColumn();
  // Whether a visible column hides repeated values.
  [[nodiscard]] bool HasHideDuplicatesColumns() const;
  // Row counts and heights from the client height; the data link buffers as many records as
  // fit, never fewer than one. Scrolling an in-memory table's view, the link buffers one and
  // every view record has a row.
  virtual void RecalcRowLayout();
  // A current row that would fall off moves to the last row first.
  void SetGridRowCount(rtl::Integer N);
  void HandleDataScroll(rtl::Integer Distance) override;
  void SyncCurrentCellToRecord() override;
  // The dataset moved by Distance records while the grid scrolls the in-memory table's view:
  // the current cell follows the table's current view record (or its group node).
  void HandleViewScroll(rtl::Integer Distance);
  // Asks the in-memory table for the records the rows below the last one would show; not
  // while an asking is under way, which the table's answer may start again.
  void FetchRecordsForView();
  void UpdateBarsMetrics() override;
  // Sequenced datasets show their record number, the thumb as long as the visible share of
  // the records; others a thumb at the top, the middle or the bottom. Scrolling an in-memory
  // table's rows by pixels, the base grid's bar.
  void GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) override;
  // The vertical bar stays (disabled while all rows show) while it shows the record numbers
  // of more than one record; not for a grid whose bar tells something else.
  [[nodiscard]] bool KeepsRecNoScrollBar();
  void UpdateScrollBars() override;
  // Up and down move the dataset one record past the first or the last buffered one, so the
  // rows scroll by one while a selection is dragged beyond them.
  void MoveAnchorByDirections(TGridScrollDirectionsVd Directions) override;
  // The sum list whose record numbers a sequenced dataset shows on the scroll bar: the
  // grid's own.
  virtual TDBSumListProducer* ScrollBarSumList();
  // The last grid column that shows whole.
  [[nodiscard]] rtl::Integer LastVisibleCol() const;
  // The width the first visible column gives to the grouping indent, as the last layout found it.
  [[nodiscard]] rtl::Integer ExtraFirstColumnWidth() const;
  // The title row's height; the standard row height until the titles measure their own.
  [[nodiscard]] rtl::Integer TitleRowHeight() const;

  // --- footers.cpp: the footer rows' texts and look, and the grid's sum list.

  // The sum list: SetActive(true) lets the footers show sums and counts, kept up to date as the
  // data changes.
  [[nodiscard]] TDBGridVdSumList* SumList() const;
  void SetSumList(TDBGridVdSumList* Value);
  // The text of footer row Row of Column: an aggregate, a field value or a fixed text.
  virtual rtl::String GetFooterValue(rtl::Integer Row, TColumnVd* Column);
  // Paints a footer cell as the grid does without an OnDrawFooterCell handler.
  virtual void DefaultDrawFooterCell(const gfx::TRect& Rect, rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column,
                                     TGridDrawState State);
  // The text, font, colour and alignment of a footer cell, after OnGetFooterParams.
  virtual void GetFooterParams(rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column, gfx::TFont* AFont,
                               gfx::TColor& Background, rtl::TAlignment& Alignment, TGridDrawState State,
                               rtl::String& Text);
  // Whether wrapped text fits the rows, as the last layout measured them.
  [[nodiscard]] virtual bool AllowWordWrap();
  // The footer rows, the trailing rows of the grid, from the last one up.
  void InvalidateFooter();
  // Repaints the title row.
  void InvalidateTitle();
  // Called for each footer cell before it is painted: may change its text, font, colour and
  // alignment.
  [[nodiscard]] const TDBGridVdFooterParamsEvent& OnGetFooterParams() const;
  void SetOnGetFooterParams(TDBGridVdFooterParamsEvent Value);
  // Sender is the sum list.
  [[nodiscard]] const rtl::TNotifyEvent& OnSumListRecalcAll() const;
  void SetOnSumListRecalcAll(rtl::TNotifyEvent Value);
  // Called after the sum list recalculated all its sums.
  [[nodiscard]] const rtl::TNotifyEvent& OnSumListAfterRecalcAll() const;
  void SetOnSumListAfterRecalcAll(rtl::TNotifyEvent Value);

  // --- row_detail.cpp: the detail panel under the current row, whose work the row detail part
  // does: its window placed, opened and closed, the sign in the first column and its hit
  // tests, the panel's keys; the editor kept off the panel, and its window streamed as the
  // grid's one child.

  // Another panel's settings give their Active only.
  void SetRowDetailPanel(TRowDetailPanelVd* Value);
  // Places the window under the current row's own height, shows or hides it, and gives the
  // current row the panel's height while it is open. Only with a window.
  void UpdateRowDetailPanel();
  // The plus or minus box in the 18 pixels at the cell's left, on the cell's colour (the
  // selected colour when the cell shows selected). Answers the width the content moves by:
  // 18, or 0 when the panel is off.
  virtual rtl::Integer DrawRowDetailPanelSign(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                              TGridDrawState AState, rtl::Integer DataCol, rtl::Integer DataRow,
                                              TColCellParamsVd* Params);
  // InCellX and InCellY are relative to CellRect; the sign lies in [A, A + 18) from the
  // cell's reading start, A being the tree area's width and, outside row panel mode, the
  // group indent.
  virtual bool IsRowDetailSignAtCellPos(ui::TMouseButton Button, ui::TShiftState Shift, int InCellX, int InCellY,
                                        const gfx::TRect& CellRect, TColumnVd* Column, const TGridCoord& Cell, int X,
                                        int Y);
  // Client coordinates; false off the data cells and on group and group footer rows.
  virtual bool IsRowDetailSignAtPos(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // The axis grid's rectangle within the column's editor margins, clear of the sign, the tree
  // area and the group indent, and cut to the current row's own height under an open panel.
  gfx::TRect GetEditRect(rtl::Integer ACol, rtl::Integer ARow) override;
  // The detail window is the one child the grid streams.
  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
  // Called when the detail panel opens under a row.
  [[nodiscard]] const TDBGridVdRowDetailPanelShowEvent& OnRowDetailPanelShow() const;
  void SetOnRowDetailPanelShow(TDBGridVdRowDetailPanelShowEvent Value);
  // Called when the detail panel closes.
  [[nodiscard]] const TDBGridVdRowDetailPanelHideEvent& OnRowDetailPanelHide() const;
  void SetOnRowDetailPanelHide(TDBGridVdRowDetailPanelHideEvent Value);

  // --- row_panel_editor.cpp: row panel mode, where each record is one master cell holding
  // every column as a sub-cell on lines: the switch, the line height, the master cell's size,
  // painting the three kinds of master cells and scrolling a sub-cell into view. The row panel
  // part keeps the panel's state and does its work.

  // Nil while the grid loads from a stream switches the panel on; otherwise RowPanel takes
  // Value's settings, which nil cannot give.
  void SetRowPanel(TGridRowPanelVd* Value);
  // "Wg" in the title font and the sub-cell's margins.
  virtual rtl::Integer InRowPanelLineHeight();
  // The part that keeps the panel's state and does its work: among others the size of one
  // master cell, as the columns' placements leave it.
  [[nodiscard]] TDBGridRowPanelPartVd* RowPanelPart() const;
  // The column of the current sub-cell of a row panel (SelectedIndex reads it): an index
  // other than the current one is scrolled into view and becomes current.
  void SetInRowPanelCol(rtl::Integer Index);
  // The grid column of the current cell.
  [[nodiscard]] rtl::Integer OriginCol() const { return Col(); }
  void SetOriginCol(rtl::Integer Value);
  // Scrolls sideways until the column's data sub-cell is in view.
  void ScrollToPanelColumn(rtl::Integer Index);
  // The master cells: each visible column's sub-cell drawn by the single-cell painting of
  // its kind, with the lines between them.
  virtual void DrawTitleMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                   TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                   rtl::Integer AreaCol);
  // Paints the master cell of a record in row panel mode.
  virtual void DrawDataMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                  TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                  rtl::Integer AreaCol);
  // Paints the master cell of a footer row in row panel mode.
  virtual void DrawFooterMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                    TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                    rtl::Integer AreaCol);
  void FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor) override;
  // A panel always scrolls sideways by pixels.
  bool IsSmoothHorzScroll() override;
  bool IsSmoothVertScroll() override;
  // A panel's sizing lines come from its own sizing by mouse.
  void CalcDrawenSizingPos() override;

  // --- row_panel_editor.cpp: the row panel's questions to the columns: the column a point
  // of the master cell holds, the column order the panel gives, and what the mouse sizing
  // may do.

  // InCellPos is relative to the master cell's top left with the horizontal scroll position
  // added. The column whose title (or data) sub-cell holds it, lines included; nil when none.
  [[nodiscard]] TColumnVd* GetColumnInRowPanelAtPos(const gfx::TPoint& InCellPos, bool IsTitleTypeCell);
  // As above with title sub-cells, never mirrored, lines counted only with IncludeLines.
  // ACellRect holds the rectangle of the column found, else the last one tried.
  TColumnVd* GetCellRectInRowPanelAtPos(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect, bool IncludeLines);
  // Column order follows the panel: left to right, top to bottom, hidden columns first.
  void SortColumnsByPanelPlacement();
  // What the mouse sizing may do: the base grid's options at run time.
  TGridOptionsVd GetActualGridOptions();

  // --- paint_indicator.cpp: the indicator column's cells: the row marks, record numbers and
  // row-select check boxes of the data rows, the indicator title, and the record count of the
  // first footer row, all painted by the indicator part. DataRow counts the rows of the cell's
  // area; AreaCol is the cell's column in it.

  // Paints a cell of the indicator column.
  virtual void DrawIndicatorCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                 TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                 rtl::Integer AreaCol);

  // --- paint_footers.cpp: the footer cells of the data columns, painted by the footer band
  // part: the grid-level group footers first, then the column footers. FooterRow counts all
  // footer rows from the first one.

  // Paints a footer cell of a data column.
  virtual void DrawFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                              TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer FooterRow,
                              rtl::Integer DataCol);
  // Called to paint a footer cell in place of the grid.
  [[nodiscard]] const TDrawFooterCellEvent& OnDrawFooterCell() const;
  void SetOnDrawFooterCell(TDrawFooterCellEvent Value);
  // Called for each grid-level group footer cell before it is painted.
  [[nodiscard]] const TDBGridVdDataGroupGetGroupFooterParamsEvent& OnDataGroupGetFooterParams() const;
  void SetOnDataGroupGetFooterParams(TDBGridVdDataGroupGetGroupFooterParamsEvent Value);

  // --- geometry.cpp: the data row height asked for, the adoption of a row sized with the
  // mouse, the title bands of a multi-level header, the title row's height, automatic column
  // fitting and the pressed look of a title button while the mouse holds it.

  // Pixels and text lines of a data row; 0 and 0 take the standard height. Negative values
  // are stored as 0.
  [[nodiscard]] rtl::Integer RowHeight() const;
  void SetRowHeight(rtl::Integer Value);
  // The number of text lines of a data row; 0 takes one.
  [[nodiscard]] rtl::Integer RowLines() const;
  void SetRowLines(rtl::Integer Value);
  // The text height the standard row was measured from: one line of the grid font.
  [[nodiscard]] rtl::Integer StdDefaultTextHeight() const;
  // Lets the user size rows with the mouse.
  void SetRowSizingAllowed(bool Value);
  // The tallest "Wg" of the column title fonts plus the line spacing; the title font's
  // without columns.
  rtl::Integer CalcTitleRowHeight();
  // Whether the columns' widths are fitted to fill the grid's width.
  [[nodiscard]] virtual bool IsAutoFitColWidths();
  // Switching it off gives every column back the width it had when it was switched on.
  void SetAutoFitColWidths(bool Value);
  // Grid column widths and row heights as the grid stores them, with their line.
  [[nodiscard]] rtl::Integer CellWidthWithoutLine(rtl::Integer ACol) const;
  // Sets grid column ACol's width, its line included.
  void SetColWidthWithLine(rtl::Integer ACol, rtl::Integer W);
  // The height of grid row ARow without its line.
  [[nodiscard]] rtl::Integer RowHeightWithoutLine(rtl::Integer ARow) const;
  // Sets grid row ARow's height, its line included.
  void SetRowHeightWithLine(rtl::Integer ARow, rtl::Integer H);
  // Ends a title press, a row move or a drag of the mouse, and lets the mouse go.
  void EndMouseTracking();
  // Shows the pressed element pressed while the mouse is over it, and unpressed while not.
  void TrackTitleButton(rtl::Integer X, rtl::Integer Y);
  // A click on a title button: fires OnTitleBtnClick.
  virtual void TitleButtonClick(rtl::Integer ACol, TColumnVd* Column);
  // Asks OnCheckButton whether the title of ACol acts as a button now.
  virtual void CheckTitleButton(rtl::Integer ACol, bool& Enabled);
  // The mouse state and the press the mouse handling starts, which the mouse handling, the
  // painters and the parts read and write.
  [[nodiscard]] TDBGridPressStateVd& PressState();
  // Whether the mouse is being tracked after a press on a title.
  [[nodiscard]] bool Tracking() const;
  void SetTracking(bool Value);
  // Whether the tracked title button shows pressed.
  [[nodiscard]] bool Pressed() const;
  void SetPressed(bool Value);
  // Called when a title button is clicked.
  [[nodiscard]] const TDBGridVdTitleBtnClickEvent& OnTitleBtnClick() const;
  void SetOnTitleBtnClick(TDBGridVdTitleBtnClickEvent Value);
  // Called to ask whether a title acts as a button now.
  [[nodiscard]] const TDBGridVdCheckTitleBtnEvent& OnCheckButton() const;
  void SetOnCheckButton(TDBGridVdCheckTitleBtnEvent Value);

  // --- row_heights.cpp: the data, footer and group footer row heights, and the grid's answer
  // to the record events of an in-memory table it reads.

  // The current record's row height: the standard one or, with dghAutoFitRowHeight, what its
  // visible cells need; OnGetRowHeight may change it.
  rtl::Integer CalcCurrentRowHeight();
  // The height of data row DataRow.
  rtl::Integer DataRowHeight(rtl::Integer DataRow);
  // Measures data row DataRow's height again.
  void UpdateDataRowHeight(rtl::Integer DataRow);
  // Measures every data row's height again.
  virtual void UpdateAllGridDataRowHeights();
  // Nothing while loading or without a window.
  virtual void UpdateAllDataRowHeights();
  // Measures the footer rows' heights again.
  virtual void UpdateFooterRowHeights();
  // Measures the group footer rows' heights again.
  virtual void UpdateGroupFooterRowHeights();
  // Event types: 0 inserted, 1 changed, 2 deleted, 3 moved, 4 the whole table changed.
  void HandleMemTableEvent(rtl::Integer RecNum, rtl::Integer EventType, rtl::Integer OtherRecNum) override;
  // Called for the height of a data row.
  [[nodiscard]] const TGetRowHeightEventVd& OnGetRowHeight() const;
  void SetOnGetRowHeight(TGetRowHeightEventVd Value);

  // --- cell_areas.cpp: which area a cell lies in, whether it is selected and raised, the
  // title-area backgrounds and the canvas mapping of right-to-left painting.

  // The area (title, filter row, data, footer, indicator, ...) cell ACol, ARow lies in.
  // AreaRow and AreaCol count from the first row and column of the area the cell lies in.
  TCellAreaTypeVd GetCellAreaType(rtl::Integer ACol, rtl::Integer ARow, rtl::Integer& AreaRow, rtl::Integer& AreaCol);
  // Whether the cell shows as selected.
  virtual bool IsCellSelected(rtl::Integer ACol, rtl::Integer ARow, const db::TBookmark& Bookmark,
                              rtl::Integer DataCol);
  bool CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State) override;
  // Mirrored, the canvas draws right to left over the whole client width.
  void SetCanvasMirrored(bool Mirrored);
  // The background of a title-area cell: the filter cell under a column's title with its text
  // and drop-down button, any other with the title colour or the style's fixed-cell look.
  // FillRect is what the background covers; UseColumnColor takes the column title's colour.
  virtual void DrawTitleAreaCellBackground(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                           TGridDrawState AState, const gfx::TRect& FillRect, rtl::Integer DataCol,
                                           bool UseColumnColor);
  // Whether the cell is the filter cell under a column's title.
  [[nodiscard]] bool IsUnderTitleFilterCell(rtl::Integer ACol, rtl::Integer ARow);
  // How transparent (percent) the filter cell's drop-down button is painted.
  [[nodiscard]] rtl::Integer FilterCellButtonTransparency(TGridDrawState AState, bool MouseOverButton);
  // Centres one check box in Rect, in each direction where Rect is larger than it.
  void CenterCheckBoxRect(gfx::TRect& Rect);
  // The whole current row is framed: rows are selected whole and the grid draws them itself.
  virtual bool IsRowFocusFrameDrawn();

  // --- glyphs.cpp: the indicator's and the titles' small glyphs, and the search matches in a
  // cell with their count.

  // Draws indicator glyph Index in Rect.
  // Index: 0 the current row, 1 the current row selected, 2 editing, 3 inserting, 4 the
  // incremental search.
  virtual void DrawIndicatorGlyph(rtl::Integer Index, rtl::Integer YOffset, rtl::Integer XOffset,
                                  const gfx::TRect& Rect);
  // Draws the sign of a drop-down in Rect, lit when Hot.
  virtual void DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect);
  // Draws the title filter's glyph in Rect, lit when Hot.
  virtual void DrawFilterGlyph(const gfx::TRect& Rect, bool Hot);
  // Paints the search matches in the cell text and, unless Layout.HideCount, their count;
  // answers the count.
  rtl::Integer DrawSearchHighlights(TColumnVd* Column, gfx::TCanvas* ACanvas, const TSearchHighlightLayoutVd& Layout,
                                    gfx::TRect Rect);
  // Draws the count of search matches as a badge in Rect.
  virtual void DrawMatchCountBadge(const rtl::String& Text, const gfx::TRect& Rect, gfx::TColor Color,
                                   rtl::Integer FontSize, gfx::TFont* AFont);

  // --- grouping_host.cpp: what the grid's grouping asks of it: among others the rows of the
  // group tree's flat list and the heights of its group and footer rows.
  using TCustomDBAxisGridVd::Color;
  gfx::TColor Color() override;
  using TCustomDBAxisGridVd::Font;
  gfx::TFont* Font() override;
  void Invalidate() override;
  void LayoutChanged() override;
  void RelayoutGroupPanel() override;
  rtl::TCollection* GroupingColumns() override;
  rtl::String GridName() override;
  bool IsLoading() override;
  // The base grid's own HasIntMemTable, beside this override.
  using TCustomDBAxisGridVd::HasIntMemTable;
  bool HasIntMemTable() override;
  IMemTableVd* IntMemTable() override;
  // The base grid's own DataSource, beside this override.
  using TCustomDBAxisGridVd::DataSource;
  db::TDataSource* DataSource() override;
  rtl::Integer CalcGroupNodeRowHeight(TGroupDataTreeNodeVd* Node) override;
  rtl::Integer DataRowHeight() override;
  void FlatListChanged() override;
  void RefreshFlatRowHeight(rtl::Integer FlatIndex) override;
  bool CurrentRowSelected() override;
  bool InternalUpdatingDatasetPos() override;
  void SetInternalUpdatingDatasetPos(bool Value) override;
  // Rows come from the in-memory table's view only where the centre lets the grid scroll
  // through it.
  bool IsMemTableSupported() override;
  // Copies another grouping's settings; its levels find their columns here by name.
  void SetDataGrouping(TDBGridVdDataGroupsVd* Value);
  // Called when the grouping's active levels change.
  [[nodiscard]] const rtl::TNotifyEvent& OnActiveGroupingStructChanged() const;
  void SetOnActiveGroupingStructChanged(rtl::TNotifyEvent Value);
  // May replace the text of a group row before its level's own event.
  [[nodiscard]] const TDBGridVdGroupGetRowTextEvent& OnDataGroupGetRowText() const;
  void SetOnDataGroupGetRowText(TDBGridVdGroupGetRowTextEvent Value);

  // --- group_display.cpp: the grouping indent the first visible column carries while rows
  // are grouped.

  // 18 pixels per active level (one level fewer without ShiftFolldataGroupRow) while grouping
  // works with levels; else 0.
  virtual rtl::Integer CalcGroupingIndent();
  // --- group_paint.cpp: group rows, group footer rows and the level bands in front of the
  // records, painted from the group tree's node of the row being read.

  // Called for every cell of a group row: the first cell of a paint pass paints the whole row,
  // the others only a trailing cell's share. Node is the row's node.
  virtual void DrawGroupRowCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                rtl::Integer DataCol, TGroupDataTreeNodeVd* Node);
  // Paints a cell of a group footer row.
  virtual void DrawGroupFooterRowCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                      TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                      rtl::Integer DataCol, TGroupDataTreeNodeVd* Node);
  // The bands of the levels enclosing a record row of Level (the node level: the number of
  // active levels + 1 for a record), painted left of ARect.Left over the indent. With an
  // open detail panel under the row no group closes at its bottom.
  virtual void DrawGroupIndent(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, rtl::Integer DataRow,
                               rtl::Integer Level, bool DetailPanelOpen);
  // The indent of a group footer row, in front of its first visible column's cell.
  virtual void DrawGroupFooterIndent(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                     rtl::Integer DataRow, TGroupDataTreeNodeVd* Node);
  // Whether a cell of a group row shows as selected; sets AColor and the font colour when it
  // does. Text is not consulted.
  virtual bool HighlightGroupDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Text,
                                           TGridDrawState State, gfx::TColor& AColor, gfx::TFont* AFont);
  // Called for each group row before it is painted or measured.
  [[nodiscard]] const TDBGridVdDataGroupGetGroupRowParamsEvent& OnDataGroupGetRowParams() const;
  void SetOnDataGroupGetRowParams(TDBGridVdDataGroupGetGroupRowParamsEvent Value);
  // --- group_navigation.cpp: while grouping works the current row is a node of the group
  // tree: choosing it, keeping it and the dataset in step, moving over the visible list,
  // inserting records into the current group, and the presses on group rows.

  // The current node; nil while grouping does not work or no node is current. A node the
  // tree dropped since is never answered.
  [[nodiscard]] TGroupDataTreeNodeVd* CurGroupDataNode() const;
  // Makes Node current, its ancestors expanded, and moves the current cell to its row; with
  // MoveDataSet the dataset follows to the node's record. Nil keeps the current node and
  // scrolls nothing.
  void SetCurrentDataNode(TGroupDataTreeNodeVd* Node, bool MoveDataSet);
  // Node, or its nearest ancestor whose row shows, becomes current; nil leaves no node
  // current.
  void SelectVisibleDataNode(TGroupDataTreeNodeVd* Node, bool MoveDataSet);
  // The record node of the view record becomes current: with Expand its groups open,
  // otherwise the nearest row that shows it does.
  void SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo, bool Expand);
  // The grouping's own call, after appending into a group: the new record shows.
  void SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo) override;
  // Moves over the visible rows and answers the distance moved. Past the last record of the
  // list the inserting key names the next record number, and with Append the record is
  // added there.
  rtl::Integer GroupMoveBy(rtl::Integer Distance, bool Append);
  // Places the dataset on the current node's record: a group's first record, a footer's
  // record above it.
  void SyncDataSetToDataNode();
  // The dataset moved by itself: its record's node becomes current, unless the grid moved
  // it or following is locked.
  virtual void GroupDataSetPosChanged();
  // Insert and append; a grouped insert lands in the current record's group.
  void DataInsert();
  // Appends a record to the dataset.
  void DataAppend();
  // The fully visible rows: the page of PageUp and PageDown.
  [[nodiscard]] rtl::Integer VisibleDataRowCount() const { return VisibleRowCount(); }
  // The expand button of a group row, or the row itself.
  void GroupRowMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, TGroupDataTreeNodeVd* Node, int X, int Y);
  // Every record below the group selected, or none when any was.
  void ToggleGroupRowSelection(TGroupDataTreeNodeVd* Node);

  // --- group_keys.cpp: the keys of group rows and group footer rows.

  // The keys of a group row.
  void GroupRowKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  // The keys of a group footer row.
  void GroupFooterRowKeyDown(rtl::Word& Key, ui::TShiftState Shift);

  // --- empty_data_info.cpp: the notice painted over the data area while the dataset is open
  // and empty; made with the grid and freed with it.

  // The notice painted over the data area while the dataset is open and empty.
  [[nodiscard]] TGridEmptyDataInfoVd* EmptyDataInfo() const;
  void SetEmptyDataInfo(TGridEmptyDataInfoVd* Value);

  // --- empty_space.cpp: the space right of the last column and below the last row. The
  // horizontal empty-space style carries the title band, or every row, on to the right edge;
  // the vertical one carries the column lines and colours down to the bottom.
  void DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect) override;
  // The notice over an empty data area counts as a background: nothing under it is filled.
  bool IsBackgroundShowing() override;

  // --- place_boxes.cpp: the in-cell boxes of the data cells (edit buttons, cell buttons and
  // the data area between them), laid out around the first column's indents and, in a row
  // panel, one child box per column at its place in the panel.
  void UpdatePlaceBoxListForCell(rtl::Integer ACol, rtl::Integer ARow, TInCellPlaceBoxVd* Box) override;
  // X and Y relative to the cell's top left.
  rtl::TObject* GetInCellControlAtPos(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar, int X, int Y) override;
  gfx::TRect GetColCellRect(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar) override;

  // --- tree_lines.cpp: the tree area of an in-memory table shown as a tree, at the left of
  // the first visible column's cells: one 18-pixel slot per level of the row's node, the
  // lines of the ancestors that go on below, and the node's own box or connector.
  // 18 per level of the node being read (the current one outside a reading); 0 without a
  // table in tree view.
  rtl::Integer GetCellTreeElmentsAreaWidth() override;
  // Element: the tree painter's code (0-4 an expanded box, 5-9 a collapsed one, 10-14
  // connectors). In right-to-left reading it is drawn mirrored, its lines towards the text.
  virtual void DrawTreeElement(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, TTreeViewGlyphStyleVd GlyphStyle,
                               bool DottedPhase, rtl::Integer Element);
  // The tree area of the record being read, filled with the canvas brush. Flags bit 0: the
  // cell's bottom line is drawn, and the tree covers it where its lines run on. With
  // Continuation the area lies under the row (beside its detail panel): only the lines that
  // go on to the rows below show.
  virtual void DrawCellTreeArea(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool Continuation,
                                rtl::Integer Flags);
  // The tree area at the left of a data cell (ARect, the record being read), in the grid's
  // colour or, for a selected cell, the style's selection colour; the canvas colours come
  // back afterwards. Answers how far the cell's content moves right: 0 without a tree.
  virtual rtl::Integer DrawDataCellTreeArea(rtl::Integer DataCol, rtl::Integer DataRow, const gfx::TRect& ARect,
                                            TGridDrawState State);

  // --- cell_borders.cpp: which lines of a cell are drawn and in which colour, by the cell's
  // area and its parameters, the grid's outer boundary and the group rows.
  void GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType, bool& Extend,
                           gfx::TColor& Color, bool& Drawn) override;

  // --- small_overrides.cpp: the base grids' smaller questions, answered for a data grid.
  // The bar's grid column in the current row.
  void GetCellPosForBar(TAxisBarVd* Bar, rtl::Integer& ACol, rtl::Integer& ARow) override;
  // Tab stops only on columns whose value can be edited now.
  bool IsTabStopCol(rtl::Integer ACol) override;
  bool IsDrawFocusFrame() override;
  TSortMarkerStyleVd GetSortMarkerStyle() override;
  // The lines the layout counts: by dgRowLines and dgColLines alone, even where the grid
  // boundaries draw lines of their own.
  rtl::Integer GetHorzLineWidth() override;
  rtl::Integer GetVertLineWidth() override;
  // How translucent (percent) an in-cell edit button is painted: clear in the cell being
  // worked in, half clear under the mouse, faint elsewhere.
  rtl::Integer GetCellButtonTransparency(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar,
                                         TAxisColCellParamsVd* Params, TEditButtonVd* Button) override;
  // The filter editor's open list goes with the deferred layout, so that the layout can tell
  // it apart; 0 while none is open.
  win::WPARAM GetDeferLayoutWParam() override;
  void AxisBarLookupDataChanged(TAxisBarVd* Bar) override;
  // A selected row's element runs on past the last column when the grid-wide empty space
  // carries the row to the right edge.
  void DrawThemedSelection(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State, const gfx::TRect& ARect) override;

  // --- layout.cpp: the grid's answer to every layout change: the indicator, frozen and
  // trailing columns, the row and text heights, the in-place button height, columns fitted to
  // the client width, the title row height and the follow-up of rows, current cell and
  // selection.
  // Nothing while loading or destroying.
  void InternalLayout() override;
  // Whether the indicator column shows now.
  virtual bool IndicatorShowing();

  // --- col_widths.cpp: the user's and the code's column resizing and moving.
  // The columns take the grid column widths; under auto-fit the widths the fitting scales.
  void ColWidthsChanged() override;
  // A column of a column selection gives its width to every selected column.
  void SetColWidths(rtl::Integer ACol, rtl::Integer Value) override;
  // A column selection moves as a block, in selection order.
  void ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) override;
  // Called when column widths change.
  [[nodiscard]] const rtl::TNotifyEvent& OnColWidthsChanged() const;
  void SetOnColWidthsChanged(rtl::TNotifyEvent Value);
  // Data-column indexes.
  [[nodiscard]] const TMovedEvent& OnColumnMoved() const;
  void SetOnColumnMoved(TMovedEvent Value);

  // --- data_changed.cpp: the grid's data link, and its reaction to a changed dataset.
  TAxisGridDataLinkVd* CreateDataLink() override;
  // Skipped whole while SuppressDataSetChanged is set.
  void DataChanged() override;
  // Whether the grid ignores the dataset's changes for now.
  [[nodiscard]] bool SuppressDataSetChanged() const;
  void SetSuppressDataSetChanged(bool Value);

  // --- editing_gates.cpp: taking the focus, whether the cell editor may show, modify and take
  // filter keys, the cell click, the indicator cell and the rows shown as editing starts or
  // ends, and the cell editor's mask and text.
  bool AcquireFocus() override;
  // The column may be modified and the grid edits.
  bool CanEditColumnData(rtl::Integer DataCol) override;
  bool CanEditModify() override;
  bool CanEditShow() override;
  bool CanEditAcceptFilterKey() override;
  // A click on a data cell of Column: fires OnCellClick.
  virtual void CellClick(TColumnVd* Column);
  // Called when a data cell is clicked.
  [[nodiscard]] const TDBGridVdClickEvent& OnCellClick() const;
  void SetOnCellClick(TDBGridVdClickEvent Value);
  void EditingChanged() override;
  rtl::String GetEditMask(rtl::Integer ACol, rtl::Integer ARow) override;
  // Empty without an active link.
  rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow) override;

  // --- position.cpp: keeping the current record and its place in the view across work that
  // moves through the dataset, data rows as record numbers, the selection kinds allowed, the
  // trailing fixed columns, the row colours, editing under the allowed operations, the
  // indicator title's menu, and what forwards to the grid's parameter objects.

  // The grid reads an in-memory table and the centre lets it scroll the table's view: rows
  // are view records then, not a buffer around the current record.
  [[nodiscard]] bool ViewScrolling() const;
  // The current record and its row in the view; RestoreBookmark returns to both, and does
  // nothing once that record is gone.
  void SaveBookmark();
  // Makes the record SaveBookmark kept current again.
  void RestoreBookmark();
  // Whether the record can be gone to: the in-memory table's view decides when the grid reads
  // one, the dataset otherwise. False while the link is inactive.
  [[nodiscard]] bool BookmarkInVisibleView(const db::TBookmark& Bookmark);
  // The same by the values of the key fields (a ";" list), for datasets whose bookmarks do
  // not outlive a refresh.
  void SaveVertPos(const rtl::String& KeyFieldNames);
  // Brings back the current record and its row that SaveVertPos kept, finding it by KeyFieldNames.
  void RestoreVertPos(const rtl::String& KeyFieldNames);
  // The record number of the record buffered for a data row; 0 while the link is inactive.
  [[nodiscard]] rtl::Integer DataRowToRecNo(rtl::Integer DataRow);
  // The number of data rows.
  [[nodiscard]] rtl::Integer DataRowCount() const { return RowCount() - TopDataOffset(); }
  // gstNon always; any other kind needs dgMultiSelect and AllowedSelections, and a rectangle
  // or columns also need the cells apart (no dgRowSelect).
  [[nodiscard]] bool IsSelectionAllowed(TDBGridVdSelectionType SelectionType) const;
  // The columns pinned at the right as asked for; the layout gives the base grid as many as
  // leave one column scrolling. Raises EInvalidGridOperationVd for a negative count and, once
  // the columns are known, for one that leaves no column scrolling; the count then stays.
  [[nodiscard]] rtl::Integer ContraColCount() const;
  void SetContraColCount(rtl::Integer Value);
  // The grid's Color until a colour is assigned; only an assigned colour is stored.
  [[nodiscard]] gfx::TColor EvenRowColor() const;
  void SetEvenRowColor(gfx::TColor Value);
  // Whether the form stream stores the even rows' colour.
  [[nodiscard]] bool EvenRowColorStored() const;
  // The background of the odd data rows.
  [[nodiscard]] gfx::TColor OddRowColor() const;
  void SetOddRowColor(gfx::TColor Value);
  // Whether the form stream stores the odd rows' colour.
  [[nodiscard]] bool OddRowColorStored() const;
  // An active link, an update allowed or an insert under way, and a current record unless a
  // record may be inserted or appended.
  bool CanEditByAllowedOperations() override;
  // OnBuildIndicatorTitleMenu, else the default, which asks the centre.
  void BuildIndicatorTitleMenu(ui::TPopupMenu*& PopupMenu);
  // Builds the indicator title's menu as the grid does without OnBuildIndicatorTitleMenu.
  virtual void DefaultBuildIndicatorTitleMenu(ui::TPopupMenu*& PopupMenu);
  // Called to build the indicator title's menu.
  [[nodiscard]] const TDBGridVdBuildIndicatorTitleMenu& OnBuildIndicatorTitleMenu() const;
  void SetOnBuildIndicatorTitleMenu(TDBGridVdBuildIndicatorTitleMenu Value);
  // The title parameters' image list, watched through the title-image change link.
  [[nodiscard]] gfx::TCustomImageList* TitleImages() const;
  void SetTitleImages(gfx::TCustomImageList* Value);
  // When edit buttons show in the cells.
  [[nodiscard]] TEditButtonsShowOptionsVd EditButtonsShowOptions() const;
  void SetEditButtonsShowOptions(TEditButtonsShowOptionsVd Value);

  // --- column_fit.cpp: fitting column widths to their content, and copying the selected
  // column's value from the previous record.

  // Fits the listed columns to their titles, to the data of the first CheckRowCount records
  // (all of them when negative) within MaxWaitingTime milliseconds (no limit when not
  // positive), and to their footers.
  virtual void OptimizeColsWidth(TColumnsVdList* ColumnsList, rtl::Integer CheckRowCount,
                                 rtl::Integer MaxWaitingTime);
  // Every column, in collection order.
  void OptimizeAllColsWidth(rtl::Integer CheckRowCount, rtl::Integer MaxWaitingTime);
  // The selected columns (or all of them when everything is selected) and Column, over all
  // records.
  void OptimizeSelectedColsWidth(TColumnVd* Column, rtl::Integer MaxWaitingTime);
  // Nothing on the top row, in a column that cannot be modified, or without an active link.
  virtual void SetValueFromPrevRecord();

  // --- inc_search.cpp: the incremental search, the grid's text search as every searcher
  // asks for it, and the find dialog.

  // Extends the search text by ss and moves to the first record in InpsDirection whose cell
  // in the searched column begins with it; a text nothing begins with keeps the old text
  // and the record. Either way the search is on and its time-out (milliseconds; negative:
  // none) starts again.
  void StartInplaceSearch(const rtl::String& ss, rtl::Integer TimeOut, TLocateTextDirectionVd InpsDirection);
  // Ends a running search: the timer stops, the text empties, and the editor comes back
  // where it always shows.
  void StopInplaceSearch();
  // Starts the incremental search's time-out again.
  void StartInplaceSearchTimer();
  // Stops the incremental search's time-out.
  void StopInplaceSearchTimer();
  // Whether a search runs, its text, its time-out and its timer.
  [[nodiscard]] const TDBGridInplaceSearchVd& InplaceSearch() const;
  // The incremental search's time-out ran out: the search ends.
  virtual void InplaceSearchTimerEvent(rtl::TObject* Sender);
  // The centre's search (its OnLocateText, else its own) under the busy cursor.
  bool LocateText(const rtl::String& FieldName, const rtl::String& Text, TLocateTextOptionsVd Options,
                  TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                  TLocateTextTreeFindRangeVd TreeFindRange, rtl::Cardinal TimeOut,
                  TCheckColumnValueAcceptEventVd CheckValueEvent);
  // Through the centre, which may leave it to the dataset's features object, else through
  // FindDialogProcVd; nothing while no find dialog is installed.
  void ShowFindDialog(const rtl::String& Text, bool Modal);
  // The search panel's state as the cell painting highlights it.
  [[nodiscard]] bool IsSearchingState() const;
  // The text the search panel highlights.
  [[nodiscard]] rtl::String GetSearchingText() const;

  // --- mouse_down.cpp: what a title click fires.

  // A left click on a column's title, after the axis grid's release.
  virtual void TitleClick(TColumnVd* Column);
  // Called when a column's title is clicked.
  [[nodiscard]] const TDBGridVdClickEvent& OnTitleClick() const;
  void SetOnTitleClick(TDBGridVdClickEvent Value);

  // --- hints.cpp: the framework's two hint queries over the cell under the mouse: how long
  // to wait, and what shows: a title's own hint, the whole text of a cut title or footer, or
  // a data hint the events and the axis grid's default fill make.

  // The framework asks how long to wait before a hint shows: OnHintShowPause may change it.
  // LParam points to the pause in milliseconds the framework proposes; it is changed in
  // place.
  void HandleCmHintShowPause(ui::TMessage& Message);
  // LParam points to the framework's ui::THintInfo; Result 0 lets the hint show.
  void HandleCmHintShow(ui::TMessage& Message);
  // A descendant's own text for the whole grid, put in before the lower layers and the
  // cell under the mouse fill the hint; Info is null when the framework gave none.
  virtual void PrepareHintInfo(ui::THintInfo* Info);
  // Called for the pause before a cell's hint shows.
  [[nodiscard]] const TDBGridVdHintShowPauseEventVd& OnHintShowPause() const;
  void SetOnHintShowPause(TDBGridVdHintShowPauseEventVd Value);
  // Called before a data cell's hint shows: may change its text or stop it.
  [[nodiscard]] const TDBGridVdDataHintShowEventVd& OnDataHintShow() const;
  void SetOnDataHintShow(TDBGridVdDataHintShowEventVd Value);

  // --- mouse_parts.cpp: the cursor over each part of the grid, the grid timer's tick while
  // the mouse is tracked, and the cell click handed on to the centre.
  ui::TCursor GetMouseCursorAt(const gfx::TPoint& Pt) override;
  void GridTimerEvent(rtl::TObject* Sender) override;
  // The centre's OnCellMouseClick gets the position inside the cell.
  void DefaultCellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                             const gfx::TRect& ACellRect, const gfx::TPoint& GridMousePos,
                             const gfx::TPoint& CellMousePos) override;

  // --- row_drag.cpp: records dragged by their indicator to another place (dghRecordMoving),
  // with a horizontal move line at the drop place; in a table's tree view the drop also
  // chooses a level by the mouse's x, and the first column's tree element opens and closes
  // its node. Also the current row centred in a scrolled view.

  // Asked to move records dragged by their indicator (dghRecordMoving) to the drop row.
  // Asked whether the handler moved them (or with CheckOnly, whether it could); ToRecNo is
  // the record number of the drop row, TreeLevel -1 outside a tree view.
  using TMoveRecordsEvent = rtl::Event<bool(rtl::TObject* Sender, TBMListVd* BookmarkList, rtl::Integer ToRecNo,
                                            rtl::Integer TreeLevel, bool CheckOnly)>;
  using TCustomDBAxisGridVd::StartRowMoving;
  // Whether a press at X, Y (the indicator of a data row) starts moving its records; unless
  // CheckOnly it starts it.
  bool StartRowMoving(int X, int Y, bool CheckOnly);
  // Asked before a move starts; answers true.
  virtual bool CanStartRowMoving(rtl::Integer& SourRow, rtl::Integer& DestRow, const gfx::TPoint& MousePt);
  // The drop's tree level for a grid row and the mouse, and the move line's left end; Level
  // -1 and 0 outside a table's tree view.
  rtl::Integer DropTreeLevelPos(rtl::Integer ARow, const gfx::TPoint& MousePt, rtl::Integer& Level);
  // Follows the mouse: Pos its y, ARow the grid row under it (-1 outside the cells).
  void RowMoving(rtl::Integer Pos, rtl::Integer ARow, const gfx::TPoint& MousePt, bool NoMirror,
                 TGridAxisDataVd* Axis);
  // Ends the move; with Drop the records move to the drop place.
  void EndRowMoving(int X, int Y, bool Drop);
  // Shows the line where dragged records would drop.
  void ShowRowMoveMarker(rtl::Integer Left, rtl::Integer Right);
  // Hides the drop line.
  void HideRowMoveMarker();
  // Moves the selected rows or, with none selected, the dragged one before DataRow.
  bool MoveDataRows(rtl::Integer DataRow, rtl::Integer TreeLevel, bool CheckOnly);
  // Moves the records of BookmarkList before DataRow, through OnMoveRecords.
  bool MoveBookmarkedRows(TBMListVd* BookmarkList, rtl::Integer DataRow, rtl::Integer TreeLevel, bool CheckOnly);
  // The in-memory table moves them, else the features object registered for the dataset's
  // class through the centre; with neither nothing moves. The view keeps its place.
  virtual bool DefaultMoveDataRows(TBMListVd* BookmarkList, rtl::Integer ToRecNo, rtl::Integer TreeLevel,
                                   bool CheckOnly);
  // Whether X, Y lies on the tree element of the first visible column's data cell; unless
  // CheckOnly a press on its expand button opens or closes the node.
  bool CellTreeElementMouseDown(int X, int Y, bool CheckOnly);
  // A double click on the tree element is no cell double click.
  bool CanCellDblClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                       const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;
  // Scrolling through a table's view, the current row moves to the middle of the rows shown.
  void CenterCurRowInView();
  // Called to move records dragged by their indicator.
  [[nodiscard]] const TMoveRecordsEvent& OnMoveRecords() const;
  void SetOnMoveRecords(TMoveRecordsEvent Value);
  // The drag under way: the grid rows of the source and the drop, their tree levels and the
  // move line's left end.
  [[nodiscard]] const TDBGridRowDragVd& RowDrag() const;

  // --- sizing.cpp: column and row sizing by mouse: rows only by their edges in the indicator
  // column, the title edges of frozen columns, the title edges of a row panel's columns, and
  // column widths that follow the mouse while it drags (dghTraceColSizing).
  void CalcSizingState(int X, int Y, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                       rtl::Integer& SizingOfs) override;
  // Also while the mouse does anything of the data grid's own, and over a frozen title edge.
  bool IsSizingSpotAt(int X, int Y) override;
  // A frozen column's title edge: dgsColSizing with the edge (Pos), its offset from X (Ofs)
  // and the grid column. Without a hit, Index is the first fixed column the scrolling area's
  // boundary cuts, else -1.
  void CalcTitleColSizingState(int X, int Y, rtl::Integer& Ofs, rtl::Integer& Pos, rtl::Integer& Index,
                               TDBGridVdState& State);
  // A row panel column's right or bottom title edge, within 3 pixels; Index is the column's.
  // A point off every edge leaves the outputs as they were.
  void CalcRowPanelSizingState(int X, int Y, rtl::Integer& Ofs, rtl::Integer& Pos, rtl::Integer& Index,
                               TGridStateVd& State);
  void DrawSizingLineByPen() override;
  // With Shift held at the press, a row panel's line covers the sized column only.
  void GetSizingLineBounds(rtl::Integer& Start, rtl::Integer& Stop) override;
  using TCustomDBAxisGridVd::DrawSizingLine;
  // The dotted XOR line of a frozen title edge: across to Right while rows are sized, else
  // down to Bottom.
  void DrawSizingLine(rtl::Integer Right, rtl::Integer Bottom);
  // Widens a row panel's column up to the next column on its lines, or the master cell's end.
  void FitRowPanelColumnWidth(rtl::Integer DataCol);

  // --- edit_actions.cpp: the grid's answer to the edit actions, the hand-over of sort
  // marking to the sorting, and its reaction to a new scroll position.

  // The edit actions the grid answers for itself while focused; none at first.
  [[nodiscard]] TGridEditActionsVd EditActions() const;
  void SetEditActions(TGridEditActionsVd Value);
  // Whether each edit action may run now.
  bool CheckCopyAction();
  // Whether pasting may run now.
  bool CheckPasteAction();
  // Whether cutting may run now.
  bool CheckCutAction();
  // Whether selecting everything may run now.
  bool CheckSelectAllAction();
  // Whether deleting may run now.
  bool CheckDeleteAction();
  // The data link answers first; an action it leaves is the grid's only while the grid is
  // focused and the action is in EditActions.
  bool UpdateAction(ui::TBasicAction* Action) override;
  bool ExecuteAction(ui::TBasicAction* Action) override;
  // With automatic sort marking only: the handler when assigned, else DefaultApplySorting.
  virtual void SortMarkingChanged();
  // Called when the sort markers change (a title click, or Ctrl+clicks once Ctrl is let go): the
  // program sorts here.
  [[nodiscard]] const rtl::TNotifyEvent& OnSortMarkingChanged() const;
  void SetOnSortMarkingChanged(rtl::TNotifyEvent Value);
  // Some sort-marked column cannot be sorted by the dataset's own fields: it looks its
  // values up, or shows the texts of a key list.
  bool RequireExternalSorting();
  // The value the current record sorts by in the sort-marked column at Index; Null where
  // the list holds no column.
  void GetSortValue(rtl::Variant& Value, rtl::Integer Index);
  void ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) override;

  // --- auto_scroll.cpp: one step of the scrolling that follows a selecting drag past the
  // data area; the grid timer runs it and the step sets the timer's next interval.

  // One step of scrolling while a selecting drag goes past the data area.
  virtual void SelectionAutoScroll();

  // --- messages.cpp: what the grid adds to the axis grid's answers to the window and the
  // framework: the wheel, leaving the mouse, focus, size, cancelled modes, the vertical
  // scroll bar, removal notices and the automatic drag the window procedure holds back.
  void Dispatch(ui::TMessage& Message) override;
  // An open drop-down list of the cell editor takes the wheel; the grid does not scroll then.
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) override;
  // Moves the current record: through the buffered window, by a page, or to the thumb's
  // position (a record number on a sequenced dataset, else one of the bar's five positions).
  void VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) override;
  // The row metrics follow the line spacing, and the window is made again.
  void FlatChanged() override;
  // The title is painted whole when the spot enters or leaves it.
  void InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot) override;
  void ScrollBarPanelsLaidOut() override;
  bool IsGridLinesDrawn(bool Horizontal) override;
  void SetFocus() override;

  // --- hot_track.cpp: what the grid keeps of the cell under the mouse beyond the base grids'
  // hot cell and column: the hot button of a title, of a filter-row cell or of the indicator,
  // the hot part of a multi-level title and whether the mouse is on the title row (those two
  // the title header keeps), and the hot group level (the grouping keeps it). The painters
  // read it; a change repaints what it touches.

  // No sizing, moving, selecting or pressing is under way.
  [[nodiscard]] bool IsGridIdle();
  bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow) override;
  void UpdateHotTrackInfo(int X, int Y) override;
  // 0 when the in-cell point is on the title filter button of a title cell or on the button
  // at the right end of a filter-row cell; else -1.
  virtual rtl::Integer GetHotEditButtonAtPos(rtl::Integer ACol, rtl::Integer ARow, int InCellY, int InCellX,
                                             TColumnVd* Column);
  // ACol and ARow: the cell whose mouse-sensitive bounds are measured, or none are kept.
  void UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow) override;
  void UpdateMouseCellTextBounds(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar) override;
  // The hot button the painters read.
  [[nodiscard]] const TDBGridHotTrackVd& HotTrack() const;

  // --- highlight.cpp: which data cells show as selected and in which colours, the selected
  // colours of the fixed cells, values hidden where they repeat the row above, the mark of a
  // required field left empty, the incremental search's text in its cell, and the cells that
  // show their column's edit button. The style decides the colours when the grid has one.
  // DataRow is read as the current record; the caller adds gdSelected to its own state when
  // the answer is True.
  bool HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                              TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) override;
  // The colour and font of a non-data cell that shows selected.
  virtual bool HighlightNonDataCellColor(rtl::Integer ACol, rtl::Integer ARow, gfx::TFont* AFont, gfx::TColor& AColor,
                                         bool Selected, TGridDrawState State, const TCellAreaTypeVd& AreaType,
                                         rtl::Integer AreaCol, rtl::Integer AreaRow);
  // Whether the data cell of DataCol in the record of Bookmark is selected.
  bool DataCellSelected(rtl::Integer DataCol, const db::TBookmark& Bookmark);
  // Whether the row before DataRow (CheckPrevRow) or after it shows s in Column. DataRow is
  // the row being read; the neighbour is read through the data link's active record, which
  // comes back before the answer.
  bool CheckColumnDuplicateValues(TColumnVd* Column, rtl::Integer DataRow, rtl::String& s, bool CheckPrevRow);
  // ARow is the grid row.
  virtual bool IsDrawEditButton(TColumnVd* AColumn, rtl::Integer ARow);
  // Texts an owner asks to show marked in the cells of the columns a request names. A
  // request is registered once; adding or removing one repaints the grid.
  void AddHighlightTextParams(TGridHighlightTextParamsVd* Item);
  // Unregisters a highlight of text; the grid repaints.
  void RemoveHighlightTextParams(TGridHighlightTextParamsVd* Item);
  // The number of highlights of text registered.
  [[nodiscard]] rtl::Integer HighlightTextParamsCount() const;
  // Marks, in the cell text as Layout places it in Rect, every registered request's text
  // whose columns hold Column, matched as the search panel's switches say.
  void PaintHighlightTexts(TColumnVd* Column, gfx::TCanvas* ACanvas, const TSearchHighlightLayoutVd& Layout,
                           const gfx::TRect& Rect);

  // --- paint_cells.cpp: every cell through one entry point, routed by its area, and the data
  // cells: the record a row shows, its colours, the one parameter record the owner's events
  // see, the default drawing of background and content, the special fills and the focus
  // frame.
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  // DataRow counts from the first data row. The record it shows is the current one for
  // reading while the cell paints, and the one before comes back on every way out.
  virtual void DrawDataCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                            TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow, rtl::Integer DataCol);
  // The one record per grid, shared by every cell and valid only while one cell paints.
  [[nodiscard]] TColCellParamsVd* ColCellParams();
  // Fires OnGetCellParams; the duplicate check also asks it for the neighbouring row.
  virtual void GetCellParams(TColumnVd* Column, gfx::TFont* AFont, gfx::TColor& Background, TGridDrawState State);
  // The axis grid's callers (the data hint, the cell editor) reach the same event.
  void GetCellParams(TAxisBarVd* Bar, gfx::TFont* AFont, gfx::TColor& Background, TGridDrawState State) override;
  // The fill style of a raised data cell: 3 flat with raised fixed cells, 2 flat otherwise,
  // 1 themed, else 2.
  virtual rtl::Integer CellFillStyle();
  // A data cell's font colour in State: the style's, else the column font's.
  virtual gfx::TColor ColumnFontColorFromStyle(TColumnVd* Column, TGridDrawState State);
  // The canvas focus rectangle, clipped to ClipRect unless it is empty.
  void DrawFocusRectangle(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, const gfx::TRect& ClipRect);
  // What a data cell gets when neither the grid's nor the column's OnAdvDrawDataCell
  // processed it.
  virtual void DefaultDrawColumnDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                                         const gfx::TRect& AreaRect, TColCellParamsVd* Params);
  // Paints a data cell's background.
  virtual void DrawColumnDataCellBackground(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                                            const gfx::TRect& AreaRect, TColCellParamsVd* Params);
  // ContentRect is relative to AreaRect's top left. The content is DrawDataCellContent's,
  // drawn with the data grid's own steps; a rectangle without height gets none.
  virtual void DrawColumnDataCellMainContent(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                                             const gfx::TRect& AreaRect, TColCellParamsVd* Params,
                                             const gfx::TRect& ContentRect);
  // The row highlight, the hot track and the themed raised look fill the cell themselves;
  // True when one of them did.
  bool CheckFillDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                         const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) override;
  // For owners that paint in OnDrawDataCell or OnDrawColumnCell and want the default look:
  // the field's display text with its alignment, and the column's whole content.
  using TCustomDBAxisGridVd::DefaultDrawDataCell;
  // Paints a field's value in Rect as the grid does by default.
  void DefaultDrawDataCell(const gfx::TRect& Rect, db::TField* Field, TGridDrawState State);
  // Paints a column's cell in Rect as the grid does by default: a handler of OnDrawColumnCell calls
  // it for what it leaves to the grid.
  void DefaultDrawColumnCell(const gfx::TRect& Rect, rtl::Integer DataCol, TColumnVd* Column, TGridDrawState State);
  // Fires OnDrawDataCell.
  virtual void DoDrawDataCell(const gfx::TRect& Rect, db::TField* Field, TGridDrawState State);
  // Fires OnDrawColumnCell.
  virtual void DoDrawColumnCell(const gfx::TRect& Rect, rtl::Integer DataCol, TColumnVd* Column, TGridDrawState State);
  // Called for each data cell before it is painted: may change its font, background and text
  // (TGetCellVdParamsEvent).
  [[nodiscard]] const TGetCellVdParamsEvent& OnGetCellParams() const;
  void SetOnGetCellParams(TGetCellVdParamsEvent Value);
  // Called to paint a data cell in full, with the grid's default painting at hand.
  [[nodiscard]] const TDBGridVdAdvDrawColumnDataEvent& OnAdvDrawDataCell() const;
  void SetOnAdvDrawDataCell(TDBGridVdAdvDrawColumnDataEvent Value);
  // Called to ask whether a record has a detail panel.
  [[nodiscard]] const TDBGridVdCheckRowHaveDetailPanelEvent& OnCheckRowHaveDetailPanel() const;
  void SetOnCheckRowHaveDetailPanel(TDBGridVdCheckRowHaveDetailPanelEvent Value);
  // Called after a data cell is painted, with its field.
  [[nodiscard]] const TDrawDataCellEvent& OnDrawDataCell() const;
  void SetOnDrawDataCell(TDrawDataCellEvent Value);
  // Called after a data cell is painted, with its column: a program draws its own content here
  // (TDrawColumnVdCellEvent).
  [[nodiscard]] const TDrawColumnVdCellEvent& OnDrawColumnCell() const;
  void SetOnDrawColumnCell(TDrawColumnVdCellEvent Value);

  // --- paint_titles.cpp: the title cells of the data columns, the super titles of a
  // multi-level header, and the events that restyle or take over a title's drawing.

  // The title, filter-row and above-footer cells of a data column; with a multi-level header
  // also the super titles above the column not painted yet in this paint.
  virtual void DrawTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                             TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                             rtl::Integer DataCol);
  // The background, then the text, image, sort marker and filter button.
  virtual void DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                    TDBGridDrawTitleCellParamsVd* Params);
  // Only under a custom style or style services, and only for the title row, the
  // indicator's other rows and the data columns' footers, each by its own fill style.
  virtual bool IsCellDrawnByThemes(rtl::Integer ACol, rtl::Integer ARow, bool Is3D, const TCellAreaTypeVd& AreaType,
                                   TGridDrawState State, rtl::Integer AreaCol, rtl::Integer AreaRow);
  // Whether the titles are drawn by the style's theme.
  [[nodiscard]] bool TitleDrawnByThemes();
  // Called for each title cell before it is painted: may change its look.
  [[nodiscard]] const TDBGridGetDrawTitleParamsEventVd& OnGetTitleParams() const;
  void SetOnGetTitleParams(TDBGridGetDrawTitleParamsEventVd Value);
  // Called to paint a title cell.
  [[nodiscard]] const TDBGridDrawTitleEventVd& OnDrawTitleCell() const;
  void SetOnDrawTitleCell(TDBGridDrawTitleEventVd Value);
  // Called for the look of a title button.
  [[nodiscard]] const TGetBtnVdParamsEvent& OnGetBtnParams() const;
  void SetOnGetBtnParams(TGetBtnVdParamsEvent Value);
  // The part that paints and measures the titles: the title-cell record it fills for every
  // title, the floating title of a column drag and the hot spots of the title row.
  [[nodiscard]] TDBGridTitleHeaderVd* TitleHeaderPart() const;

  // --- keyboard.cpp: the deletion question, and what the keys open of the title filter.

  // The whole character of the WM_CHAR being handled: both halves of a surrogate pair whose
  // second half waits in the queue. Empty outside one.
  [[nodiscard]] const rtl::String& GetCompleteKeyPress() const;
  // "Delete record?", or "Delete all selected records?" for two bookmarked rows or more,
  // with OK and Cancel under dgConfirmDelete; True without it.
  virtual bool ConfirmDelete();

  // --- selection_keys.cpp: the record moves of the keys and the selection they extend,
  // which the mouse's drags share.

  // The selection clears with dghClearSelection; a running record selection ends anyway.
  void ClearSelectionIfNeeded();
  // Moves the current record by Distance, or with ToEnd to the last record (Distance > 0) or
  // the first. With Extend the records passed are selected (in row mode or with dgRowSelect)
  // or the rectangle follows the current cell; without it the selection is cleared where
  // dghClearSelection asks for it.
  void SelectionMoveBy(bool Extend, rtl::Integer Distance, bool RowMode, bool ToEnd = false);
  // To the next or previous tab column, round the record's end to the next or previous
  // record.
  void TabNavigate(bool GoForward);
  // One record down, appending past the last one where the grid may; an insert left
  // untouched stays at the end and is dropped elsewhere.
  void MoveToNextRecordAppending(bool Extend);
  // One record up; an insert left untouched at the end is dropped instead.
  void MoveToPriorRecord(bool Extend);

  // --- inplace_edit.cpp: what the cell editor needs of the grid. A change of the record's
  // values repaints the editor, whose required mark follows them.
  void RecordChanged(db::TField* Field) override;

  // --- filter_row.cpp: the title filter row under the titles and its one editor, moved from
  // cell to cell.

  // A title-area cell below the title row: the filter row's and those above the footers. The
  // filter row paints it.
  virtual void DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                rtl::Integer DataCol);
  // The keyboard is in the filter row.
  [[nodiscard]] virtual bool FilterEditMode();
  // True starts editing at the current column, False ends it.
  void SetFilterEditMode(bool Value);
  // Opens the filter row's editor in data column DataCol.
  void StartFilterEdit(rtl::Integer DataCol);
  // Closes the filter row's editor.
  void StopFilterEdit();
  // Moves the filter row's editor to the current cell, with its text again when RefreshText.
  void UpdateFilterEdit(bool RefreshText);
  // Hands the editor's text to the column's filter first, then applies.
  void InternalApplyFilter();
  // The grid's, the column's and the centre's handlers in turn, then the defaults.
  void FillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items);
  // The editor, made at the first editing; nil before.
  [[nodiscard]] TInplaceFilterEditVd* FilterEdit() const;
  // The data column the editor stands on, -1 when none.
  [[nodiscard]] rtl::Integer FilterCol() const;
  // The editor hidden; its text goes to its column's filter after the hiding, so a text
  // that does not parse leaves the filter as it was.
  void HideFilterEditor();
  // Parses the editor's text into the column's filter.
  void CommitFilterEdit();
  // The row just above the first data row.
  [[nodiscard]] bool IsFilterRow(rtl::Integer ARow) const { return ARow + 1 == TopDataOffset(); }
  // A visible column with a visible filter, the filter row under the titles.
  [[nodiscard]] bool ColumnHasFilterCell(rtl::Integer DataCol) const;
  // The filter text the column's cell of the filter row shows.
  [[nodiscard]] rtl::String GetColumnFilterText(rtl::Integer DataCol) const;
  // The editor's items-needed, closing-up and close-up events.
  void FillFilterEditList(rtl::TObject* Sender);
  // The filter editor's list is closing: Accept may keep it open.
  void FilterEditClosingUp(rtl::TObject* Sender, bool& Accept);
  // The filter editor's list closed.
  void FilterEditCloseUp(rtl::TObject* Sender, bool Accept);
  // Called to fill the list of values a column's filter cell drops down.
  [[nodiscard]] const TDBGridVdFillSTFilterListValuesEvent& OnFillSTFilterListValues() const;
  void SetOnFillSTFilterListValues(TDBGridVdFillSTFilterListValuesEvent Value);
  // Whether the filter row's editor may open.
  virtual bool CanShowFilterEditor();
  // Makes the filter row's editor.
  virtual TInplaceFilterEditVd* CreateFilterEditor();
  // The editor's text parsed into the column's filter; a parse error reaches the caller.
  virtual void UpdateFilterFromEditor(rtl::Integer DataCol);
  // Readies the filter row's editor for DataCol.
  virtual void InitFilterEditor(rtl::Integer DataCol);

  // --- filter_row_keys.cpp: the keys of the filter editor, seen by the grid as the editor's
  // holder before the editor acts on them.
  void EditorKeyDown(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) override;
  void EditorKeyPress(ui::TControl* Editor, char16_t& Key) override;
  // Direction -1 or 1; ToEnd walks from beyond the far end back in (first/last column).
  void MoveFilterEditToColumn(rtl::Integer Direction, bool ToEnd, rtl::Word& Key);

  // --- title_filter_form.cpp: the filter buttons inside the titles and the drop-down form
  // they open.

  // The button of a title cell at CellRect; whether Pt lies on it.
  bool PointInTitleFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                                TColumnVd* Column);
  // Opens the in-title form of Column under its title cell.
  void DropDownTitleFilter(TColumnVd* Column);
  // Opens the form at Rect (client coordinates), unless its closing click is still queued.
  void ShowTitleFilterDropDown(TColumnVd* Column, const gfx::TRect& Rect);
  // Closes the form unaccepted, unless the focus went into it.
  void HideInTitleFilterListbox();
  // The column and the grouping level the in-title filter list is open for.
  [[nodiscard]] TDBGridTitleFilterListVd& TitleFilterList();
  // The form's close: the closing click is marked in the queue, and accepted checks become
  // the column's filter, which is applied.
  void TitleFilterDropDownClosed(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams,
                                 TDropDownFormSysParams* SysParams);

  // --- title_filter_button.cpp: the filter row's current cell stays off columns whose
  // filter is hidden.
  bool SelectCell(rtl::Integer ACol, rtl::Integer ARow) override;

  // --- row_panel_editor.cpp: the cell editor in a row panel sits on the current column's
  // data sub-cell and writes back to it; outside a row panel it is the base grid's. Showing
  // it ends the filter row's editing.
  void ShowEditor() override;
  void HideEditor() override;
  void UpdateEdit() override;
  void UpdateText() override;

  // --- search_filter.cpp: the search panel's filter on the dataset and the search editor
  // mode.

  // Switches the search panel's editor on or off with it; while it is on, the panel's found
  // column starts at the selected one.
  void SetSearchEditorMode(bool Value);
  // Shows only the records with a cell matching Text: through a held in-memory table's filter
  // object (made once, re-applied after), else through the dataset's filter-record handler,
  // which keeps the dataset's own handler in front of it.
  virtual void ApplySearchFilter(const rtl::String& Text);
  // Takes the filter off again; the current row keeps its place on screen.
  virtual void CancelSearchFilter();
  // The filter-record handler the grid puts on the dataset, and the table's record callback.
  // Filtering on typing, a key waiting makes the table abandon its run.
  void SearchFilterRecord(db::TDataSet* DataSet, bool& Accept);
  // The search panel's cell test: its OnCheckCellHitSearch, else the default.
  virtual void CheckCellHitSearchPanelData(TColumnVd* Column, bool& Accept);
  // An empty search text matches every cell; under gssCurrentColumnVd only the selected
  // column can match.
  virtual void DefaultCheckCellHitSearchPanelData(TColumnVd* Column, bool& Accept);
  // Whether Text holds the search text under the panel's matching switches.
  virtual void CheckCellHitSearchPanelText(const rtl::String& Text, bool& Accept);
  // The text the search sees in the current record's cell: a looked-up value read from the
  // lookup dataset, else the display text.
  virtual void GetSearchPanelCellText(TColumnVd* Column, rtl::String& Text);
  // Gives the filtered dataset its own handler back; nothing while filtering runs.
  void RestoreDataSetFilter();
  // Restores when the grid no longer shows the filtered dataset: another dataset, a closed
  // one, or a link that went inactive.
  void CheckRestoreDataSetFilter();
  // The text the filter was last applied with.
  [[nodiscard]] const rtl::String& SearchFilterText() const;
  // The dataset whose filter-record handler the grid replaced; nil when none.
  [[nodiscard]] db::TDataSet* SearchFilteredDataSet() const;

  // --- search_panel_place.cpp: where the search panel's window stands: at the grid's top, in
  // the horizontal scroll bar's extra panel, or nowhere in the grid.

  // Places the search panel's window where its Location says.
  void UpdateSearchPanelPlacement();
  // The search panel's window takes the texts of the language now in use.
  virtual void LanguageChanged();

  // --- scroll_bars.cpp: the two scroll-bar settings, typed, and the panels that show them.

  // The horizontal scroll bar's settings.
  // Writing assigns into the grid's own settings.
  [[nodiscard]] THorzDBGridVdScrollBar* HorzScrollBar() const;
  void SetHorzScrollBar(THorzDBGridVdScrollBar* Value);
  // The vertical scroll bar's settings.
  [[nodiscard]] TVertDBGridVdScrollBar* VertScrollBar() const;
  void SetVertScrollBar(TVertDBGridVdScrollBar* Value);
  // Nil only while the grid is being made, before the base grid made its panels.
  [[nodiscard]] TDBGridVdScrollBarPanelControl* HorzScrollBarPanelControl() const;
  // The panel that shows the vertical scroll bar.
  [[nodiscard]] TDBGridVdScrollBarPanelControl* VertScrollBarPanelControl() const;
  // The navigator strip follows the extra panel's switch and the grid's source.
  void UpdateScrollBarPanels() override;
  // Asked by the navigator strip before it acts on a button; Processed stops its action.
  virtual void NavigatorPanelButtonClick(TNavigateBtnVd AButton, bool& Processed);
  // Called before the navigator strip acts on a button.
  [[nodiscard]] const TDBGridVdNavigatorPanelButtonClickEvent& OnNavigatorPanelButtonClick() const;
  void SetOnNavigatorPanelButtonClick(TDBGridVdNavigatorPanelButtonClickEvent Value);

  // --- group_panel.cpp: the band above the titles where the grouping levels show as boxes,
  // painted and pressed by the grid's group panel part.

  // The out-boundary top indent for the search panel and the group panel; True when it
  // changed.
  virtual bool CalcTopIndent();
  // Places every active level's box in the band, each half a box lower than the one before.
  void LayoutGroupPanelBoxes();
  void DrawOutBoundaryTop(const gfx::TRect& ARect) override;
  // One level's box, at Rect as the paint's (mirrored right to left) canvas lays it out.
  virtual void DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level);
  // The press in the band: a box's filter button, its sort click, or the start of its drag.
  virtual void GroupPanelMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // The part that lays out, paints and drags the band: its boxes' client rectangles, its
  // measures and the column dragged into it.
  [[nodiscard]] TDBGridGroupPanelVd* GroupPanelPart() const;

  // --- group_panel_drag.cpp: a box or a column title dragged over the band, and the click on
  // a box.

  // Starts dragging a box of the group panel, or a column title over it.
  // The group panel part's MovingIndex names the dragged box; -1 drags its MovingColumn.
  virtual void StartGroupPanelMoving(ui::TShiftState Shift, int X, int Y);
  // The drag over the group panel moves.
  void GroupPanelMoving(ui::TShiftState Shift, int X, int Y);
  // Ends the drag over the group panel; with Drop the level lands there.
  void EndGroupPanelMoving(ui::TShiftState Shift, int X, int Y, bool Drop);
  // Where the move line stands for X (client coordinates), its height and the drop index
  // among the active levels.
  void CalcGroupPanelDropPoint(int X, int Y, gfx::TPoint& Point, rtl::Integer& Height, rtl::Integer& Index);
  // A click on a box of the group panel was released.
  void GroupPanelTitleClickRelease();

  // --- column_move.cpp: a column moved by dragging its title. In the ordinary layout the base
  // grid runs the drag and the grid shows the floating title with its move point; in a row
  // panel the grid moves the column itself, with the drag box and the move line.
  // With a column selection only a selected title drags.
  bool BeginColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt) override;
  // A group level dragged out of the band shows its column again and goes.
  bool EndColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt) override;
  void DrawMove() override;
  void HideMove() override;
  // Row panel mode. DataCol's title starts to move from the press point; X, Y is the mouse.
  void StartRowPanelColumnMoving(ui::TShiftState Shift, int X, int Y, rtl::Integer DataCol);
  // A column title dragged in row panel mode moves.
  void RowPanelColumnMoving(ui::TShiftState Shift, int X, int Y);
  // Ends the drag of a column title in row panel mode; with Drop it lands there.
  void EndRowPanelColumnMoving(bool Drop);
  // Shows where the dragged column would land in row panel mode.
  void ShowRowPanelMoveMarker();
  // Where the dragged column lands and the drag box.
  [[nodiscard]] const TDBGridColumnMoveVd& ColumnMove() const;

  // --- popup_menus.cpp: the menu of a right click or of the context-menu key. A cell's menu
  // is its group footer's aggregate menu, its title's, its column's, the grid's or the
  // indicator title's; with BuildMenuOnPopup the one found is copied into the process-wide
  // menu together with the cell's own items. The footer-value events of the grouping footers
  // go to the column first, then to the grid.

  // The context menu of Cell at MousePos.
  // Asks the centre, whose default asks InternalGetCellPopupMenu.
  virtual ui::TPopupMenu* GetCellPopupMenu(const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                           const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                           const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                           TGroupDataTreeNodeVd* AGroupDataNode);
  // The first menu found; nil when none is.
  virtual ui::TPopupMenu* InternalGetCellPopupMenu(const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                                   const gfx::TPoint& InCellMousePos,
                                                   const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                                   bool InplaceEditorVisible, TColumnVd* AColumn,
                                                   TGroupDataTreeNodeVd* AGroupDataNode);
  // Asks the centre, whose default asks InternalBuildCellPopupMenu.
  virtual void BuildCellPopupMenu(ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                  const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                  const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                  TGroupDataTreeNodeVd* AGroupDataNode);
  // Adds the cell's own items to PopupMenu: a customizable group footer's aggregate items,
  // and with UseIndicatorMenu the indicator title's.
  virtual void InternalBuildCellPopupMenu(ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos,
                                          const TGridCoord& Cell, const gfx::TPoint& InCellMousePos,
                                          const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                          bool InplaceEditorVisible, TColumnVd* AColumn,
                                          TGroupDataTreeNodeVd* AGroupDataNode);
  // The functions FooterColumnItem's column can apply, then "(Empty)". A nil PopupMenu takes
  // the grid's own aggregate menu, emptied; a given menu with items gets a separator first.
  virtual void BuildGroupFooterAggregateMenu(TGridDataGroupFooterColumnItemVd* FooterColumnItem,
                                             ui::TPopupMenu*& PopupMenu);
  // The footer column item of the clicked aggregate item takes the item's function; an item
  // that lost its footer column item (a copy) changes nothing.
  virtual void GroupFooterAggregateMenuClick(rtl::TObject* Sender);
  // Each answers Processed; nothing while the grid loads.
  bool DoDataGroupFooterAggregateValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer, rtl::Variant& AValue,
                                       TGroupDataTreeNodeVd* Node, TGridDataGroupFooterColumnItemVd* Item) override;
  bool DoDataGroupFooterFinalizeValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer, rtl::Variant& AValue,
                                      TGridDataGroupFooterColumnItemVd* Item) override;
  bool DoDataGroupFooterToDisplayText(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer, const rtl::Variant& AValue,
                                      rtl::String& DisplayValue, TGridDataGroupFooterColumnItemVd* Item) override;
  // Called for each record a grid-level group footer aggregates.
  [[nodiscard]] const TGridDataGroupFooterItemAggregateValueEvent& OnDataGroupFooterAggregateValue() const;
  void SetOnDataGroupFooterAggregateValue(TGridDataGroupFooterItemAggregateValueEvent Value);
  // Called when a group footer's aggregate is complete, to finish its value.
  [[nodiscard]] const TGridDataGroupFooterItemFinalizeValueEvent& OnDataGroupFooterFinalizeValue() const;
  void SetOnDataGroupFooterFinalizeValue(TGridDataGroupFooterItemFinalizeValueEvent Value);
  // Called for the text a group footer shows for its value.
  [[nodiscard]] const TGridDataGroupFooterItemToDisplayTextEvent& OnDataGroupFooterToDisplayText() const;
  void SetOnDataGroupFooterToDisplayText(TGridDataGroupFooterItemToDisplayTextEvent Value);

  // --- filter_edit_handlers.cpp: the grid's handler of its title-filter editor's key-press
  // event; Sender is the editor.

  // Enter applies the filter; Ctrl+Space runs the chosen item of the open list and keeps
  // both the list and the choice.
  void FilterEditKeyPress(rtl::TObject* Sender, char16_t& Key);

  // --- grid_filter_apply.cpp: bringing the title filters to the dataset, clearing them, and
  // what the filter lists hold by default.

  // Applies the filter row's conditions: OnApplyFilter when set, else the centre's filtering
  // through the registered dataset-features object.
  // The same as InternalApplyFilter.
  void ApplyFilter();
  // Every column's filter emptied; applying it is the caller's.
  void ClearFilter();
  // The commands (for a filter row under the titles only), then the values.
  virtual void DefaultFillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items);
  // The centre's commands and the centre's values of Column.
  virtual void DefaultFillSTFilterListCommandValues(TColumnVd* Column, rtl::TStrings* Items);
  // Fills Items with the column's values for its filter list.
  virtual void DefaultFillSTFilterListDataValues(TColumnVd* Column, rtl::TStrings* Items);
  // Called when the filter row's conditions are to be applied (Enter in the filter row): the
  // program filters here.
  [[nodiscard]] const rtl::TNotifyEvent& OnApplyFilter() const;
  void SetOnApplyFilter(rtl::TNotifyEvent Value);

  // --- layout_persistence.cpp: the user's arrangement of the columns and the row height,
  // saved to and restored from the registry or an INI file. Each column is one value of
  // nine numbers under the key "<grid name>.<field name>"; the grid is "RowHeight,RowLines"
  // under the section's default value (registry) or the key "(Default)" (INI). The registry
  // overloads store under the grid's section among its owners and erase it first.

  // Saves the columns' order, widths, sort markers and visibility under the grid's registry
  // section.
  void SaveColumnsLayout(sys::TRegIniFile* ARegIni);
  // Saves the columns' layout into Section of an open INI file.
  void SaveColumnsLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section);
  // Saves the columns' layout into Section of the INI file IniFileName, emptying the section first
  // when DeleteSection.
  void SaveColumnsLayoutIni(const rtl::String& IniFileName, const rtl::String& Section, bool DeleteSection);
  // Restores what RestoreParams names of the columns' layout from the grid's registry section.
  void RestoreColumnsLayout(sys::TRegIniFile* ARegIni, TColumnVdRestoreParams RestoreParams);
  // Restores what RestoreParams names of the columns' layout from Section of an open INI file.
  void RestoreColumnsLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section,
                            TColumnVdRestoreParams RestoreParams);
  // Restores what RestoreParams names of the columns' layout from Section of the INI file
  // IniFileName; restored sort markers are not applied (DefaultApplySorting).
  void RestoreColumnsLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                               TColumnVdRestoreParams RestoreParams);
  // Saves the columns' layout and the row height under the grid's registry section.
  void SaveGridLayout(sys::TRegIniFile* ARegIni);
  // Saves the columns' layout and the row height into Section of an open INI file.
  void SaveGridLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section);
  // Saves the columns' layout and the row height into Section of the INI file IniFileName.
  void SaveGridLayoutIni(const rtl::String& IniFileName, const rtl::String& Section, bool DeleteSection);
  // Restores what RestoreParams names of the grid's layout from its registry section.
  void RestoreGridLayout(sys::TRegIniFile* ARegIni, TDBGridVdRestoreParams RestoreParams);
  // Restores what RestoreParams names of the grid's layout from Section of an open INI file.
  void RestoreGridLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section,
                         TDBGridVdRestoreParams RestoreParams);
  // Restores what RestoreParams names of the grid's layout from Section of the INI file
  // IniFileName.
  void RestoreGridLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                            TDBGridVdRestoreParams RestoreParams);

  // --- layout_settings.cpp: the same arrangement, the row height and the search panel's
  // options as a settings-keeper tree keyed by names: "RowHeight", "RowLines", a
  // "SearchPanel" node and a "Columns" node with one node per field. Each level is one
  // virtual operation; each writer returns the keeper it filled.

  // With the centre's options; a nil Keeper gives a new one, the caller's to free.
  virtual TSettingsKeeperVd* WriteSettings(TSettingsKeeperVd* Keeper);
  // Writes what GridOptions names of the layout into Keeper.
  virtual TSettingsKeeperVd* WriteSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions,
                                           TColumnVdSettingsKeeperOptions ColumnOptions);
  // Writes the grid's own settings of the layout into Keeper.
  virtual TSettingsKeeperVd* WriteGridSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions);
  // Writes the search panel's options into Keeper.
  virtual TSettingsKeeperVd* WriteSearchPanelSettings(TSettingsKeeperVd* Keeper,
                                                      TDBGridVdSettingsKeeperOptions GridOptions);
  // One node per field: a second column on a field already written is left out, as the
  // reading finds only the first one.
  virtual TSettingsKeeperVd* WriteColumnsSettings(TSettingsKeeperVd* Keeper,
                                                  TColumnVdSettingsKeeperOptions ColumnOptions);
  // Writes Column's settings into Keeper.
  virtual TSettingsKeeperVd* WriteColumnSettings(TColumnVd* Column, TSettingsKeeperVd* Keeper,
                                                 TColumnVdSettingsKeeperOptions ColumnOptions);
  // With every option.
  virtual void ReadSettings(TSettingsKeeperVd* Keeper);
  // Reads what GridOptions names of the layout from Keeper.
  virtual void ReadSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions,
                            TColumnVdSettingsKeeperOptions ColumnOptions);
  // Reads the grid's own settings from Keeper.
  virtual void ReadGridSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions);
  // Reads the search panel's options from Keeper.
  virtual void ReadSearchPanelSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions);
  // Applies the column nodes in the order of their "ColIndex"; a node for no column, or an
  // entry that is no node, is skipped. A changed title filter is applied once at the end
  // while the data link is active.
  virtual void ReadColumnsSettings(TSettingsKeeperVd* Keeper, TColumnVdSettingsKeeperOptions ColumnOptions);
  // Reads Column's settings from Keeper.
  virtual void ReadColumnSettings(TColumnVd* Column, TSettingsKeeperVd* Keeper,
                                  TColumnVdSettingsKeeperOptions ColumnOptions);

 protected:
  // --- layout_persistence.cpp: the stores behind the overloads. AStore is a TRegIniFile or
  // a TCustomIniFile; a registry section is always erased before writing, an INI section
  // only with DeleteSection. The reading runs in one update with automatic fitting off, and
  // puts both back also when it fails.
  void WriteColumnsLayoutTo(rtl::TObject* AStore, const rtl::String& Section, bool DeleteSection);
  void WriteGridLayoutTo(rtl::TObject* AStore, const rtl::String& Section, bool DeleteSection);
  void ReadColumnsLayoutFrom(rtl::TObject* AStore, const rtl::String& Section, TColumnVdRestoreParams RestoreParams);
  void ReadGridLayoutFrom(rtl::TObject* AStore, const rtl::String& Section, TDBGridVdRestoreParams RestoreParams);

  // --- dbgrid_options.cpp: the legacy stream properties, read and never written.
  void DefineProperties(rtl::TFiler* Filer) override;
  // Keeps the same data column current when the indicator column came or went.
  void IndicatorColumnToggled(TDBGridOptions OldOptions);

  // --- data_binding.cpp: an untouched insert is dropped and a pending edit written before
  // the focus leaves; an edit that cannot be written keeps the focus.
  void DoExit() override;

  // --- geometry.cpp: a data row the user sized becomes the row height of every data row.
  void RowHeightsChanged() override;

  // --- font_changed.cpp: the grid's answer to a change of its font, which the framework
  // delivers as FontChanged: the axis grid's, then the fonts that follow the grid's take it
  // again inside one layout, and the rows are measured again from it.
  void FontChanged() override;
  virtual void HandleCmFontChanged();

  // --- row_detail.cpp: the grid's own state read with its detail window taken for the one in
  // the stream (HandleReadState); the reader's hooks come back on every way out.
  void ReadState(rtl::TReader* Reader) override;
  virtual void HandleReadState(rtl::TReader* Reader);

  // --- data_changed.cpp: a new window recomputes the rows.
  void CreateWnd() override;

  // --- life_cycle.cpp: completing a grid read from a stream, and scaling it with its form.
  // The options reconciled, the grid sized to its columns, the sort-marked list and the
  // grouping's columns resolved, the sum list started, and the first data column current.
  void Loaded() override;
  // Fonts scale only without ParentFont; column widths as running sums, so that rounding
  // never adds up.
  void ChangeScale(int M, int D) override;

  // --- column_fit.cpp: the widths one column needs for its title, the current record's
  // value and its footers, margins included.
  virtual rtl::Integer CalcTitleFitWidth(TColumnVd* Column);
  virtual rtl::Integer CalcDataFitWidth(TColumnVd* Column);
  virtual rtl::Integer CalcFooterFitWidth(TColumnVd* Column);

  // --- mouse_parts.cpp: the row panel's presses and releases, the group rows' reactions and
  // the title filter row's presses.
  // A title press: a sizing spot is sized (a double click fits the column), a title button
  // is tracked.
  void RowPanelTitleMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // A data press: the record and the sub-cell under the point become current, and a control
  // in the sub-cell takes a left press as in a plain cell. The press has switched the search
  // editor mode off by now; SearchEditorModeAtPress is the mode before, which keeps a press
  // meant for the search panel from opening the cell editor.
  void RowPanelDataMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                             bool SearchEditorModeAtPress);
  // Ends a sizing, or a tracked title press with its click.
  void RowPanelMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // Steps a check-box or key-image value released where it was pressed.
  void RowPanelDataMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // The row of a group node across the scrolling columns, scrolled with them.
  gfx::TRect GroupRowRect(rtl::Integer ACol, rtl::Integer ARow);
  // A left or right press on a filter cell of the filter row under the titles.
  bool PressTakenByPart(ui::TMessage& Message, ui::TMouseButton Button) override;

  // --- sizing.cpp: where a row panel's master cell stands, which its sizing measures from.
  // The top left of a row's master cell, scrolled: in-row positions are measured from it.
  gfx::TPoint RowPanelCellOrigin(rtl::Integer ARow);

  // --- messages.cpp: the framework's steps the grid answers beyond the axis grid.
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  // Every mouse state back to normal, and the mouse let go.
  void CancelMode() override;
  // A size that comes while updates are locked waits for them to be let go.
  void WindowResized() override;
  void UpdatesUnlocked() override;
  virtual void ApplySizeChange();
  // With dghPreferIncSearch typed characters come to the grid for the incremental search.
  win::LRESULT WantedKeys() override;
  // A component that goes is forgotten wherever the grid or its parts hold it.
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // A press of a grid that drags automatically: the press itself decides on the drag.
  void WndProc(ui::TMessage& Message) override;
  // The title filter row's editor, which takes the wheel and the focus; nil before the
  // first filter editing.
  [[nodiscard]] virtual ui::TWinControl* TitleFilterEditor();
  // A hot row is painted whole, so the whole row goes back when the mouse leaves.
  void MouseLeft(const TGridCoord& LastHotCell) override;
  // Title sizing spots and the panels above the titles keep a design-time press.
  win::LRESULT DesignHitTest(const gfx::TPoint& Pt) override;
  // An open filter editor drops its own mode with the grid.
  void PartsCancelMode(ui::TControl* MouseTaker) override;
  void RunDeferredLayout(bool FromOpenList) override;
  // The row of a whole-row selection is painted again; the focus goes on to an edited filter
  // row's editor, and leaving applies a sort marked with Ctrl held.
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;

  // --- edit_actions.cpp: Ctrl's release ends multi-column sort marking and sorts once.
  void KeyUp(rtl::Word& Key, ui::TShiftState Shift) override;
  // Which standard edit action Action is. The standard edit actions are known by their
  // classes, and this framework has none, so no action is one.
  virtual bool GetStandardEditAction(ui::TBasicAction* Action, TGridEditActionVd& Kind);

  // --- auto_scroll.cpp: the pointer and the buttons the last mouse move recorded, which
  // the auto-scroll steps follow between moves.
  void SetRecordedMouse(const gfx::TPoint& Pos, ui::TShiftState Shift);

  // --- mouse_down.cpp: the press, area by area: panels, sizing spots, column selection,
  // titles, the indicator and the data cells.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

  // --- mouse_move_up.cpp: the move (drag start, title and selection tracking) and the
  // release (title click and sort marking, tracking's end, in-cell controls, cell clicks
  // and check-box steps).
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

  // --- hot_track.cpp: the title filter button's hit test: 8 on the button of the title cell
  // (ButtonRect its rectangle), else 0.
  virtual rtl::Integer TitleFilterButtonHitTest(rtl::Integer ACol, rtl::Integer ARow, const gfx::TPoint& Pt,
                                                gfx::TRect& ButtonRect, TColumnVd* Column, const gfx::TRect& ACellRect);

  // --- paint_cells.cpp: a paint starts with no super title drawn and no duplicate known, and
  // ends with the empty-data notice over the cells. A handler that closes or frees the
  // dataset during the paint ends that pass, and the grid is drawn again as it now stands.
  void Paint() override;
  // The column's content is drawn as the axis grid draws a bar's, with these steps its own.
  void DrawDataCellUnderlay(const TGridCoord& Cell, TAxisBarVd* Bar, TAxisColCellParamsVd* Params,
                            gfx::TRect& R) override;
  [[nodiscard]] gfx::TRect DataCellCheckBoxRect(const gfx::TRect& R) override;
  void DataCellContentDrawn(TAxisBarVd* Bar, TBarKindDrawingVd Drawing, TAxisColCellParamsVd* Params,
                            const gfx::TRect& R, bool WordWrap) override;

  // --- paint_titles.cpp: filling the title record and drawing its parts.
  // The look of the title cell of DataCol; the title bands measure with it too, outside any
  // paint.
  virtual void FillTitleDrawParams(rtl::Integer ACol, rtl::Integer ARow, TDBGridDrawTitleCellParamsVd* Params,
                                   const TCellAreaTypeVd& AreaType, TGridDrawState State, const gfx::TRect& ARect,
                                   rtl::Integer AreaRow, rtl::Integer DataCol);
  virtual void FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node,
                                        TGridDrawState InitState, TDBGridDrawTitleCellParamsVd* Params);
  virtual void DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params);
  // Answers the foreground rectangle in the record.
  virtual void DrawTitleCellBackground(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                       TDBGridDrawTitleCellParamsVd* Params);
  virtual void DrawTitleCellForeground(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                       TDBGridDrawTitleCellParamsVd* Params);
  virtual void DrawTitleCellContent(gfx::TCanvas* ACanvas, TColumnVd* Column, TDBGridDrawTitleCellParamsVd* Params,
                                    const gfx::TRect& ARect);

  // --- keyboard.cpp: the keys, the characters and the incremental search they start.
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  // The filter row's key, the group rows', the shortcuts, the search's and the commands;
  // a key left over is the base grid's to decode into a move.
  bool OwnKeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  // The grid's typed character, before the base grid's answer, which may open the editor
  // with it.
  void CharTyped(ui::TMessage& Message) override;

  // --- cursor_moves.cpp: the moves the keys mean, by records and columns.
  bool MoveCursor(TGridMoveVd Move, ui::TShiftState Shift) override;

  // --- popup_menus.cpp: the cell under the point (the current cell's centre for the
  // context-menu key) gets its menu, shown at the point unless OnContextPopup handled it.
  void DoContextPopup(gfx::TPoint MousePos, bool& Handled) override;

  // --- grid_filter_apply.cpp: the centre's applying, in the grid's update bracket.
  virtual void DefaultApplyFilter();

  // --- tool_ctrls.cpp: the scroll-bar panels, which carry the grid's navigator strip.
  TGridScrollBarPanelControlVd* CreateHorzScrollBarPanel() override;
  TGridScrollBarPanelControlVd* CreateVertScrollBarPanel() override;

  // --- scroll_bars.cpp: the grid's own scroll-bar settings.
  TGridScrollBarVd* CreateScrollBar(ui::TScrollBarKind AKind) override;

 private:
  // --- scroll_bars.cpp: the grid's answer to the navigator's buttons.
  struct TScrollBarsStateVd;
  std::unique_ptr<TScrollBarsStateVd> FScrollBarsVd;

  struct TOptionsStateVd;
  std::unique_ptr<TOptionsStateVd> FOptions;
  TDBGridVdStyle* FStyle = nullptr;
  TDBGridVdCenter* FCenter = nullptr;

  struct TColumnsStateVd;
  std::unique_ptr<TColumnsStateVd> FColumnsState;

  // --- column_support.cpp: what the columns read of the grid, and the sort-marked list.
  struct TColumnPartsVd;
  std::unique_ptr<TColumnPartsVd> FColumnParts;

  // --- centre_link.cpp: the grid's own events of what the centre hands back.
  struct TCentreLinkVd;
  std::unique_ptr<TCentreLinkVd> FCentreLink;

  // --- dbgrid_options.cpp: what the option writers share.
  class TOptionStepsVd;

  // --- column_fit.cpp: what a fitting pass reads of a column once, and a record's width.
  class TColumnFitStepsVd;

  // --- dbgrid_create.cpp: the parts the constructor makes for concerns without a section.
  struct TCreateStateVd;
  std::unique_ptr<TCreateStateVd> FCreate;
  struct TGroupingStateVd;
  std::unique_ptr<TGroupingStateVd> FGroupingState;
  struct TSearchStateVd;
  std::unique_ptr<TSearchStateVd> FSearch;

  // --- grid_params.cpp: the indicator and footer parameters.
  struct TParamsStateVd;
  std::unique_ptr<TParamsStateVd> FParams;

  // --- grid_settings.cpp: the grid's small settings objects.
  struct TSettingsStateVd;
  std::unique_ptr<TSettingsStateVd> FSettings;

  // --- data_binding.cpp: the binding to the dataset and instant reading; the column-exit
  // guard of SelectDataColumn and the column events.
  struct TBindingStateVd;
  std::unique_ptr<TBindingStateVd> FBinding;

  // --- search_filter.cpp: the dataset filter's state and the wait cursor of a long run.
  struct TSearchFilterStateVd;
  std::unique_ptr<TSearchFilterStateVd> FSearchFilter;

  // --- selection.cpp: the second selection and the selection's handler.
  struct TSelectionStateVd;
  std::unique_ptr<TSelectionStateVd> FSelectionState;

  // --- row_layout.cpp: what the row layout keeps between recomputations.
  struct TRowLayoutStateVd;
  std::unique_ptr<TRowLayoutStateVd> FRowLayout;
  class TRowMeasuresVd;
  class TRowLayoutStepsVd;

  // --- footers.cpp: the sum list and the footer events.
  struct TFootersStateVd;
  std::unique_ptr<TFootersStateVd> FFooters;
  void SumListChanged(rtl::TObject* Sender);

  // --- group_paint.cpp: the group row event, and the guard of the row layout the flat list's
  struct TGroupPaintStateVd;
  std::unique_ptr<TGroupPaintStateVd> FGroupPaint;
  // The steps of painting a group row, sharing the row's places and parameters.
  class TGroupRowPainterVd;

  // --- paint_footers.cpp: the group footer event, which the footer band and the group rows'
  struct TFooterPaintStateVd;
  std::unique_ptr<TFooterPaintStateVd> FFooterPaint;

  // --- geometry.cpp: the row height asked for and the title press.
  struct TGeometryStateVd;
  std::unique_ptr<TGeometryStateVd> FGeometry;

  // --- row_heights.cpp: what the row heights keep.
  struct TRowHeightsStateVd;
  std::unique_ptr<TRowHeightsStateVd> FRowHeights;

  // --- empty_data_info.cpp: the notice over an empty data area.
  struct TEmptyDataStateVd;
  std::unique_ptr<TEmptyDataStateVd> FEmptyData;

  // --- layout.cpp: what the layout keeps and what the column resizing reports.
  struct TLayoutStateVd;
  std::unique_ptr<TLayoutStateVd> FLayoutState;
  class TLayoutStepsVd;
  // The row height itself up to one and a half button widths, else the default button height.
  void UpdateInplaceEditorButtonHeight();
  // --- col_widths.cpp: the steps of a resize and a move that reach past one column.
  class TColumnWidthStepsVd;

  // --- editing_gates.cpp: the cell click handler.
  struct TEditingGatesStateVd;
  std::unique_ptr<TEditingGatesStateVd> FEditingGates;

  // --- position.cpp: the saved position, the trailing column count asked for, the row
  // colours and the edit buttons' limits.
  struct TPositionStateVd;
  std::unique_ptr<TPositionStateVd> FPosition;
  // The view kept on the records as they move and change (dbgrid_state.h).
  class TDataViewStepsVd;

  // --- mouse_down.cpp: what the press, the move and the release of the mouse share. The
  struct TMouseStateVd;
  std::unique_ptr<TMouseStateVd> FMouse;

  // --- row_drag.cpp: the records dragged by their indicator.
  struct TRowDragStateVd;
  std::unique_ptr<TRowDragStateVd> FRowDrag;
  class TRowDragStepsVd;

  // --- inc_search.cpp: the incremental search under way and its timer.
  std::unique_ptr<TDBGridInplaceSearchVd> FInplaceSearch;

  // --- hints.cpp: the grid's hint events. Tooltips and data hints show in the axis grid's
  struct THintsStateVd;
  std::unique_ptr<THintsStateVd> FHints;
  class THintStepsVd;

  // --- messages.cpp: a size held back while updates are locked, the guard that keeps a
  // wheel the filter editor hands back from going round again, and the steps the answers
  // share.
  struct TMessagesStateVd;
  std::unique_ptr<TMessagesStateVd> FMessages;
  class TWindowStepsVd;
  void HandleCmMouseWheel(ui::TMessage& Message);
  void HandleWmWinIniChange(ui::TMessage& Message);

  // --- edit_actions.cpp: the edit actions answered and the sort hand-over's handler.
  struct TEditActionsStateVd;
  std::unique_ptr<TEditActionsStateVd> FEditActions;

  // --- auto_scroll.cpp: the two kinds of step, and the part of the data area on screen.
  class TAutoScrollStepsVd;

  // --- mouse_down.cpp: the steps of the press, the move and the release, and of sizing by
  // mouse (input/mouse_steps.h).
  class TMouseStepsVd;
  // --- mouse_parts.cpp: where a point falls in a row panel's master cell (input/mouse_steps.h).
  class TRowPanelHitVd;
  // --- mouse_down.cpp: the press on a data cell's control.
  // A press on a control in a data cell (in a row panel, in the sub-cell under the point), or
  // the editor the left button opens.
  void InCellMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell,
                       bool SearchEditorModeAtPress, bool WasCurrent);

  // --- place_boxes.cpp: the box a press or a release of the mouse lands on.
  class TPlaceBoxStepsVd;

  // --- mouse_move_up.cpp: the release on a data cell's control.
  void InCellMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell,
                     const TCellAreaTypeVd& Area);

  // --- grouping_host.cpp: the grid's grouping events.
  struct TGroupingHostStateVd;
  std::unique_ptr<TGroupingHostStateVd> FGroupingHost;

  // --- column_move.cpp: a row panel's column move under way: where it lands, the offset of
  std::unique_ptr<TDBGridColumnMoveVd> FColumnMove;
  class TColumnMoveStepsVd;
  // --- group_navigation.cpp: the current node, the index it had in the visible list and the
  // ends of the list.
  struct TGroupNavStateVd;
  std::unique_ptr<TGroupNavStateVd> FGroupNav;
  // The steps of the current row while grouping works (grouping/group_nav_steps.h).
  class TGroupNavStepsVd;

  // --- cell_borders.cpp: the grid's outer boundary and the group rows over the area rules.
  class TCellBorderRulesVd;

  // --- empty_space.cpp: the steps of painting the space right of the last column, row by row,
  // and below the last row, column by column.
  class TEmptySpacePainterVd;

  // --- hot_track.cpp: the hot parts the painters read.
  std::unique_ptr<TDBGridHotTrackVd> FHotTracking;
  class THotTrackStepsVd;

  // --- highlight.cpp: the one record the duplicate checks work a neighbouring row's cell
  struct THighlightStateVd;
  std::unique_ptr<THighlightStateVd> FHighlight;

  // --- dbgrid_part_host.cpp: the parts that paint areas of their own, and the one object that
  // answers their queries for the grid. The parts are only declared here, so the holder is
  // made and freed where they are whole; Construct makes them, the grid's destructor frees
  // them.
  class TPartHostVd;
  struct TPartsVd;
  std::unique_ptr<TPartsVd> FParts;

  // --- paint_cells.cpp: the data cells' events, and the steps of a data cell's painting.
  struct TPaintCellsStateVd;
  std::unique_ptr<TPaintCellsStateVd> FPaintCells;
  // The steps of a data cell's painting, and the steps the painting files share.
  class TDataCellPainterVd;
  class TPaintStepsVd;
  // The cell's colour from the odd and even row colours, else the style's column colour.
  gfx::TColor DataCellBackground(TColumnVd* Column);

  // --- keyboard.cpp: the character being handled, and the steps of a key down and of the
  // keys of group rows and tree nodes (input/key_steps.h).
  struct TKeysStateVd;
  std::unique_ptr<TKeysStateVd> FKeys;
  class TKeyStepsVd;

  // --- cursor_moves.cpp: the steps of a move, in that file alone.
  class TCursorMoveStepsVd;

  // --- popup_menus.cpp: the grid's own aggregate menu and its footer-value events.
  struct TPopupMenusStateVd;
  std::unique_ptr<TPopupMenusStateVd> FPopupMenus;

  // --- grid_filter_apply.cpp: the grid's own handler of the applying, and what the in-title
  struct TFilterApplyVd;
  std::unique_ptr<TFilterApplyVd> FFilterApply;

  // --- filter_row.cpp: the grid's handler of the filter lists' values; the filter row part
  struct TFilterRowStateVd;
  std::unique_ptr<TFilterRowStateVd> FFilterRow;
};

}  // namespace vd
