// The release of the renderer's display data: a node's display list goes
// before its other records, and the context wrappers act only for the
// workspace whose data the context holds.
#include "render/textures/display_data_release.h"

#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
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

}  // namespace
}  // namespace render
