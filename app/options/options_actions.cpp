// The options window's actions: apply, refresh, slide list, show/hide the display,
// close to the tray and exit, with their questions.
#include "app/options/options.h"
#include "app/viewer/slides.h"
#include "app/viewer/viewer.h"
#include "platform/ui/screen.h"
#include "platform/win/dialogs.h"

namespace app {

void TfrmOptions::actSaveOptionsExecute(rtl::TObject*) {
  ApplyOptions();
  // The slide shows again also when validation failed.
  ShowAppliedSlide();
}

void TfrmOptions::actRefreshExecute(rtl::TObject*) {
  if (IsModified() && AskSave(u"Параметры изменились, сохранить их перед обновлением?") && !ApplyOptions()) return;
  TfrmViewer* viewer = Viewer();
  if (viewer == nullptr) return;
  // The reload below is the one an apply asks for.
  FReloadPending = false;
  viewer->UpdateSchedule();
  LoadControls();
}

void TfrmOptions::actSlidesExecute(rtl::TObject*) {
  if (IsModified() && AskSave(u"Параметры изменились, сохранить их показом списка слайдов?") && !ApplyOptions()) return;
  // The list is built from the timetable: it is to be the one the options now ask for.
  ReloadIfPending();
  if (frmSlids != nullptr) frmSlids->Show();
}

void TfrmOptions::actSwitchStateExecute(rtl::TObject*) {
  TfrmViewer* viewer = Viewer();
  if (viewer == nullptr) return;
  if (Visible() && !viewer->Fullscreen()) FactSaveOptions->Execute();
  viewer->SetFullscreen(!viewer->Fullscreen());
  if (Visible() && viewer->Fullscreen()) {
    SetFormStyle(ui::fsStayOnTop);
    BringToFront();
  } else {
    SetFormStyle(ui::fsNormal);
  }
}

void TfrmOptions::actSwitchStateUpdate(rtl::TObject*) {
  const bool shown = Viewer() != nullptr && Viewer()->Fullscreen();
  FactSwitchState->SetCaption(shown ? u"Скрыть расписание" : u"Показать расписание");
}

bool TfrmOptions::CloseToTray(bool Exiting) {
  if (IsModified() && AskSave(u"Параметры изменились, сохранить?")) {
    if (!ApplyOptions()) return false;
    // A program on its way out shows no more slides.
    if (!Exiting) ReloadIfPending();
  }
  ui::TMonitor* holder = HandleAllocated() ? Monitor() : nullptr;
  if (holder != nullptr) {
    for (int i = 0; i < ui::Screen()->MonitorCount(); ++i) {
      if (ui::Screen()->Monitors(i)->Handle() != holder->Handle()) continue;
      FMonitorNumber = i;
      if (FFirstStart) FStoredLeft = Left() - ui::Screen()->Monitors(i)->Left();
      break;
    }
  }
  HideToTray();
  return true;
}

void TfrmOptions::actCancelExecute(rtl::TObject*) { CloseToTray(false); }

void TfrmOptions::actCloseExecute(rtl::TObject*) { Close(); }

void TfrmOptions::FormClose(rtl::TObject*, ui::TCloseAction& Action) {
  if (ui::Application()->MessageBox(u"Завершить работу программы?", u"Завершение работы",
                                    win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
    Action = ui::caNone;
    return;
  }
  // Saving may fail validation: the window then stays with the operator's changes.
  if (!CloseToTray(true)) Action = ui::caNone;
}

}  // namespace app
