// Monitors over Qt's screens: a handle is the screen's position in the list
// of screens plus one, so that a handle never points at freed memory.
#include "pal/qt_wnd/monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

#include "pal/qt_wnd/wnd.h"

namespace pal {

namespace {

struct Monitor {
  RECT monitor{};
  RECT work{};
  UINT dpi = 96;
};

// While this list is not empty it replaces the real screens in each query.
std::vector<TestMonitor>& testMonitors() {
  static std::vector<TestMonitor> monitors;
  return monitors;
}

// QRect::right() is the last column inside, while a RECT ends one past it: left 0 and width 1920
// give right 1920, not 1919.
RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Built afresh for each query, so handles are checked against the screens of the moment. The
// primary must stay at index 0, because handle 1 is reported as the primary. Empty when there is
// no Qt application.
std::vector<Monitor> currentMonitors() {
  std::vector<Monitor> out;
  if (!testMonitors().empty()) {
    for (const TestMonitor& m : testMonitors()) out.push_back({m.monitor, m.work, m.dpi});
    return out;
  }
  if (!QGuiApplication::instance()) return out;
  QList<QScreen*> screens = QGuiApplication::screens();
  // The primary screen comes first.
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    // Removed before it is put in front, so that it is not listed twice.
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  for (QScreen* screen : screens) {
    // A logical 96 at a pixel ratio of 1.5 gives 144.
    const double dpi = screen->logicalDotsPerInchX() * screen->devicePixelRatio();
    out.push_back({toRect(screen->geometry()), toRect(screen->availableGeometry()),
                   static_cast<UINT>(std::lround(dpi > 0.0 ? dpi : 96.0))});
  }
  return out;
}

HMONITOR handleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// The result points into the caller's list and is valid only as long as that list is left alone.
const Monitor* monitorOf(HMONITOR handle, std::vector<Monitor>& monitors) {
  const auto index = reinterpret_cast<std::uintptr_t>(handle);
  if (index == 0 || index > monitors.size()) return nullptr;
  return &monitors[index - 1];
}

long long overlap(const RECT& a, const RECT& b) {
  const long long w = std::min<long long>(a.right, b.right) - std::max<long long>(a.left, b.left);
  const long long h = std::min<long long>(a.bottom, b.bottom) - std::max<long long>(a.top, b.top);
  // Both sides must be positive: rectangles apart on both axes, with w = -10 and h = -10, would
  // otherwise count as an area of 100.
  return w > 0 && h > 0 ? w * h : 0;
}

// Distance between the rectangles (0 when they touch or overlap).
double gap(const RECT& a, const RECT& b) {
  // At most one of the two differences is positive for well-formed rectangles. A gap of 30 across
  // and 40 down gives a distance of 50.
  const double dx = std::max({0.0, double(b.left) - a.right, double(a.left) - b.right});
  const double dy = std::max({0.0, double(b.top) - a.bottom, double(a.top) - b.bottom});
  return std::hypot(dx, dy);
}

// A fixed marker value, compared but never looked up as a window.
HWND desktopHandle() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xDE5C)); }

}  // namespace

void setTestMonitors(std::vector<TestMonitor> monitors) { testMonitors() = std::move(monitors); }

HWND GetDesktopWindow() { return desktopHandle(); }

// Tries the largest overlap first, then a monitor containing the top left corner, and only then
// the flag. A rectangle from x = 1900 to 2000 over two side-by-side monitors 1920 wide covers 20
// columns of the first and 80 of the second, so the second wins. Equal areas keep the earlier
// monitor.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  std::vector<Monitor> monitors = currentMonitors();
  if (monitors.empty() || !rect) return nullptr;
  std::size_t best = 0;
  long long bestArea = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (const long long area = overlap(*rect, monitors[i].monitor); area > bestArea) best = i, bestArea = area;
  if (bestArea > 0) return handleOf(best);
  // An empty rectangle on a monitor still belongs to it.
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (gap(*rect, monitors[i].monitor) == 0.0 && rect->left >= monitors[i].monitor.left &&
        rect->left < monitors[i].monitor.right && rect->top >= monitors[i].monitor.top &&
        rect->top < monitors[i].monitor.bottom)
      return handleOf(i);
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return handleOf(0);
  // Reached for any flag other than the two above; at equal distance the earlier monitor is kept.
  double nearest = 1e300;
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (const double d = gap(*rect, monitors[i].monitor); d < nearest) best = i, nearest = d;
  return handleOf(best);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  // No window counts as the primary monitor unless the flag asks for null; the desktop handle gets
  // the primary whatever the flag.
  if (!window || window == desktopHandle()) {
    return window || flags != MONITOR_DEFAULTTONULL ? (currentMonitors().empty() ? nullptr : handleOf(0))
                                                   : nullptr;
  }
  CWnd* wnd = CWnd::FromHandle(window);
  // A handle without a window object answers null even when the flag names a fallback.
  if (!wnd) return nullptr;
  RECT rect{};
  wnd->GetWindowRect(&rect);
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR handle, MONITORINFO* info) {
  // The caller must fill in the size first. On any failure the record is left unwritten.
  if (!info || info->cbSize != sizeof(MONITORINFO)) return FALSE;
  std::vector<Monitor> monitors = currentMonitors();
  const Monitor* m = monitorOf(handle, monitors);
  if (!m) return FALSE;
  info->rcMonitor = m->monitor;
  info->rcWork = m->work;
  info->dwFlags = handle == handleOf(0) ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

// The kind of DPI asked for makes no difference, and both axes get the same value. Either output
// may be null.
LONG GetDpiForMonitor(HMONITOR handle, MONITOR_DPI_TYPE, UINT* dpiX, UINT* dpiY) {
  std::vector<Monitor> monitors = currentMonitors();
  const Monitor* m = monitorOf(handle, monitors);
  if (!m) return -1;
  if (dpiX) *dpiX = m->dpi;
  if (dpiY) *dpiY = m->dpi;
  return 0;
}

// Two 4-byte fields and two 16-byte rectangles; GetMonitorInfoW compares the caller's size field
// with this total.
static_assert(sizeof(MONITORINFO) == 40, "the monitor information record is 40 bytes");

}  // namespace pal
