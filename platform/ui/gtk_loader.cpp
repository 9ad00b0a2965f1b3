#include "platform/ui/gtk_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/rtl/utf.h"
#include "platform/sys/process.h"

namespace ui {

namespace {

struct TGtkLoad {
  const TGtkBackEnd* BackEnd = nullptr;
  std::string Reason;
};

TGtkLoad LoadGtkBackEnd() {
  TGtkLoad load;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    load.Reason = "no X display (DISPLAY is not set)";
    return load;
  }
  const std::string beside = rtl::StringToUtf8(sys::ExecutableDir()) + GtkBackEndFile;
  const std::string install = "scripts/deps.sh installs GTK 3 and WebKitGTK 4.1";
  // Beside the program first; else by its name alone, which searches the program's run
  // path: a program built against the library's build tree or its installed package has the
  // module's folder there.
  const bool besideThere = ::access(beside.c_str(), F_OK) == 0;
  const std::string path = besideThere ? beside : std::string(GtkBackEndFile);
  // Global, as if linked: GTK finds its own types by name in the process's global scope
  // (its UI definitions), and the libraries it loads later expect it there.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (module == nullptr) {
    const char* why = ::dlerror();
    const std::string whyText = why != nullptr ? why : "unknown loader error";
    if (!besideThere && whyText.find(GtkBackEndFile) != std::string::npos &&
        whyText.find("No such file") != std::string::npos)
      load.Reason = beside + " is missing (build the target vd_gtk, which needs GTK 3 and WebKitGTK 4.1: " + install + ")";
    else
      load.Reason = "cannot load " + path + ": " + whyText + " (" + install + ")";
    return load;
  }
  using TEntry = const TGtkBackEnd* (*)();
  auto entry = reinterpret_cast<TEntry>(::dlsym(module, GtkBackEndEntry));
  const TGtkBackEnd* backEnd = entry != nullptr ? entry() : nullptr;
  if (backEnd == nullptr || backEnd->Size != sizeof(TGtkBackEnd)) {
    load.Reason = path + " is not this program's GTK back end (build the target vd_gtk again)";
    return load;
  }
  // The module stays: GTK cannot be unloaded.
  if (!backEnd->OpenDisplay(&load.Reason)) return load;
  load.BackEnd = backEnd;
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

}  // namespace ui
