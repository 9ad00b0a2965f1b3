// Units start once each in the order given, a list may repeat started units, and the
// order they ran in can be read back.

#include "platform/rtl/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_unitsRan;

void UnitsTestStartA() { g_unitsRan.push_back("a"); }
void UnitsTestStartB() { g_unitsRan.push_back("b"); }

TEST(UnitsTest, EachUnitStartsOnceInTheGivenOrder) {
  constexpr rtl::TUnit A{"units_test_a", &UnitsTestStartA, nullptr};
  constexpr rtl::TUnit B{"units_test_b", &UnitsTestStartB, nullptr};
  rtl::Units::Initialize({A, B, A});
  rtl::Units::Initialize({rtl::RtlUnit, B});
  EXPECT_EQ(g_unitsRan, (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> ours;
  for (const std::string& name : rtl::Units::InitializedNames())
    if (name == "rtl" || name.starts_with("units_test_")) ours.push_back(name);
  EXPECT_EQ(ours, (std::vector<std::string>{"rtl", "units_test_a", "units_test_b"}));
  EXPECT_TRUE(rtl::Units::IsInitialized("units_test_b"));
}

}  // namespace
