// The gates of the axis grid's in-place editor: when it shows, which keys it takes, when a
// cell may be modified and whether that puts the dataset into edit mode, and the messages
// the grid answers for it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/rtl/clock.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::AxisGridEditorGates;
using vd_test::TGatesNotingEdit;
using vd_test::THookedAxisBarVd;

namespace {

// Drives the grid's editor decisions through bars added to the fixture's grid: a test edits or
// selects a bar, changes a condition and reads the grid's answer. Several layers can decide that
// answer: the editor's stored read-only state, the grid, the data link, the bar with its key list,
// and the field. StoreReadOnly gives the editor a state of its own, and SetReadOnlyStored(false)
// hands the decision back to the other layers, so the table tests reset it before each case. The
// later tests send messages, keys and clicks and look at what they leave in the editor, the
// dataset and the noted press.
TEST_F(AxisGridEditorGates, TheEditorShowsOnlyOverAnEditableBarOfAnActiveLink) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  THookedAxisBarVd* i = Grid->Add(u"i");
  Edit(s);
  ASSERT_NE(Editor(), nullptr) << "the grid makes the axis grid's editor";
  EXPECT_TRUE(Grid->IsInplaceEditorVisible());
  EXPECT_TRUE(Grid->CanEditShow());

  // The lock has to be gone again before the next checks, or their refusals would prove nothing
  // about hooks or links.
  Grid->BeginLayout();
  EXPECT_FALSE(Grid->CanEditShow()) << "under a layout lock";
  Grid->CancelLayout();
  EXPECT_TRUE(Grid->CanEditShow());

  // The hook changes the parameters of the cell, not the bar's own setting. It sits on i alone, so
  // going back to s brings the yes back.
  i->Hook = [](bool, TAxisColCellParamsVd* P) { P->SetTextEditing(false); };
  Grid->SetSelectedIndex(i->Index());
  EXPECT_FALSE(Grid->CanEditShow()) << "a hook turned text editing off";
  // The query above answers at once; the editor's window is looked at only after the messages have
  // run.
  H.Pump();
  EXPECT_FALSE(Grid->IsInplaceEditorVisible());
  Grid->SetSelectedIndex(s->Index());
  EXPECT_TRUE(Grid->CanEditShow());

  Data->Close();
  EXPECT_FALSE(Grid->CanEditShow()) << "an inactive link";
  // Reopened so that the refusal after Clear comes from the missing bar and not from the closed
  // dataset.
  Data->Open();
  Grid->AxisBars()->Clear();
  EXPECT_FALSE(Grid->CanEditShow()) << "no selected bar";
}

TEST_F(AxisGridEditorGates, KeysAreTakenByTheStoredReadOnlyTheKeyListOrTheField) {
  THookedAxisBarVd* i = Grid->Add(u"i");
  THookedAxisBarVd* noField = Grid->Add(u"");
  // This bar shares field i with the first one, so the key list alone explains why it takes 'x'
  // where the other refuses it.
  THookedAxisBarVd* keyed = Grid->Add(u"i");
  keyed->KeyList()->Add(u"1");
  Edit(i);
  // NotStored leaves the answer to the key list and the field; the other two put a value in the
  // editor that outranks both.
  enum Stored { NotStored, StoredWritable, StoredReadOnly };
  struct Case {
    THookedAxisBarVd* Bar;
    Stored Editor;
    char16_t Key;
    bool Accepted;
    const char* Why;
  };
  for (const Case& c : {Case{noField, NotStored, u'5', false, "no field, nothing stored"},
                        Case{noField, StoredWritable, u'x', true, "no field, stored writable"},
                        Case{noField, StoredReadOnly, u'5', false, "no field, stored read-only"},
                        Case{i, NotStored, u'5', true, "a digit in an integer field"},
                        Case{i, NotStored, u'x', false, "the field refuses a letter"},
                        Case{i, StoredReadOnly, u'5', false, "stored read-only"},
                        Case{keyed, NotStored, u'x', true, "a key list takes any character"},
                        Case{keyed, StoredReadOnly, u'x', false, "a key list under a stored read-only"}}) {
    Grid->SetSelectedIndex(c.Bar->Index());
    H.Pump();
    // One editor serves all cases, so what the last one stored must go. The third case leaves a
    // stored read-only state, which would make the fourth refuse the '5' it expects to be taken.
    Editor()->SetReadOnlyStored(false);
    Editor()->SetReadOnly(false);
    if (c.Editor != NotStored) Editor()->StoreReadOnly(c.Editor == StoredReadOnly);
    EXPECT_EQ(Grid->CanEditAcceptKey(c.Key), c.Accepted) << c.Why;
  }
  // The last case stored a read-only state that would refuse the key by itself. With it dropped,
  // the closed dataset is the only difference from the case where i took '5'.
  Editor()->SetReadOnlyStored(false);
  Data->Close();
  Grid->SetSelectedIndex(i->Index());
  EXPECT_FALSE(Grid->CanEditAcceptKey(u'5')) << "an inactive link without a stored editor";
}

TEST_F(AxisGridEditorGates, ModifyingACellEditsTheDataSetOnlyWhenTheBarMayWrite) {
  struct Case {
    const char* Why;
    const char16_t* Field;
    std::function<void(AxisGridEditorGates&, THookedAxisBarVd*)> Setup;
    // Answer is what CanModifyCellData returns; Editing is whether the call left the dataset in
    // edit mode and the link modified. They part in one case, the read-only bar over a modifiable
    // field: the answer is yes, but no edit begins.
    bool Answer;
    bool Editing;
  };
  // Returns a setup step that holds its own copy of ReadOnly, since the step runs long after this
  // call has ended.
  auto storeEditor = [](bool ReadOnly) {
    return [ReadOnly](AxisGridEditorGates& T, THookedAxisBarVd*) { T.Editor()->StoreReadOnly(ReadOnly); };
  };
  auto none = [](AxisGridEditorGates&, THookedAxisBarVd*) {};
  const std::vector<Case> cases{
      {"a string field", u"s", none, true, true},
      {"a stored read-only editor", u"s", storeEditor(true), false, false},
      {"a stored writable editor on a read-only grid", u"s",
       [](AxisGridEditorGates& T, THookedAxisBarVd*) {
         // The stored writable state outranks the grid: the next case has the same read-only grid
         // with nothing stored, and is refused.
         T.Grid->SetReadOnly(true);
         T.Editor()->StoreReadOnly(false);
       },
       true, true},
      {"a read-only grid", u"s", [](AxisGridEditorGates& T, THookedAxisBarVd*) { T.Grid->SetReadOnly(true); },
       false, false},
      {"a read-only link", u"s",
       [](AxisGridEditorGates& T, THookedAxisBarVd*) { T.Grid->DataLink()->SetReadOnly(true); }, false, false},
      {"a read-only bar over a modifiable field", u"s",
       [](AxisGridEditorGates&, THookedAxisBarVd* B) { B->SetReadOnly(true); }, true, false},
      {"a read-only field", u"s", [](AxisGridEditorGates& T, THookedAxisBarVd*) { T.F(u"s")->SetReadOnly(true); },
       false, false},
      {"lookup key fields that can be modified", u"s",
       [](AxisGridEditorGates& T, THookedAxisBarVd* B) { T.LookUpCustomers(B); }, true, true},
      {"a lookup key field that cannot", u"s",
       [](AxisGridEditorGates& T, THookedAxisBarVd* B) {
         T.LookUpCustomers(B);
         // The bar shows s, yet locking i turns the yes of the case before into a no: with a
         // lookup the key fields decide.
         T.F(u"i")->SetReadOnly(true);
       },
       false, false},
      {"a picture", u"g", none, false, false},
      {"a picture with a text handler", u"g",
       [](AxisGridEditorGates& T, THookedAxisBarVd*) { T.F(u"g")->SetOnSetText([](db::TField*, const String&) {}); },
       true, true},
      {"a memo", u"m", none, false, false},
      {"a memo drawn as text", u"m", [](AxisGridEditorGates& T, THookedAxisBarVd*) { T.Grid->SetDrawMemoText(true); },
       true, true},
  };
  for (const Case& c : cases) {
    // Settings made on a bar, such as read-only or a lookup, go with it here. Those on the grid,
    // the link and the fields outlive it and are undone at the end of the pass.
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(c.Field);
    Edit(bar);
    ASSERT_NE(Editor(), nullptr) << c.Why;
    // The grid's own rules, unless a case stores the editor's read-only state.
    Editor()->SetReadOnlyStored(false);
    c.Setup(*this, bar);
    // This is more than a query: a yes may start the edit, so the state is read after it.
    EXPECT_EQ(Grid->CanModifyCellData(), c.Answer) << c.Why;
    EXPECT_EQ(Data->State() == db::dsEdit, c.Editing) << c.Why;
    EXPECT_EQ(Grid->DataLink()->IsModified(), c.Editing) << c.Why;
    // Ends the edit a yes has begun; otherwise the next case that expects no editing would find
    // dsEdit left over.
    Data->Cancel();
    Grid->SetReadOnly(false);
    Grid->SetDrawMemoText(false);
    Grid->DataLink()->SetReadOnly(false);
    for (const char16_t* name : {u"s", u"i", u"g"}) F(name)->SetReadOnly(false);
    // A handler left in place would make a picture field modifiable for later cases.
    F(u"g")->SetOnSetText(nullptr);
  }
}

TEST_F(AxisGridEditorGates, EscIsClaimedWhileTheDataSetIsModified) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  Edit(s);
  auto wants = [&](win::WPARAM Key) {
    return win::SendMessage(Grid->Handle(), win::CM_WANTSPECIALKEY, Key, 0) != 0;
  };
  EXPECT_TRUE(wants(win::VK_RETURN)) << "Enter while editing is allowed";
  EXPECT_FALSE(wants(win::VK_ESCAPE));
  // Puts the dataset in edit mode without writing a field, which separates the state from the
  // modification that Esc depends on.
  Data->Edit();
  EXPECT_FALSE(wants(win::VK_ESCAPE)) << "editing alone is not a modification";
  F(u"s")->SetAsString(u"changed");
  EXPECT_TRUE(wants(win::VK_ESCAPE));
  Data->Cancel();
  EXPECT_FALSE(wants(win::VK_ESCAPE));
}

TEST_F(AxisGridEditorGates, InputMethodCompositionOpensTheEditor) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  // With this option on, the editor could show by itself, and its appearance below would not be
  // owed to the message.
  SetGridOptionsVd(Grid, GetGridOptionsVd(Grid) - TGridOptionsVd{goAlwaysShowEditorVd});
  Grid->SetSelectedIndex(s->Index());
  Grid->SetFocus();
  Grid->HideEditor();
  H.Pump();
  ASSERT_FALSE(Grid->IsInplaceEditorVisible());
  win::SendMessage(Grid->Handle(), win::WM_IME_STARTCOMPOSITION, 0, 0);
  H.Pump();
  EXPECT_TRUE(Grid->IsInplaceEditorVisible());
}

TEST_F(AxisGridEditorGates, TypingTellsTheEditorTheUserChangedItsText) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  Edit(s);
  Editor()->SetText(u"set by the grid");
  H.Pump();
  EXPECT_FALSE(Editor()->UserTextChangedFlag()) << "a text the grid sets is not the user's";
  // Typed keys go to the focused window, so the editor needs the focus before the character is
  // sent.
  Editor()->SetFocus();
  H.Pump();
  H.Type(u"x");
  H.Pump();
  EXPECT_TRUE(Editor()->UserTextChangedFlag());
  EXPECT_EQ(Data->State(), db::dsEdit) << "typing asked the cell for a modification";
}

TEST_F(AxisGridEditorGates, ReloadingTheEditorKeepsAnOpenListOpen) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  Edit(s);
  // The cast is unchecked and holds only while the fixture's grid makes editors of this class.
  auto* editor = static_cast<TGatesNotingEdit*>(Editor());
  editor->LockSeenOnHide.clear();
  Grid->InvalidateEditor();
  // Comparing the whole vector checks two things: the reload hides the editor exactly once, and no
  // lock was set at that moment.
  EXPECT_EQ(editor->LockSeenOnHide, std::vector<bool>{false});

  editor->SetListVisible(true);
  editor->LockSeenOnHide.clear();
  Grid->InvalidateEditor();
  EXPECT_EQ(editor->LockSeenOnHide, std::vector<bool>{true}) << "the list is locked open while reloading";
  // The lock lasts only for the reload; left on, it would still hold the list open afterwards.
  EXPECT_FALSE(editor->LockCloseList());
}

TEST_F(AxisGridEditorGates, TheGridHoldsEditsAsCellEditors) {
  IInplaceEditHolderVd* holder = nullptr;
  ASSERT_TRUE(rtl::Supports(static_cast<ui::TWinControl*>(Grid), holder));
  void* asked = nullptr;
  EXPECT_EQ(Grid->QueryInterface(IID_IInplaceEditHolderVd, &asked), rtl::S_OK);
  EXPECT_EQ(asked, static_cast<void*>(holder));
  EXPECT_TRUE(holder->EditorCanModify(nullptr));
  ui::TPoint pos;
  // Starts at -1 so that the 0 below must have been written by the call. Before any press the
  // place is the client origin.
  int time = -1;
  holder->GetEditorMouseDownInfo(pos, time);
  EXPECT_EQ(time, 0);
  EXPECT_EQ(pos, Grid->ClientToScreen(gfx::TPoint{0, 0}));
}

TEST_F(AxisGridEditorGates, EveryPressIsNotedForTheEditorWhichFetchesItsTimeOnce) {
  Grid->Add(u"s");
  Grid->Add(u"i");
  H.Pump();
  struct Case {
    win::TMouseKey Key;
    gfx::TPoint Client;
  };
  for (const Case& c : {Case{win::mkLeft, {40, 30}}, Case{win::mkRight, {120, 50}}, Case{win::mkMiddle, {60, 45}}}) {
    SCOPED_TRACE(c.Key);
    // A time of 0 reads as no press: the clock stands well past it.
    H.Advance(1000);
    // The two readings bracket the click, so the noted time is checked without knowing its exact
    // value.
    const rtl::Cardinal before = rtl::GetTickCount();
    H.Click(Grid->Handle(), c.Client, c.Key);
    const rtl::Cardinal after = rtl::GetTickCount();
    ui::TPoint pos;
    int time = 0;
    Grid->GetEditorMouseDownInfo(pos, time);
    EXPECT_EQ(pos, Grid->ClientToScreen(c.Client)) << "on the screen";
    // The time travels as an int but the tick count is unsigned; casting back keeps the comparison
    // right for counts above the int range.
    EXPECT_GE(static_cast<rtl::Cardinal>(time), before);
    EXPECT_LE(static_cast<rtl::Cardinal>(time), after);
    Grid->GetEditorMouseDownInfo(pos, time);
    EXPECT_EQ(time, 0) << "the time goes with the first fetch";
    EXPECT_EQ(pos, Grid->ClientToScreen(c.Client)) << "the place stays";
  }
}

}  // namespace
