/*
 * Reads and writes one file through a system handle, keeping position and size cached so that few
 * system calls are needed. Seek only records a position, and the next Read or Write moves the
 * handle there. A file opened for plain reading and writing starts with a read-only handle, which
 * the first Write replaces through Reopen. In both caches -1 means unknown. The operations that
 * reach the system put the path on the exception context stack, so a failure names the file.
 */
#include "foundation/file.h"

#include <cstdint>

#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "pal/file_api.h"
#include "pal/win_error.h"

namespace foundation {

namespace {

constexpr pal::DWORD kShareRead = 1;
constexpr pal::DWORD kShareWrite = 2;
constexpr pal::DWORD kShareReadWrite = 3;
constexpr pal::DWORD kDispositionOpenExisting = 3;
constexpr pal::DWORD kOpenAlways = 4;
constexpr pal::DWORD kCreateAlways = 2;

// Read and write without open always, create always or share writing: the
// write access waits for the first write.
constexpr uint32_t kDeferMask = 0x2F;
constexpr uint32_t kDeferredFlags = kFileRead | kFileWrite;

// Both values count as no handle: CreateFile reports failure with INVALID_HANDLE_VALUE, not with
// null.
bool isValidHandle(pal::HANDLE handle) { return handle != nullptr && handle != pal::INVALID_HANDLE_VALUE; }

}  // namespace

GFile::GFile(const GPathName& path, bool deleteOnClose)
    : handle_(pal::INVALID_HANDLE_VALUE), path_(path), deleteOnClose_(deleteOnClose) {}

GFile::~GFile() {
  try {
    // The close comes before the delete because the handle was opened without delete sharing, and
    // Windows refuses to delete a file held that way.
    Close();
  } catch (const GException&) {
    // Nothing is left to report a failed close to.
  }
  if (deleteOnClose_) {
    try {
      path_.Delete();
    } catch (const GException&) {
      // The file stays; the owner is gone.
    }
  }
}

void GFile::Open(uint32_t flags) {
  if (isOpen_) return;
  GExceptionContextScope scope(path_);
  // Kept in full even when the write access is deferred, since Write passes them to Reopen.
  openFlags_ = flags;
  deferredWrite_ = (flags & kDeferMask) == kDeferredFlags;
  openHandle(deferredWrite_ ? kFileRead : flags);
  // Set only once openHandle has returned, so that Open can be tried again after it throws.
  isOpen_ = true;
}

void GFile::Reopen(uint32_t flags) {
  GExceptionContextScope scope(path_);
  // The old handle shares reading only when the write is deferred, so opening for writing beside
  // it would be refused.
  Close();
  openHandle(flags);
  if (position_ == -1) {
    position_ = 0;
  } else if (position_ != 0) {
    // A new handle starts at 0. After 100 bytes read, the first Write reopens the file and must
    // seek back to 100.
    seekPending_ = true;
  }
}

void GFile::Seek(int64_t position) {
  if (position == position_) return;
  position_ = position;
  seekPending_ = true;
}

int64_t GFile::GetPosition() {
  if (position_ == -1) {
    GExceptionContextScope scope(path_);
    position_ = tell();
  }
  return position_;
}

int64_t GFile::GetSize() {
  if (size_ == -1) {
    GExceptionContextScope scope(path_);
    // For a missing file this stays -1, so the next call asks again.
    size_ = querySize();
  }
  return size_;
}

int32_t GFile::Read(GBuffer& out, int32_t n) {
  out.Clear();
  if (n <= 0) return 0;
  GExceptionContextScope scope(path_);
  if (seekPending_) {
    seekHandle(position_);
    seekPending_ = false;
  }
  const int32_t read = readHandle(out, n);
  // An unknown position is asked for after the read, so it already includes the bytes. A known one
  // is advanced: at 100, with 20 of 50 requested bytes left, it becomes 120.
  position_ = position_ == -1 ? tell() : position_ + read;
  return read;
}

int32_t GFile::Write(const GBuffer& data) {
  GExceptionContextScope scope(path_);
  if (deferredWrite_) {
    // Happens even for empty data, so a refused write access shows here. If it throws, the
    // deferral stands and the next Write tries again.
    Reopen(openFlags_);
    deferredWrite_ = false;
  }
  if (data.Length() == 0) return 0;
  if (seekPending_) {
    seekHandle(position_);
    seekPending_ = false;
  }
  const int32_t written = writeHandle(data);
  position_ = position_ == -1 ? tell() : position_ + written;
  // Only growth changes the cached size: 20 bytes written at 90 of 100 make it 110, while
  // overwriting inside the file leaves it.
  if (size_ != -1 && size_ < position_) size_ = position_;
  return written;
}

void GFile::Close() {
  if (!isValidHandle(handle_)) return;
  const pal::HANDLE handle = handle_;
  // Forgotten before the call, so that a failed close is not repeated on the same handle by the
  // destructor.
  handle_ = pal::INVALID_HANDLE_VALUE;
  ThrowIfLastErrorOnFailure(pal::CloseHandle(handle));
}

// The system side

void GFile::openHandle(uint32_t flags) {
  // A relative path would name a file in whatever folder is current.
  path_.RequireAbsolute();
  pal::DWORD access = 0;
  if ((flags & kFileRead) != 0) access |= pal::GENERIC_READ;
  if ((flags & kFileWrite) != 0) access |= pal::GENERIC_WRITE;
  pal::DWORD disposition = kDispositionOpenExisting;
  if ((flags & kFileOpenAlways) != 0) {
    // CreateFile makes a file but no folders, so the parent has to exist first.
    const GPathName parent = path_.GetParent();
    if (!parent.FolderExists()) parent.CreateFolder();
    disposition = kOpenAlways;
  }
  if ((flags & kFileCreateAlways) != 0) disposition = kCreateAlways;
  pal::DWORD share = kShareRead;
  if ((flags & kFileShareWrite) != 0) share = (flags & kFileShareReadWrite) != 0 ? kShareReadWrite : kShareWrite;
  PWin32FileSystemDelegate* delegate = GetFileSystemDelegate();
  // An existing file's attributes are passed back because Windows refuses to recreate a hidden or
  // system file without them. The invalid marker is no attribute set and is replaced.
  pal::DWORD attributes = delegate->GetFileAttributes(path_);
  if (attributes == kInvalidAttributes) attributes = kAttributeNormal;
  if ((flags & kFileWriteThrough) != 0) attributes |= pal::FILE_FLAG_WRITE_THROUGH;
  if ((flags & kFileNoFollow) != 0) attributes |= pal::FILE_FLAG_OPEN_REPARSE_POINT;
  const pal::HANDLE handle = delegate->CreateFile(path_, access, share, disposition, attributes);
  if (!isValidHandle(handle)) {
    ThrowIfWin32Error(pal::GetLastError());
    return;
  }
  if (isValidHandle(handle_)) {
    const pal::HANDLE old = handle_;
    // The new handle is stored before the old one is closed, so a failing close does not lose it.
    handle_ = handle;
    ThrowIfLastErrorOnFailure(pal::CloseHandle(old));
    return;
  }
  handle_ = handle;
}

int64_t GFile::querySize() {
  if (isValidHandle(handle_)) {
    pal::LONGLONG size = 0;
    ThrowIfLastErrorOnFailure(pal::GetFileSizeEx(handle_, &size));
    return size;
  }
  // Asked of the folder entry; a name is never read as a pattern.
  pal::FileStatus status;
  if (!pal::GetFileStatus(path_.GetNativeText(), status)) return -1;
  return status.directory ? 0 : status.size;
}

int64_t GFile::tell() {
  pal::LONGLONG position = 0;
  // Moving by 0 from the current place changes nothing and reports the position.
  ThrowIfLastErrorOnFailure(pal::SetFilePointerEx(handle_, 0, &position, pal::FILE_CURRENT));
  return position;
}

void GFile::seekHandle(int64_t position) {
  ThrowIfLastErrorOnFailure(pal::SetFilePointerEx(handle_, position, nullptr, pal::FILE_BEGIN));
}

int32_t GFile::readHandle(GBuffer& out, int32_t n) {
  // Room is made before Data is taken, and the length is then cut to what arrived: at the end of
  // the file that is 0, without an error.
  out.Reserve(n);
  pal::DWORD read = 0;
  ThrowIfLastErrorOnFailure(pal::ReadFile(handle_, out.Data(), static_cast<pal::DWORD>(n), &read));
  out.SetLength(static_cast<int32_t>(read));
  return static_cast<int32_t>(read);
}

int32_t GFile::writeHandle(const GBuffer& data) {
  pal::DWORD written = 0;
  ThrowIfLastErrorOnFailure(pal::WriteFile(handle_, data.Data(), static_cast<pal::DWORD>(data.Length()), &written));
  return data.Length();
}

}  // namespace foundation
