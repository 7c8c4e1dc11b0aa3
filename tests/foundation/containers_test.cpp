// The foundation library's arrays and hash maps: growth, walks that survive
// inserts and removals, the checked positions, the prime table sizes and
// the home counters that stand in for tombstones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/exceptions.h"
#include "foundation/hash_map.h"

namespace foundation {
namespace {

// Exercises the array, its cursor and the hash map at the points where storage moves or a walk is
// under way. The arrays made here hold ten times their index, so a delivered value tells which
// position it came from, and walk drains a cursor from wherever it stands. The map tests use small
// integer keys in 7 buckets, which makes homes, collisions and the moment of growth easy to work
// out by hand.
GArray<int> numbers(int n) {
  GArray<int> a;
  for (int i = 0; i < n; ++i) a.Append(i * 10);
  return a;
}

// Delivers only what is left: the element the cursor stands on when it is passed in is not
// repeated.
std::vector<int> walk(GArrayCursor<int>& c) {
  std::vector<int> seen;
  while (c.Next()) seen.push_back(c.Current());
  return seen;
}

TEST(Arrays, GrowByDoublingFromTwoPlaces) {
  GArray<int> a;
  EXPECT_EQ(a.Capacity(), 0);
  a.Append(1);
  EXPECT_EQ(a.Capacity(), 2);
  a.Append(2);
  a.Append(3);
  EXPECT_EQ(a.Capacity(), 4);
  // Reserve never shrinks: 3 is below the 4 places already held. A larger request is met exactly,
  // giving 9 and not the next doubling, 8 or 16.
  a.Reserve(3);
  EXPECT_EQ(a.Capacity(), 4);
  a.Reserve(9);
  EXPECT_EQ(a.Capacity(), 9);
  EXPECT_EQ(a.IndexOf(3), 2);
  EXPECT_EQ(a.IndexOf(7), -1);
}

TEST(Arrays, PositionsPastTheEndThrowAndChangeNothing) {
  GArray<int> a = numbers(3);
  // With three elements Insert takes 0 to 3, while RemoveAt takes 0 to 2, so 3 is wrong only for
  // removal.
  for (int bad : {-1, 4}) {
    try {
      a.Insert(bad, 5);
      FAIL() << "Insert at " << bad;
    } catch (const GSimpleException& e) {
      EXPECT_EQ(e.GetCode(), 40017);
    }
  }
  for (int bad : {-1, 3}) EXPECT_THROW(a.RemoveAt(bad), GSimpleException) << bad;
  EXPECT_EQ(a.Count(), 3);
  a.Insert(3, 30);  // at the end is a place
  EXPECT_EQ(a[3], 30);
}

TEST(Arrays, WalksSurviveRemovalsAndInserts) {
  struct Case {
    const char* what;
    bool backward;
    int standOn;   // the index the walk stands on when the change is made
    bool remove;   // remove at, else insert 99 at
    int at;
    std::vector<int> rest;  // what the walk delivers after the change
  };
  // The array is 0, 10, 20, 30, 40, 50 and the walk stands on 30. Inserting 99 at index 3 moves 30
  // to index 4 and the cursor goes with it: forward, the next is 40 and 99 is passed over;
  // backward, the next is index 3, so 99 is delivered first.
  const Case cases[] = {
      {"forward, remove the current", false, 3, true, 3, {40, 50}},
      {"forward, remove behind", false, 3, true, 1, {40, 50}},
      {"forward, remove ahead", false, 3, true, 4, {50}},
      {"forward, insert at the current", false, 3, false, 3, {40, 50}},
      {"forward, insert ahead", false, 3, false, 4, {99, 40, 50}},
      {"backward, insert at the current", true, 3, false, 3, {99, 20, 10, 0}},
      {"backward, remove the current", true, 3, true, 3, {20, 10, 0}},
  };
  for (const Case& c : cases) {
    GArray<int> a = numbers(6);
    GArrayCursor<int> cursor(a, c.backward);
    // The loop has no body: it only moves the cursor to the wanted index, counted from the front
    // in both directions.
    while (cursor.Next() && cursor.Index() != c.standOn) {
    }
    ASSERT_EQ(cursor.Index(), c.standOn) << c.what;
    if (c.remove)
      a.RemoveAt(c.at);
    else
      a.Insert(c.at, 99);
    EXPECT_EQ(walk(cursor), c.rest) << c.what;
  }
}

TEST(Arrays, AWalkEndsWhenItsArrayIsDestroyed) {
  // Made on the heap so that it can be destroyed while the cursor still exists; the cursor has to
  // learn of it and not read the freed storage.
  auto* a = new GArray<std::string>();
  a->Append("one");
  a->Append("two");
  GArrayCursor<std::string> cursor(*a);
  ASSERT_TRUE(cursor.Next());
  delete a;
  EXPECT_FALSE(cursor.Next());
  EXPECT_EQ(cursor.State(), GArrayCursor<std::string>::kFinished);
}

TEST(Arrays, ElementsWithOwnStorageAreCopiedAndKept) {
  GArray<std::string> a;
  for (int i = 0; i < 20; ++i) a.Insert(0, std::string(40, char('a' + i)));
  // Insertion at the front left the order t, s, r down to a, so this puts a second t at index 5.
  // The argument refers into the storage being shifted or regrown, and its value must survive
  // that.
  a.Insert(5, a[0]);  // an element of the array itself
  GArray<std::string> b;
  b.AppendAll(a);
  // The array is its own source: 21 elements become 42, so the end must be fixed before appending
  // starts.
  b.AppendAll(b);
  EXPECT_EQ(b.Count(), 42);
  EXPECT_EQ(b[5], std::string(40, 't'));
  EXPECT_EQ(b[21 + 20], std::string(40, 'a'));
  b.RemoveAt(0);
  EXPECT_EQ(b[0], std::string(40, 's'));
}

TEST(HashMaps, SizesAndGrowth) {
  EXPECT_EQ((GHashMap<uint32_t, int>(7).Capacity()), 17u);
  GHashMap<uint32_t, int> map;
  EXPECT_EQ(map.Capacity(), 0u);
  for (uint32_t k = 1; k <= 5; ++k) map.Insert(k, int(k));
  EXPECT_EQ(map.Capacity(), 7u);
  map.Insert(6, 6);
  EXPECT_EQ(map.Capacity(), 17u) << "a sixth key finds 5 used >= 7 x 3 / 4";
  for (uint32_t k = 1; k <= 6; ++k) ASSERT_NE(map.Find(k), nullptr) << k;
  // 2147483647 is the largest size on offer, so a request one above it throws and is not rounded
  // down.
  EXPECT_THROW(hashTableSizeFor(2147483648ull), GMemoryException);
  EXPECT_EQ(hashTableSizeFor(2147483647ull), 2147483647u);
}

TEST(HashMaps, AnErasedNeighbourDoesNotHideAKeyOfTheSameHome) {
  GHashMap<uint32_t, int> map;
  map.Insert(3, 1);
  map.Insert(3 + 7, 2);  // same home in 7 buckets, placed after it
  map.Insert(4, 3);      // its home is taken: it lies further on
  ASSERT_EQ(map.Capacity(), 7u);
  EXPECT_TRUE(map.Erase(3));
  // 3 and 10 both have home 3. Erasing 3 empties that bucket, yet the search for 10 must go on
  // past it to bucket 4, and the search for 4 must go on past 10. A search that stopped at the
  // first empty bucket would lose 10.
  ASSERT_NE(map.Find(10), nullptr);
  EXPECT_EQ(*map.Find(10), 2);
  EXPECT_EQ(*map.Find(4), 3);
  EXPECT_EQ(map.Find(3), nullptr);
  EXPECT_FALSE(map.Erase(3));
  EXPECT_EQ(map.Size(), 2u);
}

TEST(HashMaps, PutRulesAndCopies) {
  GHashMap<uint32_t, std::string> replace;
  replace.Insert(1, "first");
  replace.Insert(1, "second");
  EXPECT_EQ(*replace.Find(1), "second");
  GHashMap<uint32_t, std::string, GPutRule::Keep> keep;
  keep.Insert(1, "first");
  // Under Keep, false reports that the key was already there and its value was left alone.
  EXPECT_FALSE(keep.Insert(1, "second"));
  EXPECT_EQ(*keep.Find(1), "first");
  GHashMap<uint32_t, std::string> copy(replace);
  replace.Clear();
  EXPECT_EQ(*copy.Find(1), "second");
  EXPECT_EQ(replace.Find(1), nullptr);
  EXPECT_EQ(replace.Capacity(), 7u) << "clearing keeps the buckets";
}

TEST(HashMaps, AWalkIsNeverRehashedUnder) {
  GHashMap<uint32_t, int> map;
  for (uint32_t k = 0; k < 5; ++k) map.Insert(k, 0);
  std::vector<uint32_t> seen;
  {
    GHashMap<uint32_t, int>::Iteration it(map);
    ASSERT_TRUE(it.Next());
    seen.push_back(it.Key());
    map.Insert(100, 1);  // past the load, but the walk runs: no rehash
    // Five keys already meet the load limit of 7 x 3 / 4 = 5, so without the walk this insert
    // would have grown the table.
    EXPECT_EQ(map.Capacity(), 7u);
    map.Insert(101, 1);
    EXPECT_THROW(map.Insert(102, 1), GSimpleException) << "full under a walk";
    while (it.Next()) seen.push_back(it.Key());
  }
  // Both keys added during the walk took the two free buckets ahead of it, so they are delivered
  // along with the first five.
  EXPECT_EQ(seen.size(), 7u);
  // The iteration has ended with its block, so the key refused before now goes in and the table
  // grows. A size of 8 shows that the refused insert left nothing behind.
  map.Insert(102, 1);
  EXPECT_GT(map.Capacity(), 7u);
  EXPECT_EQ(map.Size(), 8u);
}

}  // namespace
}  // namespace foundation
