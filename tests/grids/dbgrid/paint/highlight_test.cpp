// What changes a painted data cell's look: the selected colours of data and fixed cells
// without a style, values hidden where they repeat the row above, the required mark, the
// incremental search's text over its cell, and the cells that show their edit button. The
// drawing steps are called as the cell painting calls them, on a recorded canvas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/highlight.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;
using rtl::String;

// The text grid (one record per row of texts, five buffered) drawing on a recorded surface,
// with a cell parameter record filled as the painting fills it.
class HighlightTest : public TTextGridTest {
 protected:
  // The log is declared after the device context but both exist by the time this body runs. From
  // here on, whatever is drawn through FDC is recorded in Log.
  HighlightTest() { FDC.SetRecorder(&Log); }
  // Members of this fixture are destroyed before those of its base, so the canvas has to let go of
  // FDC here, while FDC still exists. The null check covers a test that ends before Build has made
  // a grid.
  ~HighlightTest() override {
    if (Grid != nullptr) Grid->Canvas()->SetHandle(nullptr);
    // The default style is global to the process. Without putting it back, a test that called
    // WithoutStyle would leave later tests unstyled too.
    if (Unstyled != nullptr) SetDefaultDBGridVdStyle(Unstyled);
  }

  // Has to come first in a test: until it has run there is no recording canvas on the grid and
  // Params is null. Each text becomes one record in column 0, while column 1 holds "x" in every
  // record, so checks about values use column 0.
  void Build(std::initializer_list<const char*> Texts) {
    std::vector<std::vector<String>> rows;
    for (const char* text : Texts) rows.push_back({rtl::Utf8ToString(text), u"x"});
    BuildTextGrid(2, rows);
    Grid->Canvas()->SetHandle(&FDC);
    // The grid creates the record, so it has the type the grid's own painting works with. The
    // fixture owns it and reuses it for each cell, which is why FillParams has to run again before
    // every check.
    Params.reset(static_cast<TColCellParamsVd*>(Grid->CreateColCellParams()));
  }
  TColumnVd* Column(int Index = 0) { return Grid->Columns()->Columns(Index); }
  // The parameters of the cell of DataRow in Column, while that row is read.
  void FillParams(TColumnVd* AColumn, int DataRow) {
    // The column fills in the values of the record being read, so a caller wanting another row
    // than the current one must hold an InstantRead for it. The row number is set separately,
    // converted from a data row to a grid row.
    AColumn->FillColCellParams(Params.get());
    Params->SetRow(DataRow + Grid->TopDataOffset());
  }
  // What the cell of DataRow shows once duplicates are checked, and whether the row below
  // repeats it.
  struct TShown {
    // Empty when the value was hidden as a repeat. The records of these tests have no empty values
    // of their own, so the two cannot be confused.
    String Text;
    bool NextRepeats = false;
    rtl::Integer ImageIndex = 0;
  };
  // Runs the check for one row as a paint would and returns copies of the results, because Params
  // is overwritten by the next call. The reading is held until the function returns, so the row
  // stays the active one during both the fill and the check.
  TShown CheckDuplicates(int DataRow) {
    auto reading = Grid->InstantRead(DataRow);
    FillParams(Column(), DataRow);
    // Any valid index would do. It is set so that a hidden value shows up as a change to -1, and a
    // kept value as an unchanged 3.
    Params->SetImageIndex(3);
    TShown shown;
    CheckCellDuplicates(*Grid, Column(), DataRow, DataCell(DataRow), Params.get(), shown.NextRepeats);
    // Comparing with neighbours means reading other rows. This makes sure the check goes back to
    // the row it was called for, since the rest of a cell's painting still relies on it.
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), DataRow) << "the read row comes back";
    shown.Text = Params->Text();
    shown.ImageIndex = Params->ImageIndex();
    return shown;
  }
  // Goes from the top row down, the order that lets a row be judged after the one above it.
  // Callers reset the duplicate flags first when the column hides repeats.
  std::vector<String> ShownTexts(int Rows) {
    std::vector<String> texts;
    for (int r = 0; r < Rows; ++r) texts.push_back(CheckDuplicates(r).Text);
    return texts;
  }
  // Takes data coordinates, where 0, 0 is the first data cell, and adds the indicator columns and
  // title rows to reach the grid's own numbering.
  TRect DataCell(int DataRow, int DataCol = 0) {
    return Grid->CellRect(DataCol + Grid->IndicatorOffset(), DataRow + Grid->TopDataOffset(), false);
  }
  // The grid without a style, as when no default style is left to attach.
  void WithoutStyle() {
    // The default is remembered and cleared before the grid's own style is taken away, so that
    // there is none left for the grid to fall back on. The final assertion guards this, but being
    // in a helper it only ends the helper and not the calling test.
    Unstyled = DefaultDBGridVdStyle();
    SetDefaultDBGridVdStyle(nullptr);
    Grid->SetStyle(nullptr);
    ASSERT_EQ(Grid->Style(), nullptr);
  }
  // Holds what was recorded since the last Log.Clear(), so a test clears the log just before the
  // step it wants to look at.
  TPaintLog Drawn() const { return TPaintLog{Log.Records()}; }
  // A control beside the grid that takes the focus from it.
  ui::TEdit* Elsewhere() {
    // Created on first use and kept, so a loop over cases can move the focus away repeatedly
    // without piling up controls.
    if (Other == nullptr) Other = Make<ui::TEdit>(0, 200, 80, 20);
    return Other;
  }

  // Fixed character widths make text positions computable, so the expected rectangles do not
  // depend on installed fonts.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  gfx::TSurface FSurface{300, 150};
  // Draws on FSurface and takes its address, so it must stay declared after it.
  gfx::TDeviceContext FDC{&FSurface};
  gfx::TDrawLog Log;
  rtl::Owned<TColCellParamsVd> Params;
  // Set only by WithoutStyle. The destructor takes a non-null value as the sign that the default
  // style has to be restored.
  TDBGridVdStyle* Unstyled = nullptr;
  ui::TEdit* Other = nullptr;
};

// --- Duplicate hiding.

TEST_F(HighlightTest, ARepeatedValueIsHiddenAndTheRowAboveKnowsItsNextRowRepeats) {
  Build({"A", "A", "B", "b"});
  Column()->SetHideDuplicates(true);
  // Stands for the start of a paint: the flags collected while rows are checked belong to a single
  // paint and must be cleared before the next.
  ResetHideDuplicatesFlags(*Grid);
  const TShown first = CheckDuplicates(0);
  EXPECT_EQ(first.Text, u"A");
  EXPECT_TRUE(first.NextRepeats);
  EXPECT_EQ(first.ImageIndex, 3);
  const TShown second = CheckDuplicates(1);
  EXPECT_EQ(second.Text, u"");
  EXPECT_EQ(second.ImageIndex, -1) << "the image goes with the text";
  EXPECT_FALSE(second.NextRepeats);
  // "B" follows "A" and so is shown. The "b" below it would be hidden if the comparison ignored
  // case.
  EXPECT_EQ(CheckDuplicates(2).Text, u"B");
  EXPECT_EQ(CheckDuplicates(3).Text, u"b") << "compared exactly, case and all";
  EXPECT_FALSE(CheckDuplicates(3).NextRepeats) << "the last buffered row has no row below";

  // The hidden row is marked for this paint, and the next paint starts unmarked.
  const int visible = Grid->TopDataOffset() + 1 - Grid->TopRow();
  // The flag is indexed by the row's position among the visible rows, not by its grid row, hence
  // the subtraction of TopRow above.
  EXPECT_TRUE(Column()->HideDuplicatesFlag(visible));
  ResetHideDuplicatesFlags(*Grid);
  EXPECT_FALSE(Column()->HideDuplicatesFlag(visible));
}

TEST_F(HighlightTest, AColumnThatDoesNotHideDuplicatesShowsEveryValue) {
  Build({"A", "A"});
  // The values are equal, so only the column's setting keeps the second "A" on show. The row above
  // must not be told of a repeat either.
  EXPECT_EQ(ShownTexts(2), (std::vector<String>{u"A", u"A"}));
  EXPECT_FALSE(CheckDuplicates(0).NextRepeats);
}

TEST_F(HighlightTest, TheFirstRowShownKeepsItsValueWhenTheRecordAboveItScrolledOut) {
  // Ten records against five buffered rows: after Last() the buffer holds records 6 to 10, that is
  // X, X, X, X, Y. Record 5, just above, is an X as well, so a check that looked beyond the buffer
  // would wrongly hide the first row.
  Build({"X", "X", "X", "X", "X", "X", "X", "X", "X", "Y"});
  Column()->SetHideDuplicates(true);
  DataSet->Last();
  ResetHideDuplicatesFlags(*Grid);
  const int rows = Grid->DataLink()->RecordCount();
  {
    // The inner scope ends this reading before ShownTexts starts its own. Current() is above 0
    // only if row 0 is not the first record, which proves that the grid has scrolled.
    auto reading = Grid->InstantRead(0);
    ASSERT_GT(Current(), 0) << "the record above the first row shown, an X too, is scrolled out";
  }
  // Starts with every row hidden, then restores the two that must show. With five rows this gives
  // "X", "", "", "", "Y".
  std::vector<String> expected(static_cast<std::size_t>(rows), u"");
  expected.front() = u"X";
  expected.back() = u"Y";
  EXPECT_EQ(ShownTexts(rows), expected);
  EXPECT_EQ(DataSet->RecNo(), 10) << "the dataset's cursor never moved";
}

TEST_F(HighlightTest, TheHideDuplicatesValueEventDecidesWhatIsCompared) {
  Build({"Apple", "Avocado", "Banana"});
  Column()->SetHideDuplicates(true);
  std::vector<String> asked;
  Column()->SetOnGetHideDuplicatesValue([&](TCustomDBGridVd* Sender, TColumnVd* AColumn, rtl::Variant& KeyValue) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(AColumn, Column());
    const String text = rtl::VarToStr(KeyValue);
    asked.push_back(text);
    // Only the first letter is compared, so the keys are A, A and B: "Avocado" is hidden beneath
    // "Apple" although the texts differ, and "Banana" is shown. The handler changes the key, not
    // the text that is displayed.
    KeyValue = text.substr(0, 1);
  });
  ResetHideDuplicatesFlags(*Grid);
  EXPECT_EQ(ShownTexts(3), (std::vector<String>{u"Apple", u"", u"Banana"}));
  // Each check hands the event this row's text, then the neighbour's.
  EXPECT_EQ(asked.at(0), u"Apple");
  EXPECT_EQ(asked.at(1), u"Avocado");
}

TEST_F(HighlightTest, TheColumnsHooksAreCopiedWithTheColumn) {
  Build({"A"});
  bool keyAsked = false;
  bool stateAsked = false;
  Column()->SetOnGetHideDuplicatesValue([&](TCustomDBGridVd*, TColumnVd*, rtl::Variant&) { keyAsked = true; });
  Column()->SetOnCheckDrawRequiredState([&](rtl::TObject*, const String&, bool&) { stateAsked = true; });
  // Column 1 has no handlers of its own here, so the two flags can only be set by handlers that
  // Assign brought over from column 0.
  Column(1)->Assign(Column());
  rtl::Variant key;
  bool state = false;
  Column(1)->OnGetHideDuplicatesValue()(Grid, Column(1), key);
  Column(1)->OnCheckDrawRequiredState()(Column(1), u"", state);
  EXPECT_TRUE(keyAsked);
  EXPECT_TRUE(stateAsked);
}

// --- The required mark.

TEST_F(HighlightTest, AnEmptyRequiredValueIsMarkedOnlyWhileTheRecordIsInsertedOrEdited) {
  Build({"A", "B"});
  db::TField* field = DataSet->FieldByName(u"s0");
  field->SetRequired(true);
  Column()->SetHighlightRequired(true);
  // An arbitrary rectangle, as the mark is placed relative to it: from 2 pixels inside the left
  // edge to 3 inside the right, on the last pixel row. For 20, 30, 90, 48 that is 22 to 87 at
  // height 47.
  const TRect fill{20, 30, 90, 48};
  // Draws the mark for the current record's cell; answers the lines drawn.
  auto mark = [&](bool CurrentRow = true) {
    // Each call starts with an empty log and freshly filled parameters, because the tests below
    // change the field, the column and the dataset state between calls.
    Log.Clear();
    Column()->FillColCellParams(Params.get());
    Params->SetRow(CurrentRow ? Grid->Row() : Grid->Row() + 1);
    DrawRequiredMark(*Grid, Column(), fill, Params.get());
    return Drawn().OfKind(gfx::dkLine);
  };
  gfx::TPen* pen = Grid->Canvas()->Pen();
  // A colour the mark does not use, so that a pen left changed by the drawing would be noticed.
  pen->SetColor(gfx::clGreen);

  // The new record has no value in the required field, which meets every condition for the mark.
  // The checks that follow take away one condition at a time.
  DataSet->Insert();
  const std::vector<gfx::TDrawRecord> lines = mark();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points, (std::vector<gfx::TPoint>{{22, 47}, {87, 47}}));
  EXPECT_EQ(lines[0].Color, Rgb(gfx::clRed));
  // The low word holds the pen's style, so the other bits are masked off before comparing.
  EXPECT_EQ(lines[0].Flags & 0xFFFF, gfx::PS_DOT);
  EXPECT_EQ(pen->Color(), gfx::clGreen) << "the pen comes back";
  EXPECT_EQ(pen->Style(), gfx::psSolid);
  EXPECT_TRUE(mark(false).empty()) << "another row";

  field->SetAsString(u"C");
  EXPECT_TRUE(mark().empty()) << "a value is there";
  // The field is emptied again so that the column's switch is the only reason left for the mark to
  // be missing.
  field->Clear();
  Column()->SetHighlightRequired(false);
  EXPECT_TRUE(mark().empty()) << "the column does not ask for it";
  Column()->SetHighlightRequired(true);
  DataSet->Cancel();
  EXPECT_TRUE(mark().empty()) << "browsing";

  // The handler has the last word, but only where the mark may show.
  DataSet->Edit();
  // The handler reads this by reference, so changing it later changes the handler's answer without
  // installing a new one.
  bool drawState = true;
  String text;
  Column()->SetOnCheckDrawRequiredState([&](rtl::TObject* Sender, const String& Text, bool& DrawState) {
    EXPECT_EQ(Sender, Column());
    text = Text;
    DrawState = drawState;
  });
  EXPECT_EQ(mark().size(), 1u) << "a filled value, marked by the handler";
  EXPECT_EQ(text, u"A");
  drawState = false;
  // Without the handler an empty required value would be marked while editing, so a missing line
  // here shows that the handler's false overrides the default.
  field->Clear();
  EXPECT_TRUE(mark().empty()) << "an empty value, left unmarked by the handler";
  DataSet->Cancel();
  drawState = true;
  EXPECT_TRUE(mark().empty()) << "browsing, whatever the handler would say";
}

// --- The incremental search.

TEST_F(HighlightTest, TheSearchedTextShowsBlackOnYellowWhereTheCellsTextShowsIt) {
  Build({"abcdef", "xyz"});
  const TRect fill = DataCell(0);
  const int width = Grid->ClientWidth();
  struct TCase {
    rtl::TAlignment Alignment;
    bool RightToLeft;
  } cases[] = {
      {rtl::taLeftJustify, false},
      {rtl::taRightJustify, false},
      {rtl::taLeftJustify, true},
      {rtl::taRightJustify, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.Alignment << (c.RightToLeft ? ", right to left" : ""));
    Column()->SetAlignment(c.Alignment);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    // The painting mirrors the canvas of a right-to-left grid around every cell.
    if (c.RightToLeft) Grid->ReflectCanvas();
    // A new reading order ends a running search.
    Grid->StartInplaceSearch(u"ab", -1, ltdAllVd);
    // Makes sure the search is running before the drawing is judged; without it there would be no
    // highlight to compare.
    ASSERT_EQ(Grid->InplaceSearch().Text, u"ab");
    {
      auto reading = Grid->InstantRead(0);
      FillParams(Column(), 0);
    }
    // The same offsets, 2 and 1, are passed to WriteCellText below. They have to agree, or the
    // highlight would not start where the cell's text does.
    Params->FXFrameOffs = 2;
    Params->FYFrameOffs = 1;
    gfx::TCanvas* canvas = Grid->Canvas();
    canvas->Brush()->SetColor(gfx::clWindow);
    canvas->Font()->SetColor(gfx::clWindowText);

    Log.Clear();
    // The cell's own text is written first and the highlight over it, as in a paint. The log keeps
    // that order, so the first text record is the whole value and the second the searched part.
    Grid->WriteCellText(Column(), canvas, fill, false, 2, 1, Params->Text(), c.Alignment, ui::tlTop, false, false, 0,
                        0);
    DrawIncSearchHighlight(*Grid, Column(), fill, Params.get());
    const std::vector<gfx::TDrawRecord> texts = Drawn().OfKind(gfx::dkText);
    ASSERT_EQ(texts.size(), 2u);
    const gfx::TDrawRecord& full = texts[0];
    const gfx::TDrawRecord& prefix = texts[1];
    EXPECT_EQ(full.Text, u"abcdef");
    EXPECT_EQ(prefix.Text, u"ab");
    EXPECT_EQ(prefix.Color, Rgb(gfx::clBlack));
    EXPECT_EQ(prefix.BackColor, Rgb(gfx::clYellow));
    EXPECT_EQ(prefix.Rect.Left, full.Rect.Left);
    EXPECT_EQ(prefix.Rect.Top, full.Rect.Top);
    EXPECT_EQ(prefix.Rect.Width(), canvas->TextWidth(u"ab"));
    // Written where the screen shows the cell: mirrored in a right-to-left grid.
    const int left = c.RightToLeft ? width - fill.Right + 2 : fill.Left + 2;
    // Mirroring swaps the two edges. In a client 200 pixels wide, a cell from 20 to 90 appears
    // from 110 to 180, so with the offset of 2 its text lies between 112 and 178.
    const int right = c.RightToLeft ? width - fill.Left - 2 : fill.Right - 2;
    if (c.Alignment == rtl::taLeftJustify) {
      EXPECT_EQ(prefix.Rect.Left, left);
    } else {
      // Right-aligned text starts at a place that depends on its full length, so the prefix cannot
      // simply be aligned right. At 7 pixels a character, "cdef" takes 28, and the highlight must
      // end 28 pixels before the whole text does.
      EXPECT_EQ(prefix.Rect.Right, full.Rect.Right - canvas->TextWidth(u"cdef")) << "where the rest starts";
      EXPECT_GT(prefix.Rect.Left, left);
      EXPECT_LE(full.Rect.Right, right);
    }
    // The text is written unmirrored to stay readable, so the drawing has to turn the mirroring
    // off and on again; otherwise the cells painted after it would land on the wrong side.
    EXPECT_EQ(Grid->CanvasRightToLeftReflected(), c.RightToLeft) << "the canvas is mirrored again";
    EXPECT_EQ(canvas->Brush()->Color(), gfx::clWindow);
    EXPECT_EQ(canvas->Font()->Color(), gfx::clWindowText);
    TRect unused;
    // Takes back the mirroring done at the top of this pass, so the next case starts from an
    // unmirrored canvas. The rectangle is only there because the call needs one.
    if (c.RightToLeft) Grid->RestoreCanvasOrientationForRect(unused);
  }
}

// --- The edit button in a cell.

TEST_F(HighlightTest, TheEditButtonShowsWhereEachShowOptionLetsIt) {
  Build({"A", "B"});
  Column()->SetAlwaysShowEditButton(true);
  Column(1)->SetAlwaysShowEditButton(true);
  const int current = Grid->Row();
  // The row below the current one, which tells options bound to the current row from those that
  // look at the whole grid.
  const int other = current + 1;
  ASSERT_EQ(Grid->SelectedIndex(), 0);
  // With the current cell at column 0, column 1 of the current row separates the cell option from
  // the row option. The grid-active and data-editing options depend on the grid's state alone, so
  // in those states even the other row shows its button.
  struct TCase {
    TEditButtonsShowOptionVd Option;
    bool Focused;
    bool Editing;
    int Col, Row;
    bool Shown;
  } cases[] = {
      {sebShowOnlyForCurCellVd, false, false, 0, current, true},
      {sebShowOnlyForCurCellVd, false, false, 1, current, false},
      {sebShowOnlyForCurCellVd, false, false, 0, other, false},
      {sebShowOnlyForCurRowVd, false, false, 1, current, true},
      {sebShowOnlyForCurRowVd, false, false, 0, other, false},
      {sebShowOnlyWhenGridActiveVd, false, false, 0, other, false},
      {sebShowOnlyWhenGridActiveVd, true, false, 0, other, true},
      {sebShowOnlyWhenDataEditingVd, false, false, 0, current, false},
      {sebShowOnlyWhenDataEditingVd, false, true, 0, other, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.Option << ", column " << c.Col << ", row " << c.Row);
    Grid->SetEditButtonsShowOptions(TEditButtonsShowOptionsVd{c.Option});
    // Focus and editing are switched on for one case and undone at the end of the pass, so no case
    // inherits them from the one before.
    if (c.Focused) Grid->SetFocus();
    if (c.Editing) DataSet->Edit();
    EXPECT_EQ(Grid->IsDrawEditButton(Column(c.Col), c.Row), c.Shown);
    // The column's own question goes to the grid with the row.
    EXPECT_EQ(Column(c.Col)->IsAlwaysShowEditButton(c.Col + 1, c.Row), c.Shown);
    if (c.Editing) DataSet->Cancel();
    if (c.Focused) Elsewhere()->SetFocus();
  }
  Grid->SetEditButtonsShowOptions({});
  EXPECT_TRUE(Grid->IsDrawEditButton(Column(1), other)) << "no option limits it";
  // The options only narrow down where a button may show. A column that does not ask for one gets
  // none, even in the current row and with no option set.
  Column(1)->SetAlwaysShowEditButton(false);
  EXPECT_FALSE(Grid->IsDrawEditButton(Column(1), current)) << "the column shows none";
}

// --- Selected colours without a style.

TEST_F(HighlightTest, WithoutAStyleAnUnfocusedGridShowsNoSelectedCellUnlessAlwaysShowingSelection) {
  Build({"A", "B", "C"});
  WithoutStyle();
  // The state the current cell is given. Passing it to an unfocused grid still yields no highlight
  // unless the selection is always shown.
  const TGridDrawState selectedState{gdSelected, gdFocused};
  // Color starts as clWindow and FontColor as clBlack, so a row that expects those two expects
  // them untouched. Of the always-shown cells, the current one gets the darker clBtnShadow with
  // highlighted text, while another selected cell gets clBtnFace and keeps its font colour.
  struct TCase {
    const char* What;
    bool Focused;
    bool AlwaysShowSelection;
    bool RowHighlight;
    int DataCol, DataRow;
    TGridDrawState State;
    bool Shown;
    gfx::TColor Color, FontColor;
  } cases[] = {
      {"the unfocused current cell", false, false, false, 0, 0, selectedState, false, gfx::clWindow, gfx::clBlack},
      {"always shown, the current cell", false, true, false, 0, 0, selectedState, true, gfx::clBtnShadow,
       gfx::clHighlightText},
      {"always shown, another cell", false, true, false, 0, 2, {gdSelected}, true, gfx::clBtnFace, gfx::clBlack},
      {"focused, the current cell", true, false, false, 0, 0, selectedState, true, gfx::clHighlight,
       gfx::clHighlightText},
      {"focused, a cell not selected", true, false, false, 1, 0, {}, false, gfx::clWindow, gfx::clBlack},
      {"focused, another cell of the row", true, false, true, 1, 0, {}, true, gfx::clHighlight, gfx::clHighlightText},
      {"unfocused, another cell of the row", false, false, true, 1, 0, {}, true, gfx::clBtnFace, gfx::clBlack},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The grid is shared by all cases, so each option is either included or excluded explicitly
    // instead of being left as the last case had it.
    TDBGridOptions options = Grid->Options();
    if (c.AlwaysShowSelection)
      options.Include(dgAlwaysShowSelection);
    else
      options.Exclude(dgAlwaysShowSelection);
    Grid->SetOptions(options);
    TDBGridVdOptions optionsVd = Grid->OptionsVd();
    if (c.RowHighlight)
      optionsVd.Include(dghRowHighlight);
    else
      optionsVd.Exclude(dghRowHighlight);
    Grid->SetOptionsVd(optionsVd);
    if (c.Focused) Grid->SetFocus();
    // Colour and font are changed in place by the call, so each case needs fresh ones with known
    // starting colours.
    rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
    font->SetColor(gfx::clBlack);
    gfx::TColor color = gfx::clWindow;
    {
      // The colour depends on the record being read as well as on the coordinates, so the row is
      // made active for just this call.
      auto reading = Grid->InstantRead(c.DataRow);
      EXPECT_EQ(Grid->HighlightDataCellColor(c.DataCol, c.DataRow, u"", c.State, color, font.get()), c.Shown);
    }
    EXPECT_EQ(color, c.Color);
    EXPECT_EQ(font->Color(), c.FontColor);
    if (c.Focused) Elsewhere()->SetFocus();
  }
}

TEST_F(HighlightTest, WithoutAStyleASelectedRecordShowsSelectedInAnUnfocusedGrid) {
  Build({"A", "B", "C"});
  WithoutStyle();
  DataSet->MoveBy(1);
  // Marks record 1 and then moves the cursor back to record 0. With an empty draw state and no
  // focus, only that mark can make row 1 show as selected, and row 0 stays plain although it is
  // the current record.
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  DataSet->First();
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  for (int row = 0; row < 3; ++row) {
    gfx::TColor color = gfx::clWindow;
    auto reading = Grid->InstantRead(row);
    EXPECT_EQ(Grid->HighlightDataCellColor(0, row, u"", {}, color, font.get()), row == 1) << row;
    EXPECT_EQ(color, row == 1 ? gfx::clBtnFace : gfx::clWindow) << row;
  }
}

// A fixed cell that is not selected never reads as highlighted: its painter keeps the
// answer as the cell's highlight.
TEST_F(HighlightTest, WithoutAStyleOnlySelectedFixedCellsAreHighlighted) {
  Build({"A"});
  WithoutStyle();
  // Selected titles, sub-titles and indicators share this blend, and they get it even in an
  // unfocused grid. Selected footers follow the focus instead.
  const gfx::TColor header = MixColorsVd(0x404040, gfx::clHighlight, 63);
  // Answer says whether the cell counts as highlighted, not whether its colours changed: the
  // indicator above the footer and the unfocused footer answer true while keeping the clBtnFace
  // and clBlack they started with.
  struct TCase {
    const char* What;
    THorzCellAreaTypeVd Horz;
    TVertCellAreaTypeVd Vert;
    bool Selected;
    bool Focused;
    bool Answer;
    gfx::TColor Color, FontColor;
  } cases[] = {
      {"a title not selected", hctDataVd, vctTitleVd, false, true, false, gfx::clBtnFace, gfx::clBlack},
      {"an indicator not selected", hctIndicatorVd, vctDataVd, false, true, false, gfx::clBtnFace, gfx::clBlack},
      {"a footer not selected", hctDataVd, vctFooterVd, false, true, false, gfx::clBtnFace, gfx::clBlack},
      {"a selected title", hctDataVd, vctTitleVd, true, false, true, header, gfx::clWhite},
      {"a selected sub-title", hctDataVd, vctSubTitleVd, true, false, true, header, gfx::clWhite},
      {"a selected indicator", hctIndicatorVd, vctDataVd, true, false, true, header, gfx::clWhite},
      {"the indicator above the footer", hctIndicatorVd, vctAboveFooterVd, true, false, true, gfx::clBtnFace,
       gfx::clBlack},
      {"a selected footer, focused", hctDataVd, vctFooterVd, true, true, true, gfx::clHighlight, gfx::clHighlightText},
      {"a selected footer, unfocused", hctDataVd, vctFooterVd, true, false, true, gfx::clBtnFace, gfx::clBlack},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Focused) Grid->SetFocus();
    rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
    font->SetColor(gfx::clBlack);
    gfx::TColor color = gfx::clBtnFace;
    // The same column and row are passed in every case, so the area type alone decides which kind
    // of fixed cell is meant.
    EXPECT_EQ(
        Grid->HighlightNonDataCellColor(1, 0, font.get(), color, c.Selected, {}, TCellAreaTypeVd{c.Horz, c.Vert}, 0, 0),
        c.Answer);
    EXPECT_EQ(color, c.Color);
    EXPECT_EQ(font->Color(), c.FontColor);
    if (c.Focused) Elsewhere()->SetFocus();
  }
}

}  // namespace
}  // namespace vd_test
