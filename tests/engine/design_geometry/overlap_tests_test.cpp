/*
 * Runs the overlap predicates, from bounding boxes through segment pairs to recorded pieces, on
 * small hand-built shapes. The overlap tolerance is state shared by the whole process, so the
 * tests that set it first put a ToleranceScope on the stack. The segment tests work on plain
 * values, while the last one makes items on the heap and frees them itself.
 */
#include "engine/design_geometry/overlap_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/design_geometry/overlap_check.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace overlap_tests_test {

// Reads the current tolerance when constructed and puts it back when destroyed, so it must be
// declared before the call that changes the tolerance.
struct ToleranceScope {
  float saved = getOverlapTolerance();
  ~ToleranceScope() { setOverlapTolerance(saved); }
};

TEST(OverlapTests, BoxTestsUseTheCheckMargin) {
  ToleranceScope scope;
  // The setter returns the margin that the box test then uses, slightly wider than the tolerance
  // given: 0.105 for 0.1. That is why boxes 0.1 apart still count below, while those 0.2 apart do
  // not.
  EXPECT_FLOAT_EQ(setOverlapTolerance(0.1f), 0.105f);
  const BoundingBox a{0, 1, 0, 1};
  EXPECT_TRUE(boxesOverlapCheckTol(a, BoundingBox{1.1f, 2, 0, 1}));  // 0.1 apart
  EXPECT_FALSE(boxesOverlapCheckTol(a, BoundingBox{1.2f, 2, 0, 1}));
  const BoundingBox touching{1, 2, 0, 1};
  EXPECT_TRUE(boxesOverlapCheckTol(a, touching));
  EXPECT_TRUE(boxesOverlapMargin(a, touching, 0.001f));
  // With a margin of 0 the comparison is strict, so boxes that share only the edge x = 1 do not
  // overlap.
  EXPECT_FALSE(boxesOverlapMargin(a, touching, 0));
}

TEST(OverlapTests, ParallelLinesSideBySide) {
  ToleranceScope scope;
  setOverlapTolerance(0.02f);
  struct Case {
    const char* name;
    SegmentGeom a, b;
    bool expected;
  };
  const Case cases[] = {
      // 0.01 apart, overlapping by 5.
      {"overlap 5", straightSegment({5, 0.01f}, {15, 0.01f}), straightSegment({0, 0}, {10, 0}), true},
      // Overlapping by only 0.004: the far end lies within T of B's start.
      {"overlap 0.004", straightSegment({-10, 0.01f}, {0.004f, 0.01f}), straightSegment({0, 0}, {10, 0}),
       false},
      {"too far apart", straightSegment({0, 0.5f}, {10, 0.5f}), straightSegment({0, 0}, {10, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideBySideTest test{c.a, c.b, 0, 0, 1};
    EXPECT_EQ(linesSideBySide(0.02f, test), c.expected);
  }
  // The loop's test objects are gone, so the first case runs again to read the measurements the
  // call leaves in the struct.
  SideBySideTest test{cases[0].a, cases[0].b, 0, 0, 1};
  linesSideBySide(0.02f, test);
  EXPECT_NEAR(test.largest, 0.01f, testkit::kRoundingTolerance);
  EXPECT_NEAR(test.alongDifference, 10, testkit::kComputedTolerance);  // A's ends at 5 and 15 on B
}

TEST(OverlapTests, ArcBulgingAwayFromALineIsNotAlongIt) {
  ToleranceScope scope;
  setOverlapTolerance(0.02f);
  // An arc from (0,0) to (10,0) bulging 1 above the chord.
  SegmentGeom arc = straightSegment({0, 0}, {10, 0});
  // A 5-12-13 triangle: the centre (5, -12) is 13 from both ends, and the top reaches y = -12 + 13
  // = 1. Sweep and length must be set as well, because straightSegment filled them in for the
  // chord.
  arc.radius = 13.0f;
  arc.centre = {5, -12};
  arc.sweep = 2.0f * std::asin(5.0f / 13.0f);
  arc.length = arc.radius * arc.sweep;
  // Both results start at the opposite of what is expected, so the test fails if the call leaves
  // either one unwritten.
  bool together = true;
  float gap = 1;
  segmentsSideBySide(1, straightSegment({0, 0}, {10, 0}), arc, &together, &gap);
  EXPECT_FALSE(together);
  EXPECT_EQ(gap, 0);
}

TEST(OverlapTests, MiddleNearASegment) {
  EXPECT_TRUE(
      segmentMidNearSegment(straightSegment({0, 0.004f}, {10, 0.004f}), straightSegment({0, 0}, {10, 0})));
  EXPECT_TRUE(segmentMidNearSegment(straightSegment({0, 1}, {10, 1}),
                                    straightSegment({0, 0}, {10, 0})));  // 1 < 10 / 4
  // 3 is more than a quarter of the length, 10 / 4 = 2.5.
  EXPECT_FALSE(segmentMidNearSegment(straightSegment({0, 3}, {10, 3}), straightSegment({0, 0}, {10, 0})));
}

TEST(OverlapTests, RecordedPiecesAtAnEndKeepTheFarPart) {
  LineItem* p = makeLine({0, 0}, {4, 0});
  LineItem* q = makeLine({0, 0}, {10, 0});
  OverlapPieces record;
  record.inList = true;
  recordOverlapPiece(*p, *q, {0, 0}, {4, 0}, kOverlapAtEnd, record);
  ASSERT_NE(record.list, nullptr);
  const SegmentGeom& g = asLine(record.list)->geometry;
  EXPECT_NEAR(g.start.x, 4, testkit::kRoundingTolerance);
  EXPECT_NEAR(g.end.x, 10, testkit::kRoundingTolerance);
  // The same piece again is not collected twice, but counts.
  recordOverlapPiece(*p, *q, {0, 0}, {4, 0}, kOverlapAtEnd, record);
  EXPECT_EQ(record.itemCount, 1);
  EXPECT_EQ(record.overlaps, 2);
  freeItemList(&record.list);
  // freeItem takes the address of an Item pointer, so the LineItem pointers are first copied to
  // the base type.
  Item* a = p;
  Item* b = q;
  freeItem(&a);
  freeItem(&b);
}

}  // namespace overlap_tests_test
}  // namespace
}  // namespace engine
