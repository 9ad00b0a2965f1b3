#pragma once
// The scalar types the system's code is written in, mapped once for the whole tree.

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using LongWord = std::uint32_t;
using Double = double;
using Single = float;
// 80-bit on x86-64, as the original's Extended.
using Extended = long double;

// UTF-16 text: lengths, positions and hashes count code units.
using Char = char16_t;
using String = std::u16string;
// 8-bit text (network lines, headers, "ANSI" text); the 8-bit code page is UTF-8.
using AnsiString = std::string;
using RawByteString = std::string;
using TBytes = std::vector<Byte>;

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;
using TDate = double;
using TTime = double;

constexpr Integer MaxInt = 2147483647;

}  // namespace rtl
