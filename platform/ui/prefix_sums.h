#pragma once
// Running sums over a sequence of counts, kept as a binary indexed tree: changing one
// count and reading the sum before a position both take time in the logarithm of the
// length, so a long document's paragraph offsets, line numbers and tops follow an edit
// of one paragraph without walking the others.

#include <cstddef>
#include <vector>

namespace ui::detail {

class TPrefixSums {
 public:
  void Assign(const std::vector<int>& Values) {
    FValues = Values;
    FTree.assign(Values.size() + 1, 0);
    for (std::size_t I = 1; I <= Values.size(); ++I) {
      FTree[I] += Values[I - 1];
      const std::size_t Parent = I + (I & (~I + 1));
      if (Parent < FTree.size()) FTree[Parent] += FTree[I];
    }
    FTotal = 0;
    for (const int V : Values) FTotal += V;
  }

  int Size() const { return static_cast<int>(FValues.size()); }
  int Value(int Index) const { return FValues[static_cast<std::size_t>(Index)]; }
  long long Total() const { return FTotal; }

  void Set(int Index, int Value) {
    const long long Delta = static_cast<long long>(Value) - FValues[static_cast<std::size_t>(Index)];
    if (Delta == 0) return;
    FValues[static_cast<std::size_t>(Index)] = Value;
    FTotal += Delta;
    for (std::size_t I = static_cast<std::size_t>(Index) + 1; I < FTree.size(); I += I & (~I + 1)) FTree[I] += Delta;
  }

  // The sum of the values before Index.
  long long Before(int Index) const {
    long long Sum = 0;
    for (std::size_t I = static_cast<std::size_t>(Index); I > 0; I -= I & (~I + 1)) Sum += FTree[I];
    return Sum;
  }

  // The first index whose values up to and including it sum beyond Target (Size() when
  // none does).
  int Find(long long Target) const {
    std::size_t Pos = 0;
    std::size_t Step = 1;
    while (Step * 2 < FTree.size()) Step *= 2;
    for (; Step > 0; Step /= 2) {
      if (Pos + Step < FTree.size() && FTree[Pos + Step] <= Target) {
        Pos += Step;
        Target -= FTree[Pos];
      }
    }
    return static_cast<int>(Pos);
  }

 private:
  std::vector<int> FValues;
  std::vector<long long> FTree;
  long long FTotal = 0;
};

}  // namespace ui::detail
