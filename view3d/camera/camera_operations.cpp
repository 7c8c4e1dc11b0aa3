/*
 * Zooms and turns cameras and builds two small display shapes, a light bulb mesh and projected
 * lines. zoomCameraAt is the core: a perspective camera turns about its fixed eye, a parallel one
 * slides sideways, and both then narrow or widen the opening angle. cameraAnglesFromFrame turns a
 * changed view frame back into azimuth, elevation and roll, which must happen before the eye or
 * matrix is rebuilt from those angles. A camera's zoomBaseDistance remembers where it stood before
 * a zoom out moved it back, so that zooming in can return there.
 */
#include "view3d/camera/camera_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/extents/camera_view.h"
#include "fold/model/scene3d.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/view_window.h"

namespace render {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kVertical = 0.99999f;
constexpr float kDegenerate = 1e-5f;
constexpr int16_t kLineTypeProjected = 208;
constexpr int32_t kDragModeFullRedraw = 3;
constexpr double kCloseUpZoomStep = 0.001;

// Bulb and outline profiles: (radius, height) from the top pole down.
constexpr float kBulbRadius = 23.55f;
constexpr int kProfilePoints = 20;
constexpr float kBulbProfile[kProfilePoints][2] = {
    {0, 23.5472f},         {6.0945f, 22.7448f},   {11.7736f, 20.3924f},  {16.6504f, 16.6504f},
    {20.3924f, 11.7736f},  {22.7448f, 6.0945f},   {23.5472f, 0},         {22.7448f, -6.0945f},
    {20.3924f, -11.7736f}, {16.6949f, -16.6949f}, {13.4494f, -22.3208f}, {12.0491f, -29.8525f},
    {12.0491f, -38.2582f}, {11.4954f, -39.8351f}, {10.2492f, -40.9487f}, {8.5947f, -42.4924f},
    {7.9839f, -44.6712f},  {7.9839f, -51.6869f},  {5.065f, -55.1654f},   {0, -55.1654f}};
constexpr float kOutlineProfile[kProfilePoints][2] = {
    {0, 25.5472f},         {6.6121f, 24.6767f},   {12.7736f, 22.1245f},  {18.0646f, 18.0646f},
    {22.1245f, 12.7736f},  {24.6767f, 6.6121f},   {25.5472f, 0},         {24.6767f, -6.6121f},
    {22.1245f, -12.7736f}, {18.118f, -18.1181f},  {15.3158f, -23.0396f}, {14.0491f, -29.8525f},
    {14.0491f, -38.2582f}, {13.1577f, -40.9472f}, {11.1681f, -42.7251f}, {10.3032f, -43.5321f},
    {9.9839f, -44.6712f},  {9.9839f, -52.4148f},  {5.9976f, -57.1654f},  {0, -57.1654f}};
constexpr int kRingSteps = 24;

// Ends the scene's bitmap drag and asks for a full redraw after it.
void endDragForZoom(engine::EngineContext* workspace) {
  // Ending the drag comes first; the full redraw is then requested only if the mode is 0, so
  // another mode still in force is kept.
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return;
  fold::endSceneBitmapDrag(scene);
  if (scene->dragMode == 0) scene->dragMode = kDragModeFullRedraw;
}

void placeEyeAndFrame(engine::Camera* camera) {
  engine::updateCameraEye(camera);
  engine::updateCameraMatrix(camera);
}

}  // namespace

// Reads the angles from the frame's columns: column 1 is the line of sight, columns 0 and 2 are
// right and up. Looking down gives a positive elevation, and azimuth 0 looks along +y.
void cameraAnglesFromFrame(engine::Camera* camera) {
  const auto& r = camera->viewFrame.rotation;
  // Looking straight up or down, azimuth and roll turn about the same axis and cannot be told
  // apart. Roll is set to 0 and the whole turn goes into the azimuth, read from the right axis.
  if (std::fabs(r[2][1]) >= kVertical) {
    camera->elevation = r[2][1] > 0.0f ? -kHalfPi : kHalfPi;
    camera->roll = 0.0f;
    camera->azimuth = std::fabs(r[0][0]) + std::fabs(r[1][0]) < kDegenerate ? 0.0f : std::atan2(-r[1][0], r[0][0]);
    return;
  }
  camera->elevation = -std::asin(r[2][1]);
  // A true rotation that gets here has a horizontal sight part of at least about 0.0045, so this
  // only catches a frame that is not one.
  if (std::fabs(r[0][1]) + std::fabs(r[1][1]) < kDegenerate) {
    camera->azimuth = 0.0f;
    camera->roll = 0.0f;
    return;
  }
  camera->azimuth = std::atan2(r[0][1], r[1][1]);
  camera->roll = std::atan2(-r[2][0], r[2][2]);
}

// Expects the camera's view frame to be current and target to hold a copy of the camera already,
// since its distance, eye and other fields are read or kept.
void zoomCameraAt(const engine::Camera& camera, float x, float y, float factor, engine::Camera* target) {
  const engine::Camera c = camera;  // target may be camera
  int width = 0, height = 0;
  cameraViewport(c, &width, &height);
  const double a = c.fieldOfView / 2.0;
  const double f = std::tan(a);
  const double h = height / 2.0;
  const double xs = x - width / 2.0;
  if (c.perspectiveOn) {
    // f / h turns pixels into tangents. With a height of 600 and f = 0.5, a point 300 pixels right
    // of the middle gives tangent 0.5, as much as half the field of view.
    const double yaw = std::atan(xs * f / h);
    const double pitch = std::atan(f / h * (y - h));
    // The new view axes in the old view's coordinates: right, forward (turned
    // right by the yaw, then down by the pitch) and up.
    const engine::Point3D right{static_cast<float>(std::cos(yaw)), static_cast<float>(-std::sin(yaw)), 0.0f};
    const engine::Point3D forward{static_cast<float>(std::sin(yaw) * std::cos(pitch)),
                                  static_cast<float>(std::cos(yaw) * std::cos(pitch)),
                                  static_cast<float>(-std::sin(pitch))};
    engine::Point3D up;
    engine::crossProduct3D(right, forward, &up);
    engine::Frame3D turn;
    turn.rotation = {{{right.x, forward.x, up.x}, {right.y, forward.y, up.y}, {right.z, forward.z, up.z}}};
    engine::composeTransforms3D(c.viewFrame, turn, &target->viewFrame);
    cameraAnglesFromFrame(target);
    // The eye stays put and the target is placed again along the new line of sight at the old
    // distance, so the zoom only turns the camera.
    target->eye = c.eye;
    const float d = target->distance;
    const float ce = std::cos(target->elevation);
    target->target = {c.eye.x + d * std::sin(target->azimuth) * ce, c.eye.y + d * std::cos(target->azimuth) * ce,
                      c.eye.z - d * std::sin(target->elevation)};
  } else {
    // Scene units per pixel at the target: distance 100, f = 0.5 and height 500 give 0.2. Picture
    // y runs down and camera z up, hence h - y below.
    const double pixel = c.distance * 2.0 * f / height;
    engine::Point3D p;
    engine::transformPoint3D(c.target, c.viewFrame, &p);
    p.x += static_cast<float>(xs * pixel);
    p.z += static_cast<float>((h - y) * pixel);
    engine::Point3D q;
    engine::inverseTransformPoint3D(p, c.viewFrame, &q);
    const engine::Point3D shift = q - target->target;
    // Eye and target move by the same shift, which keeps the viewing direction and distance.
    target->eye = target->eye + shift;
    target->target = q;
  }
  // The tangent is divided, not the angle, so sizes in the picture grow by exactly the factor. It
  // must not be 0.
  target->fieldOfView = static_cast<float>(2.0 * std::atan(f / factor));
  engine::updateCameraMatrix(target);
}

// k is the wanted tangent of half the opening, taken at the distance the drag started from, or the
// present one without a drag. Answers true when the eye and frame were placed again here, false
// when only the field of view was set.
bool zoomCameraFieldOfView(engine::EngineContext* workspace, double k, engine::ViewZoomRecord* drag,
                           engine::Camera* camera) {
  endDragForZoom(workspace);
  const float a = camera->distance;
  const double b = drag ? engine::pointDistance3D(drag->dragEye, drag->dragTarget) : a;
  const float dolly = camera->zoomBaseDistance;
  if (drag && dolly > 0.0f) drag->dollyActive = 1;
  const float halfOpening = 0.5f;
  if (!camera->perspectiveOn) {
    camera->fieldOfView = static_cast<float>(2.0 * std::atan(k));
    return false;
  }
  // The visible height the zoom asks for; the branches that change the distance all keep it.
  const double c = 2.0 * k * b;
  // Past a tangent of 0.5 a drag moves the camera back instead of opening wider. With k = 0.8 and
  // b = 100 it goes to 160 at tangent 0.5, which again shows 160. The first such step remembers
  // the distance it left.
  if (k > halfOpening && drag) {
    if (camera->zoomBaseDistance == 0.0f) camera->zoomBaseDistance = a;
    camera->distance = static_cast<float>(c);
    camera->fieldOfView = 2.0f * std::atan(halfOpening);
  } else if (k <= halfOpening && dolly > 0.0f && dolly < a) {
    // Once the wanted height fits at the remembered distance, the camera returns there and forgets
    // it: 100 with c = 80 gives tangent 0.4. Until then it follows c at tangent 0.5.
    if (dolly > c) {
      camera->zoomBaseDistance = 0.0f;
      camera->distance = dolly;
      camera->fieldOfView = static_cast<float>(2.0 * std::atan(c / (2.0 * dolly)));
    } else {
      camera->distance = static_cast<float>(c);
      camera->fieldOfView = 2.0f * std::atan(halfOpening);
    }
  } else if (drag && drag->dollyActive && a > 0.0f) {
    // The distance has changed since the drag began, so k is converted to it: b = 160, a = 100 and
    // k = 0.25 give 0.4, and both show a height of 80.
    camera->fieldOfView = static_cast<float>(2.0 * std::atan(b * k / a));
  } else {
    camera->fieldOfView = static_cast<float>(2.0 * std::atan(k));
    return false;
  }
  placeEyeAndFrame(camera);
  return true;
}

void zoomCameraToRect(engine::EngineContext* workspace, WndData* window, bool setPixelSize, int32_t x0,
                      int32_t y0, int32_t x1, int32_t y1, engine::Camera* camera) {
  engine::Camera* c = window && window->closeUpCamera ? window->closeUpCamera : camera;
  if (!c) return;
  // The same camera is passed as start and output, which works because the callee copies the start
  // first.
  zoomCameraFromToRect(workspace, *c, setPixelSize, static_cast<float>(x0), static_cast<float>(y0),
                       static_cast<float>(x1), static_cast<float>(y1), c);
}

void updateCloseUpCamera(const engine::Camera& camera, WndData* window) {
  if (!window || !window->closeUpCamera || window->height <= 0) return;
  engine::Camera& closeUp = *window->closeUpCamera;
  const float zoom = window->closeUpZoom;
  const float cx = window->closeUpX + window->width / 2.0f, cy = window->closeUpY + window->height / 2.0f;
  if (closeUp.distance <= 0.0f || window->closeUpReset) {
    // The close-up centre is a point of the view's picture.
    closeUp = camera;
    closeUp.pictureWidth = window->width;
    closeUp.pictureHeight = window->height;
    // Makes each pixel of the view's picture zoom pixels large in the close-up. A view 600 high,
    // zoom 2 and a window 200 high give a factor of 6.
    zoomCameraAt(camera, cx, cy, static_cast<float>(camera.pictureHeight) * zoom / window->height, &closeUp);
    window->closeUpReset = false;
  } else if (std::fabs(zoom - window->closeUpLastZoom) > kCloseUpZoomStep ||
             window->width != window->closeUpLastWidth || window->height != window->closeUpLastHeight) {
    // Again about the middle of the close-up's own picture.
    const engine::Camera copy = closeUp;
    const float old = window->closeUpLastZoom > 0.0f ? window->closeUpLastZoom : 1.0f;
    // Relative to what the close-up already shows: zoom 2 to 3 at the same height gives 1.5, while
    // doubling the height at the same zoom gives 0.5 and shows more of the scene. Its own
    // direction is kept, not the view's.
    zoomCameraAt(copy, copy.pictureWidth / 2.0f, copy.pictureHeight / 2.0f,
                 static_cast<float>(copy.pictureHeight) * zoom / (old * window->height), &closeUp);
    closeUp.pictureWidth = window->width;
    closeUp.pictureHeight = window->height;
    // The first branch copies the whole camera and the colour with it; here it has to be carried
    // over separately.
    closeUp.backgroundColour = camera.backgroundColour;
  }
  window->closeUpLastZoom = zoom;
  window->closeUpLastWidth = window->width;
  window->closeUpLastHeight = window->height;
}

void squareUpViewCamera(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height) {
  if (!view) return;
  engine::View3DSettings& settings = view->view3d;
  engine::Camera& camera = settings.camera;
  engine::updateCameraMatrix(&camera);
  // The frame is made current just before this, because the snap works on the direction the camera
  // has now. The angles are then read from the snapped frame, and eye and matrix are rebuilt from
  // them before the fit.
  snapFrameToAxes(&camera.viewFrame.rotation);
  camera.perspectiveOn = 0;
  cameraAnglesFromFrame(&camera);
  saveCameraAngles(workspace, view);
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  zoomCameraToFit(workspace, &camera, width, height, kFitDesigns, kAxisViewFitMargin);
  settings.zoom.lowPerspective = 0;
  settings.zoom.dragStartX = -1;
}

void makeLightBulbMesh(const engine::Point3D& centre, float size, bool outline,
                       std::array<engine::Point3D, kLightBulbPoints>* positions,
                       std::array<engine::Point3D, kLightBulbPoints>* normals) {
  // The size is the radius of the bulb's round part. The outline uses the same scale, so it stays
  // outside the bulb by a margin that grows with it.
  const float scale = size / kBulbRadius;
  const auto& profile = outline ? kOutlineProfile : kBulbProfile;
  for (int ring = 1; ring < kProfilePoints - 1; ++ring) {
    // The normal points from the bulb profile to the outline profile at the same index, whichever
    // mesh is built. Ring 6 gives (25.5472 - 23.5472, 0) = (2, 0), hence (1, 0).
    float nr = kOutlineProfile[ring][0] - kBulbProfile[ring][0];
    float nz = kOutlineProfile[ring][1] - kBulbProfile[ring][1];
    const float length = std::hypot(nr, nz);
    if (length > 0.0f) {
      nr /= length;
      nz /= length;
    }
    const float radius = profile[ring][0] * scale, z = profile[ring][1] * scale;
    for (int step = 0; step < kRingSteps; ++step) {
      const double theta = step * 15.0 * 3.14159265358979 / 180.0;
      const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
      // The 18 rings between the poles take 24 points each, indices 0 to 431; the top and bottom
      // poles follow at 432 and 433.
      const size_t at = static_cast<size_t>((ring - 1) * kRingSteps + step);
      (*positions)[at] = {centre.x + c * radius, centre.y + s * radius, centre.z + z};
      (*normals)[at] = {c * nr, s * nr, nz};
    }
  }
  (*positions)[432] = {centre.x, centre.y, centre.z + profile[0][1] * scale};
  (*normals)[432] = {0.0f, 0.0f, 1.0f};
  (*positions)[433] = {centre.x, centre.y, centre.z + profile[kProfilePoints - 1][1] * scale};
  (*normals)[433] = {0.0f, 0.0f, -1.0f};
}

// Projects both ends to the picture and appends a 2D line to the list; flip turns the downward
// picture y upwards. If no line can be made, the list stays as it was.
void addProjectedLine(const engine::Camera& camera, const engine::Point3D& start, const engine::Point3D& end,
                      bool flip, engine::Item** list) {
  engine::Point2D a, b;
  projectToScreen(camera, nullptr, start, &a.x, &a.y);
  projectToScreen(camera, nullptr, end, &b.x, &b.y);
  if (flip) {
    a.y = -a.y;
    b.y = -b.y;
  }
  engine::LineItem* line = engine::makeLine(a, b);
  if (!line) return;
  line->typeCode = kLineTypeProjected;
  engine::appendItem(list, line);
}

}  // namespace render
