#pragma once
// Mapping of the engine's path texts to native paths. Engine text keeps the
// Windows forms (backslashes, drive letters); the mapping happens here, at the
// OS boundary only:
//   - every '\' becomes '/';
//   - a drive letter "X:" becomes the folder "x" under the drive root, so
//     "C:\Ovra\Common" is "<drive root>/c/Ovra/Common"; "." and ".." after
//     it are taken by the text, as Windows takes them, and ".." at the
//     drive's root stays there: "C:\..\X" is "<drive root>/c/X";
//   - anything else, including native absolute paths such as
//     "/home/u/box.xrq", is used unchanged.
// Windows names are case-insensitive and callers rely on it: when an exact
// name does not exist, resolveNativePath looks for it case-insensitively in
// its folder, element by element.
#include <string>
#include <string_view>

namespace pal {

// The folder that holds one subfolder per drive letter. Defaults to
// $ZOREZA_DRIVE_ROOT, else $XDG_DATA_HOME/zoreza/drives, else
// ~/.local/share/zoreza/drives. Set it with setDriveRoot (tests, start-up).
std::string driveRoot();
void setDriveRoot(std::string root);

// The native form of an engine path, without touching the file system.
std::string nativePath(std::string_view text);

// The current drive, as Windows keeps one per process: the letter (lower
// case) of the drive folder the current folder lies in, 'c' when it lies
// outside the drive root.
char currentDriveLetter();

// The native form with every element that does not exist exactly replaced by
// the first (in byte order) entry of its folder that matches it without regard
// to case. Elements that match nothing are kept as given, so the result also
// names files that are about to be created.
std::string resolveNativePath(std::string_view text);

// True when two path elements are equal without regard to case (full Unicode
// case folding of UTF-8 text).
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace pal
