// A plane's polygon filled, its normal and winding chosen by the eye's side.
#include "render/lines/plane_fill.h"

#include <gtest/gtest.h>

#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "render/buffers/vertex_buffers.h"
#include "render/state/render_state.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace plane_fill_test {

class PlaneFill : public fold::testing::SceneFixture {
 protected:
  void TearDown() override {
    RenderState state{};
    freeVertexBufferPair(state, &pair);
    engine::freeItemList(&square);
  }
  // The fill of the unit square in the plane z = 1 seen from an eye at the
  // height given: the normal (scene axes) and the z of the first triangle's
  // winding in the plane (positive: counter-clockwise seen from +z).
  void fill(float eyeHeight, engine::Point3D* normal, float* winding) {
    RenderState state{};
    freeVertexBufferPair(state, &pair);
    engine::Camera camera;
    camera.eye = {0.5f, 0.5f, eyeHeight};
    camera.target = {0.5f, 0.5f, 1.0f};
    engine::Frame3D plane;
    plane.translation = {0, 0, 1};
    makePlaneFillBuffer(ws(), plane, square, camera, &pair);
    ASSERT_EQ(pair.vertexCount, 6u);
    const float* v = reinterpret_cast<const float*>(pair.vertexData);  // normal then position, OpenGL axes
    *normal = {v[0], -v[2], v[1]};
    const auto at = [&](int i) { return engine::Point2D{v[6 * i + 3], -v[6 * i + 5]}; };
    const engine::Point2D a = at(0), b = at(1), c = at(2);
    *winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_FLOAT_EQ(v[4], 1.0f);  // OpenGL y is the scene's z
  }
  engine::Item* square = testkit::square(0, 0, 1);
  VertexBufferPair pair;
};

TEST_F(PlaneFill, TheNormalAndWindingTurnWithTheEyesSide) {
  engine::Point3D above, below;
  float windingAbove = 0, windingBelow = 0;
  fill(10.0f, &above, &windingAbove);
  fill(-10.0f, &below, &windingBelow);
  // Seen from above the third axis points at the eye: it is turned.
  EXPECT_FLOAT_EQ(above.z, -1.0f);
  EXPECT_FLOAT_EQ(below.z, 1.0f);
  EXPECT_LT(windingAbove * windingBelow, 0.0f);
}

TEST_F(PlaneFill, FewerThanThreeItemsBuildNothing) {
  engine::Item* two = testkit::square(0, 0, 1);
  engine::freeItemList(&two->next->next);
  engine::Camera camera;
  makePlaneFillBuffer(ws(), engine::Frame3D{}, two, camera, &pair);
  EXPECT_EQ(pair.vertexCount, 0u);
  engine::freeItemList(&two);
}

}  // namespace plane_fill_test
}  // namespace
}  // namespace render
