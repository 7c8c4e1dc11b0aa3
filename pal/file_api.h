#pragma once
// Windows-shaped file services over POSIX. Paths are engine texts in UTF-8
// with either slash; they are mapped to native paths (pal/native_path.h) and
// resolved case-insensitively here. Failures set the thread's last error
// (pal/win_error.h) to the Windows number callers test.
#include <cstdio>
#include <string>
#include <string_view>

#include "pal/win_types.h"

namespace pal {

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
// Opens the entry itself: a symbolic link at the path is not followed (and
// is refused, as a link is no file to read or write).
inline constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000u;

// Opens or creates a file. Share modes are accepted and not enforced: POSIX
// has no mandatory sharing. Of the flags only FILE_FLAG_WRITE_THROUGH counts,
// every write then reaching the disk before it returns, and
// FILE_FLAG_OPEN_REPARSE_POINT. Returns
// INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(std::string_view path, DWORD access, DWORD share, DWORD disposition, DWORD flagsAndAttributes);

// Reads up to count bytes at the file pointer; *read is 0 at the end.
BOOL ReadFile(HANDLE h, void* buffer, DWORD count, DWORD* read);
// Reads up to count bytes at offset without moving the file pointer.
BOOL ReadFileAt(HANDLE h, ULONGLONG offset, void* buffer, DWORD count, DWORD* read);
// Writes all count bytes at the file pointer (or fails).
BOOL WriteFile(HANDLE h, const void* data, DWORD count, DWORD* written);
// Writes all count bytes to an open descriptor, going on after short and
// interrupted writes; on failure the last error is set and *written holds
// what was written.
BOOL writeFully(int fd, const void* data, DWORD count, DWORD* written);
BOOL SetFilePointerEx(HANDLE h, LONGLONG distance, LONGLONG* newPosition, DWORD method);
BOOL GetFileSizeEx(HANDLE h, LONGLONG* size);
// What an open handle reads from: an ordinary file, a device or a pipe
// (FIFOs and sockets); FILE_TYPE_UNKNOWN for anything else or a bad handle.
inline constexpr DWORD FILE_TYPE_UNKNOWN = 0;
inline constexpr DWORD FILE_TYPE_DISK = 1;
inline constexpr DWORD FILE_TYPE_CHAR = 2;
inline constexpr DWORD FILE_TYPE_PIPE = 3;
DWORD GetFileType(HANDLE h);
BOOL FlushFileBuffers(HANDLE h);
// Closes any handle of the table (files and printers).
BOOL CloseHandle(HANDLE h);

BOOL DeleteFile(std::string_view path);
// Deletes an ordinary file only: a folder, a symbolic link (whatever it
// points at) or a device, pipe or socket under the name is refused with
// ERROR_ACCESS_DENIED and left in place; a link is never followed.
BOOL DeleteRegularFile(std::string_view path);
BOOL RemoveDirectory(std::string_view path);
BOOL CreateDirectory(std::string_view path);
// A symbolic link whose target is missing still has attributes (reparse point).
DWORD GetFileAttributes(std::string_view path);
// Of the attributes only the read-only bit can be changed: set, every write
// permission of the file is taken away; cleared, its owner may write again.
// The other bits are ignored.
BOOL SetFileAttributes(std::string_view path, DWORD attributes);
// What the C run time's stat call reports of a file or folder.
struct FileStatus {
  bool directory = false;
  bool readable = false;
  bool writable = false;
  LONGLONG size = 0;
  LONGLONG modified = 0;  // seconds since 1970
  LONGLONG accessed = 0;
  LONGLONG changed = 0;
};
BOOL GetFileStatus(std::string_view path, FileStatus& status);

// Listing a folder (FindFirstFile, FindNextFile, FindClose): the entries
// of the folder of pattern whose names match its last element ('*' any run,
// '?' one character, without regard to case), "." and ".." included, in the
// folder's own order. Each entry is described as it stands: a folder is
// FILE_ATTRIBUTE_DIRECTORY, an ordinary file FILE_ATTRIBUTE_NORMAL, a
// symbolic link FILE_ATTRIBUTE_REPARSE_POINT (never what it points at: it is
// not followed), a device, pipe or socket FILE_ATTRIBUTE_DEVICE, an entry
// that vanished while it was listed 0. FindFirstFile answers INVALID_HANDLE_VALUE when the folder cannot
// be listed or nothing matches (ERROR_FILE_NOT_FOUND, or the folder's own
// error); FindNextFile answers FALSE with ERROR_NO_MORE_FILES at the end.
struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  LONGLONG size = 0;
  std::string cFileName;
};
HANDLE FindFirstFile(std::string_view pattern, WIN32_FIND_DATA* found);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* found);
BOOL FindClose(HANDLE find);

// Renames within one file system; fails when the target exists.
BOOL MoveFile(std::string_view from, std::string_view to);
// MoveFile with flags: MOVEFILE_REPLACE_EXISTING renames over an existing
// file (never over a folder: ERROR_ACCESS_DENIED); MOVEFILE_COPY_ALLOWED
// copies and deletes the source when the target is on another file system.
// Other flags are refused with ERROR_INVALID_PARAMETER.
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
BOOL MoveFileEx(std::string_view from, std::string_view to, DWORD flags);
// Copies a file's bytes. A target that is the source itself (the same name,
// another spelling of it, or a link to the same file) is refused with
// ERROR_SHARING_VIOLATION and left as it was.
BOOL CopyFile(std::string_view from, std::string_view to, BOOL failIfExists);

// The temporary folder as a native path ending in '/' ($TMPDIR, else /tmp);
// empty on failure.
std::string GetTempPath();
// Creates the new empty file "<dir>\<first 3 chars of prefix><hex>.tmp"
// (hex: up to four digits, never 0) and returns its name; 0 on failure.
UINT GetTempFileName(std::string_view dir, std::string_view prefix, std::string& out);

// Creates the new empty file "<GetTempPath()><prefix><six random
// characters><extension>" exclusively (never an existing file or link),
// readable and writable by the user alone (mode 0600); its native path, or
// empty on failure.
std::string CreatePrivateTempFile(std::string_view prefix, std::string_view extension);

// The current folder as a native path; empty on failure.
std::string GetCurrentDirectory();
BOOL SetCurrentDirectory(std::string_view path);

DWORD GetCurrentProcessId();
// This computer's name (host name); empty on failure.
std::string GetComputerName();

// A C stream that takes all output and keeps none (the null device), opened
// once for the process; null when it cannot be opened.
std::FILE* nullOutputStream();

}  // namespace pal
