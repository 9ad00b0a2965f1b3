// TCustomDBImageVd: its edit button (layout, presses, clicks and the drop-down form it
// may open), its built-in context menu, and the unit's two hooks behind them.

#include <climits>

#include "components/base/language_consts.h"
#include "components/edit/image/db_image.h"
#include "components/edit/edit_services.h"
#include "components/tools/input_routines.h"
#include "components/tools/editors/picture_edit_form_hook.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/messages.h"

namespace vd {

// Both pointers start as null, and the code that calls through them tests for it, so the control
// also works before anything is installed.
TFillImagePopupMenuProcVd FillImagePopupMenuProcVd = nullptr;
TImageEditButtonActionProcVd ImageEditButtonActionProcVd = nullptr;

// --- The button control.

void TCustomDBImageVd::CreateEditButtonControl(TEditButtonControlVd*& Control) {
  // The image is the owner, so the button control is freed along with it.
  Control = rtl::Create<TEditButtonControlVd>(this);
  ui::TControlStyle style = Control->ControlStyle();
  // Tells the framework that the control can draw itself onto another canvas, as needed when a
  // parent paints copies of it. The style is a set that is read, extended and written back, so the
  // existing flags survive.
  style.Include(ui::csReplicatable);
  Control->SetControlStyle(style);
  // Starting size only. UpdateEditButtonControl reads the width back when it places the button,
  // and falls back on the height when the line routine supplies none.
  Control->SetWidth(10);
  Control->SetHeight(17);
  Control->SetVisible(true);
  Control->SetTransparent(false);
}

// Being enabled is not enough: the data link must be active too.
bool TCustomDBImageVd::EditButtonsActive() { return Enabled() && FDataLink->Active(); }

// A click handler, a press handler, a form instance or a form class name each give the button a
// job of its own, and any one of them turns the default action off.
bool TCustomDBImageVd::HasDefaultAction() const {
  const TDropDownFormCallParamsVd* params = FEditButton->DropDownFormParams();
  return !FOnButtonClick && !FOnButtonDown && params->DropDownForm() == nullptr &&
         params->DropDownFormClassName().empty();
}

void TCustomDBImageVd::UpdateEditButtonControl() {
  // Change notifications can arrive before both halves of the button exist or while the image is
  // being destroyed; there is nothing to lay out then.
  if (FEditButtonControl == nullptr || FEditButton == nullptr || FDestroying) return;
  // INT_MAX means "no height given". If UpdateButtonLine leaves it untouched, the control keeps
  // its present height.
  int minHeight = INT_MAX;
  TEditButtonsBoxVd::UpdateButtonLine(EditButtonControlLineRec, false, minHeight, ClientHeight());
  const int height = minHeight != INT_MAX ? minHeight : FEditButtonControl->Height();
  const int width = FEditButtonControl->Width();
  // Keeps the button two pixels from the top and right edges. With a client width of 200 and a
  // button width of 10, Left is 188 and the button covers 188 to 197.
  FEditButtonControl->SetBounds(ClientWidth() - width - 2, 2, width, height);
  // The handlers are attached again on each update, so one set directly on the button control
  // lasts only until the next layout.
  FEditButtonControl->SetOnDown({this, &TCustomDBImageVd::EditButtonDown});
  FEditButtonControl->SetOnClick({this, &TCustomDBImageVd::EditButtonClick});
  // The TControl qualifier selects the base setter even if the button class declares one of the
  // same name.
  FEditButtonControl->TControl::SetOnMouseMove({this, &TCustomDBImageVd::EditButtonMouseMove});
  FEditButtonControl->TControl::SetOnMouseUp({this, &TCustomDBImageVd::EditButtonMouseUp});
  // With the image enabled, the button's own setting decides. With it disabled,
  // EditButtonsActive() is false because it tests Enabled() as well, so the button is disabled
  // too.
  FEditButtonControl->SetEnabled(Enabled() ? FEditButton->Enabled() : EditButtonsActive());
  FEditButton->SetParentDefinedDefaultAction(HasDefaultAction());
}

void TCustomDBImageVd::EditButtonChanged(rtl::TObject*) {
  if (FDestroying) return;
  // Asks the menu to report its destruction to this image's Notification, since the menu may
  // belong to another owner and go first.
  if (FEditButton->DropdownMenu() != nullptr) FEditButton->DropdownMenu()->FreeNotification(this);
  UpdateEditButtonControl();
  Invalidate();
}

void TCustomDBImageVd::EditButtonRefComponentChanged(rtl::TObject*, rtl::TComponent* RefComponent) {
  if (FDestroying) return;
  Invalidate();
  // Null is accepted and leads to a repaint only. A real component is asked to announce its
  // destruction, for the same reason as the drop-down menu.
  if (RefComponent != nullptr) RefComponent->FreeNotification(this);
}

// --- Presses and clicks.

void TCustomDBImageVd::EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  Handled = false;
  // Focus moves before any handler or form runs, so the control losing it does its exit work
  // first.
  SetFocus();
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  if (control == nullptr || !control->Enabled()) return;
  // The first taker wins: the user's handler, then the drop-down form, then the default action.
  // Each step runs only while Handled is still false.
  if (FOnButtonDown) FOnButtonDown(control, TopButton, AutoRepeat, Handled);
  if (!Handled)
    OpenEditDropDownFormVd(this, FDataLink, Field(), rtl::Variant(Text()), FEditButton, control, FOnOpenDropDownForm,
                           {this, &TCustomDBImageVd::DropDownFormCloseProc}, Handled);
  if (!Handled && FEditButton->DefaultAction() && ImageEditButtonActionProcVd != nullptr)
    ImageEditButtonActionProcVd(this, FEditButton, control, true, Handled);
}

void TCustomDBImageVd::EditButtonClick(rtl::TObject* Sender) {
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  bool handled = false;
  // The button's own click comes first, and OnButtonClick is asked only if that left the click
  // unhandled.
  FEditButton->Click(control, handled);
  if (!handled && FOnButtonClick) FOnButtonClick(control, handled);
  // Closes an open drop-down, but not on the click that belongs to the opening press. Closing does
  // not mark the click as handled, so the default action below still gets its turn.
  if (!handled && FDroppedDown && !FNoClickCloseUp) CloseUp(false);
  if (!handled && FEditButton->DefaultAction() && ImageEditButtonActionProcVd != nullptr)
    ImageEditButtonActionProcVd(this, FEditButton, control, false, handled);
  // Cleared whatever happened above, so the protection lasts for one click.
  FNoClickCloseUp = false;
}

void TCustomDBImageVd::EditButtonMouseMove(rtl::TObject*, ui::TShiftState, int, int) {}

void TCustomDBImageVd::EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int X, int Y) {
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (control == nullptr) return;
  // A release outside the button is not followed by a click, so EditButtonClick would not clear
  // the flag and the next real click would fail to close the drop-down. For a button 10 wide, X
  // from 0 to 9 counts as inside.
  if (X < 0 || X > control->ClientWidth() - 1 || Y < 0 || Y > control->ClientHeight()) FNoClickCloseUp = false;
}

// Counterpart of CloseUp: marks the drop-down as open and holds the button down until it closes.
void TCustomDBImageVd::SetDroppedDownState() {
  FDroppedDown = true;
  if (FEditButtonControl != nullptr) FEditButtonControl->SetAlwaysDown(true);
  // The click that ends the opening press leaves the drop-down open.
  FNoClickCloseUp = true;
}

// The accept argument is ignored here and matters only to overrides. Calling this with nothing
// open is harmless, as it just sets the closed state again.
void TCustomDBImageVd::CloseUp(bool) {
  if (FEditButtonControl != nullptr) FEditButtonControl->SetAlwaysDown(false);
  FDroppedDown = false;
}

void TCustomDBImageVd::DropDownFormCloseProc(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                                             TDropDownFormSysParams* SysParams) {
  // The button comes up before the shared close routine runs, so an OnCloseDropDownForm handler
  // already finds it released.
  if (FEditButtonControl != nullptr) FEditButtonControl->SetAlwaysDown(false);
  // The image takes no value of its own: what comes back goes to the named fields and
  // on to OnCloseDropDownForm.
  CloseEditDropDownFormVd(this, FDataLink, DropDownForm, FOnCloseDropDownForm, {}, SysParams, DynParams, Accept);
}

// --- The context menu.

ui::TPopupMenu* TCustomDBImageVd::GetPopupMenu() {
  if (PopupMenu() != nullptr) return PopupMenu();
  // Building the menu now would create a new component owned by an object that is being destroyed.
  if (FDestroying || ComponentState().Contains(rtl::csDestroying)) return nullptr;
  return GetSystemPopupMenu();
}

ui::TPopupMenu* TCustomDBImageVd::GetSystemPopupMenu() {
  if (FSystemPopupMenu == nullptr) FSystemPopupMenu = rtl::Create<ui::TPopupMenu>(this);
  // Refilled on each request, because which entries are enabled depends on the data, the picture
  // and the clipboard at that moment.
  FormPopupMenu(FSystemPopupMenu);
  return FSystemPopupMenu;
}

void TCustomDBImageVd::FormPopupMenu(ui::TPopupMenu* Menu) {
  // Without this the reused menu would grow by a full set of entries each time it is opened: 9
  // items, then 18.
  Menu->Items()->Clear();
  if (FillImagePopupMenuProcVd != nullptr) FillImagePopupMenuProcVd(this, Menu);
}

void TCustomDBImageVd::DoContextPopup(ui::TPoint MousePos, bool& Handled) {
  TCustomControlVd::DoContextPopup(MousePos, Handled);
  // The framework shows its own menu; the built-in one is shown here.
  if (Handled || PopupMenu() != nullptr) return;
  // The virtual getter is used, so a descendant's own menu is honoured. Null means the image is
  // being destroyed.
  ui::TPopupMenu* menu = GetPopupMenu();
  if (menu == nullptr) return;
  // A position of (-1, -1) means the menu was called from the keyboard, with no mouse point to
  // use. It then opens at the client area's top-left corner.
  const ui::TPoint screen = MousePos.X == -1 && MousePos.Y == -1 ? ClientToScreen({0, 0}) : ClientToScreen(MousePos);
  ui::PopupMenuPopup(menu, screen, this);
  Handled = true;
}

// --- The unit's hooks.

void FillImagePopupMenuVd(TCustomDBImageVd* Image, ui::TPopupMenu* Menu) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  const bool canModify = Image->CanModify();
  const bool hasGraphic = Image->Picture()->Graphic() != nullptr;
  // Items are owned by the menu they go into. A null handler is for separators, which get no click
  // event.
  auto add = [&](const rtl::String& Caption, bool Enabled, void (TCustomDBImageVd::*Handler)(rtl::TObject*)) {
    auto* item = rtl::Create<ui::TMenuItem>(Menu);
    item->SetCaption(Caption);
    item->SetEnabled(Enabled);
    if (Handler != nullptr) item->SetOnClick(rtl::TNotifyEvent(Image, Handler));
    Menu->Items()->Add(item);
  };
  add(texts->PictureEditorDialog_Cut(), canModify, &TCustomDBImageVd::MenuItemCut);
  add(texts->PictureEditorDialog_Copy(), true, &TCustomDBImageVd::MenuItemCopy);
  // Paste also needs a bitmap on the clipboard; with only text there, the entry is disabled even
  // if the field can be changed.
  add(texts->PictureEditorDialog_Paste(), canModify && ui::Clipboard()->HasFormat(win::CF_BITMAP),
      &TCustomDBImageVd::MenuItemPaste);
  add(texts->PictureEditorDialog_Clear(), canModify, &TCustomDBImageVd::MenuItemDelete);
  // A caption of a single hyphen makes the item a separator line.
  add(u"-", true, nullptr);
  add(texts->PictureEditorDialog_Load(), canModify, &TCustomDBImageVd::MenuItemLoad);
  // Saving does not alter the data, so it depends on there being a graphic and stays available on
  // a read-only image.
  add(texts->PictureEditorDialog_Save(), hasGraphic, &TCustomDBImageVd::MenuItemSave);
  add(u"-", true, nullptr);
  // The key name is caption text only; no shortcut is assigned to the item.
  add(texts->PictureEditorDialog_Reset() + u" (Esc)", true, &TCustomDBImageVd::MenuItemDefaultZoom);
}

// Drop-down styles act on the press and the ellipsis style on the click. For other combinations
// Handled keeps the value it came with.
void ImageEditButtonDefaultAction(TCustomDBImageVd* Image, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                                  bool IsDown, bool& Handled) {
  const TEditButtonStyleVd style = Button->Style();
  if (IsDown && (style == ebsDropDownVd || style == ebsAltDropDownVd)) {
    ui::TPopupMenu* menu = Button->DropdownMenu();
    // The image's context menu stands in only if the button has neither a menu nor an action of
    // its own.
    if (menu == nullptr && Button->Action() == nullptr) menu = Image->GetPopupMenu();
    if (menu == nullptr) return;
    // The menu hangs from the button's lower edge. For a button of 10 by 17 the anchor is (0, 17),
    // or (10, 17) for a right-aligned menu.
    const ui::TPoint corner = ButtonControl->ClientToScreen(
        {menu->Alignment() == ui::paRight ? ButtonControl->Width() : 0, ButtonControl->Height()});
    // Lets item handlers of a menu shared by several controls find out which image it was opened
    // for.
    menu->SetPopupComponent(Image);
    menu->Popup(corner.X, corner.Y);
    // The click that brought the menu is spent; the button comes up.
    ConsumePendingClickVd(ButtonControl);
    // The open menu takes over the mouse, so the button may not see the real release; this message
    // stands in for it.
    ButtonControl->Perform(win::WM_LBUTTONUP, 0, 0);
    Handled = true;
  } else if (!IsDown && style == ebsEllipsisVd) {
    if (EditPictureHookVd == nullptr) return;
    // The dialog works on a separate picture, so cancelling leaves the displayed one as it was.
    // The owner frees it on leaving the block.
    const rtl::Owned<gfx::TPicture> picture(rtl::Create<gfx::TPicture>());
    picture->Assign(Image->Picture());
    // Edit() is asked only after the dialog was accepted, so cancelling does not put the data set
    // into edit mode. If Edit() refuses, the new picture is dropped.
    if (EditPictureHookVd(picture.get()) && Image->DataLink()->Edit()) {
      Image->Picture()->SetGraphic(picture->Graphic());
      Image->UpdateData();
    }
    // Set after a cancel or a refused edit as well, since the click has been used to show the
    // dialog.
    Handled = true;
  }
}

}  // namespace vd
