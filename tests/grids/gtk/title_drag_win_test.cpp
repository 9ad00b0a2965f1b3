// The column drag's windows in real windows: the title window and its move point come up on
// the X server where they were asked to, while the grid's form keeps the activation and the
// grid the focus, and go away with the drag.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/title_drag_win.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/window.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

// Last: X11's macros would rename the framework's members.
#include <gdk/gdkx.h>

namespace {

using namespace vd;

// What xwininfo tells of a top-level window: where it is and whether it is mapped.
struct TXPlace {
  gfx::TRect Bounds;
  bool Viewable = false;
};

TXPlace XPlaceOf(win::HWND Wnd) {
  TXPlace place;
  GtkWidget* widget = win::gtk::WindowWidget(Wnd);
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return place;
  std::string out;
  if (testing_x::XSession().Run({"xwininfo", "-id", std::to_string(GDK_WINDOW_XID(window))}, &out) != 0) return place;
  int x = 0, y = 0, w = 0, h = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
    std::sscanf(line.c_str(), " Width: %d", &w);
    std::sscanf(line.c_str(), " Height: %d", &h);
    if (line.find("IsViewable") != std::string::npos) place.Viewable = true;
  }
  place.Bounds = gfx::TRect(x, y, x + w, y + h);
  return place;
}

using TitleDragWinGtk = TSurnameGridTest<TCustomDBGridVd>;

TEST_F(TitleDragWinGtk, TheDragWindowAndItsMovePointShowWhereAskedWithoutTakingTheFocus) {
  ASSERT_TRUE(GridShown());
  Grid->SetFocus();
  ASSERT_TRUE(Until([this] { return Grid->Focused(); })) << "the grid never took the focus";

  TDBGridTitleDragWin* win = TDBGridTitleDragWin::GetTitleDragWin();
  EXPECT_EQ(TDBGridTitleDragWin::GetTitleDragWin(), win);
  const gfx::TPoint at = Grid->ClientToScreen(gfx::TPoint(40, 60));
  win->StartShow(Surname->Title(), at, 120, 24, at.X + 30, 40);
  const gfx::TRect wanted(at.X, at.Y, at.X + 120, at.Y + 24);
  const gfx::TRect pointWanted(at.X + 27, at.Y + 24, at.X + 34, at.Y + 69);
  TXPlace shown;
  TXPlace point;
  EXPECT_TRUE(Until([&] {
    shown = XPlaceOf(win->Handle());
    point = XPlaceOf(win->MovePoint()->Handle());
    return shown.Viewable && shown.Bounds == wanted && point.Viewable && point.Bounds == pointWanted;
  })) << "the server shows the window at " << shown.Bounds.Left << "," << shown.Bounds.Top << " "
      << shown.Bounds.Width() << "x" << shown.Bounds.Height() << (shown.Viewable ? "" : " unmapped")
      << ", the move point at " << point.Bounds.Left << "," << point.Bounds.Top << " " << point.Bounds.Width() << "x"
      << point.Bounds.Height() << (point.Viewable ? "" : " unmapped");
  EXPECT_TRUE(Form->Active());
  EXPECT_TRUE(Grid->Focused());

  win->SetBounds(at.X + 50, at.Y, 120, 24, at.X + 90, 40);
  EXPECT_TRUE(Until([&] {
    return XPlaceOf(win->MovePoint()->Handle()).Bounds.Left == at.X + 87 &&
           XPlaceOf(win->Handle()).Bounds.Left == at.X + 50;
  })) << "the windows did not follow the drag";

  win->SetVisible(false);
  EXPECT_TRUE(Until([&] { return !XPlaceOf(win->Handle()).Viewable && !XPlaceOf(win->MovePoint()->Handle()).Viewable; }))
      << "the drag windows stayed on the screen";
  // The server may report the focus's round trip through the unmapped windows late on a busy
  // machine; what counts is where the keyboard rests once it has.
  EXPECT_TRUE(Until([this] { return Form->Active() && Grid->Focused(); })) << "the grid lost the focus to the drag";
}

}  // namespace
