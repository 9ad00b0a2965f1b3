#include <utility>

#include "components/base/language_consts.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/inplace_edit.h"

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
  SetNoDesigntControler(true);
}

TCustomDBGridVd* TCustomDBGridVd::CreateNew(rtl::TComponent* AOwner, rtl::Integer Dummy) {
  return rtl::Create<TCustomDBGridVd>(AOwner, Dummy);
}

// The option fields are written directly and the base grid's options set as a whole: the
// option writers would lay out a grid whose parts are not all made yet.
void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  FParts.Make(this);
  AttachStyle();
  AttachCenter();
  FColumnsState.RowPanel.reset(rtl::Create<TGridRowPanelVd>(this));
  FColumnsState.IndicatorOffset = 1;
  FColumnParts.UpdateFields = true;
  FOptions.Options = DefaultDBGridOptions;
  SetDesignOptionsBoost(kDBGridDesignOptionsBoost);
  TCustomGridVd::SetOptions(kDBGridBaseOptions);
  FColumnParts.TitleParams.reset(rtl::Create<TDBGridTitleParamsVd>(this));
  FParams.IndicatorParams.reset(rtl::Create<TDBGridIndicatorParamsVd>(this));
  FParams.FooterParams.reset(rtl::Create<TDBGridFooterParamsVd>(this));
  FColumnsState.Bookmarks.reset(rtl::Create<TBookmarkListVd>(this));
  FMultiTitle.LeafFieldArr.clear();
  FMultiTitle.HeadTree.reset(rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass()));
  CreateSumList();
  FOptions.OptionsVd = DefaultDBGridVdOptions;
  FOptions.IndicatorOptions = DefaultDBGridVdIndicatorOptions;
  FColumnParts.SortMarkedColumns.reset(rtl::Create<TColumnsVdList>());
  FColumnsState.Selection.reset(rtl::Create<TDBGridVdSelection>(this));
  FSelectionState.SearchFilterSelection.reset(rtl::Create<TDBGridVdSelection>(nullptr));
  FCreate.AllowedSelections = {gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  FGroupingState.GroupRowParams.reset(rtl::Create<TGroupRowParamsVd>());
  FGroupingState.GroupFooterParams.reset(rtl::Create<TGroupFooterParamsVd>());
  FBinding.TryUseMemTableInt = true;
  FColumnParts.STFilter.reset(rtl::Create<TSTDBGridVdFilter>(this));
  FCreate.TitleImageChangeLink.reset(rtl::Create<gfx::TChangeLink>());
  FCreate.TitleImageChangeLink->SetOnChange(rtl::TNotifyEvent(this, &TCustomDBGridVd::TitleImagesChanged));
  FCreate.EvenRowColorStored = false;
  FCreate.OddRowColorStored = false;
  FBinding.OldActiveRecord = -1;
  FSettings.IndicatorTitle.reset(rtl::Create<TDBGridVdIndicatorTitle>(this));
  FSettings.PopupMenuParams.reset(rtl::Create<TDBGridVdPopupMenuParams>(this));
  FOptions.RecNoTextWidth = CalcIndicatorColWidth();
  FRowLayout.OldTopLeft = {LeftCol(), TopRow()};
  FColumnsState.StdDefaultRowHeight = CalcStdDefaultRowHeight();
  FGroupingState.DataGrouping.reset(rtl::Create<TDBGridVdDataGroupsVd>(this, this));
  FGroupingState.DrawnGroupList.reset(rtl::Create<TObjectListVd>());
  FColumnsState.RowDetailPanel.reset(rtl::Create<TRowDetailPanelVd>(this));
  FCreate.RowDetailControl = rtl::Create<TRowDetailPanelControlVd>(this);
  FEmptyData.EmptyDataInfo.reset(rtl::Create<TGridEmptyDataInfoVd>(this));
  FSettings.TreeViewParams.reset(rtl::Create<TGridTreeViewParamsVd>(this));
  FTitleDraw.TitleCellDrawState.reset(rtl::Create<TDBGridDrawTitleCellParamsVd>());
  FCreate.HighlightTextParamsList.reset(rtl::Create<TObjectListVd>());
  FSearch.SearchPanel.reset(CreateSearchPanel());
  FSearch.SearchPanel->SetName(u"SearchPanel");
  FSearch.InplaceSearchTimer.reset(rtl::Create<ui::TTimer>(this));
  FSearch.InplaceSearchTimer->SetEnabled(false);
  FSearch.InplaceSearchTimer->SetOnTimer(rtl::TNotifyEvent(this, &TCustomDBGridVd::InplaceSearchTimerEvent));
  FLoadingMode.CallCount = 0;
  FLoadingMode.Showing = false;
  FLoadingMode.Text = VoDidLanguageConsts()->GridLoadingModeTextVd();
  FCreate.RowDetailControl->SetName(u"RowDetailData");
  FCreate.RowDetailControl->SetVisible(false);
  FCreate.RowDetailControl->SetParent(this);
  FCreate.RowDetailControl->SetBounds(0, 0, 0, 0);
  FSearch.SearchPanelControl.reset(rtl::Create<TDBGridSearchPanelControlVd>(this));
  FSearch.SearchPanelControl->SetParent(this);
  FSearch.SearchPanelControl->SetName(u"FSearchPanelControl");
  FSearch.SearchPanelControl->SetVisible(false);
  FSearch.SearchPanelControl->SetBounds(0, 0, 0, 0);
  HideEditor();
}

// Also undoes a construction that stopped at any step, so every step takes a part that was
// never made as already gone.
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
    if (rtl::TObject* filter = std::exchange(FBinding.FilterObj, nullptr); filter != nullptr)
      table->ReleaseFilterObject(filter);
  }
  StopFilterEdit();
  // An open filter form would call back into a grid that is gone.
  HideInTitleFilterListbox();
  SetSearchEditorMode(false);
  FSettings.IndicatorTitle.reset();
  FSettings.PopupMenuParams.reset();
  // Style and centre outlive the grid: neither may keep calling it.
  DetachStyle();
  DetachCenter();
  FGroupingState.GroupRowParams.reset();
  FGroupingState.GroupFooterParams.reset();
  if (SelectionVd() != nullptr) SelectionVd()->Clear();
  FGroupingState.DataGrouping.reset();
  FGroupingState.DrawnGroupList.reset();
  FColumnParts.TitleParams.reset();
  FParams.IndicatorParams.reset();
  FParams.FooterParams.reset();
  FColumnsState.Bookmarks.reset();
  FCreate.TitleImageChangeLink.reset();
  FCreate.HighlightTextParamsList.reset();
  FSearch.InplaceSearchTimer.reset();
  FSearch.SearchPanelControl.reset();
  FSearch.SearchPanel.reset();
  // The detail window is one of the grid's components, which the axis grid frees.
  FCreate.RowDetailControl = nullptr;
  TCustomDBAxisGridVd::Destroy();
  FLoadingMode.Shown = nullptr;
  FLoadingMode.Bitmap.reset();
  // The columns went with the axis grid, each leaving the sort-marked list on its way.
  FColumnParts.SortMarkedColumns.reset();
  FMultiTitle.LeafFieldArr.clear();
  FMultiTitle.HeadTree.reset();
  // The columns' footers have let go of their sums.
  FreeSumList();
  FColumnsState.Selection.reset();
  FSelectionState.SearchFilterSelection.reset();
  FColumnParts.STFilter.reset();
  FColumnsState.RowDetailPanel.reset();
  FColumnsState.RowPanel.reset();
  FEmptyData.EmptyDataInfo.reset();
  FSettings.TreeViewParams.reset();
  FTitleDraw.TitleCellDrawState.reset();
}

TInplaceEdit* TCustomDBGridVd::CreateInplaceEdit() { return rtl::Create<TDBGridInplaceEdit>(this); }

TDBGridSearchPanelVd* TCustomDBGridVd::CreateSearchPanel() { return rtl::Create<TDBGridSearchPanelVd>(this); }

void TCustomDBGridVd::DefaultHandler(ui::TMessage& Message) { TCustomDBAxisGridVd::DefaultHandler(Message); }

void TCustomDBGridVd::SetAllowedSelections(TDBGridVdAllowedSelections Value) {
  if (Value == FCreate.AllowedSelections) return;
  FCreate.AllowedSelections = Value;
  TDBGridVdSelection* selection = SelectionVd();
  if (selection == nullptr || selection->SelectionType() == gstNon) return;
  if (!Value.Contains(selection->SelectionType())) selection->Clear();
}

void TCustomDBGridVd::TitleImagesChanged(rtl::TObject* Sender) {
  if (TitleParams() != nullptr && Sender != nullptr && Sender == TitleParams()->Images()) Invalidate();
}

}  // namespace vd
