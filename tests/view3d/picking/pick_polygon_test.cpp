// The pick polygon against window positions. The camera is parallel,
// looking along +y with one pixel a unit, so that the scene point (x, y, z)
// shows at (100 + x, 100 - z) at depth y + distance: the expected hits are
// worked on paper.
#include "view3d/picking/pick_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/camera.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace pick_polygon_test {

constexpr float kFov = 0.5f;
const float kDistance = 100.0f / std::tan(kFov / 2.0f);

engine::Camera unitCamera(int16_t perspective = 0) {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.perspectiveOn = perspective;
  camera.azimuth = camera.elevation = camera.roll = 0.0f;
  camera.fieldOfView = kFov;
  camera.distance = kDistance;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  return camera;
}

// The polygon of the scene points (the window points given as (x, z) pairs
// at depth offsets y).
PickPolygon polygonOf(const std::vector<engine::Point3D>& points, int32_t kind, float tolerance,
                      bool twoSided = false) {
  PickPolygon polygon;
  const engine::Frame3D identity;
  beginPickPolygon(&polygon, unitCamera(), tolerance, identity, kind, static_cast<int32_t>(points.size()));
  for (const engine::Point3D& p : points) addPickPolygonVertex(&polygon, p);
  polygon.twoSided = twoSided ? 1 : 0;
  return polygon;
}

// A square facing the eye: window (110, 90) to (130, 70) read counter-
// clockwise on screen; x 10..30, z 10..30, at depth offset 0.
const std::vector<engine::Point3D> kFront{{10, 0, 30}, {10, 0, 10}, {30, 0, 10}, {30, 0, 30}};

float test(const PickPolygon& polygon, float x, float y, PickHit* hit) {
  return testPickPolygon(nullptr, polygon, {x, y}, hit, nullptr, nullptr);
}

TEST(PickPolygon, VerticesAreProjectedAndBoxed) {
  const PickPolygon polygon = polygonOf(kFront, kPickRegion, 2.0f);
  ASSERT_EQ(polygon.vertexCount, 4);
  const PickVertex& v = pickPolygonVertices()[0];
  EXPECT_NEAR(v.screenX, 110, testkit::kChainedTolerance);
  EXPECT_NEAR(v.screenY, 70, testkit::kChainedTolerance);
  EXPECT_NEAR(v.depth, kDistance, 1e-2f);
  EXPECT_EQ(v.worldZ, 30.0f);
  EXPECT_NEAR(polygon.box.xmin, 110, testkit::kChainedTolerance);
  EXPECT_NEAR(polygon.box.ymax, 90, testkit::kChainedTolerance);
}

// A triangle on the square's left and bottom edges: its long side runs from
// (130, 90) to (110, 70), so that points beside it lie inside its box.
const std::vector<engine::Point3D> kTriangle{{10, 0, 30}, {10, 0, 10}, {30, 0, 10}};

TEST(PickPolygon, RegionHitsAndMisses) {
  struct Case {
    const std::vector<engine::Point3D>* points;
    float x, y, tolerance;
    float distance;  // 1e11 a miss
    bool depth;      // a depth is reported
  };
  const float beside = 5 / std::sqrt(2.0f);  // (125, 80) from the long side
  const Case cases[] = {
      {&kFront, 120, 80, 2, 0, true},                           // inside
      {&kFront, 110, 80, 2, 0, true},                           // on an edge counts inside
      {&kFront, 110.0f - 0.005f, 80, 50, 0, true},              // on the box's widened boundary: passes
      {&kFront, 110.0f - 0.006f, 80, 50, kPickMiss, false},     // 0.006 outside misses whatever the tolerance
      {&kFront, 120, 95, 50, kPickMiss, false},
      {&kTriangle, 125, 80, 5, beside, false},                  // beside a face within the tolerance: no depth
      {&kTriangle, 125, 80, 2, beside, false},                  // beyond the tolerance
      {&kTriangle, 115, 85, 2, 0, true},
  };
  for (const Case& c : cases) {
    const PickPolygon polygon = polygonOf(*c.points, kPickRegion, c.tolerance);
    PickHit hit;
    const float d = test(polygon, c.x, c.y, &hit);
    EXPECT_NEAR(d, c.distance, testkit::kChainedTolerance) << c.x << "," << c.y;
    EXPECT_EQ(hit.distance, d);
    if (c.depth) {
      EXPECT_NEAR(hit.depth, kDistance, 1e-2f) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(hit.depth, kPickMiss) << c.x << "," << c.y;
    }
  }
}

TEST(PickPolygon, ABackFaceIsMissedUnlessTwoSided) {
  const std::vector<engine::Point3D> back(kFront.rbegin(), kFront.rend());
  PickHit hit;
  EXPECT_EQ(test(polygonOf(back, kPickRegion, 2), 120, 80, &hit), kPickMiss);
  EXPECT_EQ(hit.depth, kPickMiss);
  EXPECT_EQ(test(polygonOf(back, kPickRegion, 2, true), 120, 80, &hit), 0.0f);
  EXPECT_NEAR(hit.depth, kDistance, 1e-2f);
  EXPECT_EQ(test(polygonOf(kFront, kPickRegion, 2, true), 120, 80, &hit), 0.0f);
}

TEST(PickPolygon, DepthOfATiltedPlane) {
  // The square tilted: its top edge 20 units further than its bottom edge.
  // Parallel projection: the depth runs linearly with the window's y.
  const std::vector<engine::Point3D> tilted{{10, 20, 30}, {10, 0, 10}, {30, 0, 10}, {30, 20, 30}};
  PickHit hit;
  for (float y : {72.0f, 80.0f, 85.0f, 89.0f}) {
    test(polygonOf(tilted, kPickRegion, 1), 117, y, &hit);
    const float expected = kDistance + (90 - y);  // 1 depth unit a pixel upwards
    EXPECT_NEAR(hit.depth, expected, 0.01f) << y;
  }
  // The same square with its sides cut in two, started so that its first
  // three vertices lie on one side (as a cut outline is): the plane still
  // comes from the whole square, for outlines of either winding and kind.
  const std::vector<engine::Point3D> cut{{10, 20, 30}, {10, 10, 20}, {10, 0, 10},  {20, 0, 10},
                                         {30, 0, 10},  {30, 10, 20}, {30, 20, 30}, {20, 20, 30}};
  const std::vector<engine::Point3D> cutBack(cut.rbegin(), cut.rend());
  for (const auto* outline : {&cut, &cutBack})
    for (int32_t kind : {kPickRegion, kPickOutline})
      for (float y : {72.0f, 80.0f, 89.0f}) {
        test(polygonOf(*outline, kind, 1, true), 117, y, &hit);
        EXPECT_NEAR(hit.depth, kDistance + (90 - y), 0.01f) << y << " kind " << kind;
      }
  // Depths within 0.005 of each other: the first vertex's depth everywhere.
  const std::vector<engine::Point3D> nearlyFlat{{10, 0.004f, 30}, {10, 0, 10}, {30, 0.002f, 10}};
  test(polygonOf(nearlyFlat, kPickRegion, 1), 115, 85, &hit);
  EXPECT_EQ(hit.depth, pickPolygonVertices()[0].depth);
}

TEST(PickPolygon, PerspectiveDepthFollowsTheSurface) {
  // A floor-like triangle going away from the eye; the depth at a window
  // point is where the line of sight through it meets the plane.
  PickPolygon polygon;
  const engine::Camera camera = unitCamera(1);
  const engine::Frame3D identity;
  const std::vector<engine::Point3D> points{{-50, 0, -20}, {50, 0, -20}, {0, 200, -20}};
  beginPickPolygon(&polygon, camera, 1, identity, kPickRegion, 3);
  for (const engine::Point3D& p : points) addPickPolygonVertex(&polygon, p);
  polygon.twoSided = 1;
  PickHit hit;
  // The sight line through window (100, y) below the centre: view direction
  // (0, 1, -t) with t = tan(fov / 2) (y - 100) / 100 meets z = -20 at depth
  // 20 / t; the triangle covers window rows 113.2 to 120.
  for (float y : {114.0f, 116.0f, 119.0f}) {
    const float t = std::tan(kFov / 2) * (y - 100) / 100;
    const float depth = 20 / t;
    testPickPolygon(nullptr, polygon, {100, y}, &hit, nullptr, nullptr);
    EXPECT_NEAR(hit.distance, 0.0f, 1e-6f) << y;
    EXPECT_NEAR(hit.depth, depth, depth * 2e-3f) << y;
  }
}

TEST(PickPolygon, EdgePointsAndVertices) {
  PickHit hit, start, end;
  // Kind 2: the foot on the nearest edge (x = 10 edge, from (110, 70) down).
  const PickPolygon edges = polygonOf(kFront, kPickEdgePoint, 3);
  EXPECT_NEAR(testPickPolygon(nullptr, edges, {108, 75}, &hit, &start, &end), 2, testkit::kComputedTolerance);
  EXPECT_NEAR(hit.screenX, 110, testkit::kComputedTolerance);
  EXPECT_NEAR(hit.screenY, 75, testkit::kComputedTolerance);
  EXPECT_NEAR(hit.worldZ, 25, testkit::kChainedTolerance);
  EXPECT_NEAR(start.worldZ, 30, testkit::kComputedTolerance);
  EXPECT_NEAR(end.worldZ, 10, testkit::kComputedTolerance);
  // Inside but beyond the tolerance of every edge: the distance and the
  // surface's depth, no edge point.
  EXPECT_NEAR(testPickPolygon(nullptr, edges, {120, 80}, &hit, &start, &end), 10,
              testkit::kComputedTolerance);
  EXPECT_NEAR(hit.depth, kDistance, 1e-2f);
  EXPECT_EQ(hit.screenX, 0.0f);
  // Kind 3: the midpoint unless a vertex is nearer.
  const PickPolygon vertices = polygonOf(kFront, kPickEdgeVertex, 8);
  testPickPolygon(nullptr, vertices, {109, 79}, &hit, nullptr, nullptr);
  EXPECT_NEAR(hit.screenY, 80, testkit::kComputedTolerance);  // the middle of the left edge
  EXPECT_NEAR(hit.worldZ, 20, testkit::kComputedTolerance);
  testPickPolygon(nullptr, vertices, {109, 72}, &hit, nullptr, nullptr);
  EXPECT_NEAR(hit.screenY, 70, testkit::kComputedTolerance);  // the corner
  EXPECT_NEAR(hit.distance, std::hypot(1.0f, 2.0f), testkit::kComputedTolerance);
}

TEST(PickPolygon, NearestEdgeOfTheClosedBoundary) {
  const PickPolygon polygon = polygonOf(kFront, kPickRegion, 1);
  engine::Point2D at;
  int32_t edge = -1;
  // Beyond the corner (130, 70): the corner itself, on edge 2, which ends
  // there; edge 3 starts there but is not strictly nearer.
  EXPECT_NEAR(nearestPolygonEdge(polygon, {133, 66}, &at, &edge), 5, testkit::kComputedTolerance);
  EXPECT_NEAR(at.x, 130, testkit::kComputedTolerance);
  EXPECT_NEAR(at.y, 70, testkit::kComputedTolerance);
  EXPECT_EQ(edge, 2);
  EXPECT_NEAR(nearestPolygonEdge(polygon, {120, 95}, &at, &edge), 5, testkit::kComputedTolerance);
  EXPECT_EQ(edge, 1);  // the bottom edge, (110, 90) to (130, 90)
  PickPolygon empty;
  beginPickPolygon(&empty, unitCamera(), 1, engine::Frame3D{}, kPickRegion, 0);
  EXPECT_EQ(nearestPolygonEdge(empty, {0, 0}, &at, &edge), kPickMiss);
}

TEST(PickPolygon, TheVertexBufferGrowsForLargePolygons) {
  std::vector<engine::Point3D> circle;
  for (int i = 0; i < 500; ++i) {
    const double a = 2 * 3.14159265358979 * i / 500;  // from the right, up first: counter-clockwise on screen
    circle.push_back({static_cast<float>(40 * std::cos(a)), 0, static_cast<float>(40 * std::sin(a))});
  }
  const PickPolygon polygon = polygonOf(circle, kPickRegion, 1);
  EXPECT_EQ(polygon.vertexCount, 500);
  // A polygon given more vertices than it was begun for keeps them all.
  PickPolygon grown;
  beginPickPolygon(&grown, unitCamera(), 1, engine::Frame3D{}, kPickRegion, 2);
  for (const engine::Point3D& p : circle) addPickPolygonVertex(&grown, p);
  ASSERT_EQ(grown.vertexCount, 500);
  EXPECT_NEAR(pickPolygonVertices()[499].worldZ, circle[499].z, 1e-6f);
  EXPECT_NEAR(pickPolygonVertices()[0].worldX, 40.0f, 1e-6f);
  PickHit hit;
  EXPECT_EQ(test(polygon, 100, 100, &hit), 0.0f);
  // Inside the box, beside the rim: the distance to the circle.
  EXPECT_NEAR(test(polygon, 135, 70, &hit), std::hypot(35.0f, 30.0f) - 40, 0.01f);
}

}  // namespace pick_polygon_test
}  // namespace
}  // namespace render
