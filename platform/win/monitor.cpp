// Monitors as the back end reports them, primary first, and the lookups by point,
// rectangle and window. A monitor's handle is its index plus one, so 0 stays "none".

#include "platform/win/monitor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/gfx/metrics.h"
#include "platform/win/internal.h"
#include "platform/win/styles.h"

namespace win {

namespace {

// The list belongs to the shared window system state, and MonitorsChanged replaces it whole, so
// pointers to its entries must not be kept across that call.
const std::vector<TMonitorDesc>& Monitors() { return System().Monitors; }

// Turns a handle back into its entry: with two monitors 1 and 2 are found, while 0 and 3 give
// null.
const TMonitorDesc* MonitorOf(HMONITOR Monitor) {
  const auto& List = Monitors();
  if (Monitor == 0 || Monitor > List.size()) return nullptr;
  return &List[Monitor - 1];
}

// Width is widened before the multiplication so that a large rectangle's area doesn't overflow
// int.
std::int64_t Area(const TRect& R) { return R.IsEmpty() ? 0 : static_cast<std::int64_t>(R.Width()) * R.Height(); }

// The squared distance between two rectangles (0 when they touch or overlap).
std::int64_t Distance(const TRect& A, const TRect& B) {
  // Right is exclusive, so the + 1 measures from the last column of one to the first of the other:
  // A.Right 100 and B.Left 110 give 11. Where neither difference is positive, the 0 wins.
  std::int64_t dx = std::max({0, B.Left - A.Right + 1, A.Left - B.Right + 1});
  std::int64_t dy = std::max({0, B.Top - A.Bottom + 1, A.Top - B.Bottom + 1});
  return dx * dx + dy * dy;
}

// Flags is compared as a whole value; one that is neither of these two gives 0, the "none" handle.
HMONITOR Fallback(const TRect& R, DWORD Flags) {
  const auto& List = Monitors();
  if (List.empty()) return 0;
  if (Flags == MONITOR_DEFAULTTOPRIMARY) return 1;
  if (Flags != MONITOR_DEFAULTTONEAREST) return 0;
  std::size_t Best = 0;
  std::int64_t BestDistance = std::numeric_limits<std::int64_t>::max();
  for (std::size_t I = 0; I < List.size(); ++I) {
    std::int64_t D = Distance(R, List[I].Bounds);
    // Strictly less, so on equal distances the earlier monitor stays, which favours the primary.
    if (D < BestDistance) {
      BestDistance = D;
      Best = I;
    }
  }
  return Best + 1;
}

}  // namespace

TRect VirtualScreenRect() {
  TRect Union;
  for (const TMonitorDesc& M : Monitors()) gfx::UnionRect(Union, Union, M.Bounds);
  return Union;
}

int MonitorCount() { return static_cast<int>(Monitors().size()); }

HMONITOR MonitorHandle(int Index) {
  if (Index < 0 || Index >= MonitorCount()) return 0;
  return static_cast<HMONITOR>(Index) + 1;
}

HMONITOR MonitorFromPoint(TPoint P, DWORD Flags) {
  const auto& List = Monitors();
  for (std::size_t I = 0; I < List.size(); ++I)
    if (gfx::PtInRect(List[I].Bounds, P)) return I + 1;
  // The point becomes a rectangle of one pixel so that Distance can measure from it.
  return Fallback({P.X, P.Y, P.X + 1, P.Y + 1}, Flags);
}

HMONITOR MonitorFromRect(const TRect& R, DWORD Flags) {
  // An empty rectangle (a window of no size) is where its corner is.
  if (R.IsEmpty()) return MonitorFromPoint(R.TopLeft(), Flags);
  const auto& List = Monitors();
  std::size_t Best = 0;
  std::int64_t BestArea = 0;
  for (std::size_t I = 0; I < List.size(); ++I) {
    TRect Common;
    gfx::IntersectRect(Common, R, List[I].Bounds);
    std::int64_t A = Area(Common);
    // Best holds a handle here, not an index, and stays 0 when nothing overlaps. A window with
    // 20000 pixels on the first monitor and 10000 on the second belongs to the first; a tie also
    // keeps the earlier one.
    if (A > BestArea) {
      BestArea = A;
      Best = I + 1;
    }
  }
  return Best != 0 ? Best : Fallback(R, Flags);
}

HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) {
    // With no record to take a rectangle from, the desktop gets the primary whatever Flags says;
    // other unknown handles get 0 even with MONITOR_DEFAULTTONEAREST.
    if (Wnd == System().Desktop) return Fallback({}, MONITOR_DEFAULTTOPRIMARY);
    return 0;
  }
  return MonitorFromRect(ScreenWindowRect(Window), Flags);
}

// Info is left untouched when the handle is not in the list.
bool GetMonitorInfo(HMONITOR Monitor, MONITORINFO& Info) {
  const TMonitorDesc* M = MonitorOf(Monitor);
  if (!M) return false;
  Info.rcMonitor = M->Bounds;
  Info.rcWork = M->WorkArea;
  Info.dwFlags = Monitor == 1 ? MONITORINFOF_PRIMARY : 0;
  return true;
}

bool EnumDisplayMonitors(const std::function<bool(HMONITOR, const TRect&)>& Callback) {
  // A copy: the callback may ask the back end again.
  std::vector<TMonitorDesc> List = Monitors();
  // Stopping early is no failure: the result is true either way.
  for (std::size_t I = 0; I < List.size(); ++I)
    if (!Callback(I + 1, List[I].Bounds)) break;
  return true;
}

// Value must point to the type the action writes: TRect, UINT or BOOL. Nothing here can check it.
bool SystemParametersInfo(UINT Action, UINT Param, void* Value, UINT WinIni) {
  (void)Param, (void)WinIni;
  if (!Value) return false;
  switch (Action) {
    case SPI_GETWORKAREA: {
      const auto& List = Monitors();
      *static_cast<TRect*>(Value) = List.empty() ? TRect{} : List.front().WorkArea;
      return true;
    }
    case SPI_GETWHEELSCROLLLINES:
      *static_cast<UINT*>(Value) = 3;
      return true;
    case SPI_GETDRAGFULLWINDOWS:
      *static_cast<BOOL*>(Value) = true;
      return true;
    default:
      return false;
  }
}

void MonitorsChanged() {
  TWindowSystem& S = System();
  // The list must be stored first, since VirtualScreenRect below reads it back through Monitors.
  S.Monitors = S.Backend->Monitors();
  TRect Primary = S.Monitors.empty() ? TRect{} : S.Monitors.front().Bounds;
  TRect Work = S.Monitors.empty() ? TRect{} : S.Monitors.front().WorkArea;
  TRect Virtual = VirtualScreenRect();
  gfx::SetSystemMetric(gfx::SM_CXSCREEN, Primary.Width());
  gfx::SetSystemMetric(gfx::SM_CYSCREEN, Primary.Height());
  gfx::SetSystemMetric(gfx::SM_XVIRTUALSCREEN, Virtual.Left);
  gfx::SetSystemMetric(gfx::SM_YVIRTUALSCREEN, Virtual.Top);
  gfx::SetSystemMetric(gfx::SM_CXVIRTUALSCREEN, Virtual.Width());
  gfx::SetSystemMetric(gfx::SM_CYVIRTUALSCREEN, Virtual.Height());
  gfx::SetSystemMetric(gfx::SM_CMONITORS, static_cast<int>(S.Monitors.size()));
  // What a maximised window's client area can hold on the primary monitor.
  gfx::SetSystemMetric(gfx::SM_CXFULLSCREEN, Work.Width());
  // Reads SM_CYCAPTION, so that metric has to be set before this runs. A work area 984 high with a
  // caption of 20 gives 964; the clamp keeps the height from going negative when there are no
  // monitors.
  gfx::SetSystemMetric(gfx::SM_CYFULLSCREEN, std::max(0, Work.Height() - gfx::GetSystemMetrics(gfx::SM_CYCAPTION)));
}

}  // namespace win
