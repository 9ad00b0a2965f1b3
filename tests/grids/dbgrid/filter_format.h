#pragma once
// The separators and the short date form the title filter's texts are written and read under
// in the tests: set for the fixture's life, the process's own given back afterwards.

#include "platform/rtl/format_settings.h"

namespace vd::filter_test {

class TFilterFormat {
 public:
  explicit TFilterFormat(char16_t Decimal, const char16_t* ShortDate = u"dd.mm.yyyy", char16_t DateSeparator = u'.') {
    rtl::FormatSettings().DecimalSeparator = Decimal;
    rtl::FormatSettings().ThousandSeparator = Decimal == u',' ? u' ' : u',';
    rtl::FormatSettings().DateSeparator = DateSeparator;
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().ShortDateFormat = ShortDate;
    rtl::FormatSettings().ShortTimeFormat = u"hh:nn";
    rtl::FormatSettings().LongTimeFormat = u"hh:nn:ss";
  }

 private:
  rtl::TFormatSettingsSaver FSaved;
};

}  // namespace vd::filter_test
