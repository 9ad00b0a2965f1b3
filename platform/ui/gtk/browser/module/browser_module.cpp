// The browser control's GTK part as a loadable module (platform/ui/gtk_loader.h): loaded
// after the GTK back end's module, whose names it uses.

#include <memory>
#include <string>

#include "platform/ui/gtk/browser/browser_engine.h"
#include "platform/ui/gtk_loader.h"

namespace {

std::unique_ptr<ui::TBrowserEngine> BrowserModuleMakeEngine() { return std::make_unique<ui::gtk::TWebKitEngine>(); }

std::string BrowserModulePageBytes(ui::TBrowserEngine* Engine) {
  auto* webkit = dynamic_cast<ui::gtk::TWebKitEngine*>(Engine);
  return webkit != nullptr ? webkit->PageBytes() : std::string();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ui::TGtkBrowser* vd_gtk_browser() {
  static const ui::TGtkBrowser browser = [] {
    ui::TGtkBrowser parts;
    parts.MakeEngine = BrowserModuleMakeEngine;
    parts.PageBytes = BrowserModulePageBytes;
    return parts;
  }();
  return &browser;
}
