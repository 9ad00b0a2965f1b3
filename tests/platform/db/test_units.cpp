#include "tests/support/test_units.h"

#include "platform/rtl/units.h"

void InitializeTestUnits() { rtl::Units::Initialize({rtl::RtlUnit}); }
