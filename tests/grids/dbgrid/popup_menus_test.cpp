// The grid's context menus: which menu a right click or the context-menu key shows, the
// menu built on popup from a copy of the one found and the cell's own items, the aggregate
// menu of a group footer cell, and the footer-value events relayed from the grouping.

#include "components/tools/windows/popup_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/menu_items.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/utf.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Counts the cancel-mode messages it gets.
class TPopupCancelGrid : public TCustomDBGridVd {
  RTL_CLASS(TPopupCancelGrid, TCustomDBGridVd)
 public:
  explicit TPopupCancelGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  int Cancels = 0;

 protected:
  void CancelMode() override {
    // Counted before the base class acts, so a menu shown later in the same request already reads
    // the raised number.
    ++Cancels;
    TCustomDBGridVd::CancelMode();
  }
};

// A menu that tells where, for whom and after how many cancel-mode messages it was shown,
// without opening.
class TPopupRecordingMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  // The base method is not called, so no menu loop starts and the request returns at once; the
  // test can check the fields straight after. Log must be set before the first popup, while
  // Cancels may stay null, which leaves CancelsSeen at -1.
  void Popup(int X, int Y) override {
    Log->push_back(rtl::StringToUtf8(Name()));
    At = gfx::TPoint{X, Y};
    Component = PopupComponent();
    CancelsSeen = Cancels != nullptr ? *Cancels : -1;
  }
  std::vector<std::string>* Log = nullptr;
  const int* Cancels = nullptr;
  gfx::TPoint At{-1, -1};
  rtl::TComponent* Component = nullptr;
  int CancelsSeen = -1;
};

// A library item whose instances, copies included, are counted while they live.
class TPopupCountedItem : public TMenuItemVd {
  RTL_CLASS(TPopupCountedItem, TMenuItemVd)
 public:
  explicit TPopupCountedItem(rtl::TComponent* AOwner) : TMenuItemVd(AOwner) {}
  // The count goes up here and down in Destroy, so a copy that the grid makes of an item is
  // counted just like an item the test created itself.
  void Construct() override {
    TMenuItemVd::Construct();
    ++Live;
  }
  void Destroy() override {
    --Live;
    TMenuItemVd::Destroy();
  }
  // Shared by the whole process, so a test that relies on exact numbers sets it to zero first.
  static inline int Live = 0;
};

// "A|B[b1,b2]|-": the captions of Item's sub-items, nested ones in brackets.
std::string PopupCaptions(const ui::TMenuItem* Item) {
  std::string out;
  for (int i = 0; i < Item->Count(); ++i) {
    if (i > 0) out += "|";
    out += rtl::StringToUtf8(Item->Items(i)->Caption());
    if (Item->Items(i)->Count() > 0) {
      std::string inner = PopupCaptions(Item->Items(i));
      // The inner call joins with bars as well; turning them into commas keeps the levels apart,
      // so "b1|b2" under B becomes "B[b1,b2]".
      for (char& c : inner)
        if (c == '|') c = ',';
      out += "[" + inner + "]";
    }
  }
  return out;
}

ui::TPopupMenu* GlobalPopupMenu() { return DBGridVdSharedMenus().GlobalCellPopupMenu; }

// Fixture with five recording menus that write to one log, so a test sees both which menu was
// chosen and that no second one was shown. The grid of the base fixture must exist before the
// menus are made, because each keeps a pointer to its Cancels counter.
class DBGridPopupMenus : public TBoundGridTest<TPopupCancelGrid> {
 protected:
  DBGridPopupMenus() {
    TitleMenu = MakeMenu(u"title");
    ParamsMenu = MakeMenu(u"params");
    ColumnMenu = MakeMenu(u"column");
    GridMenu = MakeMenu(u"grid");
    IndicatorMenu = MakeMenu(u"indicator");
    // The indicator title's builder: its own menu when given none, else one item more.
    Grid->SetOnBuildIndicatorTitleMenu([this](TCustomDBGridVd*, ui::TPopupMenu*& PopupMenu) {
      // The two branches tell two situations apart. With no menu found and no building, the grid
      // passes null and takes the menu put here; when the menu is built on popup, it passes that
      // menu and the item is added at its end.
      if (PopupMenu == nullptr) {
        PopupMenu = IndicatorMenu;
        return;
      }
      // The menu owns the item as well as showing it, so the item's lifetime is tied to the
      // menu's.
      auto* item = rtl::Create<ui::TMenuItem>(PopupMenu);
      item->SetCaption(u"indicator");
      PopupMenu->Items()->Add(item);
    });
  }

  // Name and item caption are the same text on purpose: a menu shown directly is logged by its
  // name, and one copied into the global menu is recognised by its caption. The name also lets a
  // test find the menu again through its owner, Form.
  TPopupRecordingMenu* MakeMenu(const char16_t* Name) {
    auto* menu = rtl::Create<TPopupRecordingMenu>(Form);
    menu->SetName(Name);
    auto* item = rtl::Create<ui::TMenuItem>(menu);
    item->SetCaption(Name);
    menu->Items()->Add(item);
    menu->Log = &Shown;
    menu->Cancels = &Grid->Cancels;
    return menu;
  }

  // In client coordinates; callers that send a context-menu message convert the point to the
  // screen first.
  [[nodiscard]] gfx::TPoint CellCenter(int ACol, int ARow) const {
    const gfx::TRect r = Grid->CellRect(ACol, ARow);
    return gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  // The context-menu request as the window gets it: a screen point, or (-1, -1) from the
  // keyboard. Answers the message's result.
  win::LRESULT ContextMenu(gfx::TPoint Screen) {
    return Grid->Perform(win::WM_CONTEXTMENU, 0, win::PointToLParam(Screen));
  }
  win::LRESULT ContextMenuAt(int ACol, int ARow) { return ContextMenu(Grid->ClientToScreen(CellCenter(ACol, ARow))); }

  // While the global menu is open: its captions are logged and the menu is dismissed.
  void ExpectGlobalMenu() {
    // An open menu runs its own loop inside the call that shows it, so this step has to be queued
    // before the request. It then runs while the menu is up, and without the Escape the request
    // would not return.
    H.OnIdle([this] {
      EXPECT_EQ(ui::PopupMenuLevelCount(), 1);
      Shown.push_back("global:" + PopupCaptions(GlobalPopupMenu()->Items()));
      H.Press(win::VK_ESCAPE);
    });
  }

  TPopupRecordingMenu* TitleMenu = nullptr;
  TPopupRecordingMenu* ParamsMenu = nullptr;
  TPopupRecordingMenu* ColumnMenu = nullptr;
  TPopupRecordingMenu* GridMenu = nullptr;
  TPopupRecordingMenu* IndicatorMenu = nullptr;
  // Filled by the recording menus with their names and by the idle step with "global:" and
  // captions, so the entry alone tells which way a menu was shown.
  std::vector<std::string> Shown;
};

// --- The menu chain.

TEST_F(DBGridPopupMenus, TheMenuChainFollowsTheCellTheMenusAssignedAndTheBuildOptions) {
  // Col and Row are grid coordinates. The four menu flags say which owners have a menu in this
  // case, the next two are the build options, and Shown is the expected log entry, empty when no
  // menu may appear.
  struct TCase {
    const char* Name;
    int Col;
    int Row;
    bool Title, Params, Column, GridOwn;
    bool BuildOnPopup, UseIndicator;
    const char* Shown;
  };
  // The menus belong to the first data column (grid column 1); row 0 is the titles'.
  const TCase cases[] = {
      {"its title's menu first", 1, 0, true, true, true, true, false, false, "title"},
      {"a title without one: the title parameters'", 1, 0, false, true, true, true, false, false, "params"},
      {"another column's title: the title parameters'", 2, 0, true, true, true, true, false, false, "params"},
      {"no title menus: the column's", 1, 0, false, false, true, true, false, false, "column"},
      {"a data cell: the column's", 1, 1, true, true, true, true, false, false, "column"},
      {"a data cell without: the grid's", 1, 1, true, true, false, true, false, false, "grid"},
      {"another column's cell: the grid's", 2, 2, true, true, true, true, false, false, "grid"},
      {"the indicator: the grid's", 0, 1, true, true, true, true, false, false, "grid"},
      {"nothing found", 1, 1, true, true, false, false, false, false, ""},
      {"nothing found: the indicator title's", 1, 1, false, false, false, false, false, true, "indicator"},
      {"a menu found goes before the indicator title's", 1, 1, false, false, true, false, false, true, "column"},
      {"built: a copy and a line", 1, 1, false, false, true, true, true, false, "global:column|-"},
      {"built: the cell's items after", 1, 1, false, false, true, true, true, true, "global:column|-|indicator"},
      {"built from the title's", 1, 0, true, true, true, true, true, false, "global:title|-"},
      {"built from nothing: the cell's items alone", 1, 1, false, false, false, false, true, true, "global:indicator"},
  };
  TColumnVd* column = Grid->Columns()->Columns(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case sets all four owners and both options, to null or false where unused, so nothing
    // carries over from the case before.
    column->Title()->SetPopupMenu(c.Title ? TitleMenu : nullptr);
    Grid->TitleParams()->SetPopupMenu(c.Params ? ParamsMenu : nullptr);
    column->SetPopupMenu(c.Column ? ColumnMenu : nullptr);
    Grid->SetPopupMenu(c.GridOwn ? GridMenu : nullptr);
    Grid->PopupMenuParams()->SetBuildMenuOnPopup(c.BuildOnPopup);
    Grid->PopupMenuParams()->SetUseIndicatorMenu(c.UseIndicator);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    const bool global = std::string(c.Shown).rfind("global:", 0) == 0;
    // Queued before the request below, since that call does not come back until the menu is
    // dismissed.
    if (global) ExpectGlobalMenu();
    Shown.clear();
    // The counter runs on through all cases, so the check needs the number from just before this
    // request.
    const int cancels = Grid->Cancels;
    const win::LRESULT result = ContextMenuAt(c.Col, c.Row);
    // Zero steps left shows that the queued step really ran, that is, that the global menu opened.
    // In the other cases nothing was queued.
    EXPECT_EQ(H.IdleStepsLeft(), 0u);
    const std::string shown = Shown.empty() ? std::string() : Shown.back();
    EXPECT_EQ(Shown.size(), *c.Shown != 0 ? 1u : 0u);
    EXPECT_EQ(shown, c.Shown);
    // The message reports itself as handled exactly when a menu was shown; for the "nothing found"
    // case it answers zero.
    EXPECT_EQ(result != 0, *c.Shown != 0);
    // The checks below read a recording menu, and there is none to read when nothing was shown or
    // when the global menu was.
    if (*c.Shown == 0 || global) continue;
    // Shown for the grid, at the point on the screen, after the grid dropped its mouse modes.
    auto* menu = static_cast<TPopupRecordingMenu*>(Form->FindComponent(rtl::Utf8ToString(shown)));
    EXPECT_EQ(menu->At, Grid->ClientToScreen(CellCenter(c.Col, c.Row)));
    EXPECT_EQ(menu->Component, Grid);
    // Exactly one cancel-mode message per request, and it arrives before Popup is called: a menu
    // shown after it already sees the count raised by one.
    EXPECT_EQ(menu->CancelsSeen, cancels + 1);
  }
}

TEST_F(DBGridPopupMenus, TheContextMenuKeyShowsTheCurrentCellsMenuAtItsCentre) {
  Grid->Columns()->Columns(1)->SetPopupMenu(ColumnMenu);
  // The grid's menu is there as a wrong answer: if the key ignored the current column, "grid"
  // would be logged instead of "column".
  Grid->SetPopupMenu(GridMenu);
  Grid->SetSelectedIndex(1);
  // Moving off the first record makes the position check below tell the current row from the first
  // one.
  Grid->MoveBy(2);
  // Data column 1 is grid column 2, because the indicator takes grid column 0.
  ASSERT_EQ(Grid->Col(), 2);
  ContextMenu(gfx::TPoint{-1, -1});
  EXPECT_EQ(Shown, (std::vector<std::string>{"column"}));
  EXPECT_EQ(ColumnMenu->At, Grid->ClientToScreen(CellCenter(Grid->Col(), Grid->Row())));
  EXPECT_EQ(ColumnMenu->Component, Grid);
}

TEST_F(DBGridPopupMenus, AHandledRequestOrAMenuThatDoesNotPopUpOpensNothing) {
  Grid->SetPopupMenu(GridMenu);
  gfx::TPoint seen{};
  // The handler marks the request as handled, which must stop the search for a menu although the
  // grid has one assigned.
  Grid->SetOnContextPopup([&](rtl::TObject*, gfx::TPoint MousePos, bool& Handled) {
    seen = MousePos;
    Handled = true;
  });
  EXPECT_NE(ContextMenuAt(1, 1), 0);
  // The message carries a screen point, but the handler gets it in the grid's client coordinates.
  EXPECT_EQ(seen, CellCenter(1, 1));
  EXPECT_TRUE(Shown.empty());
  // The handler has to go first, or the second request would end there and never reach the menu
  // whose AutoPopup is off.
  Grid->SetOnContextPopup(nullptr);
  GridMenu->SetAutoPopup(false);
  ContextMenuAt(1, 1);
  EXPECT_TRUE(Shown.empty());
}

// A row panel is one grid column: the menu is the column's whose sub-cell is under the point,
// or current for the context-menu key.
class DBGridPopupRowPanel : public TRowPanelTest<TRowPanelGridVd> {};

TEST_F(DBGridPopupRowPanel, TheSubCellsColumnGivesTheMenu) {
  TRowPanelGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 50}});
  std::vector<std::string> shown;
  // These menus are given no cancel counter, so only their position and the order of the log are
  // checked.
  TPopupRecordingMenu* menus[2] = {};
  for (int i = 0; i < 2; ++i) {
    menus[i] = rtl::Create<TPopupRecordingMenu>(Form);
    menus[i]->SetName(i == 0 ? u"first" : u"second");
    menus[i]->Log = &shown;
    grid->Columns()->Columns(i)->SetPopupMenu(menus[i]);
  }
  const TColumnVdInRowPanelPlacement& second = grid->Columns()->Columns(1)->RowPlacement();
  const gfx::TPoint origin = grid->RowPanelCellOrigin(grid->TopDataOffset());
  // The origin of the whole panel cell plus the sub-cell's own offset gives its corner; 3 pixels
  // more put the point inside it and off its border.
  const gfx::TPoint at{origin.X + second.DataCellLeft + 3, origin.Y + second.Top + 3};
  grid->Perform(win::WM_CONTEXTMENU, 0, win::PointToLParam(grid->ClientToScreen(at)));
  EXPECT_EQ(menus[1]->At, grid->ClientToScreen(at));
  // The key has no point to go by, so the second column is made current before the keyboard
  // request.
  grid->SetSelectedIndex(1);
  ASSERT_EQ(grid->SelectedIndex(), 1);
  grid->Perform(win::WM_CONTEXTMENU, 0, win::PointToLParam(gfx::TPoint{-1, -1}));
  // One entry comes from the mouse request and one from the key. "first" must not appear, though
  // both columns share one grid column.
  EXPECT_EQ(shown, (std::vector<std::string>{"second", "second"}));
}

// --- Menus built on popup.

TEST_F(DBGridPopupMenus, ABuiltMenuCopiesTheGridsMenuLeavesItAsItWasAndRunsTheCopiesClicks) {
  TPopupCountedItem::Live = 0;
  ui::TPopupMenu* own = rtl::Create<ui::TPopupMenu>(Form);
  std::vector<rtl::TObject*> clicked;
  // Adds a counted item owned by the menu but placed under Parent, which is how b1 and b2 end up
  // inside B. The click handler records the sender, so a click on a copy can be told from one on
  // its original.
  auto add = [&](ui::TMenuItem* Parent, const char16_t* Caption) {
    auto* item = rtl::Create<TPopupCountedItem>(own);
    item->SetCaption(Caption);
    item->SetOnClick([&clicked](rtl::TObject* Sender) { clicked.push_back(Sender); });
    Parent->Add(item);
    return item;
  };
  add(own->Items(), u"A");
  ui::TMenuItem* b = add(own->Items(), u"B");
  add(b, u"b1");
  add(b, u"b2");
  add(own->Items(), u"C");
  Grid->SetPopupMenu(own);
  Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  Grid->PopupMenuParams()->SetUseIndicatorMenu(true);

  ui::TMenuItem* copyOfA = nullptr;
  H.OnIdle([&] {
    ui::TMenuItem* items = GlobalPopupMenu()->Items();
    EXPECT_EQ(PopupCaptions(items), "A|B[b1,b2]|C|-|indicator");
    for (int i = 0; i < 3; ++i) {
      // Each copy is another object but of the same class as its original, not a plain menu item.
      EXPECT_NE(items->Items(i), own->Items()->Items(i));
      EXPECT_EQ(items->Items(i)->ClassType(), TPopupCountedItem::StaticClass());
    }
    // Kept for comparing addresses with the recorded sender after the menu has closed.
    copyOfA = items->Items(0);
    gfx::TRect at{};
    ASSERT_TRUE(ui::GetPopupMenuItemRect(0, copyOfA, at));
    H.Click(gfx::TPoint{(at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2});
  });
  // A real right click this time instead of a message sent directly; the idle step above runs
  // while the menu it opens is up.
  H.Click(Grid->Handle(), CellCenter(2, 2), win::mkRight);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(clicked, (std::vector<rtl::TObject*>{copyOfA}));
  // The grid's own menu is untouched; the process's menu is the screen's.
  EXPECT_EQ(PopupCaptions(own->Items()), "A|B[b1,b2]|C");
  // The original child still points to B, so copying did not move it into the global menu.
  EXPECT_EQ(b->Items(0)->Parent(), b);
  ui::TPopupMenu* global = GlobalPopupMenu();
  EXPECT_EQ(global->Name(), u"DBGridVdGlobalPopupMenu");
  EXPECT_EQ(global->Owner(), ui::Screen());
  EXPECT_NE(dynamic_cast<TPopupMenuVd*>(global), nullptr);
  EXPECT_EQ(global->PopupComponent(), Grid);

  // Every popup builds the menu afresh and frees what the last one made.
  const int live = TPopupCountedItem::Live;
  // The line and the "indicator" item are not counted items, so the number of components the menu
  // owns is what would show them piling up.
  const int owned = global->ComponentCount();
  // Five originals (A, B, b1, b2, C) and their five copies, which stay alive after the menu has
  // closed until the next popup replaces them.
  EXPECT_EQ(live, 10);
  // Repeated so that even one item left behind per popup would push the counts clearly off; each
  // round needs its own Escape queued first.
  for (int i = 0; i < 50; ++i) {
    H.OnIdle([this] { H.Press(win::VK_ESCAPE); });
    ContextMenuAt(2, 2);
  }
  EXPECT_EQ(GlobalPopupMenu(), global);
  EXPECT_EQ(TPopupCountedItem::Live, live);
  EXPECT_EQ(global->ComponentCount(), owned);
  EXPECT_EQ(PopupCaptions(global->Items()), "A|B[b1,b2]|C|-|indicator");
}

// --- The aggregate menu of a group footer.

// A table of a string, an integer and a Boolean field, with a column for each and one
// without a field; a grid-wide group footer has an item for each column.
class DBGridAggregateMenu : public TStdTest {
 protected:
  DBGridAggregateMenu() {
    DataSet->FieldDefs()->Add(u"s", db::ftString, 10);
    DataSet->FieldDefs()->Add(u"i", db::ftInteger);
    DataSet->FieldDefs()->Add(u"b", db::ftBoolean);
    // The values follow the order of the field definitions: string, integer, Boolean.
    DataSet->AddRecordData({rtl::Variant(rtl::String(u"x")), rtl::Variant(1), rtl::Variant(true)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 300, 150);
    // The empty name gives the fourth column no field, the case in which only "(Empty)" is
    // offered.
    for (const char16_t* name : {u"s", u"i", u"b", u""}) Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Footer = Grid->DataGrouping()->Footers()->Add();
  }
  // Also checks that footer items and columns run in parallel, so the same index can be used for
  // both.
  TGridDataGroupFooterColumnItemVd* Item(int DataCol) const {
    TGridDataGroupFooterColumnItemVd* item = Footer->ColumnItems()->Items(DataCol);
    EXPECT_EQ(item->Column(), Grid->Columns()->Columns(DataCol));
    return item;
  }
  // Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
  static ui::TMenuItem* ItemCaptioned(ui::TPopupMenu* Menu, const char16_t* Caption) {
    ui::TMenuItem* item = Menu->Items()->Find(Caption);
    EXPECT_NE(item, nullptr) << rtl::StringToUtf8(Caption);
    return item;
  }

  // Members are destroyed in reverse order, so the data source goes before the data set it refers
  // to.
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
  TGridDataGroupFooterVd* Footer = nullptr;
};

TEST_F(DBGridAggregateMenu, OffersTheFunctionsTheColumnsFieldTakesThenEmpty) {
  // By column: the string has no Sum or Average, the integer has every function, the Boolean has
  // Sum but no Average, and the column without a field has none.
  const char* expected[] = {"Max|Min|Count|(Empty)", "Sum|Max|Min|Count|Average|(Empty)", "Sum|Max|Min|Count|(Empty)",
                            "(Empty)"};
  ui::TPopupMenu* first = nullptr;
  for (int col = 0; col < 4; ++col) {
    SCOPED_TRACE(col);
    // Null on entry asks the grid to supply its own menu, which comes back through this reference.
    ui::TPopupMenu* menu = nullptr;
    Grid->BuildGroupFooterAggregateMenu(Item(col), menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupCaptions(menu->Items()), expected[col]);
    // The grid's own menu, made once and emptied for every build.
    if (first == nullptr) first = menu;
    EXPECT_EQ(menu, first);
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      auto* item = dynamic_cast<TDBGridVdIndicatorTitleMenuItemVd*>(menu->Items()->Items(i));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->Grid(), Grid);
      // The footer item travels in TagObject; this is the link by which a click knows whose value
      // type to set.
      EXPECT_EQ(item->TagObject(), Item(col));
    }
  }
  // A menu given with items gets a line before the aggregate items.
  rtl::Owned<ui::TPopupMenu> given{rtl::Create<ui::TPopupMenu>(nullptr)};
  ui::TPopupMenu* menu = given.get();
  // The first call finds the menu empty and adds only "(Empty)"; the second finds that item and
  // adds a line and another "(Empty)". So a menu handed in by the caller is not emptied.
  Grid->BuildGroupFooterAggregateMenu(Item(3), menu);
  Grid->BuildGroupFooterAggregateMenu(Item(3), menu);
  EXPECT_EQ(menu, given.get());
  EXPECT_EQ(PopupCaptions(menu->Items()), "(Empty)|-|(Empty)");
}

TEST_F(DBGridAggregateMenu, ChoosingAFunctionSetsTheFooterItemsValueType) {
  ui::TPopupMenu* menu = nullptr;
  Grid->BuildGroupFooterAggregateMenu(Item(1), menu);
  // Click is called on the item directly, so no menu has to be open, and one build serves all
  // three choices.
  ItemCaptioned(menu, u"Sum")->Click();
  EXPECT_EQ(Item(1)->ValueType(), gfvSumVd);
  ItemCaptioned(menu, u"Average")->Click();
  EXPECT_EQ(Item(1)->ValueType(), gfvAvgVd);
  ItemCaptioned(menu, u"(Empty)")->Click();
  EXPECT_EQ(Item(1)->ValueType(), gfvNonVd);
  // Anything but an aggregate item changes nothing.
  Item(1)->SetValueType(gfvCountVd);
  // A plain menu item and null are both passed to the click method; the count type set just before
  // must survive both calls.
  rtl::Owned<ui::TMenuItem> plain{rtl::Create<ui::TMenuItem>(nullptr)};
  Grid->GroupFooterAggregateMenuClick(plain.get());
  Grid->GroupFooterAggregateMenuClick(nullptr);
  EXPECT_EQ(Item(1)->ValueType(), gfvCountVd);
}

// Copied into the menu built on popup, an aggregate item keeps its click but loses its
// footer item: the click of the copy must do nothing rather than reach through nil.
TEST_F(DBGridAggregateMenu, TheCopyOfAnAggregateItemClickedChangesNothing) {
  ui::TPopupMenu* own = rtl::Create<ui::TPopupMenu>(Form);
  // The menu passed in is not null, so the aggregate items are built into it and it can then serve
  // as the grid's popup menu.
  Grid->BuildGroupFooterAggregateMenu(Item(1), own);
  Grid->SetPopupMenu(own);
  Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  // The click below goes to the grid's window and to a cell rectangle, so the window and the
  // layout are brought up to date first.
  Grid->HandleNeeded();
  Grid->LayoutChanged();
  // Set to something other than Max, so that any effect of clicking the copy would show.
  Item(1)->SetValueType(gfvCountVd);
  H.OnIdle([&] {
    ui::TMenuItem* copy = GlobalPopupMenu()->Items()->Find(u"Max");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<TDBGridVdIndicatorTitleMenuItemVd*>(copy)->TagObject(), nullptr);
    gfx::TRect at{};
    ASSERT_TRUE(ui::GetPopupMenuItemRect(0, copy, at));
    H.Click(gfx::TPoint{(at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2});
  });
  const gfx::TRect cell = Grid->CellRect(2, 1);
  H.Click(Grid->Handle(), gfx::TPoint{cell.Left + 3, cell.Top + 3}, win::mkRight);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(Item(1)->ValueType(), gfvCountVd);
  // The original still holds its footer item after being copied, so its click takes effect where
  // the copy's did not.
  ItemCaptioned(own, u"Max")->Click();
  EXPECT_EQ(Item(1)->ValueType(), gfvMaxVd);
}

// --- The footer-value events.

TEST_F(DBGridAggregateMenu, TheFooterEventsAskTheColumnThenTheGridAndNothingWhileLoading) {
  TColumnVd* column = Grid->Columns()->Columns(1);
  TGridDataGroupFooterColumnItemVd* item = Item(1);
  std::vector<std::string> log;
  // The column handlers hold this by reference, so flipping it later switches all three without
  // installing them again.
  bool columnProcesses = false;
  // Each handler checks what it is given, logs itself and leaves its mark on the value.
  auto check = [&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F, TGridDataGroupFooterColumnItemVd* I) {
    EXPECT_EQ(G, Grid);
    EXPECT_EQ(C, column);
    EXPECT_EQ(F, Footer);
    EXPECT_EQ(I, item);
  };
  column->SetOnDataGroupFooterAggregateValue([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                                 TGridDataGroupFooterColumnItemVd* I, rtl::Variant& V,
                                                 TGroupDataTreeNodeVd*, bool& Processed) {
    check(G, C, F, I);
    log.push_back("column aggregate");
    // The column writes 1 and the grid writes 2, so the final value tells which handler ran last.
    V = rtl::Variant(1);
    Processed = columnProcesses;
  });
  Grid->SetOnDataGroupFooterAggregateValue([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                               TGridDataGroupFooterColumnItemVd* I, rtl::Variant& V,
                                               TGroupDataTreeNodeVd*, bool&) {
    check(G, C, F, I);
    log.push_back("grid aggregate");
    V = rtl::Variant(2);
  });
  column->SetOnDataGroupFooterFinalizeValue([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                                TGridDataGroupFooterColumnItemVd* I, rtl::Variant&, bool& Processed) {
    check(G, C, F, I);
    log.push_back("column finalize");
    Processed = columnProcesses;
  });
  Grid->SetOnDataGroupFooterFinalizeValue([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                              TGridDataGroupFooterColumnItemVd* I, rtl::Variant&, bool& Processed) {
    check(G, C, F, I);
    log.push_back("grid finalize");
    Processed = true;
  });
  column->SetOnDataGroupFooterToDisplayText([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                                TGridDataGroupFooterColumnItemVd* I, const rtl::Variant&,
                                                rtl::String& Text, bool& Processed) {
    check(G, C, F, I);
    log.push_back("column text");
    // The column replaces the text and the grid appends to it; "column grid" can come out only if
    // the grid's handler receives what the column's left.
    Text = u"column";
    Processed = columnProcesses;
  });
  Grid->SetOnDataGroupFooterToDisplayText([&](TCustomDBGridVd* G, TColumnVd* C, TGridDataGroupFooterVd* F,
                                              TGridDataGroupFooterColumnItemVd* I, const rtl::Variant&,
                                              rtl::String& Text, bool& Processed) {
    check(G, C, F, I);
    log.push_back("grid text");
    Text += u" grid";
    Processed = true;
  });
  // Through the host interface, as the grouping calls it.
  TGridDataGroupsHostVd* host = Grid;
  // Runs the three events in a fixed order on the same value and text and collects their answers.
  // The aggregate call gets a null tree node, which the handlers do not look at.
  auto runAll = [&](std::vector<bool>& Answers, rtl::Variant& Value, rtl::String& Text) {
    Answers.push_back(host->DoDataGroupFooterAggregateValue(column, Footer, Value, nullptr, item));
    Answers.push_back(host->DoDataGroupFooterFinalizeValue(column, Footer, Value, item));
    Answers.push_back(host->DoDataGroupFooterToDisplayText(column, Footer, Value, Text, item));
  };

  std::vector<bool> answers;
  rtl::Variant value;
  rtl::String text;
  // Round one: no column handler claims the value, so each event goes on to the grid's handler.
  runAll(answers, value, text);
  EXPECT_EQ(log, (std::vector<std::string>{"column aggregate", "grid aggregate", "column finalize", "grid finalize",
                                           "column text", "grid text"}));
  // The grid's aggregate handler left Processed alone.
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(value, rtl::Variant(2));
  EXPECT_EQ(text, u"column grid");

  log.clear();
  answers.clear();
  text.clear();
  // Round two: the column now claims each event, so the grid's handlers must stay silent. The
  // value still holds 2 from round one and has to become 1.
  columnProcesses = true;
  runAll(answers, value, text);
  EXPECT_EQ(log, (std::vector<std::string>{"column aggregate", "column finalize", "column text"}));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(value, rtl::Variant(1));
  EXPECT_EQ(text, u"column");

  log.clear();
  answers.clear();
  // Round three: the column handlers would still claim the events, so an empty log and three false
  // answers can come only from the loading state.
  Grid->IncludeState(rtl::csLoading);
  runAll(answers, value, text);
  // Taken back before the checks, so the grid is not left in the loading state for the rest of the
  // test.
  Grid->ExcludeState(rtl::csLoading);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace vd_test
