// The grid's corner grip: when it is active, its cursor, window and painting per corner,
// and the form bounds a drag gives.

#include "components/tools/windows/size_grip_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/region.h"
#include "platform/gfx/style_test.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace {

using namespace vd;

// Width and height of the grip in these tests; being odd, it gives the panel a true middle pixel
// at 8.
constexpr int kGrip = 17;

class TProbeGripPanel : public TSizeGripPanelVd {
 public:
  using TSizeGripPanelVd::TSizeGripPanelVd;
  using TSizeGripPanelVd::Paint;
};

class SizeGripPanelTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so TestStyle is set before H is built
  // from it. A null style leaves the classic painting in force.
  explicit SizeGripPanelTest(std::shared_ptr<gfx::TTestStyleServices> Style = nullptr)
      : TestStyle(std::move(Style)), H(Options(TestStyle)) {
    Form.reset(rtl::Create<ui::TForm>(nullptr));
    Form->SetBounds(100, 100, 400, 300);
    Form->Show();
    // The panel is created with the form as its owner, so it is held by a plain pointer and not
    // freed here.
    Panel = rtl::Create<TProbeGripPanel>(Form.get());
    Panel->SetParent(Form.get());
    PlaceInCorner(0);
    H.Pump();
  }
  static win::headless::THeadlessOptions Options(std::shared_ptr<gfx::TTestStyleServices> Style) {
    win::headless::THeadlessOptions options;
    options.Style = std::move(Style);
    return options;
  }
  // The panel's outer corner Off pixels left of the form's client corner.
  void PlaceInCorner(int Off) {
    // Only the horizontal distance varies; the bottom edges stay level.
    Panel->SetBounds(Form->ClientWidth() - kGrip - Off, Form->ClientHeight() - kGrip, kGrip, kGrip);
  }
  gfx::TPoint PanelScreen(int X, int Y) { return Panel->ClientToScreen(gfx::TPoint(X, Y)); }

  std::shared_ptr<gfx::TTestStyleServices> TestStyle;
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Form;
  TProbeGripPanel* Panel = nullptr;
};

TEST_F(SizeGripPanelTest, ActiveOnlyWhereTheStatusAndTheFormsCornerAllow) {
  struct Case {
    const char* Situation;
    bool Auto;
  };
  // A gap of 3 pixels still counts as being in the corner and 4 does not. The last two rows also
  // use 3 pixels, so only the border or the window state can make them inactive.
  const Case cases[] = {
      {"3 px off", true}, {"4 px off", false}, {"no sizing frame", false}, {"maximized", false}};
  for (const Case& c : cases) {
    const std::string situation = c.Situation;
    // Border and window state come before the placing, because they change the client size that
    // PlaceInCorner measures from.
    Form->SetBorderStyle(situation == "no sizing frame" ? ui::bsSingle : ui::bsSizeable);
    Form->SetWindowState(situation == "maximized" ? ui::wsMaximized : ui::wsNormal);
    PlaceInCorner(situation == "4 px off" ? 4 : 3);
    H.Pump();
    Panel->SetGripActiveStatus(gasNeverVd);
    EXPECT_FALSE(Panel->Active()) << c.Situation;
    Panel->SetGripActiveStatus(gasAutoVd);
    EXPECT_EQ(Panel->Active(), c.Auto) << c.Situation;
    // The cursor is the visible sign of Active: the sizing arrow when the grip works, the default
    // one when it does not.
    EXPECT_EQ(Panel->Cursor(), c.Auto ? ui::crSizeNWSE : ui::crDefault) << c.Situation;
    // gasAlwaysVd overrides the checks on the form, so even a maximized one has an active grip.
    Panel->SetGripActiveStatus(gasAlwaysVd);
    EXPECT_TRUE(Panel->Active()) << c.Situation;
  }
}

TEST_F(SizeGripPanelTest, ATriangularWindowIsCutAgainWhenThePanelIsResized) {
  Panel->SetTriangleWindow(true);
  // The triangle is switched on at 17 pixels and the panel then doubled to 34, so a region left
  // over from the first size would not equal the expected one.
  Panel->SetBounds(Panel->Left(), Panel->Top(), 2 * kGrip, 2 * kGrip);
  // GetWindowRgn copies into a region that already exists, which is why an empty one is made
  // first.
  std::unique_ptr<gfx::TRegion> actual(gfx::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(win::GetWindowRgn(Panel->Handle(), actual.get()), gfx::ERROR);
  std::unique_ptr<gfx::TRegion> expected(CreateSizeGripRegionVd(sgpBottomRight, 2 * kGrip, 2 * kGrip));
  EXPECT_TRUE(gfx::EqualRgn(actual.get(), expected.get()));
}

TEST_F(SizeGripPanelTest, CursorAndWindowRegionFollowThePosition) {
  struct Case {
    TSizeGripPosition Position;
    gfx::TPoint Inside, Outside;
    ui::TCursor Cursor;
  };
  // Each triangle fills the half of the square next to its own corner. For the bottom right one,
  // (15, 15) is inside and (1, 1) is cut away. Opposite corners share a cursor because they
  // stretch along the same diagonal.
  const Case cases[] = {
      {sgpBottomRight, {kGrip - 2, kGrip - 2}, {1, 1}, ui::crSizeNWSE},
      {sgpBottomLeft, {1, kGrip - 2}, {kGrip - 2, 1}, ui::crSizeNESW},
      {sgpTopLeft, {1, 1}, {kGrip - 2, kGrip - 2}, ui::crSizeNWSE},
      {sgpTopRight, {kGrip - 2, 1}, {1, kGrip - 2}, ui::crSizeNESW},
  };
  Panel->SetTriangleWindow(true);
  for (const Case& c : cases) {
    Panel->SetPosition(c.Position);
    Panel->SetGripActiveStatus(gasAlwaysVd);
    EXPECT_EQ(Panel->Cursor(), c.Cursor) << c.Position;
    // The region is checked with the grip inactive: the shape follows the position and not the
    // status.
    Panel->SetGripActiveStatus(gasNeverVd);
    EXPECT_EQ(Panel->Cursor(), ui::crDefault) << c.Position;
    std::unique_ptr<gfx::TRegion> region(gfx::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(win::GetWindowRgn(Panel->Handle(), region.get()), gfx::ERROR) << c.Position;
    EXPECT_TRUE(gfx::PtInRegion(region.get(), c.Inside.X, c.Inside.Y)) << c.Position;
    EXPECT_FALSE(gfx::PtInRegion(region.get(), c.Outside.X, c.Outside.Y)) << c.Position;
  }
  Panel->SetTriangleWindow(false);
  std::unique_ptr<gfx::TRegion> region(gfx::CreateRectRgn(0, 0, 0, 0));
  // ERROR is the wanted answer here: it means the window has no region and is a full rectangle
  // again.
  EXPECT_EQ(win::GetWindowRgn(Panel->Handle(), region.get()), gfx::ERROR);
  // Sizes below zero are taken as zero.
  Panel->SetBounds(5, 5, -3, -1);
  EXPECT_EQ(Panel->Width(), 0);
  EXPECT_EQ(Panel->Height(), 0);
}

// The classic grip of a bottom corner, drawn straight into a grip-sized image.
std::unique_ptr<gfx::test::TPixelImage> ClassicGrip(unsigned Part) {
  auto image = std::make_unique<gfx::test::TPixelImage>(kGrip, kGrip);
  // The face goes in first because the comparison covers every pixel, including those the grip
  // leaves untouched.
  image->DC.FillRect({0, 0, kGrip, kGrip}, gfx::test::SolidBrush(gfx::ColorToRGB(gfx::clBtnFace)));
  gfx::DrawFrameControl(&image->DC, gfx::TRect(0, 0, kGrip, kGrip), gfx::DFC_SCROLL, Part);
  return image;
}

TEST_F(SizeGripPanelTest, ClassicGripsOfTheTopCornersAreTheBottomOnesUpsideDown) {
  struct Case {
    TSizeGripPosition Position;
    unsigned Part;
    bool Flipped;
  };
  // A top corner uses the part of the bottom corner on the same side, read from the last row up:
  // row 0 of the panel matches row 16 of the expected image.
  const Case cases[] = {{sgpBottomRight, gfx::DFCS_SCROLLSIZEGRIP, false},
                        {sgpBottomLeft, gfx::DFCS_SCROLLSIZEGRIPRIGHT, false},
                        {sgpTopRight, gfx::DFCS_SCROLLSIZEGRIP, true},
                        {sgpTopLeft, gfx::DFCS_SCROLLSIZEGRIPRIGHT, true}};
  Panel->SetGripActiveStatus(gasAlwaysVd);
  for (const Case& c : cases) {
    Panel->SetPosition(c.Position);
    gfx::test::TPixelImage painted(kGrip, kGrip);
    Panel->PaintTo(&painted.DC, 0, 0);
    const auto expected = ClassicGrip(c.Part);
    // Counting first gives one failure per corner instead of up to 17 x 17 = 289.
    int differences = 0;
    for (int y = 0; y < kGrip; ++y)
      for (int x = 0; x < kGrip; ++x)
        if (painted.At(x, y) != expected->At(x, c.Flipped ? kGrip - 1 - y : y)) ++differences;
    EXPECT_EQ(differences, 0) << c.Position;
  }
  // Inactive, the panel is only its face.
  Panel->SetGripActiveStatus(gasNeverVd);
  gfx::test::TPixelImage painted(kGrip, kGrip);
  Panel->PaintTo(&painted.DC, 0, 0);
  // With the grip active at the bottom right, this pixel lies on its side of the square; inactive,
  // it has to show the plain face.
  EXPECT_EQ(painted.At(kGrip - 2, kGrip - 2), gfx::ColorToRGB(gfx::clBtnFace));
}

class SizeGripPanelThemedTest : public SizeGripPanelTest {
 protected:
  // Only the style differs from the base fixture, so the same panel paints through the theme.
  SizeGripPanelThemedTest() : SizeGripPanelTest(std::make_shared<gfx::TTestStyleServices>()) {}
};

TEST_F(SizeGripPanelThemedTest, ThemedGripsAreTheSizeBoxElementOfTheirCorner) {
  // Each element fills with a colour of its own, so the pixels name the element drawn,
  // through the flipped bitmap as well.
  struct Case {
    TSizeGripPosition Position;
    gfx::TThemedScrollBar Element;
    gfx::TColor Fill;
  };
  const Case cases[] = {{sgpBottomRight, gfx::tsSizeBoxRightAlign, gfx::clRed},
                        {sgpBottomLeft, gfx::tsSizeBoxLeftAlign, gfx::clLime},
                        {sgpTopRight, gfx::tsSizeBoxTopRightAlign, gfx::clBlue},
                        {sgpTopLeft, gfx::tsSizeBoxTopLeftAlign, gfx::clYellow}};
  for (const Case& c : cases)
    TestStyle->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(c.Element), gfx::ecFillColor, c.Fill);
  // All four elements have their colours by now, so a wrong choice shows up as another row's
  // colour.
  Panel->SetGripActiveStatus(gasAlwaysVd);
  for (const Case& c : cases) {
    Panel->SetPosition(c.Position);
    gfx::test::TPixelImage painted(kGrip, kGrip);
    Panel->PaintTo(&painted.DC, 0, 0);
    // The middle row is 8, and turning 17 rows upside down leaves it at 16 - 8 = 8, so the same
    // pixel serves all four corners.
    EXPECT_EQ(painted.At(kGrip / 2, kGrip / 2), gfx::ColorToRGB(c.Fill)) << c.Position;
  }
  Panel->SetGripActiveStatus(gasNeverVd);
  gfx::test::TPixelImage painted(kGrip, kGrip);
  Panel->PaintTo(&painted.DC, 0, 0);
  EXPECT_EQ(painted.At(kGrip / 2, kGrip / 2), gfx::ColorToRGB(gfx::clBtnFace));
}

TEST_F(SizeGripPanelTest, ADragGivesTheFormTheBoundsOfItsCorner) {
  struct Case {
    TSizeGripPosition Position;
    int DX, DY;
    // The edges next to the dragged corner move and the opposite ones stay. At the top left, -20
    // and -30 give 80 and 70 while right and bottom keep 500 and 400.
    gfx::TRect Bounds;  // left, top, right, bottom after the drag
  };
  // From (100, 100) 400 x 300; the work area ends at 984, which the drag may pass.
  const Case cases[] = {
      {sgpBottomRight, 30, 800, {100, 100, 530, 1200}},
      {sgpTopLeft, -20, -30, {80, 70, 500, 400}},
      {sgpTopRight, 25, -15, {100, 85, 525, 400}},
      {sgpBottomLeft, 10, 20, {110, 100, 500, 420}},
  };
  // The fixture placed the panel at the bottom right, so the grip is forced active for the other
  // positions too.
  Panel->SetGripActiveStatus(gasAlwaysVd);
  for (const Case& c : cases) {
    // Each row starts from the same bounds, as the row before left the form moved or resized.
    Form->SetBounds(100, 100, 400, 300);
    Panel->SetPosition(c.Position);
    H.Pump();
    // Taken after the queue has run, since the panel's place on the screen depends on the form's
    // bounds.
    const gfx::TPoint start = PanelScreen(kGrip / 2, kGrip / 2);
    H.MouseDown(start);
    // The drag goes in two steps, and the result has to follow the distance from the press. For 30
    // the moves are 15 and then 30; adding them up would give 45.
    H.MoveTo(gfx::TPoint(start.X + c.DX / 2, start.Y + c.DY / 2));
    H.MoveTo(gfx::TPoint(start.X + c.DX, start.Y + c.DY));
    H.MouseUp(gfx::TPoint(start.X + c.DX, start.Y + c.DY));
    EXPECT_EQ(Form->BoundsRect(), c.Bounds) << c.Position;
  }

  // The drag ended with the button: a press that starts none moves nothing.
  const gfx::TRect before = Form->BoundsRect();
  Panel->SetGripActiveStatus(gasNeverVd);
  const gfx::TPoint start = PanelScreen(kGrip / 2, kGrip / 2);
  // The same press, move and release as above, but on an inactive grip, so no drag may begin.
  H.MouseDown(start);
  H.MoveTo(gfx::TPoint(start.X + 40, start.Y + 40));
  H.MouseUp(gfx::TPoint(start.X + 40, start.Y + 40));
  EXPECT_EQ(Form->BoundsRect(), before);
}

TEST_F(SizeGripPanelTest, ADragOnAFormThatWasMaximizedMeanwhileChangesNothing) {
  Panel->SetGripActiveStatus(gasAlwaysVd);
  const gfx::TPoint start = PanelScreen(kGrip / 2, kGrip / 2);
  H.MouseDown(start);
  H.MoveTo(gfx::TPoint(start.X + 10, start.Y + 10));
  // Shows that the drag had taken hold before the form is maximized: 10 pixels each way on the
  // right and bottom.
  EXPECT_EQ(Form->BoundsRect(), gfx::TRect(100, 100, 510, 410));
  Form->SetWindowState(ui::wsMaximized);
  H.Pump();
  const gfx::TRect maximized = Form->BoundsRect();
  // The button is still down, so this move belongs to the drag, yet it must not give a maximized
  // form new bounds. The release after it must not either.
  H.MoveTo(gfx::TPoint(start.X + 30, start.Y + 30));
  EXPECT_EQ(Form->BoundsRect(), maximized);
  H.MouseUp(gfx::TPoint(start.X + 30, start.Y + 30));
  EXPECT_EQ(Form->BoundsRect(), maximized);
}

TEST_F(SizeGripPanelTest, ATopLeftDragAgainstTheMinimumSizeKeepsTheOppositeEdges) {
  // The form is 400 by 300, so these limits leave only 20 pixels to lose in width and 10 in
  // height.
  Form->Constraints()->SetMinWidth(380);
  Form->Constraints()->SetMinHeight(290);
  Panel->SetGripActiveStatus(gasAlwaysVd);
  Panel->SetPosition(sgpTopLeft);
  H.Pump();
  const gfx::TPoint start = PanelScreen(kGrip / 2, kGrip / 2);
  H.MouseDown(start);
  // The drag asks for 50 and 40, which would leave 350 by 260. The size stops at 380 by 290, and
  // the left and top edges stop with it at 500 - 380 = 120 and 400 - 290 = 110. Moving the corner
  // the whole way would instead push the right and bottom edges out.
  H.MoveTo(gfx::TPoint(start.X + 50, start.Y + 40));
  H.MouseUp(gfx::TPoint(start.X + 50, start.Y + 40));
  EXPECT_EQ(Form->BoundsRect(), gfx::TRect(120, 110, 500, 400));
}

}  // namespace
