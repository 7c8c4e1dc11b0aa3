#pragma once
// The shell's "open" of a web address: the desktop's URL opener (the
// default web browser) shows it. Only http and https addresses are opened;
// nothing else reaches the opener (no file or program is started).
#include <functional>
#include <string>

#include "pal/win_types.h"

namespace pal {

// Above 32 when the address was handed to the opener; 2 (file not found)
// for another verb or a non-web address, 5 when the opener refused it.
intptr_t ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int show);

// The desktop's opener; a replacement (tests record what would open)
// answers whether it took the address. Answers the one it replaces; an
// empty one puts the desktop's back.
using UrlOpener = std::function<bool(const std::string& address)>;
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace pal
