// The options window's controls from the viewer's properties, the reference lists from
// the data module, and the comparison of the two (IsModified).
#include <algorithm>
#include <vector>

#include "app/data/clinic_lists.h"
#include "app/data/data_module.h"
#include "app/options/options.h"
#include "app/settings/params_manager.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/screen.h"

namespace app {

namespace {

// Ids are matched as text, so the blanks around them must go: "3, 7" gives "3" and "7".
std::vector<rtl::String> SplitIds(const rtl::String& Ids) {
  std::vector<rtl::String> ids = rtl::SplitString(Ids, u",");
  for (rtl::String& id : ids) id = rtl::Trim(id);
  return ids;
}

// Ticks the lines whose id is among Ids; answers whether any was ticked.
bool CheckIds(ui::TCheckListBox* List, const rtl::String& Ids) {
  const std::vector<rtl::String> ids = SplitIds(Ids);
  bool any = false;
  for (int i = 0; i < List->Items()->Count(); ++i) {
    // The id stored with the line is turned into text before comparing. A wanted id that no line
    // carries is passed over in silence.
    const rtl::String id = rtl::IntToStr(ObjectToId(List->Items()->Objects(i)));
    for (const rtl::String& wanted : ids) {
      if (wanted != id) continue;
      List->SetChecked(i, true);
      any = true;
      // Leaves only the inner loop, so an id repeated in Ids does no extra work and the next line
      // is still examined.
      break;
    }
  }
  return any;
}

// Appends without clearing, so callers empty Target first. The object copied with each string
// carries the id that ObjectToId reads back later; a null Source adds nothing.
void CopyLines(rtl::TStrings* Source, rtl::TStrings* Target) {
  if (Source == nullptr) return;
  for (int i = 0; i < Source->Count(); ++i) Target->AddObject(Source->Strings(i), Source->Objects(i));
}

// The ids come in the order of the list's lines with a bare comma between them, such as "3,7", and
// nothing ticked gives an empty string. IsModified compares this text with the viewer's stored
// list, so order and blanks count there.
rtl::String CheckedIds(ui::TCheckListBox* List) {
  rtl::String ids;
  for (int i = 0; i < List->Items()->Count(); ++i) {
    if (!List->Checked(i)) continue;
    if (!ids.empty()) ids += u",";
    ids += rtl::IntToStr(ObjectToId(List->Items()->Objects(i)));
  }
  return ids;
}

rtl::String MarkedCaption(const rtl::String& Caption, bool Marked) { return Marked ? u"* " + Caption : Caption; }

// Milliseconds since midnight: the time-of-day part compared to the millisecond.
long long TimeOfDayMs(rtl::TDateTime Value) {
  rtl::Word hours = 0, minutes = 0, seconds = 0, msec = 0;
  rtl::DecodeTime(Value, hours, minutes, seconds, msec);
  // 08:30:00.000 becomes ((8 * 60 + 30) * 60 + 0) * 1000 = 30600000.
  return ((static_cast<long long>(hours) * 60 + minutes) * 60 + seconds) * 1000 + msec;
}

// Whole milliseconds are compared, so neither the date part nor floating-point rounding makes
// equal times differ. A field without a time counts as different.
bool TimeDiffers(vd::TDBDateTimeEditVd* Edit, rtl::TDateTime Value) {
  const rtl::Variant edited = Edit->Value();
  if (rtl::VarIsNull(edited)) return true;
  return TimeOfDayMs(edited.AsDateTime()) != TimeOfDayMs(Value);
}

}  // namespace

TfrmViewer* TfrmOptions::Viewer() const { return frmViewer; }

TfrmDM* TfrmOptions::DataModule() const { return TimetableModule(); }

// With no line selected the viewer's configured clinic stands in, and without a viewer the answer
// is 0. The department and worker lists are both asked for with this id.
rtl::Integer TfrmOptions::ChosenClinicId() {
  const int index = FcbClinics->ItemIndex();
  if (index >= 0) return ObjectToId(FcbClinics->Items()->Objects(index));
  return Viewer() != nullptr ? Viewer()->ClinicID() : 0;
}

rtl::String TfrmOptions::MonitorCaption(int Index) {
  if (Index == 0) return rtl::String(u"№") + u"1" + u" Освновной";
  // Index counts from 0 and the caption from 1, so Index 1 is shown as number 2.
  return rtl::String(u"№") + rtl::IntToStr(Index + 1) + u" Дополнительный";
}

void TfrmOptions::FillMonitors() {
  FcbMonitors->Items()->Clear();
  const int count = ui::Screen()->MonitorCount();
  for (int i = 0; i < count; ++i) FcbMonitors->Items()->Add(MonitorCaption(i));
  const rtl::Integer number = Viewer() != nullptr ? Viewer()->MonitorNumber() : 0;
  // A stored monitor that is no longer connected falls back to the first: with two monitors,
  // numbers 0 and 1 are kept and 2 becomes 0.
  FcbMonitors->SetItemIndex(number >= 0 && number < count ? number : 0);
}

// Rounds up so a part-filled last slide counts: 25 records at 10 a slide give (25 + 9) / 10 = 3.
// The early return avoids dividing by zero. No records with a positive people count give 0.
rtl::Integer TfrmOptions::GetSlideCount() {
  const int people = FedSlidePeopleCount->Value();
  if (people <= 0) return 1;
  const rtl::Integer records = Viewer() != nullptr ? Viewer()->RecordCount() : 0;
  return (records + people - 1) / people;
}

void TfrmOptions::UpdateSlideLabels() {
  const rtl::Integer records = Viewer() != nullptr ? Viewer()->RecordCount() : 0;
  FlbSlideCount->SetCaption(u"из " + rtl::IntToStr(GetSlideCount()));
  FlbDoctors->SetCaption(u"(от 1 до " + rtl::IntToStr(records) + u")");
}

void TfrmOptions::edSlidePeopleCountChange(rtl::TObject*) {
  // Fewer people on a slide mean more slides, so the highest slide number has to follow each
  // change of the people count.
  FedSlideNumber->SetMaxValue(GetSlideCount());
  UpdateSlideLabels();
}

// Order matters here. GetSlideCount reads the people control, so that one is set before the slide
// controls, and each upper limit is set before the value it bounds. The clinic is selected before
// the lists, because ChosenClinicId reads the selection.
void TfrmOptions::LoadControls() {
  TfrmViewer* viewer = Viewer();
  if (viewer == nullptr) return;
  FedSlideInterval->SetValue(viewer->SlideInterval());

  const rtl::Integer records = viewer->RecordCount();
  // The limit stays at 1 or more even when the viewer has no records, and never exceeds
  // MaxSlidePeopleCount.
  FedSlidePeopleCount->SetMaxValue(std::clamp<rtl::Integer>(records, 1, MaxSlidePeopleCount));
  FedSlidePeopleCount->SetValue(viewer->SlidePeopleCount() < 1 ? 1 : viewer->SlidePeopleCount());

  const rtl::Integer slides = GetSlideCount();
  FedSlideNumber->SetMaxValue(slides);
  // Takes the smaller number, so a stored slide 5 becomes 3 when only 3 slides remain.
  FedSlideNumber->SetValue(slides < viewer->SlideNumber() ? slides : viewer->SlideNumber());
  UpdateSlideLabels();

  FedUpdateInterval->SetValue(viewer->UpdateInterval());
  FedBeginTime->SetValue(rtl::Variant::FromDate(viewer->BeginTime()));
  FedEndTime->SetValue(rtl::Variant::FromDate(viewer->EndTime()));
  FedSkipEndTime->SetChecked(viewer->SkipEndTime() == 1);
  FedScheduleType->SetItemIndex(viewer->ScheduleType());

  TfrmDM* module = DataModule();
  // Copied only while the box is empty, so showing the window again does not double the clinics.
  if (FcbClinics->Items()->Count() == 0 && module != nullptr) CopyLines(module->Clinics(), FcbClinics->Items());
  for (int i = 0; i < FcbClinics->Items()->Count(); ++i) {
    if (ObjectToId(FcbClinics->Items()->Objects(i)) != viewer->ClinicID()) continue;
    FcbClinics->SetItemIndex(i);
    break;
  }

  // The boxes' clicks would fill their lists; here each is filled once, right after.
  CheckQuietly(FcbDepartmentOnly, viewer->DepartmentOnly() == 1);
  // Departments and specialities are filled before the workers, whose query is built from the
  // ticks in those two lists.
  FillDepartments();
  CheckQuietly(FcbSpecialityOnly, viewer->SpecialityOnly() == 1);
  FillSpecialities();
  CheckQuietly(FcbWorkerOnly, viewer->WorkerOnly() == 1);
  FillWorkers();
}

// FLoadingControls makes the three click handlers return at once while the box changes. The scope
// guard lowers the flag even if SetChecked throws; left raised, it would silence the operator's
// own clicks.
void TfrmOptions::CheckQuietly(ui::TCheckBox* Box, bool Checked) {
  FLoadingControls = true;
  rtl::ScopeExit restore([&] { FLoadingControls = false; });
  Box->SetChecked(Checked);
}

// Ticks the ids stored in the viewer. The Checking variant takes the ids from its caller, which
// lets cbClinicsChange keep the operator's ticks instead.
void TfrmOptions::FillDepartments() {
  FillDepartmentsChecking(Viewer() != nullptr ? Viewer()->DepartmentList() : rtl::String());
}

void TfrmOptions::FillSpecialities() {
  FillSpecialitiesChecking(Viewer() != nullptr ? Viewer()->SpecialityList() : rtl::String());
}

void TfrmOptions::FillWorkers() { FillWorkersChecking(Viewer() != nullptr ? Viewer()->WorkerList() : rtl::String()); }

void TfrmOptions::FillDepartmentsChecking(const rtl::String& Ids) {
  // The list and the caption's mark are reset before the early return, so an unticked box or an
  // absent data module leaves an empty, unmarked tab.
  FedDepartments->Items()->Clear();
  FtsDepartments->SetCaption(u"Отделы");
  TfrmDM* module = DataModule();
  if (!FcbDepartmentOnly->Checked() || module == nullptr) return;
  // The lists of the clinic being chosen, which need not be the configured one yet.
  CopyLines(module->Departments(ChosenClinicId()), FedDepartments->Items());
  if (CheckIds(FedDepartments, Ids)) FtsDepartments->SetCaption(u"* Отделы");
}

void TfrmOptions::FillSpecialitiesChecking(const rtl::String& Ids) {
  FedSpecialities->Items()->Clear();
  FtsSpecialities->SetCaption(u"Специальности");
  TfrmDM* module = DataModule();
  if (!FcbSpecialityOnly->Checked() || module == nullptr) return;
  CopyLines(module->Specialities(), FedSpecialities->Items());
  if (CheckIds(FedSpecialities, Ids)) FtsSpecialities->SetCaption(u"* Специальности");
}

void TfrmOptions::FillWorkersChecking(const rtl::String& Ids) {
  FedWorkers->Items()->Clear();
  FtsWorkers->SetCaption(u"Врачи");
  TfrmDM* module = DataModule();
  if (!FcbWorkerOnly->Checked() || module == nullptr) return;
  // Reading the ticks through these getters also refreshes the captions of the other two tabs. An
  // empty string means nothing is ticked there.
  const rtl::String departments = GetDepartmentIds();
  const rtl::String specialities = GetSpecialityIds();
  module->GetWorkers(departments, specialities, FedWorkers->Items(), ChosenClinicId());
  if (CheckIds(FedWorkers, Ids)) FtsWorkers->SetCaption(u"* Врачи");
}

// Besides returning the ids, it sets or removes the "* " mark on the tab, so the caption is
// brought up to date whenever the ids are read.
rtl::String TfrmOptions::GetDepartmentIds() {
  const rtl::String ids = CheckedIds(FedDepartments);
  FtsDepartments->SetCaption(MarkedCaption(u"Отделы", !ids.empty()));
  return ids;
}

rtl::String TfrmOptions::GetSpecialityIds() {
  const rtl::String ids = CheckedIds(FedSpecialities);
  FtsSpecialities->SetCaption(MarkedCaption(u"Специальности", !ids.empty()));
  return ids;
}

rtl::String TfrmOptions::GetWorkerIds() {
  const rtl::String ids = CheckedIds(FedWorkers);
  FtsWorkers->SetCaption(MarkedCaption(u"Врачи", !ids.empty()));
  return ids;
}

void TfrmOptions::cbDepartmentOnlyClick(rtl::TObject*) {
  // Ticking the box by hand refills the list with the viewer's stored ids, not with ticks made
  // before the box was cleared.
  if (!FLoadingControls) FillDepartments();
}

void TfrmOptions::cbSpecialityOnlyClick(rtl::TObject*) {
  if (!FLoadingControls) FillSpecialities();
}

void TfrmOptions::cbWorkerOnlyClick(rtl::TObject*) {
  if (!FLoadingControls) FillWorkers();
}

void TfrmOptions::cbClinicsChange(rtl::TObject*) {
  // The operator's ticks stay where the new clinic has the same ids; departments first,
  // since the doctors offered follow the ticked departments.
  const rtl::String departments = CheckedIds(FedDepartments);
  // Both sets of ticks must be read before the refills, which clear the lists. Specialities are
  // left alone, since their source takes no clinic.
  const rtl::String workers = CheckedIds(FedWorkers);
  FillDepartmentsChecking(departments);
  FillWorkersChecking(workers);
}

// Stops at the first difference; without a viewer there is nothing to compare, so the answer is
// false. It is not a pure query, because the id getters it may reach also update the tab captions.
bool TfrmOptions::IsModified() {
  TfrmViewer* viewer = Viewer();
  if (viewer == nullptr) return false;
  if (FcbMonitors->ItemIndex() != viewer->MonitorNumber()) return true;
  if (FedSlideInterval->Value() != viewer->SlideInterval()) return true;
  if (FedSlidePeopleCount->Value() != viewer->SlidePeopleCount()) return true;
  if (FedSlideNumber->Value() != viewer->SlideNumber()) return true;
  if (FedUpdateInterval->Value() != viewer->UpdateInterval()) return true;
  if (TimeDiffers(FedBeginTime, viewer->BeginTime())) return true;
  if (TimeDiffers(FedEndTime, viewer->EndTime())) return true;
  if (FedSkipEndTime->Checked() != (viewer->SkipEndTime() == 1)) return true;
  if (FedScheduleType->ItemIndex() != viewer->ScheduleType()) return true;
  if (FcbDepartmentOnly->Checked() != (viewer->DepartmentOnly() == 1)) return true;
  // The ids matter only while the box is ticked; the line above has already established that the
  // box agrees with the viewer.
  if (FcbDepartmentOnly->Checked() && GetDepartmentIds() != viewer->DepartmentList()) return true;
  if (FcbSpecialityOnly->Checked() != (viewer->SpecialityOnly() == 1)) return true;
  if (FcbSpecialityOnly->Checked() && GetSpecialityIds() != viewer->SpecialityList()) return true;
  if (FcbWorkerOnly->Checked() != (viewer->WorkerOnly() == 1)) return true;
  if (FcbWorkerOnly->Checked() && GetWorkerIds() != viewer->WorkerList()) return true;
  // No selected clinic counts as a change, and returning here keeps the index below from being
  // negative.
  if (FcbClinics->ItemIndex() < 0) return true;
  return ObjectToId(FcbClinics->Items()->Objects(FcbClinics->ItemIndex())) != viewer->ClinicID();
}

}  // namespace app
