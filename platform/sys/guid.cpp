/*
 * Creates random GUIDs and converts them to and from the braced text form of 38 characters. The
 * numeric fields are written and parsed most significant digit first, whatever the byte order of
 * the machine, so text from GUIDToString parses back to an equal value.
 */
#include "platform/sys/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace sys {
namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

// Starts at the highest digit and keeps leading zeros: value 0x1F with 4 digits shifts by 12, 8, 4
// and 0 and gives "001F".
void AppendHex(rtl::String& out, unsigned long long value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += HexDigits[(value >> shift) & 0xF];
}

int HexValue(rtl::Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

rtl::TGUID CreateGUID() {
  rtl::Byte bytes[16];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    // May deliver fewer bytes than asked or be interrupted, so the loop goes on until all 16 are
    // filled.
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw rtl::EOSError(u"CreateGUID: no random bytes: " + rtl::Utf8ToString(std::strerror(errno)));
    }
    filled += static_cast<std::size_t>(n);
  }
  rtl::TGUID guid;
  std::memcpy(&guid.D1, bytes, 4);
  std::memcpy(&guid.D2, bytes + 4, 2);
  std::memcpy(&guid.D3, bytes + 6, 2);
  std::memcpy(guid.D4, bytes + 8, 8);
  // Marks version 4 in the top four bits, so 0xABCD becomes 0x4BCD; the next line sets the top two
  // bits of D4[0] to the binary variant 10, so 0xFF becomes 0xBF.
  guid.D3 = static_cast<rtl::Word>((guid.D3 & 0x0FFF) | 0x4000);
  guid.D4[0] = static_cast<rtl::Byte>((guid.D4[0] & 0x3F) | 0x80);
  return guid;
}

rtl::String GUIDToString(const rtl::TGUID& GUID) {
  rtl::String s;
  // 32 digits, four dashes and two braces.
  s.reserve(38);
  s += u'{';
  AppendHex(s, GUID.D1, 8);
  s += u'-';
  AppendHex(s, GUID.D2, 4);
  s += u'-';
  AppendHex(s, GUID.D3, 4);
  s += u'-';
  AppendHex(s, GUID.D4[0], 2);
  AppendHex(s, GUID.D4[1], 2);
  s += u'-';
  for (int i = 2; i < 8; ++i) AppendHex(s, GUID.D4[i], 2);
  s += u'}';
  return s;
}

rtl::TGUID StringToGUID(const rtl::String& S) {
  // Group lengths in hexadecimal digits; dashes stand between them.
  static constexpr int Groups[] = {8, 4, 4, 4, 12};
  auto fail = [&S]() -> rtl::EConvertError { return rtl::EConvertError(u"'" + S + u"' is not a valid GUID value"); };
  // With the length fixed at 38, every index used below stays inside the text.
  if (S.size() != 38 || S.front() != u'{' || S.back() != u'}') throw fail();
  rtl::Byte bytes[16] = {};
  std::size_t pos = 1;
  int byte = 0;
  for (int g = 0; g < 5; ++g) {
    if (g > 0 && S[pos++] != u'-') throw fail();
    for (int i = 0; i < Groups[g]; i += 2, pos += 2) {
      int hi = HexValue(S[pos]);
      int lo = HexValue(S[pos + 1]);
      if (hi < 0 || lo < 0) throw fail();
      // Two digits make one byte: "A5" gives 10 * 16 + 5 = 165.
      bytes[byte++] = static_cast<rtl::Byte>(hi * 16 + lo);
    }
  }
  // The text is big-endian per field; the structure holds numbers.
  rtl::TGUID guid;
  // Shifts rather than a memcpy, so "12345678" gives 0x12345678 on any byte order.
  guid.D1 = static_cast<rtl::Cardinal>(bytes[0]) << 24 | static_cast<rtl::Cardinal>(bytes[1]) << 16 |
            static_cast<rtl::Cardinal>(bytes[2]) << 8 | bytes[3];
  guid.D2 = static_cast<rtl::Word>(bytes[4] << 8 | bytes[5]);
  guid.D3 = static_cast<rtl::Word>(bytes[6] << 8 | bytes[7]);
  // D4 is an array of single bytes, so text order is already its order.
  std::memcpy(guid.D4, bytes + 8, 8);
  return guid;
}

bool IsEqualGUID(const rtl::TGUID& A, const rtl::TGUID& B) { return A == B; }

}  // namespace sys
