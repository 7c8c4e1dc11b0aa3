#include "engine/base/engine_status.h"
#include "engine/files/design_variables.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/files/workspace_file.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Text kind under which stored variable texts are keyed for conversion.
constexpr std::int32_t kVariableTextKind = 19;

// A group whose member records are being read.
struct OpenGroup {
  VariableTable* members = nullptr;
  VariableTableBlock* last = nullptr;  // block the next member is appended to
  int expected = 0;
  int count = 0;
};

struct VariablesReader {
  FileLayer& fl;
  WorkspaceFile& file;
  const CodePageConverter& converter;
  VariableStore& store;
  VariableTableBlock* rootLast = nullptr;
  std::vector<OpenGroup> groups;  // innermost last; empty at the top level
  std::int32_t textWord = 0;      // name word of the text record just read, else 0
  std::int32_t textCell = 0;
  std::string storedText;         // its pieces joined, as stored
};

// The variable store reports through the engine's status word; a reader
// with a status word of its own takes the code over.
void failStore(FileLayer& fl, platform::StatusCode code) {
  platform::StatusWord& engineStatus = engineGlobals().statusCode;
  if (&engineStatus != &fl.status) engineStatus.clear();
  fl.status.set(code);
}

void appendEntry(VariableTable& table, VariableTableBlock*& last, std::int32_t word, std::int32_t cell) {
  const int position = last ? last->count + 1 : 1;
  appendTableEntry(word, table, last, position, cell);
}

// A new cell for a variable of the current level, filed under its word: the
// next top-level cell at the top, else a member cell counted in its group.
// 0 with "UIVNUM" when the range is used up.
std::int32_t takeCell(VariablesReader& r, std::int32_t word) {
  std::int32_t cell = 0;
  if (r.groups.empty()) {
    if (r.store.topLevelCounter >= kMemberCellStart) {
      failStore(r.fl, status::UIVNUM);
      return 0;
    }
    cell = ++r.store.topLevelCounter;
  } else {
    cell = allocateCell(r.store, engineStatus().statusCode);
    if (cell <= 0 || cell > kLastMemberCell) {
      failStore(r.fl, status::UIVNUM);
      return 0;
    }
  }
  if (!ensureCellPage(r.store, engineStatus().statusCode, cell)) {
    failStore(r.fl, status::UIVNUM);
    return 0;
  }
  if (r.groups.empty()) {
    appendEntry(r.store.root, r.rootLast, word, cell);
  } else {
    OpenGroup& group = r.groups.back();
    ++group.count;
    appendEntry(*group.members, group.last, word, cell);
  }
  return cell;
}

// Converts the joined text and stores it in the text's cell; key1 is the
// position after its last piece.
void storeText(VariablesReader& r) {
  std::string converted;
  convertText(r.converter, converted, r.storedText, kVariableTextKind, r.fl.workspace.position, r.textWord);
  setCellString(r.store, r.textCell, converted.data(), static_cast<int>(converted.size()));
}

void appendPiece(VariablesReader& r, const std::string& piece) {
  const size_t room = static_cast<size_t>(kMaxStoredTextLength) - std::min(r.storedText.size(),
                                                                          static_cast<size_t>(kMaxStoredTextLength));
  r.storedText.append(piece, 0, std::min(room, piece.size()));
}

void readTextRecord(VariablesReader& r, std::int32_t word) {
  std::string piece;
  readCursorString(r.fl, r.file, piece);
  if (!r.fl.status.isBlank()) return;
  if (word == r.textWord) {
    // A further piece of the text just read; in a top-level group it also
    // counts as one of the group's members.
    if (r.groups.size() == 1) ++r.groups.back().count;
  } else {
    r.textCell = takeCell(r, word);
    if (r.textCell == 0) return;
    r.textWord = word;
    r.storedText.clear();
  }
  appendPiece(r, piece);
  storeText(r);
}

void readGroupRecord(VariablesReader& r, std::int32_t word) {
  const std::int16_t members = readCursorShort(r.fl);
  if (!r.fl.status.isBlank()) return;
  // Members of this group sit one level below it: at most the sixth part.
  const int memberLevel = static_cast<int>(r.groups.size()) + 2;
  if (members > 0 && memberLevel > kMaxStoredVariableLevels) {
    r.fl.status.set(status::NICODW);
    return;
  }
  const std::int32_t cell = takeCell(r, word);
  if (cell == 0 || members <= 0) return;
  r.groups.push_back({&cellAt(r.store, cell)->members, nullptr, members, 0});
}

void readNumberRecord(VariablesReader& r, std::int32_t word) {
  const float value = readCursorFloat(r.fl);
  if (!r.fl.status.isBlank()) return;
  const std::int32_t cell = takeCell(r, word);
  if (cell != 0) setCellNumber(r.store, cell, value);
}

void readRecord(VariablesReader& r, std::int32_t word) {
  const std::int32_t kind = variableKindOfPart(word);
  if (kind == kTextVariable) {
    readTextRecord(r, word);
    return;
  }
  r.textWord = 0;
  if (kind == kGroupVariable) {
    readGroupRecord(r, word);
  } else {
    readNumberRecord(r, word);
  }
}

void closeCompleteGroups(VariablesReader& r) {
  while (!r.groups.empty() && r.groups.back().count >= r.groups.back().expected) r.groups.pop_back();
}

}  // namespace

int seekVariablesSection(FileLayer& fl, WorkspaceFile& file, const RestoreOptions* options) {
  const std::int32_t table = designTablePosition(fl, file, options);
  if (table == 0) return 0;
  SectionSpan& span = file.sections[kEntryVariables];
  lookupAddressTable(fl, file.fileCode, table, kEntryVariables, span.start, span.end);
  if (!fl.status.isBlank()) return 0;
  placeWorkspaceCursor(fl, span.empty() ? span.end : span.start);
  return fl.status.isBlank() ? 1 : 0;
}

void readWorkspaceVariables(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file,
                            const RestoreOptions* options, const CodePageConverter& converter) {
  VariableStore& store = workspace->variables.store;
  // The workspace's own variables give way to the design's; program-local
  // variables stay.
  freeVariableTables(store, 0, store.root);
  store.topLevelCounter = kTopLevelCellStart;
  if (seekVariablesSection(fl, file, options) == 0) {
    if (fl.status.isBlank()) fl.status.set(status::ATABLE);
    return;
  }
  VariablesReader r{fl, file, converter, store, nullptr, {}, 0, 0, {}};
  std::int32_t word = nextVariableRecord(fl, file);
  while (word != 0 && fl.status.isBlank()) {
    readRecord(r, word);
    if (!fl.status.isBlank()) break;
    word = nextVariableRecord(fl, file);
    if (word == 0 || word != r.textWord) closeCompleteGroups(r);
  }
  if (fl.status.isBlank()) sortRootTableKeys(store.root);
}

void sortRootTableKeys(VariableTable& table) {
  std::vector<std::pair<std::int32_t, std::int32_t>> entries;
  for (VariableTableBlock* b = table.first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) entries.emplace_back(b->keys[static_cast<size_t>(i)], b->cells[static_cast<size_t>(i)]);
  if (entries.size() < 2) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  noteVariableTableChange();
  size_t next = 0;
  for (VariableTableBlock* b = table.first(); b; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i, ++next) {
      b->keys[static_cast<size_t>(i)] = entries[next].first;
      b->cells[static_cast<size_t>(i)] = entries[next].second;
    }
  }
}

bool readStoredFileVariables(EngineContext* workspace, FileLayer& fl, const std::string& fileName) {
  RestoreOptions options;
  options.fileName = fileName;
  platform::SearchPathEntry found;
  std::unique_ptr<WorkspaceFile> file;
  openWorkspaceFile2D(fl, fileName, true, nullptr, found, file, true);
  if (!file) return false;
  CodePageConverter converter;
  initCodePageConverter(converter);
  readWorkspaceCodePage(converter, fl, *file, &options);
  if (fl.status.isBlank()) readWorkspaceVariables(workspace, fl, *file, &options, converter);
  closeWorkspaceFile(fl, file);
  return fl.status.isBlank();
}

}  // namespace engine
