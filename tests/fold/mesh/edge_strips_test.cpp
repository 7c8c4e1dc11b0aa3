// The board edge of thick faces: the side-wall strip's vertices and outward
// normals (shared and weighted by length at smooth joints), the texture span
// of an edge and the texture coordinates of a face's edge quads. Normals and
// spans are worked out by hand.
#include "fold/mesh/edge_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/side_walls.h"
#include "fold/model/display_node.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace edge_strips_test {

using engine::Point2D;
using testing::SceneFixture;

class EdgeStrips : public SceneFixture {
 protected:
  // A design of one thick unit square, drawn with every edge across the
  // board, with its side-wall tables.
  FaceDisplayNode* thickSquare() {
    design = addDesign(1);
    design->caliper = 1.0f;
    FaceNodeOptions options;
    options.showThickness = true;
    options.allEdges = true;
    FaceDisplayNode* node = getFaceDisplayNode(scene().designs, design, design->faces, options);
    buildSideWallTables(ws(), design);
    return node;
  }
  SceneDesign* design = nullptr;
};

TEST_F(EdgeStrips, EachWallOfASquareFacesOutward) {
  FaceDisplayNode* node = thickSquare();
  const SideWallTables& t = *node->tessellation->sideWalls;
  ASSERT_EQ(t.vertexCount, 8);
  std::vector<float> vertices(3 * 16), normals(3 * 16);
  ASSERT_TRUE(makeFaceEdgeStrip(design->faces, node, node->vertices, nullptr, nullptr, vertices.data(),
                                normals.data()));
  const float outward[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};  // walls along y=0, x=1, y=1, x=0
  for (int wall = 0; wall < 4; ++wall)
    for (int layer : {0, 8})
      for (int end : {0, 1}) {
        const float* n = normals.data() + 3 * (layer + 2 * wall + end);
        EXPECT_NEAR(n[0], outward[wall][0], 1e-6) << wall << " " << layer << " " << end;
        EXPECT_NEAR(n[1], outward[wall][1], 1e-6);
        EXPECT_NEAR(n[2], 0.0, 1e-6);
      }
  EXPECT_FLOAT_EQ(vertices[3 * 1], 1.0f);       // the end of the first wall, first surface
  EXPECT_FLOAT_EQ(vertices[3 * 1 + 2], -0.5f);
  EXPECT_FLOAT_EQ(vertices[3 * 9 + 2], 0.5f);   // behind it on the second
}

TEST(EdgeStrip, ASmoothJointSharesOneNormalWeightedByLength) {
  // Walls 0 -> 1 (10 long) and 1 -> 2 (about 2.01) meet smoothly at point 1.
  const Point2D points[] = {{0, 0}, {10, 0}, {12, 0.2f}};
  std::vector<PolygonEdge> edges{{0, 1, 3, 4, 2}, {1, 2, 4, 5, 2}};
  FaceTessellation mesh{};
  mesh.pointsPerLayer = 3;
  mesh.vertexCount = 6;
  mesh.sideWalls = makeSideWallTables(points, 3, edges, 2, 2);
  ASSERT_EQ(mesh.sideWalls->edgeKinds[0], 2);
  ASSERT_EQ(mesh.sideWalls->vertexCount, 3);
  std::vector<float> vertexArray, normalArray;
  for (int layer : {0, 1})
    for (const Point2D& p : points) {
      vertexArray.insert(vertexArray.end(), {p.x, p.y, layer ? 0.5f : -0.5f});
      normalArray.insert(normalArray.end(), {0.0f, 0.0f, layer ? 1.0f : -1.0f});
    }
  FaceDisplayNode node{};
  node.tessellation = &mesh;
  node.vertices = vertexArray.data();
  node.normals = normalArray.data();
  std::vector<float> vertices(18), normals(18);
  ASSERT_TRUE(makeFaceEdgeStrip(nullptr, &node, node.vertices, nullptr, nullptr, vertices.data(), normals.data()));
  // By hand: wall normals (0, -1) and (0.2, -2)/|..|, weighted 10 : 2.01.
  const double second = std::hypot(2.0, 0.2);
  const double w = 10.0 / (10.0 + second);
  double nx = (1 - w) * 0.2 / second, ny = -w - (1 - w) * 2.0 / second;
  const double len = std::hypot(nx, ny);
  nx /= len;
  ny /= len;
  EXPECT_NEAR(normals[3 * 1], nx, testkit::kRoundingTolerance);
  EXPECT_NEAR(normals[3 * 1 + 1], ny, testkit::kRoundingTolerance);
  EXPECT_NEAR(normals[3 * 4 + 1], ny, testkit::kRoundingTolerance);  // the same on the second surface
  freeSideWallTables(&mesh.sideWalls);
}

TEST_F(EdgeStrips, TextureSpansWrapAndRunAlongTheOutline) {
  SceneDesign* d = addDesign(1);
  d->edgeTextureLength = 10.0f;
  d->state[kStateGrain] = 1;
  const Point2D line[] = {{23, 0}, {30, 0}};
  FaceTessellation mesh{};
  mesh.points = const_cast<Point2D*>(line);
  mesh.pointsPerLayer = 2;
  mesh.vertexCount = 4;
  float u0 = 0, u1 = 0;
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 0, 1, true, &u0, &u1), 0);
  EXPECT_NEAR(u0, 0.3, testkit::kRoundingTolerance);
  EXPECT_NEAR(u1, 1.0, testkit::kRoundingTolerance);
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 2, 3, false, &u0, &u1), 0);  // the second surface's numbers
  EXPECT_NEAR(u0, 2.3, testkit::kRoundingTolerance);
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 1, 3, false, &u0, &u1), 1);  // one point: degenerate
  EXPECT_EQ(u0, 0.0f);
  EXPECT_EQ(u1, 0.0004f);

  const Point2D square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  mesh.points = const_cast<Point2D*>(square);
  mesh.pointsPerLayer = 4;
  mesh.vertexCount = 8;
  d->edgeTextureMode = 2;
  d->edgeTextureLength = 4.0f;
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 1, 2, false, &u0, &u1), 0);
  EXPECT_NEAR(u0, 2.5, testkit::kRoundingTolerance);
  EXPECT_NEAR(u1, 5.0, testkit::kRoundingTolerance);
  edgeTextureSpan(d, &mesh, kEdgeQuad, 1, 2, true, &u0, &u1);
  EXPECT_NEAR(u0, 0.5, testkit::kRoundingTolerance);

  // Without a length of its own the texture repeats with the flute layers
  // (one layer of period 5: 10 / 5 and 20 / 5 along); without either the
  // span is degenerate.
  d->edgeTextureLength = 0.0f;
  d->fluteLayers = {{5.0f, 2.0f}};
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 1, 2, false, &u0, &u1), 0);
  EXPECT_NEAR(u0, 2.0, testkit::kRoundingTolerance);
  EXPECT_NEAR(u1, 4.0, testkit::kRoundingTolerance);
  d->fluteLayers.clear();
  EXPECT_EQ(edgeTextureSpan(d, &mesh, kEdgeQuad, 1, 2, false, &u0, &u1), 1);
}

TEST_F(EdgeStrips, EdgeQuadsRunFromOneToZeroThroughTheBoard) {
  FaceDisplayNode* node = thickSquare();
  design->edgeTextureLength = 1.0f;
  design->state[kStateGrain] = 1;
  const int32_t m = node->tessellation->sideWalls->vertexCount;
  std::vector<float> coords(2 * (3 + 2 * m), -9.0f);
  fillEdgeTextureCoords(design, node, 3, coords.data());
  // The first wall, (0, 0) to (1, 0): u 0 to 1; v 1 on the first surface.
  EXPECT_FLOAT_EQ(coords[2 * 3], 0.0f);
  EXPECT_FLOAT_EQ(coords[2 * 3 + 1], 1.0f);
  EXPECT_FLOAT_EQ(coords[2 * (3 + 1)], 1.0f);
  EXPECT_FLOAT_EQ(coords[2 * (3 + m) + 1], 0.0f);
  EXPECT_FLOAT_EQ(coords[0], -9.0f);  // before the offset: untouched
}

// Corrugated board, by hand: the first wall's quad runs 0.1 along the
// outline on the first surface but crosses over on the second (its corners
// there at x = 0.2 and -0.1), so each of those corners takes the u of the
// outline end it lies nearer to; and as its first side (0.1) is shorter than
// 2.8 liners (2.8 x 0.06) while the other three exceed 0.3 x caliper - 0.06,
// the next quad is a liner sliver and is not written.
TEST_F(EdgeStrips, CorrugatedQuadsTakeTheNearerEndsUAndSkipTheSliverAfterAShortSide) {
  SceneDesign* d = addDesign(1);
  d->caliper = 1.0f;
  d->edgeTextureMode = 2;  // by length along the outline
  d->edgeTextureLength = 1.0f;
  Point2D points[] = {{0, 0}, {0.1f, 0}, {0.1f, 5}, {0, 5}};
  float vertices[] = {0, 0, -0.5f, 0.1f, 0, -0.5f, 0.1f, 5, -0.5f, 0, 5, -0.5f,
                      0.2f, 0, 0.5f, -0.1f, 0, 0.5f, 0.1f, 5, 0.5f, 0, 5, 0.5f};
  int32_t indices[] = {0, 1, 5, 4, 1, 2, 6, 5};
  FacePrimitive primitives[] = {{0, kEdgeQuad}, {4, kEdgeQuad}, {8, 0}};
  int16_t walls[] = {0, 1, 1, 2};
  SideWallTables t{};
  t.edgeCount = 2;
  t.vertexCount = 4;
  t.edgeVertices = walls;
  FaceTessellation mesh{};
  mesh.vertexCount = 8;
  mesh.pointsPerLayer = 4;
  mesh.primitiveCount = 2;
  mesh.points = points;
  mesh.indices = indices;
  mesh.primitives = primitives;
  mesh.sideWalls = &t;
  FaceDisplayNode node{};
  node.vertices = vertices;
  node.tessellation = &mesh;
  const auto fill = [&] {
    std::vector<float> coords(2 * 8, -9.0f);
    fillEdgeTextureCoords(d, &node, 0, coords.data());
    return coords;
  };

  d->fluteLayers = {{5.0f, 2.0f}};
  std::vector<float> c = fill();
  const float expected[][3] = {
      // slot, u, v
      {0, 0.0f, 1.0f}, {1, 0.1f, 1.0f},  // first surface: as the outline runs
      {4, 0.1f, 0.0f}, {5, 0.0f, 0.0f},  // second: crossed over
  };
  for (const auto& e : expected) {
    EXPECT_NEAR(c[2 * size_t(e[0])], e[1], 1e-6) << e[0];
    EXPECT_FLOAT_EQ(c[2 * size_t(e[0]) + 1], e[2]) << e[0];
  }
  EXPECT_EQ(c[2 * 2], -9.0f);  // the sliver's far end, both surfaces
  EXPECT_EQ(c[2 * 6], -9.0f);

  // Flat board: corners keep their own ends and every quad is written.
  d->fluteLayers.clear();
  c = fill();
  EXPECT_NEAR(c[2 * 4], 0.0f, 1e-6);
  EXPECT_NEAR(c[2 * 5], 0.1f, 1e-6);
  EXPECT_NEAR(c[2 * 2], 5.1f, testkit::kRoundingTolerance);
}

// The fit outline of a large face: the display outline when the outside
// section lies within its box widened by a = 0.004 (w + h) + 0.1, else the
// outline merged within a; without a display outline the outline merged
// within 0.1. Every item becomes line type 1 on layer 0.
TEST(FaceFitOutline, TheDisplayOutlineOrTheOutlineMergedWithinItsTolerance) {
  // A 100 square from (100, 100) whose bottom edge bends by `kink` at its
  // middle; a = 0.004 x 200 + 0.1 = 0.9 for the display outline below.
  const auto outline = [](float kink) {
    const Point2D p[] = {{100, 100}, {0, 100}, {0, 0}, {50, kink}, {100, 0}};
    engine::Item* first = nullptr;
    engine::Item** slot = &first;
    for (int i = 0; i < 5; ++i) {
      *slot = engine::makeLine(p[i], p[(i + 1) % 5]);
      (*slot)->typeCode = 2;
      (*slot)->pen = 3;
      slot = &(*slot)->next;
    }
    return first;
  };
  const auto count = [](const engine::Item* list) {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
  };
  const struct {
    const char* name;
    float kink;
    bool display;
    float sectionMax;  // the outside section's box from (0, 0)
    int items;
    Point2D start;
  } cases[] = {
      // A bend of 0.003 merges within 0.1; one of 0.03 only within 0.9 (two
      // lines merge when the far end lies off the longer one's line by d with
      // (d - 0.005) x its length below 10 tolerance squared: 0.055 x 50 =
      // 2.75 is above 0.1 and below 8.1).
      {"no display outline, within 0.1", 0.003f, false, 100.0f, 4, {100, 100}},
      {"no display outline, beyond 0.1", 0.03f, false, 100.0f, 5, {100, 100}},
      {"section within the widened box", 0.03f, true, 100.85f, 4, {0, 0}},
      {"section beyond it: merged within a", 0.03f, true, 100.95f, 4, {100, 100}},
  };
  for (const auto& c : cases) {
    Face face{};
    FaceTessellation mesh{};
    mesh.vertexCount = 101;
    face.tessellation = &mesh;
    face.outline = outline(c.kink);
    engine::ItemTreeNode section;
    if (c.display) {
      const Point2D q[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
      engine::Item** slot = &face.displayOutline;
      for (int i = 0; i < 4; ++i) {
        *slot = engine::makeLine(q[i], q[(i + 1) % 4]);
        slot = &(*slot)->next;
      }
      section.box = {0.0f, c.sectionMax, 0.0f, c.sectionMax};
      face.outlineSection = &section;
    }
    ASSERT_TRUE(makeFaceFitOutline(&face)) << c.name;
    ASSERT_NE(mesh.fitOutline, nullptr);
    EXPECT_EQ(count(mesh.fitOutline), c.items) << c.name;
    ASSERT_EQ(mesh.fitOutline->kind, engine::ItemKind::Line);
    const auto* first = static_cast<const engine::LineItem*>(mesh.fitOutline);
    EXPECT_EQ(first->geometry.start.x, c.start.x) << c.name;
    EXPECT_EQ(first->geometry.start.y, c.start.y) << c.name;
    for (const engine::Item* item = mesh.fitOutline; item; item = item->next) {
      EXPECT_EQ(item->typeCode, 1);
      EXPECT_EQ(item->pen, 0);
    }
    engine::Item* made = mesh.fitOutline;
    EXPECT_TRUE(makeFaceFitOutline(&face));  // made once
    EXPECT_EQ(mesh.fitOutline, made);
    engine::freeItemList(&mesh.fitOutline);
    // 100 vertices or a curved face: none.
    mesh.vertexCount = 100;
    EXPECT_FALSE(makeFaceFitOutline(&face));
    mesh.vertexCount = 101;
    face.curved = 1;
    EXPECT_FALSE(makeFaceFitOutline(&face));
    EXPECT_EQ(mesh.fitOutline, nullptr);
    face.tessellation = nullptr;
    engine::freeItemList(&face.outline);
    engine::freeItemList(&face.displayOutline);
  }
}

}  // namespace edge_strips_test
}  // namespace
}  // namespace fold
