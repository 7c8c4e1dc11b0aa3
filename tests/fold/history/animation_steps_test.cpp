// Stepping the scene's current animation: steps clamped to the animation's
// first and last, the pending frame applied first, the view offsets that keep
// the steadiest design in place, and the point beside the scene for a new
// design.
#include "fold/history/animation_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/context/view.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/animation.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace animation_steps_test {

using testing::countSnapshots;
using testing::SceneFixture;

class AnimationSteps : public SceneFixture {
 protected:
  // An animation of `frames` frames, each folding the design's first fold to
  // 1, 2, 3 ... radians; current.
  Animation* animate(SceneDesign* design, int frames) {
    scene().animations.resize(1);
    scene().animations[0].name = "ANIM";
    scene().currentAnimation = 0;
    Animation* animation = animationFrames(&scene().animations[0]);
    StateSnapshot** tail = &animation->toPlay;
    for (int i = 1; i <= frames; ++i) {
      StateSnapshot* frame = newSnapshot();
      frame->foldStates = newFoldState();
      frame->foldStates->fold = foldAt(design, 1);
      frame->foldStates->design = design;
      frame->foldStates->angle = float(i);
      *tail = frame;
      tail = &frame->next;
    }
    return animation;
  }
};

TEST_F(AnimationSteps, StepsStopAtTheFirstAndTheLast) {
  SceneDesign* design = addDesign(2);
  EXPECT_EQ(gotoAnimationStep(ws(), 1), kStepNothing);  // no animation
  Animation* animation = animate(design, 3);
  Fold* fold = foldAt(design, 1);
  EXPECT_EQ(gotoAnimationStep(ws(), 0), kStepUnchanged);  // at its first step already
  EXPECT_EQ(gotoAnimationStep(ws(), 1), kStepUnchanged);
  EXPECT_EQ(gotoAnimationStep(ws(), 10), kStepMoved);
  EXPECT_EQ(countSnapshots(animation->played), 3);
  EXPECT_EQ(fold->angle, 3.0f);
  EXPECT_EQ(gotoAnimationStep(ws(), 2), kStepMoved);
  EXPECT_EQ(countSnapshots(animation->played), 1);
  EXPECT_EQ(fold->angle, 1.0f);
  EXPECT_TRUE(stepAnimationBack(ws()));
  EXPECT_EQ(fold->angle, kFlatFoldAngle);
  EXPECT_FALSE(stepAnimationBack(ws()));

  // A pending frame is applied in place of the step.
  scene().pendingFrame = newSnapshot();
  EXPECT_EQ(gotoAnimationStep(ws(), 1), kStepMoved);
  EXPECT_EQ(scene().pendingFrame, nullptr);
  EXPECT_EQ(countSnapshots(animation->played), 0);
}

// Stepping over frames only shows them: the user's own last step stays the
// head of the undo list, so Undo takes back the user's change and not the
// frame last shown. Dropping a pending frame leaves one step, which gives
// the discarded change back.
TEST_F(AnimationSteps, SteppingOverFramesLeavesTheUndoListAsItWas) {
  SceneDesign* design = addDesign(3);
  Fold* second = foldAt(design, 2);
  ASSERT_NE(beginUndoStep(&scene(), kUndoRecording), nullptr);
  setFoldAngle(ws(), design, second, 2.5f, false);
  (void)trimUndoSnapshots(ws());
  StateSnapshot* own = scene().undoSteps;
  ASSERT_NE(own, nullptr);
  animate(design, 3);
  for (int target : {4, 1, 3, 2}) {
    ASSERT_EQ(gotoAnimationStep(ws(), target), kStepMoved) << target;
    EXPECT_EQ(scene().undoSteps, own) << target;
    EXPECT_EQ(countSnapshots(scene().undoSteps), 1) << target;
  }
  EXPECT_EQ(foldAt(design, 1)->angle, 1.0f);
  // Undo: the second fold goes back to flat, the frame's fold stays.
  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(second->angle, kFlatFoldAngle);
  EXPECT_EQ(foldAt(design, 1)->angle, 1.0f);

  // (The undo at a frame became a pending change of it; it makes way here.)
  freeSnapshot(&scene().pendingFrame);
  second->angle = 0.5f;
  scene().pendingFrame = newSnapshot();
  scene().pendingFrame->foldStates = newFoldState();
  scene().pendingFrame->foldStates->fold = second;
  scene().pendingFrame->foldStates->design = design;
  scene().pendingFrame->foldStates->angle = kFlatFoldAngle;
  ASSERT_TRUE(stepAnimationBack(ws()));
  EXPECT_EQ(second->angle, kFlatFoldAngle);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);
  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(second->angle, 0.5f);
}

// A change made at frame 2 becomes part of frame 2: stepping back undoes
// it, stepping to frame 2 again shows it, and later frames keep it.
TEST_F(AnimationSteps, UpdatingTheCurrentFrameTakesThePendingChangesIntoIt) {
  SceneDesign* design = addDesign(3);
  EXPECT_EQ(updateCurrentAnimationFrame(ws()), 0);  // no animation
  animate(design, 3);
  Fold* first = foldAt(design, 1);
  Fold* second = foldAt(design, 2);
  ASSERT_EQ(gotoAnimationStep(ws(), 2), kStepMoved);
  EXPECT_EQ(updateCurrentAnimationFrame(ws()), 0);  // nothing pending

  second->angle = 0.5f;  // the change, with the value it replaced pending
  scene().pendingFrame = newSnapshot();
  scene().pendingFrame->foldStates = newFoldState();
  scene().pendingFrame->foldStates->fold = second;
  scene().pendingFrame->foldStates->design = design;
  scene().pendingFrame->foldStates->angle = kFlatFoldAngle;
  EXPECT_EQ(updateCurrentAnimationFrame(ws()), 1);
  EXPECT_EQ(scene().pendingFrame, nullptr);
  EXPECT_EQ(second->angle, 0.5f);  // the scene stays as it stands

  const struct {
    int step;
    float first, second;
  } walk[] = {{1, kFlatFoldAngle, kFlatFoldAngle}, {2, 1.0f, 0.5f}, {3, 2.0f, 0.5f}, {2, 1.0f, 0.5f},
              {1, kFlatFoldAngle, kFlatFoldAngle}};
  for (const auto& w : walk) {
    (void)gotoAnimationStep(ws(), w.step);
    EXPECT_EQ(first->angle, w.first) << w.step;
    EXPECT_EQ(second->angle, w.second) << w.step;
  }
}

TEST_F(AnimationSteps, ShowingAStepResetsAStrongPerspective) {
  SceneDesign* design = addDesign(2);
  animate(design, 2);
  engine::EngineView view;
  view.view3d.zoomFlag = 1;
  view.view3d.perspectiveAmount = 1.5f;
  EXPECT_EQ(showAnimationStep(ws(), &view, 3), kStepMoved);
  EXPECT_EQ(view.view3d.zoomFlag, 0);
  EXPECT_EQ(view.view3d.perspectiveAmount, 1.0f);
  EXPECT_EQ(view.view3d.zoom.dragStartX, -1);
  EXPECT_EQ(foldAt(design, 1)->angle, 2.0f);
}

// Steps between keyed ones take the field of view interpolated by start
// time; before the first and after the last they take the nearest key's.
TEST_F(AnimationSteps, StepCamerasFillFromTheKeyedSteps) {
  SceneDesign* design = addDesign(2);
  Animation* animation = animate(design, 4);
  const float starts[] = {0.0f, 5.0f, 10.0f, 15.0f, 16.0f};
  EXPECT_FALSE(fillStepCameras(animation, starts, 5));  // no step cameras
  ASSERT_TRUE(makeStepCameras(animation, 5));
  EXPECT_FALSE(fillStepCameras(animation, starts, 5));  // none keyed
  EXPECT_EQ(animation->cameraMode, kCameraModeFixed);
  const struct {
    int keyA, keyB;
    float valueA, valueB;
    float expected[5];
  } cases[] = {
      {1, 3, 0.4f, 0.8f, {0.4f, 0.6f, 0.8f, 0.8f, 0.8f}},
      {2, 5, 0.4f, 0.8f, {0.4f, 0.4f, 0.5818182f, 0.7636364f, 0.8f}},  // t = 5/11 and 10/11
      {3, 3, 0.7f, 0.7f, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) animation->cameras[i] = AnimationCamera{};
    *stepCamera(animation, c.keyA) = {1, c.valueA};
    *stepCamera(animation, c.keyB) = {1, c.valueB};
    EXPECT_TRUE(fillStepCameras(animation, starts, 5));
    EXPECT_EQ(animation->cameraMode, kCameraModeAnimated);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(animation->cameras[i].fieldOfView, c.expected[i], 1e-6) << c.keyA << i;
  }
  EXPECT_EQ(stepCamera(animation, 6), nullptr);
  EXPECT_EQ(stepCamera(animation, 0), nullptr);
}

// In the animated mode a shown step gives the camera its field of view; in
// the fixed mode only a keyed step does, and only while the view follows the
// animation (the scene's view-mode switch clear).
TEST_F(AnimationSteps, ShownStepsGiveTheCameraTheirFieldOfView) {
  SceneDesign* design = addDesign(2);
  Animation* animation = animate(design, 2);
  ASSERT_TRUE(makeStepCameras(animation, 3));
  *stepCamera(animation, 1) = {0, 0.3f};
  *stepCamera(animation, 2) = {1, 0.6f};
  *stepCamera(animation, 3) = {0, 0.0f};  // not worked out: the camera keeps its own
  engine::EngineView view;
  const struct {
    int16_t mode, viewModeSwitch;
    int step;
    float expected;
  } cases[] = {
      {kCameraModeAnimated, 1, 1, 0.3f}, {kCameraModeAnimated, 0, 2, 0.6f}, {kCameraModeAnimated, 0, 9, 0.5f},
      {kCameraModeFixed, 0, 2, 0.6f},    {kCameraModeFixed, 1, 2, 0.5f},    {kCameraModeFixed, 0, 1, 0.5f},
  };
  for (const auto& c : cases) {
    animation->cameraMode = c.mode;
    scene().viewModeSwitch = c.viewModeSwitch;
    view.view3d.camera.fieldOfView = 0.5f;
    (void)showAnimationStep(ws(), &view, c.step);
    EXPECT_EQ(countSnapshots(animation->played) + 1, std::min(c.step, 3));
    EXPECT_EQ(view.view3d.camera.fieldOfView, c.expected) << c.mode << c.viewModeSwitch << c.step;
  }
}

TEST_F(AnimationSteps, TheAnchorIsTheDesignThatMovesLeast) {
  SceneDesign* folding = addDesign(2);
  SceneDesign* moving = addDesign(2);
  moving->frame.translation = {5, 0, 0};
  Animation* animation = animate(folding, 3);  // three fold states: 0.03
  // The moving design turns a quarter about z and moves in the second frame.
  DesignPlacement* turn = newDesignPlacement();
  turn->design = moving;
  turn->frame = engine::Frame3D{};
  turn->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  turn->frame.translation = {5, 0, 0};
  animation->toPlay->next->placements = turn;
  computeAnimationViewOffsets(ws());
  for (StateSnapshot* s = animation->toPlay; s; s = s->next) {
    EXPECT_EQ(s->frameOffset.x, 0.0f);  // the folding design stays: nothing to follow
    EXPECT_EQ(s->frameOffset.y, 0.0f);
  }
}

TEST_F(AnimationSteps, OneDesignsOffsetsAreItsOwnMoves) {
  SceneDesign* design = addDesign(2);  // centre (1, 0.5, 0)
  Animation* animation = animate(design, 3);
  DesignPlacement* moved = newDesignPlacement();
  moved->design = design;
  moved->frame = engine::Frame3D{};
  moved->frame.translation = {2, 1, 0};
  animation->toPlay->next->placements = moved;
  computeAnimationViewOffsets(ws());
  const StateSnapshot* first = animation->toPlay;
  EXPECT_EQ(first->frameOffset.x, 0.0f);
  EXPECT_NEAR(first->next->frameOffset.x, 2.0, 1e-6);
  EXPECT_NEAR(first->next->frameOffset.y, 1.0, 1e-6);
  EXPECT_NEAR(first->next->next->frameOffset.x, 2.0, 1e-6);  // the point carries on
}

TEST_F(AnimationSteps, NewDesignsGoBesideTheScene) {
  EXPECT_EQ(initSceneView(ws(), nullptr).x, 0.0f);
  addDesign(2);  // 0..2 x 0..1
  engine::Point3D p = initSceneView(ws(), nullptr);
  EXPECT_NEAR(p.x, 1.0, 1e-6);
  EXPECT_NEAR(p.y, -0.05, 1e-6);
  engine::EngineView view;
  view.view3d.camera.azimuth = -1.5707963f;
  p = initSceneView(ws(), &view);
  EXPECT_NEAR(p.x, 2.1, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 0.5, 1e-6);
}

}  // namespace animation_steps_test
}  // namespace
}  // namespace fold
