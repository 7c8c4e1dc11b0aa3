#pragma once
// The mouse pointer's position on the screen, in screen pixels.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

// Writes the pointer's screen position; false when there is no screen.
BOOL GetCursorPos(POINT* point);
// Moves the pointer to the screen position (tests use it to place it).
BOOL SetCursorPos(int x, int y);

}  // namespace pal
