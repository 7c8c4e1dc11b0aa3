// Weld groups found from the faces' edge tables, and the face meshes welded
// through them.
#include "fold/mesh/mesh_welding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/fold_check.h"
#include "fold/model/weld_groups.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace mesh_welding_test {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

struct Corner {
  Point2D point;
  int16_t secondFold;  // -1: an entry on one fold only
};

// A design whose faces carry edge tables and display nodes; the nodes and
// tessellations are the renderer's records, released here.
class MeshWelding : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(3);
    design->built = 1;
    design->caliper = 0.5f;
    scene().thickMode = 0;
  }
  void TearDown() override {
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (!face->displayNode) continue;
      freeFaceTessellation(&face->displayNode->tessellation);
      freeFaceDisplayNode(fold::DisplayReleaseServices{}, &face->displayNode);
    }
  }

  Face* faceAt(int n) { return getNthFace(design->faces, n); }

  // The face's table: one entry per corner, on the design's first fold and
  // (when asked) its second; point i is vertex i.
  void giveTable(Face* face, const std::vector<Corner>& corners) {
    FaceEdgeTable* table = newFaceEdgeTable(int32_t(corners.size()), int32_t(corners.size()), 2);
    table->folds[0] = foldAt(design, 1);
    table->folds[1] = foldAt(design, 2);
    table->owner = design;
    for (size_t i = 0; i < corners.size(); ++i) {
      table->points[i] = corners[i].point;
      table->entries[i].pointIndex = int32_t(i);
      table->entries[i].foldIndex = 0;
      table->entries[i].secondFoldIndex = corners[i].secondFold;
    }
    face->edgeTable = table;
  }
  // The face's display node with its front vertices and, as many again, its
  // back vertices 1 below.
  void giveVertices(Face* face, const std::vector<Point3D>& front) {
    FaceDisplayNode* node = newFaceDisplayNode();
    node->tessellation = newFaceTessellation();
    const int16_t n = int16_t(front.size());
    node->tessellation->pointsPerLayer = n;
    node->tessellation->vertexCount = int16_t(2 * n);
    node->vertices = newArray<float>(size_t(6 * n));
    for (int16_t i = 0; i < n; ++i) {
      const Point3D& p = front[size_t(i)];
      const float xyz[] = {p.x, p.y, p.z, p.x, p.y, p.z - 1};
      for (int k = 0; k < 3; ++k) {
        node->vertices[3 * i + k] = xyz[k];
        node->vertices[3 * (i + n) + k] = xyz[3 + k];
      }
    }
    face->displayNode = node;
  }
  Point3D world(Face* face, int vertex, bool back = false) {
    const FaceDisplayNode* node = face->displayNode;
    const int at = back ? vertex + surfaceVertexCount(*node) : vertex;
    Point3D p{node->vertices[3 * at], node->vertices[3 * at + 1], node->vertices[3 * at + 2]};
    engine::transformPoint3D(p, face->frame, &p);
    return p;
  }

  SceneDesign* design = nullptr;
};

// Three faces meet at the corner (1, 1); the third face is turned a quarter
// about z and moved, so its vertex is stored in its own space.
TEST_F(MeshWelding, ThreeFacesMeetingAtACornerEndAtOnePoint) {
  for (int n = 1; n <= 3; ++n) giveTable(faceAt(n), {{{1, 1}, 1}, {{0, 0}, -1}});
  faceAt(3)->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  faceAt(3)->frame.translation = {2, 0, 0};
  giveVertices(faceAt(1), {{1, 1, 0}, {0, 0, 0}});
  giveVertices(faceAt(2), {{1.01f, 1, 0}, {5, 5, 0}});
  // (x, y) maps to (2 - y, x): (1, 1.01) lands at (0.99, 1).
  giveVertices(faceAt(3), {{1, 1.01f, 0.01f}, {0, 0, 0}});
  buildWeldGroups(design);
  EXPECT_EQ(design->weldState, kWeldGroupsBuilt);
  ASSERT_EQ(design->vertexWeldCount, 1);
  EXPECT_EQ(design->weldGroups[0].memberCount, 3);
  weldFaceVertices(ws(), design);
  const Point3D mean{1.0f, 1.0f, 0.01f / 3};
  for (int n = 1; n <= 3; ++n) testkit::expectNear(world(faceAt(n), 0), mean, testkit::kRoundingTolerance);
  testkit::expectNear(world(faceAt(2), 1), {5, 5, 0}, testkit::kRoundingTolerance);  // not in a group
  // Thin display: the back vertices stay.
  testkit::expectNear(world(faceAt(2), 0, true), {1.01f, 1, -1}, testkit::kRoundingTolerance);
}

TEST_F(MeshWelding, AVertexTooFarAwayStaysButCountsInTheMean) {
  for (int n = 1; n <= 3; ++n) giveTable(faceAt(n), {{{1, 1}, 1}});
  // Caliper 0.5: the limit is 1.25. The third vertex lies 3 above the
  // others: the mean is 1, which the two move to (by 1), while the third
  // would move by 2 and stays.
  giveVertices(faceAt(1), {{1, 1, 0}});
  giveVertices(faceAt(2), {{1, 1, 0}});
  giveVertices(faceAt(3), {{1, 1, 3}});
  buildWeldGroups(design);
  weldFaceVertices(ws(), design);
  testkit::expectNear(world(faceAt(1), 0), {1, 1, 1}, testkit::kRoundingTolerance);
  testkit::expectNear(world(faceAt(2), 0), {1, 1, 1}, testkit::kRoundingTolerance);
  testkit::expectNear(world(faceAt(3), 0), {1, 1, 3}, testkit::kRoundingTolerance);
}

TEST_F(MeshWelding, BackVerticesWeldOnlyOnAThickBoardShownThick) {
  struct Case {
    const char* name;
    int16_t thickMode;
    float caliper;
    bool backWelded;
  };
  const Case cases[] = {{"thick board shown thick", 1, 0.5f, true},
                        {"board of 0.1", 1, 0.1f, false},
                        {"thickness not shown", 0, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().thickMode = c.thickMode;
    design->caliper = c.caliper;
    for (int n = 1; n <= 2; ++n) {
      Face* face = faceAt(n);
      freeFaceEdgeTable(&face->edgeTable);
      if (face->displayNode) {
        freeFaceTessellation(&face->displayNode->tessellation);
        freeFaceDisplayNode(fold::DisplayReleaseServices{}, &face->displayNode);
      }
      giveTable(face, {{{1, 1}, 1}});
    }
    giveVertices(faceAt(1), {{1, 1, 0}});
    giveVertices(faceAt(2), {{1.1f, 1, 0}});
    buildWeldGroups(design);
    weldFaceVertices(ws(), design);
    testkit::expectNear(world(faceAt(2), 0), {1.05f, 1, 0}, testkit::kRoundingTolerance);
    testkit::expectNear(world(faceAt(2), 0, true),
                        c.backWelded ? Point3D{1.05f, 1, -1} : Point3D{1.1f, 1, -1},
                        testkit::kRoundingTolerance);
  }
}

TEST_F(MeshWelding, NothingMovesInADesignNotBuilt) {
  for (int n = 1; n <= 2; ++n) giveTable(faceAt(n), {{{1, 1}, 1}});
  giveVertices(faceAt(1), {{1, 1, 0}});
  giveVertices(faceAt(2), {{1.1f, 1, 0}});
  buildWeldGroups(design);
  design->built = 0;
  weldFaceVertices(ws(), design);
  testkit::expectNear(world(faceAt(2), 0), {1.1f, 1, 0}, testkit::kRoundingTolerance);
}

TEST_F(MeshWelding, FoldsOutOfTheWalkMakeNoVertexGroups) {
  for (int n = 1; n <= 3; ++n) giveTable(faceAt(n), {{{1, 1}, 1}});
  for (Fold* f = design->folds; f; f = f->nextFold) f->broken = 1;
  buildWeldGroups(design);
  EXPECT_EQ(design->vertexWeldCount, 0);
  EXPECT_EQ(design->weldGroupCount, 0);
  EXPECT_EQ(design->weldState, kWeldGroupsBuilt);
  // A design without folds gets none at all.
  freeFoldList(&design->folds);
  design->foldOrder = nullptr;
  buildWeldGroups(design);
  EXPECT_EQ(design->weldState, 0);
}

TEST_F(MeshWelding, TheNarrowerFaceOfABridgeFoldSnapsOntoTheOther) {
  // Fold 1 is a bridge between faces 1 and 2; face 2 (from x = 1) is made
  // narrower, and its bridge line runs along x = 1.
  Fold* bridge = foldAt(design, 1);
  bridge->lineItems = engine::makeLine({1, 0}, {1, 1});
  bridge->lineItems->typeCode = 101;
  Face* narrow = faceAt(2);
  engine::Item* outline = engine::makeLine({1, 0}, {1, 1});
  outline->typeCode = 101;
  outline->next = engine::makeLine({1, 1}, {1.5f, 1});
  narrow->outline = outline;
  giveTable(faceAt(1), {{{0, 0}, -1}, {{1, 1}, -1}});
  giveTable(narrow, {{{1, 1}, -1}, {{1.5f, 1}, -1}});
  giveVertices(faceAt(1), {{0, 0, 0}, {1, 1, 0}});
  giveVertices(narrow, {{1, 1.02f, 0}, {1.5f, 1, 0}});
  buildWeldGroups(design);
  ASSERT_EQ(design->weldGroupCount, 1);
  EXPECT_EQ(design->vertexWeldCount, 0);
  const WeldGroup& pair = design->weldGroups[0];
  EXPECT_EQ(pair.members[0].face, faceAt(1));
  EXPECT_EQ(pair.members[0].index, 1);
  EXPECT_EQ(pair.members[1].face, narrow);
  EXPECT_EQ(pair.members[1].index, 0);
  weldFaceVertices(ws(), design);
  testkit::expectNear(world(narrow, 0), {1, 1, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(world(faceAt(1), 1), {1, 1, 0}, testkit::kRoundingTolerance);  // the target stays
  engine::freeItemList(&narrow->outline);
}

TEST_F(MeshWelding, AVertexNamedTwiceMovesOnce) {
  // Face 1 has two entries at the corner on its one vertex 0: the mean
  // counts the three members, and the shared vertex moves there once (not
  // twice past it).
  giveTable(faceAt(1), {{{1, 1}, 1}, {{1, 1}, 1}});
  faceAt(1)->edgeTable->entries[1].pointIndex = 0;
  giveTable(faceAt(2), {{{1, 1}, 1}});
  giveVertices(faceAt(1), {{1, 1, 0}, {9, 9, 0}});
  giveVertices(faceAt(2), {{1, 1, 0.3f}});
  buildWeldGroups(design);
  ASSERT_EQ(design->weldGroups[0].memberCount, 3);
  weldFaceVertices(ws(), design);
  testkit::expectNear(world(faceAt(1), 0), {1, 1, 0.1f}, testkit::kRoundingTolerance);
  testkit::expectNear(world(faceAt(2), 0), {1, 1, 0.1f}, testkit::kRoundingTolerance);
}

TEST_F(MeshWelding, AMemberBeyondItsMeshIsAFault) {
  for (int n = 1; n <= 2; ++n) giveTable(faceAt(n), {{{1, 1}, 1}, {{2, 2}, -1}});
  giveVertices(faceAt(1), {{1, 1, 0}, {2, 2, 0}});
  giveVertices(faceAt(2), {{1, 1, 0}});  // its entry's point 0 is fine, but:
  faceAt(2)->edgeTable->entries[0].pointIndex = 1;
  faceAt(2)->edgeTable->points[1] = {1, 1};
  buildWeldGroups(design);
  EXPECT_THROW(weldFaceVertices(ws(), design), FoldFault);
}

}  // namespace mesh_welding_test
}  // namespace
}  // namespace fold
