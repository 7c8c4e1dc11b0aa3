// The vertices of a face's display node: the back surface only above a
// caliper of 0.1, the surfaces half the caliper off the middle, a special
// face standing 0.2 off, the bounding sphere of the vertices, a node built
// again in place, and the shift of a fold edge's vertices.
#include "fold/mesh/face_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closures/closure_services.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_data.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace face_vertices_test {

using engine::Point2D;
using engine::Point3D;

int sectionTag;

// One 10 x 10 face (its outline owned here) of a design of the caliper.
struct SquareFace {
  explicit SquareFace(float caliper, int16_t kind = 0, bool otherSide = false) : design(newDesign3D()) {
    design->caliper = caliper;
    design->boardSide = otherSide ? 1 : 0;
    face = testing::appendNewFace(&design->faces);
    face->kind = kind;
    face->outlineSection = reinterpret_cast<engine::ItemTreeNode*>(&sectionTag);
    const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    engine::Item** slot = &face->outline;
    for (int i = 0; i < 4; ++i) {
      engine::LineItem* line = engine::makeLine(corners[i], corners[(i + 1) % 4]);
      line->typeCode = 1;
      *slot = line;
      slot = &line->next;
    }
  }
  SquareFace(const SquareFace&) = delete;
  SquareFace& operator=(const SquareFace&) = delete;
  ~SquareFace() {
    freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
    engine::freeItemList(&face->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  FaceDisplayNode* node(bool thick) {
    FaceNodeOptions options;
    options.showThickness = thick;
    return getFaceDisplayNode(design, design, face, options);
  }
  SceneDesign* design;
  Face* face;
};

Point3D vertex(const FaceDisplayNode* node, int i) {
  return {node->vertices[3 * i], node->vertices[3 * i + 1], node->vertices[3 * i + 2]};
}

TEST(FaceVertices, SurfacesLieHalfTheCaliperOffTheMiddleAboveACaliperOfOneTenth) {
  const struct {
    float caliper;
    bool thick;
    bool back;
  } cases[] = {{0.1f, true, false}, {0.11f, true, true}, {0.5f, false, false}, {0.5f, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caliper);
    SquareFace square(c.caliper);
    const FaceDisplayNode* node = square.node(c.thick);
    ASSERT_NE(node, nullptr);
    const int n = node->tessellation->pointsPerLayer;
    EXPECT_EQ(node->tessellation->vertexCount, c.back ? 2 * n : n);
    const float w = c.back ? c.caliper / 2 : 0.0f;
    for (int i = 0; i < node->tessellation->vertexCount; ++i) {
      const bool back = i >= n;
      // The outside faces -z in the face's coordinates.
      EXPECT_NEAR(vertex(node, i).z, back ? w : -w, 1e-6f);
      EXPECT_EQ(node->normals[3 * i + 2], back ? 1.0f : -1.0f);
    }
    // The sphere round the vertices: the box's centre, half its diagonal.
    EXPECT_NEAR(node->centre[0], 5.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(node->centre[1], 5.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(node->centre[2], 0.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(node->radius, 0.5f * std::sqrt(200.0f + 4 * w * w), testkit::kRoundingTolerance);
  }
}

TEST(FaceVertices, ASpecialFaceStandsOffOnTheSideItsKindAndTheBoardSideGive) {
  // Without thickness: 0.2 towards the outside, or on the surface.
  const struct {
    int16_t kind;
    bool otherSide;
    float z;
  } cases[] = {{2, true, -0.2f}, {2, false, 0.0f}, {1, false, -0.2f}, {1, true, 0.0f}, {0, true, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.otherSide);
    SquareFace square(0.5f, c.kind, c.otherSide);
    const FaceDisplayNode* node = square.node(false);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(vertex(node, 0).z, c.z, 1e-6f);
  }
}

TEST(FaceVertices, ABuiltNodeIsRefilledInPlaceWithTheScenesThickness) {
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  newScene3D(&workspace.scene3d);
  SquareFace square(0.5f);
  square.face->placed = 1;
  FaceDisplayNode* node = square.node(true);
  ASSERT_NE(node, nullptr);
  float* vertices = node->vertices;
  node->vertices[2] = 7.0f;  // moved by someone
  sceneOf(&workspace)->thickMode = 1;
  retessellateDesign(&workspace, square.design);
  EXPECT_EQ(square.face->displayNode, node);
  EXPECT_EQ(node->vertices, vertices);
  EXPECT_NEAR(node->vertices[2], -0.25f, 1e-6f);
  // With thickness off the back surface is no longer pushed off.
  sceneOf(&workspace)->thickMode = 0;
  retessellateFace(&workspace, square.design, square.face);
  EXPECT_NEAR(node->vertices[2], 0.0f, 1e-6f);
  engine::releaseWorkspace(&workspace);
}

TEST(FaceVertices, AFoldEdgesVerticesMoveByTheirWeights) {
  SquareFace square(0.5f);
  FaceDisplayNode* node = square.node(true);
  ASSERT_NE(node, nullptr);
  const int n = node->tessellation->pointsPerLayer;
  ASSERT_GE(n, 4);
  engine::setIdentity3D(&square.face->frame);
  const FoldEdgeVertices edge{{0, 1, 2, 3, 0}};
  std::vector<float> before(node->vertices, node->vertices + 3 * node->tessellation->vertexCount);
  auto movedX = [&](int i) { return node->vertices[3 * i] - before[3 * size_t(i)]; };

  // By position along the edge: 1, 0.8, 0.6, 0.4 (and 0.2 again on vertex 0).
  shiftEdgeVertices(true, square.face, {1, 0, 0}, {0, 2, 0}, edge, false, {});
  EXPECT_NEAR(movedX(0), 1.2f, testkit::kRoundingTolerance);
  EXPECT_NEAR(movedX(1), 0.8f, testkit::kRoundingTolerance);
  EXPECT_NEAR(movedX(2), 0.6f, testkit::kRoundingTolerance);
  EXPECT_NEAR(movedX(3), 0.4f, testkit::kRoundingTolerance);
  EXPECT_NEAR(node->vertices[3 * (n + 1) + 1] - before[3 * size_t(n + 1) + 1], 1.6f,
              testkit::kRoundingTolerance);

  // By distance: the first two on both surfaces; the rest on one.
  before.assign(node->vertices, node->vertices + 3 * node->tessellation->vertexCount);
  const FoldEdgeVertices three{{0, 1, 2, 2, 2}};
  FoldEdgeDistances d;
  d.distances = {0, 5, 10, 10, 10};
  d.length = 20;
  shiftEdgeVertices(false, square.face, {1, 0, 0}, {1, 0, 0}, three, true, d);
  EXPECT_NEAR(movedX(0), 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(movedX(1), 0.75f, testkit::kRoundingTolerance);
  EXPECT_NEAR(movedX(2), 0.0f, testkit::kRoundingTolerance);  // stays without the back surface
  EXPECT_NEAR(movedX(n), 0.0f, testkit::kRoundingTolerance);
}

}  // namespace face_vertices_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_vertices_test {

// A curved square bent by a quarter turn along its left side, the board
// bending towards +z.
struct CurvedSquare : SquareFace {
  CurvedSquare() : SquareFace(0.0f) {
    face->curveData = newFaceCurve();
    face->hasBendEdge = 1;
    face->bendEdge[2] = 1.5707964f;
    fold = newFold();
    fold->start = {0, 0};
    fold->end = {0, 10};
    fold->middle = {0, 5};
    fold->nearFace = face;
    const int32_t counts[1] = {2};
    fold->bendData = newBendData(1, counts);
    fold->bendData->nearFace = face;
    BendPoint* points = fold->bendData->ends[0].points;
    points[0].position = {0, 0};
    points[1].position = {0, 10};
    points[0].normalFirst = {0, 0, 1};
    face->curveData->axis.firstFold = fold;
  }
  ~CurvedSquare() { freeFold(&fold); }
  Fold* fold;
};

TEST(FaceVertices, CurvedFacesTakeANewAxisBeforeTheyAreBuiltAgain) {
  CurvedSquare square;
  // No node yet: the axis is recomputed, nothing is built.
  square.face->curveData->axis.active = 1;
  EXPECT_EQ(retessellateCurvedFace(nullptr, square.design, square.face), 0);
  EXPECT_NEAR(square.face->curveData->axis.radius, 10.0f / 1.5707964f,
              testkit::kChainedTolerance);  // 10 wide
  EXPECT_EQ(square.face->displayNode, nullptr);

  FaceDisplayNode* node = square.node(false);
  ASSERT_NE(node, nullptr);
  node->vertices[2] = 7.0f;
  EXPECT_EQ(retessellateCurvedFace(nullptr, square.design, square.face), 1);
  EXPECT_EQ(square.face->displayNode, node);
  EXPECT_NEAR(node->vertices[2], 0.0f, 1e-6f);

  // The refresh of a design rebuilds only faces whose curve is active.
  node->vertices[2] = 7.0f;
  square.face->curveData->axis.active = 0;
  square.face->curveData->axis.radius = 0.0f;
  refreshCurvedFaces(nullptr, square.design);
  EXPECT_EQ(node->vertices[2], 7.0f);
  EXPECT_EQ(square.face->curveData->axis.radius, 0.0f);
  square.face->curveData->axis.active = 1;
  refreshCurvedFaces(nullptr, square.design);
  EXPECT_NEAR(node->vertices[2], 0.0f, 1e-6f);
  EXPECT_NEAR(square.face->curveData->axis.radius, 10.0f / 1.5707964f, testkit::kChainedTolerance);
}

// Two groups of a glue path on the flat square (normal (0, 0, -1)), of
// widths 3.6 (scaled by 0.5: top 0.9, tilt 0.3) and 1.2 (top 0.6, tilt
// 0.6); the path runs along x, so the side vector is (0, 1, 0). Heights by
// hand: 0.5 at the outer vertices, 0.5 + (1/4 - 1/36) x top at the middle.
TEST(FaceVertices, GlueMatesGetABeadAcrossTheirPathWithTheFace) {
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  newScene3D(&workspace.scene3d);
  SquareFace square(1.0f);
  FaceDisplayNode* node = square.node(false);
  ASSERT_NE(node, nullptr);
  const Point2D path[8] = {{1, 1}, {1, 2.2f}, {1, 3.4f}, {1, 4.6f}, {9, 1}, {9, 1.4f}, {9, 1.8f}, {9, 2.2f}};
  auto glue = [&](int16_t kind, int16_t side) {
    Mate* m = newMate();
    m->kind = kind;
    m->sideFlag = side;
    m->face = square.face;
    m->pathCount = 8;
    m->path = newArray<Point2D>(8);
    std::copy(std::begin(path), std::end(path), m->path);
    m->nextInDesign = square.design->mates;
    square.design->mates = m;
    return m;
  };
  Mate* front = glue(2, 0);
  Mate* back = glue(2, 1);
  Mate* other = glue(1, 0);
  retessellateFace(&workspace, square.design, square.face);
  ASSERT_NE(front->beadPositions, nullptr);
  EXPECT_EQ(other->beadPositions, nullptr);
  struct Case {
    int vertex;
    Point3D position, normal;
  } cases[] = {
      {0, {1, 1, -0.5f}, {0, -0.148340f, -0.988936f}},
      {1, {1, 2.2f, -0.7f}, {0, -0.049938f, -0.998752f}},
      {3, {1, 4.6f, -0.5f}, {0, 0.148340f, -0.988936f}},
      {4, {9, 1, -0.5f}, {0, -0.287348f, -0.957826f}},
      {5, {9, 1.4f, -0.633333f}, {0, -0.099504f, -0.995037f}},
  };
  auto at = [](const float* a, int i) { return Point3D{a[3 * i], a[3 * i + 1], a[3 * i + 2]}; };
  for (const Case& c : cases) {
    const Point3D p = at(front->beadPositions, c.vertex), n = at(front->beadNormals, c.vertex);
    EXPECT_NEAR(p.x, c.position.x, testkit::kRoundingTolerance) << c.vertex;
    EXPECT_NEAR(p.y, c.position.y, testkit::kRoundingTolerance) << c.vertex;
    EXPECT_NEAR(p.z, c.position.z, testkit::kRoundingTolerance) << c.vertex;
    EXPECT_NEAR(n.y, c.normal.y, testkit::kRoundingTolerance) << c.vertex;
    EXPECT_NEAR(n.z, c.normal.z, testkit::kRoundingTolerance) << c.vertex;
    // The bead on the other side of the board stands off the other way.
    EXPECT_NEAR(at(back->beadPositions, c.vertex).z, -c.position.z, testkit::kRoundingTolerance) << c.vertex;
    EXPECT_NEAR(at(back->beadNormals, c.vertex).z, -c.normal.z, testkit::kRoundingTolerance) << c.vertex;
  }
  // A copy of the mate holds a path and bead of its own.
  Mate* copy = copyMate(*front);
  EXPECT_NE(copy->path, front->path);
  EXPECT_NE(copy->beadPositions, front->beadPositions);
  EXPECT_EQ(copy->path[7].y, 2.2f);
  EXPECT_EQ(copy->beadPositions[5], front->beadPositions[5]);
  freeMate(&copy);
  engine::releaseWorkspace(&workspace);
}

}  // namespace face_vertices_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_vertices_test {

// A face one of the design's closures bends takes the closure's bend of
// each point and normal; a face the closure does not bend, or one without
// curve data, keeps its own mapping.
TEST(FaceVertices, AFaceBentByAClosureTakesTheClosuresBend) {
  static const Face* bentFace;
  ClosureServices services = closureServices();
  services.isFaceBentByClosure = [](const SceneDesign*, const Face* face) { return face == bentFace; };
  services.applyClosureBend = [](const SceneDesign*, const Face*, Point2D p, Point3D* point,
                                 Point3D* normal) {
    *point = {point->x, point->y, point->z + 0.5f * p.x};
    *normal = {1.0f, 0.0f, 0.0f};
  };
  const ClosureTables own{.services = &services};
  for (const bool bent : {true, false}) {
    SquareFace square(0.0f);
    square.design->closureTables = &own;
    square.face->curveData = newFaceCurve();  // flat: its axis is not active
    bentFace = bent ? square.face : nullptr;
    const FaceDisplayNode* node = square.node(false);
    ASSERT_NE(node, nullptr);
    for (int i = 0; i < node->tessellation->pointsPerLayer; ++i) {
      const Point2D p = node->tessellation->points[i];
      const Point3D v = vertex(node, i);
      EXPECT_NEAR(v.z, bent ? 0.5f * p.x : 0.0f, testkit::kRoundingTolerance) << bent << " " << i;
      EXPECT_NEAR(node->normals[3 * i], bent ? 1.0f : 0.0f, 1e-6f) << bent << " " << i;
    }
  }
  {
    SquareFace square(0.0f);  // no curve data: no closure bends it
    square.design->closureTables = &own;
    bentFace = square.face;
    const FaceDisplayNode* node = square.node(false);
    for (int i = 0; i < node->tessellation->pointsPerLayer; ++i)
      EXPECT_NEAR(vertex(node, i).z, 0.0f, testkit::kRoundingTolerance);
  }
}

}  // namespace face_vertices_test
}  // namespace
}  // namespace fold
