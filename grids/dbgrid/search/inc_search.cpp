#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/input/key_steps.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The column an incremental search reads: the first visible one when whole rows are
// selected (the text search decides the same), else the selected one. A grid with no
// visible column, or whose selected column is hidden or not there at all, has none: a
// typed character then matches nothing.
TColumnVd* InplaceSearchColumn(TCustomDBGridVd* Grid) {
  TDBGridColumnsVd* columns = Grid->Columns();
  if (columns == nullptr) return nullptr;
  if (Grid->Options().Contains(dgRowSelect)) {
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      if (columns->Columns(i)->Visible()) return columns->Columns(i);
    }
    return nullptr;
  }
  const rtl::Integer selected = Grid->SelectedIndex();
  if (selected < 0 || selected >= columns->Count()) return nullptr;
  TColumnVd* column = columns->Columns(selected);
  return column->Visible() ? column : nullptr;
}

// Numbers are matched as the user edits them, not as they are shown, when the centre
// prefers that.
bool MatchesEditFormat(TCustomDBGridVd* Grid, TColumnVd* Column) {
  const TDBGridVdCenter* centre = Grid->CenterOrDefault();
  return centre != nullptr && centre->PreferEditFormatForNumberFields() &&
         dynamic_cast<db::TNumericField*>(Column->Field()) != nullptr;
}

}  // namespace

void TCustomDBGridVd::StartInplaceSearch(const rtl::String& ss, rtl::Integer TimeOut,
                                         TLocateTextDirectionVd InpsDirection) {
  if (!DataLink()->Active()) return;
  const rtl::String oldText = FInplaceSearch->Text;
  rtl::String newText = oldText + ss;
  bool found = false;
  if (!newText.empty()) {
    auto paintLock = rtl::ScopedPaintLock(*this);
    if (TColumnVd* column = InplaceSearchColumn(this)) {
      TLocateTextOptionsVd options{ltoStopOnEscapeVd};
      if (column->CaseInsensitiveTextSearch()) options.Include(ltoCaseInsensitiveVd);
      if (!MatchesEditFormat(this, column)) options.Include(ltoMatchFormatVd);
      found = LocateText(rtl::String(), newText, options, InpsDirection, ltmFromBegingVd, lttInAllNodesVd, 0, {});
      if (found) {
        // The text shows the found cell's own letters, in the case the cell has them.
        const rtl::String cellText = options.Contains(ltoMatchFormatVd) ? column->DisplayText() : column->EditText();
        newText = cellText.substr(0, newText.size());
        TGroupNavStepsVd(*this).SelectFoundDataNode();
        // Scrolling through the table's view the found row comes to the middle.
        if (ViewScrolling()) SafeSetTopRow(std::max<rtl::Integer>(Row() - VisibleRowCount() / 2, TopDataOffset()));
      }
    }
  }
  // The locate step's record move stopped the search; it is on again from here.
  HideEditor();
  FInplaceSearch->Searching = true;
  FInplaceSearch->Text = found ? newText : oldText;
  Invalidate();
  FInplaceSearch->TimeOut = TimeOut;
  StartInplaceSearchTimer();
}

void TCustomDBGridVd::StopInplaceSearch() {
  if (!FInplaceSearch->Searching) return;
  StopInplaceSearchTimer();
  FInplaceSearch->Searching = false;
  FInplaceSearch->Text.clear();
  Invalidate();
  if (Options().Contains(dgAlwaysShowEditor) && CanEditAcceptFilterKey()) ShowEditor();
}

// The timer goes before the grid's last reactions while it is destroyed: from then on there
// is nothing to arm or disarm.
void TCustomDBGridVd::StartInplaceSearchTimer() {
  if (FInplaceSearch->TimerActive) StopInplaceSearchTimer();
  if (FInplaceSearch->TimeOut < 0 || FInplaceSearch->Timer == nullptr) return;
  const rtl::Integer interval = FInplaceSearch->TimeOut == 0 ? 1 : FInplaceSearch->TimeOut;
  FInplaceSearch->Timer->SetInterval(static_cast<rtl::Cardinal>(interval));
  FInplaceSearch->Timer->SetEnabled(true);
  FInplaceSearch->TimerActive = true;
}

void TCustomDBGridVd::StopInplaceSearchTimer() {
  if (!FInplaceSearch->TimerActive) return;
  if (FInplaceSearch->Timer != nullptr) FInplaceSearch->Timer->SetEnabled(false);
  FInplaceSearch->TimerActive = false;
}

void TCustomDBGridVd::InplaceSearchTimerEvent(rtl::TObject*) { StopInplaceSearch(); }

void TCustomDBGridVd::TKeyStepsVd::RemoveLastInplaceSearchChar() {
  if (!G.FInplaceSearch->Searching) return;
  rtl::String& text = G.FInplaceSearch->Text;
  if (!text.empty()) {
    const std::size_t size = text.size();
    const bool pair = size >= 2 && rtl::IsLowSurrogate(text[size - 1]) && rtl::IsHighSurrogate(text[size - 2]);
    text.erase(size - (pair ? 2 : 1));
  }
  G.InvalidateRow(G.Row());
  G.StartInplaceSearchTimer();
}

bool TCustomDBGridVd::LocateText(const rtl::String& FieldName, const rtl::String& Text, TLocateTextOptionsVd Options,
                                 TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                                 TLocateTextTreeFindRangeVd TreeFindRange, rtl::Cardinal TimeOut,
                                 TCheckColumnValueAcceptEventVd CheckValueEvent) {
  StartWaitCursorVd();
  rtl::ScopeExit waitCursor([] { StopWaitCursorVd(); });
  TDBGridVdCenter* centre = CenterOrDefault();
  const bool found =
      centre == nullptr
          ? LocateTextInGrid(FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut, CheckValueEvent)
          : centre->LocateText(this, FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut,
                               CheckValueEvent);
  if (found) TGroupNavStepsVd(*this).SelectFoundDataNode();
  return found;
}

void TCustomDBGridVd::ShowFindDialog(const rtl::String& Text, bool Modal) {
  if (TDBGridVdCenter* centre = CenterOrDefault()) {
    centre->ExecuteFindDialog(this, Text, rtl::String(), Modal);
    return;
  }
  if (FindDialogProcVd != nullptr) FindDialogProcVd(this, Text, rtl::String(), TColumnFieldsArrVd(), Modal);
}

bool TCustomDBGridVd::IsSearchingState() const {
  const TDBGridSearchPanelVd* panel = SearchPanel();
  return panel != nullptr && panel->Active();
}

rtl::String TCustomDBGridVd::GetSearchingText() const {
  const TDBGridSearchPanelVd* panel = SearchPanel();
  return panel != nullptr ? panel->SearchingText() : rtl::String();
}

const TDBGridInplaceSearchVd& TCustomDBGridVd::InplaceSearch() const { return *FInplaceSearch; }

}  // namespace vd
