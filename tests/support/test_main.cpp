// The main of every test executable: runs the units its libraries need, pins the
// format settings to fixed values, runs the tests and finalises the units.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/units.h"
#include "tests/support/test_units.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Local time is part of what the tests check: pin the zone even when run outside ctest.
  setenv("TZ", "Europe/Moscow", 1);
  tzset();
  InitializeTestUnits();
  rtl::FormatSettings() = rtl::TFormatSettings{};
  int rc = RUN_ALL_TESTS();
  rtl::Units::Finalize();
  return rc;
}
