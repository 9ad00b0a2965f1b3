#pragma once
// The BCD variant kind: a decimal value as the data layer keeps it, a Currency.
//
// It counts as numeric and converts to and from the integer kinds, the float kinds,
// Currency, dates and Booleans as a Currency does. Its text always uses "." as the
// decimal separator, whatever FormatSettings says, so that it reads back the same on every
// locale: 12.5 is "12.5". Text that is not a number raises EConvertError; a number outside
// the Currency range raises EVariantOverflowError; a kind that cannot become a number
// (Null, arrays) raises EVariantTypeCastError.

#include "platform/rtl/currency.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace rtl {

// The value's text with "." as the decimal separator and no thousand separators.
String BcdToStr(Currency Value);
// Reads such text (blanks around, a sign, an exponent allowed); false for anything else,
// a number outside the Currency range included. StrToBcd raises EConvertError.
bool TryStrToBcd(const String& S, Currency& Value);
Currency StrToBcd(const String& S);

// The variant kind. Its code is taken when the rtl unit starts and stays the same for the
// life of the process; before that VarFMTBcd raises EVariantBadVarTypeError.
TVarType VarFMTBcd();
bool VarIsFMTBcd(const Variant& V);
Variant VarFMTBcdCreate(Currency Value);
// The value of a variant of any kind that converts to a number.
Currency VarToBcd(const Variant& V);

// The rtl unit registers the kind at start and withdraws it at its end.
void RegisterFMTBcdVariantType();
void UnregisterFMTBcdVariantType();

}  // namespace rtl
