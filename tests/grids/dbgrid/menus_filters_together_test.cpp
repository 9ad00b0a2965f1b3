// The grid's menus and its title-filter editor working with the centre's real parts: the
// editor's list filled by the centre with the shared command and value items and driven
// with keys and clicks through the grid's handlers, and the context menu showing the
// centre's indicator-title items, alone or built on popup after a copy of the grid's menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/tools/data/field_value_list.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/filter/filter_edit_fixture.h"

namespace menus_filters_together_test {

using namespace vd;
using vd_test::FilterEditTest;
using win::headless::ksCtrl;

// --- The editor's keys through the grid's handlers.

TEST_F(FilterEditTest, EnterInTheClosedEditorAppliesAndInTheOpenListOnlyCloses) {
  int applies = 0;
  Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
  H.Press(win::VK_RETURN);
  EXPECT_EQ(applies, 1);
  Fill({u"v:Alpha"});
  ChooseWithKeys(0);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(applies, 1);
}

// --- The editor with the lists the centre fills.

// The editor's list as the centre fills it for column f0 (values 0 to 3 read from the
// grid's table), with a centre of the test's own and the applies counted.
class FilterEditRealLists : public FilterEditTest {
 protected:
  FilterEditRealLists() {
    Grid->SetCenter(Centre.get());
    Grid->SetOnApplyFilter([this](rtl::TObject*) { ++Applies; });
    auto* values = rtl::Create<TDatasetFieldValueListVd>();
    rtl::RefPtr<IMemTableDataFieldValueListVd> held(values);
    values->SetDataSet(Table.DataSet.get());
    values->SetFieldName(Column->FieldName());
    Column->SetFieldValueList(held);
    // Every entry in sight, for the clicks.
    Edit->DropDownBox()->SetRows(12);
    Refill();
  }
  ~FilterEditRealLists() override {
    if (Edit->ListVisible()) Edit->CloseUp(false);
    Grid->SetCenter(nullptr);
  }

  // A fresh list, every entry unchecked, as the filter row gives one.
  void Refill() {
    Edit->Items()->Clear();
    Grid->DefaultFillSTFilterListValues(Column, Edit->Items());
    Filter->ListTracking().ListValuesCheckingState().assign(static_cast<std::size_t>(Edit->Items()->Count()), false);
  }
  // Drops the list down; its entries act through their item objects.
  void Open() {
    if (!Edit->ListVisible()) H.Press(win::VK_DOWN, win::headless::ksAlt);
    ASSERT_TRUE(Edit->ListVisible());
    List()->SetUseItemObjects(true);
  }
  // Opens the list and chooses the entry captioned Caption with the keys.
  void Choose(const char16_t* Caption) {
    Open();
    const rtl::Integer index = Edit->Items()->IndexOf(Caption);
    ASSERT_GE(index, 0) << rtl::StringToUtf8(Caption);
    while (List()->ItemIndex() < index) H.Press(win::VK_DOWN);
    while (List()->ItemIndex() > index) H.Press(win::VK_UP);
    ASSERT_EQ(List()->ItemIndex(), index);
  }
  void Click(const char16_t* Caption) {
    TCustomListboxVd* grid = List()->ListGrid();
    const gfx::TRect r = grid->ItemRect(Edit->Items()->IndexOf(Caption));
    H.Click(grid->ClientToScreen(gfx::TPoint{r.Left + 40, (r.Top + r.Bottom) / 2}));
    H.Advance(win::GetDoubleClickTime() + 1);
  }
  // The captions of the checked entries.
  std::vector<std::string> Checked() const {
    std::vector<std::string> checked;
    const std::vector<bool>& state = Filter->ListTracking().ListValuesCheckingState();
    for (std::size_t i = 0; i < state.size(); ++i)
      if (state[i]) checked.push_back(rtl::StringToUtf8(Edit->Items()->Strings(static_cast<rtl::Integer>(i))));
    return checked;
  }

  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
  int Applies = 0;
};

TEST_F(FilterEditRealLists, TheListHoldsTheCentresCommandsAndTheTablesValuesWithTheSharedItems) {
  rtl::TStrings* items = Edit->Items();
  std::vector<std::string> texts;
  for (rtl::Integer i = 0; i < items->Count(); ++i) texts.push_back(rtl::StringToUtf8(items->Strings(i)));
  EXPECT_EQ(texts, (std::vector<std::string>{"(Clear filter)", "(Apply filter)", "(Custom...)", "(All)", "(Not empty)",
                                             "(Empty)", "0", "1", "2", "3"}));
  EXPECT_EQ(items->Objects(0), FilterListSpecItem(ptFilterSpecItemClearFilter));
  EXPECT_EQ(items->Objects(6), FilterListDataItem());
}

TEST_F(FilterEditRealLists, AValueChosenWithTheKeysInAFreshListBecomesTheOnlyOneChecked) {
  Filter->SetExpressionStr(u"=1");
  Filter->SetCheckedValuesFromFilter(Edit->Items(), Filter->ListTracking().ListValuesCheckingState());
  ASSERT_EQ(Checked(), std::vector<std::string>{"1"});
  Choose(u"2");
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Edit->ListVisible());
  EXPECT_EQ(Checked(), std::vector<std::string>{"2"});
  EXPECT_EQ(rtl::StringToUtf8(Filter->ExpressionStr()), "='2'");
  EXPECT_EQ(rtl::StringToUtf8(Edit->Text()), "='2'");
  EXPECT_EQ(Applies, 0);
}

TEST_F(FilterEditRealLists, ThreeClickedValuesAreCheckedAndTheListStaysOpenUnderAClose) {
  // A close asked for while a value sets the filter (as a grid taking the focus would ask)
  // must not take the list away.
  int closesAsked = 0;
  Grid->OnInvalidate = [&] {
    if (!Filter->ListTracking().InFilterListBox()) return;
    ++closesAsked;
    Edit->CloseUp(false);
  };
  Open();
  for (const char16_t* value : {u"0", u"1", u"2"}) Click(value);
  Grid->OnInvalidate = nullptr;
  EXPECT_TRUE(Edit->ListVisible());
  EXPECT_EQ(Checked(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(rtl::StringToUtf8(Filter->ExpressionStr()), "in ('0','1','2')");
  EXPECT_GE(closesAsked, 3);
  EXPECT_FALSE(Filter->ListTracking().InFilterListBox());
  EXPECT_EQ(Applies, 0);
}

TEST_F(FilterEditRealLists, CtrlSpaceRunsTheChosenValueKeepingTheListTheChoiceAndTheOtherChecks) {
  Choose(u"1");
  H.Press(win::VK_SPACE, ksCtrl);
  EXPECT_TRUE(Edit->ListVisible());
  EXPECT_EQ(List()->ItemIndex(), Edit->Items()->IndexOf(u"1"));
  Choose(u"3");
  H.Press(win::VK_SPACE, ksCtrl);
  EXPECT_TRUE(Edit->ListVisible());
  EXPECT_EQ(List()->ItemIndex(), Edit->Items()->IndexOf(u"3"));
  EXPECT_EQ(Checked(), (std::vector<std::string>{"1", "3"}));
  // Enter after them adds the chosen value to the others and only closes the list.
  Choose(u"0");
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Edit->ListVisible());
  EXPECT_EQ(Checked(), (std::vector<std::string>{"0", "1", "3"}));
  EXPECT_EQ(Applies, 0);
  // The next list starts afresh.
  Choose(u"2");
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Checked(), std::vector<std::string>{"2"});
}

// A command chosen in the list and run by the close, as the grid's handler runs it: the
// filter it leaves, the editor's text and the applies, the Enter that closed the list
// applying nothing of its own.
TEST_F(FilterEditRealLists, CommandsChosenThroughTheEditorsCloseSetTheFilterAndApplyAsTheSettingsSay) {
  struct {
    const char16_t* Command;
    bool InstantApply, CloseUpApplies;
    const char* Expression;
    int Applies;
  } const cases[] = {
      {u"(All)", false, false, "", 0},
      {u"(All)", true, false, "", 1},
      {u"(All)", false, true, "", 1},
      {u"(Not empty)", false, false, "<>Null", 0},
      {u"(Clear filter)", false, false, "", 1},
      {u"(Apply filter)", false, false, "=1", 1},
      {u"(Apply filter)", false, true, "=1", 2},
  };
  for (const auto& c : cases) {
    const std::string where =
        rtl::StringToUtf8(c.Command) + " " + std::to_string(c.InstantApply) + std::to_string(c.CloseUpApplies);
    Filter->SetExpressionStr(u"=1");
    Grid->Columns()->Columns(1)->STFilter()->SetExpressionStr(u"=2");
    Grid->STFilter()->SetInstantApply(c.InstantApply);
    Centre->SetFilterEditCloseUpApplyFilter(c.CloseUpApplies);
    Refill();
    Applies = 0;
    Choose(c.Command);
    H.Press(win::VK_RETURN);
    EXPECT_FALSE(Edit->ListVisible()) << where;
    EXPECT_EQ(rtl::StringToUtf8(Filter->ExpressionStr()), c.Expression) << where;
    EXPECT_EQ(rtl::StringToUtf8(Edit->Text()), c.Expression) << where;
    EXPECT_EQ(Applies, c.Applies) << where;
    EXPECT_EQ(Grid->Columns()->Columns(1)->STFilter()->ExpressionStr().empty(),
              std::u16string_view(c.Command) == u"(Clear filter)")
        << where;
  }
}

// --- The context menu with the centre's indicator-title menu.

// "A|B[b1,b2]|-": the captions of a menu level, sub-items in brackets; 'x' marks a checked
// sub-item.
std::string Captions(const ui::TMenuItem* Root) {
  std::string out;
  for (int i = 0; i < Root->Count(); ++i) {
    const ui::TMenuItem* item = Root->Items(i);
    if (i > 0) out += Root->Parent() == nullptr ? "|" : ",";
    out += rtl::StringToUtf8(item->Caption());
    if (Root->Parent() != nullptr && item->Checked()) out += " x";
    if (item->Count() > 0) out += "[" + Captions(item) + "]";
  }
  return out;
}

// The menu items owned under Root, however deep.
int LiveMenuItems(rtl::TComponent* Root) {
  int count = 0;
  for (int i = 0; i < Root->ComponentCount(); ++i) {
    rtl::TComponent* component = Root->Components(i);
    if (dynamic_cast<ui::TMenuItem*>(component) != nullptr) ++count;
    count += LiveMenuItems(component);
  }
  return count;
}

gfx::TPoint MiddleOf(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

gfx::TPoint ItemPoint(const ui::TMenuItem* Item, int Level = 0) {
  gfx::TRect r{};
  EXPECT_TRUE(ui::GetPopupMenuItemRect(Level, Item, r));
  return MiddleOf(r);
}

// A grid with no menus of its own and no indicator-title handler: the centre's default build
// gives the indicator title's items.
class GridContextMenuWithCentre : public vd_test::TBoundGridTest<TCustomDBGridVd> {
 protected:
  GridContextMenuWithCentre() { Grid->PopupMenuParams()->SetUseIndicatorMenu(true); }
  ~GridContextMenuWithCentre() override { Grid->SetPopupMenu(nullptr); }

  // A right click on the data cell of column 2, row 2 while Step runs in the menu's loop.
  void RightClickDataCell(std::function<void()> Step) {
    H.OnIdle(std::move(Step));
    H.Click(Grid->Handle(), MiddleOf(Grid->CellRect(2, 2)), win::mkRight);
    EXPECT_EQ(H.IdleStepsLeft(), 0u);
    EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
  }
  // The grid's own menu: "A", and "B" with a sub-item "b1".
  ui::TPopupMenu* GiveGridMenu() {
    auto* menu = rtl::Create<ui::TPopupMenu>(Form);
    auto add = [menu](ui::TMenuItem* Parent, const char16_t* Caption) {
      auto* item = rtl::Create<ui::TMenuItem>(menu);
      item->SetCaption(Caption);
      Parent->Add(item);
      return item;
    };
    add(menu->Items(), u"A");
    add(add(menu->Items(), u"B"), u"b1");
    Grid->SetPopupMenu(menu);
    return menu;
  }
  static int LiveMenuItems() { return menus_filters_together_test::LiveMenuItems(ui::Screen()); }

  const std::string kTitleItems = "Visible columns[f0 x,f1 x,f2 x]|Cut|Copy|Paste|Delete|Select All";
};

TEST_F(GridContextMenuWithCentre, WithoutAHandlerTheCentresIndicatorTitleMenuOpens) {
  std::string shown;
  RightClickDataCell([&] {
    ASSERT_EQ(ui::PopupMenuLevelCount(), 1);
    ui::TPopupMenu* menu = DBGridVdSharedMenus().IndicatorTitleMenu;
    ASSERT_NE(menu, nullptr);
    shown = Captions(menu->Items());
    EXPECT_EQ(menu->PopupComponent(), Grid);
    gfx::TRect r{};
    EXPECT_TRUE(ui::GetPopupMenuItemRect(0, menu->Items()->Items(0), r));
    H.Press(win::VK_ESCAPE);
  });
  EXPECT_EQ(shown, kTitleItems);
}

TEST_F(GridContextMenuWithCentre, BuiltOnPopupTheGlobalMenuHoldsTheCopiesThenTheTitleItemsAndEachBuildFreesTheLast) {
  ui::TPopupMenu* own = GiveGridMenu();
  Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  std::string shown;
  RightClickDataCell([&] {
    ui::TPopupMenu* global = DBGridVdSharedMenus().GlobalCellPopupMenu;
    ASSERT_NE(global, nullptr);
    shown = Captions(global->Items());
    H.Press(win::VK_ESCAPE);
  });
  EXPECT_EQ(shown.rfind("A|B[b1]|-|", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), kTitleItems.size())), kTitleItems) << shown;

  const int live = LiveMenuItems();
  for (int i = 0; i < 50; ++i) RightClickDataCell([this] { H.Press(win::VK_ESCAPE); });
  EXPECT_EQ(LiveMenuItems(), live);
  EXPECT_EQ(Captions(DBGridVdSharedMenus().GlobalCellPopupMenu->Items()), shown);
  EXPECT_EQ(Captions(own->Items()), "A|B[b1]");
}

// The copies get their line, and the centre's build, finding items in the menu it is
// given, would put a second one before the title items.
TEST_F(GridContextMenuWithCentre, BuiltOnPopupOneLineStandsBetweenTheCopiesAndTheTitleItems) {
  GiveGridMenu();
  Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  std::string shown;
  RightClickDataCell([&] {
    shown = Captions(DBGridVdSharedMenus().GlobalCellPopupMenu->Items());
    H.Press(win::VK_ESCAPE);
  });
  EXPECT_EQ(shown, "A|B[b1]|-|" + kTitleItems);
}

TEST_F(GridContextMenuWithCentre, AVisibleColumnsItemClickedInTheBuiltMenuHidesItsColumnAndKeepsTheMenuOpen) {
  GiveGridMenu();
  Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  std::vector<int> levels;
  RightClickDataCell([&] {
    ui::TMenuItem* list = DBGridVdSharedMenus().IndicatorTitleMenuItems[static_cast<std::size_t>(itmVisibleColumnsVd)];
    ASSERT_NE(list, nullptr);
    H.Click(ItemPoint(list));
    ASSERT_EQ(ui::PopupMenuLevelCount(), 2);
    H.Click(ItemPoint(list->Items(1), 1));
    levels.push_back(ui::PopupMenuLevelCount());
    EXPECT_EQ(Captions(list), "f0 x,f1,f2 x");
    H.Press(win::VK_ESCAPE);
    H.Press(win::VK_ESCAPE);
  });
  EXPECT_EQ(levels, std::vector<int>{2});
  EXPECT_FALSE(Grid->Columns()->Columns(1)->Visible());
  EXPECT_TRUE(Grid->Columns()->Columns(0)->Visible());

  // The next popup lists the column unchecked.
  std::string shown;
  RightClickDataCell([&] {
    shown = Captions(DBGridVdSharedMenus().GlobalCellPopupMenu->Items());
    H.Press(win::VK_ESCAPE);
  });
  EXPECT_NE(shown.find("|Visible columns[f0 x,f1,f2 x]|"), std::string::npos) << shown;
}

}  // namespace menus_filters_together_test
