// The title filter row under the titles: its one editor, how the keys, the mouse and the grid
// open, move and close it, and what Enter and ClearFilter do to the column filters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/grid_types.h"
#include "components/grid/inplace/inplace_edit.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using win::headless::ksCtrl;
using win::headless::ksShift;

// What a cell editor fetched of the grid's last press, and the time of the message it
// fetched it in.
struct TFetchedPress {
  gfx::TPoint Pos;
  rtl::Integer Time;
  rtl::Integer MessageTime;
};

// Counts its repaints, notes what its editors fetch of its presses, and lets a test call the
// link's reaction.
class TFilterRowGrid : public vd::TCustomDBGridVd {
 public:
  using vd::TCustomDBGridVd::LinkActive;
  using vd::TCustomDBGridVd::TCustomDBGridVd;
  void Invalidate() override {
    ++Repaints;
    vd::TCustomDBGridVd::Invalidate();
  }
  void FetchDownMouseMessage(gfx::TPoint& Pos, rtl::Integer& Time) override {
    vd::TCustomDBGridVd::FetchDownMouseMessage(Pos, Time);
    Fetched.push_back({Pos, Time, static_cast<rtl::Integer>(win::GetMessageTime())});
  }
  int Repaints = 0;
  std::vector<TFetchedPress> Fetched;
};

class FilterRowTest : public TBoundGridTest<TFilterRowGrid> {
 protected:
  FilterRowTest() {
    Grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
    Grid->STFilter()->SetVisible(true);
    Grid->SetOptions(Grid->Options() + vd::TDBGridOptions{vd::dgTabs});
    Grid->SetFocus();
    H.Pump();
  }
  vd::TInplaceFilterEditVd* Edit() const { return Grid->FilterEdit(); }
  vd::TSTColumnFilterVd* Filter(int DataCol) const { return Grid->Columns()->Columns(DataCol)->STFilter(); }
  bool Editing(int DataCol) const {
    return Grid->FilterEditMode() && Grid->FilterCol() == DataCol && Edit() != nullptr && Edit()->Visible();
  }
  // Opens the editor on DataCol with Text in it and the selection given.
  void EditAt(int DataCol, const rtl::String& Text = {}, int SelStart = 0, int SelLength = 0) {
    Grid->StartFilterEdit(DataCol);
    ASSERT_TRUE(Editing(DataCol));
    Edit()->SetText(Text);
    Edit()->SetSelStart(SelStart);
    Edit()->SetSelLength(SelLength);
  }
  gfx::TPoint FilterCellCentre(int DataCol) const {
    const gfx::TRect r = Grid->CellRect(Grid->DataColToGridCol(DataCol), Grid->TopDataOffset() - 1);
    return gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

TEST_F(FilterRowTest, EditingStartsOnlyOnACellOfAVisibleRowUnderTheTitles) {
  struct TCase {
    const char* Name;
    bool RowVisible;
    vd::TSTFilterLocationVd Location;
    bool ColumnFilterVisible;
    bool Starts;
  } const cases[] = {
      {"shown under the titles", true, vd::stflUnderTitleFilterVd, true, true},
      {"row hidden", false, vd::stflUnderTitleFilterVd, true, false},
      {"row inside the titles", true, vd::stflInTitleFilterVd, true, false},
      {"column filter hidden", true, vd::stflUnderTitleFilterVd, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->StopFilterEdit();
    Grid->STFilter()->SetVisible(c.RowVisible);
    Grid->STFilter()->SetLocation(c.Location);
    Filter(1)->SetVisible(c.ColumnFilterVisible);
    Grid->StartFilterEdit(1);
    EXPECT_EQ(Grid->FilterEditMode(), c.Starts);
    EXPECT_EQ(Editing(1), c.Starts);
    if (c.Starts) {
      // The editor stands in the filter cell, one pixel in from its left edge, and has the
      // keyboard.
      const gfx::TRect cell = Grid->CellRect(Grid->DataColToGridCol(1), Grid->TopDataOffset() - 1);
      EXPECT_EQ(Edit()->Left(), cell.Left + 1);
      EXPECT_EQ(Edit()->Top(), cell.Top);
      EXPECT_TRUE(Edit()->Focused());
    }
  }
}

TEST_F(FilterRowTest, TabWalksTheFilterCellsWrappingOnceAndDoesNothingWithNoneAhead) {
  struct TCase {
    const char* Name;
    int From;
    std::vector<int> HiddenFilters;
    int Shift;
    int To;
  } const cases[] = {
      {"next", 0, {}, 0, 1},
      {"last wraps to the first", 2, {}, 0, 0},
      {"wraps past a filter-less first", 2, {0}, 0, 1},
      {"wraps back to itself", 2, {0, 1}, 0, 2},
      {"none ahead", 0, {1, 2}, 0, 0},
      {"Shift on the first wraps to the last", 0, {}, ksShift, 2},
      {"Shift skips a filter-less column", 2, {1}, ksShift, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int i = 0; i < 3; ++i) Filter(i)->SetVisible(true);
    for (int i : c.HiddenFilters) Filter(i)->SetVisible(false);
    EditAt(c.From);
    H.Press(win::VK_TAB, c.Shift);
    EXPECT_TRUE(Editing(c.To));
    EXPECT_TRUE(Edit()->Focused());
  }
}

TEST_F(FilterRowTest, ArrowsHomeAndEndLeaveTheCellAtTheTextsEdgesOrWithCtrl) {
  struct TCase {
    const char* Name;
    int From;
    int SelStart;
    int SelLength;
    win::WORD Key;
    int Shift;
    int To;
  } const cases[] = {
      {"Left at the start", 1, 0, 0, win::VK_LEFT, 0, 0},
      {"Left with all selected", 1, 0, 2, win::VK_LEFT, 0, 0},
      {"Left inside the text", 1, 1, 0, win::VK_LEFT, 0, 1},
      {"Left with a part selected", 1, 0, 1, win::VK_LEFT, 0, 1},
      {"Ctrl+Left inside the text", 2, 1, 0, win::VK_LEFT, ksCtrl, 0},
      {"Right at the end", 1, 2, 0, win::VK_RIGHT, 0, 2},
      {"Right inside the text", 1, 1, 0, win::VK_RIGHT, 0, 1},
      {"Right on the last column wraps", 2, 2, 0, win::VK_RIGHT, 0, 0},
      {"Ctrl+Right inside the text", 0, 1, 0, win::VK_RIGHT, ksCtrl, 2},
      {"Home at the start", 2, 0, 0, win::VK_HOME, 0, 0},
      {"Home inside the text", 2, 1, 0, win::VK_HOME, 0, 2},
      {"Ctrl+Home inside the text", 2, 1, 0, win::VK_HOME, ksCtrl, 0},
      {"End at the end", 0, 2, 0, win::VK_END, 0, 2},
      {"End inside the text", 0, 1, 0, win::VK_END, 0, 0},
      {"Ctrl+End inside the text", 0, 1, 0, win::VK_END, ksCtrl, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EditAt(c.From, u"12", c.SelStart, c.SelLength);
    H.Press(c.Key, c.Shift);
    EXPECT_TRUE(Editing(c.To));
    // The cell left keeps the text typed into it.
    if (c.To != c.From) { EXPECT_EQ(Filter(c.From)->ExpressionStr(), u"12"); }
  }
}

TEST_F(FilterRowTest, UpStaysInTheRowDownGoesBackToTheDataAndF2PutsTheCaretAtTheEnd) {
  Grid->DataLink()->DataSet()->MoveBy(2);
  const rtl::Integer record = Grid->DataLink()->DataSet()->RecNo();
  EditAt(1, u"123", 0, 3);
  H.Press(win::VK_UP);
  EXPECT_TRUE(Editing(1));
  EXPECT_EQ(Grid->DataLink()->DataSet()->RecNo(), record);

  H.Press(win::VK_F2);
  EXPECT_EQ(Edit()->SelStart(), 3);
  EXPECT_EQ(Edit()->SelLength(), 0);

  H.Press(win::VK_DOWN);
  EXPECT_FALSE(Grid->FilterEditMode());
  EXPECT_FALSE(Edit()->Visible());
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_EQ(Filter(1)->ExpressionStr(), u"123");
  // Back at the first record in view: here every record is.
  EXPECT_EQ(Grid->DataLink()->DataSet()->RecNo(), 1);
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(FilterRowTest, AClickOnAFilterCellOpensTheEditorThere) {
  Filter(2)->SetExpressionStr(u">1");
  H.Click(Grid->Handle(), FilterCellCentre(2));
  EXPECT_TRUE(Editing(2));
  EXPECT_TRUE(Edit()->Focused());
  EXPECT_EQ(Edit()->Text(), u">1");
  // A click on a cell whose filter is hidden is the grid's own.
  Grid->StopFilterEdit();
  Filter(0)->SetVisible(false);
  H.Click(Grid->Handle(), FilterCellCentre(0));
  EXPECT_FALSE(Grid->FilterEditMode());
}

TEST_F(FilterRowTest, TheEditorAClickOpensIsHandedThatPressAndAClickOnTheEditorFindsItOnce) {
  // A time of 0 reads as no press: the clock stands well past it.
  H.Advance(1000);
  const gfx::TPoint point = FilterCellCentre(1);
  const gfx::TPoint screen = Grid->ClientToScreen(point);
  H.Click(Grid->Handle(), point);
  ASSERT_TRUE(Editing(1));
  // The press handed on to the editor it opened is that press: no earlier one is there.
  ASSERT_EQ(Grid->Fetched.size(), 1u);
  EXPECT_EQ(Grid->Fetched[0].Time, 0);
  // A click on the editor soon after finds the press that opened it, in screen coordinates,
  // with its message time, which goes with that fetch.
  Grid->Fetched.clear();
  H.Click(Grid->Handle(), point);
  ASSERT_EQ(Grid->Fetched.size(), 1u);
  EXPECT_EQ(Grid->Fetched[0].Pos, screen);
  EXPECT_NE(Grid->Fetched[0].Time, 0);
  EXPECT_EQ(Grid->Fetched[0].Time, Grid->Fetched[0].MessageTime) << "the clock stood still between the clicks";
  ui::TPoint pos;
  int time = -1;
  Grid->GetEditorMouseDownInfo(pos, time);
  EXPECT_EQ(time, 0);
  EXPECT_EQ(pos, screen);
}

TEST_F(FilterRowTest, EnterParsesAndAppliesOnceAndWithoutAHandlerOnlyRepaints) {
  int applies = 0;
  rtl::String seen;
  Grid->SetOnApplyFilter([&](rtl::TObject*) {
    ++applies;
    seen = Filter(0)->ExpressionStr();
  });
  EditAt(0);
  H.Type(u">2");
  H.Press(win::VK_RETURN);
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(seen, u">2");
  EXPECT_TRUE(Editing(0));
  EXPECT_EQ(Edit()->Text(), u">2");

  Grid->SetOnApplyFilter({});
  const rtl::Integer records = Grid->DataLink()->DataSet()->RecordCount();
  Grid->Repaints = 0;
  // The applied text is all selected again: F2 goes on after it.
  H.Press(win::VK_F2);
  H.Type(u"1");
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Filter(0)->ExpressionStr(), u">21");
  EXPECT_GT(Grid->Repaints, 0);
  EXPECT_FALSE(Grid->DataLink()->DataSet()->Filtered());
  EXPECT_EQ(Grid->DataLink()->DataSet()->RecordCount(), records);
}

TEST_F(FilterRowTest, AParseErrorKeepsTheTypedTextAndTheOldFilterAndAppliesNothing) {
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  Filter(0)->SetExpressionStr(u"=1");
  const vd::TSTFilterExpressionVd before = Filter(0)->Expression();
  EditAt(0, u"x", 1, 0);
  EXPECT_THROW(Grid->InternalApplyFilter(), rtl::Exception);
  EXPECT_EQ(applies, 0);
  EXPECT_TRUE(Editing(0));
  EXPECT_EQ(Edit()->Text(), u"x");
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"=1");
  EXPECT_EQ(Filter(0)->Expression().Operator1, before.Operator1);
  EXPECT_EQ(Filter(0)->Expression().Operand1, before.Operand1);

  // Leaving the cell hides the editor first: the next time it shows the filter's own text.
  EXPECT_THROW(Grid->StopFilterEdit(), rtl::Exception);
  EXPECT_FALSE(Edit()->Visible());
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"=1");
  Grid->StartFilterEdit(0);
  EXPECT_EQ(Edit()->Text(), u"=1");
}

TEST_F(FilterRowTest, ClearFilterEmptiesEveryColumnFilterAndLeavesTheDataSet) {
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  Filter(0)->SetExpressionStr(u">1");
  Filter(2)->SetExpressionStr(u"=3");
  EditAt(1, u"2");
  Grid->ClearFilter();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Filter(i)->ExpressionStr().empty()) << i;
  EXPECT_FALSE(Grid->FilterEditMode());
  EXPECT_FALSE(Edit()->Visible());
  EXPECT_EQ(applies, 0);
  EXPECT_FALSE(Grid->DataLink()->DataSet()->Filtered());

  // A typed text that does not parse goes with the rest.
  Filter(0)->SetExpressionStr(u">1");
  EditAt(1, u"x");
  EXPECT_NO_THROW(Grid->ClearFilter());
  EXPECT_TRUE(Filter(0)->ExpressionStr().empty());
  EXPECT_FALSE(Grid->FilterEditMode());
}

TEST_F(FilterRowTest, AGridFreedWithAnUnparsableTextInItsEditorGoesQuietly) {
  EditAt(1, u"x");
  EXPECT_NO_THROW(rtl::Free(Grid));
  Grid = nullptr;
}

// The row goes even when the text left in its editor fails to parse, and the rows are laid
// out without it: every row lies in one of the grid's areas again.
TEST_F(FilterRowTest, ARowHiddenOverAnUnparsableTextIsLaidOutWithoutIt) {
  EditAt(1, u"x");
  EXPECT_THROW(Grid->STFilter()->SetVisible(false), rtl::Exception);
  EXPECT_FALSE(Grid->FilterEditMode());
  EXPECT_EQ(Grid->DataBox().Top, Grid->TopDataOffset());
  rtl::Integer areaRow = 0, areaCol = 0;
  for (rtl::Integer row = 0; row < Grid->RowCount(); ++row)
    EXPECT_NO_THROW(Grid->GetCellAreaType(1, row, areaRow, areaCol)) << row;
}

// The editor's column going (a column removed, or default columns made anew) ends the editing
// there, also when another column takes its place: the editor holds no column whose list it
// could fill.
TEST_F(FilterRowTest, AColumnRemovedUnderTheEditorEndsTheEditingOnIt) {
  EditAt(1, u"2");
  Grid->Columns()->Delete(1);
  EXPECT_FALSE(Grid->FilterEditMode());
  EXPECT_FALSE(Edit()->Visible());
  EXPECT_EQ(Edit()->Column(), nullptr);
  EXPECT_EQ(Filter(1)->ExpressionStr(), u"") << "the text typed for the gone column goes with it";
}

// Values checked in a list reach the open editor, and apply at once only under InstantApply.
TEST_F(FilterRowTest, CheckedValuesReachTheEditorAndApplyOnlyUnderInstantApply) {
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  rtl::Owned<rtl::TStringList> items(rtl::Create<rtl::TStringList>());
  items->AddObject(u"1", vd::FilterListDataItem());
  items->AddObject(u"2", vd::FilterListDataItem());
  for (bool instant : {false, true}) {
    SCOPED_TRACE(instant ? "InstantApply" : "applied later");
    Grid->STFilter()->SetInstantApply(instant);
    applies = 0;
    EditAt(0);
    Filter(0)->SetFilterFromCheckedValues(items.get(), {true, true});
    EXPECT_EQ(Filter(0)->ExpressionStr(), u"in ('1','2')");
    EXPECT_EQ(Edit()->Text(), Filter(0)->ExpressionStr());
    EXPECT_EQ(applies, instant ? 1 : 0);
  }
}

// The grid's handler, then the column's; one that says it filled the list keeps the default
// commands and values out. The list shows the filter's checks, and a value chosen with the
// keys becomes the filter and the editor's text.
TEST_F(FilterRowTest, TheEditorsListComesFromTheHandlersInTurnAndAChosenValueBecomesTheFilter) {
  std::vector<std::string> calls;
  Grid->SetOnFillSTFilterListValues([&](vd::TCustomDBGridVd*, vd::TColumnVd*, rtl::TStrings* Items, bool&) {
    calls.push_back("grid");
    Items->Add(u"2");
  });
  Grid->Columns()->Columns(0)->SetOnFillSTFilterListValues(
      [&](vd::TCustomDBGridVd*, vd::TColumnVd*, rtl::TStrings* Items, bool& Processed) {
        calls.push_back("column");
        Items->Add(u"3");
        Processed = true;
      });
  Filter(0)->SetExpressionStr(u"=3");
  EditAt(0, u"=3");
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  ASSERT_TRUE(Edit()->ListVisible());
  EXPECT_EQ(calls, (std::vector<std::string>{"grid", "column"}));
  rtl::TStrings* items = Edit()->Items();
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Objects(0), vd::FilterListDataItem());
  EXPECT_EQ(items->Objects(1), vd::FilterListDataItem());
  EXPECT_EQ(Filter(0)->ListTracking().ListValuesCheckingState(), (std::vector<bool>{false, true}));

  while (Edit()->PopupListbox()->ItemIndex() < 0) H.Press(win::VK_DOWN);
  ASSERT_EQ(Edit()->PopupListbox()->ItemIndex(), 0);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Edit()->ListVisible());
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"='2'");
  EXPECT_EQ(Edit()->Text(), u"='2'");
  EXPECT_TRUE(Editing(0));
}

// A command chosen in the editor's list acts on the filter; its caption never becomes the
// filter text, and the editor shows the filter the command left.
TEST_F(FilterRowTest, ACommandChosenInTheEditorsListSetsTheFilterNotItsCaption) {
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  EditAt(2);
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  ASSERT_TRUE(Edit()->ListVisible());
  const rtl::Integer notEmpty = Edit()->Items()->IndexOf(u"(Not empty)");
  ASSERT_GE(notEmpty, 0);
  while (Edit()->PopupListbox()->ItemIndex() < notEmpty) H.Press(win::VK_DOWN);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Edit()->ListVisible());
  EXPECT_EQ(Filter(2)->ExpressionStr(), u"<>Null");
  EXPECT_EQ(Edit()->Text(), u"<>Null");
  EXPECT_TRUE(Editing(2));
  EXPECT_EQ(applies, 0);
  // The list opens again with the commands.
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  ASSERT_TRUE(Edit()->ListVisible());
  EXPECT_GE(Edit()->Items()->IndexOf(u"(Not empty)"), 0);
  H.Press(win::VK_ESCAPE);
}

// --- The grid's keys and gates that reach the filter row.

TEST_F(FilterRowTest, UpAtTheFirstRecordOrWithCtrlEntersTheRowAndElsewhereMoves) {
  struct TCase {
    const char* Name;
    int Record;
    int Shift;
    bool RowSelect;
    int Enters;  // data column, -1: the record moves up instead
  } const cases[] = {
      {"first record", 1, 0, false, 1},
      {"Ctrl on a later record", 3, ksCtrl, false, 1},
      {"a later record", 3, 0, false, -1},
      {"whole rows start at the last filter column", 1, 0, true, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->StopFilterEdit();
    Grid->SetOptions(c.RowSelect ? Grid->Options() + vd::TDBGridOptions{vd::dgRowSelect}
                                 : Grid->Options() - vd::TDBGridOptions{vd::dgRowSelect});
    if (c.RowSelect) {
      // The row was last open on column 1, whose filter is hidden by now: the next one after
      // it, not the first column.
      EditAt(1);
      Grid->StopFilterEdit();
      Filter(1)->SetVisible(false);
    } else {
      Filter(1)->SetVisible(true);
      Grid->SetSelectedIndex(1);
    }
    if (c.Record == 1)
      Grid->DataLink()->DataSet()->First();
    else
      Grid->DataLink()->DataSet()->SetRecNo(c.Record);
    Grid->SetFocus();
    H.Press(win::VK_UP, c.Shift);
    if (c.Enters >= 0) {
      EXPECT_TRUE(Editing(c.Enters));
    } else {
      EXPECT_FALSE(Grid->FilterEditMode());
      EXPECT_EQ(Grid->DataLink()->DataSet()->RecNo(), c.Record - 1);
    }
  }
}

TEST_F(FilterRowTest, CharactersTypedInTheGridReachTheFilterEditorOnce) {
  EditAt(1, u"ab", 2, 0);
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());
  // Twice would leave "abccd" or take the c too.
  for (char16_t ch : {u'c', u' ', u'\b', u'd'}) win::SendMessage(Grid->Handle(), win::WM_CHAR, ch, 0);
  H.Pump();
  EXPECT_EQ(Edit()->Text(), u"abcd");
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
}

TEST_F(FilterRowTest, TheFilterKeyGateAndTheLinksEditorFollowTheFilterEditMode) {
  vd::SetGridOptionsVd(Grid, vd::GetGridOptionsVd(Grid) + vd::TGridOptionsVd{vd::goAlwaysShowEditorVd});
  EXPECT_TRUE(Grid->CanEditAcceptFilterKey());
  Grid->HideEditor();
  Grid->LinkActive(true);
  EXPECT_TRUE(Grid->InplaceEditor() != nullptr && Grid->InplaceEditor()->Visible());

  EditAt(0);
  EXPECT_FALSE(Grid->CanEditAcceptFilterKey());
  Grid->HideEditor();
  Grid->LinkActive(true);
  EXPECT_FALSE(Grid->InplaceEditor() != nullptr && Grid->InplaceEditor()->Visible());
}

// With the cell editor always shown, the filter row hides it while it edits, also when a
// move to another filter cell moves the current cell, and shows it again on the way back.
TEST_F(FilterRowTest, TheCellEditorStaysHiddenWhileTheRowEditsAndComesBackAfterwards) {
  Grid->SetOptions(Grid->Options() + vd::TDBGridOptions{vd::dgEditing, vd::dgAlwaysShowEditor});
  H.Pump();
  auto cellEditorShown = [this] { return Grid->InplaceEditor() != nullptr && Grid->InplaceEditor()->Visible(); };
  ASSERT_TRUE(cellEditorShown());
  // Up from the cell editor at the first record: the filter editor takes the keyboard.
  Grid->SetSelectedIndex(0);
  Grid->DataLink()->DataSet()->First();
  Grid->InplaceEditor()->SetFocus();
  H.Press(win::VK_UP);
  ASSERT_TRUE(Editing(0));
  EXPECT_TRUE(Edit()->Focused());
  EXPECT_FALSE(cellEditorShown());
  H.Press(win::VK_TAB);
  ASSERT_TRUE(Editing(1));
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_FALSE(cellEditorShown());
  H.Press(win::VK_DOWN);
  EXPECT_FALSE(Grid->FilterEditMode());
  EXPECT_TRUE(cellEditorShown());
}

}  // namespace
}  // namespace vd_test

namespace vd_test {
namespace {

class FilterRowPanelTest : public TRowPanelTest<TRowPanelGridVd> {};

// In a row panel the filter row's cell of a column is its sub-cell: a click there opens the
// editor over that sub-cell.
TEST_F(FilterRowPanelTest, AClickOnASubCellOfTheFilterRowOpensTheEditorOverIt) {
  TRowPanelGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 70}});
  grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
  grid->STFilter()->SetVisible(true);
  grid->RecalcRowLayout();
  H.Pump();
  const rtl::Integer filterRow = grid->TopDataOffset() - 1;
  const gfx::TPoint origin = grid->RowPanelCellOrigin(filterRow);
  const vd::TColumnVdInRowPanelPlacement& p = grid->Columns()->Columns(1)->RowPlacement();
  H.Click(grid->Handle(), gfx::TPoint{origin.X + p.Left + p.Width / 2, origin.Y + 2});
  ASSERT_TRUE(grid->FilterEditMode());
  EXPECT_EQ(grid->FilterCol(), 1);
  vd::TInplaceFilterEditVd* edit = grid->FilterEdit();
  ASSERT_TRUE(edit != nullptr && edit->Visible());
  EXPECT_EQ(edit->Left(), origin.X + p.Left + 1);
  EXPECT_EQ(edit->Top(), origin.Y + p.Top);
  EXPECT_EQ(edit->Width(), p.Width - 1);
}

}  // namespace
}  // namespace vd_test

namespace vd_test {
namespace {

class FilterRowIndentTest : public TMemTableGridTest<> {
 protected:
  FilterRowIndentTest() {
    Grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
    Grid->STFilter()->SetVisible(true);
    Grid->RecalcRowLayout();
  }
  // How far left of its cell's editing rectangle the editor stands on DataCol, less the one
  // pixel it always keeps.
  rtl::Integer ShiftOn(int DataCol) {
    Grid->StopFilterEdit();
    Grid->StartFilterEdit(DataCol);
    EXPECT_TRUE(Grid->FilterEdit() != nullptr && Grid->FilterEdit()->Visible());
    const gfx::TRect cell = Grid->GetEditRect(Grid->DataColToGridCol(DataCol), Grid->TopDataOffset() - 1);
    return cell.Left + 1 - Grid->FilterEdit()->Left();
  }
};

// The first column's filter cell reaches over the grouping indent and the detail sign's strip,
// which its data cells leave free; the other columns' cells do not.
TEST_F(FilterRowIndentTest, TheFirstColumnsEditorTakesInTheGroupingIndentAndTheDetailStrip) {
  EXPECT_EQ(ShiftOn(0), 0);
  Group(1);
  Grid->RecalcRowLayout();
  const rtl::Integer indent = Grid->ExtraFirstColumnWidth();
  EXPECT_EQ(ShiftOn(0), indent);
  EXPECT_EQ(ShiftOn(1), 0);
  Grid->RowDetailPanel()->SetActive(true);
  EXPECT_EQ(ShiftOn(0), indent + 18);
  EXPECT_EQ(ShiftOn(1), 0);
  Grid->RowDetailPanel()->SetActive(false);
  // A hidden first column hands the place on to the next visible one.
  Column(0)->SetVisible(false);
  Grid->RecalcRowLayout();
  EXPECT_EQ(ShiftOn(1), Grid->ExtraFirstColumnWidth());
  Grid->StopFilterEdit();
}

class FilterRowEmptyIndentTest : public FilterRowIndentTest {
 protected:
  FilterRowEmptyIndentTest() {
    for (Data->First(); !Data->IsEmpty();) Data->Delete();
  }
};

// Without records there are no group rows, and no indent to cover.
TEST_F(FilterRowEmptyIndentTest, AnEmptyTableLeavesTheEditorInItsCell) {
  Group(1);
  Grid->RecalcRowLayout();
  EXPECT_EQ(ShiftOn(0), 0);
  Grid->StopFilterEdit();
}

}  // namespace
}  // namespace vd_test
