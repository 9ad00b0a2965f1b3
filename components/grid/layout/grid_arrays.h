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
// Same full count and every length equal.
bool AxesCelLensEqual(TGridAxisDataVd* Axis1, TGridAxisDataVd* Axis2);

}  // namespace vd
