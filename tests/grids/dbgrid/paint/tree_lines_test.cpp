// The tree area of an in-memory table shown as a tree (the table double with tree levels):
// its width, the element each slot shows by siblings, children, expansion and the tree-line
// setting, the lines that run on through the row lines, and the mirrored drawing of a
// right-to-left grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

constexpr int kSlot = 18;

// Writes down every tree element it is asked to draw.
class TTreeGridVd : public TCustomDBGridVd {
 public:
  explicit TTreeGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  struct TElement {
    TRect Rect;
    rtl::Integer Code;
  };
  void DrawTreeElement(gfx::TCanvas* ACanvas, const TRect& ARect, TTreeViewGlyphStyleVd GlyphStyle, bool DottedPhase,
                       rtl::Integer Element) override {
    Elements.push_back({ARect, Element});
    TCustomDBGridVd::DrawTreeElement(ACanvas, ARect, GlyphStyle, DottedPhase, Element);
  }
  std::vector<TElement> Elements;
};

class TreeLinesTest : public TMemTableGridTest<TTreeGridVd> {
 protected:
  // Paints the grid into Bitmap (made to the grid's size when nil) and records the drawing.
  std::vector<gfx::TDrawRecord> Paint(gfx::TBitmap* Bitmap = nullptr) {
    Grid->Elements.clear();
    return vd_test::RecordPaint(Grid, Bitmap);
  }
  // The first column's cell of view row Row, without its lines.
  TRect FirstCell(int Row) {
    return Grid->CellRect(Grid->DataColToGridCol(0), Grid->TopDataOffset() + Row, false);
  }
  // The codes drawn in the row's cell, slot by slot (the strips under it left out).
  std::vector<rtl::Integer> CodesIn(int Row) {
    const TRect cell = FirstCell(Row);
    std::vector<rtl::Integer> out;
    for (const auto& e : Grid->Elements)
      if (e.Rect.Top == cell.Top && e.Rect.Bottom == cell.Bottom && e.Rect.Left >= cell.Left) out.push_back(e.Code);
    return out;
  }
};

TEST_F(TreeLinesTest, EachNodeShowsTheElementOfItsSiblingsChildrenAndExpansion) {
  struct TCase {
    const char* What;
    std::vector<int> Levels;
    int Collapsed;  // the record whose children hide, -1 for none
    bool ShowLines;
    int Row;
    std::vector<rtl::Integer> Codes;
  } const cases[] = {
      {"a root with children and no siblings, expanded", {1, 2}, -1, true, 0, {3}},
      {"the same collapsed", {1, 2}, 0, true, 0, {8}},
      {"without tree lines the expanded box stays alone", {1, 2}, -1, false, 0, {4}},
      {"without tree lines the collapsed box stays alone", {1, 2}, 0, false, 0, {9}},
      {"a root with a sibling after it and children", {1, 2, 1}, -1, true, 0, {2}},
      {"a root leaf with a sibling after it", {1, 1}, -1, true, 0, {12}},
      {"a root leaf between siblings", {1, 1, 1}, -1, true, 1, {10}},
      {"the last root leaf", {1, 1}, -1, true, 1, {11}},
      {"a lone root leaf", {1}, -1, true, 0, {14}},
      {"a child with a sibling after it", {1, 2, 2}, -1, true, 1, {10}},
      {"the last child: a line up only", {1, 2, 2}, -1, true, 2, {11}},
      {"the last child with children: its box with a line up", {1, 2, 2, 3}, -1, true, 2, {1}},
      {"the same collapsed", {1, 2, 2, 3}, 2, true, 2, {6}},
      {"a parent's line runs past a grandchild to its next sibling", {1, 2, 3, 2}, -1, true, 2, {13, 11}},
      {"without tree lines connectors draw nothing", {1, 2, 3, 2}, -1, false, 2, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Table()->SetTree(c.Levels);
    if (c.Collapsed >= 0) {
      Table()->Expanded[static_cast<size_t>(c.Collapsed)] = false;
      Table()->RebuildView();
    }
    Grid->TreeViewParams()->SetShowTreeLines(c.ShowLines);
    Paint();
    EXPECT_EQ(CodesIn(c.Row), c.Codes);
  }
}

TEST_F(TreeLinesTest, TheAreaIsEighteenPixelsPerLevelOfTheRowsNode) {
  EXPECT_EQ(Grid->GetCellTreeElmentsAreaWidth(), 0) << "a flat view";
  Table()->SetTree({1, 2, 3});
  {
    auto reading = Grid->InstantRead(2);
    EXPECT_EQ(Grid->GetCellTreeElmentsAreaWidth(), 54);
  }
  {
    auto reading = Grid->InstantRead(0);
    EXPECT_EQ(Grid->GetCellTreeElmentsAreaWidth(), 18);
  }
  // The cell's text starts after the area.
  const std::vector<gfx::TDrawRecord> log = Paint();
  const TRect cell = FirstCell(2);
  bool found = false;
  for (const gfx::TDrawRecord& r : log)
    if (r.Kind == gfx::dkText && r.Text == u"2" && r.Rect.Top >= cell.Top && r.Rect.Bottom <= cell.Bottom + 1 &&
        r.Rect.Left >= cell.Left && r.Rect.Right <= cell.Right) {
      found = true;
      EXPECT_GE(r.Rect.Left, cell.Left + 54);
    }
  EXPECT_TRUE(found);

  // Without the table there is no tree, whatever the table held.
  Grid->SetTryUseMemTableInt(false);
  ASSERT_FALSE(Grid->HasIntMemTable());
  EXPECT_EQ(Grid->GetCellTreeElmentsAreaWidth(), 0);
  Paint();
  EXPECT_TRUE(Grid->Elements.empty());
}

// A node the table puts at no level has no area; with lined data rows a line above the cell
// shows where its row begins, and a row that has an area draws none.
TEST_F(TreeLinesTest, ANodeAtNoLevelGetsALineAboveItsRowInPlaceOfAnArea) {
  Table()->SetTree({0, 1});
  Grid->GridLineParams()->SetDataHorzLines(true);
  const gfx::TColor colour = Grid->GridLineParams()->GetDataHorzColor();
  const auto lineAbove = [&](const std::vector<gfx::TDrawRecord>& Log, int Row) {
    const TRect cell = FirstCell(Row);
    for (const gfx::TDrawRecord& r : Log)
      if (r.Kind == gfx::dkLine && r.Points.size() == 2 && r.Points[0] == gfx::TPoint{cell.Left, cell.Top} &&
          r.Points[1] == gfx::TPoint{cell.Right, cell.Top} && r.Color == static_cast<gfx::COLORREF>(gfx::ColorToRGB(colour)))
        return true;
    return false;
  };
  std::vector<gfx::TDrawRecord> log = Paint();
  EXPECT_TRUE(lineAbove(log, 0));
  EXPECT_FALSE(lineAbove(log, 1));
  Grid->GridLineParams()->SetDataHorzLines(false);
  log = Paint();
  EXPECT_FALSE(lineAbove(log, 0));
}

TEST_F(TreeLinesTest, VerticalLinesRunThroughTheRowLines) {
  // r0 a root, r1 and r3 its children, r2 a child of r1.
  Table()->SetTree({1, 2, 3, 2});
  const std::vector<gfx::TDrawRecord> log = Paint();
  const auto strips = [this](int Row) {
    const TRect cell = FirstCell(Row);
    std::vector<TTreeGridVd::TElement> out;
    for (const auto& e : Grid->Elements)
      if (e.Rect.Top == cell.Bottom && e.Rect.Bottom == cell.Bottom + 1) out.push_back(e);
    return out;
  };
  // r1 goes on to its sibling r3: its slot's line runs through the row line under it.
  TRect cell = FirstCell(1);
  auto under = strips(1);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0].Code, 13);
  EXPECT_EQ(under[0].Rect, (TRect{cell.Left + kSlot, cell.Bottom, cell.Left + 2 * kSlot, cell.Bottom + 1}));
  // r2: the ancestor's line in slot 2 runs on; its own line ends at it.
  cell = FirstCell(2);
  under = strips(2);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0].Rect.Left, cell.Left + kSlot);
  // The last row's node goes nowhere.
  EXPECT_TRUE(strips(3).empty());
  // The row line under the first slot is covered in the cell's ground.
  const auto covered = [&](int Row) {
    const TRect c = FirstCell(Row);
    for (const gfx::TDrawRecord& r : log)
      if (r.Kind == gfx::dkFill && r.Rect == TRect{c.Left, c.Bottom, c.Left + kSlot, c.Bottom + 1}) return true;
    return false;
  };
  EXPECT_TRUE(covered(0));
  EXPECT_TRUE(covered(1));

  // Without row lines nothing runs through them.
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgRowLines});
  Grid->RecalcRowLayout();
  Paint();
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(strips(row).empty()) << row;
}

// The row line under a tree area is covered where the row below goes on deeper; and under a
// row (beside its detail panel) only the lines that go on show.
TEST_F(TreeLinesTest, TheRowLineShowsAgainWhereTheNextRowsTreeEndsAndOnlyGoingLinesContinue) {
  // r0 and r3 roots, r1 a child of r0, r2 a child of r1.
  Table()->SetTree({1, 2, 3, 1});
  const std::vector<gfx::TDrawRecord> log = Paint();
  const auto coveredUnder = [&](int Row, int Slot) {
    const TRect c = FirstCell(Row);
    const TRect strip{c.Left + Slot * kSlot, c.Bottom, c.Left + (Slot + 1) * kSlot, c.Bottom + 1};
    for (const gfx::TDrawRecord& r : log)
      if (r.Kind == gfx::dkFill && r.Rect == strip) return true;
    return false;
  };
  EXPECT_EQ(CodesIn(1), (std::vector<rtl::Integer>{13, 1}));
  EXPECT_TRUE(coveredUnder(1, 1)) << "r2 goes on under r1's own slot";
  EXPECT_EQ(CodesIn(2), (std::vector<rtl::Integer>{13, 11}));
  EXPECT_FALSE(coveredUnder(2, 1)) << "r3 is a root: the line shows from its level on";
  EXPECT_FALSE(coveredUnder(2, 2));
  // The area's right edge carries a line in the data line colour, up into the row above.
  const TRect c = FirstCell(2);
  const gfx::COLORREF horz = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Grid->GridLineParams()->GetDataHorzColor()));
  bool edge = false;
  for (const gfx::TDrawRecord& r : log)
    edge = edge || (r.Kind == gfx::dkLine && r.Color == horz &&
                    r.Points == std::vector<gfx::TPoint>{{c.Left + 3 * kSlot - 1, c.Bottom},
                                                          {c.Left + 3 * kSlot - 1, c.Top - 2}});
  EXPECT_TRUE(edge);

  // Under a row: r1 and r2 continue only through r0's line in the first slot.
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(100, 40));
  for (int row : {0, 1, 2, 3}) {
    SCOPED_TRACE(row);
    auto reading = Grid->InstantRead(row);
    Grid->Elements.clear();
    Grid->DrawCellTreeArea(bmp->Canvas(), TRect{0, 0, 100, 20}, true, 0);
    std::vector<rtl::Integer> codes;
    for (const auto& e : Grid->Elements) {
      if (e.Rect.Height() <= 1) continue;  // the strip under it, through the row line
      codes.push_back(e.Code);
      EXPECT_EQ(e.Rect.Left, 0) << "the first slot";
    }
    EXPECT_EQ(codes, row == 1 || row == 2 ? std::vector<rtl::Integer>{13} : std::vector<rtl::Integer>{});
  }
}

// The tree area takes the grid's colour, and a selected record's the style's selection
// colour, as the rest of its cell.
TEST_F(TreeLinesTest, ASelectedRecordsTreeAreaTakesTheSelectionColour) {
  ASSERT_NE(Grid->Style(), nullptr);
  Table()->SetTree({1, 1, 1});
  Data->SetRecNo(2);
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  Data->First();
  const std::vector<gfx::TDrawRecord> log = Paint();
  const auto slotFill = [&](int Row) {
    const TRect c = FirstCell(Row);
    const TRect slot{c.Left, c.Top, c.Left + kSlot, c.Bottom};
    for (const gfx::TDrawRecord& r : log)
      if (r.Kind == gfx::dkFill && r.Rect == slot) return static_cast<rtl::Integer>(r.Color);
    return rtl::Integer{-1};
  };
  const auto ground = static_cast<rtl::Integer>(gfx::ColorToRGB(Grid->InternalColor()));
  EXPECT_EQ(slotFill(0), ground);
  EXPECT_EQ(slotFill(2), ground);
  EXPECT_NE(slotFill(1), ground);
  EXPECT_NE(slotFill(1), -1);
}

// Keeps each line's points where they land on the device, as the context maps them while
// the line is drawn.
class TDeviceLineLog : public gfx::TDrawRecorder {
 public:
  explicit TDeviceLineLog(gfx::HDC DC) : FDC(DC) {}
  struct TLine {
    std::vector<gfx::TPoint> Logical;
    std::vector<gfx::TPoint> Device;
    gfx::COLORREF Color;
  };
  void Record(const gfx::TDrawRecord& R) override {
    if (R.Kind != gfx::dkLine || R.Points.empty()) return;
    std::vector<gfx::TPoint> device = R.Points;
    gfx::LPtoDP(FDC, device.data(), static_cast<int>(device.size()));
    Lines.push_back({R.Points, device, R.Color});
  }
  std::vector<TLine> Lines;

 private:
  gfx::HDC FDC;
};

// A root leaf with a sibling after it: its branch runs from the slot's middle towards the
// text, to the right, and in a right-to-left grid to the left.
TEST_F(TreeLinesTest, ARightToLeftGridMirrorsTheElements) {
  Table()->SetTree({1, 1});
  const gfx::COLORREF shadow = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnShadow));
  // The first row's slot in the painter's coordinates, which a mirrored canvas keeps.
  const TRect cell = FirstCell(0);
  const TRect slot{cell.Left, cell.Top, cell.Left + kSlot, cell.Bottom};
  // The device x of the slot's vertical line, and those of its branch's dots.
  const auto drawn = [&](bool RightToLeft, int& Vertical, std::vector<int>& Branch) {
    Grid->SetBiDiMode(RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    TDeviceLineLog log(bmp->Canvas()->Handle());
    bmp->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    Vertical = -1;
    Branch.clear();
    for (const auto& l : log.Lines) {
      if (l.Color != shadow) continue;
      for (size_t k = 0; k + 1 < l.Logical.size(); k += 2) {
        const gfx::TPoint a = l.Logical[k];
        const gfx::TPoint b = l.Logical[k + 1];
        if (!gfx::PtInRect(slot, a)) continue;
        if (a.X == b.X)
          Vertical = l.Device[k].X;
        else
          Branch.push_back(std::min(l.Device[k].X, l.Device[k + 1].X));
      }
    }
  };
  int vertical = -1;
  std::vector<int> branch;
  drawn(false, vertical, branch);
  ASSERT_GE(vertical, 0);
  ASSERT_FALSE(branch.empty());
  for (int x : branch) EXPECT_GE(x, vertical);
  drawn(true, vertical, branch);
  ASSERT_GE(vertical, 0);
  ASSERT_FALSE(branch.empty());
  for (int x : branch) EXPECT_LT(x, vertical);
}

}  // namespace
}  // namespace vd_test
