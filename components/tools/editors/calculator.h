#pragma once
// A keypad calculator: a display line and 23 keys, fed by clicks, keys, the mouse wheel
// and the clipboard, computing in extended precision with one pending binary operation.

#include "components/base/custom_control.h"
#include "components/tools/buttons/edit_button_control.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"

namespace vd {

// csFirstVd: the display holds a result or the start value, so the next digit begins a
// new number; csValidVd: a number is being typed; csErrorVd: only clearing is taken.
enum TCalcStateVd { csFirstVd, csValidVd, csErrorVd };

class TCalculatorVd : public TCustomControlVd {
  RTL_CLASS(TCalculatorVd, TCustomControlVd)
 public:
  explicit TCalculatorVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}
  void Construct() override;

  // The input every key, click, wheel turn and clipboard action ends in.
  virtual void ProcessKey(char16_t Key);
  virtual void DefaultProcessKey(char16_t Key);
  // The height the window frame adds under the current creation parameters.
  virtual int GetFrameHeight();

  void DoCopy();
  // Raises the conversion error, display unchanged, for a text that is no number.
  void Paste();
  void SpeedButtonClick(rtl::TObject* Sender);

  ui::TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(ui::TBorderStyle Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; }
  const ui::TKeyPressEvent& OnProcessKey() const { return FOnProcessKey; }
  void SetOnProcessKey(ui::TKeyPressEvent Value) { FOnProcessKey = std::move(Value); }
  int PixelsPerInch() const;
  void SetPixelsPerInch(int Value);
  TCalcStateVd Status() const { return FStatus; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value);
  bool OldCreateOrder() const { return false; }
  void SetOldCreateOrder(bool Value) { (void)Value; }

  rtl::String DisplayText() const;
  void SetDisplayText(const rtl::String& Value);
  // 0 in the error state; raises the conversion error for a display that is no number.
  rtl::Extended DisplayValue() const;
  void SetDisplayValue(rtl::Extended Value);

  // The children, as the form resource names them.
  ui::TPanel* Panel1 = nullptr;
  ui::TLabel* TextBox = nullptr;
  TSpeedButtonVd* SpeedButton1 = nullptr;
  TSpeedButtonVd* SpeedButton2 = nullptr;
  TSpeedButtonVd* SpeedButton3 = nullptr;
  TSpeedButtonVd* SpeedButton4 = nullptr;
  TSpeedButtonVd* SpeedButton5 = nullptr;
  TSpeedButtonVd* SpeedButton6 = nullptr;
  TSpeedButtonVd* SpeedButton7 = nullptr;
  TSpeedButtonVd* SpeedButton8 = nullptr;
  TSpeedButtonVd* SpeedButton9 = nullptr;
  TSpeedButtonVd* SpeedButton10 = nullptr;
  TSpeedButtonVd* SpeedButton11 = nullptr;
  TSpeedButtonVd* SpeedButton12 = nullptr;
  TSpeedButtonVd* SpeedButton13 = nullptr;
  TSpeedButtonVd* SpeedButton14 = nullptr;
  TSpeedButtonVd* SpeedButton15 = nullptr;
  TSpeedButtonVd* SpeedButton16 = nullptr;
  TSpeedButtonVd* SpeedButton18 = nullptr;
  TSpeedButtonVd* SpeedButton19 = nullptr;
  TSpeedButtonVd* SpeedButton20 = nullptr;
  TSpeedButtonVd* SpeedButton22 = nullptr;
  TSpeedButtonVd* SpeedButton23 = nullptr;
  TSpeedButtonVd* SpeedButton24 = nullptr;
  TSpeedButtonVd* spEqual = nullptr;

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, ui::TPoint MousePos) override;
  void Dispatch(ui::TMessage& Message) override;

 private:
  // calculator.cpp
  void CreateChildren();
  // calculator_keys.cpp
  void StartNumber();
  void ShowError();
  void Clear();
  void UpdateEqualCaption();
  void OperationKey(char16_t Key);
  // The display's value, or the error state when the display cannot be read; answers
  // whether there was a value.
  bool ReadDisplay(rtl::Extended& Value);
  // Shows Value, or the error for a result that is no finite number.
  void ShowResult(rtl::Extended Value);

  ui::TBorderStyle FBorderStyle = ui::bsNone;
  bool FFlat = false;
  ui::TKeyPressEvent FOnProcessKey;
  rtl::Extended FOperand = 0;
  char16_t FOperator = u'=';
  int FPixelsPerInch = 0;
  TCalcStateVd FStatus = csFirstVd;
  int FTextHeight = 0;
};

// The key character each key's tag sends; #0 for tags outside the keypad.
char16_t CalculatorKeyOfTagVd(std::intptr_t Tag);

}  // namespace vd
