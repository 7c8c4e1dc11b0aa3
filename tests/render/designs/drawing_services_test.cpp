// Small services of the drawers: a design's origin, a mate line's offset
// from the board's middle, a face point lifted to the surface the side
// asks for, and mesh polygons as closed chains of lines.
#include "render/designs/drawing_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/plot_output/style_sets.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "render/designs/tool_marker.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace drawing_services_test {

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

// The lines of a list as (x0, y0, x1, y1) rounded to 1e-4.
std::vector<std::vector<float>> linesOf(const engine::Item* list) {
  std::vector<std::vector<float>> out;
  const auto r = [](float v) { return std::round(v * 1e4f) / 1e4f; };
  for (const engine::Item* item = list; item; item = item->next) {
    const engine::LineItem* line = engine::asLine(const_cast<engine::Item*>(item));
    if (!line) continue;
    out.push_back({r(line->geometry.start.x), r(line->geometry.start.y), r(line->geometry.end.x),
                   r(line->geometry.end.y)});
  }
  return out;
}

// u = 0.5: dashes of 2 with gaps of 2 from the start, whole pairs only; a
// line of 3.5 stays whole; extending shoots back from P1 by the diagonal
// (10 pixels here) and on from 20 pixels beyond P2.
TEST(GuideLines, DashesOfFourPixelsWithGapsOfFour) {
  fold::Scene3D scene;
  engine::Camera camera;
  camera.pictureWidth = 6;
  camera.pictureHeight = 8;
  struct Case {
    const char* name;
    int32_t mode;
    engine::Point2D p1, p2, p3;
    std::vector<std::vector<float>> lines;
  };
  const Case cases[] = {
      {"one whole pair", 0, {}, {0, 0}, {4, 0}, {{0, 0, 2, 0}}},
      {"two pairs and a rest", 0, {}, {0, 0}, {0, 9.5f}, {{0, 0, 0, 2}, {0, 4, 0, 6}}},
      {"too short for a pair", 0, {}, {1, 1}, {4.5f, 1}, {{1, 1, 4.5f, 1}}},
      {"extended", 2, {0, 0}, {1, 0}, {}, {{-5, 0, -3, 0}, {11, 0, 13, 0}}},
      {"extended, P1 on P2", 2, {1, 0}, {1.005f, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.measuringGuideMode = c.mode;
    scene.measuringPoints = {c.p1, c.p2, c.p3};
    engine::Item* lines = dashedGuideLines(scene, camera, 0.5f);
    EXPECT_EQ(linesOf(lines), c.lines);
    engine::freeItemList(&lines);
  }
}

TEST(MergeLines, RunsOnTheirChordBecomeOneLine) {
  struct Case {
    const char* name;
    std::vector<engine::Point2D> points;
    float tolerance;
    bool axisOnly;
    std::vector<std::vector<float>> lines;
  };
  const Case cases[] = {
      {"exactly collinear, tolerance 0", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.0f, false, {{0, 0, 3, 3}}},
      {"a kink, tolerance 0",
       {{0, 0}, {1, 1.001f}, {2, 2}},
       0.0f,
       false,
       {{0, 0, 1, 1.001f}, {1, 1.001f, 2, 2}}},
      {"a kink within the tolerance", {{0, 0}, {1, 1.001f}, {2, 2}}, 0.01f, false, {{0, 0, 2, 2}}},
      {"a corner", {{0, 0}, {1, 0}, {1, 1}}, 0.01f, false, {{0, 0, 1, 0}, {1, 0, 1, 1}}},
      // Axis-parallel, 10 long, its longest piece 8 > 0.7 x 10: parted at
      // the far end of that piece (its start, as it is not the first).
      {"a long axis chord parted again",
       {{0, 0}, {1, 0.001f}, {2, 0}, {10, 0}},
       0.01f,
       false,
       {{0, 0, 2, 0}, {2, 0, 10, 0}}},
      {"its longest piece first",
       {{0, 0}, {8, 0}, {9, 0.001f}, {10, 0}},
       0.01f,
       false,
       {{0, 0, 8, 0}, {8, 0, 10, 0}}},
      // A long horizontal line does not join a slanting run.
      {"axis only", {{0, 0}, {1, 0}, {1.8f, 0.009f}}, 0.01f, true, {{0, 0, 1, 0}, {1, 0, 1.8f, 0.009f}}},
      {"axis only, the chord axis-parallel",
       {{0, 0}, {1, 0}, {1.8f, 0.004f}},
       0.01f,
       true,
       {{0, 0, 1.8f, 0.004f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Item* list = testkit::path(c.points);
    mergeCollinearLines(&list, c.tolerance, c.axisOnly);
    EXPECT_EQ(linesOf(list), c.lines);
    engine::freeItemList(&list);
  }
  // Lines of another type do not join.
  engine::Item* list = testkit::path({{0, 0}, {1, 0}});
  engine::appendItem(&list, testkit::path({{1, 0}, {2, 0}}, 2));
  mergeCollinearLines(&list, 0.01f, false);
  EXPECT_EQ(linesOf(list).size(), 2u);
  engine::freeItemList(&list);
}

TEST(WireframeColour, AnItemThatWouldVanishSwapsToBlackOrWhite) {
  engine::EngineView view;
  engine::Item* line = engine::makeLine({0, 0}, {1, 0});
  view.view3d.camera.backgroundColour = 0x123456;
  const std::uint32_t own = wireframeItemColour(&view, line, engine::applicationStyleSelection().set);
  view.view3d.camera.backgroundColour = own;
  EXPECT_EQ(wireframeItemColour(&view, line, engine::applicationStyleSelection().set),
            own == 0xFFFFFFu ? 0u : 0xFFFFFFu);
  EXPECT_EQ(wireframeItemColour(nullptr, line, engine::applicationStyleSelection().set), own);
  engine::freeItemList(&line);
}

// A face lying flat (its normal down -z): the marker's anchor (4, 3), its
// direction along x turned to (0, -1), so the side points lie f = max(2, d)
// above and below it in y, the first above.
TEST(ToolMarkers, TheMarkerLiesOnItsFaceAcrossItsDirection) {
  fold::SceneDesign design;
  fold::Face face;
  face.frame = engine::Frame3D{};
  ToolMarker marker;
  marker.design = &design;
  marker.face = &face;
  marker.anchor = {4, 3};
  marker.direction = {1, 0};
  marker.width = 2.0f;
  marker.depth = 6.0f;
  marker.length = 10.0f;
  struct Case {
    const char* name;
    int32_t kind;
    bool narrow;
    float f, c;
  };
  const Case cases[] = {
      {"kind 4", 4, false, 3.0f, 1.0f},
      {"kind 4, narrow: half the length", 4, true, 5.0f, 0.9f},
      {"kind 5, narrow: half the depth", 5, true, 3.0f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marker.kind = c.kind;
    engine::Point3D world, normal, across, direction, corners[4];
    ASSERT_TRUE(faceMarkerGeometry(marker, &world, &normal, &across, &direction, c.narrow, corners));
    EXPECT_NEAR(world.x, 4.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(world.y, 3.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(direction.y, -1.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::fabs(across.x), 1.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(corners[0].y, 3.0f + c.f, testkit::kRoundingTolerance);
    EXPECT_NEAR(corners[2].y, 3.0f - c.f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::fabs(corners[1].x - corners[0].x), 2.0f * c.c, testkit::kRoundingTolerance);
  }
  // Kind 3: the 3D anchor and direction, the second side 2f along it.
  marker.kind = 3;
  marker.anchorOverrides = 2;
  marker.anchor3D = {9, 9, 9};
  marker.direction3D = {0, 0, 1};
  engine::Point3D world, direction, corners[4];
  ASSERT_TRUE(faceMarkerGeometry(marker, &world, nullptr, nullptr, &direction, false, corners));
  EXPECT_EQ(world.x, 9.0f);
  EXPECT_EQ(direction.z, 1.0f);
  EXPECT_NEAR(corners[2].z - corners[1].z, 6.0f, testkit::kRoundingTolerance);
  marker.face = nullptr;
  EXPECT_FALSE(faceMarkerGeometry(marker, &world, nullptr, nullptr, nullptr, false, nullptr));
}

}  // namespace drawing_services_test
}  // namespace
}  // namespace render
