// Applying the options to the viewer: validation with its error boxes, the viewer's
// setters in order, and the one timetable reload that a change of what the timetable is
// loaded for asks for.
#include "app/data/clinic_lists.h"
#include "app/options/options.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/forms.h"
#include "platform/win/dialogs.h"

namespace app {

namespace {

// What the timetable is loaded for: a change of any of these needs a reload before the
// next slide, or the page would show records chosen by the old values (a week template
// filled with one day's records, another clinic's doctors).
struct TLoadOptions {
  rtl::Integer ClinicID;
  rtl::Integer DepartmentOnly;
  rtl::String DepartmentList;
  rtl::Integer SpecialityOnly;
  rtl::String SpecialityList;
  rtl::Integer WorkerOnly;
  rtl::String WorkerList;
  rtl::TDateTime BeginTime;
  rtl::TDateTime EndTime;
  rtl::Integer SkipEndTime;
  rtl::Integer ScheduleType;

  explicit TLoadOptions(const TfrmViewer* Viewer)
      : ClinicID(Viewer->ClinicID()),
        DepartmentOnly(Viewer->DepartmentOnly()),
        DepartmentList(Viewer->DepartmentList()),
        SpecialityOnly(Viewer->SpecialityOnly()),
        SpecialityList(Viewer->SpecialityList()),
        WorkerOnly(Viewer->WorkerOnly()),
        WorkerList(Viewer->WorkerList()),
        BeginTime(Viewer->BeginTime()),
        EndTime(Viewer->EndTime()),
        SkipEndTime(Viewer->SkipEndTime()),
        ScheduleType(Viewer->ScheduleType()) {}
  bool operator==(const TLoadOptions&) const = default;
};

}  // namespace

void TfrmOptions::ErrorBox(const rtl::String& Text) {
  ui::Application()->MessageBox(Text, u"Ошибка", win::MB_OK | win::MB_ICONERROR);
}

bool TfrmOptions::AskSave(const rtl::String& Text) {
  return ui::Application()->MessageBox(Text, u"Изменение параметров", win::MB_YESNO | win::MB_ICONQUESTION) ==
         win::IDYES;
}

bool TfrmOptions::ApplyOptions() {
  if (FcbMonitors->ItemIndex() < 0) {
    ErrorBox(u"Выберите монитор, на котором отображать расписание");
    return false;
  }
  if (FcbClinics->ItemIndex() < 0) {
    ErrorBox(u"Выберите учреждение, для которого отображать расписание");
    return false;
  }
  if (FedScheduleType->ItemIndex() < 0) {
    ErrorBox(u"Укажите за какой период нужно показывать расписание");
    return false;
  }
  // An empty or incomplete time is the operator's omission, told like the others, and
  // nothing is written.
  const rtl::Variant beginTime = FedBeginTime->Value();
  const rtl::Variant endTime = FedEndTime->Value();
  if (rtl::VarIsNull(beginTime) || rtl::VarIsNull(endTime)) {
    ErrorBox(u"Укажите время начала и окончания показа расписания");
    return false;
  }
  // The spin edit reads an unreadable text as its least value: what was typed is checked
  // itself, so that no count the display would have to replace is stored.
  rtl::Integer people = 0;
  if (!rtl::TryStrToInt(rtl::Trim(FedSlidePeopleCount->Text()), people) || people < 1 ||
      people > MaxSlidePeopleCount) {
    ErrorBox(u"Число строк на слайде должно быть числом от 1 до " + rtl::IntToStr(MaxSlidePeopleCount));
    return false;
  }
  TfrmViewer* viewer = Viewer();
  if (viewer == nullptr) return false;

  const TLoadOptions before(viewer);
  viewer->SetMonitorNumber(FcbMonitors->ItemIndex());
  viewer->SetSlideInterval(FedSlideInterval->Value());
  viewer->SetSlidePeopleCount(FedSlidePeopleCount->Value());
  viewer->SetSlideNumber(FedSlideNumber->Value());
  viewer->SetUpdateInterval(FedUpdateInterval->Value());
  // The editors keep a date part of their own; the viewer and the settings hold times only.
  viewer->SetBeginTime(rtl::TimeOf(beginTime.AsDateTime()));
  viewer->SetEndTime(rtl::TimeOf(endTime.AsDateTime()));
  viewer->SetSkipEndTime(FedSkipEndTime->Checked() ? 1 : 0);
  viewer->SetScheduleType(FedScheduleType->ItemIndex());
  viewer->SetClinicID(ObjectToId(FcbClinics->Items()->Objects(FcbClinics->ItemIndex())));
  if (FcbDepartmentOnly->Checked()) {
    viewer->SetDepartmentOnly(1);
    viewer->SetDepartmentList(GetDepartmentIds());
  } else {
    viewer->SetDepartmentOnly(0);
  }
  if (FcbSpecialityOnly->Checked()) {
    viewer->SetSpecialityOnly(1);
    viewer->SetSpecialityList(GetSpecialityIds());
  } else {
    viewer->SetSpecialityOnly(0);
  }
  if (FcbWorkerOnly->Checked()) {
    viewer->SetWorkerOnly(1);
    viewer->SetWorkerList(GetWorkerIds());
  } else {
    viewer->SetWorkerOnly(0);
  }
  if (!(TLoadOptions(viewer) == before)) FReloadPending = true;
  return true;
}

void TfrmOptions::ReloadIfPending() {
  if (!FReloadPending || Viewer() == nullptr) return;
  // Cleared first: a failed reload keeps the old timetable, and the next refresh tries
  // again as for any failed reload.
  FReloadPending = false;
  Viewer()->UpdateSchedule();
}

void TfrmOptions::ShowAppliedSlide() {
  if (Viewer() == nullptr) return;
  if (FReloadPending)
    ReloadIfPending();
  else
    Viewer()->ShowSlide();
}

}  // namespace app
