/*
 * Checks the grid's shared glyph lists, its one-item copy menu, and the making and freeing of the
 * object that holds them. The tests reach that object through DBGridVdRes(), so they share one
 * process-wide instance and expect it to exist already. Glyphs are drawn into a bitmap and judged
 * by their ink, meaning the pixels that are not white. Tests that change global state put it back:
 * the style is reset and the resources are made again.
 */
#include "grids/dbgrid/dbgrid_res.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/menus.h"
#include "platform/win/headless/headless.h"

namespace {

using namespace vd;

struct TGlyphInk {
  int Pixels = 0;
  // Stays true for a glyph without ink, so the blank places of a disabled list pass the grey check
  // as well.
  bool AllGrey = true;
};

// The pixels of a glyph that are not the list's white background, and whether all of them
// are grey.
TGlyphInk GlyphInkOf(gfx::TCustomImageList* List, int Index) {
  rtl::Owned<gfx::TBitmap> glyph(rtl::Create<gfx::TBitmap>());
  EXPECT_TRUE(List->GetBitmap(Index, glyph.get()));
  TGlyphInk ink;
  for (int y = 0; y < List->Height(); ++y) {
    for (int x = 0; x < List->Width(); ++x) {
      const gfx::TColor c = glyph->Canvas()->Pixels(x, y);
      if (c == gfx::clWhite) continue;
      ++ink.Pixels;
      // ColorToRGB turns a system colour into real channel values first, since equal red, green
      // and blue are what counts as grey here.
      const auto rgb = static_cast<rtl::Cardinal>(gfx::ColorToRGB(c));
      ink.AllGrey = ink.AllGrey && gfx::GetRValue(rgb) == gfx::GetGValue(rgb) && gfx::GetGValue(rgb) == gfx::GetBValue(rgb);
    }
  }
  return ink;
}

TEST(DBGridResTest, EveryListHoldsTheEighteenGlyphsAtItsSizeTheDisabledOnesGrey) {
  TDBGridVdRes* res = DBGridVdRes();
  ASSERT_NE(res, nullptr);
  struct Case {
    gfx::TImageList* List;
    int Size;
    bool Disabled;
  } const cases[] = {
      {res->IMList10(), 10, false},    {res->IMList10D(), 10, true},   {res->IMList12(), 12, false},
      {res->IMList12_D(), 12, true},   {res->IMList10Bmp(), 10, false}, {res->IMList10DBmp(), 10, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.List->Count(), DBGridResGlyphCount);
    EXPECT_EQ(c.List->Width(), c.Size);
    EXPECT_EQ(c.List->Height(), c.Size);
    for (int index = 0; index < DBGridResGlyphCount; ++index) {
      const TGlyphInk ink = GlyphInkOf(c.List, index);
      // Places 11 to 14 must have no ink and the others must have some: index 10 and index 15 both
      // fail if they are blank.
      const bool blank = index >= 11 && index <= 14;
      EXPECT_EQ(ink.Pixels == 0, blank) << c.Size << " " << c.Disabled << " " << index;
      if (c.Disabled) {
        EXPECT_TRUE(ink.AllGrey) << c.Size << " " << index;
      }
    }
  }
  // Prior and next are mirror images of each other.
  rtl::Owned<gfx::TBitmap> prior(rtl::Create<gfx::TBitmap>());
  rtl::Owned<gfx::TBitmap> next(rtl::Create<gfx::TBitmap>());
  res->IMList10()->GetBitmap(1, prior.get());
  res->IMList10()->GetBitmap(2, next.get());
  // In a glyph 10 wide, column 6 mirrors to column 3, so a point off the centre can tell the two
  // images apart.
  EXPECT_NE(prior->Canvas()->Pixels(6, 3), next->Canvas()->Pixels(6, 3));
}

TEST(DBGridResTest, TheThemedListsServeWhileStylesAreOn) {
  TDBGridVdRes* res = DBGridVdRes();
  EXPECT_EQ(res->GetIMList10(), res->IMList10Bmp());
  EXPECT_EQ(res->GetIMList10Disabled(), res->IMList10DBmp());
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  // The active style is global and decides which lists the getters return, so it is taken away
  // again on any way out of the test.
  auto restore = rtl::ScopeExit([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  EXPECT_EQ(res->GetIMList10(), res->IMList10());
  EXPECT_EQ(res->GetIMList10Disabled(), res->IMList10D());
}

TEST(DBGridResTest, TheCopyItemPutsItsHintOnTheClipboard) {
  win::headless::THeadless h;
  TDBGridVdRes* res = DBGridVdRes();
  ASSERT_EQ(res->PopupMenu1()->Items()->Count(), 1);
  ui::TMenuItem* copy = res->PopupMenu1()->Items()->Items(0);
  EXPECT_EQ(copy, res->Copy1());
  EXPECT_EQ(copy->Caption(), u"Copy");
  copy->SetHint(u"12.5");
  copy->Click();
  EXPECT_EQ(ui::Clipboard()->AsText(), u"12.5");
}

TEST(DBGridResTest, TheToolsUnitMakesTheResourcesOnceAndItsEndFreesThem) {
  TDBGridVdRes* res = DBGridVdRes();
  InitDBGridVdToolCtrls();
  EXPECT_EQ(DBGridVdRes(), res);
  FinalizeDBGridVdToolCtrls();
  EXPECT_EQ(DBGridVdRes(), nullptr);
  FinalizeDBGridVdToolCtrls();
  InitDBGridVdToolCtrls();
  // The first pointer went stale when the resources were freed, so the accessor is asked again;
  // this second start also leaves the lists in place for later tests.
  ASSERT_NE(DBGridVdRes(), nullptr);
  EXPECT_EQ(DBGridVdRes()->IMList12()->Count(), DBGridResGlyphCount);
}

}  // namespace
