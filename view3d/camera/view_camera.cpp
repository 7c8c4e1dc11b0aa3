/*
 * Moves a view's camera: pans, turns, zooms and fits. The drag record keeps the camera as it was
 * when the drag began, and pans, direct turns and zooms are worked out from it at each step, so
 * rounding does not pile up; spins and one-degree turns build on the current frame. A turn changes
 * the view frame first, then reads the angles from it, and eye and frame are rebuilt from those.
 * The lights' angles relative to the view must be stored before the camera turns, since the lights
 * are placed from them afterwards. A negative dragStartX means that no record is running.
 */
#include "view3d/camera/view_camera.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/extents/camera_view.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "pal/clock.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/camera_operations.h"

namespace render {

namespace {

constexpr float kOneDegree = 0.01745329f;
constexpr float kDirectTurnPerHeight = 2.5f;  // radians per window height dragged
constexpr float kSpinRate = 0.0015f;          // radians per millisecond per window height of offset
// In milliseconds. A longer gap since the last step counts as 1 ms, so a stale clock value cannot
// throw the view round.
constexpr uint32_t kLongestSpinStep = 4000000;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kTiltLimit = 0.785398f;
constexpr float kRotationFitMargin = 5.0f;

fold::Scene3D* sceneOfWorkspace(engine::EngineContext* workspace) {
  return fold::sceneOf(workspace ? workspace->scene3d : nullptr);
}

int32_t viewWidth(const engine::EngineView& view) {
  return view.displayWidth > 0 ? view.displayWidth : view.view3d.camera.pictureWidth;
}

int32_t viewHeight(const engine::EngineView& view) {
  return view.displayHeight > 0 ? view.displayHeight : view.view3d.camera.pictureHeight;
}

// The frame turned by the rotation in view space (the translation zero).
void turnFrame(const engine::Frame3D& frame, const engine::Rotation3D& rotation, engine::Frame3D* out) {
  engine::Frame3D turn;
  turn.rotation = rotation;
  engine::composeTransforms3D(frame, turn, out);
}

// A camera the user moved is no longer the fitted one: the drawing leaves it
// alone when the window's size changes.
void endPendingFit(engine::EngineView* view) { view->view3d.zoomFlag = 0; }

// The angles, eye, frame and lights after the view frame changed.
void settleTurnedCamera(engine::EngineContext* workspace, engine::EngineView* view) {
  // Order matters: the angles are read from the turned frame before eye and matrix are rebuilt.
  // With lockRoll the roll is dropped in between, so the rebuilt frame is the turned one set
  // upright again.
  endPendingFit(view);
  engine::Camera& camera = view->view3d.camera;
  cameraAnglesFromFrame(&camera);
  const fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (scene && scene->lockRoll) camera.roll = 0.0f;
  saveCameraAngles(workspace, view);
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
}

// Lights that follow the camera have moved with the turn, so a shadow made for their old
// directions no longer fits. With fixed lights the shadow is kept.
void freeShadowWhenLightsFollow(engine::EngineContext* workspace) {
  const fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (scene && scene->lightsFollowCamera == 1) fold::freeSceneShadow(workspace);
}

// Step 3 of the zooms: the field-of-view zoom, or the zoom about the start
// point when it did not move the eye.
void zoomToTangent(engine::EngineContext* workspace, engine::EngineView* view, double k, bool squared, double z) {
  // k is the tangent of half the wanted field of view, z the zoom since the drag began. They
  // describe the same zoom, as the callers take k as the starting tangent divided by z.
  endPendingFit(view);
  engine::View3DSettings& settings = view->view3d;
  if (!zoomCameraFieldOfView(workspace, k, &settings.zoom, &settings.camera))
    zoomCameraAbout(*view, &settings.camera, settings.zoom, squared, z);
}

void ensureDragRecord(engine::EngineContext* workspace, engine::EngineView* view) {
  if (view->view3d.zoom.dragStartX < 0) beginViewDrag(workspace, view, -1, -1);
}

}  // namespace

void beginViewDrag(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y) {
  if (!view) return;
  engine::View3DSettings& settings = view->view3d;
  engine::ViewZoomRecord& drag = settings.zoom;
  engine::Camera& camera = settings.camera;
  // A negative x replaces both coordinates, whatever y holds. The stored start is then not
  // negative, which is what marks the record as running.
  if (x < 0) {
    x = viewWidth(*view) / 2;
    y = viewHeight(*view) / 2;
  }
  drag.dragStartX = x;
  drag.dragStartY = y;
  drag.dragTarget = camera.target;
  drag.dragEye = camera.eye;
  drag.dragFieldOfView = camera.fieldOfView;
  // The matrix is rebuilt before the frame is copied, so that dragFrame agrees with the eye and
  // target stored just above.
  engine::updateCameraMatrix(&camera);
  drag.dragFrame = camera.viewFrame;
  // The first spinning step measures its elapsed time from here.
  drag.lastStepTime = pal::timeGetTime();
  drag.zoomFactor = 1.0f;
  drag.lowPerspective = 0;
  drag.dollyActive = 0;
  saveCameraAngles(workspace, view);
  fold::updateLightViewAngles(workspace, view);
}

void panViewTo(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t x, int32_t y) {
  if (!view || height <= 0) return;
  endPendingFit(view);
  engine::View3DSettings& settings = view->view3d;
  const engine::ViewZoomRecord& drag = settings.zoom;
  engine::Camera& camera = settings.camera;
  const float dx = static_cast<float>(drag.dragStartX - x);
  const float dy = static_cast<float>(y - drag.dragStartY);
  // Model units per pixel at the target's distance. With a half-angle tangent of 0.5, distance 100
  // and height 500 this is 0.5 * 2 * 100 / 500 = 0.2, so a drag of 10 pixels to the right moves
  // the target 2 units to the left.
  const float s = std::tan(camera.fieldOfView / 2.0f) * 2.0f * camera.distance / static_cast<float>(height);
  engine::Point3D p;
  // View space has x to the right, y along the line of sight and z up, so a pan changes x and z
  // and keeps the depth. The same frame is used there and back, so its translation cancels out.
  engine::transformPoint3D(drag.dragTarget, camera.viewFrame, &p);
  p.x += dx * s;
  p.z += dy * s;
  engine::inverseTransformPoint3D(p, camera.viewFrame, &camera.target);
  // The eye gets the same shift as the target, which keeps the viewing direction and the distance.
  camera.eye = drag.dragEye + (camera.target - drag.dragTarget);
  engine::updateCameraMatrix(&camera);
  fold::endSceneBitmapDrag(sceneOfWorkspace(workspace));
}

void rotateViewByInput(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t rollMode,
                       int32_t step, int32_t x, int32_t y) {
  if (!view) return;
  const bool roll = rollMode != 0;
  if (step == 0) {
    const fold::Scene3D* scene = sceneOfWorkspace(workspace);
    const bool direct = scene && scene->rotateDirect != 0;
    const engine::ViewZoomRecord& drag = view->view3d.zoom;
    // Window y grows downwards, so the vertical difference is reversed to give an offset that is
    // positive upwards.
    rotateView(workspace, view, direct, height, roll, false, static_cast<float>(x - drag.dragStartX),
               static_cast<float>(drag.dragStartY - y));
    return;
  }
  const float dx = step == 1 ? -1.0f : step == 2 ? 1.0f : 0.0f;
  const float dy = step == 3 ? -1.0f : step == 4 ? 1.0f : 0.0f;
  if (dx == 0.0f && dy == 0.0f) return;
  // Direct is false here so that the degree is added to the current frame; with true each step
  // would start again from the drag's frame.
  rotateView(workspace, view, false, height, roll, true, dx, dy);
}

void rotateView(engine::EngineContext* workspace, engine::EngineView* view, bool direct, int32_t height,
                bool rollMode, bool oneDegree, float dx, float dy) {
  if (!view) return;
  const float m = std::sqrt(dx * dx + dy * dy);
  // Returns before the offset is divided by its length below.
  if (m == 0.0f) return;
  engine::View3DSettings& settings = view->view3d;
  engine::Camera& camera = settings.camera;
  const float h = height > 0 ? static_cast<float>(height) : 1.0f;
  float a = kOneDegree;
  if (!oneDegree) {
    if (direct) {
      // The angle covers the whole drag so far: 200 pixels in a window 500 high give 200 * 2.5 /
      // 500 = 1 radian.
      a = m * kDirectTurnPerHeight / h;
    } else {
      // The offset sets a speed here. 16 ms at 100 pixels from the start in a window 600 high turn
      // the view by 16 * 0.0015 * 100 / 600 = 0.004 radians. The unsigned difference stays right
      // when the clock wraps round.
      const uint32_t now = pal::timeGetTime();
      uint32_t t = now - settings.zoom.lastStepTime;
      settings.zoom.lastStepTime = now;
      if (t < 1 || t > kLongestSpinStep) t = 1;
      a = static_cast<float>(t) * kSpinRate * m / h;
    }
  }
  const float f = dx / m, g = dy / m;
  // The first row is the axis of the turn. Without roll it is (g, 0, -f), at right angles to the
  // offset (f, 0, g). With roll it is (-g, f, 0): a sideways offset (f = 1, g = 0) gives the line
  // of sight, while a vertical one gives the same turn as without roll.
  const engine::Rotation3D basis = rollMode
                                       ? engine::Rotation3D{{{-g, f, 0.0f}, {f, g, 0.0f}, {0.0f, 0.0f, 1.0f}}}
                                       : engine::Rotation3D{{{g, 0.0f, -f}, {0.0f, 1.0f, 0.0f}, {f, 0.0f, g}}};
  const float c = std::cos(a), s = std::sin(a);
  const engine::Rotation3D turnX{{{1.0f, 0.0f, 0.0f}, {0.0f, c, -s}, {0.0f, s, c}}};
  engine::Rotation3D half{}, turn{};
  // The transposed basis, the turn about x and the basis together make a turn by the angle about
  // the chosen axis.
  engine::composeRotations3D(engine::transposeRotation3D(basis), turnX, &half);
  engine::composeRotations3D(half, basis, &turn);
  engine::Frame3D frame;
  // A direct angle counts from the drag's start and so needs the frame stored there. The other
  // angles are increments and need the current frame, rebuilt first.
  if (direct) {
    frame = settings.zoom.dragFrame;
  } else {
    engine::updateCameraMatrix(&camera);
    frame = camera.viewFrame;
  }
  frame.translation = {};
  turnFrame(frame, turn, &camera.viewFrame);
  settleTurnedCamera(workspace, view);
  fold::updateLightsFromView(workspace, view);
}

void rotateViewQuarterDown(engine::EngineContext* workspace, engine::EngineView* view) {
  // The same form as turnX in rotateView with c = 0 and s = -1, a turn of -90 degrees about the
  // screen's x axis.
  applyViewRotation(workspace, view, {{{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}});
}

void rotateViewQuarterRight(engine::EngineContext* workspace, engine::EngineView* view) {
  if (!view) return;
  engine::Camera& camera = view->view3d.camera;
  // While the view is nearly upright, changing the azimuth alone leaves elevation and roll as they
  // are, and no refit is made. Beyond 45 degrees the turn is made about the screen's own axis
  // instead.
  if (std::fabs(camera.roll) < kTiltLimit && std::fabs(camera.elevation) < kTiltLimit) {
    endPendingFit(view);
    fold::updateLightViewAngles(workspace, view);
    camera.azimuth += kQuarterTurn;
    // An azimuth of 5.5 grows to about 7.07 and is stored as about 0.79.
    if (camera.azimuth >= kFullTurn) camera.azimuth -= kFullTurn;
    saveCameraAngles(workspace, view);
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    fold::updateLightsFromView(workspace, view);
  } else {
    applyViewRotation(workspace, view, {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}});
  }
  // Needed for the azimuth branch, as applyViewRotation ends the record itself. A record left
  // running would hold the frame from before the turn.
  view->view3d.zoom.dragStartX = -1;
  freeShadowWhenLightsFollow(workspace);
}

void applyViewRotation(engine::EngineContext* workspace, engine::EngineView* view, const engine::Rotation3D& rotation) {
  if (!view) return;
  engine::Camera& camera = view->view3d.camera;
  fold::updateLightViewAngles(workspace, view);
  // Copied because the result is written to the same frame that is being turned.
  const engine::Frame3D before = camera.viewFrame;
  turnFrame(before, rotation, &camera.viewFrame);
  settleTurnedCamera(workspace, view);
  // The scene's outline differs from the new direction, so the fit comes after the turn has
  // settled.
  zoomCameraToFit(workspace, &camera, viewWidth(*view), viewHeight(*view), kFitDesigns, kRotationFitMargin);
  view->view3d.zoom.dragStartX = -1;
  fold::updateLightsFromView(workspace, view);
  freeShadowWhenLightsFollow(workspace);
}

void zoomViewBy(engine::EngineContext* workspace, engine::EngineView* view, float factor) {
  // The negated comparison also turns away a NaN.
  if (!view || !(factor > 0.0f) || !std::isfinite(factor)) return;
  ensureDragRecord(workspace, view);
  engine::ViewZoomRecord& drag = view->view3d.zoom;
  // Successive calls multiply up: a factor of 1.5 after a zoom of 2 gives z = 3, and a starting
  // tangent of 0.6 becomes 0.2.
  const double z = static_cast<double>(factor) * drag.zoomFactor;
  const double k = std::tan(drag.dragFieldOfView / 2.0) / z;
  zoomToTangent(workspace, view, k, false, z);
  drag.zoomFactor = static_cast<float>(z);
  drag.lowPerspective = 0;
}

void zoomViewDrag(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t aboutPointer,
                  int32_t y) {
  if (!view || height <= 0) return;
  // Must run before dragStartY is read, since without a drag this sets it.
  ensureDragRecord(workspace, view);
  const double rise = static_cast<double>(view->view3d.zoom.dragStartY - y) / height;
  zoomViewAbout(workspace, view, aboutPointer, rise);
}

void zoomViewAbout(engine::EngineContext* workspace, engine::EngineView* view, int32_t aboutPointer, double exponent) {
  if (!view || !std::isfinite(exponent)) return;
  ensureDragRecord(workspace, view);
  engine::ViewZoomRecord& drag = view->view3d.zoom;
  // 100 pixels upwards in a window 400 high are an exponent of 0.25, so z = e, about 2.72;
  // downwards z falls below 1. Unlike in zoomViewBy, z replaces the zoom so far, because the
  // exponent already counts from the drag's start.
  const double z = std::exp(4.0 * exponent);
  const double k = std::tan(drag.dragFieldOfView / 2.0) / z;
  zoomToTangent(workspace, view, k, aboutPointer != 0, z);
  drag.zoomFactor = static_cast<float>(z);
  fold::endSceneBitmapDrag(sceneOfWorkspace(workspace));
}

void zoomViewToRect(engine::EngineContext* workspace, engine::EngineView* view, WndData* window, int32_t x0,
                    int32_t y0, int32_t x1, int32_t y1) {
  if (!view) return;
  zoomCameraToRect(workspace, window, false, x0, y0, x1, y1, &view->view3d.camera);
  endPendingFit(view);
  // The camera no longer follows from the record, so the next zoom has to start a new one.
  view->view3d.zoom.dragStartX = -1;
  view->view3d.zoom.lowPerspective = 0;
  fold::resetAnimationCache(sceneOfWorkspace(workspace));
}

void zoomCameraAbout(const engine::EngineView& view, engine::Camera* camera, const engine::ViewZoomRecord& drag,
                     bool squared, double factor) {
  const int32_t height = viewHeight(view);
  if (!camera || height <= 0 || !(factor > 0.0)) return;
  const double s = std::tan(drag.dragFieldOfView / 2.0) * 2.0 * camera->distance / height;
  engine::Point3D p;
  // p becomes the point under the drag's start at the target's depth, in the view space of the
  // drag's start; q is the same point in the scene.
  engine::transformPoint3D(drag.dragTarget, drag.dragFrame, &p);
  p.x += static_cast<float>((drag.dragStartX - viewWidth(view) / 2.0) * s);
  p.z += static_cast<float>((camera->pictureHeight / 2.0 - drag.dragStartY) * s);
  engine::Point3D q;
  engine::inverseTransformPoint3D(p, drag.dragFrame, &q);
  // The target's weight against q. A zoom of 2 puts the new target halfway to q, or three quarters
  // of the way when squared (w = 0.25). Zooming out to 0.5 gives w = 2, which moves the target
  // away from q.
  double w = 1.0 / factor;
  if (factor > 1.0 && squared) w *= w;
  const auto mix = [w](float from, float to) { return static_cast<float>(from * w + to * (1.0 - w)); };
  camera->target = {mix(drag.dragTarget.x, q.x), mix(drag.dragTarget.y, q.y), mix(drag.dragTarget.z, q.z)};
  camera->eye = drag.dragEye + (camera->target - drag.dragTarget);
  engine::updateCameraMatrix(camera);
}

// Sets just the three angles; eye and view frame are not rebuilt here.
void restoreCameraAngles(engine::EngineView* view) {
  if (!view) return;
  engine::Camera& camera = view->view3d.camera;
  const auto& saved = view->view3d.savedAngles;
  camera.azimuth = saved[0];
  camera.elevation = saved[1];
  camera.roll = saved[2];
}

void fitViewToScene(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height,
                    float margin) {
  if (!view) return;
  // The angles come first because the fit depends on the viewing direction.
  restoreCameraAngles(view);
  zoomViewToFit(workspace, view, width, height, kFitDesigns, margin);
  view->view3d.zoom.dragStartX = -1;
}

}  // namespace render
