/*
 * Renders an event as one line of text: level name, then message.
 */
#include "logging/layout_simple.h"

#include "logging/event.h"
#include "logging/level.h"

namespace logging {

String TLogSimpleLayout::Format(const TLogEvent& Event) {
  const String& LevelName = Event.Level()->Name();
  const String& Message = Event.Message();
  String Result;
  // Three characters for " - " plus two for CR LF.
  Result.reserve(LevelName.size() + Message.size() + 5);
  Result += LevelName;
  Result += u" - ";
  Result += Message;
  Result += u"\r\n";
  return Result;
}

}  // namespace logging
