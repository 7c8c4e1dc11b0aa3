#pragma once
// Keys by their scan codes and names, as the window system tells them for a
// keyboard of the standard layout: the scan code of a virtual key, and the
// name of a key from its scan code (bits 16-23 of the key message's lParam)
// and its extended-key bit (bit 24): the cursor block's keys are named
// "Home", "Left", "Delete"... with the bit and as the numeric keypad's keys
// ("Num 7", "Num 4", "Num Del"...) without it.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

inline constexpr UINT MAPVK_VK_TO_VSC = 0;

// The scan code of the virtual key (map type MAPVK_VK_TO_VSC); 0 for a key
// without one or another map type.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// Writes the key's name (at most size - 1 characters and the terminating
// zero); answers its length, 0 for a key without a name.
int GetKeyNameTextW(LONG lParam, char16_t* buffer, int size);

}  // namespace pal
