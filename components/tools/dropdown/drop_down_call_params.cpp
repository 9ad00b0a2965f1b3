/*
 * Carries a drop-down through its whole life. CheckShowDropDownForm picks the form, packs the
 * values, lets the open callback adjust both and shows the form without waiting for it to close.
 * DropDownFormCallbackProc runs at the close: it writes accepted values back, hides the form,
 * restores its size and notifies the control. The two parameter objects link the halves; the
 * opening owns them until the form is shown, and the close callback frees them.
 */
#include "components/tools/dropdown/drop_down_call_params.h"

#include <exception>
#include <vector>

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "components/tools/buttons/edit_button_control.h"
#include "platform/db/dataset.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// Folds a missing link and a link without a dataset into one null, so callers test a single
// pointer.
db::TDataSet* CallParamsDataSet(db::TDataLink* Link) { return Link != nullptr ? Link->DataSet() : nullptr; }

}  // namespace

void TDropDownFormCallParamsVd::SetDropDownForm(ui::TCustomForm* Value) {
  if (FDropDownForm == Value) return;
  FDropDownForm = Value;
  Changed();
}

void TDropDownFormCallParamsVd::SetDropDownFormClassName(const rtl::String& Value) {
  if (FDropDownFormClassName == Value) return;
  FDropDownFormClassName = Value;
  Changed();
}

void TDropDownFormCallParamsVd::Changed() {
  if (FOnChanged) FOnChanged(this);
}

// --- What is shown and what it is handed.

ui::TCustomForm* TDropDownFormCallParamsVd::GetActualDropDownForm(bool& FreeFormOnClose) {
  // The callback has the last word: if it leaves the form null, neither the fixed form nor the
  // class name is tried.
  if (FOnGetActualDropDownFormProc) {
    ui::TCustomForm* form = nullptr;
    FOnGetActualDropDownFormProc(form, FreeFormOnClose);
    return form;
  }
  FreeFormOnClose = false;
  if (DropDownForm() != nullptr) return DropDownForm();
  if (DropDownFormClassName().empty()) return nullptr;
  const rtl::TClass* formClass = rtl::FindClass(DropDownFormClassName());
  // A class of another kind could be neither asked for its shared instance nor shown.
  if (!formClass->InheritsFrom(TCustomDropDownFormVd::StaticClass()))
    throw rtl::EInvalidCast(u"Invalid class typecast");
  // A shared instance is reused and outlives the close, so FreeFormOnClose stays false.
  if (TCustomDropDownFormVd* shared = TCustomDropDownFormVd::GlobalRefOf(formClass)) return shared;
  auto* form = static_cast<ui::TCustomForm*>(formClass->CreateComponent(GetEditControl()));
  // Asked again after the creation, because the new form may have become the shared instance of
  // its class while being built; it must then not be freed on close.
  FreeFormOnClose = TCustomDropDownFormVd::GlobalRefOf(formClass) == nullptr;
  return form;
}

rtl::Variant TDropDownFormCallParamsVd::GetVarValue() {
  TGetVarValueProcVd proc = GetOnGetVarValueProc();
  if (!proc) return rtl::Variant();
  rtl::Variant value = rtl::Variant::Null();
  proc(value);
  return value;
}

void TDropDownFormCallParamsVd::SetVarValue(const rtl::Variant& Value) {
  // Without a callback the value is dropped quietly.
  if (TSetVarValueProcVd proc = GetOnSetVarValueProc()) proc(Value);
}

bool TDropDownFormCallParamsVd::CheckDataIsReadOnly() {
  bool readOnly = GetField() != nullptr && GetField()->ReadOnly();
  // The handler starts from the field's own answer, or false without a field, and can turn it
  // either way.
  if (FOnCheckDataIsReadOnly) FOnCheckDataIsReadOnly(readOnly);
  return readOnly;
}

gfx::TRect TDropDownFormCallParamsVd::GetEditControlScreenRect() {
  // A live control is measured at the moment of opening; the stored rectangle serves only when
  // there is no control.
  if (ui::TWinControl* control = GetEditControl()) return ControlScreenRectVd(control);
  return FEditControlScreenRect;
}

TDropDownFormSysParams* TDropDownFormCallParamsVd::CreateSysParams() {
  // The caller takes ownership. A descendant may return another kind, which FillSysParams then
  // leaves untouched.
  return rtl::Create<TEditControlDropDownFormSysParams>();
}

void TDropDownFormCallParamsVd::FillSysParams(TDropDownFormSysParams* SysParams) {
  if (auto* params = dynamic_cast<TEditControlDropDownFormSysParams*>(SysParams)) {
    params->FEditControl = GetEditControl();
    params->FEditButton = GetEditButton();
  }
}

void TDropDownFormCallParamsVd::FillPassParams(TDynVarsVd* DynParams) {
  db::TDataSet* dataSet = CallParamsDataSet(GetDataLink());
  // Named fields take precedence over PassParams: with "ID;Name" the form gets two variables, ID
  // and Name, whatever the mode.
  if (!PassFieldNames().empty() && dataSet != nullptr) {
    std::vector<db::TField*> fields;
    dataSet->GetFieldList(fields, PassFieldNames());
    for (db::TField* field : fields) DynParams->CreateDynVar(field->FieldName(), field->Value());
    return;
  }
  switch (PassParams()) {
    case pspFieldValueVd:
      // Without a field the variable has an empty name but still carries the value; the way back
      // reads it by position, not by name.
      DynParams->CreateDynVar(GetField() != nullptr ? GetField()->FieldName() : rtl::String(), GetVarValue());
      break;
    case pspRecordValuesVd:
      if (dataSet == nullptr) break;
      for (int i = 0; i < dataSet->Fields()->Count(); ++i) {
        db::TField* field = dataSet->Fields()->Fields(i);
        DynParams->CreateDynVar(field->FieldName(), field->Value());
      }
      break;
    // Nothing is packed in these modes; the open callback can still add variables.
    case pspByFieldNamesVd:
    case pspCustomValuesVd:
      break;
  }
}

void TDropDownFormCallParamsVd::DoOpenDropDownForm(ui::TCustomForm*& Form, TDynVarsVd* DynParams,
                                                   TDropDownFormSysParams* SysParams) {
  (void)SysParams;
  // The form is passed by reference, so the callback can supply or replace it, and it sees the
  // variables already packed.
  if (TEditControlShowDropDownFormEventVd proc = GetOnOpenDropDownFormProc())
    proc(GetEditControl(), GetEditButton(), Form, DynParams);
}

void TDropDownFormCallParamsVd::PrepareDropDownForm(ui::TCustomForm* Form, TDynVarsVd* DynParams,
                                                    TDropDownFormSysParams* SysParams) {
  (void)DynParams;
  (void)SysParams;
  // Holds the button pressed while the form is up; the opening's undo step releases it again if
  // showing fails.
  if (TEditButtonControlVd* button = GetEditButtonControl()) button->SetAlwaysDown(true);
  IDropDownFormVd* intf = nullptr;
  if (rtl::Supports(Form, intf)) intf->SetReadOnly(CheckDataIsReadOnly());
}

// --- The opening.

void TDropDownFormCallParamsVd::CheckShowDropDownForm(bool& Handled) {
  ui::TWinControl* editControl = GetEditControl();
  bool freeFormOnClose = false;
  ui::TCustomForm* form = GetActualDropDownForm(freeFormOnClose);
  rtl::Owned<TDynVarsVd> dynParams(rtl::Create<TDynVarsVd>(editControl));
  rtl::Owned<TDropDownFormSysParams> sysParams(CreateSysParams());
  sysParams->SetFreeFormOnClose(freeFormOnClose);

  // An opening that fails once the objects exist frees them (the owners above), and the
  // form made for it, and leaves the button as it found it.
  ui::TCustomForm* madeForm = freeFormOnClose ? form : nullptr;
  TEditButtonControlVd* buttonControl = GetEditButtonControl();
  // Remembered so that a button already held down before the call stays down after a failure.
  const bool wasDown = buttonControl != nullptr && buttonControl->AlwaysDown();
  rtl::ScopeExit undo([&] {
    if (buttonControl != nullptr && !wasDown && buttonControl->AlwaysDown()) buttonControl->SetAlwaysDown(false);
    rtl::Free(madeForm);
  });

  FillSysParams(sysParams.get());
  FillPassParams(dynParams.get());
  DoOpenDropDownForm(form, dynParams.get(), sysParams.get());

  IDropDownFormVd* intf = nullptr;
  // Only a form with this interface can be shown here. For another, Handled keeps the caller's
  // value and the parameter objects are freed on return.
  if (!rtl::Supports(form, intf)) {
    undo.Release();
    return;
  }
  if (SaveFormSize()) {
    // The form's own size is noted before the saved one is applied. A form 300 wide with FormWidth
    // 450 opens at 450 and leaves 300 in FOldFormWidth; with FormWidth at -1 it opens at 300.
    FOldFormWidth = form->Width();
    if (FormWidth() > 0) form->SetWidth(FormWidth());
    FOldFormHeight = form->Height();
    if (FormHeight() > 0) form->SetHeight(FormHeight());
  }
  PrepareDropDownForm(form, dynParams.get(), sysParams.get());
  const gfx::TRect rect = GetEditControlScreenRect();
  intf->ExecuteNomodal(rect, nullptr, Align(), dynParams.get(), sysParams.get(),
                       TDropDownFormCallbackProcVd(this, &TDropDownFormCallParamsVd::DropDownFormCallbackProc));
  // From here the close callback owns them.
  dynParams.release();
  // Released only after ExecuteNomodal has returned, so an exception thrown by it still frees both
  // objects.
  sysParams.release();
  undo.Release();
  Handled = true;
}

void TDropDownFormCallParamsVd::DropDownFormCallbackProc(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams,
                                                         TDropDownFormSysParams* SysParams) {
  // Set up before anything can throw, and run last, because the write-back, the close handlers and
  // the choice of sender all still read these objects.
  rtl::ScopeExit freeParams([&] {
    rtl::Free(DynParams);
    rtl::Free(SysParams);
  });
  try {
    // Done before the form is hidden: a failed write skips the hiding, the size keeping, the
    // handlers and the message, and leaves the form up with the user's input.
    if (Accept) AssignBackParams(DynParams);
    Form->Hide();
    if (SaveFormSize()) {
      // Reads the size the user left before putting the old one back. If the form above was
      // stretched to 500, FormWidth becomes 500 for the next opening and the form returns to 300.
      SetFormWidth(Form->Width());
      if (FOldFormWidth > 0) Form->SetWidth(FOldFormWidth);
      SetFormHeight(Form->Height());
      if (FOldFormHeight > 0) Form->SetHeight(FOldFormHeight);
    }
    if (TEditControlCloseDropDownFormEventVd proc = GetOnCloseDropDownFormProc())
      proc(GetEditControl(), nullptr, Accept, Form, DynParams);
    DropDownFormClosed(Accept, Form, DynParams, SysParams);
    if (ui::TWinControl* editControl = GetEditControl()) {
      auto* params = dynamic_cast<TEditControlDropDownFormSysParams*>(SysParams);
      // Both choices are converted to TObject first, so the receiver can read the message
      // parameter as a TObject pointer whichever was sent.
      rtl::TObject* sender = params != nullptr && params->FEditButton != nullptr
                                 ? static_cast<rtl::TObject*>(params->FEditButton)
                                 : static_cast<rtl::TObject*>(editControl);
      const win::HWND wnd = editControl->Handle();
      // Posted, not sent: the control handles it from its message queue after this callback, so it
      // cannot count on the parameter objects.
      win::PostMessage(wnd, win::WM_USER, static_cast<win::WPARAM>(wnd), reinterpret_cast<win::LPARAM>(sender));
    }
  } catch (const std::exception&) {
    // The error box takes the activation; the form must not close under it.
    auto* dropDownForm = dynamic_cast<TCustomDropDownFormVd*>(Form);
    if (dropDownForm != nullptr) dropDownForm->SetKeepFormVisible(true);
    rtl::ScopeExit restore([&] {
      if (dropDownForm != nullptr) dropDownForm->SetKeepFormVisible(false);
    });
    // The error is reported here and does not travel on into the closing form.
    if (ui::Application() != nullptr) ui::Application()->HandleException(GetEditControl());
  }
}

// Does nothing by default; descendants override it to act after the close handler and before the
// control's message is posted.
void TDropDownFormCallParamsVd::DropDownFormClosed(bool Accept, ui::TCustomForm* Form, TDynVarsVd* DynParams,
                                                   TDropDownFormSysParams* SysParams) {
  (void)Accept;
  (void)Form;
  (void)DynParams;
  (void)SysParams;
}

void TDropDownFormCallParamsVd::AssignBackParams(TDynVarsVd* DynParams) {
  // In these two modes only named fields are written back; the other modes can fall back to the
  // value callback below.
  if ((PassParams() == pspByFieldNamesVd || PassParams() == pspCustomValuesVd) && AssignBackFieldNames().empty())
    return;
  db::TDataSet* dataSet = CallParamsDataSet(GetDataLink());
  bool startedEdit = false;
  // A record already being edited or inserted is joined, not restarted, and is left unposted for
  // whoever began it.
  if (dataSet != nullptr && dataSet->State() != db::dsEdit && dataSet->State() != db::dsInsert) {
    dataSet->Edit();
    startedEdit = true;
  }
  // A write that fails leaves no half-written record in edit for whoever posts next.
  rtl::ScopeExit cancelEdit([&] {
    if (startedEdit && dataSet->State() == db::dsEdit) dataSet->Cancel();
  });
  if (!AssignBackFieldNames().empty()) {
    if (dataSet != nullptr) {
      std::vector<db::TField*> fields;
      dataSet->GetFieldList(fields, AssignBackFieldNames());
      // Values are matched by field name, so the order of the form's variables does not matter.
      for (db::TField* field : fields) field->SetAsVariant(DynParams->GetDynVar(field->FieldName())->Value());
    }
  } else if (DynParams->Count() > 0) {
    // A form that returns no value writes nothing.
    SetVarValue(DynParams->GetItem(0)->Value());
  }
  if (startedEdit) dataSet->Post();
  // Comes after Post, so a Post that throws with the record still in edit is cancelled as well.
  cancelEdit.Release();
}

}  // namespace vd
