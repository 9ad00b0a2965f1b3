#pragma once
// TCustomDBDateTimeEditVd: the data-aware editor of a date, a time or both, as masked text
// laid out by an edit format. It keeps its value as a date-time (or Null), reads it back
// from the text on every change, repairs out-of-range numbers when the text is validated,
// and steps the element under the caret with the up/down button, the arrow keys and the
// wheel.

#include "components/edit/date_time/date_time_edit_format.h"
#include "components/edit/db_edit/db_edit.h"

namespace vd {

class IPopupDateTimePickerVd;

class TCustomDBDateTimeEditVd : public TCustomDBEditVd {
  RTL_CLASS(TCustomDBDateTimeEditVd, TCustomDBEditVd)
 public:
  using TCustomDBEditVd::TCustomDBEditVd;
  void Construct() override;
  void Destroy() override;

  TDateTimeKindVd Kind() const { return FKind; }
  void SetKind(TDateTimeKindVd Value);
  const rtl::String& EditFormat() const { return FEditFormat; }
  // Raises on a bad format and then keeps the previous format, pattern, mask and positions.
  void SetEditFormat(const rtl::String& Value);
  const rtl::String& DateTimeFormat() const { return FDateTimeFormat; }
  const TDateTimeElementsMaskPosVd& DateTimeMaskPos() const { return FDateTimeMaskPos; }
  bool CalendarVisible() const { return FCalendarVisible; }
  void SetOnCloseUp(TCloseUpEventVd Value) { FOnCloseUp = std::move(Value); }
  void SetOnDropDown(rtl::TNotifyEvent Value) { FOnDropDown = std::move(Value); }

  // --- The calendar (date_time_edit_calendar.cpp).
  // Opens the picker of the manager's class under the editor; nothing without a class.
  virtual void DropDown();
  void CloseUp(bool Accept) override;

  void ValidateEdit() override;
  bool IsEmpty() override;

  // The filed form: Kind for the fixed kinds, the format itself for a custom one, and the
  // value only where the editor keeps it.
  bool IsKindStored() const { return FKind != dtkCustomVd; }
  bool IsValueStored() const;
  rtl::Variant StoredValue() const { return FValue; }

 protected:
  virtual bool TextToValue(const rtl::String& AText, rtl::Variant& AValue, bool Fix);
  virtual void StepElement(bool Up);
  virtual void InternalSetDisplayText(const rtl::String& AText);
  virtual void UpdateFourDigitYear();
  virtual void UpdateMask();
  // The picker of the manager's current class, made on first use with the editor as owner.
  ui::TWinControl* GetDropDownCalendar();

  TEditButtonVd* CreateEditButton() override;
  rtl::String GetDisplayTextForPaintCopy() override;
  rtl::Variant InternalGetValue() override;
  void DataChanged() override;
  void EditButtonDefaultClickAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) override;
  void EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool TopButton,
                                   bool& AutoRepeat, bool& Handled) override;
  void EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) override;
  void EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void InternalSetText(const rtl::String& AText) override;
  void InternalSetValue(const rtl::Variant& AValue) override;
  void InternalUpdatePostData() override;
  // The typed part of a date is matched without its trailing blanks and separators.
  void FilterMRUItem(const rtl::String& Item, bool& Accept) override;
  void Change() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void WndProc(ui::TMessage& Message) override;
  bool DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) override;
  void Dispatch(ui::TMessage& Message) override;
  void PasteRequested(ui::TMessage& Message) override;
  // date_time_edit_calendar.cpp: Enter and Esc, the wheel and the mouse for an open
  // calendar.
  bool DropDownWantsKey(win::WPARAM Key) override;
  win::LRESULT DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) override;
  void DropDownCancelMode(ui::TControl* MouseTaker) override;
  void DefineProperties(rtl::TFiler* Filer) override;

 private:
  void ReadEditFormat(rtl::TReader* Reader);
  void WriteEditFormat(rtl::TWriter* Writer);
  // A step by the wheel or a key: only on a masked, writable editor whose link may edit.
  bool CanStep();
  bool WheelStep(ui::TShiftState Shift, bool Up);
  // Parses Format and installs everything it gives, or nothing when it raises.
  void ApplyEditFormat(const rtl::String& Format);
  IPopupDateTimePickerVd* Picker();
  void CalendarCloseCallback(ui::TWinControl* Control, bool Accept);
  bool IsCalendarWindow(win::HWND Wnd);
  bool IsCalendarControl(ui::TControl* Control);
  bool ForwardToCalendar(ui::TMessage& Message);

  bool FCalendarVisible = false;
  ui::TWinControl* FDropDownCalendar = nullptr;
  ui::TRect FIgnoreMouseScreenRect{};
  bool FIgnoreNextDropDown = false;
  TCloseUpEventVd FOnCloseUp;
  rtl::TNotifyEvent FOnDropDown;
  rtl::String FDateTimeFormat;
  rtl::String FEditFormat;
  bool FEditValidating = false;
  bool FInternalTextSetting = false;
  TDateTimeKindVd FKind = dtkDateVd;
  TDateTimeElementsMaskPosVd FDateTimeMaskPos{};
  bool FFourDigitYear = false;
  rtl::Variant FValue = rtl::Variant::Null();
};

class TDBDateTimeEditVd : public TCustomDBDateTimeEditVd {
  RTL_CLASS(TDBDateTimeEditVd, TCustomDBDateTimeEditVd)
  RTL_PUBLISHED(TDBDateTimeEditVd, TCustomDBDateTimeEditVd,
                RTL_PROP(Kind).Stored(&TCustomDBDateTimeEditVd::IsKindStored),
                RTL_PROP_AS(Value, &TCustomDBDateTimeEditVd::StoredValue, &TCustomDBDateTimeEditVd::SetValue)
                    .Stored(&TCustomDBDateTimeEditVd::IsValueStored),
                RTL_PROP_READONLY(EditButton), RTL_PROP_READONLY(EditButtons))
 public:
  using TCustomDBDateTimeEditVd::TCustomDBDateTimeEditVd;
};

}  // namespace vd
