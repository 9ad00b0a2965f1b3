// The lookup grid's whole-row heights, its RowCount and titles, the control's width following
// its columns, the vertical scroll bar, the scroll and wheel commands, and its painting: the
// key row's colours, the special row and the column font colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "grids/addons/dblookup_grid.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/text.h"
#include "platform/ui/control_types.h"
#include "platform/win/messages.h"
#include "tests/grids/addons/lookup_grid_fixture.h"

namespace vd_test {
namespace {

using gfx::TRect;
using rtl::Variant;
using vd::TDBLookupGridVd;

// A list whose dataset may have no record numbers: its scroll bar then has a thumb at the
// top, the middle or the bottom.
class TOwnListDataSet : public db::TMemoryDataSet {
 public:
  using db::TMemoryDataSet::TMemoryDataSet;
  // The flag is read on each call, so one class serves as both kinds of list. ShowOwnList sets it
  // before the list is opened and shown.
  bool IsSequenced() const override { return Numbered; }
  bool Numbered = true;
};

gfx::COLORREF Rgb(gfx::TColor Color) {
  // Expected colours pass through the active style and ColorToRGB, because the draw records hold
  // resolved colours rather than system colour names.
  return static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::StyleServices()->GetSystemColor(Color)));
}

class LookupGridSizingTest : public TLookupGridTest {
 protected:
  ~LookupGridSizingTest() override {
    // The grids go before the list of their own.
    for (TDBLookupGridVd* grid : Grids) rtl::Free(grid);
    // The pointers are dangling once freed, so they are dropped before the base class's destructor
    // runs.
    Grids.clear();
    // The active style is global. Resetting it here also covers a test that an assertion ended
    // early.
    gfx::TStyleManager::SetActiveStyle(nullptr);
  }

  // The grid of the sizing examples: titles, row lines, a standard row of 17 pixels with a
  // one-pixel line, a border of 2 on each side, wider than its columns.
  TDBLookupGridVd* MakeSized(const rtl::String& ListField = u"Name", int Height = 150) {
    // Narrow enough that no horizontal bar takes room from the rows.
    List->FieldByName(u"Name")->SetDisplayWidth(20);
    TDBLookupGridVd* grid = MakeListGrid(ListField, 380, Height);
    grid->SetShowTitles(true);
    grid->SetOptions({vd::dlgColLinesVd, vd::dlgRowLinesVd, vd::dlgColumnResizeVd});
    grid->SetFlat(false);
    grid->SetRowHeight(17);
    grid->SetRowCount(5);
    // These are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(grid->GetDataRowHeight(), 18);
    EXPECT_EQ(grid->GetTitleRowsHeight(), 17);
    EXPECT_EQ(grid->GetBorderHeight(), 4);
    return grid;
  }

  // The record numbers of the list's top and bottom rows.
  int TopRecNo(TDBLookupGridVd* Grid) const {
    // ActiveRecord counts from 0 within the rows shown: with record 13 current in the third row,
    // 13 - 2 = 11 is the top record.
    return Grid->ListLink()->DataSet()->RecNo() - Grid->ListLink()->ActiveRecord();
  }
  // RecordCount is the number of rows filled, so a list shorter than the grid still gives its real
  // last record.
  int BottomRecNo(TDBLookupGridVd* Grid) const { return TopRecNo(Grid) + Grid->ListLink()->RecordCount() - 1; }
  // The list scrolled so that record Top is the top row, the current record Current.
  void ScrollTo(TDBLookupGridVd* Grid, int Top, int Current) {
    // Going from the first record to the wanted bottom row forces the rows into place, and the
    // step back stays inside them. For Top 11, Current 13 and 5 rows: 14 steps reach record 15
    // with rows 11 to 15 showing, then -2 gives 13. Current must lie within those rows, or the
    // second step scrolls again.
    db::TDataSet* list = Grid->ListLink()->DataSet();
    const int rows = Grid->ListLink()->BufferCount();
    list->First();
    list->MoveBy(Top + rows - 2);
    list->MoveBy(Current - (Top + rows - 1));
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(TopRecNo(Grid), Top);
    ASSERT_EQ(list->RecNo(), Current);
  }

  // A list of Count doctors of its own, with or without record numbers, shown by Grid.
  void ShowOwnList(TDBLookupGridVd* Grid, int Count, bool Numbered) {
    // The grid lets go of its list before the reset destroys an earlier dataset that it may still
    // be showing.
    Grid->SetListSource(nullptr);
    OwnList.reset(rtl::Create<TOwnListDataSet>(nullptr));
    OwnList->Numbered = Numbered;
    OwnList->FieldDefs()->Add(u"Id", db::ftInteger);
    OwnList->FieldDefs()->Add(u"Name", db::ftString, 30);
    // Ids run from 1, so an id equals its record number.
    for (int i = 0; i < Count; ++i) OwnList->AddRecordData({Variant(i + 1), Variant(u"Doctor")});
    OwnListSource->SetDataSet(OwnList.get());
    OwnList->Open();
    Grid->SetListSource(OwnListSource.get());
  }

  rtl::Owned<TOwnListDataSet> OwnList;
  // Declared after OwnList, the source is destroyed before the dataset it points to.
  rtl::Owned<db::TDataSource> OwnListSource{rtl::Create<db::TDataSource>(nullptr)};
};

// --- Whole rows.

TEST_F(LookupGridSizingTest, AnOfferedHeightBecomesTitlesBordersAndWholeRows) {
  TDBLookupGridVd* grid = MakeSized();
  struct Case {
    int Offered, Rows, Height;
  };
  // Title 17, border 4, rows of 18 and the title's line: 100 holds (100 - 4 - 17) div 18 rows.
  const Case cases[] = {
      {100, 4, 94}, {94, 4, 94}, {112, 5, 112}, {130, 6, 130},
      // The title's line is the allowance: a height one short of it gets that pixel.
      {93, 4, 94}, {111, 5, 112},
      // Never less than one row, however small the offer.
      {40, 1, 40}, {25, 1, 40}, {0, 1, 40},
  };
  // The cases share one grid, so each offer starts from the height the previous one left. For 93:
  // 93 - 21 = 72 holds four rows, and their height with the title's line is 94. For 25 no row
  // fits, so one is taken: 22 + 18 = 40.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offered);
    grid->SetHeight(c.Offered);
    // The offered height overrides the five rows written in MakeSized.
    EXPECT_EQ(grid->RowCount(), c.Rows);
    EXPECT_EQ(grid->Height(), c.Height);
    // The data grid lays out exactly those rows, the last one ending at the client's bottom.
    EXPECT_EQ(grid->ListLink()->BufferCount(), c.Rows);
    const int lastRow = grid->TopDataOffset() + c.Rows - 1;
    EXPECT_EQ(grid->CellRect(grid->IndicatorOffset(), lastRow, true).Bottom, grid->ClientHeight());
  }
}

TEST_F(LookupGridSizingTest, RowCountIsClampedAndGivesTheHeightOfItsRows) {
  TDBLookupGridVd* grid = MakeSized();
  struct Case {
    int Written, Rows;
  };
  // Counts are held between 1 and 100: -3 gives 1 and 500 gives 100.
  const Case cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {100, 100}, {500, 100}};
  for (const bool specRow : {false, true}) {
    grid->SpecRow()->SetVisible(specRow);
    const int spec = specRow ? 18 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.Written << (specRow ? " with" : " without") << " the special row");
      grid->SetRowCount(c.Written);
      EXPECT_EQ(grid->RowCount(), c.Rows);
      // For 7 rows this is 22 + 126 = 148, or 166 with the special row, which adds to the height
      // and does not count in RowCount.
      EXPECT_EQ(grid->Height(), 17 + 4 + 1 + spec + 18 * c.Rows);
      EXPECT_EQ(grid->CalcAutoHeightForRowCount(c.Rows), grid->Height());
      EXPECT_EQ(grid->ListLink()->BufferCount(), c.Rows);
    }
  }
}

TEST_F(LookupGridSizingTest, TheSpecialRowTakesARowOfItsOwnAboveTheDataRows) {
  TDBLookupGridVd* grid = MakeSized();
  grid->SpecRow()->SetVisible(true);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->SpecRowHeight(), 18);
  EXPECT_EQ(grid->Height(), 112 + 18);
  // Row 0 is the title and row 1 the special row, so data starts at row 2 and five rows end at row
  // 6.
  EXPECT_EQ(grid->TopDataOffset(), 2);
  EXPECT_EQ(grid->RowHeights(1), 18) << "the special row is as high as a data row";
  EXPECT_EQ(grid->ListLink()->BufferCount(), 5);
  // The data rectangle starts with the special row and ends with the last data row.
  const TRect data = grid->DataRect();
  EXPECT_EQ(data.Top, grid->CellRect(grid->IndicatorOffset(), 1, true).Top);
  EXPECT_EQ(data.Bottom, grid->CellRect(grid->IndicatorOffset(), 6, true).Bottom);

  grid->SpecRow()->SetVisible(false);
  EXPECT_EQ(grid->Height(), 112);
  EXPECT_EQ(grid->SpecRowHeight(), 0);
  // With the special row hidden, row 1 is the first data row, so the same index now means another
  // row.
  EXPECT_EQ(grid->DataRect().Top, grid->CellRect(grid->IndicatorOffset(), 1, true).Top);
}

TEST_F(LookupGridSizingTest, TurningTheTitlesOffDropsTheirHeightAndKeepsRowCount) {
  TDBLookupGridVd* grid = MakeSized();
  ASSERT_EQ(grid->Height(), 112);
  grid->SetShowTitles(false);
  EXPECT_EQ(grid->RowCount(), 5);
  // The 95 pixels left are border 4, five rows of 18 and the one-pixel allowance, which stays
  // although the title is gone.
  EXPECT_EQ(grid->Height(), 112 - 17);
  EXPECT_EQ(grid->TopDataOffset(), 0);
  EXPECT_EQ(grid->ListLink()->BufferCount(), 5);
  grid->SetShowTitles(true);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Height(), 112);
}

TEST_F(LookupGridSizingTest, AMultiLevelHeaderKeepsRowCount) {
  // The shared part before "|" gives both columns a common upper title level once multi-titles are
  // on.
  List->FieldByName(u"Name")->SetDisplayLabel(u"Doctor|Name");
  List->FieldByName(u"Fee")->SetDisplayLabel(u"Doctor|Fee");
  TDBLookupGridVd* grid = MakeSized(u"Name;Fee");
  ASSERT_EQ(grid->Height(), 112);
  grid->SetUseMultiTitle(true);
  const int titles = grid->GetTitleRowsHeight();
  EXPECT_GT(titles, 17) << "the header's two levels";
  EXPECT_EQ(grid->RowCount(), 5);
  // Only the title part of the height differs from the 112 of a one-level header; the rows keep
  // their number and size.
  EXPECT_EQ(grid->Height(), titles + 4 + 1 + 5 * 18);
  EXPECT_EQ(grid->ListLink()->BufferCount(), 5);
  grid->SetUseMultiTitle(false);
  EXPECT_EQ(grid->Height(), 112);
  EXPECT_EQ(grid->RowCount(), 5);
}

TEST_F(LookupGridSizingTest, AdjustHeightAnswersWholeRowsAndLeavesRowCount) {
  TDBLookupGridVd* grid = MakeSized();
  struct Case {
    int Offered;
    bool SpecRow;
    int Height;
  };
  // The special row comes out of the offer. For 120 without it, 99 pixels hold five rows, giving
  // 112. With it, 81 hold four, and 22 + 18 + 72 is 112 again.
  const Case cases[] = {{100, false, 94}, {120, false, 112}, {120, true, 112}, {10, false, 40}, {10, true, 58}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Offered << (c.SpecRow ? " with" : " without") << " the special row");
    grid->SpecRow()->SetVisible(c.SpecRow);
    grid->SetRowCount(3);
    EXPECT_EQ(grid->AdjustHeight(c.Offered), c.Height);
    // AdjustHeight only answers what the height would be. The count was set to 3 first so that a
    // change would show.
    EXPECT_EQ(grid->RowCount(), 3);
  }
}

TEST_F(LookupGridSizingTest, RowsFittedToTheirTextLeaveTheOfferedHeightAndTheWrittenCount) {
  TDBLookupGridVd* grid = MakeSized();
  grid->SetOptions({vd::dlgColLinesVd, vd::dlgRowLinesVd, vd::dlgAutoFitRowHeightVd});
  // Rows fitted to their text have no common height to round to, so an offer of 100 or 101 stands
  // as it is.
  EXPECT_EQ(grid->AdjustHeight(100), 100);
  grid->SetHeight(101);
  EXPECT_EQ(grid->Height(), 101);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->RowCount(), 3);
  // The rows' own heights, each with its line, under the titles.
  int rows = 0;
  // The rows are summed one by one from the first that is not fixed, since their heights may
  // differ.
  for (int r = grid->FixedRowCount(); r < grid->FixedRowCount() + 3; ++r) rows += grid->RowHeights(r);
  EXPECT_EQ(grid->Height(), 17 + 1 + rows + 4);
}

TEST_F(LookupGridSizingTest, AGridSizedBeforeItsWindowTakesItsBorderIntoItsRows) {
  // The fixture sizes the grid before it has a window, when no border is known yet.
  TDBLookupGridVd* grid = MakeListGrid(u"Name", 380, 150);
  // Had the border been left out when the window came, the height and the count would no longer
  // agree.
  EXPECT_EQ(grid->Height(), grid->CalcAutoHeightForRowCount(grid->RowCount()));
  EXPECT_EQ(grid->ListLink()->BufferCount(), grid->RowCount());
}

// --- The vertical scroll bar.

TEST_F(LookupGridSizingTest, TheVerticalScrollBarShowsTheListsPlace) {
  struct Case {
    const char* Name;
    int Records;  // 0: the list is closed
    bool Numbered;
    int Top, Current;  // the list's place (0: at First, -1: at Last)
    int Position, Max, Page;
  };
  // For a numbered list the position is the top record less one, the maximum is the count less one
  // and the page is the rows shown: top record 11 of 40 gives 10, 39 and 5. Without numbers the
  // thumb has the places 0, 2 and 4 on a range to 4, and the range is 0 when everything fits.
  const Case cases[] = {
      {"a closed list", 0, true, 0, 0, 0, 2, 0},
      {"numbered, at the top", 40, true, 0, 0, 0, 39, 5},
      {"numbered, the top row on record 11", 40, true, 11, 13, 10, 39, 5},
      {"numbered, all fitting", 3, true, 0, 0, 0, 2, 5},
      {"unnumbered, at the first record", 40, false, 0, 0, 0, 4, 0},
      {"unnumbered, on the first record but not at its start", 40, false, 1, 1, 2, 4, 0},
      {"unnumbered, between", 40, false, 11, 13, 2, 4, 0},
      {"unnumbered, at the last record", 40, false, -1, -1, 4, 4, 0},
      {"unnumbered, all fitting", 3, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDBLookupGridVd* grid = MakeSized();
    if (c.Records == 0)
      List->Close();
    else
      ShowOwnList(grid, c.Records, c.Numbered);
    // ScrollTo reaches record 1 by stepping back, so the dataset does not report its beginning.
    // That is why the unnumbered case on the first record expects the middle place, while First
    // below gives the top.
    if (c.Top > 0) ScrollTo(grid, c.Top, c.Current);
    if (c.Top == 0 && c.Records > 0) grid->ListLink()->DataSet()->First();
    if (c.Top < 0) grid->ListLink()->DataSet()->Last();
    // Starting from -1, which no case expects, makes a value the grid fails to set show up.
    int position = -1, min = -1, max = -1, page = -1;
    grid->GetVertScrollBarParams(position, min, max, page);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(position, c.Position);
    EXPECT_EQ(max, c.Max);
    EXPECT_EQ(page, c.Page);
    // The grid goes before the next case replaces OwnList, and Grids is emptied so that the
    // destructor does not free it again.
    rtl::Free(grid);
    Grids.clear();
    // List is shared by the cases, so the one that closes it must open it again for the next.
    if (!List->Active()) List->Open();
  }
}

// --- Scroll commands: the list moves under the rows, the key and the selection stay.

TEST_F(LookupGridSizingTest, EachScrollCommandMovesTheListAsItsTableSays) {
  // Line and page moves leave the current record at the edge the list moved towards. A page is one
  // row less than shown: from 11 to 15, page down gives 15 to 19 and page up 7 to 11. A released
  // thumb is read on the scale 0 to 4, while a tracked one is the top record less one.
  struct Case {
    const char* Name;
    win::WORD Code;
    int Pos;
    // What follows, 0 where the case does not say: the top and bottom rows' records and
    // the current record.
    int Top, Bottom, Current;
  };
  // Rows 11 to 15 show, the current record is 13.
  const Case cases[] = {
      {"line up: the record above the top row", win::SB_LINEUP, 0, 10, 0, 10},
      {"line down: the record below the bottom row", win::SB_LINEDOWN, 0, 0, 16, 16},
      {"page up: the top row goes to the bottom", win::SB_PAGEUP, 0, 7, 11, 7},
      {"page down: the bottom row goes to the top", win::SB_PAGEDOWN, 0, 15, 19, 19},
      {"thumb at 0: the first record", win::SB_THUMBPOSITION, 0, 1, 0, 1},
      {"thumb at 1: a page up", win::SB_THUMBPOSITION, 1, 7, 11, 7},
      {"thumb at 2: nothing", win::SB_THUMBPOSITION, 2, 11, 15, 13},
      {"thumb at 3: a page down", win::SB_THUMBPOSITION, 3, 15, 19, 19},
      {"thumb at 4: the last record", win::SB_THUMBPOSITION, 4, 0, 40, 40},
      {"tracking up to record 3 at the top", win::SB_THUMBTRACK, 2, 3, 7, 3},
      {"tracking down to record 21 at the top", win::SB_THUMBTRACK, 20, 21, 25, 25},
      {"tracking to the top row: nothing", win::SB_THUMBTRACK, 10, 11, 15, 13},
      {"top", win::SB_TOP, 0, 1, 0, 1},
      {"bottom", win::SB_BOTTOM, 0, 0, 40, 40},
      {"end of a scroll: nothing", win::SB_ENDSCROLL, 0, 11, 15, 13},
  };
  TDBLookupGridVd* grid = MakeSized();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetKeyValue(13);
    ScrollTo(grid, 11, 13);
    // The text is set after ScrollTo, so that what clears it is the command and not the
    // positioning.
    grid->SetSearchText(u"ab");
    bool internal = false;
    // The flag is up only during the move, so it has to be read from inside the dataset's event.
    List->SetAfterScroll([&](db::TDataSet*) { internal = grid->InrenalListDataChanging(); });
    grid->VertScrollBarScroll(c.Code, c.Pos);
    // The handler refers to a variable of this pass of the loop and must be gone before the next
    // pass moves the list.
    List->SetAfterScroll({});
    if (c.Top != 0) {
      EXPECT_EQ(TopRecNo(grid), c.Top);
    }
    if (c.Bottom != 0) {
      EXPECT_EQ(BottomRecNo(grid), c.Bottom);
    }
    EXPECT_EQ(List->RecNo(), c.Current);
    EXPECT_EQ(grid->KeyValue(), Variant(13)) << "the key stays";
    EXPECT_EQ(grid->SearchText(), u"") << "a scroll ends the typed search";
    // Cases that end on 13 move nothing, so the event does not fire and the flag was not seen.
    if (c.Current != 13) {
      EXPECT_TRUE(internal) << "the grid's own move";
    }
    EXPECT_FALSE(grid->InrenalListDataChanging());
  }
}

TEST_F(LookupGridSizingTest, TrackingTheThumbOfAnUnnumberedListMovesNothing) {
  TDBLookupGridVd* grid = MakeSized();
  ShowOwnList(grid, 40, false);
  grid->VertScrollBarScroll(win::SB_THUMBTRACK, 20);
  EXPECT_EQ(TopRecNo(grid), 1);
  // Bof is still true, so the list was not even moved away and back.
  EXPECT_TRUE(OwnList->Bof());
}

TEST_F(LookupGridSizingTest, AClosedListIgnoresTheScrollBarAndTheWheel) {
  TDBLookupGridVd* grid = MakeSized();
  List->Close();
  for (const win::WORD code : {win::SB_LINEDOWN, win::SB_PAGEDOWN, win::SB_BOTTOM, win::SB_THUMBTRACK})
    EXPECT_NO_THROW(grid->VertScrollBarScroll(code, 3));
  // The wheel counts as handled even without an open list, and the list is not opened by it.
  EXPECT_TRUE(grid->DoMouseWheel({}, -120, gfx::TPoint{20, 40}));
  EXPECT_FALSE(List->Active());
}

TEST_F(LookupGridSizingTest, TheWheelScrollsTheListByARowAndIsAlwaysHandled) {
  TDBLookupGridVd* grid = MakeSized();
  int formHeard = 0;
  Form->SetOnMouseWheel([&](rtl::TObject*, ui::TShiftState, int, gfx::TPoint, bool&) { ++formHeard; });
  grid->SetKeyValue(13);
  struct Case {
    const char* Name;
    int Top, Current, Delta;
    int NewTop, NewCurrent;
  };
  // One notch of 120 moves the rows by one and puts the current record at the leading edge: down
  // from 11 to 15 gives 12 to 16 with 16 current. At either end nothing changes.
  const Case cases[] = {
      {"down", 11, 13, -120, 12, 16},
      {"up", 11, 13, 120, 10, 10},
      {"down at the end", 36, 40, -120, 36, 40},
      {"up at the start", 1, 1, 120, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScrollTo(grid, c.Top, c.Current);
    // The message goes through Perform, as it would from a window, because a handler on the form
    // could only hear it by that way.
    EXPECT_EQ(grid->Perform(win::CM_MOUSEWHEEL, ui::PackWheel({}, c.Delta), win::PointToLParam(gfx::TPoint{20, 40})),
              1);
    EXPECT_EQ(TopRecNo(grid), c.NewTop);
    EXPECT_EQ(List->RecNo(), c.NewCurrent);
    EXPECT_EQ(grid->KeyValue(), Variant(13));
  }
  EXPECT_EQ(formHeard, 0) << "no wheel goes on to the form, not even one that moved nothing";
}

// --- The control's width following its columns.

TEST_F(LookupGridSizingTest, FittingTheColumnsHidesTheHorizontalBarAndFillsTheWidth) {
  TDBLookupGridVd* grid = MakeSized(u"Name;Fee");
  grid->SetWidth(300);
  ASSERT_TRUE(grid->HorzScrollBar()->Visible());
  grid->SetAutoFitColWidths(true);
  EXPECT_FALSE(grid->HorzScrollBar()->Visible());
  EXPECT_EQ(grid->RowCount(), 5);
  vd::TDBGridColumnsVd* columns = grid->Columns();
  ASSERT_EQ(columns->Count(), 2);
  int total = 0;
  for (int i = 0; i < columns->Count(); ++i) {
    // The one added pixel is the line that follows each column.
    total += columns->Columns(i)->Width() + 1;
    EXPECT_EQ(columns->Columns(i)->InitWidth(), columns->Columns(i)->Width()) << "the fit is the columns' own";
  }
  // The columns and their lines fill the client width exactly, with no pixel left over.
  EXPECT_EQ(total, grid->GridClientWidth());
  // A resize by the user fits them again.
  grid->SetWidth(360);
  total = 0;
  for (int i = 0; i < columns->Count(); ++i) total += columns->Columns(i)->Width() + 1;
  EXPECT_EQ(total, grid->GridClientWidth());
}

TEST_F(LookupGridSizingTest, WideningAColumnByDraggingWidensTheControl) {
  for (const ui::TBiDiMode mode : {ui::bdLeftToRight, ui::bdRightToLeft}) {
    SCOPED_TRACE(mode == ui::bdLeftToRight ? "left to right" : "right to left: the control grows to the left");
    TDBLookupGridVd* grid = MakeSized(u"Name;Fee");
    grid->SetBiDiMode(mode);
    grid->SetWidth(300);
    grid->SetAutoFitColWidths(true);
    vd::TColumnVd* name = grid->Columns()->Columns(0);
    vd::TColumnVd* fee = grid->Columns()->Columns(1);
    const int nameWidth = name->Width();
    const int feeWidth = fee->Width();
    const int left = grid->Left();
    // Both edges are noted before the drag, since left to right the left one must stay and right
    // to left the right one.
    const int right = grid->Left() + grid->Width();
    // The name column's far edge in its title (its left one right to left, where the cell
    // stands mirrored), dragged 20 pixels outwards.
    const TRect title = grid->CellRect(grid->IndicatorOffset(), 0, true);
    const bool rtl = mode == ui::bdRightToLeft;
    // A rectangle's Right lies one past its last pixel, so the inner edge is Right - 1.
    const int edge = rtl ? title.Left : title.Right - 1;
    const int outwards = rtl ? -20 : 20;
    // The mouse moves on the screen: the control growing under it does not move it.
    const gfx::TPoint from = At(grid, edge, title.Top + 5);
    H.MouseDown(from);
    // Four moves of 5 pixels make the 20, so the control is resized several times while the button
    // is down.
    for (int step = 1; step <= 4; ++step) H.MoveTo(gfx::TPoint{from.X + outwards * step / 4, from.Y});
    H.MouseUp(gfx::TPoint{from.X + outwards, from.Y});
    EXPECT_EQ(name->Width(), nameWidth + 20);
    EXPECT_EQ(fee->Width(), feeWidth) << "the other column keeps its width";
    // The control takes the 20 pixels itself, from 300 to 320, so the fit has no need to squeeze
    // the other column.
    EXPECT_EQ(grid->Width(), 320);
    if (rtl) {
      EXPECT_EQ(grid->Left() + grid->Width(), right);
    } else {
      EXPECT_EQ(grid->Left(), left);
    }
    EXPECT_EQ(name->InitWidth(), name->Width()) << "the new width is the column's own";
    EXPECT_EQ(grid->RowCount(), 5);
    // The next direction starts from a new grid, and Grids must not keep the freed one.
    rtl::Free(grid);
    Grids.clear();
  }
}

TEST_F(LookupGridSizingTest, TheWidthToFitSumsTheVisibleColumnsAndEveryLine) {
  TDBLookupGridVd* grid = MakeSized(u"Id;Name;Fee");
  vd::TDBGridColumnsVd* columns = grid->Columns();
  ASSERT_EQ(columns->Count(), 3);
  columns->Columns(0)->SetWidth(30);
  columns->Columns(1)->SetWidth(80);
  columns->Columns(2)->SetWidth(40);
  EXPECT_EQ(grid->GetColumnsWidthToFit(), 30 + 80 + 40 + 3);
  columns->Columns(2)->SetVisible(false);
  EXPECT_EQ(grid->GetColumnsWidthToFit(), 30 + 80 + 3) << "a hidden column keeps its line";
  // Leaving out the column lines drops the pixel of each column, the hidden one's included.
  grid->SetOptions({vd::dlgRowLinesVd});
  EXPECT_EQ(grid->GetColumnsWidthToFit(), 30 + 80);
  // Fitted, the columns' own widths count, not the widths a fit to the control gives them.
  grid->SetAutoFitColWidths(true);
  columns->Columns(0)->SetInitWidth(25);
  columns->Columns(1)->SetInitWidth(55);
  // The fit gave the column a width other than 55, so the 80 below can come only from the columns'
  // own widths.
  EXPECT_NE(columns->Columns(1)->Width(), 55);
  EXPECT_EQ(grid->GetColumnsWidthToFit(), 25 + 55);
}

// --- Painting.

class LookupGridPaintTest : public LookupGridSizingTest {
 protected:
  // The whole grid painted into a bitmap of its size, as its window would paint it.
  std::vector<gfx::TDrawRecord> Paint(TDBLookupGridVd* Grid) {
    // The log is declared after the bitmap and so is destroyed first. The recorder is therefore
    // taken off before returning, or the canvas would keep a pointer to a dead log.
    auto bitmap = rtl::MakeOwned<gfx::TBitmap>(Grid->Width(), Grid->Height());
    gfx::TDrawLog log;
    bitmap->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(bitmap->Canvas(), 0, 0);
    bitmap->Canvas()->Handle()->SetRecorder(nullptr);
    return log.Records();
  }
  // The colour of the text Text drawn; 0xFFFFFFFF when it was not drawn.
  static gfx::COLORREF TextColor(const std::vector<gfx::TDrawRecord>& Records, const rtl::String& Text) {
    // The whole text must match, and the first record that does decides. The value for "not drawn"
    // cannot be a real colour, because a COLORREF leaves its top byte zero.
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText && r.Text == Text) return r.Color;
    return 0xFFFFFFFF;
  }
  // The background the text Text was written on, filling its cell; 0xFFFFFFFF when it was
  // written on what lay under it.
  static gfx::COLORREF TextBackground(const std::vector<gfx::TDrawRecord>& Records, const rtl::String& Text) {
    // BackColor counts only when the text was written opaque; otherwise the text left its
    // background alone.
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText && r.Text == Text) return (r.Flags & gfx::ETO_OPAQUE) != 0 ? r.BackColor : 0xFFFFFFFF;
    return 0xFFFFFFFF;
  }
  // The colours of the fills inside R.
  static std::vector<gfx::COLORREF> FillsIn(const std::vector<gfx::TDrawRecord>& Records, const TRect& R) {
    std::vector<gfx::COLORREF> colors;
    // Fills that reach beyond R, such as one for the whole window, are left out, so what remains
    // belongs to the row or cell asked for.
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkFill && r.Rect.Left >= R.Left && r.Rect.Top >= R.Top && r.Rect.Right <= R.Right &&
          r.Rect.Bottom <= R.Bottom && !gfx::IsRectEmpty(r.Rect))
        colors.push_back(r.Color);
    return colors;
  }
  TRect Row(TDBLookupGridVd* Grid, int ARow) {
    // CellRect gives only the top and bottom here; the width is the whole client area, so fills of
    // every column count.
    return TRect{0, Grid->CellRect(0, ARow, false).Top, Grid->ClientWidth(), Grid->CellRect(0, ARow, false).Bottom};
  }
};

TEST_F(LookupGridPaintTest, TheKeyRowShowsTheHighlightColoursOfTheClassicStyle) {
  TDBLookupGridVd* grid = MakeSized();
  grid->SetKeyValue(3);
  ScrollTo(grid, 1, 3);
  const auto records = Paint(grid);
  EXPECT_EQ(TextColor(records, u"Abbott"), Rgb(gfx::clHighlightText));
  EXPECT_EQ(TextColor(records, u"Adams"), Rgb(gfx::clWindowText));
  EXPECT_EQ(TextColor(records, u"Carter"), Rgb(gfx::clWindowText));
  const int keyRow = grid->TopDataOffset() + 2;
  const auto keyFills = FillsIn(records, Row(grid, keyRow));
  // Without any fill the loop below would pass having checked nothing.
  ASSERT_FALSE(keyFills.empty());
  for (const gfx::COLORREF color : keyFills) {
    EXPECT_EQ(color, Rgb(gfx::clHighlight));
  }
  for (const gfx::COLORREF color : FillsIn(records, Row(grid, keyRow + 1))) {
    EXPECT_NE(color, Rgb(gfx::clHighlight));
  }

  // With the key scrolled out of the rows no row is highlighted, the current one neither.
  ScrollTo(grid, 10, 12);
  const auto scrolled = Paint(grid);
  for (int r = grid->TopDataOffset(); r < grid->TopDataOffset() + 5; ++r)
    for (const gfx::COLORREF color : FillsIn(scrolled, Row(grid, r))) {
      EXPECT_NE(color, Rgb(gfx::clHighlight));
    }
}

TEST_F(LookupGridPaintTest, OnlyTheKeyRecordIsHighlightedAndNotWhileUpdatesAreHeld) {
  TDBLookupGridVd* grid = MakeSized();
  grid->SetKeyValue(3);
  auto font = rtl::MakeOwned<gfx::TFont>();
  // The cell asked about stays 0, 0 while the list moves, so the answer depends on the list's
  // record and not on the coordinates.
  const auto highlighted = [&](int RecNo) {
    List->SetRecNo(RecNo);
    gfx::TColor back = gfx::clWindow;
    return grid->HighlightDataCellColor(0, 0, u"", {}, back, font.get());
  };
  EXPECT_TRUE(highlighted(3));
  EXPECT_FALSE(highlighted(4));
  grid->BeginUpdate();
  EXPECT_FALSE(highlighted(3));
  grid->EndUpdate();
  EXPECT_TRUE(highlighted(3));
}

TEST_F(LookupGridPaintTest, TheKeyCellColoursFollowTheStyleAndTheSelectionLook) {
  TDBLookupGridVd* grid = MakeSized();
  struct Case {
    const char* Name;
    bool TestStyle, Custom, Themed, IsKey;
    gfx::TColor ElementText;  // the style's text colour of a selected grid cell
    gfx::TColor Back, Font;
  };
  constexpr gfx::TColor kStyleHighlight = 0x203040;
  constexpr gfx::TColor kStyleListText = 0x0A0B0C;
  // A selection that is not themed sets both colours, from the system or from a custom style. A
  // themed one leaves the background alone: the font becomes clWindowText when the style has its
  // own text colour for the element, and clHighlightText when it has none.
  const Case cases[] = {
      {"not the key cell", false, false, false, false, gfx::clNone, 0x111111, 0x222222},
      {"classic", false, false, false, true, gfx::clNone, static_cast<gfx::TColor>(Rgb(gfx::clHighlight)),
       static_cast<gfx::TColor>(Rgb(gfx::clHighlightText))},
      {"a custom style", true, true, false, true, gfx::clNone, kStyleHighlight, kStyleListText},
      {"themed selection, the style's text", true, false, true, true, 0x445566, 0x111111, gfx::clWindowText},
      {"themed selection, no text of the style's", true, false, true, true, gfx::clNone, 0x111111,
       gfx::clHighlightText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts without a style, so that one set by an earlier case does not carry over.
    gfx::TStyleManager::SetActiveStyle(nullptr);
    if (c.TestStyle) {
      auto style = std::make_shared<gfx::TTestStyleServices>();
      style->SetCustom(c.Custom);
      style->SetSystemColor(gfx::COLOR_HIGHLIGHT, kStyleHighlight);
      style->SetStyleFontColor(gfx::sfListItemTextSelected, kStyleListText);
      style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected), gfx::ecTextColor,
                             c.ElementText);
      gfx::TStyleManager::SetActiveStyle(style);
    }
    grid->SelectionDrawParams()->SetSelectionStyle(c.Themed ? vd::gsdsGridThemedVd : vd::gsdsClassicVd);
    auto font = rtl::MakeOwned<gfx::TFont>();
    // The two starting colours differ from those the highlight sets, so finding them again means
    // they were left untouched.
    font->SetColor(0x222222);
    gfx::TColor back = 0x111111;
    grid->HighlightLookupGridCellColor(0, 0, font.get(), back, {vd::gdFocused}, u"Abbott", c.IsKey);
    EXPECT_EQ(back, c.Back);
    EXPECT_EQ(font->Color(), c.Font);
  }
}

TEST_F(LookupGridPaintTest, TheKeyRowsTextColourIsNotTheStylesSelectedOne) {
  TDBLookupGridVd* grid = MakeSized();
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetStyleFontColor(gfx::sfGridItemNormal, 0x010203);
  style->SetStyleFontColor(gfx::sfGridItemSelected, 0xF0F0F0);
  gfx::TStyleManager::SetActiveStyle(style);
  vd::TColumnVd* column = grid->Columns()->Columns(0);
  // Selected and normal cells both give 0x010203, the style's normal colour, and not its 0xF0F0F0.
  EXPECT_EQ(grid->ColumnFontColorFromStyle(column, {vd::gdSelected}), grid->ColumnFontColorFromStyle(column, {}));
  EXPECT_EQ(grid->ColumnFontColorFromStyle(column, {vd::gdSelected, vd::gdFocused}), 0x010203);
}

class LookupGridSpecRowPaintTest : public LookupGridPaintTest {
 protected:
  TDBLookupGridVd* MakeWithSpecRow() {
    TDBLookupGridVd* grid = MakeSized(u"Name;Fee");
    vd::TSpecRowVd* spec = grid->SpecRow();
    // The text is split at ";" over the columns: the first cell shows "(nobody)" and the second
    // "-".
    spec->SetCellsText(u"(nobody);-");
    spec->SetColor(gfx::clInfoBk);
    spec->Font()->SetColor(gfx::clBlue);
    // A key equal to this value selects the special row, so key 0 selects it and key 3 does not.
    spec->SetValue(Variant(0));
    spec->SetVisible(true);
    return grid;
  }
  TRect SpecCell(TDBLookupGridVd* Grid, int DataCol) {
    // The special row lies directly above the first data row, so this holds only while it is
    // visible.
    return Grid->CellRect(Grid->IndicatorOffset() + DataCol, Grid->TopDataOffset() - 1, false);
  }
};

TEST_F(LookupGridSpecRowPaintTest, TheSpecialRowShowsItsCellsTextsInItsColours) {
  TDBLookupGridVd* grid = MakeWithSpecRow();
  grid->SetKeyValue(3);
  ASSERT_FALSE(grid->SpecRow()->Selected());
  const auto records = Paint(grid);
  EXPECT_EQ(TextColor(records, u"(nobody)"), Rgb(gfx::clBlue));
  EXPECT_EQ(TextColor(records, u"-"), Rgb(gfx::clBlue));
  EXPECT_EQ(TextBackground(records, u"(nobody)"), Rgb(gfx::clInfoBk));
  const TRect specCell = SpecCell(grid, 0);
  for (const gfx::TDrawRecord& r : records)
    if (r.Kind == gfx::dkFocusRect) {
      // Frames on data rows are allowed, so only their position is checked.
      EXPECT_GE(r.Rect.Top, specCell.Bottom) << "no frame while not selected";
    }

  // A column's own special cell wins over the row's.
  grid->LookupColumn(1)->SpecCell()->SetText(u"none");
  grid->LookupColumn(1)->SpecCell()->SetColor(gfx::clYellow);
  const auto own = Paint(grid);
  // The column's cell overrides text and background, while the font colour it does not set still
  // comes from the row.
  EXPECT_EQ(TextColor(own, u"none"), Rgb(gfx::clBlue));
  EXPECT_EQ(TextBackground(own, u"none"), Rgb(gfx::clYellow));
  EXPECT_EQ(TextBackground(own, u"(nobody)"), Rgb(gfx::clInfoBk));
}

TEST_F(LookupGridSpecRowPaintTest, TheSelectedSpecialRowIsHighlightedAndFramedWhole) {
  TDBLookupGridVd* grid = MakeWithSpecRow();
  grid->SetKeyValue(Variant(0));
  ASSERT_TRUE(grid->SpecRow()->Selected());
  const auto records = Paint(grid);
  EXPECT_EQ(TextColor(records, u"(nobody)"), Rgb(gfx::clHighlightText));
  EXPECT_EQ(TextBackground(records, u"(nobody)"), Rgb(gfx::clHighlight));
  EXPECT_EQ(TextBackground(records, u"-"), Rgb(gfx::clHighlight));
  std::vector<TRect> frames;
  for (const gfx::TDrawRecord& r : records)
    if (r.Kind == gfx::dkFocusRect) frames.push_back(r.Rect);
  ASSERT_FALSE(frames.empty());
  const TRect first = SpecCell(grid, 0);
  const TRect last = SpecCell(grid, 1);
  for (const TRect& frame : frames) {
    // The bounds are inequalities because a frame may be larger than the cells, but each one has
    // to enclose both.
    EXPECT_LE(frame.Left, first.Left) << "the frame runs around the whole row";
    EXPECT_GE(frame.Right, last.Right);
    EXPECT_LE(frame.Top, first.Top);
    EXPECT_GE(frame.Bottom, first.Bottom);
  }
  // No data row is the key's.
  for (int r = grid->TopDataOffset(); r < grid->TopDataOffset() + 5; ++r)
    for (const gfx::COLORREF color : FillsIn(records, Row(grid, r))) {
      EXPECT_NE(color, Rgb(gfx::clHighlight));
    }
}

TEST_F(LookupGridSpecRowPaintTest, TheSpecialRowIsNeverRaisedAndShowsAnImageInsteadOfItsText) {
  TDBLookupGridVd* grid = MakeWithSpecRow();
  grid->SetOptionsVd(grid->OptionsVd() + vd::TDBGridVdOptions{vd::dghFixed3D, vd::dghData3D});
  const int specRow = grid->TopDataOffset() - 1;
  EXPECT_FALSE(grid->CellHas3DLook(grid->IndicatorOffset(), specRow, {vd::gdFixed}));
  // The data row below is raised, which proves that the options are on and that the special row is
  // an exception.
  EXPECT_TRUE(grid->CellHas3DLook(grid->IndicatorOffset(), specRow + 1, {}));

  auto images = rtl::MakeOwned<gfx::TImageList>(nullptr, 8, 8);
  auto picture = rtl::MakeOwned<gfx::TBitmap>(8, 8);
  images->Add(picture.get(), nullptr);
  vd::TDBLookupGridColumnVd* column = grid->LookupColumn(0);
  column->SetImageList(images.get());
  column->SpecCell()->SetImageIndex(0);
  const auto records = Paint(grid);
  // This value means the text was not drawn at all.
  EXPECT_EQ(TextColor(records, u"(nobody)"), 0xFFFFFFFFu);
  bool drawn = false;
  const TRect cell = SpecCell(grid, 0);
  for (const gfx::TDrawRecord& r : records)
    drawn |= (r.Kind == gfx::dkBlit || r.Kind == gfx::dkAlphaBlend) && r.Rect.Top >= cell.Top &&
             r.Rect.Bottom <= cell.Bottom && r.Rect.Left >= cell.Left && r.Rect.Right <= cell.Right;
  EXPECT_TRUE(drawn) << "the image stands in the special cell";
  // The image list is local and dies at the end of the test, before the destructor frees the grid,
  // so the column must let go of it first.
  column->SetImageList(nullptr);
}

}  // namespace
}  // namespace vd_test
