// Matching items and item lists by shape.
#include "engine/kernel/list_matching.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/transform.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_matching_test {

Item* polyline(const std::vector<Point2D>& points) {
  return testkit::path(points, testkit::kMadeLineType);
}

// A square of side 10 from (x, y), its sides cut into n pieces each.
Item* square(float x, float y, int n = 1) {
  std::vector<Point2D> points;
  const Point2D corners[] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
  for (int side = 0; side < 4; ++side) {
    const Point2D a = corners[side], b = corners[(side + 1) % 4];
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  points.push_back(corners[0]);
  return polyline(points);
}

struct Lists {
  Item* p;
  Item* q;
  ~Lists() {
    freeItemList(&p);
    freeItemList(&q);
  }
};

TEST(ItemsCoincide, EndsInEitherDirectionMidpointsAndKinds) {
  LineItem* a = makeLine({0, 0}, {10, 0});
  LineItem* reversed = makeLine({10, 0}, {0, 0});
  LineItem* up = makeLine({0, 0}, {10, 0});
  up->geometry = segmentWithSweep({0, 0}, {10, 0}, 1.0f);
  LineItem* down = makeLine({0, 0}, {10, 0});
  down->geometry = segmentWithSweep({0, 0}, {10, 0}, -1.0f);
  EXPECT_TRUE(itemsCoincide(*a, *reversed, 0.02f));
  EXPECT_FALSE(itemsCoincide(*a, *up, 0.02f));   // same ends, other midpoint
  EXPECT_FALSE(itemsCoincide(*up, *down, 0.02f));
  Item* all = a;
  a->next = reversed;
  reversed->next = up;
  up->next = down;
  freeItemList(&all);
}

TEST(ListsMatch, CountsLengthsTwinsAndNearness) {
  // A zero-length line more: counts 4 and 5, every item has a twin.
  {
    Lists l{square(0, 0), square(0, 0)};
    appendItem(&l.q, makeLine({0, 0}, {0, 0}));
    EXPECT_TRUE(listsMatch(l.p, l.q));
  }
  // Two sides halved: 4 against 6 items, two without a twin, matched by
  // nearness; 8 against 12 items differ by more than c = 3.
  {
    Lists l{square(0, 0), polyline({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}})};
    EXPECT_TRUE(listsMatch(l.p, l.q));
    Lists far{square(0, 0, 2), square(0, 0, 3)};
    EXPECT_FALSE(listsMatch(far.p, far.q));
  }
  // Counts 8 and 10 are within c = 3 (the 10 with two tiny extra lines).
  {
    Lists l{square(0, 0, 2), square(0, 0, 2)};
    appendItem(&l.q, makeLine({0, 0}, {0, 0}));
    appendItem(&l.q, makeLine({0, 0}, {0, 0}));
    EXPECT_TRUE(listsMatch(l.p, l.q));
  }
  // Shifted by 0.03: no twins and midpoints too far.
  {
    Lists l{square(0, 0, 2), square(0.03f, 0)};
    EXPECT_FALSE(listsMatch(l.p, l.q));
  }
  // Another length.
  {
    Lists l{square(0, 0), polyline({{0, 0}, {10, 0}, {10, 11}, {0, 11}, {0, 0}})};
    EXPECT_FALSE(listsMatch(l.p, l.q));
  }
  // Empty lists match.
  EXPECT_TRUE(listsMatch(nullptr, nullptr));
}

TEST(ListsMatch, TheFlagTellsWhetherLongItemsAgreeInLineType) {
  Lists l{square(0, 0), square(0, 0)};
  bool same = false;
  EXPECT_TRUE(listsMatchShape(l.p, l.q, &same));
  EXPECT_TRUE(same);
  l.q->typeCode = 2;
  EXPECT_TRUE(listsMatchShape(l.p, l.q, &same));
  EXPECT_FALSE(same);
}

TEST(ListsMatch, UnderATransform) {
  Lists l{square(0, 0), square(5, 7)};
  Transform2D t = identityTransform();
  EXPECT_FALSE(transformedListMatches(l.p, t, l.q));
  t.ox = 5;
  t.oy = 7;
  EXPECT_TRUE(transformedListMatches(l.p, t, l.q));
  // p itself is left as it was.
  EXPECT_FLOAT_EQ(static_cast<LineItem*>(l.p)->geometry.start.x, 0);
}

// Equality under a transform asks for equal counts and line types; the
// in-order test also for the same order.
TEST(ListsMatch, EqualsAndInOrderUnderATransform) {
  Lists l{square(0, 0), square(5, 7)};
  Transform2D t = identityTransform();
  t.ox = 5;
  t.oy = 7;
  EXPECT_TRUE(transformedListEquals(l.p, t, l.q));
  EXPECT_TRUE(transformedItemsMatchInOrder(l.p, t, l.q));
  EXPECT_TRUE(transformedListEquals(nullptr, t, nullptr));
  // Another line type on one side: not equal, though still the same path.
  l.q->next->typeCode = 2;
  EXPECT_FALSE(transformedListEquals(l.p, t, l.q));
  EXPECT_TRUE(transformedItemsMatchInOrder(l.p, t, l.q));
  l.q->next->typeCode = l.p->typeCode;
  // The same square starting at another corner: equal, but not in order.
  Item* second = l.q->next;
  Item* last = second;
  while (last->next) last = last->next;
  last->next = l.q;
  l.q->next = nullptr;
  l.q = second;
  EXPECT_TRUE(transformedListEquals(l.p, t, l.q));
  EXPECT_FALSE(transformedItemsMatchInOrder(l.p, t, l.q));
  // One item fewer.
  Lists shorter{square(0, 0), polyline({{5, 7}, {15, 7}, {15, 17}, {5, 17}})};
  EXPECT_FALSE(transformedListEquals(shorter.p, t, shorter.q));
  EXPECT_FALSE(transformedItemsMatchInOrder(shorter.p, t, shorter.q));
}

TEST(SameElementPath, WithinThePointTolerance) {
  ItemPtrOf<LineItem> a(makeLine({0, 0}, {10, 0}));
  ItemPtrOf<LineItem> close(makeLine({10.004f, 0}, {0, 0.004f}));
  ItemPtrOf<LineItem> apart(makeLine({10.006f, 0}, {0, 0}));
  EXPECT_TRUE(sameElementPath(*a, *close));
  EXPECT_FALSE(sameElementPath(*a, *apart));
}

// Lists merged first: a side cut in three matches the whole side.
TEST(ListsMatch, AfterMerging) {
  Lists l{square(0, 0, 3), square(0, 0)};
  EXPECT_TRUE(mergedListsMatch(l.p, 0.01f, l.q));
  EXPECT_TRUE(mergedListsMatch(l.q, 0.01f, l.p));
  Lists moved{square(0, 0), square(0, 0.5f)};
  EXPECT_FALSE(mergedListsMatch(moved.p, 0.01f, moved.q));
  // Nothing longer than the distance: no evidence, no match.
  Lists tiny{polyline({{0, 0}, {0.005f, 0}}), polyline({{0, 0}, {0.005f, 0}})};
  EXPECT_FALSE(mergedListsMatch(tiny.p, 0.01f, tiny.q));
}

}  // namespace list_matching_test
}  // namespace
}  // namespace engine
