// The axis grid's fields and bars by name, scaling, free notifications, its column
// defaults and its line settings.

#include <gtest/gtest.h>

#include <memory>

#include "grids/axis/axis_grid_line_params.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/units.h"
#include "platform/sys/process.h"
#include "platform/ui/menus.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// Gives each test a grid bound to an open table. The bars are cleared after the data source is
// set, so a test sees just the bars it adds itself.
class AxisGrid : public ::testing::Test {
 protected:
  AxisGrid() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
  }
  // The destructor's body runs before the members are destroyed, so the grid goes while Table and
  // its data source still exist.
  ~AxisGrid() override { rtl::Free(Grid); }

  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
};

// The base class answers "nothing selected" quietly but raises an error for title fonts and for
// setting the index, which descendants have to supply.
TEST_F(AxisGrid, ThePlainAxisGridSelectsNoFieldAndLeavesTitlesToItsDescendants) {
  rtl::Owned<TCustomDBAxisGridVd> plain{rtl::Create<TCustomDBAxisGridVd>(nullptr)};
  EXPECT_EQ(plain->SelectedIndex(), -1);
  EXPECT_EQ(plain->SelectedField(), nullptr);
  EXPECT_EQ(vd_test::AxisErrorText([&] { plain->TitleFont(); }),
            "Write TCustomDBAxisGridVd.GetTitleFont in the inherited class");
  // The comparison is exact, so the blank at the start of this message is part of what is
  // expected.
  EXPECT_EQ(vd_test::AxisErrorText([&] { plain->SetSelectedIndex(0); }),
            " TCustomDBAxisGridVd.SetSelectedIndex must be realized in the inherited class.");
  EXPECT_EQ(plain->GetBarsPropertyName(), u"<Define property Name>");
}

// The Cyrillic name makes sure that case is folded beyond ASCII. For an unknown name the two
// lookups differ: FindFieldColumn returns null, while GetFieldAxisBars raises an error that quotes
// the name.
TEST_F(AxisGrid, BarsAreFoundByFieldNameWithoutRegardToCase) {
  TTestAxisBarVd* latin = Grid->AddBar(u"Name");
  TTestAxisBarVd* cyrillic = Grid->AddBar(u"Фамилия");
  EXPECT_EQ(Grid->FindFieldColumn(u"NAME"), latin);
  EXPECT_EQ(Grid->FindFieldColumn(u"фАМИЛИЯ"), cyrillic);
  EXPECT_EQ(Grid->FindFieldColumn(u"x"), nullptr);
  EXPECT_EQ(Grid->GetFieldAxisBars(u"name"), latin);
  EXPECT_EQ(vd_test::AxisErrorText([&] { Grid->GetFieldAxisBars(u"x"); }), "Field name 'x' not found");
}

TEST_F(AxisGrid, ScalingTouchesOnlyOwnFontsAndTitleFonts) {
  Grid->SetParentFont(false);
  Grid->TitleFont()->SetSize(10);
  TTestAxisBarVd* own = Grid->AddBar(u"a");
  TTestAxisBarVd* plain = Grid->AddBar(u"b");
  own->Font()->SetSize(10);
  own->Title()->Font()->SetSize(8);
  // From 96 to 144 is a factor of 1.5, so size 10 becomes 15 and size 8 becomes 12.
  Grid->CallChangeScale(144, 96);
  EXPECT_EQ(Grid->TitleFont()->Size(), 15);
  EXPECT_EQ(own->Font()->Size(), 15);
  EXPECT_EQ(own->Title()->Font()->Size(), 12);
  // Scaling must not write to a bar without a font of its own: the write would mark the font as
  // assigned, and the bar would stop following the grid.
  EXPECT_TRUE(plain->AssignedValues().Empty());
}

TEST_F(AxisGrid, FreedMenusImageListsAndListSourcesLeaveTheBars) {
  TTestAxisBarVd* bar = Grid->AddBar(u"a");
  auto* menu = rtl::Create<ui::TPopupMenu>(nullptr);
  auto* titleMenu = rtl::Create<ui::TPopupMenu>(nullptr);
  auto* images = rtl::Create<gfx::TCustomImageList>(nullptr);
  auto* list = rtl::Create<db::TDataSource>(nullptr);
  bar->SetPopupMenu(menu);
  bar->Title()->SetPopupMenu(titleMenu);
  bar->SetImageList(images);
  bar->DropDownBox()->SetListSource(list);
  // The four pointers have different types, so the list names their common base class. Each object
  // is freed while a bar still refers to it, which leaves the bar to drop its pointer.
  for (rtl::TObject* gone : std::initializer_list<rtl::TObject*>{menu, titleMenu, images, list}) rtl::Free(gone);
  EXPECT_EQ(bar->PopupMenu(), nullptr);
  EXPECT_EQ(bar->Title()->PopupMenu(), nullptr);
  EXPECT_EQ(bar->ImageList(), nullptr);
  EXPECT_EQ(bar->DropDownBox()->ListSource(), nullptr);
  // The freed list source was a data source too, so the grid has to compare the object itself and
  // keep its own source.
  EXPECT_EQ(Grid->DataSource(), Table.Source.get());
}

// Being assigned and being stored are separate states. A colour set to the grid's own fixed colour
// counts as assigned, but it isn't stored until the grid's colour moves away from it.
TEST_F(AxisGrid, TitleDefaultsAnswerTheGridUntilSetAndStoreOnlyWhatDiffers) {
  TAxisBarCaptionDefValuesVd* title = Grid->AxisBarDefValues()->Title();
  EXPECT_EQ(title->Color(), Grid->FixedColor());
  EXPECT_EQ(title->Alignment(), rtl::taLeftJustify);
  EXPECT_FALSE(title->IsColorStored());
  EXPECT_FALSE(title->IsAlignmentStored());
  title->SetColor(Grid->FixedColor());
  EXPECT_TRUE(title->AssignedValues().Contains(cvdpTitleColorVd));
  EXPECT_FALSE(title->IsColorStored());
  Grid->SetFixedColor(gfx::clRed);
  EXPECT_TRUE(title->IsColorStored());

  rtl::Owned<TAxisBarDefValuesVd> source{rtl::Create<TAxisBarDefValuesVd>(Grid)};
  source->Title()->SetColor(gfx::clBlue);
  rtl::Owned<TAxisBarDefValuesVd> target{rtl::Create<TAxisBarDefValuesVd>(Grid)};
  target->Title()->SetAlignment(rtl::taCenter);
  // The source has a colour but no alignment of its own, so the target takes the blue and keeps
  // its centring. Copying the unset alignment would have reset it to the left.
  target->Assign(source.get());
  EXPECT_EQ(target->Title()->Color(), gfx::clBlue);
  EXPECT_EQ(target->Title()->Alignment(), rtl::taCenter);
}

TEST_F(AxisGrid, AListOfBarsLeavesItsBarsAliveWhenFreed) {
  TTestAxisBarVd* bar = Grid->AddBar(u"a");
  {
    // The list is freed at the end of this block, and the bar must outlive it because the grid's
    // collection still holds it.
    rtl::Owned<TAxisBarsVdList> list{rtl::Create<TAxisBarsVdList>()};
    list->Add(bar);
    EXPECT_EQ(list->AxisBar(0), bar);
  }
  EXPECT_EQ(Grid->AxisBars()->Count(), 1);
  EXPECT_EQ(Grid->Bar(0)->FieldName(), u"a");
}

TEST_F(AxisGrid, LineSettingsKeepDataLinesAsSetAndDeriveTheBoundary) {
  vd_test::TTestLineParamsVd* lines = Grid->LineParams();
  lines->SetDataHorzColor(gfx::clGreen);
  lines->SetDataVertColor(gfx::clGreen);
  // With no boundary colour set, two green data lines give the dark colour, while a black vertical
  // line gives black. A colour set explicitly wins over both.
  EXPECT_EQ(lines->GetDataBoundaryColor(), lines->GetDarkColor());
  lines->SetDataVertColor(gfx::clBlack);
  EXPECT_EQ(lines->GetDataBoundaryColor(), gfx::clBlack);
  lines->SetDataBoundaryColor(gfx::clRed);
  EXPECT_EQ(lines->GetDataBoundaryColor(), gfx::clRed);

  // The counter is zeroed so that the next setter can be shown to cause exactly one layout.
  Grid->Layouts = 0;
  lines->SetDataHorzLines(true);
  EXPECT_TRUE(lines->DataHorzLinesStored());
  EXPECT_EQ(Grid->Layouts, 1);
  // A stored value hides the default, so the lines stay on here. Once the stored flag is cleared,
  // the same getter falls back to this false.
  lines->DataLinesDefault = false;
  EXPECT_TRUE(lines->DataHorzLines());
  lines->SetDataHorzLinesStored(false);
  EXPECT_FALSE(lines->DataHorzLines());

  rtl::Owned<TCustomDBAxisGridVd> plain{rtl::Create<TCustomDBAxisGridVd>(nullptr)};
  // The cast is unchecked and relies on the plain grid creating its line colours as this class.
  auto* plainLines = static_cast<TDBAxisGridLineParamsVd*>(plain->GridLineColors());
  EXPECT_EQ(vd_test::AxisErrorText([&] { plainLines->DefaultDataHorzLines(); }),
            "Realize DefaultDataHorzLines in an inherited class");
  EXPECT_EQ(vd_test::AxisErrorText([&] { plainLines->GetActualColorScheme(); }),
            "Realize GetActualColorScheme in an inherited class");
}

// The themed scheme's dark colour is the theme's header colour where the style answers it,
// and a fixed one where it cannot.
TEST_F(AxisGrid, TheThemedSchemesDarkColourComesFromTheHeaderOrIsFixed) {
  vd_test::TTestLineParamsVd* lines = Grid->LineParams();
  lines->Scheme = glcsThemedVd;
  // No themed style is active yet, so the scheme falls back to its fixed colour.
  EXPECT_EQ(lines->GetDarkColor(), static_cast<gfx::TColor>(0xB8C7CB));

  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TThemedStyleServices>());
  gfx::COLORREF header = 0;
  // The test asks the theme for the header's edge fill itself, so the expected colour follows the
  // theme instead of being written down here.
  const bool answered = gfx::GetThemeColor(gfx::StyleThemeHandle(gfx::teHeader), gfx::HP_HEADERITEM, gfx::HIS_NORMAL,
                                           gfx::TMT_EDGEFILLCOLOR, header) == gfx::S_OK;
  const gfx::TColor dark = lines->GetDarkColor();
  const gfx::TColor bright = lines->GetBrightColor();
  // The active style is global. The colours are read into locals and the style is reset before the
  // checks, because a failing ASSERT leaves the test at once and would pass the style on to later
  // tests.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  ASSERT_TRUE(answered && sys::CheckWin32Version(6));
  EXPECT_EQ(dark, static_cast<gfx::TColor>(header));
  EXPECT_EQ(bright, gfx::clBtnFace);

  lines->Scheme = glcsFlatVd;
  EXPECT_EQ(lines->GetDarkColor(), gfx::clGray);
  lines->SetDarkColor(gfx::clRed);
  EXPECT_EQ(lines->GetDarkColor(), gfx::clRed);
  // A colour set through the base grid's line colours wins over the scheme as well, and
  // clearing it hands the colour back to the scheme.
  TGridLineColorsVd* base = Grid->GridLineColors();
  lines->Scheme = glcsThemedVd;
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TThemedStyleServices>());
  base->SetBrightColor(gfx::clNavy);
  const gfx::TColor setBright = lines->GetBrightColor();
  base->SetBrightColor(gfx::clDefault);
  const gfx::TColor schemeBright = lines->GetBrightColor();
  gfx::TStyleManager::SetActiveStyle(nullptr);
  EXPECT_EQ(setBright, gfx::clNavy);
  EXPECT_EQ(schemeBright, gfx::clBtnFace);
  // Red is still set from the flat scheme's check and would win over the scheme. Clearing it, with
  // the style already reset, brings back the fixed colour.
  base->SetDarkColor(gfx::clDefault);
  EXPECT_EQ(lines->GetDarkColor(), static_cast<gfx::TColor>(0xB8C7CB));
}

TEST_F(AxisGrid, ACustomStyleGivesTheBorderColourOfTheSchemesElement) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  // The two elements get different border colours, so a mix-up would show: the dark line takes the
  // fixed cell's maroon and the bright line the data cell's olive.
  style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicFixedCellNormal),
                         gfx::ecBorderColor, gfx::clMaroon);
  style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicCellNormal), gfx::ecBorderColor,
                         gfx::clOlive);
  gfx::TStyleManager::SetActiveStyle(style);
  Grid->LineParams()->Scheme = glcsClassicVd;
  const gfx::TColor dark = Grid->LineParams()->GetDarkColor();
  const gfx::TColor bright = Grid->LineParams()->GetBrightColor();
  gfx::TStyleManager::SetActiveStyle(nullptr);
  EXPECT_EQ(dark, gfx::clMaroon);
  EXPECT_EQ(bright, gfx::clOlive);
}

}  // namespace

namespace {

// No grid is created here, so the classes must already be registered by the unit's start-up.
// Otherwise a stored set of bars could not be read back by class name.
TEST(AxisGridUnit, StartUpRegistersTheClassesAStoredSetOfBarsNames) {
  EXPECT_TRUE(rtl::Units::IsInitialized("DBAxisGridsVd"));
  for (const char16_t* name : {u"TColumnsWrapper", u"TAxisBarVd", u"TCellButtonVd"})
    EXPECT_NE(rtl::GetClass(name), nullptr) << rtl::StringToUtf8(name);
}

}  // namespace
