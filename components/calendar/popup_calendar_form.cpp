// TPopupDateTimeCalendarFormVd: a calendar picker in a drop-down form, opened at a screen
// point and reporting to a close callback.

#include "components/calendar/popup_calendar_form.h"

#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

// Builds the form around one picker that fills it: no border and the picker at 0, 0, so UpdateSize
// can take the picker's size as its own.
void TPopupDateTimeCalendarFormVd::Construct() {
  TCustomDropDownFormVd::Construct();
  SetFormElements({});
  SetBorderWidth(0);
  // Lets the form's KeyDown see Escape although the picker has the focus.
  SetKeyPreview(true);
  SetFormStyle(ui::fsStayOnTop);
  Calendar = rtl::Create<TDateTimeCalendarPickerVd>(this);
  Calendar->SetLeft(0);
  Calendar->SetTop(0);
  Calendar->SetParent(this);
  Calendar->SetDateTime(rtl::Now());
  Calendar->SetTimeUnits(
      TCalendarDateTimeUnitsVd{cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  Calendar->SetOnDateTimeSelected(rtl::TNotifyEvent(this, &TPopupDateTimeCalendarFormVd::CalendarDateTimeSelected));
  SetActiveControl(Calendar);
}

void TPopupDateTimeCalendarFormVd::Destroy() {
  // Cleared first, so that tearing the form down cannot call back into the code that opened it.
  FCloseCallback = nullptr;
  // Freed while still open: PopupClosed never runs, so the parameters made for the
  // showing would be left behind.
  TDropDownFormSysParams* openSysParams = SysParams();
  if (openSysParams != nullptr) {
    rtl::Free(GetDynParams());
    SetDynParams(nullptr);
  }
  TCustomDropDownFormVd::Destroy();
  // Freed only after the base has finished, since the base holds this pointer while it is
  // destroyed.
  rtl::Free(openSysParams);
}

rtl::HRESULT TPopupDateTimeCalendarFormVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IPopupDateTimePickerVd) {
    *Obj = static_cast<IPopupDateTimePickerVd*>(this);
    return rtl::S_OK;
  }
  return TCustomDropDownFormVd::QueryInterface(IID, Obj);
}

void TPopupDateTimeCalendarFormVd::CancelPopup() {
  SetModalResult(ui::mrCancel);
  TCustomDropDownFormVd::Close();
}

// The size is fitted last because it has to follow the new font.
void TPopupDateTimeCalendarFormVd::SetPickerFont(gfx::TFont* Font) {
  Calendar->SetFont(Font);
  Calendar->ResetCalendarFont();
  Calendar->AdjustSizeToRecommended();
}

void TPopupDateTimeCalendarFormVd::UpdateSize() {
  TCustomDropDownFormVd::UpdateSize();
  // The picker's window is created before its width and height are read.
  Calendar->HandleNeeded();
  SetWidth(Calendar->Width());
  SetHeight(Calendar->Height());
}

// The date and the callback are in place before the form opens. The two parameter objects made
// here are freed by PopupClosed, or by Destroy if the form goes while open.
void TPopupDateTimeCalendarFormVd::ShowPopupAt(gfx::TPoint Pos, TCloseWinCallbackProcVd CloseCallback,
                                               rtl::TDateTime ADateTime) {
  SetDateTime(ADateTime);
  FCloseCallback = std::move(CloseCallback);
  TDynVarsVd* dynParams = rtl::Create<TDynVarsVd>(this);
  TDropDownFormSysParams* sysParams = rtl::Create<TEditControlDropDownFormSysParams>();
  // A rectangle without width or height makes the form drop from the point itself.
  ExecuteNomodal(gfx::TRect{Pos.X, Pos.Y, Pos.X, Pos.Y}, nullptr, daLeft, dynParams, sysParams,
                 TDropDownFormCallbackProcVd(this, &TPopupDateTimeCalendarFormVd::PopupClosed));
}

void TPopupDateTimeCalendarFormVd::PopupClosed(ui::TCustomForm*, bool Accept, TDynVarsVd* DynParams,
                                               TDropDownFormSysParams* SysParams) {
  rtl::Free(DynParams);
  rtl::Free(SysParams);
  // Runs last, after the parameters of this showing are gone; an empty callback is skipped.
  if (FCloseCallback) FCloseCallback(this, Accept);
}

// A choice in the picker closes the form at once, with the result set beforehand.
void TPopupDateTimeCalendarFormVd::CalendarDateTimeSelected(rtl::TObject*) {
  SetModalResult(ui::mrOk);
  Close();
}

void TPopupDateTimeCalendarFormVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  // The base goes first and may change Key, so Escape cancels only if it is still there
  // afterwards.
  TCustomDropDownFormVd::KeyDown(Key, Shift);
  if (Key != win::VK_ESCAPE) return;
  SetModalResult(ui::mrCancel);
  Close();
}

}  // namespace vd
