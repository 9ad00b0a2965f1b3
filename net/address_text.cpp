/*
 * Checks IPv4 and IPv6 text and converts it to bytes and back. The conversions do not call the
 * checks and answer bad input with zeros or empty text, so a caller that must tell bad text from a
 * real zero address has to run the check first. IPv6 text reaches bytes through ExpandIPv6Text,
 * which writes the gap out so that the reader meets only a plain list of groups.
 */
#include "net/address_text.h"

#include <vector>

#include "net/helpers.h"

namespace net {
namespace {

// A decimal number of digits only; false for empty text or a value above Limit.
bool ReadDecimal(const std::string& Value, unsigned Limit, unsigned& Result) {
  if (Value.empty()) return false;
  unsigned v = 0;
  for (char c : Value) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Testing after each digit keeps v from wrapping: it never passes Limit * 10 + 9. With Limit
    // 255, "2559" fails at its last digit, and Result is left as it was.
    if (v > Limit) return false;
  }
  Result = v;
  return true;
}

// A hexadecimal number of digits only (either case), 0..FFFF; false for empty text.
bool ReadHexWord(const std::string& Value, unsigned& Result) {
  if (Value.empty()) return false;
  unsigned v = 0;
  for (char c : Value) {
    unsigned d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
    v = v * 16 + d;
    if (v > 0xFFFF) return false;
  }
  Result = v;
  return true;
}

std::vector<std::string> SplitTrimmed(std::string Value, const std::string& Delimiter) {
  std::vector<std::string> fields;
  for (;;) {
    // The delimiter is looked for before the field is cut, so text ending in one still gives a
    // last empty field: "1::" becomes "1", "", "". IsIPv6Text needs this to see a gap at the end.
    const bool last = Value.find(Delimiter) == std::string::npos;
    fields.push_back(TakeTrimmedField(Value, Delimiter));
    if (last) break;
  }
  return fields;
}

}  // namespace

bool IsDecimalByte(const std::string& Value) {
  unsigned v;
  return ReadDecimal(Value, 255, v);
}

bool IsIPv4Text(const std::string& Value) {
  std::string rest = Value;
  for (int i = 0; i < 3; ++i)
    if (!IsDecimalByte(TakeTrimmedField(rest, "."))) return false;
  // The rest is taken whole, so a fifth field leaves a dot in it and fails: "1.2.3.4.5" ends with
  // "4.5".
  return IsDecimalByte(rest);
}

bool IsIPv6Text(const std::string& Value) {
  if (TrimSpaces(Value) == "::") return true;
  std::vector<std::string> fields = SplitTrimmed(Value, ":");
  const std::size_t n = fields.size();
  if (n < 2) return false;

  // A zone ("%4") may follow the last group; it is a hexadecimal word too.
  std::string& last = fields[n - 1];
  const std::size_t percent = last.find('%');
  if (percent != std::string::npos) {
    unsigned zone;
    if (!ReadHexWord(TrimSpaces(last.substr(percent + 1)), zone)) return false;
    last = TrimSpaces(last.substr(0, percent));
  }

  // The one "::" gap may open the text, close it or sit inside; a single ":" at either
  // end is not an address.
  int gaps = 0;
  std::size_t first = 0;
  std::size_t end = n;
  if (fields[0].empty()) {
    if (!fields[1].empty()) return false;
    ++gaps;
    first = 2;
  }
  if (fields[n - 1].empty() && n - 1 >= first) {
    if (!fields[n - 2].empty()) return false;
    // An opening and a closing gap can share one empty field, which then counts once. In ":::"
    // each has its own, gaps becomes 2 and the text is refused.
    if (first != 2 || n - 2 >= first) ++gaps;
    end = n - 2;
  }
  int groups = 0;
  for (std::size_t i = first; i < end; ++i) {
    if (fields[i].empty()) {
      ++gaps;
      continue;
    }
    unsigned word;
    if (!ReadHexWord(fields[i], word)) return false;
    ++groups;
  }
  if (gaps > 1 || groups == 0) return false;
  // A gap stands for at least one zero group, so no more than seven can be written beside it.
  return gaps == 1 ? groups <= 7 : groups <= 8;
}

TIPv4Bytes IPv4ToBytes(const std::string& Value) {
  TIPv4Bytes bytes{};
  std::string rest = Value;
  for (int i = 0; i < 4; ++i) {
    unsigned v = 0;
    if (!ReadDecimal(TakeTrimmedField(rest, "."), 99999999, v)) v = 0;
    bytes[static_cast<std::size_t>(i)] = static_cast<rtl::Byte>(v);
  }
  return bytes;
}

std::string ExpandIPv6Text(const std::string& Value) {
  if (Value.empty()) return std::string();
  std::string s = Value;
  const Integer colons = CountChar(s, ':');
  if (colons > 7) return std::string();
  if (s.front() == ':') s.insert(0, "0");
  if (s.back() == ':') s += '0';
  // For "::1", now "0::1" with 2 colons, the fill is ":" and six times "0:", giving
  // "0:0:0:0:0:0:0:1".
  std::string fill = ":";
  for (Integer i = 0; i < 8 - colons; ++i) fill += "0:";
  return SubstituteAll(s, "::", fill);
}

TIPv6Bytes IPv6TextToBytes(const std::string& Value) {
  TIPv6Bytes bytes{};
  // Stays zero and is returned on failure, so a bad group never gives a half-read address.
  TIPv6Bytes result{};
  std::string rest = ExpandIPv6Text(Value);
  for (std::size_t i = 0; i < 8; ++i) {
    const std::string field = TakeTrimmedField(rest, ":");
    unsigned word = 0;
    if (!field.empty() && !ReadHexWord(field, word)) return result;
    bytes[2 * i] = static_cast<rtl::Byte>(word >> 8);
    bytes[2 * i + 1] = static_cast<rtl::Byte>(word & 0xFF);
  }
  // More than eight groups end here: with two gaps both are filled, so "1::2::3" expands to 11
  // groups.
  if (!rest.empty()) return result;
  return bytes;
}

std::string IPv6BytesToText(const TIPv6Bytes& Value) {
  unsigned groups[8];
  for (std::size_t i = 0; i < 8; ++i) groups[i] = (static_cast<unsigned>(Value[2 * i]) << 8) | Value[2 * i + 1];

  int best_start = -1;
  int best_len = 0;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > best_len) {
      best_start = i;
      best_len = j - i;
    }
    i = j;
  }
  if (best_len == 8) return "::0";

  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(40);
  auto put_group = [&](unsigned g) {
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned d = (g >> shift) & 0xF;
      // Leading zeros are dropped, but the last digit is always written, so a zero group outside
      // the run gives "0".
      if (d != 0 || started || shift == 0) {
        text += digits[d];
        started = true;
      }
    }
  };
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      text += "::";
      // The loop's own ++i takes the last step: for five zero groups from index 2, i becomes 6 and
      // group 7 is next.
      i += best_len - 1;
      continue;
    }
    if (!text.empty() && text.back() != ':') text += ':';
    put_group(groups[i]);
  }
  return text;
}

}  // namespace net
