#pragma once
// Reading a native workspace file: the open (with the search over the
// workspace folders of the search path), the page-1 header check, the
// reading state of the open file, the readers of stored-variable records at
// the workspace cursor, and the close. One workspace file is read at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "platform/search_path.h"

namespace engine {

struct Item;

// Start and end positions of one section; start == end is an empty section.
struct SectionSpan {
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool empty() const { return start >= end; }
};

// The reading state of one open workspace file.
struct WorkspaceFile {
  std::uint8_t fileCode = 0;
  std::int16_t formatKind = 0;
  std::uint16_t formatVersion = 0;
  std::uint8_t formatLevel = 0;  // 0, or 1..4 for the highest 3D section present
  std::uint8_t oldPlatform = 0;  // "AIX" in bytes 7..9 of an old file
  std::uint8_t open = 0;
  std::uint8_t skipImages = 0;
  std::uint8_t hasExternalSectionNames = 0;
  Item* itemScratch = nullptr;  // the readers' scratch list, freed on close

  // Sections of the design being read, by entry number.
  std::array<SectionSpan, kHighestEntry + 1> sections{};
  std::int32_t imageReadPosition = 0;     // within section 16
  std::int32_t embeddedReadPosition = 0;  // within section 22

  WorkspaceFile() = default;
  WorkspaceFile(const WorkspaceFile&) = delete;
  WorkspaceFile& operator=(const WorkspaceFile&) = delete;
  ~WorkspaceFile();
};

// An embedded one-up design named in the design directory.
struct OneUpDesign {
  std::string name;
  std::int32_t tablePosition = 0;
};
inline constexpr int kMaxOneUps = 100;

// What the caller of a restore passes and keeps across it.
struct RestoreOptions {
  std::string fileName;
  std::int32_t cachedCodePage = 0;
  std::string designName;  // empty for the main design
  std::int32_t oneUpCount = 0;
  std::vector<OneUpDesign> oneUps;  // at most kMaxOneUps
};

// Opens a workspace file by name (searching the workspace folders of the
// search path for a relative name when search is set) or through a caller's
// stream, makes its WorkspaceFile and checks the header. On failure file is
// null and the status tells why ("UFANEX", "UIFWSP", "AWSPCE", "UWSPCE",
// "FTYPE" and a kind character, or a page error).
void openWorkspaceFile2D(FileLayer& fl, const std::string& name, bool search, PageStream* stream,
                         platform::SearchPathEntry& found, std::unique_ptr<WorkspaceFile>& file,
                         bool skipImages);
// Checks page 1 and stores kind, version and the old-platform flag.
void readWorkspaceHeader(FileLayer& fl, WorkspaceFile& file);
// Closes the file, frees the record and nulls the pointer; a status pending
// before the call survives it.
void closeWorkspaceFile(FileLayer& fl, std::unique_ptr<WorkspaceFile>& file);

// Readers of the stored-variable record at the workspace cursor (a packed
// name word, then the value); each advances past the record.
float readCursorFloat(FileLayer& fl);
std::int16_t readCursorShort(FileLayer& fl);
// A counted text; texts of files of kind 1003 or lower are translated from
// the legacy character set. Returns the length.
int readCursorString(FileLayer& fl, const WorkspaceFile& file, std::string& text);
// The next non-zero word of the stored-variables section (entry 14) at or
// after the cursor, which is left on it; 0 at the section's end, and 0 with
// "NICODW" for a word that is no packed name part.
std::int32_t nextVariableRecord(FileLayer& fl, const WorkspaceFile& file);

}  // namespace engine
