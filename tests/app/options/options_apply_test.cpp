// Applying the options: validation boxes, the viewer's new values, the one reload a
// change of what the timetable is loaded for asks for, the clinic change refilling the
// lists, and the questions of refreshing, closing to the tray and exiting.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "platform/win/keys.h"
#include "tests/app/options/options_fixture.h"

namespace options_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each case spoils one field after valid edits to two others, so the stored 3 and 10 show that one
// failed check holds back the whole apply. In the three people-count cases Clear replaces the 4 as
// well, and the interval of 30 is then the edit that must not get through.
TEST_F(OptionsTest, ValidationFailuresShowTheirBoxAndChangeNothingButTheSlideIsShownAgain) {
  app::TfrmOptions* form = Start();
  Open();
  struct TCase {
    const char* Name;
    std::function<void(app::TfrmOptions*)> Clear;
    const char16_t* Text;
  };
  const TCase cases[] = {
      {"monitor", [](app::TfrmOptions* f) { f->cbMonitors()->SetItemIndex(-1); },
       u"Выберите монитор, на котором отображать расписание"},
      {"clinic", [](app::TfrmOptions* f) { f->cbClinics()->SetItemIndex(-1); },
       u"Выберите учреждение, для которого отображать расписание"},
      {"schedule type", [](app::TfrmOptions* f) { f->edScheduleType()->SetItemIndex(-1); },
       u"Укажите за какой период нужно показывать расписание"},
      {"empty begin time", [](app::TfrmOptions* f) { f->edBeginTime()->SetValue(rtl::Variant::Null()); },
       u"Укажите время начала и окончания показа расписания"},
      {"incomplete end time", [](app::TfrmOptions* f) { f->edEndTime()->SetEditText(u"2 :  "); },
       u"Укажите время начала и окончания показа расписания"},
      {"no doctors per slide", [](app::TfrmOptions* f) { f->edSlidePeopleCount()->SetText(u"0"); },
       u"Число строк на слайде должно быть числом от 1 до 240"},
      {"doctors per slide in words", [](app::TfrmOptions* f) { f->edSlidePeopleCount()->SetText(u"six"); },
       u"Число строк на слайде должно быть числом от 1 до 240"},
      {"more doctors per slide than a monitor holds",
       [](app::TfrmOptions* f) { f->edSlidePeopleCount()->SetText(u"241"); },
       u"Число строк на слайде должно быть числом от 1 до 240"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Puts the controls back to the viewer's values, since the field spoiled by the case before
    // would otherwise still be invalid and could raise its own box first.
    form->FillMonitors();
    form->LoadControls();
    form->edSlidePeopleCount()->SetValue(4);
    form->edSlideInterval()->SetValue(30);
    c.Clear(form);
    // Pages and dialogs add up over the cases, so each case compares against the counts taken just
    // before its action.
    const int pages = Engine()->PagesLoaded();
    const std::size_t mark = H.Dialogs().size();
    // The answer is queued before the action that raises the box, together with the text the box
    // is expected to show.
    H.AnswerNextMessageBox(win::IDOK, c.Text);
    form->actSaveOptions()->Execute();
    H.Pump();
    ASSERT_EQ(H.Dialogs().size(), mark + 1);
    EXPECT_EQ(H.Dialogs()[mark].Caption, u"Ошибка");
    EXPECT_EQ(H.Dialogs()[mark].Text, c.Text);
    EXPECT_EQ(H.Dialogs()[mark].Flags, win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), "3");
    EXPECT_EQ(Stored(u"Viewer.Slide.Interval"), "10");
    EXPECT_EQ(FViewer->SlidePeopleCount(), 3);
    // The one extra page is the current slide shown again after the refusal, still with the old
    // values.
    EXPECT_EQ(Engine()->PagesLoaded(), pages + 1);
  }
  // The requests are not cleared in this test, so the single one is the load at start-up: eight
  // refused applies added none.
  EXPECT_TRUE(Calls("schedule").size() == 1u);
}

TEST_F(OptionsTest, ApplyingFourPerSlideShowsTheLastThreeDoctorsOnSlideTwo) {
  app::TfrmOptions* form = Start();
  Open();
  FDouble.ClearRequests();
  form->edSlidePeopleCount()->SetValue(4);
  // Both labels follow the edit before anything is applied. Seven doctors at four per slide need
  // two slides, the first with 4 and the second with the remaining 3.
  EXPECT_EQ(form->lbSlideCount()->Caption(), u"из 2");
  EXPECT_EQ(form->lbDoctors()->Caption(), u"(от 1 до 7)");
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), "4");
  EXPECT_THAT(Names(), ElementsAre("Алексеев Д.С.", "Иванова М.П.", "Соколов А.В."));
  EXPECT_THAT(Page(), HasSubstr("perSlide=4"));
  // Once applied, the controls and the viewer agree again, so closing now would have nothing to
  // ask about.
  EXPECT_FALSE(form->IsModified());
  // The people count is not something the timetable is loaded for.
  EXPECT_TRUE(FDouble.Requests().empty());
  EXPECT_TRUE(H.Dialogs().empty());
}

// Goes through the three ways to close: without changes, with a change answered No, and with a
// change answered Yes. The window hides in each of them; only the last one alters the viewer.
TEST_F(OptionsTest, ClosingToTheTrayAsksOnlyAboutChangesAndNoKeepsTheViewer) {
  app::TfrmOptions* form = Start();
  Open();
  form->actCancel()->Execute();
  H.Pump();
  EXPECT_TRUE(H.Dialogs().empty());
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->TrayIcon1()->Visible());

  Open();
  form->edSlideInterval()->SetValue(25);
  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
  form->actCancel()->Execute();
  H.Pump();
  // The first close raised no box, so this question is entry 0 of the whole list. BoxesSince gives
  // a box as its caption, a bar and its text.
  EXPECT_THAT(BoxesSince(0), ElementsAre("Изменение параметров|Параметры изменились, сохранить?"));
  EXPECT_EQ(H.Dialogs()[0].Flags, win::MB_YESNO | win::MB_ICONQUESTION);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->TrayIcon1()->Visible());
  EXPECT_EQ(FViewer->SlideInterval(), 10);
  EXPECT_EQ(Stored(u"Viewer.Slide.Interval"), "10");

  // Opened again, the window shows the viewer's values.
  Open();
  EXPECT_EQ(form->edSlideInterval()->Value(), 10);
  EXPECT_FALSE(form->IsModified());

  // Yes saves before hiding.
  form->edSlideInterval()->SetValue(25);
  H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить?");
  form->actCancel()->Execute();
  // Checked without pumping messages first: the hiding, the viewer's new interval and the stored
  // value are all in place when Execute returns.
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(FViewer->SlideInterval(), 25);
  EXPECT_EQ(Stored(u"Viewer.Slide.Interval"), "25");
}

// Counts the schedule requests after each way of applying a change. The requests are cleared
// before each step, so a count of 1 means that the apply and the action around it shared one load.
TEST_F(OptionsTest, AChangeOfWhatTheTimetableIsLoadedForReloadsItOnceBeforeTheNextSlide) {
  app::TfrmOptions* form = Start();
  Open();
  FDouble.ClearRequests();

  // "Применить": the week is loaded before the week template is filled.
  form->edScheduleType()->SetItemIndex(1);
  form->actSaveOptions()->Execute();
  H.Pump();
  std::vector<peers::ClinicRequest> schedule = Calls("schedule");
  ASSERT_EQ(schedule.size(), 1u);
  // Type 1 asks up to the end of Sunday the 26th, where type 0 further down stops at the end of
  // Monday the 20th.
  EXPECT_EQ(schedule[0].Params["endTime"], "2024-05-26T23:59:59+03:00");
  EXPECT_THAT(Page(), HasSubstr("week: ["));
  EXPECT_EQ(Stored(u"Viewer.Schedule.Type"), "1");

  // "Обновить" reloads anyway: that one request serves the apply too.
  FDouble.ClearRequests();
  form->edScheduleType()->SetItemIndex(0);
  H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить их перед обновлением?");
  form->actRefresh()->Execute();
  H.Pump();
  ASSERT_EQ(Calls("schedule").size(), 1u);
  // The request already ends on the 20th, so the changed type was saved before the refresh built
  // its request; the other order would have asked for the week again.
  EXPECT_EQ(Calls("schedule")[0].Params["endTime"], "2024-05-20T23:59:59+03:00");
  EXPECT_THAT(Page(), HasSubstr("perSlide=3"));

  // Closing to the tray with Yes: the new time window is loaded before the slide shows.
  FDouble.ClearRequests();
  form->edBeginTime()->SetEditText(u"09:00");
  H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить?");
  form->actCancel()->Execute();
  H.Pump();
  EXPECT_EQ(Calls("schedule").size(), 1u);
  // The reload the apply asked for was used up by the load just counted; a flag left set would
  // bring a second load later.
  EXPECT_FALSE(form->ReloadPending());

  // Values the timetable does not depend on load nothing.
  Open();
  // Cleared after Open, so that whatever opening the window asks for does not count against the
  // apply.
  FDouble.ClearRequests();
  form->edSlideInterval()->SetValue(15);
  form->edUpdateInterval()->SetValue(3);
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_TRUE(FDouble.Requests().empty());
}

TEST_F(OptionsTest, RefreshAndSlideListAskAboutChangesAndNoLeavesTheViewer) {
  app::TfrmOptions* form = Start();
  Open();
  FDouble.ClearRequests();
  // Without changes nothing is asked.
  form->actRefresh()->Execute();
  H.Pump();
  EXPECT_EQ(Calls("schedule").size(), 1u);
  form->actSlides()->Execute();
  H.Pump();
  EXPECT_TRUE(FSlids->Visible());
  // Hidden again so that the next check of Visible proves a second opening and not the first one
  // still standing.
  FSlids->Hide();
  EXPECT_TRUE(H.Dialogs().empty());

  FDouble.ClearRequests();
  form->edSlidePeopleCount()->SetValue(4);
  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить их показом списка слайдов?");
  form->actSlides()->Execute();
  H.Pump();
  EXPECT_TRUE(FSlids->Visible());
  // No opens the list all the same but drops nothing into the viewer; the 4 exists only in the
  // options window, which is why the refresh below asks again.
  EXPECT_EQ(FViewer->SlidePeopleCount(), 3);
  EXPECT_TRUE(FDouble.Requests().empty());

  // No to the refresh question reloads all the same, and the controls show the viewer.
  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить их перед обновлением?");
  form->actRefresh()->Execute();
  H.Pump();
  EXPECT_EQ(Calls("schedule").size(), 1u);
  EXPECT_EQ(form->edSlidePeopleCount()->Value(), 3);
  EXPECT_EQ(FViewer->SlidePeopleCount(), 3);

  // A failed apply stops the refresh.
  FDouble.ClearRequests();
  form->cbClinics()->SetItemIndex(-1);
  H.AnswerNextMessageBox(win::IDYES, u"сохранить их перед обновлением?");
  // Answers are queued in the order the boxes come: Yes to saving, then OK to the validation
  // error. The texts here are only parts of the full messages, which is enough for a match.
  H.AnswerNextMessageBox(win::IDOK, u"Выберите учреждение");
  form->actRefresh()->Execute();
  H.Pump();
  EXPECT_TRUE(FDouble.Requests().empty());
  // An answer left over would mean that an expected box did not appear, here the error that stops
  // the refresh.
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(OptionsTest, ChoosingAnotherClinicRefillsItsListsKeepingTicksOfIdsItHas) {
  // Gives clinic 2 a department with id 10, which clinic 1 has too, and leaves out 11, so one tick
  // can carry over and the other cannot. Doctor 202 moves into department 10 so that the worker
  // list filtered by it has somebody to show.
  FDouble.EditData([](peers::ClinicDataSet& data) {
    data.Departments[2] = nlohmann::json::parse(
        R"([{"departmentId":40,"departmentName":"Педиатрическое отделение"},{"departmentId":10,"departmentName":"Терапия"}])");
    data.FindDoctor(202)->DepartmentId = 10;
  });
  SetKey("Clinic.Department.Use", "1");
  SetKey("Clinic.Department.List", "10,11");
  SetKey("Clinic.Worker.Use", "1");
  SetKey("Clinic.Worker.List", "101");
  app::TfrmOptions* form = Start();
  Open();
  EXPECT_EQ(form->edDepartments()->Items()->Count(), 8);
  EXPECT_THAT(Ticked(form->edDepartments()), ElementsAre(10, 11));
  EXPECT_EQ(form->tsDepartments()->Caption(), u"* Отделы");
  // The lines are in order of their text, speciality first and then name, not of the ids: 107,
  // 105, 102, 101.
  EXPECT_THAT(Lines(form->edWorkers()),
              ElementsAre("107 Кардиолог Васильев Павел Андреевич", "105 Невролог Смирнова Елена Александровна",
                          "102 Терапевт Алексеев Дмитрий Сергеевич", "101 Терапевт Иванова Мария Петровна"));
  EXPECT_THAT(Ticked(form->edWorkers()), ElementsAre(101));
  EXPECT_EQ(form->tsWorkers()->Caption(), u"* Врачи");

  FDouble.ClearRequests();
  form->cbClinics()->SetFocus();
  // The key goes to the focused control, hence SetFocus before it. Moving the choice is enough to
  // fetch both lists for clinic 2, with no apply.
  H.Press(win::VK_DOWN);
  ASSERT_EQ(form->cbClinics()->ItemIndex(), 1);
  ASSERT_EQ(Calls("Departments.ByClinic").size(), 1u);
  EXPECT_EQ(Calls("Departments.ByClinic")[0].Params["clinicId"], 2);
  ASSERT_EQ(Calls("Workers.ByClinic").size(), 1u);
  EXPECT_EQ(Calls("Workers.ByClinic")[0].Params["clinicId"], 2);
  EXPECT_THAT(Lines(form->edDepartments()), ElementsAre("40 Педиатрическое отделение", "10 Терапия"));
  // Ticks are kept by id: of 10 and 11 only 10 is in the new list, although its name there belongs
  // to another clinic.
  EXPECT_THAT(Ticked(form->edDepartments()), ElementsAre(10));
  EXPECT_EQ(form->tsDepartments()->Caption(), u"* Отделы");
  EXPECT_THAT(Lines(form->edWorkers()), ElementsAre("202 Педиатр Козлов Михаил Юрьевич"));
  EXPECT_TRUE(Ticked(form->edWorkers()).empty());
  // Clinic 2 has no worker 101, so no tick is left and the star goes from the caption; the
  // departments keep theirs because 10 is still ticked.
  EXPECT_EQ(form->tsWorkers()->Caption(), u"Врачи");
  // Only the window's choice changed: the configured clinic stays until applied.
  EXPECT_EQ(Stored(u"Clinic.Id"), "1");
  EXPECT_EQ(FViewer->ClinicID(), 1);

  FDouble.ClearRequests();
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(Stored(u"Clinic.Id"), "2");
  // The apply stores the ticks as they now stand: "10,11" shrinks to "10" and "101" becomes empty,
  // so going back to clinic 1 would not bring the lost ids back.
  EXPECT_EQ(Stored(u"Clinic.Department.List"), "10");
  EXPECT_EQ(Stored(u"Clinic.Worker.List"), "");
  ASSERT_EQ(Calls("schedule").size(), 1u);
  EXPECT_EQ(Calls("schedule")[0].Params["clinicId"], 2);
  EXPECT_FALSE(form->IsModified());
  EXPECT_TRUE(H.Dialogs().empty());
}

TEST_F(OptionsTest, UncheckingAFilterWritesItsUseFlagAndKeepsItsList) {
  SetKey("Clinic.Department.Use", "1");
  SetKey("Clinic.Department.List", "10,11");
  app::TfrmOptions* form = Start();
  Open();
  form->cbDepartmentOnly()->SetChecked(false);
  // Unchecking empties the list on screen at once, before the apply.
  EXPECT_EQ(form->edDepartments()->Items()->Count(), 0);
  EXPECT_EQ(form->tsDepartments()->Caption(), u"Отделы");
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(Stored(u"Clinic.Department.Use"), "0");
  // An apply that took the ids from the emptied control would store an empty value here; with the
  // filter off, the stored list has to be left alone.
  EXPECT_EQ(Stored(u"Clinic.Department.List"), "10,11");
}

TEST_F(OptionsTest, AnEmptyTimeIsAValidationErrorAndTheWindowStillClosesAndExits) {
  app::TfrmOptions* form = Start();
  Open();
  form->edBeginTime()->SetText(u"");
  // The edit mask stays when the text is cleared: two blanks, the colon and two blanks, so an
  // empty time is not an empty string.
  EXPECT_EQ(form->edBeginTime()->EditText(), u"  :  ");
  EXPECT_TRUE(form->IsModified());

  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
  form->actCancel()->Execute();
  H.Pump();
  EXPECT_FALSE(form->Visible());

  Open();
  // Opening reloads the controls from the viewer, so the time cleared before the No is back.
  EXPECT_EQ(form->edBeginTime()->EditText(), u"08:00");
  form->edEndTime()->SetText(u"");
  // Exit with Yes to saving: the failed apply keeps the window and the operator's edit.
  H.AnswerNextMessageBox(win::IDYES, u"Завершить работу программы?");
  // Three boxes follow each other in one exit: whether to end, whether to save, and the error of
  // the save that fails.
  H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить?");
  H.AnswerNextMessageBox(win::IDOK, u"Укажите время начала и окончания показа расписания");
  form->actClose()->Execute();
  H.Pump();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->edEndTime()->EditText(), u"  :  ");
  // The stored time carries seconds while the editor shows only hours and minutes, and the refused
  // apply left it as it was.
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.End"), "20:00:00");

  // No to saving lets the exit go on.
  H.AnswerNextMessageBox(win::IDYES, u"Завершить работу программы?");
  H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
  form->actClose()->Execute();
  H.Pump();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(OptionsTest, ExitAsksFirstAndSavesChangesWithoutReloading) {
  app::TfrmOptions* form = Start();
  Open();
  H.AnswerNextMessageBox(win::IDNO, u"Завершить работу программы?");
  form->actClose()->Execute();
  H.Pump();
  EXPECT_TRUE(form->Visible());
  // Nothing was changed yet, so the exit question is the only box, and No to it leaves the window
  // open.
  EXPECT_THAT(BoxesSince(0), ElementsAre("Завершение работы|Завершить работу программы?"));
  EXPECT_EQ(H.Dialogs()[0].Flags, win::MB_YESNO | win::MB_ICONQUESTION);

  FDouble.ClearRequests();
  form->edSlidePeopleCount()->SetValue(4);
  // A change of type normally reloads the timetable, as an ordinary apply does; without it the
  // empty request list at the end would prove nothing.
  form->edScheduleType()->SetItemIndex(1);
  H.AnswerNextMessageBox(win::IDYES, u"Завершить работу программы?");
  H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить?");
  form->actClose()->Execute();
  H.Pump();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), "4");
  EXPECT_EQ(Stored(u"Viewer.Schedule.Type"), "1");
  // A program on its way out loads no timetable.
  EXPECT_TRUE(FDouble.Requests().empty());
}

}  // namespace
}  // namespace options_testing
