#pragma once
// The one way windows of this layer keep themselves on a monitor: a
// function that moves a window into the work area of its nearest monitor.
// The view layer, which holds the screen functions, installs it; without
// one a window stays where it was placed.
#include "pal/qt_wnd/afx.h"

using WindowKeeper = bool (*)(HWND window);
void SetWindowKeeper(WindowKeeper keeper);
WindowKeeper GetWindowKeeper();
