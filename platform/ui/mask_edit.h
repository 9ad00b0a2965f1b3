#pragma once
// The masked edit: an edit whose text follows an edit mask (platform/ui/mask.h). The
// window's text is the edit text, every literal in place and unfilled positions showing
// the mask's blank character; Text is the value (blanks as spaces, literals only when the
// mask saves them). Typing overwrites the position at the caret, skips literals and
// refuses characters the position does not take (a beep); Backspace and Delete blank
// positions without moving the rest; pasting fits the clipboard's characters position
// by position. The caret never rests on a literal: it stands on an input position with
// that character selected (the overwrite caret), or after the last character.
//
// Leaving the control validates it: a change that leaves a required position unfilled
// raises EDBEditError and keeps the focus in the control. Esc brings back the text the
// control had when it was entered.

#include "platform/rtl/exceptions.h"
#include "platform/ui/edit.h"
#include "platform/ui/mask.h"

namespace ui {

// The error of an edit mask's validation.
class EDBEditError : public rtl::Exception {
 public:
  using Exception::Exception;
};

class TCustomMaskEdit : public TCustomEdit {
  RTL_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  explicit TCustomMaskEdit(rtl::TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

  const TEditMask& EditMask() const { return FMask.EditMask(); }
  // A new mask keeps the value: the present Text is laid out through it.
  void SetEditMask(const TEditMask& Value);
  bool IsMasked() const { return FMask.IsMasked(); }
  const TParsedMask& Mask() const { return FMask; }
  // The text as shown, literals and blank characters included: public here, where the
  // edit text differs from Text.
  const String& EditText() override { return EditBuffer(); }
  const String& EditText() const { return EditBuffer(); }
  // Brought into the mask's shape: position by position when the length fits.
  void SetEditText(const String& Value);
  // Masked, the limit is the mask's length whatever was set; the value set comes back
  // when the mask is cleared.
  int MaxLength() const { return TCustomEdit::MaxLength(); }
  void SetMaxLength(int Value);

  // Raises EDBEditError (and keeps the focus here, the caret on the first unfilled
  // required position) when the user's changes left a required position unfilled.
  virtual void ValidateEdit();
  // Brings back the text the control had when it was entered or last set by code,
  // when the user changed it.
  virtual void Reset();
  // Asked before every change the user makes; a read-only edit may not be changed. The
  // control that hosts an edit (an in-place editor) asks it too.
  virtual bool EditCanModify();

 protected:
  // Whether Value is complete for the mask; Pos is the first unfilled required position.
  virtual bool Validate(const String& Value, int& Pos);
  virtual void ValidateError();
  // Puts the caret on the input position at or after Pos (after the last character
  // when none is left), selecting the character there.
  void SetCursor(int Pos);
  // Moves a caret that rests on a literal, or has no character selected, onto an input
  // position.
  void CheckCursor();

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  // A click leaves the caret where it fell, moved onto an input position once the
  // button is up.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Entering keeps the value to go back to on Esc (leaving validates on CM_EXIT).
  void DoEnter() override;
  // Pasting goes through here: masked, the characters are fitted position by position.
  bool InsertText(const String& Value) override;
  String GetText() override;
  void SetTextInternal(const String& Value) override;

 private:
  TParsedMask FMask;
  // The text to go back to on Esc.
  String FOldValue;
  // The limit set through MaxLength, used while there is no mask.
  int FMaxLengthValue = 0;
  // Set while validation puts the focus back: that entering keeps FOldValue.
  bool FReEnter = false;

  // mask_edit.cpp
  void SetShapedText(const String& Shaped);
  // Replaces the edit text with NewText (same length) as one change; false when equal.
  bool ApplyEditText(const String& NewText, bool UserEdit);
  // mask_edit_keys.cpp
  void ArrowKeys(Word Key, TShiftState Shift);
  void HomeEndKeys(Word Key, TShiftState Shift);
  void DeleteKeys(Word Key);
  void CharKeys(char16_t Key);
  // Fits Value into the edit text from the selection on, as pasting does.
  bool FitText(const String& Value, bool UserEdit);
};

class TMaskEdit : public TCustomMaskEdit {
  RTL_CLASS(TMaskEdit, TCustomMaskEdit)
 public:
  using TCustomMaskEdit::TCustomMaskEdit;
};

}  // namespace ui
