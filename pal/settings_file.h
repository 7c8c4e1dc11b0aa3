#pragma once
// Reading a settings file that a user or another program may have put in
// place: the registry's files, the log levels. Only a regular file of a
// bounded size is read, and nothing waits: a FIFO, a device, a folder or a
// file too large is refused before anything is read from it, with a line on
// std::clog naming the file and the reason; the caller then goes on with its
// defaults. A symbolic link to a regular file is followed.
#include <cstddef>
#include <string>

#include "pal/win_types.h"

namespace pal {

// The whole file at path into out (emptied first). Answers ERROR_SUCCESS;
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when there is no file (no line
// is written: a missing file is not a fault); ERROR_ACCESS_DENIED for a file
// that cannot be read or is no regular file; ERROR_FILE_TOO_LARGE for one of
// more than maxBytes; other errors as the system reports them.
DWORD readSettingsFile(const std::string& path, std::size_t maxBytes, std::string& out);

// The same on a descriptor open for reading, from offset on, at most maxBytes
// of the file in all (the file's size is checked first). No line is written.
DWORD readSettingsFileAt(int fd, std::size_t offset, std::size_t maxBytes, std::string& out);

// The line readSettingsFile writes for a refused file: "Zoreza: the settings
// file PATH REASON; the defaults are used".
void reportRefusedSettingsFile(const std::string& path, DWORD error);

}  // namespace pal
