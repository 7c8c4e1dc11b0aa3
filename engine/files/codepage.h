#pragma once
// Turning the 8-bit texts of a workspace file into UTF-8. Files before
// format version 22010 are converted from the code page they were written
// in; later files written in another code page than UTF-8 carry the UTF-8
// form of each text in a section of their own, keyed by the text's kind and
// position, and those forms are substituted.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>


namespace engine {

struct FileLayer;
struct WorkspaceFile;
struct RestoreOptions;

inline constexpr std::int32_t kCodePageUtf8 = 65001;
inline constexpr std::uint16_t kFirstStoredTextVersion = 22010;
inline constexpr int kMaxStoredTextLength = 4095;
// Text kinds kept from the stored UTF-8 section.
inline constexpr std::int32_t kFirstStoredTextKind = 1;
inline constexpr std::int32_t kLastStoredTextKind = 21;
// Kind of the texts of item and attribute records.
inline constexpr std::int32_t kItemRecordTextKind = 16;

// UTF-8 texts of one kind by (key1, key2).
using StoredTextMap = std::map<std::pair<std::int32_t, std::int32_t>, std::string>;

struct CodePageConverter {
  std::int32_t codePage = 0;        // Windows code page; 0 the system's ANSI code page
  std::uint16_t formatVersion = 0;  // the file's format version once known
  std::map<std::int32_t, std::shared_ptr<StoredTextMap>> storedTexts;
};

// The format version the engine itself writes: its version code times 10 plus 4000.
std::uint16_t engineFormatVersion();

// Empty stored texts, code page 0, the engine's own format version.
void initCodePageConverter(CodePageConverter& converter);
// The map of a kind, made empty on first use.
StoredTextMap& textMapOfKind(CodePageConverter& converter, std::int32_t kind);

// The UTF-8 form of a text taken from the file (kind and keys as the
// stored-text section keys it).
void convertText(const CodePageConverter& converter, std::string& out, std::string_view text,
                 std::int32_t kind, std::int32_t key1, std::int32_t key2);

// Reads the stored UTF-8 texts between two positions of the open workspace
// file: records of a 16-bit kind, 32-bit length and two 32-bit keys (the
// head never crosses a page end), then the text and a zero byte, which may
// run on over page ends. A length above 4095 or one that runs past the
// section's end leaves "NICODW" and ends the reading.
void readStoredTextRecords(CodePageConverter& converter, FileLayer& fl, std::int32_t start,
                           std::int32_t end);

// Settles the code page and format version of the file being read and loads
// the stored UTF-8 texts when the file needs them.
void readWorkspaceCodePage(CodePageConverter& converter, FileLayer& fl, WorkspaceFile& file,
                           RestoreOptions* options);
// Loads the stored UTF-8 texts of the design being read; a missing or empty
// section is no error.
void loadStoredTexts(CodePageConverter& converter, FileLayer& fl, WorkspaceFile& file,
                     RestoreOptions* options);
// Looks for a numeric variable by its packed name parts in the stored
// variables at the workspace cursor: up to count records, matching parts
// from `level` on. Groups are walked without recursion; records nested below
// a name's sixth part leave "NICODW".
bool findStoredNumber(FileLayer& fl, WorkspaceFile& file, const std::int32_t* parts,
                      int partCount, int level, int count, bool matching, float& value);
// Position of the address table of the design being read: the one-up the
// options name, else the main design's (the end of the design directory).
// 0 when the named one-up is not in the file or the table cannot be read.
std::int32_t designTablePosition(FileLayer& fl, const WorkspaceFile& file, const RestoreOptions* options);
// Position of the address table of the first one-up named exactly as the
// requested design of the options; 0 when none is.
std::int32_t findOneUpPosition(const RestoreOptions& options);

}  // namespace engine
