// The options window between the tray and the screen: hiding into the tray, the tray
// icon's clicks, the application's first activation and minimising, and placing the
// window on its monitor when it shows.
#include "app/options/options.h"
#include "app/viewer/viewer.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"

namespace app {

void TfrmOptions::HideToTray() {
  FTrayIcon1->SetVisible(true);
  Hide();
  SetWindowState(ui::wsMinimized);
}

void TfrmOptions::actOptionsExecute(rtl::TObject*) {
  FTrayIcon1->SetVisible(false);
  // Normal before showing, so the window does not show minimised on its way.
  SetWindowState(ui::wsNormal);
  Show();
  if (ui::Application() != nullptr) ui::Application()->BringToFront();
}

void TfrmOptions::TrayIcon1Click(rtl::TObject*) {
  ui::TPoint pointer{};
  win::GetCursorPos(pointer);
  FPopupMenu1->Popup(pointer.X, pointer.Y);
}

void TfrmOptions::TrayIcon1DblClick(rtl::TObject*) { FactOptions->Execute(); }

void TfrmOptions::ApplicationEvents1Activate(rtl::TObject*) {
  if (FFirstStart) return;
  HideToTray();
  FFirstStart = true;
  // Placed once more now that every window exists.
  TfrmViewer* viewer = Viewer();
  if (viewer != nullptr && viewer->Fullscreen()) {
    viewer->SetFullscreen(false);
    viewer->SetFullscreen(true);
  }
  ReadPlacement();
}

void TfrmOptions::ApplicationEvents1Minimize(rtl::TObject*) { HideToTray(); }

void TfrmOptions::FormShow(rtl::TObject*) {
  const int count = ui::Screen()->MonitorCount();
  const int monitor = FMonitorNumber >= 0 && FMonitorNumber < count ? FMonitorNumber : 0;
  if (count > 0) SetLeft(ui::Screen()->Monitors(monitor)->Left() + FStoredLeft);
  FillMonitors();
  LoadControls();
  if (Viewer() != nullptr && Viewer()->Fullscreen()) SetFormStyle(ui::fsStayOnTop);
}

}  // namespace app
