#pragma once
// The desktop's system colours and sizes as the user interface asks for
// them: the colours come from the application palette (so a change of the
// desktop's colours reaches every window that asks again), the sizes from
// the style in use.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_MENUBAR = 30;

// The colour of the index; black for an index this platform does not know.
COLORREF GetSysColor(int index);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
// The number of display monitors.
inline constexpr int SM_CMONITORS = 80;

// The size of the index in pixels; 0 for an index this platform does not know.
int GetSystemMetrics(int index);

}  // namespace pal
