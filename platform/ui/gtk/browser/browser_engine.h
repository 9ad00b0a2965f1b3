#pragma once
// The browser control's GTK part: its engine over WebKitGTK. It is kept apart from the rest
// of the GTK back end, in a module of its own (libvd_gtk_browser.so, loaded the first time
// a browser control is made on the GTK back end: platform/ui/gtk_loader.h), so that a
// program that shows no web page neither links nor loads WebKitGTK.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/web_browser.h"

typedef struct _WebKitWebView WebKitWebView;

namespace ui::gtk {

// A WebKitGTK view, placed in the GTK container of its control's top-level window
// (win::gtk::WindowContainer) at the control's bounds, shown with the window. Navigate
// goes to the URL; LoadBytes shows a whole page from bytes with the encoding named
// (about:blank as its base unless another is given). Ready state: loading (1) from a
// load's start, interactive (3) when it is committed, complete (4) when it finished or
// failed. The engine's events reach the control from the window system's message loop,
// never from inside GTK's signal handlers. JavaScript is on.
class TWebKitEngine : public TBrowserEngine {
 public:
  TWebKitEngine();
  ~TWebKitEngine() override;

  void Navigate(const String& URL) override;
  void LoadBytes(const std::string& Bytes, const String& MimeType, const String& Encoding,
                 const String& BaseURL) override;
  int ReadyState() const override;
  bool CanLoadInPlace() const override { return true; }
  void SetBounds(HWND TopLevel, const TRect& Rect) override;
  void Show(bool Visible) override;

  // The page last loaded in place (empty after a navigation).
  const std::string& PageBytes() const;
  // Evaluates Script in the page and answers its value as text (JavaScript's String()
  // of it); nullopt when the script raised or no answer came within TimeoutMs. Runs
  // GTK's loop while it waits.
  std::optional<std::string> EvaluateJavaScript(const std::string& Script, unsigned TimeoutMs = 5000);
  WebKitWebView* View() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// Makes new browser controls use TWebKitEngine (needs the display open:
// win::gtk::OpenDisplay); RemoveWebKitEngine puts back the engine that was there before.
void InstallWebKitEngine();
void RemoveWebKitEngine();

}  // namespace ui::gtk
