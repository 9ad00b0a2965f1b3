// The date-time editor's calendar drop-down: opened through the manager's picker class
// (a recording picker, then the library's popup calendar), fed from the format and the
// value, closed by the picker, by keys, by leaving and by cancel-mode notices.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "components/calendar/calendar_views.h"
#include "components/calendar/popup_calendar_form.h"
#include "components/edit/date_time/date_time_edit.h"
#include "components/tools/vd_manager.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/interfaces.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TCalendarDateTimeUnitsVd;

// A picker that shows nowhere and writes down what the editor hands it.
class TRecordingDateTimePicker : public ui::TCustomControl, public vd::IPopupDateTimePickerVd {
  RTL_CLASS(TRecordingDateTimePicker, ui::TCustomControl)
 public:
  explicit TRecordingDateTimePicker(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override {
    ui::TCustomControl::Construct();
    SetVisible(false);
    SetBounds(200, 100, 180, 160);
    // Beside its editor, so that it has a window to be sent keys to.
    if (auto* edit = dynamic_cast<ui::TWinControl*>(Owner())) SetParent(edit->Parent());
    Last = this;
    ++Alive;
  }
  void Destroy() override {
    --Alive;
    ui::TCustomControl::Destroy();
  }
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    if (IID == vd::IID_IPopupDateTimePickerVd) {
      *Obj = static_cast<vd::IPopupDateTimePickerVd*>(this);
      return rtl::S_OK;
    }
    return ui::TCustomControl::QueryInterface(IID, Obj);
  }
  void WndProc(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_CHAR) Chars += static_cast<char16_t>(Message.WParam);
    if (Message.Msg == win::WM_KEYDOWN) Keys.push_back(static_cast<win::WORD>(Message.WParam));
    if (Message.Msg == win::CM_MOUSEWHEEL) {
      ++Wheels;
      Message.Result = 1;
      return;
    }
    if (Message.Msg == win::WM_LBUTTONDOWN) Presses.push_back({Message.LParamLo(), Message.LParamHi()});
    ui::TCustomControl::WndProc(Message);
  }

  rtl::TDateTime GetDateTime() override { return Picked; }
  TCalendarDateTimeUnitsVd GetTimeUnits() override { return Units; }
  bool Query3() override { return true; }
  bool Query4() override { return true; }
  void CancelPopup() override {
    ++Cancels;
    Callback = nullptr;
    SetVisible(false);
  }
  void SetTimeUnits(TCalendarDateTimeUnitsVd Value) override { Units = Value; }
  void SetPickerFont(gfx::TFont* Font) override { FontGiven = Font; }
  void UpdateSize() override { ++SizeUpdates; }
  void ShowPopupAt(gfx::TPoint Pos, vd::TCloseWinCallbackProcVd CloseCallback, rtl::TDateTime ADateTime) override {
    ShownAt = Pos;
    Start = ADateTime;
    Picked = ADateTime;
    Callback = std::move(CloseCallback);
    SetVisible(true);
  }
  // The user ending the opening.
  void Close(bool Accept) {
    vd::TCloseWinCallbackProcVd callback = std::exchange(Callback, nullptr);
    SetVisible(false);
    callback(this, Accept);
  }

  static inline TRecordingDateTimePicker* Last = nullptr;
  static inline int Alive = 0;
  TCalendarDateTimeUnitsVd Units;
  gfx::TFont* FontGiven = nullptr;
  int SizeUpdates = 0;
  int Cancels = 0;
  int Wheels = 0;
  gfx::TPoint ShownAt{};
  rtl::TDateTime Start = 0;
  rtl::TDateTime Picked = 0;
  vd::TCloseWinCallbackProcVd Callback;
  String Chars;
  std::vector<win::WORD> Keys;
  std::vector<gfx::TPoint> Presses;
};

class DateTimeCalendarTest : public TStdTest {
 protected:
  DateTimeCalendarTest() {
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().DateSeparator = u'.';
    rtl::FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
    UseRecordingPicker();
  }
  ~DateTimeCalendarTest() override {
    H.Clock().SetAutoAdvance(0);
    rtl::Free(Form);
    Form = nullptr;
    vd::VoDidManager()->SetPopupDateTimePickerClass(vd::TPopupDateTimeCalendarFormVd::StaticClass());
  }
  static void UseRecordingPicker() {
    vd::VoDidManager()->SetPopupDateTimePickerClass(TRecordingDateTimePicker::StaticClass());
    TRecordingDateTimePicker::Last = nullptr;
  }
  vd::TDBDateTimeEditVd* MakeEdit(const String& Format) {
    auto* edit = Make<vd::TDBDateTimeEditVd>(10, 40, 120, 21);
    edit->SetEditFormat(Format);
    edit->SetOnCloseUp([this](rtl::TObject*, bool Accept) { Closes.push_back(Accept); });
    return edit;
  }
  static vd::TEditButtonControlVd* Button(vd::TDBDateTimeEditVd* Edit) {
    return Edit->GetEditButtonControlByEditButton(Edit->EditButton());
  }
  void ClickButton(vd::TDBDateTimeEditVd* Edit) {
    H.Click(At(Button(Edit), 4, 4));
    H.Pump();
  }
  static rtl::TDateTime At(int Y, int M, int D, int Hh = 0, int Mm = 0, int Ss = 0) {
    return rtl::EncodeDateTime(static_cast<rtl::Word>(Y), static_cast<rtl::Word>(M), static_cast<rtl::Word>(D),
                               static_cast<rtl::Word>(Hh), static_cast<rtl::Word>(Mm), static_cast<rtl::Word>(Ss), 0);
  }
  using TStdTest::At;
  static String Stamp(const Variant& V) {
    return rtl::VarIsNull(V) ? String(u"Null") : rtl::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", V.AsDateTime());
  }

  rtl::TFormatSettingsSaver Settings;
  std::vector<bool> Closes;
};

TEST_F(DateTimeCalendarTest, TheButtonOpensThePickerUnderTheEditorWithTheFormatsUnits) {
  struct TCase {
    String Format;
    TCalendarDateTimeUnitsVd Units;
  };
  const TCase cases[] = {
      {u"HH:NN", {vd::cdtuHourVd, vd::cdtuMinuteVd}},
      {u"DD.MM.YYYY", {vd::cdtuYearVd, vd::cdtuMonthVd, vd::cdtuDayVd}},
      // An escaped letter is text, not a unit.
      {u"DD\\M", {vd::cdtuDayVd}},
  };
  for (const TCase& c : cases) {
    UseRecordingPicker();
    vd::TDBDateTimeEditVd* edit = MakeEdit(c.Format);
    int dropDowns = 0;
    edit->SetOnDropDown([&](rtl::TObject*) { ++dropDowns; });
    ClickButton(edit);
    TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(edit->CalendarVisible());
    EXPECT_TRUE(edit->DroppedDown());
    EXPECT_TRUE(Button(edit)->AlwaysDown());
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(picker->Owner(), edit);
    EXPECT_EQ(picker->Units, c.Units) << rtl::StringToUtf8(c.Format);
    EXPECT_EQ(picker->FontGiven, edit->Font());
    EXPECT_EQ(picker->SizeUpdates, 1);
    // A Null value starts the picker on today.
    EXPECT_EQ(picker->Start, rtl::Date());
    const gfx::TPoint corner = Form->ClientToScreen({edit->Left(), edit->Top()});
    EXPECT_EQ(picker->ShownAt, (gfx::TPoint{corner.X, corner.Y + edit->Height()}));
    picker->Close(false);
  }

  // A value starts it on the value; asking again while it shows opens nothing more.
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"DD.MM.YYYY HH:NN");
  edit->SetValue(Variant::FromDate(At(2024, 3, 15, 9, 30)));
  edit->SetFocus();
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
  ASSERT_TRUE(edit->CalendarVisible());
  EXPECT_EQ(picker->Start, At(2024, 3, 15, 9, 30));
  edit->DropDown();
  EXPECT_EQ(picker->SizeUpdates, 1);
  picker->Close(false);
}

TEST_F(DateTimeCalendarTest, AnAcceptedChoiceIsMergedIntoTheFormatsElementsAndStored) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"HH:NN");
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  ASSERT_EQ(Stamp(edit->Value()), u"1900-01-01 07:00:00");
  edit->SetFocus();
  edit->DropDown();
  TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
  picker->Picked = At(2024, 3, 15, 9, 30, 45);
  picker->Close(true);
  // Hour and minute come from the choice; the date and the seconds stay the editor's.
  EXPECT_EQ(Stamp(edit->Value()), u"1900-01-01 09:30:00");
  EXPECT_EQ(edit->Text(), u"09:30");
  EXPECT_EQ(edit->SelLength(), 5);
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_FALSE(edit->DroppedDown());
  EXPECT_EQ(Closes, std::vector<bool>{true});
  // The picker is told to close, and the editor's window gets its notice.
  EXPECT_EQ(picker->Cancels, 1);
  win::MSG msg{};
  ASSERT_TRUE(win::PeekMessage(msg, edit->Handle(), win::WM_USER + 102, win::WM_USER + 102, win::PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);

  // Leaving stores the choice like a typed one.
  auto* other = Make<vd::TDBDateTimeEditVd>(10, 80, 120, 21);
  other->SetFocus();
  edit->SetValue(Variant::Null());
  edit->SetFocus();
  edit->DropDown();
  picker->Picked = At(2024, 3, 15, 18, 5);
  picker->Close(true);
  other->SetFocus();
  EXPECT_EQ(Stamp(edit->Value()), u"1900-01-01 18:05:00");
  // Esc in the editor brings back what was stored.
  edit->SetFocus();
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(edit->Text(), u"18:05");

  // A cancel changes nothing; nor does an accept on a read-only editor.
  edit->SetFocus();
  edit->DropDown();
  picker->Picked = At(2024, 3, 15, 11, 11);
  picker->Close(false);
  edit->SetReadOnly(true);
  edit->DropDown();
  picker->Picked = At(2024, 3, 15, 12, 12);
  picker->Close(true);
  EXPECT_EQ(edit->Text(), u"18:05");
  EXPECT_EQ(Closes, (std::vector<bool>{true, true, false, true}));
}

TEST_F(DateTimeCalendarTest, KeysAndTheWheelGoToTheOpenPickerAndEnterOrEscCloseIt) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"HH:NN");
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  edit->SetFocus();
  edit->DropDown();
  TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
  H.Type(u"12");
  H.Press(win::VK_UP);
  H.Wheel(edit->Handle(), -120);
  EXPECT_EQ(picker->Chars, u"12");
  EXPECT_EQ(picker->Keys, (std::vector<win::WORD>{'1', '2', win::VK_UP}));
  EXPECT_EQ(picker->Wheels, 1);
  EXPECT_EQ(edit->Text(), u"07:00");

  // Esc closes without taking the picker's date-time or resetting the editor.
  picker->Picked = At(2024, 3, 15, 9, 30);
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_EQ(edit->Text(), u"07:00");
  EXPECT_EQ(Closes, std::vector<bool>{false});
  EXPECT_EQ(picker->Chars, u"12");

  edit->DropDown();
  picker->Picked = At(2024, 3, 15, 9, 30);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_EQ(edit->Text(), u"09:30");
  EXPECT_EQ(Closes, (std::vector<bool>{false, true}));

  // Closed, the keys are the editor's again.
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"10:30");
}

TEST_F(DateTimeCalendarTest, LeavingOrACancelModeNoticeFromElsewhereClosesWithoutAccepting) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"HH:NN");
  auto* other = Make<vd::TDBDateTimeEditVd>(10, 80, 120, 21);
  edit->SetFocus();
  edit->DropDown();
  TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
  picker->Picked = At(2024, 3, 15, 9, 30);
  other->SetFocus();
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_EQ(edit->Text(), u"  :  ");
  EXPECT_EQ(Closes, std::vector<bool>{false});

  edit->SetFocus();
  edit->DropDown();
  // The notices of the editor and the picker themselves leave it open.
  edit->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(edit));
  edit->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(picker));
  EXPECT_TRUE(edit->CalendarVisible());
  edit->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(other));
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_EQ(Closes, (std::vector<bool>{false, false}));
}

TEST_F(DateTimeCalendarTest, APressDraggedFromTheButtonIntoThePickerPressesThere) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"HH:NN");
  H.MouseDown(At(Button(edit), 4, 4));
  TRecordingDateTimePicker* picker = TRecordingDateTimePicker::Last;
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(edit->CalendarVisible());
  H.MoveTo(At(picker, 30, 20));
  ASSERT_EQ(picker->Presses.size(), 1u);
  EXPECT_EQ(picker->Presses[0], (gfx::TPoint{30, 20}));
  EXPECT_FALSE(Button(edit)->MouseCapture());
  H.MouseUp(At(picker, 30, 20));
  picker->Close(false);
}

TEST_F(DateTimeCalendarTest, WithoutAPickerClassTheButtonOpensNothing) {
  vd::VoDidManager()->SetPopupDateTimePickerClass(nullptr);
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"HH:NN");
  int dropDowns = 0;
  edit->SetOnDropDown([&](rtl::TObject*) { ++dropDowns; });
  ClickButton(edit);
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_FALSE(edit->DroppedDown());
  EXPECT_FALSE(Button(edit)->AlwaysDown());
  EXPECT_EQ(dropDowns, 0);

  // A class set later is used on the next press; a changed class replaces the picker.
  UseRecordingPicker();
  ClickButton(edit);
  TRecordingDateTimePicker* first = TRecordingDateTimePicker::Last;
  ASSERT_NE(first, nullptr);
  first->Close(false);
  vd::VoDidManager()->SetPopupDateTimePickerClass(vd::TPopupDateTimeCalendarFormVd::StaticClass());
  edit->SetFocus();
  edit->DropDown();
  EXPECT_TRUE(edit->CalendarVisible());
  EXPECT_EQ(TRecordingDateTimePicker::Alive, 0);
  H.Press(win::VK_ESCAPE);
  H.Pump();
  EXPECT_FALSE(edit->CalendarVisible());
}

// The library's popup calendar: a real day click, Esc, deactivation and the closing press.
class DateTimeCalendarFormTest : public DateTimeCalendarTest {
 protected:
  DateTimeCalendarFormTest() {
    vd::VoDidManager()->SetPopupDateTimePickerClass(vd::TPopupDateTimeCalendarFormVd::StaticClass());
    rtl::FormatSettings().FirstDayOfWeek = 0;
  }
  static vd::TPopupDateTimeCalendarFormVd* Popup(vd::TDBDateTimeEditVd* Edit) {
    for (int i = 0; i < Edit->ComponentCount(); ++i)
      if (auto* form = dynamic_cast<vd::TPopupDateTimeCalendarFormVd*>(Edit->Components(i))) return form;
    return nullptr;
  }
};

TEST_F(DateTimeCalendarFormTest, ADayClickWritesTheDateAndKeepsTheTime) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"DD.MM.YYYY HH:NN");
  edit->SetValue(Variant::FromDate(At(2024, 3, 15, 9, 30)));
  ClickButton(edit);
  vd::TPopupDateTimeCalendarFormVd* popup = Popup(edit);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible());
  // Under the editor, the calendar's own placement one pixel lower.
  const gfx::TPoint corner = Form->ClientToScreen({edit->Left(), edit->Top()});
  EXPECT_EQ(popup->Left(), corner.X);
  EXPECT_EQ(popup->Top(), corner.Y + edit->Height() + 1);
  // With days and hours in the format the picker goes on to the time after the day;
  // a date-only editor closes on the day.
  popup->Calendar->SetTimeUnits({vd::cdtuYearVd, vd::cdtuMonthVd, vd::cdtuDayVd});
  vd::TDaysCalendarViewVd* days = popup->Calendar->DaysView();
  rtl::TDateTime clicked = 0;
  ASSERT_TRUE(days->TryDateFromCell(vd::TGridCoord{3, 3}, clicked));
  const gfx::TRect cell = days->CellRect(3, 3);
  H.Click(days->Handle(), gfx::TPoint{cell.Left + 2, cell.Top + 2});
  H.Pump();
  EXPECT_FALSE(popup->Visible());
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_EQ(Stamp(edit->Value()), rtl::FormatDateTime(u"yyyy-mm-dd", clicked) + u" 09:30:00");
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(Closes, std::vector<bool>{true});
}

TEST_F(DateTimeCalendarFormTest, EscOrDeactivationLeaveTheValueAndTheClosingPressDoesNotReopen) {
  vd::TDBDateTimeEditVd* edit = MakeEdit(u"DD.MM.YYYY");
  edit->SetValue(Variant::FromDate(At(2024, 3, 15)));
  ClickButton(edit);
  vd::TPopupDateTimeCalendarFormVd* popup = Popup(edit);
  ASSERT_NE(popup, nullptr);
  popup->Calendar->NextPeriod(false);
  H.Press(win::VK_ESCAPE);
  H.Pump();
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(edit->Text(), u"15.03.2024");
  EXPECT_TRUE(edit->Focused());

  // A click elsewhere on the form takes the activation away.
  ClickButton(edit);
  ASSERT_TRUE(popup->Visible());
  H.Click(Form->Handle(), gfx::TPoint{300, 250});
  H.Pump();
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(edit->Text(), u"15.03.2024");

  // A click on the button closes it the same way, and that press opens nothing.
  ClickButton(edit);
  ASSERT_TRUE(popup->Visible());
  ClickButton(edit);
  EXPECT_FALSE(popup->Visible());
  EXPECT_FALSE(edit->CalendarVisible());
  EXPECT_FALSE(Button(edit)->AlwaysDown());
  ClickButton(edit);
  EXPECT_TRUE(popup->Visible());
  H.Press(win::VK_ESCAPE);
  H.Pump();
  EXPECT_EQ(Closes, (std::vector<bool>{false, false, false, false}));
}

// However the open calendar is closed, its close runs once: the editor hears one close-up,
// and nothing reads the opening's parameters after the close handed them back and they
// were freed (the close's own hand-back moves the focus to the editor, which takes the
// activation from the calendar, which asks it to close again).
TEST_F(DateTimeCalendarFormTest, EveryRoadThatClosesTheCalendarRunsItsCloseOnce) {
  using TClose = std::function<void(vd::TPopupDateTimeCalendarFormVd*, vd::TDBDateTimeEditVd*)>;
  struct TRoad {
    const char* Name;
    TClose Close;
    // The editor is still there afterwards, to open the calendar again.
    bool EditorStays;
  };
  const TRoad roads[] = {
      {"Alt+F4", [this](auto*, auto*) { H.Press(win::VK_F4, win::headless::ksAlt); }, true},
      {"the system menu's close",
       [](auto* popup, auto*) { win::SendMessage(popup->Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); }, true},
      {"WM_CLOSE", [](auto* popup, auto*) { win::PostMessage(popup->Handle(), win::WM_CLOSE, 0, 0); }, true},
      {"the close asked of the form", [](auto* popup, auto*) { popup->Close(); }, true},
      {"the owner closing it", [](auto* popup, auto*) { popup->CancelPopup(); }, true},
      {"the application deactivated", [](auto*, auto*) { win::SetActiveWindow(0); }, true},
      {"the owner's form closed", [this](auto*, auto*) { Form->Hide(); }, true},
      {"the owner freed", [](auto*, auto* edit) { rtl::Free(edit); }, false},

  };
  for (const TRoad& road : roads) {
    SCOPED_TRACE(road.Name);
    Closes.clear();
    vd::TDBDateTimeEditVd* edit = MakeEdit(u"DD.MM.YYYY");
    edit->SetValue(Variant::FromDate(At(2024, 3, 15)));
    edit->SetFocus();
    H.Press(win::VK_DOWN, win::headless::ksAlt);
    vd::TPopupDateTimeCalendarFormVd* popup = Popup(edit);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Visible());
    road.Close(popup, edit);
    H.Pump();
    EXPECT_EQ(Closes, std::vector<bool>{false});
    if (!road.EditorStays) continue;
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(edit->CalendarVisible());
    EXPECT_EQ(edit->Text(), u"15.03.2024");
    // The next opening is a whole one of its own.
    Form->Show();
    edit->SetFocus();
    H.Press(win::VK_DOWN, win::headless::ksAlt);
    EXPECT_TRUE(popup->Visible());
    H.Press(win::VK_ESCAPE);
    H.Pump();
    EXPECT_FALSE(popup->Visible());
    EXPECT_EQ(Closes, (std::vector<bool>{false, false}));
    rtl::Free(edit);
  }
}

}  // namespace
