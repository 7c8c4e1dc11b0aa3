#pragma once
// The registry of the file kinds the library knows: each kind with its
// extension and a localized description (the kind number is the
// description's string number). Filled at library start, emptied at its end.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/strings.h"

namespace foundation {

struct FileKindRecord {
  int32_t kind;
  GString extension;
  int32_t index;
};

// Makes a record and adds it; an extension already known (without regard
// to case) stays found as its first record.
void RegisterFileKind(int32_t kind, GString extension, int32_t index);
void ClearFileKinds();
// The records in registration order.
const GArray<FileKindRecord*>& FileKinds();
// The first record of an extension, in any case; null when unknown.
const FileKindRecord* FindFileKind(const GString& extension);
// Library start: the descriptions for "enUS", then the kinds.
void RegisterBuiltInFileKinds();

// The platform's descriptions of file extensions.
class GFileTypeImp {
 public:
  virtual ~GFileTypeImp() = default;
  // True and the description when the platform knows the extension (no
  // dot); false otherwise, the output untouched.
  virtual bool GetTypeName(const GString& extension, GString& description) = 0;
};

// Reads the classes root of the registry: the extension's key gives the
// class name, the class's key its description (each a text of at most 100
// bytes).
class PWinFileTypeImp : public GFileTypeImp {
 public:
  bool GetTypeName(const GString& extension, GString& description) override;
};

// The file-type service, there between GPlatformInit and GPlatformTerminate;
// null outside. Installing one destroys the one it replaces.
GFileTypeImp* GetFileTypeService();
void SetFileTypeService(GFileTypeImp* service);

}  // namespace foundation
