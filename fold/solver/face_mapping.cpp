#include "fold/solver/face_mapping.h"

#include "fold/model/face.h"

namespace fold {

bool faceMappedByCurve(const Face& face) {
  return face.curveData && face.curveData->entryCount > 0;
}

bool mapFacePoint(const SceneDesign* /*design*/, const Face* face, float u, float v, engine::Point3D* point,
                  engine::Point3D* normal) {
  if (!face || faceMappedByCurve(*face)) return false;
  if (point) *point = engine::Point3D{u, v, 0.0f};
  if (normal) *normal = engine::Point3D{0.0f, 0.0f, 1.0f};
  return true;
}

bool mapFacePointToWorld(const SceneDesign* design, const Face* face, const engine::Point2D& p,
                         engine::Point3D* point, engine::Point3D* normal) {
  engine::Point3D local;
  engine::Point3D up;
  if (!mapFacePoint(design, face, p.x, p.y, &local, &up)) return false;
  if (point) engine::transformPoint3D(local, face->frame, point);
  if (normal) {
    const auto& r = face->frame.rotation;
    *normal = engine::Point3D{up.x * r[0][0] + up.y * r[1][0] + up.z * r[2][0],
                              up.x * r[0][1] + up.y * r[1][1] + up.z * r[2][1],
                              up.x * r[0][2] + up.y * r[1][2] + up.z * r[2][2]};
  }
  return true;
}

}  // namespace fold
