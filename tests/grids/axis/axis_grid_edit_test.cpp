// The grid's side of cell editing: the limit of the editor's text, the edit-button box that
// shows the current picture cell's buttons and where their clicks and presses go, and
// whether the allowed operations let a cell be edited.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/edit_buttons_box.h"
#include "grids/axis/grid_centre.h"
#include "platform/gfx/metrics.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/rtl/scope.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// A centre that notes the default actions it is asked for.
class TEditNotingCentre : public TDBAxisGridVdCenter {
 public:
  // Does not call the inherited method, so the default action is noted but not carried out. The
  // rectangle is mentioned only when it is not all zero, so an entry of plain "main click" also
  // shows that no rectangle was passed.
  void EditButtonDefaultAction(TCustomDBAxisGridVd*, TAxisBarVd*, ui::TWinControl*, TInCellPlaceBoxVd*,
                               TEditButtonVd* EditButton, TEditButtonControlVd*, const gfx::TRect& Rect,
                               bool IsMouseDown, bool&) override {
    Log.push_back(std::string(EditButton == Main ? "main" : "extra") + (IsMouseDown ? " down" : " click") +
                  (Rect == gfx::TRect{} ? "" : " with a rectangle"));
  }
  // Has to be set before the first event, since a button is logged as "main" only by comparison
  // with this pointer.
  TEditButtonVd* Main = nullptr;
  std::vector<std::string> Log;
};

class TEditNotingMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  ui::TPoint At{-1, -1};
  // Keeps the screen position and opens nothing. A real popup menu would wait for the user and
  // hold up the test.
  void Popup(int X, int Y) override { At = {X, Y}; }
};

// Hears the button-up a popped menu leaves behind.
class TEditNotingButtonControl : public TEditButtonControlVd {
 public:
  using TEditButtonControlVd::TEditButtonControlVd;
  // Counts the message and then passes it on, so the control still reacts to it as usual.
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_LBUTTONUP) ++Ups;
    TEditButtonControlVd::Dispatch(Message);
  }
  int Ups = 0;
};

// a (integer), b (string 20), w (wide string 8), pic (graphic): one record.
class AxisGridEdit : public ::testing::Test {
 protected:
  // Builds the whole scene: one record, a shown form and a grid with one bar for each field in
  // field order, so bar 0 is a, 1 is b, 2 is w and 3 is the picture. The picture is Null, which is
  // enough because the tests look at buttons and not at the image.
  AxisGridEdit() {
    DataSet->FieldDefs()->Add(u"a", db::ftInteger);
    DataSet->FieldDefs()->Add(u"b", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"w", db::ftWideString, 8);
    DataSet->FieldDefs()->Add(u"pic", db::ftGraphic);
    DataSet->AddRecordData({Variant(1), Variant(String(u"one")), Variant(String(u"w")), Variant::Null()});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TTestAxisGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDrawGraphicData(true);
    Grid->SetDataSource(Source.get());
    // Drops whatever bars connecting the dataset may have made, so that the indexes the tests use
    // are those of the four bars added next.
    Grid->AxisBars()->Clear();
    for (const char16_t* name : {u"a", u"b", u"w", u"pic"}) Grid->AddBar(name);
    Pic = Grid->Bar(3);
    Form->Show();
    H.Pump();
  }

  // The order of the members matters, as they are destroyed from last to first: the form goes with
  // the grid it owns, then the source and the dataset, and the headless desktop after all the
  // windows that live on it.
  win::headless::THeadless H;
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TTestAxisGridVd* Grid = nullptr;
  TTestAxisBarVd* Pic = nullptr;
};

TEST_F(AxisGridEdit, TheEditLimitIsTheSizeOfStringFieldsWithoutKeyLists) {
  struct Case {
    rtl::Integer Bar;
    rtl::Integer Limit;
  };
  // The limit is the declared size of a string field, 20 for b and 8 for w. The integer and the
  // picture have no text size and give 0.
  for (const Case& c : {Case{0, 0}, Case{1, 20}, Case{2, 8}, Case{3, 0}}) {
    Grid->SetSelectedIndex(c.Bar);
    EXPECT_EQ(Grid->GetEditLimit(), c.Limit) << c.Bar;
  }
  Grid->SetSelectedIndex(1);
  // With a key list the cell's text stands for a key and is not what the field stores, so the
  // field's size of 20 no longer applies.
  Grid->Bar(1)->KeyList()->Add(u"1");
  EXPECT_EQ(Grid->GetEditLimit(), 0);
  Grid->AxisBars()->Clear();
  EXPECT_EQ(Grid->GetEditLimit(), 0) << "no selected field";

  // The text set here comes back through EditText, while GetEditText and GetEditMask answer a
  // fixed text whatever was set.
  Grid->SetEditText(1, 1, u"typed");
  EXPECT_EQ(Grid->EditText(), u"typed");
  EXPECT_EQ(Grid->GetEditText(1, 1), u"Must be rewrited in the inherited class");
  EXPECT_EQ(Grid->GetEditMask(1, 1), u"Must be rewrited in the inherited class");
}

TEST_F(AxisGridEdit, AllowedOperationsDecideWhetherTheRecordMayBeEdited) {
  EXPECT_TRUE(Grid->CanEditByAllowedOperations());
  const int layouts = Grid->Layouts;
  Grid->SetAllowedOperations({alopInsertVd, alopDeleteVd, alopAppendVd});
  EXPECT_GT(Grid->Layouts, layouts) << "a change relays a layout change";
  const int relayed = Grid->Layouts;
  Grid->SetAllowedOperations({alopInsertVd, alopDeleteVd, alopAppendVd});
  EXPECT_EQ(Grid->Layouts, relayed) << "an equal value changes nothing";
  EXPECT_FALSE(Grid->CanEditByAllowedOperations()) << "no updating of a browsed record";
  // Puts the dataset into its insert state. Updating is still not among the allowed operations, so
  // the answer changes because of that state alone.
  DataSet->Append();
  EXPECT_TRUE(Grid->CanEditByAllowedOperations()) << "a record being inserted stays editable";
  DataSet->Cancel();
  Grid->SetAllowedOperations({alopUpdateVd});
  EXPECT_TRUE(Grid->CanEditByAllowedOperations());
  // Updating is allowed at this point, so the refusal comes from the missing data source.
  Grid->SetDataSource(nullptr);
  EXPECT_FALSE(Grid->CanEditByAllowedOperations());
}

TEST_F(AxisGridEdit, TheButtonBoxIsMadeOnFirstUseWithReplicatableControls) {
  EXPECT_FALSE(Grid->IsEditButtonsBoxVisible());
  // The first call creates the box and later calls answer the same one. It starts hidden with an
  // empty rectangle, so making it changes nothing on the screen until a cell needs it.
  TEditButtonsBoxVd* box = Grid->GetEditButtonsBox();
  EXPECT_EQ(Grid->GetEditButtonsBox(), box);
  EXPECT_EQ(box->Owner(), Grid);
  EXPECT_EQ(box->Parent(), Grid);
  EXPECT_EQ(box->BoundsRect(), (gfx::TRect{0, 0, 0, 0}));
  EXPECT_FALSE(box->Visible());
  TEditButtonControlVd* control = nullptr;
  // The control comes back through the reference parameter. It belongs to the grid, and
  // csReplicatable marks it as a control whose image may be painted onto another canvas.
  Grid->CreateEditButtonControl(control);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Owner(), Grid);
  EXPECT_TRUE(control->ControlStyle().Contains(ui::csReplicatable));
  EXPECT_EQ(control->Width(), 10);
  EXPECT_EQ(control->Height(), 17);
  EXPECT_TRUE(control->Visible());
  EXPECT_FALSE(control->Transparent());
}

TEST_F(AxisGridEdit, ThePictureCellsButtonsSitAtItsRightEdgeAndFollowTheCell) {
  const int scroll = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  Pic->EditButton()->SetVisible(true);
  ASSERT_TRUE(Pic->UseInCellEditButtons());
  Grid->SetSelectedIndex(3);
  ASSERT_TRUE(Grid->IsEditButtonsBoxVisible());
  gfx::TRect cell = Grid->CellRect(Grid->Col(), Grid->Row());
  // One button is as wide as a vertical scroll bar, so the box takes that width from the right
  // edge of the cell and its full height.
  EXPECT_EQ(Grid->GetEditButtonsBox()->BoundsRect(), (gfx::TRect{cell.Right - scroll, cell.Top, cell.Right, cell.Bottom}));

  Grid->SetLeftPos(40);
  // The cell has moved with the scroll, so its rectangle is asked for again before the box is
  // compared with it.
  cell = Grid->CellRect(Grid->Col(), Grid->Row());
  ASSERT_TRUE(Grid->IsEditButtonsBoxVisible());
  EXPECT_EQ(Grid->GetEditButtonsBox()->Left(), cell.Right - scroll) << "it follows a scroll";

  Grid->SetSelectedIndex(1);
  EXPECT_FALSE(Grid->IsEditButtonsBoxVisible()) << "a text cell shows none";
  Pic->EditButton()->SetVisible(false);
  Grid->SetSelectedIndex(3);
  EXPECT_FALSE(Grid->IsEditButtonsBoxVisible()) << "no button: no width";
  Pic->EditButton()->SetVisible(true);
  Pic->SetTextEditing(true);
  // The selection does not change after SetTextEditing, so the box is brought up to date by a
  // direct call.
  Grid->UpdateEditButtonsBox();
  EXPECT_FALSE(Grid->IsEditButtonsBoxVisible()) << "a picture edited as text uses the editor's buttons";
  // Starts out as a real form so that the nullptr afterwards proves the call cleared it. The flag
  // starts as true and must come back untouched.
  ui::TCustomForm* form = Form.get();
  bool flag = true;
  Pic->GetDefaultDropDownForm(form, flag);
  EXPECT_EQ(form, nullptr) << "a picture has no default drop-down form";
  EXPECT_TRUE(flag);
}

TEST_F(AxisGridEdit, ClicksAndPressesOfTheBoxGoToTheBarsButtons) {
  TEditNotingCentre* centre = rtl::Create<TEditNotingCentre>();
  centre->Main = Pic->EditButton();
  TDBAxisGridVdCenter* previous = SetAxisGridCenterVd(centre);
  // The setter answers the centre it replaces: the first call gives the previous one to put back,
  // and the call in here gives the test's own centre to be freed. As a scope guard it also runs
  // when an ASSERT leaves the test early.
  rtl::ScopeExit restore([&] { rtl::Free(SetAxisGridCenterVd(previous)); });
  // Set before the buttons are made visible and added, because the cast in the control helper
  // below holds only if each control was made by this handler.
  Grid->GetEditButtonsBox()->SetOnCreateEditButtonControl([&](TEditButtonControlVd*& Control) {
    Control = rtl::Create<TEditNotingButtonControl>(Grid);
  });

  Pic->EditButton()->SetVisible(true);
  Pic->EditButton()->SetStyle(ebsDropDownVd);
  TEditButtonVd* handled = Pic->EditButtons()->Add();
  std::vector<std::string> events;
  handled->SetOnClick([&](rtl::TObject*, bool& Handled) {
    events.push_back("extra 1 click");
    // Marks the click as dealt with, so the centre is not asked for its default action and its log
    // has no "extra click".
    Handled = true;
  });
  TEditButtonVd* menuButton = Pic->EditButtons()->Add();
  auto* menu = rtl::Create<TEditNotingMenu>(Form.get());
  menuButton->SetDropdownMenu(menu);
  Grid->SetOnEditButtonClick([&](rtl::TObject*) { events.push_back("grid click"); });
  Grid->SetSelectedIndex(3);
  TEditButtonsBoxVd* box = Grid->GetEditButtonsBox();
  ASSERT_EQ(box->ButtonsCount(), 3);
  auto control = [&](int Line) { return static_cast<TEditNotingButtonControl*>(box->Line(Line).EditButtonControl); };

  control(0)->Click();
  control(1)->Click();
  control(2)->Click();
  EXPECT_EQ(events, (std::vector<std::string>{"grid click", "extra 1 click"}));
  EXPECT_EQ(centre->Log, std::vector<std::string>{"main click"});

  // Calls the control's press handler directly and answers whether it reported the press as
  // handled. Without a handler the answer is false.
  auto press = [&](int Line) {
    bool repeat = false;
    bool done = false;
    if (control(Line)->OnDown()) control(Line)->OnDown()(control(Line), true, repeat, done);
    return done;
  };
  centre->Log.clear();
  // The main button's press goes to the centre but is not reported as handled. It also moves the
  // focus to the grid.
  EXPECT_FALSE(press(0));
  EXPECT_EQ(centre->Log, std::vector<std::string>{"main down"});
  EXPECT_TRUE(Grid->Focused());

  // The menu drops under the control; the click still queued for it is spent and the
  // control comes up.
  const win::HWND wnd = box->Handle();
  // A point two pixels inside the control, in the coordinates of the box, since the message is
  // addressed to the window of the box.
  const gfx::TPoint inside{control(2)->Left() + 2, control(2)->Top() + 2};
  // Posted and not sent, so the message is still waiting in the queue when the press below runs.
  // The PeekMessage afterwards looks for it without removing anything and must find none.
  win::PostMessage(wnd, win::WM_LBUTTONDOWN, 0, win::PointToLParam(inside));
  centre->Log.clear();
  EXPECT_TRUE(press(2));
  EXPECT_EQ(menu->At, control(2)->ClientToScreen({0, control(2)->Height()}));
  win::MSG msg{};
  EXPECT_FALSE(win::PeekMessage(msg, wnd, win::WM_LBUTTONDOWN, win::WM_LBUTTONDOWN, win::PM_NOREMOVE));
  EXPECT_EQ(control(2)->Ups, 1);
  EXPECT_TRUE(centre->Log.empty()) << "the menu handled the press";
  // With right alignment the menu hangs from the control's lower right corner; before, it hung
  // from the lower left one.
  menu->SetAlignment(ui::paRight);
  press(2);
  EXPECT_EQ(menu->At, control(2)->ClientToScreen({control(2)->Width(), control(2)->Height()}));
}

}  // namespace

namespace {

// Customers (id, name): (1, Ann), (2, Bob).
class TEditCustomers {
 public:
  TEditCustomers() {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"name", db::ftString, 20);
    DataSet->AddRecordData({Variant(1), Variant(String(u"Ann"))});
    DataSet->AddRecordData({Variant(2), Variant(String(u"Bob"))});
    DataSet->Open();
  }
  // Post makes the new record findable. The not-in-list handler below calls this in the middle of
  // the grid's own write, so the record is there when the grid looks for the text again.
  void Add(int Id, const String& Name) {
    DataSet->Append();
    DataSet->FieldByName(u"id")->SetAsInteger(Id);
    DataSet->FieldByName(u"name")->SetAsString(Name);
    DataSet->Post();
  }
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

// Tests the write alone, without a real editor: the helper puts the text and the key where an
// editor would leave them and then calls the grid's UpdateData.
class AxisGridUpdateData : public AxisGridEdit {
 protected:
  // What the grid writes from the editor's Text and Key, for the bar at Index.
  void Update(rtl::Integer Index, const String& Text, const Variant& Key = Variant::Null()) {
    // The selection comes first, since Col() below has to be the column of that bar.
    Grid->SetSelectedIndex(Index);
    // Several calls in one test share a single edit, and a dataset that is already editing is left
    // as it is. Nothing is posted, so the tests read the values from the record being edited.
    if (DataSet->State() == db::dsBrowse) DataSet->Edit();
    Grid->SetEditText(Grid->Col(), Grid->Row(), Text);
    Grid->SetEditKeyValue(Key);
    // The qualified name calls the base grid's own method, past any override in the test grid.
    Grid->TCustomDBAxisGridVd::UpdateData();
  }
  db::TField* Field(const char16_t* Name) { return DataSet->FieldByName(Name); }
};

TEST_F(AxisGridUpdateData, PlainAndListBarsWriteTheTextAndKeyListsTheKey) {
  Update(1, u"uno");
  EXPECT_EQ(Field(u"b")->AsString(), u"uno");

  // A pick list hears of a text it lacks; the text is written all the same.
  TTestAxisBarVd* b = Grid->Bar(1);
  b->PickList()->Add(u"red");
  std::vector<String> heard;
  // The handler sets its flag and leaves the list as it is, so "blue" is still missing afterwards
  // and is written nevertheless. "red" is in the list and does not call it.
  b->SetOnNotInList([&](rtl::TObject*, const String& Text, bool& Recheck) {
    heard.push_back(Text);
    Recheck = true;
  });
  Update(1, u"red");
  Update(1, u"blue");
  EXPECT_EQ(heard, std::vector<String>{u"blue"});
  EXPECT_EQ(Field(u"b")->AsString(), u"blue");

  TTestAxisBarVd* a = Grid->Bar(0);
  a->PickList()->Add(u"one");
  a->PickList()->Add(u"two");
  a->KeyList()->Add(u"1");
  a->KeyList()->Add(u"2");
  ASSERT_EQ(a->GetBarType(), ctKeyPickList);
  // The integer field could not hold "two", so the 2 read back shows that the key was written and
  // not the text.
  Update(0, u"two", Variant(2));
  EXPECT_EQ(Field(u"a")->AsInteger(), 2);
}

TEST_F(AxisGridUpdateData, ALookupWritesTheKeyOfTheTextTheNotInListHandlerMadeLocatable) {
  TEditCustomers customers;
  TTestAxisBarVd* a = Grid->Bar(0);
  TDBLookupDataVd* lookup = a->LookupParams();
  // Ties field a of the grid's record to id in the customers and shows the name, so "Bob" in the
  // cell stands for 2 in the field.
  lookup->SetKeyFieldNames(u"a");
  lookup->SetLookupKeyFieldNames(u"id");
  lookup->SetLookupDisplayFieldName(u"name");
  lookup->SetLookupDataSet(customers.DataSet.get());
  ASSERT_TRUE(lookup->LookupActive());

  Update(0, u"Bob", Variant(2));
  EXPECT_EQ(Field(u"a")->AsInteger(), 2);
  // The field holds 2 from the write before. The attempt to write key 1 must leave it so, without
  // an error, and the field is made writable again for the steps that follow.
  Field(u"a")->SetReadOnly(true);
  Update(0, u"Ann", Variant(1));
  EXPECT_EQ(Field(u"a")->AsInteger(), 2) << "key fields that cannot change are not written";
  Field(u"a")->SetReadOnly(false);

  // No handler, and the text is not there: the key is cleared (kept as it is).
  Update(0, u"Dan");
  EXPECT_TRUE(Field(u"a")->IsNull());

  int calls = 0;
  bool accept = false;
  // Accepted comes in as false, so a handler that does nothing declines. When accept is set, the
  // customer is added before Accepted is answered, because the grid then looks for the text again.
  a->SetOnNotInList([&](rtl::TObject* Sender, const String& Text, bool& Accepted) {
    EXPECT_EQ(Sender, a);
    EXPECT_FALSE(Accepted);
    ++calls;
    if (accept) customers.Add(7, Text);
    Accepted = accept;
  });
  Update(0, u"Dan");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Field(u"a")->IsNull()) << "declined: still no key";
  accept = true;
  // The handler adds (7, "dan"). The key passed in is Null, so the 7 can only come from finding
  // the new record by its text.
  Update(0, u"dan");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Field(u"a")->AsInteger(), 7) << "the key of the record the handler added";
  // "ann" matches "Ann" without regard to case, so the handler is not called and the count stays
  // at 2. The text being found does not supply a key: the Null passed in is written, and the field
  // goes from 7 to Null.
  Update(0, u"ann");
  EXPECT_EQ(calls, 2) << "a text the list has asks no one";
  EXPECT_TRUE(Field(u"a")->IsNull()) << "no key chosen: a Null key";
}

}  // namespace
