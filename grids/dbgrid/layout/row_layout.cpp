#include <algorithm>
#include <cstdlib>
#include <vector>

#include "components/base/platform_helpers.h"
#include "grids/axis/grouping/footer_sums.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/int_range.h"
#include "platform/rtl/numbers.h"
#include "platform/win/input.h"
#include "platform/win/styles.h"

namespace vd {

rtl::Integer TCustomDBGridVd::TitleRowCount() const { return Options().Contains(dgTitles) ? 1 : 0; }

rtl::Integer TCustomDBGridVd::UnderTitleFilterRowCount() const {
  const TSTDBGridVdFilter* filter = STFilter();
  return filter != nullptr && filter->Visible() && filter->Location() == stflUnderTitleFilterVd ? 1 : 0;
}

// The grid-wide group footers stand above the column footers while the grid groups its rows.
rtl::Integer TCustomDBGridVd::FullFooterRowCount() const {
  return FooterRowCount() + GridGroupFooterRowCount(DataGrouping());
}

bool TCustomDBGridVd::HasIndicatorColumn() {
  return Options().Contains(dgIndicator) || OptionsVd().Contains(dghShowRecNo) ||
         IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
}

bool TCustomDBGridVd::HasHideDuplicatesColumns() const {
  const TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return false;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    if (columns->Columns(i)->HideDuplicates()) return true;
  }
  return false;
}

rtl::Integer TCustomDBGridVd::TitleRowHeight() const {
  return FRowLayout->TitleRowHeight > 0 ? FRowLayout->TitleRowHeight : StdDefaultRowHeight();
}

rtl::Integer TCustomDBGridVd::TRowMeasuresVd::RowLineWidth() const {
  return G.Options().Contains(dgRowLines) ? G.GridLineWidth() : 0;
}

rtl::Integer TCustomDBGridVd::TRowMeasuresVd::ColLineWidth() const {
  return G.Options().Contains(dgColLines) ? G.GridLineWidth() : 0;
}

void TCustomDBGridVd::SetGridRowCount(rtl::Integer N) {
  if (Row() >= N && N > 0) MoveCurrent(Col(), N - 1, false, false);
  SetRowCount(N);
}

rtl::Integer TCustomDBGridVd::TRowMeasuresVd::FullFooterRowHeight(rtl::Integer Index) const {
  const rtl::Integer groups = GridGroupFooterRowCount(G.DataGrouping());
  if (Index >= groups) return rtl::SaturatingAdd(FooterRowHeight(Index - groups), RowLineWidth());
  const rtl::Integer measured = G.DataGrouping()->Footers()->VisibleItems(Index)->AutoCalcHeight();
  // Measured with their line; a footer not measured yet is as tall as a column footer.
  return measured > 0 ? measured : rtl::SaturatingAdd(G.StdDefaultRowHeight(), RowLineWidth());
}

void TCustomDBGridVd::TRowLayoutStepsVd::SetFooterRowHeights() {
  const rtl::Integer first = G.RowCount();
  for (rtl::Integer i = 0; i < G.FullFooterRowCount(); ++i) G.SetRowHeights(first + i, TRowMeasuresVd(G).FullFooterRowHeight(i));
}

void TCustomDBGridVd::RecalcRowLayout() {
  // The standard and title heights are the layout's: a row panel or rows fitted to the text
  // change them there.
  if (DataLink() == nullptr) return;
  TRowLayoutStepsVd steps(*this);
  if (ViewScrolling()) {
    steps.RecalcViewRowLayout();
    return;
  }
  const rtl::Integer oldRowCount = RowCount();
  const rtl::Integer top = TopDataOffset();
  if (RowCount() <= top) SetGridRowCount(top + 1);
  if (FrozenRowCount() > top) SetFrozenRowCount(top);
  SetFixedRowCount(top);
  SetFrozenRowCount(UnderTitleFilterRowCount());
  FRowLayout->OldTopLeft = TGridCoord{LeftCol(), TopRow()};

  const rtl::Integer line = TRowMeasuresVd(*this).RowLineWidth();
  // Summed in 64 bits: each row may be as tall as the layout allows, and the footers many.
  rtl::Int64 fixedHeight = 0;
  if (TitleRowCount() > 0) fixedHeight += TitleRowHeight() + line;
  if (UnderTitleFilterRowCount() > 0) fixedHeight += STFilter()->RowFullRowHeight() + line;
  const rtl::Integer footers = FullFooterRowCount();
  for (rtl::Integer i = 0; i < footers; ++i) fixedHeight += TRowMeasuresVd(*this).FullFooterRowHeight(i);
  if (footers > 0) fixedHeight += line;

  {
    LockEditor();
    rtl::ScopeExit unlock([this] { UnlockEditor(); });
    SetDefaultRowHeight(StdDefaultRowHeight() + line);
    // Rows that fit their text keep the heights measured for them.
    if (!OptionsVd().Contains(dghAutoFitRowHeight)) {
      for (rtl::Integer r = 0; r < FullRowCount(); ++r) SetRowHeights(r, StdDefaultRowHeight() + line);
    }
    if (TitleRowCount() > 0) SetRowHeights(0, TitleRowHeight() + line);
    if (UnderTitleFilterRowCount() > 0) SetRowHeights(TitleRowCount(), STFilter()->RowFullRowHeight() + line);
  }
  SetTopRow(FixedRowCount());

  db::TDataSet* dataSet = DataLink()->DataSet();
  if (DataLink()->Active() && dataSet != nullptr && !dataSet->IsEmpty() && HandleAllocated()) {
    // Rows beyond the tallest image a window has are never shown: a client taller than that
    // buffers no records for them (a height near the int range asked for millions).
    const rtl::Int64 shown = std::min<rtl::Int64>(GridClientHeight(), gfx::TSurface::kMaxSide);
    const rtl::Int64 fit = (shown - fixedHeight) / (rtl::Int64{StdDefaultRowHeight()} + line);
    DataLink()->SetBufferCount(fit > 0 ? static_cast<rtl::Integer>(fit) : 1);
    SetGridRowCount(top + DataLink()->RecordCount());
    SetContraRowCount(footers);
    steps.SetFooterRowHeights();
    SyncCurrentCellToRecord();
  } else {
    SetGridRowCount(top + 1);
    SetContraRowCount(footers);
    steps.SetFooterRowHeights();
  }
  UpdateScrollBars();
  if (RowCount() != oldRowCount) Invalidate();
}

// The link buffers one record: the rows read the table's view records themselves. Grouped
// rows are the group tree's flat list, whose changes set the row count.
void TCustomDBGridVd::TRowLayoutStepsVd::RecalcViewRowLayout() {
  G.DataLink()->SetBufferCount(1);
  const rtl::Integer top = G.TopDataOffset();
  if (G.RowCount() <= top) G.SetGridRowCount(top + 1);
  G.SetFrozenRowCount(0);
  G.SetFixedRowCount(top);
  G.SetFrozenRowCount(G.UnderTitleFilterRowCount());
  G.FRowLayout->OldTopLeft = TGridCoord{G.LeftCol(), G.TopRow()};
  const rtl::Integer line = TRowMeasuresVd(G).RowLineWidth();
  const auto fixedRowHeights = [this, line] {
    if (G.TitleRowCount() > 0) G.SetRowHeights(0, G.TitleRowHeight() + line);
    if (G.UnderTitleFilterRowCount() > 0) G.SetRowHeights(G.TitleRowCount(), G.STFilter()->RowFullRowHeight() + line);
  };
  fixedRowHeights();
  const rtl::Integer footers = G.FullFooterRowCount();
  G.SetContraRowCount(footers);
  if (footers > 0) SetFooterRowHeights();

  TDBGridVdDataGroupsVd* grouping = G.DataGrouping();
  const bool grouped = grouping != nullptr && grouping->IsGroupingWorks();
  if (!grouped) {
    {
      G.LockEditor();
      rtl::ScopeExit unlock([this] { G.UnlockEditor(); });
      G.SetDefaultRowHeight(G.StdDefaultRowHeight() + line);
      // Rows that fit their text keep the heights measured for them.
      if (!G.OptionsVd().Contains(dghAutoFitRowHeight)) {
        for (rtl::Integer r = 0; r < G.FullRowCount(); ++r) G.SetRowHeights(r, G.StdDefaultRowHeight() + line);
      }
      fixedRowHeights();
    }
    const rtl::Integer records = G.DataLink()->Active() ? G.IntMemTable()->GetViewRecordCount() : 0;
    G.SetGridRowCount(std::max<rtl::Integer>(1, records) + top);
    if (footers > 0) SetFooterRowHeights();
  }
  if (!G.HandleAllocated()) return;

  const bool active = G.DataLink()->Active();
  // Heights wait for the rows that show every record the table reads.
  if ((G.FLayoutState->ColWidthsChanged || G.FRowHeights->UpdatingDataRowHeightsNeeded) && active &&
      G.DataRowCount() == G.InstantReadRecordCount()) {
    // Cleared first: the heights' own layout bracket lays the rows out again on its end.
    G.FLayoutState->ColWidthsChanged = false;
    G.FRowHeights->UpdatingDataRowHeightsNeeded = false;
    G.UpdateAllDataRowHeights();
  }
  if (active && !grouped && G.Row() - top != G.IntMemTable()->GetCurrentViewRecNo()) {
    G.InvalidateRow(G.Row());
    const rtl::Integer target = CurrentViewRecordRow();
    MoveToViewRow(target, !G.FMouse->LockAutoShowCurCell && !G.RowPanelActive() && !G.Options().Contains(dgRowSelect));
    if (G.RowPanelActive()) G.ScrollToPanelColumn(G.SelectedIndex());
    G.InvalidateRow(target);
  }
  G.FetchRecordsForView();
  G.UpdateScrollBars();
  G.Invalidate();
}

rtl::Integer TCustomDBGridVd::TRowLayoutStepsVd::CurrentViewRecordRow() {
  const rtl::Integer viewRecNo = G.IntMemTable()->GetCurrentViewRecNo();
  const rtl::Integer target = viewRecNo + G.TopDataOffset();
  return viewRecNo < 0 || target >= G.RowCount() ? G.FixedRowCount() : target;
}

// The base grid brings a row into view whatever the column, so a current cell in a fixed
// column needs no detour through a scrolling one; it only keeps the view from scrolling
// sideways.
void TCustomDBGridVd::TRowLayoutStepsVd::MoveToViewRow(rtl::Integer Target, bool Scroll) {
  const rtl::Integer col = G.RowPanelActive() ? G.IndicatorOffset() : G.Col();
  G.MoveCurrent(col, Target, Scroll && col >= G.FixedColCount(), Scroll);
}

void TCustomDBGridVd::FetchRecordsForView() {
  IMemTableVd* table = IntMemTable();
  if (FRowLayout->FetchingRecords || !HandleAllocated() || table == nullptr || StdDefaultRowHeight() <= 0) return;
  rtl::TemporaryChange<bool> fetching(FRowLayout->FetchingRecords, true);
  TGridAxisDataVd* axis = VertAxis();
  const rtl::Integer rowsEnd = axis->RolInClientBoundary();
  const rtl::Integer footersStart = axis->ContraStart();
  if (rowsEnd < footersStart)
    table->FetchRecords((footersStart - rowsEnd) / StdDefaultRowHeight() + 1);
  else if (rowsEnd == footersStart && LastFullVisibleRow() == RowCount() - 1)
    table->FetchRecords(1);
}

void TCustomDBGridVd::HandleViewScroll(rtl::Integer Distance) {
  StopInplaceSearch();
  IMemTableVd* table = IntMemTable();
  if (table == nullptr) return;
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping != nullptr && grouping->IsGroupingWorks()) {
    // The rows of the record left and of the record reached are the current row before and
    // after the node follows; looking them up in the group rows would cost a walk through
    // them all. The grid's own move of the dataset follows the node it made current, whose
    // rows it repainted already.
    if (FGroupingState->InternalUpdatingDatasetPos) return;
    TRowLayoutStepsVd steps(*this);
    if (Distance != 0) steps.InvalidateCurrentRowLook(Row(), nullptr);
    GroupDataSetPosChanged();
    if (Distance != 0) steps.InvalidateCurrentRowLook(Row(), nullptr);
  } else {
    const rtl::Integer oldTop = TopRow();
    TRowLayoutStepsVd steps(*this);
    steps.InvalidateCurrentRowLook(Row(), nullptr);
    if (HandleAllocated() && DataLink()->Active() && !ComponentState().Contains(rtl::csLoading)) {
      const rtl::Integer target = steps.CurrentViewRecordRow();
      const rtl::Integer targetCol = RowPanelActive() ? IndicatorOffset() : Col();
      if (target != Row() || targetCol != Col()) {
        if (!Options().Contains(dgAlwaysShowEditor)) HideEditor();
        steps.MoveToViewRow(target, !FMouse->LockAutoShowCurCell && !RowPanelActive() &&
                                        !Options().Contains(dgRowSelect) && Col() >= FixedColCount());
        if (RowPanelActive()) ScrollToPanelColumn(SelectedIndex());
        InvalidateEditor();
        steps.InvalidateCurrentRowLook(target, nullptr);
      } else if (!FRowLayout->FetchingRecords) {
        ScrollCellInView(CurCell(), false, true);
      }
    }
    db::TField* field = SelectedField();
    if (field != nullptr && field->Text() != EditText()) InvalidateEditor();
    // The new top row shows every value, the old one only those that differ from its new
    // neighbour above.
    if (HasHideDuplicatesColumns() && TopRow() != oldTop) {
      InvalidateRow(oldTop);
      InvalidateRow(TopRow());
    }
  }
  InvalidateFooter();
  UpdateScrollBars();
}

gfx::TRect TCustomDBGridVd::TRowLayoutStepsVd::CurrentRowClientRect() {
  gfx::TRect r;
  G.BoxRect(TGridRect{0, G.Row(), G.FullColCount() - 1, G.Row()}, r);
  r.Left = 0;
  r.Right = G.ClientWidth();
  return r;
}

bool TCustomDBGridVd::TRowLayoutStepsVd::CurrentRowLookSpansRow() {
  if (G.Options().Contains(dgRowSelect) || G.OptionsVd().Contains(dghRowHighlight)) return true;
  if (G.RowPanelActive() || (G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active())) return true;
  if (G.EditButtonsShowOptions().Contains(sebShowOnlyForCurRowVd)) return true;
  if (G.SearchPanel() != nullptr && G.SearchPanel()->Active()) return true;
  if (G.OnGetCellParams() || G.OnAdvDrawDataCell() || G.OnDrawDataCell() || G.OnDrawColumnCell()) return true;
  if (G.Style() != nullptr && G.Style()->ClassType() != TDBGridVdStyle::StaticClass()) return true;
  const TDBGridColumnsVd* columns = G.Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (column->HighlightRequired() || column->OnGetCellParams() || column->OnAdvDrawDataCell()) return true;
  }
  return false;
}

bool TCustomDBGridVd::TRowLayoutStepsVd::CurrentLookSpansRow(rtl::Integer ARow) {
  if (CurrentRowLookSpansRow()) return true;
  TDBGridVdDataGroupsVd* grouping = G.DataGrouping();
  if (grouping == nullptr || !grouping->IsGroupingWorks()) return false;
  TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
  const rtl::Integer index = ARow - G.TopDataOffset();
  if (index < 0 || index >= tree->FlatVisibleCount()) return false;
  return tree->FlatVisibleItem(index)->NodeType() != dntDataSetRecordVd;
}

void TCustomDBGridVd::TRowLayoutStepsVd::InvalidateCurrentRowLook(rtl::Integer ARow, const gfx::TRect* WholeRow) {
  if (CurrentLookSpansRow(ARow)) {
    if (WholeRow != nullptr)
      InvalidateRectVd(G.Handle(), WholeRow, false);
    else
      G.InvalidateRow(ARow);
    return;
  }
  if (ARow < G.TopDataOffset() || ARow >= G.RowCount()) return;
  if (G.HasIndicatorColumn())
    for (rtl::Integer c = 0; c < G.IndicatorOffset(); ++c) G.InvalidateCell(c, ARow);
  if (G.Col() >= G.FixedColCount() && G.Col() < G.ColCount()) G.InvalidateCell(G.Col(), ARow);
}

// The row detail panel belongs to the record it opened under, and closes as the rows scroll.
void TCustomDBGridVd::HandleDataScroll(rtl::Integer Distance) {
  if (RowDetailPanel() != nullptr && RowDetailPanel()->Visible()) RowDetailPanel()->SetVisible(false);
  if (ViewScrolling()) {
    HandleViewScroll(Distance);
    return;
  }
  if (!HandleAllocated() || DataLink() == nullptr) return;
  TRowLayoutStepsVd steps(*this);
  const gfx::TRect oldRow = steps.CurrentRowClientRect();
  const rtl::Integer oldRowIndex = Row();
  // Noted before the rows are recomputed, which brings the bars up to date already.
  const TDataViewStepsVd view(*this);
  const bool hadVertBar = view.VertScrollBarLaidOut();
  if (DataLink()->ActiveRecord() >= RowCount() - TopDataOffset()) RecalcRowLayout();
  UpdateScrollBars();
  if (hadVertBar != view.VertScrollBarLaidOut() && AutoFitColWidths() &&
      !ComponentState().Contains(rtl::csDesigning))
    DeferLayout();
  SyncCurrentCellToRecord();
  if (IndicatorOptions().Contains(gioShowRecNoVd) && CheckIndicatorColWidthChanged()) LayoutChanged();
  if (IsBackgroundShowing()) {
    Invalidate();
    return;
  }
  const gfx::TRect newRow = steps.CurrentRowClientRect();
  steps.InvalidateCurrentRowLook(oldRowIndex, &oldRow);
  steps.InvalidateCurrentRowLook(Row(), &newRow);

  if (Distance != 0) {
    HideEditor();
    if (std::abs(Distance) > VisibleRowCount()) {
      Invalidate();
      if (Options().Contains(dgAlwaysShowEditor)) ShowEditor();
      return;
    }
    const rtl::Integer rowHeight = StdDefaultRowHeight() + TRowMeasuresVd(*this).RowLineWidth();
    const bool indicator = HasIndicatorColumn();
    if (indicator && AnchorCell().Y >= TopDataOffset()) steps.InvalidateCurrentRowLook(AnchorCell().Y, nullptr);
    gfx::TRect dataRows;
    BoxRect(TGridRect{0, TopDataOffset(), FullColCount() - 1, RowCount() - 1}, dataRows);
    dataRows.Left = 0;
    dataRows.Right = ClientWidth();
    ScrollWindowExVd(Handle(), 0, -Distance * rowHeight, &dataRows, &dataRows, nullptr, nullptr, win::SW_INVALIDATE);
    if (indicator) steps.InvalidateCurrentRowLook(Row(), nullptr);
    if (OptionsVd().Contains(dghHotTrack)) {
      gfx::TPoint mouse;
      if (win::GetCursorPos(mouse)) {
        mouse = ScreenToClient(mouse);
        UpdateHotTrackInfo(mouse.X, mouse.Y);
      }
    }
    if (Options().Contains(dgAlwaysShowEditor)) ShowEditor();
    if (HasHideDuplicatesColumns()) InvalidateRow(TopDataOffset());
  }
  InvalidateFooter();
  if (UpdateLock() == 0) Update();
}

// A record move the grid follows ends an incremental search, also one the search's own
// locate step made.
void TCustomDBGridVd::SyncCurrentCellToRecord() {
  StopInplaceSearch();
  if (ViewScrolling()) {
    HandleViewScroll(0);
    return;
  }
  if (DataLink() == nullptr || !DataLink()->Active() || !HandleAllocated() || ComponentState().Contains(rtl::csLoading))
    return;
  const rtl::Integer targetRow = DataLink()->ActiveRecord() + TopDataOffset();
  const rtl::Integer targetCol = RowPanelActive() ? IndicatorOffset() : Col();
  if (targetRow != Row() || targetCol != Col()) {
    if (!Options().Contains(dgAlwaysShowEditor)) HideEditor();
    MoveCurrent(targetCol, targetRow, false, false);
    InvalidateEditor();
  }
  db::TField* field = SelectedField();
  if (field != nullptr && field->Text() != EditText()) InvalidateEditor();
}

// Grouping indents the first column while the grid groups its rows. The widths go to the axis
// grid as they are, never spread over a column selection as the grid's own writer would.
void TCustomDBGridVd::UpdateBarsMetrics() {
  FRowLayout->ExtraFirstColumnWidth = CalcGroupingIndent();
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    column->SetInplaceEditorButtonHeightCache(column->InplaceEditorButtonHeight());
  }
  const rtl::Integer line = TRowMeasuresVd(*this).ColLineWidth();
  const rtl::Integer fullCols = FullColCount();
  if (RowPanelActive()) {
    if (IndicatorOffset() < fullCols)
      TCustomDBAxisGridVd::SetColWidths(IndicatorOffset(), FParts->RowPanel->MasterCellWidth() + line);
    // A one-pixel line is the master cell's own edge; a wider one stays as a sliver.
    const rtl::Integer rest = line == 1 ? 0 : line;
    for (rtl::Integer c = IndicatorOffset() + 1; c < fullCols; ++c) TCustomDBAxisGridVd::SetColWidths(c, rest);
  } else {
    bool firstVisible = true;
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      const rtl::Integer gridCol = i + IndicatorOffset();
      if (gridCol >= fullCols) break;
      TColumnVd* column = columns->Columns(i);
      if (!column->Visible()) {
        TCustomDBAxisGridVd::SetColWidths(gridCol, 0);
        continue;
      }
      rtl::Integer width = column->Width();
      if (firstVisible) width = rtl::SaturatingAdd(width, FRowLayout->ExtraFirstColumnWidth);
      firstVisible = false;
      if (width != rtl::SaturatingSub(ColWidths(gridCol), line))
        TCustomDBAxisGridVd::SetColWidths(gridCol, rtl::SaturatingAdd(width, line));
    }
  }
  if (HasIndicatorColumn() && HandleAllocated() && IndicatorOffset() > 0) {
    TCustomDBAxisGridVd::SetColWidths(0, CalcIndicatorColWidth() + line);
    FOptions->RecNoTextWidth = ColWidths(0) - line;
  }
  FRowLayout->LastVisibleCol = 0;
  for (rtl::Integer c = fullCols - 1; c >= 0; --c) {
    if (ColWidths(c) - line > 0) {
      FRowLayout->LastVisibleCol = c;
      break;
    }
  }
}

TDBSumListProducer* TCustomDBGridVd::ScrollBarSumList() { return SumList(); }

// Scrolling the in-memory table's rows by pixels, the bar shows the rows as the base grid
// has them.
void TCustomDBGridVd::GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  // The base grid asks while the grid is being made, before the data link is.
  if (DataLink() == nullptr || IsExtendedScrolling()) {
    TCustomDBAxisGridVd::GetVertScrollBarParams(Position, Min, Max, PageSize);
    return;
  }
  db::TDataSet* dataSet = DataLink()->DataSet();
  if (!DataLink()->Active() || dataSet == nullptr || !dataSet->Active()) {
    Min = 0;
    PageSize = 2;
    Max = 1;
    Position = 0;
    return;
  }
  TDBSumListProducer* sums = ScrollBarSumList();
  if (sums != nullptr && sums->IsSequenced()) {
    // The range counts the records and the page the rows shown, so the thumb is as long as
    // the visible share of the data, and a page that holds them all leaves no thumb.
    FRowLayout->RecNoBarRecords = sums->RecordCount();
    Min = 1;
    Max = std::max(sums->RecordCount(), 1);
    PageSize = std::max(VisibleRowCount(), 0);
    // A record being inserted has no number yet: the thumb stays where it was.
    if (dataSet->State() <= db::dsEdit) Position = TRowLayoutStepsVd(*this).RecNoBarPosition(sums, sums->RecNo());
    return;
  }
  Min = 0;
  PageSize = 0;
  Max = 4;
  Position = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
}

// The thumb travels the range less a page: from the first record at the track's start to the
// last at its end, the record numbers are spread over the places between.
int TCustomDBGridVd::TRowLayoutStepsVd::RecNoBarPosition(TDBSumListProducer* Sums, int RecNo) {
  const int count = Sums->RecordCount();
  const int travel = count - std::max(G.VisibleRowCount(), 0);
  if (count <= 1 || travel <= 0) return 1;
  return 1 + rtl::MulDiv(std::clamp(RecNo, 1, count) - 1, travel, count - 1);
}

int TCustomDBGridVd::TRowLayoutStepsVd::BarPositionRecNo(TDBSumListProducer* Sums, int Position) {
  const int count = Sums->RecordCount();
  const int travel = count - std::max(G.VisibleRowCount(), 0);
  if (count <= 1 || travel <= 0) return Sums->RecNo();
  return 1 + rtl::MulDiv(std::clamp(Position, 1, travel + 1) - 1, count - 1, travel);
}

// A bar that came with rows that do not fit and went with rows that do would change the
// data area's width with them, and with it the columns and what fits: the record-number bar
// stays while there is more than one record, disabled while they all show.
bool TCustomDBGridVd::KeepsRecNoScrollBar() {
  // Asked anew: a grid of another kind may tell the bar's parameters its own way.
  FRowLayout->RecNoBarRecords = 0;
  int position = 0;
  int min = 0;
  int max = 0;
  int page = 0;
  GetVertScrollBarParams(position, min, max, page);
  return FRowLayout->RecNoBarRecords > 1;
}

// The search panel's strip at the top spans the width the bars leave.
void TCustomDBGridVd::UpdateScrollBars() {
  if (LayoutLock() > 0) return;
  TCustomDBAxisGridVd::UpdateScrollBars();
  if (HandleAllocated()) UpdateSearchPanelPlacement();
}

void TCustomDBGridVd::MoveAnchorByDirections(TGridScrollDirectionsVd Directions) {
  if (DataLink() != nullptr && DataLink()->Active()) {
    if (Directions.Contains(gsdUpVd)) DataLink()->MoveBy(-(DataLink()->ActiveRecord() + 1));
    if (Directions.Contains(gsdDownVd)) DataLink()->MoveBy(DataLink()->RecordCount() - DataLink()->ActiveRecord());
    Directions.Exclude(gsdUpVd);
    Directions.Exclude(gsdDownVd);
  }
  TCustomDBAxisGridVd::MoveAnchorByDirections(Directions);
}

rtl::Integer TCustomDBGridVd::LastVisibleCol() const {
  return FRowLayout->LastVisibleCol;
}

rtl::Integer TCustomDBGridVd::ExtraFirstColumnWidth() const {
  return FRowLayout->ExtraFirstColumnWidth;
}

}  // namespace vd
