#include "platform/ui/gtk_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"

namespace ui {

namespace {

struct TGtkLoad {
  const TGtkBackEnd* BackEnd = nullptr;
  std::string Reason;
};

const std::string kInstall = "scripts/deps.sh installs GTK 3 and WebKitGTK 4.1";

// Loads File from beside the program, else by its name alone, which searches the program's
// run path (a program built against the library's build tree or its installed package has
// the modules' folder there), and answers its entry Entry; null with the reason, which names
// Target, the build target that makes the file.
void* LoadModuleEntry(const char* File, const char* Entry, const std::string& Target, std::string& Reason) {
  const std::string beside = rtl::StringToUtf8(sys::ExecutableDir()) + File;
  const bool besideThere = ::access(beside.c_str(), F_OK) == 0;
  const std::string path = besideThere ? beside : std::string(File);
  // Global, as if linked: GTK finds its own types by name in the process's global scope
  // (its UI definitions), and the libraries it loads later expect it there. A module
  // stays: GTK cannot be unloaded.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (module == nullptr) {
    const char* why = ::dlerror();
    const std::string whyText = why != nullptr ? why : "unknown loader error";
    if (!besideThere && whyText.find(File) != std::string::npos && whyText.find("No such file") != std::string::npos)
      Reason = beside + " is missing (build the target " + Target + ": " + kInstall + ")";
    else
      Reason = "cannot load " + path + ": " + whyText + " (" + kInstall + ")";
    return nullptr;
  }
  void* entry = ::dlsym(module, Entry);
  if (entry == nullptr) Reason = path + " is not this program's module (build the target " + Target + " again)";
  return entry;
}

TGtkLoad LoadGtkBackEnd() {
  TGtkLoad load;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    load.Reason = "no X display (DISPLAY is not set)";
    return load;
  }
  using TEntry = const TGtkBackEnd* (*)();
  auto entry = reinterpret_cast<TEntry>(
      LoadModuleEntry(GtkBackEndFile, GtkBackEndEntry, "vd_gtk, which needs GTK 3 and WebKitGTK 4.1", load.Reason));
  if (entry == nullptr) return load;
  const TGtkBackEnd* backEnd = entry();
  if (backEnd == nullptr || backEnd->Size != sizeof(TGtkBackEnd)) {
    load.Reason = std::string(GtkBackEndFile) + " is not this program's GTK back end (build the target vd_gtk again)";
    return load;
  }
  if (!backEnd->OpenDisplay(&load.Reason)) return load;
  load.BackEnd = backEnd;
  return load;
}

struct TBrowserLoad {
  const TGtkBrowser* Browser = nullptr;
  std::string Reason;
};

// The browser module once it is loaded: asking a page of an engine never loads it.
const TGtkBrowser* LoadedBrowser = nullptr;

TBrowserLoad LoadBrowser() {
  TBrowserLoad load;
  if (OpenGtkDisplay(&load.Reason) == nullptr) return load;
  using TEntry = const TGtkBrowser* (*)();
  auto entry = reinterpret_cast<TEntry>(
      LoadModuleEntry(GtkBrowserFile, GtkBrowserEntry, "vd_gtk_browser, which needs WebKitGTK 4.1", load.Reason));
  if (entry == nullptr) return load;
  const TGtkBrowser* browser = entry();
  if (browser == nullptr || browser->Size != sizeof(TGtkBrowser)) {
    load.Reason = std::string(GtkBrowserFile) + " is not this program's browser engine (build the target vd_gtk_browser again)";
    return load;
  }
  load.Browser = browser;
  LoadedBrowser = browser;
  return load;
}

TBrowserLoad& BrowserLoad() {
  static std::once_flag once;
  static TBrowserLoad load;
  std::call_once(once, [] { load = LoadBrowser(); });
  return load;
}

}  // namespace

const TGtkBackEnd* OpenGtkDisplay(std::string* Reason) {
  static std::once_flag once;
  static TGtkLoad load;
  std::call_once(once, [] { load = LoadGtkBackEnd(); });
  if (load.BackEnd == nullptr && Reason != nullptr) *Reason = load.Reason;
  return load.BackEnd;
}

const TGtkBrowser* LoadGtkBrowser(std::string* Reason) {
  const TBrowserLoad& load = BrowserLoad();
  if (load.Browser == nullptr && Reason != nullptr) *Reason = load.Reason;
  return load.Browser;
}

std::unique_ptr<TBrowserEngine> MakeGtkBrowserEngine() {
  std::string reason;
  const TGtkBrowser* browser = LoadGtkBrowser(&reason);
  if (browser == nullptr) throw rtl::Exception(rtl::Utf8ToString("the browser control cannot show pages: " + reason));
  return browser->MakeEngine();
}

std::string GtkBrowserPageBytes(TBrowserEngine* Engine) {
  // Only a loaded module can have made a WebKit engine.
  return LoadedBrowser != nullptr && Engine != nullptr ? LoadedBrowser->PageBytes(Engine) : std::string();
}

}  // namespace ui
