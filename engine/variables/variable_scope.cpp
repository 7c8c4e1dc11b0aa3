// Names in their scopes: record fields, program-local names and workspace
// names; creation, deletion and the undefined-variable message.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Result of a search: the table searched last and where the key is or goes.
struct CellSearch {
  VariableTable* table = nullptr;
  VariableTableBlock* block = nullptr;
  int position = 1;
  int32_t cell = 0;
  int frame = -1;  // frame whose local table holds an "&" name
};

ProgramFrame& currentFrame(VariableGlobals& g) { return g.frames[static_cast<size_t>(g.currentFrame)]; }

VariableTable* memberTable(VariableWorkspace* ws, int32_t cell) {
  if (!ws) return nullptr;
  VariableCell* c = cellAt(variableStoreOf(*ws), cell);
  return c ? &c->members : nullptr;
}

void searchIn(VariableTable* table, int32_t key, CellSearch& s) {
  s.table = table;
  if (!table) {
    s.block = nullptr;
    s.position = 1;
    s.cell = 0;
    return;
  }
  lookupTableKey(key, *table, s.block, s.position, s.cell);
}

// One-part names found last, by their key: in a workspace's own table, and
// among the program frames ("&" names). Looked up again while no table
// changed (and, for "&" names, with the same frames of the same variable
// record searched), a name needs no search. Only names that were found are
// kept.
struct RootHit {
  uint64_t changes = ~uint64_t{0};
  int32_t key = 0;
  const VariableWorkspace* ws = nullptr;
  CellSearch search;
};
struct FrameHit {
  uint64_t changes = ~uint64_t{0};
  int32_t key = 0;
  const VariableGlobals* record = nullptr;
  int16_t currentFrame = 0;
  int16_t lowest = 0;
  CellSearch search;
};
constexpr int kHitBits = 6;
std::array<RootHit, size_t{1} << kHitBits> rootHits;
std::array<FrameHit, size_t{1} << kHitBits> frameHits;

// The scope rules; returns the search of the last part reached.
CellSearch searchVariable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                          int mode) {
  VariableGlobals& g = *recordsOf(ws).variables;
  CellSearch s;
  const int32_t first = name.parts[0];
  const bool onePart = name.count == 1;
  if (name.relative) {
    ProgramFrame& frame = currentFrame(g);
    if (frame.recordCount <= 0) {
      reportUndefinedVariable(ws, status, name, 1);
      status.set(status::NOCREC);
      return s;
    }
    const int tried = mode == 0 ? std::min<int>(frame.recordCount, kMaxCurrentRecords) : 1;
    for (int r = 0; r < tried; ++r) {
      searchIn(memberTable(ws, frame.records[static_cast<size_t>(r)]), first, s);
      if (s.cell) break;
    }
    if (!s.cell && !(mode == 1 && onePart)) {
      reportUndefinedVariable(ws, status, name, 1);
      return s;
    }
  } else if (first < 0) {
    RootHit& hit = rootHits[static_cast<uint32_t>(first * 0x9E3779B1u) >> (32 - kHitBits)];
    if (ws != nullptr && hit.changes == variableTableChanges() && hit.key == first && hit.ws == ws) {
      s = hit.search;
    } else {
      searchIn(ws ? &variableStoreOf(*ws).root : nullptr, first, s);
      if (s.cell) hit = RootHit{variableTableChanges(), first, ws, s};
    }
    if (!s.cell) {
      if (!onePart || mode == 0 || !ws || !workspaceIsOpen(*ws)) {
        reportUndefinedVariable(ws, status, name, 1);
        return s;
      }
    }
  } else {
    const int lowest = (mode == 0 || !onePart) ? 0 : g.lowestNewLocalFrame;
    FrameHit& hit = frameHits[static_cast<uint32_t>(first * 0x9E3779B1u) >> (32 - kHitBits)];
    if (hit.changes == variableTableChanges() && hit.key == first && hit.record == &g &&
        hit.currentFrame == g.currentFrame && hit.lowest == lowest) {
      s = hit.search;
    } else {
      for (int f = g.currentFrame; f >= lowest && f >= 0; --f) {
        searchIn(&g.frames[static_cast<size_t>(f)].locals, first, s);
        if (s.cell) {
          s.frame = f;
          hit = FrameHit{variableTableChanges(), first, &g, g.currentFrame, static_cast<int16_t>(lowest), s};
          break;
        }
      }
    }
    if (!s.cell) {
      if (mode == 0 || !onePart) {
        reportUndefinedVariable(ws, status, name, 1);
        return s;
      }
      searchIn(&currentFrame(g).locals, first, s);
      s.frame = g.currentFrame;
    }
  }
  for (int i = 2; i <= name.count; ++i) {
    VariableTable* members = s.cell ? memberTable(ws, s.cell) : nullptr;
    if (!members) break;
    searchIn(members, name.parts[static_cast<size_t>(i - 1)], s);
    if (!s.cell && !(i == name.count && mode == 1)) {
      reportUndefinedVariable(ws, status, name, i);
      break;
    }
  }
  return s;
}

// Looks the parent group (all parts but the last) up as in mode 0, then the
// last part in its member table. found is false when the parent is missing.
CellSearch searchMember(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                        bool& parentFound) {
  VariableName parent = name;
  parent.count = static_cast<int16_t>(name.count - 1);
  parent.kind = kGroupVariable;
  CellSearch p = searchVariable(ws, status, parent, 0);
  VariableTable* members = p.cell ? memberTable(ws, p.cell) : nullptr;
  parentFound = members != nullptr && status.isBlank();
  CellSearch s;
  if (parentFound) searchIn(members, name.parts[static_cast<size_t>(name.count - 1)], s);
  return s;
}

// Keeps a dense cell range dense after a deletion: the variable holding the
// counter's cell moves into the freed cell and the counter goes down by one.
void compactCells(VariableStore& store, VariableTable& table, int32_t freed, int32_t& counter) {
  noteVariableTableChange();  // a variable moves into the freed cell
  for (VariableTableBlock* b = table.first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i)
      if (b->cells[static_cast<size_t>(i)] == counter) b->cells[static_cast<size_t>(i)] = freed;
  if (freed != counter) {
    VariableCell* to = cellAt(store, freed);
    VariableCell* from = cellAt(store, counter);
    if (to && from) {
      *to = std::move(*from);
      *from = VariableCell{};
    }
  }
  --counter;
}

// Frees what a cell holds according to the kind of its key.
void releaseCellContent(VariableStore& store, int32_t cell, int32_t kind) {
  VariableCell* c = cellAt(store, cell);
  if (!c) return;
  if (kind == kTextVariable) c->text = std::string();
  if (kind == kGroupVariable) freeVariableTables(store, 0, c->members);
}

}  // namespace

void reportUndefinedVariable(const VariableWorkspace* ws, platform::StatusWord& status,
                             const VariableName& name, int failingPart) {
  const VariableRecords records = recordsOf(ws);
  VariableGlobals& g = *records.variables;
  failingPart = std::clamp(failingPart, 1, std::max<int>(1, std::min<int>(name.count, 6)));
  if (!g.messageMuting) {
    ParserState& parser = *records.parser;
    std::memcpy(parser.commandLine.data() + 1, "Variable ", 9);
    VariableName shown = name;
    shown.count = static_cast<int16_t>(failingPart);
    int16_t last = 9;
    variableNameToText(shown, 10, last, parser.commandLine.data() + 1, kCommandLineSize);
    parser.lineLength = last;
  }
  if (status.isBlank()) status.set(status::UIVUND);
  g.lastFailingPart = name.parts[static_cast<size_t>(failingPart - 1)];
}

void reportUndefinedWholeName(const VariableWorkspace* ws, platform::StatusWord& status,
                              const VariableName& name) {
  reportUndefinedVariable(ws, status, name, name.count);
}

void reportUndefinedVariablePart(const VariableWorkspace* ws, platform::StatusWord& status, int32_t part) {
  VariableName name;
  name.parts[0] = part;
  name.count = 1;
  reportUndefinedVariable(ws, status, name, 1);
}

int32_t rememberedOnePartCell(const VariableWorkspace* ws, int32_t key, int createMode) {
  const uint64_t changes = variableTableChanges();
  const size_t place = static_cast<uint32_t>(key * 0x9E3779B1u) >> (32 - kHitBits);
  if (key < 0) {
    const RootHit& hit = rootHits[place];
    return ws != nullptr && hit.changes == changes && hit.key == key && hit.ws == ws ? hit.search.cell : 0;
  }
  const VariableGlobals& g = *recordsOf(ws).variables;
  const int lowest = createMode == 0 ? 0 : g.lowestNewLocalFrame;
  const FrameHit& hit = frameHits[place];
  return hit.changes == changes && hit.key == key && hit.record == &g && hit.currentFrame == g.currentFrame &&
                 hit.lowest == lowest
             ? hit.search.cell
             : 0;
}

void lookupVariableCell(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                        int createMode, VariableTableBlock*& block, int& position, int32_t& cell) {
  const CellSearch s = searchVariable(ws, status, name, createMode);
  block = s.block;
  position = s.position;
  cell = s.cell;
}

// Finds where the last part of a name stands: in the table of its scope for a
// one-part name, in its parent's member table otherwise. False (with the
// parent reported undefined) when the name is empty or its parent is missing.
static bool searchPathTable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                            CellSearch& s) {
  if (name.count < 1) return false;
  if (name.count == 1) {
    s = searchVariable(ws, status, name, 1);
    return true;
  }
  bool parentFound = false;
  s = searchMember(ws, status, name, parentFound);
  if (!parentFound) {
    if (status.isBlank()) reportUndefinedVariable(ws, status, name, name.count - 1);
    return false;
  }
  return true;
}

void createVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  CellSearch s;
  if (!searchPathTable(ws, status, name, s)) return;
  if (!status.isBlank() || !ws || !s.table) return;
  if (s.cell) {
    reportUndefinedVariable(ws, status, name, name.count);
    status.set(status::UIVDEF);
    return;
  }
  VariableStore& store = variableStoreOf(*ws);
  int32_t cell = 0;
  if (name.count > 1 || name.relative) {
    cell = allocateCell(store, status);
  } else if (name.parts[0] < 0) {
    // The top-level range ends where the member range starts.
    if (store.topLevelCounter >= kMemberCellStart) {
      status.set(status::UIVNUM);
      return;
    }
    cell = ++store.topLevelCounter;
  } else {
    // The local range ends where the top-level range starts.
    if (store.localCounter >= kTopLevelCellStart) {
      status.set(status::UIVNUM);
      return;
    }
    cell = ++store.localCounter;
  }
  if (!status.isBlank()) return;
  if (!ensureCellPage(store, status, cell)) return;
  insertTableEntry(name.parts[static_cast<size_t>(name.count - 1)], *s.table, s.block, s.position,
                   cell);
}

void removeVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  VariableGlobals& g = *recordsOf(ws).variables;
  CellSearch s;
  if (!searchPathTable(ws, status, name, s)) return;
  if (!status.isBlank()) return;
  if (!s.cell || !ws || !s.table) {
    reportUndefinedWholeName(ws, status, name);
    return;
  }
  VariableStore& store = variableStoreOf(*ws);
  const int32_t cell = s.cell;
  releaseCellContent(store, cell, variableKindOfPart(name.parts[static_cast<size_t>(name.count - 1)]));
  removeTableEntry(*s.table, s.block, s.position);
  if (name.count > 1) {
    if (cell > kMemberCellStart) pushFreeCell(store, cell);
  } else if (name.relative) {
    // A record field's cell is not returned.
  } else if (name.parts[0] < 0) {
    compactCells(store, store.root, cell, store.topLevelCounter);
  } else if (s.frame == g.currentFrame) {
    compactCells(store, currentFrame(g).locals, cell, store.localCounter);
  }
  // An "&" name of an outer frame keeps its cell until that frame ends.
}

void emptyVariableGroup(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  const CellSearch s = searchVariable(ws, status, name, 0);
  if (!status.isBlank() || !s.cell || !ws) return;
  VariableStore& store = variableStoreOf(*ws);
  if (VariableCell* c = cellAt(store, s.cell)) freeVariableTables(store, 0, c->members);
}

}  // namespace engine
