// The form a title's filter button drops down, as the grid opens it: the menu above the
// search box and what each of its lines does to the grid, and the checks it hands back.

#include "grids/addons/dbgrid_filter_drop_down_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/filter/title_filter_form_fixture.h"

namespace dbgrid_filter_drop_down_form_test {

using gfx::TPoint;
using vd_test::TFormGridVd;

// The custom filter dialog's stand-in: it records the column and answers as told.
vd::TColumnVd* g_dialogColumn = nullptr;
bool g_dialogAnswer = false;
rtl::String g_dialogWrites;
// A real dialog takes the focus while it runs.
ui::TWinControl* g_dialogFocus = nullptr;
// Takes the place of vd::ExecuteSimpleFilterDialog for each test. It moves the focus away first if
// a control is set for that, and writes g_dialogWrites into the column's filter only when it is to
// answer true, so a refused dialog leaves the expression as it was.
bool StandInDialog(vd::TColumnVd* Column) {
  g_dialogColumn = Column;
  if (g_dialogFocus != nullptr) g_dialogFocus->SetFocus();
  if (g_dialogAnswer) Column->STFilter()->SetExpressionStr(g_dialogWrites);
  return g_dialogAnswer;
}

// A style that notes each sort marker it draws.
class TMarkerNotingStyle : public vd::TDBGridVdStyle {
  RTL_CLASS(TMarkerNotingStyle, vd::TDBGridVdStyle)
 public:
  // Notes the direction and rectangle, then passes the call on to the inherited drawing, so the
  // marker is still painted.
  void DrawSortMarker(gfx::TCanvas* Canvas, vd::TSortMarkerStyleVd Style, vd::TColumnVd* Column,
                      vd::TSortMarkerVd Direction, bool Selected, const gfx::TRect& ARect) override {
    Markers.emplace_back(Direction, ARect);
    vd::TDBGridVdStyle::DrawSortMarker(Canvas, Style, Column, Direction, Selected, ARect);
  }
  // Grows with every marker drawn through this style, so a test clears it just before the painting
  // it wants to count.
  std::vector<std::pair<vd::TSortMarkerVd, gfx::TRect>> Markers;
};

// Bound grid with filter buttons in its titles and the custom dialog replaced. Tests open the form
// through the grid, click its lines, then read the column's filter, Applied and SortChanges to see
// what reached the grid.
class DBGridFilterDropDownFormTest : public vd_test::TBoundGridTest<TFormGridVd> {
 protected:
  DBGridFilterDropDownFormTest() {
    // Other suites put their own form in the grid layer's variable and clear it after: the
    // unit starts anew to hand the grid this one.
    vd::FinalizeDBGridFilterDropDownFormVd();
    vd::InitDBGridFilterDropDownFormVd();
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetLocation(vd::stflInTitleFilterVd);
    // Notes column 1's expression at the moment of applying, whichever column the form belongs to.
    // The size of Applied therefore counts applications, and its entries show that the expression
    // was written before the grid applied it.
    Grid->SetOnApplyFilter([this](rtl::TObject*) { Applied.push_back(Column(1)->STFilter()->ExpressionStr()); });
    Grid->SetOnSortMarkingChanged([this](rtl::TObject*) { ++SortChanges; });
    g_dialogColumn = nullptr;
    g_dialogAnswer = false;
    SavedDialog = vd::ExecuteSimpleFilterDialog;
    vd::ExecuteSimpleFilterDialog = &StandInDialog;
  }
  ~DBGridFilterDropDownFormTest() override { vd::ExecuteSimpleFilterDialog = SavedDialog; }

  vd::TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  vd::TDBGridFilterDropDownForm* F() { return vd::GetDBGridFilterDropDownForm(); }
  // Goes through the grid's own drop-down call and pumps messages before looking at the form. A
  // failed ASSERT ends only this helper, not the test that called it.
  void Open(int DataCol) {
    Grid->DropDownTitleFilter(Column(DataCol));
    H.Pump();
    ASSERT_TRUE(F()->Visible());
  }
  // Sets both conditions the sort lines depend on: the grid-wide option and column 1's title
  // button. The option set is changed in a local variable and takes effect through SetOptionsVd.
  void SetSorting(bool AutoSortMarking, bool TitleButton) {
    vd::TDBGridVdOptions options = Grid->OptionsVd();
    if (AutoSortMarking)
      options.Include(vd::dghAutoSortMarking);
    else
      options.Exclude(vd::dghAutoSortMarking);
    Grid->SetOptionsVd(options);
    Column(1)->Title()->SetTitleButton(TitleButton);
  }
  void ClickLine(vd::TMenuButtonVd* Button) { H.Click(Button->Handle()); }
  // Finds the first list row whose text equals Value, or -1. Callers pass the result on untested,
  // so they must ask for a value the list holds.
  rtl::Integer RowOf(const rtl::String& Value) {
    vd::TCustomListboxVd* list = F()->FilterList();
    for (rtl::Integer row = 0; row < list->Items()->Count(); ++row)
      if (list->Items()->Strings(row) == Value) return row;
    return -1;
  }

  std::vector<rtl::String> Applied;
  int SortChanges = 0;
  vd::TExecuteSimpleFilterDialogProcVd SavedDialog = nullptr;
};

// Each button must carry the very item object the shared item functions return, since the
// comparison is by pointer. The third separator is expected not to exist.
TEST_F(DBGridFilterDropDownFormTest, TheUnitHandsTheGridTheFormWithTheMenuItsItemsRun) {
  ASSERT_NE(vd::GetGridFilterDropDownFormProcVd, nullptr);
  EXPECT_EQ(vd::GetGridFilterDropDownFormProcVd()->Form(), F());
  using TSpec = vd::TDDFormListboxItemVdSpec;
  EXPECT_EQ(F()->FSortButton1->ActionItem(), vd::DDFormListboxItemSort(vd::smUpVd));
  EXPECT_EQ(F()->FSortButton2->ActionItem(), vd::DDFormListboxItemSort(vd::smDownVd));
  EXPECT_EQ(F()->FClearFilterButton->ActionItem(), vd::DDFormListboxItemSpec(TSpec::ptFilterSpecItemClearFilter));
  EXPECT_EQ(F()->FClearColumnFilterButton->ActionItem(),
            vd::DDFormListboxItemSpec(TSpec::ptFilterSpecItemClearColumnFilter));
  EXPECT_EQ(F()->FCustomFilterButton->ActionItem(), vd::DDFormListboxItemSpec(TSpec::ptFilterSpecItemDialog));
  EXPECT_TRUE(F()->FLineMenuButton1->IsLine());
  EXPECT_FALSE(F()->FLineMenuButton2->Enabled());
  EXPECT_EQ(F()->FLineMenuButton2->Height(), 5);
  EXPECT_EQ(F()->FLineMenuButton3, nullptr);
  EXPECT_EQ(F()->FClearColumnFilterButton->Caption(), u"(Clear column filter)");
  EXPECT_EQ(F()->FCustomFilterButton->Caption(), u"(Custom...)");
}

struct SortLinesCase {
  bool AutoSortMarking;
  bool TitleButton;
  bool Shown;
};

// Of the four combinations only both settings on shows the sort lines. The layout is checked in
// each, because hidden lines must leave no gap above the rest of the menu.
TEST_F(DBGridFilterDropDownFormTest, TheSortLinesShowOnlyWithAutoSortMarkingOnATitleButton) {
  const SortLinesCase cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const SortLinesCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.AutoSortMarking << c.TitleButton);
    SetSorting(c.AutoSortMarking, c.TitleButton);
    Open(1);
    for (vd::TMenuButtonVd* line : {F()->FSortButton1, F()->FSortButton2, F()->FLineMenuButton1})
      EXPECT_EQ(line->Visible(), c.Shown);
    // Top of the first line after the sort group: just under the separator when the group shows,
    // else the top of the client area. With a client top of 1 and the group hidden, the clear line
    // is expected at 1.
    const int firstTop =
        c.Shown ? F()->FLineMenuButton1->Top() + F()->FLineMenuButton1->Height() : F()->ControlClientRect().Top;
    if (c.Shown) {
      EXPECT_EQ(F()->FSortButton1->Top(), F()->ControlClientRect().Top);
    }
    EXPECT_EQ(F()->FClearFilterButton->Top(), firstTop);
    EXPECT_EQ(F()->FClearColumnFilterButton->Top(), firstTop + F()->MenuItemHeight());
    // The search box below the menu, and the list below it.
    EXPECT_EQ(F()->SearchEdit()->Top(), F()->FLineMenuButton2->Top() + F()->FLineMenuButton2->Height() + 5);
    EXPECT_EQ(F()->FilterList()->Top(), F()->SearchEdit()->Top() + F()->SearchEdit()->Height() + 5);
    EXPECT_EQ(F()->FilterList()->Top() + F()->FilterList()->Height(), F()->Panel1->Top());
    // Closes the form so that the next case opens it afresh with its own settings.
    H.Click(F()->bCancel->Handle());
    H.Pump();
  }
}

// Row 3 is checked before the click, so an expression left empty shows that the pending check was
// dropped and not written on closing. Column 2's filter must survive.
TEST_F(DBGridFilterDropDownFormTest, ClearColumnFilterEmptiesItAppliesAndClosesWithoutTheChecks) {
  Column(1)->STFilter()->SetExpressionStr(u"= 1");
  Column(2)->STFilter()->SetExpressionStr(u"= 2");
  Open(1);
  F()->SetRowChecked(RowOf(u"3"), true);
  ClickLine(F()->FClearColumnFilterButton);
  EXPECT_EQ(Column(1)->STFilter()->ExpressionStr(), u"");
  EXPECT_EQ(Column(2)->STFilter()->ExpressionStr(), u"= 2");
  EXPECT_EQ(Applied, (std::vector<rtl::String>{u""}));
  EXPECT_FALSE(F()->Visible());
  EXPECT_EQ(Grid->TitleHeaderPart()->FilterForm(), nullptr);
}

// Two columns are emptied but the filter is applied once, not once per column.
TEST_F(DBGridFilterDropDownFormTest, ClearFilterEmptiesEveryColumnAndApplies) {
  Column(1)->STFilter()->SetExpressionStr(u"= 1");
  Column(2)->STFilter()->SetExpressionStr(u"= 2");
  Open(1);
  ClickLine(F()->FClearFilterButton);
  EXPECT_EQ(Column(1)->STFilter()->ExpressionStr(), u"");
  EXPECT_EQ(Column(2)->STFilter()->ExpressionStr(), u"");
  EXPECT_EQ(Applied.size(), 1u);
  EXPECT_FALSE(F()->Visible());
}

struct DialogCase {
  bool Answer;
  bool InstantApply;
  std::u16string Expression;
  // How often the grid should apply the filter: once only if the dialog is accepted and
  // InstantApply is on.
  size_t Applications;
};

TEST_F(DBGridFilterDropDownFormTest, CustomRunsTheDialogAndTheGridTakesTheFocusWhateverItAnswers) {
  // A refused dialog keeps "= 1" and applies nothing even with InstantApply on; an accepted one
  // writes ">0", which is applied only in the third case.
  const DialogCase cases[] = {{false, true, u"= 1", 0}, {true, false, u">0", 0}, {true, true, u">0", 1}};
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Answer << c.InstantApply);
    Applied.clear();
    Grid->STFilter()->SetInstantApply(c.InstantApply);
    Column(1)->STFilter()->SetExpressionStr(u"= 1");
    g_dialogAnswer = c.Answer;
    g_dialogWrites = u">0";
    // The dialog moves the focus to this edit, so finding the grid focused afterwards shows that
    // the focus was brought back and had not simply stayed there.
    g_dialogFocus = Make<ui::TEdit>(0, 200, 80, 20);
    Grid->SetFocus();
    Open(1);
    // A pending check that must not reach the filter: the expression is expected to be exactly
    // what the dialog left.
    F()->SetRowChecked(RowOf(u"2"), true);
    ClickLine(F()->FCustomFilterButton);
    EXPECT_EQ(g_dialogColumn, Column(1));
    EXPECT_EQ(Column(1)->STFilter()->ExpressionStr(), c.Expression);
    EXPECT_EQ(Applied.size(), c.Applications);
    EXPECT_FALSE(F()->Visible());
    EXPECT_TRUE(Grid->Focused());
    // The fixture's constructor does not reset this pointer, so it is cleared here before another
    // test's dialog could focus a control of this one.
    g_dialogFocus = nullptr;
    H.Pump();
  }
}

TEST_F(DBGridFilterDropDownFormTest, OrderByAscendingMarksTheTitleAndHandsTheChangeToTheGrid) {
  SetSorting(true, true);
  Open(1);
  ClickLine(F()->FSortButton1);
  EXPECT_EQ(Column(1)->Title()->SortMarker(), vd::smUpVd);
  EXPECT_EQ(SortChanges, 1);
  EXPECT_FALSE(F()->Visible());
  // Sorting closes the form without applying a filter.
  EXPECT_TRUE(Applied.empty());
  Open(1);
  ClickLine(F()->FSortButton2);
  EXPECT_EQ(Column(1)->Title()->SortMarker(), vd::smDownVd);
  EXPECT_EQ(SortChanges, 2);
}

TEST_F(DBGridFilterDropDownFormTest, OkHandsTheCheckedValuesToTheGridWhichFiltersAndApplies) {
  Column(1)->STFilter()->SetExpressionStr(u"= 1");
  Open(1);
  // The grid checked the value of its filter.
  EXPECT_TRUE(F()->RowChecked(RowOf(u"1")));
  // Clicks halfway down the row of value 3, as a user would, which adds its check to the one
  // already on 1. A row from 40 to 60 is clicked at 50.
  H.Click(
      F()->FilterList()->Handle(),
      TPoint{30, (F()->FilterList()->ItemRect(RowOf(u"3")).Top + F()->FilterList()->ItemRect(RowOf(u"3")).Bottom) / 2});
  H.Click(F()->bOk->Handle());
  EXPECT_FALSE(F()->Visible());
  ASSERT_EQ(Applied.size(), 1u);
  // Only the quoted values are looked for, which leaves the operator and the order of the values
  // open.
  EXPECT_NE(Applied[0].find(u"'1'"), rtl::String::npos);
  EXPECT_NE(Applied[0].find(u"'3'"), rtl::String::npos);
}

TEST_F(DBGridFilterDropDownFormTest, TheApplyItemWritesTheFormsChecksAndApplies) {
  rtl::Owned<vd::TDDFormListboxItemVdSpec> apply(
      rtl::Create<vd::TDDFormListboxItemVdSpec>(vd::TDDFormListboxItemVdSpec::ptFilterApply));
  Open(1);
  F()->SetRowChecked(RowOf(u"2"), true);
  // Runs the item directly on the list, with no button clicked, so the checks must be read from
  // the form the list belongs to.
  apply->Execute(F()->FilterList(), -1);
  EXPECT_EQ(Applied.size(), 1u);
  EXPECT_NE(Column(1)->STFilter()->ExpressionStr().find(u"'2'"), rtl::String::npos);
}

TEST_F(DBGridFilterDropDownFormTest, TheSortLinesDrawTheGridStylesMarkerCentredInASquareAtTheirStart) {
  SetSorting(true, true);
  auto* style = rtl::Create<TMarkerNotingStyle>();
  Grid->SetStyle(style);
  // Detaches the style before freeing it, so the grid never holds a freed one. The scope exit also
  // covers a failed ASSERT leaving the test early.
  rtl::ScopeExit freeStyle([this, style] {
    Grid->SetStyle(nullptr);
    rtl::Free(style);
  });
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft);
    Grid->SetBiDiMode(rightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Open(1);
    // Drops the markers drawn while the form opened; only the repaints below are to count.
    style->Markers.clear();
    // The clear-filter line is repainted too, and the expected count of two shows that it draws no
    // marker.
    for (vd::TDBGridMenuButtonVd* line : {F()->FSortButton1, F()->FSortButton2, F()->FClearFilterButton}) {
      line->Invalidate();
      line->Update();
    }
    ASSERT_EQ(style->Markers.size(), 2u);
    const int side = F()->FSortButton1->Height();
    const int squareLeft = rightToLeft ? F()->FSortButton1->ClientWidth() - side : 0;
    for (size_t i = 0; i < 2; ++i) {
      const auto& [direction, rect] = style->Markers[i];
      EXPECT_EQ(direction, i == 0 ? vd::smUpVd : vd::smDownVd);
      // Compares doubled centres to stay in whole numbers: a square at 180 with side 20 gives 380.
      // A difference of 1 is half a pixel, which a marker of odd width cannot avoid.
      EXPECT_LE(std::abs(rect.Left + rect.Right - (2 * squareLeft + side)), 1);
      EXPECT_LE(std::abs(rect.Top + rect.Bottom - side), 1);
    }
    H.Click(F()->bCancel->Handle());
    H.Pump();
  }
}

TEST_F(DBGridFilterDropDownFormTest, AMenuLineLightsUnderTheMouseOnlyInTheThemedLook) {
  for (const bool themed : {false, true}) {
    SCOPED_TRACE(themed);
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetEnabled(themed);
    gfx::TStyleManager::SetActiveStyle(style);
    // Runs at the end of each pass, so the style set for one look does not outlast it.
    rtl::ScopeExit classic([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
    Open(1);
    vd::TDBGridMenuButtonVd* line = F()->FClearColumnFilterButton;
    H.MoveTo(line->Handle(), TPoint{20, line->Height() / 2});
    EXPECT_EQ(line->MouseInControl(), themed);
    EXPECT_FALSE(F()->FClearFilterButton->MouseInControl());
    // Moving to a neighbouring line must put out the first one as well as light the second.
    H.MoveTo(F()->FClearFilterButton->Handle(), TPoint{20, 2});
    EXPECT_FALSE(line->MouseInControl());
    EXPECT_EQ(F()->FClearFilterButton->MouseInControl(), themed);
    H.Click(F()->bCancel->Handle());
    H.Pump();
  }
}

TEST_F(DBGridFilterDropDownFormTest, OpenedFromAGroupingLevelsBoxTheSortLinesOrderTheLevel) {
  SetSorting(true, true);
  auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
  level->SetColumn(Column(1));
  level->SetSortOrder(vd::soAscVd);
  // Set before the form is shown, this is what ties it to the grouping level instead of the
  // column's title.
  Grid->TitleFilterList().GroupLevel = level;
  Grid->ShowTitleFilterDropDown(Column(1), Grid->CellRect(Grid->DataColToGridCol(1), 0));
  H.Pump();
  ASSERT_TRUE(F()->Visible());
  ClickLine(F()->FSortButton2);
  EXPECT_EQ(level->SortOrder(), vd::soDescVd);
  // The order went to the level, which turned from ascending to descending, so the title stays
  // unmarked.
  EXPECT_EQ(Column(1)->Title()->SortMarker(), vd::smNoneVd);
  // A title's own form marks the column again.
  Open(1);
  // Starts the count anew, so that only the click on the title's own form is measured.
  SortChanges = 0;
  ClickLine(F()->FSortButton2);
  EXPECT_EQ(Column(1)->Title()->SortMarker(), vd::smDownVd);
  EXPECT_EQ(SortChanges, 1);
}

}  // namespace dbgrid_filter_drop_down_form_test
