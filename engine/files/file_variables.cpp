/*
 * Reads the variables stored in a workspace file and delivers them to a separate table, to a group
 * of the workspace, to a request for one name or to a visitor of the top level. The readers share
 * one opening step, which leaves the layer's workspace cursor on the variables section, and then
 * walk the records depth first: a word giving name and kind, followed by a number, a text or a
 * member count with the members behind it. The cursor is shared state that moves by reading, so
 * unwanted values are read and dropped. Long texts arrive in pieces that repeat the same word.
 * Failures travel in the engine's status word, which the loops test before going on.
 */
#include "engine/base/engine_status.h"
#include "engine/files/file_variables.h"

#include <algorithm>
#include <memory>

#include "engine/files/codepage.h"
#include "engine/files/design_variables.h"
#include "engine/files/workspace_file.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Records of the top level read at most.
constexpr int kTopLevelBudget = 32767;
// Text kind under which stored variable texts are keyed for conversion.
constexpr std::int32_t kVariableTextKind = 19;

// Stored words are positive and workspace names negative; comparing magnitudes lets either form be
// used as a key.
std::int32_t magnitudeOf(std::int32_t key) { return key < 0 ? -key : key; }

// Opens the file, settles its code page when a converter is given and puts
// the cursor on its stored variables; false with the status (the file may
// be open then and is closed by the caller).
bool openStoredVariables(FileLayer& fl, const std::string& name, PageStream* stream,
                         std::unique_ptr<WorkspaceFile>& file, CodePageConverter* converter) {
  RestoreOptions options;
  options.fileName = name;
  platform::SearchPathEntry found;
  openWorkspaceFile2D(fl, name, true, stream, found, file, true);
  if (!file) {
    // Keeps the rule that false comes with a status, even when the open gave neither a file nor a
    // reason.
    if (fl.status.isBlank()) fl.status.set(status::UFANEX);
    return false;
  }
  // The code page is read before the seek, so that the cursor stands on the variables when this
  // returns.
  if (converter) {
    initCodePageConverter(*converter);
    readWorkspaceCodePage(*converter, fl, *file, &options);
    if (!fl.status.isBlank()) return false;
  }
  if (seekVariablesSection(fl, *file, &options) == 0 && fl.status.isBlank()) fl.status.set(status::ATABLE);
  return fl.status.isBlank();
}

// A continuation piece of a member of a top-level group counts as one of
// the group's members; at other levels pieces are not counted.
bool pieceCounts(int level) { return level == 2; }

// A level ends when its records are read; uncounted pieces of its last text
// that follow still belong to it.
bool levelEnds(int level, int used, int budget, bool continuation) {
  // With a budget of 2 at level 3, a third record that continues the second text is still taken,
  // because pieces aren't counted there. At level 2 the same piece has its own place in the
  // budget, so the level ends once used reaches 2.
  return used >= budget && !(continuation && !pieceCounts(level));
}

// Joins a further piece to a text; "NICODW" past the longest stored text.
bool joinPiece(FileLayer& fl, std::string& text, const std::string& piece) {
  // Tested before appending, so a refused piece leaves the text as it was. A joined length equal
  // to the limit is accepted.
  if (text.size() + piece.size() > static_cast<size_t>(kMaxStoredTextLength)) {
    fl.status.set(status::NICODW);
    return false;
  }
  text += piece;
  return true;
}

// Reads a further piece of the text at the cursor onto the text, counting
// it in the level's records where pieces count; false with the status.
bool readPiece(FileLayer& fl, const WorkspaceFile& file, int level, int& used, std::string& text) {
  if (pieceCounts(level)) ++used;
  std::string piece;
  readCursorString(fl, file, piece);
  return fl.status.isBlank() && joinPiece(fl, text, piece);
}

// Asked before each descent into a group's members, which bounds the recursion whatever nesting
// the file claims.
bool nestingAllowed(FileLayer& fl, int memberLevel) {
  if (memberLevel <= kMaxStoredVariableLevels) return true;
  fl.status.set(status::NICODW);
  return false;
}

// --- into a table of its own ---------------------------------------------------

struct TableRead {
  FileLayer& fl;
  const WorkspaceFile& file;
  VariableStore& store;
  // Magnitude of the top-level key asked for; 0 takes the whole section.
  std::int32_t wanted = 0;
  // True while records are being stored rather than just read past.
  bool collecting = false;
  bool wantedSeen = false;
  // Word of the text read last, 0 after a record of another kind. A text record with the same word
  // is a further piece of it, not a new variable.
  std::int32_t textWord = 0;
  std::int32_t textCell = 0;  // 0 while the text is not collected
  std::string text;
};

// A new member cell filed under the word in the table; 0 with the status.
std::int32_t addEntry(TableRead& r, VariableTable& table, std::int32_t word) {
  // The lookup leaves block and position at the place where the word belongs, and insertTableEntry
  // uses both, so the table must not change between the two calls.
  VariableTableBlock* block = nullptr;
  int position = 1;
  std::int32_t cell = 0;
  lookupTableKey(word, table, block, position, cell);
  if (cell != 0) {
    // A word already in the table is refused instead of overwritten. UIVDEF is set after the
    // report, so it's the later of the two codes.
    reportUndefinedVariablePart(&r.store, engineStatus().statusCode, -magnitudeOf(word));
    engineGlobals().statusCode.set(status::UIVDEF);
    return 0;
  }
  cell = allocateCell(r.store, engineStatus().statusCode);
  if (!r.fl.status.isBlank() || !ensureCellPage(r.store, engineStatus().statusCode, cell)) return 0;
  // Filed last: if no cell can be had, the table stays without the word.
  insertTableEntry(word, table, block, position, cell);
  return cell;
}

// Fills the table with the records of one level and calls itself for the members of groups.
// Outside the wanted variable cell stays 0, and the same path then only moves the cursor along.
void readTableLevel(TableRead& r, int level, VariableTable* table, int budget) {
  for (int used = 0; r.fl.status.isBlank();) {
    // The word is needed before the budget test, since a further piece of the last text may still
    // belong to a level whose count is used up.
    const std::int32_t word = nextVariableRecord(r.fl, r.file);
    const std::int32_t kind = variableKindOfPart(word);
    const bool piece = kind == kTextVariable && word == r.textWord;
    if (word == 0 || levelEnds(level, used, budget, piece)) return;
    if (piece) {
      if (!readPiece(r.fl, r.file, level, used, r.text)) return;
      // The text holds the pieces joined so far, so the cell is set anew with the whole of it.
      if (r.textCell) setCellString(r.store, r.textCell, r.text.data(), static_cast<int>(r.text.size()));
      continue;
    }
    ++used;
    const bool starting = !r.collecting && level == 1 && magnitudeOf(word) == r.wanted;
    if (starting) r.collecting = r.wantedSeen = true;
    std::int32_t cell = 0;
    if (r.collecting && table) {
      cell = addEntry(r, *table, word);
      if (cell == 0) return;
    }
    // Cleared for each new record, so that two texts with the same word are joined only when no
    // other record of this level lies between them.
    r.textWord = 0;
    if (kind == kNumberVariable) {
      const float value = readCursorFloat(r.fl);
      if (cell && r.fl.status.isBlank()) setCellNumber(r.store, cell, value);
    } else if (kind == kTextVariable) {
      readCursorString(r.fl, r.file, r.text);
      r.textWord = word;
      r.textCell = cell;
      if (cell && r.fl.status.isBlank()) setCellString(r.store, cell, r.text.data(), static_cast<int>(r.text.size()));
    } else {
      const std::int16_t members = readCursorShort(r.fl);
      if (!r.fl.status.isBlank()) return;
      if (members > 0) {
        if (!nestingAllowed(r.fl, level + 1)) return;
        // Members of a top-level group go into the table being filled.
        VariableTable* into = level == 1 ? table : (cell ? &cellAt(r.store, cell)->members : nullptr);
        // The budget passed down is the group's own member count, while the group itself took one
        // place at this level.
        readTableLevel(r, level + 1, into, members);
      }
    }
    if (starting && r.wanted != 0) return;
  }
}

// --- onto a group of the workspace ---------------------------------------------

struct NameRead {
  FileLayer& fl;
  const WorkspaceFile& file;
  const CodePageConverter& converter;
  VariableWorkspace* ws;
  const VariableName& source;
  // Number of name parts leading to the source group; 0 when the whole section is the source.
  int sourceDepth = 0;
  VariableName target;  // extended below the destination as records are read
  // With a source of 2 parts and a destination of 1 the offset is -1, so a member at level 3
  // becomes part 2 of its new name.
  int offset = 0;       // destination depth minus source depth
  int createMode = 1;
  // The source group has been reached, so the records that follow are members to be stored.
  bool found = false;
  // Set once the source's members are read; it ends the loops of all levels.
  bool done = false;
  std::int32_t textWord = 0;
  bool textInside = false;
  // Full destination name of the text read last, kept so that a further piece is stored under the
  // same name.
  VariableName textName;
  std::string text;
};

bool statusBlank() { return engineGlobals().statusCode.isBlank(); }

// Converts the joined text from its start for each piece, so a character split between two pieces
// is seen whole in the end. The first piece comes with mode 1, later ones with mode 0, as the
// variable exists by then.
void storeText(NameRead& r, const VariableName& name, std::int32_t word, int mode) {
  std::string converted;
  if (!r.text.empty())
    convertText(r.converter, converted, r.text, kVariableTextKind, r.fl.workspace.position, magnitudeOf(word));
  setStringVariablePath(r.ws, engineStatus().statusCode, name, mode, converted.data(),
                        static_cast<int>(converted.size()));
}

// The destination name of a record inside the source at this level.
bool extendTarget(NameRead& r, int level, std::int32_t key, std::int32_t kind) {
  // Records are stored only below the source, so level exceeds the source depth and part is at
  // least 1. Setting count also cuts off deeper parts left in target by an earlier record.
  const int part = level + r.offset;
  if (part > 6) {
    r.fl.status.set(status::UIVLNG);
    return false;
  }
  r.target.parts[static_cast<size_t>(part - 1)] = key;
  r.target.count = static_cast<int16_t>(part);
  r.target.kind = kind;
  return true;
}

// Replaces the destination group by an empty one.
void startDestination(NameRead& r) {
  VariableName group = r.target;
  group.kind = kGroupVariable;
  removeVariablePath(r.ws, engineStatus().statusCode, group);
  // In create mode a destination that doesn't exist yet is no failure, so the status of the
  // removal is dropped. In other modes it stays, and the group isn't created.
  if (r.createMode == 1) clearStatus(engineGlobals());
  if (statusBlank()) createVariablePath(r.ws, engineStatus().statusCode, group);
}

// Works in two phases. Until the source is found, names are compared level by level and values
// dropped; from then on each record is stored under its destination name. For a whole-section
// source found is true from the start, and the walk goes on to the end of the section.
void readNamedLevel(NameRead& r, int level, bool parentMatched, int budget) {
  for (int used = 0; r.fl.status.isBlank() && !r.done;) {
    const std::int32_t word = nextVariableRecord(r.fl, r.file);
    const std::int32_t key = -word;  // stored positive; workspace names are negative
    const std::int32_t kind = variableKindOfPart(word);
    const bool piece = kind == kTextVariable && word == r.textWord;
    if (word == 0 || levelEnds(level, used, budget, piece)) return;
    if (piece) {
      if (!readPiece(r.fl, r.file, level, used, r.text)) return;
      if (r.textInside) storeText(r, r.textName, word, 0);
      continue;
    }
    ++used;
    r.textWord = 0;
    // Taken before the group branch can set found, so the source group itself counts as a match
    // and not as one of its own members.
    const bool inside = r.found;
    // For the source A.B, B matches at level 2 only below a matching A; below another group
    // parentMatched is false.
    const bool matches = !inside && parentMatched && level <= r.sourceDepth &&
                         key == r.source.parts[static_cast<size_t>(level - 1)];
    if (inside && !extendTarget(r, level, key, kind)) return;
    if (kind == kNumberVariable) {
      const float value = readCursorFloat(r.fl);
      if (inside && r.fl.status.isBlank())
        setNumberVariablePath(r.ws, engineStatus().statusCode, r.target, 1, value);
    } else if (kind == kTextVariable) {
      readCursorString(r.fl, r.file, r.text);
      r.textWord = word;
      r.textInside = inside;
      if (inside && r.fl.status.isBlank()) {
        r.textName = r.target;
        storeText(r, r.target, word, 1);
      }
    } else {
      const std::int16_t members = readCursorShort(r.fl);
      if (!r.fl.status.isBlank()) return;
      // Tested in the group branch alone, so a number or text bearing the source's name is read
      // past.
      const bool isSource = matches && level == r.sourceDepth;
      if (isSource) {
        r.found = true;
        startDestination(r);
      } else if (inside) {
        // A subgroup is created before its members, so an empty one is kept as well.
        createVariablePath(r.ws, engineStatus().statusCode, r.target);
      }
      if (!statusBlank()) return;
      if (members > 0) {
        if (!nestingAllowed(r.fl, level + 1)) return;
        readNamedLevel(r, level + 1, matches || inside, members);
      }
      if (isSource) r.done = true;
    }
    // Storing into the workspace reports through the engine's status word; a failure there stops
    // the walk just as a read error does.
    if (!statusBlank()) return;
  }
}

// --- one variable searched by its name ---------------------------------------

struct MatchRead {
  FileLayer& fl;
  const WorkspaceFile& file;
  const CodePageConverter& converter;
  StoredVariableRequest& request;
  std::int32_t textWord = 0;
  bool textMatched = false;  // the text being read is the one asked for
};

// Walks the records of one level; a group's members are matched level by
// level while every part above them matched. The search ends at the first
// match (a text once its further pieces are joined).
void matchLevel(MatchRead& r, int depth, int budget, bool matching) {
  // Group names above the wanted one must match in turn, while members of other groups are still
  // walked to carry the cursor past them. A group that itself bears the full name never sets
  // found.
  const VariableName& name = r.request.name;
  for (int used = 0; r.fl.status.isBlank() && !r.request.found;) {
    const std::int32_t word = nextVariableRecord(r.fl, r.file);
    const std::int32_t kind = variableKindOfPart(word);
    const bool piece = kind == kTextVariable && word == r.textWord;
    // Leaves the loop instead of returning, so that a matched text ending here is still marked as
    // found below.
    if (word == 0 || levelEnds(depth, used, budget, piece)) break;
    if (piece) {
      if (!readPiece(r.fl, r.file, depth, used, r.request.text)) return;
      continue;
    }
    // The first record that isn't a further piece shows that the matched text is complete.
    if (r.textMatched) break;
    ++used;
    r.textWord = 0;
    // Requested names hold negative parts, stored words are positive, hence the sign change.
    const bool matches = matching && depth <= name.count && -word == name.parts[static_cast<size_t>(depth - 1)];
    const bool leaf = matches && depth == name.count;
    if (kind == kNumberVariable) {
      const float value = readCursorFloat(r.fl);
      if (leaf && r.fl.status.isBlank()) {
        r.request.number = value;
        r.request.found = true;
      }
    } else if (kind == kTextVariable) {
      std::string text;
      readCursorString(r.fl, r.file, text);
      r.textWord = word;
      if (leaf) {
        r.request.text = std::move(text);
        // Not marked as found yet, because found would end the loop before the remaining pieces
        // are joined.
        r.textMatched = true;
      }
    } else {
      const std::int16_t members = readCursorShort(r.fl);
      if (!r.fl.status.isBlank()) return;
      if (members > 0) {
        if (!nestingAllowed(r.fl, depth + 1)) return;
        matchLevel(r, depth + 1, members, matches);
      }
    }
  }
  if (r.textMatched && r.fl.status.isBlank()) r.request.found = true;
}

bool isWhole(const VariableName& name) { return name.count >= 1 && name.parts[0] == kWholeTableKey; }

// --- the top-level records in file order ---------------------------------------

struct TopLevelRead {
  FileLayer& fl;
  const WorkspaceFile& file;
  const CodePageConverter& converter;
  StoredRecordVisit visit;
  void* context;
  std::int32_t textWord = 0;
  // The visitor answered false; no further record is handed to it.
  bool stopped = false;
  StoredTopLevelRecord pending;  // a top-level text waiting for its further pieces
  bool hasPending = false;
};

// Hands the text read last to the visitor once its pieces are joined.
void flushPendingText(TopLevelRead& r) {
  if (!r.hasPending) return;
  // Cleared before the visit, so that a text is handed over once.
  r.hasPending = false;
  std::string converted;
  convertText(r.converter, converted, r.pending.text, kVariableTextKind, r.fl.workspace.position, r.textWord);
  r.pending.text = std::move(converted);
  if (!r.visit(r.pending, r.context)) r.stopped = true;
}

// Hands over numbers at once and texts one record late, in file order. Groups aren't reported;
// their members are read at deeper levels only to move the cursor past them.
void readTopLevel(TopLevelRead& r, int level, int budget) {
  for (int used = 0; r.fl.status.isBlank() && !r.stopped;) {
    const std::int32_t word = nextVariableRecord(r.fl, r.file);
    const std::int32_t kind = variableKindOfPart(word);
    const bool piece = kind == kTextVariable && word == r.textWord;
    if (word == 0 || levelEnds(level, used, budget, piece)) return;
    if (piece) {
      std::string text;
      if (!readPiece(r.fl, r.file, level, used, text)) return;
      // Pieces of texts inside groups are read as well but dropped, since only a top-level text
      // can be pending.
      if (level == 1 && r.hasPending && !joinPiece(r.fl, r.pending.text, text)) return;
      continue;
    }
    // Must come before textWord is cleared, as the conversion of the pending text is keyed by it.
    if (level == 1) flushPendingText(r);
    if (r.stopped) return;
    ++used;
    r.textWord = 0;
    if (kind == kNumberVariable) {
      const float value = readCursorFloat(r.fl);
      if (level != 1 || !r.fl.status.isBlank()) continue;
      StoredTopLevelRecord record;
      char name[kMaxVariableNameText] = {};
      std::int16_t last = 0;
      unpackNamePart(-word, 1, last, name, kMaxVariableNameText - 1);
      // last is taken as the name's length, with a negative value treated as an empty name.
      record.name.assign(name, static_cast<size_t>(std::max<std::int16_t>(last, 0)));
      record.number = value;
      if (!r.visit(record, r.context)) r.stopped = true;
    } else if (kind == kTextVariable) {
      std::string text;
      readCursorString(r.fl, r.file, text);
      r.textWord = word;
      if (level != 1 || !r.fl.status.isBlank()) continue;
      r.pending = StoredTopLevelRecord{};
      char name[kMaxVariableNameText] = {};
      std::int16_t last = 0;
      unpackNamePart(-word, 1, last, name, kMaxVariableNameText - 1);
      r.pending.name.assign(name, static_cast<size_t>(std::max<std::int16_t>(last, 0)));
      r.pending.kind = kTextVariable;
      r.pending.text = std::move(text);
      r.hasPending = true;
    } else {
      const std::int16_t members = readCursorShort(r.fl);
      if (!r.fl.status.isBlank()) return;
      if (members > 0) {
        if (!nestingAllowed(r.fl, level + 1)) return;
        readTopLevel(r, level + 1, members);
      }
    }
  }
}

}  // namespace

// A wantedKey of 0 reads everything. The table is emptied before the file is opened and again on
// failure, so the caller never gets a partly filled one.
bool readFileVariables(VariableWorkspace* ws, std::int32_t wantedKey, PageStream* stream,
                       const std::string& fileName, VariableTable& out) {
  FileLayer& fl = engineFiles();
  if (!ws) {
    fl.status.set(status::UWSCUR);
    return false;
  }
  VariableStore& store = variableStoreOf(*ws);
  freeVariableTables(store, 0, out);
  std::unique_ptr<WorkspaceFile> file;
  if (openStoredVariables(fl, fileName, stream, file, nullptr)) {
    TableRead r{fl, *file, store};
    r.wanted = magnitudeOf(wantedKey);
    r.collecting = r.wanted == 0;
    readTableLevel(r, 1, &out, kTopLevelBudget);
    if (fl.status.isBlank() && r.wanted != 0 && !r.wantedSeen)
      reportUndefinedVariablePart(&store, engineStatus().statusCode, -r.wanted);
  }
  // Also reached when the opening failed, since the file may be open even then.
  closeWorkspaceFile(fl, file);
  if (fl.status.isBlank()) return true;
  freeVariableTables(store, 0, out);
  return false;
}

void readFileVariable(VariableWorkspace* ws, const VariableName& source, int createMode,
                      const VariableName& target) {
  FileLayer& fl = engineFiles();
  if (!ws) {
    fl.status.set(status::UWSCUR);
    return;
  }
  // Only groups are read from a file.
  if (source.kind != kGroupVariable || target.kind != kGroupVariable) {
    fl.status.set(status::UIVTYP);
    return;
  }
  const bool wholeSource = isWhole(source);
  const bool wholeTarget = isWhole(target);
  VariableStore& store = variableStoreOf(*ws);
  // The workspace is emptied before the file is opened, so its old variables are gone even if the
  // file turns out to be unreadable.
  if (wholeTarget) {
    if (!workspaceIsOpen(*ws)) {
      fl.status.set(status::UWSCUR);
      return;
    }
    freeVariableTables(store, 0, store.root);
    store.topLevelCounter = kTopLevelCellStart;
  } else if (wholeSource) {
    // The named destination takes every stored variable: emptied, or made.
    VariableTableBlock* block = nullptr;
    int position = 1;
    std::int32_t cell = 0;
    lookupVariableCell(ws, engineStatus().statusCode, target, createMode, block, position, cell);
    if (!statusBlank()) return;
    // Prepared here because a whole-section source counts as found from the start, and the walk
    // then never calls startDestination.
    if (cell != 0) freeVariableTables(store, 0, cellAt(store, cell)->members);
    else if (createMode == 1)
      createVariablePath(ws, engineStatus().statusCode, target);
    if (!statusBlank()) return;
  }
  std::unique_ptr<WorkspaceFile> file;
  CodePageConverter converter;
  if (openStoredVariables(fl, engineGlobals().interpreter.fileContextName, nullptr, file, &converter)) {
    NameRead r{fl, *file, converter, ws, source};
    r.sourceDepth = wholeSource ? 0 : source.count;
    r.target = target;
    if (wholeTarget) r.target.count = 0;
    // Reading the whole section into a destination of one part gives 1 - 0 = 1, so a top-level
    // record becomes part 2 below it.
    r.offset = r.target.count - r.sourceDepth;
    r.createMode = createMode;
    r.found = wholeSource;
    readNamedLevel(r, 1, true, kTopLevelBudget);
    closeWorkspaceFile(fl, file);
    // The walk can end without an error and without a match; only then is the source reported as
    // undefined.
    if (fl.status.isBlank() && !r.found) reportUndefinedWholeName(ws, engineStatus().statusCode, source);
    return;
  }
  closeWorkspaceFile(fl, file);
}

// Answers 1 when the variable was read, 3 when it is undefined, 2 for other failures of the read
// and 0 when a name can't be parsed. The status is cleared on the way out, so the answer is all
// the caller learns.
int importVariableFromFile(VariableWorkspace* ws, std::string_view fileName, std::string_view source,
                           std::string_view target) {
  EngineGlobals& g = engineGlobals();
  std::string& context = g.interpreter.fileContextName;
  const std::string before = context;
  g.statusCode.clear();
  VariableName from;
  VariableName to;
  parseVariableName(engineStatus().statusCode, source, 1, static_cast<int>(source.size()), from);
  parseVariableName(engineStatus().statusCode, target, 1, static_cast<int>(target.size()), to);
  int answer = 0;
  if (g.statusCode.isBlank()) {
    // readFileVariable takes its file name from the interpreter's context, so the name is lent to
    // it for this call and the former one restored afterwards.
    context.assign(fileName);
    readFileVariable(ws, from, 1, to);
    answer = g.statusCode.isBlank() ? 1 : g.statusCode == status::UIVUND ? 3 : 2;
  }
  g.statusCode.clear();
  context = before;
  return answer;
}

bool matchStoredVariables(const std::string& fileName, StoredVariableRequest& request) {
  FileLayer& fl = engineFiles();
  request.found = false;
  request.number = 0.0f;
  request.text.clear();
  std::unique_ptr<WorkspaceFile> file;
  CodePageConverter converter;
  // At least one name part is needed: the conversion below takes the last part as its key.
  if (request.name.count >= 1 && openStoredVariables(fl, fileName, nullptr, file, &converter)) {
    MatchRead r{fl, *file, converter, request};
    matchLevel(r, 1, kTopLevelBudget, true);
    if (request.found && !request.text.empty()) {
      std::string converted;
      convertText(converter, converted, request.text, kVariableTextKind, fl.workspace.position,
                  magnitudeOf(request.name.parts[static_cast<size_t>(request.name.count - 1)]));
      request.text = std::move(converted);
    }
  }
  closeWorkspaceFile(fl, file);
  // An error after the match, in the conversion for instance, withdraws the answer. number and
  // text may be filled then, so found must be checked first.
  if (!fl.status.isBlank()) request.found = false;
  return request.found;
}

// True means that a number or a text of this name was found. out stays 0 for a text, so 0 alone
// doesn't tell a stored zero from a text.
bool readDesignFileNumber(const char* filePath, const char* variableName, float& out) {
  EngineGlobals& g = engineGlobals();
  out = 0.0f;
  if (filePath == nullptr || variableName == nullptr) return false;
  StoredVariableRequest request;
  const std::string_view text(variableName);
  parseVariableName(g.statusCode, text, 1, static_cast<int>(text.size()), request.name);
  const bool found = g.statusCode.isBlank() && request.name.kind != kGroupVariable &&
                     matchStoredVariables(filePath, request);
  // A text variable is found, but only numbers are answered.
  if (found && request.name.kind == kNumberVariable) out = request.number;
  // The reason for a failure is dropped here; the caller sees just false.
  g.statusCode.clear();
  return found;
}

}  // namespace engine

namespace engine {

bool visitStoredTopLevelVariables(const std::string& fileName, StoredRecordVisit visit, void* context) {
  FileLayer& fl = engineFiles();
  std::unique_ptr<WorkspaceFile> file;
  CodePageConverter converter;
  if (visit && openStoredVariables(fl, fileName, nullptr, file, &converter)) {
    TopLevelRead r{fl, *file, converter, visit, context};
    readTopLevel(r, 1, kTopLevelBudget);
    // The last text has no record after it to trigger its delivery, so it's handed over here
    // unless the visitor has stopped.
    if (fl.status.isBlank() && !r.stopped) flushPendingText(r);
  }
  closeWorkspaceFile(fl, file);
  // A visitor that stops early is no error; the result is false only when a status is set.
  return fl.status.isBlank();
}

}  // namespace engine
