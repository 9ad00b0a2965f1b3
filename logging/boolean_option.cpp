/*
 * Lower-cases the option's text and compares it as a whole word, so surrounding blanks lead to
 * Default.
 */
#include "logging/boolean_option.h"

#include "platform/rtl/strings.h"

namespace logging {

bool ParseBooleanOption(const rtl::String& Value, bool Default) {
  const rtl::String Word = rtl::LowerCase(Value);
  if (Word == u"true" || Word == u"yes") return true;
  if (Word == u"false" || Word == u"no") return false;
  return Default;
}

}  // namespace logging
