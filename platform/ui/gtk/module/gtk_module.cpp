// The GTK back end's one entry as a loadable module (platform/ui/gtk_loader.h).

#include <string>

#include "platform/ui/gtk/gtk_parts.h"
#include "platform/ui/gtk_loader.h"
#include "platform/win/gtk/gtk_backend.h"

namespace {

bool GtkModuleOpenDisplay(std::string* Reason) { return win::gtk::OpenDisplay(Reason); }

bool GtkModuleSaveScreen(const std::string& Path, std::string* Error) { return win::gtk::SaveScreenPng(Path, Error); }

std::string GtkModulePageBytes(ui::TBrowserEngine* Engine) {
  auto* webkit = dynamic_cast<ui::gtk::TWebKitEngine*>(Engine);
  return webkit != nullptr ? webkit->PageBytes() : std::string();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ui::TGtkBackEnd* vd_gtk_back_end() {
  static const ui::TGtkBackEnd backEnd = [] {
    ui::TGtkBackEnd parts;
    parts.OpenDisplay = GtkModuleOpenDisplay;
    parts.MakeBackend = win::gtk::MakeBackend;
    parts.InstallParts = ui::gtk::InstallGtkParts;
    parts.RemoveParts = ui::gtk::RemoveGtkParts;
    parts.SaveScreenPng = GtkModuleSaveScreen;
    parts.ScreenColours = win::gtk::ScreenColours;
    parts.PageBytes = GtkModulePageBytes;
    return parts;
  }();
  return &backEnd;
}
