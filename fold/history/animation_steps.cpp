/*
 * Moves the scene through the frames of its current animation and keeps the camera in step. The
 * animation holds two lists, frames played and frames to play, and the step number is the count of
 * played frames plus one. Single steps go through applySnapshot; gotoAnimationStep repeats them,
 * and showAnimationStep adds the camera work around it. Changes made since the last step sit in
 * the scene's pending frame, which must be either merged by updateCurrentAnimationFrame or
 * discarded before a step can move. The view offsets prepared by computeAnimationViewOffsets are
 * exchanged with the reference point at each step.
 */
#include "fold/history/animation_steps.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

// Share of the box's extent by which the view anchor stands outside it.
constexpr float kAnchorBeyond = 0.05f;
constexpr float kPerspectiveLimit = 1.01f;
constexpr float kTurnThreshold = 1e-4f;
// Weights of the anchor search: a turn above this angle, in radians, adds 1 to a design's score, a
// fold state 0.01, so a hundred folds weigh as much as one turn.
constexpr float kFoldScore = 0.01f;
constexpr float kUnsetFieldOfView = 1e-5f;

int32_t countList(const StateSnapshot* first) {
  int32_t n = 0;
  for (const StateSnapshot* s = first; s; s = s->next) ++n;
  return n;
}

// Going from frame to frame only shows the animation: it is no change of the
// user's, so the undo step that applying the frame left on top of the list
// is dropped, and Undo still takes back the user's own last change (not the
// last frame shown). Dropping the pending frame does discard the user's
// changes; its undo step stays so that Undo brings them back.
void dropFrameUndoStep(Scene3D* scene, const StateSnapshot* before) {
  StateSnapshot* left = scene->undoSteps;
  // Dropped just when exactly one step was added on top of `before`; otherwise the list stays as
  // it is.
  if (!left || left == before || left->next != before) return;
  scene->undoSteps = left->next;
  // Cut off first so that the user's own steps are no longer linked to the one being freed.
  left->next = nullptr;
  freeSnapshot(&left);
}

// One step through applySnapshot; the pending frame goes first.
bool step(engine::EngineContext* workspace, bool forward) {
  Scene3D* scene = sceneOf(workspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  if (!frames) return false;
  // Going back is possible with no frame played as long as a pending frame can be discarded.
  if (forward ? !frames->toPlay : !frames->played && !scene->pendingFrame) return false;
  // Discarding uses up this call: it answers true although the step number is unchanged, and
  // callers that count steps have to call again.
  if (scene->pendingFrame) {
    applySnapshot(workspace, kApplyPendingFrame, nullptr);
    return true;
  }
  StateSnapshot* over = forward ? frames->toPlay : frames->played;
  const StateSnapshot* before = scene->undoSteps;
  applySnapshot(workspace, forward ? kApplyFrameForward : kApplyFrameBack, over);
  dropFrameUndoStep(scene, before);
  // An exchange and not a copy, so stepping over the same frame the other way puts the former
  // reference point back.
  std::swap(frames->referencePoint, over->frameOffset);
  return true;
}

// Moves every played frame back to the front of the list still to play,
// then the frame of the configuration number to its front; false when there
// is no such frame.
bool bringFrameToFront(Animation* frames, int32_t configuration) {
  // Played frames are linked latest first, so popping them one by one restores playing order:
  // played 3, 2, 1 and to play 4, 5 become 1, 2, 3, 4, 5.
  while (StateSnapshot* s = frames->played) {
    frames->played = s->next;
    s->next = frames->toPlay;
    frames->toPlay = s;
  }
  for (StateSnapshot** slot = &frames->toPlay; *slot; slot = &(*slot)->next)
    if ((*slot)->frameTime == configuration) {
      StateSnapshot* found = *slot;
      *slot = found->next;
      found->next = frames->toPlay;
      frames->toPlay = found;
      return true;
    }
  return false;
}

// Compares addresses, so the pointer must point into the scene's own animations; a copy gives -1.
int32_t animationIndex(Scene3D* scene, const engine::SceneAnimation* animation) {
  for (size_t i = 0; i < scene->animations.size(); ++i)
    if (&scene->animations[i] == animation) return static_cast<int32_t>(i);
  return -1;
}

// The frame a design is placed by: its base face's, else its own.
const engine::Frame3D& startingFrame(const SceneDesign* design) {
  return design->baseFace ? design->baseFace->frame : design->frame;
}

// The angle of the rotation that takes one frame's rotation to the other's.
float turnBetween(const engine::Frame3D& a, const engine::Frame3D& b) {
  // The sum of the products of equal entries is 1 + 2 cos(angle): a quarter turn gives 1, hence
  // cosine 0.
  double trace = 0.0;
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) trace += double(a.rotation[i][j]) * double(b.rotation[i][j]);
  // Rounding can push the cosine slightly past 1 or -1, where acos has no value.
  const double c = std::max(-1.0, std::min(1.0, (trace - 1.0) / 2.0));
  return static_cast<float>(std::acos(c));
}

engine::Box3D ownBox(engine::EngineContext* workspace, SceneDesign* design) {
  engine::Box3D box;
  getSceneExtents(workspace, design, design, true, false, nullptr, &box);
  return box;
}

float extentSum(const engine::Box3D& box) {
  return (box.max.x - box.min.x) + (box.max.y - box.min.y) + (box.max.z - box.min.z);
}

engine::Point3D centreOf(const engine::Box3D& box) {
  return engine::midPoint(box.min, box.max);
}

int32_t designIndex(const std::vector<SceneDesign*>& designs, const SceneDesign* design) {
  for (size_t i = 0; i < designs.size(); ++i)
    if (designs[i] == design) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

// Gives a point at the bottom of the scene's box, just outside the middle of one of its four
// sides; the camera's azimuth picks the side. Without designs the point is a default one, and
// without a view the azimuth counts as 0.
engine::Point3D initSceneView(engine::EngineContext* workspace, const engine::EngineView* view) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* first = scene ? scene->designs : nullptr;
  if (!first) return {};
  engine::Box3D box;
  getSceneExtents(workspace, first, nullptr, first->groupNumber <= 0, true, nullptr, &box);
  const float azimuth = view ? view->view3d.camera.azimuth : 0.0f;
  const float s = std::sin(azimuth), c = std::cos(azimuth);
  engine::Point3D p;
  // The larger of sine and cosine decides between an x side and a y side; on a tie it is a y side.
  if (std::fabs(s) > std::fabs(c)) {
    p.y = (box.min.y + box.max.y) / 2.0f;
    // For a box from 0 to 100 in x this gives 105 with a negative sine and -5 otherwise.
    p.x = s < 0.0f ? box.max.x * (1.0f + kAnchorBeyond) - box.min.x * kAnchorBeyond
                   : box.min.x * (1.0f + kAnchorBeyond) - box.max.x * kAnchorBeyond;
  } else {
    p.x = (box.min.x + box.max.x) / 2.0f;
    p.y = c < 0.0f ? box.max.y * (1.0f + kAnchorBeyond) - box.min.y * kAnchorBeyond
                   : box.min.y * (1.0f + kAnchorBeyond) - box.max.y * kAnchorBeyond;
  }
  p.z = box.min.z;
  return p;
}

// If the animation found with true is current, its frame numbered 0 is applied; after that the one
// found with false becomes current. The step functions work on the current animation, which is why
// showAnimationStep calls this first.
void syncCurrentAnimation(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  engine::SceneAnimation* config = engine::findAnimation(scene, true);
  if (config && engine::currentSceneAnimation(scene) == config) {
    Animation* frames = animationFrames(config);
    if (frames && bringFrameToFront(frames, 0)) {
      scene->hasShadowImage = false;
      applySnapshot(workspace, kApplyGiven, frames->toPlay);
      // Applying may have moved the frame to the played list, so it is brought to the front again.
      bringFrameToFront(frames, 0);
    }
  }
  if (engine::SceneAnimation* ordinary = engine::findAnimation(scene, false))
    scene->currentAnimation = animationIndex(scene, ordinary);
}

// Steps count from 1, where no frame is played; 5 frames give steps 1 to 6. Targets outside that
// range stop at the nearest end.
int32_t gotoAnimationStep(engine::EngineContext* workspace, int32_t target) {
  Scene3D* scene = sceneOf(workspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  if (!frames || (!frames->played && !frames->toPlay)) return kStepNothing;
  scene->hasShadowImage = false;
  int32_t at = countList(frames->played) + 1;
  if (target == at) {
    // Already at the target: a step back then does no more than discard the pending frame.
    if (!scene->pendingFrame) return kStepUnchanged;
    stepAnimationBack(workspace);
    return kStepMoved;
  }
  if (target < at) {
    const int32_t stop = std::max(target, 1);
    bool moved = false;
    // The position is counted anew after each step, so one that merely discarded the pending frame
    // is followed by another.
    while (at > stop && stepAnimationBack(workspace)) {
      moved = true;
      at = countList(frames->played) + 1;
    }
    return moved ? kStepMoved : kStepUnchanged;
  }
  while (at < std::min(target, countList(frames->played) + countList(frames->toPlay) + 1)) {
    if (!stepAnimationForward(workspace)) break;
    at = countList(frames->played) + 1;
  }
  return kStepMoved;
}

void applyStepCameras(engine::EngineContext* workspace, engine::EngineView* view, bool follow, int32_t target) {
  Scene3D* scene = sceneOf(workspace);
  Animation* frames = scene && view ? currentAnimationFrames(scene) : nullptr;
  if (!frames || !follow) return;
  const int32_t last = countList(frames->played) + countList(frames->toPlay) + 1;
  // Beyond the last frame there is one more step, so `last` is at least 1 and the clamp has a
  // valid range.
  const AnimationCamera* camera = stepCamera(frames, std::clamp(target, 1, last));
  if (!camera || !camera->keyed || camera->fieldOfView <= kUnsetFieldOfView) return;
  view->view3d.camera.fieldOfView = camera->fieldOfView;
}

// Gives the cameras without a key a field of view from the keyed ones around them. They stay
// unkeyed, so a later call starts from the same keys. `starts` must hold a value for each camera
// handled.
bool fillStepCameras(Animation* frames, const float* starts, int32_t count) {
  if (!frames || !frames->cameras || !starts) return false;
  count = std::min(count, frames->cameraCount);
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < count; ++i)
    if (frames->cameras[i].keyed) {
      if (first < 0) first = i;
      last = i;
    }
  // The mode is set even when no camera is keyed and the answer is false.
  frames->cameraMode = first < 0 ? kCameraModeFixed : kCameraModeAnimated;
  if (first < 0) return false;
  int32_t before = first;
  for (int32_t i = 0; i < count; ++i) {
    AnimationCamera& camera = frames->cameras[i];
    if (camera.keyed) {
      before = i;
      continue;
    }
    if (i < first) {
      camera.fieldOfView = frames->cameras[first].fieldOfView;
    } else if (i > last) {
      camera.fieldOfView = frames->cameras[last].fieldOfView;
    } else {
      // Ends at the latest at `last`, which is keyed and lies after i.
      int32_t after = i + 1;
      while (!frames->cameras[after].keyed) ++after;
      // Keys of 20 at start 0 and 40 at start 10 give 25 at start 2.5. Without a time span between
      // them the earlier key is used.
      const float span = starts[after] - starts[before];
      const float t = span > 0.0f ? (starts[i] - starts[before]) / span : 0.0f;
      camera.fieldOfView =
          (1.0f - t) * frames->cameras[before].fieldOfView + t * frames->cameras[after].fieldOfView;
    }
  }
  return true;
}

int32_t showAnimationStep(engine::EngineContext* workspace, engine::EngineView* view, int32_t target) {
  syncCurrentAnimation(workspace);
  if (!view) return gotoAnimationStep(workspace, target);
  Scene3D* scene = sceneOf(workspace);
  const bool follow = scene && scene->viewModeSwitch == 0;
  engine::View3DSettings& settings = view->view3d;
  applyStepCameras(workspace, view, follow, target);
  // This first answer is what the caller gets; the repeated call below finds the target reached
  // and would report no move.
  int32_t result = gotoAnimationStep(workspace, target);
  settings.zoomFlag = 0;
  if (result == kStepMoved && settings.camera.perspectiveOn && settings.perspectiveAmount > kPerspectiveLimit) {
    settings.perspectiveAmount = 1.0f;
    setCameraPerspective(workspace, &settings.camera, true, 1.0f);
    settings.zoom.dragStartX = -1;
    // Repeated because setCameraPerspective works on the same camera and may have changed the
    // field of view set before.
    applyStepCameras(workspace, view, follow, target);
    gotoAnimationStep(workspace, target);  // the step moved already
  }
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  // Uses the step really reached, and accepts unkeyed cameras too, so that the values interpolated
  // by fillStepCameras take effect.
  if (frames && frames->cameraMode == kCameraModeAnimated) {
    const AnimationCamera* camera = stepCamera(frames, countList(frames->played) + 1);
    if (camera && camera->fieldOfView > kUnsetFieldOfView) settings.camera.fieldOfView = camera->fieldOfView;
  }
  return result;
}

int32_t updateCurrentAnimationFrame(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  if (!frames || (!frames->played && !frames->toPlay) || !scene->pendingFrame) return 0;
  // The pending frame holds what the changed entries were before the
  // changes: stepping back over the played frame must put that back.
  // Changes that came with mates may hold placements and folds that ended
  // where they began: those record nothing.
  if (scene->pendingFrame->mateStates) pruneUnchangedSnapshotEntries(scene->pendingFrame);
  // With no frame played there is nothing to merge into: the changes stay in the scene and the
  // pending frame is simply freed.
  if (frames->played) mergeSnapshot(scene->pendingFrame, &frames->played);
  freeSnapshot(&scene->pendingFrame);
  scene->pendingFrameFlag = 0;
  return 1;
}

bool stepAnimationForward(engine::EngineContext* workspace) {
  return step(workspace, true);
}

bool stepAnimationBack(engine::EngineContext* workspace) {
  return step(workspace, false);
}

// Chooses the design that turns least as anchor and stores in each frame how far the anchor's
// centre has moved from its present place. Scores are gathered from the frames still to play,
// offsets are written to both lists.
void computeAnimationViewOffsets(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  if (!frames || !scene->designs) return;
  std::vector<SceneDesign*> designs;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) designs.push_back(d);
  engine::Box3D all;
  getSceneExtents(workspace, scene->designs, nullptr, true, false, nullptr, &all);
  const float sceneSum = extentSum(all);
  std::vector<float> score(designs.size());
  std::vector<engine::Frame3D> previous(designs.size());
  for (size_t i = 0; i < designs.size(); ++i) {
    previous[i] = startingFrame(designs[i]);
    // Size lowers the score, at rest to about -1 for a design filling the scene: one of 0.6 of the
    // scene without turns has -0.6 and beats one of 0.9 with a single turn, at 0.1.
    score[i] = sceneSum > 0.0f ? -extentSum(ownBox(workspace, designs[i])) / sceneSum : 0.0f;
  }
  for (StateSnapshot* s = frames->toPlay; s; s = s->next) {
    for (DesignPlacement* p = s->placements; p; p = p->next) {
      const int32_t i = designIndex(designs, p->design);
      if (i < 0) continue;
      // Turns are compared frame to frame, and a pure shift adds nothing to the score.
      if (turnBetween(previous[size_t(i)], p->frame) > kTurnThreshold) score[size_t(i)] += 1.0f;
      previous[size_t(i)] = p->frame;
    }
    for (FoldState* f = s->foldStates; f; f = f->next)
      if (const int32_t i = designIndex(designs, f->design); i >= 0) score[size_t(i)] += kFoldScore;
  }
  size_t anchorIndex = 0;
  // The strict comparison leaves ties with the design that comes first in the scene.
  for (size_t i = 1; i < designs.size(); ++i)
    if (score[i] < score[anchorIndex]) anchorIndex = i;
  SceneDesign* anchor = designs[anchorIndex];
  const engine::Point3D centre = centreOf(ownBox(workspace, anchor));
  engine::Point3D local;
  // The centre in the anchor's own coordinates, so that the frame of any later placement can carry
  // it along.
  engine::inverseTransformPoint3D(centre, startingFrame(anchor), &local);
  for (StateSnapshot* list : {frames->played, frames->toPlay}) {
    // Set once per list: a frame that does not place the anchor keeps the offset of the frame
    // before it.
    engine::Point3D point = centre;
    for (StateSnapshot* s = list; s; s = s->next) {
      for (DesignPlacement* p = s->placements; p; p = p->next)
        if (p->design == anchor) engine::transformPoint3D(local, p->frame, &point);
      s->frameOffset = point - centre;
    }
  }
}

}  // namespace fold
