// The services the edit controls share: variant text, the drop-down form of an edit
// button, the buttons' default action and the unit's globals.

#include "components/edit/edit_services.h"

#include <utility>

#include "components/edit/check_box/db_check_box.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/image/db_image.h"
#include "components/edit/rich_edit/db_rich_edit.h"
#include "components/edit/number/number_edit.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/input_routines.h"
#include "components/tools/editors/memo_edit_form.h"
#include "components/tools/editors/rich_edit_form.h"
#include "platform/db/dataset.h"
#include "platform/db/field_lists.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/menus.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

// Carries out what an edit's buttons do: opens a drop-down form, a menu or the shared memo editor,
// and brings the result back to the field or the edit. OpenEditDropDownFormVd collects the
// variables, shows the form and gives up ownership of them. CloseEditDropDownFormVd takes that
// ownership, writes accepted values back and posts a notice, which DropDownFormCloseQueuedVd looks
// for so that one click does not close and reopen a form. The globals stay unset until
// InitializeDBEditsVd fills them, so it has to run before they are used.
int DefaultEditButtonWidth = 0;
TDefaultEditButtonActionProcVd DefaultEditButtonActionProcVd = nullptr;
const rtl::TClass* MemoEditFormClassVd = nullptr;
const rtl::TClass* RichEditFormClassVd = nullptr;
TDefaultEditButtonActionProcVd RichEditButtonActionProcVd = nullptr;

namespace {

// Lets start and finish be called repeatedly: only the first call of each after the other has an
// effect.
bool EditServicesUnitStarted = false;

// What a notice after a closed form carries as its button: the button, else the edit.
win::LPARAM EditServicesNoticeParam(ui::TWinControl* EditControl, TEditButtonVd* Button) {
  // The poster and the queue check both build the value here, so they agree even for an edit
  // without a button object.
  return Button != nullptr ? reinterpret_cast<win::LPARAM>(Button) : reinterpret_cast<win::LPARAM>(EditControl);
}

}  // namespace

bool DropDownFormCloseQueuedVd(ui::TWinControl* EditControl, TEditButtonVd* Button) {
  if (!EditControl->HandleAllocated()) return false;
  win::MSG notice{};
  const win::HWND wnd = EditControl->Handle();
  // Looks without removing, so the notice still reaches the edit. Only the first WM_USER message
  // waiting for the window is compared: it has to carry the window's own handle and the same
  // button.
  return win::PeekMessage(notice, wnd, win::WM_USER, win::WM_USER, win::PM_NOREMOVE) &&
         notice.wParam == static_cast<win::WPARAM>(wnd) && notice.lParam == EditServicesNoticeParam(EditControl, Button);
}

bool IsDropDownWindowVd(ui::TWinControl* DropDown, win::HWND Wnd) {
  if (Wnd == 0 || DropDown == nullptr || !DropDown->HandleAllocated()) return false;
  // IsChild is false for the window itself, which is why the handle is compared as well.
  return Wnd == DropDown->Handle() || win::IsChild(DropDown->Handle(), Wnd);
}

bool IsDropDownControlVd(ui::TWinControl* DropDown, ui::TControl* Control) {
  return DropDown != nullptr && Control != nullptr && (Control == DropDown || DropDown->ContainsControl(Control));
}

rtl::String VarToStrSafeVd(const rtl::Variant& V) {
  // An array or a failed conversion gives an empty string, which the caller cannot tell from an
  // empty value.
  if (rtl::VarIsArray(V)) return {};
  try {
    return rtl::VarToStr(V);
  } catch (const rtl::Exception&) {
    return {};
  }
}

// Handled is set when the form opens or when the press is to be swallowed. On the other returns it
// keeps the caller's value, so the caller can tell that nothing was opened.
void OpenEditDropDownFormVd(ui::TWinControl* EditControl, TFieldDataLinkVd* DataLink, db::TField* Field,
                            const rtl::Variant& Value, TEditButtonVd* EditButton,
                            TEditButtonControlVd* EditButtonControl, const TOpenDropDownFormEventVd& OnOpenDropDownForm,
                            TDropDownFormCallbackProcVd CloseProc, bool& Handled) {
  // Held down: its form is open.
  if (EditButtonControl != nullptr && EditButtonControl->AlwaysDown()) {
    Handled = true;
    return;
  }
  // The press that closed the form is not to open it again.
  if (DropDownFormCloseQueuedVd(EditControl, EditButton)) {
    Handled = true;
    return;
  }
  TDropDownFormCallParamsVd* params = EditButton != nullptr ? EditButton->DropDownFormParams() : nullptr;
  if (params == nullptr) return;
  // A form set in the parameters wins. Otherwise the class name leads to the shared instance of
  // that class, and only without one is a form created, owned by the edit.
  ui::TCustomForm* form = params->DropDownForm();
  bool freeOnClose = false;
  if (form == nullptr && !params->DropDownFormClassName().empty()) {
    const rtl::TClass* formClass = rtl::FindClass(params->DropDownFormClassName());
    form = TCustomDropDownFormVd::GlobalRefOf(formClass);
    if (form == nullptr) {
      form = dynamic_cast<ui::TCustomForm*>(formClass->CreateComponent(EditControl));
      // Asked again after creation, because the new form may have become the shared instance of
      // its class. In that case it must survive its closing.
      freeOnClose = TCustomDropDownFormVd::GlobalRefOf(formClass) == nullptr;
    }
  }
  if (form == nullptr) return;

  // Both objects stay owned here until the form has opened, so an early return or an exception
  // frees them.
  auto dynParams = rtl::MakeOwned<TDynVarsVd>(nullptr);
  auto sysParams = rtl::MakeOwned<TEditControlDropDownFormSysParams>();
  sysParams->SetFreeFormOnClose(freeOnClose);
  sysParams->FEditControl = EditControl;
  sysParams->FEditButton = EditButton;
  db::TDataSet* dataset = DataLink != nullptr ? DataLink->DataSet() : nullptr;
  // Listed field names take precedence over PassParams, and each field becomes a variable of its
  // own name. With names listed but no dataset, the form gets no variables.
  if (!params->PassFieldNames().empty()) {
    if (dataset != nullptr)
      for (const rtl::String& name : db::SplitFieldNames(params->PassFieldNames()))
        dynParams->CreateDynVar(name, dataset->FieldByName(name)->AsVariant());
  } else if (params->PassParams() == pspFieldValueVd) {
    // Without a field the value still travels, under an empty name. The way back can read it by
    // position.
    dynParams->CreateDynVar(Field != nullptr ? Field->FieldName() : rtl::String(), Value);
  } else if (params->PassParams() == pspRecordValuesVd && dataset != nullptr) {
    for (rtl::Integer i = 0; i < dataset->FieldCount(); ++i) {
      db::TField* field = dataset->Fields()->Fields(i);
      dynParams->CreateDynVar(field->FieldName(), field->AsVariant());
    }
  }

  IDropDownFormVd* dropDown = nullptr;
  if (rtl::Supports(form, dropDown)) {
    // Cleared first, since a shared form may still be read-only from the last edit that used it.
    dropDown->SetReadOnly(false);
    if (Field != nullptr && Field->ReadOnly()) dropDown->SetReadOnly(true);
  }
  // The event also runs for a form without the drop-down interface. Such a form is not shown here,
  // and Handled stays as it was.
  if (OnOpenDropDownForm) OnOpenDropDownForm(EditControl, EditButton, form, dynParams.get());
  if (!rtl::Supports(form, dropDown)) return;
  if (params->SaveFormSize()) {
    // The form's own size is kept so that closing can put it back. A form 300 wide with FormWidth
    // 420 opens at 420; if the user leaves it at 450, closing stores 450 and sets 300 again. A
    // stored size of 0 means none yet.
    params->SetOldFormWidth(form->Width());
    params->SetOldFormHeight(form->Height());
    if (params->FormWidth() > 0) form->SetWidth(params->FormWidth());
    if (params->FormHeight() > 0) form->SetHeight(params->FormHeight());
  }
  // Besides its look, this marks the form as open: the check at the top of this function reads it
  // on the next press.
  if (EditButtonControl != nullptr) EditButtonControl->SetAlwaysDown(true);
  // Left and Top count from the parent's client area, so the parent converts them. Without a
  // parent they are taken as screen coordinates already.
  const ui::TPoint origin = EditControl->Parent() != nullptr
                                ? EditControl->Parent()->ClientToScreen({EditControl->Left(), EditControl->Top()})
                                : ui::TPoint{EditControl->Left(), EditControl->Top()};
  const gfx::TRect screenRect = gfx::Bounds(origin.X, origin.Y, EditControl->Width(), EditControl->Height());
  // A failed opening gives the caller its objects back: they go here with the form made
  // for it, and the button is released.
  rtl::ScopeExit undo([&] {
    if (EditButtonControl != nullptr) EditButtonControl->SetAlwaysDown(false);
    if (freeOnClose) rtl::Free(form);
  });
  dropDown->ExecuteNomodal(screenRect, EditButtonControl, params->Align(), dynParams.get(), sysParams.get(),
                           std::move(CloseProc));
  // Has to come after ExecuteNomodal: until that call returns, an exception must still release the
  // button and free a form made for it.
  undo.Release();
  // From here the form's close procedure frees both.
  dynParams.release();
  sysParams.release();
  Handled = true;
}

void CloseEditDropDownFormVd(ui::TWinControl* EditControl, TFieldDataLinkVd* DataLink, ui::TCustomForm* Form,
                             const TCloseDropDownFormEventVd& OnCloseDropDownForm,
                             const TEditAssignValueProcVd& AssignProc, TDropDownFormSysParams* SysParams,
                             TDynVarsVd* DynParams, bool Accept) {
  // Both objects belong to this call from its first line and are freed on every way out. The form,
  // the event and AssignProc may use the variables only until it returns.
  rtl::Owned<TDynVarsVd> ownedDynParams(DynParams);
  rtl::Owned<TDropDownFormSysParams> ownedSysParams(SysParams);
  auto* editParams = dynamic_cast<TEditControlDropDownFormSysParams*>(SysParams);
  TEditButtonVd* button = editParams != nullptr ? editParams->FEditButton : nullptr;
  TDropDownFormCallParamsVd* params = button != nullptr ? button->DropDownFormParams() : nullptr;
  try {
    // Values go back only when accepted, and only if the field or record was passed in or fields
    // to assign are named.
    if (Accept && params != nullptr &&
        (params->PassParams() == pspFieldValueVd || params->PassParams() == pspRecordValuesVd ||
         !params->AssignBackFieldNames().empty())) {
      // Without a dataset there is no edit mode to enter: the value goes to the control.
      db::TDataSet* dataset = DataLink != nullptr ? DataLink->DataSet() : nullptr;
      bool startedEdit = false;
      // A dataset that is already editing or inserting is left in that state, so the user's
      // unfinished record is not posted below. Only an edit begun here is posted here.
      if (dataset != nullptr && dataset->State() != db::dsEdit && dataset->State() != db::dsInsert) {
        dataset->Edit();
        startedEdit = true;
      }
      if (!params->AssignBackFieldNames().empty()) {
        if (dataset != nullptr && DynParams != nullptr)
          for (const rtl::String& name : db::SplitFieldNames(params->AssignBackFieldNames()))
            dataset->FieldByName(name)->SetAsVariant(DynParams->GetDynVar(name)->Value());
      } else if (DynParams != nullptr && DynParams->Count() > 0 && AssignProc) {
        // With no names to go by, only the first variable counts, and the control's own procedure
        // decides where the value goes.
        AssignProc(DynParams->GetItem(0)->Value());
      }
      if (startedEdit) dataset->Post();
    }
    if (Form != nullptr) {
      Form->Hide();
      if (params != nullptr && params->SaveFormSize()) {
        // Read before the old size is set again, or the size the user chose would be lost. The
        // form is hidden by then, so the change back is not seen.
        params->SetFormWidth(Form->Width());
        params->SetFormHeight(Form->Height());
        if (params->OldFormWidth() > 0) Form->SetWidth(params->OldFormWidth());
        if (params->OldFormHeight() > 0) Form->SetHeight(params->OldFormHeight());
      }
    }
    if (OnCloseDropDownForm) OnCloseDropDownForm(EditControl, button, Accept, Form, DynParams);
    // Posted, not sent, so that the notice is still in the queue when the press that closed the
    // form reaches the button and asks for it to open. The handle in wParam is what the queue
    // check compares.
    if (EditControl != nullptr && EditControl->HandleAllocated())
      win::PostMessage(EditControl->Handle(), win::WM_USER, static_cast<win::WPARAM>(EditControl->Handle()),
                       EditServicesNoticeParam(EditControl, button));
  } catch (...) {
    // Failures are reported here and not passed on to the caller that is closing the form.
    ui::Application()->HandleException(Form);
  }
}

bool PopupEditButtonMenuVd(rtl::TComponent* Edit, TEditButtonVd* Button, TEditButtonControlVd* Control) {
  ui::TPopupMenu* menu = Button->DropdownMenu();
  // False tells the caller that the button has no menu, leaving it free to try another action.
  if (menu == nullptr) return false;
  PopupMenuUnderButtonControlVd(menu, Edit, Control);
  return true;
}

void PopupMenuUnderButtonControlVd(ui::TPopupMenu* Menu, rtl::TComponent* Component, TEditButtonControlVd* Control) {
  // The menu hangs from the control's lower edge: from the right corner for a right-aligned menu,
  // else from the left.
  const ui::TPoint corner =
      Control->ClientToScreen({Menu->Alignment() == ui::paRight ? Control->Width() : 0, Control->Height()});
  // Set before the menu opens, so that its item handlers can find the edit it was opened for.
  Menu->SetPopupComponent(Component);
  Menu->Popup(corner.X, corner.Y);
  // The click that brought the menu is spent; the button comes up.
  ConsumePendingClickVd(Control);
  Control->Perform(win::WM_LBUTTONUP, 0, 0);
}

ui::TRect EditButtonsRectVd(ui::TWinControl* Edit, int ButtonsWidth, bool FlatSingleBorder, bool RightToLeft) {
  const int width = Edit->ClientWidth();
  const int height = Edit->ClientHeight();
  // For a client area of 200 by 21 and buttons 34 wide this gives 166, 0, 200, 21. The flat single
  // border takes one pixel on each side, which gives 165, 1, 199, 20.
  ui::TRect r = FlatSingleBorder ? ui::TRect{width - ButtonsWidth - 1, 1, width - 1, height - 1}
                                 : ui::TRect{width - ButtonsWidth, 0, width, height};
  if (RightToLeft) {
    // Moves the rectangle to the left side by the room left of the buttons. In the example without
    // a border that is 166, so it then runs from 0 to 34.
    r.Left -= width - ButtonsWidth;
    r.Right -= width - ButtonsWidth;
  }
  return r;
}

TEditButtonControlVd* CreateEditButtonControlVd(rtl::TComponent* Owner) {
  auto* control = rtl::Create<TEditButtonControlVd>(Owner);
  ui::TControlStyle style = control->ControlStyle();
  style.Include(ui::csReplicatable);
  control->SetControlStyle(style);
  // Only a starting size: in a TEditButtonsBoxVd the layout sets both width and height.
  control->SetWidth(10);
  control->SetHeight(17);
  control->SetVisible(true);
  control->SetTransparent(false);
  return control;
}

// Drop-down styles act on the press, ellipsis and glyph styles on the call that is not a press.
// Other combinations leave Handled alone, so one click may call this twice and act once.
void DefaultEditButtonActionVd(ui::TControl* Edit, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                               bool& Handled, bool IsDown) {
  auto* edit = dynamic_cast<TCustomDBEditVd*>(Edit);
  // A null control ends here too, since the cast gives null for it.
  if (edit == nullptr) throw rtl::EInvalidCast(u"Invalid class typecast");
  const TEditButtonStyleVd style = Button->Style();
  if (IsDown && (style == ebsDropDownVd || style == ebsAltDropDownVd)) {
    TDropDownFormCallParamsVd* params = Button->DropDownFormParams();
    // The parameters belong to the button, so the edit, its field and its hooks are filled in on
    // each press, before CheckShowDropDownForm uses them and decides Handled.
    params->FEditButton = Button;
    params->FEditButtonControl = ButtonControl;
    params->FEditControl = edit;
    params->FDataLink = edit->DataLink();
    params->FField = edit->Field();
    params->FOnOpenDropDownFormProc = {edit, &TCustomDBEditVd::OpenDropDownFormHook};
    params->FOnCloseDropDownFormProc = {edit, &TCustomDBEditVd::CloseDropDownFormProc};
    params->FOnGetVarValueProc = {edit, &TCustomDBEditVd::GetVarValue};
    params->FOnSetVarValueProc = {edit, &TCustomDBEditVd::SetVarValue};
    params->FOnGetActualDropDownFormProc = {edit, &TCustomDBEditVd::GetActualDropDownForm};
    params->CheckShowDropDownForm(Handled);
  } else if (!IsDown && (style == ebsEllipsisVd || style == ebsGlyphVd)) {
    TCustomDropDownFormVd* memo =
        MemoEditFormClassVd != nullptr ? TCustomDropDownFormVd::GlobalRefOf(MemoEditFormClassVd) : nullptr;
    IDynParamsInteractableVd* exchange = nullptr;
    // Without an editor that can exchange variables, the click stays unhandled.
    if (!rtl::Supports(memo, exchange)) return;
    auto dynParams = rtl::MakeOwned<TDynVarsVd>(nullptr);
    // The text travels as a single unnamed variable, and for that reason the result is read by
    // position 0 below.
    dynParams->CreateDynVar(rtl::String(), rtl::Variant(edit->Text()));
    exchange->SetDynParams(dynParams.get());
    // The shared editor outlives this call; it must not keep the variables freed below.
    rtl::ScopeExit forget([exchange] { exchange->SetDynParams(nullptr); });
    // Any other modal result leaves the edit's text alone, but the click counts as handled either
    // way.
    if (memo->ShowModal() == ui::mrOk) {
      TDynVarsVd* result = exchange->GetDynParams();
      if (result != nullptr && result->Count() > 0) edit->SetText(VarToStrSafeVd(result->GetItem(0)->Value()));
    }
    Handled = true;
  }
}

void InitializeDBEditsVd() {
  if (EditServicesUnitStarted) return;
  EditServicesUnitStarted = true;
  DefaultEditButtonWidth = DefaultEditButtonWidthVd();
  DefaultEditButtonActionProcVd = &DefaultEditButtonActionVd;
  // The default action finds the shared memo editor through this class.
  MemoEditFormClassVd = TMemoEditWinVd::StaticClass();
  // Registration lets these classes be found by name, as when a form is loaded from its stream.
  rtl::RegisterClasses({TDBNumberEditVd::StaticClass(), TDBCheckBoxVd::StaticClass()});
  FillImagePopupMenuProcVd = &FillImagePopupMenuVd;
  ImageEditButtonActionProcVd = &ImageEditButtonDefaultAction;
  RichEditButtonActionProcVd = &RichEditButtonDefaultAction;
  RichEditFormClassVd = TRichEditWinVd::StaticClass();
}

void FinalizeDBEditsVd() {
  // Reads and clears the flag in one step, so a second call, or one without a start, does nothing.
  // Only the class registration is undone; the globals keep their values, and a later start sets
  // them again.
  if (!std::exchange(EditServicesUnitStarted, false)) return;
  rtl::UnRegisterClasses({TDBNumberEditVd::StaticClass(), TDBCheckBoxVd::StaticClass()});
}

}  // namespace vd
