// The data grid's hints: the pause before one shows, a title's own hint, the tooltips of cut
// titles and footers at the text's place, and the data hints its events and the default fill
// make.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/tools/windows/hint_window.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Kept different from the 777 that Pause proposes and from the 0, 42 and 123 that other answers
// give, so the number that comes back tells which source it came from.
constexpr int kHintAppPause = 500;
// The tests work their pixel positions out from this width. At 7 pixels a character, a caption of
// 12 takes 84 pixels and one of 20 takes 140. This holds only while the fixed text engine is
// installed.
constexpr rtl::Integer kHintCharWidth = gfx::FixedCharWidth;

// This platform has no right-to-left locale, so a column never reads right to left by
// itself: this one does whenever its grid is mirrored, as on a system that has one.
class TMirroringColumnVd : public TDBGridColumnVd {
  RTL_CLASS(TMirroringColumnVd, TDBGridColumnVd)
 public:
  explicit TMirroringColumnVd(rtl::TCollection* Collection) : TDBGridColumnVd(Collection) {}
  // Reads the grid's mode at each call, so a test can switch the direction back and forth without
  // making the columns again.
  bool UseRightToLeftAlignment() override { return Grid()->BiDiMode() == ui::bdRightToLeft; }
};

class THintsGridVd : public TCustomDBGridVd {
  RTL_CLASS(THintsGridVd, TCustomDBGridVd)
 public:
  explicit THintsGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // Columns()->Add() makes columns of the class handed over here. Without this override the grid's
  // columns would not follow its mirroring.
  TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TDBGridColumnsVd>(this, TMirroringColumnVd::StaticClass());
  }
};

// A shown grid over five records of "name" (text) and "id" (integer), one column each: Name
// 100 pixels wide, Id 60.
class DBGridHints : public TStdTest {
 protected:
  DBGridHints() {
    DataSet->FieldDefs()->Add(u"name", db::ftString, 60);
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    for (int r = 0; r < 5; ++r) {
      // Each text is 27 characters, 189 pixels, so the 100 pixels of Name always cut it. The
      // number at its end equals the record's id, which lets a test tell which row a hint was read
      // from.
      DataSet->AddRecordData({rtl::Variant(u"a rather long name number " + rtl::Utf8ToString(std::to_string(r))),
                              rtl::Variant(r)});
    }
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    ui::Application()->SetHintPause(kHintAppPause);
    Grid = Make<THintsGridVd>(0, 0, 360, 200);
    Name = Grid->Columns()->Add();
    Name->SetFieldName(u"name");
    Name->SetWidth(100);
    Id = Grid->Columns()->Add();
    Id->SetFieldName(u"id");
    Id->SetWidth(60);
    Grid->SetDataSource(Source.get());
    // The handle and the row layout must exist before a test asks for a cell's rectangle. Tests
    // that change the number of footer rows or title lines call RecalcRowLayout again for the same
    // reason.
    Grid->HandleNeeded();
    Grid->RecalcRowLayout();
    H.Pump();
  }
  // Drops a capture that a test left behind by ending early. A capture still held could silence
  // the hints of the next test.
  ~DBGridHints() override { win::ReleaseCapture(); }

  // The data columns follow the indicator, so the first of them, Name, sits at the offset itself.
  [[nodiscard]] rtl::Integer NameCol() const { return Grid->IndicatorOffset(); }
  [[nodiscard]] rtl::Integer FirstDataRow() const { return Grid->TopDataOffset(); }
  // The footer rows trail the data rows.
  [[nodiscard]] rtl::Integer FooterRow(int Index) const { return Grid->RowCount() + Index; }

  // X and Y count from the cell's left and top edges on screen, also when the grid is mirrored.
  // The result is in client coordinates.
  gfx::TPoint InCell(rtl::Integer ACol, rtl::Integer ARow, int X, int Y) {
    const gfx::TRect r = Grid->CellRect(ACol, ARow);
    return {r.Left + X, r.Top + Y};
  }
  // The pause message carries no position, so the mouse has to be over the cell before the grid is
  // asked.
  void PointAt(rtl::Integer ACol, rtl::Integer ARow, int X, int Y) {
    H.MoveTo(Grid->Handle(), InCell(ACol, ARow, X, Y));
  }
  // The pause the grid answers over (X, Y) of the cell, 777 proposed.
  int Pause(rtl::Integer ACol, rtl::Integer ARow, int X = 5, int Y = 5) {
    PointAt(ACol, ARow, X, Y);
    // A result of 777 means that the grid left the proposal alone, as it does over the indicator.
    int pause = 777;
    // The answer comes back through the pointer, and the message's own result is not used.
    Grid->Perform(win::CM_HINTSHOWPAUSE, 0, reinterpret_cast<win::LPARAM>(&pause));
    return pause;
  }
  // The hint over (X, Y) of the cell, asked as the framework asks: the grid's short hint and
  // the framework's window proposed. HintPos comes back in client coordinates.
  ui::THintInfo Ask(rtl::Integer ACol, rtl::Integer ARow, int X = 5, int Y = 5) {
    PointAt(ACol, ARow, X, Y);
    ui::THintInfo info;
    info.HintControl = Grid;
    info.CursorPos = InCell(ACol, ARow, X, Y);
    // The proposed place goes in as screen coordinates, 20 pixels below the pointer, and is turned
    // back after the call. Tests can then compare it with CellRect directly.
    info.HintPos = Grid->ClientToScreen(gfx::TPoint{info.CursorPos.X, info.CursorPos.Y + 20});
    // Far wider than any column here, so a width narrowed to a title's room is easy to tell from
    // an untouched one.
    info.HintMaxWidth = 1000;
    info.CursorRect = Grid->ClientRect();
    info.HideTimeout = 2500;
    info.HintStr = ui::GetShortHint(Grid->Hint());
    // The message result is kept in a member because the function already returns the hint record.
    // If a handler throws, neither is delivered.
    Result = Grid->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info));
    info.HintPos = Grid->ScreenToClient(info.HintPos);
    return info;
  }
  // A caption of N characters.
  static rtl::String Caption(int N) { return rtl::String(static_cast<size_t>(N), u'x'); }

  // Members are built in the order of declaration, before the constructor's body runs, so the
  // fixed character width is in force by the time the grid is made and laid out.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  // Declared after the data set and therefore destroyed before it, so the source never outlives
  // the data set it refers to.
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  THintsGridVd* Grid = nullptr;
  // Plain pointers to columns that the grid's collection made; the tests never delete them.
  TColumnVd* Name = nullptr;
  TColumnVd* Id = nullptr;
  win::LRESULT Result = 0;
};

TEST_F(DBGridHints, ThePauseIsImmediateOnlyWhereATooltipIsAsked) {
  Grid->SetFooterRowCount(2);
  Grid->RecalcRowLayout();
  Name->Footers()->Add();  // footer row 0 has its own footer, row 1 the single one
  // The settings are stored as functions so that each one runs in the loop just before its own
  // question, not while the table is being built.
  struct Case {
    const char* What;
    std::function<void()> Set;
    std::function<int()> Pause;
    int Expected;
  };
  // The cases build on one another: nothing is undone between them. The title with a hint still
  // has its tooltips on from the case before, and the footer cases run with the data set already
  // closed. Moving a case can change what the others should expect.
  const std::vector<Case> cases = {
      {"indicator", [] {}, [&] { return Pause(0, FirstDataRow()); }, 777},
      {"plain title", [] {}, [&] { return Pause(NameCol(), 0); }, kHintAppPause},
      {"title tooltips", [&] { Name->Title()->SetToolTips(true); }, [&] { return Pause(NameCol(), 0); }, 0},
      {"title tooltips and a hint", [&] { Name->Title()->SetHint(u"Name"); }, [&] { return Pause(NameCol(), 0); },
       kHintAppPause},
      {"plain data", [] {}, [&] { return Pause(NameCol(), FirstDataRow()); }, kHintAppPause},
      {"data tooltips", [&] { Name->SetToolTips(true); }, [&] { return Pause(NameCol(), FirstDataRow()); }, 0},
      {"data tooltips, closed", [&] { DataSet->Close(); }, [&] { return Pause(NameCol(), FirstDataRow()); },
       kHintAppPause},
      {"footer row 0, its own footer silent", [&] { Name->Footer()->SetToolTips(true); },
       [&] { return Pause(NameCol(), FooterRow(0)); }, kHintAppPause},
      {"footer row 1 takes the single footer", [] {}, [&] { return Pause(NameCol(), FooterRow(1)); }, 0},
      {"footer row 0 with tooltips", [&] { Name->Footers()->GetFooter(0)->SetToolTips(true); },
       [&] { return Pause(NameCol(), FooterRow(0)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set();
    EXPECT_EQ(c.Pause(), c.Expected);
  }
}

TEST_F(DBGridHints, ThePauseEventsGoGridFirstAndProcessedStopsTheRest) {
  Name->SetToolTips(true);
  std::vector<std::string> calls;
  gfx::TPoint seenInCell{};
  // Leaves Processed untouched, so the column's handler is asked next. The pause it receives is
  // already the application's 500, although 777 was proposed.
  Grid->SetOnHintShowPause([&](rtl::TObject* Sender, const gfx::TPoint&, const TGridCoord& Cell,
                               const gfx::TPoint& InCell, TColumnVd* Column, int& HintPause, bool&) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(Column, Name);
    EXPECT_EQ(Cell.X, NameCol());
    EXPECT_EQ(HintPause, kHintAppPause) << "the application's pause, not the proposed one";
    seenInCell = InCell;
    calls.push_back("grid");
  });
  // Captured by reference, so the same column handler can first decline and later accept without
  // being set again.
  bool columnProcesses = false;
  Name->SetOnHintShowPause([&](rtl::TObject*, const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&, TColumnVd*,
                               int& HintPause, bool& Processed) {
    calls.push_back("column");
    HintPause = 123;
    Processed = columnProcesses;
  });
  // The column wrote 123 but did not set Processed, so its number is dropped. Name has data
  // tooltips, which makes the grid's own answer 0.
  EXPECT_EQ(Pause(NameCol(), FirstDataRow(), 7, 4), 0) << "unprocessed: the grid's own choice";
  EXPECT_EQ(seenInCell, (gfx::TPoint{7, 4}));
  columnProcesses = true;
  EXPECT_EQ(Pause(NameCol(), FirstDataRow()), 123);
  // Two queries with two calls each: the grid's handler comes first both times, whether or not the
  // column then processes the query.
  EXPECT_EQ(calls, (std::vector<std::string>{"grid", "column", "grid", "column"}));

  Grid->SetOnHintShowPause([&](rtl::TObject*, const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&, TColumnVd*,
                               int& HintPause, bool& Processed) {
    HintPause = 42;
    Processed = true;
  });
  // Empties the log of the earlier queries, so any entry found afterwards could only come from the
  // column's handler.
  calls.clear();
  EXPECT_EQ(Pause(NameCol(), FirstDataRow()), 42);
  EXPECT_TRUE(calls.empty()) << "the column is not asked";
}

// The title of 12 characters (84 pixels) fits the 100 pixels of Name less the right margin
// and the measuring's 4; the sort marker's 16 pixels cut it.
TEST_F(DBGridHints, ATitleTooltipShowsOnlyWhenTheSortMarkerCutsTheText) {
  Name->Title()->SetToolTips(true);
  Name->Title()->SetCaption(Caption(12));
  ui::THintInfo info = Ask(NameCol(), 0);
  EXPECT_EQ(Result, 0);
  EXPECT_EQ(info.HintStr, u"") << "the caption fits";

  // Before the marker the text has 100 - 2 - 4 = 94 pixels, enough for its 84. With the marker's
  // 16 taken off, at most 80 remain and the title counts as cut.
  Name->Title()->SetSortIndex(1);
  Name->Title()->SetSortMarker(smUpVd);
  ASSERT_EQ(Name->Title()->GetSortMarkingWidth(), 16);
  info = Ask(NameCol(), 0);
  const gfx::TRect cell = Grid->CellRect(NameCol(), 0);
  EXPECT_EQ(info.HintStr, Caption(12));
  EXPECT_EQ(info.HintPos, (gfx::TPoint{cell.Left - 1, cell.Top - 1})) << "at the text, not below the pointer";
  EXPECT_EQ(info.CursorRect, (gfx::TRect{cell.Left, cell.Top, cell.Right - 2 - 14, cell.Bottom}))
      << "the room left of the marker, the margin of the raised look off";
  EXPECT_EQ(info.HintWindowClass, THintWindowVd::StaticClass());
  // Checked with a fatal assertion because the font is dereferenced below. The window gets the
  // grid's own font object through HintData, and for a title that font carries the title's font
  // name.
  ASSERT_NE(Grid->HintFont(), nullptr);
  EXPECT_EQ(info.HintData, Grid->HintFont());
  EXPECT_EQ(Grid->HintFont()->Name(), Name->Title()->Font()->Name());

  // Over the marker itself there is no text to show.
  info = Ask(NameCol(), 0, static_cast<int>(cell.Width()) - 5, 5);
  // The pointer is 5 pixels from the right edge, while the text's area ends 16 pixels before it.
  EXPECT_EQ(info.HintStr, u"");
}

TEST_F(DBGridHints, ATitleHintBeatsItsTooltipsAndShowsItsShortPart) {
  Name->Title()->SetToolTips(true);
  // 30 characters take 210 pixels, so the title is cut and a tooltip would show if the title had
  // no hint of its own.
  Name->Title()->SetCaption(Caption(30));
  Name->Title()->SetHint(u"Sort by name|Click to sort the rows by name");
  const ui::THintInfo info = Ask(NameCol(), 0);
  EXPECT_EQ(info.HintStr, u"Sort by name");
  // A written hint belongs to the whole title cell, unlike a tooltip, whose area is only the room
  // of the text.
  EXPECT_EQ(info.CursorRect, Grid->CellRect(NameCol(), 0));
  EXPECT_EQ(info.HintWindowClass, nullptr) << "the standard window";
  EXPECT_EQ(Pause(NameCol(), 0), kHintAppPause);
}

TEST_F(DBGridHints, NothingShowsWhileCtrlIsHeldOrTheMouseIsCaptured) {
  // With a grid hint set, a data cell has a text to fall back on, so an empty answer below comes
  // from the key or the capture and not from a lack of text.
  Grid->SetHint(u"The grid");
  Name->Title()->SetToolTips(true);
  Name->Title()->SetCaption(Caption(30));
  Name->SetToolTips(true);
  // Both places must give a hint first, otherwise the empty answers that follow would prove
  // nothing.
  ASSERT_EQ(Ask(NameCol(), 0).HintStr, Caption(30));
  ASSERT_NE(Ask(NameCol(), FirstDataRow()).HintStr, u"");

  H.KeyDown(win::VK_CONTROL);
  EXPECT_EQ(Ask(NameCol(), 0).HintStr, u"");
  EXPECT_EQ(Ask(NameCol(), FirstDataRow()).HintStr, u"");
  H.KeyUp(win::VK_CONTROL);

  win::SetCapture(Grid->Handle());
  EXPECT_EQ(Ask(NameCol(), 0).HintStr, u"");
  EXPECT_EQ(Ask(NameCol(), FirstDataRow()).HintStr, u"");
  win::ReleaseCapture();
  // The hint returns once the key is up and the capture is gone, so neither leaves a lasting state
  // in the grid.
  EXPECT_EQ(Ask(NameCol(), 0).HintStr, Caption(30));
}

// A cut title of 20 characters (140 pixels) in the 100 pixels of Name: where its hint goes
// for each alignment, in the raised and the flat look, left to right and mirrored.
TEST_F(DBGridHints, HintPosFollowsTheTextAlignmentTheLookAndTheReadingDirection) {
  Name->Title()->SetToolTips(true);
  Name->Title()->SetCaption(Caption(20));
  const rtl::Integer tw = 20 * kHintCharWidth;
  struct Case {
    rtl::TAlignment Alignment;
    bool Flat, Mirrored;
  };
  // Two directions, two looks and three alignments make twelve cases, all run on the same grid.
  // Each case therefore sets all three properties.
  std::vector<Case> cases;
  for (const bool mirrored : {false, true}) {
    for (const bool flat : {false, true}) {
      for (const auto a : {rtl::taLeftJustify, rtl::taRightJustify, rtl::taCenter}) cases.push_back({a, flat, mirrored});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Alignment) + (c.Flat ? " flat" : " raised") + (c.Mirrored ? " mirrored" : ""));
    Grid->SetBiDiMode(c.Mirrored ? ui::bdRightToLeft : ui::bdLeftToRight);
    Grid->SetFlat(c.Flat);
    Name->Title()->SetAlignment(c.Alignment);
    // Read after the mode and the look are set, since both can move the cell.
    const gfx::TRect cell = Grid->CellRect(NameCol(), 0);
    const ui::THintInfo info = Ask(NameCol(), 0);
    ASSERT_EQ(info.HintStr, Caption(20));
    // The layout as painted left to right, then mirrored in the client width.
    const rtl::Integer left = c.Mirrored ? Grid->ClientWidth() - cell.Right : cell.Left;
    // A centred title is laid out over the full width, while the other alignments keep 2 pixels
    // free at the right.
    const rtl::Integer margin = c.Alignment == rtl::taCenter ? 0 : 2;
    const rtl::Integer limit = left + 100 - margin;
    rtl::Integer x = left - 1;
    if (c.Alignment == rtl::taRightJustify) x = limit - tw - 6;
    // With left = 0 and the 140 pixel text, right alignment gives 98 - 140 - 6 = -48. Centring
    // gives 100 + 70 - 140 - 48 - 5 = -23. Both hints start left of the cell, because the text is
    // cut on that side.
    if (c.Alignment == rtl::taCenter) x = limit + tw / 2 - tw - (limit - left - 4) / 2 - 5;
    // The formulas above give the place for left to right; mirroring then counts the same distance
    // from the client's other edge.
    if (c.Mirrored) x = Grid->ClientWidth() - x;
    EXPECT_EQ(info.HintPos, (gfx::TPoint{x, cell.Top + (c.Flat ? -2 : -1)}));
    EXPECT_EQ(info.HintMaxWidth, 1000) << "no word wrap: the framework's width stays";
    const gfx::TRect cursor = info.CursorRect;
    EXPECT_TRUE(cursor.Left >= cell.Left && cursor.Right <= cell.Right) << "the cursor area lies over the cell";
  }
}

TEST_F(DBGridHints, AWrappedTitleLimitsTheHintWidthToItsRoom) {
  Name->Title()->SetToolTips(true);
  Name->Title()->SetCaption(u"several words that need more than one line here");
  // A second title line turns wrapping on, and with it the limit on the hint's width.
  Grid->SetTitleLines(2);
  Grid->RecalcRowLayout();
  const gfx::TRect cell = Grid->CellRect(NameCol(), 0);
  const ui::THintInfo info = Ask(NameCol(), 0);
  ASSERT_EQ(info.HintStr, u"several words that need more than one line here");
  // 100 - 2 - 4 = 94 pixels replace the proposed 1000, so the hint wraps at the width the title
  // had. The 47 characters need 329 pixels, more than two such lines hold.
  EXPECT_EQ(info.HintMaxWidth, cell.Width() - 2 - 4);

  // Nine characters take 63 pixels and fit even on the first line.
  Name->Title()->SetCaption(u"two words");
  EXPECT_EQ(Ask(NameCol(), 0).HintStr, u"") << "a wrapped text that fits its lines";
}

// A vertical title is measured on one line along the cell's height, so its hint keeps that
// one line too instead of wrapping to the column's narrow width.
TEST_F(DBGridHints, AVerticalTitleIsNotWrappedInItsHint) {
  Name->Title()->SetToolTips(true);
  Name->Title()->SetOrientation(tohVertical);
  Name->Title()->SetCaption(u"several words that need more than one line here");
  // The same two lines as for a wrapped horizontal title, so the untouched width below is due to
  // the orientation alone.
  Grid->SetTitleLines(2);
  Grid->RecalcRowLayout();
  const ui::THintInfo info = Ask(NameCol(), 0);
  ASSERT_EQ(info.HintStr, u"several words that need more than one line here");
  EXPECT_EQ(info.HintMaxWidth, 1000) << "measured unwrapped: the framework's width stays";
}

// A multi-level header: only the column's own band, the lowest, has the column's tooltip;
// the super-title's band above it has none.
TEST_F(DBGridHints, AMultiLevelTitleShowsItsLeafTextInTheLeafBandOnly) {
  Name->Title()->SetToolTips(true);
  // The bar separates the levels of the header. Both columns start with the same super-title, and
  // only the part after the bar is expected in the hint.
  Name->Title()->SetCaption(u"Patient|" + Caption(20));
  Id->Title()->SetCaption(u"Patient|Id");
  Grid->SetUseMultiTitle(true);
  // The header tree has to be laid out before its leaf and the leaf's height are read.
  Grid->LayoutChanged();
  ASSERT_TRUE(Grid->IsUseMultiTitle());
  TDBGridMultiTitleNodeVd* leaf = Grid->LeafFieldArr().at(0).Leaf;
  ASSERT_NE(leaf, nullptr);
  const gfx::TRect cell = Grid->CellRect(NameCol(), 0);
  const rtl::Integer leafTop = cell.Bottom - leaf->Height + 1;
  // Makes sure that there is a band above the leaf; otherwise the last probe, 1 pixel below the
  // cell's top, would not lie over the super-title.
  ASSERT_GT(leafTop, cell.Top + 2) << "two bands";

  const ui::THintInfo info = Ask(NameCol(), 0, 5, static_cast<int>(cell.Height()) - 2);
  EXPECT_EQ(info.HintStr, Caption(20));
  EXPECT_EQ(info.CursorRect.Top, leafTop);
  EXPECT_EQ(info.HintPos.Y, leafTop - 1);
  EXPECT_EQ(info.HintMaxWidth, info.CursorRect.Width() - 4) << "a multi-level header wraps its texts";
  EXPECT_EQ(Ask(NameCol(), 0, 5, 1).HintStr, u"") << "over the super-title";
}

// A row panel holds every column in one master cell: the hint is the sub-cell's under the
// pointer, Name on the first line, Id under it.
TEST_F(DBGridHints, InARowPanelTheHintBelongsToTheSubCellUnderThePointer) {
  Grid->SetHint(u"The grid");
  Grid->RowPanel()->SetActive(true);
  Id->SetInRowLinePos(1);
  // The placements read below are valid only after the sub-cells are laid out anew with Id on its
  // second line.
  Grid->Columns()->RelayoutCellsInRowPanel();
  Grid->RecalcRowLayout();
  const TColumnVdInRowPanelPlacement id = Id->RowPlacement();
  const TColumnVdInRowPanelPlacement name = Name->RowPlacement();
  ASSERT_GT(id.Top, name.Top);
  const rtl::Integer row = FirstDataRow();
  const gfx::TRect cell = Grid->CellRect(NameCol(), row);

  // The grid column asked is the same for both fields, so only the offset inside the cell tells Id
  // from Name. Placements count from the master cell's corner, and 3 pixels more put the pointer
  // inside the sub-cell.
  const ui::THintInfo info = Ask(NameCol(), row, static_cast<int>(id.DataCellLeft) + 3, static_cast<int>(id.Top) + 3);
  EXPECT_EQ(info.HintStr, u"The grid");
  EXPECT_EQ(info.CursorRect, (gfx::TRect{cell.Left + id.DataCellLeft, cell.Top + id.Top,
                                         cell.Left + id.DataCellLeft + id.DataCellWidth, cell.Top + id.Top + id.Height}))
      << "the data part of Id's sub-cell";

  Id->SetToolTips(true);
  // Id answers at once while Name, in the same grid cell, keeps the application's pause: the
  // choice follows the sub-cell.
  EXPECT_EQ(Pause(NameCol(), row, static_cast<int>(id.DataCellLeft) + 3, static_cast<int>(id.Top) + 3), 0);
  EXPECT_EQ(Pause(NameCol(), row, static_cast<int>(name.DataCellLeft) + 3, static_cast<int>(name.Top) + 3),
            kHintAppPause)
      << "Name has no tooltips";
}

TEST_F(DBGridHints, ADataHintWithoutToolTipsShowsTheGridsHintInTheDataHintWindow) {
  Grid->SetHint(u"The grid's own words");
  const ui::THintInfo info = Ask(NameCol(), FirstDataRow() + 1);
  EXPECT_EQ(info.HintStr, u"The grid's own words");
  EXPECT_EQ(info.HintWindowClass, THintWindowVd::StaticClass());
  EXPECT_EQ(info.CursorRect, Grid->CellRect(NameCol(), FirstDataRow() + 1));
  ASSERT_NE(Grid->HintFont(), nullptr);
  EXPECT_EQ(Grid->HintFont()->Name(), ui::Screen()->HintFont()->Name());

  // The row asked for is not the current one, so the number 1 in the text shows that the grid read
  // the record under the pointer.
  Name->SetToolTips(true);
  EXPECT_EQ(Ask(NameCol(), FirstDataRow() + 1).HintStr, u"a rather long name number 1")
      << "with tooltips the default fill shows the cut text of the row pointed at";
  EXPECT_EQ(DataSet->FieldByName(u"id")->AsInteger(), 0) << "the current record stays";

  // The cut text shows as the cell paints it: in the column's font, in the window's text
  // colour.
  Name->Font()->SetSize(17);
  // A colour unlike the window's text colour, so the check below can tell that the hint takes the
  // column's font size but not its colour.
  Name->Font()->SetColor(gfx::clRed);
  const ui::THintInfo cut = Ask(NameCol(), FirstDataRow() + 1);
  ASSERT_EQ(cut.HintStr, u"a rather long name number 1");
  EXPECT_EQ(cut.HintData, Grid->HintFont());
  EXPECT_EQ(Grid->HintFont()->Size(), 17);
  EXPECT_EQ(Grid->HintFont()->Color(), gfx::clWindowText);
}

TEST_F(DBGridHints, DataHintEventsSeeClientCoordinatesAndMayReplaceTheHint) {
  std::vector<std::string> calls;
  gfx::TPoint pos{};
  // Only records what it sees and leaves Processed alone, so the column's handler gets the same
  // parameters afterwards.
  Grid->SetOnDataHintShow([&](rtl::TObject*, const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&, TColumnVd*,
                              TDBGridVdDataHintParams* Params, bool&) {
    calls.push_back("grid");
    pos = Params->HintPos;
  });
  Name->SetOnDataHintShow([&](rtl::TObject*, const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&, TColumnVd*,
                              TDBGridVdDataHintParams* Params, bool& Processed) {
    calls.push_back("column");
    Params->HintStr = u"From the column";
    Params->HintPos = {3, 4};
    Params->HideTimeout = 99;
    Processed = true;
  });
  // With tooltips on, the default fill would put the record's cut text into the hint, so the
  // column's words survive only because it set Processed.
  Name->SetToolTips(true);
  const ui::THintInfo info = Ask(NameCol(), FirstDataRow(), 6, 7);
  const gfx::TPoint cursor = InCell(NameCol(), FirstDataRow(), 6, 7);
  EXPECT_EQ(pos, (gfx::TPoint{cursor.X, cursor.Y + 20})) << "the framework's place, in client coordinates";
  EXPECT_EQ(calls, (std::vector<std::string>{"grid", "column"}));
  EXPECT_EQ(info.HintStr, u"From the column") << "processed: no default fill";
  // The handler wrote client coordinates. The grid turns them into screen coordinates for the
  // framework and Ask turns them back, so the same 3 and 4 arrive.
  EXPECT_EQ(info.HintPos, (gfx::TPoint{3, 4}));
  EXPECT_EQ(info.HideTimeout, 99);
}

TEST_F(DBGridHints, FooterTooltipsTakeTheUsedFooter) {
  Grid->SetFooterRowCount(2);
  Grid->RecalcRowLayout();
  Name->Footers()->Add();
  Name->Footers()->GetFooter(0)->SetValueType(fvtStaticText);
  Name->Footers()->GetFooter(0)->SetValue(Caption(20));
  Name->Footer()->SetValueType(fvtStaticText);
  Name->Footer()->SetValue(u"Single " + Caption(20));
  Name->Footer()->SetToolTips(true);
  // Row 0 does not fall back on the single footer, though that one has tooltips and a cut text.
  // Only row 1, which has no footer of its own, uses it.
  EXPECT_EQ(Ask(NameCol(), FooterRow(0)).HintStr, u"") << "row 0's own footer has no tooltips";
  EXPECT_EQ(Ask(NameCol(), FooterRow(1)).HintStr, u"Single " + Caption(20));

  Name->Footers()->GetFooter(0)->SetToolTips(true);
  Name->Footers()->GetFooter(0)->SetAlignment(rtl::taRightJustify);
  const gfx::TRect cell = Grid->CellRect(NameCol(), FooterRow(0));
  const ui::THintInfo info = Ask(NameCol(), FooterRow(0));
  EXPECT_EQ(info.HintStr, Caption(20));
  // The 140 pixel text ends at the right side of the 100 pixel cell, so the hint starts at 100 -
  // 140 - 6 = -46 from the cell's left. No 2 pixel margin comes off here, unlike in a
  // right-aligned title.
  EXPECT_EQ(info.HintPos.X, cell.Left + 100 - 20 * kHintCharWidth - 6);

  // The footer parameters step has the last word on the text.
  Grid->SetOnGetFooterParams([](rtl::TObject*, rtl::Integer, rtl::Integer Row, TColumnVd*, gfx::TFont*, gfx::TColor&,
                                rtl::TAlignment&, TGridDrawState, rtl::String& Text) {
    if (Row == 0) Text = u"ok";
  });
  // The replaced text takes 14 pixels and fits, so there is no tooltip although the footer's
  // stored value is still too long.
  EXPECT_EQ(Ask(NameCol(), FooterRow(0)).HintStr, u"");
}

TEST_F(DBGridHints, AThrowingHandlerFreesTheParametersAndGivesTheReadRowBack) {
  Name->SetToolTips(true);
  // Kept only to show that the handler was reached. The object is freed by the time the exception
  // arrives, so the pointer must not be followed.
  TDBGridVdDataHintParams* seen = nullptr;
  Grid->SetOnDataHintShow([&](rtl::TObject*, const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&, TColumnVd*,
                              TDBGridVdDataHintParams* Params, bool&) {
    seen = Params;
    throw std::runtime_error("handler failed");
  });
  const rtl::Integer active = Grid->DataLink()->ActiveRecord();
  // The third row is used because answering for it makes the grid read a record other than the
  // current one, and that state has to be undone when the handler throws.
  EXPECT_THROW(Ask(NameCol(), FirstDataRow() + 2), std::runtime_error);
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), active) << "the row read aside is given back";
  // The active row of the link and the current record are checked separately: the first is what
  // the grid moves aside, the second what a user of the data set would see change.
  EXPECT_EQ(DataSet->FieldByName(u"id")->AsInteger(), 0);

  // The grid answers the next query as before; the sanitizers see the first object freed.
  Grid->SetOnDataHintShow({});
  // A normal answer for the same row shows that the exception left no half-finished query behind.
  EXPECT_EQ(Ask(NameCol(), FirstDataRow() + 2).HintStr, u"a rather long name number 2");
}

}  // namespace
}  // namespace vd_test
