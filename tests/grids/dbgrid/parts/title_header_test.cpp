// The title header painting for a host with no grid behind it: the filter button by its draw
// time, the drawing event that takes over a title, the room the sort marker and the filter
// button take from the text, the super titles drawn once per paint, and the floating title of a
// column drag.

#include "grids/dbgrid/parts/title_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Stands in for the grid: it answers the header's questions from the public fields below, which a
// test sets beforehand, and logs what the header asks it to do. Calls holds the order of events,
// while Drawn, Texts, Markers and Buttons hold the geometry.
class TFakeTitleHeaderHostVd : public TFakePartHostVd<TDBGridTitleHeaderHostVd> {
 public:
  TCustomDBGridVd* EventGrid() override { return nullptr; }
  TDBGridTitleHeaderLookVd TitleHeaderLook() override { return Look; }
  TDBGridTitleFilterStateVd TitleFilterState(TColumnVd*) override { return Filter; }
  // The same column is given for each title, whatever the index. While it is null, the cells count
  // as titles without a column and no leaf is looked up for them.
  TColumnVd* TitleColumn(rtl::Integer) override { return Column; }
  // An index outside Leaves gives null, so a test that fills none has titles without levels.
  TDBGridMultiTitleNodeVd* TitleLeaf(rtl::Integer DataCol) override {
    return DataCol >= 0 && static_cast<size_t>(DataCol) < Leaves.size() ? Leaves[static_cast<size_t>(DataCol)]
                                                                        : nullptr;
  }
  rtl::Integer BottomLineWidth(const TDBGridPartCellVd&) override { return 1; }
  bool TitleLevelsShown() override { return LevelsShown; }
  rtl::Integer TitleColumnCount() override { return 2; }
  // Has to stay the inverse of DataColOf, with IndicatorOffset as the difference: data column 0 is
  // grid column 1.
  rtl::Integer GridColOf(rtl::Integer DataCol) override { return DataCol + 1; }
  TDBGridTitleLevelsLookVd TitleLevelsLook() override { return LevelsLook; }
  // Builds the smallest tree there can be, one child 50 wide under the root, and logs the request
  // so that a test can see when a rebuild takes place.
  void CreateFieldTree(TDBGridMultiTitleTreeListVd* Tree) override {
    Calls.push_back("tree");
    Tree->AddChild(Tree->Root(), u"a", 0, 50, naAddChildVd);
  }
  bool TitlesShown() override { return true; }
  rtl::Integer IndicatorOffset() override { return 1; }
  rtl::Integer DataColOf(rtl::Integer ACol) override { return ACol - 1; }
  rtl::Integer LeafRow() override { return 0; }
  // Each cell has the same bounds. The bottom at 40 is what the leaf's band is measured up from.
  gfx::TRect CellBounds(rtl::Integer, rtl::Integer) override { return gfx::TRect{0, 0, 50, 40}; }
  bool RowPanelTitleRect(const gfx::TPoint&, const gfx::TRect& CellRect, gfx::TRect& Rect) override {
    Rect = CellRect;
    return true;
  }
  // The button is the right fifth of the rectangle it stands in.
  bool PointInFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                           TColumnVd*) override {
    // In a cell 50 wide the button takes x 40 to 49. The rectangle is filled in on a miss too, and
    // the result tells whether the point is inside.
    ButtonRect = gfx::TRect{CellRect.Right - CellRect.Width() / 5, CellRect.Top, CellRect.Right, CellRect.Bottom};
    return gfx::PtInRect(ButtonRect, Pt);
  }
  void InvalidateTitles() override { ++TitleRepaints; }
  TDBGridTitleDragVd TitleDrag() override { return Drag; }
  // Titles 49 wide on a 50 step from x 10, 20 high from y 30.
  gfx::TRect TitleCellRect(rtl::Integer ACol) override {
    return gfx::TRect{10 + 50 * ACol, 30, 59 + 50 * ACol, 50};
  }
  rtl::Integer ColWidth(rtl::Integer) override { return 50; }
  // Caps the right side alone. The default stop of 1000 lies beyond the positions used here, so it
  // has no effect until a test lowers it.
  int KeepInScrollingArea(int X) override { return std::min(X, ScrollStop); }
  rtl::Integer CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node) override {
    // Tells a call for the root from one for an inner node, which shows that the header starts
    // measuring at the top of the tree.
    Calls.push_back(Node->Parent() == nullptr ? "measure root" : "measure node");
    return 0;
  }
  void FillTitleDrawParams(const TDBGridPartCellVd&, TDBGridDrawTitleCellParamsVd* Params) override {
    // A title in levels takes its text from its node and others read "title", so the log shows
    // which kind was prepared.
    Params->SetText(Params->MultiTitleNode() != nullptr ? Params->MultiTitleNode()->Text() : u"title");
    Params->SetVertBorderInFillStyle(true);
  }
  void FillSuperTitleDrawParams(const gfx::TRect&, TDBGridMultiTitleNodeVd* Node, TGridDrawState,
                                TDBGridDrawTitleCellParamsVd* Params) override {
    Params->InitParams(nullptr, Node);
    Params->SetText(Node->Text());
    Params->SetVertBorderInFillStyle(false);
  }
  void DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) override {
    Calls.push_back("params " + rtl::StringToUtf8(Params->Text()));
  }
  // Logs the text and keeps the rectangle, so the nth entry of Drawn belongs to the nth "draw"
  // line in Calls.
  void DefaultDrawTitleCell(gfx::TCanvas*, const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) override {
    Calls.push_back("draw " + rtl::StringToUtf8(Params->Text()));
    Drawn.push_back(ARect);
  }
  void DrawTitleImage(gfx::TCustomImageList*, gfx::TCanvas*, const gfx::TRect&, rtl::Integer,
                      rtl::TAlignment) override {}
  void WriteTitleText(TColumnVd*, gfx::TCanvas*, const gfx::TRect& ARect, rtl::Integer DX, rtl::Integer DY,
                      const rtl::String& Text, TDBGridDrawTitleCellParamsVd*, bool) override {
    Texts.push_back({ARect, DX, DY, Text});
  }
  gfx::TSize SortMarkerSize(gfx::TCanvas*, TSortMarkerStyleVd) override { return gfx::TSize{8, 6}; }
  void DrawSortMarker(gfx::TCanvas*, TSortMarkerStyleVd, TColumnVd*, TSortMarkerVd, bool,
                      const gfx::TRect& ARect) override {
    Markers.push_back(ARect);
  }
  gfx::TColor SortIndexColor() override { return gfx::clGray; }
  void DrawFilterButton(TColumnVd*, gfx::TCanvas*, TEditButtonStyleVd, const gfx::TRect& Button, const gfx::TRect&,
                        bool, gfx::TColor, rtl::Integer Transparency, gfx::TCustomImageList*, rtl::Integer,
                        bool) override {
    Buttons.push_back({Button, Transparency});
  }

  TDBGridTitleDragVd Drag;
  int ScrollStop = 1000;
  TDBGridTitleHeaderLookVd Look;
  TDBGridTitleFilterStateVd Filter;
  bool LevelsShown = true;
  TDBGridTitleLevelsLookVd LevelsLook;
  TColumnVd* Column = nullptr;
  std::vector<TDBGridMultiTitleNodeVd*> Leaves;
  rtl::Integer TitleRepaints = 0;
  std::vector<std::string> Calls;
  std::vector<gfx::TRect> Drawn;
  std::vector<gfx::TRect> Markers;
  struct TButton {
    gfx::TRect Rect;
    rtl::Integer Transparency;
  };
  std::vector<TButton> Buttons;
};

class TitleHeaderPartTest : public ::testing::Test {
 protected:
  // The grid column is the data column plus one, in step with the host's GridColOf.
  static TDBGridPartCellVd TitleCell(rtl::Integer DataCol, const gfx::TRect& Rect) {
    return TDBGridPartCellVd{DataCol + 1, 0, {hctDataVd, vctTitleVd}, {gdFixed}, Rect, 0, DataCol};
  }

  // Declared before the header, which is given its address: members are destroyed in reverse
  // order, so the host outlives the header.
  TFakeTitleHeaderHostVd Host;
  rtl::Owned<TDBGridTitleHeaderVd> Header{rtl::Create<TDBGridTitleHeaderVd>(&Host)};
};

TEST_F(TitleHeaderPartTest, TheFilterButtonShowsByItsDrawTime) {
  // Any non-nil column: the header only hands it back to the host.
  rtl::Owned<TColumnVd> column{rtl::Create<TColumnVd>(nullptr)};
  // By cell, the button is due when the column is filtered, when its own form is open, or when the
  // cell is hot in an idle grid. By row, a hot row or any open form is enough, and a hot cell
  // counts for nothing. The rows of the table change these inputs one or two at a time.
  struct TCase {
    const char* Name;
    TDBGridFilterButtonDrawTimeVd DrawTime;
    bool Filtered, ListOpen, ListOpenHere, RowHot, Idle, CellHot;
    bool Due;
  } cases[] = {
      {"always", fbdtAlwaysVd, false, false, false, false, false, false, true},
      {"filtered column", fbdtWhenCellHotVd, true, false, false, false, false, false, true},
      {"hot cell of an idle grid", fbdtWhenCellHotVd, false, false, false, false, true, true, true},
      {"hot cell of a busy grid", fbdtWhenCellHotVd, false, false, false, false, false, true, false},
      {"cell whose form is open", fbdtWhenCellHotVd, false, true, true, false, false, false, true},
      {"cell beside an open form", fbdtWhenCellHotVd, false, true, false, false, true, false, false},
      {"hot row", fbdtWhenRowHotVd, false, false, false, true, true, false, true},
      {"row with an open form", fbdtWhenRowHotVd, false, true, false, false, false, false, true},
      {"cold row", fbdtWhenRowHotVd, false, false, false, false, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts from a fresh state so that no flag of the previous case is carried over.
    Host.Filter = TDBGridTitleFilterStateVd{};
    Host.Filter.InTitleButtons = true;
    Host.Filter.DrawTime = c.DrawTime;
    Host.Filter.Filtered = c.Filtered;
    Host.Filter.ListOpen = c.ListOpen;
    Host.Filter.ListOpenHere = c.ListOpenHere;
    Host.Filter.MouseInTrackRow = c.RowHot;
    Host.Filter.GridIdle = c.Idle;
    TGridDrawState state{gdFixed};
    if (c.CellHot) state.Include(gdHotTrack);
    EXPECT_EQ(Header->FilterButtonDue(column.get(), state), c.Due);
    // The same inputs again with the title buttons off: that switch outranks each of the draw
    // times, even "always".
    Host.Filter.InTitleButtons = false;
    EXPECT_FALSE(Header->FilterButtonDue(column.get(), state));
  }
  Host.Filter.InTitleButtons = true;
  EXPECT_FALSE(Header->FilterButtonDue(nullptr, TGridDrawState{gdFixed}));
}

TEST_F(TitleHeaderPartTest, TheDrawingEventTakesOverTheTitleAfterTheParamsEvent) {
  const gfx::TRect rect{10, 0, 80, 20};
  Header->DrawCell(TitleCell(0, rect));
  // The parameters event comes first, so that a handler can still change what is about to be
  // drawn.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"params title", "draw title"}));
  ASSERT_EQ(Host.Drawn.size(), 1u);
  EXPECT_EQ(Host.Drawn[0], rect);

  Host.Calls.clear();
  bool fired = false;
  Header->SetOnDrawTitleCell([&](TCustomDBGridVd*, gfx::TCanvas*, const gfx::TRect& ARect,
                                 TDBGridDrawTitleCellParamsVd* Params, bool& Processed) {
    // The handler has to get the cell's own rectangle and the header's shared parameters object,
    // not a copy of it.
    fired = ARect == rect && Params == Header->CellParams();
    Processed = true;
  });
  Header->DrawCell(TitleCell(0, rect));
  EXPECT_TRUE(fired);
  // Once the handler has set Processed, the default drawing is left out, but the parameters event
  // before it still takes place.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"params title"}));
}

TEST_F(TitleHeaderPartTest, TheSortMarkerAndTheFilterButtonTakeTheirRoomFromTheText) {
  const gfx::TRect rect{0, 0, 100, 20};
  Host.Look.Font = Host.Font();
  TDBGridDrawTitleCellParamsVd* params = Header->CellParams();
  params->InitParams(nullptr, nullptr);
  params->SetText(u"name");
  params->SetSortMarker(smUpVd);
  params->SetDraw3DBorder(true);
  Header->DrawContent(Host.Canvas(), nullptr, params, rect);
  ASSERT_EQ(Host.Texts.size(), 1u);
  // The text ends 16 pixels before the edge, at 84. The marker is 8 wide and ends at 98, so it
  // covers 90 to 98 and stays clear of the text.
  EXPECT_EQ(Host.Texts[0].Rect.Right, rect.Right - 16);
  ASSERT_EQ(Host.Markers.size(), 1u);
  // The marker stands at the area's right edge less the missing index's two pixels.
  EXPECT_EQ(Host.Markers[0].Right, rect.Right - 2);
  EXPECT_TRUE(Host.Buttons.empty());

  // With the filter button the marker moves in front of it, and a pressed title moves down.
  Host.Texts.clear();
  Host.Markers.clear();
  params->SetDrawFilterButton(true);
  // The first flag is the pressed one. Being pressed shifts the contents by 2 pixels right and
  // down, which is where the "+ 2" in the checks below comes from.
  params->SetGridState(true, false, false);
  Host.Look.TallTitles = true;
  Header->DrawContent(Host.Canvas(), nullptr, params, rect);
  ASSERT_EQ(Host.Buttons.size(), 1u);
  const gfx::TRect button = Host.Buttons[0].Rect;
  // The button stays flush with the right edge: the shift of a pressed title moves the text and
  // the marker but not the button.
  EXPECT_EQ(button.Right, rect.Right);
  ASSERT_EQ(Host.Texts.size(), 1u);
  EXPECT_EQ(Host.Texts[0].Rect.Right, button.Left - 16 + 2);
  EXPECT_EQ(Host.Texts[0].Rect.Top, rect.Top + 2);
  ASSERT_EQ(Host.Markers.size(), 1u);
  EXPECT_EQ(Host.Markers[0].Right, button.Left - 2 + 2);
  // Neither hot nor filtered: the button is faint.
  EXPECT_EQ(Host.Buttons[0].Transparency, 80);
}

TEST_F(TitleHeaderPartTest, ASuperTitleIsDrawnOnceAboveAllItsLeaves) {
  rtl::Owned<TDBGridMultiTitleTreeListVd> tree{
      rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass())};
  for (int i = 0; i < 2; ++i) {
    // The leaves start 40 high and 50 wide, with a line of one pixel to their right. That is why
    // the second cell below starts at 61 and not at 60.
    TDBGridMultiTitleNodeVd* leaf =
        tree->AddChild(tree->Root(), rtl::String(1, static_cast<char16_t>(u'a' + i)), 40, 50, naAddChildVd);
    leaf->VLineWidth = 1;
    Host.Leaves.push_back(leaf);
  }
  // Joins the two leaves under a common node S. The expected rectangles use the heights and widths
  // the nodes have after this, not the ones given above.
  TDBGridMultiTitleNodeVd* super = tree->Union(Host.Leaves[0], Host.Leaves[1], u"S", 20);
  ASSERT_NE(super, nullptr);
  // Only a column's title has a leaf.
  rtl::Owned<TColumnVd> column{rtl::Create<TColumnVd>(nullptr)};
  Host.Column = column.get();

  Header->DrawCell(TitleCell(0, gfx::TRect{10, 0, 60, 40}));
  Header->DrawCell(TitleCell(1, gfx::TRect{61, 0, 111, 40}));
  // S is drawn along with its first leaf, and the header remembers that across the two DrawCell
  // calls. Drawing it again with b would paint over it a second time.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"params a", "draw a", "params S", "draw S", "params b", "draw b"}));
  // The leaf keeps the band under the super title; the super title spans both leaves.
  ASSERT_EQ(Host.Drawn.size(), 3u);
  // The leaf is measured up from the cell's bottom at 40. Its height includes the bottom line of
  // one pixel, which is added back here, and S ends one pixel above the leaf to leave room for the
  // line between them.
  EXPECT_EQ(Host.Drawn[0].Top, 40 + 1 - Host.Leaves[0]->Height);
  EXPECT_EQ(Host.Drawn[1].Left, 10);
  EXPECT_EQ(Host.Drawn[1].Right, 10 + super->Width);
  EXPECT_EQ(Host.Drawn[1].Bottom, Host.Drawn[0].Top - 1);
}

TEST_F(TitleHeaderPartTest, TheHeadTreeIsRebuiltOnlyWhileTheTitlesShowInLevels) {
  // Not made yet, as while the axis grid's making lays out.
  Header->RebuildHeadTree();
  EXPECT_TRUE(Host.Calls.empty());

  rtl::Owned<TColumnVd> column{rtl::Create<TColumnVd>(nullptr)};
  Host.Column = column.get();
  Header->MakeHeadTree();
  Header->RebuildHeadTree();
  // The tree is filled before it is measured, and once each. The two leaf fields come from the
  // host's column count, while the single child under the root is the one the host added.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"tree", "measure root"}));
  ASSERT_EQ(Header->LeafFields().size(), 2u);
  EXPECT_EQ(Header->LeafFields()[1].Column, column.get());
  EXPECT_EQ(Header->HeadTree()->Root()->Count(), 1);

  // One level: nothing may keep a column that goes.
  Host.LevelsShown = false;
  // With one level the rebuild empties both the leaf fields and the tree, so no column pointer
  // stays behind in them.
  Header->RebuildHeadTree();
  EXPECT_TRUE(Header->LeafFields().empty());
  EXPECT_EQ(Header->HeadTree()->Root()->Count(), 0);
}

TEST_F(TitleHeaderPartTest, EveryBandIsAsTallAsTheTallestAndTheTopBandKeepsItsBorderLine) {
  rtl::Owned<TDBGridMultiTitleTreeListVd> tree{
      rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass())};
  // At 20 pixels the long caption needs several lines, while the short one fits on one line in
  // 200. Their natural heights differ, so equal results mean that the tallest was spread over the
  // band.
  TDBGridMultiTitleNodeVd* narrow = tree->AddChild(tree->Root(), u"a long caption that wraps", 0, 20, naAddChildVd);
  TDBGridMultiTitleNodeVd* wide = tree->AddChild(tree->Root(), u"b", 0, 200, naAddChildVd);
  Host.LevelsLook.VTitleMargin = 4;
  const rtl::Integer tallest = Header->MeasureLevels(tree->Root(), Host.Canvas());
  // More than the margin of 4 means that the text itself was measured.
  EXPECT_GT(tallest, 4);
  EXPECT_EQ(narrow->Height, tallest);
  EXPECT_EQ(wide->Height, tallest);
  EXPECT_EQ(tree->Root()->Height, tallest);

  Host.LevelsLook.BorderInFillStyle = true;
  // The border line adds one pixel to what the same tree gave before, and measuring a second time
  // doesn't pile up on the heights left by the first.
  EXPECT_EQ(Header->MeasureLevels(tree->Root(), Host.Canvas()), tallest + 1);
}

TEST_F(TitleHeaderPartTest, TheMouseOnTheTitleRowRepaintsTheTitlesOnlyWhenItComesAndGoes) {
  Host.Filter.DrawTime = fbdtWhenRowHotVd;
  // Repaints is the running total after the step. The row counts as entered when the mouse is on
  // row 0 in a data column, so moving from column 2 to column 1 adds nothing, while going on to
  // column 0 leaves the row and repaints.
  struct TStep {
    TGridCoord Hot;
    bool InRow;
    rtl::Integer Repaints;
  } steps[] = {
      {{2, 0}, true, 1},   // onto a title
      {{1, 0}, true, 1},   // along the row
      {{0, 0}, false, 2},  // onto the indicator's title
      {{2, 3}, false, 3},  // down into the data
      {{2, 4}, false, 3},
  };
  TGridCoord old{-1, -1};
  for (const TStep& step : steps) {
    Header->TrackTitleRow(step.Hot, old);
    EXPECT_EQ(Header->MouseInTitleRow(), step.InRow) << step.Hot.X << "," << step.Hot.Y;
    EXPECT_EQ(Host.TitleRepaints, step.Repaints) << step.Hot.X << "," << step.Hot.Y;
    // The header compares the new cell with the old one, so each step has to pass on where the
    // last one ended.
    old = step.Hot;
  }
  // Buttons shown always do not follow the row.
  Host.Filter.DrawTime = fbdtAlwaysVd;
  // This does enter the title row, from row 4 of the data, yet the total stays at 3 because the
  // look of the buttons doesn't depend on it.
  Header->TrackTitleRow({2, 0}, old);
  EXPECT_EQ(Host.TitleRepaints, 3);
}

TEST_F(TitleHeaderPartTest, TheFilterButtonIsHitInADataColumnsTitleAndTheLeafStartsAtItsBand) {
  rtl::Owned<TColumnVd> column{rtl::Create<TColumnVd>(nullptr)};
  Host.Column = column.get();
  Host.Filter.InTitleButtons = true;
  // With one level the whole title counts, so a point near the top at y 5 can hit the button.
  Host.LevelsShown = false;
  const gfx::TRect cell{0, 0, 50, 40};
  gfx::TRect button;
  EXPECT_EQ(Header->FilterButtonHitTest(1, 0, gfx::TPoint{45, 5}, button, column.get(), cell), 8);
  EXPECT_EQ(button, (gfx::TRect{40, 0, 50, 40}));
  EXPECT_EQ(Header->FilterButtonHitTest(1, 0, gfx::TPoint{5, 5}, button, column.get(), cell), 0);
  // Not on the indicator's title, a data row or a column without buttons.
  EXPECT_EQ(Header->FilterButtonHitTest(0, 0, gfx::TPoint{45, 5}, button, column.get(), cell), 0);
  EXPECT_EQ(Header->FilterButtonHitTest(1, 1, gfx::TPoint{45, 5}, button, column.get(), cell), 0);
  Host.Filter.InTitleButtons = false;
  EXPECT_EQ(Header->FilterButtonHitTest(1, 0, gfx::TPoint{45, 5}, button, column.get(), cell), 0);

  // Two levels: the leaf is the lower 25 pixels of its cell.
  Host.LevelsShown = true;
  Header->MakeHeadTree();
  Header->RebuildHeadTree();
  ASSERT_EQ(Header->LeafFields().size(), 2u);
  TDBGridMultiTitleNodeVd* leaf = Header->HeadTree()->Root()->GetItem(0);
  // The leaf's band starts at 40 + 1 - 25 = 16, by the same sum as in drawing. That makes y 16 the
  // first pixel inside and 15 the last one above it.
  leaf->Height = 25;
  Header->LeafFields()[0].Leaf = leaf;
  EXPECT_TRUE(Header->LeafAt(1, 0, 16));
  EXPECT_FALSE(Header->LeafAt(1, 0, 15));
  // Column 2 has an entry in the leaf fields but was given no leaf, so no height in it counts.
  EXPECT_FALSE(Header->LeafAt(2, 0, 30));
}

TEST_F(TitleHeaderPartTest, TheDraggedTitleFloatsOverThePointAndLandsWhereTheColumnsCloseUp) {
  struct TCase {
    const char* Name;
    TDBGridTitleDragVd Drag;
    int ScrollStop;
    TDBGridTitleDragGeometryVd Geometry;
    gfx::TRect Destination;
  };
  // Titles stand at 10 + 50 * column. Dragging column 2 to 4 lands on column 3, since the ones
  // between close up: the move point is that title's right edge, 209, and the window ends 4 past
  // it at 213. Dragging 4 to 2 lands on column 2 itself, with the point at 110 - 1 = 109 and the
  // window from 105. Past the last column the point would be 259 but is held at 250, while the
  // landing place is not cut.
  const TCase cases[] = {
      // On: the window grows to reach the point; the landing place moves back by the step.
      {"forward", {2, 4, 5, false, 120, 10, 300}, 1000,
       {{110, 30, 159, 50}, {110, 3, 213, 25}, 209, 300}, {160, 30, 209, 50}},
      // Back: the window starts 4 pixels before the point.
      {"backward", {4, 2, 5, false, 220, 5, 300}, 1000,
       {{210, 30, 259, 50}, {105, 3, 258, 25}, 109, 300}, {110, 30, 159, 50}},
      // Past the last column: the point stays inside the scrolling area.
      {"past the last", {2, 5, 5, false, 120, 10, 300}, 250,
       {{110, 30, 159, 50}, {110, 3, 254, 25}, 250, 300}, {210, 30, 259, 50}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Drag = c.Drag;
    Host.ScrollStop = c.ScrollStop;
    const TDBGridTitleDragGeometryVd g = Header->TitleDragGeometry();
    EXPECT_EQ(g.Source, c.Geometry.Source);
    EXPECT_EQ(g.Window, c.Geometry.Window);
    EXPECT_EQ(g.MovePointPos, c.Geometry.MovePointPos);
    EXPECT_EQ(g.MoveSize, c.Geometry.MoveSize);
    EXPECT_EQ(Header->TitleDragDestination(), c.Destination);
  }
}

TEST_F(TitleHeaderPartTest, OnlyTheLeafOfAMultiLevelTitleTravels) {
  Host.Drag = {2, 4, 5, false, 120, 10, 300};
  Header->MakeHeadTree();
  Header->RebuildHeadTree();
  ASSERT_EQ(Header->LeafFields().size(), 2u);
  TDBGridMultiTitleNodeVd* leaf = Header->HeadTree()->Root()->GetItem(0);
  leaf->Height = 13;
  // Entry 1 is data column 1, which is grid column 2, the one being dragged.
  Header->LeafFields()[1].Leaf = leaf;
  // The leaf's height less the titles' bottom line.
  const TDBGridTitleDragGeometryVd g = Header->TitleDragGeometry();
  // The leaf's 13 pixels less the bottom line are 12, so the source starts at 50 - 12 = 38. The
  // window's top moves down by the same 8 pixels, from 3 to 11. The landing place takes the height
  // of the dragged leaf, not that of the title it lands on.
  EXPECT_EQ(g.Source, (gfx::TRect{110, 38, 159, 50}));
  EXPECT_EQ(g.Window.Top, 11);
  EXPECT_EQ(Header->TitleDragDestination(), (gfx::TRect{160, 38, 209, 50}));
  // In one level the whole title travels.
  Host.LevelsShown = false;
  EXPECT_EQ(Header->TitleDragGeometry().Source, (gfx::TRect{110, 30, 159, 50}));
}

}  // namespace
}  // namespace vd_test
