// The combo box: completing typed text, the key-based mode, stepping through values,
// input held to the list, the popup list's width, placement, opening and closing, and a
// text the application adds to the list when it is not there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/combo_box/combo_box.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/image_list.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "tests/platform/ui/std_fixture.h"
#include "tests/components/streamed_text.h"

namespace {

using rtl::String;
using vd::TDBComboBoxVd;
using win::headless::ksAlt;
using win::headless::ksCtrl;

// Shown from the right, as on a middle-east system.
class TRightToLeftCombo : public TDBComboBoxVd {
 public:
  using TDBComboBoxVd::TDBComboBoxVd;
  // Overriding the virtual mirrors this one combo, so no system setting has to change for the
  // test.
  bool UseRightToLeftAlignment() const override { return true; }
};

// A list form of the application's own.
class TOwnComboListForm : public vd::TPopupListboxFormVd {
  // Gives the form a class object of its own. The test hands it over through StaticClass() and
  // later compares it with ClassType() of the list that was made.
  RTL_CLASS(TOwnComboListForm, vd::TPopupListboxFormVd)
 public:
  using vd::TPopupListboxFormVd::TPopupListboxFormVd;
};

// A combo whose label says what the test wants, as a source's name may change unnoticed.
class TLabelledCombo : public TDBComboBoxVd {
 public:
  using TDBComboBoxVd::TDBComboBoxVd;
  using TDBComboBoxVd::DisplayTextForPaintCopy;
  // Setting this does not notify the combo. A caption that shows the new text therefore proves
  // that the combo asked for it again.
  String LabelText;
  String GetLabelCaption() override { return LabelText.empty() ? TDBComboBoxVd::GetLabelCaption() : LabelText; }
};

// Counts the edit's typed steps the combo takes its messages through.
class TCountingCombo : public TDBComboBoxVd {
 public:
  using TDBComboBoxVd::TDBComboBoxVd;
  // Each override counts before it calls the inherited step, so a message is counted even when the
  // step then changes nothing.
  int Chars = 0, Pastes = 0, Clears = 0;
  void CharTyped(ui::TMessage& Message) override {
    ++Chars;
    TDBComboBoxVd::CharTyped(Message);
  }
  void PasteRequested(ui::TMessage& Message) override {
    ++Pastes;
    TDBComboBoxVd::PasteRequested(Message);
  }
  void ClearRequested(ui::TMessage& Message) override {
    ++Clears;
    TDBComboBoxVd::ClearRequested(Message);
  }
};

// Tests start from a focused combo, drive it through the harness with keys, wheel and mouse, and
// read the result back from the combo or its list.
class ComboBoxTest : public TStdTest {
 protected:
  // Keys and items pair up by index and may differ in length. The new combo takes the focus, so
  // when a test makes several, what is typed goes to the latest one. Without keys the combo is
  // text-based and accepts free text.
  TDBComboBoxVd* MakeCombo(std::initializer_list<const char16_t*> Items, std::initializer_list<const char16_t*> Keys = {},
                           int Width = 121) {
    auto* combo = Make<TDBComboBoxVd>(10, 40, Width, 21);
    for (const char16_t* item : Keys) combo->KeyItems()->Add(item);
    for (const char16_t* item : Items) combo->Items()->Add(item);
    combo->SetFocus();
    H.Pump();
    return combo;
  }
  // The list must already be open, because the point is taken from the popup's own grid. It lies
  // five pixels in from the left and halfway down the row, clear of the borders to neighbouring
  // rows.
  gfx::TPoint ListPoint(TDBComboBoxVd* Combo, int Index) {
    vd::TPopupListboxGridVd* grid = Combo->PopupListbox()->ListGrid();
    const gfx::TRect r = grid->ItemRect(Index);
    return At(grid, r.Left + 5, r.Top + r.Height() / 2);
  }
};

TEST_F(ComboBoxTest, TypingCompletesCaseSensitivelyFirst) {
  TDBComboBoxVd* combo = MakeCombo({u"Abc", u"abd"});
  // Both items begin with "ab" when case is ignored. The second one matches exactly and wins over
  // the earlier "Abc".
  H.Type(u"ab");
  EXPECT_EQ(combo->Text(), u"abd");
  EXPECT_EQ(combo->ItemIndex(), 1);

  TDBComboBoxVd* only = MakeCombo({u"Abc"});
  H.Type(u"ab");
  // With no exact match left, the search that ignores case finds the item, and the typed "ab"
  // takes on the item's spelling.
  EXPECT_EQ(only->Text(), u"Abc");
  // The completed tail is selected, the caret stays behind what was typed.
  EXPECT_EQ(only->SelStart(), 2);
  // "Abc" has three characters and two were typed, which leaves one selected. The next key typed
  // would replace it.
  EXPECT_EQ(only->SelLength(), 1);
  int start = 0, stop = 0;
  // The same selection asked for by message. Taking the smaller end keeps the check independent of
  // the order in which the ends are reported.
  only->Perform(win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&stop));
  EXPECT_EQ(std::min(start, stop), 2);

  // A full stop never completes.
  TDBComboBoxVd* dotted = MakeCombo({u"a.b"});
  // "a." is a true prefix of "a.b", so without the rule for the full stop this would complete.
  H.Type(u"a.");
  EXPECT_EQ(dotted->Text(), u"a.");
}

TEST_F(ComboBoxTest, AKeyBasedComboShowsTheTextOfItsKey) {
  // Three keys stand against two texts: "k3" at index 2 has no item beside it, and "k9" below is
  // in neither list.
  TDBComboBoxVd* combo = MakeCombo({u"One", u"Two"}, {u"k1", u"k2", u"k3"});
  combo->SetValue(rtl::Variant(String(u"k2")));
  EXPECT_EQ(combo->Text(), u"Two");
  EXPECT_EQ(combo->ItemIndex(), 1);
  // A key without a text, and a key that is not listed, show nothing.
  for (const char16_t* key : {u"k3", u"k9"}) {
    // The combo shows "Two" when the loop starts, so the old text has to be cleared and not merely
    // left unset.
    combo->SetValue(rtl::Variant(String(key)));
    EXPECT_EQ(combo->Text(), u"");
    EXPECT_EQ(combo->ItemIndex(), -1);
  }
}

TEST_F(ComboBoxTest, UpFromNothingGoesToTheLastItemAndDownStaysThere) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c"});
  // Nothing is chosen yet, so the index is -1. Up goes to the end of the list, index 2 of 0 to 2.
  H.Press(win::VK_UP);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), u"c");
  // Already on the last item, Down does not wrap round to the first.
  H.Press(win::VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 2);
  H.Press(win::VK_UP);
  EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ComboBoxTest, AnEmptyListStepsNowhereButAsksForItsItemsEachTime) {
  TDBComboBoxVd* combo = MakeCombo({});
  int asked = 0;
  // The handler counts and adds nothing, so the list stays empty however often it is asked for.
  combo->SetOnGetItemsList([&](rtl::TObject*) { ++asked; });
  H.Press(win::VK_UP);
  H.Press(win::VK_DOWN);
  H.Wheel(combo->Handle(), -120);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), u"");
  // Three steps were sent but two requests are enough, so the check does not fix how often a
  // single step asks.
  EXPECT_GE(asked, 2);
  // A fresh baseline before each action shows that typing, and then dropping down, asks by itself.
  const int beforeTyping = asked;
  H.Type(u"x");
  EXPECT_GT(asked, beforeTyping);
  const int beforeDropping = asked;
  // An empty list still opens, with no rows in it.
  H.Press(win::VK_DOWN, ksAlt);
  EXPECT_TRUE(combo->ListVisible());
  EXPECT_GT(asked, beforeDropping);
  EXPECT_EQ(combo->PopupListbox()->Count(), 0);
}

TEST_F(ComboBoxTest, InputHeldToTheListExtendsOnlyExistingPrefixes) {
  TDBComboBoxVd* combo = MakeCombo({u"Apple", u"Apricot", u"Banana"}, {u"1", u"2", u"3"});
  // Nothing set this. Having keys and no not-in-list handler is what holds input to the list.
  ASSERT_TRUE(combo->LimitTextToListValues());
  H.Type(u"a");
  EXPECT_EQ(combo->Text(), u"Apple");
  // The prefix is now "apr", which rules out "Apple". The value is the key at the same index, "2",
  // and not the text.
  H.Type(u"pr");
  EXPECT_EQ(combo->Text(), u"Apricot");
  EXPECT_EQ(combo->Value(), rtl::Variant(String(u"2")));
  // "aprx" begins no item, so the character is refused, and text and caret stay as they were after
  // three typed characters.
  H.Type(u"x");
  EXPECT_EQ(combo->Text(), u"Apricot");
  EXPECT_EQ(combo->SelStart(), 3);
  // Backspace gives back one typed character: the prefix is "Ap" again.
  H.Press(win::VK_BACK);
  EXPECT_EQ(combo->SelStart(), 2);
  // "Apple" also begins with "Ap" and comes first in the list, yet shortening the prefix keeps the
  // item already shown.
  EXPECT_EQ(combo->Text(), u"Apricot");
  // "App" no longer fits "Apricot", so the combo moves to the item that does fit.
  H.Type(u"p");
  EXPECT_EQ(combo->Text(), u"Apple");
  // Delete empties the value; a paste goes through the list like typing.
  H.Press(win::VK_DELETE);
  EXPECT_EQ(combo->Text(), u"");
  // The emptied value is Null, which differs from a key that is an empty string.
  EXPECT_TRUE(rtl::VarIsNull(combo->Value()));
  ui::Clipboard()->SetAsText(u"Ban");
  H.Press('V', ksCtrl);
  EXPECT_EQ(combo->Text(), u"Banana");
  // A click opens the list and leaves the caret where it was.
  const int caret = combo->SelStart();
  H.Click(At(combo, 5, 10));
  EXPECT_TRUE(combo->ListVisible());
  EXPECT_EQ(combo->SelStart(), caret);
}

// Each message reaches the combo's step once, through the edit's decoding, and the step
// still does the combo's part: completing, pasting within the list, clearing the key.
TEST_F(ComboBoxTest, CharPasteAndClearGoThroughTheirTypedStepsOnce) {
  // Built by hand because MakeCombo creates the plain class. Keys without a handler hold this
  // combo to its list, so the pasted "Ban" has to complete.
  auto* combo = Make<TCountingCombo>(10, 40, 121, 21);
  for (const char16_t* key : {u"1", u"2"}) combo->KeyItems()->Add(key);
  for (const char16_t* item : {u"Apple", u"Banana"}) combo->Items()->Add(item);
  combo->SetFocus();
  H.Pump();
  ui::Clipboard()->SetAsText(u"Ban");
  combo->Perform(win::WM_PASTE, 0, 0);
  EXPECT_EQ(combo->Pastes, 1);
  EXPECT_EQ(combo->Text(), u"Banana");
  // Clearing comes before the typing below, so that "a" starts from an empty text and not from
  // "Banana".
  combo->Perform(win::WM_CLEAR, 0, 0);
  EXPECT_EQ(combo->Clears, 1);
  EXPECT_TRUE(rtl::VarIsNull(combo->Value()));
  H.Type(u"a");
  EXPECT_EQ(combo->Chars, 1);
  EXPECT_EQ(combo->Text(), u"Apple");
  // Typing must not pass through the paste or clear steps, so both counts stay at one.
  EXPECT_EQ(combo->Pastes, 1);
  EXPECT_EQ(combo->Clears, 1);
}

TEST_F(ComboBoxTest, LimitTextToListValuesIsComputedUntilStored) {
  TDBComboBoxVd* combo = MakeCombo({u"One"});
  // The handler does nothing. What counts for the computed value is that one is assigned.
  const vd::TNotInListEventVd handler = [](rtl::TObject*, const String&, bool&) {};
  struct TCase {
    bool Keys, Handler;
    int Stored;  // -1 not stored, else the stored value
    bool Expected;
  } cases[] = {{false, false, -1, false}, {true, false, -1, true}, {true, true, -1, false},
               {true, false, 0, false},   {false, false, 1, true}};
  // Computed, the limit is on when there are keys and no handler. A stored value beats that either
  // way: keys without a handler would give true, but a stored 0 gives false, and a stored 1 gives
  // true without any keys.
  for (const TCase& c : cases) {
    // All cases share one combo, so the stored value of the previous case has to be dropped first.
    combo->SetLimitTextToListValuesStored(false);
    combo->KeyItems()->Clear();
    if (c.Keys) combo->KeyItems()->Add(u"k");
    combo->SetOnNotInList(c.Handler ? handler : vd::TNotInListEventVd());
    // Setting the value also marks it as stored, which the second check below relies on.
    if (c.Stored >= 0) combo->SetLimitTextToListValues(c.Stored == 1);
    EXPECT_EQ(combo->LimitTextToListValues(), c.Expected) << c.Keys << c.Handler << c.Stored;
    EXPECT_EQ(combo->LimitTextToListValuesStored(), c.Stored >= 0);
  }
  // Storing keeps the computed value; dropping the stored one computes again.
  combo->KeyItems()->Add(u"k");
  combo->SetOnNotInList(nullptr);
  combo->SetLimitTextToListValuesStored(true);
  // Without keys the computed answer would be false, so the true that follows can come only from
  // the stored value.
  combo->KeyItems()->Clear();
  EXPECT_TRUE(combo->LimitTextToListValues());
  combo->SetLimitTextToListValuesStored(false);
  EXPECT_FALSE(combo->LimitTextToListValues());
}

TEST_F(ComboBoxTest, AFittedListIsAsWideAsItsWidestItem) {
  // The combo is just 30 pixels wide, so the widest item decides the width and not the edit.
  TDBComboBoxVd* combo = MakeCombo({u"ab", u"a much longer item", u"c"}, {}, 30);
  // A width of -1 asks for a list fitted to its items.
  combo->DropDownBox()->SetWidth(-1);
  gfx::TCanvas* canvas = combo->GetCanvas();
  // The canvas has to carry the combo's font before measuring, or the expected width would belong
  // to another font.
  canvas->Font()->Assign(combo->Font());
  const int widest = canvas->TextWidth(u"a much longer item");
  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->ListVisible());
  EXPECT_EQ(combo->PopupListbox()->ListGrid()->GridClientWidth(), widest + 5);
  combo->CloseUp(false);

  auto* images = rtl::Create<gfx::TImageList>(Owner);
  images->SetSize(16, 16);
  combo->SetImages(images);
  combo->DropDown(nullptr);
  // Images add their own 16 pixels and raise the fixed margin from 5 to 9, so the list is 25
  // pixels wider than the text.
  EXPECT_EQ(combo->PopupListbox()->ListGrid()->GridClientWidth(), widest + 16 + 9);
  combo->CloseUp(false);

  // A list narrower than the edit is widened to it.
  TDBComboBoxVd* wide = MakeCombo({u"a"}, {}, 150);
  wide->DropDownBox()->SetWidth(10);
  wide->DropDown(nullptr);
  // The 10 pixels asked for give way to the edit's 150.
  EXPECT_EQ(wide->PopupListbox()->Width(), 150);
}

TEST_F(ComboBoxTest, RightToLeftLinesTheListUpOnTheOtherSide) {
  for (bool rightToLeft : {false, true}) {
    TDBComboBoxVd* combo =
        rightToLeft ? Make<TRightToLeftCombo>(10, 40, 121, 21) : Make<TDBComboBoxVd>(10, 40, 121, 21);
    combo->Items()->Add(u"a");
    // At 200 pixels the list is 79 wider than the edit, so its left and right edges cannot both
    // line up. With equal widths either placement would pass.
    combo->DropDownBox()->SetWidth(200);
    combo->DropDown(nullptr);
    gfx::TRect edit{};
    // Both rectangles are in screen coordinates, so the edges of the two windows compare directly.
    win::GetWindowRect(combo->Handle(), edit);
    gfx::TRect list{};
    win::GetWindowRect(combo->PopupListbox()->Handle(), list);
    if (rightToLeft)
      EXPECT_EQ(list.Right, edit.Right);
    else
      EXPECT_EQ(list.Left, edit.Left);
    combo->CloseUp(false);
    rtl::Free(combo);
  }
}

TEST_F(ComboBoxTest, TheListOpensWithAltDownAndClosesByKeyOrMouse) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c"});
  // Collects the Accept flag of each close in order; the whole sequence is checked at the end.
  std::vector<bool> closed;
  combo->SetOnCloseUp([&](rtl::TObject*, bool Accept) { closed.push_back(Accept); });
  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->ListVisible());
  // The focus stays in the combo while the list is open, so the keys below reach the combo, which
  // moves the list's selection.
  EXPECT_EQ(win::GetFocus(), combo->Handle());
  H.Press(win::VK_DOWN);
  H.Press(win::VK_DOWN);
  // In the open list Down starts from nothing at the first item: -1, then 0, then 1. The closed
  // combo's Up goes to the last item instead.
  EXPECT_EQ(combo->PopupListbox()->ItemIndex(), 1);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"b");

  H.Press(win::VK_DOWN, ksAlt);
  H.Press(win::VK_DOWN);
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(combo->ListVisible());
  // Down had moved the selection in the list, but Escape drops that move and the text from before
  // stays.
  EXPECT_EQ(combo->Text(), u"b");

  // Released over an item it takes it; released outside the list nothing is taken.
  combo->DropDown(nullptr);
  H.Click(ListPoint(combo, 2));
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"c");
  combo->DropDown(nullptr);
  vd::TPopupListboxGridVd* grid = combo->PopupListbox()->ListGrid();
  H.MouseDown(ListPoint(combo, 0));
  // The press was on item 0 and the release is 40 pixels past the grid's right edge. The text
  // staying "c" shows that the press alone takes nothing.
  H.MouseUp(At(grid, grid->ClientWidth() + 40, 5));
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"c");
  // In order: Enter, Escape, the click on an item, and the release outside.
  EXPECT_EQ(closed, (std::vector<bool>{true, false, true, false}));
}

// The wheel over the open list goes from the combo to the list form and its list, and a
// wheel none of them uses (no delta, or less than a notch so far) ends there. Parts of a
// notch from a fine wheel add up to one notch once, wherever they were sent.
TEST_F(ComboBoxTest, TheWheelOverTheOpenListEndsWhereNobodyUsesItAndScrollsByWholeNotches) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j",
                                    u"k", u"l", u"m", u"n", u"o", u"p", u"q", u"r", u"s", u"t"});
  combo->SetItemIndex(0);
  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->ListVisible());
  vd::TPopupListboxGridVd* grid = combo->PopupListbox()->ListGrid();
  ASSERT_EQ(grid->GetTopIndex(), 0);
  // The same wheel input goes to each of the three windows, and the list must answer alike
  // whichever one receives it.
  const win::HWND targets[] = {combo->Handle(), combo->PopupListbox()->Handle(), grid->Handle()};
  // A whole notch scrolls the wheel-lines metric's items.
  const rtl::Integer lines = vd::TCustomGridVd::WheelLines();
  for (const win::HWND target : targets) {
    // Each round starts from the top. The deltas of a round add up to whole notches, so no
    // remainder is carried into the next window's round.
    grid->SetTopIndex(0);
    H.Wheel(target, 0);
    EXPECT_EQ(grid->GetTopIndex(), 0);
    H.Wheel(target, -60);
    EXPECT_EQ(grid->GetTopIndex(), 0);
    H.Wheel(target, -30);
    EXPECT_EQ(grid->GetTopIndex(), 0);
    H.Wheel(target, -30);
    // -60, -30 and -30 make -120, one notch. With three lines to a notch the top item would be 3
    // here, and 6 after the full notch that follows.
    EXPECT_EQ(grid->GetTopIndex(), lines);
    H.Wheel(target, -120);
    EXPECT_EQ(grid->GetTopIndex(), 2 * lines);
  }
  // The wheel scrolled the list and chose nothing.
  EXPECT_TRUE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"a");
}

// Freed while its list is open and it has the focus, the combo loses the focus after its
// parts are gone; the list goes quietly with it, telling no handler of a close.
TEST_F(ComboBoxTest, FreedWithItsListOpenTheComboTakesTheListAlongQuietly) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b"});
  int closes = 0;
  combo->SetOnCloseUp([&](rtl::TObject*, bool) { ++closes; });
  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->ListVisible());
  // The handle is taken now, because the combo and its list can no longer be asked once they are
  // freed.
  const win::HWND list = combo->PopupListbox()->Handle();
  rtl::Free(combo);
  // Runs the messages still waiting, so that a late one for the destroyed windows would show up
  // here.
  H.Pump();
  EXPECT_FALSE(win::IsWindow(list));
  EXPECT_EQ(closes, 0);
}

TEST_F(ComboBoxTest, APressOnTheButtonDraggedIntoTheListChoosesThere) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c"});
  const gfx::TRect buttons = combo->GetEditButtonsRect();
  const gfx::TPoint onButton = At(combo, buttons.Left + buttons.Width() / 2, buttons.Top + buttons.Height() / 2);
  // The press alone opens the list, before the button is released.
  H.MouseDown(onButton);
  ASSERT_TRUE(combo->ListVisible());
  // Passing over another item first shows that the choice follows the mouse and rests on where it
  // is released.
  H.MoveTo(ListPoint(combo, 1));
  H.MoveTo(ListPoint(combo, 2));
  H.MouseUp(ListPoint(combo, 2));
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"c");
}

TEST_F(ComboBoxTest, ClosingCanBeVetoedAndAGripResizeIsKept) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c", u"d", u"e"});
  // The handler turns an accepting close into one that takes nothing.
  combo->SetOnClosingUp([](rtl::TObject*, bool& Accept) { Accept = false; });
  combo->DropDown(nullptr);
  combo->PopupListbox()->SetItemIndex(3);
  vd::TPopupListboxFormVd* list = combo->PopupListbox();
  // Stands in for dragging the grip: the new height is exactly two rows plus the border, which
  // closing turns back into a row count of 2.
  list->SetBounds(list->Left(), list->Top(), 180, 2 * list->ItemHeight() + list->GetBorderSize());
  combo->CloseUp(true);
  // Item 3 was selected and the close asked to accept it, so without the handler the text would be
  // "d".
  EXPECT_EQ(combo->Text(), u"");
  EXPECT_EQ(combo->DropDownBox()->Rows(), 2);
  EXPECT_EQ(combo->DropDownBox()->Width(), 180);
}

TEST_F(ComboBoxTest, ATextAddedByTheNotInListHandlerIsStoredWithItsKey) {
  TDBComboBoxVd* combo = MakeCombo({u"One"}, {u"k1"});
  // Gives the combo a key to start from, so that the new text has a previous value to replace.
  combo->SetValue(rtl::Variant(String(u"k1")));
  std::vector<String> asked;
  bool recheck = true;
  combo->SetOnNotInList([&](rtl::TObject*, const String& NewText, bool& RecheckInList) {
    asked.push_back(NewText);
    if (!recheck) return;
    // Key and item are added together, so both land at index 1 and the second search for "Zwei"
    // finds "k2" there. Adding just the text would leave it without a key.
    combo->KeyItems()->Add(u"k2");
    combo->Items()->Add(NewText);
    RecheckInList = true;
  });
  // Keys alone would hold input to the list and refuse "Zwei" as it is typed. Assigning the
  // handler lifts that limit.
  ASSERT_FALSE(combo->LimitTextToListValues());
  combo->SelectAll();
  H.Type(u"Zwei");
  combo->UpdateData();
  // One question with the whole text: the handler is asked when the data is updated, not for each
  // letter.
  EXPECT_EQ(asked, (std::vector<String>{u"Zwei"}));
  EXPECT_EQ(combo->Value(), rtl::Variant(String(u"k2")));
  EXPECT_EQ(combo->Text(), u"Zwei");
  // No data source is attached, so the key is kept in the data link's independent value.
  EXPECT_EQ(combo->DataLink()->DataIndependentValue, rtl::Variant(String(u"k2")));

  // Without the flag the previous key stays the value.
  recheck = false;
  combo->SelectAll();
  H.Type(u"Drei");
  combo->UpdateData();
  EXPECT_EQ(combo->Value(), rtl::Variant(String(u"k2")));
}

TEST_F(ComboBoxTest, TheListComesFromTheGivenClassOrElseTheLibrarysForm) {
  TDBComboBoxVd* combo = MakeCombo({u"a", u"b", u"c"});
  combo->SetPopupListboxClass(TOwnComboListForm::StaticClass());
  H.Press(win::VK_DOWN, ksAlt);
  ASSERT_TRUE(combo->ListVisible());
  EXPECT_NE(dynamic_cast<TOwnComboListForm*>(combo->PopupListbox()), nullptr);
  combo->PopupListbox()->SetItemIndex(1);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(combo->Text(), u"b");

  // Another class replaces the list made before; one that is no list form is not used.
  const struct {
    // Given is the class handed to the combo, Made the class its list must then have. Each case
    // gives a different class from the one before it, so each one is a real change.
    const rtl::TClass* Given;
    const rtl::TClass* Made;
  } cases[] = {
      {nullptr, vd::TPopupListboxFormVd::StaticClass()},
      {vd::TPopupListboxVd::StaticClass(), vd::TPopupListboxFormVd::StaticClass()},
      {TOwnComboListForm::StaticClass(), TOwnComboListForm::StaticClass()},
  };
  for (const auto& c : cases) {
    combo->SetPopupListboxClass(c.Given);
    // The old list goes as soon as the class changes; the new one is made at the next opening.
    EXPECT_EQ(combo->PopupListbox(), nullptr);
    H.Press(win::VK_DOWN, ksAlt);
    ASSERT_TRUE(combo->ListVisible());
    // Compares the exact class. A cast to the library's form would also accept the application's
    // form, which derives from it.
    EXPECT_EQ(combo->PopupListbox()->ClassType(), c.Made);
    H.Press(win::VK_ESCAPE);
  }
  // Changed while open, the list closes without taking its item.
  H.Press(win::VK_DOWN, ksAlt);
  // Selects "c" in the open list, so the text staying "b" shows that the forced close did not
  // accept it.
  combo->PopupListbox()->SetItemIndex(2);
  combo->SetPopupListboxClass(nullptr);
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(combo->Text(), u"b");
}

TEST_F(ComboBoxTest, ANewKeyListRefreshesTheLabelAndACopyPaintsTheKeysItem) {
  auto* combo = Make<TLabelledCombo>(10, 40, 121, 21);
  EXPECT_NE(dynamic_cast<vd::TStringListVd*>(combo->KeyItems()), nullptr);
  combo->ControlLabel()->SetVisible(true);
  // The label text changes unnoticed, and adding the key is what makes the label fetch it.
  combo->LabelText = u"Kind";
  combo->KeyItems()->Add(u"k1");
  EXPECT_EQ(combo->ControlLabel()->Caption(), u"Kind");

  // The table and the source belong to this test and go at its end, so the combo is detached from
  // them on the last line.
  auto table = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  auto source = rtl::MakeOwned<db::TDataSource>(nullptr);
  table->FieldDefs()->Add(u"Code", db::ftString, 10);
  table->AddRecordData({rtl::Variant(String(u"k2"))});
  source->SetDataSet(table.get());
  table->Open();
  combo->KeyItems()->Add(u"k2");
  combo->Items()->Add(u"One");
  combo->Items()->Add(u"Two");
  // Upper case is set so that the painted text shows whether it goes through the combo's character
  // case as well.
  combo->SetCharCase(ui::ecUpperCase);
  combo->SetDataSource(source.get());
  combo->SetDataField(u"Code");
  EXPECT_EQ(combo->DisplayTextForPaintCopy(), combo->EditText());
  ui::TControlState state = combo->ControlState();
  // The state is read into a local set, changed and written back. With this flag the combo paints
  // from the field and no longer from its edit text.
  state.Include(ui::csPaintCopy);
  combo->SetControlState(state);
  // The record holds "k2", found at index 1 of the keys. Item 1 is "Two", painted in upper case.
  EXPECT_EQ(combo->DisplayTextForPaintCopy(), u"TWO");
  // A key with no item of its own paints nothing.
  table->Edit();
  // The new key sits in the record being edited and is not posted; painting already reads it from
  // there.
  table->FieldByName(u"Code")->SetAsString(u"k9");
  EXPECT_EQ(combo->DisplayTextForPaintCopy(), u"");
  state.Exclude(ui::csPaintCopy);
  combo->SetControlState(state);
  table->Cancel();
  combo->SetDataSource(nullptr);
}

TEST_F(ComboBoxTest, DeleteLeavesARequiredFieldsKey) {
  auto table = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  auto source = rtl::MakeOwned<db::TDataSource>(nullptr);
  // The last argument makes the field required, which the test lifts again further down.
  table->FieldDefs()->Add(u"Code", db::ftString, 10, true);
  table->AddRecordData({rtl::Variant(String(u"2"))});
  source->SetDataSet(table.get());
  table->Open();
  TDBComboBoxVd* combo = MakeCombo({u"Apple", u"Apricot"}, {u"1", u"2"});
  combo->SetDataSource(source.get());
  combo->SetDataField(u"Code");
  combo->SetFocus();
  ASSERT_EQ(combo->Text(), u"Apricot");
  // Emptying would make the value Null, which a required field does not take, so the key press
  // changes nothing.
  H.Press(win::VK_DELETE);
  EXPECT_EQ(combo->Text(), u"Apricot");
  EXPECT_EQ(combo->Value(), rtl::Variant(String(u"2")));
  // The same key press now empties the text, so it was the field's requirement alone that stopped
  // it.
  table->FieldByName(u"Code")->SetRequired(false);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(combo->Text(), u"");
  combo->SetDataSource(nullptr);
}

TEST_F(ComboBoxTest, ThePublishedSetReadsBackAsTheSameFilingAndANewComboFilesNone) {
  auto* combo = Make<TDBComboBoxVd>(10, 40, 121, 21);
  // A new combo holds its defaults, and none of the names searched for below may appear in its
  // filing.
  const std::string fresh = vd_test::StreamedText(combo);
  for (const char* name :
       {"DropDownBox", "LimitTextToListValues", "CaseInsensitiveTextSearch", "EditButton.Width", "Text"})
    EXPECT_EQ(fresh.find(name), std::string::npos) << name << "\n" << fresh;

  // From here on, properties get values other than their defaults, since unchanged ones are left
  // out of the filing.
  combo->DropDownBox()->SetRows(12);
  combo->DropDownBox()->SetAutoDrop(true);
  combo->SetLimitTextToListValues(true);
  combo->SetCaseInsensitiveTextSearch(false);
  combo->EditButton()->SetWidth(19);
  combo->SetFlat(true);
  // "free" is in no list although the limit is on. Text set from code is kept and filed all the
  // same.
  combo->SetText(u"free");
  auto* copy = Make<TDBComboBoxVd>(10, 80, 121, 21);
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(combo, copy);
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n----\n" << filed.Second;
  for (const char* entry : {"DropDownBox.AutoDrop = True", "DropDownBox.Rows = 12", "LimitTextToListValues = True",
                            "LimitTextToListValuesStored = True", "CaseInsensitiveTextSearch = False",
                            "EditButton.Width = 19", "Flat = True", "Text = 'free'"})
    EXPECT_NE(filed.First.find(entry), std::string::npos) << entry << "\n" << filed.First;
  // The stored flag has to be read back with its value, or the copy, which has no keys, would
  // compute the limit as off.
  EXPECT_TRUE(copy->LimitTextToListValuesStored());
  EXPECT_EQ(copy->DropDownBox()->Rows(), 12);
}

TEST_F(ComboBoxTest, TheItemsAndKeysAreFiledWithTheComboAndReplaceTheCopysOwn) {
  auto* combo = Make<TDBComboBoxVd>(10, 40, 121, 21);
  // Empty lists file nothing.
  EXPECT_EQ(vd_test::StreamedText(combo).find("Strings"), std::string::npos);

  // An empty line, a letter outside ASCII and quotation marks are the entries a text filing could
  // most easily lose or change.
  for (const char16_t* item : {u"Monday", u"", u"Mi\u00e9rcoles 'x'"}) combo->Items()->Add(item);
  for (const char16_t* key : {u"1", u"2", u"3"}) combo->KeyItems()->Add(key);
  // The copy starts with entries of its own. If reading added to them, it would hold four items
  // where the original has three, and the comparison below would fail.
  auto* copy = MakeCombo({u"stale"}, {u"9"});
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(combo, copy);
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n----\n" << filed.Second;
  EXPECT_NE(filed.First.find("Items.Strings = ("), std::string::npos) << filed.First;
  EXPECT_NE(filed.First.find("KeyItems.Strings = ("), std::string::npos) << filed.First;
  EXPECT_TRUE(copy->Items()->Equals(combo->Items()));
  EXPECT_TRUE(copy->KeyItems()->Equals(combo->KeyItems()));
}

}  // namespace
