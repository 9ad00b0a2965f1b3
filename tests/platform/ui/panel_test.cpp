// Panels, group boxes, bevels and shapes: where the client area starts inside bevels,
// borders and the bevel kind's edges, and what their frames and lines look like.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

constexpr gfx::COLORREF kWhite = 0xFFFFFF;
constexpr gfx::COLORREF kGray = 0x808080;
constexpr gfx::COLORREF kRed = 0x0000FF;
constexpr gfx::COLORREF kBlue = 0xFF0000;

class PanelTest : public TStdTest {
 protected:
  // The pixel at a point of a control's client area, on screen.
  gfx::COLORREF PixelOf(TControl* Control, int X, int Y) {
    H.Pump();
    std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
    gfx::TRect window{};
    win::GetWindowRect(Form->Handle(), window);
    const gfx::TPoint p = Control->ClientToScreen(gfx::TPoint{X, Y});
    return image->Pixel(p.X - window.Left, p.Y - window.Top);
  }
};

TEST_F(PanelTest, ChildrenStayInsideTheBevelsTheBorderAndTheBevelKindsEdges) {
  struct TCase {
    TBevelCut Outer;
    TBevelCut Inner;
    int BevelWidth;
    int BorderWidth;
    TBevelKind Kind;
    TBevelEdges Edges;
    gfx::TRect Client;  // in the panel's window
    gfx::TRect Child;   // in the panel's client area
  };
  const TBevelEdges all{beLeft, beTop, beRight, beBottom};
  const TCase cases[] = {
      {bvNone, bvNone, 1, 0, bkNone, all, {0, 0, 200, 100}, {0, 0, 200, 100}},
      {bvRaised, bvNone, 1, 0, bkNone, all, {0, 0, 200, 100}, {1, 1, 199, 99}},
      {bvRaised, bvLowered, 2, 0, bkNone, all, {0, 0, 200, 100}, {4, 4, 196, 96}},
      {bvRaised, bvSpace, 1, 3, bkNone, all, {0, 0, 194, 94}, {2, 2, 192, 92}},
      {bvNone, bvNone, 1, 0, bkTile, TBevelEdges{beTop, beBottom}, {0, 0, 200, 96}, {0, 0, 200, 96}},
      {bvRaised, bvNone, 1, 0, bkFlat, all, {0, 0, 196, 96}, {1, 1, 195, 95}},
  };
  for (const TCase& c : cases) {
    auto* panel = Make<TPanel>(10, 10, 200, 100);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelWidth(c.BevelWidth);
    panel->SetBorderWidth(c.BorderWidth);
    panel->SetBevelKind(c.Kind);
    panel->SetBevelEdges(c.Edges);
    auto* child = Make<TPanel>(0, 0, 10, 10, panel);
    child->SetAlign(alClient);
    EXPECT_EQ(panel->ClientRect(), c.Client) << c.Outer << c.Inner << c.Kind;
    EXPECT_EQ(child->BoundsRect(), c.Child) << c.Outer << c.Inner << c.Kind;
    rtl::Free(child);
    rtl::Free(panel);
  }
}

TEST_F(PanelTest, ARaisedBevelIsLightAboveAndDarkBelowALoweredOneTheOtherWayRound) {
  for (TBevelCut cut : {bvRaised, bvLowered}) {
    auto* panel = Make<TPanel>(10, 10, 100, 50);
    panel->SetBevelOuter(cut);
    const gfx::COLORREF top = PixelOf(panel, 5, 0);
    const gfx::COLORREF bottom = PixelOf(panel, 5, 49);
    EXPECT_EQ(top, cut == bvRaised ? kWhite : kGray);
    EXPECT_EQ(bottom, cut == bvRaised ? kGray : kWhite);
    rtl::Free(panel);
  }
}

TEST_F(PanelTest, AGroupBoxKeepsItsControlsBelowTheCaptionAndInsideTheFrame) {
  auto* group = Make<TGroupBox>(10, 10, 200, 100);
  group->SetCaption(u"Отделы");
  auto* child = Make<TPanel>(0, 0, 10, 10, group);
  child->SetAlign(alClient);
  // The caption's line is 13 pixels high; the etched frame takes two more.
  EXPECT_EQ(child->BoundsRect(), (gfx::TRect{2, 15, 198, 98}));
}

TEST_F(PanelTest, BevelLinesAndShapesDrawWhereTheySay) {
  auto* line = Make<TBevel>(10, 10, 2, 60);
  line->SetShape(bsLeftLine);
  EXPECT_EQ(PixelOf(line, 0, 30), kGray);
  EXPECT_EQ(PixelOf(line, 1, 30), kWhite);
  line->SetStyle(bsRaised);
  EXPECT_EQ(PixelOf(line, 0, 30), kWhite);

  auto* shape = Make<TShape>(50, 10, 40, 20);
  shape->Pen()->SetColor(gfx::clRed);
  shape->Brush()->SetColor(gfx::clBlue);
  EXPECT_EQ(PixelOf(shape, 0, 10), kRed);
  EXPECT_EQ(PixelOf(shape, 20, 10), kBlue);
  // A square in a wide control is centred: its left edge is at (40 - 20) / 2.
  shape->SetShape(stSquare);
  EXPECT_NE(PixelOf(shape, 2, 10), kBlue);
  EXPECT_EQ(PixelOf(shape, 10, 10), kRed);
}

}  // namespace
