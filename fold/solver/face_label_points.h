#pragma once
// The label points of a design's faces: an interior point of each curved
// face's outline, kept in its curve data, with where the bent face carries it
// and whether the face shows its back there.
//
// faceLabelPoint: the cached point (found once from the outline, the curve
// data's normal cleared when it is found); for a face drawn curved the point
// used is half the label point plus a quarter each of the first rib's start
// and the last rib's end (the label point alone when the face has no ribs);
// it is mapped onto the bent face, the normal taken from the mapped
// neighbourhood (the points one unit along u and along v), and the face is
// back-facing when that normal points against the curve data's normal. A
// curved face has its curve worked out again and the mapping repeated.
// Faces carry no link to the face a sub-face (kind 4) belongs to, so a
// sub-face answers for itself.
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The unit normal of the bent face at (u, v): the images of (u, v),
// (u + 1, v) and (u, v + 1) give the unit directions du and dv, the normal is
// dv x du. The answer is the length of the cross product before it was
// normalised: 0 (normal left as it is) where the neighbourhood is degenerate
// or the face cannot be mapped. point, first and tangent (du) may be null.
float curvedFaceNormal(const SceneDesign* design, const Face* face, engine::Point2D uv, engine::Point3D* normal,
                       engine::Point3D* point = nullptr, engine::Point3D* tangent = nullptr);

// The face's label point and (when point3D is not null) where the bent face
// carries the point used; the back-facing flag is left in its curve data.
// False for a face without curve data or an outline with no interior point
// (outputs unchanged); where the bent face cannot be mapped at the point the
// label point is still given, point3D and the flag are left as they are.
bool faceLabelPoint(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                    engine::Point2D* label, engine::Point3D* point3D);

// faceLabelPoint for every face of the design that has curve data.
void updateFaceLabelPoints(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
