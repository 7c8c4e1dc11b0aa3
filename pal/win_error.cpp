/*
 * Keeps a Windows-style last error for each thread and translates errno values into it. A failing
 * system call's errno goes through winErrorFromErrno, and setLastErrorFromErrno both stores and
 * returns the result.
 */
#include "pal/win_error.h"

#include <cerrno>

namespace pal {

namespace {
// One copy per thread, so a failure on one thread never overwrites another's code and no lock is
// needed. A success does not reset it by itself.
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD code) { g_lastError = code; }

DWORD winErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EDEADLK:
    case ENOLCK: return ERROR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT: return ERROR_HANDLE_DISK_FULL;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EFBIG: return ERROR_DISK_FULL;
    case EILSEQ: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: return ERROR_BUSY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EIO: return ERROR_IO_DEVICE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    // An errno without a case here becomes this general code, so an unknown failure never reads as
    // success.
    default: return ERROR_INVALID_FUNCTION;
  }
}

// Pass errno before another library call can change it; 0 stores ERROR_SUCCESS.
DWORD setLastErrorFromErrno(int err) {
  DWORD code = winErrorFromErrno(err);
  SetLastError(code);
  return code;
}

}  // namespace pal
