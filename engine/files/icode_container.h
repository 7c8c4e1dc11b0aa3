#pragma once
// The "I-code " container shared by native workspace files and compiled
// programs: page 1 starts with the tag "I-code ", three bytes, the format
// version and the format kind (16-bit big-endian each), then the page-1
// address table. Address tables are runs of 10-byte entries (16-bit number
// 1..34, 32-bit start and end positions) ended by a number outside 1..34.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/file_layer.h"

namespace engine {

// Header layout of page 1 (file byte offsets).
inline constexpr char kIcodeTag[] = "I-code ";
inline constexpr int kTagLength = 7;
inline constexpr int kVersionOffset = 10;
inline constexpr int kKindOffset = 12;
inline constexpr int kPage1TableOffset = 14;
inline constexpr std::int32_t kPage1TablePosition = kPageSize + kPage1TableOffset;  // 1038
inline constexpr int kAddressEntrySize = 10;
inline constexpr int kLowestEntry = 1;
inline constexpr int kHighestEntry = 34;

inline constexpr std::int16_t kCurrentFormatKind = 1100;
inline constexpr std::int16_t kLastLegacyCharsetKind = 1003;
inline constexpr std::int16_t kFirstCleanPlatformVersion = 9322;  // older files may hold "AIX"

// Entry numbers of a workspace file.
enum WorkspaceEntry : int {
  kEntryItemStream = 11,
  kEntrySectionTable = 12,
  kEntryOldExternalSections = 13,
  kEntryVariables = 14,
  kEntryDesignDirectory = 15,
  kEntryImages = 16,
  kEntryCommands = 17,
  kEntryExternalSectionNames = 18,
  kEntryRecordTypeNames = 19,
  kEntryTextFile = 20,
  kEntryBridgeSets = 21,
  kEntryEmbeddedFiles = 22,
  kEntryScene1 = 23,
  kEntryScene2 = 24,
  kEntryScene3 = 25,
  kEntryScene4 = 26,
  kEntryAnimations = 27,
  kEntryMatesOld = 28,
  kEntryAnimations2 = 29,
  kEntryMates = 30,
  kEntryMeshVertices = 31,
  kEntryBridgeSets2 = 32,
  kEntryUtf8Texts = 33,
  kEntryDesignStates = 34,
};

// Entry numbers of a compiled program.
enum ProgramEntry : int {
  kEntryIcode = 1,
  kEntryLabels = 2,
  kEntryLineNumbers = 3,
  kEntryValues4 = 4,
  kEntryValues5 = 5,
  kEntryProgramDirectory = 6,
  kEntryValues4Count = 7,
  kEntryByteList = 8,
};

// Start and end of entry n of the table at position p; both 0 when absent.
// A table on page 1 checks the header first ("NICODE", "AICODE", "UICODE")
// and sets the code's legacy character-set flag from the format kind.
void lookupAddressTable(FileLayer& fl, int code, std::int32_t tablePosition, int entry,
                        std::int32_t& start, std::int32_t& end);

// Item length rules: I-code of programs and command texts, or the records
// of the workspace item stream.
enum class ItemLengthMode { Icode, Record };
int icodeOperandLength(const FileLayer& fl, ItemLengthMode mode, int slot, int pos);
// The length of an I-code instruction from its first byte and the byte after
// it (0 for a code no instruction starts with).
inline int icodeInstructionLength(int first, int next) {
  if (first <= 129) return 1;
  if (first <= 134) return 2;
  if (first <= 149) return 3;
  if (first <= 160) return 5;
  if (first == 161) return 7;
  if (first <= 174) return next + 2;
  if (first <= 220) return (next > 128 ? next - 128 : next) + 2;
  if (first <= 225) return 2;
  return 0;
}

// Record lengths of the fixed-length item-stream types at a format kind; 0
// for counted and foreign types. Counted records carry their length in the
// byte after the type.
int fixedRecordLength(int type, int formatKind);
bool isCountedRecord(int type);

// The source line of an I-code position of a program.
void icodeLineNumber(FileLayer& fl, int code, std::int32_t programTable, std::int32_t target,
                     std::int16_t& line);
// Value k (from 1) of tables 4 and 5 of a program.
void readProgramTableEntry(FileLayer& fl, int code, std::int32_t programTable, std::int32_t k,
                           bool table4Only, std::int32_t& value);

// A record of the design directory or the program directory: a name ended
// by a zero byte, then a 32-bit table position.
struct DirectoryRecord {
  std::string name;
  std::int32_t tablePosition = 0;
};
// The records from start up to end. Records never cross a page end: after a
// record, a zero byte where a name would start, or the end of the page,
// moves to the next page. A record that runs over its page is refused with
// "NICODW".
void readDirectoryRecords(FileLayer& fl, int code, std::int32_t start, std::int32_t end,
                          std::vector<DirectoryRecord>& records);

}  // namespace engine
