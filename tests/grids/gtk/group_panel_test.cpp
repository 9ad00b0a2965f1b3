// The group panel's drag in real windows: a level box dragged by the real pointer (xdotool)
// shows the shared move line as a window of its own on the X server, standing at the drop
// point's screen position, and the line goes when the box is dropped.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "components/edit/control_label.h"
#include "components/edit/field_data_link.h"
#include "components/tools/windows/grid_drag_form.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "platform/win/gtk/gtk_backend.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class GroupPanelGtk : public TSurnameGridTest<TCustomDBGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    // Two columns on the one field, each a level of its own, dragged without a title button.
    TColumnVd* second = Grid->Columns()->Add();
    second->SetFieldName(u"surname");
    second->Title()->SetCaption(u"Again");
    Surname->Title()->SetTitleButton(false);
    second->Title()->SetTitleButton(false);
    Grid->DataGrouping()->SetGroupPanelVisible(true);
    for (TColumnVd* column : {Surname, second})
      static_cast<TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add())->SetColumn(column);
    ASSERT_TRUE(GridShown());
    ASSERT_TRUE(Until([this] { return Grid->OutBoundaryData()->TopIndent() > 0; }));
  }
  gfx::TRect Box(int Index) const {
    return Grid->GroupPanelPart()->BoxClientRect(Grid->DataGrouping()->ActiveGroupLevel(Index));
  }
  static gfx::TPoint Mid(const gfx::TRect& R, int DX = 0) {
    return {(R.Left + R.Right) / 2 + DX, (R.Top + R.Bottom) / 2};
  }
  bool Xdo(std::initializer_list<std::string> Args) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), Args);
    return X().Run(command) == 0;
  }
  // Moves the real pointer to a client point (nudging it until the grid has taken it) and
  // waits until Seen holds.
  template <class F>
  bool MoveUntil(const gfx::TPoint& Client, F&& Seen) {
    const gfx::TPoint at = Grid->ClientToScreen(Client);
    const std::string x = std::to_string(at.X);
    return Until([&] {
      if (Seen()) return true;
      Xdo({"mousemove", x, std::to_string(at.Y + 1), "mousemove", x, std::to_string(at.Y)});
      return false;
    });
  }
};

TEST_F(GroupPanelGtk, ABoxDraggedByThePointerShowsTheMoveLineAtTheDropPointUntilTheDrop) {
  TGridMoveLineVd* line = GetGridMoveLine();
  // On the first box: the grid finds its box hot under the pointer.
  ASSERT_TRUE(MoveUntil(Mid(Box(0)), [this] { return Grid->DataGrouping()->HotLevelIndex() == 0; }))
      << "the grid did not take the pointer over the first box";
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(Until([this] { return Grid->PressState().State == dgsGroupPanelTitleMoving; }))
      << "the press did not start the box's drag";

  // Right of the middle of the second box: the line stands after it, where the drop point
  // says, 3 pixels left of and 4 above the point.
  const gfx::TPoint target = Mid(Box(1), 4);
  gfx::TPoint drop;
  rtl::Integer height = 0;
  rtl::Integer index = 0;
  Grid->CalcGroupPanelDropPoint(target.X, target.Y, drop, height, index);
  ASSERT_EQ(index, 2);
  const gfx::TPoint screen = Grid->ClientToScreen(drop);
  const gfx::TRect wanted(screen.X - 3, screen.Y - 4, screen.X + 4, screen.Y + static_cast<int>(height) + 4);
  TServerPlace shown;
  EXPECT_TRUE(MoveUntil(target,
                        [&] {
                          shown = ServerPlace(line->Handle());
                          return shown.Viewable && shown.Bounds == wanted;
                        }))
      << "the server shows the line at " << shown.Bounds.Left << "," << shown.Bounds.Top << " " << shown.Bounds.Width()
      << "x" << shown.Bounds.Height() << (shown.Viewable ? "" : " unmapped") << ", not at " << wanted.Left << ","
      << wanted.Top << " " << wanted.Width() << "x" << wanted.Height();

  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_TRUE(Until([&] { return Grid->PressState().State == dgsNormal && !ServerPlace(line->Handle()).Viewable; }))
      << "the line stayed on the screen after the drop";
  EXPECT_EQ(Grid->DataGrouping()->ActiveGroupColumns(0), Grid->Columns()->Columns(1)) << "the box did not move";
}

}  // namespace
