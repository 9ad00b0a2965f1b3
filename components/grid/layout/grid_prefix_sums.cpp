#include "components/grid/layout/grid_prefix_sums.h"

namespace vd {

void TGridPrefixSums::Assign(const TGridExtents& Lens) {
  const std::size_t n = Lens.size();
  FTree.assign(n + 1, 0);
  FTotal = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    FTree[i] += Lens[i - 1];
    FTotal += Lens[i - 1];
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) FTree[parent] += FTree[i];
  }
}

void TGridPrefixSums::Resize(rtl::Integer Count, rtl::Integer Len) {
  const auto n = static_cast<std::size_t>(Count);
  const std::size_t old = FTree.size() - 1;
  if (n <= old) {
    // A node covers only cells at or before its own index: the rest stands as it was.
    FTree.resize(n + 1);
    FTotal = Before(Count);
    return;
  }
  FTree.reserve(n + 1);
  for (std::size_t i = old + 1; i <= n; ++i) {
    // Node i covers the cells (i - lowbit(i), i]: the new one and those before it in range.
    const std::size_t from = i - (i & (~i + 1));
    FTree.push_back(Len + Before(static_cast<rtl::Integer>(i - 1)) - Before(static_cast<rtl::Integer>(from)));
    FTotal += Len;
  }
}

void TGridPrefixSums::Add(rtl::Integer Index, rtl::Int64 Delta) {
  const std::size_t n = FTree.size() - 1;
  for (auto i = static_cast<std::size_t>(Index) + 1; i <= n; i += i & (~i + 1)) FTree[i] += Delta;
  FTotal += Delta;
}

rtl::Int64 TGridPrefixSums::Before(rtl::Integer Index) const {
  rtl::Int64 sum = 0;
  for (auto i = static_cast<std::size_t>(Index); i > 0; i &= i - 1) sum += FTree[i];
  return sum;
}

}  // namespace vd
