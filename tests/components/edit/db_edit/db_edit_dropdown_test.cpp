// Pressing and clicking the edit's buttons: events, drop-down forms, drop-down menus, the
// default action and the closing of an open drop-down.

#include <gtest/gtest.h>

#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/menus.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// A drop-down form that shows nothing: it notes its openings and closes when told.
class TStandInDropDownForm : public ui::TForm, public virtual IDropDownFormVd {
  RTL_CLASS(TStandInDropDownForm, ui::TForm)
 public:
  explicit TStandInDropDownForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  // Static because the edit creates the form from its class name and the test has no pointer to
  // it. The fixture resets Openings but not Last, so Last means something only after an opening in
  // the same test.
  static inline int Openings = 0;
  static inline TStandInDropDownForm* Last = nullptr;

  bool Execute(ui::TControl*, ui::TControl*, TDropDownAlign, TDynVarsVd*) override { return false; }
  bool ReadOnly() override { return FReadOnlyState; }
  // Keeps the parameters and the callback instead of showing anything, so the opening stays
  // pending until the test calls Finish.
  void ExecuteNomodal(const gfx::TRect&, ui::TControl*, TDropDownAlign, TDynVarsVd* DynParams,
                      TDropDownFormSysParams* SysParams, TDropDownFormCallbackProcVd CallbackProc) override {
    ++Openings;
    Last = this;
    FDynParams = DynParams;
    FSysParams = SysParams;
    FCallback = std::move(CallbackProc);
  }
  // Does nothing, so an attempt to close this form from outside leaves the drop-down open; Finish
  // alone ends it.
  void Close() override {}
  void SetReadOnly(bool Value) override { FReadOnlyState = Value; }

  TDynVarsVd* DynParams() const { return FDynParams; }
  // Plays the user's choice by running the stored callback with the same objects the opening
  // handed over. The callback is moved out first, so each opening allows one Finish.
  void Finish(bool Accept) {
    TDropDownFormCallbackProcVd callback = std::move(FCallback);
    callback(this, Accept, FDynParams, FSysParams);
  }

 private:
  bool FReadOnlyState = false;
  TDynVarsVd* FDynParams = nullptr;
  TDropDownFormSysParams* FSysParams = nullptr;
  TDropDownFormCallbackProcVd FCallback;
};

// A form of the library's own kind, made for each opening: it notes what it is handed,
// gives back Picked when accepted, and notes its going.
class TPickDropDownForm : public TCustomDropDownFormVd {
  RTL_CLASS(TPickDropDownForm, TCustomDropDownFormVd)
 public:
  explicit TPickDropDownForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) { Last = this; }
  // Clears Last so that tests can see the form has gone. The comparison keeps an older form's end
  // from wiping the pointer to a newer one.
  void Destroy() override {
    if (Last == this) Last = nullptr;
    TCustomDropDownFormVd::Destroy();
  }
  static inline TPickDropDownForm* Last = nullptr;
  static inline bool FailInit = false;

  // Throws before anything is noted or the inherited start has run, which imitates a form that
  // fails halfway through its opening. Otherwise it needs at least one parameter, since it reads
  // item 0.
  void InitForm(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    if (FailInit) throw rtl::Exception(u"cannot start");
    ReceivedName = DynParams->GetItem(0)->Name();
    ReceivedValue = DynParams->GetItem(0)->Value();
    TCustomDropDownFormVd::InitForm(Host, DynParams);
  }
  // Picked goes into the parameter before the inherited step runs, so that step already sees the
  // new value.
  void ReturnParams(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    DynParams->GetItem(0)->SetValue(Picked);
    TCustomDropDownFormVd::ReturnParams(Host, DynParams);
  }
  // The result is set before Close, because the closing reports acceptance from it: mrOk arrives
  // as true, mrCancel as false.
  void Finish(ui::TModalResult Result) {
    SetModalResult(Result);
    Close();
  }

  String ReceivedName;
  Variant ReceivedValue;
  Variant Picked;
};

// A menu that notes where it was asked to pop up.
class TNotingMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  // Starts at a point no test expects, so a menu that was not popped up fails the position checks.
  ui::TPoint At{-1, -1};
  void Popup(int X, int Y) override { At = {X, Y}; }
};

// Offers two ways to work a button. ClickButton sends a whole mouse click through the harness,
// while Press calls the control's OnDown handler directly, which lets a test act while a posted
// notice is still waiting and lets exceptions come straight back to it.
class DBEditDropDownTest : public DBEditTest {
 protected:
  // The edit finds a form by the class name in its button's parameters, so both classes must be
  // registered before a press. The destructor takes them out again, so the registrations last for
  // one test.
  DBEditDropDownTest() {
    TStandInDropDownForm::Openings = 0;
    rtl::RegisterClass(TStandInDropDownForm::StaticClass());
    rtl::RegisterClass(TPickDropDownForm::StaticClass());
  }
  ~DBEditDropDownTest() override {
    rtl::UnRegisterClass(TStandInDropDownForm::StaticClass());
    rtl::UnRegisterClass(TPickDropDownForm::StaticClass());
  }

  TProbeEdit* MakeWithButton() {
    TProbeEdit* edit = MakeEdit();
    edit->EditButton()->SetVisible(true);
    edit->EditButton()->SetWidth(15);
    return edit;
  }
  static TEditButtonControlVd* Control(TProbeEdit* Edit) {
    return Edit->GetEditButtonControlByEditButton(Edit->EditButton());
  }
  void ClickButton(TProbeEdit* Edit) { H.Click(At(Control(Edit), 5, 5)); }
  // A press of the button as its control reports it, without the queue running.
  static void Press(TProbeEdit* Edit) {
    // OnDown takes both flags by reference; the tests judge the outcome by the edit's state and
    // drop these values.
    bool autoRepeat = false;
    bool handled = false;
    Control(Edit)->OnDown()(Control(Edit), true, autoRepeat, handled);
  }
};

TEST_F(DBEditDropDownTest, AHandledButtonDownStopsTheRoad) {
  TProbeEdit* edit = MakeWithButton();
  edit->OpensDropDown = true;
  edit->SetOnButtonDown([](rtl::TObject*, bool, bool&, bool& Handled) { Handled = true; });
  ClickButton(edit);
  EXPECT_FALSE(edit->DroppedDown());
  // With the handler gone the same click opens the drop-down, which shows that Handled alone had
  // stopped it.
  edit->SetOnButtonDown(nullptr);
  ClickButton(edit);
  EXPECT_TRUE(edit->DroppedDown());
}

TEST_F(DBEditDropDownTest, AFormOpensOnceAndTheClosingPressDoesNotReopenIt) {
  TProbeEdit* edit = MakeWithButton();
  edit->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TStandInDropDownForm");
  ClickButton(edit);
  EXPECT_EQ(TStandInDropDownForm::Openings, 1);
  EXPECT_TRUE(Control(edit)->AlwaysDown());
  ClickButton(edit);
  EXPECT_EQ(TStandInDropDownForm::Openings, 1);

  // The press that closed it finds the edit's notice still waiting.
  TStandInDropDownForm::Last->Finish(false);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  Press(edit);
  EXPECT_EQ(TStandInDropDownForm::Openings, 1);
  // Delivers the waiting notice, after which a press counts as a new request and the count goes to
  // 2.
  H.Pump();
  Press(edit);
  EXPECT_EQ(TStandInDropDownForm::Openings, 2);
  TStandInDropDownForm::Last->Finish(false);
}

TEST_F(DBEditDropDownTest, ARegisteredFormOpensUnderTheEditAndTheAcceptedValueReachesTheField) {
  // One monitor with a work area of 1000 by 800 leaves room below the edit, so the form keeps its
  // plain position and the expected corner does not depend on the real screen.
  H.SetMonitors({{gfx::TRect{0, 0, 1000, 840}, gfx::TRect{0, 0, 1000, 800}, u"one"}});
  TProbeEdit* edit = MakeBound(u"Num");
  edit->EditButton()->SetVisible(true);
  edit->EditButton()->SetWidth(15);
  TDropDownFormCallParamsVd* params = edit->EditButton()->DropDownFormParams();
  params->SetDropDownFormClassName(u"TPickDropDownForm");
  params->SetAlign(daLeft);
  std::vector<bool> closes;
  edit->SetOnCloseDropDownForm([&](ui::TControl*, TEditButtonVd* Button, bool Accept, ui::TCustomForm*, TDynVarsVd*) {
    EXPECT_EQ(Button, edit->EditButton());
    closes.push_back(Accept);
  });

  ClickButton(edit);
  TPickDropDownForm* form = TPickDropDownForm::Last;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Visible());
  // Left and Top are relative to the parent form, so the form converts them to screen coordinates.
  // With daLeft the left edges line up, and the drop-down starts one pixel below the edit.
  const ui::TPoint corner = Form->ClientToScreen({edit->Left(), edit->Top()});
  EXPECT_EQ(form->Left(), corner.X);
  EXPECT_EQ(form->Top(), corner.Y + edit->Height() + 1);
  EXPECT_EQ(form->ReceivedName, u"Num");
  // The parameter carries the field's name and the edit's text, so the number 7 arrives as a
  // string.
  EXPECT_EQ(form->ReceivedValue, Variant(String(u"7")));
  EXPECT_TRUE(Control(edit)->AlwaysDown());

  form->Picked = Variant(9);
  form->Finish(ui::mrOk);
  // The close is completed through the queue, so the form's end and the field's new value are
  // checked after pumping.
  H.Pump();
  // Made for the opening, it goes with it.
  EXPECT_EQ(TPickDropDownForm::Last, nullptr);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  EXPECT_EQ(Field(u"Num")->AsInteger(), 9);
  // Back in browse state, the accepted value has been posted and the row is not left in edit mode.
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(edit->Text(), u"9");

  ClickButton(edit);
  form = TPickDropDownForm::Last;
  ASSERT_NE(form, nullptr);
  // Picked is set although the form is cancelled, so a value of 11 in the field would show that a
  // cancelled choice leaked through; it must stay 9.
  form->Picked = Variant(11);
  form->Finish(ui::mrCancel);
  H.Pump();
  EXPECT_EQ(TPickDropDownForm::Last, nullptr);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  EXPECT_EQ(Field(u"Num")->AsInteger(), 9);
  EXPECT_EQ(closes, (std::vector<bool>{true, false}));
}

TEST_F(DBEditDropDownTest, AClickOnTheButtonThatClosesAnOpenFormDoesNotReopenIt) {
  TProbeEdit* edit = MakeWithButton();
  edit->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TPickDropDownForm");
  ClickButton(edit);
  ASSERT_NE(TPickDropDownForm::Last, nullptr);
  ASSERT_TRUE(TPickDropDownForm::Last->Visible());
  // The click takes the activation from the form, which closes; its notice is still
  // waiting when the press reaches the button.
  ClickButton(edit);
  H.Pump();
  EXPECT_EQ(TPickDropDownForm::Last, nullptr);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  EXPECT_FALSE(edit->DroppedDown());
  // The next click opens it again.
  ClickButton(edit);
  ASSERT_NE(TPickDropDownForm::Last, nullptr);
  EXPECT_TRUE(TPickDropDownForm::Last->Visible());
  TPickDropDownForm::Last->Finish(ui::mrCancel);
  H.Pump();
}

TEST_F(DBEditDropDownTest, AFormThatCannotOpenLeavesNothingBehind) {
  TProbeEdit* edit = MakeBound(u"Num");
  edit->EditButton()->SetVisible(true);
  edit->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TPickDropDownForm");
  TPickDropDownForm::FailInit = true;
  // FailInit is static and would make later tests fail to open their forms, so it is restored
  // however this test ends.
  rtl::ScopeExit restore([] { TPickDropDownForm::FailInit = false; });
  EXPECT_THROW(Press(edit), rtl::Exception);
  // The form made for the opening goes, the button is not held, and the opening's
  // objects are freed (the leak check sees them otherwise).
  EXPECT_EQ(TPickDropDownForm::Last, nullptr);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
}

TEST_F(DBEditDropDownTest, AnUnknownFormClassIsReported) {
  TProbeEdit* edit = MakeWithButton();
  edit->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TNoSuchForm");
  edit->SetFocus();
  try {
    Press(edit);
    // Reached only when the press throws nothing; FAIL then ends the test.
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Class 'TNoSuchForm' is not registered");
  }
}

TEST_F(DBEditDropDownTest, AnEditBoundToNothingTakesTheAcceptedValue) {
  TProbeEdit* edit = MakeWithButton();
  edit->SetText(u"old");
  edit->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TStandInDropDownForm");
  ClickButton(edit);
  TStandInDropDownForm* form = TStandInDropDownForm::Last;
  // Without a field there is still one parameter, filled from the edit's own text.
  ASSERT_EQ(form->DynParams()->Count(), 1);
  EXPECT_EQ(form->DynParams()->GetItem(0)->Value(), Variant(String(u"old")));
  form->DynParams()->GetItem(0)->SetValue(Variant(String(u"picked")));
  // No dataset to put in edit mode, and no error box.
  form->Finish(true);
  EXPECT_EQ(edit->Text(), u"picked");
  // The value must reach the data link as well as the visible text.
  EXPECT_EQ(edit->DataLink()->DataIndependentValue, Variant(String(u"picked")));
}

TEST_F(DBEditDropDownTest, ADropdownMenuPopsUpUnderTheButton) {
  TProbeEdit* edit = MakeWithButton();
  auto* menu = rtl::Create<TNotingMenu>(Owner);
  edit->EditButton()->SetDropdownMenu(menu);
  ClickButton(edit);
  // By default the menu opens at the button's bottom left corner in screen coordinates; paRight
  // moves the point to the bottom right corner, a button's width further on.
  EXPECT_EQ(menu->At, Control(edit)->ClientToScreen({0, Control(edit)->Height()}));
  menu->SetAlignment(ui::paRight);
  ClickButton(edit);
  EXPECT_EQ(menu->At, Control(edit)->ClientToScreen({Control(edit)->Width(), Control(edit)->Height()}));
  // A menu freed elsewhere leaves no reference behind.
  rtl::Free(menu);
  EXPECT_EQ(edit->EditButton()->DropdownMenu(), nullptr);
}

TEST_F(DBEditDropDownTest, TheNextClickClosesAnOpenDropDownButAReleaseOutsideDoesNot) {
  TProbeEdit* edit = MakeWithButton();
  edit->OpensDropDown = true;
  ClickButton(edit);
  EXPECT_TRUE(edit->DroppedDown());
  // Drops the opening's own entries, so the next check sees what the second click logs and nothing
  // else.
  Events.clear();
  // The probe ignores a press while it is dropped down, so the close comes from the completed
  // click, and it must come once and without accepting.
  ClickButton(edit);
  EXPECT_FALSE(edit->DroppedDown());
  EXPECT_EQ(Events, std::vector<std::string>{"CloseUp(false)"});

  const ui::TPoint inside = At(Control(edit), 5, 5);
  H.MouseDown(inside);
  // The release lands 100 pixels away from the press, well off the button, so no click completes
  // and the drop-down opened by the press stays.
  H.MouseUp({inside.X + 100, inside.Y + 100});
  EXPECT_TRUE(edit->DroppedDown());
  // The flag must be down again even though no click followed the press.
  EXPECT_FALSE(edit->FNoClickCloseUp);
}

}  // namespace
