// The column drag's windows: the title window's fly-in and fly-out on the virtual clock, the
// move point under it, and the title it paints with the count of selected columns.

#include <gtest/gtest.h>

#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/columns/title_drag_win.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/rtl/scope.h"
#include "platform/win/window.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace {

using namespace vd;
using vd_test::TBoundGridTest;

// The defaulted equality lets a test compare a whole vector of frames in one expectation, so the
// number and order of the frames count as much as their values.
struct TFrame {
  gfx::TRect Bounds;
  int Alpha;
  bool operator==(const TFrame&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it reports a mismatch, so it has to stay
// in the same namespace as TFrame.
void PrintTo(const TFrame& F, std::ostream* Os) {
  *Os << "(" << F.Bounds.Left << "," << F.Bounds.Top << "," << F.Bounds.Right << "," << F.Bounds.Bottom
      << " alpha " << F.Alpha << ")";
}

// Writes down every frame it shows: where it was and how opaque.
class TRecordingDragWin : public TDBGridTitleDragWin {
 public:
  explicit TRecordingDragWin(rtl::TComponent* AOwner) : TDBGridTitleDragWin(AOwner) {}
  std::vector<TFrame> Frames;

 protected:
  // The frame is noted before the inherited painting, and only when a paint happens: a move or
  // alpha change without a repaint leaves no entry.
  void Paint() override {
    Frames.push_back({BoundsRect(), AlphaBlendValue()});
    TDBGridTitleDragWin::Paint();
  }
};

// Writes down the mapping each title is drawn through.
class TMappingGridVd : public TCustomDBGridVd {
 public:
  explicit TMappingGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  struct TMapping {
    int Mode;
    gfx::TPoint Org;
    gfx::TSize Ext;
  };
  std::vector<TMapping> Mappings;

  void DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                            TDBGridDrawTitleCellParamsVd* Params) override {
    // The mapping is read before the inherited drawing, so the entry holds what the caller had set
    // up on the canvas for this title.
    gfx::HDC dc = ACanvas->Handle();
    Mappings.push_back({dc->MapMode(), dc->WindowOrg(), dc->WindowExt()});
    TCustomDBGridVd::DefaultDrawTitleCell(ACanvas, ARect, Params);
  }
};

// The drag window draws its title through the grid's DefaultDrawTitleCell, so the fixture's grid
// is the recording one and the right-to-left test can inspect the mapping.
class TitleDragWin : public TBoundGridTest<TMappingGridVd> {
 protected:
  TitleDragWin() {
    Win = rtl::Create<TRecordingDragWin>(Owner);
    // Tests change both animation times on the grid's style object; the values found here are
    // written back by the destructor.
    TDBGridVdStyle* style = Grid->Style();
    SavedStart = style->TitleStartColumnMovingAnimationTime();
    SavedFinish = style->TitleFinishColumnMovingAnimationTime();
  }
  ~TitleDragWin() override {
    Grid->Style()->SetTitleStartColumnMovingAnimationTime(SavedStart);
    Grid->Style()->SetTitleFinishColumnMovingAnimationTime(SavedFinish);
    // The test without animation time leaves the clock advancing by 10, so the advance is stopped
    // here for every test.
    H.Clock().SetAutoAdvance(0);
  }

  rtl::TObject* Title(int Index) const { return Grid->Columns()->Columns(Index)->Title(); }
  void SetTimes(rtl::Cardinal Start, rtl::Cardinal Finish) {
    Grid->Style()->SetTitleStartColumnMovingAnimationTime(Start);
    Grid->Style()->SetTitleFinishColumnMovingAnimationTime(Finish);
  }
  // The drag window painted into a bitmap of its size, its drawing recorded.
  std::vector<gfx::TDrawRecord> PaintWin() {
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Win->Width(), Win->Height()));
    gfx::TDrawLog log;
    bmp->Canvas()->Handle()->SetRecorder(&log);
    Win->PaintTo(bmp->Canvas(), 0, 0);
    // The log is declared after the bitmap and is destroyed first, so the recorder is detached
    // before the bitmap's handle could be left pointing at a dead log.
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    return log.Records();
  }

  TRecordingDragWin* Win = nullptr;
  rtl::Cardinal SavedStart = 0;
  rtl::Cardinal SavedFinish = 0;
};

TEST_F(TitleDragWin, IsMadeTransparentToNothingWithItsMovePointUnder) {
  EXPECT_EQ(Win->MovePointPos(), 5);
  EXPECT_EQ(Win->MovePointSize(), 4);
  EXPECT_EQ(Win->AlphaBlendValue(), 255);
  EXPECT_FALSE(Win->AlphaBlend());
  EXPECT_EQ(Win->Color(), gfx::clWindow);
  EXPECT_FALSE(Win->ControlStyle().Contains(ui::csOpaque));
  TDBGridMovePointVd* point = Win->MovePoint();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Owner(), Win);
  EXPECT_EQ(point->Left(), 7);
  EXPECT_EQ(point->Top(), 4);
  EXPECT_TRUE(point->TransparentColor());
  EXPECT_EQ(point->TransparentColorValue(), gfx::clWhite);
  EXPECT_FALSE(point->DropShadow());
  EXPECT_TRUE(Win->DropShadow());
}

TEST_F(TitleDragWin, TheMovePointHangsUnderTheWindowAtThePositionAskedAndShowsWithIt) {
  Win->StartShow(Title(1), gfx::TPoint(200, 150), 80, 20, 230, 40);
  TDBGridMovePointVd* point = Win->MovePoint();
  EXPECT_TRUE(Win->Visible());
  EXPECT_TRUE(point->Visible());
  EXPECT_EQ(Win->BoundsRect(), gfx::TRect(200, 150, 280, 170));
  // The point is 7 wide and centred on the asked position: 230 - 3 = 227 to 234. It starts at the
  // window's bottom edge, 170, and is 5 taller than the size asked: 40 + 5 = 45, down to 215.
  EXPECT_EQ(point->BoundsRect(), gfx::TRect(227, 170, 234, 215));
  EXPECT_EQ(point->ForePaintColor(), gfx::cl3DDkShadow);
  EXPECT_EQ(point->LineColor(), gfx::cl3DDkShadow);

  // The last two arguments are the move point's position and size, so one call moves both windows:
  // the point's top becomes 160 + 24 = 184 and its bottom 184 + 10 + 5 = 199.
  Win->SetBounds(210, 160, 80, 24, 260, 10);
  EXPECT_EQ(point->BoundsRect(), gfx::TRect(257, 184, 264, 199));
  Win->SetVisible(false);
  EXPECT_FALSE(point->Visible());
}

TEST_F(TitleDragWin, WithNoAnimationTimeItShowsAndHidesAtOnce) {
  SetTimes(0, 0);
  H.Clock().SetAutoAdvance(10);
  Win->StartShowAnimated(Title(0), gfx::TRect(0, 0, 50, 18), gfx::TPoint(300, 200), 60, 20, 310, 30);
  EXPECT_TRUE(Win->Visible());
  EXPECT_EQ(Win->BoundsRect(), gfx::TRect(300, 200, 360, 220));
  EXPECT_EQ(Win->AlphaBlendValue(), 255);
  EXPECT_EQ(Win->MovePoint()->BoundsRect(), gfx::TRect(307, 220, 314, 255));
  // An alpha between the two ends would mean that a zero time still ran a step of the fade.
  for (const TFrame& frame : Win->Frames) {
    EXPECT_TRUE(frame.Alpha == 0 || frame.Alpha == 255);
  }

  Win->HideAnimated(gfx::TRect(0, 0, 60, 20));
  EXPECT_FALSE(Win->Visible());
  EXPECT_FALSE(Win->MovePoint()->Visible());
  EXPECT_EQ(Win->AlphaBlendValue(), 255);
  // Hiding keeps the bounds the window was shown at; the target rectangle does not become its
  // position.
  EXPECT_EQ(Win->BoundsRect(), gfx::TRect(300, 200, 360, 220));
}

TEST_F(TitleDragWin, TheFlyInMovesAndFadesWithTheClockAndEndsAtTheMouse) {
  SetTimes(120, 100);
  H.Clock().SetAutoAdvance(30);
  Win->StartShowAnimated(Title(0), gfx::TRect(100, 100, 140, 120), gfx::TPoint(200, 300), 60, 30, 210, 30);
  H.Clock().SetAutoAdvance(0);
  // The clock moves 30 of 120 per step, and each edge and the alpha go linearly from start to end,
  // fractions dropped. At a quarter, the left edge is 100 + 100/4 = 125, the bottom 120 + 210/4 =
  // 172.5, giving 172, and the alpha 255/4 = 63.75, giving 63.
  const std::vector<TFrame> expected{
      {{200, 300, 260, 330}, 0},    // shown at the mouse, transparent
      {{125, 150, 170, 172}, 63},   // a quarter
      {{150, 200, 200, 225}, 127},  // half
      {{175, 250, 230, 277}, 191},  // three quarters
      {{200, 300, 260, 330}, 255},  // the end
  };
  EXPECT_EQ(Win->Frames, expected);
  EXPECT_EQ(Win->MovePoint()->BoundsRect(), gfx::TRect(207, 330, 214, 365));
}

TEST_F(TitleDragWin, TheFlyOutHeadsForTheTargetThenHidesAndTurnsOpaqueAgain) {
  // With no start time the window is shown at its final place at once, so the empty source
  // rectangle plays no part; clearing the frames then leaves only those of the fly-out.
  SetTimes(0, 100);
  Win->StartShowAnimated(Title(0), gfx::TRect(), gfx::TPoint(200, 300), 60, 30, 210, 30);
  Win->Frames.clear();
  H.Clock().SetAutoAdvance(50);
  Win->HideAnimated(gfx::TRect(300, 100, 340, 120));
  H.Clock().SetAutoAdvance(0);
  // One step of 50 out of 100 gives a single frame halfway: left (200 + 300)/2 = 250, top (300 +
  // 100)/2 = 200, alpha 127. The window hides without painting a frame at the target.
  EXPECT_EQ(Win->Frames, (std::vector<TFrame>{{{250, 200, 300, 225}, 127}}));
  EXPECT_FALSE(Win->Visible());
  EXPECT_EQ(Win->AlphaBlendValue(), 255);
}

// --- Painting.

std::vector<rtl::String> TextsOf(const std::vector<gfx::TDrawRecord>& Records) {
  // Texts keep their drawing order, so an expected list also fixes that the caption is drawn
  // before the badge's number.
  std::vector<rtl::String> texts;
  for (const gfx::TDrawRecord& r : Records)
    if (r.Kind == gfx::dkText) texts.push_back(r.Text);
  return texts;
}

TEST_F(TitleDragWin, ThreeSelectedColumnsShowACountedBadgeAndOneUnselectedColumnNone) {
  Grid->Columns()->Columns(0)->Title()->SetCaption(u"Alpha");
  Win->StartShow(Title(0), gfx::TPoint(100, 100), 90, 24, 120, 20);
  const std::vector<rtl::String> plain = TextsOf(PaintWin());
  EXPECT_EQ(plain, (std::vector<rtl::String>{u"Alpha"}));

  TDBGridVdSelectionCols* selected = Grid->SelectionVd()->Columns();
  for (int i = 0; i < 3; ++i) selected->Select(Grid->Columns()->Columns(i), true);
  ASSERT_EQ(selected->Count(), 3);
  // StartShow is not called again after the selection, so the new count has to reach the painting
  // of a window that is already shown.
  const std::vector<gfx::TDrawRecord> records = PaintWin();
  EXPECT_EQ(TextsOf(records), (std::vector<rtl::String>{u"Alpha", u"3"}));
  // The badge's frame sits two pixels from the top, its right edge two from the border.
  bool framed = false;
  // The window is 90 wide, so a right edge of 88 leaves the two pixels. The badge's left and
  // bottom edges are not checked.
  for (const gfx::TDrawRecord& r : records)
    if (r.Kind == gfx::dkFrame && r.Rect.Top == 2 && r.Rect.Right == 88) framed = true;
  EXPECT_TRUE(framed);
}

TEST_F(TitleDragWin, ARightToLeftGridPaintsTheTitleMirroredAndTheMappingComesBack) {
  Win->StartShow(Title(0), gfx::TPoint(100, 100), 90, 24, 120, 20);
  // Showing the window may already have painted the title; clearing makes the single expected
  // mapping the one from the next paint.
  Grid->Mappings.clear();
  PaintWin();
  ASSERT_EQ(Grid->Mappings.size(), 1u);
  EXPECT_EQ(Grid->Mappings[0].Org, gfx::TPoint(0, 0));

  Grid->SetBiDiMode(ui::bdRightToLeft);
  // The bitmap is kept by the test instead of using PaintWin, which frees its own on return,
  // because the handle is examined after the painting.
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Win->Width(), Win->Height()));
  Grid->Mappings.clear();
  Win->PaintTo(bmp->Canvas(), 0, 0);
  ASSERT_EQ(Grid->Mappings.size(), 1u);
  EXPECT_EQ(Grid->Mappings[0].Mode, gfx::MM_ANISOTROPIC);
  // An origin at the window's width with a negative extent turns the x axis round: in a viewport
  // 90 wide, logical 0 lands on the right edge and logical 90 on the left.
  EXPECT_EQ(Grid->Mappings[0].Org, gfx::TPoint(90, 0));
  EXPECT_EQ(Grid->Mappings[0].Ext, (gfx::TSize{-90, 24}));
  gfx::HDC dc = bmp->Canvas()->Handle();
  // The mapping belongs to the canvas handle, so without its return anything drawn there after the
  // title would be mirrored too.
  EXPECT_EQ(dc->MapMode(), gfx::MM_TEXT);
  EXPECT_EQ(dc->WindowOrg(), gfx::TPoint(0, 0));
}

}  // namespace
