#pragma once
// The size a one-line text takes in the font of a window, as the controls
// that size themselves to their captions measure it (a window without a
// live widget measures in the application's default font), and a window
// text in the UTF-16 that the device contexts draw.
#include <string>

#include "pal/qt_wnd/wnd.h"

namespace pal {

// Width and height in pixels of the text on one line in the window's font.
SIZE windowTextExtent(const CWnd* window, const std::string& text);
// The UTF-8 text in UTF-16.
std::u16string windowTextUtf16(const std::string& text);

}  // namespace pal
