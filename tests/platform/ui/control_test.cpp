// The control core: properties taken from the parent, constraints and client size, the
// window made when first needed, text, visibility and enabled state reaching the
// window, parents and owners at destruction, exceptions escaping handlers, scaling, and
// the mouse (graphic children, clicks, capture, double clicks, the wheel, enter/leave,
// the context popup, touch pans).

#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/control_fixture.h"

namespace control_test {
namespace {

using namespace ui;

// Adds nothing to the fixture but the name the tests run under. Controls made through MakeHost and
// Make belong to Owner and go when the fixture is destroyed, before the window system. A control
// made without that owner has to be freed by its test.
class TControlCore : public TControlTest {};

TEST_F(TControlCore, FontFollowsTheParentUntilSetAndAgainWhenParentFontIsTurnedOn) {
  auto* host = MakeHost();
  auto* panel = Make<TBox>(host, 0, 0, 100, 100);
  auto* spot = Make<TSpot>(panel, 0, 0, 10, 10);
  // The new name has to come down two levels: the panel takes it from the host and the spot from
  // the panel.
  host->Font()->SetName(u"Courier New");
  EXPECT_EQ(spot->Font()->Name(), u"Courier New");
  EXPECT_TRUE(spot->ParentFont());

  // Changing one property of the font makes the whole font the control's own. The spot keeps the
  // name it had inherited, Courier New, when the host moves on to Arial, while the panel in
  // between still follows.
  spot->Font()->SetHeight(-20);
  EXPECT_FALSE(spot->ParentFont());
  host->Font()->SetName(u"Arial");
  EXPECT_EQ(panel->Font()->Name(), u"Arial");
  EXPECT_EQ(spot->Font()->Name(), u"Courier New");

  spot->SetParentFont(true);
  EXPECT_EQ(spot->Font()->Name(), u"Arial");
  // Turning ParentFont on takes over the parent's whole font, so the spot's own height of -20 is
  // lost along with the old name.
  EXPECT_EQ(spot->Font()->Height(), host->Font()->Height());
  EXPECT_TRUE(spot->ParentFont());
}

TEST_F(TControlCore, ColourFollowsTheParentUntilSetAndTheBrushFollowsTheColour) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  host->SetColor(gfx::clYellow);
  EXPECT_EQ(box->Color(), gfx::clYellow);
  EXPECT_EQ(box->Brush()->Color(), gfx::clYellow);
  EXPECT_TRUE(box->ParentColor());

  box->SetColor(gfx::clBlue);
  EXPECT_FALSE(box->ParentColor());
  host->SetColor(gfx::clGreen);
  EXPECT_EQ(box->Color(), gfx::clBlue);

  box->SetParentColor(true);
  EXPECT_EQ(box->Color(), gfx::clGreen);
}

TEST_F(TControlCore, HintsCtl3DAndBiDiModeFollowTheParentUntilSet) {
  auto* host = MakeHost();
  auto* spot = Make<TSpot>(host, 0, 0, 10, 10);
  host->SetShowHint(true);
  host->SetCtl3D(false);
  host->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(spot->ShowHint());
  EXPECT_FALSE(spot->Ctl3D());
  EXPECT_EQ(spot->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(spot->UseRightToLeftAlignment());

  spot->SetShowHint(false);
  spot->SetBiDiMode(bdLeftToRight);
  // The host already shows hints, so it is switched off and on again to give the spot a real
  // change to ignore. The reading mode gets a value it has not had yet for the same reason.
  host->SetShowHint(false);
  host->SetShowHint(true);
  host->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_FALSE(spot->ShowHint());
  EXPECT_EQ(spot->BiDiMode(), bdLeftToRight);
  EXPECT_FALSE(spot->ParentShowHint());
  EXPECT_FALSE(spot->ParentBiDiMode());
}

TEST_F(TControlCore, TouchGesturesAndTheirOptionsAreStoredApart) {
  rtl::Owned<TBox> box(rtl::Create<TBox>(nullptr));
  EXPECT_TRUE(box->Touch().Empty());
  EXPECT_TRUE(box->TouchGestureOptions().Empty());
  // The options are set while the set of gestures is still empty. Setting either one must leave
  // the other as it was, in whichever order they come.
  box->SetTouchGestureOptions({ui::igoPanInertia, ui::igoParentPassthrough});
  EXPECT_TRUE(box->Touch().Empty());
  box->SetTouch({ui::igPan});
  EXPECT_EQ(box->TouchGestureOptions(), (ui::TInteractiveGestureOptions{ui::igoPanInertia, ui::igoParentPassthrough}));
  EXPECT_EQ(box->Touch(), ui::TInteractiveGestures{ui::igPan});
}

TEST_F(TControlCore, APanBecomesAGestureEventInClientCoordinatesOnlyWhereTouchAsksForIt) {
  auto* host = MakeHost(100, 100, 300, 200);
  auto* panned = Make<TBox>(host, 10, 20, 100, 100);
  auto* other = Make<TBox>(host, 150, 20, 100, 100);
  panned->SetTouch({igPan});
  other->SetTouch({igZoom});
  std::vector<TGestureEventInfo> heard;
  // Both boxes write to the same list, so an event wrongly delivered to the other box would show
  // up in the count of three.
  for (TBox* box : {panned, other})
    box->SetOnGesture([&](TObject*, const TGestureEventInfo& info, bool& handled) {
      heard.push_back(info);
      handled = true;
    });
  std::vector<win::HGESTUREINFO> handles;
  // Logging has to start before the gestures are delivered: the handles are read afterwards from
  // the LParam of the logged WM_GESTURE messages.
  H.StartLog();
  win::DeliverGesture(win::GID_PAN, win::GF_BEGIN, {130, 150});
  win::DeliverGesture(win::GID_PAN, 0, {135, 165});
  win::DeliverGesture(win::GID_PAN, win::GF_END, {135, 170});
  // Neither of these two may be heard. The zoom falls on the box that asks only for pans, and the
  // last pan, at 270,150, falls on the box that asks only for zooms.
  win::DeliverGesture(win::GID_ZOOM, win::GF_BEGIN, {130, 150});
  win::DeliverGesture(win::GID_PAN, win::GF_BEGIN | win::GF_END, {270, 150});
  H.Pump();
  for (const auto& record : H.Log())
    if (record.Msg == win::WM_GESTURE) handles.push_back(static_cast<win::HGESTUREINFO>(record.LParam));

  ASSERT_EQ(heard.size(), 3u);
  for (const auto& info : heard) EXPECT_EQ(info.GestureID, igiPan);
  // The host's client area starts at screen 100,100 and the box lies at 10,20 in it, so its origin
  // is 110,120. The pan at 130,150 arrives as 20,30, and the one at 135,165 as 25,45.
  EXPECT_EQ(heard[0].Location, (gfx::TPoint{20, 30}));
  EXPECT_EQ(heard[0].Flags, TGestureFlags{gfBegin});
  EXPECT_EQ(heard[1].Location, (gfx::TPoint{25, 45}));
  EXPECT_TRUE(heard[1].Flags.Empty());
  EXPECT_EQ(heard[2].Flags, TGestureFlags{gfEnd});
  // Every handle is closed, taken or not.
  ASSERT_EQ(handles.size(), 5u);
  win::GESTUREINFO info;
  // A closed handle no longer gives up its information, so the failing call is the proof. Three
  // handles belong to gestures a handler took, two to gestures that no handler heard.
  for (auto handle : handles) EXPECT_FALSE(win::GetGestureInfo(handle, info));
}

TEST_F(TControlCore, ConstraintsHoldForEverySizeChange) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  auto* spot = Make<TSpot>(host, 0, 0, 50, 50);
  // The same steps run on a windowed and on a graphic control, since the limits must hold with or
  // without a window behind the control.
  for (TControl* c : std::vector<TControl*>{box, spot}) {
    c->Constraints()->SetMinWidth(40);
    c->Constraints()->SetMinHeight(30);
    c->Constraints()->SetMaxWidth(80);
    c->SetBounds(0, 0, 10, 10);
    EXPECT_EQ(c->Width(), 40);
    EXPECT_EQ(c->Height(), 30);
    c->SetWidth(500);
    EXPECT_EQ(c->Width(), 80);
    // Tightening the constraints applies them to the present size at once.
    c->Constraints()->SetMinWidth(60);
    // The width of 80 already lies in the new range of 60 to 80, so raising the minimum changes
    // nothing.
    EXPECT_EQ(c->Width(), 80);
    c->Constraints()->SetMaxWidth(70);
    EXPECT_EQ(c->Width(), 70);
    // A maximum below the minimum takes the minimum down with it.
    c->Constraints()->SetMaxWidth(50);
    // The minimum was 60 and follows the maximum down to 50. From here on 50 is the only width the
    // control can have.
    EXPECT_EQ(c->Constraints()->MinWidth(), 50);
    EXPECT_EQ(c->Width(), 50);
  }
  // Whoever moves the window, the window keeps to them too.
  win::SetWindowPos(box->Handle(), 0, 0, 0, 5, 5, win::SWP_NOZORDER | win::SWP_NOMOVE);
  // The window was asked to become 5 by 5 without going through the control. The minimums of 50
  // and 30 still win, both in the control's own bounds and in the rectangle of the window itself.
  EXPECT_EQ(box->Width(), 50);
  EXPECT_EQ(box->Height(), 30);
  gfx::TRect r{};
  win::GetWindowRect(box->Handle(), r);
  EXPECT_EQ(r.Width(), 50);
}

TEST_F(TControlCore, ClientSizeSettersSetTheOuterSize) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  box->SetBorderWidth(3);
  // The border of 3 is taken off on both sides: 50 - 6 = 44. The setters go the other way, so a
  // client size of 100 by 20 gives an outer size of 106 by 26.
  EXPECT_EQ(box->ClientWidth(), 44);
  box->SetClientWidth(100);
  box->SetClientHeight(20);
  EXPECT_EQ(box->Width(), 106);
  EXPECT_EQ(box->Height(), 26);
  EXPECT_EQ(box->ClientRect(), gfx::Rect(0, 0, 100, 20));

  auto* spot = Make<TSpot>(host, 0, 0, 5, 5);
  spot->SetClientWidth(30);
  EXPECT_EQ(spot->Width(), 30);
}

TEST_F(TControlCore, TheWindowIsMadeWhenTheParentShowsWithTheClassicStyles) {
  // The host is not opened yet, unlike one from MakeHost. Setting bounds, parent, tab stop or
  // enabled state must not create a window, so the values set here can only reach the windows when
  // these are created.
  auto* host = rtl::Create<THost>(Owner);
  host->SetBounds(10, 10, 200, 100);
  auto* box = Make<TBox>(host, 5, 6, 50, 40);
  auto* plain = Make<TBox>(host, 60, 6, 50, 40);
  plain->SetTabStop(false);
  plain->SetEnabled(false);
  EXPECT_FALSE(host->HandleAllocated());
  EXPECT_FALSE(box->HandleAllocated());

  host->Open();
  ASSERT_TRUE(box->HandleAllocated());
  EXPECT_TRUE(box->Showing());
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(box->Handle(), win::GWL_STYLE));
  EXPECT_EQ(style & (win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::WS_TABSTOP | win::WS_VISIBLE),
            win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::WS_TABSTOP | win::WS_VISIBLE);
  const auto plainStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(plain->Handle(), win::GWL_STYLE));
  EXPECT_EQ(plainStyle & (win::WS_TABSTOP | win::WS_DISABLED), win::WS_DISABLED);
  EXPECT_EQ(win::GetClassName(box->Handle()), u"TBox");
  // Windows sends double click messages only to windows whose class has CS_DBLCLKS.
  EXPECT_NE(win::GetClassLongPtr(box->Handle(), win::GCL_STYLE) & win::CS_DBLCLKS, 0);
  EXPECT_EQ(win::GetParent(box->Handle()), host->Handle());
  gfx::TRect r{};
  win::GetWindowRect(box->Handle(), r);
  // The host stands at 10,10 and the box at 5,6 inside it, so the box starts at 15,16 on the
  // screen and, being 50 by 40, ends at 65,56.
  EXPECT_EQ(r, gfx::Rect(15, 16, 65, 56));
  EXPECT_EQ(FindControl(box->Handle()), box);
  EXPECT_EQ(FindControl(host->Handle()), host);
}

TEST_F(TControlCore, AControlParentedToAForeignWindowShowsInsideIt) {
  win::WNDCLASS cls;
  cls.lpszClassName = u"ForeignHost";
  cls.lpfnWndProc = win::MakeWndProc(&win::DefWindowProc);
  ASSERT_NE(win::RegisterClass(cls), 0);
  // The parent is a bare window with the default window procedure and no control behind it, so the
  // new control has a parent window but no parent control.
  const HWND foreign =
      win::CreateWindowEx(0, u"ForeignHost", u"", win::WS_POPUP | win::WS_VISIBLE, 50, 50, 200, 100, 0);
  TWinControl* control = TWinControl::CreateParented(foreign);
  control->SetBounds(10, 10, 30, 20);
  ASSERT_TRUE(control->HandleAllocated());
  EXPECT_EQ(win::GetParent(control->Handle()), foreign);
  EXPECT_TRUE(win::IsWindowVisible(control->Handle()));
  EXPECT_EQ(control->ClientOrigin(), gfx::Point(60, 60));
  // The order matters: destroying the foreign window first would take the control's window with
  // it, and the window procedure must outlive the last window of its class. The control was made
  // without an owner, so it is freed here.
  rtl::Free(control);
  win::DestroyWindow(foreign);
  win::FreeWndProc(cls.lpfnWndProc);
}

TEST_F(TControlCore, TextLivesInTheWindowAndSurvivesRecreation) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  box->SetText(u"first");
  EXPECT_EQ(win::GetWindowText(box->Handle()), u"first");
  // The old handle is kept to show that a different window came back. The text has to be carried
  // over, because the old window that held it is destroyed.
  const HWND old = box->Handle();
  box->RecreateWnd();
  EXPECT_NE(box->Handle(), old);
  EXPECT_FALSE(win::IsWindow(old));
  EXPECT_EQ(box->Text(), u"first");
  EXPECT_EQ(win::GetWindowText(box->Handle()), u"first");
  EXPECT_TRUE(box->Showing());

  // A graphic control keeps its text itself, also through the text messages.
  auto* spot = Make<TSpot>(host, 0, 0, 5, 5);
  spot->SetCaption(u"label");
  char16_t buffer[4] = {};
  // The size of 4 counts the closing zero, so three characters of "label" fit and the message
  // returns 3.
  EXPECT_EQ(spot->Perform(win::WM_GETTEXT, 4, reinterpret_cast<win::LPARAM>(buffer)), 3);
  EXPECT_EQ(std::u16string(buffer), u"lab");
  spot->Perform(win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(u"other"));
  EXPECT_EQ(spot->Caption(), u"other");
}

TEST_F(TControlCore, VisibleAndEnabledReachTheWindow) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  box->SetVisible(false);
  EXPECT_FALSE(win::IsWindowVisible(box->Handle()));
  EXPECT_FALSE(box->Showing());
  box->Show();
  EXPECT_TRUE(win::IsWindowVisible(box->Handle()));
  box->SetEnabled(false);
  EXPECT_FALSE(win::IsWindowEnabled(box->Handle()));
  box->SetEnabled(true);
  EXPECT_TRUE(win::IsWindowEnabled(box->Handle()));

  // A hidden parent's children keep their place but do not show.
  host->SetVisible(false);
  EXPECT_FALSE(win::IsWindowVisible(box->Handle()));
  // Visible is the control's own wish and stays true; the window is hidden only because its parent
  // is. So the box needs no call of its own to come back when the host is shown again.
  EXPECT_TRUE(box->Visible());
}

TEST_F(TControlCore, AFreedParentLeavesItsChildrenAliveWithoutWindowsAndAFreedChildLeavesItsParent) {
  auto* host = MakeHost();
  auto* panel = Make<TBox>(host, 0, 0, 100, 100);
  auto* inner = Make<TBox>(panel, 0, 0, 10, 10);
  auto* spot = Make<TSpot>(panel, 20, 0, 10, 10);
  // Read before the parent is freed, since the child has no window left to ask for afterwards.
  const HWND innerWnd = inner->Handle();
  // The children are owned by the fixture's Owner and merely parented to the panel. Freeing the
  // panel takes away their parent and their windows, but not the objects, which can then move to
  // another parent.
  rtl::Free(panel);
  EXPECT_FALSE(win::IsWindow(innerWnd));
  EXPECT_FALSE(inner->HandleAllocated());
  EXPECT_EQ(inner->Parent(), nullptr);
  EXPECT_EQ(spot->Parent(), nullptr);
  EXPECT_EQ(FindControl(innerWnd), nullptr);

  inner->SetParent(host);
  spot->SetParent(host);
  EXPECT_EQ(host->ControlCount(), 2);
  rtl::Free(spot);
  rtl::Free(inner);
  EXPECT_EQ(host->ControlCount(), 0);
}

TEST_F(TControlCore, AParentCannotBeTheControlOrOneOfItsChildren) {
  auto* host = MakeHost();
  auto* panel = Make<TBox>(host, 0, 0, 100, 100);
  auto* inner = Make<TBox>(panel, 0, 0, 10, 10);
  EXPECT_THROW(panel->SetParent(panel), rtl::EInvalidOperation);
  EXPECT_THROW(panel->SetParent(inner), rtl::EInvalidOperation);
  // A refused parent leaves the old one in place; the check comes before anything is changed.
  EXPECT_EQ(panel->Parent(), host);
}

TEST_F(TControlCore, AnExceptionEscapingAHandlerGoesToTheApplicationAndTheProgramGoesOn) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 50, 50);
  int clicks = 0;
  box->SetOnClick([&](TObject*) {
    ++clicks;
    throw rtl::EConvertError(u"boom");
  });
  // The answer must be queued before the click, because the escaping exception opens a message box
  // with its text during the click. No answer left over means that the box did appear.
  H.AnswerNextMessageBox(win::IDOK, u"boom");
  H.Click(box->Handle());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(H.AnswersLeft(), 0u);
  // The control still works.
  box->SetOnClick([&](TObject*) { ++clicks; });
  // Lets time pass, so that the next click on the same spot is not taken for the second half of a
  // double click, which would not count as a click here.
  H.Advance(1000);
  H.Click(box->Handle());
  EXPECT_EQ(clicks, 2);
}

TEST_F(TControlCore, ScaleByScalesTheSizeTheChildrenAndOwnFontsOnly) {
  auto* host = MakeHost(10, 20, 200, 100);
  auto* box = Make<TBox>(host, 10, 10, 40, 20);
  auto* spot = Make<TSpot>(box, 2, 4, 10, 6);
  // Setting the height gives the spot a font of its own, which is scaled from -10 to -15. The box
  // still has its parent's font, and that one stays as it is.
  spot->Font()->SetHeight(-10);
  const int boxFont = box->Font()->Height();
  host->ScaleBy(3, 2);
  EXPECT_EQ(host->Left(), 10);
  EXPECT_EQ(host->Width(), 300);
  EXPECT_EQ(host->Height(), 150);
  // At 3/2, the box at 10,10 sized 40 by 20 becomes 15,15 sized 60 by 30. The spot inside it goes
  // from 2,4 sized 10 by 6 to 3,6 sized 15 by 9. The host scales its size but keeps its position.
  EXPECT_EQ(box->BoundsRect(), gfx::Rect(15, 15, 75, 45));
  EXPECT_EQ(spot->BoundsRect(), gfx::Rect(3, 6, 18, 15));
  EXPECT_EQ(spot->Font()->Height(), -15);
  EXPECT_EQ(box->Font()->Height(), boxFont);
}

// --- The mouse.

struct TMouseLog {
  // Several controls can share one log, which shows the order of events between them as well as
  // within one.
  std::vector<std::string> Lines;
  // The handlers keep a pointer to this log and a copy of the name. The log must therefore stay in
  // place, and alive, for as long as the control can still hear the mouse.
  void Attach(TControl* c, const std::string& name) {
    c->SetOnClick([this, name](TObject*) { Lines.push_back(name + " click"); });
    c->SetOnDblClick([this, name](TObject*) { Lines.push_back(name + " dblclick"); });
    c->SetOnMouseDown([this, name](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Lines.push_back(name + " down " + std::to_string(b) + (s.Contains(ssDouble) ? " double" : "") + " " +
                      std::to_string(x) + "," + std::to_string(y));
    });
    c->SetOnMouseUp([this, name](TObject*, TMouseButton b, TShiftState, int x, int y) {
      Lines.push_back(name + " up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    });
    c->SetOnMouseEnter([this, name](TObject*) { Lines.push_back(name + " enter"); });
    c->SetOnMouseLeave([this, name](TObject*) { Lines.push_back(name + " leave"); });
  }
};

TEST_F(TControlCore, AGraphicChildHearsTheMouseInItsOwnCoordinates) {
  auto* host = MakeHost();
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  TMouseLog log;
  log.Attach(spot, "spot");
  H.Click(host->Handle(), gfx::Point(25, 37));
  // The host's point 25,37 less the spot's position 20,30 gives 5,7. The click is reported before
  // the button-up that causes it.
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"spot enter", "spot down 0 5,7", "spot click", "spot up 0 5,7"}));
}

TEST_F(TControlCore, APressThatEndsOutsideIsNoClickAndTheCaptureKeepsTheMouse) {
  auto* host = MakeHost();
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  TMouseLog log;
  log.Attach(spot, "spot");
  H.Drag(host->Handle(), gfx::Point(25, 35), gfx::Point(150, 150), 2);
  ASSERT_FALSE(log.Lines.empty());
  // The release at 150,150 lies far outside the 40 by 40 spot, yet the spot hears it, as 130,120
  // in its own coordinates, because the press captured the mouse. The release then gives the
  // capture back.
  EXPECT_EQ(log.Lines.back(), "spot up 0 130,120");
  for (const auto& line : log.Lines) EXPECT_NE(line, "spot click");
  EXPECT_EQ(win::GetCapture(), 0u);
  EXPECT_FALSE(spot->MouseCapture());
}

TEST_F(TControlCore, WithoutDoubleClicksASecondPressIsAPress) {
  auto* host = MakeHost();
  auto* with = Make<TBox>(host, 0, 0, 40, 40);
  auto* without = Make<TSpot>(host, 50, 0, 40, 40);
  without->SetControlStyle(without->ControlStyle() - TControlStyle{csDoubleClicks});
  TMouseLog log;
  log.Attach(with, "with");
  log.Attach(without, "without");
  H.DoubleClick(with->Handle());
  H.DoubleClick(host->Handle(), gfx::Point(60, 10));
  // For the first control the second press gives a double click and a down marked double, with no
  // second click. Without csDoubleClicks the second press is a plain down and clicks again. The
  // first control hears the mouse leave only when the pointer moves on to the second.
  EXPECT_EQ(log.Lines,
            (std::vector<std::string>{"with enter", "with down 0 20,20", "with click", "with up 0 20,20",
                                      "with dblclick", "with down 0 double 20,20", "with up 0 20,20", "with leave",
                                      "without enter", "without down 0 10,10", "without click", "without up 0 10,10",
                                      "without down 0 10,10", "without click", "without up 0 10,10"}));
}

TEST_F(TControlCore, RightAndMiddleButtonsReachDownAndUpWithTheirButtonAndNeverClick) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 40, 40);
  TMouseLog log;
  log.Attach(box, "box");
  H.Click(box->Handle(), gfx::Point(5, 6), win::mkRight);
  // No time passes between the two presses at the same point, so the second counts as double. It
  // shows only as ssDouble on the down event: neither a click nor a double click event comes from
  // these buttons.
  H.Click(box->Handle(), gfx::Point(5, 6), win::mkRight);
  H.Click(box->Handle(), gfx::Point(7, 8), win::mkMiddle);
  H.Click(box->Handle(), gfx::Point(7, 8), win::mkMiddle);
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"box enter", "box down 1 5,6", "box up 1 5,6", "box down 1 double 5,6",
                                                 "box up 1 5,6", "box down 2 7,8", "box up 2 7,8",
                                                 "box down 2 double 7,8", "box up 2 7,8"}));
}

// A control answering CM_MOUSEWHEEL itself reads the keys and the delta back from wParam.
TEST(WheelMessage, ShiftAndDeltaComeBackAsPacked) {
  // The delta travels as a signed 16-bit value in the high word, so the cases include negative
  // deltas and -32768, the lowest it can hold. The shift states share the same wParam and must not
  // disturb it.
  const struct {
    TShiftState Shift;
    int Delta;
  } cases[] = {{{}, 120}, {{ssShift}, -120}, {{ssCtrl, ssLeft}, 60}, {{ssShift, ssAlt, ssCtrl, ssPen}, -32768}};
  for (const auto& c : cases) {
    const win::WPARAM packed = ui::PackWheel(c.Shift, c.Delta);
    EXPECT_EQ(ui::UnpackShift(packed), c.Shift) << c.Delta;
    EXPECT_EQ(win::GET_WHEEL_DELTA_WPARAM(packed), c.Delta);
  }
}

TEST_F(TControlCore, TheWheelAddsUpToNotchesAndGoesToTheParentWhenNobodyTakesIt) {
  auto* host = MakeHost();
  auto* box = Make<TBox>(host, 0, 0, 40, 40);
  std::vector<std::string> log;
  box->SetOnMouseWheelUp([&](TObject*, TShiftState, gfx::TPoint, bool& handled) {
    log.push_back("box up");
    handled = true;
  });
  host->SetOnMouseWheel([&](TObject*, TShiftState, int delta, gfx::TPoint, bool& handled) {
    log.push_back("host " + std::to_string(delta));
    handled = true;
  });
  // The wheel goes to the window with the focus, so the box needs it before any turn is sent.
  box->SetFocus();
  ASSERT_TRUE(box->Focused());
  // Half a notch is no notch yet: nobody at the box takes it, so the parent hears it.
  H.Wheel(box->Handle(), 60);
  // 60 + 60 makes the 120 of a whole notch, so the box's own handler runs and the host hears
  // nothing. The first half counted for the box even though the host had handled it.
  H.Wheel(box->Handle(), 60);
  // A notch down: the box has no handler for it.
  H.Wheel(box->Handle(), -120);
  EXPECT_EQ(log, (std::vector<std::string>{"host 60", "box up", "host -120"}));
  // OnMouseWheel handling it stops the rest.
  log.clear();
  box->SetOnMouseWheel([&](TObject*, TShiftState, int delta, gfx::TPoint, bool& handled) {
    log.push_back("box " + std::to_string(delta));
    handled = true;
  });
  H.Wheel(box->Handle(), 120);
  // There is no "box up" although a full notch was turned: the general event comes first and, once
  // handled, keeps the notch events from running.
  EXPECT_EQ(log, (std::vector<std::string>{"box 120"}));
}

// A host that hands the wheel it does not use to one of its children, as a list's form
// hands it to its list; the child hands what it does not use to its parent, the host.
class TWheelHandingHost : public THost {
 public:
  explicit TWheelHandingHost(rtl::TComponent* AOwner) : THost(AOwner) {}
  TControl* Partner = nullptr;

 protected:
  void WndProc(TMessage& Message) override {
    // The host's own handling has to run first, since the result tells whether anybody used the
    // wheel. Only a result of 0 sends the message on to the partner, whose answer then becomes the
    // host's.
    THost::WndProc(Message);
    if (Message.Msg == win::CM_MOUSEWHEEL && Message.Result == 0 && Partner != nullptr)
      Message.Result = Partner->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  }
};

TEST_F(TControlCore, AWheelHandedBackToAControlItPassedEndsThere) {
  auto* host = rtl::Create<TWheelHandingHost>(Owner);
  host->SetBounds(100, 100, 300, 200);
  host->Open();
  auto* box = Make<TBox>(host, 0, 0, 40, 40);
  host->Partner = box;
  std::vector<std::string> log;
  // Neither handler sets handled, so each message travels as far as it can. Box and host pass it
  // to each other and would go round forever if a control already passed took it again.
  box->SetOnMouseWheel(
      [&](TObject*, TShiftState, int delta, gfx::TPoint, bool&) { log.push_back("box " + std::to_string(delta)); });
  host->SetOnMouseWheel(
      [&](TObject*, TShiftState, int delta, gfx::TPoint, bool&) { log.push_back("host " + std::to_string(delta)); });
  struct TCase {
    TWinControl* Target;
    int Delta;
    std::vector<std::string> Heard;
  };
  const TCase cases[] = {
      {box, 0, {"box 0", "host 0"}},
      {host, 0, {"host 0", "box 0"}},
      // Less than a notch: nobody has a whole one to use yet.
      {box, 40, {"box 40", "host 40"}},
      {host, 40, {"host 40", "box 40"}},
  };
  // Sent straight to the window: the window system hands the wheel to the focused one.
  auto wheel = [](TWinControl* Target, int Delta) {
    // The low word holds no keys and the high word the delta. The point is given in screen
    // coordinates, as WM_MOUSEWHEEL carries it.
    win::SendMessage(Target->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, Delta),
                     win::PointToLParam(Target->ClientToScreen(gfx::TPoint{5, 5})));
  };
  for (const TCase& c : cases) {
    log.clear();
    wheel(c.Target, c.Delta);
    EXPECT_EQ(log, c.Heard) << c.Delta;
  }
  // Each heard every delta once: the box has 80 of the 120 toward its notch.
  int boxNotches = 0;
  box->SetOnMouseWheelUp([&](TObject*, TShiftState, gfx::TPoint, bool& handled) {
    ++boxNotches;
    handled = true;
  });
  // The two cases of 40 left 80 with the box; 30 more makes 110, still short of a notch, and the
  // last 10 completes 120. Hearing a delta twice in one round would shift this sum.
  wheel(box, 30);
  EXPECT_EQ(boxNotches, 0);
  wheel(box, 10);
  EXPECT_EQ(boxNotches, 1);
}

TEST_F(TControlCore, GraphicControlsHearTheMouseComeAndGo) {
  auto* host = MakeHost();
  auto* a = Make<TSpot>(host, 10, 10, 30, 30);
  auto* b = Make<TSpot>(host, 60, 10, 30, 30);
  TMouseLog log;
  log.Attach(a, "a");
  log.Attach(b, "b");
  log.Attach(host, "host");
  H.MoveTo(host->Handle(), gfx::Point(5, 5));
  H.MoveTo(host->Handle(), gfx::Point(20, 20));
  H.MoveTo(host->Handle(), gfx::Point(25, 20));
  H.MoveTo(host->Handle(), gfx::Point(70, 20));
  H.MoveTo(gfx::Point(900, 900));
  // The host and both spots share one window, so these events come from the pointer's position
  // inside it. Moving onto a spot counts as leaving the host, and the move from 20,20 to 25,20
  // stays within the first spot and adds nothing.
  EXPECT_EQ(log.Lines,
            (std::vector<std::string>{"host enter", "host leave", "a enter", "a leave", "b enter", "b leave"}));
}

TEST_F(TControlCore, TheContextPopupEventHearsTheClientPointFirst) {
  auto* host = MakeHost();
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  std::vector<gfx::TPoint> points;
  spot->SetOnContextPopup([&](TObject*, gfx::TPoint p, bool& handled) {
    points.push_back(p);
    handled = true;
  });
  std::vector<gfx::TPoint> hostPoints;
  host->SetOnContextPopup([&](TObject*, gfx::TPoint p, bool&) { hostPoints.push_back(p); });
  // WM_CONTEXTMENU as the window system makes it from a right button release, with a
  // screen point; (-1, -1) from the keyboard.
  auto contextMenu = [&](gfx::TPoint screen) {
    win::SendMessage(host->Handle(), win::WM_CONTEXTMENU, host->Handle(), win::PointToLParam(screen));
  };
  contextMenu(host->ClientToScreen(gfx::Point(25, 37)));
  EXPECT_EQ(points, (std::vector<gfx::TPoint>{gfx::Point(5, 7)}));
  // The spot set handled, so its parent is not asked.
  EXPECT_TRUE(hostPoints.empty());
  contextMenu(host->ClientToScreen(gfx::Point(150, 150)));
  contextMenu(gfx::Point(-1, -1));
  // The point 150,150 lies on no child, so the host hears it. The keyboard's -1,-1 is a marker and
  // no place on the screen: it reaches the host unconverted.
  EXPECT_EQ(hostPoints, (std::vector<gfx::TPoint>{gfx::Point(150, 150), gfx::Point(-1, -1)}));
}

}  // namespace
}  // namespace control_test
