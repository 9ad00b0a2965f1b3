// The data-aware edit's keys, characters and clipboard.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "platform/db/dataset.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using rtl::String;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;
using win::headless::ksAlt;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Sends characters, keys and clipboard commands to the edit and reads back its text, selection,
// events, beeps or dialog codes. Input takes two routes. H.Type and H.Press imitate the keyboard,
// so the tests focus the edit before using them. Perform, and the Char helper built on it, hands a
// message straight to the edit, so that one character code or command can be tried by itself. The
// bound cases also rely on the fixture's dataset, whose state and field settings decide whether
// the edit accepts a change.
class DBEditKeysTest : public DBEditTest {
 protected:
  void Char(TProbeEdit* Edit, char16_t Ch) { Edit->Perform(win::WM_CHAR, Ch, 0); }

  // Bound to a read-only field while the dataset edits and a handler stores the value:
  // the window takes input, the link refuses to edit.
  TProbeEdit* MakeRefusing() {
    TProbeEdit* edit = MakeBound(u"Name");
    edit->SetOnUpdateData([](rtl::TObject*, bool& Handled) { Handled = true; });
    Field(u"Name")->SetReadOnly(true);
    DataSet->Edit();
    return edit;
  }
};

TEST_F(DBEditKeysTest, CtrlASelectsAllAsAKeyButNotAsAMaskedCharacter) {
  TProbeEdit* edit = MakeEdit();
  edit->SetEditMask(u"9999;1;_");
  edit->SetText(u"12");
  edit->SetFocus();
  edit->SetSelStart(1);
  edit->SetSelLength(0);
  // Code 1 is the character that Ctrl+A produces, sent here without the key itself. The check
  // allows a length of 1 because a masked edit may keep the character at the caret selected.
  Char(edit, 1);
  EXPECT_LE(edit->SelLength(), 1);
  H.Press('A', ksCtrl);
  // The mask has four places and the two unfilled ones are held as blanks, so the selected text is
  // "12__", not "12".
  EXPECT_EQ(edit->SelLength(), 4);
}

TEST_F(DBEditKeysTest, TabsReturnsAndLineFeedsReachTheTextOnlyWhenWanted) {
  TProbeEdit* edit = MakeEdit();
  edit->SetFocus();
  H.Type(u"a");
  for (char16_t ch : {u'\t', u'\r', u'\n'}) Char(edit, ch);
  EXPECT_EQ(edit->Text(), u"a");
  edit->SetWantTabs(true);
  edit->SetWantReturns(true);
  // A line feed never: Enter makes the line break.
  for (char16_t ch : {u'\t', u'\n', u'\r'}) Char(edit, ch);
  // The tab goes in as it is and the return becomes "\r\n". The line feed was sent before the
  // return, so had it been taken, a stray "\n" would stand between them.
  EXPECT_EQ(edit->Text(), u"a\t\r\n");
}

TEST_F(DBEditKeysTest, ARefusingLinkSwallowsDeletingKeysAndEditingCommands) {
  TProbeEdit* edit = MakeRefusing();
  edit->SetFocus();
  edit->SelectAll();
  // The beep counter runs on from earlier input, so the test compares against its value at this
  // point.
  const int beeps = win::BeepCount();
  H.Press(win::VK_DELETE);
  H.Press(win::VK_INSERT, ksShift);
  H.Type(u"z");
  // Swallowed, not refused by the window with a beep.
  EXPECT_EQ(win::BeepCount(), beeps);
  // The clipboard text serves two checks. It gives WM_PASTE something to insert, and because the
  // edit's text was selected, a WM_CUT that got through would replace it with "Ann".
  ui::Clipboard()->SetAsText(u"pasted");
  for (win::UINT msg : {win::WM_CUT, win::WM_CLEAR, win::WM_UNDO, win::WM_PASTE}) {
    edit->Perform(msg, 0, 0);
    EXPECT_EQ(edit->Text(), u"Ann") << msg;
  }
  EXPECT_EQ(ui::Clipboard()->AsText(), u"pasted");
}

TEST_F(DBEditKeysTest, ACharacterTheFieldRefusesBeeps) {
  TProbeEdit* edit = MakeBound(u"Num");
  edit->SetFocus();
  const int beeps = win::BeepCount();
  H.Type(u"x");
  EXPECT_EQ(win::BeepCount(), beeps + 1);
  EXPECT_EQ(edit->Text(), u"7");
  // The character has to be refused before the edit asks the dataset to start editing, or a mere
  // typing error would leave the record in edit mode.
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
}

TEST_F(DBEditKeysTest, ACharacterOutsideTheBasicPlaneIsOneKeyPress) {
  TProbeEdit* edit = MakeEdit();
  std::vector<String> presses;
  edit->SetOnKeyPress([&](rtl::TObject*, char16_t&) { presses.push_back(edit->GetCompleteKeyPress()); });
  edit->SetFocus();
  H.Type(u"a\U0001F600");
  // U+1F600 arrives as two halves, 0xD83D and 0xDE00, so the handler runs three times in all. On
  // the first half GetCompleteKeyPress already gives the whole character; on the second it gives
  // just that half.
  EXPECT_EQ(presses, (std::vector<String>{u"a", u"\U0001F600", u"\xDE00"}));
  EXPECT_EQ(edit->Text(), u"a\U0001F600");
}

TEST_F(DBEditKeysTest, AButtonShortCutPressesTheLowerHalfThenClicks) {
  TProbeEdit* edit = MakeEdit();
  edit->EditButton()->SetVisible(true);
  edit->EditButton()->SetShortCut(ui::ShortCut(win::VK_DOWN, {ui::ssAlt}));
  edit->SetOnButtonDown([this](rtl::TObject*, bool TopButton, bool&, bool& Handled) {
    Events.push_back(TopButton ? "down(top)" : "down(bottom)");
    Handled = true;
  });
  edit->SetOnButtonClick([this](rtl::TObject*, bool& Handled) {
    Events.push_back("click");
    Handled = true;
  });
  edit->SetFocus();
  // Drops whatever was logged so far, the focusing included, so that the list holds just what
  // Alt+Down causes.
  Events.clear();
  H.Press(win::VK_DOWN, ksAlt);
  EXPECT_EQ(Events, (std::vector<std::string>{"down(bottom)", "click"}));
}

TEST_F(DBEditKeysTest, DialogCodesFollowTabsAndReturns) {
  TProbeEdit* edit = MakeEdit();
  // The two wishes add up independently: tabs raise the code by 2, which is DLGC_WANTTAB, and
  // returns add DLGC_WANTALLKEYS. The whole code is compared, so an extra flag fails as well.
  struct {
    bool Tabs, Returns;
    win::LRESULT Code;
  } const cases[] = {{false, false, 137}, {true, false, 139}, {false, true, 137 | win::DLGC_WANTALLKEYS},
                     {true, true, 139 | win::DLGC_WANTALLKEYS}};
  for (const auto& c : cases) {
    edit->SetWantTabs(c.Tabs);
    edit->SetWantReturns(c.Returns);
    EXPECT_EQ(edit->Perform(win::WM_GETDLGCODE, 0, 0), c.Code) << c.Tabs << c.Returns;
  }
}

TEST_F(DBEditKeysTest, PastedLinesBecomeOneLine) {
  // "a\r\nb\r\n" is pasted between x and y. The inner break turns into a space and the closing one
  // is dropped, giving "a b". A MaxLength of 3 leaves room for one character, hence "xay"; 4
  // leaves room for "a" and the space, hence "xa y".
  struct {
    const char16_t* Mask;
    int MaxLength;
    const char16_t* Expected;
  } const cases[] = {
      {u"", 0, u"xa by"},
      {u"", 3, u"xay"},
      {u"", 4, u"xa y"},
      {u"999;0;_", 0, u"4"},
  };
  for (const auto& c : cases) {
    TProbeEdit* edit = MakeEdit();
    edit->SetEditMask(c.Mask);
    edit->SetMaxLength(c.MaxLength);
    edit->SetText(*c.Mask != 0 ? u"" : u"xy");
    edit->SetFocus();
    edit->SetSelStart(*c.Mask != 0 ? 0 : 1);
    edit->SetSelLength(0);
    ui::Clipboard()->SetAsText(*c.Mask != 0 ? u"4\r\n" : u"a\r\nb\r\n");
    edit->Perform(win::WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), c.Expected) << c.MaxLength;
    // Each round makes its own edit, so the mask and length limit of one case cannot reach the
    // next.
    rtl::Free(edit);
  }
}

}  // namespace
