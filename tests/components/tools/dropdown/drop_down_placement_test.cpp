/*
 * Runs the drop-down placement routines in a headless window system and compares the resulting
 * rectangles with tables of hand-computed ones. The first table drives AlignDropDownWindowRectVd,
 * which hands back a position, may shrink the window and sends it two side messages. The second
 * drives PlaceDropDownFormVd, which moves the form itself and returns whether it went below the
 * anchor. THeadless is created before the windows in each test that needs it, so it also outlives
 * them.
 */
#include "components/tools/dropdown/drop_down_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace {

using gfx::TPoint;
using gfx::TRect;
using vd::TSizeGripChangePosition;

// A drop-down window that records the side messages it receives, with their parameters.
class TSideProbe : public ui::TForm {
 public:
  explicit TSideProbe(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  void WndProc(ui::TMessage& Message) override {
    // Messages are kept in arrival order, so comparing the whole list also checks their order and
    // number.
    if (Message.Msg == vd::kDropDownSideMessage) Sides.push_back({Message.WParam, Message.LParam});
    ui::TForm::WndProc(Message);
  }
  std::vector<std::pair<win::WPARAM, win::LPARAM>> Sides;
};

// Control is in screen coordinates. A window opens above only if it does not fit below and there
// is more room above: with the control at 400 to 884 and a height of 200, below offers 984 - 884 =
// 100 and above 400, so it takes 200 to 400.
struct PlacementCase {
  const char* Name;
  TRect Control;
  int Width, Height, Align;
  TRect Expected;  // the window's place: Pos and its (possibly cut) size
  // Vertical is the first message's WParam, Horizontal the second's. Horizontal follows the final
  // place, not just Align: a left-aligned window at 1200, 200 wide, is pushed back to 1080 and
  // reports sgcpToLeft.
  TSizeGripChangePosition Vertical, Horizontal;
};

// The headless monitor's work area is (0, 0) - (1280, 984).
const PlacementCase kPlacements[] = {
    {"opens above with its full height", {100, 400, 200, 884}, 100, 200, vd::kDropDownAlignLeft, {100, 200, 200, 400},
     vd::sgcpToTop, vd::sgcpToRight},
    {"opens below cut to the room there", {100, 50, 200, 884}, 100, 200, vd::kDropDownAlignLeft, {100, 884, 200, 984},
     vd::sgcpToBottom, vd::sgcpToRight},
    {"right-aligned ends at the control's right", {500, 100, 600, 120}, 300, 100, vd::kDropDownAlignRight,
     {300, 120, 600, 220}, vd::sgcpToBottom, vd::sgcpToLeft},
    {"left-aligned moved off the right edge", {1200, 100, 1250, 120}, 200, 100, vd::kDropDownAlignLeft,
     {1080, 120, 1280, 220}, vd::sgcpToBottom, vd::sgcpToLeft},
    {"wider than the work area", {100, 100, 200, 120}, 1500, 100, vd::kDropDownAlignLeft, {0, 120, 1280, 220},
     vd::sgcpToBottom, vd::sgcpToLeft},
    {"equal room above and below opens below", {100, 392, 200, 592}, 100, 500, vd::kDropDownAlignLeft,
     {100, 592, 200, 984}, vd::sgcpToBottom, vd::sgcpToRight},
    {"centred with an odd width difference", {500, 100, 601, 120}, 200, 100, vd::kDropDownAlignCenter,
     {451, 120, 651, 220}, vd::sgcpToBottom, vd::sgcpToRight},
    {"left of the work area moves right", {10, 100, 60, 120}, 200, 100, vd::kDropDownAlignRight, {0, 120, 200, 220},
     vd::sgcpToBottom, vd::sgcpToRight},
};

TEST(DropDownPlacement, PlacesTheWindowAndTellsItsSides) {
  win::headless::THeadless H;
  for (const PlacementCase& c : kPlacements) {
    rtl::Owned<TSideProbe> window(rtl::Create<TSideProbe>(nullptr));
    window->SetBounds(0, 0, c.Width, c.Height);
    // No row expects a position of -1, so a call that left pos untouched would fail.
    TPoint pos{-1, -1};
    vd::AlignDropDownWindowRectVd(c.Control, window.get(), c.Align, pos);
    // The position comes from pos but the size from the window, because the call cuts the window's
    // own size when room is short.
    EXPECT_EQ(gfx::Bounds(pos.X, pos.Y, window->Width(), window->Height()), c.Expected) << c.Name;
    const std::vector<std::pair<win::WPARAM, win::LPARAM>> expected = {{c.Vertical, 0}, {c.Horizontal, 0}};
    EXPECT_EQ(window->Sides, expected) << c.Name;
  }
}

TEST(DropDownPlacement, AControlIsPlacedByItsScreenRectangle) {
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
  form->SetBounds(100, 100, 400, 300);
  auto* edit = rtl::Create<ui::TCustomControl>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(20, 30, 80, 21);
  // The form's frame and caption shift its client area, so the origin is asked for instead of
  // assumed to be (100, 100).
  const TPoint origin = form->ClientOrigin();
  EXPECT_EQ(vd::ControlScreenRectVd(edit), gfx::Bounds(origin.X + 20, origin.Y + 30, 80, 21));

  rtl::Owned<TSideProbe> window(rtl::Create<TSideProbe>(nullptr));
  window->SetBounds(0, 0, 150, 100);
  TPoint pos{};
  vd::AlignDropDownWindowVd(edit, window.get(), vd::kDropDownAlignLeft, pos);
  // The edit's top of 30 plus its height of 21 gives 51: this routine leaves no gap below the
  // control.
  EXPECT_EQ(pos, (TPoint{origin.X + 20, origin.Y + 51}));
}

// Mirroring swaps left and right and keeps top or bottom.
TEST(DropDownPlacement, MirrorsEachCorner) {
  EXPECT_EQ(vd::MirrorSizeGripPositionVd(vd::sgpTopLeft), vd::sgpTopRight);
  EXPECT_EQ(vd::MirrorSizeGripPositionVd(vd::sgpTopRight), vd::sgpTopLeft);
  EXPECT_EQ(vd::MirrorSizeGripPositionVd(vd::sgpBottomRight), vd::sgpBottomLeft);
  EXPECT_EQ(vd::MirrorSizeGripPositionVd(vd::sgpBottomLeft), vd::sgpBottomRight);
}

}  // namespace

namespace {

// Below the anchor there is a one-pixel gap, above it none: an anchor ending at 120 puts the form
// at 121, one starting at 700 ends the form at 700. Shortening respects the gap too, so under an
// anchor ending at 420 the form keeps 800 - 421 = 379 of its 500 pixels.
struct FormPlacementCase {
  const char* Name;
  gfx::TRect Anchor;
  int Width, Height, Align;
  gfx::TRect Expected;
  bool Under;
};

// Work area (0, 0) - (1000, 800).
const FormPlacementCase kFormPlacements[] = {
    {"no room below, more above: above", {100, 700, 300, 720}, 200, 150, vd::kDropDownAlignLeft, {100, 550, 300, 700},
     false},
    {"centred on the anchor", {100, 700, 300, 720}, 300, 150, vd::kDropDownAlignCenter, {50, 550, 350, 700}, false},
    {"right-aligned to the anchor", {100, 700, 300, 720}, 300, 150, vd::kDropDownAlignRight, {0, 550, 300, 700},
     false},
    {"fits below", {100, 100, 300, 120}, 200, 150, vd::kDropDownAlignLeft, {100, 121, 300, 271}, true},
    {"equal room stays below, shortened", {100, 380, 300, 420}, 200, 500, vd::kDropDownAlignLeft,
     {100, 421, 300, 800}, true},
    {"wider than the work area", {100, 100, 300, 120}, 1200, 100, vd::kDropDownAlignRight, {0, 121, 1000, 221}, true},
    {"centred on a zero-width anchor", {500, 100, 500, 120}, 200, 100, vd::kDropDownAlignCenter,
     {400, 121, 600, 221}, true},
    {"cut at the work area's top", {100, 600, 300, 790}, 200, 700, vd::kDropDownAlignLeft, {100, 0, 300, 600}, false},
};

TEST(DropDownFormPlacement, PlacesUnderOrAboveTheAnchorInsideTheWorkArea) {
  win::headless::THeadless H;
  // The monitor is 40 pixels taller than its work area, so the shortened row, ending at 800, shows
  // that the work area is the limit.
  H.SetMonitors({{gfx::TRect{0, 0, 1000, 840}, gfx::TRect{0, 0, 1000, 800}, u"one"}});
  for (const FormPlacementCase& c : kFormPlacements) {
    rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
    form->SetBorderStyle(ui::bsNone);
    form->SetBounds(0, 0, c.Width, c.Height);
    EXPECT_EQ(vd::PlaceDropDownFormVd(c.Anchor, form.get(), c.Align), c.Under) << c.Name;
    EXPECT_EQ(form->BoundsRect(), c.Expected) << c.Name;
  }
}

}  // namespace
