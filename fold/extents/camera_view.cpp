/*
 * Moves the camera of a 3D view and keeps what depends on it in step: field of view, eye, matrix,
 * scene lights and the cached animation state. Light angles are held in two frames, and converting
 * between them is how lights follow a turn: they are saved relative to the old rotation, the
 * camera is rebuilt, and the scene angles are then derived from the new rotation. A change of
 * distance acts on the field of view instead, which is rescaled before the eye and matrix are
 * rebuilt.
 */
#include "fold/extents/camera_view.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

constexpr float kMaxFieldOfView = 0.82f;
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kDegreesToRadians = 0.01745329f;

// The rotation of an azimuth and an elevation.
engine::Rotation3D angleRotation(float azimuth, float elevation) {
  const float ca = std::cos(azimuth), sa = std::sin(azimuth);
  const float ce = std::cos(elevation), se = std::sin(elevation);
  return {{{ca, ce * sa, se * sa}, {-sa, ce * ca, se * ca}, {0.0f, -se, ce}}};
}

// The azimuth and elevation of a rotation of the form above.
void rotationAngles(const engine::Rotation3D& r, float* azimuth, float* elevation) {
  *azimuth = std::atan2(-r[1][0], r[0][0]);
  *elevation = std::atan2(-r[2][1], r[2][2]);
}

void lightViewAngles(Scene3D* scene, const engine::Rotation3D& view) {
  // The transpose serves as the inverse, which holds because a rotation matrix is orthonormal.
  const engine::Rotation3D inverse = engine::transposeRotation3D(view);
  for (int i = 0; i < scene->lightCount && i < kMaxSceneLights; ++i) {
    SceneLight& light = scene->lights[static_cast<size_t>(i)];
    engine::Rotation3D relative{};
    engine::composeRotations3D(angleRotation(light.azimuth, light.elevation), inverse, &relative);
    rotationAngles(relative, &light.viewAzimuth, &light.viewElevation);
  }
}

}  // namespace

void resetAnimationCache(Scene3D* scene) {
  if (scene && scene->animationWorkingState) freeSnapshot(&scene->animationWorkingState);
}

double perspectiveFactor(float amount) {
  // Amounts under 0.00001, negative ones included, count as 0, since pow of a negative base with a
  // fractional exponent is not a number. At 0 the result is 1/0.0969782 - 0.311596, about 10.
  const double power = amount < 1e-5f ? 0.0 : std::pow(static_cast<double>(amount), 0.5875930190086365);
  return 1.0 / (power + static_cast<double>(0.0969782f)) - 0.31159600615501404;
}

float adjustFieldOfView(float oldDistance, engine::Camera* camera) {
  if (!camera || camera->distance <= 0.0f || oldDistance <= 0.0f) return oldDistance;
  // Holds tan(fov/2) times the distance constant. Going from distance 100 to 200, an angle of 0.5
  // becomes 2·atan(0.2553·0.5), about 0.254.
  camera->fieldOfView = static_cast<float>(
      2.0 * std::atan(std::tan(camera->fieldOfView / 2.0) * oldDistance / camera->distance));
  return camera->fieldOfView;
}

void setCameraPerspective(engine::EngineContext* workspace, engine::Camera* camera, bool perspective,
                          float amount) {
  if (!camera) return;
  Scene3D* scene = sceneOf(workspace);
  // Kept because the distance may be overwritten below, while the rescaling needs both values. If
  // the distance stays as it was, the ratio is 1 and the angle holds; if it was 0,
  // adjustFieldOfView leaves the angle alone.
  const float before = camera->distance;
  if (perspective) {
    camera->distance = static_cast<float>(calcSceneViewDistance(workspace) * perspectiveFactor(amount));
  } else if (before == 0.0f) {
    camera->distance = calcSceneViewDistance(workspace);
  }
  camera->zoomBaseDistance = 0.0f;
  adjustFieldOfView(before, camera);
  engine::updateCameraEye(camera);
  camera->perspectiveOn = perspective ? 1 : 0;
  engine::updateCameraMatrix(camera);
  resetAnimationCache(scene);
  // Both clamps run with perspective off too. An angle of 0.9 ends at 0.82 for amount 0.8 but at
  // 0.5236 for amount 0.3; the limit of 0.5001 lets a slightly rounded 0.5 still count as one
  // half.
  if (camera->fieldOfView > kMaxFieldOfView) camera->fieldOfView = kMaxFieldOfView;
  if (amount <= 0.5001f && camera->fieldOfView > kThirtyDegrees) camera->fieldOfView = kThirtyDegrees;
  camera->baseFieldOfView = camera->fieldOfView;
}

void updateLightViewAngles(engine::EngineContext* workspace, engine::EngineView* view) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view) return;
  lightViewAngles(scene, view->view3d.camera.viewFrame.rotation);
}

void setViewAngles(engine::EngineContext* workspace, engine::EngineView* view, float azimuthDegrees,
                   float elevationDegrees) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view) return;
  engine::View3DSettings& settings = view->view3d;
  engine::Camera& camera = settings.camera;
  // Must come before the camera is rebuilt: taken from the new rotation, the relative angles would
  // lead updateLightsFromView straight back to the old scene angles, and the lights would not
  // follow the turn.
  lightViewAngles(scene, camera.viewFrame.rotation);
  camera.azimuth = azimuthDegrees * kDegreesToRadians;
  camera.elevation = elevationDegrees * kDegreesToRadians;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  settings.savedAngles = {camera.azimuth, camera.elevation, camera.roll};
  resetAnimationCache(scene);
  settings.zoomFlag = 0;
  settings.zoom.dragStartX = -1;
  updateLightsFromView(workspace, view);
  endSceneBitmapDrag(scene);
}

void updateLightsFromView(engine::EngineContext* workspace, engine::EngineView* view) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view || !scene->lightsFollowCamera) return;
  const engine::Camera& camera = view->view3d.camera;
  for (int i = 0; i < scene->lightCount && i < kMaxSceneLights; ++i) {
    SceneLight& light = scene->lights[static_cast<size_t>(i)];
    engine::Rotation3D world{};
    engine::composeRotations3D(angleRotation(light.viewAzimuth, light.viewElevation), camera.viewFrame.rotation,
                               &world);
    rotationAngles(world, &light.azimuth, &light.elevation);
  }
}

void endSceneBitmapDrag(Scene3D* scene) {
  if (!scene) return;
  if (scene->render.bitmapDragActive) scene->render.forceFullRedraw = true;
  scene->render.bitmapDragActive = false;
}

}  // namespace fold
