/*
 * Encodes byte strings as Base64 with either the standard alphabet or a caller's table, both
 * through one encoder that takes entry 64 of the table as the padding.
 */
#include "net/helpers.h"
#include "platform/rtl/exceptions.h"

namespace net {
namespace {

std::string Encode(const std::string& Value, const char* Table) {
  // Read as unsigned, else bytes from 0x80 up could be sign-extended and spoil the shifts.
  const auto* in = reinterpret_cast<const unsigned char*>(Value.data());
  const std::size_t n = Value.size();
  std::string result((n + 2) / 3 * 4, '\0');
  char* out = result.data();
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
    *out++ = Table[v >> 18];
    *out++ = Table[(v >> 12) & 63];
    *out++ = Table[(v >> 6) & 63];
    *out++ = Table[v & 63];
  }
  if (const std::size_t left = n - i; left > 0) {
    // One byte left gives two digits and two pads, two bytes three digits and one pad: "M" becomes
    // "TQ==", "Ma" becomes "TWE=".
    const unsigned v = unsigned(in[i]) << 16 | (left == 2 ? unsigned(in[i + 1]) << 8 : 0u);
    *out++ = Table[v >> 18];
    *out++ = Table[(v >> 12) & 63];
    *out++ = Table[left == 2 ? (v >> 6) & 63 : 64];
    *out++ = Table[64];
  }
  return result;
}

}  // namespace

std::string EncodeBase64With(const std::string& Value, const std::string& Table) {
  // Index 64 (the padding) is read for short final groups, so the table must reach it.
  if (Table.size() < 65) throw rtl::EArgumentException(u"Base64 table needs 65 characters");
  return Encode(Value, Table.data());
}

std::string Base64EncodeText(const std::string& Value) {
  return Encode(Value, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
}

}  // namespace net
