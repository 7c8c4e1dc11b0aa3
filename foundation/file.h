#pragma once
// GFile: the foundation library's open file, a handle with the path it was
// opened from, its open flags and the position and size as last known. A
// file asked for reading and writing is opened for reading only and reopened
// for writing at its first write; a seek moves the handle only when data is
// read or written next. Every failure throws, read as the path, ": " and
// the message. The path must be absolute.
#include <cstdint>
#include <memory>

#include "foundation/buffer.h"
#include "foundation/path_name.h"
#include "pal/win_types.h"

namespace foundation {

// Open flags.
inline constexpr uint32_t kFileRead = 0x01;
inline constexpr uint32_t kFileWrite = 0x02;
// Create the file when it is missing, after a missing parent folder.
inline constexpr uint32_t kFileOpenAlways = 0x04;
// Create the file or cut it to length 0 (wins over kFileOpenAlways).
inline constexpr uint32_t kFileCreateAlways = 0x08;
// With kFileShareWrite: share reading and writing.
inline constexpr uint32_t kFileShareReadWrite = 0x10;
// Share writing instead of reading with other openers.
inline constexpr uint32_t kFileShareWrite = 0x20;
inline constexpr uint32_t kFileWriteThrough = 0x40;
// A symbolic link at the path is refused, not followed.
inline constexpr uint32_t kFileNoFollow = 0x80;

class GFile {
 public:
  GFile(const GPathName& path, bool deleteOnClose);
  // Closes the file and, when asked to, deletes it; failures are swallowed.
  ~GFile();
  GFile(const GFile&) = delete;
  GFile& operator=(const GFile&) = delete;

  // Opens the file, once per object.
  void Open(uint32_t flags);
  // Closes and opens again with new flags, keeping the position.
  void Reopen(uint32_t flags);
  // Up to n bytes at the position into out; 0 at the end of the file.
  int32_t Read(GBuffer& out, int32_t n);
  // All of data at the position; its length.
  int32_t Write(const GBuffer& data);
  void Seek(int64_t position);
  int64_t GetPosition();
  // -1 when the file does not exist.
  int64_t GetSize();
  void Close();

  const GPathName& Path() const { return path_; }
  bool IsOpen() const { return isOpen_; }
  bool IsWriteDeferred() const { return deferredWrite_; }
  bool IsSeekPending() const { return seekPending_; }
  uint32_t OpenFlags() const { return openFlags_; }

 private:
  void openHandle(uint32_t flags);
  int64_t querySize();
  int64_t tell();
  int32_t readHandle(GBuffer& out, int32_t n);
  void seekHandle(int64_t position);
  int32_t writeHandle(const GBuffer& data);

  pal::HANDLE handle_;
  GPathName path_;
  bool deferredWrite_ = false;
  uint32_t openFlags_ = 0;
  bool deleteOnClose_;
  bool isOpen_ = false;
  bool seekPending_ = false;
  int64_t position_ = 0;
  int64_t size_ = -1;
};

// A file shared by several readers: the count and the object in one block.
using GSharedFile = std::shared_ptr<GFile>;
inline GSharedFile MakeSharedFile(const GPathName& path, bool deleteOnClose) {
  return std::make_shared<GFile>(path, deleteOnClose);
}

}  // namespace foundation
