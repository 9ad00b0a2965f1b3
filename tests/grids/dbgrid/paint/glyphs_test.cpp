// The search panel's matches as the grid paints them: text typed into the panel's find
// editor is highlighted in the cells its scope and switches take, in one colour in the current
// cell and another elsewhere, with a count of the matches a cell cannot show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Three records of two text columns, 70 pixels wide (10 characters of the fixed text engine).
// The last cell is too narrow for its two matches: both start right of it.
const std::vector<std::vector<rtl::String>> kRows{
    {u"Beta beta", u"abeta"},
    {u"alphabet", u"BETA"},
    {u"zeta", u"zzzzzzzzzzbetabeta"},
};

class SearchHighlightTest : public TTextGridTest {
 protected:
  SearchHighlightTest() {
    BuildTextGrid(2, kRows);
    for (int c = 0; c < 2; ++c) Grid->Columns()->Columns(c)->SetWidth(70);
    Panel()->SetEnabled(true);
    Grid->RecalcRowLayout();
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};

  [[nodiscard]] TDBGridSearchPanelVd* Panel() const { return Grid->SearchPanel(); }
  [[nodiscard]] TSearchPanelTextEditVd* FindEditor() const { return Grid->SearchPanelControl()->FindEditor(); }

  // As a user does: a click into the find editor starts the search editor mode, then the keys.
  void TypeIntoThePanel(const rtl::String& Text) {
    H.Click(FindEditor()->Handle());
    H.Type(Text);
    H.Pump();
  }
  // Back to the first record and column with no search running.
  void Reset() {
    Grid->SetSearchEditorMode(false);
    Panel()->SetSearchingText(u"");
    DataSet->First();
    Grid->SetSelectedIndex(0);
  }

  // The texts painted over a highlight colour: each one's cell (record * 2 + column, by where
  // it starts: a match beyond a cell's right edge still belongs to it) and its colour.
  struct TRun {
    rtl::String Text;
    int Cell = -1;
    gfx::COLORREF Color = 0;
  };
  std::vector<TRun> PaintedHighlights() {
    const gfx::COLORREF colours[] = {Rgb(Panel()->GetHighlightColor()), Rgb(Panel()->GetCurrentCellHighlightColor())};
    std::vector<TRun> runs;
    for (const gfx::TDrawRecord& r : RecordPaint(Grid)) {
      if (r.Kind != gfx::dkText || (r.BackColor != colours[0] && r.BackColor != colours[1])) continue;
      TRun run{r.Text, -1, r.BackColor};
      const gfx::TPoint at = r.Points[0];
      for (int record = 0; record < 3; ++record)
        for (int column = 0; column < 2; ++column) {
          const gfx::TRect cell = Grid->CellRect(Grid->IndicatorOffset() + column, Grid->TopDataOffset() + record);
          if (at.Y >= cell.Top && at.Y < cell.Bottom && at.X >= cell.Left) run.Cell = record * 2 + column;
        }
      runs.push_back(run);
    }
    return runs;
  }
  // The cell the grid has as its current one, numbered as above.
  [[nodiscard]] int CurrentCell() const { return Current() * 2 + Grid->SelectedIndex(); }
};

TEST_F(SearchHighlightTest, TypedTextIsHighlightedWhereTheScopeAndSwitchesTakeIt) {
  struct Case {
    const char* Name;
    TDBGridSearchPanelScopeVd Scope = gssEntireGridVd;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool BeginsWith = false;
    bool RowSelect = false;
    std::vector<rtl::String> HandlerStrings;
    // Highlighted matches per cell: record 0 column 0, record 0 column 1, record 1 ...
    std::vector<int> Runs;
  };
  const Case cases[] = {
      {"entire grid", gssEntireGridVd, false, false, false, false, {}, {2, 1, 0, 1, 0, 2}},
      {"current column", gssCurrentColumnVd, false, false, false, false, {}, {2, 0, 0, 0, 0, 0}},
      {"case sensitive", gssEntireGridVd, true, false, false, false, {}, {1, 1, 0, 0, 0, 2}},
      {"whole words", gssEntireGridVd, false, true, false, false, {}, {2, 0, 0, 1, 0, 0}},
      // Only a cell that starts with the text, and there only its start.
      {"begins with", gssEntireGridVd, false, false, true, false, {}, {1, 0, 0, 1, 0, 0}},
      {"whole rows selected", gssEntireGridVd, false, false, false, true, {}, {2, 1, 0, 1, 0, 2}},
      // The handler's strings stand in for the typed text, in every column whatever the scope.
      {"handler strings", gssCurrentColumnVd, false, false, false, false, {u"zeta", u"alpha"}, {0, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    Panel()->SetSearchScope(c.Scope);
    Panel()->SetCaseSensitive(c.CaseSensitive);
    Panel()->SetWholeWords(c.WholeWords);
    Panel()->SetCellBeginsWithMode(c.BeginsWith);
    Grid->SetOptions(c.RowSelect ? Grid->Options() + TDBGridOptions{dgRowSelect}
                                 : Grid->Options() - TDBGridOptions{dgRowSelect});
    if (c.HandlerStrings.empty())
      Panel()->SetOnGetHighlightStrings(nullptr);
    else
      Panel()->SetOnGetHighlightStrings([&c](TCustomDBGridVd*, TColumnVd*, std::vector<rtl::String>& Strings) {
        Strings = c.HandlerStrings;
      });

    TypeIntoThePanel(u"beta");
    ASSERT_TRUE(Grid->SearchEditorMode());
    ASSERT_EQ(Panel()->SearchingText(), u"beta");

    std::vector<int> runs(6, 0);
    std::vector<rtl::String> badges;
    for (const TRun& run : PaintedHighlights()) {
      ASSERT_GE(run.Cell, 0) << rtl::StringToUtf8(run.Text);
      const bool current = c.RowSelect ? run.Cell / 2 == Current() : run.Cell == CurrentCell();
      EXPECT_EQ(run.Color, Rgb(current ? Panel()->GetCurrentCellHighlightColor() : Panel()->GetHighlightColor()))
          << rtl::StringToUtf8(run.Text) << " in cell " << run.Cell;
      const bool searched = c.HandlerStrings.empty()
                                ? rtl::AnsiUpperCase(run.Text) == u"BETA"
                                : (run.Text == c.HandlerStrings[0] || run.Text == c.HandlerStrings[1]);
      if (searched)
        ++runs[run.Cell];
      else
        badges.push_back(rtl::IntToStr(run.Cell) + u":" + run.Text);
    }
    EXPECT_EQ(runs, c.Runs);
    // The two matches beyond the last cell are counted at its top right.
    EXPECT_EQ(badges, c.Runs[5] == 2 ? std::vector<rtl::String>{u"5:2"} : std::vector<rtl::String>{});
    // The search went to a hit: the current cell is highlighted in its own colour.
    if (c.HandlerStrings.empty()) {
      EXPECT_GT(runs[CurrentCell()], 0);
    }
  }
  Panel()->SetOnGetHighlightStrings(nullptr);
}

// Nothing is highlighted while the panel is not searching, even with a text in it.
TEST_F(SearchHighlightTest, OutsideTheSearchEditorModeNothingIsHighlighted) {
  TypeIntoThePanel(u"beta");
  ASSERT_FALSE(PaintedHighlights().empty());
  Grid->SetSearchEditorMode(false);
  EXPECT_EQ(Panel()->SearchingText(), u"beta");
  EXPECT_TRUE(PaintedHighlights().empty());
}

}  // namespace
}  // namespace vd_test
