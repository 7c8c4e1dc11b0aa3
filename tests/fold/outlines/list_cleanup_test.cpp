// Item lists tidied for folding: continuing pairs merged, slivers removed,
// two lists joined into a loop, and the nearest points along a list.
#include "fold/outlines/list_cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace list_cleanup_test {

using engine::Point2D;

using testkit::line;

int count(const engine::Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

const engine::SegmentGeom& geom(const engine::Item* i) {
  return engine::asLine(i)->geometry;
}

// Two lines of 5 from the origin, the second turned by `turn` degrees.
engine::Item* bent(float turn, int16_t type1, int16_t type2, float secondLength = 5.0f) {
  const float a = turn * 3.14159265f / 180.0f;
  return testkit::listOf({line({-5, 0}, {0, 0}, type1),
                          line({0, 0}, {secondLength * std::cos(a), secondLength * std::sin(a)}, type2)});
}

TEST(MergeContinuingPairs, StraightEnoughPairsOfOneTypeBecomeOne) {
  struct Case {
    const char* name;
    float turn;
    int16_t type1, type2;
    float profile;
    float secondLength;
    int items;
  };
  const Case cases[] = {
      {"collinear cuts", 0.0f, 1, 1, 0.0f, 5.0f, 1},
      {"179 degrees", 1.0f, 1, 1, 0.0f, 5.0f, 1},
      {"a 15 degree corner stays", 15.0f, 1, 1, 0.0f, 5.0f, 2},
      {"different types stay", 0.0f, 1, 2, 0.0f, 5.0f, 2},
      {"long creases stay", 0.0f, 2, 2, 1.0f, 5.0f, 2},
      {"a crease shorter than half the profile merges", 0.0f, 2, 2, 1.0f, 0.4f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Item* list = bent(c.turn, c.type1, c.type2, c.secondLength);
    mergeContinuingPairs(c.profile, list, false);
    EXPECT_EQ(count(list), c.items);
    if (c.items == 1) {
      EXPECT_NEAR(geom(list).start.x, -5.0f, engine::kPointTolerance);
      EXPECT_NEAR(geom(list).length, 5.0f + c.secondLength, 0.01f);
    }
    engine::freeItemList(&list);
  }
}

TEST(MergeIntoArcs, PiecesOfOneCircleBecomeOneArc) {
  // Two quarter circles of radius 10 about the origin.
  engine::LineItem* a = line({10, 0}, {0, 10});
  engine::LineItem* b = line({0, 10}, {-10, 0});
  engine::segmentFromSweep({10, 0}, {0, 10}, 1.5707964f, &a->geometry);
  engine::segmentFromSweep({0, 10}, {-10, 0}, 1.5707964f, &b->geometry);
  engine::Item* list = testkit::listOf({a, b, line({-10, 0}, {-10, -5})});
  mergeIntoArcs(list);
  ASSERT_EQ(count(list), 2);
  EXPECT_NEAR(geom(list).length, 3.14159265f * 10.0f, 0.01f);
  EXPECT_NEAR(geom(list).radius, 10.0f, engine::kPointTolerance);
  engine::freeItemList(&list);
  // A corner of 20 degrees stays.
  list = bent(20.0f, 1, 1);
  mergeIntoArcs(list);
  EXPECT_EQ(count(list), 2);
  engine::freeItemList(&list);
}

TEST(RemoveShortItems, SliversGoAndTheirNeighboursMeet) {
  // A sliver of 0.05 between a line along x and one up x = 5.02.
  engine::Item* list =
      testkit::listOf({line({0, 0}, {5, 0}), line({5, 0}, {5.02f, 0.05f}), line({5.02f, 0.05f}, {5.02f, 5})});
  removeShortItems(0.1f, &list);
  ASSERT_EQ(count(list), 2);
  EXPECT_NEAR(geom(list).end.x, 5.02f, engine::kPointTolerance);
  EXPECT_NEAR(geom(list).end.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(geom(list->next).start.y, 0.0f, engine::kPointTolerance);
  engine::freeItemList(&list);
  // The first and the last item stay however short.
  list = testkit::listOf({line({0, 0}, {0.05f, 0}), line({0.05f, 0}, {5, 0}), line({5, 0}, {5, 0.05f})});
  removeShortItems(0.1f, &list);
  EXPECT_EQ(count(list), 3);
  engine::freeItemList(&list);
}

TEST(JoinListsIntoLoop, FarEndsGetCutLines) {
  engine::Item* target = line({0, 0}, {10, 0});
  engine::Item* other = line({0, 5}, {10, 5});
  joinListsIntoLoop(true, other, &target);
  ASSERT_EQ(count(target), 4);
  const Point2D want[4][2] = {{{0, 5}, {0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 5}, {0, 5}}};
  int k = 0;
  for (const engine::Item* i = target; i; i = i->next, ++k) {
    EXPECT_NEAR(geom(i).start.x, want[k][0].x, engine::kPointTolerance) << k;
    EXPECT_NEAR(geom(i).start.y, want[k][0].y, engine::kPointTolerance) << k;
    EXPECT_NEAR(geom(i).end.x, want[k][1].x, engine::kPointTolerance) << k;
    EXPECT_NEAR(geom(i).end.y, want[k][1].y, engine::kPointTolerance) << k;
    EXPECT_EQ(i->typeCode, 1);
  }
  engine::freeItemList(&target);
  engine::freeItemList(&other);
  // Ends that overshoot each other meet at their crossing instead.
  target = line({0, 0}, {11, 0});
  other = line({10, -1}, {10, 5});
  joinListsIntoLoop(false, other, &target);
  EXPECT_NEAR(geom(target).end.x, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(geom(target->next).start.y, 0.0f, engine::kPointTolerance);
  engine::freeItemList(&target);
  engine::freeItemList(&other);
}

TEST(NearestPoints, AlongTheListAndStraightRuns) {
  engine::testing::TreeWorkspace ws;
  // Three lines along x: a cut, a crease continuing it, a crease turning up.
  engine::Item* list =
      testkit::listOf({line({0, 0}, {10, 0}), line({10, 0}, {20, 0}, 2), line({20, 0}, {20, 10}, 2)});
  Point2D near{};
  float along = 0.0f;
  EXPECT_EQ(nearestPointAlongList(list, {15, 2}, &near, &along), list->next);
  EXPECT_NEAR(near.x, 15.0f, engine::kPointTolerance);
  EXPECT_NEAR(along, 15.0f, engine::kPointTolerance);
  EXPECT_EQ(nearestPointAlongList(list, {-3, 0}, &near, &along), list);
  EXPECT_NEAR(along, -3.0f, engine::kPointTolerance);  // unclamped along the item
  EXPECT_NEAR(near.x, 0.0f, engine::kPointTolerance);

  engine::SegmentGeom run;
  // In the middle of a long item: the item itself.
  EXPECT_TRUE(nearestStraightRun(&ws.workspace, list, {5, 1}, &run));
  EXPECT_NEAR(run.end.x, 10.0f, engine::kPointTolerance);
  // Near its end the crease after it continues the run.
  EXPECT_TRUE(nearestStraightRun(&ws.workspace, list, {9, 1}, &run));
  EXPECT_NEAR(run.end.x, 20.0f, engine::kPointTolerance);
  // The crease turning up does not; the cut before the second crease is
  // not crease-like.
  EXPECT_FALSE(nearestStraightRun(&ws.workspace, list, {19, -1}, &run));
  EXPECT_FALSE(nearestStraightRun(&ws.workspace, list, {11, -1}, &run));
  engine::freeItemList(&list);
}

}  // namespace list_cleanup_test
}  // namespace
}  // namespace fold
