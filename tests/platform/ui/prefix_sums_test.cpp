// The running sums behind the rich edit's paragraph offsets and line positions, checked
// against plain sums over every index after each change.

#include "platform/ui/prefix_sums.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

using ui::detail::TPrefixSums;

TEST(TPrefixSumsTest, SumsAndSearchesFollowEveryChange) {
  std::mt19937 Random(7);
  for (const int Size : {1, 2, 7, 64, 100}) {
    std::vector<int> Values(static_cast<std::size_t>(Size));
    for (int& V : Values) V = 1 + static_cast<int>(Random() % 5);
    TPrefixSums Sums;
    Sums.Assign(Values);
    for (int Round = 0; Round < 20; ++Round) {
      const int At = static_cast<int>(Random() % static_cast<unsigned>(Size));
      Values[static_cast<std::size_t>(At)] = 1 + static_cast<int>(Random() % 9);
      Sums.Set(At, Values[static_cast<std::size_t>(At)]);
      long long Before = 0;
      for (int I = 0; I < Size; ++I) {
        ASSERT_EQ(Sums.Before(I), Before) << Size << " " << I;
        // Every target inside value I finds index I.
        for (long long T = Before; T < Before + Values[static_cast<std::size_t>(I)]; ++T)
          ASSERT_EQ(Sums.Find(T), I) << Size << " " << T;
        Before += Values[static_cast<std::size_t>(I)];
      }
      ASSERT_EQ(Sums.Total(), Before);
      ASSERT_EQ(Sums.Find(Before), Size);
    }
  }
}

}  // namespace
