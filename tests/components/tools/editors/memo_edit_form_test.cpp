// The shared memo editor: the memo-edit hook's modal dialog, the drop-down opening by
// class name, its texts, and the unit that registers it.

#include "components/tools/editors/memo_edit_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/base/language_consts.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit.h"
#include "platform/win/headless/headless.h"

namespace {

using namespace vd;

// Fixture with a shown main form carrying one edit, so the dialog and the drop-down have a live
// window to open from. H is declared first: it is constructed before Main and destroyed after it,
// so the form lives entirely inside the headless window system.
class MemoEditFormTest : public ::testing::Test {
 protected:
  MemoEditFormTest() {
    Main.reset(rtl::Create<ui::TForm>(nullptr));
    Main->SetBounds(50, 50, 400, 300);
    // Main owns the edit and frees it, so the fixture keeps only a plain pointer.
    Edit = rtl::Create<ui::TEdit>(Main.get());
    Edit->SetParent(Main.get());
    Edit->SetBounds(20, 20, 120, 21);
    Main->Show();
    H.Pump();
  }
  TMemoEditWinVd* Memo() { return TMemoEditWinVd::GlobalRef(); }
  // The click is sent to Panel1's window at the button's centre, in the panel's own coordinates,
  // because a speed button has no window handle. With sbOk at 6, 15, 74, 37 the point is 6 + 68 /
  // 2 = 40 by 15 + 22 / 2 = 26. It works only for buttons that sit directly on Panel1.
  void ClickButton(ui::TSpeedButton* Button) {
    H.Click(Memo()->Panel1->Handle(),
            ui::TPoint{Button->Left() + Button->Width() / 2, Button->Top() + Button->Height() / 2});
  }

  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Main;
  ui::TEdit* Edit = nullptr;
};

TEST_F(MemoEditFormTest, TheHookInstalledAtStartUpEditsOneSharedInstance) {
  ASSERT_NE(EditMemoHookVd, nullptr);
  EXPECT_EQ(Memo(), Memo());
  EXPECT_EQ(Memo()->Owner(), ui::Application());
  // The lookup by class must reach the same object as GlobalRef, because the drop-down tests open
  // the editor by its class and then inspect it through Memo().
  EXPECT_EQ(TCustomDropDownFormVd::GlobalRefOf(TMemoEditWinVd::StaticClass()), Memo());
  EXPECT_EQ(rtl::GetClass(u"TMemoEditWinVd"), TMemoEditWinVd::StaticClass());
}

TEST_F(MemoEditFormTest, ReadOnlyShowsTheTextWithOkDisabledAndCancelLeavesIt) {
  rtl::String text = u"fixed";
  // The callback has to be queued before the hook is called: the hook does not return until the
  // dialog closes, and the click in the callback is what closes it.
  H.OnIdle([&] {
    EXPECT_TRUE(Memo()->Visible());
    EXPECT_FALSE(Memo()->sbOk->Enabled());
    EXPECT_TRUE(Memo()->Memo1->ReadOnly());
    EXPECT_EQ(Memo()->Memo1->Lines()->Strings(0), u"fixed");
    ClickButton(Memo()->sbCancel);
  });
  EXPECT_FALSE(EditMemoHookVd(text, gfx::TRect{}, true));
  EXPECT_EQ(text, u"fixed");
  EXPECT_FALSE(Memo()->Visible());
  // The shared editor outlives this call, so it must let go of the variables that belonged to it.
  EXPECT_EQ(Memo()->GetDynParams(), nullptr);
}

TEST_F(MemoEditFormTest, SeveralLinesTravelThereAndBack) {
  for (const rtl::String& input : {rtl::String(u"one\r\ntwo\r\nthree"), rtl::String(u"one\ntwo\nthree")}) {
    // A copy is needed because the hook writes its answer into the string it is given.
    rtl::String text = input;
    H.OnIdle([&] {
      EXPECT_TRUE(Memo()->sbOk->Enabled());
      EXPECT_FALSE(Memo()->Memo1->ReadOnly());
      EXPECT_EQ(Memo()->Memo1->Lines()->Count(), 3);
      EXPECT_EQ(Memo()->Memo1->Lines()->Strings(2), u"three");
      ClickButton(Memo()->sbOk);
    });
    EXPECT_TRUE(EditMemoHookVd(text, gfx::TRect{}, false));
    // Both inputs come back joined by CR LF with no break after the last line, so OK can change
    // text nobody edited: the 13 characters of the LF input return as 15.
    EXPECT_EQ(text, u"one\r\ntwo\r\nthree");
    EXPECT_EQ(Memo()->GetDynParams(), nullptr);
  }
}

TEST_F(MemoEditFormTest, OkAnswersTheEditedText) {
  rtl::String text = u"draft";
  H.OnIdle([&] {
    Memo()->Memo1->Lines()->Add(u"final");
    ClickButton(Memo()->sbOk);
  });
  EXPECT_TRUE(EditMemoHookVd(text, gfx::TRect{}, false));
  EXPECT_EQ(text, u"draft\r\nfinal");
}

TEST_F(MemoEditFormTest, AnOpeningWithoutVariablesKeepsTheMemoAndCannotReturn) {
  TMemoEditWinVd* memo = Memo();
  memo->Memo1->Lines()->SetText(u"kept");
  rtl::Owned<TDynVarsVd> none(rtl::Create<TDynVarsVd>(nullptr));
  // With no first variable to read, InitForm leaves the memo alone, while ReturnParams has nowhere
  // to write and raises a list error.
  memo->InitForm(nullptr, none.get());
  EXPECT_EQ(memo->Memo1->Text(), u"kept");
  EXPECT_THROW(memo->ReturnParams(nullptr, none.get()), rtl::EListError);
}

TEST_F(MemoEditFormTest, ADropDownByClassNameUsesTheSharedInstanceAndKeepsIt) {
  rtl::Owned<TDropDownFormCallParamsVd> params(rtl::Create<TDropDownFormCallParamsVd>());
  std::vector<rtl::Variant> written;
  params->SetDropDownFormClassName(u"TMemoEditWinVd");
  params->FEditControl = Edit;
  // The value enters the editor through this callback and leaves it through the next one, so no
  // data set is involved.
  params->FOnGetVarValueProc = [](rtl::Variant& V) { V = rtl::Variant(rtl::String(u"a\r\nb")); };
  params->FOnSetVarValueProc = [&](const rtl::Variant& V) { written.push_back(V); };
  TMemoEditWinVd* shared = Memo();

  struct Case {
    const char* Name;
    ui::TSpeedButton* TMemoEditWinVd::* Button;
    // A running total, since the vector is not emptied between cases: OK brings it to 1 and cancel
    // must leave it at 1.
    std::size_t Written;
  };
  for (const Case& c : {Case{"ok", &TMemoEditWinVd::sbOk, 1}, Case{"cancel", &TMemoEditWinVd::sbCancel, 1}}) {
    bool handled = false;
    params->CheckShowDropDownForm(handled);
    H.Pump();
    ASSERT_TRUE(handled) << c.Name;
    EXPECT_TRUE(shared->Visible()) << c.Name;
    EXPECT_TRUE(shared->DropDownMode()) << c.Name;
    EXPECT_EQ(shared->Memo1->Lines()->Count(), 2) << c.Name;
    ClickButton(shared->*c.Button);
    EXPECT_FALSE(shared->Visible()) << c.Name;
    EXPECT_EQ(written.size(), c.Written) << c.Name;
    // Closing the drop-down must not free the shared editor, or the next round would work on a
    // dangling pointer.
    EXPECT_EQ(Memo(), shared) << c.Name;
  }
  EXPECT_EQ(written[0].AsString(), u"a\r\nb");
}

TEST_F(MemoEditFormTest, ADropDownWithoutVariablesEndsWithOneErrorReport) {
  rtl::Owned<TDropDownFormCallParamsVd> params(rtl::Create<TDropDownFormCallParamsVd>());
  params->SetDropDownFormClassName(u"TMemoEditWinVd");
  // Custom values are asked for but none are supplied, which gives an opening without variables.
  params->SetPassParams(pspCustomValuesVd);
  params->FEditControl = Edit;
  std::vector<rtl::String> errors;
  // An exception raised while a message is handled ends up here instead of in the test body. The
  // handler refers to the local vector, so it is removed by the scope guard, which runs before the
  // vector is destroyed.
  ui::Application()->SetOnException(
      [&](rtl::TObject*, const rtl::Exception& E) { errors.push_back(E.Message()); });
  rtl::ScopeExit restore([] { ui::Application()->SetOnException(nullptr); });
  Memo()->Memo1->Lines()->SetText(u"left as it was");

  bool handled = false;
  params->CheckShowDropDownForm(handled);
  H.Pump();
  ASSERT_TRUE(handled);
  EXPECT_EQ(Memo()->Memo1->Text(), u"left as it was");
  // OK tries to return the text into a variable that does not exist. The form still has to close,
  // and the failure may be reported only once.
  ClickButton(Memo()->sbOk);
  H.Pump();
  EXPECT_FALSE(Memo()->Visible());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MemoEditFormTest, CaptionsComeFromTheTextsTable) {
  const rtl::String ok = VoDidLanguageConsts()->OKButtonVd();
  // The texts table is shared with other tests, so the old caption is put back however this one
  // ends.
  rtl::ScopeExit restore([&] { VoDidLanguageConsts()->SetOKButtonVd(ok); });
  VoDidLanguageConsts()->SetOKButtonVd(u"Fine");
  // A new instance, created after the text was changed, because the shared editor may already have
  // been built with the earlier caption.
  rtl::Owned<TMemoEditWinVd> memo(rtl::Create<TMemoEditWinVd>(nullptr));
  EXPECT_EQ(memo->sbOk->Caption(), u"Fine");
  EXPECT_EQ(memo->sbCancel->Caption(), VoDidLanguageConsts()->CancelButtonVd());
  EXPECT_EQ(memo->Caption(), VoDidLanguageConsts()->MemoEditWin_Caption());
  EXPECT_EQ(memo->ClientWidth(), 447);
  EXPECT_EQ(memo->Panel1->Width(), 80);
  EXPECT_EQ(memo->sbOk->BoundsRect(), gfx::TRect(6, 15, 74, 37));
  EXPECT_EQ(memo->sbCancel->BoundsRect(), gfx::TRect(6, 40, 74, 62));
  EXPECT_FALSE(memo->sbOk->Glyph()->Empty());
}

}  // namespace

namespace memo_edit_form_test_other {

// Another class that happens to carry the editor's name.
class TMemoEditWinVd : public ui::TForm {
  // The class is registered under its bare name without the namespace, which is why it collides
  // with the editor's entry.
  RTL_CLASS(TMemoEditWinVd, ui::TForm)
 public:
  explicit TMemoEditWinVd(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
};

TEST(MemoEditFormsUnitTest, AClassOfTheSameNameRegisteredFirstStays) {
  // The editor's unit is already initialized when the test starts, so its class has to leave the
  // registry before the other one can take the name.
  vd::FinalizeMemoEditFormsVd();
  EXPECT_EQ(rtl::GetClass(u"TMemoEditWinVd"), nullptr);
  rtl::RegisterClass(TMemoEditWinVd::StaticClass());
  vd::InitializeMemoEditFormsVd();
  EXPECT_EQ(rtl::GetClass(u"TMemoEditWinVd"), TMemoEditWinVd::StaticClass());
  // A name that is already taken does not keep the unit from installing its hook.
  EXPECT_NE(vd::EditMemoHookVd, nullptr);

  vd::FinalizeMemoEditFormsVd();
  // Finalizing removes only the unit's own class, not whatever is registered under that name.
  EXPECT_EQ(rtl::GetClass(u"TMemoEditWinVd"), TMemoEditWinVd::StaticClass());
  // The foreign class must go before the unit is initialized again, otherwise it would keep the
  // name and later lookups would not find the editor.
  rtl::UnRegisterClass(TMemoEditWinVd::StaticClass());
  vd::InitializeMemoEditFormsVd();
  EXPECT_EQ(rtl::GetClass(u"TMemoEditWinVd"), vd::TMemoEditWinVd::StaticClass());
}

}  // namespace memo_edit_form_test_other
