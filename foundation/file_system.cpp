/*
 * Carries out the path operations that touch the disk: creating, testing and deleting files and
 * folders, changing attributes and locating special folders. File calls made with a path go
 * through one replaceable delegate, whose default passes them to pal; folder locations are asked
 * of pal directly. A failed call leaves its reason in the thread's last error, which has to be
 * read before another system call can replace it. Expected outcomes, such as a missing file in an
 * existence test, become a plain false, and other errors become exceptions. The delegate and the
 * special folder cache are shared by all paths and are created on first use.
 */
#include "foundation/file_system.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/hash_map.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"
#include "pal/clock.h"
#include "pal/file_api.h"
#include "pal/known_folder.h"
#include "pal/module_file.h"
#include "pal/win_error.h"

namespace foundation {

namespace {

constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorPathNotFound = 3;
constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorFileExists = 80;
constexpr DWORD kErrorAlreadyExists = 183;

// Rights asked for when a file is made: the generic read and write rights of
// a file with DELETE and FILE_DELETE_CHILD, and without those two.
constexpr DWORD kCreateAccess = 0x1301DF;
constexpr DWORD kCreateAccessPlain = 0x12019F;
// With kCreateNew the system refuses a path that already exists, and with kOpenExisting it refuses
// one that does not, so neither can cut an existing file short.
constexpr DWORD kCreateNew = 1;
constexpr DWORD kOpenExisting = 3;

// The longest text the system's folder queries fill.
constexpr size_t kLongestSystemPath = 32766;

// Together these bound the wait after a deletion: 20 rounds of 50 ms, about one second.
constexpr int kDeleteWaits = 20;
constexpr DWORD kDeleteWaitMs = 50;

// The shell's error when a shell query fails.
constexpr int32_t kShellLinkClassNotRegistered = static_cast<int32_t>(0x80040154u);

const char* const kDebugFolderName = "MorlaneDebug";
const char* const kPrefsFolderName = "Morlane Prefs Folder";
const char* const kMakerFolderName = "Morlane";

// Windows reports 2 when the last component is missing and 3 when a folder on the way to it is.
// Both mean that nothing is at the path.
bool isNotFound(DWORD error) { return error == kErrorFileNotFound || error == kErrorPathNotFound; }

// Owns the installed delegate. Being a function's static, it is constructed at the first call, so
// other static objects may use the file layer while they are being initialized.
std::unique_ptr<PWin32FileSystemDelegate>& currentDelegate() {
  static std::unique_ptr<PWin32FileSystemDelegate> delegate;
  return delegate;
}

GHashMap<int32_t, GPathName>& specialFolders() {
  static GHashMap<int32_t, GPathName> cache;
  return cache;
}

GString nativeText(const std::string& text) { return GString(text.c_str(), GEncoding::UTF8()); }

// An empty parent stands for the current directory.
GPathName parentOrCurrent(const GPathName& path) {
  GPathName parent = path.GetParent();
  if (parent.IsEmpty()) parent.SetToCurrentDirectory();
  return parent;
}

// The file an attribute question is about: a shortcut's target when asked to
// follow it.
GPathName attributeTarget(const GPathName& path, bool followShortcut) {
  // IsShortcut asks the file system for attributes itself, so passing false for followShortcut
  // also spares that extra call.
  if (followShortcut && path.IsShortcut()) {
    GPathName target;
    target.ResolveShortcut(path);
    return target;
  }
  return path;
}

// Works out a folder without looking up the requested kind in the cache. A kind that no case names
// gives a default-constructed path rather than an error.
GPathName computeSpecialFolder(int32_t kind) {
  GPathName folder;
  switch (kind) {
    case kSpecialWindowsFolder:
      folder.SetToShellFolder(kShellFolderWindows);
      break;
    case kSpecialTempFolder:
      folder.SetToTempFolder();
      break;
    case kSpecialCommonAppData:
      folder.SetToShellFolder(kShellFolderCommonAppData);
      break;
    case kSpecialRoamingAppData:
    case kSpecialUserAppData:
      folder.SetToShellFolder(kShellFolderAppData);
      break;
    case kSpecialExecutableFile:
      folder.SetToExecutablePath();
      break;
    case kSpecialModuleFile:
      folder.SetToModulePath();
      break;
    case kSpecialSystemFolder:
      folder.SetToShellFolder(kShellFolderSystem);
      break;
    case kSpecialResourcesFolder:
      folder.SetToResourcesFolder();
      break;
    case kSpecialCMapFolder:
    case kSpecialFontMetricsFolder:
    case kSpecialLanguageFolder:
    case kSpecialColourProfileFolder:
    case kSpecialXmlFolder:
    case kSpecialArtworkFolder: {
      const char* name = kind == kSpecialCMapFolder            ? "CMap"
                         : kind == kSpecialFontMetricsFolder   ? "FontMetrics"
                         : kind == kSpecialLanguageFolder      ? "Lng"
                         : kind == kSpecialColourProfileFolder ? "ICC"
                         : kind == kSpecialXmlFolder           ? "xml"
                                                               : "Artwork";
      // The base comes through the cached lookup, so these six kinds share one resources folder.
      // With the program at C:\App\prog.exe the base is C:\App\Resources, and the language folder
      // becomes C:\App\Resources\Lng.
      folder = GPathName::GetSpecialFolder(kSpecialResourcesFolder);
      folder.AppendComponent(GString(name));
      break;
    }
    case kSpecialCommonPrefsFolder:
      folder.SetToShellFolder(kShellFolderCommonAppData);
      folder.AppendComponent(GString(kPrefsFolderName));
      break;
    case kSpecialUserPrefsFolder:
      folder.SetToShellFolder(kShellFolderAppData);
      folder.AppendComponent(GString(kPrefsFolderName));
      break;
    case kSpecialMakerFolder:
      folder = GPathName::GetSpecialFolder(kSpecialUserAppData);
      folder.AppendComponent(GString(kMakerFolderName));
      break;
    default:
      break;
  }
  return folder;
}

}  // namespace

// Delegate

BOOL PWin32FileSystemDefaultDelegate::MoveFile(const GPathName& existing, const GPathName& target) {
  return pal::MoveFile(existing.GetNativeText(), target.GetNativeText());
}

BOOL PWin32FileSystemDefaultDelegate::MoveFileEx(const GPathName& existing, const GPathName& target, DWORD flags) {
  return pal::MoveFileEx(existing.GetNativeText(), target.GetNativeText(), flags);
}

BOOL PWin32FileSystemDefaultDelegate::CopyFile(const GPathName& existing, const GPathName& target,
                                               bool failIfExists) {
  return pal::CopyFile(existing.GetNativeText(), target.GetNativeText(), failIfExists ? pal::TRUE : pal::FALSE);
}

BOOL PWin32FileSystemDefaultDelegate::DeleteFile(const GPathName& path) {
  return pal::DeleteFile(path.GetNativeText());
}

HANDLE PWin32FileSystemDefaultDelegate::CreateFile(const GPathName& path, DWORD access, DWORD shareMode,
                                                   DWORD disposition, DWORD flagsAndAttributes) {
  return pal::CreateFile(path.GetNativeText(), access, shareMode, disposition, flagsAndAttributes);
}

int32_t PWin32FileSystemDefaultDelegate::FileOperation(const GPathName& source, const GPathName& destination,
                                                       uint32_t operation, uint16_t flags) {
  (void)source, (void)destination, (void)operation, (void)flags;
  // The code is stored as the last error as well as returned, because callers may look in either
  // place after a failed delegate call.
  pal::SetLastError(pal::ERROR_NOT_SUPPORTED);
  return static_cast<int32_t>(pal::ERROR_NOT_SUPPORTED);
}

BOOL PWin32FileSystemDefaultDelegate::CreateDirectory(const GPathName& path) {
  return pal::CreateDirectory(path.GetNativeText());
}

BOOL PWin32FileSystemDefaultDelegate::RemoveDirectory(const GPathName& path) {
  return pal::RemoveDirectory(path.GetNativeText());
}

DWORD PWin32FileSystemDefaultDelegate::GetFileAttributes(const GPathName& path) {
  return pal::GetFileAttributes(path.GetNativeText());
}

BOOL PWin32FileSystemDefaultDelegate::SetFileAttributes(const GPathName& path, DWORD attributes) {
  return pal::SetFileAttributes(path.GetNativeText(), attributes);
}

// The pointer is borrowed and never null. It stays valid only until SetFileSystemDelegate installs
// something else, so it should not be kept beyond one operation.
PWin32FileSystemDelegate* GetFileSystemDelegate() {
  InstallDefaultFileSystemDelegate();
  return currentDelegate().get();
}

// The pointer must come from new and must not be the one already installed, since reset deletes
// the old object. After a null is passed, the next GetFileSystemDelegate call puts the default
// back.
void SetFileSystemDelegate(PWin32FileSystemDelegate* delegate) { currentDelegate().reset(delegate); }

void InstallDefaultFileSystemDelegate() {
  if (!currentDelegate()) currentDelegate() = std::make_unique<PWin32FileSystemDefaultDelegate>();
}

// Call this straight after the system call whose result it is given; another system call in
// between could change the error that gets reported.
void ThrowIfLastErrorOnFailure(BOOL result) {
  if (result == pal::FALSE) ThrowIfWin32Error(pal::GetLastError());
}

void ThrowIfBadHandle(HANDLE handle) {
  // Both values are tested because system calls differ: CreateFile signals failure with
  // INVALID_HANDLE_VALUE, while many others return null.
  if (handle == nullptr || handle == pal::INVALID_HANDLE_VALUE) ThrowIfWin32Error(pal::GetLastError());
}

void ClearSpecialFolderCache() { specialFolders().Clear(); }

// Creating files and folders

bool GPathName::CreateFile() const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const GPathName parent = parentOrCurrent(*this);
  // The whole missing chain of parents is made first, since the system does not create folders
  // when it creates a file. They remain even if creating the file then fails.
  if (!parent.FolderExists()) parent.createFolder(false);
  PWin32FileSystemDelegate* delegate = GetFileSystemDelegate();
  // Share mode 0 with kCreateNew makes the test for an existing file and the creation a single
  // step, so two callers cannot both be told that they made the file.
  HANDLE handle = delegate->CreateFile(*this, kCreateAccess, 0, kCreateNew, kAttributeNormal);
  // A user may be allowed to write in a folder but not to delete there. Only a refusal for lack of
  // rights is tried again, this time without the two deletion rights.
  if (handle == pal::INVALID_HANDLE_VALUE && pal::GetLastError() == kErrorAccessDenied)
    handle = delegate->CreateFile(*this, kCreateAccessPlain, 0, kCreateNew, kAttributeNormal);
  if (handle != pal::INVALID_HANDLE_VALUE && handle != nullptr) {
    // The handle served only to make the file, which is left empty; later use has to open it
    // again.
    ThrowIfLastErrorOnFailure(pal::CloseHandle(handle));
    return true;
  }
  const DWORD error = pal::GetLastError();
  // False means that this call made nothing. Something already at the path is the normal case, and
  // its content is untouched.
  if (error == kErrorFileExists || error == 0) return false;
  throw PWin32SystemException(error);
}

// True only when this call made the folder itself; false when it was already there.
bool GPathName::CreateFolder() const { return createFolder(true); }

// Makes missing parents from the top down by calling itself. For C:\a\b\c with only C:\a present,
// the call for c finds b missing and calls itself for b; that call finds a present and makes b,
// after which c is made. Only the outermost call checks for an absolute path here.
bool GPathName::createFolder(bool checkRelative) const {
  if (checkRelative) RequireAbsolute();
  GExceptionContextScope scope(*this);
  const GPathName parent = parentOrCurrent(*this);
  // A server or a share is never made.
  if (IsWithin(GPathName("//")) && CountComponents() <= 1) return false;
  if (!parent.FolderExists()) {
    // A path that is its own parent has nothing above it to make, so without this test the
    // recursion would never end.
    if (parent == *this) throw GSimpleException(kInvalidPathCode);
    parent.createFolder(false);
  }
  // Reached when such a topmost path does exist: there is nothing to create.
  if (*this == parent) return false;
  if (GetFileSystemDelegate()->CreateDirectory(*this)) return true;
  const DWORD error = pal::GetLastError();
  if (error == kErrorAlreadyExists) {
    // The same error covers two cases. A folder at the path, perhaps made by another process a
    // moment ago, is fine and gives false; a file in its place is an error, because the caller
    // cannot use it as a folder.
    if (FolderExists()) return false;
    throw PWin32SystemException(kErrorAlreadyExists);
  }
  if (error == 0) return false;
  throw PWin32SystemException(error);
}

// Existence

bool GPathName::FileExists() const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const DWORD attributes = GetFileSystemDelegate()->GetFileAttributes(*this);
  // Only a missing file or folder, or last error 0, counts as "does not exist". Other errors, such
  // as denied access, throw, so that a file which could not be examined is not reported as absent.
  if (attributes == kInvalidAttributes) {
    const DWORD error = pal::GetLastError();
    if (isNotFound(error) || error == 0) return false;
    throw PWin32SystemException(error);
  }
  // A folder has valid attributes too, but it is not a file.
  if ((attributes & kAttributeDirectory) != 0) return false;
  if (IsShortcutFile(attributes)) {
    try {
      GPathName target;
      target.ResolveShortcut(*this);
      return !target.FolderExists();
    } catch (const GException&) {
      return true;
    }
  }
  return true;
}

bool GPathName::FolderExists() const {
  // An empty path counts as existing, and the test has to precede RequireAbsolute.
  if (IsEmpty()) return true;
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const DWORD attributes = GetFileSystemDelegate()->GetFileAttributes(*this);
  if (attributes == kInvalidAttributes) {
    const DWORD error = pal::GetLastError();
    if (isNotFound(error) || error == 0) return false;
    throw PWin32SystemException(error);
  }
  if ((attributes & kAttributeDirectory) != 0) return true;
  if (IsShortcutFile(attributes)) {
    GPathName target;
    target.ResolveShortcut(*this);
    return target.FolderExists();
  }
  return false;
}

// For callers that want a plain answer: a relative path, and a failure that FolderExists would
// throw as a GException, both give false.
bool GPathName::FolderExistsNoThrow() const {
  if (IsRelative()) return false;
  try {
    return FolderExists();
  } catch (const GException&) {
    return false;
  }
}

// Tests by opening the file for reading with share mode 0, which fails while another opener holds
// it. Any failure to open counts as locked, so a missing file also gives true.
bool GPathName::IsLocked() const {
  RequireAbsolute();
  GPathName target = *this;
  if (IsShortcut()) target.ResolveShortcut(*this);
  HANDLE handle = GetFileSystemDelegate()->CreateFile(target, pal::GENERIC_READ, 0, kOpenExisting, kAttributeNormal);
  if (handle == pal::INVALID_HANDLE_VALUE || handle == nullptr) return true;
  // Closed at once, because while this handle is open nobody else can open the file.
  pal::CloseHandle(handle);
  return false;
}

// Shortcuts. The shell of this system has no shortcut files: a file named
// x.lnk is an ordinary file and is never followed.

bool GPathName::IsShortcut() const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const DWORD attributes = GetFileSystemDelegate()->GetFileAttributes(*this);
  if (attributes != kInvalidAttributes) return IsShortcutFile(attributes);
  const DWORD error = pal::GetLastError();
  if (isNotFound(error) || error == 0) return false;
  // A file with the extension sys whose attributes cannot be read is answered with false; for
  // other names the same error throws.
  if (GetExtension() == GString("sys")) return false;
  throw PWin32SystemException(error);
}

bool GPathName::IsShortcutFile(uint32_t attributes) const {
  (void)attributes;
  return false;
}

// The receiving path is emptied before the failure is raised, so it does not keep its old value.
// It must be a different object from shortcut, which would otherwise be emptied with it.
void GPathName::ResolveShortcut(const GPathName& shortcut) {
  shortcut.RequireAbsolute();
  GExceptionContextScope scope(shortcut);
  Clear();
  // No shell link class to load the shortcut with.
  ThrowIfFailedHResult(kShellLinkClassNotRegistered);
}

// Deleting and attributes

bool GPathName::Delete() const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  // FileExists is false for a folder as well, so this method does not remove folders: it returns
  // false for them, as it does for a missing file.
  if (!FileExists()) {
    if (!IsShortcut()) return false;
    GPathName target;
    target.ResolveShortcut(*this);
    if (target.FolderExists()) return false;
  }
  bool cleared = false;
  // Windows refuses to delete a read-only file, so the bit is cleared first and the change
  // remembered in order to undo it if the deletion fails.
  if (HasAttributes(kAttributeReadOnly, false)) {
    SetAttributes(kAttributeReadOnly, false, false);
    cleared = true;
  }
  PWin32FileSystemDelegate* delegate = GetFileSystemDelegate();
  if (!delegate->DeleteFile(*this)) {
    // Saved before the attribute is restored, since those calls set the last error themselves.
    const DWORD error = pal::GetLastError();
    if (cleared) {
      try {
        SetAttributes(kAttributeReadOnly, true, false);
      } catch (const GException&) {
        // The deletion's own error is the one to report.
      }
    }
    // The file may have vanished after the test above, for instance deleted by another process.
    // That is no failure, but this call did not delete it either.
    if (error == kErrorFileNotFound || error == 0) return false;
    throw PWin32SystemException(error);
  }
  // Windows may keep a deleted file's name until the last open handle to it is closed. Waiting for
  // the name to go lets the caller create a new file there; when the rounds run out the result is
  // still true.
  for (int wait = 0; wait < kDeleteWaits; ++wait) {
    if (delegate->GetFileAttributes(*this) == kInvalidAttributes && isNotFound(pal::GetLastError())) break;
    pal::Sleep(kDeleteWaitMs);
  }
  return true;
}

bool GPathName::HasAttributes(uint32_t mask, bool followShortcut) const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const GPathName target = attributeTarget(*this, followShortcut);
  const DWORD attributes = GetFileSystemDelegate()->GetFileAttributes(target);
  if (attributes == kInvalidAttributes) {
    ThrowIfWin32Error(pal::GetLastError());
    return false;
  }
  // One bit of the mask is enough. Unlike in the existence tests, a missing file throws above,
  // which is why Delete asks FileExists first.
  return (attributes & mask) != 0;
}

void GPathName::SetAttributes(uint32_t mask, bool set, bool followShortcut) const {
  RequireAbsolute();
  GExceptionContextScope scope(*this);
  const GPathName target = attributeTarget(*this, followShortcut);
  PWin32FileSystemDelegate* delegate = GetFileSystemDelegate();
  const DWORD attributes = delegate->GetFileAttributes(target);
  if (attributes == kInvalidAttributes) {
    ThrowIfWin32Error(pal::GetLastError());
    return;
  }
  // Only the bits in mask change. Clearing mask 0x1 in 0x21 gives 0x20; setting it in 0x21 gives
  // 0x21 again, and then nothing is written.
  const DWORD changed = set ? (attributes | mask) : (attributes & ~mask);
  if (changed != attributes) ThrowIfLastErrorOnFailure(delegate->SetFileAttributes(target, changed));
}

// Special folders

GPathName GPathName::GetSpecialFolder(int32_t kind) {
  // A hit returns a copy, so the caller may change its path without affecting the cache. An entry
  // keeps its first answer until ClearSpecialFolderCache, even if the system's setting changes.
  if (GPathName* cached = specialFolders().Find(kind)) return *cached;
  // This may call GetSpecialFolder again for a base folder and so insert another entry. The result
  // is stored only afterwards, and a computation that throws leaves no entry for this kind.
  GPathName folder = computeSpecialFolder(kind);
  specialFolders().Insert(kind, folder);
  return folder;
}

void GPathName::SetToShellFolder(int32_t folder) {
  std::string native;
  switch (folder) {
    case kShellFolderAppData:
      native = pal::getKnownFolder(pal::KnownFolder::RoamingAppData, true);
      break;
    case kShellFolderCommonAppData:
      // One user's machine-wide data: the data home stands in for it.
      native = pal::getKnownFolder(pal::KnownFolder::LocalAppData, true);
      break;
    case kShellFolderWindows:
      native = "C:\\Windows";
      break;
    case kShellFolderSystem:
      native = "C:\\Windows\\System32";
      break;
    default:
      break;
  }
  // Catches both an identifier that the switch does not know and a folder for which the system
  // gave no path.
  if (native.empty()) throw GSimpleException(kShellErrorCode);
  SetNativePath(nativeText(native));
}

void GPathName::SetToTempFolder() {
  const std::string native = pal::GetTempPath();
  // Without a usable answer the path is left empty and nothing is thrown, so callers have to test
  // for an empty path.
  if (native.empty() || native.size() >= kLongestSystemPath) {
    Clear();
    return;
  }
  SetNativePath(nativeText(native));
}

void GPathName::SetToCurrentDirectory() {
  const std::string native = pal::GetCurrentDirectory();
  if (native.empty() || native.size() >= kLongestSystemPath) {
    // Here the system's error is thrown, with the old path still in place; the path is emptied
    // only if the last error was 0.
    ThrowIfWin32Error(pal::GetLastError());
    Clear();
    return;
  }
  SetNativePath(nativeText(native));
}

void GPathName::SetToExecutablePath() {
  const std::string native = pal::moduleFileName();
  if (native.size() >= kLongestSystemPath) {
    Clear();
    return;
  }
  SetNativePath(nativeText(native));
}

// The library is linked into the program: its module is the executable.
void GPathName::SetToModulePath() { SetToExecutablePath(); }

// The folder lies beside the executable: C:\App\prog.exe first becomes C:\App and then
// C:\App\Resources.
void GPathName::SetToResourcesFolder() {
  SetToModulePath();
  *this = GetParent();
  AppendComponent(GString("Resources"));
}

void GPathName::SetToDebugFolder() {
  SetToTempFolder();
  // The empty test comes first because FileExists requires an absolute path. If the temp path
  // turns out to name a file, its last component is replaced, since nothing can lie below a file.
  if (!IsEmpty() && FileExists()) {
    SetFileName(GString(kDebugFolderName));
  } else {
    AppendComponent(GString(kDebugFolderName));
  }
}

// The folder-listing object

PWin32FileSystemIteratorImp::PWin32FileSystemIteratorImp() : find_(pal::INVALID_HANDLE_VALUE) {}

// Runs after the derived destructor has freed its own path. The search handle is closed only if
// one was opened.
PWin32FileSystemIteratorImp::~PWin32FileSystemIteratorImp() {
  state_ = 5;
  if (find_ != pal::INVALID_HANDLE_VALUE && find_ != nullptr) pal::FindClose(find_);
}

GFileSystemIterator::~GFileSystemIterator() {
  state_ = 5;
  delete ownedPath_;
}

}  // namespace foundation
