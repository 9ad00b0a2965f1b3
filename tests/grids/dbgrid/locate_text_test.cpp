// The grid text search: the cells it walks and in which order (down, up, from the top, inside
// a selection, with one wrap), what counts as a hit, where it leaves the grid, and what stops
// it: Esc, any key, the time-out on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grids/axis/axis_grid_routines.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;

// A cell as (record id, column index).
using TCell = std::pair<int, int>;

// The text grid; cell (r, c) holds "r<r>c<c>" unless a test gives texts of its own.
class LocateTextInGridTest : public vd_test::TTextGridTest {
 protected:
  void Build(int Columns, int Records) {
    std::vector<std::vector<String>> rows;
    for (int r = 0; r < Records; ++r) {
      std::vector<String> row;
      for (int c = 0; c < Columns; ++c)
        row.push_back(rtl::Utf8ToString("r" + std::to_string(r) + "c" + std::to_string(c)));
      rows.push_back(row);
    }
    BuildTextGrid(Columns, rows);
  }
  [[nodiscard]] TCell Position() const { return {Current(), static_cast<int>(Grid->SelectedIndex())}; }
  void GoTo(int Record, int Column) {
    DataSet->First();
    DataSet->MoveBy(Record);
    Grid->SetSelectedIndex(Column);
    ASSERT_EQ(Position(), (TCell{Record, Column}));
  }
  db::TBookmark BookmarkOf(int Record) {
    const db::TBookmark saved = DataSet->Bookmark();
    DataSet->First();
    DataSet->MoveBy(Record);
    db::TBookmark result = DataSet->Bookmark();
    DataSet->GotoBookmark(saved);
    return result;
  }

  // A cell test that notes every cell it is shown and accepts the cell Hit.
  TCheckColumnValueAcceptEventVd Recorder(TCell Hit = {-1, -1}) {
    return [this, Hit](TColumnVd* Column, bool& Accept) {
      const TCell cell{Current(), static_cast<int>(Column->Index())};
      Visits.push_back(cell);
      Accept = cell == Hit;
    };
  }
  bool Search(TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
              const TCheckColumnValueAcceptEventVd& Check, rtl::Cardinal TimeOut = 0) {
    Visits.clear();
    return LocateTextInGrid(Grid, u"", u"", Options, Direction, ltmAnyPartVd, TimeOut, Check);
  }

  // A key-down waiting for the grid; PM_REMOVE takes it.
  bool KeyWaiting(win::WORD Key, win::UINT Remove = win::PM_NOREMOVE) {
    win::MSG msg{};
    return win::PeekMessage(msg, Grid->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, Remove) && msg.wParam == Key;
  }

  std::vector<TCell> Visits;
};

// --- The walk.

TEST_F(LocateTextInGridTest, WithoutAHitTheRestOfTheRangeAndThenTheWholeRangeAreWalkedAndTheGridGoesBack) {
  struct Case {
    const char* Name;
    TLocateTextOptionsVd Options;
    TLocateTextDirectionVd Direction;
    TCell Start;
    std::vector<TCell> Visits;
  };
  const std::vector<Case> cases = {
      {"down in the current column", {}, ltdDownVd, {2, 1}, {{3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"up in the current column", {}, ltdUpVd, {1, 2}, {{0, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}}},
      {"down over all fields from the last cell",
       {ltoAllFieldsVd},
       ltdDownVd,
       {3, 2},
       {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
      {"up over all fields",
       {ltoAllFieldsVd},
       ltdUpVd,
       {1, 1},
       {{1, 0},
        {0, 2},
        {0, 1},
        {0, 0},
        {3, 2},
        {3, 1},
        {3, 0},
        {2, 2},
        {2, 1},
        {2, 0},
        {1, 2},
        {1, 1},
        {1, 0},
        {0, 2},
        {0, 1},
        {0, 0}}},
      {"from the top, whatever the current cell",
       {ltoAllFieldsVd},
       ltdAllVd,
       {2, 1},
       {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2},
        {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
  };
  Build(3, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GoTo(c.Start.first, c.Start.second);
    EXPECT_FALSE(Search(c.Options, c.Direction, Recorder()));
    EXPECT_EQ(Visits, c.Visits);
    EXPECT_EQ(Position(), c.Start);
    EXPECT_FALSE(DataSet->ControlsDisabled());
  }
}

TEST_F(LocateTextInGridTest, AHitLeavesTheGridOnItsRecordAndColumn) {
  Build(3, 4);
  // Down from the last record wraps to the top and finds a hit above the start.
  GoTo(3, 1);
  EXPECT_TRUE(Search({}, ltdDownVd, Recorder({1, 1})));
  EXPECT_EQ(Visits, (std::vector<TCell>{{0, 1}, {1, 1}}));
  EXPECT_EQ(Position(), (TCell{1, 1}));
  EXPECT_FALSE(DataSet->ControlsDisabled());

  // Over all fields the hit's column becomes the selected one.
  GoTo(0, 0);
  EXPECT_TRUE(Search({ltoAllFieldsVd}, ltdDownVd, Recorder({2, 2})));
  EXPECT_EQ(Position(), (TCell{2, 2}));
  EXPECT_EQ(Visits.size(), 8u);

  // From the top the start cell itself is looked at first.
  EXPECT_TRUE(Search({ltoAllFieldsVd}, ltdAllVd, Recorder({0, 0})));
  EXPECT_EQ(Visits, (std::vector<TCell>{{0, 0}}));
  EXPECT_EQ(Position(), (TCell{0, 0}));
}

TEST_F(LocateTextInGridTest, AFailingCellTestPassesOnWithControlsBackAndThePositionLeft) {
  Build(1, 4);
  GoTo(0, 0);
  const TCheckColumnValueAcceptEventVd failing = [this](TColumnVd*, bool&) {
    if (Current() == 2) throw rtl::Exception(u"cell test failed");
  };
  EXPECT_THROW(Search({}, ltdDownVd, failing), rtl::Exception);
  EXPECT_FALSE(DataSet->ControlsDisabled());
  EXPECT_EQ(Current(), 2);
}

TEST_F(LocateTextInGridTest, InsideSelectedRowsOnlyThoseRowsAreLookedAt) {
  Build(2, 6);
  for (int r : {1, 3, 4}) {
    GoTo(r, 0);
    Grid->SelectionVd()->Rows()->SetCurrentRowSelected(true);
  }
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstRecordBookmarks);

  // From a record that is not selected the walk jumps to the first selected row, and its
  // first step already goes on to the second one: the first is looked at after the wrap.
  GoTo(2, 1);
  EXPECT_FALSE(Search({ltoInsideSelectionVd}, ltdDownVd, Recorder()));
  EXPECT_EQ(Visits, (std::vector<TCell>{{3, 1}, {4, 1}, {1, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(Position(), (TCell{2, 1})) << "back on the record the search started from";

  GoTo(2, 1);
  EXPECT_TRUE(Search({ltoInsideSelectionVd}, ltdDownVd, Recorder({1, 1})));
  EXPECT_EQ(Position(), (TCell{1, 1}));

  // From a selected row, up and over all fields.
  GoTo(3, 0);
  EXPECT_FALSE(Search({ltoInsideSelectionVd, ltoAllFieldsVd}, ltdUpVd, Recorder()));
  EXPECT_EQ(Visits, (std::vector<TCell>{{1, 1}, {1, 0}, {4, 1}, {4, 0}, {3, 1}, {3, 0}, {1, 1}, {1, 0}}));
  EXPECT_EQ(Position(), (TCell{3, 0}));
}

TEST_F(LocateTextInGridTest, InsideARectangleOrSelectedColumnsOnlyTheirCellsAreLookedAt) {
  Build(3, 4);
  TDBGridVdSelectionRect* rect = Grid->SelectionVd()->Rect();
  rect->Select(1, BookmarkOf(1), false);
  rect->Select(2, BookmarkOf(2), true);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstRectangle);
  GoTo(3, 0);
  EXPECT_FALSE(Search({ltoInsideSelectionVd, ltoAllFieldsVd}, ltdAllVd, Recorder()));
  EXPECT_EQ(Visits, (std::vector<TCell>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_EQ(Position(), (TCell{3, 0}));

  // Up inside the rectangle, from its lower row, in the current column; the wrap starts the
  // column over as well, at the last one of the rectangle.
  GoTo(2, 1);
  EXPECT_FALSE(Search({ltoInsideSelectionVd}, ltdUpVd, Recorder()));
  EXPECT_EQ(Visits, (std::vector<TCell>{{1, 1}, {2, 2}, {1, 2}}));

  Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(2), false);
  Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(0), true);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstColumns);
  GoTo(2, 2);
  EXPECT_FALSE(Search({ltoInsideSelectionVd, ltoAllFieldsVd}, ltdDownVd, Recorder()));
  EXPECT_EQ(Visits,
            (std::vector<TCell>{{3, 0}, {3, 2}, {0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 2}}));
  EXPECT_EQ(Position(), (TCell{2, 2}));
}

TEST_F(LocateTextInGridTest, UnderRowSelectTheSearchRunsInTheFirstVisibleColumn) {
  Build(3, 3);
  GoTo(0, 2);
  Grid->Columns()->Columns(0)->SetVisible(false);
  TDBGridOptions options = Grid->Options();
  options.Include(dgRowSelect);
  Grid->SetOptions(options);
  EXPECT_TRUE(LocateTextInGrid(Grid, u"", u"r2c1", {}, ltdDownVd, ltmWholeVd, 0, {}));
  EXPECT_EQ(Current(), 2);
  // A field's own column is searched whatever the options.
  EXPECT_TRUE(LocateTextInGrid(Grid, u"S2", u"r1c2", {}, ltdDownVd, ltmWholeVd, 0, {}));
  EXPECT_EQ(Current(), 1);
}

// --- What is a hit.

TEST_F(LocateTextInGridTest, MatchingTable) {
  struct Case {
    const char* Cell;
    const char* Text;
    TLocateTextOptionsVd Options;
    TLocateTextMatchingVd Matching;
    bool Hit;
  };
  const TLocateTextOptionsVd ci{ltoCaseInsensitiveVd};
  const TLocateTextOptionsVd words{ltoWholeWordsVd};
  const TLocateTextOptionsVd ciWords{ltoWholeWordsVd, ltoCaseInsensitiveVd};
  // U+1D400 MATHEMATICAL BOLD CAPITAL A, a letter outside the basic plane; U+10400 and U+10428,
  // a Deseret capital and its small letter, a case pair outside it.
  const Case cases[] = {
      {"Hello world", "lo w", {}, ltmAnyPartVd, true},
      {"Hello world", "LO W", {}, ltmAnyPartVd, false},
      {"Hello world", "LO W", ci, ltmAnyPartVd, true},
      {"Hello world", "", {}, ltmAnyPartVd, false},
      {"", "", ci, ltmAnyPartVd, false},
      {"Hello", "Hello", {}, ltmWholeVd, true},
      {"Hello", "Hell", {}, ltmWholeVd, false},
      {"Hello", "HELLO", {}, ltmWholeVd, false},
      {"Hello", "HELLO", ci, ltmWholeVd, true},
      {"", "", {}, ltmWholeVd, true},
      {"x", "", {}, ltmWholeVd, false},
      {"Abcdef", "ab", ci, ltmFromBegingVd, true},
      {"ABcdef", "ab", {}, ltmFromBegingVd, false},
      {"xxab", "ab", ci, ltmFromBegingVd, false},
      {"a", "ab", ci, ltmFromBegingVd, false},
      {"anything", "", {}, ltmFromBegingVd, true},
      {"", "", ci, ltmFromBegingVd, true},
      // Whole words: a word's start and end are any character not a letter or digit.
      {"the cat.", "cat", words, ltmAnyPartVd, true},
      {"concatenate", "cat", words, ltmAnyPartVd, false},
      {"cat5 cats", "cat", words, ltmAnyPartVd, false},
      {"bobcat and cat", "cat", words, ltmAnyPartVd, true},
      {"THE CAT", "cat", words, ltmAnyPartVd, true},
      {"THE CAT", "cat", ciWords, ltmAnyPartVd, true},
      {"the cat", "", words, ltmAnyPartVd, false},
      {"Привет, мир!", "мир", words, ltmAnyPartVd, true},
      {"ПРИВЕТ, МИР", "мир", words, ltmAnyPartVd, true},
      {"мирный", "мир", words, ltmAnyPartVd, false},
      {"на мир-2", "мир", ciWords, ltmAnyPartVd, true},
      {"\xF0\x9D\x90\x80"
       "cat",
       "cat", words, ltmAnyPartVd, false},
      {"cat\xF0\x9D\x90\x80", "cat", words, ltmAnyPartVd, false},
      {"\xF0\x9D\x90\x80 cat", "cat", words, ltmAnyPartVd, true},
      {"a \xF0\x9D\x90\x80 b", "\xF0\x9D\x90\x80", words, ltmAnyPartVd, true},
      {"a \xF0\x9D\x90\x80\xF0\x9D\x90\x80 b", "\xF0\x9D\x90\x80", words, ltmAnyPartVd, false},
      {"x \xF0\x90\x90\x80\xF0\x90\x90\x80 y", "\xF0\x90\x90\xA8\xF0\x90\x90\xA8", words, ltmAnyPartVd, true},
      // Whole words only change the any-part search.
      {"the cat", "cat", words, ltmWholeVd, false},
      {"cats", "cat", words, ltmFromBegingVd, true},
  };
  BuildTextGrid(1, {{u""}});
  db::TField* field = DataSet->FieldByName(u"s0");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++) + ": " + c.Cell + " / " + c.Text);
    DataSet->Edit();
    field->SetAsString(rtl::Utf8ToString(c.Cell));
    DataSet->Post();
    EXPECT_EQ(LocateTextInGrid(Grid, u"", rtl::Utf8ToString(c.Text), c.Options, ltdAllVd, c.Matching, 0, {}), c.Hit);
  }
}

TEST_F(LocateTextInGridTest, TheCellTextIsTheEditTextUnlessTheFormatIsToMatch) {
  Build(1, 3);
  auto* id = static_cast<db::TNumericField*>(DataSet->FieldByName(u"id"));
  id->SetDisplayFormat(u"0.00");
  id->SetEditFormat(u"0");
  Grid->Columns()->Add()->SetFieldName(u"id");
  EXPECT_FALSE(LocateTextInGrid(Grid, u"id", u"2.00", {}, ltdAllVd, ltmWholeVd, 0, {}));
  EXPECT_TRUE(LocateTextInGrid(Grid, u"id", u"2.00", {ltoMatchFormatVd}, ltdAllVd, ltmWholeVd, 0, {}));
  EXPECT_EQ(Current(), 2);
  EXPECT_FALSE(LocateTextInGrid(Grid, u"id", u"1", {ltoMatchFormatVd}, ltdAllVd, ltmWholeVd, 0, {}));
  EXPECT_TRUE(LocateTextInGrid(Grid, u"id", u"1", {}, ltdAllVd, ltmWholeVd, 0, {}));
  EXPECT_EQ(Current(), 1);
}

// --- Nothing to search, and a field without a column.

TEST_F(LocateTextInGridTest, AFieldWithoutAColumnRaisesBeforeAnythingMoves) {
  Build(2, 4);
  GoTo(2, 1);
  int scrolls = 0;
  DataSet->SetAfterScroll([&scrolls](db::TDataSet*) { ++scrolls; });
  std::string message = "no error";
  try {
    LocateTextInGrid(Grid, u"nowhere", u"r1c0", {ltoAllFieldsVd}, ltdAllVd, ltmAnyPartVd, 0, Recorder());
  } catch (const EInvalidGridOperationVd& E) {
    message = rtl::StringToUtf8(E.Message());
  }
  EXPECT_EQ(message, "Field name 'nowhere' not found");
  EXPECT_EQ(Position(), (TCell{2, 1}));
  EXPECT_TRUE(Visits.empty());
  EXPECT_EQ(scrolls, 0);
  EXPECT_FALSE(DataSet->ControlsDisabled());
  DataSet->SetAfterScroll({});
}

TEST_F(LocateTextInGridTest, WithNothingToSearchTheAnswerIsFalseAndNothingMoves) {
  Build(2, 4);
  // A column whose values cannot be read as text, the only one visible.
  DataSet->Close();
  DataSet->FieldDefs()->Add(u"pic", db::ftBlob);
  DataSet->Open();
  Grid->Columns()->Add()->SetFieldName(u"pic");
  Grid->SetColCount(Grid->IndicatorOffset() + 3);
  Grid->Columns()->Columns(0)->SetVisible(false);
  Grid->Columns()->Columns(1)->SetVisible(false);
  GoTo(2, 2);
  int scrolls = 0;
  DataSet->SetAfterScroll([&scrolls](db::TDataSet*) { ++scrolls; });
  auto unhook = rtl::ScopeExit([this] { DataSet->SetAfterScroll({}); });
  const auto nothingMoved = [&] {
    EXPECT_EQ(Position(), (TCell{2, 2}));
    EXPECT_TRUE(Visits.empty());
    EXPECT_EQ(scrolls, 0);
    EXPECT_FALSE(DataSet->ControlsDisabled());
  };

  // Every column of the set taken is unreadable: an empty list, no error.
  EXPECT_FALSE(Search({ltoAllFieldsVd}, ltdAllVd, Recorder()));
  nothingMoved();
  Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(2), false);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstColumns);
  EXPECT_FALSE(Search({ltoInsideSelectionVd}, ltdDownVd, Recorder()));
  nothingMoved();
  Grid->SelectionVd()->Clear();

  // No visible column at all; the current column is read whatever its type, yet there is
  // nothing to show a hit in.
  Grid->Columns()->Columns(2)->SetVisible(false);
  EXPECT_FALSE(Search({}, ltdDownVd, Recorder()));
  EXPECT_TRUE(Visits.empty());
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(Current(), 2);
}

TEST_F(LocateTextInGridTest, NoActiveOrNoCurrentRecordFindsNothing) {
  Build(1, 0);
  EXPECT_FALSE(Search({}, ltdAllVd, Recorder()));
  DataSet->Close();
  EXPECT_FALSE(Search({}, ltdAllVd, Recorder()));
  EXPECT_TRUE(Visits.empty());
  EXPECT_FALSE(LocateTextInGrid(nullptr, u"", u"x", {}, ltdAllVd, ltmAnyPartVd, 0, {}));
}

// --- What stops a search.

TEST_F(LocateTextInGridTest, EscStopsAtTheNextRecordAndIsTakenAnyOtherKeyStaysQueued) {
  Build(3, 6);
  Grid->SetFocus();
  ASSERT_EQ(win::GetFocus(), Grid->Handle());
  // Pressed once, while the search first looks at the middle cell of record 2.
  const auto pressAt = [this](win::WORD Key) {
    return TCheckColumnValueAcceptEventVd([this, Key](TColumnVd* Column, bool& Accept) {
      Visits.push_back({Current(), static_cast<int>(Column->Index())});
      if (Visits.size() == 7) win::PostMessage(Grid->Handle(), win::WM_KEYDOWN, Key, 0);
      Accept = false;
    });
  };
  const std::vector<TCell> stoppedAtRecord3{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}};

  GoTo(0, 0);
  EXPECT_FALSE(Search({ltoAllFieldsVd, ltoStopOnEscapeVd}, ltdDownVd, pressAt(win::VK_ESCAPE)));
  EXPECT_EQ(Visits, stoppedAtRecord3);
  EXPECT_FALSE(KeyWaiting(win::VK_ESCAPE)) << "the Esc was the search's";
  EXPECT_EQ(Position(), (TCell{0, 0}));

  // Another key does not stop an Esc-only search, and stays for its window.
  EXPECT_FALSE(Search({ltoAllFieldsVd, ltoStopOnEscapeVd}, ltdDownVd, pressAt('A')));
  EXPECT_EQ(Visits.size(), 6u * 3u * 2u - 1u);
  EXPECT_TRUE(KeyWaiting('A', win::PM_REMOVE));

  // Any key stops a search that stops on keys, and stays queued; so does an Esc.
  for (win::WORD key : {win::WORD{'A'}, win::VK_ESCAPE}) {
    EXPECT_FALSE(Search({ltoAllFieldsVd, ltoStopKeyMessageVd}, ltdDownVd, pressAt(key)));
    EXPECT_EQ(Visits, stoppedAtRecord3);
    EXPECT_TRUE(KeyWaiting(key, win::PM_REMOVE));
    EXPECT_EQ(Position(), (TCell{0, 0}));
  }
}

TEST_F(LocateTextInGridTest, TheTimeOutRunsOnTheVirtualClockAndIsCheckedBetweenRecords) {
  Build(3, 6);
  // Every cell looked at takes 10 ms.
  const TCheckColumnValueAcceptEventVd slow = [this](TColumnVd* Column, bool& Accept) {
    Visits.push_back({Current(), static_cast<int>(Column->Index())});
    H.Clock().Advance(10);
    Accept = false;
  };
  GoTo(4, 0);
  // 10 ms after record 0's first cell, then 40 ms after record 1's.
  EXPECT_FALSE(Search({ltoAllFieldsVd}, ltdAllVd, slow, 25));
  EXPECT_EQ(Visits, (std::vector<TCell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
  EXPECT_EQ(Position(), (TCell{4, 0}));

  // Exactly the time-out is not past it.
  EXPECT_FALSE(Search({}, ltdDownVd, slow, 20));
  EXPECT_EQ(Visits, (std::vector<TCell>{{5, 0}, {0, 0}, {1, 0}}));

  // No limit: the whole walk.
  EXPECT_FALSE(Search({ltoAllFieldsVd}, ltdAllVd, slow, 0));
  EXPECT_EQ(Visits.size(), 6u * 3u * 2u);
}

}  // namespace
