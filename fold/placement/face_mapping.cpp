/*
 * Carries a point from a face's flat coordinates into 3D together with the normal there.
 * mapFacePoint tries its mappings from the most special to the plainest and stops at the first
 * that answers, so the order of its tests decides how a face is mapped. Mapping onto a host goes
 * out through the host's frame and back through the inverse of the face's own, which lets
 * mapFacePointToWorld finish with the face's frame alone.
 */
#include "fold/placement/face_mapping.h"

#include "engine/base/bounding_box.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/placement/curved_face_mapping.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

// The face whose plane a point of the face lies in.
const Face* mappedFace(const SceneDesign* design, const Face* face) {
  if (face->kind != kSubFace) return face;
  const Face* parent = getParentFace(design, face);
  return parent ? parent : face;
}

}  // namespace

// The curved flag plays no part: a face marked curved but without curve entries ends on the flat
// mapping unless an earlier step takes it.
bool faceMappedByCurve(const Face& face) {
  return face.curveData && face.curveData->entryCount > 0;
}

bool mapFacePoint(const SceneDesign* design, const Face* face, float u, float v, engine::Point3D* point,
                  engine::Point3D* normal) {
  if (!face) return false;
  if (face->curved > 0) {
    float p[3], n[3];
    // The hook fills local arrays, so a refusal leaves the caller's outputs untouched.
    if (hookMapStyleCurvedFacePoint(design, face, u, v, p, n)) {
      if (point) *point = engine::Point3D{p[0], p[1], p[2]};
      if (normal) *normal = engine::Point3D{n[0], n[1], n[2]};
      return true;
    }
  }
  face = mappedFace(design, face);
  const SceneDesign* hostDesign = nullptr;
  const Face* hostFace = nullptr;
  // A sub-face without a parent still has its own kind here and skips the mate test.
  if (face->kind != kSubFace && hookMatePartnerFace(design, face, &hostDesign, &hostFace) &&
      hostDesign == design && hostFace && hostFace != face &&
      mapPointOntoHostFace(design, face, nullptr, design, hostFace, u, v, point, normal) == 1)
    return true;
  if (faceMappedByCurve(*face)) return mapCurvedFacePointSmooth(design, face, u, v, point, normal);
  if (point) *point = engine::Point3D{u, v, 0.0f};
  if (normal) *normal = engine::Point3D{0.0f, 0.0f, -1.0f};
  return true;
}

int32_t mapPointOntoHostFace(const SceneDesign* design, const Face* face, const FaceHostRecord* host,
                             const SceneDesign* hostDesign, const Face* hostFace, float u, float v,
                             engine::Point3D* point, engine::Point3D* normal) {
  if (!face || !hostFace || !hostDesign) return 0;
  engine::Point2D at{u, v};
  float margin = 3.0f;
  if (host) {
    const engine::Transform2D& t = host->transform;
    at = {t.a * u + t.b * v + t.ox, t.c * u + t.d * v + t.oy};
    margin = 0.1f;
  } else {
    at.x += hookStyleUOffset(design);
  }
  engine::BoundingBox box;
  engine::itemListBox(hostFace->outline, &box);
  // Written as a negated inside test so that a NaN coordinate, which fails these comparisons, is
  // rejected too.
  if (!(at.x >= box.xmin - margin && at.x <= box.xmax + margin && at.y >= box.ymin - margin &&
        at.y <= box.ymax + margin))
    return 0;
  const Face* onHost = mappedFace(hostDesign, hostFace);
  engine::Point3D p{at.x, at.y, 0.0f}, n{0.0f, 0.0f, -1.0f};
  if (faceMappedByCurve(*onHost) && !mapCurvedFacePointSmooth(hostDesign, onHost, at.x, at.y, &p, &n))
    return 0;
  const Face* own = mappedFace(design, face);
  engine::Frame3D toOwn;
  engine::invertTransform3D(own->frame, &toOwn);
  engine::Point3D inDesign, alongDesign;
  engine::transformPoint3D(p, onHost->frame, &inDesign);
  engine::transformVector3D(n, onHost->frame, &alongDesign);
  engine::transformPoint3D(inDesign, toOwn, &p);
  engine::transformVector3D(alongDesign, toOwn, &n);
  // Calipers of 0.5 and 0.3 give a shift of 0.4. The shift uses the normal before it may be turned
  // over below; flipping first would move the point the other way.
  float offset = 0.5f * (design->caliper + hostDesign->caliper);
  if (!host || host->flapSide == 1) offset = -offset;
  engine::offsetPoint3D(p, n, offset, &p);
  if (host && host->flapSide == host->side) engine::negateVector3D(&n);
  if (point) *point = p;
  if (normal) *normal = n;
  return 1;
}

bool mapFacePointToWorld(const SceneDesign* design, const Face* face, const engine::Point2D& p,
                         engine::Point3D* point, engine::Point3D* normal) {
  engine::Point3D local;
  engine::Point3D up;
  if (!mapFacePoint(design, face, p.x, p.y, &local, &up)) return false;
  // A null face has been refused above. A sub-face needs its parent's frame because its point was
  // mapped in the parent's coordinates.
  const engine::Frame3D& frame = mappedFace(design, face)->frame;
  if (point) engine::transformPoint3D(local, frame, point);
  if (normal) engine::transformVector3D(up, frame, normal);
  return true;
}

}  // namespace fold
