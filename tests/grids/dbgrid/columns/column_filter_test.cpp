/*
 * Checks the state of a filter list's mouse tracking: a press sets the down and drag-hover indexes
 * together, later writes change each alone, and a scoped guard raises the in-list flag.
 */
#include "grids/dbgrid/columns/column_filter.h"

#include <gtest/gtest.h>

namespace {

using namespace vd;

TEST(FilterListTracking, APressIsPressedAndReachedAtOnceAndEndsAlone) {
  TSTFilterListTrackingVd tracking;
  EXPECT_EQ(tracking.PopupListboxDownIndex(), -1);
  tracking.Press(3);
  EXPECT_EQ(tracking.PopupListboxDownIndex(), 3);
  EXPECT_EQ(tracking.PopupListboxDragHoverIndex(), 3);
  tracking.SetPopupListboxDragHoverIndex(5);
  // Writing -1, the value a new tracker starts with, ends the press.
  tracking.SetPopupListboxDownIndex(-1);
  // The item the drag reached stays for the release that reads it.
  EXPECT_EQ(tracking.PopupListboxDragHoverIndex(), 5);
}

TEST(FilterListTracking, StayingInTheListGivesBackTheStateBefore) {
  // Starting from true catches a guard that clears the flag on exit instead of restoring it.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    TSTFilterListTrackingVd tracking;
    tracking.SetInFilterListBox(before);
    {
      // The guard needs a name: an unnamed temporary would end before the check below.
      auto inList = tracking.StayInFilterListBox();
      EXPECT_TRUE(tracking.InFilterListBox());
    }
    EXPECT_EQ(tracking.InFilterListBox(), before);
  }
}

}  // namespace
