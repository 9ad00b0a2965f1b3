// The search strip in a real window: text typed by xdotool lands in the find editor, Enter
// finds on, and a click on the find-previous button finds back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/utf.h"
#include "platform/win/gtk/gtk_backend.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;

// Replaces the strip's link to a grid with a recorder: the overrides report that searching is
// possible and log each find request in Calls, which the test reads through Called. The test
// focuses the editor, types, presses Enter and then clicks, and each step builds on the focus and
// text the previous one left. Input travels through the X server and arrives later, so Until waits
// for each effect.
class TSearchingStripVd : public TDBGridSearchPanelControlVd {
 public:
  explicit TSearchingStripVd(rtl::TComponent* AOwner) : TDBGridSearchPanelControlVd(AOwner) {}
  bool CanPerformSearchActionInMasterControl() override { return true; }
  void MasterControlFindNext() override { Calls.push_back("Next"); }
  void MasterControlFindPrev() override { Calls.push_back("Prev"); }
  // Matches by content, ignoring order and repetition: two logged "Next" entries count the same as
  // one.
  bool Called(const char* What) const { return std::find(Calls.begin(), Calls.end(), What) != Calls.end(); }
  std::vector<std::string> Calls;
};

using SearchPanelGtk = TDesktopTest;

TEST_F(SearchPanelGtk, TypedTextIsSearchedWithEnterAndTheFindButtons) {
  auto* strip = rtl::Create<TSearchingStripVd>(Owner);
  strip->SetParent(Form);
  strip->SetBounds(10, 10, 300, 24);
  TSearchPanelTextEditVd* editor = strip->FindEditor();
  editor->SetFocus();
  ASSERT_TRUE(Until([&] { return editor->Focused(); })) << "the find editor never took the focus";
  // Typed keys go where the X server has its keyboard focus: the form's window.
  ASSERT_TRUE(Until([&] { return gtk_window_is_active(GTK_WINDOW(win::gtk::WindowWidget(Form->Handle()))) != FALSE; }))
      << "the form's window never held the keyboard";

  ASSERT_EQ(Serve({"xdotool", "type", "--delay", "20", "ab"}), 0) << "xdotool failed (scripts/deps.sh installs it)";
  ASSERT_TRUE(Until([&] { return editor->Text() == u"ab"; })) << "the editor holds " << rtl::StringToUtf8(editor->Text());
  // The click below needs an enabled button to have any effect.
  EXPECT_TRUE(strip->FindButton(gnfbFindPrevVd)->Enabled());

  ASSERT_EQ(Serve({"xdotool", "key", "Return"}), 0);
  EXPECT_TRUE(Until([&] { return strip->Called("Next"); })) << "Enter did not find on";

  TNavFindButtonVd* prev = strip->FindButton(gnfbFindPrevVd);
  // xdotool moves the pointer in screen coordinates, so the button's centre is converted from its
  // client coordinates.
  const gfx::TPoint at = prev->ClientToScreen(gfx::TPoint(prev->Width() / 2, prev->Height() / 2));
  ASSERT_EQ(Serve({"xdotool", "mousemove", std::to_string(at.X), std::to_string(at.Y), "click", "1"}), 0);
  EXPECT_TRUE(Until([&] { return strip->Called("Prev"); })) << "the find-previous button did not find back";
  // Neither search may alter what was typed.
  EXPECT_EQ(editor->Text(), u"ab");
}

}  // namespace
