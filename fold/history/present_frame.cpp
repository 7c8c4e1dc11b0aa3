#include "fold/history/present_frame.h"

#include <vector>

#include "engine/geometry/points.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

constexpr double kFullTurn = 6.2831855;

void addChanged(std::vector<SceneDesign*>* changed, SceneDesign* design) {
  if (!design) return;
  for (SceneDesign* d : *changed)
    if (d == design) return;
  changed->push_back(design);
}

const FoldState* stateOf(const StateSnapshot* frame, const Fold* fold) {
  for (const FoldState* state = frame ? frame->foldStates : nullptr; state; state = state->next)
    if (state->fold == fold) return state;
  return nullptr;
}

void setPose(engine::EngineContext* workspace, Fold* fold, SceneDesign* design, float angle, float offset,
             float depth) {
  releaseFoldFaceNodes(workspace, design, fold);
  fold->angle = angle;
  fold->layerOffset = offset;
  fold->layerDepth = depth;
}

void placeChanged(engine::EngineContext* workspace, const std::vector<SceneDesign*>& changed) {
  for (SceneDesign* design : changed) refreshDesignPlacement(workspace, design);
}

}  // namespace

void beginFramePose(engine::EngineContext* workspace, const StateSnapshot* frame) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !frame) return;
  freeSnapshot(&scene->animationWorkingState);
  StateSnapshot* pose = newSnapshot();
  FoldState** tail = &pose->foldStates;
  for (const FoldState* target = frame->foldStates; target; target = target->next) {
    if (!target->fold) continue;
    FoldState* state = newFoldState();
    state->fold = target->fold;
    state->design = target->design;
    state->foldIndex = target->foldIndex;
    state->angle = target->fold->angle;
    state->layerOffset = target->fold->layerOffset;
    state->layerDepth = target->fold->layerDepth;
    *tail = state;
    tail = &state->next;
  }
  scene->animationWorkingState = pose;
}

void interpolateAnimationFrame(engine::EngineContext* workspace, const StateSnapshot* start,
                               const StateSnapshot* frame, float x) {
  if (!sceneOf(workspace) || !start) return;
  const float a = 1.0f - x;
  std::vector<SceneDesign*> changed;
  for (const FoldState* from = start->foldStates; from; from = from->next) {
    Fold* fold = from->fold;
    if (!fold) continue;
    const FoldState* to = stateOf(frame, fold);
    if (!to) to = from;
    double target = to->angle;
    if ((target < 0.0) != (from->angle < 0.0)) target += from->angle < 0.0 ? -kFullTurn : kFullTurn;
    const float angle = engine::normalizeAngle(x * target + a * static_cast<double>(from->angle));
    setPose(workspace, fold, from->design, angle, a * from->layerOffset + x * to->layerOffset,
            a * from->layerDepth + x * to->layerDepth);
    addChanged(&changed, from->design);
  }
  placeChanged(workspace, changed);
}

void restorePresentFrame(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->animationWorkingState) return;
  std::vector<SceneDesign*> changed;
  for (const FoldState* state = scene->animationWorkingState->foldStates; state; state = state->next) {
    if (!state->fold) continue;
    setPose(workspace, state->fold, state->design, state->angle, state->layerOffset, state->layerDepth);
    addChanged(&changed, state->design);
  }
  freeSnapshot(&scene->animationWorkingState);
  placeChanged(workspace, changed);
}

}  // namespace fold
