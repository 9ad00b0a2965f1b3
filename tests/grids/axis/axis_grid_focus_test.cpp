// The axis grid's focus: taking it, whether the selection shows as active, and repainting
// only when that changes; its frame: the window styles and client area each border
// setting gives, the border it draws itself, and when a change recreates the window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "grids/axis/control_border.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

using namespace vd;

namespace {

// Counts how often the grid is entered, updates its selection state and makes its window, and
// holds these counts and the resulting frame against focus moves and border settings. The counting
// overrides pass each call on to the base class, so the behaviour under test stays the grid's. The
// fixture sets the grid beside a second box that takes the focus away. Border tests change
// properties, make sure the window exists again, and then read its styles, client area or painted
// pixels. The counters are never reset by the grid, so a test zeroes them or compares with a value
// taken earlier.
class TFocusGridVd : public vd_test::TTestAxisGridVd {
 public:
  explicit TFocusGridVd(rtl::TComponent* AOwner) : vd_test::TTestAxisGridVd(AOwner) {}
  void DoEnter() override {
    ++Enters;
    vd_test::TTestAxisGridVd::DoEnter();
  }
  // The grid's own answers, not the painting tests' stand-in.
  bool IsSelectionActive() override { return vd::TCustomDBAxisGridVd::IsSelectionActive(); }
  // The base test grid has a data member called SelectionActive that hides the method of that
  // name, so the call has to name the grid class. It reads the state the grid keeps, where
  // IsSelectionActive asks for the present one.
  bool Active() const { return vd::TCustomDBAxisGridVd::SelectionActive(); }
  void UpdateSelectionActive() override {
    ++SelectionUpdates;
    vd_test::TTestAxisGridVd::UpdateSelectionActive();
  }
  int SelectionUpdates = 0;
  int Enters = 0;
  // Includes the window made in the fixture's constructor, so only differences mean anything.
  int WindowsMade = 0;

 protected:
  void CreateWnd() override {
    ++WindowsMade;
    vd_test::TTestAxisGridVd::CreateWnd();
  }
};

class AxisGridFocus : public TStdTest {
 protected:
  AxisGridFocus() {
    Grid = Make<TFocusGridVd>(10, 10, 200, 100);
    Other = AddBox(Form, 250);
    Grid->HandleNeeded();
    H.Pump();
  }
  // Reads the bits of the live window rather than the grid's properties, which shows what a
  // setting really gave.
  win::DWORD ExStyle() const { return static_cast<win::DWORD>(win::GetWindowLongPtr(Grid->Handle(), win::GWL_EXSTYLE)); }
  win::DWORD Style() const { return static_cast<win::DWORD>(win::GetWindowLongPtr(Grid->Handle(), win::GWL_STYLE)); }
  // How far the client area lies inside the window on each side.
  gfx::TRect ClientInsets() const {
    // The client origin is turned into screen coordinates and compared with the window's
    // rectangle. With a window from 100 to 300 across, an origin at 102 and a client width of 196,
    // the left inset is 102 - 100 = 2 and the right one 300 - 102 - 196 = 2.
    gfx::TRect window;
    win::GetWindowRect(Grid->Handle(), window);
    gfx::TPoint origin{0, 0};
    win::ClientToScreen(Grid->Handle(), origin);
    return {origin.X - window.Left, origin.Y - window.Top, window.Right - origin.X - Grid->ClientWidth(),
            window.Bottom - origin.Y - Grid->ClientHeight()};
  }
  // The colour of a pixel of the grid's window (frame included) on the form's image.
  gfx::TColor WindowPixel(int X, int Y) const {
    // Both rectangles are in screen coordinates, so their difference is the grid's place on the
    // form's image. Window rectangles are needed because the border lies outside the client area.
    gfx::TRect grid, form;
    win::GetWindowRect(Grid->Handle(), grid);
    win::GetWindowRect(Form->Handle(), form);
    return win::WindowImage(Form->Handle())->Pixel(grid.Left - form.Left + X, grid.Top - form.Top + Y);
  }
  // Recreates the window even if the properties already had these values, so the caller starts
  // from a frame made with them. This also raises WindowsMade.
  void Flat(bool Ctl3D) {
    Grid->SetFlat(true);
    Grid->SetCtl3D(Ctl3D);
    Grid->RecreateWnd();
    Grid->HandleNeeded();
    H.Pump();
  }

  TFocusGridVd* Grid = nullptr;
  TBox* Other = nullptr;
};

TEST_F(AxisGridFocus, AcquireFocusAnswersWhetherTheCallerMayGoOn) {
  // Starting elsewhere makes the first call really move the focus; the second one finds it already
  // in the grid.
  Other->SetFocus();
  EXPECT_TRUE(Grid->AcquireFocus());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_TRUE(Grid->AcquireFocus());

  // Not allowed to take it, or unable to: the answer is yes and the focus stays.
  Other->SetFocus();
  Grid->SetAcquireFocusAllowed(false);
  EXPECT_TRUE(Grid->AcquireFocus());
  EXPECT_TRUE(Other->Focused());
  Grid->SetAcquireFocusAllowed(true);
  Grid->SetEnabled(false);
  EXPECT_TRUE(Grid->AcquireFocus());
  EXPECT_TRUE(Other->Focused());
  // Enabled again before the last part, since a disabled grid answers yes without trying and the
  // handler would never run.
  Grid->SetEnabled(true);

  // The focus did not stay: no.
  Grid->SetOnEnter([this](rtl::TObject*) { Other->SetFocus(); });
  // The handler passes the focus on while the grid is being entered, so the grid no longer has it
  // when the call answers.
  EXPECT_FALSE(Grid->AcquireFocus());
  EXPECT_TRUE(Other->Focused());
}

TEST_F(AxisGridFocus, TheSelectionIsActiveWhileTheFocusIsInTheGridOrAWindowInsideIt) {
  // This grid has no parent and no window was asked for, so the question must have an answer
  // without one.
  rtl::Owned<TFocusGridVd> windowless{rtl::Create<TFocusGridVd>(nullptr)};
  EXPECT_FALSE(windowless->IsSelectionActive());

  TBox* inside = AddBox(Grid, 5);
  Grid->SetFocus();
  EXPECT_TRUE(Grid->IsSelectionActive());
  EXPECT_TRUE(Grid->Active());
  inside->SetFocus();
  EXPECT_TRUE(Grid->IsSelectionActive());
  EXPECT_TRUE(Grid->Active());
  Other->SetFocus();
  EXPECT_FALSE(Grid->IsSelectionActive());
  EXPECT_FALSE(Grid->Active());

  // The in-place editor is a window inside the grid too; it shows only over a field.
  vd_test::TAxisTable table;
  table.DataSet->Open();
  Grid->SetDataSource(table.Source.get());
  // The grid outlives the local table. Locals are destroyed in reverse order, so this runs before
  // the table goes and the grid is not left bound to a dead source.
  rtl::ScopeExit unbind([this] { Grid->SetDataSource(nullptr); });
  Grid->AxisBars()->Clear();
  Grid->AddBar(u"b");
  SetGridOptionsVd(Grid, GetGridOptionsVd(Grid) + TGridOptionsVd{goEditingVd});
  Grid->SetFocus();
  Grid->ShowEditor();
  ASSERT_NE(Grid->InplaceEditor(), nullptr);
  ASSERT_TRUE(Grid->InplaceEditor()->Focused());
  EXPECT_TRUE(Grid->IsSelectionActive());
  // The editor holds the focus here, not the grid's own window, and the caller may still go on.
  EXPECT_TRUE(Grid->AcquireFocus());
}

TEST_F(AxisGridFocus, FocusMessagesRepaintOnlyWhenTheSelectionChangesState) {
  TBox* inside = AddBox(Grid, 5);
  Grid->SetFocus();
  // Within the grid the focus moves without the selection changing state.
  Grid->SelectionUpdates = 0;
  Grid->Enters = 0;
  inside->SetFocus();
  Grid->SetFocus();
  EXPECT_EQ(Grid->Enters, 0);
  EXPECT_EQ(Grid->SelectionUpdates, 0);
  EXPECT_TRUE(Grid->Active());
  // A focus notice that changes nothing repaints nothing.
  Grid->Perform(win::WM_KILLFOCUS, 0, 0);
  // The message is sent while the focus is still in the grid, so the state found equals the state
  // kept and there is nothing to update.
  EXPECT_EQ(Grid->SelectionUpdates, 0);

  Other->SetFocus();
  // At least one update is asked for, as the exact number does not matter; the zeroing that
  // follows lets the repeated message be checked for none.
  EXPECT_GE(Grid->SelectionUpdates, 1);
  EXPECT_FALSE(Grid->Active());
  Grid->SelectionUpdates = 0;
  Grid->Perform(win::WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(Grid->SelectionUpdates, 0);
}

TEST_F(AxisGridFocus, EachBorderSettingGivesItsFrameAndClientArea) {
  struct Case {
    const char* Name;
    bool Flat, Ctl3D;
    ui::TBorderStyle Style;
    gfx::TColor Color;
    TEdgeBorders Sides;
    bool ClientEdge;
    // In the order left, top, right, bottom. A system client edge takes 2 on each side, the grid's
    // own border 1 on each chosen side: red on the left and bottom gives {1, 0, 0, 1}.
    gfx::TRect Insets;
  };
  const TEdgeBorders all = kAllEdgeBorders;
  const Case cases[] = {
      {"raised grid, single", false, true, ui::bsSingle, gfx::clDefault, all, true, {2, 2, 2, 2}},
      {"raised grid, no border", false, true, ui::bsNone, gfx::clDefault, all, true, {2, 2, 2, 2}},
      {"flat 3D grid", true, true, ui::bsSingle, gfx::clDefault, all, false, {1, 1, 1, 1}},
      {"flat 3D grid, no border", true, true, ui::bsNone, gfx::clDefault, all, false, {0, 0, 0, 0}},
      {"flat plain grid", true, false, ui::bsSingle, gfx::clDefault, all, true, {2, 2, 2, 2}},
      {"flat plain grid, coloured sides", true, false, ui::bsSingle, gfx::clRed, {ebLeft, ebBottom}, false,
       {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetFlat(c.Flat);
    Grid->SetCtl3D(c.Ctl3D);
    Grid->SetBorderStyle(c.Style);
    Grid->Border()->SetColor(c.Color);
    Grid->Border()->SetEdgeBorders(c.Sides);
    // Measures each row on a window created with that row's settings, not on one adapted from the
    // row before.
    Grid->RecreateWnd();
    Grid->HandleNeeded();
    EXPECT_EQ((ExStyle() & win::WS_EX_CLIENTEDGE) != 0, c.ClientEdge);
    EXPECT_EQ(Style() & win::WS_BORDER, 0u);
    EXPECT_NE(Style() & win::WS_CLIPCHILDREN, 0u);
    EXPECT_EQ(ClientInsets(), c.Insets);
  }
}

TEST_F(AxisGridFocus, TheOwnBorderIsASunkenEdgeOrColouredLinesOnTheChosenSides) {
  Flat(true);
  gfx::TDrawLog log;
  // The image is handed out as const, but a recorder has to be attached to it to see what is
  // drawn.
  auto* image = const_cast<gfx::TSurface*>(win::WindowImage(Form->Handle()));
  image->SetRecorder(&log);
  // A first parameter of 1 asks for the whole frame to be painted instead of an update region.
  Grid->Perform(win::WM_NCPAINT, 1, 0);
  const gfx::TRect window{0, 0, Grid->Width(), Grid->Height()};
  ASSERT_FALSE(log.OfKind(gfx::dkEdge).empty());
  for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkEdge)) {
    EXPECT_EQ(r.Rect, window);
    // The edge kind sits in the low word and the sides in the high word; the shift binds tighter
    // than the bitwise or, so only BF_RECT is moved.
    EXPECT_EQ(r.Flags, static_cast<rtl::Integer>(gfx::BDR_SUNKENOUTER | gfx::BF_RECT << 16));
  }

  // Without 3D the edge is flat; a side left out is not drawn.
  Grid->Border()->SetEdgeBorders({ebLeft, ebTop, ebRight});
  Flat(false);
  // Without this the first record would still be the 3D edge drawn earlier.
  log.Clear();
  Grid->Perform(win::WM_NCPAINT, 1, 0);
  ASSERT_FALSE(log.OfKind(gfx::dkEdge).empty());
  EXPECT_EQ(log.OfKind(gfx::dkEdge)[0].Flags,
            static_cast<rtl::Integer>(gfx::BDR_SUNKENOUTER | (gfx::BF_LEFT | gfx::BF_TOP | gfx::BF_RIGHT | gfx::BF_MONO) << 16));
  // The recorder points to the local log, so it must be detached before the test ends.
  image->SetRecorder(nullptr);

  // A colour draws one-pixel lines on the chosen sides only.
  Grid->Border()->SetColor(gfx::clRed);
  Grid->Border()->SetEdgeBorders({ebLeft, ebBottom});
  H.Pump();
  Grid->Perform(win::WM_NCPAINT, 1, 0);
  const int w = Grid->Width(), h = Grid->Height();
  // Both ends and the middle are probed: for a window 200 by 100, rows 0, 50 and 99 on the left
  // and columns 0, 100 and 199 at the bottom.
  for (int y : {0, h / 2, h - 1}) EXPECT_EQ(WindowPixel(0, y), gfx::clRed) << y;
  for (int x : {0, w / 2, w - 1}) EXPECT_EQ(WindowPixel(x, h - 1), gfx::clRed) << x;
  // The undrawn sides are probed at their middles, because the red lines reach into the corners
  // they share.
  EXPECT_NE(WindowPixel(w / 2, 0), gfx::clRed);
  EXPECT_NE(WindowPixel(w - 1, h / 2), gfx::clRed);
}

TEST_F(AxisGridFocus, OnlyAChangeBetweenOwnAndSystemBorderRecreatesTheWindow) {
  Flat(false);
  TControlBorderVd* border = Grid->Border();
  EXPECT_FALSE(border->ExtendedDraw());
  // Taken after Flat, which makes windows itself.
  int made = Grid->WindowsMade;
  border->SetColor(gfx::clRed);
  EXPECT_TRUE(border->ExtendedDraw());
  Grid->HandleNeeded();
  EXPECT_EQ(Grid->WindowsMade, made + 1);
  EXPECT_FALSE(ExStyle() & win::WS_EX_CLIENTEDGE);

  made = Grid->WindowsMade;
  border->SetColor(gfx::clBlue);
  border->SetEdgeBorders({ebTop});
  Grid->HandleNeeded();
  // Both changes stay within the own border, so the same window is kept, yet its client area
  // follows the new side: only the top is inset by 1.
  EXPECT_EQ(Grid->WindowsMade, made);
  EXPECT_EQ(ClientInsets(), (gfx::TRect{0, 1, 0, 0}));

  // Forcing the setting recreates; storing or dropping the default only repaints.
  border->SetExtendedDrawStored(true);
  Grid->HandleNeeded();
  EXPECT_EQ(Grid->WindowsMade, made);
  // Overrules the colour, which would ask for the own border, so the frame goes back to the system
  // edge and needs a new window.
  border->SetExtendedDraw(false);
  Grid->HandleNeeded();
  EXPECT_EQ(Grid->WindowsMade, made + 1);
  EXPECT_TRUE(ExStyle() & win::WS_EX_CLIENTEDGE);
  border->SetExtendedDrawStored(false);
  // With nothing stored the answer is derived again, and the blue colour makes it yes.
  EXPECT_TRUE(border->ExtendedDraw());
}

TEST_F(AxisGridFocus, WritingTheBorderCopiesAnotherGridsBorder) {
  rtl::Owned<TFocusGridVd> other{rtl::Create<TFocusGridVd>(nullptr)};
  other->Border()->SetColor(gfx::clGreen);
  other->Border()->SetEdgeBorders({ebRight});
  // Goes against what the green colour would give, so the copy is right only if it carries the
  // stored flag along with the value.
  other->Border()->SetExtendedDraw(false);
  Grid->SetBorder(other->Border());
  EXPECT_EQ(Grid->Border()->Color(), gfx::clGreen);
  EXPECT_EQ(Grid->Border()->EdgeBorders(), TEdgeBorders{ebRight});
  EXPECT_TRUE(Grid->Border()->ExtendedDrawStored());
  EXPECT_FALSE(Grid->Border()->ExtendedDraw());

  other->Border()->SetExtendedDrawStored(false);
  // The second copy has to clear a flag the first one set, not just add settings.
  Grid->SetBorder(other->Border());
  EXPECT_FALSE(Grid->Border()->ExtendedDrawStored());

  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  // A font is no border, so assigning it must raise an error; the helper gives "no error" when
  // nothing was thrown.
  EXPECT_NE(vd_test::AxisErrorText([&] { Grid->Border()->Assign(font.get()); }), "no error");
}

TEST_F(AxisGridFocus, ASystemColourChangeEmptiesTheButtonFaceCache) {
  TButtonsBitmapCache* cache = ButtonsBitmapCacheVd();
  ASSERT_NE(cache, nullptr);
  // Puts a face in the cache first, since an empty one would pass the final check without the
  // message doing anything.
  cache->GetButtonBitmap(TButtonBitmapInfoVd{{16, 16}});
  ASSERT_GT(cache->Count(), 0);
  Grid->Perform(win::CM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(cache->Count(), 0);
}

}  // namespace
