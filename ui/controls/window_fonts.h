#pragma once
// Fonts like a window's own. Windows here carry no font of their own, so a
// window's font is the default user-interface font: the dialog face at
// 8 points (11 pixels on a 96-dpi screen), normal weight.
#include "pal/qt_wnd/afx.h"

// The logical font of the default user-interface font.
pal::LOGFONTW DefaultGuiLogFont();
// A font like the window's own (the default user-interface font for every
// window, and without a window); null only when no font can be made.
pal::HFONT CreateFontLikeWindow(CWnd* window);
// The same face at another pixel height (0 keeps the face's height) and
// escapement (tenths of a degree, anticlockwise).
pal::HFONT CreateFontLikeWindow(CWnd* window, int pixelHeight, int escapement);
