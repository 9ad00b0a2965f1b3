#pragma once
// The base of layouts: the date format used by the pattern conversion "d", the plain
// text defaults for content type, header and footer, and the "dateFormat" option.

#include <cstdint>

#include "logging/interfaces.h"
#include "logging/option_handler.h"

namespace logging {

// Quoted so that the "T", ":" and "." stand as they are whatever the locale's separators.
inline constexpr const rtl::Char* DefaultDateFormat = u"yyyy-mm-dd\"T\"hh\":\"nn\":\"ss\".\"zzz";

class TLogCustomLayout : public TLogOptionHandler, public virtual ILogLayout {
  RTL_CLASS(TLogCustomLayout, TLogOptionHandler)
 public:
  // "text/plain"
  String ContentType() const override;
  // ''
  String Header() const override;
  String Footer() const override;
  String Format(const TLogEvent& Event) override = 0;
  // true
  bool IgnoresException() const override;

  // Sets "dateFormat" to DefaultDateFormat.
  void Init() override;
  // "dateFormat": a non-empty value becomes the date format.
  void SetOption(const String& Name, const String& Value) override;

 protected:
  // Set only through SetOption, which also takes a new FDateFormatStamp.
  String FDateFormat;
  // Unique to this layout and its present date format across the process (never reused,
  // unlike an address), so a cache of date texts can tell in one comparison whether the
  // text it holds was made for them.
  std::uint64_t FDateFormatStamp = 0;
};

}  // namespace logging
