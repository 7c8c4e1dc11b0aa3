/*
 * Copies variables, whole groups and complete tables within one workspace or between two. Calls by
 * text pack both names with the source workspace's parser record and then join the packed-name
 * path, which splits into single values, copied by reading and writing, and groups, copied as a
 * tree. A group is rebuilt first as a separate table with new cells in the destination store, and
 * only a finished copy replaces the old members. The status word carries failure between the
 * steps, so a step runs only while it is blank; the text-level calls turn it into a 1 or 0 result.
 */
#include "engine/variables/variable_copy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

bool statusBlank(platform::StatusWord& status) {
  return status.isBlank();
}

// Only the first part is tested, so further parts after the whole-table key make no difference.
bool isWholeTable(const VariableName& name) { return name.count >= 1 && name.parts[0] == kWholeTableKey; }

// The next cell of a copied entry; 0 with "UIVNUM" when its range is used up.
int32_t takeCopyCell(VariableStore& store, platform::StatusWord& status, bool fresh) {
  // Top-level cells come from a running counter, member cells from the store's allocator. Callers
  // pass fresh only for entries that will become a store's root table.
  if (fresh) {
    // The top-level range ends where the member range starts.
    if (store.topLevelCounter >= kMemberCellStart) {
      status.set(status::UIVNUM);
      return 0;
    }
    return ++store.topLevelCounter;
  }
  const int32_t cell = allocateCell(store, status);
  return statusBlank(status) ? cell : 0;
}

// Walks the source blocks in order and appends each key with a new cell, descending into groups.
// On false, out may hold a partial copy, which the caller has to free.
bool copyEntries(VariableStore& from, platform::StatusWord& status, const VariableTable& source,
                 VariableStore& to, bool fresh, VariableTable& out) {
  VariableTableBlock* last = nullptr;
  for (const VariableTableBlock* b = source.first(); b; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i) {
      const int32_t key = b->keys[static_cast<size_t>(i)];
      const int32_t cell = takeCopyCell(to, status, fresh);
      if (cell == 0) return false;
      // The position is one past the block's last entry: 1 while there is no block yet, 8 when the
      // last block holds 7 entries.
      appendTableEntry(key, out, last, last ? last->count + 1 : 1, cell);
      if (!ensureCellPage(to, status, cell)) return false;
      const VariableCell* fromCell = cellAt(from, b->cells[static_cast<size_t>(i)]);
      VariableCell* toCell = cellAt(to, cell);
      // With a cell missing on either side, the key stays in the copy with its new cell, but no
      // value is carried over.
      if (!fromCell || !toCell) continue;
      const int32_t kind = variableKindOfPart(key);
      if (kind == kNumberVariable) {
        toCell->number = fromCell->number;
      } else if (kind == kTextVariable) {
        toCell->text = fromCell->text;
      } else {
        VariableTable members;
        // Members of a group take ordinary member cells even when the group itself is top-level,
        // hence false for fresh.
        if (!copyEntries(from, status, fromCell->members, to, false, members)) {
          freeVariableTables(to, 0, members);
          return false;
        }
        // The cell is looked up again instead of using toCell, because the recursion may have
        // added cell pages to the store.
        cellAt(to, cell)->members = std::move(members);
      }
    }
  }
  return true;
}

// The member table of a group (and its cell), or of the whole table (cell
// 0); null with the status.
VariableTable* sourceTable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int32_t& cell) {
  cell = 0;
  if (isWholeTable(name)) {
    if (!workspaceIsOpen(*ws)) {
      status.set(status::UWSCUR);
      return nullptr;
    }
    return &variableStoreOf(*ws).root;
  }
  VariableTableBlock* block = nullptr;
  int position = 1;
  // Create mode 0 here, while the destination lookup passes on its caller's mode.
  lookupVariableCell(ws, status, name, 0, block, position, cell);
  VariableCell* holder = statusBlank(status) ? cellAt(variableStoreOf(*ws), cell) : nullptr;
  // A lookup can end with a blank status and still give no cell; the undefined-name report then
  // gives the caller a reason for the null.
  if (!holder && statusBlank(status)) reportUndefinedWholeName(ws, status, name);
  return holder ? &holder->members : nullptr;
}

// Where a copied group goes: the destination's cell (0 when it is still to
// be created) or its whole table; false with the status.
struct Destination {
  bool whole = false;
  int32_t cell = 0;
};
// Runs before anything is copied, so a refused destination leaves both stores' tables as they
// were.
bool findDestination(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name, int mode,
                     Destination& out) {
  if (isWholeTable(name)) {
    if (!workspaceIsOpen(*ws)) {
      status.set(status::UWSCUR);
      return false;
    }
    out.whole = true;
    return true;
  }
  VariableTableBlock* block = nullptr;
  int position = 1;
  lookupVariableCell(ws, status, name, mode, block, position, out.cell);
  return statusBlank(status);
}

// Resetting the counter is valid only because the root's entries have just been freed; otherwise
// new top-level cells would collide with ones in use.
void emptyWholeTable(VariableStore& store) {
  freeVariableTables(store, 0, store.root);
  store.topLevelCounter = kTopLevelCellStart;
}

// Stores a finished copy as the destination group's table, creating the
// group when it is missing; the copy is released when that fails.
void storeGroupCopy(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                    int32_t cell, VariableTable& copy) {
  VariableStore& store = variableStoreOf(*ws);
  if (cell == 0) {
    createVariablePath(ws, status, name);
    VariableTableBlock* block = nullptr;
    int position = 1;
    // The name is looked up a second time after creation, since only the lookup yields the new
    // group's cell.
    if (statusBlank(status)) lookupVariableCell(ws, status, name, 1, block, position, cell);
  }
  VariableCell* holder = statusBlank(status) ? cellAt(store, cell) : nullptr;
  if (!holder) {
    freeVariableTables(store, 0, copy);
    return;
  }
  // The old members must be freed before the move, which would otherwise drop the table that still
  // names their cells. By now the copy must not depend on them.
  freeVariableTables(store, 0, holder->members);
  holder->members = std::move(copy);
}

void copyGroup(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
               const VariableName& source, int mode, const VariableName& target) {
  int32_t sourceCell = 0;
  VariableTable* table = sourceTable(from, status, source, sourceCell);
  if (!table) return;
  Destination dest;
  if (!findDestination(to, status, target, mode, dest)) return;
  // Copying a group or the whole table onto itself ends here. A destination cell of 0 means not
  // yet created, so it never counts as the source.
  if (from == to && (dest.whole ? isWholeTable(source) : dest.cell != 0 && dest.cell == sourceCell)) return;
  VariableStore& fromStore = variableStoreOf(*from);
  VariableStore& toStore = variableStoreOf(*to);
  if (from == to) {
    // Copied aside first: the destination may hold the source, or be it.
    VariableTable aside;
    // Example: copying A.B. to A. frees A's members, B among them, when the result is stored, so
    // B's contents must already exist elsewhere.
    if (!copyVariableGroup(fromStore, status, *table, fromStore, false, aside)) return;
    if (!dest.whole) return storeGroupCopy(to, status, target, dest.cell, aside);
    emptyWholeTable(toStore);
    VariableTable fresh;
    // The aside copy uses member cells, so it is copied once more to give its top entries cells
    // from the restarted top-level range.
    const bool ok = copyVariableGroup(fromStore, status, aside, toStore, true, fresh);
    freeVariableTables(fromStore, 0, aside);
    // The destination was emptied beforehand, so after a failure its root stays empty and the
    // counter goes back to its start to match.
    if (ok) toStore.root = std::move(fresh);
    else toStore.topLevelCounter = kTopLevelCellStart;
    return;
  }
  if (dest.whole) {
    emptyWholeTable(toStore);
    VariableTable fresh;
    if (copyVariableGroup(fromStore, status, *table, toStore, true, fresh))
      toStore.root = std::move(fresh);
    else toStore.topLevelCounter = kTopLevelCellStart;
    return;
  }
  VariableTable copy;
  if (copyVariableGroupBetween(fromStore, toStore, status, *table, copy))
    storeGroupCopy(to, status, target, dest.cell, copy);
}

void copyValue(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
               const VariableName& source, int mode, const VariableName& target) {
  if (source.kind == kNumberVariable) {
    float value = 0.0f;
    getNumberVariablePath(from, status, source, value);
    // A failed read leaves the target untouched and its status for the caller.
    if (statusBlank(status)) setNumberVariablePath(to, status, target, mode, value);
  } else {
    std::string text;
    getStringVariablePathStd(from, status, source, text);
    if (statusBlank(status))
      setStringVariablePath(to, status, target, mode, text.data(), static_cast<int>(text.size()));
  }
}

void copyBetween(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                 const VariableName& source, int mode, const VariableName& target) {
  if (!from || !to) {
    status.set(status::UWSCUR);
    return;
  }
  // Kinds must match exactly: a number is not converted to text, and a group cannot be copied to a
  // single value.
  if (source.kind != target.kind) {
    status.set(status::UIVTYP);
    return;
  }
  if (source.kind == kGroupVariable)
    copyGroup(from, to, status, source, mode, target);
  else
    copyValue(from, to, status, source, mode, target);
}

// Runs a copy given by two texts on a cleared status and puts the caller's status back afterwards,
// so the result is the only sign of failure. A status set on entry does not block the copy.
template <typename Copy>
int copyByText(const VariableWorkspace* ws, platform::StatusWord& status, std::string_view from,
               std::string_view to, Copy copy) {
  const platform::StatusWord before = status;
  status.clear();
  ParserState& parser = *recordsOf(ws).parser;
  VariableName source;
  VariableName target;
  parseVariableName(parser, status, from, 1, static_cast<int>(from.size()), source);
  parseVariableName(parser, status, to, 1, static_cast<int>(to.size()), target);
  // The callable must report into this same status word, because the next line derives the result
  // from it.
  if (status.isBlank()) copy(source, target);
  const bool ok = status.isBlank();
  status = before;
  return ok ? 1 : 0;
}

}  // namespace

// Any table already in out is freed first, so its cells must belong to the destination store.
// Afterwards out holds either the complete copy or nothing.
bool copyVariableGroup(VariableWorkspace& from, platform::StatusWord& status, const VariableTable& source,
                       VariableWorkspace& to, bool fresh, VariableTable& out) {
  VariableStore& toStore = variableStoreOf(to);
  freeVariableTables(toStore, 0, out);
  if (copyEntries(variableStoreOf(from), status, source, toStore, fresh, out)) return true;
  freeVariableTables(toStore, 0, out);
  return false;
}

void copyVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& source,
                      int createMode, const VariableName& target) {
  copyBetween(ws, ws, status, source, createMode, target);
}

void copyVariableBetweenWorkspaces(VariableWorkspace* from, VariableWorkspace* to,
                                   platform::StatusWord& status, const VariableName& source,
                                   const VariableName& target) {
  copyBetween(from, to, status, source, 1, target);
}

int copyVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view from,
                 std::string_view to) {
  return copyByText(ws, status, from, to, [&](const VariableName& s, const VariableName& t) {
    copyVariablePath(ws, status, s, 1, t);
  });
}

int copyVariableFrom(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                     std::string_view fromName, std::string_view toName) {
  if (!from || !to) return 0;
  return copyByText(from, status, fromName, toName, [&](const VariableName& s, const VariableName& t) {
    copyVariableBetweenWorkspaces(from, to, status, s, t);
  });
}

// Variables present only in the destination are kept, while a group present in both has its
// members replaced.
void copyAllVariables(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status) {
  if (!from || !to || from == to) return;
  const platform::StatusWord saved = status;
  // Keys are gathered before the first copy, so the loop does not walk table blocks while
  // variables are being written.
  std::vector<int32_t> keys;
  for (const VariableTableBlock* b = variableStoreOf(*from).root.first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) keys.push_back(b->keys[static_cast<size_t>(i)]);
  for (int32_t key : keys) {
    VariableName name;
    // Tables hold a key with the opposite sign to a name's part: key 12 becomes part -12.
    name.parts[0] = -key;
    name.count = 1;
    name.kind = variableKindOfPart(key);
    // Blanked for each variable, so one that fails does not stop the rest; the caller's status
    // returns at the end and failures go unreported.
    status.text[0] = ' ';
    copyBetween(from, to, status, name, 1, name);
  }
  status = saved;
}

void copyDbRecordNames(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                       int /*keep*/, int includeOwner) {
  for (const char* group : kDbRecordGroups) {
    // The string_view makes this a comparison of characters; two plain char pointers would compare
    // addresses.
    if (!includeOwner && std::string_view(group) == "OWNER.") continue;
    const std::string name = std::string("DBREC.") + group;
    // The result is ignored, so a group the source lacks is passed over.
    copyVariableFrom(from, to, status, name, name);
  }
}

int copyDesignInfoVariables(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                            int set, std::string_view sourceGroup, std::string_view targetGroup) {
  status.clear();
  if (!from || !to) return 0;
  ParserState& parser = *recordsOf(from).parser;
  std::vector<int32_t> excluded;
  if (set == 2) {
    for (const char* group : kDbRecordGroups) {
      int32_t part = 0;
      packNamePartText(parser, status, group, 1, static_cast<int>(std::string_view(group).size()), part);
      // Brought to the positive form of table keys, so it can be compared with the members' keys
      // below.
      excluded.push_back(part < 0 ? -part : part);
    }
  }
  VariableName source;
  VariableName target;
  parseVariableName(parser, status, sourceGroup, 1, static_cast<int>(sourceGroup.size()), source);
  parseVariableName(parser, status, targetGroup, 1, static_cast<int>(targetGroup.size()), target);
  // Each member adds one part to the target name, so a target of 5 parts gives names of 6 and a
  // target of 6 is refused.
  const bool groups = source.kind == kGroupVariable && target.kind == kGroupVariable && target.count < 6;
  if (status.isBlank() && !groups) status.set(status::UIVTYP);
  // An existing target group is no error: defineVariable clears the status for it, so its members
  // stay and are merged with the copied ones.
  if (status.isBlank()) defineVariable(to, status, targetGroup);
  int32_t sourceCell = 0;
  const VariableTable* table = status.isBlank() ? sourceTable(from, status, source, sourceCell) : nullptr;
  if (!table) {
    status.clear();
    return 0;
  }
  // The members are listed first: copying may add to the source's table
  // when both workspaces are one.
  std::vector<std::pair<int32_t, int32_t>> members;
  for (const VariableTableBlock* b = table->first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i)
      members.emplace_back(b->keys[static_cast<size_t>(i)], b->cells[static_cast<size_t>(i)]);
  for (const auto& [key, cell] : members) {
    if (std::find(excluded.begin(), excluded.end(), key) != excluded.end()) continue;
    const int32_t kind = variableKindOfPart(key);
    VariableName member = target;
    member.parts[static_cast<size_t>(target.count)] = -key;
    member.count = static_cast<int16_t>(target.count + 1);
    member.kind = kind;
    const VariableCell* value = cellAt(variableStoreOf(*from), cell);
    if (kind == kNumberVariable) {
      setNumberVariablePath(to, status, member, 1, value ? value->number : 0.0f);
    } else if (kind == kTextVariable) {
      // Held in a local string, so the write does not read from a cell of the store it may be
      // changing.
      const std::string text = value ? value->text : std::string();
      setStringVariablePath(to, status, member, 1, text.data(), static_cast<int>(text.size()));
    } else {
      VariableName sub = source;
      sub.parts[static_cast<size_t>(source.count)] = -key;
      sub.count = static_cast<int16_t>(source.count + 1);
      copyVariableBetweenWorkspaces(from, to, status, sub, member);
    }
    // The first failure ends the call with 0 and a cleared status; members copied before it remain
    // in the target.
    if (!status.isBlank()) {
      status.clear();
      return 0;
    }
    // Tested after each member, the last included, so 0 can also mean that everything was copied
    // but the destination is nearly full.
    if (workspaceNearlyFull(to, 0, 0)) return 0;
  }
  return 1;
}

}  // namespace engine
