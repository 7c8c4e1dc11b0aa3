// The snap candidate under the cursor, on a board with a tab 20 wide and 15
// deep out of its bottom edge (x 40 to 60, y 0 to -15), seen from a camera
// looking straight down at 10 pixels a millimetre: the tab's middle (50,
// -7.5) lies at pixel (600, 175), worked by hand from the camera below.
#include "fold/mating/snap_candidate_pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/mating/snap_state.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace snap_candidate_pick_test {

engine::Camera topDown() {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 2.0f * std::atan(0.1f);
  camera.perspectiveOn = 0;
  camera.eye = {0.0f, 0.0f, 100.0f};
  // World x to the right, y up the picture, z towards the eye: pixel
  // (100 + 10 x, 100 - 10 y).
  camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  camera.viewFrame.translation = {0.0f, 100.0f, 0.0f};
  return camera;
}

class SnapCandidatePick : public testing::SceneFixture {
 protected:
  ~SnapCandidatePick() override {
    for (Board& b : boards_) {
      b.face->displayNode = nullptr;
      b.face->outline = nullptr;
      b.face->outlineSection = nullptr;
      freeFaceDisplayNode(fold::DisplayReleaseServices{}, &b.node);
      engine::freeItemTree(&b.section);
      engine::freeItemList(&b.outline);
    }
  }
  struct Board {
    SceneDesign* design = nullptr;
    Face* face = nullptr;
    FaceDisplayNode* node = nullptr;
    engine::ItemTreeNode* section = nullptr;
    engine::Item* outline = nullptr;
  };
  // A tabbed board at height z; its display sphere round the middle of the
  // board with the radius.
  Board& board(float z, float radius = 80.0f, bool tabbed = true) {
    Board b;
    b.design = addDesign(1);
    b.design->caliper = 0.5f;
    b.face = b.design->faces;
    engine::setIdentity3D(&b.face->frame);
    b.face->frame.translation.z = z;
    b.outline = tabbed ? testing::polyline(
                             {{0, 0}, {40, 0}, {40, -15}, {60, -15}, {60, 0}, {100, 0}, {100, 50}, {0, 50}})
                       : testing::polyline({{0, -20}, {100, -20}, {100, 50}, {0, 50}});
    b.face->outline = b.outline;
    b.section = engine::newNamedSectionNode("OUTSIDE");
    EXPECT_TRUE(engine::insertNumberedItems(ws(), engine::copyItemListPtr(b.outline), b.section, 29900));
    b.face->outlineSection = b.section;
    b.node = newFaceDisplayNode();
    b.node->centre = {50.0f, 17.5f, 0.0f};
    b.node->radius = radius;
    b.face->displayNode = b.node;
    boards_.push_back(b);
    return boards_.back();
  }
  std::deque<Board> boards_;
  engine::Camera camera = topDown();
};

TEST_F(SnapCandidatePick, TheTabUnderTheCursorIsPicked) {
  Board& b = board(0.0f);
  SnapCandidate out;
  ASSERT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, b.design, b.face, &out), 1);
  EXPECT_EQ(out.kind, kSnapOutlineTab);
  EXPECT_EQ(out.face, b.face);
  EXPECT_NEAR(out.width, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(out.depth, 15.0f, testkit::kComputedTolerance);
  // Without a picked face nothing is tested for depth.
  ASSERT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, nullptr, nullptr, &out), 1);
  // Far from the tab on the board itself: nothing within the tolerance.
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 200, -200, 5.0f, b.design, b.face, &out), 0);
  EXPECT_EQ(out.design, nullptr);
}

TEST_F(SnapCandidatePick, AFaceWhoseSphereMissesTheCursorOffersNothing) {
  // A sphere of radius 1 round (50, 17.5) covers 12 pixels round (600, -75).
  Board& b = board(0.0f, 1.0f);
  SnapCandidate out;
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, b.design, b.face, &out), 0);
  b.node->centre = {50.0f, -7.5f, 0.0f};  // now round the tab
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, b.design, b.face, &out), 1);
  // A design shown by a solid model is passed over.
  SolidModel* model = reinterpret_cast<SolidModel*>(&b);
  b.design->solidModel = model;
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, b.design, b.face, &out), 0);
  b.design->solidModel = nullptr;
}

TEST_F(SnapCandidatePick, ACandidateBehindThePickedFaceIsHidden) {
  // A plain board (no candidates) over the tabbed one, picked. The depths
  // are the eye's distances to where the line of sight meets each plane; the
  // camera is parallel, so that line stands 50.56 off the eye at the tab's
  // middle: a gap g gives hypot(50.56, 90 + g) - hypot(50.56, 90), hidden
  // from 0.30 (half of caliper 0.5 plus 0.05) on: g = 0.34 gives 0.2966,
  // 0.345 gives 0.3009.
  Board& lower = board(0.0f);
  Board& upper = board(10.0f, 80.0f, false);
  SnapCandidate out;
  struct Case {
    float gap;
    int32_t expected;
  } cases[] = {{10.0f, 0}, {0.345f, 0}, {0.34f, 1}, {0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    lower.face->frame.translation.z = 10.0f - c.gap;
    EXPECT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, upper.design, upper.face, &out), c.expected);
  }
  // Two tabs at one place: the one nearer the eye scores better.
  Board& top = board(12.0f);
  ASSERT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, top.design, top.face, &out), 1);
  EXPECT_EQ(out.design, top.design);
}

TEST_F(SnapCandidatePick, TheSnapTablesCandidatesStandForTheDesigns) {
  Board& b = board(0.0f);
  SnapState* state = ensureSnapState(ws());
  ASSERT_NE(state, nullptr);
  // The table holds one made-up candidate of the design on this face: it is
  // the only one offered (the tab of the outline is not looked for).
  SnapCandidate hole;
  hole.design = b.design;
  hole.face = b.face;
  hole.kind = kSnapHookOrHole;
  hole.width = 10.0f;
  hole.width2 = 10.0f;
  hole.depth = 2.0f;
  hole.position = {20.0f, 20.0f};
  hole.direction = {0.0f, 1.0f};
  state->candidates[0] = hole;
  state->candidateCount = 1;
  SnapCandidate out;
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 600, 175, 5.0f, b.design, b.face, &out), 0);
  ASSERT_EQ(pickSnapCandidate(ws(), camera, 300, -100, 5.0f, b.design, b.face, &out), 1);  // (20, 20)
  EXPECT_EQ(out.kind, kSnapHookOrHole);
  // A candidate of the design on another face only: this face has none.
  int otherFace = 0;
  state->candidates[0].face = reinterpret_cast<Face*>(&otherFace);
  EXPECT_EQ(pickSnapCandidate(ws(), camera, 300, -100, 5.0f, b.design, b.face, &out), 0);
  freeSnapState(&scene());
}

}  // namespace snap_candidate_pick_test
}  // namespace
}  // namespace fold
