// The status bar: at the bottom of its form, panels left to right with the last one
// reaching the edge (or the size grip), the simple text instead of the panels, and the
// grip drawn only where it can size the form.

#include <functional>

#include "platform/ui/comctrls.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

// Puts a bar with four panels on the fixture's shown form and checks its layout, its size grip and
// when it repaints. Layout is read from PanelRect and SizeGripRect, while MarkedPixelsInCorner
// confirms in a snapshot of the form that the grip is really painted or absent. Tests that depend
// on the grip set the form's border style first, because the grip's presence follows from it.
class StatusBarTest : public TStdTest {
 protected:
  StatusBarTest() {
    Bar = rtl::Create<TStatusBar>(Owner);
    Bar->SetParent(Form);
    // These widths put the panels' left edges at 0, 20, 140 and 200. The last width, 50, does not
    // show in the layout, since that panel runs on to the bar's edge or to the grip.
    for (int Width : {20, 120, 60, 50}) Bar->Panels()->Add()->SetWidth(Width);
    Bar->Panels()->Items(2)->SetAlignment(taCenter);
  }

  // The grip's corner painted: pixels inside the bar's last square (clear of the last
  // panel's bevel) that are not the face.
  int MarkedPixelsInCorner() {
    // Pending paints must be done before the snapshot, or it would show the bar as it was before
    // the change.
    H.Pump();
    auto Shot = H.Snapshot(Form->Handle());
    const TPoint Origin = Form->ScreenToClient(Bar->ClientToScreen(TPoint{0, 0}));
    const TPoint FormOrigin = Form->ClientOrigin();
    gfx::TRect Window{};
    win::GetWindowRect(Form->Handle(), Window);
    // The snapshot is indexed from the window's outer corner, but Origin is relative to the form's
    // client area, so the width of the frame is added here and its height, caption included,
    // below.
    const int DX = FormOrigin.X - Window.Left + Origin.X;
    const int DY = FormOrigin.Y - Window.Top + Origin.Y;
    const gfx::COLORREF Face = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnFace));
    int Marked = 0;
    const int Side = Bar->ClientHeight();
    // Two pixels are left out on each side of the square: a Side of 19 would scan 15 by 15 pixels.
    for (int Y = 2; Y < Side - 2; ++Y)
      for (int X = Bar->ClientWidth() - Side + 2; X < Bar->ClientWidth() - 2; ++X)
        if (Shot->Pixel(DX + X, DY + Y) != Face) ++Marked;
    return Marked;
  }

  TStatusBar* Bar = nullptr;
};

TEST_F(StatusBarTest, TheBarSitsAtTheBottomWithItsPanelsLeftToRight) {
  Form->SetBorderStyle(bsSingle);
  EXPECT_EQ(Bar->Align(), alBottom);
  EXPECT_EQ(Bar->Top() + Bar->Height(), Form->ClientHeight());
  EXPECT_EQ(Bar->Width(), Form->ClientWidth());
  const int Bottom = Bar->ClientHeight();
  EXPECT_EQ(Bar->PanelRect(0), (TRect{0, 0, 20, Bottom}));
  EXPECT_EQ(Bar->PanelRect(1), (TRect{20, 0, 140, Bottom}));
  EXPECT_EQ(Bar->PanelRect(2), (TRect{140, 0, 200, Bottom}));
  EXPECT_EQ(Bar->PanelRect(3), (TRect{200, 0, Bar->ClientWidth(), Bottom})) << "the last panel reaches the edge";
  // Valid indexes are 0 to 3; one past the end gives an empty rectangle.
  EXPECT_EQ(Bar->PanelRect(4), TRect{});
  EXPECT_TRUE(gfx::IsRectEmpty(Bar->SizeGripRect())) << "a form of fixed size has no grip";
  EXPECT_EQ(MarkedPixelsInCorner(), 0);
}

TEST_F(StatusBarTest, ASizeableFormGetsTheGripAndTheLastPanelStopsAtIt) {
  Form->SetBorderStyle(bsSizeable);
  const TRect Grip = Bar->SizeGripRect();
  EXPECT_EQ(Grip.Right, Bar->ClientWidth());
  EXPECT_EQ(Grip.Width(), Bar->ClientHeight());
  EXPECT_EQ(Bar->PanelRect(3).Right, Grip.Left);
  EXPECT_GT(MarkedPixelsInCorner(), 0);
  Bar->SetSizeGrip(false);
  EXPECT_TRUE(gfx::IsRectEmpty(Bar->SizeGripRect()));
  EXPECT_EQ(MarkedPixelsInCorner(), 0);
  // The grip is switched on again first, so that the empty rectangle below can only come from the
  // maximised state.
  Bar->SetSizeGrip(true);
  Form->SetWindowState(wsMaximized);
  EXPECT_TRUE(gfx::IsRectEmpty(Bar->SizeGripRect())) << "nothing to size in a maximised form";
}

TEST_F(StatusBarTest, PanelChangesAndTheSimpleTextRepaintTheBar) {
  H.Pump();
  struct TCase {
    const char* What;
    std::function<void()> Change;
    bool Repaints;
  };
  // The order matters, as each case starts from the state the one before left: the repeated text
  // is a no-op only after the first case, and the simple text repaints only once the simple panel
  // is on.
  const TCase Cases[] = {
      {"panel text", [&] { Bar->Panels()->Items(1)->SetText(u"Line:   1   Col:   1"); }, true},
      {"same text", [&] { Bar->Panels()->Items(1)->SetText(u"Line:   1   Col:   1"); }, false},
      {"simple text while panels show", [&] { Bar->SetSimpleText(u"Ready"); }, false},
      {"simple panel on", [&] { Bar->SetSimplePanel(true); }, true},
      {"simple text", [&] { Bar->SetSimpleText(u"Saved"); }, true},
      {"bevel", [&] { Bar->Panels()->Items(0)->SetBevel(pbRaised); }, true},
  };
  for (const TCase& C : Cases) {
    H.ClearInvalidations();
    C.Change();
    EXPECT_EQ(!H.Invalidations().empty(), C.Repaints) << C.What;
    H.Pump();
  }
  EXPECT_EQ(Bar->Panels()->Items(1)->Text(), u"Line:   1   Col:   1");
  // A negative width is stored as 0, so panel 1 moves from 20 to the left edge.
  Bar->Panels()->Items(0)->SetWidth(-5);
  EXPECT_EQ(Bar->Panels()->Items(0)->Width(), 0);
  EXPECT_EQ(Bar->PanelRect(1).Left, 0);
}

}  // namespace
