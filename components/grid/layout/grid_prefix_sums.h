#pragma once
// TGridPrefixSums: the start positions of an axis's scrolling cells as a binary indexed
// tree over their lengths. One cell's new length costs a logarithm of the cell count, not
// a pass over every cell after it, so a grid sizing its rows one by one stays linear.

#include <vector>

#include "components/grid/layout/grid_arrays.h"
#include "platform/rtl/types.h"

namespace vd {

class TGridPrefixSums {
 public:
  // Made anew from every length.
  void Assign(const TGridExtents& Lens);
  // Cells taken off the end, or cells of length Len put after it.
  void Resize(rtl::Integer Count, rtl::Integer Len);
  // Cell Index's length grew by Delta (which may be negative).
  void Add(rtl::Integer Index, rtl::Int64 Delta);
  // The total length of the cells before Index (0 <= Index <= Count()).
  rtl::Int64 Before(rtl::Integer Index) const;
  rtl::Int64 Total() const { return FTotal; }
  rtl::Integer Count() const { return static_cast<rtl::Integer>(FTree.size()) - 1; }

 private:
  // FTree[i] (1-based) holds the lengths of the cells (i - lowbit(i), i].
  std::vector<rtl::Int64> FTree{0};
  rtl::Int64 FTotal = 0;
};

}  // namespace vd
