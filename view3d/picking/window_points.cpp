/*
 * Maps a pixel of one camera's picture to the pixel where a second camera shows the same scene
 * point. A depth is picked under the pixel, the first camera's projection is undone at that depth,
 * and the scene point found is projected with the second camera.
 */
#include "view3d/picking/window_points.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/pick_polygon.h"
#include "view3d/picking/scene_pick.h"

namespace render {

bool convertPicturePoint(engine::EngineContext* workspace, const engine::EngineView* view,
                         const engine::Camera& from, const engine::Point2D& position,
                         const engine::Camera& to, float tolerance, engine::Point2D* out) {
  if (!out) return false;
  float depth = surfaceDepthAt(workspace, view, from, position, tolerance);
  // The negated comparisons also catch a NaN depth, so a miss, a depth of 0 or less and NaN all
  // fall back to the camera's distance.
  if (!(depth < kPickMiss) || !(depth > 0.0f)) depth = from.distance;
  // Back through the first camera's projection (projectToScreen) at that
  // depth into camera space, then into the scene.
  int width = 0, height = 0;
  cameraViewport(from, &width, &height);
  const double scaleDepth = from.perspectiveOn ? depth : from.distance;
  // Pixels per scene unit at that depth: a height of 600, a 90 degree field of view and a depth of
  // 300 give 300 / (1 * 300) = 1.
  const double scale = (height / 2.0) / (std::tan(from.fieldOfView / 2.0) * scaleDepth);
  if (!(scale > 0.0) || !std::isfinite(scale)) return false;
  const engine::Point3D inCamera{static_cast<float>((position.x - width / 2.0) / scale), depth,
                                 static_cast<float>((height / 2.0 - position.y) / scale)};
  engine::Point3D scenePoint;
  engine::inverseTransformPoint3D(inCamera, from.viewFrame, &scenePoint);
  float x = 0.0f, y = 0.0f;
  const float ahead = projectToScreen(to, nullptr, scenePoint, &x, &y);
  if (to.perspectiveOn && ahead <= 0.0f) return false;
  *out = {x, y};
  return true;
}

}  // namespace render
