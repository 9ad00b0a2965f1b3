// The data grid's cell areas, selection and 3D look of cells, its small glyphs, the search
// matches in a cell with their count, the filter cell's button and the title-area backgrounds.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TPoint;
using gfx::TRect;

// One step off pure white, so a white glyph pixel still differs from the background and counts as
// ink when ShowsImage compares surfaces.
constexpr gfx::COLORREF kPaperColour = 0xFEFEFE;

// A grid that can stand for the filter row's editor, and one whose layout keeps a fixed row
// more than its titles and filter row need.
class TAreasGridVd : public TCustomDBGridVd {
  RTL_CLASS(TAreasGridVd, TCustomDBGridVd)
 public:
  explicit TAreasGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // Answers from the Editing flag, so a test can put the grid in filter edit mode without opening
  // an editor.
  bool FilterEditMode() override { return Editing; }
  // The inherited layout runs first because the extra row is counted on top of its result. With
  // titles only, TopDataOffset() is 1 and the grid gets 2 fixed rows, the second being neither
  // title nor filter row.
  void RecalcRowLayout() override {
    TCustomDBGridVd::RecalcRowLayout();
    if (ExtraFixedRow) SetFixedRowCount(TopDataOffset() + 1);
  }
  bool Editing = false;
  // Read on each layout pass, so it has to be set before the RecalcRowLayout call that should
  // honour it, as MakeGrid does.
  bool ExtraFixedRow = false;
};

// A style that records what the grid hands to its fixed-cell painter.
class TRecordingStyleVd : public TDBGridVdStyle {
  RTL_CLASS(TRecordingStyleVd, TDBGridVdStyle)
 public:
  explicit TRecordingStyleVd(rtl::TComponent* AOwner = nullptr) : TDBGridVdStyle(AOwner) {}
  // The call is noted before the inherited painter runs. AFixedState is passed by reference and
  // could be changed there, and the tests want the values as the grid supplied them.
  void DrawFixedCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const TRect& ARect, bool FillInside,
                               TRect& InsideRect, TGridDrawState AState,
                               TDBGridDrawFixedStateVd& AFixedState) override {
    Calls.push_back({ARect, AFixedState.FillColor, AFixedState.FillStyle});
    TDBGridVdStyle::DrawFixedCellBackground(Grid, Canvas, ARect, FillInside, InsideRect, AState, AFixedState);
  }
  struct TCall {
    TRect Rect;
    gfx::TColor FillColor;
    TGridCellFillStyleVd FillStyle;
  };
  std::vector<TCall> Calls;
};

// The grid paints through FDC onto a 100 by 100 surface while Log records the drawing calls. Tests
// can therefore check the result by pixels, with GetPixel or ShowsImage, or by the lines, fills
// and texts recorded. Coordinates under test have to stay within that surface for the pixel checks
// to mean anything.
class CellAreasTest : public TStdTest {
 protected:
  // The active style is global, so one set elsewhere is dropped first and each test starts in the
  // classic look. Tests that need a theme call Themed themselves.
  CellAreasTest() {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    FDC.SetRecorder(&Log);
    Paper();
  }
  // FDC is a member of this class and is gone by the time the base class destructor runs, so the
  // grid's canvas must let go of it here. The grid is null when a test never called MakeGrid. The
  // global style is reset so that it does not reach the next test.
  ~CellAreasTest() override {
    if (grid != nullptr) grid->Canvas()->SetHandle(nullptr);
    gfx::TStyleManager::SetActiveStyle(nullptr);
  }

  // Two columns over Records records, with the titles, and the filter row under them and
  // Footers footer rows when asked; the grid draws on the recorded surface.
  TAreasGridVd* MakeGrid(int Records, bool FilterRow, int Footers, bool ExtraFixedRow = false) {
    table = std::make_unique<TColumnsTable>(2, Records);
    grid = Make<TAreasGridVd>(0, 0, 300, 200);
    grid->ExtraFixedRow = ExtraFixedRow;
    for (int i = 0; i < 2; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    // The indicator takes grid column 0, so the two data columns are grid columns 1 and 2. This is
    // why the tests pass a column index one lower than the cell's column.
    grid->SetColCount(grid->IndicatorOffset() + 2);
    grid->SetFixedColCount(1);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->STFilter()->SetVisible(FilterRow);
    grid->SetFooterRowCount(Footers);
    grid->HandleNeeded();
    // Laid out once more after the filter row, the footers and the handle are in place, so that
    // the row offsets the tests read reflect all of them, ExtraFixedRow included.
    grid->RecalcRowLayout();
    // Attached last, so nothing painted during the set-up above reaches the surface or the log.
    grid->Canvas()->SetHandle(&FDC);
    return grid;
  }
  // The fixture keeps its own reference to the style next to the one handed to the style manager.
  // The style stays active until the destructor resets it or a later call replaces it.
  void Themed(bool Custom) {
    style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(Custom);
    gfx::TStyleManager::SetActiveStyle(style);
  }
  // Covers the whole surface, so no ink from an earlier glyph is left. The log is cleared after
  // the fill, otherwise the background would show up among the recorded fills.
  void Paper() {
    gfx::HBRUSH paper = gfx::CreateSolidBrush(kPaperColour);
    gfx::FillRect(&FDC, TRect{0, 0, 100, 100}, paper);
    gfx::DeleteObject(paper);
    Log.Clear();
  }
  // Whether the pixels of Area are those Image of Images leaves when drawn at At.
  bool ShowsImage(gfx::TCustomImageList* Images, int Image, TPoint At) {
    gfx::TSurface surface{100, 100};
    gfx::TDeviceContext dc{&surface};
    gfx::HBRUSH paper = gfx::CreateSolidBrush(kPaperColour);
    gfx::FillRect(&dc, TRect{0, 0, 100, 100}, paper);
    gfx::DeleteObject(paper);
    rtl::Owned<gfx::TCanvas> canvas{rtl::Create<gfx::TCanvas>()};
    canvas->SetHandle(&dc);
    Images->Draw(canvas.get(), At.X, At.Y, Image);
    canvas->SetHandle(nullptr);
    // Two blank surfaces would compare equal. Requiring at least one pixel off the paper colour
    // makes an image that draws nothing count as not shown.
    bool inked = false;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (gfx::GetPixel(&dc, x, y) != gfx::GetPixel(&FDC, x, y)) return false;
        inked = inked || gfx::GetPixel(&dc, x, y) != kPaperColour;
      }
    return inked;
  }
  std::vector<gfx::TDrawRecord> Lines() const { return Log.OfKind(gfx::dkLine); }
  // Keeps only the points, so that shapes can be compared in one step while colours are checked
  // separately.
  static std::vector<std::vector<TPoint>> Segments(const std::vector<gfx::TDrawRecord>& Lines) {
    std::vector<std::vector<TPoint>> result;
    for (const auto& l : Lines) result.push_back(l.Points);
    return result;
  }
  // Grid colours may be system colours such as cl3DDkShadow. They are resolved to plain RGB here
  // because the log and the pixels hold resolved values.
  static gfx::COLORREF Rgb(gfx::TColor Color) { return static_cast<gfx::COLORREF>(gfx::ColorToRGB(Color)); }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
  TAreasGridVd* grid = nullptr;
  std::shared_ptr<gfx::TTestStyleServices> style;
  gfx::TSurface FSurface{100, 100};
  // Built on FSurface, which must stay declared before it because members are constructed in order
  // of declaration.
  gfx::TDeviceContext FDC{&FSurface};
  gfx::TDrawLog Log;
};

// --- Cell areas.

TEST_F(CellAreasTest, AreasAroundTheDataRowsOfAGridWithAFilterRowAndTwoFooters) {
  MakeGrid(3, true, 2);
  ASSERT_EQ(grid->TopDataOffset(), 2);
  // RowCount() leaves the footers out: the last data row is RowCount() - 1 and the footer rows
  // follow from RowCount() on.
  const int lastData = grid->RowCount() - 1;
  struct TCase {
    int Col, Row;
    THorzCellAreaTypeVd Horz;
    TVertCellAreaTypeVd Vert;
    int AreaCol, AreaRow;
  } cases[] = {
      {0, 0, hctIndicatorVd, vctTitleVd, 0, 0},
      {1, 0, hctDataVd, vctTitleVd, 0, 0},
      {2, 1, hctDataVd, vctSubTitleVd, 1, 0},
      {1, 2, hctDataVd, vctDataVd, 0, 0},
      {0, lastData, hctIndicatorVd, vctDataVd, 0, lastData - 2},
      {1, lastData + 1, hctDataVd, vctFooterVd, 0, 0},
      {2, lastData + 2, hctDataVd, vctFooterVd, 1, 1},
  };
  for (const TCase& c : cases) {
    // No case expects -9, so an output the call leaves unset shows up as a mismatch. Area indexes
    // count from the start of their own area: with two rows above the data, grid row 2 is data row
    // 0, and the second footer is row 1 of the footers.
    int areaRow = -9, areaCol = -9;
    const TCellAreaTypeVd area = grid->GetCellAreaType(c.Col, c.Row, areaRow, areaCol);
    EXPECT_EQ(area.HorzType, c.Horz) << c.Col << "," << c.Row;
    EXPECT_EQ(area.VertType, c.Vert) << c.Col << "," << c.Row;
    EXPECT_EQ(areaCol, c.AreaCol) << c.Col << "," << c.Row;
    EXPECT_EQ(areaRow, c.AreaRow) << c.Col << "," << c.Row;
  }
}

TEST_F(CellAreasTest, AFixedRowThatIsNeitherTitleNorFilterRowIsAnAlgorithmError) {
  MakeGrid(3, false, 0, true);
  // One title row plus the extra one. Row 0 must still be recognised as a title, while row 1 fits
  // no area and has to raise the error.
  ASSERT_EQ(grid->FixedRowCount(), 2);
  int areaRow = 0, areaCol = 0;
  EXPECT_EQ(grid->GetCellAreaType(1, 0, areaRow, areaCol).VertType, vctTitleVd);
  try {
    grid->GetCellAreaType(1, 1, areaRow, areaCol);
    // Reached only when the call returns normally, which would otherwise let the test pass without
    // an exception.
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Algorithm error in TCustomDBGridVd.GetCellType");
  }
}

// --- Selected cells.

TEST_F(CellAreasTest, EveryCellTitlesAndFootersIncludedIsSelectedUnderSelectAll) {
  MakeGrid(3, false, 1);
  const db::TBookmark mark = table->DataSet->Bookmark();
  // Establishes that the title is not selected beforehand, so the results below come from
  // SelectAll.
  EXPECT_FALSE(grid->IsCellSelected(1, 0, {}, 0));
  grid->SelectionVd()->SelectAll();
  const int footer = grid->RowCount();
  // The cells are the indicator title, a column title, a data cell, the indicator of a record and
  // a footer cell. The last argument is the data column, -1 for the indicator.
  for (const TPoint& cell : {TPoint{0, 0}, TPoint{1, 0}, TPoint{2, 1}, TPoint{0, 1}, TPoint{2, footer}})
    EXPECT_TRUE(grid->IsCellSelected(cell.X, cell.Y, mark, cell.X - 1)) << cell.X << "," << cell.Y;
}

TEST_F(CellAreasTest, TitlesFollowTheColumnSelectionAndTheIndicatorTheSelectedRows) {
  MakeGrid(3, false, 1);
  const db::TBookmark mark = table->DataSet->Bookmark();
  // Selects the current record, the one mark was taken from, and so turns the selection into one
  // of record bookmarks.
  grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(grid->SelectionVd()->SelectionType(), gstRecordBookmarks);
  EXPECT_TRUE(grid->IsCellSelected(0, 1, mark, -1));
  EXPECT_FALSE(grid->IsCellSelected(0, 0, mark, -1));  // the indicator title is no row
  EXPECT_FALSE(grid->IsCellSelected(1, 0, mark, 0));

  // Selecting a column replaces the record selection, which is why the indicator checked last is
  // no longer selected although its row was. Column index 1 is grid column 2.
  grid->SelectionVd()->Columns()->Select(grid->Columns()->Columns(1), false);
  ASSERT_EQ(grid->SelectionVd()->SelectionType(), gstColumns);
  EXPECT_TRUE(grid->IsCellSelected(2, 0, {}, 1));
  EXPECT_TRUE(grid->IsCellSelected(2, grid->RowCount(), {}, 1));  // the footer
  EXPECT_FALSE(grid->IsCellSelected(1, 0, {}, 0));
  EXPECT_FALSE(grid->IsCellSelected(0, 1, mark, -1));
}

// --- 3D look.

TEST_F(CellAreasTest, WhichCellsLookRaised) {
  MakeGrid(3, true, 1);
  // Freezes grid column 1 only, so columns 1 and 2 give the frozen and the unfrozen case. Rows 0
  // and 1 are the title and the filter row, which makes row 3 a data row.
  grid->SetFrozenCols(1);
  const int footer = grid->RowCount();
  const TGridDrawState fixed{gdFixed}, plain{};
  struct TCase {
    TDBGridVdOption Option;
    int Col, Row;
    TGridDrawState State;
    bool Raised;
  } cases[] = {
      {dghFixed3D, 1, 0, fixed, true},         // a title
      {dghFixed3D, 0, 3, fixed, true},         // the indicator
      {dghFixed3D, 1, 1, fixed, false},        // the filter cell under a title never
      {dghFixed3D, 1, 3, plain, false},        // a data cell
      {dghFooter3D, 1, footer, fixed, true},   //
      {dghFooter3D, 1, 3, plain, false},       //
      {dghData3D, 1, 3, plain, true},          //
      {dghData3D, 1, footer, plain, false},    // a footer is no data cell
      {dghFrozen3D, 1, 3, plain, true},        // the frozen column
      {dghFrozen3D, 2, 3, plain, false},       //
      {dghFrozen3D, 1, footer, plain, false},  //
  };
  for (const TCase& c : cases) {
    // Replaces the whole set instead of adding to it, so each case shows the effect of one option
    // alone.
    grid->SetOptionsVd(TDBGridVdOptions{c.Option});
    EXPECT_EQ(grid->CellHas3DLook(c.Col, c.Row, c.State), c.Raised)
        << "option " << static_cast<int>(c.Option) << " cell " << c.Col << "," << c.Row;
  }
  // Without a filter cell in the column the filter row is a fixed row like any other.
  grid->Columns()->Columns(0)->STFilter()->SetVisible(false);
  grid->SetOptionsVd(TDBGridVdOptions{dghFixed3D});
  EXPECT_TRUE(grid->CellHas3DLook(1, 1, fixed));
}

// --- Glyphs.

TEST_F(CellAreasTest, ClassicIndicatorGlyphsAreTheIndicatorImages) {
  MakeGrid(3, false, 0);
  gfx::TCustomImageList* images = IndicatorImages();
  const TRect cell{10, 20, 30, 40};
  // The cell's opposite edges add up to 40 across and 60 down, so half the rest after the image's
  // size centres it. The added 1 and 2 are the offsets passed below, where the vertical one comes
  // before the horizontal.
  const TPoint at{1 + (40 - images->Width()) / 2, 2 + (60 - images->Height()) / 2};
  // Indexed by glyph number: glyph 1 is image 5, glyph 2 is image 1, and so on. The two numberings
  // differ, so neither can stand in for the other.
  const int expected[] = {0, 5, 1, 2, 6};
  for (int glyph = 0; glyph < 5; ++glyph) {
    Paper();
    grid->DrawIndicatorGlyph(glyph, 2, 1, cell);
    EXPECT_TRUE(ShowsImage(images, expected[glyph], at)) << "glyph " << glyph;
  }
}

TEST_F(CellAreasTest, ThemedIndicatorArrowsAreGradedSegments) {
  MakeGrid(3, false, 0);
  Themed(false);
  const TRect cell{10, 20, 30, 40};
  const int x = (40 - IndicatorImages()->Width()) / 2;
  const int y = (60 - IndicatorImages()->Height()) / 2 + 1;
  // A line stops before its end point, so the rows are 1, 2, 3, 4, 5, 4, 3, 2 and 1 pixels long.
  // The last one is drawn downwards, from y + 8 to y + 9, and still marks a single pixel.
  const std::vector<std::vector<TPoint>> arrow{
      {{x, y}, {x + 1, y}},         {{x, y + 1}, {x + 2, y + 1}}, {{x, y + 2}, {x + 3, y + 2}},
      {{x, y + 3}, {x + 4, y + 3}}, {{x, y + 4}, {x + 5, y + 4}}, {{x, y + 5}, {x + 4, y + 5}},
      {{x, y + 6}, {x + 3, y + 6}}, {{x, y + 7}, {x + 2, y + 7}}, {{x, y + 8}, {x, y + 9}}};
  // The first and last lines give the two ends of the gradient. For the search glyph both are the
  // same, so its arrow has one flat colour.
  struct TCase {
    int Glyph;
    gfx::TColor First, Last;
  } cases[] = {
      {0, MixColorsByPercentVd(gfx::cl3DDkShadow, gfx::clBlack, 30), gfx::cl3DDkShadow},
      {1, MixColorsByPercentVd(gfx::clWhite, gfx::clBlack, 7), gfx::clWhite},
      {4, IncSearchColor, IncSearchColor},
  };
  for (const TCase& c : cases) {
    Log.Clear();
    grid->DrawIndicatorGlyph(c.Glyph, 0, 0, cell);
    const auto lines = Lines();
    // Stops the test on a wrong count, since front() and back() below need a line to be there.
    ASSERT_EQ(lines.size(), 9u) << "glyph " << c.Glyph;
    EXPECT_EQ(Segments(lines), arrow) << "glyph " << c.Glyph;
    EXPECT_EQ(lines.front().Color, Rgb(c.First)) << "glyph " << c.Glyph;
    EXPECT_EQ(lines.back().Color, Rgb(c.Last)) << "glyph " << c.Glyph;
  }
}

TEST_F(CellAreasTest, ThemedEditAndInsertMarksComeFromTheTenPixelList) {
  MakeGrid(3, false, 0);
  const TRect cell{10, 20, 30, 40};
  // The position is worked out from the size of the indicator images, although the marks
  // themselves come from the other list. As with the themed arrows, they sit one pixel below the
  // centre.
  const TPoint at{(40 - IndicatorImages()->Width()) / 2, (60 - IndicatorImages()->Height()) / 2 + 1};
  gfx::TCustomImageList* list10 = DBGridVdRes()->GetIMList10();
  Themed(false);
  for (const auto& [glyph, image] : {std::pair{2, DBGridResEditMark}, std::pair{3, DBGridResInsertMark}}) {
    Paper();
    grid->DrawIndicatorGlyph(glyph, 0, 0, cell);
    EXPECT_TRUE(ShowsImage(list10, image, at)) << "glyph " << glyph;
  }
  // A custom style whose fixed cells are darker than their text takes the light marks.
  Themed(true);
  grid->SetFixedColor(gfx::clBlack);
  grid->Font()->SetColor(gfx::clWhite);
  grid->UpdateInternalColors();
  // The light mark is expected only if the fixed colour is the darker of the two, so the check
  // goes by the colours the grid worked out, not by those set above.
  if (DarkerColorVd(grid->InternalFixedColor(), grid->InternalFixedFontColor()) == grid->InternalFixedColor()) {
    Paper();
    grid->DrawIndicatorGlyph(2, 0, 0, cell);
    EXPECT_TRUE(ShowsImage(list10, DBGridResEditMarkStyled, at));
  }
}

TEST_F(CellAreasTest, DropDownSignAndFunnel) {
  MakeGrid(3, false, 0);
  // Its edges add up to 40 across and 34 down, the sums the expected positions below are built
  // from.
  const TRect rect{10, 10, 30, 24};
  grid->DrawDropDownSignGlyph(false, rect);
  gfx::TCustomImageList* markers = SortMarkerImages();
  EXPECT_TRUE(ShowsImage(markers, 2, TPoint{(40 - markers->Width()) >> 1, (34 - markers->Height()) >> 1}));

  Themed(false);
  Log.Clear();
  grid->DrawDropDownSignGlyph(true, rect);
  // Origin ((10 + 30 - 7) shr 1 + 1, (10 + 24 - 7) shr 1) = (17, 13).
  const std::vector<std::vector<TPoint>> sign{
      {{17, 13}, {24, 13}}, {{18, 14}, {23, 14}}, {{19, 15}, {22, 15}}, {{20, 16}, {21, 16}}};
  EXPECT_EQ(Segments(Lines()), sign);
  EXPECT_EQ(Lines().front().Color, Rgb(MixColorsByPercentVd(gfx::clWhite, gfx::clBlack, 7)));
  EXPECT_EQ(Lines().back().Color, Rgb(gfx::clWhite));
  Log.Clear();
  // Same width as before but only 6 pixels high, so it is the height that suppresses the sign.
  grid->DrawDropDownSignGlyph(false, TRect{10, 10, 30, 16});  // too low for the sign
  EXPECT_TRUE(Lines().empty());

  Log.Clear();
  grid->DrawFilterGlyph(rect, false);
  // Origin ((10 + 30 - 6) div 2 + 1, (10 + 24 - 6) div 2) = (18, 14).
  const std::vector<std::vector<TPoint>> funnel{{{18, 14}, {23, 14}}, {{19, 15}, {22, 15}}, {{20, 16}, {21, 16}},
                                                {{20, 17}, {21, 17}}, {{20, 18}, {21, 18}}, {{20, 19}, {21, 19}}};
  EXPECT_EQ(Segments(Lines()), funnel);
  // The funnel's gradient ends in the grid's own dark line colour and starts from that colour
  // mixed with black, so the expected values follow the line settings.
  const gfx::TColor dark = grid->GridLineParams()->GetDarkColor();
  EXPECT_EQ(Lines().front().Color, Rgb(MixColorsByPercentVd(dark, gfx::clBlack, 30)));
  EXPECT_EQ(Lines().back().Color, Rgb(dark));
}

// --- Search matches.

// The badge counts the matches the cell cannot show: here both lie right of it.
TEST_F(CellAreasTest, TwoMatchesBeyondANarrowCellAreHighlightedAndCountedInTheBadge) {
  MakeGrid(3, false, 0);
  // The handler supplies the search string, so the matches do not depend on any text in the search
  // panel.
  grid->SearchPanel()->SetOnGetHighlightStrings(
      [](TCustomDBGridVd*, TColumnVd*, std::vector<rtl::String>& Strings) { Strings.push_back(u"ab"); });
  TSearchHighlightLayoutVd layout;
  // Eight filler characters push both matches past the right edge of the 40 pixel cell. They are
  // still drawn and counted, which gives two match texts and then the badge's "2".
  layout.Text = u"xxxxxxxxabab";
  layout.DX = 2;
  layout.DY = 2;
  const TRect cell{0, 0, 40, 20};
  EXPECT_EQ(grid->DrawSearchHighlights(grid->Columns()->Columns(0), grid->Canvas(), layout, cell), 2);
  std::vector<rtl::String> texts;
  for (const auto& t : Log.OfKind(gfx::dkText)) texts.push_back(t.Text);
  EXPECT_EQ(texts, (std::vector<rtl::String>{u"ab", u"ab", u"2"}));
  // The badge sits at the cell's top right with 2 pixels around its text.
  const gfx::TDrawRecord badge = Log.OfKind(gfx::dkText).back();
  const gfx::TSize extent = grid->Canvas()->TextExtent(u"2");  // the badge's font stays on the canvas
  const TRect expected{40 - extent.cx - 4, 0, 40, extent.cy + 4};
  // Equal sums of opposite edges mean equal centres, so the text is checked to be centred in the
  // badge whatever the size of the recorded rectangle.
  EXPECT_EQ(badge.Rect.Left + badge.Rect.Right, expected.Left + expected.Right);
  EXPECT_EQ(badge.Rect.Top + badge.Rect.Bottom, expected.Top + expected.Bottom);
  const gfx::COLORREF highlight = Rgb(gfx::RGB(255, 255, 150));
  EXPECT_EQ(gfx::GetPixel(&FDC, expected.Left, expected.Top), highlight);
  // Right and bottom edges are exclusive, so the last filled pixel is one less in each direction.
  // The check after it takes the pixel just left of the badge to prove that the fill ends there.
  EXPECT_EQ(gfx::GetPixel(&FDC, expected.Right - 1, expected.Bottom - 1), highlight);
  EXPECT_NE(gfx::GetPixel(&FDC, expected.Left - 1, expected.Top), highlight);
  EXPECT_EQ(grid->Canvas()->Font()->Size(), grid->Font()->Size() / 2);

  // The caller may show the count itself; without the handler's strings the panel's text,
  // empty here, is looked for.
  Log.Clear();
  layout.HideCount = true;
  // Hiding the count drops only the badge: the return value is still 2, and the two match texts
  // are still drawn.
  EXPECT_EQ(grid->DrawSearchHighlights(grid->Columns()->Columns(0), grid->Canvas(), layout, cell), 2);
  EXPECT_EQ(Log.OfKind(gfx::dkText).size(), 2u);
  grid->SearchPanel()->SetOnGetHighlightStrings(nullptr);
  Log.Clear();
  EXPECT_EQ(grid->DrawSearchHighlights(grid->Columns()->Columns(0), grid->Canvas(), layout, cell), 0);
  EXPECT_TRUE(Log.OfKind(gfx::dkText).empty());
}

// --- Filter cell and title-area backgrounds.

TEST_F(CellAreasTest, FilterCellButtonTransparency) {
  MakeGrid(3, true, 0);
  grid->SetOptionsVd(grid->OptionsVd() + TDBGridVdOptions{dghHotTrack});
  ASSERT_EQ(grid->STFilter()->FilterButtonDrawBackTime(), edbtAlwaysVd);
  EXPECT_EQ(grid->FilterCellButtonTransparency({}, false), 80);
  EXPECT_EQ(grid->FilterCellButtonTransparency({gdHotTrack}, false), 30);
  EXPECT_EQ(grid->FilterCellButtonTransparency({gdHotTrack}, true), 0);
  // Edit mode makes the button fully opaque, where the same hot cell gave 30 before.
  grid->Editing = true;
  EXPECT_EQ(grid->FilterCellButtonTransparency({gdHotTrack}, false), 0);
  grid->IncludeState(rtl::csDesigning);
  // Editing is still on here and the cell is not hot, yet the result is 30: the design state
  // outweighs edit mode.
  EXPECT_EQ(grid->FilterCellButtonTransparency({}, false), 30);
  grid->ExcludeState(rtl::csDesigning);
  grid->Editing = false;
  // With the background drawn only when hot, a cell that is not hot gives 0 instead of the 80 seen
  // at the start.
  grid->STFilter()->SetFilterButtonDrawBackTime(edbtWhenHotVd);
  EXPECT_EQ(grid->FilterCellButtonTransparency({}, false), 0);
}

TEST_F(CellAreasTest, TheFilterCellShowsItsExpressionBesideItsButton) {
  MakeGrid(3, true, 0);
  TSTColumnFilterVd* filter = grid->Columns()->Columns(0)->STFilter();
  filter->SetExpressionStr(u"> 1");
  // The expected text is taken from the filter itself, so the test does not fix how an expression
  // is worded. It must not be empty, or finding it among the drawn texts would prove little.
  const rtl::String shown = filter->ExpressionAsText();
  ASSERT_FALSE(shown.empty());
  ASSERT_TRUE(grid->IsUnderTitleFilterCell(1, 1));
  // Column 0 is the indicator and row 0 the title, so only a data column in the row under the
  // titles counts as a filter cell.
  EXPECT_FALSE(grid->IsUnderTitleFilterCell(0, 1));
  EXPECT_FALSE(grid->IsUnderTitleFilterCell(1, 0));
  grid->DrawTitleAreaCellBackground(1, 1, TRect{0, 0, 80, 20}, {gdFixed}, TRect{0, 0, 80, 20}, 0, false);
  bool written = false;
  for (const auto& t : Log.OfKind(gfx::dkText)) written = written || t.Text == shown;
  EXPECT_TRUE(written);
  // The text gives way to the button at the right.
  const int button = grid->Flat() ? DefaultEditButtonWidthVd() + 1 : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  // Fills that start at the cell's left edge belong to the text side. In a cell 80 wide they have
  // to end where the button begins.
  for (const auto& f : Log.OfKind(gfx::dkFill))
    if (f.Rect.Left == 0) {
      EXPECT_LE(f.Rect.Right, 80 - button);
    }
}

TEST_F(CellAreasTest, OtherTitleCellsFillWithTheirColourOrGoToTheStyle) {
  MakeGrid(3, false, 0);
  grid->SetFixedColor(gfx::RGB(10, 20, 30));
  grid->Columns()->Columns(1)->Title()->SetColor(gfx::RGB(40, 50, 60));
  grid->DrawTitleAreaCellBackground(1, 0, TRect{0, 0, 50, 20}, {gdFixed}, TRect{1, 1, 49, 19}, 0, false);
  ASSERT_EQ(Log.OfKind(gfx::dkFill).size(), 1u);
  // The fill covers the inner rectangle passed in, not the whole cell, which leaves a one pixel
  // border untouched.
  EXPECT_EQ(Log.OfKind(gfx::dkFill)[0].Rect, (TRect{1, 1, 49, 19}));
  EXPECT_EQ(Log.OfKind(gfx::dkFill)[0].Color, Rgb(gfx::RGB(10, 20, 30)));
  Log.Clear();
  grid->DrawTitleAreaCellBackground(2, 0, TRect{0, 0, 50, 20}, {gdFixed}, TRect{1, 1, 49, 19}, 1, true);
  // A title with its own colour wins over the grid's fixed colour, which is still set from above.
  EXPECT_EQ(Log.OfKind(gfx::dkFill).at(0).Color, Rgb(gfx::RGB(40, 50, 60)));

  // Themed title filling is the style's: its painter gets the cell, and until the fill styles'
  // painting lands it fills with the brush.
  rtl::Owned<TRecordingStyleVd> recording{rtl::Create<TRecordingStyleVd>()};
  grid->SetStyle(recording.get());
  // Declared after recording and therefore run before it is destroyed, also when an assertion
  // leaves the test early. The grid never keeps a pointer to a dead style.
  rtl::ScopeExit defaultStyle([this] { grid->SetStyle(nullptr); });
  grid->TitleParams()->SetFillStyle(cfstThemedVd);
  Themed(false);
  Log.Clear();
  grid->DrawTitleAreaCellBackground(1, 0, TRect{0, 0, 50, 20}, {gdFixed}, TRect{1, 1, 49, 19}, 0, false);
  ASSERT_EQ(recording->Calls.size(), 1u);
  EXPECT_EQ(recording->Calls[0].Rect, (TRect{1, 1, 49, 19}));
  EXPECT_EQ(recording->Calls[0].FillStyle, cfstThemedVd);
  EXPECT_EQ(recording->Calls[0].FillColor, gfx::RGB(10, 20, 30));
  ASSERT_EQ(Log.OfKind(gfx::dkFill).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkFill)[0].Color, Rgb(gfx::RGB(10, 20, 30)));
}

// --- Check boxes and the row focus frame.

TEST_F(CellAreasTest, ACheckBoxIsCentredOnlyWhereTheRectangleIsLarger) {
  MakeGrid(3, false, 0);
  const gfx::TSize box = CheckBoxCellSizeVd();
  // The rectangle is 11 wider than the box and one pixel lower. With a box 13 wide, 24 / 2 - 13 /
  // 2 = 6, so the left edge moves from 10 to 16, while top and height stay as they were.
  TRect wide{10, 20, 10 + box.cx + 11, 20 + box.cy - 1};
  grid->CenterCheckBoxRect(wide);
  // (cx + 11) div 2 - cx div 2 across; too low to move down.
  EXPECT_EQ(wide, (TRect{10 + (box.cx + 11) / 2 - box.cx / 2, 20, 10 + (box.cx + 11) / 2 - box.cx / 2 + box.cx,
                         20 + box.cy - 1}));
  // Six spare pixels in height move the box down by 3 whether its height is odd or even, and the
  // exact width leaves it in place across.
  TRect tall{0, 0, box.cx, box.cy + 6};
  grid->CenterCheckBoxRect(tall);
  EXPECT_EQ(tall, (TRect{0, 3, box.cx, 3 + box.cy}));
}

TEST_F(CellAreasTest, TheRowFocusFrameNeedsWholeRowsAndTheFocusOutsideTheDesigner) {
  MakeGrid(3, false, 0);
  grid->SetOptions(grid->Options() + TDBGridOptions{dgRowSelect});
  grid->SetFocus();
  // Without the focus the frame would be missing for a reason other than the ones tested, so the
  // test stops here in that case.
  ASSERT_TRUE(grid->Focused());
  EXPECT_TRUE(grid->IsRowFocusFrameDrawn());
  grid->IncludeState(rtl::csDesigning);
  EXPECT_FALSE(grid->IsRowFocusFrameDrawn());
  // The design state is taken back before row selection is switched off, so that each negative
  // result has a single cause.
  grid->ExcludeState(rtl::csDesigning);
  grid->SetOptions(grid->Options() - TDBGridOptions{dgRowSelect});
  EXPECT_FALSE(grid->IsRowFocusFrameDrawn());
}

// --- Right-to-left canvas.

TEST_F(CellAreasTest, AMirroredCanvasMapsTheClientWidthRightToLeft) {
  MakeGrid(3, false, 0);
  const int w = grid->ClientWidth(), h = grid->ClientHeight();
  grid->SetCanvasMirrored(true);
  EXPECT_EQ(FDC.MapMode(), gfx::MM_ANISOTROPIC);
  EXPECT_EQ(FDC.ViewportExt(), (gfx::TSize{w, h}));
  // With the origin at w and a negative extent, device x is w - x: logical 0 lands on w and
  // logical w on 0. The vertical axis keeps its direction, so y stays 5.
  EXPECT_EQ(FDC.WindowOrg(), (TPoint{w, 0}));
  EXPECT_EQ(FDC.WindowExt(), (gfx::TSize{-w, h}));
  EXPECT_EQ(FDC.LPtoDP(TPoint{0, 5}), (TPoint{w, 5}));
  grid->SetCanvasMirrored(false);
  EXPECT_EQ(FDC.WindowOrg(), (TPoint{0, 0}));
  // Switching back makes the window extent equal to the client size again, with the origin at 0,
  // so logical and device points coincide.
  EXPECT_EQ(FDC.WindowExt(), (gfx::TSize{w, h}));
  EXPECT_EQ(FDC.LPtoDP(TPoint{3, 5}), (TPoint{3, 5}));
}

}  // namespace
}  // namespace vd_test
