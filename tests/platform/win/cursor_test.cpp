// Cursors (system shapes made once, registered images loaded by name, the shape shown
// and the back end told of it) and the caret (its owner, hide count and position).

#include "platform/win/cursor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/surface.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/win/input_fixture.h"

namespace {

using namespace win;

using CursorTest = TInputFixture;
using CaretTest = TInputFixture;

TEST_F(CursorTest, SystemCursorsAreOneHandlePerShapeAndOutliveDestroy) {
  const HCURSOR Arrow = LoadCursor(0, IDC_ARROW);
  const HCURSOR Wait = LoadCursor(0, IDC_WAIT);
  ASSERT_NE(Arrow, 0u);
  ASSERT_NE(Wait, 0u);
  EXPECT_NE(Arrow, Wait);
  EXPECT_EQ(LoadCursor(0, IDC_ARROW), Arrow);
  EXPECT_EQ(CursorSystemId(Arrow), IDC_ARROW);
  EXPECT_EQ(CursorSystemId(Wait), IDC_WAIT);

  // Destroying a system cursor answers true but leaves the shared handle working, so code that
  // cleans up a cursor it did not make does no damage to others.
  EXPECT_TRUE(DestroyCursor(Arrow));
  EXPECT_EQ(CursorSystemId(Arrow), IDC_ARROW);
  EXPECT_EQ(LoadCursor(0, IDC_ARROW), Arrow);

  // No such shape, or a program's resource by number: nothing to load.
  EXPECT_EQ(LoadCursor(0, UINT_PTR{12345}), 0u);
  // The same shape number is looked up among the system shapes only when the instance is 0.
  EXPECT_EQ(LoadCursor(HINSTANCE{1}, IDC_ARROW), 0u);
}

TEST_F(CursorTest, NamedCursorsLoadOnlyOnceRegisteredAndEachLoadIsItsOwn) {
  EXPECT_EQ(LoadCursor(0, u"DOWNCURVD"), 0u);

  auto Image = std::make_shared<gfx::TSurface>(16, 16);
  // The spelling differs in case from both loads below, which must still find it.
  RegisterCursorImage(u"DownCurVD", Image, {3, 4});
  const HCURSOR First = LoadCursor(0, u"DOWNCURVD");
  const HCURSOR Second = LoadCursor(0, u"downcurvd");
  ASSERT_NE(First, 0u);
  ASSERT_NE(Second, 0u);
  EXPECT_NE(First, Second);
  TPoint HotSpot;
  // Both handles refer to the one registered surface, compared here by pointer, so only the
  // handles are separate. That is why Second still has its image after First is destroyed.
  EXPECT_EQ(CursorImage(First, &HotSpot), Image);
  EXPECT_EQ(HotSpot, (TPoint{3, 4}));
  // 0 marks a cursor that is not one of the system shapes.
  EXPECT_EQ(CursorSystemId(First), 0u);

  EXPECT_TRUE(DestroyCursor(First));
  EXPECT_EQ(CursorImage(First), nullptr);
  EXPECT_FALSE(DestroyCursor(First));
  EXPECT_EQ(CursorImage(Second), Image);

  const HCURSOR Made = CreateCursorFromImage(Image, {0, 0});
  EXPECT_NE(Made, 0u);
  EXPECT_EQ(CreateCursorFromImage(nullptr, {0, 0}), 0u);
}

TEST_F(CursorTest, SetCursorAnswersThePreviousAndTellsTheBackEndOfChanges) {
  const HCURSOR Arrow = LoadCursor(0, IDC_ARROW);
  const HCURSOR Made = CreateCursorFromImage(std::make_shared<gfx::TSurface>(8, 8), {0, 0});
  SetCursor(Arrow);
  EXPECT_EQ(H.Backend().Cursor(), Arrow);
  EXPECT_EQ(SetCursor(Made), Arrow);
  EXPECT_EQ(GetCursor(), Made);
  EXPECT_EQ(H.Backend().Cursor(), Made);

  // The shape shown is never a freed handle.
  DestroyCursor(Made);
  // Destroying the cursor in use clears it here and in the back end, so neither is left with the
  // dead handle.
  EXPECT_EQ(GetCursor(), 0u);
  EXPECT_EQ(H.Backend().Cursor(), 0u);

  // The starting count is not assumed; the two hides are measured against the answer of this call,
  // each taking off one.
  const int Shown = ShowCursor(true);
  EXPECT_EQ(ShowCursor(false), Shown - 1);
  EXPECT_EQ(ShowCursor(false), Shown - 2);
}

TEST_F(CaretTest, ACaretStartsHiddenAndShowsWhenItsHideCountReachesZero) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Owner = Child(Top, {0, 0, 100, 20});
  HWND Other = Child(Top, {0, 30, 100, 50});
  ASSERT_TRUE(CreateCaret(Owner, 0, 2, 14));
  EXPECT_EQ(CaretState().Owner, Owner);
  EXPECT_FALSE(CaretState().Visible);

  EXPECT_TRUE(ShowCaret(Owner));
  EXPECT_TRUE(CaretState().Visible);
  // Another window's calls do not touch it.
  EXPECT_FALSE(HideCaret(Other));
  EXPECT_TRUE(CaretState().Visible);

  // Two hides bring the count to 2. One show leaves 1, still hidden, and the next reaches 0 and
  // makes the caret visible.
  HideCaret(Owner);
  HideCaret(Owner);
  ShowCaret(Owner);
  EXPECT_FALSE(CaretState().Visible);
  ShowCaret(Owner);
  EXPECT_TRUE(CaretState().Visible);
  // Showing a shown caret does not bank a show for later.
  ShowCaret(Owner);
  // The extra show left the count at 0 and not below it, so a single hide is enough.
  HideCaret(Owner);
  EXPECT_FALSE(CaretState().Visible);

  ASSERT_TRUE(SetCaretPos(10, 3));
  TPoint P;
  ASSERT_TRUE(GetCaretPos(P));
  EXPECT_EQ(P, (TPoint{10, 3}));
  // Position (10, 3) plus the size 2 by 14 gives the right edge 12 and the bottom 17.
  EXPECT_EQ(CaretState().Rect, (TRect{10, 3, 12, 17}));
}

TEST_F(CaretTest, ANewCaretReplacesTheOldAndTheCaretDiesWithItsOwner) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND First = Child(Top, {0, 0, 100, 20});
  HWND Second = Child(Top, {0, 30, 100, 50});
  CreateCaret(First, 0, 2, 14);
  ShowCaret(First);
  // No DestroyCaret comes first: creating a caret takes it from the previous owner. The new one
  // starts hidden even though the old one was showing.
  CreateCaret(Second, 0, 0, 0);
  EXPECT_EQ(CaretState().Owner, Second);
  EXPECT_FALSE(CaretState().Visible);
  // Zero sizes take the border's.
  EXPECT_EQ(CaretState().Rect, (TRect{0, 0, 1, 1}));
  EXPECT_FALSE(ShowCaret(First));

  // Destroying the owner takes the caret along, so moving or destroying it afterwards finds
  // nothing and fails.
  DestroyWindow(Second);
  EXPECT_EQ(CaretState().Owner, 0u);
  EXPECT_FALSE(SetCaretPos(1, 1));
  EXPECT_FALSE(DestroyCaret());

  CreateCaret(First, 0, 2, 14);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(CaretState().Owner, 0u);
}

}  // namespace

namespace {

// Uses plain TEST because the fixture of the tests above brings a window system with it, and here
// there must be none.
TEST(InputWithoutWindowSystemTest, QueriesAnswerNothingAndBusyCursorsAndBeepsAreHarmless) {
  ASSERT_FALSE(win::WindowSystemInstalled());
  // Starts away from the origin so that the check can tell a point that was set to zero from one
  // left untouched.
  win::TPoint P{7, 7};
  EXPECT_FALSE(win::GetCursorPos(P));
  EXPECT_EQ(P, (win::TPoint{0, 0}));
  EXPECT_EQ(win::GetFocus(), 0u);
  EXPECT_EQ(win::GetActiveWindow(), 0u);
  EXPECT_EQ(win::GetCapture(), 0u);
  EXPECT_EQ(win::GetKeyState(win::VK_CONTROL), 0);
  // With no window system the handle is not remembered, so GetCursor below still answers 0.
  EXPECT_EQ(win::SetCursor(1), 0u);
  EXPECT_EQ(win::GetCursor(), 0u);
  win::MessageBeep(0);
  EXPECT_EQ(win::BeepCount(), 0);
  EXPECT_EQ(win::CaretState().Owner, 0u);
}

}  // namespace
