// TCustomDBDateTimeEditVd: the calendar drop-down. The editor knows the picker only
// through IPopupDateTimePickerVd on an instance of the manager's class, opens it under
// itself with the units its format carries, and merges an accepted choice into its value
// element by element, so what the format does not show stays as it was.

#include "components/edit/date_time/date_time_edit.h"

#include <utility>

#include "components/calendar/popup_calendar_form.h"
#include "components/edit/edit_services.h"
#include "components/tools/text/date_units.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "components/tools/input_routines.h"
#include "components/tools/vd_manager.h"
#include "platform/gfx/types.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/interfaces.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace vd {

namespace {
// Posted to the editor's window after each close-up; the editor itself does not act on it.
constexpr win::UINT kDateTimeCalendarClosedMessage = win::WM_USER + 102;
}  // namespace

void TCustomDBDateTimeEditVd::Destroy() {
  CloseUp(false);
  rtl::Free(std::exchange(FDropDownCalendar, nullptr));
  TCustomDBEditVd::Destroy();
}

void TCustomDBDateTimeEditVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomDBEditVd::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent != nullptr && AComponent == FDropDownCalendar) {
    FDropDownCalendar = nullptr;
    FCalendarVisible = false;
  }
}

ui::TWinControl* TCustomDBDateTimeEditVd::GetDropDownCalendar() {
  const TVoDidManager* manager = VoDidManager();
  const rtl::TClass* pickerClass = manager != nullptr ? manager->PopupDateTimePickerClass() : nullptr;
  if (FDropDownCalendar != nullptr && FDropDownCalendar->ClassType() != pickerClass)
    rtl::Free(std::exchange(FDropDownCalendar, nullptr));
  if (FDropDownCalendar != nullptr) return FDropDownCalendar;
  FDropDownCalendar = CreateOwnedOfClassVd<ui::TWinControl>(pickerClass, this);
  if (FDropDownCalendar != nullptr) FDropDownCalendar->FreeNotification(this);
  return FDropDownCalendar;
}

IPopupDateTimePickerVd* TCustomDBDateTimeEditVd::Picker() {
  IPopupDateTimePickerVd* picker = nullptr;
  if (!rtl::Supports(FDropDownCalendar, picker)) return nullptr;
  return picker;
}

void TCustomDBDateTimeEditVd::DropDown() {
  const bool ignore = std::exchange(FIgnoreNextDropDown, false);
  if (FCalendarVisible || ignore) return;
  GetDropDownCalendar();
  IPopupDateTimePickerVd* picker = Picker();
  if (picker == nullptr) return;
  if (FOnDropDown) FOnDropDown(this);
  const rtl::TDateTime start = rtl::VarIsNull(FValue) ? rtl::Date() : FValue.AsDateTime();
  picker->SetTimeUnits(DateTimeFormatToCalendarUnitsVd(FDateTimeFormat));
  picker->SetPickerFont(Font());
  picker->UpdateSize();
  ui::TPoint pos;
  AlignDropDownWindowVd(this, FDropDownCalendar, UseRightToLeftAlignment() ? kDropDownAlignRight : kDropDownAlignLeft,
                        pos);
  picker->ShowPopupAt(pos, TCloseWinCallbackProcVd(this, &TCustomDBDateTimeEditVd::CalendarCloseCallback), start);
  FCalendarVisible = true;
}

void TCustomDBDateTimeEditVd::CalendarCloseCallback(ui::TWinControl*, bool Accept) {
  // The press on the button that took the calendar's activation away must not open it
  // again when it reaches the button.
  win::TPoint cursor{};
  if (IsMouseButtonDownVd(ui::mbLeft) && win::GetCursorPos(cursor) && gfx::PtInRect(FIgnoreMouseScreenRect, cursor))
    FIgnoreNextDropDown = true;
  CloseUp(Accept);
}

void TCustomDBDateTimeEditVd::CloseUp(bool Accept) {
  if (!FCalendarVisible) return;
  FCalendarVisible = false;
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  // An editor whose form is going (or gone) from the screen cannot take the focus back.
  const ui::TCustomForm* form = ui::GetParentForm(this);
  if (IsCalendarWindow(win::GetFocus()) && !ComponentState().Contains(rtl::csDestroying) && CanFocus() &&
      (form == nullptr || form->Visible()))
    SetFocus();
  IPopupDateTimePickerVd* picker = Picker();
  if (picker != nullptr) picker->CancelPopup();
  if (HandleAllocated()) {
    TEditButtonControlVd* main = GetEditButtonControlByEditButton(FEditButton);
    win::PostMessage(Handle(), kDateTimeCalendarClosedMessage,
                     static_cast<win::WPARAM>(main != nullptr ? main->Tag() : 0), 0);
  }
  if (Accept && picker != nullptr && !ReadOnly() && FDataLink->Edit()) {
    rtl::Variant value = FValue;
    ElementsToValueVd(ValueToElementsVd(rtl::Variant::FromDate(picker->GetDateTime())), FDateTimeMaskPos, value,
                      true);
    const rtl::String before = EditText();
    InternalSetValue(value);
    // Shown as the control's own text, the choice would not count as the user's change,
    // and leaving the editor would not store it.
    if (EditText() != before) FDataLink->Modified();
    if (Focused()) SelectAll();
  }
  ResetDroppedDownState();
  if (FOnCloseUp) FOnCloseUp(this, Accept);
}

bool TCustomDBDateTimeEditVd::IsCalendarWindow(win::HWND Wnd) { return IsDropDownWindowVd(FDropDownCalendar, Wnd); }

bool TCustomDBDateTimeEditVd::IsCalendarControl(ui::TControl* Control) {
  return IsDropDownControlVd(FDropDownCalendar, Control);
}

// --- Buttons.

void TCustomDBDateTimeEditVd::EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                                 bool& Handled) {
  if (Control != nullptr) Control->SetAlwaysDown(true);
  TCustomDBEditVd::EditButtonDropDown(Button, Control, Handled);
  if (Control != nullptr) FIgnoreMouseScreenRect = ControlScreenRectVd(Control);
  DropDown();
  if (FCalendarVisible)
    SetDroppedDownState(Button, Control);
  else if (Control != nullptr)
    // Nothing opened: the button does not stay down for a calendar that is not there.
    Control->SetAlwaysDown(false);
  Handled = true;
}

// A press on the button dragged into the open calendar carries on there as a press.
void TCustomDBDateTimeEditVd::EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
  TCustomDBEditVd::EditButtonMouseMove(Sender, Shift, X, Y);
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (!FCalendarVisible || control == nullptr || FDropDownCalendar == nullptr ||
      !FDropDownCalendar->HandleAllocated())
    return;
  TEditButtonControlVd* main = GetEditButtonControlByEditButton(FEditButton);
  if (main == nullptr || control != main || !main->MouseCapture()) return;
  const gfx::TPoint p = FDropDownCalendar->ScreenToClient(control->ClientToScreen(gfx::TPoint{X, Y}));
  if (!gfx::PtInRect(FDropDownCalendar->ClientRect(), p)) return;
  main->Perform(win::WM_CANCELMODE, 0, 0);
  win::SendMessage(FDropDownCalendar->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON,
                   static_cast<win::LPARAM>(((p.Y & 0xFFFF) << 16) | (p.X & 0xFFFF)));
}

// --- Keys and messages while the calendar is open.

void TCustomDBDateTimeEditVd::KeyPress(char16_t& Key) {
  if (FCalendarVisible && (Key == u'\r' || Key == 27)) {
    CloseUp(Key == u'\r');
    Key = 0;
    return;
  }
  TCustomDBEditVd::KeyPress(Key);
}

// Enter and Esc stay with the editor, which closes the calendar with them; the other keys
// go to an open calendar before the editor hears them.
bool TCustomDBDateTimeEditVd::ForwardToCalendar(ui::TMessage& Message) {
  if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_CHAR) return false;
  if (Message.WParam == win::VK_RETURN || Message.WParam == win::VK_ESCAPE || !FDropDownCalendar->HandleAllocated())
    return false;
  Message.Result = win::SendMessage(FDropDownCalendar->Handle(), Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TCustomDBDateTimeEditVd::WndProc(ui::TMessage& Message) {
  if (FCalendarVisible && FDropDownCalendar != nullptr) {
    if (ForwardToCalendar(Message)) return;
    // WParam: the window taking the focus; the calendar taking it keeps itself open.
    if (Message.Msg == win::WM_KILLFOCUS && !IsCalendarWindow(static_cast<win::HWND>(Message.WParam))) CloseUp(false);
  }
  TCustomDBEditVd::WndProc(Message);
}

bool TCustomDBDateTimeEditVd::DropDownWantsKey(win::WPARAM Key) {
  return FCalendarVisible && FDropDownCalendar != nullptr && (Key == win::VK_RETURN || Key == win::VK_ESCAPE);
}

win::LRESULT TCustomDBDateTimeEditVd::DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) {
  if (!FCalendarVisible || FDropDownCalendar == nullptr) return 0;
  return FDropDownCalendar->Perform(win::CM_MOUSEWHEEL, WParam, LParam);
}

// The editor, a control in it or the calendar taking the mouse keep the calendar open.
void TCustomDBDateTimeEditVd::DropDownCancelMode(ui::TControl* MouseTaker) {
  if (!FCalendarVisible || FDropDownCalendar == nullptr) return;
  if (MouseTaker != this && !(MouseTaker != nullptr && ContainsControl(MouseTaker)) && !IsCalendarControl(MouseTaker))
    CloseUp(false);
}

}  // namespace vd
