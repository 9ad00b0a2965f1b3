/*
 * The tests work a popup menu with simulated mouse and keys, and check the list that menus join
 * while they exist. Each click handler records its item's caption with the number of menu levels
 * open at that moment, so one string tells both that the click ran and whether the menu was still
 * up. The right click returns only after the menu has closed, so the steps inside the open menu
 * run from an idle callback.
 */
#include "components/tools/windows/popup_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace vd;

// The item has a rectangle only while its menu is open, so this is called from inside the idle
// callback.
gfx::TPoint ItemPoint(const ui::TMenuItem* Item) {
  gfx::TRect r{};
  EXPECT_TRUE(ui::GetPopupMenuItemRect(0, Item, r));
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

class PopupMenuVd : public TAppTest {
 protected:
  PopupMenuVd() {
    Form = MakeForm(100, 100, 400, 300);
    Box = AddBox(Form, 10);
    Form->Show();
    Menu = rtl::Create<TPopupMenuVd>(Form);
    Box->SetPopupMenu(Menu);
  }

  TMenuItemVd* Add(const char16_t* Caption, bool CloseMenuOnClick) {
    auto* item = rtl::Create<TMenuItemVd>(Menu);
    // A new item closes its menu by default; staying open has to be asked for.
    EXPECT_TRUE(item->CloseMenuOnClick());
    item->SetCloseMenuOnClick(CloseMenuOnClick);
    item->SetCaption(Caption);
    item->SetOnClick([this, item](rtl::TObject*) {
      Clicks.push_back(rtl::StringToUtf8(item->Caption()) + ":" + std::to_string(ui::PopupMenuLevelCount()));
    });
    Menu->Items()->Add(item);
    return item;
  }

  ui::TForm* Form;
  TBox* Box;
  TPopupMenuVd* Menu;
  std::vector<std::string> Clicks;
};

TEST_F(PopupMenuVd, AnItemThatKeepsTheMenuOpenRunsItsClickByMouseAndByEnter) {
  TMenuItemVd* stay = Add(u"Stay", false);
  TMenuItemVd* done = Add(u"Done", true);
  H.OnIdle([&] {
    H.Click(ItemPoint(stay));
    EXPECT_EQ(ui::PopupMenuLevelCount(), 1);
    EXPECT_EQ(ui::PopupMenuSelected(0), stay);
    // The mouse click left Stay selected, so Enter runs the same item again.
    H.Press(win::VK_RETURN);
    EXPECT_EQ(ui::PopupMenuLevelCount(), 1);
    H.Click(ItemPoint(done));
  });
  H.Click(Box->Handle(), std::nullopt, win::mkRight);
  EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
  // Clicks run with the menu open; the ordinary item's after it closed.
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Stay:1", "Stay:1", "Done:0"}));
}

TEST_F(PopupMenuVd, MenusAreInTheListWhileTheyExist) {
  ASSERT_NE(PopupListVd(), nullptr);
  EXPECT_TRUE(PopupListVd()->Contains(Menu));
  auto* other = rtl::Create<TPopupMenuVd>(nullptr);
  EXPECT_TRUE(PopupListVd()->Contains(other));
  // Counted while both menus exist, so the free below must lower it by exactly one.
  const int count = PopupListVd()->Count();
  rtl::Free(other);
  EXPECT_FALSE(PopupListVd()->Contains(other));
  EXPECT_EQ(PopupListVd()->Count(), count - 1);
}

}  // namespace
