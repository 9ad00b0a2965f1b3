// TCustomDBEditVd: the buttons box kept in step with the buttons, and what presses and
// clicks of the button controls do.

#include "components/edit/db_edit/db_edit.h"
#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/input_routines.h"
#include "platform/ui/menus.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Keeps a box of button controls matched to the edit's main button and its collection of further
// buttons, and routes presses and clicks on those controls. The box's line list ties a control to
// its button, so handlers that receive a control look the button up there. A changed button leads
// to a rebuilt box, fresh button states and a new edit rectangle, once the window exists. A press
// tries the handler, the drop-down form, the menu and the default action in turn until Handled is
// set. The dropped-down fields and FNoClickCloseUp carry state from a press to the click that
// follows.
template <class F>
void ForEachEditButton(TEditButtonVd* Main, TEditButtonsVd* Buttons, F&& Action) {
  if (Main != nullptr) Action(Main);
  if (Buttons != nullptr)
    for (rtl::Integer i = 0; i < Buttons->Count(); ++i) Action(Buttons->EditButton(i));
}

}  // namespace

// --- Finding buttons.

TEditButtonControlVd* TCustomDBEditVd::GetEditButtonControlByEditButton(TEditButtonVd* Button) const {
  for (const TEditButtonControlLineRec& line : FButtonsBox->BtnCtlList())
    if (line.EditButton == Button) return line.EditButtonControl;
  return nullptr;
}

// The reverse of the lookup above: the press and click handlers use it to turn their Sender into a
// button. A control that is in no line gives null.
TEditButtonVd* TCustomDBEditVd::ButtonOfControl(rtl::TObject* Control) const {
  for (const TEditButtonControlLineRec& line : FButtonsBox->BtnCtlList())
    if (line.EditButtonControl == Control) return line.EditButton;
  return nullptr;
}

// The main button wins over the collection, which is searched in order, and hidden buttons are
// passed over. With the main button hidden and visible default-action buttons at 1 and 2, button 1
// is returned.
TEditButtonVd* TCustomDBEditVd::GetFirstDefaultActionEditButton() const {
  if (FEditButton->DefaultAction() && FEditButton->Visible()) return FEditButton;
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i) {
    TEditButtonVd* button = FEditButtons->EditButton(i);
    if (button->DefaultAction() && button->Visible()) return button;
  }
  return nullptr;
}

TEditButtonVd* TCustomDBEditVd::FindEditButtonByShortCut(ui::TShortCut ShortCut) const {
  // Without this test, a zero shortcut would match a button whose own shortcut is 0.
  if (ShortCut == 0) return nullptr;
  if (FEditButton->ShortCut() == ShortCut) return FEditButton;
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i)
    if (FEditButtons->EditButton(i)->ShortCut() == ShortCut) return FEditButtons->EditButton(i);
  return nullptr;
}

// A collection button counts as default when it has nothing else to do: no click or down handler,
// no form by reference or class name, and no menu. The main button is judged by its visibility
// alone. UpdateEditButtonsState hands the result to each button.
bool TCustomDBEditVd::IsDefaultActionButton(TEditButtonVd* Button) {
  if (Button == FEditButton) return Button->Visible();
  const TDropDownFormCallParamsVd* params = Button->DropDownFormParams();
  return !Button->OnClick() && !Button->OnDown() && params->DropDownForm() == nullptr &&
         params->DropDownFormClassName().empty() && Button->DropdownMenu() == nullptr;
}

// --- The box in step.

ui::TRect TCustomDBEditVd::GetEditButtonsRect() {
  return EditButtonsRectVd(this, FButtonsBox != nullptr ? FButtonsBox->ButtonsWidth() : 0,
                           ui::NewStyleControls && !Ctl3D() && BorderStyle() == ui::bsSingle,
                           UseRightToLeftAlignment());
}

void TCustomDBEditVd::UpdateEditButtonsBox() {
  if (FButtonsBox == nullptr || FDestroying) return;
  FButtonsBox->BeginLayout();
  FButtonsBox->SetButtonsCount(FEditButtons->Count() + 1);
  FButtonsBox->SetFlat(FFlat);
  FButtonsBox->SetMaxButtonHeight(GetEditButtonsRect().Height());
  FButtonsBox->Line(0).EditButton = FEditButton;
  for (rtl::Integer i = 0; i < FEditButtons->Count(); ++i) FButtonsBox->Line(i + 1).EditButton = FEditButtons->EditButton(i);
  FButtonsBox->EndLayout();
  // The width is read after the layout has ended, and the rectangle is asked for again below
  // because it depends on that width. A box without width is hidden instead of placed.
  if (FButtonsBox->ButtonsWidth() <= 0) {
    FButtonsBox->ui::TControl::SetVisible(false);
  } else {
    FButtonsBox->SetBoundsRect(GetEditButtonsRect());
    FButtonsBox->ui::TControl::SetVisible(true);
  }
}

void TCustomDBEditVd::UpdateEditButtonsState() {
  if (FButtonsBox == nullptr || FDestroying) return;
  FButtonsBox->SetBorderActive(FBorderActive);
  FButtonsBox->UpdateEditButtonControlsState();
  ForEachEditButton(FEditButton, FEditButtons,
                    [this](TEditButtonVd* button) { button->SetParentDefinedDefaultAction(IsDefaultActionButton(button)); });
}

void TCustomDBEditVd::EditButtonChanged(rtl::TObject*) {
  if (FDestroying) return;
  // A menu freed by another owner must not stay behind in a button.
  ForEachEditButton(FEditButton, FEditButtons, [this](TEditButtonVd* button) {
    if (button->DropdownMenu() != nullptr) button->DropdownMenu()->FreeNotification(this);
  });
  // The menu registrations above are made even without a window; layout and painting need the
  // handle.
  if (!HandleAllocated()) return;
  // The box goes first, so that the state update works on lines already matched to the current
  // buttons.
  UpdateEditButtonsBox();
  UpdateEditButtonsState();
  UpdateEditRect();
  Invalidate();
}

void TCustomDBEditVd::EditButtonRefComponentChanged(rtl::TObject*, rtl::TComponent* RefComponent) {
  if (FDestroying) return;
  Invalidate();
  if (RefComponent == nullptr) return;
  ForEachEditButton(FEditButton, FEditButtons, [&](TEditButtonVd* button) {
    const TEditButtonImagesVd* images = button->Images();
    // The component is registered only if a button still holds it in one of these slots, so that
    // its removal can later be answered by clearing them.
    if (images->NormalImages() == RefComponent || images->HotImages() == RefComponent ||
        images->PressedImages() == RefComponent || images->DisabledImages() == RefComponent)
      RefComponent->FreeNotification(this);
  });
}

void TCustomDBEditVd::ClearRemovedButtonImages(rtl::TComponent* AComponent) {
  ForEachEditButton(FEditButton, FEditButtons, [&](TEditButtonVd* button) {
    // One image list may fill several slots of the same button, so each slot is tested on its own
    // instead of stopping at the first match.
    TEditButtonImagesVd* images = button->Images();
    if (images->NormalImages() == AComponent) images->SetNormalImages(nullptr);
    if (images->HotImages() == AComponent) images->SetHotImages(nullptr);
    if (images->PressedImages() == AComponent) images->SetPressedImages(nullptr);
    if (images->DisabledImages() == AComponent) images->SetDisabledImages(nullptr);
  });
}

void TCustomDBEditVd::CreateEditButtonControl(TEditButtonControlVd*& Control) {
  Control = CreateEditButtonControlVd(this);
}

// --- Presses and clicks.

bool TCustomDBEditVd::PopupDropdownMenu(TEditButtonVd* Button, TEditButtonControlVd* Control) {
  return PopupEditButtonMenuVd(this, Button, Control);
}

void TCustomDBEditVd::EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  Handled = false;
  SetFocus();
  // If the edit did not get the focus, the press ends here: nothing opens and Handled stays false.
  if (!Focused()) return;
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  TEditButtonVd* button = ButtonOfControl(control);
  if (control == nullptr || button == nullptr) return;
  const bool main = button == FEditButton;
  if (main && !control->Enabled()) return;
  // The main button raises the edit's own event, while a collection button calls the handler
  // stored in it.
  if (main) {
    if (FOnButtonDown) FOnButtonDown(control, TopButton, AutoRepeat, Handled);
  } else if (button->OnDown()) {
    button->OnDown()(control, TopButton, AutoRepeat, Handled);
  }
  if (!Handled)
    OpenEditDropDownFormVd(this, FDataLink, Field(), rtl::Variant(Text()), button, control, FOnOpenDropDownForm,
                           {this, &TCustomDBEditVd::DropDownFormCloseProc}, Handled);
  if (!Handled && PopupDropdownMenu(button, control)) Handled = true;
  // An action attached to the main button holds back the default action on a press; for collection
  // buttons the action is not looked at.
  if (!Handled && button->DefaultAction() && (!main || button->Action() == nullptr))
    EditButtonDefaultDownAction(button, control, TopButton, AutoRepeat, Handled);
}

void TCustomDBEditVd::EditButtonClick(rtl::TObject* Sender) {
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  TEditButtonVd* button = ButtonOfControl(control);
  bool handled = false;
  if (button != nullptr) {
    // The button's own Click comes first, then the edit's event for the main button, then the
    // default action; each later step is skipped once handled is true.
    button->Click(control, handled);
    if (!handled && button == FEditButton && FOnButtonClick) FOnButtonClick(control, handled);
    if (!handled && button->DefaultAction() && DefaultEditButtonActionProcVd != nullptr)
      EditButtonDefaultClickAction(button, control, handled);
  }
  // An unhandled click on the button that opened the drop-down closes it, except for the click
  // that ends the opening press. SetDroppedDownState sets FNoClickCloseUp, so that first click
  // skips CloseUp and clears the flag, and a later one gets through.
  if (!handled && FDroppedDown && !FNoClickCloseUp && control == FDroppedDownButtonControl) CloseUp(false);
  FNoClickCloseUp = false;
}

void TCustomDBEditVd::EditButtonMouseMove(rtl::TObject*, ui::TShiftState, int, int) {}

void TCustomDBEditVd::EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int X, int Y) {
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (control == nullptr) return;
  // A release outside the button may bring no click to clear the flag, so it is cleared here; left
  // set, it would make the next click fail to close the drop-down.
  if (X < 0 || X > control->ClientWidth() - 1 || Y < 0 || Y > control->ClientHeight()) FNoClickCloseUp = false;
}

void TCustomDBEditVd::EditButtonDropDown(TEditButtonVd*, TEditButtonControlVd*, bool&) {
  if (FMRUList->DroppedDown()) FMRUList->CloseUp(false);
}

void TCustomDBEditVd::EditButtonDefaultClickAction(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                                   bool& Handled) {
  // The last argument tells the shared procedure what happened: false for a click, true for a
  // press.
  if (DefaultEditButtonActionProcVd != nullptr) DefaultEditButtonActionProcVd(this, Button, Control, Handled, false);
}

void TCustomDBEditVd::EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool,
                                                  bool&, bool& Handled) {
  if (DefaultEditButtonActionProcVd != nullptr) DefaultEditButtonActionProcVd(this, Button, Control, Handled, true);
}

// --- Drop-downs.

void TCustomDBEditVd::ReleaseButtonControls() {
  // Goes through the whole box instead of relying on FDroppedDownButtonControl, so no button is
  // left held down. A line may be without a control.
  for (const TEditButtonControlLineRec& line : FButtonsBox->BtnCtlList())
    if (line.EditButtonControl != nullptr) line.EditButtonControl->SetAlwaysDown(false);
}

void TCustomDBEditVd::DropDownFormCloseProc(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                                            TDropDownFormSysParams* SysParams) {
  ReleaseButtonControls();
  // SetValue is handed over as the callback that writes a value back to the edit.
  CloseEditDropDownFormVd(this, FDataLink, DropDownForm, FOnCloseDropDownForm,
                          TEditAssignValueProcVd([this](const rtl::Variant& Value) { SetValue(Value); }), SysParams,
                          DynParams, Accept);
}

void TCustomDBEditVd::CloseDropDownFormProc(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept,
                                            ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams) {
  // Unlike DropDownFormCloseProc, this assigns no value itself; the event handler gets Accept and
  // the parameters.
  ReleaseButtonControls();
  if (FOnCloseDropDownForm) FOnCloseDropDownForm(EditControl, Button, Accept, DropDownForm, DynParams);
}

void TCustomDBEditVd::SetDroppedDownState(TEditButtonVd* Button, TEditButtonControlVd* Control) {
  FDroppedDown = true;
  FDroppedDownButton = Button;
  FDroppedDownButtonControl = Control;
  if (Control != nullptr) Control->SetAlwaysDown(true);
  // The click that ends the opening press leaves the drop-down open.
  FNoClickCloseUp = true;
}

void TCustomDBEditVd::ResetDroppedDownState() {
  // The control is released before the field is cleared, since the field is what leads to it.
  if (FDroppedDownButtonControl != nullptr) FDroppedDownButtonControl->SetAlwaysDown(false);
  FDroppedDown = false;
  FDroppedDownButton = nullptr;
  FDroppedDownButtonControl = nullptr;
}

void TCustomDBEditVd::CloseUp(bool) {}

void TCustomDBEditVd::GetActualDropDownForm(ui::TCustomForm*& DropDownForm, bool& FreeFormOnClose) {
  // The incoming form is overwritten, with null when no memo form class is set. A form found here
  // comes from a global reference, so FreeFormOnClose is turned off to keep it alive; otherwise
  // the caller's value stands.
  DropDownForm = MemoEditFormClassVd != nullptr ? TCustomDropDownFormVd::GlobalRefOf(MemoEditFormClassVd) : nullptr;
  if (DropDownForm != nullptr) FreeFormOnClose = false;
}

void TCustomDBEditVd::OpenDropDownFormHook(ui::TControl* EditControl, TEditButtonVd* Button,
                                           ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams) {
  // Read-only is set before the event is raised, so a handler sees it and can still change it.
  // Forms of other classes skip this step.
  if (auto* dropDown = dynamic_cast<TCustomDropDownFormVd*>(DropDownForm))
    dropDown->SetReadOnly(FReadOnly || !FDataLink->CanModify());
  if (FOnOpenDropDownForm) FOnOpenDropDownForm(EditControl, Button, DropDownForm, DynParams);
}

}  // namespace vd
