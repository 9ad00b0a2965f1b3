#pragma once
// The variant kinds an in-memory table holds that the classic codes do not name: the SQL
// time stamp, the time stamp with an offset and the FMT BCD number. The runtime library
// registers custom kinds for them; until it does, their values live in the nearest
// classic kind (a date-time, a currency), and every piece of the table asks these
// functions rather than naming a code, so the switch happens here alone.

#include "platform/rtl/variant.h"

namespace vd {

inline rtl::TVarType VarSQLTimeStampTypeVd() { return rtl::varDate; }
inline rtl::TVarType VarSQLTimeStampOffsetTypeVd() { return rtl::varDate; }
inline rtl::TVarType VarFMTBcdTypeVd() { return rtl::varCurrency; }

// A one-dimensional array of bytes: the form of binary values.
inline constexpr rtl::TVarType kMTByteArrayVarType = rtl::varArray | rtl::varByte;
// Unicode text, which a restructure never cuts.
inline constexpr rtl::TVarType kMTUnicodeStringVarType = rtl::varUString;

}  // namespace vd
