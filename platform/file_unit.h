#pragma once
// The engine's file units: every file the design engine reads or writes goes
// through one. A unit is named, resolved to one of four kinds of target (a
// disk file found along the search path or named absolutely, a cloud
// repository document, a raw job on a printer, or a stream whose reading and
// writing a caller supplies), opened for reading or writing, used through the
// buffered channel (platform/file_unit_io.h) and closed again.
//
// Nothing here throws: every operation leaves a six-letter status word in the
// unit (blank for success) and, where it has one, in the caller's status field.
// A unit whose error state is not 0 ignores reads and writes until it is closed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud_docs.h"
#include "platform/os_file.h"
#include "platform/status_word.h"

namespace platform {

// Unit kinds (the channel's kind).
inline constexpr std::int32_t kUnitNone = 0;
inline constexpr std::int32_t kUnitDiskFile = 4;
inline constexpr std::int32_t kUnitCallback = 15;
inline constexpr std::int32_t kUnitPrinter = 16;
inline constexpr std::int32_t kUnitRepoDocument = 21;

// Unit classes. A class of 2 or less cannot be opened and gets no line ends.
inline constexpr std::int32_t kClassUnnamed = 0;
inline constexpr std::int32_t kClassNamed = 4;
inline constexpr std::int32_t kClassCallback = 15;

// Error states.
inline constexpr std::int32_t kUnitOk = 0;
inline constexpr std::int32_t kUnitFailed = 1;
inline constexpr std::int32_t kUnitTimedOut = 2;
inline constexpr std::int32_t kUnitLineTooLong = 3;

// Input-output result codes of the channel: negative, with bit 29 set in the
// magnitude. System error numbers are passed as they are (or negated).
inline constexpr std::int32_t kIoUseLastError = -0x2000012B;
inline constexpr std::int32_t kIoEndOfFile = -0x2000012C;
inline constexpr std::int32_t kIoLineTooLong = -0x20000134;
inline constexpr std::int32_t kIoTimeoutPartial = -0x20000135;
inline constexpr std::int32_t kIoTimeoutEmpty = -0x20000136;
inline constexpr std::int32_t kIoNotValid = -0x20000138;

// Open modes of the OS file behind a unit.
inline constexpr int kUnitModeRead = kOsOpenRead;
inline constexpr int kUnitModeAppend = kOsOpenAppend;
inline constexpr int kUnitModeCreate = kOsCreateWrite;

inline constexpr size_t kChannelBufferSize = 1024;
inline constexpr size_t kUnitTextLimit = 131;  // documentName and printerServer

// The reading, writing and seeking of a callback stream. Each call gets the
// unit's handle first (kNoOsHandle for a callback stream).
class FileUnitCallbacks {
 public:
  virtual ~FileUnitCallbacks() = default;
  // Bytes read, 0 at the end, -1 on failure with errno set.
  virtual std::int32_t read(OsHandle handle, char* buffer, std::int32_t capacity) = 0;
  // Bytes written, negative on failure.
  virtual std::int32_t write(OsHandle handle, const char* data, std::int32_t count) = 0;
  // The new position, -1 on failure with errno set. The channel passes origin 0.
  virtual std::int64_t seek(OsHandle handle, std::int64_t offset, int origin) = 0;
};

// The buffered input and output state of a unit.
struct FileChannel {
  std::array<char, kChannelBufferSize> data{};  // output waiting, or the block last read
  std::int32_t count = 0;                        // bytes in data
  std::int32_t readPosition = 0;                 // next byte to read
  std::int32_t position = 0;                     // bytes consumed since opening or the last seek
  std::int32_t timeout = 0;
  OsHandle handle = kNoOsHandle;
  std::int32_t kind = kUnitNone;
  char pendingLineEnd = 0;  // CR or LF that ended the last line read
  FileUnitCallbacks* callbacks = nullptr;
  std::unique_ptr<CINetDocContext> cloudDocument;
};

struct FileUnit {
  std::string name;       // the path in use; the resolved path once opened
  std::string givenName;  // the name exactly as set
  std::string documentName;  // handed to a cloud document when opened (at most 131 characters)
  std::uint8_t callbackStream = 0;
  FileChannel channel;
  std::string printerServer;  // server part of a network printer name
  std::int32_t errorState = kUnitOk;
  StatusWord status;
  std::uint8_t atEnd = 0;
  std::uint8_t binary = 0;
  std::uint8_t reading = 0;
  std::uint8_t writing = 0;
  std::uint8_t exists = 0;
  // The paired unit (linkFileUnits): before a read here, its pending output is
  // written, and a failure of either stops both.
  FileUnit* linked = nullptr;
  std::int32_t unitClass = kClassUnnamed;
  std::uint8_t open = 0;
};

void initFileUnit(FileUnit& unit);
// A new, initialised unit in out (null when memory is exhausted).
void newFileUnit(FileUnit*& out);
// Releases the unit's contents; does not close it.
void destroyFileUnit(FileUnit& unit);
// Destroys and frees the unit and nulls the owner's pointer.
void deleteFileUnit(FileUnit*& owner);

// Names a unit. The terminal names "SCREEN:", "STDOUT" and "TTY" are refused
// with "UIOSCR" (1 returned); any other name makes a named file (0 returned).
int setFileUnitName(std::string_view name, FileUnit& unit, StatusWord& status);
// With on set, the unit becomes a callback stream on callbacks; with it clear
// only the callback-stream flag is dropped.
void attachCallbackStream(bool on, FileUnit& unit, FileUnitCallbacks* callbacks);
void setFileUnitDocumentName(FileUnit& unit, std::string_view text);
void setFileUnitBinary(bool on, FileUnit& unit);
void setFileUnitTimeout(std::int16_t value, FileUnit& unit);
void linkFileUnits(FileUnit& a, FileUnit& b);

void openFileUnit(bool read, bool write, bool replace, bool append, FileUnit& unit, StatusWord& status);
void closeFileUnit(FileUnit& unit, StatusWord& status);
std::int32_t fileUnitError(const FileUnit& unit);
// Whether an open unit reads or writes a regular file (also as the local copy
// of a repository document): not a device, a FIFO, a printer or a stream.
bool isRegularFileUnit(const FileUnit& unit);

// A unit owned for one reading or writing: made on construction, closed (when
// still open) and freed on destruction.
class ScopedFileUnit {
 public:
  ScopedFileUnit() { newFileUnit(unit_); }
  ~ScopedFileUnit();
  ScopedFileUnit(const ScopedFileUnit&) = delete;
  ScopedFileUnit& operator=(const ScopedFileUnit&) = delete;
  // Names and opens the unit, for writing (the file replaced) or for reading;
  // false, with the reason in status, when no unit could be made, the name is
  // refused or the open fails.
  bool open(std::string_view name, bool write, StatusWord& status);
  FileUnit& operator*() const { return *unit_; }

 private:
  FileUnit* unit_ = nullptr;
};
// Whether units of a kind carry a channel.
bool isStreamKind(std::int32_t kind);

// The status word of a system error number or an input-output code; blank for 0.
// For file-not-found the last-file name becomes fileName.
void osErrorToStatus(std::int64_t code, StatusWord& status, std::string_view fileName);
// Records a channel result in the unit (nothing for 0 or above, or when the
// unit already has a status).
void setFileUnitIoError(std::int32_t code, FileUnit& unit);

// The name that file-not-found messages name.
const std::string& setLastFileName(std::string_view text);
void getLastFileName(std::string& out);

// Whether a file or folder (or a repository document) exists. A local path is
// normalised in place: "/" becomes "\" and one trailing "\" is dropped.
bool fileExists(std::string& path);
// fileExists on a copy of buffer, then the normalised text copied back (at
// most 260 characters including the NUL).
bool fileExistsInPlace(std::array<char, 260>& buffer);
// fileExists on a copy; the text is untouched. False for null.
bool fileExistsText(const char* path);

// base, then ".TMP" for type 2 or ".I" for type 3.
void makeEngineFileName(const char* base, int type, std::string& out);
// Deletes an ordinary file (never a folder, a link or a device, which are
// refused as access denied); on failure the status is that of the system
// error.
void deleteFileWithStatus(const std::string& path, StatusWord& status);
// A 19-character blank-padded field without its trailing blanks.
void unpadField19(const std::array<char, 19>& field, std::string& out);

}  // namespace platform
