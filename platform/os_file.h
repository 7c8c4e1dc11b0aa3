#pragma once
// OS file handles and raw print jobs for the engine's file channels. Paths are
// UTF-8 with either slash. Handles of files and of print jobs come from one
// table, so closeOsFile can tell them apart; -1 means none.
#include <cstdint>
#include <string>

namespace platform {

using OsHandle = std::intptr_t;
inline constexpr OsHandle kNoOsHandle = -1;

// Open modes used by the file channels.
inline constexpr int kOsOpenRead = 0;              // read; the file must exist
inline constexpr int kOsOpenAppend = 265;          // write at the end; must exist
inline constexpr int kOsOpenAppendUpdate = 266;    // read and write, writes at the end; must exist
inline constexpr int kOsCreateWrite = 769;         // write; truncate or create
inline constexpr int kOsCreateUpdate = 770;        // read and write; truncate or create

// Opens a file in one of the modes above (other values fail); the permission
// bits are ignored. -1 on failure, with the system's last error set.
OsHandle openOsFile(const std::string& path, int flags, int permission = 0);
// Bytes read at the file position; 0 at the end of the file or on failure.
int readOsFile(OsHandle h, void* buffer, int count);
// Bytes read at offset without moving the file position; -1 on failure.
int readOsFileAt(OsHandle h, std::int64_t offset, void* buffer, int count);
// Bytes written, or -1 on failure. An append handle first moves to the end.
int writeOsFile(OsHandle h, const void* data, int count);
// Moves the file position (origin 0 start, 1 current, 2 end); the new
// position, or -1 on failure.
std::int64_t seekOsFile(OsHandle h, std::int32_t offset, int origin);
// The file's size in bytes, or -1 on failure.
std::int64_t osFileSize(OsHandle h);
// Whether the handle reads an ordinary file on disk: not a pipe, a device
// or a print job.
bool isDiskOsFile(OsHandle h);
// Closes a file or drops one share of a print job; 0, or -1 on failure.
int closeOsFile(OsHandle h);
// Non-zero when the file was deleted.
int deleteFileUtf8(const std::string& path);
// The same for an ordinary file only: a folder, a link or a device under the
// name is left in place (access denied).
int deleteRegularFileUtf8(const std::string& path);
// Every later write to h first moves to the end of the file.
void markAppendHandle(OsHandle h);

// The document name of raw print jobs.
inline constexpr const char* kRawJobDocumentName = "Trevan CAM Driver Output";

// Starts a raw print job on printer name (on server when not empty), or
// shares the open job of a unit that named the same printer. -1 on failure.
OsHandle openPrinterUnit(const std::string& name, const std::string& server);
// Bytes written, or -1 on failure.
int writePrinterUnit(OsHandle h, const void* data, int count);
// Drops one share of a job; the last share ends and sends it. 0, or -1 when
// ending the job failed.
int closePrinterUnit(OsHandle h);
// Whether name denotes an installed printer (case-insensitive). A name of the
// form "\\server\share" that matches is split: server receives "server" and
// name keeps "share".
bool findPrinter(std::string& name, std::string& server);
// Forgets the printer list; the next findPrinter asks the spooler again.
void releasePrinterCache();

}  // namespace platform
