#pragma once
// TCustomDBNumberEditVd: the data-aware editor of a number. Its value is a double or Null,
// shown in the display format while the user is elsewhere and in an edit format (digit
// groups, fixed decimals) while being edited; it keeps to a range, rounds to its decimal
// places, steps by Increment from the arrow keys, the wheel and an up/down button, and
// drops down the library's calculator. The operations are spread by concern:
//   number_edit.cpp             properties, value and text, loading and storing, keys
//   number_edit_text.cpp        the text routines: normalising, grouping, edit format
//   number_edit_calculator.cpp  the calculator drop-down and the buttons

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/editors/calculator_popup.h"
#include "platform/rtl/set.h"

namespace vd {

enum TDBNumberValue { evDisplayFormatVd, evCurrencyVd, evMaxValueVd, evMinValueVd };
using TDBNumberValues = rtl::Set<TDBNumberValue>;

// --- The text routines, under the locale's separators and the manager's second decimal
// separator.
// The text cut down to what a number may hold: separators, one leading sign, the first
// exponent letter and the digits; a lone alternative separator becomes the decimal one.
rtl::String NormalizeNumberText(const rtl::String& S);
// The integer digits of S in groups of three (Grouping on); sign, fraction and exponent
// kept as they are.
rtl::String AddThousandSeparatorsVd(const rtl::String& S, bool Grouping);
// The picture a display format gives for editing: digits, groups and decimals of its
// positive section, without literals and with exponents shortened.
rtl::String DisplayFormatToEditFormat(const rtl::String& DisplayFormat);
// Whether S is a number an editor may hold on the way to one: "+" or "-" alone is 0.
bool TryTextToFloatVd(const rtl::String& S, rtl::Extended& Value);
// The digits before the decimal separator (or the exponent).
int IntegerDigitCount(const rtl::String& S);

class TCustomDBNumberEditVd : public TCustomDBEditVd {
  RTL_CLASS(TCustomDBNumberEditVd, TCustomDBEditVd)
 public:
  using TCustomDBEditVd::TCustomDBEditVd;
  void Construct() override;
  void Destroy() override;
  void WndProc(ui::TMessage& Message) override;
  void Dispatch(ui::TMessage& Message) override;

 protected:
  // number_edit.cpp: a pasted text is read as a number, and refused whole when it is none.
  void PasteRequested(ui::TMessage& Message) override;
  // number_edit_calculator.cpp: Enter and Esc, the mouse and the wheel for an open
  // calculator.
  bool DropDownWantsKey(win::WPARAM Key) override;
  void DropDownCancelMode(ui::TControl* MouseTaker) override;
  win::LRESULT DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) override;

 public:
  // --- Properties.
  // Read through the published class's fallbacks; written, each counts as set.
  virtual bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  rtl::Cardinal DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(rtl::Cardinal Value);
  virtual rtl::String DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  rtl::Extended Increment() const { return FIncrement; }
  void SetIncrement(rtl::Extended Value) { FIncrement = Value; }
  virtual rtl::Extended MaxValue() const { return FMaxValue; }
  void SetMaxValue(rtl::Extended Value);
  virtual rtl::Extended MinValue() const { return FMinValue; }
  void SetMinValue(rtl::Extended Value);
  const TDBNumberValues& AssignedValues() const { return FAssignedValues; }
  const rtl::String& EditFormat() const { return FEditFormat; }
  bool CalculatorVisible() const { return FCalculatorVisible; }
  rtl::String DisplayText() { return GetDisplayText(); }
  void SetOnCloseUp(TCloseUpEventVd Value) { FOnCloseUp = std::move(Value); }
  void SetOnDropDown(rtl::TNotifyEvent Value) { FOnDropDown = std::move(Value); }

  // --- Value.
  void IncrementValue(bool IsIncrease);
  // The range by the stored limits, then the rounding to DecimalPlaces.
  rtl::Extended ConstrainValue(rtl::Extended X);
  rtl::String FormatDisplayText(rtl::Extended X);
  // Takes a non-empty text through normalising and grouping and keeps the caret as far
  // from the end as it was.
  virtual void SetFormattedEditText(const rtl::String& Text);

  // --- Calculator (number_edit_calculator.cpp).
  virtual ui::TWinControl* GetDropDownCalculator();
  virtual void DropDown();
  void CloseUp(bool Accept) override;

  // The filed form.
  bool IsCurrencyStored() const { return FAssignedValues.Contains(evCurrencyVd); }
  bool IsDisplayFormatStored() const { return FAssignedValues.Contains(evDisplayFormatVd); }
  bool IsIncrementStored() const { return FIncrement != 1; }
  bool IsMaxValueStored() const { return FAssignedValues.Contains(evMaxValueVd); }
  bool IsMinValueStored() const { return FAssignedValues.Contains(evMinValueVd); }
  bool IsValueStored() const;
  rtl::Variant StoredValue() const { return FValue; }

 protected:
  virtual rtl::String GetDisplayText();
  rtl::Variant InternalGetValue() override { return FValue; }
  bool IsValidChar(char16_t Key) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  TEditButtonVd* CreateEditButton() override;
  rtl::TAlignment DefaultAlignment() const override;
  void CreateParams(ui::TCreateParams& Params) override;
  void DataChanged() override;
  void InternalSetText(const rtl::String& AText) override;
  void InternalSetValue(const rtl::Variant& AValue) override;
  void InternalUpdatePostData() override;
  void EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) override;
  void EditButtonDefaultClickAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) override;
  void EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool TopButton,
                                   bool& AutoRepeat, bool& Handled) override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Change() override;
  bool DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) override;

  // Sets the text as the control's own, not as the user's.
  void SetOwnText(const rtl::String& Text);
  // The value the user's text gives, constrained; the text itself stays.
  void UpdateValueFromText();

  TDBNumberValues FAssignedValues;
  bool FCurrency = false;
  rtl::String FDisplayFormat;
  rtl::Extended FMinValue = 0;
  rtl::Extended FMaxValue = 0;

 private:
  void UpdateEditFormat();
  bool WheelStep(ui::TShiftState Shift, bool Up);
  // number_edit_calculator.cpp
  // The interface of the calculator made so far, or nullptr.
  IPopupCalculatorVd* Calculator();
  void CalculatorClosed(ui::TWinControl* Control, bool Accept);
  bool IsCalculatorWindow(win::HWND Wnd);
  bool CalculatorWantsMessage(const ui::TMessage& Message) const;
  void WMKillFocus(ui::TMessage& Message);

  bool FCalculatorVisible = false;
  rtl::Cardinal FDecimalPlaces = 2;
  ui::TWinControl* FDropDownCalculator = nullptr;
  rtl::String FEditFormat;
  rtl::Extended FIncrement = 1;
  rtl::Variant FValue = rtl::Variant::Null();
  rtl::TAlignment FUsedAlignment = rtl::taRightJustify;
  TCloseUpEventVd FOnCloseUp;
  rtl::TNotifyEvent FOnDropDown;
};

class TDBNumberEditVd : public TCustomDBNumberEditVd {
  RTL_CLASS(TDBNumberEditVd, TCustomDBNumberEditVd)
  RTL_PUBLISHED(TDBNumberEditVd, TCustomDBNumberEditVd,
                RTL_PROP_AS(currency, &TCustomDBNumberEditVd::Currency, &TCustomDBNumberEditVd::SetCurrency)
                    .Stored(&TCustomDBNumberEditVd::IsCurrencyStored),
                RTL_PROP(DecimalPlaces).Default(2u),
                RTL_PROP(DisplayFormat).Stored(&TCustomDBNumberEditVd::IsDisplayFormatStored),
                RTL_PROP(Increment).Stored(&TCustomDBNumberEditVd::IsIncrementStored),
                RTL_PROP(MaxValue).Stored(&TCustomDBNumberEditVd::IsMaxValueStored),
                RTL_PROP(MinValue).Stored(&TCustomDBNumberEditVd::IsMinValueStored),
                RTL_PROP_AS(Value, &TCustomDBNumberEditVd::StoredValue, &TCustomDBNumberEditVd::SetValue)
                    .Stored(&TCustomDBNumberEditVd::IsValueStored),
                RTL_PROP(PasswordChar).Default(u'\0'))
 public:
  using TCustomDBNumberEditVd::TCustomDBNumberEditVd;

  // Unset, each falls back to the bound field's own setting.
  bool Currency() const override;
  rtl::String DisplayFormat() const override;
  rtl::Extended MaxValue() const override;
  rtl::Extended MinValue() const override;
};

}  // namespace vd
