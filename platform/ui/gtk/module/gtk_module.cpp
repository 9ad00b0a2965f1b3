// The GTK back end's one entry as a loadable module (platform/ui/gtk_loader.h).

#include <string>
#include <utility>

#include "platform/ui/gtk/gtk_parts.h"
#include "platform/ui/gtk_loader.h"
#include "platform/ui/web_browser.h"
#include "platform/win/gtk/gtk_backend.h"

namespace {

bool GtkModuleOpenDisplay(std::string* Reason) { return win::gtk::OpenDisplay(Reason); }

bool GtkModuleSaveScreen(const std::string& Path, std::string* Error) { return win::gtk::SaveScreenPng(Path, Error); }

// The browser engine that was in place before the parts, put back when they go.
struct TPreviousEngine {
  bool Installed = false;
  ui::TBrowserEngineFactory Factory;
};

TPreviousEngine& PreviousEngine() {
  // Lives as long as the process: no work at exit.
  static TPreviousEngine* const previous = new TPreviousEngine;
  return *previous;
}

// Browser controls made from now on get a WebKit view: the browser module is loaded for
// the first of them, so a program that makes none never loads WebKitGTK.
void GtkModuleInstallParts() {
  ui::gtk::InstallGtkParts();
  TPreviousEngine& previous = PreviousEngine();
  if (previous.Installed) return;
  previous.Factory = ui::SetBrowserEngineFactory([] { return ui::MakeGtkBrowserEngine(); });
  previous.Installed = true;
}

void GtkModuleRemoveParts() {
  TPreviousEngine& previous = PreviousEngine();
  if (previous.Installed) ui::SetBrowserEngineFactory(std::move(previous.Factory));
  previous = TPreviousEngine{};
  ui::gtk::RemoveGtkParts();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ui::TGtkBackEnd* vd_gtk_back_end() {
  static const ui::TGtkBackEnd backEnd = [] {
    ui::TGtkBackEnd parts;
    parts.OpenDisplay = GtkModuleOpenDisplay;
    parts.MakeBackend = win::gtk::MakeBackend;
    parts.InstallParts = GtkModuleInstallParts;
    parts.RemoveParts = GtkModuleRemoveParts;
    parts.SaveScreenPng = GtkModuleSaveScreen;
    parts.ScreenColours = win::gtk::ScreenColours;
    parts.PageBytes = ui::GtkBrowserPageBytes;
    return parts;
  }();
  return &backEnd;
}
