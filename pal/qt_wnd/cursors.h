#pragma once
// Mouse cursors: cursor pictures of the resource chain loaded by number, and
// the cursor a window shows. Before every mouse move the framework asks the
// window under the pointer (or the window holding the capture) for its
// cursor with WM_SETCURSOR (hit-test code 1, the client area; the mouse
// message in the high word); a handler that sets one with SetCursor answers
// non-zero, and a window whose handler answers 0 shows the arrow.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

inline constexpr UINT HTCLIENT = 1;

// The cursor picture of that number in the resource chain (the hot spot in
// its middle); null when no module holds it. Loaded once and kept.
HCURSOR LoadCursorResource(UINT id);
// The system's horizontal-resize arrow (IDC_SIZEWE); loaded once and kept.
inline constexpr UINT IDC_SIZEWE = 32644;
HCURSOR LoadStandardCursor(UINT id);
// Shows the cursor over the window that is being asked for its cursor (the
// last window a mouse move went to); null shows the arrow. Answers the
// cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor last set (null for the arrow).
HCURSOR GetCursor();

class CWnd;
// Asks the window for its cursor as the framework does before a mouse move:
// sends WM_SETCURSOR and shows the arrow when the window sets none.
void UpdateWindowCursor(CWnd* wnd, UINT mouseMessage);

}  // namespace pal
