// The present frame given back to the folds when playback stops.
#include "fold/history/present_frame.h"

#include <gtest/gtest.h>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"

namespace fold {
namespace {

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

}  // namespace
}  // namespace fold
