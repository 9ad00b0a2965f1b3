#pragma once
// Tests and conversions of IPv4 and IPv6 address text. Fields are cut with the shared
// trimmed-field helper, so spaces around a field are ignored.

#include <array>
#include <string>

#include "platform/rtl/types.h"

namespace net {

using TIPv6Bytes = std::array<rtl::Byte, 16>;
using TIPv4Bytes = std::array<rtl::Byte, 4>;

// Every character a decimal digit and the value 0..255; empty text fails.
bool IsDecimalByte(const std::string& Value);
// Four decimal bytes separated by ".".
bool IsIPv4Text(const std::string& Value);
// Up to eight hexadecimal groups separated by ":", at most one "::" gap, an optional
// "%zone" (hexadecimal) on the last group; "::" alone is accepted, and so are texts ending
// in a "::" gap ("1::", "fe80::"), which are complete addresses.
bool IsIPv6Text(const std::string& Value);
// The four fields as bytes; a field that is not a number gives 0.
TIPv4Bytes IPv4ToBytes(const std::string& Value);
// The text with every "::" gap written out, so that 8 groups result; empty when the text
// is empty or has more than 7 colons.
std::string ExpandIPv6Text(const std::string& Value);
// The 16 address bytes, big-endian groups; all zero when the text is not 8 valid groups.
TIPv6Bytes IPv6TextToBytes(const std::string& Value);
// The short text form: lowercase groups, the longest run of zero groups as "::" (the
// first of equally long runs); all zero gives "::0".
std::string IPv6BytesToText(const TIPv6Bytes& Value);

}  // namespace net
