#include <utility>

#include "components/base/language_consts.h"
#include "grids/dbgrid/creation_steps.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/input/inplace_edit.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"

namespace vd {

namespace {

// Sizing, moving, editing, tabs, thumb tracking, the extended vertical lines and both
// boundary lines.
const TGridOptionsVd kDBGridBaseOptions{goColSizingVd,
                                        goColMovingVd,
                                        goEditingVd,
                                        goTabsVd,
                                        goThumbTrackingVd,
                                        goExtendVertLinesVd,
                                        goContraVertBoundaryLineVd,
                                        goContraHorzBoundaryLineVd};
const TGridOptionsVd kDBGridDesignOptionsBoost{goColSizingVd};

}  // namespace

TCustomDBGridVd::TCustomDBGridVd(rtl::TComponent* AOwner, rtl::Integer) : TCustomDBAxisGridVd(AOwner) {
  TCreationStepsVd(*this).MakeStates();
  SetNoDesigntControler(true);
}

TCustomDBGridVd* TCustomDBGridVd::CreateNew(rtl::TComponent* AOwner, rtl::Integer Dummy) {
  return rtl::Create<TCustomDBGridVd>(AOwner, Dummy);
}

// The option fields are written directly and the base grid's options set as a whole: the
// option writers would lay out a grid whose parts are not all made yet.
void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  FParts->Make(this);
  TCreationStepsVd steps(*this);
  steps.AttachStyle();
  steps.AttachCenter();
  FColumnsState->RowPanel.reset(rtl::Create<TGridRowPanelVd>(this));
  FColumnsState->IndicatorOffset = 1;
  FColumnParts->UpdateFields = true;
  FOptions->Options = DefaultDBGridOptions;
  SetDesignOptionsBoost(kDBGridDesignOptionsBoost);
  TCustomGridVd::SetOptions(kDBGridBaseOptions);
  FColumnParts->TitleParams.reset(rtl::Create<TDBGridTitleParamsVd>(this));
  FParams->IndicatorParams.reset(rtl::Create<TDBGridIndicatorParamsVd>(this));
  FParams->FooterParams.reset(rtl::Create<TDBGridFooterParamsVd>(this));
  FColumnsState->Bookmarks.reset(rtl::Create<TBookmarkListVd>(this));
  FParts->TitleHeader->MakeHeadTree();
  FFooters->MakeSumList(*this);
  FOptions->OptionsVd = DefaultDBGridVdOptions;
  FOptions->IndicatorOptions = DefaultDBGridVdIndicatorOptions;
  FColumnParts->SortMarkedColumns.reset(rtl::Create<TColumnsVdList>());
  FColumnsState->Selection.reset(rtl::Create<TDBGridVdSelection>(this));
  FSelectionState->SearchFilterSelection.reset(rtl::Create<TDBGridVdSelection>(nullptr));
  FCreate->AllowedSelections = {gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  FGroupingState->GroupRowParams.reset(rtl::Create<TGroupRowParamsVd>());
  FGroupingState->GroupFooterParams.reset(rtl::Create<TGroupFooterParamsVd>());
  FBinding->TryUseMemTableInt = true;
  FColumnParts->STFilter.reset(rtl::Create<TSTDBGridVdFilter>(this));
  FCreate->TitleImageChangeLink.reset(rtl::Create<gfx::TChangeLink>());
  FCreate->TitleImageChangeLink->SetOnChange(rtl::TNotifyEvent(this, &TCustomDBGridVd::TitleImagesChanged));
  FCreate->EvenRowColorStored = false;
  FCreate->OddRowColorStored = false;
  FBinding->OldActiveRecord = -1;
  FSettings->IndicatorTitle.reset(rtl::Create<TDBGridVdIndicatorTitle>(this));
  FSettings->PopupMenuParams.reset(rtl::Create<TDBGridVdPopupMenuParams>(this));
  FOptions->RecNoTextWidth = CalcIndicatorColWidth();
  FRowLayout->OldTopLeft = {LeftCol(), TopRow()};
  FColumnsState->StdDefaultRowHeight = CalcStdDefaultRowHeight();
  FGroupingState->DataGrouping.reset(rtl::Create<TDBGridVdDataGroupsVd>(this, this));
  FGroupingState->DrawnGroupList.reset(rtl::Create<TObjectListVd>());
  FColumnsState->RowDetailPanel.reset(rtl::Create<TRowDetailPanelVd>(this));
  FCreate->RowDetailControl = rtl::Create<TRowDetailPanelControlVd>(this);
  FEmptyData->EmptyDataInfo.reset(rtl::Create<TGridEmptyDataInfoVd>(this));
  FSettings->TreeViewParams.reset(rtl::Create<TGridTreeViewParamsVd>(this));
  FCreate->HighlightTextParamsList.reset(rtl::Create<TObjectListVd>());
  FSearch->SearchPanel.reset(CreateSearchPanel());
  FSearch->SearchPanel->SetName(u"SearchPanel");
  FInplaceSearch->Timer.reset(rtl::Create<ui::TTimer>(this));
  FInplaceSearch->Timer->SetEnabled(false);
  FInplaceSearch->Timer->SetOnTimer(rtl::TNotifyEvent(this, &TCustomDBGridVd::InplaceSearchTimerEvent));
  FLoadingMode->CallCount = 0;
  FLoadingMode->Showing = false;
  FLoadingMode->Text = VoDidLanguageConsts()->GridLoadingModeTextVd();
  FCreate->RowDetailControl->SetName(u"RowDetailData");
  FCreate->RowDetailControl->SetVisible(false);
  FCreate->RowDetailControl->SetParent(this);
  FCreate->RowDetailControl->SetBounds(0, 0, 0, 0);
  FSearch->SearchPanelControl.reset(rtl::Create<TDBGridSearchPanelControlVd>(this));
  FSearch->SearchPanelControl->SetParent(this);
  FSearch->SearchPanelControl->SetName(u"FSearchPanelControl");
  FSearch->SearchPanelControl->SetVisible(false);
  FSearch->SearchPanelControl->SetBounds(0, 0, 0, 0);
  HideEditor();
}

// Also undoes a construction that stopped at any step, so every step takes a part that was
// never made as already gone. Only what must go in order goes here; the other parts are
// freed with the grid's fields, after every Destroy of the grid has run.
void TCustomDBGridVd::Destroy() {
  // Marked first, so that the grid's reactions stand still while its parts go.
  rtl::TComponent::Destroying();
  if (SumList() != nullptr) SumList()->SetActive(false);
  if (DataLink() != nullptr) SetDataSource(nullptr);
  // The link's reaction is skipped while the grid goes, so the table it holds is let go here,
  // and with it the grid's registration and the filter object the table made for it.
  if (IMemTableVd* table = GetIntMemTable(); table != nullptr) {
    SetIntMemTable(nullptr);
    table->UnregisterEventReceiver(this);
    if (rtl::TObject* filter = std::exchange(FBinding->FilterObj, nullptr); filter != nullptr)
      table->ReleaseFilterObject(filter);
  }
  StopFilterEdit();
  // An open filter form would call back into a grid that is gone.
  HideInTitleFilterListbox();
  SetSearchEditorMode(false);
  // The notifications of the components the axis grid frees skip the title once it is gone,
  // so none of them writes to it while the grid goes.
  FSettings->IndicatorTitle.reset();
  // Style and centre outlive the grid: neither may keep calling it.
  TCreationStepsVd steps(*this);
  steps.DetachStyle();
  steps.DetachCenter();
  if (SelectionVd() != nullptr) SelectionVd()->Clear();
  // The grouping's tree and levels call the grid back as they go, which must still be whole.
  FGroupingState->DataGrouping.reset();
  // Gone, the title settings are skipped by the notifications of the components the axis
  // grid frees, so a freed image list does not lay out a grid that is going.
  FColumnParts->TitleParams.reset();
  // The footers of the columns the axis grid frees take their default colour and font from
  // here; gone, they fall back to their own.
  FParams->FooterParams.reset();
  // The title image list may be one of the grid's components, which the axis grid frees: the
  // link leaves it while it is still there.
  FCreate->TitleImageChangeLink.reset();
  // The timer, the search panel and its control are the grid's components: each leaves the
  // grid's component list here, or the axis grid would free it a second time.
  FInplaceSearch->Timer.reset();
  FSearch->SearchPanelControl.reset();
  FSearch->SearchPanel.reset();
  // The detail window is one of the grid's components, which the axis grid frees.
  FCreate->RowDetailControl = nullptr;
  TCustomDBAxisGridVd::Destroy();
  // The sum list's teardown calls the grid's handlers; the columns' footers, gone with the
  // axis grid, have let go of their sums.
  FFooters->SumList.reset();
}

TInplaceEdit* TCustomDBGridVd::CreateInplaceEdit() { return rtl::Create<TDBGridInplaceEdit>(this); }

TDBGridSearchPanelVd* TCustomDBGridVd::CreateSearchPanel() { return rtl::Create<TDBGridSearchPanelVd>(this); }

void TCustomDBGridVd::DefaultHandler(ui::TMessage& Message) { TCustomDBAxisGridVd::DefaultHandler(Message); }

void TCustomDBGridVd::SetAllowedSelections(TDBGridVdAllowedSelections Value) {
  if (Value == FCreate->AllowedSelections) return;
  FCreate->AllowedSelections = Value;
  TDBGridVdSelection* selection = SelectionVd();
  if (selection == nullptr || selection->SelectionType() == gstNon) return;
  if (!Value.Contains(selection->SelectionType())) selection->Clear();
}

void TCustomDBGridVd::TitleImagesChanged(rtl::TObject* Sender) {
  if (TitleParams() != nullptr && Sender != nullptr && Sender == TitleParams()->Images()) Invalidate();
}

TDBGridVdAllowedSelections TCustomDBGridVd::AllowedSelections() const {
  return FCreate->AllowedSelections;
}

rtl::Integer TCustomDBGridVd::OldActiveRecord() const {
  return FBinding->OldActiveRecord;
}

TDBGridVdDataGroupsVd* TCustomDBGridVd::DataGrouping() const {
  return FGroupingState->DataGrouping.get();
}

TGroupRowParamsVd* TCustomDBGridVd::GroupRowParams() const {
  return FGroupingState->GroupRowParams.get();
}

TGroupFooterParamsVd* TCustomDBGridVd::GroupFooterParams() const {
  return FGroupingState->GroupFooterParams.get();
}

TRowDetailPanelControlVd* TCustomDBGridVd::RowDetailControl() const {
  return FCreate->RowDetailControl;
}

TDBGridSearchPanelVd* TCustomDBGridVd::SearchPanel() const {
  return FSearch->SearchPanel.get();
}

TDBGridSearchPanelControlVd* TCustomDBGridVd::SearchPanelControl() const {
  return FSearch->SearchPanelControl.get();
}

bool TCustomDBGridVd::SearchEditorMode() const {
  return FSearch->SearchEditorMode;
}

gfx::TChangeLink* TCustomDBGridVd::TitleImageChangeLink() const {
  return FCreate->TitleImageChangeLink.get();
}

TCustomDBGridVd::TCustomDBGridVd(rtl::TComponent* AOwner) : TCustomDBAxisGridVd(AOwner) {
  TCreationStepsVd(*this).MakeStates();
}

void TCustomDBGridVd::TCreationStepsVd::MakeStates() {
  G.FLoadingMode = std::make_unique<TDBGridLoadingOverlayVd>();
  G.FScrollBarsVd = std::make_unique<TScrollBarsStateVd>();
  G.FOptions = std::make_unique<TOptionsStateVd>();
  G.FColumnsState = std::make_unique<TColumnsStateVd>();
  G.FColumnParts = std::make_unique<TColumnPartsVd>();
  G.FCentreLink = std::make_unique<TCentreLinkVd>();
  G.FCreate = std::make_unique<TCreateStateVd>();
  G.FGroupingState = std::make_unique<TGroupingStateVd>();
  G.FSearch = std::make_unique<TSearchStateVd>();
  G.FParams = std::make_unique<TParamsStateVd>();
  G.FSettings = std::make_unique<TSettingsStateVd>();
  G.FBinding = std::make_unique<TBindingStateVd>();
  G.FSearchFilter = std::make_unique<TSearchFilterStateVd>();
  G.FSelectionState = std::make_unique<TSelectionStateVd>();
  G.FRowLayout = std::make_unique<TRowLayoutStateVd>();
  G.FFooters = std::make_unique<TFootersStateVd>();
  G.FGroupPaint = std::make_unique<TGroupPaintStateVd>();
  G.FFooterPaint = std::make_unique<TFooterPaintStateVd>();
  G.FGeometry = std::make_unique<TGeometryStateVd>();
  G.FRowHeights = std::make_unique<TRowHeightsStateVd>();
  G.FEmptyData = std::make_unique<TEmptyDataStateVd>();
  G.FLayoutState = std::make_unique<TLayoutStateVd>();
  G.FEditingGates = std::make_unique<TEditingGatesStateVd>();
  G.FPosition = std::make_unique<TPositionStateVd>();
  G.FMouse = std::make_unique<TMouseStateVd>();
  G.FRowDrag = std::make_unique<TRowDragStateVd>();
  G.FInplaceSearch = std::make_unique<TDBGridInplaceSearchVd>();
  G.FHints = std::make_unique<THintsStateVd>();
  G.FMessages = std::make_unique<TMessagesStateVd>();
  G.FEditActions = std::make_unique<TEditActionsStateVd>();
  G.FGroupingHost = std::make_unique<TGroupingHostStateVd>();
  G.FColumnMove = std::make_unique<TDBGridColumnMoveVd>();
  G.FGroupNav = std::make_unique<TGroupNavStateVd>();
  G.FHotTracking = std::make_unique<TDBGridHotTrackVd>();
  G.FHighlight = std::make_unique<THighlightStateVd>();
  G.FParts = std::make_unique<TPartsVd>();
  G.FPaintCells = std::make_unique<TPaintCellsStateVd>();
  G.FKeys = std::make_unique<TKeysStateVd>();
  G.FPopupMenus = std::make_unique<TPopupMenusStateVd>();
  G.FFilterApply = std::make_unique<TFilterApplyVd>();
  G.FFilterRow = std::make_unique<TFilterRowStateVd>();
}

TCustomDBGridVd::~TCustomDBGridVd() = default;

}  // namespace vd
