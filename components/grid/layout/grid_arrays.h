#pragma once
// The list routines the axes keep their cell lengths and start positions with.

#include <vector>

#include "platform/rtl/types.h"

namespace vd {

class TGridAxisDataVd;

using TGridExtents = std::vector<rtl::Integer>;
using TGridPositions = std::vector<rtl::Int64>;

// Inserts Amount slots at StartIndex; the new slots are for the caller to fill.
void ArrayInsertRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount);
void ArrayDeleteRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount);
// Takes the element at FromIndex out and puts it back at ToIndex.
void ArrayMoveItem(TGridExtents& Extents, rtl::Integer FromIndex, rtl::Integer ToIndex);
void ArrayFillRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Count, rtl::Integer Value);
// The last entry whose start is at most Pos (the first or the last entry beyond the ends),
// and Pos's offset from that start. Positions must be ascending and not empty.
void LocatePosInArray(const TGridPositions& Positions, rtl::Int64 Pos, rtl::Integer& Index, rtl::Int64& Offset);
// The same over Count positions read through At(index), for positions kept in another form.
//
// The bisection visits its indices in one fixed order, the one the axis's position lookups
// are defined by, so that among cells sharing a start (zero lengths) the answer is the one
// it lands on, not merely any of them.
template <class TPositionAt>
void LocatePos(rtl::Integer Count, const TPositionAt& At, rtl::Int64 Pos, rtl::Integer& Index, rtl::Int64& Offset) {
  const rtl::Int64 first = At(0);
  if (Pos <= first) {
    Index = 0;
    Offset = Pos - first;
    return;
  }
  const rtl::Int64 last = At(Count - 1);
  if (Pos >= last) {
    Index = Count - 1;
    Offset = Pos - last;
    return;
  }
  rtl::Integer low = 0;
  rtl::Integer high = Count - 1;
  rtl::Integer index = (Count - 1) / 2;
  rtl::Int64 at = 0;
  for (;;) {
    at = At(index);
    rtl::Integer next;
    if (Pos < at) {
      next = (index + low) / 2;
      high = index;
    } else if (Pos == at) {
      break;
    } else {
      next = (index + high) / 2;
      low = index;
    }
    if (next == index) break;
    index = next;
  }
  Index = index;
  Offset = Pos - at;
}
// Same full count and every length equal.
bool AxesCelLensEqual(TGridAxisDataVd* Axis1, TGridAxisDataVd* Axis2);

}  // namespace vd
