#pragma once
// The data grid's state, by concern: what dbgrid.h's fields point to. Only the grid's own
// files include it; everything else sees the grid through its operations.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/search_highlight.h"

namespace vd {

struct TCustomDBGridVd::TScrollBarsStateVd {
  TDBGridVdNavigatorPanelButtonClickEvent OnNavigatorPanelButtonClick;
};

// The option sets and the values kept beside them.
struct TCustomDBGridVd::TOptionsStateVd {
  TDBGridOptions Options = DefaultDBGridOptions;
  TDBGridVdOptions OptionsVd = DefaultDBGridVdOptions;
  TDBGridVdIndicatorOptions IndicatorOptions = DefaultDBGridVdIndicatorOptions;
  bool RowSizingAllowed = false;
  rtl::Integer RecNoTextWidth = 0;
  rtl::Integer RowselCheckboxesWidth = 0;
  rtl::Integer FooterRowCount = 0;
  rtl::Integer FrozenCols = 0;
  rtl::Integer MinAutoFitWidth = 0;
};

// The column model's parts and the values the grid keeps for it.
struct TCustomDBGridVd::TColumnsStateVd {
  rtl::Byte IndicatorOffset = 1;
  bool AutoFitColWidths = false;
  rtl::Integer StdDefaultRowHeight = 0;
  rtl::Owned<TGridRowPanelVd> RowPanel;
  rtl::Owned<TRowDetailPanelVd> RowDetailPanel;
  rtl::Owned<TBookmarkListVd> Bookmarks;
  rtl::Owned<TDBGridVdSelection> Selection;
  TDBGridSelectedRowsItemChangedVd OnSelectedRowsItemChanged;
};

struct TCustomDBGridVd::TColumnPartsVd {
  // The columns leave it as they go, and the axis grid frees them before the grid's
  // fields go.
  rtl::Owned<TColumnsVdList> SortMarkedColumns;
  rtl::Owned<TDBGridTitleParamsVd> TitleParams;
  rtl::Owned<TSTDBGridVdFilter> STFilter;
  bool UpdateFields = true;
  // As multi-column sort marking ends: every sort-marked column but the first loses its
  // marker.
  void ClearSecondarySortMarkers();
};

struct TCustomDBGridVd::TCentreLinkVd {
  TGridVdCellMouseEvent OnIndicatorTitleMouseDown;
};

struct TCustomDBGridVd::TCreateStateVd {
  TDBGridVdAllowedSelections AllowedSelections{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  rtl::Owned<gfx::TChangeLink> TitleImageChangeLink;
  bool EvenRowColorStored = false;
  bool OddRowColorStored = false;
  bool TopLeftVisible = true;
  rtl::Integer TitleHeightFull = 0;
  rtl::Integer HTitleMargin = 0;
  rtl::Owned<TObjectListVd> HighlightTextParamsList;
  // A component of the grid: the grid's components free it, after the grid forgot it.
  TRowDetailPanelControlVd* RowDetailControl = nullptr;
};

// The grouping model, the records its events fill and its work lists.
struct TCustomDBGridVd::TGroupingStateVd {
  rtl::Owned<TDBGridVdDataGroupsVd> DataGrouping;
  rtl::Owned<TGroupRowParamsVd> GroupRowParams;
  rtl::Owned<TGroupFooterParamsVd> GroupFooterParams;
  rtl::Owned<TObjectListVd> DrawnGroupList;
  bool InternalUpdatingDatasetPos = false;
};

// The search panel.
struct TCustomDBGridVd::TSearchStateVd {
  rtl::Owned<TDBGridSearchPanelVd> SearchPanel;
  rtl::Owned<TDBGridSearchPanelControlVd> SearchPanelControl;
  bool SearchEditorMode = false;
};

struct TCustomDBGridVd::TParamsStateVd {
  rtl::Owned<TDBGridIndicatorParamsVd> IndicatorParams;
  rtl::Owned<TDBGridFooterParamsVd> FooterParams;
};

struct TCustomDBGridVd::TSettingsStateVd {
  rtl::Owned<TDBGridVdIndicatorTitle> IndicatorTitle;
  rtl::Owned<TDBGridVdPopupMenuParams> PopupMenuParams;
  rtl::Owned<TGridTreeViewParamsVd> TreeViewParams;
};

// The binding to the dataset and instant reading; the column-exit guard of SelectDataColumn
// and the column events.
struct TCustomDBGridVd::TBindingStateVd {
  bool TryUseMemTableInt = true;
  rtl::Integer OldActiveRecord = -1;
  // The group nodes entered by the readings under way, the innermost last; a nil entry is
  // the bottom slot left empty between readings.
  std::vector<TGroupDataTreeNodeVd*> InstantReadDataNodes;
  // Each reading under way as it was entered, the innermost last: it is left so, whatever a
  // handler did to the table or the grouping in between.
  struct TInstantReadVd {
    // Through the link's buffer, the table's view, or the group tree's flat list.
    enum TKind { Link, View, Grouped } Kind = Link;
    // The table whose record reading the entry began, if any.
    IMemTableVd* Reading = nullptr;
  };
  std::vector<TInstantReadVd> InstantReads;
  rtl::TObject* FilterObj = nullptr;
  bool InColExit = false;
  rtl::TNotifyEvent OnColEnter;
  rtl::TNotifyEvent OnColExit;
};

struct TCustomDBGridVd::TSearchFilterStateVd {
  rtl::String Text;
  bool InProgress = false;
  rtl::Cardinal StartTime = 0;
  bool WaitStarted = false;
  db::TDataSet* LastDataSet = nullptr;
  db::TFilterRecordEvent LastFilterPanelEvent;
  // The search text upper-cased, and the text it was made from.
  rtl::String UpperSource;
  rtl::String UpperText;
};

struct TCustomDBGridVd::TSelectionStateVd {
  rtl::Owned<TDBGridVdSelection> SearchFilterSelection;
  rtl::TNotifyEvent OnSelectionChanged;
};

struct TCustomDBGridVd::TRowLayoutStateVd {
  TGridCoord OldTopLeft{0, 0};
  rtl::Integer LastVisibleCol = 0;
  rtl::Integer ExtraFirstColumnWidth = 0;
  rtl::Integer TitleRowHeight = 0;
  bool FetchingRecords = false;
  // The records the last record-number bar counted; left at 0 by a bar of another kind.
  rtl::Integer RecNoBarRecords = 0;
};

struct TCustomDBGridVd::TFootersStateVd {
  rtl::Owned<TDBGridVdSumList> SumList;
  TDBGridVdFooterParamsEvent OnGetFooterParams;
  rtl::TNotifyEvent OnSumListRecalcAll;
  rtl::TNotifyEvent OnSumListAfterRecalcAll;
  // Made with the grid, before any column, and freed after the columns, whose footers keep
  // their sums in it.
  void MakeSumList(TCustomDBGridVd& Grid);
  // The sum list sums the data source's dataset, and lets go of it when it is freed first.
  void SumListFollowDataSource(TCustomDBGridVd& Grid);
};

// change runs, which may bring the list back while it runs.
struct TCustomDBGridVd::TGroupPaintStateVd {
  TDBGridVdDataGroupGetGroupRowParamsEvent OnDataGroupGetRowParams;
  bool FlatListChanging = false;
};

// footers both fire.
struct TCustomDBGridVd::TFooterPaintStateVd {
  TDBGridVdDataGroupGetGroupFooterParamsEvent OnDataGroupGetFooterParams;
};

struct TCustomDBGridVd::TGeometryStateVd {
  rtl::Integer NewRowHeight = 0;
  rtl::Integer RowLines = 0;
  rtl::Integer StdDefaultTextHeight = 0;
  TDBGridPressStateVd Press;
  TDBGridVdTitleBtnClickEvent OnTitleBtnClick;
  TDBGridVdCheckTitleBtnEvent OnCheckButton;
};

struct TCustomDBGridVd::TRowHeightsStateVd {
  bool UpdatingDataRowHeightsNeeded = false;
  bool WholeGridChanged = false;
  TGetRowHeightEventVd OnGetRowHeight;
};

struct TCustomDBGridVd::TEmptyDataStateVd {
  rtl::Owned<TGridEmptyDataInfoVd> EmptyDataInfo;
};

struct TCustomDBGridVd::TLayoutStateVd {
  // Set by a layout whose columns changed width: the data row heights are due again.
  bool ColWidthsChanged = false;
  bool SuppressDataSetChanged = false;
  // Set while the grid recalculates its sum list itself; its data reactions wait meanwhile.
  bool SumListRecalcing = false;
  // The records the rows showed as an edit of the current record began, and the current
  // one's place among them; empty while no edit is open.
  std::vector<db::TBookmark> EditWindow;
  rtl::Integer EditActiveRecord = -1;
  rtl::TNotifyEvent OnColWidthsChanged;
  TMovedEvent OnColumnMoved;
};

struct TCustomDBGridVd::TEditingGatesStateVd {
  TDBGridVdClickEvent OnCellClick;
};

// The saved position, the trailing column count asked for, the row colours and the edit
// buttons' limits.
struct TCustomDBGridVd::TPositionStateVd {
  db::TBookmark LockedBookmark;
  rtl::Variant LookedKeyValue;
  rtl::Integer LookedOffset = 0;
  rtl::Integer ContraColCount = 0;
  gfx::TColor EvenRowColor = gfx::clWindow;
  gfx::TColor OddRowColor = gfx::clWindow;
  TEditButtonsShowOptionsVd EditButtonsShowOptions;
  TDBGridVdBuildIndicatorTitleMenu OnBuildIndicatorTitleMenu;
};

// The steps that keep the view on the records as they move and change. They live here, not
// in a header of their own: position.cpp pairs with data/position.h, which the grid's public
// header includes, so a header it included would join that header's include loop.
class TCustomDBGridVd::TDataViewStepsVd {
 public:
  explicit TDataViewStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // Defined in position.cpp.
  // The active record's offset from the middle of the link's buffer.
  [[nodiscard]] rtl::Integer BufferMiddleOffset() const;
  // Goes to the bookmark's record (none: stays), then puts the current row LookedOffset rows
  // below the top row.
  void ViewPositionBack(const db::TBookmark* Bookmark);

  // Defined in data_changed.cpp.
  // The vertical bar as the panels were last laid out, not as the data would need it now.
  [[nodiscard]] bool VertScrollBarLaidOut() const;
  // An edit of the current record begun notes the records the rows show; browse state
  // keeps them for the data change that ends the edit, any other state forgets them.
  void NoteEditWindow();
  // The edit's end brought back the rows it began with, the current record on the same
  // row: a post or a cancel of the record, which changed its own row alone.
  [[nodiscard]] bool EditEndedOnSameRows() const;

 private:
  TCustomDBGridVd& G;
};

// pressed cell is the axis grid's; the title press and the tracking flags are in FGeometry.
struct TCustomDBGridVd::TMouseStateVd {
  gfx::TPoint DownMousePos;
  gfx::TPoint MoveMousePos;
  ui::TShiftState StartShiftState;
  ui::TShiftState MouseShift;
  bool Selecting = false;
  bool AntiSelection = false;
  db::TBookmark SelectionAnchor;
  bool SelectionAnchorSelected = false;
  bool SelectedCellPressed = false;
  bool CellTreeElementMouseDown = false;
  bool LockAutoShowCurCell = false;
  bool DSMouseCapture = false;
  gfx::TRect TrackingStateRect;
  TDBGridVdClickEvent OnTitleClick;
};

struct TCustomDBGridVd::TRowDragStateVd : TDBGridRowDragVd {
  TMoveRecordsEvent OnMoveRecords;
};

// hint font, which its default data hint fills too.
struct TCustomDBGridVd::THintsStateVd {
  TDBGridVdHintShowPauseEventVd OnHintShowPause;
  TDBGridVdDataHintShowEventVd OnDataHintShow;
};

// wheel the filter editor hands back from going round again.
struct TCustomDBGridVd::TMessagesStateVd {
  bool SizeChanged = false;
  bool WheelEventChildWheelControl = false;
};

struct TCustomDBGridVd::TEditActionsStateVd {
  TGridEditActionsVd EditActions;
  rtl::TNotifyEvent OnSortMarkingChanged;
};

struct TCustomDBGridVd::TGroupingHostStateVd {
  rtl::TNotifyEvent OnActiveGroupingStructChanged;
  TDBGridVdGroupGetRowTextEvent OnDataGroupGetRowText;
};

// The current node, the index it had in the visible list and the ends of the list.
struct TCustomDBGridVd::TGroupNavStateVd {
  TGroupDataTreeNodeVd* CurNode = nullptr;
  mutable rtl::Integer CurFlatIndex = -1;
  // The ends of the visible list the last move reached.
  bool ListBof = false;
  bool ListEof = false;
};

// out in, made at the first check; the painting's own record holds the cell being painted.
struct TCustomDBGridVd::THighlightStateVd {
  rtl::Owned<TAxisColCellParamsVd> NeighbourCellParams;
  // The text the neighbouring row's cell shows, worked out as Grid's painting would.
  const rtl::String& NeighbourCellText(TCustomDBGridVd& Grid, TColumnVd* Column);
};

struct TCustomDBGridVd::TPartsVd {
  TPartsVd();
  ~TPartsVd();
  void Make(TCustomDBGridVd* Grid);
  std::unique_ptr<TPartHostVd> Host;
  rtl::Owned<TDBGridIndicatorVd> Indicator;
  rtl::Owned<TDBGridFooterBandVd> FooterBand;
  rtl::Owned<TDBGridRowPanelPartVd> RowPanel;
  rtl::Owned<TDBGridGroupPanelVd> GroupPanel;
  rtl::Owned<TDBGridRowDetailVd> RowDetail;
  rtl::Owned<TDBGridFilterRowVd> FilterRow;
  rtl::Owned<TDBGridTitleHeaderVd> TitleHeader;
};

struct TCustomDBGridVd::TPaintCellsStateVd {
  TGetCellVdParamsEvent OnGetCellParams;
  TDBGridVdAdvDrawColumnDataEvent OnAdvDrawDataCell;
  TDBGridVdCheckRowHaveDetailPanelEvent OnCheckRowHaveDetailPanel;
  TDrawDataCellEvent OnDrawDataCell;
  TDrawColumnVdCellEvent OnDrawColumnCell;
};

// The character being handled.
struct TCustomDBGridVd::TKeysStateVd {
  rtl::String CompleteKeyPress;
};

struct TCustomDBGridVd::TPopupMenusStateVd {
  rtl::Owned<ui::TPopupMenu> GroupFooterPopupMenu;
  TGridDataGroupFooterItemAggregateValueEvent OnDataGroupFooterAggregateValue;
  TGridDataGroupFooterItemFinalizeValueEvent OnDataGroupFooterFinalizeValue;
  TGridDataGroupFooterItemToDisplayTextEvent OnDataGroupFooterToDisplayText;
};

// filter list is open for (nothing, until that list comes).
struct TCustomDBGridVd::TFilterApplyVd {
  rtl::TNotifyEvent OnApplyFilter;
  TDBGridTitleFilterListVd TitleFilterList;
};

// keeps the editor and where it stands.
struct TCustomDBGridVd::TFilterRowStateVd {
  TDBGridVdFillSTFilterListValuesEvent OnFillSTFilterListValues;
};

}  // namespace vd
