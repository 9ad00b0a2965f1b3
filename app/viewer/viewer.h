#pragma once
// The display window: borderless over one chosen monitor, showing one slide of the
// timetable (a page built from an HTML template with the slide's doctors in it) in a
// browser control. It owns the display settings as properties whose setters write the
// settings store, turns the slides on one timer and reloads the timetable on another.
// The options window changes it only through these properties and operations.

#include <span>
#include <string>

#include "app/data/data_module.h"
#include "logging/logger.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/ui/forms.h"
#include "platform/ui/timer.h"
#include "platform/ui/web_browser.h"

namespace app {

// A page template that is not UTF-8 text; the message names the file.
RTL_DECLARE_EXCEPTION(ETemplateEncodingError, rtl::Exception);

// The data module the viewer and the slide list read the timetable from. There is no
// application-wide data-module reference yet: start-up sets this one (before the windows
// are created, since the viewer may show a slide while it is being made).
TfrmDM* TimetableModule();
void SetTimetableModule(TfrmDM* Value);

// Count units of Unit milliseconds as a timer interval, kept within 0 and the largest
// interval a timer takes.
rtl::Integer Milliseconds(rtl::Integer Count, rtl::Integer Unit);

// The most doctors one slide lists: the rows of 18 pixels, the smallest a template draws
// readably, that the tallest monitor in use (4320 pixels, 8K) holds; the options window's
// own limit is the same.
constexpr rtl::Integer MaxSlidePeopleCount = 240;
// The stored doctors-per-slide text as the count the viewer uses: a text that is not a
// whole number, or one below 1, reads as 1, and one above MaxSlidePeopleCount as that.
// Valid is false when the text had to be replaced.
rtl::Integer SlidePeopleCountOf(const rtl::String& Stored, bool& Valid);

class TfrmViewer : public ui::TForm {
  RTL_CLASS(TfrmViewer, ui::TForm)

 public:
  explicit TfrmViewer(rtl::TComponent* AOwner);
  // Makes the browser and the two timers and connects the handlers; FormCreate runs as
  // the form's creation handler.
  void Construct() override;
  // Forgets the window in frmViewer when it is the one there.
  void Destroy() override;

  // --- Display settings. Each setter stores the value and writes its key only when the
  // value changes, with the side effect noted.
  // "Viewer.Monitor"; while full screen the window moves to the new monitor.
  rtl::Integer MonitorNumber() const { return FMonitorNumber; }
  void SetMonitorNumber(rtl::Integer Value);
  // Seconds per slide, "Viewer.Slide.Interval"; restarts the slide timer.
  rtl::Integer SlideInterval() const { return FSlideInterval; }
  void SetSlideInterval(rtl::Integer Value);
  // Doctors per slide, "Viewer.Slide.People.Count"; a stored value outside 1 to
  // MaxSlidePeopleCount is read as the nearest of the two, with a warning in the log.
  rtl::Integer SlidePeopleCount() const { return FSlidePeopleCount; }
  void SetSlidePeopleCount(rtl::Integer Value);
  // From 1, "Viewer.Slide.Number"; a slide past the timetable's end becomes 1.
  rtl::Integer SlideNumber() const { return FSlideNumber; }
  void SetSlideNumber(rtl::Integer Value);
  // Minutes between reloads, "Viewer.Update.Schedule.Interval"; restarts the refresh timer.
  rtl::Integer UpdateInterval() const { return FUpdateInterval; }
  void SetUpdateInterval(rtl::Integer Value);
  // "Clinic.Id".
  rtl::Integer ClinicID() const { return FClinicID; }
  void SetClinicID(rtl::Integer Value);
  // "Viewer.Schedule.Time.Begin" / "Viewer.Schedule.Time.End"; any difference is a change.
  rtl::TDateTime BeginTime() const { return FBeginTime; }
  void SetBeginTime(rtl::TDateTime Value);
  rtl::TDateTime EndTime() const { return FEndTime; }
  void SetEndTime(rtl::TDateTime Value);
  // 1 or 0, "Clinic.Schedule.Time.End.Skip".
  rtl::Integer SkipEndTime() const { return FSkipEndTime; }
  void SetSkipEndTime(rtl::Integer Value);
  // 0 day, 1 week, "Viewer.Schedule.Type".
  rtl::Integer ScheduleType() const { return FScheduleType; }
  void SetScheduleType(rtl::Integer Value);
  // 1 or 0: "Clinic.Department.Use", "Clinic.Speciality.Use", "Clinic.Worker.Use".
  rtl::Integer DepartmentOnly() const { return FDepartmentOnly; }
  void SetDepartmentOnly(rtl::Integer Value);
  rtl::Integer SpecialityOnly() const { return FSpecialityOnly; }
  void SetSpecialityOnly(rtl::Integer Value);
  rtl::Integer WorkerOnly() const { return FWorkerOnly; }
  void SetWorkerOnly(rtl::Integer Value);
  // Ids joined by ",": "Clinic.Department.List", "Clinic.Speciality.List",
  // "Clinic.Worker.List"; compared exactly.
  const rtl::String& DepartmentList() const { return FDepartmentList; }
  void SetDepartmentList(const rtl::String& Value);
  const rtl::String& SpecialityList() const { return FSpecialityList; }
  void SetSpecialityList(const rtl::String& Value);
  const rtl::String& WorkerList() const { return FWorkerList; }
  void SetWorkerList(const rtl::String& Value);
  // True while the window has no border: shown borderless over monitor MonitorNumber.
  // False: hidden with a sizeable border. "Viewer.Monitor.Visible" is written on every
  // change.
  bool Fullscreen() const;
  void SetFullscreen(bool Value);
  // The number of records in the timetable.
  rtl::Integer RecordCount() const;

  // The data module the timetable comes from (TimetableModule()).
  TfrmDM* DataModule() const;

  // --- Operations.
  // Until a timetable load has succeeded, the blank page and nothing else. Then: builds
  // the current slide's page, shows it, and arms the slide timer when rotation
  // applies (interval above 0 and more records than one slide holds) once the browser
  // has drawn the page. A call made while
  // one is already running (a timer tick inside the browser wait) does nothing.
  void ShowSlide();
  // Loads a stream holding a whole HTML page (UTF-8 bytes) into the browser's document.
  // While the browser has no document yet and cannot get one (hidden window), the page is
  // kept and loaded once the browser is ready.
  void ShowStream(rtl::TStream* Stream);
  // Reloads the timetable, then ShowSlide; touches no timer.
  void UpdateSchedule();
  // The slide's doctors for "$DOCTOR_LIST$".
  rtl::String GetSlideText();
  // Writes the finished page of the current slide into Stream as UTF-8.
  void BuildPage(rtl::TStream* Stream);
  // The path of the template for the stored schedule type.
  rtl::String TemplatePath() const;
  // Navigates to about:blank and, while this window is visible, waits (with a time limit)
  // for the browser to be complete.
  void ClearBrowser(ui::TWebBrowser* Browser);
  // ClearBrowser when the browser has no document yet.
  void EnsureDocument(ui::TWebBrowser* Browser);
  // Disables the timer, sets the interval, enables it when the interval is above 0.
  static void RestartTimer(ui::TTimer* Timer, rtl::Integer Interval);

  // How long ClearBrowser waits for the browser, in milliseconds.
  static constexpr rtl::Cardinal ClearBrowserTimeout = 10000;

  // --- Handlers.
  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
  void FormDestroy(rtl::TObject* Sender);
  void tmSlideIntervalTimer(rtl::TObject* Sender);
  void tmUpdateIntervalTimer(rtl::TObject* Sender);

  // --- Components.
  ui::TWebBrowser* WebBroser() const { return FWebBroser; }
  ui::TTimer* tmSlideInterval() const { return FtmSlideInterval; }
  ui::TTimer* tmUpdateInterval() const { return FtmUpdateInterval; }

 private:
  // viewer_browser.cpp: the browser's blank page in place of a slide, while no timetable
  // has been loaded; navigates only when a slide page was shown since.
  void ShowBlankPage();
  // viewer_browser.cpp: a template that cannot be read is logged (its message names the
  // file) every time, and shown only when it is not the error shown last: the same
  // missing file on every tick would otherwise stack one box after another.
  bool TemplateErrorIsNew(const rtl::Exception& E);
  void EndSlideShow();
  logging::TLogLogger* Logger() const;
  // The stored doctors-per-slide count, kept within its bounds; a replaced value is logged.
  rtl::Integer ReadSlidePeopleCount(const char16_t* Key) const;
  // Lets the window redraw again after SetFullscreen and redraws it whole.
  void Redraw();
  // viewer_browser.cpp: loads a page kept while the browser had no document.
  void LoadPendingPage();
  // viewer_browser.cpp: starts the slide timer when rotation applies (an interval above 0
  // and more records than one slide holds), once the slide shown has been drawn.
  void ArmSlideTimer();
  void BrowserDocumentComplete(rtl::TObject* Sender, const rtl::String& URL);
  // The stored settings, one declaration each (viewer.cpp): read together at creation,
  // and written one at a time by the setters through StoreSetting.
  struct TSetting;
  static std::span<const TSetting> Settings();
  template <class TTarget>
  static const char16_t* SettingKey(TTarget Target);
  // Sets Field to Value and stores it under its key; false when it held Value already.
  template <class T>
  bool StoreSetting(T TfrmViewer::*Field, const T& Value);

  ui::TWebBrowser* FWebBroser = nullptr;
  ui::TTimer* FtmSlideInterval = nullptr;
  ui::TTimer* FtmUpdateInterval = nullptr;

  rtl::Integer FMonitorNumber = 0;
  rtl::Integer FSlideInterval = 0;
  rtl::Integer FSlidePeopleCount = 0;
  rtl::Integer FSlideNumber = 0;
  rtl::Integer FUpdateInterval = 0;
  rtl::Integer FClinicID = 0;
  rtl::TDateTime FBeginTime = 0;
  rtl::TDateTime FEndTime = 0;
  rtl::Integer FSkipEndTime = 0;
  rtl::Integer FScheduleType = 0;
  rtl::Integer FDepartmentOnly = 0;
  rtl::Integer FSpecialityOnly = 0;
  rtl::Integer FWorkerOnly = 0;
  rtl::String FDepartmentList;
  rtl::String FSpecialityList;
  rtl::String FWorkerList;

  // A page built while the browser had no document, waiting for it.
  std::string FPendingPage;
  bool FHasPendingPage = false;
  // From ClearBrowser's navigation until the browser reports its blank document complete.
  bool FAwaitingDocument = false;
  // ShowSlide is running; a call from inside it (a tick during the browser wait) only
  // asks for the slide to be built again once the running one is done.
  bool FShowingSlide = false;
  bool FShowSlideAgain = false;
  // The slide's page is in the browser but not drawn yet: its completion arms the timer.
  bool FSlideDrawPending = false;
  // The blank page stands (or is on its way) and no slide page was loaded since.
  bool FBlankShown = false;
  // The message of the last template error shown; empty once a page was built.
  rtl::String FTemplateError;
};

// The application's viewer window (start-up creates it).
extern TfrmViewer* frmViewer;

}  // namespace app
