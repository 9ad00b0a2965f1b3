// The application: the run loop and the main form, activation through the loop, the
// default exception handler, form creation, minimising, shortcuts, idle work and its
// hidden window across window systems.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;
using win::headless::ksCtrl;

// App is process-wide and outlives each test. The fixture frees the forms it owns and resets its
// events, but a test that changes anything else, such as the title, has to restore it itself.
class ApplicationTest : public TAppTest {
 protected:
  TApplication* App = Application();
};

TEST_F(ApplicationTest, RunShowsTheMainFormAndClosingItEndsTheLoop) {
  // The first form made becomes the main form, and making a second does not change that.
  auto* main = App->CreateForm<TForm>();
  auto* second = App->CreateForm<TForm>();
  ASSERT_EQ(App->MainForm(), main);
  int shows = 0;
  main->SetOnShow([&](TObject*) { ++shows; });
  // Run does not return until the loop ends, so checks on the running program are queued as an
  // idle step beforehand.
  H.OnIdle([&] {
    EXPECT_TRUE(win::IsWindowVisible(main->Handle()));
    EXPECT_FALSE(second->Visible());
    H.Press(win::VK_F4, ksAlt);
  });
  App->Run();
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(App->Terminated());
  // Shows that the queued step really ran; otherwise its expectations would have been skipped
  // without notice.
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

TEST_F(ApplicationTest, OnActivateComesFromTheLoopOnceRunHasShownTheMainForm) {
  auto* main = App->CreateForm<TForm>();
  auto* viewer = App->CreateForm<TForm>();
  std::vector<std::string> events;
  main->SetOnShow([&](TObject*) { events.push_back("show main"); });
  bool firstStart = true;
  // Hides the main form on the first activation only, so that the later Show can produce a second
  // one.
  App->SetOnActivate([&](TObject*) {
    events.push_back("activate");
    // The options window's first activation: off to the tray.
    if (firstStart) main->Hide();
    firstStart = false;
  });
  App->SetOnDeactivate([&](TObject*) { events.push_back("deactivate"); });

  // The viewer goes full screen while the program starts: no activation of the program.
  viewer->Show();
  H.Pump();
  EXPECT_TRUE(events.empty());

  // By now the main form has been shown and has hidden itself, yet the visible viewer keeps the
  // program active, so no deactivate is logged. Hiding the viewer brings that event, and the next
  // step's Show adds "show main" and "activate", which makes five entries.
  H.OnIdle([&] {
    EXPECT_EQ(events, (std::vector<std::string>{"show main", "activate"}));
    viewer->Hide();
  });
  H.OnIdle([&] { main->Show(); });
  H.OnIdle([&] { main->Close(); });
  App->Run();
  EXPECT_EQ(events, (std::vector<std::string>{"show main", "activate", "deactivate", "show main", "activate"}));
}

TEST_F(ApplicationTest, AnExceptionFromAClickHandlerIsShownInABoxAndTheProgramGoesOn) {
  // Kept for the end of the test, as the fixture does not reset the title.
  const String title = App->Title();
  App->SetTitle(u"Расписание");
  TForm* form = MakeForm();
  TBox* button = AddBox(form, 10);
  int clicks = 0;
  button->SetOnClick([&](TObject*) {
    ++clicks;
    throw rtl::EConvertError(u"'x' is not a valid integer value");
  });
  form->Show();
  // The answer has to be waiting before the click, because the box opens inside it.
  H.AnswerNextMessageBox(win::IDOK, u"not a valid integer");
  H.Click(button->Handle());
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.Dialogs()[0].Kind, u"MessageBox");
  EXPECT_EQ(H.Dialogs()[0].Caption, u"Расписание");
  // The exception's text has no full stop; the box adds one.
  EXPECT_EQ(H.Dialogs()[0].Text, u"'x' is not a valid integer value.");
  EXPECT_EQ(H.Dialogs()[0].Flags, win::MB_OK | win::MB_ICONSTOP);

  // A later click (not a double click) works as before.
  H.Advance(1000);
  H.AnswerNextMessageBox(win::IDOK);
  H.Click(button->Handle());
  EXPECT_EQ(clicks, 2);
  // No answer left means that the second click opened its box as well.
  EXPECT_EQ(H.AnswersLeft(), 0u);
  App->SetTitle(title);
}

TEST_F(ApplicationTest, AnAbortIsSilentAndOnExceptionReplacesTheBox) {
  TForm* form = MakeForm();
  TBox* button = AddBox(form, 10);
  bool abort = true;
  button->SetOnClick([&](TObject*) {
    // Leaves the click handler as an exception too, but neither OnException nor a box hears of it,
    // so heard is still empty after the first click.
    if (abort) rtl::Abort();
    throw rtl::EConvertError(u"bad value");
  });
  std::vector<std::pair<TObject*, String>> heard;
  // The message is copied, so it can be checked after the exception is gone. Sender is the control
  // whose handler raised it.
  App->SetOnException([&](TObject* Sender, const rtl::Exception& E) { heard.emplace_back(Sender, E.Message()); });
  form->Show();
  H.Click(button->Handle());
  EXPECT_TRUE(heard.empty());
  abort = false;
  H.Advance(1000);
  H.Click(button->Handle());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, button);
  EXPECT_EQ(heard[0].second, u"bad value");
  EXPECT_TRUE(H.Dialogs().empty());
}

TEST_F(ApplicationTest, AFormIsMarkedAsHandlingAnExceptionWhileItsErrorIsReported) {
  TForm* form = MakeForm();
  std::vector<bool> marked;
  App->SetOnException([&](TObject*, const rtl::Exception& E) {
    marked.push_back(form->HandlingException());
    if (E.Message() == u"again") throw rtl::Exception(u"in the handler");
  });
  EXPECT_FALSE(form->HandlingException());
  // The first pass ends normally; in the second the handler throws as well. The mark has to be
  // cleared on both ways out.
  for (const char16_t* text : {u"first", u"again"}) {
    try {
      throw rtl::Exception(text);
    } catch (...) {
      try {
        // HandleException is given no exception, only the form, so it must be called within the
        // catch block, where the current one can still be found.
        App->HandleException(form);
      } catch (const rtl::Exception&) {
      }
    }
    // Cleared afterwards, also when the report itself raised.
    EXPECT_FALSE(form->HandlingException());
  }
  EXPECT_EQ(marked, (std::vector<bool>{true, true}));
}

TEST_F(ApplicationTest, AnExceptionInsideTheRunLoopIsShownAndTheLoopGoesOn) {
  auto* main = App->CreateForm<TForm>();
  TBox* button = AddBox(main, 10);
  button->SetOnClick([](TObject*) { throw rtl::EConvertError(u"loop error"); });
  H.OnIdle([&] {
    H.AnswerNextMessageBox(win::IDOK, u"loop error");
    H.Click(button->Handle());
  });
  // This step can only run if the loop survived the error raised in the step before.
  H.OnIdle([&] { main->Close(); });
  App->Run();
  EXPECT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

// Raises after the base part is constructed. CreateForm reports the error and gives null, and the
// failed form does not become the main form.
class TFailingForm : public TForm {
 public:
  explicit TFailingForm(rtl::TComponent* AOwner) : TForm(AOwner) {}
  void Construct() override {
    TForm::Construct();
    throw rtl::EFOpenError(u"Cannot open file \"template.html\"");
  }
};

TEST_F(ApplicationTest, CreationErrorsAreShownAndStartUpGoesOnWithTheNextForm) {
  H.AnswerNextMessageBox(win::IDOK, u"template.html");
  EXPECT_EQ(App->CreateForm<TFailingForm>(), nullptr);
  EXPECT_EQ(App->MainForm(), nullptr);

  // An error in OnCreate leaves the form made.
  class TDataForm : public TForm {
   public:
    explicit TDataForm(rtl::TComponent* AOwner) : TForm(AOwner) {}
    void Construct() override {
      TForm::Construct();
      // Only installs the handler: the error comes when OnCreate fires, after Construct has
      // returned, so the form is kept and handed to the caller.
      SetOnCreate([](TObject*) { throw rtl::EConvertError(u"service unreachable"); });
    }
  };
  H.AnswerNextMessageBox(win::IDOK, u"service unreachable");
  TDataForm* data = nullptr;
  App->CreateForm(data);
  ASSERT_NE(data, nullptr);
  // The failed form left the place free, so the second form made takes it and keeps it when
  // another follows.
  EXPECT_EQ(App->MainForm(), data);
  auto* next = App->CreateForm<TForm>();
  EXPECT_NE(next, nullptr);
  EXPECT_EQ(App->MainForm(), data);
  EXPECT_EQ(H.AnswersLeft(), 0u);

  // Freeing the main form clears the pointer; next is still alive but does not move up.
  rtl::Free(data);
  EXPECT_EQ(App->MainForm(), nullptr);
}

TEST_F(ApplicationTest, MinimiseAndRestoreWorkOnTheMainFormWithTheirEvents) {
  auto* main = App->CreateForm<TForm>();
  main->Show();
  int minimised = 0;
  int restored = 0;
  App->SetOnMinimize([&](TObject*) { ++minimised; });
  App->SetOnRestore([&](TObject*) { ++restored; });
  App->Minimize();
  EXPECT_TRUE(win::IsIconic(main->Handle()));
  // Already minimised, so this call raises no second event and the count stays at 1.
  App->Minimize();
  EXPECT_EQ(minimised, 1);
  App->Restore();
  EXPECT_FALSE(win::IsIconic(main->Handle()));
  EXPECT_EQ(restored, 1);

  // The main form's minimise button minimises the application.
  win::SendMessage(main->Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
  EXPECT_EQ(minimised, 2);
  EXPECT_TRUE(win::IsIconic(main->Handle()));
  // The system command takes the same route as Restore, so its event is counted too, giving 2.
  win::SendMessage(main->Handle(), win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
  EXPECT_EQ(restored, 2);
}

TEST_F(ApplicationTest, BringToFrontActivatesTheFormLastUsed) {
  TForm* options = MakeForm();
  TForm* other = MakeForm(400, 400);
  options->Show();
  other->Show();
  // Leaves no window active, so BringToFront has to rely on what it remembers: other, the form
  // shown last.
  win::SetActiveWindow(0);
  App->BringToFront();
  EXPECT_EQ(win::GetActiveWindow(), other->Handle());
}

TEST_F(ApplicationTest, ShortcutsAreTakenBeforeTheFocusedControlSeesTheKey) {
  auto* main = App->CreateForm<TForm>();
  TForm* form = MakeForm();
  TBox* box = AddBox(form, 10);
  form->Show();
  box->SetFocus();
  std::vector<Word> seen;
  box->SetOnKeyDown([&](TObject*, Word& Key, TShiftState) { seen.push_back(Key); });
  int formTook = 0;
  int mainTook = 0;
  // Returning true uses the key up, and false passes it on. GetKeyState is negative while a key is
  // down, so a result of 0 or more means that Ctrl is up.
  TShortCutHandler formHandler = [&](TMessage& Msg) {
    if (Msg.WParam != 'X' || win::GetKeyState(win::VK_CONTROL) >= 0) return false;
    ++formTook;
    return true;
  };
  TShortCutHandler mainHandler = [&](TMessage& Msg) {
    if (Msg.WParam != 'T' || win::GetKeyState(win::VK_CONTROL) >= 0) return false;
    ++mainTook;
    return true;
  };
  form->AddShortCutHandler(formHandler);
  // The main form is neither shown nor focused here, yet its handler still gets its turn for keys
  // pressed in another form.
  main->AddShortCutHandler(mainHandler);
  H.Press('X', ksCtrl);
  H.Press('T', ksCtrl);
  // Neither handler wants this one, so it reaches the box and shows that the box would have logged
  // X and T as well.
  H.Press('Y', ksCtrl);
  EXPECT_EQ(formTook, 1);
  EXPECT_EQ(mainTook, 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Word{'X'}), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Word{'T'}), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Word{'Y'}), 1);

  // Removal is given the same variable that was added, which is why the handler has a name. X then
  // goes through to the box while formTook stays at 1.
  form->RemoveShortCutHandler(formHandler);
  H.Press('X', ksCtrl);
  EXPECT_EQ(formTook, 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Word{'X'}), 1);
}

// Counts update passes before handing them on to the base, so the normal updating still takes
// place.
class TCountingForm : public TForm {
 public:
  explicit TCountingForm(rtl::TComponent* AOwner) : TForm(AOwner) {}
  void UpdateActions() override {
    ++Updates;
    TForm::UpdateActions();
  }
  int Updates = 0;
};

TEST_F(ApplicationTest, IdleTimeUpdatesTheShownFormsAndCallsTheIdleHandlers) {
  auto* shown = MakeForm<TCountingForm>();
  auto* hidden = MakeForm<TCountingForm>();
  shown->Show();
  int idles = 0;
  TNotifyEvent handler = [&](TObject*) { ++idles; };
  App->AddIdleHandler(handler);
  // Cleared so that updates already made while the form was being shown do not count.
  shown->Updates = 0;
  win::PostMessage(shown->Handle(), win::WM_NULL, 0, 0);
  H.Pump();
  // One pump may go idle more than once, so only a lower limit is certain; the hidden form must
  // stay at exactly 0.
  EXPECT_GE(shown->Updates, 1);
  EXPECT_EQ(hidden->Updates, 0);
  EXPECT_GE(idles, 1);

  App->RemoveIdleHandler(handler);
  idles = 0;
  win::PostMessage(shown->Handle(), win::WM_NULL, 0, 0);
  H.Pump();
  EXPECT_EQ(idles, 0);
}

// Watches messages in Dispatch and passes each one on, so the control still behaves as a normal
// box.
class TStyleCounter : public TBox {
 public:
  explicit TStyleCounter(rtl::TComponent* AOwner) : TBox(AOwner) {}
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == win::CM_STYLECHANGED) ++StyleChanges;
    TBox::Dispatch(Message);
  }
  int StyleChanges = 0;
};

TEST_F(ApplicationTest, AThemeChangePostedToTheApplicationReachesEveryControl) {
  TForm* form = MakeForm();
  auto* inner = rtl::Create<TStyleCounter>(form);
  inner->SetParent(form);
  win::PostMessage(App->Handle(), win::WM_THEMECHANGED, 0, 0);
  H.Pump();
  // Exactly one notice, even though the form is never shown: being a child control is enough to be
  // reached.
  EXPECT_EQ(inner->StyleChanges, 1);
}

TEST_F(ApplicationTest, ErrorsLeavingAUtilityWindowsMethodAreShown) {
  // Called for its effect alone: the application's window exists before the utility window does.
  App->Handle();
  // This window belongs to no form or control, so an error leaving its method has no sender to be
  // reported with, yet it must still end in the box.
  const HWND utility = win::AllocateHWnd([](TMessage& Message) {
    if (Message.Msg == win::WM_USER) throw rtl::EConvertError(u"utility failed");
  });
  H.AnswerNextMessageBox(win::IDOK, u"utility failed");
  win::SendMessage(utility, win::WM_USER, 0, 0);
  EXPECT_EQ(H.AnswersLeft(), 0u);
  win::DeallocateHWnd(utility);
}

// Does without the fixture because it needs two window systems, one after the other, while the
// same application object lives through both.
TEST(ApplicationWindowTest, TheHiddenWindowIsMadeAgainUnderEachWindowSystem) {
  TApplication* app = Application();
  HWND first = 0;
  {
    win::headless::THeadless H;
    first = app->Handle();
    ASSERT_NE(first, 0u);
  }
  win::headless::THeadless H;
  // A window of the new system may carry the old handle's number.
  win::WNDCLASS cls;
  // The foreign window is made before the application asks for its handle, so it may get the
  // number the old one had. A check of that number alone would then take a stranger's window for
  // the application's; the class name settles whose it is.
  cls.lpszClassName = u"Foreign";
  win::RegisterClass(cls);
  const HWND foreign = win::CreateWindowEx(0, u"Foreign", u"", win::WS_POPUP, 0, 0, 10, 10, 0);
  const HWND second = app->Handle();
  EXPECT_NE(second, foreign);
  EXPECT_EQ(win::GetClassName(second), u"TApplication");
  EXPECT_TRUE(app->HandleAllocated());
  EXPECT_FALSE(app->Terminated());

  // The loop of the new system is the framework's: a released form is freed.
  auto* form = rtl::Create<TForm>(nullptr);
  int destroyed = 0;
  form->SetOnDestroy([&](TObject*) { ++destroyed; });
  // Release only asks for the form to be freed; that happens when the loop runs, so the count is
  // read after Pump.
  form->Release();
  H.Pump();
  EXPECT_EQ(destroyed, 1);
  win::DestroyWindow(foreign);
}

}  // namespace
