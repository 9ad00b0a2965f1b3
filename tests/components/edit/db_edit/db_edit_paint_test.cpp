// The edit's painting: which path paints the text and where, the placeholder, the
// required-value underline, the flat border, the image's room and the tooltip.

#include <gtest/gtest.h>

#include <memory>

#include "components/edit/db_edit/db_edit.h"
#include "platform/db/dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/region.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/ui/hint_window.h"
#include "platform/win/messages.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// Paints the edit into memory and checks the outcome. Paint draws onto a new surface through a
// device context that also records the drawing, so a test can ask the log what was drawn and
// where, and the surface what still shows in the end. Both hold just the latest painting, so Paint
// has to run after a change and before TextX or RedUnderline is asked. Other tests look at
// rectangles, at the answer to a frame message or at a filled-in hint. The active style is global,
// so the tests that set one reset it afterwards.
class DBEditPaintTest : public DBEditTest {
 protected:
  // Paints the edit's client area into a recording context.
  void Paint(TProbeEdit* Edit) {
    // Without this, a text drawn by an earlier painting would still be found by TextX.
    Log.Clear();
    Surface = std::make_unique<gfx::TSurface>(Edit->Width(), Edit->Height());
    gfx::TDeviceContext dc{Surface.get()};
    dc.SetRecorder(&Log);
    Edit->PaintWindow(&dc);
  }
  // Where the text Text was drawn from; -1 when it was not.
  int TextX(const String& Text) const {
    // The whole text has to match, and the first such record decides; its first point is where
    // drawing began.
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkText))
      if (r.Text == Text) return r.Points.at(0).X;
    return -1;
  }
  // Drawn, and still showing once the whole paint is done: nothing painted over it.
  bool RedUnderline(TProbeEdit* Edit) const {
    bool drawn = false;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine))
      if (r.Color == gfx::clRed && r.Points.size() == 2 && r.Points[0].Y == Edit->ClientHeight() - 1) drawn = true;
    bool shows = false;
    // One red pixel in the bottom client row is enough to count as showing.
    for (int x = 0; x < Surface->Width(); ++x)
      if (Surface->Pixel(x, Edit->ClientHeight() - 1) == gfx::clRed) shows = true;
    // A mismatch fails the test here, even when the caller expects no underline and the returned
    // false would suit it.
    EXPECT_EQ(drawn, shows) << "the red line was drawn but painted over, or shows without being drawn";
    return drawn && shows;
  }
  gfx::TDrawLog Log;
  std::unique_ptr<gfx::TSurface> Surface;
};

TEST_F(DBEditPaintTest, UnfocusedAlignedTextIsPaintedHereFocusedTextByTheWindow) {
  TProbeEdit* edit = MakeEdit();
  edit->SetText(u"abc");
  // The text area of 116 pixels, 21 of text.
  struct {
    rtl::TAlignment Alignment;
    bool RightToLeft;
    int X;
  } const cases[] = {
      {rtl::taLeftJustify, false, 0},
      {rtl::taRightJustify, false, 116 - 21},
      {rtl::taCenter, false, (116 - 21) / 2},
      // Mirrored, right-aligned is left for the window to paint, which shows a line
      // right to left from its right end.
      {rtl::taRightJustify, true, 117 - 21 - 1},
      // The text area moves right by a pixel.
      {rtl::taCenter, true, (117 - 21) / 2},
  };
  // In numbers, right-aligned text starts at 95 and centred text at 47, since halving 95 drops the
  // remainder. Right to left, the right-aligned case gives 95 again and the centred one 96 / 2 =
  // 48.
  for (const auto& c : cases) {
    edit->RightToLeft = c.RightToLeft;
    edit->SetAlignment(c.Alignment);
    Paint(edit);
    EXPECT_EQ(TextX(u"abc"), c.X) << c.Alignment << c.RightToLeft;
  }
  edit->RightToLeft = false;
  edit->SetAlignment(rtl::taRightJustify);
  edit->SetFocus();
  Paint(edit);
  // With the focus the window draws the text itself, from 0 despite the right alignment, so the
  // edit's own path must stay out of it.
  EXPECT_EQ(TextX(u"abc"), 0);
}

TEST_F(DBEditPaintTest, TheImageTakesItsRoomAtTheLeft) {
  TProbeEdit* edit = MakeEdit();
  auto* images = rtl::Create<gfx::TImageList>(Owner);
  images->SetSize(16, 16);
  edit->SetImages(images);
  // The rectangles are measured against the client area, so the window has to exist first. The
  // call is repeated below because changing Ctl3D can cost the edit its window.
  edit->HandleNeeded();
  // The 16-pixel image gets 4 pixels of extra room, and the text area starts at 20, where this
  // rectangle ends.
  EXPECT_EQ(edit->GetImageRect(), (ui::TRect{0, 0, 20, edit->ClientHeight()}));
  EXPECT_EQ(edit->GetTextAreaRect(), (ui::TRect{20, 0, edit->ClientWidth() - 1, edit->ClientHeight()}));
  ui::TRect r{};
  // Asks the window for its own text rectangle. It has to start at 20 too, or text drawn by the
  // window would run over the image.
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r.Left, 20);
  // A flat single border without 3D takes a pixel on each side.
  edit->SetCtl3D(false);
  edit->HandleNeeded();
  // Each side gives up one pixel: the left goes from 20 to 21, the top from 0 to 1, and the right
  // and bottom each come in by one.
  EXPECT_EQ(edit->GetTextAreaRect(), (ui::TRect{21, 1, edit->ClientWidth() - 2, edit->ClientHeight() - 1}));
}

TEST_F(DBEditPaintTest, ThePlaceholderShowsOnlyWhileEmpty) {
  TProbeEdit* edit = MakeEdit();
  Paint(edit);
  EXPECT_TRUE(Log.OfKind(gfx::dkText).empty());
  edit->EmptyDataInfo()->SetText(u"name...");
  Paint(edit);
  EXPECT_EQ(TextX(u"name..."), 0);
  edit->SetText(u"Ann");
  Paint(edit);
  EXPECT_EQ(TextX(u"name..."), -1);
}

TEST_F(DBEditPaintTest, ThePlaceholderIsNotHeldToAClipLeftOnTheContext) {
  TProbeEdit* edit = MakeEdit();
  edit->EmptyDataInfo()->SetText(u"name...");
  edit->EmptyDataInfo()->SetColor(gfx::clRed);
  gfx::TSurface surface{edit->Width(), edit->Height()};
  // Paint would make its own context, so this test builds one by hand to leave a clip region on it
  // beforehand.
  gfx::TDeviceContext dc{&surface};
  const gfx::TRegion corner(gfx::TRect{0, 0, 2, 2});
  dc.SelectClipRgn(&corner);
  edit->PaintWindow(&dc);
  // The point lies far outside the 2 by 2 corner and to the right of the short text. It is red
  // only if the placeholder's background was filled past the old clip.
  EXPECT_EQ(surface.Pixel(edit->ClientWidth() / 2, edit->ClientHeight() - 2), static_cast<gfx::COLORREF>(gfx::clRed));
}

TEST_F(DBEditPaintTest, AMissingRequiredValueIsUnderlined) {
  TProbeEdit* edit = MakeEdit();
  edit->SetHighlightRequired(true);
  Paint(edit);
  // Without a data source an empty text is enough for the underline; the bound edit below goes by
  // its field being required and empty.
  EXPECT_TRUE(RedUnderline(edit));
  edit->SetText(u"x");
  Paint(edit);
  EXPECT_FALSE(RedUnderline(edit));

  TProbeEdit* bound = MakeBound(u"Name");
  bound->SetHighlightRequired(true);
  Field(u"Name")->SetRequired(true);
  DataSet->Edit();
  Field(u"Name")->Clear();
  Paint(bound);
  EXPECT_TRUE(RedUnderline(bound));
  // Cancelling brings back the stored value, so the required field is no longer empty and the line
  // goes.
  DataSet->Cancel();
  Paint(bound);
  EXPECT_FALSE(RedUnderline(bound));
}

TEST_F(DBEditPaintTest, TheFlatBorderReplacesTheFrameOnlyWhenFlat3DAndSingle) {
  TProbeEdit* edit = MakeEdit();
  auto themed = std::make_shared<gfx::TTestStyleServices>();
  // Not a custom style, yet having it active is enough in the last case for the edit to leave the
  // frame alone.
  themed->SetCustom(false);
  struct {
    bool Flat, Ctl3D;
    ui::TBorderStyle Border;
    bool Themed;
    bool Own;
  } const cases[] = {
      {true, true, ui::bsSingle, false, true},
      {false, true, ui::bsSingle, false, false},
      {true, false, ui::bsSingle, false, false},
      {true, true, ui::bsNone, false, false},
      // A style draws the frame itself.
      {true, true, ui::bsSingle, true, false},
  };
  for (const auto& c : cases) {
    gfx::TStyleManager::SetActiveStyle(c.Themed ? themed : nullptr);
    edit->SetFlat(c.Flat);
    edit->SetCtl3D(c.Ctl3D);
    edit->ui::TCustomMaskEdit::SetBorderStyle(c.Border);
    // The parameter 1 asks for the whole frame. An answer of 1 means that the edit painted its own
    // border.
    EXPECT_EQ(edit->Perform(win::WM_NCPAINT, 1, 0) == 1, c.Own) << c.Flat << c.Ctl3D << c.Border << c.Themed;
  }
  gfx::TStyleManager::SetActiveStyle(nullptr);
}

TEST_F(DBEditPaintTest, ACustomStyleGivesTheOwnPathItsEditColours) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetStyleColor(gfx::scEdit, gfx::clYellow);
  style->SetStyleColor(gfx::scEditDisabled, gfx::clSilver);
  style->SetStyleFontColor(gfx::sfEditBoxTextNormal, gfx::clNavy);
  style->SetStyleFontColor(gfx::sfEditBoxTextDisabled, gfx::clGray);
  gfx::TStyleManager::SetActiveStyle(style);
  // Runs on the early return of a failed ASSERT too, so the style does not leak into later tests.
  rtl::ScopeExit plain([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  TProbeEdit* edit = MakeEdit();
  edit->SetText(u"abc");
  // Right-aligned and without the focus, the text is painted by the edit's own code, which is the
  // path that has to pick up the style's colours.
  edit->SetAlignment(rtl::taRightJustify);
  for (bool enabled : {true, false}) {
    edit->SetEnabled(enabled);
    Paint(edit);
    const auto texts = Log.OfKind(gfx::dkText);
    // Makes sure that there is exactly one text before the record is read by index.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Color, static_cast<gfx::COLORREF>(enabled ? gfx::clNavy : gfx::clGray));
    EXPECT_EQ(texts[0].BackColor, static_cast<gfx::COLORREF>(enabled ? gfx::clYellow : gfx::clSilver));
  }
}

TEST_F(DBEditPaintTest, TheTooltipShowsOnlyCutText) {
  TProbeEdit* edit = MakeEdit();
  edit->SetTooltips(true);
  // The hint record travels as an address in the message, so the edit fills in the caller's own
  // variable. An answer of 1 holds the hint back, and 0 lets it show.
  auto ask = [&](ui::THintInfo& Info) { return edit->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&Info)); };

  edit->SetText(u"short");
  ui::THintInfo fits;
  EXPECT_EQ(ask(fits), 1);
  edit->SetText(u"a text much longer than the edit is wide");
  ui::THintInfo cut;
  EXPECT_EQ(ask(cut), 0);
  EXPECT_EQ(cut.HintWindowClass, TToolTipsWindow::StaticClass());
  EXPECT_EQ(cut.HintStr, edit->Text());
  // The tip opens at the edit's left edge, one edit height below its client origin, so that it
  // does not cover the text.
  EXPECT_EQ(cut.HintPos, edit->ClientToScreen({0, edit->Height()}));
  EXPECT_EQ(cut.HintData, edit->Font());
}

}  // namespace
