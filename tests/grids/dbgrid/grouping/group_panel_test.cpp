// The group panel above the titles: the staircase of level boxes and the band's height, the
// drop index along the band (also right to left), boxes reordered by injected drags, a box
// click that flips its level's order, column titles dragged into the band, and the hint the
// empty band shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "components/base/language_consts.h"
#include "components/tools/windows/grid_drag_form.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

class DBGridGroupPanel : public TPaintGridTest<> {
 protected:
  DBGridGroupPanel() {
    Grid->SetBounds(0, 0, 380, 200);
    Grid->SetOnTitleBtnClick([this](rtl::TObject*, rtl::Integer, TColumnVd*) { ++TitleClicks; });
    Groups()->SetGroupPanelVisible(true);
  }
  TDBGridVdDataGroupsVd* Groups() const { return Grid->DataGrouping(); }
  TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  // A level grouping by column Index, added last.
  TDBGridVdDataGroupLevelVd* GroupBy(int Index) {
    auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(Groups()->GroupLevels()->Add());
    level->SetColumn(Column(Index));
    return level;
  }
  gfx::TRect Box(int ActiveIndex) const {
    return Grid->GroupPanelPart()->BoxClientRect(Groups()->ActiveGroupLevel(ActiveIndex));
  }
  gfx::TPoint Screen(gfx::TPoint P) const { return Grid->ClientToScreen(P); }
  static gfx::TPoint Mid(const gfx::TRect& R, int DX = 0) {
    return {(R.Left + R.Right) / 2 + DX, (R.Top + R.Bottom) / 2};
  }
  // The fields the active levels group by, in their order.
  std::string Order() const {
    std::string s;
    for (rtl::Integer i = 0; i < Groups()->ActiveGroupLevelsCount(); ++i)
      s += rtl::StringToUtf8(Groups()->ActiveGroupColumns(i)->FieldName());
    return s;
  }
  void Drag(gfx::TPoint From, gfx::TPoint To) {
    H.MouseDown(Screen(From));
    H.MoveTo(Screen(To));
    H.MouseUp(Screen(To));
  }
  rtl::Integer DropIndex(int X) {
    gfx::TPoint point;
    rtl::Integer height = 0;
    rtl::Integer index = -1;
    Grid->CalcGroupPanelDropPoint(X, 0, point, height, index);
    return index;
  }
  int TitleClicks = 0;
};

TEST_F(DBGridGroupPanel, TwoBoxesDescendAsAStaircaseAndTheBandEndsFiveBelowTheLast) {
  GroupBy(0);
  GroupBy(1);
  const TDBGridGroupPanelMeasuresVd m = Grid->GroupPanelPart()->Measures();
  const gfx::TRect first = Groups()->GetActiveGroupLevels(0)->GroupPanelRect();
  const gfx::TRect second = Groups()->GetActiveGroupLevels(1)->GroupPanelRect();
  const rtl::Integer h = std::min<rtl::Integer>(Grid->TitleRowHeight(), m.TitleLine);
  EXPECT_EQ(first.Left, m.W);
  EXPECT_EQ(first.Top, m.Gap);
  EXPECT_EQ(first.Height(), h + 2);
  EXPECT_EQ(second.Left, first.Right + m.Gap);
  EXPECT_EQ(second.Top, first.Top + h / 2);
  EXPECT_EQ(second.Height(), first.Height());
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), Groups()->Top() + second.Bottom + 5);
  // The titles start below the band.
  EXPECT_GE(Grid->CellRect(1, 0).Top, Grid->OutBoundaryData()->TopIndent());

  // Without levels the band keeps room for its hint; hidden it takes none.
  Groups()->GroupLevels()->Clear();
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), m.Gap + m.TextHeight + Grid->Interlinear() + 8);
  Groups()->SetGroupPanelVisible(false);
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), 0);
}

TEST_F(DBGridGroupPanel, TheDropIndexFollowsTheMiddlesOfTheBoxesAlsoRightToLeft) {
  GroupBy(0);
  GroupBy(1);
  for (const bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    Grid->SetBiDiMode(rtl ? ui::bdRightToLeft : ui::bdLeftToRight);
    const gfx::TRect a = Groups()->GetActiveGroupLevels(0)->GroupPanelRect();
    const gfx::TRect b = Groups()->GetActiveGroupLevels(1)->GroupPanelRect();
    const auto x = [&](int X) { return rtl ? Grid->ClientWidth() - X : X; };
    const struct {
      int X;
      rtl::Integer Index;
    } cases[] = {
        {0, 0},
        {a.Left + a.Width() / 2 - 1, 0},
        {a.Left + a.Width() / 2, 1},
        {b.Left + b.Width() / 2 - 1, 1},
        {b.Left + b.Width() / 2, 2},
        {b.Right + 40, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(DropIndex(x(c.X)), c.Index) << "band x " << c.X;
    // Past the first box the line stands half a letter before the second, at its top.
    gfx::TPoint point;
    rtl::Integer height = 0;
    rtl::Integer index = 0;
    Grid->CalcGroupPanelDropPoint(x(a.Right), 0, point, height, index);
    const rtl::Integer w = Grid->GroupPanelPart()->Measures().W;
    EXPECT_EQ(point.X, x(static_cast<int>(b.Left - w / 2)));
    EXPECT_EQ(point.Y, b.Top + Groups()->Top());
  }
}

TEST_F(DBGridGroupPanel, ABoxDraggedPastTheMiddleOfTheNextMovesThereAndOneDroppedInPlaceStays) {
  GroupBy(0);
  GroupBy(1);
  GroupBy(2);
  for (int i = 0; i < 3; ++i) Column(i)->Title()->SetTitleButton(false);
  ASSERT_EQ(Order(), "f0f1f2");
  // Back onto itself: nothing changes, and the move line is gone.
  Drag(Mid(Box(0)), Mid(Box(0), 5));
  EXPECT_EQ(Order(), "f0f1f2");
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  // Right of the middle of the second box: the first level becomes the second.
  Drag(Mid(Box(0)), Mid(Box(1), 3));
  EXPECT_EQ(Order(), "f1f0f2");
  // And the last one back to the front.
  Drag(Mid(Box(2)), gfx::TPoint{1, Box(0).Top + 2});
  EXPECT_EQ(Order(), "f2f1f0");
}

TEST_F(DBGridGroupPanel, TheBoxUnderTheMouseIsHotAndRepaintedWhenThatChanges) {
  GroupBy(0);
  GroupBy(1);
  H.MoveTo(Screen(Mid(Box(1))));
  EXPECT_EQ(Grid->DataGrouping()->HotLevelIndex(), 1);
  H.ClearInvalidations();
  H.MoveTo(Screen(Mid(Box(0))));
  EXPECT_EQ(Grid->DataGrouping()->HotLevelIndex(), 0);
  bool first = false;
  bool second = false;
  for (const win::TInvalidateRecord& i : H.Invalidations()) {
    if (i.Wnd != Grid->Handle()) continue;
    first = first || i.Rect == Box(0);
    second = second || i.Rect == Box(1);
  }
  EXPECT_TRUE(first && second) << "the box left and the box entered are repainted";
  // Between the boxes, in the band, and down in the data no box is hot.
  H.MoveTo(Screen({Box(1).Right + 10, Box(0).Top + 1}));
  EXPECT_EQ(Grid->DataGrouping()->HotLevelIndex(), -1);
  H.MoveTo(Screen(Mid(Box(1))));
  H.MoveTo(Screen(Mid(Grid->CellRect(2, Grid->TopDataOffset()))));
  EXPECT_EQ(Grid->DataGrouping()->HotLevelIndex(), -1);
}

TEST_F(DBGridGroupPanel, AClickFlipsTheOrderWithTitleButtonAndStartsADragWithoutIt) {
  TDBGridVdDataGroupLevelVd* level = GroupBy(1);
  Column(1)->Title()->SetTitleButton(true);
  H.MouseDown(Screen(Mid(Box(0))));
  EXPECT_EQ(Grid->PressState().State, dgsGroupPanelTitleDown);
  EXPECT_TRUE(Grid->Pressed());
  H.MouseUp(Screen(Mid(Box(0))));
  EXPECT_EQ(level->SortOrder(), soDescVd);
  EXPECT_EQ(TitleClicks, 1);
  H.Advance(1000);  // no double click
  H.Click(Screen(Mid(Box(0))));
  EXPECT_EQ(level->SortOrder(), soAscVd);

  // Released off the box it is no click.
  H.Advance(1000);
  H.MouseDown(Screen(Mid(Box(0))));
  H.MoveTo(Screen(Mid(Box(0), 2)));
  H.MouseUp(Screen({Box(0).Right + 2, Box(0).Top}));
  EXPECT_EQ(level->SortOrder(), soAscVd);
  EXPECT_EQ(TitleClicks, 2);

  // Without the button the press is the start of a drag.
  H.Advance(1000);
  Column(1)->Title()->SetTitleButton(false);
  H.MouseDown(Screen(Mid(Box(0))));
  EXPECT_EQ(Grid->PressState().State, dgsGroupPanelTitleMoving);
  EXPECT_TRUE(GetGridMoveLine()->Visible());
  H.MouseUp(Screen(Mid(Box(0))));
  EXPECT_EQ(level->SortOrder(), soAscVd);
  EXPECT_EQ(TitleClicks, 2);
  EXPECT_FALSE(GetGridMoveLine()->Visible());
}

TEST_F(DBGridGroupPanel, AHeldBoxMovedAwayBecomesADrag) {
  GroupBy(0);
  GroupBy(1);
  Column(0)->Title()->SetTitleButton(true);
  H.MouseDown(Screen(Mid(Box(0))));
  H.MoveTo(Screen(Mid(Box(1), 3)));
  EXPECT_EQ(Grid->PressState().State, dgsGroupPanelTitleMoving);
  EXPECT_EQ(Grid->GroupPanelPart()->MovingIndex(), 0);
  H.MouseUp(Screen(Mid(Box(1), 3)));
  EXPECT_EQ(Order(), "f1f0");
  EXPECT_EQ(TitleClicks, 0);
  EXPECT_EQ(Groups()->GroupLevel(1)->SortOrder(), soAscVd);
}

TEST_F(DBGridGroupPanel, ACancelledDragDropsNothing) {
  GroupBy(0);
  GroupBy(1);
  Column(0)->Title()->SetTitleButton(false);
  H.MouseDown(Screen(Mid(Box(0))));
  H.MoveTo(Screen(Mid(Box(1), 3)));
  Grid->Perform(win::WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  H.MouseUp(Screen(Mid(Box(1), 3)));
  EXPECT_EQ(Order(), "f0f1");
}

// A column title dragged into the band becomes a level there and leaves the view.
TEST_F(DBGridGroupPanel, AColumnTitleDroppedInTheBandBecomesALevel) {
  SetOptionVd(Grid, dghColumnMove, true);
  GroupBy(0);
  Column(2)->Title()->SetTitleButton(true);
  const gfx::TRect title = Grid->CellRect(3, 0);
  H.MouseDown(Screen(Mid(title)));
  H.MoveTo(Screen(Mid(title, 8)));
  H.MoveTo(Screen({2, Box(0).Top + 2}));
  EXPECT_EQ(Grid->PressState().State, dgsGroupPanelTitleMoving);
  EXPECT_TRUE(GetGridMoveLine()->Visible());
  // Out of the band and back: the column moves among the titles in between.
  H.MoveTo(Screen(Mid(Grid->CellRect(2, 0))));
  EXPECT_EQ(Grid->GridState(), gsColMovingVd);
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  H.MoveTo(Screen({2, Box(0).Top + 2}));
  EXPECT_EQ(Grid->PressState().State, dgsGroupPanelTitleMoving);
  H.MouseUp(Screen({2, Box(0).Top + 2}));
  EXPECT_EQ(Order(), "f2f0");
  EXPECT_FALSE(Column(2)->Visible());
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
}

// A column freed while its title is dragged over the band leaves nothing to drop.
TEST_F(DBGridGroupPanel, AFreedColumnIsNoLongerTheOneDraggedIntoTheBand) {
  Grid->GroupPanelPart()->SetMovingColumn(Column(1));
  Grid->Columns()->Delete(1);
  EXPECT_EQ(Grid->GroupPanelPart()->MovingColumn(), nullptr);
  Grid->GroupPanelPart()->SetMovingColumn(Column(0));
  Grid->Columns()->Delete(1);
  EXPECT_EQ(Grid->GroupPanelPart()->MovingColumn(), Column(0)) << "another column's removal keeps it";
}

TEST_F(DBGridGroupPanel, AColumnThatCannotBeComparedAddsNoLevel) {
  vd_test::TUncomparableTable table;
  table.Bind(Grid);
  rtl::ScopeExit unbind([this] { Grid->SetDataSource(nullptr); });
  Grid->GroupPanelPart()->SetMovingIndex(-1);
  Grid->GroupPanelPart()->SetMovingColumn(Column(1));
  Grid->StartGroupPanelMoving({}, 4, 4);
  try {
    Grid->EndGroupPanelMoving({}, 4, 4, true);
    ADD_FAILURE() << "no exception";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(rtl::StringToUtf8(E.Message()), "Grouping by this column is not possible");
    EXPECT_EQ(E.Message(), VoDidLanguageConsts()->GroupingByThisColumnIsNotPossibleVd());
  }
  EXPECT_EQ(Groups()->GroupLevels()->Count(), 0);
  EXPECT_TRUE(Column(1)->Visible());
  EXPECT_FALSE(GetGridMoveLine()->Visible());
}

TEST_F(DBGridGroupPanel, TheOnlyVisibleColumnStaysVisibleWhenDropped) {
  Column(0)->SetVisible(false);
  Column(1)->SetVisible(false);
  Grid->GroupPanelPart()->SetMovingIndex(-1);
  Grid->GroupPanelPart()->SetMovingColumn(Column(2));
  Grid->StartGroupPanelMoving({}, 4, 4);
  Grid->EndGroupPanelMoving({}, 4, 4, true);
  EXPECT_EQ(Order(), "f2");
  EXPECT_TRUE(Column(2)->Visible());
}

TEST_F(DBGridGroupPanel, TheEmptyBandShowsItsHintAndBoxesShowTheirCaptions) {
  const TPaintLog empty = Paint();
  bool hint = false;
  for (const rtl::String& t : empty.Texts()) hint = hint || t == u"Drag a column header here to group by that column";
  EXPECT_TRUE(hint);

  Column(1)->Title()->SetCaption(u"City");
  GroupBy(1);
  const TPaintLog boxes = Paint();
  // Once in its title, once in its box.
  int cities = 0;
  for (const rtl::String& t : boxes.Texts()) cities += t == u"City" ? 1 : 0;
  EXPECT_EQ(cities, 2);
  for (const rtl::String& t : boxes.Texts()) EXPECT_NE(t, VoDidLanguageConsts()->GroupingPanelText());
}

}  // namespace
}  // namespace vd_test
