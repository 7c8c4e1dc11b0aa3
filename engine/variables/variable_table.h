#pragma once
// The variable store of a workspace: tables of packed name keys, pages of
// value cells, the three cell-number ranges and the free-cell stack.
//
// A table is a chain of blocks of up to 15 ascending keys with their cell
// numbers; every key of a block is greater than every key before it. A cell
// holds a number, a text or a group's member table according to the kind of
// the key it is filed under. Cell n lives in page n / 64 at slot n % 64; pages
// 1..4125 exist, so cells 64..264063 can be addressed, and 0 means no cell.
//
// Cell numbers come from three counters:
//   65..3264     program-local variables ("&" names)   local counter, from 64
//   3265..6464   one-part workspace variables           top-level counter, from 3264
//   6465..263999 group members and record fields       member counter, from 6464,
//                                                       and the free-cell stack
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/variables/variable_name.h"
#include "platform/status_word.h"

namespace engine {

struct BuiltinVariableResolvers;
struct ParserState;
struct VariableGlobals;

inline constexpr int kTableBlockEntries = 15;
inline constexpr int kCellsPerPage = 64;
inline constexpr int kCellPageCount = 4126;  // index 0 holds no page
inline constexpr int32_t kLocalCellStart = 64;
inline constexpr int32_t kTopLevelCellStart = 3264;
inline constexpr int32_t kMemberCellStart = 6464;
inline constexpr int32_t kLastMemberCell = 263999;

struct VariableTableBlock {
  std::array<int32_t, kTableBlockEntries> keys{};   // magnitudes, ascending
  std::array<int32_t, kTableBlockEntries> cells{};  // matching cell numbers
  int16_t count = 0;                                // entries in use, 1..15 in a live chain
  std::unique_ptr<VariableTableBlock> next;
};

// Owner of a chain of blocks; an empty table has no first block.
struct VariableTable {
  std::unique_ptr<VariableTableBlock> head;

  VariableTable() = default;
  VariableTable(VariableTable&& other) noexcept;
  VariableTable& operator=(VariableTable&& other) noexcept;
  ~VariableTable();
  VariableTableBlock* first() const { return head.get(); }
  bool empty() const { return !head; }
  // Frees the blocks one by one (no recursion along long chains).
  void clear();
};

// Counts the changes of every table (entries added, removed or moved, tables
// emptied, moved or destroyed): a lookup remembered under one count is
// still right while the count stays. Code that writes a block's keys or
// cells itself notes the change.
uint64_t variableTableChanges();
void noteVariableTableChange();

// One value. Its meaning follows the kind of the key it is filed under:
// number, text (empty = no text) or group (empty table = empty group).
struct VariableCell {
  float number = 0.0f;
  std::string text;
  VariableTable members;
};

struct CellPage {
  std::array<VariableCell, kCellsPerPage> cells;
};

// The engine's records the operations on a store read and report into (not
// owned): the variable record (the program frames with their "&" names and
// current records, the message muting, the part-geometry mode:
// variable_globals.h) and the parser record, whose command line takes the
// undefined-variable message and whose error column marks a refused name.
struct VariableRecords {
  VariableGlobals* variables = nullptr;
  ParserState* parser = nullptr;
};

struct VariableStore {
  std::array<std::unique_ptr<CellPage>, kCellPageCount> pages;
  int32_t topLevelCounter = kTopLevelCellStart;
  int32_t localCounter = kLocalCellStart;
  int32_t memberCounter = kMemberCellStart;
  VariableTable root;
  // Free member cells; the last number pushed is taken first.
  std::vector<int32_t> freeCells;

  // Attributes of the workspace that holds the store, as the variable
  // operations read them: whether it is open (a closed one takes no new
  // one-part workspace variable), its unit scale (1.0 mm, 25.4 inches) and
  // its current canvas part (0 without parts).
  uint8_t open = 1;
  float unitScale = 1.0f;
  int32_t currentPart = 0;
  // Temporary one-part variables made for the last command, deleted by
  // clearPendingVariables (pending_variables.h) before a result is stored.
  std::vector<std::string> pendingNames;
  // The built-in names answered before the tables are searched
  // (variable_access.h): those of the engine's services the workspace holds;
  // null, as in a store of its own, looks every name up in the tables. Not
  // owned; kept by initVariableStore and releaseVariableStore.
  const BuiltinVariableResolvers* resolvers = nullptr;
  // The records its operations use (recordsOf, variable_globals.h): a
  // workspace's store is given the engine's when the workspace is made; a
  // store given none uses the engine's too. Kept by initVariableStore and
  // releaseVariableStore.
  VariableRecords records;
};

// The record the variable operations take as their workspace argument.
using VariableWorkspace = VariableStore;
inline VariableStore& variableStoreOf(VariableWorkspace& ws) { return ws; }
inline bool workspaceIsOpen(const VariableWorkspace& ws) { return ws.open != 0; }
inline float workspaceUnitScale(const VariableWorkspace& ws) { return ws.unitScale; }
inline int workspaceCurrentPart(const VariableWorkspace& ws) { return ws.currentPart; }

// Counters back to their starts, tables and free-cell stack empty, no pages.
void initVariableStore(VariableStore& store);
// Releases the root table and every page and free-cell block.
void releaseVariableStore(VariableStore& store);

// --- tables ---------------------------------------------------------------

// Where key (sign ignored) is or would go: block and 1-based position, and its
// cell (0 when absent). An empty table gives block null and position 1.
void lookupTableKey(int32_t key, const VariableTable& table, VariableTableBlock*& block,
                    int& position, int32_t& cell);
// Inserts the pair at the position, splitting a full block (8 stay, 7 move to
// a new block after it); an empty table gets its first block.
void insertTableEntry(int32_t key, VariableTable& table, VariableTableBlock* block, int position,
                      int32_t cell);
// A new empty block, for building a table in key order.
std::unique_ptr<VariableTableBlock> newTableBlock();
// Writes the pair at the position (1..15, in turn) of the current block, or at
// the start of a new block after it when the current one is full or missing.
// Keys must come in ascending order.
void appendTableEntry(int32_t key, VariableTable& table, VariableTableBlock*& current,
                      int position, int32_t cell);
// Removes the pair; a block left empty is unlinked and freed.
void removeTableEntry(VariableTable& table, VariableTableBlock* block, int position);
// Number of entries in a table.
int countTableEntries(const VariableTable& table);

// --- cells ----------------------------------------------------------------

// A cell number for a group member or record field: from the free-cell stack,
// else the raised member counter ("UIVNUM" above 263999; the counter stays raised).
int32_t allocateCell(VariableStore& store, platform::StatusWord& status);
void pushFreeCell(VariableStore& store, int32_t cell);
// Allocates the cell's page when needed and zeroes the cell; "UIVNUM" and
// false for a cell outside pages 1..4125.
bool ensureCellPage(VariableStore& store, platform::StatusWord& status, int32_t cell);
// The cell, or null when its page is outside 1..4125 or not allocated.
VariableCell* cellAt(VariableStore& store, int32_t cell);
const VariableCell* cellAt(const VariableStore& store, int32_t cell);

float getCellNumber(const VariableStore& store, int32_t cell);
void setCellNumber(VariableStore& store, int32_t cell, float value);
// Copies at most capacity characters of the cell's text; returns the count
// (0 for a cell without a page).
int16_t getCellString(const VariableStore& store, int32_t cell, char* out, int capacity);
void setCellString(VariableStore& store, int32_t cell, const char* text, int length);

// Releases every entry of a table and sets it empty: texts and member tables
// are freed and member cells go onto the free-cell stack. With a frame base
// above 0 (a program frame's local table and that frame's localCellBase)
// entries whose cell is not above the base, or above 3264, are only unlinked.
void freeVariableTables(VariableStore& store, int32_t frameBase, VariableTable& table);

// True when member cells pass 263499 or top-level cells pass 6383; a count of
// 0 or less stands for the store's own counter. False without a store.
bool workspaceNearlyFull(const VariableStore* store, int32_t memberCount, int32_t topLevelCount);

// --- names ----------------------------------------------------------------

// Unless the store's records mute it, writes "Variable " and the name's parts
// 1..failingPart into their command line; sets "UIVUND" when the status is
// blank; keeps the failing part in their variable record. ws may be null
// (the engine's records).
void reportUndefinedVariable(const VariableWorkspace* ws, platform::StatusWord& status,
                             const VariableName& name, int failingPart);
void reportUndefinedWholeName(const VariableWorkspace* ws, platform::StatusWord& status,
                              const VariableName& name);
void reportUndefinedVariablePart(const VariableWorkspace* ws, platform::StatusWord& status, int32_t part);

// Finds the cell of a name in its scope: record fields in the current
// records, "&" names in the program frames, others in the root table; then
// each further part in the member table of the part before. In create mode 1
// a missing last part is no error and block and position give the insertion
// point. cell is 0 when the last part was not found.
void lookupVariableCell(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                        int createMode, VariableTableBlock*& block, int& position, int32_t& cell);
// The cell lookupVariableCell found last for a one-part name (not a record
// field) in that create mode, while no table changed since; null when it is
// not known so (the caller looks the name up).
int32_t rememberedOnePartCell(const VariableWorkspace* ws, int32_t key, int createMode);
// Creates the variable with a zero value; "UIVDEF" when it exists, "UIVUND"
// for a missing parent group, "UIVNUM" when its cell range is used up.
void createVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name);
// Deletes the variable and everything below it; "UIVUND" when missing.
void removeVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name);
// Deletes every member of a group, leaving the group defined and empty.
void emptyVariableGroup(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name);

}  // namespace engine
