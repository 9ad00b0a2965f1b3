#pragma once
// Format: text from a format string and an "array of const", with the classic specifiers
//   "%" [index ":"] ["-"] [width] ["." prec] type
// where index, width and prec may be "*" (taken from the arguments) and type is one of
// d u e f g n m p s x or its upper-case letter; "%%" is a percent sign.
//   d, u  decimal (u reads a negative Integer as Cardinal); prec = minimum digits
//   x     upper-case hex (a negative Integer as 32 bits, a negative Int64 as 64); prec as d
//   e     scientific, prec significant digits (15), at least three exponent digits
//   f, n  fixed with prec decimals (2); n adds thousand separators
//   g     general (FloatToStrF ffGeneral) with prec significant digits (15)
//   m     money in the settings' currency format, prec decimals (CurrencyDecimals)
//   p     pointer as 16 upper-case hex digits
//   s     text; prec = maximum number of characters
// The width pads with blanks on the left, or on the right after "-". A bad specifier, an
// argument of the wrong kind or too few arguments raise EConvertError
// "Format '<format>' invalid or incompatible with argument".

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

namespace rtl {

// The kinds of a TVarRec, numbered as the classic ones; vtUInt64 is ours, so unsigned
// 64-bit values keep their magnitude.
enum TVarRecType : Byte {
  vtInteger = 0,
  vtBoolean = 1,
  vtChar = 2,
  vtExtended = 3,
  vtPointer = 5,
  vtPChar = 6,
  vtWideChar = 9,
  vtPWideChar = 10,
  vtAnsiString = 11,
  vtCurrency = 12,
  vtInt64 = 16,
  vtUnicodeString = 17,
  vtUInt64 = 18,
};

// One argument of an "array of const". Text arguments are copied (8-bit ones converted
// from UTF-8), so a TVarRec never points into a temporary.
struct TVarRec {
  TVarRec(int Value) : VType(vtInteger), VInt64(Value) {}
  TVarRec(unsigned Value) : VType(vtInt64), VInt64(Value) {}
  TVarRec(long Value) : VType(vtInt64), VInt64(Value) {}
  TVarRec(long long Value) : VType(vtInt64), VInt64(Value) {}
  TVarRec(unsigned long Value) : VType(vtUInt64), VInt64(static_cast<Int64>(Value)) {}
  TVarRec(unsigned long long Value) : VType(vtUInt64), VInt64(static_cast<Int64>(Value)) {}
  TVarRec(bool Value) : VType(vtBoolean), VInt64(Value) {}
  TVarRec(double Value) : VType(vtExtended), VExtended(Value) {}
  TVarRec(long double Value) : VType(vtExtended), VExtended(Value) {}
  TVarRec(Currency Value) : VType(vtCurrency), VCurrency(Value) {}
  TVarRec(char Value);
  TVarRec(Char Value) : VType(vtWideChar), VString(1, Value) {}
  TVarRec(const char* Value);
  TVarRec(const std::string& Value);
  TVarRec(const Char* Value) : VType(vtPWideChar), VString(Value != nullptr ? Value : u"") {}
  TVarRec(const String& Value) : VType(vtUnicodeString), VString(Value) {}
  TVarRec(const void* Value) : VType(vtPointer), VPointer(Value) {}
  TVarRec(std::nullptr_t) : VType(vtPointer) {}

  TVarRecType VType;
  Int64 VInt64 = 0;  // vtInteger, vtInt64, vtBoolean; vtUInt64 as its bit pattern
  Extended VExtended = 0;
  Currency VCurrency;
  const void* VPointer = nullptr;
  String VString;  // every text kind, characters included
};

String Format(const String& Fmt, std::initializer_list<TVarRec> Args);
String Format(const String& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings);
String Format(const String& Fmt, const std::vector<TVarRec>& Args);
String Format(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& Settings);
String Format(const String& Fmt, const TVarRec* Args, std::size_t Count, const TFormatSettings& Settings);

// An exception of class E whose message is Format(Fmt, Args):
//   throw CreateFmt<EListError>(u"List index out of bounds (%d)", {Index});
template <class E>
E CreateFmt(const String& Fmt, std::initializer_list<TVarRec> Args) {
  return E(Format(Fmt, Args));
}

template <class E>
[[noreturn]] void RaiseFmt(const String& Fmt, std::initializer_list<TVarRec> Args) {
  throw E(Format(Fmt, Args));
}

}  // namespace rtl
