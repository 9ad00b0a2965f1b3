// The screen: monitors read afresh from the window system, the desktop, the cursor and
// its table, the forms and the active one.

#include "platform/ui/screen.h"

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/win/cursor.h"
#include "platform/win/monitor.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Checks what Screen() reports against a window system whose state the tests set through H.
// Monitor tests replace the monitor list and then query again, so an answer kept from the earlier
// list would fail. Cursor tests compare both the handle in Screen()'s table and the shape the
// window system currently shows. Form tests create, show and free forms and follow the count and
// the active form through those steps.
class ScreenTest : public TAppTest {
 protected:
  void TwoMonitors() {
    // Each entry gives bounds, work area and name. The second monitor touches the first at x =
    // 1280 but starts 100 pixels higher, so its coordinates include a negative top.
    H.SetMonitors({{gfx::TRect{0, 0, 1280, 1024}, gfx::TRect{0, 0, 1280, 984}, u"one"},
                   {gfx::TRect{1280, -100, 3200, 980}, gfx::TRect{1280, -100, 3200, 940}, u"two"}});
  }
};

TEST_F(ScreenTest, MonitorsAreReadFromTheWindowSystemEachTime) {
  ASSERT_EQ(Screen()->MonitorCount(), 1);
  TMonitor* primary = Screen()->Monitors(0);
  EXPECT_EQ(primary->BoundsRect(), (gfx::TRect{0, 0, 1280, 1024}));
  EXPECT_EQ(primary->WorkareaRect(), (gfx::TRect{0, 0, 1280, 984}));
  EXPECT_TRUE(primary->Primary());

  TwoMonitors();
  ASSERT_EQ(Screen()->MonitorCount(), 2);
  TMonitor* second = Screen()->Monitors(1);
  EXPECT_EQ(second->MonitorNum(), 1);
  EXPECT_EQ(second->Left(), 1280);
  EXPECT_EQ(second->Top(), -100);
  // Sizes are differences of edges: 3200 - 1280 = 1920 wide and 980 - (-100) = 1080 high.
  EXPECT_EQ(second->Width(), 1920);
  EXPECT_EQ(second->Height(), 1080);
  EXPECT_EQ(second->WorkareaRect(), (gfx::TRect{1280, -100, 3200, 940}));
  EXPECT_FALSE(second->Primary());
  EXPECT_EQ(second->Handle(), win::MonitorHandle(1));
  // The pointer fetched before the monitors changed is used again here, so it has to stay valid
  // across a fresh read.
  EXPECT_NE(second->Handle(), primary->Handle());
}

TEST_F(ScreenTest, AMonitorIndexPastTheCountIsAListIndexError) {
  TwoMonitors();
  // With two monitors, 2 is the first index past the end and -1 lies just below the start.
  for (int index : {2, -1}) {
    try {
      Screen()->Monitors(index);
      ADD_FAILURE() << "no error for " << index;
    } catch (const rtl::EListError& E) {
      // The expected text knows just these two indexes; another value in the loop needs its own
      // text here.
      EXPECT_EQ(E.Message(), u"List index out of bounds (" + rtl::String(index < 0 ? u"-1" : u"2") + u")");
    }
  }
  // Fewer monitors than before: the second is gone.
  H.SetMonitors({{gfx::TRect{0, 0, 800, 600}, gfx::TRect{0, 0, 800, 560}, u"only"}});
  EXPECT_THROW(Screen()->Monitors(1), rtl::EListError);
  EXPECT_EQ(Screen()->Monitors(0)->Width(), 800);
}

// The rectangle from x = 1200 to 1900 has 80 columns on the first monitor and 620 on the second.
// The point (5000, 5000) lies on neither, so the flag decides between null and the primary.
TEST_F(ScreenTest, MonitorLookupsByWindowRectAndPoint) {
  TwoMonitors();
  TForm* form = MakeForm(1500, 100, 300, 200);
  EXPECT_EQ(Screen()->MonitorFromWindow(form->Handle()), Screen()->Monitors(1));
  EXPECT_EQ(Screen()->MonitorFromRect(gfx::TRect{100, 100, 200, 200}), Screen()->Monitors(0));
  // A rectangle mostly on the second monitor belongs to it.
  EXPECT_EQ(Screen()->MonitorFromRect(gfx::TRect{1200, 0, 1900, 100}), Screen()->Monitors(1));
  EXPECT_EQ(Screen()->MonitorFromPoint({2000, 500}), Screen()->Monitors(1));
  EXPECT_EQ(Screen()->MonitorFromPoint({5000, 5000}, mdNull), nullptr);
  EXPECT_EQ(Screen()->MonitorFromPoint({5000, 5000}, mdPrimary), Screen()->Monitors(0));
}

TEST_F(ScreenTest, TheDesktopSpansEveryMonitorAndTheScreenIsThePrimary) {
  TwoMonitors();
  EXPECT_EQ(Screen()->Width(), 1280);
  EXPECT_EQ(Screen()->Height(), 1024);
  // The union takes its top, -100, from the second monitor and its bottom, 1024, from the first,
  // which makes the height 1124.
  EXPECT_EQ(Screen()->DesktopRect(), (gfx::TRect{0, -100, 3200, 1024}));
  EXPECT_EQ(Screen()->DesktopWidth(), 3200);
  EXPECT_EQ(Screen()->DesktopHeight(), 1124);
  EXPECT_EQ(Screen()->WorkAreaRect(), (gfx::TRect{0, 0, 1280, 984}));
  EXPECT_EQ(Screen()->PixelsPerInch(), 96);
}

TEST_F(ScreenTest, TheCursorShowsItsShapeAtOnceAndTheTableAnswersTheDefaultForEmptySlots) {
  const win::HCURSOR arrow = win::LoadCursor(0, win::IDC_ARROW);
  Screen()->SetCursor(crHourGlass);
  EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::IDC_WAIT));
  EXPECT_EQ(Screen()->Cursor(), crHourGlass);
  Screen()->SetCursor(crDefault);
  EXPECT_EQ(Screen()->Cursor(), crDefault);
  EXPECT_EQ(win::GetCursor(), arrow);

  EXPECT_EQ(Screen()->Cursors(crDefault), arrow);
  EXPECT_EQ(Screen()->Cursors(crHSplit), win::LoadCursor(0, win::IDC_SIZEWE));
  EXPECT_EQ(Screen()->Cursors(crHandPoint), win::LoadCursor(0, win::IDC_HAND));
  // crNone answers a null handle, unlike the unfilled slot 7 below, which falls back to the arrow.
  EXPECT_EQ(Screen()->Cursors(crNone), 0u);
  EXPECT_EQ(Screen()->Cursors(7), arrow);

  const win::HCURSOR own = win::LoadCursor(0, win::IDC_CROSS);
  Screen()->SetCursors(7, own);
  EXPECT_EQ(Screen()->Cursors(7), own);
  Screen()->SetCursor(7);
  EXPECT_EQ(win::GetCursor(), own);
  Screen()->SetCursor(crDefault);
  // Storing 0 empties the slot again; the default is selected first, so slot 7 is not the current
  // cursor when it is cleared.
  Screen()->SetCursors(7, 0);
  EXPECT_EQ(Screen()->Cursors(7), arrow);
}

TEST_F(ScreenTest, TheScreenCursorWinsOverTheControlsOwnWhileThePointerMoves) {
  TForm* form = MakeForm();
  TBox* box = AddBox(form, 10);
  box->SetCursor(crIBeam);
  form->Show();
  H.MoveTo(box->Handle(), {5, 5});
  EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::IDC_IBEAM));
  Screen()->SetCursor(crHourGlass);
  // The shape is read after a move over the box, which shows that the box's own crIBeam does not
  // replace the hourglass.
  H.MoveTo(box->Handle(), {6, 6});
  EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::IDC_WAIT));
  Screen()->SetCursor(crDefault);
  H.MoveTo(box->Handle(), {7, 7});
  EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::IDC_IBEAM));
}

TEST_F(ScreenTest, FormsAreListedAndTheActiveOneFollowsActivation) {
  // Counts are compared with this starting value, so forms that already exist do not matter.
  const int before = Screen()->FormCount();
  TForm* first = MakeForm();
  TForm* second = MakeForm(300, 300);
  EXPECT_EQ(Screen()->FormCount(), before + 2);
  first->Show();
  EXPECT_EQ(Screen()->ActiveForm(), first);
  second->Show();
  EXPECT_EQ(Screen()->ActiveForm(), second);
  // The form just activated stands first in the list, although it was created after the other one.
  EXPECT_EQ(Screen()->Forms(0), second);
  first->Show();
  EXPECT_EQ(Screen()->ActiveForm(), first);
  // The active form goes: the window system activates the other one.
  rtl::Free(first);
  EXPECT_EQ(Screen()->ActiveForm(), second);
  EXPECT_EQ(Screen()->FormCount(), before + 1);
}

TEST_F(ScreenTest, TheFontListHoldsTheFamiliesThereAre) {
  rtl::TStrings* fonts = Screen()->Fonts();
  EXPECT_GT(fonts->Count(), 0);
  // A second call must return the same list object, not a new one.
  EXPECT_EQ(fonts, Screen()->Fonts());
}

}  // namespace
