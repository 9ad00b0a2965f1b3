// The window's time fields as the operator works them: stepped with the up/down button,
// the keys and the wheel, typed and repaired, cleared; applied as times of day only.
#include <gmock/gmock.h>

#include "platform/rtl/datetime.h"
#include "platform/win/keys.h"
#include "tests/app/options/options_fixture.h"

namespace options_testing {
namespace {

using ::testing::HasSubstr;

gfx::TPoint OptionsScreenPoint(ui::TControl* Control, int X, int Y) {
  return Control->ClientToScreen(gfx::TPoint{X, Y});
}

TEST_F(OptionsTest, HoldingTheLowerHalfStepsTheEndHoursDownAndApplyWritesAPureTime) {
  app::TfrmOptions* form = Start();
  Open();
  EXPECT_EQ(form->edBeginTime()->Text(), u"08:00");
  EXPECT_EQ(form->edEndTime()->Text(), u"20:00");
  EXPECT_FALSE(form->IsModified());
  // Unchanged, closing to the tray asks nothing.
  form->actCancel()->Execute();
  H.Pump();
  EXPECT_TRUE(H.Dialogs().empty());
  EXPECT_FALSE(form->Visible());
  Open();

  vd::TDBDateTimeEditVd* edit = form->edEndTime();
  ui::TControl* button = edit->GetEditButtonControlByEditButton(edit->EditButton());
  ASSERT_NE(button, nullptr);
  const gfx::TPoint lower = OptionsScreenPoint(button, button->Width() / 2, button->Height() - 3);
  EXPECT_THAT(Page(), HasSubstr(R"(workname:"Алексеев Д.С.",spec:"Терапевт",aud:"103",worktime:"14:00-20:00")"));
  H.MouseDown(lower);
  EXPECT_TRUE(edit->Focused());
  // Focused by the press, the caret starts at the hours, which stay selected once stepped.
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_EQ(edit->Text(), u"19:00");
  H.Advance(400);
  EXPECT_EQ(edit->Text(), u"18:00");
  H.Advance(50);
  H.MouseUp(lower);
  H.Advance(600);
  EXPECT_EQ(edit->Text(), u"18:00");

  FDouble.ClearRequests();
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.End"), "18:00:00");
  // The editor keeps a date of its own in its value; the viewer is given the time alone.
  EXPECT_EQ(FViewer->EndTime(), rtl::EncodeTime(18, 0, 0, 0));
  EXPECT_EQ(Calls("schedule").size(), 1u);
  // Monday's 14:00-20:00 lies outside the new window; the morning stays.
  EXPECT_THAT(Page(), HasSubstr(R"(workname:"Алексеев Д.С.",spec:"Терапевт",aud:"103",worktime:"00:00-00:00")"));
  EXPECT_THAT(Page(), HasSubstr(R"(workname:"Иванова М.П.",spec:"Терапевт",aud:"101",worktime:"08:00-14:00")"));
}

TEST_F(OptionsTest, ATypedTimeIsRepairedOnLeavingAndApplied) {
  app::TfrmOptions* form = Start();
  Open();
  vd::TDBDateTimeEditVd* edit = form->edBeginTime();
  const struct {
    const char16_t* Typed;
    const char16_t* Shown;
  } rows[] = {{u"0730", u"07:30"}, {u"2570", u"23:59"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(rtl::StringToUtf8(row.Typed));
    edit->SetFocus();
    edit->SelectAll();
    H.Type(row.Typed);
    form->edEndTime()->SetFocus();
    EXPECT_EQ(edit->Text(), row.Shown);
  }
  edit->SetFocus();
  edit->SelectAll();
  H.Type(u"0730");
  form->edEndTime()->SetFocus();
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.Begin"), "07:30:00");
  EXPECT_EQ(FViewer->BeginTime(), rtl::EncodeTime(7, 30, 0, 0));
}

TEST_F(OptionsTest, AClearedTimeIsNullAndRefusedAndTheStoredTimesComeBack) {
  app::TfrmOptions* form = Start();
  Open();
  vd::TDBDateTimeEditVd* edit = form->edBeginTime();
  edit->SetFocus();
  edit->SelectAll();
  H.Press(win::VK_DELETE);
  form->edEndTime()->SetFocus();
  EXPECT_TRUE(edit->IsEmpty());
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  EXPECT_TRUE(form->IsModified());

  const std::size_t mark = H.Dialogs().size();
  H.AnswerNextMessageBox(win::IDOK, u"Укажите время начала и окончания показа расписания");
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(BoxesSince(mark), std::vector<std::string>{"Ошибка|Укажите время начала и окончания показа расписания"});
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.Begin"), "08:00:00");

  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
  form->actCancel()->Execute();
  H.Pump();
  EXPECT_FALSE(form->Visible());
  Open();
  EXPECT_EQ(edit->Text(), u"08:00");
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(OptionsTest, KeysAndTheWheelStepTheMinutesUnderTheCaretAndEscGivesBackTheStoredTime) {
  app::TfrmOptions* form = Start();
  Open();
  vd::TDBDateTimeEditVd* edit = form->edBeginTime();
  edit->SetFocus();
  edit->SetSelStart(4);
  edit->SetSelLength(0);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"08:01");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 2);
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  EXPECT_EQ(edit->Text(), u"08:00");
  H.Wheel(edit->Handle(), -120, ui::TPoint{5, 5});
  EXPECT_EQ(edit->Text(), u"08:59");
  H.KeyDown(win::VK_CONTROL);
  H.Wheel(edit->Handle(), -120, ui::TPoint{5, 5});
  H.KeyUp(win::VK_CONTROL);
  EXPECT_EQ(edit->Text(), u"08:59");
  // Esc gives back the stored time, all of it selected.
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(edit->Text(), u"08:00");
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 5);
  EXPECT_TRUE(form->Visible());
}

}  // namespace
}  // namespace options_testing
