// The side walls of faces shown with their thickness: corners and smooth
// joints of the walls and their vertices, the texture coordinate along a
// wall, designs folded alike, the point lookup of a box tree, and print
// pictures still used by the scene.
#include "fold/mesh/side_walls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "fold/board/reboard_section.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/fold_check.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace side_walls_test {

using engine::Point2D;
using testing::SceneFixture;

// Plain tests hand small hand-made shapes straight to the functions and compare table entries with
// numbers that can be worked out from the shape. The tests on the SideWallDesigns fixture build
// designs in a scene instead, so faces, folds and display nodes exist before the function under
// test runs. Edges from ring go into makeSideWallTables, and TablesPtr releases what comes back.
// Several tests change one design step by step and put a field back before touching the next, so
// the order of their checks matters: a check moved elsewhere may pass or fail for another reason.
constexpr float kPi = 3.14159265f;

// A closed polygon's edges, every one of the class; partners n further on.
std::vector<PolygonEdge> ring(int n, int32_t edgeClass = 2) {
  std::vector<PolygonEdge> edges;
  // The modulo closes the ring before n is added for the partner. With n = 4 the last edge is {3,
  // 0, 7, 4, edgeClass}, so it ends on point 0 and partner 4 and not on 4 and 8.
  for (int k = 0; k < n; ++k) edges.push_back({k, (k + 1) % n, k + n, (k + 1) % n + n, edgeClass});
  return edges;
}

// freeSideWallTables wants the address of a pointer, while unique_ptr hands over the pointer
// itself. The parameter is a local copy, so its address can be passed without touching the
// unique_ptr.
struct TablesDeleter {
  void operator()(SideWallTables* t) const { freeSideWallTables(&t); }
};
using TablesPtr = std::unique_ptr<SideWallTables, TablesDeleter>;

TEST(SideWalls, ARectangleHasFourCornersAndEightVertices) {
  const Point2D square[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  TablesPtr t(makeSideWallTables(square, 4, ring(4), 0, 2));
  ASSERT_EQ(t->edgeCount, 4);
  EXPECT_EQ(t->vertexCount, 8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t->edgeKinds[i], 4);
    // No corner is shared, so wall i owns vertices 2i and 2i + 1. For i = 3 the end vertex is 7,
    // standing on point 0 with partner 4.
    EXPECT_EQ(t->edgeVertices[2 * i], 2 * i);
    EXPECT_EQ(t->edgeVertices[2 * i + 1], 2 * i + 1);
    EXPECT_EQ(t->vertexPoints[2 * i + 1], (i + 1) % 4);
    EXPECT_EQ(t->vertexSeconds[2 * i + 1], (i + 1) % 4 + 4);
  }
}

TEST(SideWalls, ACircleJoinsSmoothlyAndClosesOntoVertexZero) {
  std::vector<Point2D> circle;
  for (int k = 0; k < 72; ++k) circle.push_back({10 * std::cos(2 * kPi * k / 72), 10 * std::sin(2 * kPi * k / 72)});
  // Neighbouring edges turn by 360 / 72 = 5 degrees, which counts as smooth. Each wall's end is
  // then the next wall's start, giving one vertex per edge instead of two, and wall 71 ends on
  // vertex 0 and not on a new vertex 72.
  TablesPtr t(makeSideWallTables(circle.data(), 72, ring(72), 2, 2));
  EXPECT_EQ(t->vertexCount, 72);
  for (int i = 0; i < 72; ++i) EXPECT_EQ(t->edgeKinds[i], 2) << i;
  EXPECT_EQ(t->edgeVertices[1], 1);
  EXPECT_EQ(t->edgeVertices[2 * 71], 71);
  EXPECT_EQ(t->edgeVertices[2 * 71 + 1], 0);
}

TEST(SideWalls, ASmoothJointOntoTheGrainAndClassesThatStandAlone) {
  // 84 then 90 degrees from the grain along x: smooth, but only the second
  // runs across the grain.
  const float a = 84 * kPi / 180;
  const Point2D path[] = {{0, 0}, {std::cos(a), std::sin(a)}, {std::cos(a), std::sin(a) + 1}};
  std::vector<PolygonEdge> edges{{0, 1, 3, 4, 2}, {1, 2, 4, 5, 2}};
  TablesPtr grain(makeSideWallTables(path, 3, edges, 1, 1));
  // The turn is only 6 degrees, yet the joint gets kind 3 and its vertices stay separate, 2 walls
  // with 2 each making 4. Measured along the outline, as below, the same joint is shared and 3
  // vertices are enough.
  EXPECT_EQ(grain->edgeKinds[0], 3);
  EXPECT_EQ(grain->edgeKinds[1], 1);  // its end meets nothing
  EXPECT_EQ(grain->vertexCount, 4);
  TablesPtr byOutline(makeSideWallTables(path, 3, edges, 2, 1));
  EXPECT_EQ(byOutline->edgeKinds[0], 2);
  EXPECT_EQ(byOutline->vertexCount, 3);

  const Point2D square[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  std::vector<PolygonEdge> mixed = ring(4);
  mixed[1].edgeClass = 3;
  mixed[2].edgeClass = 1;  // not a side wall
  TablesPtr own(makeSideWallTables(square, 4, mixed, 0, 2));
  // Edge 2 is left out, so the three walls come from edges 0, 1 and 3. Wall 1 is the one of class
  // 3, and it gets kind 5 because its neighbours are of another class.
  ASSERT_EQ(own->edgeCount, 3);
  EXPECT_EQ(own->edgeKinds[1], 5);

  std::vector<PolygonEdge> broken = ring(4);
  // Index 9 lies beyond the four points and also breaks the chain, since edge 3 starts at point 3.
  broken[2].end = 9;
  EXPECT_THROW(makeSideWallTables(square, 4, broken, 0, 2), FoldFault);
}

class SideWallDesigns : public SceneFixture {};

TEST_F(SideWallDesigns, TablesForEveryFaceFromItsEdgeQuads) {
  SceneDesign* design = addDesign(2);
  design->caliper = 1.0f;
  FaceNodeOptions thick;
  thick.showThickness = true;
  thick.allEdges = true;
  // The display nodes have to come first, with thickness and all edges switched on: the walls are
  // built from the edge quads in the tessellation that this leaves on each face.
  for (Face* f = design->faces; f; f = f->nextFace) getFaceDisplayNode(scene().designs, design, f, thick);
  buildSideWallTables(ws(), design);
  for (Face* f = design->faces; f; f = f->nextFace) {
    const SideWallTables* t = f->tessellation->sideWalls;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->edgeCount, 4);
    EXPECT_EQ(t->vertexCount, 8);
  }
  SideWallTables* first = design->faces->tessellation->sideWalls;
  buildSideWallTables(ws(), design);  // made once
  EXPECT_EQ(design->faces->tessellation->sideWalls, first);
}

TEST_F(SideWallDesigns, TextureCoordinatesAlongTheGrainOrTheOutline) {
  SceneDesign* design = addDesign(1);
  design->edgeTextureLength = 10.0f;
  design->state[kStateGrain] = 1;  // along x
  float length = 0, direction = 0, u = 0;
  EXPECT_FALSE(sideWallTexCoord(design, nullptr, {23, 0}, {30, 0}, &length, &direction, &u));
  EXPECT_FLOAT_EQ(length, 7.0f);
  EXPECT_FLOAT_EQ(direction, 1.0f);
  // u is the start's position along the grain divided by the texture length, 23 / 10. For the
  // reversed wall below the sign turns with the direction, giving -30 / 10 = -3.
  EXPECT_FLOAT_EQ(u, 2.3f);
  EXPECT_FALSE(sideWallTexCoord(design, nullptr, {30, 0}, {23, 0}, &length, &direction, &u));
  EXPECT_FLOAT_EQ(u, -3.0f);
  EXPECT_TRUE(sideWallTexCoord(design, nullptr, {5, 0}, {5, 4}, &length, &direction, &u));  // across
  design->state[kStateGrain] = 2;  // along y
  EXPECT_FALSE(sideWallTexCoord(design, nullptr, {5, 0}, {5, 4}, &length, &direction, &u));

  // Along the outline of the square 0..10: the second side starts at 10.
  FaceTessellation outline{};
  const Point2D square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  outline.points = const_cast<Point2D*>(square);
  outline.pointsPerLayer = 4;
  // From here on u is measured along the outline, so the tessellation must be passed; the grain
  // checks above could do with null.
  design->edgeTextureMode = 2;
  EXPECT_FALSE(sideWallTexCoord(design, &outline, {2, 0}, {5, 0}, &length, &direction, &u));
  EXPECT_FLOAT_EQ(u, 0.2f);
  EXPECT_FLOAT_EQ(direction, 1.0f);
  // The point (10, 3) lies 10 + 3 = 13 along the outline, hence 1.3. The wall runs down while the
  // outline runs up, so the direction is -1, but u keeps its positive sign here.
  sideWallTexCoord(design, &outline, {10, 3}, {10, 1}, &length, &direction, &u);
  EXPECT_FLOAT_EQ(u, 1.3f);
  EXPECT_FLOAT_EQ(direction, -1.0f);
}

TEST_F(SideWallDesigns, DesignsFoldedAlikeShareDisplayData) {
  SceneDesign* a = addDesign(3);
  SceneDesign* b = addDesign(3);
  struct Case {
    float turn;
    bool same;
  };
  // The two turns lie either side of the angle tolerance: a difference of 1e-6 still counts as the
  // same fold, 1e-4 does not.
  for (const Case& c : {Case{1e-6f, true}, Case{1e-4f, false}}) {
    foldAt(b, 2)->angle = kFlatFoldAngle - c.turn;
    EXPECT_EQ(sameFoldState(a, b), c.same) << c.turn;
  }
  foldAt(b, 2)->angle = kFlatFoldAngle;
  foldAt(b, 2)->layerOffset = 1e-4f;  // placed on another layer
  EXPECT_FALSE(sameFoldState(a, b));
  foldAt(b, 2)->layerOffset = 0.0f;
  ensureCurveParams(a->faces);
  ensureCurveParams(b->faces);
  // Both faces are marked curved, so that the only difference made next is the one in their curve
  // parameters.
  a->faces->curved = b->faces->curved = 1;
  EXPECT_TRUE(sameFoldState(a, b));
  b->faces->curveParams->part1End = 0.01f;
  EXPECT_FALSE(sameFoldState(a, b));
  b->faces->curveParams->part1End = 0.0f;
  b->baseFaceNumber = 2;
  EXPECT_FALSE(sameFoldState(a, b));
}

// Has the signature of the loader that hasTornEdgeFold takes, and ignores both arguments.
engine::ImageItem* loadPicture(engine::EngineContext*, SceneDesign*) {
  return testing::picture();
}

TEST_F(SideWallDesigns, TornLinerFoldsOnThePrintedSideNeedTheirPicture) {
  SceneDesign* design = addDesign(3);
  Fold* fold = foldAt(design, 1);
  fold->lineItems = engine::makeLine({1, 0}, {1, 1});
  fold->lineItems->typeCode = 108;
  design->imageSideFlags = 1;  // the first side printed
  design->facesPlaced = 1;
  // The fold runs from (1, 0) to (1, 1). The near box surrounds its middle, (1, 0.5), and the far
  // box misses it altogether.
  const engine::BoundingBox near{0.9f, 1.1f, 0.4f, 0.6f}, far{5, 6, 5, 6};
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 0, &near, nullptr));  // no picture to show it with
  EXPECT_TRUE(hasTornEdgeFold(ws(), design, nullptr, 0, &near, &loadPicture));
  EXPECT_NE(design->tornEdgeImage, nullptr);
  EXPECT_TRUE(hasTornEdgeFold(ws(), design, design->faces, 0, &near, &loadPicture));
  // Not its fold:
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, getNthFace(design->faces, 3), 0, &near, &loadPicture));
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 0, &far, &loadPicture));
  // The second side is not printed:
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 1, &near, &loadPicture));
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 0, nullptr, &loadPicture));
  design->boardSide = 1;  // seen from its other side: the first side's liner is 109
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 0, &near, &loadPicture));
  design->facesPlaced = 0;
  // The board side is put back, so only the cleared facesPlaced can make the next answer false.
  design->boardSide = 0;
  EXPECT_FALSE(hasTornEdgeFold(ws(), design, nullptr, 0, &near, &loadPicture));
}

TEST(SideWalls, PointTreeLookup) {
  const Point2D points[] = {{0, 0}, {5, 5}, {5, 5.001f}};
  PointBoxTree tree;
  tree.points = points;
  // A node holds its box, its point and its two children, with -1 for none. The root leads to leaf
  // 1 (point 0) and to inner node 2, whose leaves 3 and 4 hold points 1 and 2, only 0.001 apart.
  tree.nodes = {{{0, 5, 0, 5.001f}, -1, 1, 2}, {{}, 0, -1, -1}, {{5, 5, 5, 5.001f}, -1, 3, 4},
                {{}, 1, -1, -1}, {{}, 2, -1, -1}};
  EXPECT_EQ(pointTreeLookup(&tree, 0, {0.002f, 0}), 0);
  EXPECT_EQ(pointTreeLookup(&tree, 0, {9, 9}), -1);  // outside the root's box
  tree.hits[0] = -1;
  EXPECT_EQ(pointTreeLookup(&tree, 0, {5, 5}), 1);
  EXPECT_EQ(tree.hits[1], -1);  // the first hit ends the search
  tree.allHits = true;
  // Emptied again so that the hits read below come from this search. Both close points now match
  // (5, 5), so they fill slots 0 and 1 in tree order, while the return value is still the first.
  tree.hits[0] = -1;
  EXPECT_EQ(pointTreeLookup(&tree, 0, {5, 5}), 1);
  EXPECT_EQ(tree.hits[0], 1);
  EXPECT_EQ(tree.hits[1], 2);
}

TEST_F(SideWallDesigns, PicturesStillShownByTheScene) {
  engine::testing::TreeWorkspace tree;
  newScene3D(&tree.workspace.scene3d);
  SceneDesign* design = newDesign3D();
  design->section = tree.addSection("D1", 100);
  appendSceneDesign(&tree.workspace, design);
  engine::ItemTreeNode* prints = tree.addSection("PR", 5, design->section);
  engine::ImageItem* shown = testing::picture();
  shown->number = 100;
  // The tree holds this picture from here on, below the design's own section. The other picture is
  // never added, so the scene does not show it and the test has to free it itself.
  tree.add(shown, prints);
  engine::ImageItem* other = testing::picture();
  EXPECT_TRUE(isImageUsedIn3D(&tree.workspace, shown));
  EXPECT_FALSE(isImageUsedIn3D(&tree.workspace, other));
  EXPECT_FALSE(isImageUsedIn3D(nullptr, shown));
  engine::freeImageItemAndData(other);
}

}  // namespace side_walls_test
}  // namespace
}  // namespace fold
