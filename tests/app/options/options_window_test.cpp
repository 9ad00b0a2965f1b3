// The options window as built and as loaded from the viewer, and what counts as a change.
#include <gmock/gmock.h>

#include "tests/app/options/options_fixture.h"

namespace options_testing {
namespace {

using ::testing::ElementsAre;

// Goes through the form's component list and not its tree of controls, so a label is found
// whichever panel or tab it sits on. The captions come out in component order, which the exact
// comparison below depends on.
std::vector<std::string> LabelCaptions(app::TfrmOptions* Form) {
  std::vector<std::string> captions;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* label = dynamic_cast<ui::TLabel*>(Form->Components(i)))
      captions.push_back(rtl::StringToUtf8(label->Caption()));
  return captions;
}

// Returns the texts alone. Ids attached to the lines are not seen here and need a check of their
// own through Objects; an empty list gives an empty vector.
std::vector<std::string> ItemTexts(rtl::TStrings* Items) {
  std::vector<std::string> texts;
  for (int i = 0; i < Items->Count(); ++i) texts.push_back(rtl::StringToUtf8(Items->Strings(i)));
  return texts;
}

// Checks the window as built, so Open is not called: showing the window overwrites some of these
// values. The label "из 1", for instance, reads "из 3" once the viewer's data is loaded.
TEST_F(OptionsTest, TheWindowHoldsItsControlsActionsAndTrayMenuWithTheirTexts) {
  app::TfrmOptions* form = Start();
  EXPECT_EQ(form->Caption(), u"Настройки");
  EXPECT_EQ(form->BorderStyle(), ui::bsDialog);
  EXPECT_EQ(form->BorderIcons(), ui::TBorderIcons{ui::biSystemMenu});
  EXPECT_FALSE(form->Visible());

  // ElementsAre fixes both the number and the order of the labels, so a label added, removed or
  // created in another place fails here. The space that ends the last caption is part of the
  // expected text.
  EXPECT_THAT(
      LabelCaptions(form),
      ElementsAre("Выводить расписание на монитор", "Интервал смены слайдов", "(в секундах, 0 - не менять слайды)",
                  "Число строк на слайде", "(сколько врачей показывать на слайде)", "Показывать салайд №", "из 1",
                  "Интервал обновления расписания", "(в минутах, 0 - загружать один раз)", "Показывать время работы с",
                  "по", "(не проверять время окончания приема при выборе записей)", "Расписание",
                  "Показать расписание для медицинского учреждения "));
  EXPECT_EQ(form->edSkipEndTime()->Caption(), u"Учитывать только начала приема");
  EXPECT_EQ(form->edSkipEndTime()->Alignment(), ui::taLeftJustify);
  EXPECT_EQ(form->cbDepartmentOnly()->Caption(), u"Только выбранные подразделения");
  EXPECT_EQ(form->cbSpecialityOnly()->Caption(), u"Только выбранные специальности");
  EXPECT_EQ(form->cbWorkerOnly()->Caption(), u"Только выбранные врачи");
  EXPECT_EQ(form->tsDepartments()->Caption(), u"Отделы");
  EXPECT_EQ(form->tsSpecialities()->Caption(), u"Специальности");
  EXPECT_EQ(form->tsWorkers()->Caption(), u"Врачи");
  EXPECT_EQ(form->PageControl1()->PageCount(), 3);
  EXPECT_THAT(ItemTexts(form->edScheduleType()->Items()), ElementsAre("на день", "на неделю"));
  // The line carries its id in the object slot, and ObjectToId turns it back into a number.
  EXPECT_EQ(app::ObjectToId(form->edScheduleType()->Items()->Objects(1)), 1);
  for (vd::TDBDateTimeEditVd* time : {form->edBeginTime(), form->edEndTime()}) {
    EXPECT_EQ(time->EditFormat(), u"HH:NN");
    // The mask has three parts: the pattern, a 1 that keeps the colon in the text, and a space as
    // the blank character. An unfilled position therefore reads as a space, as in the "20:  " used
    // further down.
    EXPECT_EQ(time->EditMask(), u"!99:99;1; ");
    EXPECT_EQ(time->EditButton()->Style(), vd::ebsUpDownVd);
    // The up/down button is the editor's own, reached through EditButton; the collection of
    // additional buttons is separate and stays empty.
    EXPECT_EQ(time->EditButtons()->Count(), 0);
    EXPECT_EQ(time->DynProps()->Count(), 0);
    // With no data source the editor is not bound to a dataset, so its time has to be set by code
    // or by the operator.
    EXPECT_EQ(time->DataSource(), nullptr);
    EXPECT_EQ(time->Width(), 54);
    EXPECT_EQ(time->Height(), 21);
  }
  for (ui::TSpinEdit* spin :
       {form->edSlideInterval(), form->edSlidePeopleCount(), form->edSlideNumber(), form->edUpdateInterval()}) {
    // These are the limits before the first showing. Loading narrows two of them to the data:
    // people per slide to 7 and the slide number to 3 in the next test.
    EXPECT_EQ(spin->MinValue(), 0);
    EXPECT_EQ(spin->MaxValue(), 240);
  }

  struct TActionRow {
    ui::TAction* Action;
    const char16_t* Category;
    const char16_t* Caption;
    const char16_t* Hint;
    int Image;
  };
  // An image index of -1 means the action has no picture.
  const TActionRow actions[] = {
      {form->actOptions(), u"Window", u"Настройки", u"Показать окно настроек", -1},
      {form->actClose(), u"Window", u"Выход", u"Закрыть программу", 40},
      {form->actSwitchState(), u"Настройки", u"Показать/скрыть", u"", -1},
      {form->actSaveOptions(), u"Настройки", u"Применить", u"Сохранить настройки", 69},
      {form->actCancel(), u"Window", u"Закрыть", u"", 15},
      {form->actRefresh(), u"Данные", u"Обновить", u"Обновить данные расписания", 11},
      {form->actSlides(), u"Данные", u"Слайды", u"Показать разбивку врачей по слайдам", -1},
  };
  for (const TActionRow& row : actions) {
    SCOPED_TRACE(rtl::StringToUtf8(row.Caption));
    EXPECT_EQ(row.Action->ActionList(), form->ActionList1());
    EXPECT_EQ(row.Action->Category(), row.Category);
    EXPECT_EQ(row.Action->Caption(), row.Caption);
    EXPECT_EQ(row.Action->Hint(), row.Hint);
    EXPECT_EQ(row.Action->ImageIndex(), row.Image);
  }
  // Buttons and menu items share the same action objects, so a caption changed on the action
  // reaches each control linked to it.
  EXPECT_EQ(form->BitBtn1()->Action(), form->actSwitchState());
  EXPECT_EQ(form->BitBtn5()->Action(), form->actSlides());
  EXPECT_EQ(form->BitBtn4()->Action(), form->actRefresh());
  EXPECT_EQ(form->BitBtn2()->Action(), form->actSaveOptions());
  EXPECT_EQ(form->BitBtn3()->Action(), form->actCancel());
  EXPECT_EQ(form->BitBtn2()->Caption(), u"Применить");

  ui::TMenuItem* menu = form->PopupMenu1()->Items();
  // An assertion that stops the test, because the lines below index up to item 3.
  ASSERT_EQ(menu->Count(), 4);
  EXPECT_EQ(menu->Items(0)->Action(), form->actOptions());
  EXPECT_EQ(menu->Items(1)->Action(), form->actSwitchState());
  EXPECT_TRUE(menu->Items(2)->IsLine());
  EXPECT_EQ(menu->Items(3)->Action(), form->actClose());
  EXPECT_EQ(form->TrayIcon1()->PopupMenu(), form->PopupMenu1());
  EXPECT_TRUE(form->TrayIcon1()->Visible());

  // Placement read at creation: the top edge at once, the left edge when shown.
  EXPECT_EQ(form->Top(), 100);
  EXPECT_EQ(form->MonitorNumber(), 0);
  // The left edge is kept relative to its monitor. On monitor 0 the two values agree; on the
  // second one a stored 100 becomes 1920 + 100 on the desktop.
  EXPECT_EQ(form->StoredLeft(), 100);
}

// Open runs the same action as the tray, and the expected values are those the viewer holds after
// start-up with the fixture's settings.
TEST_F(OptionsTest, ShowingLoadsTheControlsFromTheViewer) {
  app::TfrmOptions* form = Start();
  Open();
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->TrayIcon1()->Visible());
  EXPECT_EQ(form->Left(), 100);
  // The display is shown: the window stays above it.
  EXPECT_EQ(form->FormStyle(), ui::fsStayOnTop);

  EXPECT_THAT(ItemTexts(form->cbMonitors()->Items()), ElementsAre("№1 Освновной", "№2 Дополнительный"));
  EXPECT_EQ(form->cbMonitors()->ItemIndex(), 1);
  EXPECT_EQ(form->edSlideInterval()->Value(), 10);
  EXPECT_EQ(form->edSlidePeopleCount()->Value(), 3);
  // The upper limit and the label "(от 1 до 7)" give the same bound. Seven doctors at three per
  // slide fill two slides and start a third, hence the slide count of 3.
  EXPECT_EQ(form->edSlidePeopleCount()->MaxValue(), 7);
  EXPECT_EQ(form->edSlideNumber()->Value(), 2);
  EXPECT_EQ(form->edSlideNumber()->MaxValue(), 3);
  EXPECT_EQ(form->lbSlideCount()->Caption(), u"из 3");
  EXPECT_EQ(form->lbDoctors()->Caption(), u"(от 1 до 7)");
  EXPECT_EQ(form->edUpdateInterval()->Value(), 0);
  EXPECT_EQ(form->edBeginTime()->EditText(), u"08:00");
  EXPECT_EQ(form->edEndTime()->EditText(), u"20:00");
  EXPECT_FALSE(form->edSkipEndTime()->Checked());
  EXPECT_EQ(form->edScheduleType()->ItemIndex(), 0);
  EXPECT_THAT(ItemTexts(form->cbClinics()->Items()),
              ElementsAre("ГБУЗ «Городская поликлиника № 3»", "ГБУЗ «Детская городская поликлиника № 1»"));
  EXPECT_EQ(form->cbClinics()->ItemIndex(), 0);
  EXPECT_EQ(form->edDepartments()->Items()->Count(), 0);
  EXPECT_EQ(form->edWorkers()->Items()->Count(), 0);
  // Loading must leave each control equal to the viewer's value, or closing an untouched window
  // would ask whether to save.
  EXPECT_FALSE(form->IsModified());

  // The slide count follows the people count as it is edited; 0 per slide is one slide.
  form->edSlidePeopleCount()->SetValue(0);
  EXPECT_EQ(form->lbSlideCount()->Caption(), u"из 1");
  form->edSlidePeopleCount()->SetValue(5);
  // Seven doctors at five per slide round up to 2 slides, and the slide number's limit drops from
  // 3 to 2 with them.
  EXPECT_EQ(form->lbSlideCount()->Caption(), u"из 2");
  EXPECT_EQ(form->edSlideNumber()->MaxValue(), 2);
}

TEST_F(OptionsTest, MonitorLinesAndANumberBeyondThemSelectTheFirstLine) {
  // The argument counts from 0 and the caption from 1, so 11 gives "№12". Index 0 has a wording of
  // its own; the later ones tested share the other.
  EXPECT_EQ(app::TfrmOptions::MonitorCaption(0), u"№1 Освновной");
  EXPECT_EQ(app::TfrmOptions::MonitorCaption(1), u"№2 Дополнительный");
  EXPECT_EQ(app::TfrmOptions::MonitorCaption(11), u"№12 Дополнительный");

  // Two monitors have the numbers 0 and 1, so 2 is the lowest number out of range.
  SetKey("Viewer.Monitor", "2");
  SetKey("Viewer.Monitor.Visible", "0");
  app::TfrmOptions* form = Start();
  Open();
  EXPECT_EQ(form->cbMonitors()->Items()->Count(), 2);
  EXPECT_EQ(form->cbMonitors()->ItemIndex(), 0);
  // The display is hidden: the window is an ordinary one.
  EXPECT_EQ(form->FormStyle(), ui::fsNormal);
  EXPECT_TRUE(form->IsModified());
}

TEST_F(OptionsTest, EveryControlThatDiffersFromTheViewerCountsAsAChange) {
  // The filter starts switched on with two ids, so that clearing the box and unticking 11 are both
  // real differences.
  SetKey("Clinic.Department.Use", "1");
  SetKey("Clinic.Department.List", "10,11");
  app::TfrmOptions* form = Start();
  Open();
  // Stops the test if 11 is not in the list, since IndexOfId would then return -1 for the tick
  // cases.
  ASSERT_THAT(Ticked(form->edDepartments()), ElementsAre(10, 11));
  ASSERT_FALSE(form->IsModified());

  // Each case changes one control, so the traced name points at the comparison that failed.
  struct TCase {
    const char* Name;
    std::function<void(app::TfrmOptions*)> Change;
  };
  const TCase cases[] = {
      {"monitor", [](app::TfrmOptions* f) { f->cbMonitors()->SetItemIndex(0); }},
      {"slide interval", [](app::TfrmOptions* f) { f->edSlideInterval()->SetValue(11); }},
      {"people count", [](app::TfrmOptions* f) { f->edSlidePeopleCount()->SetValue(2); }},
      {"slide number", [](app::TfrmOptions* f) { f->edSlideNumber()->SetValue(1); }},
      {"refresh interval", [](app::TfrmOptions* f) { f->edUpdateInterval()->SetValue(5); }},
      {"begin time", [](app::TfrmOptions* f) { f->edBeginTime()->SetEditText(u"08:01"); }},
      {"empty end time", [](app::TfrmOptions* f) { f->edEndTime()->SetText(u""); }},
      {"incomplete end time", [](app::TfrmOptions* f) { f->edEndTime()->SetEditText(u"20:  "); }},
      {"end skip", [](app::TfrmOptions* f) { f->edSkipEndTime()->SetChecked(true); }},
      {"schedule type", [](app::TfrmOptions* f) { f->edScheduleType()->SetItemIndex(1); }},
      {"no schedule type", [](app::TfrmOptions* f) { f->edScheduleType()->SetItemIndex(-1); }},
      {"department use", [](app::TfrmOptions* f) { f->cbDepartmentOnly()->SetChecked(false); }},
      {"department ticks",
       [](app::TfrmOptions* f) { f->edDepartments()->SetChecked(IndexOfId(f->edDepartments(), 11), false); }},
      {"speciality use", [](app::TfrmOptions* f) { f->cbSpecialityOnly()->SetChecked(true); }},
      {"worker use", [](app::TfrmOptions* f) { f->cbWorkerOnly()->SetChecked(true); }},
      {"clinic", [](app::TfrmOptions* f) { f->cbClinics()->SetItemIndex(1); }},
      {"no clinic", [](app::TfrmOptions* f) { f->cbClinics()->SetItemIndex(-1); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change(form);
    EXPECT_TRUE(form->IsModified());
    // Refilling the monitors and reloading the controls undoes the case. The check that follows
    // proves it: a leftover difference would let the next case pass without its own change being
    // noticed.
    form->FillMonitors();
    form->LoadControls();
    EXPECT_FALSE(form->IsModified());
  }
  // Ticks are compared as the text of their ids: the same ids are no change.
  form->edDepartments()->SetChecked(IndexOfId(form->edDepartments(), 11), false);
  // Ticking 11 again brings back the ids 10 and 11, so what counts is the final state and not that
  // the list was touched.
  form->edDepartments()->SetChecked(IndexOfId(form->edDepartments(), 11), true);
  EXPECT_FALSE(form->IsModified());
  // Comparing and reloading ask the operator nothing; the question about saving comes when the
  // window is closed.
  EXPECT_TRUE(H.Dialogs().empty());
}

}  // namespace
}  // namespace options_testing
