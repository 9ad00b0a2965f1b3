// The drop-down form base: its elements after each opening, its border, the three ways
// it shows, closing on deactivation and the close that hands the values back.

#include "components/tools/dropdown/drop_down_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"
#include "platform/ui/edit.h"
#include "platform/ui/screen.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using namespace vd;

// Opens a drop-down form on a headless desktop and checks what a caller or user can observe of it:
// position, elements, border, activation, resizing and the callback that ends an opening. Most
// tests share a fixture with a main form, an edit, a recording subclass of the form, and lists
// that collect callbacks and reported exceptions. They open with ExecuteNomodal, pump the
// messages, close by Close, a click or a loss of activation, and then read the lists. Execute and
// ShowModal block until a modal result or a deactivation, so what happens inside them is arranged
// beforehand in an idle handler.
class TRecordingDropDownForm : public TCustomDropDownFormVd {
 public:
  using TCustomDropDownFormVd::CreateParams;
  explicit TRecordingDropDownForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner, 0) {}
  void InitElements() override {
    ++InitElementsCalls;
    TCustomDropDownFormVd::InitElements();
  }
  // Counts before it may throw, so a failing return still shows as one call. With FailReturn set,
  // the base method is not reached.
  void ReturnParams(rtl::TComponent* Host, TDynVarsVd* DynParams) override {
    ++ReturnParamsCalls;
    if (FailReturn) throw rtl::Exception(u"No value to return");
    TCustomDropDownFormVd::ReturnParams(Host, DynParams);
  }
  int InitElementsCalls = 0;
  int ReturnParamsCalls = 0;
  bool FailReturn = false;
};

// What one run of the callback received. The pointers are borrowed, and the tests compare them for
// identity without owning them.
struct TDropDownCallbackRecord {
  ui::TCustomForm* Form;
  bool Accept;
  TDynVarsVd* DynParams;
  TDropDownFormSysParams* SysParams;
};

class DropDownFormTest : public ::testing::Test {
 protected:
  explicit DropDownFormTest(win::headless::THeadlessOptions Options = {}) : H(std::move(Options)) {
    // The monitor is 840 high and its second rectangle 800. A form 150 high under an anchor ending
    // at 720 would reach 870, past both, which is how the tests force an opening above the anchor.
    H.SetMonitors({{gfx::TRect{0, 0, 1000, 840}, gfx::TRect{0, 0, 1000, 800}, u"one"}});
    Main.reset(rtl::Create<ui::TForm>(nullptr));
    Main->SetBounds(50, 50, 400, 300);
    Edit = rtl::Create<ui::TEdit>(Main.get());
    Edit->SetParent(Main.get());
    Edit->SetBounds(20, 20, 120, 21);
    Main->Show();
    Form.reset(rtl::Create<TRecordingDropDownForm>(nullptr));
    Form->SetBounds(0, 0, 200, 150);
    // Exceptions that reach the application are collected here, so a test can count the reports
    // and check their sender.
    ui::Application()->SetOnException([this](rtl::TObject* Sender, const rtl::Exception& E) {
      Errors.push_back({Sender, E.Message()});
    });
    H.Pump();
  }
  // The form is destroyed by hand, because Vars, Callbacks and Errors are declared after it and
  // would otherwise be gone first, while its callback and the exception handler write to those
  // lists. The handler is removed afterwards, as it captures this fixture.
  ~DropDownFormTest() override {
    Form.reset();
    ui::Application()->SetOnException(nullptr);
  }
  // Opens without blocking. The default anchor leaves room for the form below it. The callback
  // hides the form itself, so a test that wants to see the form hide on its own must pass another
  // callback. An exception from the opening leaves through here before the messages are pumped.
  void Open(gfx::TRect Anchor = {100, 100, 300, 120}, TDropDownFormSysParams* SysParams = nullptr) {
    Form->ExecuteNomodal(Anchor, nullptr, daLeft, Vars.get(), SysParams,
                         [this](ui::TCustomForm* F, bool Accept, TDynVarsVd* D, TDropDownFormSysParams* S) {
                           Callbacks.push_back({F, Accept, D, S});
                           F->Hide();
                         });
    H.Pump();
  }
  // Takes the activation away from the drop-down the way a user does by turning to another window,
  // then lets the resulting messages run before the checks.
  void ActivateMain() {
    win::SetActiveWindow(Main->Handle());
    H.Pump();
  }

  // Declared first and therefore destroyed last, so the forms below are freed while the headless
  // desktop still exists.
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Main;
  ui::TEdit* Edit = nullptr;
  rtl::Owned<TRecordingDropDownForm> Form;
  rtl::Owned<TDynVarsVd> Vars{rtl::Create<TDynVarsVd>(nullptr)};
  std::vector<TDropDownCallbackRecord> Callbacks;
  std::vector<std::pair<rtl::TObject*, rtl::String>> Errors;
};

TEST_F(DropDownFormTest, OpensAboveWithItsElementsMovedToTheTop) {
  Open({100, 700, 300, 720});
  // The form's bottom meets the anchor's top: 700 - 150 = 550, with the left edge taken from the
  // anchor.
  EXPECT_EQ(Form->BoundsRect(), gfx::TRect(100, 550, 300, 700));
  EXPECT_EQ(Form->DropLayout(), dlAboveControlVd);
  // The grips and the bar belong at the edge away from the anchor, since that is the edge that can
  // be dragged. Opening above therefore moves them from the bottom to the top.
  EXPECT_EQ(Form->SizeGrip()->Position(), sgpTopRight);
  EXPECT_EQ(Form->SizeGrip2()->Position(), sgpTopLeft);
  EXPECT_TRUE(Form->SizeGrip()->Visible());
  // In the corner inside the border, whose top is twice as deep.
  EXPECT_EQ(Form->SizeGrip()->Left(), 200 - 3 - Form->SizeGrip()->Width());
  EXPECT_EQ(Form->SizeGrip()->Top(), 6);
  EXPECT_EQ(Form->SizeGrip2()->Left(), 3);
  EXPECT_EQ(Form->SizingBar()->Align(), ui::alTop);
  EXPECT_EQ(Form->SizingBar()->BevelEdges(), ui::TBevelEdges{ui::beBottom});
  EXPECT_EQ(Form->SizingBar()->Height(), gfx::GetSystemMetrics(gfx::SM_CYVSCROLL) + 3);
  TDDFCloseButtonVd* button = Form->CloseButton();
  EXPECT_EQ(button->Left(), Form->ClientWidth() - button->Width() - 17);
  EXPECT_EQ(button->Top(), 1);
  EXPECT_EQ(Form->InitElementsCalls, 1);
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(win::GetActiveWindow(), Form->Handle());
}

// One form goes through four openings with different elements. With the bar below, the button sits
// at the bottom left, at 17 beside the left grip and at 2 without it. Without the bar, or when
// opening above, it sits at the top right. The anchors must name the same corner, so that the
// button stays there when the form is resized.
TEST_F(DropDownFormTest, TheCloseButtonKeepsClearOfTheGripsAndTheBar) {
  const int w = Form->CloseButton()->Width();
  const int h = Form->CloseButton()->Height();
  const TDropDownFormElementsVd all = TCustomDropDownFormVd::kAllElements;
  struct Case {
    const char* Name;
    TDropDownFormElementsVd Elements;
    gfx::TRect Anchor;
    int Left, Top;  // -1: measured from the right or bottom as computed below
    ui::TAnchors Anchors;
  };
  const int clientW = 200;
  const int clientH = 150;
  const Case cases[] = {
      {"under, on the bar, right of the left grip", all, {100, 100, 300, 120}, 17, clientH - h - 1,
       {ui::akLeft, ui::akBottom}},
      {"under, on the bar, no left grip", all - TDropDownFormElementsVd{ddfeLeftGripVd}, {100, 100, 300, 120}, 2,
       clientH - h - 1, {ui::akLeft, ui::akBottom}},
      {"under without the bar", all - TDropDownFormElementsVd{ddfeSizingBarVd}, {100, 100, 300, 120},
       clientW - w - 3, 2, {ui::akTop, ui::akRight}},
      {"above", all, {100, 700, 300, 720}, clientW - w - 17, 1, {ui::akTop, ui::akRight}},
  };
  for (const Case& c : cases) {
    Form->SetFormElements(c.Elements);
    // Restores the 200 by 150 size that the expected positions are worked out from.
    Form->SetBounds(0, 0, clientW, clientH);
    Open(c.Anchor);
    TDDFCloseButtonVd* button = Form->CloseButton();
    EXPECT_EQ(button->Left(), c.Left) << c.Name;
    EXPECT_EQ(button->Top(), c.Top) << c.Name;
    EXPECT_EQ(button->Anchors(), c.Anchors) << c.Name;
    EXPECT_EQ(Form->SizingBar()->Visible(), c.Elements.Contains(ddfeSizingBarVd)) << c.Name;
    EXPECT_EQ(Form->SizeGrip2()->Visible(), c.Elements.Contains(ddfeLeftGripVd)) << c.Name;
    // Ends this opening, so that the next pass does not cancel one that is still open.
    Form->Close();
  }
}

TEST(DropDownFormVd, TheBorderIsThickerFromVersionSixAndTheTopTwiceAsDeep) {
  win::headless::THeadless H;
  // The version is set for the whole program, so the last one used here must not carry over into
  // later tests.
  rtl::ScopeExit restore([] { sys::SetOSVersion({}); });
  // Version 6.0 gives a border of 3 with a shadow, 5.1 a border of 2 with a shadow, and 5.0 a
  // border of 2 without one, as the shadow class style came with 5.1.
  const struct {
    sys::TOSVersion Version;
    int BorderWidth;
    bool Shadow;
  } cases[] = {{{6, 0}, 3, true}, {{5, 1}, 2, true}, {{5, 0}, 2, false}};
  for (const auto& c : cases) {
    sys::SetOSVersion(c.Version);
    // A new form is made for each version, after the version is set, so a value read during
    // construction follows it too.
    rtl::Owned<TRecordingDropDownForm> form(rtl::Create<TRecordingDropDownForm>(nullptr));
    form->SetBounds(0, 0, 200, 150);
    EXPECT_EQ(form->BorderWidth(), c.BorderWidth) << c.Version.Major;
    const int b = c.BorderWidth;
    // With a border of 3, the client area of a 200 by 150 form runs from (3, 6) to (197, 147).
    EXPECT_EQ(form->ControlClientRect(), gfx::TRect(b, 2 * b, 200 - b, 150 - b)) << c.Version.Major;
    ui::TCreateParams params;
    form->CreateParams(params);
    EXPECT_EQ((params.WindowClass.style & win::CS_DROPSHADOW) != 0, c.Shadow)
        << c.Version.Major << "." << c.Version.Minor;
    form->SetDropDownMode(false);
    // The same params are passed again and may still hold the shadow bit from the first call, so
    // CreateParams has to clear it or set the style afresh.
    form->CreateParams(params);
    EXPECT_EQ(params.WindowClass.style & win::CS_DROPSHADOW, 0u);
  }
}

class DropDownFormBorderTest : public ::testing::Test {
 protected:
  static win::headless::THeadlessOptions Options(std::shared_ptr<gfx::TTestStyleServices> Style) {
    win::headless::THeadlessOptions options;
    options.Style = std::move(Style);
    return options;
  }
  // Must stay above H, whose initialiser reads it, because members are initialised in the order of
  // declaration. The test keeps this pointer to switch the style off halfway through.
  std::shared_ptr<gfx::TTestStyleServices> Style = [] {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(false);
    return style;
  }();
  win::headless::THeadless H{Options(Style)};
};

TEST_F(DropDownFormBorderTest, DrawsTheThemedElementsOrThreeClassicFrames) {
  rtl::Owned<TCustomDropDownFormVd> form(rtl::Create<TCustomDropDownFormVd>(nullptr, 0));
  form->SetBounds(0, 0, 200, 150);
  form->HandleNeeded();
  gfx::TDrawLog log;
  // The recorder is taken off after each drawing, since log is declared after form and is
  // destroyed before it, which would leave the canvas with a dangling pointer.
  auto draw = [&] {
    log.Clear();
    form->Canvas()->Handle()->SetRecorder(&log);
    form->DrawBorder(gfx::TRect(0, 0, 200, 150));
    form->Canvas()->Handle()->SetRecorder(nullptr);
  };
  draw();
  const std::vector<gfx::TDrawRecord> elements = log.OfKind(gfx::dkElement);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].Name, u"twSmallCaptionActive");
  // The caption strip covers the top 3 rows, the border width, and the second element begins at
  // row 3, so the two meet without overlapping.
  EXPECT_EQ(elements[0].Rect, gfx::TRect(0, 0, 200, 3));
  EXPECT_EQ(elements[1].Name, u"twSmallFrameBottomActive");
  EXPECT_EQ(elements[1].Rect, gfx::TRect(0, 3, 200, 150));

  Style->SetEnabled(false);
  draw();
  const std::vector<gfx::TDrawRecord> frames = log.OfKind(gfx::dkFrame);
  ASSERT_EQ(frames.size(), 3u);
  const gfx::COLORREF dark = gfx::ColorToRGB(Style->GetSystemColor(gfx::cl3DDkShadow));
  const gfx::COLORREF light = gfx::ColorToRGB(Style->GetSystemColor(gfx::cl3DLight));
  // Without a theme, the three pixels of border are three frames, each one pixel further in than
  // the last: the outer one dark, the two inner ones light.
  EXPECT_EQ(frames[0].Rect, gfx::TRect(0, 0, 200, 150));
  EXPECT_EQ(frames[0].Color, dark);
  EXPECT_EQ(frames[1].Rect, gfx::TRect(1, 1, 199, 149));
  EXPECT_EQ(frames[1].Color, light);
  EXPECT_EQ(frames[2].Rect, gfx::TRect(2, 2, 198, 148));
  EXPECT_EQ(frames[2].Color, light);
  EXPECT_TRUE(log.OfKind(gfx::dkElement).empty());
}

// A deactivation closes the form in the plain case and must leave it open in the other two. Where
// it closes, the callback reports a cancel, as no modal result was set.
TEST_F(DropDownFormTest, ClosesOnDeactivationOnlyWhenNothingHoldsItOpen) {
  struct Case {
    const char* Name;
    std::function<void()> Arrange;
    bool Closes;
  };
  const Case cases[] = {
      {"a drop-down opening", [] {}, true},
      {"drop-down mode off", [this] { Form->SetDropDownMode(false); }, false},
      {"kept visible", [this] { Form->SetKeepFormVisible(true); }, false},
  };
  for (const Case& c : cases) {
    Callbacks.clear();
    Form->SetKeepFormVisible(false);
    Open();
    // Arranged after the opening, because a drop-down opening turns drop-down mode on again and
    // would undo the second case.
    c.Arrange();
    ActivateMain();
    EXPECT_EQ(!Form->Visible(), c.Closes) << c.Name;
    ASSERT_EQ(Callbacks.size(), c.Closes ? 1u : 0u) << c.Name;
    if (c.Closes) {
      EXPECT_FALSE(Callbacks[0].Accept) << c.Name;
    }
    // Undoes the second case and closes a form that was held open, so the next pass starts from a
    // closed form.
    Form->SetDropDownMode(true);
    Form->Close();
  }
}

TEST_F(DropDownFormTest, LosingTheActivationWhileShowingDoesNotClose) {
  // OnShow runs in the middle of the opening, so the main form takes the activation before the
  // drop-down has finished showing. That loss must not count as the user leaving.
  Form->SetOnShow([this](rtl::TObject*) { win::SetActiveWindow(Main->Handle()); });
  Open();
  EXPECT_TRUE(Form->Visible());
  EXPECT_TRUE(Callbacks.empty());
}

TEST_F(DropDownFormTest, ACloseWithinTheCloseIsIgnored) {
  int closes = 0;
  Form->SetOnClose([&](rtl::TObject*, ui::TCloseAction&) {
    ++closes;
    // Calls Close from inside the close handler. If the form did not ignore it, the handler would
    // run again and call itself without end.
    Form->Close();
    // A second deactivation while the first one closes the form.
    win::SetActiveWindow(Form->Handle());
    win::SetActiveWindow(Main->Handle());
  });
  Open();
  ActivateMain();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Callbacks.size(), 1u);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(DropDownFormTest, CloseGivesTheFocusBackToTheControlThatHadIt) {
  // The edit must have the focus before the opening, because Close is not told where the focus
  // should go and the form has to remember it.
  Edit->SetFocus();
  H.Pump();
  Open();
  Form->Close();
  H.Pump();
  EXPECT_EQ(win::GetFocus(), Edit->Handle());
}

TEST_F(DropDownFormTest, ExecuteRunsItsOwnLoopUntilAModalResult) {
  int closes = 0;
  Form->SetOnClose([&](rtl::TObject*, ui::TCloseAction&) { ++closes; });
  // Registered before Execute, which does not return until its loop ends. The handler runs inside
  // that loop, so it can see the open form and then end it with a modal result.
  H.OnIdle([this] {
    EXPECT_TRUE(Form->Visible());
    Form->SetModalResult(ui::mrOk);
  });
  EXPECT_TRUE(Form->Execute(Edit, nullptr, daLeft, Vars.get()));
  EXPECT_EQ(Form->ReturnParamsCalls, 1);
  // InitElements belongs to the opening by ExecuteNomodal; Execute runs without it.
  EXPECT_EQ(Form->InitElementsCalls, 0);
  EXPECT_FALSE(Form->Visible());

  H.OnIdle([this] { Form->SetModalResult(ui::mrCancel); });
  EXPECT_FALSE(Form->Execute(Edit, nullptr, daLeft, Vars.get()));
  // Still 1 from the accepted run: a cancelled one returns no values.
  EXPECT_EQ(Form->ReturnParamsCalls, 1);
  // Execute hides the form without going through Close, so OnClose stays silent in both runs.
  EXPECT_EQ(closes, 0);
}

TEST_F(DropDownFormTest, DeactivationEndsExecuteWithoutClosingTheForm) {
  int closes = 0;
  Form->SetOnClose([&](rtl::TObject*, ui::TCloseAction&) { ++closes; });
  // No modal result is set here, so the loss of activation alone has to end the loop, and Execute
  // then answers false.
  H.OnIdle([this] { win::SetActiveWindow(Main->Handle()); });
  EXPECT_FALSE(Form->Execute(Edit, nullptr, daLeft, Vars.get()));
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(Form->ReturnParamsCalls, 0);
  // Under the edit: the grips stay at the bottom corners.
  EXPECT_EQ(Form->SizeGrip()->Position(), sgpBottomRight);
  // The form starts one pixel below the edit's lower edge, measured in screen coordinates.
  EXPECT_EQ(Form->Top(), Edit->ClientOrigin().Y + Edit->Height() + 1);
}

TEST_F(DropDownFormTest, ShowModalIsACentredDialogUntilTheNextDropDownOpening) {
  Vars->CreateDynVar(u"x", 1);
  // ShowModal takes no parameters, so the values are handed over beforehand.
  Form->SetDynParams(Vars.get());
  H.OnIdle([this] {
    EXPECT_EQ(Form->BorderStyle(), ui::bsDialog);
    EXPECT_FALSE(Form->DropDownMode());
    const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(Form->Handle(), win::GWL_STYLE));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared
    // with the whole constant; a test for non-zero would pass on a mere border.
    EXPECT_EQ(style & win::WS_CAPTION, win::WS_CAPTION);
    EXPECT_EQ(Form->Left(), (1000 - Form->Width()) / 2);
    // Centred on the full monitor height of 840, not on the 800 of the second rectangle.
    EXPECT_EQ(Form->Top(), (840 - Form->Height()) / 2);
    Form->SetModalResult(ui::mrOk);
  });
  EXPECT_EQ(Form->ShowModal(), ui::mrOk);
  EXPECT_EQ(Form->ReturnParamsCalls, 1);

  // The same form now opens as a drop-down, which has to undo the dialog look, including the
  // caption of a window that already exists.
  Open();
  EXPECT_EQ(Form->BorderStyle(), ui::bsNone);
  EXPECT_TRUE(Form->DropDownMode());
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(Form->Handle(), win::GWL_STYLE));
  EXPECT_EQ(style & win::WS_CAPTION, 0u);
}

TEST_F(DropDownFormTest, TheCloseButtonClosesThroughTheStandardClose) {
  Open();
  H.Click(Form->CloseButton()->Handle());
  ASSERT_EQ(Callbacks.size(), 1u);
  EXPECT_EQ(Callbacks[0].Form, Form.get());
  // Nobody set a modal result, so closing by the button counts as a cancel.
  EXPECT_FALSE(Callbacks[0].Accept);
  EXPECT_EQ(Callbacks[0].DynParams, Vars.get());
  EXPECT_FALSE(Form->Visible());
  // The callback is dropped once it has run, so a later close cannot run it a second time.
  EXPECT_FALSE(Form->CallbackProc());
}

TEST_F(DropDownFormTest, AnAcceptedCloseReturnsTheValuesBeforeTheCallback) {
  std::vector<std::string> order;
  Form->SetOnReturnParams([&](TCustomDropDownFormVd*, TDynVarsVd* D) {
    EXPECT_EQ(D, Vars.get());
    order.push_back("return");
  });
  Open();
  // Setting mrOk before Close is what turns the close into an accepted one; it leads to
  // ReturnParams and to a callback with true.
  Form->SetModalResult(ui::mrOk);
  Form->Close();
  ASSERT_EQ(Callbacks.size(), 1u);
  EXPECT_TRUE(Callbacks[0].Accept);
  EXPECT_EQ(order, std::vector<std::string>{"return"});
  // After the close, the form no longer points to the caller's values, which the caller may free
  // at any time.
  EXPECT_EQ(Form->GetDynParams(), nullptr);
}

TEST_F(DropDownFormTest, AFailingReturnEndsTheOpeningAsCancelledAndReportsOnce) {
  Form->FailReturn = true;
  Form->SetOnClose([](rtl::TObject*, ui::TCloseAction&) {});
  // Unlike the callback in Open, this one does not hide the form, so the invisible form below is
  // the form's own doing.
  Form->ExecuteNomodal({100, 100, 300, 120}, nullptr, daLeft, Vars.get(), nullptr,
                       [this](ui::TCustomForm* F, bool Accept, TDynVarsVd* D, TDropDownFormSysParams* S) {
                         Callbacks.push_back({F, Accept, D, S});
                       });
  H.Pump();
  // Asks for an accepted close, but ReturnParams throws. The exception must not leave Close; the
  // callback hears a cancel, and the error goes to the application's handler.
  Form->SetModalResult(ui::mrOk);
  Form->Close();
  ASSERT_EQ(Callbacks.size(), 1u);
  EXPECT_FALSE(Callbacks[0].Accept);
  EXPECT_FALSE(Form->Visible());
  EXPECT_FALSE(Form->CallbackProc());
  // Errors are counted after this further change of activation, so a second report caused by it
  // would show up.
  ActivateMain();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].first, Form.get());
  EXPECT_EQ(Errors[0].second, u"No value to return");
}

TEST_F(DropDownFormTest, AFormMadeForOneOpeningGoesAfterItsCloseHandlerReturns) {
  // Held by a plain pointer, because the form frees itself; an rtl::Owned would free it a second
  // time.
  auto* form = rtl::Create<TRecordingDropDownForm>(nullptr);
  bool destroyed = false;
  bool aliveInOnClose = false;
  form->SetOnDestroy([&](rtl::TObject*) { destroyed = true; });
  form->SetOnClose([&](rtl::TObject*, ui::TCloseAction&) { aliveInOnClose = !destroyed; });
  rtl::Owned<TDropDownFormSysParams> sys(rtl::Create<TDropDownFormSysParams>());
  sys->SetFreeFormOnClose(true);
  form->ExecuteNomodal({100, 100, 300, 120}, nullptr, daLeft, Vars.get(), sys.get(),
                       [](ui::TCustomForm*, bool, TDynVarsVd*, TDropDownFormSysParams*) {});
  H.Pump();
  form->Close();
  EXPECT_TRUE(aliveInOnClose);
  // Close may have been called from the form's own code, so the form has to survive until Close
  // returns. It is freed when the messages are next pumped.
  EXPECT_FALSE(destroyed);
  H.Pump();
  EXPECT_TRUE(destroyed);
}

TEST_F(DropDownFormTest, AnOpeningOfAFormStillOpenEndsTheEarlierOneAsCancelled) {
  rtl::Owned<TDynVarsVd> firstVars(rtl::Create<TDynVarsVd>(nullptr));
  rtl::Owned<TDropDownFormSysParams> firstSys(rtl::Create<TDropDownFormSysParams>());
  std::vector<TDropDownCallbackRecord> first;
  // The first opening has its own values, system parameters and record, so a mix-up with the
  // second opening would be visible.
  Form->ExecuteNomodal({100, 100, 300, 120}, nullptr, daLeft, firstVars.get(), firstSys.get(),
                       [&](ui::TCustomForm* F, bool Accept, TDynVarsVd* D, TDropDownFormSysParams* S) {
                         first.push_back({F, Accept, D, S});
                       });
  H.Pump();
  // Opens again without a close. The earlier caller must hear a cancel with its own objects, while
  // the new opening stays in force and its callback has not run yet.
  Open();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(first[0].Accept);
  EXPECT_EQ(first[0].DynParams, firstVars.get());
  EXPECT_EQ(first[0].SysParams, firstSys.get());
  EXPECT_TRUE(Callbacks.empty());
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(Form->GetDynParams(), Vars.get());

  Form->SetModalResult(ui::mrOk);
  Form->Close();
  // The earlier callback must not run again when the second opening closes.
  EXPECT_EQ(first.size(), 1u);
  ASSERT_EQ(Callbacks.size(), 1u);
  EXPECT_TRUE(Callbacks[0].Accept);
  EXPECT_EQ(Callbacks[0].DynParams, Vars.get());
}

TEST_F(DropDownFormTest, AFailedOpeningKeepsNothingOfTheCaller) {
  // Throws from within the opening, after the form has been given the callback and the values. The
  // form must let go of them, for the caller sees a failure and may free its objects.
  Form->SetOnInitForm([](TCustomDropDownFormVd*, TDynVarsVd*) { throw rtl::Exception(u"cannot start"); });
  EXPECT_THROW(Open(), rtl::Exception);
  EXPECT_FALSE(Form->CallbackProc());
  EXPECT_EQ(Form->GetDynParams(), nullptr);
  EXPECT_EQ(Form->SysParams(), nullptr);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(DropDownFormTest, TheSizingBarResizesFromItsBandOnly) {
  Open();
  TDDFSizingBarVd* bar = Form->SizingBar();
  ASSERT_EQ(bar->Align(), ui::alBottom);
  const gfx::TRect before = Form->BoundsRect();
  // Four pixels above the bar's lower edge lies inside the band. Dragging from there by 30 moves
  // the form's bottom by 30 and leaves the other edges alone.
  const gfx::TPoint inBand = bar->ClientToScreen({50, bar->Height() - 4});
  H.MouseDown(inBand);
  H.MoveTo({inBand.X, inBand.Y + 30});
  H.MouseUp({inBand.X, inBand.Y + 30});
  EXPECT_EQ(Form->BoundsRect(), gfx::TRect(before.Left, before.Top, before.Right, before.Bottom + 30));

  // Row 2 is on the bar but above its band, so this drag must change nothing.
  const gfx::TPoint outside = bar->ClientToScreen({50, 2});
  H.MouseDown(outside);
  H.MoveTo({outside.X, outside.Y + 30});
  H.MouseUp({outside.X, outside.Y + 30});
  // before was taken ahead of the first drag, so the 30 here is that drag's and the second has
  // added nothing.
  EXPECT_EQ(Form->Height(), before.Height() + 30);

  // The cursor tells the band apart; elsewhere the bar's own cursor shows.
  bar->SetCursor(ui::crHandPoint);
  H.MoveTo(bar->Handle(), gfx::TPoint{50, bar->ClientHeight() - 3});
  EXPECT_EQ(H.Backend().Cursor(), ui::Screen()->Cursors(ui::crSizeNS));
  H.MoveTo(bar->Handle(), gfx::TPoint{50, 1});
  EXPECT_EQ(H.Backend().Cursor(), ui::Screen()->Cursors(ui::crHandPoint));
}

TEST_F(DropDownFormTest, ATopBarMovesTheTopAndKeepsTheBottomAtTheMinimum) {
  Open({100, 700, 300, 720});
  TDDFSizingBarVd* bar = Form->SizingBar();
  ASSERT_EQ(bar->Align(), ui::alTop);
  const int bottom = Form->BoundsRect().Bottom;
  auto drag = [&](int DY) {
    // Worked out anew for each drag, because the bar moves along with the form's top.
    const gfx::TPoint p = bar->ClientToScreen({50, 3});
    H.MouseDown(p);
    H.MoveTo({p.X, p.Y + DY});
    H.MouseUp({p.X, p.Y + DY});
  };
  // The top goes from 550 to 510 while the bottom stays at 700, which makes the form 190 high.
  drag(-40);
  EXPECT_EQ(Form->Top(), 510);
  EXPECT_EQ(Form->BoundsRect().Bottom, bottom);
  Form->Constraints()->SetMinHeight(120);
  // Dragging down by 100 would leave 190 - 100 = 90, below the minimum of 120. The height stops at
  // 120 and the top at 580, so the form is not pushed down past its bottom.
  drag(100);
  EXPECT_EQ(Form->Height(), 120);
  EXPECT_EQ(Form->BoundsRect().Bottom, bottom);
}

TEST(DDFSizingBarVd, TheBandIsTenPixelsOrHalfALowBar) {
  win::headless::THeadless H;
  rtl::Owned<TDDFSizingBarVd> bar(rtl::Create<TDDFSizingBarVd>(nullptr));
  const struct {
    int Height, Area;
  } cases[] = {{12, 10}, {10, 10}, {9, 4}, {8, 4}};
  // From a height of 10 up, the band is 10 pixels; below that it is half the height rounded down,
  // so 9 gives 4.
  for (const auto& c : cases) {
    bar->SetHeight(c.Height);
    EXPECT_EQ(bar->SizingArea(), c.Area) << c.Height;
  }
  bar->SetAlign(ui::alBottom);
  bar->SetHeight(12);
  // On a 12-high bar at the bottom, 12 - 10 = 2 is the last row outside and row 3 the first
  // inside. On a bar at the top, rows 0 to 9 are inside and row 10 is out.
  EXPECT_TRUE(bar->InSizingArea({0, 3}));
  EXPECT_FALSE(bar->InSizingArea({0, 2}));
  bar->SetAlign(ui::alTop);
  EXPECT_TRUE(bar->InSizingArea({0, 9}));
  EXPECT_FALSE(bar->InSizingArea({0, 10}));
}

// Uses the one-argument constructor, which reads the form's properties from the resource
// registered under the class name.
class TResourceDropDownForm : public TCustomDropDownFormVd {
  RTL_CLASS(TResourceDropDownForm, TCustomDropDownFormVd)
 public:
  explicit TResourceDropDownForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
};

TEST(DropDownFormVd, TheResourceKeepsTheMinimumSizesItSets) {
  win::headless::THeadless H;
  const std::string text =
      "object ResourceDropDownForm: TResourceDropDownForm\n"
      "  DropDownMode = False\n"
      "  Constraints.MinHeight = 120\n"
      "  Constraints.MinWidth = 0\n"
      "end\n";
  // Has to be registered before the form is created, since the constructor reads it.
  rtl::RegisterResource(rtl::RT_RCDATA, u"TResourceDropDownForm", rtl::TBytes(text.begin(), text.end()));
  rtl::ScopeExit unregister([] { rtl::UnregisterResource(rtl::RT_RCDATA, u"TResourceDropDownForm"); });
  rtl::Owned<TResourceDropDownForm> form(rtl::Create<TResourceDropDownForm>(nullptr));
  EXPECT_EQ(form->Constraints()->MinHeight(), 120);
  // The resource's 0 counts as no minimum and gives way to the form's own default of two scroll
  // bar widths, while the 120 for the height is kept.
  EXPECT_EQ(form->Constraints()->MinWidth(), 2 * gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  // The resource says False, yet a newly created form is in drop-down mode.
  EXPECT_TRUE(form->DropDownMode());
  EXPECT_EQ(form->BorderStyle(), ui::bsNone);
}

TEST(DropDownFormVd, IsFoundByNameWhileItsUnitRuns) {
  EXPECT_EQ(rtl::FindClass(u"TCustomDropDownFormVd"), TCustomDropDownFormVd::StaticClass());
  FinalizeDropDownFormVd();
  EXPECT_EQ(rtl::GetClass(u"TCustomDropDownFormVd"), nullptr);
  // Called twice to show that repeating the registration does no harm. It also leaves the class
  // registered for later tests.
  InitializeDropDownFormVd();
  InitializeDropDownFormVd();
  EXPECT_EQ(rtl::GetClass(u"TCustomDropDownFormVd"), TCustomDropDownFormVd::StaticClass());
}

TEST(DropDownFormVd, AnswersBothInterfaces) {
  win::headless::THeadless H;
  rtl::Owned<TCustomDropDownFormVd> form(rtl::Create<TCustomDropDownFormVd>(nullptr, 0));
  void* obj = nullptr;
  ASSERT_EQ(form->QueryInterface(IID_IDynParamsInteractableVd, &obj), rtl::S_OK);
  rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
  // The cast from void* adjusts nothing, so QueryInterface must have stored a pointer to exactly
  // this interface.
  static_cast<IDynParamsInteractableVd*>(obj)->SetDynParams(vars.get());
  EXPECT_EQ(form->GetDynParams(), vars.get());
  EXPECT_EQ(form->QueryInterface(IID_IDropDownFormVd, &obj), rtl::S_OK);
  // Compared after conversion to the interface, because with several base classes its address can
  // differ from that of the form.
  EXPECT_EQ(obj, static_cast<IDropDownFormVd*>(form.get()));
  EXPECT_EQ(TCustomDropDownFormVd::GlobalRefOf(TCustomDropDownFormVd::StaticClass()), nullptr);
}

}  // namespace

namespace {

class DropDownCloseButtonTest : public DropDownFormTest {
 protected:
  static win::headless::THeadlessOptions WithStyle(std::shared_ptr<gfx::TTestStyleServices> Style) {
    win::headless::THeadlessOptions options;
    options.Style = std::move(Style);
    return options;
  }
  DropDownCloseButtonTest() : DropDownFormTest(WithStyle(Style)) {}
  // The button drawn alone on paper, with what it drew recorded.
  std::unique_ptr<gfx::TSurface> PaintButton(gfx::TDrawLog& Log) {
    TDDFCloseButtonVd* button = Form->CloseButton();
    auto surface = std::make_unique<gfx::TSurface>(button->Width(), button->Height());
    gfx::TDeviceContext dc(surface.get());
    // Fills the surface with the same background as the reference, so pixels the button leaves
    // alone compare equal. The recorder is attached afterwards, which keeps this fill out of the
    // log.
    vd_test::FillPaper(&dc, gfx::TRect(0, 0, button->Width(), button->Height()));
    Log.Clear();
    dc.SetRecorder(&Log);
    button->PaintTo(&dc, 0, 0);
    dc.SetRecorder(nullptr);
    return surface;
  }
  // Static, because it is passed to the base class constructor, which runs before this class's own
  // members exist. The tests of this class share it, so each pass sets both flags again.
  static inline std::shared_ptr<gfx::TTestStyleServices> Style = std::make_shared<gfx::TTestStyleServices>();
};

TEST_F(DropDownCloseButtonTest, PaintsItsStateInTheStylesLookOrAsTheClassicCaptionGlyph) {
  struct Case {
    const char* Name;
    bool Enabled, Custom;
    const char16_t* Looks[3];  // normal, hot, down
    unsigned Flags[3];
  };
  const Case cases[] = {
      {"custom style", true, true, {u"twSmallCloseButtonNormal", u"twSmallCloseButtonHot", u"twSmallCloseButtonPushed"}, {}},
      {"system theme", true, false, {u"tttCloseNormal", u"tttCloseHot", u"tttClosePressed"}, {}},
      {"classic", false, false, {}, {0, gfx::DFCS_HOT, gfx::DFCS_CHECKED}},
  };
  for (const Case& c : cases) {
    Style->SetEnabled(c.Enabled);
    Style->SetCustom(c.Custom);
    Callbacks.clear();
    Open();
    TDDFCloseButtonVd* button = Form->CloseButton();
    const gfx::TPoint centre = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
    // The steps build on each other: the mouse is first left alone, then moved over the button,
    // then pressed and held while the button is painted.
    const std::function<void()> steps[] = {[] {}, [&] { H.MoveTo(centre); }, [&] { H.MouseDown(centre); }};
    for (int state = 0; state < 3; ++state) {
      steps[state]();
      gfx::TDrawLog log;
      std::unique_ptr<gfx::TSurface> drawn = PaintButton(log);
      const std::vector<gfx::TDrawRecord> elements = log.OfKind(gfx::dkElement);
      // With a style enabled, the name of the one element drawn tells the state. The classic look
      // draws no element, so it is compared pixel by pixel with a reference drawn below.
      if (c.Enabled) {
        ASSERT_EQ(elements.size(), 1u) << c.Name << " " << state;
        EXPECT_EQ(elements[0].Name, c.Looks[state]) << c.Name << " " << state;
        continue;
      }
      EXPECT_TRUE(elements.empty()) << c.Name;
      const int side = gfx::GetSystemMetrics(gfx::SM_CYSMSIZE);
      // The classic glyph is a square of side SM_CYSMSIZE, centred in the button.
      const int left = (button->Width() - side) / 2;
      const int top = (button->Height() - side) / 2;
      gfx::TSurface reference(button->Width(), button->Height());
      gfx::TDeviceContext dc(&reference);
      vd_test::FillPaper(&dc, gfx::TRect(0, 0, button->Width(), button->Height()));
      gfx::DrawFrameControl(&dc, gfx::TRect(left, top, left + side, top + side), gfx::DFC_CAPTION,
                            gfx::DFCS_CAPTIONCLOSE | gfx::DFCS_FLAT | c.Flags[state]);
      gfx::TDeviceContext drawnDC(drawn.get());
      int differ = 0;
      for (int y = 0; y < button->Height(); ++y)
        for (int x = 0; x < button->Width(); ++x) differ += gfx::GetPixel(&dc, x, y) != gfx::GetPixel(&drawnDC, x, y);
      EXPECT_EQ(differ, 0) << c.Name << " " << state;
    }
    // Releasing the mouse over the button completes the click begun in the last step, which closes
    // the form and leaves the mouse button up for the next pass.
    H.MouseUp(centre);
    EXPECT_EQ(Callbacks.size(), 1u) << c.Name;
  }
}

}  // namespace
