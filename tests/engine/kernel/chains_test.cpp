#include "engine/kernel/chains.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace chains_test {

Item* polyline(std::vector<Point2D> points) {
  return testkit::path(points, testkit::kMadeLineType);
}

Chain* chainOf(Item* items) {
  Chain* chain = newChain();
  chain->items = items;
  refreshChainBox(chain);
  return chain;
}

uint8_t marker(const Item* item) { return asLine(item)->marker; }

TEST(Chains, ReleasedRecordsAreReusedWithEveryFieldCleared) {
  Chain* chain = chainOf(polyline({{0, 0}, {1, 0}}));
  chain->mark = 7;
  chain->value = 2.5f;
  chain->userWord = 99;
  Item* items = chain->items;
  Chain* const record = chain;
  const int waiting = freeChainRecordCount();
  freeChain(&chain);  // the items stay with the caller
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(freeChainRecordCount(), waiting + 1);
  Chain* again = newChain();
  EXPECT_EQ(again, record);
  EXPECT_EQ(freeChainRecordCount(), waiting);
  EXPECT_EQ(again->items, nullptr);
  EXPECT_EQ(again->mark, 0);
  EXPECT_EQ(again->value, 0.0f);
  EXPECT_EQ(again->userWord, 0);
  EXPECT_EQ(again->next, nullptr);
  freeChain(&again);
  freeItemList(&items);
}

TEST(Chains, SplitAtAJointMarksTheItemOnEachSide) {
  // At the joint (10, 0) the first line goes whole to the first chain; just
  // above it the second line is found and goes whole to the second chain.
  struct Case {
    Point2D p;
    bool firstMarked;
  };
  for (const Case& c : {Case{{10, 0}, true}, Case{{10, 0.003f}, false}}) {
    Chain* chain = chainOf(polyline({{0, 0}, {10, 0}, {10, 10}}));
    ASSERT_TRUE(splitChainAtPointInPlace(c.p, chain, true));
    ASSERT_EQ(countChains(chain), 2);
    ASSERT_EQ(countItems(chain->items), 1);
    ASSERT_EQ(countItems(chain->next->items), 1);
    EXPECT_EQ(marker(chain->items), c.firstMarked ? 2 : 0);
    EXPECT_EQ(marker(chain->next->items), c.firstMarked ? 0 : 2);
    EXPECT_FLOAT_EQ(chain->box.xmax, 10.0f);
    EXPECT_FLOAT_EQ(chain->next->box.ymax, 10.0f);
    freeChainList(chain);
  }
}

TEST(Chains, ShortChainsGoWithTheirItemsAndMergedGapsClose) {
  Chain* list = chainOf(polyline({{0, 0}, {3, 0}}));
  appendChainList(chainOf(polyline({{5, 0}, {5, 1}})), &list);
  appendChainList(chainOf(polyline({{3.004f, 0}, {3, 4}})), &list);
  dropShortChains(2.0f, &list);
  ASSERT_EQ(countChains(list), 2);
  const ItemListPtr joined = freeChainItems(&list);
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(countItems(joined.get()), 2);
  // The first line's end moved onto the next line's start.
  EXPECT_FLOAT_EQ(asLine(joined.get())->geometry.end.x, 3.004f);
}

#if defined(__SANITIZE_ADDRESS__)
// A record waiting on the free list is marked unusable: a chain used after
// its release is reported by the address sanitizer.
TEST(ChainsDeathTest, AReleasedChainUsedAgainIsSeenByTheSanitizer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Chain* chain = newChain();
        Chain* kept = chain;
        freeChain(&chain);
        kept->mark = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace chains_test
}  // namespace
}  // namespace engine
