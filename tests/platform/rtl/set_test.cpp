#include "platform/rtl/set.h"

#include <gtest/gtest.h>

#include <string>

namespace rtl {
namespace {

enum TColour { cRed, cGreen, cBlue, cLast = 255 };
using TColours = Set<TColour>;

// One element does what the set of that element does, through every way of adding and
// taking away, and leaves what else the set holds alone.
TEST(SetTest, OneElementActsAsTheSetOfThatElement) {
  const TColours start{cRed, cLast};
  struct Case {
    std::string What;
    TColours ByElement, BySet;
  };
  const Case cases[] = {
      {"+ a new one", start + cGreen, start + TColours{cGreen}},
      {"+ one it holds", start + cRed, start + TColours{cRed}},
      {"- one it holds", start - cRed, start - TColours{cRed}},
      {"- one it lacks", start - cBlue, start - TColours{cBlue}},
      {"+= ", TColours(start) += cBlue, TColours(start) += TColours{cBlue}},
      {"-= ", TColours(start) -= cLast, TColours(start) -= TColours{cLast}},
      {"Include", TColours(start).Include(cGreen), TColours(start).Include(TColours{cGreen})},
      {"Exclude", TColours(start).Exclude(cLast), TColours(start).Exclude(TColours{cLast})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.ByElement, c.BySet);
  }
  EXPECT_EQ(start + cGreen, (TColours{cRed, cGreen, cLast}));
  EXPECT_EQ(start - cRed, TColours{cLast});
  EXPECT_EQ(start - cBlue, start);
}

TEST(SetTest, ASetIncludedOrExcludedChangesOnlyItsOwnElements) {
  TColours s{cRed};
  s.Include(TColours{cGreen, cBlue}).Exclude(TColours{cRed, cLast});
  EXPECT_EQ(s, (TColours{cGreen, cBlue}));
  s.Exclude(TColours{});
  EXPECT_EQ(s, (TColours{cGreen, cBlue}));
}

// The element forms are usable where a constant is needed, as the set forms are.
static_assert(TColours{} + cBlue == TColours{cBlue});
static_assert((TColours{cBlue} - cBlue).Empty());

}  // namespace
}  // namespace rtl
