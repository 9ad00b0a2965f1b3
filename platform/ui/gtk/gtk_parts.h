#pragma once
// The framework's parts that need the real display: the tray host (GTK status icons) and
// printing (rich_print.h). Installing them makes every tray icon made from then on use the
// host, and prints go to GTK's print operation. The browser engine is a part of its own
// (browser/browser_engine.h), so that a program showing no web page needs no WebKitGTK.

#include <memory>

#include "platform/ui/tray_icon.h"

typedef struct _GtkStatusIcon GtkStatusIcon;

namespace ui::gtk {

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

// Makes new tray icons use TGtkTrayIconHost and prints GTK's print operation (needs the
// display open: win::gtk::OpenDisplay); RemoveGtkParts puts the headless ones back.
void InstallGtkParts();
void RemoveGtkParts();
TGtkTrayIconHost* GtkTrayIconHost();

}  // namespace ui::gtk
