// Wire frames of faces and solid edges: the line sets of thin and thick
// faces (creases apart, slits left out, edges across the thickness at
// corners and where the side wall is seen edge-on), their colours on
// screen, and the numbered paths of the edges picture, whose numbers run on
// across faces and solids and are the colours they are drawn in.
#include "render/wireframes/wire_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/mesh_fixture.h"
#include "view3d/camera/projection.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace wire_frames_test {

engine::Item* unitSquare(int16_t type = 1) { return testkit::square(0, 0, 1, false, type); }

// A camera 10 above the origin looking straight down, 100 x 100 pixels,
// one pixel at the origin's depth measuring 0.1.
engine::Camera cameraAbove() {
  engine::Camera c;
  c.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  c.viewFrame.translation = {0, 10, 0};
  c.eye = {0, 0, 10};
  c.target = {0, 0, 0};
  c.perspectiveOn = 1;
  c.fieldOfView = 2 * std::atan(0.5f);
  c.distance = 10;
  c.pictureWidth = 100;
  c.pictureHeight = 100;
  return c;
}

int nodesOf(const fold::EdgePath* paths) {
  int n = 0;
  for (const fold::EdgePath* p = paths; p; p = p->next) n += p->nodeCount;
  return n;
}

class WireFrames : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    face = fold::newFace();
    face->frame = engine::Frame3D{};
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    engine::freeItemList(&face->outline);
    if (face->displayNode) {
      fold::freeFaceTessellation(&face->displayNode->tessellation);
      fold::freeFaceDisplayNode(render::foldDisplayServices(), &face->displayNode);
    }
    fold::freeFace(&face);
    fold::freeSolidModel(&model);
    engine::freeScene3D(&workspace.scene3d);
    GLTest::TearDown();
  }
  std::tuple<int, int, int> pixel(int x, int y) {
    const auto rgb = readRGB(kWidth, kHeight);
    const size_t at = 3 * size_t(y * kWidth + x);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  // A thick face of the corners given (caliper 1): its surfaces at z -0.5
  // and +0.5, one edge quad per outline item, and an optional bend line.
  void thickFace(const std::vector<engine::Point2D>& corners, const engine::Point3D* movedPartner = nullptr,
                 int partnerOf = -1) {
    const int n = int(corners.size());
    fold::FaceDisplayNode* node = fold::newFaceDisplayNode();
    fold::FaceTessellation* t = fold::newFaceTessellation();
    node->tessellation = t;
    t->pointsPerLayer = int16_t(n);
    t->vertexCount = int16_t(2 * n);
    t->points = fold::newArray<engine::Point2D>(size_t(n));
    node->vertices = fold::newArray<float>(size_t(6 * n));
    for (int i = 0; i < n; ++i) {
      t->points[i] = corners[size_t(i)];
      for (int layer = 0; layer < 2; ++layer) {
        float* v = node->vertices + 3 * (i + layer * n);
        v[0] = corners[size_t(i)].x;
        v[1] = corners[size_t(i)].y;
        v[2] = layer == 0 ? -0.5f : 0.5f;
      }
    }
    if (movedPartner) {
      float* v = node->vertices + 3 * (partnerOf + n);
      v[0] = movedPartner->x;
      v[1] = movedPartner->y;
      v[2] = movedPartner->z;
    }
    // Two triangle entries, then the edge quads k, k + 1, k + 1 + n, k + n.
    t->primitiveCount = int16_t(2 + n);
    t->primitives = fold::newArray<fold::FacePrimitive>(size_t(t->primitiveCount + 1));
    t->indices = fold::newArray<std::int32_t>(size_t(6 + 4 * n));
    for (int i = 0; i < 6; ++i) t->indices[i] = i % 3;
    t->primitives[0] = {0, fold::kTopTriangle};
    t->primitives[1] = {3, fold::kBottomTriangle};
    for (int k = 0; k < n; ++k) {
      std::int32_t* q = t->indices + 6 + 4 * k;
      q[0] = k;
      q[1] = (k + 1) % n;
      q[2] = (k + 1) % n + n;
      q[3] = k + n;
      t->primitives[2 + k] = {6 + 4 * k, fold::kEdgeQuad};
    }
    t->primitives[t->primitiveCount] = {6 + 4 * n, 0};
    face->displayNode = node;
    design.caliper = 1.0f;
    scene->thickMode = 1;
  }
  void addBendLine(int start, int end, int16_t type) {
    fold::FaceTessellation* t = face->displayNode->tessellation;
    t->bendLines = fold::newArray<fold::BendLine>(1);
    t->bendLines[0] = {start, end, type};
    t->bendLineCount = 1;
  }

  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign design;
  fold::Face* face = nullptr;
  fold::SolidModel* model = nullptr;
};

TEST_F(WireFrames, AThinFaceDrawsItsOutlineWithCreasesApartAndSlitsLeftOut) {
  face->outline = unitSquare();
  engine::appendItem(&face->outline, testkit::line({0.5f, 0}, {0.5f, 1}, 2));   // a crease
  engine::appendItem(&face->outline, testkit::line({0.2f, 0.2f}, {0.8f, 0.2f}, 99));  // a slit
  WireSets sets = faceWireLines(*scene, nullptr, &design, face, nullptr);
  EXPECT_EQ(sets.outline.size(), 5u) << "without creases shown the crease is an outline line";
  EXPECT_TRUE(sets.bends.empty());
  scene->showCreases = 1;
  sets = faceWireLines(*scene, nullptr, &design, face, nullptr);
  ASSERT_EQ(sets.outline.size(), 4u);
  ASSERT_EQ(sets.bends.size(), 1u);
  EXPECT_EQ(sets.bends[0].type, 2);
  EXPECT_EQ(sets.bends[0].a.x, 0.5f);
  EXPECT_EQ(sets.bends[0].b.y, 1.0f);
  EXPECT_EQ(sets.bends[0].b.z, 0.0f);
  // A face bent through curve sections cannot be mapped here.
  face->curveData = fold::newFaceCurve();
  face->curveData->entryCount = 1;
  EXPECT_TRUE(faceWireLines(*scene, nullptr, &design, face, nullptr).outline.empty());
}

TEST_F(WireFrames, AThickFaceDrawsBothSurfacesAndAnEdgeAcrossAtEveryCorner) {
  // Corner B turns by the angle; the other corners turn far more.
  struct Case {
    float degrees;
    size_t crossEdges;
  } cases[] = {{30, 4}, {20, 3}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const float a = c.degrees * float(M_PI) / 180;
    thickFace({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}, {0, 20}});
    addBendLine(0, 2, 5);
    const WireSets sets = faceWireLines(*scene, nullptr, &design, face, nullptr);
    EXPECT_EQ(sets.outline.size(), 8u) << c.degrees;
    ASSERT_EQ(sets.bends.size(), 2 + c.crossEdges) << c.degrees;
    EXPECT_EQ(sets.bends[0].type, 5);
    EXPECT_EQ(sets.bends[1].a.z, 0.5f) << "the bend line on the second surface";
    // The first edge across the thickness stands at the first edge's end.
    const WireLine& across = sets.bends[2];
    EXPECT_EQ(across.type, 1);
    EXPECT_EQ(across.a.x, c.degrees == 20 ? 10 + 10 * std::cos(a) : 10.0f);
    EXPECT_EQ(across.a.z, -0.5f);
    EXPECT_EQ(across.b.z, 0.5f);
  }
}

TEST_F(WireFrames, ASmoothJoinGetsItsEdgeWhereTheCameraSeesTheSideWallEdgeOn) {
  const float a = 20 * float(M_PI) / 180;
  const std::vector<engine::Point2D> corners{{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}, {0, 20}};
  const engine::Camera camera = cameraAbove();
  // The face placed under the camera around its middle.
  engine::Frame3D frame;
  frame.translation = {-5, -10, 0};
  // The partner of B straight above it: on the screen it lies on the same
  // side of both edges meeting at B, so no edge.
  thickFace(corners);
  EXPECT_EQ(faceWireLines(*scene, &camera, &design, face, &frame).bends.size(), 3u);
  // The partner leaning back over the first edge: on the screen it lies on
  // opposite sides of the two edges, the wall is seen edge-on.
  TearDown();
  SetUp();
  const engine::Point3D leaning{9.05f, 0.86f, 0.5f};
  thickFace(corners, &leaning, 1);
  const WireSets sets = faceWireLines(*scene, &camera, &design, face, &frame);
  ASSERT_EQ(sets.bends.size(), 4u);
  const WireLine& across = sets.bends[0];
  EXPECT_NEAR(across.a.x, 10, 0.05f);
  EXPECT_LT(across.a.z, -0.5f) << "lowered at its foot";
  EXPECT_NEAR(across.b.x, 9.05f, 0.05f);
  EXPECT_GT(across.b.z, 0.5f) << "raised at its head";
}

TEST_F(WireFrames, OnScreenTheOutlineIsBlackGreyForAGhostAndMagentaForAHighlightInTheMatePreview) {
  face->outline = unitSquare();
  struct Case {
    int16_t ghosted;
    bool highlight;
    int16_t preview;
    std::tuple<int, int, int> colour;
  } cases[] = {
      {0, false, 0, {0, 0, 0}},
      {1, false, 0, {191, 191, 191}},
      {1, true, 1, {255, 0, 255}},
      {0, true, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    design.ghosted = c.ghosted;
    scene->matePreviewOn = c.preview;
    drawWireFrameFace(*scene, &view, nullptr, &design, face, nullptr, c.highlight);
    // The square's bottom edge lies on the viewport's middle row.
    EXPECT_EQ(pixel(3, 1), c.colour) << c.ghosted << c.highlight << c.preview;
  }
  glClear(GL_COLOR_BUFFER_BIT);
  drawWireFrameFace(*scene, nullptr, nullptr, &design, face, nullptr, false);
  EXPECT_EQ(pixel(3, 1), (std::tuple{255, 255, 255})) << "nothing without a view";
}

TEST_F(WireFrames, TheEdgesPictureDrawsNumberedPathsWhoseNumberIsTheirColour) {
  face->outline = unitSquare();
  scene->makingEdgesBitmap = 1;
  scene->edgePathCounter = 0x030201;
  const engine::Camera camera = cameraAbove();
  const engine::Frame3D identity;
  drawWireFrameFace(*scene, &view, &camera, &design, face, &identity, false);
  ASSERT_NE(scene->edgePaths, nullptr);
  const fold::EdgePath& path = *scene->edgePaths;
  EXPECT_EQ(path.number, 0x030201);
  EXPECT_EQ(path.nodeCount, 4) << "the square's four edges join on the screen";
  EXPECT_EQ(path.next, nullptr);
  EXPECT_EQ(scene->edgePathCounter, 0x030202);
  // The first edge from (0, 0, 0) to (1, 0, 0), projected 10 pixels a unit
  // right of the centre; neither thickness nor creases: line type 1.
  const auto& screen = static_cast<const engine::LineItem&>(*path.first->screenLine);
  EXPECT_NEAR(screen.geometry.start.x, 50, testkit::kChainedTolerance);
  EXPECT_NEAR(screen.geometry.start.y, 50, testkit::kChainedTolerance);
  EXPECT_NEAR(screen.geometry.end.x, 60, 0.05);
  EXPECT_NEAR(screen.geometry.end.y, 50, testkit::kChainedTolerance);
  EXPECT_EQ(screen.typeCode, 1);
  EXPECT_EQ(pixel(3, 1), (std::tuple{1, 2, 3})) << "red, green, blue: the number's low bytes";
  // The numbers run on into a solid's edges, in front of the list.
  model = render_test::makeModel({render_test::makeCube()});
  design.solidModel = model;
  drawWireFrameSolidEdges(*scene, &camera, &design, &identity, 0);
  ASSERT_NE(scene->edgePaths, &path);
  EXPECT_EQ(scene->edgePaths->number, 0x030202);
  EXPECT_EQ(scene->edgePaths->next, &path);
}

TEST_F(WireFrames, SolidEdgesKeepSharpEdgesAndSilhouettesOfTheFacesTurnedToTheEye) {
  const engine::Camera camera = cameraAbove();
  scene->makingEdgesBitmap = 1;
  struct Case {
    const char* name;
    std::vector<render_test::Vec> points;
    std::vector<std::vector<int>> polygons;
    int mode;
    int edges;
  } cases[] = {
      // Seen from above only the top of the cube faces the eye.
      {"cube", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, 0, 4},
      {"cube, mode 1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, 1, 24},
      // Coplanar neighbours lose their shared edge; at 45 degrees they keep it.
      {"coplanar", {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}},
       {{0, 1, 2, 3}, {1, 4, 5, 2}}, 0, 6},
      {"45 degrees", {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}, {0.7071f, -1, 0.7071f}, {0.7071f, 1, 0.7071f}},
       {{0, 1, 2, 3}, {1, 4, 5, 2}}, 0, 8},
  };
  for (const Case& c : cases) {
    fold::freeEdgePaths(&scene->edgePaths);
    fold::freeSolidModel(&model);
    model = render_test::makeModel({render_test::makeMesh(c.points, c.polygons)});
    design.solidModel = model;
    drawWireFrameSolidEdges(*scene, &camera, &design, nullptr, c.mode);
    EXPECT_EQ(nodesOf(scene->edgePaths), c.edges) << c.name;
  }
  // Outside the edges picture, or without a camera, nothing is drawn.
  fold::freeEdgePaths(&scene->edgePaths);
  drawWireFrameSolidEdges(*scene, nullptr, &design, nullptr, 0);
  scene->makingEdgesBitmap = 0;
  drawWireFrameSolidEdges(*scene, &camera, &design, nullptr, 0);
  EXPECT_EQ(scene->edgePaths, nullptr);
}

TEST_F(WireFrames, AViewColourThatIsTheBackgroundTurnsWhite) {
  EXPECT_EQ(lineColorInView(&view, 2), 0u);
  view.view3d.camera.backgroundColour = 0;
  EXPECT_EQ(lineColorInView(&view, 2), 0xFFFFFFu);
}

}  // namespace wire_frames_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace wire_frames_test {

TEST(Projection, PointsLandInWindowPixelsAndAPointInTheEyesPlaneStaysFinite) {
  const engine::Camera camera = cameraAbove();
  float x = 0, y = 0;
  // One unit right and two up of the target, 10 below the eye: 10 pixels a unit.
  EXPECT_FLOAT_EQ(projectToScreen(camera, nullptr, {1, 2, 0}, &x, &y), 10.0f);
  EXPECT_NEAR(x, 60, testkit::kComputedTolerance);
  EXPECT_NEAR(y, 30, testkit::kComputedTolerance);
  engine::Frame3D lift;
  lift.translation = {0, 0, 5};
  EXPECT_FLOAT_EQ(projectToScreen(camera, &lift, {1, 0, 0}, &x, &y), 5.0f);
  EXPECT_NEAR(x, 70, testkit::kComputedTolerance);
  projectToScreen(camera, nullptr, {1, 0, 10}, &x, &y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  // A camera without a viewport projects into 100 x 100.
  engine::Camera unset = camera;
  unset.pictureWidth = unset.pictureHeight = 0;
  projectToScreen(unset, nullptr, {0, 0, 0}, &x, &y);
  EXPECT_NEAR(x, 50, testkit::kComputedTolerance);
}

}  // namespace wire_frames_test
}  // namespace
}  // namespace render
