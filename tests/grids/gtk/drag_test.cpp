// Drags by the real pointer (xdotool) in real windows: a column title dragged along the
// titles floats as a window of its own on the X server, with its move point, both standing
// where the grid's geometry puts them and following the pointer, and both gone after the
// drop.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "components/tools/grid_drag_form.h"
#include "components/tools/grid_drag_win.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/title_drag_win.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/input.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

// Where the X server has a top-level window (its origin asked of the server) and whether it
// is mapped.
struct TServerPlace {
  gfx::TRect Bounds;
  bool Viewable = false;
};

TServerPlace ServerPlace(win::HWND Wnd) {
  TServerPlace place;
  GtkWidget* widget = win::gtk::WindowWidget(Wnd);
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (window == nullptr) return place;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  place.Bounds = gfx::TRect(x, y, x + gdk_window_get_width(window), y + gdk_window_get_height(window));
  place.Viewable = gdk_window_is_viewable(window) != 0;
  return place;
}

std::string Describe(const TServerPlace& P) {
  return std::to_string(P.Bounds.Left) + "," + std::to_string(P.Bounds.Top) + " " + std::to_string(P.Bounds.Width()) +
         "x" + std::to_string(P.Bounds.Height()) + (P.Viewable ? "" : " unmapped");
}

// The grid, with the top left of a row panel's master cell in reach of the test.
class TDragGridVd : public TCustomDBGridVd {
 public:
  explicit TDragGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::RowPanelCellOrigin;
};

class DragGtk : public TSurnameGridTest<TDragGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    // Two columns on the one field, whose titles drag at once on a press.
    Second = Grid->Columns()->Add();
    Second->SetFieldName(u"surname");
    Second->Title()->SetCaption(u"Again");
    Surname->Title()->SetCaption(u"Surname");
    for (TColumnVd* column : {Surname, Second}) {
      column->Title()->SetTitleButton(false);
      column->SetWidth(100);
    }
    TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(dghColumnMove);
    Grid->SetOptionsVd(options);
    ASSERT_TRUE(GridShown());
    Grid->SetFocus();
    ASSERT_TRUE(Until([this] { return Grid->Focused(); })) << "the grid never took the focus";
  }
  bool Xdo(std::initializer_list<std::string> Args) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), Args);
    return X().Run(command) == 0;
  }
  // The screen rectangle of a client rectangle of the grid.
  gfx::TRect Screen(const gfx::TRect& R) const {
    const gfx::TPoint p = Grid->ClientToScreen(R.TopLeft());
    return {p.X, p.Y, p.X + R.Width(), p.Y + R.Height()};
  }
  // Both windows are where the geometry of the drag puts them, as the X server shows them.
  bool WindowsWhereTheGeometrySays(TServerPlace& Win, TServerPlace& Point, gfx::TRect& Wanted,
                                   gfx::TRect& PointWanted) {
    TDBGridTitleDragWin* win = TDBGridTitleDragWin::GetTitleDragWin();
    const TCustomDBGridVd::TTitleDragGeometryVd g = Grid->TitleDragGeometry();
    Wanted = Screen(g.Window);
    const int pointX = Grid->ClientToScreen(gfx::TPoint{g.MovePointPos, 0}).X;
    PointWanted = gfx::TRect(pointX - 3, Wanted.Bottom, pointX + 4, Wanted.Bottom + g.MoveSize + 5);
    Win = ServerPlace(win->Handle());
    Point = ServerPlace(win->MovePoint()->Handle());
    return Win.Viewable && Win.Bounds == Wanted && Point.Viewable && Point.Bounds == PointWanted;
  }
  TColumnVd* Second = nullptr;
};

TEST_F(DragGtk, TheFloatingTitleAndItsMovePointFollowThePointerAndGoAtTheDrop) {
  const gfx::TRect first = Grid->CellRect(1, 0);
  const gfx::TRect second = Grid->CellRect(2, 0, false);
  const int y = (first.Top + first.Bottom) / 2;
  const gfx::TPoint press{first.Left + 20, y};
  ASSERT_TRUE(PointUntil(press, [&] {
    gfx::TPoint cursor;
    return win::GetCursorPos(cursor) && cursor == Grid->ClientToScreen(press);
  }));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(Until([this] { return Grid->GridState() == gsColMovingVd; })) << "the press did not start a column move";

  // Onto the far half of the second title: after it, at the end of the titles.
  TServerPlace win;
  TServerPlace point;
  gfx::TRect wanted;
  gfx::TRect pointWanted;
  const gfx::TPoint target{second.Right - 10, y};
  EXPECT_TRUE(PointUntil(target,
                         [&] {
                           return Grid->TitleDragGeometry().MovePointPos == second.Right &&
                                  WindowsWhereTheGeometrySays(win, point, wanted, pointWanted);
                         }))
      << "the server shows the title at " << Describe(win) << " and its point at " << Describe(point) << ", not at "
      << Describe({wanted, true}) << " and " << Describe({pointWanted, true});
  // The arrow marks the end of the last title, under the window.
  EXPECT_EQ(pointWanted.Left + 3, Grid->ClientToScreen(gfx::TPoint{second.Right, 0}).X);

  // Ten pixels on, the window has come along.
  const int left = win.Bounds.Left;
  EXPECT_TRUE(PointUntil(
      {target.X + 10, y},
      [&] { return WindowsWhereTheGeometrySays(win, point, wanted, pointWanted) && win.Bounds.Left == left + 10; }))
      << "the title stayed at " << Describe(win);

  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  TDBGridTitleDragWin* drag = TDBGridTitleDragWin::GetTitleDragWin();
  EXPECT_TRUE(Until([&] {
    return Grid->GridState() == gsNormalVd && !ServerPlace(drag->Handle()).Viewable &&
           !ServerPlace(drag->MovePoint()->Handle()).Viewable;
  })) << "the drag windows stayed on the screen after the drop";
  EXPECT_EQ(Grid->Columns()->Columns(1), Surname) << "the column did not move";
}

// In a row panel the grid moves the column itself: the box of the column's size and the
// vertical move line are windows on the server, where the move's state puts them, and both
// go at the drop.
TEST_F(DragGtk, ARowPanelsColumnMoveShowsTheDragBoxAndTheMoveLine) {
  Grid->RowPanel()->SetActive(true);
  ASSERT_TRUE(Until([this] { return Grid->Columns()->Columns(1)->RowPlacement().Left > 0; }))
      << "the panel did not lay its columns out";
  const gfx::TPoint origin = Grid->RowPanelCellOrigin(0);
  const TColumnVdInRowPanelPlacement first = Surname->RowPlacement();
  const TColumnVdInRowPanelPlacement second = Second->RowPlacement();
  const int y = origin.Y + static_cast<int>(first.Height) / 2;
  const gfx::TPoint press{origin.X + 10, y};
  ASSERT_TRUE(PointUntil(press, [&] {
    gfx::TPoint cursor;
    return win::GetCursorPos(cursor) && cursor == Grid->ClientToScreen(press);
  }));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));

  // Past the second column: the line stands at its right edge, the box keeps the press's
  // offset from the pointer.
  const gfx::TPoint target{origin.X + static_cast<int>(second.Left + second.Width) + 20, y};
  TGridMoveLineVd* line = GetGridMoveLine();
  TGridDragBoxVd* box = GetGridDragBox();
  const gfx::TPoint mark =
      Grid->ClientToScreen(gfx::TPoint{origin.X + static_cast<int>(second.Left + second.Width), origin.Y});
  const gfx::TRect lineWanted(mark.X - 3, mark.Y - 4, mark.X + 4, mark.Y + static_cast<int>(first.Height) + 4);
  const gfx::TPoint boxAt = Grid->ClientToScreen(gfx::TPoint{target.X - 10, origin.Y});
  const gfx::TRect boxWanted(boxAt.X, boxAt.Y, boxAt.X + static_cast<int>(first.Width),
                             boxAt.Y + static_cast<int>(first.Height));
  TServerPlace shownLine;
  TServerPlace shownBox;
  EXPECT_TRUE(PointUntil(target,
                         [&] {
                           shownLine = ServerPlace(line->Handle());
                           shownBox = ServerPlace(box->Handle());
                           return Grid->ToMoveColumnIndex() == 1 && shownLine.Viewable &&
                                  shownLine.Bounds == lineWanted && shownBox.Viewable && shownBox.Bounds == boxWanted;
                         }))
      << "the server shows the line at " << Describe(shownLine) << " and the box at " << Describe(shownBox)
      << ", not at " << Describe({lineWanted, true}) << " and " << Describe({boxWanted, true});

  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_TRUE(Until([&] {
    return Grid->GridState() == gsNormalVd && !ServerPlace(line->Handle()).Viewable &&
           !ServerPlace(box->Handle()).Viewable;
  })) << "the move line or the drag box stayed on the screen after the drop";
  EXPECT_EQ(Grid->Columns()->Columns(1), Surname) << "the column did not move";
}

}  // namespace
