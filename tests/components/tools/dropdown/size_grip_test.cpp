// The corner grip: where it goes when mirrored, the triangle it answers to, its place in
// the host, and the host it resizes inside the work area.

#include "components/tools/dropdown/size_grip.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/recorder.h"
#include "platform/gfx/region.h"
#include "platform/gfx/style_test.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"

namespace {

using namespace vd;

// Each argument changes one axis and keeps the other: from sgpTopRight, sgcpToLeft gives
// sgpTopLeft and sgcpToBottom gives sgpBottomRight. A grip already on the wanted side stays put.
TEST(SizeGripVd, ChangePositionMirrorsToTheTargetSide) {
  // This order is also the column order of the expected table, so the two must change together.
  const TSizeGripPosition all[] = {sgpTopLeft, sgpTopRight, sgpBottomRight, sgpBottomLeft};
  // Expected position per (argument, starting position), rows in argument order.
  const TSizeGripPosition expected[4][4] = {
      {sgpTopLeft, sgpTopLeft, sgpBottomLeft, sgpBottomLeft},       // sgcpToLeft
      {sgpTopRight, sgpTopRight, sgpBottomRight, sgpBottomRight},   // sgcpToRight
      {sgpTopLeft, sgpTopRight, sgpTopRight, sgpTopLeft},           // sgcpToTop
      {sgpBottomLeft, sgpBottomRight, sgpBottomRight, sgpBottomLeft}  // sgcpToBottom
  };
  for (int arg = 0; arg < 4; ++arg)
    for (int from = 0; from < 4; ++from) {
      // A fresh grip for each pair keeps one result from becoming the next start. It has no host,
      // so changing the position must work without one.
      rtl::Owned<TSizeGripVd> grip(rtl::Create<TSizeGripVd>(nullptr));
      grip->SetPosition(all[from]);
      // The cast relies on the enum running from 0 to 3 in the order of the table's rows.
      grip->ChangePosition(static_cast<TSizeGripChangePosition>(arg));
      EXPECT_EQ(grip->Position(), expected[arg][from]) << "argument " << arg << " from " << from;
    }
}

// Gives each test a visible 300 by 200 host at (100, 100) with a grip attached. Tests that set no
// position rely on the grip starting in the bottom-right corner.
class SizeGripHostTest : public ::testing::Test {
 protected:
  SizeGripHostTest() {
    Host.reset(rtl::Create<ui::TForm>(nullptr));
    // Without a frame the client area is as large as the window, so expected grip places follow
    // directly from 300 and 200.
    Host->SetBorderStyle(ui::bsNone);
    Host->SetBounds(100, 100, 300, 200);
    Host->Show();
    Grip.reset(rtl::Create<TSizeGripVd>(nullptr));
    Grip->SetHostControl(Host.get());
    Grip->HandleNeeded();
    Grip->SetVisible(true);
    // Handles the messages queued by showing the two windows before a test measures or drags
    // anything.
    H.Pump();
  }
  // Asks the window system, not the form's properties, so the drag tests see where the window
  // really ended up.
  gfx::TRect HostRect() {
    gfx::TRect r;
    win::GetWindowRect(Host->Handle(), r);
    return r;
  }
  // Members are destroyed in reverse order: the grip goes before the host it refers to, and the
  // headless system goes last.
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Host;
  rtl::Owned<TSizeGripVd> Grip;
};

TEST_F(SizeGripHostTest, TheWindowRegionIsTheTriangleOfItsCorner) {
  struct Case {
    TSizeGripPosition Position;
    // Both points are in the grip's own coordinates: Inside lies next to the named corner, Outside
    // next to the opposite one, which the triangle leaves free.
    gfx::TPoint Inside, Outside;
    ui::TCursor Cursor;
  };
  const int w = Grip->Width();
  const int h = Grip->Height();
  const Case cases[] = {
      {sgpBottomRight, {w - 2, h - 2}, {1, 1}, ui::crSizeNWSE},
      {sgpBottomLeft, {1, h - 2}, {w - 2, 1}, ui::crSizeNESW},
      {sgpTopLeft, {1, 1}, {w - 2, h - 2}, ui::crSizeNWSE},
      {sgpTopRight, {w - 2, 1}, {1, h - 2}, ui::crSizeNESW},
  };
  for (const Case& c : cases) {
    Grip->SetPosition(c.Position);
    Grip->HandleNeeded();
    // GetWindowRgn copies into a region that already exists, so an empty one is made first.
    std::unique_ptr<gfx::TRegion> region(gfx::CreateRectRgn(0, 0, 0, 0));
    // ERROR is also the answer for a window without a region. The test stops here then, since the
    // point checks would only query the empty region.
    ASSERT_NE(win::GetWindowRgn(Grip->Handle(), region.get()), gfx::ERROR) << c.Position;
    EXPECT_TRUE(gfx::PtInRegion(region.get(), c.Inside.X, c.Inside.Y)) << c.Position;
    EXPECT_FALSE(gfx::PtInRegion(region.get(), c.Outside.X, c.Outside.Y)) << c.Position;
    EXPECT_EQ(Grip->Cursor(), c.Cursor) << c.Position;
  }
  Grip->SetTriangleWindow(false);
  std::unique_ptr<gfx::TRegion> region(gfx::CreateRectRgn(0, 0, 0, 0));
  // Turning the triangle off removes the region altogether, hence ERROR and not a rectangular
  // region.
  EXPECT_EQ(win::GetWindowRgn(Grip->Handle(), region.get()), gfx::ERROR);
}

TEST_F(SizeGripHostTest, UpdatePositionPutsTheGripInsideTheHostsBorder) {
  // The host's border lies outside its client area, where the grip's window lives.
  Host->SetBorderWidth(3);
  Grip->UpdatePosition();
  // A border of 3 on both sides takes 6 off each dimension, leaving a client area of 294 by 194
  // with the grip flush in its corner.
  EXPECT_EQ(Grip->Left(), 300 - 6 - Grip->Width());
  EXPECT_EQ(Grip->Top(), 200 - 6 - Grip->Height());
  Grip->SetPosition(sgpTopLeft);
  Grip->HandleNeeded();
  // The place is 0 and not 3, because client coordinates start inside the border.
  EXPECT_EQ(Grip->Left(), 0);
  EXPECT_EQ(Grip->Top(), 0);
}

// The pointer goes 2000 pixels down, but the host's bottom edge stops at 984. The x coordinate
// does not change, so the width stays 300.
TEST_F(SizeGripHostTest, ABottomRightDragStopsAtTheWorkAreasBottom) {
  int resized = 0;
  Grip->SetOnParentResized([&](rtl::TObject*) { ++resized; });
  // The points are relative to the grip. The press starts 2 pixels from the corner to land inside
  // the triangle, as the rest of the grip window does not take the mouse.
  H.Drag(Grip->Handle(), {Grip->Width() - 2, Grip->Height() - 2}, {Grip->Width() - 2, Grip->Height() + 2000});
  EXPECT_EQ(HostRect(), gfx::TRect(100, 100, 400, 984));
  // One drag may report several steps, so only the fact of a report is checked, not a count.
  EXPECT_GT(resized, 0);
  EXPECT_EQ(Grip->Left(), Host->ClientWidth() - Grip->Width());
}

TEST_F(SizeGripHostTest, ADragThatChangesNoClientSizeIsNotReported) {
  // With its top at 784 the host already ends at 984, so the 40-pixel drag below has no room to
  // grow into and must not call the handler.
  Host->SetTop(984 - 200);
  Grip->UpdatePosition();
  int resized = 0;
  Grip->SetOnParentResized([&](rtl::TObject*) { ++resized; });
  H.Drag(Grip->Handle(), {Grip->Width() - 2, Grip->Height() - 2}, {Grip->Width() - 2, Grip->Height() + 40});
  EXPECT_EQ(HostRect(), gfx::TRect(100, 784, 400, 984));
  EXPECT_EQ(resized, 0);
}

// Dragging the left edge 200 pixels right would leave a width of 100. The minimum of 250 wins and
// the right edge stays at 400, so the left edge stops at 400 - 250 = 150; a host that kept moving
// would be pushed to the right instead.
TEST_F(SizeGripHostTest, ALeftDragAgainstTheMinimumWidthKeepsTheRightEdge) {
  Host->Constraints()->SetMinWidth(250);
  Grip->SetPosition(sgpBottomLeft);
  Grip->HandleNeeded();
  Grip->SetVisible(true);
  H.Drag(Grip->Handle(), {1, Grip->Height() - 2}, {201, Grip->Height() - 2});
  EXPECT_EQ(HostRect(), gfx::TRect(150, 100, 400, 300));
}

}  // namespace

namespace {

// Makes Paint callable from the fixture, so a test can paint directly without waiting for a paint
// message.
class TProbeSizeGrip : public vd::TSizeGripVd {
 public:
  using vd::TSizeGripVd::TSizeGripVd;
  using vd::TSizeGripVd::Paint;
};

// A grip on a form under a test style, painted into a drawing log.
class SizeGripPaintTest : public ::testing::Test {
 protected:
  SizeGripPaintTest() : H(Options(Style)) {
    Host.reset(rtl::Create<ui::TForm>(nullptr));
    Grip.reset(rtl::Create<TProbeSizeGrip>(nullptr));
    Grip->SetHostControl(Host.get());
  }
  // Static, because it runs in the constructor's initialiser list while H and the members after it
  // do not exist yet.
  static win::headless::THeadlessOptions Options(const std::shared_ptr<gfx::TTestStyleServices>& Style) {
    win::headless::THeadlessOptions options;
    options.Style = Style;
    return options;
  }
  // Paints once and returns the shared log, which the next call clears. Callers that paint again
  // must first copy what they need, as OfKind's results are here.
  const gfx::TDrawLog& Painted() {
    Log.Clear();
    Grip->HandleNeeded();
    Grip->Canvas()->Handle()->SetRecorder(&Log);
    Grip->Paint();
    // The recorder is detached because Log is destroyed before Grip, whose canvas would otherwise
    // keep a pointer to it.
    Grip->Canvas()->Handle()->SetRecorder(nullptr);
    return Log;
  }
  // Must stay above H: members are initialised in declaration order, and H's options take this
  // pointer.
  std::shared_ptr<gfx::TTestStyleServices> Style = std::make_shared<gfx::TTestStyleServices>();
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Host;
  rtl::Owned<TProbeSizeGrip> Grip;
  gfx::TDrawLog Log;
};

TEST_F(SizeGripPaintTest, PaintsTheThemedElementOrTheClassicRidges) {
  // With no custom style the grip has two ways to paint: one themed element while styles are
  // enabled, or single lines while they are not.
  Style->SetCustom(false);
  // The width serves for both axes in the points below, so the table presumes a square grip.
  const int w = Grip->Width();
  const gfx::COLORREF hi = gfx::ColorToRGB(gfx::clBtnHighlight);
  const gfx::COLORREF sh = gfx::ColorToRGB(gfx::clBtnShadow);
  const gfx::COLORREF face = gfx::ColorToRGB(gfx::clBtnFace);
  struct Case {
    vd::TSizeGripPosition Position;
    const char16_t* Element;
    // End points of the first two ridges. The second lies one pixel nearer the corner: at the
    // bottom right, (0, w)-(w, 0) is followed by (1, w)-(w, 1).
    std::vector<gfx::TPoint> First, Second;
  };
  const Case cases[] = {
      {vd::sgpBottomRight, u"tsSizeBoxRightAlign", {{0, w}, {w, 0}}, {{1, w}, {w, 1}}},
      {vd::sgpBottomLeft, u"tsSizeBoxLeftAlign", {{0, 1}, {w - 1, w}}, {{0, 2}, {w - 2, w}}},
      {vd::sgpTopLeft, u"tsSizeBoxTopLeftAlign", {{w - 1, -1}, {-1, w - 1}}, {{w - 2, -1}, {-1, w - 2}}},
      {vd::sgpTopRight, u"tsSizeBoxTopRightAlign", {{w, w - 1}, {0, -1}}, {{w, w - 2}, {1, -1}}},
  };
  for (const Case& c : cases) {
    Grip->SetPosition(c.Position);
    Style->SetEnabled(true);
    const std::vector<gfx::TDrawRecord> elements = Painted().OfKind(gfx::dkElement);
    ASSERT_EQ(elements.size(), 1u) << c.Position;
    EXPECT_EQ(elements[0].Name, c.Element);

    Style->SetEnabled(false);
    const std::vector<gfx::TDrawRecord> lines = Painted().OfKind(gfx::dkLine);
    // Ridges come in groups of four, so the count is w - 1 rounded up to a multiple of four: a
    // width of 16 or 17 would give 16 lines, a width of 18 would give 20.
    ASSERT_EQ(lines.size(), static_cast<size_t>((w - 1 + 3) / 4 * 4)) << c.Position;
    EXPECT_EQ(lines[0].Points, c.First) << c.Position;
    EXPECT_EQ(lines[1].Points, c.Second) << c.Position;
    // Each group is one highlight line, two shadow lines and one line in the face colour.
    const gfx::COLORREF cycle[] = {hi, sh, sh, face};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].Color, cycle[i % 4]) << c.Position << " " << i;
  }
}

// Under a custom style the grip draws ridges and no element, even though styles were not disabled.
// A colour the style does not define falls back to the system colour.
TEST_F(SizeGripPaintTest, ACustomStyleColoursTheRidgesWhereItDefinesColours) {
  Grip->SetPosition(vd::sgpBottomLeft);
  const gfx::TThemedElementDetails button = gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonNormal);
  // Only the grip's face and the buttons' highlight are the style's own.
  Style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tsSizeBoxLeftAlign), gfx::ecFillColor,
                         gfx::clOlive);
  Style->SetElementColor(button, gfx::ecEdgeHighLightColor, gfx::clLime);
  const gfx::TDrawLog& log = Painted();
  const std::vector<gfx::TDrawRecord> lines = log.OfKind(gfx::dkLine);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(log.OfKind(gfx::dkElement).size(), 0u);
  EXPECT_EQ(lines[0].Color, gfx::ColorToRGB(gfx::clLime));
  // The style sets no shadow colour, so these two lines show the fallback.
  EXPECT_EQ(lines[1].Color, gfx::ColorToRGB(gfx::clBtnShadow));
  EXPECT_EQ(lines[2].Color, gfx::ColorToRGB(gfx::clBtnShadow));
  EXPECT_EQ(lines[3].Color, gfx::ColorToRGB(gfx::clOlive));
}

}  // namespace
