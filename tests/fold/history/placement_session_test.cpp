// Ending the pending placement of the erect and hardware tools: an
// unfinished placement puts its designs back where they stood, a finished
// one leaves them; either way the record goes and the placement mode is
// cleared.
#include "fold/history/placement_session.h"

#include <gtest/gtest.h>

#include "engine/base/frame3d.h"
#include "fold/model/pending_placement.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_moves.h"
#include "fold/undo/design_placements.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace placement_session_test {

class PlacementSession : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(2);
  }
  // A placement of the design as it stands, in mode 2; then the tool turns
  // it a quarter about z (x onto -y) and moves it by (7, -3, 2).
  void placeAndMove(bool finished) {
    auto* placement = new PendingPlacement;
    placement->before = newSnapshot();
    ASSERT_FALSE(recordDesignPlacement(ws(), placement->before, design));
    placement->finished = finished;
    scene().pendingPlacement = placement;
    scene().toolPlacementMode = 2;
    engine::Frame3D move;
    move.rotation = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    move.translation = {7, -3, 2};
    transformDesign3D(move, design);
  }
  // The second face's corner (1, 1) in the scene.
  engine::Point3D corner() {
    engine::Point3D p;
    engine::transformPoint3D({1, 1, 0}, design->faces->nextFace->frame, &p);
    return p;
  }
  SceneDesign* design = nullptr;
};

TEST_F(PlacementSession, AnUnfinishedPlacementPutsItsDesignsBack) {
  placeAndMove(false);
  // By hand: (1, 1, 0) turned is (1, -1, 0), moved (8, -4, 2).
  EXPECT_NEAR(corner().x, 8, 1e-4);
  EXPECT_NEAR(corner().y, -4, 1e-4);
  EXPECT_NEAR(corner().z, 2, 1e-4);
  endPlacementSession(ws());
  EXPECT_NEAR(corner().x, 1, 1e-4);
  EXPECT_NEAR(corner().y, 1, 1e-4);
  EXPECT_NEAR(corner().z, 0, 1e-4);
  EXPECT_EQ(scene().pendingPlacement, nullptr);
  EXPECT_EQ(scene().toolPlacementMode, 0);
}

TEST_F(PlacementSession, AFinishedPlacementLeavesThemAndAnyEndClearsTheMode) {
  placeAndMove(true);
  endPlacementSession(ws());
  EXPECT_NEAR(corner().x, 8, 1e-4);
  EXPECT_NEAR(corner().y, -4, 1e-4);
  EXPECT_EQ(scene().pendingPlacement, nullptr);
  EXPECT_EQ(scene().toolPlacementMode, 0);

  scene().toolPlacementMode = 3;  // a mode without a placement
  endPlacementSession(ws());
  EXPECT_EQ(scene().toolPlacementMode, 0);
  endPlacementSession(nullptr);  // no scene: nothing
}

// A placement the scene still holds when it goes is freed with it (the
// sanitiser's leak check sees it otherwise).
TEST_F(PlacementSession, TheSceneFreesAPlacementItStillHolds) {
  placeAndMove(false);
  SUCCEED();
}

}  // namespace placement_session_test
}  // namespace
}  // namespace fold
