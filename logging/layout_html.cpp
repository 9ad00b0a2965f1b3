/*
 * Builds an HTML log page in three pieces that belong together: Header opens the document and a
 * six-column table, Format returns the one or two rows of an event, and Footer closes what Header
 * opened. The page is complete only when they are written in that order. The title and the event
 * texts pass through HTMLEscape before joining the markup, while numbers go in as they are.
 */
#include "logging/layout_html.h"

#include "logging/event.h"
#include "logging/level.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace logging {

String HTMLEscape(const String& Text) {
  String Result;
  Result.reserve(Text.size());
  // Each source character is looked at once, so the ampersands written here are not escaped again:
  // a<b becomes a&lt;b, not a&amp;lt;b.
  for (const rtl::Char C : Text) {
    switch (C) {
      case u'&':
        Result += u"&amp;";
        break;
      case u'<':
        Result += u"&lt;";
        break;
      case u'>':
        Result += u"&gt;";
        break;
      case u'"':
        Result += u"&quot;";
        break;
      case u'\'':
        Result += u"&#39;";
        break;
      default:
        Result += C;
        break;
    }
  }
  return Result;
}

String TLogHTMLLayout::ContentType() const { return u"text/html"; }

bool TLogHTMLLayout::IgnoresException() const { return false; }

void TLogHTMLLayout::SetOption(const String& Name, const String& Value) {
  TLogCustomLayout::SetOption(Name, Value);
  if (Name == u"title" && !Value.empty()) FTitle = Value;
}

String TLogHTMLLayout::Header() const {
  String Result =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
      u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
      u"<html>\r\n<head>\r\n<title>";
  Result += HTMLEscape(FTitle);
  Result +=
      u"</title>\r\n"
      u"<style type=\"text/css\">\r\n<!--\r\n"
      u"body, table {font-family: arial,sans-serif; font-size: x-small;}\r\n"
      u"th {background: #336699; color: #FFFFFF; text-align: left;}\r\n"
      u"-->\r\n</style>\r\n</head>\r\n"
      u"<body bgcolor=\"#FFFFFF\" topmargin=\"6\" leftmargin=\"6\">\r\n<hr size=\"1\" noshade>\r\n"
      u"Log session start time ";
  // This is the moment the header is built, not the time of the first event.
  Result += rtl::DateTimeToStr(rtl::Now());
  Result +=
      u"<br>\r\n<br>\r\n"
      u"<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" bordercolor=\"#224466\" width=\"100%\">\r\n"
      u"<tr><th>Time</th><th>Thread</th><th>Level</th><th>Logger</th><th>NDC</th><th>Message</th></tr>\r\n";
  return Result;
}

String TLogHTMLLayout::Footer() const { return u"</table>\r\n</body>\r\n</html>\r\n"; }

String TLogHTMLLayout::Format(const TLogEvent& Event) {
  String Result = u"<tr><td>";
  Result += rtl::IntToStr(Event.ElapsedTime());
  Result += u"</td><td>";
  Result += rtl::IntToStr(Event.ThreadId());
  Result += u"</td><td>";
  const TLogLevel* Level = Event.Level();
  // Debug is tested by equality, so a level below it stays uncoloured like those between debug and
  // warn; warn and everything above it share one colour and bold type.
  if (Level->Level() == DebugValue) {
    Result += u"<font color=\"#339933\">";
    Result += HTMLEscape(Level->Name());
    Result += u"</font>";
  } else if (Level->Level() >= WarnValue) {
    Result += u"<font color=\"#993300\"><strong>";
    Result += HTMLEscape(Level->Name());
    Result += u"</strong></font>";
  } else {
    Result += HTMLEscape(Level->Name());
  }
  Result += u"</td><td>";
  Result += HTMLEscape(Event.LoggerName());
  Result += u"</td><td>";
  Result += HTMLEscape(Event.NDC());
  Result += u"</td><td>";
  Result += HTMLEscape(Event.Message());
  Result += u"</td></tr>\r\n";
  // The error row spans 6 columns to match the six headings in Header; a column added there needs
  // a cell in the row above and a wider span here.
  if (!Event.ErrorMessage().empty()) {
    Result +=
        u"<tr><td bgcolor=\"#993300\" style=\"color: White; font-size: xx-small;\" "
        u"colspan=\"6\">";
    Result += HTMLEscape(Event.ErrorMessage());
    Result += u"</td></tr>\r\n";
  }
  return Result;
}

}  // namespace logging
