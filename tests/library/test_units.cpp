#include "tests/support/test_units.h"

#include "platform/rtl/units.h"

// The tests here start programs of their own; they need only the run-time library.
void InitializeTestUnits() { rtl::Units::Initialize({rtl::RtlUnit}); }
