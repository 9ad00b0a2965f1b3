// TCustomDBRichEditVd: life cycle, the text in step with the field, editing started on
// demand, keys, messages and streaming.

#include "components/edit/rich_edit/db_rich_edit.h"

#include <utility>

#include "components/tools/editors/rich_edit_form.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

bool RichEditIsBlobField(const db::TField* Field) { return Field != nullptr && Field->IsBlob(); }

}  // namespace

// --- Life cycle.

void TCustomDBRichEditVd::Construct() {
  ui::TCustomRichEdit::Construct();
  // The qualified call sets the window's own flag. The class's SetReadOnly works through
  // FDataLink, which does not exist yet.
  ui::TCustomRichEdit::SetReadOnly(true);
  FDataLink = rtl::Create<TFieldDataLinkVd>();
  FDataLink->SetControl(this);
  FDataLink->SetOnDataChange({this, &TCustomDBRichEditVd::DataChange});
  FDataLink->SetOnEditingChange({this, &TCustomDBRichEditVd::EditingChange});
  FDataLink->SetOnUpdateData({this, &TCustomDBRichEditVd::UpdateData});

  // The box has no owner, so Destroy has to free it.
  FButtonsBox = rtl::Create<TEditButtonsBoxVd>(nullptr);
  FButtonsBox->SetBounds(0, 0, 0, 0);
  FButtonsBox->ui::TControl::SetVisible(false);
  FButtonsBox->SetParent(this);
  FButtonsBox->SetOnDown({this, &TCustomDBRichEditVd::EditButtonDown});
  FButtonsBox->SetOnClick({this, &TCustomDBRichEditVd::EditButtonClick});
  FButtonsBox->SetOnMouseMove({this, &TCustomDBRichEditVd::EditButtonMouseMove});
  FButtonsBox->SetOnMouseUp({this, &TCustomDBRichEditVd::EditButtonMouseUp});
  FButtonsBox->SetOnCreateEditButtonControl({this, &TCustomDBRichEditVd::CreateEditButtonControl});
  CreateEditButtons();
  // The collection exists only after CreateEditButtons, so its handlers can't be set earlier.
  FEditButtons->SetOnChanged({this, &TCustomDBRichEditVd::EditButtonsChanged});
  FEditButtons->SetOnRefComponentChanged({this, &TCustomDBRichEditVd::EditButtonRefComponentChanged});

  FDynProps = rtl::Create<TDynVarsVd>(this);
  FControlLabel = rtl::Create<TControlLabelVd>(this);
  // Lets Notification clear FControlLabel if the label is freed before the edit; otherwise Destroy
  // would free it a second time.
  FControlLabel->FreeNotification(this);
  FControlLabel->SetFocusControl(this);
  FControlLabelLocation = rtl::Create<TControlLabelLocationVd>(this);
}

void TCustomDBRichEditVd::Destroy() {
  // Set before anything is released: from here on Dispatch goes straight to the base class, and
  // Notification and the button handlers return early instead of touching freed members.
  FDestroying = true;
  FDataLink->SetDataSource(nullptr);
  // UpdateEditButtons has stored button pointers in the lines of the box, so the box lets go of
  // them before the collection is freed.
  FButtonsBox->ForgetEditButtons();
  // Each pointer is nulled before its object is freed, so code called back during the free meets
  // null and not a dying object.
  rtl::Free(std::exchange(FEditButtons, nullptr));
  FDataLink->SetControl(nullptr);
  rtl::Free(std::exchange(FDataLink, nullptr));
  rtl::Free(std::exchange(FButtonsBox, nullptr));
  rtl::Free(std::exchange(FDynProps, nullptr));
  rtl::Free(std::exchange(FControlLabel, nullptr));
  rtl::Free(std::exchange(FControlLabelLocation, nullptr));
  ui::TCustomRichEdit::Destroy();
}

// No reference is added for the caller: _AddRef and _Release return -1 and count nothing, so
// holding the interface does not keep the edit alive.
rtl::HRESULT TCustomDBRichEditVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IControlLabelOwnerVd) {
    *Obj = static_cast<IControlLabelOwnerVd*>(this);
    return rtl::S_OK;
  }
  return ui::TCustomRichEdit::QueryInterface(IID, Obj);
}

// Drops each reference this edit holds to a component that is being freed: data source, label, and
// the menu and four image lists of every button. The null checks cover calls that come while
// Construct is still running.
void TCustomDBRichEditVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TCustomRichEdit::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || FDestroying) return;
  if (FDataLink != nullptr && AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent == FControlLabel) FControlLabel = nullptr;
  if (FEditButtons != nullptr)
    for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i) {
      TEditButtonVd* button = FEditButtons->EditButton(i);
      if (button->DropdownMenu() == AComponent) button->SetDropdownMenu(nullptr);
      TEditButtonImagesVd* images = button->Images();
      if (images->NormalImages() == AComponent) images->SetNormalImages(nullptr);
      if (images->HotImages() == AComponent) images->SetHotImages(nullptr);
      if (images->PressedImages() == AComponent) images->SetPressedImages(nullptr);
      if (images->DisabledImages() == AComponent) images->SetDisabledImages(nullptr);
    }
}

void TCustomDBRichEditVd::SetName(const rtl::String& Value) {
  ui::TCustomRichEdit::SetName(Value);
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
}

void TCustomDBRichEditVd::SetParent(ui::TWinControl* AParent) {
  ui::TCustomRichEdit::SetParent(AParent);
  // There is no label yet while the base class constructs itself, nor once it has been freed.
  if (FControlLabel == nullptr) return;
  FControlLabel->UpdateParent();
  FControlLabel->UpdateVisibility();
  FControlLabel->UpdateCaption();
}

void TCustomDBRichEditVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ui::TCustomRichEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  AdjustLabelBounds();
}

bool TCustomDBRichEditVd::ExecuteAction(ui::TBasicAction* Action) {
  // The data link gets the action only when the base class did not handle it.
  return ui::TCustomRichEdit::ExecuteAction(Action) || (FDataLink != nullptr && FDataLink->ExecuteAction(Action));
}

bool TCustomDBRichEditVd::UpdateAction(ui::TBasicAction* Action) {
  return ui::TCustomRichEdit::UpdateAction(Action) || (FDataLink != nullptr && FDataLink->UpdateAction(Action));
}

bool TCustomDBRichEditVd::UseRightToLeftAlignment() const {
  return DBUseRightToLeftAlignmentVd(this, FDataLink != nullptr ? Field() : nullptr);
}

// --- Properties.

void TCustomDBRichEditVd::SetDataSource(db::TDataSource* Value) {
  if (FDataLink->DataSource() == Value) return;
  FDataLink->SetDataSource(Value);
  // Asks to be told when the data source is freed, so that Notification can detach from it.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomDBRichEditVd::SetAutoDisplay(bool Value) {
  if (FAutoDisplay == Value) return;
  FAutoDisplay = Value;
  // Switching on fills the edit at once. Switching off leaves loaded content in place; the
  // placeholder appears with the next DataChange.
  if (Value) LoadMemo();
}

void TCustomDBRichEditVd::SetReadOnly(bool Value) {
  if (FDataLink->ReadOnly() == Value) return;
  FDataLink->SetReadOnly(Value);
  // The link holds the property, while the window has a read-only flag of its own that must be
  // worked out again.
  EditingChange(this);
}

rtl::String TCustomDBRichEditVd::RtfText() { return SaveRichTextVd(this); }

// At design time a bound edit ignores the call, since its text belongs to the field. Otherwise a
// bound dataset is put into edit mode first, then the text is shown and handed to the data link.
void TCustomDBRichEditVd::SetRtfText(const rtl::String& Value) {
  const bool independent = DataIndepended();
  if (ComponentState().Contains(rtl::csDesigning) && !independent) return;
  if (!independent && DataSource() != nullptr && DataSource()->DataSet() != nullptr) DataSource()->DataSet()->Edit();
  if (HandleAllocated())
    LoadRichText(Value);
  else
    FInternalRtfText = Value;
  // UpdateData is already storing the content, and going on would start a second store inside the
  // first.
  if (FDataPosting) return;
  FDataLink->UpdateOrReset([this] { UpdateData(this); });
}

// --- Data.

void TCustomDBRichEditVd::LoadRichText(const rtl::String& S) { LoadRichTextVd(this, S); }

// Loads a blob field's content once; FMemoLoaded makes further calls do nothing until DataChange
// clears it. For a field that isn't a blob it does nothing.
void TCustomDBRichEditVd::LoadMemo() {
  if (FMemoLoaded || !RichEditIsBlobField(Field())) return;
  try {
    LoadRichText(Field()->AsString());
    // Set only after the load, so that a change the window reports meanwhile finds the flag false
    // and Change does not mark the record as modified.
    FMemoLoaded = true;
  } catch (const rtl::EOutOfResources& E) {
    // The window refused the text: its error shows in place of it, which is not the
    // field's text.
    SetText(rtl::Format(u"(%s)", {E.Message()}));
    // Cleared after SetText, because a change reported for that text would have set it in Change.
    FMemoLoaded = false;
  }
  // The read-only state depends on FMemoLoaded, so it is worked out again after success and
  // failure alike.
  EditingChange(this);
}

void TCustomDBRichEditVd::UpdateData(rtl::TObject* Sender) {
  (void)Sender;
  if (DataIndepended() || Field() == nullptr) return;
  // Marks the store as running for SetRtfText; the old value comes back even if the field throws.
  rtl::TemporaryChange<bool> posting(FDataPosting, true);
  if (RichEditIsBlobField(Field()))
    Field()->SetAsString(RtfText());
  else
    Field()->SetAsString(Text());
}

// Shows the current state of the field. A plain field shows its text, a blob its content or,
// without auto display, its label in brackets, such as "(Notes)". With no field, a bound edit is
// emptied, or shows its name at design time, while an independent edit keeps its own text.
void TCustomDBRichEditVd::DataChange(rtl::TObject* Sender) {
  (void)Sender;
  db::TField* field = Field();
  if (field != nullptr && !field->IsBlob()) {
    // The editable form of the value appears only while the edit has the focus and the field can
    // be changed; otherwise the formatted one does.
    SetText(FFocused && FDataLink->CanModify() ? field->Text() : field->DisplayText());
    FMemoLoaded = true;
  } else if (field != nullptr && (FAutoDisplay || (FDataLink->Editing() && FMemoLoaded))) {
    // The content captured as editing starts is still the field's: keep the caret and the
    // selection where they are.
    if (FDataSave.empty() || FDataSave != field->AsString()) {
      // LoadMemo returns at once while this is true, so it must be cleared to force a reload.
      FMemoLoaded = false;
      LoadMemo();
    }
  } else if (field != nullptr) {
    SetText(rtl::Format(u"(%s)", {field->DisplayLabel()}));
    // The placeholder is not content: with the flag false the edit stays read-only in
    // EditingChange, and Enter or a double click loads the real text.
    FMemoLoaded = false;
  } else if (!DataIndepended()) {
    SetText(ComponentState().Contains(rtl::csDesigning) ? Name() : rtl::String());
    FMemoLoaded = false;
  }
  if (HandleAllocated())
    win::RedrawWindow(Handle(), nullptr, 0, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME);
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
}

void TCustomDBRichEditVd::EditingChange(rtl::TObject* Sender) {
  (void)Sender;
  if (DataIndepended())
    ui::TCustomRichEdit::SetReadOnly(ReadOnly());
  else
    ui::TCustomRichEdit::SetReadOnly(!(FDataLink->Editing() && FMemoLoaded));
}

// Called before any action that would alter the text; false means the action should be dropped.
// FDataSave holds the blob's text only while Edit runs, so a DataChange raised by the switch to
// editing can see that nothing differs and skip the reload.
bool TCustomDBRichEditVd::BeginEditing() {
  if (FDataLink->Editing()) return true;
  if (RichEditIsBlobField(Field())) FDataSave = Field()->AsString();
  // Runs on every way out, including an exception. A value left behind could make a later
  // DataChange skip a reload it needs.
  rtl::ScopeExit clear([this] { FDataSave.clear(); });
  return FDataLink->Edit();
}

void TCustomDBRichEditVd::Change() {
  // A change reported while the flag is false comes from loading or a placeholder, not from the
  // user, so the record is not marked as modified.
  if (FMemoLoaded) FDataLink->Modified();
  FMemoLoaded = true;
  ui::TCustomRichEdit::Change();
}

// --- Keys.

void TCustomDBRichEditVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  ui::TCustomRichEdit::KeyDown(Key, Shift);
  if (!FMemoLoaded) return;
  const bool edits = Key == win::VK_DELETE || Key == win::VK_BACK ||
                     (Key == win::VK_INSERT && Shift.Contains(ui::ssShift)) ||
                     ((Key == u'V' || Key == u'X') && Shift.Contains(ui::ssCtrl));
  // Zeroing the key discards it when the record can't be edited. Delete and Shift+Insert need this
  // check here because they produce no character for KeyPress.
  if (edits && !BeginEditing()) Key = 0;
}

void TCustomDBRichEditVd::KeyPress(char16_t& Key) {
  ui::TCustomRichEdit::KeyPress(Key);
  if (DataIndepended()) return;
  // While a placeholder is shown, every character is swallowed, and Enter (13) loads the content.
  if (!FMemoLoaded) {
    if (Key == 13) LoadMemo();
    Key = 0;
    return;
  }
  // Only printable characters are checked against the field; control codes go on to the switch.
  if (Key >= u' ' && Field() != nullptr && !Field()->IsValidChar(Key)) {
    win::MessageBeep(0);
    Key = 0;
    return;
  }
  switch (Key) {
    case 8:
    case 9:
    case 10:
    case 13:
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
      if (!BeginEditing()) Key = 0;
      return;
    case 27:
      FDataLink->Reset();
      return;
    default:
      if (Key >= u' ' && !BeginEditing()) Key = 0;
      return;
  }
}

// --- Messages.

void TCustomDBRichEditVd::WndProc(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN: {
      // A click moves the caret, which the window may report as a change of the text.
      SetChangeNotification(false);
      // Restores the notification even if the base handler throws; otherwise later typing would no
      // longer reach Change.
      rtl::ScopeExit restore([this] { SetChangeNotification(true); });
      ui::TCustomRichEdit::WndProc(Message);
      return;
    }
    default:
      ui::TCustomRichEdit::WndProc(Message);
  }
}

void TCustomDBRichEditVd::WindowResized() {
  ui::TCustomRichEdit::WindowResized();
  // The place of the box and the text rectangle both follow from the client size.
  UpdateEditButtons();
}

void TCustomDBRichEditVd::SetChangeNotification(bool Value) {
  if (!HandleAllocated()) return;
  // The current mask is read first so that only the change bit is switched and the other events
  // stay as they were.
  win::LPARAM mask = Perform(win::EM_GETEVENTMASK, 0, 0);
  if (Value)
    mask |= win::ENM_CHANGE;
  else
    mask &= ~win::ENM_CHANGE;
  Perform(win::EM_SETEVENTMASK, 0, mask);
}

void TCustomDBRichEditVd::Dispatch(ui::TMessage& Message) {
  if (FDestroying) {
    ui::TCustomRichEdit::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
      // Covers cut, paste and clear that come as messages, for instance from a menu, and so bypass
      // the key handlers. They are dropped when editing can't start.
      if (BeginEditing()) ui::TCustomRichEdit::Dispatch(Message);
      return;
    case win::EM_SETCHARFORMAT:
      // Creating the window can itself send a character format, and that must not put the record
      // into edit mode.
      if (FCreatingWnd == 0) BeginEditing();
      ui::TCustomRichEdit::Dispatch(Message);
      return;
    case win::EM_SETPARAFORMAT:
      BeginEditing();
      ui::TCustomRichEdit::Dispatch(Message);
      return;
    case win::WM_LBUTTONDBLCLK:
      if (!FMemoLoaded && !DataIndepended())
        LoadMemo();
      else
        ui::TCustomRichEdit::Dispatch(Message);
      return;
    case win::CM_GETDATALINK:
      // The cast to the base class comes first because the receiver turns the number back into a
      // pointer to that base.
      Message.Result = reinterpret_cast<win::LRESULT>(static_cast<db::TDataLink*>(FDataLink));
      return;
    case win::CM_VISIBLECHANGED:
      ui::TCustomRichEdit::Dispatch(Message);
      if (FControlLabel != nullptr) FControlLabel->UpdateVisibility();
      return;
    case win::CM_BIDIMODECHANGED:
      ui::TCustomRichEdit::Dispatch(Message);
      if (FControlLabel != nullptr) FControlLabel->SetBiDiMode(BiDiMode());
      return;
    case win::CM_FONTCHANGED:
      ui::TCustomRichEdit::Dispatch(Message);
      AdjustLabelBounds();
      return;
    default:
      ui::TCustomRichEdit::Dispatch(Message);
  }
}

void TCustomDBRichEditVd::DoEnter() {
  if (!FFocused) {
    // Set before the reset so that a DataChange it causes already picks the editable text.
    FFocused = true;
    if (!DataIndepended()) FDataLink->Reset();
  }
  ui::TCustomRichEdit::DoEnter();
  // Makes the window accept input although the record is not being edited yet; the first key that
  // alters text then calls BeginEditing.
  if (!DataIndepended() && FDataLink->CanModify() && !ReadOnly()) ui::TCustomRichEdit::SetReadOnly(false);
}

void TCustomDBRichEditVd::DoExit() {
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    // If the record can't be updated, the focus returns and the exception goes on. FFocused stays
    // true and the base DoExit is not run, so the edit still counts as entered.
    SetFocus();
    throw;
  }
  if (FFocused) {
    // Cleared before the reset, so a DataChange it causes shows the formatted text again.
    FFocused = false;
    if (!DataIndepended()) FDataLink->Reset();
  }
  ui::TCustomRichEdit::DoExit();
}

// --- The window.

void TCustomDBRichEditVd::CreateParams(ui::TCreateParams& Params) {
  ui::TCustomRichEdit::CreateParams(Params);
  // Keeps the edit from painting over its child windows, among them the buttons box.
  Params.Style |= win::WS_CLIPCHILDREN;
}

void TCustomDBRichEditVd::CreateWnd() {
  ++FCreatingWnd;
  {
    rtl::ScopeExit created([this] { --FCreatingWnd; });
    ui::TCustomRichEdit::CreateWnd();
  }
  UpdateEditButtons();
  if (!FInternalRtfText.empty()) {
    // Empties the field before loading, so the text is applied once. Going through LoadRichText
    // and not SetRtfText keeps a window re-creation from changing the record.
    LoadRichText(std::exchange(FInternalRtfText, rtl::String()));
  }
}

void TCustomDBRichEditVd::DestroyWnd() {
  // When the window is only being re-created, its content is saved while the handle still exists,
  // and CreateWnd puts it back.
  if (ControlState().Contains(ui::csRecreating)) FInternalRtfText = RtfText();
  ui::TCustomRichEdit::DestroyWnd();
}

// --- Streaming.

bool TCustomDBRichEditVd::RtfTextStored() { return HandleAllocated() && !Text().empty() && DataIndepended(); }

void TCustomDBRichEditVd::DefineProperties(rtl::TFiler* Filer) {
  ui::TCustomRichEdit::DefineProperties(Filer);
  Filer->DefineProperty(u"RtfText", {this, &TCustomDBRichEditVd::ReadRtfText},
                        {this, &TCustomDBRichEditVd::WriteRtfText}, RtfTextStored());
}

void TCustomDBRichEditVd::ReadRtfText(rtl::TReader* Reader) { SetRtfText(Reader->ReadString()); }

void TCustomDBRichEditVd::WriteRtfText(rtl::TWriter* Writer) { Writer->WriteString(RtfText()); }

// --- Label.

rtl::String TCustomDBRichEditVd::GetLabelCaption() {
  // The label may ask for its caption before the data link is created or after it is freed.
  const db::TField* field = FDataLink != nullptr ? Field() : nullptr;
  return field != nullptr ? field->DisplayName() : Name();
}

int TCustomDBRichEditVd::GetTextBaseline() { return ClientHeight() / 2; }

void TCustomDBRichEditVd::AdjustLabelBounds() { PlaceControlLabelVd(FControlLabel, FControlLabelLocation); }

void TCustomDBRichEditVd::LabelLocationChanged() {
  // During loading, properties are still arriving one by one, so the label is not placed from a
  // half-read state.
  if (!ComponentState().Contains(rtl::csLoading)) AdjustLabelBounds();
}

}  // namespace vd
