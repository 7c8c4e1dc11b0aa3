#include "view3d/camera/animation_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "view3d/camera/camera_fitting.h"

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
    fold::stepCamera(frames, step)->fieldOfView = fitFieldOfViewToScene(workspace, camera);
  }
}

}  // namespace

float fitFieldOfViewToScene(engine::EngineContext* workspace, const engine::Camera& camera) {
  engine::Camera c = camera;
  if (c.pictureWidth <= 0 || c.pictureHeight <= 0 || c.distance <= 0.0f) return camera.fieldOfView;
  const int rounds = c.perspectiveOn ? 5 : 2;
  for (int round = 0; round < rounds; ++round) {
    updateCameraMatrix(&c);
    const SceneFitBox box = fitCameraDistance(workspace, c, kFitDesigns);
    if (box.empty) break;
    // The scene is centred on the line of sight: the camera moves by the
    // centre of its extents in the picture plane.
    engine::Frame3D toWorld;
    engine::invertTransform3D(c.viewFrame, &toWorld);
    engine::Point3D shift;
    engine::transformVector3D({(box.left + box.right) / 2, 0.0f, (box.bottom + box.top) / 2}, toWorld, &shift);
    c.target = c.target + shift;
    c.eye = c.eye + shift;
    const float height = box.top - box.bottom;
    if (box.right - box.left <= 0.0f || height <= 0.0f) continue;
    const float half = std::tan(c.fieldOfView / 2);
    const float o = height / (2 * c.distance * half);
    const float e = ((box.right - box.left) / height) * o * static_cast<float>(c.pictureHeight) /
                    static_cast<float>(c.pictureWidth);
    c.fieldOfView = 2 * std::atan(std::max(e, o) * kWiden * half);
  }
  return c.fieldOfView;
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
