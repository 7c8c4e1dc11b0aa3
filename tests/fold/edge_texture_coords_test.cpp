// Texture coordinates of the cut edges of a thick face: u along the outline
// in texture lengths, quad after quad with points of their own, v through
// the board; the edge vertex count and the spans' wrap.
#include "fold/mesh/edge_texture_coords.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {

// A design of one rectangular face of cut lines, 10 x 4, caliper 2.
struct ThickFace {
  ThickFace() : design(newDesign3D()) {
    const engine::Point2D p[4] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    engine::Item** slot = &outline;
    for (int i = 0; i < 4; ++i) {
      engine::LineItem* line = engine::makeLine(p[i], p[(i + 1) % 4]);
      line->typeCode = 1;
      *slot = line;
      slot = &line->next;
    }
    Face* face = testing::appendNewFace(&design->faces);
    face->outline = outline;
    design->caliper = 2.0f;
    FaceNodeOptions options;
    options.showThickness = true;
    node = getFaceDisplayNode(design, design, face, options);
  }
  ~ThickFace() {
    freeFaceDisplayData(design, design);
    engine::freeItemList(&design->faces->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
  engine::Item* outline = nullptr;
  FaceDisplayNode* node = nullptr;
};

TEST(EdgeTextureCoords, EachEdgeQuadRunsOnAlongTheOutlineOnBothSurfaces) {
  ThickFace f;
  ASSERT_NE(f.node, nullptr);
  ASSERT_EQ(faceEdgeVertexCount(*f.node->tessellation), 8);  // 4 quads, 2 points each
  f.design->edgeTextureLength = 4.0f;
  std::vector<float> coords(2 * 2 * 8 + 4, -1.0f);  // one pair before, one after
  fillEdgeQuadTextureCoords(f.design, f.node, 1, coords.data());
  EXPECT_EQ(coords[0], -1.0f);
  EXPECT_EQ(coords[coords.size() - 1], -1.0f);
  // The outline's lengths 10, 4, 10, 4 in texture lengths of 4.
  const float u[8] = {0.0f, 2.5f, 2.5f, 3.5f, 3.5f, 6.0f, 6.0f, 7.0f};
  for (int i = 0; i < 8; ++i) {
    const float* first = &coords[2 * (1 + i)];
    const float* second = &coords[2 * (1 + 8 + i)];
    EXPECT_FLOAT_EQ(first[0], u[i]) << i;
    EXPECT_FLOAT_EQ(first[1], 1.0f) << i;
    EXPECT_FLOAT_EQ(second[0], u[i]) << i;
    EXPECT_FLOAT_EQ(second[1], 0.0f) << i;
  }
}

TEST(EdgeTextureCoords, SpansWrapAndDegenerateEdges) {
  ThickFace f;
  ASSERT_NE(f.node, nullptr);
  const FaceTessellation& t = *f.node->tessellation;
  f.design->edgeTextureLength = 10.0f / 2.3f;  // the second edge starts 2.3 lengths on
  float u0 = 0.0f, u1 = 0.0f;
  EXPECT_FALSE(edgeTextureSpan(f.design, t, 1, 2, true, &u0, &u1));
  EXPECT_NEAR(u0, 0.3f, 1e-5f);
  EXPECT_NEAR(u1, 0.3f + 4.0f * 2.3f / 10.0f, 1e-5f);
  // A number of the second surface stands for the same outline point.
  EXPECT_FALSE(edgeTextureSpan(f.design, t, 1 + t.pointsPerLayer, 2, false, &u0, &u1));
  EXPECT_NEAR(u0, 2.3f, 1e-5f);
  EXPECT_TRUE(edgeTextureSpan(f.design, t, 1, 1, false, &u0, &u1));
  EXPECT_EQ(u0, 0.0f);
  EXPECT_EQ(u1, 0.0004f);
}

TEST(EdgeTextureCoords, OneSurfaceHasNoEdgesAndFlutesComeFromTheBoard) {
  ThickFace f;
  FaceTessellation flat{};
  flat.vertexCount = flat.pointsPerLayer = 4;
  EXPECT_EQ(faceEdgeVertexCount(flat), 0);
  EXPECT_FALSE(boardHasFlutes(f.design));
  f.design->fluteName = "B";
  EXPECT_TRUE(boardHasFlutes(f.design));
  f.design->fluteName.clear();
  f.design->fluteLayers = {{6.0f, 2.4f}};
  EXPECT_TRUE(boardHasFlutes(f.design));
  EXPECT_FLOAT_EQ(edgeTextureLength(f.design), 6.0f);  // no length of its own: the layers' repeat
}

}  // namespace
}  // namespace fold
