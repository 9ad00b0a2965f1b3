/*
 * Exercises invalidation, painting, clipping and device contexts against a headless backend, with
 * windows that draw nothing themselves. Tests typically build THeadless first and the windows
 * second, so the windows are destroyed before the backend they live on. A first Pump, often
 * followed by ValidateAll or a clearing of the logs, removes what creation left dirty; what
 * follows is then due to the calls under test. Results are read from three places: the paint state
 * in the window's record, the backend's list of reported invalidations, and the pixels of the
 * top-level window's image.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/cursor.h"
#include "platform/win/headless/headless.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "tests/platform/win/paint_fixture.h"

using namespace win;
using namespace paint_test;

namespace {

// Returns the live state in the window's record, not a snapshot, so an expectation has to read it
// after the call it checks. Wnd must name an existing window, because the record is dereferenced
// without a test.
const TWindowPaintState& PaintOf(HWND Wnd) { return FindWindowRecord(Wnd)->Paint; }

// Gives the bounding box of the update region, which cannot tell an L shape from a full rectangle;
// tests that care about the shape use GetUpdateRgn. The false keeps the query from sending
// WM_ERASEBKGND.
TRect UpdateBox(HWND Wnd) {
  TRect r;
  GetUpdateRect(Wnd, &r, false);
  return r;
}

// Makes a window and its descendants clean without painting them. RDW_VALIDATE alone would leave
// the frame dirty, and would stop at the children of a WS_CLIPCHILDREN parent, as the table in
// RedrawWindowFlags shows; hence the extra flags.
void ValidateAll(HWND Wnd) {
  RedrawWindow(Wnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
}

}  // namespace

TEST(PaintInvalidate, UpdateRegionIsClippedToTheClientAreaAndReported) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  // Creating and first painting the window may report areas too, and the count below must be that
  // of a single call.
  H.ClearInvalidations();

  // Sticks out by five pixels at the left and top of a 40 by 30 client area, so {-5, -5, 10, 10}
  // is cut to {0, 0, 10, 10}, both in the region and in the report.
  const TRect r{-5, -5, 10, 10};
  EXPECT_TRUE(InvalidateRect(w, &r, true));
  EXPECT_EQ(UpdateBox(w), (TRect{0, 0, 10, 10}));
  EXPECT_TRUE(PaintOf(w).Erase);
  ASSERT_EQ(H.Invalidations().size(), 1u);
  EXPECT_EQ(H.Invalidations()[0].Wnd, w);
  EXPECT_EQ(H.Invalidations()[0].Rect, (TRect{0, 0, 10, 10}));
  EXPECT_TRUE(H.Invalidations()[0].Erase);

  // Outside the client area there is nothing to invalidate.
  const TRect outside{50, 50, 60, 60};
  // Drops the 10 by 10 area left from above, together with its erase mark; otherwise the two last
  // checks would see the old area and not the effect of the outside one.
  ValidateRect(w, nullptr);
  InvalidateRect(w, &outside, false);
  TRect box;
  EXPECT_FALSE(GetUpdateRect(w, &box, false));
  EXPECT_FALSE(PaintOf(w).Erase);
}

// Cells invalidated one at a time, as a key's move does: the update region is the union of
// the parts inside the client, never the box around them.
TEST(PaintInvalidate, AreasInvalidatedOneByOneAddUpToTheirUnionWithinTheClient) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  ValidateAll(w);
  // The third cell lies inside the first and adds nothing. The fourth crosses the client's corner
  // and is cut to {35, 25, 40, 30}, which is what stretches the box to the full 40 by 30.
  const TRect cells[] = {{0, 0, 10, 10}, {20, 20, 30, 30}, {2, 2, 8, 8}, {35, 25, 60, 60}};
  for (const TRect& cell : cells) InvalidateRect(w, &cell, false);
  gfx::TRegion region;
  EXPECT_EQ(GetUpdateRgn(w, &region, false), gfx::COMPLEXREGION);
  EXPECT_EQ(region.Box(), (TRect{0, 0, 40, 30}));
  // The last three points lie within the box but in no cell: (34, 26) is one pixel left of the cut
  // corner cell, and (0, 29) is below the first cell. A region kept as a box would fail on them.
  for (const auto& [x, y, in] : {std::tuple{5, 5, true}, std::tuple{25, 25, true}, std::tuple{39, 29, true},
                                  std::tuple{15, 15, false}, std::tuple{34, 26, false}, std::tuple{0, 29, false}})
    EXPECT_EQ(region.Contains(x, y), in) << x << ", " << y;
}

// A cell invalidated again by a later step of the same move: whether the area is already
// inside the region (whole, across bands, or only in part), each invalidation is reported
// and the region stays the union.
TEST(PaintInvalidate, RepeatedAreasLeaveTheUnionAndAreStillReported) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  ValidateAll(w);
  H.ClearInvalidations();
  // Two bands of different width, 20 over 30, so the region is no plain rectangle and the repeats
  // can cross the seam at y = 10.
  const TRect first[] = {{0, 0, 20, 10}, {0, 10, 30, 20}};
  for (const TRect& cell : first) InvalidateRect(w, &cell, false);
  // The first three lie inside the region: one equals a band, two span both bands. {25, 5, 30, 15}
  // has its upper half outside, since the top band ends at x = 20, and {0, 20, 5, 25} is wholly
  // below.
  const TRect repeats[] = {{0, 0, 20, 10}, {5, 5, 15, 15}, {0, 0, 20, 20}, {25, 5, 30, 15}, {0, 20, 5, 25}};
  const bool grows[] = {false, false, false, true, true};
  gfx::TRegion before;
  GetUpdateRgn(w, &before, false);
  for (std::size_t i = 0; i < std::size(repeats); ++i) {
    InvalidateRect(w, &repeats[i], false);
    gfx::TRegion after;
    GetUpdateRgn(w, &after, false);
    // Compares the region before and after the step, so a repeat that adds nothing must leave an
    // equal region, however its rectangles are stored.
    EXPECT_EQ(after == before, !grows[i]) << i;
    for (int y = repeats[i].Top; y < repeats[i].Bottom; ++y)
      for (int x = repeats[i].Left; x < repeats[i].Right; ++x) ASSERT_TRUE(after.Contains(x, y)) << i;
    // A point of the client area that no rectangle touches; it would show a region that grew to
    // the whole client.
    EXPECT_FALSE(after.Contains(35, 2)) << i;
    // The next repeat is measured against the union so far, not against the two starting bands.
    before = after;
  }
  // Seven reports for seven calls: the three repeats that change nothing are reported as well.
  EXPECT_EQ(H.Invalidations().size(), std::size(first) + std::size(repeats));
}

// The child keeps its own WS_VISIBLE style here; it refuses the invalidation because its parent is
// hidden. So the check has to go up the parent chain and not stop at the window itself.
TEST(PaintInvalidate, HiddenWindowsTakeNoInvalidation) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200});
  HWND child = P.Make({10, 10, 50, 50}, parent);
  H.Pump();
  ShowWindow(parent, SW_HIDE);
  // Comes after the hiding, so that reports made by ShowWindow do not count.
  H.ClearInvalidations();

  InvalidateRect(child, nullptr, true);
  InvalidateRect(parent, nullptr, true);
  EXPECT_TRUE(PaintOf(child).Update.IsEmpty());
  EXPECT_TRUE(PaintOf(parent).Update.IsEmpty());
  EXPECT_TRUE(H.Invalidations().empty());
}

TEST(PaintInvalidate, ValidateRectRemovesOnlyItsPart) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  InvalidateRect(w, nullptr, true);
  const TRect left{0, 0, 20, 30};
  // Takes the left half out of {0, 0, 40, 30}, which leaves {20, 0, 40, 30}. The erase mark
  // belongs to the window as a whole and stays while some of the region is left.
  ValidateRect(w, &left);
  EXPECT_EQ(UpdateBox(w), (TRect{20, 0, 40, 30}));
  EXPECT_TRUE(PaintOf(w).Erase);

  gfx::TRegion region;
  EXPECT_EQ(GetUpdateRgn(w, &region, false), gfx::SIMPLEREGION);
  EXPECT_EQ(region.Box(), (TRect{20, 0, 40, 30}));
  // Validates with the very region just read, so nothing remains. The next GetUpdateRgn overwrites
  // the same object with the empty result, and the erase mark goes with the last area.
  ValidateRgn(w, &region);
  EXPECT_EQ(GetUpdateRgn(w, &region, false), gfx::NULLREGION);
  EXPECT_FALSE(PaintOf(w).Erase);
}

// One RedrawWindow call on the parent, with no rectangle or region, and the state expected
// afterwards. The Parent fields after Flags are compared with the parent's record, ChildUpdate
// with whether the child has an update region.
struct TRedrawCase {
  const char* Name;
  // Decides whether the parent gets WS_CLIPCHILDREN. Without it an invalidation goes on into the
  // child even when RDW_ALLCHILDREN is not given.
  bool ParentClipsChildren;
  bool StartDirty;  // parent and child invalidated with erase and frame first
  UINT Flags;
  bool ParentUpdate;
  bool ParentErase;
  bool ParentFrame;
  bool ChildUpdate;
};

TEST(PaintRedraw, RedrawWindowFlags) {
  // The validating rows start dirty, since a clean window could not show what is kept.
  // RDW_VALIDATE clears region and erase mark but leaves the frame, which needs RDW_NOFRAME.
  // RDW_NOERASE by itself drops the erase mark and nothing else, so the update region and the
  // dirty frame are still expected.
  const TRedrawCase cases[] = {
      {"invalidate", true, false, RDW_INVALIDATE, true, false, false, false},
      {"invalidate erase", true, false, RDW_INVALIDATE | RDW_ERASE, true, true, false, false},
      {"invalidate frame", true, false, RDW_INVALIDATE | RDW_FRAME, true, false, true, false},
      {"all children", true, false, RDW_INVALIDATE | RDW_ALLCHILDREN, true, false, false, true},
      {"parent draws over children", false, false, RDW_INVALIDATE, true, false, false, true},
      {"no children", false, false, RDW_INVALIDATE | RDW_NOCHILDREN, true, false, false, false},
      {"validate keeps frame", true, true, RDW_VALIDATE, false, false, true, true},
      {"validate no frame", true, true, RDW_VALIDATE | RDW_NOFRAME, false, false, false, true},
      {"validate all children", true, true, RDW_VALIDATE | RDW_ALLCHILDREN, false, false, true, false},
      {"no erase", true, true, RDW_NOERASE, true, false, true, true},
  };
  for (const TRedrawCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new backend and new windows for each row, so no dirt is carried from one to the next.
    headless::THeadless H;
    TPaintWindows P;
    HWND parent = P.Make({100, 100, 200, 200}, 0, c.ParentClipsChildren ? WS_CLIPCHILDREN : 0);
    HWND child = P.Make({10, 10, 50, 50}, parent);
    H.Pump();
    // Gives the rows without StartDirty a known clean start, frame included.
    ValidateAll(parent);
    if (c.StartDirty) RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);

    EXPECT_TRUE(RedrawWindow(parent, nullptr, nullptr, c.Flags));
    EXPECT_EQ(!PaintOf(parent).Update.IsEmpty(), c.ParentUpdate);
    EXPECT_EQ(PaintOf(parent).Erase, c.ParentErase);
    EXPECT_EQ(PaintOf(parent).FrameDirty, c.ParentFrame);
    EXPECT_EQ(!PaintOf(child).Update.IsEmpty(), c.ChildUpdate);
  }
}

TEST(PaintRedraw, ChildrenAreInvalidatedInTheirOwnCoordinates) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200});
  HWND child = P.Make({10, 10, 50, 50}, parent);
  HWND away = P.Make({60, 60, 90, 90}, parent);
  H.Pump();
  ValidateAll(parent);
  // The child starts at (10, 10), so it shares {10, 10, 20, 20} with this area, which is {0, 0,
  // 10, 10} in its own coordinates. The window at (60, 60) is not touched. The parent has no
  // WS_CLIPCHILDREN, so the plain InvalidateRect reaches its children.
  const TRect r{0, 0, 20, 20};
  InvalidateRect(parent, &r, false);
  EXPECT_EQ(UpdateBox(child), (TRect{0, 0, 10, 10}));
  EXPECT_TRUE(PaintOf(away).Update.IsEmpty());
}

TEST(PaintRedraw, UpdateNowPaintsBeforeTheQueueRuns) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200}, 0, WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 50, 50}, parent);
  H.Pump();
  // The first Pump may have painted both windows; the log has to start empty for the receivers
  // below.
  P.Seen.clear();

  // No Pump follows, so the WM_PAINT seen must have been sent inside the call. The child stays out
  // because the parent clips its children and RDW_ALLCHILDREN is missing.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(P.Receivers(WM_PAINT), std::vector<HWND>{parent});
  EXPECT_TRUE(PaintOf(parent).Update.IsEmpty());

  P.Seen.clear();
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(P.Receivers(WM_PAINT), (std::vector<HWND>{parent, child}));
  EXPECT_EQ(P.Receivers(WM_NCPAINT), (std::vector<HWND>{parent, child}));
  // Both were painted and their frames drawn, so nothing is left for the message loop to pick up.
  EXPECT_EQ(FindWindowToPaint(0), 0u);
}

TEST(PaintRedraw, UpdateWindowPaintsTheWindowThenItsChildren) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200}, 0, WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 50, 50}, parent);
  HWND clean = P.Make({60, 60, 90, 90}, parent);
  H.Pump();
  P.Seen.clear();

  // With nothing dirty the call still succeeds but sends no WM_PAINT.
  EXPECT_TRUE(UpdateWindow(parent));
  EXPECT_TRUE(P.Receivers(WM_PAINT).empty());

  // The child is made dirty first on purpose: the order of painting follows the tree, not the
  // order of the invalidations.
  InvalidateRect(child, nullptr, false);
  InvalidateRect(parent, nullptr, false);
  UpdateWindow(parent);
  EXPECT_EQ(P.Receivers(WM_PAINT), (std::vector<HWND>{parent, child}));
  EXPECT_EQ(P.Count(clean, WM_PAINT), 0u);
}

TEST(PaintRedraw, SetRedrawFalseSuppressesInvalidationAndPaint) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200}, 0, WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 50, 50}, parent);
  H.Pump();
  // Dirt from before the switch, which must be held back and not lost; invalidations made after it
  // are dropped.
  InvalidateRect(child, nullptr, true);
  SendMessage(parent, WM_SETREDRAW, 0, 0);
  H.ClearInvalidations();
  P.Seen.clear();

  InvalidateRect(parent, nullptr, true);
  InvalidateRect(child, nullptr, true);
  EXPECT_TRUE(PaintOf(parent).Update.IsEmpty());
  EXPECT_TRUE(H.Invalidations().empty());
  // What was dirty before waits: nothing under the switched-off window paints.
  EXPECT_EQ(FindWindowToPaint(0), 0u);
  UpdateWindow(parent);
  H.Pump();
  EXPECT_TRUE(P.Receivers(WM_PAINT).empty());
  // Drawing does not land either.
  Fill(parent, {0, 0, 100, 100}, kRed);
  // The image still has its white start, because the windows paint nothing and the red fill was
  // clipped away.
  EXPECT_EQ(WindowImage(parent)->Pixel(0, 0), kWhite);

  SendMessage(parent, WM_SETREDRAW, 1, 0);
  // Marks the tree again, since the invalidations made while redrawing was off were not stored.
  // The child needs RDW_ALLCHILDREN here, as the parent clips its children.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  H.Pump();
  EXPECT_EQ(P.Receivers(WM_PAINT), (std::vector<HWND>{parent, child}));
}

TEST(PaintFind, ParentsBeforeChildrenAndOnlyWhatCanPaint) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200}, 0, WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 50, 50}, parent);
  HWND grandchild = P.Make({5, 5, 20, 20}, child);
  H.Pump();
  EXPECT_EQ(FindWindowToPaint(0), 0u);

  InvalidateRect(grandchild, nullptr, false);
  InvalidateRect(parent, nullptr, false);
  EXPECT_EQ(FindWindowToPaint(0), parent);
  // A window given as argument limits the search to what lies in it, so the dirty parent is passed
  // over.
  EXPECT_EQ(FindWindowToPaint(child), grandchild);
  // Cleans the parent alone, because it has WS_CLIPCHILDREN; the grandchild is still dirty and
  // comes up next.
  ValidateRect(parent, nullptr);
  EXPECT_EQ(FindWindowToPaint(0), grandchild);

  // A dirty frame alone asks for painting too.
  ValidateRect(grandchild, nullptr);
  // Leaves the child with a dirty frame and no update region: the frame is marked here, and the
  // ValidateRect that follows clears the region but not the frame.
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  ValidateRect(child, nullptr);
  EXPECT_EQ(FindWindowToPaint(0), child);
  P.Seen.clear();
  // Sends the single WM_NCPAINT and clears the frame mark, after which the search finds nothing.
  PaintFrameIfDirty(FindWindowRecord(child));
  EXPECT_EQ(P.Count(child, WM_NCPAINT), 1u);
  EXPECT_EQ(FindWindowToPaint(0), 0u);

  // The paint lock holds back the locked window and what is inside it.
  InvalidateRect(child, nullptr, false);
  // One window can be locked at a time, so the second request is refused until a call with 0
  // releases the first.
  EXPECT_TRUE(LockWindowUpdate(parent));
  EXPECT_FALSE(LockWindowUpdate(child));
  EXPECT_EQ(FindWindowToPaint(0), 0u);
  EXPECT_TRUE(LockWindowUpdate(0));
  // The parent is found although the child was the one invalidated: releasing the lock makes the
  // locked window itself dirty.
  EXPECT_EQ(FindWindowToPaint(0), parent);

  // Minimised windows do not paint.
  H.Pump();
  ShowWindow(parent, SW_MINIMIZE);
  InvalidateRect(child, nullptr, false);
  EXPECT_EQ(FindWindowToPaint(0), 0u);
}

TEST(PaintFind, TopLevelWindowsInZOrder) {
  headless::THeadless H;
  TPaintWindows P;
  HWND first = P.Make({100, 100, 200, 200});
  HWND second = P.Make({300, 100, 400, 200});
  H.Pump();
  InvalidateRect(first, nullptr, false);
  InvalidateRect(second, nullptr, false);
  // Compares with the front of the system's own top-level list, so the test does not depend on
  // which of the two windows ended up in front.
  EXPECT_EQ(FindWindowToPaint(0), System().TopLevels.front());
  H.Pump();
  EXPECT_EQ(FindWindowToPaint(0), 0u);
}

TEST(PaintCycle, BeginPaintClipsToTheUpdateRegionAndValidates) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  const TRect dirty{0, 0, 10, 10};
  InvalidateRect(w, &dirty, false);

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.hdc, dc);
  EXPECT_EQ(ps.rcPaint, dirty);
  EXPECT_FALSE(ps.fErase);
  EXPECT_EQ(WindowFromDC(dc), w);
  // The region is emptied by BeginPaint already, not by EndPaint; an invalidation made during
  // painting would therefore count for the next round.
  EXPECT_TRUE(PaintOf(w).Update.IsEmpty());
  // Fills the whole client area, but the DC is clipped to the update region: (9, 9) is the last
  // red pixel and (10, 9) stays white.
  dc->FillRect({0, 0, 40, 30}, Solid(kRed));
  EndPaint(w, ps);

  const gfx::TSurface* image = WindowImage(w);
  EXPECT_EQ(image->Pixel(0, 0), kRed);
  EXPECT_EQ(image->Pixel(9, 9), kRed);
  EXPECT_EQ(image->Pixel(10, 9), kWhite);
  EXPECT_EQ(image->Pixel(30, 20), kWhite);
  // EndPaint ends the tie between DC and window, so the pointer kept from before belongs to no
  // window now.
  EXPECT_EQ(WindowFromDC(dc), 0u);
}

TEST(PaintCycle, EraseMessageCarriesTheDCAndDecidesFErase) {
  // An answer of 1 means the background was erased, so fErase is false; 0 leaves the erasing to
  // the painting code, so fErase is true. In both cases the erase mark itself is used up.
  for (LRESULT answer : {LRESULT(1), LRESULT(0)}) {
    SCOPED_TRACE(answer);
    headless::THeadless H;
    TPaintWindows P;
    HWND w = P.Make({100, 100, 140, 130});
    H.Pump();
    WPARAM erasedWith = 0;
    P.Handler = [&](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) {
      if (Msg != WM_ERASEBKGND) return false;
      erasedWith = WParam;
      Result = answer;
      return true;
    };
    InvalidateRect(w, nullptr, true);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, ps);
    EXPECT_EQ(erasedWith, reinterpret_cast<WPARAM>(dc));
    EXPECT_EQ(ps.fErase, answer == 0);
    EXPECT_FALSE(PaintOf(w).Erase);
    EndPaint(w, ps);

    // Without the erase mark there is no WM_ERASEBKGND.
    P.Seen.clear();
    InvalidateRect(w, nullptr, false);
    BeginPaint(w, ps);
    EndPaint(w, ps);
    EXPECT_EQ(P.Count(w, WM_ERASEBKGND), 0u);
  }
}

TEST(PaintCycle, CaretIsHiddenWhilePainting) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
  ShowCaret(w);
  ASSERT_TRUE(CaretState().Visible);

  InvalidateRect(w, nullptr, false);
  PAINTSTRUCT ps;
  BeginPaint(w, ps);
  // BeginPaint takes a visible caret off and EndPaint puts it back, so the caret's pixels do not
  // mix with what is painted.
  EXPECT_FALSE(CaretState().Visible);
  EndPaint(w, ps);
  EXPECT_TRUE(CaretState().Visible);
  DestroyCaret();
}

TEST(PaintDC, ChildDCDrawsAtTheChildsPlaceWithinItsParent) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 160, 160});
  // Reaches past the parent's right edge.
  HWND child = P.Make({40, 10, 80, 30}, parent);
  H.Pump();
  // The child covers x 40 to 80 of a parent 60 wide, so half of this fill is cut off. It lands in
  // the parent's image at {40, 10, 60, 30}; the child has no wider image of its own.
  Fill(child, {0, 0, 40, 20}, kBlue);
  const gfx::TSurface* image = WindowImage(parent);
  EXPECT_EQ(image->Pixel(40, 10), kBlue);
  EXPECT_EQ(image->Pixel(59, 29), kBlue);
  EXPECT_EQ(image->Pixel(39, 10), kWhite);
  EXPECT_EQ(image->Pixel(40, 30), kWhite);
  EXPECT_EQ(image->Width(), 60);
}

// The styles of one run and who may draw over whom: a parent without WS_CLIPCHILDREN covers its
// children, and a lower sibling without WS_CLIPSIBLINGS covers the one above it.
struct TClipCase {
  const char* Name;
  DWORD ParentStyle;
  DWORD LowerSiblingStyle;
  bool ParentCoversChild;
  bool LowerCoversUpper;
};

TEST(PaintDC, ClipChildrenAndClipSiblings) {
  const TClipCase cases[] = {
      {"clip children", WS_CLIPCHILDREN, 0, false, true},
      {"parent draws over children", 0, 0, true, true},
      {"clip siblings", WS_CLIPCHILDREN, WS_CLIPSIBLINGS, false, false},
  };
  for (const TClipCase& c : cases) {
    SCOPED_TRACE(c.Name);
    headless::THeadless H;
    TPaintWindows P;
    HWND parent = P.Make({100, 100, 200, 200}, 0, c.ParentStyle);
    // Created first: the upper sibling is made later and lies on top.
    HWND lower = P.Make({10, 10, 50, 50}, parent, c.LowerSiblingStyle);
    HWND upper = P.Make({30, 30, 70, 70}, parent);
    H.Pump();
    ASSERT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
    // Drawn from the top down, so that each later fill could overwrite the earlier ones and just
    // the clipping prevents it. The samples lie in the parent alone (5, 5), the lower child (15,
    // 15), the overlap {30, 30, 50, 50} (45, 45) and the upper child (65, 65).
    Fill(upper, {0, 0, 40, 40}, kGreen);
    Fill(lower, {0, 0, 40, 40}, kBlue);
    Fill(parent, {0, 0, 100, 100}, kRed);
    const gfx::TSurface* image = WindowImage(parent);
    EXPECT_EQ(image->Pixel(5, 5), kRed);
    EXPECT_EQ(image->Pixel(15, 15), c.ParentCoversChild ? kRed : kBlue);
    EXPECT_EQ(image->Pixel(45, 45), c.ParentCoversChild ? kRed : (c.LowerCoversUpper ? kBlue : kGreen));
    EXPECT_EQ(image->Pixel(65, 65), c.ParentCoversChild ? kRed : kGreen);
  }
}

TEST(PaintDC, WindowDCReachesTheFrameAndTheRegionLimitsDrawing) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130}, 0, WS_BORDER);
  H.Pump();
  TRect client;
  GetClientRect(w, client);
  // The border has to take some width, otherwise the window DC and the client DC would draw on the
  // same area.
  ASSERT_LT(client.Width(), 40);

  Fill(w, {0, 0, 40, 30}, kRed, true);
  EXPECT_EQ(WindowImage(w)->Pixel(0, 0), kRed);

  // Same rectangle through a client DC: it starts inside the border, so the corner keeps its red.
  Fill(w, {0, 0, 40, 30}, kBlue);
  EXPECT_EQ(WindowImage(w)->Pixel(0, 0), kRed);
  EXPECT_EQ(WindowImage(w)->Pixel(20, 15), kBlue);

  // The region is in window coordinates and ends before x = 20, so the next fill reaches pixel 19
  // and leaves pixel 20 blue. It limits the window DC too.
  SetWindowRgn(w, gfx::CreateRectRgn(0, 0, 20, 30), false);
  Fill(w, {0, 0, 40, 30}, kGreen, true);
  EXPECT_EQ(WindowImage(w)->Pixel(19, 15), kGreen);
  EXPECT_EQ(WindowImage(w)->Pixel(20, 15), kBlue);
}

TEST(PaintDC, ADCOfADestroyedWindowIsHarmless) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  // The DC outlives its window until ReleaseDC: it loses the window, still accepts drawing calls,
  // and is given back once. The second release answers 0.
  DestroyWindow(w);
  EXPECT_EQ(WindowFromDC(dc), 0u);
  dc->FillRect({0, 0, 40, 30}, Solid(kRed));
  EXPECT_EQ(ReleaseDC(w, dc), 1);
  EXPECT_EQ(ReleaseDC(w, dc), 0);
}

TEST(PaintDC, ScreenDCDrawsOnItsOwnImage) {
  headless::THeadless H;
  HDC dc = GetDC(HWND(0));
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), 0u);
  EXPECT_EQ(dc->GetDeviceCaps(gfx::HORZRES), 1280);
  dc->FillRect({0, 0, 10, 10}, Solid(kRed));
  EXPECT_EQ(dc->GetPixel(5, 5), kRed);
  EXPECT_EQ(ReleaseDC(HWND(0), dc), 1);
}

TEST(PaintArea, ScreenAreaInvalidatesClientAndFrameOfEveryWindowUnderIt) {
  headless::THeadless H;
  TPaintWindows P;
  HWND covered = P.Make({100, 100, 200, 200});
  HWND framed = P.Make({100, 100, 200, 200}, 0, WS_BORDER | WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 40, 40}, framed);
  HWND other = P.Make({300, 300, 350, 350});
  H.Pump();
  TRect client;
  GetClientRect(framed, client);
  TPoint origin{0, 0};
  ClientToScreen(framed, origin);

  // Starts five pixels outside the client origin, so it touches the border and marks the frame,
  // and reaches 20 pixels into the client. The child at (10, 10) gets the remaining {0, 0, 10,
  // 10}, in spite of WS_CLIPCHILDREN.
  InvalidateScreenArea({origin.X - 5, origin.Y - 5, origin.X + 20, origin.Y + 20}, 0);
  EXPECT_EQ(UpdateBox(framed), (TRect{0, 0, 20, 20}));
  EXPECT_TRUE(PaintOf(framed).Erase);
  EXPECT_TRUE(PaintOf(framed).FrameDirty);
  EXPECT_EQ(UpdateBox(child), (TRect{0, 0, 10, 10}));
  EXPECT_TRUE(PaintOf(other).Update.IsEmpty());
  // A window under another shows nothing there, so it has nothing to draw again.
  EXPECT_TRUE(PaintOf(covered).Update.IsEmpty());

  H.Pump();
  // The second argument leaves out a window with its children, and also stops it from covering
  // others: the window beneath it now counts as seen and is invalidated.
  InvalidateScreenArea({0, 0, 1280, 1024}, framed);
  EXPECT_TRUE(PaintOf(framed).Update.IsEmpty());
  EXPECT_TRUE(PaintOf(child).Update.IsEmpty());
  EXPECT_FALSE(PaintOf(other).Update.IsEmpty());
  EXPECT_FALSE(PaintOf(covered).Update.IsEmpty());
}

TEST(PaintArea, WholeWindowInvalidationReachesVisibleChildren) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 200, 200}, 0, WS_CLIPCHILDREN);
  HWND child = P.Make({10, 10, 40, 40}, parent);
  HWND hidden = P.Make({50, 50, 60, 60}, parent);
  H.Pump();
  ShowWindow(hidden, SW_HIDE);
  // Hiding the child uncovers part of the parent; this Pump clears that before the call under
  // test.
  H.Pump();

  // Marks client area and frame of the window and goes down to its visible child, which gets its
  // full 30 by 30 area with the erase mark. The hidden one is skipped.
  InvalidateWholeWindow(FindWindowRecord(parent));
  EXPECT_EQ(UpdateBox(parent), (TRect{0, 0, 100, 100}));
  EXPECT_TRUE(PaintOf(parent).FrameDirty);
  EXPECT_EQ(UpdateBox(child), (TRect{0, 0, 30, 30}));
  EXPECT_TRUE(PaintOf(child).Erase);
  EXPECT_TRUE(PaintOf(hidden).Update.IsEmpty());
}
