// The navigator's buttons: their states, their clicks and the keys that move between them.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/db_errors.h"
#include "platform/ui/dialogs.h"
#include "platform/win/keys.h"

namespace vd {

// --- Button states.

void TDBGridVdNavigatorPanel::RefreshButtonStates() {
  // Nothing is touched while the panel is being destroyed or while the grid has no window, so the
  // buttons keep their last state until a later call.
  if (FDestroying || ComponentState().Contains(rtl::csDestroying)) return;
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || !grid->HandleAllocated()) return;
  db::TDataSet* dataSet = FDataLink->DataSet();
  const bool live = Enabled() && FDataLink->Active() && dataSet != nullptr;
  // With no open dataset to act on, all the buttons go dark. UpdateInfo still runs on this path,
  // so that the record field shrinks to the zero width RecordsInfoWidth gives for a closed
  // dataset.
  if (!live) {
    for (TNavButtonVd* button : FNavButtons) button->SetEnabled(false);
    UpdateInfo();
    return;
  }
  const bool modifiable = dataSet->CanModify() && !grid->ReadOnly();
  // Grouping's rows are not records: the group display decides that, and without it every
  // row is a record's.
  const bool dataRow = !grid->DataGrouping()->IsGroupingWorks();
  const TDBGridVdAllowedOperations allowed = grid->AllowedOperations();
  const bool editing = FDataLink->Editing();
  FNavButtons[nbFirstVd]->SetEnabled(!dataSet->Bof());
  FNavButtons[nbPriorVd]->SetEnabled(!dataSet->Bof());
  FNavButtons[nbNextVd]->SetEnabled(!dataSet->Eof());
  FNavButtons[nbLastVd]->SetEnabled(!dataSet->Eof());
  // One button serves both inserting and appending, so either right is enough to light it.
  // NavBtnClick then picks the call the rights allow.
  const bool canInsert = modifiable &&
                         (allowed.Contains(alopInsertVd) || allowed.Contains(alopAppendVd)) && dataRow;
  FNavButtons[nbInsertVd]->SetEnabled(canInsert);
  FNavButtons[nbDeleteVd]->SetEnabled(modifiable && allowed.Contains(alopDeleteVd) && !dataSet->IsEmpty() &&
                                      dataRow);
  // Edit is offered just while the link is not editing, and Post and Cancel below just while it
  // is, so the two groups are not lit together.
  bool canEdit = modifiable && !editing && allowed.Contains(alopUpdateVd) && dataRow;
  // An active record at or past the link's record count means there is no row to edit, as with 0
  // >= 0 in an empty dataset. The test applies only when inserting is ruled out; otherwise Edit
  // stays lit there.
  if (!canInsert && FDataLink->ActiveRecord() >= FDataLink->RecordCount()) canEdit = false;
  FNavButtons[nbEditVd]->SetEnabled(canEdit);
  FNavButtons[nbPostVd]->SetEnabled(modifiable && editing);
  FNavButtons[nbCancelVd]->SetEnabled(modifiable && editing);
  FNavButtons[nbRefreshVd]->SetEnabled(true);
  UpdateInfo();
}

// --- Clicks.

void TDBGridVdNavigatorPanel::ClickHandler(rtl::TObject* Sender) {
  NavBtnClick(static_cast<TNavButtonVd*>(Sender)->Index());
}

// Without a grid Processed is left as the caller set it. NavBtnClick passes false, so the
// navigator then performs the action itself.
void TDBGridVdNavigatorPanel::GridNavigatorButtonClick(TNavigateBtnVd AButton, bool& Processed) {
  if (TCustomDBGridVd* grid = Grid()) grid->NavigatorPanelButtonClick(AButton, Processed);
}

// Runs one button's action in a fixed order: FBeforeAction, the grid's own hook, the dataset call
// unless the hook set Processed, then FOnNavClick. At design time the two handlers are skipped,
// but the hook and the dataset call are not.
void TDBGridVdNavigatorPanel::NavBtnClick(TNavigateBtnVd Index) {
  const bool designing = ComponentState().Contains(rtl::csDesigning);
  // A button reaches the grid's data other than through a message to the grid: the click is a
  // step of the grid's, which a handler that takes the data away ends.
  const auto click = [&] {
    db::TDataSource* source = DataSource();
    // An inactive source skips everything up to the closing FOnNavClick, which is still called at
    // run time.
    if (source != nullptr && source->State() != db::dsInactive) {
      if (!designing) CallGridHandler(Grid(), FBeforeAction, this, Index);
      bool processed = false;
      GridNavigatorButtonClick(Index, processed);
      if (!processed) {
        // The dataset and the grid are looked up after the handler and the hook have run, so a
        // dataset they put on the source is the one acted on.
        db::TDataSet* dataSet = source->DataSet();
        TCustomDBGridVd* grid = Grid();
        switch (Index) {
          case nbFirstVd:
            dataSet->First();
            break;
          case nbPriorVd:
            dataSet->Prior();
            break;
          case nbNextVd:
            dataSet->Next();
            break;
          case nbLastVd:
            dataSet->Last();
            break;
          // Without grouping the grid's insert and append are the dataset's own.
          case nbInsertVd:
            // Insert wins when both rights are present, and also when there is no grid to ask.
            if (grid == nullptr || grid->AllowedOperations().Contains(alopInsertVd))
              dataSet->Insert();
            else
              dataSet->Append();
            break;
          case nbDeleteVd: {
            // Without a grid the selection counts as none, which leads to deleting the current
            // record. Rectangle and column selections take that same path.
            const TDBGridVdSelectionType kind = grid != nullptr ? grid->SelectionVd()->SelectionType() : gstNon;
            if (kind == gstRecordBookmarks || kind == gstAll) {
              // Selected records, or a selection of everything, go to the installed procedure as a
              // whole. When none is installed nothing is deleted; the code does not fall back to
              // the current record.
              if (DeleteGridSelectionProcVd != nullptr) DeleteGridSelectionProcVd(grid, false);
            } else if (!CheckConfirmDelete() || ui::MessageDlg(db::SDeleteRecordQuestion, ui::mtConfirmation,
                                                               ui::mbOKCancel, 0) != ui::mrCancel) {
              // Reached without a dialog when CheckConfirmDelete() is false, since the test stops
              // there; otherwise reached on any answer but Cancel.
              dataSet->Delete();
            }
            break;
          }
          case nbEditVd:
            dataSet->Edit();
            break;
          case nbPostVd:
            dataSet->Post();
            break;
          case nbCancelVd:
            dataSet->Cancel();
            break;
          case nbRefreshVd:
            dataSet->Refresh();
            break;
        }
      }
    }
    if (!designing) CallGridHandler(Grid(), FOnNavClick, this, Index);
  };
  if (TCustomDBGridVd* grid = Grid())
    grid->DataSteps().Run(click);
  else
    click();
}

// --- Focus and keys.

void TDBGridVdNavigatorPanel::SetFocusedButton(TNavigateBtnVd Value) {
  if (FFocusedButton == Value) return;
  const TNavigateBtnVd old = FFocusedButton;
  FFocusedButton = Value;
  // The old and the new button are both repainted, because the change of FFocusedButton concerns
  // the look of each.
  FNavButtons[old]->Invalidate();
  FNavButtons[Value]->Invalidate();
}

void TDBGridVdNavigatorPanel::BtnMouseDown(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
  // The grid takes the focus first and the panel may take it over below. With TabStop off the
  // method returns early and the focus stays where this call put it.
  if (TCustomDBGridVd* grid = Grid()) grid->AcquireFocus();
  const TNavigateBtnVd old = FFocusedButton;
  // Recorded even when the panel will not take the focus, so arrow keys pressed later start from
  // the button last clicked.
  FFocusedButton = static_cast<TNavButtonVd*>(Sender)->Index();
  if (!TabStop()) return;
  if (!Focused()) {
    if (CanFocus()) SetFocus();
  } else if (old != FFocusedButton) {
    FNavButtons[old]->Invalidate();
    FNavButtons[FFocusedButton]->Invalidate();
  }
}

void TDBGridVdNavigatorPanel::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  // The inherited handler runs first and gets Key by reference, so if it changes the key, the
  // switch below sees the changed one.
  ui::TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case win::VK_SPACE:
      if (FNavButtons[FFocusedButton]->Enabled()) FNavButtons[FFocusedButton]->Click();
      break;
    case win::VK_LEFT: {
      // A plain int, because the search may step to -1, which is no button; the bound is tested
      // before the array is read. Hidden buttons are skipped, disabled ones can still be focused,
      // and with nothing visible to the left the focus stays.
      int i = FFocusedButton - 1;
      while (i >= nbFirstVd && !FNavButtons[i]->Visible()) --i;
      if (i >= nbFirstVd) SetFocusedButton(static_cast<TNavigateBtnVd>(i));
      break;
    }
    case win::VK_RIGHT: {
      // The mirror of the left key, without wrapping round. From nbLastVd (3), with buttons 4 and
      // 5 hidden, the focus lands on nbEditVd (6); from nbRefreshVd (9), i becomes 10 and nothing
      // moves.
      int i = FFocusedButton + 1;
      while (i <= nbRefreshVd && !FNavButtons[i]->Visible()) ++i;
      if (i <= nbRefreshVd) SetFocusedButton(static_cast<TNavigateBtnVd>(i));
      break;
    }
    default: break;
  }
}

}  // namespace vd
