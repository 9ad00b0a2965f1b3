/*
 * Writes timetable records as JavaScript object literals for the page. A week record nests the
 * texts of its day records, and the service's texts pass through one escaping function on their
 * way into a quoted value.
 */
#include "app/data/page_text.h"

#include "app/data/schedule_records.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"

namespace app {

// Works in one pass over S and escapes backslashes too, so text that is already escaped must not
// be passed again.
rtl::String EscapeJavaScriptText(const rtl::String& S) {
  rtl::String result;
  result.reserve(S.size() + 8);
  for (size_t i = 0; i < S.size(); ++i) {
    rtl::Char c = S[i];
    switch (c) {
      case u'\\':
        result += u"\\\\";
        break;
      case u'"':
        result += u"\\\"";
        break;
      case u'\n':
        result += u"\\n";
        break;
      case u'\r':
        result += u"\\r";
        break;
      // JavaScript before ES2019 treats these two separators as line ends, which would break a
      // string literal.
      case u'\u2028':
        result += u"\\u2028";
        break;
      case u'\u2029':
        result += u"\\u2029";
        break;
      case u'/':
        // Looks back in S, not in the result: "</b>" becomes "<\/b>", while "1/2" stays as it is.
        result += (i > 0 && S[i - 1] == u'<') ? u"\\/" : u"/";
        break;
      default:
        result += c;
    }
  }
  return result;
}

namespace {

rtl::String WorkTime(rtl::TDateTime BeginTime, rtl::TDateTime EndTime) {
  return rtl::FormatDateTime(u"hh:mm", BeginTime) + u"-" + rtl::FormatDateTime(u"hh:mm", EndTime);
}

// Appends name:"value" with the value escaped.
void AddText(rtl::String& Out, const char16_t* Name, const rtl::String& Value) {
  Out += Name;
  Out += u":\"";
  Out += EscapeJavaScriptText(Value);
  Out += u'"';
}

}  // namespace

rtl::String TScheduleDay::ToSting() const {
  rtl::String worktime;
  // The bound is today's midnight, so a start earlier today still shows its hours.
  if (!(rtl::Date() > FBeginTime)) worktime = WorkTime(FBeginTime, FEndTime);
  rtl::String result = u"{";
  AddText(result, u"day", rtl::FormatDateTime(u"dd.mm.yyyy", FDay));
  result += u',';
  AddText(result, u"worktime", worktime);
  result += u',';
  AddText(result, u"info", FInfo);
  result += u'}';
  return result;
}

rtl::String TScheduleItem::ToSting() const {
  rtl::String result = u"{";
  AddText(result, u"workname", FWorkName);
  result += u',';
  AddText(result, u"spec", FSpecialityName);
  result += u',';
  AddText(result, u"aud", FRoom);
  result += u',';
  if (!IsWeekly()) {
    AddText(result, u"worktime", WorkTime(FBeginTime, FEndTime));
    result += u',';
  }
  AddText(result, u"fio", FLname + u" " + FFname + u" " + FMname);
  if (IsWeekly()) {
    result += u",week: [";
    for (rtl::Integer i = 0; i < FWeekDays->Count(); ++i) {
      if (i > 0) result += u',';
      // Added without AddText, since the day's text is an object literal whose values are already
      // escaped.
      result += FWeekDays->Items(i)->ToSting();
    }
    result += u"]}";
  } else {
    result += u',';
    AddText(result, u"info", FInfo);
    result += u'}';
  }
  return result;
}

}  // namespace app
