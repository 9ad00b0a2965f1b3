// The moves the keys make: a record at a time with the selection following, Tab from column
// to column and over to the next or the previous record, and Down past the last record,
// which appends one. The mouse's drags share the selecting move.

#include <optional>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_watch.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// A record inserted and left as it came: nothing typed into it, in the dataset or in the
// editor, so moving off it is taken back without a word.
bool UntouchedInsert(TCustomDBGridVd* Grid) {
  db::TDataSet* dataSet = Grid->DataLink()->DataSet();
  return dataSet != nullptr && dataSet->State() == db::dsInsert && !dataSet->Modified() &&
         !Grid->DataLink()->IsModified();
}

}  // namespace

void TCustomDBGridVd::ClearSelectionIfNeeded() {
  if (OptionsVd().Contains(dghClearSelection)) {
    if (Options().Contains(dgMultiSelect) && SelectedRows()->Count() > 0) SelectedRows()->Clear();
    if (SelectionVd()->SelectionType() != gstNon) {
      SelectionVd()->Clear();
      Invalidate();
      InvalidateEditor();
    }
  }
  FMouse->Selecting = false;
}

void TCustomDBGridVd::SelectionMoveBy(bool Extend, rtl::Integer Distance, bool RowMode, bool ToEnd) {
  if (!DataLink()->Active() || Distance == 0) return;
  db::TDataSet* dataSet = DataLink()->DataSet();
  {
    BeginUpdate();
    rtl::ScopeExit endUpdate([this] { EndUpdate(); });
    if (RowMode || Options().Contains(dgRowSelect)) {
      const bool multi = Options().Contains(dgMultiSelect);
      const bool selecting = Extend && multi;
      TBookmarkListVd* rows = SelectedRows();
      rows->BeginUpdate();
      rtl::ScopeExit endRows([rows] { rows->EndUpdate(); });
      const rtl::Integer step = Distance > 0 ? 1 : -1;
      // A long selecting run would repaint every control of the dataset at each record;
      // they catch up once at its end. Not while the editor holds a change: the link must
      // still hear the post that writes it.
      const bool farEnough = ToEnd || (Distance < 0 ? -Distance : Distance) >= DataLink()->RecordCount();
      const bool endAhead = step > 0 ? !dataSet->Eof() : !dataSet->Bof();
      const bool disable = selecting && !DataLink()->IsModified() && farEnough && endAhead;
      // A row's selection handler may free the dataset on the way: the controls are given
      // back only to a dataset that is still there.
      std::optional<db::TControlsDisabled> disabled;
      if (disable) disabled.emplace(dataSet);
      // A row passed on the way takes the anchor's new state; one left on the way back to the
      // anchor gets its old state again.
      const auto selectCurrent = [this, rows] {
        rows->SetCurrentRowSelected(FMouse->AntiSelection ? !FMouse->SelectionAnchorSelected : true);
      };
      const auto towardAnchor = [this, dataSet, step] {
        if (FMouse->SelectionAnchor.empty()) return false;
        const rtl::Integer order = dataSet->CompareBookmarks(dataSet->Bookmark(), FMouse->SelectionAnchor);
        return step > 0 ? order < 0 : order > 0;
      };
      for (rtl::Integer done = 0; ToEnd || done != Distance; done += step) {
        if (multi) {
          if (!selecting) {
            ClearSelectionIfNeeded();
          } else if (FMouse->Selecting) {
            if (towardAnchor())
              rows->SetCurrentRowSelected(FMouse->AntiSelection ? FMouse->SelectionAnchorSelected : false);
          } else {
            FMouse->SelectionAnchor = dataSet->Bookmark();
            FMouse->SelectionAnchorSelected = rows->CurrentRowSelected();
            selectCurrent();
            FMouse->Selecting = true;
          }
        }
        if (MoveBy(step) == 0) break;
        if (selecting) selectCurrent();
      }
    } else {
      const bool selecting = Extend && IsSelectionAllowed(gstRectangle);
      TDBGridVdSelection* selection = SelectionVd();
      if (selecting && selection->SelectionType() != gstRectangle)
        selection->Rect()->Select(SelectedIndex(), dataSet->Bookmark(), false);
      if (!ToEnd)
        MoveBy(Distance);
      else if (Distance > 0)
        dataSet->Last();
      else
        dataSet->First();
      if (selecting) selection->Rect()->Select(SelectedIndex(), dataSet->Bookmark(), true);
    }
  }
  if (UpdateLock() == 0) Update();
}

void TCustomDBGridVd::TabNavigate(bool GoForward) {
  ClearSelectionIfNeeded();
  TDBGridColumnsVd* columns = Columns();
  const rtl::Integer selected = SelectedIndex();
  if (columns == nullptr || selected < 0 || selected >= columns->Count()) return;
  {
    BeginUpdate();
    rtl::ScopeExit endUpdate([this] { EndUpdate(); });
    TColumnVd* current = columns->Columns(selected);
    TColumnVd* next = columns->GetNextTabColumn(current, GoForward);
    if (next == current) {
      // Round the end of the record to the other end of the next one.
      if (GoForward) {
        MoveToNextRecordAppending(false);
        next = columns->GetFirstTabColumn();
      } else {
        MoveToPriorRecord(false);
        next = TGroupNavStepsVd::GroupOrFooterRowCurrent(*this) ? nullptr : columns->GetLastTabColumn();
      }
    }
    if (next != nullptr) SelectDataColumn(next->Index(), 0, false);
  }
  if (EditorMode()) UpdateEdit();
}

void TCustomDBGridVd::MoveToNextRecordAppending(bool Extend) {
  if (!DataLink()->Active()) return;
  db::TDataSet* dataSet = DataLink()->DataSet();
  if (UntouchedInsert(this)) {
    if (dataSet->Eof()) return;
    dataSet->Cancel();
  } else {
    SelectionMoveBy(Extend, 1, !Extend || !IsSelectionAllowed(gstRectangle));
  }
  // Grouped rows append into the last group.
  if (Eof() && dataSet->CanModify() && !ReadOnly() && Options().Contains(dgEditing) &&
      AllowedOperations().Contains(alopAppendVd)) {
    if (TGroupNavStepsVd::GroupingWorks(*this))
      GroupMoveBy(1, true);
    else
      dataSet->Append();
  }
}

void TCustomDBGridVd::MoveToPriorRecord(bool Extend) {
  if (!DataLink()->Active()) return;
  db::TDataSet* dataSet = DataLink()->DataSet();
  if (UntouchedInsert(this) && dataSet->Eof()) {
    dataSet->Cancel();
    return;
  }
  SelectionMoveBy(Extend, -1, !Extend || !IsSelectionAllowed(gstRectangle));
}

}  // namespace vd
