#pragma once
// The spin edit: an edit of a whole number with up and down buttons at its right end.
// The buttons, Up and Down step Value by Increment; Value is the text read as a number
// (MinValue when it is none) kept within [MinValue, MaxValue] whenever the two differ.
// Setting Value writes the clamped number into the text, which fires OnChange as every
// change of an edit's text does.

#include "platform/ui/edit.h"

namespace ui {

enum TSpinDirection { sdNone, sdUp, sdDown };

// The two buttons, stacked: a press steps once, and holding it steps again after
// 400 ms and then every 100 ms while the pointer stays on that button.
class TSpinButton : public TCustomControl {
  RTL_CLASS(TSpinButton, TCustomControl)
 public:
  explicit TSpinButton(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // The control that takes the focus when a button is pressed.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value) { FFocusControl = Value; }
  // The button held down, if any.
  TSpinDirection Pressed() const { return FPressed; }

  const TNotifyEvent& OnUpClick() const { return FOnUpClick; }
  void SetOnUpClick(TNotifyEvent Value) { FOnUpClick = std::move(Value); }
  const TNotifyEvent& OnDownClick() const { return FOnDownClick; }
  void SetOnDownClick(TNotifyEvent Value) { FOnDownClick = std::move(Value); }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  TSpinDirection HalfAt(int X, int Y);
  void Step();
  void Stop();

  TWinControl* FFocusControl = nullptr;
  TSpinDirection FPressed = sdNone;
  // Whether the pointer is over the pressed button (it repeats only then).
  bool FOver = false;
  TNotifyEvent FOnUpClick;
  TNotifyEvent FOnDownClick;
};

class TSpinEdit : public TCustomEdit {
  RTL_CLASS(TSpinEdit, TCustomEdit)
 public:
  explicit TSpinEdit(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // Stored as given: a new limit does not change the text until the value is set or
  // the control is left.
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value) { FMinValue = Value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value) { FMaxValue = Value; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value; }
  int Value();
  void SetValue(int Value);
  // Off: the user cannot type or paste, only step.
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
  TSpinButton* Button() const { return FButton; }

 protected:
  // Value clamped to [MinValue, MaxValue] when they differ.
  int CheckValue(long long NewValue) const;
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool IsValidChar(char16_t Key) override;
  void DoExit() override;
  void CreateWnd() override;
  void Resize() override;

 private:
  void LayoutButton();

  TSpinButton* FButton = nullptr;
  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
};

}  // namespace ui
