/*
 * Exercises the crossing of two segments, lines or arcs, from the unbounded core up to the
 * variants that respect the ends. The core reads both operands from a SegmentIntersection record
 * and writes the count, hit points and distances back into it; the other functions either take
 * such a record or return plain points. A count of -1 stands for operands lying on one line or
 * circle, as opposed to 0 for no crossing. The later tests run nearly touching pairs through
 * several variants, because these differ in whether a hit just past an end is kept.
 */
#include "engine/geometry/segment_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace segment_intersection_test {

constexpr float kPi = 3.14159265f;

// A full counterclockwise circle starting at its rightmost point.
SegmentGeom circle(Point2D c, float r) {
  // Start and end are the same point, so only the sweep tells a full circle from an empty arc.
  // Distances along it count counterclockwise from the rightmost point.
  SegmentGeom s;
  s.centre = c;
  s.radius = r;
  s.start = s.end = {c.x + r, c.y};
  s.sweep = 2.0f * kPi;
  s.length = 2.0f * kPi * r;
  return s;
}

// The hits are given for operand A alone; the loop below ties B's points to them. Cases without a
// definite point, such as overlaps, leave both lists empty and check just the count.
struct CoreCase {
  const char* what;
  SegmentGeom a, b;
  int count;
  std::vector<Point2D> hitsA;  // expected A points, in order
  std::vector<float> alongA;   // expected distances along A (empty: not checked)
};

// Values worked out by hand from the geometry of each pair.
TEST(SegmentIntersection, CoreCountsAndPoints) {
  // With a line and a circle the hits follow the line's direction whichever operand comes first.
  // In the circle-first case the distances along A therefore fall, from 12.49 to 3.22. The two
  // tiny concentric circles count as points and give one hit, where larger ones give -1.
  const std::vector<CoreCase> cases = {
      {"crossing lines",
       straightSegment({0, 0}, {10, 0}),
       straightSegment({5, -5}, {5, 5}),
       1,
       {{5, 0}},
       {5}},
      {"crossing beyond both pieces is not bounded by the core",
       straightSegment({0, 0}, {2, 0}),
       straightSegment({5, 1}, {5, 5}),
       1,
       {{5, 0}},
       {5}},
      {"touching at an end",
       straightSegment({0, 0}, {5, 0}),
       straightSegment({5, 0}, {5, 5}),
       1,
       {{5, 0}},
       {5}},
      {"collinear overlap", straightSegment({0, 0}, {10, 0}), straightSegment({5, 0}, {15, 0}), -1, {}, {}},
      {"collinear and far apart",
       straightSegment({0, 0}, {10, 0}),
       straightSegment({20, 0}, {30, 0}),
       -1,
       {},
       {}},
      {"parallel lines apart", straightSegment({0, 0}, {10, 0}), straightSegment({0, 1}, {10, 1}), 0, {}, {}},
      {"concentric arcs", circle({0, 0}, 1), circle({0, 0}, 2), -1, {}, {}},
      {"two point arcs on one centre", circle({3, 4}, 0.004f), circle({3, 4}, 0.003f), 1, {{3, 4}}, {0}},
      // Line first: hits ordered along the line, x = -+4 on y = 3.
      {"line across a circle",
       straightSegment({-10, 3}, {10, 3}),
       circle({0, 0}, 5),
       2,
       {{-4, 3}, {4, 3}},
       {6, 14}},
      // Arc first: the arc's points are the feet, distances by the angles
      // atan2(3, -4) = 2.4980915 and atan2(3, 4) = 0.6435011 times 5.
      {"circle across a line",
       circle({0, 0}, 5),
       straightSegment({-10, 3}, {10, 3}),
       2,
       {{-4, 3}, {4, 3}},
       {12.490458f, 3.2175055f}},
      {"line tangent within 0.0025",
       straightSegment({-5, 1.001f}, {5, 1.001f}),
       circle({0, 0}, 1),
       1,
       {{0, 1.001f}},
       {5}},
      {"line clear of a circle", straightSegment({-5, 1.1f}, {5, 1.1f}), circle({0, 0}, 1), 0, {}, {}},
      // Chord at x = 4, half chord 3; right of the centre line (+x) first.
      {"crossing circles", circle({0, 0}, 5), circle({8, 0}, 5), 2, {{4, -3}, {4, 3}}, {}},
      {"circles touching outside within the tolerance",
       circle({0, 0}, 1),
       circle({2.003f, 0}, 1),
       1,
       {{1.0015f, 0}},
       {}},
      {"circle touching inside", circle({0, 0}, 5), circle({4, 0}, 1), 1, {{5, 0}}, {0}},
      {"circle inside with a gap", circle({0, 0}, 5), circle({1, 0}, 1), 0, {}, {}},
  };
  for (const CoreCase& c : cases) {
    SegmentIntersection r;
    r.segA = c.a;
    r.segB = c.b;
    computeSegmentIntersection(r);
    // A fatal check: with a wrong count the hit fields have no agreed meaning, so the remaining
    // cases are not run either.
    ASSERT_EQ(r.count, c.count) << c.what;
    const Point2D a[2] = {r.hitA1, r.hitA2};
    const Point2D b[2] = {r.hitB1, r.hitB2};
    const float d[2] = {r.alongA1, r.alongA2};
    for (size_t i = 0; i < c.hitsA.size(); ++i) {
      EXPECT_NEAR(a[i].x, c.hitsA[i].x, 2e-3) << c.what << " hit " << i;
      EXPECT_NEAR(a[i].y, c.hitsA[i].y, 2e-3) << c.what << " hit " << i;
      // The two points of one hit need not be equal. Each is placed on its own operand, so near a
      // tangency they may lie apart, but by less than the point tolerance.
      EXPECT_LT(std::hypot(a[i].x - b[i].x, a[i].y - b[i].y), engine::kPointTolerance)
          << c.what << ": A and B points of one hit";
      if (!c.alongA.empty()) {
        EXPECT_NEAR(d[i], c.alongA[i], 2e-3) << c.what << " hit " << i;
      }
    }
  }
}

// The line passes 0.001 above the circle's top and still counts as touching. A's point stays on
// the line at y = 1.001 while B's is moved to the circle at y = 1, a quarter turn or pi / 2 along
// a radius of 1.
TEST(SegmentIntersection, ArcPointsAreFeetOnTheArc) {
  SegmentIntersection r;
  r.segA = straightSegment({-5, 1.001f}, {5, 1.001f});
  r.segB = circle({0, 0}, 1);
  computeSegmentIntersection(r);
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.hitB1.y, 1.0f, 1e-6) << "the B point lies on the circle";
  EXPECT_NEAR(r.alongB1, kPi / 2, testkit::kComputedTolerance);
}

TEST(SegmentIntersection, BoundedVariantsKeepOnlyHitsOnThePieces) {
  Point2D h1, h2;
  // The core reports this same pair as crossing at (5, 0). That point is 3 past A's end and 1
  // before B's start, so the bounded call drops it.
  EXPECT_EQ(intersectSegments(straightSegment({0, 0}, {2, 0}), straightSegment({5, 1}, {5, 5}), h1, h2), 0);
  EXPECT_EQ(intersectSegments(straightSegment({0, 0}, {10, 0}), straightSegment({20, 0}, {30, 0}), h1, h2),
            -1)
      << "collinear lines stay -1";
  EXPECT_EQ(intersectSegmentsEx(straightSegment({0, 0}, {10, 0}), straightSegment({5, 0}, {15, 0}),
                                engine::kPointTolerance, engine::kPointTolerance, false, h1, h2),
            -1);
  // A chord of the circle from (-4, 3) to (0, 3): only the first crossing lies on it.
  ASSERT_EQ(intersectSegments(straightSegment({-10, 3}, {0, 3}), circle({0, 0}, 5), h1, h2), 1);
  EXPECT_NEAR(h1.x, -4.0f, testkit::kComputedTolerance);
  // Both crossings but the first lie off the piece: the second moves up.
  ASSERT_EQ(intersectSegmentsEx(straightSegment({0, 3}, {10, 3}), circle({0, 0}, 5), engine::kPointTolerance,
                                engine::kPointTolerance, false, h1, h2),
            1);
  EXPECT_NEAR(h1.x, 4.0f, testkit::kComputedTolerance);
}

TEST(SegmentIntersection, HitBeyondTheEndOfBSnapsOnlyInTheSnappingSolver) {
  // B runs at a shallow angle and stops 0.002 above A: its line meets A at
  // x = 5 / 0.998 = 5.01002, 0.0102 beyond B's end.
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  const SegmentGeom b = straightSegment({0, 1}, {5, 0.002f});
  SegmentIntersection r;
  Point2D h1, h2;
  // The crossing itself lies too far beyond B's end, but the end is just 0.002 from A. The solver
  // takes the end as B's hit and its foot as A's, so the distance along B is B's whole length.
  ASSERT_EQ(segmentIntersectionSolve(r, a, b, h1, h2), 1);
  EXPECT_NEAR(h1.x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(h1.y, 0.0f, 1e-6) << "the A point is B's end's foot on A";
  EXPECT_FLOAT_EQ(r.hitB1.x, 5.0f);
  EXPECT_NEAR(r.alongB1, b.length, testkit::kComputedTolerance);
  // The same operands give no hit here: the crossing is judged by how far it lies past the end,
  // 0.0102, and not by the gap of 0.002 between the pieces.
  EXPECT_EQ(
      segmentIntersectionSolveEx(r, a, b, engine::kPointTolerance, engine::kPointTolerance, false, h1, h2),
      0);
  EXPECT_EQ(intersectSegmentsInto(r, a, b, engine::kPointTolerance, h1, h2), 0);
}

TEST(SegmentIntersection, BoundedRecordSnapsAToItsEndAndRefusesShortOperands) {
  SegmentIntersection r;
  // The gap of 0.003 between A's end and B is wider than this tolerance, yet a hit is expected.
  // The record's tolerance is thus not what decides whether an end lies on the other piece.
  r.tolerance = 0.001f;
  r.segA = straightSegment({0, 0}, {5, 0});
  r.segB = straightSegment({5.003f, 5}, {5.003f, -5});
  ASSERT_EQ(intersectBoundedSegments(r), 1);
  EXPECT_FLOAT_EQ(r.hitA1.x, 5.0f) << "A's end lies 0.003 from B";
  EXPECT_FLOAT_EQ(r.alongA1, 5.0f);
  EXPECT_NEAR(r.alongB1, 5.0f, testkit::kComputedTolerance);
  // The record is reused: tolerance and A carry over from the first call, and only B moves, to
  // 0.01 from A's end.
  r.unboundedA = 0;
  r.segB = straightSegment({5.01f, 5}, {5.01f, -5});
  EXPECT_EQ(intersectBoundedSegments(r), 0) << "too far for the end to lie on B";
  r.unboundedA = 1;
  EXPECT_EQ(intersectBoundedSegments(r), 1) << "an unbounded A keeps the crossing";
  r.segA = straightSegment({0, 0}, {0.004f, 0});
  // A is now 0.004 long and is refused even though it is still marked unbounded. The return value
  // is 0 but the count in the record is -1, so the two must not be read as the same thing.
  EXPECT_EQ(intersectBoundedSegments(r), 0);
  EXPECT_EQ(r.count, -1);
}

}  // namespace segment_intersection_test
}  // namespace
}  // namespace engine
