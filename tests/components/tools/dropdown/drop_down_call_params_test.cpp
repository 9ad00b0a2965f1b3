// An edit button's drop-down opening from end to end: the form chosen, the values handed
// over, the form shown under the edit control, and on its close the values written back,
// the control told and the opening's objects freed.

#include "components/tools/dropdown/drop_down_call_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/buttons/edit_buttons.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"

namespace {

using namespace vd;

// The edit control: it only records the notice that its form has gone.
class TNoticeProbeEdit : public ui::TCustomControl {
 public:
  explicit TNoticeProbeEdit(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void WndProc(ui::TMessage& Message) override {
    // The notice arrives as WM_USER. Both parameters are kept because the tests check what they
    // carry, and the message still goes on to the base class.
    if (Message.Msg == win::WM_USER) Notices.push_back({Message.WParam, Message.LParam});
    ui::TCustomControl::WndProc(Message);
  }
  std::vector<std::pair<win::WPARAM, win::LPARAM>> Notices;
};

// The log is reached through a global because the parameter objects that write to it are created
// and freed by the code under test and know nothing of the fixture. While it is null, NoteCall
// does nothing.
std::vector<std::string>* g_callOrder = nullptr;

void NoteCall(const char* What) {
  if (g_callOrder != nullptr) g_callOrder->push_back(What);
}

class TRecordingSysParams : public TEditControlDropDownFormSysParams {
 public:
  // Noted before the base class takes the object apart, so 'freed' marks the point in the log
  // where the opening lets go of its parameters.
  void Destroy() override {
    NoteCall("freed");
    TEditControlDropDownFormSysParams::Destroy();
  }
};

// Stands in at two points of an opening: it supplies parameters that log their own end, and it
// replaces the closing notification with a log entry, without calling the base class.
class TRecordingCallParams : public TDropDownFormCallParamsVd {
 public:
  TDropDownFormSysParams* CreateSysParams() override { return rtl::Create<TRecordingSysParams>(); }
  void DropDownFormClosed(bool, ui::TCustomForm*, TDynVarsVd*, TDropDownFormSysParams*) override {
    NoteCall("closed");
  }
};

// A form of the library's own kind; it takes what it is handed and closes when told.
class TCallTestForm : public TCustomDropDownFormVd {
  RTL_CLASS(TCallTestForm, TCustomDropDownFormVd)
 public:
  explicit TCallTestForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  // The list is emptied first, so it describes the latest opening only. Names and values are
  // copied before the base class runs and could let an event handler change them.
  void InitForm(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    Received.clear();
    for (int i = 0; i < DynParams->Count(); ++i)
      Received.push_back({DynParams->GetItem(i)->Name(), DynParams->GetItem(i)->Value()});
    TCustomDropDownFormVd::InitForm(Host, DynParams);
  }
  // Plays the user's OK. The modal result is set before Close so that it is already there when the
  // closing code asks whether the form was accepted.
  void Accept() {
    SetModalResult(ui::mrOk);
    Close();
  }
  std::vector<std::pair<rtl::String, rtl::Variant>> Received;
};

// A form class that offers a shared instance through its class operations. Choosing a form by this
// class name must return that instance and create nothing.
class TSharedCallForm : public TCustomDropDownFormVd {
 public:
  struct TClassOps : TCustomDropDownFormVd::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override { return SharedInstance; }
  };
  RTL_CLASS_WITH_OPS(TSharedCallForm, TCustomDropDownFormVd, TClassOps)
 public:
  explicit TSharedCallForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  static inline TSharedCallForm* SharedInstance = nullptr;
};

// Builds what an opening needs: a dataset with one record behind a source and a link, a main form
// with the edit and its button control, and the call parameters that tie them together. The tests
// change single settings, call Show and then close the form themselves.
class DropDownCallTest : public ::testing::Test {
 protected:
  DropDownCallTest() {
    g_callOrder = &Order;
    // A fixed monitor, 840 high with a work area of 800, keeps the form's placement independent of
    // the machine.
    H.SetMonitors({{gfx::TRect{0, 0, 1000, 840}, gfx::TRect{0, 0, 1000, 800}, u"one"}});
    Data->FieldDefs()->Add(u"ID", db::ftInteger);
    Data->FieldDefs()->Add(u"Name", db::ftString, 10);
    Data->FieldDefs()->Add(u"Code", db::ftInteger);
    Data->AddRecordData({1, u"one", 11});
    Data->Open();
    // Posting enters the same log as the form's and the parameters' events, so the tests can check
    // their relative order.
    Data->SetAfterPost([](db::TDataSet*) { NoteCall("post"); });
    Source->SetDataSet(Data.get());
    Link->SetDataSource(Source.get());

    Main->SetBounds(50, 50, 400, 300);
    // Main owns the edit and the button control and frees them, so the fixture keeps plain
    // pointers to both.
    Edit = rtl::Create<TNoticeProbeEdit>(Main.get());
    Edit->SetParent(Main.get());
    Edit->SetBounds(20, 20, 120, 21);
    ButtonControl = rtl::Create<TEditButtonControlVd>(Main.get());
    ButtonControl->SetParent(Main.get());
    Main->Show();

    Form->SetBounds(0, 0, 200, 150);
    Params->SetDropDownForm(Form.get());
    // An edit control would normally fill in these members; here the fixture does it by hand.
    Params->FEditControl = Edit;
    Params->FEditButtonControl = ButtonControl;
    Params->FDataLink = Link.get();
    Params->FField = Data->FieldByName(u"Name");
    // The value offered to the form comes from the Name field, but a value coming back is only
    // recorded. SetValues thus shows that the callback ran, without touching the dataset.
    Params->FOnGetVarValueProc = [this](rtl::Variant& V) { V = Data->FieldByName(u"Name")->Value(); };
    Params->FOnSetVarValueProc = [this](const rtl::Variant& V) { SetValues.push_back(V); };
    // Errors raised while a form closes end up here. KeepFormVisible is sampled inside the handler
    // because it is already false again once the closing is over.
    ui::Application()->SetOnException([this](rtl::TObject* Sender, const rtl::Exception& E) {
      Errors.push_back({Sender, E.Message()});
      KeptVisible.push_back(Form->KeepFormVisible());
    });
    H.Pump();
  }
  ~DropDownCallTest() override {
    // The handler captures this fixture and the log pointer refers to its member, so both are
    // withdrawn before the members are destroyed.
    ui::Application()->SetOnException(nullptr);
    g_callOrder = nullptr;
  }
  // Returns whether the opening was handled. The pump delivers the messages it posted; when the
  // opening throws, the error goes straight to the test and the pump is skipped.
  bool Show() {
    bool handled = false;
    Params->CheckShowDropDownForm(handled);
    H.Pump();
    return handled;
  }
  std::vector<rtl::String> ReceivedNames() const {
    std::vector<rtl::String> names;
    for (const auto& v : Form->Received) names.push_back(v.first);
    return names;
  }

  // The headless window system is declared first so that it is destroyed last, after all the
  // forms. Params comes after the form, link and dataset it points to and therefore goes before
  // them.
  win::headless::THeadless H;
  std::vector<std::string> Order;
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TDataLink> Link{rtl::Create<db::TDataLink>()};
  rtl::Owned<ui::TForm> Main{rtl::Create<ui::TForm>(nullptr)};
  TNoticeProbeEdit* Edit = nullptr;
  TEditButtonControlVd* ButtonControl = nullptr;
  rtl::Owned<TCallTestForm> Form{rtl::Create<TCallTestForm>(nullptr)};
  rtl::Owned<TRecordingCallParams> Params{rtl::Create<TRecordingCallParams>()};
  std::vector<rtl::Variant> SetValues;
  std::vector<std::pair<rtl::TObject*, rtl::String>> Errors;
  std::vector<bool> KeptVisible;
};

TEST_F(DropDownCallTest, HandsTheFormOneVariablePerValueByThePassMode) {
  struct Case {
    const char* Name;
    TDropDownPassParamsVd PassParams;
    const char16_t* PassFieldNames;
    bool WithField, WithLink;
    std::vector<rtl::String> Names;
  };
  // Field names are tried first and need a dataset; otherwise the mode decides. 'Code;ID' with a
  // link gives Code and ID, in that order, even in record mode. Without the link the same names
  // are passed over, and the field-value mode gives the one variable Name. That mode makes a
  // variable even without a field, with an empty name.
  const Case cases[] = {
      {"the field's value", pspFieldValueVd, u"", true, true, {u"Name"}},
      {"no field: one nameless variable", pspFieldValueVd, u"", false, true, {u""}},
      {"the whole record", pspRecordValuesVd, u"", true, true, {u"ID", u"Name", u"Code"}},
      {"by field names without names", pspByFieldNamesVd, u"", true, true, {}},
      {"custom values", pspCustomValuesVd, u"", true, true, {}},
      {"named fields win over the mode", pspRecordValuesVd, u"Code;ID", true, true, {u"Code", u"ID"}},
      {"named fields need a dataset", pspFieldValueVd, u"Code;ID", true, false, {u"Name"}},
      {"no dataset, no record", pspRecordValuesVd, u"", true, false, {}},
  };
  for (const Case& c : cases) {
    Params->SetPassParams(c.PassParams);
    Params->SetPassFieldNames(c.PassFieldNames);
    Params->FField = c.WithField ? Data->FieldByName(u"Name") : nullptr;
    Params->FDataLink = c.WithLink ? Link.get() : nullptr;
    rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
    Params->FillPassParams(vars.get());
    std::vector<rtl::String> names;
    for (int i = 0; i < vars->Count(); ++i) names.push_back(vars->GetItem(i)->Name());
    EXPECT_EQ(names, c.Names) << c.Name;
  }
  // The last case took the link away, so it is put back before the values themselves are checked.
  Params->SetPassFieldNames(u"");
  Params->SetPassParams(pspRecordValuesVd);
  Params->FDataLink = Link.get();
  rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
  Params->FillPassParams(vars.get());
  EXPECT_EQ(vars->GetItem(0)->AsInteger(), 1);
  EXPECT_EQ(vars->GetItem(1)->AsString(), u"one");
}

TEST_F(DropDownCallTest, TheValueCallbackStartsFromNullAndWithoutOneTheValueIsUnassigned) {
  // Starts out unassigned, which is not the same as Null, so the check below proves that the
  // callback was handed a Null.
  rtl::Variant offered;
  Params->FOnGetVarValueProc = [&](rtl::Variant& V) { offered = V; };
  EXPECT_TRUE(rtl::VarIsNull(Params->GetVarValue()));
  EXPECT_TRUE(rtl::VarIsNull(offered));
  Params->FOnGetVarValueProc = nullptr;
  EXPECT_TRUE(rtl::VarIsEmpty(Params->GetVarValue()));
}

TEST_F(DropDownCallTest, ChoosesTheFormByEventInstanceOrRegisteredClass) {
  // Registration is what lets a class be found by name. The scope guards undo it and the shared
  // instance even when a failed ASSERT leaves the test early, so later tests are not affected.
  rtl::RegisterClasses({TCallTestForm::StaticClass(), TSharedCallForm::StaticClass()});
  rtl::ScopeExit unregister([] {
    rtl::UnRegisterClasses({TCallTestForm::StaticClass(), TSharedCallForm::StaticClass()});
  });
  rtl::Owned<TSharedCallForm> shared(rtl::Create<TSharedCallForm>(nullptr));
  TSharedCallForm::SharedInstance = shared.get();
  rtl::ScopeExit forget([] { TSharedCallForm::SharedInstance = nullptr; });
  rtl::Owned<ui::TForm> picked(rtl::Create<ui::TForm>(nullptr));
  bool freeOnClose = false;

  // The edit control's callback decides alone.
  Params->FOnGetActualDropDownFormProc = [&](ui::TCustomForm*& F, bool& FreeFormOnClose) {
    F = picked.get();
    FreeFormOnClose = true;
  };
  EXPECT_EQ(Params->GetActualDropDownForm(freeOnClose), picked.get());
  EXPECT_TRUE(freeOnClose);
  Params->FOnGetActualDropDownFormProc = nullptr;

  // With no callback the form set directly comes next. The flag was left true above, so false here
  // shows that the call sets it itself.
  EXPECT_EQ(Params->GetActualDropDownForm(freeOnClose), Form.get());
  EXPECT_FALSE(freeOnClose);

  Params->SetDropDownForm(nullptr);
  Params->SetDropDownFormClassName(u"TSharedCallForm");
  // The number of the edit's components tells whether a form was made, since a new one is owned by
  // the edit. The shared instance must leave it unchanged.
  const int owned = Edit->ComponentCount();
  EXPECT_EQ(Params->GetActualDropDownForm(freeOnClose), shared.get());
  EXPECT_FALSE(freeOnClose);
  EXPECT_EQ(Edit->ComponentCount(), owned);

  // This class has no shared instance, so a form is created with the edit as owner and marked to
  // be freed on closing. It is never opened here, so the test frees it.
  Params->SetDropDownFormClassName(u"TCallTestForm");
  ui::TCustomForm* made = Params->GetActualDropDownForm(freeOnClose);
  ASSERT_NE(dynamic_cast<TCallTestForm*>(made), nullptr);
  EXPECT_EQ(made->Owner(), Edit);
  EXPECT_TRUE(freeOnClose);
  rtl::Free(made);

  Params->SetDropDownFormClassName(u"TNoSuchForm");
  try {
    Params->GetActualDropDownForm(freeOnClose);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class 'TNoSuchForm' is not registered");
  }
  EXPECT_EQ(Edit->ComponentCount(), owned);

  Params->SetDropDownForm(nullptr);
  Params->SetDropDownFormClassName(u"");
  EXPECT_EQ(Params->GetActualDropDownForm(freeOnClose), nullptr);
}

TEST_F(DropDownCallTest, AnUnregisteredClassShowsNothingAndMakesNothing) {
  Params->SetDropDownForm(nullptr);
  Params->SetDropDownFormClassName(u"TNoSuchForm");
  // The error reaches the caller of the opening and does not go through the application's handler.
  // The button must not be left pressed.
  EXPECT_THROW(Show(), rtl::EClassNotFound);
  EXPECT_FALSE(ButtonControl->AlwaysDown());
}

TEST_F(DropDownCallTest, WithoutAFormOfTheKindNothingIsHandled) {
  // An ordinary form is not of the drop-down kind and is treated like no form at all: the opening
  // reports unhandled and raises nothing.
  rtl::Owned<ui::TForm> plain(rtl::Create<ui::TForm>(nullptr));
  Params->SetDropDownForm(plain.get());
  EXPECT_FALSE(Show());
  Params->SetDropDownForm(nullptr);
  EXPECT_FALSE(Show());
  EXPECT_FALSE(ButtonControl->AlwaysDown());
  // Both openings' parameters went at once.
  EXPECT_EQ(Order, (std::vector<std::string>{"freed", "freed"}));
}

TEST_F(DropDownCallTest, AnAcceptedFormWritesBackThenClosesInOrder) {
  Params->SetAssignBackFieldNames(u"Name;Code");
  // This width replaces the form's own 200 for the opening only.
  Params->SetFormWidth(250);
  Params->FOnCloseDropDownFormProc = [&](ui::TControl* Control, TEditButtonVd* Button, bool Accept,
                                         ui::TCustomForm* F, TDynVarsVd*) {
    EXPECT_EQ(Control, Edit);
    // The fixture sets no edit button, so the procedure gets null for it.
    EXPECT_EQ(Button, nullptr);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(F, Form.get());
    NoteCall("close procedure");
  };
  Form->SetOnReturnParams([](TCustomDropDownFormVd*, TDynVarsVd* D) { D->GetDynVar(u"Name")->SetValue(u"two"); });
  Form->SetOnHide([](rtl::TObject*) { NoteCall("hide"); });
  ASSERT_TRUE(Show());
  EXPECT_EQ(ReceivedNames(), std::vector<rtl::String>{u"Name"});
  EXPECT_TRUE(ButtonControl->AlwaysDown());
  EXPECT_EQ(Form->Width(), 250);
  // Connected after the form is shown, so the log holds only the resize that gives the form its
  // own width back.
  Form->SetOnResize([](rtl::TObject*) { NoteCall("size"); });

  Form->Accept();
  // The record is posted while the form is still up. Then the form is hidden and gets its size
  // back, the edit's procedure and the parameters' notification run, and the opening's objects go
  // last, since the steps before still use them.
  EXPECT_EQ(Order, (std::vector<std::string>{"post", "hide", "size", "close procedure", "closed", "freed"}));
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"two");
  // No variable came back for Code: the field is cleared.
  EXPECT_TRUE(Data->FieldByName(u"Code")->IsNull());
  // The form returns to 200 while the parameters keep 250 for the next opening.
  EXPECT_EQ(Form->Width(), 200);
  EXPECT_EQ(Params->FormWidth(), 250);
  // The notice is posted and not sent, so it arrives only when messages are pumped, after the
  // closing is complete.
  EXPECT_TRUE(Edit->Notices.empty());
  H.Pump();
  ASSERT_EQ(Edit->Notices.size(), 1u);
  EXPECT_EQ(Edit->Notices[0].first, static_cast<win::WPARAM>(Edit->Handle()));
  // The pointer is converted to TObject before it becomes a number, because a receiver has to read
  // it back as that same type and the address may differ between base classes.
  EXPECT_EQ(Edit->Notices[0].second, reinterpret_cast<win::LPARAM>(static_cast<rtl::TObject*>(Edit)));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DropDownCallTest, TheNoticeCarriesTheEditButtonWhenThereIsOne) {
  // With an edit button set, the second parameter identifies the button in place of the edit
  // control.
  rtl::Owned<TEditButtonVd> button(rtl::Create<TEditButtonVd>(static_cast<ui::TWinControl*>(Edit)));
  Params->FEditButton = button.get();
  ASSERT_TRUE(Show());
  Form->Close();
  H.Pump();
  ASSERT_EQ(Edit->Notices.size(), 1u);
  EXPECT_EQ(Edit->Notices[0].second, reinterpret_cast<win::LPARAM>(static_cast<rtl::TObject*>(button.get())));
}

// No width is set at first, so the form opens at its own 200. The user's 260 is stored in the
// parameters on closing, the form goes back to 200, and the second opening applies 260 again.
TEST_F(DropDownCallTest, TheFormOpensAtTheSizeTheUserLeftIt) {
  ASSERT_TRUE(Show());
  EXPECT_EQ(Form->Width(), 200);
  Form->SetWidth(260);
  Form->Close();
  EXPECT_EQ(Params->FormWidth(), 260);
  EXPECT_EQ(Form->Width(), 200);
  ASSERT_TRUE(Show());
  EXPECT_EQ(Form->Width(), 260);
  Form->Close();
}

TEST_F(DropDownCallTest, ReadOnlyComesFromTheFieldAndTheEvent) {
  Data->FieldByName(u"Name")->SetReadOnly(true);
  ASSERT_TRUE(Show());
  EXPECT_TRUE(Form->ReadOnly());
  Form->Close();
  // The event receives the state found so far and may overturn it. The field is read-only, so the
  // flag comes in true and the handler turns it to false.
  Params->SetOnCheckDataIsReadOnly([](bool& ReadOnly) { ReadOnly = !ReadOnly; });
  ASSERT_TRUE(Show());
  EXPECT_FALSE(Form->ReadOnly());
  Form->Close();
}

TEST_F(DropDownCallTest, AnErrorWhileClosingIsShownWithTheFormKeptAndTheObjectsFreed) {
  Params->FOnCloseDropDownFormProc = [](ui::TControl*, TEditButtonVd*, bool, ui::TCustomForm*, TDynVarsVd*) {
    throw rtl::Exception(u"close failed");
  };
  ASSERT_TRUE(Show());
  Form->Close();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].first, Edit);
  EXPECT_EQ(Errors[0].second, u"close failed");
  // The form is marked to stay visible while the error is being shown, and the mark is gone
  // afterwards. The failing procedure must not prevent the opening's objects from being freed.
  EXPECT_EQ(KeptVisible, std::vector<bool>{true});
  EXPECT_FALSE(Form->KeepFormVisible());
  EXPECT_EQ(Order.back(), "freed");
}

TEST_F(DropDownCallTest, AcceptOnAnInsertingDatasetNeitherEditsNorPosts) {
  // The dataset is already inserting when the form opens. Accepting hands over the value but must
  // leave the record unposted, because the closing code did not start this edit.
  Data->Insert();
  Data->FieldByName(u"ID")->SetAsInteger(2);
  ASSERT_TRUE(Show());
  Form->SetOnReturnParams([](TCustomDropDownFormVd*, TDynVarsVd* D) { D->GetItem(0)->SetValue(u"new"); });
  Form->Accept();
  EXPECT_EQ(Data->State(), db::dsInsert);
  EXPECT_EQ(SetValues.size(), 1u);
  EXPECT_EQ(std::count(Order.begin(), Order.end(), "post"), 0);
}

TEST_F(DropDownCallTest, TheWholeRecordWritesBackOnlyItsFirstVariable) {
  Params->SetPassParams(pspRecordValuesVd);
  ASSERT_TRUE(Show());
  EXPECT_EQ(ReceivedNames(), (std::vector<rtl::String>{u"ID", u"Name", u"Code"}));
  Form->Accept();
  // Without names to assign back, only the first of the three variables goes to the callback, here
  // the ID with the value 1.
  ASSERT_EQ(SetValues.size(), 1u);
  EXPECT_EQ(rtl::VarToStr(SetValues[0]), u"1");
  EXPECT_EQ(Data->State(), db::dsBrowse);
}

TEST_F(DropDownCallTest, TheSameClassNameAgainIsNoChange) {
  int changes = 0;
  Params->SetOnChanged([&](rtl::TObject*) { ++changes; });
  Params->SetDropDownFormClassName(u"TCallTestForm");
  Params->SetDropDownFormClassName(u"TCallTestForm");
  Params->SetDropDownForm(Form.get());
  // Only the first call counts: neither the repeated class name nor the form the fixture already
  // set raises a notice.
  EXPECT_EQ(changes, 1);
}

// An opening that fails after its objects were made frees them and releases the button
// (LeakSanitizer watches the frees).
TEST_F(DropDownCallTest, AFailedOpeningFreesItsObjectsAndReleasesTheButton) {
  struct Case {
    const char* Name;
    std::function<void()> Break;
  };
  // The cases fail at different stages: while the values are gathered, in the open event and in
  // the form's own start. The last one fails with a form created for the opening, which then has
  // to be freed as well.
  const Case cases[] = {
      {"an unknown field to pass", [this] { Params->SetPassFieldNames(u"Nope"); }},
      {"the open event", [this] {
         Params->FOnOpenDropDownFormProc = [](ui::TControl*, TEditButtonVd*, ui::TCustomForm*&, TDynVarsVd*) {
           throw rtl::Exception(u"refused");
         };
       }},
      {"the form's start", [this] {
         Form->SetOnInitForm([](TCustomDropDownFormVd*, TDynVarsVd*) { throw rtl::Exception(u"refused"); });
       }},
      {"a form made for the opening", [this] {
         Params->SetDropDownForm(nullptr);
         Params->SetDropDownFormClassName(u"TCallTestForm");
         Params->SetPassFieldNames(u"Nope");
       }},
  };
  rtl::RegisterClass(TCallTestForm::StaticClass());
  rtl::ScopeExit unregister([] { rtl::UnRegisterClass(TCallTestForm::StaticClass()); });
  const int owned = Edit->ComponentCount();
  for (const Case& c : cases) {
    Order.clear();
    c.Break();
    EXPECT_ANY_THROW(Show()) << c.Name;
    EXPECT_FALSE(ButtonControl->AlwaysDown()) << c.Name;
    EXPECT_FALSE(Form->Visible()) << c.Name;
    // A callback left in the form would lead back to an opening whose objects are gone.
    EXPECT_FALSE(Form->CallbackProc()) << c.Name;
    // Exactly one entry: the parameters are freed once and nothing of the closing sequence was
    // run.
    EXPECT_EQ(Order, std::vector<std::string>{"freed"}) << c.Name;
    EXPECT_EQ(Edit->ComponentCount(), owned) << c.Name;
    // What a case broke stays set in the shared objects, so everything is put back before the next
    // one; otherwise it could fail for the reason of an earlier case.
    Params->SetPassFieldNames(u"");
    Params->SetDropDownFormClassName(u"");
    Params->SetDropDownForm(Form.get());
    Params->FOnOpenDropDownFormProc = nullptr;
    Form->SetOnInitForm(nullptr);
  }
}

TEST_F(DropDownCallTest, AFailedWriteBackCancelsTheEditItStarted) {
  // Name comes first in the list, so its new text is already in the record when ID refuses 'not a
  // number'. The whole edit is cancelled: the dataset is browsing again and Name reads 'one'.
  Params->SetAssignBackFieldNames(u"Name;ID");
  Form->SetOnReturnParams([](TCustomDropDownFormVd*, TDynVarsVd* D) {
    D->GetDynVar(u"Name")->SetValue(u"half");
    D->GetDynVar(u"ID")->SetValue(u"not a number");
  });
  ASSERT_TRUE(Show());
  Form->Accept();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].first, Edit);
  EXPECT_EQ(Data->State(), db::dsBrowse);
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"one");
  EXPECT_EQ(Order.back(), "freed");
}

TEST_F(DropDownCallTest, AFormThatReturnsNoValueWritesNothing) {
  // The handler removes the only variable, so an accepted form has nothing to give back. This is
  // no error, the value callback is not called and no edit is left open.
  Form->SetOnReturnParams([](TCustomDropDownFormVd*, TDynVarsVd* D) { D->Clear(); });
  ASSERT_TRUE(Show());
  Form->Accept();
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(SetValues.empty());
  EXPECT_EQ(Data->State(), db::dsBrowse);
}

TEST_F(DropDownCallTest, AFormThatCannotReturnEndsTheOpeningAsCancelled) {
  Form->SetOnReturnParams([](TCustomDropDownFormVd*, TDynVarsVd*) { throw rtl::Exception(u"no value"); });
  // Starts as true, so false at the end proves that the closing procedure ran and was told of a
  // cancelled form.
  bool accepted = true;
  Params->FOnCloseDropDownFormProc = [&](ui::TControl*, TEditButtonVd*, bool Accept, ui::TCustomForm*,
                                         TDynVarsVd*) { accepted = Accept; };
  ASSERT_TRUE(Show());
  Form->Accept();
  H.Pump();
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(Form->Visible());
  EXPECT_TRUE(SetValues.empty());
  EXPECT_EQ(Order.back(), "freed");
  // The failure does not cut the closing short: the form is hidden, the objects are freed and the
  // edit still gets its one notice.
  EXPECT_EQ(Edit->Notices.size(), 1u);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].second, u"no value");
}

TEST_F(DropDownCallTest, AFormMadeForTheOpeningIsFreedWhenItCloses) {
  rtl::RegisterClass(TCallTestForm::StaticClass());
  rtl::ScopeExit unregister([] { rtl::UnRegisterClass(TCallTestForm::StaticClass()); });
  Params->SetDropDownForm(nullptr);
  Params->SetDropDownFormClassName(u"TCallTestForm");
  const int owned = Edit->ComponentCount();
  ASSERT_TRUE(Show());
  ASSERT_EQ(Edit->ComponentCount(), owned + 1);
  // Components are added at the end, so the former count is the index of the new form.
  auto* made = dynamic_cast<TCallTestForm*>(Edit->Components(owned));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Visible());
  made->Close();
  // The form is counted out only after the pump, which leaves room for it to be freed after Close
  // has returned. The pointer to it must not be used from here on.
  H.Pump();
  EXPECT_EQ(Edit->ComponentCount(), owned);
}

}  // namespace
