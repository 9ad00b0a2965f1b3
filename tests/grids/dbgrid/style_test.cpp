/*
 * Exercises the style object that gives a database grid its colours, glyph choices and timings.
 * One part checks values the style derives by blending or by falling back to others; another
 * checks the list of registered grids it tells to redraw through DrawStyleChanged. The rest
 * concerns state shared by the whole process: the default style, the active style services, the
 * colour depth and the button cache. A grid enters a style's list when it takes that style and
 * leaves when it changes style or is freed. Tests that alter shared state put it back through
 * scope objects.
 */
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/style.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/grid/paint/grid_draw_style.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/queue.h"
#include "tests/components/streamed_text.h"

namespace {

using vd::TDBGridVdStyle;

// A grid that counts how often its style tells it to redraw.
class TStyleCountingGrid : public vd::TCustomDBGridVd {
 public:
  explicit TStyleCountingGrid(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  // Counts and logs before the grid's own reaction runs. Several grids may share one Log, which
  // then shows the order in which they were told.
  void DrawStyleChanged() override {
    ++StyleChanges;
    if (Log != nullptr) Log->push_back(Name);
    vd::TCustomDBGridVd::DrawStyleChanged();
  }
  int StyleChanges = 0;
  std::vector<std::string>* Log = nullptr;
  std::string Name;
};

// Makes Style the active one for the test's length.
class TActiveStyleScope {
 public:
  explicit TActiveStyleScope(std::shared_ptr<gfx::TCustomStyleServices> Style) {
    gfx::TStyleManager::SetActiveStyle(std::move(Style));
  }
  // Clears the active style instead of bringing back the previous one, so these scopes cannot be
  // nested.
  ~TActiveStyleScope() { gfx::TStyleManager::SetActiveStyle(nullptr); }
};

std::shared_ptr<gfx::TTestStyleServices> CustomStyle() {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetCustom(true);
  return style;
}

class DBGridStyleTest : public testing::Test {
 protected:
  // Members are destroyed in reverse order: the grids go first, while the style they are
  // registered with and the window system still exist.
  win::headless::THeadless H;
  rtl::Owned<TDBGridVdStyle> Style{rtl::Create<TDBGridVdStyle>(nullptr)};

  TStyleCountingGrid* MakeGrid() {
    auto* grid = rtl::Create<TStyleCountingGrid>(nullptr);
    Grids.emplace_back(grid);
    // Creation itself may tell the grid to redraw, as it does when there is no default style, so
    // counting starts after it.
    grid->StyleChanges = 0;
    return grid;
  }
  std::vector<rtl::Owned<TStyleCountingGrid>> Grids;
};

TEST_F(DBGridStyleTest, AFreshStyleHasItsDefaults) {
  // The -1 here and the clDefault values below mean "not set"; the Get methods tested further on
  // replace them with an indent of 3 and the highlight colours.
  EXPECT_EQ(Style->DataCellHorzOffset(), -1);
  EXPECT_EQ(Style->DefaultSortMarkerStyle(), vd::smstFrameVd);
  EXPECT_EQ(Style->FinishLoadingStatusRenderDuration(), 500);
  EXPECT_FALSE(Style->GradientEnabledInClassicTheme());
  EXPECT_EQ(Style->InTitleFilterButtonStyle(), vd::ebsDropDownVd);
  EXPECT_FALSE(Style->IsDrawFocusRectStored());
  EXPECT_TRUE(Style->LuminateSelection());
  EXPECT_EQ(Style->SelectionColor(), gfx::clDefault);
  EXPECT_EQ(Style->SelectionFontColor(), gfx::clDefault);
  EXPECT_EQ(Style->SelectionInactiveColor(), gfx::clDefault);
  EXPECT_EQ(Style->SortMarkerStyle(), vd::smstDefaultVd);
  EXPECT_EQ(Style->StartLoadingStatusRenderDuration(), 300);
  EXPECT_EQ(Style->ThemeTitleFillElement(), vd::gtfeHeaderItemVd);
  EXPECT_EQ(Style->TitleFinishColumnMovingAnimationTime(), 150u);
  EXPECT_EQ(Style->TitleStartColumnMovingAnimationTime(), 120u);
  EXPECT_EQ(Style->Owner(), nullptr);
}

TEST_F(DBGridStyleTest, OnlyChangedPropertiesAreFiledAndTheyReadBack) {
  const std::string fresh = vd_test::StreamedText(Style.get());
  EXPECT_EQ(fresh.find(" = "), std::string::npos) << fresh;

  Style->SetDataCellHorzOffset(0);
  Style->SetDefaultSortMarkerStyle(vd::smstSolidVd);
  // Writes back the value it already reads. Nothing visible changes, but the property now counts
  // as stored and must be filed.
  Style->SetIsDrawFocusRect(Style->IsDrawFocusRect());
  Style->SetLuminateSelection(false);
  Style->SetSelectionColor(0x0000FF);
  Style->SetThemeTitleFillElement(vd::gtfeSplitButtonVd);
  Style->SetTitleStartColumnMovingAnimationTime(99);
  rtl::Owned<TDBGridVdStyle> copy(rtl::Create<TDBGridVdStyle>(nullptr));
  // The style is filed and read into the copy, which is filed in turn. Equal texts mean nothing
  // was lost or added on the way.
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(Style.get(), copy.get());
  EXPECT_EQ(filed.First, filed.Second);
  EXPECT_NE(filed.First.find("IsDrawFocusRect"), std::string::npos) << filed.First;
  EXPECT_EQ(filed.First.find("SelectionFontColor"), std::string::npos) << filed.First;
  EXPECT_TRUE(copy->IsDrawFocusRectStored());
  EXPECT_EQ(copy->DefaultSortMarkerStyle(), vd::smstSolidVd);
  EXPECT_EQ(copy->ThemeTitleFillElement(), vd::gtfeSplitButtonVd);
  EXPECT_EQ(copy->TitleStartColumnMovingAnimationTime(), 99u);
}

TEST_F(DBGridStyleTest, TheDataCellIndentReplacesANegativeOffsetByThree) {
  struct Case {
    rtl::Integer Offset;
    rtl::Integer Expected;
  };
  // Any negative offset asks for the default indent, not just -1, while 0 is a real offset and is
  // kept.
  for (const Case& c : {Case{-1, 3}, Case{-7, 3}, Case{0, 0}, Case{5, 5}}) {
    Style->SetDataCellHorzOffset(c.Offset);
    EXPECT_EQ(Style->GetDataCellHorzOffset(nullptr, nullptr), c.Expected) << c.Offset;
  }
}

TEST_F(DBGridStyleTest, SelectionColoursFallBackToTheHighlightAndItsGrey) {
  EXPECT_EQ(Style->GetSelectionColor(), gfx::clHighlight);
  EXPECT_EQ(Style->GetSelectionFontColor(), gfx::clHighlightText);
  // The grey of the highlight: (77 R + 150 G + 29 B) shr 8 in every channel.
  const gfx::TColor rgb = gfx::ColorToRGB(gfx::clHighlight);
  const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  const int grey = (77 * r + 150 * g + 29 * b) >> 8;
  EXPECT_EQ(Style->GetSelectionInactiveColor(), static_cast<gfx::TColor>(grey | grey << 8 | grey << 16));

  Style->SetSelectionColor(0x0000FF);
  Style->SetSelectionFontColor(0x00FF00);
  EXPECT_EQ(Style->GetSelectionColor(), 0x0000FF);
  EXPECT_EQ(Style->GetSelectionFontColor(), 0x00FF00);
  // Pure red: 77 * 255 shr 8 = 76.
  EXPECT_EQ(Style->GetSelectionInactiveColor(), 0x4C4C4C);
  // An inactive colour that has been set is returned as it is, without being turned to grey.
  Style->SetSelectionInactiveColor(0x123456);
  EXPECT_EQ(Style->GetSelectionInactiveColor(), 0x123456);
}

TEST_F(DBGridStyleTest, TheFocusRectFollowsTheGlobalDrawStyleUntilItIsSet) {
  // This draw style is shared by all grids in the process, so both its value and its stored flag
  // are saved before the test changes them.
  vd::TGridDrawStyleVd* global = vd::GetGridDefaultDrawStyle();
  const bool saved = global->DrawFocusFrame();
  const bool savedStored = global->DrawFocusFrameStored();
  rtl::ScopeExit restore([&] {
    // The value goes back first and the flag last, so the flag ends as it was whatever setting the
    // value does to it.
    global->SetDrawFocusFrame(saved);
    global->SetDrawFocusFrameStored(savedStored);
  });
  global->SetDrawFocusFrame(false);
  EXPECT_FALSE(Style->IsDrawFocusRect());
  global->SetDrawFocusFrame(true);
  EXPECT_TRUE(Style->IsDrawFocusRect());

  Style->SetIsDrawFocusRect(false);
  EXPECT_TRUE(Style->IsDrawFocusRectStored());
  // The global style says true while the style's own value is false, so the next check shows which
  // of the two is read.
  global->SetDrawFocusFrame(true);
  EXPECT_FALSE(Style->IsDrawFocusRect());
}

TEST_F(DBGridStyleTest, LightenColorIsTheAxisGridsLightBlend) {
  // Black through white: the mean 127.5 moved 60 % toward 225 is 186; ungrayed it moves a
  // quarter of its distance from 122 further away.
  const gfx::TColor plain = Style->LightenColor(0x000000, 0xFFFFFF, false);
  const gfx::TColor ungray = Style->LightenColor(0x000000, 0xFFFFFF, true);
  EXPECT_EQ(plain & 0xFF, (plain >> 8) & 0xFF);
  EXPECT_NEAR(plain & 0xFF, 186, 1);
  // 186 lies 64 above 122, and a quarter of that is 16, which makes 202. The tolerance of 1 leaves
  // room for rounding.
  EXPECT_NEAR(ungray & 0xFF, 202, 1);
}

TEST_F(DBGridStyleTest, ColumnColoursComeFromTheColumnWithoutACustomStyle) {
  TStyleCountingGrid* grid = MakeGrid();
  auto* column = grid->Columns()->Add();
  column->SetColor(0x0000FF);
  column->Font()->SetColor(0x00FF00);
  EXPECT_EQ(Style->GetColumnColor(column), 0x0000FF);
  // Without a custom style the selected state makes no difference; the column's own font colour is
  // returned.
  EXPECT_EQ(Style->GetColumnFontColor(column, {vd::gdSelected}), 0x00FF00);
  EXPECT_FALSE(Style->IsCustomStyleActive());
}

TEST_F(DBGridStyleTest, UnderACustomStyleColumnColoursLeanOnTheStylesGridColours) {
  auto custom = CustomStyle();
  custom->SetStyleColor(gfx::scGrid, 0x112233);
  custom->SetStyleFontColor(gfx::sfGridItemNormal, 0x000000);
  custom->SetStyleFontColor(gfx::sfGridItemSelected, 0xFFFFFF);
  TActiveStyleScope active(custom);
  ASSERT_TRUE(Style->IsCustomStyleActive());

  TStyleCountingGrid* grid = MakeGrid();
  // The grid's colours differ from those of the style, so the results tell whether a column was
  // matched against the grid and then given the style's colour.
  grid->SetColor(0x445566);
  grid->Font()->SetColor(0x010101);
  auto* column = grid->Columns()->Add();

  // The grid's own colours give the style's.
  column->SetColor(0x445566);
  column->Font()->SetColor(0x010101);
  EXPECT_EQ(Style->GetColumnColor(column), 0x112233);
  EXPECT_EQ(Style->GetColumnFontColor(column, {}), 0x000000);
  EXPECT_EQ(Style->GetColumnFontColor(column, {vd::gdSelected}), 0xFFFFFF);

  // Colours of the column's own move the style's 85/255 toward them, truncated:
  // 0x33 → 0xFF is 51 + 68; 0x22 → 0 is 34 - 11; 0x11 → 0 is 17 - 5.
  column->SetColor(0x0000FF);
  // The channels come to 119, 23 and 12 for red, green and blue. TColor keeps red in the lowest
  // byte, so they read 0x0C1777.
  EXPECT_EQ(Style->GetColumnColor(column), 0x0C1777);
  column->Font()->SetColor(0x0000FF);
  // From black toward red by a third: 85.
  EXPECT_EQ(Style->GetColumnFontColor(column, {}), 0x000055);
  // From white toward red: green and blue lose 85.
  EXPECT_EQ(Style->GetColumnFontColor(column, {vd::gdSelected}), 0xAAAAFF);

  // A column outside a grid has no grid colours to match, so its own count as set.
  rtl::Owned<vd::TGridAxisBarsVd> loose(rtl::Create<vd::TGridAxisBarsVd>(nullptr, vd::TColumnVd::StaticClass()));
  // The cast holds because the collection was created with TColumnVd as its item class.
  auto* outside = static_cast<vd::TColumnVd*>(loose->Add());
  outside->SetColor(0x0000FF);
  outside->Font()->SetColor(0x0000FF);
  EXPECT_EQ(Style->GetColumnColor(outside), 0x0C1777);
  EXPECT_EQ(Style->GetColumnFontColor(outside, {}), 0x000055);
}

TEST_F(DBGridStyleTest, TheSubtitleRowColourLeansToTheFixedColourAndTheEventHasTheLastWord) {
  TStyleCountingGrid* grid = MakeGrid();
  grid->SetColor(0xFFFFFF);
  grid->SetFixedColor(0x000000);
  // 255 moved 8/255 of the way to 0.
  EXPECT_EQ(Style->DefaultGetSubtitleRowColor(grid), 0xF7F7F7);
  EXPECT_EQ(Style->GetSubtitleRowColor(grid), 0xF7F7F7);

  vd::TCustomDBGridVd* asked = nullptr;
  gfx::TColor offered = 0;
  // The handler receives the default colour by reference. It notes what was offered before
  // replacing it, since afterwards only its own colour is left.
  Style->SetOnGetSubtitleRowColor([&](vd::TCustomDBGridVd* Grid, gfx::TColor& Color) {
    asked = Grid;
    offered = Color;
    Color = 0x123456;
  });
  EXPECT_EQ(Style->GetSubtitleRowColor(grid), 0x123456);
  EXPECT_EQ(asked, grid);
  EXPECT_EQ(offered, 0xF7F7F7);
  // The event is applied in GetSubtitleRowColor only, so the default method still gives the
  // computed colour.
  EXPECT_EQ(Style->DefaultGetSubtitleRowColor(grid), 0xF7F7F7);
}

TEST_F(DBGridStyleTest, UnderACustomStyleTheSubtitleRowMixesTheStylesSystemColours) {
  auto custom = CustomStyle();
  custom->SetSystemColor(gfx::COLOR_WINDOW, 0x000000);
  custom->SetSystemColor(gfx::COLOR_BTNFACE, 0xFFFFFF);
  TActiveStyleScope active(custom);
  TStyleCountingGrid* grid = MakeGrid();
  grid->SetColor(gfx::clWindow);
  grid->SetFixedColor(gfx::clBtnFace);
  // The roles are reversed from the test before: 0 moved 8/255 of the way to 255 is 8. The grid's
  // two system colours have to be resolved through the active style for this to come out.
  EXPECT_EQ(Style->GetSubtitleRowColor(grid), 0x080808);
}

TEST_F(DBGridStyleTest, TheGroupPanelLeansHalfwayToTheLinesBrightColour) {
  TStyleCountingGrid* grid = MakeGrid();
  grid->SetColor(0xFFFFFF);
  grid->SetFixedColor(0x000000);
  // Classic: the derived bright colour is silver (0xC0), 192 * 128 / 255 truncated is 96.
  EXPECT_EQ(Style->GetGroupPanelColor(grid), 0x606060);
  grid->GridLineColors()->SetBrightColor(0xFFFFFF);
  // Starting from the black fixed colour, 255 * 128 / 255 is 128, or 0x80, in every channel.
  EXPECT_EQ(Style->GetGroupPanelColor(grid), 0x808080);
}

TEST_F(DBGridStyleTest, TreeGlyphsAreThemedOnlyWithEnabledStyleServices) {
  EXPECT_EQ(Style->GetActualTreeGlyphStyle(), vd::tvgsClassicVd);
  auto themed = CustomStyle();
  themed->SetEnabled(true);
  TActiveStyleScope active(themed);
  EXPECT_EQ(Style->GetActualTreeGlyphStyle(), vd::tvgsThemedVd);
}

// --- Change notification.

TEST_F(DBGridStyleTest, EachSetterRepaintsTheRegisteredGridsOnlyWhenItMust) {
  struct Case {
    const char* Name;
    std::function<void(TDBGridVdStyle&)> Set;
    int Expected;
  };
  // Expected is the number of redraw notices per registered grid. The later entries change a
  // property and still expect none. Setting IsDrawFocusRect as it reads raises its stored flag but
  // alters nothing on screen, so it expects none either.
  const Case cases[] = {
      {"SelectionColor new", [](TDBGridVdStyle& s) { s.SetSelectionColor(0x0000FF); }, 1},
      {"SelectionColor same", [](TDBGridVdStyle& s) { s.SetSelectionColor(gfx::clDefault); }, 0},
      {"SelectionFontColor new", [](TDBGridVdStyle& s) { s.SetSelectionFontColor(0x0000FF); }, 1},
      {"SelectionFontColor same", [](TDBGridVdStyle& s) { s.SetSelectionFontColor(gfx::clDefault); }, 0},
      {"LuminateSelection new", [](TDBGridVdStyle& s) { s.SetLuminateSelection(false); }, 1},
      {"LuminateSelection same", [](TDBGridVdStyle& s) { s.SetLuminateSelection(true); }, 0},
      {"GradientEnabledInClassicTheme new", [](TDBGridVdStyle& s) { s.SetGradientEnabledInClassicTheme(true); }, 1},
      {"GradientEnabledInClassicTheme same", [](TDBGridVdStyle& s) { s.SetGradientEnabledInClassicTheme(false); }, 0},
      {"SortMarkerStyle new", [](TDBGridVdStyle& s) { s.SetSortMarkerStyle(vd::smstSolidVd); }, 1},
      {"SortMarkerStyle same", [](TDBGridVdStyle& s) { s.SetSortMarkerStyle(vd::smstDefaultVd); }, 0},
      {"IsDrawFocusRect flipped", [](TDBGridVdStyle& s) { s.SetIsDrawFocusRect(!s.IsDrawFocusRect()); }, 1},
      {"IsDrawFocusRect as it reads", [](TDBGridVdStyle& s) { s.SetIsDrawFocusRect(s.IsDrawFocusRect()); }, 0},
      {"SelectionInactiveColor", [](TDBGridVdStyle& s) { s.SetSelectionInactiveColor(0x0000FF); }, 0},
      {"DefaultSortMarkerStyle", [](TDBGridVdStyle& s) { s.SetDefaultSortMarkerStyle(vd::smstSolidVd); }, 0},
      {"DataCellHorzOffset", [](TDBGridVdStyle& s) { s.SetDataCellHorzOffset(7); }, 0},
      {"FinishLoadingStatusRenderDuration", [](TDBGridVdStyle& s) { s.SetFinishLoadingStatusRenderDuration(9); }, 0},
      {"InTitleFilterButtonStyle", [](TDBGridVdStyle& s) { s.SetInTitleFilterButtonStyle(vd::ebsGlyphVd); }, 0},
      {"StartLoadingStatusRenderDuration", [](TDBGridVdStyle& s) { s.SetStartLoadingStatusRenderDuration(9); }, 0},
      {"ThemeTitleFillElement", [](TDBGridVdStyle& s) { s.SetThemeTitleFillElement(vd::gtfeSplitButtonVd); }, 0},
      {"TitleFinishColumnMovingAnimationTime", [](TDBGridVdStyle& s) { s.SetTitleFinishColumnMovingAnimationTime(9); },
       0},
      {"TitleStartColumnMovingAnimationTime", [](TDBGridVdStyle& s) { s.SetTitleStartColumnMovingAnimationTime(9); },
       0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh style: the "same" entries write the default value and would count as
    // changes after an earlier case had set another.
    rtl::Owned<TDBGridVdStyle> style(rtl::Create<TDBGridVdStyle>(nullptr));
    TStyleCountingGrid* a = MakeGrid();
    TStyleCountingGrid* b = MakeGrid();
    a->SetStyle(style.get());
    b->SetStyle(style.get());
    // Taking the style may itself cause a redraw, so the counts are cleared just before the setter
    // runs.
    a->StyleChanges = b->StyleChanges = 0;
    c.Set(*style);
    EXPECT_EQ(a->StyleChanges, c.Expected) << c.Name;
    EXPECT_EQ(b->StyleChanges, c.Expected) << c.Name;
  }
}

TEST_F(DBGridStyleTest, GridsAreRegisteredOnceToldInOrderAndRemovedByFirstOccurrence) {
  std::vector<std::string> log;
  TStyleCountingGrid* a = MakeGrid();
  TStyleCountingGrid* b = MakeGrid();
  a->Name = "a";
  b->Name = "b";
  a->Log = b->Log = &log;
  // Registered directly, without SetStyle, so the grids keep their own style. The order b, a
  // differs from the order of creation, and the second b must not add an entry.
  Style->AddChangeNotification(b);
  Style->AddChangeNotification(a);
  Style->AddChangeNotification(b);
  Style->Changed();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(Style->GridInChangeNotification(b));

  Style->RemoveChangeNotification(b);
  EXPECT_FALSE(Style->GridInChangeNotification(b));
  log.clear();
  Style->Changed();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Style->RemoveChangeNotification(a);
  // Removing a grid that is no longer in the list does nothing.
  Style->RemoveChangeNotification(a);
}

// --- The grid's side.

TEST_F(DBGridStyleTest, AGridMovesItsRegistrationWithItsStyleAndNilMeansTheDefault) {
  TDBGridVdStyle* def = vd::DefaultDBGridVdStyle();
  ASSERT_NE(def, nullptr);
  TStyleCountingGrid* grid = MakeGrid();
  EXPECT_EQ(grid->Style(), def);
  EXPECT_TRUE(def->GridInChangeNotification(grid));

  // One call does both halves of the move: the grid leaves the old style's list and enters the new
  // one's.
  grid->SetStyle(Style.get());
  EXPECT_EQ(grid->Style(), Style.get());
  EXPECT_FALSE(def->GridInChangeNotification(grid));
  EXPECT_TRUE(Style->GridInChangeNotification(grid));

  grid->SetStyle(nullptr);
  EXPECT_EQ(grid->Style(), def);
  EXPECT_TRUE(def->GridInChangeNotification(grid));
  EXPECT_FALSE(Style->GridInChangeNotification(grid));

  // A grid that is freed leaves its style's list.
  Grids.clear();
  EXPECT_FALSE(def->GridInChangeNotification(grid));
}

TEST_F(DBGridStyleTest, FreeingAStyleMovesItsGridsToTheDefaultStyle) {
  TDBGridVdStyle* def = vd::DefaultDBGridVdStyle();
  TStyleCountingGrid* a = MakeGrid();
  TStyleCountingGrid* b = MakeGrid();
  // Registered only: its own style is the default, and stays so.
  TStyleCountingGrid* listener = MakeGrid();
  a->SetStyle(Style.get());
  b->SetStyle(Style.get());
  Style->AddChangeNotification(listener);
  // The style is freed while two grids still use it and a third is merely listening; all three
  // must end up with the default.
  Style.reset();
  for (TStyleCountingGrid* grid : {a, b, listener}) {
    EXPECT_EQ(grid->Style(), def);
    EXPECT_TRUE(def->GridInChangeNotification(grid));
  }
  a->StyleChanges = b->StyleChanges = 0;
  // Exactly one notice each shows that the move entered the grids in the default's list once.
  def->Changed();
  EXPECT_EQ(a->StyleChanges, 1);
  EXPECT_EQ(b->StyleChanges, 1);
}

TEST_F(DBGridStyleTest, AStyleMadeForAnOwnerOutlivesIt) {
  auto* owner = rtl::Create<rtl::TComponent>(nullptr);
  rtl::Owned<TDBGridVdStyle> style(rtl::Create<TDBGridVdStyle>(owner));
  // The owner given at creation is not kept, so freeing that component cannot take the style
  // along. The style belongs to whoever holds it, here the local variable.
  EXPECT_EQ(style->Owner(), nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
  rtl::Free(owner);
  style->SetSelectionColor(0x0000FF);
  EXPECT_EQ(style->GetSelectionColor(), 0x0000FF);
}

TEST_F(DBGridStyleTest, FreeingTheDefaultStyleLeavesTheGridsWithoutStyleAndWorking) {
  TStyleCountingGrid* before = MakeGrid();
  // Grids in later tests expect a default style, so a new one is put in place however this test
  // ends.
  rtl::ScopeExit restore([] { vd::SetDefaultDBGridVdStyle(rtl::Create<TDBGridVdStyle>(nullptr)); });
  rtl::Free(vd::DefaultDBGridVdStyle());
  EXPECT_EQ(vd::DefaultDBGridVdStyle(), nullptr);
  EXPECT_EQ(before->Style(), nullptr);
  // Told to redraw in its built-in colours.
  EXPECT_EQ(before->StyleChanges, 1);

  // Without a default a grid is made without style and told to redraw instead.
  TStyleCountingGrid* after = rtl::Create<TStyleCountingGrid>(nullptr);
  // Made without MakeGrid, which would clear the very count checked below.
  Grids.emplace_back(after);
  EXPECT_EQ(after->Style(), nullptr);
  // A virtual call from the base class's constructor would not reach the counting override, so
  // this notice must come once the object is fully built.
  EXPECT_EQ(after->StyleChanges, 1);
  before->SetStyle(Style.get());
  before->StyleChanges = 0;
  // With no default to fall back on, giving up a style leaves the grid without one, and it is told
  // to redraw.
  before->SetStyle(nullptr);
  EXPECT_EQ(before->Style(), nullptr);
  EXPECT_EQ(before->StyleChanges, 1);
  EXPECT_FALSE(Style->GridInChangeNotification(before));

  // Both go away cleanly, and the style tells no freed grid of a change.
  Grids.clear();
  Style->SetSelectionColor(0x0000FF);
}

// --- Colour depth and the utility window.

TEST_F(DBGridStyleTest, TheColourDepthFollowsTheScreenAndEmptiesTheButtonFaceCache) {
  vd::TButtonsBitmapCache* cache = vd::ButtonsBitmapCacheVd();
  ASSERT_NE(cache, nullptr);
  rtl::ScopeExit restore([this] {
    // Switching the device changes nothing the grids read until the depth is read again, so both
    // steps are needed, in this order.
    gfx::SetPaletteDeviceForTests(false);
    Style->UpdateColorDepth();
  });

  Style->UpdateColorDepth();
  EXPECT_EQ(vd::DBGridVdDisplayColorCount(), -1);
  EXPECT_TRUE(vd::DBGridVdTrueColorDisplay());

  vd::TButtonBitmapInfoVd info;
  info.Size = {16, 16};
  // Puts one bitmap into the cache so that its emptying can be seen. The exact count checked next
  // needs a cache that was empty before.
  cache->GetButtonBitmap(info);
  ASSERT_EQ(cache->Count(), 1);
  gfx::SetPaletteDeviceForTests(true);
  Style->UpdateColorDepth();
  EXPECT_EQ(vd::DBGridVdDisplayColorCount(), 20);
  EXPECT_FALSE(vd::DBGridVdTrueColorDisplay());
  EXPECT_EQ(cache->Count(), 0);
}

TEST_F(DBGridStyleTest, ASystemColourChangeSentToTheUtilityWindowRereadsTheDepth) {
  rtl::ScopeExit restore([this] {
    gfx::SetPaletteDeviceForTests(false);
    Style->UpdateColorDepth();
  });
  const win::HWND wnd = Style->WindowHandle();
  ASSERT_NE(wnd, 0u);
  EXPECT_TRUE(win::IsWindow(wnd));
  gfx::SetPaletteDeviceForTests(true);
  // SendMessage returns only after the window has handled the message, so the new count can be
  // checked at once. Nothing here calls UpdateColorDepth directly.
  win::SendMessage(wnd, win::WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(vd::DBGridVdDisplayColorCount(), 20);
  // Other messages reach the default procedure.
  EXPECT_EQ(win::SendMessage(wnd, win::WM_USER + 7, 0, 0), 0);
}

// A plain TEST, because the fixture would already have set up a window system when the style is
// made.
TEST(DBGridStyleWindowTest, AStyleMadeBeforeAWindowSystemGetsItsWindowUnderTheNextOne) {
  rtl::Owned<TDBGridVdStyle> style(rtl::Create<TDBGridVdStyle>(nullptr));
  win::HWND first = 0;
  {
    // This window system ends with the block and takes the first window with it, leaving the style
    // with a handle that is no longer valid.
    win::headless::THeadless h;
    first = style->WindowHandle();
    EXPECT_TRUE(win::IsWindow(first));
  }
  win::headless::THeadless h;
  // The style has to notice that its old window is gone and make a new one. Being declared before
  // both window systems, it is also freed after the second has ended.
  const win::HWND second = style->WindowHandle();
  EXPECT_NE(second, first);
  EXPECT_TRUE(win::IsWindow(second));
}

// A style whose depth reading fails once armed.
class TFailingDepthStyle : public TDBGridVdStyle {
 public:
  TFailingDepthStyle() : TDBGridVdStyle(nullptr) {}
  // Fail starts off, so the style can be made normally, and the test arms it just before sending
  // the message.
  void UpdateColorDepth() override {
    if (Fail) throw rtl::Exception(u"depth unreadable");
    TDBGridVdStyle::UpdateColorDepth();
  }
  bool Fail = false;
};

TEST_F(DBGridStyleTest, AFailureOnASystemColourChangeReachesTheApplicationsHandler) {
  rtl::Owned<TFailingDepthStyle> style(rtl::Create<TFailingDepthStyle>());
  ui::TApplication* app = ui::Application();
  app->Handle();
  std::vector<rtl::String> reported;
  rtl::TObject* sender = nullptr;
  app->SetOnException([&](rtl::TObject* Sender, const rtl::Exception& E) {
    sender = Sender;
    reported.push_back(E.Message());
  });
  // The handler refers to local variables of this test, so it must be removed before they go.
  // Declared after them, this guard runs first.
  rtl::ScopeExit restore([app] { app->SetOnException({}); });
  style->Fail = true;
  // No throw is expected here: the exception is caught on its way out of the window procedure and
  // handed to the application, with the style as sender.
  win::SendMessage(style->WindowHandle(), win::WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(reported, std::vector<rtl::String>{u"depth unreadable"});
  EXPECT_EQ(sender, style.get());
}

}  // namespace
