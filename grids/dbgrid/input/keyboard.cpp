// The grid's own keys and its characters. A key down goes to the filter row, then to the
// keys of group rows, the shortcuts, the running incremental search and the commands (one
// table for keys with Ctrl held, one for the plain ones); a key none of them takes is the
// base grid's to decode into a move (cursor_moves.cpp). A typed character reaches the
// incremental search instead of the cell editor when the search is running or the column is
// one the grid searches rather than edits; the rest goes to the base grid, which may open the
// editor with it.

#include <algorithm>

#include "components/base/platform_helpers.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/input/key_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/dialogs.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// The column of the current cell; nil without columns.
// Check boxes and key images change their value in place: Delete and Space work on the
// value itself, never through the editor.
bool IsValueStepColumn(TColumnVd* Column) { return Column != nullptr && BarKindOfVd(Column).StepsInPlace; }

// Runs a clipboard command of the grid's layer when its edit action is on and its check
// allows it; a command no unit has set does nothing.
void RunClipboardCommand(TCustomDBGridVd* Grid, TGridEditActionVd Kind, bool Allowed, TGridClipboardProcVd Command) {
  if (Grid->EditActions().Contains(Kind) && Allowed && Command != nullptr) Command(Grid, false);
}

[[nodiscard]] bool Only(ui::TShiftState Shift, ui::TShiftState Keys) {
  const ui::TShiftState held = Shift * ui::TShiftState{ui::ssShift, ui::ssCtrl, ui::ssAlt};
  return held == Keys;
}

}  // namespace

// --- The question before deleting.

bool TCustomDBGridVd::ConfirmDelete() {
  const rtl::String question =
      SelectedRows()->Count() < 2 ? db::SDeleteRecordQuestion : db::SDeleteMultipleRecordsQuestion;
  if (!Options().Contains(dgConfirmDelete)) return true;
  return ui::MessageDlg(question, ui::mtConfirmation, ui::mbOKCancel, 0) != ui::mrCancel;
}

// --- Key down.

// Ctrl decides, before the base grid runs the event and the steps, whether a selecting run
// of keys flips the rows it passes.
void TCustomDBGridVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  FMouse->AntiSelection = Shift.Contains(ui::ssCtrl) || !OptionsVd().Contains(dghClearSelection);
  TCustomDBAxisGridVd::KeyDown(Key, Shift);
}

// The filter row's key first; then, over an open dataset and for a key the grid takes, the
// keys of group rows, the shortcuts, the running search's keys and the commands. A mirrored
// grid swaps Left and Right for all of them and for the move they leave a key to.
bool TCustomDBGridVd::OwnKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TKeyStepsVd steps(*this);
  if (Key == 0 || steps.FilterRowKeyDown(Key, Shift)) return true;
  if (UseRightToLeftAlignment()) {
    if (Key == win::VK_LEFT)
      Key = win::VK_RIGHT;
    else if (Key == win::VK_RIGHT)
      Key = win::VK_LEFT;
  }
  if (!DataLink()->Active() || !IsGridKeyAccepted(Key, Shift)) return true;
  // Group rows, group footers and the nodes of a tree have keys of their own.
  if (steps.GroupKeyDown(Key, Shift)) return true;
  if (steps.ShortCutKeyDown(Key, Shift)) return true;
  if (InplaceSearch().Searching && steps.IncSearchKeyDown(Key, Shift)) return true;
  return steps.CommandKeyDown(Key, Shift);
}

bool TCustomDBGridVd::TKeyStepsVd::CommandKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  if (ctrl ? CtrlCommandKeyDown(Key, Shift) : PlainCommandKeyDown(Key, Shift)) return true;
  if (Key != win::VK_DELETE || ctrl || G.Options().Contains(dgRowSelect)) return false;
  TColumnVd* column = ColumnOrNil(G.Columns(), G.SelectedIndex());
  if (!IsValueStepColumn(column)) return false;
  db::TField* field = column->Field();
  if (field != nullptr && !field->Required() && column->CanModify(true)) column->SetValueAsVariant(rtl::Variant::Null());
  Key = 0;
  return true;
}

bool TCustomDBGridVd::TKeyStepsVd::FilterRowKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  if (Key != win::VK_UP || !G.STFilter()->Visible() || G.STFilter()->Location() != stflUnderTitleFilterVd ||
      !G.DataLink()->Active() || !(G.Bof() || Shift.Contains(ui::ssCtrl)))
    return false;
  rtl::Integer dataCol = G.SelectedIndex();
  if (G.Options().Contains(dgRowSelect)) {
    // Whole rows have no current column: the filter row opens on the first column that has
    // a filter, from the one it was last open on, or from the first one on screen when that
    // one is not.
    TDBGridColumnsVd* columns = G.Columns();
    rtl::Integer from = G.FilterCol();
    const rtl::Integer gridCol = from >= 0 && from < columns->Count() ? G.DataColToGridCol(from) : -1;
    if (gridCol < G.LeftCol() || gridCol > G.LastFullVisibleCol()) {
      TColumnVd* first = columns->FirstScrollVisibleColumn();
      from = first != nullptr ? first->Index() : 0;
    }
    dataCol = -1;
    for (rtl::Integer i = std::max<rtl::Integer>(from, 0); i < columns->Count(); ++i) {
      if (columns->Columns(i)->Visible() && columns->Columns(i)->STFilter()->Visible()) {
        dataCol = i;
        break;
      }
    }
  }
  if (dataCol >= 0) G.StartFilterEdit(dataCol);
  Key = 0;
  return true;
}

bool TCustomDBGridVd::TKeyStepsVd::ShortCutKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  const ui::TShortCut shortCut = ui::ShortCut(Key, Shift);
  if (shortCut == ui::scNone) return false;
  TColumnVd* column = ColumnOrNil(G.Columns(), G.SelectedIndex());
  const auto consume = [&Key] {
    Key = 0;
    return true;
  };
  if (shortCut == ShowTitleFilterListShortCut && G.STFilter()->Visible() &&
      G.STFilter()->Location() == stflInTitleFilterVd && column != nullptr && column->STFilter()->Visible()) {
    G.DropDownTitleFilter(column);
    return consume();
  }
  if (TDBGridSearchPanelVd* panel = G.SearchPanel();
      panel != nullptr && panel->Enabled() && shortCut == panel->ShortCut()) {
    G.SetSearchEditorMode(true);
    return consume();
  }
  if (shortCut == SetValueFromPrevRecordShortCut) {
    G.SetValueFromPrevRecord();
    return consume();
  }
  if (shortCut == IncSearchShortCut && G.OptionsVd().Contains(dghIncSearch)) {
    if (G.InplaceSearch().Searching && G.OptionsVd().Contains(dghDialogFind) &&
        FindDialogShortCut == IncSearchShortCut) {
      const rtl::String text = G.InplaceSearch().Text;
      G.StopInplaceSearch();
      G.ShowFindDialog(text, G.IsFindDialogShowAsModal());
    } else {
      G.StartInplaceSearch(rtl::String(), -1, ltdAllVd);
    }
    return consume();
  }
  if (shortCut == FindDialogShortCut && G.OptionsVd().Contains(dghDialogFind)) {
    G.ShowFindDialog(rtl::String(), G.IsFindDialogShowAsModal());
    return consume();
  }
  if (column != nullptr) {
    if (TCellButtonVd* button = column->CellButtons()->GetButtonByShortCut(shortCut)) {
      button->DoDownUpAction();
      return consume();
    }
  }
  return false;
}

// Enter, Esc and F2 end the search and then do what they always do.
bool TCustomDBGridVd::TKeyStepsVd::IncSearchKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  const bool plain = Only(Shift, {});
  if (plain && (Key == win::VK_RETURN || Key == win::VK_ESCAPE || Key == win::VK_F2)) {
    G.StopInplaceSearch();
    return false;
  }
  if (plain && Key == win::VK_BACK) {
    RemoveLastInplaceSearchChar();
    Key = 0;
    return true;
  }
  const ui::TShortCut shortCut = ui::ShortCut(Key, Shift);
  if (shortCut == IncSearchNextShortCut || shortCut == IncSearchPrevShortCut) {
    G.StartInplaceSearch(rtl::String(), G.InplaceSearch().TimeOut,
                         shortCut == IncSearchNextShortCut ? ltdDownVd : ltdUpVd);
    Key = 0;
    return true;
  }
  return false;
}

void TCustomDBGridVd::TKeyStepsVd::AddClipboardToInplaceSearch() {
  G.StartInplaceSearch(ui::Clipboard()->AsText(), G.InplaceSearch().TimeOut, ltdAllVd);
}

bool TCustomDBGridVd::TKeyStepsVd::CtrlCommandKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  switch (Key) {
    case win::VK_INSERT:
    case 'C':
      RunClipboardCommand(&G, geaCopyVd, G.CheckCopyAction(), CopyGridSelectionToClipboardProcVd);
      break;
    case win::VK_DELETE:
      if (!G.EditActions().Contains(geaDeleteVd) || G.SelectionVd()->SelectionType() == gstNon) {
        if (!G.ReadOnly() && !dataSet->IsEmpty() && dataSet->CanModify() &&
            G.AllowedOperations().Contains(alopDeleteVd) && G.ConfirmDelete()) {
          if (G.SelectedRows()->Count() > 0)
            G.SelectedRows()->Delete();
          else
            dataSet->Delete();
        }
      } else {
        RunClipboardCommand(&G, geaDeleteVd, G.CheckDeleteAction(), DeleteGridSelectionProcVd);
      }
      break;
    case 'A':
      // Ctrl with further keys selects nothing, yet is the grid's key all the same.
      if (Only(Shift, {ui::ssCtrl})) {
        if (G.EditActions().Contains(geaSelectAllVd) && G.CheckSelectAllAction())
          G.SelectionVd()->SelectAll();
        else if (G.IsSelectionAllowed(gstRecordBookmarks))
          G.SelectedRows()->SelectAll();
      }
      break;
    case 'V':
      if (G.InplaceSearch().Searching)
        AddClipboardToInplaceSearch();
      else
        RunClipboardCommand(&G, geaPasteVd, G.CheckPasteAction(), PasteGridFromClipboardProcVd);
      break;
    case 'X':
      RunClipboardCommand(&G, geaCutVd, G.CheckCutAction(), CutGridSelectionToClipboardProcVd);
      break;
    default:
      return false;
  }
  Key = 0;
  return true;
}

// With dghEnterAsTab Enter is the tab move.
bool TCustomDBGridVd::TKeyStepsVd::PlainCommandKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  const bool shift = Shift.Contains(ui::ssShift);
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  switch (Key) {
    case win::VK_RETURN:
      if (!G.OptionsVd().Contains(dghEnterAsTab)) return false;
      G.MoveCursor(shift ? gmPriorTabVd : gmNextTabVd, Shift);
      break;
    case win::VK_ESCAPE:
      EscapeKeyDown();
      break;
    case win::VK_INSERT:
      if (!shift) {
        if (dataSet->CanModify() && !G.ReadOnly() && G.Options().Contains(dgEditing)) {
          G.ClearSelectionIfNeeded();
          if (G.AllowedOperations().Contains(alopInsertVd))
            G.DataInsert();
          else if (G.AllowedOperations().Contains(alopAppendVd))
            G.DataAppend();
        }
      } else if (G.InplaceSearch().Searching) {
        AddClipboardToInplaceSearch();
      } else {
        RunClipboardCommand(&G, geaPasteVd, G.CheckPasteAction(), PasteGridFromClipboardProcVd);
      }
      break;
    case win::VK_DELETE:
      if (!shift) return false;
      RunClipboardCommand(&G, geaCutVd, G.CheckCutAction(), CutGridSelectionToClipboardProcVd);
      break;
    // A tree's nodes took these keys before; what is left is the row detail panel's, and
    // either way they are the grid's.
    case win::VK_MULTIPLY:
    case win::VK_ADD:
    case win::VK_SUBTRACT:
      G.FParts->RowDetail->NumKey(Key);
      break;
    case win::VK_F2:
      G.SetEditorMode(true);
      break;
    default:
      return false;
  }
  Key = 0;
  return true;
}

void TCustomDBGridVd::TKeyStepsVd::EscapeKeyDown() {
  G.DataLink()->Reset();
  if (G.Options().Contains(dgMultiSelect)) G.SelectedRows()->Clear();
  G.SelectionVd()->Clear();
  G.FMouse->Selecting = false;
  if (!G.Options().Contains(dgAlwaysShowEditor)) G.HideEditor();
  const TGridStateVd state = G.GridState();
  const TDBGridVdState ownState = G.PressState().State;
  if (state == gsRowSizingVd || state == gsColSizingVd || state == gsColMovingVd || ownState == dgsColSizing ||
      ownState == dgsRowMoving || ownState == dgsGroupPanelTitleMoving)
    G.CancelMode();
}

// --- Key press and characters.

void TCustomDBGridVd::KeyPress(char16_t& Key) {
  if (OptionsVd().Contains(dghEnterAsTab) && Key == u'\r') Key = u'\t';
  if (Key == u'\r' && !Options().Contains(dgAlwaysShowEditor)) DataLink()->UpdateRecord();
  TCustomDBAxisGridVd::KeyPress(Key);
  if (Key == 0) return;
  const bool due =
      (OptionsVd().Contains(dghPreferIncSearch) ||
       (OptionsVd().Contains(dghIncSearch) && Columns()->Count() > 0 && !CanEditColumnData(SelectedIndex()))) &&
      !Options().Contains(dgAlwaysShowEditor) && !IsInplaceEditorVisible();
  if (!(due || InplaceSearch().Searching) || Key < u' ' || !DataLink()->Active()) return;
  const db::TDataSetState state = DataLink()->DataSet()->State();
  if (state == db::dsEdit || state == db::dsInsert || state == db::dsSetKey) return;
  const rtl::String text = FKeys->CompleteKeyPress.empty() ? rtl::String(1, Key) : FKeys->CompleteKeyPress;
  if (InplaceSearch().Searching)
    StartInplaceSearch(text, InplaceSearch().TimeOut, ltdAllVd);
  else
    StartInplaceSearch(text, FirstIncSearchTimeOut, ltdAllVd);
  Key = 0;
}

void TCustomDBGridVd::CharTyped(ui::TMessage& Message) {
  auto ch = static_cast<char16_t>(Message.WParam);
  const rtl::Char separator = rtl::FormatSettings().DecimalSeparator;
  if (ch == u'.' && separator != u'.' && dynamic_cast<db::TNumericField*>(SelectedField()) != nullptr) {
    ch = separator;
    Message.WParam = ch;
  }
  FKeys->CompleteKeyPress = rtl::String(1, ch);
  rtl::ScopeExit forget([this] { FKeys->CompleteKeyPress.clear(); });
  // The filter row's editor takes the typed characters while the keyboard is in the row.
  if (FilterEditMode() && (ch >= u' ' || ch == u'\b')) {
    if (TInplaceFilterEditVd* edit = FilterEdit(); edit != nullptr && edit->HandleAllocated()) {
      win::PostMessage(edit->Handle(), win::WM_CHAR, Message.WParam, Message.LParam);
      Message.Result = 0;
      return;
    }
  }
  bool pair = false;
  win::MSG next{};
  win::MSG quit{};
  if (rtl::IsHighSurrogate(ch) && HandleAllocated() &&
      win::PeekMessage(next, Handle(), win::WM_CHAR, win::WM_CHAR, win::PM_NOREMOVE) &&
      rtl::IsLowSurrogate(static_cast<char16_t>(next.wParam)) &&
      !win::PeekMessage(quit, 0, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE)) {
    FKeys->CompleteKeyPress += static_cast<char16_t>(next.wParam);
    pair = true;
  }
  TColumnVd* column = ColumnOrNil(Columns(), SelectedIndex());
  if (ch == u' ' && IsValueStepColumn(column) && !Options().Contains(dgRowSelect)) {
    DoKeyPress(Message);
    if (column->CanModify(false))
      column->SetNextFieldValue(ui::KeyboardStateToShiftState().Contains(ui::ssShift) ? -1 : 1);
    return;
  }
  if (!DataLink()->Active()) {
    TCustomDBAxisGridVd::CharTyped(Message);
    return;
  }
  const bool searchKey = ch >= u' ' || ch == u'\b';
  const bool searches = InplaceSearch().Searching ||
                        (OptionsVd().Contains(dghIncSearch) && !CanEditColumnData(SelectedIndex())) ||
                        (OptionsVd().Contains(dghPreferIncSearch) && !Options().Contains(dgAlwaysShowEditor) &&
                         !IsInplaceEditorVisible());
  // The tree's nodes and the row detail panel take *, + and - as keys, which then open no
  // editor.
  const bool panelKey =
      RowDetailPanel() != nullptr && RowDetailPanel()->Active() && (ch == u'*' || ch == u'+' || ch == u'-');
  if ((searches && searchKey && DataLink()->DataSet()->State() == db::dsBrowse) || panelKey ||
      TKeyStepsVd(*this).TreeNodeChar(ch))
    DoKeyPress(Message);
  else
    TCustomDBAxisGridVd::CharTyped(Message);
  if (pair && Message.WParam == 0) RemovePendingMessageVd(Handle(), win::WM_CHAR);
}

const rtl::String& TCustomDBGridVd::GetCompleteKeyPress() const {
  return FKeys->CompleteKeyPress;
}

}  // namespace vd
