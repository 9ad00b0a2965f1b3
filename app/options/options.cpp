// The options window's construction: its controls with their texts and limits, the
// action list, the tray icon with its menu, the application's hooks, and the placement
// it reads at creation and writes at destruction.
#include "app/options/options.h"

#include "app/data/clinic_lists.h"
#include "app/options/tray_picture.h"
#include "app/settings/params_manager.h"
#include "platform/ui/forms.h"

namespace app {

// Stays null until an options window is assigned, and Destroy sets it back to null, so users have
// to test it first.
TfrmOptions* frmOptions = nullptr;

namespace {

TParamsManager* Params() { return TParamsManager::GetInstance(); }

// Layout: one column of labelled rows, then the clinic and its filter pages.
constexpr int kMargin = 8;
// Captions start at 8 and edits at 240. A spin is 64 wide, so it ends at 304 and the hint at 312
// leaves a gap of 8.
constexpr int kEditLeft = 240;
constexpr int kHintLeft = 312;
// Wide enough for the longest hint beside the edits, "(в минутах, 0 - загружать один
// раз)", in the desktop's sans font, with the margin on its right.
constexpr int kClientWidth = 526;
// Follows from the rows: the pages end at 366 + 220 = 586, the buttons stand from 594 to 620, and
// a margin of 8 remains. A new row has to raise this and shift what is below it.
constexpr int kClientHeight = 628;

// A field of hours and minutes, edited and stepped in place: the up/down button steps the
// element under the caret, and the calendar never opens.
vd::TDBDateTimeEditVd* CreateTimeEdit(TfrmOptions* Form, const rtl::String& Name, int Left, int Top) {
  auto* edit = rtl::Create<vd::TDBDateTimeEditVd>(Form);
  edit->SetName(Name);
  edit->SetParent(Form);
  // NN is the unambiguous code for minutes; MM can also mean the month.
  edit->SetEditFormat(u"HH:NN");
  edit->EditButton()->SetStyle(vd::ebsUpDownVd);
  edit->SetBounds(Left, Top, 54, 21);
  return edit;
}

}  // namespace

// Only passes the owner on. The control and action pointers remain null until Construct has run.
TfrmOptions::TfrmOptions(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}

void TfrmOptions::Construct() {
  // The base part comes first, because the steps below already use this form as owner and parent.
  ui::TForm::Construct();
  SetName(u"frmOptions");
  SetCaption(u"Настройки");
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::TBorderIcons{ui::biSystemMenu});
  // The client size is set, not the outer one: the layout constants are measured inside the
  // border, so the caption bar takes nothing from the button row.
  SetClientSize(ui::TSize{kClientWidth, kClientHeight});

  // The actions come first: the buttons and the tray menu are given the action pointers, which
  // would still be null in the other order.
  CreateActions();
  CreateControls();
  CreateTray();

  // These handlers sit in the application object, not in this form, which is why Destroy has to
  // take them out again.
  if (ui::Application() != nullptr) {
    ui::Application()->SetOnActivate(ui::TNotifyEvent(this, &TfrmOptions::ApplicationEvents1Activate));
    ui::Application()->SetOnMinimize(ui::TNotifyEvent(this, &TfrmOptions::ApplicationEvents1Minimize));
  }

  // Connected after the controls exist, since FormCreate adds lines to the schedule type box.
  SetOnCreate(ui::TNotifyEvent(this, &TfrmOptions::FormCreate));
  SetOnShow(ui::TNotifyEvent(this, &TfrmOptions::FormShow));
  SetOnClose(ui::TCloseEvent(this, &TfrmOptions::FormClose));
  SetOnDestroy(ui::TNotifyEvent(this, &TfrmOptions::FormDestroy));
}

void TfrmOptions::Destroy() {
  if (ui::Application() != nullptr) {
    // A hook is removed only while it is still this form's own; a handler that someone else has
    // installed since is left in place.
    if (ui::Application()->OnActivate() == ui::TNotifyEvent(this, &TfrmOptions::ApplicationEvents1Activate))
      ui::Application()->SetOnActivate(nullptr);
    if (ui::Application()->OnMinimize() == ui::TNotifyEvent(this, &TfrmOptions::ApplicationEvents1Minimize))
      ui::Application()->SetOnMinimize(nullptr);
  }
  ui::TForm::Destroy();
  // The global is cleared only when it points to this very window, so destroying another instance
  // does not lose the current one.
  if (frmOptions == this) frmOptions = nullptr;
}

// Makes an action that the form owns and FActionList1 lists, so the list has to be created before
// the first call. The component name is left to the caller.
ui::TAction* TfrmOptions::AddAction(const rtl::String& Category, const rtl::String& Caption, const rtl::String& Hint,
                                    int ImageIndex, rtl::TNotifyEvent OnExecute) {
  auto* action = rtl::Create<ui::TAction>(this);
  action->SetActionList(FActionList1);
  action->SetCategory(Category);
  action->SetCaption(Caption);
  action->SetHint(Hint);
  action->SetImageIndex(ImageIndex);
  action->SetOnExecute(std::move(OnExecute));
  return action;
}

void TfrmOptions::CreateActions() {
  FActionList1 = rtl::Create<ui::TActionList>(this);
  FActionList1->SetName(u"ActionList1");
  FactOptions = AddAction(u"Window", u"Настройки", u"Показать окно настроек", -1,
                          ui::TNotifyEvent(this, &TfrmOptions::actOptionsExecute));
  FactOptions->SetName(u"actOptions");
  FactClose =
      AddAction(u"Window", u"Выход", u"Закрыть программу", 40, ui::TNotifyEvent(this, &TfrmOptions::actCloseExecute));
  FactClose->SetName(u"actClose");
  FactSwitchState = AddAction(u"Настройки", u"Показать/скрыть", rtl::String(), -1,
                              ui::TNotifyEvent(this, &TfrmOptions::actSwitchStateExecute));
  FactSwitchState->SetName(u"actSwitchState");
  // The caption given above is only the first one: actSwitchStateUpdate replaces it with the show
  // or hide wording, depending on whether the viewer is fullscreen. The button and the tray item
  // share the action, so both follow.
  FactSwitchState->SetOnUpdate(ui::TNotifyEvent(this, &TfrmOptions::actSwitchStateUpdate));
  FactSaveOptions = AddAction(u"Настройки", u"Применить", u"Сохранить настройки", 69,
                              ui::TNotifyEvent(this, &TfrmOptions::actSaveOptionsExecute));
  FactSaveOptions->SetName(u"actSaveOptions");
  FactCancel =
      AddAction(u"Window", u"Закрыть", rtl::String(), 15, ui::TNotifyEvent(this, &TfrmOptions::actCancelExecute));
  FactCancel->SetName(u"actCancel");
  FactRefresh = AddAction(u"Данные", u"Обновить", u"Обновить данные расписания", 11,
                          ui::TNotifyEvent(this, &TfrmOptions::actRefreshExecute));
  FactRefresh->SetName(u"actRefresh");
  FactSlides = AddAction(u"Данные", u"Слайды", u"Показать разбивку врачей по слайдам", -1,
                         ui::TNotifyEvent(this, &TfrmOptions::actSlidesExecute));
  FactSlides->SetName(u"actSlides");
}

// The form owns the label whatever Parent is; Parent only decides where it is drawn. No size is
// set here, only the position.
ui::TLabel* TfrmOptions::AddLabel(ui::TWinControl* Parent, const rtl::String& Caption, int Left, int Top) {
  auto* label = rtl::Create<ui::TLabel>(this);
  label->SetParent(Parent);
  label->SetCaption(Caption);
  label->SetLeft(Left);
  label->SetTop(Top);
  return label;
}

// Makes a spin limited to 0..MaxValue that starts at 0. For the two intervals 0 is a real choice
// (no slide change, a single load), but for the rows on a slide ApplyOptions refuses anything
// below 1.
ui::TSpinEdit* TfrmOptions::AddSpin(int Left, int Top, int MaxValue) {
  auto* spin = rtl::Create<ui::TSpinEdit>(this);
  spin->SetParent(this);
  spin->SetBounds(Left, Top, 64, 22);
  spin->SetMinValue(0);
  spin->SetMaxValue(MaxValue);
  spin->SetValue(0);
  return spin;
}

// Rows are placed by hand. The spin rows are 28 apart (58, 86, 114, 142), and each caption sits 4
// lower than its edit, such as 62 beside 58, to line up with the text inside it.
void TfrmOptions::CreateControls() {
  AddLabel(this, u"Выводить расписание на монитор", kMargin, 8);
  FcbMonitors = rtl::Create<ui::TComboBox>(this);
  FcbMonitors->SetName(u"cbMonitors");
  FcbMonitors->SetParent(this);
  // Pick-only: the operator cannot type a monitor, so ItemIndex is either a listed line or -1,
  // which ApplyOptions reports as nothing chosen.
  FcbMonitors->SetStyle(ui::csDropDownList);
  FcbMonitors->SetBounds(kMargin, 26, 260, 22);

  FBitBtn1 = rtl::Create<ui::TBitBtn>(this);
  FBitBtn1->SetName(u"BitBtn1");
  FBitBtn1->SetParent(this);
  FBitBtn1->SetBounds(280, 24, 216, 26);
  FBitBtn1->SetAction(FactSwitchState);

  AddLabel(this, u"Интервал смены слайдов", kMargin, 62);
  FedSlideInterval = AddSpin(kEditLeft, 58, 240);
  FedSlideInterval->SetName(u"edSlideInterval");
  AddLabel(this, u"(в секундах, 0 - не менять слайды)", kHintLeft, 62);

  AddLabel(this, u"Число строк на слайде", kMargin, 90);
  FedSlidePeopleCount = AddSpin(kEditLeft, 86, 240);
  FedSlidePeopleCount->SetName(u"edSlidePeopleCount");
  FlbDoctors = AddLabel(this, u"(сколько врачей показывать на слайде)", kHintLeft, 90);
  FlbDoctors->SetName(u"lbDoctors");

  AddLabel(this, u"Показывать салайд №", kMargin, 118);
  FedSlideNumber = AddSpin(kEditLeft, 114, 240);
  FedSlideNumber->SetName(u"edSlideNumber");
  FlbSlideCount = AddLabel(this, u"из 1", kHintLeft, 118);
  FlbSlideCount->SetName(u"lbSlideCount");

  AddLabel(this, u"Интервал обновления расписания", kMargin, 146);
  FedUpdateInterval = AddSpin(kEditLeft, 142, 240);
  FedUpdateInterval->SetName(u"edUpdateInterval");
  AddLabel(this, u"(в минутах, 0 - загружать один раз)", kHintLeft, 146);

  FBitBtn5 = rtl::Create<ui::TBitBtn>(this);
  FBitBtn5->SetName(u"BitBtn5");
  FBitBtn5->SetParent(this);
  FBitBtn5->SetBounds(kMargin, 174, 110, 26);
  FBitBtn5->SetAction(FactSlides);
  FBitBtn4 = rtl::Create<ui::TBitBtn>(this);
  FBitBtn4->SetName(u"BitBtn4");
  FBitBtn4->SetParent(this);
  FBitBtn4->SetBounds(kMargin + 118, 174, 110, 26);
  FBitBtn4->SetAction(FactRefresh);

  AddLabel(this, u"Показывать время работы с", kMargin, 214);
  // The first edit covers 240 to 294, the word between them starts at 312 and the second edit
  // covers 336 to 390.
  FedBeginTime = CreateTimeEdit(this, u"edBeginTime", kEditLeft, 210);
  AddLabel(this, u"по", kEditLeft + 72, 214);
  FedEndTime = CreateTimeEdit(this, u"edEndTime", kEditLeft + 96, 210);

  FedSkipEndTime = rtl::Create<ui::TCheckBox>(this);
  FedSkipEndTime->SetName(u"edSkipEndTime");
  FedSkipEndTime->SetParent(this);
  // Puts the caption to the left of the box, in line with the other rows.
  FedSkipEndTime->SetAlignment(ui::taLeftJustify);
  FedSkipEndTime->SetCaption(u"Учитывать только начала приема");
  FedSkipEndTime->SetBounds(kMargin, 240, 260, 20);
  AddLabel(this, u"(не проверять время окончания приема при выборе записей)", kMargin, 262);

  AddLabel(this, u"Расписание", kMargin, 290);
  // Left empty here; FormCreate adds its two lines.
  FedScheduleType = rtl::Create<ui::TComboBox>(this);
  FedScheduleType->SetName(u"edScheduleType");
  FedScheduleType->SetParent(this);
  FedScheduleType->SetStyle(ui::csDropDownList);
  FedScheduleType->SetBounds(kEditLeft, 286, 160, 22);

  AddLabel(this, u"Показать расписание для медицинского учреждения ", kMargin, 318);
  FcbClinics = rtl::Create<ui::TComboBox>(this);
  FcbClinics->SetName(u"cbClinics");
  FcbClinics->SetParent(this);
  FcbClinics->SetStyle(ui::csDropDownList);
  FcbClinics->SetBounds(kMargin, 336, kClientWidth - 2 * kMargin, 22);
  FcbClinics->SetOnChange(ui::TNotifyEvent(this, &TfrmOptions::cbClinicsChange));

  FPageControl1 = rtl::Create<ui::TPageControl>(this);
  FPageControl1->SetName(u"PageControl1");
  FPageControl1->SetParent(this);
  FPageControl1->SetBounds(kMargin, 366, kClientWidth - 2 * kMargin, 220);

  // The reference members are bound to the form's own pointer fields, so assigning through a TPage
  // in the loop below sets FtsDepartments, FcbDepartmentOnly, FedDepartments and their
  // counterparts.
  struct TPage {
    ui::TTabSheet*& Sheet;
    const char16_t* SheetName;
    const char16_t* Caption;
    ui::TCheckBox*& Only;
    const char16_t* OnlyName;
    const char16_t* OnlyCaption;
    ui::TNotifyEvent OnlyClick;
    ui::TCheckListBox*& List;
    const char16_t* ListName;
  };
  // The order of the rows is the order of the tabs. The pointers behind the references are still
  // null here; the loop fills them.
  TPage pages[] = {
      {FtsDepartments, u"tsDepartments", u"Отделы", FcbDepartmentOnly, u"cbDepartmentOnly",
       u"Только выбранные подразделения", ui::TNotifyEvent(this, &TfrmOptions::cbDepartmentOnlyClick), FedDepartments,
       u"edDepartments"},
      {FtsSpecialities, u"tsSpecialities", u"Специальности", FcbSpecialityOnly, u"cbSpecialityOnly",
       u"Только выбранные специальности", ui::TNotifyEvent(this, &TfrmOptions::cbSpecialityOnlyClick), FedSpecialities,
       u"edSpecialities"},
      {FtsWorkers, u"tsWorkers", u"Врачи", FcbWorkerOnly, u"cbWorkerOnly", u"Только выбранные врачи",
       ui::TNotifyEvent(this, &TfrmOptions::cbWorkerOnlyClick), FedWorkers, u"edWorkers"},
  };
  // By reference, in keeping with the table, which is built once and only walked here.
  for (TPage& page : pages) {
    page.Sheet = rtl::Create<ui::TTabSheet>(this);
    page.Sheet->SetName(page.SheetName);
    page.Sheet->SetPageControl(FPageControl1);
    page.Sheet->SetCaption(page.Caption);
    page.Only = rtl::Create<ui::TCheckBox>(this);
    page.Only->SetName(page.OnlyName);
    page.Only->SetParent(page.Sheet);
    page.Only->SetCaption(page.OnlyCaption);
    page.Only->SetBounds(4, 4, 300, 20);
    // Aligned to the top, the box takes the sheet's full width, so of the bounds above only the
    // height of 20 still counts. The list then fills whatever is left.
    page.Only->SetAlign(ui::alTop);
    // A click refills the page's list, so code that sets the box itself goes through CheckQuietly.
    page.Only->SetOnClick(page.OnlyClick);
    page.List = rtl::Create<ui::TCheckListBox>(this);
    page.List->SetName(page.ListName);
    page.List->SetParent(page.Sheet);
    page.List->SetAlign(ui::alClient);
  }
  FPageControl1->SetActivePage(FtsDepartments);

  FBitBtn2 = rtl::Create<ui::TBitBtn>(this);
  FBitBtn2->SetName(u"BitBtn2");
  FBitBtn2->SetParent(this);
  // Left is 526 - 220 - 8 - 8 = 290, so this button ends at 400, and the next one starts at 526 -
  // 110 - 8 = 408.
  FBitBtn2->SetBounds(kClientWidth - 2 * 110 - kMargin - 8, kClientHeight - 34, 110, 26);
  FBitBtn2->SetAction(FactSaveOptions);
  FBitBtn3 = rtl::Create<ui::TBitBtn>(this);
  FBitBtn3->SetName(u"BitBtn3");
  FBitBtn3->SetParent(this);
  FBitBtn3->SetBounds(kClientWidth - 110 - kMargin, kClientHeight - 34, 110, 26);
  FBitBtn3->SetAction(FactCancel);

  // The spin's change runs after every control exists: it updates the slide number's
  // limit and the labels.
  FedSlidePeopleCount->SetOnChange(ui::TNotifyEvent(this, &TfrmOptions::edSlidePeopleCountChange));
}

void TfrmOptions::CreateTray() {
  FPopupMenu1 = rtl::Create<ui::TPopupMenu>(this);
  FPopupMenu1->SetName(u"PopupMenu1");
  // The null entry stands for the separator line that keeps the exit item apart from the others.
  ui::TAction* actions[] = {FactOptions, FactSwitchState, nullptr, FactClose};
  for (ui::TAction* action : actions) {
    // The menu owns its items, so they go when it goes.
    auto* item = rtl::Create<ui::TMenuItem>(FPopupMenu1);
    if (action != nullptr)
      item->SetAction(action);
    else
      item->SetCaption(ui::cLineCaption);
    FPopupMenu1->Items()->Add(item);
  }

  FTrayIcon1 = rtl::Create<ui::TTrayIcon>(this);
  FTrayIcon1->SetName(u"TrayIcon1");
  FTrayIcon1->SetHint(u"Расписание");
  SetProgramIcon(FTrayIcon1);
  FTrayIcon1->SetPopupMenu(FPopupMenu1);
  FTrayIcon1->SetOnClick(ui::TNotifyEvent(this, &TfrmOptions::TrayIcon1Click));
  FTrayIcon1->SetOnDblClick(ui::TNotifyEvent(this, &TfrmOptions::TrayIcon1DblClick));
  // Shown last, when the icon, menu and click handlers are already in place.
  FTrayIcon1->SetVisible(true);
}

namespace {

// The window's place, one declaration for each stored key: what the key holds and where
// it goes back.
struct TPlacementSetting {
  const char16_t* Key;
  // Plain function pointers are enough because the lambdas in the table capture nothing, which
  // also lets the table be constexpr.
  rtl::Integer (*Get)(const TfrmOptions& Form);
  void (*Set)(TfrmOptions& Form, rtl::Integer Value);
};

// The first two entries go through stored fields that CloseToTray records, while the top edge is
// read from and written to the window itself. The left edge is relative to its monitor: a window
// at 2020 on a monitor starting at 1920 is stored as 100. To keep another value, add a row;
// reading and writing both walk this table.
constexpr TPlacementSetting kPlacementSettings[] = {
    {u"Options.Monitor", [](const TfrmOptions& Form) { return Form.MonitorNumber(); },
     [](TfrmOptions& Form, rtl::Integer Value) { Form.SetMonitorNumber(Value); }},
    {u"Options.Left", [](const TfrmOptions& Form) { return Form.StoredLeft(); },
     [](TfrmOptions& Form, rtl::Integer Value) { Form.SetStoredLeft(Value); }},
    {u"Options.Top", [](const TfrmOptions& Form) { return rtl::Integer{Form.Top()}; },
     [](TfrmOptions& Form, rtl::Integer Value) { Form.SetTop(Value); }},
};

}  // namespace

// Applies the keys in table order. Only the top edge moves the window here; the monitor and left
// edge are merely remembered.
void TfrmOptions::ReadPlacement() {
  TParamsManager* params = Params();
  for (const TPlacementSetting& setting : kPlacementSettings) setting.Set(*this, params->GetParamsInt(setting.Key));
}

void TfrmOptions::FormCreate(rtl::TObject*) {
  // The ids 0 and 1 equal the line positions, and ApplyOptions passes ItemIndex as the schedule
  // type, so the order of these two lines must not change.
  FedScheduleType->Items()->AddObject(u"на день", IdToObject(0));
  FedScheduleType->Items()->AddObject(u"на неделю", IdToObject(1));
  ReadPlacement();
}

// Runs while the window still exists, since the getters read from it. All keys are set first and
// Save is called once at the end.
void TfrmOptions::FormDestroy(rtl::TObject*) {
  TParamsManager* params = Params();
  for (const TPlacementSetting& setting : kPlacementSettings) params->SetParamsInt(setting.Key, setting.Get(*this));
  params->Save();
}

}  // namespace app
