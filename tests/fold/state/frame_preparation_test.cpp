// The designs of an animation frame that move together, and the preparation
// that shows every frame to find them.
#include "fold/state/frame_preparation.h"

#include <gtest/gtest.h>

#include "engine/base/tolerances.h"
#include "engine/context/scene3d.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/snapshot.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace frame_preparation_test {

class FramePreparation : public testing::SceneFixture {
 protected:
  // A one-face design (the unit square) standing at x.
  SceneDesign* squareAt(float x) {
    SceneDesign* design = addDesign(1);
    design->baseFace->frame = engine::Frame3D{};
    design->baseFace->frame.translation = {x, 0, 0};
    return design;
  }
  static DesignPlacement* place(StateSnapshot* frame, SceneDesign* design, float x) {
    DesignPlacement* p = newDesignPlacement();
    p->design = design;
    p->frame = engine::Frame3D{};
    p->frame.translation = {x, 0, 0};
    DesignPlacement** tail = &frame->placements;
    while (*tail) tail = &(*tail)->next;
    *tail = p;
    return p;
  }
};

// Squares at 0 and 3 that both moved 10 along x since the frame (one of them
// 10.01: within 0.015) are group 1, whose box 0..4 x 0..1 has its centre at
// (2, 0.5) of the scene: (2, 0.5, 0) and (-1, 0.5, 0) in their own frames.
// A square that did not move is group 2, its centre its own (0.5, 0.5).
TEST_F(FramePreparation, DesignsThatMovedAlikeShareAGroupAndItsCentre) {
  SceneDesign* a = squareAt(0);
  SceneDesign* b = squareAt(3);
  SceneDesign* c = squareAt(6);
  StateSnapshot* frame = newSnapshot();
  DesignPlacement* pa = place(frame, a, -10);
  DesignPlacement* pb = place(frame, b, -7.01f);
  DesignPlacement* pc = place(frame, c, 6);
  computeFrameGroupCentres(ws(), frame);
  EXPECT_EQ(pa->group, 1);
  EXPECT_EQ(pb->group, 1);
  EXPECT_EQ(pc->group, 2);
  const struct {
    DesignPlacement* p;
    engine::Point3D centre;
  } cases[] = {{pa, {2, 0.5f, 0}}, {pb, {-1, 0.5f, 0}}, {pc, {0.5f, 0.5f, 0}}};
  for (const auto& e : cases) {
    EXPECT_NEAR(e.p->groupCentre.x, e.centre.x, engine::kPointTolerance);
    EXPECT_NEAR(e.p->groupCentre.y, e.centre.y, engine::kPointTolerance);
    EXPECT_NEAR(e.p->groupCentre.z, e.centre.z, engine::kPointTolerance);
  }
  freeSnapshot(&frame);
}

// Preparing shows each step and groups the frame played next: the frame
// that moves both squares by 5 groups them; the animation stands at its
// first step again and no undo step is left.
TEST_F(FramePreparation, PreparingGroupsEachFrameAndGoesBackToTheFirstStep) {
  SceneDesign* a = squareAt(0);
  SceneDesign* b = squareAt(3);
  scene().animations.resize(1);
  scene().animations[0].name = "ANIM";
  scene().animations[0].frameCount = 2;
  scene().currentAnimation = 0;
  Animation* frames = animationFrames(&scene().animations[0]);
  StateSnapshot* frame = newSnapshot();
  DesignPlacement* pa = place(frame, a, 5);
  DesignPlacement* pb = place(frame, b, 8);
  frames->toPlay = frame;
  frames->frameCount = 1;

  prepareAnimationHardware(ws(), frames);
  EXPECT_EQ(frames->toPlay, frame);
  EXPECT_EQ(frames->played, nullptr);
  // Stepping over the frame exchanges its placement records with the
  // scene's: the frame's own ones are read, not the ones made above.
  pa = findPlacement(frame, a);
  pb = findPlacement(frame, b);
  ASSERT_NE(pa, nullptr);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pa->group, 1);
  EXPECT_EQ(pb->group, 1);
  EXPECT_EQ(pa->restsOnHost, 0);
  EXPECT_NEAR(a->baseFace->frame.translation.x, 0.0f, engine::kPointTolerance);
  EXPECT_EQ(scene().undoSteps, nullptr);
}

}  // namespace frame_preparation_test
}  // namespace
}  // namespace fold
