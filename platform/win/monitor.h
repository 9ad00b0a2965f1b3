#pragma once
// Monitors: what the back end reports, the primary first (index 0). Headless has one
// 1280 x 1024 monitor with a 1280 x 984 work area unless a test sets others.

#include <functional>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

struct TMonitorDesc {
  TRect Bounds{};
  TRect WorkArea{};
  rtl::String Name;
};

// Monitors in the order the back end gives, primary first. Handles are 1-based indexes
// into this list as it stands; a change of monitors makes new handles.
int MonitorCount();
// The union of the monitors' bounds: the whole desktop a screen picture covers.
TRect VirtualScreenRect();
HMONITOR MonitorHandle(int Index);
HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags);
HMONITOR MonitorFromRect(const TRect& R, DWORD Flags);
HMONITOR MonitorFromPoint(TPoint P, DWORD Flags);
bool GetMonitorInfo(HMONITOR Monitor, MONITORINFO& Info);
// Calls Callback for each monitor, primary first; false stops.
bool EnumDisplayMonitors(const std::function<bool(HMONITOR, const TRect&)>& Callback);
// SPI_GETWORKAREA (the primary's work area, into a TRect) and SPI_GETWHEELSCROLLLINES
// (3, into a UINT).
bool SystemParametersInfo(UINT Action, UINT Param, void* Value, UINT WinIni);

}  // namespace win
