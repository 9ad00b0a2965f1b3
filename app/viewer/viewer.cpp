// The viewer's construction, its settings properties, full screen and the timers.
#include "app/viewer/viewer.h"

#include <algorithm>
#include <limits>

#include "app/settings/params_manager.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"

namespace app {

TfrmViewer* frmViewer = nullptr;

namespace {

TfrmDM* GTimetableModule = nullptr;

TParamsManager* Params() { return TParamsManager::GetInstance(); }

}  // namespace

rtl::Integer Milliseconds(rtl::Integer Count, rtl::Integer Unit) {
  // The settings file may hold any number: a timer longer than the longest interval it
  // takes runs at that longest interval.
  const rtl::Int64 ms = static_cast<rtl::Int64>(Count) * Unit;
  return static_cast<rtl::Integer>(std::clamp<rtl::Int64>(ms, 0, std::numeric_limits<rtl::Integer>::max()));
}

TfrmDM* TimetableModule() { return GTimetableModule; }
void SetTimetableModule(TfrmDM* Value) { GTimetableModule = Value; }

TfrmViewer::TfrmViewer(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}

void TfrmViewer::Construct() {
  ui::TForm::Construct();
  SetName(u"frmViewer");

  FWebBroser = rtl::Create<ui::TWebBrowser>(this);
  FWebBroser->SetName(u"WebBroser");
  FWebBroser->SetParent(this);
  FWebBroser->SetAlign(ui::alClient);
  FWebBroser->SetTabStop(false);
  FWebBroser->SetOnDocumentComplete(ui::TWebBrowserDocumentComplete(this, &TfrmViewer::BrowserDocumentComplete));

  // Both off until the settings say otherwise; the interval stays at the timer's default.
  FtmSlideInterval = rtl::Create<ui::TTimer>(this);
  FtmSlideInterval->SetName(u"tmSlideInterval");
  FtmSlideInterval->SetEnabled(false);
  FtmSlideInterval->SetOnTimer(ui::TNotifyEvent(this, &TfrmViewer::tmSlideIntervalTimer));
  FtmUpdateInterval = rtl::Create<ui::TTimer>(this);
  FtmUpdateInterval->SetName(u"tmUpdateInterval");
  FtmUpdateInterval->SetEnabled(false);
  FtmUpdateInterval->SetOnTimer(ui::TNotifyEvent(this, &TfrmViewer::tmUpdateIntervalTimer));

  SetOnCreate(ui::TNotifyEvent(this, &TfrmViewer::FormCreate));
  SetOnShow(ui::TNotifyEvent(this, &TfrmViewer::FormShow));
  SetOnClose(ui::TCloseEvent(this, &TfrmViewer::FormClose));
  SetOnDestroy(ui::TNotifyEvent(this, &TfrmViewer::FormDestroy));
}

void TfrmViewer::Destroy() {
  ui::TForm::Destroy();
  if (frmViewer == this) frmViewer = nullptr;
}

TfrmDM* TfrmViewer::DataModule() const { return TimetableModule(); }

rtl::Integer TfrmViewer::RecordCount() const {
  TfrmDM* module = DataModule();
  if (module == nullptr || module->Schedule() == nullptr) return 0;
  return module->Schedule()->Count();
}

// --- Settings.

void TfrmViewer::FormCreate(rtl::TObject*) {
  TParamsManager* params = Params();
  // Straight into the fields: nothing is written back and no timer starts here.
  FSlideInterval = params->GetParamsInt(u"Viewer.Slide.Interval");
  FSlidePeopleCount = params->GetParamsInt(u"Viewer.Slide.People.Count");
  FSlideNumber = params->GetParamsInt(u"Viewer.Slide.Number");
  FUpdateInterval = params->GetParamsInt(u"Viewer.Update.Schedule.Interval");
  FClinicID = params->GetParamsInt(u"Clinic.Id");
  FMonitorNumber = params->GetParamsInt(u"Viewer.Monitor");
  FBeginTime = params->GetParamsTime(u"Viewer.Schedule.Time.Begin");
  FEndTime = params->GetParamsTime(u"Viewer.Schedule.Time.End");
  SetFullscreen(params->GetParamsInt(u"Viewer.Monitor.Visible") != 0);
  FSkipEndTime = params->GetParamsInt(u"Clinic.Schedule.Time.End.Skip");
  FScheduleType = params->GetParamsInt(u"Viewer.Schedule.Type");
  FDepartmentOnly = params->GetParamsInt(u"Clinic.Department.Use");
  FDepartmentList = params->GetParamsStr(u"Clinic.Department.List");
  FSpecialityOnly = params->GetParamsInt(u"Clinic.Speciality.Use");
  FSpecialityList = params->GetParamsStr(u"Clinic.Speciality.List");
  FWorkerOnly = params->GetParamsInt(u"Clinic.Worker.Use");
  FWorkerList = params->GetParamsStr(u"Clinic.Worker.List");
  // An unattended display restarted at night must not show the start day's timetable for
  // ever: a stored refresh interval runs from the start.
  RestartTimer(FtmUpdateInterval, Milliseconds(FUpdateInterval, 60000));
}

void TfrmViewer::SetMonitorNumber(rtl::Integer Value) {
  if (Value == FMonitorNumber) return;
  FMonitorNumber = Value;
  Params()->SetParamsInt(u"Viewer.Monitor", Value);
  if (Fullscreen()) {
    SetFullscreen(false);
    SetFullscreen(true);
  }
}

void TfrmViewer::SetSlideInterval(rtl::Integer Value) {
  if (Value == FSlideInterval) return;
  FSlideInterval = Value;
  Params()->SetParamsInt(u"Viewer.Slide.Interval", Value);
  FtmSlideInterval->SetEnabled(false);
  RestartTimer(FtmSlideInterval, Milliseconds(Value, 1000));
}

void TfrmViewer::SetSlidePeopleCount(rtl::Integer Value) {
  if (Value == FSlidePeopleCount) return;
  FSlidePeopleCount = Value;
  Params()->SetParamsInt(u"Viewer.Slide.People.Count", Value);
}

void TfrmViewer::SetSlideNumber(rtl::Integer Value) {
  // Past the last slide the rotation starts again.
  if (RecordCount() < (Value - 1) * FSlidePeopleCount) Value = 1;
  if (Value == FSlideNumber) return;
  FSlideNumber = Value;
  Params()->SetParamsInt(u"Viewer.Slide.Number", Value);
}

void TfrmViewer::SetUpdateInterval(rtl::Integer Value) {
  if (Value == FUpdateInterval) return;
  FUpdateInterval = Value;
  Params()->SetParamsInt(u"Viewer.Update.Schedule.Interval", Value);
  RestartTimer(FtmUpdateInterval, Milliseconds(Value, 60000));
}

void TfrmViewer::SetClinicID(rtl::Integer Value) {
  if (Value == FClinicID) return;
  FClinicID = Value;
  Params()->SetParamsInt(u"Clinic.Id", Value);
}

void TfrmViewer::SetBeginTime(rtl::TDateTime Value) {
  if (Value == FBeginTime) return;
  FBeginTime = Value;
  Params()->SetParamsTime(u"Viewer.Schedule.Time.Begin", Value);
}

void TfrmViewer::SetEndTime(rtl::TDateTime Value) {
  if (Value == FEndTime) return;
  FEndTime = Value;
  Params()->SetParamsTime(u"Viewer.Schedule.Time.End", Value);
}

void TfrmViewer::SetSkipEndTime(rtl::Integer Value) {
  if (Value == FSkipEndTime) return;
  FSkipEndTime = Value;
  Params()->SetParamsInt(u"Clinic.Schedule.Time.End.Skip", Value);
}

void TfrmViewer::SetScheduleType(rtl::Integer Value) {
  if (Value == FScheduleType) return;
  FScheduleType = Value;
  Params()->SetParamsInt(u"Viewer.Schedule.Type", Value);
}

void TfrmViewer::SetDepartmentOnly(rtl::Integer Value) {
  if (Value == FDepartmentOnly) return;
  FDepartmentOnly = Value;
  Params()->SetParamsInt(u"Clinic.Department.Use", Value);
}

void TfrmViewer::SetSpecialityOnly(rtl::Integer Value) {
  if (Value == FSpecialityOnly) return;
  FSpecialityOnly = Value;
  Params()->SetParamsInt(u"Clinic.Speciality.Use", Value);
}

void TfrmViewer::SetWorkerOnly(rtl::Integer Value) {
  if (Value == FWorkerOnly) return;
  FWorkerOnly = Value;
  Params()->SetParamsInt(u"Clinic.Worker.Use", Value);
}

void TfrmViewer::SetDepartmentList(const rtl::String& Value) {
  if (Value == FDepartmentList) return;
  FDepartmentList = Value;
  Params()->SetParamsStr(u"Clinic.Department.List", Value);
}

void TfrmViewer::SetSpecialityList(const rtl::String& Value) {
  if (Value == FSpecialityList) return;
  FSpecialityList = Value;
  Params()->SetParamsStr(u"Clinic.Speciality.List", Value);
}

void TfrmViewer::SetWorkerList(const rtl::String& Value) {
  if (Value == FWorkerList) return;
  FWorkerList = Value;
  Params()->SetParamsStr(u"Clinic.Worker.List", Value);
}

// --- Full screen.

void TfrmViewer::Redraw() {
  win::SendMessage(Handle(), win::WM_SETREDRAW, 1, 0);
  win::RedrawWindow(Handle(), nullptr, 0, win::RDW_ERASE | win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_ALLCHILDREN);
}

bool TfrmViewer::Fullscreen() const { return BorderStyle() == ui::bsNone; }

void TfrmViewer::SetFullscreen(bool Value) {
  if (Value == Fullscreen()) return;
  if (Value) {
    // The frame change and the move are drawn once, when the window is in place.
    win::SendMessage(Handle(), win::WM_SETREDRAW, 0, 0);
    try {
      SetBorderStyle(ui::bsNone);
      Show();
      // A monitor unplugged since the number was stored: the primary one takes the window.
      ui::TScreen* screen = ui::Screen();
      const int monitor = FMonitorNumber >= 0 && FMonitorNumber < screen->MonitorCount() ? FMonitorNumber : 0;
      const ui::TRect r = screen->Monitors(monitor)->BoundsRect();
      SetBounds(r.Left, r.Top, r.Width(), r.Height());
    } catch (...) {
      Redraw();
      throw;
    }
    Redraw();
  } else {
    SetBorderStyle(ui::bsSizeable);
    Hide();
  }
  Params()->SetParamsBool(u"Viewer.Monitor.Visible", Value);
}

// --- Handlers and timers.

void TfrmViewer::FormShow(rtl::TObject*) { ShowSlide(); }

void TfrmViewer::FormClose(rtl::TObject*, ui::TCloseAction&) {
  ClearBrowser(FWebBroser);
  SetFullscreen(false);
}

void TfrmViewer::FormDestroy(rtl::TObject*) { Params()->Save(); }

void TfrmViewer::UpdateSchedule() {
  if (TfrmDM* module = DataModule()) module->LoadSchedule();
  ShowSlide();
}

void TfrmViewer::tmSlideIntervalTimer(rtl::TObject*) {
  FtmSlideInterval->SetEnabled(false);
  SetSlideNumber(FSlideNumber + 1);
  ShowSlide();
}

void TfrmViewer::tmUpdateIntervalTimer(rtl::TObject*) {
  FtmUpdateInterval->SetEnabled(false);
  // A failed reload (the service away for a while) must not end the refreshing: the timer
  // runs again whatever the reload did, and the error goes on to be shown.
  try {
    UpdateSchedule();
  } catch (...) {
    if (FUpdateInterval > 0) FtmUpdateInterval->SetEnabled(true);
    throw;
  }
  if (FUpdateInterval > 0) FtmUpdateInterval->SetEnabled(true);
}

}  // namespace app
