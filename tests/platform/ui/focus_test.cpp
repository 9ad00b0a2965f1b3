// Focus: tab order, finding the next control, moving the focus with CM_EXIT / CM_ENTER in
// order (with a form and without one), what can take the focus, and losing it when a
// control hides or is disabled.

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/input.h"
#include "tests/platform/ui/control_fixture.h"

namespace control_test {
namespace {

using namespace ui;

class TFocus : public TControlTest {
 protected:
  // host: A, panel P holding B and C, D.
  void Build(TWinControl* Parent) {
    A = Make<TBox>(Parent, 0, 0, 20, 20, u"A");
    P = Make<TBox>(Parent, 30, 0, 100, 50, u"P");
    P->SetTabStop(false);
    B = Make<TBox>(P, 0, 0, 20, 20, u"B");
    C = Make<TBox>(P, 30, 0, 20, 20, u"C");
    D = Make<TBox>(Parent, 140, 0, 20, 20, u"D");
    for (TBox* box : {A, P, B, C, D}) box->Log = &Log;
  }
  std::vector<std::string> Names(const std::vector<TWinControl*>& List) {
    std::vector<std::string> names;
    for (TWinControl* c : List) names.push_back(rtl::StringToUtf8(c->Name()));
    return names;
  }
  TBox* A = nullptr;
  TBox* P = nullptr;
  TBox* B = nullptr;
  TBox* C = nullptr;
  TBox* D = nullptr;
  std::vector<std::string> Log;
};

TEST_F(TFocus, TabOrderFollowsInsertionAndCanBeChanged) {
  auto* host = MakeHost();
  Build(host);
  EXPECT_EQ(A->TabOrder(), 0);
  EXPECT_EQ(D->TabOrder(), 2);
  std::vector<TWinControl*> list;
  host->GetTabOrderList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "P", "B", "C", "D"}));

  D->SetTabOrder(0);
  C->SetTabOrder(99);
  B->SetTabOrder(1);
  list.clear();
  host->GetTabOrderList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"D", "A", "P", "C", "B"}));
  EXPECT_EQ(C->TabOrder(), 0);
  EXPECT_EQ(B->TabOrder(), 1);
  EXPECT_EQ(host->TabOrder(), -1);
}

TEST_F(TFocus, FindNextControlSkipsWhatCannotTakeTheFocusAndWraps) {
  auto* host = MakeHost();
  Build(host);
  C->SetEnabled(false);
  EXPECT_EQ(host->FindNextControl(A, true, true, false), B);
  EXPECT_EQ(host->FindNextControl(B, true, true, false), D);
  EXPECT_EQ(host->FindNextControl(D, true, true, false), A);
  EXPECT_EQ(host->FindNextControl(A, false, true, false), D);
  // Without the tab stop check, the panel counts; with the parent check, only direct
  // children do.
  EXPECT_EQ(host->FindNextControl(A, true, false, false), P);
  EXPECT_EQ(host->FindNextControl(P, true, false, true), D);
  // A control hidden by its parent cannot take the focus.
  P->Hide();
  EXPECT_FALSE(B->CanFocus());
  EXPECT_EQ(host->FindNextControl(A, true, true, false), D);
  // Nothing else to go to: the control itself comes round again.
  D->SetTabStop(false);
  EXPECT_EQ(host->FindNextControl(A, true, true, false), A);
}

TEST_F(TFocus, WithoutAFormTheFocusMovesWithExitAndEnterInOrder) {
  auto* host = MakeHost();
  Build(host);
  A->SetFocus();
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(Log, (std::vector<std::string>{"A enter"}));
  Log.clear();
  host->SelectNext(A, true, true);
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "P enter", "B enter"}));
  Log.clear();
  C->SetFocus();
  EXPECT_EQ(Log, (std::vector<std::string>{"B exit", "C enter"}));
  Log.clear();
  host->SelectNext(C, true, true);
  host->SelectNext(D, true, true);
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(Log, (std::vector<std::string>{"C exit", "P exit", "D enter", "D exit", "A enter"}));
  EXPECT_TRUE(ContainsFocus(host));
  EXPECT_FALSE(ContainsFocus(P));
}

TEST_F(TFocus, OnlyAControlThatCanTakeTheFocusIsGivenIt) {
  auto* host = MakeHost();
  Build(host);
  EXPECT_TRUE(B->CanFocus());
  P->SetEnabled(false);
  EXPECT_FALSE(B->CanFocus());
  EXPECT_THROW(B->SetFocus(), rtl::EInvalidOperation);
  P->SetEnabled(true);
  D->Hide();
  EXPECT_THROW(D->SetFocus(), rtl::EInvalidOperation);
  // A tree hanging from nothing that shows cannot take it either.
  auto* loose = rtl::Create<TBox>(Owner);
  EXPECT_FALSE(loose->CanFocus());
}

TEST_F(TFocus, OnAFormTheFormDecidesAndTheFocusLeavesAControlThatHidesOrIsDisabled) {
  auto* form = rtl::Create<TForm>(Owner);
  form->SetBounds(100, 100, 300, 200);
  Build(form);
  std::vector<std::string> events;
  for (TBox* box : {A, B}) {
    const std::string name = rtl::StringToUtf8(box->Name());
    box->SetOnEnter([&events, name](TObject*) { events.push_back(name + " OnEnter"); });
    box->SetOnExit([&events, name](TObject*) { events.push_back(name + " OnExit"); });
  }
  form->Show();
  A->SetFocus();
  EXPECT_EQ(form->ActiveControl(), A);
  EXPECT_TRUE(A->Focused());
  B->SetFocus();
  EXPECT_EQ(form->ActiveControl(), B);
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(events, (std::vector<std::string>{"A OnEnter", "A OnExit", "B OnEnter"}));

  B->SetEnabled(false);
  EXPECT_NE(form->ActiveControl(), B);
  EXPECT_FALSE(B->Focused());
  A->SetFocus();
  A->Hide();
  EXPECT_NE(form->ActiveControl(), A);
  EXPECT_FALSE(A->Focused());
  rtl::Free(form);
}

// CanFocus answers what SetFocus does: a control on a hidden or disabled form cannot take
// the focus, and asking first keeps a caller from the error.
TEST_F(TFocus, AControlOnAHiddenOrDisabledFormCannotTakeTheFocus) {
  auto* form = rtl::Create<TForm>(Owner);
  form->SetBounds(100, 100, 300, 200);
  Build(form);
  EXPECT_FALSE(B->CanFocus());
  EXPECT_FALSE(form->CanFocus());
  form->Show();
  EXPECT_TRUE(B->CanFocus());
  EXPECT_TRUE(form->CanFocus());
  form->SetEnabled(false);
  EXPECT_FALSE(B->CanFocus());
  EXPECT_FALSE(form->CanFocus());
  form->SetEnabled(true);
  form->Hide();
  EXPECT_FALSE(B->CanFocus());
  EXPECT_FALSE(form->CanFocus());
  EXPECT_THROW(B->SetFocus(), rtl::EInvalidOperation);
  EXPECT_THROW(form->SetFocus(), rtl::EInvalidOperation);
  rtl::Free(form);
}

TEST_F(TFocus, SwitchingTheInputMethodLeavesFocusAndSettingsAlone) {
  auto* host = MakeHost();
  Build(host);
  A->SetImeName(u"Pinyin");
  A->SetImeMode(imChinese);
  A->SetFocus();
  Log.clear();
  ui::SetImeName(A->ImeName());
  ui::SetImeMode(A->Handle(), A->ImeMode());
  ui::SetImeMode(0, imOpen);
  EXPECT_TRUE(A->Focused());
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(A->ImeName(), u"Pinyin");
  EXPECT_EQ(A->ImeMode(), imChinese);
}

}  // namespace
}  // namespace control_test
