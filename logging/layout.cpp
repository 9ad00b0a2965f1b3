/*
 * Supplies the plain-text defaults of a layout and keeps its date format, marking each change with
 * a fresh stamp.
 */
#include "logging/layout.h"

#include <atomic>

namespace logging {

namespace {

std::atomic<std::uint64_t> gLayoutDateFormatStamps{0};

}  // namespace

String TLogCustomLayout::ContentType() const { return u"text/plain"; }

String TLogCustomLayout::Header() const { return String(); }

String TLogCustomLayout::Footer() const { return String(); }

bool TLogCustomLayout::IgnoresException() const { return true; }

void TLogCustomLayout::Init() {
  TLogOptionHandler::Init();
  SetOption(u"dateFormat", DefaultDateFormat);
}

void TLogCustomLayout::SetOption(const String& Name, const String& Value) {
  TLogOptionHandler::SetOption(Name, Value);
  if (Name == u"dateFormat" && !Value.empty()) {
    FDateFormat = Value;
    // fetch_add returns the old count, so the first stamp is 1 and 0 stays with layouts whose
    // format was never set.
    FDateFormatStamp = gLayoutDateFormatStamps.fetch_add(1, std::memory_order_relaxed) + 1;
  }
}

}  // namespace logging
