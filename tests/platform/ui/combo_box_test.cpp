// The combo box: the program's selection fires nothing; the drop-down is a topmost tool
// window that never takes the activation and holds the mouse; choosing by mouse and by
// keys, closing without a choice, placement above when there is no room below.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/lists.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/lists_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;

// Works combo boxes by mouse, by keys and by direct calls, and follows three things side by side:
// the combo's own ItemIndex and Text, the highlight in its drop-down list, and the event names in
// Events. The highlight may move freely while the list is open; the combo takes it over only when
// a choice is made, and closing in another way drops it. MakeCombo records the five events under
// their names, so comparing Events checks their order as well as their number. The tests that need
// an editable text switch the style afterwards.
class ComboBoxTest : public TListsTest {
 protected:
  // Lines get the ids 100, 101 and so on in the order given, which lets a test tell which line is
  // selected even if its position changes.
  TComboBox* MakeCombo(std::initializer_list<const char16_t*> Texts, int Top = 10) {
    auto* combo = Make<TComboBox>(10, Top, 150, 21);
    combo->SetStyle(csDropDownList);
    std::intptr_t id = 100;
    for (const char16_t* Text : Texts) combo->Items()->AddObject(Text, Id(id++));
    combo->SetOnChange(Record("change"));
    combo->SetOnSelect(Record("select"));
    combo->SetOnClick(Record("click"));
    combo->SetOnDropDown(Record("dropdown"));
    combo->SetOnCloseUp(Record("closeup"));
    return combo;
  }
  static TRect WindowRect(HWND Wnd) {
    TRect r{};
    win::GetWindowRect(Wnd, r);
    return r;
  }
  // Turns an item index into a point in the middle of its visible row. With the list scrolled to
  // 12, item 18 is clicked in row 6. The item has to be in view, since the point is not brought
  // into range.
  void ClickListItem(TComboBox* Combo, int Index) {
    H.Click(Combo->ListBox()->Handle(), TPoint{20, (Index - Combo->ListBox()->TopIndex()) * Row + Row / 2});
  }
};

TEST_F(ComboBoxTest, SettingItemIndexOrTextFiresNothingAndAnIndexOutOfRangeSelectsNothing) {
  TComboBox* combo = MakeCombo({u"на день", u"на неделю"});
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), u"");
  // 2 is just past the end of the two lines. It and -1 both follow a valid index, so their empty
  // result is a real change and not a leftover.
  struct {
    int Set;
    int Expected;
    const char16_t* Text;
  } cases[] = {{1, 1, u"на неделю"}, {2, -1, u""}, {0, 0, u"на день"}, {-1, -1, u""}, {7, -1, u""}};
  for (const auto& c : cases) {
    combo->SetItemIndex(c.Set);
    EXPECT_EQ(combo->ItemIndex(), c.Expected) << "set " << c.Set;
    EXPECT_EQ(combo->Text(), c.Text) << "set " << c.Set;
  }
  // Setting the text also selects the line that has it: here the second, with id 101.
  combo->SetText(u"на неделю");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(IdOf(combo->Items()->Objects(combo->ItemIndex())), 101);
  // The selection stays with its line.
  combo->Items()->Insert(0, u"на месяц");
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), u"на неделю");
  // A text that matches no line clears the selection.
  combo->SetText(u"на год");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->DropDownCount(), 8);
  H.Pump();
  EXPECT_TRUE(Events.empty());
}

TEST_F(ComboBoxTest, AClickOpensAnUnactivatedTopmostToolWindowBelowTheComboThatHoldsTheMouse) {
  TComboBox* combo = MakeCombo({u"один", u"два", u"три"});
  H.Click(combo->Handle());
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(Events, std::vector<std::string>{"dropdown"});
  const HWND list = combo->ListBox()->Handle();
  EXPECT_TRUE(win::IsWindowVisible(list));
  // Having no parent and being a popup, the list is not clipped to the form and can reach past its
  // edge.
  EXPECT_EQ(win::GetParent(list), 0u);
  EXPECT_NE(win::GetWindowLongPtr(list, win::GWL_STYLE) & win::WS_POPUP, 0);
  EXPECT_EQ(ExStyleOf(list) & (win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST), win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST);
  // The three checks belong together: the form stays active and the combo keeps the focus, so keys
  // still go to the combo, while the captured mouse reports to the list even for presses outside
  // it.
  EXPECT_EQ(win::GetActiveWindow(), Form->Handle());
  EXPECT_TRUE(combo->Focused());
  EXPECT_EQ(win::GetCapture(), list);
  const TRect below = WindowRect(combo->Handle());
  // The list takes the combo's left edge and width, starts at its bottom edge, and is three rows
  // plus 2 pixels high.
  EXPECT_EQ(WindowRect(list), gfx::Bounds(below.Left, below.Bottom, below.Width(), 3 * Row + 2));

  // Nor would a click on it activate it, were the mouse free.
  EXPECT_EQ(win::SendMessage(list, win::WM_MOUSEACTIVATE, list, win::MAKELPARAM(win::HTCLIENT, win::WM_LBUTTONDOWN)),
            win::MA_NOACTIVATE);
}

TEST_F(ComboBoxTest, ChoosingAnItemInTheListClosesItThenFiresChangeSelectAndClick) {
  TComboBox* combo = MakeCombo({u"один", u"два", u"три"});
  H.Click(combo->Handle());
  ClickListItem(combo, 2);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(win::IsWindowVisible(combo->ListBox()->Handle()));
  EXPECT_EQ(win::GetCapture(), 0u);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), u"три");
  // "closeup" comes before "change", so a handler for the change runs when the list has already
  // been closed.
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "closeup", "change", "select", "click"}));

  // Choosing the selected item again changes nothing.
  Events.clear();
  H.Click(combo->Handle());
  // Reopening highlights the current choice, so the click that follows picks the same line and
  // only the opening and closing are recorded.
  EXPECT_EQ(combo->ListBox()->ItemIndex(), 2);
  ClickListItem(combo, 2);
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, AClickOutsideEscAndTheLossOfFocusCloseTheListWithoutAChoice) {
  TComboBox* combo = MakeCombo({u"один", u"два", u"три"});
  // Serves twice: as the place of the press outside, and later as the control that takes the focus
  // away.
  auto* other = Make<TComboBox>(10, 200, 150, 21);
  combo->SetItemIndex(0);

  H.Click(combo->Handle());
  // Moving the mouse highlights the third line in the list only; the combo's own index must still
  // be 0 after closing.
  H.MoveTo(combo->ListBox()->Handle(), TPoint{20, 2 * Row + 3});
  EXPECT_EQ(combo->ListBox()->ItemIndex(), 2);
  // The press outside only closes the list: the other combo box stays as it was.
  H.Click(other->Handle());
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(other->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 0);

  H.Press(win::VK_F4);
  ASSERT_TRUE(combo->DroppedDown());
  // Moves the highlight off the selected line first, so that Esc has something to discard.
  H.Press(win::VK_DOWN);
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 0);

  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->DroppedDown());
  other->SetFocus();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 0);
  // Three rounds, opened by click, F4 and Alt+Down; a "change" in between would mean a highlight
  // was taken as a choice.
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "closeup", "dropdown", "closeup", "dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, KeysChooseOnTheClosedComboAndInTheOpenList) {
  TComboBox* combo = MakeCombo({u"Alpha", u"Bravo", u"Charlie", u"Delta"});
  combo->SetFocus();
  // The steps run on one combo, starting with nothing selected: the first Down goes from -1 to 0,
  // and the second Up stays at 0 because it is already the first line.
  struct {
    win::WORD Key;
    int Expected;
  } steps[] = {{win::VK_DOWN, 0}, {win::VK_DOWN, 1}, {win::VK_UP, 0},
               {win::VK_UP, 0},   {win::VK_END, 3},  {win::VK_HOME, 0}};
  int changes = 0;
  int previous = -1;
  for (const auto& s : steps) {
    H.Press(s.Key);
    // Only a move counts as a change. The six keys lead from -1 through 0, 1, 0, 0, 3 and 0, which
    // makes five changes.
    if (s.Expected != previous) ++changes;
    previous = s.Expected;
    EXPECT_EQ(combo->ItemIndex(), s.Expected) << "key " << s.Key;
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "change"), changes) << "key " << s.Key;
  }
  // A typed letter selects the line that begins with it, whatever its case.
  H.Type(u"c");
  EXPECT_EQ(combo->Text(), u"Charlie");

  // In the open list the keys move the highlight; Enter chooses it.
  Events.clear();
  H.Press(win::VK_DOWN, ksAlt);
  H.Press(win::VK_UP);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->ListBox()->ItemIndex(), 1);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), u"Bravo");
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "closeup", "change", "select", "click"}));
}

TEST_F(ComboBoxTest, TheDropDownStyleTakesTypedTextWithCaretAndSelectionAndChangesOnEachEdit) {
  TComboBox* combo = MakeCombo({u"10", u"12", u"14"});
  combo->SetStyle(csDropDown);
  combo->SetItemIndex(1);
  combo->SetFocus();
  EXPECT_EQ(combo->SelText(), u"12") << "the focus selects the whole text";
  // Each step starts from the text, caret and selection the one before it left, so inserting or
  // moving a step alters the expectations after it. The numbers are the state after the step.
  struct {
    const char* Step;
    std::function<void()> Do;
    const char16_t* Text;
    int SelStart;
    int SelLength;
    // Follows the whole text: "14" equals the third line and gives 2, while "1" only begins a line
    // and gives -1.
    int ItemIndex;
  } steps[] = {
      {"typing replaces the selection", [&] { H.Type(u"1"); }, u"1", 1, 0, -1},
      {"typing at the caret", [&] { H.Type(u"4"); }, u"14", 2, 0, 2},
      {"left moves the caret", [&] { H.Press(win::VK_LEFT); }, u"14", 1, 0, 2},
      {"typing in the middle", [&] { H.Type(u"я"); }, u"1я4", 2, 0, -1},
      {"shift+home selects back", [&] { H.Press(win::VK_HOME, win::headless::ksShift); }, u"1я4", 0, 2, -1},
      {"backspace deletes the selection", [&] { H.Press(win::VK_BACK); }, u"4", 0, 0, -1},
      {"delete deletes after the caret", [&] { H.Press(win::VK_DELETE); }, u"", 0, 0, -1},
      {"backspace at the start does nothing", [&] { H.Press(win::VK_BACK); }, u"", 0, 0, -1},
      {"a choice from the keys sets the text", [&] { H.Press(win::VK_DOWN); }, u"10", 0, 2, 0},
      {"end drops the selection", [&] { H.Press(win::VK_END); }, u"10", 2, 0, 0},
  };
  std::vector<std::string> expected;
  for (const auto& step : steps) {
    const std::u16string before = combo->Text();
    step.Do();
    SCOPED_TRACE(step.Step);
    EXPECT_EQ(combo->Text(), step.Text);
    EXPECT_EQ(combo->SelStart(), step.SelStart);
    EXPECT_EQ(combo->SelLength(), step.SelLength);
    EXPECT_EQ(combo->ItemIndex(), step.ItemIndex);
    // Caret moves, and a backspace with nothing before the caret, leave the text alone and so must
    // add no "change".
    if (combo->Text() != before) expected.push_back("change");
    // Only a choice adds these two. Typing "14" selects a line as well, but counts as an edit and
    // records just "change".
    if (std::string(step.Step).starts_with("a choice")) expected.insert(expected.end(), {"select", "click"});
    // Events is not cleared inside the loop, so each step compares the whole history so far.
    EXPECT_EQ(Events, expected);
  }

  // A choice in the list sets the text; a press on the text part places the caret and
  // opens nothing.
  Events.clear();
  H.Press(win::VK_F4);
  ClickListItem(combo, 2);
  EXPECT_EQ(combo->Text(), u"14");
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "closeup", "change", "select", "click"}));
  H.Click(combo->Handle(), TPoint{2, 10});
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->SelStart(), 0);
  EXPECT_EQ(combo->SelLength(), 0);
}

TEST_F(ComboBoxTest, TheListOpensAboveWhenTheWorkAreaHasNoRoomBelowAndScrollsPastDropDownCount) {
  // The work area ends at 984; the form's client area starts near 900.
  Form->SetBounds(100, 880, 400, 100);
  TComboBox* combo = MakeCombo({});
  for (int I = 0; I < 20; ++I) combo->Items()->Add(u"line " + rtl::IntToStr(I));
  H.Click(combo->Handle());
  const HWND list = combo->ListBox()->Handle();
  const TRect comboRect = WindowRect(combo->Handle());
  const TRect listRect = WindowRect(list);
  // Placed above, the list rests its bottom edge on the combo's top edge.
  EXPECT_EQ(listRect.Bottom, comboRect.Top);
  // Of the 20 lines only 8, the DropDownCount, set the height; the rest are reached through the
  // scroll bar.
  EXPECT_EQ(listRect.Height(), 8 * Row + 2);
  EXPECT_NE(win::GetWindowLongPtr(list, win::GWL_STYLE) & win::WS_VSCROLL, 0);

  H.Press(win::VK_END);
  EXPECT_EQ(combo->ListBox()->TopIndex(), 12);
  ClickListItem(combo, 18);
  EXPECT_EQ(combo->ItemIndex(), 18);
  EXPECT_EQ(combo->Text(), u"line 18");
}

}  // namespace
