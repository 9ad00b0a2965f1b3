// The axis grid's gates on its in-place editor: whether the editor may show, take a key or
// modify the data, re-reading it without closing an open list, the messages that concern
// it, and the holder side of edits that serve as cell editors.

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/lookup_data.h"
#include "components/tools/data/field_text.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace vd {

void TDBAxisGridInplaceEdit::UserTextChanged() {
  FUserTextChanged = true;
  UpdateImageIndex();
}

bool FieldCanModifyForGridVd(db::TField* Field) {
  if (Field->FieldKind() != db::fkLookup) return Field->CanModify();
  if (Field->KeyFields().empty() || Field->DataSet() == nullptr) return false;
  std::vector<db::TField*> keys;
  Field->DataSet()->GetFieldList(keys, Field->KeyFields());
  return FieldsArrCanModifyVd(keys);
}

namespace {

bool GatesIsMemoKind(db::TFieldType Type) {
  return Type == db::ftMemo || Type == db::ftOraClob || Type == db::ftWideMemo;
}

}  // namespace

TInplaceEdit* TCustomDBAxisGridVd::CreateInplaceEdit() { return rtl::Create<TDBAxisGridInplaceEdit>(this); }

TDBAxisGridInplaceEdit* TCustomDBAxisGridVd::AxisInplaceEditor() const {
  return dynamic_cast<TDBAxisGridInplaceEdit*>(InplaceEditor());
}

bool TCustomDBAxisGridVd::IsInplaceEditorVisible() const {
  return InplaceEditor() != nullptr && InplaceEditor()->Visible();
}

TAxisBarVd* TCustomDBAxisGridVd::SelectedAxisBar() {
  const rtl::Integer index = SelectedIndex();
  return index >= 0 && index < FAxisBars->Count() ? FAxisBars->AxisBar(index) : nullptr;
}

bool TCustomDBAxisGridVd::CanEditShow() {
  if (FLayout.Lock != 0 || !TCustomGridVd::CanEditShow()) return false;
  TAxisBarVd* bar = SelectedAxisBar();
  return bar != nullptr && FDataLink->Active() && bar->CellTextEditing();
}

bool TCustomDBAxisGridVd::CanEditAcceptKey(char16_t Key) {
  TDBAxisGridInplaceEdit* editor = AxisInplaceEditor();
  const bool stored = editor != nullptr && editor->ReadOnlyStored();
  TAxisBarVd* bar = SelectedAxisBar();
  db::TField* field = bar != nullptr ? bar->Field() : nullptr;
  if (!FDataLink->Active() || field == nullptr) return stored && !editor->ReadOnly();
  const bool writable = stored ? !editor->ReadOnly() : true;
  // A key list maps whatever text is typed to its keys, so the field's own character rules
  // do not apply.
  if (bar->KeyList()->Count() > 0) return writable;
  return writable && field->IsValidChar(Key);
}

bool TCustomDBAxisGridVd::CanEditModify() { return false; }

bool TCustomDBAxisGridVd::CanModifyCellData() {
  bool result = false;
  TDBAxisGridInplaceEdit* editor = AxisInplaceEditor();
  // An editor made read-only or writable for this very cell overrides the grid's rules.
  if (editor != nullptr && editor->Visible() && editor->ReadOnlyStored()) {
    result = !editor->ReadOnly();
    if (!result) return false;
    if (FDataLink->Active() && FDataLink->Edit()) FDataLink->Modified();
  }
  if (FEditRights.ReadOnly || !FDataLink->Active() || FDataLink->ReadOnly()) return result;
  TAxisBarVd* bar = SelectedAxisBar();
  if (bar == nullptr) return false;
  bool fieldOk = false;
  if (bar->LookupParams()->LookupActive()) {
    fieldOk = FieldsArrCanModifyVd(bar->LookupParams()->KeyFields());
  } else if (db::TField* field = bar->Field(); field != nullptr && FieldCanModifyForGridVd(field)) {
    fieldOk = !field->IsBlob() || static_cast<bool>(field->OnSetText()) ||
              (GatesIsMemoKind(field->DataType()) && FLook.DrawMemoText);
  }
  if (!fieldOk) return false;
  if (!bar->ReadOnly() && bar->TextEditing() && bar->CanModify(false)) {
    FDataLink->Edit();
    const bool editing = FDataLink->Editing();
    if (editing) FDataLink->Modified();
    return editing;
  }
  return true;
}

void TCustomDBAxisGridVd::InvalidateEditor() {
  TDBAxisGridInplaceEdit* editor = AxisInplaceEditor();
  if (editor != nullptr) editor->SetReadOnlyStored(false);
  if (editor == nullptr || !editor->ListVisible()) {
    TCustomGridVd::InvalidateEditor();
    return;
  }
  // Re-reading the text hides and reloads the editor; its open list must survive that.
  editor->SetLockCloseList(true);
  rtl::ScopeExit unlock([editor] { editor->SetLockCloseList(false); });
  TCustomGridVd::InvalidateEditor();
}

// --- Messages.

// Esc then cancels the edit in the grid instead of closing the dialog.
bool TCustomDBAxisGridVd::IsSpecialKeyWanted(rtl::Word Key) {
  return TCustomGridVd::IsSpecialKeyWanted(Key) ||
         (Key == win::VK_ESCAPE && FDataLink->Active() && FDataLink->DataSet()->Modified());
}

void TCustomDBAxisGridVd::WMImeStartComposition(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  ShowEditor();
}

// The editor's text changes reach it as the user's own.
void TCustomDBAxisGridVd::WMCommand(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  TDBAxisGridInplaceEdit* editor = AxisInplaceEditor();
  const auto from = static_cast<win::HWND>(Message.LParam);
  if (editor != nullptr && win::HIWORD(Message.WParam) == win::EN_CHANGE && from != 0 &&
      editor->HandleAllocated() && (from == editor->Handle() || win::IsChild(editor->Handle(), from)))
    editor->UserTextChanged();
}

// --- The holder of edits that serve as cell editors.

bool TCustomDBAxisGridVd::EditorCanModify(ui::TControl*) { return CellEditorCanModify(); }

void TCustomDBAxisGridVd::GetEditorMouseDownInfo(ui::TPoint& Pos, int& Time) {
  gfx::TPoint pos;
  rtl::Integer time = 0;
  FetchDownMouseMessage(pos, time);
  Pos = pos;
  Time = static_cast<int>(time);
}

void TCustomDBAxisGridVd::EditorWndProc(ui::TControl*, ui::TMessage& Message) { CellEditorWndProc(Message); }

void TCustomDBAxisGridVd::EditorKeyDown(ui::TControl*, win::WORD& Key, ui::TShiftState Shift) {
  CellEditorKeyDown(Key, Shift);
}

void TCustomDBAxisGridVd::EditorKeyPress(ui::TControl*, char16_t& Key) { CellEditorKeyPress(Key); }

void TCustomDBAxisGridVd::EditorKeyUp(ui::TControl*, win::WORD& Key, ui::TShiftState Shift) {
  CellEditorKeyUp(Key, Shift);
}

void TCustomDBAxisGridVd::FocusEditorWindow(ui::TWinControl* Control) { SetFocusInternally(Control); }

rtl::HRESULT TCustomDBAxisGridVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IInplaceEditHolderVd) {
    *Obj = static_cast<IInplaceEditHolderVd*>(this);
    return rtl::S_OK;
  }
  return TCustomGridVd::QueryInterface(IID, Obj);
}

}  // namespace vd
