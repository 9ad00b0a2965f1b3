/*
 * Answers the questions and carries out the actions that grids pass to their centre. Several hooks
 * first try a handler in FEvents and go to a Default method when none is set or the handler leaves
 * the event unprocessed. The defaults pass the work to the features object found for the grid's
 * dataset, or back to the grid itself. Grids enter themselves in FGrids when they take this centre
 * and leave it when they let go, which lets the centre release them when it is destroyed.
 */
#include "grids/dbgrid/centre/dbgrid_centre.h"

#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/dataset_features.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"

namespace vd {

namespace {

// The field types whose values read as text and compare; binary, blob, cursor, reference and
// interface kinds do neither.
constexpr db::TFieldTypes kCentreTextualFieldTypes{
    db::ftString,       db::ftSmallint,    db::ftInteger,   db::ftWord,       db::ftBoolean,       db::ftFloat,
    db::ftCurrency,     db::ftBCD,         db::ftDate,      db::ftTime,       db::ftDateTime,      db::ftAutoInc,
    db::ftMemo,         db::ftFmtMemo,     db::ftFixedChar, db::ftWideString, db::ftLargeint,      db::ftADT,
    db::ftVariant,      db::ftGuid,        db::ftTimeStamp, db::ftFMTBcd,     db::ftFixedWideChar, db::ftWideMemo,
    db::ftOraTimeStamp, db::ftOraInterval, db::ftLongWord,  db::ftShortint,   db::ftByte,          db::ftExtended,
    db::ftSingle};

// The grid's dataset, or nullptr without a data source or dataset.
db::TDataSet* CentreDataSet(TCustomDBGridVd* Grid) {
  // Grid and data source are tested here, so callers may pass a null grid and have only the null
  // result to deal with.
  if (Grid == nullptr || Grid->DataSource() == nullptr) return nullptr;
  return Grid->DataSource()->DataSet();
}

// The features object registered for the grid's dataset; nullptr without one.
TDatasetFeaturesVd* CentreFeatures(TCustomDBGridVd* Grid) { return FindDataSetFeatures(CentreDataSet(Grid)); }

// A column without a field, or no column at all, counts as textual; just a field of an unlisted
// type gives false.
bool CentreColumnTypeIsTextual(TColumnVd* Column) {
  db::TField* field = Column != nullptr ? Column->Field() : nullptr;
  return field == nullptr || kCentreTextualFieldTypes.Contains(field->DataType());
}

}  // namespace

void TDBGridVdCenter::Destroy() {
  // This comes before the grids are released: a grid without a centre falls back on the default
  // one, which must not be the object being destroyed.
  if (DefaultDBGridVdCenter() == this) SetDefaultDBGridVdCenter(nullptr);
  // Last first: each grid takes itself out of the list as it lets go of the centre.
  for (rtl::Integer i = FGrids.Count() - 1; i >= 0; --i) {
    // Letting go of one grid may take further entries out of the list, so the index is tested
    // again before it is used.
    if (i >= FGrids.Count()) continue;
    auto* grid = static_cast<TCustomDBGridVd*>(FGrids.Items(i));
    // SetCenter calls back into RemoveChangeNotification, which shortens FGrids during the loop.
    // Entries of grids that have another centre are left for the Clear below.
    if (grid->Center() == this) grid->SetCenter(nullptr);
  }
  FGrids.Clear();
  rtl::TPersistent::Destroy();
}

// --- Registration.

void TDBGridVdCenter::AddChangeNotification(TCustomDBGridVd* Grid) {
  // A grid is listed once at most, so a single removal takes it out completely.
  if (FGrids.IndexOf(Grid) < 0) FGrids.Add(Grid);
}

void TDBGridVdCenter::RemoveChangeNotification(TCustomDBGridVd* Grid) { FGrids.Remove(Grid); }

bool TDBGridVdCenter::GridInChangeNotification(TCustomDBGridVd* Grid) const { return FGrids.IndexOf(Grid) >= 0; }

// --- Hooks.

bool TDBGridVdCenter::DefaultLocateText(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                                        TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                        TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                        rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent) {
  // A features object searches its own way, with no time-out or cell test to honour.
  if (TDatasetFeaturesVd* features = CentreFeatures(Grid)) {
    // Two answers come back: the return value says whether the features object took on the search,
    // found says how it ended. A search it took on and lost returns false without the grid's own
    // search being tried.
    bool found = false;
    if (features->LocateText(Grid, FieldName, Text, Options, Direction, Matching, TreeFindRange, found)) return found;
  }
  return Grid->LocateTextInGrid(FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut,
                                CheckValueEvent);
}

// Moving records is left entirely to the features object. Without one, or when it does not take on
// the move, the result is false and nothing is moved here. CheckOnly is handed on unchanged.
bool TDBGridVdCenter::DefaultMoveRecords(TCustomDBGridVd* Grid, TBMListVd* BookmarkList, rtl::Integer ToRecNo,
                                         rtl::Integer TreeLevel, bool CheckOnly) {
  TDatasetFeaturesVd* features = CentreFeatures(Grid);
  bool moved = false;
  if (features != nullptr && features->MoveRecords(Grid, BookmarkList, ToRecNo, TreeLevel, CheckOnly, moved))
    return moved;
  return false;
}

// Without a column, Text keeps what the caller put in it.
void TDBGridVdCenter::GetGroupPanelColumnText(TCustomDBGridVd*, TColumnVd* Column, rtl::String& Text) {
  // The caption is the bar's title's; the column's own title class adds nothing to it.
  if (Column != nullptr) Text = Column->TAxisBarVd::Title()->Caption();
}

bool TDBGridVdCenter::LocateText(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                                 TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                 TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                 rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent) {
  // A handler replaces the default search altogether: its false is final and does not lead to a
  // second search.
  if (FEvents.OnLocateText) {
    const bool found = FEvents.OnLocateText(Grid, FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut,
                                            CheckValueEvent);
    // The check follows the handler and comes before its result is returned. The handler may be
    // called with a null grid, hence the test.
    if (Grid != nullptr) Grid->DataSteps().Check();
    return found;
  }
  return DefaultLocateText(Grid, FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut,
                           CheckValueEvent);
}

// There is no event for this hook; it goes straight to the default.
bool TDBGridVdCenter::MoveRecords(TCustomDBGridVd* Grid, TBMListVd* BookmarkList, rtl::Integer ToRecNo,
                                  rtl::Integer TreeLevel, bool CheckOnly) {
  return DefaultMoveRecords(Grid, BookmarkList, ToRecNo, TreeLevel, CheckOnly);
}

// With a handler set, the features object is not asked to filter unless the handler sees to it.
void TDBGridVdCenter::ApplyFilter(TCustomDBGridVd* Grid) {
  if (FEvents.OnApplyFilter)
    CallGridHandler(Grid, FEvents.OnApplyFilter, Grid);
  else
    DefaultApplyFilter(Grid);
}

// Passes A, B and Flag on untouched, together with the grid's dataset. The result is null when the
// dataset has no features object.
rtl::TObject* TDBGridVdCenter::ForwardToDataSetFeatures(TCustomDBGridVd* Grid, const rtl::Variant& A,
                                                        const rtl::Variant& B, bool Flag) {
  TDatasetFeaturesVd* features = CentreFeatures(Grid);
  return features != nullptr ? features->ForwardedDataSetQuery(CentreDataSet(Grid), A, B, Flag) : nullptr;
}

void TDBGridVdCenter::ApplySorting(TCustomDBGridVd* Grid) {
  if (FEvents.OnApplySorting)
    CallGridHandler(Grid, FEvents.OnApplySorting, Grid);
  else
    DefaultApplySorting(Grid);
}

// The features object has the first say and is the only one to receive FieldName. If it declines,
// the find dialog procedure is used, and if that is unset the call ends without a dialog.
void TDBGridVdCenter::ExecuteFindDialog(TCustomDBGridVd* Grid, const rtl::String& Text, const rtl::String& FieldName,
                                        bool Modal) {
  if (TDatasetFeaturesVd* features = CentreFeatures(Grid))
    if (features->ExecuteFindDialog(Grid, Text, FieldName, Modal)) return;
  // The dialog itself chooses the field, so it opens on none.
  if (FindDialogProcVd != nullptr) FindDialogProcVd(Grid, Text, rtl::String(), TColumnFieldsArrVd(), Modal);
}

ui::TPopupMenu* TDBGridVdCenter::GetCellPopupMenu(TCustomDBGridVd* Grid, const gfx::TPoint& MousePos,
                                                  const TGridCoord& Cell, const gfx::TPoint& InCellMousePos,
                                                  const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                                  bool InplaceEditorVisible, TColumnVd* AColumn,
                                                  TGroupDataTreeNodeVd* AGroupDataNode) {
  if (Grid == nullptr) return nullptr;
  return Grid->InternalGetCellPopupMenu(MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell, InplaceEditorVisible,
                                        AColumn, AGroupDataNode);
}

// --- Queries.

TSTFilterDefaultOperatorVd TDBGridVdCenter::GetSTFilterDefaultOperator(TCustomDBGridVd*, TColumnVd* Column,
                                                                       const TSTFilterExpressionVd& Expression) {
  // A lookup column, or a title filter with a key field of its own, filters by key values,
  // which only compare equal.
  if (Column != nullptr) {
    if (Column->LookupParams() != nullptr && Column->LookupParams()->LookupActive()) return fdoEqual;
    if (!Column->STFilterKeyField().empty()) return fdoEqual;
  }
  // Other columns go by the type of the expression: a botNumber expression gets the operator set
  // for numbers, and a type not named here is treated like text. The operators are settings of the
  // centre, so they hold for the grids that use it.
  switch (Expression.ExpressionType) {
    case botNumber:
      return FState.STFilterDefaultNumberOperator;
    case botDateTime:
      return FState.STFilterDefaultDateTimeOperator;
    case botBoolean:
      return FState.STFilterDefaultBooleanOperator;
    default:
      return FState.STFilterDefaultStringOperator;
  }
}

// Down stands for descending and up for ascending. Any other marker raises an exception, so a
// caller must deal with an unmarked column before asking.
TSortOrderVd TDBGridVdCenter::GetSortOrderForSortMarker(TCustomDBGridVd*, TColumnVd*, TSortMarkerVd SortMarker) {
  switch (SortMarker) {
    case smDownVd:
      return soDescVd;
    case smUpVd:
      return soAscVd;
    default:
      throw rtl::Exception(SSortOrderForSortMarkerNoneVd);
  }
}

TSortMarkerVd TDBGridVdCenter::GetFirstSortMarkerState(TCustomDBGridVd*, TColumnVd* Column) {
  // Texts read best from A to Z; numbers and dates most often from the largest or newest.
  db::TField* field = Column != nullptr ? Column->Field() : nullptr;
  // Without a field there is no type to go by, and the column is treated like a number.
  if (field == nullptr) return smDownVd;
  // The class test also catches classes derived from TStringField. Memo fields are not among them,
  // so their types are listed below. Together with GetSortOrderForSortMarker, a string column
  // starts ascending and an integer column descending.
  if (dynamic_cast<db::TStringField*>(field) != nullptr) return smUpVd;
  switch (field->DataType()) {
    case db::ftMemo:
    case db::ftFmtMemo:
    case db::ftWideMemo:
      return smUpVd;
    default:
      return smDownVd;
  }
}

// Without a grid the area takes no width.
rtl::Integer TDBGridVdCenter::CalcIndicatorRowNumAreaWidth(TCustomDBGridVd* Grid) {
  return Grid != nullptr ? Grid->DefaultCalcIndicatorRowNumAreaWidth() : 0;
}

bool TDBGridVdCenter::CanColumnValueReadAsText(TCustomDBGridVd*, TColumnVd* Column) {
  return CentreColumnTypeIsTextual(Column);
}

// Shares its test with CanColumnValueReadAsText, so a change to the list of field types alters
// both answers.
bool TDBGridVdCenter::ColumnValueTypeIsComparable(TCustomDBGridVd*, TColumnVd* Column) {
  return CentreColumnTypeIsTextual(Column);
}

// Picks the grid settings worth keeping from what the grid has switched on. With row sizing
// allowed and no enabled search panel, the result holds gskoRowHeightVd alone; without a grid it
// is empty.
TDBGridVdSettingsKeeperOptions TDBGridVdCenter::GetGridSettingsKeeperOptions(TCustomDBGridVd* Grid) {
  TDBGridVdSettingsKeeperOptions result;
  if (Grid == nullptr) return result;
  if (Grid->RowSizingAllowed()) result.Include(gskoRowHeightVd);
  if (Grid->SearchPanel() != nullptr && Grid->SearchPanel()->Enabled()) {
    result.Include(gskoSearchPanelScopesVd);
    result.Include(gskoSearchPanelCaseSensitiveVd);
    result.Include(gskoSearchPanelWholeWordsVd);
    result.Include(gskoSearchPanelBeginsWithVd);
  }
  return result;
}

TColumnVdSettingsKeeperOptions TDBGridVdCenter::GetColumnSettingsKeeperOptions(TCustomDBGridVd* Grid) {
  // Visibility is in the set from the start, so it is kept even when there is no grid to ask.
  TColumnVdSettingsKeeperOptions result{cskoColVisibleVd};
  if (Grid == nullptr) return result;
  // Two option sets are read: the resize, move and sort marking flags are in OptionsVd, while
  // dgEditing below is in Options. With dghColumnResize and dgEditing alone, and neither row panel
  // nor filter row, the result is visibility, widths and the two drop-down settings.
  const TDBGridVdOptions optionsVd = Grid->OptionsVd();
  if (optionsVd.Contains(dghColumnResize)) result.Include(cskoColWidthsVd);
  if (optionsVd.Contains(dghColumnMove)) result.Include(cskoColIndexVd);
  if (optionsVd.Contains(dghAutoSortMarking)) result.Include(cskoSortMarkerVd);
  if (Grid->Options().Contains(dgEditing)) {
    result.Include(cskoDropDownRowsVd);
    result.Include(cskoDropDownWidthVd);
  }
  if (Grid->RowPanelActive()) result.Include(cskoRowPanelColPlacementVd);
  if (Grid->STFilter()->Visible()) result.Include(cskoColSTFilterVd);
  return result;
}

// --- More hooks.

void TDBGridVdCenter::BuildCellPopupMenu(TCustomDBGridVd* Grid, ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos,
                                         const TGridCoord& Cell, const gfx::TPoint& InCellMousePos,
                                         const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                         bool InplaceEditorVisible, TColumnVd* AColumn,
                                         TGroupDataTreeNodeVd* AGroupDataNode) {
  if (Grid == nullptr) return;
  Grid->InternalBuildCellPopupMenu(PopupMenu, MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell,
                                   InplaceEditorVisible, AColumn, AGroupDataNode);
}

// PopupMenu is passed by reference, so a handler can add to the menu given or put in one of its
// own. Without a handler a null menu is replaced by the shared one.
void TDBGridVdCenter::BuildIndicatorTitleMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu) {
  if (FEvents.OnBuildIndicatorTitleMenu)
    CallGridHandler(Grid, FEvents.OnBuildIndicatorTitleMenu, Grid, PopupMenu);
  else
    DefaultBuildIndicatorTitleMenu(Grid, PopupMenu);
}

void TDBGridVdCenter::DefaultApplyFilter(TCustomDBGridVd* Grid) {
  db::TDataSet* dataSet = CentreDataSet(Grid);
  // The dataset is used only once a features object was found for it, so a grid without a dataset
  // ends here quietly. The last argument tells the features object whether the dataset is open at
  // this moment.
  if (TDatasetFeaturesVd* features = FindDataSetFeatures(dataSet))
    features->ApplyFilter(Grid, dataSet, dataSet->Active());
}

void TDBGridVdCenter::DefaultApplySorting(TCustomDBGridVd* Grid) {
  db::TDataSet* dataSet = CentreDataSet(Grid);
  // Takes the same path as filtering: with no features object the sort markers have no effect on
  // the data here.
  if (TDatasetFeaturesVd* features = FindDataSetFeatures(dataSet))
    features->ApplySorting(Grid, dataSet, dataSet->Active());
}

// Does nothing by itself, so a click that no handler processed ends here.
void TDBGridVdCenter::DefaultCellMouseClick(TCustomDBGridVd*, TGridCoord, ui::TMouseButton, ui::TShiftState,
                                            rtl::Integer, rtl::Integer) {}

// Hands the press on to the grid, which tries its own handler before its built-in action. The
// order is therefore the centre's event, the grid's event, then the menu or selection.
void TDBGridVdCenter::DefaultIndicatorTitleMouseDown(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                                     ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  if (Grid != nullptr) Grid->IndicatorTitleMouseDown(Cell, Button, Shift, X, Y);
}

// Leaves the parameters as the caller filled them in.
void TDBGridVdCenter::GetColCellParams(TCustomDBGridVd*, TColumnVd*, bool, TColCellParamsVd*) {}

void TDBGridVdCenter::GetTitleParams(TCustomDBGridVd*, TDBGridTitleParamsVd*) {}

void TDBGridVdCenter::IndicatorTitleMouseDown(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                              ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  // Starts as false, so the default runs when no handler is set; a handler stops it by setting the
  // flag to true.
  bool processed = false;
  CallGridHandler(Grid, FEvents.OnIndicatorTitleMouseDown, Grid, Cell, Button, Shift, X, Y, processed);
  if (!processed) DefaultIndicatorTitleMouseDown(Grid, Cell, Button, Shift, X, Y);
}

// The flag passed by reference stays as the caller set it; the same holds for the show hook below.
void TDBGridVdCenter::RowDetailPanelHide(TCustomDBGridVd*, bool&) {}

void TDBGridVdCenter::RowDetailPanelShow(TCustomDBGridVd*, bool&) {}

void TDBGridVdCenter::CellMouseClick(TCustomDBGridVd* Grid, TGridCoord Cell, ui::TMouseButton Button,
                                     ui::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  // Follows the same rule as the indicator title press: the default runs unless the handler sets
  // the flag.
  bool processed = false;
  CallGridHandler(Grid, FEvents.OnCellMouseClick, Grid, Cell, Button, Shift, X, Y, processed);
  if (!processed) DefaultCellMouseClick(Grid, Cell, Button, Shift, X, Y);
}

// The grid does the filling; without one, Items is left as it was.
void TDBGridVdCenter::DefaultFillSTFilterListValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items) {
  if (Grid != nullptr) Grid->DefaultFillSTFilterListValues(Column, Items);
}

}  // namespace vd
