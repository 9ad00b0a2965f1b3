#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  CreateColumnParts();
  AttachStyle();
  AttachCenter();
  FColumnsState.RowPanel.reset(rtl::Create<TGridRowPanelVd>(this));
  FColumnsState.Bookmarks.reset(rtl::Create<TBookmarkListVd>(this));
  FColumnsState.Selection.reset(rtl::Create<TDBGridVdSelection>(this));
  FColumnsState.RowDetailPanel.reset(rtl::Create<TRowDetailPanelVd>());
  FTitleDraw.TitleCellDrawState.reset(rtl::Create<TDBGridDrawTitleCellParamsVd>());
  FColumnsState.StdDefaultRowHeight = CalcStdDefaultRowHeight();
  // The base grid's options are derived from the grid's own sets from the start.
  ApplyOptions(Options());
}

void TCustomDBGridVd::Destroy() {
  DetachCenter();
  DetachStyle();
  FColumnsState.Selection->Clear();
  // reset() clears each field before its object is freed.
  FColumnsState.Bookmarks.reset();
  TCustomDBAxisGridVd::Destroy();
  FColumnsState.Selection.reset();
  FColumnsState.RowDetailPanel.reset();
  FTitleDraw.TitleCellDrawState.reset();
  FColumnsState.RowPanel.reset();
  // The columns went with the axis grid, each leaving the sort-marked list on its way.
  FreeColumnParts();
}

}  // namespace vd
