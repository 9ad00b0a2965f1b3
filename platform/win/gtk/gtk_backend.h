#pragma once
// The real back end: the window system shown on an X display through GTK 3.
//
// Each top-level window of the window system is a GTK window that shows the window's
// backing image, placed and sized where the window system has the window, kept above the
// others for topmost windows and out of the task bar for tool and owned windows. A window
// with a caption is the window manager's to frame: decorations on, the caption as its
// title, the border icons as the frame's buttons, the frame around the window's rectangle
// (the window system gives such a window no border or caption of its own); what the user
// does with that frame (close, move, size, minimise) reaches the window as it would from
// anywhere else. Other windows have no decorations. Windows that
// never take activation (menus, hints, drop-down lists) are override-redirect popups, so
// they appear exactly where they are put. Pointer, button, wheel, key and focus events
// of those GTK windows go into the window system through the same Deliver* calls as the
// headless driver's input. The window system's waits run GLib's main loop, woken by
// posts from any thread and by a GLib timeout for the next timer of the window system.
//
// Monitors come from GDK, primary first. On X11 they are read from RandR 1.5's monitor
// list, which also holds monitors an administrator defined with `xrandr --setmonitor`
// to split one wide output (GDK 3 drops those, as they have no output of their own).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/backend.h"
#include "platform/win/types.h"

typedef struct _GtkWidget GtkWidget;

namespace win::gtk {

// Initialises GTK on the display the environment names (DISPLAY, the X11 GDK back end).
// GTK opens one display per process: the first call decides, later calls answer the same.
// Answers false, with the reason in Reason, when there is no display to open.
bool OpenDisplay(std::string* Reason = nullptr);

// A back end over the display OpenDisplay opened (call that first).
std::unique_ptr<TBackend> MakeBackend();

// The GTK container laid over the whole GTK window of the top-level window TopLevel
// (window coordinates, the frame included), where views of other toolkits (the browser
// engine's) are placed over their controls; null while TopLevel has no GTK window.
// It is a GtkFixed whose first child, at (0, 0), is the drawing area showing the
// backing image: views put later (gtk_fixed_put / gtk_fixed_move at the control's
// position relative to the window rectangle's top-left corner) lie above it. The back
// end shows only its own widgets (never gtk_widget_show_all): a view is shown and hidden
// by its owner. The GTK window, the container and every view in it are destroyed when
// the window is (keep a reference to a view that must outlive it).
GtkWidget* WindowContainer(HWND TopLevel);
// The GTK window showing TopLevel, or null.
GtkWidget* WindowWidget(HWND TopLevel);

// Who answers the window system's "PrintDialog" requests on the GTK back end (the
// printing part installs itself; none: the framework's own answer).
void SetPrintDialogAnswerer(std::function<std::optional<TDialogAnswer>(const TDialogRequest&)> Answerer);

// Runs GTK's pending events without waiting, then for up to Ms milliseconds more.
void ProcessEvents(unsigned Ms = 0);

// Writes the whole X screen as it is now (every program's windows, the tray included)
// as a PNG. Answers false with the reason in Error when it cannot.
bool SaveScreenPng(const std::string& Path, std::string* Error = nullptr);

// The number of different colours the X screen shows now within Area (screen
// coordinates, clipped to the screen), counted up to Limit; -1 when the screen cannot be
// read. A page that has been painted shows many (its text is smoothed), one that has not
// shows its background's alone.
int ScreenColours(const TRect& Area, int Limit);

}  // namespace win::gtk
