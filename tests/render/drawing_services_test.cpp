// Small services of the drawers: a design's origin, a mate line's offset
// from the board's middle, a face point lifted to the surface the side
// asks for, and mesh polygons as closed chains of lines.
#include "render/designs/drawing_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {

TEST(DrawingServices, TheOriginIsTheModelsFrameOrTheBaseFacesFrame) {
  fold::SceneDesign design;
  EXPECT_FLOAT_EQ(designOrigin(&design).x, 0.0f);
  fold::Face base;
  base.frame = engine::Frame3D{};
  base.frame.translation = {1, 2, 3};
  design.baseFace = &base;
  design.frame.translation = {7, 8, 9};
  EXPECT_FLOAT_EQ(designOrigin(&design).y, 2.0f);
  fold::SolidModel model;
  design.solidModel = &model;
  EXPECT_FLOAT_EQ(designOrigin(&design).z, 9.0f);
  design.solidModel = nullptr;
  design.baseFace = nullptr;
}

TEST(DrawingServices, AMateLineLiesHalfTheCaliperFromTheMiddleOnItsSide) {
  fold::SceneDesign design;
  design.caliper = 0.6f;
  struct Case {
    std::int16_t kind, side;
    float offset;
  };
  for (const Case& c : {Case{1, 0, 0.3f}, Case{1, 1, -0.3f}, Case{3, 1, -0.3f}, Case{4, 0, 0.0f},
                        Case{5, 1, 0.0f}, Case{8, 0, 0.0f}, Case{6, 0, 0.3f}}) {
    fold::Mate mate;
    mate.kind = c.kind;
    mate.sideFlag = c.side;
    EXPECT_FLOAT_EQ(mateSurfaceOffset(&design, &mate), c.offset) << "kind " << c.kind << " side " << c.side;
  }
}

// A flat face in the plane z = 0, its normal -z: the lift is turned round
// when the side sign differs from the sign of the view direction along the
// normal (positive seen from above).
TEST(DrawingServices, AFacePointIsLiftedTowardsTheSideAsked) {
  fold::SceneDesign design;
  design.caliper = 0.4f;
  fold::Face face;
  face.frame = engine::Frame3D{};
  engine::Item* outline = engine::makeLine({2, 3}, {5, 3});
  face.outline = outline;
  engine::Camera camera;
  camera.eye = {0, 0, 100};
  engine::Point3D normal, point;
  EXPECT_FLOAT_EQ(faceSurfacePoint(camera, &design, &face, 1.0f, nullptr, &normal, &point), 1e-4f);
  EXPECT_NEAR(normal.z, -1.0f, 1e-6);
  EXPECT_FLOAT_EQ(point.x, 2.0f);  // the outline's start
  EXPECT_FLOAT_EQ(point.y, 3.0f);
  EXPECT_FLOAT_EQ(point.z, -1e-4f);
  EXPECT_FLOAT_EQ(faceSurfacePoint(camera, &design, &face, -1.0f, nullptr, &normal, &point), -1e-4f);
  const engine::Point2D at{4, 4};
  camera.eye = {0, 0, -100};
  EXPECT_FLOAT_EQ(faceSurfacePoint(camera, &design, &face, 1.0f, &at, nullptr, &point), -1e-4f);
  EXPECT_FLOAT_EQ(point.x, 4.0f);
  EXPECT_FLOAT_EQ(point.z, 1e-4f);
  // Drawn with both surfaces: half the caliper.
  fold::FaceDisplayNode node{};
  node.thickness = design.caliper;
  face.displayNode = &node;
  EXPECT_FLOAT_EQ(faceSurfacePoint(camera, &design, &face, -1.0f, &at, nullptr, nullptr), 0.2f);
  face.displayNode = nullptr;
  engine::freeItemList(&outline);
  face.outline = nullptr;
}

TEST(DrawingServices, AMeshPolygonBecomesAClosedChainKeepingItsHeights) {
  fold::SolidModel* model = render_test::makeModel(
      {render_test::makeMesh({{0, 0, 1}, {4, 0, 2}, {4, 3, 3}, {0, 3, 4}}, {{0, 1, 2, 3}})});
  const fold::Mesh* mesh = model->meshes;
  engine::Item* chain = meshPolygonLines(mesh, 0, 4);
  ASSERT_EQ(engine::countItems(chain), 4);
  const float expected[4][6] = {
      {0, 0, 4, 0, 1, 2}, {4, 0, 4, 3, 2, 3}, {4, 3, 0, 3, 3, 4}, {0, 3, 0, 0, 4, 1}};
  int i = 0;
  for (const engine::Item* item = chain; item; item = item->next, ++i) {
    const auto& g = static_cast<const engine::LineItem*>(item)->geometry;
    const float got[6] = {g.start.x, g.start.y, g.end.x, g.end.y, g.centre.x, g.centre.y};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(got[k], expected[i][k]) << "line " << i << " value " << k;
  }
  engine::freeItemList(&chain);
  EXPECT_EQ(meshPolygonLines(mesh, 0, 1), nullptr);  // one vertex
  EXPECT_EQ(meshPolygonLines(mesh, 2, 6), nullptr);  // past the index list
  engine::Camera camera;
  engine::Item* shown = projectedPolygonLines(camera, mesh, nullptr, 1, 4);
  EXPECT_EQ(engine::countItems(shown), 3);
  engine::freeItemList(&shown);
  fold::freeSolidModel(&model);
}

}  // namespace
}  // namespace render
