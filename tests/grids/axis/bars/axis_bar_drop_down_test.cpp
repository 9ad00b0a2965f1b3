// What opens from a bar's cell: the list dataset and list field of its drop-down box, the
// text filter, the edit buttons' sizes, the edit-button box a picture column shows in its
// cell with the default actions its buttons carry, and the bar's menus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_services.h"
#include "grids/axis/grid_centre.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style_test.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/queue.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// Names (Name): O'Neil, Smith.
class TNames {
 public:
  // The definitions come first, because each record below lists its values in their order: Name,
  // then Code. Code runs 1, 2, which gives a lookup a key to match while Name serves as its
  // display text.
  TNames() {
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"Code", db::ftInteger);
    DataSet->AddRecordData({Variant(String(u"O'Neil")), Variant(1)});
    DataSet->AddRecordData({Variant(String(u"Smith")), Variant(2)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  // DataSet is declared before Source, so Source is destroyed first and never refers to a dataset
  // that is already gone.
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

// Gives each test a grid on an open table with one bar, on field a, plus a separate two-record
// list to drop down. The tests reach the list through the bar, either as the drop-down box's list
// source or as the lookup's dataset, and change nothing else unless they say so.
class AxisBarDropDown : public ::testing::Test {
 protected:
  AxisBarDropDown() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    // Whatever bars the grid holds at this point are dropped, so Bar is the only one a test starts
    // with.
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"a");
  }
  // The destructor body runs before the members are destroyed, so the grid and its bars go while
  // Table and Names still exist.
  ~AxisBarDropDown() override { rtl::Free(Grid); }

  TNames Names;
  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisBarVd* Bar = nullptr;
};

// The quote inside the text is doubled so that it doesn't end the literal: O'Neil becomes O''Neil.
// A "contains" search puts a star on both sides, a "begins with" search only after the text.
TEST_F(AxisBarDropDown, TheTextFilterQuotesTheTextAndFollowsTheCaseSetting) {
  db::TDataSet* data = Names.DataSet.get();
  Bar->DefaultDropDownBoxApplyTextFilter(data, u"Name", lsftContainsVd, u"O'Neil");
  EXPECT_EQ(data->Filter(), u"[Name] like '*O''Neil*'");
  EXPECT_TRUE(data->Filtered());
  EXPECT_TRUE(data->FilterOptions().Contains(db::foCaseInsensitive));
  EXPECT_EQ(data->RecordCount(), 1);

  Bar->SetCaseInsensitiveTextSearch(false);
  // With no handler set, the overridable entry point has to build the same kind of expression as
  // the default one called above.
  Bar->DropDownBoxApplyTextFilter(data, u"Name", lsftBeginsWithVd, u"O'Neil");
  EXPECT_EQ(data->Filter(), u"[Name] like 'O''Neil*'");
  EXPECT_FALSE(data->FilterOptions().Contains(db::foCaseInsensitive));

  // An empty text clears the expression but leaves the switch as it was.
  Bar->DefaultDropDownBoxApplyTextFilter(data, u"Name", lsftContainsVd, u"");
  EXPECT_EQ(data->Filter(), u"");
  EXPECT_TRUE(data->Filtered());
  EXPECT_EQ(data->RecordCount(), 2);
  // A null dataset has to be accepted. Nothing is compared here: the step passes if the call
  // returns.
  Bar->DefaultDropDownBoxApplyTextFilter(nullptr, u"Name", lsftContainsVd, u"x");
}

// Sources are added one at a time, from nothing to a lookup to a list source, so each expectation
// shows which one takes over.
TEST_F(AxisBarDropDown, TheListDatasetAndListFieldComeFromTheBoxElseTheLookup) {
  EXPECT_EQ(Bar->GetDropDownListDataSet(), nullptr);
  EXPECT_EQ(Bar->GetDropDownBoxListField(), u"");

  // A lookup: its dataset and display field.
  TDBLookupDataVd* lookup = Bar->LookupParams();
  lookup->SetKeyFieldNames(u"a");
  lookup->SetLookupKeyFieldNames(u"Code");
  lookup->SetLookupDisplayFieldName(u"Name");
  lookup->SetLookupDataSet(Names.DataSet.get());
  EXPECT_EQ(Bar->GetDropDownListDataSet(), Names.DataSet.get());
  EXPECT_EQ(Bar->GetDropDownBoxListField(), u"Name");

  // A list source without a dataset leaves the lookup's; one with a dataset wins.
  rtl::Owned<db::TDataSource> empty(rtl::Create<db::TDataSource>(nullptr));
  // The list source counts only through its dataset. This one has none, so the answer stays with
  // the lookup.
  Bar->DropDownBox()->SetListSource(empty.get());
  EXPECT_EQ(Bar->GetDropDownListDataSet(), Names.DataSet.get());
  TNames other;
  Bar->DropDownBox()->SetListSource(other.Source.get());
  EXPECT_EQ(Bar->GetDropDownListDataSet(), other.DataSet.get());
  // The two local sources die at the end of this body, before the fixture frees the grid, so the
  // box lets go of them here.
  Bar->DropDownBox()->SetListSource(nullptr);
}

// The list field is tried in three steps. "Code;Name" gives Code, its first name; with no names,
// the bar's own field is used if the list has it; failing that, the list's first field, which is
// Name.
TEST_F(AxisBarDropDown, ADataListBarsListFieldIsTheBoxsFirstElseTheBarsFieldElseTheFirstField) {
  Bar->DropDownBox()->SetListSource(Names.Source.get());
  // The rule under test belongs to data-list bars, so the test stops if the list source didn't
  // make this bar one.
  ASSERT_EQ(Bar->GetBarType(), ctDataList);
  Bar->DropDownBox()->SetListFieldNames(u"Code;Name");
  EXPECT_EQ(Bar->GetDropDownBoxListField(), u"Code");
  Bar->DropDownBox()->SetListFieldNames(u"");
  EXPECT_EQ(Bar->GetDropDownBoxListField(), u"Name") << "no field a in the list: its first field";
  TTestAxisBarVd* code = Grid->AddBar(u"Code");
  code->DropDownBox()->SetListSource(Names.Source.get());
  EXPECT_EQ(code->GetDropDownBoxListField(), u"Code");
  // A dataset without any fields leaves nothing to fall back on, and the result is an empty name.
  rtl::Owned<db::TMemoryDataSet> bare(rtl::Create<db::TMemoryDataSet>(nullptr));
  rtl::Owned<db::TDataSource> bareSource(rtl::Create<db::TDataSource>(nullptr));
  bareSource->SetDataSet(bare.get());
  code->DropDownBox()->SetListSource(bareSource.get());
  EXPECT_EQ(code->GetDropDownBoxListField(), u"");
  code->DropDownBox()->SetListSource(nullptr);
  Bar->DropDownBox()->SetListSource(nullptr);
}

// --- The edit buttons' sizes.

class AxisBarButtonSizes : public AxisBarDropDown {
 protected:
  // The active style is shared by the whole process. Without this reset, the style set by Themed
  // would stay in force for the tests that run afterwards.
  ~AxisBarButtonSizes() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  // Installs a non-custom style whose only varying part is whether it is enabled, which is what
  // switches the flat grid's buttons between the themed and unthemed widths.
  void Themed(bool On) {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(false);
    style->SetEnabled(On);
    gfx::TStyleManager::SetActiveStyle(style);
  }
  // Taken from the system metrics instead of a fixed number, so the expected sums hold whatever
  // the scroll-bar width is.
  const int Scroll = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
};

// Widths are checked in three settings: a plain grid, a flat grid without a theme, and a flat grid
// with one. A button's own non-zero width wins over the default in each of them.
TEST_F(AxisBarButtonSizes, WidthsFollowTheButtonElseTheGridsFlatnessAndTheme) {
  TEditButtonVd* extra1 = Bar->EditButtons()->Add();
  TEditButtonVd* extra2 = Bar->EditButtons()->Add();
  Bar->EditButton()->SetVisible(false);
  // Two visible zero-width extra buttons in a plain grid: twice the scroll-bar width.
  EXPECT_EQ(Bar->EditButtonsWidth(), 2 * Scroll);
  // Only the first button gets a width, so the sum becomes 12 plus one scroll-bar width for the
  // button still at zero.
  extra1->SetWidth(12);
  EXPECT_EQ(Bar->EditButtonWidth(extra1), 12);
  EXPECT_EQ(Bar->EditButtonsWidth(), 12 + Scroll);

  Grid->SetFlat(true);
  Themed(false);
  EXPECT_EQ(Bar->MainEditButtonWidth(), DefaultEditButtonWidth + 1);
  // The first button is 12 plus a separator. The second has no width, so it takes the flat
  // unthemed default, DefaultEditButtonWidth + 1, and then its own separator.
  EXPECT_EQ(Bar->EditButtonsWidth(), (12 + 1) + (DefaultEditButtonWidth + 1 + 1)) << "a separator after each";
  // With the theme on, both the extra pixel of the default width and the separators disappear.
  Themed(true);
  EXPECT_EQ(Bar->EditButtonWidth(extra2), DefaultEditButtonWidth);
  EXPECT_EQ(Bar->EditButtonsWidth(), 12 + DefaultEditButtonWidth);
  // The main button was hidden until now and added nothing; once visible, it counts as one more
  // default width.
  Bar->EditButton()->SetVisible(true);
  EXPECT_EQ(Bar->EditButtonsWidth(), 12 + 2 * DefaultEditButtonWidth);
}

// The height is one and a half times the narrowest button, never below the grid's 18 and never
// above the row height. Halves round to the even number: 15 gives 22.5 and then 22, while 17 gives
// 25.5 and then 26.
TEST_F(AxisBarButtonSizes, TheEditorButtonHeightIsTheNarrowestButtonsWidthAndAHalf) {
  Grid->SetInplaceEditorButtonHeight(18);
  Grid->SetDefaultRowHeight(24);
  TEditButtonVd* extra = Bar->EditButtons()->Add();
  struct Case {
    int Main, Extra, Height;
  };
  const Case cases[] = {
      {0, 0, 18},    // all of default width: the grid's
      {15, 20, 22},  // 22.5 to the even 22
      {17, 17, 24},  // 25.5 to 26, capped at the row height
      {12, 40, 18},  // 18 is the grid's: no smaller
      {10, 30, 18},  // 15 is below the grid's
      {15, 0, 18},   // a default-width button counts as 0
  };
  for (const Case& c : cases) {
    Bar->EditButton()->SetWidth(c.Main);
    extra->SetWidth(c.Extra);
    EXPECT_EQ(Bar->InplaceEditorButtonHeight(), c.Height) << c.Main << "/" << c.Extra;
  }
  // The same pair of 17s gave 24 under the old row height. With 40 the cap no longer bites and the
  // rounded 26 comes through.
  Grid->SetDefaultRowHeight(40);
  Bar->EditButton()->SetWidth(17);
  extra->SetWidth(17);
  EXPECT_EQ(Bar->InplaceEditorButtonHeight(), 26);
  EXPECT_EQ(Bar->GetInplaceEditorButtonHeight(), 0) << "the cache is the data grid's to fill";
}

// Only the left button is given a placement; the one without counts on the right. The hidden
// button is far wider than the others, so counting it by mistake on either side would show at
// once.
TEST_F(AxisBarButtonSizes, CellEditorMarginsAddTheVisibleCellButtonsOfEachSide) {
  TCellButtonVd* left = Bar->CellButtons()->Add();
  left->SetHorzPlacement(ebhpLeftVd);
  left->SetWidth(11);
  TCellButtonVd* right = Bar->CellButtons()->Add();
  right->SetWidth(13);
  TCellButtonVd* hidden = Bar->CellButtons()->Add();
  hidden->SetWidth(50);
  hidden->SetVisible(false);
  EXPECT_EQ(Bar->GetCellEditorLeftMargin(), 11);
  EXPECT_EQ(Bar->GetCellEditorRightMargin(), 13);
  Bar->SetAlwaysShowEditButton(true);
  EXPECT_TRUE(Bar->IsAlwaysShowEditButton(5, 7));
  // The bar has no draw-back time of its own here, so it must report the one from the grid's bar
  // defaults.
  Grid->AxisBarDefValues()->SetEditButtonDrawBackTime(edbtWhenHotVd);
  EXPECT_EQ(Bar->GetEditButtonsDrawBackTime(), edbtWhenHotVd);
}

// --- The default action the buttons of an in-cell box carry.

TEST_F(AxisBarDropDown, OnlyTheFirstButtonWithoutHandlersCarriesTheDefaultAction) {
  rtl::Owned<TEditButtonsBoxVd> box(rtl::Create<TEditButtonsBoxVd>(nullptr));
  std::vector<TEditButtonVd*> extras{Bar->EditButtons()->Add(), Bar->EditButtons()->Add(), Bar->EditButtons()->Add()};
  // Hands out the actions afresh and writes the result as one character per button, the main
  // button first and then the extras in order. "--x-" means that only the second extra carries the
  // action.
  auto carriers = [&] {
    Bar->UpdateInCellEditButtonActions(box.get());
    std::string text = Bar->EditButton()->DefaultAction() ? "M" : "-";
    for (TEditButtonVd* extra : extras) text += extra->DefaultAction() ? "x" : "-";
    return text;
  };
  Bar->EditButton()->SetVisible(true);
  EXPECT_EQ(carriers(), "M---");
  EXPECT_TRUE(box->BorderActive());
  // The bar's click handler rules out the main button and its own handler rules out the first
  // extra, so the action moves to the second extra.
  Bar->SetOnEditButtonClick([](rtl::TObject*, bool&) {});
  extras[0]->SetOnClick([](rtl::TObject*, bool&) {});
  EXPECT_EQ(carriers(), "--x-");
  Bar->SetOnEditButtonClick({});
  // Clearing the bar's handler would make the main button eligible again, so it is hidden. OnDown
  // disqualifies a button just as OnClick does, which leaves the third extra.
  Bar->EditButton()->SetVisible(false);
  extras[1]->SetOnDown([](rtl::TObject*, bool, bool&, bool&) {});
  EXPECT_EQ(carriers(), "---x");
  // A stored value outranks what the bar hands out.
  extras[2]->SetDefaultAction(false);
  EXPECT_EQ(carriers(), "----");
}

// --- Menus.

TEST_F(AxisBarDropDown, TheBarsMenuWinsOverTheSystemMenuWhichIsRefilledEachTime) {
  // With no menu of its own, the bar answers with the system menu, and repeated calls return the
  // same object.
  ui::TPopupMenu* system = Bar->GetPopupMenu();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(Bar->GetSystemPopupMenu(), system);
  const int items = system->Items()->Count();
  EXPECT_GT(items, 0) << "the centre fills it";
  EXPECT_EQ(Bar->GetSystemPopupMenu()->Items()->Count(), items) << "refilled, not added to";
  rtl::Owned<ui::TPopupMenu> own(rtl::Create<ui::TPopupMenu>(nullptr));
  Bar->SetPopupMenu(own.get());
  EXPECT_EQ(Bar->GetPopupMenu(), own.get());
  // The menu is a local that dies before the grid, so the bar is detached from it first.
  Bar->SetPopupMenu(nullptr);

  int clicks = 0;
  // The handler receives both the grid and the bar, and one click must call it exactly once.
  Bar->SetOnCellDataLinkClick([&](TCustomDBAxisGridVd* G, TAxisBarVd* B) {
    EXPECT_EQ(G, Grid);
    EXPECT_EQ(B, Bar);
    ++clicks;
  });
  Bar->CellDataLinkClick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
