#pragma once
// The axis of the cone or cylinder a curved face is drawn on.
//
// A face bent between two folds (or along one) is drawn as part of a cone,
// when the two fold lines meet, or of a cylinder, when they are parallel or
// there is only one. computeCurvedFaceAxis fills the face's CurveAxis
// (fold/model/face.h) from the bounding folds, the face's bend angle (the
// third bend-edge value) and the direction in which the board bends;
// updateCurvedFaceFrame takes that direction from the first fold's bend
// ends and recomputes the axis of an active curve whenever the bend
// changes. The re-tessellation of curved faces calls it first.
//
// A fold's ends are the first and the last bend point of its bend ends when
// it has bend data, else its fold line's start and end; in 3D they lie where
// the fold's near face (else its first face) is placed.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The bend angle of a face from its third bend-edge value h: pi with the
// sign of h when |h| <= 1e-6, 0 when |h| > 3.1415827 (not bent), else
// pi - h reduced to (-pi, pi]. 0 for a face without bend-edge values.
float curvedFaceBendAngle(const Face* face);

// The fold's two ends in the flat design, exchanged when swapped is set.
void foldEndPoints2D(const Fold* fold, bool swapped, engine::Point2D* first, engine::Point2D* second);
// The same ends in the fold's current placement.
void foldEndPoints3D(const Fold* fold, bool swapped, engine::Point3D* first, engine::Point3D* second);

// Fills the axis fields of the face's curve record from its first fold,
// its second fold (may be null) and the bend direction; nothing for a face
// without a curve record or without a first fold.
void computeCurvedFaceAxis(Face* face, Fold* firstFold, Fold* secondFold, const engine::Point3D& bendDirection);

// The role a face plays in its design's active closure: 0 none, 1 a
// closure face or side, 2 and 3 the sides named by the closure's other and
// current index.
using ClosureFaceRoleFn = int (*)(const SceneDesign* design, const Face* face);

// Recomputes the axis of a face whose curve record is active, bending the
// way the first fold's first bend point says: its first side normal
// negated for a face of closure role 3, else its first side normal when the
// face is the bend data's near face and its second one when not. Without
// the closure's roles (closureRole null) every face has role 0. Nothing for
// a face without an active curve, a first fold or bend points.
void updateCurvedFaceFrame(const SceneDesign* design, Face* face, ClosureFaceRoleFn closureRole = nullptr);

}  // namespace fold
