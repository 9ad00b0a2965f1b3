#pragma once
// The data layer's unit: the field classes and the in-memory dataset are registered by
// name, so component files that hold persistent fields can be read back.

#include "platform/rtl/units.h"

namespace db {

void InitializeDb();
void FinalizeDb();
inline constexpr rtl::TUnit DbUnit{"db", &InitializeDb, &FinalizeDb};

}  // namespace db
