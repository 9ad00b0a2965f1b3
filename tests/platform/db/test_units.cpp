/*
 * Hands the runtime and database units to the test start-up.
 */
#include "tests/support/test_units.h"

#include "platform/db/db_unit.h"
#include "platform/rtl/units.h"

void InitializeTestUnits() { rtl::Units::Initialize({rtl::RtlUnit, db::DbUnit}); }
