#include "logging/layout.h"

namespace logging {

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
  if (Name == u"dateFormat" && !Value.empty()) FDateFormat = Value;
}

}  // namespace logging
