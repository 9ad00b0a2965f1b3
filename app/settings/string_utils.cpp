#include "app/settings/string_utils.h"

#include <algorithm>

namespace app {

namespace {

// 0-based index of the first occurrence of old at or after From, or npos. The first and
// the last character are compared before the rest, which rejects most positions at once.
size_t FindFrom(const rtl::String& old, const rtl::String& text, size_t From) {
  const size_t n = old.size();
  if (n == 0 || text.size() < n || From > text.size() - n) return rtl::String::npos;
  const rtl::Char first = old.front();
  const rtl::Char last = old.back();
  const rtl::Char* data = text.data();
  for (size_t i = From, end = text.size() - n; i <= end; ++i) {
    if (data[i] != first || data[i + n - 1] != last) continue;
    if (n <= 2 || std::equal(old.begin() + 1, old.end() - 1, data + i + 1)) return i;
  }
  return rtl::String::npos;
}

}  // namespace

rtl::Integer PosFrom(const rtl::String& old, const rtl::String& text, rtl::Integer offset) {
  const size_t from = offset < 1 ? 0 : static_cast<size_t>(offset) - 1;
  const size_t found = FindFrom(old, text, from);
  return found == rtl::String::npos ? 0 : static_cast<rtl::Integer>(found + 1);
}

rtl::String ReplaceAllText(const rtl::String& text, const rtl::String& old, const rtl::String& new_) {
  size_t found = FindFrom(old, text, 0);
  if (found == rtl::String::npos) return text;

  if (new_.size() == old.size()) {
    // Same length: the result is the text with the occurrences overwritten in place.
    rtl::String result = text;
    while (found != rtl::String::npos) {
      std::copy(new_.begin(), new_.end(), result.begin() + static_cast<std::ptrdiff_t>(found));
      found = FindFrom(old, text, found + old.size());
    }
    return result;
  }

  rtl::String result;
  result.reserve(new_.size() > old.size() ? text.size() + (new_.size() - old.size()) : text.size());
  size_t copied = 0;
  while (found != rtl::String::npos) {
    result.append(text, copied, found - copied);
    result.append(new_);
    copied = found + old.size();
    found = FindFrom(old, text, copied);
  }
  result.append(text, copied, rtl::String::npos);
  return result;
}

}  // namespace app
