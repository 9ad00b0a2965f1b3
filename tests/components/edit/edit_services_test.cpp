// The edits' shared services: variant text, the buttons' default action through the memo
// editor, and the unit's one start.

#include "components/edit/edit_services.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "components/edit/check_box/db_check_box.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/number/number_edit.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/editors/memo_edit_form.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// An array has no single text and null has no value; both give an empty string instead of a
// conversion error, so callers need not check first.
TEST(VarToStrSafe, ArraysAndNullGiveNoText) {
  EXPECT_EQ(VarToStrSafeVd(rtl::VarArrayOf({Variant(1), Variant(2)})), u"");
  EXPECT_EQ(VarToStrSafeVd(Variant::Null()), u"");
  EXPECT_EQ(VarToStrSafeVd(Variant(5)), u"5");
}

// The start has already run when the test begins, which the default action, the editor class and
// the registered classes show. A second call must not overwrite what a program has set since.
TEST(DBEditsUnit, StartsOnce) {
  const int width = DefaultEditButtonWidth;
  EXPECT_EQ(DefaultEditButtonActionProcVd, &DefaultEditButtonActionVd);
  EXPECT_EQ(MemoEditFormClassVd, TMemoEditWinVd::StaticClass());
  // Forms name the published editors in their text.
  EXPECT_EQ(rtl::GetClass(u"TDBNumberEditVd"), TDBNumberEditVd::StaticClass());
  EXPECT_EQ(rtl::GetClass(u"TDBCheckBoxVd"), TDBCheckBoxVd::StaticClass());
  // -1 serves as a mark: a start that ran again would replace it. The width is global, so the
  // saved value is put back for the tests that follow.
  DefaultEditButtonWidth = -1;
  InitializeDBEditsVd();
  EXPECT_EQ(DefaultEditButtonWidth, -1);
  DefaultEditButtonWidth = width;
}

// The memo editor as the edit sees it: a drop-down form class whose one shared instance
// edits plain texts. Lines stands for its text box; the test acts as the user.
class TMemoStandInForm : public TCustomDropDownFormVd {
 public:
  // The library asks the form class, not an object, for the shared instance. Answering with Shared
  // leads it to the test's own form, and a null Shared means that there is no editor.
  struct TClassOps : TCustomDropDownFormVd::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override { return Shared; }
  };
  RTL_CLASS_WITH_OPS(TMemoStandInForm, TCustomDropDownFormVd, TClassOps)
 public:
  explicit TMemoStandInForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  static inline TMemoStandInForm* Shared = nullptr;

  // Keeps a copy of the names and values passed in, since the parameters are gone from the form
  // after the call. The first one fills Lines; with no parameters Lines is empty.
  void InitForm(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    ++Openings;
    Received.clear();
    for (int i = 0; i < DynParams->Count(); ++i)
      Received.push_back({DynParams->GetItem(i)->Name(), DynParams->GetItem(i)->Value()});
    Lines = DynParams->Count() > 0 ? DynParams->GetItem(0)->AsString() : String();
    TCustomDropDownFormVd::InitForm(Host, DynParams);
  }
  // Hands the text back in the first parameter, the one InitForm read it from. It expects that
  // parameter to exist.
  void ReturnParams(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    DynParams->GetItem(0)->SetValue(Variant(Lines));
    TCustomDropDownFormVd::ReturnParams(Host, DynParams);
  }
  // Closes a drop-down as the user would. The result is set before Close, because the closing
  // decides by it whether the text is accepted.
  void Finish(ui::TModalResult Result) {
    SetModalResult(Result);
    Close();
  }

  int Openings = 0;
  std::vector<std::pair<String, Variant>> Received;
  String Lines;
};

using TReceived = std::vector<std::pair<String, Variant>>;

class MemoRoadTest : public DBEditTest {
 protected:
  MemoRoadTest() {
    // One monitor with a work area 800 high leaves room for the form, 120 high, below the edit, so
    // it need not be moved elsewhere.
    H.SetMonitors({{gfx::TRect{0, 0, 1000, 840}, gfx::TRect{0, 0, 1000, 800}, u"one"}});
    Memo = MakeForm<TMemoStandInForm>(0, 0, 200, 120);
    TMemoStandInForm::Shared = Memo;
    MemoEditFormClassVd = TMemoStandInForm::StaticClass();
  }
  ~MemoRoadTest() override {
    MemoEditFormClassVd = SavedClass;
    TMemoStandInForm::Shared = nullptr;
  }
  static TEditButtonControlVd* Control(TProbeEdit* Edit) {
    return Edit->GetEditButtonControlByEditButton(Edit->EditButton());
  }
  void ClickButton(TProbeEdit* Edit) { H.Click(At(Control(Edit), 3, 3)); }
  TProbeEdit* WithButton(TProbeEdit* Edit) {
    Edit->EditButton()->SetVisible(true);
    return Edit;
  }

  TMemoStandInForm* Memo = nullptr;

 private:
  // Initialized before the constructor's body runs, so it catches the class that was set before
  // the body replaces it.
  const rtl::TClass* SavedClass = MemoEditFormClassVd;
};

// The click does not return until the modal form is closed, so what the user does must be queued
// beforehand as an idle step. OK brings the edited text back; Cancel leaves the edit as it was.
TEST_F(MemoRoadTest, AnEllipsisButtonEditsTheTextInTheMemoEditorModally) {
  TProbeEdit* edit = WithButton(MakeEdit());
  edit->EditButton()->SetStyle(ebsEllipsisVd);
  edit->SetText(u"note");
  H.OnIdle([this] {
    EXPECT_FALSE(Memo->DropDownMode());
    Memo->Lines = Memo->Lines + u" and more";
    Memo->SetModalResult(ui::mrOk);
  });
  ClickButton(edit);
  // An unbound edit has no field to name its parameter after, so the name is empty; the bound edit
  // in the next test passes "Name".
  EXPECT_EQ(Memo->Received, (TReceived{{u"", Variant(String(u"note"))}}));
  EXPECT_EQ(edit->Text(), u"note and more");
  // The shared editor keeps nothing of the call.
  EXPECT_EQ(Memo->GetDynParams(), nullptr);

  H.OnIdle([this] {
    Memo->Lines = u"dropped";
    Memo->SetModalResult(ui::mrCancel);
  });
  ClickButton(edit);
  // Both queued steps must have run. If the editor had not opened, the checks inside them would
  // have been skipped without a word.
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(Memo->Openings, 2);
  EXPECT_EQ(edit->Text(), u"note and more");
}

// Opens the editor three times and ends it in three ways: by a second press on the button, by OK
// and by Cancel. OK alone writes to the field, but the close event comes every time, and the
// button stays down for as long as the form is open.
TEST_F(MemoRoadTest, ADropDownButtonOpensTheMemoEditorUnderTheEditAndWritesTheFieldBack) {
  TProbeEdit* edit = WithButton(MakeBound(u"Name"));
  edit->EditButton()->DropDownFormParams()->SetAlign(daLeft);
  std::vector<bool> closes;
  edit->SetOnCloseDropDownForm(
      [&](ui::TControl* EditControl, TEditButtonVd*, bool Accept, ui::TCustomForm* DropDownForm, TDynVarsVd*) {
        EXPECT_EQ(EditControl, edit);
        EXPECT_EQ(DropDownForm, Memo);
        closes.push_back(Accept);
      });
  ClickButton(edit);
  ASSERT_TRUE(Memo->Visible());
  EXPECT_TRUE(Memo->DropDownMode());
  const gfx::TPoint origin = edit->ClientOrigin();
  EXPECT_EQ(Memo->Left(), origin.X);
  // The form starts one pixel below the edit's height, level with its left side.
  EXPECT_EQ(Memo->Top(), origin.Y + edit->Height() + 1);
  EXPECT_EQ(Memo->Received, (TReceived{{u"Name", Variant(String(u"Ann"))}}));
  EXPECT_TRUE(Control(edit)->AlwaysDown());
  // The press that takes the activation from it closes it and opens nothing. (Pressed
  // as the control reports it: the headless click activates before it queues the press,
  // so the close's notice would be handled before the press could see it.)
  bool autoRepeat = false;
  bool handled = false;
  Control(edit)->OnDown()(Control(edit), true, autoRepeat, handled);
  // A handled press goes no further, so the button's usual action does not open the form again;
  // the count of openings stays at 1.
  EXPECT_TRUE(handled);
  EXPECT_EQ(Memo->Openings, 1);
  EXPECT_FALSE(Memo->Visible());
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  // The close's notice is still queued; it has to be dealt with before the next click, or it would
  // meet the newly opened form.
  H.Pump();

  ClickButton(edit);
  ASSERT_TRUE(Memo->Visible());
  Memo->Lines = u"Bob";
  Memo->Finish(ui::mrOk);
  H.Pump();
  EXPECT_FALSE(Memo->Visible());
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  EXPECT_EQ(Field(u"Name")->AsString(), u"Bob");
  // Back in browse state: the new value has been posted and not left in an open edit.
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_EQ(edit->Text(), u"Bob");

  // A cancelled one writes nothing.
  ClickButton(edit);
  ASSERT_EQ(Memo->Openings, 3);
  Memo->Lines = u"Cid";
  Memo->Finish(ui::mrCancel);
  H.Pump();
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  EXPECT_EQ(Field(u"Name")->AsString(), u"Bob");
  EXPECT_EQ(edit->Text(), u"Bob");
  // One entry for each closing, in order: the second press, OK, Cancel.
  EXPECT_EQ(closes, (std::vector<bool>{false, true, false}));
}

// Clearing Shared makes the class answer with no form. Both styles are tried, the drop-down one
// first and then the ellipsis; neither may fail, change the text or leave the button down.
TEST_F(MemoRoadTest, WithoutAMemoEditorTheDefaultActionsDoNothing) {
  TMemoStandInForm::Shared = nullptr;
  TProbeEdit* edit = WithButton(MakeEdit());
  edit->SetText(u"note");
  ClickButton(edit);
  EXPECT_FALSE(Control(edit)->AlwaysDown());
  edit->EditButton()->SetStyle(ebsEllipsisVd);
  ClickButton(edit);
  EXPECT_EQ(Memo->Openings, 0);
  EXPECT_EQ(edit->Text(), u"note");
}

// The ellipsis road through the library's own memo editor, as a program gets it.
TEST_F(DBEditTest, AnEllipsisButtonEditsTheTextInTheRealMemoEditor) {
  ASSERT_EQ(MemoEditFormClassVd, TMemoEditWinVd::StaticClass());
  TProbeEdit* edit = MakeEdit();
  edit->EditButton()->SetVisible(true);
  edit->EditButton()->SetStyle(ebsEllipsisVd);
  edit->SetText(u"note");
  TEditButtonControlVd* control = edit->GetEditButtonControlByEditButton(edit->EditButton());
  // The added line comes back joined by a line break, as "note\r\nmore". The form is shared, so it
  // is looked up when the step runs, and afterwards it is hidden, not destroyed.
  H.OnIdle([] {
    TMemoEditWinVd* memo = TMemoEditWinVd::GlobalRef();
    EXPECT_EQ(memo->Memo1->Text(), u"note");
    memo->Memo1->Lines()->Add(u"more");
    memo->sbOkClick(memo->sbOk);
  });
  H.Click(At(control, 3, 3));
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(edit->Text(), u"note\r\nmore");
  EXPECT_FALSE(TMemoEditWinVd::GlobalRef()->Visible());
}

// The action works on the edit it is given. A form in its place raises an invalid cast before the
// null button and parameters matter.
TEST_F(DBEditTest, OnlyAnEditHasTheDefaultAction) {
  bool handled = false;
  EXPECT_THROW(DefaultEditButtonActionVd(Form, nullptr, nullptr, handled, false), rtl::EInvalidCast);
}

}  // namespace
