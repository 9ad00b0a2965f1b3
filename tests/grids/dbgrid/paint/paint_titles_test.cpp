// The data grid's title cells: text, image, sort marker and index, the pressed look, the
// title-filter button, the super titles of a multi-level header, and the title events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// A grid whose title-record steps the tests can reach.
class TTitlesGridVd : public TCustomDBGridVd {
  RTL_CLASS(TTitlesGridVd, TCustomDBGridVd)
 public:
  explicit TTitlesGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::FillSuperTitleDrawParams;
  using TCustomDBGridVd::FillTitleDrawParams;
};

// A style whose sort markers have a size and leave a trace, and whose title background
// answers a foreground one pixel inside the cell.
class TTitleStyleVd : public TDBGridVdStyle {
  RTL_CLASS(TTitleStyleVd, TDBGridVdStyle)
 public:
  explicit TTitleStyleVd(rtl::TComponent* AOwner = nullptr) : TDBGridVdStyle(AOwner) {}
  // A fixed size, whatever the canvas or marker style, so a test can work out a marker's rectangle
  // with plain numbers: 8 wide and 7 high.
  gfx::TSize GetSortMarkerSize(gfx::TCanvas*, TSortMarkerStyleVd) override { return gfx::TSize{8, 7}; }
  // Keeps the call instead of drawing, so the draw log gets no marker records from here. Tests
  // read the column, direction and rectangle from Markers.
  void DrawSortMarker(gfx::TCanvas*, TSortMarkerStyleVd, TColumnVd* Column, TSortMarkerVd Direction, bool,
                      const TRect& ARect) override {
    Markers.push_back({Column, Direction, ARect});
  }
  // Paints nothing and does not call the inherited method. What the grid needs back is InsideRect,
  // the foreground it then lays the image, text, marker and button in.
  void DrawTitleCellBackground(TCustomDBGridVd*, TColumnVd* Column, gfx::TCanvas*, const TRect& ARect,
                               TRect& InsideRect, TGridDrawState, TDBGridDrawTitleCellParamsVd* ATitleState,
                               const TRect&) override {
    Backgrounds.push_back({Column, ARect, ATitleState->Text()});
    InsideRect = ARect;
    // A cell of (0,0,64,20) answers (1,1,63,19). The tests build the same rectangle by hand under
    // the name inside, so a change here must be made there too.
    gfx::InflateRect(InsideRect, -1, -1);
  }
  struct TMarker {
    TColumnVd* Column;
    TSortMarkerVd Direction;
    TRect Rect;
  };
  struct TBackground {
    TColumnVd* Column;
    TRect Rect;
    rtl::String Text;
  };
  // Both lists grow with each call until DrawTitle clears them; a test that counts entries relies
  // on that clearing.
  std::vector<TMarker> Markers;
  std::vector<TBackground> Backgrounds;
};

// Draws single title cells straight through DrawTitleCell, with the grid's canvas bound to a
// recording device context. A test reads the result in two places: Log for text, blends, edges and
// lines, and Style for markers and backgrounds. The grid only borrows the style and the device
// context, so both are taken back before they go.
class PaintTitlesTest : public TPaintGridTest<TTitlesGridVd> {
 protected:
  PaintTitlesTest() {
    Style.reset(rtl::Create<TTitleStyleVd>());
    Grid->SetStyle(Style.get());
    Grid->Canvas()->SetHandle(&FDC);
    FDC.SetRecorder(&Log);
  }
  // The members of this class are destroyed right after this body and before the base fixture with
  // its grid, so the grid must let go of the device context and the style here.
  ~PaintTitlesTest() override {
    Grid->Canvas()->SetHandle(nullptr);
    Grid->SetStyle(nullptr);
  }

  TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  // Draws the title cell of DataCol over Rect, as the grid's painting would.
  void DrawTitle(int DataCol, const TRect& Rect, TGridDrawState State = {gdFixed}) {
    // Each draw starts from empty records, so an assertion sees just the latest cell. Whatever a
    // test wants to compare across two draws it has to copy first.
    Log.Clear();
    Style->Markers.clear();
    Style->Backgrounds.clear();
    // The call takes both the grid column and the data column, and row 0, where the titles stand.
    // Rect need not be the cell's real place: tests pass narrowed cells, or another column's
    // rectangle.
    Grid->DrawTitleCell(Grid->DataColToGridCol(DataCol), 0, TCellAreaTypeVd{hctDataVd, vctTitleVd}, State, Rect, 0,
                        DataCol);
  }
  TRect TitleRect(int DataCol) { return Cell(Grid->DataColToGridCol(DataCol), 0); }
  std::vector<gfx::TDrawRecord> Texts() const { return Log.OfKind(gfx::dkText); }
  // Answers the first text record that matches exactly, or null when the text was not drawn. The
  // pointer leads into Log's own records, so it is good only until the next draw clears them.
  const gfx::TDrawRecord* TextOf(const rtl::String& Text) const {
    for (const gfx::TDrawRecord& r : Log.Records())
      if (r.Kind == gfx::dkText && r.Text == Text) return &r;
    return nullptr;
  }

  rtl::Owned<TTitleStyleVd> Style;
  // The surface comes before the device context because members are built in the order of their
  // declaration and FDC is made from its address.
  gfx::TSurface FSurface{400, 200};
  gfx::TDeviceContext FDC{&FSurface};
  gfx::TDrawLog Log;
};

// Every record, for a failing assertion's message.
std::string Dump(const gfx::TDrawLog& Log) {
  std::string out;
  // One line for each record: kind number, rectangle, text, flags, and the first point when the
  // record has any.
  for (const auto& r : Log.Records())
    out += std::to_string(r.Kind) + " (" + std::to_string(r.Rect.Left) + "," + std::to_string(r.Rect.Top) + "," +
           std::to_string(r.Rect.Right) + "," + std::to_string(r.Rect.Bottom) + ") " + rtl::StringToUtf8(r.Text) +
           " flags=" + std::to_string(r.Flags) +
           (r.Points.empty() ? std::string()
                             : " p0=(" + std::to_string(r.Points[0].X) + "," + std::to_string(r.Points[0].Y) + ")") +
           "\n";
  return out;
}

// --- Which cells the theme paints.

TEST_F(PaintTitlesTest, OnlyTitlesIndicatorRowsAndDataFootersAreThemedAndOnlyUnderStyleServices) {
  // All three sections ask for the themed fill, so in the two loops below the area and the style
  // services alone decide the answer.
  Grid->TitleParams()->SetFillStyle(cfstThemedVd);
  Grid->IndicatorParams()->SetFillStyle(cfstThemedVd);
  Grid->FooterParams()->SetFillStyle(cfstThemedVd);
  // Themed is the answer expected once style services are active. The last three cases show that
  // data cells, the sub-title row and the area above the footer stay unthemed even then.
  struct TCase {
    THorzCellAreaTypeVd Horz;
    TVertCellAreaTypeVd Vert;
    bool Themed;
  } cases[] = {
      {hctIndicatorVd, vctTitleVd, true},  {hctDataVd, vctTitleVd, true},        {hctIndicatorVd, vctDataVd, true},
      {hctIndicatorVd, vctFooterVd, true}, {hctDataVd, vctFooterVd, true},       {hctDataVd, vctDataVd, false},
      {hctDataVd, vctSubTitleVd, false},   {hctDataVd, vctAboveFooterVd, false},
  };
  // No style has been activated yet, so even the areas marked as themed must answer false.
  for (const TCase& c : cases) {
    EXPECT_FALSE(Grid->IsCellDrawnByThemes(1, 0, true, TCellAreaTypeVd{c.Horz, c.Vert}, {gdFixed}, 0, 0));
  }
  EXPECT_FALSE(Grid->TitleDrawnByThemes());

  auto services = std::make_shared<gfx::TTestStyleServices>();
  // Services that are not custom are enough for theming. The custom kind is tried in the record
  // test, where it replaces the title's colours.
  services->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(services);
  for (const TCase& c : cases) {
    EXPECT_EQ(Grid->IsCellDrawnByThemes(1, 0, true, TCellAreaTypeVd{c.Horz, c.Vert}, {gdFixed}, 0, 0), c.Themed)
        << c.Horz << "," << c.Vert;
  }
  EXPECT_TRUE(Grid->TitleDrawnByThemes());
  // The fill style is a condition of its own: with the services still active, a solid fill turns
  // theming off for the title cell and for TitleDrawnByThemes alike.
  Grid->TitleParams()->SetFillStyle(cfstSolidVd);
  EXPECT_FALSE(Grid->IsCellDrawnByThemes(1, 0, true, TCellAreaTypeVd{hctDataVd, vctTitleVd}, {gdFixed}, 0, 0));
  EXPECT_FALSE(Grid->TitleDrawnByThemes());
}

// --- The title record.

TEST_F(PaintTitlesTest, TheRecordTakesTheTitlesLookAndUnderACustomStyleTheInternalFixedColour) {
  TColumnTitleVd* title = Column(1)->Title();
  title->SetColor(gfx::clYellow);
  title->SetAlignment(rtl::taRightJustify);
  title->SetCaption(u"Ab");
  Grid->TitleParams()->SetSecondColor(gfx::clAqua);
  // The title header's own record, the same one that DrawTitle leaves filled for other tests to
  // look at.
  TDBGridDrawTitleCellParamsVd* params = Grid->TitleHeaderPart()->CellParams();
  const TCellAreaTypeVd area{hctDataVd, vctTitleVd};
  const int col = Grid->DataColToGridCol(1);
  // The record is bound to its column before it is filled, and bound again before the refill under
  // the custom style below.
  params->InitParams(Column(1), nullptr);
  Grid->FillTitleDrawParams(col, 0, params, area, {gdFixed}, TitleRect(1), 0, 1);
  EXPECT_EQ(params->Color(), gfx::clYellow);
  EXPECT_EQ(params->SecondColor(), gfx::clAqua);
  EXPECT_EQ(params->Alignment(), rtl::taRightJustify);
  EXPECT_EQ(params->Text(), u"Ab");
  // Without title lines or a multi-level header the text stays on one line at the top; the last
  // part of this test shows the other case.
  EXPECT_FALSE(params->WordWrap());
  EXPECT_EQ(params->Layout(), ui::tlTop);
  EXPECT_TRUE(params->Draw3DBorder());
  EXPECT_EQ(params->ForeXDataOffset(), 1);

  auto services = std::make_shared<gfx::TTestStyleServices>();
  services->SetCustom(true);
  gfx::TStyleManager::SetActiveStyle(services);
  params->InitParams(Column(1), nullptr);
  Grid->FillTitleDrawParams(col, 0, params, area, {gdFixed}, TitleRect(1), 0, 1);
  // The yellow of the column's title and the aqua second colour are still set, but a custom style
  // overrides both: the first becomes the grid's internal fixed colour, the second becomes clNone.
  EXPECT_EQ(params->Color(), Grid->InternalFixedColor());
  EXPECT_EQ(params->SecondColor(), gfx::clNone);

  // Title lines wrap the text and centre it.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  Grid->SetTitleLines(2);
  Grid->FillTitleDrawParams(col, 0, params, area, {gdFixed}, TitleRect(1), 0, 1);
  EXPECT_TRUE(params->WordWrap());
  EXPECT_EQ(params->Layout(), ui::tlCenter);
}

// --- Content.

TEST_F(PaintTitlesTest, ANarrowTitleDropsFirstTheMarkerThenTheIndex) {
  // With this option a sort index is drawn beside the marker. Two columns are marked, so that
  // column 1 comes second and shows "2", the text looked for below.
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghMultiSortMarking});
  Column(0)->Title()->SetSortMarker(smUpVd);
  Column(1)->Title()->SetSortMarker(smDownVd);
  Column(1)->Title()->SetCaption(u"Ab");
  ASSERT_EQ(Column(1)->Title()->SortIndex(), 2);
  // The index must be measured in the font it is drawn with, or the widths and positions worked
  // out from it would be off.
  Grid->Canvas()->Font()->Assign(SortIndexFont());
  const int index = Grid->Canvas()->TextWidth(u"2");
  ASSERT_GT(index, 0);
  ASSERT_LT(index + 4, 16);
  const TRect title = TitleRect(1);
  // The foreground is 2 pixels narrower than the cell, and the index needs its own width plus 2.
  // With an index 6 wide, a cell of 10 leaves 8, just enough for the index but not for the 8-pixel
  // marker as well; a cell of 9 leaves 7, and the index goes too.
  struct TCase {
    int Width;
    bool Marker, Index;
  } cases[] = {{80, true, true}, {4 + index, false, true}, {3 + index, false, false}};
  for (const TCase& c : cases) {
    // Only the right edge moves. The cell keeps its left, top and height, so width is the one
    // thing that differs between the cases.
    const TRect cell{title.Left, title.Top, title.Left + c.Width, title.Bottom};
    DrawTitle(1, cell);
    EXPECT_EQ(!Style->Markers.empty(), c.Marker) << c.Width << "\n" << Dump(Log);
    EXPECT_EQ(TextOf(u"2") != nullptr, c.Index) << c.Width << "\n" << Dump(Log);
  }
  // In a wide title the index stands 2 pixels inside the foreground's right edge, the marker
  // before it, centred on the foreground's height.
  DrawTitle(1, title);
  const TRect inside{title.Left + 1, title.Top + 1, title.Right - 1, title.Bottom - 1};
  ASSERT_EQ(Style->Markers.size(), 1u);
  EXPECT_EQ(Style->Markers[0].Direction, smDownVd);
  EXPECT_EQ(Style->Markers[0].Column, Column(1));
  // With the foreground ending at 100 and an index 6 wide, the index starts at 92 and the marker
  // takes 84 to 92, so the two touch without overlapping.
  const int indexLeft = inside.Right - index - 2;
  // The division drops the half pixel: a foreground 18 high puts the 7-pixel marker 5 below its
  // top, which leaves 6 under it.
  EXPECT_EQ(Style->Markers[0].Rect, (TRect{indexLeft - 8, inside.Top + (inside.Height() - 7) / 2, indexLeft,
                                           inside.Top + (inside.Height() - 7) / 2 + 7}));
  ASSERT_NE(TextOf(u"2"), nullptr);
  EXPECT_EQ(TextOf(u"2")->Points[0].X, indexLeft);
  // Not highlighted, the index is the dark line colour mixed halfway to the dark shadow.
  EXPECT_EQ(TextOf(u"2")->Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(
                                     MixColorsVd(Grid->GridLineParams()->GetDarkColor(), gfx::cl3DDkShadow, 128))));
}

TEST_F(PaintTitlesTest, APressedTitleMovesItsContentTwoPixelsWhenMultiLineElseOne) {
  Column(0)->Title()->SetCaption(u"Ab");
  Column(0)->Title()->SetSortMarker(smUpVd);
  // Shift is how far the content moves right and down when pressed. Either title lines or the
  // multi-level header is enough to make it 2.
  struct TCase {
    const char* Name;
    int TitleLines;
    bool MultiTitle;
    int Shift;
  } cases[] = {{"single line", 0, false, 1}, {"title lines", 2, false, 2}, {"multi-title", 0, true, 2}};
  for (const TCase& c : cases) {
    Grid->SetTitleLines(c.TitleLines);
    Grid->TitleParams()->SetMultiTitle(c.MultiTitle);
    // The layout is rebuilt before the cell's rectangle is read, since both settings above bear on
    // the title row.
    Grid->LayoutChanged();
    const TRect cell = TitleRect(0);
    // The first draw is the unpressed one and gives the positions to compare with. Text point and
    // marker rectangle are copied because the second draw clears the records they come from.
    Grid->SetPressed(false);
    DrawTitle(0, cell);
    ASSERT_NE(TextOf(u"Ab"), nullptr) << c.Name;
    const gfx::TPoint text = TextOf(u"Ab")->Points[0];
    ASSERT_EQ(Style->Markers.size(), 1u) << c.Name;
    const TRect marker = Style->Markers[0].Rect;

    // The press is set up by hand instead of with the mouse: the pressed column, the pressed flag
    // and the normal state together make the title draw as down. PressedCol counts grid columns,
    // not data columns, hence the conversion.
    Grid->PressState().PressedCol = Grid->DataColToGridCol(0);
    Grid->SetPressed(true);
    Grid->PressState().State = dgsNormal;
    DrawTitle(0, cell);
    ASSERT_NE(TextOf(u"Ab"), nullptr) << c.Name;
    // Text at (10, 3) is expected at (11, 4) on a single-line title and at (12, 5) on the other
    // two. The marker's rectangle must move by the same amount without changing its size.
    EXPECT_EQ(TextOf(u"Ab")->Points[0], (gfx::TPoint{text.X + c.Shift, text.Y + c.Shift})) << c.Name;
    ASSERT_EQ(Style->Markers.size(), 1u) << c.Name;
    EXPECT_EQ(Style->Markers[0].Rect,
              (TRect{marker.Left + c.Shift, marker.Top + c.Shift, marker.Right + c.Shift, marker.Bottom + c.Shift}))
        << c.Name;
    // Another column's title is not the pressed one.
    DrawTitle(1, TitleRect(1));
    // The title header keeps one record, which each title draw fills anew, so after drawing column
    // 1 its Down() speaks of that column while column 0 is still pressed.
    EXPECT_FALSE(Grid->TitleHeaderPart()->CellParams()->Down()) << c.Name;
    Grid->SetPressed(false);
  }
}

TEST_F(PaintTitlesTest, AnImageBesideTheTextTakesItsAreaWidthElseItFillsTheTextArea) {
  rtl::Owned<gfx::TImageList> images(rtl::Create<gfx::TImageList>(nullptr));
  // The size is set before the picture is added and equals the picture's, so the list holds one
  // image, at index 0.
  images->SetSize(10, 10);
  rtl::Owned<gfx::TBitmap> picture(rtl::Create<gfx::TBitmap>(10, 10));
  images->Add(picture.get(), nullptr);
  Grid->TitleParams()->SetImages(images.get());
  TColumnTitleVd* title = Column(0)->Title();
  title->SetCaption(u"Ab");
  title->SetImageIndex(0);
  const TRect cell = TitleRect(0);
  const TRect inside{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
  // The image is centred on the foreground's height in both modes: 18 high leaves 8 pixels over, 4
  // of them above the image.
  const int imageTop = inside.Top + (inside.Height() - 10) / 2;

  title->SetShowImageAndText(true);
  DrawTitle(0, cell);
  // An image reaches the log as a single alpha blend, so its record gives the place it was drawn
  // at.
  auto blends = Log.OfKind(gfx::dkAlphaBlend);
  ASSERT_EQ(blends.size(), 1u) << Dump(Log);
  // Beside the text the image keeps its own 10 pixels at the foreground's left edge.
  // ImageAreaWidth moves the text, not the image.
  EXPECT_EQ(blends[0].Rect, (TRect{inside.Left, imageTop, inside.Left + 10, imageTop + 10}));
  ASSERT_NE(TextOf(u"Ab"), nullptr);
  // The image's area and one pixel, then the raised cell's one-pixel inset.
  EXPECT_EQ(TextOf(u"Ab")->Points[0].X, inside.Left + title->ImageAreaWidth() + 1 + 1);

  title->SetShowImageAndText(false);
  title->SetAlignment(rtl::taCenter);
  DrawTitle(0, cell);
  blends = Log.OfKind(gfx::dkAlphaBlend);
  ASSERT_EQ(blends.size(), 1u) << Dump(Log);
  // Without the text, the title's alignment places the image: centred in a foreground 62 wide, it
  // starts 26 pixels in.
  const int imageLeft = inside.Left + (inside.Width() - 10) / 2;
  EXPECT_EQ(blends[0].Rect, (TRect{imageLeft, imageTop, imageLeft + 10, imageTop + 10}));
  EXPECT_EQ(TextOf(u"Ab"), nullptr) << Dump(Log);
  // The grid must drop the list before the end of the test, where the local owner destroys it.
  Grid->TitleParams()->SetImages(nullptr);
}

TEST_F(PaintTitlesTest, AVerticalTitleIsWrittenTurned) {
  Column(0)->Title()->SetCaption(u"Ab");
  DrawTitle(0, TitleRect(0));
  ASSERT_NE(TextOf(u"Ab"), nullptr);
  // Written level, the text's rectangle lies at the cell's own positive coordinates. This gives
  // meaning to the negative left edge expected after the turn.
  EXPECT_GT(TextOf(u"Ab")->Rect.Left, 0);
  Column(0)->Title()->SetOrientation(tohVertical);
  DrawTitle(0, TitleRect(0));
  // Written a quarter turn round, the text runs along the cell's height: in the turned
  // space the cell's bottom becomes the left edge, negated.
  ASSERT_NE(TextOf(u"Ab"), nullptr) << Dump(Log);
  const TRect inside{TitleRect(0).Left + 1, TitleRect(0).Top + 1, TitleRect(0).Right - 1, TitleRect(0).Bottom - 1};
  // For a cell with left 12 and bottom 20 the foreground has left 13 and bottom 19, so the turned
  // text starts at -18 and its top is 12.
  EXPECT_EQ(TextOf(u"Ab")->Rect.Left, -inside.Bottom + 1);
  EXPECT_EQ(TextOf(u"Ab")->Rect.Top, inside.Left - 1);
}

TEST_F(PaintTitlesTest, AFilterRowCellShowsItsExpressionAndAnotherRaisedCellItsFrame) {
  // The filter takes a row of its own under the titles: row 0 holds the titles, row 1 the filter
  // cells, and data starts at row 2, which is the offset asserted below.
  Grid->STFilter()->SetVisible(true);
  Grid->RecalcRowLayout();
  ASSERT_EQ(Grid->TopDataOffset(), 2);
  TSTColumnFilterVd* filter = Column(0)->STFilter();
  filter->SetExpressionStr(u"> 1");
  const TCellAreaTypeVd subTitle{hctDataVd, vctSubTitleVd};
  Log.Clear();
  // Called directly because DrawTitle is fixed to row 0 and the title area. For the same reason
  // the log is cleared by hand before each of the two draws.
  Grid->DrawTitleCell(Grid->DataColToGridCol(0), 1, subTitle, {gdFixed}, Cell(Grid->DataColToGridCol(0), 1), 0, 0);
  // The drawn text is compared with what the filter itself answers, not with the string given
  // above, so the test does not depend on how an expression is written out.
  EXPECT_NE(TextOf(filter->ExpressionAsText()), nullptr) << Dump(Log);
  EXPECT_TRUE(Log.OfKind(gfx::dkEdge).empty());
  // A column without a filter cell is a raised fixed cell there.
  Column(1)->STFilter()->SetVisible(false);
  Log.Clear();
  const TRect cell = Cell(Grid->DataColToGridCol(1), 1);
  Grid->DrawTitleCell(Grid->DataColToGridCol(1), 1, subTitle, {gdFixed}, cell, 0, 1);
  const auto edges = Log.OfKind(gfx::dkEdge);
  ASSERT_FALSE(edges.empty()) << Dump(Log);
  // The frame goes round the full cell, not round the foreground inside it.
  EXPECT_EQ(edges[0].Rect, cell);
}

// --- The filter button.

class PaintTitleFilterTest : public PaintTitlesTest {
 protected:
  // The filter button is placed in the title cell instead of a row of its own, so it competes with
  // the caption for the title's foreground.
  PaintTitleFilterTest() {
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetLocation(stflInTitleFilterVd);
    Column(0)->Title()->SetCaption(u"Ab");
  }
  // Whether the opaque pixels of the filtered-column glyph show at Area of the surface.
  bool ShowsFilteredGlyph(const TRect& Area) {
    // The glyph is drawn once over black and once over white. A pixel that comes out the same on
    // both hides its background and is opaque; one that differs lets the background through and
    // cannot be compared with the painted cell.
    gfx::TCustomImageList* list = DBGridVdRes()->GetIMList10();
    gfx::TSurface a{10, 10}, b{10, 10};
    gfx::TDeviceContext da{&a}, db{&b};
    gfx::HBRUSH black = gfx::CreateSolidBrush(0x000000), white = gfx::CreateSolidBrush(0xFFFFFF);
    gfx::FillRect(&da, TRect{0, 0, 10, 10}, black);
    gfx::FillRect(&db, TRect{0, 0, 10, 10}, white);
    // The brushes were made here and are not needed once both backgrounds are filled, so they are
    // freed at once.
    gfx::DeleteObject(black);
    gfx::DeleteObject(white);
    gfx::ImageList_Draw(list, DBGridResFilteredColumn, &da, 0, 0, gfx::ILD_NORMAL);
    gfx::ImageList_Draw(list, DBGridResFilteredColumn, &db, 0, 0, gfx::ILD_NORMAL);
    int opaque = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        if (gfx::GetPixel(&da, x, y) != gfx::GetPixel(&db, x, y)) continue;
        ++opaque;
        // Only Area's left and top are used; the glyph's size is fixed at 10 by 10. One opaque
        // pixel that differs is enough to say the glyph is not there.
        if (gfx::GetPixel(&FDC, Area.Left + x, Area.Top + y) != gfx::GetPixel(&da, x, y)) return false;
      }
    // A glyph with no opaque pixel would pass the loop without a single comparison, so at least
    // one is demanded.
    return opaque > 0;
  }
};

TEST_F(PaintTitleFilterTest, TheButtonShowsByItsDrawTimeWithItsTransparency) {
  const TRect cell = TitleRect(0);
  const TRect inside{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
  // A button that is not flat is as wide as the system's vertical scroll bar, and it takes the
  // full height of the foreground at its right edge.
  const int width = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  const TRect button{inside.Right - width, inside.Top, inside.Right, inside.Bottom};
  // Alpha of the button laid over the cell: 80 % and 30 % transparent, or none at all.
  constexpr int k80 = 51, k30 = 178, kNone = -1;
  // The alpha is the opaque share of 255: 20 % gives 51, and 70 % gives 178.5, cut to 178. kNone
  // lies outside the range of an alpha and stands for no blend.
  struct TCase {
    TDBGridFilterButtonDrawTimeVd Time;
    bool Hot;
    int Alpha;
  } cases[] = {
      {fbdtAlwaysVd, false, k80},
      {fbdtAlwaysVd, true, k30},
      {fbdtWhenCellHotVd, true, k30},
      {fbdtWhenCellHotVd, false, kNone},
  };
  for (const TCase& c : cases) {
    Grid->STFilter()->SetFilterButtonDrawTime(c.Time);
    TGridDrawState state{gdFixed};
    // The hot state is handed in with the cell state, so no mouse is needed here; the whole-paint
    // tests further down get it from real mouse moves.
    if (c.Hot) state.Include(gdHotTrack);
    DrawTitle(0, cell, state);
    const auto blends = Log.OfKind(gfx::dkAlphaBlend);
    if (c.Alpha == kNone) {
      EXPECT_TRUE(blends.empty()) << c.Time << "\n" << Dump(Log);
      EXPECT_FALSE(Grid->TitleHeaderPart()->CellParams()->DrawFilterButton());
    } else {
      ASSERT_EQ(blends.size(), 1u) << c.Time << c.Hot << "\n" << Dump(Log);
      EXPECT_EQ(blends[0].Rect, button) << c.Time << c.Hot;
      EXPECT_EQ(blends[0].Flags, c.Alpha) << c.Time << c.Hot;
    }
  }
  // The mouse off a filtered column's title still shows its glyph, opaque.
  Column(0)->STFilter()->SetExpressionStr(u"> 1");
  // The draw time is still the last case's, shown when the cell is hot, and this draw passes no
  // hot state. So it is the expression alone that brings the button back.
  DrawTitle(0, cell);
  ASSERT_TRUE(Grid->TitleHeaderPart()->CellParams()->DrawFilterButton());
  // Any blend in this draw must be fully opaque. Whether the glyph was drawn at all is settled by
  // the pixel comparison below.
  for (const auto& b : Log.OfKind(gfx::dkAlphaBlend)) {
    EXPECT_EQ(b.Flags, 255) << Dump(Log);
  }
  // Only the corner matters to ShowsFilteredGlyph, so right and bottom are left at 0. In a button
  // 17 wide the glyph starts 3 pixels in.
  const TRect glyph{button.Left + (button.Width() - 10) / 2, button.Top + (button.Height() - 10) / 2, 0, 0};
  EXPECT_TRUE(ShowsFilteredGlyph(glyph)) << Dump(Log);
}

TEST_F(PaintTitleFilterTest, AFlatButtonIsTheEditButtonWidthAndNeverWiderThanHalfTheCell) {
  // The draw time is left at its default, under which the button shows without a hot cell, as the
  // single blend below confirms.
  Grid->SetFlat(true);
  const TRect cell = TitleRect(0);
  DrawTitle(0, cell);
  auto blends = Log.OfKind(gfx::dkAlphaBlend);
  ASSERT_EQ(blends.size(), 1u) << Dump(Log);
  EXPECT_EQ(blends[0].Rect.Width(), DefaultEditButtonWidthVd() + 1);
  const TRect narrow{cell.Left, cell.Top, cell.Left + 12, cell.Bottom};
  DrawTitle(0, narrow);
  blends = Log.OfKind(gfx::dkAlphaBlend);
  ASSERT_EQ(blends.size(), 1u) << Dump(Log);
  // A cell 12 wide has a foreground of 10, so the button gets 5 and the caption keeps the other
  // half.
  EXPECT_EQ(blends[0].Rect.Width(), (12 - 2) / 2);
}

// --- Super titles.

class PaintSuperTitlesTest : public PaintTitlesTest {
 protected:
  // The bar in a caption separates the levels. The three captions share "Top", so the header tree
  // gets one node for it with the leaves A, B and C below. Captions and option are set before
  // LayoutChanged, which lets the tree be built from both.
  PaintSuperTitlesTest() {
    for (int i = 0; i < 3; ++i) Column(i)->Title()->SetCaption(std::u16string(u"Top|") + char16_t(u'A' + i));
    Grid->TitleParams()->SetMultiTitle(true);
    Grid->LayoutChanged();
    // The handler notes each call and leaves the processed flag alone, so the default drawing,
    // including the lines looked for later, still follows.
    Grid->SetOnDrawTitleCell(
        [this](TCustomDBGridVd*, gfx::TCanvas*, const TRect& ARect, TDBGridDrawTitleCellParamsVd* Params, bool&) {
          Drawn.push_back({Params->Text(), ARect, Params->Column()});
        });
  }
  // Clears the flag of this node and of the whole branch below it. A super title whose flag is
  // still set is skipped by the remaining leaves, so one paint can only be told from the next by
  // clearing from the root.
  void ClearDrawnFlags(TDBGridMultiTitleNodeVd* Node) {
    Node->Drawn = false;
    for (int i = 0; i < Node->Count(); ++i) ClearDrawnFlags(Node->GetItem(i));
  }
  // One call of the drawing event, kept in the order the calls came. A super title comes with a
  // null column.
  struct TDrawn {
    rtl::String Text;
    TRect Rect;
    TColumnVd* Column;
  };
  std::vector<TDrawn> Drawn;
};

TEST_F(PaintSuperTitlesTest, ASuperTitleOverThreeColumnsIsDrawnOncePerPaint) {
  ASSERT_EQ(Grid->LeafFieldArr().size(), 3u);
  TDBGridMultiTitleNodeVd* leaf = Grid->LeafFieldArr()[0].Leaf;
  // Any of the three leaves would lead to the same parent, since they share the first part of
  // their captions.
  TDBGridMultiTitleNodeVd* top = leaf->Parent();
  ASSERT_EQ(top->Text(), u"Top");
  // One paint: all three leaves.
  Log.Clear();
  for (int i = 0; i < 3; ++i)
    Grid->DrawTitleCell(Grid->DataColToGridCol(i), 0, TCellAreaTypeVd{hctDataVd, vctTitleVd}, {gdFixed}, TitleRect(i),
                        0, i);
  std::vector<rtl::String> texts;
  for (const TDrawn& d : Drawn) texts.push_back(d.Text);
  // Column 0 draws its own leaf and then climbs to the parent, so "Top" comes second. Columns 1
  // and 2 find the parent's flag set and draw just their leaves.
  EXPECT_EQ(texts, (std::vector<rtl::String>{u"A", u"Top", u"B", u"C"}));
  ASSERT_EQ(Drawn.size(), 4u);
  // The leaf's height counts the title's bottom line, which the grid draws under the cell.
  const int leafTop = TitleRect(0).Bottom + Grid->GridLineWidth() - leaf->Height;
  EXPECT_EQ(Drawn[0].Rect, (TRect{TitleRect(0).Left, leafTop, TitleRect(0).Right, TitleRect(0).Bottom}));
  // It spans its leaves and the lines between them, as the tree measured them.
  TDBGridMultiTitleNodeVd* last = Grid->LeafFieldArr()[2].Leaf;
  const TRect band{TitleRect(0).Left, leafTop - top->Height, TitleRect(2).Left + last->Width, leafTop};
  EXPECT_EQ(band.Width(), top->Width);
  // The band's last pixel row is its bottom line, drawn separately at Bottom - 1, so the rectangle
  // given to the handler stops one short of the band.
  EXPECT_EQ(Drawn[1].Rect, (TRect{band.Left, band.Top, band.Right, band.Bottom - 1}));
  EXPECT_EQ(Drawn[1].Column, nullptr);
  // There are two levels, so the heights of leaf and super title together must fill the title row
  // exactly, up to its top.
  EXPECT_EQ(band.Top, TitleRect(0).Top);
  // Its right line, and its bottom line over the leaves, in the title line colours.
  const auto lines = Log.OfKind(gfx::dkLine);
  // Looks for one exact line: same ends, same direction, same colour. The colour goes through
  // ColorToRGB because the log holds plain RGB values, while a grid colour may be a system colour.
  auto hasLine = [&lines](gfx::TPoint From, gfx::TPoint To, gfx::TColor Color) {
    for (const auto& l : lines)
      if (l.Points.size() == 2 && l.Points[0] == From && l.Points[1] == To &&
          l.Color == static_cast<gfx::COLORREF>(gfx::ColorToRGB(Color)))
        return true;
    return false;
  };
  EXPECT_TRUE(hasLine({band.Right, band.Top}, {band.Right, band.Bottom}, Grid->TitleParams()->GetVertLineColor()))
      << Dump(Log);
  EXPECT_TRUE(
      hasLine({band.Left, band.Bottom - 1}, {band.Right, band.Bottom - 1}, Grid->TitleParams()->GetHorzLineColor()))
      << Dump(Log);

  // The next paint starts with the flags cleared: the last leaf alone draws it again, found
  // back over its two siblings.
  ClearDrawnFlags(Grid->HeadTree()->Root());
  Drawn.clear();
  Grid->DrawTitleCell(Grid->DataColToGridCol(2), 0, TCellAreaTypeVd{hctDataVd, vctTitleVd}, {gdFixed}, TitleRect(2), 0,
                      2);
  // Just the leaf C and then "Top". The super title's rectangle must equal that of the full paint
  // although two of its leaves were not drawn.
  ASSERT_EQ(Drawn.size(), 2u);
  EXPECT_EQ(Drawn[1].Text, u"Top");
  EXPECT_EQ(Drawn[1].Rect, (TRect{band.Left, band.Top, band.Right, band.Bottom - 1}));
}

// --- Events.

TEST_F(PaintTitlesTest, ButtonParamsThenTitleParamsThenTheDrawingEvent) {
  std::vector<std::string> order;
  // The drawing handler holds this by reference, so the second half of the test can switch to a
  // processed cell without installing a new handler.
  bool process = false;
  Grid->SetOnGetBtnParams(
      [&order](rtl::TObject*, TColumnVd*, gfx::TFont* AFont, gfx::TColor& Background, TSortMarkerVd& SortMarker, bool) {
        order.push_back("btn");
        // Background, marker and font are changed in place; the red and the marker are then seen
        // by the title event, and the blue font by the drawn text.
        Background = gfx::clRed;
        SortMarker = smDownVd;
        AFont->SetColor(gfx::clBlue);
      });
  gfx::TColor seenColor = gfx::clNone;
  TSortMarkerVd seenMarker = smNoneVd;
  Grid->SetOnGetTitleParams([&](TCustomDBGridVd*, TDBGridDrawTitleCellParamsVd* Params) {
    order.push_back("title");
    seenColor = Params->Color();
    seenMarker = Params->SortMarker();
    // The text is replaced after the record has been filled, and the drawing must use the
    // replacement, not the caption.
    Params->SetText(u"Changed");
  });
  Grid->SetOnDrawTitleCell([&order, &process](TCustomDBGridVd*, gfx::TCanvas*, const TRect&,
                                              TDBGridDrawTitleCellParamsVd*, bool& Processed) {
    order.push_back("draw");
    Processed = process;
  });
  DrawTitle(0, TitleRect(0));
  // One draw asks for the button parameters twice, so a handler of that event has to give the same
  // answer on repeated calls. The title event follows once, and the drawing event comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"btn", "btn", "title", "draw"}));
  EXPECT_EQ(seenColor, gfx::clRed);
  EXPECT_EQ(seenMarker, smDownVd);
  ASSERT_NE(TextOf(u"Changed"), nullptr) << Dump(Log);
  EXPECT_EQ(TextOf(u"Changed")->Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBlue)));
  ASSERT_EQ(Style->Markers.size(), 1u);
  EXPECT_EQ(Style->Markers[0].Direction, smDownVd);
  ASSERT_EQ(Style->Backgrounds.size(), 1u);

  // A processed cell is the handler's: nothing of the default drawing follows.
  process = true;
  order.clear();
  DrawTitle(0, TitleRect(0));
  // The events before the drawing one still run for a processed cell; only the default drawing
  // after it is dropped.
  EXPECT_EQ(order, (std::vector<std::string>{"btn", "btn", "title", "draw"}));
  EXPECT_TRUE(Texts().empty()) << Dump(Log);
  EXPECT_TRUE(Style->Backgrounds.empty());

  // A column without a field has no button parameters to ask.
  process = false;
  order.clear();
  // The new column is the fourth, data column 3, and has no field. It is drawn over column 0's
  // rectangle, since only the order of the events counts here.
  Grid->Columns()->Add();
  DrawTitle(3, TitleRect(0));
  EXPECT_EQ(order, (std::vector<std::string>{"title", "draw"}));
}

// --- Whole paints.

// The style's own drawing, with the title backgrounds' foreground rectangles and the sort
// markers it drew kept.
class TTracedTitleStyleVd : public TDBGridVdStyle {
  RTL_CLASS(TTracedTitleStyleVd, TDBGridVdStyle)
 public:
  explicit TTracedTitleStyleVd(rtl::TComponent* AOwner = nullptr) : TDBGridVdStyle(AOwner) {}
  // Notes the rectangle and passes the call on, so the marker is really drawn and the paint stays
  // as it would be without the trace.
  void DrawSortMarker(gfx::TCanvas* Canvas, TSortMarkerStyleVd MarkerStyle, TColumnVd* Column, TSortMarkerVd Direction,
                      bool Selected, const TRect& ARect) override {
    Markers.push_back({Column, ARect});
    TDBGridVdStyle::DrawSortMarker(Canvas, MarkerStyle, Column, Direction, Selected, ARect);
  }
  void DrawTitleCellBackground(TCustomDBGridVd* Grid, TColumnVd* Column, gfx::TCanvas* Canvas, const TRect& ARect,
                               TRect& InsideRect, TGridDrawState AState, TDBGridDrawTitleCellParamsVd* ATitleState,
                               const TRect& ClipRect) override {
    // The inherited call comes first because it sets InsideRect; noted earlier, the rectangle
    // would not yet be the foreground.
    TDBGridVdStyle::DrawTitleCellBackground(Grid, Column, Canvas, ARect, InsideRect, AState, ATitleState, ClipRect);
    Insides.push_back({Column, InsideRect});
  }
  struct TTrace {
    TColumnVd* Column;
    TRect Rect;
  };
  // The last rectangle traced for Column.
  static const TRect* Of(const std::vector<TTrace>& Traces, TColumnVd* Column) {
    // Later traces replace earlier ones, and null means the column has none. The pointer leads
    // into the vector, so it must not be used after the list is cleared or added to.
    const TRect* found = nullptr;
    for (const TTrace& t : Traces)
      if (t.Column == Column) found = &t.Rect;
    return found;
  }
  std::vector<TTrace> Markers;
  std::vector<TTrace> Insides;
};

// The grid painted whole by its own routing, with the mouse moved over it for real.
class PaintTitlesWholeTest : public TPaintGridTest<TTitlesGridVd> {
 protected:
  PaintTitlesWholeTest() {
    // The captions A, B and C are short and differ, so a text record found in a title tells which
    // column it belongs to.
    Style.reset(rtl::Create<TTracedTitleStyleVd>());
    Grid->SetStyle(Style.get());
    for (int i = 0; i < 3; ++i) Column(i)->Title()->SetCaption(std::u16string(1, char16_t(u'A' + i)));
  }
  // The style is a member here and goes before the base fixture's grid, so the grid gives it up
  // first.
  ~PaintTitlesWholeTest() override { Grid->SetStyle(nullptr); }

  TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  TRect Title(int DataCol) { return Cell(Grid->DataColToGridCol(DataCol), 0); }
  // The point is given relative to the cell's corner; the default of 4 by 4 keeps it inside the
  // cell and off its edge lines. The grid sees an ordinary mouse move and updates its hot cell
  // itself.
  void Hover(rtl::Integer ACol, rtl::Integer ARow, int DX = 4, int DY = 4) {
    const TRect r = Grid->CellRect(ACol, ARow);
    H.MoveTo(At(Grid, r.Left + DX, r.Top + DY));
  }
  void HoverTitle(int DataCol, int DX = 4) { Hover(Grid->DataColToGridCol(DataCol), 0, DX); }
  // Moves the mouse to the first data cell, so it leaves the titles but stays over the grid.
  void HoverData() { Hover(Grid->DataColToGridCol(0), Grid->TopDataOffset()); }
  // The constant alphas of the blends drawn inside the titles, one list per column.
  std::vector<std::vector<int>> TitleBlends(const TPaintLog& Log) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < 3; ++i) {
      // A list is added even for a column without blends, so the position in the result is the
      // data column. {{}, {178}, {}} means a hot button in column 1 alone.
      out.emplace_back();
      for (const gfx::TDrawRecord& r : Log.Inside(Title(i)))
        if (r.Kind == gfx::dkAlphaBlend) out.back().push_back(r.Flags);
    }
    return out;
  }
  // Found by the point the text starts at, not by its text alone, since in a whole paint a string
  // such as "2" may stand in a data cell as well. Answers null when nothing matches.
  const gfx::TDrawRecord* TextIn(const TPaintLog& Log, const TRect& Cell, const rtl::String& Text) {
    for (const gfx::TDrawRecord& r : Log.Records)
      if (r.Kind == gfx::dkText && r.Text == Text && gfx::PtInRect(Cell, r.Points.at(0))) return &r;
    return nullptr;
  }
  // Paints the grid whole into Shot, which it keeps for the pixels.
  TPaintLog PaintShot() {
    Shot.reset(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    gfx::TDrawLog log;
    // The recorder is a local of this method, so it is attached for the paint only and taken off
    // before the method returns. The bitmap outlives it in Shot for the pixel checks.
    Shot->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(Shot->Canvas(), 0, 0);
    Shot->Canvas()->Handle()->SetRecorder(nullptr);
    return TPaintLog{log.Records()};
  }
  // Whether the opaque pixels of the filtered-column glyph show centred in Button of Shot.
  bool ShotShowsFilteredGlyph(const TRect& Button) {
    gfx::TCustomImageList* list = DBGridVdRes()->GetIMList10();
    // The shot holds the whole window: the client area stands inside the grid's border.
    const gfx::TPoint client = Grid->ClientToScreen(gfx::TPoint{0, 0});
    const gfx::TPoint window = Grid->Parent()->ClientToScreen(gfx::TPoint{Grid->Left(), Grid->Top()});
    // The difference between client and window origin is the width of the border. With a border of
    // 2, a button at 40 that is 17 wide and a glyph of 10, the glyph is looked for at 2 + 40 + 3 =
    // 45.
    const int left = client.X - window.X + Button.Left + (Button.Width() - list->Width()) / 2;
    const int top = client.Y - window.Y + Button.Top + (Button.Height() - list->Height()) / 2;
    rtl::Owned<gfx::TBitmap> black(rtl::Create<gfx::TBitmap>(list->Width(), list->Height()));
    rtl::Owned<gfx::TBitmap> white(rtl::Create<gfx::TBitmap>(list->Width(), list->Height()));
    black->Canvas()->Brush()->SetColor(gfx::clBlack);
    black->Canvas()->FillRect(TRect{0, 0, list->Width(), list->Height()});
    white->Canvas()->Brush()->SetColor(gfx::clWhite);
    white->Canvas()->FillRect(TRect{0, 0, list->Width(), list->Height()});
    list->Draw(black->Canvas(), 0, 0, DBGridResFilteredColumn);
    list->Draw(white->Canvas(), 0, 0, DBGridResFilteredColumn);
    int opaque = 0;
    for (int y = 0; y < list->Height(); ++y)
      for (int x = 0; x < list->Width(); ++x) {
        const gfx::TColor pixel = black->Canvas()->Pixels(x, y);
        // Opaque pixels look the same over black and over white; the others depend on what lies
        // below them and are passed over.
        if (pixel != white->Canvas()->Pixels(x, y)) continue;
        ++opaque;
        if (Shot->Canvas()->Pixels(left + x, top + y) != pixel) return false;
      }
    // Without an opaque pixel nothing was compared, and that must not count as found.
    return opaque > 0;
  }
  void ShowFilterButtons(TDBGridFilterButtonDrawTimeVd Time) {
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetLocation(stflInTitleFilterVd);
    Grid->STFilter()->SetFilterButtonDrawTime(Time);
    // The layout is rebuilt last, once place and draw time are set. A test that needs a
    // multi-level header turns it on before calling this.
    Grid->LayoutChanged();
  }

  rtl::Owned<TTracedTitleStyleVd> Style;
  rtl::Owned<gfx::TBitmap> Shot;
};

TEST_F(PaintTitlesWholeTest, ASuperTitleOverThreeColumnsIsDrawnOnceInEveryPaint) {
  for (int i = 0; i < 3; ++i) Column(i)->Title()->SetCaption(std::u16string(u"Top|") + char16_t(u'A' + i));
  Grid->TitleParams()->SetMultiTitle(true);
  Grid->LayoutChanged();
  // The second round shows that the grid clears the drawn flags itself between paints; without
  // that, "Top" would be missing from it.
  for (int paint = 0; paint < 2; ++paint) {
    SCOPED_TRACE(paint);
    std::vector<rtl::String> texts;
    for (const rtl::String& t : Paint().Texts())
      if (t == u"Top" || t == u"A" || t == u"B" || t == u"C") texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<rtl::String>{u"A", u"Top", u"B", u"C"}));
  }
}

TEST_F(PaintTitlesWholeTest, TheFilterButtonsFollowTheMouseByTheirDrawTime) {
  // 80 % transparent where shown for the row, 30 % in the hot cell, opaque over a filter.
  using TBlends = std::vector<std::vector<int>>;
  ShowFilterButtons(fbdtWhenRowHotVd);
  HoverData();
  // With the mouse on the data row the titles are not the hot row, so no button shows, although
  // the mouse is over the grid.
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{}, {}, {}}));
  HoverTitle(1);
  // The mouse on title 1 makes the title row hot: its neighbours show the faint button at 51, and
  // the cell under the mouse shows the stronger one at 178.
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{51}, {178}, {51}}));
  HoverData();
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{}, {}, {}}));

  ShowFilterButtons(fbdtWhenCellHotVd);
  HoverTitle(0);
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{178}, {}, {}}));
  HoverTitle(2);
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{}, {}, {178}}));
  HoverData();
  EXPECT_EQ(TitleBlends(Paint()), (TBlends{{}, {}, {}}));
  // A filtered column keeps its glyph, opaque, with the mouse gone.
  Column(0)->STFilter()->SetExpressionStr(u"> 1");
  // The mouse goes onto the title and off again, so what is painted next is the state after a real
  // leave, not one in which the title was never hot.
  HoverTitle(0);
  HoverData();
  // Painted into the kept bitmap because the glyph is checked by its pixels; the log alone gives
  // the blend's place and alpha.
  const TPaintLog log = PaintShot();
  EXPECT_EQ(TitleBlends(log), (TBlends{{255}, {}, {}}));
  for (const gfx::TDrawRecord& r : log.Inside(Title(0))) {
    if (r.Kind == gfx::dkAlphaBlend) {
      EXPECT_TRUE(ShotShowsFilteredGlyph(r.Rect));
    }
  }
}

TEST_F(PaintTitlesWholeTest, AHotMultiLevelTitleShowsItsButtonInItsLeaf) {
  // Only two columns share the super title. Column 2 keeps its plain caption, so titles of one and
  // of two levels stand side by side.
  for (int i = 0; i < 2; ++i) Column(i)->Title()->SetCaption(std::u16string(u"Top|") + char16_t(u'A' + i));
  Grid->TitleParams()->SetMultiTitle(true);
  ShowFilterButtons(fbdtWhenCellHotVd);
  // The leaf is read after ShowFilterButtons, which rebuilds the layout with the multi-level
  // header turned on.
  const TDBGridMultiTitleNodeVd* leaf = Grid->LeafFieldArr()[1].Leaf;
  const TRect title = Title(1);
  ASSERT_LT(leaf->Height, title.Height());
  // The leaf is the lower part of the title: with a title from 0 to 40 and a leaf 20 high it takes
  // 20 to 40, and the super title lies above it.
  const TRect leafRect{title.Left, title.Bottom - leaf->Height, title.Right, title.Bottom};
  // This first move lands 4 pixels below the title's top, over the super title. The second goes to
  // the middle of the leaf, where LeafOver must answer true before the button is looked for.
  HoverTitle(1);
  H.MoveTo(At(Grid, title.Left + 4, title.Bottom - leaf->Height / 2));
  ASSERT_TRUE(Grid->TitleHeaderPart()->LeafOver());
  const TPaintLog log = Paint();
  EXPECT_EQ(TitleBlends(log), (std::vector<std::vector<int>>{{}, {178}, {}}));
  for (const gfx::TDrawRecord& r : log.Inside(title)) {
    if (r.Kind == gfx::dkAlphaBlend) {
      // The button must not reach up into the super title, even though both lie in the same grid
      // cell.
      EXPECT_GE(r.Rect.Top, leafRect.Top);
    }
  }
}

TEST_F(PaintTitlesWholeTest, ABusyGridShowsNoButtonInTheHotTitle) {
  ShowFilterButtons(fbdtWhenCellHotVd);
  const TRect title = Title(0);
  // Onto the title, then a press on its right line starts sizing the column; the line is
  // the cell's, left of it stands the filter button.
  const gfx::TPoint edge = At(Grid, Grid->CellRect(Grid->DataColToGridCol(0), 0).Right - 1, title.Top + 4);
  HoverTitle(0);
  H.MoveTo(edge);
  // At its right edge the mouse is still in title 0, so the button shows as in any hot cell. This
  // is the state to compare with before the press.
  ASSERT_EQ(Grid->HotTrackCell(), (TGridCoord{Grid->DataColToGridCol(0), 0}));
  EXPECT_EQ(TitleBlends(Paint())[0], std::vector<int>{178});
  H.MouseDown(edge);
  ASSERT_EQ(Grid->GridState(), gsColSizingVd);
  // The hot cell has not changed by the press. The button therefore goes because the grid is
  // sizing, not because the title lost the mouse.
  ASSERT_EQ(Grid->HotTrackCell(), (TGridCoord{Grid->DataColToGridCol(0), 0}));
  EXPECT_EQ(TitleBlends(Paint())[0], std::vector<int>{});
  H.MouseUp(edge);
  ASSERT_TRUE(Grid->IsGridIdle());
  // After the release the grid is idle again, and a plain move onto the title is enough to bring
  // the button back.
  HoverTitle(0);
  EXPECT_EQ(TitleBlends(Paint())[0], std::vector<int>{178});
}

TEST_F(PaintTitlesWholeTest, TheSortMarkerStandsBeforeItsIndexAtTheForegroundsRightEdge) {
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghMultiSortMarking});
  Column(0)->Title()->SetSortMarker(smUpVd);
  Column(1)->Title()->SetSortMarker(smDownVd);
  // A small bitmap serves only to measure with, so the index width comes from the index font
  // without touching the grid's own canvas.
  rtl::Owned<gfx::TBitmap> measure(rtl::Create<gfx::TBitmap>(10, 10));
  measure->Canvas()->Font()->Assign(SortIndexFont());
  const int index = measure->Canvas()->TextWidth(u"2");
  // The marker styles may differ in size, so the expected rectangle is worked out anew from the
  // size the real style gives for each.
  for (TSortMarkerStyleVd markerStyle : {smstFrameVd, smst3DFrameVd, smstSolidVd, smstClassicVd}) {
    SCOPED_TRACE(markerStyle);
    Grid->TitleParams()->SetSortMarkerStyle(markerStyle);
    // Traces pile up from paint to paint; cleared here, the ones found below belong to the current
    // marker style.
    Style->Markers.clear();
    Style->Insides.clear();
    const TPaintLog log = Paint();
    const gfx::TSize size = Style->GetSortMarkerSize(measure->Canvas(), markerStyle);
    const TRect* inside = TTracedTitleStyleVd::Of(Style->Insides, Column(1));
    const TRect* marker = TTracedTitleStyleVd::Of(Style->Markers, Column(1));
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(marker, nullptr);
    // The foreground is what the raised background leaves of the cell.
    const TRect cell = Title(1);
    EXPECT_TRUE(inside->Left > cell.Left && inside->Top > cell.Top && inside->Right < cell.Right &&
                inside->Bottom < cell.Bottom);
    const int top = inside->Top + (inside->Height() - size.cy) / 2;
    // With a foreground ending at 100, an index 6 wide and a marker 8 wide, the marker runs from
    // 84 to 92 and the index text starts at 92.
    EXPECT_EQ(*marker, (TRect{inside->Right - size.cx - index - 2, top, inside->Right - index - 2, top + size.cy}));
    const gfx::TDrawRecord* text = TextIn(log, cell, u"2");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Points.at(0).X, inside->Right - index - 2);
  }
}

TEST_F(PaintTitlesWholeTest, ASelectedTitleWritesItsSortIndexInWhiteOverTheSelectedColour) {
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghMultiSortMarking});
  Column(0)->Title()->SetSortMarker(smUpVd);
  Column(1)->Title()->SetSortMarker(smDownVd);
  // Selecting all needs both steps: multiple selection turned on, and gstAll among the allowed
  // kinds of selection.
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SetAllowedSelections(Grid->AllowedSelections() + TDBGridVdAllowedSelections{gstAll});
  const gfx::TColor unselected = MixColorsVd(Grid->GridLineParams()->GetDarkColor(), gfx::cl3DDkShadow, 128);
  const gfx::TColor selected = MixColorsVd(0x404040, gfx::clHighlight, 63);
  // The same grid is painted unselected first and selected second, so each check below is proved
  // in both directions.
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    if (all) Grid->SelectionVd()->SelectAll();
    // Makes sure the selection really is in the expected state, so a colour that is wrong below
    // cannot come from a SelectAll that did nothing.
    ASSERT_EQ(Grid->SelectionVd()->SelectionType() == gstAll, all);
    const TPaintLog log = Paint();
    const gfx::TDrawRecord* text = TextIn(log, Title(1), u"2");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Color, Rgb(all ? gfx::clWhite : unselected));
    const gfx::TDrawRecord* caption = TextIn(log, Title(1), u"B");
    ASSERT_NE(caption, nullptr);
    // An equality of two conditions: the caption must be white when all is selected, and must not
    // be white otherwise.
    EXPECT_EQ(caption->Color == Rgb(gfx::clWhite), all);
    bool filled = false;
    // Any fill of exactly this colour inside the title counts. The flag must also stay false for
    // the unselected grid, so the selected colour cannot leak into an ordinary title.
    for (const gfx::TDrawRecord& r : log.Inside(Title(1)))
      filled = filled || (r.Kind == gfx::dkFill && r.Color == Rgb(selected));
    EXPECT_EQ(filled, all);
  }
}

}  // namespace
}  // namespace vd_test
