#include "engine/dimensions/transform_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace transform_dimensions_test {

// A dimension of the kind with its four defining points and value-text position.
DimensionItem dimension(ItemKind kind, std::array<Point2D, 4> points, Point2D text) {
  DimensionItem d;
  d.kind = kind;
  d.dimensionKind = static_cast<int32_t>(kind);
  d.points = points;
  d.placement.position = text;
  d.placement.size = 2;
  return d;
}

TEST(TransformDimensions, MirrorMapsPointsAndKeepsTheTextSizePositive) {
  DimensionItem d = dimension(ItemKind::Distance, {{{0, 0}, {10, 0}, {0, -5}, {10, -5}}}, {5, 1});
  d.offsets = {1, 2};
  d.width = 0.5f;
  d.value = 10;
  d.number = 700;
  DimensionItem out;
  out.kind = ItemKind::Distance;
  out.number = 200;
  Transform2D t;
  mirrorXTransform(t);
  scaleTransform(2, t);
  transformDimension(nullptr, true, d, t, out);  // no workspace: not measured again
  testkit::expectNear(out.points[1], {-20, 0}, testkit::kComputedTolerance);
  testkit::expectNear(out.placement.position, {-10, 2}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(out.offsets[1], 4);
  EXPECT_FLOAT_EQ(out.width, 1);
  EXPECT_FLOAT_EQ(out.placement.size, 4);
  EXPECT_FLOAT_EQ(out.value, 10);
  EXPECT_EQ(out.dimensionKind, 5);
  EXPECT_EQ(out.number, 200);  // the destination keeps its own header

  d.width = -1;  // only a positive width scales
  transformDimension(nullptr, false, d, t, d);
  EXPECT_FLOAT_EQ(d.width, -1);
}

TEST(TransformDimensions, DistanceMovesItsPointsToTheTextLevel) {
  DimensionItem d = dimension(ItemKind::Distance, {{{0, 2}, {10, 2}, {0, -5}, {10, -5}}}, {5, 8});
  remeasureDimension(nullptr, d, d);
  testkit::expectNear(d.points[0], {0, 8}, testkit::kComputedTolerance);
  testkit::expectNear(d.points[1], {10, 8}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(d.value, 10);

  d.settings[1] = 1;  // inches
  remeasureDimension(nullptr, d, d);
  EXPECT_FLOAT_EQ(d.value, 10 / 25.4f);

  // Extension lines that cancel out: the points move across the line P1-P2.
  DimensionItem e = dimension(ItemKind::Distance, {{{0, 0}, {10, 0}, {0, -1}, {10, 1}}}, {5, -3});
  remeasureDimension(nullptr, e, e);
  testkit::expectNear(e.points[0], {0, -3}, testkit::kComputedTolerance);
  testkit::expectNear(e.points[1], {10, -3}, testkit::kComputedTolerance);
}

TEST(TransformDimensions, AngleMovesItsLegPointsAndRoundsNearWholeDegrees) {
  // Legs from (2, 0) to (4, 0) and from (0, 2) to (0, 4): they cross at the origin.
  DimensionItem d = dimension(ItemKind::Angle, {{{4, 0}, {0, 4}, {2, 0}, {0, 2}}}, {3, 3});
  remeasureDimension(nullptr, d, d);
  const float reach = std::sqrt(18.0f);
  testkit::expectNear(d.points[0], {reach, 0}, testkit::kComputedTolerance);
  testkit::expectNear(d.points[2], {2 + reach - 4, 0}, testkit::kComputedTolerance);
  testkit::expectNear(d.points[1], {0, reach}, testkit::kComputedTolerance);
  EXPECT_EQ(d.value, 90.0f);

  d.settings[1] = 1;  // angles are never converted
  remeasureDimension(nullptr, d, d);
  EXPECT_EQ(d.value, 90.0f);
}

TEST(TransformDimensions, RadiusAndDiameter) {
  DimensionItem r = dimension(ItemKind::Radius, {{{0, 0}, {3, 4}, {0, 0}, {0, 0}}}, {6, 8});
  r.settings[2] = 1;
  remeasureDimension(nullptr, r, r);
  EXPECT_FLOAT_EQ(r.value, 5);
  testkit::expectNear(r.points[0], {0, 0}, testkit::kComputedTolerance);  // P3 and P4 coincide: P1 stays

  DimensionItem d = dimension(ItemKind::Diameter, {{{0, 0}, {3, 4}, {-3, -4}, {0, 0}}}, {6, 8});
  d.settings[2] = 1;
  remeasureDimension(nullptr, d, d);
  EXPECT_FLOAT_EQ(d.value, 10);
  testkit::expectNear(d.points[0], {6, 8}, testkit::kComputedTolerance);  // at the text
  d.settings[2] = 0;
  remeasureDimension(nullptr, d, d);
  // The value text is measured (size 2: one line, 3.4 high); along the
  // leader (0.6, 0.8) its height limits the block: 3.4 / 0.8 = 4.25. P1 goes
  // half that beyond the text, away from P3.
  EXPECT_NEAR(d.placement.height, 3.4f, testkit::kComputedTolerance);
  testkit::expectNear(d.points[0], {6 + 0.6f * 2.125f, 8 + 0.8f * 2.125f}, testkit::kComputedTolerance);
}

}  // namespace transform_dimensions_test
}  // namespace
}  // namespace engine
