// Drags by the real pointer (xdotool) in real windows: a column title dragged along the
// titles floats as a window of its own on the X server, with its move point, both standing
// where the grid's geometry puts them and following the pointer, and both gone after the
// drop. A row dragged by its indicator shows the horizontal move line at the drop row's
// edge, from row to row, with the grid showing beside it, until the drop hands the record
// to the grid's handler or to the in-memory table.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "components/tools/data/bookmark_list.h"
#include "components/tools/windows/grid_drag_form.h"
#include "components/tools/windows/grid_drag_win.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/columns/title_drag_win.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/input.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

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
    const TDBGridTitleDragGeometryVd g = Grid->TitleHeaderPart()->TitleDragGeometry();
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
                           return Grid->TitleHeaderPart()->TitleDragGeometry().MovePointPos == second.Right &&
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
                           return Grid->ColumnMove().ToMoveColumnIndex == 1 && shownLine.Viewable &&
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

// Records move by their indicator: over a plain dataset whose moves the grid's handler
// performs, or over the in-memory table, which moves them itself. Either accepts every drop
// place.
class RowDragGtk : public DragGtk, public ::testing::WithParamInterface<bool> {
 protected:
  struct TCall {
    rtl::Integer ToRecNo;
    rtl::Integer TreeLevel;
    bool CheckOnly;
    std::vector<db::TBookmark> Bookmarks;
  };
  void SetUp() override {
    DragGtk::SetUp();
    if (HasFatalFailure()) return;
    Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghRecordMoving});
    if (OverTable()) {
      // The same records, in a dataset that offers the table.
      Table = rtl::Create<vd_test::TMemTableDataSet>(Owner);
      Table->FieldDefs()->Add(u"surname", db::ftString, 40);
      for (const char16_t* name : {u"Ivanova", u"Petrov", u"Sidorova"}) Table->AddRecordData({rtl::Variant(name)});
      // Opened under the grid's link, which takes the table up as it goes active.
      Source->SetDataSet(Table);
      Table->Open();
      Data = Table;
      ASSERT_TRUE(Grid->HasIntMemTable());
      return;
    }
    Grid->SetOnMoveRecords(
        [this](rtl::TObject*, TBMListVd* List, rtl::Integer ToRecNo, rtl::Integer TreeLevel, bool CheckOnly) {
          TCall call{ToRecNo, TreeLevel, CheckOnly, {}};
          for (rtl::Integer i = 0; i < List->Count(); ++i) call.Bookmarks.push_back(List->GetItem(i));
          Calls.push_back(std::move(call));
          return true;
        });
  }
  static bool OverTable() { return GetParam(); }
  // The moves asked for, of the handler or of the table (which is not shown the records).
  std::vector<TCall> Moves() const {
    if (!OverTable()) return Calls;
    std::vector<TCall> moves;
    for (const std::string& line : Table->Log) {
      int to = 0;
      int level = 0;
      if (std::sscanf(line.c_str(), "move to %d level %d", &to, &level) == 2)
        moves.push_back({to, level, line.find("check") != std::string::npos, {}});
    }
    return moves;
  }
  // Where the line's window stands with its arrows meeting at the left end of Row's top or
  // bottom edge: 3 pixels left of it and 4 above, as long as the rows and 7 high.
  gfx::TRect LineWanted(int Row, bool Bottom) const {
    const gfx::TRect cell = Grid->CellRect(0, Row);
    const gfx::TPoint at = Grid->ClientToScreen(gfx::TPoint{0, Bottom ? cell.Bottom : cell.Top});
    const int length = static_cast<int>(Grid->HorzAxis()->RolInClientBoundary());
    return {at.X - 3, at.Y - 4, at.X - 3 + length + 8, at.Y + 3};
  }
  // The bookmark of the record a data row shows.
  db::TBookmark BookmarkOf(int DataRow) {
    Data->SetRecNo(DataRow + 1);
    return Data->Bookmark();
  }
  std::vector<TCall> Calls;
  vd_test::TMemTableDataSet* Table = nullptr;
};

TEST_P(RowDragGtk, TheMoveLineMarksTheDropRowsEdgeFollowsThePointerAndGoesAtTheDrop) {
  const int top = static_cast<int>(Grid->TopDataOffset());
  const db::TBookmark petrov = BookmarkOf(1);
  Data->First();
  // The second record's indicator.
  const gfx::TRect indicator = Grid->CellRect(0, top + 1);
  const gfx::TPoint press{(indicator.Left + indicator.Right) / 2, (indicator.Top + indicator.Bottom) / 2};
  ASSERT_TRUE(PointUntil(press, [&] {
    gfx::TPoint cursor;
    return win::GetCursorPos(cursor) && cursor == Grid->ClientToScreen(press);
  }));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(Until([this] { return Grid->PressState().State == dgsRowMoving; }))
      << "the press on the indicator did not start a row move";
  TGridMoveLineVd* line = GetGridMoveLine();
  EXPECT_FALSE(line->IsVert());
  TServerPlace shown;
  gfx::TRect wanted = LineWanted(top + 1, false);
  EXPECT_TRUE(Until([&] {
    shown = ServerPlace(line->Handle());
    return shown.Viewable && shown.Bounds == wanted;
  })) << "at the press the server shows the line at "
      << Describe(shown) << ", not at " << Describe({wanted, true});

  // Over the rows in the first data column: below its own place the line marks the row's
  // bottom, above it and on the own place the row's top.
  struct TStep {
    int DataRow;
    bool Bottom;
  };
  for (const TStep step : {TStep{2, true}, TStep{0, false}, TStep{1, false}, TStep{2, true}}) {
    const int row = top + step.DataRow;
    const gfx::TRect cell = Grid->CellRect(1, row);
    wanted = LineWanted(row, step.Bottom);
    EXPECT_TRUE(PointUntil({cell.Left + 20, (cell.Top + cell.Bottom) / 2},
                           [&] {
                             shown = ServerPlace(line->Handle());
                             return Grid->RowDrag().Dest == row && shown.Viewable && shown.Bounds == wanted;
                           }))
        << "over data row " << step.DataRow << " the server shows the line at " << Describe(shown) << ", not at "
        << Describe({wanted, true});
  }
  // Only the line shows: its red runs along the edge, and its window's white lets the grid
  // through, as the grid shows it once the line has gone.
  const gfx::TPoint beside{2, Grid->CellRect(0, top + 2).Bottom - 3};
  EXPECT_TRUE(Until([&] { return ShowsAt({2, beside.Y + 2}) == 0x0000FF; })) << "no red line at the row's edge";
  const gfx::COLORREF during = ShowsAt(beside);
  // Every drop place was asked about only.
  ASSERT_FALSE(Moves().empty());
  for (const TCall& call : Moves()) EXPECT_TRUE(call.CheckOnly);

  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_TRUE(Until([&] { return Grid->PressState().State == dgsNormal && !ServerPlace(line->Handle()).Viewable; }))
      << "the move line stayed on the screen after the drop";
  EXPECT_TRUE(Until([&] { return ShowsAt(beside) == during; }))
      << "beside the line the screen showed " << Hex(during) << ", the grid shows " << Hex(ShowsAt(beside));
  const std::vector<TCall> moves = Moves();
  ASSERT_FALSE(moves.empty());
  const TCall& drop = moves.back();
  EXPECT_FALSE(drop.CheckOnly) << "the drop did not reach the " << (OverTable() ? "table" : "handler");
  EXPECT_EQ(drop.ToRecNo, 3) << "the drop went elsewhere than the last record";
  EXPECT_EQ(drop.TreeLevel, -1);
  if (OverTable()) return;
  ASSERT_EQ(drop.Bookmarks.size(), 1u);
  EXPECT_TRUE(drop.Bookmarks[0] == petrov) << "another record than the dragged one moved";
}

INSTANTIATE_TEST_SUITE_P(, RowDragGtk, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& Info) {
  return Info.param ? "OverTheTable" : "ByTheHandler";
});

}  // namespace
