#pragma once
// The title of a data grid column: the axis bar's title with the sort marker, the column's
// place in a sort over several columns, and the widths the title's painting reserves for
// the marker, the filter button and the image.

#include "grids/axis/bars/axis_bar_title.h"
#include "grids/dbgrid/columns/sort_marker.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

// A data grid column's title: its caption, look, title button and sort marker.
class TColumnTitleVd : public TAxisBarTitleVd {
  RTL_CLASS(TColumnTitleVd, TAxisBarTitleVd)
  RTL_PUBLISHED(TColumnTitleVd, TAxisBarTitleVd,
                RTL_PROP(ShowImageAndText).Stored(&TColumnTitleVd::IsShowImageAndTextStored),
                RTL_PROP(SortIndex).Default(0), RTL_PROP(SortMarker).Default(smNoneVd))
 public:
  // The title of Column; made by the column.
  explicit TColumnTitleVd(TColumnVd* Column);
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  // The column the title belongs to.
  [[nodiscard]] TColumnVd* Column() const;

  // The sort marker the title shows: none, down or up (smUpVd ascends).
  [[nodiscard]] TSortMarkerVd SortMarker() const { return FSortMarker; }
  void SetSortMarker(TSortMarkerVd Value);
  // The column's place in a sort by several columns, from 1; 0 while unmarked.
  [[nodiscard]] rtl::Integer SortIndex() const { return FSortIndex; }
  void SetSortIndex(rtl::Integer Value);
  // The marker cycle of a title click; KeepMulti keeps the other columns' markers.
  void SetNextSortMarkerValue(bool KeepMulti);

  // Whether the title shows its image beside its caption rather than in its place.
  [[nodiscard]] bool ShowImageAndText() const;
  void SetShowImageAndText(bool Value);
  // Whether the form stream stores ShowImageAndText: the title set it itself.
  bool IsShowImageAndTextStored() const { return FShowImageAndTextStored; }

  // The width the sort marker takes in the title, 0 without one.
  rtl::Integer GetSortMarkingWidth();
  // The width the title filter button takes in the title, 0 without one.
  rtl::Integer GetFilterButtonAreaWidth();
  // The width the title's image takes, 0 without one.
  rtl::Integer ImageAreaWidth();

 private:
  [[nodiscard]] TCustomDBGridVd* DBGrid() const;
  // Inside the collection's update markers and indexes are only stored.
  [[nodiscard]] bool InCollectionUpdate() const;
  // Every other column's title, in collection order.
  template <class F>
  void ForEachOtherTitle(F&& Visit) const;
  TSortMarkerVd FirstSortMarkerState() const;

  rtl::Integer FSortIndex = 0;
  bool FShowImageAndTextStored = false;
  bool FShowImageAndText = false;
  TSortMarkerVd FSortMarker = smNoneVd;
};

// The sort-marked columns a list holds: its holes are not columns.
rtl::Integer SortMarkedColumnCountVd(TCustomDBGridVd* Grid);

}  // namespace vd
