#pragma once
// The framework's parts that need the real display: the browser engine (a WebKitGTK
// view placed over its control), the tray host (GTK status icons) and printing
// (rich_print.h). Installing them makes every browser control and tray icon made from
// then on use them, and prints go to GTK's print operation.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tray_icon.h"
#include "platform/ui/web_browser.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkStatusIcon GtkStatusIcon;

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

// Tray icons as GTK status icons. A left click, a double click and a right click reach
// the icon as the icon's own documentation asks of a host. When no tray is there to
// show an icon a few seconds after it was first shown, one line on stderr says so.
class TGtkTrayIconHost : public ITrayIconHost {
 public:
  TGtkTrayIconHost();
  ~TGtkTrayIconHost() override;
  void ShowIcon(TTrayIcon* Icon) override;
  void HideIcon(TTrayIcon* Icon) override;

  // Whether a tray shows Icon now, and where (screen coordinates; empty when nowhere).
  bool Embedded(const TTrayIcon* Icon) const;
  TRect Geometry(const TTrayIcon* Icon) const;
  GtkStatusIcon* StatusIcon(const TTrayIcon* Icon) const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// Makes new browser controls use TWebKitEngine and tray icons TGtkTrayIconHost (needs the
// display open: win::gtk::OpenDisplay); RemoveGtkParts puts the headless ones back.
void InstallGtkParts();
void RemoveGtkParts();
TGtkTrayIconHost* GtkTrayIconHost();

}  // namespace ui::gtk
