#pragma once
// What the X server and GTK say of the program's windows, asked from outside the window
// system: where a top-level window's GTK window really is on the X screen, whether it is
// mapped and undecorated, and what the screenshot holds. Kept apart from the tests so
// Xlib's macros stay out of the program's headers.

#include <string>

#include "platform/win/types.h"

namespace display_testing {

// What xwininfo reports of a top-level window's GTK window.
struct TXWindow {
  bool Exists = false;
  win::TRect Bounds{};   // absolute, on the X screen
  std::string MapState;  // "IsViewable", "IsUnMapped", "IsUnviewable"
};

// The X window of TopLevel's GTK window (0 while it has none) and what the X server says
// of it (Exists false when there is none or the server does not know it).
unsigned long XidOf(win::HWND TopLevel);
TXWindow XWindowOf(win::HWND TopLevel);
inline bool XViewable(win::HWND TopLevel) { return XWindowOf(TopLevel).MapState == "IsViewable"; }
// The place of TopLevel's X window among the root window's children in the X server's
// stacking order (0 the lowest); -1 when it is not one of them.
int XStackingIndex(win::HWND TopLevel);
// GTK's own view: the window exists, is mapped, and has no decorations asked of a window
// manager.
bool GtkMapped(win::HWND TopLevel);
bool GtkUndecorated(win::HWND TopLevel);

// The number of different colours in Area of a PNG file (up to Limit, counting stops
// there); -1 when the file cannot be read, with the reason in Error.
int DistinctColours(const std::string& Path, const win::TRect& Area, int Limit, std::string* Error);

}  // namespace display_testing
