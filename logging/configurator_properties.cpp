/*
 * Loads property text into a list and looks up keys by a mixed case rule. LogPropertyValue scans
 * in list order through SameLogKey, which builds on LogKeyStartsWith.
 */
#include "logging/configurator.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace logging {

void LoadLogProperties(const String& FileName, rtl::TStrings* Props) { Props->LoadFromFile(FileName); }

void LoadLogProperties(const rtl::TBytes& Bytes, rtl::TStrings* Props) {
  rtl::Owned<rtl::TBytesStream> Stream = rtl::MakeOwned<rtl::TBytesStream>(Bytes);
  Props->LoadFromStream(Stream.get());
}

namespace {

// The length of the head matched with its case: up to and including the second ".".
size_t CaseSensitiveHead(const String& Key) {
  const size_t First = Key.find(u'.');
  if (First == String::npos) return 0;
  const size_t Second = Key.find(u'.', First + 1);
  // In "logging.appender.x" the dots are at 7 and 16, so the head is 17 characters;
  // "logging.rootLogger" has one dot and gives 0.
  return Second == String::npos ? 0 : Second + 1;
}

}  // namespace

bool LogKeyStartsWith(const String& Key, const String& Prefix) {
  const size_t Head = CaseSensitiveHead(Prefix);
  // The head is measured on Prefix, so the wanted key, not the one in the file, decides how much
  // is compared with case.
  return rtl::StartsText(Prefix, Key) && Key.compare(0, Head, Prefix, 0, Head) == 0;
}

bool SameLogKey(const String& Key, const String& Wanted) {
  return Key.size() == Wanted.size() && LogKeyStartsWith(Key, Wanted);
}

String LogPropertyValue(rtl::TStrings* Props, const String& Key) {
  for (rtl::Integer I = 0; I < Props->Count(); ++I)
    if (SameLogKey(Props->Names(I), Key)) return Props->ValueFromIndex(I);
  return String();
}

}  // namespace logging
