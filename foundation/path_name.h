#pragma once
// GPathName: a file or folder path kept in one generic text form, "/" the
// only separator, normalised every time it is set, so that two spellings of
// one place compare equal and the queries (parent, file name, extension)
// work on plain text. Roots: a drive (C:), a server (//server), a volume
// name ending in ":" (Work:), and on this system the POSIX root: a path that
// starts with a single "/" is absolute and its native form is the POSIX
// path itself. Character rules work on the UTF-16 units of the text.
//
// The operations that ask the file system or change it are declared here
// and live in file_system.cpp; the text operations touch nothing on disk.
#include <cstdint>
#include <string>

#include "foundation/strings.h"

namespace foundation {

class GPathName;

// The interface every path implementation answers.
class GPathNameCommonInterface {
 public:
  virtual ~GPathNameCommonInterface() = default;
  // Takes a generic path text and normalises it.
  virtual void SetPath(GString path) = 0;
  // A copy of the generic text.
  virtual GString GetPath() const = 0;
  // A generic text in native form ("\" separators; a POSIX path unchanged).
  virtual void ToNative(const GString& input, GString& output) const = 0;
  // A native text (long-path prefixes and "\" separators) in generic form.
  virtual void FromNative(const GString& input, GString& output) const = 0;

 protected:
  GPathNameCommonInterface() = default;
  GPathNameCommonInterface(const GPathNameCommonInterface&) = default;
  GPathNameCommonInterface& operator=(const GPathNameCommonInterface&) = default;
};

// The platform part: owns the text and carries the root, native and
// long-path rules.
class PWin32PathNameImp : public virtual GPathNameCommonInterface {
 public:
  // Root name: a drive (2 units), a server ("//" and the units up to the
  // next "/"), or a whole path of two or more units ending in ":".
  int32_t GetRootNameLength() const;
  // The "/" right after the root name, or a leading single "/".
  bool HasRootSeparator() const;
  // Relative unless it has a drive, starts with "/" or ends with ":".
  bool IsRelative() const;
  // The native text, with the long-path prefix from 247 units on (drive and
  // server forms; a POSIX path never takes one).
  GString GetLongNativePath() const;

  void ToNative(const GString& input, GString& output) const override;
  void FromNative(const GString& input, GString& output) const override;

 protected:
  PWin32PathNameImp() = default;
  PWin32PathNameImp(const PWin32PathNameImp&) = default;
  PWin32PathNameImp& operator=(const PWin32PathNameImp&) = default;

  // Units of the text; converts it in place to UTF-16 first.
  int32_t unitCount() const;
  uint16_t unitAt(int32_t index) const;

  mutable GString path_;
};

class GPathName : public PWin32PathNameImp, public virtual GPathNameCommonInterface {
 public:
  GPathName() = default;
  GPathName(const GPathName& other);
  GPathName(GPathName&& other) noexcept;
  // The text as a generic path, normalised.
  explicit GPathName(GString path);
  // Narrow text in ASCII, generic form expected, normalised.
  explicit GPathName(const char* path);
  // The base with the relative path appended (GSimpleException 40066 when
  // it is not relative).
  GPathName(const GPathName& base, const GPathName& relative);
  GPathName& operator=(const GPathName& other);
  GPathName& operator=(GPathName&& other) noexcept;
  ~GPathName() override;

  void SetPath(GString path) override;
  GString GetPath() const override;
  void SetNativePath(const GString& native);
  GString GetNativePath() const;
  // The native text as UTF-8, the form the platform layer takes.
  std::string GetNativeText() const;

  bool IsEmpty() const { return path_.Length() == 0; }
  void Clear() { path_.Clear(); }
  // GSimpleException 40068 for a relative path.
  void RequireAbsolute() const;

  // Index of the first unit of the last component; -1 when there is none
  // (a root alone, or nothing).
  int32_t GetLastComponentStart() const;
  GPathName GetParent() const;
  // The last component in native form; empty when there is none.
  GString GetFileName() const;
  GString GetExtension() const;
  GString GetBaseName() const;
  void SetFileName(const GString& nativeName);
  void SetExtension(const GString& extension);
  void AppendComponent(const GString& text);
  void Append(const GPathName& relative);
  int32_t CountComponents() const;
  // Equal when the texts are equal after lower-casing.
  bool operator==(const GPathName& other) const;
  bool operator!=(const GPathName& other) const { return !(*this == other); }
  // True when this path equals other or lies inside it.
  bool IsWithin(const GPathName& other) const;

  // Normalises the text; rewrites it only when a rule changed something.
  void Normalize();

  // File system (file_system.cpp). All but FolderExistsNoThrow,
  // GetSpecialFolder and SetToDebugFolder refuse a relative path first.
  bool CreateFile() const;
  bool CreateFolder() const;
  bool FileExists() const;
  bool FolderExists() const;
  bool FolderExistsNoThrow() const;
  bool IsLocked() const;
  bool IsShortcut() const;
  void ResolveShortcut(const GPathName& shortcut);
  bool Delete() const;
  static GPathName GetSpecialFolder(int32_t kind);
  void SetToDebugFolder();

  bool HasAttributes(uint32_t mask, bool followShortcut) const;
  void SetAttributes(uint32_t mask, bool set, bool followShortcut) const;
  bool IsShortcutFile(uint32_t attributes) const;
  void SetToCurrentDirectory();
  void SetToTempFolder();
  void SetToExecutablePath();
  void SetToModulePath();
  void SetToResourcesFolder();
  void SetToShellFolder(int32_t folder);

 private:
  bool createFolder(bool checkRelative) const;
};

// Special folder kinds of GPathName::GetSpecialFolder.
inline constexpr int32_t kSpecialWindowsFolder = -1;
inline constexpr int32_t kSpecialTempFolder = -2;
inline constexpr int32_t kSpecialCommonAppData = -3;
inline constexpr int32_t kSpecialRoamingAppData = -4;
inline constexpr int32_t kSpecialExecutableFile = -5;
inline constexpr int32_t kSpecialModuleFile = -6;
inline constexpr int32_t kSpecialSystemFolder = -7;
inline constexpr int32_t kSpecialUserAppData = -8;
inline constexpr int32_t kSpecialCMapFolder = 7;
inline constexpr int32_t kSpecialResourcesFolder = 11;
inline constexpr int32_t kSpecialFontMetricsFolder = 21;
inline constexpr int32_t kSpecialLanguageFolder = 22;
inline constexpr int32_t kSpecialColourProfileFolder = 23;
inline constexpr int32_t kSpecialCommonPrefsFolder = 33;
inline constexpr int32_t kSpecialUserPrefsFolder = 35;
inline constexpr int32_t kSpecialXmlFolder = 52;
inline constexpr int32_t kSpecialMakerFolder = 53;
inline constexpr int32_t kSpecialArtworkFolder = 54;

// Shell folder numbers the special folders are built on.
inline constexpr int32_t kShellFolderAppData = 26;
inline constexpr int32_t kShellFolderCommonAppData = 35;
inline constexpr int32_t kShellFolderWindows = 36;
inline constexpr int32_t kShellFolderSystem = 37;

}  // namespace foundation
