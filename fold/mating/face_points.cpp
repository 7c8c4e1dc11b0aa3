/*
 * Searches for the face coordinates whose world position lies closest to a target, by measuring
 * the face's local slope and stepping along it again and again. The result is not held inside the
 * outline, so it can lie beyond the face's edge.
 */
#include "fold/mating/face_points.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/placement/face_mapping.h"

namespace fold {

bool nearestPointOnFace(const SceneDesign* design, const Face* face, const engine::Point3D& target,
                        engine::Point2D* facePoint, engine::Point3D* world, engine::Point3D* normal) {
  if (design == nullptr || face == nullptr) return false;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  engine::Point2D p{0.0f, 0.0f};
  if (box.xmin < engine::kEmptyBoxLimit) p = {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  engine::Point3D p0;
  engine::Point3D n0;
  if (!mapFacePointToWorld(design, face, p, &p0, &n0)) return false;
  // Running out of steps still returns true, with the last position reached.
  for (int step = 0; step < 9; ++step) {
    engine::Point3D p1;
    engine::Point3D p2;
    engine::Point3D ignored;
    if (!mapFacePointToWorld(design, face, {p.x + 1.0f, p.y}, &p1, &ignored) ||
        !mapFacePointToWorld(design, face, {p.x, p.y + 1.0f}, &p2, &ignored))
      break;
    engine::Point3D g;
    engine::Point3D h;
    float a = engine::unitVectorBetween3D(p0, p1, &g);
    float b = engine::unitVectorBetween3D(p0, p2, &h);
    if (a < engine::kPointTolerance || b < engine::kPointTolerance) break;
    engine::Point3D d = target - p0;
    float du = engine::dotProduct3D(d, g);
    float dv = engine::dotProduct3D(d, h);
    // Here du is a world length and a the world length of one unit of u: with a = 2 and du = 6, u
    // moves by 3.
    p.x += du / a;
    p.y += dv / b;
    // Mapping before the stop test keeps p0 and n0 in step with p.
    if (!mapFacePointToWorld(design, face, p, &p0, &n0)) return false;
    if (std::hypot(du, dv) < engine::kPointTolerance) break;
  }
  if (facePoint != nullptr) *facePoint = p;
  if (world != nullptr) *world = p0;
  if (normal != nullptr) *normal = n0;
  return true;
}

}  // namespace fold
