// Layout: aligned bars taking the client rectangle in order, anchors on the parent's
// resize, constraints inside alignment, the client rectangle's insets, deferred
// alignment, auto-size and z-order.

#include <vector>

#include "platform/rtl/published.h"
#include "tests/platform/ui/control_fixture.h"

namespace control_test {
namespace {

using namespace ui;

class TLayout : public TControlTest {};

// A parent whose client rectangle is inset by 5 on every side.
class TInsetBox : public TBox {
 public:
  using TBox::TBox;
  // The inherited adjustment comes first, then the negative amounts shrink the rectangle on all
  // four sides.
  void AdjustClientRect(gfx::TRect& Rect) override {
    TBox::AdjustClientRect(Rect);
    gfx::InflateRect(Rect, -5, -5);
  }
};

TEST_F(TLayout, AlignedControlsTakeTheClientRectangleTopBottomLeftRightThenClient) {
  // The children are made in an order unlike the one they are laid out in, and top2 before top1,
  // so creation order cannot give the right result by chance.
  auto* host = MakeHost(0, 0, 300, 200);
  auto* client = Make<TBox>(host, 0, 0, 10, 10);
  auto* right = Make<TSpot>(host, 0, 0, 50, 10);
  auto* left = Make<TBox>(host, 0, 0, 40, 10);
  auto* bottom = Make<TBox>(host, 0, 0, 10, 30);
  auto* top2 = Make<TBox>(host, 0, 50, 10, 10);
  auto* top1 = Make<TSpot>(host, 0, 5, 10, 20);
  // Aligned together, bars of one side go in the order of their places.
  host->DisableAlign();
  client->SetAlign(alClient);
  right->SetAlign(alRight);
  left->SetAlign(alLeft);
  bottom->SetAlign(alBottom);
  top2->SetAlign(alTop);
  top1->SetAlign(alTop);
  // One pass now places them all. The top bars take 20 and 10 pixels, the bottom bar 30, which
  // leaves y 30 to 170 for left and right; they take 40 and 50, and the client control gets x 40
  // to 250.
  host->EnableAlign();
  EXPECT_EQ(top1->BoundsRect(), gfx::Rect(0, 0, 300, 20));
  EXPECT_EQ(top2->BoundsRect(), gfx::Rect(0, 20, 300, 30));
  EXPECT_EQ(bottom->BoundsRect(), gfx::Rect(0, 170, 300, 200));
  EXPECT_EQ(left->BoundsRect(), gfx::Rect(0, 30, 40, 170));
  EXPECT_EQ(right->BoundsRect(), gfx::Rect(250, 30, 300, 170));
  EXPECT_EQ(client->BoundsRect(), gfx::Rect(40, 30, 250, 170));

  // Resizing the host lays the children out again. The bars keep their thickness and the client
  // control takes up the change: 400 - 50 = 350 and 300 - 30 = 270.
  host->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(bottom->BoundsRect(), gfx::Rect(0, 270, 400, 300));
  EXPECT_EQ(right->BoundsRect(), gfx::Rect(350, 30, 400, 270));
  EXPECT_EQ(client->BoundsRect(), gfx::Rect(40, 30, 350, 270));

  // A hidden bar gives its place up.
  top2->Hide();
  // top2 was 10 high, so the top edge of the rest goes up from 30 to 20.
  EXPECT_EQ(left->BoundsRect(), gfx::Rect(0, 20, 40, 270));
  EXPECT_EQ(client->BoundsRect(), gfx::Rect(40, 20, 350, 270));
}

TEST_F(TLayout, AnchorsKeepTheirDistancesWhenTheParentResizes) {
  struct TCase {
    TAnchors Anchors;
    gfx::TRect Expected;
  };
  // Parent 200 x 100 grows to 300 x 160; the child starts at (20, 10, 60, 30).
  const std::vector<TCase> cases = {
      {TAnchors{akLeft, akTop}, gfx::Rect(20, 10, 60, 30)},
      {TAnchors{akLeft, akTop, akRight}, gfx::Rect(20, 10, 160, 30)},
      {TAnchors{akRight, akBottom}, gfx::Rect(120, 70, 160, 90)},
      {TAnchors{akLeft, akTop, akRight, akBottom}, gfx::Rect(20, 10, 160, 90)},
      // Neither side: the centre keeps its proportion.
      {TAnchors{}, gfx::Rect(40, 22, 80, 42)},
  };
  for (const TCase& c : cases) {
    auto* host = MakeHost(0, 0, 200, 100);
    auto* box = Make<TBox>(host, 20, 10, 40, 20);
    // Both kinds of child start at the same place and have to end at the same place.
    auto* spot = Make<TSpot>(host, 20, 10, 40, 20);
    box->SetAnchors(c.Anchors);
    spot->SetAnchors(c.Anchors);
    host->SetBounds(0, 0, 300, 160);
    EXPECT_EQ(box->BoundsRect(), c.Expected);
    EXPECT_EQ(spot->BoundsRect(), c.Expected);
    rtl::Free(host);
  }
}

TEST_F(TLayout, AControlThatRefusesTheSizeKeepsItsOwnAndTheOthersTakeTheRest) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* top = Make<TBox>(host, 0, 0, 10, 60);
  auto* client = Make<TBox>(host, 0, 0, 10, 10);
  top->Constraints()->SetMaxHeight(25);
  client->Constraints()->SetMaxWidth(100);
  top->SetAlign(alTop);
  client->SetAlign(alClient);
  // The bar asks for 60 and is held to 25, and the client control starts at the 25 really used.
  // Its own width is held to 100, counted from the left.
  EXPECT_EQ(top->BoundsRect(), gfx::Rect(0, 0, 300, 25));
  EXPECT_EQ(client->BoundsRect(), gfx::Rect(0, 25, 100, 200));
}

TEST_F(TLayout, TheAdjustedClientRectangleIsWhereAlignedControlsGo) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* panel = Make<TInsetBox>(host, 0, 0, 100, 80);
  panel->SetBorderWidth(2);
  auto* client = Make<TSpot>(panel, 0, 0, 10, 10);
  client->SetAlign(alClient);
  // The border first (the window's client area), then the panel's own insets.
  EXPECT_EQ(panel->ClientRect(), gfx::Rect(0, 0, 96, 76));
  // The border takes 2 pixels a side, which makes 100 by 80 into 96 by 76. The insets of 5 then
  // apply to the aligned child only; ClientRect does not show them.
  EXPECT_EQ(client->BoundsRect(), gfx::Rect(5, 5, 91, 71));
}

TEST_F(TLayout, DisabledAlignmentWaitsForEnableAlign) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* top = Make<TBox>(host, 0, 50, 10, 20);
  host->DisableAlign();
  top->SetAlign(alTop);
  // The new alignment is stored, but the bounds have not moved yet.
  EXPECT_EQ(top->BoundsRect(), gfx::Rect(0, 50, 10, 70));
  // The calls nest: this pair goes to two and back to one, so alignment is still off. Only the
  // last EnableAlign, matching the first DisableAlign, lays the children out.
  host->DisableAlign();
  host->EnableAlign();
  EXPECT_EQ(top->Top(), 50);
  host->EnableAlign();
  EXPECT_EQ(top->BoundsRect(), gfx::Rect(0, 0, 300, 20));
}

TEST_F(TLayout, AutoSizeFitsTheChildrenAndFollowsThem) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* panel = Make<TBox>(host, 10, 10, 200, 150);
  panel->SetBorderWidth(1);
  auto* a = Make<TSpot>(panel, 5, 5, 30, 20);
  Make<TBox>(panel, 40, 10, 20, 50);
  panel->SetAutoSize(true);
  // The second child reaches furthest, to 40 + 20 = 60 and 10 + 50 = 60, and the border adds 1 on
  // each side. Once the first child is widened it ends at 105, so the width becomes 107.
  EXPECT_EQ(panel->Width(), 62);
  EXPECT_EQ(panel->Height(), 62);
  a->SetBounds(5, 5, 100, 20);
  EXPECT_EQ(panel->Width(), 107);
}

TEST_F(TLayout, ChangingFromTopToLeftKeepsTheThickness) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* bar = Make<TBox>(host, 0, 0, 10, 30);
  bar->SetAlign(alTop);
  bar->SetAlign(alLeft);
  // As a top bar it was 300 by 30. Turned to the left it takes the 30 as its width; had it kept
  // its width, it would fill the host.
  EXPECT_EQ(bar->BoundsRect(), gfx::Rect(0, 0, 30, 200));
}

TEST_F(TLayout, BringToFrontAndSendToBackChangeWhoIsOnTop) {
  auto* host = MakeHost(0, 0, 300, 200);
  auto* a = Make<TSpot>(host, 10, 10, 50, 50);
  auto* b = Make<TSpot>(host, 30, 30, 50, 50);
  // Both cover (40, 40), and the control made later lies on top.
  EXPECT_EQ(host->ControlAtPos(gfx::Point(40, 40), false), b);
  a->BringToFront();
  EXPECT_EQ(host->ControlAtPos(gfx::Point(40, 40), false), a);
  a->SendToBack();
  EXPECT_EQ(host->ControlAtPos(gfx::Point(40, 40), false), b);

  auto* x = Make<TBox>(host, 100, 10, 50, 50);
  auto* y = Make<TBox>(host, 120, 30, 50, 50);
  // These children have windows of their own, so the system's z-order has to agree with what the
  // parent reports. Both cover (130, 40).
  EXPECT_EQ(win::GetTopWindow(host->Handle()), y->Handle());
  EXPECT_EQ(host->ControlAtPos(gfx::Point(130, 40), false, true), y);
  x->BringToFront();
  EXPECT_EQ(win::GetTopWindow(host->Handle()), x->Handle());
  EXPECT_EQ(host->ControlAtPos(gfx::Point(130, 40), false, true), x);
  // Disabled ones count only when asked for.
  x->SetEnabled(false);
  // The second argument lets disabled controls count. Without it the search passes over x and
  // finds y beneath.
  EXPECT_EQ(host->ControlAtPos(gfx::Point(130, 40), false, true), y);
  EXPECT_EQ(host->ControlAtPos(gfx::Point(130, 40), true, true), x);
}

}  // namespace
}  // namespace control_test

namespace {

TEST(SizeConstraints, AreStreamedAsFourPublishedSizesThatDefaultToNoLimit) {
  // Made without an owner, so the Owned holder frees it.
  rtl::Owned<ui::TSizeConstraints> constraints(rtl::Create<ui::TSizeConstraints>());
  std::vector<rtl::String> names;
  for (const rtl::TPropInfo* prop : rtl::GetPropList(constraints.get())) {
    names.push_back(prop->Name);
    // On a new object each of the four is at its default, so none would have to be stored.
    EXPECT_TRUE(prop->IsDefaultValue(constraints.get()));
  }
  EXPECT_EQ(names, (std::vector<rtl::String>{u"MaxHeight", u"MaxWidth", u"MinHeight", u"MinWidth"}));
  // Set by name through the property information, as a stream reader would do it, then read back
  // through the getter to show that both reach the same field.
  rtl::GetPropInfo(constraints.get(), u"MinWidth")->SetOrd(constraints.get(), 34);
  EXPECT_EQ(constraints->MinWidth(), 34);
  EXPECT_FALSE(rtl::GetPropInfo(constraints.get(), u"MinWidth")->IsDefaultValue(constraints.get()));
}

}  // namespace
