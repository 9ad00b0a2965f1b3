/*
 * Checks a value holder that reads through to a default, supplied by the callable given to each
 * call, until a write or the stored flag pins a value of its own.
 */
#include "grids/dbgrid/stored_default.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(StoredDefaultTest, FollowsTheDefaultUntilSetAndAgainOnceTheFlagIsCleared) {
  int Default = 1;
  auto Current = [&] { return Default; };
  TStoredDefaultVd<int> Value;
  EXPECT_EQ(Value.Get(Current), 1);
  Default = 2;
  EXPECT_EQ(Value.Get(Current), 2);

  EXPECT_TRUE(Value.Set(5, Current));
  EXPECT_FALSE(Value.Set(5, Current));  // same value over a stored one: no reaction
  Default = 3;
  EXPECT_EQ(Value.Get(Current), 5);

  EXPECT_TRUE(Value.SetStored(false, Current));
  EXPECT_FALSE(Value.SetStored(false, Current));
  // Clearing the flag also replaced the 5 with the default of that moment.
  EXPECT_EQ(Value.StoredValue(), 3);
  Default = 4;
  EXPECT_EQ(Value.Get(Current), 4);

  // Raising the flag freezes the default of that moment.
  EXPECT_TRUE(Value.SetStored(true, Current));
  Default = 6;
  EXPECT_EQ(Value.Get(Current), 4);
}

TEST(StoredDefaultTest, WritingTheDefaultValueStillMakesItStick) {
  int Default = 7;
  auto Current = [&] { return Default; };
  TStoredDefaultVd<int> Value;
  // Set reports a change although the value still reads 7, because the flag goes up.
  EXPECT_TRUE(Value.Set(7, Current));
  EXPECT_TRUE(Value.Stored());
  Default = 8;
  EXPECT_EQ(Value.Get(Current), 7);
}

}  // namespace
}  // namespace vd
