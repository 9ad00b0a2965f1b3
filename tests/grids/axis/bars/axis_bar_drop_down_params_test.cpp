// The drop-down form parameters of a bar's buttons: the value goes to the form and comes
// back through the bar (or the in-place editor's text), the form learns where it was opened
// from, and a cell button stays pressed while its form is open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/grids/axis/stand_in_drop_down_form.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;
using vd_test::TParamsStandInForm;

namespace {

class AxisBarDropDownParams : public ::testing::Test {
 protected:
  AxisBarDropDownParams() {
    Table.DataSet->Open();
    Form->SetBounds(0, 0, 400, 300);
    Grid = rtl::Create<TTestAxisGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 300, 200);
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"b");
    Form->Show();
    // Handles the messages that showing the form has queued, before a test looks at the queue
    // itself.
    H.Pump();
  }
  // A missing or different parameter object is recorded as a failure, but the test goes on and
  // gets null. The returned object is not the caller's to free.
  TAxisBarDropDownFormCallParamsVd* ParamsOf(TEditButtonVd* Button) {
    auto* params = dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(Button->DropDownFormParams());
    EXPECT_NE(params, nullptr);
    return params;
  }

  // The order of the members matters, as they are destroyed in reverse: the form goes first and
  // takes the grid it owns with it, then the table the grid is bound to, and the window system
  // last.
  win::headless::THeadless H;
  TAxisTable Table;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TTestAxisGridVd* Grid = nullptr;
  TTestAxisBarVd* Bar = nullptr;
};

TEST_F(AxisBarDropDownParams, WithoutAnEditorTheValueTravelsThroughTheBar) {
  TAxisBarDropDownFormCallParamsVd* params = ParamsOf(Bar->EditButton());
  EXPECT_EQ(params->EditButton(), Bar->EditButton());
  EXPECT_EQ(params->GetEditButton(), Bar->EditButton());
  EXPECT_EQ(params->GetVarValue(), Variant(String(u"one")));
  // The value is written to the bar's field, so the record is put into edit state first.
  Table.DataSet->Edit();
  params->SetVarValue(Variant(String(u"uno")));
  EXPECT_EQ(Table.Field(u"b")->AsString(), u"uno");

  TTestAxisBarVd* unbound = Grid->AddBar(u"");
  // A bar without a field gives an empty variant, not an error and not an empty string.
  EXPECT_TRUE(rtl::VarIsEmpty(ParamsOf(unbound->EditButton())->GetVarValue()));
  EXPECT_NE(ParamsOf(Bar->EditButtons()->Add()), nullptr) << "extra buttons have them too";
}

TEST_F(AxisBarDropDownParams, WithAnEditorTheValueGoesThroughItsText) {
  auto* editor = rtl::Create<ui::TEdit>(Form.get());
  editor->SetParent(Form.get());
  editor->SetText(u"typed");
  TAxisBarDropDownFormCallParamsVd* params = ParamsOf(Bar->EditButton());
  // Setting the edit control is what turns the parameters from the bar to the editor: the value
  // read is now "typed", although the field still holds "one".
  params->FEditControl = editor;
  EXPECT_EQ(params->GetVarValue(), Variant(String(u"typed")));
  Table.DataSet->Edit();
  // A write reaches both places. The number 42 becomes the text "42" in the editor and in the
  // field, so the two agree afterwards.
  params->SetVarValue(Variant(42));
  EXPECT_EQ(editor->Text(), u"42");
  EXPECT_EQ(Table.Field(u"b")->AsString(), u"42");
}

TEST_F(AxisBarDropDownParams, TheFormLearnsTheBarButtonRectangleAndPlaceBox) {
  TAxisBarDropDownFormCallParamsVd* params = ParamsOf(Bar->EditButton());
  // The test needs just an address to recognise. No place box stands behind the pointer, so it
  // must not be dereferenced.
  int boxStandIn = 0;
  auto* box = reinterpret_cast<TInCellPlaceBoxVd*>(&boxStandIn);
  params->FPlaceBox = box;
  params->FEditControlScreenRect = gfx::TRect{1, 2, 3, 4};
  // The caller owns the new object. It has to be of the axis grid's class, because that class
  // carries the bar, button and place box fields filled below.
  rtl::Owned<TDropDownFormSysParams> sys(params->CreateSysParams());
  auto* axis = dynamic_cast<TAxisGridDropDownFormSysParams*>(sys.get());
  ASSERT_NE(axis, nullptr);
  // A marker value: if FillSysParams wrote this rectangle, the check at the end would no longer
  // find the nines.
  axis->FEditorRect = gfx::TRect{9, 9, 9, 9};
  params->FillSysParams(axis);
  EXPECT_EQ(axis->FAxisBar, Bar);
  EXPECT_EQ(axis->FEditButton, Bar->EditButton());
  EXPECT_EQ(axis->FEditorScreenRect, (gfx::TRect{1, 2, 3, 4}));
  EXPECT_EQ(axis->FPlaceBox, box);
  EXPECT_EQ(axis->FEditorRect, (gfx::TRect{9, 9, 9, 9})) << "not the parameters' to fill";
}

TEST_F(AxisBarDropDownParams, ACellButtonStaysDownWhileItsFormIsOpenAndItsClosingIsPosted) {
  TCellButtonVd* button = Bar->CellButtons()->Add();
  TAxisBarDropDownFormCallParamsVd* params = ParamsOf(button);
  // The outer form owns it, so it outlives its closing and the same object can be opened a second
  // time below.
  auto* form = rtl::Create<TParamsStandInForm>(Form.get());
  params->SetDropDownForm(form);
  int boxStandIn = 0;
  auto* box = reinterpret_cast<TInCellPlaceBoxVd*>(&boxStandIn);
  params->FPlaceBox = box;
  std::vector<std::string> events;
  Bar->SetOnOpenDropDownForm([&](TCustomDBAxisGridVd* G, TAxisBarVd* B, TEditButtonVd* Button, ui::TCustomForm*& F,
                                 TDynVarsVd*) {
    events.push_back(G == Grid && B == Bar && Button == button && F == form ? "open" : "open (wrong arguments)");
  });
  Bar->SetOnCloseDropDownForm([&](TCustomDBAxisGridVd*, TAxisBarVd*, TEditButtonVd*, bool Accept, ui::TCustomForm*,
                                  TDynVarsVd*) {
    // The button's state is noted at the moment of the event. The expected entry is a plain "close
    // cancelled", so the button must be released before the handler runs.
    events.push_back(std::string("close ") + (Accept ? "accepted" : "cancelled") +
                     (button->PersistentDown() ? " while down" : ""));
  });
  bool handled = false;
  params->CheckShowDropDownForm(handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(button->PersistentDown());
  EXPECT_EQ(events, std::vector<std::string>{"open"});
  EXPECT_EQ(dynamic_cast<TAxisGridDropDownFormSysParams*>(form->SysParams())->FPlaceBox, box);

  win::MSG drained{};
  // Takes out what opening the form may have posted, so that the message found after Finish can
  // come only from the closing.
  while (win::PeekMessage(drained, Grid->Handle(), win::WM_USER, win::WM_USER, win::PM_REMOVE)) {
  }
  form->Finish(false);
  EXPECT_FALSE(button->PersistentDown());
  EXPECT_EQ(events, (std::vector<std::string>{"open", "close cancelled"}));
  win::MSG msg{};
  // Closing posts the message to the grid's window instead of handling it on the spot. It carries
  // the grid's handle and the place box, so the receiver can tell which cell's form has closed.
  ASSERT_TRUE(win::PeekMessage(msg, Grid->Handle(), win::WM_USER, win::WM_USER, win::PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<win::WPARAM>(Grid->Handle()));
  EXPECT_EQ(msg.lParam, reinterpret_cast<win::LPARAM>(box));

  // An editor's button (no place box) is not held down by the parameters.
  params->FPlaceBox = nullptr;
  // An in-place editor's call is described by its data link and field in place of a place box. The
  // button, still a cell button here, stays up because the place box is null.
  params->FDataLink = Grid->DataLink();
  params->FField = Bar->Field();
  params->CheckShowDropDownForm(handled);
  EXPECT_FALSE(button->PersistentDown());
  form->Finish(true);
  EXPECT_EQ(events.back(), "close accepted");
  // The earlier message was removed from the queue when it was read, so finding none means that a
  // closing without a place box posts nothing.
  EXPECT_FALSE(win::PeekMessage(msg, Grid->Handle(), win::WM_USER, win::WM_USER, win::PM_REMOVE));
}

}  // namespace

namespace {

TEST_F(AxisBarDropDownParams, TheDefaultFormIsTheSharedMemoEditorExceptForPictures) {
  // Both variables start with the opposite of what is expected, so the checks hold only if the bar
  // writes them.
  ui::TCustomForm* form = nullptr;
  bool freeOnClose = true;
  Bar->GetDefaultDropDownForm(form, freeOnClose);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form, TCustomDropDownFormVd::GlobalRefOf(MemoEditFormClassVd));
  // The form is the one shared through GlobalRefOf, so whoever closes it must not free it.
  EXPECT_FALSE(freeOnClose);

  std::vector<std::string> events;
  Bar->SetOnOpenDropDownForm([&](TCustomDBAxisGridVd*, TAxisBarVd*, TEditButtonVd*, ui::TCustomForm*& Form,
                                 TDynVarsVd*) {
    events.push_back("open");
    // The handler receives the form by reference, so its null reaches the caller's variable.
    Form = nullptr;
  });
  Bar->SetOnCloseDropDownForm([&](TCustomDBAxisGridVd*, TAxisBarVd*, TEditButtonVd*, bool, ui::TCustomForm*,
                                  TDynVarsVd*) { events.push_back("close"); });
  Bar->DoOpenDropDownForm(Bar->EditButton(), form, nullptr);
  EXPECT_EQ(form, nullptr) << "the handler may replace the form";
  // The close event is raised even when there is no form to pass, so a handler has to accept null
  // for it.
  Bar->DoCloseDropDownForm(Bar->EditButton(), true, nullptr, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
