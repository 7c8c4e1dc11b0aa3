#pragma once
// The file layer of the foundation library: the replaceable object through
// which every question to the file system passes (tests install one that
// answers the errors they need), the helpers that turn failed calls into
// exceptions, and the special folder cache. The GPathName operations that
// use them are declared in path_name.h.
#include <cstdint>

#include "foundation/path_name.h"
#include "pal/win_types.h"

namespace foundation {

using pal::BOOL;
using pal::DWORD;
using pal::HANDLE;

// Attribute bits and results of the delegate's attribute calls.
inline constexpr DWORD kAttributeReadOnly = 0x1;
inline constexpr DWORD kAttributeDirectory = 0x10;
inline constexpr DWORD kAttributeNormal = 0x80;
inline constexpr DWORD kInvalidAttributes = 0xFFFFFFFFu;
inline constexpr DWORD kMoveReplaceExisting = 0x1;

// Every call the file layer makes to the system with a path. Each operation
// sets the thread's last error (pal/win_error.h) on failure.
class PWin32FileSystemDelegate {
 public:
  virtual ~PWin32FileSystemDelegate() = default;
  virtual BOOL MoveFile(const GPathName& existing, const GPathName& target) = 0;
  virtual BOOL MoveFileEx(const GPathName& existing, const GPathName& target, DWORD flags) = 0;
  virtual BOOL CopyFile(const GPathName& existing, const GPathName& target, bool failIfExists) = 0;
  virtual BOOL DeleteFile(const GPathName& path) = 0;
  virtual HANDLE CreateFile(const GPathName& path, DWORD access, DWORD shareMode, DWORD disposition,
                            DWORD flagsAndAttributes) = 0;
  // The shell's file operation; 0 on success, otherwise the shell's error.
  virtual int32_t FileOperation(const GPathName& source, const GPathName& destination, uint32_t operation,
                                uint16_t flags) = 0;
  virtual BOOL CreateDirectory(const GPathName& path) = 0;
  virtual BOOL RemoveDirectory(const GPathName& path) = 0;
  // kInvalidAttributes on failure.
  virtual DWORD GetFileAttributes(const GPathName& path) = 0;
  virtual BOOL SetFileAttributes(const GPathName& path, DWORD attributes) = 0;
};

// The system's own calls (pal), given the native path of each argument.
// The shell's file operations do not exist here: FileOperation fails with
// ERROR_NOT_SUPPORTED and does nothing.
class PWin32FileSystemDefaultDelegate : public PWin32FileSystemDelegate {
 public:
  BOOL MoveFile(const GPathName& existing, const GPathName& target) override;
  BOOL MoveFileEx(const GPathName& existing, const GPathName& target, DWORD flags) override;
  BOOL CopyFile(const GPathName& existing, const GPathName& target, bool failIfExists) override;
  BOOL DeleteFile(const GPathName& path) override;
  HANDLE CreateFile(const GPathName& path, DWORD access, DWORD shareMode, DWORD disposition,
                    DWORD flagsAndAttributes) override;
  int32_t FileOperation(const GPathName& source, const GPathName& destination, uint32_t operation,
                        uint16_t flags) override;
  BOOL CreateDirectory(const GPathName& path) override;
  BOOL RemoveDirectory(const GPathName& path) override;
  DWORD GetFileAttributes(const GPathName& path) override;
  BOOL SetFileAttributes(const GPathName& path, DWORD attributes) override;
};

// The current delegate; the default one is installed on first use when none
// is current.
PWin32FileSystemDelegate* GetFileSystemDelegate();
// Installs the delegate (owned from now on), or none, destroying the one it
// replaces.
void SetFileSystemDelegate(PWin32FileSystemDelegate* delegate);
// Installs the default delegate when none is current.
void InstallDefaultFileSystemDelegate();

// A failed call (FALSE) with a non-zero last error throws
// PWin32SystemException; with last error 0 it passes.
void ThrowIfLastErrorOnFailure(BOOL result);
// A null or invalid handle: the same.
void ThrowIfBadHandle(HANDLE handle);

// Empties the special folder cache (library shut-down).
void ClearSpecialFolderCache();

// The folder-listing object: only made and destroyed in this system.
class PWin32FileSystemIteratorImp {
 public:
  PWin32FileSystemIteratorImp();
  virtual ~PWin32FileSystemIteratorImp();
  PWin32FileSystemIteratorImp(const PWin32FileSystemIteratorImp&) = delete;
  PWin32FileSystemIteratorImp& operator=(const PWin32FileSystemIteratorImp&) = delete;

  int32_t State() const { return state_; }

 protected:
  int32_t state_ = 5;
  GPathName folder_;
  HANDLE find_;
  int32_t counters_[2] = {0, 0};
};

class GFileSystemIterator : public PWin32FileSystemIteratorImp {
 public:
  GFileSystemIterator() = default;
  ~GFileSystemIterator() override;

 private:
  GPathName* ownedPath_ = nullptr;
};

}  // namespace foundation
