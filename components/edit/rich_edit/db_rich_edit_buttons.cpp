// TCustomDBRichEditVd: the buttons box in step with the buttons, presses and clicks, the
// drop-down road, and the default action that opens the shared rich-text editor.

#include "components/edit/rich_edit/db_rich_edit.h"
#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/editors/rich_edit_form.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vd {

// Virtual so that a derived edit can supply another collection. Construct sets the change handlers
// afterwards, whichever collection was made.
void TCustomDBRichEditVd::CreateEditButtons() {
  FEditButtons = rtl::Create<TEditButtonsVd>(this, TVisibleEditButtonVd::StaticClass());
}

void TCustomDBRichEditVd::CreateEditButtonControl(TEditButtonControlVd*& Control) {
  Control = CreateEditButtonControlVd(this);
}

// Finds the button through the lines of the box, which pair each control with its button; null if
// no line holds Control.
TEditButtonVd* TCustomDBRichEditVd::ButtonOfControl(rtl::TObject* Control) const {
  for (const TEditButtonControlLineRec& line : FButtonsBox->BtnCtlList())
    if (line.EditButtonControl == Control) return line.EditButton;
  return nullptr;
}

TEditButtonVd* TCustomDBRichEditVd::DefaultActionButton() const {
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i)
    if (FEditButtons->EditButton(i)->DefaultAction()) return FEditButtons->EditButton(i);
  return nullptr;
}

// --- The box in step.

ui::TRect TCustomDBRichEditVd::GetEditButtonsRect() {
  return EditButtonsRectVd(this, FButtonsBox != nullptr ? FButtonsBox->ButtonsWidth() : 0,
                           ui::NewStyleControls && !Ctl3D() && BorderStyle() == ui::bsSingle,
                           UseRightToLeftAlignment());
}

// Takes the box's width off the side it occupies: a client area 200 wide with a visible box of 17
// leaves 0 to 183, or 17 to 200 when aligned right to left. A hidden box takes nothing.
void TCustomDBRichEditVd::GetEditRectForText(ui::TRect& Rect) {
  Rect = ClientRect();
  const int buttonsWidth = FButtonsBox != nullptr && FButtonsBox->Visible() ? FButtonsBox->ButtonsWidth() : 0;
  if (UseRightToLeftAlignment())
    Rect.Left += buttonsWidth;
  else
    Rect.Right -= buttonsWidth;
  if (gfx::StyleServicesEnabled() && !Ctl3D() && BorderStyle() == ui::bsSingle) {
    const win::LRESULT margins = Perform(win::EM_GETMARGINS, 0, 0);
    // The low word is the left margin and the high word the right one: 0x00020001 moves Left by 1
    // and Right by 2.
    Rect.Left += win::LOWORD(static_cast<win::DWORD>(margins));
    Rect.Right -= win::HIWORD(static_cast<win::DWORD>(margins));
  }
}

// Brings the box, the default action and the text rectangle into line with the button collection.
// It runs when the window is created or resized and when the buttons change, and does nothing
// without a window, since the sizes come from it.
void TCustomDBRichEditVd::UpdateEditButtons() {
  if (FButtonsBox == nullptr || FDestroying || !HandleAllocated()) return;
  FButtonsBox->BeginLayout();
  // The count is set first so that Line(i) exists for each button assigned below.
  FButtonsBox->SetButtonsCount(FEditButtons->Count());
  FButtonsBox->SetMaxButtonHeight(GetEditButtonsRect().Height());
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i) FButtonsBox->Line(i).EditButton = FEditButtons->EditButton(i);
  FButtonsBox->EndLayout();
  // The width is read only after EndLayout, when it reflects the new lines. Zero means there is
  // nothing to show, so the box is hidden and not given a size.
  if (FButtonsBox->ButtonsWidth() == 0) {
    FButtonsBox->ui::TControl::SetVisible(false);
  } else {
    FButtonsBox->SetBoundsRect(GetEditButtonsRect());
    FButtonsBox->ui::TControl::SetVisible(true);
  }
  FButtonsBox->SetBorderActive(true);
  FButtonsBox->UpdateEditButtonControlsState();
  // The first button that does nothing else takes the default action.
  bool given = false;
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i) {
    TEditButtonVd* button = FEditButtons->EditButton(i);
    const TDropDownFormCallParamsVd* params = button->DropDownFormParams();
    const bool plain = !button->OnClick() && !button->OnDown() && params->DropDownForm() == nullptr &&
                       params->DropDownFormClassName().empty();
    // At most one button gets the default action. If the first has an OnClick handler and the
    // second and third have nothing of their own, the second gets true and the others false.
    button->SetParentDefinedDefaultAction(plain && !given);
    given = given || plain;
  }
  // The window lays its text out again in the new rectangle by itself.
  ui::TRect text{};
  // Must come after the box has been sized and shown or hidden, because the rectangle depends on
  // both its width and its visibility.
  GetEditRectForText(text);
  Perform(win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&text));
}

void TCustomDBRichEditVd::EditButtonsChanged(rtl::TObject* Sender) {
  (void)Sender;
  // The collection is freed while the edit is being destroyed, and a change it reports then must
  // not reach the layout.
  if (FDestroying) return;
  UpdateEditButtons();
  Invalidate();
}

void TCustomDBRichEditVd::EditButtonRefComponentChanged(rtl::TObject* Sender, rtl::TComponent* RefComponent) {
  (void)Sender;
  if (FDestroying) return;
  Invalidate();
  // Asks to be told when the new menu or image list is freed, so that Notification can clear the
  // button's reference to it.
  if (RefComponent != nullptr) RefComponent->FreeNotification(this);
}

// --- Presses and clicks.

void TCustomDBRichEditVd::EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  Handled = false;
  // The edit takes the focus before any handler runs, so a form or menu opens with this edit
  // active.
  SetFocus();
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  TEditButtonVd* button = ButtonOfControl(control);
  if (control == nullptr || button == nullptr) return;
  if (button->OnDown()) button->OnDown()(control, TopButton, AutoRepeat, Handled);
  if (!Handled) ShowDropDownForm(button, control, Handled);
  if (!Handled && PopupEditButtonMenuVd(this, button, control)) Handled = true;
  if (!Handled && button->DefaultAction() && RichEditButtonActionProcVd != nullptr)
    RichEditButtonActionProcVd(this, button, control, Handled, true);
}

void TCustomDBRichEditVd::EditButtonClick(rtl::TObject* Sender) {
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  TEditButtonVd* button = ButtonOfControl(control);
  bool handled = false;
  // The button's own click comes first, and the steps below run only if it leaves the click
  // unhandled.
  if (button != nullptr) button->Click(control, handled);
  if (!handled) {
    const bool first = FButtonsBox->ButtonsCount() > 0 && FButtonsBox->Line(0).EditButtonControl == control;
    if (FDroppedDown && !FNoClickCloseUp && first)
      CloseUp();
    else if (button != nullptr && button->DefaultAction() && RichEditButtonActionProcVd != nullptr)
      RichEditButtonActionProcVd(this, button, control, handled, false);
  }
  FNoClickCloseUp = false;
}

void TCustomDBRichEditVd::EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
  (void)Sender;
  (void)Shift;
  (void)X;
  (void)Y;
}

void TCustomDBRichEditVd::EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift,
                                            int X, int Y) {
  (void)Button;
  (void)Shift;
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (control == nullptr) return;
  if (X < 0 || X > control->ClientWidth() - 1 || Y < 0 || Y > control->ClientHeight()) FNoClickCloseUp = false;
}

void TCustomDBRichEditVd::CloseUp() {
  // The first line may have no control yet, so both the count and the pointer are checked.
  if (FButtonsBox->ButtonsCount() > 0 && FButtonsBox->Line(0).EditButtonControl != nullptr)
    FButtonsBox->Line(0).EditButtonControl->SetAlwaysDown(false);
  FDroppedDown = false;
}

// --- Drop-downs.

void TCustomDBRichEditVd::FillDropDownParams(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                             bool WithActualForm) {
  TDropDownFormCallParamsVd* params = Button->DropDownFormParams();
  params->FEditButton = Button;
  params->FEditButtonControl = Control;
  params->FEditControl = this;
  params->FOnOpenDropDownFormProc = FOnOpenDropDownForm;
  // Closing goes through this class first, which releases the buttons and then calls the user's
  // handler.
  params->FOnCloseDropDownFormProc = {this, &TCustomDBRichEditVd::DropDownFormCloseProc};
  params->FDataLink = FDataLink;
  params->FField = Field();
  params->FOnGetVarValueProc = [this](rtl::Variant& VarValue) { VarValue = rtl::Variant(RtfText()); };
  params->FOnSetVarValueProc = [this](const rtl::Variant& VarValue) { SetRtfText(VarToStrSafeVd(VarValue)); };
  if (WithActualForm)
    params->FOnGetActualDropDownFormProc = {this, &TCustomDBRichEditVd::GetActualDropDownForm};
  else
    params->FOnGetActualDropDownFormProc = nullptr;
}

void TCustomDBRichEditVd::ShowDropDownForm(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) {
  // False leaves the shared editor out: only a form set on the button itself can open here, and
  // otherwise the press stays free for the menu and the default action.
  FillDropDownParams(Button, Control, false);
  Button->DropDownFormParams()->CheckShowDropDownForm(Handled);
}

void TCustomDBRichEditVd::ReleaseButtonControls() {
  for (const TEditButtonControlLineRec& line : FButtonsBox->BtnCtlList())
    if (line.EditButtonControl != nullptr) line.EditButtonControl->SetAlwaysDown(false);
}

void TCustomDBRichEditVd::DropDownFormCloseProc(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept,
                                                ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams) {
  // Released before the user's handler runs, so the buttons don't stay pressed if it throws or
  // opens another window.
  ReleaseButtonControls();
  if (FOnCloseDropDownForm) FOnCloseDropDownForm(EditControl, Button, Accept, DropDownForm, DynParams);
}

void TCustomDBRichEditVd::GetActualDropDownForm(ui::TCustomForm*& DropDownForm, bool& FreeFormOnClose) {
  // Gives null when no editor class is registered.
  DropDownForm = RichEditFormClassVd != nullptr ? TCustomDropDownFormVd::GlobalRefOf(RichEditFormClassVd) : nullptr;
  // The form is shared by all callers, so closing the drop-down must not free it.
  FreeFormOnClose = false;
}

// --- The default action.

void RichEditButtonDefaultAction(ui::TControl* Edit, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                                 bool& Handled, bool IsDown) {
  auto* edit = dynamic_cast<TCustomDBRichEditVd*>(Edit);
  // Also thrown when Edit is null, since the cast then gives null as well.
  if (edit == nullptr) throw rtl::EInvalidCast(u"Invalid class typecast");
  const TEditButtonStyleVd style = Button->Style();
  // Drop-down styles act on the press and the ellipsis style on the click. Any other pairing
  // leaves Handled as it was, so one mouse click can't open the editor twice.
  if (IsDown && (style == ebsDropDownVd || style == ebsAltDropDownVd)) {
    edit->FillDropDownParams(Button, ButtonControl, true);
    Button->DropDownFormParams()->CheckShowDropDownForm(Handled);
  } else if (!IsDown && style == ebsEllipsisVd) {
    TCustomDropDownFormVd* form =
        RichEditFormClassVd != nullptr ? TCustomDropDownFormVd::GlobalRefOf(RichEditFormClassVd) : nullptr;
    IDynParamsInteractableVd* exchange = nullptr;
    // A form that can't exchange variables is not shown, and the click stays unhandled.
    if (!rtl::Supports(form, exchange)) return;
    auto dynParams = rtl::MakeOwned<TDynVarsVd>(nullptr);
    // The RTF goes in as the first and only variable, which is why item 0 is read back after the
    // dialog.
    dynParams->CreateDynVar(rtl::String(), rtl::Variant(edit->RtfText()));
    exchange->SetDynParams(dynParams.get());
    // The shared editor outlives this call; it must not keep the variables freed below.
    rtl::ScopeExit forget([exchange] { exchange->SetDynParams(nullptr); });
    // The text is stored only when the dialog is confirmed; cancelling leaves edit and field
    // untouched.
    if (form->ShowModal() == ui::mrOk) {
      TDynVarsVd* result = exchange->GetDynParams();
      edit->SetRtfText(VarToStrSafeVd(result->GetItem(0)->Value()));
    }
    // Set after a cancel too: the click has been answered once the dialog was shown.
    Handled = true;
  }
}

}  // namespace vd
