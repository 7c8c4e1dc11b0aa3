// Lists snapped onto the start points of an outline, and slits notched into
// a reference line, checked against points worked out by hand.
#include "fold/outlines/outline_snapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace outline_snapping_test {

using engine::Point2D;

struct Segment {
  Point2D start, end;
  int16_t type;
};

std::vector<Segment> segments(const engine::Item* list) {
  std::vector<Segment> out;
  for (const engine::Item* i = list; i; i = i->next)
    out.push_back({engine::itemStartPointValue(i), engine::lineEndPointValue(i), i->typeCode});
  return out;
}

TEST(SplitAtOutline, VerticesSnapOntoOutlineStartsBetweenTheLeastDistanceAndTheReach) {
  // The outline's starts at (0, 0), (10, 0), (10, 10), (0, 10); the fold
  // runs from near (10, 0) to near (10, 10). Reach 0.01 + 5e-6 x 10.003.
  struct Case {
    float offset;  // of both fold ends from the outline starts, in x
    bool snaps;
  } cases[] = {{0.003f, false}, {0.006f, true}, {0.0099f, true}, {0.0102f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    engine::Item* outline = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1);
    engine::Item* fold = testkit::path({{10 + c.offset, 0}, {10 + c.offset, 5}, {10 + c.offset, 10}}, 2);
    splitAtOutline(&fold, outline);
    const std::vector<Segment> s = segments(fold);
    ASSERT_EQ(s.size(), 2u);
    const float x = c.snaps ? 10.0f : 10.0f + c.offset;
    testkit::expectNear(s[0].start, {x, 0}, testkit::kRoundingTolerance);
    testkit::expectNear(s[1].end, {x, 10}, testkit::kRoundingTolerance);
    // The middle vertex is far from every start and stays.
    testkit::expectNear(s[0].end, {10 + c.offset, 5}, testkit::kRoundingTolerance);
    testkit::expectNear(s[1].start, {10 + c.offset, 5}, testkit::kRoundingTolerance);
    engine::freeItemList(&fold);
    engine::freeItemList(&outline);
  }
}

TEST(SplitAtOutline, ShortEndsAreMergedIntoTheirNeighbours) {
  // A stub of 0.02 at each end of a straight run joins the next element.
  engine::Item* outline = testkit::path({{50, 50}, {60, 50}}, 1);
  engine::Item* fold = testkit::path({{0, 0}, {0.02f, 0}, {5, 0}, {9.98f, 0}, {10, 0}}, 2);
  splitAtOutline(&fold, outline);
  const std::vector<Segment> s = segments(fold);
  ASSERT_EQ(s.size(), 2u);
  testkit::expectNear(s[0].start, {0, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(s[0].end, {5, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(s[1].start, {5, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(s[1].end, {10, 0}, testkit::kRoundingTolerance);
  engine::freeItemList(&fold);
  engine::freeItemList(&outline);
}

TEST(NotchLineAtItems, EachItemCutsASlitIntoTheLeftSideOfTheLineAtItsNearestPoint) {
  engine::Item* reference = testkit::path({{0, 0}, {10, 0}}, 1);
  engine::Item* items = testkit::path({{3, 1}, {3, 5}}, 2);
  engine::appendItem(&items, engine::makeLine({7, -2}, {7, -6}));
  notchLineAtItems(items, reference);
  const std::vector<Segment> s = segments(reference);
  const std::vector<Segment> expected = {
      {{0, 0}, {3, 0}, 1},      {{3, 0}, {3, 0.01f}, 14}, {{3, 0.01f}, {3, 0}, 14}, {{3, 0}, {7, 0}, 1},
      {{7, 0}, {7, 0.01f}, 14}, {{7, 0.01f}, {7, 0}, 14}, {{7, 0}, {10, 0}, 1},
  };
  ASSERT_EQ(s.size(), expected.size());
  for (size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    testkit::expectNear(s[i].start, expected[i].start, testkit::kRoundingTolerance);
    testkit::expectNear(s[i].end, expected[i].end, testkit::kRoundingTolerance);
    EXPECT_EQ(s[i].type, expected[i].type);
  }
  engine::freeItemList(&reference);

  // A reference line whose first element is too short takes no slit.
  reference = testkit::path({{0, 0}, {0.004f, 0}, {10, 0}}, 1);
  notchLineAtItems(items, reference);
  EXPECT_EQ(segments(reference).size(), 2u);
  engine::freeItemList(&reference);
  engine::freeItemList(&items);
}

}  // namespace outline_snapping_test
}  // namespace
}  // namespace fold
