// Buffers made from computed geometry: a face drawn region by region for
// the alternative edge method (one index buffer a region, the back and the
// side bands for a face with two surfaces), and a dimension's triangles
// with the cap on their count.
#include "render/designs/design_buffers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/buffers/vertex_buffers.h"
#include "render/meshes/face_edge_data.h"
#include "render/state/render_state.h"
#include "testkit/geometry_kit.h"
#include "tests/pal/gl/gl_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace design_buffers_test {

// Faces are put together by hand, with their tessellation, vertices and regions, so the tests
// reach the buffer code without a mesher. The dimension test makes no face and uses just the scene
// and the render state.
class DesignBuffers : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    fold::newScene3D(&scene3d);
    scene = fold::sceneOf(scene3d);
  }
  void TearDown() override {
    if (node) {
      // The edge data and the tessellation hang from the node, so they are released before the
      // node that leads to them.
      freeFaceEdgeData(state, &node->edgeData);
      fold::freeFaceTessellation(&node->tessellation);
      fold::freeFaceDisplayNode(render::foldDisplayServices(), &node);
    }
    face.displayNode = nullptr;
    // The face is a member of the fixture and not a listed record, so the design lets go of it
    // before either is destroyed.
    design.faces = nullptr;
    engine::freeScene3D(&scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  // Two squares side by side as two regions; two triangles each; with
  // `twoSided` a second surface behind the first.
  void twoRegionFace(bool twoSided) {
    node = fold::newFaceDisplayNode();
    node->tessellation = fold::newFaceTessellation();
    node->edgeData = new FaceEdgeData();
    fold::FaceTessellation& t = *node->tessellation;
    const engine::Point2D points[6] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    // The first two triangles fill the left square and the last two the right. None crosses the
    // shared side from point 1 to point 4, so each belongs to a single region.
    const std::int32_t triangles[12] = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
    t.points = fold::newArray<engine::Point2D>(6);
    std::copy(points, points + 6, t.points);
    t.triangles = fold::newArray<std::int32_t>(12);
    std::copy(triangles, triangles + 12, t.triangles);
    t.pointsPerLayer = 6;
    // The second surface repeats the six positions, so vertex i + 6 lies behind vertex i. The
    // triangles are given for one surface only.
    t.vertexCount = twoSided ? 12 : 6;
    t.triangleCount = 4;
    node->vertices = fold::newArray<float>(3 * size_t(t.vertexCount));
    node->normals = fold::newArray<float>(3 * size_t(t.vertexCount));
    for (int i = 0; i < t.vertexCount; ++i) {
      node->vertices[3 * i] = points[i % 6].x;
      node->vertices[3 * i + 1] = points[i % 6].y;
      node->normals[3 * i + 2] = 1.0f;
    }
    FaceEdgeData& data = *node->edgeData;
    for (engine::Item* outline : {testkit::rectangle(0, 0, 10, 10, testkit::kMadeLineType),
                                  testkit::rectangle(10, 0, 20, 10, testkit::kMadeLineType)}) {
      data.mainRegions.push_back(EdgeRegion{});
      // The region takes ownership of its outline. The order of the regions is also the order of
      // their index buffers in pieces.
      data.mainRegions.back().outline.reset(outline);
    }
    data.outline = nullptr;
    // The ring has points at (10, 0) and (10, 10), where the regions meet, so that every ring edge
    // borders one region and not both.
    const engine::Point2D ring[6] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    for (int i = 0; i < 6; ++i) engine::appendItem(&data.outline, engine::makeLine(ring[i], ring[(i + 1) % 6]));
    face.displayNode = node;
    design.faces = &face;
  }
  std::vector<int> triangleCounts() const {
    std::vector<int> out;
    for (const VertexBufferPair& p : node->edgeData->pieces) out.push_back(p.triangleCount);
    return out;
  }

  engine::Scene3DCore* scene3d = nullptr;
  fold::Scene3D* scene = nullptr;
  RenderState state{};
  fold::FaceDisplayNode* node = nullptr;
  fold::Face face;
  fold::SceneDesign design;
};

TEST_F(DesignBuffers, AOneSidedFaceGetsOneIndexBufferARegionAndNoBands) {
  twoRegionFace(false);
  makeFaceEdgeVertexBuffers(state, *scene, &design);
  EXPECT_EQ(triangleCounts(), (std::vector<int>{2, 2}));
  EXPECT_NE(node->edgeData->vertices.vertexData, 0u);
  EXPECT_EQ(node->edgeData->vertices.vertexCount, 6u);
  // The buffer's name is kept to show that a second call leaves an existing buffer alone.
  const std::uint64_t made = node->edgeData->pieces[0].indexData;
  makeFaceEdgeVertexBuffers(state, *scene, &design);  // nothing missing: nothing made again
  EXPECT_EQ(node->edgeData->pieces[0].indexData, made);
  EXPECT_EQ(scene->renderOutOfMemory, 0);
}

TEST_F(DesignBuffers, ATwoSidedFaceAddsItsBackAndASideBandPerOutlinePiece) {
  twoRegionFace(true);
  makeFaceEdgeVertexBuffers(state, *scene, &design);
  // Regions 0 and 1, their backs, then six pieces (every outline edge ends
  // at a corner or a change of region), each one edge of two triangles.
  EXPECT_EQ(node->edgeData->cornerCount, 6);
  // Two regions, two backs and six side pieces make ten index buffers of two triangles. The six
  // corners are the outline's four and the two points where the region changes.
  EXPECT_EQ(triangleCounts(), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(node->edgeData->vertices.vertexCount, 12u);
}

// Three vertices make a triangle, so 9003 would give 3001: the indices stop at 3000 and invalid
// input is reported, though all 9003 vertices are kept. Exactly 9000 is still within the limit.
TEST_F(DesignBuffers, ADimensionIndexesAtMostThreeThousandTriangles) {
  struct Case {
    std::uint32_t vertices;
    std::int32_t triangles;
    bool invalid;
  } const cases[] = {{6, 2, false}, {9003, 3000, true}, {9000, 3000, false}};
  for (const Case& c : cases) {
    std::vector<float> positions(3 * size_t(c.vertices), 1.0f);
    std::vector<float> normals(3 * size_t(c.vertices), 0.0f);
    VertexBufferPair pair;
    // The report outlasts a call, so it is cleared to keep one case's status from showing up in
    // the next.
    clearRenderStatusReport();
    makeDimVBO(scene, positions.data(), normals.data(), c.vertices, &pair);
    EXPECT_EQ(pair.vertexCount, c.vertices);
    EXPECT_EQ(pair.triangleCount, c.triangles) << c.vertices;
    EXPECT_NE(pair.indexData, 0u);
    EXPECT_EQ(lastRenderStatusReport().status == kRenderInvalidInput, c.invalid) << c.vertices;
    freeVertexBufferPair(state, &pair);
  }
  VertexBufferPair none;
  clearRenderStatusReport();
  // Missing arrays are turned down with the same status, and no vertex buffer is made, so there is
  // nothing to free.
  makeDimVBO(scene, nullptr, nullptr, 6, &none);
  EXPECT_EQ(lastRenderStatusReport().status, kRenderInvalidInput);
  EXPECT_EQ(none.vertexData, 0u);
}

}  // namespace design_buffers_test
}  // namespace
}  // namespace render
