// TCalculatorVd: the display's conversions and what each key does to the calculation.

#include <cmath>

#include "components/tools/editors/calculator.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet: C is 3 and V is 22.
constexpr char16_t kCalculatorCtrlC = 3;
constexpr char16_t kCalculatorCtrlV = 22;
constexpr char16_t kCalculatorBackspace = 8;
constexpr char16_t kCalculatorEnter = 13;
constexpr char16_t kCalculatorEsc = 27;
constexpr rtl::String::size_type kCalculatorMaxDigits = 15;

bool CalculatorIsBinaryOperator(char16_t Op) { return Op == u'*' || Op == u'+' || Op == u'-' || Op == u'/'; }

}  // namespace

// --- The display.

rtl::String TCalculatorVd::DisplayText() const { return TextBox->Caption(); }

void TCalculatorVd::SetDisplayText(const rtl::String& Value) { TextBox->SetCaption(Value); }

rtl::Extended TCalculatorVd::DisplayValue() const {
  // The display then holds a word, which the conversion below would reject with an exception.
  if (FStatus == csErrorVd) return 0;
  return rtl::StrToFloat(rtl::Trim(DisplayText()));
}

void TCalculatorVd::SetDisplayValue(rtl::Extended Value) {
  // Rounds to 15 significant digits. Calculations read their operands back from the display, so
  // 1/3 goes on as 0.333333333333333.
  SetDisplayText(rtl::FloatToStrF(Value, rtl::ffGeneral, 15, 0));
}

bool TCalculatorVd::ReadDisplay(rtl::Extended& Value) {
  // The error state counts as a readable 0, which lets OperationKey reset the operand after a
  // failed calculation.
  if (FStatus == csErrorVd) {
    Value = 0;
    return true;
  }
  // Typing can leave text that is no number ("-1E-", "1E+20."); the calculation ends in
  // the error state rather than half done.
  if (rtl::TryStrToFloat(rtl::Trim(DisplayText()), Value) && std::isfinite(Value)) return true;
  ShowError();
  return false;
}

void TCalculatorVd::ShowResult(rtl::Extended Value) {
  if (std::isfinite(Value))
    SetDisplayValue(Value);
  else
    ShowError();
}

// --- Named steps.

void TCalculatorVd::StartNumber() {
  // A number already being typed is left alone; only a result or the start value is replaced by 0.
  if (FStatus != csFirstVd) return;
  FStatus = csValidVd;
  SetDisplayText(u"0");
}

void TCalculatorVd::ShowError() {
  FStatus = csErrorVd;
  SetDisplayText(u"Error");
}

void TCalculatorVd::Clear() {
  FStatus = csFirstVd;
  SetDisplayValue(0);
  FOperator = u'=';
  FOperand = 0;
  // Comes last because the caption depends on the status, operator and operand set above.
  UpdateEqualCaption();
}

void TCalculatorVd::UpdateEqualCaption() {
  // After 5 + 3 the key shows the equals sign; once the result is displayed the status is
  // csFirstVd and it shows Ok again.
  const bool pending = FOperand != 0 && FStatus == csValidVd && CalculatorIsBinaryOperator(FOperator);
  spEqual->SetCaption(pending ? u"=" : u"Ok");
}

void TCalculatorVd::DoCopy() { ui::Clipboard()->SetAsText(DisplayText()); }

void TCalculatorVd::Paste() {
  if (!ui::Clipboard()->HasFormat(win::CF_UNICODETEXT) && !ui::Clipboard()->HasFormat(win::CF_TEXT)) return;
  SetDisplayValue(rtl::StrToFloat(rtl::Trim(ui::Clipboard()->AsText())));
}

// --- Input.

void TCalculatorVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TCustomControlVd::KeyDown(Key, Shift);
  // The Delete key produces no character, so KeyPress would not see it.
  if (Key == win::VK_DELETE) ProcessKey(u'C');
}

void TCalculatorVd::KeyPress(char16_t& Key) {
  TCustomControlVd::KeyPress(Key);
  if (Key != 0) ProcessKey(Key);
}

bool TCalculatorVd::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, ui::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (FStatus == csErrorVd || WheelDelta == 0) return true;
  rtl::Extended value = 0;
  if (ReadDisplay(value)) ShowResult(WheelDelta > 0 ? value + 1 : value - 1);
  return true;
}

void TCalculatorVd::ProcessKey(char16_t Key) {
  // Letters are matched in upper case below, so a typed s works like S. The handler also receives
  // the upper-case form.
  if (Key >= u'a' && Key <= u'z') Key = static_cast<char16_t>(Key - u'a' + u'A');
  if (FOnProcessKey) FOnProcessKey(this, Key);
  if (Key != 0) DefaultProcessKey(Key);
}

void TCalculatorVd::DefaultProcessKey(char16_t Key) {
  // A key turned into 0 matches no case and changes nothing but the caption.
  if (FStatus == csErrorVd && Key != u'C') Key = 0;
  const char16_t separator = rtl::FormatSettings().DecimalSeparator;
  // Comma and point both enter the locale's separator, and a second one in the same number is
  // ignored.
  if (Key == separator || Key == u',' || Key == u'.') {
    StartNumber();
    if (DisplayText().find(separator) == rtl::String::npos) SetDisplayText(DisplayText() + separator);
    return;
  }
  rtl::Extended value = 0;
  switch (Key) {
    case kCalculatorCtrlC:
      DoCopy();
      break;
    case kCalculatorCtrlV:
      Paste();
      break;
    case kCalculatorBackspace: {
      StartNumber();
      const rtl::String text = DisplayText();
      // Removing the last digit leaves 0 and not an empty text or a lone minus: both 7 and -7
      // become 0.
      if (text.size() <= 1 || (text.size() == 2 && text[0] == u'-'))
        SetDisplayText(u"0");
      else
        SetDisplayText(text.substr(0, text.size() - 1));
      break;
    }
    case kCalculatorEsc:
    case u'C':
      Clear();
      break;
    case u'I':
      if (ReadDisplay(value)) ShowResult(-value);
      break;
    case u'R':
      // Set before reading, since ReadDisplay and ShowResult may switch to the error state, which
      // must stand.
      FStatus = csFirstVd;
      if (!ReadDisplay(value)) break;
      if (value == 0)
        ShowError();
      else
        ShowResult(1 / value);
      break;
    case u'S':
      FStatus = csFirstVd;
      if (!ReadDisplay(value)) break;
      if (value < 0)
        ShowError();
      else
        ShowResult(std::sqrt(value));
      break;
    case kCalculatorEnter:
    case u'=':
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'%':
      OperationKey(Key);
      break;
    default:
      if (Key >= u'0' && Key <= u'9') {
        StartNumber();
        rtl::String text = DisplayText();
        // Drops the placeholder zero, so typing 0 and 5 gives 5 and not 05.
        if (text == u"0") text.clear();
        // In a display with an exponent, an appended digit would change the exponent, so it is
        // ignored.
        if (text.find(u'E') != rtl::String::npos) break;
        // Counts characters, separator included; a leading minus is allowed for, making the limit
        // 16.
        const auto limit = kCalculatorMaxDigits + (!text.empty() && text[0] == u'-' ? 1 : 0);
        if (text.size() < limit) text += Key;
        SetDisplayText(text);
      }
      break;
  }
  UpdateEqualCaption();
}

void TCalculatorVd::OperationKey(char16_t Key) {
  // Without a freshly typed number nothing is computed and the new operator replaces the old: 5 +
  // * 3 = gives 15.
  if (FStatus == csValidVd) {
    FStatus = csFirstVd;
    rtl::Extended value = 0;
    if (!ReadDisplay(value)) return;
    // After plus or minus the percentage is taken of the first operand: 200 + 10 % turns 10 into
    // 20 and shows 220. After times or divide it is a plain fraction: 50 * 10 % uses 0.1 and shows
    // 5.
    if (Key == u'%') {
      if (FOperator == u'*' || FOperator == u'/')
        value = value / 100;
      else if (FOperator == u'+' || FOperator == u'-')
        value = value * FOperand / 100;
    }
    switch (FOperator) {
      case u'+':
        ShowResult(FOperand + value);
        break;
      case u'-':
        ShowResult(FOperand - value);
        break;
      case u'*':
        ShowResult(FOperand * value);
        break;
      case u'/':
        if (value == 0)
          ShowError();
        else
          ShowResult(FOperand / value);
        break;
      // With no binary operation pending, the typed number stays on the display and becomes the
      // operand below.
      default:
        break;
    }
  }
  FOperator = Key;
  rtl::Extended operand = 0;
  // The result just shown becomes the left operand of the next operation, so 2 + 3 * 4 = runs left
  // to right and gives 20.
  if (ReadDisplay(operand)) FOperand = operand;
}

}  // namespace vd
