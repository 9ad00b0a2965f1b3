#pragma once
// Small free functions the socket, HTTP and TLS layers share: ticks and tick spans,
// big-endian packing, text splitting, URL splitting, line-break search, header-line
// joining, escape decoding, base64, and byte strings to and from streams.
//
// 8-bit text (network lines, headers, bytes) is std::string; the text functions that the
// layers call on both kinds of text come in a String and a std::string form.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace net {

using rtl::Cardinal;
using rtl::Integer;
using rtl::String;
using rtl::Word;

// --- Time -------------------------------------------------------------------------------

// Milliseconds of the monotonic clock modulo 2^32; read through rtl's clock, so a test's
// VirtualClock drives it.
Cardinal TickCountMs();
// The distance from TickOld to TickNew; a step from the upper half of the range into the
// lower half counts forward across the wrap, any other backward step gives the distance.
Cardinal TickSpan(Cardinal TickOld, Cardinal TickNew);

// --- Bytes ------------------------------------------------------------------------------

std::string PackWordBE(Word Value);
// Index is 1-based; the word is 0 unless the text is longer than Index.
Word UnpackWordBE(const std::string& Value, Integer Index);
std::string PackLongBE(Cardinal Value);
Cardinal SwapLongBytes(Cardinal Value);
// Up to Count bytes from the stream's position; the result is as long as what was read.
std::string ReadBytesFromStream(rtl::TStream* Stream, Integer Count);
void WriteBytesToStream(rtl::TStream* Stream, const std::string& Value);

// --- Text -------------------------------------------------------------------------------

// The text before the first Delimiter; all of Value when there is none.
String TextBefore(const String& Value, const String& Delimiter);
std::string TextBefore(const std::string& Value, const std::string& Delimiter);
// The text after the first Delimiter; all of Value when there is none.
String TextAfter(const String& Value, const String& Delimiter);
std::string TextAfter(const std::string& Value, const std::string& Delimiter);
// Returns TextBefore; Value becomes TextAfter, or empty when Delimiter does not occur.
String TakeField(String& Value, const String& Delimiter);
std::string TakeField(std::string& Value, const std::string& Delimiter);
// TakeField, then both the field and the rest lose their surrounding spaces.
String TakeTrimmedField(String& Value, const String& Delimiter);
std::string TakeTrimmedField(std::string& Value, const std::string& Delimiter);
// Leading and trailing spaces (code 32 only) removed.
String TrimSpaces(const String& Value);
std::string TrimSpaces(const std::string& Value);
// Trims spaces and control characters (every byte up to ' ') at both ends.
std::string TrimBlanks(std::string_view Value);
Integer CountChar(const String& Value, char16_t Ch);
Integer CountChar(const std::string& Value, char Ch);
// Every occurrence of Search, left to right and without overlap, replaced; an empty Search
// leaves Value as it is.
std::string SubstituteAll(const std::string& Value, const std::string& Search, const std::string& Replace);
// The 1-based position of the first CR or LF, or -1; Terminator is that break (CR, LF,
// CR LF or LF CR), empty when there is none.
Integer FindLineBreak(const std::string& Value, std::string& Terminator);
// The line at Index (0-based) with its continuation lines (first character, tabs taken as
// spaces, one of space, '"', ':' or '=') appended after one space; the list's last line
// is never taken as a continuation. Index moves past every line used. Right-trimmed.
String JoinHeaderLine(const rtl::TStrings* Lines, Integer& Index);
std::string JoinHeaderLine(const std::vector<std::string>& Lines, Integer& Index);

// --- URL --------------------------------------------------------------------------------

// Splits URL into its parts with the default scheme "http" and the default ports ("80",
// "443" for https, "21" for ftp); an empty host becomes "localhost". Returns the request
// path: "/" + everything after the host's first "/", query included.
String SplitUrl(const String& URL, String& Scheme, String& User, String& Password, String& Host, String& Port,
                String& Path, String& Query);
std::string SplitUrl(const std::string& URL, std::string& Scheme, std::string& User, std::string& Password,
                     std::string& Host, std::string& Port, std::string& Path, std::string& Query);

// --- Codes ------------------------------------------------------------------------------

// Decodes Delimiter + two hexadecimal digits into that byte; Delimiter + a line break is
// dropped (a soft break); Delimiter with fewer than two characters after it ends the text.
std::string DecodeEscapes(const std::string& Value, char Delimiter);
// DecodeEscapes with '%'.
std::string PercentDecode(const std::string& Value);
// Base64 with a 65-character Table whose last character is the padding.
std::string EncodeBase64With(const std::string& Value, const std::string& Table);
// Standard base64 with "=" padding.
std::string Base64EncodeText(const std::string& Value);

}  // namespace net
