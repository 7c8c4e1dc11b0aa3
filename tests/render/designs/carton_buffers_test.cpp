// A design drawn as one carton: one vertex buffer a side and one for the
// board edges in the design's frame, the inside taken from the outside
// turned over for a face shown as one surface, textures while they are
// shown, and everything released with the carton.
#include "render/designs/carton_buffers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "render/designs/display_buffers.h"
#include "render/state/render_state.h"
#include "tests/fold/model_fixture.h"
#include "tests/pal/gl/gl_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace carton_buffers_test {

class CartonBuffersTest : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    design->caliper = 2.0f;
    face = fold::testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
      engine::LineItem* line = engine::makeLine(p[i], p[(i + 1) % 4]);
      line->typeCode = 1;
      engine::appendItem(&face->outline, line);
    }
  }
  void TearDown() override {
    if (design) {
      freeCartonData(state, design);
      fold::freeFaceDisplayData(render::foldDisplayServices(), design, design);
      engine::freeItemList(&face->outline);
      if (design->corrugationImage) engine::freeImageItemAndData(design->corrugationImage);
      fold::freeDesignList(design, fold::kFreeDesignsOnly);
    }
    engine::freeScene3D(&ws.scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  void node(bool thick) {
    fold::FaceNodeOptions options;
    options.showThickness = thick;
    ASSERT_NE(fold::getFaceDisplayNode(design, design, face, options), nullptr);
  }
  const CartonBuffers& vertices() const { return *design->displayNode->buffers; }
  const CartonBuffers& indices() const { return *design->textures->indexBuffers; }

  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  RenderState state{};
};

TEST_F(CartonBuffersTest, AThickFaceGivesBothSurfacesAndItsEdges) {
  node(true);
  design->fluteName = "B";
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(vertices().outside.vertexCount, 4u);
  EXPECT_EQ(vertices().inside.vertexCount, 4u);
  EXPECT_EQ(indices().outside.triangleCount, 2);
  EXPECT_EQ(indices().inside.triangleCount, 2);
  // Four side walls meeting at corners, two points of their own a surface:
  // 16 vertices, 8 triangles, textured from the corrugation picture.
  EXPECT_EQ(design->textures->edgeVertexCount, 8u);
  EXPECT_EQ(vertices().edge.vertexCount, 16u);
  EXPECT_EQ(indices().edge.triangleCount, 8);
  EXPECT_EQ(vertices().edge.kind, kTexturedPair);
  EXPECT_NE(design->corrugationImage, nullptr);
  EXPECT_EQ(scene->renderOutOfMemory, 0);
  EXPECT_NE(design->textures->slots[fold::kEdgeSlot].texture, nullptr);
  EXPECT_EQ(vertices().outside.kind, kUntexturedPair) << "no print";
  const std::uint64_t made = vertices().outside.vertexData;
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(vertices().outside.vertexData, made) << "only what is missing is made";
}

TEST_F(CartonBuffersTest, OneSurfaceIsTurnedOverForTheInside) {
  node(false);
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(vertices().inside.vertexCount, 4u);
  EXPECT_EQ(indices().inside.triangleCount, 2);
  EXPECT_EQ(vertices().edge.vertexData, 0u) << "no edges without the thickness";

  fold::SceneDesign* copy = fold::newDesign3D();
  copy->masterDesign = design;
  copy->faces = nullptr;
  EXPECT_FALSE(makeCartonVertexBuffers(state, &ws, *scene, 1, copy)) << "nothing to draw";
  freeCartonData(state, copy);
  fold::freeDesignList(copy, fold::kFreeDesignsOnly);
}

TEST_F(CartonBuffersTest, TheEdgeBandIsMadeOutsideEdgePasses) {
  node(false);
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(vertices().glue.vertexData, 0u) << "no band";
  // A band of one triangle on the node and in the set.
  fold::DesignDisplayNode* n = design->displayNode;
  n->bandCount = 3;
  n->bandVertices = fold::newArray<float>(9);
  n->bandNormals = fold::newArray<float>(9);
  n->hasEdgeBand = 1;
  for (int i = 0; i < 3; ++i) {
    n->bandVertices[3 * i + i] = 1.0f;
    n->bandNormals[3 * i + 2] = 1.0f;
  }
  auto band = std::make_unique<fold::EdgeBand>();
  band->triangles = {{0, 1, 2}};
  band->vertexCount = 3;
  design->textures->edgeBand = std::move(band);
  design->textures->hasEdgeBand = 1;

  scene->makingEdgesBitmap = 1;
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(vertices().glue.vertexData, 0u) << "not while an edge pass draws";
  scene->makingEdgesBitmap = 0;
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_NE(vertices().glue.vertexData, 0u);
  EXPECT_EQ(vertices().glue.vertexCount, 3u);
  EXPECT_EQ(vertices().glue.kind, kUntexturedPair);
  EXPECT_EQ(indices().glue.triangleCount, 1);
}

TEST_F(CartonBuffersTest, ADesignWithAnEdgeProfileGetsItsBandSweptAlongItsBandedEdges) {
  node(false);
  // The bottom edge is an edge band; the profile a square of side 0.5 with
  // its corners kept apart.
  face->outline->typeCode = 261;
  const engine::Point2D p[4] = {{-0.5f, -0.25f}, {0.0f, -0.25f}, {0.0f, 0.25f}, {-0.5f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    engine::LineItem* line = engine::makeLine(p[i], p[(i + 1) % 4]);
    line->marker = 1;
    engine::appendItem(&design->edgeProfile, line);
  }
  scene->makingEdgesBitmap = 1;
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  EXPECT_EQ(design->displayNode->bandVertices, nullptr) << "not made during an edge pass";
  scene->makingEdgesBitmap = 0;
  ASSERT_TRUE(makeCartonVertexBuffers(state, &ws, *scene, 1, design));
  // Two sections of eight profile points along the one banded line and two
  // caps of four: 24 vertices; four sides of two triangles, two caps of two.
  ASSERT_NE(design->textures->edgeBand, nullptr);
  EXPECT_EQ(design->textures->hasEdgeBand, 1);
  EXPECT_EQ(design->displayNode->bandCount, 24);
  EXPECT_EQ(vertices().glue.vertexCount, 24u);
  EXPECT_EQ(indices().glue.triangleCount, 12);
}

}  // namespace carton_buffers_test
}  // namespace
}  // namespace render
