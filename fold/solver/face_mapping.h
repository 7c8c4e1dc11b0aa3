#pragma once
// Points of a face's plane carried into 3D: the face's own coordinates (the
// flat design's) and the design's, through the face's frame.
//
// A flat face lies in its plane z = 0; its normal there is (0, 0, -1), the
// side the board's outside faces; the face's frame places it in the design.
// A sub-face (kind 4) is mapped as its parent face. A face bent by curve
// sections is mapped through its curve sections by the curve solver, which
// this edition does not have: such a face is not mapped (the answers are
// false) and its callers leave its points out.
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

// Whether the face is mapped through curve sections.
bool faceMappedByCurve(const Face& face);

// The point (u, v) of the face in the face's 3D coordinates and its normal;
// false for a face mapped by its curve sections (outputs unchanged).
bool mapFacePoint(const SceneDesign* design, const Face* face, float u, float v, engine::Point3D* point,
                  engine::Point3D* normal);
// The same carried through the face's frame into the design's space (the
// normal by the rotation only); answers false like mapFacePoint.
bool mapFacePointToWorld(const SceneDesign* design, const Face* face, const engine::Point2D& p,
                         engine::Point3D* point, engine::Point3D* normal);

}  // namespace fold
