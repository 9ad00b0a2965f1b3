/*
 * Checks the seven standard levels and the lookups that find a level by name or by number.
 * Creating a level also enters it in the list that GetLevel searches, and the last test never
 * takes its levels out again. Its names and its value are ones that the other tests here do not
 * look up.
 */
#include "logging/level.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace logging {
namespace {

TEST(LogLevelTest, StandardLevelsCarryTheirNamesAndValues) {
  const std::vector<std::pair<TLogLevel*, std::pair<const char16_t*, Integer>>> Cases = {
      {All, {u"all", -2147483647 - 1}}, {Debug, {u"debug", 10000}}, {Info, {u"info", 20000}},
      {Warn, {u"warn", 30000}},         {Error, {u"error", 40000}}, {Fatal, {u"fatal", 50000}},
      {Off, {u"off", 2147483647}},
  };
  for (const auto& [Level, Expected] : Cases) {
    ASSERT_NE(Level, nullptr);
    EXPECT_EQ(Level->Name(), Expected.first);
    EXPECT_EQ(Level->Level(), Expected.second);
    EXPECT_EQ(TLogLevel::GetLevel(Expected.first), Level);
    EXPECT_EQ(TLogLevel::GetLevel(Expected.second), Level);
  }
}

TEST(LogLevelTest, GetLevelMatchesNamesWithTheirCaseAndFallsBackToTheDefault) {
  // The lookup respects case, so "WARN" misses "warn" and gives Debug, the result when no fallback
  // is passed. A fallback that is passed comes back as it is, even nullptr.
  EXPECT_EQ(TLogLevel::GetLevel(u"WARN"), Debug);
  EXPECT_EQ(TLogLevel::GetLevel(u"WARN", Fatal), Fatal);
  EXPECT_EQ(TLogLevel::GetLevel(u"WARN", nullptr), nullptr);
  // A number must match exactly: 12345 lies between debug (10000) and info (20000) but is not
  // rounded down, as the next line shows by getting Off.
  EXPECT_EQ(TLogLevel::GetLevel(12345), Debug);
  EXPECT_EQ(TLogLevel::GetLevel(12345, Off), Off);
}

TEST(LogLevelTest, IsGreaterOrEqualComparesValues) {
  EXPECT_TRUE(Warn->IsGreaterOrEqual(Info));
  EXPECT_TRUE(Warn->IsGreaterOrEqual(Warn));
  EXPECT_FALSE(Debug->IsGreaterOrEqual(Info));
  EXPECT_TRUE(Debug->IsGreaterOrEqual(All));
}

TEST(LogLevelTest, NewLevelTakesItsPlaceByValueAndReplacesOneOfEqualValue) {
  TLogLevel* Trace = rtl::Create<TLogLevel>(u"trace-test", 15001);
  EXPECT_EQ(TLogLevel::GetLevel(15001), Trace);
  EXPECT_EQ(TLogLevel::GetLevel(u"trace-test"), Trace);

  TLogLevel* Verbose = rtl::Create<TLogLevel>(u"verbose-test", 15001);
  EXPECT_EQ(TLogLevel::GetLevel(15001), Verbose);
  EXPECT_EQ(TLogLevel::GetLevel(u"trace-test", nullptr), nullptr);
  // The replaced level is no longer listed but stays readable for whoever still holds it.
  EXPECT_EQ(Trace->Name(), u"trace-test");
  EXPECT_EQ(TLogLevel::GetLevel(u"debug"), Debug);
  EXPECT_EQ(TLogLevel::GetLevel(u"info"), Info);
}

}  // namespace
}  // namespace logging
