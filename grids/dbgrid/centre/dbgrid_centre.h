#pragma once
// The data grid's behaviour centre: the one object every data grid asks when a decision
// belongs to the application rather than to one grid — what a click on a cell or on the
// indicator title does, how a filter or a sort set in the titles reaches the dataset, how
// text is searched and records moved, which operator a filter text defaults to, how sort
// markers map to orders and which options the settings keeper stores. Replacing it, or
// setting its events, changes every grid that uses it.

#include "components/base/object_list.h"
#include "components/grid/grid.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/locate_text.h"
#include "grids/dbgrid/paint/cell_area.h"
#include "grids/dbgrid/filter/filter_expression.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/data/position_types.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/menus.h"

namespace vd {

class TBMListVd;
class TColCellParamsVd;
class TColumnVd;
class TCustomDBGridVd;
class TDBGridTitleParamsVd;
class TGroupDataTreeNodeVd;

// The standard items the indicator title's menu may offer.
enum TDBGridVdStyleIndicatorTitleMenuVd { itmVisibleColumnsVd, itmCut, itmCopy, itmPaste, itmDelete, itmSelectAll };
RTL_ENUM_INFO(TDBGridVdStyleIndicatorTitleMenuVd, itmVisibleColumnsVd, itmCut, itmCopy, itmPaste, itmDelete,
              itmSelectAll)
using TDBGridVdStyleIndicatorTitleMenusVd = rtl::Set<TDBGridVdStyleIndicatorTitleMenuVd>;
using TDBGridVdFillSTFilterListValuesEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TColumnVd* Column, rtl::TStrings* Items, bool& Processed)>;
// TimeOut in milliseconds (0: none); a given CheckValueEvent alone decides what a hit is.
using TLocateTextEventVd = rtl::Event<bool(
    rtl::TObject* Sender, const rtl::String& FieldName, const rtl::String& Text, TLocateTextOptionsVd Options,
    TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
    rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent)>;

inline constexpr const char16_t* SSortOrderForSortMarkerNoneVd = u"SortOrder for SortMarker None is not defined.";

class TDBGridVdCenter : public rtl::TPersistent {
  RTL_CLASS(TDBGridVdCenter, rtl::TPersistent)
 public:
  // --- dbgrid_centre.cpp: registration, the hooks and their defaults, the queries, the
  // properties and the events.
  TDBGridVdCenter() = default;
  // Takes itself out as the default centre and leaves every grid that uses it without a
  // centre (the grids then ask the default one).
  void Destroy() override;

  // --- Registration of the grids that use the centre.
  // Adds Grid unless it is there already.
  void AddChangeNotification(TCustomDBGridVd* Grid);
  // Removes the first occurrence of Grid.
  void RemoveChangeNotification(TCustomDBGridVd* Grid);
  [[nodiscard]] bool GridInChangeNotification(TCustomDBGridVd* Grid) const;
  void Changed() {}

  // --- Hooks: an assigned event replaces the default.
  virtual bool DefaultLocateText(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                                 TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                 TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                 rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent);
  virtual bool DefaultMoveRecords(TCustomDBGridVd* Grid, TBMListVd* BookmarkList, rtl::Integer ToRecNo,
                                  rtl::Integer TreeLevel, bool CheckOnly);
  // The text of a column in the grouping panel.
  virtual void GetGroupPanelColumnText(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::String& Text);
  virtual bool LocateText(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                          TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                          TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                          rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent);
  virtual bool MoveRecords(TCustomDBGridVd* Grid, TBMListVd* BookmarkList, rtl::Integer ToRecNo, rtl::Integer TreeLevel,
                           bool CheckOnly);
  virtual void ApplyFilter(TCustomDBGridVd* Grid);
  // Hands A, B and Flag with the grid's dataset to the dataset's features object; nothing
  // calls it here, it is the application's way through to such an object.
  virtual rtl::TObject* ForwardToDataSetFeatures(TCustomDBGridVd* Grid, const rtl::Variant& A, const rtl::Variant& B,
                                                 bool Flag);
  virtual void ApplySorting(TCustomDBGridVd* Grid);
  virtual void ExecuteFindDialog(TCustomDBGridVd* Grid, const rtl::String& Text, const rtl::String& FieldName,
                                 bool Modal);
  // The menu of a cell the mouse asked one for: the grid's own choice.
  virtual ui::TPopupMenu* GetCellPopupMenu(TCustomDBGridVd* Grid, const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                           const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                           const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                           TGroupDataTreeNodeVd* AGroupDataNode);

  // --- Queries.
  // The operator a filter text of Column takes when it names none; Expression is the parsed
  // text.
  virtual TSTFilterDefaultOperatorVd GetSTFilterDefaultOperator(TCustomDBGridVd* Grid, TColumnVd* Column,
                                                                const TSTFilterExpressionVd& Expression);
  virtual TSortOrderVd GetSortOrderForSortMarker(TCustomDBGridVd* Grid, TColumnVd* Column, TSortMarkerVd SortMarker);
  // The marker a title click puts on an unmarked column.
  virtual TSortMarkerVd GetFirstSortMarkerState(TCustomDBGridVd* Grid, TColumnVd* Column);
  // The width of the record numbers in the indicator column: the grid's own measure.
  virtual rtl::Integer CalcIndicatorRowNumAreaWidth(TCustomDBGridVd* Grid);
  virtual bool CanColumnValueReadAsText(TCustomDBGridVd* Grid, TColumnVd* Column);
  virtual bool ColumnValueTypeIsComparable(TCustomDBGridVd* Grid, TColumnVd* Column);
  virtual TDBGridVdSettingsKeeperOptions GetGridSettingsKeeperOptions(TCustomDBGridVd* Grid);
  virtual TColumnVdSettingsKeeperOptions GetColumnSettingsKeeperOptions(TCustomDBGridVd* Grid);

  // --- More hooks.
  // Adds a cell's own items to PopupMenu: the grid's own choice.
  virtual void BuildCellPopupMenu(TCustomDBGridVd* Grid, ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos,
                                  const TGridCoord& Cell, const gfx::TPoint& InCellMousePos,
                                  const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                  bool InplaceEditorVisible, TColumnVd* AColumn, TGroupDataTreeNodeVd* AGroupDataNode);
  virtual void BuildIndicatorTitleMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu);
  virtual void DefaultApplyFilter(TCustomDBGridVd* Grid);
  virtual void DefaultApplySorting(TCustomDBGridVd* Grid);
  virtual void DefaultCellMouseClick(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                     ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y);
  // Hands the press to the grid's own indicator-title handling.
  virtual void DefaultIndicatorTitleMouseDown(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                              ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y);
  // A cell's parameters pass here before the column's own event: an application's centre
  // may restyle every grid's cells at once.
  virtual void GetColCellParams(TCustomDBGridVd* Grid, TColumnVd* Column, bool EditMode, TColCellParamsVd* Params);
  // The same for the grid's title parameters.
  virtual void GetTitleParams(TCustomDBGridVd* Grid, TDBGridTitleParamsVd* TitleParams);
  virtual void IndicatorTitleMouseDown(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                       ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y);
  // Asked before the grid's own events whether its row detail panel may close or open.
  virtual void RowDetailPanelHide(TCustomDBGridVd* Grid, bool& CanHide);
  virtual void RowDetailPanelShow(TCustomDBGridVd* Grid, bool& CanShow);

  // Not virtual: the grid calls it on every cell click.
  void CellMouseClick(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      rtl::Integer X, rtl::Integer Y);
  // The values of Column's title-filter list, as the grid fills them by default.
  void DefaultFillSTFilterListValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);

  // --- Properties.
  [[nodiscard]] rtl::Integer ColWidthsOptimizationMaxWaitingTime() const {
    return FState.ColWidthsOptimizationMaxWaitingTime;
  }
  void SetColWidthsOptimizationMaxWaitingTime(rtl::Integer Value) {
    FState.ColWidthsOptimizationMaxWaitingTime = Value;
  }
  [[nodiscard]] bool FilterEditCloseUpApplyFilter() const { return FState.FilterEditCloseUpApplyFilter; }
  void SetFilterEditCloseUpApplyFilter(bool Value) { FState.FilterEditCloseUpApplyFilter = Value; }
  [[nodiscard]] TDBGridVdStyleIndicatorTitleMenusVd IndicatorTitleMenus() const { return FState.IndicatorTitleMenus; }
  void SetIndicatorTitleMenus(TDBGridVdStyleIndicatorTitleMenusVd Value) { FState.IndicatorTitleMenus = Value; }
  [[nodiscard]] bool PreferEditFormatForNumberFields() const { return FState.PreferEditFormatForNumberFields; }
  void SetPreferEditFormatForNumberFields(bool Value) { FState.PreferEditFormatForNumberFields = Value; }
  [[nodiscard]] TSTFilterDefaultOperatorVd STFilterDefaultBooleanOperator() const {
    return FState.STFilterDefaultBooleanOperator;
  }
  void SetSTFilterDefaultBooleanOperator(TSTFilterDefaultOperatorVd Value) {
    FState.STFilterDefaultBooleanOperator = Value;
  }
  [[nodiscard]] TSTFilterDefaultOperatorVd STFilterDefaultDateTimeOperator() const {
    return FState.STFilterDefaultDateTimeOperator;
  }
  void SetSTFilterDefaultDateTimeOperator(TSTFilterDefaultOperatorVd Value) {
    FState.STFilterDefaultDateTimeOperator = Value;
  }
  [[nodiscard]] TSTFilterDefaultOperatorVd STFilterDefaultNumberOperator() const {
    return FState.STFilterDefaultNumberOperator;
  }
  void SetSTFilterDefaultNumberOperator(TSTFilterDefaultOperatorVd Value) {
    FState.STFilterDefaultNumberOperator = Value;
  }
  [[nodiscard]] TSTFilterDefaultOperatorVd STFilterDefaultStringOperator() const {
    return FState.STFilterDefaultStringOperator;
  }
  void SetSTFilterDefaultStringOperator(TSTFilterDefaultOperatorVd Value) {
    FState.STFilterDefaultStringOperator = Value;
  }
  [[nodiscard]] bool UseExtendedScrollingForMemTable() const { return FState.UseExtendedScrollingForMemTable; }
  void SetUseExtendedScrollingForMemTable(bool Value) { FState.UseExtendedScrollingForMemTable = Value; }
  [[nodiscard]] bool TryUseViewScroll() const { return FState.TryUseViewScroll; }
  void SetTryUseViewScroll(bool Value) { FState.TryUseViewScroll = Value; }

  // --- Events.
  [[nodiscard]] const rtl::TNotifyEvent& OnApplyFilter() const { return FEvents.OnApplyFilter; }
  void SetOnApplyFilter(const rtl::TNotifyEvent& Value) { FEvents.OnApplyFilter = Value; }
  [[nodiscard]] const rtl::TNotifyEvent& OnApplySorting() const { return FEvents.OnApplySorting; }
  void SetOnApplySorting(const rtl::TNotifyEvent& Value) { FEvents.OnApplySorting = Value; }
  [[nodiscard]] const TDBGridVdBuildIndicatorTitleMenu& OnBuildIndicatorTitleMenu() const {
    return FEvents.OnBuildIndicatorTitleMenu;
  }
  void SetOnBuildIndicatorTitleMenu(const TDBGridVdBuildIndicatorTitleMenu& Value) {
    FEvents.OnBuildIndicatorTitleMenu = Value;
  }
  [[nodiscard]] const TGridVdCellMouseEvent& OnCellMouseClick() const { return FEvents.OnCellMouseClick; }
  void SetOnCellMouseClick(const TGridVdCellMouseEvent& Value) { FEvents.OnCellMouseClick = Value; }
  [[nodiscard]] const TGridVdCellMouseEvent& OnIndicatorTitleMouseDown() const {
    return FEvents.OnIndicatorTitleMouseDown;
  }
  void SetOnIndicatorTitleMouseDown(const TGridVdCellMouseEvent& Value) { FEvents.OnIndicatorTitleMouseDown = Value; }
  [[nodiscard]] const TDBGridVdFillSTFilterListValuesEvent& OnFillSTFilterListValues() const {
    return FEvents.OnFillSTFilterListValues;
  }
  void SetOnFillSTFilterListValues(const TDBGridVdFillSTFilterListValuesEvent& Value) {
    FEvents.OnFillSTFilterListValues = Value;
  }
  [[nodiscard]] const TLocateTextEventVd& OnLocateText() const { return FEvents.OnLocateText; }
  void SetOnLocateText(const TLocateTextEventVd& Value) { FEvents.OnLocateText = Value; }

  // --- centre_menus.cpp: the indicator title's menu and the search panel's options menu,
  // built from items every grid shares, and what their clicks do.
  // Without a menu given, the shared one, emptied; a given menu with items gets a separator
  // before what is added.
  virtual void DefaultBuildIndicatorTitleMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu);
  // Adds the options the grid's search panel offers to PopupMenu; nothing without a menu.
  virtual void BuildSearchPanelOptionsPopupMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu);
  // Shows or hides the column of a visible-columns item; the last visible column stays.
  virtual void MenuVisibleColumnClick(rtl::TObject* Sender);
  // The scope pair and the three options of the search panel's menu.
  virtual void MenuSearchPanelOptionsClick(rtl::TObject* Sender);

  // --- centre_filter_lists.cpp: the commands and values of a title filter's list. A
  // features object registered for the grid's dataset fills either part when it takes it;
  // else the standard fills below do.
  virtual void DefaultFillSTFilterListCommandValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);
  virtual void DefaultFillSTFilterListDataValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);
  // Sorting (with automatic sort marking on a title button), a separator, clearing, applying
  // (unless the grid applies at once), the dialog, all, and the two empties as asked; each
  // text carries the shared item that acts for it.
  virtual void StandardFillSTFilterListCommandValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items,
                                                     bool AddEmpties, bool AddNotEmpties);
  // The column's distinct values that pass the other columns' filters, from the value list
  // the column holds (taken once: from its lookup, its filter's list source or the grid's
  // in-memory table), each carrying the shared value item.
  virtual void StandardFillSTFilterListDataValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);

 private:
  struct TCenterStateVd {
    rtl::Integer ColWidthsOptimizationMaxWaitingTime = 2000;
    bool FilterEditCloseUpApplyFilter = false;
    TDBGridVdStyleIndicatorTitleMenusVd IndicatorTitleMenus{itmVisibleColumnsVd, itmCut,      itmCopy, itmPaste,
                                                            itmDelete,           itmSelectAll};
    bool PreferEditFormatForNumberFields = false;
    TSTFilterDefaultOperatorVd STFilterDefaultBooleanOperator = fdoAuto;
    TSTFilterDefaultOperatorVd STFilterDefaultDateTimeOperator = fdoAuto;
    TSTFilterDefaultOperatorVd STFilterDefaultNumberOperator = fdoAuto;
    TSTFilterDefaultOperatorVd STFilterDefaultStringOperator = fdoAuto;
    bool UseExtendedScrollingForMemTable = true;
    bool TryUseViewScroll = true;
  };
  struct TCenterEventsVd {
    rtl::TNotifyEvent OnApplyFilter;
    rtl::TNotifyEvent OnApplySorting;
    TDBGridVdBuildIndicatorTitleMenu OnBuildIndicatorTitleMenu;
    TGridVdCellMouseEvent OnCellMouseClick;
    TGridVdCellMouseEvent OnIndicatorTitleMouseDown;
    TDBGridVdFillSTFilterListValuesEvent OnFillSTFilterListValues;
    TLocateTextEventVd OnLocateText;
  };

  TCenterStateVd FState;
  // The grids that use the centre; it owns none of them.
  TObjectListVd FGrids;
  TCenterEventsVd FEvents;
};

}  // namespace vd
