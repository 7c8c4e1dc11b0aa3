/*
 * Leads between the screen, the world and a face's flat coordinates. View space has x to the
 * right, y into the depth and z up, while screen y grows downwards. screenPointOnPlane turns a
 * screen point into a ray and cuts it with a plane; screenPointToFacePoint repeats that cut
 * against the board's surface, and nearestFacePoint walks in a similar way towards a world point.
 * Both searches start from the middle of the outline's box and take a limited number of steps.
 */
#include "fold/mating/pick_geometry.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {
namespace {

constexpr float kOnSurface = engine::kPointTolerance;
constexpr int32_t kSurfaceSteps = 10;
constexpr int32_t kNearestSteps = 9;

void viewport(const engine::Camera& camera, float* width, float* height) {
  const bool unset = camera.pictureWidth <= 0 || camera.pictureHeight <= 0;
  *width = unset ? 100.0f : static_cast<float>(camera.pictureWidth);
  *height = unset ? 100.0f : static_cast<float>(camera.pictureHeight);
}

// The start of the face searches: the middle of the outline's box.
bool outlineMiddle(const Face* face, engine::Point2D* out) {
  if (!face || !face->outline) return false;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) return false;
  *out = {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  return true;
}

}  // namespace

bool screenPointOnPlane(const engine::Camera& camera, const engine::Point3D& planePoint,
                        const engine::Point3D& planeNormal, float x, float y, engine::Point3D* out) {
  float width = 0.0f, height = 0.0f;
  viewport(camera, &width, &height);
  // The model size of one pixel at the camera's distance, from the vertical field of view. With
  // height 100, a field of 90 degrees and distance 50 it is 2 * 50 * 1 / 100 = 1, so 25 pixels
  // right of the centre means 25 in the model.
  const float pixel = 2.0f * camera.distance * std::tan(camera.fieldOfView / 2.0f) / height;
  const engine::Point3D onTarget{(x - width / 2.0f) * pixel, camera.distance, (height / 2.0f - y) * pixel};
  engine::Point3D origin = camera.eye;
  // A parallel view starts the ray at depth 0 straight before the point aimed at, so its rays run
  // side by side; a perspective view starts each at the eye.
  if (!camera.perspectiveOn)
    engine::inverseTransformPoint3D({onTarget.x, 0.0f, onTarget.z}, camera.viewFrame, &origin);
  engine::Point3D end;
  engine::inverseTransformPoint3D(onTarget, camera.viewFrame, &end);
  engine::Point3D ray = end - origin;
  engine::normalize3D(&ray);
  const float along = engine::dotProduct3D(ray, planeNormal);
  if (std::fabs(along) < 1e-5f) {
    *out = origin;
    return false;
  }
  const float t = engine::dotProduct3D(planePoint - origin, planeNormal) / along;
  engine::offsetPoint3D(origin, ray, t, out);
  // t is a length, as the ray is a unit vector. The point is written even when a perspective cut
  // is refused for lying a camera distance or more behind the eye.
  return !(camera.perspectiveOn && t <= -camera.distance);
}

// Returns the true view depth even in a parallel view, where the scale uses the camera distance
// instead. A negative answer means the point lies behind the eye.
float projectPointToScreen(const engine::Camera& camera, const engine::Point3D& point, engine::Point2D* out) {
  float width = 0.0f, height = 0.0f;
  viewport(camera, &width, &height);
  engine::Point3D view;
  engine::transformPoint3D(point, camera.viewFrame, &view);
  float depth = camera.perspectiveOn ? view.y : camera.distance;
  if (std::fabs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
  const double scale = (height / 2.0) / (std::tan(camera.fieldOfView / 2.0) * depth);
  out->x = static_cast<float>(view.x * scale + width / 2.0);
  out->y = static_cast<float>(height / 2.0 - view.z * scale);
  return view.y;
}

// In perspective the radius shrinks with depth; in a parallel view it is the same at every depth.
// It is drawn 1.2 times larger: radius 10 at scale 1 gives 12.
void projectSphereToScreen(const engine::Camera& camera, const engine::Point3D& point, float radius, float* x,
                           float* y, float* screenRadius) {
  float width = 0.0f, height = 0.0f;
  viewport(camera, &width, &height);
  engine::Point3D view;
  engine::transformPoint3D(point, camera.viewFrame, &view);
  const double depth = camera.perspectiveOn ? view.y : camera.distance;
  const double scale = (height / 2.0) / (std::tan(camera.fieldOfView / 2.0) * depth);
  *x = static_cast<float>(view.x * scale + width / 2.0);
  *y = static_cast<float>(height / 2.0 - view.z * scale);
  *screenRadius = static_cast<float>(radius * 1.2 * scale);
}

int32_t boxScreenPoints(const engine::Camera& camera, const engine::Point3D& boxMin,
                        const engine::Point3D& boxMax, bool withCentres, const engine::Frame3D* frame,
                        engine::Point2D* screenOut, engine::Point3D* pointsOut) {
  const float a = boxMin.x, b = boxMin.y, c = boxMin.z;
  const float d = boxMax.x, e = boxMax.y, f = boxMax.z;
  const float l = (a + d) / 2.0f, m = (b + e) / 2.0f, o = (c + f) / 2.0f;
  // The order fixes each handle's index: 0 to 7 run round the lower z face and 12 to 19 round the
  // upper, corners even and edge middles odd; 8 to 11 are the middles of the upright edges. The
  // six face centres come last, so a shorter count can leave them off.
  const engine::Point3D handles[kBoxHandlesWithCentres] = {
      {a, b, c}, {l, b, c}, {d, b, c}, {d, m, c}, {d, e, c}, {l, e, c}, {a, e, c}, {a, m, c}, {a, b, o},
      {d, b, o}, {d, e, o}, {a, e, o}, {a, b, f}, {l, b, f}, {d, b, f}, {d, m, f}, {d, e, f}, {l, e, f},
      {a, e, f}, {a, m, f}, {l, m, c}, {l, m, f}, {a, m, o}, {d, m, o}, {l, b, o}, {l, e, o}};
  const int32_t count = withCentres ? kBoxHandlesWithCentres : kBoxHandles;
  for (int32_t k = 0; k < count; ++k) {
    engine::Point3D point = handles[k];
    if (frame) engine::transformPoint3D(handles[k], *frame, &point);
    if (pointsOut) pointsOut[k] = point;
    engine::Point2D screen;
    projectPointToScreen(camera, point, &screen);
    if (screenOut) screenOut[k] = screen;
  }
  return count;
}

bool screenPointToFacePoint(const engine::Camera& camera, const SceneDesign* design, const Face* face,
                            int32_t side, float x, float y, engine::Point3D* worldOut,
                            engine::Point2D* facePointOut) {
  engine::Point2D uv;
  if (!design || !outlineMiddle(face, &uv)) return false;
  engine::Point3D point, normal;
  if (!mapFacePointToWorld(design, face, uv, &point, &normal)) return false;
  // The side is settled once, at the outline's middle, and kept for the whole search, so a bent
  // board does not change surface between steps.
  const float facing = engine::dotProduct3D(camera.eye - point, normal);
  bool flip = false;
  switch (side) {
    case kSurfaceTowardEye:
      flip = facing < 0.0f;
      break;
    case kSurfaceBack:
      flip = true;
      break;
    case kSurfaceFront:
      flip = false;
      break;
    default:
      flip = facing >= 0.0f;
      break;
  }
  const float half = design->caliper / 2.0f;
  // The board surface at a face point, with the normal the rule chose.
  const auto surfaceAt = [&](const engine::Point2D& p, engine::Point3D* at, engine::Point3D* n) {
    engine::Point3D q, qn;
    if (!mapFacePointToWorld(design, face, p, &q, &qn)) return false;
    if (flip) engine::negateVector3D(&qn);
    engine::offsetPoint3D(q, qn, half, at);
    if (n) *n = qn;
    return true;
  };
  engine::Point3D hit = point;
  for (int32_t step = 0; step < kSurfaceSteps; ++step) {
    engine::Point3D surface, n;
    if (!surfaceAt(uv, &surface, &n)) break;
    // Cuts the ray with the plane touching the surface at uv; uv then moves by the distance to the
    // cut. On a flat board, from (50, 50), a cut 20 along u and 10 against v gives (70, 40), and
    // the next step finds no distance left. One flat unit is taken as one model unit.
    screenPointOnPlane(camera, surface, n, x, y, &hit);
    if (engine::pointDistance3D(hit, surface) < kOnSurface) break;
    engine::Point3D alongU, alongV;
    if (!surfaceAt({uv.x + 1.0f, uv.y}, &alongU, nullptr) ||
        !surfaceAt({uv.x, uv.y + 1.0f}, &alongV, nullptr))
      break;
    engine::Point3D g, h;
    engine::unitVectorBetween3D(surface, alongU, &g);
    engine::unitVectorBetween3D(surface, alongV, &h);
    const engine::Point3D moved = hit - surface;
    uv = {uv.x + engine::dotProduct3D(moved, g), uv.y + engine::dotProduct3D(moved, h)};
  }
  // Running out of steps also answers true, with the last estimate; whether it lies inside the
  // outline is left to the caller.
  if (worldOut) *worldOut = hit;
  if (facePointOut) *facePointOut = uv;
  return true;
}

bool screenPointToFacePointFront(const engine::Camera& camera, const SceneDesign* design, const Face* face,
                                 float x, float y, engine::Point3D* worldOut, engine::Point2D* facePointOut) {
  return screenPointToFacePoint(camera, design, face, kSurfaceTowardEye, x, y, worldOut, facePointOut);
}

bool nearestFacePoint(const SceneDesign* design, const Face* face, const engine::Point3D& target,
                      engine::Point2D* facePointOut, engine::Point3D* worldOut, engine::Point3D* normalOut) {
  engine::Point2D uv;
  if (!outlineMiddle(face, &uv)) return false;
  engine::Point3D p0, n0;
  if (!mapFacePointToWorld(design, face, uv, &p0, &n0)) return false;
  for (int32_t step = 0; step < kNearestSteps; ++step) {
    engine::Point3D p1, p2;
    if (!mapFacePointToWorld(design, face, {uv.x + 1.0f, uv.y}, &p1, nullptr) ||
        !mapFacePointToWorld(design, face, {uv.x, uv.y + 1.0f}, &p2, nullptr))
      break;
    // The lengths of g and h tell how far one flat unit reaches in the model, and dividing by them
    // turns the distance back into flat units: with a = 2, a du of 10 moves uv.x by 5.
    engine::Point3D g = p1 - p0, h = p2 - p0;
    const float a = engine::normalize3D(&g);
    const float b = engine::normalize3D(&h);
    if (a < kOnSurface || b < kOnSurface) break;
    const engine::Point3D d = target - p0;
    const float du = engine::dotProduct3D(d, g), dv = engine::dotProduct3D(d, h);
    const engine::Point2D next{uv.x + du / a, uv.y + dv / b};
    engine::Point3D q, qn;
    if (!mapFacePointToWorld(design, face, next, &q, &qn)) break;
    // Taken over only once next has been mapped, so the flat point, world point and normal belong
    // together even when a later step breaks off.
    uv = next;
    p0 = q;
    n0 = qn;
    if (std::hypot(du, dv) < kOnSurface) break;
  }
  if (facePointOut) *facePointOut = uv;
  if (worldOut) *worldOut = p0;
  if (normalOut) *normalOut = n0;
  return true;
}

}  // namespace fold
