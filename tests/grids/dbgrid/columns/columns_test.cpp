#include <gtest/gtest.h>

#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace {

using vd_test::TColumnsGridFixture;

// --- The width a resized column gives its grid column.

TEST(DBGridColumns, AResizedColumnPushesItsFullWidthIntoItsGridColumn) {
  struct Case {
    bool ColLines;
    bool Visible;
    bool RowPanel;
    int Expected;
  };
  const Case cases[] = {
      {true, true, false, 81},  // the vertical line is part of the grid column
      {false, true, false, 80},
      {true, false, false, 0},  // a hidden column takes no room
      {true, true, true, 0},    // a row panel is one grid column: the others have no width
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(3);
    vd::TDBGridOptions options = f.Grid->Options();
    if (c.ColLines)
      options.Include(vd::dgColLines);
    else
      options.Exclude(vd::dgColLines);
    f.Grid->SetOptions(options);
    f.Grid->RowPanel()->SetActive(c.RowPanel);
    f.Grid->SetColWidths(2, 64);
    f.Column(1)->SetVisible(c.Visible);
    f.Column(1)->SetWidth(80);
    EXPECT_EQ(f.Grid->ColWidths(2), c.Expected) << c.ColLines << c.Visible << c.RowPanel;
  }
}

// --- Auto-fit: a resized column takes its width from its right neighbour.

void NoColLines(TColumnsGridFixture& F) {
  vd::TDBGridOptions options = F.Grid->Options();
  options.Exclude(vd::dgColLines);
  F.Grid->SetOptions(options);
}

TEST(DBGridColumns, UnderAutoFitAWidenedColumnTakesItsWidthFromItsRightNeighbour) {
  struct Case {
    int GridWidth;  // the grid column's width before the change
    int NextInit;
    int ExpectedInit;
    int ExpectedNextInit;
  };
  const Case cases[] = {
      {100, 50, 120, 30},  // 20 more for column 1 is 20 less for column 2
      {100, 10, 120, 0},   // never below 0
      {50, 50, 240, 0},    // scaled by the width shown: 100 * 120 / 50
      {0, 50, 120, 30},    // nothing shown: the init width is the width itself
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(3);
    // Without column lines the grid column shows the column's width as it is; switching
    // auto-fit on lays it out into the grid column (the grid has no window to fit).
    NoColLines(f);
    f.Column(0)->SetWidth(c.GridWidth);
    f.Grid->SetAutoFitColWidths(true);
    ASSERT_EQ(f.Grid->ColWidths(1), c.GridWidth);
    f.Column(0)->SetInitWidth(100);
    f.Column(1)->SetInitWidth(c.NextInit);
    f.Column(2)->SetInitWidth(70);
    f.Column(0)->SetWidth(120);
    EXPECT_EQ(f.Column(0)->InitWidth(), c.ExpectedInit) << c.GridWidth;
    EXPECT_EQ(f.Column(1)->InitWidth(), c.ExpectedNextInit) << c.GridWidth;
    EXPECT_EQ(f.Column(2)->InitWidth(), 70);
  }
}

TEST(DBGridColumns, UnderAutoFitTheLastColumnHasNoNeighbourToTakeFrom) {
  TColumnsGridFixture f(2);
  NoColLines(f);
  f.Column(1)->SetWidth(100);
  f.Grid->SetAutoFitColWidths(true);
  f.Column(0)->SetInitWidth(40);
  f.Column(1)->SetInitWidth(100);
  f.Column(1)->SetWidth(150);
  EXPECT_EQ(f.Column(1)->InitWidth(), 150);
  EXPECT_EQ(f.Column(0)->InitWidth(), 40);
}

// --- The selected column follows hiding.

TEST(DBGridColumns, HidingTheSelectedColumnSelectsTheFirstVisibleOne) {
  TColumnsGridFixture f(3);
  f.Grid->SetSelectedIndex(1);
  ASSERT_EQ(f.Grid->SelectedIndex(), 1);
  f.Column(1)->SetVisible(false);
  EXPECT_EQ(f.Grid->SelectedIndex(), 0);
  f.Column(0)->SetVisible(false);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
  // With nothing left to show, the index is left where it was.
  f.Column(2)->SetVisible(false);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
}

// --- The sort-marked list.

TEST(DBGridColumns, EndUpdateRebuildsTheSortListFromTheStoredIndexes) {
  TColumnsGridFixture f(3);
  f.Grid->Columns()->BeginUpdate();
  f.Column(0)->Title()->SetSortIndex(2);
  f.Column(2)->Title()->SetSortIndex(1);
  EXPECT_EQ(f.Grid->SortMarkedColumns()->Count(), 0);
  f.Grid->Columns()->EndUpdate();
  vd::TColumnsVdList* list = f.Grid->SortMarkedColumns();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Column(0), f.Column(2));
  EXPECT_EQ(list->Column(1), f.Column(0));
}

TEST(DBGridColumns, SortIndexesWithAGapLeaveAHoleInTheList) {
  TColumnsGridFixture f(3);
  f.Grid->Columns()->BeginUpdate();
  f.Column(1)->Title()->SetSortIndex(1);
  f.Column(0)->Title()->SetSortIndex(3);
  f.Grid->Columns()->EndUpdate();
  vd::TColumnsVdList* list = f.Grid->SortMarkedColumns();
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Column(0), f.Column(1));
  EXPECT_EQ(list->Column(1), nullptr);
  EXPECT_EQ(list->Column(2), f.Column(0));
}

// --- The editor follows the column under it.

TEST(DBGridColumns, ChangingTheColumnReloadsTheEditorUnlessTheLayoutIsLocked) {
  TColumnsGridFixture f(2, true);
  f.Grid->EditorReloads = 0;
  f.Column(0)->SetReadOnly(true);
  EXPECT_EQ(f.Grid->EditorReloads, 1);
  f.Grid->EditorReloads = 0;
  f.Grid->BeginLayout();
  f.Column(0)->SetReadOnly(false);
  f.Grid->EndLayout();
  EXPECT_EQ(f.Grid->EditorReloads, 0);
}

// The axis grid keeps its editor when its bars change under the same cell: the column
// model reloads it, so that an open editor never writes into a column made read-only.
TEST(DBGridColumns, AnOpenEditorFollowsTheReadOnlyStateOfTheColumnUnderIt) {
  TColumnsGridFixture f(2, true);
  rtl::Owned<ui::TForm> form{rtl::Create<ui::TForm>(nullptr)};
  form->SetBounds(0, 0, 500, 300);
  f.Grid->SetParent(form.get());
  rtl::ScopeExit unparent([&f] { f.Grid->SetParent(nullptr); });
  f.Grid->SetBounds(0, 0, 400, 200);
  // A window of its own, never shown: the grid's painting is not there yet.
  f.Grid->HandleNeeded();
  vd::TGridOptionsVd options = f.Grid->vd::TCustomGridVd::Options();
  options.Include(vd::goEditingVd);
  options.Include(vd::goAlwaysShowEditorVd);
  f.Grid->vd::TCustomGridVd::SetOptions(options);
  f.Grid->SetSelectedIndex(0);
  f.Grid->ShowEditor();
  vd::TDBAxisGridInplaceEdit* editor = f.Grid->AxisInplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->ReadOnly());
  f.Column(0)->SetReadOnly(true);
  EXPECT_TRUE(editor->ReadOnly());
  f.Column(0)->SetReadOnly(false);
  EXPECT_FALSE(editor->ReadOnly());
}

TEST(DBGridColumns, ARemovedColumnIsNoLongerTheUpDownBase) {
  TColumnsGridFixture f(2);
  f.Grid->Columns()->SetUpDownBaseColumn(f.Column(1));
  f.Grid->Columns()->Delete(1);
  EXPECT_EQ(f.Grid->Columns()->UpDownBaseColumn(), nullptr);
}

// A column freed by itself, not through its collection, leaves no trace in what the
// collection and the grid remember of their columns.
TEST(DBGridColumns, AColumnFreedByItselfIsForgottenEverywhere) {
  TColumnsGridFixture f(3);
  vd::TDBGridVdOptions options = f.Grid->OptionsVd();
  options.Include(vd::dghMultiSortMarking);
  f.Grid->SetOptionsVd(options);
  for (int i : {0, 1, 2}) f.Column(i)->Title()->SetSortMarker(vd::smDownVd);
  vd::TDBGridColumnsVd* columns = f.Grid->Columns();
  vd::TDBGridColumnsVd::TVisibleEndsVd ends;
  ends.FirstScroll = ends.LastFrozen = ends.FirstContra = f.Column(1);
  ends.LastScroll = f.Column(2);
  columns->SetVisibleEnds(ends);
  columns->SetUpDownBaseColumn(f.Column(1));
  vd::TColumnVd* gone = f.Column(1);
  vd::TColumnVd* kept = f.Column(2);
  rtl::Free(gone);
  EXPECT_EQ(columns->Count(), 2);
  EXPECT_EQ(columns->UpDownBaseColumn(), nullptr);
  // The layout that follows fills the ends again from the columns left.
  EXPECT_EQ(columns->FirstScrollVisibleColumn(), f.Column(0));
  EXPECT_EQ(columns->LastFrozenVisibleColumn(), nullptr);
  EXPECT_EQ(columns->FirstContraVisibleColumn(), nullptr);
  EXPECT_EQ(columns->LastScrollVisibleColumn(), kept);
  vd::TColumnsVdList* marked = f.Grid->SortMarkedColumns();
  for (rtl::Integer i = 0; i < marked->Count(); ++i) {
    EXPECT_NE(marked->Column(i), gone) << i;
  }
}

// --- Footers.

TEST(DBGridColumns, ExistFooterValueTypeAsksOnlyTheSingleFooters) {
  TColumnsGridFixture f(2);
  vd::TDBGridColumnsVd* columns = f.Grid->Columns();
  EXPECT_FALSE(columns->ExistFooterValueType(vd::fvtSum));
  f.Column(1)->Footers()->Add()->SetValueType(vd::fvtSum);
  EXPECT_FALSE(columns->ExistFooterValueType(vd::fvtSum)) << "a footer row of its own is no single footer";
  f.Column(1)->Footer()->SetValueType(vd::fvtSum);
  EXPECT_TRUE(columns->ExistFooterValueType(vd::fvtSum));
  EXPECT_FALSE(columns->ExistFooterValueType(vd::fvtAvg));
  EXPECT_TRUE(columns->ExistFooterValueType(vd::fvtNon)) << "column 0's footer shows nothing";
}

// --- A title over several columns.

TEST(DBGridColumns, UnderAMultiLineTitleAChangeThatMovesNoWidthRelaysTheGridOut) {
  struct Case {
    bool MultiTitle;
    bool RowPanel;
    bool WidthsDiffer;  // the grid column is not as wide as the column
    int Relayouts;
  };
  const Case cases[] = {
      {true, false, false, 1},
      {false, false, false, 0},
      {true, false, true, 0},  // the grid column takes the width instead
      {true, true, true, 1},   // a row panel keeps its grid column's width
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(3);
    f.Grid->RowPanel()->SetActive(c.RowPanel);
    f.Grid->TitleParams()->SetMultiTitle(c.MultiTitle);
    const int lineWidth = f.Grid->Options().Contains(vd::dgColLines) ? f.Grid->GridLineWidth() : 0;
    {
      // Under an update the column does not take the grid width set by hand.
      auto update = rtl::ScopedUpdate(*f.Grid);
      f.Grid->SetColWidths(2, f.Column(1)->Width() + lineWidth + (c.WidthsDiffer ? 7 : 0));
    }
    const int before = f.Grid->LayoutChanges;
    f.Column(1)->SetReadOnly(true);
    EXPECT_EQ(f.Grid->LayoutChanges - before, c.Relayouts) << c.MultiTitle << c.RowPanel << c.WidthsDiffer;
  }
}

// --- Tab order in one line: f0 f1 f2 f3 f4, f1 and f2 read-only, f4 pinned at the right.

class DBGridTabOrder : public ::testing::Test {
 protected:
  DBGridTabOrder() {
    f.Column(1)->SetReadOnly(true);
    f.Column(2)->SetReadOnly(true);
    f.Grid->SetContraColCount(1);
  }
  vd::TColumnVd* Next(int From, bool Forward) { return f.Grid->Columns()->GetNextTabColumn(f.Column(From), Forward); }
  TColumnsGridFixture f{5, true};
};

TEST_F(DBGridTabOrder, TabSkipsReadOnlyColumnsAndStaysPutAtBothEnds) {
  struct Case {
    int From;
    bool Forward;
    int Expected;
  };
  const Case cases[] = {
      {0, true, 3},  // over the read-only f1, f2
      {3, false, 0},
      {3, true, 3},   // f4 is pinned: the last editable column before it stays
      {0, false, 0},  // the first stays too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Next(c.From, c.Forward), f.Column(c.Expected)) << c.From << (c.Forward ? " forward" : " backward");
  }
}

TEST_F(DBGridTabOrder, FirstAndLastTabColumnsLeaveOutReadOnlyAndPinnedColumns) {
  EXPECT_EQ(f.Grid->Columns()->GetFirstTabColumn(), f.Column(0));
  EXPECT_EQ(f.Grid->Columns()->GetLastTabColumn(), f.Column(3));
  f.Column(0)->SetReadOnly(true);
  f.Column(3)->SetReadOnly(true);
  EXPECT_EQ(f.Grid->Columns()->GetFirstTabColumn(), f.Column(4));
  EXPECT_EQ(f.Grid->Columns()->GetLastTabColumn(), nullptr);
}

// --- A row panel: columns placed by hand on lines.

class DBGridRowPanelOrder : public ::testing::Test {
 protected:
  static constexpr int kLine = 20;
  // Column I at (Left, Top), Width wide, one line high.
  void Place(int I, int Left, int Top, int Width = 50) {
    vd::TColumnVdInRowPanelPlacement p;
    p.Left = Left;
    p.Top = Top;
    p.Width = Width;
    p.Height = kLine;
    p.DataCellLeft = Left;
    p.DataCellWidth = Width;
    f.Column(I)->SetRowPlacement(p);
  }
  vd::TDBGridColumnsVd* Columns() const { return f.Grid->Columns(); }
  vd::TColumnVd* C(int I) const { return f.Column(I); }
  TColumnsGridFixture f{5, true};
};

// A B / C D, in that collection order.
TEST_F(DBGridRowPanelOrder, LeftToRightMovesWrapAcrossLines) {
  f.Grid->RowPanel()->SetActive(true);
  Place(0, 0, 0);
  Place(1, 50, 0);
  Place(2, 0, 21);
  Place(3, 50, 21);
  f.Column(4)->SetVisible(false);
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(0), true, true, true), C(1));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(1), true, true, true), C(2));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(2), false, true, true), C(1));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(1), true, false, true), C(1));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(3), true, true, true), C(3));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(0), false, true, true), C(0));
  // A column that takes no tab stop is passed over, unless tab stops do not matter.
  f.Column(1)->SetReadOnly(true);
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(0), true, true, true), C(2));
  EXPECT_EQ(Columns()->GetNextHorzColumn(C(0), true, true, false), C(1));
  // Tab follows the lines only in left-to-right mode.
  f.Column(1)->SetReadOnly(false);
  EXPECT_EQ(Columns()->GetNextTabColumn(C(1), true), C(2));
  f.Grid->RowPanel()->SetTabNavigationType(vd::rpntLeftToRightPriorityVd);
  EXPECT_EQ(Columns()->GetNextTabColumn(C(1), true), C(2));
  EXPECT_EQ(Columns()->GetNextTabColumn(C(3), true), C(3));
}

TEST_F(DBGridRowPanelOrder, DownReachesOnlyALineBelowTheColumnsBottom) {
  struct Case {
    int TopOfC;
    int Expected;
  };
  const Case cases[] = {{21, 2}, {20, 0}, {10, 0}};
  for (const Case& c : cases) {
    Place(0, 0, 0);
    Place(1, 50, 0);
    Place(2, 0, c.TopOfC);
    Place(3, 50, c.TopOfC);
    EXPECT_EQ(Columns()->GetNextVertColumn(C(0), true), C(c.Expected)) << c.TopOfC;
  }
}

// A B / E (both wide) / C D, with a gap between the left and right columns (spans that
// touch overlap): a run of moves from B keeps to B's side.
TEST_F(DBGridRowPanelOrder, RepeatedUpAndDownKeepTheBaseColumn) {
  Place(0, 0, 0, 40);
  Place(1, 60, 0, 40);
  Place(4, 0, 21, 100);
  Place(2, 0, 42, 40);
  Place(3, 60, 42, 40);
  EXPECT_EQ(Columns()->GetNextVertColumn(C(1), true), C(4));
  EXPECT_EQ(Columns()->GetNextVertColumn(C(4), true), C(2));
  Columns()->SetUpDownBaseColumn(C(1));
  EXPECT_EQ(Columns()->GetNextVertColumn(C(4), true), C(3));
  EXPECT_EQ(Columns()->GetNextVertColumn(C(4), false), C(1));
  Columns()->SetUpDownBaseColumn(nullptr);
  EXPECT_EQ(Columns()->GetNextVertColumn(C(4), false), C(0));
  EXPECT_EQ(Columns()->GetBottomColumn(C(0)), C(2));
  EXPECT_EQ(Columns()->GetTopColumn(C(3)), C(0));
}

// Collection order A D C B over the lines A B / C D.
TEST_F(DBGridRowPanelOrder, FirstAndLastTabColumnsInBothTabModes) {
  f.Grid->RowPanel()->SetActive(true);
  Place(0, 0, 0);
  Place(1, 50, 21);
  Place(2, 0, 21);
  Place(3, 50, 0);
  f.Column(4)->SetVisible(false);
  struct Case {
    vd::TGridRowPanelTabNavigationTypeVd Mode;
    int First;
    int Last;
  };
  const Case cases[] = {{vd::rpntUpToDownPriorityVd, 0, 3}, {vd::rpntLeftToRightPriorityVd, 0, 1}};
  for (const Case& c : cases) {
    f.Grid->RowPanel()->SetTabNavigationType(c.Mode);
    EXPECT_EQ(Columns()->GetFirstTabColumn(), C(c.First)) << c.Mode;
    EXPECT_EQ(Columns()->GetLastTabColumn(), C(c.Last)) << c.Mode;
  }
}

// --- The grouping follows the columns.

// A grid whose columns have been loaded, as a grid read from a form has.
class TLoadedColumnsGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TLoadedColumnsGridVd, vd::TCustomDBGridVd)
 public:
  explicit TLoadedColumnsGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  using vd::TCustomDBGridVd::Loaded;
};

class DBGridColumnsGrouped : public vd_test::TMemTableGridTest<TLoadedColumnsGridVd> {};

TEST_F(DBGridColumnsGrouped, AGroupingsFootersKeepAnItemPerColumn) {
  Grid->Loaded();
  Group(1);
  vd::TGridDataGroupFooterVd* footer = Grid->DataGrouping()->Footers()->Add();
  footer->SetVisible(true);
  vd::TGridDataGroupFooterColumnItemsVd* items = footer->ColumnItems();
  ASSERT_EQ(items->Count(), 4);
  vd::TColumnVd* added = Grid->Columns()->Add();
  added->SetFieldName(u"v");
  ASSERT_EQ(items->Count(), 5);
  EXPECT_EQ(items->Items(4)->Column(), added);
  // A column gone takes its item along; the others keep theirs.
  vd::TColumnVd* second = Column(1);
  rtl::Free(Column(0));
  ASSERT_EQ(items->Count(), 4);
  EXPECT_EQ(items->Items(0)->Column(), second);
}

}  // namespace

