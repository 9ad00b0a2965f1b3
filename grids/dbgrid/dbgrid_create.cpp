#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  CreateColumnParts();
  FParams.IndicatorParams.reset(rtl::Create<TDBGridIndicatorParamsVd>(this));
  FParams.FooterParams.reset(rtl::Create<TDBGridFooterParamsVd>(this));
  CreateSumList();
  AttachStyle();
  AttachCenter();
  FColumnsState.RowPanel.reset(rtl::Create<TGridRowPanelVd>(this));
  FColumnsState.Bookmarks.reset(rtl::Create<TBookmarkListVd>(this));
  FMultiTitle.HeadTree.reset(rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass()));
  FColumnsState.Selection.reset(rtl::Create<TDBGridVdSelection>(this));
  FSelectionState.SearchFilterSelection.reset(rtl::Create<TDBGridVdSelection>(nullptr));
  FSettings.IndicatorTitle.reset(rtl::Create<TDBGridVdIndicatorTitle>(this));
  FSettings.PopupMenuParams.reset(rtl::Create<TDBGridVdPopupMenuParams>(this));
  FColumnsState.RowDetailPanel.reset(rtl::Create<TRowDetailPanelVd>());
  FTitleDraw.TitleCellDrawState.reset(rtl::Create<TDBGridDrawTitleCellParamsVd>());
  FEmptyData.EmptyDataInfo.reset(rtl::Create<TGridEmptyDataInfoVd>(this));
  FSettings.TreeViewParams.reset(rtl::Create<TGridTreeViewParamsVd>(this));
  FColumnsState.StdDefaultRowHeight = CalcStdDefaultRowHeight();
  // The base grid's options are derived from the grid's own sets from the start.
  ApplyOptions(Options());
}

void TCustomDBGridVd::Destroy() {
  FFooters.SumList->SetActive(false);
  // The link's reaction is skipped while the grid goes, so the table it holds is let go here.
  if (IMemTableVd* table = GetIntMemTable(); table != nullptr) {
    SetIntMemTable(nullptr);
    table->_Release();
  }
  DetachCenter();
  DetachStyle();
  FColumnsState.Selection->Clear();
  // reset() clears each field before its object is freed.
  FColumnsState.Bookmarks.reset();
  TCustomDBAxisGridVd::Destroy();
  FMultiTitle.LeafFieldArr.clear();
  FMultiTitle.HeadTree.reset();
  // The columns' footers have let go of their sums.
  FreeSumList();
  FColumnsState.Selection.reset();
  FSelectionState.SearchFilterSelection.reset();
  FColumnsState.RowDetailPanel.reset();
  FTitleDraw.TitleCellDrawState.reset();
  FColumnsState.RowPanel.reset();
  FEmptyData.EmptyDataInfo.reset();
  FSettings.TreeViewParams.reset();
  FSettings.PopupMenuParams.reset();
  FSettings.IndicatorTitle.reset();
  FParams.FooterParams.reset();
  FParams.IndicatorParams.reset();
  // The columns went with the axis grid, each leaving the sort-marked list on its way.
  FreeColumnParts();
}

}  // namespace vd
