// The edits' shared services: variant text, the buttons' default action through the memo
// editor, and the unit's one start.

#include "components/edit/edit_services.h"

#include <gtest/gtest.h>

#include "components/edit/db_edit.h"
#include "platform/rtl/exceptions.h"
#include "tests/components/edit/db_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

TEST(VarToStrSafe, ArraysAndNullGiveNoText) {
  EXPECT_EQ(VarToStrSafeVd(rtl::VarArrayOf({Variant(1), Variant(2)})), u"");
  EXPECT_EQ(VarToStrSafeVd(Variant::Null()), u"");
  EXPECT_EQ(VarToStrSafeVd(Variant(5)), u"5");
}

TEST(DBEditsUnit, StartsOnce) {
  const int width = DefaultEditButtonWidth;
  EXPECT_EQ(DefaultEditButtonActionProcVd, &DefaultEditButtonActionVd);
  DefaultEditButtonWidth = -1;
  InitializeDBEditsVd();
  EXPECT_EQ(DefaultEditButtonWidth, -1);
  DefaultEditButtonWidth = width;
}

// The memo editor as the edit sees it: it takes the text, and answers OK with it changed.
class TStandInMemo : public ui::TForm {
 public:
  explicit TStandInMemo(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  TDynVarsVd* Params = nullptr;
  ui::TModalResult Answer = ui::mrOk;
  ui::TModalResult ShowModal() override {
    Params->GetItem(0)->SetValue(Variant(Params->GetItem(0)->AsString() + u"!"));
    return Answer;
  }
};

class DefaultActionTest : public DBEditTest {
 protected:
  DefaultActionTest() {
    Memo = MakeForm<TStandInMemo>();
    Instance = Memo;
    MemoEditFormClassVd = ui::TForm::StaticClass();
    DropDownFormGlobalRefVd = [](const rtl::TClass*) -> ui::TCustomForm* { return Instance; };
    SetFormDynParamsVd = [](ui::TCustomForm*, TDynVarsVd* Params) {
      Instance->Params = Params;
      return true;
    };
    GetFormDynParamsVd = [](ui::TCustomForm*) { return Instance->Params; };
  }
  ~DefaultActionTest() override {
    MemoEditFormClassVd = SavedClass;
    DropDownFormGlobalRefVd = SavedRef;
    SetFormDynParamsVd = SavedSet;
    GetFormDynParamsVd = SavedGet;
    Instance = nullptr;
  }
  static inline TStandInMemo* Instance = nullptr;
  TStandInMemo* Memo = nullptr;

 private:
  const rtl::TClass* SavedClass = MemoEditFormClassVd;
  decltype(DropDownFormGlobalRefVd) SavedRef = DropDownFormGlobalRefVd;
  decltype(SetFormDynParamsVd) SavedSet = SetFormDynParamsVd;
  decltype(GetFormDynParamsVd) SavedGet = GetFormDynParamsVd;
};

TEST_F(DefaultActionTest, AnEllipsisButtonEditsTheTextInTheMemoEditor) {
  TProbeEdit* edit = MakeEdit();
  edit->EditButton()->SetStyle(ebsEllipsisVd);
  edit->EditButton()->SetVisible(true);
  edit->SetText(u"note");
  H.Click(At(edit->GetEditButtonControlByEditButton(edit->EditButton()), 3, 3));
  EXPECT_EQ(edit->Text(), u"note!");
  Memo->Answer = ui::mrCancel;
  H.Click(At(edit->GetEditButtonControlByEditButton(edit->EditButton()), 3, 3));
  EXPECT_EQ(edit->Text(), u"note!");
}

TEST_F(DefaultActionTest, OnlyAnEditHasTheDefaultAction) {
  bool handled = false;
  EXPECT_THROW(DefaultEditButtonActionVd(Form, nullptr, nullptr, handled, false), rtl::EInvalidCast);
}

}  // namespace

namespace {

TEST_F(DBEditTest, ADropDownButtonHandsItsCallDataToTheDropDownForms) {
  static TDropDownFormCallParamsVd* handed = nullptr;
  static TCustomDBEditVd* from = nullptr;
  const auto saved = CheckShowDropDownFormVd;
  CheckShowDropDownFormVd = [](TDropDownFormCallParamsVd* Params, TCustomDBEditVd* Edit, bool& Handled) {
    handed = Params;
    from = Edit;
    Handled = true;
  };
  TProbeEdit* edit = MakeBound(u"Name");
  edit->EditButton()->SetVisible(true);
  H.Click(At(edit->GetEditButtonControlByEditButton(edit->EditButton()), 3, 3));
  CheckShowDropDownFormVd = saved;
  ASSERT_EQ(handed, edit->EditButton()->DropDownFormParams());
  EXPECT_EQ(from, edit);
  EXPECT_EQ(handed->FEditControl, edit);
  EXPECT_EQ(handed->FEditButton, edit->EditButton());
  EXPECT_EQ(handed->FEditButtonControl, edit->GetEditButtonControlByEditButton(edit->EditButton()));
  EXPECT_EQ(handed->FDataLink, edit->DataLink());
  EXPECT_EQ(handed->FField, Field(u"Name"));
}

}  // namespace
