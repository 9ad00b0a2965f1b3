// The grid's title filter, group panel, search panel, filter row and layout keeping working on
// one grid: a group box's filter button opens the in-title form, the two panels share the top
// indent, the filter row's editor meets the cell editor and the keys, a restored layout
// reaches the filter, and the search moves the current column where the panel stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "components/base/settings_keeper.h"
#include "components/grid/inplace/inplace_edit.h"
#include "components/grid/lists/list_box.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/search/search_panel_control.h"
#include "platform/db/dataset.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"
#include "tests/grids/dbgrid/filter/title_filter_form_fixture.h"
#include "tests/support/test_values.h"

namespace vd_test {
namespace {

using gfx::TPoint;
using gfx::TRect;

// --- A group box's filter button and the in-title form.

// Notes the group boxes it paints.
class TBoxPaintingGrid : public TFormGridVd {
  RTL_CLASS(TBoxPaintingGrid, TFormGridVd)
 public:
  explicit TBoxPaintingGrid(rtl::TComponent* AOwner) : TFormGridVd(AOwner) {}
  void DrawGroupPanelBox(const gfx::TRect& Rect, vd::TDBGridVdDataGroupLevelVd* Level) override {
    BoxesDrawn.push_back(Level);
    TFormGridVd::DrawGroupPanelBox(Rect, Level);
  }
  std::vector<vd::TDBGridVdDataGroupLevelVd*> BoxesDrawn;
};

class DBGridGroupBoxFilter : public TBoundGridTest<TBoxPaintingGrid> {
 protected:
  DBGridGroupBoxFilter() {
    TheDouble = rtl::Create<TFilterFormDouble>(Owner);
    SavedFormProc = vd::GetGridFilterDropDownFormProcVd;
    vd::GetGridFilterDropDownFormProcVd = &GetDouble;
    Grid->SetBounds(0, 0, 380, 200);
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetLocation(vd::stflInTitleFilterVd);
    Grid->DataGrouping()->SetGroupPanelVisible(true);
  }
  ~DBGridGroupBoxFilter() override {
    if (TheDouble->FDynParams != nullptr) TheDouble->Finish(false);
    vd::GetGridFilterDropDownFormProcVd = SavedFormProc;
    TheDouble = nullptr;
  }
  // The real form's unit may have set it; the next suite finds it as it was.
  decltype(vd::GetGridFilterDropDownFormProcVd) SavedFormProc = nullptr;
  vd::TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  vd::TDBGridVdDataGroupLevelVd* GroupBy(int DataCol) {
    auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
    level->SetColumn(Column(DataCol));
    return level;
  }
  // The box less its frame, in the grid's client area.
  TRect Inner(vd::TDBGridVdDataGroupLevelVd* Level) {
    TRect r = Grid->GroupPanelPart()->BoxClientRect(Level);
    gfx::InflateRect(r, -1, -1);
    return r;
  }
  TPoint OnBoxButton(vd::TDBGridVdDataGroupLevelVd* Level) {
    TRect button;
    Grid->PointInTitleFilterButton(TPoint{}, Inner(Level), button, Level->Column());
    return At(Grid, Middle(button).X, Middle(button).Y);
  }
  // A sort item of the filter lists run on a list the grid owns, as its own lists are.
  void SortDescendingThroughAList() {
    rtl::Owned<vd::TCustomListboxVd> list(rtl::Create<vd::TCustomListboxVd>(Grid));
    vd::FilterListSortDescItem()->Execute(list.get(), 0);
  }
};

TEST_F(DBGridGroupBoxFilter, TheBoxButtonOpensTheColumnsFormAtTheBoxForItsLevel) {
  GroupBy(0);
  vd::TDBGridVdDataGroupLevelVd* level = GroupBy(2);
  H.Pump();
  Grid->BoxesDrawn.clear();

  H.Click(OnBoxButton(level));
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->FColumn, Column(2));
  EXPECT_EQ(Grid->TitleFilterList().Column, Column(2));
  EXPECT_EQ(Grid->TitleFilterList().GroupLevel, level);
  const TRect inner = Inner(level);
  const TPoint topLeft = At(Grid, inner.Left, inner.Top);
  EXPECT_EQ(TheDouble->ShownAt, (TRect{topLeft.X, topLeft.Y, topLeft.X + inner.Width(), topLeft.Y + inner.Height()}));
  // The box is painted again.
  H.Pump();
  EXPECT_NE(std::count(Grid->BoxesDrawn.begin(), Grid->BoxesDrawn.end(), level), 0);

  // The lists sort the level, not the column's title.
  SortDescendingThroughAList();
  EXPECT_EQ(level->SortOrder(), vd::soDescVd);
  EXPECT_EQ(Column(2)->Title()->SortMarker(), vd::smNoneVd);

  // A second press while the form is open does not open it again.
  H.MouseDown(OnBoxButton(level));
  H.MouseUp(OnBoxButton(level));
  EXPECT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->FColumn, Column(2));
}

// Under the search panel's window the band and its boxes stand lower; the button is found
// where the box is painted, and the form opens there.
TEST_F(DBGridGroupBoxFilter, UnderTheSearchWindowTheBoxButtonIsWhereTheBoxStands) {
  vd::TDBGridVdDataGroupLevelVd* level = GroupBy(1);
  Grid->SearchPanel()->SetPersistentShowing(true);
  Grid->SearchPanel()->SetEnabled(true);
  const int search = Grid->SearchPanelControl()->Height();
  ASSERT_GT(search, 0);
  ASSERT_EQ(Grid->DataGrouping()->Top(), search);
  EXPECT_EQ(Inner(level).Top, search + level->GroupPanelRect().Top + 1);

  H.Click(OnBoxButton(level));
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->FColumn, Column(1));
  EXPECT_EQ(Grid->TitleFilterList().GroupLevel, level);
  EXPECT_EQ(TheDouble->ShownAt.Top, At(Grid, 0, Inner(level).Top).Y);
}

// The level is remembered for the one opening: a title's form afterwards sorts its column.
TEST_F(DBGridGroupBoxFilter, TheLevelIsForgottenWhenItsFormCloses) {
  vd::TDBGridVdDataGroupLevelVd* level = GroupBy(1);
  H.Click(OnBoxButton(level));
  ASSERT_EQ(TheDouble->Shown, 1);
  TheDouble->Finish(false);
  EXPECT_EQ(Grid->TitleFilterList().GroupLevel, nullptr);

  // The click that closed the form reaches the grid before the mark of the close is
  // handled: it opens nothing and leaves no level.
  Grid->Perform(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(Grid->ScreenToClient(OnBoxButton(level))));
  Grid->Perform(win::WM_LBUTTONUP, 0, win::PointToLParam(Grid->ScreenToClient(OnBoxButton(level))));
  EXPECT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(Grid->TitleFilterList().GroupLevel, nullptr);
  H.Pump();

  Grid->DropDownTitleFilter(Column(0));
  ASSERT_EQ(TheDouble->Shown, 2);
  SortDescendingThroughAList();
  EXPECT_EQ(Column(0)->Title()->SortMarker(), vd::smDownVd);
  EXPECT_EQ(level->SortOrder(), vd::soAscVd);
}

// --- The search panel at the grid top and the group panel share the top indent.

class TLayoutCountingGrid : public vd::TCustomDBGridVd {
  RTL_CLASS(TLayoutCountingGrid, vd::TCustomDBGridVd)
 public:
  explicit TLayoutCountingGrid(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void Invalidate() override {
    ++Repaints;
    vd::TCustomDBGridVd::Invalidate();
  }
  // Only the outermost: a layout change lays the columns out, which asks for one inside it.
  void LayoutChanged() override {
    if (FDepth == 0) ++LayoutChanges;
    ++FDepth;
    vd::TCustomDBGridVd::LayoutChanged();
    --FDepth;
  }
  int LayoutChanges = 0;
  int Repaints = 0;

 private:
  int FDepth = 0;
};

class DBGridTopPanels : public TBoundGridTest<TLayoutCountingGrid> {
 protected:
  DBGridTopPanels() {
    Grid->SetBounds(0, 0, 380, 220);
    Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    Grid->DataGrouping()->SetGroupPanelVisible(true);
    auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
    level->SetColumn(Grid->Columns()->Columns(1));
    Search()->SetPersistentShowing(true);
    Search()->SetEnabled(true);
  }
  vd::TDBGridSearchPanelVd* Search() { return Grid->SearchPanel(); }
  vd::TDBGridSearchPanelControlVd* Window() { return Grid->SearchPanelControl(); }
  vd::TDBGridVdDataGroupsVd* Groups() { return Grid->DataGrouping(); }
  // The band's own height: five below its last box.
  int Band() { return Groups()->ActiveGroupLevel(0)->GroupPanelRect().Bottom + 5; }
  int TitlesTop() { return Grid->CellRect(Grid->IndicatorOffset(), 0).Top; }
  // The band, its box and the titles start at Top, and nothing else moves them.
  void ExpectBandAt(int Top) {
    EXPECT_EQ(Groups()->Top(), Top);
    EXPECT_EQ(Grid->GroupPanelPart()->BoxClientRect(Groups()->ActiveGroupLevel(0)).Top,
              Top + Groups()->ActiveGroupLevel(0)->GroupPanelRect().Top);
    EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), Top + Band());
    EXPECT_EQ(TitlesTop(), Top + Band());
  }
};

TEST_F(DBGridTopPanels, TheBandStandsUnderTheSearchWindowAndTheTitlesUnderBoth) {
  // The filter row's editor stands in its cell under the titles wherever they go.
  Grid->STFilter()->SetVisible(true);
  Grid->StartFilterEdit(0);
  vd::TInplaceFilterEditVd* editor = Grid->FilterEdit();
  ASSERT_TRUE(editor != nullptr && editor->Visible());
  const auto editorBelowCell = [&] {
    return editor->Top() - Grid->CellRect(Grid->DataColToGridCol(0), Grid->TopDataOffset() - 1).Top;
  };
  const int editorOffset = editorBelowCell();
  ASSERT_TRUE(Window()->Visible());
  const int search = Window()->Height();
  ASSERT_GT(search, 0);
  EXPECT_EQ(search, Window()->CalcAutoHeight());
  EXPECT_EQ(Window()->Top(), 0);
  ExpectBandAt(search);

  struct TCase {
    const char* What;
    void (*Change)(vd::TDBGridSearchPanelVd*);
    void (*Back)(vd::TDBGridSearchPanelVd*);
  } const cases[] = {
      {"hidden", [](vd::TDBGridSearchPanelVd* S) { S->SetEnabled(false); },
       [](vd::TDBGridSearchPanelVd* S) { S->SetEnabled(true); }},
      {"in the extra panel", [](vd::TDBGridSearchPanelVd* S) { S->SetLocation(vd::splHorzScrollBarExtraPanelVd); },
       [](vd::TDBGridSearchPanelVd* S) { S->SetLocation(vd::splGridTopVd); }},
      {"external", [](vd::TDBGridSearchPanelVd* S) { S->SetLocation(vd::splExternal); },
       [](vd::TDBGridSearchPanelVd* S) { S->SetLocation(vd::splGridTopVd); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->LayoutChanges = 0;
    c.Change(Search());
    ExpectBandAt(0);
    EXPECT_EQ(Grid->LayoutChanges, 1);
    EXPECT_EQ(editorBelowCell(), editorOffset);

    Grid->LayoutChanges = 0;
    c.Back(Search());
    EXPECT_TRUE(Window()->Visible());
    EXPECT_EQ(Window()->Parent(), Grid);
    ExpectBandAt(search);
    EXPECT_EQ(Grid->LayoutChanges, 1);
    EXPECT_EQ(editorBelowCell(), editorOffset);
  }
}

// The band coming and going moves the titles, the filter row and its open editor with it.
TEST_F(DBGridTopPanels, TheFilterEditorFollowsTheBandComingAndGoing) {
  Grid->STFilter()->SetVisible(true);
  Grid->StartFilterEdit(1);
  vd::TInplaceFilterEditVd* editor = Grid->FilterEdit();
  ASSERT_TRUE(editor != nullptr && editor->Visible());
  const auto filterCellTop = [&] { return Grid->CellRect(Grid->DataColToGridCol(1), Grid->TopDataOffset() - 1).Top; };
  const int offset = editor->Top() - filterCellTop();
  const int search = Window()->Height();
  for (bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    Groups()->SetGroupPanelVisible(visible);
    EXPECT_EQ(TitlesTop(), visible ? search + Band() : search);
    EXPECT_EQ(editor->Top() - filterCellTop(), offset);
    EXPECT_TRUE(editor->Visible());
  }
}

// A band without boxes keeps its hint's height under the window as well.
TEST_F(DBGridTopPanels, AnEmptyBandStandsUnderTheSearchWindow) {
  Groups()->GroupLevels()->Clear();
  const int search = Window()->Height();
  const vd::TDBGridGroupPanelMeasuresVd m = Grid->GroupPanelPart()->Measures();
  const int band = static_cast<int>(m.Gap + m.TextHeight + Grid->Interlinear() + 8);
  EXPECT_EQ(Groups()->Top(), search);
  EXPECT_EQ(TitlesTop(), search + band);
  Search()->SetEnabled(false);
  EXPECT_EQ(TitlesTop(), band);
}

// --- The filter row beside the cell editor, and the keys that reach either filter.

class DBGridFilterRowPanel : public TRowPanelTest<TRowPanelGridVd> {};

// In a row panel both editors stand on the column's sub-cell: the filter editor over its
// whole sub-cell in the filter row, the cell editor on its data part in the current row.
// Showing the cell editor ends filter editing and keeps the typed filter.
TEST_F(DBGridFilterRowPanel, TheCellEditorTakesOverTheColumnFromTheFilterEditor) {
  TRowPanelGridVd* grid = MakePanel({{0, 1, 60}, {0, 1, 80}, {1, 1, 50}});
  grid->SetOptions(grid->Options() + vd::TDBGridOptions{vd::dgEditing});
  grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
  grid->STFilter()->SetVisible(true);
  grid->RecalcRowLayout();
  grid->SetFocus();
  H.Pump();
  const vd::TColumnVdInRowPanelPlacement& p = grid->Columns()->Columns(2)->RowPlacement();

  grid->StartFilterEdit(2);
  vd::TInplaceFilterEditVd* filterEdit = grid->FilterEdit();
  ASSERT_TRUE(filterEdit != nullptr && filterEdit->Visible());
  const gfx::TPoint filterOrigin = grid->RowPanelCellOrigin(grid->TopDataOffset() - 1);
  EXPECT_EQ(filterEdit->BoundsRect(), (TRect{filterOrigin.X + p.Left + 1, filterOrigin.Y + p.Top,
                                             filterOrigin.X + p.Left + p.Width, filterOrigin.Y + p.Top + p.Height}));
  filterEdit->SetText(u"> 1");

  grid->ShowEditor();
  EXPECT_FALSE(grid->FilterEditMode());
  EXPECT_FALSE(filterEdit->Visible());
  EXPECT_EQ(grid->Columns()->Columns(2)->STFilter()->ExpressionStr(), u"> 1");
  EXPECT_EQ(grid->SelectedIndex(), 2);
  vd::TInplaceEdit* cellEdit = grid->InplaceEditor();
  ASSERT_TRUE(cellEdit != nullptr && cellEdit->Visible());
  const gfx::TPoint rowOrigin = grid->RowPanelCellOrigin(grid->Row());
  EXPECT_EQ(cellEdit->BoundsRect(),
            (TRect{rowOrigin.X + p.DataCellLeft, rowOrigin.Y + p.Top, rowOrigin.X + p.DataCellLeft + p.DataCellWidth,
                   rowOrigin.Y + p.Top + p.Height}));
}

class DBGridFilterKeys : public TBoundGridTest<TFormGridVd> {
 protected:
  DBGridFilterKeys() {
    TheDouble = rtl::Create<TFilterFormDouble>(Owner);
    SavedFormProc = vd::GetGridFilterDropDownFormProcVd;
    vd::GetGridFilterDropDownFormProcVd = &GetDouble;
    Grid->STFilter()->SetVisible(true);
  }
  ~DBGridFilterKeys() override {
    if (TheDouble->FDynParams != nullptr) TheDouble->Finish(false);
    vd::GetGridFilterDropDownFormProcVd = SavedFormProc;
    TheDouble = nullptr;
  }
  // The real form's unit may have set it; the next suite finds it as it was.
  decltype(vd::GetGridFilterDropDownFormProcVd) SavedFormProc = nullptr;
};

// Ctrl+T drops the selected column's form down only where the filter is in the titles; Up at
// the first record enters the filter row only where the row is under them.
TEST_F(DBGridFilterKeys, EachFilterPlaceAnswersItsOwnKey) {
  struct TCase {
    const char* What;
    vd::TSTFilterLocationVd Location;
    int Key;
    int Shift;
    bool FormOpens;
    bool RowEdits;
  } const cases[] = {
      {"Ctrl+T, in the titles", vd::stflInTitleFilterVd, 'T', win::headless::ksCtrl, true, false},
      {"Ctrl+T, under the titles", vd::stflUnderTitleFilterVd, 'T', win::headless::ksCtrl, false, false},
      {"Up, in the titles", vd::stflInTitleFilterVd, win::VK_UP, 0, false, false},
      {"Up, under the titles", vd::stflUnderTitleFilterVd, win::VK_UP, 0, false, true},
      {"Ctrl+Up, under the titles", vd::stflUnderTitleFilterVd, win::VK_UP, win::headless::ksCtrl, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->StopFilterEdit();
    Grid->STFilter()->SetLocation(c.Location);
    Grid->DataLink()->DataSet()->First();
    Grid->SetSelectedIndex(2);
    Grid->SetFocus();
    const int shown = TheDouble->Shown;
    H.Press(static_cast<win::WORD>(c.Key), c.Shift);
    EXPECT_EQ(TheDouble->Shown - shown, c.FormOpens ? 1 : 0);
    if (c.FormOpens) {
      EXPECT_EQ(TheDouble->FColumn, Grid->Columns()->Columns(2));
    }
    EXPECT_EQ(Grid->FilterEditMode(), c.RowEdits);
    if (c.RowEdits) {
      EXPECT_EQ(Grid->FilterCol(), 2);
    }
    EXPECT_EQ(Grid->DataLink()->DataSet()->RecNo(), 1);
    if (TheDouble->FDynParams != nullptr) TheDouble->Finish(false);
    H.Pump();
  }
}

// --- A restored layout reaches the filter row and the search panel.

class DBGridRestoredLayout : public TBoundGridTest<TLayoutCountingGrid> {
 protected:
  DBGridRestoredLayout() {
    Grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
    Grid->STFilter()->SetVisible(true);
    Grid->SetFocus();
  }
  vd::TSTColumnFilterVd* Filter(int DataCol) { return Grid->Columns()->Columns(DataCol)->STFilter(); }
  rtl::Owned<vd::TSettingsKeeperVd> Keeper{rtl::Create<vd::TSettingsKeeperVd>()};
};

// The filter editor open on a column whose text is restored shows the restored text, and the
// one applying sees it: the editor's old text must not be parsed back over it.
TEST_F(DBGridRestoredLayout, RestoredFilterTextsAreAppliedOnceAndShownInTheOpenEditor) {
  Filter(0)->SetExpressionStr(u"> 1");
  Filter(1)->SetExpressionStr(u"2");
  Grid->WriteSettings(Keeper.get(), {}, {vd::cskoColSTFilterVd});
  Filter(0)->SetExpressionStr(u"");
  Filter(1)->SetExpressionStr(u"");
  Grid->StartFilterEdit(0);
  vd::TInplaceFilterEditVd* editor = Grid->FilterEdit();
  ASSERT_TRUE(editor != nullptr && editor->Visible());
  ASSERT_EQ(editor->Text(), u"");

  std::vector<rtl::String> applied;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { applied.push_back(Filter(0)->ExpressionStr()); });
  Grid->ReadSettings(Keeper.get(), {}, {vd::cskoColSTFilterVd});
  EXPECT_EQ(applied, std::vector<rtl::String>{u"> 1"});
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"> 1");
  EXPECT_EQ(Filter(1)->ExpressionStr(), u"2");
  EXPECT_TRUE(Grid->FilterEditMode());
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Text(), u"> 1");

  // Leaving the editor keeps the restored text.
  Grid->StopFilterEdit();
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"> 1");
}

// Without an active link nothing is applied, and the open editor still shows what was read.
TEST_F(DBGridRestoredLayout, AFilterTextRestoredWithoutDataIsShownButNotApplied) {
  Filter(0)->SetExpressionStr(u"3");
  Grid->WriteSettings(Keeper.get(), {}, {vd::cskoColSTFilterVd});
  Filter(0)->SetExpressionStr(u"");
  Grid->StartFilterEdit(0);
  Table.DataSet->Close();
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  Grid->ReadSettings(Keeper.get(), {}, {vd::cskoColSTFilterVd});
  EXPECT_EQ(applies, 0);
  ASSERT_TRUE(Grid->FilterEditMode());
  EXPECT_EQ(Grid->FilterEdit()->Text(), u"3");
  Grid->StopFilterEdit();
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"3");
}

// The panel's options come back through its own writers: the grid repaints with them, and the
// panel's window keeps its place.
TEST_F(DBGridRestoredLayout, RestoredSearchPanelOptionsRepaintWithoutMovingTheWindow) {
  vd::TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  panel->SetPersistentShowing(true);
  panel->SetEnabled(true);
  panel->SetSearchScope(vd::gssCurrentColumnVd);
  panel->SetCaseSensitive(true);
  panel->SetWholeWords(true);
  panel->SetCellBeginsWithMode(true);
  const vd::TDBGridVdSettingsKeeperOptions options{vd::gskoSearchPanelScopesVd, vd::gskoSearchPanelCaseSensitiveVd,
                                                   vd::gskoSearchPanelWholeWordsVd, vd::gskoSearchPanelBeginsWithVd};
  Grid->WriteSettings(Keeper.get(), options, {});
  panel->SetSearchScope(vd::gssEntireGridVd);
  panel->SetCaseSensitive(false);
  panel->SetWholeWords(false);
  panel->SetCellBeginsWithMode(false);
  const TRect window = Grid->SearchPanelControl()->BoundsRect();
  ASSERT_TRUE(Grid->SearchPanelControl()->Visible());
  const rtl::Integer topIndent = Grid->OutBoundaryData()->TopIndent();

  vd::TSettingsKeeperVd* stored = nullptr;
  ASSERT_TRUE(Keeper->TryGetSubsettingsValue(u"SearchPanel", stored));
  Grid->Repaints = 0;
  Grid->LayoutChanges = 0;
  Grid->ReadSearchPanelSettings(stored, options);
  EXPECT_EQ(panel->SearchScope(), vd::gssCurrentColumnVd);
  EXPECT_TRUE(panel->CaseSensitive());
  EXPECT_TRUE(panel->WholeWords());
  EXPECT_TRUE(panel->CellBeginsWithMode());
  EXPECT_GT(Grid->Repaints, 0);
  EXPECT_EQ(Grid->LayoutChanges, 0);
  EXPECT_TRUE(Grid->SearchPanelControl()->Visible());
  EXPECT_EQ(Grid->SearchPanelControl()->BoundsRect(), window);
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), topIndent);
}

// --- The search editor mode shows the panel's window where the panel stands.

class DBGridSearchEditorMode : public TBoundGridTest<TLayoutCountingGrid> {
 protected:
  DBGridSearchEditorMode() {
    // Wide enough for the navigator to take the window in beside its buttons.
    Grid->SetBounds(0, 0, 390, 200);
    Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    // The window comes with the editing and goes with it.
    Grid->SearchPanel()->SetPersistentShowing(false);
    Grid->SearchPanel()->SetEnabled(true);
    Grid->SetSelectedIndex(2);
    Grid->SetFocus();
  }
  vd::TDBGridSearchPanelVd* Panel() { return Grid->SearchPanel(); }
  vd::TDBGridSearchPanelControlVd* Window() { return Grid->SearchPanelControl(); }
  vd::TDBGridVdNavigatorPanel* Nav() { return Grid->HorzScrollBarPanelControl()->ExtraPanel(); }
};

TEST_F(DBGridSearchEditorMode, AtTheGridTopTheWindowComesOverTheTitlesAndGoesAgain) {
  ASSERT_FALSE(Window()->Visible());
  Grid->SetSearchEditorMode(true);
  EXPECT_TRUE(Panel()->Active());
  EXPECT_EQ(Panel()->FoundColumnIndex(), 2);
  EXPECT_EQ(Grid->SelectedIndex(), 2);
  ASSERT_TRUE(Window()->Visible());
  EXPECT_EQ(Window()->Parent(), Grid);
  EXPECT_EQ(Window()->BoundsRect().Top, 0);
  EXPECT_EQ(Window()->Height(), Window()->CalcAutoHeight());
  EXPECT_EQ(Grid->CellRect(Grid->IndicatorOffset(), 0).Top, Window()->Height());
  EXPECT_TRUE(Window()->FindEditor()->Focused());
  EXPECT_TRUE(Grid->SearchEditorMode());

  // Left without a text, the window goes and the titles come back up.
  Grid->SetSearchEditorMode(false);
  EXPECT_FALSE(Panel()->Active());
  EXPECT_FALSE(Window()->Visible());
  EXPECT_EQ(Grid->CellRect(Grid->IndicatorOffset(), 0).Top, 0);
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(DBGridSearchEditorMode, InTheExtraPanelTheNavigatorHostsTheWindow) {
  Panel()->SetLocation(vd::splHorzScrollBarExtraPanelVd);
  const int navWidth = Nav()->Width();
  Grid->SetSearchEditorMode(true);
  EXPECT_TRUE(Panel()->Active());
  EXPECT_EQ(Panel()->FoundColumnIndex(), 2);
  ASSERT_TRUE(Window()->Visible());
  EXPECT_EQ(Nav()->SearchPanelControl(), Window());
  EXPECT_EQ(Window()->Parent(), Nav());
  EXPECT_GT(Nav()->Width(), navWidth);
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), 0);
  EXPECT_TRUE(Window()->FindEditor()->Focused());

  Grid->SetSearchEditorMode(false);
  EXPECT_FALSE(Window()->Visible());
  EXPECT_EQ(Nav()->Width(), navWidth);
}

// The window coming over the titles lays the grid out again, and the filter editor moved with
// it must leave the keyboard to the find editor.
TEST_F(DBGridSearchEditorMode, TheFilterEditorMovedByTheWindowLeavesTheKeyboardToTheFindEditor) {
  Grid->STFilter()->SetVisible(true);
  Grid->StartFilterEdit(1);
  vd::TInplaceFilterEditVd* editor = Grid->FilterEdit();
  ASSERT_TRUE(editor != nullptr && editor->Visible());
  ASSERT_TRUE(editor->Focused());
  const int top = editor->Top();

  Grid->SetSearchEditorMode(true);
  H.Pump();
  EXPECT_EQ(editor->Top(), top + Window()->Height());
  EXPECT_TRUE(Window()->FindEditor()->Focused());
  EXPECT_FALSE(editor->Focused());
}

}  // namespace
}  // namespace vd_test
