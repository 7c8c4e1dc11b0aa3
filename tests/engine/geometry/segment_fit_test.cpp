#include "engine/geometry/segment_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace segment_fit_test {

TEST(SegmentFit, ArcFromChordAndSweep) {
  const SegmentGeom half = segmentWithSweep({0, 0}, {2, 0}, 3.14159265f);
  EXPECT_NEAR(half.radius, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(half.centre.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(half.centre.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(half.length, 3.14159265f, testkit::kRoundingTolerance);
  const Point2D t = segmentTangentAt(half, 0.0f);
  EXPECT_NEAR(t.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.y, -1.0f, testkit::kRoundingTolerance)
      << "counterclockwise about a centre to the right of the start";
  const SegmentGeom line = segmentWithSweep({0, 0}, {3, 4}, 1e-6f);
  EXPECT_LT(line.radius, 0.0f);
  EXPECT_FLOAT_EQ(line.length, 5.0f);
}

TEST(SegmentFit, RefitMovesTheCentreOntoTheBisector) {
  // The centre (0.1, -1) moves along the chord to (0, -1); the radius is its
  // distance to the start, sqrt 2. The angles of the ends about it are 135
  // and 45 degrees: the difference -90 degrees, with the old positive sweep
  // taken the long way round, 270 degrees.
  SegmentGeom s;
  s.start = {-1, 0};
  s.end = {1, 0};
  s.centre = {0.1f, -1.0f};
  s.radius = 1.0f;
  s.sweep = 1.0f;
  EXPECT_NEAR(refitArc(s), 1.5f * 3.14159265f * std::sqrt(2.0f), testkit::kRoundingTolerance);
  EXPECT_NEAR(s.centre.x, 0.0f, 1e-6);
  EXPECT_NEAR(s.centre.y, -1.0f, 1e-6);
  EXPECT_NEAR(s.radius, std::sqrt(2.0f), 1e-6);
  EXPECT_NEAR(s.sweep, 1.5f * 3.14159265f, testkit::kRoundingTolerance);
  // A clockwise arc keeps the short way: -90 degrees.
  s.sweep = -1.0f;
  refitArc(s);
  EXPECT_NEAR(s.sweep, -0.5f * 3.14159265f, testkit::kRoundingTolerance);
}

TEST(SegmentFit, NormaliseClosedAndShortArcs) {
  struct Case {
    float sweep;
    float radius;  // after normalising; -1 straight
    float newSweep;
  };
  for (const Case& c : {Case{0.05f, -1, 0}, Case{-0.05f, -1, 0}, Case{-3, 2, -6.2831855f}, Case{3, 2, 6.2831855f}}) {
    SCOPED_TRACE(c.sweep);
    SegmentGeom s;
    s.start = {2, 0};
    s.end = {2.003f, 0};  // the ends coincide within the point tolerance
    s.centre = {0, 0};
    s.radius = 1.0f;  // a stale radius: the centre's distance to the start counts
    s.sweep = c.sweep;
    const float length = normaliseSegment(s);
    EXPECT_FLOAT_EQ(s.radius, c.radius);
    EXPECT_FLOAT_EQ(s.sweep, c.newSweep);
    if (c.radius > 0) {
      EXPECT_EQ(s.end.x, s.start.x);
      EXPECT_FLOAT_EQ(length, 2 * 6.2831855f);
    } else {
      EXPECT_NEAR(length, 0.003f, 1e-6);
    }
  }
  SegmentGeom line;
  line.start = {0, 0};
  line.end = {3, 4};
  line.radius = 0;  // no radius: straight
  EXPECT_FLOAT_EQ(normaliseSegment(line), 5.0f);
  EXPECT_LT(line.radius, 0.0f);
}

TEST(SegmentFit, BoundedCrossings) {
  Point2D hits[2];
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, -1}, {5, 1}), engine::kPointTolerance, hits), 1);
  EXPECT_NEAR(hits[0].x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, 1}, {5, 2}), engine::kPointTolerance, hits), 0);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, 0}, {15, 0}), engine::kPointTolerance, hits), -1);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({10, 0}, {15, 0}), engine::kPointTolerance, hits), 1)
      << "collinear pieces that only meet";
  const SegmentGeom upper = segmentWithSweep({3, 0}, {7, 0}, -3.14159265f);  // half circle above
  EXPECT_EQ(intersectSegmentsBounded(straightSegment({0, 1}, {10, 1}), upper, engine::kPointTolerance, hits),
            2);
  EXPECT_EQ(
      intersectSegmentsBounded(straightSegment({0, -1}, {10, -1}), upper, engine::kPointTolerance, hits), 0)
      << "the circle's other half";
}

}  // namespace segment_fit_test
}  // namespace
}  // namespace engine
