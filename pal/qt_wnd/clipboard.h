#pragma once
// The system clipboard as the windows see it: opened by one window at a
// time, its formats asked for by number. The standard text formats are the
// clipboard's plain text; a format registered by name is carried as the
// MIME type "application/x-zoreza-format;name=<name>", so that two
// instances of the program (or two windows of one) see the same data under
// the same name. Registered formats get numbers from 0xC000 up, the same
// number for the same name (compared without regard to case) for the run.
//
// Everything runs on the user-interface thread; without an application
// object the clipboard cannot be opened.
#include <string>
#include <string_view>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT kFirstRegisteredClipboardFormat = 0xC000;

// The number of the named format; 0 for an empty name.
UINT RegisterClipboardFormat(std::string_view name);
// The MIME type a registered format travels as; empty for a number that was
// not registered.
std::string ClipboardFormatMimeType(UINT format);
// Opens the clipboard for the window (null: for the task). FALSE while
// another window holds it open, or without an application.
BOOL OpenClipboard(HWND owner);
// FALSE when the clipboard was not open.
BOOL CloseClipboard();
// Whether the clipboard holds data of the format now.
BOOL IsClipboardFormatAvailable(UINT format);

}  // namespace pal
