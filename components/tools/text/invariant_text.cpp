#include "components/tools/text/invariant_text.h"

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// Holds the locale-neutral settings in the process-wide ones while it lives.
class TInvariantFormatScope {
 public:
  TInvariantFormatScope() {
    rtl::TFormatSettings& fs = rtl::FormatSettings();
    fs.DecimalSeparator = u'.';
    fs.DateSeparator = u'-';
    fs.ShortDateFormat = u"YYYY/MM/DD";
    fs.TimeSeparator = u':';
    // The text is written with the long time format and read back under the same
    // settings, so both formats say the same.
    fs.ShortTimeFormat = u"HH:NN:SS";
    fs.LongTimeFormat = u"HH:NN:SS";
  }

 private:
  rtl::TFormatSettingsSaver FSaved;
};

}  // namespace

rtl::String FloatToInvariantStrVd(rtl::Extended Value) {
  rtl::TFormatSettingsSaver saved;
  rtl::FormatSettings().DecimalSeparator = u'.';
  return rtl::FloatToStr(Value);
}

rtl::String VarToInvariantStrVd(const rtl::Variant& Value) {
  TInvariantFormatScope scope;
  switch (Value.VarType()) {
    case rtl::varCurrency:
      return rtl::CurrToStr(Value.AsCurrency());
    case rtl::varDate:
      return rtl::DateTimeToStr(Value.AsDateTime());
    default:
      return rtl::VarToStr(Value);
  }
}

rtl::Variant InvariantStrToVarVd(const rtl::String& Text, rtl::TVarType VarType) {
  TInvariantFormatScope scope;
  return rtl::VarFromStrOfType(Text, VarType);
}

}  // namespace vd
