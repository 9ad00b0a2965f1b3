// Forms: creation and showing order, the frame of each border style, stay-on-top, window
// state, close actions with the deferred free, focus on activation, modal forms, layered
// windows and placement on monitors.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;
using win::headless::ksShift;

// A form that builds a child in its construction, records what OnCreate saw, and asks to
// be visible while it is built.
class TBuiltForm : public TForm {
 public:
  explicit TBuiltForm(rtl::TComponent* AOwner) : TForm(AOwner) {}
  void Construct() override {
    // OnCreate is assigned after the base construction and still runs, so it fires only once
    // Construct as a whole has returned; that is why the handler finds Box already set.
    TForm::Construct();
    Box = AddBox(this, 10);
    SetOnCreate([this](TObject*) {
      Events.push_back(Box != nullptr ? "create with box" : "create without box");
      if (Showing()) Events.push_back("showing during create");
    });
    SetOnShow([this](TObject*) { Events.push_back("show"); });
    // Only a request at this point: the window appears after OnCreate has run, so the handler must
    // not find the form showing.
    SetVisible(true);
  }
  // Null until Construct has added the child, which is how OnCreate tells whether it came too
  // early.
  TBox* Box = nullptr;
  std::vector<std::string> Events;
};

class FormTest : public TAppTest {};

TEST_F(FormTest, OnCreateRunsInConstructionAfterTheComponentsAndBeforeAFormVisibleFromItsBuildingShows) {
  auto* form = rtl::Create<TBuiltForm>(Owner);
  // The whole list is compared, so a second show, the wrong order or a "showing during create"
  // entry fails as well.
  EXPECT_EQ(form->Events, (std::vector<std::string>{"create with box", "show"}));
  EXPECT_TRUE(form->Showing());
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
}

TEST_F(FormTest, OnShowRunsSynchronouslyBeforeTheWindowAppearsAndTheShownFormIsActive) {
  TForm* form = MakeForm();
  std::vector<bool> visibleInShow;
  // Each call adds one entry, so the list gives both the number of calls and whether the window
  // was visible at each of them.
  form->SetOnShow([&](TObject*) { visibleInShow.push_back(win::IsWindowVisible(form->Handle())); });
  form->Show();
  // Checked straight after Show with no pumping in between: the handler ran once, inside the call,
  // while the window was still hidden.
  EXPECT_EQ(visibleInShow, std::vector<bool>{false});
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), form->Handle());
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(Screen()->ActiveCustomForm(), form);

  std::vector<bool> visibleInHide;
  form->SetOnHide([&](TObject*) { visibleInHide.push_back(win::IsWindowVisible(form->Handle())); });
  form->Hide();
  // The mirror of OnShow: OnHide runs once, while the window can still be seen.
  EXPECT_EQ(visibleInHide, std::vector<bool>{true});
  EXPECT_FALSE(win::IsWindowVisible(form->Handle()));
}

TEST_F(FormTest, AnErrorInOnShowIsReportedAndTheFormShowsAllTheSame) {
  TForm* form = MakeForm();
  form->SetOnShow([](TObject*) { throw rtl::EConvertError(u"template missing"); });
  // The answer has to be queued before Show, because the error box comes up inside that call.
  H.AnswerNextMessageBox(win::IDOK, u"template missing");
  form->Show();
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  // No answer left over means the box really appeared; a swallowed exception would leave one in
  // the queue.
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(FormTest, EachBorderStyleMakesItsFrame) {
  // Has and ExHas are bits that must all be set, Lacks bits that must all be clear. A zero mask
  // asks for nothing, since any style & 0 is 0.
  struct Case {
    TFormBorderStyle Border;
    win::DWORD Has;
    win::DWORD Lacks;
    win::DWORD ExHas;
  };
  const Case cases[] = {
      {bsNone, win::WS_POPUP, win::WS_CAPTION | win::WS_THICKFRAME | win::WS_SYSMENU, 0},
      {bsSingle, win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX, win::WS_THICKFRAME, 0},
      {bsSizeable, win::WS_CAPTION | win::WS_THICKFRAME | win::WS_SYSMENU, 0, 0},
      {bsDialog, win::WS_DLGFRAME | win::WS_SYSMENU, win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX | win::WS_THICKFRAME,
       win::WS_EX_DLGMODALFRAME},
      {bsToolWindow, win::WS_CAPTION | win::WS_SYSMENU, win::WS_THICKFRAME | win::WS_MINIMIZEBOX,
       win::WS_EX_TOOLWINDOW},
      {bsSizeToolWin, win::WS_CAPTION | win::WS_THICKFRAME, win::WS_MINIMIZEBOX, win::WS_EX_TOOLWINDOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Border));
    // Made with the style, and changed to it on a live window: the same frame.
    TForm* made = MakeForm();
    made->SetBorderStyle(c.Border);
    TForm* changed = MakeForm();
    changed->Show();
    // Kept to show that a live window is restyled in place: code holding the HWND can go on using
    // it after the border changes.
    const HWND before = changed->Handle();
    changed->SetBorderStyle(c.Border);
    EXPECT_EQ(changed->Handle(), before);
    for (TForm* form : {made, changed}) {
      // Compared with the full mask and not just with zero, because WS_CAPTION is two bits,
      // WS_BORDER and WS_DLGFRAME, and either one alone would pass a non-zero test.
      EXPECT_EQ(Style(form) & c.Has, c.Has);
      EXPECT_EQ(Style(form) & c.Lacks, 0u);
      EXPECT_EQ(Style(form) & win::WS_CHILD, 0u);
      EXPECT_EQ(ExStyle(form) & c.ExHas, c.ExHas);
    }
    EXPECT_TRUE(win::IsWindowVisible(changed->Handle()));
  }
}

TEST_F(FormTest, ABorderlessFormCoversExactlyTheMonitorItIsPlacedOn) {
  // Each monitor has its bounds and then its work area, which is 40 pixels shorter at the bottom.
  // The second one starts at x = 1280 and is 3200 - 1280 = 1920 wide.
  H.SetMonitors({{gfx::TRect{0, 0, 1280, 1024}, gfx::TRect{0, 0, 1280, 984}, u"one"},
                 {gfx::TRect{1280, 0, 3200, 1080}, gfx::TRect{1280, 0, 3200, 1040}, u"two"}});
  TForm* viewer = MakeForm();
  viewer->SetBorderStyle(bsNone);
  viewer->Show();
  viewer->SetBoundsRect(Screen()->Monitors(1)->BoundsRect());
  // The bottom edge is 1080 and not the work area's 1040: a borderless form is not held back from
  // the strip outside the work area.
  EXPECT_EQ(WindowRect(viewer), (gfx::TRect{1280, 0, 3200, 1080}));
  // Without a frame the client area equals the window: 3200 - 1280 = 1920 wide and 1080 high.
  EXPECT_EQ(viewer->ClientWidth(), 1920);
  EXPECT_EQ(viewer->ClientHeight(), 1080);
  EXPECT_EQ(viewer->Monitor(), Screen()->Monitors(1));

  // Back to a sizeable frame: the client area shrinks inside the same window.
  viewer->SetBorderStyle(bsSizeable);
  EXPECT_EQ(WindowRect(viewer), (gfx::TRect{1280, 0, 3200, 1080}));
  EXPECT_LT(viewer->ClientWidth(), 1920);
}

// EnumWindows goes from the top of the Z order down, so a smaller index is nearer to the viewer.
// The answer is -1 for a window that is not enumerated, which sorts before index 0, so compare
// only windows that exist at the top level.
int ZIndex(HWND Wnd) {
  int index = 0;
  int found = -1;
  win::EnumWindows([&](HWND H) {
    if (H == Wnd) found = index;
    ++index;
    // True keeps the enumeration going; the index found earlier stays as it is while the count
    // runs on.
    return true;
  });
  return found;
}

TEST_F(FormTest, StayOnTopJoinsAndLeavesTheTopmostBandAtRunTime) {
  TForm* options = MakeForm();
  TForm* other = MakeForm(200, 200);
  options->Show();
  other->Show();
  // The starting order has to be the usual one, last shown on top; otherwise the reversed order
  // below would prove nothing about the style.
  ASSERT_LT(ZIndex(other->Handle()), ZIndex(options->Handle()));

  options->SetFormStyle(fsStayOnTop);
  EXPECT_NE(ExStyle(options) & win::WS_EX_TOPMOST, 0u);
  // Brings a normal form only to the top of the normal band. It still becomes the active window,
  // so activation and Z order are checked separately.
  other->BringToFront();
  EXPECT_LT(ZIndex(options->Handle()), ZIndex(other->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), other->Handle());

  options->SetFormStyle(fsNormal);
  EXPECT_EQ(ExStyle(options) & win::WS_EX_TOPMOST, 0u);
  // The same call as before now does put the other form above, which shows that the band was left
  // and not just the style bit cleared.
  other->BringToFront();
  EXPECT_LT(ZIndex(other->Handle()), ZIndex(options->Handle()));
}

TEST_F(FormTest, AFormMadeStayOnTopOpensInTheTopmostBand) {
  TForm* slides = MakeForm();
  // Set before the first showing. The other form is shown later and would lie above this one if
  // both were normal.
  slides->SetFormStyle(fsStayOnTop);
  TForm* other = MakeForm(200, 200);
  slides->Show();
  other->Show();
  EXPECT_NE(ExStyle(slides) & win::WS_EX_TOPMOST, 0u);
  EXPECT_LT(ZIndex(slides->Handle()), ZIndex(other->Handle()));
}

TEST_F(FormTest, WindowStateMinimisesAndRestoresAndAHiddenFormKeepsItForItsShowing) {
  TForm* form = MakeForm();
  form->Show();
  form->SetWindowState(wsMinimized);
  EXPECT_TRUE(win::IsIconic(form->Handle()));
  form->SetWindowState(wsNormal);
  EXPECT_FALSE(win::IsIconic(form->Handle()));
  // Restoring gives back the exact bounds from before minimising: 300 by 200 at (100, 100).
  EXPECT_EQ(WindowRect(form), (gfx::TRect{100, 100, 400, 300}));

  // Hidden to the tray as minimised, shown and restored again.
  form->Hide();
  // On a hidden form the state is only remembered; the window becomes iconic at the next Show.
  form->SetWindowState(wsMinimized);
  EXPECT_FALSE(win::IsIconic(form->Handle()));
  form->Show();
  EXPECT_TRUE(win::IsIconic(form->Handle()));
  form->SetWindowState(wsNormal);
  EXPECT_FALSE(win::IsIconic(form->Handle()));

  // The system menu's command is followed by the property.
  win::SendMessage(form->Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
  EXPECT_TRUE(win::IsIconic(form->Handle()));
  // The command went to the window and not through SetWindowState, so the property has to pick up
  // the change from the window.
  EXPECT_EQ(form->WindowState(), wsMinimized);
}

TEST_F(FormTest, CloseDoesWhatTheCloseActionSays) {
  struct Case {
    TCloseAction Action;
    bool Visible;
    bool Iconic;
  };
  // caFree has a test of its own, because the window read after Close here would be gone.
  const Case cases[] = {{caNone, true, false}, {caHide, false, false}, {caMinimize, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    TForm* form = MakeForm();
    form->SetOnClose([&](TObject*, TCloseAction& Action) {
      // The handler receives hiding as the proposed action; leaving the parameter alone accepts
      // it.
      EXPECT_EQ(Action, caHide);
      Action = c.Action;
    });
    form->Show();
    form->Close();
    EXPECT_EQ(win::IsWindowVisible(form->Handle()), c.Visible);
    // A minimised window still counts as visible to IsWindowVisible, hence true in both columns
    // for caMinimize.
    EXPECT_EQ(win::IsIconic(form->Handle()), c.Iconic);
  }
}

TEST_F(FormTest, CloseQueryCanKeepTheFormOpenWithoutAskingOnClose) {
  TForm* form = MakeForm();
  int closes = 0;
  form->SetOnCloseQuery([](TObject*, bool& CanClose) { CanClose = false; });
  form->SetOnClose([&](TObject*, TCloseAction&) { ++closes; });
  form->Show();
  win::PostMessage(form->Handle(), win::WM_CLOSE, 0, 0);
  H.Pump();
  // The query comes first, and its refusal ends the close before OnClose is reached.
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
}

TEST_F(FormTest, CaFreeFreesTheFormOnlyOnceTheHandlerThatClosedItIsDone) {
  TForm* form = MakeForm();
  TBox* button = AddBox(form, 10);
  int destroyed = 0;
  bool formUsableAfterClose = false;
  form->SetOnClose([](TObject*, TCloseAction& Action) { Action = caFree; });
  form->SetOnDestroy([&](TObject*) { ++destroyed; });
  button->SetOnClick([&](TObject*) {
    // Freeing the form inside this call would destroy the button whose click handler is still
    // running, so Close only schedules it.
    form->Close();
    // Still the form's own handler: everything it holds is there.
    formUsableAfterClose = button->Parent() == form && form->ControlCount() == 1 && destroyed == 0;
  });
  form->Show();
  // The deferred free has been carried out by the time this returns, so form and button must not
  // be touched from here on; the checks below use only locals, the owner and the screen.
  H.Click(button->Handle());
  EXPECT_TRUE(formUsableAfterClose);
  EXPECT_EQ(destroyed, 1);
  // The freed form has left its owner's list as well as the screen's list of forms.
  EXPECT_EQ(Owner->ComponentCount(), 0);
  EXPECT_EQ(Screen()->CustomFormCount(), 0);
}

TEST_F(FormTest, AltF4AndTheCloseMessageRunOnClose) {
  TForm* viewer = MakeForm();
  // A borderless window has no system menu or close button, so this shows that Alt+F4 does not
  // depend on the frame.
  viewer->SetBorderStyle(bsNone);
  int closes = 0;
  viewer->SetOnClose([&](TObject*, TCloseAction& Action) {
    ++closes;
    // Keeps the form alive and visible, so the second way of closing can be tried on it.
    Action = caNone;
  });
  viewer->Show();
  H.Press(win::VK_F4, ksAlt);
  EXPECT_EQ(closes, 1);
  win::PostMessage(viewer->Handle(), win::WM_CLOSE, 0, 0);
  H.Pump();
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(win::IsWindowVisible(viewer->Handle()));
}

TEST_F(FormTest, TheActiveControlTakesTheFocusOnActivationAndTabMovesItWithExitBeforeEnter) {
  TForm* form = MakeForm();
  TBox* first = AddBox(form, 10);
  TBox* second = AddBox(form, 60);
  std::vector<std::string> events;
  first->SetOnEnter([&](TObject*) { events.push_back("enter first"); });
  first->SetOnExit([&](TObject*) { events.push_back("exit first"); });
  second->SetOnEnter([&](TObject*) { events.push_back("enter second"); });
  second->SetOnExit([&](TObject*) { events.push_back("exit second"); });
  // Before the form is shown this only names the control; the focus arrives when the form is
  // activated.
  form->SetActiveControl(second);
  form->Show();
  EXPECT_EQ(win::GetFocus(), second->Handle());
  EXPECT_EQ(Screen()->ActiveControl(), second);

  // Drops what showing the form recorded, so that only the Tab key's events are compared.
  events.clear();
  // The focus is on the last control, so Tab wraps round to the first; Shift+Tab below wraps the
  // other way.
  H.Press(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), first->Handle());
  EXPECT_EQ(form->ActiveControl(), first);
  EXPECT_EQ(events, (std::vector<std::string>{"exit second", "enter first"}));
  H.Press(win::VK_TAB, ksShift);
  EXPECT_EQ(win::GetFocus(), second->Handle());

  // A form left and activated again gives the focus back to its active control.
  TForm* other = MakeForm(500, 500);
  other->Show();
  // The form is already visible, so here Show only has to activate it again.
  form->Show();
  EXPECT_EQ(win::GetFocus(), second->Handle());
}

TEST_F(FormTest, SetActiveControlRefusesAControlOfAnotherForm) {
  TForm* form = MakeForm();
  TForm* other = MakeForm();
  TBox* foreign = AddBox(other, 10);
  EXPECT_THROW(form->SetActiveControl(foreign), rtl::EInvalidOperation);
  // The refusal comes before anything is stored, so the form still has no active control.
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FormTest, ADestroyedActiveControlIsForgotten) {
  TForm* form = MakeForm();
  TBox* box = AddBox(form, 10);
  form->Show();
  form->SetActiveControl(box);
  // The box holds the focus when it goes. The form must drop its pointer to it, and the focus
  // falls back to the form's own window.
  rtl::Free(box);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(win::GetFocus(), form->Handle());
}

// A modal dialog closed from the keyboard through a KeyPreview handler.
TForm* KeyClosedDialog(rtl::TComponent* Owner) {
  auto* dialog = rtl::Create<TForm>(Owner);
  dialog->SetBounds(300, 300, 200, 100);
  // Lets the form see keys before the focused control does, so its OnKeyDown can end the dialog.
  dialog->SetKeyPreview(true);
  dialog->SetOnKeyDown([dialog](TObject*, Word& Key, TShiftState) {
    // A non-zero modal result is what ends the loop in ShowModal, and it becomes that call's
    // return value.
    if (Key == win::VK_RETURN) dialog->SetModalResult(mrOk);
    if (Key == win::VK_ESCAPE) dialog->SetModalResult(mrCancel);
  });
  return dialog;
}

TEST_F(FormTest, ShowModalRunsUntilModalResultWithTheOtherWindowsDisabled) {
  TForm* main = MakeForm();
  main->Show();
  for (auto [key, expected] : {std::pair{win::VK_RETURN, mrOk}, std::pair{win::VK_ESCAPE, mrCancel}}) {
    TForm* dialog = KeyClosedDialog(Owner);
    bool mainDisabledMeanwhile = false;
    // Queued before ShowModal, which does not return until the dialog is closed; the step runs
    // inside the modal loop. The key is copied by an init-capture because C++17 does not allow
    // capturing a structured binding directly.
    H.OnIdle([&, key = key] {
      mainDisabledMeanwhile = !win::IsWindowEnabled(main->Handle());
      EXPECT_EQ(win::GetActiveWindow(), dialog->Handle());
      H.Press(key);
    });
    EXPECT_EQ(dialog->ShowModal(), expected);
    EXPECT_TRUE(mainDisabledMeanwhile);
    EXPECT_TRUE(win::IsWindowEnabled(main->Handle()));
    // The end of a modal run hides the dialog but does not free it, so its caller does that below.
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(win::GetActiveWindow(), main->Handle());
    rtl::Free(dialog);
  }
}

TEST_F(FormTest, EnterAndEscCloseAModalFormThroughItsDefaultAndCancelButtons) {
  for (auto [key, expected] : {std::pair{win::VK_RETURN, mrOk}, std::pair{win::VK_ESCAPE, mrCancel}}) {
    auto* dialog = rtl::Create<TForm>(Owner);
    dialog->SetBorderStyle(bsDialog);
    // Holds the focus in place of a button, so Enter and Esc can reach the buttons only through
    // their Default and Cancel settings.
    TBox* field = AddBox(dialog, 10);
    auto* ok = rtl::Create<TButton>(dialog);
    ok->SetParent(dialog);
    ok->SetBounds(10, 50, 75, 25);
    // No click handler is needed: pressing the button hands this result to the form, which ends
    // the modal loop.
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = rtl::Create<TButton>(dialog);
    cancel->SetParent(dialog);
    cancel->SetBounds(90, 50, 75, 25);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    dialog->SetActiveControl(field);
    H.OnIdle([&, key = key] {
      EXPECT_EQ(win::GetFocus(), field->Handle());
      H.Press(key);
    });
    EXPECT_EQ(dialog->ShowModal(), expected);
    rtl::Free(dialog);
  }
}

TEST_F(FormTest, CloseInAModalFormAnswersCancelUnlessOnCloseKeepsItOpen) {
  TForm* dialog = MakeForm();
  int closes = 0;
  dialog->SetOnClose([&](TObject*, TCloseAction& Action) {
    // The first close is refused, the second accepted.
    if (++closes == 1) Action = caNone;
  });
  // The two steps run one at a time in the order queued, so the second finds the loop still
  // running after the refused close.
  H.OnIdle([&] { dialog->Close(); });
  H.OnIdle([&] {
    EXPECT_TRUE(dialog->Visible());
    dialog->Close();
  });
  // Nothing sets a modal result here; an accepted Close answers mrCancel by itself.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

TEST_F(FormTest, AVisibleFormCannotBeMadeModal) {
  TForm* form = MakeForm();
  form->Show();
  // No idle step is queued to end a modal loop, because the refusal has to come before one starts.
  EXPECT_THROW(form->ShowModal(), rtl::EInvalidOperation);
}

TEST_F(FormTest, AlphaBlendAndTransparentColorMakeALayeredWindow) {
  TForm* form = MakeForm();
  form->Show();
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(128);
  EXPECT_NE(ExStyle(form) & win::WS_EX_LAYERED, 0u);
  gfx::COLORREF key = 0;
  win::BYTE alpha = 0;
  win::DWORD flags = 0;
  ASSERT_TRUE(win::GetLayeredWindowAttributes(form->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  // Exactly this flag: with no colour key in force, the key value read back means nothing yet.
  EXPECT_EQ(flags, win::LWA_ALPHA);

  form->SetTransparentColor(true);
  form->SetTransparentColorValue(gfx::clWhite);
  ASSERT_TRUE(win::GetLayeredWindowAttributes(form->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(key, 0xFFFFFFu);
  EXPECT_EQ(flags, win::LWA_ALPHA | win::LWA_COLORKEY);

  form->SetAlphaBlend(false);
  form->SetTransparentColor(false);
  // Checked once both settings are off, when nothing needs a layered window any more.
  EXPECT_EQ(ExStyle(form) & win::WS_EX_LAYERED, 0u);

  // Set before the window exists: the window is made layered.
  TForm* later = MakeForm();
  later->SetAlphaBlend(true);
  later->SetAlphaBlendValue(200);
  later->Show();
  ASSERT_TRUE(win::GetLayeredWindowAttributes(later->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
}

TEST_F(FormTest, PositionPlacesTheFormWhenShownOnTheMonitorOfTheActiveForm) {
  H.SetMonitors({{gfx::TRect{0, 0, 1280, 1024}, gfx::TRect{0, 0, 1280, 984}, u"one"},
                 {gfx::TRect{1280, 0, 3200, 1080}, gfx::TRect{1280, 0, 3200, 1040}, u"two"}});
  TForm* anchor = MakeForm(1400, 100, 300, 200);
  anchor->Show();
  // The placing below follows the active form's monitor, so the anchor has to be on the second one
  // first.
  ASSERT_EQ(anchor->Monitor(), Screen()->Monitors(1));

  TForm* centred = MakeForm(0, 0, 400, 300);
  centred->SetPosition(poScreenCenter);
  // Setting the position moves nothing yet; the place is worked out when the form is shown.
  EXPECT_EQ(centred->Left(), 0);
  centred->Show();
  // Centred on the second monitor: 1280 + 760 = 2040.
  EXPECT_EQ(centred->Left(), 1280 + (1920 - 400) / 2);
  // This gives 390, from the monitor's full height; its work area of 1040 would give 370.
  EXPECT_EQ(centred->Top(), (1080 - 300) / 2);
  EXPECT_EQ(centred->Monitor(), Screen()->Monitors(1));

  TForm* desktop = MakeForm(0, 0, 400, 300);
  desktop->SetPosition(poDesktopCenter);
  desktop->Show();
  // Centred over both monitors together, 3200 wide: 1400, whichever monitor the active form is on.
  EXPECT_EQ(desktop->Left(), (3200 - 400) / 2);
  EXPECT_EQ(desktop->Top(), (1080 - 300) / 2);
}

TEST_F(FormTest, TheDefaultsAreTheClassicOnes) {
  TForm* form = MakeForm();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->BorderStyle(), bsSizeable);
  EXPECT_EQ(form->FormStyle(), fsNormal);
  EXPECT_EQ(form->Position(), poDesigned);
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(form->Color(), gfx::clBtnFace);
  EXPECT_EQ(form->Font()->Name(), u"MS Sans Serif");
  // A negative height is the character height without internal leading: 8 points at 96 dots per
  // inch is 8 * 96 / 72, rounded to 11.
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_FALSE(form->AlphaBlend());
  EXPECT_EQ(form->AlphaBlendValue(), 255);
  // The client size counts the frame the form will show with.
  form->SetClientWidth(742);
  form->SetClientHeight(546);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 742);
  EXPECT_EQ(form->ClientHeight(), 546);
  // The sizeable frame adds to the outer width, while the client size asked for stays exact after
  // showing.
  EXPECT_GT(form->Width(), 742);
}

}  // namespace
