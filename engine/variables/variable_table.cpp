/*
 * Keeps named values in two layers: sorted tables map a key to a cell number, and the number leads
 * to a slot in a page allocated on demand. A lookup yields a block, a position and a cell; block
 * and position go on to an insertion or removal, so the table must not change in between. A new
 * variable takes a number, has its cell prepared by ensureCellPage and is then entered in a table.
 * A group's cell holds a table of its own, so releasing a table descends through the cells and
 * gives member numbers back for reuse.
 */
#include "engine/variables/variable_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/parser/parser_state.h"
#include "platform/status_codes.h"
#include "platform/status_word.h"

namespace engine {
namespace {

// No name packs to a magnitude of 2^31: the smallest integer, which has no
// positive counterpart, sorts as the largest key.
int32_t magnitude(int32_t key) {
  return key == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(key);
}

// One count for the tables of every store, so a change in one also outdates lookups remembered for
// another. It starts at 0, while an unused remembered entry carries the largest uint64_t and so
// does not match.
uint64_t tableChanges = 0;

int32_t pageOf(int32_t cell) { return cell / kCellsPerPage; }
// Refusing page 0 is what lets cell number 0 mean "no cell".
bool pageInRange(int32_t page) { return page >= 1 && page < kCellPageCount; }

}  // namespace

// --- tables ---------------------------------------------------------------

uint64_t variableTableChanges() { return tableChanges; }
void noteVariableTableChange() { ++tableChanges; }

// An empty table holds nothing a lookup found: emptying, moving or
// destroying one changes nothing.
VariableTable::VariableTable(VariableTable&& other) noexcept : head(std::move(other.head)) {
  // The blocks now hang on another table object, so a remembered pointer to the old one no longer
  // leads to them.
  if (head) ++tableChanges;
}

VariableTable& VariableTable::operator=(VariableTable&& other) noexcept {
  if (head || other.head) ++tableChanges;
  if (this != &other) {
    clear();
    head = std::move(other.head);
  }
  return *this;
}

VariableTable::~VariableTable() { clear(); }

// Each step takes the next block out before the old head is deleted, so that head dies with a null
// next and destruction never nests.
void VariableTable::clear() {
  if (head) ++tableChanges;
  while (head) head = std::move(head->next);
}

void initVariableStore(VariableStore& store) {
  releaseVariableStore(store);
  store.topLevelCounter = kTopLevelCellStart;
  store.localCounter = kLocalCellStart;
  store.memberCounter = kMemberCellStart;
}

void releaseVariableStore(VariableStore& store) {
  // The root goes first, while the pages its groups are reached through still exist. This pushes
  // member cells onto the free stack, which is therefore emptied afterwards. The counters stay as
  // they were; initVariableStore resets them.
  freeVariableTables(store, 0, store.root);
  store.freeCells.clear();
  store.freeCells.shrink_to_fit();
  for (auto& page : store.pages) page.reset();
  store.pendingNames.clear();
}

void lookupTableKey(int32_t key, const VariableTable& table, VariableTableBlock*& block,
                    int& position, int32_t& cell) {
  const int32_t want = magnitude(key);
  block = table.first();
  position = 1;
  cell = 0;
  if (!block) return;
  // Stops at the first block whose last key is not below the wanted one, or at the last block.
  // Reading that last key relies on a linked block having at least one entry.
  while (block->next && block->keys[static_cast<size_t>(block->count - 1)] < want)
    block = block->next.get();
  const int count = block->count;
  auto keyAt = [&](int p) { return block->keys[static_cast<size_t>(p - 1)]; };
  // Binary search over 15 places, treating places past count as too large. With keys 10 20 30 40
  // 50 and 35 wanted, p goes 8, 4, 2, 3; key 30 is smaller, so the position becomes 4.
  int p = 8;
  for (int step = 4; step >= 1; step /= 2) {
    if (p > count || keyAt(p) > want) {
      p -= step;
    } else if (keyAt(p) < want) {
      p += step;
    } else {
      position = p;
      cell = block->cells[static_cast<size_t>(p - 1)];
      return;
    }
  }
  // The place reached last has not been compared yet. If it lies past the end it is exactly count
  // + 1, already the insertion point. In a full last block the result can be 16, which
  // insertTableEntry resolves by splitting.
  if (p <= count) {
    if (keyAt(p) == want) {
      position = p;
      cell = block->cells[static_cast<size_t>(p - 1)];
      return;
    }
    if (keyAt(p) < want) ++p;
  }
  position = p;
}

// Block and position must come from a lookup of this same key that found nothing: neither order
// nor duplicates are checked here.
void insertTableEntry(int32_t key, VariableTable& table, VariableTableBlock* block, int position,
                      int32_t cell) {
  ++tableChanges;
  if (!block) {
    if (table.head) {
      // An insertion point is always a block of a non-empty table; fall back to its first block.
      block = table.first();
    } else {
      table.head = std::make_unique<VariableTableBlock>();
      block = table.first();
    }
    position = 1;
  }
  if (block->count == kTableBlockEntries) {
    auto split = std::make_unique<VariableTableBlock>();
    for (int i = 8; i < kTableBlockEntries; ++i) {
      split->keys[static_cast<size_t>(i - 8)] = block->keys[static_cast<size_t>(i)];
      split->cells[static_cast<size_t>(i - 8)] = block->cells[static_cast<size_t>(i)];
    }
    split->count = kTableBlockEntries - 8;
    block->count = 8;
    // The new block must take over the rest of the chain first; assigning block->next before that
    // would destroy every following block.
    split->next = std::move(block->next);
    block->next = std::move(split);
    // Position 11, for example, becomes position 3 of the new block, while position 8 stays in the
    // old one.
    if (position > 8) {
      block = block->next.get();
      position -= 8;
    }
  }
  position = std::clamp(position, 1, block->count + 1);
  // Runs from the end down so that no pair is overwritten before it is copied; after the split
  // there is room for one more.
  for (int i = block->count; i >= position; --i) {
    block->keys[static_cast<size_t>(i)] = block->keys[static_cast<size_t>(i - 1)];
    block->cells[static_cast<size_t>(i)] = block->cells[static_cast<size_t>(i - 1)];
  }
  // The sign is dropped: which table holds the key already tells its scope.
  block->keys[static_cast<size_t>(position - 1)] = magnitude(key);
  block->cells[static_cast<size_t>(position - 1)] = cell;
  ++block->count;
}

std::unique_ptr<VariableTableBlock> newTableBlock() { return std::make_unique<VariableTableBlock>(); }

// Start with current null and pass it back on each call; it is moved on to the new block whenever
// one is linked in.
void appendTableEntry(int32_t key, VariableTable& table, VariableTableBlock*& current,
                      int position, int32_t cell) {
  ++tableChanges;
  if (!current || current->count >= kTableBlockEntries) {
    auto block = newTableBlock();
    VariableTableBlock* raw = block.get();
    if (current) {
      block->next = std::move(current->next);
      current->next = std::move(block);
    } else if (table.head) {
      VariableTableBlock* last = table.first();
      while (last->next) last = last->next.get();
      last->next = std::move(block);
    } else {
      table.head = std::move(block);
    }
    current = raw;
    position = 1;
  }
  // A position beyond the end is pulled back to count + 1 so no gap arises; one within the entries
  // overwrites that pair and leaves count alone.
  position = std::clamp(position, 1, current->count + 1);
  current->keys[static_cast<size_t>(position - 1)] = magnitude(key);
  current->cells[static_cast<size_t>(position - 1)] = cell;
  if (position > current->count) current->count = static_cast<int16_t>(position);
}

void removeTableEntry(VariableTable& table, VariableTableBlock* block, int position) {
  ++tableChanges;
  if (!block || position < 1 || position > block->count) return;
  for (int i = position; i < block->count; ++i) {
    block->keys[static_cast<size_t>(i - 1)] = block->keys[static_cast<size_t>(i)];
    block->cells[static_cast<size_t>(i - 1)] = block->cells[static_cast<size_t>(i)];
  }
  --block->count;
  if (block->count > 0) return;
  // An emptied block must leave the chain, since lookups read the last key of a block. The
  // caller's block pointer is dangling afterwards.
  if (table.first() == block) {
    table.head = std::move(block->next);  // frees the old first block
    return;
  }
  for (VariableTableBlock* b = table.first(); b; b = b->next.get()) {
    if (b->next.get() == block) {
      b->next = std::move(block->next);
      return;
    }
  }
}

int countTableEntries(const VariableTable& table) {
  int n = 0;
  for (const VariableTableBlock* b = table.first(); b; b = b->next.get()) n += b->count;
  return n;
}

// --- cells ----------------------------------------------------------------

int32_t allocateCell(VariableStore& store, platform::StatusWord& status) {
  if (!store.freeCells.empty()) {
    const int32_t cell = store.freeCells.back();
    store.freeCells.pop_back();
    return cell;
  }
  const int32_t cell = ++store.memberCounter;
  // The number is returned even when the range is used up, so the caller has to check the status
  // before using it.
  if (cell > kLastMemberCell) status.set(status::UIVNUM);
  return cell;
}

// Push a cell just once: a number on the stack twice would be handed to two variables.
void pushFreeCell(VariableStore& store, int32_t cell) { store.freeCells.push_back(cell); }

bool ensureCellPage(VariableStore& store, platform::StatusWord& status, int32_t cell) {
  const int32_t page = cell < 0 ? -1 : pageOf(cell);
  if (!pageInRange(page)) {
    status.set(status::UIVNUM);
    return false;
  }
  auto& slot = store.pages[static_cast<size_t>(page)];
  if (!slot) slot = std::make_unique<CellPage>();
  // Also done on an existing page, because a reused cell may still hold its former value. Cell
  // 6465 is slot 1 of page 101.
  slot->cells[static_cast<size_t>(cell % kCellsPerPage)] = VariableCell{};
  return true;
}

// Pages do not move when others are allocated, so the pointer holds until the store is released.
VariableCell* cellAt(VariableStore& store, int32_t cell) {
  if (cell < 0) return nullptr;
  const int32_t page = pageOf(cell);
  if (!pageInRange(page) || !store.pages[static_cast<size_t>(page)]) return nullptr;
  return &store.pages[static_cast<size_t>(page)]->cells[static_cast<size_t>(cell % kCellsPerPage)];
}

const VariableCell* cellAt(const VariableStore& store, int32_t cell) {
  return cellAt(const_cast<VariableStore&>(store), cell);
}

float getCellNumber(const VariableStore& store, int32_t cell) {
  const VariableCell* c = cellAt(store, cell);
  return c ? c->number : 0.0f;
}

void setCellNumber(VariableStore& store, int32_t cell, float value) {
  if (VariableCell* c = cellAt(store, cell)) c->number = value;
}

// No terminating zero is written; the returned count alone tells where the text ends.
int16_t getCellString(const VariableStore& store, int32_t cell, char* out, int capacity) {
  const VariableCell* c = cellAt(store, cell);
  if (!c || capacity <= 0) return 0;
  const size_t n = std::min(c->text.size(), static_cast<size_t>(capacity));
  std::memcpy(out, c->text.data(), n);
  return static_cast<int16_t>(n);
}

// Does not allocate a page: without an earlier ensureCellPage the text is dropped silently.
void setCellString(VariableStore& store, int32_t cell, const char* text, int length) {
  VariableCell* c = cellAt(store, cell);
  if (!c) return;
  if (length <= 0 || !text)
    c->text.clear();
  else
    c->text.assign(text, static_cast<size_t>(length));
}

void freeVariableTables(VariableStore& store, int32_t frameBase, VariableTable& table) {
  for (VariableTableBlock* b = table.first(); b; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i) {
      const int32_t cell = b->cells[static_cast<size_t>(i)];
      // With a base of 100, cells 101 to 3264 are released; cell 90 or 3300 keeps its value and
      // merely loses this entry.
      if (frameBase > 0 && (cell <= frameBase || cell > kTopLevelCellStart)) continue;
      const int32_t kind = variableKindOfPart(b->keys[static_cast<size_t>(i)]);
      if (VariableCell* c = cellAt(store, cell)) {
        if (kind == kTextVariable) {
          c->text.clear();
          c->text.shrink_to_fit();
        } else if (kind == kGroupVariable) {
          // Members get base 0: their cells lie above 6464, so passing the frame base on would
          // skip them all.
          freeVariableTables(store, 0, c->members);
        }
      }
      // Lower numbers come from the dense local and top-level counters, which are not adjusted
      // here.
      if (cell > kMemberCellStart) pushFreeCell(store, cell);
    }
  }
  table.clear();
}

// The limits lie 500 and 81 below the ends of their ranges. Freed member cells do not lower the
// member counter, so cells waiting on the free stack still count as used.
bool workspaceNearlyFull(const VariableStore* store, int32_t memberCount, int32_t topLevelCount) {
  if (!store) return false;
  if (memberCount <= 0) memberCount = store->memberCounter;
  if (topLevelCount <= 0) topLevelCount = store->topLevelCounter;
  return memberCount > 263499 || topLevelCount > 6383;
}

}  // namespace engine
