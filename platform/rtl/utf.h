#pragma once
// Conversions between UTF-16 text and 8-bit text. Only the edges of the system
// (files, sockets, rendering, GTK) convert; inside, text stays UTF-16.

#include <string_view>

#include "platform/rtl/types.h"

namespace rtl {

// Malformed input becomes U+FFFD; it never throws.
String Utf8ToString(std::string_view utf8);
// The same decode into out, which must have room for utf8.size() units; answers the
// number of units written. A piece cut between ASCII characters decodes as it does
// inside the whole text.
std::size_t Utf8ToUtf16(std::string_view utf8, char16_t* out);
std::string StringToUtf8(std::u16string_view text);
// The same encode into out, which must have room for 3 bytes a unit; answers the number
// of bytes written. A surrogate without its partner becomes U+FFFD.
std::size_t Utf16ToUtf8(std::u16string_view text, char* out);

// The 8-bit ("ANSI") code page is UTF-8 on Linux.
inline String AnsiToString(std::string_view s) { return Utf8ToString(s); }
inline AnsiString StringToAnsi(std::u16string_view s) { return StringToUtf8(s); }

// Shorthand for tests and messages: UTF-8 literal to String.
inline String U(std::string_view utf8) { return Utf8ToString(utf8); }

}  // namespace rtl
