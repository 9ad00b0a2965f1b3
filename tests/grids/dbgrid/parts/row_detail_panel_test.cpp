// The row detail panel's part for a host with no grid behind it: the window placed under the
// current row's own height, mirrored and bounded by the footers, hidden off screen, a placing
// not begun again by what it reads, the window's sizing bar writing the settings' height, the
// sign's strip on the cell's colour, and the sign's hit zone after the tree area and the
// group indent, read with the row's record.

#include "grids/dbgrid/parts/row_detail_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Plays the grid for the part with settable fields, but holds a real panel and a real window, so
// the tests read the results of a placing from the window itself. Part points back at the part
// under test, because two of the calls lead into it again, as they do in a grid. What the part
// asks for in passing, such as row measurings and record reads, is logged for the tests to
// compare.
class TFakeRowDetailHostVd : public TFakePartHostVd<TDBGridRowDetailHostVd> {
 public:
  TRowDetailPanelVd* DetailPanel() override { return Panel.get(); }
  TRowDetailPanelControlVd* DetailControl() override { return Control.get(); }
  bool WindowExists() override { return true; }
  bool Designing() override { return IsDesigning; }
  TDBGridRowDetailRowVd CurrentRow() override { return Row; }
  gfx::TRect CurrentRowCell() override { return RowCell; }
  rtl::Integer DataRowHeight(rtl::Integer) override { return OwnHeight; }
  bool WholeGridChanged() override { return IsWholeGridChanged; }
  bool CurrentRowShown() override { return RowShown; }
  TDBGridRowDetailLayoutVd DetailLayout() override { return Layout; }
  void UpdateDataRowHeight(rtl::Integer DataRow) override {
    // The row is logged before the call back into the part, so a part that places again within a
    // placing leaves more than one entry. The limit of three ends the recursion in that case, and
    // the test fails on the list instead of running out of stack.
    HeightsUpdated.push_back(DataRow);
    // The row's measuring reads its record, which reports back as a data change.
    if (Part != nullptr && HeightsUpdated.size() < 3) Part->Update();
  }
  bool HighlightDataCellColor(rtl::Integer, rtl::Integer, const rtl::String&, TGridDrawState, gfx::TColor& Color,
                              gfx::TFont*) override {
    // clNone stands for an unselected cell: the caller's colour stays as it was and the answer is
    // false.
    if (SelectedColor == gfx::clNone) return false;
    Color = SelectedColor;
    return true;
  }
  TTreeViewGlyphStyleVd TreeGlyphStyle() override { return tvgsClassicVd; }
  TColumnVd* FirstShownColumn() override { return FirstColumn; }
  void DoCheckRowHaveDetailPanel(bool& RowHaveDetailPanel) override {
    // The flag is only ever lowered. Left alone, it keeps the value the part passed in.
    if (!OwnerAllows) RowHaveDetailPanel = false;
    // Logs the data row being read at the moment of the question, or -1 when the part asked
    // without entering a row.
    RowHadRecord.push_back(ReadingRow);
  }
  TDBGridRowDetailHitCellVd HitCell(int, int) override { return Hit; }
  void ReadRowEnter(rtl::Integer DataRow) override { ReadingRow = DataRow; }
  void ReadRowLeave() override { ReadingRow = -1; }
  bool ReadingGroupRow() override { return GroupRow; }
  bool IsSignAtCellPos(ui::TMouseButton, ui::TShiftState, int InCellX, int, const gfx::TRect& CellRect,
                       TColumnVd* Column, const TGridCoord&, int, int) override {
    // The way back of the point's test: IsSignAtPos finds the cell through the host, and the host
    // asks the part about the position within it.
    return Part->IsSignAtCellPos(InCellX, CellRect, Column);
  }
  void ReadOwnState(rtl::TReader*) override {}

  rtl::Owned<TRowDetailPanelVd> Panel{rtl::Create<TRowDetailPanelVd>(nullptr)};
  rtl::Owned<TRowDetailPanelControlVd> Control{rtl::Create<TRowDetailPanelControlVd>(nullptr)};
  // Null until the fixture has built both sides, hence the check before it is used in
  // UpdateDataRowHeight.
  TDBGridRowDetailVd* Part = nullptr;
  // The panel opens at design time for an active panel; a panel without a grid cannot be
  // opened otherwise.
  bool IsDesigning = true;
  // The 3 is the data row that the part must name when it has the row measured.
  TDBGridRowDetailRowVd Row{5, 3, true};
  // 60 pixels high against an own height of 20, as for a row that already carries a panel. The
  // window therefore belongs at 120, not at the cell's bottom of 160.
  gfx::TRect RowCell{20, 100, 80, 160};
  rtl::Integer OwnHeight = 20;
  bool IsWholeGridChanged = false;
  bool RowShown = true;
  // A client 400 wide, no tree area or group indent, the scrolling area ending at 300 across and
  // at 250 above the footers, and a grid line of 1.
  TDBGridRowDetailLayoutVd Layout{false, 400, 0, 0, false, 300, 250, 1};
  std::vector<rtl::Integer> HeightsUpdated;
  gfx::TColor SelectedColor = gfx::clNone;
  TColumnVd* FirstColumn = nullptr;
  bool OwnerAllows = true;
  TDBGridRowDetailHitCellVd Hit;
  rtl::Integer ReadingRow = -1;
  std::vector<rtl::Integer> RowHadRecord;
  bool GroupRow = false;
};

class RowDetailPartTest : public ::testing::Test {
 protected:
  // The part was built with the host's address, and now the host learns the part's. The panel is
  // switched on here because an inactive one shows no window.
  RowDetailPartTest() {
    Host.Part = Part.get();
    Host.Panel->SetActive(true);
  }
  [[nodiscard]] gfx::TRect WindowRect() const {
    TRowDetailPanelControlVd* c = Host.Control.get();
    return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
  }
  [[nodiscard]] TColumnVd* Column(rtl::Integer Index) const { return Columns->Columns(Index); }

  // Host comes before Part, so it outlives the part that points to it.
  TFakeRowDetailHostVd Host;
  rtl::Owned<TDBGridRowDetailVd> Part{rtl::Create<TDBGridRowDetailVd>(&Host)};
  rtl::Owned<TDBGridColumnsVd> Columns{MakeColumns()};

 private:
  static TDBGridColumnsVd* MakeColumns() {
    auto* columns = rtl::Create<TDBGridColumnsVd>(nullptr, TDBGridColumnVd::StaticClass());
    // Two columns: the first can carry the sign, the second serves as the one that must not.
    columns->Add();
    columns->Add();
    return columns;
  }
};

TEST_F(RowDetailPartTest, TheWindowStandsUnderTheRowsOwnHeightWithinTheScrollingArea) {
  // The row's own height is 20: the window's top is 120.
  constexpr gfx::TRect kLeftCell{20, 100, 80, 160};
  // The first case: 20 + 4 + 6 + 18 for the sign gives left 48, 300 - 1 gives right 299, and 120 +
  // 60 gives the bottom. Mirrored, the cell ends 20 before the client's right edge, so the window
  // ends at 400 - 20 - 18 = 362 and starts 100 further left. In the last case 120 + 120 = 240 is
  // cut to the footers' start at 200.
  struct TCase {
    const char* Name;
    TDBGridRowDetailLayoutVd Layout;
    gfx::TRect Cell;
    rtl::Integer Width;
    rtl::Integer Height;
    gfx::TRect Expected;
  } cases[] = {
      // Left: the cell's left, the tree area, the group indent and the sign; the width runs to
      // the scrolling area's end less the grid line.
      {"left to right", {false, 400, 4, 6, false, 300, 250, 1}, kLeftCell, 0, 60, {48, 120, 299, 180}},
      {"a width of its own", {false, 400, 0, 0, false, 300, 250, 1}, kLeftCell, 90, 60, {38, 120, 128, 180}},
      // Mirrored: the same offset from the client's right edge.
      {"right to left", {true, 400, 0, 0, false, 300, 250, 1}, {320, 100, 380, 160}, 100, 60, {262, 120, 362, 180}},
      {"taller than the room above the footers",
       {false, 400, 0, 0, false, 300, 200, 1},
       kLeftCell,
       0,
       120,
       {38, 120, 299, 200}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Layout = c.Layout;
    Host.RowCell = c.Cell;
    // Width 0 stands for filling the area. Any other value is taken as it is, so 90 from 38 ends
    // at 128.
    Host.Panel->SetWidth(c.Width);
    Host.Panel->SetHeight(c.Height);
    Part->Update();
    EXPECT_TRUE(Host.Control->Visible());
    EXPECT_EQ(WindowRect(), c.Expected);
  }
}

TEST_F(RowDetailPartTest, TheWindowHidesOffItsRowAndAnInactivePanelLosesItsBoundsAtDesignTime) {
  // Shown first, so that the hiding below is a change. Between the causes the window is brought
  // back, or the next one would find it hidden already.
  Part->Update();
  ASSERT_TRUE(Host.Control->Visible());
  Host.RowShown = false;
  Part->Update();
  EXPECT_FALSE(Host.Control->Visible()) << "the current row scrolled off";
  Host.RowShown = true;
  Host.Row.OnDataRow = false;
  Part->Update();
  EXPECT_FALSE(Host.Control->Visible()) << "the current row is no data row";
  Host.Row.OnDataRow = true;
  Part->Update();
  ASSERT_TRUE(Host.Control->Visible());
  // The row is still on screen and still a data row, so the panel's own state is what hides the
  // window and empties its bounds.
  Host.Panel->SetActive(false);
  Part->Update();
  EXPECT_FALSE(Host.Control->Visible());
  // Empty bounds, but for the one pixel the panel's minimum height keeps.
  EXPECT_EQ(WindowRect(), (gfx::TRect{0, 0, 0, 1}));
}

TEST_F(RowDetailPartTest, APlacingMeasuresTheRowOnceAndLeavesItAloneWhileTheGridIsRebuilt) {
  // A bar height that is not the panel's. Finding 8 after the placing shows that the settings were
  // copied over it.
  Host.Control->SetSizingBarHeight(3);
  Host.Panel->SetVertSizing(true);
  Part->Update();
  // The row's report back during the placing does not place the window again.
  EXPECT_EQ(Host.HeightsUpdated, (std::vector<rtl::Integer>{3}));
  EXPECT_TRUE(Host.Control->VertSizing()) << "the window takes the frame settings";
  EXPECT_EQ(Host.Control->SizingBarHeight(), 8);
  Host.HeightsUpdated.clear();
  // While the whole grid is being rebuilt the part must not have the row measured, and the own
  // height of 20 is not used: the top is expected at 160 instead of 120.
  Host.IsWholeGridChanged = true;
  Part->Update();
  EXPECT_TRUE(Host.HeightsUpdated.empty());
  // The row's cell keeps its full height then: the window stands under it.
  EXPECT_EQ(Host.Control->Top(), Host.RowCell.Bottom);
}

TEST_F(RowDetailPartTest, ThePlacedWindowsSizingBarWritesTheHeightThroughTheSettings) {
  Host.Panel->SetMaxHeight(90);
  Part->Update();
  // The placing has attached this handler to the window. It is called directly here, with the new
  // height as its value and no mouse involved.
  const TRowDetailSizingBarDragEventVd& drag = Host.Control->OnSizingBarDrag();
  ASSERT_TRUE(drag);
  drag(Host.Control.get(), 70);
  EXPECT_EQ(Host.Panel->Height(), 70);
  // The drag itself knows no limit. 500 goes to the panel's height setter, which cuts it to the
  // maximum of 90.
  drag(Host.Control.get(), 500);
  EXPECT_EQ(Host.Panel->Height(), 90) << "the writer's clamp";
}

TEST_F(RowDetailPartTest, TheSignFillsItsStripOnTheCellsColourAndGivesTheBrushBack) {
  gfx::TCanvas* canvas = Host.Canvas();
  // The brush holds the cell's colour when the sign is drawn. The part fills with it, or with the
  // host's highlight colour, and must leave it as it found it for the rest of the cell.
  canvas->Brush()->SetColor(gfx::clYellow);
  // A cell from 10 to 90. The sign takes 10 to 28, and the width returned tells the caller how
  // much of the cell is gone.
  const TDBGridPartCellVd cell{1, 4, {hctDataVd, vctDataVd}, {}, gfx::TRect{10, 20, 90, 40}, 2, 0};
  EXPECT_EQ(Part->DrawSign(cell, nullptr), TDBGridRowDetailVd::kSignWidth);
  std::vector<gfx::TDrawRecord> fills = Host.Fills();
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Rect, (gfx::TRect{10, 20, 28, 40}));
  EXPECT_EQ(fills[0].Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clYellow)));
  EXPECT_EQ(canvas->Brush()->Color(), gfx::clYellow);

  // The log keeps the first drawing's fills, and fills[0] would still be the yellow one.
  Host.Log.Clear();
  Host.SelectedColor = gfx::clNavy;
  Part->DrawSign(cell, nullptr);
  fills = Host.Fills();
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clNavy)))
      << "a selected cell's strip shows selected";
  EXPECT_EQ(canvas->Brush()->Color(), gfx::clYellow);

  Host.Log.Clear();
  // Switched off, the sign takes no room and paints nothing, so the cell's text may use the full
  // width.
  Host.Panel->SetActive(false);
  EXPECT_EQ(Part->DrawSign(cell, nullptr), 0);
  EXPECT_TRUE(Host.Fills().empty());
  EXPECT_EQ(Part->SignWidth(), 0);
}

TEST_F(RowDetailPartTest, TheSignsZoneFollowsTheTreeAreaAndTheGroupIndentAtTheReadingStart) {
  // The tree area of 3 and the indent of 7 put the zone at 10 up to, not including, 28. In row
  // panel mode the indent drops out and the zone begins at 3. Mirrored, the distances count from
  // the cell's right edge at 100: 88 is 12 pixels in and hits, 95 is only 5 in and does not.
  struct TCase {
    const char* Name;
    bool RightToLeft;
    bool RowPanel;
    int InCellX;
    bool Hit;
  } cases[] = {
      {"before the tree area and the indent", false, false, 9, false},
      {"the sign's first pixel", false, false, 10, true},
      {"the sign's last pixel", false, false, 27, true},
      {"past the sign", false, false, 28, false},
      {"row panel mode: no group indent", false, true, 3, true},
      {"mirrored", true, false, 100 - 12, true},
      {"mirrored, before the indent", true, false, 100 - 5, false},
  };
  Host.FirstColumn = Column(0);
  Host.Layout.TreeAreaWidth = 3;
  Host.Layout.ExtraFirstColumnWidth = 7;
  const gfx::TRect cell{0, 0, 100, 20};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Layout.RightToLeft = c.RightToLeft;
    Host.Layout.RowPanelActive = c.RowPanel;
    EXPECT_EQ(Part->IsSignAtCellPos(c.InCellX, cell, Column(0)), c.Hit);
  }
  // The loop ends mirrored. Back from left to right, 12 lies within the sign's zone, so the
  // refusals below come from the column and the owner, not from the position.
  Host.Layout.RightToLeft = false;
  Host.Layout.RowPanelActive = false;
  EXPECT_FALSE(Part->IsSignAtCellPos(12, cell, Column(1))) << "another column";
  EXPECT_FALSE(Part->IsSignAtCellPos(12, cell, nullptr));
  Host.OwnerAllows = false;
  EXPECT_FALSE(Part->IsSignAtCellPos(12, cell, Column(0))) << "the owner refuses the row a panel";
}

TEST_F(RowDetailPartTest, ThePointsTestReadsTheRowsRecordAndRefusesGroupRows) {
  Host.FirstColumn = Column(0);
  // A data cell of data row 4, lying 30 to 130 across. The layout has no tree area or indent here,
  // so the zone covers the cell's first 18 pixels.
  Host.Hit = {true, {1, 6}, 4, Column(0), gfx::TRect{30, 60, 130, 80}};
  // 35 is 5 pixels into the cell and hits. 50 below is 20 pixels in, past the sign.
  EXPECT_TRUE(Part->IsSignAtPos(ui::mbLeft, {}, 30 + 5, 65));
  EXPECT_EQ(Host.RowHadRecord, (std::vector<rtl::Integer>{4})) << "the owner's say reads the row's record";
  EXPECT_EQ(Host.ReadingRow, -1) << "the record comes back";
  EXPECT_FALSE(Part->IsSignAtPos(ui::mbLeft, {}, 30 + 20, 65));
  // The point is the one that hit before. The row is entered to find out that it is a group row,
  // and it must be left again on this way out too.
  Host.GroupRow = true;
  EXPECT_FALSE(Part->IsSignAtPos(ui::mbLeft, {}, 30 + 5, 65));
  EXPECT_EQ(Host.ReadingRow, -1);
  Host.GroupRow = false;
  Host.Hit.DataCell = false;
  EXPECT_FALSE(Part->IsSignAtPos(ui::mbLeft, {}, 30 + 5, 65));
}

}  // namespace
}  // namespace vd_test
