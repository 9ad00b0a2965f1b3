#pragma once
// The GTK back end (platform/win/gtk and platform/ui/gtk) as a module the program loads
// at run time from its own folder, and only when it opens a real display: a run without
// one never maps GTK, WebKitGTK and what they need, whose relocation alone used to cost a
// start more than all its own work. The module takes the framework from the program that
// loads it (the program exports the framework's names for it), so no code or global of
// the framework exists twice in the process.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/web_browser.h"
#include "platform/win/backend.h"
#include "platform/win/types.h"

namespace ui {

// The back end's calls, as win/gtk/gtk_backend.h and ui/gtk/gtk_parts.h declare them.
struct TGtkBackEnd {
  // sizeof(TGtkBackEnd) as the module was built: a module of another build is refused.
  std::size_t Size = sizeof(TGtkBackEnd);
  bool (*OpenDisplay)(std::string* Reason) = nullptr;
  std::unique_ptr<win::TBackend> (*MakeBackend)() = nullptr;
  void (*InstallParts)() = nullptr;
  void (*RemoveParts)() = nullptr;
  bool (*SaveScreenPng)(const std::string& Path, std::string* Error) = nullptr;
  int (*ScreenColours)(const win::TRect& Area, int Limit) = nullptr;
  // The page the engine last loaded in place when it is the WebKit engine; '' otherwise.
  std::string (*PageBytes)(TBrowserEngine* Engine) = nullptr;
};

// The module's file name, in the program's folder (sys::ExecutableDir), and its entry:
// extern "C" const TGtkBackEnd* vd_gtk_back_end().
inline constexpr const char* GtkBackEndFile = "libvd_gtk.so";
inline constexpr const char* GtkBackEndEntry = "vd_gtk_back_end";

// Opens the X display the environment names through the module, loading it on the first
// call (with no DISPLAY it is not loaded at all). Answers the back end, or null with the
// reason in Reason: no display, the module missing or not loadable, the display not
// opened. The first answer stands for the life of the process.
const TGtkBackEnd* OpenGtkDisplay(std::string* Reason = nullptr);

}  // namespace ui
