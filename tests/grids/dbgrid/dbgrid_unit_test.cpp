/*
 * Tests the data grid unit's start and end, and small helpers around it: section names, the nested
 * wait cursor, rectangle transposing and operand text. The start, InitDBGridVd, fills process-wide
 * objects such as the default style, the sort font and the image lists, and several tests read
 * these through accessors without making them, so they need a start to have run. FinalizeDBGridVd
 * frees them; the test that calls it starts the unit once more, so that later tests find the
 * objects again.
 */
#include "grids/dbgrid/dbgrid_unit.h"

#include <gtest/gtest.h>

#include "components/base/property_interceptors.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/interceptors.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/headless/headless.h"

namespace {

// Its class name, not the name of an instance, opens the section names expected below, which is
// why the test needs a form class of its own.
class TFormClass : public ui::TForm {
  RTL_CLASS(TFormClass, ui::TForm)
 public:
  explicit TFormClass(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
};

// With an Owner the component is freed along with it; with nullptr the caller has to own the
// result, as the test below does for Module1.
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
  // The form gives its class name and no dot follows it: TFormClass, then Frame1, a dot and Grid1.
  // Its instance name Form1 appears nowhere. Without a form the topmost owner's own name leads,
  // and dots part all the names.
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
  // A cursor set after the last matching stop shows whether the surplus stop restores anything: it
  // must leave crCross and not bring back the saved crHandPoint.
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
  // The first case is 30 wide and 10 high, so the right edge becomes 10 + 10 = 20 and the bottom
  // 20 + 30 = 50. The second has no width and is 6 high, which gives -5 + 6 = 1 on the right and 3
  // + 0 = 3 at the bottom.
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
  ASSERT_NE(vd::DefaultDBGridVdCenter(), nullptr);
  gfx::TFont* font = vd::SortIndexFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), u"Arial");
  // One less than the 9-pixel sort marker is high.
  EXPECT_EQ(font->Height(), -8);
  EXPECT_NE(vd::RowHeightCellParams(), nullptr);
  EXPECT_NE(vd::TextValueCellParams(), nullptr);
}

// Whether the pixel of image Index at (X, Y) shows, and in which colour.
bool Shows(gfx::TCustomImageList* List, int Index, int X, int Y) {
  // The top byte of the ARGB value is the alpha; zero means that the pixel is fully transparent.
  return (List->Image(Index).PixelARGB(X, Y) >> 24) != 0;
}
gfx::COLORREF ColourAt(gfx::TCustomImageList* List, int Index, int X, int Y) { return List->Image(Index).Pixel(X, Y); }

TEST(DBGridUnitTest, TheStartBuildsSevenIndicatorMarksAndFiveSortImages) {
  gfx::TCustomImageList* marks = vd::IndicatorImages();
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->Count(), 7);
  EXPECT_EQ(marks->Width(), 6);
  EXPECT_EQ(marks->Height(), 11);
  gfx::TCustomImageList* sorts = vd::SortMarkerImages();
  ASSERT_NE(sorts, nullptr);
  EXPECT_EQ(sorts->Count(), 5);
  EXPECT_EQ(sorts->Width(), 9);
  EXPECT_EQ(sorts->Height(), 9);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(Shows(marks, i, 0, 0)) << "the mask colour is transparent in " << i;
    EXPECT_TRUE(Shows(marks, i, 2, 5) || Shows(marks, i, 2, 2)) << i;
  }
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Shows(sorts, i, 0, 0)) << i;
  // The light arrow keeps its white body; the search arrow has the search colour there.
  EXPECT_EQ(ColourAt(marks, 5, 3, 5), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(marks, 6, 3, 5), static_cast<gfx::COLORREF>(gfx::clYellow));
  EXPECT_EQ(ColourAt(marks, 6, 5, 5), 0x000000u);
  EXPECT_FALSE(Shows(marks, 6, 5, 2));
}

TEST(DBGridUnitTest, TheSearchArrowIsRedrawnInPlaceAndNeverInTeal) {
  gfx::TCustomImageList* marks = vd::IndicatorImages();
  ASSERT_NE(marks, nullptr);
  // Both steps are needed to put things back: the variable is global, and the image in the shared
  // list keeps its old colour until it is built again.
  rtl::ScopeExit restore([] {
    vd::IncSearchColor = gfx::clYellow;
    vd::BuildIncSearchIndicatorImage();
  });
  struct Case {
    gfx::TColor Colour;
    gfx::COLORREF Body;
  };
  // COLORREF keeps red in its lowest byte, so red is 0x0000FF. Teal is 0x808000, and the test
  // expects green and blue one step lower, 0x7F7F00, with the body still visible.
  for (const Case& c : {Case{gfx::clRed, 0x0000FF}, Case{gfx::clTeal, 0x7F7F00}, Case{gfx::clLime, 0x00FF00}}) {
    vd::IncSearchColor = c.Colour;
    vd::BuildIncSearchIndicatorImage();
    // Still seven: the rebuilt arrow takes the place of the old one at index 6 and is not added
    // behind it.
    ASSERT_EQ(marks->Count(), 7);
    EXPECT_TRUE(Shows(marks, 6, 3, 5));
    EXPECT_EQ(ColourAt(marks, 6, 3, 5), c.Body);
    EXPECT_FALSE(Shows(marks, 6, 0, 0));
    // The arrow before it is untouched.
    EXPECT_EQ(ColourAt(marks, 5, 3, 5), 0xFFFFFFu);
  }
}

TEST(DBGridUnitTest, TheStartSetsTheKeysTheTimeOutAndTheSearchColours) {
  struct Case {
    const char* Name;
    ui::TShortCut Value;
    ui::TShortCut Expected;
  };
  const Case cases[] = {
      {"IncSearchShortCut", vd::IncSearchShortCut, ui::scCtrl | 'F'},
      {"IncSearchNextShortCut", vd::IncSearchNextShortCut, ui::scCtrl | 0x0D},
      {"IncSearchPrevShortCut", vd::IncSearchPrevShortCut, ui::scCtrl | ui::scShift | 0x0D},
      {"SetValueFromPrevRecordShortCut", vd::SetValueFromPrevRecordShortCut, ui::scCtrl | 0xDE},
      {"FindDialogShortCut", vd::FindDialogShortCut, ui::scCtrl | 'F'},
      {"ShowTitleFilterListShortCut", vd::ShowTitleFilterListShortCut, ui::scCtrl | 'T'},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Value, c.Expected) << c.Name;
  EXPECT_EQ(ui::ShortCutToText(vd::IncSearchPrevShortCut), u"Shift+Ctrl+Enter");
  EXPECT_EQ(vd::FirstIncSearchTimeOut, 1500);
  EXPECT_EQ(vd::IncSearchColor, gfx::TColor{0x0000FFFF});
  EXPECT_EQ(vd::IncSearchFontColor, gfx::clBlack);
}

TEST(DBGridUnitTest, TheStartRegistersBothInterceptorsOnce) {
  // Entered again, the start does nothing: every object stays and no pair is added twice.
  gfx::TCustomImageList* marks = vd::IndicatorImages();
  gfx::TFont* font = vd::SortIndexFont();
  vd::TColCellParamsVd* rowHeight = vd::RowHeightCellParams();
  // The unit has been started already, so this call must change nothing. Comparing with the
  // pointers taken before it shows that no object was made anew.
  vd::InitDBGridVd();
  EXPECT_EQ(vd::IndicatorImages(), marks);
  EXPECT_EQ(vd::SortIndexFont(), font);
  EXPECT_EQ(vd::RowHeightCellParams(), rowHeight);
  EXPECT_EQ(marks->Count(), 7);

  const vd::TPropertyInterceptorRegistryVd* registry = vd::PropertyInterceptorRegistryVd();
  ASSERT_NE(registry, nullptr);
  struct Pair {
    const rtl::TClass* Target;
    const rtl::TClass* Interceptor;
  };
  for (const Pair& p : {Pair{vd::TColumnVd::StaticClass(), vd::TColumnVdPropertyInterceptor::StaticClass()},
                        Pair{vd::TDBGridColumnsVd::StaticClass(), vd::TColumnsVdPropertyInterceptor::StaticClass()}}) {
    int found = 0;
    for (size_t i = 0; i < registry->TargetClasses.size(); ++i) {
      // The two vectors run in parallel: entry i of one belongs to entry i of the other. The
      // search goes on after a match, so that a pair registered twice gives found == 2 and fails.
      if (registry->TargetClasses[i] != p.Target) continue;
      ++found;
      EXPECT_EQ(registry->InterceptorClasses[i], p.Interceptor) << rtl::StringToUtf8(p.Target->ClassName());
    }
    EXPECT_EQ(found, 1) << rtl::StringToUtf8(p.Target->ClassName());
  }
}

TEST(DBGridUnitTest, TheOperandListTextQuotesEachElement) {
  // An upper bound below the lower one gives an array without elements. The next array starts at
  // 2, so its elements have to be read from its own lower bound and not from 0.
  rtl::Variant empty = rtl::VarArrayCreate({0, -1}, rtl::varVariant);
  rtl::Variant shifted = rtl::VarArrayCreate({2, 3}, rtl::varVariant);
  shifted.SetElement(2, rtl::Variant(u"x"));
  shifted.SetElement(3, rtl::Variant::Null());
  struct Case {
    rtl::Variant Value;
    rtl::String Expected;
  };
  // Elements of an array are quoted and joined by commas, and a Null element gives empty quotes. A
  // value that is no array comes out bare, so it's keeps its apostrophe unchanged and Null gives
  // no text at all.
  const Case cases[] = {
      {rtl::VarArrayOf({rtl::Variant(1), rtl::Variant(2)}), u"'1','2'"},
      {empty, u""},
      {rtl::VarArrayOf({rtl::Variant(u"")}), u"''"},
      {shifted, u"'x',''"},
      {rtl::Variant(5), u"5"},
      {rtl::Variant(u"it's"), u"it's"},
      {rtl::Variant::Null(), u""},
      {rtl::Variant(), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(vd::GetOperandListTextVd(c.Value), c.Expected) << rtl::StringToUtf8(c.Expected);
}

// Counts the pixels of a 10 x 10 glyph that are not the list's white background.
int InkOf(gfx::TCustomImageList* List, int Index) {
  // White inside a glyph counts as background too. The loops are fixed at 10 by 10, so the caller
  // checks the list's size first.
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
  // The places no glyph takes stay empty.
  for (int index = 11; index < 15; ++index) {
    EXPECT_EQ(InkOf(list, index), 0) << index;
  }
}

TEST(DBGridUnitTest, TheEndFreesWhatTheStartMadeAndTheGridsKeepWorking) {
  win::headless::THeadless h;
  rtl::Owned<vd::TCustomDBGridVd> grid(rtl::Create<vd::TCustomDBGridVd>(nullptr));
  ASSERT_NE(grid->Style(), nullptr);
  // Some of the shared menus made, as their builders make them; the others never were. A
  // test before this one in the run may have built them all: those go first.
  vd::FreeDBGridVdSharedMenus();
  // The reference stays usable after the end, because the pointers inside the structure are
  // cleared while the structure itself remains.
  vd::TDBGridVdSharedMenus& menus = vd::DBGridVdSharedMenus();
  menus.IndicatorTitleMenu = rtl::Create<ui::TPopupMenu>(nullptr);
  for (ui::TMenuItem*& item : menus.IndicatorTitleMenuItems) {
    // The menu owns its items, so freeing the menu takes them along; the array's pointers must
    // then be cleared and not freed again.
    item = rtl::Create<ui::TMenuItem>(menus.IndicatorTitleMenu);
    menus.IndicatorTitleMenu->Items()->Add(item);
  }
  // Slots 0 and 3 get items without an owner and the others stay null, so the end has to free such
  // items one by one and pass over the gaps.
  menus.SearchPanelOptionsMenuItems[0] = rtl::Create<ui::TMenuItem>(nullptr);
  menus.SearchPanelOptionsMenuItems[3] = rtl::Create<ui::TMenuItem>(nullptr);
  vd::SetEmptyDataInfoText(u"No data");

  vd::FinalizeDBGridVd();
  EXPECT_EQ(vd::DefaultDBGridVdStyle(), nullptr);
  EXPECT_EQ(vd::DefaultDBGridVdCenter(), nullptr);
  EXPECT_EQ(vd::SortIndexFont(), nullptr);
  EXPECT_EQ(vd::IndicatorImages(), nullptr);
  EXPECT_EQ(vd::SortMarkerImages(), nullptr);
  EXPECT_EQ(vd::RowHeightCellParams(), nullptr);
  EXPECT_EQ(vd::TextValueCellParams(), nullptr);
  EXPECT_EQ(menus.IndicatorTitleMenu, nullptr);
  for (ui::TMenuItem* item : menus.IndicatorTitleMenuItems) EXPECT_EQ(item, nullptr);
  for (ui::TMenuItem* item : menus.SearchPanelOptionsMenuItems) EXPECT_EQ(item, nullptr);
  EXPECT_EQ(vd::EmptyDataInfoText(), u"");
  EXPECT_EQ(grid->Style(), nullptr);
  // A second end finds nothing to free.
  vd::FinalizeDBGridVd();

  vd::InitDBGridVd();
  EXPECT_NE(vd::DefaultDBGridVdStyle(), nullptr);
  EXPECT_NE(vd::SortIndexFont(), nullptr);
  ASSERT_NE(vd::IndicatorImages(), nullptr);
  EXPECT_EQ(vd::IndicatorImages()->Count(), 7);
  // The grid's style was null after the end, so the test hands it the new one; a true answer to
  // the notification is expected once the style has this grid.
  grid->SetStyle(vd::DefaultDBGridVdStyle());
  EXPECT_TRUE(vd::DefaultDBGridVdStyle()->GridInChangeNotification(grid.get()));
}

}  // namespace
