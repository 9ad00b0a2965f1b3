// The group panel for a host with no grid behind it, over a grouping with no level yet: the
// top indent that holds the search panel and the empty band, the band painted under the
// search panel with its hint, the drop point at the band's start (also right to left), and a
// drag that starts, follows the mouse along the band and ends when it leaves the band with
// nothing to carry on.

#include "grids/dbgrid/parts/group_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Answers the panel's questions from plain fields that a test sets beforehand, and logs drag,
// tracking and click requests as text in Calls, so one vector comparison checks both which
// requests came and their order.
class TFakeGroupPanelHostVd : public TFakePartHostVd<TDBGridGroupPanelHostVd> {
 public:
  TFakeGroupPanelHostVd() { TitleFontOf->SetSize(12); }

  TDBGridVdDataGroupsVd* DataGrouping() override { return Groups.get(); }
  bool HandleAllocated() override { return Handle; }
  gfx::TFont* TitleFont() override { return TitleFontOf.get(); }
  rtl::Integer TitleRowHeight() override { return 20; }
  rtl::Integer Interlinear() override { return 2; }
  bool RightToLeft() override { return Rtl; }
  int ClientWidth() override { return 300; }
  rtl::Integer SearchPanelHeight() override { return SearchHeight; }
  rtl::Integer TopIndent() override { return Indent; }
  // Stores into the same field that TopIndent() reads, so a second CalcTopIndent() meets the
  // result of the first and can report that nothing changed.
  void SetTopIndent(rtl::Integer Value) override { Indent = Value; }
  void GetGroupPanelColumnText(TColumnVd*, rtl::String&) override {}
  TDBGridGroupPanelLookVd GroupPanelLook() override { return Look; }
  void DrawOutBoundaryAbove(const gfx::TRect& ARect) override { Above.push_back(ARect); }
  // A box stands for a grouping level and these tests add none, so being asked to draw one fails
  // the test; DrawTitleCell does the same.
  void DrawGroupPanelBox(const gfx::TRect&, TDBGridVdDataGroupLevelVd*) override { ADD_FAILURE() << "no boxes"; }
  TDBGridDrawTitleCellParamsVd* TitleCellParams() override { return nullptr; }
  void DrawTitleCell(const gfx::TRect&, TDBGridDrawTitleCellParamsVd*) override { ADD_FAILURE() << "no boxes"; }
  bool CursorClientPos(gfx::TPoint&) override { return false; }
  void InvalidateClientRect(const gfx::TRect&) override {}
  TDBGridVdState DBGridVdState() override { return State; }
  // State changes leave no entry in Calls; a test that cares about them has to check State
  // separately.
  void SetDBGridVdState(TDBGridVdState Value) override { State = Value; }
  rtl::Integer PressedDataGroupLevelIdx() override { return -1; }
  bool Pressed() override { return false; }
  void SetPressed(bool) override {}
  bool Designing() override { return false; }
  bool MouseCapture() override { return true; }
  void StartBoxTracking(rtl::Integer, rtl::Integer, int, int) override { Calls.push_back("track"); }
  void EndMouseTracking() override { Calls.push_back("end tracking"); }
  bool PointInTitleFilterButton(const gfx::TPoint&, const gfx::TRect&, gfx::TRect&, TColumnVd*) override {
    return false;
  }
  void PressBoxFilterButton(TDBGridVdDataGroupLevelVd*, const gfx::TRect&, const gfx::TRect&) override {}
  void CheckTitleButton(rtl::Integer, bool&) override {}
  void TitleButtonClick(TColumnVd*) override { Calls.push_back("title click"); }
  void StartGroupPanelMoving(ui::TShiftState, int, int) override { Calls.push_back("start moving"); }
  void CancelGridMode() override { Calls.push_back("cancel"); }
  void ShowMoveLine(const gfx::TPoint& Point, rtl::Integer Height) override {
    Calls.push_back("show " + Text(Point) + " " + std::to_string(Height));
  }
  void MoveMoveLine(const gfx::TPoint& Point) override { Calls.push_back("move " + Text(Point)); }
  void HideMoveLine() override { Calls.push_back("hide"); }
  void ContinueAsColumnMove(TColumnVd*, int, int) override { Calls.push_back("column move"); }
  void HideRowDetailPanel() override { Calls.push_back("hide detail"); }
  bool ColumnGroupable(TColumnVd*) override { return true; }
  rtl::Integer VisibleColumnCount() override { return 3; }
  void KeepCurrentNodeVisible() override {}

  // Static, so that a test can build its expected entries with the same formatting: the point {4,
  // 6} becomes "4,6".
  static std::string Text(const gfx::TPoint& P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

  bool Handle = true;
  bool Rtl = false;
  rtl::Integer SearchHeight = 0;
  rtl::Integer Indent = 0;
  TDBGridVdState State = dgsNormal;
  TDBGridGroupPanelLookVd Look{gfx::clGray, gfx::clBlack, gfx::clNone, false, false, false, false};
  std::vector<gfx::TRect> Above;
  std::vector<std::string> Calls;
  // Must stay declared before Groups, which is given its address on construction; members are
  // destroyed in reverse, so the grouping goes first.
  TGroupingHostDouble GroupingHost{nullptr};
  rtl::Owned<TDBGridVdDataGroupsVd> Groups{rtl::Create<TDBGridVdDataGroupsVd>(nullptr, &GroupingHost)};
  rtl::Owned<gfx::TFont> TitleFontOf{rtl::Create<gfx::TFont>()};
};

class GroupPanelPartTest : public ::testing::Test {
 protected:
  // Host and Panel already exist when this body runs, and the band is switched on here because the
  // tests start from a visible one.
  GroupPanelPartTest() { Host.Groups->SetGroupPanelVisible(true); }
  // The empty band's height: a gap, a line of text and the interlinear spacing, and 8.
  rtl::Integer EmptyBand() {
    // Derived from the panel's own measures, so the expectation follows whatever font is in use.
    // With a gap of 4, a text height of 15 and the host's spacing of 2, it gives 4 + 15 + 2 + 8 =
    // 29.
    const TDBGridGroupPanelMeasuresVd m = Panel->Measures();
    return m.Gap + m.TextHeight + Host.Interlinear() + 8;
  }

  // The panel is constructed with this host's address, so the host has to be declared first and
  // thereby outlive it.
  TFakeGroupPanelHostVd Host;
  rtl::Owned<TDBGridGroupPanelVd> Panel{rtl::Create<TDBGridGroupPanelVd>(&Host)};
};

TEST_F(GroupPanelPartTest, TheTopIndentHoldsTheSearchPanelAndTheEmptyBand) {
  const TDBGridGroupPanelMeasuresVd m = Panel->Measures();
  ASSERT_GT(m.W, 0);
  // The multiplication comes first because this is integer arithmetic: a W of 7 gives 14 / 3 = 4,
  // while 2 / 3 on its own would be 0.
  EXPECT_EQ(m.Gap, m.W * 2 / 3);
  EXPECT_GT(m.TitleLine, 7);

  // Without a window nothing is measured and nothing changes.
  Host.Handle = false;
  // Set while there is no window, so that a calculation that ran anyway would show up as an indent
  // other than 0.
  Host.SearchHeight = 30;
  EXPECT_FALSE(Panel->CalcTopIndent());
  EXPECT_EQ(Host.Indent, 0);

  Host.Handle = true;
  EXPECT_TRUE(Panel->CalcTopIndent());
  EXPECT_EQ(Host.Groups->Top(), 30) << "the band starts under the search panel";
  EXPECT_EQ(Host.Indent, 30 + EmptyBand());
  EXPECT_FALSE(Panel->CalcTopIndent()) << "the same indent again is no change";

  Host.Groups->SetGroupPanelVisible(false);
  // Hiding the band takes away its share alone: the indent falls back to the 30 of the search
  // panel, which counts as a change.
  EXPECT_TRUE(Panel->CalcTopIndent());
  EXPECT_EQ(Host.Indent, 30);
}

TEST_F(GroupPanelPartTest, TheEmptyBandIsPaintedUnderTheSearchPanelWithItsHint) {
  Host.SearchHeight = 30;
  Host.Groups->GroupPanel()->SetColor(gfx::RGB(10, 20, 30));
  // Has to come before painting: it places the band's top at 30 and sets the indent from which the
  // rectangle below takes its bottom.
  ASSERT_TRUE(Panel->CalcTopIndent());
  const gfx::TRect top{0, 0, 300, static_cast<int>(Host.Indent)};
  ASSERT_TRUE(Panel->DrawBand(top));
  // Above the band the grid paints its own top area, the band is filled in its colour.
  ASSERT_EQ(Host.Above.size(), 1u);
  EXPECT_EQ(Host.Above[0], (gfx::TRect{0, 0, 300, 30}));
  const std::vector<gfx::TDrawRecord> fills = Host.Fills();
  ASSERT_FALSE(fills.empty());
  // The last fill is the one compared, so fills made before it are tolerated; it must run from the
  // search panel's bottom edge at 30 down to the indent.
  EXPECT_EQ(fills.back().Rect, (gfx::TRect{0, 30, 300, top.Bottom}));
  EXPECT_EQ(fills.back().Color, gfx::RGB(10, 20, 30));
  const std::vector<gfx::TDrawRecord> texts = Host.Log.OfKind(gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, VoDidLanguageConsts()->GroupingPanelText());
  EXPECT_GT(texts[0].Points[0].Y, 30) << "the hint stands in the band";

  // A hidden band leaves the whole top area to the grid.
  Host.Groups->SetGroupPanelVisible(false);
  // The indent is not recalculated after hiding, so the rectangle still has its full height and
  // the refusal comes from the band's visibility.
  EXPECT_FALSE(Panel->DrawBand(top));
}

TEST_F(GroupPanelPartTest, AnEmptyBandDropsAtItsStartAlsoRightToLeft) {
  Host.SearchHeight = 10;
  ASSERT_TRUE(Panel->CalcTopIndent());
  const TDBGridGroupPanelMeasuresVd m = Panel->Measures();
  // Half of W rounded up: a W of 7 gives 7 - 3 = 4.
  const int x = static_cast<int>(m.W - m.W / 2);
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "right to left" : "left to right");
    Host.Rtl = mirrored;
    gfx::TPoint point;
    rtl::Integer height = 0;
    // Starts at a value that differs from the expected 0, so the check below proves that DropPoint
    // wrote the index.
    rtl::Integer index = -1;
    // The mouse is put near the far end, 290 of 300 or 10 when mirrored, to show that an empty
    // band yields its start wherever the mouse is.
    Panel->DropPoint(mirrored ? 10 : 290, point, height, index);
    EXPECT_EQ(index, 0);
    // Mirroring subtracts from the client width, so an x of 4 becomes 296; the vertical position
    // stays one gap below the search panel's 10.
    EXPECT_EQ(point, (gfx::TPoint{mirrored ? Host.ClientWidth() - x : x, static_cast<int>(10 + m.Gap)}));
    EXPECT_EQ(height, m.TextHeight + Host.Interlinear() + 3);
  }
}

TEST_F(GroupPanelPartTest, ADragFollowsTheBandAndEndsWhenItLeavesItWithNothingToCarry) {
  ASSERT_TRUE(Panel->CalcTopIndent());
  const TDBGridGroupPanelMeasuresVd m = Panel->Measures();
  // No search panel height is set here, so the band starts at 0 and the drop point lies at the gap
  // alone.
  const std::string at = TFakeGroupPanelHostVd::Text({static_cast<int>(m.W - m.W / 2), static_cast<int>(m.Gap)});
  Panel->StartMoving(40);
  EXPECT_EQ(Host.State, dgsGroupPanelTitleMoving);
  // A position equal to the indent still counts as inside the band, and one more leaves it. Moving
  // from 40 to 60 logs the same point as the start, since an empty band has a single place to
  // drop.
  Panel->Moving({}, 60, static_cast<int>(Host.Indent));
  // Below the band no box and no column is dragged: the drag ends there, dropping nothing.
  Panel->Moving({}, 60, static_cast<int>(Host.Indent) + 1);
  EXPECT_EQ(Host.State, dgsNormal);
  // The comparison is exact, so an extra request such as "column move" or "end tracking" fails the
  // test just as a missing one does.
  const std::vector<std::string> expected{
      "cancel", "show " + at + " " + std::to_string(m.TextHeight + Host.Interlinear() + 3), "move " + at, "hide"};
  EXPECT_EQ(Host.Calls, expected);
  // Ending the drag outside must not have created a grouping level.
  EXPECT_EQ(Host.Groups->GroupLevels()->Count(), 0);
}

}  // namespace
}  // namespace vd_test
