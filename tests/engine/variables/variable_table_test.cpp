#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_table.h"
#include "fixture.h"

namespace {
namespace variable_table_test {

using engine::VariableTable;
using engine::VariableTableBlock;
using vartest::status;

std::vector<int> blockCounts(const VariableTable& t) {
  std::vector<int> counts;
  for (const VariableTableBlock* b = t.first(); b; b = b->next.get()) counts.push_back(b->count);
  return counts;
}

std::vector<int32_t> keysOf(const VariableTable& t) {
  std::vector<int32_t> keys;
  for (const VariableTableBlock* b = t.first(); b; b = b->next.get())
    keys.insert(keys.end(), b->keys.begin(), b->keys.begin() + b->count);
  return keys;
}

void insertKey(VariableTable& t, int32_t key, int32_t cell) {
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t found = 0;
  engine::lookupTableKey(key, t, block, position, found);
  ASSERT_EQ(found, 0);
  engine::insertTableEntry(key, t, block, position, cell);
}

TEST(VariableTable, SixteenAscendingKeysSplitIntoEightAndEight) {
  VariableTable t;
  for (int k = 1; k <= 16; ++k) insertKey(t, -k * 10, 7000 + k);
  EXPECT_EQ(blockCounts(t), (std::vector<int>{8, 8}));
  const VariableTableBlock* second = t.first()->next.get();
  EXPECT_EQ(second->keys[7], 160);  // magnitudes only; the 16th key is the 8th of the new block
  EXPECT_EQ(second->cells[7], 7016);

  // Below every key: first block; above every key: appended to the last block.
  insertKey(t, 5, 1);
  insertKey(t, 999, 2);
  EXPECT_EQ(blockCounts(t), (std::vector<int>{9, 9}));
  EXPECT_EQ(t.first()->keys[0], 5);
  EXPECT_EQ(second->keys[8], 999);
}

TEST(VariableTable, LookupFindsKeysAndInsertionPointsInRandomTables) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    VariableTable t;
    std::vector<int32_t> keys;
    std::uniform_int_distribution<int32_t> pick(1, 2000);
    for (int i = 0; i < 120; ++i) {
      const int32_t k = pick(rng);
      if (std::find(keys.begin(), keys.end(), k) != keys.end()) continue;
      keys.push_back(k);
      insertKey(t, (i % 2) ? k : -k, k + 100000);
    }
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(keysOf(t), keys);
    for (int c : blockCounts(t)) EXPECT_TRUE(c >= 7 && c <= 15);
    for (int32_t probe = 0; probe <= 2001; ++probe) {
      VariableTableBlock* block = nullptr;
      int position = 0;
      int32_t cell = 0;
      engine::lookupTableKey(-probe, t, block, position, cell);
      const bool present = std::binary_search(keys.begin(), keys.end(), probe);
      ASSERT_EQ(cell, present ? probe + 100000 : 0) << probe;
      // The position is the first whose key is not smaller (count + 1 past the end).
      ASSERT_GE(position, 1);
      ASSERT_LE(position, block->count + 1);
      if (position <= block->count) {
        ASSERT_GE(block->keys[position - 1], probe);
      }
      if (position > 1) {
        ASSERT_LT(block->keys[position - 2], probe);
      }
    }
  }
}

// Keys also come from compiled programs, which can hold any word: the
// smallest integer, whose magnitude has no 32-bit form, sorts as the largest.
TEST(VariableTable, TheSmallestIntegerIsAKeyLikeAnyOther) {
  constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
  VariableTable t;
  insertKey(t, -5, 1);
  insertKey(t, kSmallest, 2);
  EXPECT_EQ(keysOf(t), (std::vector<int32_t>{5, std::numeric_limits<int32_t>::max()}));
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  engine::lookupTableKey(kSmallest, t, block, position, cell);
  EXPECT_EQ(cell, 2);
  VariableTableBlock* current = nullptr;
  VariableTable appended;
  engine::appendTableEntry(kSmallest, appended, current, 1, 3);
  EXPECT_EQ(keysOf(appended), (std::vector<int32_t>{std::numeric_limits<int32_t>::max()}));
}

TEST(VariableTable, EmptyBlocksAreUnlinked) {
  VariableTable t;
  VariableTableBlock* current = nullptr;
  for (int k = 1; k <= 16; ++k) engine::appendTableEntry(k, t, current, (k - 1) % 15 + 1, k);
  EXPECT_EQ(blockCounts(t), (std::vector<int>{15, 1}));

  // The only entry of the second block: the block goes.
  engine::removeTableEntry(t, t.first()->next.get(), 1);
  EXPECT_EQ(blockCounts(t), (std::vector<int>{15}));

  VariableTable u;
  current = nullptr;
  engine::appendTableEntry(1, u, current, 1, 1);
  current = nullptr;
  engine::appendTableEntry(2, u, current, 1, 2);  // a new block after the first
  ASSERT_EQ(blockCounts(u), (std::vector<int>{1, 1}));
  // The only entry of the first block: the second becomes the head.
  engine::removeTableEntry(u, u.first(), 1);
  EXPECT_EQ(keysOf(u), (std::vector<int32_t>{2}));
  EXPECT_EQ(engine::countTableEntries(u), 1);

  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 9;
  engine::lookupTableKey(4, VariableTable{}, block, position, cell);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(cell, 0);
}

class CellTest : public vartest::StoreTest {};

TEST_F(CellTest, FreeCellsComeBackLastInFirstOut) {
  EXPECT_EQ(engine::allocateCell(store, engine::engineStatus().statusCode), 6465);
  EXPECT_EQ(engine::allocateCell(store, engine::engineStatus().statusCode), 6466);
  for (int32_t c = 7000; c < 7016; ++c) engine::pushFreeCell(store, c);
  EXPECT_EQ(store.freeCells.size(), 16u);
  for (int32_t c = 7015; c >= 7000; --c)
    EXPECT_EQ(engine::allocateCell(store, engine::engineStatus().statusCode), c);
  EXPECT_TRUE(store.freeCells.empty());
  EXPECT_EQ(engine::allocateCell(store, engine::engineStatus().statusCode), 6467);
  EXPECT_EQ(status(), "");

  store.memberCounter = 263999;
  EXPECT_EQ(engine::allocateCell(store, engine::engineStatus().statusCode), 264000);
  EXPECT_EQ(status(), "UIVNUM");
  EXPECT_EQ(store.memberCounter, 264000);  // stays raised
}

TEST_F(CellTest, PagesAreMadeOnFirstUseAndCellsZeroed) {
  EXPECT_EQ(engine::cellAt(store, 3265), nullptr);
  ASSERT_TRUE(engine::ensureCellPage(store, engine::engineStatus().statusCode, 3265));
  engine::setCellNumber(store, 3265, 2.5f);
  engine::setCellString(store, 3265, "abc", 3);
  EXPECT_EQ(engine::getCellNumber(store, 3265), 2.5f);
  char text[2];
  EXPECT_EQ(engine::getCellString(store, 3265, text, 2), 2);  // bounded by the buffer
  EXPECT_EQ(std::string(text, 2), "ab");
  ASSERT_TRUE(
      engine::ensureCellPage(store, engine::engineStatus().statusCode, 3265));  // zeroes a used cell as well
  EXPECT_EQ(engine::getCellNumber(store, 3265), 0.0f);
  EXPECT_EQ(engine::getCellString(store, 3265, text, 2), 0);

  for (int32_t bad : {0, 63, 264064, -5}) {
    engine::engineGlobals().statusCode.clear();
    EXPECT_FALSE(engine::ensureCellPage(store, engine::engineStatus().statusCode, bad)) << bad;
    EXPECT_EQ(status(), "UIVNUM") << bad;
    EXPECT_EQ(engine::getCellNumber(store, bad), 0.0f);
  }
  EXPECT_TRUE(
      engine::ensureCellPage(store, engine::engineStatus().statusCode, 264063));  // last cell of page 4125
}

TEST_F(CellTest, NearlyFullLimits) {
  EXPECT_FALSE(engine::workspaceNearlyFull(nullptr, 300000, 7000));
  EXPECT_FALSE(engine::workspaceNearlyFull(&store, 0, 0));
  EXPECT_TRUE(engine::workspaceNearlyFull(&store, 263500, 0));
  EXPECT_FALSE(engine::workspaceNearlyFull(&store, 263499, 6383));
  EXPECT_TRUE(engine::workspaceNearlyFull(&store, 0, 6384));
  store.topLevelCounter = 6384;
  EXPECT_TRUE(engine::workspaceNearlyFull(&store, -1, -1));
}

}  // namespace variable_table_test
}  // namespace
