// Cookies taken from the response's set-cookie lines, and the status line decoded.

#include "net/http_send.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace net {

using rtl::Integer;
using rtl::String;

namespace {

// Splits at the first Delimiter; without one, all of Value is the left part and the right
// part is empty (so "name" alone never passes its own name off as its value).
void SplitAtFirst(const String& Value, char16_t Delimiter, String& Left, String& Right) {
  const auto p = Value.find(Delimiter);
  if (p == String::npos) {
    Left = Value;
    Right.clear();
  } else {
    Left = Value.substr(0, p);
    Right = Value.substr(p + 1);
  }
}

}  // namespace

void THTTPSend::DecodeStatus(const String& Value) {
  String rest = Value;
  const auto blank = rest.find(u' ');
  if (blank != String::npos) rest = rest.substr(blank + 1);
  rest = rtl::Trim(rest);
  String code;
  String reason;
  SplitAtFirst(rest, u' ', code, reason);
  FResultCode = rtl::StrToIntDef(code, 0);
  FResultString = rtl::Trim(reason);
}

void THTTPSend::CollectCookies() {
  static const String kSetCookie = u"set-cookie:";
  for (Integer i = 0; i < FHeaders->Count(); ++i) {
    const String line = FHeaders->Strings(i);
    if (!rtl::StartsText(kSetCookie, line)) continue;
    String pair = line.substr(kSetCookie.size());
    pair = rtl::Trim(pair.substr(0, pair.find(u';')));
    String name;
    String value;
    SplitAtFirst(pair, u'=', name, value);
    name = rtl::Trim(name);
    value = rtl::Trim(value);
    // A cookie needs a name; "=value" alone names nothing to send back.
    if (name.empty()) continue;

    Integer index = -1;
    for (Integer k = 0; k < FCookies->Count(); ++k) {
      const String existing = FCookies->Strings(k);
      if (rtl::SameText(existing.substr(0, existing.find(u'=')), name)) {
        index = k;
        break;
      }
    }
    if (value.empty()) {
      if (index >= 0) FCookies->Delete(index);
    } else if (index >= 0) {
      FCookies->SetStrings(index, name + u"=" + value);
    } else {
      FCookies->Add(name + u"=" + value);
    }
  }
}

}  // namespace net
