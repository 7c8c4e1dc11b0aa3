// The release of the renderer's display data: a node's display list goes
// before its other records, and the context wrappers act only for the
// workspace whose data the context holds.
#include "render/textures/display_data_release.h"

#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
#include "fold/model/record_lists.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_state.h"
#include "render/state/render_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {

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
  engine::EngineContext owner;
  engine::EngineContext other;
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
  engine::EngineContext ws;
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

}  // namespace
}  // namespace render
