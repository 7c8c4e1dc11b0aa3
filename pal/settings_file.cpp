/*
 * Reads a small file whole into memory, refusing one that is not regular or exceeds a byte limit.
 * readSettingsFile opens the path, leaves the checks and the reading to readSettingsFileAt, and
 * reports refusals through reportRefusedSettingsFile. The checks are made on the open descriptor,
 * so they concern the very file that is then read, even if the path is replaced meanwhile.
 */
#include "pal/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iostream>

#include "pal/win_error.h"

namespace pal {

DWORD readSettingsFileAt(int fd, std::size_t offset, std::size_t maxBytes, std::string& out) {
  out.clear();
  struct stat st;
  if (::fstat(fd, &st) != 0) return winErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return ERROR_FILE_TOO_LARGE;
  // The file may grow while it is read: never more than the bound.
  std::size_t at = offset;
  char buffer[1 << 14];
  while (at < maxBytes) {
    // maxBytes limits the position in the file, not the count read: from offset 100 with a limit
    // of 150, at most 50 bytes are taken.
    const std::size_t want = std::min(sizeof buffer, maxBytes - at);
    const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return winErrorFromErrno(errno);
    if (n == 0) return ERROR_SUCCESS;
    out.append(buffer, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
  }
  return ERROR_SUCCESS;
}

DWORD readSettingsFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  // Without O_NONBLOCK the open of a FIFO would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since later calls may change errno.
    const int err = errno;
    if (err == ENOENT) return ERROR_FILE_NOT_FOUND;
    if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
    const DWORD code = err == EACCES || err == EPERM ? ERROR_ACCESS_DENIED : winErrorFromErrno(err);
    reportRefusedSettingsFile(path, code);
    return code;
  }
  const DWORD code = readSettingsFileAt(fd, 0, maxBytes, out);
  ::close(fd);
  if (code != ERROR_SUCCESS) {
    // A read that failed midway may have left part of the file in out.
    out.clear();
    reportRefusedSettingsFile(path, code);
  }
  return code;
}

void reportRefusedSettingsFile(const std::string& path, DWORD error) {
  const char* reason = error == ERROR_FILE_TOO_LARGE    ? "is too large to be a settings file"
                       : error == ERROR_ACCESS_DENIED   ? "cannot be read or is not a regular file"
                                                        : "cannot be read";
  std::clog << "Zoreza: the settings file " << path << ' ' << reason << " (error " << error
            << "); the defaults are used\n";
}

}  // namespace pal
