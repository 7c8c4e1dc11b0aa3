#include "pal/debug_console.h"

#include <unicode/ustring.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "pal/win_error.h"

namespace pal {

namespace {

// The console's one output handle (any value unlike INVALID_HANDLE_VALUE
// and null would do: it names standard error).
HANDLE consoleHandle() {
  static int tag = 0;
  return &tag;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      setLastErrorFromErrno(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool debuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      const char* at = line.c_str() + 10;
      while (*at == ' ' || *at == '\t') ++at;
      return *at != '\0' && std::strcmp(at, "0") != 0;
    }
  }
  return false;
}

void OutputDebugStringA(const char* text) {
  if (text == nullptr || !debuggerAttached()) return;
  writeAll(STDERR_FILENO, text, std::strlen(text));
}

BOOL AllocConsole() { return TRUE; }

HANDLE GetStdHandle(DWORD kind) { return kind == STD_OUTPUT_HANDLE ? consoleHandle() : INVALID_HANDLE_VALUE; }

BOOL WriteConsoleW(HANDLE console, const char16_t* text, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (console != consoleHandle() || (text == nullptr && count > 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (count == 0) return TRUE;
  const auto* units = reinterpret_cast<const UChar*>(text);
  const int32_t length = static_cast<int32_t>(count);
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8WithSub(nullptr, 0, &needed, units, length, 0xFFFD, nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string bytes(static_cast<size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(bytes.data(), needed, nullptr, units, length, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!writeAll(STDERR_FILENO, bytes.data(), bytes.size())) return FALSE;
  if (written != nullptr) *written = count;
  return TRUE;
}

}  // namespace pal
