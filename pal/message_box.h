#pragma once
// The modal message box of code below the window layer. The window layer
// installs the handler that shows it; until one is installed (the engine run
// from the command line, the tests) the text goes to the standard error
// stream with its caption and the box answers IDOK at once, so nothing waits
// for a user who is not there.
#include <cstdint>
#include <functional>
#include <string>

#include "pal/win_types.h"

namespace pal {

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr int IDOK = 1;

using MessageBoxHandler = std::function<int(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type)>;

// Shows the box and answers the button the user chose.
int showMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type);
// Installs the handler (an empty one puts the standard-error fallback back);
// answers the one it replaces.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace pal
