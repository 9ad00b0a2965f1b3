// Opening the display: GTK is initialised once per process, on the X11 GDK back end, so
// windows are placed where the window system puts them.
#include <gtk/gtk.h>

#include <cstdlib>
#include <mutex>

#include "platform/gfx/text_engine.h"
#include "platform/win/gtk/gtk_backend.h"

namespace win::gtk {

bool OpenDisplay(std::string* Reason) {
  static std::once_flag once;
  static bool opened = false;
  static std::string why;
  std::call_once(once, [] {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      why = "no X display (DISPLAY is not set)";
      return;
    }
    gdk_set_allowed_backends("x11");
    opened = gtk_init_check(nullptr, nullptr);
    if (opened)
      gfx::ShareFontCachesWithToolkit();
    else
      why = std::string("cannot open the X display ") + display;
  });
  if (!opened && Reason != nullptr) *Reason = why;
  return opened;
}

}  // namespace win::gtk
