// The present frame given back to the folds when playback stops.
#include "fold/history/present_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"

namespace fold {
namespace {
namespace present_frame_test {

TEST(PresentFrame, TheKeptStartPoseGoesBackToTheFoldsAndIsReleased) {
  installSceneDesignServices();
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  restorePresentFrame(&ws);  // no scene: nothing
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  Fold* played = newFold();
  Fold* still = newFold();
  played->nextFold = still;
  design->folds = played;
  played->angle = 2.5f;
  played->layerOffset = 3.0f;
  still->angle = 1.25f;

  restorePresentFrame(&ws);
  EXPECT_FLOAT_EQ(played->angle, 2.5f) << "between frames the folds hold the present frame";

  scene->animationWorkingState = newSnapshot();
  FoldState* state = newFoldState();
  state->fold = played;
  state->design = design;
  state->angle = 1.0f;
  state->layerOffset = 0.5f;
  state->layerDepth = 2.0f;
  scene->animationWorkingState->foldStates = state;
  restorePresentFrame(&ws);
  EXPECT_FLOAT_EQ(played->angle, 1.0f);
  EXPECT_FLOAT_EQ(played->layerOffset, 0.5f);
  EXPECT_FLOAT_EQ(played->layerDepth, 2.0f);
  EXPECT_FLOAT_EQ(still->angle, 1.25f) << "a fold the frame does not move keeps its angle";
  EXPECT_EQ(scene->animationWorkingState, nullptr);
  EXPECT_EQ(scene->undoSteps, nullptr) << "no undo step records it";

  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

// Between a frame's start pose and the frame each fold turns the short way
// round: from -170 to +170 degrees through 20 degrees (worked by hand), the
// start pose being the fold's angle when the frame began.
TEST(PresentFrame, BetweenTwoFramesTheFoldsTurnTheShortWay) {
  installSceneDesignServices();
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  Fold* fold = newFold();
  design->folds = fold;
  constexpr double kDegree = 3.14159265358979 / 180.0;
  struct Case {
    double from, to, x, expected;  // degrees
  } cases[] = {
      {-170, 170, 0.5, 180}, {-170, 170, 0.25, -175}, {170, -170, 0.75, -175},
      {90, 180, 0.5, 135},   {10, 50, 1.0, 50},        {-30, -90, 0.5, -60},
  };
  StateSnapshot* frame = newSnapshot();
  frame->foldStates = newFoldState();
  frame->foldStates->fold = fold;
  frame->foldStates->design = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " at " << c.x);
    fold->angle = static_cast<float>(c.from * kDegree);
    fold->layerOffset = 1.0f;
    frame->foldStates->angle = static_cast<float>(c.to * kDegree);
    frame->foldStates->layerOffset = 3.0f;
    beginFramePose(&ws, frame);
    ASSERT_NE(scene->animationWorkingState, nullptr);
    interpolateAnimationFrame(&ws, scene->animationWorkingState, frame, static_cast<float>(c.x));
    // 180 and -180 are one angle.
    const double got = fold->angle / kDegree;
    EXPECT_NEAR(std::remainder(got - c.expected, 360.0), 0.0, 1e-3);
    EXPECT_FLOAT_EQ(fold->layerOffset, static_cast<float>(1.0 + 2.0 * c.x));
    restorePresentFrame(&ws);
    EXPECT_NEAR(fold->angle / kDegree, c.from, 1e-4) << "stopping gives the start pose back";
  }
  EXPECT_EQ(scene->undoSteps, nullptr);
  freeSnapshot(&frame);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

}  // namespace present_frame_test
}  // namespace
}  // namespace fold
