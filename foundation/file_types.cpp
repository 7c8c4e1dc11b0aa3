// The file-kind registry and the library's table of kinds.
#include "foundation/file_types.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/buffer.h"
#include "foundation/hash_map.h"
#include "foundation/registry_key.h"
#include "foundation/string_tables.h"

namespace foundation {

namespace {

// This list owns the records, in order of registration. The map below only points to them, so a
// record must not be deleted while the map can still be searched. Both stay null until the first
// registration.
GArray<FileKindRecord*>* gKinds = nullptr;
GHashMap<GBuffer, FileKindRecord*>* gByExtension = nullptr;

// Lower-case UTF-8 is the form of every key in the map. Registration and lookup both pass through
// here, so "PDF" and "pdf" meet at the same entry.
GBuffer extensionKey(const GString& extension) {
  GString lower(extension);
  lower.ToLower();
  return lower.EncodeTo(GEncoding::UTF8());
}

// The numbers are text identifiers and the same range that the kind table below uses. Some, such
// as 7205, have a text but no extension there.
const GStringRow kFileKindTexts[] = {
    {7000, "PDF Document"},
    {7001, "PostScript File"},
    {7002, "Encapsulated PostScript File"},
    {7003, "Illustration File"},
    {7004, "TIFF Image"},
    {7005, "JPEG Image"},
    {7006, "PNG Image"},
    {7007, "BMP Image"},
    {7008, "GIF Image"},
    {7009, "Scalable Vector Graphics"},
    {7010, "Design File"},
    {7011, "Design Workspace"},
    {7012, "Canvas File"},
    {7013, "Scene File"},
    {7014, "Die Layout"},
    {7015, "Stripping Tool File"},
    {7016, "Plot File"},
    {7017, "HPGL Plot File"},
    {7018, "DXF Drawing"},
    {7019, "DDES Exchange File"},
    {7020, "Preferences File"},
    {7021, "Settings File"},
    {7022, "Language Settings File"},
    {7023, "String Table File"},
    {7024, "Log File"},
    {7025, "Text File"},
    {7026, "XML File"},
    {7027, "JSON File"},
    {7028, "Job Ticket"},
    {7029, "Package Archive"},
    {7200, "TrueType Font"},
    {7201, "OpenType Font"},
    {7202, "Type 1 Font"},
    {7203, "Type 1 Font Metrics"},
    {7204, "Font Collection"},
    {7205, "Bitmap Font"},
    {7206, "Font Encoding File"},
    {7207, "Color Profile"},
    {7208, "Color Table"},
    {7209, "Ink Book"},
    {7210, "Separation File"},
    {7211, "Trapping Settings"},
    {7212, "Imposition Layout"},
    {7213, "Mark Template"},
    {7214, "Barcode Template"},
    {7215, "Proof File"},
    {7216, "Plate File"},
    {7217, "Screening Settings"},
    {7218, "Calibration File"},
    {7219, "Device Settings"},
    {7220, "Output Template"},
    {7221, "Workflow Template"},
    {7222, "Archive File"},
    {7223, "Compressed Archive"},
    {7224, "Backup File"},
    {7225, "Temporary File"},
    {7226, "Script File"},
    {7227, "Macro File"},
    {7228, "Report File"},
    {7229, "Help File"},
    {7230, "Library File"},
    {7231, "Symbol Library"},
    {7232, "Line Type Table"},
    {7233, "Pattern File"},
    {7234, "Board Table"},
    {7235, "Material Table"},
    {7236, "Knife Table"},
};

// One constant row of the built-in table. The extension is written without its dot, as
// FindFileKind expects it.
struct FileKindRow {
  int32_t kind;
  const char* extension;
  int32_t index;
};

// A kind may have several extensions: 7004 appears for both tif and tiff. The index is not the
// row's position, as it goes from 22 for dds to 24 for prefs, so it has to be read from the field.
const FileKindRow kFileKinds[] = {
    {7000, "pdf", 1},
    {7001, "ps", 2},
    {7002, "eps", 3},
    {7003, "ai", 4},
    {7004, "tif", 5},
    {7004, "tiff", 6},
    {7005, "jpg", 7},
    {7005, "jpeg", 8},
    {7006, "png", 9},
    {7007, "bmp", 10},
    {7008, "gif", 11},
    {7009, "svg", 12},
    {7010, "xrq", 13},
    {7011, "xws", 14},
    {7012, "xcv", 15},
    {7013, "x3d", 16},
    {7014, "dlo", 17},
    {7015, "stp", 18},
    {7016, "plt", 19},
    {7017, "hpgl", 20},
    {7018, "dxf", 21},
    {7019, "dds", 22},
    {7020, "prefs", 24},
    {7021, "ini", 25},
    {7022, "lst", 26},
    {7023, "lng", 27},
    {7024, "log", 28},
    {7025, "txt", 29},
    {7026, "xml", 30},
    {7027, "json", 31},
    {7028, "jdf", 32},
    {7029, "zip", 33},
    {7200, "ttf", 34},
    {7201, "otf", 35},
    {7202, "pfb", 36},
    {7203, "afm", 37},
    {7204, "ttc", 38},
    {7207, "icc", 39},
    {7208, "ctb", 40},
    {7220, "bak", 41},
    {7221, "tmp", 42},
    {7226, "hlp", 43},
    {7232, "ltt", 44},
    {7234, "brd", 45},
    {7236, "knf", 46},
};

}  // namespace

// Adds a record to the list in every case but to the map only for a new extension, so for lookups
// the first registration wins.
void RegisterFileKind(int32_t kind, GString extension, int32_t index) {
  if (!gKinds) gKinds = new GArray<FileKindRecord*>();
  if (!gByExtension) gByExtension = new GHashMap<GBuffer, FileKindRecord*>();
  auto* record = new FileKindRecord{kind, std::move(extension), index};
  try {
    gKinds->Append(record);
  } catch (...) {
    // Until Append succeeds nothing else owns the record, so it is freed here before the error
    // goes on.
    delete record;
    throw;
  }
  // Taken from the record, because the parameter was moved from above.
  const GBuffer key = extensionKey(record->extension);
  if (!gByExtension->Find(key)) gByExtension->Insert(key, record);
}

// The map goes first because it only borrows the records, then the records, then their list.
// Resetting both pointers to null lets registration start afresh. Records and lists handed out
// earlier are no longer valid afterwards.
void ClearFileKinds() {
  delete gByExtension;
  gByExtension = nullptr;
  if (gKinds) {
    for (int32_t i = gKinds->Count() - 1; i >= 0; --i) delete (*gKinds)[i];
    delete gKinds;
    gKinds = nullptr;
  }
}

// Before any registration this gives a permanent empty list, so callers need no null test.
const GArray<FileKindRecord*>& FileKinds() {
  static const GArray<FileKindRecord*> none;
  return gKinds ? *gKinds : none;
}

// Null means an unknown extension or nothing registered yet. "TIFF" is looked up as "tiff" and
// gives kind 7004 with index 6. The record remains owned by the registry.
const FileKindRecord* FindFileKind(const GString& extension) {
  if (!gByExtension) return nullptr;
  FileKindRecord* const* found = gByExtension->Find(extensionKey(extension));
  return found ? *found : nullptr;
}

void RegisterBuiltInFileKinds() {
  GStringTables::Register(GBuffer("enUS"), "WinAnsiEncoding", kFileKindTexts,
                          sizeof kFileKindTexts / sizeof kFileKindTexts[0], false);
  constexpr int32_t kCount = sizeof kFileKinds / sizeof kFileKinds[0];
  // Created here rather than left to RegisterFileKind, because room for the 45 rows is set aside
  // before the first one is added.
  if (!gKinds) gKinds = new GArray<FileKindRecord*>();
  if (!gByExtension) gByExtension = new GHashMap<GBuffer, FileKindRecord*>();
  gKinds->Reserve(kCount);
  gByExtension->Rehash(kCount);
  for (const FileKindRow& row : kFileKinds)
    RegisterFileKind(row.kind, GString(row.extension, GEncoding::ASCII()), row.index);
}

namespace {

// Holds the installed service and owns it. No default is made here, so it is null until
// SetFileTypeService is called.
std::unique_ptr<GFileTypeImp>& fileTypeService() {
  static std::unique_ptr<GFileTypeImp> service;
  return service;
}

// The default text of a key below the classes root, when it is a plain
// text (REG_SZ) of at most 100 bytes.
bool classesDefaultText(const GString& keyName, GString& out) {
  const PWin32RegistryKey key(pal::HKEY_CLASSES_ROOT, keyName, pal::KEY_READ);
  if (!key.IsOpen()) return false;
  uint32_t type = 0;
  uint32_t size = 0;
  // Passing no buffer asks only for the type and size, so a value of another type is turned down
  // before its text is read.
  if (!key.QueryValue(GString(), &type, nullptr, &size) || type != pal::REG_SZ) return false;
  return key.QueryString(GString(), out, 100);
}

}  // namespace

// Follows two steps in the registry: the key ".txt" might hold the class name "txtfile", and the
// key "txtfile" then holds the description. The caller's description is written only when both
// steps succeed.
bool PWinFileTypeImp::GetTypeName(const GString& extension, GString& description) {
  GString className;
  if (!classesDefaultText(GString::Concat(GString("."), extension), className)) return false;
  GString text;
  if (!classesDefaultText(className, text)) return false;
  description = text;
  return true;
}

// The result may be null and stays owned here.
GFileTypeImp* GetFileTypeService() { return fileTypeService().get(); }

// Takes ownership and destroys the previous service, so pointers obtained from GetFileTypeService
// before this call must no longer be used.
void SetFileTypeService(GFileTypeImp* service) { fileTypeService().reset(service); }

}  // namespace foundation
