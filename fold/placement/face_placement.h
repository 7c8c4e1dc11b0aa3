#pragma once
// Placing the faces of a folded design across their folds, and the frame
// constructions the placement and the mate code share.
//
// Every face has a frame (Face::frame) that carries its 2D design
// coordinates (u, v, 0) into the design's 3D space. The base face keeps its
// frame; every other face is placed from the face on the near side of a
// fold (Fold::nearFace) across the fold's line by the fold's angle (radians
// between the two faces, pi flat), the fold walk calling placeFaceAcrossFold
// fold by fold in fold order. The fold's axis frame (Fold::axisFrame) is the
// frame its line is measured in: the near face's, or for a curved near face
// the fold's frame on it composed with the face's.
//
// Frames are row-vector frames (engine/base/frame3d.h): p maps to
// p * rotation + translation, and "a then b" applies a first.
//
// A bend fold between two curved faces that one of them does not list in its
// curve data stops the operation with the fold fault "placefc".
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldMeshSteps;
struct SceneDesign;

// The state a fold gets when it has no far face: the fold walk does not
// cross it.
inline constexpr int16_t kFoldNotCrossed = 1;

// Places the fold's far face from its near face (a sub-fold, group role 4,
// through its main fold's line and angle), sets the fold's axis frame and
// marks the far face placed. A fold without a far face only gets the state
// kFoldNotCrossed. A sub-face (kind 4) stands for its parent face, and the
// sub-faces of a far face with sub-faces take its new frame. With the
// display meshes' steps (followUp), a built design gets the fold's thickness
// step (fold/placement/fold_thickness.h) unless the far face is mated onto a
// face of its own design; without them none.
void placeFaceAcrossFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                         const FoldMeshSteps* followUp = nullptr);
// Both faces flat: the far frame is the near frame turned about the fold
// line, through the near frame, by the fold's angle (the fold's start point
// maps to the same point through both frames); the axis frame is the near
// frame. Nothing without both faces.
void placeFaceByFoldFrame(engine::EngineContext* workspace, Fold* fold);

// The frame of the face at the point (u, v): its tangent plane in the
// design's space with x along u and z against the face's normal. A flat
// face's frame is its own; a curved face is mapped through its curve
// sections at (u - 1, v), (u, v) and (u + 1, v) (mapCurvedFacePoint): x runs
// from the first image to the third, z against the normal at (u, v), and
// the result goes on through the face's frame. False, out unchanged, when a
// curved face cannot be mapped there.
bool curvedFaceTangent(const SceneDesign* design, const Face* face, engine::Point2D uv, engine::Frame3D* out);

// The point (u, v) of a face bent with a radius about its curve axis
// (FaceCurveData's axis point and direction) and its normal, in the face's
// own space: the distance across the axis (positive to its left) is rolled
// over the bend's parts (CurveParams: the ends of parts 1 and 2 and the
// angle of each, pi flat), parts 1 and 2 each bent over the radius its
// length and turn give, widened by half the caliper; beyond part 2 the face
// runs on straight. The normal is (0, 0, -1) where the face is flat. False
// for a face without curve data or curve parameters (outputs unchanged).
bool mapBendFacePoint(const SceneDesign* design, const Face* face, engine::Point2D uv, engine::Point3D* point,
                      engine::Point3D* normal);

// The frame that carries the 2D point to the 3D point, the direction
// (dx, dy, 0) to the tangent, (dy, -dx, 0) to normal x tangent and (0, 0, 1)
// to minus the normal.
void frameFromPointDirection(engine::Point2D point, engine::Point2D direction, const engine::Point3D& point3D,
                             const engine::Point3D& tangent, const engine::Point3D& normal,
                             engine::Frame3D* out);
// The frame of the plane that carries the segment a0 to a1 onto b0 to b1:
// the first's direction onto the second's, and a0 onto b0.
void frameFromSegments(engine::Point2D a0, engine::Point2D a1, engine::Point2D b0, engine::Point2D b1,
                       engine::Frame3D* out);
// The axis rotation (fold convention: pi is no turn) about the unit axis
// through the point, which stays in place.
void makeRotationAboutPoint(const engine::Point3D& axis, float angle, const engine::Point3D& point,
                            engine::Frame3D* out);
// The rotation that turns direction a onto b about a x b: the identity when
// they agree (|a x b| below 1e-5), a half turn about an axis across a when
// they are opposite.
void rotationBetweenDirections(const engine::Point3D& a, const engine::Point3D& b, engine::Frame3D* out);

}  // namespace fold
