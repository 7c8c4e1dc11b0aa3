/*
 * Finds the display scale of a monitor and places rectangles and windows on it. Both scale queries
 * go through dpiScaleOf, and the monitor queries through monitorInfo, which reports a failure in a
 * message box. KeepWindowOnMonitor passes a window's rectangle to KeepRectOnMonitor, which leaves
 * the arithmetic to FitRectIntoWorkArea. MoveRectBesideObstacle works only on the rectangles it is
 * given.
 */
#include "ui/viewcore/screen.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kStandardDpi = 96.0;
constexpr const char* kMonitorInfoFailed = "GetMonitorInfo failed";

double dpiScaleOf(HMONITOR monitor) {
  UINT dpiX = 0, dpiY = 0;
  // A missing monitor, a failed query or a zero DPI falls back to the unscaled 1.0; 144 DPI gives
  // 1.5.
  if (!monitor || GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) != 0 || dpiX == 0) return 1.0;
  return dpiX / kStandardDpi;
}

bool monitorInfo(HMONITOR monitor, MONITORINFO* info) {
  // GetMonitorInfoW fails unless the size field is filled in first.
  info->cbSize = sizeof(MONITORINFO);
  if (monitor && GetMonitorInfoW(monitor, info)) return true;
  AfxMessageBox(kMonitorInfoFailed, MB_OK);
  return false;
}

}  // namespace

double GetDesktopDpiScale(double* scale) {
  const double value = dpiScaleOf(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTONEAREST));
  if (scale) *scale = value;
  return value;
}

double GetWindowDpiScale(HWND window) {
  return dpiScaleOf(MonitorFromWindow(window ? window : GetDesktopWindow(), MONITOR_DEFAULTTONEAREST));
}

int ScaleByDpi(double scale, int size) { return static_cast<int>(std::lround(scale * size)); }

bool GetWindowMonitorInfo(HWND window, MONITORINFO* info) {
  if (!info) return false;
  return monitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), info);
}

RECT FitRectIntoWorkArea(const RECT& rect, const RECT& work) {
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  const LONG workW = work.right - work.left, workH = work.bottom - work.top;
  const LONG newW = std::min(w, workW), newH = std::min(h, workH);
  LONG left = rect.left;
  // A rectangle from 900 to 1200 in a work area from 0 to 1000 moves to 700..1000; one wider than
  // the area starts at its left edge.
  if (rect.left < work.left) left = work.left;
  else if (rect.right > work.right) left = w > workW ? work.left : work.right - w;
  LONG top = rect.top;
  if (rect.top < work.top) top = work.top;
  else if (rect.bottom > work.bottom) top = h > workH ? work.top : work.bottom - h;
  return RECT{left, top, left + newW, top + newH};
}

bool KeepRectOnMonitor(RECT* rect, HMONITOR monitor) {
  if (!rect) return false;
  MONITORINFO info;
  if (!monitorInfo(monitor ? monitor : MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &info)) return false;
  *rect = FitRectIntoWorkArea(*rect, info.rcWork);
  return true;
}

bool KeepWindowOnMonitor(HWND window, HMONITOR monitor) {
  CWnd* wnd = window ? CWnd::FromHandle(window) : nullptr;
  RECT rect{};
  if (wnd) wnd->GetWindowRect(&rect);
  // Without a window the rectangle stays empty and nothing is moved, but the monitor is still
  // queried.
  if (!KeepRectOnMonitor(&rect, monitor ? monitor : MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST))) return false;
  if (wnd) wnd->MoveWindow(rect, TRUE);
  return true;
}

int MoveRectBesideObstacle(RECT* rect, const RECT* monitor, const RECT* obstacle, const RECT* obstacleMonitor) {
  if (!rect || !monitor || !obstacle || !obstacleMonitor) return 0;
  if (monitor->left != obstacleMonitor->left || monitor->top != obstacleMonitor->top ||
      monitor->right != obstacleMonitor->right || monitor->bottom != obstacleMonitor->bottom)
    return 1;
  const LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
  const LONG monitorW = monitor->right - monitor->left, monitorH = monitor->bottom - monitor->top;
  // Room on one axis is enough; this gives up only when the two fit neither side by side nor one
  // above the other.
  if (monitorW < (obstacle->right - obstacle->left) + w && monitorH < (obstacle->bottom - obstacle->top) + h) return 0;
  const bool overlapX = rect->left < obstacle->right && obstacle->left < rect->right;
  const bool overlapY = rect->top < obstacle->bottom && obstacle->top < rect->bottom;
  if (!overlapX || !overlapY) return 1;
  bool hasX = true, hasY = true;
  // Left of the obstacle is tried first, then right: with the monitor starting at 0, an obstacle
  // from 100 to 200 and a width of 150, x goes from -50 to 200.
  LONG x = obstacle->left - w;
  if (x < monitor->left) {
    x = obstacle->right;
    if (monitor->right < w + obstacle->right) hasX = false;
  }
  LONG y = obstacle->top - h;
  if (y < monitor->top) {
    y = obstacle->bottom;
    if (monitor->bottom < h + obstacle->bottom) hasY = false;
  }
  if (!hasX && !hasY) return 0;
  // The shorter move wins, and a tie goes to the vertical one.
  const bool moveX = hasX && (!hasY || std::labs(x - rect->left) < std::labs(y - rect->top));
  if (moveX) {
    // The right edge is shifted first because the distance is taken from the old left edge.
    rect->right += x - rect->left;
    rect->left = x;
  } else {
    rect->bottom += y - rect->top;
    rect->top = y;
  }
  return 1;
}
