// Variant conversions: the As… readers, VarAsType and the text helpers.
//
// Empty reads as 0, '' and false. Null converts to nothing but Null (VarToStr alone turns it
// into ''). Boolean True is -1 as a number, as in the classic variant. Floats become
// integers by rounding half to even. Text that does not read as the target raises
// EConvertError; a kind that cannot become the target raises EVariantTypeCastError.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

using Access = TVariantAccess;

// The Currency range in ten-thousandths, as whole units.
constexpr Int64 MaxCurrencyUnits = std::numeric_limits<Int64>::max() / 10000;
// The largest Int64, 9223372036854775807, read as ten-thousandths.
constexpr Extended CurrencyLimit = 922337203685477.5807L;
// 2^63: the first float that no longer fits Int64.
constexpr Extended Int64Limit = 9223372036854775808.0L;

// Converts a custom value to a built-in kind through its type; the result is converted
// further by the caller's rule.
Variant CustomToBuiltIn(const Variant& v, TVarType dest) {
  const TCustomVariantType* custom = FindCustomVariantType(v.VarType());
  // The converters send here whatever kind they have no case for, so a kind without a registered
  // type ends in a cast error.
  if (custom == nullptr) VarCastError(v.VarType(), dest);
  Variant cast = custom->CastTo(v, dest);
  // The converters call themselves again with the result. A result that was still custom could
  // send them round without end, so it is refused here.
  if (FindCustomVariantType(cast.VarType()) != nullptr) VarCastError(v.VarType(), dest);
  return cast;
}

bool IsCustom(const Variant& v) { return FindCustomVariantType(v.VarType()) != nullptr; }

Int64 BooleanValue(const Variant& v) { return Access::Bool(v) ? -1 : 0; }

// Checks the range before rounding, since a float outside Int64 has no integer to become. The test
// is a negated "in range" so that NaN, which fails every comparison, is refused along with the
// infinities. -2^63 itself passes. The two type codes serve only the error.
Int64 RoundedFloat(Extended x, TVarType source, TVarType dest) {
  // 2^63 - 0.5 would round (to even) onto 2^63, one past the largest Int64.
  if (!(x >= -Int64Limit && x < Int64Limit - 0.5L)) VarOverflowError(source, dest);
  return Round(x);
}

[[noreturn]] void BadText(const String& text, const char16_t* what) {
  throw EConvertError(u"'" + text + u"' is not a valid " + what);
}

// Integers are tried first so that long digit strings keep every digit. Other numeric text goes
// through a float: "2.5" gives 2. Text that is a number but too large, such as
// "9223372036854775808", therefore raises the overflow error, while "abc" raises EConvertError.
Int64 TextToInt64(const String& text, TVarType source, TVarType dest) {
  Int64 value = 0;
  if (TryStrToInt64(text, value)) return value;
  Extended x = 0;
  if (TryStrToFloat(text, x)) return RoundedFloat(x, source, dest);
  BadText(text, u"integer value");
}

// Reads any convertible kind as an integer within low..high, both ends included. The callers pass
// a low of at most 0 and a high of at least 0. Two cases rely on that: Empty returns 0 unchecked,
// and the UInt64 case casts high to unsigned.
Int64 ToInt64(const Variant& v, TVarType dest, Int64 low, Int64 high) {
  const TVarType type = v.VarType();
  Int64 value = 0;
  switch (type) {
    case varEmpty:
      return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      value = Access::Int(v);
      break;
    case varUInt64:
      // Compared as unsigned before the cast. 2^64 - 1 cast first would turn into -1 and pass the
      // check for a signed target. The low bound needs no test because the value cannot be
      // negative.
      if (Access::UInt(v) > static_cast<UInt64>(high)) VarOverflowError(type, dest);
      return static_cast<Int64>(Access::UInt(v));
    case varSingle:
      value = RoundedFloat(Access::Sgl(v), type, dest);
      break;
    case varDouble:
    case varDate:
      value = RoundedFloat(Access::Dbl(v), type, dest);
      break;
    case varCurrency:
      value = Currency::FromRaw(Access::Int(v)).RoundToUnits();
      break;
    case varBoolean:
      // True is -1 here, so it fails the check below for Byte, Word, LongWord and UInt64 targets,
      // whose low bound is 0.
      value = BooleanValue(v);
      break;
    case varOleStr:
    case varUString:
      value = TextToInt64(Access::Str(v), type, dest);
      break;
    case varString:
      value = TextToInt64(AnsiToString(Access::Ansi(v)), type, dest);
      break;
    default:
      // The custom type may answer with another built-in kind than dest, so its result takes the
      // same path and the same range check.
      return ToInt64(CustomToBuiltIn(v, dest), dest, low, high);
  }
  // One check serves all the cases that break out of the switch: 300 for a Byte (0..255) raises
  // the overflow error, and so does -1 for a Word.
  if (value < low || value > high) VarOverflowError(type, dest);
  return value;
}

// ToInt64 cannot return anything above 2^63 - 1, so the upper half of the unsigned range is dealt
// with here, for UInt64 and float sources. All else goes through ToInt64 with a low bound of 0.
// Floats from 2^64 up, and NaN, also fall through to it and are refused by RoundedFloat.
UInt64 ToUInt64(const Variant& v) {
  const TVarType type = v.VarType();
  if (type == varUInt64) return Access::UInt(v);
  if (type == varSingle || type == varDouble || type == varDate) {
    const Extended x = type == varSingle ? Extended{Access::Sgl(v)} : Extended{Access::Dbl(v)};
    // From 2^63 up every long double is a whole number, so the cast is exact.
    if (x >= Int64Limit && x < 2 * Int64Limit) return static_cast<UInt64>(x);
  }
  const Int64 value = ToInt64(v, varUInt64, 0, std::numeric_limits<Int64>::max());
  return static_cast<UInt64>(value);
}

Extended ToFloat(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  switch (type) {
    case varEmpty:
      return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return static_cast<Extended>(Access::Int(v));
    case varUInt64:
      return static_cast<Extended>(Access::UInt(v));
    case varSingle:
      return Access::Sgl(v);
    case varDouble:
    case varDate:
      return Access::Dbl(v);
    case varCurrency:
      return Currency::FromRaw(Access::Int(v)).ToExtended();
    case varBoolean:
      return static_cast<Extended>(BooleanValue(v));
    case varOleStr:
    case varUString:
      return TextAsFloat(Access::Str(v));
    case varString:
      return TextAsFloat(AnsiToString(Access::Ansi(v)));
    default:
      return ToFloat(CustomToBuiltIn(v, dest), dest);
  }
}

Double ToDouble(const Variant& v, TVarType dest) {
  const Extended x = ToFloat(v, dest);
  // An infinity exceeds one of the limits and raises the overflow error. NaN fails both
  // comparisons and is returned as NaN.
  if (x > std::numeric_limits<Double>::max() || x < -std::numeric_limits<Double>::max())
    VarOverflowError(v.VarType(), dest);
  return static_cast<Double>(x);
}

Currency FloatToCurrency(Extended x, TVarType source, TVarType dest) {
  // The bounds lie half a ten-thousandth beyond the largest amount, because a value that close
  // would still round to it at four decimals. NaN fails the negated test and raises the overflow
  // error too.
  if (!(x > -CurrencyLimit - 0.00005L && x < CurrencyLimit + 0.00005L)) VarOverflowError(source, dest);
  return Currency::FromDouble(x);
}

Currency ToCurrency(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  switch (type) {
    case varEmpty:
      return Currency::FromRaw(0);
    case varCurrency:
      return Currency::FromRaw(Access::Int(v));
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varBoolean: {
      // Whole units are limited to 922337203685477 either way so that the multiplication below
      // fits Int64: the product is at most 9223372036854770000, and one unit more would pass 2^63
      // - 1. A Boolean True comes out as -1, or -10000 raw.
      const Int64 units = ToInt64(v, dest, -MaxCurrencyUnits, MaxCurrencyUnits);
      return Currency::FromRaw(units * 10000);
    }
    case varSingle:
    case varDouble:
    case varDate:
      return FloatToCurrency(ToFloat(v, dest), type, dest);
    case varOleStr:
    case varUString:
    case varString: {
      const String text = TextOf(v);
      Currency value;
      // Reading the text directly as Currency avoids a detour through binary floating point, which
      // cannot hold most decimal fractions exactly. The float reading is only for text that this
      // one refuses; a number beyond the range then raises the overflow error rather than
      // EConvertError.
      if (TryStrToCurr(text, value)) return value;
      return FloatToCurrency(TextAsFloat(text), type, dest);
    }
    default:
      return ToCurrency(CustomToBuiltIn(v, dest), dest);
  }
}

TDateTime ToDate(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  switch (type) {
    case varOleStr:
    case varUString:
    case varString: {
      const String text = TextOf(v);
      TDateTime value = 0;
      if (TryStrToDateTime(text, value)) return value;
      Extended x = 0;
      if (TryStrToFloat(text, x)) return static_cast<TDateTime>(x);
      BadText(text, u"date and time");
    }
    case varBoolean:
    case varNull:
      VarCastError(type, dest);
    default:
      return ToDouble(v, dest);
  }
}

// Any number other than zero is true. Nothing is rounded on the way, so 0.3 is true although it
// would become 0 as an integer.
bool ToBoolean(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  switch (type) {
    case varEmpty:
      return false;
    case varBoolean:
      return Access::Bool(v);
    case varCurrency:
      // The raw ten-thousandths are zero only for a zero amount, so 0.0001 (raw 1) counts as true.
      return Access::Int(v) != 0;
    case varOleStr:
    case varUString:
    case varString: {
      const String text = TextOf(v);
      // The two words are matched without regard to case before the text is tried as a number, so
      // "TRUE", "1" and "-1" are all true, and "0" is false.
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      Extended x = 0;
      if (TryStrToFloat(text, x)) return x != 0;
      BadText(text, u"boolean value");
    }
    default:
      // Custom values come back through this function rather than ToFloat, so that a type
      // answering with the text "True" is still understood.
      if (IsCustom(v)) return ToBoolean(CustomToBuiltIn(v, dest), dest);
      return ToFloat(v, dest) != 0;
  }
}

// Singles print with the digits that identify them, not the digits of their double value
// (0.1f is "0.1", not "0.100000001490116").
String SingleToStr(Single value) {
  char buffer[64];
  // Without a format or precision, to_chars writes the shortest digits that read back as the same
  // Single.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Reading those digits as a Double gives the Double nearest to them, which FloatToStr then
  // prints in its usual form. The initial value stays in place if from_chars fails, as it leaves
  // its target unchanged then.
  Double widened = value;
  std::from_chars(buffer, written.ptr, widened);
  return FloatToStr(widened);
}

String UInt64ToStr(UInt64 value) {
  // The largest value, 18446744073709551615, has 20 digits, so the write cannot run out of room
  // and its error code needs no test.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return String(buffer, written.ptr);
}

String ToStr(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  switch (type) {
    case varEmpty:
      return String();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return IntToStr(Access::Int(v));
    case varUInt64:
      return UInt64ToStr(Access::UInt(v));
    case varSingle:
      return SingleToStr(Access::Sgl(v));
    case varDouble:
      return FloatToStr(Access::Dbl(v));
    case varDate:
      return DateTimeToStr(Access::Dbl(v));
    case varCurrency:
      return CurrToStr(Currency::FromRaw(Access::Int(v)));
    case varBoolean:
      return Access::Bool(v) ? u"True" : u"False";
    case varOleStr:
    case varUString:
      return Access::Str(v);
    case varString:
      return AnsiToString(Access::Ansi(v));
    default:
      // The type is asked for text first, so a kind's own format wins: a BCD value arrives here
      // already written by BcdToStr, and the second pass returns it unchanged.
      if (IsCustom(v)) return ToStr(CustomToBuiltIn(v, dest), dest);
      VarCastError(type, dest);
  }
}

// The readers and VarAsType call this before a converter, so these kinds fail with an error naming
// the target that was asked for. An array is known by its flag bit, since the rest of its code is
// the element type. Empty and custom kinds pass.
void CheckConvertible(const Variant& v, TVarType dest) {
  const TVarType type = v.VarType();
  if (type == varNull || type == varError || type == varDispatch || type == varUnknown || (type & varArray) != 0)
    VarCastError(type, dest);
}

// The bounds given to ToInt64 are those of the target type, so MakeInt gets a value that fits it.
Variant IntegerOfType(const Variant& v, TVarType dest) {
  switch (dest) {
    case varSmallint:
      return Access::MakeInt(dest, ToInt64(v, dest, INT16_MIN, INT16_MAX));
    case varInteger:
      return Access::MakeInt(dest, ToInt64(v, dest, INT32_MIN, INT32_MAX));
    case varShortInt:
      return Access::MakeInt(dest, ToInt64(v, dest, INT8_MIN, INT8_MAX));
    case varByte:
      return Access::MakeInt(dest, ToInt64(v, dest, 0, UINT8_MAX));
    case varWord:
      return Access::MakeInt(dest, ToInt64(v, dest, 0, UINT16_MAX));
    case varLongWord:
      return Access::MakeInt(dest, ToInt64(v, dest, 0, UINT32_MAX));
    case varInt64:
      return Access::MakeInt(dest, ToInt64(v, dest, INT64_MIN, INT64_MAX));
    default:
      // VarAsType sends only varUInt64 here. It has its own converter because its upper bound does
      // not fit the Int64 limits of ToInt64.
      return Variant(ToUInt64(v));
  }
}

// Builds a new array and leaves the source as it is; if an element fails with an exception, the
// partly filled result is discarded.
Variant ArrayOfType(const Variant& v, TVarType dest) {
  const TVarType elementType = dest & varTypeMask;
  const TVarArray* source = Access::Array(v);
  if (source == nullptr) VarCastError(v.VarType(), dest);
  if (!IsArrayElementType(elementType)) VarBadTypeError();
  Variant result = Access::MakeArray(elementType, source->Bounds());
  TVarArray* target = Access::Array(result);
  // The target was made with the source's bounds, so the same flat index names the same element in
  // both, whatever the number of dimensions.
  for (std::size_t i = 0; i < source->Count(); ++i) target->Put(i, source->Get(i));
  return result;
}

}  // namespace

// For text kinds only: whatever is not varString is read as a UTF-16 string without a test, so
// callers check the kind first.
String TextOf(const Variant& v) { return v.VarType() == varString ? AnsiToString(Access::Ansi(v)) : Access::Str(v); }

Extended TextAsFloat(const String& text) {
  Extended x = 0;
  if (!TryStrToFloat(text, x)) BadText(text, u"floating point value");
  return x;
}

// ---------------------------------------------------------------------------------------
// Readers

bool Variant::AsBoolean() const {
  CheckConvertible(*this, varBoolean);
  return ToBoolean(*this, varBoolean);
}

Integer Variant::AsInteger() const {
  CheckConvertible(*this, varInteger);
  // The Int32 bounds make the narrowing cast lossless.
  return static_cast<Integer>(ToInt64(*this, varInteger, INT32_MIN, INT32_MAX));
}

Int64 Variant::AsInt64() const {
  // An Integer or Int64 reads as it is; the checks below would pass it unchanged.
  if (FVType == varInteger || FVType == varInt64) return Access::Int(*this);
  CheckConvertible(*this, varInt64);
  return ToInt64(*this, varInt64, INT64_MIN, INT64_MAX);
}

Double Variant::AsFloat() const {
  // A finite double or date reads as it is; the checks below would pass it unchanged.
  if (FVType == varDouble || FVType == varDate) {
    const Double value = Access::Dbl(*this);
    if (std::isfinite(value)) return value;
  }
  CheckConvertible(*this, varDouble);
  return ToDouble(*this, varDouble);
}

Currency Variant::AsCurrency() const {
  CheckConvertible(*this, varCurrency);
  return ToCurrency(*this, varCurrency);
}

TDateTime Variant::AsDateTime() const {
  if (FVType == varDouble || FVType == varDate) {
    const Double value = Access::Dbl(*this);
    if (std::isfinite(value)) return value;
  }
  CheckConvertible(*this, varDate);
  return ToDate(*this, varDate);
}

String Variant::AsString() const {
  CheckConvertible(*this, varUString);
  return ToStr(*this, varUString);
}

AnsiString Variant::AsAnsiString() const {
  // Returned as stored, without a trip to UTF-16 and back.
  if (FVType == varString) return Access::Ansi(*this);
  CheckConvertible(*this, varString);
  return StringToAnsi(ToStr(*this, varString));
}

TObject* Variant::AsObject() const {
  // varInt64 is the kind FromObject stores; a 32-bit integer also names an object.
  if (!IsIntegerType(FVType) && FVType != varEmpty) VarCastError(FVType, varInt64);
  // Empty reads as 0 and so gives a null pointer.
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(AsInt64()));
}

// ---------------------------------------------------------------------------------------
// Free conversions

String VarToStr(const Variant& V) { return VarIsNull(V) ? String() : V.AsString(); }

// Only Null takes the default. Empty is not Null and gives ''.
String VarToStrDef(const Variant& V, const String& ADefault) { return VarIsNull(V) ? ADefault : V.AsString(); }

Variant VarAsType(const Variant& V, TVarType AVarType) {
  const TVarType type = V.VarType();
  // Comes before all checks, so even a Null or an array can be "converted" to its own kind.
  if (AVarType == type || AVarType == varVariant) return V;
  if (AVarType == varEmpty) return Variant();
  // A custom target decides for itself what it accepts, Null and other custom kinds included, so
  // this stands before the checks on the source.
  if (const TCustomVariantType* custom = FindCustomVariantType(AVarType)) return custom->Cast(V);
  // Must precede CheckConvertible, which refuses every array source.
  if ((AVarType & varArray) != 0) return ArrayOfType(V, AVarType);
  // CustomToBuiltIn never returns a custom kind, so this recurses once at most; if the type
  // answered with AVarType itself, the first test above returns it.
  if (IsCustom(V)) return VarAsType(CustomToBuiltIn(V, AVarType), AVarType);
  if (AVarType != varError && AVarType != varDispatch && AVarType != varUnknown && AVarType != varNull)
    CheckConvertible(V, AVarType);
  switch (AVarType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return IntegerOfType(V, AVarType);
    case varSingle: {
      const Extended x = ToFloat(V, AVarType);
      // Tested while still an Extended, because converting a value out of Single's range is
      // undefined. 1e39 raises the overflow error; NaN passes both tests.
      if (x > std::numeric_limits<Single>::max() || x < -std::numeric_limits<Single>::max())
        VarOverflowError(type, AVarType);
      return Variant(static_cast<Single>(x));
    }
    case varDouble:
      return Variant(ToDouble(V, AVarType));
    case varCurrency:
      return Variant(ToCurrency(V, AVarType));
    case varDate:
      return Variant::FromDate(ToDate(V, AVarType));
    case varBoolean:
      return Variant(ToBoolean(V, AVarType));
    case varOleStr:
      // The text is the same as for varUString; MakeOleStr is what gives the result the varOleStr
      // kind.
      return Access::MakeOleStr(ToStr(V, AVarType));
    case varUString:
      return Variant(ToStr(V, AVarType));
    case varString:
      return Variant(StringToAnsi(ToStr(V, AVarType)));
    case varNull:
    case varError:
    case varDispatch:
    case varUnknown:
      // A value already of the wanted kind returned at the top, and nothing is converted into
      // these four.
      VarCastError(type, AVarType);
    default:
      VarBadTypeError();
  }
}

// Follows the text rules of each target: "2.5" as varInteger gives 2, and "abc" raises
// EConvertError.
Variant VarFromStrOfType(const String& Text, TVarType AVarType) { return VarAsType(Variant(Text), AVarType); }

}  // namespace rtl
