// The title, indicator and footer parameters: settings that follow the grid until set, the
// fill styles the painting gets, line colours, fonts that follow the grid's font, and the
// column title defaults that ask the grid.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/style.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"

namespace vd_test {
namespace {

using namespace vd;

// Each test changes grid settings or the parameter objects and checks the values read back, often
// with the repaint and layout counters of the fixture's grid. A property without a value of its
// own resolves from the grid when it is read; a write makes it keep its value, and clearing a
// stored flag, writing clDefault or setting ParentFont returns it to following. Counters are
// sampled after the preparation and just before the step under test, so that only this step is
// measured. The last test sends the parameter objects through a stream into a second grid.
class GridParamsTest : public ::testing::Test {
 protected:
  // The active style belongs to the style manager and not to the grid, so it would carry over into
  // the next test. This body runs before the member f is destroyed, so the grid can still be
  // reached for the two Style() calls.
  ~GridParamsTest() override {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    f.Grid->Style()->SetSortMarkerStyle(smstDefaultVd);
    f.Grid->Style()->SetGradientEnabledInClassicTheme(false);
  }
  // The qualified name is needed: inside the class a plain SetOption would find this two-argument
  // member and hide the function that takes the grid.
  void SetOption(TDBGridOption Option, bool On) { vd_test::SetOption(f.Grid, Option, On); }
  void SetOptionVd(TDBGridVdOption Option, bool On) { vd_test::SetOptionVd(f.Grid, Option, On); }
  // Adds both counters because a change may answer with a repaint or with a new layout, depending
  // on the property. The table test can then check every row in the same way.
  int Reactions() const { return f.Grid->Repaints + f.Grid->LayoutChanges; }

  TColumnsGridFixture f{2};
};

// --- Settings that follow the grid until set.

struct StoredCase {
  // Goes into the trace, so a failure names the property whose row was running.
  const char* Name;
  // Puts the grid into state 0 or 1, whose defaults differ.
  std::function<void(TCustomDBGridVd*, int)> GridState;
  // Colours, enumerations and booleans are all widened to 64-bit integers, which lets one table
  // and one loop handle them.
  std::int64_t Default0, Default1;
  // Written in state 1: differs from that state's default.
  std::int64_t Value;
  // This and the next three fields are filled by STORED_PROP in exactly this order, so reordering
  // them means reordering the macro as well.
  std::function<std::int64_t(TCustomDBGridVd*)> Read;
  std::function<void(TCustomDBGridVd*, std::int64_t)> Write;
  std::function<bool(TCustomDBGridVd*)> Stored;
  std::function<void(TCustomDBGridVd*, bool)> SetStored;
};

void FixedColorState(TCustomDBGridVd* G, int S) { G->SetFixedColor(S == 0 ? gfx::clBtnFace : gfx::clYellow); }
void ColorState(TCustomDBGridVd* G, int S) { G->SetColor(S == 0 ? gfx::clWindow : gfx::clAqua); }
void StyleState(TCustomDBGridVd* G, int S) { G->Style()->SetSortMarkerStyle(S == 0 ? smstDefaultVd : smstSolidVd); }
// State 0 switches the option on and state 1 switches it off, so a line property that follows the
// grid reads true and then false. The set is changed in a copy and handed back through SetOptions,
// so the grid's setter sees the change.
void OptionState(TCustomDBGridVd* G, TDBGridOption Option, int S) {
  TDBGridOptions options = G->Options();
  if (S == 0)
    options.Include(Option);
  else
    options.Exclude(Option);
  G->SetOptions(options);
}
void RowLinesState(TCustomDBGridVd* G, int S) { OptionState(G, dgRowLines, S); }
void ColLinesState(TCustomDBGridVd* G, int S) { OptionState(G, dgColLines, S); }

// Expands to four lambdas separated by commas: read, write, read the flag, set the flag. The names
// are pasted together, so TitleParams with Color calls Color(), SetColor, ColorStored and
// SetColorStored. The cast through decltype turns the table's integer back into the getter's own
// type.
#define STORED_PROP(Owner, Prop)                                                                                       \
  [](TCustomDBGridVd* G) { return static_cast<std::int64_t>(G->Owner()->Prop()); },                                    \
      [](TCustomDBGridVd* G, std::int64_t V) { G->Owner()->Set##Prop(static_cast<decltype(G->Owner()->Prop())>(V)); }, \
      [](TCustomDBGridVd* G) { return G->Owner()->Prop##Stored(); },                                                   \
      [](TCustomDBGridVd* G, bool V) { G->Owner()->Set##Prop##Stored(V); }

// Takes each property through following, written, cleared and frozen. For Title.Color the reads
// are button face in state 0, yellow in state 1, red after the write and still red back in state
// 0. Clearing the flag gives yellow again, and then button face once the grid returns to state 0.
TEST_F(GridParamsTest, StoredDefaultsFollowTheGridStickOnceSetAndReturnWhenTheFlagIsCleared) {
  const StoredCase cases[] = {
      {"Title.Color", FixedColorState, gfx::clBtnFace, gfx::clYellow, gfx::clRed, STORED_PROP(TitleParams, Color)},
      {"Title.SecondColor", ColorState, gfx::clWindow, gfx::clAqua, gfx::clRed, STORED_PROP(TitleParams, SecondColor)},
      {"Title.SortMarkerStyle", StyleState, smstDefaultVd, smstSolidVd, smst3DFrameVd,
       STORED_PROP(TitleParams, SortMarkerStyle)},
      {"Title.HorzLines", RowLinesState, true, false, true, STORED_PROP(TitleParams, HorzLines)},
      {"Title.VertLines", ColLinesState, true, false, true, STORED_PROP(TitleParams, VertLines)},
      {"Indicator.Color", FixedColorState, gfx::clBtnFace, gfx::clYellow, gfx::clRed,
       STORED_PROP(IndicatorParams, Color)},
      {"Indicator.HorzLines", RowLinesState, true, false, true, STORED_PROP(IndicatorParams, HorzLines)},
      {"Indicator.VertLines", ColLinesState, true, false, true, STORED_PROP(IndicatorParams, VertLines)},
      {"Footer.HorzLines", RowLinesState, true, false, true, STORED_PROP(FooterParams, HorzLines)},
      {"Footer.VertLines", ColLinesState, true, false, true, STORED_PROP(FooterParams, VertLines)},
  };
  // All rows share this one grid, and several of them drive the same grid setting. Each row
  // therefore has to leave its property following and the grid in state 0.
  TCustomDBGridVd* g = f.Grid;
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.GridState(g, 0);
    EXPECT_FALSE(c.Stored(g));
    EXPECT_EQ(c.Read(g), c.Default0);
    c.GridState(g, 1);
    EXPECT_EQ(c.Read(g), c.Default1);  // follows the grid

    // Sampled after the state change, because changing the grid may itself repaint. The checks
    // below ask for more than before and not for an exact count, since the number of reactions is
    // not the point here.
    int reactions = Reactions();
    c.Write(g, c.Value);
    EXPECT_TRUE(c.Stored(g));
    EXPECT_EQ(c.Read(g), c.Value);
    EXPECT_GT(Reactions(), reactions);
    c.GridState(g, 0);
    EXPECT_EQ(c.Read(g), c.Value);  // sticks
    reactions = Reactions();
    c.Write(g, c.Value);
    EXPECT_EQ(Reactions(), reactions);  // the same value again changes nothing

    // The flag is cleared in state 1 because the written value differs from the default there, red
    // against yellow or true against false, so the read shows which of the two is in use.
    c.GridState(g, 1);
    reactions = Reactions();
    c.SetStored(g, false);
    EXPECT_FALSE(c.Stored(g));
    EXPECT_EQ(c.Read(g), c.Default1);
    EXPECT_GT(Reactions(), reactions);
    c.GridState(g, 0);
    EXPECT_EQ(c.Read(g), c.Default0);  // follows again
    reactions = Reactions();
    c.SetStored(g, false);
    EXPECT_EQ(Reactions(), reactions);

    // Setting the flag without writing a value freezes what the property reads at that moment.
    // Title.Color takes the button face of state 0 and keeps it when the grid turns yellow in
    // state 1. The earlier sample still serves for the next check, as the repeated clearing must
    // not have moved it.
    c.SetStored(g, true);  // the default as it is now is kept
    EXPECT_GT(Reactions(), reactions);
    c.GridState(g, 1);
    EXPECT_EQ(c.Read(g), c.Default0);
    // Undoes the freeze, so the next row starts with a property that follows the grid.
    c.SetStored(g, false);
    c.GridState(g, 0);
  }
}

TEST_F(GridParamsTest, TitleLineSwitchesRelayOutOnlyAMultiLevelTitle) {
  int layouts = f.Grid->LayoutChanges;
  f.Grid->TitleParams()->SetHorzLines(false);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts);
  // The count is taken again after this call, so any layout caused by switching to multi-level
  // titles is not credited to the line switch that follows.
  f.Grid->TitleParams()->SetMultiTitle(true);
  layouts = f.Grid->LayoutChanges;
  f.Grid->TitleParams()->SetVertLines(false);
  EXPECT_GT(f.Grid->LayoutChanges, layouts);
}

// --- Fill styles.

TEST_F(GridParamsTest, ActualFillStyles) {
  // Short names keep the 64 rows of the table readable as a grid.
  constexpr TGridCellFillStyleVd D = cfstDefaultVd, Th = cfstThemedVd, So = cfstSolidVd, Gr = cfstGradientVd;
  // FillStyle, the 3D option (dghFixed3D for title and indicator, dghFooter3D for the footer),
  // Flat, styles enabled, gradients allowed in the classic theme → the title's actual fill
  // style, the indicator's and footer's.
  struct Case {
    TGridCellFillStyleVd Fill;
    bool The3D, Flat, Styled, Gradients;
    TGridCellFillStyleVd Title, IndicatorAndFooter;
  };
  // Within each fill style the four switches count from 0000 to 1111, the 3D option being the
  // slowest. Solid stays solid. Gradient needs styles or classic gradients, otherwise it is solid.
  // Default is solid unless both 3D and styles are on, and then Flat picks gradient over themed.
  // Themed holds for the indicator and footer throughout, while the title without styles falls to
  // solid, or to gradient with 3D and classic gradients: {Th, 1, 0, 0, 1} gives Gr for the title
  // and Th for the others.
  const Case cases[] = {
      {D, 0, 0, 0, 0, So, So},  {D, 0, 0, 0, 1, So, So},  {D, 0, 0, 1, 0, So, So},  {D, 0, 0, 1, 1, So, So},
      {D, 0, 1, 0, 0, So, So},  {D, 0, 1, 0, 1, So, So},  {D, 0, 1, 1, 0, So, So},  {D, 0, 1, 1, 1, So, So},
      {D, 1, 0, 0, 0, So, So},  {D, 1, 0, 0, 1, So, So},  {D, 1, 0, 1, 0, Th, Th},  {D, 1, 0, 1, 1, Th, Th},
      {D, 1, 1, 0, 0, So, So},  {D, 1, 1, 0, 1, So, So},  {D, 1, 1, 1, 0, Gr, Gr},  {D, 1, 1, 1, 1, Gr, Gr},
      {Th, 0, 0, 0, 0, So, Th}, {Th, 0, 0, 0, 1, So, Th}, {Th, 0, 0, 1, 0, Th, Th}, {Th, 0, 0, 1, 1, Th, Th},
      {Th, 0, 1, 0, 0, So, Th}, {Th, 0, 1, 0, 1, So, Th}, {Th, 0, 1, 1, 0, Th, Th}, {Th, 0, 1, 1, 1, Th, Th},
      {Th, 1, 0, 0, 0, So, Th}, {Th, 1, 0, 0, 1, Gr, Th}, {Th, 1, 0, 1, 0, Th, Th}, {Th, 1, 0, 1, 1, Th, Th},
      {Th, 1, 1, 0, 0, So, Th}, {Th, 1, 1, 0, 1, Gr, Th}, {Th, 1, 1, 1, 0, Th, Th}, {Th, 1, 1, 1, 1, Th, Th},
      {So, 0, 0, 0, 0, So, So}, {So, 0, 0, 0, 1, So, So}, {So, 0, 0, 1, 0, So, So}, {So, 0, 0, 1, 1, So, So},
      {So, 0, 1, 0, 0, So, So}, {So, 0, 1, 0, 1, So, So}, {So, 0, 1, 1, 0, So, So}, {So, 0, 1, 1, 1, So, So},
      {So, 1, 0, 0, 0, So, So}, {So, 1, 0, 0, 1, So, So}, {So, 1, 0, 1, 0, So, So}, {So, 1, 0, 1, 1, So, So},
      {So, 1, 1, 0, 0, So, So}, {So, 1, 1, 0, 1, So, So}, {So, 1, 1, 1, 0, So, So}, {So, 1, 1, 1, 1, So, So},
      {Gr, 0, 0, 0, 0, So, So}, {Gr, 0, 0, 0, 1, Gr, Gr}, {Gr, 0, 0, 1, 0, Gr, Gr}, {Gr, 0, 0, 1, 1, Gr, Gr},
      {Gr, 0, 1, 0, 0, So, So}, {Gr, 0, 1, 0, 1, Gr, Gr}, {Gr, 0, 1, 1, 0, Gr, Gr}, {Gr, 0, 1, 1, 1, Gr, Gr},
      {Gr, 1, 0, 0, 0, So, So}, {Gr, 1, 0, 0, 1, Gr, Gr}, {Gr, 1, 0, 1, 0, Gr, Gr}, {Gr, 1, 0, 1, 1, Gr, Gr},
      {Gr, 1, 1, 0, 0, So, So}, {Gr, 1, 1, 0, 1, Gr, Gr}, {Gr, 1, 1, 1, 0, Gr, Gr}, {Gr, 1, 1, 1, 1, Gr, Gr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.Fill << " 3D " << c.The3D << " flat " << c.Flat << " styled "
                                    << c.Styled << " gradients " << c.Gradients);
    // A null pointer stands for styles switched off, and every row sets the style anew, so no row
    // depends on the one before.
    gfx::TStyleManager::SetActiveStyle(c.Styled ? std::make_shared<gfx::TThemedStyleServices>() : nullptr);
    f.Grid->Style()->SetGradientEnabledInClassicTheme(c.Gradients);
    f.Grid->SetFlat(c.Flat);
    f.Grid->TitleParams()->SetFillStyle(c.Fill);
    f.Grid->IndicatorParams()->SetFillStyle(c.Fill);
    f.Grid->FooterParams()->SetFillStyle(c.Fill);
    // Each part reads its own option: the other one is set the other way.
    SetOptionVd(dghFixed3D, c.The3D);
    // With the default fill, styles on, Flat off and dghFixed3D on, the title must come out themed
    // although dghFooter3D is off. A title that read the footer's option would come out solid and
    // fail the row.
    SetOptionVd(dghFooter3D, !c.The3D);
    EXPECT_EQ(f.Grid->TitleParams()->GetActualFillStyle(), c.Title);
    EXPECT_EQ(f.Grid->IndicatorParams()->GetActualFillStyle(), c.IndicatorAndFooter);
    // The options are swapped before the footer is asked, so its own option now carries the row's
    // 3D value and the other one carries the opposite.
    SetOptionVd(dghFixed3D, !c.The3D);
    SetOptionVd(dghFooter3D, c.The3D);
    EXPECT_EQ(f.Grid->FooterParams()->GetActualFillStyle(), c.IndicatorAndFooter);
  }
}

// --- Colours.

TEST_F(GridParamsTest, LineColoursAreTheDarkLineColourUntilSet) {
  // The dark colour is set explicitly so that the six reads below compare with a known value
  // instead of whatever the grid starts with.
  f.Grid->GridLineParams()->SetDarkColor(gfx::clMaroon);
  TDBGridTitleParamsVd* title = f.Grid->TitleParams();
  TDBGridIndicatorParamsVd* indicator = f.Grid->IndicatorParams();
  TDBGridFooterParamsVd* footer = f.Grid->FooterParams();
  EXPECT_EQ(title->HorzLineColor(), gfx::clMaroon);
  EXPECT_EQ(title->VertLineColor(), gfx::clMaroon);
  EXPECT_EQ(indicator->HorzLineColor(), gfx::clMaroon);
  EXPECT_EQ(indicator->VertLineColor(), gfx::clMaroon);
  EXPECT_EQ(footer->HorzLineColor(), gfx::clMaroon);
  EXPECT_EQ(footer->VertLineColor(), gfx::clMaroon);
  title->SetHorzLineColor(gfx::clRed);
  indicator->SetVertLineColor(gfx::clLime);
  footer->SetHorzLineColor(gfx::clBlue);
  // A second dark colour separates the two groups: colours that were set keep their value, while
  // the title's vertical line, which was not set, moves from maroon to navy.
  f.Grid->GridLineParams()->SetDarkColor(gfx::clNavy);
  EXPECT_EQ(title->HorzLineColor(), gfx::clRed);
  EXPECT_EQ(title->VertLineColor(), gfx::clNavy);
  EXPECT_EQ(indicator->VertLineColor(), gfx::clLime);
  EXPECT_EQ(footer->HorzLineColor(), gfx::clBlue);
  // For line colours clDefault itself means not set, so writing it drops the red and the read
  // resolves to the current dark colour, navy, and not to the maroon of the start.
  title->SetHorzLineColor(gfx::clDefault);
  EXPECT_EQ(title->HorzLineColor(), gfx::clNavy);
}

TEST_F(GridParamsTest, FooterColourIsTheGridColourUntilSet) {
  f.Grid->SetColor(gfx::clAqua);
  EXPECT_EQ(f.Grid->FooterParams()->Color(), gfx::clAqua);
  // Read after the grid's own colour change, so the repaint found below comes from the footer's
  // write.
  const int repaints = f.Grid->Repaints;
  f.Grid->FooterParams()->SetColor(gfx::clYellow);
  EXPECT_GT(f.Grid->Repaints, repaints);
  f.Grid->SetColor(gfx::clWhite);
  EXPECT_EQ(f.Grid->FooterParams()->Color(), gfx::clYellow);
  // As with the line colours, clDefault ends the footer's own colour. The read gives white, the
  // grid's colour now, and not the aqua it had before yellow was set.
  f.Grid->FooterParams()->SetColor(gfx::clDefault);
  EXPECT_EQ(f.Grid->FooterParams()->Color(), gfx::clWhite);
}

// --- Fonts.

TEST_F(GridParamsTest, FontsFollowTheGridUntilTheUserChangesThem) {
  // The sizes tell who follows whom. The grid goes through 20, 9 and 11; the title stops at 20
  // when its style changes, and the footer stops at 9 when its name changes.
  TDBGridTitleParamsVd* title = f.Grid->TitleParams();
  TDBGridFooterParamsVd* footer = f.Grid->FooterParams();
  ASSERT_TRUE(title->ParentFont());
  ASSERT_TRUE(footer->ParentFont());
  // The grid's own copy does not end the following.
  f.Grid->Font()->SetSize(20);
  EXPECT_EQ(title->Font()->Size(), 20);
  EXPECT_EQ(footer->Font()->Size(), 20);
  EXPECT_TRUE(title->ParentFont());
  EXPECT_TRUE(footer->ParentFont());
  EXPECT_FALSE(title->IsFontStored());

  // The user's change does.
  title->Font()->SetStyle(gfx::TFontStyles{gfx::fsBold});
  // Changing one attribute ends the following for the whole font: only the style was touched, yet
  // the size no longer follows the grid either.
  EXPECT_FALSE(title->ParentFont());
  EXPECT_TRUE(title->IsFontStored());
  // The title and the footer keep separate flags, so the footer still takes size 9 below.
  EXPECT_TRUE(footer->ParentFont());
  f.Grid->Font()->SetSize(9);
  EXPECT_EQ(title->Font()->Size(), 20);
  EXPECT_EQ(footer->Font()->Size(), 9);
  footer->Font()->SetName(u"Courier New");
  EXPECT_FALSE(footer->ParentFont());
  f.Grid->Font()->SetSize(11);
  EXPECT_EQ(footer->Font()->Size(), 9);

  // ParentFont := True takes the grid's font at once.
  const int repaints = f.Grid->Repaints;
  // Following again replaces the complete font and not just the size: the title loses its bold
  // style, and the footer gets back the grid's font name.
  title->SetParentFont(true);
  footer->SetParentFont(true);
  EXPECT_EQ(title->Font()->Size(), 11);
  EXPECT_FALSE(title->Font()->Style().Contains(gfx::fsBold));
  EXPECT_EQ(footer->Font()->Name(), f.Grid->Font()->Name());
  EXPECT_TRUE(title->ParentFont());
  EXPECT_GT(f.Grid->Repaints, repaints);
}

TEST_F(GridParamsTest, TheGridsOwnFontUpdatesAndLoadingKeepParentFont) {
  TDBGridTitleParamsVd* title = f.Grid->TitleParams();
  TDBGridFooterParamsVd* footer = f.Grid->FooterParams();
  // While this switch is on, a font change counts as the grid's own and leaves ParentFont alone,
  // even though size 30 is not the grid's size. The switch must be turned off again, or later
  // changes by the user would go unnoticed.
  title->SetSelfChangingFont(true);
  title->Font()->SetSize(30);
  title->SetSelfChangingFont(false);
  EXPECT_TRUE(title->ParentFont());
  footer->SetSelfChangingFont(true);
  footer->Font()->SetSize(30);
  footer->SetSelfChangingFont(false);
  EXPECT_TRUE(footer->ParentFont());
  // The title flag is the title's only.
  title->SetSelfChangingFont(true);
  // The title's switch is on here, but the footer looks at its own, so this change counts as the
  // user's and ends the footer's following.
  footer->Font()->SetSize(31);
  title->SetSelfChangingFont(false);
  EXPECT_FALSE(footer->ParentFont());

  // Changes made while the grid is loading do not end the following either, so a font that is set
  // during loading does not decide the flag by itself.
  f.Grid->IncludeState(rtl::csLoading);
  title->Font()->SetSize(32);
  f.Grid->ExcludeState(rtl::csLoading);
  EXPECT_TRUE(title->ParentFont());
}

TEST_F(GridParamsTest, AFailedCopyLeavesTheFontsNotificationOn) {
  TDBGridTitleParamsVd* title = f.Grid->TitleParams();
  // The null source makes the copy throw after the target was chosen. What matters is the font's
  // state afterwards: its change notification has to be on again on the failing path too.
  EXPECT_THROW(CopyGridFontQuietlyVd(title->Font(), nullptr), rtl::EConvertError);
  ASSERT_TRUE(title->ParentFont());
  // This is the actual proof: with the notification left off, the new size would go unnoticed and
  // ParentFont would stay true.
  title->Font()->SetSize(17);
  EXPECT_FALSE(title->ParentFont());
}

TEST_F(GridParamsTest, AFontChangeRelaysTheTitleOnlyWithTitlesShown) {
  int layouts = f.Grid->LayoutChanges;
  f.Grid->TitleParams()->Font()->SetSize(15);
  EXPECT_GT(f.Grid->LayoutChanges, layouts);
  // Hiding the titles may lay out the grid by itself, so the count is sampled again after it.
  SetOption(dgTitles, false);
  layouts = f.Grid->LayoutChanges;
  f.Grid->TitleParams()->Font()->SetSize(16);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts);
  // The footer's font does not depend on dgTitles: its change still lays out the grid while the
  // titles are hidden.
  f.Grid->FooterParams()->Font()->SetSize(16);
  EXPECT_GT(f.Grid->LayoutChanges, layouts);
}

TEST_F(GridParamsTest, AssignCopiesStoredValuesAndTheFollowingState) {
  // The source lives in a second grid, so equal values afterwards can come only from the
  // assignment and not from a shared owner.
  TColumnsGridFixture other(1);
  TDBGridTitleParamsVd* src = other.Grid->TitleParams();
  src->SetColor(gfx::clRed);
  src->SetVTitleMargin(4);
  src->Font()->SetSize(25);
  // Gives the target a stored value that the source lacks. The assignment has to clear this flag,
  // which shows that the absence of a value is copied as well.
  f.Grid->TitleParams()->SetSecondColor(gfx::clLime);
  f.Grid->SetTitleParams(src);
  TDBGridTitleParamsVd* dst = f.Grid->TitleParams();
  EXPECT_EQ(dst->Color(), gfx::clRed);
  EXPECT_FALSE(dst->SecondColorStored());
  EXPECT_EQ(dst->VTitleMargin(), 4);
  EXPECT_FALSE(dst->ParentFont());
  EXPECT_EQ(dst->Font()->Size(), 25);

  other.Grid->IndicatorParams()->SetRecNoShowStep(5);
  other.Grid->IndicatorParams()->SetHorzLines(false);
  f.Grid->SetIndicatorParams(other.Grid->IndicatorParams());
  EXPECT_EQ(f.Grid->IndicatorParams()->RecNoShowStep(), 5);
  EXPECT_FALSE(f.Grid->IndicatorParams()->HorzLines());

  // Only the row lines were set on this source and its font was left alone, so the target's footer
  // must still follow its grid's font.
  other.Grid->FooterParams()->SetRowLines(2);
  f.Grid->SetFooterParams(other.Grid->FooterParams());
  EXPECT_EQ(f.Grid->FooterParams()->RowLines(), 2);
  EXPECT_TRUE(f.Grid->FooterParams()->ParentFont());
}

TEST_F(GridParamsTest, NewParametersHoldTheirDefaults) {
  TDBGridTitleParamsVd* title = f.Grid->TitleParams();
  EXPECT_FALSE(title->BorderInFillStyle());
  EXPECT_EQ(title->FillStyle(), cfstDefaultVd);
  EXPECT_EQ(title->VTitleMargin(), 10);
  EXPECT_EQ(title->RowHeight(), 0);
  EXPECT_EQ(title->PopupMenu(), nullptr);
  EXPECT_EQ(f.Grid->IndicatorParams()->RecNoShowStep(), 1);
  EXPECT_EQ(f.Grid->FooterParams()->RowLines(), 0);
  EXPECT_EQ(f.Grid->FooterParams()->Grid(), f.Grid);
}

// --- Column title defaults that ask the grid.

TEST_F(GridParamsTest, MultiLevelTitlesCentreEveryTitleWithoutAnAlignmentOfItsOwn) {
  // Gives the second column an alignment of its own, which has to win over every default tried
  // below.
  f.Column(1)->Title()->SetAlignment(rtl::taRightJustify);
  EXPECT_EQ(f.Column(0)->Title()->Alignment(), rtl::taLeftJustify);
  f.Grid->TitleParams()->SetMultiTitle(true);
  EXPECT_EQ(f.Column(0)->Title()->Alignment(), rtl::taCenter);
  EXPECT_EQ(f.Column(1)->Title()->Alignment(), rtl::taRightJustify);
  // An alignment set in the column defaults ranks above the centring of multi-level titles and
  // below a column's own value, so the first title returns to the left.
  f.Grid->ColumnDefValues()->Title()->SetAlignment(rtl::taLeftJustify);
  EXPECT_EQ(f.Column(0)->Title()->Alignment(), rtl::taLeftJustify);
}

TEST_F(GridParamsTest, TitleColourDefaultIsTheTitleParametersColour) {
  // The colour is looked up in steps, and the test sets them from the weakest to the strongest:
  // the grid's fixed colour, the title parameters' colour, then the column defaults' colour. Each
  // new one must override the one before.
  f.Grid->SetFixedColor(gfx::clYellow);
  EXPECT_EQ(f.Column(0)->Title()->Color(), gfx::clYellow);
  f.Grid->TitleParams()->SetColor(gfx::clTeal);
  EXPECT_EQ(f.Column(0)->Title()->Color(), gfx::clTeal);
  f.Grid->ColumnDefValues()->Title()->SetColor(gfx::clRed);
  EXPECT_EQ(f.Column(0)->Title()->Color(), gfx::clRed);
}

TEST_F(GridParamsTest, TheColumnDefaultsAreCustomColumnDefaultsOverTheBarDefaults) {
  const rtl::TClass* cls = f.Grid->ColumnDefValues()->ClassType();
  // The two assertions stop the test at a wrong class, so the longer parent chain below is not
  // followed from an unexpected start.
  ASSERT_EQ(cls, TColumnDefValuesVd::StaticClass());
  ASSERT_EQ(cls->ClassParent(), TCustomColumnDefValuesVd::StaticClass());
  EXPECT_EQ(cls->ClassParent()->ClassParent(), TAxisBarDefValuesVd::StaticClass());
  // The columns read their defaults through the same object, whichever class names it.
  TCustomColumnDefValuesVd* defaults = f.Grid->ColumnDefValues();
  // Compares the objects and not their contents: both getters must hand out the same instance, or
  // a default written through one would be missed by columns reading through the other.
  EXPECT_EQ(defaults, f.Grid->AxisBarDefValues());
  defaults->SetEndEllipsis(true);
  EXPECT_TRUE(f.Column(0)->EndEllipsis());
}

TEST_F(GridParamsTest, AColumnListDoesNotOwnItsColumns) {
  {
    // The inner block destroys the list before the grid is examined. A list that owned its entries
    // would take both columns with it, and the count below would no longer be 2.
    rtl::Owned<TColumnsVdList> list(rtl::Create<TColumnsVdList>());
    list->Add(f.Column(0));
    list->Add(f.Column(1));
    EXPECT_EQ(list->Column(1), f.Column(1));
  }
  ASSERT_EQ(f.Grid->Columns()->Count(), 2);
  EXPECT_EQ(f.Column(0)->FieldName(), u"f0");
}

TEST_F(GridParamsTest, TheColumnsAreStoredUnderColumns) { EXPECT_EQ(f.Grid->GetBarsPropertyName(), u"Columns"); }

// --- Streaming.

// The grid itself is not streamed yet: a component that publishes its parameter objects.
class TParamsHolder : public rtl::TComponent {
  RTL_CLASS(TParamsHolder, rtl::TComponent)
  RTL_PUBLISHED(TParamsHolder, rtl::TComponent, RTL_PROP(ColumnDefValues), RTL_PROP(FooterParams),
                RTL_PROP(IndicatorParams), RTL_PROP(TitleParams), RTL_PROP(TreeViewParams))
 public:
  // The grid is borrowed and not owned, so it must outlive the holder. In the test each grid is
  // created before its holder and is therefore destroyed after it.
  TParamsHolder(rtl::TComponent* AOwner, TCustomDBGridVd* AGrid) : rtl::TComponent(AOwner), Grid(AGrid) {}
  // The accessors forward to the grid, so a stream writes and reads the grid's live parameter
  // objects and not copies kept in the holder.
  TColumnDefValuesVd* ColumnDefValues() const { return Grid->ColumnDefValues(); }
  void SetColumnDefValues(TColumnDefValuesVd* Value) { Grid->SetColumnDefValues(Value); }
  TDBGridFooterParamsVd* FooterParams() const { return Grid->FooterParams(); }
  void SetFooterParams(TDBGridFooterParamsVd* Value) { Grid->SetFooterParams(Value); }
  TDBGridIndicatorParamsVd* IndicatorParams() const { return Grid->IndicatorParams(); }
  void SetIndicatorParams(TDBGridIndicatorParamsVd* Value) { Grid->SetIndicatorParams(Value); }
  TDBGridTitleParamsVd* TitleParams() const { return Grid->TitleParams(); }
  void SetTitleParams(TDBGridTitleParamsVd* Value) { Grid->SetTitleParams(Value); }
  TGridTreeViewParamsVd* TreeViewParams() const { return Grid->TreeViewParams(); }
  void SetTreeViewParams(TGridTreeViewParamsVd* Value) { Grid->SetTreeViewParams(Value); }

  TCustomDBGridVd* Grid;
};

std::string AsText(TParamsHolder* Holder) {
  rtl::Owned<rtl::TMemoryStream> binary(rtl::Create<rtl::TMemoryStream>());
  rtl::WriteComponent(binary.get(), Holder);
  // Writing leaves the position at the end of the stream, so without this step the conversion to
  // text would find nothing to read.
  binary->SetPosition(0);
  rtl::Owned<rtl::TMemoryStream> text(rtl::Create<rtl::TMemoryStream>());
  rtl::ObjectBinaryToText(binary.get(), text.get());
  // Built from pointer and length, because the memory of a stream carries no terminating zero.
  return std::string(static_cast<const char*>(text->Memory()), static_cast<std::size_t>(text->Size()));
}

TEST_F(GridParamsTest, AStreamKeepsOnlyWhatWasSet) {
  rtl::Owned<TParamsHolder> holder(rtl::Create<TParamsHolder>(nullptr, f.Grid));
  const std::string fresh = AsText(holder.get());
  // These are fragments and not full property names: Color also catches SecondColor and
  // HorzLineColor, and Lines catches HorzLines and RowLines, so a short list covers many
  // properties.
  for (const char* name : {"Color", "Stored", "Lines", "Font", "FillStyle", "RecNoShowStep", "VTitleMargin",
                           "ParentFont", "GlyphStyle", "Alignment"}) {
    EXPECT_EQ(fresh.find(name), std::string::npos) << name << "\n" << fresh;
  }

  f.Grid->TitleParams()->SetColor(gfx::clRed);
  f.Grid->TitleParams()->SetHorzLines(false);
  f.Grid->TitleParams()->SetVertLineColor(gfx::clLime);
  f.Grid->TitleParams()->Font()->SetSize(14);
  f.Grid->IndicatorParams()->SetRecNoShowStep(10);
  // Sets just the flag. The value of that moment is frozen, so the stream must hold VertLines =
  // True together with its flag although no value was written.
  f.Grid->IndicatorParams()->SetVertLinesStored(true);
  f.Grid->FooterParams()->SetColor(gfx::clYellow);
  f.Grid->FooterParams()->SetFillStyle(cfstGradientVd);
  f.Grid->TreeViewParams()->SetGlyphStyle(tvgsThemedVd);
  f.Grid->ColumnDefValues()->Title()->SetAlignment(rtl::taRightJustify);
  f.Grid->ColumnDefValues()->Footer()->SetToolTips(true);
  const std::string set = AsText(holder.get());
  for (const char* line :
       {"TitleParams.ColorStored = True", "TitleParams.HorzLines = False", "TitleParams.HorzLinesStored = True",
        "TitleParams.Font.Height", "TitleParams.ParentFont = False", "IndicatorParams.RecNoShowStep = 10",
        "IndicatorParams.VertLines = True", "IndicatorParams.VertLinesStored = True",
        "FooterParams.FillStyle = cfstGradientVd", "TreeViewParams.GlyphStyle = tvgsThemedVd",
        "ColumnDefValues.Title.Alignment = taRightJustify", "ColumnDefValues.Footer.ToolTips = True"}) {
    EXPECT_NE(set.find(line), std::string::npos) << line << "\n" << set;
  }
  // Neighbours of the properties that were set. TitleParams.VertLines must be missing even though
  // VertLineColor was set, and the two names part at their last letters, so the search cannot
  // confuse them.
  for (const char* line : {"SecondColor", "TitleParams.VertLines", "TitleParams.HorzLineColor", "FooterParams.Font",
                           "IndicatorParams.Color", "FooterParams.HorzLines"}) {
    EXPECT_EQ(set.find(line), std::string::npos) << line << "\n" << set;
  }

  // A fresh grid with untouched parameters receives the stream, so what was set below must have
  // come through it.
  TColumnsGridFixture other(1);
  rtl::Owned<TParamsHolder> reader(rtl::Create<TParamsHolder>(nullptr, other.Grid));
  rtl::Owned<rtl::TMemoryStream> binary(rtl::Create<rtl::TMemoryStream>());
  rtl::WriteComponent(binary.get(), holder.get());
  binary->SetPosition(0);
  rtl::ReadComponent(binary.get(), reader.get());
  TDBGridTitleParamsVd* title = other.Grid->TitleParams();
  EXPECT_EQ(title->Color(), gfx::clRed);
  EXPECT_TRUE(title->ColorStored());
  EXPECT_FALSE(title->HorzLines());
  EXPECT_FALSE(title->VertLinesStored());
  // The Kept getters return the value as it is held, where VertLineColor() would replace an unset
  // one by the dark line colour. That is how the unset horizontal colour shows up as clDefault in
  // the next line.
  EXPECT_EQ(title->KeptVertLineColor(), gfx::clLime);
  EXPECT_EQ(title->KeptHorzLineColor(), gfx::clDefault);
  EXPECT_FALSE(title->ParentFont());
  EXPECT_EQ(title->Font()->Size(), 14);
  EXPECT_FALSE(title->SecondColorStored());
  EXPECT_EQ(other.Grid->IndicatorParams()->RecNoShowStep(), 10);
  EXPECT_TRUE(other.Grid->IndicatorParams()->VertLinesStored());
  EXPECT_EQ(other.Grid->FooterParams()->Color(), gfx::clYellow);
  EXPECT_TRUE(other.Grid->FooterParams()->ParentFont());
  EXPECT_EQ(other.Grid->TreeViewParams()->GlyphStyle(), tvgsThemedVd);
  EXPECT_EQ(other.Grid->ColumnDefValues()->Title()->Alignment(), rtl::taRightJustify);
  // What was not set still follows the grid it was read into.
  other.Grid->SetColor(gfx::clAqua);
  // A property missing from the stream must stay unset after reading. The grid's colour is changed
  // after the read, so a value frozen while loading would show up here.
  EXPECT_EQ(title->SecondColor(), gfx::clAqua);
}

}  // namespace
}  // namespace vd_test
