#include "grids/dbgrid/edit_action_set.h"

#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// The grids' own exchange format, which keeps values typed from one grid to another. The
// window system gives one name one number, so asking here finds what a copy registered.
const rtl::String kGridInterchangeFormatName = u"VCLDBIF";

// Records exist and one of them is current.
bool HasCurrentRecord(db::TDataSet* DataSet) {
  return DataSet != nullptr && DataSet->ActiveRecord() < DataSet->BufferedRecordCount();
}

// Whether the check of Kind allows it now.
bool CheckEditAction(TCustomDBGridVd* Grid, TGridEditActionVd Kind) {
  switch (Kind) {
    case geaCopyVd:
      return Grid->CheckCopyAction();
    case geaPasteVd:
      return Grid->CheckPasteAction();
    case geaCutVd:
      return Grid->CheckCutAction();
    case geaSelectAllVd:
      return Grid->CheckSelectAllAction();
    case geaDeleteVd:
      return Grid->CheckDeleteAction();
  }
  return false;
}

}  // namespace

// --- The checks.

bool TCustomDBGridVd::CheckCopyAction() { return DataLink()->Active(); }

bool TCustomDBGridVd::CheckPasteAction() {
  if (!DataLink()->Active() || ReadOnly()) return false;
  db::TDataSet* data = DataLink()->DataSet();
  if (data == nullptr || !data->CanModify()) return false;
  // A record being inserted takes values whatever the rights to change existing ones.
  if (data->State() != db::dsInsert && !AllowedOperations().Contains(alopUpdateVd)) return false;
  // Asked last: on a real display each question goes to the clipboard's owner.
  ui::TClipboard* clipboard = ui::Clipboard();
  return clipboard->HasFormat(win::RegisterClipboardFormat(kGridInterchangeFormatName)) ||
         clipboard->HasFormat(win::CF_TEXT);
}

bool TCustomDBGridVd::CheckCutAction() { return CheckCopyAction() && CheckDeleteAction(); }

bool TCustomDBGridVd::CheckSelectAllAction() {
  return DataLink()->Active() && HasCurrentRecord(DataLink()->DataSet()) && AllowedSelections().Contains(gstAll);
}

bool TCustomDBGridVd::CheckDeleteAction() {
  if (!DataLink()->Active() || ReadOnly()) return false;
  db::TDataSet* data = DataLink()->DataSet();
  if (!HasCurrentRecord(data) || !data->CanModify()) return false;
  // Whole records go with the rows; cells of a rectangle or of columns are cleared, which
  // changes the records.
  switch (SelectionVd()->SelectionType()) {
    case gstRecordBookmarks:
    case gstAll:
      return AllowedOperations().Contains(alopDeleteVd);
    case gstRectangle:
    case gstColumns:
      return AllowedOperations().Contains(alopUpdateVd);
    case gstNon:
      break;
  }
  return false;
}

// --- The actions.

bool TCustomDBGridVd::GetStandardEditAction(ui::TBasicAction*, TGridEditActionVd&) { return false; }

bool TCustomDBGridVd::UpdateAction(ui::TBasicAction* Action) {
  const bool linkResult = DataLink()->UpdateAction(Action);
  if (linkResult || !Focused()) return linkResult;
  TGridEditActionVd kind = geaCopyVd;
  if (!GetStandardEditAction(Action, kind) || !EditActions().Contains(kind)) return linkResult;
  if (auto* action = dynamic_cast<ui::TCustomAction*>(Action)) action->SetEnabled(CheckEditAction(this, kind));
  return true;
}

bool TCustomDBGridVd::ExecuteAction(ui::TBasicAction* Action) {
  const bool linkResult = DataLink()->ExecuteAction(Action);
  if (linkResult || !Focused()) return linkResult;
  TGridEditActionVd kind = geaCopyVd;
  if (!GetStandardEditAction(Action, kind) || !EditActions().Contains(kind) || !CheckEditAction(this, kind))
    return linkResult;
  // The clipboard commands work on the selection, never on the whole grid, and do nothing
  // until their unit has set them.
  TGridClipboardProcVd command = nullptr;
  switch (kind) {
    case geaCopyVd:
      command = CopyGridSelectionToClipboardProcVd;
      break;
    case geaPasteVd:
      command = PasteGridFromClipboardProcVd;
      break;
    case geaCutVd:
      command = CutGridSelectionToClipboardProcVd;
      break;
    case geaDeleteVd:
      command = DeleteGridSelectionProcVd;
      break;
    case geaSelectAllVd:
      SelectionVd()->SelectAll();
      return true;
  }
  if (command != nullptr) command(this, false);
  return true;
}

// --- Sort marking.

void TCustomDBGridVd::SortMarkingChanged() {
  if (!OptionsVd().Contains(dghAutoSortMarking)) return;
  if (FEditActions->OnSortMarkingChanged)
    CallHandler(FEditActions->OnSortMarkingChanged, this);
  else
    DefaultApplySorting();
}

void TCustomDBGridVd::KeyUp(rtl::Word& Key, ui::TShiftState Shift) {
  if (FGeometry->Press.SortMarking && Key == win::VK_CONTROL) {
    FGeometry->Press.SortMarking = false;
    SortMarkingChanged();
  }
  TCustomDBAxisGridVd::KeyUp(Key, Shift);
}

bool TCustomDBGridVd::RequireExternalSorting() {
  TColumnsVdList* list = SortMarkedColumns();
  if (list == nullptr) return false;
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    // A hole is an index no column claims, which nothing sorts by.
    TColumnVd* column = list->Column(i);
    if (column == nullptr) continue;
    // A lookup shows another dataset's values; a key list shows texts that are not the
    // field's.
    const bool lookup = column->LookupParams() != nullptr && column->LookupParams()->LookupActive();
    if (lookup || BarKindOfVd(column).ShowsPickTextOfKey) return true;
  }
  return false;
}

void TCustomDBGridVd::GetSortValue(rtl::Variant& Value, rtl::Integer Index) {
  TColumnVd* column = SortMarkedColumns()->Column(Index);
  Value = column != nullptr ? column->EditValue() : rtl::Variant::Null();
}

// --- The scroll position.

void TCustomDBGridVd::ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) {
  TCustomDBAxisGridVd::ScrollPositionChanged(OldHorzPos, OldVertPos);
  // Rows scrolled up from the end of the in-memory table's view ask it for the records
  // below. The filter row's editor and an open detail panel follow their cells.
  if (ViewScrolling()) FetchRecordsForView();
  UpdateFilterEdit(false);
  CallHandler(OnTopLeftChanged(), this);
  if (RowDetailPanel() != nullptr && RowDetailPanel()->Visible()) UpdateRowDetailPanel();
  // The top row shows every value, the rows under it only those that differ from the row
  // above: both rows that changed places at the top look different now.
  if (HasHideDuplicatesColumns() && RolRowCount() > 0) {
    rtl::Integer oldTop = 0;
    rtl::Int64 offset = 0;
    VertAxis()->RolCellAtPos(OldVertPos, oldTop, offset);
    InvalidateRow(oldTop + FixedRowCount());
    InvalidateRow(TopRow());
  }
}

TGridEditActionsVd TCustomDBGridVd::EditActions() const {
  return FEditActions->EditActions;
}

void TCustomDBGridVd::SetEditActions(TGridEditActionsVd Value) {
  FEditActions->EditActions = Value;
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnSortMarkingChanged() const {
  return FEditActions->OnSortMarkingChanged;
}

void TCustomDBGridVd::SetOnSortMarkingChanged(rtl::TNotifyEvent Value) {
  FEditActions->OnSortMarkingChanged = std::move(Value);
}

}  // namespace vd
