#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  AttachStyle();
  AttachCenter();
  FColumnsState.RowPanel.reset(rtl::Create<TGridRowPanelVd>(this));
  FColumnsState.Bookmarks.reset(rtl::Create<TBookmarkListVd>(this));
  FColumnsState.SortMarkedColumns.reset(rtl::Create<TColumnsVdList>());
  FColumnsState.Selection.reset(rtl::Create<TDBGridVdSelection>(this));
  FColumnsState.RowDetailPanel.reset(rtl::Create<TRowDetailPanelVd>());
  FColumnsState.StdDefaultRowHeight = CalcStdDefaultRowHeight();
}

void TCustomDBGridVd::Destroy() {
  DetachCenter();
  DetachStyle();
  FColumnsState.Selection->Clear();
  // reset() clears each field before its object is freed.
  FColumnsState.Bookmarks.reset();
  TCustomDBAxisGridVd::Destroy();
  FColumnsState.SortMarkedColumns.reset();
  FColumnsState.Selection.reset();
  FColumnsState.RowDetailPanel.reset();
  FColumnsState.RowPanel.reset();
}

}  // namespace vd
