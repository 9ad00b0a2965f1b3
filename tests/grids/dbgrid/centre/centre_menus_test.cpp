// The centre's menus: the indicator title's menu of shared items, its visible-columns list
// and the drop-down menu's copies, the search panel's options menu, and the clicks of all of
// them, also from copies that lost what the click needs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/menu_items.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"

namespace {

using namespace vd;
using vd_test::SetOption;
using vd_test::TBoundGridTest;

// Records the editor being hidden and shown, with the visibility of the first column then.
class TMenusGridVd : public TCustomDBGridVd {
  RTL_CLASS(TMenusGridVd, TCustomDBGridVd)
 public:
  explicit TMenusGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // The step is recorded before the base call, so it shows the column's visibility at the moment
  // hiding was asked for, not after it.
  void HideEditor() override {
    if (Recording) Steps.push_back(std::string("hide ") + FirstVisible());
    TCustomDBGridVd::HideEditor();
  }
  void ShowEditor() override {
    if (Recording) Steps.push_back(std::string("show ") + FirstVisible());
    TCustomDBGridVd::ShowEditor();
  }
  // Looks at column 0 alone, so a test that reads Steps must toggle the first item of the
  // visible-columns list.
  [[nodiscard]] const char* FirstVisible() const { return Columns()->Columns(0)->Visible() ? "visible" : "hidden"; }
  // Off until a test sets it, so the editor calls made while the grid is being set up leave Steps
  // empty.
  bool Recording = false;
  std::vector<std::string> Steps;
};

// Shared by the four fake commands, which get only a grid and a flag and have nowhere else to
// report. The fixture's constructor empties it, so each test starts with an empty list.
std::vector<std::string> g_menuCommands;

// The template argument tells the fakes apart, since the arguments of a command do not name it.
// Kind indexes kNames and must be 0 to 3: FakeCommand<1> called with a grid and IsAll false
// appends "copy grid".
template <int Kind>
void FakeCommand(TCustomDBGridVd* Grid, bool IsAll) {
  static const char* const kNames[] = {"cut", "copy", "paste", "delete"};
  g_menuCommands.push_back(std::string(kNames[Kind]) + (Grid != nullptr ? " grid" : " nil") + (IsAll ? " all" : ""));
}

std::string Utf8(const rtl::String& Text) { return rtl::StringToUtf8(Text); }

// The captions of a menu level, sub-items in brackets after their item.
std::string Captions(ui::TMenuItem* Root) {
  // Recurses into items that have children. A separator appears as its caption "-", and an item
  // with an empty submenu looks like a plain one, because brackets need at least one child.
  std::string s;
  for (int i = 0; i < Root->Count(); ++i) {
    ui::TMenuItem* item = Root->Items(i);
    if (!s.empty()) s += ", ";
    s += Utf8(item->Caption());
    if (item->Count() > 0) s += " [" + Captions(item) + "]";
  }
  return s;
}

// Checked flags ('x' checked, '.' not) of a level, sub-items in brackets.
std::string Checks(ui::TMenuItem* Root) {
  // Flags are joined without commas: ".[x.x]" is one unchecked item with three children, the
  // middle one unchecked.
  std::string s;
  for (int i = 0; i < Root->Count(); ++i) {
    s += Root->Items(i)->Checked() ? 'x' : '.';
    if (Root->Items(i)->Count() > 0) s += "[" + Checks(Root->Items(i)) + "]";
  }
  return s;
}

// The menus and menu items the screen owns.
int ScreenMenuCount() {
  // Only direct components of the screen are counted. An item owned by a menu, such as a column's
  // item in the visible-columns list, does not show up here.
  int count = 0;
  for (int i = 0; i < ui::Screen()->ComponentCount(); ++i) {
    rtl::TComponent* component = ui::Screen()->Components(i);
    if (dynamic_cast<ui::TMenuItem*>(component) != nullptr || dynamic_cast<ui::TMenu*>(component) != nullptr) ++count;
  }
  return count;
}

gfx::TPoint MiddleOf(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// The popup must be on the screen at the given level, 0 being the outermost. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value; after a failure the
// zeroed rectangle yields the point (0, 0).
gfx::TPoint ItemPoint(const ui::TMenuItem* Item, int Level = 0) {
  gfx::TRect r{};
  EXPECT_TRUE(ui::GetPopupMenuItemRect(Level, Item, r));
  return MiddleOf(r);
}

const TDBGridVdStyleIndicatorTitleMenusVd kAllTitleMenus{itmVisibleColumnsVd, itmCut,      itmCopy, itmPaste,
                                                         itmDelete,           itmSelectAll};
const TGridEditActionsVd kAllEditActions{geaCutVd, geaCopyVd, geaPasteVd, geaDeleteVd, geaSelectAllVd};

// The bound grid with a centre of its own, the clipboard commands faked and the clipboard
// empty.
class CentreMenusTest : public TBoundGridTest<TMenusGridVd> {
 protected:
  CentreMenusTest() {
    // A centre of the test's own, so the menu kinds a test sets do not reach a centre that other
    // grids use.
    Grid->SetCenter(Centre.get());
    Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd});
    Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns, gstAll});
    Grid->SetEditActions(kAllEditActions);
    // These hooks are global, not part of the grid. The destructor must set them back to null, or
    // the fakes would stay installed for tests that run later.
    CutGridSelectionToClipboardProcVd = &FakeCommand<0>;
    CopyGridSelectionToClipboardProcVd = &FakeCommand<1>;
    PasteGridFromClipboardProcVd = &FakeCommand<2>;
    DeleteGridSelectionProcVd = &FakeCommand<3>;
    // The clipboard outlives a single test. Text left in it would enable Paste where a test
    // expects it disabled.
    ui::Clipboard()->Clear();
    g_menuCommands.clear();
  }
  ~CentreMenusTest() override {
    CutGridSelectionToClipboardProcVd = nullptr;
    CopyGridSelectionToClipboardProcVd = nullptr;
    PasteGridFromClipboardProcVd = nullptr;
    DeleteGridSelectionProcVd = nullptr;
    ui::Clipboard()->Clear();
    // The grid must let go of the centre here: the member Centre is destroyed right after this
    // body, before the base class that holds the grid.
    Grid->SetCenter(nullptr);
  }

  // The centre receives the pointer by reference. With null it puts the shared menu there, so the
  // returned pointer is either the caller's own menu or the shared one.
  ui::TPopupMenu* BuildTitleMenu(ui::TPopupMenu* Given = nullptr) {
    Centre->DefaultBuildIndicatorTitleMenu(Grid, Given);
    return Given;
  }
  // The array is indexed by the menu kind's value. Fetch the item after a build: its children are
  // replaced by every build, and the entry is null once the unit has been finalized.
  ui::TMenuItem* VisibleColumnsItem() {
    return DBGridVdSharedMenus().IndicatorTitleMenuItems[static_cast<std::size_t>(itmVisibleColumnsVd)];
  }
  ui::TPopupMenu* MakeMenu() { return rtl::Create<ui::TPopupMenu>(Owner); }
  ui::TMenuItem* AddItem(ui::TPopupMenu* Menu, const char16_t* Caption) {
    // Owning and showing are separate steps: the menu as owner frees the item, while adding it to
    // Items() makes it part of the menu.
    auto* item = rtl::Create<ui::TMenuItem>(Menu);
    item->SetCaption(Caption);
    Menu->Items()->Add(item);
    return item;
  }

  // Created by the member initializer, so it exists before the constructor's body hands it to the
  // grid.
  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
};

// --- The indicator title's menu.

TEST_F(CentreMenusTest, TheItemsFollowTheGlobalMenuSwitchAndTheCentresKinds) {
  struct TCase {
    const char* Name;
    bool UseGlobalMenu;
    TDBGridVdStyleIndicatorTitleMenusVd Kinds;
    bool GivenWithItem;
    const char* Expected;
  };
  // The order matters for the shared menu: the second case expects two items right after the first
  // put six into it, which holds only if a build empties the menu first. A given menu keeps its
  // own item and gets a separator after it, even when nothing follows.
  const TCase cases[] = {
      {"all six", true, kAllTitleMenus, false, "Visible columns [f0, f1, f2], Cut, Copy, Paste, Delete, Select All"},
      {"two kinds", true, {itmCopy, itmSelectAll}, false, "Copy, Select All"},
      {"no global menu", false, kAllTitleMenus, false, ""},
      {"a given menu with items", true, {itmPaste}, true, "Mine, -, Paste"},
      {"a given menu and nothing to add", false, kAllTitleMenus, true, "Mine, -"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->IndicatorTitle()->SetUseGlobalMenu(c.UseGlobalMenu);
    Centre->SetIndicatorTitleMenus(c.Kinds);
    ui::TPopupMenu* given = nullptr;
    // The assignment inside the call makes the menu and remembers it. In the other cases given
    // stays null and the shared menu is asked for.
    if (c.GivenWithItem) AddItem(given = MakeMenu(), u"Mine");
    ui::TPopupMenu* menu = BuildTitleMenu(given);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Captions(menu->Items()), c.Expected);
    if (given != nullptr) {
      EXPECT_EQ(menu, given);
    } else {
      // Without a menu given the shared one comes back, the same every time, emptied.
      EXPECT_EQ(menu, DBGridVdSharedMenus().IndicatorTitleMenu);
      EXPECT_EQ(menu->Name(), u"DBGridVdIndicatorTitlePopupMenu");
      EXPECT_EQ(menu->Owner(), ui::Screen());
      EXPECT_NE(dynamic_cast<TPopupMenuVd*>(menu), nullptr);
    }
  }
}

TEST_F(CentreMenusTest, EditItemsCarryShortcutsAreEnabledByCheckAndActionAndClickTheirCommand) {
  const struct {
    TDBGridVdStyleIndicatorTitleMenuVd Kind;
    char16_t Key;
  } items[] = {{itmCut, u'X'}, {itmCopy, u'C'}, {itmPaste, u'V'}, {itmDelete, u'D'}, {itmSelectAll, u'A'}};
  // Rebuilds before reading, because the enabled flags are worked out by the build. The string has
  // one digit per entry of items, in that order.
  auto enabled = [&] {
    BuildTitleMenu();
    std::string s;
    for (const auto& i : items) {
      ui::TMenuItem* item = DBGridVdSharedMenus().IndicatorTitleMenuItems[static_cast<std::size_t>(i.Kind)];
      EXPECT_EQ(item->ShortCut(), ui::ShortCut(i.Key, {ui::ssCtrl})) << Utf8(item->Caption());
      s += item->Enabled() ? '1' : '0';
    }
    return s;
  };
  // Cut, copy, paste, delete, select all. Nothing selected and an empty clipboard: only
  // copying and selecting all are possible.
  EXPECT_EQ(enabled(), "01001");
  // With everything selected, cut and delete have something to work on, and the text below gives
  // paste its source, so all five become possible.
  Grid->SelectionVd()->SelectAll();
  ui::Clipboard()->SetAsText(u"12");
  H.Pump();
  EXPECT_EQ(enabled(), "11111");
  // Taking actions away disables their items although selection and clipboard still allow them:
  // only the second and fourth digit stay 1.
  Grid->SetEditActions({geaCopyVd, geaDeleteVd});
  EXPECT_EQ(enabled(), "01010");
  // Read-only also takes delete away, though its action is still set. Copying changes no data and
  // stays.
  Grid->SetReadOnly(true);
  EXPECT_EQ(enabled(), "01000");

  // Built with everything allowed; the commands reach the selection of the grid, not the
  // whole grid.
  Grid->SetReadOnly(false);
  Grid->SetEditActions(kAllEditActions);
  // The rebuild replaces the flags worked out under read-only. The selection is cleared after it,
  // so the clicks work on items enabled while everything was selected.
  BuildTitleMenu();
  Grid->SelectionVd()->Clear();
  for (const auto& i : items) DBGridVdSharedMenus().IndicatorTitleMenuItems[static_cast<std::size_t>(i.Kind)]->Click();
  // Four entries for five clicks, since selecting all has no hook; its effect is read from the
  // selection instead. No entry ends in " all", so IsAll was false each time.
  EXPECT_EQ(g_menuCommands, (std::vector<std::string>{"cut grid", "copy grid", "paste grid", "delete grid"}));
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstAll);
}

TEST_F(CentreMenusTest, TheVisibleColumnsListShowsCaptionsAndChecksAndFreesTheLastBuildsItems) {
  Grid->Columns()->Columns(0)->Title()->SetCaption(u"Visit|Date");
  // A hidden column stays in the list, only unchecked; otherwise there would be no item to bring
  // it back with.
  Grid->Columns()->Columns(1)->SetVisible(false);
  // A column without field or caption has nothing to show by.
  Grid->Columns()->Add();
  ASSERT_EQ(Grid->Columns()->Columns(3)->Title()->Caption(), u"");
  Centre->SetIndicatorTitleMenus({itmVisibleColumnsVd});

  ui::TPopupMenu* menu = BuildTitleMenu();
  EXPECT_EQ(Captions(menu->Items()), "Visible columns [Visit|Date, f1, f2]");
  EXPECT_EQ(Checks(menu->Items()), ".[x.x]");
  // With multi-titles on, the "|" that separates title levels is shown as " - " in the list; with
  // them off the caption is shown as it is.
  Grid->TitleParams()->SetMultiTitle(true);
  BuildTitleMenu();
  EXPECT_EQ(Captions(menu->Items()), "Visible columns [Visit - Date, f1, f2]");
  auto* first = dynamic_cast<TColumnVdMenuItem*>(VisibleColumnsItem()->Items(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ColumnVd(), Grid->Columns()->Columns(0));
  // The menu stays open after a click, so several columns can be switched in one go.
  EXPECT_FALSE(first->CloseMenuOnClick());

  // Every build makes the list anew; the items of the one before are gone, not only
  // taken out of the list.
  const int owned = menu->ComponentCount();
  for (int i = 0; i < 5; ++i) BuildTitleMenu();
  EXPECT_EQ(menu->ComponentCount(), owned);
  // Also when the last build went into a menu of the caller's.
  ui::TPopupMenu* given = MakeMenu();
  BuildTitleMenu(given);
  // The three are the column items, owned by the menu they were built into. The "Visible columns"
  // item above them belongs to the screen and is not counted.
  EXPECT_EQ(given->ComponentCount(), 3);
  BuildTitleMenu();
  // Building into the shared menu cleans up the caller's menu too: its column items are freed and
  // the shared parent item has moved out.
  EXPECT_EQ(given->ComponentCount(), 0);
  EXPECT_EQ(given->Items()->Count(), 0);
}

TEST_F(CentreMenusTest, AColumnItemTogglesItsColumnButNeverHidesTheLastOne) {
  Centre->SetIndicatorTitleMenus({itmVisibleColumnsVd});
  BuildTitleMenu();
  ui::TMenuItem* list = VisibleColumnsItem();
  TDBGridColumnsVd* columns = Grid->Columns();
  // Item i stands for column i here, as all three columns have captions and none is left out. The
  // list is not rebuilt between the clicks, so the checks must be updated by the clicks
  // themselves.
  list->Items(0)->Click();
  list->Items(1)->Click();
  EXPECT_FALSE(columns->Columns(0)->Visible());
  EXPECT_FALSE(columns->Columns(1)->Visible());
  EXPECT_EQ(Checks(list), "..x");
  // The last visible column stays, and so does its check.
  list->Items(2)->Click();
  EXPECT_TRUE(columns->Columns(2)->Visible());
  EXPECT_EQ(Checks(list), "..x");
  list->Items(0)->Click();
  EXPECT_TRUE(columns->Columns(0)->Visible());
  EXPECT_EQ(Checks(list), "x.x");
}

TEST_F(CentreMenusTest, InEditorModeTheEditorIsHiddenAroundTheToggle) {
  // Editing has to be allowed and the grid focused before editor mode is switched on; the ASSERT
  // below stops the test if the editor did not come up.
  SetOption(Grid, dgEditing, true);
  Grid->SetFocus();
  Grid->SetEditorMode(true);
  ASSERT_TRUE(Grid->EditorMode());
  Centre->SetIndicatorTitleMenus({itmVisibleColumnsVd});
  BuildTitleMenu();
  // Switched on after the build and the editor's first showing, so Steps holds just what the click
  // causes.
  Grid->Recording = true;
  VisibleColumnsItem()->Items(0)->Click();
  // The new layout may hide the editor again meanwhile.
  ASSERT_GE(Grid->Steps.size(), 2u);
  // The first step must find the column still visible and the last one must find it hidden: the
  // editor goes before the column changes and returns after it.
  EXPECT_EQ(Grid->Steps.front(), "hide visible");
  EXPECT_EQ(Grid->Steps.back(), "show hidden");
  EXPECT_TRUE(Grid->EditorMode());
  // Without the editor the column just toggles.
  Grid->Steps.clear();
  Grid->SetEditorMode(false);
  // Leaving editor mode may itself record a step, as Recording is still on, so the list is emptied
  // again before the click.
  Grid->Steps.clear();
  VisibleColumnsItem()->Items(0)->Click();
  EXPECT_TRUE(Grid->Columns()->Columns(0)->Visible());
  EXPECT_EQ(Grid->Steps, std::vector<std::string>{});
}

TEST_F(CentreMenusTest, TheDropDownMenusItemsAreCopiedAfterASeparatorWithItsImages) {
  ui::TPopupMenu* dropdown = MakeMenu();
  auto* images = rtl::Create<gfx::TCustomImageList>(Owner, 16, 16);
  dropdown->SetImages(images);
  int clicks = 0;
  ui::TMenuItem* print = AddItem(dropdown, u"Print");
  // Each property gets a value that a fresh item would not have, so the checks on the copy cannot
  // pass by default.
  print->SetTag(7);
  print->SetImageIndex(2);
  print->SetChecked(true);
  print->SetShortCut(ui::ShortCut(u'P', {ui::ssCtrl}));
  print->SetOnClick([&](rtl::TObject*) { ++clicks; });
  ui::TMenuItem* off = AddItem(dropdown, u"Export");
  off->SetEnabled(false);
  // The menu is only lent to the grid; the test takes it back at the end, while the menu still
  // exists.
  Grid->IndicatorTitle()->SetDropdownMenu(dropdown);

  Centre->SetIndicatorTitleMenus({itmCopy});
  ui::TPopupMenu* menu = BuildTitleMenu();
  EXPECT_EQ(Captions(menu->Items()), "Copy, -, Print, Export");
  EXPECT_EQ(menu->Images(), images);
  // Index 2, after Copy and the separator. It must be another object than the source and be owned
  // by the menu it was built into.
  ui::TMenuItem* copy = menu->Items()->Items(2);
  EXPECT_NE(copy, print);
  EXPECT_EQ(copy->Owner(), menu);
  EXPECT_EQ(copy->Tag(), 7);
  EXPECT_EQ(copy->ImageIndex(), 2);
  EXPECT_TRUE(copy->Checked());
  EXPECT_EQ(copy->ShortCut(), ui::ShortCut(u'P', {ui::ssCtrl}));
  EXPECT_FALSE(menu->Items()->Items(3)->Enabled());
  // The copy runs the handler of its source, which counts in the local variable.
  copy->Click();
  EXPECT_EQ(clicks, 1);
  // The drop-down menu itself is left as it was.
  EXPECT_EQ(Captions(dropdown->Items()), "Print, Export");

  // Nothing before the copies: no separator.
  Grid->IndicatorTitle()->SetUseGlobalMenu(false);
  EXPECT_EQ(Captions(BuildTitleMenu()->Items()), "Print, Export");
  Grid->IndicatorTitle()->SetDropdownMenu(nullptr);
}

TEST_F(CentreMenusTest, APressOnTheIndicatorTitleButtonDropsTheMenuFromTheCellsBottomLeft) {
  Grid->IndicatorTitle()->SetTitleButton(true);
  Centre->SetIndicatorTitleMenus({itmVisibleColumnsVd, itmCopy});
  const gfx::TRect cell = Grid->CellRect(0, 0);
  // GetWindowRect answers in screen coordinates, so the cell's corner is converted from the grid's
  // client area first.
  const gfx::TPoint expected = Grid->ClientToScreen(gfx::TPoint{cell.Left, cell.Bottom});
  std::string seen;
  // Registered before the click because the click returns only after the menu has closed.
  // Everything about the open menu has to be checked, and the menu dismissed, from inside this
  // callback.
  H.OnIdle([&] {
    ASSERT_EQ(ui::PopupMenuLevelCount(), 1);
    gfx::TRect shown{};
    win::GetWindowRect(ui::PopupMenuWindow(0), shown);
    EXPECT_EQ(shown.TopLeft(), expected);
    ui::TPopupMenu* menu = DBGridVdSharedMenus().IndicatorTitleMenu;
    ASSERT_NE(menu, nullptr);
    seen = Captions(menu->Items());
    // The title button stays pressed for as long as its menu is open, and is up again once the
    // menu is gone.
    EXPECT_TRUE(Grid->IndicatorTitle()->Down());
    H.Click(ItemPoint(menu->Items()->Items(1)));
  });
  H.Click(Grid->Handle(), MiddleOf(cell));
  EXPECT_EQ(seen, "Visible columns [f0, f1, f2], Copy");
  EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
  // Messages left over from closing the menu are handled before the command and the button are
  // looked at.
  H.Pump();
  EXPECT_EQ(g_menuCommands, std::vector<std::string>{"copy grid"});
  EXPECT_FALSE(Grid->IndicatorTitle()->Down());
}

// --- The search panel's options menu.

TEST_F(CentreMenusTest, TheOptionsMenuOffersThePanelsItemsCheckedFromItsSettings) {
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  // Mixed settings, so that each flag can be told apart: in ".[x.]x.x." the current column is
  // checked in the scope submenu, then case sensitive on, whole words off, begins with on, and the
  // close item unchecked.
  panel->SetSearchScope(gssCurrentColumnVd);
  panel->SetCaseSensitive(true);
  panel->SetWholeWords(false);
  panel->SetCellBeginsWithMode(true);
  struct TCase {
    TDBGridSearchPanelOptionsMenuItemsVd Items;
    const char* Captions;
    const char* Checks;
  };
  const TCase cases[] = {
      {{gsmuSearchScopesVd, gsmuCaseSensitiveVd, gsmuWholeWordsVd, gsmuBeginsWithVd},
       "Search Scope [Current Column, The entire Grid], Case sensitive, Whole words, Begins with, (Close)",
       ".[x.]x.x."},
      {{gsmuWholeWordsVd}, "Whole words, (Close)", ".."},
      {{}, "", ""},
  };
  for (const TCase& c : cases) {
    panel->SetOptionsPopupMenuItems(c.Items);
    ui::TPopupMenu* menu = MakeMenu();
    Centre->BuildSearchPanelOptionsPopupMenu(Grid, menu);
    EXPECT_EQ(Captions(menu->Items()), c.Captions);
    EXPECT_EQ(Checks(menu->Items()), c.Checks);
  }
  // A menu that already has something gets the close item whatever the panel offers.
  ui::TPopupMenu* menu = MakeMenu();
  // The panel still offers nothing, as set by the last case, so the close item is here only
  // because the menu was not empty.
  AddItem(menu, u"Mine");
  Centre->BuildSearchPanelOptionsPopupMenu(Grid, menu);
  EXPECT_EQ(Captions(menu->Items()), "Mine, (Close)");
}

TEST_F(CentreMenusTest, TheScopeItemsActAsARadioPairAndTheOptionsToggleAndStore) {
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  panel->SetSearchScope(gssEntireGridVd);
  panel->SetCaseSensitive(false);
  panel->SetWholeWords(false);
  panel->SetCellBeginsWithMode(false);
  ui::TPopupMenu* menu = MakeMenu();
  Centre->BuildSearchPanelOptionsPopupMenu(Grid, menu);
  // Items by position: 0 the scope submenu, 1 case sensitive, 2 whole words, 3 begins with, 4 the
  // close item.
  ui::TMenuItem* scope = menu->Items()->Items(0);
  ui::TMenuItem* current = scope->Items(0);
  ui::TMenuItem* entire = scope->Items(1);

  current->Click();
  EXPECT_EQ(panel->SearchScope(), gssCurrentColumnVd);
  EXPECT_EQ(Checks(scope), "x.");
  // Clicking the checked one of the pair hands the check to the other.
  current->Click();
  EXPECT_EQ(panel->SearchScope(), gssEntireGridVd);
  EXPECT_EQ(Checks(scope), ".x");
  // A click flips the scope and does not set the one clicked: the entire-grid item is checked now,
  // so clicking it leads back to the current column.
  entire->Click();
  EXPECT_EQ(panel->SearchScope(), gssCurrentColumnVd);
  EXPECT_EQ(Checks(scope), "x.");

  menu->Items()->Items(1)->Click();
  EXPECT_TRUE(panel->CaseSensitive());
  menu->Items()->Items(2)->Click();
  EXPECT_TRUE(panel->WholeWords());
  menu->Items()->Items(3)->Click();
  EXPECT_TRUE(panel->CellBeginsWithMode());
  menu->Items()->Items(1)->Click();
  EXPECT_FALSE(panel->CaseSensitive());
  // The submenu and the close item change nothing.
  scope->Click();
  menu->Items()->Items(4)->Click();
  EXPECT_EQ(panel->SearchScope(), gssCurrentColumnVd);
  EXPECT_FALSE(panel->CaseSensitive());
  EXPECT_TRUE(panel->WholeWords());
  EXPECT_TRUE(panel->CellBeginsWithMode());
}

TEST_F(CentreMenusTest, OptionsKeepTheMenuOpenAndCloseClosesItChangingNothing) {
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  panel->SetCaseSensitive(false);
  panel->SetWholeWords(false);
  ui::TPopupMenu* menu = MakeMenu();
  Centre->BuildSearchPanelOptionsPopupMenu(Grid, menu);
  std::vector<int> open;
  // Runs while Popup below is showing the menu. The last click, on the close item, is what lets
  // Popup return.
  H.OnIdle([&] {
    H.Click(ItemPoint(menu->Items()->Items(1)));
    open.push_back(ui::PopupMenuLevelCount());
    H.Click(ItemPoint(menu->Items()->Items(2)));
    open.push_back(ui::PopupMenuLevelCount());
    H.Click(ItemPoint(menu->Items()->Items(4)));
  });
  menu->Popup(150, 150);
  H.Pump();
  // One level still open after each of the two options, so neither click closed the menu.
  EXPECT_EQ(open, (std::vector<int>{1, 1}));
  EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
  EXPECT_TRUE(panel->CaseSensitive());
  EXPECT_TRUE(panel->WholeWords());
  EXPECT_EQ(Checks(menu->Items()), ".[.x]xx..");
}

// --- Copies of the items, as another menu makes them, know nothing to act on.

TEST_F(CentreMenusTest, ClickingACopyOfAnyItemDoesNothing) {
  Centre->SetIndicatorTitleMenus(kAllTitleMenus);
  BuildTitleMenu();
  ui::TPopupMenu* options = MakeMenu();
  Centre->BuildSearchPanelOptionsPopupMenu(Grid, options);
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  const TDBGridSearchPanelScopeVd scope = panel->SearchScope();
  const bool caseSensitive = panel->CaseSensitive();

  // The shared arrays do not contain the items of single columns, as those are made anew by each
  // build; one is added by hand further down.
  std::vector<ui::TMenuItem*> sources;
  for (ui::TMenuItem* item : DBGridVdSharedMenus().IndicatorTitleMenuItems) sources.push_back(item);
  for (ui::TMenuItem* item : DBGridVdSharedMenus().SearchPanelOptionsMenuItems) sources.push_back(item);
  sources.push_back(VisibleColumnsItem()->Items(0));
  // Starting without a selection makes a working copy of Select All show up as gstAll at the end.
  Grid->SelectionVd()->Clear();
  for (ui::TMenuItem* source : sources) {
    ASSERT_NE(source, nullptr);
    SCOPED_TRACE(Utf8(source->Caption()));
    // Of the item's own class, as copying keeps it, with what the framework's item has.
    auto* copy = static_cast<ui::TMenuItem*>(source->ClassType()->CreateComponent(Owner));
    CopyMenuItemPropertiesVd(copy, source);
    // The enabled state is copied as well, and a disabled item would ignore the click for the
    // wrong reason.
    copy->SetEnabled(true);
    copy->Click();
  }
  EXPECT_EQ(g_menuCommands, std::vector<std::string>{});
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
  EXPECT_TRUE(Grid->Columns()->Columns(0)->Visible());
  EXPECT_EQ(panel->SearchScope(), scope);
  EXPECT_EQ(panel->CaseSensitive(), caseSensitive);
}

// --- The unit's end.

TEST_F(CentreMenusTest, TheUnitsEndFreesTheSharedMenusOnceAndTheNextStartMakesThemAgain) {
  // Both menus are built first, so that every entry of the shared arrays is filled before the unit
  // ends.
  BuildTitleMenu();
  ui::TPopupMenu* options = MakeMenu();
  Centre->BuildSearchPanelOptionsPopupMenu(Grid, options);
  const int screenMenus = ScreenMenuCount();
  // The cell menu of an earlier popup, when there was one, goes with them.
  const int cellMenu = DBGridVdSharedMenus().GlobalCellPopupMenu != nullptr ? 1 : 0;
  FinalizeDBGridVd();
  TDBGridVdSharedMenus& shared = DBGridVdSharedMenus();
  EXPECT_EQ(shared.GlobalCellPopupMenu, nullptr);
  EXPECT_EQ(shared.IndicatorTitleMenu, nullptr);
  for (ui::TMenuItem* item : shared.IndicatorTitleMenuItems) {
    EXPECT_EQ(item, nullptr);
  }
  for (ui::TMenuItem* item : shared.SearchPanelOptionsMenuItems) {
    EXPECT_EQ(item, nullptr);
  }
  // The menu, its six items and the seven options were the screen's.
  EXPECT_EQ(ScreenMenuCount(), screenMenus - 14 - cellMenu);
  // The options menu belongs to the test and survives; the shared items it showed were freed and
  // have left it.
  EXPECT_EQ(options->Items()->Count(), 0);
  // The unit has to be started again, for the build below and for the tests that follow. The grid
  // is then given the restarted unit's default style.
  InitDBGridVd();
  Grid->SetStyle(DefaultDBGridVdStyle());
  EXPECT_EQ(Captions(BuildTitleMenu()->Items()), "Visible columns [f0, f1, f2], Cut, Copy, Paste, Delete, Select All");
}

}  // namespace
