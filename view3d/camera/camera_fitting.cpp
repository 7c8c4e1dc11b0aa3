/*
 * Fits a camera to the folded scene by measuring what the scene covers in the picture plane and
 * correcting the camera until the two agree. addFitPoint projects one point onto a growing box,
 * fitCameraDistance feeds it the designs, dimensions, kept scene box and floor shadow, and fitPass
 * turns that box into a new target, distance and opening angle; zoomCameraToFit repeats the pass.
 * The remaining functions zoom to a rectangle, move the scene to the origin or edit angles. Points
 * are measured through the camera's view frame, so updateCameraMatrix has to run between a camera
 * change and the next measurement.
 */
#include "view3d/camera/camera_fitting.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/animation.h"
#include "fold/scene/design_moves.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"

namespace render {

namespace {

constexpr int32_t kDefaultPicture = 100;
constexpr int kParallelPasses = 2;
// Moving a perspective camera changes the depths its box was measured from, so each pass is only
// an estimate for the next. A parallel projection does not depend on depth and needs fewer passes.
constexpr int kPerspectivePasses = 5;
constexpr float kKeepUserDistance = 0.7f;  // of the scene view distance
// Tangent of half the opening angle, about 35 degrees. A scene that needs more makes fitPass move
// the camera back instead of opening wider.
constexpr float kLargestFitTangent = 0.7f;
constexpr float kNearestDepthShare = 0.62f;
constexpr float kLargestBackOff = 2.0f;
constexpr float kNearMarkShare = 0.6f;
// An edge point at this depth or less is too close to the eye, or behind it, to scale the target
// shift by.
constexpr float kUsableEdgeDepth = 0.1f;
constexpr float kCentredDistanceShare = 0.4f;
constexpr int32_t kFullRedrawDragMode = 3;

// The world directions of camera space's x (right) and z (up): columns of
// the view rotation, whose rows take world points to camera space.
engine::Point3D cameraAxis(const engine::Camera& camera, size_t column) {
  const engine::Rotation3D& r = camera.viewFrame.rotation;
  return {r[0][column], r[1][column], r[2][column]};
}

// Keeps the given size only when both sides are positive; otherwise both are replaced, each from
// the camera or else by 100. A request of 800 x 0 on a 640 x 480 camera gives 640 x 480.
void pictureSize(const engine::Camera& camera, int32_t* width, int32_t* height) {
  if (*width > 0 && *height > 0) return;
  *width = camera.pictureWidth > 0 ? camera.pictureWidth : kDefaultPicture;
  *height = camera.pictureHeight > 0 ? camera.pictureHeight : kDefaultPicture;
}

// One pass of the fit: moves the target onto the middle of the projected
// scene and sizes the opening angle and the distance to it.
void fitPass(engine::EngineContext* workspace, engine::Camera* camera, int32_t width, int32_t height,
             int32_t fitKind, float margin) {
  // The previous pass moved the target and perhaps the distance, so the frame is brought up to
  // date before the scene is measured through it.
  engine::updateCameraMatrix(camera);
  const SceneFitBox box = fitCameraDistance(workspace, *camera, fitKind);
  if (box.empty) return;
  const bool perspective = camera->perspectiveOn != 0;
  const float startDistance = camera->distance;
  float dx = (box.left + box.right) / 2.0f;
  float dz = (box.bottom + box.top) / 2.0f;
  bool nearMark = false;
  if (perspective) {
    if (box.leftDepth > kUsableEdgeDepth && box.rightDepth > kUsableEdgeDepth) {
      // Box coordinates were scaled by distance / depth, so the shift is scaled back to the depth
      // of the nearer edge. At distance 100, an edge point at depth 50 and x 10 stands at 20 on
      // the box; m = 0.5 turns 20 back into 10. Using the nearer edge gives the smaller shift,
      // which avoids overshooting.
      const float m = std::min(box.leftDepth, box.rightDepth) / camera->distance;
      dx *= m;
      nearMark = nearMark || m < kNearMarkShare;
    }
    if (box.bottomDepth > kUsableEdgeDepth && box.topDepth > kUsableEdgeDepth) {
      const float m = std::min(box.bottomDepth, box.topDepth) / camera->distance;
      dz *= m;
      nearMark = nearMark || m < kNearMarkShare;
    }
  }
  const engine::Point3D right = cameraAxis(*camera, 0), up = cameraAxis(*camera, 2);
  camera->target.x += dx * right.x + dz * up.x;
  camera->target.y += dx * right.y + dz * up.y;
  camera->target.z += dx * right.z + dz * up.z;
  const float w = box.right - box.left;
  // A box without width, such as a single point, gives no size to fit, so only the target moves.
  if (w > 0.0f) {
    const float h = box.top - box.bottom;
    const float t = std::tan(camera->fieldOfView / 2.0f);
    const float d = camera->distance;
    // Shares of the picture the scene now takes; 1 means it just fits. The field of view spans the
    // picture's height, so the width is converted by height / width.
    const float fitHeight = h / (2.0f * d * t);
    const float fitWidth = w / (2.0f * d * t) * static_cast<float>(height) / static_cast<float>(width);
    // The tangent that makes the larger share fill the picture, with the margin on both sides.
    // With h = 40, d = 100, t = 0.5 and margin 3, the share is 0.4 and x = 0.4 * 1.06 * 0.5 =
    // 0.212.
    float x = std::max(fitWidth, fitHeight) * (100.0f + 2.0f * margin) / 100.0f * t;
    // The camera backs off when the angle would be too wide or a point lies too close to the eye.
    // A nearest depth of 0.31 d gives v = 2, and one at or behind the eye gives 2 directly, since
    // the quotient has no meaning there.
    if (x > kLargestFitTangent || box.nearestDepth < kNearestDepthShare * d) {
      const float v = box.nearestDepth <= 0.0f
                          ? kLargestBackOff
                          : std::min(kLargestBackOff, kNearestDepthShare * d / box.nearestDepth);
      const float backOff = std::max(x / kLargestFitTangent, v);
      camera->distance = backOff * d;
      // Distance times tangent stays the same, so the height visible at the target does not
      // change: x = 1.4 gives a back-off of 2, twice the distance and x = 0.7.
      x /= backOff;
    }
    camera->fieldOfView = 2.0f * std::atan(x);
    const float preferred = camera->baseFieldOfView;
    if (perspective && preferred > 0.0f) {
      const float fitted = camera->fieldOfView;
      // A preferred angle wider than the fitted one would bring the eye closer. When an edge point
      // is already near, only part of the way is taken: fitted 0.4 and preferred 1.0 give 0.64.
      const float opening = nearMark && preferred > fitted ? 0.6f * fitted + 0.4f * preferred : preferred;
      // Trades the fitted angle for the chosen opening by changing the distance; the 0.06 share
      // damps the step, and equal tangents leave the distance alone.
      const float distance = (0.94f * x / std::tan(opening / 2.0f) + 0.06f) * camera->distance;
      // The limits refer to the distance before any back-off in this pass, so one pass cannot jump
      // far. From 100, with x = 0.25 and an opening tangent of 0.5, the factor 0.53 asks for 53
      // and the clamp gives 80.
      camera->distance = std::clamp(distance, 0.8f * startDistance, 1.3f * startDistance);
      camera->fieldOfView = opening;
      engine::updateCameraEye(camera);
    }
  }
  engine::updateCameraEye(camera);
}

}  // namespace

// The caller sets nearestDepth to the camera distance beforehand, because this function only ever
// lowers it and its default of 0 would hide the real depths.
void addFitPoint(const engine::Camera& camera, const engine::Point3D& p, SceneFitBox* box) {
  engine::Point3D v;
  engine::transformPoint3D(p, camera.viewFrame, &v);
  float x = v.x, z = v.z;
  // A point level with or behind the eye has no perspective image, so it keeps its unscaled
  // position. Its depth still reaches nearestDepth and makes fitPass back off.
  if (camera.perspectiveOn != 0 && v.y > 0.0f) {
    x *= camera.distance / v.y;
    z *= camera.distance / v.y;
  }
  // The first point sets all four edges, so the zeros of a new box never count as a scene point.
  if (box->empty) {
    box->left = box->right = x;
    box->bottom = box->top = z;
    box->leftDepth = box->rightDepth = box->bottomDepth = box->topDepth = v.y;
    box->empty = false;
  } else {
    // The depth is stored with the edge it belongs to, because fitPass needs both to undo the
    // perspective scaling.
    if (x < box->left) box->left = x, box->leftDepth = v.y;
    if (x > box->right) box->right = x, box->rightDepth = v.y;
    if (z < box->bottom) box->bottom = z, box->bottomDepth = v.y;
    if (z > box->top) box->top = z, box->topDepth = v.y;
  }
  box->nearestDepth = std::min(box->nearestDepth, v.y);
}

void sceneDimensionsExtents(engine::EngineContext* workspace, const engine::Camera& camera,
                            SceneFitBox* box) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !box) return;
  bool unmeasured = false;
  // The search stops at the first dimension without a text width, since one layout call serves the
  // whole scene.
  for (const fold::Dimension3D* d = scene->dimensions; d && !unmeasured; d = d->next)
    unmeasured = d->textWidth <= 0.0f;
  // The renderer lays the dimensions out (fold/model/display_services.h);
  // without it those not measured yet add no text.
  if (unmeasured) {
    if (auto layOut = fold::displayServicesOf(scene).layOutDimensions) layOut(workspace, camera);
  }
  const auto put = [&](const engine::Point3D& p) { addFitPoint(camera, p, box); };
  const auto moved = [](const engine::Point3D& p, const engine::Point3D& v, float k) {
    return engine::Point3D{p.x + k * v.x, p.y + k * v.y, p.z + k * v.z};
  };
  for (const fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    const engine::Point3D& a = d->measuredPoints[0];
    const engine::Point3D& b = d->measuredPoints[1];
    put(a);
    put(b);
    engine::Point3D across = a - d->extensionEnds[0];
    // Half the text height, used both to move the base points and as the text box's half height.
    // It is 0 when the line's end and its base point give no direction.
    const float shift = engine::normalize3D(&across) > 0.0f ? d->textSize / 2.0f : 0.0f;
    for (const engine::Point3D& base : d->extensionEnds) put(moved(base, across, shift));
    if (d->textWidth <= 0.0f) continue;
    // The text's box round its anchor, the text's width along the line and
    // its height across it; the line's ends moved by the arrow gaps (out
    // beyond them for arrows outside).
    engine::Point3D along = b - a;
    (void)engine::normalize3D(&along);
    const float w = d->textWidth / 2.0f;
    for (const float i : {-w, w})
      for (const float j : {-shift, shift}) put(moved(moved(d->textAnchor, along, i), across, j));
    // Positive gaps move the ends inwards, towards each other; negative ones move them out past
    // the line, where outside arrows reach.
    put(moved(a, along, d->arrowGaps[0]));
    put(moved(b, along, -d->arrowGaps[1]));
  }
}

namespace {

constexpr uint8_t kEmptyShadowPixel = 255;

// The eight corners of the box.
template <typename Visit>
void boxCorners(const engine::Box3D& b, const Visit& visit) {
  for (const float x : {b.min.x, b.max.x})
    for (const float y : {b.min.y, b.max.y})
      for (const float z : {b.min.z, b.max.z}) visit(engine::Point3D{x, y, z});
}
constexpr float kShadowTopShare = 0.01f;

// Has to hold before shadowExtents is called, which uses the shadow and its pixels without
// checking them. A shadowOn of 0 still counts; only a negative value excludes the shadow.
bool countsShadow(const fold::Scene3D& scene) {
  return scene.hasShadowImage && scene.shadow && scene.shadow->pixels && scene.shadowOn >= 0 &&
         scene.graphicsMode != 0;
}

void shadowExtents(const fold::Scene3D& scene, const engine::Camera& camera, SceneFitBox* box) {
  const fold::SceneShadowImage& shadow = *scene.shadow;
  if (shadow.rows <= 0 || shadow.columns <= 0) return;
  const float bottomBefore = box->bottom;
  const bool wasEmpty = box->empty;
  // Size of one shadow pixel in scene units. From -10 to 10 over 200 columns it is 0.1, so column
  // 50 lies at x = -5; row 0 lies at maxY and later rows go down in y.
  const float dx = (shadow.maxX - shadow.minX) / static_cast<float>(shadow.columns);
  const float dy = (shadow.maxY - shadow.minY) / static_cast<float>(shadow.rows);
  for (int32_t row = 0; row < shadow.rows; ++row)
    for (int32_t column = 0; column < shadow.columns; ++column) {
      const size_t at =
          static_cast<size_t>(row) * static_cast<size_t>(shadow.columns) + static_cast<size_t>(column);
      if (shadow.pixels[at] == kEmptyShadowPixel) continue;
      addFitPoint(camera,
                  {shadow.minX + dx * static_cast<float>(column), shadow.maxY - dy * static_cast<float>(row),
                   shadow.floorZ},
                  box);
    }
  // A bottom lowered from -10 to -14 raises the top by 0.04. With an empty box before the shadow
  // there is no earlier bottom to compare with, so the step is skipped.
  if (!wasEmpty && box->bottom < bottomBefore) box->top += kShadowTopShare * (bottomBefore - box->bottom);
}

}  // namespace

SceneFitBox fitCameraDistance(engine::EngineContext* workspace, const engine::Camera& camera,
                              int32_t fitKind) {
  SceneFitBox box;
  // At distance 0 the scaling by distance / depth would collapse the points in front of the eye
  // onto the centre.
  if (camera.perspectiveOn != 0 && camera.distance == 0.0f) return box;
  box.nearestDepth = camera.distance;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !scene->designs) return box;
  // Both facts need the whole list before any design is measured: ghosted designs count only if no
  // plain one exists, hidden ones only if all are hidden.
  bool anyPlain = false, allHidden = true;
  for (const fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d->ghosted == 0) anyPlain = true;
    if (d->state[fold::kStateHidden] == 0) allHidden = false;
  }
  const auto visit = [&](const engine::Point3D& p) { addFitPoint(camera, p, &box); };
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if ((anyPlain && d->ghosted != 0) || (!allHidden && d->state[fold::kStateHidden] != 0)) continue;
    if (fitKind == kFitDesigns && d->boxFit != 0) {
      engine::Box3D extents;
      fold::getDesignExtents(workspace, d, d, true, nullptr, &extents);
      // A minimum above the maximum marks extents that hold nothing, and their corners must not
      // reach the box.
      if (extents.min.x <= extents.max.x) boxCorners(extents, visit);
      continue;
    }
    fold::visitScenePoints(workspace, d, d, true, visit);
  }
  if (fitKind == kFitWithDimensions || fitKind == kFitDesigns || fitKind == kFitWithSceneBox)
    sceneDimensionsExtents(workspace, camera, &box);
  if ((fitKind == kFitDesigns || fitKind == kFitWithSceneBox) && scene->includeSceneBoxInFit != 0 &&
      scene->sceneBoxCopy.min.x <= scene->sceneBoxCopy.max.x)
    boxCorners(scene->sceneBoxCopy, visit);
  if (fitKind != kFitDesignsOnly && countsShadow(*scene)) shadowExtents(*scene, camera, &box);
  return box;
}

void zoomCameraToFit(engine::EngineContext* workspace, engine::Camera* camera, int32_t width, int32_t height,
                     int32_t fitKind, float margin) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!camera || !scene || !scene->designs) return;
  fold::endSceneBitmapDrag(scene);
  pictureSize(*camera, &width, &height);
  engine::Box3D extents;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &extents);
  // Leaves the camera unchanged when the designs have no extents, although a bitmap drag has
  // already been ended by then.
  if (extents.min.x > extents.max.x) return;
  camera->target = engine::midPoint(extents.min, extents.max);
  const float sceneDistance = fold::calcSceneViewDistance(workspace);
  // A parallel camera starts from the scene's view distance each time; a perspective one keeps its
  // own unless it is too close. With a scene distance of 100, a camera at 80 stays and one at 60
  // moves to 100.
  if (camera->perspectiveOn == 0 || camera->distance < kKeepUserDistance * sceneDistance)
    camera->distance = sceneDistance;
  engine::updateCameraEye(camera);
  const int passes = camera->perspectiveOn ? kPerspectivePasses : kParallelPasses;
  for (int pass = 0; pass < passes; ++pass) fitPass(workspace, camera, width, height, fitKind, margin);
  // The last pass changed the camera after its own matrix update, so the frame would otherwise lag
  // behind.
  engine::updateCameraMatrix(camera);
  // The fit chose a new distance, so a later zoom must not return to the one remembered from
  // before it.
  camera->zoomBaseDistance = 0.0f;
}

void zoomViewToFit(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height,
                   int32_t fitKind, float margin) {
  if (!view) return;
  zoomCameraToFit(workspace, &view->view3d.camera, width, height, fitKind, margin);
  // Set from the margin alone, even if the camera could not be fitted: 0.3 leaves the fit pending,
  // 3 does not.
  view->view3d.zoomFlag = margin <= kPendingFitMargin ? 1 : 0;
}

void zoomAboutPicturePoint(engine::Camera* camera, float x, float y, float factor) {
  // Written as a negated comparison so that a factor that is not a number is refused along with
  // zero and negative ones.
  if (!camera || !(factor > 0.0f)) return;
  engine::updateCameraMatrix(camera);
  zoomCameraAt(*camera, x, y, factor, camera);
  engine::updateCameraEye(camera);
  engine::updateCameraMatrix(camera);
}

void zoomCameraToRect(engine::EngineView* view, engine::EngineContext* workspace, bool keepSize, float x0,
                      float y0, float x1, float y1, engine::Camera* out) {
  if (!view || !out) return;
  zoomCameraFromToRect(workspace, view->view3d.camera, keepSize, x0, y0, x1, y1, out);
}

void zoomCameraFromToRect(engine::EngineContext* workspace, const engine::Camera& from, bool keepSize,
                          float x0, float y0, float x1, float y1, engine::Camera* out) {
  if (!out) return;
  constexpr float kLargestZoom = 1e11f;
  constexpr float kClosestTangent = 0.5f;
  const engine::Camera start = from;  // out may be the start camera
  const float f = std::fabs(x0 - x1), g = std::fabs(y0 - y1);
  int32_t width = 0, height = 0;
  pictureSize(start, &width, &height);
  float scale = 1.0f;
  // A 200 x 100 rectangle in an 800 x 600 picture gives min(4, 6) = 4, so the whole rectangle
  // stays visible. A point keeps the scale at 1 and only re-aims the camera.
  if (f > 0.0f && g > 0.0f)
    scale = std::min(width / f, height / g);
  else if (f > 0.0f)
    scale = std::min(kLargestZoom, width / f);
  else if (g > 0.0f)
    scale = std::min(kLargestZoom, height / g);
  *out = start;
  if (keepSize) {
    out->pictureWidth = static_cast<int32_t>(f);
    out->pictureHeight = static_cast<int32_t>(g);
  }
  zoomAboutPicturePoint(out, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f, scale);
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::endSceneBitmapDrag(scene);
  if (scene && scene->dragMode == 0) scene->dragMode = kFullRedrawDragMode;
  const float tangent = std::tan(out->fieldOfView / 2.0f);
  const float reference = out->zoomBaseDistance;
  // Applies to a camera that an earlier zoom out moved back from its reference distance. Zooming
  // in now moves it closer again instead of narrowing the angle from afar.
  if (out->perspectiveOn && tangent <= kClosestTangent && reference > 0.0f && reference < out->distance) {
    // Height visible at the target, which both branches keep. From distance 300, tangent 0.1 and
    // reference 100 it is 60, so the camera goes to 100 with tangent 0.3; with tangent 0.25 it is
    // 150, so the camera goes to 150 with tangent 0.5 and keeps its reference.
    const float visible = 2.0f * out->distance * tangent;
    if (reference > visible) {
      out->zoomBaseDistance = 0.0f;
      out->distance = reference;
      out->fieldOfView = 2.0f * std::atan(visible / (2.0f * reference));
    } else {
      out->distance = visible;
      out->fieldOfView = 2.0f * std::atan(kClosestTangent);
    }
    engine::updateCameraEye(out);
    engine::updateCameraMatrix(out);
  }
}

void adjustCameraAspect(engine::Camera* camera, int32_t width, int32_t height) {
  if (!camera || width <= 0 || height <= 0 || camera->pictureWidth <= 0 || camera->pictureHeight <= 0) return;
  // A camera picture of 400 x 300 shown at 800 x 300 gives 0.375 / 0.75 = 0.5, which halves the
  // angle itself, not its tangent. The camera's picture size is not updated here, so repeating the
  // call narrows the angle again.
  const double ratio = (static_cast<double>(height) / width) /
                       (static_cast<double>(camera->pictureHeight) / camera->pictureWidth);
  if (ratio >= 1.0) return;
  camera->fieldOfView = static_cast<float>(camera->fieldOfView * ratio);
  // Without this, the next perspective fit would go back to the old preferred angle.
  camera->baseFieldOfView = camera->fieldOfView;
}

void translateSceneDimensions(engine::EngineContext* workspace, float dx, float dy, float dz) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  const auto move = [&](engine::Point3D& p) { p = {p.x + dx, p.y + dy, p.z + dz}; };
  // Every scene point a dimension keeps; its anchors lie on faces and go
  // with their designs.
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    for (engine::Point3D& p : d->referencePoints) move(p);
    for (engine::Point3D& p : d->measuredPoints) move(p);
    for (engine::Point3D& p : d->extensionEnds) move(p);
    if (d->hasTextAnchor) move(d->textAnchor);
  }
}

void recentreScene(engine::EngineContext* workspace, bool undo) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  const engine::Point3D centre = sceneCentre(workspace);
  // Returning before the undo step is opened keeps a scene that is already centred from adding an
  // empty step.
  if (std::fabs(centre.x) <= engine::kPointTolerance && std::fabs(centre.y) <= engine::kPointTolerance &&
      std::fabs(centre.z) <= engine::kPointTolerance)
    return;
  std::optional<fold::UndoStepScope> step;
  // The step opens and the placements are recorded before anything moves, since undo has to
  // restore the old positions. It stays open until all the moves below are done.
  if (undo) {
    step.emplace(workspace, fold::kUndoRecording);
    fold::recordAllPlacements(workspace);
  }
  const engine::Point3D by = centre * -1.0f;
  fold::translateDesigns3D(workspace, scene->designs, by.x, by.y, by.z);
  translateSceneDimensions(workspace, by.x, by.y, by.z);
  // Each design's display is made again where it stands now.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    fold::refreshDesignPlacement(workspace, design);
  scene->manipulatorOrigin = scene->manipulatorOrigin + by;
  // Animation frames hold placements of their own, which would otherwise put the designs back at
  // the old place.
  fold::shiftAnimationPlacements(fold::currentAnimationFrames(scene), by);
  fold::shiftSceneBox(scene, by);
  if (step) (void)step->end();
}

void centreSceneForView(engine::EngineContext* workspace, engine::Camera* camera, bool keepPlace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!camera || !scene || !scene->designs) return;
  engine::Box3D box;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
  if (box.min.x > box.max.x) return;
  if (!keepPlace) {
    const float cx = (box.min.x + box.max.x) / 2.0f, cy = (box.min.y + box.max.y) / 2.0f,
                cz = (box.min.z + box.max.z) / 2.0f;
    fold::translateDesigns3D(workspace, scene->designs, -cx, -cy, -cz);
    translateSceneDimensions(workspace, -cx, -cy, -cz);
  }
  // Sizes do not change when the scene moves, so the box measured before the move still serves.
  const float ex = box.max.x - box.min.x, ey = box.max.y - box.min.y, ez = box.max.z - box.min.z;
  camera->zoomBaseDistance = 0.0f;
  camera->target = {0.0f, 0.0f, 0.0f};
  camera->roll = 0.0f;
  // A diagonal of 100 and a half-angle tangent of 0.5 give a distance of 80, where the visible
  // height is 2 * 80 * 0.5 = 80, or 0.8 of the diagonal. The field of view must not be 0, as its
  // tangent divides.
  camera->distance =
      std::sqrt(ex * ex + ey * ey + ez * ez) * kCentredDistanceShare / std::tan(camera->fieldOfView / 2.0f);
  engine::updateCameraEye(camera);
  engine::updateCameraMatrix(camera);
}

void saveCameraAngles(engine::EngineContext* workspace, engine::EngineView* view) {
  if (!view) return;
  engine::View3DSettings& settings = view->view3d;
  settings.savedAngles = {settings.camera.azimuth, settings.camera.elevation, settings.camera.roll};
  if (!workspace) return;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::resetAnimationCache(scene);
  fold::endSceneBitmapDrag(scene);
}

// Only the three angles change; the eye and view frame are not recomputed here, and roll, target
// and distance stay.
void resetCameraAngles(engine::Camera* camera) {
  if (!camera) return;
  camera->azimuth = camera->elevation = camera->fieldOfView = engine::kDefaultCameraAngle;
}

void snapFrameToAxes(engine::Rotation3D* rotation) {
  if (!rotation) return;
  engine::Rotation3D& r = *rotation;
  // The axis of the largest magnitude among those allowed; ties to the lower.
  auto largest = [](const std::array<float, 3>& row, const bool allowed[3]) {
    int best = -1;
    for (int axis = 0; axis < 3; ++axis)
      if (allowed[axis] && (best < 0 || std::fabs(row[axis]) > std::fabs(row[best]))) best = axis;
    return best;
  };
  auto signOf = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
  // An axis taken by one row is closed to the next, so two rows can never share an axis.
  bool free[3] = {true, true, true};
  const int first = largest(r[0], free);
  free[first] = false;
  const int second = largest(r[1], free);
  free[second] = false;
  // The axis numbers 0, 1 and 2 add up to 3, so the remaining one follows by subtraction: 2 and 0
  // leave 1.
  const int third = 3 - first - second;
  // The signs are read before the rotation is cleared below; a component of 0 counts as positive.
  const float signs[3] = {signOf(r[0][first]), signOf(r[1][second]), signOf(r[2][third])};
  r = engine::Rotation3D{};
  r[0][first] = signs[0];
  r[1][second] = signs[1];
  r[2][third] = signs[2];
}

float projectToPicture(const engine::Camera& camera, const engine::Frame3D* frame,
                       const engine::Point3D& point, float* x, float* y) {
  return projectToScreen(camera, frame, point, x, y);
}

void pictureRollTransform(const engine::Camera& camera, float angle, engine::Transform2D* out) {
  if (!out) return;
  // The y is negated against picture pixels: an 800 x 600 picture turns about (400, -300). An
  // angle equal to the roll gives no turn.
  const engine::Point2D centre{static_cast<float>(camera.pictureWidth) / 2.0f,
                               -static_cast<float>(camera.pictureHeight) / 2.0f};
  engine::rotationAboutPoint(camera.roll - angle, 1.0f, centre, *out);
}

}  // namespace render
