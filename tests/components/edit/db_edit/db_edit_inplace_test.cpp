// The edit in place in a host grid: the holder sees messages and keys first, shows, moves
// and hides the edit, and turns its second click into a double click.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// Exercises an edit that works inside a host control standing in for a grid. The host is a box
// whose public fields are switches: a test sets them, then sends input or messages to the edit,
// and the edit calls back through the holder interface, where the switches decide whether a
// message or character goes further. The tests then read the edit's text, style, selection, focus
// and visibility. In-place behaviour depends on SetInplaceEditHolder, so a test calls it before
// checking any of that. One test makes its own form, because it needs one that can refuse the
// focus.
class THolder : public TBox, public virtual IInplaceEditHolderVd {
 public:
  explicit THolder(rtl::TComponent* AOwner) : TBox(AOwner) {}
  bool CanModify = false;
  ui::TPoint DownPos{};
  int DownTime = 0;
  char16_t EatChar = 0;
  // A message with this number is answered in the edit's place. The nonzero Result set in
  // EditorWndProc is what marks it as handled.
  win::UINT SwallowMsg = 0;
  bool WantsTab = false;
  int KeysSeen = 0;

  bool EditorCanModify(ui::TControl*) override { return CanModify; }
  void GetEditorMouseDownInfo(ui::TPoint& Pos, int& Time) override {
    Pos = DownPos;
    Time = DownTime;
  }
  void EditorWndProc(ui::TControl*, ui::TMessage& Message) override {
    if (Message.Msg == SwallowMsg) Message.Result = 1;
  }
  void EditorKeyDown(ui::TControl*, win::WORD&, ui::TShiftState) override { ++KeysSeen; }
  void EditorKeyPress(ui::TControl*, char16_t& Key) override {
    // The key comes by reference, and zero means no character: with EatChar 'x', typing "xay"
    // leaves "ay".
    if (Key == EatChar) Key = 0;
  }
  void EditorKeyUp(ui::TControl*, win::WORD&, ui::TShiftState) override {}
  void FocusEditorWindow(ui::TWinControl*) override {}
  void Dispatch(ui::TMessage& Message) override {
    // The edit takes the holder's dialog code into account in its own answer. Returning here keeps
    // the box from replacing the tab flag.
    if (Message.Msg == win::WM_GETDLGCODE && WantsTab) {
      Message.Result = win::DLGC_WANTTAB;
      return;
    }
    TBox::Dispatch(Message);
  }
};

// A form that may refuse to make a control its focused one.
class TRefusingForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  bool Refuse = false;
  bool SetFocusedControl(ui::TWinControl* Control) override {
    // While Refuse is set the base class is not called at all, so the form's active control stays
    // what it was and the caller gets false.
    return !Refuse && ui::TForm::SetFocusedControl(Control);
  }
};

class DBEditInplaceTest : public DBEditTest {
 protected:
  THolder* MakeHolder() {
    auto* holder = rtl::Create<THolder>(Form);
    holder->SetParent(Form);
    holder->SetBounds(200, 100, 150, 100);
    return holder;
  }
};

TEST_F(DBEditInplaceTest, TheHolderSeesKeysAndMessagesFirst) {
  TProbeEdit* edit = MakeEdit();
  THolder* holder = MakeHolder();
  edit->SetInplaceEditHolder(holder);
  edit->SetFocus();
  holder->EatChar = u'x';
  H.Type(u"xay");
  EXPECT_EQ(edit->Text(), u"ay");
  EXPECT_GT(holder->KeysSeen, 0);
  // EatChar is still 'x' and would let 'b' through, so an unchanged text shows that the whole
  // WM_CHAR message was stopped.
  holder->SwallowMsg = win::WM_CHAR;
  H.Type(u"b");
  EXPECT_EQ(edit->Text(), u"ay");
  holder->SwallowMsg = 0;

  EXPECT_EQ(edit->Perform(win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTTAB, 0);
  holder->WantsTab = true;
  EXPECT_NE(edit->Perform(win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTTAB, 0);
}

TEST_F(DBEditInplaceTest, TheHolderMayLetAnEditThatIsNotEditingTakeText) {
  TProbeEdit* edit = MakeBound(u"Name");
  THolder* holder = MakeHolder();
  edit->SetInplaceEditHolder(holder);
  // CanModify is a plain field, so changing it tells the edit nothing. Switching ReadOnly on and
  // off makes the edit work out its window style again. The dataset is not editing, so ES_READONLY
  // stays until the holder allows changes.
  edit->SetReadOnly(true);
  edit->SetReadOnly(false);
  EXPECT_NE(Style(edit) & win::ES_READONLY, 0u);
  holder->CanModify = true;
  edit->SetReadOnly(true);
  edit->SetReadOnly(false);
  EXPECT_EQ(Style(edit) & win::ES_READONLY, 0u);
}

TEST_F(DBEditInplaceTest, ASecondPressSoonAfterTheHoldersIsADoubleClick) {
  TProbeEdit* edit = MakeEdit();
  THolder* holder = MakeHolder();
  edit->SetText(u"hello world");
  edit->SetInplaceEditHolder(holder);
  const ui::TPoint p = At(edit, 10, 5);
  // Dx and Dy shift the holder's press away from the click, and Delay is the time between the two.
  // A press one pixel off still pairs with the click. One tick past the double-click time, or one
  // pixel past the metric's width, does not.
  struct {
    int Dx, Dy;
    unsigned Delay;
    bool Double;
  } const cases[] = {
      {0, 0, 0, true},
      {1, 1, 0, true},
      {0, 0, win::GetDoubleClickTime() + 1, false},
      {gfx::GetSystemMetrics(gfx::SM_CXDOUBLECLK) + 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    edit->SetSelStart(0);
    holder->DownPos = {p.X + c.Dx, p.Y + c.Dy};
    // Stamps the holder's press with the present tick count. The clock moves on by Delay before
    // the edit is clicked.
    holder->DownTime = static_cast<int>(rtl::GetTickCount());
    H.Advance(c.Delay);
    H.Click(p);
    // A double click selects the word at the point, "hello", which gives 5. A single click just
    // places the caret and gives 0.
    EXPECT_EQ(edit->SelLength(), c.Double ? 5 : 0) << c.Dx << " " << c.Delay;
    // Lets the double-click time run out. Otherwise this round's click could pair with the next
    // one and select the word whatever the holder reports.
    H.Advance(win::GetDoubleClickTime() + 1);
  }
}

TEST_F(DBEditInplaceTest, AnEmptyPlaceHidesTheEditAndGivesTheFocusBack) {
  TProbeEdit* edit = MakeEdit();
  THolder* holder = MakeHolder();
  edit->SetInplaceEditHolder(holder);
  // The holder has the focus first, so that Move visibly takes it and has somewhere to return it
  // to.
  holder->SetFocus();
  edit->Move({10, 20, 110, 41});
  EXPECT_TRUE(edit->Visible());
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->BoundsRect(), (ui::TRect{10, 20, 110, 41}));
  // A rectangle without area means there is no cell to edit, so Move hides the edit instead of
  // sizing it to nothing.
  edit->Move({0, 0, 0, 0});
  EXPECT_FALSE(edit->Visible());
  EXPECT_TRUE(holder->Focused());
}

TEST_F(DBEditInplaceTest, AFocusTheFormRefusesTheHolderIsDropped) {
  auto* form = MakeForm<TRefusingForm>(100, 100, 400, 300);
  form->Show();
  auto* holder = rtl::Create<THolder>(form);
  holder->SetParent(form);
  holder->SetBounds(200, 100, 150, 100);
  auto* edit = rtl::Create<TProbeEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(10, 40, 121, 21);
  edit->SetInplaceEditHolder(holder);
  edit->Show();
  holder->SetFocus();

  // The edit never treats the focus as its own: its border stays inactive.
  form->Refuse = true;
  // Focuses the window directly instead of asking the form first. The form's refusal therefore
  // meets a focus that is already arriving, and the holder stays the active control.
  win::SetFocus(edit->Handle());
  H.Pump();
  EXPECT_FALSE(edit->BorderActive());
  EXPECT_EQ(form->ActiveControl(), holder);

  // Puts the focus back on the holder, so that the next SetFocus is a real change and the edit is
  // told of it.
  win::SetFocus(holder->Handle());
  H.Pump();
  form->Refuse = false;
  win::SetFocus(edit->Handle());
  H.Pump();
  EXPECT_TRUE(edit->BorderActive());
}

TEST_F(DBEditInplaceTest, SettingHolders) {
  TProbeEdit* edit = MakeEdit();
  THolder* holder = MakeHolder();
  edit->SetInplaceEditHolder(holder);
  // Setting the same holder a second time must not undo the first call.
  edit->SetInplaceEditHolder(holder);
  EXPECT_TRUE(edit->InplaceMode());

  // A holder without the interface is refused, and the one there keeps working.
  try {
    edit->SetInplaceEditHolder(Other());
    // FAIL returns from the test, so the checks below run only when the exception was thrown.
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"InplaceEditHolder have to support IInplaceEditHolderVd interface");
  }
  EXPECT_EQ(edit->InplaceEditHolder(), holder);
  holder->EatChar = u'q';
  edit->SetFocus();
  // The 'q' disappears only if the first holder is still connected, so "z" shows that the refused
  // call left the link whole.
  H.Type(u"qz");
  EXPECT_EQ(edit->Text(), u"z");

  // Without a holder Visible is the control's own again.
  edit->Hide();
  edit->SetInplaceEditHolder(nullptr);
  EXPECT_FALSE(edit->InplaceMode());
  // The Hide above acted on the in-place visibility, which goes with the holder. That is why
  // Visible reads true straight after a Hide.
  EXPECT_TRUE(edit->Visible());
  edit->SetVisible(false);
  // The qualified call reads the base control's own flag, to show that SetVisible now reaches it.
  EXPECT_FALSE(edit->ui::TControl::Visible());
}

}  // namespace
