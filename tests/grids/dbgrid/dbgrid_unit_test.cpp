#include "grids/dbgrid/dbgrid_unit.h"

#include <gtest/gtest.h>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/headless/headless.h"

namespace {

class TFormClass : public ui::TForm {
  RTL_CLASS(TFormClass, ui::TForm)
 public:
  explicit TFormClass(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
};

rtl::TComponent* Named(rtl::TComponent* Owner, const rtl::String& Name) {
  auto* c = rtl::Create<rtl::TComponent>(Owner);
  c->SetName(Name);
  return c;
}

TEST(DBGridUnitTest, SectionNamesRunFromTheFormsClassDownTheOwners) {
  win::headless::THeadless h;
  rtl::Owned<TFormClass> form(rtl::Create<TFormClass>(nullptr));
  form->SetName(u"Form1");
  rtl::TComponent* frame = Named(form.get(), u"Frame1");
  rtl::TComponent* framed = Named(frame, u"Grid1");
  rtl::TComponent* direct = Named(form.get(), u"Grid2");
  rtl::Owned<rtl::TComponent> module(Named(nullptr, u"Module1"));
  rtl::TComponent* formless = Named(Named(module.get(), u"Panel1"), u"Grid3");

  struct Case {
    rtl::TComponent* Component;
    rtl::String Expected;
  };
  for (const Case& c : {Case{nullptr, u""}, Case{form.get(), u"TFormClass"}, Case{framed, u"TFormClassFrame1.Grid1"},
                        Case{direct, u"TFormClassGrid2"}, Case{formless, u"Module1.Panel1.Grid3"}}) {
    EXPECT_EQ(vd::GetComponentSectionNameVd(c.Component), c.Expected);
  }
}

TEST(DBGridUnitTest, TheWaitCursorNestsAndAStopTooManyDoesNothing) {
  win::headless::THeadless h;
  ui::TScreen* screen = ui::Screen();
  screen->SetCursor(ui::crHandPoint);
  rtl::ScopeExit restore([screen] { screen->SetCursor(ui::crDefault); });

  vd::StartWaitCursorVd();
  vd::StartWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crHourGlass);
  vd::StopWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crHourGlass);
  vd::StopWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crHandPoint);
  screen->SetCursor(ui::crCross);
  vd::StopWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crCross);

  // The surplus stop left the nesting at zero: one start and one stop make a full round.
  vd::StartWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crHourGlass);
  vd::StopWaitCursorVd();
  EXPECT_EQ(screen->Cursor(), ui::crCross);
}

TEST(DBGridUnitTest, TransposeKeepsTheTopLeftAndSwapsWidthAndHeight) {
  struct Case {
    gfx::TRect In;
    gfx::TRect Expected;
  };
  for (const Case& c : {Case{{10, 20, 40, 30}, {10, 20, 20, 50}}, Case{{-5, 3, -5, 9}, {-5, 3, 1, 3}},
                        Case{{0, 0, 0, 0}, {0, 0, 0, 0}}}) {
    gfx::TRect r = c.In;
    vd::TransposeRectVd(r);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(DBGridUnitTest, TheStartMakesTheDefaultStyleAndTheSortIndexFont) {
  vd::TDBGridVdStyle* style = vd::DefaultDBGridVdStyle();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Owner(), nullptr);
  gfx::TFont* font = vd::SortIndexFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), u"Arial");
  // One less than the 9-pixel sort marker is high.
  EXPECT_EQ(font->Height(), -8);

  // The start runs once.
  vd::InitDBGridVd();
  EXPECT_EQ(vd::DefaultDBGridVdStyle(), style);
  EXPECT_EQ(vd::SortIndexFont(), font);
}

// Counts the pixels of a 10 x 10 glyph that are not the list's white background.
int InkOf(gfx::TCustomImageList* List, int Index) {
  rtl::Owned<gfx::TBitmap> glyph(rtl::Create<gfx::TBitmap>());
  EXPECT_TRUE(List->GetBitmap(Index, glyph.get()));
  int ink = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ink += glyph->Canvas()->Pixels(x, y) != gfx::clWhite;
  return ink;
}

TEST(DBGridUnitTest, TheGridsGlyphsStandWhereTheGridReadsThem) {
  vd::TDBGridVdRes* res = vd::DBGridVdRes();
  ASSERT_NE(res, nullptr);
  gfx::TCustomImageList* list = res->GetIMList10();
  EXPECT_EQ(list->Width(), 10);
  EXPECT_EQ(list->Height(), 10);
  ASSERT_EQ(list->Count(), vd::DBGridResFilteredColumn + 1);
  for (int index : {vd::DBGridResInsertMark, vd::DBGridResEditMark, vd::DBGridResInsertMarkStyled,
                    vd::DBGridResEditMarkStyled, vd::DBGridResFilteredColumn}) {
    EXPECT_GT(InkOf(list, index), 5) << index;
  }
  // The places no glyph of the grid takes stay empty.
  EXPECT_EQ(InkOf(list, 0), 0);
  EXPECT_EQ(InkOf(list, 10), 0);
}

TEST(DBGridUnitTest, TheEndFreesWhatTheStartMadeAndTheGridsKeepWorking) {
  win::headless::THeadless h;
  rtl::Owned<vd::TCustomDBGridVd> grid(rtl::Create<vd::TCustomDBGridVd>(nullptr));
  ASSERT_NE(grid->Style(), nullptr);
  vd::FinalizeDBGridVd();
  EXPECT_EQ(vd::DefaultDBGridVdStyle(), nullptr);
  EXPECT_EQ(vd::SortIndexFont(), nullptr);
  EXPECT_EQ(vd::DBGridVdRes(), nullptr);
  EXPECT_EQ(grid->Style(), nullptr);
  // A second end finds nothing to free.
  vd::FinalizeDBGridVd();

  vd::InitDBGridVd();
  EXPECT_NE(vd::DefaultDBGridVdStyle(), nullptr);
  EXPECT_NE(vd::SortIndexFont(), nullptr);
  grid->SetStyle(vd::DefaultDBGridVdStyle());
  EXPECT_TRUE(vd::DefaultDBGridVdStyle()->GridInChangeNotification(grid.get()));
}

}  // namespace
