/*
 * Changes lists of cell lengths in place, looks up the cell at a position and compares the lengths
 * of two axes. Inserting and deleting reject a negative amount or a range past the end by throwing
 * before the list is touched. Moving and filling check no bounds, so their callers must pass valid
 * indices.
 */
#include "components/grid/layout/grid_arrays.h"

#include <algorithm>

#include "components/grid/layout/grid_axis.h"
#include "platform/rtl/exceptions.h"

namespace vd {

void ArrayInsertRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  if (Amount < 0) throw rtl::Exception(u"ArrayInsertRange: (Amount < 0)");
  if (StartIndex > static_cast<rtl::Integer>(Extents.size()))
    throw rtl::Exception(u"ArrayInsertRange: StartIndex > Length(Extents)");
  // The new slots hold 0, and a StartIndex equal to the size appends them.
  Extents.insert(Extents.begin() + StartIndex, static_cast<std::size_t>(Amount), 0);
}

void ArrayDeleteRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Amount) {
  if (Amount < 0) throw rtl::Exception(u"ArrayDeleteRange: (Amount < 0)");
  // Added in 64 bits, so a large sum cannot overflow and slip through the check.
  if (static_cast<rtl::Int64>(StartIndex) + Amount > static_cast<rtl::Int64>(Extents.size()))
    throw rtl::Exception(u"ArrayDeleteRange: StartIndex + Amount > Length(Extents)");
  Extents.erase(Extents.begin() + StartIndex, Extents.begin() + StartIndex + Amount);
}

void ArrayMoveItem(TGridExtents& Extents, rtl::Integer FromIndex, rtl::Integer ToIndex) {
  if (Extents.empty() || FromIndex == ToIndex) return;
  auto from = Extents.begin() + FromIndex;
  auto to = Extents.begin() + ToIndex;
  // Only the items between the two places shift, by one: in A B C D, moving 0 to 2 gives B C A D,
  // and 3 to 1 gives A D B C.
  if (FromIndex < ToIndex)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

void ArrayFillRange(TGridExtents& Extents, rtl::Integer StartIndex, rtl::Integer Count, rtl::Integer Value) {
  std::fill_n(Extents.begin() + StartIndex, Count, Value);
}

void LocatePosInArray(const TGridPositions& Positions, rtl::Int64 Pos, rtl::Integer& Index, rtl::Int64& Offset) {
  LocatePos(
      static_cast<rtl::Integer>(Positions.size()), [&Positions](rtl::Integer I) { return Positions[static_cast<std::size_t>(I)]; },
      Pos, Index, Offset);
}

bool AxesCelLensEqual(TGridAxisDataVd* Axis1, TGridAxisDataVd* Axis2) {
  if (Axis1->FullCelCount() != Axis2->FullCelCount()) return false;
  for (rtl::Integer i = 0; i < Axis1->FullCelCount(); ++i)
    if (Axis1->GetCelLens(i) != Axis2->GetCelLens(i)) return false;
  return true;
}

}  // namespace vd
