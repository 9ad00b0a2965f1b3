// The scroll bar: the range clamps the position and refuses what does not fit, and the
// mouse and keys produce the scroll codes (with the position they lead to) that move it:
// arrows and the track repeat while held, the thumb tracks and lands, Home and End.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/paint.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

using TScrolls = std::vector<std::pair<TScrollCode, int>>;

// A horizontal bar 200 x 17 over 0..100: arrows of 17 pixels, a thumb of 17 pixels
// travelling 149 pixels.
class ScrollBarTest : public TStdTest {
 protected:
  TScrollBar* MakeBar() {
    auto* bar = Make<TScrollBar>(10, 10, 200, 17);
    bar->SetLargeChange(10);
    bar->SetOnScroll([this](TObject*, TScrollCode Code, int& Pos) {
      Scrolls.emplace_back(Code, Pos);
      if (Override >= 0 && Code == scLineDown) Pos = Override;
    });
    return bar;
  }
  TScrolls Scrolls;
  int Override = -1;
};

TEST_F(ScrollBarTest, TheRangeClampsThePositionAndRefusesWhatDoesNotFit) {
  TScrollBar* bar = MakeBar();
  int changes = 0;
  bar->SetOnChange([&](TObject*) { ++changes; });
  bar->SetParams(150, 0, 100);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetParams(-5, 10, 20);
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_EQ(changes, 2);
  bar->SetMin(5);
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(bar->SetParams(0, 10, 5), rtl::EInvalidOperation);
  EXPECT_EQ(bar->Min(), 5);
  EXPECT_EQ(bar->Max(), 20);

  // A page of the whole range fits; a larger or negative one is refused.
  bar->SetParams(0, 0, 100);
  bar->SetPageSize(101);
  EXPECT_EQ(bar->PageSize(), 101);
  bar->SetPageSize(102);
  EXPECT_EQ(bar->PageSize(), 101);
  bar->SetPageSize(-1);
  EXPECT_EQ(bar->PageSize(), 101);
  // The range may not shrink below the page: clear the page first.
  bar->SetPageSize(50);
  EXPECT_THROW(bar->SetMax(40), rtl::EInvalidOperation);
  EXPECT_EQ(bar->Max(), 100);
  bar->SetPageSize(0);
  bar->SetMax(40);
  EXPECT_EQ(bar->Max(), 40);
}

// Over a long range a step of the position seldom moves the thumb by a pixel: the bar
// repaints only when the thumb moves, yet every change of position is reported.
TEST_F(ScrollBarTest, ANewPositionRepaintsTheBarOnlyWhenTheThumbMoves) {
  TScrollBar* bar = MakeBar();
  bar->SetParams(0, 0, 10000);
  int changes = 0;
  bar->SetOnChange([&](TObject*) { ++changes; });
  struct Case {
    int Position;
    int Max;
    bool Repaints;
  } const cases[] = {
      {1, 10000, false},     // the thumb stays on its pixel
      {4000, 10000, true},   // it moves two fifths of the way
      {4000, 10001, false},  // a range one longer leaves it where it was
      {4000, 20000, true},   // one twice as long halves its place
  };
  for (const Case& c : cases) {
    H.Pump();
    gfx::TRect pending{};
    ASSERT_FALSE(win::GetUpdateRect(bar->Handle(), &pending, false));
    bar->SetParams(c.Position, 0, c.Max);
    EXPECT_EQ(win::GetUpdateRect(bar->Handle(), &pending, false), c.Repaints) << c.Position << " of " << c.Max;
  }
  EXPECT_EQ(changes, 2);
}

// A move of the thumb alone repaints only what it changes: the picture is the one a whole
// repaint gives, for short and long thumbs, small and large steps both ways, either
// orientation, right to left and focused.
TEST_F(ScrollBarTest, AMovedThumbRepaintsToWhatAWholeRepaintShows) {
  struct Case {
    bool Vertical;
    int Page;
    int From;
    int To;
    bool RightToLeft;
    bool Focus;
  } const cases[] = {
      {false, 0, 10, 11, false, false},  {false, 0, 50, 40, false, false},  {false, 30, 10, 11, false, false},
      {false, 30, 10, 14, false, false}, {false, 30, 60, 20, false, false}, {true, 30, 10, 11, false, false},
      {true, 30, 70, 69, false, false},  {true, 5, 0, 100, false, false},   {false, 30, 60, 62, true, false},
      {false, 30, 10, 12, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " to " + std::to_string(c.To) + ", page " + std::to_string(c.Page) +
                 (c.Vertical ? ", vertical" : "") + (c.RightToLeft ? ", right to left" : "") +
                 (c.Focus ? ", focused" : ""));
    auto* bar = Make<TScrollBar>(10, 10, 260, 17);
    if (c.Vertical) bar->SetKind(sbVertical);  // which turns its bounds
    if (c.RightToLeft) bar->SetBiDiMode(bdRightToLeft);
    bar->SetParams(c.From, 0, 100);
    bar->SetPageSize(c.Page);
    if (c.Focus) bar->SetFocus();
    H.Pump();
    bar->SetParams(c.To, 0, 100);
    gfx::TRect pending{};
    ASSERT_TRUE(win::GetUpdateRect(bar->Handle(), &pending, false));
    EXPECT_LT(pending.Width() * pending.Height(), bar->Width() * bar->Height())
        << "less than the bar is repainted; pending " << pending.Left << "," << pending.Top << "," << pending.Right
        << "," << pending.Bottom;
    H.Pump();
    const std::unique_ptr<gfx::TSurface> moved = H.Snapshot(Form->Handle());
    bar->Invalidate();
    H.Pump();
    const std::unique_ptr<gfx::TSurface> whole = H.Snapshot(Form->Handle());
    int differ = 0;
    for (int y = 0; y < whole->Height(); ++y)
      for (int x = 0; x < whole->Width(); ++x)
        if (moved->Pixel(x, y) != whole->Pixel(x, y) && differ++ == 0) ADD_FAILURE() << "first at " << x << "," << y;
    EXPECT_EQ(differ, 0);
    bar->SetVisible(false);
  }
}

TEST_F(ScrollBarTest, ArrowsTrackAndKeysSendTheirCodesWithThePositionTheyLeadTo) {
  TScrollBar* bar = MakeBar();
  H.Click(bar->Handle(), gfx::TPoint{195, 8});
  H.Click(bar->Handle(), gfx::TPoint{150, 8});
  H.Click(bar->Handle(), gfx::TPoint{5, 8});
  EXPECT_EQ(
      Scrolls,
      (TScrolls{
          {scLineDown, 1}, {scEndScroll, 1}, {scPageDown, 11}, {scEndScroll, 11}, {scLineUp, 10}, {scEndScroll, 10}}));
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_TRUE(bar->Focused());

  Scrolls.clear();
  H.Press(win::VK_END);
  H.Press(win::VK_HOME);
  H.Press(win::VK_NEXT);
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Scrolls, (TScrolls{{scBottom, 100},
                               {scEndScroll, 100},
                               {scTop, 0},
                               {scEndScroll, 0},
                               {scPageDown, 10},
                               {scEndScroll, 10},
                               {scLineUp, 9},
                               {scEndScroll, 9}}));
  EXPECT_EQ(bar->Position(), 9);
  // At the end of the range the codes stay within it.
  Scrolls.clear();
  bar->SetPosition(0);
  H.Press(win::VK_UP);
  EXPECT_EQ(Scrolls, (TScrolls{{scLineUp, 0}, {scEndScroll, 0}}));
}

TEST_F(ScrollBarTest, OnScrollDecidesWhereTheBarGoes) {
  TScrollBar* bar = MakeBar();
  Override = 42;
  H.Click(bar->Handle(), gfx::TPoint{195, 8});
  EXPECT_EQ(bar->Position(), 42);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndLandsOnRelease) {
  TScrollBar* bar = MakeBar();
  H.Drag(bar->Handle(), gfx::TPoint{25, 8}, gfx::TPoint{25 + 149, 8}, 4);
  ASSERT_GE(Scrolls.size(), 3u);
  int last = -1;
  for (size_t I = 0; I + 2 < Scrolls.size(); ++I) {
    EXPECT_EQ(Scrolls[I].first, scTrack);
    EXPECT_GT(Scrolls[I].second, last);
    last = Scrolls[I].second;
  }
  EXPECT_EQ(last, 100);
  EXPECT_EQ(Scrolls[Scrolls.size() - 2], std::make_pair(scPosition, 100));
  EXPECT_EQ(Scrolls.back(), std::make_pair(scEndScroll, 100));
  EXPECT_EQ(bar->Position(), 100);
}

class TPaintedScrollBar : public TScrollBar {
 public:
  explicit TPaintedScrollBar(rtl::TComponent* AOwner) : TScrollBar(AOwner) {}
  // The thumb's rectangle as the bar draws it: its raised edge comes after the arrows'.
  TRect DrawnThumb() {
    gfx::TDrawLog log;
    HandleNeeded();
    Canvas()->Handle()->SetRecorder(&log);
    Paint();
    Canvas()->Handle()->SetRecorder(nullptr);
    const std::vector<gfx::TDrawRecord> edges = log.OfKind(gfx::dkEdge);
    return edges.empty() ? TRect{} : edges.back().Rect;
  }
};

TEST_F(ScrollBarTest, RightToLeftTheThumbIsDrawnAtTheMirroredPlace) {
  auto* bar = Make<TPaintedScrollBar>(10, 10, 200, 17);
  bar->SetPosition(0);
  EXPECT_EQ(bar->DrawnThumb(), (TRect{17, 0, 34, 17}));
  bar->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(bar->DrawnThumb(), (TRect{166, 0, 183, 17}));
  bar->SetPosition(100);
  EXPECT_EQ(bar->DrawnThumb(), (TRect{17, 0, 34, 17}));
}

TEST_F(ScrollBarTest, RightToLeftTheThumbIsShownMirroredAndReportsLogicalPositions) {
  TScrollBar* bar = MakeBar();
  bar->SetBiDiMode(bdRightToLeft);
  // Position 0 stands at the right end: the thumb is grabbed there and dragged to the left.
  H.Drag(bar->Handle(), gfx::TPoint{175, 8}, gfx::TPoint{175 - 149, 8}, 4);
  ASSERT_GE(Scrolls.size(), 3u);
  int last = -1;
  for (size_t I = 0; I + 2 < Scrolls.size(); ++I) {
    EXPECT_EQ(Scrolls[I].first, scTrack);
    EXPECT_GT(Scrolls[I].second, last);
    last = Scrolls[I].second;
  }
  EXPECT_EQ(Scrolls[Scrolls.size() - 2], std::make_pair(scPosition, 100));
  EXPECT_EQ(bar->Position(), 100);
  // The arrows and pages keep their codes: the left arrow is still the line up.
  Scrolls.clear();
  H.Click(bar->Handle(), gfx::TPoint{5, 8});
  H.Click(bar->Handle(), gfx::TPoint{100, 8});
  EXPECT_EQ(Scrolls, (TScrolls{{scLineUp, 99}, {scEndScroll, 99}, {scPageDown, 100}, {scEndScroll, 100}}));
  // Left to right, the same press at the right end lands on the track, not the thumb.
  bar->SetBiDiMode(bdLeftToRight);
  bar->SetPosition(0);
  Scrolls.clear();
  H.Click(bar->Handle(), gfx::TPoint{175, 8});
  EXPECT_EQ(Scrolls.front(), std::make_pair(scPageDown, 10));
}

TEST_F(ScrollBarTest, WithAPageTheThumbTravelsToMaxLessThePage) {
  TScrollBar* bar = MakeBar();
  bar->SetPageSize(51);
  // The thumb is half the track long; dragged to the end it stands at 100 - 51 + 1.
  H.Drag(bar->Handle(), gfx::TPoint{30, 8}, gfx::TPoint{190, 8}, 2);
  EXPECT_EQ(Scrolls.back(), std::make_pair(scEndScroll, 50));
  EXPECT_EQ(bar->Position(), 50);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAndTheTrackRepeatsUntilTheThumbReachesThePointer) {
  TScrollBar* bar = MakeBar();
  H.MouseDown(At(bar, 195, 8));
  EXPECT_EQ(bar->Position(), 1);
  H.Advance(399);
  EXPECT_EQ(bar->Position(), 1);
  H.Advance(1);
  EXPECT_EQ(bar->Position(), 2);
  H.Advance(200);
  EXPECT_EQ(bar->Position(), 4);
  H.MouseUp(At(bar, 195, 8));
  H.Advance(1000);
  EXPECT_EQ(bar->Position(), 4);

  // Pages until the thumb (17 + position * 149 / 100) covers x = 60.
  bar->SetPosition(0);
  H.MouseDown(At(bar, 60, 8));
  H.Advance(2000);
  H.MouseUp(At(bar, 60, 8));
  EXPECT_EQ(bar->Position(), 20);
}

TEST_F(ScrollBarTest, CancelModeOrDisablingEndsAPress) {
  TScrollBar* bar = MakeBar();
  H.MouseDown(At(bar, 195, 8));
  bar->Perform(win::WM_CANCELMODE, 0, 0);
  H.Advance(1000);
  H.MouseUp(At(bar, 195, 8));
  EXPECT_EQ(bar->Position(), 1);

  H.MouseDown(At(bar, 195, 8));
  bar->SetEnabled(false);
  H.Advance(1000);
  H.MouseUp(At(bar, 195, 8));
  EXPECT_EQ(bar->Position(), 2);
  // A disabled bar takes no input.
  H.Click(bar->Handle(), gfx::TPoint{195, 8});
  EXPECT_EQ(bar->Position(), 2);
}

TEST_F(ScrollBarTest, AVerticalBarTurnsItsBoundsAndScrollsDownward) {
  TScrollBar* bar = MakeBar();
  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->Width(), 17);
  EXPECT_EQ(bar->Height(), 200);
  H.Click(bar->Handle(), gfx::TPoint{8, 195});
  Form->SetActiveControl(bar);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(bar->Position(), 2);
}

}  // namespace
