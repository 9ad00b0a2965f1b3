// Typing and the keyboard and mouse of the edit: characters go through KeyPress first,
// control characters are commands or nothing, the navigation keys with Shift and Ctrl,
// the editing keys, the dialog code, AutoSelect on entering by Tab, and the mouse placing
// the caret, dragging a selection and selecting a word.

#include <string>
#include <vector>

#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "tests/platform/ui/edit_fixture.h"

namespace edit_test {
namespace {

using namespace ui;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Sends keys, characters and mouse input to an edit on the recording form and reads back its text,
// selection, caret and notifications. The usual order is text, focus, selection, then input,
// because each step builds on the state the one before it left. Where changes are counted, the
// text is set first and Changes is zeroed afterwards if that would add to it. Caret and selection
// are separate: SelStart is the lower end, while the caret may stand at either end. Mouse points
// are worked out from a character width of seven pixels.
TEST_F(TEditTest, TypingReplacesTheSelectionAndTellsTheParentOfEachChange) {
  TEdit* edit = MakeEdit();
  edit->SetText(u"Hello world");
  Changes = 0;
  edit->SetFocus();
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  H.Type(u"there");
  EXPECT_EQ(edit->Text(), u"Hello there");
  EXPECT_EQ(edit->SelStart(), 11);
  // Five letters make five changes: the first one replaces the selected word and still counts
  // once.
  EXPECT_EQ(Changes, 5);
  // The form's list is not cleared after SetText, so exactly 5 also means that setting the text
  // sent no EN_CHANGE.
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 5);
  EXPECT_TRUE(edit->Modified());
}

TEST_F(TEditTest, KeyPressSeesEachCharacterFirstAndCanChangeOrEatIt) {
  TEdit* edit = MakeEdit();
  std::u16string seen;
  // Key is a reference, so what the handler leaves in it is what the edit receives; 0 means
  // nothing is inserted. The character is noted before it is altered, which is why seen keeps the
  // original x and 1.
  edit->SetOnKeyPress([&](TObject*, char16_t& Key) {
    seen += Key;
    if (Key == u'x') Key = 0;
    if (Key == u'1') Key = u'!';
  });
  TypeInto(edit, u"ax1b");
  EXPECT_EQ(seen, u"ax1b");
  EXPECT_EQ(edit->Text(), u"a!b");
  // The characters a, ! and b each change the text; the eaten x does not.
  EXPECT_EQ(Changes, 3);
}

TEST_F(TEditTest, ControlCharactersAreCommandsOrNothing) {
  TEdit* edit = MakeEdit();
  edit->SetText(u"abc");
  edit->SetFocus();
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  Changes = 0;
  // The beep counter runs on across calls, so the test compares against its value at the start.
  const int beeps = win::BeepCount();
  // Ctrl+A is left to the owner; other Ctrl letters are no text.
  for (char16_t key : {u'A', u'B', u'E', u'Q'}) H.Press(key, ksCtrl);
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(edit->SelText(), u"b");
  // Enter in a single-line edit beeps, Tab moves on.
  edit->Perform(win::WM_CHAR, u'\r', 0);
  // Perform hands the character directly to the edit, so the loop cannot turn Tab into a move of
  // the focus before the edit sees it.
  edit->Perform(win::WM_CHAR, u'\t', 0);
  edit->Perform(win::WM_CHAR, u'\n', 0);
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(win::BeepCount() - beeps, 1);
  EXPECT_EQ(Changes, 0);

  // Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z.
  H.Press('C', ksCtrl);
  EXPECT_EQ(ClipboardText(), u"b");
  H.Press('X', ksCtrl);
  EXPECT_EQ(edit->Text(), u"ac");
  // After the cut the caret stands at 1, between a and c. End moves it to 2, so the paste gives
  // acb and not abc, which would look like the original text.
  H.Press(win::VK_END);
  H.Press('V', ksCtrl);
  EXPECT_EQ(edit->Text(), u"acb");
  // One undo takes back the paste alone; the earlier cut stays.
  H.Press('Z', ksCtrl);
  EXPECT_EQ(edit->Text(), u"ac");
}

TEST_F(TEditTest, TheNavigationKeysMoveAndExtendTheSelection) {
  struct TCase {
    const char* Name;
    int Caret;  // where the caret starts, nothing selected
    std::vector<std::pair<win::WORD, int>> Keys;
    int SelStart;
    int SelLength;
    // The caret afterwards, which tells the direction of a selection. From 6, Shift+End selects 6
    // to 14 with the caret at 14, while Shift+Home selects 0 to 6 with the caret at 0.
    int Caret2;
  };
  // "one two  three": words at 0, 4, 9.
  const std::vector<TCase> cases = {
      {"left", 3, {{win::VK_LEFT, 0}}, 2, 0, 2},
      {"right at the end", 14, {{win::VK_RIGHT, 0}}, 14, 0, 14},
      {"left at the start", 0, {{win::VK_LEFT, 0}}, 0, 0, 0},
      {"up is left in one line", 3, {{win::VK_UP, 0}}, 2, 0, 2},
      {"down is right", 3, {{win::VK_DOWN, 0}}, 4, 0, 4},
      {"home", 6, {{win::VK_HOME, 0}}, 0, 0, 0},
      {"end", 6, {{win::VK_END, 0}}, 14, 0, 14},
      {"shift end", 6, {{win::VK_END, ksShift}}, 6, 8, 14},
      {"shift home", 6, {{win::VK_HOME, ksShift}}, 0, 6, 0},
      {"shift left twice", 6, {{win::VK_LEFT, ksShift}, {win::VK_LEFT, ksShift}}, 4, 2, 4},
      {"shift left then right", 6, {{win::VK_LEFT, ksShift}, {win::VK_RIGHT, ksShift}}, 6, 0, 6},
      {"ctrl right to the next word", 1, {{win::VK_RIGHT, ksCtrl}}, 4, 0, 4},
      {"ctrl right over two blanks", 5, {{win::VK_RIGHT, ksCtrl}}, 9, 0, 9},
      {"ctrl left to the word start", 11, {{win::VK_LEFT, ksCtrl}}, 9, 0, 9},
      {"ctrl left from a word start", 9, {{win::VK_LEFT, ksCtrl}}, 4, 0, 4},
      {"ctrl shift right", 0, {{win::VK_RIGHT, ksCtrl | ksShift}}, 0, 4, 4},
      // Without Shift a selection collapses to its side.
      {"left collapses", 6, {{win::VK_END, ksShift}, {win::VK_LEFT, 0}}, 6, 0, 6},
      {"right collapses", 6, {{win::VK_HOME, ksShift}, {win::VK_RIGHT, 0}}, 6, 0, 6},
  };
  TEdit* edit = MakeEdit(10, 10, 200, 21);
  edit->SetText(u"one two  three");
  edit->SetFocus();
  for (const TCase& c : cases) {
    // Also clears the selection left by the case before. The text is set once, ahead of the loop,
    // so a case must not change it.
    edit->SetSelStart(c.Caret);
    for (const auto& [key, shift] : c.Keys) H.Press(key, shift);
    EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Name;
    EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Name;
    EXPECT_EQ(edit->CaretPosition(), c.Caret2) << c.Name;
  }
  EXPECT_EQ(edit->Text(), u"one two  three");
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 0);
}

TEST_F(TEditTest, TheEditingKeysDeleteAndUseTheClipboard) {
  struct TCase {
    const char* Name;
    int Start;
    int Length;
    win::WORD Key;
    int Shift;
    const char16_t* Text;
    int Caret;
  };
  const TCase cases[] = {
      {"backspace", 3, 0, win::VK_BACK, 0, u"abdef", 2},
      {"backspace at the start", 0, 0, win::VK_BACK, 0, u"abcdef", 0},
      {"backspace a selection", 1, 3, win::VK_BACK, 0, u"aef", 1},
      {"delete", 3, 0, win::VK_DELETE, 0, u"abcef", 3},
      {"delete at the end", 6, 0, win::VK_DELETE, 0, u"abcdef", 6},
      {"delete a backwards selection", 4, -2, win::VK_DELETE, 0, u"abef", 2},
      {"shift delete cuts", 0, 2, win::VK_DELETE, ksShift, u"cdef", 0},
      {"shift insert pastes", 6, 0, win::VK_INSERT, ksShift, u"abcdefXY", 8},
      {"ctrl insert copies", 0, 2, win::VK_INSERT, ksCtrl, u"abcdef", 2},
  };
  TEdit* edit = MakeEdit();
  for (const TCase& c : cases) {
    edit->SetText(u"abcdef");
    // Refilled for each case, because the cut and copy cases replace the clipboard's content.
    SetClipboardText(u"XY");
    edit->SetFocus();
    edit->SetSelStart(c.Start);
    // A negative length selects backwards from the start: 4 with -2 covers 2 to 4, so Delete
    // removes cd and leaves the caret at 2.
    edit->SetSelLength(c.Length);
    H.Press(c.Key, c.Shift);
    EXPECT_EQ(edit->Text(), c.Text) << c.Name;
    EXPECT_EQ(edit->CaretPosition(), c.Caret) << c.Name;
  }
  // This sees the last case alone, since the refill wipes out what an earlier cut stored.
  // Ctrl+Insert must therefore stay at the end of the table.
  EXPECT_EQ(ClipboardText(), u"ab");
}

TEST_F(TEditTest, SurrogatePairsMoveAndDeleteAsOneCharacter) {
  TEdit* edit = MakeEdit();
  // The emoji takes two UTF-16 units, so a is at 0, the pair at 1 and 2, and b at 3. Right moves
  // from 1 to 3, and Backspace from there removes both units.
  edit->SetText(u"a\U0001F600b");
  edit->SetFocus();
  edit->SetSelStart(1);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(edit->CaretPosition(), 3);
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->Text(), u"ab");
  edit->SetText(u"a\U0001F600b");
  edit->SetSelStart(1);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(edit->Text(), u"ab");
}

TEST_F(TEditTest, TheDialogCodeAsksForArrowsCharactersAndTheSelection) {
  TEdit* edit = MakeEdit();
  TMemo* memo = MakeEdit<TMemo>(10, 50, 185, 89);
  const win::LRESULT single = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL;
  EXPECT_EQ(edit->Perform(win::WM_GETDLGCODE, 0, 0), single);
  struct TCase {
    bool WantReturns;
    bool WantTabs;
    win::LRESULT Code;
  };
  // The two properties act independently: WantReturns adds DLGC_WANTALLKEYS, WantTabs adds
  // DLGC_WANTTAB, and with both off the memo answers like the single-line edit.
  const TCase cases[] = {
      {true, false, single | win::DLGC_WANTALLKEYS},
      {false, false, single},
      {true, true, single | win::DLGC_WANTALLKEYS | win::DLGC_WANTTAB},
      {false, true, single | win::DLGC_WANTTAB},
  };
  for (const TCase& c : cases) {
    memo->SetWantReturns(c.WantReturns);
    memo->SetWantTabs(c.WantTabs);
    EXPECT_EQ(memo->Perform(win::WM_GETDLGCODE, 0, 0), c.Code) << c.WantReturns << c.WantTabs;
  }
}

TEST_F(TEditTest, EnteringByTabSelectsAllWhenAutoSelectIsOn) {
  TEdit* first = MakeEdit(10, 10);
  TEdit* second = MakeEdit(10, 40);
  TEdit* third = MakeEdit(10, 70);
  second->SetText(u"second");
  third->SetText(u"third");
  third->SetAutoSelect(false);
  first->SetFocus();
  H.Press(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), second->Handle());
  EXPECT_EQ(second->SelLength(), 6);
  H.Press(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), third->Handle());
  EXPECT_EQ(third->SelLength(), 0);
  // Entering by a click places the caret where clicked.
  second->SetSelStart(0);
  // The x is 16: one pixel of border, two characters of seven, and one pixel into the third. The
  // caret lands at 2, and nothing is selected although AutoSelect is on.
  H.Click(second->Handle(), gfx::TPoint{1 + 7 * 2 + 1, 5});
  EXPECT_EQ(win::GetFocus(), second->Handle());
  EXPECT_EQ(second->SelStart(), 2);
  EXPECT_EQ(second->SelLength(), 0);
}

TEST_F(TEditTest, TheMousePlacesTheCaretDragsASelectionAndSelectsAWord) {
  TEdit* edit = MakeEdit(10, 10, 200, 21);
  edit->SetText(u"alpha beta gamma");
  // Gives a point one pixel inside character i, so at(3) has x = 23 and a click there puts the
  // caret at 3.
  auto at = [](int i) { return gfx::TPoint{1 + 7 * i + 1, 6}; };
  H.Click(edit->Handle(), at(3));
  EXPECT_EQ(win::GetFocus(), edit->Handle());
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
  // Shift keeps the anchor of the click before, at 3, and moves the other end to 8, which makes a
  // length of 5.
  H.Click(edit->Handle(), at(8), win::mkLeft, ksShift);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 5);

  // A drag from right to left selects backwards, caret at the left.
  H.Drag(edit->Handle(), at(10), at(6));
  EXPECT_EQ(edit->SelStart(), 6);
  EXPECT_EQ(edit->SelLength(), 4);
  EXPECT_EQ(edit->CaretPosition(), 6);
  // The drag must let go of the mouse capture when it ends, or later mouse input would still go to
  // this edit.
  EXPECT_EQ(win::GetCapture(), 0u);

  H.DoubleClick(edit->Handle(), at(12));
  EXPECT_EQ(edit->SelText(), u"gamma");
  // Moves the clock on so that the next double click is well apart from this one.
  H.Advance(1000);
  // Position 5 is the blank after alpha, and the word before it is the one selected.
  H.DoubleClick(edit->Handle(), at(5));
  EXPECT_EQ(edit->SelText(), u"alpha");
  EXPECT_EQ(edit->Text(), u"alpha beta gamma");
}

}  // namespace
}  // namespace edit_test
