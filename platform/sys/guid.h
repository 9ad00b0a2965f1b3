#pragma once
// New GUIDs and their registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "platform/rtl/guid.h"
#include "platform/rtl/types.h"

namespace sys {

// 16 random bytes from the kernel with the version-4 (random) and RFC 4122 variant bits set.
rtl::TGUID CreateGUID();
// Upper-case hexadecimal: D1, D2, D3, then D4[0..1] and D4[2..7] as the last two groups.
rtl::String GUIDToString(const rtl::TGUID& GUID);
// Reads exactly the form GUIDToString writes (either letter case); raises EConvertError
// on anything else.
rtl::TGUID StringToGUID(const rtl::String& S);
bool IsEqualGUID(const rtl::TGUID& A, const rtl::TGUID& B);

}  // namespace sys
