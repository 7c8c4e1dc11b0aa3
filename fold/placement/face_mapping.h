#pragma once
// Points of a face's plane carried into 3D: the face's own coordinates (the
// flat design's) and the design's, through the face's frame.
//
// A flat face lies in its plane z = 0; its normal there is (0, 0, -1), the
// side the board's outside faces; the face's frame places it in the design.
// A sub-face (kind 4) is mapped as its parent face. A curved face is first
// offered to the special styles' mapping; a face mated onto another face of
// its own design (a glued flap) is mapped onto that host face. A face bent
// by curve sections is otherwise mapped through the ribs of its curve
// sections (mapCurvedFacePointSmooth, fold/placement/curved_face_mapping.h);
// the answers are false when those cannot map it (no ribs or no placed
// folds yet) and its callers then leave its points out.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace fold {

struct Face;
struct SceneDesign;

// Where a flap lies on its host face: the map of the flap's coordinates into
// the host's, and the sides of the host record and of its flap record.
struct FaceHostRecord {
  engine::Transform2D transform = engine::identityTransform();
  int16_t side = 0;
  int16_t flapSide = 0;
};

// Whether the face is mapped through curve sections.
bool faceMappedByCurve(const Face& face);

// The point (u, v) of the face in the face's 3D coordinates and its normal;
// false when a face bent by curve sections cannot be mapped (outputs
// unchanged).
bool mapFacePoint(const SceneDesign* design, const Face* face, float u, float v, engine::Point3D* point,
                  engine::Point3D* normal);
// The point (u, v) of a face lying on a host face (of the host design),
// in the face's 3D coordinates, with its normal: mapped by the host record
// (box margin 0.1) or, without one, shifted by the design's special-style u
// offset (margin 3); 0 when it falls outside the host face's outline box
// widened by the margin, or when the host face is curved and its curve
// mapping cannot take the point. The point is taken on the host face
// (through its ribs when it is curved, smoothed across its seams), carried
// by the host's frame and the inverse of the face's,
// and moved along its normal by half the two designs' calipers (the other
// way without a host record or for a flap on side 1); the normal turns over
// when the flap and host records name the same side. 1 when mapped.
int32_t mapPointOntoHostFace(const SceneDesign* design, const Face* face, const FaceHostRecord* host,
                             const SceneDesign* hostDesign, const Face* hostFace, float u, float v,
                             engine::Point3D* point, engine::Point3D* normal);
// The same carried through the face's frame into the design's space (the
// normal by the rotation only); answers false like mapFacePoint.
bool mapFacePointToWorld(const SceneDesign* design, const Face* face, const engine::Point2D& p,
                         engine::Point3D* point, engine::Point3D* normal);

}  // namespace fold
