// Records dragged by their indicator, driven by injected mouse input over the in-memory
// table double and over a plain dataset: the move line's place, the drop levels of a tree
// view, scrolling at the edges, who moves the records, and the tree element's presses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/bookmark_list.h"
#include "components/tools/grid_drag_form.h"
#include "grids/axis/dataset_features.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// The tree area is as wide as the row's level; the view-scroll layout gives every view
// record a grid row, so that the rows scroll through the view.
class TRowDragGridVd : public TCustomDBGridVd {
  RTL_CLASS(TRowDragGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  rtl::Integer GetCellTreeElmentsAreaWidth() override {
    IMemTableVd* table = IntMemTable();
    return table != nullptr && table->IsTreeViewActive() ? 18 * table->GetTreeNodeLevel() : 0;
  }
};

class RowDrag : public TMemTableGridTest<TRowDragGridVd> {
 protected:
  RowDrag() {
    Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghRecordMoving});
  }
  gfx::TPoint Screen(gfx::TPoint P) const { return Grid->ClientToScreen(P); }
  // The middle of a grid cell, moved by DX and DY.
  gfx::TPoint Mid(int Col, int Row, int DX = 0, int DY = 0) const {
    const gfx::TRect r = Grid->CellRect(Col, Row);
    return {(r.Left + r.Right) / 2 + DX, (r.Top + r.Bottom) / 2 + DY};
  }
  int Top() const { return static_cast<int>(Grid->TopDataOffset()); }
};

TEST_F(RowDrag, Probe) {
  std::printf("rows %d top %d lastfull %d visible %d fixed %d topdata %d viewscroll %d\n", (int)Grid->RowCount(),
              (int)Grid->TopRow(), (int)Grid->LastFullVisibleRow(), (int)Grid->VisibleRowCount(),
              (int)Grid->FixedRowCount(), Top(), (int)Grid->ViewScrolling());
  gfx::TRect r = Grid->CellRect(1, 0);
  std::printf("title %d %d %d %d ind %d\n", r.Left, r.Top, r.Right, r.Bottom, (int)Grid->IndicatorOffset());
  H.MouseDown(Screen(Mid(0, 3)));
  std::printf("state %d sour %d dest %d\n", (int)Grid->DBGridVdState(), (int)Grid->MoveRowSour(),
              (int)Grid->MoveRowDest());
  H.MoveTo(Screen(Mid(0, 6)));
  std::printf("state %d sour %d dest %d\n", (int)Grid->DBGridVdState(), (int)Grid->MoveRowSour(),
              (int)Grid->MoveRowDest());
  H.MouseUp(Screen(Mid(0, 6)));
  for (auto& l : Table()->Log) std::printf("%s\n", l.c_str());
}

}  // namespace
}  // namespace vd_test
