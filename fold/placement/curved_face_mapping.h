#pragma once
// Points of a curved face carried into 3D through its ribs.
//
// A face bordered by bending folds holds curve entries (FaceCurveData), each
// an area between a bend end and, usually, a partner bend end, crossed by
// straight ribs from bend point to bend point (fold/model/bend_data.h). A
// point (u, v) of the face is mapped by the two ribs that bracket it: its
// place along each rib gives a 3D point on that rib (the rib's ends carried
// by its folds' frames in the curve data), and its place across the ribs
// blends the two. The results are in the face's own 3D space, before the
// face's frame.
//
// Lengths are design units. A curve entry whose fold A the curve data does
// not list is a fold fault ("curvmap").
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

// The point (u, v) of the curved face and its unit normal. A face curved by
// a special style is first offered to the style's mapping; a face that is
// one entry bent over its curve parameters is rolled over them
// (mapBendFacePoint). Otherwise the entry holding the point (inside first,
// then on its outline, else the nearest, an entry without bend end A
// charged 0.01) is bracketed between two of its ribs (between the first and
// the last: from the estimate of the point's share of the way, walked to
// where the side changes; beyond them: the nearer end rib and its
// neighbour, extrapolated along the line between their middles). The
// normal is the blend of the two ribs' normals across the blend direction,
// turned to the side of the curve data's reference normal (without one,
// the blend direction runs the way the ribs are numbered, so that an
// entry's normals agree among themselves). False (outputs
// unchanged) without curve entries, ribs or placed folds.
bool mapCurvedFacePoint(const SceneDesign* design, const Face* face, float u, float v, engine::Point3D* point,
                        engine::Point3D* normal);

// The same smoothed where two curve entries meet: within a band of 10 x the
// board's caliper (at least 0.2) of a seam (narrowed to half the distance to
// a seam end that lies on an open edge), the point is blended between the
// images of the two points the band's width off the seam on either side,
// when those images leave the first one's tangent plane by more than 0.02
// radians. A sub-face is mapped through its parent face.
bool mapCurvedFacePointSmooth(const SceneDesign* design, const Face* face, float u, float v,
                              engine::Point3D* point, engine::Point3D* normal);

}  // namespace fold
