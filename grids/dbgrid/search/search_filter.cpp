// TCustomDBGridVd: the search panel's filter on the dataset, the cell test it and the
// panel's searches share, and the search editor mode.

#include <algorithm>
#include <utility>

#include "components/base/platform_helpers.h"
#include "components/tools/text/text_search.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace vd {

namespace {

// A filter run this long (milliseconds) shows the wait cursor.
constexpr rtl::Cardinal kSearchFilterWaitDelay = 1000;

// A key pressed in the grid, or in a window inside it, is waiting to be handled.
bool KeyDownWaiting(TCustomDBGridVd* Grid) {
  if (!Grid->HandleAllocated()) return false;
  win::MSG msg{};
  if (win::PeekMessage(msg, Grid->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE)) return true;
  // The search panel's editor may stand inside the grid: a key typed into it is the grid's.
  const win::HWND focus = win::GetFocus();
  return focus != 0 && win::IsChild(Grid->Handle(), focus) &&
         win::PeekMessage(msg, focus, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE);
}

}  // namespace

void TCustomDBGridVd::SetSearchEditorMode(bool Value) {
  if (FSearch->SearchEditorMode == Value) return;
  FSearch->SearchEditorMode = Value;
  TDBGridSearchPanelVd* panel = SearchPanel();
  // A grid on its way out only forgets the mode: its panel goes with it.
  if (panel == nullptr || ComponentState().Contains(rtl::csDestroying)) return;
  if (!Value && panel->IsEditing())
    panel->Deactivate();
  else if (Value && !panel->IsEditing())
    panel->Activate();
  if (panel->IsEditing()) panel->SetFoundColumnIndex(SelectedIndex());
}

void TCustomDBGridVd::ApplySearchFilter(const rtl::String& Text) {
  FSearchFilter->Text = Text;
  TDBGridVdSelection* kept = SearchFilterSelection();
  // A column restriction only lasts while the columns stay selected: a filter after the
  // selection changed searches the visible columns again.
  if (SelectionVd()->SelectionType() == gstColumns)
    kept->Assign(SelectionVd());
  else
    kept->Clear();

  FSearchFilter->InProgress = true;
  FSearchFilter->StartTime = GetTickCountVd();
  FSearchFilter->WaitStarted = false;
  {
    rtl::ScopeExit done([this] {
      FSearchFilter->InProgress = false;
      if (FSearchFilter->WaitStarted) {
        FSearchFilter->WaitStarted = false;
        StopWaitCursorVd();
      }
    });
    if (IMemTableVd* table = IntMemTable()) {
      // The table runs the callback over its own records; the dataset's handler is the
      // table's business there.
      TMemTableFilterRecordVd accept = [this] {
        bool result = true;
        SearchFilterRecord(DataLink()->DataSet(), result);
        return result;
      };
      if (FilterObj() != nullptr)
        table->ReapplyFilterObject(FilterObj(), std::move(accept));
      else
        FBinding->FilterObj = table->CreateFilterObject(std::move(accept));
    } else if (DataLink()->Active() && DataLink()->DataSet() != nullptr) {
      db::TDataSet* dataSet = DataLink()->DataSet();
      const db::TFilterRecordEvent own(this, &TCustomDBGridVd::SearchFilterRecord);
      // Compared by object and method: another grid's handler on the same dataset is not
      // this grid's, and is kept in front of it.
      if (!(dataSet->OnFilterRecord() == own)) {
        FSearchFilter->LastFilterPanelEvent = dataSet->OnFilterRecord();
        FSearchFilter->LastDataSet = dataSet;
        dataSet->SetOnFilterRecord(own);
      }
      if (dataSet->Filtered()) {
        dataSet->DisableControls();
        rtl::ScopeExit enable([dataSet] { dataSet->EnableControls(); });
        dataSet->SetFiltered(false);
        dataSet->SetFiltered(true);
      } else {
        dataSet->SetFiltered(true);
      }
    }
  }
  if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
}

void TCustomDBGridVd::SearchFilterRecord(db::TDataSet* DataSet, bool& Accept) {
  // Filtering on typing runs again with the next key: the run under way is wasted work.
  if (TDBGridSearchPanelVd* panel = SearchPanel();
      panel != nullptr && panel->FilterOnTyping() && IntMemTable() != nullptr && KeyDownWaiting(this)) {
    IntMemTable()->AbandonFilter();
    return;
  }
  if (FSearchFilter->InProgress && !FSearchFilter->WaitStarted &&
      GetTickCountVd() - FSearchFilter->StartTime > kSearchFilterWaitDelay) {
    StartWaitCursorVd();
    FSearchFilter->WaitStarted = true;
  }
  if (FSearchFilter->LastFilterPanelEvent) {
    FSearchFilter->LastFilterPanelEvent(DataSet, Accept);
    if (!Accept) return;
  }
  Accept = false;
  TDBGridVdSelection* kept = SearchFilterSelection();
  if (kept->SelectionType() == gstColumns) {
    TDBGridVdSelectionCols* columns = kept->Columns();
    for (rtl::Integer i = 0; i < columns->Count() && !Accept; ++i) {
      Accept = false;
      CheckCellHitSearchPanelData(columns->Column(i), Accept);
    }
    return;
  }
  TColumnsVdList* visible = VisibleColumns();
  for (rtl::Integer i = 0; i < visible->Count() && !Accept; ++i) {
    Accept = false;
    CheckCellHitSearchPanelData(visible->Column(i), Accept);
  }
}

void TCustomDBGridVd::CancelSearchFilter() {
  const rtl::Integer oldTop = TopRow();
  const rtl::Integer oldRow = Row();
  // A filter put on the dataset before the grid took up the table is still the dataset's.
  RestoreDataSetFilter();
  IMemTableVd* table = IntMemTable();
  if (table != nullptr && FilterObj() != nullptr) {
    {
      // The whole view comes back: the current record is found again before anything shows.
      auto paintLock = rtl::ScopedPaintLock(*this);
      const db::TBookmark position = table->GetCurrentPositionBookmark();
      rtl::TObject* filter = FilterObj();
      FBinding->FilterObj = nullptr;
      table->ReleaseFilterObject(filter);
      table->GotoPositionBookmark(position);
    }
    // The current row stays where it stood on screen, as far as the rows above it allow.
    if (ViewScrolling()) SetTopRow(std::max(TopDataOffset(), Row() + oldTop - oldRow));
    Invalidate();
  }
  if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
}

void TCustomDBGridVd::RestoreDataSetFilter() {
  if (FSearchFilter->InProgress || FSearchFilter->LastDataSet == nullptr) return;
  db::TDataSet* dataSet = FSearchFilter->LastDataSet;
  const bool usable = dataSet->Active() && !dataSet->ComponentState().Contains(rtl::csDestroying);
  db::TBookmark bookmark;
  // Handing the handler back writes a pending edit first. Written here, an edit that cannot
  // be written keeps the grid's filter and its hold on the dataset as they were, and the
  // error reaches the caller. A grid on its way out cannot keep its handler on the dataset,
  // nor let an error escape: there the edit that cannot be written is dropped.
  if (usable && (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert)) {
    if (!ComponentState().Contains(rtl::csDestroying)) {
      dataSet->CheckBrowseMode();
    } else {
      try {
        dataSet->CheckBrowseMode();
      } catch (const rtl::Exception&) {
        dataSet->Cancel();
      }
    }
  }
  if (usable && !dataSet->IsEmpty()) bookmark = dataSet->Bookmark();
  const db::TFilterRecordEvent own = FSearchFilter->LastFilterPanelEvent;
  FSearchFilter->LastFilterPanelEvent = nullptr;
  FSearchFilter->LastDataSet = nullptr;
  // Handing the handler back filters again, which runs the program's own handler; it may
  // raise. A grid on its way out has the handler back on the dataset before that, and lets the
  // error go rather than end the program from its destruction.
  const auto handBack = [&] {
    dataSet->SetOnFilterRecord(own);
    if (!usable) return;
    dataSet->SetFiltered(false);
    if (!dataSet->Filter().empty() || dataSet->OnFilterRecord()) dataSet->SetFiltered(true);
    if (DataLink()->DataSet() != nullptr && !bookmark.empty() && BookmarkInVisibleView(bookmark))
      dataSet->GotoBookmark(bookmark);
  };
  if (!ComponentState().Contains(rtl::csDestroying)) {
    handBack();
    return;
  }
  try {
    handBack();
  } catch (const rtl::Exception&) {
  }
}

void TCustomDBGridVd::CheckRestoreDataSetFilter() {
  db::TDataSet* filtered = FSearchFilter->LastDataSet;
  if (filtered == nullptr) return;
  // A link gone inactive also lets go: the grid may be on its way out, and its handler must
  // not outlive it on the dataset.
  if (DataLink()->DataSet() != filtered || !filtered->Active() || !DataLink()->Active()) RestoreDataSetFilter();
}

void TCustomDBGridVd::CheckCellHitSearchPanelData(TColumnVd* Column, bool& Accept) {
  TDBGridSearchPanelVd* panel = SearchPanel();
  if (panel != nullptr && panel->OnCheckCellHitSearch())
    CallHandler(panel->OnCheckCellHitSearch(), this, Column, Accept);
  else
    DefaultCheckCellHitSearchPanelData(Column, Accept);
}

void TCustomDBGridVd::DefaultCheckCellHitSearchPanelData(TColumnVd* Column, bool& Accept) {
  Accept = false;
  TDBGridSearchPanelVd* panel = SearchPanel();
  if (panel == nullptr || panel->SearchingText().empty()) {
    Accept = true;
    return;
  }
  if (panel->SearchScope() == gssCurrentColumnVd && Column->Index() != SelectedIndex()) return;
  rtl::String text;
  GetSearchPanelCellText(Column, text);
  CheckCellHitSearchPanelText(text, Accept);
}

void TCustomDBGridVd::CheckCellHitSearchPanelText(const rtl::String& Text, bool& Accept) {
  Accept = false;
  TDBGridSearchPanelVd* panel = SearchPanel();
  if (panel == nullptr) return;
  const bool caseSensitive = panel->CaseSensitive();
  // A filter run asks for every cell of every record: the search text is upper-cased once
  // per text, not once per cell.
  if (FSearchFilter->UpperSource != panel->SearchingText()) {
    FSearchFilter->UpperSource = panel->SearchingText();
    FSearchFilter->UpperText = rtl::AnsiUpperCase(FSearchFilter->UpperSource);
  }
  const rtl::String& searched = caseSensitive ? panel->SearchingText() : FSearchFilter->UpperText;
  const rtl::String cell = caseSensitive ? Text : rtl::AnsiUpperCase(Text);
  if (searched.empty() && cell.empty()) {
    Accept = true;
    return;
  }
  rtl::Integer pos = 0;
  if (panel->WholeWords()) {
    if (!caseSensitive && TextSearchHookVd != nullptr)
      pos = TextSearchHookVd(searched, cell, true, true, 1);
    else
      pos = FindSubstringVd(searched, cell, !caseSensitive, true, 1);
  } else if (!caseSensitive && TextPosHookVd != nullptr) {
    pos = TextPosHookVd(searched, cell, 1);
  } else {
    pos = rtl::Pos(searched, cell);
  }
  Accept = panel->CellBeginsWithMode() ? pos == 1 : pos > 0;
}

void TCustomDBGridVd::GetSearchPanelCellText(TColumnVd* Column, rtl::String& Text) {
  TDBLookupDataVd* lookup = Column->LookupParams();
  if (lookup == nullptr || !lookup->LookupActive()) {
    Text = Column->DisplayText();
    return;
  }
  db::TDataSet* lookupData = lookup->LookupDataSet();
  db::TDataSet* data = DataLink()->DataSet();
  if (lookupData == nullptr || !lookupData->Active() || data == nullptr) {
    Text.clear();
    return;
  }
  const rtl::Variant key = data->FieldValues(lookup->KeyFieldNames());
  Text = rtl::VarToStr(lookupData->Lookup(lookup->LookupKeyFieldNames(), key, lookup->LookupDisplayFieldName()));
}

const rtl::String& TCustomDBGridVd::SearchFilterText() const {
  return FSearchFilter->Text;
}

db::TDataSet* TCustomDBGridVd::SearchFilteredDataSet() const {
  return FSearchFilter->LastDataSet;
}

}  // namespace vd
