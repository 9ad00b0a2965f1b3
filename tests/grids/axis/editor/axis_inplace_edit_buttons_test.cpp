// The axis grid's in-place editor and its buttons: where the box lies, which button
// carries the default action, what a press of an up/down button or of a drop-down form's
// button does, the shortcuts that press buttons, and what the mouse does elsewhere in the
// editor: a double click in the text, a press on the frame around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/ui/edit.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"
#include "tests/grids/axis/stand_in_drop_down_form.h"

using rtl::String;
using namespace vd;
using vd_test::THookedAxisBarVd;

namespace {

// Drives the axis grid's in-place editor through a headless window: a test adds bars, styles their
// buttons, calls Edit to load a cell, then clicks, types or posts messages and reads back the
// editor, the field or the grid's log. The helpers reach the buttons through the editor's box, so
// they need a cell loaded by Edit first. Buttons are set up before Edit, and a test that changes
// them afterwards calls Edit again before looking at the result. The dataset and the grid last for
// a whole test, so the loops over cases undo what the previous pass left before they go on.
class AxisInplaceEditButtons : public vd_test::AxisGridEditorGates {
 public:
  // Closes whatever is still dropped down while the base fixture's members are alive, since those
  // are destroyed only after this body. The check covers a test that ends without an editor.
  ~AxisInplaceEditButtons() override {
    if (Editor() != nullptr) Editor()->CloseUp(false);
  }
  TEditButtonsBoxVd* Box() const { return Editor()->ButtonsBox(); }
  // Line counts along the box's controls, with the main button at 0 when it shows and the extra
  // buttons after it. The index is not checked here, so the caller must know how many buttons the
  // edited bar has.
  TEditButtonControlVd* Control(int Line) const {
    return Box()->BtnCtlList()[static_cast<std::size_t>(Line)].EditButtonControl;
  }
  // A click on a line's control, in its upper or lower quarter.
  void ClickButton(int Line, bool Lower = false) {
    TEditButtonControlVd* control = Control(Line);
    // Quarters keep the point well away from the middle, where an up/down button changes from one
    // half to the other: a control 20 high is hit at 5 or at 15.
    const int y = Lower ? control->Height() * 3 / 4 : control->Height() / 4;
    H.Click(Box()->Handle(), win::TPoint{control->Left() + control->Width() / 2, control->Top() + y});
  }
  // Gives screen coordinates, which the separate MouseDown and MoveTo calls take, while
  // ClickButton passes a point relative to the box's window.
  win::TPoint ControlCentre(int Line) const {
    TEditButtonControlVd* control = Control(Line);
    return control->ClientToScreen(win::TPoint{control->Width() / 2, control->Height() / 2});
  }
  // A pick-list cell over s: a, abc, z.
  THookedAxisBarVd* PickBar() {
    // The record's s holds abc, the middle item, so a step in either direction has somewhere to go
    // and a pick of z shows as a change.
    THookedAxisBarVd* bar = Grid->Add(u"s");
    SetLines(bar->PickList(), {u"a", u"abc", u"z"});
    return bar;
  }
  // Throws away whatever close notices the tests left for the editor.
  void DrainNotices() {
    win::MSG msg{};
    // WM_USER as both ends of the range, together with the editor's handle, limits the removal to
    // that one message of that one window; other queued input stays where it is.
    while (win::PeekMessage(msg, Editor()->Handle(), win::WM_USER, win::WM_USER, win::PM_REMOVE)) {
    }
  }
};

TEST_F(AxisInplaceEditButtons, TheBoxLiesAlongTheRightEdgeOrTheLeftRightToLeftAndTheEditBesideIt) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->SetButtonStyle(cbsEllipsis);
  TEditButtonVd* extra = s->EditButtons()->Add();
  // A fixed width for the extra button lets the total be checked as the main button's width plus
  // 15.
  extra->SetWidth(15);
  Edit(s);
  const int w = Editor()->Width();
  const int h = Editor()->Height();
  const int buttons = Box()->ButtonsWidth();
  ASSERT_EQ(Box()->ButtonsCount(), 2);
  EXPECT_EQ(buttons, Control(0)->Width() + 15);
  EXPECT_TRUE(Box()->Visible());
  EXPECT_EQ(Box()->BoundsRect(), (gfx::TRect{w - buttons, 0, w, h}));
  EXPECT_LT(Control(0)->Left(), Control(1)->Left()) << "the main button first";
  EXPECT_EQ(Editor()->ButtonsWidth(), buttons);
  // The edit keeps 3 pixels free on the left, 2 above and 2 before the box. With a width of 100
  // and buttons of 32, the box spans 68 to 100 and the edit 3 to 66.
  EXPECT_EQ(Editor()->EditCoreControl()->BoundsRect(), (gfx::TRect{3, 2, w - 2 - buttons, h}));

  Editor()->SetBiDiMode(ui::bdRightToLeft);
  // The bounds are laid out anew before they are read, because the mode has changed under a cell
  // that is already loaded.
  Editor()->UpdateCoreControlBounds();
  EXPECT_EQ(Box()->BoundsRect(), (gfx::TRect{0, 0, buttons, h}));
  EXPECT_GT(Control(0)->Left(), Control(1)->Left()) << "the main button at the outer edge";
  // The box's width now moves the left edge instead of the right: with the same 100 and 32, the
  // edit spans 35 to 98.
  EXPECT_EQ(Editor()->EditCoreControl()->BoundsRect(), (gfx::TRect{3 + buttons, 2, w - 2, h}));
  Editor()->SetBiDiMode(ui::bdLeftToRight);

  // No button shows: the box hides and the edit reaches the frame.
  s->SetButtonStyle(cbsNone);
  // Both buttons have to go, the main one by its style and the extra one by its visibility, for
  // the box to have nothing left to show.
  extra->SetVisible(false);
  Edit(s);
  EXPECT_FALSE(Box()->Visible());
  EXPECT_EQ(Editor()->ButtonsWidth(), 0);
  EXPECT_EQ(Editor()->EditCoreControl()->BoundsRect(), (gfx::TRect{3, 2, w - 2, h}));
}

TEST_F(AxisInplaceEditButtons, TheEditedBarHoldsTheMainButtonDownUntilTheNextCell) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  THookedAxisBarVd* i = Grid->Add(u"i");
  s->SetButtonStyle(cbsEllipsis);
  Edit(s);
  i->SetEditButtonPressed(true);
  EXPECT_FALSE(Control(0)->AlwaysDown()) << "another bar's write is ignored";
  s->SetEditButtonPressed(true);
  EXPECT_TRUE(Control(0)->AlwaysDown());
  EXPECT_TRUE(s->EditButtonPressed());
  EXPECT_FALSE(i->EditButtonPressed());
  // Loading the same cell again is enough for the release; the editor need not move to another
  // bar.
  Edit(s);
  EXPECT_FALSE(s->EditButtonPressed()) << "loading a cell releases it";
}

TEST_F(AxisInplaceEditButtons, ABarThatAsksNoStyleTakesItFromItsFirstVisibleButton) {
  // The main button is hidden (cbsNone); the one extra button decides.
  enum Setup { Plain, Picks, Lookup, LookupOnReadOnlyGrid, ReadOnlyBar, Hidden };
  struct Case {
    const char16_t* Field;
    TEditButtonStyleVd Button;
    Setup With;
    TEditStyle Style;
  };
  // A drop-down button gets its style from what the bar can drop: a pick list, a date field's
  // calendar or a lookup list, and with none of these the editor stays simple. A read-only bar
  // takes the calendar away and a read-only grid the lookup list. A hidden button lends no style.
  const std::vector<Case> cases{
      {u"s", ebsEllipsisVd, Plain, esEllipsis},
      {u"i", ebsUpDownVd, Plain, esUpDown},
      {u"i", ebsAltUpDownVd, Plain, esAltUpDown},
      {u"s", ebsGlyphVd, Plain, esSimple},
      {u"s", ebsPlusVd, Plain, esSimple},
      {u"s", ebsDropDownVd, Plain, esSimple},
      {u"s", ebsDropDownVd, Picks, esPickList},
      {u"s", ebsAltDropDownVd, Picks, esPickList},
      {u"d", ebsDropDownVd, Plain, esDateCalendar},
      {u"d", ebsDropDownVd, ReadOnlyBar, esSimple},
      {u"i", ebsDropDownVd, Lookup, esLookupDataList},
      {u"i", ebsDropDownVd, LookupOnReadOnlyGrid, esSimple},
      {u"s", ebsEllipsisVd, Hidden, esSimple},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    // Written on each pass, not only when true, so the read-only grid of one case does not carry
    // over into the next.
    Grid->SetReadOnly(c.With == LookupOnReadOnlyGrid);
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(c.Field);
    if (c.With == Lookup || c.With == LookupOnReadOnlyGrid) LookUpCustomers(bar);
    if (c.With == Picks) SetLines(bar->PickList(), {u"abc", u"x"});
    if (c.With == ReadOnlyBar) bar->SetReadOnly(true);
    bar->SetButtonStyle(cbsNone);
    TEditButtonVd* button = bar->EditButtons()->Add();
    button->SetStyle(c.Button);
    button->SetVisible(c.With != Hidden);
    Edit(bar);
    EXPECT_EQ(Editor()->EditStyle(), c.Style) << "case " << n;
  }
}

TEST_F(AxisInplaceEditButtons, OneButtonAtMostCarriesTheDefaultAction) {
  enum Handler { None, OnClick, OnDown };
  struct Case {
    bool MainShows;
    Handler Main;
    std::vector<Handler> Extras;
    int Carrier;  // -1 none, 0 the main button, i the extra button i
  };
  // The carrier is the first visible button with neither a click nor a down handler. In the third
  // case the main button has a down handler and the first extra a click handler, so the second
  // extra, index 2, carries it. In the fifth every visible button has a handler, so none does.
  const std::vector<Case> cases{
      {true, None, {None}, 0},
      {true, OnClick, {None, None}, 1},
      {true, OnDown, {OnClick, None}, 2},
      {false, None, {None}, 1},
      {false, None, {OnDown, OnClick}, -1},
      {false, None, {}, -1},
  };
  // The handlers are empty because only their being assigned matters here; no button is pressed in
  // this test.
  const TButtonClickEventVd click = [](rtl::TObject*, bool&) {};
  const TButtonDownEventVd down = [](rtl::TObject*, bool, bool&, bool&) {};
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(u"s");
    bar->SetButtonStyle(c.MainShows ? cbsEllipsis : cbsNone);
    if (c.Main == OnClick) bar->SetOnEditButtonClick(click);
    if (c.Main == OnDown) bar->SetOnEditButtonDown(down);
    // The main button goes in at index 0 even when it is hidden, so that positions match Carrier
    // and a hidden main button is checked to answer false.
    std::vector<TEditButtonVd*> buttons{bar->EditButton()};
    for (Handler handler : c.Extras) {
      TEditButtonVd* extra = bar->EditButtons()->Add();
      if (handler == OnClick) extra->SetOnClick(click);
      if (handler == OnDown) extra->SetOnDown(down);
      buttons.push_back(extra);
    }
    Edit(bar);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      EXPECT_EQ(buttons[i]->DefaultAction(), static_cast<int>(i) == c.Carrier) << "case " << n << ", button " << i;
  }
}

TEST_F(AxisInplaceEditButtons, AnUpDownButtonStepsUpAboveAndDownBelowAndAListForwardBelow) {
  THookedAxisBarVd* i = Grid->Add(u"i");
  THookedAxisBarVd* s = Grid->Add(u"s");
  SetLines(s->PickList(), {u"a", u"abc", u"z"});
  for (THookedAxisBarVd* bar : {i, s}) {
    bar->SetButtonStyle(cbsUpDown);
    // A list counts only exactly 1 as forward: any other increment used to step it
    // backward from both halves.
    bar->SetIncrement(2);
  }
  struct Case {
    THookedAxisBarVd* Bar;
    bool Lower;
    const char* Value;
  };
  // The integer starts at 5 and moves by the increment of 2, to 7 above and 3 below. The list
  // starts at abc and goes one item whatever the increment: z from the lower half, a from the
  // upper.
  const std::vector<Case> cases{
      {i, false, "7"}, {i, true, "3"}, {s, true, "z"}, {s, false, "a"},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    // Drops the previous case's step, so that each pass starts from the stored value and the cases
    // do not add up.
    Data->Cancel();
    Edit(c.Bar);
    ASSERT_EQ(Editor()->EditStyle(), esUpDown);
    ClickButton(0, c.Lower);
    EXPECT_EQ(rtl::StringToUtf8(c.Bar->Field()->Text()), c.Value) << "case " << n;
  }

  // A typed number is handed to the grid to write before the value steps.
  auto updates = [&] { return std::count(Grid->Log.begin(), Grid->Log.end(), "UpdateData"); };
  Data->Cancel();
  Grid->Logging = true;
  Edit(i);
  // Cleared after Edit, so that only calls made by the click are counted and not those made while
  // the cell was loading.
  Grid->Log.clear();
  ClickButton(0);
  EXPECT_EQ(updates(), 0) << "nothing typed";
  Data->Cancel();
  Edit(i);
  // Selecting the text first makes the typed 9 replace the 5 instead of joining it.
  Editor()->SelectAll();
  H.Type(u"9");
  Grid->Log.clear();
  ClickButton(0);
  EXPECT_EQ(updates(), 1);
}

TEST_F(AxisInplaceEditButtons, ADoubleClickInTheTextStepsTheValueOfABarThatAsksForIt) {
  THookedAxisBarVd* i = Grid->Add(u"i");
  THookedAxisBarVd* s = Grid->Add(u"s");
  SetLines(s->PickList(), {u"a", u"abc", u"z"});
  struct Case {
    THookedAxisBarVd* Bar;
    bool NextVal;
    int Shift;
    const char* Value;
  };
  // A plain double click goes forward, from 5 to 6 or from abc to z, and Shift turns it back, to 4
  // or a. The third case leaves the option off and the value stays 5.
  const std::vector<Case> cases{
      {i, true, 0, "6"},      {i, true, win::headless::ksShift, "4"}, {i, false, 0, "5"},
      {s, true, 0, "z"},      {s, true, win::headless::ksShift, "a"},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    Data->Cancel();
    c.Bar->SetDblClickNextVal(c.NextVal);
    Edit(c.Bar);
    const win::TPoint at = Editor()->EditCoreControl()->ClientToScreen(win::TPoint{4, 4});
    // Two clicks at the same point make the double click, and Shift is held through both of them.
    H.Click(at, win::mkLeft, c.Shift);
    H.Click(at, win::mkLeft, c.Shift);
    EXPECT_EQ(rtl::StringToUtf8(c.Bar->Field()->Text()), c.Value) << "case " << n;
  }
}

TEST_F(AxisInplaceEditButtons, APressOnTheFrameAroundTheTextFocusesTheTextAndNeverReachesTheGrid) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  // A second control takes the focus away from the editor, so the check below proves that the
  // press brought it back.
  rtl::Owned<ui::TEdit> other{rtl::Create<ui::TEdit>(nullptr)};
  other->SetParent(Form.get());
  other->SetBounds(410, 10, 80, 20);
  Edit(s);
  int gridDowns = 0;
  Grid->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++gridDowns; });
  other->SetFocus();
  H.Pump();
  // Left of the inner edit, inside the editor's window.
  ASSERT_GT(Editor()->EditCoreControl()->Left(), 1);
  // x = 1 lies in the strip left of the inner edit, which the assertion above guarantees, so the
  // editor's own window receives the press.
  H.Click(Editor()->Handle(), win::TPoint{1, Editor()->Height() / 2});
  EXPECT_TRUE(Editor()->EditCoreControl()->Focused());
  EXPECT_EQ(gridDowns, 0);
  // Takes the edit off the form before its owner here destroys it at the end of the scope.
  other->SetParent(nullptr);
}

TEST_F(AxisInplaceEditButtons, APressOpensTheListItsOwnClickLeavesItOpenAndTheNextClickClosesIt) {
  Edit(PickBar());
  ASSERT_EQ(Editor()->EditStyle(), esPickList);
  ClickButton(0);
  EXPECT_TRUE(Editor()->DroppedDown());
  EXPECT_TRUE(Editor()->ListVisible());
  EXPECT_TRUE(Control(0)->AlwaysDown()) << "the button shows the open list";
  EXPECT_FALSE(Editor()->NoClickCloseUp());
  ClickButton(0);
  EXPECT_FALSE(Editor()->DroppedDown());
  EXPECT_FALSE(Control(0)->AlwaysDown());

  // Released off the button, the press that opened the list is taken back, not the list.
  H.MouseDown(ControlCentre(0));
  // The flag is set from the press that opened the list until its release, and tells the editor
  // that this click must not close what it has just opened. Once it is cleared, the next click
  // closes the list as usual.
  EXPECT_TRUE(Editor()->NoClickCloseUp());
  H.MouseUp(Editor()->ClientToScreen(win::TPoint{2, 2}));
  EXPECT_TRUE(Editor()->DroppedDown());
  EXPECT_FALSE(Editor()->NoClickCloseUp());
  ClickButton(0);
  EXPECT_FALSE(Editor()->DroppedDown());
}

TEST_F(AxisInplaceEditButtons, APressDraggedIntoTheOpenListPicksFromIt) {
  Edit(PickBar());
  H.MouseDown(ControlCentre(0));
  ASSERT_TRUE(Editor()->ListVisible());
  ui::TWinControl* list = Editor()->ActiveList();
  // Still over the button: the button keeps the mouse.
  H.MoveTo(win::TPoint{ControlCentre(0).X, ControlCentre(0).Y + 1});
  EXPECT_TRUE(Control(0)->MouseCapture());
  H.StartLog();
  const int itemHeight = Editor()->PickList()->ItemHeight();
  // Aims at the middle of the third row, index 2: with rows 16 high, y is 32 + 8 = 40.
  const win::TPoint third = list->ClientToScreen(win::TPoint{5, itemHeight * 2 + itemHeight / 2});
  H.MoveTo(third);
  EXPECT_FALSE(Control(0)->MouseCapture()) << "the button let go";
  // The log starts after the real press on the button, and the mouse is not pressed again, so the
  // one WM_LBUTTONDOWN found at the list comes from the hand-over during the move.
  EXPECT_EQ(H.Messages(Editor()->PickList()->ListGrid()->Handle(), {win::WM_LBUTTONDOWN}).size(), 1u)
      << "the list's rows were pressed";
  H.StopLog();
  H.MouseUp(third);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_EQ(Editor()->Text(), u"z") << "the release in the list picked the item under it";
}

TEST_F(AxisInplaceEditButtons, AFormsCloseNoticeIsPendingOnlyForTheEditorsWindowAndItsButton) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->SetButtonStyle(cbsDropDown);
  TEditButtonVd* extra = s->EditButtons()->Add();
  Edit(s);
  const win::HWND wnd = Editor()->Handle();
  const auto editor = reinterpret_cast<win::LPARAM>(Editor());
  const auto button = reinterpret_cast<win::LPARAM>(extra);
  struct Case {
    win::WPARAM WParam;
    win::LPARAM LParam;
    TEditButtonVd* Asked;
    bool MainHeldDown;
    bool Pending;
  };
  // The notice's LParam says whose form closed: the extra button's own pointer for an extra
  // button, the editor's pointer for the main one, which is asked about with nullptr. Window,
  // pointer and question must agree, and a control that is held down has nothing pending even when
  // they do.
  const std::vector<Case> cases{
      {0, 0, extra, false, false},  // nothing queued
      {wnd, button, extra, false, true},
      {wnd, button, s->EditButton(), false, false},
      {wnd, editor, nullptr, false, true},
      {wnd, editor, extra, false, false},
      {wnd + 1, button, extra, false, false},  // another window's
      {wnd, button, extra, true, false},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    // Empties the queue first, so a notice posted for one case cannot answer for the next.
    DrainNotices();
    if (c.WParam != 0) win::PostMessage(wnd, win::WM_USER, c.WParam, c.LParam);
    Control(0)->SetAlwaysDown(c.MainHeldDown);
    EXPECT_EQ(Editor()->DropDownFormClosePending(Control(0), c.Asked), c.Pending) << "case " << n;
  }
  Control(0)->SetAlwaysDown(false);
  DrainNotices();
}

TEST_F(AxisInplaceEditButtons, AFormOpenedFromTheEditorTakesItsTextAndReturnsTheValueThroughIt) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->SetButtonStyle(cbsDropDown);
  auto* form = rtl::Create<vd_test::TParamsStandInForm>(Form.get());
  // The form is tied to the main button's parameters; DynParams on it is then the test's sign of
  // whether it is open, null meaning it is not.
  s->EditButton()->DropDownFormParams()->SetDropDownForm(form);
  Edit(s);
  Editor()->SetText(u"typed");
  ClickButton(0);
  ASSERT_NE(form->DynParams(), nullptr) << "the press opened the form";
  EXPECT_EQ(rtl::VarToStr(form->DynParams()->GetItem(0)->Value()), u"typed");
  EXPECT_TRUE(Control(0)->AlwaysDown());

  form->DynParams()->GetItem(0)->SetValue(rtl::Variant(String(u"back")));
  form->Finish(true);
  EXPECT_EQ(Editor()->Text(), u"back");
  EXPECT_EQ(F(u"s")->AsString(), u"back");
  EXPECT_FALSE(Control(0)->AlwaysDown());

  // The press that closed it comes while its notice still waits: it does not open it again.
  bool autoRepeat = false;
  bool handled = false;
  // Goes straight to the editor's press handler, so the result depends on the queue alone. The two
  // calls are the same except for the notice drained between them: the first is swallowed, the
  // second opens the form.
  Editor()->ButtonsBoxDown(Control(0), true, autoRepeat, handled);
  EXPECT_EQ(form->DynParams(), nullptr);
  DrainNotices();
  Editor()->ButtonsBoxDown(Control(0), true, autoRepeat, handled);
  EXPECT_NE(form->DynParams(), nullptr) << "a later press does";
  // Closes the form opened by the last call and removes its notice, so neither is left for the
  // teardown.
  form->Finish(false);
  DrainNotices();
}

TEST_F(AxisInplaceEditButtons, AFormsValueBecomesTheEditorTextWhichTheBarWritesAsText) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->SetButtonStyle(cbsDropDown);
  std::vector<std::pair<String, bool>> writes;
  // Records the text and the UseText flag as the bar hands them over and changes neither, so the
  // write itself goes on as it would without a handler.
  s->SetOnUpdateData(TColCellUpdateDataEventVd(
      [&writes](rtl::TObject*, String& Text, rtl::Variant&, bool& UseText, bool&) { writes.emplace_back(Text, UseText); }));
  Edit(s);
  auto* params = dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(s->EditButton()->DropDownFormParams());
  ASSERT_NE(params, nullptr);
  // Connects the parameters to the editor by hand, so reading and writing the value can be tested
  // with no form open. It is set back to null once the writes are done.
  params->FEditControl = Editor();
  Editor()->SetText(u"typed");
  rtl::Variant direct;
  Editor()->GetTextAsVariant(direct);
  EXPECT_EQ(direct, rtl::Variant(String(u"typed")));
  EXPECT_EQ(params->GetVarValue(), direct) << "the form starts from the editor's own answer";

  // The dataset is put into edit mode before the values are written to the field.
  Data->Edit();
  // An integer goes in to show the conversion: 7 reaches the bar as the text 7, and Null below as
  // an empty text.
  params->SetVarValue(rtl::Variant(7));
  Editor()->SetTextFromVariant(rtl::Variant::Null());
  params->FEditControl = nullptr;
  EXPECT_EQ(writes, (std::vector<std::pair<String, bool>>{{u"7", true}, {u"", true}}))
      << "the bar writes the editor's text, never the variant";
  EXPECT_EQ(Editor()->Text(), u"");
  EXPECT_EQ(F(u"s")->AsString(), u"");
}

TEST_F(AxisInplaceEditButtons, TheSpecialRowsShortcutSetsItsValueInALookupCell) {
  Put(u"i", rtl::Variant(1));
  THookedAxisBarVd* i = Grid->Add(u"i");
  LookUpCustomers(i);
  TSpecRowVd* row = i->DropDownSpecRow();
  row->SetShowIfNotInKeyList(false);
  row->SetCellsText(u"(nobody)");
  row->SetValue(rtl::Variant(0));
  row->SetVisible(true);
  Edit(i);
  ASSERT_EQ(Editor()->Text(), u"Ann");
  // The row's shortcut is not set in this test, so Alt+Delete is the one it has by default.
  H.Press(win::VK_DELETE, win::headless::ksAlt);
  EXPECT_EQ(Editor()->Text(), u"(nobody)");
  // All 8 characters of (nobody) are selected, as the key sets the whole text at once.
  EXPECT_EQ(Editor()->SelLength(), 8);
  EXPECT_EQ(Grid->EditText(), u"(nobody)");
  // The key is the special row's own value, 0, in place of the 1 that stood for Ann.
  EXPECT_EQ(vd_test::Shown(Grid->EditKeyValue()), "0");

  // Outside a lookup cell the shortcut is nobody's.
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->DropDownSpecRow()->SetCellsText(u"(none)");
  s->DropDownSpecRow()->SetVisible(true);
  Edit(s);
  H.Press(win::VK_DELETE, win::headless::ksAlt);
  EXPECT_EQ(Editor()->Text(), u"abc");
}

TEST_F(AxisInplaceEditButtons, AnExtraButtonsShortcutPressesAndClicksItsControl) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  std::vector<std::string> events;
  TEditButtonVd* first = s->EditButtons()->Add();
  TEditButtonVd* second = s->EditButtons()->Add();
  // Both buttons get the same shortcut on purpose, to show which of them answers it.
  for (auto [button, name] : {std::pair{first, std::string("first")}, std::pair{second, std::string("second")}}) {
    button->SetShortCut(ui::scCtrl | 'K');
    // The name is copied into the handler because the loop's variable is gone by the time the key
    // is pressed; events outlives the presses and is taken by reference.
    button->SetOnDown([&events, name = name](rtl::TObject*, bool, bool&, bool&) { events.push_back(name + " down"); });
    button->SetOnClick([&events, name = name](rtl::TObject*, bool&) { events.push_back(name + " click"); });
  }
  Edit(s);
  H.Press('K', win::headless::ksCtrl);
  EXPECT_EQ(events, (std::vector<std::string>{"first down", "first click"})) << "the first with the shortcut";
  EXPECT_EQ(Editor()->Text(), u"abc");

  events.clear();
  // Only the first button is disabled. The second still has the same shortcut and is enabled, yet
  // it is not pressed in its place.
  first->SetEnabled(false);
  Edit(s);
  H.Press('K', win::headless::ksCtrl);
  EXPECT_TRUE(events.empty()) << "a disabled button is not pressed";
}

}  // namespace
