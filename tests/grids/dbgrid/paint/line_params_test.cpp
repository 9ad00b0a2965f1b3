// The data grid's line parameters: data lines after the grid's line options, the colour
// scheme after the title fill, the footer's vertical lines, and the empty space style tied
// to dghExtendVertLines. With them in place a data grid paints.

#include <gtest/gtest.h>

#include <memory>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/style.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Each test gets a new fixture and grid, so options, colours and styles set on the grid by one
// test don't reach the next. The active gfx style is not part of the grid and needs its own reset.
class LineParamsTest : public ::testing::Test {
 protected:
  // The active style is global and would outlive the test. Resetting it in the destructor also
  // covers a test that stops at a failed ASSERT, and the body runs before f is destroyed, so the
  // grid still exists when the style goes.
  ~LineParamsTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  TDBGridLineParamsVd* Lines() const { return f.Grid->GridLineParams(); }
  void SetOption(TDBGridOption Option, bool On) { vd_test::SetOption(f.Grid, Option, On); }
  TColumnsGridFixture f{2};
};

TEST_F(LineParamsTest, TheGridMakesItsLineParametersThroughTheFactory) {
  // The cast checks the class of the object the grid really made. It is an ASSERT because the
  // lines below go through Lines().
  ASSERT_NE(dynamic_cast<TDBGridLineParamsVd*>(f.Grid->GridLineColors()), nullptr);
  EXPECT_EQ(Lines()->HorzEmptySpaceStyle(), deshNonVd);
  EXPECT_EQ(Lines()->Grid(), f.Grid);
}

TEST_F(LineParamsTest, DataLinesFollowTheLineOptionsUntilSet) {
  EXPECT_TRUE(Lines()->DataHorzLines());
  EXPECT_TRUE(Lines()->DataVertLines());
  SetOption(dgRowLines, false);
  SetOption(dgColLines, false);
  EXPECT_FALSE(Lines()->DataHorzLines());
  EXPECT_FALSE(Lines()->DataVertLines());
  // dgRowLines is still off here, so true can only come from the value set.
  Lines()->SetDataHorzLines(true);
  EXPECT_TRUE(Lines()->DataHorzLines());
  // Dropping the stored flag makes the getter follow the option again: dgRowLines is off, so the
  // result is false although true was the last value set.
  Lines()->SetDataHorzLinesStored(false);
  EXPECT_FALSE(Lines()->DataHorzLines());
}

TEST_F(LineParamsTest, ActualColorScheme) {
  struct Case {
    TDBGridLinesColorSchemeVd Scheme;
    TGridCellFillStyleVd TitleFill;
    bool Styled, Flat;
    TDBGridLinesColorSchemeVd Expected;
  };
  // The first three rows name a scheme under conditions where glcsDefaultVd would give another
  // one, so they show that a set scheme wins. Classic is tried styled and flat, where the default
  // gives flat; themed and flat are tried with neither, where the default gives classic.
  const Case cases[] = {
      {glcsClassicVd, cfstDefaultVd, true, true, glcsClassicVd},
      {glcsThemedVd, cfstDefaultVd, false, false, glcsThemedVd},
      {glcsFlatVd, cfstDefaultVd, false, false, glcsFlatVd},
      // A themed title (dghFixed3D is on in a new grid) makes the lines themed.
      {glcsDefaultVd, cfstDefaultVd, true, false, glcsThemedVd},
      {glcsDefaultVd, cfstThemedVd, true, true, glcsThemedVd},
      // A flat grid's default title fill is a gradient, not themed.
      {glcsDefaultVd, cfstDefaultVd, true, true, glcsFlatVd},
      {glcsDefaultVd, cfstSolidVd, true, false, glcsFlatVd},
      {glcsDefaultVd, cfstDefaultVd, false, true, glcsFlatVd},
      {glcsDefaultVd, cfstDefaultVd, false, false, glcsClassicVd},
      // Without styles a set themed title fill falls back to gradient or solid.
      {glcsDefaultVd, cfstThemedVd, false, false, glcsClassicVd},
  };
  for (const Case& c : cases) {
    // Every pass sets all four inputs again, so no row depends on the one before it. A null style
    // stands for drawing without styles.
    gfx::TStyleManager::SetActiveStyle(c.Styled ? std::make_shared<gfx::TThemedStyleServices>() : nullptr);
    f.Grid->SetFlat(c.Flat);
    f.Grid->TitleParams()->SetFillStyle(c.TitleFill);
    Lines()->SetColorScheme(c.Scheme);
    EXPECT_EQ(Lines()->GetActualColorScheme(), c.Expected)
        << c.Scheme << " fill " << c.TitleFill << " styled " << c.Styled << " flat " << c.Flat;
  }
}

TEST_F(LineParamsTest, FooterAreaVerticalLineColour) {
  const gfx::TColor bright = Lines()->BrightColor();
  const gfx::TColor dark = Lines()->DarkColor();
  // With equal colours the table below could not tell a bright line from a dark one.
  ASSERT_NE(bright, dark);
  struct Case {
    bool Footer3D;
    gfx::TColor FooterColor, SetColor, Expected;
  };
  // With clDefault the line is bright only for a footer that is not raised and has the window
  // colour; raising it or giving it clBtnFace makes the line dark. Any other colour set, here
  // clRed, is returned as it is.
  const Case cases[] = {
      {false, gfx::clWindow, gfx::clDefault, bright}, {true, gfx::clWindow, gfx::clDefault, dark},
      {false, gfx::clBtnFace, gfx::clDefault, dark},  {true, gfx::clWindow, gfx::clRed, gfx::clRed},
      {false, gfx::clWindow, gfx::clRed, gfx::clRed},
  };
  for (const Case& c : cases) {
    // The options are read, changed in one member and written back, so the grid's other options
    // stay as they were.
    TDBGridVdOptions options = f.Grid->OptionsVd();
    if (c.Footer3D)
      options.Include(dghFooter3D);
    else
      options.Exclude(dghFooter3D);
    f.Grid->SetOptionsVd(options);
    f.Grid->FooterParams()->SetColor(c.FooterColor);
    Lines()->SetVertAreaContraVertColor(c.SetColor);
    EXPECT_EQ(Lines()->GetVertAreaContraVertColor(), c.Expected) << c.Footer3D << " " << c.FooterColor;
  }
}

TEST_F(LineParamsTest, VertEmptySpaceStyleAndExtendVertLinesGoTogether) {
  auto extended = [&] { return f.Grid->OptionsVd().Contains(dghExtendVertLines); };
  // The qualified call reads the base grid's own option set, which has to follow the data grid's
  // dghExtendVertLines.
  auto baseExtended = [&] { return f.Grid->TCustomGridVd::Options().Contains(goExtendVertLinesVd); };
  ASSERT_EQ(Lines()->VertEmptySpaceStyle(), dessGradiendVd);
  ASSERT_TRUE(extended());
  struct Step {
    TDrawEmptySpaceStyle Style;
    bool Extended;
  };
  // The grid starts with dessGradiendVd, and each step differs from the style before it. That
  // matters because every pass expects a repaint, and setting an unchanged style causes none.
  const Step steps[] = {
      {dessNonVd, false}, {dessSolidVd, true}, {dessGradiendVd, true}, {dessNonVd, false}, {dessGradiendVd, true}};
  for (const Step& s : steps) {
    const int repaints = f.Grid->Repaints;
    Lines()->SetVertEmptySpaceStyle(s.Style);
    EXPECT_EQ(Lines()->VertEmptySpaceStyle(), s.Style);
    EXPECT_EQ(extended(), s.Extended) << s.Style;
    EXPECT_EQ(baseExtended(), s.Extended) << s.Style;
    EXPECT_GT(f.Grid->Repaints, repaints);
  }
  // The last step left dessGradiendVd in place, so setting it again must not add a repaint.
  const int repaints = f.Grid->Repaints;
  Lines()->SetVertEmptySpaceStyle(dessGradiendVd);
  EXPECT_EQ(f.Grid->Repaints, repaints);
}

TEST_F(LineParamsTest, HorzEmptySpaceStyleRepaintsOnChangeOnly) {
  int repaints = f.Grid->Repaints;
  Lines()->SetHorzEmptySpaceStyle(deshExtendGridWideSpaceVd);
  EXPECT_EQ(Lines()->HorzEmptySpaceStyle(), deshExtendGridWideSpaceVd);
  EXPECT_GT(f.Grid->Repaints, repaints);
  // The count is taken again after the first change, so the second call is measured alone.
  repaints = f.Grid->Repaints;
  Lines()->SetHorzEmptySpaceStyle(deshExtendGridWideSpaceVd);
  EXPECT_EQ(f.Grid->Repaints, repaints);
}

// The axis grid's line parameters leave the colour scheme to the data grid: before it had
// its own, any paint of a data grid raised.
class DataGridPaintTest : public TStdTest {};

TEST_F(DataGridPaintTest, ASmallBoundDataGridPaints) {
  TColumnsTable table(2, 3);
  table.DataSet->Open();
  auto* grid = Make<TCustomDBGridVd>(0, 0, 300, 120);
  for (int i = 0; i < 2; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
  grid->SetDataSource(table.Source.get());
  // The column and row counts are set by hand: the indicator columns plus the two data columns
  // added above, and four rows of which the first is fixed.
  grid->SetColCount(grid->IndicatorOffset() + 2);
  grid->SetRowCount(4);
  grid->SetFixedColCount(1);
  grid->SetFixedRowCount(1);
  grid->HandleNeeded();
  for (const bool styled : {false, true}) {
    // The same grid paints first without a style and then with the themed one, so both drawing
    // paths run.
    gfx::TStyleManager::SetActiveStyle(styled ? std::make_shared<gfx::TThemedStyleServices>() : nullptr);
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(grid->Width(), grid->Height()));
    EXPECT_NO_THROW(grid->PaintTo(bmp->Canvas(), 0, 0)) << styled;
  }
  // EXPECT_NO_THROW lets the test go on after a failure, so this line is reached and the global
  // style is cleared even when a paint raised.
  gfx::TStyleManager::SetActiveStyle(nullptr);
}

}  // namespace
}  // namespace vd_test
