#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"

namespace engine {
namespace {

TEST(SegmentFit, ArcFromChordAndSweep) {
  const SegmentGeom half = segmentWithSweep({0, 0}, {2, 0}, 3.14159265f);
  EXPECT_NEAR(half.radius, 1.0f, 1e-5);
  EXPECT_NEAR(half.centre.x, 1.0f, 1e-5);
  EXPECT_NEAR(half.centre.y, 0.0f, 1e-5);
  EXPECT_NEAR(half.length, 3.14159265f, 1e-5);
  const Point2D t = segmentTangentAt(half, 0.0f);
  EXPECT_NEAR(t.x, 0.0f, 1e-5);
  EXPECT_NEAR(t.y, -1.0f, 1e-5) << "counterclockwise about a centre to the right of the start";
  const SegmentGeom line = segmentWithSweep({0, 0}, {3, 4}, 1e-6f);
  EXPECT_LT(line.radius, 0.0f);
  EXPECT_FLOAT_EQ(line.length, 5.0f);
}

TEST(SegmentFit, RefitMovesTheCentreOntoTheBisector) {
  SegmentGeom s;
  s.start = {-1, 0};
  s.end = {1, 0};
  s.centre = {0.1f, -1.0f};
  s.radius = 1.0f;
  s.sweep = 1.0f;
  refitArc(s);
  EXPECT_NEAR(s.centre.x, 0.0f, 1e-5);
  EXPECT_LT(s.centre.y, 0.0f);
  EXPECT_NEAR(std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y), s.radius, 1e-5);
  EXPECT_GT(s.sweep, 0.0f);
  EXPECT_NEAR(s.length, s.radius * s.sweep, 1e-5);
}

TEST(SegmentFit, NormaliseClosedAndShortArcs) {
  SegmentGeom s;
  s.start = s.end = {1, 0};
  s.centre = {0, 0};
  s.radius = 1.0f;
  s.sweep = -6.0f;
  normaliseSegment(s);
  EXPECT_NEAR(s.sweep, -6.2831853f, 1e-5);
  s.sweep = 0.05f;
  normaliseSegment(s);
  EXPECT_LT(s.radius, 0.0f);
}

TEST(SegmentFit, BoundedCrossings) {
  Point2D hits[2];
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, -1}, {5, 1}), 0.005f, hits), 1);
  EXPECT_NEAR(hits[0].x, 5.0f, 1e-5);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, 1}, {5, 2}), 0.005f, hits), 0);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({5, 0}, {15, 0}), 0.005f, hits), -1);
  EXPECT_EQ(intersectSegmentsBounded(a, straightSegment({10, 0}, {15, 0}), 0.005f, hits), 1)
      << "collinear pieces that only meet";
  const SegmentGeom upper = segmentWithSweep({3, 0}, {7, 0}, -3.14159265f);  // half circle above
  EXPECT_EQ(intersectSegmentsBounded(straightSegment({0, 1}, {10, 1}), upper, 0.005f, hits), 2);
  EXPECT_EQ(intersectSegmentsBounded(straightSegment({0, -1}, {10, -1}), upper, 0.005f, hits), 0)
      << "the circle's other half";
}

}  // namespace
}  // namespace engine
