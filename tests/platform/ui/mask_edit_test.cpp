// The masked edit driven by injected input: typing through the mask, the overwrite caret
// over the input positions, blanking keys, the clipboard, validation on leaving, Esc, and
// the text, mask and limit as the program sets them.

#include "platform/ui/mask_edit.h"

#include <utility>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/edit_fixture.h"

namespace edit_test {
namespace {

using namespace ui;
using rtl::String;
using Selection = std::pair<int, int>;
using win::headless::ksAlt;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Records the keys its KeyDown leaves for what comes after it (zero: used up), and asks
// a switch whether it may be changed.
class TProbeMaskEdit : public TMaskEdit {
 public:
  using TMaskEdit::TMaskEdit;
  std::vector<Word> KeysLeft;
  bool Allow = true;
  int Asked = 0;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    TMaskEdit::KeyDown(Key, Shift);
    KeysLeft.push_back(Key);
  }
  bool EditCanModify() override {
    ++Asked;
    return Allow && TMaskEdit::EditCanModify();
  }
};

class TMaskEditTest : public TEditTest {
 protected:
  template <class T = TMaskEdit>
  T* MakeMaskEdit(const String& Mask, int Left = 10) {
    T* edit = MakeEdit<T>(Left);
    edit->SetEditMask(Mask);
    Changes = 0;
    return edit;
  }
  int Beeps() { return H.Backend().Beeps(); }
};

TEST_F(TMaskEditTest, TypingFillsThePositionsAndSkipsTheLiteral) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  EXPECT_EQ(edit->EditText(), u"__:__");
  edit->SetFocus();
  EXPECT_EQ(Sel(edit), Selection(0, 5));
  // The whole selection is blanked and the digit goes to the first position; the
  // overwrite caret then selects the next one.
  H.Type(u"1");
  EXPECT_EQ(edit->EditText(), u"1_:__");
  EXPECT_EQ(Sel(edit), Selection(1, 2));
  H.Type(u"2");
  EXPECT_EQ(Sel(edit), Selection(3, 4));
  H.Type(u"34");
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_EQ(edit->Text(), u"12:34");
  EXPECT_EQ(Sel(edit), Selection(5, 5));
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 4);

  // Full: another digit has nowhere to go.
  const int beeps = Beeps();
  H.Type(u"5");
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(TMaskEditTest, TypedCharactersFollowTheMask) {
  auto* time = MakeMaskEdit(u"!90:00;1;_");
  time->SetFocus();
  const int beeps = Beeps();
  H.Type(u"1a");
  EXPECT_EQ(time->EditText(), u"1_:__");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Sel(time), Selection(1, 2));
  // Complete, so that the focus may leave it.
  H.Type(u"234");
  EXPECT_EQ(time->EditText(), u"12:34");

  // A typed separator jumps over the positions before it.
  auto* options = MakeMaskEdit(u"!99:99;1; ", 150);
  options->SetFocus();
  H.Type(u"7:30");
  EXPECT_EQ(options->EditText(), u"7 :30");
  EXPECT_EQ(options->Text(), u"7 :30");

  auto* letters = MakeMaskEdit(u">LL<ll;1;_", 10);
  letters->SetFocus();
  H.Type(u"abCD");
  EXPECT_EQ(letters->EditText(), u"ABcd");

  // Control characters other than copy, paste and cut are used up, doing nothing.
  char16_t key = 1;
  letters->Perform(win::WM_CHAR, key, 0);
  EXPECT_EQ(letters->EditText(), u"ABcd");
}

TEST_F(TMaskEditTest, BackspaceAndDeleteBlankWithoutShifting) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  edit->SetText(u"12:34");
  edit->SetFocus();
  H.Press(win::VK_END);
  EXPECT_EQ(Sel(edit), Selection(5, 5));
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->EditText(), u"12:3_");
  EXPECT_EQ(Sel(edit), Selection(4, 5));
  H.Press(win::VK_BACK);
  H.Press(win::VK_BACK);
  // Over the literal to the hours.
  EXPECT_EQ(edit->EditText(), u"1_:__");
  EXPECT_EQ(Sel(edit), Selection(1, 2));

  edit->SetText(u"12:34");
  H.Press(win::VK_HOME);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(edit->EditText(), u"_2:34");
  EXPECT_EQ(Sel(edit), Selection(0, 1));

  // A selection is blanked where it stands.
  H.Press(win::VK_RIGHT, ksShift);
  H.Press(win::VK_RIGHT, ksShift);
  EXPECT_EQ(Sel(edit), Selection(0, 4));
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->EditText(), u"__:_4");
  EXPECT_EQ(Sel(edit), Selection(0, 1));
}

TEST_F(TMaskEditTest, ArrowsMoveOverTheInputPositions) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  edit->SetText(u"12:34");
  edit->SetFocus();
  H.Press(win::VK_HOME);
  EXPECT_EQ(Sel(edit), Selection(0, 1));
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Sel(edit), Selection(1, 2));
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Sel(edit), Selection(3, 4));
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Sel(edit), Selection(1, 2));
  // Vertical arrows do nothing.
  H.Press(win::VK_DOWN);
  H.Press(win::VK_UP);
  EXPECT_EQ(Sel(edit), Selection(1, 2));
  H.Press(win::VK_END);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Sel(edit), Selection(5, 5));
  H.Press(win::VK_HOME, ksShift);
  EXPECT_EQ(Sel(edit), Selection(0, 5));
  // Left and Right end a selection at its start or end.
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Sel(edit), Selection(5, 5));
  EXPECT_EQ(edit->EditText(), u"12:34");

  // A leading literal is never the caret's place.
  auto* phone = MakeMaskEdit(u"\\(999\\) 000;1;_", 150);
  phone->SetAutoSelect(false);
  phone->SetFocus();
  EXPECT_EQ(Sel(phone), Selection(1, 2));
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Sel(phone), Selection(1, 2));
  H.Press(win::VK_RIGHT);
  H.Press(win::VK_RIGHT);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Sel(phone), Selection(6, 7));
  // The program's selection too.
  phone->SetSelStart(4);
  EXPECT_EQ(Sel(phone), Selection(6, 7));
}

TEST_F(TMaskEditTest, AltUpAndDownAreLeftForOthers) {
  auto* edit = MakeMaskEdit<TProbeMaskEdit>(u"!90:00;1;_");
  std::vector<Word> seen;
  edit->SetOnKeyDown([&](rtl::TObject*, Word& Key, TShiftState) {
    if (Key != win::VK_MENU) seen.push_back(Key);
  });
  edit->SetFocus();
  H.Press(win::VK_DOWN);
  H.Press(win::VK_UP);
  H.Press(win::VK_DOWN, ksAlt);
  H.Press(win::VK_UP, ksAlt);
  EXPECT_EQ(seen, (std::vector<Word>{win::VK_DOWN, win::VK_UP, win::VK_DOWN, win::VK_UP}));
  const std::vector<Word> left{0, 0, win::VK_DOWN, win::VK_UP};
  std::vector<Word> arrows;
  for (Word key : edit->KeysLeft)
    if (key != win::VK_MENU) arrows.push_back(key);
  EXPECT_EQ(arrows, left);
}

TEST_F(TMaskEditTest, PastingFitsTheClipboardThroughTheMask) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  edit->SetFocus();
  SetClipboardText(u"1234");
  H.Press('V', ksCtrl);
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_EQ(Sel(edit), Selection(5, 5));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 1);

  // At the overwrite caret, without a selection, one position is replaced.
  H.Press(win::VK_HOME);
  H.Press(win::VK_RIGHT);
  SetClipboardText(u"9");
  H.Press(win::VK_INSERT, ksShift);
  EXPECT_EQ(edit->EditText(), u"19:34");
  EXPECT_EQ(Sel(edit), Selection(3, 4));

  // The clipboard's separators meet the mask's literals.
  auto* options = MakeMaskEdit(u"!99:99;1; ", 150);
  options->SetFocus();
  SetClipboardText(u"7:30");
  H.Press('V', ksCtrl);
  EXPECT_EQ(options->EditText(), u"7 :30");

  // A misfit ends the paste with a beep; what fitted stays.
  edit->SetText(String());
  edit->SetFocus();
  SetClipboardText(u"12a4");
  const int beeps = Beeps();
  H.Press('V', ksCtrl);
  EXPECT_EQ(edit->EditText(), u"12:__");
  EXPECT_EQ(Beeps(), beeps + 1);

  // The program's replacement of the selection is fitted the same way.
  edit->SelectAll();
  edit->SetSelText(u"0945");
  EXPECT_EQ(edit->EditText(), u"09:45");
}

TEST_F(TMaskEditTest, CopyCopiesCutAndClearBlankTheSelection) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  edit->SetText(u"12:34");
  edit->SetFocus();
  // Copy goes on to the plain edit and changes nothing.
  SetClipboardText(u"x");
  H.Press('C', ksCtrl);
  EXPECT_EQ(ClipboardText(), u"12:34");
  EXPECT_EQ(edit->EditText(), u"12:34");
  SetClipboardText(u"x");
  H.Press('X', ksCtrl);
  EXPECT_EQ(ClipboardText(), u"12:34");
  EXPECT_EQ(edit->EditText(), u"__:__");

  edit->SetText(u"12:34");
  edit->SetSelStart(0);
  edit->SetSelLength(4);
  edit->ClearSelection();
  EXPECT_EQ(edit->EditText(), u"__:_4");
  // Shift+Delete cuts.
  edit->SetText(u"12:34");
  edit->SelectAll();
  H.Press(win::VK_DELETE, ksShift);
  EXPECT_EQ(edit->EditText(), u"__:__");
  EXPECT_EQ(ClipboardText(), u"12:34");
}

TEST_F(TMaskEditTest, EveryChangeAsksEditCanModify) {
  auto* edit = MakeMaskEdit<TProbeMaskEdit>(u"!90:00;1;_");
  edit->SetText(u"12:34");
  edit->SetFocus();
  edit->Allow = false;
  SetClipboardText(u"99");
  const int beeps = Beeps();
  H.Type(u"5");
  H.Press(win::VK_BACK);
  H.Press(win::VK_DELETE);
  H.Press('V', ksCtrl);
  H.Press('X', ksCtrl);
  edit->ClearSelection();
  EXPECT_EQ(edit->Asked, 6);
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Beeps(), beeps);

  // Read-only answers no as well.
  edit->Allow = true;
  edit->SetReadOnly(true);
  H.Type(u"5");
  EXPECT_EQ(edit->EditText(), u"12:34");
  edit->SetReadOnly(false);
  H.Type(u"5");
  EXPECT_EQ(edit->EditText(), u"5_:__");
}

TEST_F(TMaskEditTest, ValidateEditJudgesOnlyTheUsersChanges) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  // Put in by the program: not the user's to mend.
  edit->SetEditText(u"1_:__");
  EXPECT_NO_THROW(edit->ValidateEdit());

  edit->SetText(String());
  edit->SetFocus();
  H.Type(u"1");
  ASSERT_EQ(edit->EditText(), u"1_:__");
  try {
    edit->ValidateEdit();
    ADD_FAILURE() << "no error";
  } catch (const EDBEditError& E) {
    EXPECT_EQ(E.Message(), u"Invalid input value.  Use escape key to abandon changes");
  }
  // The caret waits on the first unfilled required position.
  EXPECT_EQ(Sel(edit), Selection(1, 2));
  H.Type(u"234");
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_NO_THROW(edit->ValidateEdit());

  // The options window's time: every position optional, so even an emptied text passes.
  auto* options = MakeMaskEdit(u"!99:99;1; ", 150);
  options->SetFocus();
  H.Type(u"1");
  H.Press(win::VK_BACK);
  EXPECT_EQ(options->EditText(), u"  :  ");
  EXPECT_TRUE(options->Modified());
  EXPECT_NO_THROW(options->ValidateEdit());
}

TEST_F(TMaskEditTest, LeavingAnIncompleteValueShowsTheErrorAndKeepsTheFocus) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  auto* next = MakeEdit(150);
  int exits = 0;
  edit->SetOnExit([&](rtl::TObject*) { ++exits; });
  edit->SetFocus();
  H.Type(u"1");
  H.AnswerNextMessageBox(win::IDOK, u"Invalid input value");
  H.Press(win::VK_TAB);
  EXPECT_EQ(H.AnswersLeft(), 0u);
  EXPECT_TRUE(edit->Focused());
  EXPECT_FALSE(next->Focused());
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(Sel(edit), Selection(1, 2));

  // Completed, it lets the focus go.
  H.Type(u"234");
  EXPECT_EQ(edit->EditText(), u"12:34");
  H.Press(win::VK_TAB);
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(exits, 1);
}

TEST_F(TMaskEditTest, EscBringsBackTheTextOfEntering) {
  auto* edit = MakeMaskEdit(u"!90:00;1;_");
  edit->SetText(u"12:34");
  edit->SetFocus();
  H.Type(u"9");
  ASSERT_EQ(edit->EditText(), u"9_:__");
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_FALSE(edit->Modified());
  // Nothing left to abandon: the edit no longer asks for Esc, the form may have it.
  EXPECT_EQ(edit->Perform(win::CM_WANTSPECIALKEY, win::VK_ESCAPE, 0), 0);
}

TEST_F(TMaskEditTest, TextMaskAndLimitAsTheProgramSetsThem) {
  auto* edit = MakeEdit<TMaskEdit>();
  edit->SetMaxLength(3);
  edit->SetText(u"1234");
  Changes = 0;
  // A mask keeps the value and sets the limit.
  edit->SetEditMask(u"!90:00;1;_");
  EXPECT_TRUE(edit->IsMasked());
  EXPECT_EQ(edit->EditText(), u"12:34");
  EXPECT_EQ(edit->MaxLength(), 5);
  edit->SetMaxLength(10);
  EXPECT_EQ(edit->MaxLength(), 5);

  // Setting the text fires OnChange, as the user's changes do, but sends no EN_CHANGE.
  edit->SetText(u"7:05");
  EXPECT_EQ(edit->EditText(), u"_7:05");
  EXPECT_EQ(edit->Text(), u" 7:05");
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 0);
  // The window's text is the edit text, in the mask's shape whatever is sent.
  win::SetWindowText(edit->Handle(), u"0815");
  EXPECT_EQ(edit->EditText(), u"08:15");
  EXPECT_EQ(win::GetWindowText(edit->Handle()), u"08:15");

  edit->SetEditMask(u"!90.00;1;_");
  EXPECT_EQ(edit->EditText(), u"08.15");

  edit->SetEditMask(String());
  EXPECT_FALSE(edit->IsMasked());
  EXPECT_EQ(edit->Text(), u"08.15");
  EXPECT_EQ(edit->MaxLength(), 10);
}

TEST_F(TMaskEditTest, AClickOnALiteralPutsTheCaretOnAnInputPosition) {
  auto* edit = MakeMaskEdit(u"\\(999\\) 000;1;_");
  edit->SetText(u"(555) 123");
  const win::LRESULT at = edit->Perform(win::EM_POSFROMCHAR, 4, 0);
  const auto point = static_cast<std::uintptr_t>(at);
  H.Click(edit->Handle(), gfx::TPoint{win::LOWORD(point) + 1, win::HIWORD(point) + 2});
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(Sel(edit), Selection(6, 7));
}

}  // namespace
}  // namespace edit_test
