// Putting the GTK parts in place of the headless ones, and back.

#include "platform/ui/gtk/gtk_parts.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/ui/gtk/rich_print.h"

namespace ui::gtk {

namespace {

// What was in place before InstallGtkParts, put back by RemoveGtkParts.
struct TPrevious {
  bool Installed = false;
  ITrayIconHost* Host = nullptr;
};

TPrevious& Previous() {
  // Lives as long as the process: no work at exit.
  static TPrevious* const previous = new TPrevious;
  return *previous;
}

}  // namespace

TGtkTrayIconHost* GtkTrayIconHost() {
  // Lives as long as the process: icons may be hidden late, during the final teardown.
  static TGtkTrayIconHost* const host = new TGtkTrayIconHost;
  return host;
}

void InstallGtkParts() {
  TPrevious& previous = Previous();
  if (previous.Installed) return;
  // Status icons and print dialogs are made on the display GTK opened.
  if (gdk_display_get_default() == nullptr)
    throw rtl::Exception(u"The GTK parts need the display open first (win::gtk::OpenDisplay)");
  previous.Host = SetTrayIconHost(GtkTrayIconHost());
  InstallPrinting();
  previous.Installed = true;
}

void RemoveGtkParts() {
  TPrevious& previous = Previous();
  if (!previous.Installed) return;
  SetTrayIconHost(previous.Host == HeadlessTrayIconHost() ? nullptr : previous.Host);
  RemovePrinting();
  previous = TPrevious{};
}

}  // namespace ui::gtk
