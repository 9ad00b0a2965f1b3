// The edit's list of recently used texts: opening and filtering while typing, driving the
// open list from the edit, accepting and closing, and adding what was entered.

#include <gtest/gtest.h>

#include <string>

#include "components/edit/date_time/date_time_edit.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/field_values_hook.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using rtl::String;
using vd::TMRUListboxVd;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// Drives the list of recently used texts that opens under an edit. Typed characters go to the
// edit, which matches the entries against its text and opens or closes the list. The edit keeps
// the focus, so Down, Enter and Esc reach the open list through it, and an accepted entry becomes
// the edit's text. Further tests cover the date editor's own matching, the adding of entered
// texts, and entries supplied by a global hook from a dataset field. The derived date editor here
// merely makes FilterMRUItem callable from a test.
class TProbeDateEdit : public vd::TDBDateTimeEditVd {
 public:
  using vd::TDBDateTimeEditVd::TDBDateTimeEditVd;
  using vd::TDBDateTimeEditVd::FilterMRUItem;
};

class DBEditMRUTest : public DBEditTest {
 protected:
  // A focused edit whose active list holds apple, apricot and banana.
  TProbeEdit* MakeMRUEdit() {
    TProbeEdit* edit = MakeEdit();
    edit->MRUList()->SetActive(true);
    for (const char16_t* item : {u"apple", u"apricot", u"banana"}) edit->MRUList()->Items()->Add(item);
    edit->SetFocus();
    H.Pump();
    return edit;
  }
  static bool Open(TProbeEdit* Edit) {
    TMRUListboxVd* list = Edit->GetMRUListControl();
    // The list's property and the actual window must agree, so each call of this helper is also a
    // check of its own.
    EXPECT_EQ(Edit->MRUList()->DroppedDown(), list->Visible());
    return Edit->MRUList()->DroppedDown();
  }
  static rtl::Integer Shown(TProbeEdit* Edit) { return Edit->GetMRUListControl()->Count(); }
};

TEST_F(DBEditMRUTest, TypingOpensTheMatchingEntriesAndAMismatchCloses) {
  TProbeEdit* edit = MakeMRUEdit();
  H.Type(u"ap");
  ASSERT_TRUE(Open(edit));
  EXPECT_EQ(Shown(edit), 2);
  EXPECT_EQ(edit->GetMRUListControl()->RowCount(), 2);
  // The list opens under the text, left-aligned, without taking the focus.
  const ui::TPoint editOrigin = edit->ClientToScreen(ui::TPoint{0, 0});
  // The list's Top is in screen coordinates, hence the conversion of the edit's origin. The 1
  // allows the list to overlap the edit's lower edge by a pixel.
  EXPECT_GE(edit->GetMRUListControl()->Top(), editOrigin.Y + edit->ClientHeight() - 1);
  EXPECT_EQ(win::GetFocus(), edit->Handle());
  // No entry starts with "apx", so the list closes, but the typed character stays in the text.
  H.Type(u"x");
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->Text(), u"apx");
}

TEST_F(DBEditMRUTest, EnterTakesTheSelectedEntryAndOtherwiseOnlyCloses) {
  TProbeEdit* edit = MakeMRUEdit();
  H.Type(u"ap");
  // Nothing is selected in the list yet, so Enter has no entry to take and the typed "ap" stays.
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->Text(), u"ap");

  H.Type(u"r");
  ASSERT_TRUE(Open(edit));
  H.Press(win::VK_DOWN);
  // The index counts the filtered rows: "apr" leaves just apricot, which is row 0 here though it
  // is entry 1 of Items.
  EXPECT_EQ(edit->GetMRUListControl()->ItemIndex(), 0);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->Text(), u"apricot");
  // The accepted text is selected as a whole, 7 characters, so typing on would replace it.
  EXPECT_EQ(edit->SelLength(), 7);
}

TEST_F(DBEditMRUTest, ClearingClosesAndBackspaceInAnEmptyEditOffersEverything) {
  TProbeEdit* edit = MakeMRUEdit();
  H.Type(u"ap");
  H.Press(win::VK_BACK);
  ASSERT_TRUE(Open(edit));
  EXPECT_EQ(Shown(edit), 2);
  // This Backspace deletes the last character, and emptying the text closes the list. The next one
  // finds nothing to delete and is taken as a wish to see the three entries unfiltered.
  H.Press(win::VK_BACK);
  EXPECT_FALSE(Open(edit));
  H.Press(win::VK_BACK);
  ASSERT_TRUE(Open(edit));
  EXPECT_EQ(Shown(edit), 3);
}

TEST_F(DBEditMRUTest, AMaskedEditAtItsEmptyTextStaysClosed) {
  TProbeEdit* edit = MakeMRUEdit();
  edit->SetEditMask(u"99;1;_");
  // This entry starts with "__", the masked edit's text when nothing is filled in. It would match
  // if the blanks counted as typed text, so a closed list shows that they do not.
  edit->MRUList()->Items()->Add(u"__ and more");
  edit->SetSelStart(0);
  H.Type(u"1");
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->EditText(), u"__");
  EXPECT_FALSE(Open(edit));
}

TEST_F(DBEditMRUTest, AGripResizeIsRememberedAtCloseUp) {
  TProbeEdit* edit = MakeMRUEdit();
  H.Type(u"ap");
  ASSERT_TRUE(Open(edit));
  TMRUListboxVd* list = edit->GetMRUListControl();
  const int itemHeight = list->ItemHeight();
  // Stands in for dragging the grip. The height is five rows plus the border, from which closing
  // the list works out Rows as 5.
  list->SetBounds(list->Left(), list->Top(), 200, 5 * itemHeight + list->GetBorderSize());
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->MRUList()->Rows(), 5);
  EXPECT_EQ(edit->MRUList()->Width(), 200);
  // The next opening takes the remembered width. (Esc also gave back the stored text.)
  H.Type(u"ap");
  ASSERT_TRUE(Open(edit));
  EXPECT_EQ(list->Width(), 200);
}

TEST_F(DBEditMRUTest, CharactersWithTheCodesOfNavigationKeysReachTheEdit) {
  TProbeEdit* edit = MakeMRUEdit();
  // The entry contains the characters typed below, so the list has a match throughout and stays
  // open.
  edit->MRUList()->Items()->Add(u"ap!\"&(z");
  H.Type(u"ap");
  ASSERT_TRUE(Open(edit));
  // The codes of these characters, 0x21, 0x22, 0x26 and 0x28, equal the key codes of Page Up, Page
  // Down, Up and Down. Taken for keys, they would move the selection, which the index of -1 rules
  // out.
  H.Type(u"!\"&(");
  EXPECT_EQ(edit->Text(), u"ap!\"&(");
  EXPECT_TRUE(Open(edit));
  EXPECT_EQ(edit->GetMRUListControl()->ItemIndex(), -1);
}

TEST_F(DBEditMRUTest, AWaitingKeyPressMakesTheFilterGiveUpWithoutAPartialList) {
  TProbeEdit* edit = MakeMRUEdit();
  edit->MRUList()->SetLimit(10000);
  for (int i = 0; i < 10000; ++i) edit->MRUList()->Items()->Add(rtl::Utf8ToString("ap" + std::to_string(i)));
  H.Type(u"a");
  ASSERT_TRUE(Open(edit));
  // The key is posted, not sent, so it is still waiting in the queue while DropDown filters. That
  // is what makes the filter stop.
  win::PostMessage(edit->Handle(), win::WM_KEYDOWN, 'P', 0);
  edit->MRUList()->DropDown();
  EXPECT_FALSE(Open(edit));
  // Without a key waiting the whole list is filtered and shown.
  H.Pump();
  edit->MRUList()->DropDown();
  ASSERT_TRUE(Open(edit));
  // The 10000 added entries plus apple and apricot match; banana does not.
  EXPECT_EQ(Shown(edit), 10000 + 2);
}

TEST_F(DBEditMRUTest, TheDateEditorMatchesTheTypedDateWithoutItsSeparators) {
  rtl::TFormatSettingsSaver saver;
  rtl::FormatSettings().DateSeparator = u'.';
  auto* edit = Make<TProbeDateEdit>(10, 80, 121, 21);
  int asked = 0;
  edit->MRUList()->SetOnFilterItem([&](rtl::TObject*, bool&) { ++asked; });
  edit->SetFocus();
  H.Type(u"1205");
  const String text = edit->Text();
  ASSERT_EQ(text.substr(0, 6), u"12.05.");
  // The typed part counts up to its last digit, "12.05". The entry "12.05" therefore fits although
  // the edit's text goes on with another separator, while "1205" fails for want of the separator
  // in the middle.
  struct {
    const char16_t* Item;
    bool Accept;
  } rows[] = {{u"12.05.2020", true}, {u"12.06.2020", false}, {u"12.05", true}, {u"1205", false}};
  for (const auto& row : rows) {
    // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
    bool accept = !row.Accept;
    edit->FilterMRUItem(row.Item, accept);
    EXPECT_EQ(accept, row.Accept) << ::testing::PrintToString(String(row.Item));
  }
  EXPECT_EQ(asked, 0);
}

TEST_F(DBEditMRUTest, LeavingOrACancelFromElsewhereClosesWithoutAccepting) {
  TProbeEdit* edit = MakeMRUEdit();
  H.Type(u"ap");
  // Selects an entry, so that losing the focus has something it could wrongly accept.
  H.Press(win::VK_DOWN);
  Other()->SetFocus();
  H.Pump();
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->Text(), u"ap");

  edit->SetFocus();
  // Puts the caret at the end and drops any selection made on focusing, so that Backspace removes
  // just the "p".
  H.Press(win::VK_END);
  H.Press(win::VK_BACK);
  ASSERT_TRUE(Open(edit));
  H.Press(win::VK_DOWN);
  // The edit's own cancel notice leaves it open, another control's closes it.
  edit->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(edit));
  EXPECT_TRUE(Open(edit));
  edit->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Other()));
  EXPECT_FALSE(Open(edit));
  EXPECT_EQ(edit->Text(), u"a");
}

TEST_F(DBEditMRUTest, StoringAddsTheTextAndMovesAnEqualEntryToTheEnd) {
  TProbeEdit* edit = MakeMRUEdit();
  edit->SetText(u"APPLE");
  edit->SetText(u"cherry");
  rtl::TStrings* items = edit->MRUList()->Items();
  // "APPLE" equals apple when case is ignored, so no entry is added: the old one moves behind
  // banana and keeps its spelling. Cherry then follows as the fourth.
  ASSERT_EQ(items->Count(), 4);
  EXPECT_EQ(items->Strings(0), u"apricot");
  EXPECT_EQ(items->Strings(2), u"apple");
  EXPECT_EQ(items->Strings(3), u"cherry");
}

// Stands in for the grid library's hook: names the field it was asked for.
void ListFieldValuesForTest(db::TField* Field, rtl::TStrings* Items) {
  Items->Add(Field->FieldName() + u"=" + Field->AsString());
}

TEST_F(DBEditMRUTest, AListOfFieldValuesAsksTheHookOnlyForAFieldOfAnOpenDataSet) {
  TProbeEdit* edit = MakeBound(u"Name");
  vd::TMRUListVd* mru = edit->MRUList();
  mru->SetListSourceKind(vd::lskDataSetFieldValuesVd);
  // Without the grid library nobody lists values.
  ASSERT_EQ(vd::FillFieldValuesHookVd, nullptr);
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);

  vd::FillFieldValuesHookVd = &ListFieldValuesForTest;
  // The hook is a global variable. Resetting it on scope exit also covers the early return of a
  // failed ASSERT, so later tests do not find it set.
  rtl::ScopeExit unhook([] { vd::FillFieldValuesHookVd = nullptr; });
  mru->PrepareActiveItems();
  ASSERT_EQ(mru->ActiveItems()->Count(), 1);
  EXPECT_EQ(mru->ActiveItems()->Strings(0), u"Name=Ann");

  // Emptied by hand, so that a count of 0 afterwards means the hook added nothing.
  mru->ActiveItems()->Clear();
  DataSet->Close();
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);
  // Opened again so that the missing field name is the one reason left for an empty list.
  DataSet->Open();
  edit->SetDataField(u"");
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);
  edit->SetDataSource(nullptr);
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);
}

}  // namespace
