#pragma once
// The options window: the application's main window and its only control surface. It
// lives hidden in the notification area most of the time; from the tray icon the operator
// opens it, edits the display, clinic, filter and time-window options, applies them to
// the viewer, reloads the timetable, shows or hides the display and opens the slide list.
// Closing the window itself ends the program after a question.

#include "components/edit/date_time/date_time_edit.h"
#include "platform/rtl/types.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/lists.h"
#include "platform/ui/menus.h"
#include "platform/ui/page_control.h"
#include "platform/ui/spin_edit.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tray_icon.h"

namespace app {

class TfrmViewer;
class TfrmDM;

class TfrmOptions : public ui::TForm {
  RTL_CLASS(TfrmOptions, ui::TForm)

 public:
  explicit TfrmOptions(rtl::TComponent* AOwner);
  // Makes the controls, the actions, the tray icon and its menu, hooks the application's
  // activation and minimising, then runs FormCreate.
  void Construct() override;
  void Destroy() override;

  // The index of the monitor this window stands on; the setter only stores it.
  rtl::Integer MonitorNumber() const { return FMonitorNumber; }
  void SetMonitorNumber(rtl::Integer Value) { FMonitorNumber = Value; }
  // This window's left edge relative to its monitor's left edge, as last recorded.
  rtl::Integer StoredLeft() const { return FStoredLeft; }
  void SetStoredLeft(rtl::Integer Value) { FStoredLeft = Value; }
  // Set by the application's first activation.
  bool FirstStart() const { return FFirstStart; }

  // --- Operations (options_load.cpp).
  // The controls from the viewer's properties.
  void LoadControls();
  // Whether a control differs from the viewer's value; an empty time field counts as a
  // difference, no clinic chosen too.
  bool IsModified();
  void FillMonitors();
  static rtl::String MonitorCaption(int Index);
  // Each empties its check list and, when its "only" box is checked, fills it from the
  // data module for the chosen clinic and ticks the ids of the viewer's list.
  void FillDepartments();
  void FillSpecialities();
  void FillWorkers();
  // The ids of the ticked lines joined by ","; each marks its tab with "* " when not
  // empty.
  rtl::String GetDepartmentIds();
  rtl::String GetSpecialityIds();
  rtl::String GetWorkerIds();
  rtl::Integer GetSlideCount();
  void UpdateSlideLabels();

  // --- Applying (options_apply.cpp).
  // Validates (monitor, clinic, schedule type, both times, each failure with its error
  // box) and writes the options to the viewer through its setters. Answers false when
  // validation failed; then nothing was written.
  bool ApplyOptions();
  // Whether the last apply changed something the timetable is loaded for (clinic,
  // filters, time window, end-skip flag, schedule type) and no reload has run since.
  bool ReloadPending() const { return FReloadPending; }

  // --- Tray (options_tray.cpp).
  void HideToTray();

  // --- Handlers.
  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
  void FormDestroy(rtl::TObject* Sender);
  void ApplicationEvents1Activate(rtl::TObject* Sender);
  void ApplicationEvents1Minimize(rtl::TObject* Sender);
  void TrayIcon1Click(rtl::TObject* Sender);
  void TrayIcon1DblClick(rtl::TObject* Sender);
  void actOptionsExecute(rtl::TObject* Sender);
  void actRefreshExecute(rtl::TObject* Sender);
  void actSaveOptionsExecute(rtl::TObject* Sender);
  void actSlidesExecute(rtl::TObject* Sender);
  void actSwitchStateExecute(rtl::TObject* Sender);
  void actSwitchStateUpdate(rtl::TObject* Sender);
  void actCancelExecute(rtl::TObject* Sender);
  void actCloseExecute(rtl::TObject* Sender);
  void cbDepartmentOnlyClick(rtl::TObject* Sender);
  void cbSpecialityOnlyClick(rtl::TObject* Sender);
  void cbWorkerOnlyClick(rtl::TObject* Sender);
  void cbClinicsChange(rtl::TObject* Sender);
  void edSlidePeopleCountChange(rtl::TObject* Sender);

  // --- Components.
  ui::TComboBox* cbMonitors() const { return FcbMonitors; }
  ui::TBitBtn* BitBtn1() const { return FBitBtn1; }
  ui::TSpinEdit* edSlideInterval() const { return FedSlideInterval; }
  ui::TSpinEdit* edSlidePeopleCount() const { return FedSlidePeopleCount; }
  ui::TLabel* lbDoctors() const { return FlbDoctors; }
  ui::TSpinEdit* edSlideNumber() const { return FedSlideNumber; }
  ui::TLabel* lbSlideCount() const { return FlbSlideCount; }
  ui::TSpinEdit* edUpdateInterval() const { return FedUpdateInterval; }
  ui::TBitBtn* BitBtn5() const { return FBitBtn5; }
  ui::TBitBtn* BitBtn4() const { return FBitBtn4; }
  vd::TDBDateTimeEditVd* edBeginTime() const { return FedBeginTime; }
  vd::TDBDateTimeEditVd* edEndTime() const { return FedEndTime; }
  ui::TCheckBox* edSkipEndTime() const { return FedSkipEndTime; }
  ui::TComboBox* edScheduleType() const { return FedScheduleType; }
  ui::TComboBox* cbClinics() const { return FcbClinics; }
  ui::TPageControl* PageControl1() const { return FPageControl1; }
  ui::TTabSheet* tsDepartments() const { return FtsDepartments; }
  ui::TTabSheet* tsSpecialities() const { return FtsSpecialities; }
  ui::TTabSheet* tsWorkers() const { return FtsWorkers; }
  ui::TCheckBox* cbDepartmentOnly() const { return FcbDepartmentOnly; }
  ui::TCheckBox* cbSpecialityOnly() const { return FcbSpecialityOnly; }
  ui::TCheckBox* cbWorkerOnly() const { return FcbWorkerOnly; }
  ui::TCheckListBox* edDepartments() const { return FedDepartments; }
  ui::TCheckListBox* edSpecialities() const { return FedSpecialities; }
  ui::TCheckListBox* edWorkers() const { return FedWorkers; }
  ui::TBitBtn* BitBtn2() const { return FBitBtn2; }
  ui::TBitBtn* BitBtn3() const { return FBitBtn3; }
  ui::TTrayIcon* TrayIcon1() const { return FTrayIcon1; }
  ui::TPopupMenu* PopupMenu1() const { return FPopupMenu1; }
  ui::TActionList* ActionList1() const { return FActionList1; }
  ui::TAction* actOptions() const { return FactOptions; }
  ui::TAction* actClose() const { return FactClose; }
  ui::TAction* actSwitchState() const { return FactSwitchState; }
  ui::TAction* actSaveOptions() const { return FactSaveOptions; }
  ui::TAction* actCancel() const { return FactCancel; }
  ui::TAction* actRefresh() const { return FactRefresh; }
  ui::TAction* actSlides() const { return FactSlides; }

 private:
  // options.cpp
  void CreateControls();
  void CreateActions();
  void CreateTray();
  ui::TLabel* AddLabel(ui::TWinControl* Parent, const rtl::String& Caption, int Left, int Top);
  ui::TSpinEdit* AddSpin(int Left, int Top, int MaxValue);
  ui::TAction* AddAction(const rtl::String& Category, const rtl::String& Caption, const rtl::String& Hint,
                         int ImageIndex, rtl::TNotifyEvent OnExecute);
  void ReadPlacement();
  // options_load.cpp
  TfrmViewer* Viewer() const;
  TfrmDM* DataModule() const;
  // The id of the chosen clinic, or the viewer's when none is chosen.
  rtl::Integer ChosenClinicId();
  // Fill one list from the data module for the chosen clinic and tick the ids of
  // CheckedIds (ids joined by ",").
  void FillDepartmentsChecking(const rtl::String& CheckedIds);
  void FillSpecialitiesChecking(const rtl::String& CheckedIds);
  void FillWorkersChecking(const rtl::String& CheckedIds);
  // Sets an "only" box without its click refilling the list.
  void CheckQuietly(ui::TCheckBox* Box, bool Checked);
  // options_apply.cpp
  static void ErrorBox(const rtl::String& Text);
  static bool AskSave(const rtl::String& Text);
  // The viewer's UpdateSchedule (reload and slide) when an apply asked for a reload.
  void ReloadIfPending();
  // The viewer's slide after an apply: reloaded first when the apply asked for it.
  void ShowAppliedSlide();
  // options_actions.cpp
  // "Закрыть": offers to save changed options (Yes applies them); answers false when
  // the apply failed and the window stays. Exiting skips the timetable reload.
  bool CloseToTray(bool Exiting);

  ui::TComboBox* FcbMonitors = nullptr;
  ui::TBitBtn* FBitBtn1 = nullptr;
  ui::TSpinEdit* FedSlideInterval = nullptr;
  ui::TSpinEdit* FedSlidePeopleCount = nullptr;
  ui::TLabel* FlbDoctors = nullptr;
  ui::TSpinEdit* FedSlideNumber = nullptr;
  ui::TLabel* FlbSlideCount = nullptr;
  ui::TSpinEdit* FedUpdateInterval = nullptr;
  ui::TBitBtn* FBitBtn5 = nullptr;
  ui::TBitBtn* FBitBtn4 = nullptr;
  vd::TDBDateTimeEditVd* FedBeginTime = nullptr;
  vd::TDBDateTimeEditVd* FedEndTime = nullptr;
  ui::TCheckBox* FedSkipEndTime = nullptr;
  ui::TComboBox* FedScheduleType = nullptr;
  ui::TComboBox* FcbClinics = nullptr;
  ui::TPageControl* FPageControl1 = nullptr;
  ui::TTabSheet* FtsDepartments = nullptr;
  ui::TTabSheet* FtsSpecialities = nullptr;
  ui::TTabSheet* FtsWorkers = nullptr;
  ui::TCheckBox* FcbDepartmentOnly = nullptr;
  ui::TCheckBox* FcbSpecialityOnly = nullptr;
  ui::TCheckBox* FcbWorkerOnly = nullptr;
  ui::TCheckListBox* FedDepartments = nullptr;
  ui::TCheckListBox* FedSpecialities = nullptr;
  ui::TCheckListBox* FedWorkers = nullptr;
  ui::TBitBtn* FBitBtn2 = nullptr;
  ui::TBitBtn* FBitBtn3 = nullptr;
  ui::TTrayIcon* FTrayIcon1 = nullptr;
  ui::TPopupMenu* FPopupMenu1 = nullptr;
  ui::TActionList* FActionList1 = nullptr;
  ui::TAction* FactOptions = nullptr;
  ui::TAction* FactClose = nullptr;
  ui::TAction* FactSwitchState = nullptr;
  ui::TAction* FactSaveOptions = nullptr;
  ui::TAction* FactCancel = nullptr;
  ui::TAction* FactRefresh = nullptr;
  ui::TAction* FactSlides = nullptr;

  bool FFirstStart = false;
  rtl::Integer FMonitorNumber = 0;
  rtl::Integer FStoredLeft = 0;
  bool FReloadPending = false;
  // Set while LoadControls sets the "only" boxes, whose clicks would refill the lists
  // a second time.
  bool FLoadingControls = false;
};

// The application's options window (start-up creates it).
extern TfrmOptions* frmOptions;

}  // namespace app
