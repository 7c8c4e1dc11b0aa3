// The release of the renderer's display data: a node's display list goes
// before its other records, and the context wrappers act only for the
// workspace whose data the context holds.
#include "render/release/display_data_release.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/designs/bend_buffers.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/folded_carton.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace display_data_release_test {

class DisplayDataRelease : public pal_gl_test::GLTest {};

TEST_F(DisplayDataRelease, ANodeWithADisplayListLosesTheListAndKeepsItsOtherRecords) {
  RenderState state{};
  fold::FaceDisplayNode node{};
  node.displayList = pal::beginList();
  pal::endList();
  ASSERT_NE(node.displayList, 0u);
  const GLuint list = node.displayList;
  auto* marker = reinterpret_cast<FaceEdgeData*>(&node);  // never read: the release must leave it alone
  node.edgeData = marker;
  freeDisplayNodeGL(state, &node, true);
  EXPECT_EQ(node.displayList, 0u);
  EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(node.edgeData, marker);
  node.edgeData = nullptr;
  freeDisplayNodeGL(state, nullptr, false);  // nothing for no node
}

TEST_F(DisplayDataRelease, TheContextIsReleasedOnlyForTheWorkspaceWhoseDataItHolds) {
  RenderState state{};
  engine::EngineContext owner{engine::engineServices()};
  engine::EngineContext other{engine::engineServices()};
  state.contextWorkspace = &owner;
  releaseContextIfOwner(state, &other);
  EXPECT_EQ(state.contextWorkspace, &owner);
  releaseContextIfOwner(state, &owner);
  EXPECT_EQ(state.contextWorkspace, nullptr);
  releaseContextOf(state);  // nothing without an owner
  dropRenderContext(state);
  EXPECT_EQ(state.glContext, nullptr);
}

// The floor shadow: the designs' release lets go of its texture and keeps
// the image; the release of every texture frees the image too.
TEST_F(DisplayDataRelease, TheFloorShadowGoesWithTheTexturesOfTheScene) {
  RenderState state{};
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  fold::newScene3D(&ws.scene3d);
  fold::Scene3D* scene = fold::sceneOf(ws.scene3d);
  static int released = 0;
  released = 0;
  scene->shadow = fold::newBlock<fold::SceneShadowImage>();
  ASSERT_NE(scene->shadow, nullptr);
  scene->shadow->texture = &released;
  scene->shadow->releaseTexture = [](void*) { ++released; };
  freeDesignsDisplayData(state, &ws, false);
  EXPECT_EQ(released, 1);
  ASSERT_NE(scene->shadow, nullptr) << "the image stays";
  EXPECT_EQ(scene->shadow->texture, nullptr);
  freeAllSceneTextures(state, &ws);
  EXPECT_EQ(scene->shadow, nullptr);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

// Client arrays: the sanitizers see any of them left behind or freed twice.
void fill(VertexBufferPair* pair) {
  const std::array<RenderVertex, 3> vertices{};
  const std::array<std::uint16_t, 3> indices{0, 1, 2};
  setVertexBuffer2(pair, vertices.data(), indices.data(), false, 3, 3, nullptr, VertexStorage::kClientArrays);
  ASSERT_NE(pair->vertexData, 0u);
}

bool empty(const VertexBufferPair& pair) {
  return pair.vertexData == 0 && pair.indexData == 0;
}

class SceneBufferRelease : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    pal_gl_test::GLTest::SetUp();
    if (IsSkipped()) return;
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d, &foldDisplayServices());
    scene = fold::sceneOf(ws.scene3d);
  }
  void TearDown() override {
    if (scene) {
      engine::freeScene3D(&ws.scene3d);
      engine::releaseWorkspace(&ws);
    }
    pal_gl_test::GLTest::TearDown();
  }

  // Every holder of the scene with buffers, a dimension and a bend selection
  // node among them.
  void fillHolders() {
    scene->axisBuffers = new AxisIndicatorBuffers();
    for (auto& row : scene->axisBuffers->rows)
      for (VertexBufferPair& pair : row) fill(&pair);
    scene->rulerBuffers = new RulerBuffers();
    for (VertexBufferPair& pair : scene->rulerBuffers->pairs) fill(&pair);
    scene->foldHighlightTable = new FoldHighlightTable();
    scene->foldHighlightTable->entries.resize(3);
    for (FoldHighlightEntry& entry : scene->foldHighlightTable->entries)
      for (VertexBufferPair& pair : entry.pairs) fill(&pair);
    scene->foldHighlightCount = 2;
    scene->toolBuffers = new ToolBuffers();
    for (VertexBufferPair& pair : scene->toolBuffers->pairs) fill(&pair);
    scene->holeSelectionBuffers = new HoleSelectionBuffers();
    fill(&scene->holeSelectionBuffers->pair);
    scene->hardwareAnalysisBuffers = new HardwareAnalysisBuffers();
    for (VertexBufferPair& pair : scene->hardwareAnalysisBuffers->pairs) fill(&pair);
    scene->dimensions = fold::newDimension3D();
    scene->dimensions->buffers = new DimensionBuffers();
    fill(&scene->dimensions->buffers->pair);
    fold::BendSelectionEntry* node = fold::appendBendSelection(nullptr, nullptr, &scene->bendSelection);
    node->buffers = new BendBuffers();
    fill(&node->buffers->vertices);
    node->buffers->textures[0] = new Texture{2, 2, 0};
  }

  engine::EngineContext ws{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  RenderState state{};
};

// A scene freed with every holder filled lets go of each buffer and record
// once (a leak or a second free stops the sanitizers).
TEST_F(SceneBufferRelease, EveryHolderIsFreedOnceWithTheScene) {
  fillHolders();
  // An undo copy of the dimension does not take its buffers.
  fold::Dimension3D* copy = fold::copyDimension3D(*scene->dimensions);
  EXPECT_EQ(copy->buffers, nullptr);
  fold::freeDimensionList(render::foldDisplayServices(), &copy);
  // A node toggled out of the bend selection takes its display along.
  fold::SceneDesign* design = reinterpret_cast<fold::SceneDesign*>(&ws);  // only compared
  fold::Face* face = reinterpret_cast<fold::Face*>(&state);
  fold::toggleBendRegion(render::foldDisplayServices(), design, face, 1, &scene->bendSelection);
  fold::BendSelectionEntry* toggled = fold::findBendSelection(scene->bendSelection, face);
  ASSERT_NE(toggled, nullptr);
  toggled->buffers = new BendBuffers();
  fill(&toggled->buffers->vertices);
  fold::toggleBendRegion(render::foldDisplayServices(), design, face, 1, &scene->bendSelection);
  EXPECT_EQ(fold::findBendSelection(scene->bendSelection, face), nullptr);
}

// The scene's GL release: the axis, ruler and hardware analysis records go;
// the dimensions', the tool's and the hole selection's buffers are emptied
// with their records kept for the next draw; the bend-edit displays go.
// Freeing the scene of the workspace whose data the render context holds
// lets the context go; another workspace's scene leaves it alone.
TEST_F(SceneBufferRelease, TheContextGoesWithTheSceneOfItsWorkspace) {
  RenderState& shared = *getRenderState();
  engine::EngineContext other{engine::engineServices()};
  engine::constructWorkspace(&other);
  fold::newScene3D(&other.scene3d, &foldDisplayServices());
  shared.contextWorkspace = &ws;
  engine::freeScene3D(&other.scene3d);
  EXPECT_EQ(shared.contextWorkspace, &ws);
  engine::releaseWorkspace(&other);
  engine::freeScene3D(&ws.scene3d);
  EXPECT_EQ(shared.contextWorkspace, nullptr);
  shared.contextWorkspace = nullptr;
  scene = nullptr;
  engine::releaseWorkspace(&ws);
}

TEST_F(SceneBufferRelease, TheScenesGLDataEmptiesEachHolder) {
  fillHolders();
  freeSceneGLData(state, &ws);
  EXPECT_EQ(scene->axisBuffers, nullptr);
  EXPECT_EQ(scene->rulerBuffers, nullptr);
  ASSERT_NE(scene->hardwareAnalysisBuffers, nullptr);
  for (const VertexBufferPair& pair : scene->hardwareAnalysisBuffers->pairs) EXPECT_TRUE(empty(pair));
  ASSERT_NE(scene->dimensions->buffers, nullptr);
  EXPECT_TRUE(empty(scene->dimensions->buffers->pair));
  for (const VertexBufferPair& pair : scene->toolBuffers->pairs) EXPECT_TRUE(empty(pair));
  EXPECT_TRUE(empty(scene->holeSelectionBuffers->pair));
  EXPECT_EQ(scene->bendSelection->buffers, nullptr);
  // Fold highlights are the highlight code's to release: count 0, table gone.
  ASSERT_NE(scene->foldHighlightTable, nullptr);
  freeFoldHighlightBuffers(&ws);
  EXPECT_EQ(scene->foldHighlightCount, 0);
  EXPECT_EQ(scene->foldHighlightTable, nullptr);
  freeFoldHighlightBuffers(&ws);  // nothing the second time
  freeRulerBuffers(state, &ws);
}

TEST_F(SceneBufferRelease, TheHardwareAnalysisReleasesThePairsOfItsKind) {
  struct Case {
    int kind;
    std::vector<int> released;  // pair numbers from 1
  };
  const Case cases[] = {{0, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, {2, 3, 4, 5}},    {2, {6}},
                        {3, {1, 2, 3, 4, 5, 7, 8}},    {4, {2, 3, 4, 5, 6}}, {-1, {2, 3, 4, 5, 6}}};
  freeHardwareAnalysisBuffers(state, &ws, 0);  // nothing without the record
  scene->hardwareAnalysisBuffers = new HardwareAnalysisBuffers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (VertexBufferPair& pair : scene->hardwareAnalysisBuffers->pairs) {
      freeVertexBufferPair(state, &pair);
      fill(&pair);
    }
    freeHardwareAnalysisBuffers(state, &ws, c.kind);
    for (int n = 1; n <= kHardwareAnalysisPairs; ++n) {
      const bool released = std::find(c.released.begin(), c.released.end(), n) != c.released.end();
      EXPECT_EQ(empty(scene->hardwareAnalysisBuffers->pairs[n - 1]), released) << "pair " << n;
    }
  }
}

// A dimension without a vertex buffer is left alone; its record stays.
TEST_F(SceneBufferRelease, ADimensionWithoutAVertexBufferIsLeftAlone) {
  scene->dimensions = fold::newDimension3D();
  freeDimensionBuffers(state, scene->dimensions);  // no record
  scene->dimensions->buffers = new DimensionBuffers();
  scene->dimensions->buffers->pair.triangleCount = 4;
  freeAllDimensionBuffers(state, &ws);
  EXPECT_EQ(scene->dimensions->buffers->pair.triangleCount, 4);
  fill(&scene->dimensions->buffers->pair);
  freeAllDimensionBuffers(state, &ws);
  EXPECT_TRUE(empty(scene->dimensions->buffers->pair));
}

TEST_F(SceneBufferRelease, EdgeDisplayValuesAreCleared) {
  std::array<fold::SceneDesign*, 2> designs{fold::newDesign3D(), fold::newDesign3D()};
  for (fold::SceneDesign* d : designs) {
    d->edgeDisplayValue = 3;
    fold::appendSceneDesign(&ws, d);
  }
  clearEdgeDisplayValues(&ws);
  for (fold::SceneDesign* d : designs) EXPECT_EQ(d->edgeDisplayValue, 0);
  clearEdgeDisplayValues(nullptr);
}

// When a design's properties change, its faces' display nodes go only when
// it is drawn blended, its display switches say so, or the view draws
// everything transparent.
class DesignInvalidation : public FoldedCarton {};

TEST_F(DesignInvalidation, FaceNodesAreDroppedOnlyWhenTheDesignsLookNeedsIt) {
  struct Case {
    const char* name;
    float transparency;
    std::array<std::int16_t, 2> switches;
    std::int16_t viewTransparent;
    bool dropped;
  };
  const Case cases[] = {
      {"opaque, taking part in the face edges", 0.0f, {1, 0}, 0, false},
      {"just below blending", 0.09f, {1, 0}, 0, false},
      {"blended", 0.1f, {1, 0}, 0, true},
      {"kept out of the face edges", 0.0f, {1, 1}, 0, true},
      {"first switch clear", 0.0f, {0, 0}, 0, true},
      {"transparent view", 0.0f, {1, 0}, 1, true},
  };
  RenderState state{};
  fold::FaceNodeOptions options;
  options.showThickness = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      ASSERT_NE(fold::getFaceDisplayNode(scene->designs, design, face, options), nullptr);
    design->transparency = c.transparency;
    design->displaySwitches = c.switches;
    view.view3d.camera.transparencyMode = c.viewTransparent;
    invalidateDesignGL(state, &ws, &view, design, true);
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      EXPECT_EQ(face->displayNode == nullptr, c.dropped);
  }
  invalidateDesignGL(state, &ws, nullptr, nullptr, true);
}

}  // namespace display_data_release_test
}  // namespace
}  // namespace render
