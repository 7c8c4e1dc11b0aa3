// Program variables, arguments and local subroutines of execution levels.
#include "engine/base/engine_status.h"
#include "engine/interpreter/program_variables.h"

#include <algorithm>
#include <cstdlib>

#include "engine/command_params/parsed_command.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/interpreter/call_levels.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMaxSubroutineName = 259;
constexpr int kWithOption = 292;
constexpr int kMaxExternals = kExternalBlockSize * kMaxExternalBlocks;
constexpr int kLongestArgumentText = 4095;

// The result is a reference into the shared call levels, so changes through it are lasting. The
// level is not checked here; callers must have it in range.
LevelVariables& owned(EngineGlobals& g, int level) { return levelVariablesOf(g.interpreter.calls, level); }

// Reads bytes start..end - 1 of a program file through the page cache.
bool readProgramBytes(FileLayer& fl, int code, int32_t start, int32_t end, std::vector<uint8_t>& out) {
  // An empty range succeeds with no bytes. After a failure the output may hold the bytes of the
  // pages read before it, so it must not be used.
  out.clear();
  for (int32_t p = start; p < end;) {
    const int32_t page = p / kPageSize;
    int16_t slot = 0;
    fetchPage(fl, code, page, slot);
    if (!fl.status.isBlank() || slot <= 0) return false;
    const uint8_t* buffer = slotBuffer(fl, slot);
    // Each pass copies to the end of the range or of the page, whichever comes first, so the
    // buffer is used only until the next page is fetched.
    const int32_t stop = std::min(end, (page + 1) * kPageSize);
    for (; p < stop; ++p) out.push_back(buffer[p % kPageSize]);
  }
  return true;
}

// Success with an empty result means that the program lacks the entry; false means a real read
// error, left in the file layer's status.
bool readEntry(FileLayer& fl, int code, int32_t table, int entry, std::vector<uint8_t>& out) {
  int32_t start = 0;
  int32_t end = 0;
  lookupAddressTable(fl, code, table, entry, start, end);
  // A program without the entry has none of what it holds.
  if (fl.status == status::ATABLE) fl.status.clear();
  if (!fl.status.isBlank()) return false;
  if (start <= 0 || end <= start) {
    out.clear();
    return true;
  }
  return readProgramBytes(fl, code, start, end, out);
}

// Joins four bytes, highest first: 00 00 01 02 gives 258. One to three bytes left over at the end
// are dropped.
std::vector<int32_t> words(const std::vector<uint8_t>& bytes) {
  std::vector<int32_t> out;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const uint32_t w = (static_cast<uint32_t>(bytes[i]) << 24) | (static_cast<uint32_t>(bytes[i + 1]) << 16) |
                       (static_cast<uint32_t>(bytes[i + 2]) << 8) | bytes[i + 3];
    out.push_back(static_cast<int32_t>(w));
  }
  return out;
}

// Writes pairs into a table as blocks of 15 (the last may hold fewer).
void rebuildTable(VariableTable& table, const std::vector<VariablePair>& pairs) {
  table.clear();
  VariableTableBlock* current = nullptr;
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Positions run from 1 to 15 and start over with each block: index 14 gives 15 and index 15
    // gives 1. The pairs are written in the order given, so they must be sorted beforehand.
    const int position = static_cast<int>(i % kTableBlockEntries) + 1;
    appendTableEntry(pairs[i].key, table, current, position, pairs[i].cell);
  }
}

// A small non-zero code in the first part, of either sign, marks a number or text given by value.
// Anything beyond kTextArgumentCode is the name of a variable, passed by reference.
bool isValueArgument(const VariableName& a) { return a.count >= 1 && std::abs(a.parts[0]) <= kTextArgumentCode && a.parts[0] != 0; }

// The counter holds the last cell handed out, so it is raised before use. If the page cannot be
// made, the error goes to the engine status and the cell number is returned all the same.
int32_t nextCell(VariableStore& ws) {
  const int32_t cell = ++ws.localCounter;
  (void)ensureCellPage(ws, engineStatus().statusCode, cell);
  return cell;
}

// A block the level already has is returned with its contents. An empty slot is filled from the
// free list first and by allocation otherwise; the level owns the block either way.
ExternalBlock* newExternalBlock(EngineGlobals& g, LevelVariables& lv, int index) {
  CallLevels& c = g.interpreter.calls;
  auto& slot = lv.externalBlocks[static_cast<size_t>(index)];
  if (!slot) {
    if (!c.freeExternalBlocks.empty()) {
      slot = std::move(c.freeExternalBlocks.back());
      c.freeExternalBlocks.pop_back();
    } else {
      slot = std::make_unique<ExternalBlock>();
    }
    // A recycled block still holds the cells of the level that gave it up.
    slot->fill(0);
  }
  return slot.get();
}

}  // namespace

// The tables are emptied first, so an entry that the program lacks is simply an empty list. After
// false, the lists read before the error remain filled.
bool readProgramTables(FileLayer& fl, int fileCode, int32_t tablePosition, ProgramTables& tables) {
  std::vector<uint8_t> bytes;
  tables = ProgramTables{};
  if (!readEntry(fl, fileCode, tablePosition, kEntryValues4, bytes)) return false;
  tables.localNames = words(bytes);
  if (!readEntry(fl, fileCode, tablePosition, kEntryValues5, bytes)) return false;
  tables.externalNames = words(bytes);
  if (!readEntry(fl, fileCode, tablePosition, kEntryValues4Count, bytes)) return false;
  // Kept as bytes, one for each parameter: the number, from 1, of the local variable that receives
  // it.
  tables.parameterMap = bytes;
  return true;
}

// A Shell sort whose gaps are Fibonacci numbers. Pairs with equal keys may change places: in 2, 2,
// 1 the gap of 2 swaps the first and last, which puts the first 2 behind the second.
void sortVariablePairs(std::vector<VariablePair>& pairs) {
  const size_t n = pairs.size();
  if (n < 2) return;
  // The largest consecutive Fibonacci numbers a, b whose sum does not exceed n.
  size_t a = 1;
  size_t b = 1;
  // For 10 pairs the steps are 1,1 then 1,2 then 2,3 then 3,5; the next test, 3 + 5 + 5 = 13,
  // fails. The gaps used are then 5, 3, 2 and 1.
  while (a + b + b <= n) {
    const size_t next = a + b;
    a = b;
    b = next;
  }
  size_t gap = b;
  while (true) {
    bool swapped = false;
    for (size_t i = gap; i < n; ++i) {
      // An insertion pass over elements one gap apart. The test j >= gap keeps j - gap from
      // wrapping below zero, as both are unsigned.
      for (size_t j = i; j >= gap && pairs[j - gap].key > pairs[j].key; j -= gap) {
        std::swap(pairs[j - gap], pairs[j]);
        swapped = true;
      }
    }
    if (gap > 1) {
      // Step down the sequence: b, a -> a, b - a.
      const size_t smaller = b - a;
      b = a;
      a = smaller == 0 ? 1 : smaller;
      // Larger gaps get one pass each; gap 1 is repeated until a pass swaps nothing, which proves
      // the order.
      gap = b;
    } else if (!swapped) {
      break;
    }
  }
}

// Copies the entries block by block, so the result stays valid after the table is cleared or
// rebuilt.
std::vector<VariablePair> tablePairs(const VariableTable& table) {
  std::vector<VariablePair> pairs;
  for (const VariableTableBlock* b = table.first(); b != nullptr; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i) pairs.push_back({b->keys[static_cast<size_t>(i)], b->cells[static_cast<size_t>(i)]});
  }
  return pairs;
}

// Just the name entries move to the caller; the cells with the values stay where they are. Level 0
// has no caller and is refused.
void mergeLevelVariables(EngineGlobals& g, int level) {
  if (level <= 0 || level > kMaxExecutionLevel) return;
  LevelVariables& ending = owned(g, level);
  LevelVariables& caller = owned(g, level - 1);
  std::vector<VariablePair> pairs = tablePairs(caller.variables);
  const std::vector<VariablePair> added = tablePairs(ending.variables);
  pairs.insert(pairs.end(), added.begin(), added.end());
  // Allowed at this point because the pairs were copied out above.
  ending.variables.clear();
  // Joining two sorted lists does not give a sorted one, and lookups depend on the order.
  sortVariablePairs(pairs);
  rebuildTable(caller.variables, pairs);
}

void releaseLevelVariables(EngineGlobals& g, VariableStore& ws, int level) {
  CallLevels& c = g.interpreter.calls;
  // The flag is tested before the range check because a level number carrying it may lie outside
  // the range. Only the variable tables are emptied and the cell counter restarted; external
  // blocks and subroutines stay.
  if ((level & kReleaseAllLevels) != 0) {
    for (LevelVariables& lv : c.levelVariables) lv.variables.clear();
    ws.localCounter = kProgramCellRestart;
    return;
  }
  if (level <= 0 || level > kMaxExecutionLevel) return;
  const LevelRecord& record = c.levelRecords[static_cast<size_t>(level)];
  LevelVariables& lv = owned(g, level);
  if (record.callType == kCallRead) {
    // The cell counter is not lowered here: the caller's table now points at these cells, and
    // lowering it would hand them out a second time.
    mergeLevelVariables(g, level);
  } else if (!record.keepVariables) {
    lv.variables.clear();
    // Gives the level's cells back. With a first cell of 40 and cells 41 to 47 in use, the next
    // one handed out is 41 again.
    ws.localCounter = record.firstCell;
  }
  // Done for every call type, even when the variables are kept. Moving a block out leaves its slot
  // empty, so newExternalBlock fills it afresh next time.
  for (auto& block : lv.externalBlocks) {
    if (block) c.freeExternalBlocks.push_back(std::move(block));
  }
  lv.subroutines.clear();
}

void clearLevelExternals(EngineGlobals& g, int level) {
  if (level < 0 || level > kMaxExecutionLevel) return;
  LevelVariables& lv = owned(g, level);
  // The blocks are destroyed here, not put on the free list as releaseLevelVariables does.
  for (auto& block : lv.externalBlocks) block.reset();
  lv.recordCount = 0;
}

bool findLocalSubroutine(EngineGlobals& g, int level, std::string_view name, int32_t& address) {
  address = 0;
  if (level >= 0 && level <= kMaxExecutionLevel) {
    for (const LocalSubroutine& s : owned(g, level).subroutines) {
      // The name sought is cut to the same length as the stored ones. The first match wins, and
      // since the list is reversed, that is the later of two equal names in the program's table.
      if (s.name == name.substr(0, kMaxSubroutineName)) {
        address = s.address;
        return true;
      }
    }
  }
  // A level out of range ends here too, with the address left at 0.
  g.statusCode.set(status::UISNEX);
  return false;
}

void loadLocalSubroutineRecords(EngineGlobals& g, int level, std::span<const uint8_t> records) {
  std::vector<LocalSubroutine>& list = owned(g, level).subroutines;
  list.clear();
  size_t i = 0;
  while (i < records.size()) {
    // A record is a length byte, the name and a four-byte address, highest byte first: 3, A, B, C,
    // 0, 0, 1, 0 is ABC at address 256.
    const size_t n = records[i++];
    if (n == 0) continue;  // filler
    // A record that runs past the end stops the reading; those before it are kept.
    if (i + n + 4 > records.size()) break;
    LocalSubroutine s;
    s.name.assign(reinterpret_cast<const char*>(records.data() + i), std::min<size_t>(n, kMaxSubroutineName));
    i += n;
    s.address = static_cast<int32_t>((static_cast<uint32_t>(records[i]) << 24) | (static_cast<uint32_t>(records[i + 1]) << 16) |
                                     (static_cast<uint32_t>(records[i + 2]) << 8) | records[i + 3]);
    i += 4;
    list.push_back(std::move(s));
  }
  // The list is kept in reverse order of the table.
  std::reverse(list.begin(), list.end());
}

void loadLocalSubroutines(EngineGlobals& g, FileLayer& fl) {
  const int level = g.interpreter.calls.executionLevel;
  const LevelRecord& record = runningLevel(g);
  // For other programs the level's list stays as it is.
  if (record.fileCode == 0 || levelProgramText(g, level) != nullptr) return;  // compiled programs only
  std::vector<uint8_t> bytes;
  // A program without the entry gives no bytes and so an empty list; a read error leaves the old
  // list in place.
  if (!readEntry(fl, record.fileCode, record.codeStart, kEntryByteList, bytes)) {
    g.statusCode = fl.status;
    return;
  }
  g.statusCode.clear();
  loadLocalSubroutineRecords(g, level, bytes);
}

void passArgumentValues(EngineGlobals& g, VariableStore& ws, int callType) {
  CallLevels& c = g.interpreter.calls;
  // In these cases the argument list has been filled beforehand and its values are numbered from
  // 1, not from the WITH option's first slots.
  const bool prepared = callType == kCallLibrary || g.commandCode == 187;  // QNVAREXE
  const ParsedCommand& p = g.parsed;
  if (!prepared) {
    if (!p.present.test(kWithOption)) {
      c.undefinedParameterCount = 0;
      c.arguments.clear();
      return;
    }
    // The count is held within the array, so a bad value cannot read past its end.
    c.arguments.assign(p.withArguments.begin(), p.withArguments.begin() + std::clamp<int16_t>(p.withCount, 0, kWithArgumentCount));
  }
  c.undefinedParameterCount = static_cast<int16_t>(c.arguments.size());
  LevelRecord& level = runningLevel(g);
  level.argumentCount = c.undefinedParameterCount;
  const ParameterSlot& with = p.slots[kWithOption];
  // Numbers and texts are counted apart while cells are handed out in argument order: for 5, "A",
  // 7 the first number, first text and second number go into three successive cells.
  int number = prepared ? 1 : with.firstNumber;
  int text = prepared ? 1 : with.firstText;
  for (const VariableName& a : c.arguments) {
    if (!g.statusCode.isBlank()) break;
    // No cell is used up for a variable. bindArguments finds the value cells again by counting up
    // from the level's first cell, so both functions must skip the same arguments.
    if (!isValueArgument(a)) continue;  // by reference: bound later
    const int32_t cell = nextCell(ws);
    if (std::abs(a.parts[0]) == kTextArgumentCode) {
      const std::string_view value = textAt(g, text++);
      // The longest text accepted has 4094 characters.
      if (value.size() > static_cast<size_t>(kLongestArgumentText) - 1) {
        g.statusCode.set(status::UITBUF);
        break;
      }
      setCellString(ws, cell, value.data(), static_cast<int>(value.size()));
    } else {
      setCellNumber(ws, cell, numberAt(g, number++));
    }
  }
  level.cellTop = ws.localCounter;
}

void bindArguments(EngineGlobals& g, VariableStore& ws, const ProgramTables& tables, std::vector<int16_t>& marks,
                   std::vector<int32_t>& cells, int& parameterCount) {
  CallLevels& c = g.interpreter.calls;
  const int P = static_cast<int>(tables.parameterMap.size());
  parameterCount = P;
  // Indexed by local variable number from 1, with 0 meaning that the local is not a parameter. The
  // local count must therefore be set before this call.
  marks.assign(static_cast<size_t>(c.localVariableCount) + 1, 0);
  cells.assign(static_cast<size_t>(std::max(P, 0)), 0);
  const int given = c.undefinedParameterCount;
  // Too many arguments are an error; too few are not, and the remaining parameters get cells of
  // their own below.
  if (given > P) return (void)g.statusCode.set(status::UIVNUM);
  int32_t valueCell = runningLevel(g).firstCell;
  for (int k = 0; k < given && g.statusCode.isBlank(); ++k) {
    const VariableName& a = c.arguments[static_cast<size_t>(k)];
    if (isValueArgument(a)) {
      // Repeats the numbering of passArgumentValues, where the first value went into the cell
      // after firstCell.
      cells[static_cast<size_t>(k)] = ++valueCell;
      continue;
    }
    // A variable of the caller, looked up in the caller's scope.
    --c.executionLevel;
    // The execution level is lowered just for this lookup and restored before the result is
    // tested, so the error return leaves it right.
    VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t cell = 0;
    lookupVariableCell(&ws, engineStatus().statusCode, a, 0, block, position, cell);
    ++c.executionLevel;
    if (!g.statusCode.isBlank() || cell == 0) return (void)g.statusCode.set(status::UIPUND);
    // The parameter shares the caller's cell, so what the called program stores in it is seen by
    // the caller.
    cells[static_cast<size_t>(k)] = cell;
  }
  if (!g.statusCode.isBlank()) return;
  // Parameters without an argument.
  for (int k = given; k < P; ++k) cells[static_cast<size_t>(k)] = nextCell(ws);
  for (int i = 1; i <= P; ++i) {
    const int v = tables.parameterMap[static_cast<size_t>(i - 1)];
    // A map of 3, 1 makes local 3 the first parameter and local 1 the second. Numbers outside the
    // local variables are ignored.
    if (v >= 0 && v < static_cast<int>(marks.size())) marks[static_cast<size_t>(v)] = static_cast<int16_t>(i);
  }
  runningLevel(g).cellTop = ws.localCounter;
}

void allocateLevelVariables(EngineGlobals& g, VariableStore& ws, const ProgramTables& tables) {
  CallLevels& c = g.interpreter.calls;
  const int level = c.executionLevel;
  LevelVariables& lv = owned(g, level);
  // Needed by bindArguments, which sizes its marks by it.
  c.localVariableCount = static_cast<int16_t>(tables.localNames.size());
  std::vector<int16_t> marks;
  std::vector<int32_t> argumentCells;
  int parameterCount = 0;
  bindArguments(g, ws, tables, marks, argumentCells, parameterCount);
  if (!g.statusCode.isBlank()) return;
  const int given = c.undefinedParameterCount;
  std::vector<VariablePair> pairs;
  for (size_t v = 0; v < tables.localNames.size(); ++v) {
    const int32_t key = tables.localNames[v];
    ++ws.localCounter;  // every local takes a cell number of its own
    int32_t cell = ws.localCounter;
    // Marks count locals from 1 and this loop from 0.
    const int parameter = v + 1 < marks.size() ? marks[v + 1] : 0;
    if (parameter > 0) {
      // The argument's cell replaces the one just taken, whose number stays unused.
      cell = argumentCells[static_cast<size_t>(parameter - 1)];
      if (parameter <= given) {
        const VariableName& a = c.arguments[static_cast<size_t>(parameter - 1)];
        // A value argument shows its type by its code; for a variable, the last part of its name
        // decides.
        const int32_t argumentPart = isValueArgument(a) ? std::abs(a.parts[0]) : a.parts[static_cast<size_t>(std::max<int16_t>(a.count, 1) - 1)];
        const bool argumentText = isValueArgument(a) ? argumentPart == kTextArgumentCode : variableKindOfPart(argumentPart) == 1;
        const bool localText = variableKindOfPart(key) == 1;
        // Text and number must agree on both sides. The return comes before the table is rebuilt,
        // so the level's earlier table is left unchanged.
        if (argumentText != localText) {
          reportUndefinedVariablePart(&ws, engineStatus().statusCode, key);
          g.statusCode.set(status::UIVTYP);
          return;
        }
      } else {
        (void)ensureCellPage(ws, engineStatus().statusCode, cell);
      }
    } else {
      (void)ensureCellPage(ws, engineStatus().statusCode, cell);
    }
    // Names are stored without their sign, as levelVariableCell looks them up. The type was taken
    // from the signed name before this.
    pairs.push_back({std::abs(key), cell});
  }
  // Lookups need the table in ascending order of name.
  sortVariablePairs(pairs);
  rebuildTable(lv.variables, pairs);
  // The externals: the argument cells, then the cells of the global names.
  std::vector<int32_t> externals(argumentCells.begin(), argumentCells.end());
  // These lookups come after the level's table is rebuilt and run at the level itself.
  for (const int32_t key : tables.externalNames) {
    VariableName name;
    name.parts[0] = key;
    name.count = 1;
    name.kind = variableKindOfPart(key);
    VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t cell = 0;
    const platform::StatusWord saved = g.statusCode;
    lookupVariableCell(&ws, engineStatus().statusCode, name, 0, block, position, cell);
    g.statusCode = saved;  // lookup errors are ignored
    // A name that was not found is added as well, so that the externals after it keep their index.
    externals.push_back(cell);
  }
  // Checked before the count is narrowed to 16 bits and before any block is filled.
  if (static_cast<int>(externals.size()) > kMaxExternals) return (void)g.statusCode.set(status::AMXEXT);
  c.externalCount = static_cast<int16_t>(externals.size());
  for (size_t i = 0; i < externals.size(); ++i) {
    ExternalBlock* block = newExternalBlock(g, lv, static_cast<int>(i / kExternalBlockSize));
    (*block)[i % kExternalBlockSize] = externals[i];
  }
  runningLevel(g).cellTop = ws.localCounter;
  // The arguments are bound now, so a later call does not count them as its own.
  c.undefinedParameterCount = 0;
}

// Returns 0 when the level is out of range or has no such name. It relies on the ascending order
// of the table and creates nothing.
int32_t levelVariableCell(const EngineGlobals& g, int level, int32_t key) {
  if (level < 0 || level > kMaxExecutionLevel) return 0;
  const VariableTable& table = levelVariablesOf(g.interpreter.calls, level).variables;
  const int32_t want = std::abs(key);
  for (const VariableTableBlock* b = table.first(); b != nullptr; b = b->next.get()) {
    // The last key of a block is its largest. With blocks ending at 40 and 90, a search for 55
    // skips the first and scans the second.
    if (b->count <= 0 || b->keys[static_cast<size_t>(b->count - 1)] < want) continue;  // all smaller
    for (int i = 0; i < b->count; ++i) {
      if (b->keys[static_cast<size_t>(i)] == want) return b->cells[static_cast<size_t>(i)];
      // Past the place where the name would stand, so it is not in the table.
      if (b->keys[static_cast<size_t>(i)] > want) return 0;
    }
    return 0;
  }
  return 0;
}

}  // namespace engine
