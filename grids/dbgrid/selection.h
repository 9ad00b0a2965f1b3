#pragma once
// The grid's selection, as far as the selected-rows list asks it: which kind of selection
// the grid holds, and the rows when that kind is row bookmarks. Rectangles, columns and the
// announcement to the grid's scroll-bar panels and handlers come with the selection model.

#include "platform/rtl/object.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace vd {

class TCustomDBGridVd;
class TBookmarkListVd;

enum TDBGridVdSelectionType { gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon };
RTL_ENUM_INFO(TDBGridVdSelectionType, gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon)
using TDBGridVdAllowedSelections = rtl::Set<TDBGridVdSelectionType>;

class TDBGridVdSelection : public rtl::TObject {
  RTL_CLASS(TDBGridVdSelection, rtl::TObject)
 public:
  explicit TDBGridVdSelection(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}

  [[nodiscard]] TDBGridVdSelectionType SelectionType() const { return FSelectionType; }
  // The grid's selected rows; nil without a grid.
  [[nodiscard]] TBookmarkListVd* Rows() const;
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  // The kind becomes gstNon first, so the lists emptied below see no selection to keep.
  void Clear();
  // An empty row-bookmark selection is no selection.
  void UpdateState();
  void SetSelectionType(TDBGridVdSelectionType Value);
  // How many changes were announced; what the grid does with them comes with its scroll-bar
  // panels and selection handler.
  virtual void SelectionChanged();
  [[nodiscard]] rtl::Integer ChangeCount() const { return FChangeCount; }

 private:
  TCustomDBGridVd* FGrid;
  TDBGridVdSelectionType FSelectionType = gstRecordBookmarks;
  rtl::Integer FChangeCount = 0;
};

}  // namespace vd
