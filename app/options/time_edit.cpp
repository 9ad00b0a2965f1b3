#include "app/options/time_edit.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace app {

namespace {

// The number of a part of the field ("08", "7 ", " 5"); -1 when it holds no digit or
// anything but digits and blanks.
int PartValue(const rtl::String& Part) {
  int value = -1;
  for (char16_t c : Part) {
    if (c == u' ') continue;
    if (c < u'0' || c > u'9') return -1;
    value = (value < 0 ? 0 : value * 10) + (c - u'0');
  }
  return value;
}

rtl::String TwoDigits(int Value) {
  rtl::String text;
  text += static_cast<char16_t>(u'0' + Value / 10 % 10);
  text += static_cast<char16_t>(u'0' + Value % 10);
  return text;
}

}  // namespace

void TTimeMaskEdit::Construct() {
  ui::TMaskEdit::Construct();
  SetEditMask(TimeMask);
}

rtl::Variant TTimeMaskEdit::Value() {
  // The mask lays the field out as two hour positions, the separator and two minute
  // positions.
  const rtl::String text = EditText();
  if (text.size() != 5) return rtl::Variant::Null();
  const int hours = PartValue(text.substr(0, 2));
  const int minutes = PartValue(text.substr(3, 2));
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return rtl::Variant::Null();
  return rtl::Variant::FromDate(rtl::EncodeTime(static_cast<rtl::Word>(hours), static_cast<rtl::Word>(minutes), 0, 0));
}

void TTimeMaskEdit::SetValue(const rtl::Variant& Value) {
  if (rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value)) {
    SetText(rtl::String());
    return;
  }
  rtl::Word hours = 0, minutes = 0, seconds = 0, msec = 0;
  rtl::DecodeTime(Value.AsDateTime(), hours, minutes, seconds, msec);
  SetEditText(TwoDigits(hours) + u":" + TwoDigits(minutes));
}

}  // namespace app
