#include "components/edit/date_time/date_time_edit.h"

#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/mask.h"
#include "platform/win/clipboard.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

void TCustomDBDateTimeEditVd::Construct() {
  TCustomDBEditVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Exclude(ui::csSetCaption);
  SetControlStyle(style);
  UpdateFourDigitYear();
  UpdateMask();
}

TEditButtonVd* TCustomDBDateTimeEditVd::CreateEditButton() { return rtl::Create<TVisibleEditButtonVd>(this); }

// --- Format and mask.

void TCustomDBDateTimeEditVd::SetKind(TDateTimeKindVd Value) {
  if (FKind == Value) return;
  const TDateTimeKindVd old = FKind;
  FKind = Value;
  // A kind whose mask cannot be made leaves the editor with the kind it had.
  rtl::ScopeExit restore([this, old] { FKind = old; });
  UpdateMask();
  restore.Release();
  DataChange(nullptr);
}

void TCustomDBDateTimeEditVd::SetEditFormat(const rtl::String& Value) {
  const TDateTimeKindVd oldKind = FKind;
  FKind = dtkCustomVd;
  if (Value == FEditFormat) return;
  rtl::ScopeExit restore([this, oldKind] { FKind = oldKind; });
  ApplyEditFormat(Value);
  restore.Release();
  FEditFormat = Value;
  DataChange(nullptr);
}

void TCustomDBDateTimeEditVd::ApplyEditFormat(const rtl::String& Format) {
  rtl::String pattern;
  TDateTimeElementsMaskPosVd positions{};
  rtl::String mask;
  if (!Format.empty()) {
    pattern = EditFormatToDateTimeFormatVd(Format);
    ParseEditFormatVd(Format, positions, mask);
  }
  FDateTimeFormat = pattern;
  FDateTimeMaskPos = positions;
  // Installed below the edit base so the mask does not count as one the user assigned.
  rtl::TemporaryChange<bool> internal(FInternalTextSetting, true);
  ui::TCustomMaskEdit::SetEditMask(mask);
}

void TCustomDBDateTimeEditVd::UpdateMask() {
  rtl::String format = FEditFormat;
  switch (FKind) {
    case dtkDateVd:
      format = DefaultDateEditFormatVd(FFourDigitYear);
      break;
    case dtkTimeVd:
      format = kDefaultTimeEditFormatVd;
      break;
    case dtkDateTimeVd:
      format = DefaultDateEditFormatVd(FFourDigitYear) + u" " + kDefaultTimeEditFormatVd;
      break;
    case dtkCustomVd:
      break;
  }
  ApplyEditFormat(format);
  FEditFormat = format;
}

void TCustomDBDateTimeEditVd::UpdateFourDigitYear() {
  const bool four = rtl::Pos(u"YYY", rtl::UpperCase(rtl::FormatSettings().ShortDateFormat)) > 0;
  if (four == FFourDigitYear) return;
  FFourDigitYear = four;
  UpdateMask();
}

// --- Filing.

bool TCustomDBDateTimeEditVd::IsValueStored() const {
  return FDataLink->DataIndepended() && !rtl::VarIsNull(FValue);
}

void TCustomDBDateTimeEditVd::DefineProperties(rtl::TFiler* Filer) {
  TCustomDBEditVd::DefineProperties(Filer);
  Filer->DefineProperty(u"EditFormat", {this, &TCustomDBDateTimeEditVd::ReadEditFormat},
                        {this, &TCustomDBDateTimeEditVd::WriteEditFormat}, FKind == dtkCustomVd);
}

void TCustomDBDateTimeEditVd::ReadEditFormat(rtl::TReader* Reader) { SetEditFormat(Reader->ReadString()); }

void TCustomDBDateTimeEditVd::WriteEditFormat(rtl::TWriter* Writer) { Writer->WriteString(FEditFormat); }

// --- Value and text.

bool TCustomDBDateTimeEditVd::TextToValue(const rtl::String& AText, rtl::Variant& AValue, bool Fix) {
  return ElementsToValueVd(TextToElementsVd(AText, FDateTimeMaskPos), FDateTimeMaskPos, AValue, Fix);
}

rtl::Variant TCustomDBDateTimeEditVd::InternalGetValue() { return FValue; }

bool TCustomDBDateTimeEditVd::IsEmpty() { return EditText() == ui::FormatMaskText(EditMask(), rtl::String()); }

void TCustomDBDateTimeEditVd::InternalSetDisplayText(const rtl::String& AText) {
  if (FInternalTextSetting) return;
  rtl::TemporaryChange<bool> internal(FInternalTextSetting, true);
  TCustomDBEditVd::InternalSetText(AText);
}

void TCustomDBDateTimeEditVd::InternalSetValue(const rtl::Variant& AValue) {
  if (rtl::VarIsNull(AValue) || AValue.VarType() == rtl::varEmpty) {
    FValue = rtl::Variant::Null();
    InternalSetDisplayText(rtl::String());
    return;
  }
  FValue = rtl::Variant::FromDate(AValue.AsDateTime());
  const rtl::TDateTime value = FValue.AsDateTime();
  InternalSetDisplayText(IsMasked() ? rtl::FormatDateTime(FDateTimeFormat, value) : rtl::DateTimeToStr(value));
}

void TCustomDBDateTimeEditVd::InternalSetText(const rtl::String& AText) {
  rtl::Variant value = FValue;
  if (IsMasked()) {
    if (!TextToValue(AText, value, false)) throw rtl::Exception(u"Invalid datetime: \"" + AText + u"\"");
  } else {
    value = rtl::Variant::FromDate(rtl::StrToDateTime(AText));
  }
  FValue = value;
  InternalSetDisplayText(AText);
}

void TCustomDBDateTimeEditVd::Change() {
  if (!FInternalTextSetting) {
    if (IsMasked()) {
      TextToValue(EditText(), FValue, false);
    } else {
      rtl::TDateTime value = 0;
      FValue = rtl::TryStrToDateTime(Text(), value) ? rtl::Variant::FromDate(value) : rtl::Variant::Null();
    }
  }
  TCustomDBEditVd::Change();
}

void TCustomDBDateTimeEditVd::ValidateEdit() {
  if (FEditValidating) return;
  rtl::TemporaryChange<bool> validating(FEditValidating, true);
  TCustomDBEditVd::ValidateEdit();
  if (!IsMasked()) return;
  TextToValue(EditText(), FValue, true);
  InternalSetDisplayText(rtl::VarIsNull(FValue) ? rtl::String() : rtl::FormatDateTime(FDateTimeFormat, FValue.AsDateTime()));
}

void TCustomDBDateTimeEditVd::DataChanged() {
  if (db::TField* field = Field()) {
    rtl::Variant value;
    bool handled = false;
    if (OnGetFieldData()) OnGetFieldData()(this, value, handled);
    if (handled) {
      InternalSetValue(value);
    } else {
      if (field->Alignment() != StoredAlignment()) Invalidate();
      // Bound editors take the field's value as it is.
      InternalSetValue(field->IsNull() ? rtl::Variant::Null() : rtl::Variant::FromDate(field->AsDateTime()));
    }
  } else if (IsDataIndependent()) {
    InternalSetValue(FDataLink->DataIndependentValue);
  } else {
    InternalSetValue(rtl::Variant::Null());
  }
  SetModified(false);
}

void TCustomDBDateTimeEditVd::InternalUpdatePostData() {
  rtl::Variant old = Field() != nullptr ? Field()->AsVariant() : FDataLink->DataIndependentValue;
  if (ComponentState().Contains(rtl::csLoading)) {
    // A filed value arrives before the filed format: merged through the format still in
    // place it would lose the elements that format lacks.
    old = FValue;
  } else if (IsMasked()) {
    ElementsToValueVd(ValueToElementsVd(FValue), FDateTimeMaskPos, old, true);
  } else if (Text().empty()) {
    // An emptied editor stores Null: the text converter would refuse it and keep the user
    // in the field for good.
    old = rtl::Variant::Null();
  } else {
    old = rtl::Variant::FromDate(rtl::StrToDateTime(Text()));
  }
  FDataLink->SetValue(old);
}

rtl::String TCustomDBDateTimeEditVd::GetDisplayTextForPaintCopy() {
  if (ComponentState().Contains(rtl::csDesigning) && !FDataLink->Active()) return Name();
  db::TField* field = Field();
  if (ControlState().Contains(ui::csPaintCopy) && field != nullptr) {
    if (field->IsNull()) return rtl::String();
    return IsMasked() ? rtl::FormatDateTime(FDateTimeFormat, field->AsDateTime())
                      : rtl::DateTimeToStr(field->AsDateTime());
  }
  return EditText();
}

// --- Stepping.

void TCustomDBDateTimeEditVd::StepElement(bool Up) {
  rtl::Integer pos = SelStart() + 1;
  rtl::Integer len = SelLength();
  rtl::String newText;
  if (!StepLayoutElementVd(EditText(), EditFormatLayoutVd(FEditFormat), Up, newText, len, pos)) return;
  const bool changed = newText != EditText();
  TCustomDBEditVd::InternalSetText(newText);
  // Set as the control's own text, the step would not count as the user's change, and
  // leaving the editor would not store it.
  if (changed) FDataLink->Modified();
  SetCursor(pos - 1);
  SetSelLength(len);
}

bool TCustomDBDateTimeEditVd::CanStep() { return IsMasked() && !ReadOnly() && FDataLink->Edit(); }

void TCustomDBDateTimeEditVd::EditButtonDefaultClickAction(TEditButtonVd*, TEditButtonControlVd*, bool&) {}

void TCustomDBDateTimeEditVd::EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                                          bool TopButton, bool& AutoRepeat, bool& Handled) {
  if (Button->Style() == ebsUpDownVd || Button->Style() == ebsAltUpDownVd) {
    if (CanStep()) StepElement(TopButton);
    Handled = true;
    return;
  }
  (void)AutoRepeat;
  if (FDroppedDown) return;
  EditButtonDropDown(Button, Control, Handled);
  FNoClickCloseUp = true;
}

void TCustomDBDateTimeEditVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  const bool vertical = Key == win::VK_UP || Key == win::VK_DOWN;
  const bool horizontal = Key == win::VK_LEFT || Key == win::VK_RIGHT;
  if (!IsMasked() || !Shift.Empty() || !((vertical && !ReadOnly()) || (horizontal && SelLength() > 1))) {
    TCustomDBEditVd::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown()) OnKeyDown()(this, Key, Shift);
  if (Key == 0) return;
  IInplaceEditHolderVd* holder = nullptr;
  if (InplaceMode() && rtl::Supports(InplaceEditHolder(), holder)) {
    holder->EditorKeyDown(this, Key, Shift);
    if (Key == 0) return;
  }
  if (vertical) {
    if (FDataLink->Edit()) StepElement(Key == win::VK_UP);
  } else {
    const int start = SelStart();
    const int at = Key == win::VK_LEFT ? start : start + SelLength() - 1;
    SetSel(at, at);
  }
  // The handler and the holder had the key: the masked edit still consumes vertical
  // arrows and moves the caret for horizontal ones, but one press stays one event. For
  // these keys the edit base adds nothing beyond asking the holder again.
  ui::TKeyEvent handler = OnKeyDown();
  SetOnKeyDown({});
  rtl::ScopeExit restoreHandler([this, &handler] { SetOnKeyDown(std::move(handler)); });
  ui::TCustomMaskEdit::KeyDown(Key, Shift);
}

bool TCustomDBDateTimeEditVd::WheelStep(ui::TShiftState Shift, bool Up) {
  if (Shift.Contains(ui::ssShift) || Shift.Contains(ui::ssCtrl) || Shift.Contains(ui::ssAlt)) return false;
  if (!CanStep()) return false;
  StepElement(Up);
  return true;
}

// The wheel events come first; the edit window's own line scrolling is skipped, as the
// editor holds one line and the wheel steps it instead.
bool TCustomDBDateTimeEditVd::DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) {
  if (ui::TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
  return WheelStep(Shift, false);
}

bool TCustomDBDateTimeEditVd::DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) {
  if (ui::TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
  return WheelStep(Shift, true);
}

void TCustomDBDateTimeEditVd::Dispatch(ui::TMessage& Message) {
  // The locale may have changed while the editor was away.
  if (Message.Msg == win::CM_ENTER) UpdateFourDigitYear();
  TCustomDBEditVd::Dispatch(Message);
}

// With the caret at the start a whole pasted time replaces the text instead of being
// fitted from the first position on.
void TCustomDBDateTimeEditVd::PasteRequested(ui::TMessage& Message) {
  if (SelStart() == 0 && SelLength() == 1 && ui::Clipboard()->HasFormat(win::CF_UNICODETEXT)) SelectAll();
  TCustomDBEditVd::PasteRequested(Message);
}

void TCustomDBDateTimeEditVd::FilterMRUItem(const rtl::String& Item, bool& Accept) {
  rtl::String typed = Text();
  const char16_t separator = rtl::FormatSettings().DateSeparator;
  while (!typed.empty() && (typed.back() == u' ' || typed.back() == separator)) typed.pop_back();
  Accept = rtl::AnsiCompareText(Item.substr(0, typed.size()), typed) == 0;
}

}  // namespace vd
