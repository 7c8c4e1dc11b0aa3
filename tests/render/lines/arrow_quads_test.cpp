// Flat arrow geometry: the quadrilaterals' vertices in the drawing's axes
// with the plane's normal, the 18-degree heads, and a dimension's arrows
// inside or outside its ends, worked by hand in a tilted plane.
#include "render/lines/arrow_quads.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace arrow_quads_test {

// The scene point of a vertex (the drawing's x, z, -y back to x, y, z).
engine::Point3D scenePoint(const RenderVertex& v) {
  return {v.position[0], -v.position[2], v.position[1]};
}

TEST(ArrowQuads, AQuadGoesIntoTheDrawingAxesWithItsNormal) {
  QuadArrays arrays;
  addQuadToVertexArrays({0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, &arrays);
  addQuadToVertexArrays({0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, &arrays);
  ASSERT_EQ(arrays.vertices.size(), 8u);
  const RenderVertex& c = arrays.vertices[2];
  EXPECT_EQ(c.position[0], 2.0f);   // x
  EXPECT_EQ(c.position[1], 0.0f);   // z
  EXPECT_EQ(c.position[2], -3.0f);  // -y
  // Scene normal +z (counter-clockwise from above) is the drawing's +y.
  EXPECT_FLOAT_EQ(c.normal[1], 1.0f);
  EXPECT_FLOAT_EQ(arrays.vertices[5].normal[1], -1.0f);  // the second turns the other way
  const std::vector<uint32_t> expected{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  EXPECT_EQ(arrays.indices, expected);
}

// A plane through (1, 2, 3) with x along scene x and y along scene z.
const ArrowPlane kTilted{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}};

// The plane coordinates of a vertex of the tilted plane.
engine::Point2D planePoint(const RenderVertex& v) {
  const engine::Point3D p = scenePoint(v);
  EXPECT_NEAR(p.y, 2.0f, testkit::kRoundingTolerance);
  return {p.x - 1, p.z - 3};
}

TEST(ArrowQuads, ShaftsAndHeads) {
  QuadArrays arrays;
  addArrowShaftQuads(kTilted, {0, 0}, {10, 0}, 0.5f, &arrays);
  ASSERT_EQ(arrays.quadCount(), 1);
  const engine::Point2D corners[4] = {{0, -0.5f}, {10, -0.5f}, {10, 0.5f}, {0, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    const engine::Point2D p = planePoint(arrays.vertices[i]);
    EXPECT_NEAR(p.x, corners[i].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.y, corners[i].y, testkit::kRoundingTolerance);
  }
  addArrowShaftQuads(kTilted, {3, 3}, {3, 3}, 0.5f, &arrays);
  EXPECT_EQ(arrays.quadCount(), 1);
  // The head at (10, 0) of an arrow from the origin: bars of length 2 back
  // at 18 degrees either side, ending at (10 - 2 cos 18, +-2 sin 18).
  QuadArrays head;
  addArrowHeadQuads(kTilted, {0, 0}, {10, 0}, 2.0f, 0.1f, &head);
  ASSERT_EQ(head.quadCount(), 2);
  const float ex = 10 - 2 * std::cos(0.3141592f), ey = 2 * std::sin(0.3141592f);
  for (int bar = 0; bar < 2; ++bar) {
    const engine::Point2D a = planePoint(head.vertices[4 * bar + 1]),
                          b = planePoint(head.vertices[4 * bar + 2]);
    EXPECT_NEAR((a.x + b.x) / 2, ex, testkit::kComputedTolerance);
    EXPECT_NEAR(std::fabs((a.y + b.y) / 2), ey, testkit::kComputedTolerance);
  }
  EXPECT_NEAR(planePoint(head.vertices[1]).y + planePoint(head.vertices[2]).y,
              -(planePoint(head.vertices[5]).y + planePoint(head.vertices[6]).y),
              testkit::kComputedTolerance);
}

// The extent along x of the dimension's quads.
void spanOf(const QuadArrays& arrays, float* low, float* high) {
  *low = 1e9f;
  *high = -1e9f;
  for (const RenderVertex& v : arrays.vertices) {
    const engine::Point2D p = planePoint(v);
    *low = std::min(*low, p.x);
    *high = std::max(*high, p.x);
  }
}

TEST(ArrowQuads, DimensionArrowsStandOutsideCloseEnds) {
  struct Case {
    float q;    // the second end, on the x axis from the origin
    int quads;  // two end bars, shafts and two heads of two bars
    float low, high;
  };
  // Arm 5: 10 apart is closer than 12, the arrows stand 8 outside each end;
  // 20 apart, one shaft between the ends, heads pointing outwards.
  for (const Case c : {Case{10, 8, -8, 18}, Case{20, 7, 0, 20}}) {
    QuadArrays arrays;
    addDimensionArrowQuads(kTilted, {0, 0}, {c.q, 0}, {0, 0}, 5.0f, 0.1f, &arrays);
    EXPECT_EQ(arrays.quadCount(), c.quads) << c.q;
    float low = 0, high = 0;
    spanOf(arrays, &low, &high);
    EXPECT_NEAR(low, c.low, 0.2f) << c.q;
    EXPECT_NEAR(high, c.high, 0.2f) << c.q;
  }
  // Ends that meet take the given direction, and nothing without one.
  QuadArrays along;
  addDimensionArrowQuads(kTilted, {2, 2}, {2, 2}, {0, 3}, 5.0f, 0.1f, &along);
  EXPECT_EQ(along.quadCount(), 8);
  QuadArrays none;
  addDimensionArrowQuads(kTilted, {2, 2}, {2, 2}, {0.01f, 0}, 5.0f, 0.1f, &none);
  EXPECT_EQ(none.quadCount(), 0);
}

TEST(ArrowQuads, APlaneRectangle) {
  QuadArrays arrays;
  addPlaneRectQuad(kTilted, 1, 2, 4, 6, &arrays);
  ASSERT_EQ(arrays.quadCount(), 1);
  const engine::Point2D corners[4] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(planePoint(arrays.vertices[i]).x, corners[i].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(planePoint(arrays.vertices[i]).y, corners[i].y, testkit::kRoundingTolerance);
  }
}

}  // namespace arrow_quads_test
}  // namespace
}  // namespace render
