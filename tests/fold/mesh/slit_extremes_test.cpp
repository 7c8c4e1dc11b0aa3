// Vertices where a display outline's slits will join its outer edge: the
// element under (or over) the slit's far end is split where a vertical line
// from that end crosses it, unless the crossing lies near its ends.
#include "fold/mesh/slit_extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace slit_extremes_test {

using engine::Point2D;

std::vector<Point2D> starts(const engine::Item* list) {
  std::vector<Point2D> out;
  for (const engine::Item* e = list; e; e = e->next) out.push_back(engine::itemStartPointValue(e));
  return out;
}

// A square with a slit down from its top edge at x = 6 to a small notch at
// its foot, reaching back to (notchX, 3).
engine::Item* slitFromTheTop(float notchX) {
  return testkit::pathOfTypes(
      {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {notchX, 3}, {6, 4}, {6, 10}, {0, 10}, {0, 0}},
      {1, 1, 1, 99, 1, 1, 99, 1, 1});
}

// A square with a slit up from its bottom edge at x = 4, with a notch at
// its top reaching to (5, 7).
engine::Item* slitFromTheBottom() {
  return testkit::pathOfTypes(
      {{0, 0}, {4, 0}, {4, 6}, {5, 7}, {4, 6}, {4, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
      {1, 99, 1, 1, 99, 1, 1, 1, 1});
}

TEST(SplitAtSlitExtremes, TheEdgeUnderAndOverASlitIsSplit) {
  struct Case {
    const char* name;
    engine::Item* outline;
    std::vector<Point2D> added;  // the new vertices
  } cases[] = {
      // Under the notch's lowest point, on the bottom edge.
      {"from the top", slitFromTheTop(5), {{5, 0}}},
      // The crossing lies 0.1 from the bottom edge's start.
      {"near an end", slitFromTheTop(0.1f), {}},
      // Over the notch's highest point, on the top edge.
      {"from the bottom", slitFromTheBottom(), {{5, 10}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point2D> before = starts(c.outline);
    splitAtSlitExtremes(c.outline);
    const std::vector<Point2D> after = starts(c.outline);
    EXPECT_EQ(after.size(), before.size() + c.added.size());
    for (const Point2D& p : c.added) {
      bool found = false;
      for (const Point2D& q : after) found |= std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f;
      EXPECT_TRUE(found) << p.x << ", " << p.y;
    }
    // Consecutive elements still meet.
    for (const engine::Item* e = c.outline; e && e->next; e = e->next) {
      EXPECT_NEAR(engine::lineEndPointValue(e).x, engine::itemStartPointValue(e->next).x,
                  testkit::kRoundingTolerance);
      EXPECT_NEAR(engine::lineEndPointValue(e).y, engine::itemStartPointValue(e->next).y,
                  testkit::kRoundingTolerance);
    }
    engine::freeItemList(&c.outline);
  }
  // Without slits nothing changes.
  engine::Item* square = testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {1, 1, 1, 1});
  splitAtSlitExtremes(square);
  EXPECT_EQ(engine::countItems(square), 4);
  engine::freeItemList(&square);
}

}  // namespace slit_extremes_test
}  // namespace
}  // namespace fold
