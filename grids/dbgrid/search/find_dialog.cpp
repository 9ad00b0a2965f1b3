// TDBGridVdFindDlg: the find dialog's children as its resource lays them out, its texts,
// showing it for a grid, "Find next", and the unit that hands grids its show procedure.

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/find_dialog.h"

#include <utility>

#include "components/base/language_consts.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/edit/check_box/db_check_box.h"
#include "grids/axis/locate_text.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// The dialog ShowDBGridVdFindDialog made; Destroy clears the pointer, so a later show makes a new
// one.
TDBGridVdFindDlg* g_findDialog = nullptr;
// Initialize calls not yet matched by a Finalize; the first sets the show procedure and the last
// match takes it away.
int g_findDlgsInitCount = 0;

// The dataset a grid searches when there is one to search.
db::TDataSet* ActiveDataSet(TCustomDBGridVd* Grid) {
  if (Grid == nullptr) return nullptr;
  db::TDataSource* source = Grid->DataSource();
  db::TDataSet* data = source != nullptr ? source->DataSet() : nullptr;
  // No grid, no source, no dataset and a closed dataset all give nil, so callers have one pointer
  // to test.
  return data != nullptr && data->Active() ? data : nullptr;
}

// A list's items replaced by Texts, its chosen item kept and its change event left silent.
void ReplaceItems(TDBComboBoxVd* Box, std::initializer_list<rtl::String> Texts) {
  const rtl::Integer index = Box->ItemIndex();
  const ui::TNotifyEvent change = Box->OnChange();
  Box->SetOnChange(nullptr);
  rtl::TStrings* items = Box->Items();
  rtl::Integer i = 0;
  for (const rtl::String& text : Texts) {
    // The first fill adds the items and later ones overwrite them in place, so reloading the
    // captions doesn't lengthen the list.
    if (i < items->Count())
      items->SetStrings(i, text);
    else
      items->Add(text);
    ++i;
  }
  // Passing through -1 makes the next call a real change of index even though the choice is the
  // same, now with a new text.
  Box->SetItemIndex(-1);
  Box->SetItemIndex(index);
  Box->SetOnChange(change);
}

}  // namespace

// --- Making.

void TDBGridVdFindDlg::Construct() {
  ui::TForm::Construct();
  CreateChildren();
}

void TDBGridVdFindDlg::CreateChildren() {
  // The compiled-in resource, written out.
  SetName(u"DBGridVdFindDlg");
  SetBorderStyle(ui::bsDialog);
  SetPosition(ui::poScreenCenter);
  SetKeyPreview(true);
  Font()->SetName(u"MS Sans Serif");
  Font()->SetHeight(-11);
  SetClientWidth(505);
  SetClientHeight(150);

  struct TLabelRow {
    ui::TLabel** Field;
    const char16_t* Name;
    int Left, Top;
  };
  // Each row holds the address of a member, so one loop both makes the control and stores it.
  // Despite its prefix, cbMatchType is a label; the list beside it is cbMatchinType.
  for (const TLabelRow& row : {TLabelRow{&Label1, u"Label1", 10, 12}, TLabelRow{&Label2, u"Label2", 10, 35},
                               TLabelRow{&cbMatchType, u"cbMatchType", 10, 58}, TLabelRow{&Label3, u"Label3", 10, 82},
                               TLabelRow{&Label4, u"Label4", 10, 128}}) {
    auto* label = rtl::Create<ui::TLabel>(this);
    *row.Field = label;
    label->SetName(row.Name);
    label->SetParent(this);
    label->SetLeft(row.Left);
    label->SetTop(row.Top);
  }

  struct TComboRow {
    TDBComboBoxVd** Field;
    const char16_t* Name;
    int Left, Top, Width;
    void (TDBGridVdFindDlg::*Change)(rtl::TObject*);
  };
  // Choosing another item in cbFindIn rebuilds the list of columns to search; a change in the
  // other boxes only starts the search afresh.
  for (const TComboRow& row :
       {TComboRow{&cbText, u"cbText", 88, 9, 316, &TDBGridVdFindDlg::cbTextChange},
        TComboRow{&cbFindIn, u"cbFindIn", 88, 32, 192, &TDBGridVdFindDlg::cbFindInChange},
        TComboRow{&cbMatchinType, u"cbMatchinType", 88, 55, 144, &TDBGridVdFindDlg::cbTextChange},
        TComboRow{&cbFindDirection, u"cbFindDirection", 88, 79, 144, &TDBGridVdFindDlg::cbTextChange},
        TComboRow{&dbcTreeFindRange, u"dbcTreeFindRange", 88, 124, 145, &TDBGridVdFindDlg::cbTextChange}}) {
    auto* box = rtl::Create<TDBComboBoxVd>(this);
    *row.Field = box;
    box->SetName(row.Name);
    box->SetParent(this);
    box->SetBounds(row.Left, row.Top, row.Width, 21);
    if (row.Change != nullptr) box->SetOnChange(rtl::TNotifyEvent(this, row.Change));
  }
  for (TDBComboBoxVd* box : {cbText, cbFindIn}) {
    box->DropDownBox()->SetRows(17);
    box->DropDownBox()->SetSizable(true);
  }

  struct TCheckRow {
    TDBCheckBoxVd** Field;
    const char16_t* Name;
    int Left;
  };
  for (const TCheckRow& row : {TCheckRow{&cbCharCase, u"cbCharCase", 88}, TCheckRow{&cbUseFormat, u"cbUseFormat", 260}}) {
    auto* box = rtl::Create<TDBCheckBoxVd>(this);
    *row.Field = box;
    box->SetName(row.Name);
    box->SetParent(this);
    box->SetBounds(row.Left, 105, 144, 17);
    // Any change of what is searched for starts from the top again with direction All.
    box->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::cbTextChange));
  }
  cbUseFormat->SetChecked(true);

  bFind = rtl::Create<ui::TButton>(this);
  bFind->SetName(u"bFind");
  bFind->SetParent(this);
  bFind->SetBounds(413, 9, 82, 25);
  bFind->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::bFindClick));
  bCancel = rtl::Create<ui::TButton>(this);
  bCancel->SetName(u"bCancel");
  bCancel->SetParent(this);
  bCancel->SetBounds(413, 37, 82, 25);
  bCancel->SetCancel(true);
  // The modal result ends a modal run only; for a dialog shown with Show it is bCancelClick that
  // closes the form.
  bCancel->SetModalResult(ui::mrCancel);
  bCancel->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::bCancelClick));
  // After the four lists and the two tick boxes, before the tree range.
  bFind->SetTabOrder(6);

  // Hooked up after the children are made, because FormCreate fills and sets them.
  SetOnCreate(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::FormCreate));
  SetOnDestroy(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::FormDestroy));
  SetOnKeyDown(ui::TKeyEvent(this, &TDBGridVdFindDlg::FormKeyDown));
}

void TDBGridVdFindDlg::Destroy() {
  // Another instance of this class may be freed without losing the shared one. Letting go of the
  // grid before the base Destroy withdraws the free notification, so the grid keeps no link to a
  // dead form.
  if (g_findDialog == this) g_findDialog = nullptr;
  SetGrid(nullptr);
  ui::TForm::Destroy();
}

void TDBGridVdFindDlg::LoadCaptions() {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  SetCaption(texts->DBGridVdFindDlg_Caption());
  Label1->SetCaption(texts->DBGridVdFindDlg_FindWhat());
  Label2->SetCaption(texts->DBGridVdFindDlg_FindIn());
  cbMatchType->SetCaption(texts->DBGridVdFindDlg_Match());
  Label3->SetCaption(texts->DBGridVdFindDlg_Search());
  Label4->SetCaption(texts->DBGridVdFindDlg_FindInTree());
  bFind->SetCaption(texts->DBGridVdFindDlg_FindNext());
  bCancel->SetCaption(texts->DBGridVdFindDlg_Close());
  // The order of the items in these three lists is a contract with bFindClick, which reads only
  // their indexes: matching 1 is the whole field and 2 the beginning, direction 0 is up and 1
  // down, and the tree ranges run from 0 to 3. cbTextChange also takes direction 0 for up.
  ReplaceItems(cbMatchinType, {texts->DBGridVdFindDlg_FromAnyPart(), texts->DBGridVdFindDlg_WholeField(),
                               texts->DBGridVdFindDlg_FromBeging()});
  ReplaceItems(cbFindDirection, {texts->DBGridVdFindDlg_Direction_Up(), texts->DBGridVdFindDlg_Direction_Down(),
                                 texts->DBGridVdFindDlg_Direction_All()});
  cbCharCase->SetCaption(texts->DBGridVdFindDlg_MatchCase());
  cbUseFormat->SetCaption(texts->DBGridVdFindDlg_MatchFormat());
  ReplaceItems(dbcTreeFindRange,
               {texts->DBGridVdFindDlg_TreeRange_InAllNodes(), texts->DBGridVdFindDlg_TreeRange_InExpandedNodes(),
                texts->DBGridVdFindDlg_TreeRange_InCurrentLevel(), texts->DBGridVdFindDlg_TreeRange_InCurrentNode()});
}

void TDBGridVdFindDlg::Dispatch(ui::TMessage& Message) {
  ui::TForm::Dispatch(Message);
  // bCancel is the last child CreateChildren makes, so once it is set every control LoadCaptions
  // touches exists. A settings message arriving earlier is passed over.
  if (Message.Msg == win::WM_WININICHANGE && bCancel != nullptr) LoadCaptions();
}

void TDBGridVdFindDlg::FormCreate(rtl::TObject*) {
  // The height with the tree range row included, kept because Execute cuts the form shorter for a
  // table that is not a tree.
  FSourceHeight = Height();
  LoadCaptions();
  // The defaults are any part of the field, direction All and all nodes. They come after
  // LoadCaptions, since until then the lists have no items to choose.
  cbMatchinType->SetItemIndex(0);
  cbFindDirection->SetItemIndex(2);
  dbcTreeFindRange->SetItemIndex(0);
}

void TDBGridVdFindDlg::FormDestroy(rtl::TObject*) { rtl::FreeAndNil(FFindColumnsList); }

// --- The grid.

void TDBGridVdFindDlg::SetGrid(TCustomDBGridVd* Value) {
  // The early return keeps the free notification registered once per grid. On a real change it
  // moves from the old grid to the new one, so only the current grid's end reaches Notification.
  if (Value == FGrid) return;
  if (FGrid != nullptr) FGrid->RemoveFreeNotification(this);
  FGrid = Value;
  if (FGrid != nullptr) FGrid->FreeNotification(this);
}

void TDBGridVdFindDlg::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TForm::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || AComponent == nullptr || AComponent != FGrid) return;
  // The columns the lists point at go with their grid: nothing may reach them afterwards.
  FGrid = nullptr;
  FColumnFields.clear();
  if (FFindColumnsList != nullptr) FFindColumnsList->Clear();
  FCurInListColIndex = -1;
  if (cbFindIn != nullptr) {
    // With the handler in place, a change reported here would run FillFindColumnsList, which
    // chooses an item again in a list that is being emptied.
    const ui::TNotifyEvent change = cbFindIn->OnChange();
    cbFindIn->SetOnChange(nullptr);
    cbFindIn->SetItemIndex(-1);
    cbFindIn->Items()->Clear();
    cbFindIn->KeyItems()->Clear();
    cbFindIn->SetOnChange(change);
  }
  // A shown dialog has nothing left to search, so it closes; one that is itself being destroyed
  // must not be closed on the way.
  if (!ComponentState().Contains(rtl::csDestroying) && (Visible() || FormState().Contains(ui::fsModal))) Close();
}

TColumnVd* TDBGridVdFindDlg::ItemColumn(rtl::Integer Index) const {
  if (FGrid == nullptr || Index < 0 || Index >= cbFindIn->Items()->Count()) return nullptr;
  // A column the program took out of the grid since the list was filled counts as none; the
  // item's object is only compared, as it may be gone.
  const rtl::TObject* object = cbFindIn->Items()->Objects(Index);
  // The item for all columns was added without an object, so it too ends as nil: with three
  // columns offered, index 3 is that item and matches none.
  TDBGridColumnsVd* columns = FGrid->Columns();
  for (rtl::Integer i = 0; object != nullptr && i < columns->Count(); ++i)
    if (static_cast<rtl::TObject*>(columns->Columns(i)) == object) return columns->Columns(i);
  return nullptr;
}

// --- Showing.

void TDBGridVdFindDlg::Execute(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String&,
                               const TColumnFieldsArrVd& ColumnFields, bool Modal) {
  bool tree = false;
  if (db::TDataSet* data = ActiveDataSet(AGrid)) {
    void* answer = nullptr;
    if (data->QueryInterface(db::IID_IMemTableVd, &answer) == rtl::S_OK)
      tree = static_cast<IMemTableVd*>(answer)->IsTreeViewActive();
  }
  // The tree range row is the lowest one. Making the client area end at the top of its box, 124 of
  // the full 150, cuts the row off, and the two controls are hidden as well so that they can't
  // take the focus.
  if (tree)
    SetHeight(FSourceHeight);
  else
    SetClientHeight(dbcTreeFindRange->Top());
  Label4->SetVisible(tree);
  dbcTreeFindRange->SetVisible(tree);

  FCurInListColIndex = -1;
  cbText->SetText(Text);
  SetGrid(AGrid);
  // FillColumnsList reads both the grid and these fields, so both are set before it runs.
  FColumnFields = ColumnFields;
  FillColumnsList();

  // The selected column is looked up by its title, and the first item with that caption is taken.
  // If the column is not offered, for instance because it is hidden, the index stays -1 and
  // FillFindColumnsList turns that into the item for all columns.
  rtl::Integer index = -1;
  if (FGrid != nullptr) {
    const rtl::Integer selected = FGrid->SelectedIndex();
    TDBGridColumnsVd* columns = FGrid->Columns();
    if (selected >= 0 && selected < columns->Count())
      index = cbFindIn->Items()->IndexOf(columns->Columns(selected)->Title()->Caption());
  }
  cbFindIn->SetItemIndex(index);

  FIsFirstTry = true;
  // ShowModal refuses a form that is already visible, so a dialog still open from an earlier call
  // is closed before it is shown in the new mode.
  if (Visible() || FormState().Contains(ui::fsModal)) Close();
  SetActiveControl(cbText);
  // Comes after the column box has its choice, because the list of columns to search is built from
  // it.
  FillFindColumnsList();
  if (Modal) {
    SetFormStyle(ui::fsNormal);
    ShowModal();
  } else {
    SetFormStyle(ui::fsStayOnTop);
    Show();
    SetFocus();
  }
}

void TDBGridVdFindDlg::FillColumnsList() {
  // The handler is off while the box is refilled, so that no column list is built from a
  // half-filled box; Execute calls FillFindColumnsList itself later.
  cbFindIn->SetOnChange(nullptr);
  rtl::TStrings* items = cbFindIn->Items();
  items->Clear();
  if (!FColumnFields.empty()) {
    for (const TColumnFieldItemVd& item : FColumnFields) items->AddObject(item.Caption, item.Column);
  } else if (FGrid != nullptr) {
    TDBGridColumnsVd* columns = FGrid->Columns();
    for (rtl::Integer i = 0; i < columns->Count(); ++i)
      if (TColumnVd* column = columns->Columns(i); column->Visible())
        items->AddObject(column->Title()->Caption(), column);
  }
  // This item must stay last: FillFindColumnsList and bFindClick know it only by its position.
  // With two columns offered they are items 0 and 1, and this one is 2.
  items->Add(VoDidLanguageConsts()->FindItemNameAllVd());
  cbFindIn->KeyItems()->Assign(items);
  cbFindIn->SetOnChange(rtl::TNotifyEvent(this, &TDBGridVdFindDlg::cbFindInChange));
}

void TDBGridVdFindDlg::FillFindColumnsList() {
  if (FFindColumnsList == nullptr) FFindColumnsList = rtl::Create<TColumnsVdList>();
  FFindColumnsList->Clear();
  rtl::TStrings* items = cbFindIn->Items();
  const rtl::Integer last = items->Count() - 1;
  // No choice counts as all columns, and the box is made to show it.
  if (cbFindIn->ItemIndex() < 0) cbFindIn->SetItemIndex(last);
  const rtl::Integer chosen = cbFindIn->ItemIndex();
  if (chosen == last) {
    // Stops short of the last item, which stands for no column. Columns that have left the grid
    // since the box was filled are skipped.
    for (rtl::Integer i = 0; i < last; ++i)
      if (TColumnVd* column = ItemColumn(i)) FFindColumnsList->Add(column);
  } else if (TColumnVd* column = ItemColumn(chosen)) {
    FFindColumnsList->Add(column);
  }
  // The start position depends on the number of columns in the list, so it is worked out again for
  // the new list.
  cbTextChange(cbFindIn);
}

// --- Handlers.

void TDBGridVdFindDlg::cbFindInChange(rtl::TObject*) { FillFindColumnsList(); }

void TDBGridVdFindDlg::cbTextChange(rtl::TObject*) {
  FIsFirstTry = true;
  // Until the first Execute there is no column list. The return also covers a change event during
  // CreateChildren, when cbFindDirection may not have been made yet.
  if (FFindColumnsList == nullptr) return;
  // An upward search starts from the last column: with four columns in the list the index is 3.
  // The other directions start from 0.
  FCurInListColIndex = cbFindDirection->ItemIndex() == 0 ? FFindColumnsList->Count() - 1 : 0;
}

void TDBGridVdFindDlg::bCancelClick(rtl::TObject*) { Close(); }

void TDBGridVdFindDlg::FormKeyDown(rtl::TObject*, win::WORD& Key, ui::TShiftState) {
  if (Key != win::VK_RETURN && Key != win::VK_ESCAPE) return;
  ui::TWinControl* active = ActiveControl();
  // A control that needs Enter or Escape for itself answers nonzero, and the dialog then leaves
  // the key to it.
  if (active != nullptr && active->Perform(win::CM_WANTSPECIALKEY, Key, 0) != 0) return;
  // In a modal run Escape is left to bCancel, the form's cancel button.
  if (Key == win::VK_ESCAPE && !FormState().Contains(ui::fsModal)) Close();
  if (Key == win::VK_RETURN) bFindClick(this);
  cbText->SetModified(false);
}

void TDBGridVdFindDlg::bFindClick(rtl::TObject*) {
  // GetKeyState sets the high bit of its result while the key is down, which makes the value
  // negative.
  const bool ctrl = win::GetKeyState(win::VK_CONTROL) < 0;
  const rtl::String text = cbText->Text();
  // The text joins the box's list once, and before the dataset test, so it is remembered even when
  // there is nothing to search.
  if (cbText->Items()->IndexOf(text) < 0) cbText->Items()->Add(text);
  // Also guards the use of FGrid below: without a grid there is no active dataset.
  if (ActiveDataSet(FGrid) == nullptr) return;

  TLocateTextOptionsVd options;
  // The tick box asks for matching case while the option asks for ignoring it, hence the negation.
  if (!cbCharCase->Checked()) options.Include(ltoCaseInsensitiveVd);
  if (cbUseFormat->Checked()) options.Include(ltoMatchFormatVd);
  const rtl::Integer chosen = cbFindIn->ItemIndex();
  if (chosen >= 0 && chosen == cbFindIn->Items()->Count() - 1) options.Include(ltoAllFieldsVd);

  TLocateTextDirectionVd direction = ltdAllVd;
  switch (cbFindDirection->ItemIndex()) {
    case 0: direction = ltdUpVd; break;
    case 1: direction = ltdDownVd; break;
    default: break;
  }
  // Ctrl turns the search round: Up becomes Down, and both Down and All become Up.
  if (ctrl) direction = direction == ltdUpVd ? ltdDownVd : ltdUpVd;
  // After a hit, All goes on as Down, so the next search continues from the hit instead of
  // starting over. With All chosen, the first click sends ltdAllVd, clicks after a hit send
  // ltdDownVd, and a change of text or options brings ltdAllVd back. Coming after the Ctrl step,
  // this leaves a reversed search alone.
  if (!FIsFirstTry && direction == ltdAllVd) direction = ltdDownVd;

  TLocateTextMatchingVd matching = ltmAnyPartVd;
  if (cbMatchinType->ItemIndex() == 1) matching = ltmWholeVd;
  if (cbMatchinType->ItemIndex() == 2) matching = ltmFromBegingVd;

  rtl::String fieldName;
  // For the item for all columns the name stays empty, and ltoAllFieldsVd carries the choice
  // instead.
  if (TColumnVd* column = ItemColumn(chosen)) fieldName = column->FieldName();

  TLocateTextTreeFindRangeVd range = lttInAllNodesVd;
  // Read even when the box is hidden, so a table that is not a tree is searched with whatever
  // range was chosen last.
  switch (dbcTreeFindRange->ItemIndex()) {
    case 1: range = lttInExpandedNodesVd; break;
    case 2: range = lttInCurrentLevelVd; break;
    case 3: range = lttInCurrentNodeVd; break;
    default: break;
  }

  // Only a hit ends the first try. A miss leaves the flag as it was, so a search with All that
  // found nothing runs as All again.
  if (FGrid->LocateText(fieldName, text, options, direction, matching, range, 0, TCheckColumnValueAcceptEventVd()))
    FIsFirstTry = false;
}

// --- The shared dialog and the unit.

TDBGridVdFindDlg* DBGridVdFindDlg() { return g_findDialog; }

void ShowDBGridVdFindDialog(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String& ColumnFieldName,
                            const TColumnFieldsArrVd& ColumnFields, bool Modal) {
  // Since the same dialog is used again, the texts searched for and the ticked options carry over
  // from one grid to the next.
  if (g_findDialog == nullptr) g_findDialog = rtl::Create<TDBGridVdFindDlg>(ui::Application());
  g_findDialog->Execute(AGrid, Text, ColumnFieldName, ColumnFields, Modal);
}

void InitializeDBGridVdFindDlgs() {
  // Only the call that finds the count at 0 sets the procedure; later ones just add to the count.
  if (g_findDlgsInitCount++ != 0) return;
  FindDialogProcVd = &ShowDBGridVdFindDialog;
}

void FinalizeDBGridVdFindDlgs() {
  // A call without a matching Initialize returns before the count can go below 0.
  if (g_findDlgsInitCount == 0 || --g_findDlgsInitCount != 0) return;
  // A different procedure put there in the meantime is left in place.
  if (FindDialogProcVd == &ShowDBGridVdFindDialog) FindDialogProcVd = nullptr;
}

}  // namespace vd
