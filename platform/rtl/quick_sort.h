#pragma once
// The classic quick sort that the lists share: the middle element is the pivot, i and j scan
// towards each other and exchange, the left part is sorted by recursion and the right part
// by the loop. The pivot is followed by index through the exchanges, so a list that can only
// compare two of its positions sorts as one that holds values. The scans also stop at the
// bounds, so a comparison that is not a consistent order cannot run them off the list; with
// a consistent one they never reach the bounds first, and the order left is the classic one.

#include "platform/rtl/types.h"

namespace rtl {

// CompareAt(i, j) answers <0, 0 or >0 for the elements at i and j; Exchange(i, j) swaps them.
template <class CompareAt, class Exchange>
void QuickSortRange(Integer L, Integer R, const CompareAt& Compare, const Exchange& Swap) {
  Integer i;
  do {
    i = L;
    Integer j = R;
    Integer p = (L + R) >> 1;
    do {
      while (i < R && Compare(i, p) < 0) ++i;
      while (j > L && Compare(j, p) > 0) --j;
      if (i <= j) {
        if (i != j) Swap(i, j);
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSortRange(L, j, Compare, Swap);
    L = i;
  } while (i < R);
}

}  // namespace rtl
