#include "engine/base/record_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {
namespace record_pool_test {

// The slab pool itself (sanitizer builds hand records to the heap instead,
// so it is driven directly here).
TEST(RecordPool, RecordsAreDistinctAndSlabsGoBackWhenEmpty) {
  RecordPool pool(72);
  std::vector<char*> records;
  for (int i = 0; i < 5000; ++i) {
    auto* r = static_cast<char*>(pool.allocate());
    std::memset(r, i & 0xff, 72);
    records.push_back(r);
  }
  EXPECT_EQ(std::set<char*>(records.begin(), records.end()).size(), records.size());
  EXPECT_GE(pool.slabCount(), 5000 * 72 / (64 * 1024) + 1);
  for (size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(records[i][71], static_cast<char>(i & 0xff)) << "records overlap";
  // Freed in random order: every slab but the one being filled goes back.
  std::shuffle(records.begin(), records.end(), std::mt19937(3));
  for (char* r : records) pool.free(r);
  EXPECT_LE(pool.slabCount(), 1);
}

TEST(RecordPool, FreedSlotsAreReused) {
  RecordPool pool(16);
  void* a = pool.allocate();
  void* b = pool.allocate();
  pool.free(a);
  EXPECT_EQ(pool.allocate(), a);
  pool.free(b);
  pool.free(a);
  EXPECT_EQ(pool.slabCount(), 1);
}

TEST(RecordPool, AFullSlabGoesOnInASlabWithAFreedSlotBeforeANewOne) {
  RecordPool pool(1024);
  std::vector<void*> records;
  // Two slabs' worth: the first is full and no longer the one being filled.
  const size_t perSlab = (RecordPool::kSlabBytes - 64) / 1024;
  for (size_t i = 0; i < 2 * perSlab; ++i) records.push_back(pool.allocate());
  ASSERT_EQ(pool.slabCount(), 2);
  void* freed = records[3];
  pool.free(freed);
  // The second slab is full now too: the next record is the freed slot.
  records[3] = pool.allocate();
  EXPECT_EQ(records[3], freed);
  EXPECT_EQ(pool.slabCount(), 2);
  records.push_back(pool.allocate());  // both full: a third slab
  EXPECT_EQ(pool.slabCount(), 3);
  for (void* r : records) pool.free(r);
  EXPECT_LE(pool.slabCount(), 1);
}

TEST(RecordPool, AnySizeGivesUsableStorage) {
  for (size_t bytes : {size_t{1}, size_t{72}, size_t{1024}, size_t{5000}}) {
    void* r = allocateRecord(bytes);
    ASSERT_NE(r, nullptr);
    std::memset(r, 0x5a, bytes);
    freeRecord(r, bytes);
  }
}

}  // namespace record_pool_test
}  // namespace
}  // namespace engine
