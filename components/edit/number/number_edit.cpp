// TCustomDBNumberEditVd: properties, the value and its text, loading and storing, keys,
// the wheel and the clipboard; and the field fallbacks of TDBNumberEditVd.

#include <algorithm>
#include <cmath>

#include "components/edit/number/number_edit.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// At or beyond this a scaled value has no 64-bit integer; a double that large is already
// whole at the scale, so rounding it would change nothing.
constexpr rtl::Extended kNumberEditRoundLimit = 9223372036854775808.0L;

}  // namespace

void TCustomDBNumberEditVd::Construct() {
  TCustomDBEditVd::Construct();
  ui::TControlStyle style = ControlStyle();
  // With csSetCaption the control's name would become its text, and here the text has to read as a
  // number.
  style.Exclude(ui::csSetCaption);
  SetControlStyle(style);
  SetMaxLength(0);
  // Works out the edit format and the first value, so both are set before any window exists.
  DataChanged();
}

void TCustomDBNumberEditVd::Destroy() {
  // An open calculator goes quietly: its close must not call back into a control on its
  // way out.
  if (FCalculatorVisible) {
    // Cleared before Hide, so that a CloseUp arriving through CalculatorClosed returns at once.
    FCalculatorVisible = false;
    if (IPopupCalculatorVd* calculator = Calculator()) calculator->Hide();
  }
  TCustomDBEditVd::Destroy();
}

void TCustomDBNumberEditVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomDBEditVd::Notification(AComponent, Operation);
  // The null test matters because FDropDownCalculator is itself null until a calculator is made.
  // When the calculator is freed elsewhere, both the pointer and the open flag must go, or later
  // calls would use a dead window.
  if (Operation == rtl::opRemove && AComponent == FDropDownCalculator && AComponent != nullptr) {
    FDropDownCalculator = nullptr;
    FCalculatorVisible = false;
  }
}

TEditButtonVd* TCustomDBNumberEditVd::CreateEditButton() { return rtl::Create<TDropDownEditButtonVd>(this); }

rtl::TAlignment TCustomDBNumberEditVd::DefaultAlignment() const {
  const db::TField* field = Field();
  return field != nullptr ? field->Alignment() : rtl::taRightJustify;
}

void TCustomDBNumberEditVd::CreateParams(ui::TCreateParams& Params) {
  TCustomDBEditVd::CreateParams(Params);
  rtl::TAlignment alignment = Alignment();
  // A right-to-left layout swaps left and right; centred text has no side to swap.
  if (UseRightToLeftAlignment() && alignment != rtl::taCenter)
    alignment = alignment == rtl::taLeftJustify ? rtl::taRightJustify : rtl::taLeftJustify;
  // Left alignment has no bit of its own, so clearing these two is what selects it.
  Params.Style &= ~(win::ES_RIGHT | win::ES_CENTER);
  if (alignment == rtl::taRightJustify)
    Params.Style |= win::ES_RIGHT;
  else if (alignment == rtl::taCenter)
    Params.Style |= win::ES_CENTER;
  // Keeps the alignment before mirroring, since DataChanged compares it with Alignment() to decide
  // whether the window must be recreated.
  FUsedAlignment = Alignment();
}

// --- Properties.

void TCustomDBNumberEditVd::SetCurrency(bool Value) {
  FCurrency = Value;
  // Even an unchanged value counts as set from here on, so TDBNumberEditVd::Currency stops asking
  // the field.
  FAssignedValues.Include(evCurrencyVd);
  Invalidate();
  DataChanged();
}

void TCustomDBNumberEditVd::SetDisplayFormat(const rtl::String& Value) {
  // An equal value is skipped only when it was assigned before. Setting an empty format for the
  // first time still counts and overrides the field's format.
  if (FAssignedValues.Contains(evDisplayFormatVd) && Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  FAssignedValues.Include(evDisplayFormatVd);
  Invalidate();
  DataChanged();
}

void TCustomDBNumberEditVd::SetDecimalPlaces(rtl::Cardinal Value) {
  // Reloads the value but does not round it: the places take effect in ConstrainValue and
  // IsValidChar.
  if (Value == FDecimalPlaces) return;
  FDecimalPlaces = Value;
  DataChanged();
  Invalidate();
}

void TCustomDBNumberEditVd::SetMaxValue(rtl::Extended Value) {
  // As with the display format, a first assignment of 0 is not skipped, because it replaces the
  // field's limit in MaxValue().
  if (FAssignedValues.Contains(evMaxValueVd) && Value == FMaxValue) return;
  FMaxValue = Value;
  // While the component is loading, the other limit may not have been read yet, so the data is
  // left alone.
  if (!ComponentState().Contains(rtl::csLoading) && IsDataIndependent()) UpdateData();
  FAssignedValues.Include(evMaxValueVd);
}

void TCustomDBNumberEditVd::SetMinValue(rtl::Extended Value) {
  if (FAssignedValues.Contains(evMinValueVd) && Value == FMinValue) return;
  FMinValue = Value;
  if (!ComponentState().Contains(rtl::csLoading) && IsDataIndependent()) UpdateData();
  FAssignedValues.Include(evMinValueVd);
}

bool TCustomDBNumberEditVd::IsValueStored() const { return IsDataIndependent() && !rtl::VarIsNull(FValue); }

// --- Value and text.

rtl::Extended TCustomDBNumberEditVd::ConstrainValue(rtl::Extended X) {
  // Equal limits, 0 and 0 included, mean no range. When the minimum is above the maximum, a zero
  // limit counts as unset: minimum 5 with maximum 0 raises 3 to 5 and leaves 80, while minimum 0
  // with maximum -5 lowers 2 to -5. Two non-zero limits in the wrong order restrict nothing.
  if (FMinValue < FMaxValue) {
    X = std::clamp(X, FMinValue, FMaxValue);
  } else if (FMinValue > FMaxValue) {
    if (FMaxValue == 0)
      X = std::max(X, FMinValue);
    else if (FMinValue == 0)
      X = std::min(X, FMaxValue);
  }
  if (FDecimalPlaces > 37) return X;
  // Rounding happens on the scaled number: with 2 places 2.346 becomes 234.6, then 235, then 2.35.
  // It comes after the range, so the limits apply to the unrounded value.
  const rtl::Extended scale = rtl::Power(10, FDecimalPlaces);
  const rtl::Extended scaled = X * scale;
  if (std::fabs(scaled) >= kNumberEditRoundLimit) return X;
  return static_cast<rtl::Extended>(rtl::Round(scaled)) / scale;
}

rtl::String TCustomDBNumberEditVd::FormatDisplayText(rtl::Extended X) {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  const rtl::String format = DisplayFormat();
  // An explicit format wins over the currency style, and plain conversion is the last resort.
  if (!format.empty()) return rtl::FormatFloat(format, X, settings);
  if (Currency())
    return rtl::CurrToStrF(rtl::Currency::FromDouble(X), rtl::ffCurrency, settings.CurrencyDecimals, settings);
  return rtl::FloatToStr(X, settings);
}

rtl::String TCustomDBNumberEditVd::GetDisplayText() {
  return rtl::VarIsNull(FValue) ? rtl::String() : FormatDisplayText(FValue.AsFloat());
}

// Calls the ancestor's version on purpose. This class's InternalSetText parses the text and sets
// the value, which writes the text again and would end up back here.
void TCustomDBNumberEditVd::SetOwnText(const rtl::String& Text) { TCustomDBEditVd::InternalSetText(Text); }

void TCustomDBNumberEditVd::SetFormattedEditText(const rtl::String& Text) {
  rtl::String result = Text;
  // Empty text and a lone minus skip the normalising, so a user can begin a negative number.
  if (!result.empty() && result != u"-") result = NormalizeNumberText(result);
  result = AddThousandSeparatorsVd(result, FEditFormat.find(u',') != rtl::String::npos);
  // Unchanged text is not written again, which leaves the caret and selection as they are.
  if (result == GetText()) return;
  // Read before the text is replaced, as replacing it moves the caret.
  const int oldStart = SelStart();
  SetOwnText(result);
  if (HandleAllocated() && Focused() && !ComponentState().Contains(rtl::csDesigning)) {
    // Keeps the distance to the end: "1234" with the caret after the 2 becomes "1,234", and 5 + 2
    // - 4 = 3 puts it after the 2 again.
    const int caret = static_cast<int>(result.size()) + oldStart - static_cast<int>(Text.size());
    SetSelStart(std::clamp(caret, 0, static_cast<int>(result.size())));
    SetSelLength(0);
  }
}

// Takes the value as it comes, without range or rounding; callers that need those pass it through
// ConstrainValue first. FValue is set before the text because DisplayText formats FValue.
void TCustomDBNumberEditVd::InternalSetValue(const rtl::Variant& AValue) {
  if (rtl::VarIsNull(AValue) || AValue.VarType() == rtl::varEmpty) {
    FValue = rtl::Variant::Null();
    SetOwnText(rtl::String());
    return;
  }
  FValue = rtl::Variant(AValue.AsFloat());
  FDataLink->Modified();
  // The edit format appears only when the control has the focus and the data can be changed;
  // otherwise the display text is shown.
  if (Focused_() && FDataLink->CanModify())
    SetFormattedEditText(rtl::FormatFloat(FEditFormat, FValue.AsFloat(), rtl::FormatSettings()));
  else
    SetOwnText(DisplayText());
}

// Text that is no number raises in StrToFloat before FValue is touched.
void TCustomDBNumberEditVd::InternalSetText(const rtl::String& AText) {
  if (AText.empty()) {
    InternalSetValue(rtl::Variant::Null());
    return;
  }
  InternalSetValue(rtl::Variant(static_cast<double>(rtl::StrToFloat(NormalizeNumberText(AText)))));
}

// Follows the user's typing, so the value is constrained while the text may differ from it: with a
// range of 0 to 100, typing 150 stores 100 and still shows 150.
void TCustomDBNumberEditVd::UpdateValueFromText() {
  const rtl::String text = NormalizeNumberText(GetText());
  if (text.empty()) {
    FValue = rtl::Variant::Null();
    // Nothing usable was left after normalising, so the leftover characters are removed as well.
    if (!GetText().empty()) SetOwnText(rtl::String());
  } else if (text == u"+" || text == u"-") {
    // A sign alone counts as 0, which the range may still move: limits 5 and 10 give 5.
    FValue = rtl::Variant(static_cast<double>(ConstrainValue(0)));
  } else {
    FValue = rtl::Variant(static_cast<double>(ConstrainValue(rtl::StrToFloat(text))));
  }
}

void TCustomDBNumberEditVd::IncrementValue(bool IsIncrease) {
  if (FIncrement == 0 || !EditCanModify()) return;
  // From Null the result is Increment itself, whichever the direction. Otherwise the step is added
  // or subtracted and then constrained, so 99.5 plus 1 under a maximum of 100 stops at 100.
  rtl::Extended value = FIncrement;
  if (!rtl::VarIsNull(FValue)) value = FValue.AsFloat() + (IsIncrease ? FIncrement : -FIncrement);
  InternalSetValue(rtl::Variant(static_cast<double>(ConstrainValue(value))));
  if (Focused()) SelectAll();
}

// --- Loading and storing.

void TCustomDBNumberEditVd::UpdateEditFormat() {
  // With 2 currency decimals this gives ",#.00"; its comma is what SetFormattedEditText looks for
  // to turn grouping on. Both getters are virtual, so a field's settings count too.
  if (DisplayFormat().empty() && Currency())
    FEditFormat = u",#." + rtl::String(rtl::FormatSettings().CurrencyDecimals, u'0');
  else
    FEditFormat = DisplayFormatToEditFormat(DisplayFormat());
}

void TCustomDBNumberEditVd::DataChanged() {
  // Has to come first, since InternalSetValue below may format with FEditFormat.
  UpdateEditFormat();
  if (db::TField* field = Field()) {
    rtl::Variant value;
    bool handled = false;
    // A handler that sets handled supplies the value itself, and the field is then not read.
    if (OnGetFieldData()) OnGetFieldData()(this, value, handled);
    if (handled) {
      InternalSetValue(value);
    } else {
      // Without an alignment of its own the editor shows the field's.
      if (Alignment() != FUsedAlignment) {
        FUsedAlignment = Alignment();
        // Alignment is a window style applied in CreateParams, so an existing window must be
        // recreated; without a handle the next creation picks it up.
        if (HandleAllocated()) RecreateWnd();
      }
      InternalSetValue(field->AsVariant());
    }
  } else if (DataSource() == nullptr) {
    InternalSetValue(FDataLink->DataIndependentValue);
  } else {
    // A data source without a field has no value to show, so the editor is emptied.
    InternalSetValue(rtl::Variant::Null());
  }
  UpdateEditReadOnly();
  // Comes last, so that the text written by the load does not leave the control marked as
  // modified.
  SetModified(false);
}

// Posts FValue and never parses the text, so whatever changes the text must have brought FValue up
// to date before.
void TCustomDBNumberEditVd::InternalUpdatePostData() { FDataLink->SetValue(FValue); }

// --- Keys, wheel and clipboard.

bool TCustomDBNumberEditVd::IsValidChar(char16_t Key) {
  const rtl::Char decimal = rtl::FormatSettings().DecimalSeparator;
  const rtl::String text = GetText();
  const bool digit = Key >= u'0' && Key <= u'9';
  // Signed: from 17 places on there is still room for one integer digit.
  const rtl::Int64 integerRoom = std::max<rtl::Int64>(1, 17 - static_cast<rtl::Int64>(FDecimalPlaces));
  // With 2 places there is room for 15 integer digits and the next digit is refused. A selection
  // skips the test, because the key replaces it.
  if (SelLength() == 0 && digit && IntegerDigitCount(text) >= integerRoom) return false;
  if (Key == decimal && FDecimalPlaces == 0) return false;

  // Clamped to the text, since substr throws on a start past the end. The candidate is the text as
  // it would read after the key, and the remaining tests judge that.
  const auto start = static_cast<std::size_t>(std::clamp(SelStart(), 0, static_cast<int>(text.size())));
  const auto length = std::min(static_cast<std::size_t>(std::max(SelLength(), 0)), text.size() - start);
  const rtl::String candidate =
      NormalizeNumberText(text.substr(0, start) + rtl::String(1, Key) + text.substr(start + length));
  const std::size_t point = candidate.find(decimal);
  if (point != rtl::String::npos) {
    const std::size_t exponent = candidate.find_first_of(u"Ee", point + 1);
    const std::size_t decimals = exponent == rtl::String::npos ? candidate.size() - point - 1 : exponent - point;
    if (decimals > FDecimalPlaces) return false;
  }
  if (candidate.empty()) return true;
  rtl::Extended value = 0;
  if (!TryTextToFloatVd(candidate, value)) return false;
  // A negative number is refused only when the range rules it out; with both limits 0 there is no
  // range and it passes. Other limits are not tested here, as a 5 may be on its way to 50.
  return !(value < 0 && FMinValue >= 0 && FMaxValue > 0);
}

void TCustomDBNumberEditVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  TCustomDBEditVd::KeyDown(Key, Shift);
  // The ancestor has already seen the key and may have cleared it. Zeroing it here keeps the arrow
  // from moving the caret as well.
  if ((Key == win::VK_UP || Key == win::VK_DOWN) && !ReadOnly()) {
    IncrementValue(Key == win::VK_UP);
    Key = 0;
  }
}

void TCustomDBNumberEditVd::KeyPress(char16_t& Key) {
  // Handled ahead of the ancestor, so Enter accepts and Esc (27) cancels the calculator without
  // also acting on the edit.
  if (FCalculatorVisible && (Key == u'\r' || Key == 27)) {
    CloseUp(Key == u'\r');
    Key = 0;
    return;
  }
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  const int caret = SelStart();
  // In "1,234" with the caret after the comma, only the caret moves, from 2 to 1. Deleting the
  // comma would achieve nothing, because Change would group the digits again.
  if (Key == 8 && SelLength() == 0 && caret > 0 && caret <= static_cast<int>(GetText().size()) &&
      GetText()[static_cast<std::size_t>(caret - 1)] == settings.ThousandSeparator) {
    // A group separator is the editor's own: Backspace steps over it.
    SetSelStart(caret - 1);
    Key = 0;
    return;
  }
  TCustomDBEditVd::KeyPress(Key);
  if (Key == 0) return;
  // Either key serves as the decimal separator in any locale. This must precede IsValidChar, which
  // compares with that separator.
  if (Key == u',' || Key == u'.') Key = settings.DecimalSeparator;
  // Control characters below 32, such as Backspace, are not part of the number and skip the test.
  if (Key >= 32 && !IsValidChar(Key)) {
    Key = 0;
    return;
  }
  if (Key == 27) {
    Reset();
    Key = 0;
  }
}

void TCustomDBNumberEditVd::Change() {
  // Text the control writes itself must not be parsed back as typing. For the user's text the
  // formatting goes first, then the value is read from the result, and the ancestor's Change runs
  // when both agree.
  if (!FInternalTextSetting) {
    SetFormattedEditText(GetText());
    UpdateValueFromText();
  }
  TCustomDBEditVd::Change();
}

bool TCustomDBNumberEditVd::WheelStep(ui::TShiftState Shift, bool Up) {
  // False leaves the wheel message unhandled; a modifier key or data that cannot be edited ends
  // here.
  if (Shift.Contains(ui::ssShift) || Shift.Contains(ui::ssCtrl) || Shift.Contains(ui::ssAlt)) return false;
  if (ReadOnly() || !FDataLink->Edit()) return false;
  IncrementValue(Up);
  return true;
}

// The editor holds one line: the wheel steps the value instead of scrolling it.
bool TCustomDBNumberEditVd::DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) {
  // Calls ui::TWinControl directly, passing over TCustomDBEditVd, and steps the value only if
  // nothing there handled the wheel.
  if (ui::TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
  return WheelStep(Shift, false);
}

bool TCustomDBNumberEditVd::DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) {
  if (ui::TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
  return WheelStep(Shift, true);
}

void TCustomDBNumberEditVd::PasteRequested(ui::TMessage&) {
  if (!EditCanModify()) return;
  const rtl::String old = GetText();
  try {
    // Raises when the clipboard holds no number, and the handler below then puts the old text
    // back, selects it and takes the focus.
    const rtl::Extended value = rtl::StrToFloat(NormalizeNumberText(ui::Clipboard()->AsText()));
    SetValue(rtl::Variant(static_cast<double>(ConstrainValue(value))));
    // Reads the value back from the text just written, so the two match where the format shows
    // fewer decimals.
    UpdateValueFromText();
  } catch (const rtl::Exception&) {
    SetOwnText(old);
    SelectAll();
    if (CanFocus()) SetFocus();
  }
}

// --- TDBNumberEditVd.

rtl::String TDBNumberEditVd::DisplayFormat() const {
  // An assigned format wins even when empty. With no field both casts give null and the result is
  // an empty format.
  if (FAssignedValues.Contains(evDisplayFormatVd)) return FDisplayFormat;
  const db::TField* field = Field();
  if (const auto* numeric = dynamic_cast<const db::TNumericField*>(field)) return numeric->DisplayFormat();
  if (const auto* dateTime = dynamic_cast<const db::TDateTimeField*>(field)) return dateTime->DisplayFormat();
  return {};
}

bool TDBNumberEditVd::Currency() const {
  if (FAssignedValues.Contains(evCurrencyVd)) return FCurrency;
  const db::TField* field = Field();
  if (const auto* floatField = dynamic_cast<const db::TFloatField*>(field)) return floatField->Currency();
  if (const auto* bcd = dynamic_cast<const db::TBCDField*>(field)) return bcd->Currency();
  return false;
}

// A result of 0 stands for no limit from the field. ConstrainValue and IsValidChar read the stored
// FMaxValue, so a limit coming from the field is reported here but not applied by them.
rtl::Extended TDBNumberEditVd::MaxValue() const {
  if (FAssignedValues.Contains(evMaxValueVd)) return FMaxValue;
  const db::TField* field = Field();
  if (const auto* integer = dynamic_cast<const db::TIntegerField*>(field))
    return static_cast<rtl::Extended>(integer->MaxValue());
  if (const auto* bcd = dynamic_cast<const db::TBCDField*>(field)) return bcd->MaxValue().ToExtended();
  if (const auto* floatField = dynamic_cast<const db::TFloatField*>(field)) return floatField->MaxValue();
  return 0;
}

rtl::Extended TDBNumberEditVd::MinValue() const {
  if (FAssignedValues.Contains(evMinValueVd)) return FMinValue;
  const db::TField* field = Field();
  if (const auto* integer = dynamic_cast<const db::TIntegerField*>(field))
    return static_cast<rtl::Extended>(integer->MinValue());
  if (const auto* bcd = dynamic_cast<const db::TBCDField*>(field)) return bcd->MinValue().ToExtended();
  if (const auto* floatField = dynamic_cast<const db::TFloatField*>(field)) return floatField->MinValue();
  return 0;
}

}  // namespace vd
