#pragma once
// The monitors of the desktop under the window system's names: which monitor
// is nearest to a window or a rectangle, its rectangle and work area, and
// its effective DPI. A monitor handle stands for one of the screens of the
// moment; a handle from before the screens changed answers no information.
//
// Tests may put a fixed set of monitors in place of the screens.
#include <vector>

#include "pal/win_types.h"

namespace pal {

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

// Which monitor MonitorFromWindow / MonitorFromRect answer when the window
// or rectangle lies on none.
inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;

inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = 0;  // sizeof(MONITORINFO), 40, set by the caller
  RECT rcMonitor{};
  RECT rcWork{};
  DWORD dwFlags = 0;
};

enum MONITOR_DPI_TYPE { MDT_EFFECTIVE_DPI = 0, MDT_ANGULAR_DPI = 1, MDT_RAW_DPI = 2 };

// The desktop window's handle: MonitorFromWindow takes it for the primary
// monitor's area.
HWND GetDesktopWindow();
// The monitor that holds most of the window (or rectangle); for one on no
// monitor, the flag decides: null, the primary or the nearest monitor.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// FALSE for a null or stale handle or a size field other than 40.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// The monitor's DPI (effective: 96 times its display scale). Answers 0 on
// success, a negative value for a null or stale handle.
LONG GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY);

// ---- tests ----
struct TestMonitor {
  RECT monitor;
  RECT work;
  UINT dpi = 96;
};
// The first is the primary monitor; an empty list puts the screens back.
void setTestMonitors(std::vector<TestMonitor> monitors);

}  // namespace pal
