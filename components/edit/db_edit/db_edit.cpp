// TCustomDBEditVd: life cycle, properties, the value and text model, loading from and
// storing to the data link.

#include "components/edit/db_edit/db_edit.h"

#include "components/edit/edit_services.h"
#include "components/tools/text/text_search.h"
#include "platform/db/dataset.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// The null test lets callers pass a field lookup that found nothing. String fields are singled out
// because their Size serves as a limit on the typed text in ResetMaxLength and DataChanged.
bool DBEditIsStringField(const db::TField* Field) {
  return Field != nullptr && (Field->DataType() == db::ftString || Field->DataType() == db::ftWideString);
}

}  // namespace

TCustomDBEditVd::TCustomDBEditVd(rtl::TComponent* AOwner) : ui::TCustomMaskEdit(AOwner) {}

// Builds the parts here rather than in the constructor, where the virtual factories would still
// resolve to this class and a descendant's override would not run. The data link comes first
// because UpdateEditReadOnly, further down, already asks it for its state.
void TCustomDBEditVd::Construct() {
  ui::TCustomMaskEdit::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csCaptureMouse);
  style.Include(ui::csReplicatable);
  SetControlStyle(style);

  FDataLink = CreateDataLink();
  FDataLink->SetControl(this);
  FDataLink->SetOnDataChange({this, &TCustomDBEditVd::DataChange});
  FDataLink->SetOnEditingChange({this, &TCustomDBEditVd::EditingChange});
  FDataLink->SetOnUpdateData({this, &TCustomDBEditVd::UpdateDataHandler});
  FDataLink->SetOnActiveChange({this, &TCustomDBEditVd::ActiveChange});
  FEditButton = CreateEditButton();
  FEditButton->SetOnChanged({this, &TCustomDBEditVd::EditButtonChanged});
  FEditButton->SetOnRefComponentChanged({this, &TCustomDBEditVd::EditButtonRefComponentChanged});
  FEditButtons = CreateEditButtons();
  FEditButtons->SetOnChanged({this, &TCustomDBEditVd::EditButtonChanged});
  FEditButtons->SetOnRefComponentChanged({this, &TCustomDBEditVd::EditButtonRefComponentChanged});
  FEditImage = CreateEditImage();
  FMRUList = rtl::Create<TMRUListVd>(this);
  FMRUList->SetOnSetDropDown({this, &TCustomDBEditVd::MRUListDropDown});
  FMRUList->SetOnSetCloseUp({this, &TCustomDBEditVd::MRUListCloseUp});
  FMRUList->SetOnFillAutogenItems({this, &TCustomDBEditVd::MRUListFillAutogenItems});
  FDynProps = rtl::Create<TDynVarsVd>(this);
  FEmptyDataInfo = rtl::Create<TControlEmptyDataInfoVd>(this);
  UpdateEditReadOnly();
  UpdateImageIndex();

  // The box has no owner, so Destroy has to free it. It gets empty bounds and is hidden before it
  // gets a parent.
  FButtonsBox = rtl::Create<TEditButtonsBoxVd>(nullptr);
  FButtonsBox->SetBounds(0, 0, 0, 0);
  FButtonsBox->ui::TControl::SetVisible(false);
  FButtonsBox->SetParent(this);
  FButtonsBox->SetOnDown({this, &TCustomDBEditVd::EditButtonDown});
  FButtonsBox->SetOnClick({this, &TCustomDBEditVd::EditButtonClick});
  FButtonsBox->SetOnMouseMove({this, &TCustomDBEditVd::EditButtonMouseMove});
  FButtonsBox->SetOnMouseUp({this, &TCustomDBEditVd::EditButtonMouseUp});
  FButtonsBox->SetOnCreateEditButtonControl({this, &TCustomDBEditVd::CreateEditButtonControl});

  FControlLabel = rtl::Create<TControlLabelVd>(this);
  // If the label is freed elsewhere, Notification hears of it and clears FControlLabel, which
  // DataChange tests before it updates the caption.
  FControlLabel->FreeNotification(this);
  FControlLabel->SetFocusControl(this);
  FControlLabelLocation = rtl::Create<TControlLabelLocationVd>(this);
}

void TCustomDBEditVd::Destroy() {
  // Freed by whoever made it when its making failed, the edit was marked by nobody: marked
  // now, freeing its buttons box lays out no edit whose image is already gone.
  Destroying();
  // Set before the data source is dropped: SetDataSource, DataChange, EditingChange, ActiveChange
  // and Change test this flag and leave early, so no text is loaded into an edit whose parts are
  // being freed.
  FDestroying = true;
  SetDataSource(nullptr);
  // The pointer is null before the object goes, so a Notification that arrives during the freeing
  // finds null and skips the part. The same holds for the other members freed this way.
  rtl::Free(std::exchange(FEditImage, nullptr));
  // The box's lines point at the buttons: they forget them before the buttons go.
  FButtonsBox->ForgetEditButtons();
  rtl::Free(std::exchange(FEditButton, nullptr));
  rtl::Free(std::exchange(FEditButtons, nullptr));
  FDataLink->SetControl(nullptr);
  rtl::Free(std::exchange(FDataLink, nullptr));
  rtl::Free(std::exchange(FCanvas, nullptr));
  rtl::Free(std::exchange(FMRUList, nullptr));
  rtl::Free(std::exchange(FEmptyDataInfo, nullptr));
  rtl::Free(std::exchange(FButtonsBox, nullptr));
  rtl::Free(std::exchange(FDynProps, nullptr));
  rtl::Free(std::exchange(FControlLabel, nullptr));
  rtl::Free(std::exchange(FControlLabelLocation, nullptr));
  ui::TCustomMaskEdit::Destroy();
}

// Each interface is a base of its own with its own address, hence the cast before the pointer is
// stored. No reference is counted: _AddRef and _Release just return -1, so holding an interface
// does not keep the edit alive.
rtl::HRESULT TCustomDBEditVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IControlLabelOwnerVd) {
    *Obj = static_cast<IControlLabelOwnerVd*>(this);
    return rtl::S_OK;
  }
  if (IID == IID_IComboEditVd) {
    *Obj = static_cast<IComboEditVd*>(this);
    return rtl::S_OK;
  }
  if (IID == IID_IInplaceEditVd) {
    *Obj = static_cast<IInplaceEditVd*>(this);
    return rtl::S_OK;
  }
  return ui::TCustomMaskEdit::QueryInterface(IID, Obj);
}

// --- The factories.

TFieldDataLinkVd* TCustomDBEditVd::CreateDataLink() { return rtl::Create<TFieldDataLinkVd>(); }

TEditButtonVd* TCustomDBEditVd::CreateEditButton() { return rtl::Create<TEditButtonVd>(this); }

TEditButtonsVd* TCustomDBEditVd::CreateEditButtons() {
  return rtl::Create<TEditButtonsVd>(this, TVisibleEditButtonVd::StaticClass());
}

TEditImageVd* TCustomDBEditVd::CreateEditImage() { return rtl::Create<TEditImageVd>(this); }

bool TCustomDBEditVd::EditButtonsActive() { return Enabled() && FDataLink->Active(); }

// --- Properties.

rtl::TAlignment TCustomDBEditVd::DefaultAlignment() const {
  const db::TField* field = Field();
  return field != nullptr ? field->Alignment() : rtl::taLeftJustify;
}

ui::TEditMask TCustomDBEditVd::DefaultEditMask() const {
  const db::TField* field = Field();
  return field != nullptr ? field->EditMask() : ui::TEditMask();
}

// An alignment set on the control wins over the field's, and without a field the default is left.
// A right-aligned number field therefore shows right-aligned until SetAlignment is called, even if
// that call passes taLeftJustify.
rtl::TAlignment TCustomDBEditVd::Alignment() const {
  return FAssignedValues.Contains(evAlignmentVd) ? FAlignment : DefaultAlignment();
}

// There is no early return for an equal value: the call itself marks the alignment as assigned,
// which detaches it from the field's and makes it stored.
void TCustomDBEditVd::SetAlignment(rtl::TAlignment Value) {
  FAlignment = Value;
  FAssignedValues.Include(evAlignmentVd);
  if (!ComponentState().Contains(rtl::csLoading) && HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVd::SetEditMask(const ui::TEditMask& Value) {
  // An equal mask is skipped only if it was already assigned. A mask that merely equals the
  // field's must still be marked as assigned, or DataChanged would go on replacing it with the
  // mask of the current field.
  if (FAssignedValues.Contains(evEditMaskVd) && Value == EditMask()) return;
  // While loading, an unbound edit already holds its filed text when the mask arrives. The text is
  // saved and put back because setting the mask may reformat it.
  const bool keepText = ComponentState().Contains(rtl::csLoading) && IsDataIndependent();
  const rtl::String kept = keepText ? Text() : rtl::String();
  ui::TCustomMaskEdit::SetEditMask(Value);
  FAssignedValues.Include(evEditMaskVd);
  if (keepText) InternalSetText(kept);
  // Unbound, the text on screen is the value, so it is stored again under the new mask. Bound, the
  // field holds the value and the text is loaded from it afresh.
  if (IsDataIndependent())
    InternalUpdatePostData();
  else
    DataChange(nullptr);
}

void TCustomDBEditVd::SetAlwaysShowBorder(bool Value) {
  FAlwaysShowBorder = Value;
  UpdateBorderActive();
}

void TCustomDBEditVd::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVd::SetHighlightRequired(bool Value) {
  if (Value == FHighlightRequired) return;
  FHighlightRequired = Value;
  Invalidate();
}

// Assigning a list also shows the image, and assigning null hides it, whatever its visibility was
// before.
void TCustomDBEditVd::SetImages(gfx::TCustomImageList* Value) {
  FEditImage->SetImages(Value);
  FEditImage->SetVisible(Value != nullptr);
}

void TCustomDBEditVd::SetPasswordChar(char16_t Value) {
  if (Value == PasswordChar()) return;
  ui::TCustomMaskEdit::SetPasswordChar(Value);
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVd::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  // The link refuses to start editing a read-only control.
  FDataLink->SetReadOnly(Value);
  EditingChanged();
}

void TCustomDBEditVd::SetShowHint(bool Value) {
  FShowHint = Value;
  UpdateShowHint();
}

void TCustomDBEditVd::SetTooltips(bool Value) {
  FTooltips = Value;
  UpdateShowHint();
}

void TCustomDBEditVd::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVd::SetAutoSize(bool Value) {
  ui::TCustomMaskEdit::SetAutoSize(Value);
  UpdateFixedHeight();
}

void TCustomDBEditVd::SetOnGetImageIndex(TGetImageIndexEventVd Value) {
  FOnGetImageIndex = std::move(Value);
  UpdateImageIndex();
}

// The link is null before Construct has made it and after Destroy has freed it, and an action may
// be offered at such a time.
bool TCustomDBEditVd::ExecuteAction(ui::TBasicAction* Action) {
  return ui::TCustomMaskEdit::ExecuteAction(Action) || (FDataLink != nullptr && FDataLink->ExecuteAction(Action));
}

bool TCustomDBEditVd::UpdateAction(ui::TBasicAction* Action) {
  return ui::TCustomMaskEdit::UpdateAction(Action) || (FDataLink != nullptr && FDataLink->UpdateAction(Action));
}

bool TCustomDBEditVd::UseRightToLeftAlignment() const { return DBUseRightToLeftAlignmentVd(this, Field()); }

// The inherited hint switch serves both properties, so it is on if either is. With Tooltips true
// and ShowHint false the framework still asks for hints, while ShowHint() keeps answering false.
void TCustomDBEditVd::UpdateShowHint() { ui::TCustomMaskEdit::SetShowHint(FTooltips || FShowHint); }

// The height is fixed only for an auto-sized edit with a single border. In the other cases the
// style flag is removed and the current height stays as it is.
void TCustomDBEditVd::UpdateFixedHeight() {
  ui::TControlStyle style = ControlStyle();
  if (AutoSize() && BorderStyle() == ui::bsSingle) {
    style.Include(ui::csFixedHeight);
    SetControlStyle(style);
    AdjustHeight();
  } else {
    style.Exclude(ui::csFixedHeight);
    SetControlStyle(style);
  }
}

// --- Data source and field.

void TCustomDBEditVd::SetDataSource(db::TDataSource* Value) {
  if (Value == FDataLink->DataSource()) return;
  // A link whose source is fixed keeps its own; the steps after this run all the same.
  if (!FDataLink->DataSourceFixed()) FDataLink->SetDataSource(Value);
  if (Value != nullptr) Value->FreeNotification(this);
  if (FDestroying) return;
  DataChange(nullptr);
  Invalidate();
  FInternalDataSourceRef = Value;
}

void TCustomDBEditVd::SetDataField(const rtl::String& Value) {
  // A limit taken from the previous field's size goes with it.
  if (!ComponentState().Contains(rtl::csDesigning)) ResetMaxLength();
  // The name changes only after ResetMaxLength, which finds the previous field through the old
  // name.
  FDataLink->SetFieldName(Value);
  UpdateEditButtonsState();
  Invalidate();
}

// A limit equal to the string field's size is taken as derived from it and cleared, so that
// DataChanged can set the next field's. With a field of size 20, a MaxLength of 20 becomes 0,
// while a MaxLength of 10 stays.
void TCustomDBEditVd::ResetMaxLength() {
  if (MaxLength() <= 0 || DataSource() == nullptr || DataSource()->DataSet() == nullptr) return;
  const db::TField* field = DataSource()->DataSet()->FindField(DataField());
  if (DBEditIsStringField(field) && field->Size() == MaxLength()) SetMaxLength(0);
}

// --- Value and text.

void TCustomDBEditVd::SetText(const rtl::String& Value) {
  if (!BeginProgramChange()) return;
  InternalSetText(Value);
  EndProgramChange();
}

void TCustomDBEditVd::InternalApplyValue(const rtl::Variant& AValue) {
  if (!BeginProgramChange()) return;
  InternalSetValue(AValue);
  EndProgramChange();
}

bool TCustomDBEditVd::BeginProgramChange() {
  if (ComponentState().Contains(rtl::csDesigning) && !IsDataIndependent()) return false;
  if (!IsDataIndependent()) {
    // A bound control without a dataset has nothing to put in edit mode.
    db::TDataSource* source = DataSource();
    // The dataset is asked directly, not through the link as in EditCanModify, so FReadOnly does
    // not stop a change made by the program.
    if (source != nullptr && source->DataSet() != nullptr) source->DataSet()->Edit();
  }
  return true;
}

void TCustomDBEditVd::EndProgramChange() {
  // FDataPosting is on while the OnUpdateData handler runs. If that handler sets the text or
  // value, storing it from here would call the handler again.
  if (FDataPosting) return;
  FDataLink->UpdateOrReset([this] { UpdateData(); });
}

// With FInternalTextSetting on, the write comes from InternalSetText or a load and goes to the
// inherited setter. Sending it through SetText would lead back to InternalSetText and start
// another store.
void TCustomDBEditVd::SetTextInternal(const rtl::String& Value) {
  if (FInternalTextSetting || FDestroying) {
    ui::TCustomMaskEdit::SetTextInternal(Value);
    return;
  }
  SetText(Value);
}

void TCustomDBEditVd::InternalSetText(const rtl::String& AText) {
  // While the flag is on, Change does not report the text to the link as a user's change. The
  // guard restores the former value on leaving, also after an exception, so nested uses inside
  // DataChanged are fine.
  rtl::TemporaryChange<bool> internal(FInternalTextSetting, true);
  // The inherited setter: an equal text leaves the caret and selection alone.
  ui::TControl::SetText(AText);
}

void TCustomDBEditVd::InternalSetValue(const rtl::Variant& AValue) { InternalSetText(VarToStrSafeVd(AValue)); }

rtl::Variant TCustomDBEditVd::InternalGetValue() { return rtl::Variant(Text()); }

void TCustomDBEditVd::Clear() { SetText(rtl::String()); }

void TCustomDBEditVd::Reset() {
  FDataLink->Reset();
  SelectAll();
}

// The end of -1 stands for the end of the text and the start lies beyond it, so the selection is
// empty and the caret goes to the end.
void TCustomDBEditVd::Deselect() { Perform(win::EM_SETSEL, static_cast<win::WPARAM>(INT32_MAX), -1); }

// The read-only test comes first because asking the link may put the dataset into edit mode.
bool TCustomDBEditVd::EditCanModify() { return !FReadOnly && FDataLink->Edit(); }

bool TCustomDBEditVd::IsEmpty() {
  // A masked edit shows its literals even with nothing typed, such as the slashes of a date, so it
  // is compared with the mask filled from an empty string.
  if (IsMasked()) return EditText() == FormatMaskTextVd(EditMask(), rtl::String());
  return Text().empty();
}

void TCustomDBEditVd::Undo() {
  if (!IsDataIndependent()) {
    db::TDataSource* source = DataSource();
    if (source != nullptr && source->DataSet() != nullptr) source->DataSet()->Edit();
  }
  ui::TCustomMaskEdit::Undo();
  // With the focus, the undone text stays a pending change like typed text. Without it, no later
  // exit from the edit would store it, so it is stored now.
  if (FDataPosting || FFocused) return;
  FDataLink->UpdateOrReset([this] { UpdateData(); });
}

void TCustomDBEditVd::Change() {
  if (FDestroying) return;
  // Only a change by the user marks the link as modified. Text set by the program is stored by
  // EndProgramChange, and loaded text must not make the record look changed.
  if (!FInternalTextSetting) FDataLink->Modified();
  UpdateImageIndex();
  ui::TCustomMaskEdit::Change();
}

// --- Storing.

void TCustomDBEditVd::UpdateData() {
  // If the check raises, nothing below runs: the text is not stored, the modified mark stays and
  // the text does not reach the list of recent ones.
  if (FFocused) ValidateEdit();
  DoUpdateData();
  SetModified(false);
  if (FMRUList->AutoAdd() && FMRUList->Active() && Showing()) FMRUList->Add(Text());
}

void TCustomDBEditVd::DoUpdateData() {
  bool handled = false;
  if (FOnUpdateData) {
    // The guard ends with this block, so the flag is back to its former value before the default
    // storing below.
    rtl::TemporaryChange<bool> posting(FDataPosting, true);
    FOnUpdateData(this, handled);
  }
  if (!handled) InternalUpdatePostData();
}

void TCustomDBEditVd::InternalUpdatePostData() {
  // Kept by the link, the text keeps the mask's literals and blanks.
  if (IsDataIndependent())
    FDataLink->SetText(EditText());
  else
    FDataLink->SetText(Text());
}

void TCustomDBEditVd::UpdateDataHandler(rtl::TObject*) {
  // While the handler is storing, a request from the link is ignored, since answering it would run
  // the handler a second time.
  if (!FDataPosting) UpdateData();
}

// --- Loading.

void TCustomDBEditVd::DataChange(rtl::TObject*) {
  if (FDestroying) return;
  DataChanged();
  UpdateEditButtonsState();
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
}

// Brings the field's value, or the link's own when unbound, into the window. The mask and the
// length limit are settled before the text, because the text is formatted with the mask.
void TCustomDBEditVd::DataChanged() {
  rtl::TemporaryChange<bool> internal(FInternalTextSetting, true);
  const bool designing = ComponentState().Contains(rtl::csDesigning);
  if (db::TField* field = Field()) {
    rtl::Variant value;
    bool handled = false;
    // A handler that sets handled supplies the value alone: the field's mask, alignment and size
    // are then not looked at.
    if (FOnGetFieldData) FOnGetFieldData(this, value, handled);
    if (!handled) {
      // A blob gives its content, an edit in use the text meant for editing, and otherwise the
      // display text is shown. A number may thus appear as 1,234.50 and turn into 1234.5 once the
      // edit has the focus and may be modified.
      if (field->IsBlob())
        value = rtl::Variant(field->AsString());
      else if (FFocused && FDataLink->CanModify())
        value = rtl::Variant(field->Text());
      else
        value = rtl::Variant(field->DisplayText());
      if (field->Alignment() != FAlignment) Invalidate();
      if (!FAssignedValues.Contains(evEditMaskVd)) ui::TCustomMaskEdit::SetEditMask(field->EditMask());
      // The field's size fills in only a limit of 0, so one set by the program is kept. At design
      // time it is left alone, or the derived number would be filed with the form.
      if (!designing && DBEditIsStringField(field) && MaxLength() == 0) SetMaxLength(field->Size());
    }
    const rtl::String text = VarToStrSafeVd(value);
    if (FFocused && FDataLink->CanModify())
      InternalSetText(text);
    else
      SetEditTextKeepingCaret(IsMasked() ? FormatMaskTextVd(EditMask(), text) : text);
  } else {
    // Without a field, a mask that came from one is dropped. A bound edit whose field is not found
    // shows blank, while an unbound one shows the value kept in its link.
    if (!FAssignedValues.Contains(evEditMaskVd)) ui::TCustomMaskEdit::SetEditMask(ui::TEditMask());
    SetEditTextKeepingCaret(IsDataIndependent() ? VarToStrSafeVd(FDataLink->DataIndependentValue) : rtl::String());
  }
  UpdateEditReadOnly();
  // What has just been loaded equals the stored value, so the window must not count it as the
  // user's change.
  SetModified(false);
}

void TCustomDBEditVd::SetEditTextKeepingCaret(const rtl::String& Value) {
  if (EditText() != Value) SetEditText(Value);
}

void TCustomDBEditVd::EditingChange(rtl::TObject*) {
  if (!FDestroying) EditingChanged();
}

void TCustomDBEditVd::EditingChanged() { UpdateEditReadOnly(); }

void TCustomDBEditVd::ActiveChange(rtl::TObject*) {
  if (!FDestroying) ActiveChanged();
}

void TCustomDBEditVd::ActiveChanged() {
  ResetMaxLength();
  UpdateEditButtonsState();
}

// Decides whether the window takes typing. Outside a grid it stays read-only until the link is
// editing, and EditingChange runs this again when that state changes.
void TCustomDBEditVd::UpdateEditReadOnly() {
  bool readOnly = FReadOnly;
  if (!readOnly) {
    readOnly = !FDataLink->Editing();
    db::TDataSet* dataset = FDataLink->DataSet();
    // A handler that stores the value itself may take text while the dataset edits.
    if (!FDataLink->Editing() && FOnUpdateData && dataset != nullptr && dataset->State() == db::dsEdit)
      readOnly = false;
  }
  // In place, the host has the last word whenever the result so far is read-only, whether from
  // FReadOnly or from a link not yet editing. If EditorCanModify answers true, the window accepts
  // typing.
  if (FInplaceMode && readOnly && FIntfInplaceEditHolder != nullptr)
    readOnly = !FIntfInplaceEditHolder->EditorCanModify(this);
  Perform(win::EM_SETREADONLY, readOnly ? 1 : 0, 0);
}

void TCustomDBEditVd::SetFocused(bool Value) {
  if (Value == FFocused) return;
  // The flag changes before the link is reset, because DataChanged chooses between editing and
  // display text by it.
  FFocused = Value;
  if (FAlignment != rtl::taLeftJustify && !IsMasked()) Invalidate();
  FDataLink->Reset();
}

// --- Streaming and notifications.

bool TCustomDBEditVd::IsTextStored() const {
  // The window's text is read through the framework's non-const accessor; reading it
  // changes nothing.
  return IsDataIndependent() && !const_cast<TCustomDBEditVd*>(this)->Text().empty();
}

void TCustomDBEditVd::ReadEditMask(rtl::TReader* Reader) { SetEditMask(Reader->ReadString()); }

void TCustomDBEditVd::WriteEditMask(rtl::TWriter* Writer) { Writer->WriteString(EditMask()); }

// The mask is written only if it was assigned to the control, so one taken from the field is not
// filed and goes on following the field. Reading passes through SetEditMask and so marks it as
// assigned again.
void TCustomDBEditVd::DefineProperties(rtl::TFiler* Filer) {
  ui::TCustomMaskEdit::DefineProperties(Filer);
  Filer->DefineProperty(u"EditMask", {this, &TCustomDBEditVd::ReadEditMask}, {this, &TCustomDBEditVd::WriteEditMask},
                        FAssignedValues.Contains(evEditMaskVd));
}

void TCustomDBEditVd::Loaded() {
  ui::TCustomMaskEdit::Loaded();
  // A limit filed with the same number as the field's size is treated as derived and cleared, as
  // on a change of field.
  ResetMaxLength();
  if (ComponentState().Contains(rtl::csDesigning)) DataChange(this);
  UpdateBorderActive();
}

// Drops references to a component being removed. The null tests on the parts matter because
// notifications can also arrive before Construct has made them or while Destroy is freeing them.
void TCustomDBEditVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TCustomMaskEdit::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FInternalDataSourceRef && AComponent != nullptr) SetDataSource(nullptr);
  if (FEditImage != nullptr && AComponent == FEditImage->Images()) FEditImage->SetImages(nullptr);
  if (auto* menu = dynamic_cast<ui::TPopupMenu*>(AComponent)) {
    if (FEditButton != nullptr && FEditButton->DropdownMenu() == menu) FEditButton->SetDropdownMenu(nullptr);
    // Several buttons may share one menu, so the search does not stop at the first match.
    if (FEditButtons != nullptr)
      for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i)
        if (FEditButtons->EditButton(i)->DropdownMenu() == menu) FEditButtons->EditButton(i)->SetDropdownMenu(nullptr);
  }
  if (AComponent == FControlLabel) FControlLabel = nullptr;
  // Both holder pointers lead to the same host and go together with the mode. If the interface
  // pointer stayed, UpdateEditReadOnly would call a host that is gone.
  if (AComponent == FInplaceEditHolder) {
    FInplaceEditHolder = nullptr;
    FIntfInplaceEditHolder = nullptr;
    FInplaceMode = false;
  }
  if (!FDestroying) ClearRemovedButtonImages(AComponent);
}

}  // namespace vd
