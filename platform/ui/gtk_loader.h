#pragma once
// The GTK back end (platform/win/gtk and platform/ui/gtk) as a module the program loads
// at run time from its own folder, and only when it opens a real display: a run without
// one never maps GTK and what it needs, whose relocation alone used to cost a start more
// than all its own work. The browser control's engine over WebKitGTK is a second module
// (platform/ui/gtk/browser), loaded only when the first browser control is made on the
// GTK back end, so a program that shows no web page never needs WebKitGTK. The modules
// take the framework from the program that loads them (the program exports the
// framework's names for them), so no code or global of the framework exists twice in the
// process.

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

// The browser module's calls, as ui/gtk/browser/browser_engine.h declares them.
struct TGtkBrowser {
  // sizeof(TGtkBrowser) as the module was built: a module of another build is refused.
  std::size_t Size = sizeof(TGtkBrowser);
  std::unique_ptr<TBrowserEngine> (*MakeEngine)() = nullptr;
  // The page Engine last loaded in place when it is the WebKit engine; '' otherwise.
  std::string (*PageBytes)(TBrowserEngine* Engine) = nullptr;
};

// The module's file name, in the program's folder (sys::ExecutableDir), and its entry:
// extern "C" const TGtkBackEnd* vd_gtk_back_end().
inline constexpr const char* GtkBackEndFile = "libvd_gtk.so";
inline constexpr const char* GtkBackEndEntry = "vd_gtk_back_end";
// The browser module: extern "C" const TGtkBrowser* vd_gtk_browser(), found as the back
// end's module is (beside the program, else in its run path).
inline constexpr const char* GtkBrowserFile = "libvd_gtk_browser.so";
inline constexpr const char* GtkBrowserEntry = "vd_gtk_browser";

// Opens the X display the environment names through the module, loading it on the first
// call (with no DISPLAY it is not loaded at all). Answers the back end, or null with the
// reason in Reason: no display, the module missing or not loadable, the display not
// opened. The first answer stands for the life of the process.
const TGtkBackEnd* OpenGtkDisplay(std::string* Reason = nullptr);

// The browser module, loaded on the first call once the GTK display is open; null with the
// reason otherwise. The first answer stands for the life of the process.
const TGtkBrowser* LoadGtkBrowser(std::string* Reason = nullptr);
// A WebKit engine for a browser control on the GTK back end (the factory the back end's
// parts install); raises rtl::Exception naming the module when it cannot be loaded.
std::unique_ptr<TBrowserEngine> MakeGtkBrowserEngine();
// The page a WebKit engine last loaded in place; '' for another engine or without the module.
std::string GtkBrowserPageBytes(TBrowserEngine* Engine);

}  // namespace ui
