// The axis grid's in-place editor at the keyboard: typing completed from pick lists and
// lookup lists, one character of a pair, backspace over a list value, cut and clear of a
// limited value, and the inner edit's text rectangle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/text/mru_list.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "platform/db/memory_dataset.h"
#include "platform/win/messages.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"
#include "tests/grids/axis/fake_popup_box.h"

using rtl::String;
using namespace vd;
using vd_test::AxisGridEditorGates;
using vd_test::TFakePopupBoxVd;
using vd_test::Shown;
using vd_test::THookedAxisBarVd;

namespace {

// A list that counts how often the editor searches it.
class TKeysCountingList : public db::TMemoryDataSet {
 public:
  explicit TKeysCountingList(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  bool Locate(const String& KeyFields, const rtl::Variant& KeyValues, db::TLocateOptions Options) override {
    // Counted before the call is passed on, so a search that finds nothing counts as well.
    ++Locates;
    return db::TMemoryDataSet::Locate(KeyFields, KeyValues, Options);
  }
  int Locates = 0;
};

// People (id, name): (1, Ann), (2, Bob), (3, Cy), (4, U+1F600 "Smile").
class AxisInplaceEditKeys : public AxisGridEditorGates {
 public:
  // The two fields are defined before any row is added and before Open, as the rows are built from
  // those definitions. The ids run from 1 to 4, so 99 can serve elsewhere as a key that no row
  // has.
  AxisInplaceEditKeys() {
    People->FieldDefs()->Add(u"id", db::ftInteger);
    People->FieldDefs()->Add(u"name", db::ftString, 20);
    for (auto [id, name] : {std::pair{1, u"Ann"}, std::pair{2, u"Bob"}, std::pair{3, u"Cy"},
                            std::pair{4, u"\U0001F600 Smile"}})
      People->AddRecordData({rtl::Variant(id), rtl::Variant(String(name))});
    People->Open();
  }
  // Drops the edit that Focus began. This body runs before the base destructors, so the grid and
  // its data are still whole when the record leaves edit mode.
  ~AxisInplaceEditKeys() override { Data->Cancel(); }

  // The integer field i looked up in People by id, showing the name.
  THookedAxisBarVd* LookupBar() {
    // The key travels from the record's i to the id of People, and the cell shows the name of the
    // row found: with i = 2 the cell reads Bob.
    THookedAxisBarVd* bar = Grid->Add(u"i");
    TDBLookupDataVd* params = bar->LookupParams();
    params->SetKeyFieldNames(u"i");
    params->SetLookupKeyFieldNames(u"id");
    params->SetLookupDisplayFieldName(u"name");
    params->SetLookupDataSet(People.get());
    return bar;
  }
  // The string field s choosing from apple, banana and the smile, keyed 1, 2, 3 when Keys.
  THookedAxisBarVd* PickBar(bool Keys) {
    THookedAxisBarVd* bar = Grid->Add(u"s");
    // Items and keys are paired by position: banana is item 1 and so takes key 2. Without the key
    // list the text itself is the value, and typing leaves the grid's key alone.
    SetLines(bar->PickList(), {u"apple", u"banana", u"\U0001F600 smile"});
    if (Keys) SetLines(bar->KeyList(), {u"1", u"2", u"3"});
    return bar;
  }
  // Opens the editor over Bar with its focus, the text Text and the selection given.
  void Focus(THookedAxisBarVd* Bar, const String& Text, int Start, int Length) {
    // In edit mode already: entering it would load the cell afresh.
    Data->Edit();
    // The order matters from here on. Opening the editor loads the cell, so the text, the
    // selection and the key can be set only afterwards, or the load would replace them.
    Edit(Bar);
    Editor()->SetFocus();
    H.Pump();
    Editor()->SetText(Text);
    Editor()->SetSel(Start, Length);
    // 99 is a marker: neither People nor the key list holds it. A test that still reads 99
    // afterwards knows that the editor did not write the key, while Null means it was written as
    // empty.
    Grid->SetEditKeyValue(rtl::Variant(99));
  }
  // Start and length count UTF-16 units, not characters. After the smile is typed and completed,
  // the selection starts at 2, because the pair takes two units.
  String Selected() const { return Editor()->Text().substr(static_cast<std::size_t>(Editor()->SelStart()), static_cast<std::size_t>(Editor()->SelLength())); }

  // Typed as the counting class rather than as a plain dataset, so that a test can set Locates to
  // zero and read it after a key.
  rtl::Owned<TKeysCountingList> People{rtl::Create<TKeysCountingList>(nullptr)};
};

// The completed part is selected so that the next character typed replaces it. After B the text is
// already an item, and A then overwrites the selection and is completed in its turn, leaving
// "nana" selected behind the two letters typed.
TEST_F(AxisInplaceEditKeys, TypingInAPickListCellCompletesTheItemAndSelectsWhatItAdded) {
  struct Case {
    const char* Why;
    bool Keys, Limit;
    const char16_t* Typed;
    const char16_t* After;
    const char16_t* Selected;
    std::string Key;  // the grid's key value after: "99" untouched
  };
  for (const Case& c : {Case{"two letters, the case ignored, give the item and its key", true, true, u"BA", u"banana", u"nana", "2"},
                        Case{"a pick list without keys leaves the key", false, false, u"a", u"apple", u"pple", "99"},
                        Case{"no item: a limited list drops the character", true, true, u"x", u"", u"", "99"},
                        Case{"no item: an open list types it", false, false, u"x", u"x", u"", "99"},
                        Case{"a pair completes as one character", false, false, u"\U0001F600", u"\U0001F600 smile",
                             u" smile", "99"}}) {
    // Each case starts from a clean record and a single bar. The cancel also resets the modified
    // state, so that the check at the end of the loop speaks of this case's typing and not of the
    // one before.
    Data->Cancel();
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = PickBar(c.Keys);
    bar->SetLimitTextToListValues(c.Limit);
    Focus(bar, u"", 0, 0);
    H.Type(c.Typed);
    EXPECT_EQ(Editor()->Text(), c.After) << c.Why;
    EXPECT_EQ(Selected(), c.Selected) << c.Why;
    EXPECT_EQ(Shown(Grid->EditKeyValue()), c.Key) << c.Why;
    // An empty result means the limited list refused the character. Nothing was typed then, so
    // there is no text for the grid to hold and no modification to expect.
    if (String(c.After) != u"") {
      EXPECT_EQ(Grid->EditText(), c.After) << c.Why;
      EXPECT_TRUE(Grid->DataLink()->IsModified()) << c.Why;
    }
  }
}

// The editor first searches for the prefix as typed, and searches again without regard to case
// only if that fails and the bar allows it. So "B" costs one search, "b" costs two, and "z", which
// no name starts with, costs two and finds nothing. A row that is found also lends its spelling:
// "b" becomes "Bob".
TEST_F(AxisInplaceEditKeys, TypingInALookupCellSearchesTheListOnceOrTwiceAndSelectsTheCompletion) {
  THookedAxisBarVd* bar = LookupBar();
  struct Case {
    const char* Why;
    bool CaseInsensitive, Limit;
    const char16_t* Before;
    int Start, Length;
    const char16_t* Typed;
    int Locates;
    const char16_t* After;
    const char16_t* Selected;
    std::string Key;
  };
  const std::vector<Case> cases{
      {"found as typed: one search", true, false, u"Ann", 0, 3, u"B", 1, u"Bob", u"ob", "2"},
      {"found ignoring case: the retry", true, false, u"Ann", 0, 3, u"b", 2, u"Bob", u"ob", "2"},
      {"the next letter replaces the completed part", true, false, u"Bob", 1, 2, u"o", 1, u"Bob", u"b", "2"},
      {"no retry when the bar wants the case", false, false, u"Ann", 0, 3, u"b", 1, u"b", u"", "Null"},
      {"not found, not limited: the prefix and no key", true, false, u"Ann", 0, 3, u"z", 2, u"z", u"", "Null"},
      {"not found, limited: nothing changes", true, true, u"Ann", 0, 3, u"z", 2, u"Ann", u"Ann", "99"},
      {"a pair is one character", true, false, u"", 0, 0, u"\U0001F600", 1, u"\U0001F600 Smile", u" Smile", "4"},
  };
  for (const Case& c : cases) {
    Data->Cancel();
    bar->SetCaseInsensitiveTextSearch(c.CaseInsensitive);
    bar->SetLimitTextToListValues(c.Limit);
    Focus(bar, c.Before, c.Start, c.Length);
    // Reset after Focus, so that searches made while the cell was being loaded are not charged to
    // the typed character.
    People->Locates = 0;
    H.Type(c.Typed);
    EXPECT_EQ(People->Locates, c.Locates) << c.Why;
    EXPECT_EQ(Editor()->Text(), c.After) << c.Why;
    EXPECT_EQ(Selected(), c.Selected) << c.Why;
    EXPECT_EQ(Shown(Grid->EditKeyValue()), c.Key) << c.Why;
    // Only the refused character leaves the marker 99. A Null key still counts as a change: the
    // prefix stays as free text, and the grid must have received it.
    if (c.Key != "99") {
      EXPECT_EQ(Grid->EditText(), c.After) << c.Why;
      EXPECT_TRUE(Grid->DataLink()->IsModified()) << c.Why;
    }
  }
}

TEST_F(AxisInplaceEditKeys, APairOutsideALookupOrPickListTypesBothHalves) {
  // The caret stands after "ab". The pair arrives as two character messages, and a plain text cell
  // must let both through in order and then take the "c" after them.
  Focus(Grid->Add(u"s"), u"ab", 2, 0);
  H.Type(u"\U0001F600c");
  EXPECT_EQ(Editor()->Text(), u"ab\U0001F600c");
}

// Backspace looks up the whole of what is left and completes nothing. "Bo" is the start of Bob,
// yet its key becomes Null, whereas "Bobx" shortened to "Bob" matches a row and gets key 2. In a
// limited cell no letter may go, since the rest would be no list value, so only the caret or the
// selection moves.
TEST_F(AxisInplaceEditKeys, BackspaceOverAListValueStepsBackOrDeletesOneCharacterAndLooksTheRestUp) {
  enum Kind { Lookup, KeyPicks, Picks, LookupWithoutButton };
  struct Case {
    const char* Why;
    Kind Of;
    bool Limit;
    const char16_t* Before;
    int Start, Length;
    const char16_t* After;
    int Caret;
    std::string Key;
  };
  const std::vector<Case> cases{
      {"a limited lookup value: the caret only steps left", Lookup, true, u"Bob", 3, 0, u"Bob", 2, "99"},
      {"a limited selection is dropped", Lookup, true, u"Bob", 1, 2, u"Bob", 0, "99"},
      {"an open lookup value loses one character", Lookup, false, u"Bob", 3, 0, u"Bo", 2, "Null"},
      {"the completed part goes with the typed character", Lookup, false, u"Bob", 1, 2, u"", 0, "Null"},
      {"what is left names a row", Lookup, false, u"Bobx", 4, 0, u"Bob", 3, "2"},
      {"a pair goes whole", Lookup, false, u"A\U0001F600", 3, 0, u"A", 1, "Null"},
      // Outside a lookup the key waits for the grid to read the text.
      {"an open key pick list", KeyPicks, false, u"apple", 5, 0, u"appl", 4, "99"},
      {"a plain pick list edits its text as usual", Picks, false, u"apple", 5, 0, u"appl", 4, "99"},
      // The key-down's deletion is the backspace's only one, whatever the cell's style.
      {"a lookup cell without a drop-down button", LookupWithoutButton, false, u"Bob", 3, 0, u"Bo", 2, "99"},
  };
  for (const Case& c : cases) {
    Data->Cancel();
    Grid->AxisBars()->Clear();
    // The kind without a button falls through to LookupBar as well, and loses its button on the
    // next line. Its key stays 99, unlike that of the lookup cell with a button.
    THookedAxisBarVd* bar = c.Of == Picks ? PickBar(false) : c.Of == KeyPicks ? PickBar(true) : LookupBar();
    if (c.Of == LookupWithoutButton) bar->SetButtonStyle(cbsNone);
    bar->SetLimitTextToListValues(c.Limit);
    Focus(bar, c.Before, c.Start, c.Length);
    H.Press(win::VK_BACK);
    EXPECT_EQ(Editor()->Text(), c.After) << c.Why;
    // The caret is counted in UTF-16 units. In "A" plus the smile it starts at 3 and ends at 1,
    // because both halves of the pair are removed by one key.
    EXPECT_EQ(Editor()->SelStart(), c.Caret) << c.Why;
    EXPECT_EQ(Editor()->SelLength(), 0) << c.Why;
    EXPECT_EQ(Shown(Grid->EditKeyValue()), c.Key) << c.Why;
  }
}

// Taking "pp" out of "apple" would leave "ale", which the list does not hold, so a limited cell
// refuses it. Taking out all five characters leaves an empty cell, which is allowed.
TEST_F(AxisInplaceEditKeys, CutAndClearTakeALimitedValueWholeOrNotAtAll) {
  struct Case {
    const char* Why;
    win::UINT Msg;
    bool Limit;
    int Start, Length;
    const char16_t* After;
  };
  for (const Case& c : {Case{"cut of a part of a limited value", win::WM_CUT, true, 1, 2, u"apple"},
                        Case{"clear of a part of a limited value", win::WM_CLEAR, true, 1, 2, u"apple"},
                        Case{"cut of all of it", win::WM_CUT, true, 0, 5, u""},
                        Case{"clear of all of it", win::WM_CLEAR, true, 0, 5, u""},
                        Case{"cut of a part of an open value", win::WM_CUT, false, 1, 2, u"ale"},
                        Case{"clear of a part of an open value", win::WM_CLEAR, false, 1, 2, u"ale"}}) {
    Data->Cancel();
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = PickBar(false);
    bar->SetLimitTextToListValues(c.Limit);
    Focus(bar, u"apple", c.Start, c.Length);
    // Sent straight to the inner edit's window, the way a context menu would do it, so the rule
    // has to hold in the edit itself and not just in the handling of keys.
    win::SendMessage(Editor()->EditCoreControl()->Handle(), c.Msg, 0, 0);
    EXPECT_EQ(Editor()->Text(), c.After) << c.Why;
  }
}

TEST_F(AxisInplaceEditKeys, TheTextFillsTheInnerEditAtEverySize) {
  Focus(Grid->Add(u"s"), u"abc", 0, 0);
  TInplaceEditCoreControl* edit = Editor()->EditCoreControl();
  // EM_GETRECT fills the rectangle it is pointed to with the area in which the edit lays out its
  // text, in client coordinates, so it can be compared with ClientRect directly.
  const auto formatRect = [&] {
    gfx::TRect r{};
    win::SendMessage(edit->Handle(), win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
    return r;
  };
  // Margins would otherwise inset the text.
  win::SendMessage(edit->Handle(), win::EM_SETMARGINS, win::EC_LEFTMARGIN | win::EC_RIGHTMARGIN, win::MAKELPARAM(4, 4));
  // Two widths, because an edit control works out its text rectangle anew when it is resized.
  // Setting it just once, at creation, would not pass the second round.
  for (int width : {120, 200}) {
    Editor()->SetBounds(Editor()->Left(), Editor()->Top(), width, Editor()->Height());
    Editor()->UpdateCoreControlBounds();
    H.Pump();
    EXPECT_EQ(formatRect(), edit->ClientRect()) << width;
    EXPECT_EQ(edit->BoundsRect(), Editor()->CalcCoreControlRect()) << width;
  }
}

// How often the list's viewers are told to show it all again, and how often only that
// its current row moved.
class TKeysListWatch : public db::TDataLink {
 public:
  TKeysListWatch() { SetVisualControl(true); }
  // Counted apart from scrolling, so that moving to the row found is not taken for a full refresh
  // of the list.
  void DataSetChanged() override { ++Repaints; }
  void DataSetScrolled(rtl::Integer) override { ++Scrolls; }
  int Repaints = 0;
  int Scrolls = 0;
};

// A window that notes the key-ups it is sent.
class TKeysNotedWindow : public ui::TWinControl {
 public:
  using ui::TWinControl::TWinControl;
  void Dispatch(ui::TMessage& Message) override {
    // Noted before the message is passed on. Only key-ups are kept, since the key-down of the same
    // press is of no interest to the test.
    if (Message.Msg == win::WM_KEYUP) KeyUps.push_back(static_cast<int>(Message.WParam));
    ui::TWinControl::Dispatch(Message);
  }
  std::vector<int> KeyUps;
};

vd::TCustomPopupDataGridBoxVd* KeysMakeFakeBox(rtl::TComponent* AOwner) {
  return rtl::Create<TFakePopupBoxVd>(AOwner);
}

// The lookup cell's list open over a source on People that the list filters as the user
// types.
class AxisInplaceEditOpenList : public AxisInplaceEditKeys {
 public:
  AxisInplaceEditOpenList() {
    // The factory is set before any bar asks for its box, so that OpenLookup gets the fake and the
    // cast in Box() holds.
    SetPopupDataGridBoxFactoryVd(&KeysMakeFakeBox);
    ListSource->SetDataSet(People.get());
    Watch.SetDataSource(ListSource.get());
  }
  ~AxisInplaceEditOpenList() override {
    // The watch lets go of its source first, then the bars go with the boxes the factory made, and
    // the factory is cleared last. It is shared by the whole process and would otherwise reach
    // into the next test.
    Watch.SetDataSource(nullptr);
    Grid->AxisBars()->Clear();
    SetPopupDataGridBoxFactoryVd(nullptr);
  }
  THookedAxisBarVd* OpenLookup() {
    THookedAxisBarVd* bar = LookupBar();
    bar->DropDownBox()->SetListSource(ListSource.get());
    bar->DropDownBox()->SetListSourceAutoFilter(true);
    bar->SetLimitTextToListValues(false);
    // The whole of "Ann" is selected, so the first typed character replaces it and becomes the
    // prefix searched for and filtered by.
    Focus(bar, u"Ann", 0, 3);
    Editor()->DropDown();
    return bar;
  }
  // An unchecked cast: it holds only while the fake's factory is in place.
  TFakePopupBoxVd* Box() const { return static_cast<TFakePopupBoxVd*>(Editor()->DataList()); }

  rtl::Owned<db::TDataSource> ListSource{rtl::Create<db::TDataSource>(nullptr)};
  TKeysListWatch Watch;
};

TEST_F(AxisInplaceEditOpenList, EachCharacterSearchesOnceAndRepaintsTheFilteredListOnce) {
  OpenLookup();
  ASSERT_TRUE(Editor()->ListVisible());
  ASSERT_NE(Box(), nullptr);
  struct Step {
    const char16_t* Typed;
    int Locates;
    const char16_t* After;
    std::string Key;
  };
  // The steps build on each other. "b" becomes Bob with "ob" selected, "o" replaces that and is
  // completed again, and "x" replaces the remaining "b", giving "Box", which no row matches even
  // on the retry. The counters are reset at each step, so every figure is the cost of one
  // character.
  for (const Step& c : {Step{u"b", 2, u"Bob", "2"}, Step{u"o", 1, u"Bob", "2"}, Step{u"x", 2, u"Box", "Null"}}) {
    People->Locates = 0;
    Watch.Repaints = 0;
    H.Type(c.Typed);
    const std::string why = rtl::StringToUtf8(c.After);
    ASSERT_TRUE(Editor()->ListVisible()) << why;
    ASSERT_TRUE(Editor()->EditCoreControl()->Focused()) << why;
    EXPECT_EQ(People->Locates, c.Locates) << why;
    EXPECT_EQ(Watch.Repaints, 1) << why << ": the filter comes off and back on unseen";
    // The filter is swapped with the dataset's controls disabled. They must be enabled again after
    // each key, or the list would stop following its data.
    EXPECT_FALSE(People->ControlsDisabled()) << why;
    EXPECT_EQ(Editor()->Text(), c.After) << why;
    EXPECT_EQ(Shown(Grid->EditKeyValue()), c.Key) << why;
    EXPECT_EQ(Shown(Box()->KeyValue()), c.Key) << why << ": the list shows the row";
  }
  EXPECT_TRUE(People->Filtered());
  // The filter is made from the text in the editor even when no row matches it. The quote in the
  // searched string pins "Box" to the start of the filter's value.
  EXPECT_NE(People->Filter().find(u"'Box"), String::npos) << rtl::StringToUtf8(People->Filter());

  // Backspace takes the last character off and the filter follows what is left.
  Watch.Repaints = 0;
  H.Press(win::VK_BACK);
  EXPECT_EQ(Editor()->Text(), u"Bo");
  EXPECT_NE(People->Filter().find(u"'Bo"), String::npos) << rtl::StringToUtf8(People->Filter());
  EXPECT_EQ(Shown(Box()->KeyValue()), "Null");
  // Delete of all of it takes the filter off.
  Editor()->SelectAll();
  H.Press(win::VK_DELETE);
  EXPECT_EQ(Editor()->Text(), u"");
  EXPECT_TRUE(People->Filter().empty()) << rtl::StringToUtf8(People->Filter());
}

// Each press sends a key-down and a key-up. Of the three presses only the first leaves a record:
// Shift is not passed on, and the second Ctrl comes after the list was closed.
TEST_F(AxisInplaceEditOpenList, ReleasedCtrlReachesTheOpenListsGrid) {
  TKeysNotedWindow inner{nullptr};
  OpenLookup();
  ASSERT_NE(Box(), nullptr);
  Box()->Inner = &inner;
  H.Press(win::VK_CONTROL);
  H.Press(win::VK_SHIFT);
  Editor()->CloseUp(false);
  H.Press(win::VK_CONTROL);
  EXPECT_EQ(inner.KeyUps, std::vector<int>{win::VK_CONTROL}) << "only Ctrl, only while the list is open";
  // The noted window is a local variable and dies with the test, so the box must not go on
  // pointing to it.
  Box()->Inner = nullptr;
}

TEST_F(AxisInplaceEditKeys, ACompletedItemIsTheOpenPickListsItemAndBackspaceInAnEmptyCellOffersTheRecentValues) {
  THookedAxisBarVd* bar = PickBar(true);
  Focus(bar, u"", 0, 0);
  Editor()->DropDown();
  ASSERT_NE(Editor()->PickList(), nullptr);
  // "b" is completed to banana, and the open list must move to the same item, index 1, so that
  // accepting the list would give what the text shows.
  H.Type(u"b");
  EXPECT_EQ(Editor()->PickList()->ItemIndex(), 1);
  Editor()->CloseUp(false);

  Grid->AxisBars()->Clear();
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->MRUList()->SetActive(true);
  s->MRUList()->Add(u"apple");
  Focus(s, u"", 0, 0);
  // Focusing the empty cell alone must not open the recent values; otherwise the check after the
  // backspace would prove nothing.
  ASSERT_FALSE(s->MRUList()->DroppedDown());
  H.Press(win::VK_BACK);
  EXPECT_TRUE(s->MRUList()->DroppedDown()) << "an empty cell offers every recent value";
}

}  // namespace
