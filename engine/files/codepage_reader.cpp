/*
 * Works out which code page a stored design's texts use and prepares a converter for them.
 * readWorkspaceCodePage is the entry: it looks for a number among the stored variables, falls back
 * to the system's code page, and then lets loadStoredTexts fill the converter's text maps. All
 * steps move the one cursor of the file layer and report through its status, which is cleared
 * where a missing part is acceptable. The main design has to be handled before its one-ups,
 * because they reuse the code page cached in the options.
 */
#include "engine/base/engine_status.h"
#include "engine/files/codepage.h"

#include <vector>

#include "engine/files/big_endian.h"
#include "engine/files/design_variables.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/files/text_encoding.h"
#include "engine/files/workspace_file.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {

// A record is a 14-byte big-endian head (2-byte kind, 4-byte length, two 4-byte keys), then the
// text and one zero byte. Corrupt input sets NICODW; the records taken before it stay in the maps.
void readStoredTextRecords(CodePageConverter& converter, FileLayer& fl, std::int32_t start,
                           std::int32_t end) {
  constexpr int kHead = 14;
  if (start >= end) return;
  if (!seekCursor(fl, start)) return;
  std::string text;
  while (fl.workspace.position < end) {
    if (!fitInPage(fl, kHead)) return;
    // Making room for the head can carry the cursor over the rest of a page, so the end is tested
    // again.
    if (fl.workspace.position >= end) break;
    if (static_cast<std::int64_t>(fl.workspace.position) + kHead > end) {
      fl.status.set(status::NICODW);
      return;
    }
    const std::uint8_t* head = cursorBytes(fl);
    const std::int32_t kind = getBE16(head);
    const std::int32_t length = getBE32(head + 2);
    const std::int32_t key1 = getBE32(head + 6);
    const std::int32_t key2 = getBE32(head + 10);
    advanceCursor(fl, kHead);
    text.clear();
    // A record without text has no closing zero byte either, so the next head follows directly.
    if (length > 0) {
      // The 1 is the closing zero byte: at position 114 with end 120, a length of 5 fits and 6 is
      // refused. The sum is 64-bit so that it cannot overflow.
      if (length > kMaxStoredTextLength ||
          static_cast<std::int64_t>(fl.workspace.position) + length + 1 > end) {
        fl.status.set(status::NICODW);
        return;
      }
      text.reserve(static_cast<size_t>(length));
      for (std::int32_t i = 0; i < length; ++i) {
        std::uint8_t byte = 0;
        if (!takeRunByte(fl, byte)) return;
        text.push_back(static_cast<char>(byte));
      }
      if (!skipRunBytes(fl, 1)) return;  // the zero byte after the text
      if (kind >= kFirstStoredTextKind && kind <= kLastStoredTextKind)
        textMapOfKind(converter, kind)[{key1, key2}] = text;
    }
  }
}

// Answers 0 both for a named one-up that is not listed and for a failed lookup. For the main
// design the position is the end value of the directory entry; its start is not used.
std::int32_t designTablePosition(FileLayer& fl, const WorkspaceFile& file, const RestoreOptions* options) {
  if (options && !options->designName.empty()) return findOneUpPosition(*options);
  std::int32_t start = 0, end = 0;
  lookupAddressTable(fl, file.fileCode, kPage1TablePosition, kEntryDesignDirectory, start, end);
  return fl.status.isBlank() ? end : 0;
}

std::int32_t findOneUpPosition(const RestoreOptions& options) {
  for (const OneUpDesign& oneUp : options.oneUps)
    if (oneUp.name == options.designName) return oneUp.tablePosition;
  return 0;
}

namespace {

// One group of stored records being searched: the records left in it and
// whether its name matches the searched name so far.
struct SearchedGroup {
  int remaining = 0;
  bool matching = false;
};

}  // namespace

// Walks the records depth first, with a stack in place of recursion. The section span must already
// be set by seekVariablesSection. For a two-part name, a group equal to parts[0] at depth 0 is
// opened as matching, and a number equal to parts[1] at depth 1 is the answer.
bool findStoredNumber(FileLayer& fl, WorkspaceFile& file, const std::int32_t* parts,
                      int partCount, int level, int count, bool matching, float& value) {
  const std::int32_t end = file.sections[kEntryVariables].end;
  // The groups open around the record being read, outermost first; the
  // bound on their number keeps a crafted file from nesting without end.
  std::vector<SearchedGroup> open{{count, matching}};
  while (!open.empty()) {
    if (open.back().remaining <= 0) {
      open.pop_back();
      continue;
    }
    // Counted off before any push, after which back() would be another group.
    --open.back().remaining;
    const int depth = level + static_cast<int>(open.size()) - 1;
    const std::int32_t word = nextVariableRecord(fl, file);
    if (word == 0 || !fl.status.isBlank()) return false;
    const std::int32_t part = -word;
    const bool match = open.back().matching && depth < partCount && part == parts[depth];
    switch (variableKindOfPart(part)) {
      case kTextVariable: {
        std::string skipped;
        readCursorString(fl, file, skipped);
        break;
      }
      case kGroupVariable: {
        const std::int16_t members = readCursorShort(fl);
        if (members <= 0 || !fl.status.isBlank()) break;
        // Depths run from 0 to 5, so a group at depth 4 may have members and one at depth 5 may
        // not.
        if (depth + 1 >= kMaxStoredVariableLevels) {
          fl.status.set(status::NICODW);
          return false;
        }
        open.push_back({members, match});
        break;
      }
      default: {
        const float number = readCursorFloat(fl);
        if (fl.status.isBlank() && match && depth == partCount - 1) {
          value = number;
          return true;
        }
        break;
      }
    }
    if (!fl.status.isBlank() || fl.workspace.position >= end) return false;
  }
  return false;
}

void loadStoredTexts(CodePageConverter& converter, FileLayer& fl, WorkspaceFile& file,
                     RestoreOptions* options) {
  const std::int32_t table = designTablePosition(fl, file, options);
  if (table == 0) {
    // Having no table means having no stored texts, which is no error; only NICODW is left for the
    // caller.
    if (!fl.status.isBlank() && fl.status != status::NICODW) fl.status.clear();
    return;
  }
  std::int32_t start = 0, end = 0;
  lookupAddressTable(fl, file.fileCode, table, kEntryUtf8Texts, start, end);
  if (!fl.status.isBlank() || start >= end) {
    fl.status.clear();
    return;
  }
  readStoredTextRecords(converter, fl, start, end);
}

void readWorkspaceCodePage(CodePageConverter& converter, FileLayer& fl, WorkspaceFile& file,
                           RestoreOptions* options) {
  std::int32_t codePage = 0;
  if (options && !options->designName.empty() && !options->oneUps.empty()) {
    codePage = options->cachedCodePage;
  } else {
    float stored = 0.0f;
    bool found = false;
    if (seekVariablesSection(fl, file, options) != 0) {
      VariableName name;
      const std::string text = "TYPES.CODEPG";
      parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
      // The top level has no stored member count, so 1 << 30 serves as no limit and the section's
      // end stops the search.
      if (fl.status.isBlank() && fl.workspace.position < file.sections[kEntryVariables].end)
        found = findStoredNumber(fl, file, name.parts.data(), name.count, 0, 1 << 30, true, stored);
    }
    // A failed search counts as no code page stored, so its status must not stop the restore.
    fl.status.clear();
    // A stored number beyond the range of code pages (or NaN) names none.
    const bool usable = found && stored > -2147483648.0f && stored < 2147483648.0f;
    const std::int32_t value = usable ? static_cast<std::int32_t>(stored) : 0;
    // 0 covers a missing or unusable number, and like an unknown page it leads to the system's
    // code page.
    codePage = (value != 0 && codePageKnown(value)) ? value : systemCodePage();
    if (options) options->cachedCodePage = codePage;
  }
  converter.codePage = codePage;
  converter.formatVersion = file.formatVersion;
  if (converter.codePage != kCodePageUtf8 && converter.formatVersion >= kFirstStoredTextVersion)
    loadStoredTexts(converter, fl, file, options);
}

}  // namespace engine
