// The cell editor's drop-down lists: which list a cell opens and how big, where it opens,
// the keys and the wheel that reach it, what closing it writes, how focus loss and cancel
// mode close it, and the list of recent texts that opens while the user types. Stand-ins
// for the lookup box, the calendar and the calculator record what the editor tells them;
// one test each opens the real calendar and calculator.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/calendar/popup_calendar_form.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/editors/calculator_popup.h"
#include "components/tools/text/mru_list.h"
#include "components/tools/windows/popup_inactive_form.h"
#include "components/tools/vd_manager.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/edit.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/window.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"
#include "tests/grids/axis/fake_popup_box.h"

using rtl::String;
using namespace vd;
using vd_test::AxisGridEditorGates;
using vd_test::THookedAxisBarVd;
using vd_test::Shown;
namespace hl = win::headless;

namespace {

// Records the keys a stand-in popup was sent.
struct TKeyRecord {
  win::UINT Msg;
  win::WPARAM Code;
  // The default comparison lets whole vectors of records be compared in one check, so order and
  // count are tested along with the keys.
  bool operator==(const TKeyRecord&) const = default;
};

// Key-ups are left out on purpose: one press of Down leaves one record, not two.
bool ListsTestIsKey(win::UINT Msg) { return Msg == win::WM_KEYDOWN || Msg == win::WM_CHAR || Msg == win::WM_SYSKEYDOWN; }

// The lookup box: its key value names a customer, whose name is the selected item.
class TFakeDataListBox : public vd_test::TFakePopupBoxVd {
  RTL_CLASS(TFakeDataListBox, vd_test::TFakePopupBoxVd)
 public:
  explicit TFakeDataListBox(rtl::TComponent* AOwner) : vd_test::TFakePopupBoxVd(AOwner) {}
  // A fixed 20 pixels a row and 4 for the frame, so that a test can work out the height: three
  // rows give 64.
  rtl::Integer CalcAutoHeightForRowCount(rtl::Integer Rows) override { return Rows * 20 + 4; }
  rtl::Integer GetColumnsWidthToFit() override { return FitWidth; }
  // Besides answering, this moves the dataset to the row found. No dataset, a null key and an
  // unknown key all give false.
  bool LocateKey() override {
    db::TDataSet* data = ListSource() != nullptr ? ListSource()->DataSet() : nullptr;
    return data != nullptr && !rtl::VarIsNull(KeyValue()) && data->Locate(KeyField(), KeyValue(), {});
  }
  // Relies on LocateKey having placed the dataset on the right row. Without a match it returns an
  // empty text rather than the name of whatever row happens to be current.
  rtl::String SelectedItem() override {
    return LocateKey() ? ListSource()->DataSet()->FieldByName(ListField())->Text() : rtl::String();
  }
  gfx::TRect DataRect() override { return ClientRect(); }

  rtl::Integer FitWidth = 100;
  std::vector<TKeyRecord> Keys;

 protected:
  // Down and Up step through the customers by key.
  void WndProc(ui::TMessage& Message) override {
    // Recorded before the step below, so the record shows the message as the editor sent it.
    if (ListsTestIsKey(Message.Msg)) Keys.push_back({Message.Msg, Message.WParam});
    // The step is not held to the rows there are: Down from key 3 gives 4, which no customer has,
    // and the selected item is then empty.
    if (Message.Msg == win::WM_KEYDOWN && (Message.WParam == win::VK_DOWN || Message.WParam == win::VK_UP))
      SetKeyValue(rtl::Variant(KeyValue().AsInteger() + (Message.WParam == win::VK_DOWN ? 1 : -1)));
    vd_test::TFakePopupBoxVd::WndProc(Message);
  }
};

TCustomPopupDataGridBoxVd* MakeFakeDataListBox(rtl::TComponent* AOwner) {
  return rtl::Create<TFakeDataListBox>(AOwner);
}

class TFakePickerVd : public TPopupInactiveFormVd, public IPopupDateTimePickerVd {
  RTL_CLASS(TFakePickerVd, TPopupInactiveFormVd)
 public:
  explicit TFakePickerVd(rtl::TComponent* AOwner) : TPopupInactiveFormVd(AOwner) {}
  // Answers for the picker's interface here and leaves the rest to the form. The cast matters,
  // because the interface is a second base and its address differs from that of the form.
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    if (IID == IID_IPopupDateTimePickerVd) {
      *Obj = static_cast<IPopupDateTimePickerVd*>(this);
      return rtl::S_OK;
    }
    return TPopupInactiveFormVd::QueryInterface(IID, Obj);
  }
  // There is no reference counting: the form lives as long as its owner lets it, and dropping an
  // interface pointer does not free it.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  rtl::TDateTime GetDateTime() override { return Chosen; }
  TCalendarDateTimeUnitsVd GetTimeUnits() override { return Units; }
  bool Query3() override { return true; }
  bool Query4() override { return true; }
  // Counts the request and hides the window without calling the callback, so a test can tell the
  // editor's order to close from the user's choice.
  void CancelPopup() override {
    ++Cancels;
    SetVisible(false);
  }
  void SetTimeUnits(TCalendarDateTimeUnitsVd Value) override { Units = Value; }
  void SetPickerFont(gfx::TFont* Font) override { FontSize = Font->Size(); }
  // The position is taken as it comes and used for the window's bounds too, so At holds exactly
  // what the editor worked out.
  void ShowPopupAt(gfx::TPoint Pos, TCloseWinCallbackProcVd CloseCallback, rtl::TDateTime ADateTime) override {
    At = Pos;
    Start = ADateTime;
    Closer = std::move(CloseCallback);
    SetBounds(Pos.X, Pos.Y, 120, 100);
    Show();
  }
  void UpdateSize() override {}

  TCalendarDateTimeUnitsVd Units;
  int FontSize = 0;
  gfx::TPoint At{-1, -1};
  rtl::TDateTime Start = 0;
  rtl::TDateTime Chosen = 0;
  int Cancels = 0;
  TCloseWinCallbackProcVd Closer;
  std::vector<TKeyRecord> Keys;

 protected:
  void WndProc(ui::TMessage& Message) override {
    if (ListsTestIsKey(Message.Msg)) Keys.push_back({Message.Msg, Message.WParam});
    TPopupInactiveFormVd::WndProc(Message);
  }
};

class TFakeCalculatorVd : public TPopupInactiveFormVd, public IPopupCalculatorVd {
  RTL_CLASS(TFakeCalculatorVd, TPopupInactiveFormVd)
 public:
  explicit TFakeCalculatorVd(rtl::TComponent* AOwner) : TPopupInactiveFormVd(AOwner) {}
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    if (IID == IID_IPopupCalculatorVd) {
      *Obj = static_cast<IPopupCalculatorVd*>(this);
      return rtl::S_OK;
    }
    return TPopupInactiveFormVd::QueryInterface(IID, Obj);
  }
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  bool EnterCanClose() override { return true; }
  bool Flat() override { return FFlat; }
  rtl::Variant Value() override { return Result; }
  bool Available() override { return true; }
  void SetFlat(bool Value) override { FFlat = Value; }
  // Goes into Start, while Value() reads Result. A test can therefore check what the editor handed
  // over and choose a different answer.
  void SetValue(const rtl::Variant& Value) override { Start = Value; }
  void SetTextHeight(const rtl::Variant& Value) override { TextHeight = Value.AsInteger(); }
  // Named like the form's own Show but with other parameters, so it hides that one, and the base
  // call has to be qualified.
  void Show(ui::TPoint Pos, TCloseWinCallbackProcVd CloseCallback) override {
    At = Pos;
    Closer = std::move(CloseCallback);
    SetBounds(Pos.X, Pos.Y, 150, 120);
    TPopupInactiveFormVd::Show();
  }
  // Counted so that a test can see the editor close the calculator once, and not twice, after a
  // result.
  void Hide() override {
    ++Hides;
    SetVisible(false);
  }

  rtl::Variant Start;
  rtl::Variant Result;
  int TextHeight = 0;
  int Hides = 0;
  gfx::TPoint At{-1, -1};
  TCloseWinCallbackProcVd Closer;
  std::vector<TKeyRecord> Keys;

 protected:
  void WndProc(ui::TMessage& Message) override {
    if (ListsTestIsKey(Message.Msg)) Keys.push_back({Message.Msg, Message.WParam});
    TPopupInactiveFormVd::WndProc(Message);
  }

 private:
  bool FFlat = false;
};

class AxisInplaceEditLists : public AxisGridEditorGates {
 public:
  AxisInplaceEditLists() {
    // Must come before any bar is added, since Box() casts to the fake without checking.
    SetPopupDataGridBoxFactoryVd(&MakeFakeDataListBox);
    Customers.DataSet->First();
    // i = 2 names Bob, so lookup cells open in the middle of the three customers and can step both
    // ways.
    Put(u"i", rtl::Variant(2));
  }
  ~AxisInplaceEditLists() override {
    // The list is closed while its bar and the editor still exist. A test may never have opened an
    // editor, hence the null check.
    if (Editor() != nullptr) Editor()->CloseUp(false);
    // The manager is shared by all tests in the process, so the classes it had before are put
    // back, whether or not this test replaced them.
    VoDidManager()->SetPopupDateTimePickerClass(FPicker);
    VoDidManager()->SetPopupCalculatorClass(FCalculator);
    Grid->AxisBars()->Clear();
    SetPopupDataGridBoxFactoryVd(nullptr);
  }

  // A pick-list cell over s: Ann, Bob, Cy (keys 1, 2, 3 when Keys).
  THookedAxisBarVd* PickBar(bool Keys = false) {
    THookedAxisBarVd* bar = Grid->Add(u"s");
    SetLines(bar->PickList(), {u"Ann", u"Bob", u"Cy"});
    if (Keys) SetLines(bar->KeyList(), {u"1", u"2", u"3"});
    return bar;
  }
  // A lookup cell: i names a customer.
  THookedAxisBarVd* LookupBar() {
    THookedAxisBarVd* bar = Grid->Add(u"i");
    LookUpCustomers(bar);
    return bar;
  }
  void Open(THookedAxisBarVd* Bar) {
    // The focus must be in the editor before the list opens, because an open list closes when the
    // focus goes elsewhere. Pumping in between lets the focus messages settle first.
    Edit(Bar);
    Editor()->SetFocus();
    H.Pump();
    Editor()->DropDown();
    H.Pump();
  }
  TFakeDataListBox* Box() const { return static_cast<TFakeDataListBox*>(Editor()->DataList()); }
  static void UseFakePicker() { VoDidManager()->SetPopupDateTimePickerClass(TFakePickerVd::StaticClass()); }
  // A checked cast, unlike the one in Box(): it gives null when the cell has no calendar or has
  // the real one.
  TFakePickerVd* Picker() const { return dynamic_cast<TFakePickerVd*>(Editor()->PopupMonthCalendar()); }
  TFakeCalculatorVd* Calculator() const { return dynamic_cast<TFakeCalculatorVd*>(Editor()->PopupCalculator()); }
  // The editor keeps two flags for an open list, and both must agree. A list that is visible but
  // not dropped down would not count as open.
  bool IsOpen() const { return Editor()->ListVisible() && Editor()->DroppedDown(); }
  // The editor's frame on the screen.
  gfx::TRect EditorScreenRect() const {
    // The popups are windows of their own, placed in screen coordinates, so the editor's frame is
    // converted before the two are compared.
    const gfx::TPoint origin = Editor()->ClientToScreen(gfx::TPoint{0, 0});
    return {origin.X, origin.Y, origin.X + Editor()->Width(), origin.Y + Editor()->Height()};
  }
  win::HWND Inner() const { return Editor()->EditCoreControl()->Handle(); }

 private:
  // Initialised before the constructor's body and before a test can put in a fake class, so these
  // hold the classes to restore.
  const rtl::TClass* FPicker = VoDidManager()->PopupDateTimePickerClass();
  const rtl::TClass* FCalculator = VoDidManager()->PopupCalculatorClass();
};

// One editor is moved from bar to bar and must replace its active list each time. The number cell
// gets its calculator only with the drop-down button style set; the text cell with the same style
// gets no list at all.
TEST_F(AxisInplaceEditLists, EachStyleDropsDownItsOwnList) {
  UseFakePicker();
  VoDidManager()->SetPopupCalculatorClass(TFakeCalculatorVd::StaticClass());
  THookedAxisBarVd* pick = PickBar();
  Edit(pick);
  EXPECT_EQ(Editor()->ActiveList(), Editor()->PickList());
  THookedAxisBarVd* lookup = LookupBar();
  Edit(lookup);
  ASSERT_NE(Editor()->DataList(), nullptr);
  EXPECT_EQ(Editor()->ActiveList(), Editor()->DataList());
  EXPECT_EQ(Editor()->DataList(), lookup->DataListBox()) << "the bar's own box";
  THookedAxisBarVd* date = Grid->Add(u"d");
  Edit(date);
  EXPECT_NE(Picker(), nullptr);
  EXPECT_EQ(Editor()->ActiveList(), Editor()->PopupMonthCalendar());
  THookedAxisBarVd* number = Grid->Add(u"f");
  number->SetButtonStyle(cbsDropDown);
  Edit(number);
  EXPECT_NE(Calculator(), nullptr);
  EXPECT_EQ(Editor()->ActiveList(), Editor()->PopupCalculator());
  THookedAxisBarVd* text = Grid->Add(u"s");
  text->SetButtonStyle(cbsDropDown);
  Edit(text);
  EXPECT_EQ(Editor()->ActiveList(), nullptr) << "a drop-down form over text has no list";
  Editor()->DropDown();
  EXPECT_FALSE(Editor()->ListVisible());
}

TEST_F(AxisInplaceEditLists, ABarDropsDownTheListOfTheShownEditorOnly) {
  THookedAxisBarVd* pick = PickBar();
  pick->DropDown();
  // The editor may not exist yet, since nothing has shown it. Both no editor and a closed one are
  // right here.
  EXPECT_FALSE(Editor() != nullptr && Editor()->ListVisible()) << "no editor shown yet";
  Edit(pick);
  Editor()->SetFocus();
  H.Pump();
  pick->DropDown();
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Editor()->ActiveList(), Editor()->PickList());
  pick->DropDown();
  EXPECT_TRUE(IsOpen()) << "a second call leaves the open list";
  Editor()->CloseUp(false);
  Grid->HideEditor();
  H.Pump();
  // The editor object outlives being hidden, so the bar has to ask whether it is visible and not
  // merely whether it exists.
  ASSERT_FALSE(Editor()->Visible());
  pick->DropDown();
  EXPECT_FALSE(Editor()->ListVisible()) << "a hidden editor opens nothing";

  // A bar outside any grid has no editor to reach, and the call must simply do nothing.
  auto* loose = rtl::Create<THookedAxisBarVd>(nullptr);
  loose->DropDown();
  rtl::Free(loose);
}

// The drop-down rows are an upper limit for a list with records: three records under 7 rows give
// 3, and under 2 rows give 2. A width of 0 means the editor's width, -1 means fitted to the
// columns but no narrower than the editor, and any other value is taken as it is.
TEST_F(AxisInplaceEditLists, TheLookupListTakesItsRowsAndWidthFromTheBarAndTheData) {
  rtl::Owned<db::TMemoryDataSet> empty{rtl::Create<db::TMemoryDataSet>(nullptr)};
  empty->FieldDefs()->Add(u"id", db::ftInteger);
  empty->FieldDefs()->Add(u"name", db::ftString, 20);
  empty->Open();
  struct Case {
    const char* Why;
    bool Empty;
    rtl::Cardinal Rows;
    rtl::Integer Width;
    rtl::Integer Fit;
    rtl::Integer ExpectRows;
    int ExpectWidth;  // -1: the editor's
    bool Client;      // the width of the columns, inside the frame
  };
  const Case cases[] = {
      {"three records under seven rows", false, 7, 0, 100, 3, -1, false},
      {"an empty list keeps the rows", true, 7, 0, 100, 7, -1, false},
      {"two rows over three records", false, 2, 0, 100, 2, -1, false},
      {"fitted to wide columns", false, 7, -1, 600, 3, 600, true},
      {"fitted, never narrower than the editor", false, 7, -1, 10, 3, -1, false},
      {"a set width", false, 7, 500, 100, 3, 500, false},
  };
  Gates->SortMarkers = smstSolidVd;
  for (const Case& c : cases) {
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = LookupBar();
    // Replaced before the editor opens, with the same field names, so only the number of records
    // differs from the other cases.
    if (c.Empty) bar->LookupParams()->SetLookupDataSet(empty.get());
    bar->SetDropDownRows(c.Rows);
    bar->SetDropDownWidth(c.Width);
    Edit(bar);
    ASSERT_NE(Box(), nullptr);
    // The box exists only once the editor stands over the bar, and its width is asked for during
    // the drop-down, so this is the place to set it.
    Box()->FitWidth = c.Fit;
    Editor()->DropDown();
    ASSERT_TRUE(IsOpen()) << c.Why;
    EXPECT_EQ(Box()->RowCount(), c.ExpectRows) << c.Why;
    EXPECT_EQ(Box()->Height(), c.ExpectRows * 20 + 4) << c.Why;
    const int width = c.ExpectWidth < 0 ? Editor()->Width() : c.ExpectWidth;
    // A fitted list makes its client area as wide as the columns, so that its frame does not cut
    // into them. The other widths include the frame.
    if (c.Client)
      EXPECT_EQ(Box()->ClientWidth(), width) << c.Why;
    else
      EXPECT_EQ(Box()->Width(), width) << c.Why;
    EXPECT_EQ(Box()->KeyField(), u"id");
    EXPECT_EQ(Box()->ListField(), u"name");
    EXPECT_EQ(rtl::VarToStr(Box()->KeyValue()), u"2") << "the cell's key";
    EXPECT_EQ(Box()->TitleSortMarkerStyle, smstSolidVd) << "the grid's markers";
    Editor()->CloseUp(false);
  }
}

TEST_F(AxisInplaceEditLists, ALookupListWithoutDataDoesNotOpen) {
  THookedAxisBarVd* bar = LookupBar();
  Edit(bar);
  // Taken away after the editor is set up as a lookup, so it is the drop-down itself that must
  // notice there is nothing to show.
  bar->LookupParams()->SetLookupDataSet(nullptr);
  Editor()->DropDown();
  EXPECT_FALSE(Editor()->ListVisible());
}

TEST_F(AxisInplaceEditLists, ThePickListFitsItsItemsAndSelectsTheCellsValue) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  SetLines(bar->PickList(), {u"x", u"a rather long item of the list"});
  // More rows than items, so the list has to shrink to the two it has.
  bar->SetDropDownRows(7);
  Put(u"s", rtl::Variant(String(u"x")));
  Open(bar);
  TPopupListboxFormVd* list = Editor()->PickList();
  ASSERT_TRUE(IsOpen());
  EXPECT_EQ(list->RowCount(), 2) << "two rows for two items";
  gfx::TCanvas* canvas = list->ListGrid()->Canvas();
  // Only a lower bound is checked: the longest item must fit with 4 pixels to spare, whatever the
  // font measures.
  EXPECT_GE(list->ClientWidth(), canvas->TextWidth(u"a rather long item of the list") + 4);
  EXPECT_EQ(list->ItemIndex(), 0) << "by the text";
  Editor()->CloseUp(false);

  struct Case {
    const char* Why;
    rtl::Variant Value;
    rtl::Integer Index;
  };
  Grid->AxisBars()->Clear();
  THookedAxisBarVd* keyed = PickBar(true);
  // With a key list the field holds the key, not the text: "3" is the third key and selects index
  // 2. An unknown key and a null field select nothing, rather than keeping the index from the
  // round before.
  for (const Case& c : {Case{"by the key value", rtl::Variant(String(u"3")), 2},
                        Case{"a key not in the list", rtl::Variant(String(u"9")), -1},
                        Case{"a null field", rtl::Variant::Null(), -1}}) {
    Put(u"s", c.Value);
    Open(keyed);
    EXPECT_EQ(Editor()->PickList()->ItemIndex(), c.Index) << c.Why;
    Editor()->CloseUp(false);
  }
}

TEST_F(AxisInplaceEditLists, TheListOpensBelowOrAboveAndRightAlignedRightToLeft) {
  THookedAxisBarVd* bar = PickBar();
  Open(bar);
  // The popup form stays the same from one opening to the next, so this pointer remains good for
  // all three placements.
  TPopupListboxFormVd* list = Editor()->PickList();
  gfx::TRect cell = EditorScreenRect();
  EXPECT_EQ(list->Top(), cell.Bottom) << "below";
  EXPECT_EQ(list->Left(), cell.Left);
  Editor()->CloseUp(false);

  Form->SetTop(900);
  H.Pump();
  Open(bar);
  cell = EditorScreenRect();
  EXPECT_EQ(list->Top() + list->Height(), cell.Top) << "above when there is no room below";
  Editor()->CloseUp(false);

  Form->SetTop(0);
  Grid->SetBiDiMode(ui::bdRightToLeft);
  H.Pump();
  // The list is made 60 wider than the cell, because with equal widths the left and right
  // alignments could not be told apart.
  bar->SetDropDownWidth(Editor()->Width() + 60);
  Open(bar);
  cell = EditorScreenRect();
  EXPECT_EQ(list->Left() + list->Width(), cell.Right) << "right-aligned";
}

TEST_F(AxisInplaceEditLists, KeysOpenAndCloseTheList) {
  THookedAxisBarVd* bar = PickBar();
  Edit(bar);
  Editor()->SetFocus();
  H.Pump();
  H.Press(win::VK_RETURN, hl::ksCtrl);
  EXPECT_TRUE(IsOpen()) << "Ctrl+Enter";
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Editor()->ListVisible()) << "Esc";

  H.Press(win::VK_DOWN, hl::ksAlt);
  EXPECT_TRUE(IsOpen()) << "Alt+Down";
  // Nothing is selected at first, so the first Down lands on Ann and the second on Bob.
  H.Press(win::VK_DOWN);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Editor()->Text(), u"Bob") << "the text follows the list";
  // Alt+Up closes and accepts, so the text reaches the grid. Esc, tried further down, closes and
  // puts back the text from before the list was opened.
  H.Press(win::VK_UP, hl::ksAlt);
  EXPECT_FALSE(Editor()->ListVisible()) << "Alt+Up closes";
  EXPECT_EQ(Editor()->Text(), u"Bob");
  EXPECT_EQ(Grid->EditText(), u"Bob") << "accepted";

  H.Press(win::VK_DOWN, hl::ksAlt);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Editor()->Text(), u"Cy");
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(Editor()->Text(), u"Bob") << "Esc restores the text";

  bar->SetAutoDropDown(true);
  Editor()->SelectAll();
  H.Type(u"C");
  EXPECT_TRUE(IsOpen()) << "a typed character drops the list down";
  // Only the first character is compared, as typing in a pick-list cell may also complete the
  // item.
  EXPECT_EQ(Editor()->Text().substr(0, 1), u"C") << "and is typed";
}

TEST_F(AxisInplaceEditLists, NavigationKeysGoToTheOpenList) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  // The items run from "item 100" to "item 129", so the cell's "item 110" is index 10, with enough
  // rows on both sides for a page either way.
  for (int i = 0; i < 30; ++i) bar->PickList()->Add(u"item " + rtl::IntToStr(100 + i));
  bar->SetDropDownRows(5);
  Put(u"s", rtl::Variant(String(u"item 110")));
  // Where the list's own paging lands is the list's business: a page is more than a row.
  enum Lands { Exactly, PageDown, PageUp };
  struct Case {
    const char* Why;
    win::WORD Key;
    int Shift;
    Lands How;
    rtl::Integer Index;  // after the key, from item 110
  };
  const Case cases[] = {
      {"Down", win::VK_DOWN, 0, Exactly, 11},
      {"Up", win::VK_UP, 0, Exactly, 9},
      {"PgDn", win::VK_NEXT, 0, PageDown, 0},
      {"PgUp", win::VK_PRIOR, 0, PageUp, 0},
      {"Ctrl+End", win::VK_END, hl::ksCtrl, Exactly, 29},
      {"Ctrl+Home", win::VK_HOME, hl::ksCtrl, Exactly, 0},
      {"Shift+Down stays in the editor", win::VK_DOWN, hl::ksShift, Exactly, 10},
      {"Right stays in the editor", win::VK_RIGHT, 0, Exactly, 10},
  };
  for (const Case& c : cases) {
    Open(bar);
    ASSERT_EQ(Editor()->PickList()->ItemIndex(), 10);
    H.Press(c.Key, c.Shift);
    EXPECT_TRUE(IsOpen()) << c.Why;
    const rtl::Integer index = Editor()->PickList()->ItemIndex();
    // PgDn must go further than the single row that Down would, which is index 11, and PgUp
    // further than index 9.
    if (c.How == PageDown)
      EXPECT_GT(index, 11) << c.Why;
    else if (c.How == PageUp)
      EXPECT_LT(index, 9) << c.Why;
    else
      EXPECT_EQ(index, c.Index) << c.Why;
    ASSERT_GE(index, 0);
    EXPECT_EQ(Editor()->Text(), Editor()->PickList()->Items()->Strings(index)) << c.Why;
    // Closing without accepting brings back "item 110", so every case starts from index 10 again.
    Editor()->CloseUp(false);
    EXPECT_EQ(Editor()->Text(), u"item 110") << "closing without accepting: " << c.Why;
  }
  Open(bar);
  // "item 110" is eight characters long, so this puts the caret at its end with nothing selected,
  // and the bracket is added rather than replacing the text.
  Editor()->SetSel(8, 0);
  // The character and the key share the code 40. Only the message tells them apart, so the editor
  // must look at whether it is a key-down or a character.
  H.Type(u"(");
  EXPECT_EQ(Editor()->PickList()->ItemIndex(), 10) << "'(' has the down arrow's code but is typing";
  EXPECT_EQ(Editor()->Text(), u"item 110(");
}

TEST_F(AxisInplaceEditLists, TheCalendarTakesTheCellAndLeftAndRightAndWritesItsChoice) {
  UseFakePicker();
  THookedAxisBarVd* bar = Grid->Add(u"d");
  // An unusual size, so that finding 15 in the calendar shows it came from the bar's font.
  bar->Font()->SetSize(15);
  Open(bar);
  TFakePickerVd* picker = Picker();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(IsOpen());
  EXPECT_EQ(picker->Start, rtl::EncodeDateTime(2026, 3, 4, 5, 6, 0, 0)) << "the field's value";
  EXPECT_EQ(picker->FontSize, 15);
  EXPECT_EQ(picker->Units, DateTimeEditUnitsVd(bar));
  EXPECT_EQ(picker->At, (gfx::TPoint{EditorScreenRect().Left, EditorScreenRect().Bottom}));
  // Left and Right go to the calendar, where they change the day. With a pick list open, Right
  // stays in the editor and moves the caret.
  for (win::WORD key : {win::VK_LEFT, win::VK_RIGHT, win::VK_DOWN}) H.Press(key);
  EXPECT_EQ(picker->Keys, (std::vector<TKeyRecord>{{win::WM_KEYDOWN, win::VK_LEFT},
                                                  {win::WM_KEYDOWN, win::VK_RIGHT},
                                                  {win::WM_KEYDOWN, win::VK_DOWN}}));
  // The choice is set before the callback runs, because the editor reads the calendar's date while
  // it is closing.
  picker->Chosen = rtl::EncodeDate(2027, 1, 2);
  picker->Closer(picker, true);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_EQ(picker->Cancels, 1) << "told to close";
  EXPECT_EQ(F(u"d")->AsDateTime(), rtl::EncodeDate(2027, 1, 2));

  Put(u"d", rtl::Variant::Null());
  Open(bar);
  EXPECT_EQ(picker->Start, rtl::Date()) << "today for an empty cell";
  // Closed without accepting, the calendar must not leave today's date in the field, although it
  // was opened on it.
  picker->Closer(picker, false);
  EXPECT_TRUE(F(u"d")->IsNull());
}

TEST_F(AxisInplaceEditLists, TheCalculatorHearsEveryKeyItUsesAndItsResultBecomesTheText) {
  VoDidManager()->SetPopupCalculatorClass(TFakeCalculatorVd::StaticClass());
  THookedAxisBarVd* bar = Grid->Add(u"f");
  bar->SetButtonStyle(cbsDropDown);
  Open(bar);
  TFakeCalculatorVd* calculator = Calculator();
  ASSERT_NE(calculator, nullptr);
  ASSERT_TRUE(IsOpen());
  EXPECT_DOUBLE_EQ(calculator->Start.AsFloat(), 2.5) << "the text as a number";
  EXPECT_GT(calculator->TextHeight, 0);

  std::vector<TKeyRecord> expected;
  // Every code from 0 to 139 is tried with each of the three messages. Codes 8, 13, 27 and 32 to
  // 126 belong to the calculator, 98 for each message, and the others must not reach it.
  for (win::UINT msg : {win::WM_KEYDOWN, win::WM_CHAR, win::WM_SYSKEYDOWN}) {
    for (win::WPARAM code = 0; code < 140; ++code) {
      const bool used = code == 8 || code == 13 || code == 27 || (code >= 32 && code <= 126);
      // Esc and Enter as keys end the calculator's own way; the rest it takes.
      if (used) expected.push_back({msg, code});
      if (code == 0) continue;
      // Sent one by one to the inner edit's window, so no key-up or translated character gets in
      // among the records.
      win::SendMessage(Inner(), msg, code, 0);
      // The calculator must survive every key, Enter and Esc included; closed halfway, it would
      // miss all the later codes.
      ASSERT_TRUE(IsOpen()) << "code " << code;
    }
  }
  EXPECT_EQ(calculator->Keys, expected);

  // Different from the 2.5 it was opened with, so the text can have come only from the result.
  calculator->Result = rtl::Variant(12.25);
  calculator->Closer(calculator, true);
  EXPECT_EQ(Editor()->Text(), rtl::FloatToStr(12.25));
  EXPECT_EQ(Grid->EditText(), Editor()->Text());
  EXPECT_EQ(calculator->Hides, 1);

  // A lone minus sign is no number, so there is no value to start from. The error goes to the
  // caller, and the list must not be left marked as open.
  Editor()->SetText(u"-");
  EXPECT_THROW(Editor()->DropDown(), rtl::EConvertError) << "a text that is no number";
  EXPECT_FALSE(Editor()->ListVisible());
}

TEST_F(AxisInplaceEditLists, AcceptingTheLookupListWritesItsKeyAndText) {
  THookedAxisBarVd* bar = LookupBar();
  Open(bar);
  ASSERT_TRUE(IsOpen());
  EXPECT_EQ(Editor()->Text(), u"Bob");
  H.Press(win::VK_DOWN);
  // Exactly one record: the box gets the key-down once, and nothing else comes with it.
  EXPECT_EQ(Box()->Keys, (std::vector<TKeyRecord>{{win::WM_KEYDOWN, win::VK_DOWN}}));
  EXPECT_EQ(Editor()->Text(), u"Cy") << "the text follows the list";
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "3");
  EXPECT_EQ(Editor()->Text(), u"Cy");
  EXPECT_EQ(Grid->EditText(), u"Cy");

  Editor()->DropDown();
  // From key 3, two steps up lead to 1, which is Ann. The text follows at once, but the key is
  // written only on accepting, so Esc has only the text to restore.
  H.Press(win::VK_UP);
  H.Press(win::VK_UP);
  EXPECT_EQ(Editor()->Text(), u"Ann");
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "3") << "Esc writes nothing";
  EXPECT_EQ(Editor()->Text(), u"Cy");
}

// The record refuses to be edited while the chosen key is written: the list is closed,
// the key stays, and the text shows the field's own with a space after it.
TEST_F(AxisInplaceEditLists, AnErrorWritingTheChosenKeyLeavesTheFieldsTextAndPropagates) {
  THookedAxisBarVd* bar = LookupBar();
  Open(bar);
  ASSERT_TRUE(IsOpen());
  // The record must not be in edit mode yet. Writing the key then has to enter it, and that is
  // what sets off the refusing handler.
  ASSERT_EQ(Data->State(), db::dsBrowse);
  H.Press(win::VK_DOWN);
  ASSERT_EQ(Editor()->Text(), u"Cy");
  Data->SetBeforeEdit([](db::TDataSet*) { throw rtl::Exception(u"The record is locked"); });
  EXPECT_THROW(Editor()->CloseUp(true), rtl::Exception);
  // The handler is removed before the checks, so the later drop-down meets a record that can be
  // edited again.
  Data->SetBeforeEdit(nullptr);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_FALSE(Editor()->DroppedDown());
  EXPECT_FALSE(Box()->Visible());
  // The field's own text is the number 2 and not the name Bob, since i holds only the key.
  EXPECT_EQ(Editor()->Text(), u"2 ");
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "2") << "the key was not written";
  EXPECT_EQ(Data->State(), db::dsBrowse);
  // The editor goes on: the list opens again at the cell's key.
  Editor()->DropDown();
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Shown(Box()->KeyValue()), "2");
}

TEST_F(AxisInplaceEditLists, EnterWithATextNotInTheListLeavesItToTheBar) {
  THookedAxisBarVd* bar = LookupBar();
  bar->SetOnNotInList([](rtl::TObject*, const String&, bool&) {});
  Open(bar);
  // Text and list are made to disagree: the editor says Zed while the box stands on Ann. Enter
  // must not write key 1 for a text the user never chose from the list.
  Editor()->SetText(u"Zed");
  Box()->SetKeyValue(rtl::Variant(1));
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "2") << "nothing written";

  Open(bar);
  // Set after opening, as loading the cell would replace it. It differs from Ann only in case,
  // which is enough to accept the key the box stands on.
  Editor()->SetText(u"ann");
  Box()->SetKeyValue(rtl::Variant(1));
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "1") << "a text the list holds, in any case, is accepted";
}

TEST_F(AxisInplaceEditLists, AcceptingThePickListWritesTheKeyOrTheText) {
  THookedAxisBarVd* keyed = PickBar(true);
  Open(keyed);
  // Index 2 gives the text Cy and the key 3, from the same position in both lists. The plain list
  // in the second half has just the text to write.
  Editor()->PickList()->SetItemIndex(2);
  Editor()->CloseUp(true);
  EXPECT_EQ(Editor()->Text(), u"Cy");
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "3");

  Grid->AxisBars()->Clear();
  THookedAxisBarVd* plain = PickBar();
  Open(plain);
  Editor()->PickList()->SetItemIndex(0);
  Editor()->CloseUp(true);
  EXPECT_EQ(Editor()->Text(), u"Ann");
  EXPECT_EQ(Grid->EditText(), u"Ann");
}

TEST_F(AxisInplaceEditLists, AResizedListKeepsItsSizeInTheBar) {
  THookedAxisBarVd* bar = PickBar();
  Open(bar);
  TPopupListboxFormVd* list = Editor()->PickList();
  // The height is two items plus the border, so that working back from the height gives exactly 2
  // rows.
  list->SetBounds(list->Left(), list->Top(), 230, 2 * list->ItemHeight() + list->GetBorderSize());
  // Set by hand as the size grip would set it. The flag is what marks the new size as the user's
  // own.
  list->SetSizeGripResized(true);
  Editor()->CloseUp(false);
  EXPECT_EQ(bar->DropDownWidth(), 230);
  EXPECT_EQ(bar->DropDownRows(), 2u);

  // The box counts every size change as the user's: the sizes of its own opening are not.
  THookedAxisBarVd* lookup = LookupBar();
  lookup->SetDropDownRows(7);
  lookup->SetDropDownWidth(-1);
  Open(lookup);
  ASSERT_TRUE(IsOpen());
  // Opening cut the list from 7 rows to the 3 there are. If closing took that for the user's
  // doing, the bar would hold 3 from then on and stay short when records are added.
  EXPECT_EQ(Box()->RowCount(), 3);
  Editor()->CloseUp(false);
  EXPECT_EQ(lookup->DropDownRows(), 7u);
  EXPECT_EQ(lookup->DropDownWidth(), -1);
  Open(lookup);
  Box()->SetRowCount(4);
  Box()->SetWidth(310);
  Editor()->CloseUp(false);
  EXPECT_EQ(lookup->DropDownRows(), 4u);
  EXPECT_EQ(lookup->DropDownWidth(), 310);
}

TEST_F(AxisInplaceEditLists, FocusLossAndCancelModeCloseTheList) {
  THookedAxisBarVd* bar = PickBar();
  rtl::Owned<ui::TEdit> other{rtl::Create<ui::TEdit>(nullptr)};
  other->SetParent(Form.get());
  // Placed to the right of the grid, which is 400 wide, so it is a sibling outside the grid and
  // not covered by it.
  other->SetBounds(410, 10, 80, 20);
  H.Pump();
  Open(bar);
  ASSERT_TRUE(IsOpen());
  // The list is a window of its own, so the editor does lose the focus here. It must see where the
  // focus went before it decides to close.
  win::SetFocus(Editor()->PickList()->Handle());
  H.Pump();
  EXPECT_TRUE(IsOpen()) << "the focus went into the list";
  Editor()->SetFocus();
  H.Pump();
  other->SetFocus();
  H.Pump();
  EXPECT_FALSE(Editor()->ListVisible()) << "the focus went elsewhere";

  Open(bar);
  // The message carries the control that caused it. One inside the list must not close the list,
  // or clicking an item would shut it before the item is chosen.
  Grid->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Editor()->PickList()->ListGrid()));
  EXPECT_TRUE(IsOpen()) << "the list's own cancel";
  Grid->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(other.get()));
  EXPECT_FALSE(Editor()->ListVisible()) << "another control's";
  other->SetParent(nullptr);
}

// The grid draws its selection as active only while the focus is inside it: the editor
// is, its list (a popup of its own) and another control are not.
TEST_F(AxisInplaceEditLists, TheGridsSelectionFollowsTheFocusIntoTheEditorItsListAndOut) {
  THookedAxisBarVd* bar = PickBar();
  rtl::Owned<ui::TEdit> other{rtl::Create<ui::TEdit>(nullptr)};
  other->SetParent(Form.get());
  other->SetBounds(410, 10, 80, 20);
  Edit(bar);
  // Whether the step repainted the grid: nothing of it waits for a paint before.
  auto step = [&](const std::function<void()>& Move) {
    // Pending paints are carried out first, so the update region that is found after the move can
    // only come from the move. It is read before the pump, which would paint it and clear it.
    win::UpdateWindow(Grid->Handle());
    Move();
    const bool repainted = win::GetUpdateRect(Grid->Handle(), nullptr, false);
    H.Pump();
    return repainted;
  };
  other->SetFocus();
  H.Pump();
  // The stored state must start as inactive, otherwise moving into the editor would change nothing
  // and repaint nothing.
  ASSERT_FALSE(Gates->StoredSelectionActive());
  EXPECT_TRUE(step([&] { win::SetFocus(Inner()); }));
  EXPECT_TRUE(Gates->StoredSelectionActive()) << "into the editor";
  Editor()->DropDown();
  H.Pump();
  ASSERT_TRUE(IsOpen());
  // The grid turns inactive here although the list belongs to its editor and stays open: only
  // windows inside the grid count.
  EXPECT_TRUE(step([&] { win::SetFocus(Editor()->PickList()->Handle()); }));
  EXPECT_FALSE(Gates->StoredSelectionActive()) << "into the open list";
  EXPECT_TRUE(IsOpen());
  EXPECT_TRUE(step([&] { win::SetFocus(Editor()->Handle()); }));
  EXPECT_TRUE(Gates->StoredSelectionActive()) << "back into the editor";
  EXPECT_TRUE(step([&] { other->SetFocus(); }));
  EXPECT_FALSE(Gates->StoredSelectionActive()) << "out to another control";
  EXPECT_FALSE(Editor()->ListVisible());
  other->SetParent(nullptr);
}

TEST_F(AxisInplaceEditLists, TheWheelTurnsTheOpenListNotTheGrid) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  for (int i = 0; i < 30; ++i) bar->PickList()->Add(u"item " + rtl::IntToStr(100 + i));
  bar->SetDropDownRows(5);
  Open(bar);
  const rtl::Integer row = Grid->Row();
  const rtl::Integer top = Editor()->PickList()->ListGrid()->GetTopIndex();
  // A negative turn scrolls down. It is sent to the inner edit, which has the focus, and has to be
  // passed on to the list, while the grid's row stays put.
  H.Wheel(Inner(), -120);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Grid->Row(), row);
  EXPECT_GT(Editor()->PickList()->ListGrid()->GetTopIndex(), top) << "the list scrolled";
}

// The box goes with its bar; the editor must not keep it as the active list.
TEST_F(AxisInplaceEditLists, AFreedLookupListIsForgottenWithItsOpenState) {
  THookedAxisBarVd* bar = LookupBar();
  Open(bar);
  ASSERT_TRUE(IsOpen());
  // Clearing the bars frees the lookup box while it is open. The editor must drop its pointers and
  // its open state at that moment, as nothing tells it later.
  Grid->AxisBars()->Clear();
  EXPECT_EQ(Editor()->DataList(), nullptr);
  EXPECT_EQ(Editor()->ActiveList(), nullptr);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_FALSE(Editor()->DroppedDown());
  EXPECT_EQ(Editor()->EditStyle(), esSimple);
  // The wheel and Down would both go to an open list. With the box gone they must not be sent
  // there any more.
  H.Wheel(Inner(), -120);
  H.Press(win::VK_DOWN);
  EXPECT_FALSE(Editor()->ListVisible());
  THookedAxisBarVd* again = LookupBar();
  Open(again);
  EXPECT_TRUE(IsOpen()) << "the next list opens";
  EXPECT_EQ(Editor()->DataList(), again->DataListBox());
}

// The columns were rebuilt under an open list: the editor hides and its list with it.
TEST_F(AxisInplaceEditLists, AListOpenWhenItsBarGoesStillCloses) {
  THookedAxisBarVd* bar = PickBar();
  Open(bar);
  TPopupListboxFormVd* list = Editor()->PickList();
  ASSERT_TRUE(list->Visible());
  Grid->AxisBars()->Clear();
  // The editor has lost its bar but still has its list, which belongs to the editor and not to the
  // bar. Closing must therefore work without a bar to report the list's size to.
  ASSERT_EQ(Editor()->GetAxisBar(), nullptr);
  Editor()->Hide();
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_FALSE(Editor()->DroppedDown());
  EXPECT_FALSE(list->Visible());
  // The window itself is asked as well, since the form's own flag could say hidden while the
  // window is still on the screen.
  EXPECT_FALSE(win::IsWindowVisible(list->Handle()));
}

TEST_F(AxisInplaceEditLists, TheRealCalendarOpensAndClosesUnderTheCell) {
  THookedAxisBarVd* bar = Grid->Add(u"d");
  Open(bar);
  ASSERT_NE(Editor()->PopupMonthCalendar(), nullptr);
  // The editor hands out an interface, so the way back to the form is a cast checked at run time.
  auto* calendar = dynamic_cast<TPopupDateTimeCalendarFormVd*>(Editor()->PopupMonthCalendar());
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(IsOpen());
  EXPECT_TRUE(win::IsWindowVisible(calendar->Handle()));
  EXPECT_EQ(calendar->DateTime(), rtl::EncodeDateTime(2026, 3, 4, 5, 6, 0, 0));
  Editor()->CloseUp(false);
  H.Pump();
  EXPECT_FALSE(win::IsWindowVisible(calendar->Handle()));
}

TEST_F(AxisInplaceEditLists, TheRealCalculatorOpensWithTheTextAndClosesUnderTheCell) {
  THookedAxisBarVd* bar = Grid->Add(u"f");
  bar->SetButtonStyle(cbsDropDown);
  Open(bar);
  auto* calculator = dynamic_cast<TPopupCalculatorFormVd*>(Editor()->PopupCalculator());
  ASSERT_NE(calculator, nullptr);
  EXPECT_TRUE(IsOpen());
  EXPECT_TRUE(win::IsWindowVisible(calculator->Handle()));
  EXPECT_DOUBLE_EQ(calculator->Value().AsFloat(), 2.5);
  Editor()->CloseUp(false);
  H.Pump();
  EXPECT_FALSE(win::IsWindowVisible(calculator->Handle()));
}

// --- The list of recent texts.

class AxisInplaceEditMRU : public AxisInplaceEditLists {
 public:
  THookedAxisBarVd* MRUBar() {
    THookedAxisBarVd* bar = Grid->Add(u"s");
    TMRUListVd* mru = bar->MRUList();
    SetLines(mru->Items(), {u"apple", u"apricot", u"banana"});
    mru->SetActive(true);
    Edit(bar);
    Editor()->SetFocus();
    H.Pump();
    // The cell's text is selected as a whole, so the first character typed replaces it and the
    // list is filtered by the typing alone.
    Editor()->SelectAll();
    return bar;
  }
  bool MRUOpen() const { return Editor()->MRUList()->DroppedDown(); }
  rtl::TStrings* Offered() const { return Editor()->MRUListControl()->Items(); }
};

TEST_F(AxisInplaceEditMRU, TypingOpensItFilteredAndEmptyingTheTextClosesIt) {
  MRUBar();
  H.Type(u"ap");
  ASSERT_TRUE(MRUOpen());
  ASSERT_NE(Editor()->MRUListControl(), nullptr);
  EXPECT_TRUE(Editor()->MRUListControl()->Visible());
  // "ap" is the start of apple and apricot but not of banana; the "r" then leaves only apricot.
  EXPECT_EQ(Offered()->Count(), 2);
  EXPECT_EQ(Offered()->Strings(0), u"apple");
  H.Type(u"r");
  EXPECT_EQ(Offered()->Count(), 1) << "refiltered";
  // The list hangs from the bottom of the inner edit, not from that of the whole editor.
  EXPECT_EQ(Editor()->MRUListControl()->Top(), EditorScreenRect().Top + Editor()->CalcCoreControlRect().Bottom);
  // Three presses remove "apr" letter by letter. An empty text closes the list instead of offering
  // everything.
  for (int i = 0; i < 3; ++i) H.Press(win::VK_BACK);
  EXPECT_FALSE(MRUOpen()) << "the text is empty";
  EXPECT_FALSE(Editor()->MRUListControl()->Visible());
  H.Type(u"x");
  EXPECT_FALSE(MRUOpen()) << "nothing to offer";
}

TEST_F(AxisInplaceEditMRU, EnterTakesTheChosenTextAndEscClosesIt) {
  MRUBar();
  H.Type(u"a");
  ASSERT_TRUE(MRUOpen());
  H.Press(win::VK_NEXT);
  EXPECT_GE(Editor()->MRUListControl()->ItemIndex(), 0) << "PgDn went to the list";
  H.Press(win::VK_PRIOR);
  EXPECT_EQ(Editor()->MRUListControl()->ItemIndex(), 0) << "PgUp too";
  // PgUp has left the choice on apple, index 0, so Down moves to apricot, which Enter then writes
  // to both the editor and the grid.
  H.Press(win::VK_DOWN);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(MRUOpen());
  EXPECT_EQ(Editor()->Text(), u"apricot");
  EXPECT_EQ(Grid->EditText(), u"apricot");

  Editor()->SelectAll();
  H.Type(u"b");
  ASSERT_TRUE(MRUOpen());
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(MRUOpen());
  // Esc only closes this list. What was typed stays, unlike with the drop-down lists, where Esc
  // restores the earlier text.
  EXPECT_EQ(Editor()->Text(), u"b");
}

TEST_F(AxisInplaceEditMRU, AnItemPassesTheFilterByItsHeadAndThenByTheBarsHandler) {
  THookedAxisBarVd* bar = MRUBar();
  TMRUListVd* mru = bar->MRUList();
  Editor()->SetText(u"Ap");
  // The handler turns the answer round and notes whose it was.
  rtl::TObject* sender = nullptr;
  // The handler receives the answer of the head comparison and may overrule it, which shows that
  // it runs second and has the last word.
  auto flip = [&](rtl::TObject* Sender, bool& Accept) {
    sender = Sender;
    Accept = !Accept;
  };
  struct Case {
    const char16_t* Item;
    bool CaseSensitive;
    bool Flip;
    bool Accept;
  };
  // The text is "Ap". Ignoring case, apple and AP start with it, but A is too short to. With case,
  // apple fails and Apple passes. The flipped rows turn a yes for apple into a no, and a no for
  // banana into a yes.
  const Case cases[] = {
      {u"apple", false, false, true},  {u"apple", true, false, false}, {u"Apple", true, false, true},
      {u"AP", false, false, true},     {u"A", false, false, false},    {u"banana", false, false, false},
      {u"apple", false, true, false},  {u"banana", true, true, true},
  };
  for (const Case& c : cases) {
    mru->SetCaseSensitive(c.CaseSensitive);
    mru->SetOnFilterItem(c.Flip ? TFilterMRUItemEventVd(flip) : TFilterMRUItemEventVd());
    sender = nullptr;
    // Starts as the opposite of the expected answer, so a filter that leaves it untouched fails
    // the case.
    bool accept = !c.Accept;
    Editor()->FilterMRUItem(c.Item, accept);
    EXPECT_EQ(accept, c.Accept) << rtl::StringToUtf8(c.Item) << (c.CaseSensitive ? " by case" : "")
                                << (c.Flip ? " flipped" : "");
    EXPECT_EQ(sender, c.Flip ? static_cast<rtl::TObject*>(bar) : nullptr);
  }
}

TEST_F(AxisInplaceEditMRU, ItIsNeverOpenWithAnotherList) {
  THookedAxisBarVd* bar = MRUBar();
  // Items the typing does not complete to: the text stays what was typed.
  SetLines(bar->PickList(), {u"pear", u"plum"});
  // The pick list was filled after the editor had opened, so the editor must be reloaded to take
  // on the pick-list style.
  Grid->InvalidateEditor();
  H.Pump();
  ASSERT_EQ(Editor()->EditStyle(), esPickList);
  Editor()->SetFocus();
  H.Pump();
  Editor()->SetText(u"");
  H.Type(u"a");
  ASSERT_TRUE(MRUOpen());
  // Opening the pick list closes the recent texts, and the "p" typed next, for which apple and
  // apricot would match, must not bring them back.
  Editor()->DropDown();
  EXPECT_TRUE(IsOpen());
  EXPECT_FALSE(MRUOpen()) << "opening the list closed it";
  H.Type(u"p");
  EXPECT_FALSE(MRUOpen()) << "not while the list is open";
}

}  // namespace
