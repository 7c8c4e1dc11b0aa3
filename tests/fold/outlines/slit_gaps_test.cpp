// Cleaning a cut outline with slits and gaps into one closed outline and the
// holes that stay apart from it.
#include "fold/outlines/slit_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace slit_gaps_test {

using engine::Item;
using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

struct OwnedLoops {
  engine::Loop* loops = nullptr;
  ~OwnedLoops() { engine::freeLoopList(&loops); }
};

// The area the closed list encloses (shoelace over the straight elements).
float enclosedArea(const Item* list) {
  float area = 0.0f;
  for (const Item* e = list; e; e = e->next) {
    const Point2D a = engine::pathStart(*e), b = engine::pathEnd(*e);
    area += a.x * b.y - b.x * a.y;
  }
  return 0.5f * std::fabs(area);
}

bool isClosedChain(const Item* list) {
  if (!list) return false;
  const Item* last = list;
  for (const Item* e = list; e->next; e = e->next) {
    if (engine::pointDistance(engine::pathEnd(*e), engine::pathStart(*e->next)) > engine::kPointTolerance)
      return false;
    last = e->next;
  }
  return engine::pointDistance(engine::pathEnd(*last), engine::pathStart(*list)) <= engine::kPointTolerance;
}

// A 10 x 4 rectangle whose bottom edge, from (2, 0), runs as five cuts of
// 0.2 each; the rest is one long cut per side.
Item* rectangleWithShortRun() {
  std::vector<Point2D> points{{0, 0},    {2, 0}, {2.2f, 0}, {2.4f, 0}, {2.6f, 0},
                              {2.8f, 0}, {3, 0}, {10, 0},   {10, 4},   {0, 4}};
  return polyline(points, 1, true);
}

TEST(CloseSlitGaps, ShortCollinearRunStraightenedByTheCaliper) {
  struct Case {
    float caliper;
    int elements;
  };
  // Caliper 1: every cut of the run is within 0.3, so five become one.
  // Caliper 0.5: 0.2 passes 0.15; caliper 0: the step does not run.
  for (const Case& c : {Case{1.0f, 6}, Case{0.5f, 10}, Case{0.0f, 10}}) {
    SCOPED_TRACE(c.caliper);
    OwnedList outline(rectangleWithShortRun());
    OwnedLoops holes;
    holes.loops = closeSlitGaps(c.caliper, &outline.items);
    EXPECT_EQ(holes.loops, nullptr);
    EXPECT_EQ(engine::countItems(outline.items), c.elements);
    EXPECT_TRUE(isClosedChain(outline.items));
    EXPECT_NEAR(enclosedArea(outline.items), 40.0f, testkit::kChainedTolerance);
  }
}

TEST(CloseSlitGaps, SlitSidesDroppedHoleHandedBackLineTypesKept) {
  // A 10 x 10 square of cuts with a crease along the top edge, a doubled
  // slit line inside, and a 2 x 2 hole apart from the outline.
  Item* list = polyline({{0, 0}, {10, 0}, {10, 10}}, 1, false);
  engine::appendItemChain(polyline({{10, 10}, {0, 10}}, 2, false), &list);
  engine::appendItemChain(polyline({{0, 10}, {0, 0}}, 1, false), &list);
  engine::appendItemChain(polyline({{5, 1}, {5, 3}}, 99, false), &list);
  engine::appendItemChain(polyline({{4, 4}, {4, 6}, {6, 6}, {6, 4}}, 1, true), &list);
  OwnedList outline(list);
  OwnedLoops holes;
  holes.loops = closeSlitGaps(1.0f, &outline.items);
  ASSERT_EQ(engine::countLoops(holes.loops), 1);
  EXPECT_NEAR(enclosedArea(holes.loops->items), 4.0f, testkit::kChainedTolerance);
  EXPECT_TRUE(isClosedChain(outline.items));
  EXPECT_NEAR(enclosedArea(outline.items), 100.0f, testkit::kChainedTolerance);
  int creases = 0;
  for (const Item* e = outline.items; e; e = e->next) {
    EXPECT_NE(e->typeCode, 99);
    if (e->typeCode == 2) {
      ++creases;
      EXPECT_NEAR(engine::pathStart(*e).y, 10.0f, testkit::kComputedTolerance);
      EXPECT_NEAR(engine::pathEnd(*e).y, 10.0f, testkit::kComputedTolerance);
    }
  }
  EXPECT_EQ(creases, 1);
}

TEST(CloseSlitGaps, HoleTouchingTheOutlineIsSplicedIn) {
  // A 2 x 2 notch loop meeting the square's bottom edge at (5, 0): no loop
  // comes back and the outline runs round the notch too.
  Item* list = polyline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, true);
  engine::appendItemChain(polyline({{5, 0}, {6, 2}, {4, 2}}, 1, true), &list);
  OwnedList outline(list);
  OwnedLoops holes;
  holes.loops = closeSlitGaps(1.0f, &outline.items);
  EXPECT_EQ(holes.loops, nullptr);
  EXPECT_EQ(engine::countItems(outline.items), 8);
  EXPECT_TRUE(isClosedChain(outline.items));
}

TEST(CloseSlitGaps, SmallGapClosed) {
  // The square's left side stops 0.008 short of the start.
  Item* list = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.008f}}, 1, false);
  OwnedList outline(list);
  OwnedLoops holes;
  holes.loops = closeSlitGaps(1.0f, &outline.items);
  EXPECT_EQ(holes.loops, nullptr);
  EXPECT_TRUE(isClosedChain(outline.items));
  EXPECT_NEAR(enclosedArea(outline.items), 100.0f, 0.01f);
}

}  // namespace slit_gaps_test
}  // namespace
}  // namespace fold
