// Probe intersections for path following: identical and touching segments,
// overlaps, construction probes, the candidate cache and its window.
#include "engine/kernel/probe_crossings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/design_geometry/walked_items.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_cursor.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace probe_crossings_test {

ProbeIntersection probeOf(Point2D a, Point2D b) {
  ProbeIntersection w;
  w.segA = straightSegment(a, b);
  return w;
}

struct Line {
  LineItem* item;
  Line(Point2D a, Point2D b) : item(makeLine(a, b)) {}
  ~Line() {
    Item* i = item;
    freeItem(&i);
  }
};

TEST(ProbeCrossings, IdenticalSegmentsMeetAtBothEnds) {
  ProbeIntersection w = probeOf({0, 0}, {10, 0});
  Line same({0, 0}, {10, 0});
  intersectProbeWithItem(w, false, engine::kPointTolerance, BoundingBox{}, *same.item);
  ASSERT_EQ(w.count, 2);
  EXPECT_FLOAT_EQ(w.alongA[0], 0.0f);
  EXPECT_FLOAT_EQ(w.alongA[1], 10.0f);
  EXPECT_FLOAT_EQ(w.hitB[1].x, 10.0f);
}

TEST(ProbeCrossings, SharedEndsOverlapsCrossingsAndShortItems) {
  struct Case {
    Point2D b0, b1;
    int count;
    float alongA, alongB;
  };
  const Case cases[] = {
      {{10, 0}, {10, 5}, 1, 10.0f, 0.0f},   // the probe ends where the item starts
      {{0, 0}, {20, 0}, 1, 10.0f, 10.0f},   // overlap from a shared start: the probe's end
      {{5, -5}, {5, 5}, 1, 5.0f, 5.0f},     // a plain crossing
      {{5, 0}, {5, 5}, 1, 5.0f, 0.0f},      // the item starts on the probe: a touch
      {{5, 0}, {5.004f, 0}, 0, 0.0f, 0.0f}, // shorter than 0.005: never hit
      {{5, 1}, {5, 5}, 0, 0.0f, 0.0f},      // apart
  };
  for (const Case& c : cases) {
    ProbeIntersection w = probeOf({0, 0}, {10, 0});
    Line item(c.b0, c.b1);
    intersectProbeWithItem(w, false, engine::kPointTolerance, BoundingBox{}, *item.item);
    ASSERT_EQ(w.count, c.count) << c.b0.x << "," << c.b0.y;
    if (c.count) {
      EXPECT_NEAR(w.alongA[0], c.alongA, testkit::kComputedTolerance) << c.b0.x;
      EXPECT_NEAR(w.alongB[0], c.alongB, testkit::kComputedTolerance) << c.b0.x;
    }
  }
}

// A quarter arc round the centre from the start, counterclockwise (ccw) or not.
SegmentGeom quarterArc(Point2D centre, Point2D start, bool ccw) {
  SegmentGeom g;
  g.radius = std::hypot(start.x - centre.x, start.y - centre.y);
  g.centre = centre;
  g.start = start;
  const float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
  g.sweep = ccw ? 1.5707964f : -1.5707964f;
  g.end = {centre.x + g.radius * std::cos(a0 + g.sweep), centre.y + g.radius * std::sin(a0 + g.sweep)};
  g.length = g.radius * 1.5707964f;
  return g;
}

TEST(ProbeCrossings, TheFoldBackFlagIsClearedWhenTheItemGoesOnBeyondTheJunction) {
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  struct Case {
    const char* name;
    SegmentGeom b;
    bool aStart, bEnd;
    bool foldBack;
  };
  SegmentGeom wide = quarterArc({10, 5}, {10, 0}, false);
  wide.sweep = -2.5f;
  const Case cases[] = {
      {"onward from the end", quarterArc({10, 5}, {10, 0}, true), false, true, false},
      {"back from the end", quarterArc({10, 5}, {10, 0}, false), false, true, true},
      {"onward from the start", quarterArc({0, 5}, {0, 0}, false), true, true, false},
      {"arriving at the end from behind", straightSegment({5, 5}, {10, 0}), false, false, true},
      {"a wide arc is left alone", wide, false, true, true},
  };
  for (const Case& c : cases) {
    bool flag = true;
    clearFoldBackFlag(a, c.b, c.aStart, c.bEnd, flag);
    EXPECT_EQ(flag, c.foldBack) << c.name;
  }
  // An arc going on from the probe's end meets it there once, by the shortcut.
  LineItem* arc = makeLine({10, 0}, {15, 5});
  arc->geometry = quarterArc({10, 5}, {10, 0}, true);
  ProbeIntersection w = probeOf({0, 0}, {10, 0});
  intersectProbeWithItem(w, false, engine::kPointTolerance, BoundingBox{}, *arc);
  ASSERT_EQ(w.count, 1);
  EXPECT_FLOAT_EQ(w.alongA[0], 10.0f);
  EXPECT_FLOAT_EQ(w.alongB[0], 0.0f);
  Item* i = arc;
  freeItem(&i);
}

TEST(ProbeCrossings, AConstructionProbeReachesBeyondItsOwnPiece) {
  ConItem con;
  con.kind = ItemKind::Con;
  con.form = 0;
  con.point = {0, 0};
  con.vector = {1, 0};
  ProbeIntersection w;
  conToSegment(con, &w.segA);
  w.unboundedA = true;
  Line far({500, -1}, {500, 1});  // beyond the construction line's piece of 100
  intersectProbeWithItem(w, false, engine::kPointTolerance, BoundingBox{}, *far.item);
  ASSERT_EQ(w.count, 1);
  EXPECT_NEAR(w.hitA[0].x, 500.0f, testkit::kChainedTolerance);
}

// Taken through the stored section's walk or straight from the section's
// items, the cache holds the same lines; only the walked copies lose their
// numbers.
TEST(ProbeCrossings, TheCacheIsKeptWhileTheProbeStaysInsideItsWindow) {
  for (const PathItemWalk walk : {PathItemWalk{&walkedTraceItems}, PathItemWalk{}}) {
  SCOPED_TRACE(walk ? "walked" : "the section's own");
  testing::TreeWorkspace d;
  LineItem* first = makeLine({0, 0}, {0, 10});
  first->number = 100;
  d.add(first);
  LineItem* near = makeLine({3, -1}, {3, 1});
  near->number = 200;
  d.add(near);
  LineItem* tiny = makeLine({2, 0}, {2.004f, 0});
  tiny->number = 300;
  d.add(tiny);
  SectionCursor cursor;
  setSectionCursor(&d.workspace, d.root(), &cursor);
  setPathCandidateSource(cursor, nullptr, walk);
  Line probe({-1, 0}, {5, 0});
  const BoundingBox box = loadPathCandidates(*probe.item, 0.1f);
  const Item* cached = pathCandidateCache().items;
  EXPECT_EQ(countItems(cached), 2);  // the short line is left out
  int numbers = 0;
  for (const Item* i = cached; i; i = i->next) numbers += i->number;
  EXPECT_EQ(numbers, walk ? 0 : 300);
  ProbeCrossings crossings = rayPathCrossings(*probe.item, box, engine::kPointTolerance);
  ASSERT_EQ(crossings.hits.size(), 2u);
  EXPECT_NEAR(crossings.bestDistance, 1.0f, testkit::kComputedTolerance);  // the line at x = 0
  EXPECT_NEAR(crossings.nearest.point.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_FALSE(crossings.noHit);
  Line inside({0, 0}, {2, 0});
  loadPathCandidates(*inside.item, 0.1f);
  EXPECT_EQ(pathCandidateCache().items, cached);  // not rebuilt
  Line outside({50, 0}, {60, 0});
  loadPathCandidates(*outside.item, 0.1f);
  EXPECT_EQ(pathCandidateCache().items, nullptr);  // rebuilt: nothing there
  releasePathCandidates();
  }
}

}  // namespace probe_crossings_test
}  // namespace
}  // namespace engine
