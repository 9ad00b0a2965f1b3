// The viewer's construction, its settings properties, full screen and the timers.
#include "app/viewer/viewer.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "app/settings/params_manager.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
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

rtl::Integer SlidePeopleCountOf(const rtl::String& Stored, bool& Valid) {
  rtl::Int64 value = 0;
  // Anything unreadable lists one doctor per slide: every doctor is still shown, where a
  // count of 0 would tell the hall there are no receptions at all.
  if (!rtl::TryStrToInt64(rtl::Trim(Stored), value)) value = 0;
  const rtl::Int64 count = std::clamp<rtl::Int64>(value, 1, MaxSlidePeopleCount);
  Valid = count == value;
  return static_cast<rtl::Integer>(count);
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

// The field's type says how its key is stored; the display's visibility is stored through
// its setter.
struct TfrmViewer::TSetting {
  const char16_t* Key;
  std::variant<rtl::Integer TfrmViewer::*, rtl::TDateTime TfrmViewer::*, rtl::String TfrmViewer::*,
               void (TfrmViewer::*)(bool)>
      Target;
};

std::span<const TfrmViewer::TSetting> TfrmViewer::Settings() {
  // In the order they are read: the monitor is known before the window goes full screen.
  static constexpr TSetting kSettings[] = {
      {u"Viewer.Slide.Interval", &TfrmViewer::FSlideInterval},
      {u"Viewer.Slide.People.Count", &TfrmViewer::FSlidePeopleCount},
      {u"Viewer.Slide.Number", &TfrmViewer::FSlideNumber},
      {u"Viewer.Update.Schedule.Interval", &TfrmViewer::FUpdateInterval},
      {u"Clinic.Id", &TfrmViewer::FClinicID},
      {u"Viewer.Monitor", &TfrmViewer::FMonitorNumber},
      {u"Viewer.Schedule.Time.Begin", &TfrmViewer::FBeginTime},
      {u"Viewer.Schedule.Time.End", &TfrmViewer::FEndTime},
      {u"Viewer.Monitor.Visible", &TfrmViewer::SetFullscreen},
      {u"Clinic.Schedule.Time.End.Skip", &TfrmViewer::FSkipEndTime},
      {u"Viewer.Schedule.Type", &TfrmViewer::FScheduleType},
      {u"Clinic.Department.Use", &TfrmViewer::FDepartmentOnly},
      {u"Clinic.Department.List", &TfrmViewer::FDepartmentList},
      {u"Clinic.Speciality.Use", &TfrmViewer::FSpecialityOnly},
      {u"Clinic.Speciality.List", &TfrmViewer::FSpecialityList},
      {u"Clinic.Worker.Use", &TfrmViewer::FWorkerOnly},
      {u"Clinic.Worker.List", &TfrmViewer::FWorkerList},
  };
  return kSettings;
}

template <class TTarget>
const char16_t* TfrmViewer::SettingKey(TTarget Target) {
  for (const TSetting& setting : Settings())
    if (const auto* target = std::get_if<TTarget>(&setting.Target); target != nullptr && *target == Target)
      return setting.Key;
  return nullptr;
}

namespace {

void WriteSetting(const char16_t* Key, rtl::Integer Value) { Params()->SetParamsInt(Key, Value); }
void WriteSetting(const char16_t* Key, rtl::TDateTime Value) { Params()->SetParamsTime(Key, Value); }
void WriteSetting(const char16_t* Key, const rtl::String& Value) { Params()->SetParamsStr(Key, Value); }

}  // namespace

template <class T>
bool TfrmViewer::StoreSetting(T TfrmViewer::*Field, const T& Value) {
  if (this->*Field == Value) return false;
  this->*Field = Value;
  WriteSetting(SettingKey(Field), Value);
  return true;
}

void TfrmViewer::FormCreate(rtl::TObject*) {
  TParamsManager* params = Params();
  // Straight into the fields: nothing is written back and no timer starts here.
  for (const TSetting& setting : Settings()) {
    const char16_t* key = setting.Key;
    if (auto* field = std::get_if<rtl::Integer TfrmViewer::*>(&setting.Target))
      this->**field = *field == &TfrmViewer::FSlidePeopleCount ? ReadSlidePeopleCount(key) : params->GetParamsInt(key);
    else if (auto* time = std::get_if<rtl::TDateTime TfrmViewer::*>(&setting.Target))
      this->**time = params->GetParamsTime(key);
    else if (auto* text = std::get_if<rtl::String TfrmViewer::*>(&setting.Target))
      this->**text = params->GetParamsStr(key);
    else if (auto* setter = std::get_if<void (TfrmViewer::*)(bool)>(&setting.Target))
      (this->**setter)(params->GetParamsInt(key) != 0);
  }
  // An unattended display restarted at night must not show the start day's timetable for
  // ever: a stored refresh interval runs from the start.
  RestartTimer(FtmUpdateInterval, Milliseconds(FUpdateInterval, 60000));
}

rtl::Integer TfrmViewer::ReadSlidePeopleCount(const char16_t* Key) const {
  const rtl::String stored = Params()->GetParamsStr(Key);
  bool valid = true;
  const rtl::Integer count = SlidePeopleCountOf(stored, valid);
  if (!valid)
    Logger()->Warn(u"\"" + rtl::String(Key) + u"\" is \"" + stored + u"\", not a number from 1 to " +
                   rtl::IntToStr(MaxSlidePeopleCount) + u": " + rtl::IntToStr(count) + u" doctors are shown per slide");
  return count;
}

void TfrmViewer::SetMonitorNumber(rtl::Integer Value) {
  if (!StoreSetting(&TfrmViewer::FMonitorNumber, Value)) return;
  if (Fullscreen()) {
    SetFullscreen(false);
    SetFullscreen(true);
  }
}

void TfrmViewer::SetSlideInterval(rtl::Integer Value) {
  if (!StoreSetting(&TfrmViewer::FSlideInterval, Value)) return;
  FtmSlideInterval->SetEnabled(false);
  RestartTimer(FtmSlideInterval, Milliseconds(Value, 1000));
}

void TfrmViewer::SetSlidePeopleCount(rtl::Integer Value) { StoreSetting(&TfrmViewer::FSlidePeopleCount, Value); }

void TfrmViewer::SetSlideNumber(rtl::Integer Value) {
  // Past the last slide the rotation starts again.
  if (RecordCount() < (Value - 1) * FSlidePeopleCount) Value = 1;
  StoreSetting(&TfrmViewer::FSlideNumber, Value);
}

void TfrmViewer::SetUpdateInterval(rtl::Integer Value) {
  if (!StoreSetting(&TfrmViewer::FUpdateInterval, Value)) return;
  RestartTimer(FtmUpdateInterval, Milliseconds(Value, 60000));
}

void TfrmViewer::SetClinicID(rtl::Integer Value) { StoreSetting(&TfrmViewer::FClinicID, Value); }

void TfrmViewer::SetBeginTime(rtl::TDateTime Value) { StoreSetting(&TfrmViewer::FBeginTime, Value); }

void TfrmViewer::SetEndTime(rtl::TDateTime Value) { StoreSetting(&TfrmViewer::FEndTime, Value); }

void TfrmViewer::SetSkipEndTime(rtl::Integer Value) { StoreSetting(&TfrmViewer::FSkipEndTime, Value); }

void TfrmViewer::SetScheduleType(rtl::Integer Value) { StoreSetting(&TfrmViewer::FScheduleType, Value); }

void TfrmViewer::SetDepartmentOnly(rtl::Integer Value) { StoreSetting(&TfrmViewer::FDepartmentOnly, Value); }

void TfrmViewer::SetSpecialityOnly(rtl::Integer Value) { StoreSetting(&TfrmViewer::FSpecialityOnly, Value); }

void TfrmViewer::SetWorkerOnly(rtl::Integer Value) { StoreSetting(&TfrmViewer::FWorkerOnly, Value); }

void TfrmViewer::SetDepartmentList(const rtl::String& Value) { StoreSetting(&TfrmViewer::FDepartmentList, Value); }

void TfrmViewer::SetSpecialityList(const rtl::String& Value) { StoreSetting(&TfrmViewer::FSpecialityList, Value); }

void TfrmViewer::SetWorkerList(const rtl::String& Value) { StoreSetting(&TfrmViewer::FWorkerList, Value); }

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
    rtl::ScopeExit restore([&] { Redraw(); });
    SetBorderStyle(ui::bsNone);
    Show();
    // A monitor unplugged since the number was stored: the primary one takes the window.
    ui::TScreen* screen = ui::Screen();
    const int monitor = FMonitorNumber >= 0 && FMonitorNumber < screen->MonitorCount() ? FMonitorNumber : 0;
    const ui::TRect r = screen->Monitors(monitor)->BoundsRect();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
  } else {
    SetBorderStyle(ui::bsSizeable);
    Hide();
  }
  Params()->SetParamsBool(SettingKey(&TfrmViewer::SetFullscreen), Value);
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
  rtl::ScopeExit restore([&] { if (FUpdateInterval > 0) FtmUpdateInterval->SetEnabled(true); });
  UpdateSchedule();
}

}  // namespace app
