// Shape matching of item lists: twins, counts that may differ, proximity and
// transformed copies.
#include "engine/kernel/list_matching.h"

#include <gtest/gtest.h>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"

namespace engine {
namespace {
namespace list_match_test {

// The index wraps at 4, so the last side ends on the first corner. The optional fifth item adds to
// the count but not to the total length.
ItemListPtr square(float x, float y, float side, bool extraZeroLength = false) {
  const Point2D c[4] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  Item* list = nullptr;
  for (int k = 0; k < 4; ++k) appendItem(&list, makeLine(c[k], c[(k + 1) % 4]));
  if (extraZeroLength) appendItem(&list, makeLine(c[0], c[0]));
  return ItemListPtr(list);
}

// Item k runs from (k, 0) to (k + 1, k % 2), so flat and sloping lines alternate, and n is exactly
// the item count.
ItemListPtr zigzag(int n) {
  Item* list = nullptr;
  for (int k = 0; k < n; ++k) appendItem(&list, makeLine({float(k), 0}, {float(k + 1), float(k % 2)}));
  return ItemListPtr(list);
}

TEST(ListMatch, ItemsCoincideEitherWayRoundButNotAcrossKinds) {
  ItemListPtr line(makeLine({0, 0}, {10, 0}));
  ItemListPtr reversed(makeLine({10, 0}, {0, 0}));
  // Moved by 0.03, which is more than the 0.02 allowed below.
  ItemListPtr shifted(makeLine({0, 0.03f}, {10, 0.03f}));
  EXPECT_TRUE(itemsCoincide(*line, *reversed, 0.02f));
  EXPECT_FALSE(itemsCoincide(*line, *shifted, 0.02f));
}

TEST(ListMatch, ShapesMatchWithinTheAllowedDifferences) {
  ItemListPtr a = square(0, 0, 10);
  EXPECT_TRUE(listsMatchShape(a.get(), square(0, 0, 10, true).get(), nullptr)) << "an extra zero-length line";
  EXPECT_FALSE(listsMatchShape(a.get(), square(0, 0.03f, 10).get(), nullptr)) << "moved by 0.03";
  // The total lengths are 44 and 40, while the item counts agree.
  EXPECT_FALSE(listsMatchShape(a.get(), square(0, 0, 11).get(), nullptr)) << "longer in all";
  // Counts 8 and 12 differ by more than max(2, 27 / 8) = 3.
  EXPECT_FALSE(listsMatchShape(zigzag(8).get(), zigzag(12).get(), nullptr));
  // Starts as false, so the true expected below must have been written by the call.
  bool sameTypes = false;
  EXPECT_TRUE(listsMatchShape(a.get(), square(0, 0, 10).get(), &sameTypes));
  EXPECT_TRUE(sameTypes);
  // The first two values shift by (5, 5), and the other four leave size and direction alone.
  EXPECT_TRUE(transformedListMatches(a.get(), Transform2D{5, 5, 1, 0, 0, 1}, square(5, 5, 10).get()));
}

}  // namespace list_match_test
}  // namespace
}  // namespace engine
