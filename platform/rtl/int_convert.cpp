// Integers to and from text: decimal and hex, with the classic acceptance rules.

#include <charconv>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace rtl {

namespace {

// Fills buf from its end, lowest four bits first; 16 characters hold any 64-bit value, and zero
// still yields one digit. Digits is a minimum width: 0x1A gives "001A" for 4 but stays "1A" for 1.
String HexText(UInt64 Value, Integer Digits) {
  char buf[16];
  char* p = buf + sizeof buf;
  do {
    *--p = "0123456789ABCDEF"[Value & 15];
    Value >>= 4;
  } while (Value != 0);
  String out;
  for (Integer n = static_cast<Integer>(buf + sizeof buf - p); n < Digits; ++n) out += u'0';
  for (; p != buf + sizeof buf; ++p) out += static_cast<Char>(*p);
  return out;
}

int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Bits is 32 or 64; the result fits that width.
bool ParseInteger(const String& S, int Bits, Int64& Value) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && S[i] == u' ') ++i;
  bool negative = false;
  // The sign comes before the hex prefix, so "-$10" reads as -16.
  if (i < n && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
  bool hex = false;
  if (i < n && S[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == u'0' && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Text that ends after the spaces, sign or prefix, such as "", "-" or "$", has no digits and
  // fails.
  if (i == n) return false;
  UInt64 magnitude = 0;
  for (; i < n; ++i) {
    const int d = hex ? HexDigit(S[i]) : (S[i] >= u'0' && S[i] <= u'9' ? S[i] - u'0' : -1);
    if (d < 0) return false;
    if (hex) {
      // Another digit would push the top four bits out; leading zeros never trip this.
      if (magnitude >> 60 != 0) return false;
      magnitude = magnitude * 16 + static_cast<UInt64>(d);
    } else {
      // Tested before multiplying, since unsigned overflow would wrap unnoticed.
      if (magnitude > (std::numeric_limits<UInt64>::max() - static_cast<UInt64>(d)) / 10) return false;
      magnitude = magnitude * 10 + static_cast<UInt64>(d);
    }
  }
  // For 32 bits, decimal text may reach 2147483647, or 2147483648 after a minus.
  const UInt64 top = UInt64{1} << (Bits - 1);
  if (hex) {
    // Hex spells the bit pattern, so the whole unsigned width is allowed.
    if (Bits == 32 && magnitude > 0xFFFFFFFFu) return false;
  } else if (magnitude > (negative ? top : top - 1)) {
    return false;
  }
  // Negated as unsigned, because the lowest value's magnitude has no positive signed counterpart.
  const UInt64 bits = negative ? UInt64{0} - magnitude : magnitude;
  // Narrowing to 32 bits first extends the sign: "$FFFFFFFF" gives -1, not 4294967295.
  Value = Bits == 32 ? static_cast<Int64>(static_cast<Integer>(static_cast<Cardinal>(bits))) : static_cast<Int64>(bits);
  return true;
}

[[noreturn]] void InvalidInteger(const String& S) { throw EConvertError(u"'" + S + u"' is not a valid integer value"); }

}  // namespace

String IntToStr(Int64 Value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, Value);
  return String(buf, res.ptr);
}

// Going through Cardinal keeps a negative value at eight digits: -1 gives "FFFFFFFF", not sixteen
// F's.
String IntToHex(Integer Value, Integer Digits) { return HexText(static_cast<Cardinal>(Value), Digits); }
String IntToHex(Cardinal Value, Integer Digits) { return HexText(Value, Digits); }
String IntToHex(Int64 Value, Integer Digits) { return HexText(static_cast<UInt64>(Value), Digits); }
String IntToHex(UInt64 Value, Integer Digits) { return HexText(Value, Digits); }

bool TryStrToInt(const String& S, Integer& Value) {
  Int64 v = 0;
  // Value is left untouched on failure.
  if (!ParseInteger(S, 32, v)) return false;
  Value = static_cast<Integer>(v);
  return true;
}

bool TryStrToInt64(const String& S, Int64& Value) { return ParseInteger(S, 64, Value); }

Integer StrToInt(const String& S) {
  Integer v = 0;
  if (!TryStrToInt(S, v)) InvalidInteger(S);
  return v;
}

Int64 StrToInt64(const String& S) {
  Int64 v = 0;
  if (!TryStrToInt64(S, v)) InvalidInteger(S);
  return v;
}

Integer StrToIntDef(const String& S, Integer Default) {
  Integer v = 0;
  // Default answers both malformed and out-of-range text.
  return TryStrToInt(S, v) ? v : Default;
}

Int64 StrToInt64Def(const String& S, Int64 Default) {
  Int64 v = 0;
  return TryStrToInt64(S, v) ? v : Default;
}

bool TryHexToInt64(const String& S, Int64& Value) {
  // Sixteen digits fill 64 bits exactly, so the loop needs no overflow test. Signs, spaces and
  // prefixes fail in HexDigit.
  if (S.empty() || S.size() > 16) return false;
  UInt64 v = 0;
  for (Char c : S) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<UInt64>(d);
  }
  Value = static_cast<Int64>(v);
  return true;
}

}  // namespace rtl
