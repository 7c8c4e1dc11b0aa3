#include "view3d/camera/animation_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/display_release.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_moves.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/design_removal.h"
#include "fold/undo/undo_steps.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/scene_scale.h"

namespace render {

namespace {

constexpr float kUnworked = 1e-5f;
constexpr float kWiden = 1.006f;

int32_t standingStep(const fold::Animation* frames) {
  int32_t step = 1;
  for (const fold::StateSnapshot* s = frames->played; s; s = s->next) ++step;
  return step;
}

bool keyed(fold::Animation* frames, int32_t step) {
  const fold::AnimationCamera* camera = fold::stepCamera(frames, step);
  return camera && camera->keyed != 0;
}

bool isZero(const engine::Point3D& p) {
  return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

// The designs and the 3D dimensions measuring them move together.
void moveDesigns(engine::EngineContext* workspace, fold::Scene3D* scene, const engine::Point3D& by) {
  fold::translateDesigns3D(workspace, scene->designs, by.x, by.y, by.z);
  translateSceneDimensions(workspace, by.x, by.y, by.z);
}

// The scene point shown at the middle of the scene's extents in the
// picture: the point at the depth of the scene's centre whose picture
// position is the middle of the box (a perspective camera's picture
// positions are at the target distance, so the offset grows with the depth
// over the distance).
engine::Point3D centredPoint(engine::EngineContext* workspace, const engine::Camera& camera,
                             const SceneFitBox& box) {
  engine::Point3D centre;
  engine::transformPoint3D(sceneCentre(workspace), camera.viewFrame, &centre);
  const float depth = centre.y;
  const float scale = camera.perspectiveOn != 0 && depth > 0.0f ? depth / camera.distance : 1.0f;
  engine::Frame3D toWorld;
  engine::invertTransform3D(camera.viewFrame, &toWorld);
  engine::Point3D point;
  engine::transformPoint3D({(box.left + box.right) / 2 * scale, depth, (box.bottom + box.top) / 2 * scale}, toWorld,
                           &point);
  return point;
}

// The field of view that holds the extents: with h the field of view,
// o = (top - bottom) / (2 distance tan(h / 2)) and e = (width / height) o
// picture height / picture width, 2 atan(max(e, o) 1.006 tan(h / 2)).
float widenedFieldOfView(const engine::Camera& c, const SceneFitBox& box) {
  const float height = box.top - box.bottom;
  if (box.right - box.left <= 0.0f || height <= 0.0f) return c.fieldOfView;
  const float half = std::tan(c.fieldOfView / 2);
  const float o = height / (2 * c.distance * half);
  const float e = ((box.right - box.left) / height) * o * static_cast<float>(c.pictureHeight) /
                  static_cast<float>(c.pictureWidth);
  return 2 * std::atan(std::max(e, o) * kWiden * half);
}

bool usable(const engine::Camera& c) {
  return c.pictureWidth > 0 && c.pictureHeight > 0 && c.distance > 0.0f;
}

// Every frame places every design, so that each shows the designs where
// the fits of the keyed steps before it moved them.
void placeEveryDesignInEveryFrame(engine::EngineContext* workspace, fold::Animation* frames) {
  for (fold::StateSnapshot* list : {frames->toPlay, frames->played})
    for (fold::StateSnapshot* frame = list; frame; frame = frame->next)
      fold::recordDesignPlacements(workspace, nullptr, list, frame);
}

// Each keyed step is shown and the camera fitted to it; the fitted camera
// of the largest distance becomes the view's. Then each keyed step is shown
// again, the designs centred on that camera's line of sight and the field
// of view widened to hold them (fitViewToScene, the step keeping the move).
void fitKeyedSteps(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                   int32_t count) {
  engine::Camera& camera = view->view3d.camera;
  engine::Camera widest = camera;
  bool found = false;
  for (int32_t step = 1; step <= count; ++step) {
    (void)fold::gotoAnimationStep(workspace, step);
    if (!keyed(frames, step)) continue;
    fold::placeSceneFaces(workspace);
    engine::Camera fitted = camera;
    zoomCameraToFit(workspace, &fitted, fitted.pictureWidth, fitted.pictureHeight, kFitDesigns,
                    kStandardFitMargin);
    if (!found || fitted.distance > widest.distance) widest = fitted;
    found = true;
  }
  camera = widest;
  for (int32_t step = 1; step <= count; ++step) {
    (void)fold::gotoAnimationStep(workspace, step);
    if (!keyed(frames, step)) continue;
    fold::placeSceneFaces(workspace);
    fold::AnimationCamera* key = fold::stepCamera(frames, step);
    engine::Camera fitted = widest;
    key->fitMove = key->fitMove + fitViewToScene(workspace, &fitted, true);
    key->fieldOfView = fitted.fieldOfView;
  }
}

// Takes back the moves of the view fits: every step is shown in turn and at
// a step whose fit moved the designs they and the frames after it move back.
void takeBackViewFits(engine::EngineContext* workspace, fold::Scene3D* scene, fold::Animation* frames,
                      int32_t count) {
  bool any = false;
  for (int32_t step = 1; step <= count; ++step)
    if (const fold::AnimationCamera* key = fold::stepCamera(frames, step); key && !isZero(key->fitMove)) any = true;
  if (any) {
    const int32_t standing = standingStep(frames);
    for (int32_t step = 1; step <= count; ++step) {
      fold::AnimationCamera* key = fold::stepCamera(frames, step);
      if (!key || isZero(key->fitMove)) continue;
      (void)fold::gotoAnimationStep(workspace, step);
      const engine::Point3D back = -key->fitMove;
      moveDesigns(workspace, scene, back);
      fold::shiftAnimationPlacements(frames, back, true);
      key->fitMove = {};
    }
    (void)fold::gotoAnimationStep(workspace, standing);
  }
  fold::shiftSceneBox(scene, -frames->sceneOffset);
  frames->sceneOffset = {};
}

}  // namespace

engine::Point3D fitViewToScene(engine::EngineContext* workspace, engine::Camera* camera, bool shadow) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !camera || !scene->designs) return {};
  engine::Point3D moved = -sceneCentre(workspace);
  moveDesigns(workspace, scene, moved);
  updateCameraMatrix(camera);
  if (usable(*camera)) {
    const int rounds = camera->perspectiveOn ? 5 : 2;
    for (int round = 0; round < rounds; ++round) {
      updateCameraMatrix(camera);
      const SceneFitBox box = fitCameraDistance(workspace, *camera, kFitDesigns);
      if (box.empty) break;
      const engine::Point3D by = camera->target - centredPoint(workspace, *camera, box);
      if (!std::isfinite(by.x) || !std::isfinite(by.y) || !std::isfinite(by.z)) break;  // a degenerate scene
      moveDesigns(workspace, scene, by);
      moved = moved + by;
      camera->fieldOfView = widenedFieldOfView(*camera, box);
    }
  }
  // The designs' displays and a shown shadow are made again where the
  // designs stand now.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    fold::invalidateDesignDisplay(workspace, design);
  if (shadow && scene->shadowOn != 0) fold::freeShadowImage(scene);
  fold::shiftSceneBox(scene, moved);
  if (fold::Animation* frames = fold::currentAnimationFrames(scene)) {
    frames->sceneOffset = frames->sceneOffset + moved;
    fold::shiftAnimationPlacements(frames, moved, true);
  }
  return moved;
}

void setAnimationCameraKey(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                           const float* starts, int32_t count, int32_t step, bool on) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !frames || !fold::makeStepCameras(frames, count)) return;
  fold::AnimationCamera* key = fold::stepCamera(frames, step);
  if (!key) return;
  fold::UndoSetAside aside(scene);
  key->keyed = on ? 1 : 0;
  frames->zoomState = fold::kZoomMarking;
  if (on && view) {
    engine::Camera& camera = view->view3d.camera;
    zoomCameraToFit(workspace, &camera, camera.pictureWidth, camera.pictureHeight, kFitDesigns,
                    kStandardFitMargin);
    placeEveryDesignInEveryFrame(workspace, frames);
    key->fitMove = key->fitMove + fitViewToScene(workspace, &camera, false);
    zoomCameraToFit(workspace, &camera, camera.pictureWidth, camera.pictureHeight, kFitDesigns,
                    kStandardFitMargin);
    key->fieldOfView = camera.fieldOfView;
  } else if (!on) {
    takeBackViewFits(workspace, scene, frames, count);
  }
  frames->zoomState = fold::kZoomToPrepare;
  if (!view) {
    (void)fold::fillStepCameras(frames, starts, count);
    return;
  }
  if (prepareAnimationZoom(workspace, view, frames, starts, count)) {
    (void)fold::gotoAnimationStep(workspace, standingStep(frames));
    fold::releaseMatedGroupCache(scene);
  }
}

bool prepareAnimationZoom(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                          const float* starts, int32_t count) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !frames || !view || frames->zoomState == fold::kZoomPrepared ||
      frames->zoomState == fold::kZoomNothing)
    return false;
  if (count <= 0 || !fold::makeStepCameras(frames, count)) {
    frames->zoomState = fold::kZoomNothing;
    return false;
  }
  bool anyKey = false;
  bool work = frames->zoomState == fold::kZoomToPrepare;
  for (int32_t step = 1; step <= count; ++step) {
    if (!keyed(frames, step)) continue;
    anyKey = true;
    if (fold::stepCamera(frames, step)->fieldOfView <= kUnworked) work = true;
  }
  if (!anyKey || count == 1) {
    (void)fold::fillStepCameras(frames, starts, count);  // the fixed mode without keys
    frames->zoomState = fold::kZoomNothing;
    return false;
  }
  if (work) {
    const int32_t standing = standingStep(frames);
    fold::UndoSetAside aside(scene);
    placeEveryDesignInEveryFrame(workspace, frames);
    fitKeyedSteps(workspace, view, frames, count);
    (void)fold::gotoAnimationStep(workspace, standing);
    fold::placeSceneFaces(workspace);
  }
  (void)fold::fillStepCameras(frames, starts, count);
  frames->zoomState = fold::kZoomPrepared;
  view->view3d.zoomFlag = 0;
  return work;
}

}  // namespace render
