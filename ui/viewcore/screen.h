#pragma once
// Screen and monitor functions the windows of every part of the program use:
// following the display scale of the monitor a window stands on, keeping
// windows and pop-ups inside a monitor's work area, and moving a pop-up out
// of the way of what it describes. Plain functions; none keeps state.
// (screen.cpp)
#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/monitors.h"

// The effective horizontal DPI of the monitor nearest to the desktop
// window, over 96; also stored through scale (when not null).
double GetDesktopDpiScale(double* scale);
// The same for the monitor nearest to the window (the desktop's when null).
double GetWindowDpiScale(HWND window);
// The size times the scale, rounded to the nearest integer, halves away
// from zero.
int ScaleByDpi(double scale, int size);

// The information of the monitor nearest to the window (its size field set
// to 40 first); false after the message box "GetMonitorInfo failed".
bool GetWindowMonitorInfo(HWND window, MONITORINFO* info);

// The rectangle fitted into the work area: no wider or taller than it, and
// moved inside it, to its left or top edge when it is too big.
RECT FitRectIntoWorkArea(const RECT& rect, const RECT& work);
// Fits the rectangle into the work area of the monitor (the one nearest to
// the rectangle when null); false after the message box when the monitor
// cannot be queried.
bool KeepRectOnMonitor(RECT* rect, HMONITOR monitor);
// The same for the window's screen rectangle; the window is then moved and
// sized to the result and repainted.
bool KeepWindowOnMonitor(HWND window, HMONITOR monitor);

// Moves the rectangle beside the obstacle so that it does not cover it,
// within the monitor's rectangle: 1 when nothing had to be done or it was
// moved, 0 when it cannot stand beside the obstacle (or a pointer is null).
// Rectangles on different monitors are left alone.
int MoveRectBesideObstacle(RECT* rect, const RECT* monitor, const RECT* obstacle, const RECT* obstacleMonitor);
