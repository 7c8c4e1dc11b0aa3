/*
 * Carries points of unbent faces into 3D, first in the plane z = 0 and then through a frame, with
 * a sub-face borrowing its parent's frame and standing for itself when no parent is found.
 */
#include "fold/solver/face_mapping.h"

#include "fold/faces/scene_lookups.h"
#include "fold/model/face.h"

namespace fold {

namespace {

// The face whose plane a point of the face lies in.
const Face* mappedFace(const SceneDesign* design, const Face* face) {
  if (face->kind != kSubFace) return face;
  const Face* parent = getParentFace(design, face);
  return parent ? parent : face;
}

}  // namespace

bool faceMappedByCurve(const Face& face) {
  return face.curveData && face.curveData->entryCount > 0;
}

bool mapFacePoint(const SceneDesign* design, const Face* face, float u, float v, engine::Point3D* point,
                  engine::Point3D* normal) {
  // The parent's curve entries decide for a sub-face, not its own, and the refusal comes before
  // any output is written.
  if (!face || faceMappedByCurve(*mappedFace(design, face))) return false;
  if (point) *point = engine::Point3D{u, v, 0.0f};
  if (normal) *normal = engine::Point3D{0.0f, 0.0f, -1.0f};
  return true;
}

bool mapFacePointToWorld(const SceneDesign* design, const Face* face, const engine::Point2D& p,
                         engine::Point3D* point, engine::Point3D* normal) {
  engine::Point3D local;
  engine::Point3D up;
  // Both local results are requested even when the caller wants one, so either output may be null.
  if (!mapFacePoint(design, face, p.x, p.y, &local, &up)) return false;
  const engine::Frame3D& frame = mappedFace(design, face)->frame;
  if (point) engine::transformPoint3D(local, frame, point);
  if (normal) engine::transformVector3D(up, frame, normal);
  return true;
}

}  // namespace fold
