#include "components/grid/layout/grid_arrays.h"

#include <algorithm>

#include "components/grid/layout/grid_axis.h"
#include "platform/rtl/exceptions.h"

namespace vd {

void ArrayInsertRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  if (Amount < 0) throw rtl::Exception(u"ArrayInsertRange: (Amount < 0)");
  if (StartIndex > static_cast<rtl::Integer>(Extents.size()))
    throw rtl::Exception(u"ArrayInsertRange: StartIndex > Length(Extents)");
  Extents.insert(Extents.begin() + StartIndex, static_cast<std::size_t>(Amount), 0);
}

void ArrayDeleteRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  if (Amount < 0) throw rtl::Exception(u"ArrayDeleteRange: (Amount < 0)");
  if (static_cast<rtl::Int64>(StartIndex) + Amount > static_cast<rtl::Int64>(Extents.size()))
    throw rtl::Exception(u"ArrayDeleteRange: StartIndex + Amount > Length(Extents)");
  Extents.erase(Extents.begin() + StartIndex, Extents.begin() + StartIndex + Amount);
}

void ArrayMoveItem(TGridExtents& Extents, rtl::Integer FromIndex, rtl::Integer ToIndex) {
  if (Extents.empty() || FromIndex == ToIndex) return;
  auto from = Extents.begin() + FromIndex;
  auto to = Extents.begin() + ToIndex;
  if (FromIndex < ToIndex)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

void ArrayFillRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Count, rtl::Integer Value) {
  std::fill_n(Extents.begin() + StartIndex, Count, Value);
}

// The bisection visits its indices in one fixed order, the one the axis's position lookups
// are defined by, so that among cells sharing a start (zero lengths) the answer is the one
// it lands on, not merely any of them.
void LocatePosInArray(const TGridPositions& Positions, rtl::Int64 Pos, rtl::Integer& Index, rtl::Int64& Offset) {
  const auto n = static_cast<rtl::Integer>(Positions.size());
  if (Pos <= Positions[0]) {
    Index = 0;
  } else if (Pos >= Positions[n - 1]) {
    Index = n - 1;
  } else {
    rtl::Integer low = 0;
    rtl::Integer high = n - 1;
    rtl::Integer index = (n - 1) / 2;
    for (;;) {
      rtl::Integer next;
      if (Pos < Positions[index]) {
        next = (index + low) / 2;
        high = index;
      } else if (Pos == Positions[index]) {
        break;
      } else {
        next = (index + high) / 2;
        low = index;
      }
      if (next == index) break;
      index = next;
    }
    Index = index;
  }
  Offset = Pos - Positions[Index];
}

bool AxesCelLensEqual(TGridAxisDataVd* Axis1, TGridAxisDataVd* Axis2) {
  if (Axis1->FullCelCount() != Axis2->FullCelCount()) return false;
  for (rtl::Integer i = 0; i < Axis1->FullCelCount(); ++i)
    if (Axis1->GetCelLens(i) != Axis2->GetCelLens(i)) return false;
  return true;
}

}  // namespace vd
