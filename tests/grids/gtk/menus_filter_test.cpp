// The grid's context menu and its title-filter editor in a real window, worked with real X
// input from xdotool: a right click on a data cell opens the grid's menu as a GTK popup at
// the pointer, and a click on one of its items runs that item; the filter editor's list
// drops down under a click on its button, and clicks on values check them, on the screen
// too, with the list left open. Where the popups are is what the X server says (xwininfo).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/messages.h"
#include "tests/app/display/display_x.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;
using display_testing::TXWindow;

std::string Text(const gfx::TPoint& P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

// The middle of a rectangle.
gfx::TPoint Middle(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

bool IsGtkPopup(win::HWND TopLevel) {
  GtkWidget* widget = win::gtk::WindowWidget(TopLevel);
  return widget != nullptr && GTK_IS_WINDOW(widget) &&
         gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_POPUP;
}

// The editor's list form, made with its items' own behaviour on, as the filter row makes it.
class TFilterListForm : public TPopupListboxFormVd {
  RTL_CLASS(TFilterListForm, TPopupListboxFormVd)
 public:
  using TPopupListboxFormVd::TPopupListboxFormVd;
  void Construct() override {
    TPopupListboxFormVd::Construct();
    SetUseItemObjects(true);
  }
};

class GridMenusFilterTest : public TSurnameGridTest<TCustomDBGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GridShown());
  }

  void TearDown() override {
    for (pid_t pid : FClickers) Reap(pid);
    TSurnameGridTest::TearDown();
  }

  // Moves the real pointer to a screen point and clicks Button there, from a program in
  // the background: the loop that must read the click (a menu's own) goes on meanwhile.
  void ClickAt(const gfx::TPoint& Screen, const char* Button) {
    const pid_t pid =
        X().Start({"xdotool", "mousemove", std::to_string(Screen.X), std::to_string(Screen.Y), "click", Button});
    ASSERT_GT(pid, 0) << "xdotool could not be started";
    FClickers.push_back(pid);
  }

  // Moves the real pointer to a client point of the grid until Over holds (what is there
  // has taken the pointer), then clicks Button.
  template <class F>
  ::testing::AssertionResult ClickWhen(const gfx::TPoint& Client, const char* Button, F&& Over) {
    ::testing::AssertionResult over = PointUntil(Client, Over);
    if (!over) return over;
    if (X().Run({"xdotool", "click", Button}) != 0) return ::testing::AssertionFailure() << "xdotool failed";
    return ::testing::AssertionSuccess();
  }

  // Right-clicks a client point of the grid once the grid has taken the pointer there.
  ::testing::AssertionResult RightClick(const gfx::TPoint& Client) {
    // The point the grid last saw may be this one from before: a move is waited for.
    bool moved = false;
    Grid->SetOnMouseMove([&moved](rtl::TObject*, ui::TShiftState, int, int) { moved = true; });
    rtl::ScopeExit forget([this] { Grid->SetOnMouseMove(nullptr); });
    return ClickWhen(Client, "3", [&] { return moved && Grid->HitTest() == Client; });
  }

  // The middle of the surname's data cell on the current row, in the grid's client.
  gfx::TPoint DataCell() const { return Middle(Grid->CellRect(Grid->Col(), Grid->Row())); }

 private:
  std::vector<pid_t> FClickers;
};

// What the menu on the screen looked like when the watch clicked in it.
struct TSeenMenu {
  bool Clicked = false;
  bool GaveUp = false;
  bool Popup = false;
  TXWindow Shown;
  std::vector<std::string> Captions;
};

TEST_F(GridMenusFilterTest, ARightClickOnADataCellOpensTheGridsMenuAtThePointerAndAClickedItemRuns) {
  auto* menu = rtl::Create<ui::TPopupMenu>(Owner);
  std::vector<std::string> ran;
  for (const char16_t* caption : {u"Call", u"Reschedule", u"Cancel visit"}) {
    auto* item = rtl::Create<ui::TMenuItem>(menu);
    item->SetCaption(caption);
    item->SetOnClick([&ran](rtl::TObject* Sender) {
      ran.push_back(rtl::StringToUtf8(static_cast<ui::TMenuItem*>(Sender)->Caption()));
    });
    menu->Items()->Add(item);
  }
  Grid->SetPopupMenu(menu);

  // Built on popup, the menu shown is the grid-wide one holding copies of the grid's items
  // (and the cell's own after them); the copy clicked still runs the item's handler.
  for (const bool buildOnPopup : {false, true}) {
    SCOPED_TRACE(buildOnPopup ? "built on popup" : "the grid's menu");
    Grid->PopupMenuParams()->SetBuildMenuOnPopup(buildOnPopup);
    ran.clear();

    // The menu runs a loop of its own: a timer there waits until the X server shows the
    // menu, notes where, and clicks its second item. A menu still open after 30 s is
    // closed, so a click that went wrong fails the test instead of hanging it.
    TSeenMenu seen;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto* watch = rtl::Create<ui::TTimer>(Owner);
    rtl::ScopeExit stopWatching([watch] { rtl::Free(watch); });
    watch->SetInterval(20);
    watch->SetOnTimer([&](rtl::TObject*) {
      if (ui::PopupMenuLevelCount() == 0 || seen.Clicked || seen.GaveUp) return;
      const win::HWND wnd = ui::PopupMenuWindow(0);
      if (std::chrono::steady_clock::now() > giveUpAt) {
        seen.GaveUp = true;
        win::SendMessage(wnd, win::WM_CANCELMODE, 0, 0);
        return;
      }
      GtkWidget* widget = win::gtk::WindowWidget(wnd);
      if (widget == nullptr || !gtk_widget_get_mapped(widget)) return;
      seen.Shown = display_testing::XWindowOf(wnd);
      if (seen.Shown.MapState != "IsViewable") return;
      seen.Popup = IsGtkPopup(wnd);
      ui::TMenuItem* target = nullptr;
      const ui::TPopupMenu* open =
          buildOnPopup ? dynamic_cast<ui::TPopupMenu*>(ui::Screen()->FindComponent(u"DBGridVdGlobalPopupMenu")) : menu;
      if (open == nullptr) return;
      for (int i = 0; i < open->Items()->Count(); ++i) {
        ui::TMenuItem* item = open->Items()->Items(i);
        seen.Captions.push_back(rtl::StringToUtf8(item->Caption()));
        if (item->Caption() == u"Reschedule") target = item;
      }
      gfx::TRect rect{};
      if (target == nullptr || !ui::GetPopupMenuItemRect(0, target, rect)) {
        seen.GaveUp = true;
        win::SendMessage(wnd, win::WM_CANCELMODE, 0, 0);
        return;
      }
      seen.Clicked = true;
      ClickAt(Middle(rect), "1");
    });

    const gfx::TPoint cell = DataCell();
    const gfx::TPoint pointer = Grid->ClientToScreen(cell);
    ASSERT_TRUE(RightClick(cell));
    EXPECT_TRUE(Until([&] { return !ran.empty() || seen.GaveUp; })) << "no menu item ran";
    ASSERT_FALSE(seen.GaveUp) << "the menu was not clicked; its items: " << ::testing::PrintToString(seen.Captions);
    EXPECT_EQ(ran, std::vector<std::string>{"Reschedule"});

    EXPECT_TRUE(seen.Popup) << "the menu is no GTK popup window";
    EXPECT_EQ(Text(seen.Shown.Bounds.TopLeft()), Text(pointer)) << "the menu is not at the pointer";
    EXPECT_GT(seen.Shown.Bounds.Width(), 0);
    ASSERT_GE(seen.Captions.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.Captions.begin(), seen.Captions.begin() + 3),
              (std::vector<std::string>{"Call", "Reschedule", "Cancel visit"}));
    if (buildOnPopup) {
      ASSERT_GE(seen.Captions.size(), 4u);
      EXPECT_EQ(seen.Captions[3], "-");
    }
    EXPECT_EQ(menu->Items()->Count(), 3) << "the grid's own menu changed";
    EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
  }
}

// The title-filter editor over the surname's title, as the filter row places it, with the
// list the centre fills: its commands, then the column's values. The values come from a
// list source over the same table (a table of the framework's has no value list of its own).
class GridFilterListTest : public GridMenusFilterTest {
 protected:
  void SetUp() override {
    GridMenusFilterTest::SetUp();
    if (HasFatalFailure()) return;
    auto* values = rtl::Create<db::TDataSource>(Owner);
    values->SetDataSet(Data);
    Surname->STFilter()->SetListSource(values);
    Edit = rtl::Create<TInplaceFilterEditVd>(Grid);
    Edit->SetParent(Grid);
    const gfx::TRect title = Grid->CellRect(Grid->Col(), 0);
    Edit->SetBounds(title.Left, title.Top, title.Width(), title.Height());
    Edit->SetColumn(Surname);
    Edit->SetOnClosingUp({Grid, &TCustomDBGridVd::FilterEditClosingUp});
    Edit->SetOnCloseUp({Grid, &TCustomDBGridVd::FilterEditCloseUp});
    Edit->SetOnKeyPress({Grid, &TCustomDBGridVd::FilterEditKeyPress});
    Edit->SetPopupListboxClass(TFilterListForm::StaticClass());
    // Every entry shows: the commands and the three values.
    Edit->DropDownBox()->SetRows(12);
    Edit->SetOnDropDown([this](rtl::TObject*) {
      Edit->Items()->Clear();
      Grid->DefaultFillSTFilterListValues(Surname, Edit->Items());
    });
    ASSERT_TRUE(Until([this] { return Edit->HandleAllocated() && win::IsWindowVisible(Edit->Handle()); }));
  }

  // Clicks the editor's drop-down button with the real pointer and waits until the X server
  // shows the list; List is the list's form then.
  void DropDownWithAClick() {
    ui::TControl* button = Edit->GetEditButtonControlByEditButton(Edit->EditButton());
    ASSERT_NE(button, nullptr) << "the editor shows no drop-down button";
    bool over = false;
    button->SetOnMouseEnter([&over](rtl::TObject*) { over = true; });
    rtl::ScopeExit forget([button] { button->SetOnMouseEnter(nullptr); });
    ASSERT_TRUE(ClickWhen(Grid->ScreenToClient(button->ClientToScreen(Middle(button->ClientRect()))), "1",
                          [&over] { return over; }));
    ASSERT_TRUE(Until([this] {
      List = Edit->ListVisible() ? Edit->PopupListbox() : nullptr;
      if (List == nullptr || !List->HandleAllocated()) return false;
      Shown = display_testing::XWindowOf(List->Handle());
      return Shown.MapState == "IsViewable";
    })) << "the list did not drop down";
  }

  TInplaceFilterEditVd* Edit = nullptr;
  TPopupListboxFormVd* List = nullptr;
  // What the X server showed of the list once it dropped down.
  TXWindow Shown;
};

TEST_F(GridFilterListTest, TheListDropsDownUnderTheEditorAndAClickedValueIsCheckedWithTheListLeftOpen) {
  ASSERT_NO_FATAL_FAILURE(DropDownWithAClick());
  EXPECT_EQ(Text(Shown.Bounds.TopLeft()), Text(gfx::TPoint{List->Left(), List->Top()}));
  EXPECT_GE(Shown.Bounds.Top, Grid->ClientToScreen({0, Edit->Top() + Edit->Height()}).Y)
      << "the list is not under the editor";

  rtl::TStrings* items = Edit->Items();
  auto indexOf = [items](const char16_t* Value) {
    for (rtl::Integer i = 0; i < items->Count(); ++i)
      if (items->Strings(i) == Value) return i;
    return rtl::Integer{-1};
  };
  TSTColumnFilterVd* filter = Surname->STFilter();
  auto checked = [filter](rtl::Integer Index) {
    return Index >= 0 && static_cast<size_t>(Index) < filter->ListTracking().ListValuesCheckingState().size() &&
           filter->ListTracking().ListValuesCheckingState()[static_cast<size_t>(Index)];
  };
  // How many near-black pixels the X server shows in a value's check box: its frame, and a
  // check mark when checked.
  TPopupListboxGridVd* grid = List->ListGrid();
  auto boxShows = [grid](rtl::Integer Index) {
    const gfx::TRect item = grid->ItemRect(Index);
    const gfx::TPoint at = grid->ClientToScreen(item.TopLeft());
    return TScreenImage(gfx::TRect{at.X, at.Y, at.X + CheckBoxCellSizeVd().cx + 2, at.Y + item.Height()}).DarkCount();
  };
  // A value never clicked shows the unchecked look.
  const rtl::Integer unchecked = indexOf(u"Ivanova");
  ASSERT_GE(unchecked, 0);
  // The second click shows the list was left open and usable: the two values add up.
  std::vector<rtl::Integer> clicked;
  for (const char16_t* value : {u"Petrov", u"Sidorova"}) {
    SCOPED_TRACE(rtl::StringToUtf8(value));
    const rtl::Integer index = indexOf(value);
    ASSERT_GE(index, 0) << "the list does not hold the value";
    const gfx::TRect item = grid->ItemRect(index);
    ASSERT_LE(item.Bottom, grid->ClientHeight()) << "the value is below the list's end";
    ClickAt(grid->ClientToScreen(Middle(item)), "1");
    clicked.push_back(index);
    EXPECT_TRUE(Until([&] { return checked(index) && filter->ListTracking().PopupListboxDownIndex() < 0; }))
        << "the clicked value was not checked";
    EXPECT_TRUE(Until([&] { return boxShows(unchecked) > 0 && boxShows(index) > boxShows(unchecked); }))
        << "the screen shows no check mark: " << boxShows(index) << " dark pixels against " << boxShows(unchecked);
    for (rtl::Integer i = 0; i < items->Count(); ++i) {
      const bool wanted = std::find(clicked.begin(), clicked.end(), i) != clicked.end();
      EXPECT_EQ(checked(i), wanted) << rtl::StringToUtf8(items->Strings(i));
    }
    EXPECT_TRUE(Edit->ListVisible());
    EXPECT_EQ(display_testing::XWindowOf(List->Handle()).MapState, "IsViewable") << "the list left the screen";
  }
  EXPECT_FALSE(filter->ListTracking().InFilterListBox());
}

// The list's form is a GTK popup as the menus are, not a top-level window a window manager
// would manage and hand the keyboard on a click.
TEST_F(GridFilterListTest, TheListIsAGtkPopupWindow) {
  ASSERT_NO_FATAL_FAILURE(DropDownWithAClick());
  EXPECT_TRUE(IsGtkPopup(List->Handle())) << "the list is no GTK popup window";
}

}  // namespace
